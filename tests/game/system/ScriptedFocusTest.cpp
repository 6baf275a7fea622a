// The scripted player on an X display that has no window manager, where the window shown last
// takes the focus and keeps it: another program's window there takes the focus back from the
// game each time the game's window takes it, so every click of the script comes while the game
// window does not have the focus. Meanwhile the display's own pointer moves about the screen,
// as it seems to move for a window when other windows come and go under it. The script still
// goes from the log-on to the main menu, each of its clicks taken once where it points: the one
// on Play, the lobby's two.
#include <dlfcn.h>

#include <string>

#include "ScriptedPlayerSupport.h"
#include "support/XvfbServer.h"
// Last: X's macros (None, Bool) would break the headers above.
#include <X11/Xlib.h>

namespace {

constexpr const char kScript[] = R"(wait stage 1
click gui_character_info_play
wait stage 2
click gui_lobby_select0
click gui_lobby_join
wait stage 16
wait shown gui_menu_button
print the main menu is up
quit
)";

// A window of another program that holds the focus and takes it back whenever another window
// takes it, on a connection of its own through libX11 loaded at run time (the test program
// does not link it). It answers on Look(), which the test calls as it waits.
class FocusKeeper {
public:
    explicit FocusKeeper(const std::string& display) {
        m_pX11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (m_pX11 == nullptr) return;
        auto open = Symbol<Display* (*)(const char*)>("XOpenDisplay");
        auto create = Symbol<XWindow (*)(Display*, XWindow, int, int, unsigned, unsigned, unsigned,
                                         unsigned long, unsigned long)>("XCreateSimpleWindow");
        auto select = Symbol<int (*)(Display*, XWindow, long)>("XSelectInput");
        auto map = Symbol<int (*)(Display*, XWindow)>("XMapWindow");
        m_close = Symbol<int (*)(Display*)>("XCloseDisplay");
        m_focus = Symbol<int (*)(Display*, XWindow, int, Time)>("XSetInputFocus");
        m_sync = Symbol<int (*)(Display*, Bool)>("XSync");
        m_pending = Symbol<int (*)(Display*)>("XPending");
        m_next = Symbol<int (*)(Display*, XEvent*)>("XNextEvent");
        m_warp = Symbol<int (*)(Display*, XWindow, XWindow, int, int, unsigned, unsigned, int, int)>(
            "XWarpPointer");
        if (!open || !create || !select || !map || !m_close || !m_focus || !m_sync || !m_pending || !m_next ||
            !m_warp)
            return;
        m_pDisplay = open(display.c_str());
        if (m_pDisplay == nullptr) return;
        m_Window = create(m_pDisplay, DefaultRootWindow(m_pDisplay), 0, 0, 200, 200, 0, 0, 0);
        select(m_pDisplay, m_Window, FocusChangeMask);
        map(m_pDisplay, m_Window);
        m_sync(m_pDisplay, False);
        m_focus(m_pDisplay, m_Window, RevertToParent, CurrentTime);
        m_sync(m_pDisplay, False);
        m_bShown = true;
    }
    ~FocusKeeper() {
        if (m_pDisplay != nullptr) m_close(m_pDisplay);
        if (m_pX11 != nullptr) ::dlclose(m_pX11);
    }
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

    bool IsShown() const { return m_bShown; }
    // Takes the focus back if another window took it since the last look, and moves the
    // display's pointer on, every few looks, over a grid of the screen; how many times it has
    // taken the focus so far.
    int Look() {
        if (!m_bShown) return m_nTaken;
        if (m_nLooks++ % 4 == 0) {
            m_nPoint = (m_nPoint + 1) % (32 * 24);
            m_warp(m_pDisplay, 0, DefaultRootWindow(m_pDisplay), 0, 0, 0, 0, 16 + 32 * (m_nPoint % 32),
                   16 + 32 * (m_nPoint / 32));
            m_sync(m_pDisplay, False);
        }
        while (m_pending(m_pDisplay) > 0) {
            XEvent event;
            m_next(m_pDisplay, &event);
            if (event.type != FocusOut || event.xfocus.window != m_Window ||
                event.xfocus.detail == NotifyInferior || event.xfocus.detail == NotifyPointer)
                continue;
            m_focus(m_pDisplay, m_Window, RevertToParent, CurrentTime);
            m_sync(m_pDisplay, False);
            ++m_nTaken;
        }
        return m_nTaken;
    }

private:
    using XWindow = ::Window;
    template <typename F>
    F Symbol(const char* name) {
        return reinterpret_cast<F>(::dlsym(m_pX11, name));
    }
    void* m_pX11 = nullptr;
    Display* m_pDisplay = nullptr;
    XWindow m_Window = 0;
    int (*m_close)(Display*) = nullptr;
    int (*m_focus)(Display*, XWindow, int, Time) = nullptr;
    int (*m_sync)(Display*, Bool) = nullptr;
    int (*m_pending)(Display*) = nullptr;
    int (*m_next)(Display*, XEvent*) = nullptr;
    int (*m_warp)(Display*, XWindow, XWindow, int, int, unsigned, unsigned, int, int) = nullptr;
    bool m_bShown = false;
    int m_nTaken = 0;
    int m_nLooks = 0, m_nPoint = 0;
};

using scriptedtest::ScriptedPlayer;

TEST_F(ScriptedPlayer, ClicksAGameWindowThatAnotherWindowTookTheFocusFrom) {
    const orvotest::XvfbServer display("1024x768x24");
    if (display.Display().empty()) GTEST_SKIP() << "no Xvfb here (Debian package xvfb)";
    FocusKeeper keeper(display.Display());
    ASSERT_TRUE(keeper.IsShown());
    Spawn(m_Run, m_Run.Write("player.script", kScript), "player1", m_Game,
          {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", display.Display()}, {"ORVO_RENDER", "headless"}});
    ASSERT_EQ(WaitEnd([&keeper] { keeper.Look(); }), 0) << Output();
    EXPECT_GT(keeper.Look(), 0) << "the game's window never took the focus";
    EXPECT_TRUE(Printed("script: the game window is given the focus\n")) << Output();
    EXPECT_TRUE(Printed("script: the main menu is up\n")) << Output();
    EXPECT_TRUE(Printed("stages reached: character lobby menu; errors reported: 0\n")) << Output();
    EXPECT_EQ(m_Server.CountLogged("plays character"), 1u) << "the click on Play was taken once";
    EXPECT_EQ(m_Server.CountLogged("entered lobby 1"), 1u) << "the lobby was joined once";
}

}  // namespace
