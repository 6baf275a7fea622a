#include "kernel/system.h"

#include "common/LinkList.h"
#include "common/Utility.h"
#include "kernel/FrameController.h"
#include "kernel/KernelSeams.h"
#include "kernel/OrvoGLExt/OrvoGLBridge.h"
#include "kernel/PyScriptHost.h"
#include "kernel/event.h"
#include "kernel/framework.h"
#include "kernel/ime.h"
#include "kernel/input.h"
#include "kernel/scheduler.h"
#include "kernel/serialize.h"
#include "kernel/window.h"
#include "kernel/winmsg.h"
#include "platform/WindowMessage.h"
#include "sound/OrvoSound.h"

namespace {

const char* const kVersion = "0.5.1.0103";

struct CSystemState {
    bool nativeHost = false;
    bool ready = false;
    bool terminated = false;
    bool fullScreen = false;
    unsigned width = 0;
    unsigned height = 0;
    bool debugSimpleSystem = false;
    ORVO_CInitArg* registered = nullptr;
    CAccuTimer* clock = nullptr;
};

CSystemState g_system;
// Stands for the desktop as a parent window.
char g_desktopWindow;

void StartBasics() {
    if (g_system.clock != nullptr) {
        g_system.clock = nullptr;
        ORVO_KERNEL_FATAL();
    }
    g_system.clock = new CAccuTimer;
    if (g_system.clock == nullptr) ORVO_KERNEL_FATAL();
    KernelCreateLinkNodePool();
    KernelCreateFrameControllers();
}

void StartSerialisation() {
    CSerializeSystem::Create();
    if (CSerializeSystem::GetSingletonPtr() == nullptr) ORVO_KERNEL_FATAL();
}

}  // namespace

ORVO_CInitArg::~ORVO_CInitArg() {
    if (g_system.registered == this) g_system.registered = nullptr;
}

bool ORVO_CInitArg::Register(bool topmost, bool fakeFullScreen) {
    bool result = true;
    g_system.registered = this;
    if (topmost) {
        if (m_pCrWinArg != nullptr)
            m_pCrWinArg->m_WinStyleEx |= platform::style::ExTopmost;
        else
            result = false;
    }
    if (m_pCrWinArg != nullptr) KernelSetSavedStyles(m_pCrWinArg->m_WinStyleEx, m_pCrWinArg->m_WinStyle);
    m_bRequestFakeFullScreen = false;
    if (fakeFullScreen) {
        if (m_pCrWinArg == nullptr) return false;
        m_pCrWinArg->m_hParentWin = &g_desktopWindow;
        m_pCrWinArg->m_WinStyleEx = topmost ? platform::style::ExTopmost : 0;
        m_pCrWinArg->m_WinStyle = platform::style::Popup;
        m_bRequestFakeFullScreen = true;
    }
    return result;
}

void ORVO_InitSystem(bool console, ORVO_EConsoleShowAttr showAttribute, bool fullScreen, unsigned width,
                     unsigned height, const char16_t* title) {
    g_system.fullScreen = fullScreen;
    g_system.width = width;
    g_system.height = height;
    // COM and the 1 ms timer period have no counterpart here: threads need no apartment, and
    // the platform's sleeps already have millisecond resolution.
    if (g_system.nativeHost) KernelScriptHost().StartInterpreter();
    g_system.ready = false;
    g_system.terminated = false;

    CConsole& kernelConsole = CConsole::Instance();
    kernelConsole.SetCreated(true);
    if (console) {
        kernelConsole.Open();
        kernelConsole.SetShowAttribute(showAttribute);
    }
    kernelConsole.Print("\nORVO <%s> Version: %s\n\n", g_system.nativeHost ? "cpp user" : "python user",
                        kVersion);

    StartBasics();
    InitEventSystem();
    if (KernelIsDefaultInput()) KernelInstallDeviceInput();
    KernelStartKeyboard();
    KernelStartJoystick();
    CScheduler::Start();
    StartSerialisation();
    CIME::Start();
    KernelResetEngineBridge();
    KernelScriptHost().StartCodeBuffers();
    KernelCreateGameWindow(fullScreen, width, height, title);
    ORVO_SetGameWinPos(0, 0, 500, 500);
    kernelConsole.SetWindowPos(500, 0, 500, 750);
    ORVO_InitSoundModule(KernelGetGameWindow(), true);
    KernelScriptHost().StartRuntimeCode();
    CIME* ime = CIME::GetInstancePtr();
    if (ime == nullptr) ORVO_KERNEL_FATAL();
    ime->Attach(KernelGamePlatformWindow());
    KernelRefreshMouseSwap();
    KernelRefreshDesktopSize();
    g_system.ready = true;
}

void ORVO_TerminateSystem() {
    ORVO_TerminateSoundModule();
    CIME::Stop();
    KernelScriptHost().StopCodeBuffers();
    CSerializeSystem::Destroy();
    CScheduler::Stop();
    KernelStopJoystick();
    KernelStopKeyboard();
    TermEventSystem();
    KernelDeleteFrameControllers();
    delete g_system.clock;
    g_system.clock = nullptr;
    if (g_system.nativeHost) KernelScriptHost().EndInterpreter();
    g_system.terminated = true;
}

void ORVO_InitForCppUser() {
    g_system.nativeHost = true;
}

void ORVO_InitBase() {
    CConsole::Instance().SetCreated(true);
    StartBasics();
    StartSerialisation();
}

void ORVO_InitBaseForOnlySnd() {
    CConsole::Instance().SetCreated(true);
    StartBasics();
}

void ORVO_Debug_InitSimpleSystem() {
    g_system.debugSimpleSystem = true;
}

unsigned ORVO_GetSysAccurateTimeMs(bool* highResolution) {
    if (g_system.clock == nullptr) {
        if (highResolution != nullptr) *highResolution = false;
        return 0;
    }
    if (highResolution != nullptr) *highResolution = g_system.clock->IsHighResolution();
    return g_system.clock->GetTime();
}

void* ORVO_GetDirectInputDevice() {
    return CDIManager::Instance().GetDirectInput().GetInterface();
}

bool KernelIsNativeHost() {
    return g_system.nativeHost;
}
bool KernelIsSystemReady() {
    return g_system.ready;
}
bool KernelIsSystemTerminated() {
    return g_system.terminated;
}
bool KernelIsFullScreenRequested() {
    return g_system.fullScreen;
}
unsigned KernelGetRequestedWidth() {
    return g_system.width;
}
unsigned KernelGetRequestedHeight() {
    return g_system.height;
}
bool KernelIsDebugSimpleSystem() {
    return g_system.debugSimpleSystem;
}
ORVO_CInitArg* KernelGetRegisteredInitArg() {
    return g_system.registered;
}

void ORVO_ReleaseKernelResources() {
    KernelReleasePythonServices();
    KernelReleaseEngine();
    CIME::Stop();
    KernelReleaseInput();
    KernelReleaseGameWindow();
    KernelResetWindowMessageState();
    KernelUninstallDeviceInput();
    KernelReleaseEventSystem();
    CScheduler::Release();
    KernelDeleteFrameControllers();
    if (CSerializeSystem::GetSingletonPtr() != nullptr) CSerializeSystem::Destroy();
    delete g_system.clock;
    KernelDestroyLinkNodePool();
    KernelForgetApplication();
    CConsole::Instance().ResetToLoadState();
    g_system = CSystemState();
}
