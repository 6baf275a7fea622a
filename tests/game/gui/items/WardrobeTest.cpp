// The wardrobe on the demo data's GUI with a client whose requests a fake port keeps: the page's
// tabs, the grid's rows and marks, the information panel, the right-click actions and their
// refusals, the delete confirmation, the repair's durations and prices, and the separation.

#include <gtest/gtest.h>

#include <cstring>

#include "game/gui/ScreenWidgetNames.h"
#include "game/gui/items/ItemScreenStage.h"
#include "gui/items/StageCloth.h"

namespace {

using itemtest::ItemScreenStage;
using Values = std::vector<std::vector<int64_t>>;

constexpr uint16_t kDrop = 0x8002, kEquip = 0x8009, kOpen = 0x800B, kFix = 0x8033, kSeparateSet = 0x80D9;
// The same number serves as the tab of the bag, as the slot on the body and, shifted as 1 <<
// kUpper, as the item's slot mask.
constexpr int kUpper = 2;

class Wardrobe : public ItemScreenStage {
protected:
    void SetUp() override {
        ItemScreenStage::SetUp();
        if (HasFatalFailure()) return;
        // Items with ReqSex 2 are refused to this character, while 0 and 1 are accepted.
        Own().m_Data[100] = 1;  // a boy
    }
    CStageCloth& Screen() { return *GUIState()->GetStageAs<CStageCloth>(STAGE_CLOTH); }
    void Open(int32_t page = 31) {
        // The page must be set before the stage changes, since the tabs and the first selection
        // are built from it on opening. The upper tab is on page 31, the accessories on page 32.
        Screen().m_nSubPage = page;
        GUIState()->ChangeStage(STAGE_CLOTH, 3);
        ClearSent();
    }
    // Clicks change the stage's state, and the tests run an Update before they look at the widgets
    // that show it.
    void Frame() { Screen().Update(); }
    // An unwrapped object of the upper tab's bag.
    static CItemObject& Shirt(uint32_t object, int16_t position, bool started = true, bool wornOut = false) {
        // The reference is to the object the character owns, so a test can go on editing its
        // record in place before it opens the stage. Byte 35 marks an item as unwrapped, byte 32
        // as worn out.
        CItemObject& o = Give(object, 20000, kUpper, position);
        o.m_Record[35] = started ? 1 : 0;
        o.m_Record[32] = wornOut ? 1 : 0;
        return o;
    }
    // The index and the plus go into the table shared by all objects, and the object itself holds
    // only the id. Using one id again with other numbers would change every object that has it.
    static void Bonus(CItemObject& object, uint16_t id, int32_t index, int32_t plus) {
        SYSTEMINFO->m_BonusInfoTable[id].Index = index;
        SYSTEMINFO->m_BonusInfoTable[id].Plus = plus;
        object.m_Values.insert(id);
    }
};

TEST_F(Wardrobe, LooksUpItsWindowsAndTheAccessoryPageShowsFourTabs) {
    for (const std::string& name : screenwidgets::Cloth())
        EXPECT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
    for (const auto& [name, functor] : Screen().GetHandlerMap()) EXPECT_NE(functor, nullptr) << name;
    Open(32);
    // Page 32 fills four of the six labels; -1 stands for a label and a slot that must be hidden.
    const int32_t tabs[6] = {6, 7, 8, 10, -1, -1};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Visible("gui_cloth_lab_empty" + std::to_string(i)), tabs[i] != -1);
        EXPECT_EQ(Visible("gui_cloth_say_select" + std::to_string(i)), tabs[i] != -1);
        if (tabs[i] != -1) {
            // A label carries two numbers in one value, the tab in the low half and the tab plus
            // 16 in the high half: tab 6 gives 6 | 22 << 16 = 1441798.
            EXPECT_EQ(itemscreen::DataOf("gui_cloth_lab_empty" + std::to_string(i)), tabs[i] | (tabs[i] + 16)
                                                                                                   << 16);
        }
    }
    EXPECT_EQ(Image("gui_cloth_kuang_gui_cloth_temp"), "set:star_temp image:kuang_dresser_temp");
    EXPECT_EQ(Screen().m_nCurrentTab, 6) << "nothing in the bags: the first tab";
    EXPECT_EQ(Screen().m_nSelection, -1);
}

