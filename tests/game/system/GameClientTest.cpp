// The game client core: game init, the lockstep start and end, the relayed frame callbacks, the
// scene step with the match tasks, the server clock and the connection-loss reports.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "game/net/KOGTestClient.h"
#include "game/system/SystemTestSupport.h"
#include "net/KOGCatalogue.h"
#include "platform/Report.h"
#include "state/GameContext.h"
#include "support/LockstepPeers.h"
#include "system/GameClient.h"
#include "system/MatchTask.h"
#include "system/network.h"

namespace {

struct RecordingHooks final : CGameClientHooks {
    bool IsGuiLoaded() override { return true; }
    void RoomGameInit(uint32_t word) override { calls.push_back("room " + std::to_string(word)); }
    bool IsModeActive(int32_t mode) override { return mode == activeMode; }
    int32_t GetModeMatchState(int32_t) override { return matchState; }
    void ModeMatchResult(int32_t mode, const uint8_t*) override {
        calls.push_back("result " + std::to_string(mode));
    }
    void ModeFramesResumed(int32_t) override { calls.push_back("resumed"); }
    void ModeFramesStalled(int32_t) override { calls.push_back("stalled"); }
    void ModeDisconnected(int32_t mode, int32_t kind) override {
        calls.push_back("disconnected " + std::to_string(mode) + " " + std::to_string(kind));
    }
    void PostFrameEvent(bool flag) override { calls.push_back(flag ? "event 1" : "event 0"); }
    void UpdateCurrentScene(float step) override {
        ++sceneSteps;
        lastStep = step;
    }
    void RaiseLogicRate() override { calls.push_back("raise"); }
    void LowerLogicRate() override { calls.push_back("lower"); }
    void ResetLogicRate() override { calls.push_back("reset"); }
    void SetWindowTitle(const std::string& title) override { this->title = title; }
    void ShowMessageLocked(uint32_t text) override { calls.push_back("locked " + std::to_string(text)); }
    void PostLoginResult(int32_t a, int32_t b, int32_t c) override {
        calls.push_back("login " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }
    void GetFileVersion(int32_t v[4]) override {
        v[0] = 1;
        v[1] = 2;
        v[2] = 3;
        v[3] = 4;
    }
    void LoadingLockstepStart() override { calls.push_back("loading start"); }
    void LoadingPlayerLoaded(uint8_t id) override { calls.push_back("loaded " + std::to_string(id)); }
    bool Has(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }

    int32_t activeMode = 0;
    int32_t matchState = 0;
    std::vector<std::string> calls;
    std::string title;
    int sceneSteps = 0;
    float lastStep = 0;
};

struct Observer final : CClientObserver {
    void OnClient(CGameClient*) override { ++runs; }
    int runs = 0;
};

class CountingTask final : public CMatchTask {
public:
    CountingTask(const char* name, int* updates, int* deleted, int finishAfter)
        : CMatchTask(0, name), m_pUpdates(updates), m_pDeleted(deleted), m_FinishAfter(finishAfter) {}
    ~CountingTask() override { ++*m_pDeleted; }
    void Update(float dt) override {
        ++*m_pUpdates;
        if (*m_pUpdates >= m_FinishAfter) Stop(false);
        CMatchTask::Update(dt);
    }

private:
    int* m_pUpdates;
    int* m_pDeleted;
    int m_FinishAfter;
};

class GameClientTest : public ::testing::Test {
protected:
    GameClientTest() : sync(transport, clock, orvotest::WriteThreadMode(folder, 0)) {}
    void SetUp() override {
        client = std::make_unique<CGameClient>(&port, &sync);
        client->SetHooks(&hooks);
        client->m_GameRunning = true;
        client->Room().m_nOwnSlot = 0;
        client->Room().m_Slots[0].seat = 0;
    }
    void TearDown() override { client.reset(); }

