// The quest screen on the demo data: its windows and handlers, the list's order, paging and
// categories, the row cells by grade, price and wins, the character panel and the charts, the
// start checks and confirmations, and the server's quest record.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/gui/ScreenWidgetNames.h"
#include "game/gui/progress/ProgressStage.h"
#include "gui/GUIState.h"
#include "gui/menu/StageMessage.h"
#include "gui/progress/StageQuest.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ProgressAccount.h"
#include "system/ShakeCamera.h"

namespace {

// Each case fills SYSTEMINFO's quest table and the character's data through the helpers, enters
// the stage with Open, then fires widget events and reads the windows back. The list is built on
// entry, so table changes need a new Open before the rows can be checked. The events go through
// the real widgets, so a wrong widget name or a handler that is not bound fails a case just as a
// wrong rule does.
class QuestScreen : public progresstest::ProgressStage {
protected:
    CStageQuest& Screen() { return *GUIState()->GetStageAs<CStageQuest>(STAGE_QUEST); }

    // Creates the entry or overwrites one with the same index, and hands back a reference into the
    // table so that a case can go on changing it. Some cases keep that reference across a second
    // AddQuest, which relies on the table leaving its entries in place as it grows. The four upper
    // bounds are set to 50 so that the level check passes unless a case narrows it.
    CQuestInfo& AddQuest(int32_t index, int32_t type = 0, int32_t status = 0, int32_t level = 1) {
        CQuestInfo& quest = SYSTEMINFO->m_QuestTable[index];
        quest.QuestIndex = index;
        quest.Type = type;
        quest.Status = status;
        quest.Level = level;
        const std::u16string name = u"Quest " + platform::Utf8ToUtf16(std::to_string(index));
        quest.QuestName = OrvoWString(name.c_str());
        quest.Description = OrvoWString((u"About " + name).c_str());
        quest.Hmax = quest.Bmax = quest.Lmax = quest.Fmax = 50;
        return quest;
    }
    // The grade's number is also its place in Grades. Price type 1 means coins, 0 stars and -1 no
    // price; Times is the number of wins from which the grade applies. Bonus and ExBonus get
    // different texts, "B1" and "x2 B1" for grade 1, so that a row shows which of the two it took.
    static void SetGrade(CQuestInfo& quest, int g, int32_t priceType, int32_t price, int32_t times) {
        CQuestGrade& grade = quest.Grades[g];
        grade.Grade = g;
        grade.PriceType = priceType;
        grade.Price = price;
        grade.Times = times;
        const std::u16string bonus = u"B" + platform::Utf8ToUtf16(std::to_string(g));
        grade.Bonus = OrvoWString(bonus.c_str());
        grade.ExBonus = OrvoWString((u"x2 " + bonus).c_str());
    }
    // Argument 0 is a fresh entry and 1 a return that keeps the scroll position. Either way the
    // rows are built again, so cases call this a second time after changing the table.
    void Open(int argument = 0) { GUIState()->ChangeStage(STAGE_QUEST, argument); }
    // Hidden rows are skipped, so the length of the result is the number of quests on screen and a
    // gap between rows would go unnoticed here. Texts come back in row order from the top.
    std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        for (int r = 0; r < CStageQuest::kRows; ++r)
            if (Shown(Numbered("gui_questselect%d_btn", r)))
                names.push_back(Text(Numbered("gui_quest_name%d", r)));
        return names;
    }
    // Widget texts are read as UTF-8 while GuiText gives UTF-16, so expected texts are converted
    // before the two are compared.
    static std::string Narrow(const std::u16string& text) { return platform::Utf16ToUtf8(text); }
};

TEST_F(QuestScreen, EveryNameTheScreenLooksUpExistsAndEveryHandlerIsBound) {
    for (const std::string& name : screenwidgets::Quest())
        EXPECT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
    EXPECT_EQ(Screen().GetHandlerMap().size(), 14u);
    for (const auto& [name, functor] : Screen().GetHandlerMap()) EXPECT_NE(functor, nullptr) << name;
    // The low 16 bits of a category button's data are the quest type it filters by: 0 for heart,
    // and 4, past the types themselves, for all. A handler has to separate them from the high
    // half.
    EXPECT_EQ(Data("gui_button_heart"), (213u << 16) | 0u);
    EXPECT_EQ(Data("gui_button_all"), (212u << 16) | 4u);
    EXPECT_EQ(Data("gui_quest_kq_03"), 2u);
    EXPECT_TRUE(ZURIRURI::CMultiLineEditboxWidget(gui::Widget("gui_description")).IsReadOnly());
}

