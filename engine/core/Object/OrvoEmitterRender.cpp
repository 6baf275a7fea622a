// The drawing half of the emitter: its pool and vertex buffers, the particles' trail points,
// and the quads and ribbons written into the buffers and submitted to the render queue.

#include <cmath>
#include <new>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Common/OrvoAssert.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoStack.h"
#include "Object/OrvoEmitter.h"
#include "Object/OrvoScene.h"
#include "Object/OrvoView.h"
#include "Render/OrvoRenderQueue.h"
#include "Render/OrvoRenderWorkBuffer.h"

namespace {

const char* const kSourceName = ".\\Object\\OrvoEmitter";

// Position, packed colour (alpha in the top byte), texture coordinates.
struct ParticleVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
// makeBuffer declares the same layout by hand: position at byte 0, colour at 12, texture
// coordinates at 16. A change to the struct must be made there as well.
static_assert(sizeof(ParticleVertex) == 24, "the particle vertex is 24 bytes");

// Blocks larger than this are refused: their sizes would not fit the engine allocator.
const unsigned long long kMaxBlock = 0x7FFFFFFFull;

// Row vector times matrix, with the translation in the fourth row. There is no divide by w, so the
// matrix must be affine.
OrvoVec3 CarryPoint(const OrvoMat4& m, const OrvoVec3& p) {
    return OrvoVec3(p.x * m[0].x + p.y * m[1].x + p.z * m[2].x + m[3].x,
                    p.x * m[0].y + p.y * m[1].y + p.z * m[2].y + m[3].y,
                    p.x * m[0].z + p.y * m[1].z + p.z * m[2].z + m[3].z);
}

// For an affine world-view row w is 0 and the length is the scale along that axis: (3, 4, 0, 0)
// gives 5.
float RowLength(const OrvoVec4& row) {
    return std::sqrt(row.x * row.x + row.y * row.y + row.z * row.z + row.w * row.w);
}

// How quads face: plain quads lie in the xy plane of the drawing frame; view-aligned ones are
// placed in view space, scaled by the world-view rows; stretched ones stand along their motion.
struct QuadFrame {
    // Borrowed for the length of one fill, and read only for view-aligned quads.
    const OrvoMat4A16* pWorldView;
    OrvoVec3 vScale;
    bool bViewAligned;
    bool bStretched;
};

void SetVertex(ParticleVertex& out, const OrvoVec3& p, uint32_t color, float u, float v) {
    out.x = p.x;
    out.y = p.y;
    out.z = p.z;
    out.color = color;
    out.u = u;
    out.v = v;
}

// Four vertices: left top, right top, left bottom, right bottom, turned by a spin whose cosine
// and sine are given (spun false: not turned); the frame's kind chosen at compile time, so that a
// buffer of thousands of quads does not ask for each one.
template <bool kStretched, bool kViewAligned>
inline void WriteQuadAs(ParticleVertex* out, const QuadFrame& frame, OrvoVec3 c, OrvoVec3 q, float hx,
                        float hy, bool spun, float cs, float sn, uint32_t color, const OrvoVec4& tex) {
    // a points to the quad's right and b to its top; c is the centre and q the previous position,
    // which only stretched quads use.
    OrvoVec3 a(1.0f, 0.0f, 0.0f), b(0.0f, 1.0f, 0.0f);
    if constexpr (!kStretched) {
        (void)q;
        if constexpr (kViewAligned) {
            // Only the centre goes through the matrix, so the axes must take the scale separately;
            // otherwise a scaled emitter would spread its particles without enlarging them.
            c = CarryPoint(*frame.pWorldView, c);
            a.Set(frame.vScale.x, 0.0f, 0.0f);
            b.Set(0.0f, frame.vScale.y, 0.0f);
        }
    } else if constexpr (kViewAligned) {
        c = CarryPoint(*frame.pWorldView, c);
        q = CarryPoint(*frame.pWorldView, q);
        // Dropping z keeps the quad facing the camera, with b along the motion as seen on screen.
        // The perpendicular is (b.y, -b.x): motion straight up, (0, 1), gives a right axis of (1,
        // 0).
        b.Set(c.x - q.x, c.y - q.y, 0.0f);
        b.Normalize();
        a.Set(b.y * frame.vScale.x, -b.x * frame.vScale.y, 0.0f);
        b.Set(b.x * frame.vScale.x, b.y * frame.vScale.y, 0.0f);
    } else {
        b.Set(c.x - q.x, c.y - q.y, c.z - q.z);
        b.Normalize();
        // (0, 1, 0) x B; parallel vectors give a zero axis.
        a.Set(b.z, 0.0f, -b.x);
        // The cross product is shorter than one unless the motion is horizontal, so it is brought
        // back to unit length to keep the quad's full width.
        a.Normalize();
    }
    if (spun) {
        // Both results need the unturned a, hence the copy. A spin of 90 degrees moves a onto the
        // old b and b onto the old -a, a counterclockwise turn.
        const OrvoVec3 a0 = a;
        a.Set(cs * a0.x + sn * b.x, cs * a0.y + sn * b.y, cs * a0.z + sn * b.z);
        b.Set(-sn * a0.x + cs * b.x, -sn * a0.y + cs * b.y, -sn * a0.z + cs * b.z);
    }
    // hx and hy are half sizes. A 2 x 4 quad at the origin has hx 1 and hy 2, so its corners are
    // (-1, 2), (1, 2), (-1, -2) and (1, -2). The texture rectangle has its left top in x, y and
    // its right bottom in z, w.
    const OrvoVec3 ha(a.x * hx, a.y * hx, a.z * hx), hb(b.x * hy, b.y * hy, b.z * hy);
    SetVertex(out[0], OrvoVec3(c.x - ha.x + hb.x, c.y - ha.y + hb.y, c.z - ha.z + hb.z), color, tex.x, tex.y);
    SetVertex(out[1], OrvoVec3(c.x + ha.x + hb.x, c.y + ha.y + hb.y, c.z + ha.z + hb.z), color, tex.z, tex.y);
    SetVertex(out[2], OrvoVec3(c.x - ha.x - hb.x, c.y - ha.y - hb.y, c.z - ha.z - hb.z), color, tex.x, tex.w);
    SetVertex(out[3], OrvoVec3(c.x + ha.x - hb.x, c.y + ha.y - hb.y, c.z + ha.z - hb.z), color, tex.z, tex.w);
}

// The cosine and sine of a spin in degrees.
inline void SpinTurn(float spin, float& cs, float& sn) {
    const float radians = spin * OrvoMath::M_DEG2RAD;
    cs = std::cos(radians);
    sn = std::sin(radians);
}

// Picks the quad kind at run time for each call; the trail path of fillBuffer uses it, while quads
// without trails go through WriteParticleQuads, which is chosen once per fill.
void WriteQuad(ParticleVertex* out, const QuadFrame& frame, OrvoVec3 c, OrvoVec3 q, float hx, float hy,
               float spin, uint32_t color, const OrvoVec4& tex) {
    float cs = 1.0f, sn = 0.0f;
    const bool spun = spin != 0.0f;
    if (spun) SpinTurn(spin, cs, sn);
    if (frame.bStretched) {
        if (frame.bViewAligned)
            WriteQuadAs<true, true>(out, frame, c, q, hx, hy, spun, cs, sn, color, tex);
        else
            WriteQuadAs<true, false>(out, frame, c, q, hx, hy, spun, cs, sn, color, tex);
    } else if (frame.bViewAligned) {
        WriteQuadAs<false, true>(out, frame, c, q, hx, hy, spun, cs, sn, color, tex);
    } else {
        WriteQuadAs<false, false>(out, frame, c, q, hx, hy, spun, cs, sn, color, tex);
    }
}

// One quad per particle, the first `count` of the live ones. The spins' cosines and sines are
// worked out for a run of particles first, so that the quads are written without a call between
// them (each call would send the quad's values out of the registers and back).
template <bool kStretched, bool kViewAligned>
void WriteParticleQuads(ParticleVertex* out, const QuadFrame& frame, OrvoParticle* const* live,
                        unsigned int count) {
    // The last run may be shorter: 130 particles are written as 64, 64 and 2.
    constexpr unsigned int kRun = 64;
    float cs[kRun], sn[kRun];
    for (unsigned int base = 0; base < count; base += kRun) {
        const unsigned int n = count - base < kRun ? count - base : kRun;
        for (unsigned int j = 0; j < n; ++j) {
            const float spin = live[base + j]->GetSpin();
            // Slots of unspun particles are left unset. The next loop must apply the same test for
            // its spun argument, since that is what keeps WriteQuadAs from using them.
            if (spin != 0.0f) SpinTurn(spin, cs[j], sn[j]);
        }
        for (unsigned int j = 0; j < n; ++j) {
            const OrvoParticle& particle = *live[base + j];
            // Particle number base + j owns the four vertices from 4 * (base + j) on, which is the
            // spacing that the shared quad indices expect.
            WriteQuadAs<kStretched, kViewAligned>(
                out + 4 * (base + j), frame, particle.GetPosition(), particle.GetPositionPrev(),
                particle.GetSize().x * 0.5f, particle.GetSize().y * 0.5f, particle.GetSpin() != 0.0f, cs[j],
                sn[j], particle.GetColor().ARGB(), particle.GetTexCoord());
        }
    }
}

void LoadShader(const OrvoShaderPtr& shader) {
    if (!shader.IsNull() && !shader->IsLoaded()) shader->Load(OrvoResource::RESUME_FLAGS);
}

// Queues nothing when there is no current scene, view, render state stack or queue. The layer and
// priority come from the top render state at the time of the call, not from the emitter.
void QueueUnit(const OrvoRenderPrimitive* primitive, const OrvoMat4A16* world, const OrvoShaderPtr& shader) {
    OrvoScene* scene = OrvoScene::GetCurrent();
    const OrvoView* view = OrvoView::GetCurrent();
    const OrvoStack<OrvoRenderState>* states = OrvoStack<OrvoRenderState>::GetCurrent();
    if (scene == nullptr || view == nullptr || states == nullptr || scene->GetRenderQueue() == nullptr)
        return;
    OrvoRenderUnit unit;
    unit.pProjectionMatrix = &view->GetProjectionMatrix();
    // The matrix given as world already contains the view transform, so the view matrix must be
    // identity or the view would be applied twice.
    unit.pViewMatrix = &mat4_identity;
    unit.pWorldMatrix = world;
    unit.pBoundingBox = &OrvoAABB::ZERO;
    unit.pScissorRect = view->GetScissorRect();
    unit.pShader = shader.IsNull() ? nullptr : shader.Get();
    unit.pColor = nullptr;
    unit.pPrimitive = primitive;
    const OrvoRenderState& top = states->GetTop();
    scene->GetRenderQueue()->AddRenderUnit(unit, static_cast<int>(top.GetState(ORVORENDERSTATE_LAYER)),
                                           top.GetState(ORVORENDERSTATE_PRIORITY));
}

}  // namespace

