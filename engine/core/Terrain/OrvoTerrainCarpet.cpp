/*
 * Lays a four-cornered cover on the terrain in two steps: Create records the corners and render
 * group and places the object, and a later Update asks the core for the cover set.
 */
#include "Terrain/OrvoTerrainCarpet.h"

#include "Terrain/OrvoTerrainCore.h"

OrvoTerrainCarpet::OrvoTerrainCarpet(OrvoTerrainCore* terrain, uint32_t id)
    : OrvoTerrainObject(terrain, id, ORVOTERRAINOBJECT_CARPET), m_pGroup(nullptr), m_pCoverSet(nullptr) {}

OrvoTerrainCarpet::~OrvoTerrainCarpet() {
    m_listCorners.clear();
}

void OrvoTerrainCarpet::Create(const OrvoVec2 corners[4], OrvoTerrainRenderGroup* group) {
    float x1 = corners[0].x, x2 = corners[0].x, z1 = corners[0].y, z2 = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        x1 = std::min(x1, corners[i].x);
        x2 = std::max(x2, corners[i].x);
        z1 = std::min(z1, corners[i].y);
        z2 = std::max(z2, corners[i].y);
    }
    // A corner's y is a map z, so the box is flat at height 0: corners spanning (2, 3) to (6, 9)
    // give the centre (4, 0, 6).
    OrvoTerrainObject::Create(OrvoVec3((x1 + x2) * 0.5f, 0.0f, (z1 + z2) * 0.5f),
                              OrvoAABB(OrvoVec3(x1, 0.0f, z1), OrvoVec3(x2, 0.0f, z2)));
    m_listCorners.assign(corners, corners + 4);
    m_pGroup = group;
}

void OrvoTerrainCarpet::Update() {
    OrvoTerrainObject::Update();
    // A set already held is kept; a null result is asked for again at the next update.
    if (m_pCoverSet == nullptr && m_pTerrain != nullptr)
        m_pCoverSet = m_pTerrain->CreateCoverSet(this, m_listCorners, m_pGroup, nullptr);
}
