// The score of a match's result comes from the players' statistics records: every game of the
// match sends every player's goals, and each goal counts once, for the side it was credited to
// (the scorer's, or the other for an own goal), once every human's game told of it; what one
// game alone tells, other kinds and unknown players count nothing. The outcome bytes follow the
// score.

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "platform/ByteOrder.h"
#include "platform/Clock.h"
#include "platform/Report.h"
#include "server/ServerRecords.h"
#include "support/ServerTestSupport.h"

namespace {

using orvotest::Bytes;
using orvotest::LocalServer;
using orvotest::RawLink;
using orvotest::T;
using orvotest::V;

constexpr uint16_t kCoopMode = 16;                          // two players against a computer player on seat 1
constexpr uint32_t kComputer = 100 + 2;                     // the computer player of the mode's place 2
constexpr uint32_t kResultOutcomes = 338;                   // the outcome byte of each room slot
constexpr uint32_t kResultGoals = 40, kResultAssists = 52;  // each entry's 16-bit counts

// The recording client, which also keeps the result record of the match's end.
class ScoreClient final : public KOGRecordingClient {
public:
    ScoreClient() : KOGRecordingClient(nullptr) {}
    void OnGameEnd(const uint8_t* data) override {
        result.assign(data, data + orvoserver::kMatchResultSize);
        KOGRecordingClient::OnGameEnd(data);
    }
    Bytes result;
};

using orvotest::Called;

Bytes StatRecord(uint32_t entry, uint32_t value, uint16_t kind) {
    Bytes r(12, 0);
    platform::StoreU32LE(&r[0], entry);
    platform::StoreU32LE(&r[4], value);
    platform::StoreU16LE(&r[8], 0x2345);
    platform::StoreU16LE(&r[10], kind);
    return r;
}

// One room data record: type, length with the head, data.
Bytes RoomRecord(uint8_t type, const Bytes& data) {
    Bytes r = {type, uint8_t(data.size() + 2)};
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

struct ServerScore : ::testing::Test {
    platform::ReportSilencer silencer;  // first made, last gone
    // The server's clock: a minute of the match goes by before its events.
    platform::FakeClock clock{1000000000, std::time(nullptr)};
    platform::ScopedSystemClock useClock{clock};
    LocalServer server;
    ScoreClient client;
    std::unique_ptr<RawLink> lee;
    uint32_t leeUser = 0;

    bool Pump(const std::function<bool()>& done, RawLink* other = nullptr) {
        return orvotest::Until(
            [&] {
                server.Step();
                client.UpdateFrame();
                if (other) other->Poll();
                if (lee) lee->Poll();
            },
            done);
    }
    void LeeSends(const Bytes& records) {
        lee->Request(0x300C,
                     {V(leeUser), T(records.data(), int64_t(records.size())), V(int64_t(records.size()))});
    }

    // Kim of player1 masters a co-op room (slot 0, seat 0); Lee of player2 joins on a raw link
    // (slot 1, seat 2): one side, the computer player the other. Both load; the match runs.
    void StartMatch() {
        client.SetServer("127.0.0.1", server.Port(), 0, 3, 0, 0.7f);
        client.Login(u"player1", u"orvo", nullptr, 0);
        ASSERT_TRUE(Pump([&] { return Called(client, "OnMSG_Login_OK"); })) << client.Names();
        client.SendSelectCharacter(5001);
        client.SendEnterLobby(1);
        ASSERT_TRUE(Pump([&] { return Called(client, "OnMSG_Lobby_EnterOK"); }));
        client.CreateRoom(u"Score", nullptr, 2, 3, 0);
        ASSERT_TRUE(Pump([&] { return Called(client, "OnGameRoomSelfJoinOK"); }));
        const uint16_t mapAndMode[2] = {1, kCoopMode};
        client.SendRoomMap(mapAndMode);

        RawLink login(server.Port());
        auto wait = [&](RawLink& link, uint16_t id) {
            return Pump([&] { return link.Find(id) != nullptr; }, &link);
        };
        ASSERT_TRUE(wait(login, 0x2000));
        login.Request(0x3000, {V(9950), V(0)});
        ASSERT_TRUE(wait(login, 0x2003));
        const Bytes& address = login.Find(0x2003)->body;
        leeUser = platform::LoadU32LE(&address[20]);
        lee = std::make_unique<RawLink>(platform::LoadU16LE(&address[16]));
        ASSERT_TRUE(wait(*lee, 0x2004));
        lee->Request(0x3001, {T(u"player2"), T(u"orvo"), T(u""), V(0), V(leeUser)});
        ASSERT_TRUE(wait(*lee, 0x200A));
        lee->Request(0x3020, {V(leeUser), V(5101)});
        lee->Request(0x3003, {V(1)});
        ASSERT_TRUE(wait(*lee, 0x200E));
        lee->Request(0x3007, {V(leeUser), V(1), V(1), T(u"")});
        ASSERT_TRUE(wait(*lee, 0x202B));

        LeeSends(RoomRecord(12, {}));
        ASSERT_TRUE(Pump([&] { return client.Room().IsSeatReady(2); })) << client.Names();
        client.SendReady();
        ASSERT_TRUE(Pump([&] { return Called(client, "OnGameInit"); }));
        client.SendLoadingState(0, 1);
        LeeSends(RoomRecord(9, Bytes(8, 0)));
        ASSERT_TRUE(Pump([&] { return Called(client, "OnGameStart"); }));
        clock.Advance(60000000);
    }

    // Both games end the match; the result record Kim receives.
    Bytes EndMatch() {
        client.SendMatchReady();
        LeeSends(RoomRecord(10, {}));
        EXPECT_TRUE(Pump([&] { return Called(client, "OnGameEnd"); }));
        return client.result;
    }
};

TEST_F(ServerScore, EachGoalCountsOnceForItsSide) {
    StartMatch();
    if (HasFatalFailure()) return;
    struct Event {
        uint8_t type;
        uint32_t entry, value;
        uint16_t kind;
        bool byKim, byLee;
    };
    const Event events[] = {
        {22, 0, 1, 0, true, true},           // Kim scores: side 0
        {22, 1, 0, 0, true, true},           // Lee's own goal: side 1
        {23, kComputer, 1, 0, true, true},   // the computer player scores: side 1
        {22, 0, 1, 0, false, true},          // Lee's game alone tells of a goal of Kim's
        {23, kComputer, 1, 0, false, true},  // and of the computer player's
        {22, 0, 1, 1, true, true},           // an assist is no goal
        {22, 4, 1, 0, true, true},           // nobody plays in slot 4
    };
    Bytes leeRecords;
    for (const Event& e : events) {
        const Bytes record = StatRecord(e.entry, e.value, e.kind);
        if (e.byKim) {
            if (e.type == 23)
                client.SendPlayerStatEventFlagged(record.data());
            else
                client.SendPlayerStatEvent(record.data());
        }
        if (e.byLee) {
            const Bytes r = RoomRecord(e.type, record);
            leeRecords.insert(leeRecords.end(), r.begin(), r.end());
        }
    }
    LeeSends(leeRecords);
    const Bytes result = EndMatch();
    ASSERT_EQ(result.size(), orvoserver::kMatchResultSize);
    EXPECT_EQ(result[0], 1);
    EXPECT_EQ(platform::LoadU16LE(&result[2]), 1);
    EXPECT_EQ(platform::LoadU16LE(&result[4]), 2);
    // The outcomes: 0 a win, 1 a loss, 2 a draw.
    EXPECT_EQ(result[kResultOutcomes + 0], 1) << "Kim's side lost";
    EXPECT_EQ(result[kResultOutcomes + 1], 1) << "so did Lee";
    // Each player's own figures, counted once each: Kim's goal and assist at her slot, the
    // computer player's goal at the first entry after the humans', with its id and outcome.
    EXPECT_EQ(platform::LoadU16LE(&result[kResultGoals + 0]), 1);
    EXPECT_EQ(platform::LoadU16LE(&result[kResultAssists + 0]), 1);
    EXPECT_EQ(platform::LoadU16LE(&result[kResultGoals + 2]), 0) << "an own goal is none of Lee's";
    EXPECT_EQ(platform::LoadU32LE(&result[16 + 4 * 2]), kComputer);
    EXPECT_EQ(platform::LoadU16LE(&result[kResultGoals + 4]), 1);
    EXPECT_EQ(result[kResultOutcomes + 2], 0) << "the computer player's side won";
}

// Passes, balls won, pushes, special moves and items used go to their player's entry too, as
// both games tell of them: Kim one of each, Lee two. An item picked up is no item used.
TEST_F(ServerScore, EachPlayersCountsStandAtItsEntry) {
    StartMatch();
    if (HasFatalFailure()) return;
    const struct {
        uint16_t kind;
        uint32_t offset;
    } kinds[] = {{2, 100}, {3, 112}, {4, 124}, {6, 88}, {5, 136}, {9, 0}};
    Bytes leeRecords;
    for (const auto& k : kinds) {
        const Bytes kims = StatRecord(0, 1, k.kind), lees = StatRecord(1, 1, k.kind);
        client.SendPlayerStatEvent(kims.data());
        const Bytes r = RoomRecord(22, kims);
        leeRecords.insert(leeRecords.end(), r.begin(), r.end());
        for (int twice = 0; twice < 2; ++twice) {
            client.SendPlayerStatEvent(lees.data());
            const Bytes l = RoomRecord(22, lees);
            leeRecords.insert(leeRecords.end(), l.begin(), l.end());
        }
    }
    LeeSends(leeRecords);
    const Bytes result = EndMatch();
    ASSERT_EQ(result.size(), orvoserver::kMatchResultSize);
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        if (k.offset == 0) continue;  // counted nowhere
        EXPECT_EQ(platform::LoadU16LE(&result[k.offset + 0]), 1) << "Kim's";
        EXPECT_EQ(platform::LoadU16LE(&result[k.offset + 2]), 2) << "Lee's";
    }
}

TEST_F(ServerScore, AMatchWithoutGoalsIsADrawForEveryone) {
    StartMatch();
    if (HasFatalFailure()) return;
    const Bytes result = EndMatch();
    ASSERT_EQ(result.size(), orvoserver::kMatchResultSize);
    EXPECT_EQ(platform::LoadU16LE(&result[2]), 0);
    EXPECT_EQ(platform::LoadU16LE(&result[4]), 0);
    EXPECT_EQ(result[kResultOutcomes + 0], 2);
    EXPECT_EQ(result[kResultOutcomes + 1], 2);
}

}  // namespace
