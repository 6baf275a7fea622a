// The list layouts against the client's own list readers: what a server writes with the tables
// is what the list updates and the room data handling read back.

#include <gtest/gtest.h>

#include <cstring>

#include "game/net/KOGTestClient.h"
#include "net/KOGListLayouts.h"
#include "net/KOGNetData.h"
#include "state/GameContext.h"

namespace {

// Each case reads the process-wide lobby and room data from empty.
struct KOGListLayouts : ::testing::Test {
    // The lobby and room data of a fresh game.
    CGameContextScope m_Game;
};

using Bytes = std::vector<uint8_t>;

// Field values for one record, where n is the field's index in the layout and must be below
// kMaxFields. Each setter returns the object so that calls can be chained. Fields that are not set
// are written as zero or empty, which several tests rely on.
struct Values {
    KOGValue v[KOGFieldValues::kMaxFields];
    Values& I(int n, int64_t i) {
        v[n].i = i;
        return *this;
    }
    // Keeps the pointer, not the data, so the data must live until Append has run. It also
    // overwrites the number of the same field, with 0 by default.
    Values& P(int n, const void* p, int64_t i = 0) {
        v[n].p = p;
        v[n].i = i;
        return *this;
    }
};

// Each record is written to a buffer of its own and then added, so records lie back to back in out
// whatever their lengths.
void Append(Bytes& out, const KOGLayout& layout, const Values& values) {
    Bytes part;
    KOGWriteFields(layout, values.v, part);
    out.insert(out.end(), part.begin(), part.end());
}

// Only grows the buffer; one that is already long enough stays as it is.
void PadTo(Bytes& out, size_t size) {
    if (out.size() < size) out.resize(size, 0);
}

// Writes a room with fixed status 2, password flag 1 and user limit 6, which the room tests check
// for. The ids go through the layout, with their count in field 5. The room data is added behind
// the record by hand, and only its length is a field. Works for both the list layout and the
// single room layout.
void AppendListRoom(Bytes& out, const KOGLayout& layout, uint16_t number, const char16_t* name,
                    const std::vector<uint32_t>& users, const Bytes& data) {
    Bytes ids(4 * users.size());
    for (size_t i = 0; i < users.size(); ++i) KOGPut32(&ids[4 * i], users[i]);
    Append(out, layout,
           Values()
               .I(0, 2)
               .P(1, name)
               .I(2, 1)
               .I(3, number)
               .I(4, 6)
               .I(5, int64_t(users.size()))
               .I(6, int64_t(data.size()))
               .P(7, ids.data()));
    out.insert(out.end(), data.begin(), data.end());
}

// Channels are filled before the lobbies because the lobbies are looked up through a channel
// afterwards. Neither channel record sets an id, and FindChannel(0) is expected to give the first
// one.
TEST_F(KOGListLayouts, ChannelAndLobbyLists) {
    Bytes channels;
    Append(channels, KOGLists::kChannelHead, Values().I(0, 2));
    Append(channels, KOGLists::kChannelRecord, Values().P(0, u"Orvo"));
    Append(channels, KOGLists::kChannelRecord, Values().P(0, u"Second"));
    ASSERT_TRUE(FillChannelInfo(channels.data(), uint32_t(channels.size())));

    Bytes lobbies;
    Append(lobbies, KOGLists::kLobbyHead, Values().I(0, 2));
    // The reader looks for records at this fixed offset, so a head of any other size would shift
    // every lobby.
    ASSERT_EQ(lobbies.size(), KOGLists::kLobbyRecordsAt);
    // Fields 1 to 4 come back as id, user count, user limit and text number: here 1, 3, 200 and
    // 11.
    Append(lobbies, KOGLists::kLobbyRecord, Values().P(0, u"Beginners").I(1, 1).I(2, 3).I(3, 200).I(4, 11));
    Append(lobbies, KOGLists::kLobbyRecord, Values().P(0, u"Experts").I(1, 2).I(2, 0).I(3, 50).I(4, 12));
    ASSERT_TRUE(UpdateChannelLobbies(lobbies.data(), uint32_t(lobbies.size())));

    const KOGChannelRecord* channel = KOGChannelInfo().FindChannel(0);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->m_strName, u"Orvo");
    const KOGLobbyInfo* second = KOGChannelInfo().GetLobbyAt(channel, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName(), u"Experts");
    EXPECT_EQ(second->GetID(), 2u);
    EXPECT_EQ(second->GetUserLimit(), 50);
    EXPECT_EQ(second->GetText(), 12u);
    EXPECT_EQ(KOGChannelInfo().GetLobbyAt(channel, 0)->GetUserCount(), 3);
}

