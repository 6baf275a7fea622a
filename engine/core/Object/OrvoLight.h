#pragma once

// A node that lights the scene it hangs in. Each update it registers with the scene being
// updated and takes its world position (fourth row) and direction (third axis) from its place
// in the tree; the scene hands the registered lights to the render system when it draws.
// A light draws nothing itself.
//
// Type 0 is a directional light; any other type is positional (the engine's own shading uses
// its position). The attenuation and spotlight values are for the render back end.
//
// A light knows the scenes it is registered with and leaves them when it is destroyed, so no
// scene draws with a light that is gone.

#include <vector>

#include "Math/OrvoColor.h"
#include "Math/OrvoVector.h"
#include "Object/OrvoNode.h"

class OrvoScene;

class ORVO_EXPORT OrvoLight : public OrvoNode {
    ORVO_DECLARE_DYNAMIC(OrvoLight)

public:
    enum LIGHT_TYPE : int32_t {
        LT_DIRECTIONAL = 0,
        LT_POINT = 1,
        LT_SPOT = 2,
    };

    OrvoLight();
    explicit OrvoLight(const OrvoString& name);
    // The node part and every light value; the copy is registered nowhere.
    OrvoLight(const OrvoLight& other);
    OrvoLight& operator=(const OrvoLight& other);
    // Leaves every scene that holds it.
    ~OrvoLight() override;

    // Registers with the scene being updated, applies its own transform, takes its world
    // position and direction and visits its children once. Its own node step runs with time 0.
    int Update(float time, bool originOnly, bool descend) override;

    void SetType(LIGHT_TYPE type) { m_eType = type; }
    LIGHT_TYPE GetType() const { return m_eType; }
    void SetDiffuseColor(const OrvoColor& color) { m_DiffuseColor = color; }
    const OrvoColor& GetDiffuseColor() const { return m_DiffuseColor; }
    void SetSpecularColor(const OrvoColor& color) { m_SpecularColor = color; }
    const OrvoColor& GetSpecularColor() const { return m_SpecularColor; }
    // In world space, as of the last Update or Reset.
    const OrvoVec3& GetPosition() const { return m_vPosition; }
    const OrvoVec3& GetDirection() const { return m_vDirection; }

    void SetAttenuation(float range, float constant, float linear, float quadratic);
    float GetAttenuationRange() const { return m_fAttenuationRange; }
    float GetAttenuationConstant() const { return m_fAttenuationConstant; }
    float GetAttenuationLinear() const { return m_fAttenuationLinear; }
    float GetAttenuationQuadratic() const { return m_fAttenuationQuadratic; }
    void SetSpotlightRange(float innerAngle, float outerAngle, float falloff);
    float GetSpotlightInnerAngle() const { return m_fSpotlightInner; }
    float GetSpotlightOuterAngle() const { return m_fSpotlightOuter; }
    float GetSpotlightFalloff() const { return m_fSpotlightFalloff; }

    // Position and direction from the local matrix (made the identity when absent).
    void Reset();

protected:
    int updateAfterChildren(float time, bool originOnly, int result) override;

private:
    friend class OrvoScene;

    // Called by the scenes as they take or drop the light.
    void addScene(OrvoScene* scene);
    void removeScene(OrvoScene* scene);

    OrvoColor m_DiffuseColor;
    OrvoColor m_SpecularColor;
    OrvoVec3 m_vPosition;
    OrvoVec3 m_vDirection;
    LIGHT_TYPE m_eType;
    float m_fAttenuationRange;
    float m_fAttenuationConstant;
    float m_fAttenuationLinear;
    float m_fAttenuationQuadratic;
    float m_fSpotlightInner;
    float m_fSpotlightOuter;
    float m_fSpotlightFalloff;
    std::vector<OrvoScene*, OrvoAllocator<OrvoScene*>> m_vecScenes;
};