    // A game of its own for each case: the connection loss is reported once a game.
    CGameContextScope game;
    orvotest::TempFolder folder;
    platform::FakeClock clock{1000};
    orvotest::CLossyLink link{clock, 1, 0, 0, 0};
    orvotest::CLinkTransport transport{link, 1001};
    CFrameSync sync;
    KOGFakePort port;
    RecordingHooks hooks;
    std::unique_ptr<CGameClient> client;
};

// Narrow texts on their way to the screens are UTF-8: names and chat outside ASCII arrive whole,
// and bytes that are no UTF-8 become the replacement character instead of stray units.
TEST(ClientScreens, NarrowTextsAreDecodedAsUtf8) {
    EXPECT_EQ(ScreenValue("Kim \xEA\xB9\x80\xEC\xB9\x98 \xC3\xBC").text, u"Kim \uAE40\uCE58 \u00FC");
    EXPECT_EQ(ScreenValue("a\xFF").text, u"a\uFFFD");
    EXPECT_EQ(ScreenValue(static_cast<const char*>(nullptr)).kind, CScreenValue::TEXT);
    EXPECT_TRUE(ScreenValue(static_cast<const char*>(nullptr)).text.empty());
}

TEST_F(GameClientTest, GameInitPreparesTheExchangeOnceUntilTheScreensClearIt) {
    CMatchNetwork network(client.get(), &sync);
    client->OnGameInit(7);
    EXPECT_TRUE(client->m_GameInitDone);
    EXPECT_TRUE(hooks.Has("room 7"));
    // Outside a normal game the exchange is prepared for one local player.
    EXPECT_EQ(sync.GetRunState(), CFrameSync::STATE_PREPARED);
    // Channels 0-2 are registered with the exchange, channel 3 is not.
    EXPECT_EQ(sync.RegisterHandler(26, nullptr), CFrameSync::RESULT_HANDLER_TAKEN);
    EXPECT_EQ(sync.RegisterHandler(28, nullptr), CFrameSync::RESULT_HANDLER_TAKEN);
    EXPECT_EQ(sync.RegisterHandler(29, nullptr), 0);
    hooks.calls.clear();
    client->OnGameInit(8);
    EXPECT_TRUE(hooks.calls.empty());
    client->m_GameInitDone = false;
    client->OnGameInit(9);
    EXPECT_TRUE(hooks.Has("room 9"));
}

TEST_F(GameClientTest, GameInitWithoutAnExchangeIsFatal) {
    CGameClient lone(&port);  // no exchange of its own, and none in the process
    CFrameSync* saved = FRAMESYNC;
    OrvoGameContext().Slot<CFrameSync>().Set(nullptr);
    platform::ReportCapture capture;
    platform::ScopedFatalErrorHandler fatal([](std::string_view) { throw std::runtime_error("fatal"); });
    EXPECT_THROW(lone.OnGameInit(1), std::runtime_error);
    OrvoGameContext().Slot<CFrameSync>().Set(saved);
    ASSERT_FALSE(capture.Boxes().empty());
    EXPECT_EQ(capture.Boxes()[0].caption, "Connection error");
    EXPECT_EQ(capture.Boxes()[0].text,
              "The match could not be set up with the other players. The game ends; please start it again.");
    EXPECT_EQ(capture.Boxes()[0].icon, platform::MessageIcon::Error);
}

TEST_F(GameClientTest, LockstepStartSetsTheModeAndTheTitle) {
    client->m_FrameIndex = 40;
    client->OnGameStart(0);
    EXPECT_EQ(client->m_LockstepMode, CGameClient::LOCKSTEP_RELAYED);
    EXPECT_EQ(hooks.title, "Vant 1.2.3.4");
    EXPECT_TRUE(client->m_LockstepStarted);
    EXPECT_EQ(client->m_FrameIndex, 0);
    EXPECT_TRUE(hooks.Has("loading start"));
    client->OnGameStart(1);
    EXPECT_EQ(client->m_LockstepMode, CGameClient::LOCKSTEP_PEER);
    EXPECT_EQ(hooks.title, "Vant 1.2.3.4.");
    client->OnGameNotify(3);
    EXPECT_TRUE(hooks.Has("loaded 3"));
}

TEST(GameClientTitle, TheTitleTextIsNeverAFormat) {
    const int32_t v[4] = {9, 8, 7, 6};
    EXPECT_EQ(GameClient_FormatTitle("Vant %d.%d.%d.%d%s", v, "."), "Vant 9.8.7.6.");
    EXPECT_EQ(GameClient_FormatTitle("%n%p %d%d%d%d%d %s%s 100%%", v, "!"), "%n%p 9876%d !! 100%");
}

TEST_F(GameClientTest, FramesThatStallAndResumeKeepTheSharedSequence) {
    Observer observer;
    client->OnGameStart(0);
    hooks.calls.clear();
    client->m_nRandomSeed = 12345;
    client->m_TransitionObserver = &observer;
    client->OnFrameStep(true);  // no transition
    EXPECT_EQ(client->m_TransitionObserver, nullptr);
    EXPECT_EQ(observer.runs, 0);
    EXPECT_TRUE(hooks.calls.empty());

    client->Random();
    const uint32_t atStall = client->m_nRandomSeed;
    client->m_TransitionObserver = &observer;
    client->OnFrameStep(false);
    EXPECT_EQ(observer.runs, 1);
    EXPECT_TRUE(hooks.Has("stalled"));
    for (int i = 0; i < 5; ++i) client->Random();  // draws while stalled
    client->OnFrameStep(false);                    // still stalled: no transition, the observer is dropped
    EXPECT_EQ(observer.runs, 1);
    client->m_TransitionObserver = &observer;
    client->OnFrameStep(true);
    EXPECT_TRUE(hooks.Has("resumed"));
    EXPECT_EQ(observer.runs, 2);
    EXPECT_EQ(client->m_nRandomSeed, atStall);
    // In peer-to-peer lockstep the relayed availability does not apply.
    client->OnGameStart(1);
    client->OnFrameStep(false);
    EXPECT_TRUE(client->m_LogicFrameAvailable);
}

TEST_F(GameClientTest, TheSceneStepRunsTasksOnLogicFramesOnly) {
    client->OnGameStart(0);
    int updatesA = 0, deletedA = 0, updatesB = 0, deletedB = 0;
    auto* finishing = new CountingTask("Goal", &updatesA, &deletedA, 2);
    auto* paused = new CountingTask("Clock", &updatesB, &deletedB, 100);
    finishing->Start(0);
    ASSERT_EQ(client->MatchTaskCount(), 2u);
    EXPECT_EQ(client->FindMatchTask("Clock"), paused);
    EXPECT_EQ(client->FindMatchTask("clock"), nullptr);

    client->OnFrameUpdate();
    EXPECT_EQ(client->m_FrameIndex, 1);
    EXPECT_EQ(hooks.sceneSteps, 1);
    EXPECT_FLOAT_EQ(hooks.lastStep, 1.0f / 60.0f);
    EXPECT_EQ(updatesA, 1);
    client->OnFrameUpdate();  // the task finishes in this update and goes in the same step
    EXPECT_EQ(updatesA, 2);
    EXPECT_EQ(deletedA, 1);
    EXPECT_EQ(client->MatchTaskCount(), 1u);
    EXPECT_EQ(updatesB, 0);  // paused: neither updated nor removed

    client->OnFrameStep(false);
    paused->Start(0);
    client->OnFrameUpdate();
    EXPECT_EQ(hooks.sceneSteps, 3);  // the scene still moves
    EXPECT_EQ(client->m_FrameIndex, 2);
    EXPECT_EQ(updatesB, 0);
    EXPECT_TRUE(hooks.Has("event 0"));
    client->RemoveAllMatchTasks();
    EXPECT_EQ(deletedB, 1);
}

TEST_F(GameClientTest, InPeerToPeerLockstepOnlyTheExchangeStepsTheScene) {
    sync.Init(client->FrameSyncHost());
    sync.Prepare(1, nullptr);
    client->OnGameStart(1);
    ASSERT_EQ(sync.Start(0), 0);
    const int before = hooks.sceneSteps;
    client->OnFrameUpdate();  // the library's own frame step while the exchange runs
    EXPECT_EQ(hooks.sceneSteps, before);
    for (int i = 0; i < 10; ++i) {
        clock.Advance(40000);
        sync.Run();
    }
    EXPECT_GT(hooks.sceneSteps, before);
    EXPECT_EQ(hooks.sceneSteps - before, int(sync.GetRunFrame()));
    // A record 7 stops the exchange in peer-to-peer lockstep.
    client->OnGameEnd(nullptr);
    EXPECT_EQ(sync.GetRunState(), CFrameSync::STATE_STOPPED);
}

TEST_F(GameClientTest, LockstepEndBeforeAnyStartLeavesTheExchangeAlone) {
    sync.Init(client->FrameSyncHost());
    sync.Prepare(1, nullptr);
    sync.Start(0);
    hooks.activeMode = 0;
    client->OnGameEnd(nullptr);
    EXPECT_EQ(sync.GetRunState(), CFrameSync::STATE_RUNNING);
    EXPECT_TRUE(hooks.Has("result 0") == false);
    hooks.matchState = 4;
    client->OnGameEnd(nullptr);
    EXPECT_TRUE(hooks.Has("result 0"));
}

TEST_F(GameClientTest, RelayedRateCallbacksFollowTheBacklog) {
    client->OnGameStart(0);
    client->OnFrameSpeedUp();
    client->OnFrameSlowDown();
    client->OnFrameNormalSpeed();
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"loading start", "raise", "lower", "reset"}));
    hooks.calls.clear();
    client->OnGameStart(1);
    client->OnFrameSpeedUp();
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"loading start"}));
}

