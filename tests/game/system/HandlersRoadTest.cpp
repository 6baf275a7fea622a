// The client's handlers on the road to the local server over loopback: the log-on, the lobby
// and a room the client opens, as the screens hear of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/system/ClientScreensSupport.h"
#include "game/system/SystemTestSupport.h"
#include "platform/Report.h"
#include "state/GameContext.h"
#include "support/ServerTestSupport.h"
#include "system/GameClient.h"

namespace {

// Keeps each log-on result as its three numbers joined by spaces, such as "-1 0 0", so a test can
// compare the whole sequence at once.
struct LoginHooks final : CGameClientHooks {
    void PostLoginResult(int32_t a, int32_t b, int32_t c) override {
        results.push_back(std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }
    std::vector<std::string> results;
};

// A call heard, or with a trailing "(" a call of that operation with any values.
bool Heard(const systemtest::RecordingRoomScreens& screens, const std::string& call) {
    // Reads the last character, so `call` must not be empty. "room.OnSeatChanged(0)" has to match
    // exactly, while "roomlist.OnGameRoomSelfJoinOK(" matches whatever values follow.
    const bool prefix = call.back() == '(';
    return std::any_of(screens.calls.begin(), screens.calls.end(),
                       [&](const std::string& c) { return prefix ? c.rfind(call, 0) == 0 : c == call; });
}

TEST(HandlersRoad, LogOnLobbyAndOwnRoomReachTheScreens) {
    CGameContextScope game;
    orvotest::LocalServer server;
    systemtest::DataObjects data(MODE_NORMAL);
    platform::ReportSilencer silencer;
    LoginHooks hooks;
    systemtest::RecordingRoomScreens screens;
    screens.gui = true;
    // Declared after the hooks and screens it is given pointers to, so it is destroyed before
    // them.
    CGameClient client(nullptr);
    client.SetHooks(&hooks);
    client.SetRoomScreens(&screens);
    // Server and client take turns on this thread: a request gets its answer only while steps are
    // being run, so every wait below has to go through `until`.
    auto step = [&] {
        server.Step();
        client.UpdateFrame();
    };
    auto until = [&](const std::function<bool()>& done) { return orvotest::Until(step, done); };

    client.SetServer("127.0.0.1", server.Port(), 0, 3, 0, 0.7f);
    client.Login(u"player1", u"orvo", nullptr, 0);
    ASSERT_TRUE(until([&] { return Heard(screens, "login.PostQueueInfo(-1)"); })) << screens.Joined();
    // Compares the whole list, so a second log-on result would fail the test just as a wrong one
    // would.
    EXPECT_EQ(hooks.results, (std::vector<std::string>{"-1 0 0"}));
    client.SendSelectCharacter(5001);
    client.SendEnterLobby(1);
    ASSERT_TRUE(until([&] { return Heard(screens, "lobby.OnEnterLobbyOK()"); })) << screens.Joined();
    client.CreateRoom(u"Road", nullptr, 2, 3, 0);
    ASSERT_TRUE(until([&] { return Heard(screens, "roomlist.OnGameRoomSelfJoinOK("); })) << screens.Joined();
    // Checked without another wait: these calls must already have been recorded when the client's
    // own join is heard.
    EXPECT_TRUE(Heard(screens, "room.OnPlayerJoined(0)")) << screens.Joined();
    EXPECT_TRUE(Heard(screens, "room.OnSeatChanged(0)")) << screens.Joined();
    EXPECT_TRUE(Heard(screens, "room.OnRoomInfo(ptr)")) << screens.Joined();
    EXPECT_FALSE(client.m_LoginFailureReported);
}

}  // namespace
