// The common shop's shared pages on the demo data's GUI: the page set-up by page kind, the
// per-frame refreshes of tabs, sex buttons, goods slots and windows, the goods rows, the prompts,
// the buy-all list, the steps after buying, trying on with its worn model, dragging goods onto
// try-on tabs, turning the character, and the tips; the catalogue's colour families, marks and
// prices, and a list bought one request at a time.

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "game/gui/ScreenWidgetNames.h"
#include "game/gui/items/ItemScreenStage.h"
#include "gui/items/StageCommonShop.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/Console.h"
#include "net/KOGClient.h"
#include "support/ReportCapture.h"

namespace {

using itemtest::ItemScreenStage;
using Values = std::vector<std::vector<int64_t>>;

constexpr uint16_t kOpenPackage = 0x800B;

CShopGoodsRecord Goods(int32_t item) {
    CShopGoodsRecord record;
    record.values[0] = item;
    record.values[CShopGoodsRecord::kVariantIndex] = 0;
    return record;
}

class CommonShop : public ItemScreenStage {
protected:
    void SetUp() override {
        ItemScreenStage::SetUp();
        CConsole::Instance().Open();  // so that the screen's log lines are seen
    }
    void TearDown() override {
        CConsole::Instance().ResetToLoadState();
        ItemScreenStage::TearDown();
    }
    CStageCommonShop& Shop() { return *GUIState()->GetStageAs<CStageCommonShop>(STAGE_COMMON_SHOP); }
    void Open(int32_t pageKind = 0) {
        GUIState()->SetShopKind(33 + pageKind);
        GUIState()->ChangeStage(STAGE_COMMON_SHOP, 3);
        ClearSent();
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) Shop().Update();
    }
    // A list of n goods of items from `first` on for the current page, tab 2 and sex 0.
    void List(int n, int32_t first = 20000) {
        std::vector<CShopGoodsRecord> goods;
        for (int i = 0; i < n; ++i) goods.push_back(Goods(first + i));
        Shop().SetGoods(Shop().m_nPageKind, 2, 0, goods);
        Shop().SetCurrentTab(2);
    }
};

TEST_F(CommonShop, IsTheStageOfItsSlotWithItsNamesAndEveryHandlerBound) {
    for (const std::string& name : screenwidgets::CommonShop())
        EXPECT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
    for (const char* name :
         {"OnSexChange", "OnTryItem", "OnRemoveItem", "OnResetButtonClick", "OnItemSelectDown",
          "OnItemTryDown", "OnTabChanged", "OnColorChange", "OnMessageBuy", "OnPriceSelect",
          "OnPriceSelectSet", "OnBuyAllYesButtonClick", "OnMoney", "OnCharge"})
        EXPECT_EQ(Shop().GetHandlerMap().count(name), 1u) << name;
    for (const auto& [name, functor] : Shop().GetHandlerMap()) EXPECT_NE(functor, nullptr) << name;
}

TEST_F(CommonShop, ThePageKindChoosesTheTabsAndTheFrame) {
    const struct {
        int32_t kind;
        std::vector<int32_t> tabs;
        const char* frame;
    } cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 12}, "set:kuang_temp_02 image:kuang_fashionplaza_temp"},
        {1, {0, 1, 2, 3, 4, 5, 12}, "set:kuang_temp_02 image:kuang_luxury_temp"},
        {2, {6, 7, 8, 10, -1, -1, -1}, "set:star_temp image:kuang_accessory_temp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Open(c.kind);
        EXPECT_EQ(Image("common_shop_kuang_common_shop_temp"), c.frame);
        for (int n = 0; n < 7; ++n) {
            const int32_t v = c.tabs[size_t(n)];
            EXPECT_EQ(Shop().m_TabIds[n], v);
            EXPECT_EQ(Visible("common_shop_say_select" + std::to_string(n)), v != -1) << n;
            EXPECT_EQ(Visible("common_shop_lab_empty" + std::to_string(n)), v != -1) << n;
            if (v == -1) continue;
            EXPECT_EQ(itemscreen::DataOf("common_shop_say_select" + std::to_string(n)), v);
            // Each tab's tip tells its kind: 16 + the kind, the sets' a tip of their own.
            EXPECT_EQ(itemscreen::DataOf("common_shop_lab_empty" + std::to_string(n)),
                      v | (v == 12 ? 94 : v + 16) << 16);
        }
    }
    EXPECT_EQ(Image("common_shop_say_0"), "set:accessory_02 image:accessory_noface");
    Open(0);
    EXPECT_EQ(Image("common_shop_say_6"), "set:backpack_02 image:change_set") << "the sets' own word";
    Open(2);
    EXPECT_EQ(Image("common_shop_lab_up_icon3"), "set:change_cloth_06 image:icon_b_foot");
    EXPECT_EQ(itemscreen::DataOf("common_shop_select4"), 4 | 93 << 16);
    EXPECT_EQ(itemscreen::DataOf("common_shop_shoplist_cancel05"), 4);
    EXPECT_EQ(itemscreen::DataOf("common_shop_G"), 1);
    EXPECT_EQ(Text("common_shop_shoplist_textinfo"), GameText(614));
}