// --- pool and buffers ------------------------------------------------------------------------

void OrvoEmitter::releasePool() {
    // The counts drop to zero with the blocks, so GetParticle gives null afterwards. The blocks
    // are freed without running destructors: a particle or trail point member that owned memory
    // would leak. Clearing the pointers lets resetBuffer start from an empty pool.
    m_nNumLive = m_nNumFree = m_nFreeHead = 0;
    OrvoMem_Free(m_ppLive);
    OrvoMem_Free(m_ppFree);
    OrvoMem_Free(m_pParticles);
    OrvoMem_Free(m_pTrailPoints);
    m_ppLive = m_ppFree = nullptr;
    m_pParticles = nullptr;
    m_pTrailPoints = nullptr;
    m_nPoolSize = m_nPoolTrailLength = 0;
}

void OrvoEmitter::releaseBuffers() {
    OrvoBufferManager* manager = OrvoBufferManager::GetSingletonPtr();
    OrvoVertexDeclaration** declarations[2] = {&m_pParticleDeclaration, &m_pRibbonDeclaration};
    OrvoVertexBufferBinding** bindings[2] = {&m_pParticleBinding, &m_pRibbonBinding};
    for (int i = 0; i < 2; ++i) {
        // Without a buffer manager nothing can be destroyed, but the pointers are still cleared,
        // and Render then takes its early way out.
        if (manager != nullptr && *declarations[i] != nullptr)
            manager->DestroyVertexDeclaration(*declarations[i]);
        if (manager != nullptr && *bindings[i] != nullptr) manager->DestroyVertexBufferBinding(*bindings[i]);
        *declarations[i] = nullptr;
        *bindings[i] = nullptr;
    }
    m_nRibbonVertexCount = 0;
}