TEST_F(GameClientTest, PeerDataReachesTheExchangeInPeerToPeerLockstepOnly) {
    sync.Init(client->FrameSyncHost());
    const int32_t ids[2] = {0, 2002};
    sync.Prepare(2, ids);
    sync.Start(0);
    const uint8_t packet[] = {'S', 'P', 1, 1, 0, 0, 0, 0};
    client->OnGameStart(0);
    client->OnRecvPeerData(2002, packet, sizeof packet, 0);
    uint8_t data[256];
    uint32_t length;
    EXPECT_FALSE(sync.GetFrameData(1, 0, data, &length));
    client->OnGameStart(1);
    client->OnRecvPeerData(2002, packet, sizeof packet, 0);
    EXPECT_TRUE(sync.GetFrameData(1, 0, data, &length));
}

// The pings between the peers of a peer-to-peer match time each player of the exchange: a ping
// that comes back gives its round trip, a late answer to an older ping measures nothing, a ping
// of the peer tells when it was last heard. Outside that lockstep, and for strangers, nothing.
TEST_F(GameClientTest, PeerPingsTimeThePlayersOfAPeerToPeerMatch) {
    sync.Init(client->FrameSyncHost());
    const int32_t ids[3] = {1001, 2002, 3003};
    sync.Prepare(3, ids);
    client->OnGameStart(0);
    client->OnPeerPingSent(1, 2002);
    EXPECT_EQ(sync.GetPeerTiming(1).sentAt, 0u) << "relayed lockstep";

    client->OnGameStart(1);
    client->OnPeerPingSent(4, 2002);
    client->OnPeerPingSent(9, 3003);
    clock.Advance(40000);
    client->OnPeerPingReturn(4, 2002);
    client->OnPeerPing(7, 3003);
    client->OnPeerPingSent(5, 4004);  // no player of the match
    clock.Advance(25000);
    client->OnPeerPingReturn(8, 3003);  // an older ping: nothing measured
    const CFrameSync::CPeerTiming second = sync.GetPeerTiming(1), third = sync.GetPeerTiming(2);
    EXPECT_EQ(second.roundTrip, 40);
    EXPECT_EQ(second.sentAt, 0u);
    EXPECT_EQ(second.sequence, 4u);
    EXPECT_EQ(third.roundTrip, -1);
    EXPECT_EQ(third.sentAt, 1000u);
    EXPECT_EQ(third.heardAt, 41000u);
    EXPECT_EQ(sync.GetPeerTiming(0).sentAt, 0u);

    client->OnPeerPingReturn(9, 3003);
    EXPECT_EQ(sync.GetPeerTiming(2).roundTrip, 65);
    client->OnPeerPingReturn(9, 3003);  // answered twice: the first answer counts
    EXPECT_EQ(sync.GetPeerTiming(2).roundTrip, 65);
    // A new match's players start untimed.
    sync.Prepare(3, ids);
    EXPECT_EQ(sync.GetPeerTiming(1).roundTrip, -1);
}

