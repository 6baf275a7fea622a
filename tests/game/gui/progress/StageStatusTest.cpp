// The player status screen on the demo data: its windows and handlers, statistics with shares
// and averages, the grade bars and their labels, the attribute lines with their bonuses, the
// training levels of the parts, the view remembered per character, the self comment through
// the word filter, and closing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/gui/ScreenWidgetNames.h"
#include "game/gui/progress/ProgressStage.h"
#include "gui/GUIState.h"
#include "gui/menu/StageMessage.h"
#include "gui/progress/StageStatus.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ProgressAccount.h"
#include "gui/shared/SocialWidgets.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/ShakeCamera.h"

namespace {

class StatusScreen : public progresstest::ProgressStage {
protected:
    void SetUp() override {
        ProgressStage::SetUp();
        // The view is remembered in the user's data folder: keep it in the test's own.
        const char* old = std::getenv("XDG_DATA_HOME");
        m_OldDataHome = old != nullptr ? old : "";
        m_bHadDataHome = old != nullptr;
        setenv("XDG_DATA_HOME", m_Data.Path().c_str(), 1);
    }
    void TearDown() override {
        ProgressStage::TearDown();
        if (m_bHadDataHome)
            setenv("XDG_DATA_HOME", m_OldDataHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    CStageStatus& Screen() { return *GUIState()->GetStageAs<CStageStatus>(STAGE_STATUS); }
    void Open() { GUIState()->ChangeStage(STAGE_STATUS, 0); }
    void SetStat(progress::EStatistic field, int32_t value) {
        Block_WriteI32(Own().m_Data, size_t(field), value);
    }
    static float Width(const std::string& window) { return gui::Widget(window).GetSize(false).width; }

    std::string m_OldDataHome;
    bool m_bHadDataHome = false;
};

TEST_F(StatusScreen, EveryNameTheScreenLooksUpExistsAndEveryHandlerIsBound) {
    for (const std::string& name : screenwidgets::Status())
        EXPECT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
    EXPECT_EQ(Screen().GetHandlerMap().size(), 9u);
    for (const auto& [name, functor] : Screen().GetHandlerMap()) EXPECT_NE(functor, nullptr) << name;
    Open();
    EXPECT_EQ(Text("gui_name_player_name"), "Kim");
    EXPECT_EQ(Data("gui_button_mode_complex"), 1u);
    EXPECT_EQ(Data("gui_button_mode_simple"), 0u);
    EXPECT_TRUE(Shown("gui_status_normal"));
    EXPECT_FALSE(Shown("gui_status_advance"));
    EXPECT_FALSE(Shown("gui_statue_self_comment_msg"));
    EXPECT_NE(Screen().GetPlayerChart(), nullptr);
    ExpectNoUnknownWindows();
}

TEST_F(StatusScreen, StatisticsShowCountsSharesAveragesAndTheBirthday) {
    const struct {
        int32_t games, wins, goals;
        std::string winShare, goalAverage;
    } cases[] = {
        {7, 3, 14, "(42.8%)", "2.00"},                                 // cut to the tenth: 42.857...
        {12, 2, 0, "(16.6%)", "0.00"}, {200, 0, 1, "(0.0%)", "0.01"},  // a small average that is not nothing
        {0, 0, 0, "(0.0%)", "0.00"},   {3, 3, 1, "(100.0%)", "0.33"},
    };
    // The birthday as the character screen shows it, century and all.
    const char birthday[] = "2001-04-01";
    std::copy(std::begin(birthday), std::end(birthday), Own().m_Data + 68);
    for (const auto& c : cases) {
        SetStat(progress::STAT_GAMES, c.games);
        SetStat(progress::STAT_WINS, c.wins);
        SetStat(progress::STAT_GOALS, c.goals);
        Open();
        EXPECT_EQ(Text("gui_total_games"), std::to_string(c.games));
        EXPECT_EQ(Text("gui_win_games_former"), std::to_string(c.wins));
        EXPECT_EQ(Text("gui_win_games_later"), c.winShare) << c.games;
        EXPECT_EQ(Text("gui_goals_games_later"), c.goalAverage) << c.games;
        EXPECT_EQ(Text("gui_birthday"), "2001-04-01");
        // The player cards read the record's win rate the same way.
        if (c.games > 0) {
            const std::string card =
                platform::Utf16ToUtf8(social::WinRateText(uint32_t(c.wins), uint32_t(c.games)));
            EXPECT_NE(card.find(c.winShare.substr(1, c.winShare.size() - 3)), std::string::npos) << card;
        }
    }
}

// The largest counts a record holds, of ten digits, fit their windows. The statistics' counts
// were once a sixth of their panel wide and showed 2147483645 wins cut to "474836".
TEST_F(StatusScreen, TheLargestCountsFitTheirWindows) {
    const progress::EStatistic counts[] = {
        progress::STAT_GAMES,        progress::STAT_WINS,        progress::STAT_LOSSES,
        progress::STAT_DRAWS,        progress::STAT_DISCONNECTS, progress::STAT_GOALS,
        progress::STAT_ASSISTS,      progress::STAT_BEST_ATTACK, progress::STAT_BEST_ASSIST,
        progress::STAT_BEST_DEFENCE, progress::STAT_BEST_PLAYER, progress::STAT_GRADE_S,
        progress::STAT_GRADE_A,      progress::STAT_GRADE_B,     progress::STAT_GRADE_C,
        progress::STAT_GRADE_D};
    for (progress::EStatistic field : counts) SetStat(field, 2147483647);
    Open();
    for (const char* stat :
         {"win", "lose", "draw", "goals", "assists", "best_attack", "best_assist", "best_defence",
          "best_player", "sabcd_s", "sabcd_a", "sabcd_b", "sabcd_c", "sabcd_d"}) {
        const std::string window = std::string("gui_") + stat + "_games_former";
        EXPECT_EQ(Text(window), "2147483647") << window;
        ZURIRURI::CWidget widget = gui::Widget(window);
        EXPECT_LE(widget.GetTextExtent(), widget.GetSize(true).width) << window;
    }
    ZURIRURI::CWidget games = gui::Widget("gui_total_games");
    EXPECT_LE(games.GetTextExtent(), games.GetSize(true).width);
}

TEST_F(StatusScreen, GradeBarsStackTheSharesAndOnlyWideSharesAreLabelled) {
    const struct {
        int32_t s, a, b, c, d;
        std::vector<bool> labels;
        float dShare;
    } cases[] = {
        {1, 1, 1, 0, 0, {true, true, true, false, false}, 0.1f},  // the remainder goes to D
        {0, 0, 0, 0, 0, {false, false, false, false, false}, 0.0f},
        {0, 0, 0, 1, 9, {false, false, false, false, true}, 90.0f},
    };
    const char* const grades[5] = {"s", "a", "b", "c", "d"};
    for (const auto& c : cases) {
        SetStat(progress::STAT_GRADE_S, c.s);
        SetStat(progress::STAT_GRADE_A, c.a);
        SetStat(progress::STAT_GRADE_B, c.b);
        SetStat(progress::STAT_GRADE_C, c.c);
        SetStat(progress::STAT_GRADE_D, c.d);
        Open();
        for (int g = 0; g < 5; ++g)
            EXPECT_EQ(Shown(std::string("gui_sabcd_") + grades[g]), c.labels[size_t(g)]) << grades[g];
        EXPECT_NEAR(Width("gui_kuang_d"), c.dShare * 0.002575f, 1e-4f);
        const bool any = c.s + c.a + c.b + c.c + c.d > 0;
        EXPECT_NEAR(Width("gui_kuang_s"), any ? 100.0f * 0.002575f : 0.0f, 1e-4f) << "the top bar holds all";
    }
    SetStat(progress::STAT_GAMES, 3);
    SetStat(progress::STAT_GRADE_S, 1);
    SetStat(progress::STAT_GRADE_A, 1);
    SetStat(progress::STAT_GRADE_B, 1);
    Open();
    EXPECT_EQ(Text("gui_sabcd_s_games_later"), "(33.3%)");
}

TEST_F(StatusScreen, LinesAddEquipmentBoostersAndTheClubAndPartsShowTheirTraining) {
    // Heart A is KICKPOWER (level byte 1, bonus kind 2); record 5 gives 40 percent.
    SYSTEMINFO->m_LevelUpTable.Attributes[progress::ColumnOf("KICKPOWER")][4].Value = 40;
    SetLevel(2, 2);
    Block_WriteU16(Own().m_Data, 958, 9003);  // the heart booster: 3 on both heart lines
    SYSTEMINFO->m_LevelUpTable.Body[progress::PART_HEART][2] = 80;
    Block_WriteI32(Own().m_Data, 908, 20);
    Open();
    EXPECT_EQ(Screen().GetLine(0).level, 2);
    EXPECT_EQ(Screen().GetLine(0).bonus, 3);
    EXPECT_EQ(Screen().GetLine(0).value, 40);
    EXPECT_EQ(Screen().GetLine(1).bonus, 3) << "heart B too";
    EXPECT_EQ(Screen().GetLine(2).bonus, 0) << "brain has no booster";
    EXPECT_EQ(Text("gui_heart_reward_lv_former"), " 2");
    EXPECT_EQ(Text("gui_heart_reward_lv_later"), " 3( 40%)");
    EXPECT_EQ(Text("gui_heart_lv_l"), " 2");
    EXPECT_EQ(Text("gui_heart_lv_s"), " 3");
    EXPECT_EQ(Text("gui_heart_lv_number"), "20/80");
    EXPECT_NEAR(Width("gui_heart_lv_bar"), 20.0f * 206.0f / 80.0f * 0.00125f, 1e-5f);
    EXPECT_FALSE(Shown("max_1"));

    // A level and bonus beyond the table read its last record.
    SYSTEMINFO->m_LevelUpTable.Attributes[progress::ColumnOf("KICKPOWER")][49].Value = 99;
    SetLevel(2, 200);
    Open();
    EXPECT_EQ(Screen().GetLine(0).value, 99);
    // A part at level 10 shows its max window, an empty number and a full bar.
    SetLevel(2, 10);
    Open();
    EXPECT_TRUE(Shown("max_1"));
    EXPECT_EQ(Text("gui_heart_lv_number"), "");
    EXPECT_NEAR(Width("gui_heart_lv_bar"), 0.2575f, 1e-5f);
}

TEST_F(StatusScreen, TheViewIsRememberedPerCharacterAndClosingEndsTheOverlay) {
    CGameApp app(m_Data.Path());
    Open();
    ASSERT_TRUE(GUIState()->IsStageActive(STAGE_STATUS));
    Fire("gui_button_mode_complex", "MouseClick");
    Screen().Update();
    EXPECT_TRUE(Screen().IsComplexView());
    EXPECT_TRUE(Shown("gui_status_advance"));
    EXPECT_FALSE(Shown("gui_status_normal"));
    Fire("gui_button_close", "MouseClick");
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_STATUS));
    EXPECT_EQ(Screen().GetPlayerChart(), nullptr);
    EXPECT_EQ(GUIState()->OverlayMask() & 0x20u, 0u);
    // The view lives in "info.ini" inside the user's data folder, and in no other file.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Data.Path()))
        if (entry.is_regular_file() && entry.path().filename().string().find("info.ini") != std::string::npos)
            files.push_back(entry.path().string());
    const std::string folder = platform::Utf16ToUtf8(GameApp()->GetUserDataFolder());
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(files, std::vector<std::string>{folder + "/info.ini"});
    Open();
    EXPECT_TRUE(Screen().IsComplexView()) << "read back from info.ini";
    // Another character starts simple.
    Fire("gui_button_close", "MouseClick");
    Block_WriteI32(Own().m_Data, 0, int32_t(kCharacter + 7));
    Open();
    EXPECT_FALSE(Screen().IsComplexView());
}

TEST_F(StatusScreen, TheCommentGoesOutCleanOrComesBackMasked) {
    CGameApp app(m_Data.Path());
    Client();
    Open();
    Fire("gui_button_edit", "MouseClick");
    EXPECT_TRUE(Screen().IsEditing());
    gui::SetTextW(gui::Widget("statue_self_comment_text"), u"a badword here");
    Fire("gui_button_comment_ok", "MouseClick");
    EXPECT_TRUE(Screen().IsEditing());
    EXPECT_TRUE(Sent(0x802F).empty());
    EXPECT_EQ(Text("statue_self_comment_text"), "a ******* here");
    EXPECT_EQ(GUIState()->GetStageAs<CStageMessage>(STAGE_MESSAGE)->m_strText, GuiText(2500));
    gui::SetTextW(gui::Widget("statue_self_comment_text"), u"Both feet");
    Fire("gui_button_comment_ok", "MouseClick");
    EXPECT_FALSE(Screen().IsEditing());
    ASSERT_EQ(Sent(0x802F).size(), 1u);
    EXPECT_EQ(Text("gui_edit"), "Both feet");
    EXPECT_EQ(progress::SelfComment(Own()), u"Both feet");
    // The field takes 23 characters outside the Chinese edition.
    EXPECT_EQ(ZURIRURI::CEditboxWidget(gui::Widget("statue_self_comment_text")).GetMaxTextLen(), 23u);
}

TEST_F(StatusScreen, FromTheWaitingRoomTheQuestButtonsAreHidden) {
    GUIState()->EnterMainStage(4);
    Open();
    EXPECT_FALSE(Shown("gui_button_quest"));
    EXPECT_FALSE(Shown("gui_button_quest_bg"));
    GUIState()->EnterMainStage(3);
    Open();
    EXPECT_TRUE(Shown("gui_button_quest"));
    Fire("gui_button_quest", "MouseClick");
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_STATUS));
    EXPECT_TRUE(GUIState()->IsStageActive(STAGE_QUEST));
}

