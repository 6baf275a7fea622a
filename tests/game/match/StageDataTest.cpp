// The stage data's own rules: the level draw, the half switch, the player list by team
// composition, the excluded items, the goal lookups and the location tables.

#include <gtest/gtest.h>

#include "game/match/MatchTestSupport.h"
#include "match/StageData.h"

namespace {

using matchtest::MatchWorld;
using matchtest::NextRandom;

// A stage without files (the map is not in the table; its reports are expected).
std::unique_ptr<CStageData> EmptyStage() {
    CStageSetup setup;
    setup.m_ChannelId = 2;
    return std::make_unique<CStageData>(setup);
}

TEST(StageData, TheLevelOfADrawFollowsTheChannelTable) {
    const struct {
        int32_t channel, r, level;
    } cases[] = {{3, 0, 2},  {3, 30, 2}, {3, 31, 3}, {3, 90, 3}, {3, 91, 4}, {3, 99, 4},
                 {4, 10, 2}, {4, 11, 3}, {4, 40, 3}, {4, 41, 4}, {4, 80, 4}, {4, 81, 5},
                 {5, 0, 3},  {5, 20, 3}, {5, 21, 4}, {5, 70, 4}, {5, 71, 5}, {1, 10, 2},
                 {1, 11, 3}, {7, 50, 3}, {7, 51, 4}, {7, 90, 4}, {7, 91, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(CStageData::LevelOfDraw(c.channel, c.r), c.level) << c.channel << " " << c.r;
}

TEST(StageData, OnlyChannelsWithoutAFixedLevelDrawFromTheSharedGenerator) {
    MatchWorld world(MODE_NORMAL, 4242);
    CStageSetup setup;
    setup.m_LevelOverride = 5;
    setup.m_ChannelId = 2;
    EXPECT_EQ(CStageData::DrawLevel(setup), 2);
    setup.m_ChannelId = 6;
    EXPECT_EQ(CStageData::DrawLevel(setup), 5);
    EXPECT_EQ(world.Client().m_nRandomSeed, 4242u);
    setup.m_ChannelId = 3;
    uint32_t seed = 4242;
    const int32_t r = NextRandom(seed) % 100;
    EXPECT_EQ(CStageData::DrawLevel(setup), CStageData::LevelOfDraw(3, r));
    EXPECT_EQ(world.Client().m_nRandomSeed, seed);
    // The quest mode's level holds on every channel, without a draw.
    SYSTEMINFO->m_ModeType = MODE_QUEST;
    EXPECT_EQ(CStageData::DrawLevel(setup), 5);
    EXPECT_EQ(world.Client().m_nRandomSeed, seed);
}

CMapLocation PlayerPlace(float x, float angle) {
    CMapLocation location;
    for (const char* half : {"First", "Half", "Second"}) {
        CLocationWords10& place = location.Property(OrvoString(half));
        place.SetPosition(OrvoVec3(x, 0, half[0] == 'S' ? -1.0f : 1.0f));
        place.SetFloat(3, angle);
    }
    return location;
}

TEST(StageData, SetHalfMovesGoalsAndKeepersOnlyForTheHalvesAndTheParticipantsAlways) {
    MatchWorld world;
    std::unique_ptr<CStageData> stage = EmptyStage();
    CStageGoal goal;
    goal.m_Direction = OrvoVec3(0, 0, 1);
    goal.m_TeamByHalf[OrvoString("First")] = 0;
    goal.m_TeamByHalf[OrvoString("Second")] = 1;
    stage->m_Goals.Append(goal);
    CMapLocation keeper;
    keeper.SetInt(1, 1);
    for (int i = 0; i < CLocationWords10::kCount; ++i)
        keeper.Property(OrvoString("Second")).SetFloat(i, float(i + 1));
    stage->m_KeeperLocations.Append(keeper);
    stage->m_PlayerList.Append(PlayerPlace(3, 0.5f));

    // Before any half: team 0, zero posts.
    EXPECT_EQ(stage->m_Goals[0].m_PostA, OrvoVec3(0, 0, 0));
    stage->SetHalf(OrvoString("First"));
    EXPECT_EQ(stage->m_Goals[0].m_Team, 0);
    EXPECT_EQ(stage->m_Goals[0].m_PostA, OrvoVec3(-2, 0, 0));
    EXPECT_EQ(stage->m_Goals[0].m_PostB, OrvoVec3(2, 0, 0));
    EXPECT_EQ(stage->m_PlayerList[0].m_Position, OrvoVec3(3, 0, 1));
    stage->SetHalf(OrvoString("Second"));
    EXPECT_EQ(stage->m_Goals[0].m_Team, 1);
    EXPECT_EQ(stage->GetGoalPosition(1), OrvoVec3(0, 0, 0));
    EXPECT_EQ(stage->m_KeeperLocations[0].m_Position, OrvoVec3(1, 2, 3));
    EXPECT_FLOAT_EQ(stage->m_KeeperLocations[0].GetAngle(), 4.0f);
    EXPECT_FLOAT_EQ(stage->m_KeeperLocations[0].GetFloat(7), 10.0f);
    EXPECT_EQ(stage->m_KeeperLocations[0].GetTeam(), 1);  // the team stays
    EXPECT_EQ(stage->m_PlayerList[0].m_Position, OrvoVec3(3, 0, -1));
    // "Half" moves the participants only.
    stage->m_Goals[0].m_Team = 7;
    stage->SetHalf(OrvoString("Half"));
    EXPECT_EQ(stage->m_Goals[0].m_Team, 7);
    EXPECT_EQ(stage->m_KeeperLocations[0].m_Position, OrvoVec3(1, 2, 3));
    EXPECT_EQ(stage->m_PlayerList[0].m_Position, OrvoVec3(3, 0, 1));
    // Lookups without a match give zero vectors.
    EXPECT_EQ(stage->GetGoalDirection(5), OrvoVec3(0, 0, 0));
    EXPECT_EQ(stage->GetGoalPositionAt(-1), OrvoVec3(0, 0, 0));
    EXPECT_EQ(stage->GetGoalDirectionAt(1), OrvoVec3(0, 0, 0));
}

TEST(StageData, ThePlayerListTakesEachTeamsPlacesByItsComposition) {
    MatchWorld world;
    std::unique_ptr<CStageData> stage = EmptyStage();
    for (int place = 0; place < 9; ++place) {
        stage->m_HomePlayers.FindOrAdd(OrvoString(("H" + std::to_string(place)).c_str())) =
            PlayerPlace(float(place), 0);
        stage->m_AwayPlayers.FindOrAdd(OrvoString(("A" + std::to_string(place)).c_str())) =
            PlayerPlace(float(100 + place), 0);
    }
    // Home: one attacker, two defenders (code 102: places 1, 6, 8); away: two attackers (200:
    // 0 and 2) in ascending order of their keys, and a helper the code does not place.
    CStageParticipants participants = {
        {1, {0, 0, 0}}, {2, {0, 1, 2}}, {3, {0, 2, 2}}, {4, {1, 4, 0}}, {5, {1, 3, 0}}};
    stage->BuildPlayerList(participants);
    stage->SetHalf(OrvoString("First"));
    ASSERT_EQ(stage->m_PlayerList.Num(), kPlayerListSlots);
    EXPECT_FLOAT_EQ(stage->m_PlayerList[0].m_Position.x, 1.0f);
    EXPECT_FLOAT_EQ(stage->m_PlayerList[1].m_Position.x, 6.0f);
    EXPECT_FLOAT_EQ(stage->m_PlayerList[2].m_Position.x, 8.0f);
    EXPECT_FLOAT_EQ(stage->m_PlayerList[4].m_Position.x, 100.0f);
    EXPECT_FLOAT_EQ(stage->m_PlayerList[3].m_Position.x, 102.0f);
    EXPECT_EQ(stage->m_PlayerList[5].GetTeam(), -1);  // nobody there: the default

    EXPECT_EQ(CStageData::GetFormationSlots(102), 1 << 1 | 1 << 6 | 1 << 8);
    EXPECT_EQ(CStageData::GetFormationSlots(300), 7);
    EXPECT_EQ(CStageData::GetFormationSlots(4), 4);  // not in the table: the code is the mask
    // A place beyond the listed ones, and a slot outside 0 to 5.
    std::unique_ptr<CStageData> bare = EmptyStage();
    bare->m_HomePlayers.FindOrAdd(OrvoString("only")) = PlayerPlace(9, 1);
    bare->BuildPlayerList({{1, {0, 0, 2}}, {2, {0, 9, 0}}});
    EXPECT_EQ(bare->m_PlayerList[0].GetTeam(), -1);
    EXPECT_TRUE(world.Reported("slot 9 outside 0 to 5"));
    bare->AppendAllPlayerLocations();
    EXPECT_EQ(bare->m_PlayerList.Num(), 7);
}

// A stage says why no match can be played on it: no scene to build, too few start places of a
// team for the participants it has, no goalkeeper, no goal of a team in a half; nothing when
// one can.
TEST(StageData, AStageWithoutAScenePlacesOrKeepersSaysWhyItCannotBePlayed) {
    MatchWorld world;
    std::unique_ptr<CStageData> stage = EmptyStage();
    const CStageParticipants twoAside = {{0, {0, 0, 0}}, {1, {1, 1, 0}}, {2, {0, 2, 1}}, {3, {1, 3, 1}}};
    EXPECT_NE(stage->Unplayable(twoAside).find("gives no scene to build"), std::string::npos);
    stage->m_SceneTemplate = OrvoString("layout.ovm");
    for (const char* place : {"0", "1"}) {
        stage->m_HomePlayers.FindOrAdd(OrvoString("H") + place) = PlayerPlace(1, 0);
        stage->m_AwayPlayers.FindOrAdd(OrvoString("A") + place) = PlayerPlace(2, 1);
    }
    // An attacker and a helper a side: the helper's place (3) is beyond the two places listed.
    EXPECT_NE(stage->Unplayable(twoAside).find("gives the home team 2 start places, too few for its players"),
              std::string::npos)
        << stage->Unplayable(twoAside);
    EXPECT_NE(stage->Unplayable({{0, {0, 0, 0}}, {1, {1, 1, 0}}}).find("places no goalkeeper"),
              std::string::npos);
    stage->m_KeeperLocations.Append(CMapLocation());
    stage->m_KeeperConfigs.Append(CKeeperConfig());
    // Each team needs a goal to defend in each half.
    CStageGoal goal;
    goal.m_TeamByHalf[OrvoString("First")] = 0;
    goal.m_TeamByHalf[OrvoString("Second")] = 1;
    stage->m_Goals.Append(goal);
    EXPECT_NE(stage->Unplayable({{0, {0, 0, 0}}, {1, {1, 1, 0}}})
                  .find("gives the away team no goal to defend in the first half"),
              std::string::npos);
    goal.m_TeamByHalf[OrvoString("First")] = 1;
    stage->m_Goals.Append(goal);
    EXPECT_NE(stage->Unplayable({{0, {0, 0, 0}}, {1, {1, 1, 0}}})
                  .find("gives the home team no goal to defend in the second half"),
              std::string::npos);
    stage->m_Goals[1].m_TeamByHalf[OrvoString("Second")] = 0;
    EXPECT_EQ(stage->Unplayable({{0, {0, 0, 0}}, {1, {1, 1, 0}}}), "");
    // Two attackers take the places 0 and 2.
    EXPECT_NE(stage->Unplayable({{0, {1, 1, 0}}, {1, {1, 3, 0}}}).find("away team 2 start places"),
              std::string::npos);
}

TEST(StageData, TablesFindOrAddAndHashNamesByTheirCharacters) {
    EXPECT_EQ(StageData_NameHash("ab"), 119 * 'a' + 120 * 'b');
    EXPECT_EQ(StageData_NameHash("\xFF"), -119);  // characters are signed bytes
    EXPECT_EQ(StageData_NameHash(""), 0);
    CPlayerLocationTable table;
    CMapLocation& added = table.FindOrAdd(OrvoString("new"));
    EXPECT_EQ(added.GetTeam(), -1);
    EXPECT_EQ(added.m_Position, OrvoVec3(0, 0, 0));
    EXPECT_TRUE(added.m_Properties.empty());
    // Many names on one table keep their order and their entries.
    for (int i = 0; i < 100; ++i) table.FindOrAdd(OrvoString(std::to_string(i).c_str())).SetInt(0, i);
    ASSERT_EQ(table.Num(), 101);
    EXPECT_EQ(table.FindOrAdd(OrvoString("42")).GetInt(0), 42);
    EXPECT_STREQ(table.At(43).m_Key.c_str(), "42");
    CAttackArrowTable arrows;
    const LocationInfo& arrow = arrows.FindOrAdd(3).FindOrAdd(OrvoString("Half"));
    EXPECT_TRUE(arrow.m_Effect.IsEmpty());
    EXPECT_FLOAT_EQ(arrow.m_Yaw, 0.0f);
}

}  // namespace