TEST_F(KOGListLayouts, RoomListsAndSingleRoom) {
    Bytes page;
    Append(page, KOGLists::kRoomPageHead, Values().I(0, 7).I(1, 3).I(2, 2).I(3, 1).I(4, 2));
    ASSERT_EQ(page.size(), KOGLists::kRoomPageRecordsAt);
    // Two ids and five data bytes make this record longer than the next, which has neither. The
    // second room is found only if the reader advances by both lengths. Rooms are then looked up
    // by number, 12 here, not by their place in the page.
    AppendListRoom(page, KOGLists::kListRoom, 12, u"First", {1001, 1002}, Bytes{9, 0, 0, 0, 5});
    AppendListRoom(page, KOGLists::kListRoom, 4, u"Second", {}, {});
    ASSERT_TRUE(FillWaitRoomPage(page.data(), uint32_t(page.size())));
    const KOGLobbyWaitRoomPageInfo& info = KOGWaitRoomPage();
    EXPECT_EQ(info.m_nPageWord, 7);
    EXPECT_EQ(info.m_nPageByte3, 3);
    EXPECT_EQ(info.m_nPageByte1, 1);
    ASSERT_EQ(info.m_Rooms.size(), 2u);
    const KOGLobbyRoom& first = info.m_Rooms.at(12);
    EXPECT_EQ(first.m_strName, u"First");
    EXPECT_EQ(first.m_nStatus, 2u);
    EXPECT_EQ(first.m_bPassword, 1);
    EXPECT_EQ(first.m_nUserLimit, 6u);
    EXPECT_EQ(first.m_UserIds, (std::set<uint32_t>{1001, 1002}));
    EXPECT_EQ(first.m_OwnedData, (Bytes{9, 0, 0, 0, 5}));

    Bytes list;
    Append(list, KOGLists::kLobbyRoomListHead,
           Values().P(0, u"a").P(1, u"b").I(2, 1).I(3, 2).I(4, 3).I(5, 1));
    ASSERT_EQ(list.size(), KOGLists::kLobbyRoomListRecordsAt);
    AppendListRoom(list, KOGLists::kListRoom, 3, u"Only", {77}, Bytes{1, 2});
    ASSERT_TRUE(FillLobbyRoomInfo(list.data(), uint32_t(list.size())));
    EXPECT_EQ(KOGLobbyRoomInfo().m_strSecondText, u"b");
    EXPECT_EQ(KOGLobbyRoomInfo().m_nWordD, 1u);
    EXPECT_EQ(KOGLobbyRoomInfo().m_Rooms.at(3).m_OwnedData, (Bytes{1, 2}));

    Bytes single;
    // The single room has its own layout but takes the same values. Its user count of 3 comes from
    // the number of ids, and its data is checked through a pointer and a length instead of
    // m_OwnedData.
    AppendListRoom(single, KOGLists::kSingleRoom, 9, u"Single", {5, 6, 7}, Bytes{4, 4});
    KOGLobbyRoom room;
    ASSERT_TRUE(ReadSingleRoom(single.data(), uint32_t(single.size()), room));
    EXPECT_EQ(room.m_nRoomNumber, 9);
    EXPECT_EQ(room.m_nUserCount, 3u);
    EXPECT_EQ(room.m_nUserLimit, 6u);
    ASSERT_EQ(room.m_nRoomDataLength, 2u);
    EXPECT_EQ(room.m_pRoomData[0], 4);
}

