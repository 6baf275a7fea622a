// The game window on a real X server: Xvfb, started by the test (skipped when it cannot be had).

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Render/OrvoRenderWindow.h"
#include "engine/kernel/kernel/WindowFixture.h"
#include "kernel/OrvoGLExt/OrvoGLBridge.h"
#include "platform/MessagePump.h"

// posix_spawn takes the child's environment as an argument; handing it this pointer gives the
// server the test's own.
extern char** environ;

namespace kerneltest {
namespace {

// Sets an environment variable for as long as the object lives, then puts the earlier state back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        // An unset variable and an empty one differ: the first is removed again at the end, the
        // second restored as empty.
        m_bHad = old != nullptr;
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        if (old) m_old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (m_bHad)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::string m_old;
    bool m_bHad = false;
};

// An Xvfb of its own on a free display number, ended with the object.
class VirtualDisplay {
public:
    // Does not throw on failure: with no binary, a failed spawn or no socket in time, m_pid ends
    // as 0 and IsRunning() is false.
    VirtualDisplay() {
        const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
        const char* binary = nullptr;
        // The loop does not stop at a match, so the later path wins when both can be run.
        for (const char* c : candidates)
            if (::access(c, X_OK) == 0) binary = c;
        if (binary == nullptr) return;
        // The process id spreads the starting number over 90 to 189, so that test processes
        // running side by side seldom try the same one: pid 1234 starts at 124.
        for (int n = 90 + getpid() % 100; n < 400; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (std::filesystem::exists(socket) || std::filesystem::exists(lock)) continue;
            m_strDisplay = ":" + std::to_string(n);
            const char* argv[] = {binary,        m_strDisplay.c_str(), "-screen", "0",
                                  "1024x768x24", "-nolisten",          "tcp",     nullptr};
            // The result is the error number itself, and a failed spawn may leave m_pid undefined,
            // hence the reset to 0.
            if (posix_spawn(&m_pid, binary, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
                m_pid = 0;
                return;
            }
            // The spawn returns before the server listens; its socket is awaited for up to 100 *
            // 50 ms, five seconds.
            for (int wait = 0; wait < 100 && !std::filesystem::exists(socket); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!std::filesystem::exists(socket)) Stop();
            return;
        }
    }
    ~VirtualDisplay() { Stop(); }
    bool IsRunning() const { return m_pid != 0; }
    const std::string& Name() const { return m_strDisplay; }

private:
    // Can be called twice, as after a timeout and again from the destructor. The check for 0
    // matters: kill with pid 0 would signal the test's own process group. The wait reaps the
    // child, so no zombie stays.
    void Stop() {
        if (m_pid == 0) return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = 0;
    }
    pid_t m_pid = 0;
    std::string m_strDisplay;
};

class X11WindowTest : public WindowTest {
protected:
    // Both variables must be set before the test body calls StartWindow, as SDL reads them when
    // its video starts.
    void SetUp() override {
        if (!m_display.IsRunning()) GTEST_SKIP() << "no X server (Xvfb) can be started here";
        m_pDisplayEnv.reset(new ScopedEnv("DISPLAY", m_display.Name().c_str()));
        m_pDriverEnv.reset(new ScopedEnv("SDL_VIDEODRIVER", "x11"));
    }
    void TearDown() override {
        // The window and the video go before the server.
        if (m_bStarted && !KernelIsSystemTerminated()) ORVO_TerminateSystem();
        m_bStarted = false;
        ORVO_ReleaseKernelResources();
    }

    // Members are destroyed in reverse order, so the variables are restored first and the server
    // is stopped last.
    VirtualDisplay m_display;
    std::unique_ptr<ScopedEnv> m_pDisplayEnv;
    std::unique_ptr<ScopedEnv> m_pDriverEnv;
};

TEST_F(X11WindowTest, TheGameWindowShowsOnTheServerAndTakesItsEvents) {
    StartWindow();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    platform::Window* window = KernelGamePlatformWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());
    ASSERT_TRUE(ORVO_SetGameWinTitle("Orvo on X"));
    EXPECT_EQ(window->GetTitle(), "Orvo on X");
    ASSERT_TRUE(ORVO_SetGameWinClientSize(640, 480));
    int width = 0, height = 0;
    // The new size may arrive only with later events, so it is polled for up to 40 * 25 ms, one
    // second.
    for (int wait = 0; wait < 40 && width != 640; ++wait) {
        Pump();
        window->GetClientSize(width, height);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    // The headless back end presents its frame into the window on the server.
    ORVO_SetBackgroundColor("test", 0.0f, 1.0f, 0.0f, 1.0f);
    static_cast<OrvoRenderWindow*>(ORVO_GetMainRenderWindow())->Render();
    SDL_Surface* surface = SDL_GetWindowSurface(window->GetSDLWindow());
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(SDL_LockSurface(surface), 0);
    Uint8 r = 0, g = 0, b = 0;
    // Index w * 10 + 10 is pixel (10, 10), 6410 at a width of 640; this counts on 32-bit pixels
    // and rows without padding.
    SDL_GetRGB(static_cast<const Uint32*>(surface->pixels)[surface->w * 10 + 10], surface->format, &r, &g,
               &b);
    SDL_UnlockSurface(surface);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(r, 0);

    // A pointer move made on the server comes back as the server's event.
    ASSERT_TRUE(ORVO_SetCursorPos(123, 45));
    // Cleared so that a 123 left by the call above cannot end the loop before an event has been
    // pumped.
    platform::Input().cursorX = 0;
    for (int wait = 0; wait < 40 && platform::Input().cursorX != 123; ++wait) {
        SDL_WarpMouseInWindow(window->GetSDLWindow(), 123, 45);
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(platform::Input().cursorX, 123);
    EXPECT_EQ(platform::Input().cursorY, 45);

    ASSERT_TRUE(ORVO_QuitApp());
    EXPECT_EQ(Pump(), E_PSMR_QUIT);
}

}  // namespace
}  // namespace kerneltest
