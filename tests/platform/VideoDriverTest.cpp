// A game window where SDL fell back by itself to a driver without a screen (the display named
// does not answer) still opens, but the player is told that nobody can see it; a driver without
// a screen that was asked for (the tests' own) is no news.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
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

// A socket listening on the X socket of a display number, as an X server does: abstract, or
// bound to loopback's port for it.
class Listening {
public:
    Listening(int family, int number) {
        m_nSocket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        bool bound = false;
        if (family == AF_UNIX) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            std::memcpy(address.sun_path + 1, path.data(), path.size());
            bound = ::bind(m_nSocket, reinterpret_cast<sockaddr*>(&address),
                           socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size())) == 0;
        } else {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(uint16_t(6000 + number));
            bound = ::bind(m_nSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        }
        m_bListening = bound && ::listen(m_nSocket, 4) == 0;
    }
    ~Listening() { ::close(m_nSocket); }
    bool IsListening() const { return m_bListening; }

private:
    int m_nSocket = -1;
    bool m_bListening = false;
};

// A display of this machine on whose sockets nothing listens has no X server; one where
// something listens, or one that cannot be probed from here, may have one.
TEST(VideoDriverTest, ADisplayWhereNothingListensHasNoServer) {
    orvotest::RefusingDisplay refusing;  // its port is taken and refuses
    ASSERT_FALSE(refusing.Display().empty());
    const std::string number = refusing.Display().substr(refusing.Display().rfind(':') + 1);
    const int n = std::stoi(number);
    EXPECT_TRUE(platform::XDisplayHasNoServer(refusing.Display()));
    EXPECT_TRUE(platform::XDisplayHasNoServer("localhost:" + number + ".0"));
    EXPECT_TRUE(platform::XDisplayHasNoServer(":" + number));
    EXPECT_TRUE(platform::XDisplayHasNoServer("unix:" + number + ".1"));
    {
        Listening server(AF_UNIX, n);
        ASSERT_TRUE(server.IsListening());
        EXPECT_FALSE(platform::XDisplayHasNoServer(":" + number));
        EXPECT_FALSE(platform::XDisplayHasNoServer("unix:" + number));
    }
    EXPECT_TRUE(platform::XDisplayHasNoServer(":" + number));
    for (const char* unknown : {"wayland-0", "elsewhere.example:0", "192.0.2.7:0", "::0", ":", ":x", "a:1x"})
        EXPECT_FALSE(platform::XDisplayHasNoServer(unknown)) << unknown;
}

TEST(VideoDriverTest, ADisplayWhereAnXServerListensOnLoopbackMayHaveOne) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int n = 20000 + (::getpid() + attempt * 97) % 30000;
        Listening server(AF_INET, n);
        if (!server.IsListening()) continue;  // that port is another's
        EXPECT_FALSE(platform::XDisplayHasNoServer("127.0.0.1:" + std::to_string(n)));
        EXPECT_FALSE(platform::XDisplayHasNoServer(":" + std::to_string(n)));  // X looks there next
        return;
    }
    GTEST_SKIP() << "no free loopback port";
}

}  // namespace
