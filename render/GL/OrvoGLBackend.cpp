/*
 * Opens the GL device, builds the render system and the resource managers, and takes them down
 * again. Registration with the render manager is a separate step, tracked by a flag so that a
 * repeated call does nothing.
 */
#include "GL/OrvoGLBackend.h"

#include "Backend/OrvoHeadlessGpuProgram.h"
#include "Backend/OrvoHeadlessTexture.h"
#include "Engine/OrvoRenderManager.h"
#include "GL/OrvoGLBuffer.h"

OrvoGLBackend* OrvoGLBackend::Create(const OrvoGLSettings& settings, std::string& why) {
    OrvoGLBackend* backend = new OrvoGLBackend();
    if (!backend) {
        why = "out of memory";
        return nullptr;
    }
    if (!backend->m_Device.Open(settings, why)) {
        delete backend;
        return nullptr;
    }
    backend->m_pRenderSystem = new OrvoGLRenderSystem(backend->m_Device, settings);
    backend->m_pBufferManager = new OrvoGLBufferManager();
    backend->m_pTextureManager = new OrvoHeadlessTextureManager();
    backend->m_pHighLevelManager = new OrvoHighLevelGpuProgramManager();
    if (backend->m_pHighLevelManager)
        backend->m_pHighLevelManager->RegisterPipeline(OrvoString("hlsl"),
                                                       &OrvoHeadlessHighLevelGpuProgram::Create, nullptr);
    // The program manager is given the versions from these capabilities, so the render system must
    // exist first.
    const OrvoRenderCapability* cap = backend->m_pRenderSystem->GetCap();
    backend->m_pGpuProgramManager =
        new OrvoHeadlessGpuProgramManager(cap->GetVertexVersion(), cap->GetPixelVersion());
    return backend;
}

OrvoGLBackend::~OrvoGLBackend() {
    Unregister();
    // GL calls act on the current context, so it is set before the objects below are deleted.
    if (m_Device.IsOpen()) m_Device.MakeCurrent();
    // The reverse of the order in Create, with the device closed last because the render system
    // was built on it.
    delete m_pGpuProgramManager;
    delete m_pHighLevelManager;
    delete m_pTextureManager;
    delete m_pBufferManager;
    delete m_pRenderSystem;
    m_Device.Close();
}

// Without a render manager the flag stays false, so a later call can try again. A render system
// that is already active stays so.
void OrvoGLBackend::Register() {
    if (m_bRegistered || !m_pRenderSystem) return;
    if (OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr()) {
        manager->RegisterRenderSystem(m_pRenderSystem);
        if (!manager->GetRenderSystem()) manager->SetRenderSystem(m_pRenderSystem);
        m_bRegistered = true;
    }
}

void OrvoGLBackend::Unregister() {
    if (!m_bRegistered) return;
    if (OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr()) {
        manager->UnregisterRenderSystem(m_pRenderSystem);
        // Clears the active render system only if it is this one.
        if (manager->GetRenderSystem() == m_pRenderSystem) manager->SetRenderSystem(nullptr);
    }
    m_bRegistered = false;
}