TEST_F(CommonShop, GoodsSlotsShowTheShownRowAndMarkTheSelectedVariant) {
    Open();
    List(7);
    EXPECT_EQ(Shop().m_nSelectedItem, 20000) << "the first goods";
    EXPECT_TRUE(Visible("common_shop_scroll_big")) << "seven goods make four rows";
    EXPECT_FLOAT_EQ(
        ZURIRURI::CScrollbarWidget(ZURIRURI::GetWidget("common_shop_scroll_big")).GetDocumentSize(), 4.0f);
    Frames();
    EXPECT_EQ(Image("common_shop_select0"), "set:shop_09 image:select");
    EXPECT_EQ(Image("common_shop_select1"), itemscreen::kEmptyImage);
    EXPECT_TRUE(Visible("common_shop_select5"));
    // Four rows, three shown: the second row is the last one; it shows goods 2 to 6.
    ZURIRURI::CScrollbarWidget(ZURIRURI::GetWidget("common_shop_scroll_big")).SetScrollPosition(0.6f);
    EXPECT_EQ(Shop().m_nRequestedRow, 1);
    Frames();
    EXPECT_EQ(Shop().m_nShownRow, 1);
    EXPECT_TRUE(Visible("common_shop_select4"));
    EXPECT_FALSE(Visible("common_shop_select5"));
    List(6);
    EXPECT_FALSE(Visible("common_shop_scroll_big")) << "six goods: three rows";
}

TEST_F(CommonShop, TabsAndSexButtonsFollowTheirStateOncePerChange) {
    Open();
    List(2);
    Frames();
    EXPECT_TRUE(Visible("common_shop_lab_up2")) << "the current tab is raised";
    EXPECT_FALSE(Visible("common_shop_lab_up0"));
    // The tab of a try-on slot holding the selected goods is marked, unless it is greyed;
    // category 12 has no try-on slot and is never marked.
    Define(20000, 3, "Trousers", 0x0C);
    Define(20001, 2, "Shirt", 0x04);
    Shop().m_nSelectedItem = 20000;
    Shop().m_TryOn[2] = 20000;
    Frames();
    EXPECT_TRUE(Visible("common_shop_say_select_gray2")) << "an item of another slot covers it";
    EXPECT_EQ(Image("common_shop_say_select2"), "set:change_cloth_10 image:side") << "greyed";
    EXPECT_TRUE(Visible("common_shop_Remove"));
    Shop().m_nSelectedItem = 20001;
    Shop().m_TryOn[2] = 20001;
    Frames();
    EXPECT_FALSE(Visible("common_shop_say_select_gray2"));
    EXPECT_EQ(Image("common_shop_say_select2"), "set:actioncoach_07 image:select");
    EXPECT_NE(Image("common_shop_say_select6"), "set:actioncoach_07 image:select");
    EXPECT_EQ(Image("common_shop_say_select1"), "set:change_cloth_10 image:side");

    Shop().m_nListedSex = 1;
    Frames();
    EXPECT_EQ(Shop().m_nAppliedSex, 1);
    EXPECT_EQ(Shop().m_TryOn[2], 0u) << "switching the sex empties the try-on";
    EXPECT_TRUE(Visible("common_shop_B"));
    EXPECT_FALSE(Visible("common_shop_G"));
    Shop().m_TryOn[2] = 20001;  // a later frame with the same sex empties nothing
    Frames(2);
    EXPECT_EQ(Shop().m_TryOn[2], 20001u);
    EXPECT_EQ(Shop().m_ShownSlots[2], 20001u) << "the try-on changed: the model follows";
}