// The exchange over the client's own peer messages: compressed "local match data" to the
// peer's address out, and in from that address only.
TEST_F(GameClientTest, TheExchangeTravelsInTheClientsPeerMessages) {
    KOGClientState& s = KOGClient::State();
    client->SetUserID(1001);
    KOGPeer peer;
    peer.userId = 2002;
    peer.route = 1;
    peer.local = KOGAddress{0x7F000001, 5000};
    s.PeerMap[2002] = peer;
    CFrameSync exchange(*client->PeerTransport(), clock, orvotest::WriteThreadMode(folder, 0));
    client->SetFrameSync(&exchange);
    exchange.Init(client->FrameSyncHost());
    const int32_t ids[2] = {1001, 2002};
    exchange.Prepare(2, ids);
    ASSERT_EQ(exchange.Start(0), 0);
    for (int i = 0; i < 3; ++i) {
        clock.Advance(40000);
        exchange.Run();
    }
    const KOGSent* out = port.Last(0x2004);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->udp);
    EXPECT_EQ(out->to, peer.local);
    ASSERT_GT(out->body.size(), 4u);
    uint8_t packet[1024];
    uLongf length = sizeof packet;
    ASSERT_EQ(uncompress(packet, &length, out->body.data() + 4, uLong(out->body.size() - 4)), Z_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(packet), 3), std::string("SP\0", 3));

    // Frames of player 1 from the peer, once from a stranger's address and once from its own.
    const uint8_t frames[] = {'S', 'P', 1, 1, 0, 0, 0, 0};
    std::vector<uint8_t> body(4 + compressBound(sizeof frames));
    KOGPut32(body.data(), 2002);
    uLongf packed = uLongf(body.size() - 4);
    compress(body.data() + 4, &packed, frames, sizeof frames);
    body.resize(4 + packed);
    client->OnGameStart(1);
    const KOGAddress stranger{0x7F000001, 6000};
    KOGDispatch(KOGTransport::Udp, 0x2004, body.data(), uint32_t(body.size()), nullptr, &stranger);
    uint8_t data[256];
    uint32_t dataLength;
    EXPECT_FALSE(exchange.GetFrameData(1, 0, data, &dataLength));
    KOGDispatch(KOGTransport::Udp, 0x2004, body.data(), uint32_t(body.size()), nullptr, &peer.local);
    EXPECT_TRUE(exchange.GetFrameData(1, 0, data, &dataLength));
    client->SetFrameSync(&sync);
    s.PeerMap.clear();
}