TEST_F(QuestScreen, AnEmptyTableShowsSixEmptyRowsTheWelcomeAndNoStart) {
    SYSTEMINFO->m_QuestTable.clear();
    Open();
    EXPECT_TRUE(RowNames().empty());
    for (int r = 0; r < CStageQuest::kRows; ++r) {
        EXPECT_EQ(Text(Numbered("gui_quest_name%d", r)), "");
        // The Default image is how a cell shows that it has no picture. An empty row must be set
        // back to it, or the badge of an earlier list would stay visible.
        EXPECT_EQ(Property(Numbered("gui_quest_new%d", r), "Image"), "set:Default image:image");
        EXPECT_FALSE(Shown(Numbered("gui_questselect%d_bg0", r)));
    }
    EXPECT_FALSE(Shown("gui_quest_bar"));
    EXPECT_EQ(Text("gui_description"), Narrow(GuiText(5004)));
    EXPECT_FALSE(Enabled("gui_button_start"));
    EXPECT_TRUE(Checked("gui_button_all"));
    ExpectNoUnknownWindows();
}

TEST_F(QuestScreen, NewAndHotQuestsComeFirstAndSevenQuestsScroll) {
    // Quest 4 gets status 2, quest 6 status 1 and the others 0. The two marked ones lead and the
    // rest follow by index, which gives 4, 6, 1, 2, 3, 5.
    for (int32_t i = 1; i <= 6; ++i) AddQuest(i, 0, i == 4 ? 2 : i == 6 ? 1 : 0);
    Open();
    EXPECT_EQ(RowNames(),
              (std::vector<std::string>{"Quest 4", "Quest 6", "Quest 1", "Quest 2", "Quest 3", "Quest 5"}));
    EXPECT_FALSE(Shown("gui_quest_bar")) << "six quests fit";

    AddQuest(7);
    Open();
    ASSERT_TRUE(Shown("gui_quest_bar"));
    ZURIRURI::CScrollbarWidget bar(gui::Widget("gui_quest_bar"));
    // Seven quests on six rows leave two possible first rows, 7 - 6 + 1 = 2. The bar counts these
    // positions rather than quests, so with a page of 1 its last position is 1.
    EXPECT_EQ(bar.GetDocumentSize(), 2.0f);
    EXPECT_EQ(bar.GetPageSize(), 1.0f);
    bar.SetScrollPosition(1.0f);  // the bar's own event moves the list
    EXPECT_EQ(Screen().GetFirstRow(), 1);
    // The full order is 4, 6, 1, 2, 3, 5, 7. Starting at row 1 drops quest 4 at the top and brings
    // quest 7 in at the bottom.
    EXPECT_EQ(RowNames(),
              (std::vector<std::string>{"Quest 6", "Quest 1", "Quest 2", "Quest 3", "Quest 5", "Quest 7"}));
    // Entering afresh starts at the top again; after a match the place is kept.
    Open(1);
    EXPECT_EQ(Screen().GetFirstRow(), 1);
    Open(0);
    EXPECT_EQ(Screen().GetFirstRow(), 0);
}

