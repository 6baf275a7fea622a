/*
 * Turns the game window's messages into kernel events and keeps the state they leave in g_state:
 * who is active, the bytes of a half-received character and the desktop size. Activation also
 * steers the input devices, and a size message fits the engine's drawing to the window. After the
 * system is terminated the message handlers other than creation do nothing; keys and characters
 * also wait until it is ready.
 */
#include "kernel/winmsg.h"

#include <cstring>
#include <string>

#include "common/Utility.h"
#include "kernel/Console.h"
#include "kernel/OrvoGLExt/OrvoGLBridge.h"
#include "kernel/event.h"
#include "kernel/ime.h"
#include "kernel/input.h"
#include "kernel/system.h"
#include "kernel/window.h"
#include "platform/TextCodec.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"
#include "sound/OrvoSound.h"

namespace {

// The application counts as active from the start but the window does not, so ORVO_IsGameWinFocus
// is false until the first activation message.
struct CWinMsgState {
    bool gameWinActive = false;
    bool appActive = true;
    char bytes[5] = {};
    int count = 0;     // bytes collected; 0 when empty
    int expected = 0;  // bytes of the character being collected
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
};

CWinMsgState g_state;

// Without an input method nothing is being composed.
bool Composing() {
    const CIME* ime = CIME::GetInstancePtr();
    return ime != nullptr && ime->IsComposing();
}

void ClearBytes() {
    g_state.count = 0;
    g_state.expected = 0;
}

// Bytes of a UTF-8 character by its first byte; 0 for a byte that starts none.
int SequenceLength(unsigned char lead) {
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 would pass U+10FFFF, so
    // neither range starts a character.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

void DropBytes(const char* why) {
    ORVO_KERNEL_PRINT("ORVO: typed text dropped, %s.\n", why);
    ClearBytes();
}

void PostCollected() {
    const std::string_view sequence(g_state.bytes, static_cast<size_t>(g_state.count));
    // TakeByte checks only the first byte and the range of the rest, so a sequence such as E0 80
    // 80 gets this far without being valid.
    if (!platform::IsValidUtf8(sequence)) {
        DropBytes("it is not a valid character");
        return;
    }
    const std::u16string units = platform::Utf8ToUtf16(sequence);
    ClearBytes();
    const bool mark = Composing();
    // A character beyond U+FFFF gives two events with the same mark: F0 9F 98 80 is posted as D83D
    // and DE00.
    for (char16_t unit : units) PostWinMsgCharEvent(unit, mark);
}

// Collects one character over several messages: E4 sets the expected count to 3, BD and A0 fill
// it, and U+4F60 is posted. The count never passes 4, so the buffer cannot overflow.
void TakeByte(unsigned char byte) {
    const bool continuation = byte >= 0x80 && byte <= 0xBF;
    // Only the unfinished character is lost; the byte that broke it off is then tried as a new
    // start.
    if (g_state.count > 0 && !continuation) DropBytes("a character broke off");
    if (g_state.count == 0) {
        const int length = SequenceLength(byte);
        if (length == 0) {
            DropBytes("a byte starts no character");
            return;
        }
        g_state.expected = length;
    }
    g_state.bytes[g_state.count++] = static_cast<char>(byte);
    if (g_state.count == g_state.expected) PostCollected();
}

}  // namespace

void KernelOnCreate(platform::Window* window, intptr_t createParam) {
    ORVO_KERNEL_PRINT("ORVO: OnCreate.\n");
    if (reinterpret_cast<void*>(createParam) != KernelModuleInstance()) ORVO_KERNEL_FATAL();
    // The window is not kept yet when this runs: the devices attach to the one being made.
    CDIManager::Instance().Init(window, 180, 7);
    ORVO_ResetMouseDefault();
}

void KernelOnActivate(uintptr_t wParam) {
    if (KernelIsSystemTerminated()) return;
    if (wParam == 0) {
        PostWinActiveEvent(false);
        g_state.gameWinActive = false;
        ORVO_KERNEL_PRINT("GameWin Inactive\n");
        return;
    }
    // There is no window to focus while it is still being created.
    if (platform::Window* window = KernelGamePlatformWindow()) window->Focus();
    // The window can become active during the start, before the sound module is up, so both calls
    // wait for the system to be ready.
    if (KernelIsSystemReady()) {
        ORVO_SeSystemRestore();
        InputServiceRoutine();
    }
    PostWinActiveEvent(true);
    g_state.gameWinActive = true;
    ORVO_KERNEL_PRINT("GameWin Active\n");
}

void KernelOnActivateApp(uintptr_t wParam) {
    if (KernelIsSystemTerminated()) return;
    CDIManager& devices = CDIManager::Instance();
    if (wParam == 0) {
        PostAppActiveEvent(false);
        g_state.appActive = false;
        ORVO_KERNEL_PRINT("App Inactive\n");
        // One last input pass runs while the devices are still acquired; they are released and the
        // buffers emptied after it.
        if (KernelIsSystemReady()) InputServiceRoutine();
        devices.Mouse().SetAcquire(false);
        devices.Keyboard().SetAcquire(false);
        devices.Joystick().SetAcquire(false);
        devices.ApplyAcquire();
        // A key or button let go while another application is active is not seen here, so old
        // states would otherwise stay pressed.
        ORVO_ResetMouseStateBuffer();
        ORVO_ResetMouseTriggerBuffer();
        ORVO_ResetKeyboardStateBuffer();
        ORVO_ResetKeyboardTriggerBuffer();
        return;
    }
    PostAppActiveEvent(true);
    g_state.appActive = true;
    ORVO_KERNEL_PRINT("App Active\n");
    devices.Mouse().SetAcquire(true);
    devices.Keyboard().SetAcquire(true);
    devices.Joystick().SetAcquire(true);
    devices.ApplyAcquire();
    if (KernelIsSystemReady()) KernelRefreshMouseSwap();
}

void KernelOnSize(uintptr_t wParam, intptr_t lParam) {
    if (KernelIsSystemTerminated()) return;
    // Width is the low word and height the high one: 0x01E00280 means 640 x 480.
    const int width = platform::LowWord(lParam);
    const int height = platform::HighWord(lParam);
    ORVO_KERNEL_PRINT("ORVO: WM_SIZE[%d](%d, %d)\n", static_cast<int>(wParam), width, height);
    if (KernelIsFullScreenRequested()) {
        // In full screen the event carries the requested size, whatever the message says, and the
        // engine is not refitted.
        PostWinSizeEvent(static_cast<uint32_t>(wParam), static_cast<int32_t>(KernelGetRequestedWidth()),
                         static_cast<int32_t>(KernelGetRequestedHeight()));
        return;
    }
    // The engine draws at the client size the window has now (a later message may carry an
    // earlier size); a minimised window keeps what it drew at.
    int clientWidth = 0, clientHeight = 0;
    platform::Window* window = KernelGamePlatformWindow();
    if (wParam != platform::size_type::Minimized && window != nullptr &&
        window->GetClientSize(clientWidth, clientHeight) && clientWidth > 0 && clientHeight > 0)
        KernelFitEngineWindow(unsigned(clientWidth), unsigned(clientHeight));
    // Posted after the engine is fitted, and with the message's own size, which can differ from
    // the client size used above.
    PostWinSizeEvent(static_cast<uint32_t>(wParam), width, height);
}

void KernelOnKey(uint32_t message, uint32_t virtualKey) {
    if (KernelIsSystemTerminated() || !KernelIsSystemReady()) return;
    if (CIME::GetInstancePtr() == nullptr) ORVO_KERNEL_FATAL();
    if (!Composing()) return;
    // Only these codes are passed on, and only during composition; for other keys this handler
    // posts nothing.
    if (virtualKey == 13 || (virtualKey >= 37 && virtualKey <= 40))
        PostWinMsgKeyEvent(message, virtualKey, true);
}

void KernelOnChar(uint32_t character) {
    if (KernelIsSystemTerminated() || !KernelIsSystemReady()) return;
    if (character >= 32 && character <= 127) {
        // A plain character ends a half-received one, which is dropped without a console line.
        ClearBytes();
        const bool letter = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
        // Letters and 127 are never marked, even during composition; digits, spaces and
        // punctuation are.
        const bool mark = Composing() && !letter && character != 127;
        PostWinMsgCharEvent(static_cast<uint16_t>(character), mark);
        return;
    }
    if (character >= 128 && character <= 255) {
        TakeByte(static_cast<unsigned char>(character));
        return;
    }
    // Control characters and values above 255 post nothing but still discard a half-received
    // character.
    ClearBytes();
}

bool KernelIsAppActive() {
    return g_state.appActive;
}

bool KernelIsGameWinActive() {
    return g_state.gameWinActive;
}

// A desktop size that cannot be read, or is not positive, is fatal, so after the first refresh
// both stored values are above 0.
void KernelRefreshDesktopSize() {
    int width = 0, height = 0;
    if (!platform::GetDesktopSize(width, height)) ORVO_KERNEL_FATAL();
    if (width <= 0 || height <= 0) ORVO_KERNEL_FATAL();
    g_state.desktopWidth = width;
    g_state.desktopHeight = height;
    if (KernelGetWindowMode() == E_WM_FAKE_FULL_SCREEN) {
        // The first call places the outer window on the desktop; the second widens it by any
        // frame, so that the client area covers the desktop.
        ORVO_SetGameWinPos(0, 0, width, height);
        ORVO_SetGameWinClientSize(width, height);
    }
}

int32_t KernelGetDesktopWidth() {
    return g_state.desktopWidth;
}

int32_t KernelGetDesktopHeight() {
    return g_state.desktopHeight;
}

void KernelResetWindowMessageState() {
    g_state = CWinMsgState();
}
