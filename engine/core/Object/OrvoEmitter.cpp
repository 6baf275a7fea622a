/*
 * Runs a particle emitter frame by frame: Update() advances the emitter's cycle, works out how the
 * node moved since the last frame, ages the particles, emits new ones and steps them. Particles
 * are pooled and move between two lists, m_ppLive in order of emission and the ring m_ppFree,
 * while fractions of a particle wait in m_fAccumulator for the next frame. Positions are local to
 * the emitter, so world particles are carried by m_matFrame to cancel the node's own motion. The
 * emitter owns its affectors, and deletes itself when its cycle is over and no particle is left.
 */
#include "Object/OrvoEmitter.h"

#include <cmath>

#include "Common/OrvoAssert.h"
#include "Math/OrvoInterpolator.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoRandom.h"
#include "Math/OrvoStack.h"
#include "Object/OrvoEmitterAffector.h"
#include "Object/OrvoParticleAffector.h"
#include "Object/OrvoView.h"

ORVO_IMPLEMENT_DYNCREATE(OrvoEmitter, OrvoNode)

namespace {

const char* const kSourceName = ".\\Object\\OrvoEmitter";

// A uniform draw is rand() x 1/32767 (the float 0x38000100).
const float kRandScale = OrvoMath::BitsFloat(0x38000100u);
// Below this strength (0x38D1B717, 0.0001) nothing is emitted.
const float kMinStrength = OrvoMath::BitsFloat(0x38D1B717u);
// A particle older than this (0x358637BD, 0.000001) was not emitted in this frame.
const float kNewParticleAge = OrvoMath::BitsFloat(0x358637BDu);

// --- random draws --------------------------------------------------------------------------

float Uniform() {
    return static_cast<float>(OrvoRand()) * kRandScale;
}

// lo + r x ((lo + width) - lo).
float Range(float lo, float width) {
    // The width only adds: Range(10, 4) draws between 10 and 14, and a draw of 0.5 gives 12. In
    // float arithmetic (lo + width) - lo is not always width (with lo 100000000 and width 1 it is
    // 0), so shortening the expression can change results.
    const float r = Uniform();
    return lo + r * ((lo + width) - lo);
}

// -e + r x 2e.
float Symmetric(float e) {
    // The argument is a half size: for e = 2 the draws 0, 0.25 and 1 give -2, -1 and 2.
    const float r = Uniform();
    return -e + r * (2.0f * e);
}

// +e on an even draw, -e on an odd one.
float Sign(float e) {
    return (OrvoRand() & 1) == 0 ? e : -e;
}

// --- row-vector transforms -----------------------------------------------------------------

OrvoVec3 CarryPoint(const OrvoMat4& m, const OrvoVec3& p) {
    // Vectors are rows: row 3 holds the translation, and in a product A * B the left matrix acts
    // first. No w is computed, so m has to be affine.
    return OrvoVec3(p.x * m[0].x + p.y * m[1].x + p.z * m[2].x + m[3].x,
                    p.x * m[0].y + p.y * m[1].y + p.z * m[2].y + m[3].y,
                    p.x * m[0].z + p.y * m[1].z + p.z * m[2].z + m[3].z);
}

// Row 3 is left out, since a translation must not change a velocity.
OrvoVec3 CarryDirection(const OrvoMat4& m, const OrvoVec3& d) {
    return OrvoVec3(d.x * m[0].x + d.y * m[1].x + d.z * m[2].x, d.x * m[0].y + d.y * m[1].y + d.z * m[2].y,
                    d.x * m[0].z + d.y * m[1].z + d.z * m[2].z);
}

bool IsSet(const OrvoMat4& m) {
    // An affine transform has 1 here and Zero() leaves 0, which tells a matrix that was never
    // stored from a real one.
    return m[3].w != 0.0f;
}

OrvoMat4A16 InverseOf(const OrvoMat4A16& m) {
    OrvoMat4A16 inverse(m);
    // A matrix without an inverse, such as one scaled to zero, gives the identity, so callers need
    // no failure path.
    if (!inverse.InverseSelf()) inverse = mat4_identity;
    return inverse;
}

OrvoMat4A16 Zero() {
    OrvoMat4A16 m;
    m.Zero();
    return m;
}

void ReportUnknownAffector(const char* kind, const OrvoString& name, const char* function,
                           unsigned int line) {
    const OrvoString message =
        OrvoString("Unknown ") + kind + " type named '" + name + "': no affector is added.";
    OrvoAssert::Report("pAffector != NULL", message.c_str(), kSourceName, function, line);
}

}  // namespace

// --- construction ----------------------------------------------------------------------------

OrvoEmitter::OrvoEmitter() {
    construct();
}

OrvoEmitter::OrvoEmitter(const OrvoString& name) : OrvoNode(name) {
    construct();
}