TEST_F(Wardrobe, TheGridOffersAFreeCellAfterTheLastAndMarksWrappedSetsAndWornOutItems) {
    Define(20000, kUpper, "Shirt", 1 << kUpper);
    // Positions count from 100, so 114 is the fifteenth cell. With the free cell after it that
    // makes sixteen, which take four rows and need the scrollbar. With 110 as the highest, twelve
    // cells fit without one.
    const struct {
        int16_t highest;
        bool scrollbar;
    } grids[] = {{114, true}, {110, false}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.highest);
        // The bag is emptied so that the one shirt alone decides the number of rows.
        Own().m_BagTabs[kUpper].clear();
        Shirt(1, g.highest);
        Open();
        EXPECT_EQ(Visible("gui_cloth_scroll_big"), g.scrollbar);
        if (g.scrollbar) {
            EXPECT_FLOAT_EQ(
                ZURIRURI::CScrollbarWidget(ZURIRURI::GetWidget("gui_cloth_scroll_big")).GetDocumentSize(),
                4.0f);
        }
    }
    Own().m_BagTabs[kUpper].clear();
    Shirt(1, 100, false);
    // The letter 'd' in byte 15 marks a set. This one is wrapped too, so it must show the set's
    // mark and the wrapping cover together.
    Shirt(2, 101, false).m_Record[15] = 'd';
    Shirt(3, 102, true, true);
    Bonus(Shirt(4, 103), 30, 40, 3);
    Open();
    // The shirts at 100 to 103 appear in cells 0 to 3. The mark tells sets and bonus items (a plus
    // of 3 gives "very"), while the cover tells wrapped and worn-out ones; the two are chosen
    // separately.
    const struct {
        int cell;
        const char* mark;
        const char* cover;
    } cells[] = {{0, itemscreen::kEmptyImage, "set:change_cloth_10 image:wrap"},
                 {1, "set:change_cloth_13 image:set", "set:change_cloth_10 image:wrap"},
                 {2, itemscreen::kEmptyImage, "set:change_cloth_08 image:item_big_disable"},
                 {3, "set:change_cloth_10 image:very", itemscreen::kEmptyImage}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(Image("gui_cloth_rate" + std::to_string(c.cell)), c.mark);
        EXPECT_EQ(Image("gui_cloth_wrap" + std::to_string(c.cell)), c.cover);
    }
    EXPECT_EQ(Screen().m_nCurrentTab, kUpper);
    EXPECT_EQ(Screen().m_nSelection, 100) << "the first item of the first tab holding one";
}

TEST_F(Wardrobe, TheInformationPanelCountsTheDaysLeftAndShowsTheBonuses) {
    Define(20000, kUpper, "Shirt", 1 << kUpper);
    CItemObject& shirt = Shirt(1, 100);
    Block_WriteU16(shirt.m_Record, 22, 30);
    // Offset 22 holds the days the item lasts and offset 24 its start. The start lies 3 days and 5
    // hours back, and only whole days are taken off: 30 - 3 = 27, so the extra 5 hours don't make
    // it 26.
    const double start = itemscreen::SecondsToOleDate(m_pClient->GetServerTime() - (3 * 86400 + 5 * 3600));
    // The record is a row of bytes, so the double is copied in bytewise.
    std::memcpy(shirt.m_Record + 24, &start, sizeof start);
    Bonus(shirt, 31, 47, 2);
    Open();
    EXPECT_EQ(Text("gui_cloth_name_text"), "Shirt");
    EXPECT_EQ(Text("gui_cloth_time_text"), "27/30");
    // A single bonus has a place of its own, sx_03. With two, sx_01 and sx_02 are used instead.
    EXPECT_TRUE(Visible("gui_cloth_sx_03")) << "one bonus";
    EXPECT_FALSE(Visible("gui_cloth_sx_01"));
    EXPECT_EQ(Image("gui_cloth_sx_03"), "set:change_cloth_14 image:040");
    EXPECT_TRUE(Visible("gui_cloth_Wear"));
    EXPECT_TRUE(Visible("gui_cloth_Delete"));
    EXPECT_FALSE(Visible("gui_cloth_Fix"));
    Bonus(shirt, 32, 50, 1);
    // The panel is redrawn when the selection differs from the one last drawn. The selection is
    // still 100 here, so -2, which is neither a position nor the -1 of "nothing selected", forces
    // the redraw that shows the new bonus.
    Screen().m_nDrawnSelection = -2;
    Frame();
    EXPECT_TRUE(Visible("gui_cloth_sx_01")) << "two bonuses";
    EXPECT_EQ(Image("gui_cloth_sx_02"), "set:change_cloth_14 image:050");
}

