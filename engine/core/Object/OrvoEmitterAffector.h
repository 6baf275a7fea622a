#pragma once

// Objects attached to an emitter that act on the emitter itself once per frame, made by type
// name through the emitter-affector factory and configured by named text parameters (which is
// also how an emitter's copy clones them):
// - "rotator": turns the emitter's node at a rate in degrees per second, about the emission
//   frame's own axis and origin, or in the parent's axes with "world" set;
// - "interpolator": an interpolator controller for emitter channels (it offers none yet).

#include "Common/OrvoFactory.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStringInterface.h"
#include "Math/OrvoInterpolatorController.h"
#include "Math/OrvoRotation.h"

class OrvoEmitter;

class ORVO_EXPORT OrvoEmitterAffector : public OrvoStringInterface {
public:
    OrvoEmitterAffector() {}
    OrvoEmitterAffector(const OrvoEmitterAffector& other) = default;
    OrvoEmitterAffector& operator=(const OrvoEmitterAffector& other) = default;
    ~OrvoEmitterAffector() override {}

    // Does nothing; the emitter never calls it.
    virtual void Initialize(OrvoEmitter* emitter);
    // Once per frame with the frame time and the emitter's cycle fraction t (0 to 1 over its
    // life; 0 for endless emitters).
    virtual void Update(OrvoEmitter* emitter, float dt, float t) = 0;

    const OrvoString& GetTypeName() const { return m_strTypeName; }

protected:
    OrvoString m_strTypeName;
};

// The shared part of the affectors that move the emitter: the "world" flag.
class ORVO_EXPORT OrvoEmitterTransformAffector : public OrvoEmitterAffector {
public:
    class ORVO_EXPORT Cmdworld : public OrvoParamCommand {
    public:
        void DoSet(void* target, const OrvoString& value) override;
        OrvoString DoGet(const void* target) const override;
    };
    static Cmdworld ms_worldParamCommand;

    OrvoEmitterTransformAffector();

    void World(bool world) { m_bWorld = world; }
    bool IsWorld() const { return m_bWorld; }

protected:
    bool m_bWorld;
};

class ORVO_EXPORT OrvoEmitterRotateAffector : public OrvoEmitterTransformAffector {
public:
    class ORVO_EXPORT Cmdrotation : public OrvoParamCommand {
    public:
        // Axis x, y, z, then the angle.
        void DoSet(void* target, const OrvoString& value) override;
        OrvoString DoGet(const void* target) const override;
    };
    static Cmdrotation ms_rotationParamCommand;

    // Turns by nothing until a rotation is set.
    OrvoEmitterRotateAffector();
    // The argument is not used.
    static OrvoEmitterAffector* Create(void* argument);

    // The angle is a rate in degrees per second.
    void SetRotation(const OrvoRotation& rotation) { m_Rotation = rotation; }
    const OrvoRotation& GetRotation() const { return m_Rotation; }

    void Update(OrvoEmitter* emitter, float dt, float t) override;

protected:
    OrvoRotation m_Rotation;
};

class ORVO_EXPORT OrvoEmitterInterpolator
    : public OrvoEmitterAffector,
      public OrvoInterpolatorControllerT<OrvoEmitterInterpolator, OrvoInterpolatorController> {
public:
    // Reads the controller's address as text; nothing reads it back.
    class ORVO_EXPORT Cmdcontroller : public OrvoParamCommand {
    public:
        void DoSet(void* target, const OrvoString& value) override;
        OrvoString DoGet(const void* target) const override;
    };

    // No emitter channel is published: nothing can be bound.
    static const OrvoInterpolatorContext s_listInterpolatorContext[];

    OrvoEmitterInterpolator();
    static OrvoEmitterAffector* Create(void* argument);

    // Evaluates the bound interpolators at the cycle fraction t.
    void Update(OrvoEmitter* emitter, float dt, float t) override;
};

class ORVO_EXPORT OrvoEmitterAffectorFactory : public OrvoFactory<OrvoEmitterAffector>,
                                               public OrvoSingleton<OrvoEmitterAffectorFactory> {
public:
    ORVO_HEAP_OPERATORS

    // Tracking; "interpolator" and "rotator".
    OrvoEmitterAffectorFactory();
    ~OrvoEmitterAffectorFactory() override;
};
