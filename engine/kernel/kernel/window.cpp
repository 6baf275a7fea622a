/*
 * Makes the game window, routes its messages and carries out the host's requests on it. The shared
 * state is g_window: KernelCreateGameWindow fills it, KernelReleaseGameWindow sets it back, and
 * the requests that touch the window reach it through KernelGamePlatformWindow, so they fail once
 * it is destroyed. A message passes from KernelGameWndProc to KernelHandling, then to the host's
 * hook, and only then perhaps to the default procedure. The creation message arrives before
 * g_window holds the window, so its handler must use the pointer it is given.
 */
#include "kernel/window.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "Render/OrvoRenderWindow.h"
#include "common/Utility.h"
#include "kernel/Console.h"
#include "kernel/KernelSeams.h"
#include "kernel/OrvoGLExt/OrvoGLBridge.h"
#include "kernel/ime.h"
#include "kernel/input.h"
#include "kernel/system.h"
#include "kernel/winmsg.h"
#include "platform/MessagePump.h"
#include "platform/Report.h"
#include "platform/TextCodec.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"

namespace {

const char* const kRuntimeCodeTitle = "ORVO < ver.0.5.1.0103 > RUNTIME CODE";
const char* const kOutputTitle = "ORVO < ver.0.5.1.0103 > OUTPUT";

// The game window as the engine sees it.
class CGameNativeWindow : public OrvoNativeWindow {
public:
    // The pending style starts as the window's own, so an ApplyFrameChange before any SetStyle
    // applies that style and not zero.
    explicit CGameNativeWindow(platform::Window* window)
        : m_pWindow(window), m_nPendingStyle(window->GetStyle()) {}
    // Turns position and size into edges: a window at (100, 50) of 640 x 480 gives (100, 50, 740,
    // 530).
    bool GetScreenRect(OrvoRect<int>& rect) const override {
        int x = 0, y = 0, w = 0, h = 0;
        if (!m_pWindow->GetRect(x, y, w, h)) return false;
        rect = OrvoRect<int>(x, y, x + w, y + h);
        return true;
    }
    bool GetClientSize(unsigned int& width, unsigned int& height) const override {
        int w = 0, h = 0;
        if (!m_pWindow->GetClientSize(w, h)) return false;
        width = static_cast<unsigned int>(w);
        height = static_cast<unsigned int>(h);
        return true;
    }
    unsigned int GetStyle() const override { return m_pWindow->GetStyle(); }
    // Only noted here; GetStyle keeps reporting the window's present style until ApplyFrameChange
    // hands the noted one over.
    void SetStyle(unsigned int style) override { m_nPendingStyle = style; }
    void ApplyFrameChange() override { m_pWindow->SetStyle(m_nPendingStyle); }
    void SetUserData(void* data) override { m_pUserData = data; }
    void* GetUserData() const override { return m_pUserData; }
    // Ends the platform window but deletes no object; both objects stay until
    // KernelReleaseGameWindow.
    void Destroy() override { m_pWindow->Destroy(); }
    void PresentImage(const uint32_t* pixels, unsigned int width, unsigned int height) override {
        m_pWindow->PresentImage(pixels, width, height);
    }
    void PresentImagePart(const uint32_t* pixels, unsigned int width, unsigned int height,
                          const ImageRect* rects, size_t count) override {
        std::vector<platform::Window::ImageRect> parts(count);
        for (size_t i = 0; i < count; ++i) parts[i] = {rects[i].x, rects[i].y, rects[i].w, rects[i].h};
        m_pWindow->PresentImagePart(pixels, width, height, parts.data(), parts.size());
    }
    SDL_Window* GetSDLWindow() const override { return m_pWindow->GetSDLWindow(); }
    SDL_Window* GetOpenGLWindow() override {
        // The switch to OpenGL comes first, so the caller gets the SDL window as it is after the
        // switch.
        m_pWindow->UseOpenGL();
        return m_pWindow->GetSDLWindow();
    }

private:
    // Not owned: KernelReleaseGameWindow deletes it, after this object.
    platform::Window* m_pWindow;
    unsigned int m_nPendingStyle;
    void* m_pUserData = nullptr;
};

// The pump's messages are this platform's queue.
class CPlatformMessageSource : public CSysMessageSource {
public:
    // The kernel's message carries just three fields, so the platform's full message is kept in
    // m_current for Dispatch.
    bool Take(ORVO_SSysMessage* message) override {
        if (!platform::MessagePump::Instance().Take(&m_current)) return false;
        *message = ORVO_SSysMessage{m_current.message, m_current.wParam, m_current.lParam};
        return true;
    }
    // Sends on the message taken last, not the argument: changes to the argument's parameters have
    // no effect, and a message with another number is ignored.
    void Dispatch(const ORVO_SSysMessage& message) override {
        if (message.message != m_current.message) return;
        platform::MessagePump::Instance().Dispatch(m_current);
    }

private:
    platform::WindowMessage m_current;
};

// ORVO_GetGameWinHWNDP gives out the address of the handle field, so this state is reset in place
// and never moved.
struct CGameWindowState {
    platform::Window* window = nullptr;
    CGameNativeWindow* native = nullptr;
    void* handle = nullptr;  // what ORVO_GetGameWinHWNDP points at
    int32_t mode = E_WM_NONE;
    // The saved styles are those ORVO_SwitchWinFakeFullScr returns to when it goes back to
    // windowed mode.
    uint32_t savedExStyle = 0;
    uint32_t savedStyle = platform::style::OverlappedWindow;
    bool permitClose = true;
    ORVO_GameWndProcCB hook = nullptr;
    ORVO_SWndProcArg record{};
};

CGameWindowState g_window;
CPlatformMessageSource g_platformMessages;
// Only its address counts: it travels with the creation message, and KernelOnCreate accepts no
// other.
char g_moduleInstance;

// The parameters come by reference because the record, the hook and the default procedure get them
// as they are left here.
int32_t KernelHandling(platform::Window* window, uint32_t message, uintptr_t& wParam, intptr_t& lParam) {
    namespace wm = platform::wm;
    switch (message) {
        case wm::Create:
            KernelOnCreate(window, lParam);
            return 0;
        case wm::Size:
            KernelOnSize(wParam, lParam);
            return 0;
        case wm::Activate:
            KernelOnActivate(wParam);
            return 0;
        case wm::Close:
            // With closing forbidden the request stops here, though the hook still sees it;
            // otherwise the default procedure decides what becomes of it.
            return g_window.permitClose ? 1 : 0;
        case wm::ActivateApp:
            KernelOnActivateApp(wParam);
            return 0;
        case wm::KeyDown:
        case wm::KeyUp:
            KernelOnKey(message, static_cast<uint32_t>(wParam));
            return 0;
        case wm::Char:
            KernelOnChar(static_cast<uint32_t>(wParam));
            return 0;
        case wm::Timer:
            return 0;
        default: {
            // Every message not listed above ends here, so the input method must exist before the
            // window does.
            CIME* ime = CIME::GetInstancePtr();
            if (ime == nullptr) ORVO_KERNEL_FATAL();
            return ime->HandleMessage(window, message, wParam, lParam) ? 0 : 1;
        }
    }
}

}  // namespace

