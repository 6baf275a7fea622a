/*
 * Brings the engine core up in a fixed order, picks and starts a render back end, and takes
 * everything down again. The constructor first builds the stacks, buffers and managers, then tries
 * the OpenGL plug-in and after it the headless one. A plug-in counts as started once a render
 * system stands in the manager's list, and the first one there becomes current. The destructor
 * depends on the same order in reverse, because managers reach each other through singletons while
 * they are being destroyed.
 */
#include "Engine/OrvoRenderManager.h"

#include <cstdlib>
#include <new>

#include "Animation/OrvoAnimation.h"
#include "Animation/OrvoAnimationSource.h"
#include "Common/OrvoAssert.h"
#include "Common/OrvoCoreInit.h"
#include "Effect/OrvoEffectManager.h"
#include "Effect/OrvoEffectSourceManager.h"
#include "Font/OrvoFontManager.h"
#include "Math/OrvoInterpolatorManager.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoStack.h"
#include "Mesh/OrvoCharacter.h"
#include "Mesh/OrvoModelManager.h"
#include "Physics/OrvoPhyResourceManager.h"
#include "Render/OrvoRenderSystem.h"
#include "Render/OrvoRenderWindow.h"
#include "Render/OrvoRenderWorkBuffer.h"
#include "Resource/OrvoMiscResource.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoShaderSource.h"
#include "platform/Report.h"

namespace {

const char* const kSourceName = ".\\Render\\OrvoRenderManager";

// Shared by the whole process and not reset by a manager, so a choice made here also holds for
// managers built later. It has to be set before the constructor runs, which is when the plug-in is
// picked.
OrvoRenderManager::BACKEND g_eBackEndChoice = OrvoRenderManager::BACKEND_DEFAULT;

// Members live on the engine heap; a block the heap cannot give leaves the member null.
template <class T>
T* Make() {
    // A raw engine-heap block with the object built in place, so it must be released through
    // Destroy and not with delete.
    void* block = OrvoMem_Alloc(static_cast<int>(sizeof(T)));
    return block ? new (block) T() : nullptr;
}

// The render work and packet buffers: 512 KiB each.
const unsigned int kRenderBufferSize = 0x80000;

template <class T>
T* MakeBuffer() {
    // Only the object itself is allocated here; the buffer size goes to its constructor.
    void* block = OrvoMem_Alloc(static_cast<int>(sizeof(T)));
    return block ? new (block) T(kRenderBufferSize) : nullptr;
}

// Takes the pointer by reference and clears it after the destructor has run, so code that runs
// later in the teardown sees null through the getters.
template <class T>
void Destroy(T*& object) {
    if (!object) return;
    object->~T();
    OrvoMem_Free(object);
    object = nullptr;
}

// Installed as a plain function and finds the manager at each call; with no manager alive, the
// object is not recorded.
void RegisterWithManager(void* object, OrvoGlobalDestroy destroy) {
    if (OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr())
        manager->RegisterGlobal(object, destroy);
}

// Can be asked before a render system or window exists, so each step falls back to null.
void* PrimaryWindowHandle() {
    OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr();
    OrvoRenderSystem* system = manager ? manager->GetRenderSystem() : nullptr;
    OrvoRenderWindow* window = system ? system->GetPrimaryRenderWindow() : nullptr;
    return window ? reinterpret_cast<void*>(window->GetHandle()) : nullptr;
}

OrvoRenderSystem* CurrentSystem() {
    OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr();
    return manager ? manager->GetRenderSystem() : nullptr;
}

OrvoRenderCapability* CurrentCapability() {
    OrvoRenderSystem* system = CurrentSystem();
    return system ? system->GetCap() : nullptr;
}

}  // namespace

// The order matters: loadBackEnd asks the resource group manager for the plug-in root, and that
// manager is made in construct().
OrvoRenderManager::OrvoRenderManager() {
    construct();
    loadPlugins();
}

