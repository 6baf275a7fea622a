// Two real clients in one room start a match and exchange their lockstep frames through the
// server. The client keeps process-wide state, so the second client runs in a child process;
// both must see the same frames, in the same order, under the same frame numbers. A match in
// which nobody sends input still runs at its rate.

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "platform/Report.h"
#include "support/ServerTestSupport.h"

namespace {

using orvotest::LocalServer;

constexpr uint8_t kChannel = 30;  // a command channel of the game
constexpr int kRecordsEach = 6;

// Keeps the records of one command channel as the frames hand them out: "frame:slot:text".
class FrameLog final : public KOGRoomDataHandler {
public:
    explicit FrameLog(KOGRecordingClient& client) : KOGRoomDataHandler(kChannel), m_client(client) {}
    void Start() { m_from = m_client.calls.size(); }
    void OnRecord(uint32_t slot, const uint8_t* data, uint32_t length) override {
        entries.push_back(std::to_string(Frames()) + ":" + std::to_string(slot) + ":" +
                          std::string(reinterpret_cast<const char*>(data), length));
    }
    // The frames stepped with data since the match started.
    size_t Frames() const {
        size_t frames = 0;
        for (size_t i = m_from; i < m_client.calls.size(); ++i)
            frames += m_client.calls[i].name == "OnFrameStep" && m_client.calls[i].args[0] == "1";
        return frames;
    }
    std::string Text() const {
        std::string all;
        for (const std::string& e : entries) all += e + "\n";
        return all;
    }
    std::vector<std::string> entries;

private:
    KOGRecordingClient& m_client;
    size_t m_from = 0;
};

using orvotest::Called;

// How the players play: each sends its records in its first frames, or both keep silent for
// the first `kSilentFrames` frames, after which the first player sends one record.
enum class Play { Records, Silent };
constexpr size_t kSilentFrames = 40;

// From the game init to the match's end: loading, lockstep start, one record of the channel in
// each of the first frames, until every record of both players came back; then the end.
bool PlayMatch(KOGRecordingClient& client, FrameLog& log, char tag,
               const std::function<bool(std::function<bool()>)>& until, Play play = Play::Records) {
    if (!until([&] { return Called(client, "OnGameInit"); })) return false;
    client.SendLoadingState(0, 1);
    if (!until([&] { return Called(client, "OnGameStart"); })) return false;
    log.Start();
    int sent = 0;
    bool all = false;
    if (play == Play::Records) {
        all = until([&] {
            if (sent < kRecordsEach && client.m_bFrameMode) {
                const std::string text = std::string(1, tag) + std::to_string(sent++);
                client.AppendRoomData(kChannel, reinterpret_cast<const uint8_t*>(text.data()),
                                      uint8_t(text.size()));
            }
            return log.entries.size() == 2 * kRecordsEach;
        });
    } else {
        // Nothing is sent: the frames come from the server's own pace.
        if (!until([&] { return log.Frames() >= kSilentFrames; })) return false;
        if (tag == 'A') client.AppendRoomData(kChannel, reinterpret_cast<const uint8_t*>("A!"), 2);
        all = until([&] { return log.entries.size() == 1; });
    }
    if (!all) return false;
    client.SendMatchReady();
    return until([&] { return Called(client, "OnGameEnd"); });
}

// The second player: joins the first room of lobby 1 and plays. Exit code 0 on success; the
// frame log goes to `out`.
int SecondPlayer(uint16_t port, int out, Play play) {
    platform::ReportSilencer silencer;
    KOGRecordingClient client(nullptr);
    FrameLog log(client);
    KOGClientSample::RegisterRoomDataHandler(&log);
    auto until = [&](const std::function<bool()>& done) { return orvotest::StepUntil(client, done); };
    if (const int failed = orvotest::JoinFirstRoom(client, port)) return failed;
    client.SendReady();
    if (!PlayMatch(client, log, 'B', until, play)) return 15;
    const std::string text = log.Text();
    if (write(out, text.data(), text.size()) != ssize_t(text.size())) return 16;
    return 0;
}

// The first player, in this process: stepped with the server, it makes a room in lobby 1 and
// waits there for the second player to join it ready.
struct Captain {
    explicit Captain(LocalServer& server) : server(server), log(client) {
        KOGClientSample::RegisterRoomDataHandler(&log);
    }
    void Step() {
        server.Step();
        client.UpdateFrame();
    }
    bool Until(const std::function<bool()>& done) {
        return orvotest::Until([this] { Step(); }, done);
    }
    // Logs on, enters lobby 1 and makes the room `name`; holds once the second player sits in
    // it, ready. A failure names the answer that did not come.
    ::testing::AssertionResult OpenRoomForTwo(const char16_t* name) {
        client.SetServer("127.0.0.1", server.Port(), 0, 3, 0, 0.7f);
        client.Login(u"player1", u"orvo", nullptr, 0);
        if (!Until([&] { return Called(client, "OnMSG_Login_OK"); }))
            return ::testing::AssertionFailure() << "no log-on";
        client.SendSelectCharacter(5001);
        client.SendEnterLobby(1);
        if (!Until([&] { return Called(client, "OnMSG_Lobby_EnterOK"); }))
            return ::testing::AssertionFailure() << "not in the lobby";
        client.CreateRoom(name, nullptr, 2, 3, 0);
        if (!Until([&] { return Called(client, "OnGameRoomSelfJoinOK"); }))
            return ::testing::AssertionFailure() << "no room";
        if (!Until([&] { return client.Room().GetRoomSlot(1) && client.Room().IsSeatReady(1); }))
            return ::testing::AssertionFailure() << "no second player ready: " << client.Names();
        return ::testing::AssertionSuccess();
    }
    // From the captain's ready to the match's end (PlayMatch).
    bool ReadyAndPlay(Play play) {
        client.SendReady();
        return PlayMatch(
            client, log, 'A', [this](const std::function<bool()>& done) { return Until(done); }, play);
    }

