// The quest result panel's attribute bar: the fill as a table of starts and targets, and the
// quest mode's result step showing the panel once and filling the bar frame by frame from the
// character's record before the match to the one after it, on the demo data's layout.

#include <gtest/gtest.h>

#include <memory>

#include "game/gui/progress/ProgressStage.h"
#include "gui/shared/ProgressAccount.h"
#include "hud/HudBuilder.h"
#include "hud/HudText.h"
#include "hud/QuestResultPanel.h"
#include "modes/GameMode.h"
#include "platform/TextCodec.h"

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

TEST(QuestReward, TheModesFlagsAndTheRewardStateChooseTextPriceAndPoints) {
    CQuestGrade tier;
    tier.Bonus = OrvoWString(u"Heart +120");
    tier.ExBonus = OrvoWString(u"Heart +240");
    tier.PriceType = 1;
    tier.Price = 50;
    tier.BonusValue = 121;
    tier.BonusEx = 241;
    struct Case {
        bool free, doubled;
        int32_t state;
        const char16_t* text;
        int32_t priceType, price;
        uint32_t points;
    };
    const Case cases[] = {
        {false, false, 0, u"Heart +120", 1, 50, 121},  //
        {true, false, 0, u"Heart +120", -1, 0, 121},   // free: no mark, no price
        {false, true, 0, u"Heart +240", 1, 50, 241},   // double rewards: the double text and points
        {true, true, 0, u"Heart +240", -1, 0, 241},    //
        {false, true, 1, u"Heart +240", 1, 50, 120},   // a long time online halves them
        {false, false, 2, u"Heart +120", 1, 50, 0},    // a longer one cancels them
        {false, false, 3, u"Heart +120", 1, 50, 121},  // another state changes nothing
    };
    for (const Case& c : cases) {
        const CQuestRewardView view = CQuestResultPanel::RewardView(tier, c.free, c.doubled, c.state);
        const std::string label =
            std::to_string(c.free) + std::to_string(c.doubled) + std::to_string(c.state);
        EXPECT_EQ(view.m_Text, std::u16string(c.text)) << label;
        EXPECT_EQ(view.m_PriceType, c.priceType) << label;
        EXPECT_EQ(view.m_Price, c.price) << label;
        EXPECT_EQ(view.m_bFree, c.free) << label;
        EXPECT_EQ(view.m_bDouble, c.doubled) << label;
        EXPECT_EQ(view.m_Points, c.points) << label;
    }
    tier.BonusEx = -1;  // a tier without double-reward points rewards none
    EXPECT_EQ(CQuestResultPanel::RewardView(tier, false, true, 0).m_Points, 0u);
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
        m_pMode->Clock().m_MatchPhase = PHASE_ENDED;
        m_pMode->Clock().m_EndReason = END_RESULT;
        m_pMode->Clock().m_bResultFade = true;
        const int32_t fps = int32_t(SETTINGS->GetFps());
        const int32_t fade = int32_t(SETTINGS->GetFadeTime());
        m_pMode->Clock().m_EndPhaseLength = fade + 3;
        m_pMode->Clock().m_EndPhaseCounter = 3 * fps;
    }

    std::unique_ptr<QuestMode> m_pMode;
};

TEST_F(QuestResult, TheResultStepShowsThePanelOnceAndFillsTheBarToTheNewRecord) {
    CQuestResultPanel* panel = MatchPanel_As<CQuestResultPanel>(m_pMode->Panels().m_Panels[4].m_pPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(m_pMode->IsSwitchOn(4));
    SetHeart(5, 6);  // the record the server sent after the match
    m_pMode->m_Stats[0] = 1;
    EndForResult();
    const int32_t counter = m_pMode->Clock().m_EndPhaseCounter;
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
    EXPECT_EQ(m_pMode->Clock().m_EndPhaseCounter, counter + 1);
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

// Objectives are judged at the whistle: a quest given up before it meets none of them, though
// they held at the moment it was given up.
TEST_F(QuestResult, AQuestGivenUpMeetsNoneOfItsObjectives) {
    CQuestResultPanel* panel = MatchPanel_As<CQuestResultPanel>(m_pMode->Panels().m_Panels[4].m_pPanel);
    ASSERT_NE(panel, nullptr);
    m_pMode->m_Stats[0] = 1;
    m_pMode->m_bGivenUp = true;
    EndForResult();
    m_pMode->ShutCB();
    ASSERT_TRUE(m_pMode->IsSwitchOn(4));
    EXPECT_FALSE(panel->IsSuccess());
    EXPECT_TRUE(Shown("gui_questresult_failed_halfway"));
    ASSERT_EQ(panel->GetObjectiveCount(), 1);
    EXPECT_EQ(Property("gui_questresult_object_yes_01", "Image"), "set:questsucceed_07 image:no");
    EXPECT_EQ(Text("gui_questresult_object_sum"), "0/1");
    Fire("gui_questresult_button_quit", "MouseClick");
}

TEST_F(QuestResult, TheQuestsFlagsComeFromTheCharactersCountersAndShowOnThePanel) {
    CQuestGrade& tier = SYSTEMINFO->m_QuestTable[kQuest].Grades[0];
    tier.PriceType = 1;
    tier.Price = 50;
    tier.Bonus = OrvoWString(u"Heart");
    tier.ExBonus = OrvoWString(u"Heart twice");
    tier.BonusEx = 2410;
    struct Case {
        int16_t freeQuests, doubleRewards;
        bool free, doubled;
        const char* cost;
        const char* reward;
        const char* thousands;
    };
    const Case cases[] = {{0, 0, false, false, "50", "Heart", "1"},
                          {2, 0, true, false, nullptr, "Heart", "1"},
                          {0, 3, false, true, "50", "Heart twice", "2"},
                          {1, 1, true, true, nullptr, "Heart twice", "2"}};
    for (const Case& c : cases) {
        progress::SetQuestCounters(Own(), c.freeQuests, c.doubleRewards);
        ASSERT_TRUE(m_pMode->SetupQuest(kQuest));
        EXPECT_EQ(m_pMode->m_bFreeQuest, c.free) << c.freeQuests;
        EXPECT_EQ(m_pMode->m_bDoubleRewards, c.doubled) << c.doubleRewards;
        m_pMode->m_Stats[0] = 1;
        m_pMode->Panels().SetPanelShown(4, true);
        // A free quest's text is the data's "Free" (text 5011).
        EXPECT_EQ(Text("gui_questresult_info_cost_value"),
                  c.free ? platform::Utf16ToUtf8(hudtext::Text(5011)) : std::string(c.cost));
        EXPECT_EQ(Property("gui_questresult_info_cost_type", "Image"),
                  c.free ? "set:Default image:image" : "set:questsucceed_05 image:coin");
        EXPECT_EQ(Text("gui_questresult_info_reward"), c.reward);
        EXPECT_EQ(Shown("gui_questresult_success_doublereward"), c.doubled);
        EXPECT_EQ(Property("gui_questresult_success_reward_num_3", "Image"),
                  std::string("set:questsucceed_05 image:") + c.thousands);
        m_pMode->Panels().SetPanelShown(4, false);
    }
}

}  // namespace
