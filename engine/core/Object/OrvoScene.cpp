/*
 * Draws a subtree of renderables as one frame and keeps the lights registered for it. Render sends
 * ambient light, fog and lights to the render system, walks the children so that their units reach
 * the queue, then drains that queue layer by layer and clears it. While draining, setPass,
 * setUnitColor and drawUnit run in that order and skip what the device already has, judged by the
 * m_pCurrent members; code that changes the device another way must clear the matching member.
 * Update makes this the current scene until updateAfterChildren puts the earlier one back. The
 * tint records, the light list and the shadow quad are shared by all scenes.
 */
#include "Object/OrvoScene.h"

#include <algorithm>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Common/OrvoCoreInit.h"
#include "Gpu/OrvoGpuProgramParameters.h"
#include "Math/OrvoStack.h"
#include "Object/OrvoLight.h"
#include "Render/OrvoRenderSystem.h"
#include "Render/OrvoRenderWorkBuffer.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureStage.h"

ORVO_IMPLEMENT_DYNAMIC(OrvoScene, OrvoRenderable)

OrvoScene* OrvoScene::ms_pCurrent = nullptr;

namespace {

const unsigned int kMaxLights = 8;
const unsigned int kMaxRenderID = 65535;
const char* const kShadowShaderName = "Orvo/ShadowVolume";
const char* const kShadowShaderGroup = "System";

// The unit tint: the stage after the pass's own doubles (manual x current), so a manual colour
// of half the tint gives the exact product.
OrvoTextureStageOperation MakeTintRecord(unsigned int kind) {
    OrvoTextureStageOperation record;
    record.nKind = kind;
    record.eOperation = ORVOTEXOPX_MODULATE2X;
    record.eArg1 = ORVOTEXARG_MANUAL;
    record.eArg2 = ORVOTEXARG_CURRENT;
    record.colorManual1 = OrvoColor::White;
    record.colorManual2 = OrvoColor::White;
    record.fAlphaManual1 = 1.0f;
    record.fAlphaManual2 = 1.0f;
    record.fFactor = 0.0f;
    return record;
}

// One pair serves all scenes. setUnitColor rewrites the manual colour in the first and the manual
// alpha in the second just before handing them to the render system.
OrvoTextureStageOperation g_TintColor = MakeTintRecord(0);
OrvoTextureStageOperation g_TintAlpha = MakeTintRecord(1);

// The list GetLights hands out, shared by every scene; released with the engine's globals.
OrvoLightList* g_pLightList = nullptr;

void DestroyLightList(void* list) {
    delete static_cast<OrvoLightList*>(list);
    // Clearing the pointer makes a later GetLights build and register a new list instead of
    // filling a freed one.
    if (g_pLightList == list) g_pLightList = nullptr;
}

// The full-screen quad that darkens the stencilled pixels. Its buffers belong to the back end's
// buffer manager, so they are made when first needed and given back when the last scene goes.
struct ShadowQuad {
    // The buffer manager that made the two objects below. They may be used or destroyed only while
    // it is still the current singleton.
    OrvoBufferManager* pMaker = nullptr;
    OrvoVertexDeclaration* pDeclaration = nullptr;
    OrvoVertexBufferBinding* pBinding = nullptr;
};
ShadowQuad g_ShadowQuad;
// Raised in construct, which every constructor calls, and lowered in the destructor; at zero the
// shadow quad is released.
int g_nLiveScenes = 0;

void ReleaseShadowQuad() {
    ShadowQuad& quad = g_ShadowQuad;
    // Buffers of a buffer manager that is already gone cannot be handed back to it.
    if (quad.pMaker != nullptr && quad.pMaker == OrvoBufferManager::GetSingletonPtr()) {
        quad.pMaker->DestroyVertexBufferBinding(quad.pBinding);
        quad.pMaker->DestroyVertexDeclaration(quad.pDeclaration);
    }
    // The record is emptied even when the manager is gone, so that the next MakeShadowQuad starts
    // afresh instead of using stale pointers.
    quad = ShadowQuad();
}

// Returns true when the quad is ready for the current buffer manager. A quad from another manager
// is forgotten, not destroyed, and built again. On failure the record stays empty, so the next
// call tries once more.
bool MakeShadowQuad() {
    ShadowQuad& quad = g_ShadowQuad;
    OrvoBufferManager* manager = OrvoBufferManager::GetSingletonPtr();
    if (quad.pMaker != nullptr && quad.pMaker == manager) return true;
    quad = ShadowQuad();
    if (manager == nullptr) return false;
    OrvoVertexDeclaration* declaration = manager->CreateVertexDeclaration();
    OrvoVertexBufferBinding* binding = manager->CreateVertexBufferBinding();
    // A vertex is three 4-byte floats, 12 bytes, and there are four of them: the 48 bytes that the
    // corners array below fills exactly.
    OrvoVertexBufferPtr buffer =
        manager->CreateVertexBuffer(12, 4, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    // Creation may fail halfway, so whichever of the two objects exists is handed back before
    // giving up.
    if (declaration == nullptr || binding == nullptr || buffer.IsNull()) {
        if (binding != nullptr) manager->DestroyVertexBufferBinding(binding);
        if (declaration != nullptr) manager->DestroyVertexDeclaration(declaration);
        return false;
    }
    declaration->AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
    // The corners run upper left, upper right, lower left, lower right, the order a triangle strip
    // needs. drawShadowQuad uses identity matrices, so x and y from -1 to 1 span the whole
    // viewport.
    const float corners[12] = {-1.0f, 1.0f, 0.2f, 1.0f, 1.0f, 0.2f, -1.0f, -1.0f, 0.2f, 1.0f, -1.0f, 0.2f};
    buffer->Write(0, sizeof(corners), corners, true);
    binding->Bind(0, buffer);
    quad.pMaker = manager;
    quad.pDeclaration = declaration;
    quad.pBinding = binding;
    return true;
}

// The shadow quad's shader, made with the colour of the first scene that needs it.
OrvoShaderPtr ShadowShader(const OrvoColor& shadowColor) {
    OrvoShaderManager* manager = OrvoShaderManager::GetSingletonPtr();
    if (manager == nullptr) return OrvoShaderPtr();
    OrvoShaderPtr shader(manager->Get(OrvoString(kShadowShaderName), OrvoString(kShadowShaderGroup)));
    if (!shader.IsNull()) return shader;
    shader = manager->Create(OrvoString(kShadowShaderName), OrvoString(kShadowShaderGroup), nullptr, nullptr);
    if (shader.IsNull()) return shader;
    OrvoTechnique* technique = shader->CreateTechnique();
    OrvoPass* pass = technique != nullptr ? technique->CreatePass() : nullptr;
    // The shader is returned even without a pass; drawShadowQuad checks for the technique and the
    // pass before it draws.
    if (pass == nullptr) return shader;
    pass->SetLightEnabled(false);
    // The result is source times destination: a shadow colour of 0.5 over a stored 0.8 leaves 0.4,
    // so the picture is darkened and not painted over.
    pass->SetBlending(ORVOBLEND_DEST_COLOR, ORVOBLEND_ZERO, ORVOBLENDOP_ADD);
    pass->SetCullingMode(ORVOCULL_NONE);
    // The quad has to reach the stencilled pixels at whatever depth they lie, so only the stencil
    // test may reject it.
    pass->SetDepthTestEnabled(false);
    // The stage has no texture, so neither operation may read one: a stage that reads a missing
    // texture is passed over by the device.
    if (OrvoTextureStage* stage = pass->CreateTextureStage()) {
        stage->SetColorOperation(ORVOTEXOPX_MODULATE, ORVOTEXARG_MANUAL, ORVOTEXARG_CURRENT, shadowColor,
                                 OrvoColor::White, 0.0f);
        stage->SetAlphaOperation(ORVOTEXOPX_SELECTARG1, ORVOTEXARG_CURRENT);
    }
    return shader;
}

OrvoRenderSystem* CurrentRenderSystem() {
    return OrvoRenderSystem::GetCurrent();
}

// Lets a unit leave out a matrix: null reads as identity when the program constants are worked
// out.
const OrvoMat4& MatrixOf(const OrvoMat4A16* m) {
    return m != nullptr ? static_cast<const OrvoMat4&>(*m) : static_cast<const OrvoMat4&>(mat4_identity);
}

// The texture stages the device offers the engine.
unsigned int DeviceStages(OrvoRenderSystem* system) {
    // Without a capability record, or with a count of zero or less, the answer is 0, and
    // setUnitColor then finds no room for a tint. Larger counts are cut to the engine's own limit.
    const OrvoRenderCapability* cap = system->GetCap();
    const int stages = cap != nullptr ? cap->GetMaxNumTexStage() : 0;
    const unsigned int limit = OrvoRenderSystem::kMaxTextureStages;
    if (stages <= 0) return 0;
    return static_cast<unsigned int>(stages) < limit ? static_cast<unsigned int>(stages) : limit;
}

}  // namespace

// ---- Construction

OrvoScene::OrvoScene() {
    construct();
}

OrvoScene::OrvoScene(const OrvoString& name) : OrvoRenderable(name) {
    construct();
}

// Of the scene's own members the copy takes over just the settings. construct gives it a separate,
// empty queue, and the source's lights are not registered with it.
OrvoScene::OrvoScene(const OrvoScene& other) : OrvoRenderable(other) {
    construct();
    copySettings(other);
}

void OrvoScene::construct() {
    ++g_nLiveScenes;
    m_AmbientLight = OrvoColor(0.2f, 0.2f, 0.2f, 1.0f);
    m_eFogMode = ORVOFOG_NONE;
    m_FogColor = OrvoColor::White;
    m_fFogDensity = 1.0f;
    m_fFogStart = 0.0f;
    m_fFogEnd = 1.0f;
    m_eShadowTechnique = ORVOSHADOWTECH_NONE;
    m_ShadowColor = OrvoColor(0.5f, 0.5f, 0.5f, 1.0f);
    m_fShadowExtrudeDistance = 100.0f;
    m_fToonOutlineWidth = 0.01f;
    m_ToonOutlineColor = OrvoColor::Black;
    m_pRenderQueue = new OrvoRenderQueue();
    m_nRenderNumPolygon = 0;
    m_nRenderWorkBufferUsed = 0;
    m_nRenderID = 1;
    m_pCurrentPass = nullptr;
    m_pCurrentColor = nullptr;
    m_pCurrentProjection = m_pCurrentView = m_pCurrentWorld = nullptr;
    m_pCurrentScissor = nullptr;
    m_bVertexProgramBound = m_bPixelProgramBound = m_bPassFog = false;
    // Setting these makes them the scene's own, so values from above no longer reach it. 100 has
    // the top bit clear and is therefore absolute: GetRenderPriority stops climbing here, and a
    // child with an offset of -10 gets 90.
    SetRenderLayer(500);
    SetRenderPriority(100);
}

// Covers what a user configures. The queue, the lights and the counters are left out, because the
// copy constructor and operator= treat them differently.
void OrvoScene::copySettings(const OrvoScene& other) {
    m_AmbientLight = other.m_AmbientLight;
    m_eFogMode = other.m_eFogMode;
    m_FogColor = other.m_FogColor;
    m_fFogDensity = other.m_fFogDensity;
    m_fFogStart = other.m_fFogStart;
    m_fFogEnd = other.m_fFogEnd;
    m_eShadowTechnique = other.m_eShadowTechnique;
    m_ShadowColor = other.m_ShadowColor;
    m_fShadowExtrudeDistance = other.m_fShadowExtrudeDistance;
    m_fToonOutlineWidth = other.m_fToonOutlineWidth;
    m_ToonOutlineColor = other.m_ToonOutlineColor;
}

OrvoScene& OrvoScene::operator=(const OrvoScene& other) {
    if (this == &other) return *this;
    OrvoRenderable::operator=(other);
    while (!m_vecLights.empty()) UnregistLight(m_vecLights.back());
    // The old lights were let go first, so the list ends up in the source's order, and each light
    // is told that it now belongs to this scene too.
    for (OrvoLight* light : other.m_vecLights) RegistLight(light);
    copySettings(other);
    m_nRenderNumPolygon = other.m_nRenderNumPolygon;
    m_nRenderWorkBufferUsed = other.m_nRenderWorkBufferUsed;
    m_nRenderID = other.m_nRenderID;
    return *this;
}

// The children have to go here, while m_vecLights still exists; by the time the base destructor
// runs, the members of this class are already destroyed.
OrvoScene::~OrvoScene() {
    // The subtree goes first (its lights leave this scene as they are destroyed).
    DeleteAllChildren();
    while (!m_vecLights.empty()) UnregistLight(m_vecLights.back());
    // A scene destroyed while it is current must not leave a dangling pointer behind.
    if (ms_pCurrent == this) ms_pCurrent = nullptr;
    delete m_pRenderQueue;
    if (--g_nLiveScenes == 0) ReleaseShadowQuad();
}

void OrvoScene::ResetTintRecords() {
    g_TintColor = MakeTintRecord(0);
    g_TintAlpha = MakeTintRecord(1);
}

// ---- Settings and lights

void OrvoScene::SetFog(ORVOFOG mode, const OrvoColor& color, float density, float start, float end) {
    // Only stores the values. They reach the device at the next Render, or when setPass puts the
    // scene's fog back after a pass that had its own.
    m_eFogMode = mode;
    m_FogColor = color;
    m_fFogDensity = density;
    m_fFogStart = start;
    m_fFogEnd = end;
}

void OrvoScene::RegistLight(OrvoLight* light) {
    // Null and lights already listed are ignored, so a light appears at most once and one
    // UnregistLight removes it fully.
    if (light == nullptr || std::find(m_vecLights.begin(), m_vecLights.end(), light) != m_vecLights.end())
        return;
    m_vecLights.push_back(light);
    light->addScene(this);
}

void OrvoScene::UnregistLight(OrvoLight* light) {
    auto found = std::find(m_vecLights.begin(), m_vecLights.end(), light);
    if (found == m_vecLights.end()) return;
    // The entry goes before the light is told, so if the light calls back into UnregistLight it
    // finds nothing and returns. Each successful call shortens the list by one, which is what ends
    // the loops that empty it from the back.
    m_vecLights.erase(found);
    light->removeScene(this);
}

// Returns a copy held in one shared list. The next call, from whichever scene, overwrites it, so a
// caller must finish with the reference before then.
const OrvoLightList& OrvoScene::GetLights() const {
    if (g_pLightList == nullptr) {
        g_pLightList = new OrvoLightList();
        OrvoCore_RegisterGlobal(g_pLightList, &DestroyLightList);
    }
    g_pLightList->assign(m_vecLights.begin(), m_vecLights.end());
    return *g_pLightList;
}

// ---- The frame

int OrvoScene::Update(float time, bool originOnly, bool descend) {
    // The subtree is placed from the scene's own origin, not from whatever transform was in force
    // above it.
    if (OrvoStack<OrvoMat4A16>* stack = OrvoStack<OrvoMat4A16>::GetCurrent()) stack->SetTop(mat4_identity);
    while (!m_vecLights.empty()) UnregistLight(m_vecLights.back());
    // Kept in a member and not in a local, because the restoring happens in another method,
    // updateAfterChildren. The two must run as a pair, or the wrong scene stays current.
    m_pPreviousScene = ms_pCurrent;
    ms_pCurrent = this;
    OrvoShader::Update();
    return OrvoRenderable::Update(time, originOnly, descend);
}

int OrvoScene::updateAfterChildren(float time, bool originOnly, int result) {
    ms_pCurrent = m_pPreviousScene;
    m_pPreviousScene = nullptr;
    return OrvoRenderable::updateAfterChildren(time, originOnly, result);
}

void OrvoScene::Render() {
    OrvoRenderSystem* system = CurrentRenderSystem();
    // Without a render system the children are not visited either, so nothing piles up in the
    // queue.
    if (system == nullptr) return;
    system->SetLightingEnabled(true);
    system->SetAmbientLight(m_AmbientLight);
    system->SetFog(m_eFogMode, m_FogColor, m_fFogDensity, m_fFogStart, m_fFogEnd);
    const OrvoLightList& lights = GetLights();
    system->SetLightingEnabled(true);
    system->SetLights(lights, kMaxLights, 0);

    // The stack tops are replaced, not combined: states, tint and transform from above the scene
    // stop here, and the children start from the scene's own values.
    if (OrvoStack<OrvoRenderState>* states = OrvoStack<OrvoRenderState>::GetCurrent())
        states->SetTop(m_RenderState);
    if (OrvoStack<OrvoColor>* colors = OrvoStack<OrvoColor>::GetCurrent()) colors->SetTop(m_Color);
    // Drawables below a plain view are placed from the scene's origin.
    if (OrvoStack<OrvoMat4A16>* matrices = OrvoStack<OrvoMat4A16>::GetCurrent())
        matrices->SetTop(mat4_identity);
    // The number runs from 1 to 65535 and then starts again at 1, so this step never yields 0.
    m_nRenderID = m_nRenderID >= kMaxRenderID ? 1 : m_nRenderID + 1;

    OrvoRenderWorkBuffer* work = OrvoRenderWorkBuffer::GetSingletonPtr();
    // Paired with the Pop near the end, which also reports how much was used. The children are
    // walked and the queue is drawn in between.
    if (work != nullptr) work->Push();
    OrvoPass::UpdateHashes();

    OrvoScene* previous = ms_pCurrent;
    ms_pCurrent = this;
    // The children are drawn here and now, not deferred as the base class's Render would do when
    // the walk calls it: the queue has to be full before drawQueue drains it.
    renderChildren();
    ms_pCurrent = previous;

    // If the device refuses to begin, nothing is drawn, but the steps below still empty the queue,
    // so this frame's units do not turn up in the next one.
    if (system->BeginScene()) {
        drawQueue(system);
        system->EndScene();
    }
    // The count is read before Clear empties the queue. The work buffer and the packets are given
    // back last, when drawing is over.
    m_nRenderNumPolygon = m_pRenderQueue->GetNumTriangles();
    m_pRenderQueue->Clear();
    m_nRenderWorkBufferUsed = work != nullptr ? work->Pop() : 0;
    if (OrvoRenderPacketBuffer* packets = OrvoRenderPacketBuffer::GetSingletonPtr()) packets->Reset();
}

// ---- Draining the queue

void OrvoScene::drawQueue(OrvoRenderSystem* system) {
    // Other code may have changed the device since the last frame, so nothing remembered from it
    // can be relied on. Clearing the pass makes the first setPass send everything.
    m_pCurrentPass = nullptr;
    m_pCurrentColor = nullptr;
    m_pCurrentProjection = m_pCurrentView = m_pCurrentWorld = nullptr;
    m_pCurrentScissor = nullptr;
    g_TintColor.colorManual1 = OrvoColor::White;
    g_TintAlpha.fAlphaManual1 = 1.0f;
    for (const OrvoRenderQueue::LayerMap::value_type& entry : m_pRenderQueue->GetLayers()) {
        const OrvoRenderLayer& layer = *entry.second;
        system->BeginRenderLayer();
        // Shadows need both the scene's technique and the layer's own flag; otherwise the layer is
        // drawn without volumes or quad.
        if (m_eShadowTechnique == ORVOSHADOWTECH_STENCIL_MODULATIVE && layer.IsStencilShadow())
            drawLayerWithShadows(system, layer);
        else
            drawLayerPlainly(system, layer);
        // A scissor rectangle left by the layer's last unit must not clip the next layer. The
        // member is cleared with it so that drawUnit still knows the device's state.
        if (m_pCurrentScissor != nullptr) {
            system->SetScissorTest(false, nullptr);
            m_pCurrentScissor = nullptr;
        }
    }
}

// Each group is finished, transparent units included, before the next one starts, whereas
// drawLayerWithShadows takes all groups through one stage at a time.
void OrvoScene::drawLayerPlainly(OrvoRenderSystem* system, const OrvoRenderLayer& layer) {
    const OrvoPacketArray<OrvoRenderLayer::GroupEntry>& groups = layer.GetGroups();
    for (unsigned int i = 0; i < groups.nCount; ++i) {
        OrvoRenderGroup& group = *groups[i].pGroup;
        group.SortUnits();
        drawOpaque(system, group.GetShadowedUnits());
        drawTransparent(system, group);
    }
}

// The order carries the effect. Opaque receivers come first, because the volumes are tested
// against their depth. The quad then darkens whatever colour is on the screen, so unshadowed and
// transparent units follow it and keep their brightness. All groups share each stage, because a
// full-screen quad cannot tell them apart.
void OrvoScene::drawLayerWithShadows(OrvoRenderSystem* system, const OrvoRenderLayer& layer) {
    const OrvoPacketArray<OrvoRenderLayer::GroupEntry>& groups = layer.GetGroups();
    for (unsigned int i = 0; i < groups.nCount; ++i) {
        groups[i].pGroup->SortUnits();
        drawOpaque(system, groups[i].pGroup->GetShadowedUnits());
    }
    for (unsigned int i = 0; i < groups.nCount; ++i)
        drawShadowVolumes(system, groups[i].pGroup->GetShadowVolumeUnits());
    drawShadowQuad(system);
    for (unsigned int i = 0; i < groups.nCount; ++i)
        drawOpaque(system, groups[i].pGroup->GetUnshadowedUnits());
    for (unsigned int i = 0; i < groups.nCount; ++i) drawTransparent(system, *groups[i].pGroup);
}

void OrvoScene::drawOpaque(OrvoRenderSystem* system, const OrvoRenderPassMap& map) {
    for (unsigned int p = 0; p < map.GetNumPasses(); ++p) {
        const OrvoRenderPassMap::Entry& entry = map.GetEntry(p);
        // The units are grouped by pass, so the costly state change happens once for the whole run
        // below.
        setPass(system, entry.pPass);
        for (unsigned int u = 0; u < entry.units.nCount; ++u) {
            const OrvoRenderUnit& unit = *entry.units[u];
            setUnitColor(system, unit.pColor);
            drawUnit(system, unit);
        }
    }
}

void OrvoScene::drawTransparent(OrvoRenderSystem* system, const OrvoRenderGroup& group) {
    const OrvoPacketArray<OrvoRenderGroup::TransparentEntry>& entries = group.GetTransparentEntries();
    for (unsigned int i = 0; i < entries.nCount; ++i) {
        // Each entry names its own pass, since neighbours in this list may differ; setPass returns
        // at once when the pass repeats.
        setPass(system, entries[i].pPass);
        setUnitColor(system, entries[i].pUnit->pColor);
        drawUnit(system, *entries[i].pUnit);
    }
}

void OrvoScene::drawShadowVolumes(OrvoRenderSystem* system, const OrvoRenderPassMap& map) {
    // Returning before the first state change also keeps the remembered pass valid.
    if (map.IsEmpty()) return;
    system->SetLightingEnabled(false);
    system->SetAlphaFunction(ORVOCMPFUNC_ALWAYS_PASS, 0);
    system->SetBlending(ORVOBLEND_ONE, ORVOBLEND_ZERO, ORVOBLENDOP_ADD);
    // The volumes may leave a mark in the stencil buffer only: colour writes are off here, and
    // depth writes are off below so that one volume cannot hide the faces of another.
    system->SetColorWriteEnabled(false, false, false, false);
    system->DisableTextureStagesFrom(0);
    system->SetDepthTestEnabled(true);
    system->SetDepthFunction(ORVOCMPFUNC_LESS);
    system->SetDepthWriteEnabled(false);
    system->SetDepthBias(0.0f);
    system->SetStencilCheckEnabled(true);
    const unsigned int all = 0xFFFFFFFFu;
    for (unsigned int p = 0; p < map.GetNumPasses(); ++p) {
        const OrvoRenderPassMap::Entry& entry = map.GetEntry(p);
        // The culling mode of the pass is read as a choice of counting method and is not set as it
        // stands: counterclockwise means depth pass, anything else depth fail.
        const bool depthPass = entry.pPass->GetCullingMode() == ORVOCULL_COUNTERCLOCKWISE;
        for (int side = 0; side < 2; ++side) {
            // Depth pass: front faces count up, back faces down; depth fail: back faces count up
            // where the depth test fails, front faces down.
            const bool first = side == 0;
            // Depth pass draws with counterclockwise culling first, then clockwise; depth fail the
            // other way round. In both the first round increments and the second decrements.
            const ORVOCULL cull = depthPass == first ? ORVOCULL_COUNTERCLOCKWISE : ORVOCULL_CLOCKWISE;
            // In depth pass, a surface inside a volume has one front face before it and counts 1;
            // behind the whole volume it counts 1 - 1 = 0. Wrapping keeps this right beyond the
            // range: with 8 bits, 255 goes to 0 and back to 255, where clamping would lose a
            // count.
            const unsigned int op = first ? ORVOSTENCILOP_INCREMENT_WRAP : ORVOSTENCILOP_DECREMENT_WRAP;
            system->SetCullingMode(cull);
            if (depthPass)
                system->SetStencilBufferParams(ORVOCMPFUNC_ALWAYS_PASS, 0, all, ORVOSTENCILOP_KEEP,
                                               ORVOSTENCILOP_KEEP, op, false);
            else
                system->SetStencilBufferParams(ORVOCMPFUNC_ALWAYS_PASS, 0, all, ORVOSTENCILOP_KEEP, op,
                                               ORVOSTENCILOP_KEEP, false);
            for (unsigned int u = 0; u < entry.units.nCount; ++u) drawUnit(system, *entry.units[u]);
        }
    }
    system->SetStencilCheckEnabled(false);
    // The device states were changed behind the pass cache: the next pass is set in full.
    m_pCurrentPass = nullptr;
    m_pCurrentColor = nullptr;
}

void OrvoScene::drawShadowQuad(OrvoRenderSystem* system) {
    OrvoShaderPtr shader = ShadowShader(m_ShadowColor);
    // If the shader or the buffers cannot be had, the quad is left out and the stencilled pixels
    // stay undarkened.
    if (shader.IsNull() || !MakeShadowQuad()) return;
    OrvoTechnique* technique = shader->GetBestTechnique();
    OrvoPass* pass = technique != nullptr && technique->GetNumPasses() > 0 ? technique->GetPass(0) : nullptr;
    if (pass == nullptr) return;
    // This unit never enters the queue; it is filled in by hand and goes straight to drawUnit.
    OrvoRenderPrimitive* primitive = OrvoRenderPacket_New<OrvoRenderPrimitive>();
    OrvoRenderUnit* unit = OrvoRenderPacket_New<OrvoRenderUnit>();
    if (primitive == nullptr || unit == nullptr) return;
    primitive->eType = ORVOPT_TRIANGLESTRIP;
    primitive->pVertexDeclaration = g_ShadowQuad.pDeclaration;
    primitive->pVertexBufferBinding = g_ShadowQuad.pBinding;
    unit->pProjectionMatrix = unit->pViewMatrix = unit->pWorldMatrix = &mat4_identity;
    unit->pShader = shader.Get();
    unit->pPass = pass;
    unit->pPrimitive = primitive;
    setPass(system, pass);
    // setPass forgets the colour whenever it sets a pass, so this applies only when the shadow
    // pass was already current and a tint stage may still follow its own stages.
    if (m_pCurrentColor != nullptr) {
        system->DisableTextureStagesFrom(pass->GetNumTextureStages());
        m_pCurrentColor = nullptr;
    }
    system->SetStencilCheckEnabled(true);
    // Pixels whose count is not 0 pass and are darkened once, however many volumes cover them. The
    // counts themselves are kept.
    system->SetStencilBufferParams(ORVOCMPFUNC_NOT_EQUAL, 0, 0xFFFFFFFFu, ORVOSTENCILOP_KEEP,
                                   ORVOSTENCILOP_KEEP, ORVOSTENCILOP_KEEP, false);
    drawUnit(system, *unit);
    // setPass does not touch the stencil test, so it has to be switched off here, or the units
    // drawn next would be limited to the shadowed pixels.
    system->SetStencilCheckEnabled(false);
}

void OrvoScene::setPass(OrvoRenderSystem* system, OrvoPass* pass) {
    // A null pass leaves the previous one in force. Passes are compared by address, so a pass
    // edited while it is current is not sent again.
    if (pass == nullptr || pass == m_pCurrentPass) return;
    const unsigned int stages = pass->GetNumTextureStages();
    for (unsigned int i = 0; i < stages; ++i)
        if (const OrvoTextureStage* stage = pass->GetTextureStage(i)) system->SetTextureStage(i, *stage);
    // This also removes a tint stage left behind the previous pass's stages, which is why the
    // remembered colour is cleared at the end.
    system->DisableTextureStagesFrom(stages);

    if (pass->HasVertexProgram()) {
        system->BindGpuProgram(pass->GetVertexProgram().Get());
        system->BindGpuProgramParameters(0, pass->GetVertexProgramParameters().Get());
        m_bVertexProgramBound = true;
    } else if (m_bVertexProgramBound) {
        // Unbinding is needed only after an earlier pass bound a program; the flag spares the call
        // for runs of passes without one.
        system->UnbindGpuProgram(0);
        m_bVertexProgramBound = false;
    }
    if (pass->HasPixelProgram()) {
        system->BindGpuProgram(pass->GetPixelProgram().Get());
        system->BindGpuProgramParameters(1, pass->GetPixelProgramParameters().Get());
        m_bPixelProgramBound = true;
    } else {
        if (m_bPixelProgramBound) {
            system->UnbindGpuProgram(1);
            m_bPixelProgramBound = false;
        }
        // Fog is handled only for passes without a pixel program. An override can therefore stay
        // flagged across passes that have one, until a pass with neither puts the scene's fog
        // back.
        if (pass->GetFogOverride()) {
            system->SetFog(pass->GetFogMode(), pass->GetFogColor(), pass->GetFogDensity(),
                           pass->GetFogStart(), pass->GetFogEnd());
            m_bPassFog = true;
        } else if (m_bPassFog) {
            system->SetFog(m_eFogMode, m_FogColor, m_fFogDensity, m_fFogStart, m_fFogEnd);
            m_bPassFog = false;
        }
    }

    if (pass->GetLightEnabled())
        system->SetSurfaceParams(pass->GetAmbient(), pass->GetDiffuse(), pass->GetSpecular(),
                                 pass->GetEmissive(), pass->GetShininess(), pass->GetVertexColorUsage());
    system->SetLightingEnabled(pass->GetLightEnabled());
    system->SetFillingMode(pass->GetFillingMode());
    system->SetShadingMode(pass->GetShadingMode());
    system->SetCullingMode(pass->GetCullingMode());
    system->SetDepthTestEnabled(pass->GetDepthTestEnabled());
    system->SetDepthWriteEnabled(pass->GetDepthWriteEnabled());
    system->SetDepthFunction(pass->GetDepthFunction());
    system->SetDepthBias(pass->GetDepthBias());
    const bool color = pass->GetColorWriteEnabled();
    system->SetColorWriteEnabled(color, color, color, pass->GetAlphaWriteEnabled());
    system->SetAlphaFunction(pass->GetAlphaFunction(), pass->GetAlphaReference());
    system->SetBlending(pass->GetSourceBlend(), pass->GetDestBlend(), pass->GetBlendOperation());
    m_pCurrentPass = pass;
    m_pCurrentColor = nullptr;
}

void OrvoScene::setUnitColor(OrvoRenderSystem* system, const OrvoColor* color) {
    // Colours are compared by address: units that share one colour object cost nothing, while
    // equal colours at different addresses are sent again. Must run after setPass, whose stage
    // count places the tint.
    if (color == m_pCurrentColor) return;
    const unsigned int stages = m_pCurrentPass != nullptr ? m_pCurrentPass->GetNumTextureStages() : 0;
    if (color != nullptr) {
        // The tint takes the stage after the pass's own; a pass that fills every stage the
        // device has leaves no room for it, and the unit is drawn untinted.
        if (stages < DeviceStages(system)) {
            // A tint of 0.8 is stored as 0.4; with a current value of 0.5 the stage gives 0.4 x
            // 0.5 x 2 = 0.4, which is 0.8 x 0.5.
            g_TintColor.colorManual1 = *color * 0.5f;
            g_TintAlpha.fAlphaManual1 = color->a * 0.5f;
            system->SetTextureOperation(stages, g_TintColor);
            system->SetTextureOperation(stages, g_TintAlpha);
            // With two stages in the pass the tint takes stage 2 and the stages from 3 on are
            // closed. Later tints under the same pass reuse stage 2, so this is needed only for
            // the first.
            if (m_pCurrentColor == nullptr) system->DisableTextureStagesFrom(stages + 1);
        }
        // A pass that simply overwrites would ignore the tint's alpha, so a translucent tint
        // switches to alpha blending: with a final alpha of 0.25 the pixel takes a quarter of the
        // unit and three quarters of the background.
        if (m_pCurrentPass != nullptr && m_pCurrentPass->GetSourceBlend() == ORVOBLEND_ONE &&
            m_pCurrentPass->GetDestBlend() == ORVOBLEND_ZERO && color->a < 1.0f)
            system->SetBlending(ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE_MINUS_SRC_ALPHA, ORVOBLENDOP_ADD);
    } else {
        system->DisableTextureStagesFrom(stages);
    }
    m_pCurrentColor = color;
}

void OrvoScene::drawUnit(OrvoRenderSystem* system, const OrvoRenderUnit& unit) {
    OrvoPass* pass = unit.pPass;
    // The parameter objects belong to the pass, but their constants depend on the unit's matrices
    // and bones. They are worked out and bound again for each unit, even when setPass had nothing
    // to do.
    if (pass != nullptr && pass->IsProgrammable()) {
        const OrvoMat4& world = MatrixOf(unit.pWorldMatrix);
        const OrvoMat4& view = MatrixOf(unit.pViewMatrix);
        const OrvoMat4& projection = MatrixOf(unit.pProjectionMatrix);
        // A negative bone count is taken as 0 before the conversion, which would otherwise turn it
        // into a huge unsigned number.
        const unsigned int bones = unit.nBoneCount > 0 ? static_cast<unsigned int>(unit.nBoneCount) : 0;
        if (pass->HasVertexProgram()) {
            OrvoGpuProgramParameters* parameters = pass->GetVertexProgramParameters().Get();
            if (parameters != nullptr)
                parameters->UpdateAutoConstants(world, view, projection, unit.pBoneMatrices, bones);
            system->BindGpuProgramParameters(0, parameters);
        }
        if (pass->HasPixelProgram()) {
            OrvoGpuProgramParameters* parameters = pass->GetPixelProgramParameters().Get();
            if (parameters != nullptr)
                parameters->UpdateAutoConstants(world, view, projection, unit.pBoneMatrices, bones);
            system->BindGpuProgramParameters(1, parameters);
        }
    }
    // The matrices and the scissor rectangle are compared by address, so what they point to must
    // not change between two units that share it.
    if (unit.pProjectionMatrix != m_pCurrentProjection) {
        system->SetProjectionMatrix(unit.pProjectionMatrix);
        m_pCurrentProjection = unit.pProjectionMatrix;
    }
    if (unit.pViewMatrix != m_pCurrentView) {
        system->SetViewMatrix(unit.pViewMatrix);
        m_pCurrentView = unit.pViewMatrix;
    }
    if (unit.pWorldMatrix != m_pCurrentWorld) {
        system->SetWorldMatrix(unit.pWorldMatrix);
        m_pCurrentWorld = unit.pWorldMatrix;
    }
    if (unit.pScissorRect != m_pCurrentScissor) {
        system->SetScissorTest(unit.pScissorRect != nullptr, unit.pScissorRect);
        m_pCurrentScissor = unit.pScissorRect;
    }
    const OrvoRenderPrimitive* primitive = unit.pPrimitive;
    // The matrices and scissor above are already set by now; a unit without a primitive merely
    // draws nothing.
    if (primitive == nullptr) return;
    if (pass != nullptr && !pass->CheckHardwareSupport()) {
        // The buffers step down to what the device can take.
        const ORVODECLUSAGE usages[4] = {ORVODECLUSAGE_POSITION, ORVODECLUSAGE_BLENDINDICES,
                                         ORVODECLUSAGE_BLENDWEIGHT, ORVODECLUSAGE_NORMAL};
        const OrvoVertexDeclaration* declaration = primitive->pVertexDeclaration;
        const OrvoVertexBufferBinding* binding = primitive->pVertexBufferBinding;
        for (ORVODECLUSAGE usage : usages) {
            const OrvoVertexElement* element =
                declaration != nullptr ? declaration->GetElementByUsage(usage, 0) : nullptr;
            if (element == nullptr || binding == nullptr) continue;
            // The element names a stream, and the buffer bound to that stream is the one to step
            // down. When two usages share a stream, say position and normal in stream 0, its
            // buffer gets the call twice.
            for (const auto& bound : binding->GetBindings())
                if (bound.first == element->GetStream() && !bound.second.IsNull()) bound.second->Fallback();
        }
        if (primitive->pIndexBuffer != nullptr) primitive->pIndexBuffer->Fallback();
    }
    system->RenderPrimitive(primitive);
}
