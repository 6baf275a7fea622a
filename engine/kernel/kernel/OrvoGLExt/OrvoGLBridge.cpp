/*
 * Starts and ends the engine's render manager, reaches its render windows by name and serves sound
 * files as engine streams. KernelStartEngine has to run first: until then the window calls do
 * nothing and KernelOpenSoundStream returns null. Sound handles travel as void pointers to
 * heap-made stream pointers, which the four stream callbacks cast back.
 */
#include "kernel/OrvoGLExt/OrvoGLBridge.h"

#include <new>

#include "Archive/OrvoDataStream.h"
#include "Engine/OrvoRenderManager.h"
#include "Math/OrvoColor.h"
#include "Render/OrvoRenderSystem.h"
#include "Render/OrvoRenderWindow.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "common/Utility.h"
#include "kernel/MessageBox.h"

namespace {

// The manager a start has set up. KernelResetEngineBridge clears this pointer alone, so
// KernelReleaseEngine works from the second one, which still knows what to delete.
OrvoRenderManager* g_pRenderManager = nullptr;
// The render manager made by an earlier start; kept for the end of the process.
OrvoRenderManager* g_pMadeRenderManager = nullptr;
CSndFileResSourceManager* g_pSoundManager = nullptr;

// Null when the manager, its render system or the window is missing, so callers need one test
// only. A null name is looked up as an empty one.
OrvoRenderWindow* WindowNamed(const char* name) {
    OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr();
    OrvoRenderSystem* system = manager != nullptr ? manager->GetRenderSystem() : nullptr;
    return system != nullptr ? system->GetRenderWindow(OrvoString(name != nullptr ? name : "")) : nullptr;
}

OrvoDataStreamPtr* Stream(void* source) {
    return static_cast<OrvoDataStreamPtr*>(source);
}

}  // namespace

CSndFileResSource::~CSndFileResSource() = default;

// Adds its file pattern first and then registers for the type "Sound", if a resource group manager
// exists.
CSndFileResSourceManager::CSndFileResSourceManager() {
    m_vecPatterns.push_back("*.ogg");
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->RegisterResourceManager("Sound", this);
}

// The type is withdrawn from the group manager before the resources are removed.
CSndFileResSourceManager::~CSndFileResSourceManager() {
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->UnregisterResourceManager("Sound");
    RemoveAll();
}

// The parameter list is ignored; a sound resource needs only its name, group, handle and loader.
OrvoResource* CSndFileResSourceManager::createImpl(const OrvoString& name, unsigned int handle,
                                                   const OrvoString& group, OrvoManualResourceLoader* loader,
                                                   const OrvoNameValuePairList*) {
    return new CSndFileResSource(this, name.c_str(), group.c_str(), handle, loader);
}

void KernelStartEngine(void* window, bool fullScreen, unsigned width, unsigned height, void* miscParams) {
    // Only a full-screen start needs a size here; a windowed one passes 0 on to the render system.
    if (fullScreen && (width == 0 || height == 0)) {
        KernelMessageBox("ORVO: Invalid render window resolution.\n");
        ORVO_KERNEL_FATAL();
    }
    if (g_pRenderManager != nullptr) {
        g_pRenderManager = nullptr;
        ORVO_KERNEL_FATAL();
    }
    g_pRenderManager = new OrvoRenderManager();
    if (g_pRenderManager == nullptr) ORVO_KERNEL_FATAL();
    g_pMadeRenderManager = g_pRenderManager;
    OrvoRenderSystem* system = g_pRenderManager->GetRenderSystem();
    if (system == nullptr) ORVO_KERNEL_FATAL();
    system->CreateRenderWindow(OrvoString("test"), width, height, fullScreen,
                               static_cast<OrvoWindowHandle>(window),
                               static_cast<const OrvoNameValuePairList*>(miscParams));
    // Made before the configuration below runs, so the "Sound" type is already registered when the
    // resource groups are set up.
    g_pSoundManager = new CSndFileResSourceManager;
    if (g_pSoundManager == nullptr) ORVO_KERNEL_FATAL();
    OrvoResourceGroupManager::GetSingleton().InitializeConfiguration();
}