intptr_t KernelGameWndProc(platform::Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == platform::wm::Destroy) {
        platform::MessagePump::Instance().PostQuit(0);
        return 0;
    }
    const int32_t flag = KernelHandling(window, message, wParam, lParam);
    // One record serves all messages, so a hook that keeps the pointer will find later messages in
    // it. While the window is being created the handle in it is still null.
    ORVO_SWndProcArg& record = g_window.record;
    record.h_wnd = g_window.handle;
    record.message = message;
    record.w_param = wParam;
    record.l_param = lParam;
    record.proc_result = flag;
    if (g_window.hook != nullptr && g_window.hook(&record) == E_WPR_NO_SYS_PROC) return 0;
    // The hook can only hold a message back: returning 1 does not send on what the kernel has
    // handled itself.
    if (flag == 0) return 0;
    // Parameters the hook changed in the record go on from here; a changed message number or
    // proc_result is not read.
    return platform::DefaultWindowProcedure(window, message, record.w_param, record.l_param);
}

void KernelCreateGameWindow(bool fullScreen, unsigned width, unsigned height, const char16_t* title) {
    ORVO_CInitArg* arguments = KernelGetRegisteredInitArg();
    ORVO_CCrWinArg* windowArguments = arguments != nullptr ? arguments->GetCrWinArg() : nullptr;
    uint32_t style = platform::style::OverlappedWindow;
    uint32_t exStyle = 0;
    if (windowArguments != nullptr) {
        style = windowArguments->m_WinStyle;
        exStyle = windowArguments->m_WinStyleEx;
        // Real full screen goes before fake full screen when both are asked for. The fake mode's
        // styles are not saved, so a later switch to windowed mode uses those from
        // KernelSetSavedStyles, or the defaults.
        if (!fullScreen && arguments->IsRequestFakeFullScreen()) {
            g_window.mode = E_WM_FAKE_FULL_SCREEN;
        } else {
            g_window.savedExStyle = exStyle;
            g_window.savedStyle = style;
        }
    } else {
        g_window.savedExStyle = 0;
        g_window.savedStyle = platform::style::OverlappedWindow;
    }
    g_window.window = platform::Window::Create("ORVO APP", style, exStyle, 0, 0, 500, 500, &KernelGameWndProc,
                                               &g_moduleInstance);
    if (g_window.window == nullptr) ORVO_KERNEL_FATAL();
    g_window.native = new CGameNativeWindow(g_window.window);
    g_window.handle = g_window.native;
    KernelSetGameWindow(g_window.handle, fullScreen);
    // A source the host has set already stays in place.
    if (ORVO_GetSysMessageSource() == nullptr) ORVO_SetSysMessageSource(&g_platformMessages);

    // The title goes to the UTF-16 overload, which needs g_window.window to be set by now.
    ORVO_SetGameWinTitle(title != nullptr ? title : u"Untitled");
    g_window.window->Show();

    // Without an engine the full-screen request is skipped too, and the window ends up windowed
    // unless fake full screen was chosen above.
    if (!KernelIsDebugSimpleSystem()) {
        ORVO_CGLArg* engineArguments = arguments != nullptr ? arguments->GetGLArg() : nullptr;
        KernelStartEngine(g_window.handle, fullScreen, width, height,
                          engineArguments != nullptr ? engineArguments->m_pMiscParams : nullptr);
        if (fullScreen) {
            // A display that has no such mode still gets a full screen, at its own size, and the
            // player is told what was asked and refused.
            // Said on the console and in the console log, which a player without a terminal has.
            std::string refused;
            // The report hangs on the text, not on the result alone: a failure without a reason
            // gets a general one, and a reason given along with success is still reported.
            if (!g_window.window->SetFullScreen(true, static_cast<int>(width), static_cast<int>(height),
                                                &refused))
                refused = refused.empty() ? "the display refused full screen" : refused;
            if (!refused.empty()) {
                const std::string text = "ORVO: full screen at " + std::to_string(width) + " x " +
                                         std::to_string(height) + " was refused: " + refused + "\n";
                platform::Report(platform::ReportLevel::Warning, platform::ReportChannel::Console, text);
            }
            // Set even after a refusal. ORVO_SwitchWinFakeFullScr returns false in this mode.
            g_window.mode = E_WM_FULL_SCREEN;
        }
    }
    ORVO_SPoint ignored;
    ORVO_GetCursorPos(ignored);
    if (g_window.mode == E_WM_NONE) g_window.mode = E_WM_WINDOW;
}

