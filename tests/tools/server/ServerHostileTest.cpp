// A hostile client's table against the server: mission results for missions not open to its
// character or standing for more play than their match ran; room matches of one human, ended at
// once, left by the other human, or with goals one game alone tells of or more than the match's
// time allows; quests won before their length or with forged goals; worn garments renewed by
// composing a set of them and separating it; a burst of room invitations; a mailbox filled
// through characters made and deleted. Each is refused or left out; the coins
// and the records the server keeps stay as they were, while the same rules let through what was
// played.

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "net/KOGFieldLayout.h"
#include "platform/ByteOrder.h"
#include "platform/Clock.h"
#include "platform/Report.h"
#include "server/PasswordHash.h"
#include "server/ServerData.h"
#include "support/ServerHostile.h"
#include "support/ServerRequestDriver.h"
#include "support/ServerTestSupport.h"

namespace {

using orvoserver::DbTableId;
using orvoserver::DbValue;
using orvotest::HostileServer;
using orvotest::T;
using orvotest::V;
using Driver = orvotest::ServerRequestDriver;
using Records = std::vector<std::pair<uint8_t, std::vector<uint8_t>>>;

constexpr uint32_t kKim = 5001, kLee = 5101;
constexpr size_t kBalance = 3;                              // of an account's row
constexpr size_t kGames = 12, kGoals = 16, kTraining = 29;  // of a character's row
constexpr size_t kDisconnects = 18;
constexpr uint16_t kMissionHub = 7, kQuestRoom = 11, kCoop = 16;  // room modes

int32_t Bits(float value) {
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A room of the mode, made by the session, its master.
void MakeRoom(HostileServer& server, size_t session, uint32_t user, uint16_t mode) {
    uint8_t data[4] = {1, 0, uint8_t(mode), uint8_t(mode >> 8)};
    server.Send(session, 0x3006, {V(user), V(1), V(2), V(0), T(u"Farm"), T(u""), V(4), T(data, 4)});
}

TEST(ServerHostile, MissionResultsOfMissionsNotOpenOrOfMorePlayThanTheMatchRanPayNothing) {
    platform::ReportSilencer silencer;
    orvoserver::ServerData shipped;
    std::string error;
    ASSERT_TRUE(orvoserver::LoadServerData(ORVO_SERVER_DATA_DIR, shipped, &error)) << error;
    HostileServer server(ORVO_SERVER_DATA_DIR);
    const size_t kim = server.LogOn("player1", Driver::kUserA, kKim);
    const std::string coins = server.Kept(DbTableId::Accounts, DbValue::Of(std::string("player1")), kBalance);
    const auto records = server.KeptRows(DbTableId::Missions, DbValue::Of(int64_t(kKim)));
    // A mission hub of its own, ready and loaded at once, then three seconds later every
    // grade of every mission, the advanced ones Kim never opened among them.
    MakeRoom(server, kim, Driver::kUserA, kMissionHub);
    server.Records(kim, {{12, {}}, {9, std::vector<uint8_t>(8, 0)}});
    ASSERT_TRUE(server.Logged("lockstep starts"));
    server.Pass(3);
    for (const auto& [id, mission] : shipped.missions)
        for (int g = 0; g < 3; ++g)
            server.Send(kim, 0x806B,
                        {V(Driver::kUserA), V(kKim), V(id), V(Bits(mission.realGrades[g])), V(0)});
    EXPECT_FALSE(server.Logged("is paid a mission reward"));
    EXPECT_EQ(server.CountLogged("refused: a mission not open to the character"), 6u * 3)
        << "the advanced missions after the warm-up, which Kim has not played";
    EXPECT_EQ(server.CountLogged("refused: more play than its match has run"), 8u * 3);
    EXPECT_EQ(server.Kept(DbTableId::Accounts, DbValue::Of(std::string("player1")), kBalance), coins);
    EXPECT_EQ(server.KeptRows(DbTableId::Missions, DbValue::Of(int64_t(kKim))), records);

    // Forty seconds on, one count of a mission's whole clock fits; a second one does not.
    server.Pass(40);
    server.Send(kim, 0x806B, {V(Driver::kUserA), V(kKim), V(10), V(Bits(3.0f)), V(0)});
    server.Send(kim, 0x806B, {V(Driver::kUserA), V(kKim), V(15), V(Bits(3.0f)), V(0)});
    EXPECT_EQ(server.CountLogged("is paid a mission reward of 300 (coins)"), 1u);
    EXPECT_EQ(server.CountLogged("refused: more play than its match has run"), 8u * 3 + 1);
    EXPECT_EQ(server.Kept(DbTableId::Accounts, DbValue::Of(std::string("player1")), kBalance),
              std::to_string(std::stoi(coins) + 300));
}

// A goal of Kim's (room slot 0) in frame `frame`, as her game reports it.
std::vector<uint8_t> Goal(uint16_t frame) {
    std::vector<uint8_t> goal(12, 0);
    platform::StoreU32LE(&goal[4], 1);
    platform::StoreU16LE(&goal[8], frame);
    return goal;
}

// Quests of the shipped data (1: 30 s, no goal; 2: 60 s and a goal; 3: 90 s and two goals), each
// started by Kim in a quest room of her own, its match ended and won as her game tells it. A win
// counts only after the quest's length on the server's clock, with its goals counted no faster
// than the time allows: no training and no win is kept otherwise.
TEST(ServerHostile, AQuestIsWonOnlyByItsLengthAndItsGoals) {
    platform::ReportSilencer silencer;
    const struct Case {
        const char* name;
        uint32_t quest;
        double beforeGoals;  // seconds from the kick-off to her goals
        int goals;
        double afterGoals;  // seconds from her goals to the end
        bool won;
    } cases[] = {
        {"one forged goal of quest 2 after 809 ms", 2, 0.809, 1, 0, false},
        {"two forged goals of quest 3 after 6.2 s", 3, 6.2, 2, 0, false},
        {"two goals of quest 3 at 10 s, ended at 60 s", 3, 10, 2, 50, false},
        {"two goals of quest 3 at 6 s (one a five seconds), then to its length", 3, 6, 2, 85, false},
        {"two goals of quest 3 at 10 s, then to its length", 3, 10, 2, 81, true},
        {"quest 1 played to its length", 1, 31, 0, 0, true},
        {"quest 2 scored after ten seconds and played to its length", 2, 10, 1, 51, true},
        {"quest 2 played to its length without its goal", 2, 61, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileServer server(ORVO_SERVER_DATA_DIR);
        const size_t kim = server.LogOn("player1", Driver::kUserA, kKim);
        const DbValue own = DbValue::Of(int64_t(kKim));
        const std::string training = server.Kept(DbTableId::Characters, own, kTraining);
        const auto wins = server.KeptRows(DbTableId::Quests, own);
        MakeRoom(server, kim, Driver::kUserA, kQuestRoom);
        server.Send(kim, 0x807E, {V(Driver::kUserA), V(kKim), V(c.quest)});
        server.Records(kim, {{12, {}}, {9, std::vector<uint8_t>(8, 0)}});
        ASSERT_TRUE(server.Logged("lockstep starts"));
        server.Pass(c.beforeGoals);
        for (int n = 0; n < c.goals; ++n) server.Records(kim, {{22, Goal(uint16_t(n))}});
        server.Pass(c.afterGoals);
        server.Records(kim, {{10, {}}});
        server.Send(kim, 0x807C, {V(Driver::kUserA), V(kKim), V(c.quest), V(0)});
        EXPECT_EQ(server.Logged("character 5001 wins quest"), c.won);
        EXPECT_EQ(server.Kept(DbTableId::Characters, own, kTraining) != training, c.won) << "the reward";
        EXPECT_EQ(server.KeptRows(DbTableId::Quests, own) != wins, c.won) << "the record";
    }
}

// The days an object's kept row has left (its days less the days since its start date) at the
// server's calendar time, as the wardrobe reads them.
double DaysLeft(const orvoserver::DbRow& row) {
    constexpr size_t kDaysColumn = 8, kStartDate = 9;
    const std::time_t now = std::time_t(platform::SystemClock().CalendarSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    const double today = 25569.0 + double(timegm(&local)) / 86400.0;
    return double(row.at(kDaysColumn).integer) - (today - row.at(kStartDate).real);
}

// The kept row of a character's object of the item that is not worn out; null for none.
const orvoserver::DbRow* RowOf(const std::vector<orvoserver::DbRow>& rows, uint32_t item) {
    constexpr size_t kItem = 3, kExpired = 10;
    for (const orvoserver::DbRow& row : rows)
        if (row.at(kItem).integer == item && row.at(kExpired).integer == 0) return &row;
    return nullptr;
}

// A hostile client's worn garments: a shirt and shorts with half a day left and boots with two,
// composed into the training kit and separated again, came back with the set's thirty fresh days
// each, for nothing (the wardrobe's repair sells thirty days of the shorts for 50 coins). Each
// part keeps the time it had left, which stands still while the set is wrapped (a restart of the
// server between) and runs while it is open; a part whose time ran out is no part of a set.
TEST(ServerHostile, ASetComposedAndSeparatedKeepsItsPartsTimeLeft) {
    constexpr uint32_t kShirt = 10000, kShorts = 20000, kBoots = 50000, kKit = 70000;
    constexpr double kDay = 86400;
    constexpr size_t kObject = 2, kDays = 8, kStarted = 12;
    platform::ReportSilencer silencer;
    orvotest::TempFolder folder;
    const std::string database = folder / "world.db";
    const DbValue own = DbValue::Of(int64_t(kKim));
    {
        HostileServer server(ORVO_SERVER_DATA_DIR, {}, database);
        const size_t kim = server.LogOn("player1", Driver::kUserA, kKim);
        // Her own shorts are worn out: a new pair.
        server.Send(kim, 0x8000, {V(Driver::kUserA), V(kShorts), V(0), V(101), V(0), V(2)});
        auto open = [&](uint32_t item) {
            const std::vector<orvoserver::DbRow> rows = server.KeptRows(DbTableId::Items, own);
            const orvoserver::DbRow* row = RowOf(rows, item);
            ASSERT_NE(row, nullptr) << item;
            server.Send(kim, 0x800B, {V(Driver::kUserA), V(row->at(kObject).integer)});
        };
        ASSERT_NO_FATAL_FAILURE(open(kShirt));
        ASSERT_NO_FATAL_FAILURE(open(kShorts));
        server.Pass(1.5 * kDay);
        ASSERT_NO_FATAL_FAILURE(open(kBoots));
        server.Pass(28 * kDay);
        const std::vector<orvoserver::DbRow> rows = server.KeptRows(DbTableId::Items, own);
        std::vector<uint8_t> ids(48, 0);
        for (const auto& [item, slot] : {std::pair{kShirt, 2}, {kShorts, 3}, {kBoots, 4}}) {
            const orvoserver::DbRow* row = RowOf(rows, item);
            ASSERT_NE(row, nullptr) << item;
            EXPECT_NEAR(DaysLeft(*row), item == kBoots ? 2.0 : 0.5, 1e-3) << item;
            platform::StoreU32LE(&ids[4 * size_t(slot)], uint32_t(row->at(kObject).integer));
        }
        server.Send(kim, 0x80DA, {V(kKit), V(100), T(ids.data(), 48)});
        ASSERT_TRUE(server.Logged("composed set 70000"));
        const std::vector<orvoserver::DbRow> composed = server.KeptRows(DbTableId::Items, own);
        const orvoserver::DbRow* kit = RowOf(composed, kKit);
        ASSERT_NE(kit, nullptr);
        EXPECT_EQ(kit->at(kStarted).integer, 0) << "wrapped";
        EXPECT_EQ(kit->at(kDays).integer, 1) << "the days of the part with the least left";
    }
    HostileServer server(ORVO_SERVER_DATA_DIR, {}, database);
    const size_t kim = server.LogOn("player1", Driver::kUserA, kKim);
    server.Pass(5 * kDay);
    const std::vector<orvoserver::DbRow> kept = server.KeptRows(DbTableId::Items, own);
    const orvoserver::DbRow* kit = RowOf(kept, kKit);
    ASSERT_NE(kit, nullptr);
    const int64_t kitObject = kit->at(kObject).integer;
    server.Send(kim, 0x800B, {V(Driver::kUserA), V(kitObject)});
    server.Pass(0.25 * kDay);
    const std::vector<uint8_t> places(48, 0);
    server.Send(kim, 0x80D9, {V(kitObject), T(places.data(), 48)});
    ASSERT_TRUE(server.Logged("separated set 70000"));
    const std::vector<orvoserver::DbRow> rows = server.KeptRows(DbTableId::Items, own);
    std::vector<uint8_t> ids(48, 0);
    for (const auto& [item, slot] : {std::pair{kShirt, 2}, {kShorts, 3}, {kBoots, 4}}) {
        const orvoserver::DbRow* row = RowOf(rows, item);
        ASSERT_NE(row, nullptr) << item;
        EXPECT_EQ(row->at(kDays).integer, 30) << item << ": its own days";
        EXPECT_NEAR(DaysLeft(*row), item == kBoots ? 1.75 : 0.25, 1e-3) << item;
        platform::StoreU32LE(&ids[4 * size_t(slot)], uint32_t(row->at(kObject).integer));
    }
    server.Pass(0.5 * kDay);
    server.Send(kim, 0x80DA, {V(kKit), V(100), T(ids.data(), 48)});
    EXPECT_TRUE(server.Logged("set 70000 not composed: a part out of its slot, worn, wrapped or worn out"));
    EXPECT_EQ(server.CountLogged("composed set 70000"), 0u) << "this server's";
}

// A hostile client's room invitations: two hundred to one player in one package reached it two
// hundred times. Now an inviter reaches each player once in a while, and at most five players in it; ten
// seconds on, it may invite them again.
TEST(ServerHostile, RoomInvitationsAreBoundedInAWhile) {
    platform::ReportSilencer silencer;
    orvotest::TempFolder folder;
    orvotest::WriteTestData(folder);
    std::string accounts = folder.Read("accounts.xml");
    const std::string hash = orvoserver::HashPassword("orvo", 1000);
    std::string guests;
    for (int n = 0; n < 7; ++n)
        guests += "<account name='guest" + std::to_string(n) + "' password='" + hash + "'><character id='" +
                  std::to_string(6000 + n) + "' name='Guest" + std::to_string(n) + "' sex='1'/></account>\n";
    accounts.insert(accounts.rfind("</accounts>"), guests);
    folder.Write("accounts.xml", accounts);
    HostileServer server(folder.Path());
    const size_t lee = server.LogOn("player2", Driver::kUserB, kLee);
    MakeRoom(server, lee, Driver::kUserB, 0);
    ASSERT_TRUE(server.Logged("joined room"));
    for (uint32_t n = 0; n < 7; ++n) server.LogOn("guest" + std::to_string(n), 0x20000 + n, 6000 + n);
    std::vector<uint8_t> record(80, 0);
    auto invite = [&](uint32_t character) {
        server.Send(lee, 0x1075, {V(Driver::kUserB), V(character), V(1), V(77), V(80), T(record.data(), 80)});
    };
    // (In bursts the log of one second takes: it tells of each.)
    for (int n = 0; n < 40; ++n) invite(6000);
    EXPECT_EQ(server.CountLogged("invites character 6000"), 1u);
    EXPECT_EQ(server.CountLogged("refused: the invited player was invited a moment ago"), 39u);
    server.Pass(1);
    for (uint32_t character = 6001; character < 6007; ++character) invite(character);
    EXPECT_EQ(server.CountLogged("invites character"), 5u) << "five players in a while";
    EXPECT_EQ(server.CountLogged("refused: too many invitations in a while"), 2u);
    server.Pass(10);
    invite(6000);
    invite(6006);
    EXPECT_EQ(server.CountLogged("invites character"), 7u);
}

// One account filled another's mailbox by making characters, mailing from each and deleting it:
// the share is the account's, the mail of a deleted character counting still.
TEST(ServerHostile, CharactersMadeAndDeletedDoNotFillAnotherAccountsMailbox) {
    platform::ReportSilencer silencer;
    HostileServer server;
    const size_t kim = server.LogOn("player1", Driver::kUserA, kKim);
    auto mail = [&] {
        server.Send(kim, 0x305D, {V(Driver::kUserA), V(kLee), V(0), V(10), V(10), T(u"Hi"), T(u"again")});
    };
    for (int n = 0; n < 10; ++n) mail();
    for (const char16_t* name : {u"Neo", u"Nia", u"Noa"}) {
        uint8_t record[200] = {};
        KOGPutFixedText(record, name, 32);
        const size_t made = server.CountLogged("new character");
        server.Send(kim, 0x3020, {V(Driver::kUserA), V(kKim)});
        server.Send(kim, 0x301E, {V(Driver::kUserA), V(200), T(record, 200)});
        ASSERT_EQ(server.CountLogged("new character"), made + 1);
        const uint32_t id = 5102 + uint32_t(made);
        server.Send(kim, 0x3020, {V(Driver::kUserA), V(id)});
        for (int n = 0; n < 10; ++n) mail();
        server.Send(kim, 0x3020, {V(Driver::kUserA), V(kKim)});
        server.Send(kim, 0x301F, {V(Driver::kUserA), V(id)});
    }
    EXPECT_EQ(server.CountLogged("to character 5101"), 10u);
    EXPECT_EQ(server.KeptRows(DbTableId::Mails, DbValue::Of(int64_t(kLee))).size(), 10u);
}

TEST(ServerHostile, RoomMatchesPayOnlyWhatTheirLengthAndBothGamesBound) {
    platform::ReportSilencer silencer;
    const struct Case {
        const char* name;
        bool lee;                    // a second human plays
        double seconds;              // between the start and the end
        int kimsGoals, leesReports;  // goals of Kim's that each game tells of
        const char* logged;
        uint32_t games, goals;   // Kim's after the match (12 and 20 before)
        bool leeLeaves = false;  // at once, out of the room
    } cases[] = {
        {"one human, 300 goals, ended at once", false, 0, 300, 0, "pays nothing: one human played it", 12,
         20},
        {"one human, 300 goals, a whole match", false, 61, 300, 0, "pays nothing: one human played it", 12,
         20},
        {"two humans, ended at once", true, 0, 5, 5, "pays nothing: it ended before its periods", 12, 20},
        // A second human who joins and leaves at once lifts no rule: the match ended four
        // seconds on pays the first nothing.
        {"Lee joins and leaves at once, Kim ends four seconds on", true, 4, 0, 0,
         "pays nothing: one human played it to its end", 12, 20, true},
        {"two humans, goals that Lee's game alone tells of", true, 61, 0, 300, "drawn by character 5001", 13,
         20},
        // A goal a five seconds at most, the first one too: twelve in 61 seconds.
        {"two humans who agree on 300 goals in a minute", true, 61, 300, 300, "more goals than 61 seconds",
         13, 20 + 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orvoserver::ServerOptions options;
        options.periodSeconds = 30;  // two periods: a match of a minute
        HostileServer server("", options);
        const size_t kim = server.LogOn("player1", Driver::kUserA, kKim);
        MakeRoom(server, kim, Driver::kUserA, kCoop);
        size_t lee = 0;
        if (c.lee) {
            lee = server.LogOn("player2", Driver::kUserB, kLee);
            server.Send(lee, 0x3007, {V(Driver::kUserB), V(1), V(1), T(u"")});
            server.Records(lee, {{12, {}}});
        }
        server.Records(kim, {{12, {}}, {9, std::vector<uint8_t>(8, 0)}});
        if (c.lee) server.Records(lee, {{9, std::vector<uint8_t>(8, 0)}});
        ASSERT_TRUE(server.Logged("lockstep starts"));
        if (c.leeLeaves) server.Send(lee, 0x300A, {V(Driver::kUserB)});
        server.Pass(c.seconds);
        // Kim's goals, each in a frame of its own, fifty records a message.
        auto tell = [&](size_t session, int goals) {
            Records batch;
            for (int n = 0; n < goals; ++n) {
                std::vector<uint8_t> goal(12, 0);
                platform::StoreU32LE(&goal[4], 1);
                platform::StoreU16LE(&goal[8], uint16_t(n));
                batch.push_back({22, goal});
                if (batch.size() == 50 || n + 1 == goals) server.Records(session, batch), batch.clear();
            }
        };
        tell(kim, c.kimsGoals);
        if (c.lee && !c.leeLeaves) tell(lee, c.leesReports);
        server.Records(kim, {{10, {}}});
        if (c.lee && !c.leeLeaves) server.Records(lee, {{10, {}}});
        EXPECT_TRUE(server.Logged("match 1 ended"));
        EXPECT_TRUE(server.Logged(c.logged));
        if (c.leeLeaves) {
            EXPECT_EQ(server.Kept(DbTableId::Characters, DbValue::Of(int64_t(kLee)), kDisconnects), "1")
                << "the leaver's disconnection";
        }
        EXPECT_EQ(server.Kept(DbTableId::Characters, DbValue::Of(int64_t(kKim)), kGames),
                  std::to_string(c.games));
        EXPECT_EQ(server.Kept(DbTableId::Characters, DbValue::Of(int64_t(kKim)), kGoals),
                  std::to_string(c.goals));
    }
}

}  // namespace
