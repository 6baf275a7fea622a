// Repairing a worn-out object, as a hostile client asks for it: the price is the server's own,
// the listed renewal of the chosen days times the factor of the object's grade for the payment
// kind its prices name. A forged factor (0, or 20 times the listed price), another payment
// kind, days no renewal lists, or a factor that ignores the object's bonuses is refused with
// the repair's error, and neither the coins nor the object change; the honest request pays
// what the wardrobe showed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "platform/ByteOrder.h"
#include "platform/Report.h"
#include "server/PasswordHash.h"
#include "support/ServerTestSupport.h"

namespace {

// Kim with worn-out shorts (no bonus: the lowest grade) and a worn-out cap whose two bonuses add
// up to 4 (the third grade), both renewed for 20 coins a week or 50 a month.
void WriteRepairData(const orvotest::TempFolder& folder) {
    orvotest::WriteTestData(folder);
    const std::string hash = orvoserver::HashPassword("orvo", 1000);
    folder.Write("accounts.xml",
                 "<accounts><account name='player1' password='" + hash +
                     "' balance='100'>\n"
                     "  <character id='5001' name='Kim'><item id='20000' started='1' expired='1'/>"
                     "<item id='60001' started='1' expired='1' bonus='21 22'/></character>\n"
                     "</account></accounts>\n");
    folder.Write("items.xml",
                 "<items><bonus id='21' plus='2'/><bonus id='22' plus='2'/>\n"
                 "<item id='20000' name='Shorts' tab='3' days='30'><price kind='2' amount='30'/>"
                 "<repair kind='2' amount='20' days='7'/><repair kind='2' amount='50' days='30'/></item>\n"
                 "<item id='60001' name='Lucky cap' tab='5' days='30'>"
                 "<repair kind='2' amount='20' days='7'/></item>\n"
                 "</items>\n");
    folder.Write("shops.xml", "<shops/>");
    folder.Write("quests.xml", "<quests/>");
    folder.Write("missions.xml", "<missions/>");
}

uint32_t Bits(float factor) {
    uint32_t bits = 0;
    std::memcpy(&bits, &factor, sizeof bits);
    return bits;
}

class RepairClient final : public KOGRecordingClient {
public:
    RepairClient() : KOGRecordingClient(nullptr) {}
    std::map<uint32_t, uint32_t> objects;  // item -> object id
    void OnGameAddCharItemObject(uint32_t charId, const KOGItemObjectRecord* object) override {
        if (object) objects[platform::LoadU32LE(&object->bytes[4])] = platform::LoadU32LE(&object->bytes[0]);
        KOGRecordingClient::OnGameAddCharItemObject(charId, object);
    }
};

struct ServerRepair : ::testing::Test {
    platform::ReportSilencer silencer;  // first made, last gone
    orvotest::TempFolder folder;
    std::unique_ptr<orvotest::LocalServer> server;
    RepairClient client;

    void SetUp() override {
        WriteRepairData(folder);
        server = std::make_unique<orvotest::LocalServer>(folder.Path());
        client.SetServer("127.0.0.1", server->Port(), 0, 3, 0, 0.7f);
    }
    bool Pump(const std::function<bool()>& done) { return orvotest::Pump(*server, client, done); }
    size_t Count(const std::string& name) const { return client.Count(name); }
    std::string Answer(const std::string& name, const std::function<void()>& send) {
        const size_t before = Count(name);
        send();
        if (!Pump([&] { return Count(name) > before; })) return "(no answer)";
        return client.Last(name)->Text();
    }
    // The repair's answer, success or error.
    std::string Repair(uint32_t object, uint8_t kind, float factor, uint16_t days) {
        const size_t ok = Count("OnGameFixItemOK"), refused = Count("OnGameFixItemError");
        client.SendFixItem(object, kind, Bits(factor), days);
        if (!Pump([&] { return Count("OnGameFixItemOK") > ok || Count("OnGameFixItemError") > refused; }))
            return "(no answer)";
        return Count("OnGameFixItemOK") > ok ? client.Last("OnGameFixItemOK")->Text()
                                             : client.Last("OnGameFixItemError")->Text();
    }
    std::string Balance() {
        return Answer("OnGameSelfBalance", [&] { client.SendGetSelfBalance(5001); });
    }
};

TEST_F(ServerRepair, ThePriceIsTheServersAndAForgedFactorIsRefused) {
    client.Login(u"player1", u"orvo", nullptr, 0);
    ASSERT_TRUE(Pump([&] { return client.Last("OnMSG_Login_OK") != nullptr; })) << client.Names();
    ASSERT_EQ(Answer("OnMSG_Character_SelectOK", [&] { client.SendSelectCharacter(5001); }),
              "OnMSG_Character_SelectOK(5001)");
    ASSERT_NE(Answer("OnGameAddCharItemObjectEnd", [&] { client.SendGetCharacterItems(5001); }),
              "(no answer)");
    const uint32_t shorts = client.objects.at(20000), cap = client.objects.at(60001);
    const std::string s = std::to_string(shorts), c = std::to_string(cap);

    const struct {
        const char* what;
        uint32_t object;
        uint8_t kind;
        float factor;
        uint16_t days;
        std::string answer;
    } refused[] = {
        {"a factor of 0", shorts, 2, 0.0f, 7, "OnGameFixItemError(5001," + s + ",2)"},
        {"a factor of 20", shorts, 2, 20.0f, 7, "OnGameFixItemError(5001," + s + ",2)"},
        {"a factor that is no number", shorts, 2, std::nanf(""), 7, "OnGameFixItemError(5001," + s + ",2)"},
        {"star points where its prices are in coins", shorts, 0, 1.0f, 7,
         "OnGameFixItemError(5001," + s + ",2)"},
        {"days no renewal lists", shorts, 2, 0.5f, 9, "OnGameFixItemError(5001," + s + ",2)"},
        {"the lowest grade's factor for a cap of the third", cap, 2, 0.5f, 7,
         "OnGameFixItemError(5001," + c + ",2)"},
        {"an object not owned", 987654, 2, 0.5f, 7, "OnGameFixItemError(5001,987654,6)"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(Repair(r.object, r.kind, r.factor, r.days), r.answer);
    }
    EXPECT_EQ(Balance(), "OnGameSelfBalance(100,0,0)") << "no coin spent";
    EXPECT_TRUE(server->Logged("not the price factor of the object's grade"));

    // The wardrobe's own prices: half of 20 for the shorts' week, three times 20 for the cap's.
    EXPECT_EQ(Repair(shorts, 2, 0.5f, 7).rfind("OnGameFixItemOK(5001," + s + ",2,7,10,90,", 0), 0u);
    EXPECT_EQ(Repair(cap, 2, 3.0f, 7).rfind("OnGameFixItemOK(5001," + c + ",2,7,60,30,", 0), 0u);
    EXPECT_EQ(Balance(), "OnGameSelfBalance(30,0,0)");
    // Renewed, the shorts are worn out no more.
    EXPECT_EQ(Repair(shorts, 2, 0.5f, 7), "OnGameFixItemError(5001," + s + ",4)");
}

}  // namespace