TEST_F(KOGListLayouts, PlayerLists) {
    const Bytes data{1, 2, 3};
    Bytes lobby;
    Append(lobby, KOGLists::kLobbyPlayerHead, Values().I(0, 2));
    // Field 3 is the length of the data in field 4. The next player sets neither and has to come
    // back with empty data, which also shows that nothing carries over from the record before.
    Append(lobby, KOGLists::kLobbyPlayer, Values().I(0, 1001).I(1, 5).I(2, 6).I(3, 3).P(4, data.data()));
    Append(lobby, KOGLists::kLobbyPlayer, Values().I(0, 1002));
    ASSERT_TRUE(FillLobbyPlayerList(lobby.data(), uint32_t(lobby.size())));
    ASSERT_EQ(KOGLobbyPlayers().m_Players.size(), 2u);
    EXPECT_EQ(KOGLobbyPlayers().m_Players.at(1001)->m_Data, data);
    EXPECT_EQ(KOGLobbyPlayers().m_Players.at(1001)->m_nThirdWord, 6u);
    EXPECT_TRUE(KOGLobbyPlayers().m_Players.at(1002)->m_Data.empty());

    Bytes room;
    Append(room, KOGLists::kRoomPlayerHead, Values().I(0, 12).I(1, 1).I(2, 2));
    // This layout has one more field in front than the single player record below, so the user id
    // is field 1 here and field 0 there, and the second id is field 2 here and field 1 there.
    Append(room, KOGLists::kRoomPlayer, Values().I(0, 0).I(1, 1001).I(2, 5001).I(3, 3).P(4, data.data()));
    Append(room, KOGLists::kRoomPlayer, Values().I(0, 1).I(1, 1002).I(2, 5002));
    ASSERT_TRUE(FillRoomPlayerList(room.data(), uint32_t(room.size())));
    const KOGGameRoomPlayerList& players = KOGRoomPlayers();
    EXPECT_EQ(players.m_nRoomWord, 12u);
    ASSERT_EQ(players.GetPlayerCount(), 2u);
    EXPECT_EQ(players.GetPlayerAt(0)->m_nSecondID, 5001u);
    EXPECT_FALSE(players.GetPlayerAt(0)->m_bMaster);
    EXPECT_TRUE(players.GetPlayerAt(1)->m_bMaster);

    Bytes joined;
    Append(joined, KOGLists::kSingleRoomPlayer,
           Values().I(0, 1003).I(1, 5003).I(2, 4).I(3, 3).P(4, data.data()));
    KOGPlayerInfo player;
    ASSERT_TRUE(ReadRoomPlayer(joined.data(), uint32_t(joined.size()), player));
    EXPECT_EQ(player.m_nUserID, 1003u);
    EXPECT_EQ(player.m_nSecondID, 5003u);
    EXPECT_EQ(player.m_nSlot, 4);
    EXPECT_EQ(player.m_Data, data);
}

