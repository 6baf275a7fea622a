/*
 * Gives emitters per-frame behaviour: a rotator that turns the emitter's node and an interpolator
 * that evaluates bound channels over the emitter's cycle. The factory makes both by type name. The
 * rotator's settings go through text commands, which receive an untyped target, cast it back to
 * the affector and convert the value. Rotators share the commands as static objects, so the
 * commands keep no state of their own.
 */
#include "Object/OrvoEmitterAffector.h"

#include "Common/OrvoStringUtil.h"
#include "Object/OrvoEmitter.h"

namespace {

// Parameter kinds of the dictionaries.
const ORVOPARAMTYPE kParamBool = static_cast<ORVOPARAMTYPE>(2);
const ORVOPARAMTYPE kParamRotation = static_cast<ORVOPARAMTYPE>(17);

// The target must have been passed as an OrvoStringInterface pointer. Going through that base
// first lets the second cast adjust the address for a class with several bases, which a direct
// cast from void* would not do.
template <class T>
T& Target(void* target) {
    return *static_cast<T*>(static_cast<OrvoStringInterface*>(target));
}

template <class T>
const T& Target(const void* target) {
    return *static_cast<const T*>(static_cast<const OrvoStringInterface*>(target));
}

}  // namespace

void OrvoEmitterAffector::Initialize(OrvoEmitter*) {}

// --- transform -------------------------------------------------------------------------------

OrvoEmitterTransformAffector::Cmdworld OrvoEmitterTransformAffector::ms_worldParamCommand;

void OrvoEmitterTransformAffector::Cmdworld::DoSet(void* target, const OrvoString& value) {
    Target<OrvoEmitterTransformAffector>(target).World(OrvoStringConverter::ToBool(value));
}

OrvoString OrvoEmitterTransformAffector::Cmdworld::DoGet(const void* target) const {
    return OrvoStringConverter::ToString(Target<OrvoEmitterTransformAffector>(target).IsWorld());
}

OrvoEmitterTransformAffector::OrvoEmitterTransformAffector() : m_bWorld(false) {
    if (createParamDictionary(OrvoString("emitter_transform")))
        GetParamDictionary()->AddParameter(OrvoParameter(OrvoString("world"), OrvoString(), kParamBool),
                                           &ms_worldParamCommand);
}

// --- rotator ---------------------------------------------------------------------------------

OrvoEmitterRotateAffector::Cmdrotation OrvoEmitterRotateAffector::ms_rotationParamCommand;

// The first three numbers are the axis, the fourth the rate: "0 1 0 90" turns about +Y at 90
// degrees per second.
void OrvoEmitterRotateAffector::Cmdrotation::DoSet(void* target, const OrvoString& value) {
    const OrvoVec4 v = OrvoStringConverter::ToVec4(value);
    Target<OrvoEmitterRotateAffector>(target).SetRotation(OrvoRotation(OrvoVec3(v.x, v.y, v.z), v.w));
}

OrvoString OrvoEmitterRotateAffector::Cmdrotation::DoGet(const void* target) const {
    const OrvoRotation& r = Target<OrvoEmitterRotateAffector>(target).GetRotation();
    const OrvoVec3& axis = r.GetAxis();
    // Writes the order that DoSet reads, so a copy made through text gets the same rotation.
    return OrvoStringConverter::ToString(OrvoVec4(axis.x, axis.y, axis.z, r.GetAngle()), 6, 0, ' ');
}

OrvoEmitterRotateAffector::OrvoEmitterRotateAffector() : m_Rotation(OrvoVec3(0.0f, 1.0f, 0.0f), 0.0f) {
    m_strTypeName = "rotator";
    // Taken before createParamDictionary, while it is still the base class's dictionary; its
    // "world" parameter is then copied into the rotator's own.
    OrvoParamDictionary* transform = GetParamDictionary();
    if (createParamDictionary(OrvoString("emitter_rotator"))) {
        if (transform != nullptr) transform->CopyParametersTo(*GetParamDictionary());
        GetParamDictionary()->AddParameter(
            OrvoParameter(OrvoString("rotation"), OrvoString(), kParamRotation), &ms_rotationParamCommand);
    }
}

OrvoEmitterAffector* OrvoEmitterRotateAffector::Create(void*) {
    return new OrvoEmitterRotateAffector();
}

void OrvoEmitterRotateAffector::Update(OrvoEmitter* emitter, float dt, float) {
    // Scales the rate to this frame: 90 degrees per second over 0.02 s is a turn of 1.8 degrees.
    const OrvoRotation step = m_Rotation * dt;
    if (m_bWorld) {
        emitter->WRotate(step);
        return;
    }
    // About the emission frame's own axis and origin: into the frame, turned, back out.
    OrvoMat4A16 frame(emitter->GetEmitterLocalMatrix());
    // Strength scales the emission position, so the pivot must be scaled too: position (2, 0, 0)
    // at strength 0.5 turns about (1, 0, 0).
    const float strength = emitter->GetStrength();
    frame[3].x *= strength;
    frame[3].y *= strength;
    frame[3].z *= strength;
    OrvoMat4A16 inverse(frame);
    // A frame that cannot be inverted leaves the node unturned for this update.
    if (!inverse.InverseSelf()) return;
    emitter->MultMatrix(inverse * step.ToMat4() * frame);
}

// --- interpolator ----------------------------------------------------------------------------

const OrvoInterpolatorContext OrvoEmitterInterpolator::s_listInterpolatorContext[] = {
    OrvoInterpolatorContext::Link(OrvoInterpolatorController::s_sInterpolatorContext),
};

void OrvoEmitterInterpolator::Cmdcontroller::DoSet(void*, const OrvoString&) {}

OrvoString OrvoEmitterInterpolator::Cmdcontroller::DoGet(const void* target) const {
    // The conversion selects the controller base, so the address written is that of this part,
    // which may differ from the affector's.
    const OrvoInterpolatorController& controller = Target<OrvoEmitterInterpolator>(target);
    return OrvoStringConverter::ToString(
        static_cast<void*>(const_cast<OrvoInterpolatorController*>(&controller)));
}

OrvoEmitterInterpolator::OrvoEmitterInterpolator() {
    m_strTypeName = "interpolator";
}

OrvoEmitterAffector* OrvoEmitterInterpolator::Create(void*) {
    return new OrvoEmitterInterpolator();
}

void OrvoEmitterInterpolator::Update(OrvoEmitter* emitter, float, float t) {
    // Keys are looked up by cycle fraction, not seconds, so a longer emitter life stretches the
    // same curve.
    OrvoInterpolatorController::UpdateData(emitter, t, 1);
}

// --- factory ---------------------------------------------------------------------------------

OrvoEmitterAffectorFactory::OrvoEmitterAffectorFactory() : OrvoFactory<OrvoEmitterAffector>(true) {
    // These names must equal the m_strTypeName set by the constructors, because an emitter's copy
    // makes its affectors anew from that name.
    RegisterPipeline(OrvoString("interpolator"), &OrvoEmitterInterpolator::Create, nullptr);
    RegisterPipeline(OrvoString("rotator"), &OrvoEmitterRotateAffector::Create, nullptr);
}

OrvoEmitterAffectorFactory::~OrvoEmitterAffectorFactory() {}
