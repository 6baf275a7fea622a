#pragma once

// Objects attached to an emitter that act on every living particle once per frame, made by type
// name through the particle-affector factory and configured by named text parameters:
// - "force_space", "force_plane", "force_line", "force_point": change the particles' velocity
//   (a uniform field working as gravity or wind, a push away from a plane, a line or a point);
// - "interpolator": drives the particles' "size", "spin", "color" and "texcoord" from
//   key-frame interpolators over each particle's life.
//
// Positions and directions are in the emitter node's local space, where the particles live;
// with "world" set they are given in world space and carried into it through the emitter's
// inverse world matrix of its last update.

#include "Common/OrvoFactory.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStringInterface.h"
#include "Math/OrvoInterpolatorController.h"
#include "Math/OrvoVector.h"

class OrvoEmitter;
class OrvoParticle;

class ORVO_EXPORT OrvoParticleAffector : public OrvoStringInterface {
public:
    explicit OrvoParticleAffector(const OrvoEmitter* emitter) : m_pEmitter(emitter) {}
    OrvoParticleAffector(const OrvoParticleAffector& other) = default;
    OrvoParticleAffector& operator=(const OrvoParticleAffector& other) = default;
    ~OrvoParticleAffector() override {}

    // Does nothing; the emitter never calls it.
    virtual void Initialize(OrvoParticle* particle);
    // Once per frame for each living particle, with its life fraction t.
    virtual void Update(OrvoParticle* particle, float dt, float t) = 0;

    const OrvoString& GetTypeName() const { return m_strTypeName; }
    const OrvoEmitter* GetEmitter() const { return m_pEmitter; }

protected:
    OrvoString m_strTypeName;
    // The owning emitter; not owned.
    const OrvoEmitter* m_pEmitter;
};

class ORVO_EXPORT OrvoParticleForceAffector : public OrvoParticleAffector {
public:
    enum FORCETYPE { FORCETYPE_GRAVITY = 0, FORCETYPE_WIND = 1 };

    // "gravity" or "wind", exactly; other texts leave the type.
    class ORVO_EXPORT Cmdtype : public OrvoParamCommand {
    public:
        void DoSet(void* target, const OrvoString& value) override;
        OrvoString DoGet(const void* target) const override;
    };
    class ORVO_EXPORT Cmdstrength : public OrvoParamCommand {
    public:
        void DoSet(void* target, const OrvoString& value) override;
        OrvoString DoGet(const void* target) const override;
    };
    class ORVO_EXPORT Cmdinertia : public OrvoParamCommand {
    public:
        void DoSet(void* target, const OrvoString& value) override;
        OrvoString DoGet(const void* target) const override;
    };
    class ORVO_EXPORT Cmdposition : public OrvoParamCommand {
    public:
        void DoSet(void* target, const OrvoString& value) override;
        OrvoString DoGet(const void* target) const override;
    };
    class ORVO_EXPORT Cmddirection : public OrvoParamCommand {
    public:
        void DoSet(void* target, const OrvoString& value) override;
        OrvoString DoGet(const void* target) const override;
    };
    // True for "true" or "yes".
    class ORVO_EXPORT Cmdworld : public OrvoParamCommand {
    public:
        void DoSet(void* target, const OrvoString& value) override;
        OrvoString DoGet(const void* target) const override;
    };
    static Cmdtype ms_typeParamCommand;
    static Cmdstrength ms_strengthParamCommand;
    static Cmdinertia ms_inertiaParamCommand;
    static Cmdposition ms_positionParamCommand;
    static Cmddirection ms_directionParamCommand;
    static Cmdworld ms_worldParamCommand;

    explicit OrvoParticleForceAffector(const OrvoEmitter* emitter);

    void SetPosition(const OrvoVec3& position) { m_vPosition = position; }
    const OrvoVec3& GetPosition() const { return m_vPosition; }
    void SetDirection(const OrvoVec3& direction) { m_vDirection = direction; }
    const OrvoVec3& GetDirection() const { return m_vDirection; }
    void SetStrength(float strength) { m_fStrength = strength; }
    float GetStrength() const { return m_fStrength; }
    // The share of the way to the wind's velocity taken every frame.
    void SetInertiaFactor(float factor) { m_fInertiaFactor = factor; }
    float GetInertiaFactor() const { return m_fInertiaFactor; }
    void SetType(FORCETYPE type) { m_eType = type; }
    FORCETYPE GetType() const { return m_eType; }
    void World(bool world) { m_bWorld = world; }
    bool IsWorld() const { return m_bWorld; }

protected:
    // k: the emitter's strength times this force's; p and d: position and direction in the
    // particles' space.
    void frame(float& k, OrvoVec3& p, OrvoVec3& d) const;

