// The attribute training screen on the demo data: its windows and handlers, the group records
// with their costs from the level-up table, the detail pane, the confirmation panel with the two
// requests in order, and the server's answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gui/ScreenWidgetNames.h"
#include "game/gui/progress/ProgressStage.h"
#include "gui/GUIState.h"
#include "gui/progress/StageTC.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ProgressAccount.h"

namespace {

// Drives the training screen through its widgets and reads back what they show. A group stands for
// two attribute codes that are raised together, so a test sets both levels before it expects a
// group to be raisable: group 0 is codes 2 and 10, group 1 is 1 and 3, group 2 is 4 and 6, group 3
// is 5 and 7.
class TrainingScreen : public progresstest::ProgressStage {
protected:
    CStageTC& Screen() { return *GUIState()->GetStageAs<CStageTC>(STAGE_TC); }

    // The record of an attribute column: its value (percent) and the cost of leaving the level.
    static void SetRecord(const char* column, int record, uint32_t value, uint32_t cost) {
        // Records count from 1 and the array from 0, so record 3 lands at index 2; record must be
        // at least 1.
        CLevelUpStep& step = SYSTEMINFO->m_LevelUpTable.Attributes[progress::ColumnOf(column)][record - 1];
        step.Value = value;
        step.Cost = cost;
    }
    // Shown directly, as from a sibling shop screen; the contents follow the stage visibility.
    void Open() {
        GUIState()->ChangeStage(STAGE_TC, 3);
        GUIState()->ApplyStageVisibility();
    }
    // The second half of Open() alone. A test that changes levels or stars behind the screen's
    // back calls it so that the groups are worked out again.
    void Refresh() { GUIState()->ApplyStageVisibility(); }
    // Goes through the checkbox's own events in the order a pointer causes them, so the selection
    // changes by the screen's handlers and not by a direct call.
    void Select(int group) {
        const std::string check = Numbered("tc_attrgroup%d_checkbox", group);
        Fire(check, "MouseEnter");
        Fire(check, "MouseClick");
        Fire(check, "MouseLeave");
    }
    // Seven texts in order: level, next level, summed cost, then the first attribute's value now
    // and next, then the second's now and next.
    std::vector<std::string> Pane() {
        std::vector<std::string> texts;
        for (int i = 0; i < 7; ++i) texts.push_back(Text(Numbered("tc_lv_%d_text", i)));
        return texts;
    }
    // j picks the column of the group's row: 0 the level, 1 the next level, 2 the cost.
    std::string GroupText(int g, int j) {
        char name[64];
        std::snprintf(name, sizeof name, "tc_attrgroup%d_%d_text", g, j);
        return Text(name);
    }
};

TEST_F(TrainingScreen, EveryNameTheScreenLooksUpExistsAndEveryHandlerIsBound) {
    for (const std::string& name : screenwidgets::TC())
        EXPECT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
    // The count is exact, so a handler added to or taken from the screen has to be matched here.
    EXPECT_EQ(Screen().GetHandlerMap().size(), 9u);
    for (const auto& [name, functor] : Screen().GetHandlerMap()) EXPECT_NE(functor, nullptr) << name;
    Open();
    for (int g = 0; g < CStageTC::kGroups; ++g)
        EXPECT_EQ(Data(Numbered("tc_attrgroup%d_checkbox", g)), uintptr_t(g));
    EXPECT_FALSE(Shown("tc_msg"));
    EXPECT_EQ(Screen().GetSelectedGroup(), 0);
    ExpectNoUnknownWindows();
}

// Heart joins KICKPOWER and FURYINC: at levels 3 and 3 their records 3 ask 100 and 50 stars.
TEST_F(TrainingScreen, TheCostIsTheSumOfBothRecordsAndTheStarsDecide) {
    SetRecord("KICKPOWER", 3, 30, 100);
    SetRecord("FURYINC", 3, 12, 50);
    SetLevel(2, 3);
    SetLevel(10, 3);
    // 149 and 150 stand on either side of the cost 100 + 50, which shows that having exactly the
    // cost is enough; 0 and 65535 are the ends of the 16-bit star count.
    const struct {
        uint16_t stars;
        bool can;
    } cases[] = {{149, false}, {150, true}, {0, false}, {65535, true}};
    for (const auto& c : cases) {
        Own().SetStars(c.stars);
        Open();
        Refresh();  // a second refresh changes nothing
        EXPECT_EQ(Screen().GetGroup(0).level, 3) << c.stars;
        EXPECT_EQ(Screen().GetGroup(0).cost, 150) << c.stars;
        EXPECT_EQ(Screen().GetGroup(0).canLevelUp, c.can) << c.stars;
        EXPECT_EQ(Enabled("tc_levelup"), c.can) << c.stars;
        EXPECT_EQ(GroupText(0, 0), "3");
        EXPECT_EQ(GroupText(0, 1), "4");
        EXPECT_EQ(GroupText(0, 2), "150");
        EXPECT_TRUE(Shown("tc_attrgroup0_icon"));
        EXPECT_FALSE(Shown("tc_attrgroup0_max"));
    }
}

TEST_F(TrainingScreen, TheDetailPaneFollowsTheLevelOfTheSelectedGroup) {
    // Brain joins STARPOINTUP and KICKPREISION.
    SetRecord("STARPOINTUP", 1, 11, 5);
    SetRecord("KICKPREISION", 1, 21, 5);
    // The two records of a level get different values, so swapped attributes would show in the
    // pane. At level 4 the cost reads 9 + 9 = 18, the present values come from record 4 (14, 24)
    // and the next ones from record 5 (15, 25).
    SetRecord("STARPOINTUP", 4, 14, 9);
    SetRecord("KICKPREISION", 4, 24, 9);
    SetRecord("STARPOINTUP", 5, 15, 9);
    SetRecord("KICKPREISION", 5, 25, 9);
    SetRecord("STARPOINTUP", 10, 40, 0);
    SetRecord("KICKPREISION", 10, 50, 0);
    const struct {
        uint8_t level;
        std::vector<std::string> pane;
    } cases[] = {
        {0, {"0", "1", "0", "0%", "11%", "0%", "21%"}},  // level 0 has no record, so no cost
        {4, {"4", "5", "18", "14%", "15%", "24%", "25%"}},
        {10, {"10", "", "", "40%", "", "50%", ""}},
        {60, {"60", "", "", "0%", "", "0%", ""}},  // beyond the table's fifty records
    };
    for (const auto& c : cases) {
        // Codes 1 and 3 must get the same level, since a group with unequal levels keeps its
        // earlier record.
        SetLevel(1, c.level);
        SetLevel(3, c.level);
        Own().SetStars(1000);
        Open();
        Select(1);
        // Repeated refreshes must neither move the selection back to group 0 nor alter the pane.
        Refresh();
        Refresh();
        EXPECT_EQ(Screen().GetSelectedGroup(), 1);
        EXPECT_EQ(Pane(), c.pane) << int(c.level);
        // Level 60 counts as the top as well: no next level, no cost and a disabled button, though
        // its values read 0% for want of a record.
        const bool top = c.level >= 10;
        EXPECT_EQ(Shown("tc_attrgroup_max"), top);
        EXPECT_EQ(Shown("tc_attrgroup_icon"), !top);
        EXPECT_EQ(Shown("tc_attrgroup1_max"), top);
        EXPECT_EQ(GroupText(1, 1), top ? "" : std::to_string(c.level + 1));
        EXPECT_EQ(Enabled("tc_levelup"), !top) << "level 10 is the last";
        EXPECT_TRUE(Checked("tc_attrgroup1_checkbox"));
        EXPECT_FALSE(Checked("tc_attrgroup0_checkbox"));
        EXPECT_TRUE(Shown("tc_attrgroup1_grouptitle"));
        EXPECT_FALSE(Shown("tc_attrgroup0_grouptitle"));
    }
}

// The pane and the button follow the records the list shows: right on opening (not the reset
// records of the entry) and right after the two answers of a training (not the level before).
TEST_F(TrainingScreen, ThePaneShowsTheListedLevelOnOpeningAndAfterATraining) {
    SetRecord("KICKPOWER", 1, 10, 1);
    SetRecord("FURYINC", 1, 20, 1);
    SetRecord("KICKPOWER", 2, 11, 3);
    SetRecord("FURYINC", 2, 21, 4);
    SetRecord("KICKPOWER", 3, 12, 5);
    SetRecord("FURYINC", 3, 22, 5);
    SetLevel(2, 1);
    SetLevel(10, 1);
    // Exactly the price of level 1, 1 + 1, so the button is enabled now and must be disabled once
    // both answers are in.
    Own().SetStars(2);
    Open();
    EXPECT_EQ(GroupText(0, 2), "2");
    EXPECT_EQ(Pane(), (std::vector<std::string>{"1", "2", "2", "10%", "11%", "20%", "21%"}));
    EXPECT_TRUE(Enabled("tc_levelup")) << "two stars pay for level 1";
    // One answer comes for each attribute, carrying its code and the stars spent: 2 goes to 1,
    // then to 0. Between the two the levels differ (2 and 1), so only the second answer brings the
    // group to level 2 with cost 3 + 4 = 7. No Refresh() follows, so the answers themselves must
    // update list and pane.
    for (int64_t code : {2, 10}) {
        CItemScreenEvent event;
        event.type = ITEMEVENT_LEVEL_UP_OK;
        event.fields = {0, code, 1};
        Screen().OnItemEvent(event);
    }
    EXPECT_EQ(GroupText(0, 0), "2");
    EXPECT_EQ(GroupText(0, 2), "7");
    EXPECT_EQ(Pane(), (std::vector<std::string>{"2", "3", "7", "11%", "12%", "21%", "22%"}));
    EXPECT_FALSE(Enabled("tc_levelup")) << "no stars are left for level 2";
}

// With code 4 at level 3 and code 6 still at 2 there is no common level to show, so the group
// stays at 2 and is locked although the stars would pay.
TEST_F(TrainingScreen, GroupsWhoseLevelsDifferCannotBeRaisedAndKeepTheirLastRecord) {
    Own().SetStars(1000);
    SetLevel(4, 2);
    SetLevel(6, 2);
    Open();
    Refresh();
    EXPECT_TRUE(Screen().GetGroup(2).canLevelUp);
    SetLevel(4, 3);  // one of the two requests went through
    Refresh();
    EXPECT_FALSE(Screen().GetGroup(2).canLevelUp);
    EXPECT_EQ(Screen().GetGroup(2).level, 2);
    EXPECT_EQ(GroupText(2, 0), "2");
}

TEST_F(TrainingScreen, ConfirmingSendsBothRequestsInTableOrderAndWaits) {
    Client();
    Own().SetStars(500);
    SetLevel(2, 1);
    SetLevel(10, 1);
    Open();
    Refresh();
    Fire("tc_levelup", "MouseClick", 1);
    EXPECT_FALSE(Shown("tc_msg")) << "right button";
    Fire("tc_levelup", "MouseClick");
    ASSERT_TRUE(Shown("tc_msg"));
    // The panel's user data holds the context of the question. Yes acts on it, and 1 is the
    // context of a training.
    EXPECT_EQ(Data("tc_msg"), 1u);
    EXPECT_EQ(Text("tc_message_text"), platform::Utf16ToUtf8(GuiText(2400) + u" " + GuiText(2401) + u" "));
    EXPECT_FALSE(Shown("tc_message_ok"));
    EXPECT_TRUE(Shown("tc_message_yes"));
    EXPECT_TRUE(Shown("tc_message_no"));
    EXPECT_FALSE(Shown("tc_message_cancel"));
    Fire("tc_message_no", "MouseClick");
    EXPECT_FALSE(Shown("tc_msg"));
    EXPECT_TRUE(Sent(0x8030).empty());

    Fire("tc_levelup", "MouseClick");
    Fire("tc_message_yes", "MouseClick");
    EXPECT_FALSE(Shown("tc_msg"));
    const std::vector<KOGSent> sent = Sent(0x8030);
    ASSERT_EQ(sent.size(), 2u);
    // The body carries the character at offset 4 as 32 bits and the attribute code at offset 8 as
    // 16 bits. Code 2 has to go out before code 10.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(KOGGet32(&sent[i].body[4]), kCharacter);
        EXPECT_EQ(KOGGet16(&sent[i].body[8]), i == 0 ? 2 : 10);
    }
    EXPECT_NE(GUIState()->OverlayMask() & CGUIState::kWaitSecond, 0u);
}

