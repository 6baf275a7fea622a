// The quest result panel's attribute bar: the fill as a table of starts and targets, and the
// quest mode's result step showing the panel once and filling the bar frame by frame from the
// character's record before the match to the one after it, on the demo data's layout.

#include <gtest/gtest.h>

#include <memory>

#include "game/gui/ProgressStage.h"
#include "hud/HudBuilder.h"
#include "hud/QuestResultPanel.h"
#include "match/modes/GameMode.h"

namespace {

int32_t NeedThirty(int, int) {
    return 30;
}
int32_t NeedNothing(int, int) {
    return 0;
}

// Frames until the fill stops (bounded), and the bar as it ended.
int Fill(CQuestBar& bar, int32_t (*need)(int, int)) {
    int frames = 0;
    while (CQuestResultPanel::StepBar(bar, need, 0) && frames < 1000) ++frames;
    return frames;
}

TEST(QuestBar, FillsLevelByLevelAndStopsExactlyAtTheTarget) {
    struct Case {
        uint32_t level, points, targetLevel, targetPoints;
        int32_t (*need)(int, int);
        int frames;
        bool levelUp;
    };
    const Case cases[] = {
        {3, 24, 5, 6, &NeedThirty, 14, true},   // two level-ups: 27, 30 | 3 .. 30 | 3, 6
        {3, 24, 3, 29, &NeedThirty, 2, false},  // 27, then 30 clipped to 29
        {3, 24, 3, 24, &NeedThirty, 0, false},  // nothing to fill
        {3, 24, 5, 6, &NeedNothing, 1, false},  // no need known: straight to the target
        {5, 6, 3, 24, &NeedThirty, 1, false},   // a record below the start: straight to it
    };
    for (const Case& c : cases) {
        CQuestBar bar;
        bar.m_Level = c.level;
        bar.m_Points = c.points;
        bar.m_TargetLevel = c.targetLevel;
        bar.m_TargetPoints = c.targetPoints;
        bar.m_bAnimating = true;
        EXPECT_EQ(Fill(bar, c.need), c.frames) << c.level << "/" << c.points << " -> " << c.targetLevel;
        EXPECT_FALSE(bar.m_bAnimating);
        EXPECT_EQ(bar.m_Level, c.targetLevel);
        EXPECT_EQ(bar.m_Points, c.targetPoints);
        EXPECT_EQ(bar.m_bLevelUp, c.levelUp);
    }
    CQuestBar full;
    full.m_Level = 10;
    EXPECT_FLOAT_EQ(CQuestResultPanel::BarWidth(full, 30), 206.0f);
    full.m_Level = 4;
    full.m_Points = 15;
    EXPECT_FLOAT_EQ(CQuestResultPanel::BarWidth(full, 30), 103.0f);
    EXPECT_FLOAT_EQ(CQuestResultPanel::BarWidth(full, 0), 206.0f);
}

class QuestResult : public progresstest::ProgressStage {
protected:
    static constexpr int32_t kQuest = 9001;

