/*
 * Builds the render system and the managers that go with it, and ties that render system to the
 * engine's render manager for as long as it is registered. Destruction undoes this in reverse,
 * starting with the registration.
 */
#include "Backend/OrvoHeadlessBackend.h"

#include "Backend/OrvoHeadlessBuffer.h"
#include "Backend/OrvoHeadlessGpuProgram.h"
#include "Backend/OrvoHeadlessTexture.h"
#include "Engine/OrvoRenderManager.h"

OrvoHeadlessBackend::OrvoHeadlessBackend(const OrvoHeadlessSettings& settings)
    : m_pRenderSystem(new OrvoHeadlessRenderSystem(settings)) {
    m_pBufferManager = new OrvoHeadlessBufferManager();
    m_pTextureManager = new OrvoHeadlessTextureManager();
    m_pHighLevelManager = new OrvoHighLevelGpuProgramManager();
    if (m_pHighLevelManager)
        m_pHighLevelManager->RegisterPipeline(OrvoString("hlsl"), &OrvoHeadlessHighLevelGpuProgram::Create,
                                              nullptr);
    // The shader versions come from the render system's capabilities, so that system must exist
    // first.
    m_pGpuProgramManager = new OrvoHeadlessGpuProgramManager(m_pRenderSystem->GetCap()->GetVertexVersion(),
                                                             m_pRenderSystem->GetCap()->GetPixelVersion());
}

OrvoHeadlessBackend::~OrvoHeadlessBackend() {
    // Must come before the deletes, or the render manager would be left with a pointer to a
    // deleted system.
    Unregister();
    delete m_pGpuProgramManager;
    delete m_pHighLevelManager;
    delete m_pTextureManager;
    delete m_pBufferManager;
    delete m_pRenderSystem;
}

void OrvoHeadlessBackend::Register() {
    if (m_bRegistered || !m_pRenderSystem) return;
    if (OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr()) {
        manager->RegisterRenderSystem(m_pRenderSystem);
        // A manager that loaded no plug-in has no current system yet: this one becomes it.
        if (!manager->GetRenderSystem()) manager->SetRenderSystem(m_pRenderSystem);
        // Set only when a render manager was found, so a call made too early can be repeated
        // later; once set, further calls do nothing.
        m_bRegistered = true;
    }
}

void OrvoHeadlessBackend::Unregister() {
    if (!m_bRegistered) return;
    if (OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr()) {
        manager->UnregisterRenderSystem(m_pRenderSystem);
        // The system is about to go: the manager must not keep pointing at it.
        if (manager->GetRenderSystem() == m_pRenderSystem) manager->SetRenderSystem(nullptr);
    }
    // Cleared even if the render manager is already gone, so the destructor can follow an explicit
    // call without unregistering twice.
    m_bRegistered = false;
}
