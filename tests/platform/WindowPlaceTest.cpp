// Where a new game window goes beside the windows other games show on an X display of the
// test's own: the game's windows count under the program's name either way it is started
// ("Game" by hand, "game.bin" by the launcher), other programs' and the game's own do not; and
// another game's windows that go while they are looked at do not end the looking program.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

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

// Game windows made and destroyed one after the other on a connection of their own, in a
// thread, a few of them shown at a time: each goes soon after it came, as the windows of games
// that end while another starts.
class WindowChurn {
public:
    explicit WindowChurn(const std::string& display) : m_strDisplay(display) {
        m_Thread = std::thread([this] { Run(); });
    }
    ~WindowChurn() {
        m_bStop = true;
        m_Thread.join();
    }
    // Windows destroyed so far; -1 when the connection could not be made.
    long Destroyed() const { return m_nDestroyed; }

private:
    using XWindow = ::Window;
    void Run() {
        void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11 == nullptr) {
            m_nDestroyed = -1;
            return;
        }
        auto symbol = [x11](const char* name) { return ::dlsym(x11, name); };
        auto open = reinterpret_cast<Display* (*)(const char*)>(symbol("XOpenDisplay"));
        auto close = reinterpret_cast<int (*)(Display*)>(symbol("XCloseDisplay"));
        auto create =
            reinterpret_cast<XWindow (*)(Display*, XWindow, int, int, unsigned, unsigned, unsigned,
                                         unsigned long, unsigned long)>(symbol("XCreateSimpleWindow"));
        auto classHint = reinterpret_cast<int (*)(Display*, XWindow, XClassHint*)>(symbol("XSetClassHint"));
        auto map = reinterpret_cast<int (*)(Display*, XWindow)>(symbol("XMapWindow"));
        auto destroy = reinterpret_cast<int (*)(Display*, XWindow)>(symbol("XDestroyWindow"));
        auto flush = reinterpret_cast<int (*)(Display*)>(symbol("XFlush"));
        Display* display = open != nullptr ? open(m_strDisplay.c_str()) : nullptr;
        if (display == nullptr || !close || !create || !classHint || !map || !destroy || !flush) {
            m_nDestroyed = -1;
            if (display != nullptr) close(display);
            ::dlclose(x11);
            return;
        }
        constexpr int kShown = 8;
        XWindow windows[kShown] = {};
        std::string name = "Game";
        XClassHint hint{name.data(), name.data()};
        for (long made = 0; !m_bStop; ++made) {
            XWindow& slot = windows[made % kShown];
            if (slot != 0) {
                destroy(display, slot);
                ++m_nDestroyed;
            }
            slot = create(display, DefaultRootWindow(display), int(made % 4) * 100, 0, 320, 240, 0, 0, 0);
            classHint(display, slot, &hint);
            map(display, slot);
            flush(display);
        }
        close(display);
        ::dlclose(x11);
    }
    std::string m_strDisplay;
    std::atomic<bool> m_bStop{false};
    std::atomic<long> m_nDestroyed{0};
    std::thread m_Thread;
};

TEST(WindowPlaceTest, WindowsThatGoWhileLookedAtArePassedOver) {
    orvotest::XvfbServer server("1280x1024x24");
    if (server.Display().empty()) GTEST_SKIP() << "no Xvfb here (Debian package xvfb)";
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    ScopedEnv display("DISPLAY", server.Display().c_str());
    WindowChurn churn(server.Display());
    // The looking starts once windows come and go.
    while (churn.Destroyed() == 0) std::this_thread::yield();
    ASSERT_GT(churn.Destroyed(), 0) << "the churning connection could not be made";
    const long before = churn.Destroyed();
    int looked = 0;
    // Each look asks about windows that may have gone since they were listed; libX11's own
    // error handler would end this program at the first such question.
    for (int i = 0; i < 100; ++i) {
        int x = -1, y = -1;
        if (platform::FindPlaceApart(640, 480, x, y)) ++looked;
    }
    EXPECT_GT(looked, 0);
    EXPECT_GT(churn.Destroyed(), before);
}

}  // namespace
