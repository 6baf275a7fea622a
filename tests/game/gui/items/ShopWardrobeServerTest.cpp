// The common shop and the wardrobe against the local server in this process, over loopback:
// browsing the fashion shop's catalogue, trying on, buying once however often the question is
// confirmed, buying a list in which the server refuses one line; dressing, taking off,
// repairing a worn-out item and deleting with the confirmation.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/gui/items/ItemServerStage.h"
#include "gui/items/StageCloth.h"
#include "gui/items/StageCommonShop.h"
#include "platform/Report.h"
#include "server/GameServer.h"
#include "server/PasswordHash.h"
#include "server/ServerData.h"
#include "support/ServerTestSupport.h"
#include "support/TempFolder.h"

namespace {

constexpr uint32_t kKim = 5001;
constexpr int kUpper = 2, kLower = 3, kHair = 0;

// Kim (a boy, 500 coins) owns a striped shirt and a worn-out cap, both unwrapped, and wrapped
// trousers; the fashion shop (shop 1) sells three colours of a shirt at 100 coins and a coat
// at 900. The cap is renewed for 7 days at 100 coins (before the grade factor).
void WriteData(const orvotest::TempFolder& folder) {
    const std::string hash = orvoserver::HashPassword("orvo", 1000);
    folder.Write("accounts.xml",
                 "<accounts><account name='player1' password='" + hash +
                     "' value='1' balance='500' lastSlot='0'>"
                     "<character id='5001' name='Kim' sex='1' birthday='2001-04-01' starPoints='27000' "
                     "stars='0' experience='0'>"
                     "<item id='15000' started='1'/><item id='11000' started='1' expired='1'/>"
                     "<item id='16000'/></character></account></accounts>\n");
    folder.Write(
        "items.xml",
        "<items>"
        "<item id='15000' name='Striped shirt' tab='2'/>"
        "<item id='16000' name='Trousers' tab='3'/>"
        "<item id='11000' name='Cap' tab='0' days='7'><repair kind='2' amount='100' days='7'/></item>"
        "<item id='20000' name='Shirt' tab='2'><price kind='2' amount='100'/></item>"
        "<item id='20001' name='Shirt' tab='2'><price kind='2' amount='100'/></item>"
        "<item id='20002' name='Shirt' tab='2'><price kind='2' amount='100'/></item>"
        "<item id='21000' name='Coat' tab='3'><price kind='2' amount='900'/></item>"
        "</items>\n");
    folder.Write("shops.xml",
                 "<shops><shop id='1' name='Fashion'><goods item='20000' first='100'/>"
                 "<goods item='20001' first='100'/><goods item='20002' first='100'/>"
                 "<goods item='21000' first='100'/></shop></shops>\n");
    folder.Write("channels.xml",
                 "<channels><channel name='Local'><lobby id='1' name='Beginners' limit='20' text='1'/>"
                 "</channel></channels>\n");
}

class ShopWardrobeServer : public itemtest::ItemServerStage {
protected:
    void SetUp() override {
        ItemServerStage::SetUp();
        if (HasFatalFailure()) return;
        m_nScreen = STAGE_MENU;
        WriteData(m_Folder);
        StartServer();
        Define(15000, kUpper, "Striped shirt", 1 << kUpper);
        Define(16000, kLower, "Trousers", 1 << kLower);
        Price(Define(11000, kHair, "Cap", 1 << kHair), 2, "100/7");
        CItemPriceEntry repair;
        repair.PAYMENT = 2;
        repair.PRICE = "100/7";
        SYSTEMINFO->m_ItemTable[11000]->m_PriceLists[CItemInfo::PriceListNumber(0, 1)].push_back(repair);
        for (int32_t id : {20000, 20001, 20002}) Price(Define(id, kUpper, "Shirt", 1 << kUpper), 2, "100/30");
        Price(Define(21000, kLower, "Coat", 1 << kLower), 2, "900/30");

        ASSERT_NO_FATAL_FAILURE(LogOnAsKim(3));
        Own().m_Data[100] = 1;  // a boy
    }
    static uint32_t Worn(int slot) {
        uint32_t objects[12] = {}, base[12] = {};
        itemscreen::EquipLists(Own(), objects, base);
        return objects[slot];
    }
    CStageCommonShop& Shop() {
        m_nScreen = STAGE_COMMON_SHOP;
        return *GUIState()->GetStageAs<CStageCommonShop>(STAGE_COMMON_SHOP);
    }
    CStageCloth& Wardrobe() {
        m_nScreen = STAGE_CLOTH;
        return *GUIState()->GetStageAs<CStageCloth>(STAGE_CLOTH);
    }
};

TEST_F(ShopWardrobeServer, TheShopShowsItsCatalogueTriesOnAndBuysOnceAPurchaseIsPending) {
    CStageCommonShop& shop = Shop();
    m_pLink->SendGetShopInfo(1);
    ASSERT_TRUE(Until([&] { return shop.m_Catalogue[0].size() == 4; }));
    GUIState()->SetShopKind(33);
    GUIState()->ChangeStage(STAGE_COMMON_SHOP, 3);
    // The three shirts are one family on the shirts' tab, the first tab with goods.
    EXPECT_EQ(shop.m_nCurrentTab, kUpper);
    ASSERT_EQ(shop.m_Goods[0][kUpper][0].size(), 1u);
    EXPECT_EQ(shop.m_nSelectedItem, 20000);
    Step();
    EXPECT_EQ(Text("common_shop_money_info_text"), "100");
    EXPECT_TRUE(Visible("common_shop_color")) << "the family has other colours";
    Click("common_shop_color");
    EXPECT_EQ(shop.m_nSelectedItem, 20001);

    // A right click tries the cell's shirt on; buying it takes it off the character at once.
    Fire("common_shop_select0", "MouseButtonDown", 1);
    EXPECT_EQ(shop.m_TryOn[kUpper], 20001u);
    Click("common_shop_Buy");
    EXPECT_EQ(Text("common_shop_message_text"), GameText(601));
    Click("gui_common_shop_onmessagebuy");
    EXPECT_TRUE(shop.m_bPurchasing);
    EXPECT_EQ(shop.m_TryOn[kUpper], 0u);
    // The question confirmed again while the purchase waits for its answer buys nothing more.
    shop.m_bMessageWindow = true;
    Click("gui_common_shop_onmessagebuy");
    ASSERT_TRUE(Until([&] { return !shop.m_bPurchasing; }));
    EXPECT_EQ(CountLogged("bought item 20001"), 1u);
    EXPECT_EQ(SYSTEMINFO->m_Account.GetBalance(), 400);
    EXPECT_TRUE(shop.m_bBuySuccess);
    EXPECT_EQ(Text("common_shop_buy_success_text"), GameText(608));
    EXPECT_NE(ObjectOf(20001), 0u);
    EXPECT_EQ(At(kUpper, 101), ObjectOf(20001)) << "the first free bag position of its tab";

    // Wearing it now: unwrapped, then put on.
    Click("common_shop_buy_success_wear");
    ASSERT_TRUE(Until([&] { return Worn(kUpper) == ObjectOf(20001); }));
}

TEST_F(ShopWardrobeServer, AListIsBoughtLineByLineAndARefusedLineIsMarked) {
    CStageCommonShop& shop = Shop();
    m_pLink->SendGetShopInfo(1);
    ASSERT_TRUE(Until([&] { return shop.m_Catalogue[0].size() == 4; }));
    GUIState()->SetShopKind(33);
    GUIState()->ChangeStage(STAGE_COMMON_SHOP, 3);
    // The coat costs more than the 400 coins left after the shirt.
    shop.m_TryOn[kUpper] = 20000;
    shop.m_TryOn[kLower] = 21000;
    Click("common_shop_BuyAll");
    Step();
    EXPECT_TRUE(Visible("common_shop_shoplist"));
    EXPECT_EQ(Text("common_shop_shoplist_moneycoin_text"), "1000");
    Click("gui_common_shop_onbuyallyesbuttonclick");
    Click("gui_common_shop_onbuyallyesbuttonclick");
    ASSERT_TRUE(Until([&] { return !shop.m_bPurchasing && Visible("common_shop_shopresult"); }));
    EXPECT_EQ(CountLogged("bought item 20000"), 1u);
    EXPECT_EQ(CountLogged("purchase of item 21000 refused: not enough money"), 1u);
    EXPECT_EQ(Image("common_shop_shopresult_vx01"), "set:club_11 image:yes");
    EXPECT_EQ(Image("common_shop_shopresult_vx02"), "set:club_11 image:no");
    EXPECT_EQ(Text("common_shop_shopresult_moneycoin_text"), "100") << "only what was bought";
    EXPECT_EQ(Text("common_shop_shopresult_textinfo"), GameText(615));
    ASSERT_TRUE(Until([&] { return SYSTEMINFO->m_Account.GetBalance() == 400; }));
}

// As in the game: the log-on, and with it the server's shops, comes before the GUI is made.
class ShopBeforeTheGui : public ShopWardrobeServer {
protected:
    bool Loaded() const override { return false; }
};

TEST_F(ShopBeforeTheGui, TheShopsToldOfAtTheLogOnAreShownOnceTheGuiHasLoaded) {
    ASSERT_EQ(GUIState(), nullptr);
    ASSERT_TRUE(Until([&] { return Logged("SendGetShopInfo"); }));
    // A reply the server sends after the shop's: once it is in, so is the shop.
    Own().m_Inventory.clear();
    m_pLink->SendGetCharacterItems(kKim);
    ASSERT_TRUE(Until([&] { return Own().m_Inventory.size() == 3; }));
    ASSERT_EQ(GUIState(), nullptr);

    Load();
    CStageCommonShop& shop = Shop();
    EXPECT_EQ(shop.m_Catalogue[0].size(), 4u);
    GUIState()->SetShopKind(33);
    GUIState()->ChangeStage(STAGE_COMMON_SHOP, 3);
    EXPECT_EQ(shop.m_nCurrentTab, kUpper);
    ASSERT_EQ(shop.m_Goods[0][kUpper][0].size(), 1u);
    EXPECT_EQ(shop.m_nSelectedItem, 20000);
    Step();
    EXPECT_EQ(Text("common_shop_money_info_text"), "100");
}

TEST_F(ShopWardrobeServer, TheWardrobeDressesRepairsAndDeletesOnlyWhatItsQuestionNamed) {
    CStageCloth& wardrobe = Wardrobe();
    wardrobe.m_nSubPage = 31;
    GUIState()->ChangeStage(STAGE_CLOTH, 3);
    const uint32_t shirt = ObjectOf(15000), cap = ObjectOf(11000), trousers = ObjectOf(16000);
    EXPECT_EQ(wardrobe.m_nCurrentTab, kHair) << "the first tab holding something";
    EXPECT_EQ(wardrobe.m_nSelection, 100);

    // Dressing: the shirt worn from its tab, then taken off again by a right click on its slot.
    Click("gui_cloth_lab_empty2");
    Step();
    Fire("gui_cloth_select0", "MouseButtonDown");
    Step();
    EXPECT_TRUE(Visible("gui_cloth_Wear"));
    Click("gui_cloth_Wear");
    ASSERT_TRUE(Until([&] { return Worn(kUpper) == shirt; }));
    EXPECT_EQ(wardrobe.m_nSelection, kUpper) << "the slot it went to";
    EXPECT_EQ(wardrobe.m_Outfit[kUpper], shirt) << "the model wears it";
    Fire("gui_cloth_say_select2", "MouseButtonDown", 1);
    ASSERT_TRUE(Until([&] { return Worn(kUpper) == 0; }));
    EXPECT_EQ(At(kUpper, 100), shirt);

    // Repairing the worn-out cap: 7 days at 100 coins (no bonus, coins: half price).
    Click("gui_cloth_lab_empty0");
    Step();
    Fire("gui_cloth_select0", "MouseButtonDown", 1);
    Step();
    EXPECT_TRUE(Visible("gui_cloth_fix"));
    EXPECT_EQ(Text("gui_cloth_fix_price"), "50");
    EXPECT_EQ(Image("gui_cloth_fix_type"), "set:shop_07 image:icon_coin");
    Click("gui_cloth_mc_onfixconfirm");
    ASSERT_TRUE(Until([&] { return !itemscreen::IsOverdue(*Object(cap)); }));
    EXPECT_TRUE(Logged("object " + std::to_string(cap) + " repaired for 7 days at 50"));
    ASSERT_TRUE(Until([&] { return SYSTEMINFO->m_Account.GetBalance() == 450; }));
    EXPECT_FALSE(Visible("gui_cloth_fix"));

    // The delete question names the cap; another cell clicked before "yes" is not deleted.
    Click("gui_cloth_Delete");
    Step();
    EXPECT_EQ(Text("gui_cloth_message_text"), GameText(1401));
    Click("gui_cloth_lab_empty3");
    Step();
    Fire("gui_cloth_select0", "MouseButtonDown");
    Click("gui_cloth_message_yes");
    ASSERT_TRUE(Until([&] { return Object(cap) == nullptr; }));
    EXPECT_NE(Object(trousers), nullptr);
    Step();
    EXPECT_FALSE(Visible("gui_cloth_msg"));
}

}  // namespace