// All the constructors run this, so a new member needs its start value here and, if it is a
// parameter, a line in the copy constructor as well.
void OrvoEmitter::construct() {
    Dependent(false);
    const OrvoVec3 zero(0.0f, 0.0f, 0.0f);
    const OrvoColor black(0.0f, 0.0f, 0.0f, 1.0f), none(0.0f, 0.0f, 0.0f, 0.0f);
    m_nMaxParticles = 0;
    m_nEmitterState = 0;
    m_fEmitterLife = m_fEmitterDelay = 0.0f;
    m_nEmitterLoopCount = 0;
    m_fEmitterLoopDelay = 0.0f;
    m_nEmitterShape = 0;
    m_vEmitterSize = zero;
    m_fEmitterAngle = m_fEmitterAngleVariation = 0.0f;
    m_fEmitterRate = m_fEmitterRateVariation = 0.0f;
    m_nParticleState = 0;
    m_fParticleLife = m_fParticleLifeVariation = m_fParticleLifeDelay = 0.0f;
    m_fParticleInertiaFactor = 0.0f;
    m_fParticleSpeed = m_fParticleSpeedVariation = 0.0f;
    m_vParticleSizeStart = m_vParticleSizeStartVariation = m_vParticleSizeEnd = m_vParticleSizeEndVariation =
        zero;
    m_pfnParticleSizeInterpolation = &OrvoInterpolateType::CONSTANT;
    m_fParticleSpinStart = m_fParticleSpinStartVariation = m_fParticleSpinSpeed = 0.0f;
    m_ParticleColorStart = m_ParticleColorEnd = black;
    m_ParticleColorStartVariation = m_ParticleColorEndVariation = none;
    m_pfnParticleColorInterpolation = &OrvoInterpolateType::CONSTANT;
    m_nParticleTrailState = m_nParticleTrailLength = 0;
    m_fParticleTrailInterval = m_fParticleTrailLife = 0.0f;
    m_fStrength = 1.0f;
    m_matEmitterLocal = mat4_identity;
    m_fRemainingLife = m_fRemainingDelay = 0.0f;
    // The first frame that may emit emits at once.
    m_fAccumulator = 1.0f;
    // Zero matrices mean "no previous frame" to IsSet(). The first Update() then takes the current
    // matrices as the previous ones, and a new emitter does not seem to have jumped from the
    // origin.
    m_matWorld = m_matWorldLocal = m_matPrevWorld = m_matPrevView = Zero();
    m_matFrame = m_matFrameCamera = mat4_identity;
    m_pParticles = nullptr;
    m_nPoolSize = m_nPoolTrailLength = 0;
    m_ppLive = m_ppFree = nullptr;
    m_nNumLive = m_nFreeHead = m_nNumFree = 0;
    m_pTrailPoints = nullptr;
    m_pParticleDeclaration = m_pRibbonDeclaration = nullptr;
    m_pParticleBinding = m_pRibbonBinding = nullptr;
    m_nRibbonVertexCount = 0;
    m_nBufferState = 0;
}