TEST_F(QuestScreen, ACategorySelectsItsFirstMarkedQuestEvenAfterAnUnmarkedOneOfSmallerIndex) {
    AddQuest(1, 1);
    AddQuest(2, 0);
    AddQuest(3, 1, 2);
    AddQuest(5, 1, 1);
    Open();
    Fire("gui_button_brain", "MouseButtonUp");
    EXPECT_EQ(Screen().GetCategory(), 1);
    EXPECT_EQ(Screen().GetSelectedQuest(), 3);
    // Quests 1, 3 and 5 have type 1 and pass the filter; quest 2 has type 0 and does not. Of the
    // three, 3 and 5 are marked, so 3 is selected although 1 has the smaller index.
    EXPECT_EQ(Screen().GetFilteredCount(), 3);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Quest 3", "Quest 5", "Quest 1"}));
    EXPECT_TRUE(Checked("gui_button_brain"));
    EXPECT_FALSE(Checked("gui_button_all"));
    EXPECT_TRUE(Shown("gui_quest_color_bg1") && Shown("gui_quest_color_bg1_bg"));
    EXPECT_FALSE(Shown("gui_quest_color_bg0"));
    EXPECT_TRUE(Shown("gui_questselect0_bg2")) << "the selected row is highlighted";
    EXPECT_EQ(Text("gui_description"), "About Quest 3");
    EXPECT_TRUE(Enabled("gui_button_start"));
    // Without marked quests the first passing one is taken; a right button changes nothing.
    Fire("gui_button_heart", "MouseButtonUp", 1);
    EXPECT_EQ(Screen().GetCategory(), 1);
    Fire("gui_button_heart", "MouseButtonUp");
    EXPECT_EQ(Screen().GetSelectedQuest(), 2);
    // A row click selects the quest the row shows.
    Fire("gui_button_all", "MouseButtonUp");
    // With all types shown the order is 3, 5, 1, 2, so row 3 holds quest 2. The row number and the
    // quest index differ on purpose: a handler that took one for the other would select quest 3.
    Fire("gui_questselect3_btn", "MouseClick");
    EXPECT_EQ(Screen().GetSelectedQuest(), int32_t(Data("gui_questselect3_btn")));
    EXPECT_EQ(Screen().GetSelectedQuest(), 2);
}

TEST_F(QuestScreen, RowsShowTheCurrentGradesRewardPriceAndWins) {
    CQuestInfo& quest = AddQuest(1, 0, 1, 3);
    // The three grades begin at 0, 3 and 10 wins. Their prices differ in kind or amount, so a row
    // that mixes the reward of one grade with the price of another is caught.
    SetGrade(quest, 0, 1, 200, 0);
    SetGrade(quest, 1, 0, 5, 3);
    SetGrade(quest, 2, 1, 900, 10);
    CQuestInfo& plain = AddQuest(2, 0, 0, 9);
    plain.m_ProgressValue = 4;
    // Wins of -1 mean no record yet and show as "-" with grade 0. Three wins reach grade 1
    // exactly, so the threshold is inclusive, while 2 stays at grade 0 and 12 passes the 10 of
    // grade 2. A double reward swaps the bonus text, and free quests replace the price with a text
    // and clear its icon.
    const struct {
        int32_t wins;
        int16_t freeQuests, doubleRewards;
        const char *reward, *icon, *price, *shownWins;
        int32_t grade;
    } cases[] = {
        {-1, 0, 0, "B0", "set:quest_08 image:coin", "200", "-", 0},
        {2, 0, 0, "B0", "set:quest_08 image:coin", "200", "2", 0},
        {3, 0, 1, "x2 B1", "set:quest_08 image:star", "5", "3", 1},
        {12, 0, 0, "B2", "set:quest_08 image:coin", "900", "12", 2},
        {12, 2, 0, "B2", "set:Default image:image", "", "12", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wins);
        quest.m_ProgressValue = c.wins;
        progress::SetQuestCounters(Own(), c.freeQuests, c.doubleRewards);
        // The current grade is worked out on entry from the wins and the thresholds, so every case
        // of the table has to enter the screen again.
        Open();
        EXPECT_EQ(quest.m_CurGrade, c.grade);
        EXPECT_EQ(Text("gui_reward0"), c.reward);
        EXPECT_EQ(Property("gui_cost0_icon", "Image"), c.icon);
        EXPECT_EQ(Text("gui_cost0_price"), *c.price ? c.price : Narrow(GuiText(5011)));
        EXPECT_EQ(Text("gui_playtimes0"), c.shownWins);
        EXPECT_EQ(Property("gui_quest_new0", "Image"), "set:quest_08 image:img_new");
        EXPECT_EQ(Property("gui_difficulty0", "Image"), "set:quest_16 image:b");
    }
    // A quest without grades: grade 0, no price ("None"), and an unknown difficulty.
    EXPECT_EQ(plain.m_CurGrade, 0);
    EXPECT_EQ(Text("gui_cost1_price"), Narrow(GuiText(5000)));
    EXPECT_EQ(Property("gui_difficulty1", "Image"), "set:Default image:image");
    EXPECT_EQ(Property("gui_quest_new1", "Image"), "set:Default image:image");
}

