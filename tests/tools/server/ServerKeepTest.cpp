// What players do outlives the server: the program, killed with SIGKILL between two log-ons and
// started again on its database, still has the shirt Mira bought and wears, the coins she paid
// and the club she founded; its world is the one it wrote, column for column. A database it
// cannot read stops it with the reason and is left as it is.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "platform/ByteOrder.h"
#include "platform/Report.h"
#include "server/ServerDatabase.h"
#include "support/ServerProgram.h"
#include "support/ServerTestSupport.h"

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
    static size_t Count(const KeepClient& client, const std::string& name) {
        size_t n = 0;
        for (const KOGRecordedCall& c : client.calls) n += c.name == name;
        return n;
    }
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

// The second server on one file, a file that is no database, one of another schema version: each
// stops the server at its start with the reason, and the file keeps its bytes.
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
        {"another version", "older.db", "is of schema version 7, not 1 that this server keeps"},
    };
    folder.Write("note.db", "a note, not a database\n");
    ASSERT_NO_FATAL_FAILURE(WriteOtherVersion(folder.Path() + "/older.db"));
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
