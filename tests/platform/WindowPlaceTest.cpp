// Where a new game window goes beside the windows other games show on an X display of the
// test's own: the game's windows count under the program's name either way it is started
// ("Game" by hand, "game.bin" by the launcher), other programs' and the game's own do not.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/Window.h"
#include "support/DisplayEnv.h"
#include "support/XvfbServer.h"
// Last: X's macros (None, Bool) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using orvotest::ScopedEnv;

// A mapped top-level window of a class and an owner's process id, made on its own connection
// through libX11 loaded at run time (the test program does not link it).
class ClassWindow {
public:
    ClassWindow(const std::string& display, const char* windowClass, long ownerPid) {
        m_pX11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (m_pX11 == nullptr) return;
        auto open = Symbol<Display* (*)(const char*)>("XOpenDisplay");
        auto create = Symbol<XWindow (*)(Display*, XWindow, int, int, unsigned, unsigned, unsigned,
                                         unsigned long, unsigned long)>("XCreateSimpleWindow");
        auto classHint = Symbol<int (*)(Display*, XWindow, XClassHint*)>("XSetClassHint");
        auto atom = Symbol<Atom (*)(Display*, const char*, Bool)>("XInternAtom");
        auto property = Symbol<int (*)(Display*, XWindow, Atom, Atom, int, int, const unsigned char*, int)>(
            "XChangeProperty");
        auto map = Symbol<int (*)(Display*, XWindow)>("XMapWindow");
        auto sync = Symbol<int (*)(Display*, Bool)>("XSync");
        m_close = Symbol<int (*)(Display*)>("XCloseDisplay");
        if (!open || !create || !classHint || !atom || !property || !map || !sync || !m_close) return;
        // A busy X server now and then closes a new connection at once: tried again, bounded.
        for (int attempt = 0; attempt < 20 && m_pDisplay == nullptr; ++attempt) {
            m_pDisplay = open(display.c_str());
            if (m_pDisplay == nullptr) ::usleep(50 * 1000);
        }
        if (m_pDisplay == nullptr) return;
        const XWindow window = create(m_pDisplay, DefaultRootWindow(m_pDisplay), 0, 0, 640, 480, 0, 0, 0);
        std::string name = windowClass;
        XClassHint hint{name.data(), name.data()};
        classHint(m_pDisplay, window, &hint);
        const long pid = ownerPid;
        property(m_pDisplay, window, atom(m_pDisplay, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                 reinterpret_cast<const unsigned char*>(&pid), 1);
        map(m_pDisplay, window);
        // Once the server has done the map, any other connection sees the window.
        sync(m_pDisplay, False);
        m_bShown = true;
    }
    ~ClassWindow() {
        if (m_pDisplay != nullptr) m_close(m_pDisplay);
        if (m_pX11 != nullptr) ::dlclose(m_pX11);
    }
    bool IsShown() const { return m_bShown; }

private:
    using XWindow = ::Window;
    template <typename F>
    F Symbol(const char* name) {
        return reinterpret_cast<F>(::dlsym(m_pX11, name));
    }
    void* m_pX11 = nullptr;
    Display* m_pDisplay = nullptr;
    int (*m_close)(Display*) = nullptr;
    bool m_bShown = false;
};

TEST(WindowPlaceTest, TheGamesWindowsCountUnderEitherName) {
    orvotest::XvfbServer server("1280x1024x24");
    if (server.Display().empty()) GTEST_SKIP() << "no Xvfb here (Debian package xvfb)";
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    ScopedEnv display("DISPLAY", server.Display().c_str());
    struct Case {
        const char* windowClass;
        bool ownWindow;
        bool counted;
    };
    const long other = long(::getppid());
    const Case cases[] = {
        {"Game", false, true},
        {"game.bin", false, true},
        {"Other", false, false},
        {"Game", true, false},  // the game's own window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.windowClass) + (c.ownWindow ? " of this process" : ""));
        ClassWindow window(server.Display(), c.windowClass, c.ownWindow ? long(::getpid()) : other);
        ASSERT_TRUE(window.IsShown());
        int x = -1, y = -1;
        bool looked = false;
        for (int attempt = 0; attempt < 20 && !looked; ++attempt) {
            looked = platform::FindPlaceApart(640, 480, x, y);
            if (!looked) ::usleep(50 * 1000);
        }
        ASSERT_TRUE(looked);
        EXPECT_EQ(x, c.counted ? 640 : 0);
        EXPECT_EQ(y, 0);
    }
}

}  // namespace
