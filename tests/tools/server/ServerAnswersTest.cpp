// The requests the client sends that have no screen of the server's own behind them, each
// answered as the client reads it: a room invitation reaches the invited player (named by its
// character or by its user) with the room's record and lets it past the room's password; a
// coordination set is composed of its parts in the bag and separated into them again; the chat's
// test command is answered with the account's money. The project's client sends each request with its
// own sender and reads each answer with its own handlers; a second player is on a raw link.

#include <gtest/gtest.h>

#include <map>

#include "net/KOGFieldLayout.h"
#include "platform/ByteOrder.h"
#include "platform/Report.h"
#include "support/ServerTestSupport.h"

namespace {

using orvotest::Bytes;
using orvotest::RawLink;
using orvotest::T;
using orvotest::V;

constexpr size_t kRecordSize = 144;  // an item object's record
constexpr size_t kInvitation = 80;   // a room invitation's record

// The recording client, keeping the records of the answers it is given.
class AnswersClient final : public KOGRecordingClient {
public:
    AnswersClient() : KOGRecordingClient(nullptr) {}
    void OnMSG_Room_Invite(uint32_t charId, uint32_t second, const char16_t* name, uint32_t lobbyWord,
                           uint32_t fourth, const uint8_t* record, uint32_t fifth) override {
        invitation = record ? Bytes(record, record + kInvitation) : Bytes();
        KOGRecordingClient::OnMSG_Room_Invite(charId, second, name, lobbyWord, fourth, record, fifth);
    }
    void OnCombineItemOK(const uint8_t* record, const uint8_t* used, const uint8_t* values) override {
        composed = record ? Bytes(record, record + kRecordSize) : Bytes();
        KOGRecordingClient::OnCombineItemOK(record, used, values);
    }
    void OnGameAddCharItemObject(uint32_t charId, const KOGItemObjectRecord* object) override {
        if (object)
            objects[platform::LoadU32LE(object->bytes)] = Bytes(object->bytes, object->bytes + kRecordSize);
        KOGRecordingClient::OnGameAddCharItemObject(charId, object);
    }
    Bytes invitation, composed;
    std::map<uint32_t, Bytes> objects;  // the last item list's records by object id
};

uint32_t U32(const Bytes& b, size_t at) {
    return platform::LoadU32LE(&b.at(at + 3) - 3);
}
uint16_t U16(const Bytes& b, size_t at) {
    return platform::LoadU16LE(&b.at(at + 1) - 1);
}

struct ServerAnswers : ::testing::Test {
    platform::ReportSilencer silencer;
    orvotest::LocalServer server{ORVO_SERVER_DATA_DIR};
    AnswersClient client;

