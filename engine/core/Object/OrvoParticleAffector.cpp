/*
 * Builds particle affectors by type name and lets each change one particle per Update call. The
 * force kinds share one constructor and one set of text parameters. Their updates first ask
 * frame() for the combined strength and for a position and direction in the particles' space, then
 * write a new velocity. The interpolator kind hands the particle to its controller base, which
 * reaches the particle through the channel table. Interpolators also keep themselves in a static
 * linked list from construction to destruction, so that the "controller" parameter can find a
 * living one by its text and copy its bindings.
 */
#include "Object/OrvoParticleAffector.h"

#include "Common/OrvoAssert.h"
#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "Object/OrvoEmitter.h"
#include "Object/OrvoParticle.h"

namespace {

const char* const kSourceName = ".\\Object\\OrvoParticleAffector";

// Parameter kinds of the dictionaries.
const ORVOPARAMTYPE kParamEnum = static_cast<ORVOPARAMTYPE>(1);
const ORVOPARAMTYPE kParamBool = static_cast<ORVOPARAMTYPE>(2);
const ORVOPARAMTYPE kParamFloat = static_cast<ORVOPARAMTYPE>(9);
const ORVOPARAMTYPE kParamVec3 = static_cast<ORVOPARAMTYPE>(12);
const ORVOPARAMTYPE kParamController = static_cast<ORVOPARAMTYPE>(20);

// The pointer must have started as an OrvoStringInterface*, because a void* keeps no type and has
// to be cast back to exactly that before the downcast. The second cast can then adjust the address
// for classes with several bases, such as the interpolator.
template <class T>
T& Target(void* target) {
    return *static_cast<T*>(static_cast<OrvoStringInterface*>(target));
}

template <class T>
const T& Target(const void* target) {
    return *static_cast<const T*>(static_cast<const OrvoStringInterface*>(target));
}

// The commands passed in are static objects shared by all instances of a class. They hold no state
// of their own and learn which object to work on from the target given to DoSet and DoGet.
void AddParameter(OrvoStringInterface& object, const char* name, ORVOPARAMTYPE type,
                  OrvoParamCommand* command) {
    object.GetParamDictionary()->AddParameter(OrvoParameter(OrvoString(name), OrvoString(), type), command);
}

}  // namespace

void OrvoParticleAffector::Initialize(OrvoParticle*) {}

// --- forces ----------------------------------------------------------------------------------

OrvoParticleForceAffector::Cmdtype OrvoParticleForceAffector::ms_typeParamCommand;
OrvoParticleForceAffector::Cmdstrength OrvoParticleForceAffector::ms_strengthParamCommand;
OrvoParticleForceAffector::Cmdinertia OrvoParticleForceAffector::ms_inertiaParamCommand;
OrvoParticleForceAffector::Cmdposition OrvoParticleForceAffector::ms_positionParamCommand;
OrvoParticleForceAffector::Cmddirection OrvoParticleForceAffector::ms_directionParamCommand;
OrvoParticleForceAffector::Cmdworld OrvoParticleForceAffector::ms_worldParamCommand;

void OrvoParticleForceAffector::Cmdtype::DoSet(void* target, const OrvoString& value) {
    OrvoParticleForceAffector& force = Target<OrvoParticleForceAffector>(target);
    if (value == "gravity")
        force.SetType(FORCETYPE_GRAVITY);
    else if (value == "wind")
        force.SetType(FORCETYPE_WIND);
}

OrvoString OrvoParticleForceAffector::Cmdtype::DoGet(const void* target) const {
    const FORCETYPE type = Target<OrvoParticleForceAffector>(target).GetType();
    if (type == FORCETYPE_GRAVITY) return OrvoString("gravity");
    if (type == FORCETYPE_WIND) return OrvoString("wind");
    // A type set in code that has no name reads as its number.
    return OrvoStringConverter::ToString(static_cast<int>(type));
}

// The sign matters: a negative strength reverses the push. frame() multiplies this value by the
// emitter's strength on each update, so a change takes effect from the next update.
void OrvoParticleForceAffector::Cmdstrength::DoSet(void* target, const OrvoString& value) {
    Target<OrvoParticleForceAffector>(target).SetStrength(OrvoStringConverter::ToFloat(value));
}

OrvoString OrvoParticleForceAffector::Cmdstrength::DoGet(const void* target) const {
    return OrvoStringConverter::ToString(Target<OrvoParticleForceAffector>(target).GetStrength(), 6, 0, ' ');
}