// Copies the parameters and the place in the cycle (remaining life, remaining delay, accumulator),
// but not the pool, the live particles, the buffers or the previous matrices. The copy therefore
// starts without particles and goes on from the source's point in time.
OrvoEmitter::OrvoEmitter(const OrvoEmitter& source) : OrvoNode(source) {
    construct();
    m_nMaxParticles = source.m_nMaxParticles;
    m_fStrength = source.m_fStrength;
    m_nEmitterState = source.m_nEmitterState;
    m_fEmitterLife = source.m_fEmitterLife;
    m_fEmitterDelay = source.m_fEmitterDelay;
    m_nEmitterLoopCount = source.m_nEmitterLoopCount;
    m_fEmitterLoopDelay = source.m_fEmitterLoopDelay;
    m_nEmitterShape = source.m_nEmitterShape;
    m_vEmitterSize = source.m_vEmitterSize;
    m_fEmitterAngle = source.m_fEmitterAngle;
    m_fEmitterAngleVariation = source.m_fEmitterAngleVariation;
    m_fEmitterRate = source.m_fEmitterRate;
    m_fEmitterRateVariation = source.m_fEmitterRateVariation;
    m_nParticleState = source.m_nParticleState;
    m_fParticleLife = source.m_fParticleLife;
    m_fParticleLifeVariation = source.m_fParticleLifeVariation;
    m_fParticleLifeDelay = source.m_fParticleLifeDelay;
    m_fParticleInertiaFactor = source.m_fParticleInertiaFactor;
    m_fParticleSpeed = source.m_fParticleSpeed;
    m_fParticleSpeedVariation = source.m_fParticleSpeedVariation;
    m_vParticleSizeStart = source.m_vParticleSizeStart;
    m_vParticleSizeStartVariation = source.m_vParticleSizeStartVariation;
    m_vParticleSizeEnd = source.m_vParticleSizeEnd;
    m_vParticleSizeEndVariation = source.m_vParticleSizeEndVariation;
    m_pfnParticleSizeInterpolation = source.m_pfnParticleSizeInterpolation;
    m_fParticleSpinStart = source.m_fParticleSpinStart;
    m_fParticleSpinStartVariation = source.m_fParticleSpinStartVariation;
    m_fParticleSpinSpeed = source.m_fParticleSpinSpeed;
    m_ParticleColorStart = source.m_ParticleColorStart;
    m_ParticleColorStartVariation = source.m_ParticleColorStartVariation;
    m_ParticleColorEnd = source.m_ParticleColorEnd;
    m_ParticleColorEndVariation = source.m_ParticleColorEndVariation;
    m_pfnParticleColorInterpolation = source.m_pfnParticleColorInterpolation;
    m_nParticleTrailState = source.m_nParticleTrailState;
    m_nParticleTrailLength = source.m_nParticleTrailLength;
    m_fParticleTrailInterval = source.m_fParticleTrailInterval;
    m_fParticleTrailLife = source.m_fParticleTrailLife;
    m_pParticleShader = source.m_pParticleShader;
    m_pParticleTrailShader = source.m_pParticleTrailShader;
    m_matEmitterLocal = source.m_matEmitterLocal;
    m_fRemainingLife = source.m_fRemainingLife;
    m_fRemainingDelay = source.m_fRemainingDelay;
    m_fAccumulator = source.m_fAccumulator;

    // Affectors of a type the factory does not make (or without a factory) are left out.
    if (OrvoEmitterAffectorFactory* factory = OrvoEmitterAffectorFactory::GetSingletonPtr()) {
        for (const OrvoEmitterAffector* affector : source.m_listEmitterAffectors) {
            // The copy needs affector objects of its own, made by type name for this emitter: each
            // emitter destroys the ones in its lists, so shared ones would be destroyed twice.
            OrvoEmitterAffector* copy = factory->Create(affector->GetTypeName().c_str(), this);
            if (copy == nullptr) continue;
            m_listEmitterAffectors.push_back(copy);
            copy->CopyParameters(*affector);
        }
    }
    if (OrvoParticleAffectorFactory* factory = OrvoParticleAffectorFactory::GetSingletonPtr()) {
        for (const OrvoParticleAffector* affector : source.m_listParticleAffectors) {
            OrvoParticleAffector* copy = factory->Create(affector->GetTypeName().c_str(), this);
            if (copy == nullptr) continue;
            m_listParticleAffectors.push_back(copy);
            copy->CopyParameters(*affector);
        }
    }
}

OrvoEmitter::~OrvoEmitter() {
    DestroyAllEmitterAffectors();
    DestroyAllParticleAffectors();
    releasePool();
    releaseBuffers();
    m_pParticleTrailShader.SetNull();
    m_pParticleShader.SetNull();
}

// --- parameters ------------------------------------------------------------------------------

void OrvoEmitter::SetMaxParticles(uint32_t count) {
    // Only a real change invalidates, and it does so before the new value is stored.
    // SetParticleTrailLength() keeps the same order.
    if (count != m_nMaxParticles) invalidate();
    m_nMaxParticles = count;
}

void OrvoEmitter::SetEmitterLife(float seconds) {
    // Setting the life also restarts its countdown: an emitter 3 seconds into a life of 5 that is
    // given 4 has 4 seconds left, not 1.
    m_fEmitterLife = m_fRemainingLife = seconds;
}

void OrvoEmitter::SetEmitterDelay(float seconds) {
    // The remaining delay runs down only while EMITTER_DELAYING is set, and this setter does not
    // touch that flag.
    m_fEmitterDelay = m_fRemainingDelay = seconds;
}

void OrvoEmitter::SetParticleShader(const OrvoShaderPtr& shader) {
    if (m_pParticleShader.Get() != shader.Get()) m_pParticleShader = shader;
}

void OrvoEmitter::SetParticleTrailShader(const OrvoShaderPtr& shader) {
    if (m_pParticleTrailShader.Get() != shader.Get()) m_pParticleTrailShader = shader;
}

void OrvoEmitter::SetParticleTrailState(uint32_t state) {
    // Only a change of the mode bits invalidates; the other bits can be switched freely.
    if ((state & TRAIL_MODE_MASK) != (m_nParticleTrailState & TRAIL_MODE_MASK)) invalidate();
    m_nParticleTrailState = state;
}

void OrvoEmitter::SetParticleTrailLength(uint32_t length) {
    if (length != m_nParticleTrailLength) invalidate();
    m_nParticleTrailLength = length;
}

void OrvoEmitter::SetStrength(float strength, float) {
    // The strength is read at emission, so it applies to particles emitted from now on; nothing
    // here hands it to the live ones. The second argument is ignored.
    m_fStrength = strength;
}

