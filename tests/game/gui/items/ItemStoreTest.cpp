// The item store on the demo data's GUI: the catalogue by tab, the page and its scroll bar, the
// cells and the detail panel with prices and their rates, the durations, empty tabs, the buy and
// gift questions, the purchase request, one purchase at a time, the answers and their texts, a
// gift handed to the mailbox, the keys, and what the page draws.

#include <gtest/gtest.h>

#include "game/gui/ScreenWidgetNames.h"
#include "game/gui/items/ItemScreenStage.h"
#include "gui/items/StageItemStore.h"

namespace {

using itemtest::ItemScreenStage;
using itemtest::kOwnId;
using Values = std::vector<std::vector<int64_t>>;

// The tab of an item decides where the store lists it: 15 goes to catalogue 0, 16 to catalogue 1
// and 17 to catalogue 2. Give and BuyOK take the same numbers for the bag an object lies in.
constexpr int32_t kItems = 15, kTickets = 16, kCards = 17;
// The two requests the tests look for with SentOf. The answers to a purchase have numbers of their
// own, 0x8003 in BuyOK and 0x8006 in BuyError.
constexpr uint16_t kBuy = 0x8000, kBalance = 0x80E1;

// No server runs behind these tests: Offer hands the goods straight to the store, BuyOK and
// BuyError feed the answers, and SentOf reads back what the store sent. A purchase therefore stays
// pending until a test feeds its answer or lowers the flag itself.
class ItemStore : public ItemScreenStage {
protected:
    CStageItemStore& Store() { return *GUIState()->GetStageAs<CStageItemStore>(STAGE_ITEM_STORE); }
    // The shop's goods: item, rate and mark, keyed in the order given.
    void Offer(std::vector<std::tuple<uint32_t, uint8_t, uint8_t>> goods) {
        KOGShopRecord shop;
        shop.shop = 3;
        uint32_t key = 1;
        // The keys run 1, 2, 3 in the order of the call, so they carry the order of the offer and
        // not that of the item ids.
        for (const auto& [item, rate, mark] : goods) shop.goods[key++] = KOGShopEntry{item, rate, mark};
        Store().OnShopInfo(shop);
    }
    // Argument 3 shows the page at once, while 0 waits for the end of a camera move. What entering
    // sends is dropped, so that later counts cover only the test's own clicks.
    void Open() {
        GUIState()->ChangeStage(STAGE_ITEM_STORE, 3);
        ClearSent();
    }
    // Takes a cell of the visible page, 0 to 5, not a position in the catalogue: with page 1
    // showing, cell 0 is position 2. The press and the release are both fired, as a real click
    // would give them.
    void Select(int cell) {
        const std::string name = "itemstore_select" + std::to_string(cell);
        Fire(name, "MouseButtonDown");
        Fire(name, "MouseButtonUp");
    }
    // A ticket of 7 and 30 days for 300 and 1000 coins.
    CItemInfo& Ticket(int32_t id) {
        // Price options are separated by semicolons, each an amount and a number of days, and
        // payment kind 2 is coins. The ticket may be given away because the gift question opens
        // only for an item with CanExchange set.
        CItemInfo& ticket = Define(id, kTickets, "Ticket");
        ticket.CanExchange = true;
        Price(ticket, 2, "300/7;1000/30");
        return ticket;
    }
    // The body holds the character at 4, the payment kind at 8 and the balance at 12, and the
    // record of the bought object follows from byte 16. The balance is the new total, which the
    // store takes over as it is, not the price paid.
    void BuyOK(uint16_t payment, uint32_t balance, uint32_t object, int32_t item, int bagKind) {
        Feed(0x8003, Body(16)
                         .U32(4, kOwnId)
                         .U16(8, payment)
                         .U16(10, 0)
                         .U32(12, balance)
                         .Append(Record(object, item, bagKind, 100, 1)));
    }
    // The refusal names the item and the error but no payment kind, so the store has to remember
    // which money the question was about to choose its words.
    void BuyError(int32_t item, uint16_t error) {
        Feed(0x8006, Body(16).U32(4, kOwnId).U32(8, uint32_t(item)).U16(12, error));
    }
};

TEST_F(ItemStore, IsTheStageOfItsSlotWithItsNamesAndEveryHandlerBound) {
    ASSERT_NE(GUIState()->GetStageAs<CStageItemStore>(STAGE_ITEM_STORE), nullptr);
    for (const std::string& name : screenwidgets::ItemStore())
        EXPECT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
    // An exact count: a handler added to or removed from the store has to change it here too. The
    // loop below then catches a name that is registered without a function.
    EXPECT_EQ(Store().GetHandlerMap().size(), 14u);
    for (const auto& [name, functor] : Store().GetHandlerMap()) EXPECT_NE(functor, nullptr) << name;
    EXPECT_STREQ(Store().GetName(), "gui_itemstore");
    EXPECT_STREQ(Store().GetBackButtonName(), "itemstore_Back");
    EXPECT_STREQ(Store().GetSceneFile(), "Resource/gui/3d/scn_shop.xml");
}

TEST_F(ItemStore, TheCatalogueTakesItemsTicketsAndCardsInAscendingIdsWithWholeIds) {
    Define(7002, kItems, "Bell");
    Define(7001, kItems, "Whistle");
    Ticket(9001);
    Define(8500, kCards, "Card");
    Define(1001, 14, "An action");
    // 65536 above an item is an item of its own, never the one of its low 16 bits.
    Define(7001 + 65536, kCards, "Far card");
    // The ids are out of order on purpose, 7002 before 7001. Two goods must drop out: 1001, whose
    // tab 14 the store does not list, and 4242, which is not defined at all. The last id is 72537,
    // whose low 16 bits are 7001 again.
    Offer({{7002, 100, 3},
           {9001, 80, 5},
           {7001, 90, 4},
           {1001, 100, 0},
           {4242, 100, 0},
           {8500, 100, 0},
           {7001 + 65536, 100, 0}});
    const auto& items = Store().m_Catalogue[0];
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].itemId, 7001);
    EXPECT_EQ(items[0].position, 0);
    // Mark and rate must move with their item when the list is sorted: 4 and 90 were given with
    // 7001, which came third in the offer.
    EXPECT_EQ(items[0].mark, 4);
    EXPECT_EQ(items[0].rate, 90);
    EXPECT_EQ(items[1].itemId, 7002);
    EXPECT_EQ(items[1].position, 1);
    ASSERT_EQ(Store().m_Catalogue[1].size(), 1u);
    EXPECT_EQ(Store().m_Catalogue[1][0].itemId, 9001);
    EXPECT_EQ(Store().m_Catalogue[1][0].paymentKind, 2);
    // Payment kind 4 stands for an item without a price; 7001 was defined but never given one.
    EXPECT_EQ(Store().m_Catalogue[0][0].paymentKind, 4) << "no price";
    ASSERT_EQ(Store().m_Catalogue[2].size(), 2u);
    EXPECT_EQ(Store().m_Catalogue[2][1].itemId, 7001 + 65536);
    // A second record is the shop's whole offer again.
    Offer({{8500, 100, 0}});
    EXPECT_TRUE(Store().m_Catalogue[0].empty());
    EXPECT_EQ(Store().m_Catalogue[2].size(), 1u);
}