// On failure the parts already made stay in the two references, where releaseBuffers finds and
// destroys them. With no manager both are left as they were.
bool OrvoEmitter::makeBuffer(OrvoVertexDeclaration*& declaration, OrvoVertexBufferBinding*& binding,
                             unsigned int vertices) {
    OrvoBufferManager* manager = OrvoBufferManager::GetSingletonPtr();
    if (manager == nullptr) return false;
    declaration = manager->CreateVertexDeclaration();
    if (declaration != nullptr) {
        // The offsets follow ParticleVertex: three floats take 12 bytes and the packed colour 4,
        // so the texture coordinates begin at 16.
        declaration->AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
        declaration->AddElement(0, 12, ORVODECLTYPE_COLOR, ORVODECLUSAGE_COLOR, 0);
        declaration->AddElement(0, 16, ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 0);
    }
    binding = manager->CreateVertexBufferBinding();
    const OrvoVertexBufferPtr buffer =
        manager->CreateVertexBuffer(static_cast<unsigned int>(sizeof(ParticleVertex)), vertices,
                                    OrvoBuffer::USAGE_DYNAMIC_WRITE_ONLY, false);
    // The binding holds the vertex buffer from here on; the local pointer ends with this function,
    // and the fill functions fetch the buffer back from slot 0.
    if (binding != nullptr && !buffer.IsNull()) binding->Bind(0, buffer);
    return declaration != nullptr && binding != nullptr && !buffer.IsNull();
}

