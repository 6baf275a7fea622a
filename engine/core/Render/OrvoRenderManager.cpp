/*
 * Brings the engine's core managers up in a fixed order, obtains a render system and takes
 * everything down again. The render system is either handed in by the caller or comes from a
 * plug-in module, whose start routine is expected to add one to the manager's list through
 * RegisterRenderSystem. Objects recorded with RegisterGlobal, directly or through the registrar
 * hook, are released by the destructor after the managers are gone. Members whose allocation
 * failed stay null and are skipped at teardown.
 */
#include "Render/OrvoRenderManager.h"

#include <new>

#include "Common/OrvoAssert.h"
#include "Common/OrvoCoreInit.h"
#include "Common/OrvoReportSink.h"
#include "Common/OrvoStack.h"
#include "Font/OrvoFontManager.h"
#include "Math/OrvoInterpolatorManager.h"
#include "Math/OrvoMath.h"
#include "Mesh/OrvoModelManager.h"
#include "Physics/OrvoPhyResourceManager.h"
#include "Render/OrvoRenderSystem.h"
#include "Render/OrvoRenderWindow.h"
#include "Render/OrvoRenderWorkBuffer.h"
#include "Resource/OrvoMiscResource.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoShaderSource.h"

namespace {

const char* const kSourceName = ".\\Render\\OrvoRenderManager";

// Members live on the engine heap; a block the heap cannot give leaves the member null.
template <class T>
T* Make() {
    void* block = OrvoMem_Alloc(static_cast<int>(sizeof(T)));
    return block ? new (block) T() : nullptr;
}

// The render work and packet buffers: 512 KiB each.
const unsigned int kRenderBufferSize = 0x80000;

// Differs from Make only in handing the constructor the buffer size; the block allocated here
// holds just the object itself.
template <class T>
T* MakeBuffer() {
    void* block = OrvoMem_Alloc(static_cast<int>(sizeof(T)));
    return block ? new (block) T(kRenderBufferSize) : nullptr;
}

// Placement new in Make and MakeBuffer means the destructor has to be run by hand before the block
// returns to the engine heap; plain delete would not match. The pointer is taken by reference so
// that the member itself becomes null and a repeated call does nothing.
template <class T>
void Destroy(T*& object) {
    if (!object) return;
    object->~T();
    OrvoMem_Free(object);
    object = nullptr;
}

// The manager is looked up at each call, so an object made while there is none is not recorded and
// nobody here releases it.
void RegisterWithManager(void* object, OrvoGlobalDestroy destroy) {
    if (OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr())
        manager->RegisterGlobal(object, destroy);
}

// Gives null as soon as one link from manager to window is absent, so a report can ask for its
// owner window before any render system exists.
void* PrimaryWindowHandle() {
    OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr();
    OrvoRenderSystem* system = manager ? manager->GetRenderSystem() : nullptr;
    OrvoRenderWindow* window = system ? system->GetPrimaryRenderWindow() : nullptr;
    return window ? reinterpret_cast<void*>(window->GetHandle()) : nullptr;
}

}  // namespace

OrvoRenderManager::OrvoRenderManager()
    : m_hPlugin(nullptr),
      m_pRenderSystem(nullptr),
      m_pMatrixStack(nullptr),
      m_pRenderStateStack(nullptr),
      m_pColorStack(nullptr),
      m_pInterpolatorManager(nullptr),
      m_pRenderWorkBuffer(nullptr),
      m_pRenderPacketBuffer(nullptr),
      m_pResourceGroupManager(nullptr),
      m_pModelManager(nullptr),
      m_pShaderSourceManager(nullptr),
      m_pShaderManager(nullptr),
      m_pFontManager(nullptr),
      m_pPhyResourceManager(nullptr),
      m_pMiscResourceManager(nullptr) {
    // Has to precede loadPlugins, which asks the resource group manager for the plug-in root.
    construct();
    loadPlugins();
}