// Room control records reach the client's room data handling with the fields it reads.
TEST_F(KOGListLayouts, ControlRecordsReachTheRoomModel) {
    KOGFakePort port;
    KOGRecordingClient client(&port);
    // Sends one control record with an optional tail behind the fixed fields. The record is gone
    // when the lambda returns, so whatever a later call such as UnpackFramePackages needs must
    // have been kept by the client.
    auto control = [&](const KOGLayout& layout, const Values& values, const Bytes& tail = {}) {
        Bytes record;
        Append(record, layout, values);
        record.insert(record.end(), tail.begin(), tail.end());
        client.OnRoomData(record.data(), uint32_t(record.size()));
    };
    // Field 1 becomes the random seed and field 2 the argument of OnGameInit.
    control(KOGLists::kControlGameInit, Values().I(0, KOGLists::kKindGameInit).I(1, 1234).I(2, 77));
    EXPECT_EQ(client.Last("OnGameInit")->Text(), "OnGameInit(77)");
    EXPECT_EQ(client.m_nRandomSeed, 1234u);

    Bytes seats;
    // All six seats are sent, but only seat 2 gets a distinct entry: 1, ready and state 5, against
    // -1, not ready and state 1 for the others. The reported seat number 2 therefore comes from
    // the entry's place in the list, as no field holds it.
    for (int s = 0; s < 6; ++s)
        Append(seats, KOGLists::kSeatEntry, Values().I(0, s == 2 ? 1 : -1).I(1, s == 2).I(2, s == 2 ? 5 : 1));
    ASSERT_EQ(seats.size(), 6u * KOGLists::kSeatEntrySize);
    control(KOGLists::kControlSeats, Values().I(0, KOGLists::kKindSeats), seats);
    EXPECT_EQ(client.Last("OnGameSeatChange")->Text(), "OnGameSeatChange(2)");
    EXPECT_TRUE(client.Room().IsSeatReady(2));
    EXPECT_EQ(client.Room().GetSeatState(2), 5u);

    // The length 2 in the expected call comes from the size of the tail, since no value set here
    // carries it.
    control(KOGLists::kControlRoomData, Values().I(0, KOGLists::kKindRoomData).I(1, 40), Bytes{7, 8});
    EXPECT_EQ(client.Last("OnGameRoomData")->Text(), "OnGameRoomData(40,ptr,2)");
    // A negative value, so that a reader treating the field as unsigned would be noticed.
    control(KOGLists::kControlNotify, Values().I(0, KOGLists::kKindNotify).I(1, -3));
    EXPECT_EQ(client.Last("OnGameNotify")->Text(), "OnGameNotify(-3)");
    control(KOGLists::kControlStart, Values().I(0, KOGLists::kKindStart).I(1, 99).I(2, 0));
    EXPECT_EQ(client.Last("OnGameStart")->Text(), "OnGameStart(0)");
    EXPECT_EQ(client.m_bFrameMode, 1);

    // One frame of player 1 holding a record of the game's channel 30.
    const Bytes frame{0, 2, 30, 3, 42};
    // Field 2 holds the frame's length, 5 bytes, and has to match the data in field 3. The block
    // names player 1 alone, yet player 0 must end up with one queued frame too.
    Bytes block;
    Append(block, KOGLists::kFrameBlock,
           Values().I(0, 1).I(1, 1).I(2, int64_t(frame.size())).P(3, frame.data()));
    control(KOGLists::kControlFrames, Values().I(0, KOGLists::kKindFrames), block);
    EXPECT_EQ(client.UnpackFramePackages(), 1u);
    EXPECT_EQ(client.m_nQueuedFrames[1], 1u);
    EXPECT_EQ(client.m_nQueuedFrames[0], 1u);  // the others are filled with empty frames
}

TEST_F(KOGListLayouts, ItemObjectAndShopBlock) {
    Bytes record;
    // Field 11 announces two values, but none are appended: the layout covers only the fixed part,
    // hence the exact size check. Field 6 is expected as a 16-bit 5 at byte 22.
    Append(record, KOGLists::kItemObject,
           Values().I(0, 9001).I(1, 1234).I(2, 1).I(3, 0).I(4, 'a').I(5, 100).I(6, 5).P(10, "").I(11, 2));
    ASSERT_EQ(record.size(), KOGItemObjectRecord::kSize);
    EXPECT_EQ(KOGGet32(record.data()), 9001u);
    EXPECT_EQ(record[KOGItemObjectRecord::kValueCountOffset], 2);
    EXPECT_EQ(KOGGet16(&record[22]), 5);

    Bytes block;
    // The lengths 4 + 0 + 2 match the six bytes of text added below, and the last field counts the
    // single entry.
    Append(block, KOGLists::kShopBlockHead, Values().I(0, 4).I(1, 0).I(2, 2).I(3, 1));
    ASSERT_EQ(block.size(), 10u);
    // The total of 10 + 6 + 20 checked below holds only if this adds nothing, that is, if the
    // texts begin directly behind the head.
    PadTo(block, KOGLists::kShopTextsAt);
    block.insert(block.end(), {'B', 0, 'o', 0, 'x', 0});
    Append(block, KOGLists::kShopEntry, Values().I(0, 1234).I(1, 1).I(2, 2));
    EXPECT_EQ(block.size(), 10u + 6u + 20u);

    KOGFakePort port;
    KOGRecordingClient client(&port);
    // Called directly, without the dispatcher. The handler gets no size, so the block must really
    // be as long as its own lengths and entry count say. The last argument is the present flag,
    // without which no shop record is handed on.
    client.OnMSG_ShopInfo(3, block.data(), 1);
    EXPECT_EQ(client.Last("OnGameShopInfo")->Text(), "OnGameShopInfo(ptr)");
}

}  // namespace
