#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/GraphicsInfo.h"
#include "platform/PixelWindow.h"
#include "support/DisplayEnv.h"
#include "support/XvfbServer.h"

namespace {

using orvotest::ScopedEnv;

TEST(PixelWindowTest, ShowsThePixelsItIsGiven) {
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    EXPECT_FALSE(platform::HasDisplay());
    platform::PixelWindow window;
    ASSERT_TRUE(window.Open("test", 40, 30));
    std::vector<uint32_t> image(40 * 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x)
            image[y * 40 + x] = 0xFF000000u | uint32_t(x * 6) << 16 | uint32_t(y * 8) << 8 | 0x5Au;
    }
    ASSERT_TRUE(window.Present(image.data(), 40, 30));
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(window.ReadBack(shown, width, height));
    ASSERT_EQ(width, 40);
    ASSERT_EQ(height, 30);
    for (size_t i = 0; i < image.size(); ++i) ASSERT_EQ(shown[i] & 0xFFFFFFu, image[i] & 0xFFFFFFu) << i;

    // A larger window keeps showing what it was given in its corner.
    window.SetSize(50, 40);
    ASSERT_TRUE(window.Present(image.data(), 40, 30));
    ASSERT_TRUE(window.ReadBack(shown, width, height));
    EXPECT_EQ(width, 50);
    EXPECT_EQ(shown[29 * 50 + 39] & 0xFFFFFFu, image[29 * 40 + 39] & 0xFFFFFFu);

    // Without a screen nobody could answer a box, and no key is held.
    EXPECT_EQ(window.Ask("caption", "text", {"Yes", "No"}, 1), -1);
    EXPECT_FALSE(platform::IsKeyHeld(platform::kKeyF8));
    window.Close();
    EXPECT_FALSE(window.Present(image.data(), 40, 30));
}

