// The waiting room's item requests against the server: opening a wrapped object, putting an
// object on and taking it off,
// moving it, joining two stacks and splitting a piece off, each answered with its success or
// its error, and an error changes nothing.

#include <gtest/gtest.h>

#include <map>

#include "platform/ByteOrder.h"
#include "platform/Report.h"
#include "support/ServerTestSupport.h"

namespace {

// The project's client, keeping the objects of the item list by item. (An unload names the slot
// key, then the bag position.)
class ItemClient final : public KOGRecordingClient {
public:
    ItemClient() : KOGRecordingClient(nullptr) {}
    void OnGameAddCharItemObject(uint32_t charId, const KOGItemObjectRecord* object) override {
        // The record holds the object id in its first four bytes and the item number in the next
        // four, both little-endian. A null object adds nothing here but is still passed to the
        // base class, so the call is recorded either way.
        if (object != nullptr)
            objects.insert({platform::LoadU32LE(&object->bytes[4]), platform::LoadU32LE(&object->bytes[0])});
        KOGRecordingClient::OnGameAddCharItemObject(charId, object);
    }
    // A multimap, because two objects may share one item number, as the two pairs of socks do.
    // Equal keys keep their order of insertion, so the order of the list is kept. Nothing clears
    // it: asking for the list twice would enter each object twice.
    std::multimap<uint32_t, uint32_t> objects;  // item -> object id
};

// Members are destroyed in reverse order, so the client goes before the server it is connected to.
struct ServerRoomItems : ::testing::Test {
    platform::ReportSilencer silencer;  // first made, last gone
    orvotest::LocalServer server;
    ItemClient client;