// Stored without clamping. With wind, 0 leaves the velocity alone, 1 reaches the wind's velocity
// in a single frame, and a value above 1 overshoots it.
void OrvoParticleForceAffector::Cmdinertia::DoSet(void* target, const OrvoString& value) {
    Target<OrvoParticleForceAffector>(target).SetInertiaFactor(OrvoStringConverter::ToFloat(value));
}

OrvoString OrvoParticleForceAffector::Cmdinertia::DoGet(const void* target) const {
    return OrvoStringConverter::ToString(Target<OrvoParticleForceAffector>(target).GetInertiaFactor(), 6, 0,
                                         ' ');
}

// Used by the plane, line and point forces as their anchor; the space force computes it through
// frame() but does not read it.
void OrvoParticleForceAffector::Cmdposition::DoSet(void* target, const OrvoString& value) {
    Target<OrvoParticleForceAffector>(target).SetPosition(OrvoStringConverter::ToVec3(value));
}

OrvoString OrvoParticleForceAffector::Cmdposition::DoGet(const void* target) const {
    return OrvoStringConverter::ToString(Target<OrvoParticleForceAffector>(target).GetPosition(), 6, 0, ' ');
}

// Stored as given, without normalising. For gravity, wind and the plane force the length scales
// the effect, while the line force relies on a length of 1 to find the nearest point on the line.
void OrvoParticleForceAffector::Cmddirection::DoSet(void* target, const OrvoString& value) {
    Target<OrvoParticleForceAffector>(target).SetDirection(OrvoStringConverter::ToVec3(value));
}

OrvoString OrvoParticleForceAffector::Cmddirection::DoGet(const void* target) const {
    return OrvoStringConverter::ToString(Target<OrvoParticleForceAffector>(target).GetDirection(), 6, 0, ' ');
}

void OrvoParticleForceAffector::Cmdworld::DoSet(void* target, const OrvoString& value) {
    Target<OrvoParticleForceAffector>(target).World(OrvoStringConverter::ToBool(value));
}

OrvoString OrvoParticleForceAffector::Cmdworld::DoGet(const void* target) const {
    return OrvoStringConverter::ToString(Target<OrvoParticleForceAffector>(target).IsWorld());
}

OrvoParticleForceAffector::OrvoParticleForceAffector(const OrvoEmitter* emitter)
    : OrvoParticleAffector(emitter),
      m_vPosition(0.0f, 0.0f, 0.0f),
      m_vDirection(0.0f, 0.0f, 1.0f),
      m_fStrength(0.0f),
      m_fInertiaFactor(0.0f),
      m_eType(FORCETYPE_GRAVITY),
      m_bWorld(false) {
    // The four force kinds all come through here and so use the one dictionary name "force". When
    // createParamDictionary returns false the commands are not added. With the defaults above,
    // strength 0 and inertia 0, a force changes nothing until it is configured.
    if (!createParamDictionary(OrvoString("force"))) return;
    AddParameter(*this, "type", kParamEnum, &ms_typeParamCommand);
    AddParameter(*this, "strength", kParamFloat, &ms_strengthParamCommand);
    AddParameter(*this, "inertia", kParamFloat, &ms_inertiaParamCommand);
    AddParameter(*this, "position", kParamVec3, &ms_positionParamCommand);
    AddParameter(*this, "direction", kParamVec3, &ms_directionParamCommand);
    AddParameter(*this, "world", kParamBool, &ms_worldParamCommand);
}

// Runs on every update instead of caching its result, so changes to the emitter's strength or
// matrix, or to this force's parameters, need no notification. All three outputs are set on both
// paths.
void OrvoParticleForceAffector::frame(float& k, OrvoVec3& p, OrvoVec3& d) const {
    // Without an emitter the emitter's share counts as 1, so the force's own strength applies
    // unchanged.
    k = (m_pEmitter != nullptr ? m_pEmitter->GetStrength() : 1.0f) * m_fStrength;
    // World values need the emitter's matrix; without an emitter they are used as they stand, like
    // local ones.
    if (!m_bWorld || m_pEmitter == nullptr) {
        p = m_vPosition;
        d = m_vDirection;
        return;
    }
    const OrvoMat4A16& m = m_pEmitter->GetWorldLocalMatrix();
    const OrvoVec3& a = m_vDirection;
    const OrvoVec3& b = m_vPosition;
    // Row vector times matrix, leaving out the translation row m[3], since a direction has no
    // place. The result is not normalised, so any scale in the matrix carries over to its length.
    d.Set(a.x * m[0].x + a.y * m[1].x + a.z * m[2].x, a.x * m[0].y + a.y * m[1].y + a.z * m[2].y,
          a.x * m[0].z + a.y * m[1].z + a.z * m[2].z);
    // The position does take the translation row. With identity axes and m[3] = (5, 0, 0), a
    // position of (1, 0, 0) becomes (6, 0, 0), while the direction above stays as it was.
    p.Set(b.x * m[0].x + b.y * m[1].x + b.z * m[2].x + m[3].x,
          b.x * m[0].y + b.y * m[1].y + b.z * m[2].y + m[3].y,
          b.x * m[0].z + b.y * m[1].z + b.z * m[2].z + m[3].z);
}

