/*
 * Keeps a list of live render systems and drives the windows each one holds by name. A system
 * joins the list in its constructor and leaves it in its destructor, which lets FindOwner search
 * them all for a window. Both render calls first run one loading step, then set the current render
 * target around each window's Render and reset it to null at the end. The texture stage methods
 * break a stage description down into single device settings.
 */
#include "Render/OrvoRenderSystem.h"

#include <algorithm>
#include <vector>

#include "Archive/OrvoLoadManager.h"
#include "Common/OrvoStdContainers.h"
#include "Shader/OrvoTextureStage.h"

namespace {
// Every render system alive, so a closing window finds the one that holds it.
OrvoStdVector<OrvoRenderSystem*>& LiveSystems() {
    // Built on the first call, so a render system constructed during static initialization still
    // finds a usable list.
    static OrvoStdVector<OrvoRenderSystem*> systems;
    return systems;
}

OrvoRenderSystem::CurrentQuery s_pCurrentQuery = nullptr;
}  // namespace

void OrvoRenderSystem::SetCurrentQuery(CurrentQuery query) {
    s_pCurrentQuery = query;
}

OrvoRenderSystem* OrvoRenderSystem::GetCurrent() {
    // Null until a query has been installed; the answer is asked for anew on each call and not
    // cached.
    return s_pCurrentQuery ? s_pCurrentQuery() : nullptr;
}

OrvoRenderSystem::OrvoRenderSystem()
    : m_pCapability(new OrvoRenderCapability()), m_pCurrentRenderTarget(nullptr) {
    LiveSystems().push_back(this);
}

OrvoRenderSystem::~OrvoRenderSystem() {
    m_mapRenderWindows.clear();
    delete m_pCapability;
    m_pCapability = nullptr;
    OrvoStdVector<OrvoRenderSystem*>& live = LiveSystems();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

OrvoRenderSystem* OrvoRenderSystem::FindOwner(const OrvoRenderWindow* window) {
    if (!window) return nullptr;
    for (OrvoRenderSystem* system : LiveSystems()) {
        auto found = system->m_mapRenderWindows.find(window->GetName());
        // The name only narrows the search. The pointer must match too, because two systems may
        // each hold a window of the same name.
        if (found != system->m_mapRenderWindows.end() && found->second == window) return system;
    }
    return nullptr;
}

void OrvoRenderSystem::runLoadStep() {
    if (OrvoLoadProcess* process = OrvoLoadProcess::GetSingletonPtr()) process->Update();
}

void OrvoRenderSystem::RenderWindow(const OrvoString& name) {
    // Runs even when the name turns out to be unknown, so loading advances once per call either
    // way.
    runLoadStep();
    auto found = m_mapRenderWindows.find(name);
    if (found != m_mapRenderWindows.end() && found->second) {
        m_pCurrentRenderTarget = found->second;
        found->second->Render();
    }
    // The iterator is not touched after Render, since the window may have removed its own entry.
    m_pCurrentRenderTarget = nullptr;
}

void OrvoRenderSystem::RenderAllWindows() {
    runLoadStep();
    // A window may close while it renders; walk by name so the loop survives it.
    for (auto it = m_mapRenderWindows.begin(); it != m_mapRenderWindows.end();) {
        // A copy, because a reference to the key would dangle once the entry is erased.
        const OrvoString name = it->first;
        if (it->second) {
            m_pCurrentRenderTarget = it->second;
            it->second->Render();
        }
        // Finds the next name whether or not the current entry still exists: with windows a, b and
        // c, if b closes while rendering, the search after "b" still lands on c. A window added
        // meanwhile is drawn in this pass only if its name sorts later.
        it = m_mapRenderWindows.upper_bound(name);
    }
    m_pCurrentRenderTarget = nullptr;
}

void OrvoRenderSystem::SetTextureStage(unsigned int stage, const OrvoTextureStage& textureStage) {
    SetTexture(stage, textureStage.GetTexture().Get());
    SetTextureCoordIndex(stage, textureStage.GetTextureCoordIndex());
    SetTextureOperation(stage, textureStage.GetColorOperation());
    SetTextureOperation(stage, textureStage.GetAlphaOperation());
    SetTextureAddressingMode(stage, textureStage.GetAddressingMode());
    SetTextureStageFiltering(stage, textureStage.GetTextureFiltering(ORVOFILTEROP_MAG),
                             textureStage.GetTextureFiltering(ORVOFILTEROP_MIN),
                             textureStage.GetTextureFiltering(ORVOFILTEROP_MIP));
    // Only the shared identity object means "no transform"; an equal matrix elsewhere is set.
    const OrvoMat4& transform = textureStage.GetTextureTransform();
    if (&transform == &mat4_identity)
        DisableTextureTransform(stage);
    else
        SetTextureTransform(stage, transform, 2, 0);
}

void OrvoRenderSystem::DisableTextureStage(unsigned int stage) {
    SetTexture(stage, nullptr);
}

void OrvoRenderSystem::DisableTextureStagesFrom(unsigned int first) {
    // Does nothing when first is already at or past the stage limit.
    for (unsigned int stage = first; stage < kMaxTextureStages; ++stage) DisableTextureStage(stage);
}

void OrvoRenderSystem::SetTextureStageFiltering(unsigned int stage, ORVOFILTERTYPE mag, ORVOFILTERTYPE min,
                                                ORVOFILTERTYPE mip) {
    SetTextureFiltering(stage, ORVOFILTEROP_MAG, mag);
    SetTextureFiltering(stage, ORVOFILTEROP_MIN, min);
    SetTextureFiltering(stage, ORVOFILTEROP_MIP, mip);
}

OrvoRenderWindow* OrvoRenderSystem::GetRenderWindow(const OrvoString& name) const {
    auto found = m_mapRenderWindows.find(name);
    // Null can mean an unknown name or an entry that holds no window.
    return found == m_mapRenderWindows.end() ? nullptr : found->second;
}

OrvoRenderWindow* OrvoRenderSystem::GetPrimaryRenderWindow() const {
    // Walks in name order, so if several windows are primary the one sorting first wins.
    for (const auto& entry : m_mapRenderWindows)
        if (entry.second && entry.second->IsPrimary()) return entry.second;
    return nullptr;
}