    OrvoVec3 m_vPosition;
    OrvoVec3 m_vDirection;
    float m_fStrength;
    float m_fInertiaFactor;
    FORCETYPE m_eType;
    bool m_bWorld;
};

// Gravity: v += d k dt; wind: the velocity moves towards d k by the inertia share each frame.
class ORVO_EXPORT OrvoParticleSpaceForceAffector : public OrvoParticleForceAffector {
public:
    explicit OrvoParticleSpaceForceAffector(const OrvoEmitter* emitter);
    static OrvoParticleAffector* Create(void* emitter);
    void Update(OrvoParticle* particle, float dt, float t) override;
};

// Away from the plane through the position with the direction as normal, on both sides.
class ORVO_EXPORT OrvoParticlePlaneForceAffector : public OrvoParticleForceAffector {
public:
    explicit OrvoParticlePlaneForceAffector(const OrvoEmitter* emitter);
    static OrvoParticleAffector* Create(void* emitter);
    void Update(OrvoParticle* particle, float dt, float t) override;
};

// Away from the line through the position along the (unit) direction.
class ORVO_EXPORT OrvoParticleLineForceAffector : public OrvoParticleForceAffector {
public:
    explicit OrvoParticleLineForceAffector(const OrvoEmitter* emitter);
    static OrvoParticleAffector* Create(void* emitter);
    void Update(OrvoParticle* particle, float dt, float t) override;
};

// Away from the position (towards it for a negative strength).
class ORVO_EXPORT OrvoParticlePointForceAffector : public OrvoParticleForceAffector {
public:
    explicit OrvoParticlePointForceAffector(const OrvoEmitter* emitter);
    static OrvoParticleAffector* Create(void* emitter);
    void Update(OrvoParticle* particle, float dt, float t) override;
};

// The particle channels' controller. Its "controller" parameter reads as a text that names the
// controller; written with a text that a living particle interpolator was registered under, it
// takes over that interpolator's bindings (this is how an emitter's copy gets them). Any other
// text is refused with a report: a text is never followed as an address.
class ORVO_EXPORT OrvoParticleInterpolator
    : public OrvoParticleAffector,
      public OrvoInterpolatorControllerT<OrvoParticleInterpolator, OrvoInterpolatorController> {
public:
    class ORVO_EXPORT Cmdcontroller : public OrvoParamCommand {
    public:
        void DoSet(void* target, const OrvoString& value) override;
        OrvoString DoGet(const void* target) const override;
    };
    static Cmdcontroller ms_controllerParamCommand;

    // "size" (width, height), "spin", "color", "texcoord" (left, top, right, bottom).
    static const OrvoInterpolatorContext s_listInterpolatorContext[];

    explicit OrvoParticleInterpolator(const OrvoEmitter* emitter);
    OrvoParticleInterpolator(const OrvoParticleInterpolator& other);
    OrvoParticleInterpolator& operator=(const OrvoParticleInterpolator& other);
    ~OrvoParticleInterpolator() override;
    static OrvoParticleAffector* Create(void* emitter);

    // Writes the bound channels, evaluated at the life fraction t, into the particle.
    void Update(OrvoParticle* particle, float dt, float t) override;

    // The particle channels live on particles, not on this object: the owner-less forms of
    // the controller's data operations have nothing to read or write and do nothing.
    void UpdateData(float time, int flags) override;
    void UpdateDataManual(void* value, int id, float time) override;
    void GetInterpolatorData(const OrvoInterpolatorContext* context, void* value) const override;
    void GetInterpolatorData(const char* name, void* value) const override;
    void SetInterpolatorData(const OrvoInterpolatorContext* context, const void* value) override;
    void SetInterpolatorData(const char* name, const void* value) override;
    using OrvoInterpolatorController::GetInterpolatorData;
    using OrvoInterpolatorController::SetInterpolatorData;
    using OrvoInterpolatorController::UpdateData;
    using OrvoInterpolatorController::UpdateDataManual;

    // The text this interpolator's controller is registered under.
    const OrvoString& GetControllerName() const { return m_strControllerName; }
    // The living interpolator registered under the text, or null.
    static OrvoParticleInterpolator* FindController(const OrvoString& text);

private:
    void registerController();
    void unregisterController();

    OrvoString m_strControllerName;
    OrvoParticleInterpolator* m_pPrevRegistered;
    OrvoParticleInterpolator* m_pNextRegistered;
    static OrvoParticleInterpolator* ms_pFirstRegistered;
};

class ORVO_EXPORT OrvoParticleAffectorFactory : public OrvoFactory<OrvoParticleAffector>,
                                                public OrvoSingleton<OrvoParticleAffectorFactory> {
public:
    ORVO_HEAP_OPERATORS

    // Tracking; "interpolator", "force_space", "force_plane", "force_line", "force_point".
    OrvoParticleAffectorFactory();
    ~OrvoParticleAffectorFactory() override;
};
