// The item screens against the local server in this process, over loopback: the backpack's
// moves and a card's use, learning an action at the coach, buying and giving in the item store,
// drawing prizes, and the server's refusals of each as the screens show them; a purchase the
// server cannot keep on its full disk.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/gui/items/ItemServerStage.h"
#include "gui/items/StageActionCoach.h"
#include "gui/items/StageBackpack.h"
#include "gui/items/StageItemStore.h"
#include "gui/items/StageLottery.h"
#include "platform/Report.h"
#include "server/GameServer.h"
#include "server/PasswordHash.h"
#include "server/ServerData.h"
#include "support/ServerTestSupport.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"
#include "system/PendingRequests.h"

namespace {

constexpr int kItems = 15, kTickets = 16, kCards = 17, kActions = 14;

// Kim owns five whistles, a bell, two star point cards and a ticket; the store (shop 3) sells
// the ticket and the bell, the coach (shop 6) one action for 300 coins and one for more than
// the account holds; the prize draw (shop 4) costs 200 coins and gives a cap, then a scarf
// with two bonuses.
void WriteData(const orvotest::TempFolder& folder) {
    const std::string hash = orvoserver::HashPassword("orvo", 1000);
    folder.Write("accounts.xml",
                 "<accounts><account name='player1' password='" + hash +
                     "' value='1' balance='500' lastSlot='0'>"
                     "<character id='5001' name='Kim' sex='1' birthday='2001-04-01' starPoints='27000' "
                     "stars='0' emptyStars='2' experience='0'>"
                     "<item id='7000' count='5'/><item id='7001'/><item id='8500' count='2'/>"
                     "<item id='9001'/></character></account>"
                     "<account name='player2' password='" +
                     hash +
                     "' value='2' balance='0' lastSlot='0'><character id='5101' name='Lee' sex='1' "
                     "birthday='2000-01-20'/></account></accounts>\n");
    folder.Write("items.xml",
                 "<items>"
                 "<item id='7000' name='Whistle' kind='c' tab='15'><price kind='2' amount='20'/></item>"
                 "<item id='7001' name='Bell' kind='c' tab='15'><price kind='2' amount='30'/></item>"
                 "<item id='8500' name='Star card' kind='c' tab='17'><price kind='2' amount='50'/></item>"
                 "<item id='9001' name='Ticket' kind='t' tab='16' days='30'><price kind='2' amount='100'/>"
                 "</item>"
                 "<item id='1001' name='Kick' kind='s' tab='14'><price kind='2' amount='300'/></item>"
                 "<item id='1002' name='Flick' kind='s' tab='14'><price kind='2' amount='5000'/></item>"
                 "<item id='60010' name='Draw' tab='5'><price kind='2' amount='200'/></item>"
                 "<item id='60001' name='Cap' tab='5'/><item id='60002' name='Scarf' tab='5'/>"
                 "</items>\n");
    folder.Write("shops.xml",
                 "<shops><shop id='3' name='Item store'><goods item='9001' first='100'/>"
                 "<goods item='7001' first='100'/></shop>"
                 "<shop id='6' name='Coach'><goods item='1001' first='100'/><goods item='1002' first='100'/>"
                 "</shop><shop id='4' name='Prize draw'><goods item='60001'/>"
                 "<goods item='60002' first='21' second='22'/></shop></shops>\n");
    folder.Write("channels.xml",
                 "<channels><channel name='Local'><lobby id='1' name='Beginners' limit='20' text='1'/>"
                 "</channel></channels>\n");
}

class ItemScreensServer : public itemtest::ItemServerStage {
protected:
    void SetUp() override {
        ItemServerStage::SetUp();
        if (HasFatalFailure()) return;
        WriteData(m_Folder);
        StartServer(m_strDatabase);
        Define(7000, kItems, "Whistle");
        Define(7001, kItems, "Bell");
        Define(8500, kCards, "Star card");
        Price(Define(9001, kTickets, "Ticket"), 2, "100/30");
        SYSTEMINFO->m_ItemTable[9001]->CanExchange = true;
        Price(Define(1001, kActions, "Kick"), 2, "300/0");
        Price(Define(1002, kActions, "Flick"), 2, "5000/0");

        ASSERT_NO_FATAL_FAILURE(LogOnAsKim(4));
    }
    std::string m_strDatabase = ":memory:";
};

// The server keeps its world on a disk of its own, which a test fills.
class ItemScreensFullDisk : public ItemScreensServer {
protected:
    void SetUp() override {
        if (!m_Disk.Mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here (the test needs root)";
        m_strDatabase = m_Disk.Path() + "/world.db";
        ItemScreensServer::SetUp();
    }
    orvotest::SmallDisk m_Disk{m_Folder.Path() + "/disk", 2048};
};

TEST_F(ItemScreensServer, TheBackpackMovesAnItemAndUsesACardAndARefusalRestoresTheCell) {
    CStageBackpack& pack = *GUIState()->GetStageAs<CStageBackpack>(STAGE_BACKPACK);
    const uint32_t whistles = ObjectOf(7000), bell = ObjectOf(7001);
    ASSERT_EQ(At(kItems, 100), whistles);
    ASSERT_EQ(At(kItems, 101), bell);
    pack.KeepTab(0);
    GUIState()->ChangeStage(STAGE_BACKPACK, 3);
    // The bell dragged onto the free cell 104.
    Fire("backpack_select1", "MouseEnter");
    ORVO_UEvent start = Drag(E_BE_M_DRAG_START, 0, 10, 10, 10, 10);
    pack.OnMouseDragStart(&start);
    Fire("backpack_select1", "MouseLeave");
    Fire("backpack_select4", "MouseEnter");
    ORVO_UEvent end = Drag(E_BE_M_DRAG_END, 0, 10, 10, 60, 40);
    pack.OnMouseDragEnd(&end);
    ASSERT_TRUE(Until([&] { return At(kItems, 104) == bell; }));
    EXPECT_EQ(At(kItems, 101), 0u);
    EXPECT_TRUE(pack.m_bReady);

    // A star point card, used on the server's word.
    pack.KeepTab(2);
    GUIState()->ChangeStage(STAGE_BACKPACK, 3);
    const uint32_t card = ObjectOf(8500);
    // The money the card's rule reads, as the character's block holds it.
    Own().SetStarPoints(27000);
    Block_WriteU16(Own().m_Data, 108, 2);
    Own().SetStars(0);
    ASSERT_EQ(pack.m_iSelPos[2], 100);
    Click("backpack_use");
    Click("backpack_message_yes");
    ASSERT_TRUE(Until([&] { return Own().GetStars() == 1; }));
    EXPECT_EQ(Own().GetStarPoints(), 3000);
    EXPECT_EQ(Own().GetEmptyStars(), 1);
    EXPECT_TRUE(Logged("used object " + std::to_string(card)));
    EXPECT_EQ(Object(card)->GetCount(), 1u);
    EXPECT_EQ(Text("backpack_message_text"), GameText(1349));

    // An object the server does not know: its move is refused and the cell shows it where it was.
    Give(999, 7000, kItems, 102, 3);
    pack.KeepTab(0);
    GUIState()->ChangeStage(STAGE_BACKPACK, 3);
    Fire("backpack_select2", "MouseEnter");
    pack.OnMouseDragStart(&start);
    Fire("backpack_select2", "MouseLeave");
    Fire("backpack_select5", "MouseEnter");
    pack.OnMouseDragEnd(&end);
    EXPECT_FALSE(pack.m_bReady) << "waiting for the answer";
    ASSERT_TRUE(Until([&] { return CountLogged("0x8012 SendMoveItem") == 2 && pack.m_bReady; }));
    EXPECT_EQ(At(kItems, 102), 999u);
    EXPECT_EQ(At(kItems, 105), 0u);
    EXPECT_EQ(Image("backpack_item_number_2_2"), "set:backpack_10 image:3");
}

TEST_F(ItemScreensServer, TheCoachTeachesAnActionForItsPriceAndRefusesOneBeyondTheMoney) {
    CStageActionCoach& coach = *GUIState()->GetStageAs<CStageActionCoach>(STAGE_ACTION_COACH);
    CStageActionCoach::FirstMovieDone() = true;
    m_pLink->SendGetShopInfo(6);
    ASSERT_TRUE(Until([&] { return coach.m_TabLists[0].size() == 2; }));
    GUIState()->ChangeStage(STAGE_ACTION_COACH, 3);
    for (int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        GUIState()->SetStageActive(STAGE_MESSAGE, false);
        const std::string name = "actioncoach_select" + std::to_string(slot);
        Fire(name, "MouseButtonDown");
        Fire(name, "MouseButtonUp");
        Click("actioncoach_learn");
        Click("gui_actioncoach_msg_learn");
        ASSERT_TRUE(coach.m_bPurchasePending);
        ASSERT_TRUE(Until([&] { return !coach.m_bPurchasePending; }));
        ASSERT_TRUE(Until([&] { return Logged("purchase of item 1002 refused") || slot == 0; }));
        EXPECT_EQ(MessageBoxText(), GameText(slot == 0 ? 1308 : 1314));
    }
    EXPECT_NE(ObjectOf(1001), 0u) << "the action is learned";
    EXPECT_EQ(ObjectOf(1002), 0u);
    ASSERT_TRUE(Until([&] { return SYSTEMINFO->m_Account.GetBalance() == 200; }));
    EXPECT_EQ(Image("actioncoach_learned_label0"), "set:actioncoach_02 image:gray");
}

TEST_F(ItemScreensServer, TheStoreSellsOnceAPressGivesAndRefusesWithoutTheMoney) {
    CStageItemStore& store = *GUIState()->GetStageAs<CStageItemStore>(STAGE_ITEM_STORE);
    m_pLink->SendGetShopInfo(3);
    ASSERT_TRUE(Until([&] { return store.m_Catalogue[1].size() == 1 && store.m_Catalogue[0].size() == 1; }));
    store.m_nCurrentTab = 1;
    GUIState()->ChangeStage(STAGE_ITEM_STORE, 3);
    EXPECT_EQ(Text("itemstore_money0"), "100/30 days");
    // Buy pressed twice in the question: one purchase.
    Click("itemstore_buy");
    Click("itemstore_message_buy");
    Click("itemstore_message_buy");
    ASSERT_TRUE(Until([&] { return !store.m_bPurchasePending; }));
    ASSERT_TRUE(Until([&] { return SYSTEMINFO->m_Account.GetBalance() == 400; }));
    EXPECT_EQ(CountLogged("bought item 9001"), 1u);
    EXPECT_EQ(Text("itemstore_message_text"), GameText(1300));
    EXPECT_EQ(Own().m_BagTabs[kTickets].size(), 2u) << "the bought ticket at the first free position";
    EXPECT_NE(At(kTickets, 101), 0u);

    // A gift: bought, then handed to the mailbox.
    Click("itemstore_message_ok");
    Click("itemstore_present");
    Click("itemstore_message_buy");
    ASSERT_TRUE(Until([&] { return GUIState()->IsStageActive(STAGE_MAILBOX); }));
    EXPECT_EQ(CountLogged("bought item 9001"), 2u);
    ASSERT_TRUE(Until([&] { return SYSTEMINFO->m_Account.GetBalance() == 300; }));

    // Three more cost 300: the fourth finds no coins.
    for (int i = 0; i < 4; ++i) {
        GUIState()->ChangeStage(STAGE_ITEM_STORE, 3);
        Click("itemstore_buy");
        Click("itemstore_message_buy");
        ASSERT_TRUE(Until([&] { return !store.m_bPurchasePending; }));
    }
    EXPECT_EQ(CountLogged("bought item 9001"), 5u);
    EXPECT_TRUE(Logged("purchase of item 9001 refused: not enough money"));
    EXPECT_EQ(Text("itemstore_message_text"), GameText(1301));
    ASSERT_TRUE(Until([&] { return SYSTEMINFO->m_Account.GetBalance() == 0; }));
}

TEST_F(ItemScreensServer, PrizesAreDrawnInTurnWithTheirBonusesUntilTheCoinsRunOut) {
    CStageLottery& draw = *GUIState()->GetStageAs<CStageLottery>(STAGE_LOTTERY);
    Price(Define(60010, 5, "Draw"), 2, "200/1");
    Define(60001, 5, "Cap");
    Define(60002, 5, "Scarf");
    for (auto [id, index, plus] : {std::tuple{21, 40, 2}, {22, 41, 2}}) {
        SYSTEMINFO->m_BonusInfoTable[id].Index = index;
        SYSTEMINFO->m_BonusInfoTable[id].Plus = plus;
    }
    GUIState()->ChangeStage(STAGE_LOTTERY, 3);
    const struct {
        const char* prize;
        const char* word;
        int32_t balance;
    } draws[] = {{"Cap", "lottery_words_normal", 300}, {"Scarf", "lottery_words_v_rare", 100}};
    for (const auto& d : draws) {
        SCOPED_TRACE(d.prize);
        Click("lottery_rotate");
        Click("lottery_rotate");
        ASSERT_TRUE(Until([&] {
            draw.Update();
            return draw.m_nDrawState == CStageLottery::DRAW_SHOWN;
        }));
        EXPECT_EQ(Text("lottery_right_text_01"), d.prize);
        EXPECT_TRUE(Visible(d.word));
        EXPECT_EQ(SYSTEMINFO->m_Account.GetBalance(), d.balance);
        Click("lottery_take");
        draw.Update();
        EXPECT_EQ(draw.m_nDrawState, CStageLottery::DRAW_IDLE);
    }
    EXPECT_EQ(CountLogged("drew item"), 2u) << "one draw a press";
    EXPECT_NE(ObjectOf(60002), 0u);
    EXPECT_EQ(Object(ObjectOf(60002))->m_Values, (std::set<uint16_t>{21, 22}));

    // 100 coins left: the server refuses, the ball finishes and the screen says so.
    GUIState()->SetStageActive(STAGE_MESSAGE, false);
    Click("lottery_rotate");
    ASSERT_TRUE(Until([&] {
        draw.Update();
        return draw.m_nDrawState == CStageLottery::DRAW_IDLE;
    }));
    EXPECT_TRUE(Logged("prize draw refused: not enough money"));
    EXPECT_EQ(MessageBoxText(), GameText(604));
    EXPECT_EQ(SYSTEMINFO->m_Account.GetBalance(), 100);
}

}  // namespace

// The disk full, the server cannot keep the ticket Kim buys: it answers with the database error.
// The store's purchase ends there: the common box tells the error's words (not the store's own,
// not an empty box, not the wait's), nothing is pending any more, and Kim keeps her coins.
TEST_F(ItemScreensFullDisk, APurchaseTheServerCannotKeepEndsWithTheDatabaseErrorsWords) {
    CStageItemStore& store = *GUIState()->GetStageAs<CStageItemStore>(STAGE_ITEM_STORE);
    m_pLink->SendGetShopInfo(3);
    ASSERT_TRUE(Until([&] { return store.m_Catalogue[1].size() == 1 && store.m_Catalogue[0].size() == 1; }));
    store.m_nCurrentTab = 1;
    GUIState()->ChangeStage(STAGE_ITEM_STORE, 3);
    m_Disk.Fill();
    Click("itemstore_buy");
    Click("itemstore_message_buy");
    ASSERT_TRUE(store.m_bPurchasePending);
    ASSERT_TRUE(Until([&] { return !store.m_bPurchasePending; })) << "the purchase still waits";
    EXPECT_TRUE(Logged("database or disk is full"));
    EXPECT_EQ(m_pLink->m_PendingRequests & PENDING_BUY, 0u);
    EXPECT_TRUE(GUIState()->IsStageActive(STAGE_MESSAGE));
    EXPECT_EQ(MessageBoxText(), GameText(129));
    EXPECT_NE(MessageBoxText().find("database"), std::string::npos) << MessageBoxText();
    EXPECT_NE(Text("itemstore_message_text"), GameText(1300)) << "told as bought";
    EXPECT_EQ(SYSTEMINFO->m_Account.GetBalance(), 500);
    EXPECT_EQ(Own().m_BagTabs[kTickets].size(), 1u) << "a ticket the server does not keep";

    // With room again the same purchase is kept, and told as bought.
    m_Disk.Free();
    GUIState()->CloseStage(STAGE_MESSAGE);
    Click("itemstore_buy");
    Click("itemstore_message_buy");
    ASSERT_TRUE(Until([&] { return !store.m_bPurchasePending; }));
    EXPECT_EQ(Text("itemstore_message_text"), GameText(1300));
    ASSERT_TRUE(Until([&] { return SYSTEMINFO->m_Account.GetBalance() == 400; }));
}