void OrvoEmitter::resetBuffer() {
    // The old pool and buffers go first, so each early return below leaves an emitter with no
    // particles and nothing to draw.
    releasePool();
    releaseBuffers();
    if (m_nMaxParticles == 0) return;
    // Widened because 32-bit products could wrap before the limit test: 1,000,000 particles with
    // quad trails of 50 points need 204,000,000 vertices, or 4,896,000,000 bytes.
    const unsigned long long count = m_nMaxParticles;
    const unsigned long long trail = m_nParticleTrailLength;
    // Room for one quad per trail point and one for the particle. As the head point is not drawn,
    // 100 particles with 5 points reserve 600 quads and use at most 500.
    const unsigned long long quadVertices = count * 4ull * (quadTrails() ? trail + 1ull : 1ull);
    // A ribbon of n points takes 2n vertices, the closing pair, one repeated vertex and one
    // joining vertex, which is 2(n + 2): 14 for 5 points.
    const unsigned long long ribbonVertices = count * (trail + 2ull) * 2ull;
    // Passing these tests also makes the narrowing casts in the allocations and makeBuffer calls
    // below keep their values.
    const bool fits = count * sizeof(OrvoParticle) <= kMaxBlock &&
                      count * sizeof(OrvoParticle*) <= kMaxBlock &&
                      count * trail * sizeof(OrvoParticleTrailPoint) <= kMaxBlock &&
                      quadVertices * sizeof(ParticleVertex) <= kMaxBlock &&
                      (!ribbonTrails() || ribbonVertices * sizeof(ParticleVertex) <= kMaxBlock);
    if (!fits) {
        OrvoAssert::Report("nSize <= 0x7FFFFFFF",
                           "The particle pool is too large: the emitter emits nothing.", kSourceName,
                           "OrvoEmitter::resetBuffer", __LINE__);
        return;
    }
    m_pParticles = static_cast<OrvoParticle*>(OrvoMem_Alloc(static_cast<int>(count * sizeof(OrvoParticle))));
    m_ppLive = static_cast<OrvoParticle**>(OrvoMem_Alloc(static_cast<int>(count * sizeof(OrvoParticle*))));
    m_ppFree = static_cast<OrvoParticle**>(OrvoMem_Alloc(static_cast<int>(count * sizeof(OrvoParticle*))));
    if (trail > 0)
        m_pTrailPoints = static_cast<OrvoParticleTrailPoint*>(
            OrvoMem_Alloc(static_cast<int>(count * trail * sizeof(OrvoParticleTrailPoint))));
    // All blocks or none: a single failed allocation gives the others back, and m_nPoolSize stays
    // 0.
    if (m_pParticles == nullptr || m_ppLive == nullptr || m_ppFree == nullptr ||
        (trail > 0 && m_pTrailPoints == nullptr)) {
        releasePool();
        return;
    }
    // The sizes actually allocated are kept apart from the parameters, which a setter may change
    // before the next rebuild. Code that indexes the pool or the trail block must use these two.
    m_nPoolSize = m_nMaxParticles;
    m_nPoolTrailLength = m_nParticleTrailLength;
    for (unsigned int i = 0; i < m_nPoolSize; ++i) {
        // The blocks are raw memory, so each particle is constructed in place. The free ring
        // starts full and in pool order, with its head at 0 from releasePool.
        new (&m_pParticles[i]) OrvoParticle();
        m_ppFree[i] = &m_pParticles[i];
    }
    m_nNumFree = m_nPoolSize;
    const OrvoColor white(1.0f, 1.0f, 1.0f, 1.0f);
    const OrvoVec3 zero(0.0f, 0.0f, 0.0f);
    const OrvoParticleTrailPoint blank{0u,    0.0f, 0.0f, zero, zero, zero, OrvoVec4(0.0f, 0.0f, 1.0f, 1.0f),
                                       white, white};
    for (unsigned long long i = 0; i < count * trail; ++i)
        new (&m_pTrailPoints[i]) OrvoParticleTrailPoint(blank);
    makeBuffer(m_pParticleDeclaration, m_pParticleBinding, static_cast<unsigned int>(quadVertices));
    if (ribbonTrails())
        makeBuffer(m_pRibbonDeclaration, m_pRibbonBinding, static_cast<unsigned int>(ribbonVertices));
}