OrvoRenderManager::OrvoRenderManager(OrvoRenderSystem* system) {
    construct();
    // With a null system the manager comes up with no current render system, and no plug-in is
    // loaded in its place. In both cases m_hPlugin stays null, so unloadPlugins has nothing to do.
    if (system) {
        RegisterRenderSystem(system);
        m_pRenderSystem = system;
    }
}

void OrvoRenderManager::construct() {
    // Everything below runs on what the core's initialisation makes: the matrix default, the
    // registered classes, the engine heap.
    m_bCoreOwner = OrvoCore_Init();
    // Globals that engine code makes on first use are released with the engine.
    OrvoCore_SetGlobalRegistrar(&RegisterWithManager);
    // These queries look up the current manager and system each time they are called, so they can
    // be installed before a render system is chosen.
    OrvoAssert::SetOwnerWindowQuery(&PrimaryWindowHandle);
    OrvoRenderCapability::SetCurrentQuery(&CurrentCapability);
    OrvoRenderSystem::SetCurrentQuery(&CurrentSystem);
    m_pMatrixStack = Make<OrvoMatrixStack>();
    m_pRenderStateStack = Make<OrvoRenderStateStack>();
    m_pColorStack = Make<OrvoColorStack>();
    m_pInterpolatorManager = Make<OrvoInterpolatorManager>();
    m_pRenderWorkBuffer = MakeBuffer<OrvoRenderWorkBuffer>();
    m_pRenderPacketBuffer = MakeBuffer<OrvoRenderPacketBuffer>();
    // Must come before the resource managers: OrvoEffectSourceManager, for one, looks up this
    // singleton in its constructor and skips its registration when there is none.
    m_pResourceGroupManager = Make<OrvoResourceGroupManager>();
    m_pModelManager = Make<OrvoModelManager>();
    m_pAnimationSourceManager = Make<OrvoAnimationSourceManager>();
    m_pAnimationManager = Make<OrvoAnimationManager>();
    m_pShaderSourceManager = Make<OrvoShaderSourceManager>();
    m_pShaderManager = Make<OrvoShaderManager>();
    m_pEffectSourceManager = Make<OrvoEffectSourceManager>();
    m_pEffectManager = Make<OrvoEffectManager>();
    m_pFontManager = Make<OrvoFontManager>();
    m_pPhyResourceManager = Make<OrvoPhyResourceManager>();
    m_pMiscResourceManager = Make<OrvoMiscResourceManager>();
    m_pCharacterManager = Make<OrvoCharacterManager>();
}

OrvoString OrvoRenderManager::MakePluginPath(const OrvoString& root) {
    return root + platform::kRenderModulePath;
}

OrvoString OrvoRenderManager::MakePluginPath(const OrvoString& root, BACKEND backEnd) {
    // BACKEND_DEFAULT also ends up with the headless path; only BACKEND_GL has a tagged file name
    // here.
    if (backEnd != BACKEND_GL) return MakePluginPath(root);
    return root + platform::RenderModulePath(platform::kRenderModuleTagGL).c_str();
}

void OrvoRenderManager::SetBackEndChoice(BACKEND backEnd) {
    g_eBackEndChoice = backEnd;
}

OrvoRenderManager::BACKEND OrvoRenderManager::ParseBackEnd(const char* text) {
    if (!text) return BACKEND_DEFAULT;
    if (OrvoString::ICmp(text, "gl") == 0 || OrvoString::ICmp(text, "opengl") == 0) return BACKEND_GL;
    if (OrvoString::ICmp(text, "headless") == 0) return BACKEND_HEADLESS;
    return BACKEND_DEFAULT;
}