TEST_F(QuestScreen, TheCharacterPanelShowsLevelsExperienceAndCharts) {
    // The table is indexed by the level the part has now: a heart at level 3 needs entry 3, which
    // is 200. The leg is left at level 0, so its need is entry 0, here 0, and the bar must not
    // divide by it.
    SYSTEMINFO->m_LevelUpTable.Body[progress::PART_HEART][3] = 200;
    SYSTEMINFO->m_LevelUpTable.Body[progress::PART_LEG][0] = 0;
    SetLevel(2, 3);   // heart
    SetLevel(1, 10);  // brain at its maximum
    Block_WriteI32(Own().m_Data, 908, 50);
    Block_WriteU16(Own().m_Data, 1000, 2);
    SYSTEMINFO->m_SuperStarTable.clear();  // two stars of the test's own in place of the demo's
    SYSTEMINFO->m_SuperStarTable[1] = CSuperStarInfo{OrvoString("Star one"), 25, 10, 5, 0};
    SYSTEMINFO->m_SuperStarTable[2] = CSuperStarInfo{OrvoString("Star two"), 1, 1, 1, 1};
    Open();
    // Levels are padded to two characters with a space. The first number is the current level, the
    // second the one the experience leads to.
    EXPECT_EQ(Text("gui_heart_lv1"), " 3");
    EXPECT_EQ(Text("gui_quest_kq_heart_lv2"), " 4");
    EXPECT_EQ(Text("gui_heart_9999"), "50/200");
    EXPECT_FALSE(Shown("gui_quest_heart_lv_max"));
    // A full bar is 206 pixels, and 0.00125 is 1/800, which turns pixels into a relative width.
    // Experience 50 of 200 gives 51.5 pixels, or 0.064375; the brain at its maximum fills the bar
    // with 206/800 = 0.2575.
    EXPECT_NEAR(gui::Widget("gui_quest_heart_lv_bar").GetSize(false).width,
                50.0f * 206.0f / 200.0f * 0.00125f, 1e-6);
    EXPECT_TRUE(Shown("gui_quest_brain_lv_max"));
    EXPECT_NEAR(gui::Widget("gui_quest_kq_brain_lv_bar").GetSize(false).width, 0.2575f, 1e-6);
    EXPECT_EQ(Text("gui_brain_9999"), "");
    EXPECT_EQ(Text("gui_leg_9999"), "0/0") << "a level without its need shows an empty bar";
    EXPECT_EQ(gui::Widget("gui_quest_leg_lv_bar").GetSize(false).width, 0.0f);
    EXPECT_EQ(Text("gui_quest_doublerewards"), "2");
    EXPECT_TRUE(Shown("gui_quest_doublereward"));
    EXPECT_TRUE(Shown("gui_quest_bg"));
    EXPECT_FALSE(Shown("gui_quest_kq"));

    // The character's chart: brain, leg, foot, heart, each (level + 5 + bonus) / 30.
    CRadarChartNode* chart = Screen().GetCharacterChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetParent(), Screen().Get2DView());
    // Brain is 10 + 5 = 15 of 30, a radius of 27.5; heart is 3 + 5 = 8 of 30, about 14.67. Brain
    // points up along positive y and heart along negative x, hence the minus sign below.
    const float brainRadius = 110.0f * (15.0f / 30.0f) / 2.0f, heartRadius = 110.0f * (8.0f / 30.0f) / 2.0f;
    EXPECT_NEAR(chart->GetPositions()[0].y, brainRadius, 1e-3);
    EXPECT_NEAR(chart->GetPositions()[3].x, -heartRadius, 1e-3);
    // The star's chart follows the wanted key in Update; Change steps it and wraps to 1.
    CRadarChartNode* star = Screen().GetStarChart();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(Text("gui_quest_star"), "Star one");
    EXPECT_NEAR(star->GetPositions()[0].y, 110.0f * (15.0f / 30.0f) / 2.0f, 1e-3);
    // The key only changes the wanted star. The name and the chart follow in Update, which is why
    // the second press can be checked on m_nWantedStar alone.
    Press("quest", "Change");
    Screen().Update();
    EXPECT_EQ(Text("gui_quest_star"), "Star two");
    EXPECT_EQ(Screen().GetStarChart(), star) << "updated in place";
    Press("quest", "Change");
    EXPECT_EQ(Screen().m_nWantedStar, 1);
    // Leaving the GUI deletes both charts.
    Screen().Release();
    EXPECT_EQ(Screen().GetCharacterChart(), nullptr);
    EXPECT_EQ(Screen().GetStarChart(), nullptr);
}