OrvoParticleSpaceForceAffector::OrvoParticleSpaceForceAffector(const OrvoEmitter* emitter)
    : OrvoParticleForceAffector(emitter) {
    // Matches the name under which the factory registers this class's Create; keep the two the
    // same, so that GetTypeName() gives a name the factory knows.
    m_strTypeName = "force_space";
}

// The void* must come from an OrvoEmitter pointer, as it is cast back unchecked. The new object
// stores the pointer without owning the emitter.
OrvoParticleAffector* OrvoParticleSpaceForceAffector::Create(void* emitter) {
    return new OrvoParticleSpaceForceAffector(static_cast<const OrvoEmitter*>(emitter));
}

void OrvoParticleSpaceForceAffector::Update(OrvoParticle* particle, float dt, float) {
    float k;
    OrvoVec3 p, d;
    frame(k, p, d);
    OrvoVec3 v = particle->GetVelocity();
    // Gravity scales with the frame time: direction (0, 0, -1), k = 10 and dt = 0.1 change v.z by
    // -1. For wind with inertia 0.25 and a target of 8 along x, a particle at rest goes to 2, then
    // to 3.5, so the approach slows as the gap closes.
    if (m_eType == FORCETYPE_GRAVITY) {
        v.Set(v.x + d.x * k * dt, v.y + d.y * k * dt, v.z + d.z * k * dt);
    } else if (m_eType == FORCETYPE_WIND) {
        // Not scaled by time: each frame takes its share of the way to the wind's velocity.
        v.Set(v.x + m_fInertiaFactor * (d.x * k - v.x), v.y + m_fInertiaFactor * (d.y * k - v.y),
              v.z + m_fInertiaFactor * (d.z * k - v.z));
    } else {
        // A type other than the two named ones leaves the particle's velocity untouched.
        return;
    }
    particle->SetVelocity(v);
}

OrvoParticlePlaneForceAffector::OrvoParticlePlaneForceAffector(const OrvoEmitter* emitter)
    : OrvoParticleForceAffector(emitter) {
    m_strTypeName = "force_plane";
}

OrvoParticleAffector* OrvoParticlePlaneForceAffector::Create(void* emitter) {
    return new OrvoParticlePlaneForceAffector(static_cast<const OrvoEmitter*>(emitter));
}

// Neither the force type nor the inertia plays a part here; the push is an acceleration scaled by
// dt.
void OrvoParticlePlaneForceAffector::Update(OrvoParticle* particle, float dt, float) {
    float k;
    OrvoVec3 p, d;
    frame(k, p, d);
    const OrvoVec3& x = particle->GetPosition();
    // Only the sign of this value is used, so the push does not weaken with distance and the
    // direction needs no unit length to tell the sides apart.
    const float side = (x.x - p.x) * d.x + (x.y - p.y) * d.y + (x.z - p.z) * d.z;
    // A particle exactly on the plane counts as being on the side the normal points to. With
    // normal (0, 0, 1) through the origin, a particle at z = -3, k = 2 and dt = 0.5, side is -3
    // and push is -1, so v.z drops by 1 and the particle is driven further from the plane.
    const float push = (side >= 0.0f ? k : -k) * dt;
    const OrvoVec3& v = particle->GetVelocity();
    particle->SetVelocity(OrvoVec3(v.x + d.x * push, v.y + d.y * push, v.z + d.z * push));
}

OrvoParticleLineForceAffector::OrvoParticleLineForceAffector(const OrvoEmitter* emitter)
    : OrvoParticleForceAffector(emitter) {
    m_strTypeName = "force_line";
}

OrvoParticleAffector* OrvoParticleLineForceAffector::Create(void* emitter) {
    return new OrvoParticleLineForceAffector(static_cast<const OrvoEmitter*>(emitter));
}

