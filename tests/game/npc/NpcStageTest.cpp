// The characters' side of a stage as a mode builds it from its stage data: the lists filled from
// the map's entries and files, the kick-off, the main task's clock, and the frame hash.

#include <gtest/gtest.h>

#include "actor/Action.h"
#include "game/npc/NpcTestSupport.h"
#include "match/MatchRandom.h"
#include "npc/NpcStage.h"

namespace {

class NpcStageTest : public npctest::NpcEngineTest {};

TEST_F(NpcStageTest, BuildsTheStagesCharacters) {
    for (const CMapNpcInfo& info : Entries(demo::kHanRiverNpcs, 3)) m_pStage->m_MapNpcs.Append(info);
    m_pStage->m_MapTaskNames.Append(OrvoString("CarTask_HR"));
    m_pStage->m_SpectatorSettingFile = OrvoString(MapFile(demo::kMapSpectatorsPattern, "pitch").c_str());
    DropLists();
    MakeLists();
    {
        CNpcStage stage(m_pRoot);
        stage.Build(*m_pStage, "pitch", 0, true);
        EXPECT_EQ(stage.Npcs().GetCount(), 3);
        EXPECT_EQ(stage.Npcs().GetTaskCount(), 1);
        EXPECT_EQ(stage.Spectators().GetCount(), 2);
        EXPECT_EQ(stage.Crowd().GetCount(), 4);
        // The spectators are part of the frame hash while the stage lives.
        const uint64_t with = MatchHash_Frame(nullptr);
        MatchHash_Unregister(&stage);
        EXPECT_NE(MatchHash_Frame(nullptr), with);
        MatchHash_Register(&stage);
        EXPECT_EQ(MatchHash_Frame(nullptr), with);

        CSpectator* fan = dynamic_cast<CSpectator*>(stage.Spectators().Get(0));
        ASSERT_NE(fan, nullptr);
        fan->m_Actions.assign(
            1, SpectatorActionEntry{SpectatorActionEntry::CHEERING, 1, {OrvoString("cheer_P")}});
        stage.OnMatchClock(901);
        EXPECT_FALSE(fan->m_bBusy);
        stage.OnMatchClock(1800);
        EXPECT_TRUE(fan->m_bBusy);
        stage.ResetForKickOff();
        EXPECT_FALSE(fan->m_bBusy);
        stage.SaveAll();
        stage.RestoreAll();
        stage.RemoveDead();
        EXPECT_EQ(stage.Npcs().GetCount(), 3);

        // The mission mode's stage has no spectators.
        CNpcStage mission(nullptr);
        mission.Build(*m_pStage, "pitch", 0, false);
        EXPECT_EQ(mission.Spectators().GetCount(), 0);
        EXPECT_EQ(mission.Crowd().GetCount(), 0);
    }
}

}  // namespace