TEST_F(QuestScreen, EquipmentBoostersAndTheClubRaiseTheChart) {
    SYSTEMINFO->m_BonusInfoTable[7] = CBonusInfo{7, 2, 4, OrvoString()};   // heart, +4
    SYSTEMINFO->m_BonusInfoTable[8] = CBonusInfo{8, 11, 9, OrvoString()};  // no such kind
    uint8_t record[kItemObjectRecordSize] = {};
    Block_WriteU32(record, 0, 71);
    CItemObject object(record);
    // Value 7 adds 4 to kind 2, value 8 names a kind outside the sums and 99 has no row in the
    // bonus table. The last two must be skipped without touching the array.
    object.m_Values = {7, 8, 99};
    Own().m_Inventory.emplace(71, object);
    Block_WriteU32(Own().m_Data, 268, 71);
    Block_WriteU32(Own().m_Data, 272, 71);  // the same object twice counts once
    Block_WriteU16(Own().m_Data, 958, 9003);
    int32_t sums[progress::kBonusKinds];
    progress::BonusByKind(Own(), sums);
    // The object gives kind 2 its 4 once, though two slots name it, and the booster adds 3, which
    // makes 7. Counting both slots would give 11. The booster's other 3 goes to kind 10.
    EXPECT_EQ(sums[2], 7);
    EXPECT_EQ(sums[10], 3);
    // Club bytes count only in a club whose factor is above 1.
    Block_WriteI32(Own().m_Data, 1056, 12);
    const double factor = 1.5;
    // The factor lies inside a raw byte block, so its bytes are copied in; writing through a
    // double pointer would break the aliasing rules.
    std::memcpy(Own().m_Data + 1072, &factor, sizeof factor);
    Own().m_Data[1082] = 6;  // heart A
    progress::BonusByKind(Own(), sums);
    // The 6 of the club is added as it stands: 7 + 6 = 13, not 7 + 9, so the factor only decides
    // whether the bytes count. The same array is passed again, which shows that BonusByKind clears
    // it first.
    EXPECT_EQ(sums[2], 13);
    Open();
    // heart: (0 + 5 + (13 + 3) / 2) / 30
    EXPECT_NEAR(Screen().GetCharacterChart()->GetPositions()[3].x, -110.0f * (13.0f / 30.0f) / 2.0f, 1e-3);
}