// Null before creation, during it and after destruction, even while the destroyed window's object
// still exists, so callers need only the null check.
platform::Window* KernelGamePlatformWindow() {
    return g_window.window != nullptr && !g_window.window->IsDestroyed() ? g_window.window : nullptr;
}

int32_t KernelGetWindowMode() {
    return g_window.mode;
}

void KernelSetSavedStyles(uint32_t exStyle, uint32_t style) {
    g_window.savedExStyle = exStyle;
    g_window.savedStyle = style;
}
uint32_t KernelGetSavedStyle() {
    return g_window.savedStyle;
}
uint32_t KernelGetSavedExStyle() {
    return g_window.savedExStyle;
}

const ORVO_SWndProcArg& KernelGetWndProcArg() {
    return g_window.record;
}

void* KernelModuleInstance() {
    return &g_moduleInstance;
}

// The message source and the kernel's window pointer are taken back before the objects go, and the
// wrapper goes before the window it points to. The reset also forgets the hook and the close
// permission, so the host must set them again after a new start.
void KernelReleaseGameWindow() {
    if (ORVO_GetSysMessageSource() == &g_platformMessages) ORVO_SetSysMessageSource(nullptr);
    KernelSetGameWindow(nullptr, false);
    delete g_window.native;
    delete g_window.window;
    g_window = CGameWindowState();
    KernelSetWindowCaption(nullptr);
}

// =============================================================================================
// Host operations

void ORVO_SetGameWndProcCB(ORVO_GameWndProcCB hook) {
    g_window.hook = hook;
}