void KernelResetEngineBridge() {
    g_pRenderManager = nullptr;
}

// Takes things down in reverse order: the sound manager, whose destructor still asks for the
// resource group manager, then the window, then the render manager. Both pointers end up null, so
// a second call does nothing.
void KernelReleaseEngine() {
    delete g_pSoundManager;
    g_pSoundManager = nullptr;
    if (g_pMadeRenderManager != nullptr) {
        if (OrvoRenderSystem* system = g_pMadeRenderManager->GetRenderSystem())
            if (system->GetRenderWindow(OrvoString("test")) != nullptr)
                system->DestroyRenderWindow(OrvoString("test"));
        delete g_pMadeRenderManager;
    }
    g_pMadeRenderManager = nullptr;
    g_pRenderManager = nullptr;
}

void* ORVO_GetMainRenderWindow() {
    return WindowNamed("test");
}

void KernelFitEngineWindow(unsigned width, unsigned height) {
    OrvoRenderWindow* window = WindowNamed("test");
    if (window == nullptr || width == 0 || height == 0) return;
    // Resizes only on a real change, so calling this repeatedly with the same size costs two
    // comparisons.
    if (window->GetWidth() != width || window->GetHeight() != height) window->Resize(width, height);
}

void ORVO_SetScene(const char* windowName, void* scene) {
    if (OrvoRenderWindow* window = WindowNamed(windowName)) window->SetScene(static_cast<OrvoScene*>(scene));
}

void ORVO_SetBackgroundColor(const char* windowName, float red, float green, float blue, float alpha) {
    if (OrvoRenderWindow* window = WindowNamed(windowName))
        window->SetBackgroundColor(OrvoColor(red, green, blue, alpha));
}

void* ORVO_GetResourceGroupManager() {
    return OrvoResourceGroupManager::GetSingletonPtr();
}

void* ORVO_GetD3DDevice() {
    return nullptr;
}

// Finds the resource by name, loads it and wraps its data stream in a heap-made handle. Null comes
// back for a null name, before the engine start, for an unknown resource and for a resource
// without a stream.
void* KernelOpenSoundStream(const char* name) {
    if (name == nullptr || g_pSoundManager == nullptr) return nullptr;
    OrvoResourcePtr resource = g_pSoundManager->Get(OrvoString(name), OrvoString(""));
    if (resource.IsNull()) return nullptr;
    resource->Load(0);
    OrvoDataStreamPtr* handle = new (std::nothrow) OrvoDataStreamPtr(resource->GetDataStream());
    if (handle == nullptr) ORVO_KERNEL_FATAL();
    // An empty handle is deleted here, so a caller never receives one that it would have to close
    // for nothing.
    if (handle->IsNull()) {
        delete handle;
        return nullptr;
    }
    return handle;
}

size_t KernelSoundStreamRead(void* buffer, size_t elementSize, size_t count, void* source) {
    // A missing stream reads as 0 elements, which a reader of the fread kind takes as the end.
    if (source == nullptr || Stream(source)->IsNull()) return 0;
    return (*Stream(source))
        ->Read(buffer, static_cast<unsigned int>(elementSize), static_cast<unsigned int>(count));
}

int KernelSoundStreamSeek(void* source, int64_t offset, int origin) {
    // The Vorbis reader takes -1 from its seek callback as a stream that cannot be sought.
    if (source == nullptr || Stream(source)->IsNull()) return -1;
    (*Stream(source))->Seek(static_cast<int>(offset), static_cast<unsigned int>(origin));
    return 0;
}

int KernelSoundStreamClose(void* source) {
    if (source == nullptr) return -1;
    // Frees the handle itself, so the caller must not pass it to any of the callbacks again.
    delete Stream(source);
    return 0;
}

long KernelSoundStreamTell(void* source) {
    // Without a stream there is no position, and -1 says so as ftell does.
    if (source == nullptr || Stream(source)->IsNull()) return -1;
    return static_cast<long>((*Stream(source))->Tell());
}
