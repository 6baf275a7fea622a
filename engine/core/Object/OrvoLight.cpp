/*
 * Places a light in the world during the update pass and keeps light and scenes linked both ways.
 * Update registers with the current scene, multiplies the light's matrix onto the current matrix
 * stack, reads position and direction off the top, and then lets the renderable's update visit the
 * children. The scenes keep m_vecScenes up to date through addScene and removeScene, and the
 * destructor empties it by asking each scene to let go. Copies take the light values but not that
 * list.
 */
#include "Object/OrvoLight.h"

#include <algorithm>

#include "Math/OrvoStack.h"
#include "Object/OrvoScene.h"

ORVO_IMPLEMENT_DYNAMIC(OrvoLight, OrvoNode)

OrvoLight::OrvoLight()
    : m_DiffuseColor(OrvoColor::Black),
      m_SpecularColor(OrvoColor::Black),
      m_vPosition(0.0f, 0.0f, 0.0f),
      m_vDirection(0.0f, 0.0f, 1.0f),
      m_eType(LT_DIRECTIONAL),
      m_fAttenuationRange(0.0f),
      m_fAttenuationConstant(0.0f),
      m_fAttenuationLinear(0.0f),
      m_fAttenuationQuadratic(0.0f),
      m_fSpotlightInner(0.0f),
      m_fSpotlightOuter(0.0f),
      m_fSpotlightFalloff(0.0f) {}

OrvoLight::OrvoLight(const OrvoString& name)
    : OrvoNode(name),
      m_DiffuseColor(OrvoColor::Black),
      m_SpecularColor(OrvoColor::Black),
      m_vPosition(0.0f, 0.0f, 0.0f),
      m_vDirection(0.0f, 0.0f, 1.0f),
      m_eType(LT_DIRECTIONAL),
      m_fAttenuationRange(0.0f),
      m_fAttenuationConstant(0.0f),
      m_fAttenuationLinear(0.0f),
      m_fAttenuationQuadratic(0.0f),
      m_fSpotlightInner(0.0f),
      m_fSpotlightOuter(0.0f),
      m_fSpotlightFalloff(0.0f) {}

OrvoLight::OrvoLight(const OrvoLight& other)
    : OrvoNode(other),
      m_DiffuseColor(other.m_DiffuseColor),
      m_SpecularColor(other.m_SpecularColor),
      m_vPosition(other.m_vPosition),
      m_vDirection(other.m_vDirection),
      m_eType(other.m_eType),
      m_fAttenuationRange(other.m_fAttenuationRange),
      m_fAttenuationConstant(other.m_fAttenuationConstant),
      m_fAttenuationLinear(other.m_fAttenuationLinear),
      m_fAttenuationQuadratic(other.m_fAttenuationQuadratic),
      m_fSpotlightInner(other.m_fSpotlightInner),
      m_fSpotlightOuter(other.m_fSpotlightOuter),
      m_fSpotlightFalloff(other.m_fSpotlightFalloff) {}

// The scene list is left alone: this light stays registered where it was, whatever scenes the
// other one is in.
OrvoLight& OrvoLight::operator=(const OrvoLight& other) {
    if (this == &other) return *this;
    OrvoNode::operator=(other);
    m_DiffuseColor = other.m_DiffuseColor;
    m_SpecularColor = other.m_SpecularColor;
    m_vPosition = other.m_vPosition;
    m_vDirection = other.m_vDirection;
    m_eType = other.m_eType;
    m_fAttenuationRange = other.m_fAttenuationRange;
    m_fAttenuationConstant = other.m_fAttenuationConstant;
    m_fAttenuationLinear = other.m_fAttenuationLinear;
    m_fAttenuationQuadratic = other.m_fAttenuationQuadratic;
    m_fSpotlightInner = other.m_fSpotlightInner;
    m_fSpotlightOuter = other.m_fSpotlightOuter;
    m_fSpotlightFalloff = other.m_fSpotlightFalloff;
    return *this;
}

// The last entry is read afresh on each pass because UnregistLight shortens m_vecScenes while the
// loop runs; an iterator held across the call would become invalid.
OrvoLight::~OrvoLight() {
    // Each scene drops the light from its set and from this list.
    while (!m_vecScenes.empty()) m_vecScenes.back()->UnregistLight(this);
}

// Keeps a scene once, however often it is added; a light asks to be registered on each update.
void OrvoLight::addScene(OrvoScene* scene) {
    if (std::find(m_vecScenes.begin(), m_vecScenes.end(), scene) == m_vecScenes.end())
        m_vecScenes.push_back(scene);
}

void OrvoLight::removeScene(OrvoScene* scene) {
    m_vecScenes.erase(std::remove(m_vecScenes.begin(), m_vecScenes.end(), scene), m_vecScenes.end());
}

int OrvoLight::Update(float time, bool originOnly, bool descend) {
    if (OrvoScene* scene = OrvoScene::GetCurrent()) scene->RegistLight(this);
    // The light's own step only; its children are visited once below, with the real time.
    updateNode();
    // Read after updateNode, so the top already includes the light's own matrix: an unrotated
    // parent at x 5 and a light at local x 2 give position x 7. Without a current stack the
    // earlier values stay.
    if (const OrvoStack<OrvoMat4A16>* stack = OrvoStack<OrvoMat4A16>::GetCurrent()) {
        const OrvoMat4A16& world = stack->GetTop();
        m_vPosition = OrvoVec3(world[3].x, world[3].y, world[3].z);
        m_vDirection = OrvoVec3(world[2].x, world[2].y, world[2].z);
    }
    // Calls the renderable's Update and not OrvoNode's, which would multiply the light's matrix
    // onto the stack a second time and write animation keys into it.
    return OrvoRenderable::Update(time, originOnly, descend);
}

// Skipping OrvoNode's version leaves no animation list unrestored, since the light's Update put
// none in force.
int OrvoLight::updateAfterChildren(float time, bool originOnly, int result) {
    // Not the node's step: a light's update takes no animation.
    return OrvoRenderable::updateAfterChildren(time, originOnly, result);
}

void OrvoLight::SetAttenuation(float range, float constant, float linear, float quadratic) {
    m_fAttenuationRange = range;
    m_fAttenuationConstant = constant;
    m_fAttenuationLinear = linear;
    m_fAttenuationQuadratic = quadratic;
}

void OrvoLight::SetSpotlightRange(float innerAngle, float outerAngle, float falloff) {
    m_fSpotlightInner = innerAngle;
    m_fSpotlightOuter = outerAngle;
    m_fSpotlightFalloff = falloff;
}

// Ignores the parents, so the result is a world placement only when nothing above transforms the
// light. An identity matrix gives position 0, 0, 0 and direction 0, 0, 1, as the constructors do.
void OrvoLight::Reset() {
    const OrvoMat4A16& local = GetMatrix();
    m_vPosition = OrvoVec3(local[3].x, local[3].y, local[3].z);
    m_vDirection = OrvoVec3(local[2].x, local[2].y, local[2].z);
}
