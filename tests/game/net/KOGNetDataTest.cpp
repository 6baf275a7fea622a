/*
 * Builds message bodies byte by byte, hands them to the fill functions and reads the result back
 * through the process-wide channel, lobby, room and player data. Valid bodies show which entries
 * win, in what order they are kept and that the lists own their copies. Bodies with a count or
 * length beyond their end are refused, and an earlier valid fill shows that a refusal leaves the
 * old data alone. The fixture's context scope gives each case its own fresh data, so cases don't
 * depend on their order. The first case instead covers the queue that reuses its boxes.
 */
#include <gtest/gtest.h>

#include "game/net/KOGTestClient.h"
#include "state/GameContext.h"

namespace {

// Each case reads the process-wide lobby and room data from empty.
struct KOGNetData : ::testing::Test {
    // The lobby and room data of a fresh game.
    CGameContextScope m_Game;
};

// Writes the low byte of each UTF-16 unit, low byte first, and skips the high byte. The buffer
// must therefore be zeroed beforehand and have room: "Lobby" at 0x42 touches 0x42, 0x44 up to
// 0x4A. No terminator is written; the zeros that follow serve as one.
void PutName(std::vector<uint8_t>& b, size_t at, const char* ascii) {
    for (size_t i = 0; ascii[i]; ++i) b[at + 2 * i] = uint8_t(ascii[i]);
}

// A room record of the lists: 80 bytes, then user ids and room data.
std::vector<uint8_t> ListRoom(uint16_t number, const char* name, std::vector<uint32_t> users,
                              std::vector<uint8_t> data) {
    // Two users and four data bytes make 80 + 8 + 4 = 92 bytes, with the ids at 80 and the data at
    // 88. The user count at 0x49 and the data length at 0x4C must agree with these sizes, since
    // they tell a reader where the record ends and the next one starts.
    std::vector<uint8_t> r(80 + 4 * users.size() + data.size(), 0);
    r[0] = 2;
    PutName(r, 2, name);
    r[0x42] = 1;
    KOGPut16(&r[0x44], number);
    r[0x48] = 6;
    r[0x49] = uint8_t(users.size());
    KOGPut32(&r[0x4C], uint32_t(data.size()));
    for (size_t i = 0; i < users.size(); ++i) KOGPut32(&r[80 + 4 * i], users[i]);
    std::copy(data.begin(), data.end(), r.begin() + 80 + 4 * users.size());
    return r;
}

TEST_F(KOGNetData, DataQueRecyclesItsBoxes) {
    DataQue q;
    uint32_t n = 99;
    EXPECT_EQ(q.Front(&n), nullptr);
    EXPECT_EQ(n, 0u);
    const uint8_t a[] = {1}, b[] = {2, 2}, c[] = {3, 3, 3};
    q.Push(a, 1);
    q.Push(b, 2);
    // Taken while A is in front, so this is the address of A's box, to be compared after the box
    // has been emptied and filled again.
    const DataBox* boxA = q.First();
    q.PopFront();
    q.Push(c, 3);
    ASSERT_EQ(q.Front(&n)[0], 2);
    EXPECT_EQ(n, 2u);
    q.PopFront();
    EXPECT_EQ(q.First(), boxA);  // A's box carries C
    EXPECT_EQ(q.Front(&n)[2], 3);
    // Three pushes needed only two boxes, because at most two entries were waiting at once.
    EXPECT_EQ(q.BoxCount(), 2u);
    q.Clear();
    EXPECT_TRUE(q.Empty());
}

TEST_F(KOGNetData, ChannelInfoKeepsTheFirstChannelAndLobbiesNeedIt) {
    // A 0x42-byte head with the count in its first word, then one 0x8C-byte lobby. Within the
    // lobby, the id is at 64, the user count at 66, the limit at 68 and the text number at 72.
    std::vector<uint8_t> lobbies(0x42 + 0x8C, 0);
    KOGPut16(&lobbies[0], 1);
    PutName(lobbies, 0x42, "Lobby");
    KOGPut16(&lobbies[0x42 + 64], 6);
    KOGPut16(&lobbies[0x42 + 66], 20);
    KOGPut16(&lobbies[0x42 + 68], 100);
    KOGPut32(&lobbies[0x42 + 72], 0xABCD);
    ASSERT_TRUE(UpdateChannelLobbies(lobbies.data(), uint32_t(lobbies.size())));
    EXPECT_EQ(KOGChannelInfo().FindChannel(0), nullptr);  // no channel yet: nothing changes

    // Three records of 64 bytes follow the two-byte count, so the names start at 2 and 66. All
    // three must be present for the list to be accepted, yet just the first is kept.
    std::vector<uint8_t> channels(2 + 3 * 64, 0);
    KOGPut16(&channels[0], 3);
    PutName(channels, 2, "First");
    PutName(channels, 66, "Second");
    ASSERT_TRUE(FillChannelInfo(channels.data(), uint32_t(channels.size())));
    EXPECT_EQ(KOGChannelInfo().GetChannelCount(), 1u);
    EXPECT_EQ(KOGNarrow(KOGChannelInfo().FindChannel(0)->m_strName.c_str()), "First");

    ASSERT_TRUE(UpdateChannelLobbies(lobbies.data(), uint32_t(lobbies.size())));
    const KOGLobbyInfo* l = KOGChannelInfo().GetLobbyAt(KOGChannelInfo().FindChannel(0), 0);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetID(), 6u);
    EXPECT_EQ(l->GetUserCount(), 20);
    EXPECT_EQ(l->GetUserLimit(), 100);
    EXPECT_EQ(l->GetText(), 0xABCDu);
    EXPECT_EQ(KOGChannelInfo().GetLobbyAt(KOGChannelInfo().FindChannel(0), 1), nullptr);

