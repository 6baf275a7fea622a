// A game window where SDL fell back by itself to a driver without a screen (the display named
// does not answer) still opens, but the player is told that nobody can see it; a driver without
// a screen that was asked for (the tests' own) is no news.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Report.h"
#include "platform/VideoDriver.h"
#include "platform/Window.h"
#include "support/DisplayEnv.h"

namespace {

using orvotest::ScopedEnv;

TEST(VideoDriverTest, AScreenlessFallbackNobodyAskedForIsSaid) {
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a DRM device here: SDL's fallback has a screen";
    orvotest::RefusingDisplay refusing;
    ASSERT_FALSE(refusing.Display().empty());
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv display("DISPLAY", refusing.Display().c_str());
    struct Case {
        const char* driver;  // SDL_VIDEODRIVER (null: none asked for)
        bool said;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"offscreen", false}, Case{"dummy", false}}) {
        SCOPED_TRACE(c.driver != nullptr ? c.driver : "no driver asked for");
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        platform::ReportCapture reports;
        {
            platform::VideoSession video;
            ASSERT_TRUE(video.IsStarted());
            EXPECT_TRUE(platform::VideoSession::IsHeadless());
            EXPECT_EQ(platform::DescribeScreenlessFallback().empty(), !c.said);
        }
        const std::string said = reports.DebugOutputText();
        const std::string expected = "platform: the display " + refusing.Display() + " does not answer";
        EXPECT_EQ(said.find(expected) != std::string::npos, c.said) << said;
    }
}

}  // namespace