    bool Pump(const std::function<bool()>& done) { return orvotest::Pump(server, client, done); }
    size_t Count(const std::string& name) const { return client.Count(name); }
    std::string Last(const std::string& name) const {
        const KOGRecordedCall* c = client.Last(name);
        return c ? c->Text() : "(not called)";
    }
    // Sends a request and waits for the next answer of that name.
    std::string Answer(const std::string& name, const std::function<void()>& send) {
        // Several cases wait for the same name, so the count is taken before sending. By the third
        // refused equip two errors are already recorded, and only a count of three ends the wait.
        const size_t before = Count(name);
        send();
        // An answer of another name, such as an error where a success is awaited, also ends here.
        // The text returned then fails the caller's comparison and shows up in its message.
        if (!Pump([&] { return Count(name) > before; })) return "(no answer)";
        return Last(name);
    }
    // Returns 0 when fewer than nth + 1 objects of the item were listed, which the test takes as
    // not found.
    uint32_t Object(uint32_t item, size_t nth = 0) const {
        auto range = client.objects.equal_range(item);
        // With nth = 1 the first object is passed over, nth drops to 0 and the second is returned.
        // The check comes before the decrement, so the unsigned nth can't wrap.
        for (auto it = range.first; it != range.second; ++it, --nth)
            if (nth == 0) return it->second;
        return 0;
    }
};

TEST_F(ServerRoomItems, EquipmentChangesAndTheirErrors) {
    client.SetServer("127.0.0.1", server.Port(), 0, 3, 0, 0.7f);
    client.Login(u"player1", u"orvo", nullptr, 0);
    ASSERT_TRUE(Pump([&] { return client.Last("OnMSG_Login_OK") != nullptr; })) << client.Names();
    client.SendSelectCharacter(5001);
    ASSERT_TRUE(Pump([&] { return client.Last("OnMSG_Character_SelectOK") != nullptr; }));
    // Two pairs of socks beside the shirt of the data folder.
    client.SendBuyItem(60000, 0, 0, 2, 0);
    client.SendBuyItem(60000, 0, 0, 2, 0);
    // Both purchases must be answered before the list is requested, or it could lack a pair of
    // socks.
    ASSERT_TRUE(Pump([&] { return Count("OnGameBuyItemOK") == 2; }));
    client.SendGetCharacterItems(5001);
    ASSERT_TRUE(Pump([&] { return client.Last("OnGameAddCharItemObjectEnd") != nullptr; }));
    const uint32_t shirt = Object(10000), sockA = Object(60000, 0), sockB = Object(60000, 1);
    ASSERT_NE(shirt, 0u);
    // Finding a second pair implies a first, so sockA needs no check of its own.
    ASSERT_NE(sockB, 0u);
    const std::string s = std::to_string(shirt), a = std::to_string(sockA), b = std::to_string(sockB);

    struct Case {
        const char* what;
        std::function<void()> send;
        const char* answer;
        std::string expected;
    };
    // The order matters, as each case starts from what the earlier ones left. The shirt is opened,
    // worn in slot 0, taken off to 150 and moved to 160, which makes 160 the held position that
    // refuses a split. Stacking leaves sockB with 2, so splitting off 2 is refused and 1 succeeds.
    const Case cases[] = {
        {"on, still wrapped", [&] { client.SendEquipItem(0, shirt); }, "OnGameEquipError",
         "OnGameEquipError(5001,0," + s + ",4)"},
        {"opened", [&] { client.SendOpenPackage(shirt); }, "OnGameOpenPackageOK",
         "OnGameOpenPackageOK(5001," + s + ")"},
        {"opened again", [&] { client.SendOpenPackage(shirt); }, "OnGameOpenPackageError",
         "OnGameOpenPackageError(5001," + s + ")"},
        {"on, the slot of another kind", [&] { client.SendEquipItem(3, shirt); }, "OnGameEquipError",
         "OnGameEquipError(5001,3," + s + ",4)"},
        {"on, the slot of its tab", [&] { client.SendEquipItem(0, shirt); }, "OnGameEquipOK",
         "OnGameEquipOK(5001,0," + s + ")"},
        {"on, an item slot", [&] { client.SendEquipItem(17, shirt); }, "OnGameEquipError",
         "OnGameEquipError(5001,17," + s + ",4)"},
        {"on, an object not owned", [&] { client.SendEquipItem(0, 987654); }, "OnGameEquipError",
         "OnGameEquipError(5001,0,987654,6)"},
        {"off, outside the bag", [&] { client.SendUnloadItem(0, 50); }, "OnGameUnloadError",
         "OnGameUnloadError(5001,0,4)"},
        {"off, an empty slot", [&] { client.SendUnloadItem(4, 150); }, "OnGameUnloadError",
         "OnGameUnloadError(5001,4,6)"},
        {"off, into the bag", [&] { client.SendUnloadItem(0, 150); }, "OnGameUnloadOK",
         "OnGameUnloadOK(5001,150,0," + s + ")"},
        {"moved in the bag", [&] { client.SendMoveItem(shirt, 160); }, "OnGameMoveItemOK",
         "OnGameMoveItemOK(5001,150,0,160," + s + ")"},
        {"stacked", [&] { client.SendStackUpItem(sockA, sockB); }, "OnGameStackUpItemOK",
         "OnGameStackUpItemOK(5001," + a + ",0," + b + ",2)"},
        {"stacked, the object gone", [&] { client.SendStackUpItem(sockA, sockB); }, "OnGameStackUpItemError",
         "OnGameStackUpItemError(5001," + a + ",6)"},
        {"split, all of it", [&] { client.SendSeparateItem(sockB, 170, 2); }, "OnGameSeparateItemError",
         "OnGameSeparateItemError(5001," + b + ",2,6)"},
        {"split, onto a held position", [&] { client.SendSeparateItem(sockB, 160, 1); },
         "OnGameSeparateItemError", "OnGameSeparateItemError(5001," + b + ",1,4)"},
        {"split, one piece", [&] { client.SendSeparateItem(sockB, 170, 1); }, "OnGameSeparateItemOK",
         "OnGameSeparateItemOK(5001," + b + ",1,ptr,ptr)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // EXPECT lets the loop go on after a mismatch, so one failed case can make later ones fail
        // too; look at the first trace.
        EXPECT_EQ(Answer(c.answer, c.send), c.expected);
    }
}

}  // namespace
