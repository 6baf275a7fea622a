#pragma once

// The root of a node tree and the place where a frame is drawn. Every logic frame its owner
// calls Update (the tree's update pass, during which lights register); every render frame its
// window calls Render, the engine's whole drawing pipeline: the render stacks are seeded, the
// tree is walked so that every drawable queues its render units, and the queue is drained
// through the render system layer by layer, with unit tints, transparency and stencil shadows.
//
// Between two renders the queue is empty, the packet buffer rewound and the work buffer back
// at its level. A scene owns its render queue; a window only points at its scene.

#include <list>
#include <vector>

#include "Common/OrvoStdContainers.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoRect.h"
#include "Object/OrvoRenderable.h"
#include "Render/OrvoRenderQueue.h"
#include "Shader/OrvoRenderEnums.h"

class OrvoLight;
class OrvoPass;
class OrvoRenderSystem;
class OrvoRenderPassMap;

typedef OrvoStdList<OrvoLight*> OrvoLightList;

// 1: modulative stencil shadows.
enum ORVOSHADOWTECH { ORVOSHADOWTECH_NONE = 0, ORVOSHADOWTECH_STENCIL_MODULATIVE = 1 };

class ORVO_EXPORT OrvoScene : public OrvoRenderable {
    ORVO_DECLARE_DYNAMIC(OrvoScene)

public:
    // Render layer 500 and priority 100, which every node inherits unless it sets its own.
    OrvoScene();
    explicit OrvoScene(const OrvoString& name);
    // The renderable part and the settings; no lights, a new queue, zero counters.
    OrvoScene(const OrvoScene& other);
    // The renderable part, the settings, the lights and the counters; each scene keeps its
    // own queue.
    OrvoScene& operator=(const OrvoScene& other);
    ~OrvoScene() override;

    // The logic frame: the matrix top becomes the identity, the lights are forgotten, a new
    // shader update cycle starts and the tree is updated with this scene current.
    int Update(float time, bool originOnly, bool descend) override;
    // The render frame, on the render manager's current render system.
    void Render() override;

    // The lights, in the order they registered during the last update.
    void RegistLight(OrvoLight* light);
    void UnregistLight(OrvoLight* light);
    // One list shared by all scenes, refilled with this scene's lights on every call.
    const OrvoLightList& GetLights() const;
    unsigned int GetNumLights() const { return static_cast<unsigned int>(m_vecLights.size()); }

    void SetAmbientLight(const OrvoColor& color) { m_AmbientLight = color; }
    const OrvoColor& GetAmbientLight() const { return m_AmbientLight; }
    void SetFog(ORVOFOG mode, const OrvoColor& color, float density, float start, float end);
    ORVOFOG GetFogMode() const { return m_eFogMode; }
    const OrvoColor& GetFogColor() const { return m_FogColor; }
    float GetFogDensity() const { return m_fFogDensity; }
    float GetFogStart() const { return m_fFogStart; }
    float GetFogEnd() const { return m_fFogEnd; }
    void SetShadowTechnique(ORVOSHADOWTECH technique) { m_eShadowTechnique = technique; }
    ORVOSHADOWTECH GetShadowTechnique() const { return m_eShadowTechnique; }
    void SetShadowColor(const OrvoColor& color) { m_ShadowColor = color; }
    const OrvoColor& GetShadowColor() const { return m_ShadowColor; }
    void SetShadowExtrudeDistance(float distance) { m_fShadowExtrudeDistance = distance; }
    float GetShadowExtrudeDistance() const { return m_fShadowExtrudeDistance; }
    // Kept for the scene's owner.
    void SetToonOutlineWidth(float width) { m_fToonOutlineWidth = width; }
    float GetToonOutlineWidth() const { return m_fToonOutlineWidth; }
    void SetToonOutlineColor(const OrvoColor& color) { m_ToonOutlineColor = color; }
    const OrvoColor& GetToonOutlineColor() const { return m_ToonOutlineColor; }

    OrvoRenderQueue* GetRenderQueue() const { return m_pRenderQueue; }
    unsigned int GetRenderNumPolygon() const { return m_nRenderNumPolygon; }
    unsigned int GetRenderWorkBufferUsed() const { return m_nRenderWorkBufferUsed; }
    // 1 to 65535, one step per render.
    unsigned int GetRenderID() const { return m_nRenderID; }

    // The scene being updated or drawn, else null.
    static OrvoScene* GetCurrent() { return ms_pCurrent; }
    // The two unit-tint records back to white.
    static void ResetTintRecords();

protected:
    int updateAfterChildren(float time, bool originOnly, int result) override;

private:
    void construct();
    void copySettings(const OrvoScene& other);
    // Draining the queue.
    void drawQueue(OrvoRenderSystem* system);
    void drawLayerPlainly(OrvoRenderSystem* system, const OrvoRenderLayer& layer);
    void drawLayerWithShadows(OrvoRenderSystem* system, const OrvoRenderLayer& layer);
    void drawOpaque(OrvoRenderSystem* system, const OrvoRenderPassMap& map);
    void drawTransparent(OrvoRenderSystem* system, const OrvoRenderGroup& group);
    void drawShadowVolumes(OrvoRenderSystem* system, const OrvoRenderPassMap& map);
    void drawShadowQuad(OrvoRenderSystem* system);
    void setPass(OrvoRenderSystem* system, OrvoPass* pass);
    void setUnitColor(OrvoRenderSystem* system, const OrvoColor* color);
    void drawUnit(OrvoRenderSystem* system, const OrvoRenderUnit& unit);

    std::vector<OrvoLight*, OrvoAllocator<OrvoLight*>> m_vecLights;
    OrvoColor m_AmbientLight;
    ORVOFOG m_eFogMode;
    OrvoColor m_FogColor;
    float m_fFogDensity;
    float m_fFogStart;
    float m_fFogEnd;
    ORVOSHADOWTECH m_eShadowTechnique;
    OrvoColor m_ShadowColor;
    float m_fShadowExtrudeDistance;
    float m_fToonOutlineWidth;
    OrvoColor m_ToonOutlineColor;
    OrvoRenderQueue* m_pRenderQueue;
    unsigned int m_nRenderNumPolygon;
    unsigned int m_nRenderWorkBufferUsed;
    unsigned int m_nRenderID;
    // The draw-state cache, valid during Render.
    OrvoPass* m_pCurrentPass;
    const OrvoColor* m_pCurrentColor;
    const OrvoMat4A16* m_pCurrentProjection;
    const OrvoMat4A16* m_pCurrentView;
    const OrvoMat4A16* m_pCurrentWorld;
    const OrvoRect<unsigned int>* m_pCurrentScissor;
    bool m_bVertexProgramBound;
    bool m_bPixelProgramBound;
    bool m_bPassFog;

    // The scene that was current before this one's update pass.
    OrvoScene* m_pPreviousScene = nullptr;

    static OrvoScene* ms_pCurrent;
};