    platform::ReportSilencer silencer;
    LocalServer& server;
    KOGRecordingClient client{nullptr};
    FrameLog log;
};

struct ServerMatch : ::testing::Test {
    LocalServer server;
    orvotest::ChildProcess secondPlayer;

    // Starts the second player before this process makes a client of its own.
    void StartSecondPlayer(Play play = Play::Records) {
        const uint16_t port = server.Port();
        ASSERT_TRUE(secondPlayer.Start([port, play](int out) { return SecondPlayer(port, out, play); }));
    }
};

TEST_F(ServerMatch, TwoClientsStartAMatchAndExchangeFramesThroughTheServer) {
    StartSecondPlayer();
    Captain captain(server);
    KOGRecordingClient& client = captain.client;
    const FrameLog& log = captain.log;
    // The second player joins and declares ready; the captain's ready then starts the match.
    ASSERT_TRUE(captain.OpenRoomForTwo(u"Match"));
    EXPECT_EQ(client.Room().GetRoomSlot(1)->secondId, 5101u);
    ASSERT_TRUE(captain.ReadyAndPlay(Play::Records));
    ASSERT_EQ(secondPlayer.Wait([&] { captain.Step(); }), 0);

    EXPECT_EQ(log.Text(), secondPlayer.Output());
    std::set<std::string> records;
    for (const std::string& e : log.entries) records.insert(e.substr(e.rfind(':') + 1));
    EXPECT_EQ(records.size(), size_t(2 * kRecordsEach));
    EXPECT_TRUE(server.Logged("every player loaded; lockstep starts"));
    EXPECT_TRUE(server.Logged("match 1 ended"));
    // After the match the room waits for the next one: nobody is ready.
    EXPECT_FALSE(client.Room().IsSeatReady(0));
}

// Neither player sends anything: the match still steps, the same frames on both, and a record
// sent after the silence comes out under the same frame number on both.
TEST_F(ServerMatch, AMatchWithoutInputStillRunsAtItsRate) {
    StartSecondPlayer(Play::Silent);
    Captain captain(server);
    const FrameLog& log = captain.log;
    ASSERT_TRUE(captain.OpenRoomForTwo(u"Quiet"));
    ASSERT_TRUE(captain.ReadyAndPlay(Play::Silent)) << "frames stepped: " << log.Frames();
    ASSERT_EQ(secondPlayer.Wait([&] { captain.Step(); }), 0);
    EXPECT_EQ(log.Text(), secondPlayer.Output());
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_GE(std::stoul(log.entries[0]), kSilentFrames) << log.Text();
}

}  // namespace
