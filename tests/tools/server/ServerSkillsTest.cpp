// Special moves on the local server: the project's client equips, removes and moves the moves
// of its character's two move bags with its own senders, and reads every answer with its
// handlers; the character's item list shows where each move lies afterwards.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/ByteOrder.h"
#include "platform/Report.h"
#include "support/ServerTestSupport.h"

namespace {

using orvotest::LocalServer;

// The recording client, which also keeps where the item list puts each object.
class SkillClient final : public KOGRecordingClient {
public:
    SkillClient() : KOGRecordingClient(nullptr) {}
    struct Place {
        uint32_t item;
        uint8_t bag;
        int16_t position;
    };
    std::map<uint32_t, Place> places;  // by object id

    void OnGameAddCharItemObjectBegin(uint32_t charId) override {
        places.clear();
        KOGRecordingClient::OnGameAddCharItemObjectBegin(charId);
    }
    void OnGameAddCharItemObject(uint32_t charId, const KOGItemObjectRecord* object) override {
        if (object != nullptr)
            places[platform::LoadU32LE(object->bytes)] = {platform::LoadU32LE(object->bytes + 4),
                                                          object->bytes[14],
                                                          int16_t(platform::LoadU16LE(object->bytes + 20))};
        KOGRecordingClient::OnGameAddCharItemObject(charId, object);
    }
};

struct ServerSkills : ::testing::Test {
    platform::ReportSilencer silencer;  // first made, last gone
    LocalServer server;
    SkillClient client;

    void SetUp() override { client.SetServer("127.0.0.1", server.Port(), 0, 3, 0, 0.7f); }

    bool Pump(const std::function<bool()>& done) { return orvotest::Pump(server, client, done); }
    size_t Count(const std::string& name) const { return client.Count(name); }
    bool Answer(const std::string& name, const std::function<void()>& send) {
        const size_t before = Count(name);
        send();
        return Pump([&] { return Count(name) > before; });
    }
    std::string Last(const std::string& name) const {
        const KOGRecordedCall* c = client.Last(name);
        return c ? c->Text() : "(not called)";
    }
    // Mira of player1, whose data gives her two special actions and an ultra action.
    void PlayMira() {
        client.Login(u"player1", u"orvo", nullptr, 0);
        ASSERT_TRUE(Pump([&] { return client.Last("OnMSG_Login_OK") != nullptr; })) << client.Names();
        ASSERT_TRUE(Answer("OnMSG_Character_SelectOK", [&] { client.SendSelectCharacter(5002); }));
        Reload();
    }
    void Reload() {
        ASSERT_TRUE(Answer("OnGameAddCharItemObjectEnd", [&] { client.SendGetCharacterItems(5002); }));
    }
    uint32_t ObjectOf(uint32_t item) const {
        for (const auto& [id, place] : client.places)
            if (place.item == item) return id;
        return 0;
    }
    int16_t PositionOf(uint32_t item) const { return client.places.at(ObjectOf(item)).position; }
};

TEST_F(ServerSkills, MovesAreEquippedRemovedAndMovedAndChangePlaces) {
    PlayMira();
    const uint32_t spin = ObjectOf(30001), scissor = ObjectOf(30002), thunder = ObjectOf(30101);
    ASSERT_NE(spin, 0u);
    EXPECT_EQ(client.places.at(spin).bag, 14);
    EXPECT_EQ(PositionOf(30001), 100);
    EXPECT_EQ(PositionOf(30002), 101);
    EXPECT_EQ(PositionOf(30101), 100);
    const std::string mira = "5002,";

    ASSERT_TRUE(Answer("OnGameEquipOK", [&] { client.SendEquipItem(15, spin); }));
    EXPECT_EQ(Last("OnGameEquipOK"), "OnGameEquipOK(" + mira + "15," + std::to_string(spin) + ")");
    ASSERT_TRUE(Answer("OnGameEquipOK", [&] { client.SendEquipItem(13, thunder); }));
    // Equipping onto a taken slot swaps: the move there goes where the new one was.
    ASSERT_TRUE(Answer("OnGameEquipOK", [&] { client.SendEquipItem(15, scissor); }));
    Reload();
    EXPECT_EQ(PositionOf(30002), 15);
    EXPECT_EQ(PositionOf(30001), 101);
    EXPECT_EQ(PositionOf(30101), 13);

    // A move to another slot, then onto a taken cell, which swaps.
    ASSERT_TRUE(Answer("OnGameMoveItemOK", [&] { client.SendMoveItem(scissor, 16); }));
    EXPECT_EQ(Last("OnGameMoveItemOK"),
              "OnGameMoveItemOK(" + mira + "15,0,16," + std::to_string(scissor) + ")");
    ASSERT_TRUE(Answer("OnGameMoveItemOK", [&] { client.SendMoveItem(scissor, 101); }));
    EXPECT_EQ(Last("OnGameMoveItemOK"), "OnGameMoveItemOK(" + mira + "16," + std::to_string(spin) + ",101," +
                                            std::to_string(scissor) + ")");
    // Removing the spin kick from slot 16 to the free cell 102.
    ASSERT_TRUE(Answer("OnGameUnloadOK", [&] { client.SendUnloadItem(16, 102); }));
    EXPECT_EQ(Last("OnGameUnloadOK"), "OnGameUnloadOK(" + mira + "102,16," + std::to_string(spin) + ")");
    Reload();
    EXPECT_EQ(PositionOf(30001), 102);
    EXPECT_EQ(PositionOf(30002), 101);
}

TEST_F(ServerSkills, RequestsOutsideTheMoveBagsOrTheirPlacesAreRefused) {
    PlayMira();
    const uint32_t spin = ObjectOf(30001), thunder = ObjectOf(30101);
    const struct {
        const char* answer;
        std::function<void()> send;
        std::string text;
    } cases[] = {
        // The ultra action has no special-action slot, a special action no ultra slot.
        {"OnGameEquipError", [&] { client.SendEquipItem(14, thunder); },
         "OnGameEquipError(5002,14," + std::to_string(thunder) + ",4)"},
        {"OnGameEquipError", [&] { client.SendEquipItem(13, spin); },
         "OnGameEquipError(5002,13," + std::to_string(spin) + ",4)"},
        {"OnGameEquipError", [&] { client.SendEquipItem(14, 999999); }, "OnGameEquipError(5002,14,999999,6)"},
        // Nothing equipped in slot 14 yet; a cell below 100 is no place for a removed move.
        {"OnGameUnloadError", [&] { client.SendUnloadItem(14, 105); }, "OnGameUnloadError(5002,14,6)"},
        {"OnGameMoveItemError", [&] { client.SendMoveItem(spin, 100); }, "OnGameMoveItemError(5002,100,4)"},
        {"OnGameMoveItemError", [&] { client.SendMoveItem(spin, 20); }, "OnGameMoveItemError(5002,20,4)"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Answer(c.answer, c.send)) << c.text;
        EXPECT_EQ(Last(c.answer), c.text);
    }
    ASSERT_TRUE(Answer("OnGameEquipOK", [&] { client.SendEquipItem(14, spin); }));
    ASSERT_TRUE(Answer("OnGameUnloadError", [&] { client.SendUnloadItem(14, 101); }));
    EXPECT_EQ(Last("OnGameUnloadError"), "OnGameUnloadError(5002,14,4)") << "101 is taken";
    Reload();
    EXPECT_EQ(PositionOf(30001), 14);
    EXPECT_EQ(PositionOf(30002), 101);
}

}  // namespace
