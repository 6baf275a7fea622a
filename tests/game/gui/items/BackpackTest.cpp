// The backpack on the demo data's GUI: its grid of cells and quick slots with their icons,
// count digits and states, the rows and the scroll bar, the tabs it opens on, the ticket panel,
// the keys, and what it draws.

#include <gtest/gtest.h>

#include <cmath>

#include "game/gui/ScreenWidgetNames.h"
#include "game/gui/items/ItemScreenStage.h"
#include "gui/items/StageBackpack.h"

namespace {

using itemtest::ItemScreenStage;

// The kinds used by Give, Define and m_BagTabs. The screen's own arrays, such as m_iSelPos and
// m_iRowCount, are indexed by tab, which is the kind minus 15.
constexpr int kItems = 15, kTickets = 16, kCards = 17;

class Backpack : public ItemScreenStage {
protected:
    void SetUp() override {
        ItemScreenStage::SetUp();
        if (HasFatalFailure()) return;
        Define(7000, kItems, "Whistle");
        Define(7001, kItems, "Bell");
        Define(8500, kCards, "Star card");
        Define(9001, kTickets, "Ticket");
    }
    CStageBackpack& Pack() { return *GUIState()->GetStageAs<CStageBackpack>(STAGE_BACKPACK); }
    // No tab is asked for here, so the screen chooses one from what the bag holds. A test that
    // wants a certain tab calls KeepTab first.
    void Open() { GUIState()->ChangeStage(STAGE_BACKPACK, 3); }
    static std::string Digit(int d) { return "set:backpack_10 image:" + std::to_string(d); }
};

TEST_F(Backpack, IsTheStageOfItsSlotWithItsNamesAndEveryHandlerBound) {
    ASSERT_NE(GUIState()->GetStageAs<CStageBackpack>(STAGE_BACKPACK), nullptr);
    // The names come from a shared list, and each must exist in the loaded GUI; a widget renamed
    // in the data fails here by its name.
    for (const std::string& name : screenwidgets::Backpack())
        EXPECT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
    // The number of handlers is fixed, so adding or removing one means changing this line too.
    EXPECT_EQ(Pack().GetHandlerMap().size(), 19u);
    for (const auto& [name, functor] : Pack().GetHandlerMap()) EXPECT_NE(functor, nullptr) << name;
    EXPECT_STREQ(Pack().GetBackButtonName(), "backpack_Back");
    EXPECT_STREQ(Pack().GetSceneFile(), "Resource/gui/3d/scn_shop.xml");
}

// Two digits are drawn, so 123 shows as 2 and 3. A 5 leaves the tens empty, but 10 shows its 0,
// and a count of 0 shows nothing at all. In the widget names the ending _1 is the tens and _2 the
// ones.
TEST_F(Backpack, CountDigitsShowTensOnlyWhenThereAreTensAndOnesWheneverTheCountIsNotZero) {
    const struct {
        uint16_t count;
        std::string tens, ones;
    } cases[] = {
        {123, Digit(2), Digit(3)},
        {5, itemscreen::kEmptyImage, Digit(5)},
        {10, Digit(1), Digit(0)},
        {99, Digit(9), Digit(9)},
        {0, itemscreen::kEmptyImage, itemscreen::kEmptyImage},
    };
    Give(50, 7000, kItems, 100, 1);
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // The count is written straight into the record, at offset 12, so the screen has to be
        // refreshed by hand before the digits are read.
        Block_WriteU16(Object(50)->m_Record, 12, c.count);
        Pack().FullRefresh();
        EXPECT_EQ(Image("backpack_item_number_0_1"), c.tens);
        EXPECT_EQ(Image("backpack_item_number_0_2"), c.ones);
    }
    // A quick slot's digits are its own.
    Give(51, 7001, kItems, 18, 7);
    Pack().FullRefresh();
    // Position 18 is the second quick slot, 18 - 17 = 1, which gives the 1 in the widget's name.
    EXPECT_EQ(Image("backpack_say_item_number_1_2"), Digit(7));
    EXPECT_EQ(Image("backpack_say_item_number_1_1"), itemscreen::kEmptyImage);
}