TEST_F(GameClientTest, OnlyTheFirstConnectionLossIsReported) {
    hooks.activeMode = 0;
    client->OnConnectionClosed();
    EXPECT_TRUE(client->m_Disconnected);
    EXPECT_EQ(client->m_DisconnectKind, 0);
    EXPECT_TRUE(hooks.Has("disconnected 0 0"));
    hooks.calls.clear();
    client->OnConnectionBroken();
    EXPECT_TRUE(hooks.calls.empty());
    // A failed connect does not use the latch.
    client->OnConnectFailed();
    EXPECT_TRUE(hooks.Has("locked 212"));
}

TEST_F(GameClientTest, ABrokenConnectionReachesTheNormalOrMissionMode) {
    hooks.activeMode = 3;
    client->OnConnectionBroken();
    EXPECT_TRUE(hooks.Has("disconnected 3 1"));
    EXPECT_EQ(client->m_DisconnectKind, 1);
}

// A server that stopped answering is told apart from one that sent a damaged message: in a
// match, on the screens (the kind) and at the log-on (its own code).
TEST_F(GameClientTest, ASilentServerIsToldApartFromADamagedMessage) {
    hooks.activeMode = 3;
    client->OnConnectionSilent();
    EXPECT_TRUE(hooks.Has("disconnected 3 2"));
    EXPECT_EQ(client->m_DisconnectKind, 2);
}