OrvoRenderManager::BACKEND OrvoRenderManager::GetBackEndChoice() {
    if (g_eBackEndChoice != BACKEND_DEFAULT) return g_eBackEndChoice;
    // An unset or unrecognised variable parses to BACKEND_DEFAULT and falls through to the
    // configured value. ORVO_RENDER=GL selects OpenGL, while ORVO_RENDER=other behaves as if it
    // were not set.
    const BACKEND fromEnvironment = ParseBackEnd(std::getenv("ORVO_RENDER"));
    if (fromEnvironment != BACKEND_DEFAULT) return fromEnvironment;
    // The configured value can be read only once a resource group manager exists; asked earlier,
    // the answer is BACKEND_DEFAULT.
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        return ParseBackEnd(groups->GetRenderBackEnd().c_str());
    return BACKEND_DEFAULT;
}

bool OrvoRenderManager::loadBackEnd(BACKEND backEnd, std::string& why) {
    const OrvoString root = m_pResourceGroupManager ? m_pResourceGroupManager->GetPluginRoot() : OrvoString();
    const OrvoString path = MakePluginPath(root, backEnd);
    std::string error;
    platform::ModuleHandle module = platform::LoadModule(path.c_str(), &error);
    typedef void (*StartFunction)();
    typedef const char* (*ErrorFunction)();
    StartFunction start =
        module ? reinterpret_cast<StartFunction>(platform::FindModuleExport(module, "DllStartPlugin"))
               : nullptr;
    if (start) start();
    // The start function returns nothing, so success is judged by the list alone. This relies on
    // the list being empty before the call; an entry already there would pass for a started
    // plug-in.
    if (m_listRenderSystems.Num() > 0) {
        m_hPlugin = module;
        m_pRenderSystem = m_listRenderSystems[0];
        m_eLoadedBackEnd = backEnd;
        return true;
    }
    // A back end that cannot start says why, when it can.
    ErrorFunction reason =
        module ? reinterpret_cast<ErrorFunction>(platform::FindModuleExport(module, "OrvoRenderPluginError"))
               : nullptr;
    // Copied into a std::string because the module that supplies the text is released further
    // down.
    if (reason && reason() && *reason()) error = reason();
    // Tells three failures apart: the module did not load, it lacks the start export, or it
    // started without registering a system. The path follows, then the detail in brackets when
    // there is one.
    why = std::string(module ? (start ? "The render plug-in registered no render system: "
                                      : "The render plug-in has no DllStartPlugin: ")
                             : "Cannot load the render plug-in: ") +
          path.c_str() + (error.empty() ? "" : " (" + error + ")");
    // Without its configuration the engine does not know the plug-in folder: that is what is
    // missing, not the plug-in.
    const OrvoString problem =
        m_pResourceGroupManager ? m_pResourceGroupManager->GetConfigurationProblem() : OrvoString();
    if (!problem.IsEmpty())
        why = std::string(problem.c_str()) +
              ", so the plug-in folder it names is unknown and the render plug-in cannot be found. " + why;
    // The stop export is called even though no system was registered, so that a partly completed
    // start can be undone. It has to run before the release, while the module's code is still
    // loaded.
    if (module) {
        typedef void (*StopFunction)();
        if (StopFunction stop =
                reinterpret_cast<StopFunction>(platform::FindModuleExport(module, "DllStopPlugin")))
            stop();
        platform::ReleaseModule(module);
    }
    return false;
}

void OrvoRenderManager::loadPlugins() {
    const BACKEND choice = GetBackEndChoice();
    std::string why;
    // BACKEND_DEFAULT takes this branch too. Even an explicit request for OpenGL goes on to the
    // headless back end when it fails; the choice only changes how the failure is made known.
    if (choice != BACKEND_HEADLESS) {
        if (loadBackEnd(BACKEND_GL, why)) return;
        // Asked for by name, the missing hardware back end is worth a report; by default it
        // only means there is no display or no OpenGL 3.3 here.
        const std::string note =
            "The OpenGL render back end cannot start; the headless back end draws instead. " + why;
        if (choice == BACKEND_GL)
            OrvoAssert::Report("m_pRenderSystem", note.c_str(), kSourceName, "OrvoRenderManager::loadPlugins",
                               __LINE__);
        else
            platform::WriteDebugOutput(note + "\n");
    }
    // A failure here overwrites the text left by the OpenGL attempt, so the final report gives the
    // headless reason alone.
    if (loadBackEnd(BACKEND_HEADLESS, why)) return;
    // Nothing of the engine works without a render system.
    OrvoAssert::Report("m_pRenderSystem", why.c_str(), kSourceName, "OrvoRenderManager::loadPlugins",
                       __LINE__);
    platform::FatalError(why.c_str());
}