TEST_F(CommonShop, PromptsAskByTheListedSexAndThePageAndGiftsNeedAnExchangeableItem) {
    CItemInfo& keep = Define(20000, 2, "Shirt");
    keep.CanExchange = true;
    Define(20001, 2, "Shirt bound to its owner").CanExchange = false;
    const struct {
        const char* name;
        int32_t page, listedSex;
        const char* handler;
        int32_t text;
    } cases[] = {
        {"buy, own sex", 0, 0, "common_shop_Buy", 601},
        {"buy, other sex, clothes", 0, 1, "common_shop_Buy", 602},
        {"buy, other sex, accessories", 2, 1, "common_shop_Buy", 621},
        {"gift, own sex, clothes", 0, 0, "common_shop_present", 622},
        {"gift, own sex, accessories", 2, 0, "common_shop_present", 623},
        {"gift, other sex, clothes", 0, 1, "common_shop_present", 613},
        {"gift, other sex, accessories", 2, 1, "common_shop_present", 620},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.page);
        Shop().m_nListedSex = c.listedSex;
        Shop().m_nSelectedItem = 20000;
        Shop().m_bMessageWindow = false;
        Click(c.handler);
        EXPECT_TRUE(Shop().m_bMessageWindow);
        EXPECT_EQ(Text("common_shop_message_text"), GameText(c.text));
        Frames();
        EXPECT_TRUE(Visible("gui_common_shop_msg"));
        Click("gui_common_shop_onmessageno");
        Frames();
        EXPECT_FALSE(Visible("gui_common_shop_msg"));
    }
    Shop().m_nSelectedItem = 20001;
    Click("common_shop_present");
    EXPECT_FALSE(Shop().m_bMessageWindow) << "no prompt for an item that cannot be given";
    EXPECT_EQ(MessageBoxText(), GameText(2728));
}

TEST_F(CommonShop, TheBuyAllListTakesEachTriedOnItemOnceAndCancelsRowByRow) {
    Open();
    Click("common_shop_BuyAll");
    EXPECT_FALSE(Shop().m_bBuyAllList) << "nothing tried on opens nothing";
    const uint32_t tryOn[12] = {0, 0, 30000, 30000, 30000, 0, 0, 40000, 0, 50000, 0, 0};
    std::copy(std::begin(tryOn), std::end(tryOn), Shop().m_TryOn);
    Click("common_shop_BuyAll");
    EXPECT_TRUE(Shop().m_bBuyAllList);
    EXPECT_EQ(std::vector<uint32_t>(Shop().m_BuyAll, Shop().m_BuyAll + 4),
              (std::vector<uint32_t>{30000, 40000, 50000, 0}));
    Click("common_shop_shoplist_cancel01");  // the first row
    EXPECT_EQ(std::vector<uint32_t>(Shop().m_BuyAll, Shop().m_BuyAll + 3),
              (std::vector<uint32_t>{40000, 50000, 0}));
    EXPECT_EQ(Shop().m_TryOn[3], 0u) << "its three slots are emptied";
    EXPECT_EQ(Shop().m_TryOn[7], 40000u);
    Click("common_shop_shoplist_cancel02");
    Click("common_shop_shoplist_cancel01");
    EXPECT_FALSE(Shop().m_bBuyAllList) << "the last row closes the list";
    Click("common_shop_shoplist_cancel05");
    EXPECT_FALSE(Shop().m_bBuyAllList);
    // "No" empties the list and keeps the try-on.
    Shop().m_TryOn[0] = 60000;
    Click("common_shop_BuyAll");
    Click("gui_common_shop_onbuyallnobuttonclick");
    EXPECT_FALSE(Shop().m_bBuyAllList);
    EXPECT_EQ(Shop().m_BuyAll[0], 0u);
    EXPECT_EQ(Shop().m_TryOn[0], 60000u);
}