bool ORVO_SetGameWinTitle(const char* title) {
    platform::Window* window = KernelGamePlatformWindow();
    if (window == nullptr) return false;
    std::string text = title != nullptr ? title : "";
    // The limit counts bytes: a title of 126 two-byte letters (252 bytes) passes, one of 127 (254)
    // is refused and leaves the old title. A null title counts as empty.
    if (text.size() > 253) return false;
    // A tool window's title would be mistaken for that tool window.
    if (strcasecmp(text.c_str(), kRuntimeCodeTitle) == 0 || strcasecmp(text.c_str(), kOutputTitle) == 0)
        text += "~1";
    KernelSetWindowCaption(text.c_str());
    window->SetTitle(text);
    return true;
}

// Unlike the byte overload this refuses null, has no length limit, adds no suffix and does not
// touch the caption kept by KernelSetWindowCaption.
bool ORVO_SetGameWinTitle(const char16_t* title) {
    platform::Window* window = KernelGamePlatformWindow();
    if (window == nullptr || title == nullptr) return false;
    window->SetTitle(platform::Utf16ToUtf8(title));
    return true;
}

bool ORVO_SetGameWinPos(int32_t x, int32_t y, int32_t width, int32_t height) {
    platform::Window* window = KernelGamePlatformWindow();
    if (window == nullptr || !window->SetRect(x, y, width, height)) return false;
    window->Show();
    return true;
}

// With an outer size of 516 x 539 around a client area of 500 x 500, asking for 640 x 480 sets the
// outer size to 656 x 519. The position stays.
bool ORVO_SetGameWinClientSize(int32_t width, int32_t height) {
    platform::Window* window = KernelGamePlatformWindow();
    if (window == nullptr) return false;
    int x = 0, y = 0, w = 0, h = 0, cw = 0, ch = 0;
    if (!window->GetRect(x, y, w, h) || !window->GetClientSize(cw, ch)) return false;
    // The frame the window has now is kept around the new client area.
    if (!ORVO_SetGameWinPos(x, y, width + (w - cw), height + (h - ch))) return false;
    // The engine draws at the new size from the next frame on, whenever the window system tells
    // of the change.
    if (!KernelIsFullScreenRequested() && window->GetClientSize(cw, ch) && cw > 0 && ch > 0)
        KernelFitEngineWindow(unsigned(cw), unsigned(ch));
    return true;
}

void* ORVO_GetGameWinHWNDP() {
    return &g_window.handle;
}

void ORVO_SetPermitCloseWin(bool permit) {
    g_window.permitClose = permit;
}

// The close permission is not asked: it governs the close request only. The quit message is posted
// when the destruction message reaches KernelGameWndProc.
bool ORVO_QuitApp() {
    platform::Window* window = KernelGamePlatformWindow();
    if (window == nullptr) return false;
    window->Destroy();
    return true;
}

bool ORVO_SwitchWinFakeFullScr() {
    platform::Window* window = KernelGamePlatformWindow();
    if (window == nullptr) return false;
    if (g_window.mode == E_WM_WINDOW) {
        // Of the saved extended style only the topmost bit is kept, so a topmost window stays
        // topmost.
        window->SetExStyle(g_window.savedExStyle & platform::style::ExTopmost);
        window->SetStyle(platform::style::Popup | platform::style::Visible);
        // The mode must change before the refresh, because KernelRefreshDesktopSize stretches the
        // window over the desktop only in this mode.
        g_window.mode = E_WM_FAKE_FULL_SCREEN;
        KernelRefreshDesktopSize();
        ORVO_KERNEL_PRINT("ORVO: Switch to fake full screen mode.\n");
        return true;
    }
    if (g_window.mode == E_WM_FAKE_FULL_SCREEN) {
        window->SetExStyle(g_window.savedExStyle);
        window->SetStyle(g_window.savedStyle | platform::style::Visible);
        // The size is the outer one, frame included, and fixed: the size from before the fake full
        // screen is not restored.
        ORVO_SetGameWinPos(0, 0, 640, 480);
        g_window.mode = E_WM_WINDOW;
        ORVO_KERNEL_PRINT("ORVO: Switch to window mode.\n");
        return true;
    }
    return false;
}

bool ORVO_IsImeTimePriority() {
    return ORVO_GetImeTimePriority();
}

bool ORVO_IsGameWinFocus() {
    return KernelIsAppActive() && KernelIsGameWinActive();
}