void OrvoEmitter::SetEmitterRotation(const OrvoRotation& rotation) {
    const OrvoMat3 r = rotation.ToMat3();
    // Only the upper three by three part is written, so the position in row 3 survives, while any
    // scale held in these rows is replaced.
    for (int row = 0; row < 3; ++row) {
        m_matEmitterLocal[row].x = r[row].x;
        m_matEmitterLocal[row].y = r[row].y;
        m_matEmitterLocal[row].z = r[row].z;
    }
}

OrvoRotation OrvoEmitter::GetEmitterRotation() const {
    return m_matEmitterLocal.ToMat3().ToRotation();
}

void OrvoEmitter::SetEmitterPosition(const OrvoVec3& position) {
    m_matEmitterLocal[3].x = position.x;
    m_matEmitterLocal[3].y = position.y;
    m_matEmitterLocal[3].z = position.z;
}

OrvoVec3 OrvoEmitter::GetEmitterPosition() const {
    return OrvoVec3(m_matEmitterLocal[3].x, m_matEmitterLocal[3].y, m_matEmitterLocal[3].z);
}

// --- affectors -------------------------------------------------------------------------------

OrvoEmitterAffector* OrvoEmitter::CreateEmitterAffector(const OrvoString& typeName) {
    OrvoEmitterAffectorFactory* factory = OrvoEmitterAffectorFactory::GetSingletonPtr();
    // A missing factory and an unknown type end alike: the name is reported, the list stays as it
    // was and the caller gets null, so the result has to be tested.
    OrvoEmitterAffector* affector = factory != nullptr ? factory->Create(typeName.c_str(), this) : nullptr;
    if (affector == nullptr) {
        ReportUnknownAffector("emitter affector", typeName, "OrvoEmitter::CreateEmitterAffector", __LINE__);
        return nullptr;
    }
    m_listEmitterAffectors.push_back(affector);
    return affector;
}

OrvoParticleAffector* OrvoEmitter::CreateParticleAffector(const OrvoString& typeName) {
    OrvoParticleAffectorFactory* factory = OrvoParticleAffectorFactory::GetSingletonPtr();
    OrvoParticleAffector* affector = factory != nullptr ? factory->Create(typeName.c_str(), this) : nullptr;
    if (affector == nullptr) {
        ReportUnknownAffector("particle affector", typeName, "OrvoEmitter::CreateParticleAffector", __LINE__);
        return nullptr;
    }
    m_listParticleAffectors.push_back(affector);
    return affector;
}

OrvoEmitterAffector* OrvoEmitter::GetEmitterAffector(unsigned int index) const {
    if (index >= m_listEmitterAffectors.size()) {
        OrvoAssert::Report("nIndex < m_listEmitterAffectors.size()", "Index out of bounds.", kSourceName,
                           "OrvoEmitter::GetEmitterAffector", 371);
        return nullptr;
    }
    return m_listEmitterAffectors[index];
}

OrvoParticleAffector* OrvoEmitter::GetParticleAffector(unsigned int index) const {
    if (index >= m_listParticleAffectors.size()) {
        OrvoAssert::Report("nIndex < m_listParticleAffectors.size()", "Index out of bounds.", kSourceName,
                           "OrvoEmitter::GetParticleAffector", 421);
        return nullptr;
    }
    return m_listParticleAffectors[index];
}

// Affectors go back through the factory that made them, so that it forgets them too.
void OrvoEmitter::destroyAffector(OrvoEmitterAffector* affector) {
    OrvoEmitterAffectorFactory* factory = OrvoEmitterAffectorFactory::GetSingletonPtr();
    // An affector the factory does not know, or one still here when the factory is gone, is
    // deleted directly.
    if (factory != nullptr && factory->IsCreated(affector))
        factory->Destroy(affector);
    else
        delete affector;
}

void OrvoEmitter::destroyAffector(OrvoParticleAffector* affector) {
    OrvoParticleAffectorFactory* factory = OrvoParticleAffectorFactory::GetSingletonPtr();
    if (factory != nullptr && factory->IsCreated(affector))
        factory->Destroy(affector);
    else
        delete affector;
}

void OrvoEmitter::DestroyEmitterAffector(OrvoEmitterAffector* affector) {
    for (OrvoEmitterAffectorList::iterator it = m_listEmitterAffectors.begin();
         it != m_listEmitterAffectors.end(); ++it) {
        if (*it != affector) continue;
        // The erase invalidates the iterator, so the loop must end here. A pointer that is not in
        // the list is left alone and not destroyed.
        m_listEmitterAffectors.erase(it);
        destroyAffector(affector);
        return;
    }
}

void OrvoEmitter::DestroyParticleAffector(OrvoParticleAffector* affector) {
    for (OrvoParticleAffectorList::iterator it = m_listParticleAffectors.begin();
         it != m_listParticleAffectors.end(); ++it) {
        if (*it != affector) continue;
        m_listParticleAffectors.erase(it);
        destroyAffector(affector);
        return;
    }
}