    // A lobby of no lobby type, or with more players than its limit, is damaged: the list is
    // refused whole and the lobbies stay as they were.
    for (const auto& [at, value] : {std::pair{64, 7}, std::pair{64, 0xFFFF}, std::pair{66, 101}}) {
        SCOPED_TRACE(at);
        // Each round starts from the good list, so exactly one field is out of range at a time.
        // The 101 players are one more than the limit of 100 set above.
        std::vector<uint8_t> damaged = lobbies;
        KOGPut16(&damaged[0x42 + size_t(at)], uint16_t(value));
        EXPECT_FALSE(UpdateChannelLobbies(damaged.data(), uint32_t(damaged.size())));
        EXPECT_EQ(KOGChannelInfo().GetLobbyAt(KOGChannelInfo().FindChannel(0), 0)->GetID(), 6u);
    }
}

TEST_F(KOGNetData, RoomListKeepsTheFirstOfARoomNumberAndCopiesItsData) {
    // The room count sits in the last word of the 0x8C-byte head. The records are 92, 80 and 84
    // bytes long, so room 2 is found only if the ids and data of the records before it are skipped
    // correctly.
    std::vector<uint8_t> body(0x8C, 0);
    KOGPut16(&body[0x8A], 3);
    for (auto& r :
         {ListRoom(5, "A", {1, 2}, {9, 8, 7, 6}), ListRoom(5, "B", {}, {}), ListRoom(2, "C", {3}, {})})
        body.insert(body.end(), r.begin(), r.end());
    ASSERT_TRUE(FillLobbyRoomInfo(body.data(), uint32_t(body.size())));
    body.assign(body.size(), 0);  // the lists own copies
    const KOGGameLobbyRoomInfo& info = KOGLobbyRoomInfo();
    ASSERT_EQ(info.m_Rooms.size(), 2u);
    // Rooms come out by ascending number, not in order of arrival: 2 precedes 5 although it was
    // sent last.
    const KOGLobbyRoom* first = info.GetRoomAt(0);
    const KOGLobbyRoom* second = info.GetRoomAt(1);
    EXPECT_EQ(first->m_nRoomNumber, 2);
    EXPECT_EQ(KOGNarrow(second->m_strName.c_str()), "A");
    EXPECT_EQ(second->m_UserIds, (std::set<uint32_t>{1, 2}));
    ASSERT_EQ(second->m_nRoomDataLength, 4u);
    EXPECT_EQ(second->m_pRoomData[0], 9);
    // This keeps the count as sent, 3, and not the two rooms left after the duplicate was dropped.
    EXPECT_EQ(info.m_nWordD, 3u);
    EXPECT_EQ(info.GetRoomAt(2), nullptr);
}