TEST_F(GameClientTest, ASilentServerAtTheLogOnEndsItWithItsOwnCode) {
    client->m_GameRunning = false;
    client->OnConnectionSilent();
    EXPECT_TRUE(hooks.Has("login -2 -5 0"));
    EXPECT_TRUE(client->m_LoginFailureReported);
}

TEST_F(GameClientTest, AClosedOrFailedConnectionReachesTheLogin) {
    client->m_GameRunning = false;
    client->OnConnectionClosed();
    EXPECT_TRUE(hooks.Has("login -2 -3 0"));
    EXPECT_TRUE(client->m_LoginFailureReported);
    client->OnConnectFailed();
    EXPECT_TRUE(hooks.Has("login -2 -1 0"));
}

// A damaged message that the game needs to go on (the character data, cut short) ends the
// session as a broken connection does: during the log-on its wait ends with the message error,
// later the screens show the lost connection (text 231). Another damaged message is only dropped.
TEST_F(GameClientTest, ADamagedMessageTheGameNeedsEndsTheSessionAndOthersAreDropped) {
    const std::vector<uint8_t> shortBody(3, 0);
    std::vector<uint8_t> cutCharacter(483, 0);
    cutCharacter[12] = 1;  // the block is there, 1,096 bytes from byte 16: past the body
    client->m_GameRunning = false;
    EXPECT_EQ(KOGDispatch(KOGTransport::Tcp, 0x2016, shortBody.data(), uint32_t(shortBody.size()), nullptr,
                          nullptr),
              KOGDispatchResult::Dropped);
    EXPECT_TRUE(hooks.calls.empty());
    EXPECT_FALSE(client->m_Disconnected);
    EXPECT_EQ(KOGDispatch(KOGTransport::Tcp, 0x3022, cutCharacter.data(), uint32_t(cutCharacter.size()),
                          nullptr, nullptr),
              KOGDispatchResult::Dropped);
    EXPECT_TRUE(hooks.Has("login -2 -4 0"));
    EXPECT_TRUE(client->m_Disconnected);
    EXPECT_EQ(client->m_DisconnectKind, 1);
}