// A row has five cells, and a full last row adds an empty one below. Highest position 113 means 14
// cells and 14 / 5 + 1 = 3 rows; 114 means 15 cells and 15 / 5 + 1 = 4 rows, and the bar appears.
TEST_F(Backpack, RowsGrowWithTheHighestPositionAndTheBarShowsBeyondThreeRows) {
    const struct {
        int16_t highest;
        int32_t rows;
        bool bar;
    } cases[] = {{113, 3, false}, {114, 4, true}, {100, 1, false}, {129, 7, true}};
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highest);
        // The highest position decides the rows, so an item left from the case before, such as 114
        // ahead of 100, would give the wrong number.
        Own().m_BagTabs[kItems].clear();
        Give(60, 7000, kItems, c.highest);
        Pack().FullRefresh();
        EXPECT_EQ(Pack().m_iRowCount[0], c.rows);
        EXPECT_EQ(Visible("backpack_big_blue_scrollbar"), c.bar);
    }
}

TEST_F(Backpack, TheScrollBarMovesThePageByWholeRows) {
    // The 25 items fill five rows, which makes six with the empty one. Three rows are visible, so
    // the first row can go up to 3. Each object's id equals its position.
    for (int16_t p = 100; p <= 124; ++p) Give(uint32_t(p), 7000, kItems, p);
    Open();
    ZURIRURI::CScrollbarWidget bar(ZURIRURI::GetWidget("backpack_big_blue_scrollbar"));
    // Setting the position runs the screen's scroll handler, which rounds to the nearest row and
    // writes that back to the bar: 1.4 becomes 1 and 1.6 becomes 2.
    bar.SetScrollPosition(1.4f);
    EXPECT_EQ(Pack().m_iFirstRow[0], 1);
    EXPECT_FLOAT_EQ(bar.GetScrollPosition(), 1.0f) << "snapped onto the row";
    // A cell's data is the bag position it shows: 100 + 5 * first row + cell. With row 1, cell 0
    // is 105; with row 2, cell 14 is 124.
    EXPECT_EQ(itemscreen::DataOf("backpack_select0"), 105) << "the cells show the next row";
    bar.SetScrollPosition(1.6f);
    EXPECT_EQ(Pack().m_iFirstRow[0], 2);
    EXPECT_EQ(itemscreen::DataOf("backpack_select14"), 124);
    EXPECT_EQ(Image("backpack_item_number_14_2"), Digit(1)) << "the count of the item at 124";
    bar.SetScrollPosition(2.55f);
    EXPECT_EQ(Pack().m_iFirstRow[0], 3) << "the row ending with the last item leaves an empty row below";
    // With row 3 the last cell stands for 100 + 15 + 14 = 129, where nothing lies, so its old
    // digit has to be cleared.
    EXPECT_EQ(Image("backpack_item_number_14_2"), itemscreen::kEmptyImage) << "past the last item";
}

