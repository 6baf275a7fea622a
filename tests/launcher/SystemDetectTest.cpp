/*
 * Checks the launcher's system detection from its single probes up to the full run. The text,
 * network and video helpers are called directly with fixed inputs, and RunSystemDetection is then
 * driven with a callback that collects the events it sends. Network cases use a real listening
 * socket on loopback, so their outcome does not depend on an outside host. A second callback,
 * asked whether to stop, is held at a constant answer in each run.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "launcher/SystemDetect.h"

namespace {

TEST(SystemDetectTest, DirectXVersionTexts) {
    // The low byte picks the letter after the version: 0x90003 is 9, 0 and 3, giving "9.0c", while
    // 0x90000 has no letter. Zero gives an empty text.
    const std::pair<uint32_t, const char*> cases[] = {
        {0x90003, "DirectX 9.0c"}, {0x90000, "DirectX 9.0"}, {0x80101, "DirectX 8.1a"}, {0, ""}};
    for (const auto& [version, text] : cases) EXPECT_EQ(DirectXText(version), text);
}

TEST(SystemDetectTest, NetworkProbeOnLoopback) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, so the system picks a free one; getsockname below reads back
    // which.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t len = sizeof(a);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    const uint16_t open = ntohs(a.sin_port);
    const auto never = [] { return false; };

    const CDetectResult ok = ProbeNetwork("127.0.0.1", open, 5000, never);
    EXPECT_EQ(ok.m_strText, "OK");
    EXPECT_TRUE(ok.m_bMet);
    EXPECT_EQ(ok.m_nIndex, DETECT_NETWORK);
    ::close(listener);  // now nobody listens there

    // The same port is probed again after the close, so the connection is refused at once and the
    // text carries that errno instead of a timeout.
    const CDetectResult refused = ProbeNetwork("127.0.0.1", open, 5000, never);
    EXPECT_EQ(refused.m_strText, "Failed " + std::to_string(ECONNREFUSED));
    EXPECT_FALSE(refused.m_bMet);
    // Called directly, the probe treats an empty address as a failure; "Not checked" comes only
    // from the full run tested below.
    const CDetectResult unparsable = ProbeNetwork("", 0, 5000, never);
    EXPECT_EQ(unparsable.m_strText, "Failed " + std::to_string(EINVAL));
}

TEST(SystemDetectTest, ItemsComeInTheirOrderAndStopEarly) {
    std::mutex mutex;
    std::vector<int> events, indexes;
    // The lock keeps both vectors consistent should events arrive from more than one thread.
    auto notify = [&](const CUpdateEvent& event) {
        std::lock_guard<std::mutex> g(mutex);
        events.push_back(UpdateEventId(event));
        if (const auto* r = std::get_if<CDetectResult>(&event)) indexes.push_back(r->m_nIndex);
        return 0;
    };
    CDetectParams params;
    params.m_nMinMemory = 1;  // any machine has that
    RunSystemDetection(params, notify, [] { return false; });
    // Results arrive in running order, not index order: item 2 is reported fifth.
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 3, 4, 2, 5}));
    // Six items with two events each, 17 and 18 in the stopped run below, plus the closing 19 make
    // 13.
    ASSERT_EQ(events.size(), 13u);
    EXPECT_EQ(events.back(), 19);

    events.clear();
    indexes.clear();
    // The stop answer is true from the start, yet the first item still reports in full.
    RunSystemDetection(params, notify, [] { return true; });
    EXPECT_EQ(events, (std::vector<int>{17, 18}));  // stopped after the first item, without 19
}

// The network item probes the address the configuration's "Detect" element gives. Without one
// there is nothing to probe: the row says so and counts as met, not as a failed requirement.
TEST(SystemDetectTest, TheNetworkIsProbedOnlyWhereAnAddressIsGiven) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t len = sizeof(a);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    struct Case {
        const char* address;
        uint16_t port;
        std::string text;
        bool met;
    };
    // The second row has a live port but no address, so the address alone decides whether a probe
    // is made.
    const Case cases[] = {
        {"", 0, "Not checked", true},
        {"", ntohs(a.sin_port), "Not checked", true},
        {"127.0.0.1", ntohs(a.sin_port), "OK", true},
        {"not an address", 80, "Failed " + std::to_string(EINVAL), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        CDetectParams params;
        params.m_strProbeAddress = c.address;
        params.m_nProbePort = c.port;
        std::vector<CDetectResult> network;
        RunSystemDetection(
            params,
            [&](const CUpdateEvent& event) {
                const auto* r = std::get_if<CDetectResult>(&event);
                // Other items report through the same callback and are skipped; the size check
                // below also guards the indexing.
                if (r != nullptr && r->m_nIndex == DETECT_NETWORK) network.push_back(*r);
                return 0;
            },
            [] { return false; });
        ASSERT_EQ(network.size(), 1u);
        EXPECT_EQ(network[0].m_strText, c.text);
        EXPECT_EQ(network[0].m_bMet, c.met);
    }
    ::close(listener);
}

// The video adapter is judged on the display's OpenGL: the hardware back end needs a 3.3 core
// context. Without a display nothing is examined and the item is met, as before.
TEST(SystemDetectTest, VideoIsJudgedOnTheDisplaysOpenGl) {
    struct Case {
        CVideoInfo video;
        const char* text;
        bool met;
    };
    // Without a renderer name the complaint stands alone; with one it follows after a space.
    // Version 2.1 falls short of 3.3, while 4.5 passes even on a software renderer.
    const Case cases[] = {
        {{false, false, "", 0, 0, false}, "", true},
        {{true, false, "", 0, 0, false}, "(Unsupport OpenGL 3.3)", false},
        {{true, true, "Mesa DRI Intel(R) 945G", 2, 1, false},
         "Mesa DRI Intel(R) 945G (Unsupport OpenGL 3.3)",
         false},
        {{true, true, "llvmpipe (LLVM 15.0.6, 256 bits)", 4, 5, true},
         "llvmpipe (LLVM 15.0.6, 256 bits)",
         true},
    };
    for (const Case& c : cases) {
        const CDetectResult r = DetectVideo(c.video);
        EXPECT_EQ(r.m_nIndex, DETECT_VIDEO);
        EXPECT_EQ(r.m_strText, c.text);
        EXPECT_EQ(r.m_bMet, c.met) << c.text;
    }
    // The detection reports the item from the parameters it was given.
    CDetectParams params;
    // This row has both a name and an unmet result, so a run that ignored the given parameters
    // could not match it by reporting the case without a display.
    params.m_Video = cases[2].video;
    std::vector<CDetectResult> video;
    RunSystemDetection(
        params,
        [&](const CUpdateEvent& event) {
            const auto* r = std::get_if<CDetectResult>(&event);
            if (r != nullptr && r->m_nIndex == DETECT_VIDEO) video.push_back(*r);
            return 0;
        },
        [] { return false; });
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0].m_strText, cases[2].text);
    EXPECT_FALSE(video[0].m_bMet);
}

}  // namespace
