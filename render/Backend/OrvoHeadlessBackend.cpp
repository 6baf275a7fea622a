#include "Backend/OrvoHeadlessBackend.h"

#if __has_include("Render/OrvoRenderManager.h")
#include "Render/OrvoRenderManager.h"
#define ORVO_HEADLESS_HAS_MANAGER 1
#endif

#if __has_include("Buffer/OrvoBuffer.h")
#include "Backend/OrvoHeadlessBuffer.h"
#define ORVO_HEADLESS_HAS_BUFFERS 1
#endif

#include "Backend/OrvoHeadlessTexture.h"

OrvoHeadlessBackend::OrvoHeadlessBackend(const OrvoHeadlessSettings& settings)
    : m_pRenderSystem(new OrvoHeadlessRenderSystem(settings)) {
#ifdef ORVO_HEADLESS_HAS_BUFFERS
    m_pBufferManager = new OrvoHeadlessBufferManager();
#endif
#ifdef ORVO_HEADLESS_HAS_TEXTURES
    m_pTextureManager = new OrvoHeadlessTextureManager();
#endif
}

OrvoHeadlessBackend::~OrvoHeadlessBackend() {
    Unregister();
#ifdef ORVO_HEADLESS_HAS_TEXTURES
    delete m_pTextureManager;
#endif
#ifdef ORVO_HEADLESS_HAS_BUFFERS
    delete m_pBufferManager;
#endif
    delete m_pRenderSystem;
}

void OrvoHeadlessBackend::Register() {
#ifdef ORVO_HEADLESS_HAS_MANAGER
    if (m_bRegistered || !m_pRenderSystem) return;
    if (OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr()) {
        manager->RegisterRenderSystem(m_pRenderSystem);
        m_bRegistered = true;
    }
#endif
}

void OrvoHeadlessBackend::Unregister() {
#ifdef ORVO_HEADLESS_HAS_MANAGER
    if (!m_bRegistered) return;
    if (OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr())
        manager->UnregisterRenderSystem(m_pRenderSystem);
#endif
    m_bRegistered = false;
}