void OrvoRenderManager::unloadPlugins() {
    // The handle is set only after a successful load and cleared below, so a second call does
    // nothing.
    if (!m_hPlugin) return;
    typedef void (*StopFunction)();
    StopFunction stop =
        reinterpret_cast<StopFunction>(platform::FindModuleExport(m_hPlugin, "DllStopPlugin"));
    if (stop) stop();
    platform::ReleaseModule(m_hPlugin);
    m_hPlugin = nullptr;
}

OrvoRenderManager::~OrvoRenderManager() {
    // Done while all managers are still alive, because unloading a resource can reach into others:
    // an effect source removes its effects and shaders from their managers.
    if (m_pResourceGroupManager) m_pResourceGroupManager->DestroyAllResourceGroups();
    // The reverse of their creation.
    Destroy(m_pCharacterManager);
    Destroy(m_pMiscResourceManager);
    Destroy(m_pPhyResourceManager);
    Destroy(m_pFontManager);
    Destroy(m_pEffectManager);
    Destroy(m_pEffectSourceManager);
    Destroy(m_pShaderManager);
    Destroy(m_pShaderSourceManager);
    Destroy(m_pAnimationManager);
    Destroy(m_pAnimationSourceManager);
    Destroy(m_pModelManager);
    // The module's code is gone after this call, so the managers that hold resources are taken
    // down first.
    unloadPlugins();
    // Outlives the resource managers because their destructors may still call it, as the effect
    // source manager does to unregister itself.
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
    // The entries move to a local map, so a destroy routine that calls UnregisterGlobal changes
    // the emptied member and not the map being walked.
    globals.swap(m_mapGlobals);
    for (const GlobalMap::value_type& entry : globals) {
        if (entry.second)
            entry.second(entry.first);
        else
            OrvoMem_Free(entry.first);
    }
    // From here on, nothing may call back into a manager that is going away.
    OrvoAssert::SetOwnerWindowQuery(nullptr);
    OrvoRenderCapability::SetCurrentQuery(nullptr);
    OrvoRenderSystem::SetCurrentQuery(nullptr);
    if (OrvoAssert* reporter = OrvoAssert::GetSingletonPtr()) delete reporter;
    // Drops the pointers only; the render systems themselves are not deleted here.
    m_listRenderSystems.Clear();
    m_pRenderSystem = nullptr;
    if (m_bCoreOwner) OrvoCore_Shutdown();
}

void OrvoRenderManager::RegisterRenderSystem(OrvoRenderSystem* system) {
    // Does not make the system current and does not look for duplicates; a system registered twice
    // is listed twice.
    m_listRenderSystems.Append(system);
}

void OrvoRenderManager::UnregisterRenderSystem(OrvoRenderSystem* system) {
    const int index = m_listRenderSystems.FindIndex(system);
    if (index >= 0) m_listRenderSystems.RemoveIndex(index);
}

void OrvoRenderManager::RegisterGlobal(void* object, GlobalDestroy destroy) {
    if (!object) return;
    m_mapGlobals.insert(GlobalMap::value_type(object, destroy));
}

void OrvoRenderManager::UnregisterGlobal(void* object) {
    // Only forgets the object. Releasing it is then up to the caller, and an address that is not
    // listed is ignored.
    m_mapGlobals.erase(object);
}
