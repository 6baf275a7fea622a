#pragma once

// The root of the engine core. Making it brings the core up: the math tables, the three render
// stacks, the interpolator manager, the resource group manager and the resource managers, and
// last the render plug-in, whose first registered render system becomes current. Destroying it
// takes everything down in the reverse order and releases the globals that engine code made on
// first use.

#include <map>
#include <string>

#include "Common/OrvoArray.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStdContainers.h"
#include "Common/OrvoString.h"
#include "platform/Module.h"

class OrvoRenderSystem;
class OrvoMatrixStack;
class OrvoRenderStateStack;
class OrvoColorStack;
class OrvoInterpolatorManager;
class OrvoResourceGroupManager;
class OrvoShaderSourceManager;
class OrvoShaderManager;
class OrvoMiscResourceManager;
class OrvoFontManager;
class OrvoPhyResourceManager;
class OrvoResourceManager;
class OrvoRenderWorkBuffer;
class OrvoRenderPacketBuffer;
class OrvoModelManager;
class OrvoAnimationSourceManager;
class OrvoAnimationManager;
class OrvoEffectSourceManager;
class OrvoEffectManager;
class OrvoCharacterManager;

class ORVO_EXPORT OrvoRenderManager : public OrvoSingleton<OrvoRenderManager> {
public:
    ORVO_HEAP_OPERATORS

    // The render back ends the manager can load. By default it loads the OpenGL one when it
    // starts (a display and OpenGL 3.3 are there) and the headless one otherwise.
    enum BACKEND { BACKEND_DEFAULT = 0, BACKEND_HEADLESS = 1, BACKEND_GL = 2 };

    typedef void (*GlobalDestroy)(void* object);
    typedef OrvoStdMap<void*, GlobalDestroy> GlobalMap;

    // Loads the render plug-in from "Render/" below the plug-in root.
    OrvoRenderManager();
    // Uses the given render system instead of loading the plug-in (hosts and tests that bring
    // their own back end). The system stays the caller's.
    explicit OrvoRenderManager(OrvoRenderSystem* system);
    ~OrvoRenderManager();
    OrvoRenderManager(const OrvoRenderManager&) = delete;
    OrvoRenderManager& operator=(const OrvoRenderManager&) = delete;

    void RegisterRenderSystem(OrvoRenderSystem* system);
    // The current system stays current.
    void UnregisterRenderSystem(OrvoRenderSystem* system);
    void SetRenderSystem(OrvoRenderSystem* system) { m_pRenderSystem = system; }
    OrvoRenderSystem* GetRenderSystem() const { return m_pRenderSystem; }
    const OrvoArray<OrvoRenderSystem*>& GetRenderSystems() const { return m_listRenderSystems; }

    // An object released when the engine goes down: destroy(object), or OrvoMem_Free without a
    // routine. An address already listed keeps its first routine.
    void RegisterGlobal(void* object, GlobalDestroy destroy);
    void UnregisterGlobal(void* object);
    const GlobalMap& GetGlobals() const { return m_mapGlobals; }

    OrvoMatrixStack* GetMatrixStack() const { return m_pMatrixStack; }
    OrvoRenderStateStack* GetRenderStateStack() const { return m_pRenderStateStack; }
    OrvoColorStack* GetColorStack() const { return m_pColorStack; }

    // The plug-in file: the plug-in root followed directly by the render module's path (the
    // headless back end's, or that of the back end with the given file tag).
    static OrvoString MakePluginPath(const OrvoString& root);
    static OrvoString MakePluginPath(const OrvoString& root, BACKEND backEnd);

    // The back end the next manager loads: the one set here when it is not BACKEND_DEFAULT
    // (tests), else the environment variable ORVO_RENDER ("gl" or "headless"), else the
    // "Render" element beside the plug-in location in "Resources.xml", else the default.
    static void SetBackEndChoice(BACKEND backEnd);
    static BACKEND GetBackEndChoice();
    // "gl" (or "opengl") and "headless", in any letter case; anything else is the default.
    static BACKEND ParseBackEnd(const char* text);
    // The back end that was loaded; BACKEND_DEFAULT when the system was handed in or none loaded.
    BACKEND GetLoadedBackEnd() const { return m_eLoadedBackEnd; }

private:
    void construct();
    void loadPlugins();
    // Loads and starts one back end; false (with why) when it registers no render system, in
    // which case it is stopped and released again.
    bool loadBackEnd(BACKEND backEnd, std::string& why);
    void unloadPlugins();

    platform::ModuleHandle m_hPlugin = nullptr;
    BACKEND m_eLoadedBackEnd = BACKEND_DEFAULT;
    // The manager brought the engine core up, and takes it down again when it goes.
    bool m_bCoreOwner = false;
    OrvoRenderSystem* m_pRenderSystem = nullptr;
    OrvoArray<OrvoRenderSystem*> m_listRenderSystems;
    OrvoMatrixStack* m_pMatrixStack = nullptr;
    OrvoRenderStateStack* m_pRenderStateStack = nullptr;
    OrvoColorStack* m_pColorStack = nullptr;
    OrvoInterpolatorManager* m_pInterpolatorManager = nullptr;
    OrvoRenderWorkBuffer* m_pRenderWorkBuffer = nullptr;
    OrvoRenderPacketBuffer* m_pRenderPacketBuffer = nullptr;
    // Construction and destruction keep the managers in this order.
    OrvoResourceGroupManager* m_pResourceGroupManager = nullptr;
    OrvoModelManager* m_pModelManager = nullptr;
    OrvoAnimationSourceManager* m_pAnimationSourceManager = nullptr;
    OrvoAnimationManager* m_pAnimationManager = nullptr;
    OrvoShaderSourceManager* m_pShaderSourceManager = nullptr;
    OrvoShaderManager* m_pShaderManager = nullptr;
    OrvoEffectSourceManager* m_pEffectSourceManager = nullptr;
    OrvoEffectManager* m_pEffectManager = nullptr;
    OrvoFontManager* m_pFontManager = nullptr;
    OrvoPhyResourceManager* m_pPhyResourceManager = nullptr;
    OrvoMiscResourceManager* m_pMiscResourceManager = nullptr;
    OrvoCharacterManager* m_pCharacterManager = nullptr;
    GlobalMap m_mapGlobals;
};