// The number in m_Display[4] enables that many of the three quick slots from the left. More than
// three, as 7, enables all of them, and so does -1.
TEST_F(Backpack, QuickSlotsUpToTheCharactersLevelFrameAreUsable) {
    const struct {
        int32_t frames;
        bool enabled[3];
    } cases[] = {
        {2, {true, true, false}}, {3, {true, true, true}}, {7, {true, true, true}}, {-1, {true, true, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        Own().m_Display[4] = c.frames;
        Open();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Enabled("backpack_say_item_select" + std::to_string(k)), c.enabled[k]) << k;
    }
}

// A begun day counts as a whole one: 30 days less 12.3 leave 17.7, shown as 18. After 31 days the
// text stops at 0, an unstarted ticket shows all its days, and a ticket with 0 days has no limit.
TEST_F(Backpack, TheTicketPanelTellsTheDaysLeftAndTheTicketsState) {
    using itemscreen::SecondsToOleDate;
    const int64_t now = m_pClient->GetServerTime();
    const struct {
        const char* name;
        uint16_t days;
        bool started, inUse, overdue;
        double startedDaysAgo;
        const char* text;
        const char* state;
        bool usable, deletable;
    } cases[] = {
        {"running", 30, true, true, false, 12.3, "18/30", "set:actioncoach_02 image:mod_using", false, false},
        {"wrapped", 30, false, false, false, 0.0, "30/30", "set:actioncoach_02 image:mod_notuse", true, true},
        {"overdue", 30, true, true, true, 31.0, "0/30", "set:actioncoach_02 image:mod_overdue", false, true},
        {"unlimited", 0, false, false, false, 0.0, "-/-", "set:actioncoach_02 image:mod_notuse", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Own().m_BagTabs[kTickets].clear();
        CItemObject& ticket = Give(70, 9001, kTickets, 100);
        // The ticket's fields are written at their places in the record: days at 22, the start
        // date as an eight-byte double at 24, then the flags for overdue at 32, in use at 33 and
        // started at 35.
        Block_WriteU16(ticket.m_Record, 22, c.days);
        const double date = c.started ? SecondsToOleDate(now - int64_t(c.startedDaysAgo * 86400.0)) : 0.0;
        std::memcpy(ticket.m_Record + 24, &date, sizeof date);
        ticket.m_Record[32] = c.overdue;
        ticket.m_Record[33] = c.inUse;
        ticket.m_Record[35] = c.started;
        Open();
        // Only the tickets tab holds anything here, so the screen opens on it unasked. The texts
        // below belong to that tab, hence the assertion.
        ASSERT_EQ(Pack().m_iCurTab, 1);
        EXPECT_EQ(Text("backpack_ticket_time_text"), c.text);
        EXPECT_EQ(Image("backpack_ticket_mod"), c.state);
        // A ticket can be used or given away while it is neither in use nor overdue. Deleting is
        // refused just for the running one; the overdue one can be deleted although its flag for
        // being in use is still set.
        EXPECT_EQ(Enabled("backpack_use"), c.usable);
        EXPECT_EQ(Enabled("backpack_present"), c.usable);
        EXPECT_EQ(Visible("backpack_ticket_delete"), c.deletable);
        EXPECT_TRUE(Visible("gui_backpack_ticket"));
        EXPECT_FALSE(Visible("gui_backpack_item"));
    }
}

TEST_F(Backpack, ItOpensOnTheFirstTabWithBagItemsOrOnTheTabItWasAskedFor) {
    Open();
    EXPECT_EQ(Pack().m_iCurTab, 0) << "an empty bag opens the items";
    EXPECT_EQ(Pack().m_iSelPos[0], -1);
    EXPECT_TRUE(Visible("backpack_label_front01"));

    // The card at 103 is given before the one at 101, so the selection below goes by position and
    // not by the order of arrival.
    Give(80, 8500, kCards, 103, 2);
    Give(81, 8500, kCards, 101, 4);
    Give(82, 7001, kItems, 17);  // a quick slot is no bag item
    Open();
    EXPECT_EQ(Pack().m_iCurTab, 2);
    EXPECT_EQ(Pack().m_iSelPos[2], 101) << "the first bag item";
    EXPECT_EQ(Pack().m_iSelItem[2], 8500);
    EXPECT_TRUE(ZURIRURI::CCheckboxWidget(ZURIRURI::GetWidget("backpack_select1")).IsSelected());
    EXPECT_TRUE(Visible("backpack_label_front02"));
    EXPECT_FALSE(Visible("backpack_say_item_select0")) << "quick slots only on the first tab";
    EXPECT_EQ(Text("backpack_time_text"), "4 units");

    // The tickets tab is empty and the cards tab is not, so the wish wins over the screen's own
    // choice. One opening uses it up.
    Pack().KeepTab(1);
    Open();
    EXPECT_EQ(Pack().m_iCurTab, 1);
    EXPECT_FALSE(Pack().m_bKeepTab);

    Click("backpack_tab_01");
    EXPECT_EQ(Pack().m_iCurTab, 0);
    EXPECT_TRUE(Visible("backpack_say_item_select0"));
}

TEST_F(Backpack, EscapeOpensTheOptionsOnlyWhenShownAfterTheCameraAndNothingIsInFlight) {
    // Both conditions have to hold: the enter argument must be 2 and no request may be open. Each
    // of the last two cases breaks one of them.
    const struct {
        int argument;
        bool ready;
        bool options;
    } cases[] = {{2, true, true}, {3, true, false}, {2, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // The first case opens the options, so they are closed before each case, or the later ones
        // would find them still open.
        GUIState()->SetStageActive(STAGE_OPTION, false);
        GUIState()->ChangeStage(STAGE_BACKPACK, c.argument);
        // Written after the opening, so that the key handler sees the value of the case and not
        // one set by the stage change.
        Pack().m_bReady = c.ready;
        ORVO_UEvent escape = KeyUp(1);
        // The result is the same whether or not the options open.
        EXPECT_EQ(Pack().OnKeyUp(&escape), 1) << "the key goes on";
        EXPECT_EQ(GUIState()->IsStageActive(STAGE_OPTION), c.options);
    }
}

TEST_F(Backpack, TheBackButtonReturnsToTheRoomListAndHidesTheScreen) {
    Open();
    Click("backpack_Back");
    EXPECT_EQ(GUIState()->CurrentMainStage(), STAGE_ROOMLIST);
    EXPECT_EQ(GUIState()->GetStage(STAGE_ROOMLIST)->GetEnterArgument(), 14);
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_BACKPACK));
    // Leaving must hide the widgets as well as switch the stage off, so both are checked.
    EXPECT_FALSE(Visible("backpack_select0"));
}

// The grid on screen: an item's icon in its cell and the digits of its count over it.
TEST_F(Backpack, TheGridDrawsTheIconsAndTheCountDigits) {
    CItemInfo& card = Define(8500, kCards, "Star card");
    card.Icon = "demo_card_star";
    Give(89, 8500, kCards, 100, 1);  // selected: its cell is tinted by the selection
    Give(90, 8500, kCards, 101, 23);
    Open();
    for (int i = 0; i < 3; ++i) Frame();
    Save("backpack_grid.png");
    ASSERT_EQ(Image("backpack_select1_label"), "set:demo_card_star image:demo_card_star");
    // One entry is kept for each icon shown, so the same item in two cells appears twice.
    EXPECT_EQ(Pack().m_LoadedIcons, (std::vector<int32_t>{8500, 8500}));
    // The icon's colour fills the middle of cell 1.
    const CPixelBox cell = PixelBox("backpack_select1");
    const uint32_t middle = Pixel(cell.x + cell.w / 2, cell.y + cell.h * 2 / 5);
    // The demo icon's colour follows from the item number. For 8500 the remainders are 40, 140 and
    // 20, which gives red 100, green 200 and blue 80.
    const uint32_t icon = 0xFF000000u | uint32_t(60 + (8500 * 37) % 180) << 16 |
                          uint32_t(60 + (8500 * 71) % 180) << 8 | uint32_t(60 + (8500 * 113) % 180);
    // Compares red, green and blue with a tolerance of 24 each and ignores alpha, since blending
    // and filtering shift the drawn colour a little.
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24) return false;
        return true;
    };
    EXPECT_TRUE(near(middle, icon)) << std::hex << middle << " " << icon;
    // The ones digit (3) in the cell's lower right: the digits' yellow.
    const CPixelBox ones = PixelBox("backpack_item_number_1_1");
    size_t yellow = 0;
    // Counts the pixels near the digit's yellow inside the widget's box. More than ten are enough,
    // as the shape of the digit does not matter.
    for (unsigned y = ones.y; y < ones.y + ones.h; ++y)
        for (unsigned x = ones.x; x < ones.x + ones.w; ++x) yellow += near(Pixel(x, y), 0xFFFFE63Cu);
    EXPECT_GT(yellow, 10u);
    // Without a count there is no digit there.
    Block_WriteU16(Object(90)->m_Record, 12, 0);
    Block_WriteU16(Object(89)->m_Record, 12, 0);
    Pack().FullRefresh();
    for (int i = 0; i < 2; ++i) Frame();
    size_t after = 0;
    // The rectangle is given in fixed pixels, 14 wide and 22 high, and has to follow the cell if
    // the layout changes.
    for (unsigned y = 137; y < 159; ++y)
        for (unsigned x = 156; x < 170; ++x) after += near(Pixel(x, y), 0xFFFFE63Cu);
    EXPECT_EQ(after, 0u);
}

}  // namespace
