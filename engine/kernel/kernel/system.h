#pragma once

// Starting and stopping the kernel.
//
// Before the start the host describes the game window with three argument objects and
// registers them (ORVO_CInitArg::Register); the kernel keeps plain pointers, so the host keeps
// them alive until the window exists. For a native host (ORVO_InitForCppUser) the start first
// starts the embedded interpreter, and the end ends it. ORVO_InitSystem then brings every
// service up in a fixed order: the console and the version line, the basics (the kernel clock,
// the node pool, both frame controllers at 60 frames per second), events, the keyboard and
// joystick parts, the scheduler, serialisation, the input method editor, the script code
// buffers with the embedded extension module, then the game window, inside whose creation the
// engine starts on it (render manager, render window "test", the sound resource manager and
// the resource configuration), then the window's placement, the sound module, the runtime code
// (the breakpoint machinery, and the runtime-code console when a console is wanted), the input
// method's attachment to the window, the mouse-button swap check and the desktop size.
// ORVO_TerminateSystem stops the services in its own order; the event units, the node pool,
// the game window and the engine stay until the process ends (ORVO_ReleaseKernelResources).
// Every failure of the start is fatal; each start runs once per process. The reduced starts
// bring up only the basics (and serialisation) for programs without a window.

#include <cstdint>

#include "kernel/Console.h"

// Game-window creation arguments (window styles as platform/WindowMessage.h numbers them).
class ORVO_KERNEL_EXPORT ORVO_CCrWinArg {
public:
    ORVO_CCrWinArg(void* parent = nullptr, uint32_t style = 0, uint32_t exStyle = 0, void* icon = nullptr)
        : m_hParentWin(parent), m_WinStyle(style), m_WinStyleEx(exStyle), m_hWndClassIcon(icon) {}
    virtual ~ORVO_CCrWinArg() = default;

    void* m_hParentWin;
    uint32_t m_WinStyle;
    uint32_t m_WinStyleEx;
    void* m_hWndClassIcon;
};

// Engine render-window arguments: passed unchanged to the render window's creation.
class ORVO_KERNEL_EXPORT ORVO_CGLArg {
public:
    explicit ORVO_CGLArg(void* miscParams = nullptr) : m_pMiscParams(miscParams) {}
    virtual ~ORVO_CGLArg() = default;

    void* m_pMiscParams;
};

class ORVO_KERNEL_EXPORT ORVO_CInitArg {
public:
    explicit ORVO_CInitArg(void* mainInstance)
        : m_hMainInst(mainInstance),
          m_pCrWinArg(nullptr),
          m_pGLArg(nullptr),
          m_bRequestFakeFullScreen(false) {}
    virtual ~ORVO_CInitArg();

    void* GetMainInst() const { return m_hMainInst; }
    void SetCrWinArg(ORVO_CCrWinArg* argument) { m_pCrWinArg = argument; }
    ORVO_CCrWinArg* GetCrWinArg() const { return m_pCrWinArg; }
    void SetGLArg(ORVO_CGLArg* argument) { m_pGLArg = argument; }
    ORVO_CGLArg* GetGLArg() const { return m_pGLArg; }
    bool IsRequestFakeFullScreen() const { return m_bRequestFakeFullScreen; }

    // Makes this the registered start-up arguments and adjusts the window arguments: topmost adds
    // the topmost bit; fake full screen makes the window a topmost-or-not popup on the desktop.
    // False when a request needs window arguments and there are none.
    bool Register(bool topmost, bool fakeFullScreen);

private:
    void* m_hMainInst;
    ORVO_CCrWinArg* m_pCrWinArg;
    ORVO_CGLArg* m_pGLArg;
    bool m_bRequestFakeFullScreen;
};

ORVO_KERNEL_EXPORT void ORVO_InitSystem(bool console, ORVO_EConsoleShowAttr showAttribute, bool fullScreen,
                                        unsigned width, unsigned height, const char16_t* title);
ORVO_KERNEL_EXPORT void ORVO_TerminateSystem();
// The kernel then starts and ends the embedded interpreter itself.
ORVO_KERNEL_EXPORT void ORVO_InitForCppUser();
ORVO_KERNEL_EXPORT void ORVO_InitBase();
ORVO_KERNEL_EXPORT void ORVO_InitBaseForOnlySnd();
// Before ORVO_InitSystem: no engine starts on the game window. (No test scene is drawn
// on a device of its own there, so the window stays empty.)
ORVO_KERNEL_EXPORT void ORVO_Debug_InitSimpleSystem();
// The kernel clock's milliseconds (0 before the basics start); the flag tells whether it runs
// on a high-resolution counter.
ORVO_KERNEL_EXPORT unsigned ORVO_GetSysAccurateTimeMs(bool* highResolution);
// The input layer the input devices hold, as an opaque pointer (null before the window exists).
ORVO_KERNEL_EXPORT void* ORVO_GetDirectInputDevice();

ORVO_KERNEL_EXPORT bool KernelIsNativeHost();
ORVO_KERNEL_EXPORT bool KernelIsSystemReady();
ORVO_KERNEL_EXPORT bool KernelIsSystemTerminated();
ORVO_KERNEL_EXPORT bool KernelIsFullScreenRequested();
ORVO_KERNEL_EXPORT unsigned KernelGetRequestedWidth();
ORVO_KERNEL_EXPORT unsigned KernelGetRequestedHeight();
ORVO_KERNEL_EXPORT bool KernelIsDebugSimpleSystem();
ORVO_KERNEL_EXPORT ORVO_CInitArg* KernelGetRegisteredInitArg();

// What lives until the end of the process (units, mailboxes, node pool, scheduler, the
// registered application, the game window, the input devices, the engine), released so that the
// kernel can be started again: the end of a process, and of every test.
ORVO_KERNEL_EXPORT void ORVO_ReleaseKernelResources();
