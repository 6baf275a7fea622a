// The game client core on the road to the local server over loopback: it logs on, opens a room
// that a second player (a plain client in a child process: the client's state is process-wide)
// joins, and the match's relayed lockstep frames step its scene while both players' commands
// come back to it in frame order, until the match ends.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <set>

#include "platform/Clock.h"
#include "platform/Report.h"
#include "state/GameContext.h"
#include "support/LockstepPeers.h"
#include "support/ServerTestSupport.h"
#include "system/GameClient.h"

namespace {

constexpr uint8_t kChannel = 30;  // a command channel of the game
constexpr int kRecordsEach = 4;

// The game's client with the few screens the road needs: it notes what the server answered.
class RoadClient final : public CGameClient {
public:
    RoadClient() : CGameClient(nullptr) {}
    void OnMSG_Login_OK() override { loggedOn = true; }
    void OnMSG_Lobby_EnterOK() override { inLobby = true; }
    void OnGameRoomSelfJoinOK(uint32_t) override { inRoom = true; }
    void OnGameEnd(const uint8_t* data) override {
        CGameClient::OnGameEnd(data);
        ended = true;
    }
    bool loggedOn = false;
    bool ended = false;
    bool inLobby = false;
    bool inRoom = false;
};

struct SceneHooks final : CGameClientHooks {
    bool IsGuiLoaded() override { return true; }
    void UpdateCurrentScene(float step) override {
        ++steps;
        lastStep = step;
    }
    int steps = 0;
    float lastStep = 0;
};

// The records of one channel as the frames hand them out.
class Records final : public KOGRoomDataHandler {
public:
    Records() : KOGRoomDataHandler(kChannel) {}
    void OnRecord(uint32_t slot, const uint8_t* data, uint32_t length) override {
        seen.insert(std::to_string(slot) + ":" + std::string(reinterpret_cast<const char*>(data), length));
    }
    std::set<std::string> seen;
};

using orvotest::Called;

// The second player: joins the first room of lobby 1, loads, sends its records and ends the
// match when every record came back. Exit code 0 on success.
int SecondPlayer(uint16_t port) {
    platform::ReportSilencer silencer;
    KOGRecordingClient client(nullptr);
    Records records;
    KOGClientSample::RegisterRoomDataHandler(&records);
    auto until = [&](const std::function<bool()>& done) { return orvotest::StepUntil(client, done); };
    if (const int failed = orvotest::JoinFirstRoom(client, port)) return failed;
    client.SendReady();
    if (!until([&] { return Called(client, "OnGameInit"); })) return 15;
    client.SendLoadingState(0, 1);
    if (!until([&] { return Called(client, "OnGameStart"); })) return 16;
    int sent = 0;
    const bool all = until([&] {
        if (sent < kRecordsEach && client.m_bFrameMode) {
            const std::string text = "B" + std::to_string(sent++);
            client.AppendRoomData(kChannel, reinterpret_cast<const uint8_t*>(text.data()),
                                  uint8_t(text.size()));
        }
        return records.seen.size() == 2 * kRecordsEach;
    });
    if (!all) return 17;
    client.SendMatchReady();
    return until([&] { return Called(client, "OnGameEnd"); }) ? 0 : 18;
}

TEST(GameClientRoad, LogsOnOpensARoomAndStepsTheRelayedFramesOfATwoPlayerMatch) {
    orvotest::LocalServer server;
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(SecondPlayer(server.Port()));
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    } reaper{child};

    platform::ReportSilencer silencer;
    CGameContextScope game;
    SceneHooks hooks;
    RoadClient client;
    client.SetHooks(&hooks);
    // The exchange a game init prepares (the match itself is relayed by the server).
    orvotest::TempFolder folder;
    CFrameSync exchange(*client.PeerTransport(), platform::SystemClock(),
                        orvotest::WriteThreadMode(folder, 0));
    client.SetFrameSync(&exchange);
    Records records;
    KOGClientSample::RegisterRoomDataHandler(&records);
    auto step = [&] {
        server.Step();
        client.UpdateFrame();
    };
    auto until = [&](const std::function<bool()>& done) { return orvotest::Until(step, done); };

    client.SetServer("127.0.0.1", server.Port(), 0, 3, 0, 0.7f);
    client.Login(u"player1", u"orvo", nullptr, 0);
    ASSERT_TRUE(until([&] { return client.loggedOn; }));
    client.SendSelectCharacter(5001);
    client.SendEnterLobby(1);
    ASSERT_TRUE(until([&] { return client.inLobby; }));
    client.CreateRoom(u"Road", nullptr, 2, 3, 0);
    ASSERT_TRUE(until([&] { return client.inRoom; }));
    ASSERT_TRUE(until([&] { return client.Room().GetRoomSlot(1) && client.Room().IsSeatReady(1); }));
    client.SendReady();

    // Game init, loading, the relayed lockstep: the scene steps once per frame.
    ASSERT_TRUE(until([&] { return client.m_GameInitDone; }));
    EXPECT_EQ(exchange.GetRunState(), CFrameSync::STATE_PREPARED);
    client.m_GameRunning = true;  // as the game system sets it once its match runs
    client.SendLoadingState(0, 1);
    ASSERT_TRUE(until([&] { return client.m_LockstepMode == CGameClient::LOCKSTEP_RELAYED; }));
    int sent = 0;
    ASSERT_TRUE(until([&] {
        if (sent < kRecordsEach && client.m_bFrameMode) {
            const std::string text = "A" + std::to_string(sent++);
            client.AppendRoomData(kChannel, reinterpret_cast<const uint8_t*>(text.data()),
                                  uint8_t(text.size()));
        }
        return records.seen.size() == 2 * kRecordsEach;
    }));
    EXPECT_GE(hooks.steps, kRecordsEach);
    EXPECT_GT(hooks.lastStep, 0.0f);
    EXPECT_EQ(records.seen.count("0:A0"), 1u);
    EXPECT_EQ(records.seen.count("1:B0"), 1u);

    client.SendMatchReady();
    int status = -1;
    ASSERT_TRUE(orvotest::Until(step, [&] { return waitpid(child, &status, WNOHANG) == child; }));
    reaper.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(until([&] { return client.ended; }));
    EXPECT_TRUE(server.Logged("match 1 ended"));
}

}  // namespace
