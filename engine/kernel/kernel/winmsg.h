#pragma once

// The kernel's handlers of the game window's messages: window and application activation, size
// changes, keys during a composition and typed characters become kernel events, and the input
// devices and buffers stay consistent when the program loses or regains the focus.
//
// Characters arrive as the bytes of the window's code page, UTF-8 on this platform: ASCII text
// is posted byte by byte, and the bytes of one multi-byte character are collected and posted as
// its UTF-16 units. A sequence that is not valid UTF-8 is dropped with a report.

#include <cstdint>

#include "common/ORVO_Export.h"

namespace platform {
class Window;
}

ORVO_KERNEL_EXPORT void KernelOnCreate(platform::Window* window, intptr_t createParam);
ORVO_KERNEL_EXPORT void KernelOnActivate(uintptr_t wParam);
ORVO_KERNEL_EXPORT void KernelOnActivateApp(uintptr_t wParam);
ORVO_KERNEL_EXPORT void KernelOnSize(uintptr_t wParam, intptr_t lParam);
ORVO_KERNEL_EXPORT void KernelOnKey(uint32_t message, uint32_t virtualKey);
ORVO_KERNEL_EXPORT void KernelOnChar(uint32_t character);

ORVO_KERNEL_EXPORT bool KernelIsAppActive();
ORVO_KERNEL_EXPORT bool KernelIsGameWinActive();
// Reads the desktop's size (fatal when it cannot be read or is empty) and, in fake full-screen
// mode, fits the game window to it.
ORVO_KERNEL_EXPORT void KernelRefreshDesktopSize();
ORVO_KERNEL_EXPORT int32_t KernelGetDesktopWidth();
ORVO_KERNEL_EXPORT int32_t KernelGetDesktopHeight();
ORVO_KERNEL_EXPORT void KernelResetWindowMessageState();