void OrvoParticleLineForceAffector::Update(OrvoParticle* particle, float dt, float) {
    float k;
    OrvoVec3 p, d;
    frame(k, p, d);
    const OrvoVec3& x = particle->GetPosition();
    const OrvoVec3 r(x.x - p.x, x.y - p.y, x.z - p.z);
    // How far along the line the particle lies. Taking that part out of r leaves the offset at
    // right angles to the line, which holds only for a unit direction.
    const float along = r.x * d.x + r.y * d.y + r.z * d.z;
    const OrvoVec3 off(r.x - d.x * along, r.y - d.y * along, r.z - d.z * along);
    // A particle on the line has a zero offset and is not pushed.
    const float push = OrvoMath::RSqrt(off.x * off.x + off.y * off.y + off.z * off.z) * k * dt;
    // Dividing the offset by its length makes the push equally strong at any distance. For r = (3,
    // 4, 5) and d = (0, 0, 1) the offset is (3, 4, 0) with length 5; k = 10 and dt = 0.1 give push
    // = 0.2, and the velocity gains (0.6, 0.8, 0), a change of length k * dt = 1.
    const OrvoVec3& v = particle->GetVelocity();
    particle->SetVelocity(OrvoVec3(v.x + off.x * push, v.y + off.y * push, v.z + off.z * push));
}

OrvoParticlePointForceAffector::OrvoParticlePointForceAffector(const OrvoEmitter* emitter)
    : OrvoParticleForceAffector(emitter) {
    m_strTypeName = "force_point";
}

OrvoParticleAffector* OrvoParticlePointForceAffector::Create(void* emitter) {
    return new OrvoParticlePointForceAffector(static_cast<const OrvoEmitter*>(emitter));
}

// Works like the line force but uses the whole offset from the point, so the direction d from
// frame() is not needed. The change in velocity has length k * dt whatever the distance.
void OrvoParticlePointForceAffector::Update(OrvoParticle* particle, float dt, float) {
    float k;
    OrvoVec3 p, d;
    frame(k, p, d);
    const OrvoVec3& x = particle->GetPosition();
    const OrvoVec3 r(x.x - p.x, x.y - p.y, x.z - p.z);
    const float push = OrvoMath::RSqrt(r.x * r.x + r.y * r.y + r.z * r.z) * k * dt;
    const OrvoVec3& v = particle->GetVelocity();
    particle->SetVelocity(OrvoVec3(v.x + r.x * push, v.y + r.y * push, v.z + r.z * push));
}

// --- interpolator ----------------------------------------------------------------------------

// The particle channels, reached through the particle's accessors.
struct OrvoParticleChannels {
    // Called by the controller with the particle as owner; value must point to at least two
    // floats.
    static void SetSize(void* owner, const void* value) {
        OrvoParticle* particle = static_cast<OrvoParticle*>(owner);
        const float* v = static_cast<const float*>(value);
        // The channel carries width and height; the depth stays.
        const float depth = particle->GetSize().z;
        // This passes a depth of 0, which is why the current depth was copied out beforehand.
        particle->SetSizeOrigin(OrvoVec3(v[0], v[1], 0.0f));
        // Width and height are read back after SetSizeOrigin, so whatever size that call left in
        // place is kept and only the depth is replaced.
        particle->SetSize(OrvoVec3(particle->GetSize().x, particle->GetSize().y, depth));
    }
    // Returns the address of the size held by the particle, not a copy, so it must not be used
    // after the particle is gone. A reader takes the first two floats, width and height.
    static const void* GetSize(const void* owner) {
        return &static_cast<const OrvoParticle*>(owner)->GetSize();
    }
};

namespace {

const OrvoInterpolator::INFINITY_MODE kHold = OrvoInterpolator::INFINITY_CONSTANT;
const unsigned int kEntry = OrvoInterpolatorContext::FLAG_UPDATE;

}  // namespace