TEST_F(ItemStore, TheScrollBarCountsRowsFromTheLargestPosition) {
    // The expected size is entries / 2 + 1 in whole numbers and at least 3: 5 goods give 3, 6 give
    // 4 and 8 give 5. The bar shows as soon as the size is above 3.
    const struct {
        int entries;
        float document;
        bool shown;
    } cases[] = {{0, 3.0f, false}, {5, 3.0f, false}, {6, 4.0f, true}, {8, 5.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        std::vector<std::tuple<uint32_t, uint8_t, uint8_t>> goods;
        for (int i = 0; i < c.entries; ++i) {
            Define(7000 + i, kItems, "Item");
            goods.push_back({uint32_t(7000 + i), 100, 0});
        }
        Offer(goods);
        Open();
        ZURIRURI::CScrollbarWidget bar(ZURIRURI::GetWidget("itemstore_big_blue_scrollbar"));
        EXPECT_FLOAT_EQ(bar.GetDocumentSize(), c.document);
        EXPECT_EQ(Visible("itemstore_big_blue_scrollbar"), c.shown);
    }
}

TEST_F(ItemStore, CellsShowIconMarkPaymentAndFirstPriceAndTheSelectionSurvivesScrolling) {
    for (int i = 0; i < 8; ++i) Ticket(9000 + i).Icon = "demo_ticket_points";
    // Defined again after the loop, so 9003 loses the price Ticket gave it. It is the fourth of
    // the goods and lands in cell 3, which must then show neither coin nor amount.
    Define(9003, kTickets, "Free ticket");  // no price at all
    std::vector<std::tuple<uint32_t, uint8_t, uint8_t>> goods;
    // Only 3, 4 and 5 have a picture. Both 0 and the unknown 9 must leave the status image empty.
    const uint8_t marks[8] = {3, 4, 5, 0, 9, 0, 0, 0};
    for (int i = 0; i < 8; ++i) goods.push_back({uint32_t(9000 + i), 100, marks[i]});
    Offer(goods);
    Open();
    // The widget numbers are not the tab indices: tab_01 is catalogue 0 and tab_03 is catalogue 1.
    Fire("itemstore_tab_03", "MouseClick");
    EXPECT_EQ(Store().m_nCurrentTab, 1);
    EXPECT_TRUE(Visible("itemstore_ticketsay0"));
    EXPECT_FALSE(Visible("itemstore_itemsay0"));
    EXPECT_EQ(Image("itemstore_select_label0"), "set:demo_ticket_points image:demo_ticket_points");
    const char* const markImages[5] = {"set:itemstore_09 image:new", "set:itemstore_09 image:hot",
                                       "set:itemstore_09 image:sale", itemscreen::kEmptyImage,
                                       itemscreen::kEmptyImage};
    for (int n = 0; n < 5; ++n) EXPECT_EQ(Image("itemstore_status" + std::to_string(n)), markImages[n]) << n;
    EXPECT_EQ(Image("itemstore_coin0"), "set:shop_07 image:icon_coin");
    // A cell shows the first of the ticket's two options, 300 coins for 7 days; the other is
    // reached through the detail panel's combo.
    EXPECT_EQ(Text("itemstore_money0"), "300/7 days");
    EXPECT_EQ(Image("itemstore_coin3"), itemscreen::kEmptyImage) << "no price";
    EXPECT_EQ(Text("itemstore_money3"), "");
    // Switching tabs selects cell 0 and shows its item.
    EXPECT_EQ(Store().m_SelectedItem[1], 9000);
    EXPECT_EQ(Text("itemstore_itemname_left_text"), "Ticket");

    Select(5);
    EXPECT_EQ(Store().m_SelectedItem[1], 9005);
    ZURIRURI::CScrollbarWidget bar(ZURIRURI::GetWidget("itemstore_big_blue_scrollbar"));
    // The position is rounded to a whole row, 0.8 to page 1. A row is two cells, so cell 0 now
    // shows position 2, item 9002, and the selected position 5 moves from cell 5 to cell 3.
    bar.SetScrollPosition(0.8f);
    EXPECT_EQ(Store().m_Page[1], 1);
    EXPECT_EQ(itemscreen::DataOf("itemstore_select_label0"), 9002) << "a row later";
    EXPECT_TRUE(ZURIRURI::CCheckboxWidget(ZURIRURI::GetWidget("itemstore_select3")).IsSelected())
        << "the mark follows the selected position";
    EXPECT_EQ(Store().m_SelectedItem[1], 9005);
    EXPECT_EQ(Text("itemstore_itemname_left_text"), "Ticket");
    // Position 2 selected on page 1; on page 2 it lies above the cells and no mark shows.
    Select(0);
    EXPECT_EQ(Store().m_SelectedItem[1], 9002);
    // Page 2 starts at position 4, so the selected position 2 is out of view. The selection itself
    // and the detail panel stay as they were; only the checkboxes are cleared.
    bar.SetScrollPosition(2.0f);
    EXPECT_EQ(Store().m_Page[1], 2);
    for (int n = 0; n < 6; ++n) {
        const std::string cell = "itemstore_select" + std::to_string(n);
        EXPECT_FALSE(ZURIRURI::CCheckboxWidget(ZURIRURI::GetWidget(cell.c_str())).IsSelected()) << n;
    }
    EXPECT_EQ(Text("itemstore_itemname_left_text"), "Ticket");
}

TEST_F(ItemStore, PricesFollowTheRateTheMoneyAndTheChosenDuration) {
    // The rate is a percentage of the price, and star points are shown divided by 6000: 75000 at
    // rate 80 is 60000, shown as 10. Coins and full stars are shown undivided. The third field in
    // "3/7/extra" must not disturb the price or the days.
    const struct {
        const char* name;
        int32_t payment;
        const char* price;
        uint8_t rate;
        std::string shown, icon;
    } cases[] = {
        {"rate 100", 2, "500/7", 100, "500", "set:actioncoach_03 image:icon_coin"},
        {"rate 80", 2, "500/7", 80, "400", "set:actioncoach_03 image:icon_coin"},
        {"star points", 0, "60000/7", 100, "10", "set:actioncoach_03 image:icon_part"},
        {"star points at 80", 0, "75000/7", 80, "10", "set:actioncoach_03 image:icon_part"},
        {"full stars", 1, "3/7/extra", 100, "3", "set:actioncoach_03 image:icon_star"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CItemInfo& ticket = Define(9001, kTickets, "Ticket");
        Price(ticket, c.payment, c.price);
        Offer({{9001, c.rate, 0}});
        Store().m_nCurrentTab = 1;
        Open();
        EXPECT_EQ(Text("itemstore_coin_money_text"), c.shown);
        EXPECT_EQ(Image("itemstore_coin"), c.icon);
        EXPECT_EQ(Text("itemstore_day_combox"), "7 days");
        int32_t kind = -1;
        // GetPriceText applies the rate but leaves star points undivided, so the fourth case gives
        // "60000/7" here while the panel shows 10. The atoi reads the amount and stops at the
        // slash.
        EXPECT_EQ(Store().GetPriceText(9001, kind).c_str(),
                  std::to_string(std::atoi(c.price) * c.rate / 100) + "/7");
    }
    // The second duration's price once the combo names it.
    Ticket(9001);
    Offer({{9001, 100, 0}});
    Open();
    ASSERT_EQ(Store().m_PriceOptions.size(), 2u);
    // Setting the text does not refresh the price by itself; the panel follows when the combo
    // reports the accepted selection, hence the event fired next.
    gui::SetText("itemstore_day_combox", u"30 days");
    Fire("itemstore_day_combox", "ListSelectionAccepted");
    EXPECT_EQ(Text("itemstore_coin_money_text"), "1000");
}

TEST_F(ItemStore, AnEmptyTabClearsTheDetailsAndEnteringMovesOnToTheNextFilledTab) {
    Define(8500, kCards, "Card");
    Price(*SYSTEMINFO->m_ItemTable[8500], 2, "50/1");
    Offer({{8500, 100, 0}});
    Store().m_nCurrentTab = 0;
    Open();
    EXPECT_EQ(Store().m_nCurrentTab, 2) << "past the empty items and tickets";
    // A card's second number is told in units, where a ticket's is told in days.
    EXPECT_EQ(Text("itemstore_money0"), "50/1 units");
    // Moving on to a filled tab happens only on entering. A tab the player clicks stays chosen
    // even when empty, with its texts cleared and both buttons disabled.
    Fire("itemstore_tab_01", "MouseClick");
    EXPECT_EQ(Store().m_nCurrentTab, 0);
    EXPECT_EQ(Text("itemstore_itemname_left_text"), "");
    EXPECT_EQ(Text("itemstore_coin_money_text"), "");
    EXPECT_FALSE(Enabled("itemstore_buy"));
    EXPECT_FALSE(Enabled("itemstore_present"));
    // Nothing anywhere: the store stays on its tab.
    Offer({});
    // With no goods in any tab the search for a filled one must come to an end and leave the tab
    // where it started.
    Store().m_nCurrentTab = 1;
    Open();
    EXPECT_EQ(Store().m_nCurrentTab, 1);
}

TEST_F(ItemStore, BuyingSendsTheItemItsFirstFreePositionItsMoneyAndTheChosenDuration) {
    Ticket(9001);
    Offer({{9001, 100, 0}});
    // Positions 101 and 103 are taken and 100 is free, so the purchase must ask for 100 and not
    // for the one after the last object.
    for (auto [object, position] : {std::pair{60u, 101}, {61u, 103}})
        Give(object, 9009, kTickets, int16_t(position));
    Store().m_nCurrentTab = 1;
    Open();
    Click("itemstore_buy");
    EXPECT_TRUE(Visible("gui_itemstore_msg"));
    EXPECT_EQ(Text("itemstore_message_text"), GameText(1302));
    EXPECT_TRUE(Visible("itemstore_message_buy"));
    EXPECT_TRUE(Visible("itemstore_message_no"));
    EXPECT_FALSE(Visible("itemstore_message_ok"));
    // No selection event is fired here: the next click on Buy reads the combo's text itself. The
    // first question was asked for 7 days, and the second must replace it.
    gui::SetText("itemstore_day_combox", u"30 days");
    Click("itemstore_buy");  // asked again, now for 30 days
    Click("itemstore_message_buy");
    EXPECT_EQ(SentOf(kBuy), (Values{{3, 9001, 100, 30, 2}})) << "shop, item, position, days, payment";
    EXPECT_EQ(GUIState()->ShopKind(), 3);
    // Besides its own pending flag the store marks the request at the client and raises the
    // waiting overlay; the answer has to take the overlay down again.
    EXPECT_NE(m_pClient->m_PendingRequests & 0x1, 0u);
    EXPECT_NE(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u);
    EXPECT_FALSE(Visible("gui_itemstore_msg"));

    // Positions 100 to 104 taken: 105.
    Store().m_bPurchasePending = false;
    // No answer was fed, so the pending flag had to be lowered by hand for Buy to ask again. The
    // first request is dropped so that the count of one below is the second purchase alone.
    ClearSent();
    // The objects get the ids 170 to 174, clear of 60 and 61, which already lie in this bag. With
    // 100 to 104 filled the search must go on to 105.
    for (int p = 100; p <= 104; ++p) Give(70 + p, 9009, kTickets, int16_t(p));
    Click("itemstore_buy");
    Click("itemstore_message_buy");
    ASSERT_EQ(SentOf(kBuy).size(), 1u);
    EXPECT_EQ(SentOf(kBuy)[0][2], 105);
}

// One purchase is on its way at a time, and the question answered is the one asked: neither a
// second click on Buy nor a selection made while the question is open buys anything else.
TEST_F(ItemStore, OnePurchaseAtATimeForTheItemAndDurationAsked) {
    Ticket(9001);
    Ticket(9002);
    Offer({{9001, 100, 0}, {9002, 100, 0}});
    Store().m_nCurrentTab = 1;
    Open();
    // The question fixes cell 0's item and 7 days. Selecting cell 1 and naming 30 days afterwards
    // must not reach the request, which still carries 9001 and 7.
    Click("itemstore_buy");
    Select(1);
    gui::SetText("itemstore_day_combox", u"30 days");
    Click("itemstore_message_buy");
    Click("itemstore_message_buy");
    EXPECT_EQ(SentOf(kBuy), (Values{{3, 9001, 100, 7, 2}}));
    // While it is pending the buy question stays shut, the gift question opens, and its answer
    // sends nothing.
    Click("itemstore_buy");
    EXPECT_FALSE(Visible("gui_itemstore_msg"));
    Click("itemstore_present");
    EXPECT_TRUE(Visible("gui_itemstore_msg"));
    EXPECT_EQ(Text("itemstore_message_text"), GameText(613));
    Click("itemstore_message_buy");
    EXPECT_EQ(SentOf(kBuy).size(), 1u);
}

TEST_F(ItemStore, ASuccessStoresTheBalanceThanksAndAsksForTheBalances) {
    const struct {
        uint16_t payment;
        uint32_t balance;
    } cases[] = {{0, 12345}, {1, 7}, {2, 640}};
    // Each ticket is priced in coins, but the answer's payment kind differs from case to case. The
    // balance must go where the answer says: 0 to the star points, 1 to the stars, 2 to the
    // account's coins.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payment);
        Ticket(9001);
        Offer({{9001, 100, 0}});
        Store().m_nCurrentTab = 1;
        Open();
        Click("itemstore_buy");
        Click("itemstore_message_buy");
        // Drops the purchase request, so that the balance request found below can only come from
        // the answer.
        ClearSent();
        BuyOK(c.payment, c.balance, 77, 9001, kTickets);
        EXPECT_FALSE(Store().m_bPurchasePending);
        EXPECT_EQ(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u);
        const int64_t stored = c.payment == 0   ? Own().GetStarPoints()
                               : c.payment == 1 ? Own().GetStars()
                                                : SYSTEMINFO->m_Account.GetBalance();
        EXPECT_EQ(stored, c.balance);
        EXPECT_TRUE(Visible("gui_itemstore_msg"));
        EXPECT_EQ(Text("itemstore_message_text"), GameText(1300));
        EXPECT_TRUE(Visible("itemstore_message_ok"));
        EXPECT_FALSE(Visible("itemstore_message_buy"));
        // Exactly one request, and one without any fields.
        EXPECT_EQ(SentOf(kBalance), (Values{{}}));
        Click("itemstore_message_ok");
        EXPECT_FALSE(Visible("gui_itemstore_msg"));
    }
}

TEST_F(ItemStore, AGiftOpensTheMailboxAndACancelledGiftLeavesNoneBehind) {
    Ticket(9001);
    Offer({{9001, 100, 0}});
    Store().m_nCurrentTab = 1;
    Open();
    Click("itemstore_present");
    Click("itemstore_message_buy");
    BuyOK(2, 10, 78, 9001, kTickets);
    EXPECT_TRUE(GUIState()->IsStageActive(STAGE_MAILBOX));
    // Argument 5 is what the mailbox is entered with when it is opened for a gift.
    EXPECT_EQ(GUIState()->GetStageAs<CStageBase>(STAGE_MAILBOX)->GetEnterArgument(), 5);
    EXPECT_FALSE(Visible("gui_itemstore_msg")) << "no thanks for a gift";
    EXPECT_FALSE(Store().m_bGift);

    // A gift question answered No, then a buy: the success opens no mailbox.
    GUIState()->SetStageActive(STAGE_MAILBOX, false);
    Open();
    Click("itemstore_present");
    // Answering No must also drop the gift mark. Left set, it would make the plain purchase that
    // follows open the mailbox on success.
    Click("itemstore_message_no");
    Click("itemstore_buy");
    Click("itemstore_message_buy");
    BuyOK(2, 5, 79, 9001, kTickets);
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_MAILBOX));
    EXPECT_EQ(Text("itemstore_message_text"), GameText(1300));

    // An item that may not be given: the common message box, no question.
    Ticket(9001).CanExchange = false;
    Open();
    Click("itemstore_present");
    EXPECT_FALSE(Visible("gui_itemstore_msg"));
    EXPECT_EQ(MessageBoxText(), GameText(2728));
}