TEST(PixelWindowTest, OpenGlVersionTexts) {
    struct Case {
        const char* text;
        bool ok;
        int major, minor;
    };
    const Case cases[] = {
        {"4.5 (Core Profile) Mesa 22.3.6", true, 4, 5},
        {"3.3.0 NVIDIA 535.54", true, 3, 3},
        {"OpenGL ES 3.2 Mesa 22.3.6", true, 3, 2},
        {"2.1", true, 2, 1},
        {"", false, 0, 0},
        {"four.five", false, 0, 0},
        {"4", false, 0, 0},
    };
    for (const Case& c : cases) {
        int major = 0, minor = 0;
        EXPECT_EQ(platform::ParseOpenGlVersion(c.text, major, minor), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(major, c.major) << c.text;
        EXPECT_EQ(minor, c.minor) << c.text;
    }
}

TEST(PixelWindowTest, OpenGlIsReadFromTheDisplay) {
    {
        ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
        EXPECT_FALSE(platform::QueryOpenGl().has_value());
    }
    // Mesa's software OpenGL through SDL's offscreen driver (EGL), where it is installed.
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    const std::optional<platform::OpenGlInfo> gl = platform::QueryOpenGl();
    if (!gl) GTEST_SKIP() << "no OpenGL through SDL's offscreen driver here";
    EXPECT_FALSE(gl->renderer.empty());
    EXPECT_FALSE(gl->version.empty());
    EXPECT_TRUE(gl->core33);
    EXPECT_GE(gl->major * 10 + gl->minor, 33) << gl->version;
}

// A display that is named but does not answer is no display. SDL then falls back by itself to
// its offscreen driver, where a window has no screen and gets no events: nobody could see or
// answer it. A driver without a screen that was asked for still opens its windows. Where
// nothing listens on the display at all, that is what is said.
TEST(PixelWindowTest, ADisplayThatDoesNotAnswerIsNoDisplay) {
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a DRM device here: SDL's fallback has a screen";
    orvotest::RefusingDisplay refusing;
    ASSERT_FALSE(refusing.Display().empty());
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv display("DISPLAY", refusing.Display().c_str());
    platform::PixelWindow window;
    {
        ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
        EXPECT_FALSE(platform::HasDisplay());
        EXPECT_FALSE(window.Open("test", 40, 30));
        EXPECT_FALSE(window.IsOpen());
        EXPECT_EQ(window.GetProblem(), "no X server listens on the display " + refusing.Display());
        std::string why;
        EXPECT_FALSE(platform::HasDisplay(&why));
        EXPECT_EQ(why, window.GetProblem());
    }
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    EXPECT_TRUE(window.Open("test", 40, 30));
    EXPECT_FALSE(platform::HasDisplay());
}

// Presses and releases keys on an X display through the XTest extension, as a user would.
class FakeKeyboard {
public:
    explicit FakeKeyboard(const std::string& display) {
        m_pX11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        m_pXtst = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (m_pX11 == nullptr || m_pXtst == nullptr) return;
        m_open = reinterpret_cast<void* (*)(const char*)>(::dlsym(m_pX11, "XOpenDisplay"));
        m_close = reinterpret_cast<int (*)(void*)>(::dlsym(m_pX11, "XCloseDisplay"));
        m_code =
            reinterpret_cast<unsigned char (*)(void*, unsigned long)>(::dlsym(m_pX11, "XKeysymToKeycode"));
        m_sync = reinterpret_cast<int (*)(void*, int)>(::dlsym(m_pX11, "XSync"));
        m_fake = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(
            ::dlsym(m_pXtst, "XTestFakeKeyEvent"));
        if (m_open && m_close && m_code && m_sync && m_fake) m_pDisplay = m_open(display.c_str());
    }
    ~FakeKeyboard() {
        if (m_pDisplay != nullptr) m_close(m_pDisplay);
        if (m_pXtst != nullptr) ::dlclose(m_pXtst);
        if (m_pX11 != nullptr) ::dlclose(m_pX11);
    }
    bool IsReady() const { return m_pDisplay != nullptr; }
    void Set(unsigned long keysym, bool down) {
        m_fake(m_pDisplay, m_code(m_pDisplay, keysym), down ? 1 : 0, 0);
        m_sync(m_pDisplay, 0);
    }

private:
    void* m_pX11 = nullptr;
    void* m_pXtst = nullptr;
    void* m_pDisplay = nullptr;
    void* (*m_open)(const char*) = nullptr;
    int (*m_close)(void*) = nullptr;
    unsigned char (*m_code)(void*, unsigned long) = nullptr;
    int (*m_sync)(void*, int) = nullptr;
    int (*m_fake)(void*, unsigned, int, unsigned long) = nullptr;
};

// A key held before the program starts is seen, as the launcher's F7 and F8 need.
TEST(PixelWindowTest, KeysHeldOnTheDisplayAreSeen) {
    orvotest::XvfbServer server;
    if (server.Display().empty()) GTEST_SKIP() << "no Xvfb here (Debian package xvfb)";
    FakeKeyboard keyboard(server.Display());
    if (!keyboard.IsReady()) GTEST_SKIP() << "no XTest here (libxtst6)";
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    ScopedEnv display("DISPLAY", server.Display().c_str());
    EXPECT_TRUE(platform::HasDisplay());
    EXPECT_FALSE(platform::IsKeyHeld(platform::kKeyF8));
    keyboard.Set(0xFFC5, true);  // F8
    EXPECT_TRUE(platform::IsKeyHeld(platform::kKeyF8));
    EXPECT_FALSE(platform::IsKeyHeld(platform::kKeyF7));
    keyboard.Set(0xFFC4, true);  // F7 too
    EXPECT_TRUE(platform::IsKeyHeld(platform::kKeyF7));
    keyboard.Set(0xFFC5, false);
    keyboard.Set(0xFFC4, false);
    EXPECT_FALSE(platform::IsKeyHeld(platform::kKeyF8));
    EXPECT_FALSE(platform::IsKeyHeld(platform::kKeyF7));
}

}  // namespace