TEST_F(StatusScreen, TheCharactersChartIsDrawnInTheScreensView) {
    for (int code : {1, 2, 5, 6}) SetLevel(code, 20);
    Open();
    ASSERT_NE(Screen().GetPlayerChart(), nullptr);
    // The chart's centre lies at (376, 139) from the view's top left corner; its corners reach
    // 110 x value / 2 = 45 pixels out.
    const unsigned x0 = 376 - 60, y0 = 139 - 60, x1 = 376 + 60, y1 = 139 + 60;
    Draw();
    std::vector<uint32_t> with;
    for (unsigned y = y0; y < y1; ++y)
        for (unsigned x = x0; x < x1; ++x) with.push_back(Pixel(x, y));
    Save("status_chart.png");
    // The same screen without its chart.
    CRadarChartNode* chart = Screen().GetPlayerChart();
    OrvoHierarchy* view = chart->GetParent();
    ASSERT_NE(view, nullptr);
    view->RemoveChild(chart);
    Draw();
    view->AddChild(chart);
    size_t changed = 0, i = 0;
    for (unsigned y = y0; y < y1; ++y)
        for (unsigned x = x0; x < x1; ++x) changed += Pixel(x, y) != with[i++];
    EXPECT_GT(changed, 2000u);
    EXPECT_LT(changed, 6000u);
    EXPECT_EQ(Pixel(x0 + 2, y0 + 2), with[2 * (x1 - x0) + 2]);
}

}  // namespace