void OrvoEmitter::DestroyAllEmitterAffectors() {
    OrvoEmitterAffectorList list;
    // Swapping first leaves the member list empty while the affectors are destroyed, so nothing
    // reached from their destructors can find a dead entry in it.
    list.swap(m_listEmitterAffectors);
    for (OrvoEmitterAffector* affector : list) destroyAffector(affector);
}

void OrvoEmitter::DestroyAllParticleAffectors() {
    OrvoParticleAffectorList list;
    list.swap(m_listParticleAffectors);
    for (OrvoParticleAffector* affector : list) destroyAffector(affector);
}

// --- the frame step --------------------------------------------------------------------------

int OrvoEmitter::Update(float time, bool originOnly, bool descend) {
    // construct() leaves the state at 0, so a new or copied emitter resets its buffer in its first
    // update.
    if (m_nBufferState == 0) resetBuffer();
    m_nBufferState = kBufferStale;
    updateEmitter(time);
    if ((m_nEmitterState & EMITTER_ALIVE) == 0) {
        // updateEmitter() has found the cycle over and no particles left. No member may be touched
        // after this, and a caller that gets 0 must not use the pointer again.
        delete this;
        return 0;
    }

    const OrvoStack<OrvoMat4A16>* stack = OrvoStack<OrvoMat4A16>::GetCurrent();
    const OrvoMat4A16& top = stack != nullptr ? stack->GetTop() : mat4_identity;
    // The node's own matrix acts first, then the one on top of the stack.
    m_matWorld = HasMatrix() ? *m_pMatrix * top : top;
    m_matWorldLocal = InverseOf(m_matWorld);
    if (!IsSet(m_matPrevWorld)) m_matPrevWorld = m_matWorld;
    if ((m_nEmitterState & EMITTER_CAMERA_TRAILS) != 0) {
        const OrvoView* view = OrvoView::GetCurrent();
        const OrvoMat4A16& v = view != nullptr ? view->GetViewMatrix() : mat4_identity;
        if (!IsSet(m_matPrevView)) m_matPrevView = v;
        // Read from the left: a local point goes to where it was in the last frame's world, then
        // into the last frame's view, back out through the current view and into the current local
        // space. The point so keeps its place relative to the camera. This has to come before
        // m_matPrevWorld is overwritten below.
        m_matFrameCamera = m_matPrevWorld * m_matPrevView * InverseOf(v) * m_matWorldLocal;
        m_matPrevView = v;
    }
    if ((m_nEmitterState & (EMITTER_WORLD_PARTICLES | EMITTER_WORLD_TRAILS | EMITTER_CAMERA_TRAILS)) != 0) {
        // Takes a point from last frame's local space to this frame's, so that it stands still in
        // the world. If the node moved by 2 along x without turning, a particle at local x = 5 is
        // carried to x = 3.
        m_matFrame = m_matPrevWorld * m_matWorldLocal;
        m_matPrevWorld = m_matWorld;
    }

    // Without affectors or trails a particle's step draws no random numbers and reads nothing the
    // emission changes, so the particles alive before this frame's emission are aged and stepped
    // in one pass, in the same order as in two; only the new ones are stepped after the emission.
    const bool plain = m_listParticleAffectors.empty() && m_nParticleTrailLength == 0;
    // The number of particles at the front of m_ppLive that are already stepped. Emission appends
    // behind them, so updateParticles() can start at this index and meet just the new ones; on the
    // other path it starts at 0.
    const unsigned int stepped = plain ? preupdateAndUpdateParticles(time) : (preupdateParticles(time), 0u);
    if ((m_nEmitterState & EMITTER_DELAYING) == 0) {
        m_fAccumulator += Range(m_fEmitterRate, m_fEmitterRateVariation) * time;
        emitParticles(time);
    }
    updateParticles(time, stepped);
    return OrvoNode::Update(time, originOnly, descend);
}