// A message the game needs whose length is right but a value is out of its range ends the
// session as a cut one does: the report says so and the connection is closed. Its good form
// goes on.
TEST_F(GameClientTest, ANeededMessageWithAValueOutOfItsRangeEndsTheSession) {
    systemtest::DataObjects data(MODE_NORMAL);
    ASSERT_NE(SYSTEMINFO, nullptr);
    uint8_t header[28] = {};
    KOGPut32(header + 4, 5001);
    KOGPut32(header + 8, 5002);
    KOGPut32(header + 12, 0xFFFFFFFF);
    SYSTEMINFO->m_Account.StoreAccountHeader(header, 1);
    auto characterData = [](uint32_t id, uint32_t recordId) {
        std::vector<uint8_t> body(16 + 1096, 0);
        KOGPut32(&body[4], id);
        KOGPut32(&body[12], 1);
        KOGPut32(&body[16], recordId);
        return body;
    };
    auto chosen = [](uint32_t id) {
        std::vector<uint8_t> body(8, 0);
        KOGPut32(&body[4], id);
        return body;
    };
    auto lobbies = [](uint16_t type, uint16_t players) {
        std::vector<uint8_t> body(0x42 + 0x8C, 0);
        KOGPut16(&body[0], 1);
        KOGPut16(&body[0x42 + 64], type);
        KOGPut16(&body[0x42 + 66], players);
        KOGPut16(&body[0x42 + 68], 100);
        return body;
    };
    struct Case {
        const char* name;
        uint16_t id;
        std::vector<uint8_t> body;
        bool ends;
    } cases[] = {
        {"a character's record", 0x3022, characterData(5001, 5001), false},
        {"a record of another character", 0x3022, characterData(5001, 0xFFFFFFFF), true},
        {"the choice of a character of the account", 0x3028, chosen(5002), false},
        {"the choice of a character the account does not hold", 0x3028, chosen(5009), true},
        {"the choice of an empty slot", 0x3028, chosen(0xFFFFFFFF), true},
        {"lobbies of the lobby types", 0x200B, lobbies(3, 100), false},
        {"a lobby of no lobby type", 0x200B, lobbies(7, 10), true},
        {"a lobby with more players than its limit", 0x200B, lobbies(3, 101), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.log.clear();
        platform::ReportCapture capture;
        KOGDispatch(KOGTransport::Tcp, c.id, c.body.data(), uint32_t(c.body.size()), nullptr, nullptr);
        const bool closed = std::find(port.log.begin(), port.log.end(), "close") != port.log.end();
        EXPECT_EQ(closed, c.ends);
        EXPECT_EQ(capture.DebugOutputText().find("is damaged and ends the session") != std::string::npos,
                  c.ends)
            << capture.DebugOutputText();
    }
}

TEST_F(GameClientTest, ADamagedMessageTheGameNeedsEndsARunningGameWithoutTheLogOnsError) {
    const std::vector<uint8_t> shortBody(3, 0);
    client->m_GameRunning = true;
    KOGDispatch(KOGTransport::Tcp, 0x3021, shortBody.data(), uint32_t(shortBody.size()), nullptr, nullptr);
    EXPECT_TRUE(client->m_Disconnected);
    EXPECT_EQ(client->m_DisconnectKind, 1);
    EXPECT_FALSE(hooks.Has("login -2 -4 0"));
}

TEST_F(GameClientTest, WithoutAClockSynchronisationTheServerTimeIsLocal) {
    const int64_t now = int64_t(std::time(nullptr));
    EXPECT_LE(std::abs(client->GetServerTime() - now), 2);
    KOGClient::State().Connected = 1;
    KOGClient::State().ServerTimeBase = 1000000;
    KOGClient::State().HelloCounter = 1000;
    port.counter = 1000 + 5 * port.frequency + 999;
    EXPECT_EQ(client->GetServerTime(), 1000005);
    KOGClient::State().Connected = 0;
}

TEST_F(GameClientTest, InANormalGameTheRoomPreparesTheExchangeAndItemsAreTheSelectedCharacters) {
    systemtest::DataObjects data(MODE_NORMAL);
    ASSERT_NE(SYSTEMINFO, nullptr);
    client->OnGameInit(1);
    EXPECT_EQ(sync.GetRunState(), CFrameSync::STATE_INITIALISED);  // the room screen prepares it
    EXPECT_EQ(client->FindItemObject(77), nullptr);                // no character selected
    SYSTEMINFO->m_Account.m_SelectedChar = 1;
    SYSTEMINFO->m_Account.m_Chars[1].m_Inventory[77];
    EXPECT_EQ(client->FindItemObject(77), &SYSTEMINFO->m_Account.m_Chars[1].m_Inventory[77]);
    EXPECT_EQ(client->FindItemObject(78), nullptr);
    // A stall in a normal game reaches the normal mode.
    hooks.activeMode = MODE_NORMAL;
    client->OnGameStart(0);
    client->OnFrameStep(false);
    EXPECT_TRUE(hooks.Has("stalled"));
}

}  // namespace
