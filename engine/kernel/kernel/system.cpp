#include "kernel/system.h"

#include "common/LinkList.h"
#include "common/Utility.h"
#include "kernel/FrameController.h"
#include "kernel/KernelSeams.h"
#include "kernel/PyScriptHost.h"
#include "kernel/event.h"
#include "kernel/framework.h"
#include "kernel/scheduler.h"
#include "kernel/serialize.h"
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
    CAccuTimer* clock = nullptr;
};

CSystemState g_system;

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

void ORVO_InitSystem(bool console, ORVO_EConsoleShowAttr showAttribute, bool fullScreen, unsigned width,
                     unsigned height, const char16_t* /*title*/) {
    g_system.fullScreen = fullScreen;
    g_system.width = width;
    g_system.height = height;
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
    CScheduler::Start();
    StartSerialisation();
    KernelScriptHost().StartCodeBuffers();
    // The game window, made by the window part of the kernel, takes the title; the sound module
    // attaches to it (without one it goes on without sound).
    ORVO_InitSoundModule(KernelGetGameWindow(), true);
    KernelScriptHost().StartRuntimeCode();
    g_system.ready = true;
}

void ORVO_TerminateSystem() {
    ORVO_TerminateSoundModule();
    KernelScriptHost().StopCodeBuffers();
    CSerializeSystem::Destroy();
    CScheduler::Stop();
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

unsigned ORVO_GetSysAccurateTimeMs(bool* highResolution) {
    if (g_system.clock == nullptr) {
        if (highResolution != nullptr) *highResolution = false;
        return 0;
    }
    if (highResolution != nullptr) *highResolution = g_system.clock->IsHighResolution();
    return g_system.clock->GetTime();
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

void ORVO_ReleaseKernelResources() {
    KernelReleasePythonServices();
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
