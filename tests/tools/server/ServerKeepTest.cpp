// What players do outlives the server: the program, killed with SIGKILL between two log-ons and
// started again on its database, still has the shirt Mira bought and wears, the coins she paid
// and the club she founded; its world is the one it wrote, column for column. A database it
// cannot read stops it with the reason and is left as it is.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <sstream>

#include "net/KOGFieldLayout.h"
#include "platform/ByteOrder.h"
#include "platform/Report.h"
#include "server/PasswordHash.h"
#include "server/ServerDatabase.h"
#include "server/ServerStore.h"
#include "support/ServerHostile.h"
#include "support/ServerProgram.h"
#include "support/ServerRequestDriver.h"
#include "support/ServerTestSupport.h"
#include "support/SmallDisk.h"

namespace {

using orvotest::Program;

constexpr uint32_t kMira = 5002;
constexpr uint32_t kShirt = 10000;  // 40 coins; player1 has 100

// The client, keeping the item objects of the last item list.
class KeepClient final : public KOGRecordingClient {
public:
    KeepClient() : KOGRecordingClient(nullptr) {}
    void OnGameAddCharItemObject(uint32_t charId, const KOGItemObjectRecord* object) override {
        if (object) objects.push_back(*object);
        KOGRecordingClient::OnGameAddCharItemObject(charId, object);
    }
    // The object of the item in the last list, with its position; 0 when there is none.
    uint32_t ObjectOf(uint32_t item, int16_t* position = nullptr) const {
        for (const KOGItemObjectRecord& o : objects)
            if (platform::LoadU32LE(o.bytes + 4) == item) {
                if (position) *position = int16_t(platform::LoadU16LE(o.bytes + 20));
                return platform::LoadU32LE(o.bytes);
            }
        return 0;
    }
    std::vector<KOGItemObjectRecord> objects;
};

struct ServerKeep : ::testing::Test {
    platform::ReportSilencer silencer;
    orvotest::TempFolder folder;
    std::string database = folder.Path() + "/world.db";

    void SetUp() override { orvotest::WriteTestData(folder); }

