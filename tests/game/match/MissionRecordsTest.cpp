// The mission's description records: their defaults, deep copies, the current mission's record
// and the mission camera's scrolling rule.

#include <gtest/gtest.h>

#include "match/MissionRecords.h"
#include "match/MissionTable.h"

namespace {

TEST(MissionRecords, DefaultsAndCopiesAreTheirOwn) {
    const MissionObjectInfo object;
    EXPECT_EQ(object.m_Id, -1);
    EXPECT_TRUE(object.m_Flags[0] && object.m_Flags[1] && !object.m_Flags[2]);
    MissionNpcInfo npc;
    EXPECT_EQ(npc.m_Id, -1);
    EXPECT_STREQ(npc.m_strDefaultAnimation.c_str(), "breathing");
    int shared = 0;
    npc.m_strModel = "monk";
    npc.m_pFirst = &shared;
    MissionNpcEntry entries;
    entries[3] = npc;
    npc.m_strModel = "changed";
    EXPECT_STREQ(entries[3].m_strModel.c_str(), "monk");
    EXPECT_EQ(entries[3].m_pFirst, &shared);  // the pointer fields as they are
    MissionProcessInfo process;
    process.m_Script.m_strFirst = "a";
    const MissionProcessInfo copy = process;
    process.m_Script.m_strFirst = "b";
    EXPECT_STREQ(copy.m_Script.m_strFirst.c_str(), "a");
}

TEST(MissionRecords, TheCurrentMissionAndItsCamera) {
    MissionTable table;
    MissionInfo info;
    info.MISSIONID = 7;
    info.Name = "seven";
    table.m_Missions[7] = info;
    EXPECT_STREQ(MissionRecords_Current(table, 7).Name.c_str(), "seven");
    EXPECT_EQ(MissionRecords_Current(table, 69).MISSIONID, 69);
    EXPECT_EQ(&MissionRecords_Current(table, 8), &table.FindById(8));
    for (int32_t camera : {0, 10, 11, 12}) EXPECT_EQ(MissionRecords_ScrollsCamera(camera), camera == 11);
}

}  // namespace