OrvoRenderManager::OrvoRenderManager(OrvoRenderSystem* system)
    : m_hPlugin(nullptr),
      m_pRenderSystem(nullptr),
      m_pMatrixStack(nullptr),
      m_pRenderStateStack(nullptr),
      m_pColorStack(nullptr),
      m_pInterpolatorManager(nullptr),
      m_pRenderWorkBuffer(nullptr),
      m_pRenderPacketBuffer(nullptr),
      m_pResourceGroupManager(nullptr),
      m_pModelManager(nullptr),
      m_pShaderSourceManager(nullptr),
      m_pShaderManager(nullptr),
      m_pFontManager(nullptr),
      m_pPhyResourceManager(nullptr),
      m_pMiscResourceManager(nullptr) {
    construct();
    // No module is loaded on this path, so unloadPlugins later returns at once. The destructor
    // only forgets the system and does not delete it; a null system leaves m_pRenderSystem null
    // without a fatal error.
    if (system) {
        RegisterRenderSystem(system);
        m_pRenderSystem = system;
    }
}

// The hooks are installed before the managers are made, so that they are in place while the
// managers' constructors run. A manager added here also needs a Destroy at the mirrored position
// in the destructor.
void OrvoRenderManager::construct() {
    // Globals that engine code makes on first use are released with the engine.
    OrvoCore_SetGlobalRegistrar(&RegisterWithManager);
    OrvoAssert::SetOwnerWindowQuery(&PrimaryWindowHandle);
    OrvoMath::Init();
    m_pMatrixStack = Make<OrvoMatrixStack>();
    m_pRenderStateStack = Make<OrvoRenderStateStack>();
    m_pColorStack = Make<OrvoColorStack>();
    m_pInterpolatorManager = Make<OrvoInterpolatorManager>();
    m_pRenderWorkBuffer = MakeBuffer<OrvoRenderWorkBuffer>();
    m_pRenderPacketBuffer = MakeBuffer<OrvoRenderPacketBuffer>();
    m_pResourceGroupManager = Make<OrvoResourceGroupManager>();
    m_pModelManager = Make<OrvoModelManager>();
    // The animation source and animation managers follow here once they exist.
    m_pShaderSourceManager = Make<OrvoShaderSourceManager>();
    m_pShaderManager = Make<OrvoShaderManager>();
    // Effect source and effect managers come before the font manager once they exist.
    m_pFontManager = Make<OrvoFontManager>();
    m_pPhyResourceManager = Make<OrvoPhyResourceManager>();
    m_pMiscResourceManager = Make<OrvoMiscResourceManager>();
    // The character manager comes last.
}

OrvoString OrvoRenderManager::MakePluginPath(const OrvoString& root) {
    // No separator is inserted; it has to come from one of the two parts.
    return root + platform::kRenderModulePath;
}

// The start routine returns nothing, so success is judged by whether the list has an entry
// afterwards. If several systems were registered, the first one is used.
void OrvoRenderManager::loadPlugins() {
    const OrvoString root = m_pResourceGroupManager ? m_pResourceGroupManager->GetPluginRoot() : OrvoString();
    const OrvoString path = MakePluginPath(root);
    std::string error;
    m_hPlugin = platform::LoadModule(path.c_str(), &error);
    typedef void (*StartFunction)();
    StartFunction start =
        m_hPlugin ? reinterpret_cast<StartFunction>(platform::FindModuleExport(m_hPlugin, "DllStartPlugin"))
                  : nullptr;
    if (start) start();
    if (m_listRenderSystems.Num() > 0) {
        m_pRenderSystem = m_listRenderSystems[0];
        return;
    }
    // Nothing of the engine works without a render system.
    const OrvoString message =
        OrvoString(m_hPlugin ? (start ? "The render plug-in registered no render system: "
                                      : "The render plug-in has no DllStartPlugin: ")
                             : "Cannot load the render plug-in: ") +
        path + (error.empty() ? "" : " (") + error.c_str() + (error.empty() ? "" : ")");
    // The message names the stage that failed. With no module and the error text "not found", it
    // reads "Cannot load the render plug-in: ", the path, then " (not found)"; an empty error
    // drops the brackets.
    OrvoAssert::Report("m_pRenderSystem", message.c_str(), kSourceName, "OrvoRenderManager::loadPlugins",
                       __LINE__);
    OrvoFatalError(message.c_str());
}