// Spends either the delay or the life, never both in one frame, so a delay does not shorten the
// life. When the life has run out it starts the next loop, or stops emission and waits for the
// particles, or clears EMITTER_ALIVE for Update() to act on.
void OrvoEmitter::updateEmitter(float dt) {
    const bool endless = (m_nEmitterState & EMITTER_ENDLESS) != 0;
    if (m_fRemainingLife > 0.0f || endless) {
        if ((m_nEmitterState & EMITTER_DELAYING) != 0) {
            m_fRemainingDelay -= dt;
            // The flag is cleared before Update() tests it, so emission starts in the same frame
            // in which the delay ends.
            if (m_fRemainingDelay <= 0.0f) m_nEmitterState &= ~static_cast<uint32_t>(EMITTER_DELAYING);
        } else if (!endless) {
            m_fRemainingLife -= dt;
        }
    } else {
        const bool counted = (m_nEmitterState & EMITTER_LOOP_COUNTED) != 0;
        if ((m_nEmitterState & EMITTER_LOOP) != 0 && (!counted || m_nEmitterLoopCount > 0)) {
            // The count is of repeats, not of cycles: with a count of 2 the emitter runs its first
            // cycle and two more. Without EMITTER_LOOP_COUNTED it repeats without limit.
            if (counted) --m_nEmitterLoopCount;
            m_fRemainingLife = m_fEmitterLife;
            m_fRemainingDelay =
                (m_nEmitterState & EMITTER_LOOP_DELAY) != 0 ? m_fEmitterLoopDelay : m_fEmitterDelay;
            if (m_fRemainingDelay > 0.0f) m_nEmitterState |= EMITTER_DELAYING;
            return;
        }
        // This is the count left by the previous frame, so the emitter goes one update after its
        // last particle has died.
        if (m_nNumLive == 0) {
            m_nEmitterState &= ~static_cast<uint32_t>(EMITTER_ALIVE);
            return;
        }
        // The last cycle is over: emission stops for good, and the particles live out.
        m_fEmitterRate = m_fEmitterRateVariation = 0.0f;
        // Particles still owed are dropped as well; left here, they would be emitted as soon as
        // places in a full pool came free.
        m_fAccumulator = 0.0f;
    }
    if (m_listEmitterAffectors.empty()) return;
    // An emitter without a life of its own is at the end of its cycle.
    const float t =
        endless ? 0.0f : (m_fEmitterLife > 0.0f ? 1.0f - m_fRemainingLife / m_fEmitterLife : 1.0f);
    // With a life of 4 and 1 left, t is 0.75. The last step can take the remaining life below 0,
    // so t may end slightly above 1. Affectors also run during a delay, with t standing still, and
    // after the last cycle while particles live on, but not in a frame that starts a new loop.
    for (OrvoEmitterAffector* affector : m_listEmitterAffectors) affector->Update(this, dt, t);
}

// Closes the gaps in m_ppLive in place: kept never passes i, so no unread entry is overwritten,
// and the order of emission stays. Dead particles go to the tail of the free ring; with a pool of
// 4, head 3 and 2 free, the next one goes to slot (3 + 2) % 4 = 1. Each particle leaves one list
// as it enters the other, so the sum of both counts does not change.
void OrvoEmitter::preupdateParticles(float dt) {
    unsigned int kept = 0;
    for (unsigned int i = 0; i < m_nNumLive; ++i) {
        OrvoParticle* particle = m_ppLive[i];
        particle->Preupdate(dt);
        if (particle->IsAlive()) {
            m_ppLive[kept++] = particle;
        } else {
            m_ppFree[(m_nFreeHead + m_nNumFree) % m_nPoolSize] = particle;
            ++m_nNumFree;
        }
    }
    m_nNumLive = kept;
}

// Joins preupdateParticles() and the start of updateParticles() in one loop, without affectors and
// trails, since Update() comes here only when there are none. A change to the ageing, carrying or
// stepping in those two has to be made here too, or emitters with and without affectors will
// behave differently.
unsigned int OrvoEmitter::preupdateAndUpdateParticles(float dt) {
    const bool world = (m_nEmitterState & EMITTER_WORLD_PARTICLES) != 0;
    unsigned int kept = 0;
    for (unsigned int i = 0; i < m_nNumLive; ++i) {
        OrvoParticle* particle = m_ppLive[i];
        particle->Preupdate(dt);
        if (!particle->IsAlive()) {
            m_ppFree[(m_nFreeHead + m_nNumFree) % m_nPoolSize] = particle;
            ++m_nNumFree;
            continue;
        }
        m_ppLive[kept++] = particle;
        if (world && particle->GetLife() > kNewParticleAge) {
            particle->SetPosition(CarryPoint(m_matFrame, particle->GetPosition()));
            particle->SetVelocity(CarryDirection(m_matFrame, particle->GetVelocity()));
        }
        particle->Update(dt);
    }
    m_nNumLive = kept;
    return kept;
}

void OrvoEmitter::emitParticles(float dt) {
    // With an empty pool, 0 >= 0 returns here, before the modulo by m_nPoolSize below. The
    // absolute value lets negative strengths emit as well.
    if (m_nNumLive >= m_nPoolSize || std::fabs(m_fStrength) < kMinStrength) return;
    const OrvoVec3 extents(m_vEmitterSize.x * m_fStrength, m_vEmitterSize.y * m_fStrength,
                           m_vEmitterSize.z * m_fStrength);
    OrvoMat4A16 emission(m_matEmitterLocal);
    // Only the offset in row 3 is scaled. The extents are scaled above and the velocity in
    // emitParticle(), so scaling the other rows too would apply the strength twice.
    emission[3].x *= m_fStrength;
    emission[3].y *= m_fStrength;
    emission[3].z *= m_fStrength;
    // A rate of 30 over 0.05 seconds adds 1.5: with 1.0 in the accumulator at first, 2.5 emits two
    // particles and leaves 0.5 for the next frame. If the free ring runs out first, the rest stays
    // in the accumulator.
    while (m_nNumFree > 0 && m_fAccumulator >= 1.0f) {
        m_fAccumulator -= 1.0f;
        OrvoParticle* particle = m_ppFree[m_nFreeHead];
        m_nFreeHead = (m_nFreeHead + 1) % m_nPoolSize;
        --m_nNumFree;
        m_ppLive[m_nNumLive++] = particle;
        emitParticle(*particle, extents, emission, dt);
    }
}