TEST_F(Wardrobe, ARightClickUnwrapsRepairsOrWearsAndRefusesTheOtherSex) {
    // A request or text of 0 means that none is expected. The worn-out shirt has neither: the
    // click only opens the repair for it. For a girl's item the text depends on whether it is
    // wrapped, 1412, or not, 1400.
    const struct {
        const char* name;
        bool started, wornOut;
        int32_t reqSex;
        uint16_t request;
        int32_t text;
    } cases[] = {{"wrapped", false, false, 0, kOpen, 0},
                 {"wrapped, a girl's", false, false, 2, 0, 1412},
                 {"worn out", true, true, 0, 0, 0},
                 {"unwrapped", true, false, 1, kEquip, 0},
                 {"unwrapped, a girl's", true, false, 2, 0, 1400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Define(20000, kUpper, "Shirt", 1 << kUpper).ReqSex = c.reqSex;
        Own().m_BagTabs[kUpper].clear();
        Shirt(7, 100, c.started, c.wornOut);
        Open();
        // The message box is hidden so that a refusal from the case before isn't still up.
        GUIState()->SetStageActive(STAGE_MESSAGE, false);
        Fire("gui_cloth_select0", "MouseButtonDown", 1);
        const std::vector<itemtest::Request> sent = Sent();
        EXPECT_EQ(sent.size(), c.request != 0 ? 1u : 0u);
        // EXPECT goes on after a failure, so the list is checked for being empty before its first
        // entry is read.
        if (c.request != 0 && !sent.empty()) {
            EXPECT_EQ(sent[0].id, c.request);
        }
        if (c.text != 0) {
            EXPECT_EQ(MessageBoxText(), GameText(c.text));
        }
        // m_nRepair holds the object's number, 7, and -1 when no repair is open.
        EXPECT_EQ(Screen().m_nRepair, c.wornOut ? 7 : -1);
    }
    // Open cleared the list for the last case, so this looks at the refused girl's shirt alone.
    EXPECT_EQ(SentOf(kEquip), Values{}) << "the girl's shirt";
    // Gifts: only wrapped items, and only with a star point.
    Own().SetStarPoints(0);
    // The unwrapped shirt fails both conditions. The star points are asked first, so text 2722
    // comes with 0 points, and only with 10 does the wrapping count, giving 2723.
    Click("gui_cloth_Gift");
    EXPECT_EQ(MessageBoxText(), GameText(2722));
    Own().SetStarPoints(10);
    Click("gui_cloth_Gift");
    EXPECT_EQ(MessageBoxText(), GameText(2723));
}

TEST_F(Wardrobe, TheDeleteQuestionDeletesOnlyTheObjectItNamedWhileItLiesInTheBag) {
    Define(20000, kUpper, "Shirt", 1 << kUpper);
    // Opening selects the first item, so the first question is about object 1.
    Shirt(1, 100);
    Shirt(2, 101);
    Open();
    Click("gui_cloth_Delete");
    Frame();
    EXPECT_TRUE(Visible("gui_cloth_msg"));
    EXPECT_EQ(Text("gui_cloth_message_text"), "Do you want to dump this item?");
    // Another cell is clicked before the answer: "yes" still names the first shirt.
    Fire("gui_cloth_select1", "MouseButtonDown");
    Click("gui_cloth_message_yes");
    // The request carries the object's number, kept from when the question was asked, and not the
    // cell selected now.
    EXPECT_EQ(SentOf(kDrop), (Values{{1}}));
    Frame();
    EXPECT_FALSE(Visible("gui_cloth_msg"));
    // Asked about the second, which then leaves the bag (worn): Enter deletes nothing.
    ClearSent();
    // The click on the other cell has left object 2 selected, so this question names it.
    Click("gui_cloth_Delete");
    Frame();
    Own().m_BagTabs[kUpper].erase(101);
    // Wearing is shown in two places that must agree: the tab's map has the object under the slot
    // number instead of a position from 100 up, and the record repeats that position at offset 20.
    Own().m_BagTabs[kUpper][kUpper] = 2;
    Block_WriteU16(Object(2)->m_Record, 20, kUpper);
    ORVO_UEvent enter = KeyUp(28);
    Screen().OnKeyUp(&enter);
    EXPECT_TRUE(Sent().empty());
    // The question is closed even though nothing was deleted.
    EXPECT_EQ(Screen().m_nMessage, -1);
}

TEST_F(Wardrobe, ARepairOffersTheDurationsAtTheGradesPriceAndSendsTheChosenOne) {
    const struct {
        int32_t payment;
        const char* image;
        // With this bonus coins cost three times the listed price, 3 * 100 = 300 and 3 * 250 =
        // 750, while payment 0 keeps it at 100 and 250.
        int32_t price7, price30;
    } cases[] = {{2, "set:shop_07 image:icon_coin", 300, 750}, {0, "set:shop_07 image:icon_part", 100, 250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payment);
        CItemInfo& item = Define(20000, kUpper, "Shirt", 1 << kUpper);
        CItemPriceEntry entry;
        entry.PAYMENT = c.payment;
        entry.PRICE = "100/7;250/30";
        // Repair prices are kept in a price list of their own, apart from those for buying.
        item.m_PriceLists[CItemInfo::PriceListNumber(0, 1)].push_back(entry);
        Own().m_BagTabs[kUpper].clear();
        CItemObject& shirt = Shirt(9, 100, true, true);
        Bonus(shirt, 33, 10, 3);  // grade row 2
        Open();
        Fire("gui_cloth_select0", "MouseButtonDown", 1);
        Frame();
        EXPECT_TRUE(Visible("gui_cloth_fix"));
        EXPECT_EQ(Image("gui_cloth_fix_type"), c.image);
        EXPECT_EQ(Text("gui_cloth_fix_price"), std::to_string(c.price7));
        EXPECT_EQ(Screen().m_RepairPrices.size(), 2u);
        // Setting the text alone chooses nothing; the list's event that follows makes the stage
        // read it and show the price for 30 days.
        gui::SetText("gui_cloth_fix_day_combox", u"30 days");
        Fire("gui_cloth_fix_day_combox", "ListSelectionAccepted");
        Frame();
        EXPECT_EQ(Text("gui_cloth_fix_price"), std::to_string(c.price30));
        Click("gui_cloth_mc_onfixconfirm");
        // The price factor travels as the raw bits of a float, so 3.0 is expected as 0x40400000
        // and not as the number 3.
        const float factor = c.payment == 2 ? 3.0f : 1.0f;
        uint32_t bits = 0;
        std::memcpy(&bits, &factor, sizeof bits);
        EXPECT_EQ(SentOf(kFix), (Values{{9, bits, 30, c.payment}}));
        Frame();
        EXPECT_FALSE(Visible("gui_cloth_fix"));
        ClearSent();
    }
}

TEST_F(Wardrobe, ASetSeparatesIntoItsDistinctPartsAtEachTabsFirstFreePosition) {
    Define(20000, kUpper, "Coordination", 1 << kUpper);
    // The parts go to tabs 0, 1 and 2, so each looks for its free position in a different tab.
    for (int32_t part : {11, 12, 13}) Define(part, part - 11, "Part");
    CItemObject& set = Shirt(5, 100);
    set.m_Record[15] = 'd';
    // The part list follows the record's fixed fields.
    const char parts[] = "11;12;13;12";
    // sizeof counts the closing zero too, so 12 bytes are copied and the list ends where it
    // should.
    std::memcpy(set.m_Record + 37, parts, sizeof parts);
    Give(6, 11, 4, 100);
    Open();
    Click("gui_cloth_Saparate");
    Frame();
    EXPECT_TRUE(Visible("gui_cloth_saparate"));
    EXPECT_EQ(Text("gui_cloth_saparate_type_text03"), GameText(2705));
    EXPECT_EQ(Text("gui_cloth_saparate_name_text04"), "") << "12 is listed once";
    EXPECT_FALSE(Visible("gui_cloth_saparate_scroll"));
    Click("gui_cloth_mc_onsetsaparate");
    // Several parts still make a single request.
    ASSERT_EQ(SentOf(kSeparateSet).size(), 1u);
    Frame();
    EXPECT_FALSE(Visible("gui_cloth_saparate"));
}

TEST_F(Wardrobe, ASetIsComposedFromActivatedBagPartsOfItsSlotsAndTheNewSetIsWorn) {
    // The sets of this case only, not the demo's.
    SYSTEMINFO->m_SetCombineTable.clear();
    // The mask 0x1C is 4 + 8 + 16, the slots 2, 3 and 4, which the shirt, the trousers and the
    // shoes each fill with one bit.
    Define(30000, 2, "Boys' set", 0x1C).SubType = 100;
    CItemInfo& girls = Define(30010, 2, "Girls' set", 0x1C);
    girls.ReqSex = 2;
    SYSTEMINFO->m_SetCombineTable[30000] = SetCombineInfo{0x1C, {20000, 21000, 22000}};
    SYSTEMINFO->m_SetCombineTable[30010] = SetCombineInfo{0x1C, {20000}};
    Define(20000, 2, "Shirt", 0x04);
    Define(21000, 3, "Trousers", 0x08);
    Define(22000, 4, "Shoes", 0x10);
    Shirt(1, 100);
    Shirt(2, 101, true, true);  // worn out: no candidate
    Give(3, 21000, 3, 100).m_Record[35] = 1;
    Give(4, 22000, 4, 100).m_Record[35] = 1;
    Give(5, 22000, 4, 101);  // wrapped: no candidate
    Open();
    // The first list has only the sets this boy can wear, so the girls' set is missing from it;
    // the second has both.
    EXPECT_EQ(Screen().m_SetLists[0], (std::vector<int32_t>{30000}));
    EXPECT_EQ(Screen().m_SetLists[1], (std::vector<int32_t>{30000, 30010}));
    Click("gui_cloth_compose");
    Frame();
    EXPECT_TRUE(Visible("gui_cloth_combine_root"));
    EXPECT_EQ(itemscreen::DataOf("gui_cloth_combine_r_itemlist_empty0"), 30000);
    EXPECT_EQ(Text("gui_cloth_combine_r_itemlist_item_r_text0"), "3 pieces");
    Click("gui_cloth_combine_r_itemlist_empty0");
    Frame();
    // Objects 1, 3 and 4 remain; the worn-out shirt and the wrapped shoes are left out.
    EXPECT_EQ(Screen().m_Candidates.size(), 3u);
    // Slot 0 isn't in the set's mask and is greyed out, while slot 2 is open.
    EXPECT_TRUE(Visible("gui_cloth_combine_l_coordslot_item_gray0"));
    EXPECT_FALSE(Visible("gui_cloth_combine_l_coordslot_item_gray2"));
    EXPECT_FALSE(Enabled("gui_cloth_combine_l_coordslot_compose")) << "its slots are empty";
    // Each right click puts one candidate into its slot, and the button needs all three.
    for (int cell = 0; cell < 3; ++cell)
        Fire("gui_cloth_combine_l_coorditem_item_select" + std::to_string(cell), "MouseButtonDown", 1);
    Frame();
    EXPECT_TRUE(Enabled("gui_cloth_combine_l_coordslot_compose"));
    ClearSent();
    Click("gui_cloth_combine_l_coordslot_compose");
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].id, 0x80DA);
    EXPECT_EQ(Screen().m_nChosenSet, -1) << "cleared before the answer";

    // The new set: worn through unwrapping, then put on in its own tab.
    CItemObject made;
    // The answer's object is built by hand: its number at 0, its item at 4, its tab in byte 14 and
    // its position at 16-bit offset 20.
    Block_WriteU32(made.m_Record, 0, 40);
    Block_WriteI32(made.m_Record, 4, 30000);
    made.m_Record[14] = 2;
    Block_WriteU16(made.m_Record, 20, 102);
    // The object is entered in the inventory and the bag before the handler runs, so that the set
    // can be found by its number 40 afterwards.
    Own().m_Inventory[40] = made;
    Own().m_BagTabs[2][102] = 40;
    Screen().OnCombineSetItemOK(&made);
    Frame();
    EXPECT_TRUE(Visible("gui_cloth_combine_setget"));
    ClearSent();
    Click("gui_cloth_mc_onsetwear");
    EXPECT_EQ(SentOf(kOpen), (Values{{40}}));
    // Putting on waits for the answer to the unwrapping: only this call sends the equip request,
    // with object 40 and slot 2.
    Screen().OnGameOpenPackageOK(40);
    EXPECT_EQ(SentOf(kEquip), (Values{{40, 2}}));
}

}  // namespace