void OrvoRenderManager::unloadPlugins() {
    if (!m_hPlugin) return;
    typedef void (*StopFunction)();
    StopFunction stop =
        reinterpret_cast<StopFunction>(platform::FindModuleExport(m_hPlugin, "DllStopPlugin"));
    // Must run before ReleaseModule, since the routine's code lives in the module. A module
    // without this export is simply released.
    if (stop) stop();
    platform::ReleaseModule(m_hPlugin);
    m_hPlugin = nullptr;
}

OrvoRenderManager::~OrvoRenderManager() {
    // Groups go first, while the managers created in construct still exist.
    if (m_pResourceGroupManager) m_pResourceGroupManager->DestroyAllResourceGroups();
    // The reverse of their creation.
    Destroy(m_pMiscResourceManager);
    Destroy(m_pPhyResourceManager);
    Destroy(m_pFontManager);
    Destroy(m_pShaderManager);
    Destroy(m_pShaderSourceManager);
    Destroy(m_pModelManager);
    // Although loaded last, the module outlives the managers destroyed above, so their destructors
    // can still reach its code. The stop routine in turn still finds the resource group manager,
    // buffers and stacks.
    unloadPlugins();
    Destroy(m_pResourceGroupManager);
    Destroy(m_pRenderPacketBuffer);
    Destroy(m_pRenderWorkBuffer);
    Destroy(m_pInterpolatorManager);
    Destroy(m_pColorStack);
    Destroy(m_pRenderStateStack);
    Destroy(m_pMatrixStack);
    // In ascending order of address; a routine may not register further globals with us.
    OrvoCore_SetGlobalRegistrar(nullptr);
    GlobalMap globals;
    // Swapping into a local keeps the loop valid if a destroy routine calls UnregisterGlobal: the
    // erase then acts on the emptied member, not on the map being walked.
    globals.swap(m_mapGlobals);
    for (const GlobalMap::value_type& entry : globals) {
        // An entry without a routine is freed as raw memory with no destructor call, so a null
        // routine suits only blocks from OrvoMem_Alloc.
        if (entry.second)
            entry.second(entry.first);
        else
            OrvoMem_Free(entry.first);
    }
    OrvoAssert::SetOwnerWindowQuery(nullptr);
    // Deleted after the globals, so their destroy routines can still report.
    if (OrvoAssert* reporter = OrvoAssert::GetSingletonPtr()) delete reporter;
    m_listRenderSystems.Clear();
    m_pRenderSystem = nullptr;
}

// Only extends the list; m_pRenderSystem is set by loadPlugins or the constructor.
void OrvoRenderManager::RegisterRenderSystem(OrvoRenderSystem* system) {
    m_listRenderSystems.Append(system);
}

void OrvoRenderManager::UnregisterRenderSystem(OrvoRenderSystem* system) {
    const int index = m_listRenderSystems.FindIndex(system);
    // A system that is not in the list is ignored.
    if (index >= 0) m_listRenderSystems.RemoveIndex(index);
}

void OrvoRenderManager::RegisterGlobal(void* object, GlobalDestroy destroy) {
    if (!object) return;
    m_mapGlobals.insert(GlobalMap::value_type(object, destroy));
}

// For an owner that releases its object early; an entry left behind would be released again by the
// destructor.
void OrvoRenderManager::UnregisterGlobal(void* object) {
    m_mapGlobals.erase(object);
}