// Places a particle in local space and gives it all its start values. The random draws come in a
// fixed order, beginning with angle, azimuth and speed for every shape, so moving, adding or
// dropping one changes what all later draws get from the same random sequence.
void OrvoEmitter::emitParticle(OrvoParticle& particle, const OrvoVec3& s, const OrvoMat4A16& emission,
                               float dt) {
    const float angle = Range(m_fEmitterAngle, m_fEmitterAngleVariation) * OrvoMath::M_DEG2RAD;
    const float azimuth = Range(-OrvoMath::PI, 2.0f * OrvoMath::PI);
    const float speed = Range(m_fParticleSpeed, m_fParticleSpeedVariation);
    const bool fill = (m_nEmitterShape & SHAPE_FILL) != 0;
    OrvoVec3 offset(0.0f, 0.0f, 0.0f);
    // A unit vector tilted from +y by the angle: 0 degrees goes straight up, 90 degrees lies in
    // the xz plane. Rectangle and ellipsoid replace it with one of their own.
    OrvoVec3 direction(std::cos(azimuth) * std::sin(angle), std::cos(angle),
                       std::sin(azimuth) * std::sin(angle));
    switch (m_nEmitterShape & SHAPE_KIND_MASK) {
        case SHAPE_SEGMENT:
            offset.x = fill ? Symmetric(s.x) : Sign(s.x);
            break;
        case SHAPE_RECTANGLE: {
            if (fill) {
                offset.x = Symmetric(s.x);
                offset.z = Symmetric(s.z);
            } else if ((OrvoRand() & 1) == 0) {
                offset.x = Symmetric(s.x);
                offset.z = Sign(s.z);
            } else {
                offset.x = Sign(s.x);
                offset.z = Symmetric(s.z);
            }
            // Outwards from the centre in the plane, lifted by the emission angle.
            const float k = std::sin(angle) * OrvoMath::RSqrt(offset.x * offset.x + offset.z * offset.z);
            direction.Set(offset.x * k, std::cos(angle), offset.z * k);
            break;
        }
        case SHAPE_ELLIPSE:
            if (fill) {
                offset.x = Uniform() * s.x;
                offset.z = Uniform() * s.z;
            } else {
                offset.x = s.x;
                offset.z = s.z;
            }
            // The azimuth that turned the direction also places the particle, so on a circle it
            // leaves straight outwards. Filled, x and z have radii drawn separately.
            offset.x *= std::cos(azimuth);
            offset.z *= std::sin(azimuth);
            break;
        case SHAPE_BOX:
            if (fill) {
                offset.x = Symmetric(s.x);
                offset.y = Symmetric(s.y);
                offset.z = Symmetric(s.z);
            } else {
                // Picks the axis that is held at one of its two faces; the other two are drawn
                // across that face.
                const int face = OrvoRand() % 3;
                offset.x = face == 0 ? Sign(s.x) : Symmetric(s.x);
                offset.y = face == 1 ? Sign(s.y) : Symmetric(s.y);
                offset.z = face == 2 ? Sign(s.z) : Symmetric(s.z);
            }
            break;
        case SHAPE_ELLIPSOID: {
            if (fill) {
                offset.x = Symmetric(s.x);
                offset.y = Symmetric(s.y);
                offset.z = Symmetric(s.z);
            } else {
                offset = s;
            }
            // The emission angle has no effect here: a direction of its own is drawn, and the
            // offset is the extents times it, component by component. For the surface, with
            // extents (2, 1, 1) and direction (1, 0, 0), the particle starts at (2, 0, 0).
            const float theta1 = Range(-OrvoMath::PI, 2.0f * OrvoMath::PI);
            const float theta2 = Range(-OrvoMath::PI, 2.0f * OrvoMath::PI);
            direction.Set(std::sin(theta2) * std::cos(theta1), std::cos(theta2),
                          std::sin(theta2) * std::sin(theta1));
            offset.x *= direction.x;
            offset.y *= direction.y;
            offset.z *= direction.z;
            break;
        }
        default:
            // Points, and kinds that have no shape, emit from the origin.
            break;
    }
    // The direction has unit length up to here, so its length now is the drawn speed.
    direction *= speed;

    const OrvoVec3 position = CarryPoint(emission, offset);
    OrvoVec3 velocity = CarryDirection(emission, direction);
    velocity *= m_fStrength;
    // The emitter's own motion of this frame, as a velocity; over no time there is none.
    if ((m_nEmitterState & EMITTER_WORLD_PARTICLES) != 0 && dt != 0.0f) {
        const OrvoVec3 carried = CarryPoint(m_matFrame, position);
        // The shift of this point over the frame, divided by its time, is a velocity; a factor of
        // 0 leaves the drawn velocity as it is.
        const float k = m_fParticleInertiaFactor / dt;
        velocity.x += (carried.x - position.x) * k;
        velocity.y += (carried.y - position.y) * k;
        velocity.z += (carried.z - position.z) * k;
    }
    particle.SetPosition(position);
    particle.SetVelocity(velocity);
    particle.SetStrength(m_fStrength);
    // The variation only lengthens the life: 2 with a variation of 1 gives 2 to 3 seconds, not 1
    // to 3.
    particle.SetLifeEnd(Range(m_fParticleLife, m_fParticleLifeVariation));
    particle.SetLifeDelay(m_fParticleLifeDelay);

    OrvoVec3 size, to;
    to.Set(m_vParticleSizeStart.x + m_vParticleSizeStartVariation.x,
           m_vParticleSizeStart.y + m_vParticleSizeStartVariation.y,
           m_vParticleSizeStart.z + m_vParticleSizeStartVariation.z);
    // A single draw serves all three axes, so they vary together. From (1, 1, 0) with variation
    // (1, 1, 0), a draw of 0.5 gives (1.5, 1.5, 0), and strength 2 makes it (3, 3, 0).
    size.Lerp(m_vParticleSizeStart, to, Uniform());
    size *= m_fStrength;
    particle.SetSizeStart(size);
    to.Set(m_vParticleSizeEnd.x + m_vParticleSizeEndVariation.x,
           m_vParticleSizeEnd.y + m_vParticleSizeEndVariation.y,
           m_vParticleSizeEnd.z + m_vParticleSizeEndVariation.z);
    size.Lerp(m_vParticleSizeEnd, to, Uniform());
    size *= m_fStrength;
    particle.SetSizeEnd(size);
    particle.SetSizeInterpolation(m_pfnParticleSizeInterpolation);
    particle.SetSpinStart(Range(m_fParticleSpinStart, m_fParticleSpinStartVariation));
    particle.SetSpinSpeed(m_fParticleSpinSpeed);

    OrvoColor color;
    // One draw again for the whole colour, so it lies on the line between the two colours; the end
    // colour has a draw of its own.
    color.Lerp(m_ParticleColorStart, m_ParticleColorStart + m_ParticleColorStartVariation, Uniform());
    particle.SetColorStart(color);
    color.Lerp(m_ParticleColorEnd, m_ParticleColorEnd + m_ParticleColorEndVariation, Uniform());
    particle.SetColorEnd(color);
    particle.SetColorInterpolation(m_pfnParticleColorInterpolation);

    particle.SetState(m_nParticleState);
    // The particle may have lived before and come back through the free ring, so every value above
    // is set anew before the reset, and its trail is started last.
    particle.Reset();
    if (m_nParticleTrailLength > 0) initTrail(particle);
}