TEST_F(CommonShop, AfterBuyingEachEquipClickOpensOneBoughtObject) {
    Open();
    Shop().m_ObjectsToEquip[1] = 71;
    Shop().m_ObjectsToEquip[4] = 72;
    Shop().m_ObjectsToEquip[9] = 73;
    Shop().m_bBuySuccess = true;
    Click("common_shop_buy_success_wear");
    Click("common_shop_buy_success_wear");
    EXPECT_EQ(SentOf(kOpenPackage), (Values{{71}, {72}}));
    EXPECT_NE(m_pClient->m_PendingRequests & 0x20, 0u);
    EXPECT_FALSE(Shop().m_bBuySuccess);
    Click("common_shop_buy_success_put");
    EXPECT_EQ(Shop().m_ObjectsToEquip[9], 0u);
    ClearSent();
    Click("common_shop_buy_success_wear");
    EXPECT_TRUE(Sent().empty());
    // The result message and its charge button.
    Shop().ShowBuyAllResult(u"Two bought");
    Frames();
    EXPECT_TRUE(Visible("gui_common_shop_buyall_result_msg"));
    EXPECT_EQ(Text("common_shop_buyall_result_text"), "Two bought");
    Click("gui_common_shop_oncharge");
    Frames();
    EXPECT_FALSE(Visible("gui_common_shop_buyall_result_msg"));
    // The money as the account holds it.
    Own().SetStarPoints(1200);
    Own().SetStars(7);
    SYSTEMINFO->m_Account.SetBalance(300);
    m_pClient->OnGameStarPointUpdate(itemtest::kOwnId, 0);
    EXPECT_EQ(Shop().m_Money[0], 1200);
    EXPECT_EQ(Shop().m_Money[1], 7);
    EXPECT_EQ(Shop().m_Money[2], 300);
}

TEST_F(CommonShop, TryingOnTakesDisplacedItemsOffWholeAndTheModelFallsBackSlotBySlot) {
    Define(30000, 2, "Overall", 0x1C);             // slots 2, 3, 4
    Define(31000, 3, "Trousers and shoes", 0x18);  // slots 3, 4
    Define(33000, 3, "Trousers", 0x08);
    Open();
    for (uint32_t& slot : Shop().m_DefaultParts[0]) slot = 0;
    Shop().m_DefaultParts[0][2] = 1102;
    Shop().m_nSelectedItem = 30000;
    Shop().TryOnSelected();
    Shop().m_nSelectedItem = 31000;
    Shop().TryOnSelected();
    EXPECT_EQ(Shop().m_TryOn[2], 0u) << "the overall left all three slots";
    EXPECT_EQ(Shop().m_TryOn[3], 31000u);
    EXPECT_EQ(Shop().m_TryOn[4], 31000u);
    Shop().BuildTryOnModel();
    EXPECT_EQ(Shop().m_ShownSlots[2], 1102u) << "the default part";
    EXPECT_EQ(Shop().m_ShownSlots[3], 31000u);

    // An item shown where one of its other slots shows something else falls back to what the
    // character wears there.
    for (int slot = 2; slot <= 4; ++slot)
        Block_WriteU32(Own().m_Data, 220 + 4 * size_t(slot), uint32_t(1200 + slot));
    Shop().m_TryOn[2] = 30000;
    Shop().m_TryOn[3] = 33000;
    Shop().m_TryOn[4] = 30000;
    Shop().BuildTryOnModel();
    EXPECT_EQ(Shop().m_ShownSlots[2], 1202u) << "the overall is not in slot 3";
    EXPECT_EQ(Shop().m_ShownSlots[3], 33000u);
    EXPECT_EQ(Shop().m_ShownSlots[4], 1204u);

    // Resetting a half.
    Shop().m_TryOn[7] = 40000;
    Shop().m_nTryOnHalf = 1;
    Shop().ResetTryOnHalf();
    EXPECT_EQ(Shop().m_TryOn[3], 0u);
    EXPECT_EQ(Shop().m_TryOn[7], 40000u);
}