OrvoParticleTrailPoint* OrvoEmitter::GetTrailPoints(const OrvoParticle* particle) const {
    if (m_pTrailPoints == nullptr || particle < m_pParticles || particle >= m_pParticles + m_nPoolSize)
        return nullptr;
    // Trail blocks lie in pool order, not in live order, so a particle keeps its block for as long
    // as the pool exists: with 5 points each, pool particle 3 starts at point 15.
    return m_pTrailPoints + static_cast<size_t>(particle - m_pParticles) * m_nPoolTrailLength;
}

// --- trails ----------------------------------------------------------------------------------

void OrvoEmitter::initTrail(OrvoParticle& particle) {
    OrvoParticleTrailPoint* points = GetTrailPoints(&particle);
    if (points == nullptr) return;
    const unsigned int n = m_nPoolTrailLength;
    const bool along = (m_nParticleTrailState & TRAIL_TEXTURE_ALONG) != 0;
    // The head keeps the trail state of the moment of emission, and updateTrail reads the texture
    // mode from there, so a later change of that bit does not reach particles already alive.
    points[0].nFlags = m_nParticleTrailState;
    for (unsigned int k = 0; k < n; ++k) {
        OrvoParticleTrailPoint& point = points[k];
        point.fBirth = 0.0f;
        point.fLife = m_fParticleTrailLife;
        // Equal current and previous positions mark a point without motion, which fillTrailBuffer
        // skips until a real movement has been recorded in it.
        point.vPosition = point.vPositionPrev = particle.GetPosition();
        point.vSize = particle.GetSize();
        if (along) {
            // Each place on the trail gets its slice of the texture: with 4 points, place 1 covers
            // v from 0.25 to 0.5.
            const float top = static_cast<float>(k) / static_cast<float>(n);
            point.vTexCoord = OrvoVec4(0.0f, top, 1.0f, top + 1.0f / static_cast<float>(n));
        } else {
            point.vTexCoord = particle.GetTexCoord();
        }
        point.color.a = 0.0f;
        // The unfaded colour, from which updateTrail works out the alpha anew on each call.
        point.baseColor = particle.GetColor();
    }
}

void OrvoEmitter::updateTrail(OrvoParticle& particle, const OrvoMat4A16* carry) {
    OrvoParticleTrailPoint* points = GetTrailPoints(&particle);
    if (points == nullptr) return;
    const unsigned int n = m_nPoolTrailLength;
    // GetLife serves as the particle's age here; birth times of trail points are measured on the
    // same clock.
    const float age = particle.GetLife();
    OrvoParticleTrailPoint& head = points[0];
    const bool along = (head.nFlags & TRAIL_TEXTURE_ALONG) != 0;
    // The interval must be exceeded, not just reached: with a head born at 0.5 and an interval of
    // 0.25, age 0.75 adds no point but 0.76 does. At most one point is added per call, however
    // long the frame was.
    if (age - head.fBirth > m_fParticleTrailInterval) {
        // A new head: the older points move down one place, each keeping its own life.
        for (unsigned int k = n - 1; k >= 1; --k) {
            // Runs from the tail towards the head, so each point is read before it is overwritten;
            // the oldest one drops out. The carry matrix is applied during the move, so that
            // points keep their place while the emitter's frame changes.
            OrvoParticleTrailPoint& point = points[k];
            const OrvoParticleTrailPoint& newer = points[k - 1];
            point.fBirth = newer.fBirth;
            point.vPosition = carry != nullptr ? CarryPoint(*carry, newer.vPosition) : newer.vPosition;
            point.vPositionPrev =
                carry != nullptr ? CarryPoint(*carry, newer.vPositionPrev) : newer.vPositionPrev;
            point.vSize = newer.vSize;
            point.color = newer.color;
            point.baseColor = newer.baseColor;
            // With the texture running along the trail, the slice belongs to the place and not to
            // the point, so it does not move down.
            if (!along) point.vTexCoord = newer.vTexCoord;
        }
        // The head comes straight from the particle, whose position is already in this frame's
        // space, so it is not carried.
        head.fBirth = age;
        head.vPosition = particle.GetPosition();
        head.vPositionPrev = particle.GetPositionPrev();
        head.color = head.baseColor = particle.GetColor();
        head.vSize = particle.GetSize();
        if (!along) head.vTexCoord = particle.GetTexCoord();
    } else {
        if (carry != nullptr) {
            // No point moves down in this case, yet the stored ones, head included, still need
            // this frame's carry or they would drift with the emitter.
            for (unsigned int k = 0; k < n; ++k) {
                points[k].vPosition = CarryPoint(*carry, points[k].vPosition);
                points[k].vPositionPrev = CarryPoint(*carry, points[k].vPositionPrev);
            }
        }
        if (along) {
            // Keeps the front of the trail at the particle between two recordings. The head's
            // previous position is not refreshed, so its segment grows from where it was recorded
            // to the particle.
            head.vPosition = particle.GetPosition();
            head.color = head.baseColor = particle.GetColor();
        }
    }
    for (unsigned int k = 0; k < n; ++k) {
        OrvoParticleTrailPoint& point = points[k];
        // Points without a positive life do not fade, which also avoids dividing by zero.
        if (point.fLife <= 0.0f) continue;
        // Fades in a straight line over the point's life: born at 1, life 2, age 1.5 leaves 0.75,
        // so a base alpha of 0.8 becomes 0.6. Starting from baseColor keeps the fade from
        // compounding frame by frame.
        const float left = 1.0f - (age - point.fBirth) / point.fLife;
        point.color.a = point.baseColor.a * (left > 0.0f ? left : 0.0f);
    }
}