    // The program on the test data and the database; its login port, 0 when it did not start.
    static unsigned PortOf(Program& server) {
        unsigned port = 0;
        std::sscanf(server.FirstLine().c_str(), "orvo_server listening on 127.0.0.1 port %u", &port);
        return port;
    }
    std::unique_ptr<Program> Start() {
        return std::make_unique<Program>(std::vector<std::string>{
            "--port", "0", "--data", folder.Path(), "--database", database, "--log", folder.Path() + "/log"});
    }
    static bool Pump(KeepClient& client, const std::function<bool()>& done) {
        return orvotest::Until(
            [&] {
                client.UpdateFrame();
                usleep(1000);
            },
            done);
    }
    static void LogOn(KeepClient& client, unsigned port) {
        client.SetServer("127.0.0.1", uint16_t(port), 0, 3, 0, 0.7f);
        client.Login(u"player1", u"orvo", nullptr, 0);
        ASSERT_TRUE(Pump(client, [&] { return client.Last("OnMSG_Login_OK"); })) << client.Names();
        client.SendSelectCharacter(kMira);
        ASSERT_TRUE(Pump(client, [&] { return client.Last("OnMSG_Character_SelectOK"); }));
    }
    static void ListItems(KeepClient& client) {
        client.objects.clear();
        const size_t ends = Count(client, "OnGameAddCharItemObjectEnd");
        client.SendGetCharacterItems(kMira);
        ASSERT_TRUE(Pump(client, [&] { return Count(client, "OnGameAddCharItemObjectEnd") > ends; }));
    }
    static size_t Count(const KeepClient& client, const std::string& name) { return client.Count(name); }
};

TEST_F(ServerKeep, AKilledServerStartedAgainHasTheShirtTheCoinsAndTheClub) {
    uint32_t club = 0, shirt = 0;
    {
        auto server = Start();
        const unsigned port = PortOf(*server);
        ASSERT_NE(port, 0u);
        KeepClient mira;
        ASSERT_NO_FATAL_FAILURE(LogOn(mira, port));
        mira.SendBuyItem(kShirt, 0, 100, 2, 0);
        ASSERT_TRUE(Pump(mira, [&] { return mira.Last("OnGameBuyItemOK"); })) << mira.Names();
        ASSERT_NO_FATAL_FAILURE(ListItems(mira));
        shirt = mira.ObjectOf(kShirt);
        ASSERT_NE(shirt, 0u);
        mira.SendOpenPackage(shirt);
        mira.SendEquipItem(0, shirt);
        ASSERT_TRUE(Pump(mira, [&] { return mira.Last("OnGameEquipOK"); })) << mira.Names();
        uint8_t record[164] = {};
        KOGPutFixedText(record, u"Night Owls", 32);
        KOGPut32(record + 160, 0x00020003);
        mira.SendGuildCreate(0, record, u"We play late.");
        ASSERT_TRUE(Pump(mira, [&] { return mira.Last("OnGuildCreateOK"); })) << mira.Names();
        club = uint32_t(std::stoul(mira.Last("OnGuildCreateOK")->args[0]));
        // Killed while Mira is still on line: nothing ends in order.
        kill(server->pid, SIGKILL);
        EXPECT_EQ(server->Wait(), 100 + SIGKILL);
    }
    auto server = Start();
    const unsigned port = PortOf(*server);
    ASSERT_NE(port, 0u);
    KeepClient mira;
    ASSERT_NO_FATAL_FAILURE(LogOn(mira, port));
    mira.SendGetSelfBalance(kMira);
    ASSERT_NO_FATAL_FAILURE(ListItems(mira));
    ASSERT_TRUE(Pump(mira, [&] { return mira.Last("OnGameSelfBalance"); }));
    int16_t position = -1;
    EXPECT_EQ(mira.ObjectOf(kShirt, &position), shirt) << "the same object";
    EXPECT_EQ(position, 0) << "worn in the shirt's slot";
    EXPECT_EQ(mira.Last("OnGameSelfBalance")->Text(), "OnGameSelfBalance(60,0,0)") << "100 coins less 40";
    mira.SendGetGuildInfo(club);
    ASSERT_TRUE(Pump(mira, [&] { return mira.Last("OnGuildInfo"); }));
    EXPECT_EQ(mira.Last("OnGuildInfo")->args[0], std::to_string(club));
    EXPECT_EQ(mira.Last("OnGuildInfo")->args.back(), "'We play late.'");
    mira.SendGetGuildList();
    ASSERT_TRUE(Pump(mira, [&] { return mira.Last("OnGuildList"); }));
    EXPECT_EQ(mira.Last("OnGuildList")->Text(), "OnGuildList(2,ptr)") << "club 1 of the data and Mira's";
    // Nothing that was read comes back changed: the second server's own rows are the first's.
    server.reset();
    std::string error;
    auto db = orvoserver::ServerDatabase::Open(database, &error);
    ASSERT_TRUE(db) << error;
    orvoserver::DbTable items;
    ASSERT_TRUE(db->Read(orvoserver::DbTableId::Items, items, &error)) << error;
    // Three moves of the data and the shirt; the founding card went with the club.
    EXPECT_EQ(items[orvoserver::DbValue::Of(int64_t(kMira))].size(), 4u);
}

// On a full disk the round that buys the shirt cannot be written: Mira hears the database error
// and the coins she has, the shirt is not hers, and after a kill and a start on the same full disk
// the world is as it was kept. With room again, the same purchase is kept across a kill.
TEST_F(ServerKeep, APurchaseThatCannotBeWrittenIsAnsweredAsFailedAndLosesNothing) {
    orvotest::SmallDisk disk(folder.Path() + "/disk", 2048);
    if (!disk.Mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here (the test needs root)";
    database = folder.Path() + "/disk/world.db";
    auto bought = [&](bool expected) {
        auto server = Start();
        const unsigned port = PortOf(*server);
        ASSERT_NE(port, 0u) << Program::ReadAll(server->err);
        KeepClient mira;
        ASSERT_NO_FATAL_FAILURE(LogOn(mira, port));
        ASSERT_NO_FATAL_FAILURE(ListItems(mira));
        EXPECT_EQ(mira.ObjectOf(kShirt) != 0, expected) << "the shirt as the world keeps it";
        mira.SendGetSelfBalance(kMira);
        ASSERT_TRUE(Pump(mira, [&] { return mira.Last("OnGameSelfBalance"); }));
        EXPECT_EQ(mira.Last("OnGameSelfBalance")->Text(),
                  expected ? "OnGameSelfBalance(60,0,0)" : "OnGameSelfBalance(100,0,0)");
        kill(server->pid, SIGKILL);
        server->Wait();
    };
    {
        auto server = Start();
        const unsigned port = PortOf(*server);
        ASSERT_NE(port, 0u) << Program::ReadAll(server->err);
        KeepClient mira;
        ASSERT_NO_FATAL_FAILURE(LogOn(mira, port));
        disk.Fill();
        mira.SendBuyItem(kShirt, 0, 100, 2, 0);
        // A read right behind the purchase, in its round or while its write is under way, tells of
        // the coins as the world keeps them, never of the purchase the write undoes.
        mira.SendGetSelfBalance(kMira);
        ASSERT_TRUE(
            Pump(mira, [&] { return mira.Last("OnGameCommonError") || mira.Last("OnGameBuyItemOK"); }));
        EXPECT_EQ(mira.Last("OnGameBuyItemOK"), nullptr) << "nothing told as done";
        ASSERT_NE(mira.Last("OnGameCommonError"), nullptr);
        EXPECT_EQ(mira.Last("OnGameCommonError")->Text(), "OnGameCommonError(9)") << "the database error";
        ASSERT_TRUE(Pump(mira, [&] { return mira.Last("OnGameSelfBalance"); }));
        EXPECT_EQ(mira.Last("OnGameSelfBalance")->Text(), "OnGameSelfBalance(100,0,0)") << "the coins kept";
        ASSERT_NO_FATAL_FAILURE(ListItems(mira));
        EXPECT_EQ(mira.ObjectOf(kShirt), 0u) << "not hers in the server's memory either";
        for (const auto& call : mira.calls) {
            if (call.name != "OnGameSelfBalance") continue;
            EXPECT_EQ(call.Text(), "OnGameSelfBalance(100,0,0)") << "a balance told of the undone purchase";
        }
        kill(server->pid, SIGKILL);
        server->Wait();
    }
    const std::string log = folder.Read("log");
    EXPECT_NE(log.find("database or disk is full; the round's changes are answered as failed and undone"),
              std::string::npos)
        << log;
    ASSERT_NO_FATAL_FAILURE(bought(false));
    disk.Free();
    {
        auto server = Start();
        const unsigned port = PortOf(*server);
        ASSERT_NE(port, 0u);
        KeepClient mira;
        ASSERT_NO_FATAL_FAILURE(LogOn(mira, port));
        mira.SendBuyItem(kShirt, 0, 100, 2, 0);
        ASSERT_TRUE(Pump(mira, [&] { return mira.Last("OnGameBuyItemOK"); })) << mira.Names();
        kill(server->pid, SIGKILL);
        server->Wait();
    }
    ASSERT_NO_FATAL_FAILURE(bought(true));
}

// Mira pays 10 coins for quest 1 and the server is killed before its match: started again, the
// quest is still hers with its fee, so starting it once more costs nothing, and giving it up
// before its match gives the fee back.
TEST_F(ServerKeep, AQuestPaidForOutlivesAKillWithItsFee) {
    const auto balance = [&](KeepClient& mira) {
        const size_t before = mira.Count("OnGameSelfBalance");
        mira.SendGetSelfBalance(kMira);
        EXPECT_TRUE(Pump(mira, [&] { return mira.Count("OnGameSelfBalance") > before; }));
        return mira.Last("OnGameSelfBalance")->Text();
    };
    {
        auto server = Start();
        const unsigned port = PortOf(*server);
        ASSERT_NE(port, 0u);
        KeepClient mira;
        ASSERT_NO_FATAL_FAILURE(LogOn(mira, port));
        mira.SendQuestStart(kMira, 1);
        ASSERT_TRUE(Pump(mira, [&] { return mira.Last("OnQuestPayEnd"); }));
        EXPECT_EQ(balance(mira), "OnGameSelfBalance(90,0,0)");
        kill(server->pid, SIGKILL);
        server->Wait();
    }
    auto server = Start();
    const unsigned port = PortOf(*server);
    ASSERT_NE(port, 0u);
    KeepClient mira;
    ASSERT_NO_FATAL_FAILURE(LogOn(mira, port));
    EXPECT_EQ(balance(mira), "OnGameSelfBalance(90,0,0)") << "the fee stays paid";
    mira.SendQuestStart(kMira, 1);
    ASSERT_TRUE(Pump(mira, [&] { return mira.Last("OnQuestPayEnd"); }));
    EXPECT_EQ(mira.Last("OnQuestPayEnd")->Text(), "OnQuestPayEnd(5002,1,1)");
    EXPECT_EQ(balance(mira), "OnGameSelfBalance(90,0,0)") << "the quest was paid for";
    mira.SendQuestQuit(kMira, 1, 0);
    ASSERT_TRUE(Pump(mira, [&] { return mira.Last("OnGameGetQuestRecord"); }));
    EXPECT_EQ(balance(mira), "OnGameSelfBalance(100,0,0)") << "its fee back: its match never began";
    EXPECT_NE(folder.Read("log").find("starts quest 1 for 0 coins (paid before)"), std::string::npos);
}

// Killed while it writes the data folder's world into a new file (a world of many accounts takes
// a while), the server leaves a file that the next start either reads whole or writes anew:
// never one of tables without a world. Each start is killed at the program's own line that the
// write begins; the first whose kill came before the write's end is the case.
TEST_F(ServerKeep, AKillDuringTheFirstStartLeavesNoFileWithoutAWorld) {
    const std::string hash = orvoserver::HashPassword("orvo", 1000);
    std::string accounts = folder.Read("accounts.xml");
    std::string more;
    constexpr int kMade = 20000;
    for (int n = 0; n < kMade; ++n)
        more += "<account name='many" + std::to_string(n) + "' password='" + hash + "'><character id='" +
                std::to_string(100000 + n) + "' name='Many" + std::to_string(n) +
                "'><item id='10000'/><item id='50000'/></character></account>\n";
    accounts.insert(accounts.rfind("</accounts>"), more);
    folder.Write("accounts.xml", accounts);
    const std::string logPath = folder.Path() + "/log";
    bool cut = false;
    for (int attempt = 0; attempt < 5 && !cut; ++attempt) {
        std::remove(database.c_str());
        std::remove((database + "-wal").c_str());
        std::remove(logPath.c_str());
        auto server = Start();
        ASSERT_TRUE(orvotest::Until(
            [] { usleep(200); },
            [&] { return folder.Read("log").find("writing the data folder's world") != std::string::npos; }));
        kill(server->pid, SIGKILL);
        server->Wait();
        cut = folder.Read("log").find("the data folder's world written") == std::string::npos;
    }
    ASSERT_TRUE(cut) << "every kill came after the write";
    std::remove(logPath.c_str());
    auto server = Start();
    const unsigned port = PortOf(*server);
    ASSERT_NE(port, 0u) << Program::ReadAll(server->err);
    const std::string log = folder.Read("log");
    const std::string whole =
        std::to_string(kMade + 3) + " accounts, " + std::to_string(kMade + 3) + " characters";
    EXPECT_TRUE(log.find(whole + ")") != std::string::npos || log.find(whole + " read") != std::string::npos)
        << "written anew or read whole\n"
        << log.substr(0, 2000);
    KeepClient mira;
    ASSERT_NO_FATAL_FAILURE(LogOn(mira, port));
}

// Every table of the database as it holds it.
std::vector<orvoserver::DbTable> AllRows(const std::string& path) {
    std::string error;
    auto db = orvoserver::ServerDatabase::Open(path, &error);
    EXPECT_TRUE(db) << error;
    std::vector<orvoserver::DbTable> tables(orvoserver::kDbTables);
    for (size_t t = 0; db && t < orvoserver::kDbTables; ++t)
        EXPECT_TRUE(db->Read(orvoserver::DbTableId(t), tables[t], &error)) << error;
    return tables;
}

// A world with a row of every kind (an item that travels with a mail, a friend, a club's note and
// join request, mail to the game masters), read by a second server and written by it again, is
// the same world column for column: nothing is lost or changed on its way through the rows.
TEST(ServerKeepRows, EveryKindOfRowReadsBackAsItWasWritten) {
    platform::ReportSilencer silencer;
    orvotest::TempFolder folder;
    const std::string path = folder / "world.db";
    using Driver = orvotest::ServerRequestDriver;
    using orvotest::T;
    using orvotest::V;
    {
        orvotest::HostileServer server("", {}, path);
        const size_t kim = server.LogOn("player1", Driver::kUserA, 5001);
        const size_t lee = server.LogOn("player2", Driver::kUserB, 5101);
        server.Send(kim, 0x305D,
                    {V(Driver::kUserA), V(5101), V(900000), V(10), V(10), T(u"A shirt"), T(u"for you")});
        server.Send(kim, 0x302C, {V(Driver::kUserA), V(0xFFFFFFFFll), V(5101)});
        server.Send(kim, 0x3061, {V(Driver::kUserA), V(10), V(10), T(u"Hello"), T(u"Nice server")});
        server.Send(lee, 0x80A3, {V(Driver::kUserB), V(1), V(0), V(4), V(12), T(u"Note")});
        server.Send(lee, 0x809A, {V(Driver::kUserB), V(1)});                      // Lee leaves club 1 ...
        server.Send(lee, 0x8094, {V(Driver::kUserB), V(1), V(6), T(u"Again?")});  // ... and asks back in
        ASSERT_TRUE(server.Logged("mail 1 to character 5101"));
        ASSERT_TRUE(server.Logged("mail to the game masters"));
    }
    const auto written = AllRows(path);
    for (auto id :
         {orvoserver::DbTableId::Mails, orvoserver::DbTableId::Relations, orvoserver::DbTableId::ClubBoard,
          orvoserver::DbTableId::ClubRequests, orvoserver::DbTableId::GameMasterMail})
        EXPECT_FALSE(written[size_t(id)].empty()) << orvoserver::DbTableName(id);
    {
        orvotest::HostileServer again("", {}, path);
        const size_t kim = again.LogOn("player1", Driver::kUserA, 5001);
        again.Send(kim, 0x3068, {V(Driver::kUserA), V(5101)});  // a request that changes nothing
    }
    const auto read = AllRows(path);
    for (size_t t = 0; t < orvoserver::kDbTables; ++t)
        EXPECT_TRUE(read[t] == written[t]) << orvoserver::DbTableName(orvoserver::DbTableId(t));
}

// Every kind of change a player's request makes is kept by the round that made it: after each
// request of the table the kept rows changed, and a comparison of the whole world with them
// finds nothing the round left unwritten. Kim (player1) and Lee (player2) on the shipped data,
// in this order.
TEST(ServerKeepRows, EachRequestThatChangesTheWorldIsKeptByItsOwnRound) {
    platform::ReportSilencer silencer;
    using Driver = orvotest::ServerRequestDriver;
    using orvotest::T;
    using orvotest::V;
    orvotest::HostileServer server(ORVO_SERVER_DATA_DIR);
    const size_t kim = server.LogOn("player1", Driver::kUserA, 5001);
    const size_t lee = server.LogOn("player2", Driver::kUserB, 5101);
    constexpr uint32_t A = Driver::kUserA, B = Driver::kUserB;
    // Kim's objects as the data gives them out: the shorts worn out, the glasses wrapped, five
    // whistles, a star point card and manner cards; the next object is 900020.
    constexpr uint32_t kShorts = 900002, kGlasses = 900003, kWhistles = 900005, kStarCard = 900007,
                       kMannerCard = 900009;
    uint8_t newCharacter[200] = {};
    KOGPutFixedText(newCharacter, u"Nova", 32);
    newCharacter[64] = 2;
    const uint32_t halfBits = 0x3F000000;  // 0.5f: the repair factor of an object without bonuses
    const struct Case {
        const char* name;
        size_t who;
        uint16_t id;
        std::vector<KOGValue> values;
    } cases[] = {
        {"a purchase", kim, 0x8000, {V(A), V(1), V(10000), V(100), V(30), V(2)}},
        {"a drop", kim, 0x8002, {V(A), V(900020)}},
        {"an unwrapping", kim, 0x800B, {V(A), V(kGlasses)}},
        {"a garment worn", kim, 0x8009, {V(A), V(kGlasses), V(6)}},
        {"a garment taken off", kim, 0x800A, {V(A), V(100), V(6)}},
        {"a repair", kim, 0x8033, {V(A), V(kShorts), V(halfBits), V(7), V(2)}},
        {"a move in the bag", kim, 0x8012, {V(A), V(kWhistles), V(101)}},
        {"a stack split", kim, 0x8015, {V(A), V(kWhistles), V(102), V(2)}},
        {"stacks joined", kim, 0x8016, {V(A), V(900021), V(kWhistles)}},
        {"a card used", kim, 0x804B, {V(A), V(kStarCard)}},
        {"a card used on another", kim, 0x8056, {V(A), V(kMannerCard), V(5101)}},
        {"a friend", kim, 0x302C, {V(A), V(0xFFFFFFFFll), V(5101)}},
        {"a friend's comment", kim, 0x306B, {V(A), V(0), V(5101), T(u"Keeper")}},
        {"a friend gone", kim, 0x302E, {V(A), V(0), V(5101)}},
        {"a blocked player", kim, 0x302F, {V(A), V(0xFFFFFFFFll), V(5101)}},
        {"a blocked player released", kim, 0x3031, {V(A), V(0), V(5101)}},
        {"a mail", kim, 0x305D, {V(A), V(5101), V(0), V(10), V(10), T(u"Hi"), T(u"A match?")}},
        {"a mail read", lee, 0x305E, {V(B), V(0), V(1)}},
        {"a mail deleted", lee, 0x3067, {V(B), V(0), V(1)}},
        {"a self comment", kim, 0x802F, {V(A), V(5001), V(10), T(u"Hello", 10)}},
        {"a training", kim, 0x8030, {V(A), V(5001), V(1)}},
        {"the friend options", kim, 0x8050, {V(A), V(5001), V(4)}},
        {"a quest started", kim, 0x807E, {V(A), V(5001), V(1)}},
        {"a quest given up before its match", kim, 0x8081, {V(A), V(5001), V(1), V(0)}},
        {"mail to the game masters", kim, 0x3061, {V(A), V(10), V(10), T(u"Hello"), T(u"Nice server")}},
        {"a club left", lee, 0x809A, {V(B), V(1)}},
        {"a club asked to join", lee, 0x8094, {V(B), V(1), V(6), T(u"Again?")}},
        {"an application accepted", kim, 0x8096, {V(A), V(1), V(5101), V(2), V(3)}},
        {"a note on the board", lee, 0x80A3, {V(B), V(1), V(0), V(4), V(12), T(u"Note")}},
        {"a member made officer", kim, 0x80A0, {V(A), V(1), T(u"Lee"), V(3)}},
        {"the leadership handed over", kim, 0x809C, {V(A), V(1), T(u"Lee")}},
        {"a move bought with stars", kim, 0x8000, {V(A), V(6), V(1101), V(100), V(0), V(1)}},
        {"a prize draw", kim, 0x8000, {V(A), V(4), V(0), V(100), V(1), V(2)}},
        {"a character made", kim, 0x301E, {V(A), V(200), T(newCharacter, 200)}},
        {"a character deleted", kim, 0x301F, {V(A), V(5102)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = server.KeptTables();
        server.SendValues(c.who, c.id, c.values);
        const auto after = server.KeptTables();
        EXPECT_TRUE(after != before) << "the request changed nothing that is kept";
        const size_t unmarked = server.CountLogged(orvoserver::kUnmarkedChange);
        server.Server().Finish();
        EXPECT_EQ(server.CountLogged(orvoserver::kUnmarkedChange), unmarked);
    }
}

// The rows by which two worlds differ: each row of a key (its owner, and its second column where
// owners have many rows) that one holds and the other does not, or holds otherwise.
size_t RowsBetween(const std::vector<orvoserver::DbTable>& a, const std::vector<orvoserver::DbTable>& b) {
    size_t differ = 0;
    for (size_t t = 0; t < orvoserver::kDbTables; ++t) {
        const bool keyed = orvoserver::ServerDatabase::HasRowKeys(orvoserver::DbTableId(t));
        std::map<std::pair<orvoserver::DbValue, int64_t>,
                 std::pair<const orvoserver::DbRow*, const orvoserver::DbRow*>>
            rows;
        for (const auto& [owner, list] : a[t])
            for (const orvoserver::DbRow& row : list) rows[{owner, keyed ? row[1].integer : 0}].first = &row;
        for (const auto& [owner, list] : b[t])
            for (const orvoserver::DbRow& row : list) rows[{owner, keyed ? row[1].integer : 0}].second = &row;
        for (const auto& [key, pair] : rows)
            differ += !pair.first || !pair.second || *pair.first != *pair.second;
    }
    return differ;
}

// A round writes the rows it changed and no others, however many rows its character has: Kim
// carries 2,000 pairs of socks more, and after each request of the table the count of the rows
// the minute's rounds wrote, as the log tells it, is the count of rows the kept world changed by.
TEST(ServerKeepRows, ARoundWritesTheRowsItChangedWhateverTheSizeOfItsCharacter) {
    platform::ReportSilencer silencer;
    using Driver = orvotest::ServerRequestDriver;
    using orvotest::T;
    using orvotest::V;
    constexpr uint32_t A = Driver::kUserA, kKim = 5001;
    orvotest::TempFolder folder;
    orvotest::WriteTestData(folder);
    std::string accounts = folder.Read("accounts.xml"), socks;
    for (int n = 0; n < 2000; ++n) socks += "<item id='60000'/>";
    accounts.insert(accounts.find("<mission id='0' value='240'/>"), socks);
    folder.Write("accounts.xml", accounts);
    orvotest::HostileServer server(folder.Path());
    const size_t kim = server.LogOn("player1", A, kKim);
    const auto items = server.KeptRows(orvoserver::DbTableId::Items, orvoserver::DbValue::Of(int64_t(kKim)));
    ASSERT_EQ(items.size(), 2001u);
    const int64_t middle = items[1000][2].integer;  // the object of a pair of socks in the middle
    const struct Case {
        const char* name;
        uint16_t id;
        std::vector<KOGValue> values;
        size_t rows;
    } cases[] = {
        {"a purchase: the balance, the shirt and the next object",
         0x8000,
         {V(A), V(1), V(10000), V(100), V(30), V(2)},
         3},
        {"a drop from the middle: that row alone", 0x8002, {V(A), V(middle)}, 1},
        {"a self comment: the character's row", 0x802F, {V(A), V(kKim), V(10), T(u"Hello", 10)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Pass(61);  // what the minute before wrote is told
        const auto before = server.KeptTables();
        server.SendValues(kim, c.id, c.values);
        const size_t changed = RowsBetween(before, server.KeptTables());
        EXPECT_EQ(changed, c.rows);
        const size_t told = server.lines.size();
        server.Pass(61);
        ASSERT_GT(server.lines.size(), told);
        EXPECT_NE(server.lines.back().find(": 1 rounds wrote " + std::to_string(changed) +
                                           " rows in the last minute"),
                  std::string::npos)
            << server.lines.back();
    }
}

// Mira is everywhere: she mailed Lee and wrote to the game masters, Lee and she are friends, she
// founded a club that Lee joined. Deleted, she leaves no row that names her: Lee's friends and the
// mail's sender lose her, her club is Lee's to lead, the game masters' mail is from nobody. Her
// id, and the one of a character made after her and deleted, is never given again.
TEST(ServerKeepRows, ADeletedCharacterLeavesNoRowThatNamesItAndItsIdIsNotGivenAgain) {
    platform::ReportSilencer silencer;
    using Driver = orvotest::ServerRequestDriver;
    using orvoserver::DbTableId;
    using orvotest::T;
    using orvotest::V;
    constexpr uint32_t A = Driver::kUserA, B = Driver::kUserB, kMira = 5002, kLee = 5101;
    orvotest::HostileServer server;
    const size_t mira = server.LogOn("player1", A, kMira);
    const size_t lee = server.LogOn("player2", B, kLee);
    uint8_t name[64] = {}, uniforms[96] = {};
    KOGPutFixedText(name, u"Night Owls", 32);
    server.Send(mira, 0x305D, {V(A), V(kLee), V(0), V(10), V(10), T(u"Hi"), T(u"Join us")});
    server.Send(mira, 0x3061, {V(A), V(10), V(10), T(u"Hello"), T(u"From Mira")});
    server.Send(mira, 0x302C, {V(A), V(0xFFFFFFFFll), V(kLee)});
    server.Send(lee, 0x302C, {V(B), V(0xFFFFFFFFll), V(kMira)});
    server.Send(mira, 0x8093, {V(A), V(0x00020003), V(0), T(uniforms, 96), T(name, 64), V(0), T(u"Late")});
    server.Send(lee, 0x809A, {V(B), V(1)});
    server.Send(lee, 0x8094, {V(B), V(2), V(6), T(u"Me too")});
    server.Send(mira, 0x8096, {V(A), V(2), V(kLee), V(2), V(3)});
    ASSERT_TRUE(server.Logged("character 5101 joins club 2"));
    server.Send(mira, 0x3020, {V(A), V(5001)});
    server.Send(mira, 0x301F, {V(A), V(kMira)});
    ASSERT_TRUE(server.Logged("character 5002 deleted"));

    // The columns that name a character, by table (the first column of a character's tables).
    const std::vector<std::pair<DbTableId, std::vector<size_t>>> naming = {
        {DbTableId::Characters, {0}},      {DbTableId::Items, {0}},          {DbTableId::Missions, {0}},
        {DbTableId::Quests, {0}},          {DbTableId::RunningQuests, {0}},  {DbTableId::Relations, {0, 1}},
        {DbTableId::Mails, {0, 3}},        {DbTableId::Clubs, {3}},          {DbTableId::ClubMembers, {2}},
        {DbTableId::ClubRequests, {4, 5}}, {DbTableId::GameMasterMail, {2}},
    };
    const auto tables = server.KeptTables();
    for (const auto& [table, columns] : naming)
        for (const auto& [owner, rows] : tables[size_t(table)])
            for (const orvoserver::DbRow& row : rows)
                for (size_t column : columns)
                    EXPECT_NE(row.at(column).integer, int64_t(kMira))
                        << orvoserver::DbTableName(table) << " column " << column;
    EXPECT_EQ(server.KeptRows(DbTableId::Mails, orvoserver::DbValue::Of(int64_t(kLee))).size(), 1u)
        << "the mail stays, from nobody";
    EXPECT_EQ(server.Kept(DbTableId::Clubs, orvoserver::DbValue::Of(int64_t(2)), 3), "5101") << "Lee leads";
    EXPECT_TRUE(server.Logged("club 2: character 5101 leads it in the place of character 5002"));

    uint8_t record[200] = {};
    KOGPutFixedText(record, u"Nova", 32);
    server.Send(mira, 0x301E, {V(A), V(200), T(record, 200)});
    ASSERT_TRUE(server.Logged("new character 5102 'Nova'"));
    server.Send(mira, 0x301F, {V(A), V(5102)});
    server.Send(mira, 0x301E, {V(A), V(200), T(record, 200)});
    EXPECT_TRUE(server.Logged("new character 5103 'Nova'")) << "not 5102 again";
}

// A world of this server's as a server of the first schema version kept it (written by this
// one, then taken back: no quests under way, no set parts, no sender accounts, no awards);
// `rows` false leaves its tables empty, as that server's first start left them when it was
// killed before its world was written.
void WriteVersionOne(const std::string& path, bool rows) {
    {
        platform::ReportSilencer silencer;
        using Driver = orvotest::ServerRequestDriver;
        orvotest::HostileServer server("", {}, path);
        const size_t kim = server.LogOn("player1", Driver::kUserA, 5001);
        server.Send(kim, 0x305D,
                    {orvotest::V(Driver::kUserA), orvotest::V(5101), orvotest::V(0), orvotest::V(10),
                     orvotest::V(10), orvotest::T(u"Hi"), orvotest::T(u"Old mail")});
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string sql =
        "PRAGMA journal_mode = DELETE; DROP TABLE running_quests; ALTER TABLE items DROP COLUMN parts;"
        " ALTER TABLE characters DROP COLUMN awards;"
        " ALTER TABLE mails DROP COLUMN parts; ALTER TABLE mails DROP COLUMN sender_account;"
        " PRAGMA user_version = 1;";
    if (!rows)
        for (const char* table :
             {"accounts", "characters", "items", "missions", "quests", "relations", "mails", "clubs",
              "club_members", "club_requests", "club_board", "game_master_mail", "counters"})
            sql += std::string(" DELETE FROM ") + table + ";";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A file of the first schema version with its world is brought to this one, the account of each
// mail's sender filled in; one with this server's tables and no world (a first start killed in
// between) is written with the data folder's world.
TEST(ServerKeepRows, AnOlderFileIsBroughtToThisVersionAndOneWithoutAWorldIsWritten) {
    orvotest::TempFolder folder;
    const std::string kept = folder / "kept.db", empty = folder / "empty.db";
    ASSERT_NO_FATAL_FAILURE(WriteVersionOne(kept, true));
    ASSERT_NO_FATAL_FAILURE(WriteVersionOne(empty, false));
    platform::ReportSilencer silencer;
    {
        orvotest::HostileServer server("", {}, kept);
        EXPECT_TRUE(server.Logged("brought from schema version 1 to 3"));
        EXPECT_TRUE(server.Logged("3 accounts, 3 characters read"));
    }
    const auto tables = AllRows(kept);
    const auto mails =
        tables[size_t(orvoserver::DbTableId::Mails)].find(orvoserver::DbValue::Of(int64_t(5101)));
    ASSERT_NE(mails, tables[size_t(orvoserver::DbTableId::Mails)].end());
    EXPECT_EQ(mails->second.front().back().text, "player1") << "the sender's account";
    orvotest::HostileServer server("", {}, empty);
    EXPECT_TRUE(server.Logged("holds this server's tables and no world (its first start did not end)"));
    EXPECT_TRUE(server.Logged("the data folder's world written"));
}

// An SQLite file of another schema version, as an older or a newer server would leave it.
void WriteOtherVersion(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE accounts (name TEXT); PRAGMA user_version = 7", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A world of this server's, one value of which was changed out of its range by hand.
void WriteDamagedRow(const std::string& path) {
    std::string error;
    {
        // The first write of a new file makes its tables.
        auto made = orvoserver::ServerDatabase::Open(path, &error);
        ASSERT_TRUE(made) << error;
        ASSERT_TRUE(made->Apply({}, &error)) << error;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(
        sqlite3_exec(db,
                     "INSERT INTO accounts VALUES ('a', 'x', 0, 0, 0, 0);"
                     "INSERT INTO characters (id, account, slot, name, sex, birthday, star_points, stars,"
                     " empty_stars, experience, member, comment, games, wins, losses, draws, goals, assists,"
                     " disconnects, grades, manner, role, privilege, outfit, friend_mode, free_quests,"
                     " double_rewards, club, attributes, training, bonus_levels, bonus_expiry, club_value,"
                     " show_uniform) VALUES (7, 'a', 0, 'Ann', 300, '', 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 0, 0,"
                     " 0, '0 0 0 0 0', 0, 0, 0, '0 0 0 0 0 0 0 0 0 0 0 0', 0, 0, 0, -1,"
                     " '0 0 0 0 0 0 0 0 0 0 0 0 0', '0 0 0 0', '0 0 0 0 0 0 0 0', 0.0, 0, 0)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A file that says it is of the first schema version and holds tables of another program's, in
// the rollback journal's mode.
void WriteStrangeVersionOne(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TABLE accounts (name TEXT); INSERT INTO accounts VALUES ('x');"
                           " PRAGMA user_version = 1",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// The second server on one file, a file that is no database, one of another schema version, one
// of the first version with tables that are not this server's, one with a damaged row: each
// stops the server at its start with the reason, and the file keeps its bytes (no check comes
// after a write: the journal mode stays the file's own).
TEST_F(ServerKeep, ADatabaseItCannotReadStopsItAndStaysAsItIs) {
    auto first = Start();
    ASSERT_NE(PortOf(*first), 0u);
    const struct {
        const char* name;
        const char* file;
        const char* says;
    } cases[] = {
        {"in use", "world.db", "is in use by another server"},
        {"not a database", "note.db", "file is not a database; it is left as it is"},
        {"another version", "older.db", "is of schema version 7, not 3 that this server keeps"},
        {"another program's tables", "strange.db",
         "says it is of schema version 1 but does not hold this server's tables; it is left as it is"},
        {"a damaged row", "damaged.db",
         "is not read: a row of table characters (owner 7) is damaged: a number out of its range in column "
         "5"},
    };
    folder.Write("note.db", "a note, not a database\n");
    ASSERT_NO_FATAL_FAILURE(WriteOtherVersion(folder.Path() + "/older.db"));
    ASSERT_NO_FATAL_FAILURE(WriteStrangeVersionOne(folder.Path() + "/strange.db"));
    ASSERT_NO_FATAL_FAILURE(WriteDamagedRow(folder.Path() + "/damaged.db"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path() + "/" + c.file, before = Bytes(path);
        Program second({"--port", "0", "--data", folder.Path(), "--database", path});
        EXPECT_EQ(second.Wait(), 1);
        EXPECT_NE(Program::ReadAll(second.err).find(c.says), std::string::npos);
        EXPECT_TRUE(Bytes(path) == before) << "the file changed";
    }
}

}  // namespace