// Each accessor entry names a channel, its number of floats (size 2, spin 1, color 4, texcoord 4)
// and the setter and getter that reach it on a particle. The last entry declares no channel but
// links to the base controller's own table. The count must agree with what the setter reads from
// its value pointer.
const OrvoInterpolatorContext OrvoParticleInterpolator::s_listInterpolatorContext[] = {
    OrvoInterpolatorContext::Accessor("size", kEntry, 0, 2, &OrvoParticleChannels::SetSize,
                                      &OrvoParticleChannels::GetSize, kHold, kHold),
    OrvoInterpolatorContext::Accessor(
        "spin", kEntry, 0, 1, &OrvoContextCallSetter<OrvoParticle, float, &OrvoParticle::SetSpin>,
        &OrvoContextCallGetter<OrvoParticle, float, &OrvoParticle::GetSpin>, kHold, kHold),
    OrvoInterpolatorContext::Accessor(
        "color", kEntry, 2, 4, &OrvoContextCallSetter<OrvoParticle, OrvoColor, &OrvoParticle::SetColor>,
        &OrvoContextCallGetter<OrvoParticle, OrvoColor, &OrvoParticle::GetColor>, kHold, kHold),
    OrvoInterpolatorContext::Accessor(
        "texcoord", kEntry, 0, 4, &OrvoContextCallSetter<OrvoParticle, OrvoVec4, &OrvoParticle::SetTexCoord>,
        &OrvoContextCallGetter<OrvoParticle, OrvoVec4, &OrvoParticle::GetTexCoord>, kHold, kHold),
    OrvoInterpolatorContext::Link(OrvoInterpolatorController::s_sInterpolatorContext),
};

// Head of the list of living interpolators. A null pointer constant is in place before any
// constructor runs, so even an interpolator created during static initialisation can register.
OrvoParticleInterpolator* OrvoParticleInterpolator::ms_pFirstRegistered = nullptr;
OrvoParticleInterpolator::Cmdcontroller OrvoParticleInterpolator::ms_controllerParamCommand;

void OrvoParticleInterpolator::Cmdcontroller::DoSet(void* target, const OrvoString& value) {
    OrvoParticleInterpolator& self = Target<OrvoParticleInterpolator>(target);
    // The text is only compared with the names of registered interpolators. If the source has been
    // destroyed in the meantime, the lookup fails and this object keeps the bindings it had.
    OrvoParticleInterpolator* source = FindController(value);
    if (source == nullptr) {
        const OrvoString message =
            OrvoString("No particle interpolator is registered under the controller '") + value + "'.";
        OrvoAssert::Report("pSource != NULL", message.c_str(), kSourceName,
                           "OrvoParticleInterpolator::Cmdcontroller::DoSet", __LINE__);
        return;
    }
    // Writing back the text this object itself returned from DoGet finds the object again, and
    // there is nothing to copy.
    if (source == &self) return;
    // The bindings and interpolators; this affector keeps its own emitter.
    self.m_strTypeName = source->m_strTypeName;
    // The casts limit the assignment to the controller base. The registered name and the list
    // links belong to this class and must stay, or the list would be broken and this object could
    // no longer be found under its own text.
    static_cast<OrvoInterpolatorController&>(self) = static_cast<const OrvoInterpolatorController&>(*source);
}

OrvoString OrvoParticleInterpolator::Cmdcontroller::DoGet(const void* target) const {
    return Target<OrvoParticleInterpolator>(target).GetControllerName();
}

OrvoParticleInterpolator::OrvoParticleInterpolator(const OrvoEmitter* emitter)
    : OrvoParticleAffector(emitter), m_pPrevRegistered(nullptr), m_pNextRegistered(nullptr) {
    m_strTypeName = "interpolator";
    if (createParamDictionary(OrvoString("interpolator")))
        AddParameter(*this, "controller", kParamController, &ms_controllerParamCommand);
    // Stands outside the condition above because each instance needs its own place in the list,
    // whether or not the parameter was added this time.
    registerController();
}

// The copy takes the bindings but starts with null links and registers under a text of its own.
// Copied links would have two objects claim the same neighbours.
OrvoParticleInterpolator::OrvoParticleInterpolator(const OrvoParticleInterpolator& other)
    : OrvoParticleAffector(other),
      OrvoInterpolatorControllerT<OrvoParticleInterpolator, OrvoInterpolatorController>(other),
      m_pPrevRegistered(nullptr),
      m_pNextRegistered(nullptr) {
    registerController();
}

OrvoParticleInterpolator& OrvoParticleInterpolator::operator=(const OrvoParticleInterpolator& other) {
    if (this == &other) return *this;
    // The base assignment below overwrites m_pEmitter, so the pointer is saved here and put back
    // afterwards; the affector stays with its own emitter. The name and the list links are not
    // assigned, since this object is already registered.
    const OrvoEmitter* emitter = m_pEmitter;
    OrvoParticleAffector::operator=(other);
    m_pEmitter = emitter;
    static_cast<OrvoInterpolatorController&>(*this) = static_cast<const OrvoInterpolatorController&>(other);
    return *this;
}