// Yes looks at the group selected at that moment, not at the one selected when the panel opened:
// it opens on group 0, which can be raised, and is then confirmed on group 3, which cannot.
TEST_F(TrainingScreen, AGroupThatCannotBeRaisedLeavesTheConfirmationOpen) {
    Client();
    Own().SetStars(500);
    SetLevel(5, 10);
    SetLevel(7, 10);
    Open();
    Refresh();
    Fire("tc_levelup", "MouseClick");
    ASSERT_TRUE(Shown("tc_msg"));
    Select(3);  // foot is at its last level
    Fire("tc_message_yes", "MouseClick");
    EXPECT_TRUE(Shown("tc_msg"));
    EXPECT_TRUE(Sent(0x8030).empty());
    // Another context closes the panel and sends nothing.
    gui::Widget("tc_msg").SetUserData(reinterpret_cast<void*>(uintptr_t(2)));
    // Back on a group that can be raised, so the foreign context alone is what keeps the requests
    // from going out.
    Select(0);
    Fire("tc_message_yes", "MouseClick");
    EXPECT_FALSE(Shown("tc_msg"));
    EXPECT_TRUE(Sent(0x8030).empty());
}

TEST_F(TrainingScreen, AnswersRaiseTheLevelAndTakeTheStarsNeverBelowNothing) {
    Open();
    // Spending 30 of 20 stars leaves 0 and does not wrap round. 65536 + 4 is cut to 4, so 10 stars
    // become 6. Codes 1 and 12 are the two ends of the valid range.
    const struct {
        int64_t code;
        int64_t spent;
        uint16_t stars;
        uint8_t level;
        uint16_t starsAfter;
        uint8_t levelAfter;
    } cases[] = {
        {2, 30, 20, 3, 0, 4},
        {10, 5, 20, 3, 15, 4},
        {12, 1, 1, 0, 0, 1},
        {1, 65536 + 4, 10, 0, 6, 1},  // the spent value is taken as 16-bit
    };
    for (const auto& c : cases) {
        Own().SetStars(c.stars);
        SetLevel(int(c.code), c.level);
        CItemScreenEvent event;
        event.type = ITEMEVENT_LEVEL_UP_OK;
        event.fields = {0, c.code, c.spent};
        Screen().OnItemEvent(event);
        EXPECT_EQ(Own().GetStars(), c.starsAfter) << c.code;
        EXPECT_EQ(progress::CodeLevel(Own(), int(c.code)), c.levelAfter) << c.code;
    }
    // Codes outside 1 to 12 and refusals change nothing.
    Own().SetStars(9);
    const uint8_t before[12] = {};
    // All twelve levels start at 0, so one raised by mistake differs from the zeros in before.
    for (int code = 1; code <= 12; ++code) SetLevel(code, 0);
    for (int32_t type : {ITEMEVENT_LEVEL_UP_OK, ITEMEVENT_LEVEL_UP_ERROR}) {
        CItemScreenEvent event;
        event.type = type;
        // 13 and 0 lie just past either end of the codes, and the 4 stars named must not be taken
        // from the 9.
        event.fields = {0, 13, 4};
        Screen().OnItemEvent(event);
        event.fields = {0, 0, 4};
        Screen().OnItemEvent(event);
    }
    EXPECT_EQ(Own().GetStars(), 9);
    // The levels are read as raw bytes, offsets 895 to 906 of the character's data, twelve in all.
    EXPECT_EQ(std::vector<uint8_t>(Own().m_Data + 895, Own().m_Data + 907),
              std::vector<uint8_t>(before, before + 12));
}

// Leaving takes two steps. Done activates the room list and hides this screen's widgets, but the
// stage itself stays active beside it until the end of the camera move is reported.
TEST_F(TrainingScreen, DoneLeavesForTheRoomListAndTheCameraEndDeactivates) {
    Open();
    Fire("gui_tc_onmouseclickdone", "MouseClick");
    EXPECT_TRUE(GUIState()->IsStageActive(STAGE_ROOMLIST));
    EXPECT_FALSE(Shown("tc_levelup"));
    EXPECT_TRUE(GUIState()->IsStageActive(STAGE_TC));
    Screen().OnCameraAnimaionOver(0);
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_TC));
}

}  // namespace