TEST_F(CommonShop, DraggingGoodsOntoTheTabOfTheirTypeTriesThemOn) {
    Define(20000, 4, "Shoes", 0x10);
    Open();
    List(1);
    gui::SetImage("common_shop_select_label0", "set:shop_07 image:icon_coin");
    const struct {
        const char* name;
        int tab;  // the tab position dropped on: category 4, or 3
        bool triedOn;
    } cases[] = {{"onto its category", 4, true}, {"onto another", 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t& slot : Shop().m_TryOn) slot = 0;
        orvotest::ReportCapture reports;
        Fire("common_shop_select0", "MouseEnter");
        ORVO_UEvent start = Drag(E_BE_M_DRAG_START, 0, 10, 10, 10, 10);
        Shop().OnMouseDragStart(&start);
        EXPECT_TRUE(Shop().m_bDragging);
        EXPECT_EQ(Shop().m_nTipTarget, -1) << "no tip while dragging";
        Fire("common_shop_select0", "MouseLeave");
        Fire("common_shop_say_select" + std::to_string(c.tab), "MouseEnter");
        EXPECT_EQ(Shop().m_nDropTarget, c.tab);
        ORVO_UEvent end = Drag(E_BE_M_DRAG_END, 0, 10, 10, 200, 100);
        Shop().OnMouseDragEnd(&end);
        EXPECT_EQ(Shop().m_TryOn[4] == 20000u, c.triedOn);
        EXPECT_FALSE(Shop().m_bDragging);
        EXPECT_EQ(Shop().m_nDropTarget, -1);
        EXPECT_TRUE(reports.Contains("Drag Start.")) << reports.Text();
        EXPECT_TRUE(reports.Contains("Drag End."));
        Fire("common_shop_say_select" + std::to_string(c.tab), "MouseLeave");
    }
    // Without a hovered goods slot a drag starts nothing; over a slot without an image neither,
    // and that logs nothing.
    orvotest::ReportCapture reports;
    ORVO_UEvent start = Drag(E_BE_M_DRAG_START, 0, 10, 10, 10, 10);
    Shop().OnMouseDragStart(&start);
    EXPECT_FALSE(Shop().m_bDragging);
    EXPECT_TRUE(reports.Contains("Drag Start."));
    gui::SetImage("common_shop_select_label0", itemscreen::kEmptyImage);
    Fire("common_shop_select0", "MouseEnter");
    orvotest::ReportCapture quiet;
    Shop().OnMouseDragStart(&start);
    EXPECT_FALSE(Shop().m_bDragging);
    EXPECT_FALSE(quiet.Contains("Drag Start."));
}

// The turn between two yaws in degrees, whichever way round the angles were written.
static float Turned(float from, float to) {
    return std::remainder(to - from, 360.0f);
}

TEST_F(CommonShop, DraggingOverTheCharacterTurnsItEvenDuringAPurchase) {
    Open();
    Shop().BuildTryOnModel();
    ASSERT_NE(Shop().m_pTryOnModel, nullptr);
    Fire("common_shop_character", "MouseEnter");
    ASSERT_TRUE(Shop().m_bRotateByDrag);
    Shop().m_bPurchasing = true;
    const float before = Shop().m_pTryOnModel->GetAngles().yaw;
    ORVO_UEvent move = Drag(E_BE_M_DRAG_MOVE, 0, 100, 50, 110, 50);
    Shop().OnMouseDragMove(&move);
    EXPECT_NEAR(Turned(before, Shop().m_pTryOnModel->GetAngles().yaw), -10.0f, 0.01f)
        << "ten pixels right: ten degrees";
    Fire("common_shop_character", "MouseLeave");
    Shop().OnMouseDragMove(&move);
    EXPECT_NEAR(Turned(before, Shop().m_pTryOnModel->GetAngles().yaw), -10.0f, 0.01f)
        << "off the character: no turn";
}