// Steps the live particles from the given index on; those before it were already stepped by
// preupdateAndUpdateParticles().
void OrvoEmitter::updateParticles(float dt, unsigned int from) {
    const bool world = (m_nEmitterState & EMITTER_WORLD_PARTICLES) != 0;
    for (unsigned int i = from; i < m_nNumLive; ++i) {
        OrvoParticle& particle = *m_ppLive[i];
        // A particle emitted in this frame was placed in the current local space already, so
        // carrying it would shift it by the node's motion a second time. The age is read before
        // Update(), which works on the carried position.
        const bool carried = particle.GetLife() > kNewParticleAge;
        if (world && carried) {
            particle.SetPosition(CarryPoint(m_matFrame, particle.GetPosition()));
            particle.SetVelocity(CarryDirection(m_matFrame, particle.GetVelocity()));
        }
        particle.Update(dt);
        // A fading particle still moves, but the affectors no longer act on it.
        if (!particle.IsFading() && !m_listParticleAffectors.empty()) {
            const float t = particle.GetLifeFraction();
            for (OrvoParticleAffector* affector : m_listParticleAffectors) affector->Update(&particle, dt, t);
        }
        if (m_nParticleTrailLength == 0) continue;
        // Null means that the trail is not carried and so moves with the emitter. When both flags
        // are set, world trails win over camera trails.
        const OrvoMat4A16* carry = nullptr;
        if (carried && (m_nEmitterState & EMITTER_WORLD_TRAILS) != 0)
            carry = &m_matFrame;
        else if (carried && (m_nEmitterState & EMITTER_CAMERA_TRAILS) != 0)
            carry = &m_matFrameCamera;
        updateTrail(particle, carry);
    }
}