TEST_F(ItemStore, ErrorsAreToldByIdAndShortMoneyByThePaymentKindAsked) {
    // Error 1, too little money, is told in the store's own box with a text for each payment kind;
    // the other known errors go to the common box. A 0 means that box stays shut, so error 40,
    // which has no text, must open neither.
    const struct {
        const char* name;
        int32_t payment;
        uint16_t error;
        int32_t storeText;   // in the store's box
        int32_t commonText;  // in the common message box
    } cases[] = {
        {"no star points", 0, 1, 1315, 0}, {"no full stars", 1, 1, 1307, 0}, {"no coins", 2, 1, 1301, 0},
        {"no level", 2, 7, 0, 1323},       {"no shop", 2, 3, 0, 1319},       {"past the table", 2, 40, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CItemInfo& ticket = Define(9001, kTickets, "Ticket");
        ticket.CanExchange = true;
        Price(ticket, c.payment, "300/7");
        Offer({{9001, 100, 0}});
        Store().m_nCurrentTab = 1;
        Open();
        // The common box opened by one case would still be open in the next and hide a missing or
        // unwanted message.
        GUIState()->SetStageActive(STAGE_MESSAGE, false);
        // Each case is asked as a gift, so that the refusal is also seen to clear the gift mark
        // and to leave the mailbox shut.
        Click("itemstore_present");
        Click("itemstore_message_buy");
        ClearSent();
        BuyError(9001, c.error);
        EXPECT_FALSE(Store().m_bPurchasePending);
        EXPECT_FALSE(Store().m_bGift);
        EXPECT_EQ(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u);
        EXPECT_EQ(Visible("gui_itemstore_msg"), c.storeText != 0);
        if (c.storeText != 0) {
            EXPECT_EQ(Text("itemstore_message_text"), GameText(c.storeText));
        }
        EXPECT_EQ(GUIState()->IsStageActive(STAGE_MESSAGE), c.commonText != 0);
        if (c.commonText != 0) {
            EXPECT_EQ(MessageBoxText(), GameText(c.commonText));
        }
        // The balances are asked for after a refusal too, even one without a text.
        EXPECT_EQ(SentOf(kBalance).size(), 1u);
        EXPECT_FALSE(GUIState()->IsStageActive(STAGE_MAILBOX));
    }
}

TEST_F(ItemStore, AnItemWithoutAPriceIsNotSold) {
    // The item may be given away, so the missing price alone must keep both questions shut.
    Define(9001, kTickets, "Ticket").CanExchange = true;
    Offer({{9001, 100, 0}});
    Store().m_nCurrentTab = 1;
    Open();
    EXPECT_EQ(Text("itemstore_day_combox"), "");
    Click("itemstore_buy");
    Click("itemstore_present");
    EXPECT_FALSE(Visible("gui_itemstore_msg"));
    // The confirm button is fired although its question never opened: without a question asked it
    // must send nothing.
    Click("itemstore_message_buy");
    EXPECT_TRUE(SentOf(kBuy).empty());
}

TEST_F(ItemStore, EnteringLeavingAndTheKeys) {
    Ticket(9001);
    Offer({{9001, 100, 0}});
    // From the room list the camera moves first; its end shows the store.
    GUIState()->ChangeStage(STAGE_ITEM_STORE, 0);
    EXPECT_FALSE(Visible("itemstore_buy"));
    // Stands for the end of the camera move. The store changes its own argument from 0 to 2 here
    // and only then shows its widgets.
    Store().OnCameraAnimaionOver(0);
    EXPECT_EQ(Store().GetEnterArgument(), 2);
    EXPECT_TRUE(Visible("itemstore_buy"));
    // The same key event is used twice, with only the pending flag changed between, so the flag
    // alone decides whether the option screen opens.
    ORVO_UEvent escape = KeyUp(1);
    Store().m_bPurchasePending = true;
    Store().OnKeyUp(&escape);
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_OPTION)) << "not while a purchase is pending";
    Store().m_bPurchasePending = false;
    Store().OnKeyUp(&escape);
    EXPECT_TRUE(GUIState()->IsStageActive(STAGE_OPTION));
    GUIState()->SetStageActive(STAGE_OPTION, false);

    Click("itemstore_Back");
    EXPECT_FALSE(Visible("itemstore_buy"));
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_ITEM_STORE));
    EXPECT_TRUE(GUIState()->IsStageActive(STAGE_ROOMLIST));
    // The room list receives 13 as its argument when it is entered from the store.
    EXPECT_EQ(GUIState()->GetStageAs<CStageBase>(STAGE_ROOMLIST)->GetEnterArgument(), 13);
}

TEST_F(ItemStore, ThePageDrawsTheIconsOfItsGoods) {
    Ticket(9001).Icon = "demo_ticket_points";
    Offer({{9001, 100, 3}});
    Store().m_nCurrentTab = 1;
    Open();
    // The page is drawn for a few frames before its pixels are saved and read.
    for (int i = 0; i < 3; ++i) Frame();
    Save("itemstore_page.png");
    // The icon's colour fills cell 0's icon, while the empty cell 1 beside it shows the board.
    const CPixelBox first = PixelBox("itemstore_select0"), second = PixelBox("itemstore_select1");
    // Both pixels lie at the same place within their cells, a sixth of the width and a third of
    // the height in, so a difference comes from the content of the cells. Only one item is
    // offered, which leaves cell 1 empty.
    const uint32_t icon = Pixel(first.x + first.w / 6, first.y + first.h / 3),
                   empty = Pixel(second.x + second.w / 6, second.y + second.h / 3);
    EXPECT_NE(icon, empty);
}

}  // namespace