// --- drawing ---------------------------------------------------------------------------------

unsigned int OrvoEmitter::quadCount() const {
    // With n trail points a particle draws n - 1 older points and itself, hence n quads. The
    // product is 64-bit and then capped: 3000 particles with 6 points ask for 18000 and get 16383.
    // fillBuffer and Render both rely on this one count.
    const unsigned long long quads =
        static_cast<unsigned long long>(m_nNumLive) * (quadTrails() ? m_nPoolTrailLength : 1u);
    return quads > kMaxQuads ? kMaxQuads : static_cast<unsigned int>(quads);
}

void OrvoEmitter::Render() {
    OrvoScene* scene = OrvoScene::GetCurrent();
    const OrvoView* view = OrvoView::GetCurrent();
    const OrvoStack<OrvoMat4A16>* stack = OrvoStack<OrvoMat4A16>::GetCurrent();
    OrvoRenderWorkBuffer* work = OrvoRenderWorkBuffer::GetSingletonPtr();
    // A state of 0 means that a rebuild is pending and the buffers do not match the parameters
    // yet. Each early way out still calls the base Render, so that the children are drawn.
    if (m_nBufferState == 0 || m_nNumLive == 0 || m_pParticleBinding == nullptr || scene == nullptr ||
        view == nullptr || stack == nullptr || work == nullptr) {
        OrvoRenderable::Render();
        return;
    }
    // The queued units are given the addresses of these two matrices, which is why they come from
    // the work buffer and not from this function's stack.
    OrvoMat4A16* matrices = static_cast<OrvoMat4A16*>(work->Get(2 * sizeof(OrvoMat4A16), 16));
    if (matrices == nullptr) {
        OrvoRenderable::Render();
        return;
    }
    // An update sets the state to all ones, so the next Render fills the buffers. A further call
    // with the same render id submits the vertices already there. The comparison must come before
    // the state is overwritten.
    const bool refill = m_nBufferState != scene->GetRenderID();
    m_nBufferState = scene->GetRenderID();

    OrvoMat4A16& worldView = matrices[0];
    OrvoMat4A16& placement = matrices[1];
    worldView = stack->GetTop() * view->GetViewMatrix();
    const bool viewAligned = (m_nParticleState & PARTICLE_VIEW_ALIGNED) != 0;
    if (viewAligned) {
        // View-aligned vertices are written in view space relative to the emitter's origin. The
        // translation moves into placement, which becomes the unit's matrix, and is removed from
        // worldView so that it is not applied twice. Otherwise vertices stay in local space and
        // the unit gets the whole worldView.
        placement = mat4_identity;
        placement[3] = worldView[3];
        worldView[3] = OrvoVec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    const OrvoVec3 scale(RowLength(worldView[0]), RowLength(worldView[1]), RowLength(worldView[2]));
    if (refill) fillBuffer(&worldView, scale);

    OrvoBufferManager* manager = OrvoBufferManager::GetSingletonPtr();
    OrvoRenderPrimitive* primitive = OrvoRenderPacket_New<OrvoRenderPrimitive>();
    if (manager != nullptr && primitive != nullptr) {
        const unsigned int quads = quadCount();
        primitive->eType = ORVOPT_TRIANGLELIST;
        primitive->pVertexDeclaration = m_pParticleDeclaration;
        primitive->pVertexBufferBinding = m_pParticleBinding;
        primitive->pIndexBuffer = manager->GetSeqRectListIndexBuffer().Get();
        primitive->bIndexed = true;
        primitive->nIndexStart = 0;
        // Two triangles on four shared vertices: 10 quads take 60 indices and 40 vertices.
        primitive->nIndexCount = quads * 6;
        primitive->nVertexStart = 0;
        primitive->nVertexCount = quads * 4;
        LoadShader(m_pParticleShader);
        QueueUnit(primitive, viewAligned ? &placement : &worldView, m_pParticleShader);
    }

    if (ribbonTrails() && m_pRibbonBinding != nullptr) {
        // The count is kept in a member, so a Render without a refill can submit the ribbon
        // vertices of the last fill again.
        if (refill) m_nRibbonVertexCount = fillTrailBuffer(&worldView, scale);
        OrvoRenderPrimitive* strip =
            m_nRibbonVertexCount > 2 ? OrvoRenderPacket_New<OrvoRenderPrimitive>() : nullptr;
        if (manager != nullptr && strip != nullptr) {
            strip->eType = ORVOPT_TRIANGLESTRIP;
            strip->pVertexDeclaration = m_pRibbonDeclaration;
            strip->pVertexBufferBinding = m_pRibbonBinding;
            strip->pIndexBuffer = manager->GetSeqTriStripIndexBuffer().Get();
            strip->bIndexed = true;
            strip->nIndexStart = 0;
            strip->nIndexCount = m_nRibbonVertexCount;
            strip->nVertexStart = 0;
            strip->nVertexCount = m_nRibbonVertexCount;
            const OrvoShaderPtr& shader =
                m_pParticleTrailShader.IsNull() ? m_pParticleShader : m_pParticleTrailShader;
            LoadShader(shader);
            QueueUnit(strip, viewAligned ? &placement : &worldView, shader);
        }
    }
    OrvoRenderable::Render();
}

void OrvoEmitter::fillBuffer(const OrvoMat4A16* worldView, const OrvoVec3& scale) {
    const OrvoVertexBufferPtr& buffer = m_pParticleBinding->GetBuffer(0);
    if (buffer.IsNull()) return;
    // Discarding gives up the old contents, so all vertices that will be drawn must be written in
    // this one pass.
    ParticleVertex* out = static_cast<ParticleVertex*>(buffer->Lock(OrvoBuffer::LOCK_DISCARD));
    if (out == nullptr) return;
    const QuadFrame frame{worldView, scale, (m_nParticleState & PARTICLE_VIEW_ALIGNED) != 0,
                          (m_nParticleState & PARTICLE_STRETCHED) != 0};
    const unsigned int quads = quadCount();
    const bool trails = quadTrails();
    if (!trails) {
        // The live list runs oldest first, so when the cap applies it is the newest particles that
        // are not drawn.
        const unsigned int count = m_nNumLive < quads ? m_nNumLive : quads;
        if (frame.bStretched)
            frame.bViewAligned ? WriteParticleQuads<true, true>(out, frame, m_ppLive, count)
                               : WriteParticleQuads<true, false>(out, frame, m_ppLive, count);
        else
            frame.bViewAligned ? WriteParticleQuads<false, true>(out, frame, m_ppLive, count)
                               : WriteParticleQuads<false, false>(out, frame, m_ppLive, count);
        buffer->Unlock();
        return;
    }
    unsigned int written = 0;
    // The limit is tested before each quad, so a trail may be cut in the middle. Within a particle
    // the older points come first and its own quad last, which places it later in the draw order.
    for (unsigned int i = 0; i < m_nNumLive && written < quads; ++i) {
        const OrvoParticle& particle = *m_ppLive[i];
        if (trails) {
            // The head sits where the particle is: only the older points are drawn.
            const OrvoParticleTrailPoint* points = GetTrailPoints(&particle);
            for (unsigned int k = 1; points != nullptr && k < m_nPoolTrailLength && written < quads; ++k) {
                const OrvoParticleTrailPoint& point = points[k];
                // Trail quads are drawn without spin; a trail point does not record one.
                WriteQuad(out + 4 * written++, frame, point.vPosition, point.vPositionPrev,
                          point.vSize.x * 0.5f, point.vSize.y * 0.5f, 0.0f, point.color.ARGB(),
                          point.vTexCoord);
            }
            if (written == quads) break;
        }
        WriteQuad(out + 4 * written++, frame, particle.GetPosition(), particle.GetPositionPrev(),
                  particle.GetSize().x * 0.5f, particle.GetSize().y * 0.5f, particle.GetSpin(),
                  particle.GetColor().ARGB(), particle.GetTexCoord());
    }
    buffer->Unlock();
}

unsigned int OrvoEmitter::fillTrailBuffer(const OrvoMat4A16* worldView, const OrvoVec3& scale) {
    const OrvoVertexBufferPtr& buffer = m_pRibbonBinding->GetBuffer(0);
    if (buffer.IsNull()) return 0;
    ParticleVertex* out = static_cast<ParticleVertex*>(buffer->Lock(OrvoBuffer::LOCK_DISCARD));
    if (out == nullptr) return 0;
    const unsigned int capacity = buffer->GetNumVertices();
    const bool viewAligned = (m_nParticleState & PARTICLE_VIEW_ALIGNED) != 0;
    // at is the next vertex to write, count the number to draw. They are equal while a strip is
    // being written; after it ends, count is one behind, because the repeated last vertex matters
    // only if another strip follows.
    unsigned int count = 0, at = 0;
    for (unsigned int i = 0; i < m_nNumLive; ++i) {
        const OrvoParticleTrailPoint* points = GetTrailPoints(m_ppLive[i]);
        bool wrote = false;
        for (unsigned int k = 0; points != nullptr && k < m_nPoolTrailLength; ++k) {
            const OrvoParticleTrailPoint& point = points[k];
            // Without motion there is no direction from which to derive the ribbon's side.
            if (point.vPosition == point.vPositionPrev) continue;
            // The joining vertex, the point's four and the repeated last one must fit.
            const bool join = !wrote && count > 0;
            // Five covers this point's four vertices and the repeat after the strip, so the
            // closing step below needs no test of its own.
            if (at + (join ? 6u : 5u) > capacity) break;
            OrvoVec3 p = point.vPosition, q = point.vPositionPrev;
            float w = point.vSize.x * 0.5f;
            OrvoVec3 side;
            if (viewAligned) {
                // Both ends go to view space, and z is left out of the direction, so the ribbon's
                // width lies in the screen plane.
                p = CarryPoint(*worldView, p);
                q = CarryPoint(*worldView, q);
                OrvoVec3 d(p.x - q.x, p.y - q.y, 0.0f);
                d.Normalize();
                side.Set(d.y, -d.x, 0.0f);  // D x (0, 0, 1)
                w *= scale.x;
            } else {
                OrvoVec3 d(p.x - q.x, p.y - q.y, p.z - q.z);
                d.Normalize();
                // The side stays horizontal, so a ribbon in the emitter's frame lies flat, and
                // purely vertical motion gives it no width.
                side.Set(d.z, 0.0f, -d.x);  // D x (0, -1, 0)
            }
            // Dropping the y part shortens the side vector: a direction of (0.6, 0.8, 0) gives (0,
            // 0, -0.6), which must become (0, 0, -1) for full width.
            side.Normalize();
            const OrvoVec3 ws(side.x * w, side.y * w, side.z * w);
            const uint32_t color = point.color.ARGB();
            const OrvoVec4& tex = point.vTexCoord;
            if (join) {
                // Joins the previous particle's strip with a degenerate triangle.
                SetVertex(out[at++], OrvoVec3(p.x - ws.x, p.y - ws.y, p.z - ws.z), color, tex.x, tex.y);
                // Counts the repeated vertex of the previous strip together with the joining one.
                // Adding two keeps the number even, so the next strip's triangles keep their
                // winding.
                count += 2;
            }
            SetVertex(out[at + 0], OrvoVec3(p.x - ws.x, p.y - ws.y, p.z - ws.z), color, tex.x, tex.y);
            SetVertex(out[at + 1], OrvoVec3(p.x + ws.x, p.y + ws.y, p.z + ws.z), color, tex.z, tex.y);
            SetVertex(out[at + 2], OrvoVec3(q.x - ws.x, q.y - ws.y, q.z - ws.z), color, tex.x, tex.w);
            SetVertex(out[at + 3], OrvoVec3(q.x + ws.x, q.y + ws.y, q.z + ws.z), color, tex.z, tex.w);
            // Advances by two although four were written: the next point's front pair replaces
            // this point's back pair, which makes the ribbon continuous. Two drawn points leave
            // three pairs.
            at += 2;
            count += 2;
            wrote = true;
        }
        if (wrote) {
            // The last pair stays, and its last vertex is repeated for the join.
            at += 2;
            out[at] = out[at - 1];
            ++at;
            // Adds the closing pair but not the repeat. One strip of two points ends with count 6
            // and at 7; a second strip of one point then ends with count 12 and at 13.
            count += 2;
        }
    }
    buffer->Unlock();
    return count > kMaxRibbonVertices ? kMaxRibbonVertices : count;
}