TEST_F(QuestScreen, StartingChecksTheBoundsThePriceAndTheMaximum) {
    Client();
    CQuestInfo& quest = AddQuest(1, 0);
    // The heart must lie in 3 to 5, both ends included. Level 2 is refused below, while 3 and 5
    // get as far as the price question.
    quest.Hmin = 3;
    quest.Hmax = 5;
    SetGrade(quest, 0, 1, 300, 0);
    SYSTEMINFO->m_Account.SetBalance(100);
    Open();
    Fire("gui_questselect0_btn", "MouseClick");
    // Below the heart minimum: refused with the common message box.
    SetLevel(2, 2);
    Fire("gui_button_start", "MouseClick");
    // A refusal uses the common message stage, and questions use the screen's own box. The two are
    // checked apart because only the box waits for yes or no.
    EXPECT_FALSE(Screen().IsMessageShown());
    EXPECT_TRUE(GUIState()->IsStageShown(STAGE_MESSAGE));
    EXPECT_EQ(GUIState()->GetStageAs<CStageMessage>(STAGE_MESSAGE)->m_strText, GuiText(5010));
    for (uint8_t level : {uint8_t(3), uint8_t(5)}) {
        SetLevel(2, level);
        Fire("gui_button_start", "MouseClick");
        EXPECT_TRUE(Screen().IsMessageShown()) << int(level);
        EXPECT_EQ(Screen().GetMessageKind(), CStageQuest::MESSAGE_PRICE);
        EXPECT_EQ(Text("gui_quest_message_text"), Narrow(GuiText(5005)));
        // Answering no closes the box without starting, so the next level begins from the same
        // state.
        Press("quest", "MC_msg_no");
        EXPECT_FALSE(Shown("gui_quest_msg"));
    }
    // Not enough coins.
    Fire("gui_button_start", "MouseClick");
    Press("quest", "MC_msg_yes");
    EXPECT_FALSE(Screen().IsMessageShown());
    EXPECT_EQ(GUIState()->GetStageAs<CStageMessage>(STAGE_MESSAGE)->m_strText, GuiText(5008));
    // Full stars for a star price.
    SetGrade(quest, 0, 0, 4, 0);
    // The grade was changed without entering the screen again, so the price is taken from the
    // quest when the start is confirmed. Three stars do not cover a price of 4.
    Own().SetStars(3);
    Fire("gui_button_start", "MouseClick");
    Press("quest", "MC_msg_yes");
    EXPECT_EQ(GUIState()->GetStageAs<CStageMessage>(STAGE_MESSAGE)->m_strText, GuiText(5009));
    // Enough, with double rewards left: asked once more.
    Own().SetStars(4);
    // No free quests keeps the price question first; two double rewards add the second question,
    // whose text names the 2.
    progress::SetQuestCounters(Own(), 0, 2);
    Fire("gui_button_start", "MouseClick");
    Press("quest", "MC_msg_yes");
    EXPECT_EQ(Screen().GetMessageKind(), CStageQuest::MESSAGE_DOUBLE);
    EXPECT_EQ(Text("gui_quest_message_text"), Narrow(GuiText_Format(GuiText(5007), {int32_t(2)})));
    EXPECT_EQ(GUIState()->GetStep(), ORVO_STATE_RS_EXEC) << "nothing started yet";
    // Dropping earlier messages here means that what is counted below was sent by the final
    // confirmation.
    m_Port.sent.clear();
    GUIState()->EnterMainStage(STAGE_ROOMLIST);
    Press("quest", "MC_msg_yes");
    EXPECT_EQ(SYSTEMINFO->m_ModeType, MODE_QUEST);
    EXPECT_EQ(GUIState()->PreviousMainStage(), STAGE_ROOMLIST);
    EXPECT_EQ(GUIState()->CurrentMainStage(), STAGE_QUEST);
    EXPECT_FALSE(Enabled("gui_button_start"));
    // The count is asserted before the first message is read, since an empty list has no element
    // 0. Exactly one message also shows that the two confirmations do not start the quest twice.
    ASSERT_EQ(Sent(0x8041).size(), 1u);
    EXPECT_EQ(KOGGet16(&Sent(0x8041)[0].body[4]), 3);
    EXPECT_EQ(GUIState()->GetStep(), ORVO_STATE_RS_EXIT) << "the GUI state steps twice towards its exit";
}

TEST_F(QuestScreen, FreeQuestsAndMaximumLevelsAskFirst) {
    CQuestInfo& quest = AddQuest(1, 2);
    SetGrade(quest, 0, 1, 50, 0);
    progress::SetQuestCounters(Own(), 3, 1);
    Open();
    Fire("gui_questselect0_btn", "MouseDoubleClick");
    EXPECT_EQ(Screen().GetMessageKind(), CStageQuest::MESSAGE_FREE);
    EXPECT_EQ(Text("gui_quest_message_text"),
              Narrow(GuiText_Format(GuiText(5006), {int32_t(3), int32_t(1)})));
    // The quest's own attribute (leg, code 6) at level 10 asks again before a free start.
    SetLevel(6, 10);
    // The level was raised while the free quest question was already open, so the maximum is
    // checked when the answer comes and not when the box appears.
    Press("quest", "MC_msg_yes");
    EXPECT_EQ(Screen().GetMessageKind(), CStageQuest::MESSAGE_AT_MAXIMUM);
    EXPECT_EQ(Text("gui_quest_message_text"), Narrow(GuiText(5003)));
    Press("quest", "MC_msg_yes");
    EXPECT_EQ(SYSTEMINFO->m_ModeType, MODE_QUEST);
    EXPECT_FALSE(Screen().IsMessageShown());
    // A quest without price at the maximum asks as well.
    SYSTEMINFO->m_ModeType = MODE_NONE;
    // Price type -1 passes over both the free quest and the price question. The level is still 10,
    // so the question about the maximum is the first one shown.
    SetGrade(quest, 0, -1, 0, 0);
    Open();
    Fire("gui_questselect0_btn", "MouseClick");
    Fire("gui_button_start", "MouseClick");
    EXPECT_EQ(Screen().GetMessageKind(), CStageQuest::MESSAGE_AT_MAXIMUM);
    EXPECT_EQ(SYSTEMINFO->m_ModeType, MODE_NONE);
}