TEST_F(CommonShop, AGoodsSlotsTipKeepsQuietForGoodsOfTheOtherSex) {
    Open();
    CTipsPanel* tips = Tips();
    ASSERT_NE(tips, nullptr);
    Shop().m_nCharacterSex = 0;
    Shop().m_nListedSex = 1;
    tips->m_nDelay = -1;
    Fire("common_shop_select0", "MouseEnter");
    EXPECT_EQ(tips->m_nDelay, -1) << "no tip for goods of the other sex";
    Fire("common_shop_lab_empty2", "MouseEnter", 0, 40.0f, 50.0f);
    EXPECT_EQ(tips->m_nTip, 2 + 16) << "another tip shows";
    EXPECT_NE(tips->m_nDelay, -1);
    tips->TipsLeave();
    Shop().m_nListedSex = 0;
    Fire("common_shop_select0", "MouseEnter");
    EXPECT_EQ(tips->m_nTip, 93);
}

// The goods on screen: the selected goods' frame around its slot.
TEST_F(CommonShop, TheSelectedGoodsIsFramed) {
    Open();
    List(2);
    Shop().m_nSelectedItem = 20001;
    Frames(2);
    for (int i = 0; i < 3; ++i) Frame();
    Save("common_shop_goods.png");
    // The selected slot's frame: yellow along the slot's top edge.
    auto yellow = [this](const char* slot) {
        const CPixelBox box = PixelBox(slot);
        size_t n = 0;
        for (unsigned x = box.x + box.w / 10; x < box.x + box.w * 9 / 10; ++x)
            for (unsigned y = box.y; y < box.y + 6; ++y) {
                const uint32_t p = Pixel(x, y);
                n += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 170 && (p & 0xFF) < 110;
            }
        return n;
    };
    EXPECT_GT(yellow("common_shop_select1"), 100u);
    EXPECT_EQ(yellow("common_shop_select0"), 0u) << "slot 0 is not selected";
}

}  // namespace

