// The action coach on the demo data's GUI: the offer split by tab, the page and its scroll bar,
// learned marks, locks and the learn button, prices and their percent, the confirmation and the
// purchase, the results, the keys, the movie and what it draws.

#include <gtest/gtest.h>

#include "game/gui/items/ItemScreenStage.h"
#include "gui/items/StageActionCoach.h"
#include "system/OrvoMovieTexture.h"

namespace {

using itemtest::ItemScreenStage;
using itemtest::kOwnId;
using Values = std::vector<std::vector<int64_t>>;

// Items of kActionType land in m_TabLists[0] and those of kUltraType in m_TabLists[1]; an item of
// another type, such as 15 below, lands in neither.
constexpr int32_t kActionType = 14, kUltraType = 13;
// Message ids by which the tests filter what the client sent: the purchase request, and the
// request for the balances that follows a purchase answer.
constexpr uint16_t kBuy = 0x8000, kBalance = 0x80E1;

// Drives the screen in a fixed order: define the items, hand the goods to Offer, enter with Open,
// then Select a slot. Inventory and level are set before Open, because the learned marks, the
// locks and the character's level are checked right after it.
class ActionCoach : public ItemScreenStage {
protected:
    void SetUp() override {
        ItemScreenStage::SetUp();
        // A fatal failure in the base set-up ends only that function, so it has to be asked for
        // here before going on.
        if (HasFatalFailure()) return;
        // This flag is static and outlives a test. It is set so that a movie request does not wait
        // for an extra update; the test of that wait clears it itself.
        CStageActionCoach::FirstMovieDone() = true;
    }
    CStageActionCoach& Coach() { return *GUIState()->GetStageAs<CStageActionCoach>(STAGE_ACTION_COACH); }
    // The shop's goods, keyed 1, 2 ... in the order given, each with its price percent.
    void Offer(std::vector<std::pair<uint32_t, uint8_t>> goods) {
        KOGShopRecord shop;
        // The number 6 comes back as the first value of the purchase request and as the GUI
        // state's shop kind.
        shop.shop = 6;
        uint32_t key = 1;
        for (const auto& [item, percent] : goods) shop.goods[key++] = KOGShopEntry{item, percent, 0};
        Coach().SetShopInfo(shop);
    }
    void Open() {
        // The argument is the state the screen starts in. In state 3 Escape does not open the
        // options, in state 2 it can.
        GUIState()->ChangeStage(STAGE_ACTION_COACH, 3);
        // Whatever entering the screen sent is dropped, so later counts cover only what the test
        // does after it.
        ClearSent();
    }
    // Presses a slot's check box and lets it go, as a click does.
    void Select(int slot) {
        const std::string name = "actioncoach_select" + std::to_string(slot);
        Fire(name, "MouseButtonDown");
        Fire(name, "MouseButtonUp");
    }
};

// Of the six goods, 1004 has a foreign type and 9999 is not defined, so neither is listed, yet
// both still count in m_Goods. Positions are counted within a tab: 1003 is the fifth of the goods
// but the second action, so its position is 1.
TEST_F(ActionCoach, TheOfferIsSplitByTypeInGoodsOrderAndWholeItemIdsPickTheItem) {
    Define(1001, kActionType, "Kick");
    Define(1002, kUltraType, "Fire");
    Define(1003, kActionType, "Flick").BuyLevel = 7;
    Define(1004, 15, "Whistle");
    // An item whose id differs from 1002 by 65536 is an action of its own, never item 1002.
    Define(1002 + 65536, kActionType, "Far kick");
    // 1002 + 65536 is 66538, whose low 16 bits are 1002 again. A lookup that cut the id to 16 bits
    // would find the ultra item and put this action on the wrong tab.
    Offer({{1001, 100}, {1002, 80}, {1004, 100}, {9999, 100}, {1003, 50}, {1002 + 65536, 100}});
    ASSERT_EQ(Coach().m_TabLists[0].size(), 3u);
    ASSERT_EQ(Coach().m_TabLists[1].size(), 1u);
    EXPECT_EQ(Coach().m_TabLists[0][0].itemId, 1001);
    EXPECT_EQ(Coach().m_TabLists[0][1].itemId, 1003);
    EXPECT_EQ(Coach().m_TabLists[0][1].position, 1);
    EXPECT_EQ(Coach().m_TabLists[0][1].requiredLevel, 7);
    EXPECT_EQ(Coach().m_TabLists[0][1].pricePercent, 50);
    EXPECT_EQ(Coach().m_TabLists[0][2].itemId, 1002 + 65536) << "listed as the action it is";
    EXPECT_EQ(Coach().m_TabLists[1][0].itemId, 1002);
    EXPECT_EQ(Coach().m_TabLists[1][0].position, 0);
    EXPECT_EQ(Coach().m_Goods.size(), 6u);
    // A second offer replaces both lists.
    Offer({{1002, 100}});
    EXPECT_TRUE(Coach().m_TabLists[0].empty());
    EXPECT_EQ(Coach().m_TabLists[1].size(), 1u);
}

TEST_F(ActionCoach, ThePageShowsIconsLearnedMarksAndLocksAndItsBarBeyondThreeRows) {
    // All twelve actions are defined now, but only eight are offered at first; the third needs
    // level 60 to get its lock.
    for (int i = 0; i < 12; ++i) Define(1100 + i, kActionType, "Action").BuyLevel = i == 2 ? 60 : 1;
    Define(1100, kActionType, "Action").Icon = "01001";
    std::vector<std::pair<uint32_t, uint8_t>> goods;
    for (int i = 0; i < 8; ++i) goods.push_back({uint32_t(1100 + i), 100});
    Offer(goods);
    // The last argument is the position in the bag, which starts at 100 for this type.
    Give(30, 1101, kActionType, 100);
    Open();
    EXPECT_EQ(Image("actioncoach_select_label0"), "set:01001 image:01001");
    EXPECT_EQ(itemscreen::DataOf("actioncoach_select_label1"), 1101);
    EXPECT_EQ(itemscreen::DataOf("actioncoach_select_label8"), -1) << "an empty slot";
    EXPECT_EQ(Image("actioncoach_learned_label1"), "set:actioncoach_02 image:gray") << "owned";
    EXPECT_FALSE(Visible("actioncoach_select_lock1"));
    EXPECT_TRUE(Visible("actioncoach_select_lock2")) << "level 60 is above the character's";
    EXPECT_FALSE(Visible("actioncoach_big_blue_scrollbar")) << "eight actions: two rows";

    // A highest position of 11 makes three rows, a document of four: the bar shows.
    goods.clear();
    for (int i = 0; i < 12; ++i) goods.push_back({uint32_t(1100 + i), 100});
    Offer(goods);
    Open();
    EXPECT_TRUE(Visible("actioncoach_big_blue_scrollbar"));
    ZURIRURI::CScrollbarWidget bar(ZURIRURI::GetWidget("actioncoach_big_blue_scrollbar"));
    EXPECT_FLOAT_EQ(bar.GetDocumentSize(), 4.0f);
    // A row holds four actions. Position 0.7 settles on row 1, so slot 0 shows 1100 + 4 = 1104;
    // 1.2 settles on row 1 too, and the thumb is set to exactly 1.0.
    bar.SetScrollPosition(0.7f);
    EXPECT_EQ(Coach().m_nPage, 1u);
    EXPECT_EQ(itemscreen::DataOf("actioncoach_select_label0"), 1104) << "the page starts a row later";
    bar.SetScrollPosition(1.2f);
    EXPECT_EQ(Coach().m_nPage, 1u) << "the same row only moves the thumb back";
    EXPECT_FLOAT_EQ(bar.GetScrollPosition(), 1.0f);
}

// The character's level comes from its experience through the level table (level 1 here);
// without a selected character it counts as 50.
TEST_F(ActionCoach, TheLearnButtonNeedsAnActionNotLearnedAndTheLevel) {
    // The level test includes its limit: level 1 may learn an action of level 1 but not of level
    // 2, and without a character 50 passes where 51 does not.
    const struct {
        const char* name;
        bool selected;
        int32_t buyLevel;
        bool owned;
        bool learnable;
    } cases[] = {{"at the level", true, 1, false, true},
                 {"owned", true, 1, true, false},
                 {"above the level", true, 2, false, false},
                 {"no character, at 50", false, 50, false, true},
                 {"no character, above 50", false, 51, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SYSTEMINFO->m_Account.m_SelectedChar = c.selected ? 0 : -1;
        // The item given in the "owned" case would otherwise still be there in the cases after it.
        Own().m_Inventory.clear();
        CItemInfo& action = Define(1001, kActionType, "Kick");
        action.BuyLevel = c.buyLevel;
        Price(action, 2, "300/0");
        if (c.owned) Give(30, 1001, kActionType, 100);
        Offer({{1001, 100}});
        Open();
        EXPECT_EQ(Coach().m_nCharacterLevel, c.selected ? 1 : 50);
        Select(0);
        EXPECT_EQ(Enabled("actioncoach_learn"), c.learnable);
        EXPECT_EQ(Visible("actioncoach_learn"), c.learnable);
        // The lock follows the level alone, so an owned action within the level has no lock
        // although its button is off.
        EXPECT_EQ(Visible("actioncoach_select_lock0"), c.buyLevel > Coach().m_nCharacterLevel);
        EXPECT_EQ(Text("actioncoach_name_text"), "Kick");
        EXPECT_FALSE(Visible("actioncoach_skill_bg0"));
    }
}

// A price is a list of amount/days pieces parted by semicolons. The percent scales each amount and
// leaves the days: "1000/7;1800/30" at 50 gives "500/7;900/30", and the first piece is the one
// shown. Star points are shown divided by 6000, so 60000 reads 10 while the rebuilt price keeps
// 60000.
TEST_F(ActionCoach, PricesAreScaledByTheOffersPercentAndShownByTheirMoney) {
    const struct {
        const char* name;
        int32_t payment;
        const char* price;
        uint8_t percent;
        const char* shown;
        const char* rebuilt;
        const char* icon;
        int32_t question;
        int32_t amount;
    } cases[] = {
        {"star points in sixths of thousands", 0, "60000/0", 100, "10", "60000/0", "actioncoach_part", 1311,
         10},
        {"coins", 2, "300/0", 100, "300", "300/0", "actioncoach_coin", 1312, 300},
        {"full stars at half price", 1, "1000/7;1800/30", 50, "500", "500/7;900/30", "actioncoach_star", 1310,
         500},
        {"free", 2, "1000/7", 0, "0", "0/7", "actioncoach_coin", 1312, 0},
        {"a third piece is dropped", 2, "400/7/9", 100, "400", "400/7", "actioncoach_coin", 1312, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CItemInfo& action = Define(1001, kActionType, "Kick");
        Price(action, c.payment, c.price);
        Offer({{1001, c.percent}});
        Open();
        Select(0);
        // GetPrice hands the kind of money back through this argument; -1 is none of the kinds in
        // the table, so a value left unset would show.
        int32_t payment = -1;
        EXPECT_STREQ(Coach().GetPrice(1001, payment).c_str(), c.rebuilt);
        EXPECT_EQ(payment, c.payment);
        EXPECT_EQ(Text("actioncoach_star_text"), c.shown);
        for (const char* icon : {"actioncoach_part", "actioncoach_coin", "actioncoach_star"})
            EXPECT_EQ(Visible(icon), std::string(icon) == c.icon) << icon;
        Click("actioncoach_learn");
        EXPECT_TRUE(Visible("gui_actioncoach_msg"));
        EXPECT_EQ(Text("actioncoach_message_text"),
                  platform::Utf16ToUtf8(GuiText_Format(GuiText(c.question), {c.amount})));
        // Declining closes the question, so the next case starts without it.
        Click("gui_actioncoach_msg_no");
        EXPECT_FALSE(Visible("gui_actioncoach_msg"));
    }
}

TEST_F(ActionCoach, LearningBuysTheActionAtTheFirstFreePositionOfItsTypesBag) {
    CItemInfo& action = Define(1001, kActionType, "Kick");
    Price(action, 2, "300/0");
    // Positions 100 and 102 are taken, so the purchase must fill the gap at 101 and not go to 103.
    Give(40, 1005, kActionType, 100);
    Give(41, 1006, kActionType, 102);
    Offer({{1001, 100}});
    Open();
    Select(0);
    Click("actioncoach_learn");
    Click("gui_actioncoach_msg_learn");
    EXPECT_EQ(SentOf(kBuy), (Values{{6, 1001, 101, 0, 2}})) << "shop, item, position, days, payment";
    EXPECT_EQ(GUIState()->ShopKind(), 6);
    EXPECT_NE(m_pClient->m_PendingRequests & 0x1, 0u);
    EXPECT_TRUE(Coach().m_bPurchasePending);
    EXPECT_FALSE(Visible("gui_actioncoach_msg"));
    // While it is on its way no question is asked.
    Click("actioncoach_learn");
    EXPECT_FALSE(Visible("gui_actioncoach_msg"));

    // The server's success, through the client's handler and the deferred event.
    ClearSent();
    // The answer below carries 200, which is 500 less the price of 300; the client takes over the
    // balance it is told.
    SYSTEMINFO->m_Account.SetBalance(500);
    const std::vector<uint8_t> record = Record(42, 1001, kActionType, 101, 1);
    // The fixed part holds the character at 4, the kind of money at 8 and the new balance at 12;
    // the bought item's record follows after its 16 bytes.
    Feed(0x8003, Body(16).U32(4, kOwnId).U16(8, 2).U16(10, 0).U32(12, 200).Append(record));
    EXPECT_FALSE(Coach().m_bPurchasePending);
    EXPECT_EQ(SYSTEMINFO->m_Account.GetBalance(), 200) << "the new balance of the money paid";
    EXPECT_EQ(Image("actioncoach_learned_label0"), "set:actioncoach_02 image:gray");
    EXPECT_FALSE(Enabled("actioncoach_learn"));
    EXPECT_EQ(MessageBoxText(), GameText(1308));
    ASSERT_EQ(SentOf(kBalance).size(), 1u);
    EXPECT_EQ(Sent().back().values, std::vector<int64_t>{kOwnId}) << "the balances of the character";
}

// An action without a price is not for sale: no question is asked and nothing is bought.
TEST_F(ActionCoach, AnActionWithoutAPriceIsNotSold) {
    CItemInfo& action = Define(1001, kActionType, "Kick");
    Price(action, 2, "");  // only an empty price
    Offer({{1001, 100}});
    Open();
    Select(0);
    EXPECT_FALSE(Enabled("actioncoach_learn"));
    EXPECT_EQ(Text("actioncoach_star_text"), "");
    EXPECT_FALSE(Visible("actioncoach_coin"));
    // The selection is put in by hand, so the refusal has to come from the missing price and not
    // from an empty selection.
    Coach().m_nSelectedItem = 1001;
    Click("actioncoach_learn");
    EXPECT_FALSE(Visible("gui_actioncoach_msg"));
    // Confirming without the question having been opened must not send a purchase either.
    Click("gui_actioncoach_msg_learn");
    EXPECT_TRUE(SentOf(kBuy).empty());
    EXPECT_FALSE(Coach().m_bPurchasePending);
}

// Error 1 is told by the kind of money: 1313, 1309 or 1314. An id past the table shows no message,
// but still ends the pending purchase and asks for the balances.
TEST_F(ActionCoach, BuyErrorsAreToldByTheirIdAndTheBalancesAreAskedForEveryTime) {
    const struct {
        const char* name;
        int32_t payment;  // -1: the item has no price
        uint16_t error;
        int32_t text;  // 0: no message
    } cases[] = {
        {"no star points", 0, 1, 1313}, {"no full stars", 1, 1, 1309}, {"no coins", 2, 1, 1314},
        {"no shop", 2, 3, 1319},        {"no level", 0, 7, 1323},      {"an id past the table", 2, 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CItemInfo& action = Define(1001, kActionType, "Kick");
        Price(action, c.payment, "300/0");
        Offer({{1001, 100}});
        Open();
        GUIState()->SetShopKind(6);
        // A message left open by the case before would hide that the last case shows none.
        GUIState()->SetStageActive(STAGE_MESSAGE, false);
        // The answer is fed without a request having been sent, so the state a purchase leaves
        // behind is set by hand, as the shop kind is above.
        Coach().m_bPurchasePending = true;
        Feed(0x8006, Body(16).U32(4, kOwnId).U32(8, 1001).U16(12, c.error));
        EXPECT_FALSE(Coach().m_bPurchasePending);
        EXPECT_EQ(GUIState()->IsStageActive(STAGE_MESSAGE), c.text != 0);
        if (c.text != 0) {
            EXPECT_EQ(MessageBoxText(), GameText(c.text));
        }
        // One request per case, since Open clears the list each time.
        EXPECT_EQ(SentOf(kBalance).size(), 1u);
    }
}

TEST_F(ActionCoach, ASuccessPaysIntoTheMoneyItNamesAndCountsForTheTabItWasBoughtOn) {
    CItemInfo& ultra = Define(1101, kUltraType, "Fire");
    Price(ultra, 1, "2/0");
    Offer({{1101, 100}});
    Open();
    Click("actioncoach_tap_button02");
    Select(0);
    Click("actioncoach_learn");
    Click("gui_actioncoach_msg_learn");
    ASSERT_TRUE(Coach().m_bPurchasePending);
    Click("actioncoach_tap_button01");  // the tab changes while the purchase is on its way
    Own().SetStars(9);
    Coach().OnBuySuccess(1, 70000);
    // 70000 does not fit in 16 bits and is kept as 70000 - 65536 = 4464.
    EXPECT_EQ(Own().GetStars(), uint16_t(70000)) << "full stars are 16-bit";
    // The item is booked under the tab it was bought on, index 1, although the first tab is
    // showing by now.
    EXPECT_EQ(Coach().m_OwnedLists[1], std::vector<int32_t>{1101});
    EXPECT_TRUE(Coach().m_OwnedLists[0].empty());
    EXPECT_TRUE(Coach().m_TabLists[1][0].learned);
    Coach().OnBuySuccess(0, 1234);
    EXPECT_EQ(Own().GetStarPoints(), 1234);
    Coach().OnBuySuccess(5, 99);
    EXPECT_EQ(Own().GetStarPoints(), 1234) << "another kind pays into nothing";
}

TEST_F(ActionCoach, EscapeOpensTheOptionsOnlyAfterTheCameraAndWithoutAPurchase) {
    const struct {
        int state;
        bool pending;
        bool options;
    } cases[] = {{2, false, true}, {3, false, false}, {2, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // The first case opens the options, which would otherwise still be open in the next.
        GUIState()->SetStageActive(STAGE_OPTION, false);
        GUIState()->ChangeStage(STAGE_ACTION_COACH, c.state);
        Coach().m_bPurchasePending = c.pending;
        Coach().m_bConfirmationOpen = true;
        ORVO_UEvent escape = KeyUp(1);
        // The key counts as handled in each case, even where it opens nothing.
        EXPECT_EQ(Coach().OnKeyUp(&escape), 1);
        EXPECT_EQ(GUIState()->IsStageActive(STAGE_OPTION), c.options);
        EXPECT_EQ(Coach().m_bConfirmationOpen, !c.options) << "the confirmation closes with it";
    }
}

TEST_F(ActionCoach, DoneReturnsToTheRoomListAndTheFirstMovieWaitsOneUpdate) {
    CStageActionCoach::FirstMovieDone() = false;
    // An action of no demonstration movie (the demo data has one for each of its own).
    Define(1999, kActionType, "Kick");
    Offer({{1999, 100}});
    Open();
    Select(0);
    EXPECT_TRUE(Coach().m_bMovieRequested);
    Coach().Update();
    EXPECT_TRUE(Coach().m_bMovieRequested) << "the program's first request waits";
    // The wait overlay stays up as long as the request is open and goes with it.
    EXPECT_NE(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u);
    Coach().Update();
    EXPECT_FALSE(Coach().m_bMovieRequested) << "no such movie: the request is dropped";
    EXPECT_EQ(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u);
    EXPECT_TRUE(Coach().m_pMovie == nullptr || Coach().m_pMovie->GetParent() == nullptr) << "nothing shown";

    Click("gui_actioncoach_mbu_done");
    EXPECT_EQ(GUIState()->CurrentMainStage(), STAGE_ROOMLIST);
    EXPECT_EQ(GUIState()->GetStage(STAGE_ROOMLIST)->GetEnterArgument(), 12);
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_ACTION_COACH));
    // Leaving the screen lets go of the icons it loaded.
    EXPECT_TRUE(Coach().m_LoadedIcons.empty());
}

// The page on screen: a learned action's slot is darkened by the grey mark over its icon.
TEST_F(ActionCoach, ALearnedActionIsDrawnDarkerThanOneStillToLearn) {
    // Both actions share one icon, so a difference in brightness comes from the mark and not from
    // the picture.
    for (int id : {1001, 1002}) Define(id, kActionType, "Kick").Icon = "01001";
    Offer({{1001, 100}, {1002, 100}});
    Give(30, 1002, kActionType, 100);
    Open();
    for (int i = 0; i < 3; ++i) Frame();
    Save("actioncoach_page.png");
    // The middle of each slot's icon.
    auto brightness = [this](const char* slot) {
        const CPixelBox box = PixelBox(slot);
        unsigned sum = 0;
        // Samples every fourth pixel, from 1/5 to 4/5 of the height and from 1/7 to 5/7 of the
        // width; in a box 70 wide that is 10 up to 50. Multiplying before dividing keeps the
        // whole-number fractions from becoming zero.
        for (unsigned y = box.y + box.h / 5; y < box.y + box.h * 4 / 5; y += 4)
            for (unsigned x = box.x + box.w / 7; x < box.x + box.w * 5 / 7; x += 4) {
                const uint32_t p = Pixel(x, y);
                // Adds the three colour bytes, at most 765 for a pixel, and leaves out the top
                // byte.
                sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            }
        return sum;
    };
    // These are sums and not averages, so they compare only between slots of the same size. The
    // learned slot must be more than a tenth darker: against 100000 it has to stay below 90000.
    EXPECT_LT(brightness("actioncoach_select1"), brightness("actioncoach_select0") * 9 / 10);
}

}  // namespace
