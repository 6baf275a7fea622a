// The emblem screen on the demo data's GUI: the two lists, the rows of the grid, selection and
// the info panel, wearing, taking off and moving by clicks and drags, the answers, and
// discarding duplicates (never an emblem with bonuses of its own, never the worn one, and a
// refused discard not asked for again).

#include <gtest/gtest.h>

#include "game/gui/ScreenWidgetNames.h"
#include "game/gui/items/ItemScreenStage.h"
#include "gui/items/StageEmblem.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/TipsPanel.h"

namespace {

using itemtest::ItemScreenStage;
using itemtest::kOwnId;
using Values = std::vector<std::vector<int64_t>>;

constexpr int kEmblems = 12;
constexpr uint16_t kEquip = 0x8009, kUnload = 0x800A, kMove = 0x8012, kDrop = 0x8002;

class Emblem : public ItemScreenStage {
protected:
    void SetUp() override {
        ItemScreenStage::SetUp();
        if (HasFatalFailure()) return;
        for (int id = 500; id < 1000; ++id) {
            delete SYSTEMINFO->m_ItemTable[id];
            SYSTEMINFO->m_ItemTable[id] = nullptr;
        }
        for (int id : {501, 502, 503}) Define(id, kEmblems, "Emblem").HasBall = 1;
        Define(504, kEmblems, "Hidden emblem");  // not among all emblems
    }
    CStageEmblem& Screen() { return *GUIState()->GetStageAs<CStageEmblem>(STAGE_EMBLEM); }
    void Open() {
        GUIState()->ChangeStage(STAGE_EMBLEM, 3);
        Screen().Update();
    }
    static std::string Cell(int n) { return "emblem_select_check" + std::to_string(n); }
    static void Bonus(int32_t id, int32_t index, int32_t plus) {
        SYSTEMINFO->m_BonusInfoTable[id].Index = index;
        SYSTEMINFO->m_BonusInfoTable[id].Plus = plus;
    }
    void DropOK(uint32_t object) { Feed(0x8005, Body(12).U32(4, kOwnId).U32(8, object)); }
    void DropError(uint32_t object) { Feed(0x8008, Body(16).U32(4, kOwnId).U32(8, object).U16(12, 11)); }
};

TEST_F(Emblem, IsTheStageOfItsSlotWithItsNamesAndEveryHandlerBound) {
    ASSERT_NE(GUIState()->GetStageAs<CStageEmblem>(STAGE_EMBLEM), nullptr);
    for (const std::string& name : screenwidgets::Emblem())
        EXPECT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
    EXPECT_EQ(Screen().GetHandlerMap().size(), 9u);
    EXPECT_STREQ(Screen().GetBackButtonName(), "emblem_Back");
}

TEST_F(Emblem, TheGridCountsRowsFromTheLargestPositionAndTheAllListMarksWhatIsOwned) {
    const struct {
        int16_t largest;
        float rows;
        bool bar;
    } cases[] = {{111, 3.0f, false}, {117, 4.0f, true}, {118, 4.0f, true}, {12, 3.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.largest);
        Own().m_BagTabs[kEmblems].clear();
        Own().m_Inventory.clear();
        Give(1, 501, kEmblems, c.largest);
        Open();
        ZURIRURI::CScrollbarWidget bar(ZURIRURI::GetWidget("emblem_big_blue_scrollbar"));
        EXPECT_FLOAT_EQ(bar.GetDocumentSize(), c.rows);
        EXPECT_EQ(Visible("emblem_big_blue_scrollbar"), c.bar);
    }
    Own().m_BagTabs[kEmblems].clear();
    Own().m_Inventory.clear();
    Give(1, 502, kEmblems, 100);
    Open();
    Click("emblem_butten_02");
    Screen().Update();
    EXPECT_FALSE(Visible("gui_emblem_myemblem"));
    EXPECT_EQ(Screen().m_AllEmblems.size(), 3u) << "items 500-999 with HasBall";
    EXPECT_EQ(Image("emblem_select_lock1"), "set:emblem_08 image:small_lock");
    EXPECT_EQ(Image("emblem_select_lock2"), "set:emblem_08 image:small_unlock") << "502 is owned";
    Click(Cell(2));
    Screen().Update();
    EXPECT_EQ(Screen().m_nSelected, 502);
    EXPECT_EQ(Image("emblem_big_lock"), "set:emblem_08 image:big_unlock");
    EXPECT_EQ(Image("emblem_select2"), "set:change_cloth_10 image:select");
    EXPECT_FALSE(Visible("emblem_Use"));
    ClearSent();
    Fire(Cell(1), "MouseClick", 1);
    Fire(Cell(2), "MouseClick", 1);
    EXPECT_TRUE(SentOf(kEquip).empty()) << "no right clicks in the all list";
}

TEST_F(Emblem, ClicksAndRightClicksWearAndTakeOff) {
    Give(1, 501, kEmblems, 12);
    Give(2, 502, kEmblems, 100);
    Give(3, 503, kEmblems, 102);
    Open();
    ClearSent();
    Click(Cell(1));
    Screen().Update();
    EXPECT_EQ(Screen().m_nSelected, 502);
    EXPECT_TRUE(Visible("emblem_Use"));
    EXPECT_FALSE(Visible("emblem_Remove"));
    Click("emblem_Use");
    Fire(Cell(3), "MouseClick", 1);
    Fire(Cell(0), "MouseClick", 1);
    Click("emblem_Remove");
    EXPECT_EQ(SentOf(kEquip), (Values{{2, 12}, {3, 12}})) << "object, slot";
    EXPECT_EQ(SentOf(kUnload), (Values{{101, 12}, {101, 12}})) << "the first free position, the slot";
    EXPECT_NE(m_pClient->m_PendingRequests & 8, 0u);
    EXPECT_NE(m_pClient->m_PendingRequests & 16, 0u);
    // The answer selects what was worn.
    EquipOK(12, 3);
    Screen().Update();
    EXPECT_EQ(Screen().m_nSelected, 503);
    EXPECT_EQ(gui::ImageOf("emblem_select0"), "set:change_cloth_10 image:select");
}

TEST_F(Emblem, DragsWearMoveAndTakeOffByWhereTheyEnd) {
    Give(1, 501, kEmblems, 12);
    Give(2, 502, kEmblems, 100);
    Give(3, 503, kEmblems, 102);
    Define(501, kEmblems, "Emblem").Icon = "01001";
    Define(502, kEmblems, "Emblem").Icon = "01001";
    Define(503, kEmblems, "Emblem").Icon = "01001";
    Open();
    auto drag = [this](int from, int to) {
        Fire(Cell(from), "MouseEnter");
        ORVO_UEvent start = Drag(E_BE_M_DRAG_START, 0, 10, 10, 10, 10);
        Screen().OnMouseDragStart(&start);
        EXPECT_TRUE(Screen().m_bDragging) << from;
        Fire(Cell(from), "MouseLeave");
        Fire(Cell(to), "MouseEnter");
        ORVO_UEvent end = Drag(E_BE_M_DRAG_END, 0, 10, 10, 60, 40);
        Screen().OnMouseDragEnd(&end);
        EXPECT_FALSE(Screen().m_bDragging);
    };
    ClearSent();
    drag(1, 0);  // a carried one onto the worn cell
    drag(1, 5);  // onto another cell
    drag(0, 2);  // the worn one onto an empty cell
    drag(0, 3);  // the worn one onto an occupied cell: that one is worn
    drag(3, 3);
    EXPECT_EQ(SentOf(kEquip), (Values{{2, 12}, {3, 12}}));
    EXPECT_EQ(SentOf(kMove), (Values{{2, 104}}));
    EXPECT_EQ(SentOf(kUnload), (Values{{101, 12}}));
    // An empty cell has nothing to drag.
    Fire(Cell(7), "MouseEnter");
    ORVO_UEvent start = Drag(E_BE_M_DRAG_START, 0, 10, 10, 10, 10);
    Screen().OnMouseDragStart(&start);
    EXPECT_FALSE(Screen().m_bDragging);
}

// A copy is the same item with the same bonuses: only those go, never the worn one, and an
// emblem with bonuses of its own stays. A refused discard is not asked for again.
TEST_F(Emblem, OnlyTrueCopiesAreDiscardedAndARefusalIsNotRepeated) {
    Give(1, 501, kEmblems, 12);
    Give(2, 501, kEmblems, 100);  // a copy of the worn one
    Give(3, 502, kEmblems, 101);
    Give(4, 502, kEmblems, 104);                 // a copy
    Give(5, 502, kEmblems, 105).m_Values = {7};  // its own bonus: no copy
    Open();
    EXPECT_EQ(SentOf(kDrop), (Values{{2}, {4}}));
    EXPECT_NE(m_pClient->m_PendingRequests & 4, 0u);
    EXPECT_FALSE(Visible("emblem_Back")) << "hidden while discards are out";
    ClearSent();
    DropOK(2);
    Screen().Update();
    EXPECT_EQ(Object(2), nullptr);
    EXPECT_TRUE(SentOf(kDrop).empty()) << "the one still out is not asked for twice";
    ClearSent();
    DropError(4);
    Screen().Update();
    EXPECT_TRUE(SentOf(kDrop).empty()) << "a refusal is not repeated";
    EXPECT_TRUE(Screen().m_PendingDiscards.empty());
    EXPECT_TRUE(Visible("emblem_Back"));
    EXPECT_TRUE(Visible("gui_emblem_myemblem"));
    EXPECT_FALSE(Visible("gui_emblem_allemblem"));
    EXPECT_NE(Object(4), nullptr);
    EXPECT_NE(Object(5), nullptr);
    EXPECT_NE(Object(1), nullptr);
}

// Levels every 100 points up to level 50.
TEST_F(Emblem, TheLevelDisplayShowsTheProgressWithinTheLevelAndItsBar) {
    Body levels(2);
    levels.U16(0, 50);
    for (uint32_t level = 0; level < 50; ++level) {
        levels.bytes.resize(levels.bytes.size() + 4);
        KOGPut32(&levels.bytes[levels.bytes.size() - 4], level * 100);
    }
    EXPECT_EQ(KOGFeed(0x8091, levels.bytes), KOGDispatchResult::Handled);
    const struct {
        uint32_t points;
        std::string text;
        bool empty, unfilled;
        float unfilledLeft, unfilledWidth;  // pixels
    } cases[] = {
        {100, "0.0%", true, true, 392.0f, 151.0f},
        {150, "50.0%", false, true, 467.5f, 75.5f},
        {4900, "100.0%", false, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        Block_WriteU32(Own().m_Data, 216, c.points);  // the experience field
        Open();
        EXPECT_EQ(Text("emblem_general_name"), c.text);
        EXPECT_EQ(Visible("emblem_exp_on_0"), c.empty);
        EXPECT_EQ(Visible("emblem_exp_on_1"), c.unfilled);
        EXPECT_EQ(Visible("emblem_exp_on_2"), c.unfilled);
        if (c.unfilled) {
            ZURIRURI::CWidget bar = ZURIRURI::GetWidget("emblem_exp_on_1");
            EXPECT_NEAR(bar.GetPosition(false).x * 800.0f, c.unfilledLeft, 0.01f);
            EXPECT_NEAR(bar.GetSize(false).width * 800.0f, c.unfilledWidth, 0.01f);
        }
    }
    EXPECT_EQ(Text("emblem_extra_em"), GameText(13));
}

TEST_F(Emblem, TheTipShowsWhenTheDelayRunsOutWithTheEmblemsBonusesAndStaysOnScreen) {
    Bonus(7, 57, 2);
    Bonus(8, 33, 1);
    Define(501, kEmblems, "Emblem").Description = "one\ntwo\nthree";
    Give(1, 501, kEmblems, 100).m_Values = {7, 8};
    Open();
    CTipsPanel& tips = *GlobalGUI()->GetTipsPanel();
    Fire(Cell(1), "MouseEnter", 0, 100.0f, 50.0f);
    EXPECT_EQ(tips.m_nTip, CStageEmblem::kTipId);
    Screen().Update();
    EXPECT_FALSE(Visible("gui_emblem_tips")) << "not before the delay ran out";
    tips.m_nDelay = 0;
    Screen().Update();
    ASSERT_TRUE(Visible("gui_emblem_tips"));
    EXPECT_EQ(Text("emblem_tips_name"), "Emblem");
    EXPECT_FALSE(Visible("emblem_tips_lockorunlock"));
    EXPECT_TRUE(Visible("gui_emblem_tips_atrribute2"));
    EXPECT_FALSE(Visible("gui_emblem_tips_atrribute3"));
    EXPECT_EQ(Image("gui_emblem_tips_atrribute_sx_01"), "set:change_cloth_14 image:050");
    EXPECT_EQ(Text("gui_emblem_tips_atrribute_lv_02"), "1");
    // Three lines and two bonuses make the box 134 high: its sides reach 120, its bottom edge 134.
    EXPECT_NEAR(ZURIRURI::GetWidget("emblem_tips_4").GetSize(false).height * 600.0f, 120.0f, 0.01f);
    EXPECT_NEAR(ZURIRURI::GetWidget("emblem_tips_7").GetPosition(false).y * 600.0f, 134.0f, 0.01f);
    // Near the top left corner: beside the mouse, below it.
    ZURIRURI::CWidget box = ZURIRURI::GetWidget("gui_emblem_tips");
    EXPECT_NEAR(box.GetPosition(false).x * 800.0f, 132.0f, 0.01f);
    EXPECT_NEAR(box.GetPosition(false).y * 600.0f, 50.0f, 0.01f);
    // Moving on restarts the delay and hides the box.
    Fire(Cell(1), "MouseMove", 0, 110.0f, 50.0f);
    Screen().Update();
    EXPECT_FALSE(Visible("gui_emblem_tips"));
}

TEST_F(Emblem, TheWornEmblemsIconIsDrawnInItsCell) {
    Define(501, kEmblems, "Emblem").Icon = "00501";
    Give(1, 501, kEmblems, 12);
    Open();
    for (int i = 0; i < 3; ++i) Frame();
    Save("emblem_grid.png");
    // Cell 0's icon covers (44, 93) to (92, 147) of the 800 x 600 frame; cell 1 below it is empty.
    EXPECT_NE(Pixel(68, 120), Pixel(68, 180));
    EXPECT_EQ(Image("emblem_select_label0"), "set:00501 image:00501");
}

}  // namespace
