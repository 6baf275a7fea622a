/*
 * Places a plant and turns it into eight vertices for drawing. Create fixes the size, angle and
 * bounds and, given a terrain, the render group and seed; Update derives the two resting quads
 * from the display origin, and BuildVertices reads them, so Update must run again after any of
 * these change. Sway is applied to copies at each build and never accumulates in the stored quads.
 */
#include "Terrain/OrvoTerrainVegetation.h"

#include <cmath>

#include "Math/OrvoMath.h"
#include "Terrain/OrvoTerrainCore.h"
#include "platform/Clock.h"

namespace {

// Same corner order as Update writes: foot, top, top, foot, with v = 1 at the foot.
const float kCornerU[4] = {0.0f, 0.0f, 1.0f, 1.0f};
const float kCornerV[4] = {1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

OrvoTerrainVegetation::OrvoTerrainVegetation(OrvoTerrainCore* terrain, uint32_t id)
    : OrvoTerrainObject(terrain, id, ORVOTERRAINOBJECT_VEGETATION),
      m_pNextInGroup(nullptr),
      m_fSize(0.0f),
      m_fAngle(0.0f),
      m_nSeed(0),
      m_pGroup(nullptr) {
    for (int i = 0; i < 4; ++i) m_vQuadA[i] = m_vQuadB[i] = OrvoVec3(0.0f, 0.0f, 0.0f);
}

OrvoTerrainVegetation::~OrvoTerrainVegetation() {}

void OrvoTerrainVegetation::Create(const OrvoVec2& position, float angle, float size,
                                   const OrvoShaderPtr& shader) {
    m_fSize = size;
    m_fAngle = angle;
    if (m_pTerrain != nullptr) {
        m_pGroup = m_pTerrain->CreateRenderGroup(shader);
        m_nSeed = m_pTerrain->NextRandom();
    }
    const float quarter = OrvoMath::PI * 0.25f;
    // Half-width of the box in map units. It varies with the angle: size 2 gives 1 at 0 degrees
    // and about 1.41 at 45.
    const float h = size * std::max(std::fabs(std::cos(angle + quarter) * 0.707107f),
                                    std::fabs(std::sin(angle + quarter) * 0.707107f));
    const float x = position.x, z = position.y;
    OrvoTerrainObject::Create(OrvoVec3(x, 0.0f, z),
                              OrvoAABB(OrvoVec3(x - h, 0.0f, z - h), OrvoVec3(x + h, size, z + h)));
}

void OrvoTerrainVegetation::Update() {
    OrvoTerrainObject::Update();
    const float f = (m_pTerrain != nullptr ? m_pTerrain->GetUnit() : 1.0f) * m_fSize;
    const OrvoVec3& e = m_vDisplayOrigin;
    const float c = std::cos(m_fAngle), s = std::sin(m_fAngle);
    // Perpendicular half-widths on the ground: at angle 0, o lies along x and w along z.
    const OrvoVec3 o(f * c, 0.0f, -f * s), w(f * s, 0.0f, f * c);
    const OrvoVec3 base[2] = {o, w};
    OrvoVec3* quads[2] = {m_vQuadA, m_vQuadB};
    for (int q = 0; q < 2; ++q) {
        const OrvoVec3& d = base[q];
        quads[q][0] = OrvoVec3(e.x - d.x, e.y - d.y, e.z - d.z);
        quads[q][1] = OrvoVec3(e.x - d.x, e.y - d.y + f, e.z - d.z);
        quads[q][2] = OrvoVec3(e.x + d.x, e.y + d.y + f, e.z + d.z);
        quads[q][3] = OrvoVec3(e.x + d.x, e.y + d.y, e.z + d.z);
    }
}

float OrvoTerrainVegetation::SwayAngle(uint32_t ticks) {
    // x runs from 0 to 2 over 5000 ticks, and bend goes 0.5, -0.5, 0.5. Tick 0 gives 6 degrees,
    // 1250 about 3, 2500 about -6.
    const float x = static_cast<float>(ticks % 5000u) * 0.00040008003f;
    const float bend = x > 1.0f ? (x - 1.0f) * (x - 1.0f) - 0.5f : 0.5f - x * x;
    return OrvoMath::M_DEG2RAD * 12.0f * bend;
}

void OrvoTerrainVegetation::BuildVertices(Vertex out[8]) const {
    const OrvoVec3& e = m_vDisplayOrigin;
    bool sway = false;
    float cs = 1.0f, sn = 0.0f;
    if (m_pTerrain != nullptr) {
        const OrvoVec3& camera = m_pTerrain->GetCameraPosition();
        const float dx = e.x - camera.x, dy = e.y - camera.y, dz = e.z - camera.z;
        // The range is compared with a squared distance: a value of 100 reaches 10 units.
        if (dx * dx + dy * dy + dz * dz < m_pTerrain->GetObjectAnimationRange()) {
            const uint32_t ticks = static_cast<uint32_t>(platform::NowMilliseconds());
            // The seed shifts the phase, so plants with different seeds do not swing in step.
            const float theta = SwayAngle(ticks + static_cast<uint32_t>(m_nSeed));
            cs = std::cos(theta);
            sn = std::sin(theta);
            sway = true;
        }
    }
    for (int i = 0; i < 4; ++i) {
        OrvoVec3 a = m_vQuadA[i], b = m_vQuadB[i];
        if (sway) {
            const float ax = a.x - e.x, ay = a.y - e.y;
            // Quad A turns in the x-y plane and quad B in the y-z plane, both about the display
            // origin.
            a = OrvoVec3(e.x + ax * cs - ay * sn, e.y + ax * sn + ay * cs, a.z);
            const float by = b.y - e.y, bz = b.z - e.z;
            b = OrvoVec3(b.x, e.y + by * cs - bz * sn, e.z + by * sn + bz * cs);
        }
        out[i] = Vertex{a.x, a.y, a.z, kCornerU[i], kCornerV[i]};
        out[4 + i] = Vertex{b.x, b.y, b.z, kCornerU[i], kCornerV[i]};
    }
}