OrvoParticleInterpolator::~OrvoParticleInterpolator() {
    // Has to happen while the links are still alive, before members and bases are destroyed, so
    // that FindController cannot return an object that is gone.
    unregisterController();
}

OrvoParticleAffector* OrvoParticleInterpolator::Create(void* emitter) {
    return new OrvoParticleInterpolator(static_cast<const OrvoEmitter*>(emitter));
}

void OrvoParticleInterpolator::Update(OrvoParticle* particle, float, float t) {
    // The life fraction t is the time on the curves, so keys are laid out over a particle's life
    // and not in seconds; dt is ignored. The particle goes in as the owner that the channel
    // setters cast back to OrvoParticle*.
    OrvoInterpolatorController::UpdateData(particle, t, 1);
}

void OrvoParticleInterpolator::UpdateData(float, int) {}
void OrvoParticleInterpolator::UpdateDataManual(void*, int, float) {}
void OrvoParticleInterpolator::GetInterpolatorData(const OrvoInterpolatorContext*, void*) const {}
void OrvoParticleInterpolator::GetInterpolatorData(const char*, void*) const {}
void OrvoParticleInterpolator::SetInterpolatorData(const OrvoInterpolatorContext*, const void*) {}
void OrvoParticleInterpolator::SetInterpolatorData(const char*, const void*) {}

// Expects both links to be null, as the constructors leave them, and must run once per object.
void OrvoParticleInterpolator::registerController() {
    // Converted to the controller base before becoming a void*, so the text comes from the address
    // of that base part, which can differ from this. Two living interpolators never share that
    // address.
    const OrvoInterpolatorController* controller = this;
    m_strControllerName = OrvoStringConverter::ToString(
        static_cast<void*>(const_cast<OrvoInterpolatorController*>(controller)));
    // Inserts at the front. The old head has to be saved as the next entry before
    // ms_pFirstRegistered is overwritten, or the rest of the list would be lost.
    m_pNextRegistered = ms_pFirstRegistered;
    if (ms_pFirstRegistered != nullptr) ms_pFirstRegistered->m_pPrevRegistered = this;
    ms_pFirstRegistered = this;
}

void OrvoParticleInterpolator::unregisterController() {
    // With the list C, B, A, removing B makes C point to A and A point back to C; removing C,
    // which has no predecessor, moves the head to B.
    if (m_pPrevRegistered != nullptr)
        m_pPrevRegistered->m_pNextRegistered = m_pNextRegistered;
    else if (ms_pFirstRegistered == this)
        ms_pFirstRegistered = m_pNextRegistered;
    if (m_pNextRegistered != nullptr) m_pNextRegistered->m_pPrevRegistered = m_pPrevRegistered;
    // With cleared links, and the head no longer pointing here, a second call changes nothing.
    m_pPrevRegistered = m_pNextRegistered = nullptr;
}

// Walks the list from the newest entry, so the cost grows with the number of living interpolators.
// The result is not owned by the caller and is valid only until that interpolator is destroyed.
OrvoParticleInterpolator* OrvoParticleInterpolator::FindController(const OrvoString& text) {
    for (OrvoParticleInterpolator* it = ms_pFirstRegistered; it != nullptr; it = it->m_pNextRegistered)
        if (it->m_strControllerName == text) return it;
    return nullptr;
}

// --- factory ---------------------------------------------------------------------------------

OrvoParticleAffectorFactory::OrvoParticleAffectorFactory() : OrvoFactory<OrvoParticleAffector>(true) {
    // Each name here equals the m_strTypeName set by the matching constructor. A new affector kind
    // needs both, plus a Create that takes the emitter as a void*.
    RegisterPipeline(OrvoString("interpolator"), &OrvoParticleInterpolator::Create, nullptr);
    RegisterPipeline(OrvoString("force_space"), &OrvoParticleSpaceForceAffector::Create, nullptr);
    RegisterPipeline(OrvoString("force_plane"), &OrvoParticlePlaneForceAffector::Create, nullptr);
    RegisterPipeline(OrvoString("force_line"), &OrvoParticleLineForceAffector::Create, nullptr);
    RegisterPipeline(OrvoString("force_point"), &OrvoParticlePointForceAffector::Create, nullptr);
}

OrvoParticleAffectorFactory::~OrvoParticleAffectorFactory() {}
