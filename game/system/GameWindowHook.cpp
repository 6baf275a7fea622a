/*
 * Sorts the game window's messages by kind and by the hit-test code or key in w_param, returning 0
 * to consume one and 1 to leave it to the kernel. A window drag spans several messages: the
 * caption press switches the drag state on and stores its origin, and later caption moves hand the
 * cursor to DragGameWindow while that state is on. Minimise and close span two, with a file-level
 * flag set by the press and used up by the release.
 */
#include "system/GameWindowHook.h"

#include "kernel/input.h"
#include "kernel/print.h"
#include "kernel/window.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"
#include "system/GameApp.h"
#include "system/GameSystem.h"

namespace {

// The button state: a minimise or close happens on the release over the button that was
// pressed.
bool g_bMinimizePressed = false;
bool g_bClosePressed = false;
constexpr uint32_t kClose = 0x10;

constexpr uint32_t kNcMouseMove = 0xA0, kNcLButtonDown = 0xA1, kNcLButtonUp = 0xA2, kNcRButtonDown = 0xA4;
constexpr uint32_t kKeyUp = 0x101, kSysKeyDown = 0x104, kSysChar = 0x106;
constexpr uintptr_t kHtCaption = 2, kHtSysMenu = 3, kHtMinButton = 8, kHtMaxButton = 9, kHtClose = 20;
constexpr uintptr_t kVkSnapshot = 0x2C, kVkMenu = 0x12, kVkF10 = 0x79;

// The point is packed as two signed 16-bit halves. Going through int16_t keeps positions left of
// or above the primary monitor negative: a low word of 0xFFF6 gives x = -10, not 65526.
ORVO_SPoint CursorOf(intptr_t lParam) {
    return ORVO_SPoint{int32_t(int16_t(lParam & 0xFFFF)), int32_t(int16_t((lParam >> 16) & 0xFFFF))};
}

}  // namespace

int32_t GameWndProcHook(void* record) {
    auto* arg = static_cast<ORVO_SWndProcArg*>(record);
    if (arg == nullptr) return 1;
    const uintptr_t w = arg->w_param;
    auto* window = static_cast<platform::Window*>(KernelGamePlatformWindow());
    switch (arg->message) {
        case kNcLButtonDown:
            if (w == kHtCaption) {
                SetWindowDragging(true);
                const ORVO_SPoint cursor = CursorOf(arg->l_param);
                SetWindowDragOrigin(cursor.x, cursor.y);
                return 0;
            }
            if (w == kHtSysMenu || w == kHtMaxButton) return 0;
            if (w == kHtMinButton) return g_bMinimizePressed = true, 0;
            if (w == kHtClose) return g_bClosePressed = true, 0;
            return 1;
        case kNcMouseMove:
            // Moves over other parts of the frame stay with the kernel; a caption move is consumed
            // even when no drag is on.
            if (w != kHtCaption) return 1;
            if (IsWindowDragging()) {
                const ORVO_SPoint cursor = CursorOf(arg->l_param);
                DragGameWindow(window, &cursor);
            }
            return 0;
        case kNcLButtonUp:
            if (w == kHtMinButton) {
                // The flag is cleared before acting, so one press gives at most one minimise. A
                // release without a press does nothing but is still consumed.
                if (g_bMinimizePressed) {
                    g_bMinimizePressed = false;
                    if (window != nullptr) window->Minimize();
                }
                return 0;
            }
            if (w == kHtClose) {
                if (g_bClosePressed) {
                    g_bClosePressed = false;
                    // The close goes to the message pump as a message of its own, so the window is
                    // not closed from inside this hook.
                    if (window != nullptr)
                        platform::MessagePump::Instance().Post(
                            platform::WindowMessage{window->GetId(), kClose, 0, 0});
                }
                return 0;
            }
            return 1;
        case kNcRButtonDown:
            return w == kHtCaption || w == kHtSysMenu ? 0 : 1;
        case kKeyUp:
            if (w != kVkSnapshot) return 1;
            if (GameApp() != nullptr) GameApp()->SaveScreenshot();
            ORVO_Print("WM_KEYUP..............0x%X<SNAPSHOT>\n", unsigned(kVkSnapshot));
            return 0;
        case kSysKeyDown:
            return w == kVkMenu || w == kVkF10 ? 0 : 1;
        case kSysChar:
            return w == 32 ? 0 : 1;
        default:
            return 1;
    }
}
