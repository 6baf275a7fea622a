// A room match's end in the players' records. Each human who played the match from its start
// to its end (of its length, or cut short by a leaver) counts the game, its outcome by the goals
// the server counted (events both games told of), its goals and
// assists, and what the data's rule pays: experience (which can cross a level), star points and
// a grade. A computer player counts nothing; a player who leaves counts a disconnection and
// nothing more; a match that never ran counts nothing. Each player hears of it as the game reads
// it: the experience and star points before the result record, the whole character record and
// the balance after it; and the new numbers are there at the next log-on, on the player card
// and on the club's member card.

#include <gtest/gtest.h>

#include <ctime>

#include "platform/ByteOrder.h"
#include "platform/Clock.h"
#include "platform/Report.h"
#include "server/PasswordHash.h"
#include "server/ServerDatabase.h"
#include "server/ServerRecords.h"
#include "support/ServerTestSupport.h"
#include "support/SmallDisk.h"

namespace {

using orvotest::Bytes;
using orvotest::RawLink;
using orvotest::T;
using orvotest::V;

constexpr uint16_t kCoopMode = 16;       // Kim and Lee on one side, a computer player on the other
constexpr uint32_t kComputer = 100 + 2;  // the computer player of the mode's place 2
constexpr uint32_t kKim = 5001, kLee = 5101;

// The test data with a level at 150 (Kim's 120 is level 2, 150 makes 3) and the match rule.
void WriteMatchData(const orvotest::TempFolder& folder) {
    orvotest::WriteTestData(folder);
    folder.Write("server.xml",
                 "<server><level points='0'/><level points='100'/><level points='150'/>"
                 "<level points='250'/><match win='30' draw='20' loss='10' goal='5' assist='3' "
                 "winStarPoints='300' drawStarPoints='200' lossStarPoints='100' gradeS='60' "
                 "gradeA='45' gradeB='30' gradeC='15' periods='1' periodTime='60'/></server>\n");
}

// The project's client, keeping the result record and its character block.
class MatchClient final : public KOGRecordingClient {
public:
    MatchClient() : KOGRecordingClient(nullptr) {}
    void OnGameEnd(const uint8_t* data) override {
        result.assign(data, data + orvoserver::kMatchResultSize);
        KOGRecordingClient::OnGameEnd(data);
    }
    void OnMSG_CharacterData(uint32_t charId, uint32_t value, const uint8_t* data, uint32_t flag) override {
        if (data) block.assign(data, data + orvoserver::kCharacterBlockSize);
        KOGRecordingClient::OnMSG_CharacterData(charId, value, data, flag);
    }
    void OnGameOnlinePlayerData(uint32_t flag, uint32_t value, const uint8_t* record) override {
        if (record) card.assign(record, record + orvoserver::kAvatarSize);
        KOGRecordingClient::OnGameOnlinePlayerData(flag, value, record);
    }
    void OnGuildMemberList(uint32_t club, uint32_t count, const uint8_t* records) override {
        if (records) members.assign(records, records + size_t(count) * kMemberRecordSize);
        KOGRecordingClient::OnGuildMemberList(club, count, records);
    }
    // The character's item objects of the last list: "item x count at position" each.
    void OnGameAddCharItemObjectBegin(uint32_t charId) override {
        items.clear();
        KOGRecordingClient::OnGameAddCharItemObjectBegin(charId);
    }
    void OnGameAddCharItemObject(uint32_t charId, const KOGItemObjectRecord* object) override {
        if (object)
            items.push_back(std::to_string(platform::LoadU32LE(object->bytes + 4)) + " x" +
                            std::to_string(platform::LoadU16LE(object->bytes + 12)) + " at " +
                            std::to_string(int16_t(platform::LoadU16LE(object->bytes + 20))));
        KOGRecordingClient::OnGameAddCharItemObject(charId, object);
    }
    std::vector<std::string> items;
    // The position of the first call of that name after `from`; calls.size() for none.
    size_t Index(const std::string& name, size_t from) const {
        for (size_t i = from; i < calls.size(); ++i)
            if (calls[i].name == name) return i;
        return calls.size();
    }
    static constexpr size_t kMemberRecordSize = 160;
    Bytes result, block, card, members;
};

Bytes StatRecord(uint32_t entry, uint32_t value, uint16_t kind) {
    Bytes r(12, 0);
    platform::StoreU32LE(&r[0], entry);
    platform::StoreU32LE(&r[4], value);
    platform::StoreU16LE(&r[8], 0x2345);
    platform::StoreU16LE(&r[10], kind);
    return r;
}

Bytes RoomRecord(uint8_t type, const Bytes& data) {
    Bytes r = {type, uint8_t(data.size() + 2)};
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

uint32_t U32(const Bytes& b, size_t at) {
    return platform::LoadU32LE(&b.at(at + 3) - 3);
}
int16_t S16(const Bytes& b, size_t at) {
    return int16_t(platform::LoadU16LE(&b.at(at + 1) - 1));
}

// The objects of an item list (message 0x3023) as "item xcount at position".
std::vector<std::string> ItemsOfList(const Bytes& body) {
    std::vector<std::string> items;
    if (body.size() < 16) return items;
    const uint32_t count = platform::LoadU32LE(&body[8]);
    size_t at = 16;
    for (uint32_t i = 0; i < count && at + 144 <= body.size(); ++i) {
        items.push_back(std::to_string(platform::LoadU32LE(&body[at + 4])) + " x" +
                        std::to_string(platform::LoadU16LE(&body[at + 12])) + " at " +
                        std::to_string(int16_t(platform::LoadU16LE(&body[at + 20]))));
        at += 144 + 2 * size_t(body[at + 137]);
    }
    return items;
}

// Of those, the objects in the item slots 17 to 19.
std::vector<std::string> Carried(const std::vector<std::string>& items) {
    std::vector<std::string> carried;
    for (const std::string& item : items)
        for (const char* slot : {" at 17", " at 18", " at 19"})
            if (item.size() > 6 && item.compare(item.size() - 6, 6, slot) == 0) carried.push_back(item);
    return carried;
}

// The character block's record of matches: with the awards it was ranked first for (best
// attacker, helper, defender, player), which its status screen shows.
struct Record {
    uint32_t games, wins, losses, draws, disconnects, goals, assists, experience, starPoints;
    std::array<uint32_t, 5> grades;
    std::array<uint32_t, 4> awards;
};
Record RecordOf(const Bytes& block) {
    Record r{};
    if (block.size() != orvoserver::kCharacterBlockSize) return r;
    r = {U32(block, 116),
         U32(block, 120),
         U32(block, 124),
         U32(block, 128),
         U32(block, 132),
         U32(block, 144),
         U32(block, 148),
         U32(block, 216),
         U32(block, 104),
         {},
         {}};
    for (size_t g = 0; g < 5; ++g) r.grades[g] = U32(block, 168 + 4 * g);
    for (size_t a = 0; a < 4; ++a) r.awards[a] = U32(block, 152 + 4 * a);
    return r;
}
std::string Describe(const Record& r) {
    std::string text = "games " + std::to_string(r.games) + " wins " + std::to_string(r.wins) + " losses " +
                       std::to_string(r.losses) + " draws " + std::to_string(r.draws) + " disconnects " +
                       std::to_string(r.disconnects) + " goals " + std::to_string(r.goals) + " assists " +
                       std::to_string(r.assists) + " experience " + std::to_string(r.experience) +
                       " star points " + std::to_string(r.starPoints) + " grades";
    for (uint32_t g : r.grades) text += " " + std::to_string(g);
    text += " awards";
    for (uint32_t a : r.awards) text += " " + std::to_string(a);
    return text;
}

struct ServerMatchRecord : ::testing::Test {
    platform::ReportSilencer silencer;  // first made, last gone
    // The server's clock, which the tests move on by a match's length.
    platform::FakeClock clock{1000000000, std::time(nullptr)};
    platform::ScopedSystemClock useClock{clock};
    orvotest::TempFolder folder;
    std::unique_ptr<orvotest::LocalServer> server;
    std::unique_ptr<MatchClient> client;
    std::unique_ptr<RawLink> lee;
    uint32_t leeUser = 0;

    void SetUp() override {
        WriteMatchData(folder);
        server = std::make_unique<orvotest::LocalServer>(folder.Path());
    }
    bool Pump(const std::function<bool()>& done, RawLink* other = nullptr) {
        return orvotest::Until(
            [&] {
                server->Step();
                if (client) client->UpdateFrame();
                if (other) other->Poll();
                if (lee) lee->Poll();
            },
            done);
    }
    bool Called(const char* name) const { return client->Last(name) != nullptr; }
    void LeeSends(const Bytes& records) {
        lee->Request(0x300C,
                     {V(leeUser), T(records.data(), int64_t(records.size())), V(int64_t(records.size()))});
    }
    // The block of the last character record Lee's link was sent.
    Bytes LeesBlock() const {
        const orvotest::Message* last = nullptr;
        for (const orvotest::Message& m : lee->received)
            if (m.id == 0x3022) last = &m;
        if (!last || last->body.size() < 16 + orvoserver::kCharacterBlockSize) return {};
        return Bytes(last->body.begin() + 16, last->body.begin() + 16 + orvoserver::kCharacterBlockSize);
    }
    size_t Received(uint16_t id) const {
        size_t n = 0;
        for (const orvotest::Message& m : lee->received) n += m.id == id;
        return n;
    }
    Bytes LastReceived(uint16_t id) const {
        Bytes body;
        for (const orvotest::Message& m : lee->received)
            if (m.id == id) body = m.body;
        return body;
    }

    void LogOnKim() {
        client = std::make_unique<MatchClient>();
        client->SetServer("127.0.0.1", server->Port(), 0, 3, 0, 0.7f);
        client->Login(u"player1", u"orvo", nullptr, 0);
        ASSERT_TRUE(Pump([&] { return Called("OnMSG_Login_OK"); })) << client->Names();
        client->SendSelectCharacter(kKim);
        client->SendGetCharacterData(kKim);
        ASSERT_TRUE(Pump([&] { return Called("OnMSG_CharacterData"); }));
    }

    // Kim of player1 masters a co-op room (slot 0, seat 0); Lee of player2 joins on a raw link
    // (slot 1, seat 2): one side, the computer player the other. Both load and the match runs,
    // or (`run` false) only Kim loads and the match never starts.
    void StartMatch(bool run = true) {
        ASSERT_NO_FATAL_FAILURE(LogOnKim());
        client->SendEnterLobby(1);
        ASSERT_TRUE(Pump([&] { return Called("OnMSG_Lobby_EnterOK"); }));
        client->CreateRoom(u"Record", nullptr, 2, 3, 0);
        ASSERT_TRUE(Pump([&] { return Called("OnGameRoomSelfJoinOK"); }));
        const uint16_t mapAndMode[2] = {1, kCoopMode};
        client->SendRoomMap(mapAndMode);

        RawLink login(server->Port());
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
        lee->Request(0x3020, {V(leeUser), V(kLee)});
        lee->Request(0x3003, {V(1)});
        ASSERT_TRUE(wait(*lee, 0x200E));
        lee->Request(0x3007, {V(leeUser), V(1), V(1), T(u"")});
        ASSERT_TRUE(wait(*lee, 0x202B));

        LeeSends(RoomRecord(12, {}));
        ASSERT_TRUE(Pump([&] { return client->Room().IsSeatReady(2); })) << client->Names();
        client->SendReady();
        ASSERT_TRUE(Pump([&] { return Called("OnGameInit"); }));
        client->SendLoadingState(0, 1);
        if (!run) return;
        LeeSends(RoomRecord(9, Bytes(8, 0)));
        ASSERT_TRUE(Pump([&] { return Called("OnGameStart"); }));
        // The match's period of a minute goes by.
        clock.Advance(61000000);
    }
    // An event as both games tell of it.
    void BothSend(uint8_t type, const Bytes& record) {
        if (type == 23)
            client->SendPlayerStatEventFlagged(record.data());
        else
            client->SendPlayerStatEvent(record.data());
        LeeSends(RoomRecord(type, record));
    }
};

// An event of the match, which both games tell of.
struct Event {
    uint8_t type;
    uint32_t entry;
    uint32_t value;  // for a goal, 0 when it went into the scorer's own net
    uint16_t kind;   // 0 a goal, 1 an assist
};

// What the match paid a player, in its result entry: the star points of its outcome (the star
// board's base) among all it gained, the rest its awards'.
struct Paid {
    int16_t experience, levelUp;
    int32_t starPoints, outcomeStarPoints;
    uint8_t grade;  // 0 S to 4 D
};

// The award winners the record names, by result index: "attacker a b, helper a b, defender a b,
// player a b" (the record keeps them as attacker, defender, helper, player, then the seconds).
std::string AwardsOf(const Bytes& result) {
    static const struct {
        const char* name;
        size_t first;
    } kAwards[] = {{"attacker", 322}, {"helper", 326}, {"defender", 324}, {"player", 328}};
    std::string text;
    for (const auto& a : kAwards)
        text += std::string(text.empty() ? "" : ", ") + a.name + " " + std::to_string(S16(result, a.first)) +
                " " + std::to_string(S16(result, a.first + 8));
    return text;
}

TEST_F(ServerMatchRecord, EachHumanWhoPlayedToTheEndCountsTheMatchByTheDataRule) {
    // Before: Kim games 12, wins 7, goals 20, assists 5, experience 120 (level 2); Lee games 30,
    // wins 11, goals 4, assists 9, experience 300 (level 4, the highest).
    const struct Case {
        const char* name;
        std::vector<Event> events;
        bool leeLeaves, runs;
        Record kim, lee;
        Paid kimPaid, leePaid;
        const char* awards;
        const char* orAwards = nullptr;  // the other outcome timing may give
    } cases[] = {
        // Three players (the computer player too): the awards pay the 2 v 2 column. Both seats
        // play the helper's position, so Lee's help pays the bonus, Kim's goals do not.
        {"a win: Kim's two goals make her best attacker and player, Lee's assist him best helper",
         {{22, 0, 1, 0}, {22, 0, 1, 0}, {22, 1, 1, 1}},
         false,
         true,
         {13, 8, 0, 0, 0, 22, 5, 160, 450, {0, 0, 1, 0, 0}, {1, 0, 0, 1}},
         {31, 12, 0, 0, 0, 4, 10, 333, 450, {0, 0, 1, 0, 0}, {0, 1, 0, 0}},
         {40, 3, 450, 300, 2},
         {33, 0, 450, 300, 2},
         "attacker 0 -1, helper 1 -1, defender -1 -1, player 0 1"},
        // The computer player stands at the entry after the humans'.
        {"a loss: the computer player's goal and assist are its awards and nobody's record",
         {{23, kComputer, 1, 0}, {23, kComputer, 1, 1}},
         false,
         true,
         {13, 7, 1, 0, 0, 20, 5, 130, 100, {0, 0, 0, 0, 1}, {}},
         {31, 11, 1, 0, 0, 4, 9, 310, 100, {0, 0, 0, 0, 1}, {}},
         {10, 0, 100, 100, 4},
         {10, 0, 100, 100, 4},
         "attacker 2 -1, helper 2 -1, defender -1 -1, player 2 -1"},
        {"a draw: Lee's own goal is no goal of his, Kim's goal makes her best attacker",
         {{22, 1, 0, 0}, {22, 0, 1, 0}},
         false,
         true,
         {13, 7, 0, 1, 0, 21, 5, 145, 350, {0, 0, 0, 1, 0}, {1, 0, 0, 1}},
         {31, 11, 0, 1, 0, 4, 9, 320, 200, {0, 0, 0, 1, 0}, {}},
         {25, 0, 350, 200, 3},
         {20, 0, 200, 200, 3},
         "attacker 0 -1, helper -1 -1, defender -1 -1, player 0 -1"},
        // A human who leaves pays nothing to the other for leaving: the match did not run its
        // periods with both. The result still names who did what, of the events counted: Lee's
        // assist counts when Kim's game told of it before he had gone (whichever of the two
        // games' messages the server reads first), and is no assist once his seat is empty.
        {"Lee leaves: a disconnection for him, nothing for Kim",
         {{22, 0, 1, 0}, {22, 1, 1, 1}},
         true,
         true,
         {12, 7, 0, 0, 0, 20, 5, 120, 0, {0, 0, 0, 0, 0}, {}},
         {30, 11, 0, 0, 1, 4, 9, 300, 0, {0, 0, 0, 0, 0}, {}},
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 4},
         "attacker 0 -1, helper -1 -1, defender -1 -1, player 0 -1",
         "attacker 0 -1, helper 1 -1, defender -1 -1, player 0 1"},
        {"a match that never ran counts nothing",
         {},
         false,
         false,
         {12, 7, 0, 0, 0, 20, 5, 120, 0, {0, 0, 0, 0, 0}, {}},
         {30, 11, 0, 0, 0, 4, 9, 300, 0, {0, 0, 0, 0, 0}, {}},
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         "attacker -1 -1, helper -1 -1, defender -1 -1, player -1 -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        lee.reset();
        client.reset();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(StartMatch(c.runs));
        for (size_t n = 0; n < c.events.size(); ++n) {
            const Event& e = c.events[n];
            Bytes record = StatRecord(e.entry, e.value, e.kind);
            platform::StoreU16LE(&record[8], uint16_t(100 * n));  // each in a frame of its own
            BothSend(e.type, record);
        }
        const size_t from = client->calls.size(), leesRecords = Received(0x3022);
        if (c.leeLeaves) {
            // Lee's game sends its events, then he walks out of the running match.
            lee->Request(0x300A, {V(leeUser)});
            ASSERT_TRUE(Pump([&] { return Received(0x3022) > leesRecords; }));
            client->SendMatchReady();
        } else {
            client->SendMatchReady();
            LeeSends(RoomRecord(10, {}));
        }
        ASSERT_TRUE(Pump([&] { return Called("OnGameEnd"); }));
        // The match counts when it ran with both to its end.
        const bool counts = c.runs && !c.leeLeaves;
        if (counts) {
            ASSERT_TRUE(
                Pump([&] { return client->Index("OnGameSelfBalance", from) < client->calls.size(); }));
            ASSERT_TRUE(Pump([&] { return Received(0x3022) > leesRecords; }));
        }

        const Bytes& result = client->result;
        ASSERT_EQ(result.size(), orvoserver::kMatchResultSize);
        EXPECT_EQ(result[0], c.runs ? 1 : 0) << "a result only of a match that ran";
        // Kim's record as the server sent it after the result; Lee's as his link got it.
        EXPECT_EQ(Describe(RecordOf(client->block)), Describe(c.kim)) << "Kim";
        if (c.runs) {
            EXPECT_EQ(Describe(RecordOf(LeesBlock())), Describe(c.lee)) << "Lee";
        }
        // What the result record says each one gained: Kim at slot 0, Lee at slot 1.
        const Paid paid[2] = {c.kimPaid, c.leePaid};
        for (size_t slot = 0; slot < 2; ++slot) {
            SCOPED_TRACE(slot == 0 ? "Kim's entry" : "Lee's entry");
            EXPECT_EQ(S16(result, 244 + 2 * slot), paid[slot].experience);
            EXPECT_EQ(S16(result, 256 + 2 * slot), paid[slot].levelUp);
            EXPECT_EQ(int32_t(U32(result, 64 + 4 * slot)), paid[slot].starPoints);
            EXPECT_EQ(int32_t(U32(result, 196 + 4 * slot)), paid[slot].outcomeStarPoints)
                << "the star board's base";
            if (counts) {
                EXPECT_EQ(result[268 + slot], paid[slot].grade);
            }
            // Each award's score of the entry: its goals, its assists.
            EXPECT_EQ(S16(result, 274 + 2 * slot), S16(result, 40 + 2 * slot));
            EXPECT_EQ(S16(result, 286 + 2 * slot), S16(result, 52 + 2 * slot));
        }
        if (c.orAwards == nullptr || AwardsOf(result) != c.orAwards) {
            EXPECT_EQ(AwardsOf(result), c.awards);
        }

        // The messages: the experience and star points before the result, the record and the
        // balance after it; none for a match that did not count.
        const size_t end = client->Index("OnGameEnd", from);
        const size_t experience = client->Index("OnGameExpPointUpdate", from);
        const size_t stars = client->Index("OnGameStarPointUpdate", from);
        const size_t record = client->Index("OnMSG_CharacterData", from);
        const size_t balance = client->Index("OnGameSelfBalance", from);
        if (!counts) {
            EXPECT_EQ(experience, client->calls.size());
            EXPECT_EQ(record, client->calls.size());
            EXPECT_EQ(Received(0x807D), 0u);
            continue;
        }
        ASSERT_LT(experience, end);
        EXPECT_EQ(client->calls[experience].Text(), "OnGameExpPointUpdate(5001," +
                                                        std::to_string(paid[0].experience) + "," +
                                                        std::to_string(c.kim.experience) + ")");
        ASSERT_LT(stars, end);
        EXPECT_EQ(client->calls[stars].Text(),
                  "OnGameStarPointUpdate(5001," + std::to_string(paid[0].starPoints) + ")");
        EXPECT_GT(record, end);
        EXPECT_GT(balance, end);
        EXPECT_EQ(Received(0x807D), c.leeLeaves ? 0u : 1u) << "Lee hears of his experience when he played";
    }
}

// What a human used of the items it carried in from its item slots leaves it: the n-th item it
// used is its n-th carried object (the match hands them out first, in the order of the slots,
// and a use takes the first one held), one piece of it, and only uses that both games told of,
// never more than it carried. Kim carries two bells in her first slot and a whistle in her
// second, Lee a whistle in his first; each hears of its items after the result (a leaver when
// it leaves), and the room of its record.
TEST_F(ServerMatchRecord, WhatAHumanUsedOfItsCarriedItemsLeavesItInTheOrderOfItsSlots) {
    const struct Case {
        const char* name;
        int kimUses, leeUses;
        bool kimAlone;  // only Kim's game tells of her uses
        bool leeLeaves;
        std::vector<std::string> kim, lee;  // their item slots' objects after the match
    } cases[] = {
        {"nothing used", 0, 0, false, false, {"7001 x2 at 17", "7000 x1 at 18"}, {"7000 x1 at 17"}},
        {"one use each: a bell of Kim's stack, Lee's whistle",
         1,
         1,
         false,
         false,
         {"7001 x1 at 17", "7000 x1 at 18"},
         {}},
        {"three uses of Kim's: one piece of each of her two slots, nothing more",
         3,
         0,
         false,
         false,
         {"7001 x1 at 17"},
         {"7000 x1 at 17"}},
        {"a use only Kim's game tells of takes nothing",
         1,
         0,
         true,
         false,
         {"7001 x2 at 17", "7000 x1 at 18"},
         {"7000 x1 at 17"}},
        {"Lee uses his whistle and leaves", 0, 1, false, true, {"7001 x2 at 17", "7000 x1 at 18"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        lee.reset();
        client.reset();
        WriteMatchData(folder);
        std::string accounts = folder.Read("accounts.xml");
        auto carry = [&](const std::string& after, const std::string& items) {
            const size_t at = accounts.find(after);
            ASSERT_NE(at, std::string::npos) << after;
            accounts.insert(at + after.size(), items);
        };
        ASSERT_NO_FATAL_FAILURE(carry("<item id='10000'/>",
                                      "<item id='7001' tab='15' position='17' count='2'/>"
                                      "<item id='7000' tab='15' position='18'/>"));
        ASSERT_NO_FATAL_FAILURE(carry("<item id='8518'/><mission id='0' value='310'/>",
                                      "<item id='7000' tab='15' position='17'/>"));
        folder.Write("accounts.xml", accounts);
        std::string items = folder.Read("items.xml");
        items.insert(items.rfind("</items>"),
                     "<item id='7000' name='Whistle' kind='c' tab='15'/>"
                     "<item id='7001' name='Bell' kind='c' tab='15'/>\n");
        folder.Write("items.xml", items);
        server = std::make_unique<orvotest::LocalServer>(folder.Path());
        ASSERT_NO_FATAL_FAILURE(StartMatch());
        uint16_t frame = 0;
        for (int n = 0; n < c.kimUses; ++n) {
            Bytes record = StatRecord(0, 1, 5);
            platform::StoreU16LE(&record[8], frame += 100);
            if (c.kimAlone)
                client->SendPlayerStatEvent(record.data());
            else
                BothSend(22, record);
        }
        for (int n = 0; n < c.leeUses; ++n) {
            Bytes record = StatRecord(1, 1, 5);
            platform::StoreU16LE(&record[8], frame += 100);
            BothSend(22, record);
        }
        const size_t leesLists = std::count_if(lee->received.begin(), lee->received.end(),
                                               [](const orvotest::Message& m) { return m.id == 0x3023; });
        if (c.leeLeaves) {
            // His uses are his whether the server hears of them before he goes or after.
            lee->Request(0x300A, {V(leeUser)});
            client->SendMatchReady();
        } else {
            client->SendMatchReady();
            LeeSends(RoomRecord(10, {}));
        }
        ASSERT_TRUE(Pump([&] { return Called("OnGameEnd"); }));
        const bool kimUsed = c.kimUses > 0 && !c.kimAlone, leeUsed = c.leeUses > 0;
        if (kimUsed) {
            ASSERT_TRUE(
                Pump([&] { return client->Index("OnGameAddCharItemObjectEnd", 0) < client->calls.size(); }));
            EXPECT_GT(client->Index("OnGameAddCharItemObjectEnd", 0), client->Index("OnGameEnd", 0))
                << "the items after the result";
        }
        if (leeUsed) {
            ASSERT_TRUE(Pump([&] { return Received(0x3023) > leesLists; }));
        }
        EXPECT_EQ(Received(0x3023), leesLists + (leeUsed ? 1 : 0))
            << "Lee hears of his items when they changed";
        // Kim's items as the server holds them, asked for again; Lee's as his link last got them.
        const size_t asked = client->calls.size();
        client->SendGetCharacterItems(kKim);
        ASSERT_TRUE(
            Pump([&] { return client->Index("OnGameAddCharItemObjectEnd", asked) < client->calls.size(); }));
        EXPECT_EQ(Carried(client->items), c.kim);
        lee->Request(0x3016, {V(kLee)});
        ASSERT_TRUE(Pump([&] { return Received(0x3023) > leesLists + (leeUsed ? 1 : 0); }));
        EXPECT_EQ(Carried(ItemsOfList(LastReceived(0x3023))), c.lee);
    }
}

// The numbers a match added are the character's: at the next log-on, on its player card and on
// the member card of its club.
TEST_F(ServerMatchRecord, TheNewNumbersComeBackAtTheNextLogOnAndOnTheCards) {
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    BothSend(22, StatRecord(0, 1, 0));
    client->SendMatchReady();
    LeeSends(RoomRecord(10, {}));
    ASSERT_TRUE(Pump([&] { return Called("OnGameSelfBalance"); }));

    client.reset();
    ASSERT_TRUE(Pump([&] { return server->Server().SessionCount() == 1; }));
    ASSERT_NO_FATAL_FAILURE(LogOnKim());
    const Record kim = RecordOf(client->block);
    // The win's 300 star points and the 150 of her goal's awards (best attacker and player),
    // which count among her awards.
    EXPECT_EQ(Describe(kim), Describe({13, 8, 0, 0, 0, 21, 5, 155, 450, {0, 0, 1, 0, 0}, {1, 0, 0, 1}}));

    const size_t cards = client->calls.size();
    client->SendGetOnlinePlayerData(kKim);
    ASSERT_TRUE(Pump([&] { return client->Index("OnGameOnlinePlayerData", cards) < client->calls.size(); }));
    ASSERT_EQ(client->card.size(), orvoserver::kAvatarSize);
    EXPECT_EQ(U32(client->card, 332), 13u) << "games";
    EXPECT_EQ(U32(client->card, 336), 8u) << "wins";
    EXPECT_EQ(U32(client->card, 340), 155u) << "experience";
    EXPECT_EQ(U32(client->card, 344), 21u) << "goals";

    // Club 1's member list: Kim's card there.
    client->SendGetGuildMemberList(1);
    ASSERT_TRUE(Pump([&] { return client->Last("OnGuildMemberList") != nullptr; })) << client->Names();
    bool found = false;
    for (size_t at = 0; at + MatchClient::kMemberRecordSize <= client->members.size();
         at += MatchClient::kMemberRecordSize) {
        if (U32(client->members, at) != kKim) continue;
        found = true;
        EXPECT_EQ(U32(client->members, at + 96), 13u) << "games";
        EXPECT_EQ(U32(client->members, at + 100), 8u) << "wins";
        EXPECT_EQ(U32(client->members, at + 116), 21u) << "goals";
        EXPECT_EQ(U32(client->members, at + 144), 155u) << "experience";
    }
    EXPECT_TRUE(found) << "Kim is a member of club 1";
}

// The match ends on a full disk: both players get its result and what it paid all the same,
// nobody hears of a failure, and the record the server could not write waits for room; once the
// disk has room again it is kept.
TEST_F(ServerMatchRecord, AMatchEndedOnAFullDiskIsToldToBothAndKeptOnceTheDiskHasRoom) {
    orvotest::SmallDisk disk(folder / "disk", 2048);
    if (!disk.Mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here (the test needs root)";
    const std::string database = folder / "disk/world.db";
    server = std::make_unique<orvotest::LocalServer>(folder.Path(), orvoserver::ServerOptions{}, database);
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    BothSend(22, StatRecord(0, 1, 0));  // Kim's goal
    disk.Fill();
    const size_t from = client->calls.size(), leesRecords = Received(0x3022);
    client->SendMatchReady();
    LeeSends(RoomRecord(10, {}));
    ASSERT_TRUE(Pump([&] { return client->Index("OnGameSelfBalance", from) < client->calls.size(); }))
        << client->Names();
    ASSERT_TRUE(Pump([&] { return Received(0x3022) > leesRecords; }));
    EXPECT_LT(client->Index("OnGameEnd", from), client->calls.size()) << "Kim has the result";
    ASSERT_EQ(client->result.size(), orvoserver::kMatchResultSize);
    EXPECT_EQ(client->result[0], 1) << "of a match that ran";
    EXPECT_EQ(RecordOf(client->block).games, 13u) << "Kim's record counts it";
    EXPECT_EQ(RecordOf(LeesBlock()).games, 31u) << "Lee's record counts it";
    EXPECT_EQ(Received(0x807D), 1u) << "Lee hears of his experience";
    EXPECT_EQ(client->Index("OnGameCommonError", from), client->calls.size()) << "no failure told";
    EXPECT_EQ(Received(0x80DD), 0u) << "no failure told";
    ASSERT_TRUE(server->Logged("is kept for a later write"));

    disk.Free();
    clock.Advance(2000000);  // the next try comes a second after the failure
    ASSERT_TRUE(Pump([&] { return server->Logged("written again"); }));
    lee.reset();
    client.reset();
    server.reset();
    std::string error;
    auto kept = orvoserver::ServerDatabase::Open(database, &error);
    ASSERT_TRUE(kept) << error;
    orvoserver::DbTable characters;
    ASSERT_TRUE(kept->Read(orvoserver::DbTableId::Characters, characters, &error)) << error;
    constexpr size_t kGames = 12;  // the characters table's column of games
    EXPECT_EQ(characters[orvoserver::DbValue::Of(int64_t(kKim))].at(0).at(kGames).integer, 13);
    EXPECT_EQ(characters[orvoserver::DbValue::Of(int64_t(kLee))].at(0).at(kGames).integer, 31);
}

}  // namespace
