// The match setups belong to the game's context: a match the room handed over and the result it
// ended with go when the context goes, and the next game's setups start empty.

#include <gtest/gtest.h>

#include "data/SystemInfo.h"
#include "loading/MatchSetup.h"
#include "loading/RoomMatchStart.h"
#include "state/GameContext.h"

namespace {

void ExpectEmpty(const CMatchModeSetup& setup, int32_t type) {
    SCOPED_TRACE(type);
    EXPECT_EQ(setup.m_MapId, 0);
    EXPECT_EQ(setup.m_LocalSlot, 0);
    EXPECT_EQ(setup.m_RoomMode, 0);
    EXPECT_EQ(setup.m_GameInit, 0u);
    EXPECT_EQ(setup.m_QuestValues[0], 0);
    EXPECT_TRUE(setup.m_Players.empty());
    EXPECT_TRUE(setup.m_Computers.empty());
    EXPECT_EQ(setup.m_Result.valid, 0);
    EXPECT_EQ(setup.m_EndState, 0);
}

TEST(MatchSetups, TheNextGameStartsWithEmptySetups) {
    {
        CGameContextScope game;
        CRoomMatchSetup room;
        room.mapId = 7;
        room.ownSeat = 2;
        room.mode = 3;
        room.value = 11;
        room.players[2].seat = 2;
        room.computers[4].computer = true;
        CRoomMatchStart().OnRoomGameInit(room);
        CMatchModeSetup& normal = MatchSetup(MODE_NORMAL);
        ASSERT_EQ(normal.m_MapId, 7);
        ASSERT_EQ(normal.m_LocalSlot, 2);
        ASSERT_EQ(normal.m_Players.size(), 1u);
        normal.m_Result.valid = 1;
        normal.m_EndState = 1;
        MatchSetup(MODE_QUEST).m_QuestValues[0] = 5;
    }
    CGameContextScope next;
    EXPECT_TRUE(next.Context().Empty());
    for (int32_t type : {MODE_NORMAL, MODE_PRACTICE, MODE_MISSION, MODE_QUEST})
        ExpectEmpty(MatchSetup(type), type);
}

}  // namespace
