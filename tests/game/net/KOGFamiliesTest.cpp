/*
 * Feeds hand-built message bodies to the dispatcher and checks which handlers run, with which
 * arguments, and when a body is refused as Dropped. KOGFeed is given no client, so the fixture's
 * CapturingClient has to exist before a message is fed. The recording base logs calls as text, and
 * the overrides keep the record contents that the text shows only as ptr. The log grows until a
 * test clears it, so checks of the whole sequence clear it between messages.
 */
#include <gtest/gtest.h>

#include "game/net/KOGTestClient.h"
#include "platform/Report.h"

namespace {

// Keeps what the handlers of the record-carrying messages saw during their calls.
struct CapturingClient : KOGRecordingClient {
    using KOGRecordingClient::KOGRecordingClient;
    std::vector<std::pair<uint32_t, std::set<uint16_t>>> objects;  // object id, item values
    KOGShopRecord shop;
    std::vector<std::string> relations;
    KOGRoomInfo room;
    std::vector<uint8_t> roomData;
    // The base call has to stay, or the log behind Names() loses this entry. Values are kept as a
    // set, so their order and repeats are not checked.
    void OnGameAddCharItemObject(uint32_t charId, const KOGItemObjectRecord* o) override {
        KOGRecordingClient::OnGameAddCharItemObject(charId, o);
        objects.push_back({KOGGet32(o->bytes), o->values});
    }
    void OnGameShopInfo(const KOGShopRecord* s) override {
        KOGRecordingClient::OnGameShopInfo(s);
        shop = *s;
    }
    void OnMSG_RelationList(uint32_t count, const KOGRelationEntry* e) override {
        KOGRecordingClient::OnMSG_RelationList(count, e);
        // With a count of 0 the loop never touches e, which is null for an empty list. The sign
        // shows whether a status pointer was given.
        for (uint32_t i = 0; i < count; ++i)
            relations.push_back(std::to_string(KOGGet32(e[i].head)) + "/" +
                                std::to_string(e[i].statusLength) + (e[i].status ? "+" : "-"));
    }
    void OnMSG_Room_DataInfo(const KOGRoomInfo* info) override {
        KOGRecordingClient::OnMSG_Room_DataInfo(info);
        // This copies only the data pointer, which is good as long as the fed body lives; the
        // bytes themselves go to roomData.
        room = *info;
        roomData.assign(info->data, info->data + info->dataLength);
    }
};

struct KOGFamilies : ::testing::Test {
    // Declared before the client, which is built with its address and so has to be destroyed
    // first.
    KOGFakePort port;
    CapturingClient client{&port};
};

// Builds one object: 144 fixed bytes with the id at 0 and the value count at 137, then two bytes
// per value, low byte first. The count is a single byte, so 255 values is the limit.
std::vector<uint8_t> ItemObject(uint32_t id, std::vector<uint16_t> values) {
    std::vector<uint8_t> r(144, 0);
    KOGPut32(&r[0], id);
    r[137] = uint8_t(values.size());
    for (uint16_t v : values) r.insert(r.end(), {uint8_t(v), uint8_t(v >> 8)});
    return r;
}

TEST_F(KOGFamilies, CharacterItemListWalksObjectsOfDifferentLengths) {
    std::vector<uint8_t> b(16, 0);
    KOGPut32(&b[4], 3);
    // The count of objects is at 8 and the present flag at 12; the objects start at 16.
    KOGPut32(&b[8], 2);
    KOGPut32(&b[12], 1);
    for (auto& o : {ItemObject(50, {1, 2, 3}), ItemObject(51, {})}) b.insert(b.end(), o.begin(), o.end());
    EXPECT_EQ(KOGFeed(0x3023, b), KOGDispatchResult::Handled);
    ASSERT_EQ(client.objects.size(), 2u);
    EXPECT_EQ(client.objects[0].first, 50u);
    EXPECT_EQ(client.objects[0].second, (std::set<uint16_t>{1, 2, 3}));
    EXPECT_EQ(client.objects[1].first, 51u);  // right after the 150 bytes of the first
    EXPECT_EQ(client.Names(),
              "OnMSG_CharacterItemList OnGameAddCharItemObjectBegin OnGameAddCharItemObject "
              "OnGameAddCharItemObject "
              "OnGameAddCharItemObjectEnd");

    client.calls.clear();
    KOGPut32(&b[12], 0);  // not present: only the begin and the end
    KOGFeed(0x3023, b);
    EXPECT_EQ(client.Names(),
              "OnMSG_CharacterItemList OnGameAddCharItemObjectBegin OnGameAddCharItemObjectEnd");
}

TEST_F(KOGFamilies, ShopInformationCutsTextsAndKeepsEntries) {
    std::vector<uint8_t> b(12, 0);
    KOGPut16(&b[4], 9);
    KOGPut32(&b[8], 1);
    std::vector<uint8_t> block(10, 0);
    KOGPut16(&block[2], 70);      // a name longer than its 64-byte field
    KOGPut16(&block[4], 0xFFFF);  // a negative length counts as none
    KOGPut16(&block[8], 2);
    // All 70 bytes are sent though 64 are kept, so the entries start at 10 + 70 = 80 in the block.
    // A reader that advanced by the cut length would look for them at 74.
    block.insert(block.end(), 70, 'n');
    // Sent as 300, then 200; the goods are ordered by id, so begin() gives 200.
    for (uint32_t id : {300u, 200u}) {
        std::vector<uint8_t> e(20, 0);
        KOGPut32(&e[0], id);
        e[4] = 1;
        e[5] = 2;
        block.insert(block.end(), e.begin(), e.end());
    }
    b.insert(b.end(), block.begin(), block.end());
    KOGFeed(0x3025, b);
    EXPECT_EQ(client.shop.shop, 9);
    EXPECT_EQ(client.shop.name[63], 'n');
    EXPECT_EQ(client.shop.goods.size(), 2u);
    EXPECT_EQ(client.shop.goods.begin()->first, 200u);

    client.calls.clear();
    KOGPut32(&b[8], 0);
    KOGFeed(0x3025, b);
    EXPECT_EQ(client.Names(), "OnMSG_ShopInfo");  // no shop record without the present flag
    KOGPut32(&b[8], 1);
    KOGPut16(&b[12 + 8], 3);  // a third entry the body does not hold
    // Three entries need 10 + 70 + 3 * 20 = 140 bytes of block, and there are 120.
    EXPECT_EQ(KOGFeed(0x3025, b), KOGDispatchResult::Dropped);
}

TEST_F(KOGFamilies, RelationListEntriesFollowTheirStatus) {
    std::vector<uint8_t> b(8, 0);
    KOGPut32(&b[4], 2);
    // An entry is 140 fixed bytes with the status length at 136, then that many status bytes. The
    // second entry starts at 8 + 140 = 148 and takes 164 bytes.
    std::vector<uint8_t> e1(140, 0), e2(140 + 24, 0);
    KOGPut32(&e1[0], 5);
    KOGPut32(&e2[0], 6);
    KOGPut32(&e2[136], 24);
    b.insert(b.end(), e1.begin(), e1.end());
    b.insert(b.end(), e2.begin(), e2.end());
    KOGFeed(0x2033, b);
    EXPECT_EQ(client.relations, (std::vector<std::string>{"5/0-", "6/24+"}));
    KOGFeed(0x2033, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(client.calls.back().Text(), "OnMSG_RelationList(0,null)");
}

TEST_F(KOGFamilies, MailBodyTextSitsAtItsOffsetFromTheTitle) {
    std::vector<uint8_t> b(128, 0);
    KOGPut32(&b[4], 77);
    KOGPut32(&b[12], 0xFFFFFFFF);
    std::memcpy(&b[94], "2024-05-06 07:08:09", 19);
    // The texts start at 128 in two-byte units. The title takes 5 * 2 + 2 = 12 bytes with its
    // terminator, so offset 12 puts the body text at 140.
    for (char ch : std::string("Title")) b.insert(b.end(), {uint8_t(ch), 0});
    b.insert(b.end(), {0, 0});
    for (char ch : std::string("Body")) b.insert(b.end(), {uint8_t(ch), 0});
    b.insert(b.end(), {0, 0});
    KOGPut16(&b[90], 12);
    KOGFeed(0x305B, b);
    EXPECT_EQ(client.calls.back().Text(),
              "OnMSG_Mail(77,-1,'','Title','Body',\"2024-05-06 07:08:09\",0,0,0)");
    KOGPut16(&b[90], 0);  // offset 0: the body text is the title
    KOGFeed(0x305B, b);
    EXPECT_EQ(client.calls.back().args[4], "'Title'");
    KOGPut16(&b[90], 400);  // past the body
    // 128 + 400 = 528 lies beyond the 150 bytes of the message.
    EXPECT_EQ(KOGFeed(0x305B, b), KOGDispatchResult::Dropped);
}

TEST_F(KOGFamilies, RoomInformationRecordWidensTheSecondByteAndPointsAtTheData) {
    std::vector<uint8_t> b(80, 0);
    b[4] = 'R';
    b[68] = 3;
    KOGPut16(&b[70], 0x1234);
    // The top bit is set, so a widening with sign would give 0xFFFFFFFE instead of 254.
    b[72] = 0xFE;
    KOGPut32(&b[76], 2);
    b.insert(b.end(), {9, 8});
    KOGFeed(0x201E, b);
    EXPECT_EQ(KOGNarrow(client.room.name), "R");
    EXPECT_EQ(client.room.firstByte, 3);
    EXPECT_EQ(client.room.roomWord, 0x1234);
    EXPECT_EQ(client.room.secondByte, 0xFEu);
    EXPECT_EQ(client.roomData, (std::vector<uint8_t>{9, 8}));
}

TEST_F(KOGFamilies, EmptyListsAndRoomDataAreStillPassedByAddress) {
    struct Case {
        uint16_t id;
        std::vector<uint8_t> body;
        std::string expected;
    } cases[] = {
        {0x808F, {0, 0, 0, 0, 0, 0, 5, 0}, "OnAIInfo(0,5,ptr)"},
        {0x2037, {0, 0, 0, 0, 0, 0, 0, 0}, "OnMSG_ShopList(0,ptr)"},
        {0x8042, {0, 0, 0, 0, 6, 0, 0, 2, 1, 0, 0, 0}, "OnGamePlayerPage(6,2,1,0,ptr)"},
        // A body that stops before where the records would start still gives an address.
        {0x8042, {0, 0, 0, 0, 6, 0, 0, 2, 1, 0}, "OnGamePlayerPage(6,2,1,0,ptr)"},
        // The lobby's room data of length 0 is passed as null, as before.
        {0x2030, {1, 0, 0, 0, 0, 0, 0, 0}, "OnMSG_Lobby_RoomDataUpdate(1,0,null)"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a size of 1 also shows that no second handler ran.
        client.calls.clear();
        EXPECT_EQ(KOGFeed(c.id, c.body), KOGDispatchResult::Handled) << std::hex << c.id;
        ASSERT_EQ(client.calls.size(), 1u) << std::hex << c.id;
        EXPECT_EQ(client.calls[0].Text(), c.expected);
    }
    // Room information without room data points where the data would begin.
    const std::vector<uint8_t> room(80, 0);
    KOGFeed(0x201E, room);
    EXPECT_EQ(client.room.data, room.data() + 80);
    EXPECT_EQ(client.room.dataLength, 0u);
}

TEST_F(KOGFamilies, SetItemPartCountIsUnsigned) {
    // 0x8001 parts: a negative count if it were read as signed.
    const uint32_t parts = 0x8001;
    std::vector<uint8_t> b(16 + size_t{parts} * 152, 0);
    KOGPut16(&b[4], uint16_t(parts));
    KOGPut32(&b[8], 77);
    EXPECT_EQ(KOGFeed(0x80DB, b), KOGDispatchResult::Handled);
    EXPECT_EQ(client.calls.back().Text(), "OnSeparateItemOK(77,32769,ptr)");
    // A count the body does not hold drops the message.
    b.resize(16 + 152);
    // One part is left while the head still announces 32769.
    EXPECT_EQ(KOGFeed(0x80DB, b), KOGDispatchResult::Dropped);
}

TEST_F(KOGFamilies, SingleRecordsAreHandedOverAndAHandlerFailureIsReported) {
    struct Throwing : CapturingClient {
        using CapturingClient::CapturingClient;
        // Throws an int, so a catch limited to std::exception would miss it.
        void OnMSG_Lobby_PlayerAdded(KOGLobbyPlayerInfo*) override { throw 1; }
    };
    platform::ReportCapture reports;
    std::vector<uint8_t> player(16, 0);
    KOGPut32(&player[0], 5);
    {
        // Built after the fixture's client; the test counts on this one receiving the message
        // while it lives. The result stays Handled despite the exception, which shows up as one
        // report box.
        Throwing t(&port);
        EXPECT_EQ(KOGFeed(0x2015, player), KOGDispatchResult::Handled);
    }
    const auto boxes = reports.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "OrvoNet Client ERROR");
    EXPECT_EQ(boxes[0].text, "error in function OnMSG_Lobby_PlayerAdd()");
}

}  // namespace