    void SetUp() override {
        ProgressStage::SetUp();
        if (HasFatalFailure() || SYSTEMINFO == nullptr) return;
        for (int32_t& need : SYSTEMINFO->m_LevelUpTable.Body[0]) need = 30;
        CQuestObjectivesInfo objectives;
        objectives.Formula[0] = 1;  // at least
        objectives.value[0] = 1;
        SYSTEMINFO->m_ObjectivesTable[OrvoString("result_test")] = objectives;
        CQuestInfo& quest = SYSTEMINFO->m_QuestTable[kQuest];
        quest.Objective = OrvoString("result_test");
        quest.Level = 2;
        quest.Grades[0].Grade = 0;
        quest.Grades[0].BonusType = 0;  // heart
        quest.Grades[0].BonusValue = 1205;
        SetHeart(3, 24);
        Hud_Install();
        SYSTEMINFO->m_ModeType = MODE_QUEST;
        m_pMode = std::make_unique<QuestMode>();
        m_pMode->m_QuestId = kQuest;
        CHudBuilder::BuildPanels(*m_pMode, false);
    }
    void TearDown() override {
        m_pMode.reset();
        Hud_Uninstall();
        if (SYSTEMINFO != nullptr) {
            SYSTEMINFO->m_QuestTable.erase(kQuest);
            SYSTEMINFO->m_ObjectivesTable.erase(OrvoString("result_test"));
            for (int32_t& need : SYSTEMINFO->m_LevelUpTable.Body[0]) need = 0;
            SYSTEMINFO->m_ModeType = 0;
        }
        ProgressStage::TearDown();
    }
    // The heart's level (attribute code 2) and training experience in the character's record.
    void SetHeart(uint8_t level, int32_t points) {
        SetLevel(2, level);
        Block_WriteI32(Own().m_Data, 908, points);
    }
    // The mode at the point of its result step where the fade may start.
    void EndForResult() {
        m_pMode->m_MatchPhase = PHASE_ENDED;
        m_pMode->m_EndReason = END_RESULT;
        m_pMode->m_bResultFade = true;
        const int32_t fps = int32_t(SETTINGS->GetFps());
        const int32_t fade = int32_t(SETTINGS->GetFadeTime());
        m_pMode->m_EndPhaseLength = fade + 3;
        m_pMode->m_EndPhaseCounter = 3 * fps;
    }

    std::unique_ptr<QuestMode> m_pMode;
};

TEST_F(QuestResult, TheResultStepShowsThePanelOnceAndFillsTheBarToTheNewRecord) {
    CQuestResultPanel* panel = MatchPanel_As<CQuestResultPanel>(m_pMode->m_Panels[4].m_pPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(m_pMode->IsSwitchOn(4));
    SetHeart(5, 6);  // the record the server sent after the match
    m_pMode->m_Stats[0] = 1;
    EndForResult();
    const int32_t counter = m_pMode->m_EndPhaseCounter;
    m_pMode->ShutCB();
    ASSERT_TRUE(m_pMode->IsSwitchOn(4));
    EXPECT_TRUE(panel->IsSuccess());
    EXPECT_TRUE(Shown("gui_questresult_success_bg"));
    EXPECT_EQ(Property("gui_questresult_success_reward_icon", "Image"), "set:questsucceed_07 image:heart");
    EXPECT_EQ(Property("gui_questresult_info_difficulty", "Image"), "set:questsucceed_05 image:c");
    EXPECT_TRUE(Shown("gui_questresult_success_reward_num_3"));  // 1205: the thousands digit
    EXPECT_EQ(Property("gui_questresult_success_reward_num_3", "Image"), "set:questsucceed_05 image:1");
    EXPECT_FALSE(Shown("gui_questresult_success_levelup"));
    // The step waits while the panel is on: the counter stands and the bar fills.
    int frames = 0;
    while (panel->GetBar().m_bAnimating && frames < 100) {
        m_pMode->ShutCB();
        ++frames;
    }
    EXPECT_EQ(m_pMode->m_EndPhaseCounter, counter + 1);
    EXPECT_LT(frames, 100);
    EXPECT_EQ(panel->GetBar().m_Level, 5u);
    EXPECT_EQ(panel->GetBar().m_Points, 6u);
    EXPECT_TRUE(Shown("gui_questresult_success_levelup"));
    EXPECT_EQ(Text("gui_questresult_success_reward_lv1"), "5");
    EXPECT_EQ(Text("gui_questresult_success_reward_lv2"), "6");
    EXPECT_EQ(Text("gui_questresult_success_reward_9999"), "6/30");
    // Quit lets the step go on; the panel is not shown again.
    Fire("gui_questresult_button_quit", "MouseClick");
    EXPECT_FALSE(m_pMode->IsSwitchOn(4));
    EXPECT_TRUE(panel->WasShown());
}

}  // namespace