TEST_F(QuestScreen, TheQuestRecordUpdatesTheSelectedCharacterOnly) {
    AddQuest(1);
    AddQuest(2);
    Open();
    // Lines of 16 bytes: the quest at byte 4, its wins at byte 12.
    uint8_t records[3 * 16] = {};
    // Quest 77 is not in the table, and quest 2 has a record of 0 wins, which must be stored as 0
    // and not be taken for the -1 of no record.
    const int32_t entries[3][2] = {{1, 4}, {77, 9}, {2, 0}};
    for (int i = 0; i < 3; ++i) {
        Block_WriteI32(records + 16 * i, 4, entries[i][0]);
        Block_WriteI32(records + 16 * i, 12, entries[i][1]);
    }
    Screen().OnQuestRecord(kCharacter + 1, 999, 5, 5, 3, records);
    // A record for another character must change neither the wins nor the balance, so the whole
    // message is dropped before its lines are read.
    EXPECT_EQ(SYSTEMINFO->m_QuestTable[1].m_ProgressValue, -1);
    EXPECT_NE(SYSTEMINFO->m_Account.GetBalance(), 999);

    Screen().OnQuestRecord(kCharacter, 640, 2, 1, 3, records);
    EXPECT_EQ(SYSTEMINFO->m_Account.GetBalance(), 640);
    EXPECT_EQ(progress::FreeQuestsLeft(Own()), 2);
    EXPECT_EQ(progress::DoubleRewardsLeft(Own()), 1);
    EXPECT_EQ(SYSTEMINFO->m_QuestTable[1].m_ProgressValue, 4);
    EXPECT_EQ(SYSTEMINFO->m_QuestTable[2].m_ProgressValue, 0);
    EXPECT_EQ(SYSTEMINFO->m_QuestTable.count(77), 0u) << "unknown quests are skipped, not made";
    EXPECT_EQ(Text("gui_playtimes0"), "4") << "the list shows the new record";
    EXPECT_EQ(Text("gui_quest_freequest"), "2");
}

TEST_F(QuestScreen, TheChartsAreDrawnInTheScreensView) {
    // All four parts get the same level, so the chart is an even diamond: (20 + 5) / 30 x 110 / 2
    // is about 45.8 pixels to each corner.
    SetLevel(1, 20);
    SetLevel(2, 20);
    SetLevel(5, 20);
    SetLevel(6, 20);
    Open();
    // The chart's centre lies at (173, 126) from the view's top left corner; its corners reach
    // 110 x value / 2 = 45 pixels out.
    const unsigned x0 = 173 - 60, y0 = 126 - 60, x1 = 173 + 60, y1 = 126 + 60;
    // The view is drawn once with the charts and once after Release has deleted them. What differs
    // inside the square is then what the chart painted, whatever the background looks like.
    Draw();
    std::vector<uint32_t> with;
    for (unsigned y = y0; y < y1; ++y)
        for (unsigned x = x0; x < x1; ++x) with.push_back(Pixel(x, y));
    Save("quest_chart.png");
    Screen().Release();
    Draw();
    size_t changed = 0, i = 0;
    for (unsigned y = y0; y < y1; ++y)
        for (unsigned x = x0; x < x1; ++x) changed += Pixel(x, y) != with[i++];
    // About the square's inner diamond: 2 x 45 x 45 pixels.
    EXPECT_GT(changed, 2000u);
    // The expected 4050 pixels lie between the limits. The upper one is well under the square's
    // 120 x 120 = 14400, so a chart that filled the whole square would fail.
    EXPECT_LT(changed, 6000u);
    // Outside its reach nothing changed.
    EXPECT_EQ(Pixel(x0 + 2, y0 + 2), with[2 * (x1 - x0) + 2]);
}

}  // namespace
