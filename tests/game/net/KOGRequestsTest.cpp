/*
 * Calls the client's request methods and compares the bodies that reach a recording port with
 * their fixed offsets and lengths. The fixture sets the own user id and lobby number that many
 * bodies carry. Since Only expects exactly one message, a case clears the port before each further
 * request. The cases center on the edges: null or empty text, names longer than their field,
 * arguments written in another order than passed, and requests that must not go out.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/net/KOGTestClient.h"

namespace {

struct KOGRequests : ::testing::Test {
    KOGFakePort port;
    KOGRecordingClient client{&port};
    void SetUp() override {
        // The four bytes of this id differ, so the byte order shows in a body: it must appear as
        // 4, 3, 2, 1.
        client.SetUserID(0x01020304);
        KOGClient::State().LobbyNumber = 7;
    }
    // Uses EXPECT because ASSERT can't be used in a function that returns a value. At least one
    // message must have been sent, as back() needs an element. The reference holds only until the
    // port's list is cleared or grows.
    const KOGSent& Only() {
        EXPECT_EQ(port.sent.size(), 1u);
        return port.sent.back();
    }
};

TEST_F(KOGRequests, ItemAndShopBodiesHaveTheirFixedLengths) {
    uint32_t parts[12] = {1, 2, 3};
    std::function<void()> senders[] = {
        [&] { client.SendBuyItem(70000, 2, 100, 1, 0); },
        [&] { client.SendDropItem(5); },
        [&] { client.SendEquipItem(3, 5); },
        [&] { client.SendUnloadItem(3, 7); },
        [&] { client.SendOpenPackage(5); },
        [&] { client.SendMoveItem(5, 101); },
        [&] { client.SendSeparateItem(5, 101, 2); },
        [&] { client.SendStackUpItem(5, 6); },
        [&] { client.SendFixItem(5, 1, 9, 2); },
        [&] { client.SendUseItem(5); },
        [&] { client.SendUseItemToChar(8, 5); },
        [&] { client.SendSeparateSetItem(5, parts); },
        [&] { client.SendCombineSetItem(1, 2, parts); },
        [&] { client.SendBoxConfirm(3); },
        [&] { client.SendGetSelfBalance(3); },
    };
    // Paired with the senders by index, so a new sender needs its length at the same place. The
    // two set item bodies carry all twelve parts, 48 bytes, after heads of 12 and 16 bytes, though
    // only three parts are set here.
    const size_t lengths[] = {24, 12, 16, 16, 12, 20, 16, 16, 20, 12, 16, 60, 64, 8, 8};
    for (size_t i = 0; i < std::size(senders); ++i) {
        port.sent.clear();
        senders[i]();
        EXPECT_EQ(Only().body.size(), lengths[i]) << i;
    }
    port.sent.clear();
    client.SendBuyItem(70000, 2, 100, 1, 0);
    EXPECT_EQ(Only().id, 0x8000);
    EXPECT_EQ(KOGGet32(&Only().body[0]), 0x01020304u);
    // The item number is cut to 16 bits: 70000 arrives as 4464.
    EXPECT_EQ(KOGGet16(&Only().body[8]), 70000 & 0xFFFF);
    EXPECT_EQ(KOGGet16(&Only().body[16]), 100);
    EXPECT_EQ(Only().body[20], 1);
    port.sent.clear();
    client.SendUnloadItem(3, 7);
    EXPECT_EQ(KOGGet16(&Only().body[12]), 7);  // the slot comes before the position
    EXPECT_EQ(KOGGet16(&Only().body[14]), 3);
}

TEST_F(KOGRequests, CreateRoomClampsTheLimitAndCutsTheName) {
    struct Case {
        int limit;
        uint8_t sent;
    } cases[] = {{0, 1}, {200, 128}, {6, 6}};
    // Longer than the 32-unit name field, which spans bytes 8 to 71. The name is cut and fills the
    // field to its last unit at 70.
    std::u16string name(40, u'n');
    for (const Case& c : cases) {
        port.sent.clear();
        client.CreateRoom(name.c_str(), nullptr, c.limit, 3, 5);
        const KOGSent& m = Only();
        ASSERT_EQ(m.body.size(), 144u);
        EXPECT_EQ(m.body[6], c.sent);
        // A null password clears this flag and leaves its field, 72 to 135, all zero.
        EXPECT_EQ(m.body[7], 0);
        EXPECT_EQ(KOGGet16(&m.body[4]), 7);
        EXPECT_EQ(KOGGet16(&m.body[8 + 62]), u'n');  // 32 units, no terminator
        for (int i = 72; i < 136; ++i) EXPECT_EQ(m.body[i], 0);
        // Four is the byte length of the room data that follows, the two words 3 and 5, so the
        // body ends at 140 + 4 = 144.
        EXPECT_EQ(KOGGet32(&m.body[136]), 4u);
        EXPECT_EQ(KOGGet16(&m.body[140]), 3);
        EXPECT_EQ(KOGGet16(&m.body[142]), 5);
    }
    port.sent.clear();
    client.SendCreateRoom(u"r", u"pw", 4, nullptr, 0);
    EXPECT_EQ(Only().body[7], 1);
    EXPECT_EQ(KOGGet16(&Only().body[72]), u'p');
}

TEST_F(KOGRequests, ChatFriendAndMailBodies) {
    const uint8_t text[4] = {'h', 0, 'i', 0};
    // With no recipients the request is dropped before anything is sent.
    client.SendChatToPlayers(0, nullptr, text, 4, 1);
    EXPECT_TRUE(port.sent.empty());
    uint32_t ids[2] = {11, 12};
    client.SendChatToPlayers(2, ids, text, 4, 1);
    // The own id comes first, then the count 2, the text length 4 in bytes and the kind 1,
    // followed by both ids and the text.
    EXPECT_EQ(Only().body,
              (std::vector<uint8_t>{4, 3, 2, 1, 2, 0, 4, 1, 11, 0, 0, 0, 12, 0, 0, 0, 'h', 0, 'i', 0}));

    port.sent.clear();
    // A whisper name that is too long is refused, not cut, since a shortened name could reach
    // another player. At 32 units it fills bytes 4 to 67 with no terminator.
    std::u16string name33(33, u'w'), name32(32, u'w');
    client.SendChatWhisper(name33.c_str(), text, 4, 3);
    EXPECT_TRUE(port.sent.empty());
    client.SendChatWhisper(name32.c_str(), text, 4, 3);
    EXPECT_EQ(Only().body.size(), 76u);
    EXPECT_EQ(KOGGet16(&Only().body[4 + 62]), u'w');
    EXPECT_EQ(Only().body[68], 4);
    EXPECT_EQ(Only().body[69], 3);

    port.sent.clear();
    std::u16string name40(40, u'f');
    client.SendAddFriendByName(name40.c_str());
    EXPECT_EQ(Only().body.size(), 72u);
    // A request by name has no user id to give and sends all bits set in its place. The 40-unit
    // name is cut to the 64 bytes after offset 8.
    EXPECT_EQ(KOGGet32(&Only().body[4]), 0xFFFFFFFFu);

    port.sent.clear();
    client.SendMail(99, 5, u"", u"body");
    const KOGSent& mail = Only();
    EXPECT_EQ(KOGGet16(&mail.body[80]), 2);   // empty subject: its terminator only
    EXPECT_EQ(KOGGet16(&mail.body[82]), 10);  // four units and the terminator
    // The subject starts at 84 and takes two bytes, so the text starts at 86 and its terminator
    // lies at 94. Both lengths count bytes, terminator included.
    ASSERT_EQ(mail.body.size(), 84u + 2 + 10);
    EXPECT_EQ(KOGGet16(&mail.body[86]), u'b');
    EXPECT_EQ(KOGGet16(&mail.body[94]), 0);
    KOGFieldValues f;
    ASSERT_TRUE(KOGDecodeRequest(mail, f));
    EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(f.all[7].p)), "body");
}

TEST_F(KOGRequests, PlayerDataQuestAndClubBodies) {
    std::u16string name32(32, u'a');
    client.SendCheckNewName(name32.c_str());
    EXPECT_EQ(Only().body.size(), 68u);
    EXPECT_EQ(KOGGet16(&Only().body[4 + 60]), u'a');  // the 31st unit
    // Here the last unit of the field is kept for a terminator, so a 32-unit name loses its final
    // unit, unlike the room name above.
    EXPECT_EQ(KOGGet16(&Only().body[66]), 0);

    port.sent.clear();
    client.SendChangeSelfComment(3, u"");
    EXPECT_EQ(Only().body.size(), 12u);
    EXPECT_EQ(Only().body[8], 0);

    port.sent.clear();
    client.SendMatchObjectList(1, 0, nullptr);
    EXPECT_EQ(Only().body.size(), 12u);

    port.sent.clear();
    client.SendGuildBbsMessage(9, 2, nullptr, 77);
    EXPECT_EQ(Only().body.size(), 24u);
    // Null text is sent as length 0 with no text bytes. "abc" below adds six bytes and a two-byte
    // terminator.
    EXPECT_EQ(KOGGet32(&Only().body[16]), 0u);
    port.sent.clear();
    client.SendGuildBbsMessage(9, 12, u"abc", 0);
    EXPECT_EQ(Only().body.size(), 24u + 6 + 2);

    port.sent.clear();
    client.SendGuildChangeInfo(9, 1, nullptr);
    EXPECT_EQ(Only().body.size(), 20u);
    // A null text is marked by 0xFFFF here and adds nothing to the 20 bytes.
    EXPECT_EQ(KOGGet16(&Only().body[16]), 0xFFFF);

    port.sent.clear();
    client.SendGuildJoinRequest(9, u"");
    EXPECT_EQ(Only().body.size(), 18u);
    EXPECT_EQ(KOGGet32(&Only().body[12]), 0u);

    port.sent.clear();
    client.SendGuildJoinAnswer(1, 2, 3, false);
    EXPECT_EQ(KOGGet32(&Only().body[4]), 1u);
    // The second and third arguments swap places in the body: 3 goes to offset 12 and 2 to offset
    // 16. A refusal is sent as 39 in byte 20.
    EXPECT_EQ(KOGGet32(&Only().body[12]), 3u);
    EXPECT_EQ(KOGGet32(&Only().body[16]), 2u);
    EXPECT_EQ(Only().body[20], 39);

    port.sent.clear();
    client.SendAIOperation(4, 5, 2, 1);
    EXPECT_EQ(KOGGet32(&Only().body[4]), 7u);  // the lobby number
    // The last two arguments are also written in reverse, 1 before 2.
    EXPECT_EQ(KOGGet16(&Only().body[16]), 1);
    EXPECT_EQ(KOGGet16(&Only().body[18]), 2);
}

TEST_F(KOGRequests, KickOutNeverNamesTheOwnPlayer) {
    client.KickOut(0x01020304);
    EXPECT_TRUE(port.sent.empty());
    client.KickOut(55);
    // The player to remove comes first and the own id second, the reverse of most bodies above.
    EXPECT_EQ(Only().body, (std::vector<uint8_t>{55, 0, 0, 0, 4, 3, 2, 1}));
}

TEST_F(KOGRequests, WithoutACoreNothingIsSent) {
    // The pointer lives in static state, so it is put back before the case ends and the client is
    // torn down.
    KOGNetPort* saved = KOGClient::State().NetCore;
    KOGClient::State().NetCore = nullptr;
    client.SendGetChannelInfo();
    client.SendBuyItem(1, 1, 1, 1, 1);
    KOGClient::State().NetCore = saved;
    EXPECT_TRUE(port.sent.empty());
}

}  // namespace
