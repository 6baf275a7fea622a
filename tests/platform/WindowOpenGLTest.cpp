// A window is made plain, and for OpenGL only when asked (Window::UseOpenGL): it is then a new SDL
// window in the same place, of the same size, title and visibility, which keeps its id, so that
// the messages of the new SDL window name the window as before. Where the video driver has no
// OpenGL the window stays as it was.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/MessagePump.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"

namespace platform {
namespace {

// The video driver of the windows made in one scope (none may be open when it begins).
class ScopedDriver {
public:
    explicit ScopedDriver(const char* driver) {
        const char* old = std::getenv("SDL_VIDEODRIVER");
        m_bHad = old != nullptr;
        if (m_bHad) m_strOld = old;
        ::setenv("SDL_VIDEODRIVER", driver, 1);
    }
    ~ScopedDriver() {
        if (m_bHad)
            ::setenv("SDL_VIDEODRIVER", m_strOld.c_str(), 1);
        else
            ::unsetenv("SDL_VIDEODRIVER");
    }

private:
    bool m_bHad = false;
    std::string m_strOld;
};

uint32_t g_nLastMessage = 0;
intptr_t Record(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    g_nLastMessage = message;
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

TEST(WindowOpenGL, AWindowMadeAgainForOpenGLKeepsItsIdPlaceAndLook) {
    const ScopedDriver driver("offscreen");
    Window* window = Window::Create("plain", style::Popup, 0, 20, 30, 64, 48, &Record, nullptr);
    ASSERT_NE(window, nullptr);
    window->Show();
    EXPECT_EQ(SDL_GetWindowFlags(window->GetSDLWindow()) & SDL_WINDOW_OPENGL, 0u);
    const uint32_t id = window->GetId();
    SDL_Window* before = window->GetSDLWindow();
    if (!window->UseOpenGL()) {
        delete window;
        GTEST_SKIP() << "no OpenGL through SDL's offscreen driver here";
    }
    SDL_Window* after = window->GetSDLWindow();
    EXPECT_NE(after, before);
    EXPECT_NE(SDL_GetWindowFlags(after) & SDL_WINDOW_OPENGL, 0u);
    EXPECT_NE(SDL_GetWindowFlags(after) & SDL_WINDOW_SHOWN, 0u);
    EXPECT_EQ(window->GetId(), id);
    EXPECT_EQ(window->GetTitle(), "plain");
    int w = 0, h = 0;
    ASSERT_TRUE(window->GetClientSize(w, h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    // Asked again, nothing changes.
    EXPECT_TRUE(window->UseOpenGL());
    EXPECT_EQ(window->GetSDLWindow(), after);
    // Found under both ids; the new SDL window's events name the window's own id.
    const uint32_t sdlId = SDL_GetWindowID(after);
    EXPECT_EQ(Window::FromId(id), window);
    EXPECT_EQ(Window::FromId(sdlId), window);
    EXPECT_EQ(Window::StableId(sdlId), id);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = sdlId;
    motion.motion.x = 5;
    motion.motion.y = 6;
    MessagePump& pump = MessagePump::Instance();
    while (pump.PostedCount() > 0) {
        WindowMessage drop;
        pump.Take(&drop);
    }
    pump.Translate(motion);
    WindowMessage message;
    ASSERT_TRUE(pump.Take(&message));
    EXPECT_EQ(message.window, id);
    EXPECT_EQ(message.message, wm::MouseMove);
    pump.Dispatch(message);
    EXPECT_EQ(g_nLastMessage, wm::MouseMove);
    EXPECT_EQ(pump.Input().cursorWindow, id);
    delete window;
    EXPECT_EQ(Window::FromId(id), nullptr);
    EXPECT_EQ(Window::FromId(sdlId), nullptr);
}

TEST(WindowOpenGL, WithoutOpenGLTheWindowStaysAsItWas) {
    const ScopedDriver driver("dummy");
    Window* window = Window::Create("plain", style::Popup, 0, 0, 0, 32, 32, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SDL_Window* before = window->GetSDLWindow();
    const uint32_t id = window->GetId();
    EXPECT_FALSE(window->UseOpenGL());
    EXPECT_EQ(window->GetSDLWindow(), before);
    EXPECT_EQ(window->GetId(), id);
    EXPECT_EQ(Window::FromId(id), window);
    delete window;
}

}  // namespace
}  // namespace platform