    void SetUp() override { client.SetServer("127.0.0.1", server.Port(), 0, 3, 0, 0.7f); }
    bool Pump(const std::function<bool()>& done, RawLink* other = nullptr) {
        return orvotest::Until(
            [&] {
                server.Step();
                client.UpdateFrame();
                if (other) other->Poll();
            },
            done);
    }
    bool Answer(const std::string& name, const std::function<void()>& send) {
        const size_t before = client.Count(name);
        send();
        return Pump([&] { return client.Count(name) > before; });
    }
    std::string Last(const std::string& name) const {
        const KOGRecordedCall* c = client.Last(name);
        return c ? c->Text() : "(not called)";
    }
    // Kim of player1 in lobby 1.
    void PlayKim() {
        client.Login(u"player1", u"orvo", nullptr, 0);
        ASSERT_TRUE(Pump([&] { return client.Last("OnMSG_Login_OK") != nullptr; })) << client.Names();
        ASSERT_TRUE(Answer("OnMSG_Character_SelectOK", [&] { client.SendSelectCharacter(5001); }));
        ASSERT_TRUE(Answer("OnMSG_Channel_InfoUpdateOK", [&] { client.SendGetChannelInfo(); }));
        ASSERT_TRUE(Answer("OnMSG_Lobby_PlayerList", [&] { client.SendEnterLobby(1); }));
    }
    // Lee of player2 on a raw link, in lobby 1; its user id in `user`.
    std::unique_ptr<RawLink> PlayLee(uint32_t* user) {
        RawLink login(server.Port());
        auto wait = [&](RawLink& link, uint16_t id) {
            return Pump([&] { return link.Find(id) != nullptr; }, &link);
        };
        EXPECT_TRUE(wait(login, 0x2000));
        login.Request(0x3000, {V(9950), V(0)});
        EXPECT_TRUE(wait(login, 0x2003));
        const Bytes& address = login.Find(0x2003)->body;
        *user = U32(address, 20);
        auto front = std::make_unique<RawLink>(U16(address, 16));
        EXPECT_TRUE(wait(*front, 0x2004));
        front->Request(0x3001, {T(u"player2"), T(u"orvo"), T(u""), V(0), V(*user)});
        EXPECT_TRUE(wait(*front, 0x200A));
        front->Request(0x3020, {V(*user), V(5101)});
        EXPECT_TRUE(wait(*front, 0x3028));
        front->Request(0x3003, {V(1)});
        EXPECT_TRUE(wait(*front, 0x200E));
        return front;
    }
    // Kim's item list anew.
    void ListItems() {
        client.objects.clear();
        ASSERT_TRUE(Answer("OnGameAddCharItemObjectEnd", [&] { client.SendGetCharacterItems(5001); }));
    }
    // The object of an item in the last list, 0 when there is none.
    uint32_t ObjectOf(uint32_t item) const {
        for (const auto& [id, record] : client.objects)
            if (U32(record, 4) == item) return id;
        return 0;
    }
};

// Lee, in a room of his with a password, invites Kim by her user: she is given the room's record
// with his name and the lobby's word, and joins past the password, which keeps out one who was
// not invited. An invitation from outside a room, to nobody on line, or to her again by her
// character a moment later, is refused with the common error.
TEST_F(ServerAnswers, ARoomInvitationReachesTheInvitedPlayerAndLetsItIn) {
    PlayKim();
    uint32_t lee = 0;
    std::unique_ptr<RawLink> other = PlayLee(&lee);
    Bytes record(kInvitation, 0);
    KOGPutFixedText(record.data() + 4, u"Cup final", 32);
    platform::StoreU16LE(&record[70], 77);  // a room number the record should not be believed on
    platform::StoreU32LE(&record[72], 2);
    other->Request(0x1075, {V(lee), V(5001), V(1), V(77), V(kInvitation), T(record.data(), kInvitation)});
    ASSERT_TRUE(Pump([&] { return other->Find(0x80DD) != nullptr; }, other.get()));
    EXPECT_EQ(U32(other->Find(0x80DD)->body, 4), 1u) << "no room to invite to";

    uint8_t data[4] = {1, 0, 1, 0};
    other->Request(0x3006, {V(lee), V(1), V(2), V(1), T(u"Cup final"), T(u"secret"), V(4), T(data, 4)});
    ASSERT_TRUE(Pump([&] { return other->Find(0x201F) != nullptr; }, other.get()));
    const uint16_t room = U16(other->Find(0x201F)->body, 4);
    ASSERT_TRUE(Answer("OnMSG_Room_JoinFailed", [&] { client.SendJoinInvitedRoom(room); }));
    EXPECT_EQ(Last("OnMSG_Room_JoinFailed"), "OnMSG_Room_JoinFailed(" + std::to_string(room) + ",1)")
        << "the wrong password: not invited yet";

    auto invite = [&](uint32_t target) {
        other->Request(0x1075,
                       {V(lee), V(target), V(1), V(77), V(kInvitation), T(record.data(), kInvitation)});
    };
    ASSERT_TRUE(Answer("OnMSG_Room_Invite", [&] { invite(client.GetUserID()); }));
    // The invited character, the inviter's, its name, the lobby's word, the room; the record
    // after them (read below) and its length.
    const std::string call = Last("OnMSG_Room_Invite");
    EXPECT_EQ(call.rfind("OnMSG_Room_Invite(5001,5101,'Lee',1," + std::to_string(room) + ",", 0), 0u) << call;
    EXPECT_EQ(call.substr(call.size() - 4), ",80)") << call;
    ASSERT_EQ(client.invitation.size(), kInvitation);
    EXPECT_EQ(U16(client.invitation, 70), room) << "the inviter's own room";
    EXPECT_EQ(U32(client.invitation, 72), 2u) << "the rest as the room screen wrote it";
    EXPECT_EQ(client.invitation[4], 'C');
    // Named by her character a moment later, she is the player just invited.
    invite(5001);
    ASSERT_TRUE(Pump([&] { return other->Find(0x80DD, 1) != nullptr; }, other.get()));
    EXPECT_TRUE(
        server.Logged("room invitation of 5001 refused: the invited player was invited a moment ago"));
    invite(424242);
    ASSERT_TRUE(Pump([&] { return other->Find(0x80DD, 2) != nullptr; }, other.get()));
    EXPECT_TRUE(server.Logged("room invitation of 424242 refused: nobody of that id is on line"));

    ASSERT_TRUE(Answer("OnMSG_Room_JoinOK", [&] { client.SendJoinInvitedRoom(room); }));
    EXPECT_TRUE(server.Logged("joined room " + std::to_string(room) + " of lobby 1"));
}

// Kim unwraps the shirt and the boots and buys new shorts (hers are worn out): the three compose
// the training kit, which replaces them in the bag, wrapped, with their parts named in its
// record. Unwrapped, it separates into the three again. Sets of no such kind, parts she no
// longer has and a wrapped set are refused with the common error, and nothing changes.
TEST_F(ServerAnswers, ACoordinationSetIsComposedOfItsPartsAndSeparatedIntoThem) {
    constexpr uint32_t kShirt = 10000, kShorts = 20000, kBoots = 50000, kKit = 70000;
    PlayKim();
    ASSERT_TRUE(Answer("OnGameBuyItemOK", [&] { client.SendBuyItem(kShorts, 0, 100, 2, 0); }));
    ASSERT_NO_FATAL_FAILURE(ListItems());
    uint32_t parts[12] = {};
    parts[2] = ObjectOf(kShirt);
    parts[4] = ObjectOf(kBoots);
    for (const auto& [id, record] : client.objects)
        if (U32(record, 4) == kShorts && record[32] == 0)
            parts[3] = id;  // the new pair, not the worn-out one
    for (int slot : {2, 3, 4}) {
        ASSERT_NE(parts[slot], 0u) << slot;
        ASSERT_TRUE(Answer("OnGameOpenPackageOK", [&] { client.SendOpenPackage(parts[slot]); }));
    }

    ASSERT_TRUE(Answer("OnGameCommonError", [&] { client.SendCombineSetItem(12345, 100, parts); }));
    EXPECT_EQ(Last("OnGameCommonError"), "OnGameCommonError(5)") << "no such set";
    uint32_t short2[12] = {};
    std::copy(parts, parts + 12, short2);
    short2[4] = 0;
    ASSERT_TRUE(Answer("OnGameCommonError", [&] { client.SendCombineSetItem(kKit, 100, short2); }));
    EXPECT_EQ(Last("OnGameCommonError"), "OnGameCommonError(6)") << "a part missing";

    ASSERT_TRUE(Answer("OnCombineItemOK", [&] { client.SendCombineSetItem(kKit, 101, parts); }));
    ASSERT_EQ(client.composed.size(), kRecordSize);
    const uint32_t kit = U32(client.composed, 0);
    EXPECT_EQ(U32(client.composed, 4), kKit);
    EXPECT_EQ(client.composed[15], 'd');
    EXPECT_EQ(U16(client.composed, 20), 101) << "the place asked for";
    EXPECT_EQ(client.composed[35], 0) << "wrapped";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&client.composed[37])), "10000;20000;50000");
    ASSERT_NO_FATAL_FAILURE(ListItems());
    EXPECT_EQ(
        client.objects.count(parts[2]) + client.objects.count(parts[3]) + client.objects.count(parts[4]), 0u);
    EXPECT_EQ(client.objects.count(kit), 1u);
    ASSERT_TRUE(Answer("OnGameCommonError", [&] { client.SendCombineSetItem(kKit, 100, parts); }));
    EXPECT_EQ(Last("OnGameCommonError"), "OnGameCommonError(6)") << "the parts are gone";

    const uint32_t places[12] = {0, 0, 120, 120, 120};
    ASSERT_TRUE(Answer("OnGameCommonError", [&] { client.SendSeparateSetItem(kit, places); }));
    EXPECT_EQ(Last("OnGameCommonError"), "OnGameCommonError(6)") << "a wrapped set";
    ASSERT_TRUE(Answer("OnGameOpenPackageOK", [&] { client.SendOpenPackage(kit); }));
    ASSERT_TRUE(Answer("OnSeparateItemOK", [&] { client.SendSeparateSetItem(kit, places); }));
    EXPECT_EQ(Last("OnSeparateItemOK"), "OnSeparateItemOK(" + std::to_string(kit) + ",3,ptr)");
    ASSERT_NO_FATAL_FAILURE(ListItems());
    EXPECT_EQ(client.objects.count(kit), 0u);
    for (uint32_t item : {kShirt, kBoots}) {
        const uint32_t object = ObjectOf(item);
        ASSERT_NE(object, 0u) << item;
        EXPECT_EQ(U16(client.objects[object], 20), 120) << item << " in the place asked for";
        EXPECT_EQ(client.objects[object][35], 1) << item << " with its own time";
    }
}

// The chat's test command asks for the account's money, whatever value it carries (0 alone,
// minus the number typed after it): the answer tells the coins, and no value changes them.
TEST_F(ServerAnswers, TheChatsTestCommandIsAnsweredWithTheAccountsMoney) {
    PlayKim();
    for (const uint32_t value : {0u, uint32_t(-500), 7u}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(Answer("OnGameMoney", [&] { client.SendBoxConfirm(value); }));
        EXPECT_EQ(Last("OnGameMoney"), "OnGameMoney(1000)");
    }
    ASSERT_TRUE(Answer("OnGameSelfBalance", [&] { client.SendGetSelfBalance(5001); }));
    EXPECT_EQ(client.Last("OnGameSelfBalance")->args[0], "1000");
}

}  // namespace
