// The mission's data records: their defaults, deep copies, the current mission's record
// and the mission camera's scrolling rule.

#include <gtest/gtest.h>

#include "match/MissionRecords.h"
#include "match/MissionTable.h"

namespace {

TEST(MissionRecords, DefaultsAndCopiesAreTheirOwn) {
    const MissionNpcInfo npc;
    EXPECT_STREQ(npc.DefaultAnim.c_str(), "breathing");
    EXPECT_EQ(MissionAIPlayerInfo().AIStyle, 1001);
    const MissionProcessInfo defaults;
    EXPECT_EQ(defaults.CameraType, kMissionNoCamera);
    EXPECT_EQ(defaults.PlayerItemSlotMax, 3);
    EXPECT_EQ(defaults.GoalLayer, -1);
    MissionProcessInfo process;
    process.Npcs[3].Model = "monk";
    // The copy is taken before the source changes, so if the two shared NPC data, its Model would
    // read "changed" below instead of "monk".
    const MissionProcessInfo copy = process;
    process.Npcs[3].Model = "changed";
    EXPECT_STREQ(copy.Npcs.at(3).Model.c_str(), "monk");
}

TEST(MissionRecords, TheCurrentMissionAndItsCamera) {
    MissionTable table;
    MissionInfo info;
    info.MISSIONID = 7;
    info.Name = "seven";
    table.m_Missions[7] = info;
    EXPECT_STREQ(MissionRecords_Current(table, 7).Name.c_str(), "seven");
    // Id 69 is not added above, yet the record that comes back must carry the id asked for.
    EXPECT_EQ(MissionRecords_Current(table, 69).MISSIONID, 69);
    // Addresses are compared, not contents: a copy of the record FindById returns would fail.
    EXPECT_EQ(&MissionRecords_Current(table, 8), &table.FindById(8));
    // 10 and 12 sit on either side of 11, so a range check in place of an exact match would fail.
    for (int32_t camera : {0, 10, 11, 12}) EXPECT_EQ(MissionRecords_ScrollsCamera(camera), camera == 11);
}

}  // namespace