TEST_F(KOGNetData, RoomPageWithNoRoomsEmptiesThePage) {
    // The page head is 12 bytes, with the room count in byte 9 and byte 6 stored as m_nPageByte3.
    std::vector<uint8_t> page(12, 0);
    page[9] = 1;
    auto r = ListRoom(4, "R", {}, {1, 2, 3, 4});
    page.insert(page.end(), r.begin(), r.end());
    ASSERT_TRUE(FillWaitRoomPage(page.data(), uint32_t(page.size())));
    EXPECT_EQ(KOGWaitRoomPage().m_Rooms.size(), 1u);
    // A count of zero is a valid page, so room 4 from the fill before must go, unlike after a
    // refused body.
    std::vector<uint8_t> none(12, 0);
    none[6] = 3;
    ASSERT_TRUE(FillWaitRoomPage(none.data(), 12));
    EXPECT_TRUE(KOGWaitRoomPage().m_Rooms.empty());
    EXPECT_EQ(KOGWaitRoomPage().m_nPageByte3, 3);
}

TEST_F(KOGNetData, ListsThatDoNotFitTheirBodyChangeNothing) {
    std::vector<uint8_t> page(12, 0);
    page[9] = 1;
    auto r = ListRoom(4, "R", {}, {1, 2, 3, 4});
    page.insert(page.end(), r.begin(), r.end());
    ASSERT_TRUE(FillWaitRoomPage(page.data(), uint32_t(page.size())));
    // The room record starts at 12 and holds its data length at 0x4C. The length must be checked
    // before the old page is cleared, or the room counted below would be lost.
    KOGPut32(&page[12 + 0x4C], 5);  // one data byte more than the body holds
    EXPECT_FALSE(FillWaitRoomPage(page.data(), uint32_t(page.size())));
    EXPECT_EQ(KOGWaitRoomPage().m_Rooms.size(), 1u);

    std::vector<uint8_t> players(8 + 16, 0);
    KOGPut16(&players[4], 2);  // two players, one there
    EXPECT_FALSE(FillLobbyPlayerList(players.data(), uint32_t(players.size())));
    std::vector<uint8_t> channels(2, 0);
    KOGPut16(&channels[0], 1);
    EXPECT_FALSE(FillChannelInfo(channels.data(), 2));
}

TEST_F(KOGNetData, PlayerListsKeepTheFirstEntryAndMarkTheMaster) {
    std::vector<uint8_t> lobby(8, 0);
    KOGPut16(&lobby[4], 2);
    // Both entries carry user id 42 and differ in their second word, 0 and 1, which tells which
    // one was kept. The first also has two data bytes, so it is 18 bytes long and the second
    // starts at 8 + 18 = 26.
    for (int i = 0; i < 2; ++i) {
        std::vector<uint8_t> e(16, 0);
        KOGPut32(&e[0], 42);
        KOGPut32(&e[4], uint32_t(i));
        if (i == 0) {
            KOGPut32(&e[12], 2);
            e.push_back(5);
            e.push_back(6);
        }
        lobby.insert(lobby.end(), e.begin(), e.end());
    }
    ASSERT_TRUE(FillLobbyPlayerList(lobby.data(), uint32_t(lobby.size())));
    ASSERT_EQ(KOGLobbyPlayers().m_Players.size(), 1u);
    EXPECT_EQ(KOGLobbyPlayers().m_Players[42]->m_nSecondWord, 0u);
    EXPECT_EQ(KOGLobbyPlayers().m_Players[42]->m_Data.size(), 2u);

    std::vector<uint8_t> room(8, 0);
    // The word at 4 is stored as m_nRoomWord. Byte 6 names the master by slot, and byte 7 is the
    // number of entries.
    KOGPut16(&room[4], 0x77);
    room[6] = 2;  // master slot
    room[7] = 2;
    for (uint8_t slot : {0, 2}) {
        std::vector<uint8_t> e(16, 0);
        e[0] = slot;
        KOGPut32(&e[4], 100u + slot);
        room.insert(room.end(), e.begin(), e.end());
    }
    ASSERT_TRUE(FillRoomPlayerList(room.data(), uint32_t(room.size())));
    EXPECT_EQ(KOGRoomPlayers().GetPlayerCount(), 2u);
    EXPECT_FALSE(KOGRoomPlayers().GetPlayerAt(0)->m_bMaster);
    // The index counts list entries, not slots: entry 1 is the player in slot 2, the master slot.
    EXPECT_TRUE(KOGRoomPlayers().GetPlayerAt(1)->m_bMaster);
    EXPECT_TRUE(KOGRoomPlayers().GetPlayerAt(0)->m_Data.empty());
    EXPECT_EQ(KOGRoomPlayers().m_nRoomWord, 0x77u);
}

}  // namespace
