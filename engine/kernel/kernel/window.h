#pragma once

// The game window: the one top-level window of the kernel, on which the engine renders, input
// and the input method work, and whose messages the main loop pumps.
//
// Its procedure gives every message first to the kernel's handling (kernel/winmsg.h for
// creation, activation, size, keys and characters; the input method for the messages the kernel
// does not handle itself), which yields a default flag: 1 when the message would go on to the
// system's default processing. Then the host's hook sees the message record; a hook that
// returns 0 ends the processing, otherwise the default flag decides. The destruction message
// posts the quit message at once and reaches no hook.
//
// Window modes: 0 no window yet, 1 windowed, 2 full screen, 3 fake full screen (a borderless
// window over the whole desktop). 1 and 3 switch into each other; 2 lasts.
//
// The window's handle is an OrvoNativeWindow: the engine's render window is made on it and a
// render back end reaches the SDL window behind it (OrvoNativeWindow::GetSDLWindow) or presents
// its images into it.

#include <cstdint>

#include "common/ORVO_Export.h"

namespace platform {
class Window;
}

struct ORVO_SWndProcArg {
    void* h_wnd;
    uint32_t message;
    uintptr_t w_param;
    intptr_t l_param;
    int32_t proc_result;
};

enum ORVO_EWndProcResult { E_WPR_NO_SYS_PROC = 0, E_WPR_SYS_PROC = 1 };

enum ORVO_EWinMode { E_WM_NONE = 0, E_WM_WINDOW = 1, E_WM_FULL_SCREEN = 2, E_WM_FAKE_FULL_SCREEN = 3 };

typedef int32_t (*ORVO_GameWndProcCB)(void* argument);

ORVO_KERNEL_EXPORT void ORVO_SetGameWndProcCB(ORVO_GameWndProcCB hook);
ORVO_KERNEL_EXPORT bool ORVO_SetGameWinTitle(const char* title);
ORVO_KERNEL_EXPORT bool ORVO_SetGameWinTitle(const char16_t* title);
ORVO_KERNEL_EXPORT bool ORVO_SetGameWinPos(int32_t x, int32_t y, int32_t width, int32_t height);
ORVO_KERNEL_EXPORT bool ORVO_SetGameWinClientSize(int32_t width, int32_t height);
ORVO_KERNEL_EXPORT void* ORVO_GetGameWinHWNDP();
ORVO_KERNEL_EXPORT void ORVO_SetPermitCloseWin(bool permit);
ORVO_KERNEL_EXPORT bool ORVO_QuitApp();
ORVO_KERNEL_EXPORT bool ORVO_SwitchWinFakeFullScr();
ORVO_KERNEL_EXPORT bool ORVO_IsImeTimePriority();
// True while both the application and the game window are active.
ORVO_KERNEL_EXPORT bool ORVO_IsGameWinFocus();

// Kernel-internal.
// The start-up's window creation (fatal when the window cannot be made).
ORVO_KERNEL_EXPORT void KernelCreateGameWindow(bool fullScreen, unsigned width, unsigned height,
                                               const char16_t* title);
ORVO_KERNEL_EXPORT platform::Window* KernelGamePlatformWindow();
ORVO_KERNEL_EXPORT int32_t KernelGetWindowMode();
ORVO_KERNEL_EXPORT void KernelSetSavedStyles(uint32_t exStyle, uint32_t style);
ORVO_KERNEL_EXPORT uint32_t KernelGetSavedStyle();
ORVO_KERNEL_EXPORT uint32_t KernelGetSavedExStyle();
// The message record handed to the hook, and the module marker that creation must carry.
ORVO_KERNEL_EXPORT const ORVO_SWndProcArg& KernelGetWndProcArg();
ORVO_KERNEL_EXPORT void* KernelModuleInstance();
// The window procedure, for messages a test sends directly.
ORVO_KERNEL_EXPORT intptr_t KernelGameWndProc(platform::Window* window, uint32_t message, uintptr_t wParam,
                                              intptr_t lParam);
// Destroys the window and forgets everything of it (the end of the process, and tests).
ORVO_KERNEL_EXPORT void KernelReleaseGameWindow();
