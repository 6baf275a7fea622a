// Full screen on an X display of the test's own, whose one mode is its screen's size: that mode
// is granted; another is refused in words (what was asked, what the display has, the size the
// window covers instead), never silently swapped for the display's size.

#include <gtest/gtest.h>

#include <string>

#include "platform/Window.h"
#include "platform/WindowMessage.h"
#include "support/DisplayEnv.h"
#include "support/XvfbServer.h"

namespace {

using orvotest::ScopedEnv;

TEST(WindowFullScreenTest, AModeTheDisplayLacksIsRefusedInWords) {
    orvotest::XvfbServer server("1280x1024x24");
    if (server.Display().empty()) GTEST_SKIP() << "no Xvfb here (Debian package xvfb)";
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ScopedEnv display("DISPLAY", server.Display().c_str());
    struct Case {
        int width, height;
        const char* refusal;  // null: granted
    };
    const Case cases[] = {
        {1280, 1024, nullptr},
        {1600, 1200, "the display has no mode of 1600 x 1200; full screen at the display's own 1280 x 1024"},
        {800, 600,
         "the display's closest mode to 800 x 600 is 1280 x 1024; full screen at the display's own 1280 x "
         "1024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        platform::Window* window = platform::Window::Create("full", platform::style::OverlappedWindow, 0, 0,
                                                            0, 640, 480, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        window->Show();
        std::string refused;
        EXPECT_TRUE(window->SetFullScreen(true, c.width, c.height, &refused));
        EXPECT_EQ(refused, c.refusal != nullptr ? c.refusal : "");
        EXPECT_TRUE(window->SetFullScreen(false, 0, 0));
        delete window;
    }
}

}  // namespace