namespace {

using itemtest::ItemScreenStage;

class CommonShopCatalogue : public ItemScreenStage {
protected:
    CStageCommonShop& Shop() { return *GUIState()->GetStageAs<CStageCommonShop>(STAGE_COMMON_SHOP); }
    void Frames() { Shop().Update(); }
    static KOGShopRecord Record(uint16_t shop,
                                std::initializer_list<std::tuple<uint32_t, uint8_t, uint8_t>> goods) {
        KOGShopRecord record;
        record.shop = shop;
        for (const auto& [item, percentage, mark] : goods)
            record.goods[item] = KOGShopEntry{item, percentage, mark};
        return record;
    }
    static std::vector<int32_t> Families(const std::vector<CShopGoodsRecord>& list) {
        std::vector<int32_t> first;
        for (const CShopGoodsRecord& line : list) first.push_back(line.values[0]);
        return first;
    }
};

TEST_F(CommonShopCatalogue, GoodsGroupIntoColourFamiliesOrderedByMarkWithScaledPrices) {
    CItemInfo& boys = Define(5010, 2, "Shirt");
    boys.ReqSex = 1;
    Price(boys, 2, "300/7;800/30");
    for (int32_t id : {5011, 5013}) Price(Define(id, 3, "Shirt in another colour"), 2, "300/7");
    Price(Define(6000, 2, "Marked shirt"), 1, "10/7");
    Price(Define(6100, 2, "New shirt"), 1, "10/7");
    Price(Define(6200, 2, "Hidden shirt"), 1, "10/7");
    Shop().SetShopInfo(Record(1, {{5010, 150, 0},
                                  {5011, 100, 0},
                                  {5013, 100, 0},
                                  {6000, 0, 3},
                                  {6100, 100, 0},
                                  {6200, 100, 12},
                                  {99999, 100, 0}}));
    // One family of 5010, 5011 and 5013 with 5010's tab and sex; mark 3 after mark 0; mark 12 unlisted.
    EXPECT_EQ(Families(Shop().m_Goods[0][2][0]), (std::vector<int32_t>{6100, 5010, 6000}));
    EXPECT_EQ(Families(Shop().m_Goods[0][2][1]), (std::vector<int32_t>{6100, 6000}));
    EXPECT_EQ(Shop().m_Goods[0][2][0][1].values[1], 5011);
    EXPECT_EQ(Shop().m_Goods[0][2][0][1].values[2], 5013);
    EXPECT_EQ(Shop().m_Catalogue[0].count(99999), 0u) << "an unknown item is skipped";
    const CShopItem& shirt = Shop().m_Catalogue[0].at(5010);
    ASSERT_EQ(shirt.prices[2].size(), 2u);
    EXPECT_EQ(shirt.prices[2].begin()->second.price, 450u) << "150 per cent";
    EXPECT_EQ(shirt.prices[2].rbegin()->second.price, 1200u);
    EXPECT_EQ(Shop().m_Catalogue[0].at(6000).prices[1].begin()->second.price, 0u) << "0 per cent";
    // The fewest days' option is each line's price; the luxury shop's catalogue leaves this one.
    EXPECT_EQ(Shop().m_Goods[0][2][0][1].values[CShopGoodsRecord::kPrice], 450);
    EXPECT_EQ(Shop().m_Goods[0][2][0][1].values[CShopGoodsRecord::kDays], 7);
    Shop().SetShopInfo(Record(2, {{6100, 100, 0}}));
    EXPECT_EQ(Shop().m_Goods[1][2][0].size(), 1u);
    EXPECT_EQ(Shop().m_Goods[0][2][0].size(), 3u);
}

TEST_F(CommonShopCatalogue, AListIsBoughtOneRequestAtATimeAndTheResultCountsWhatWasBought) {
    for (int32_t id : {7000, 7010, 7020}) {
        const int32_t slot = 2 + (id - 7000) / 10;
        Price(Define(id, slot, "Piece", uint16_t(1 << slot)), 2, "100/30");
    }
    Shop().SetShopInfo(Record(1, {{7000, 100, 0}, {7010, 100, 0}, {7020, 100, 0}}));
    GUIState()->SetShopKind(33);
    GUIState()->ChangeStage(STAGE_COMMON_SHOP, 3);
    Shop().m_TryOn[2] = 7000;
    Shop().m_TryOn[3] = 7010;
    Shop().m_TryOn[4] = 7020;
    Click("common_shop_BuyAll");
    ClearSent();
    Click("gui_common_shop_onbuyallyesbuttonclick");
    Click("gui_common_shop_onbuyallyesbuttonclick");
    EXPECT_EQ(SentOf(0x8000), (Values{{1, 7000, 100, 30, 2}})) << "one request, the others wait";
    auto bought = [](uint32_t object, int32_t item, int tab) {
        CItemObject o;
        Block_WriteU32(o.m_Record, 0, object);
        Block_WriteI32(o.m_Record, 4, item);
        o.m_Record[14] = uint8_t(tab);
        return o;
    };
    const CItemObject first = bought(81, 7000, 2);
    Shop().OnBuyItemOK(2, 400, &first);
    Shop().OnBuyItemError(7010, 1);
    const CItemObject third = bought(83, 7020, 4);
    ClearSent();
    Shop().OnBuyItemOK(2, 300, &third);
    EXPECT_FALSE(Shop().m_bPurchasing);
    EXPECT_EQ(SentOf(0x80E1).size(), 1u) << "one balance request at the end";
    Frames();
    EXPECT_EQ(Image("common_shop_shopresult_vx01"), "set:club_11 image:yes");
    EXPECT_EQ(Image("common_shop_shopresult_vx02"), "set:club_11 image:no");
    EXPECT_EQ(Image("common_shop_shopresult_vx03"), "set:club_11 image:yes");
    EXPECT_EQ(Text("common_shop_shopresult_moneycoin_text"), "200");
    EXPECT_EQ(Text("common_shop_shopresult_textinfo"), GameText(615));
    EXPECT_EQ(std::vector<uint32_t>(Shop().m_ObjectsToEquip, Shop().m_ObjectsToEquip + 3),
              (std::vector<uint32_t>{81, 0, 83}));
}

}  // namespace
