// The prize draw on the demo data's GUI: its price, the draw request (never for nothing, into
// the selected character's bag), the ball rolling until the answer and its time are both in,
// the prize with its bonuses, rarity word and icons (bonus counts bounded by the ids sent),
// taking it, and the failure path; then a draw through the local server.

#include <gtest/gtest.h>

#include "game/gui/ScreenWidgetNames.h"
#include "game/gui/items/ItemScreenStage.h"
#include "gui/items/StageLottery.h"
#include "gui/menu/StageMenu.h"

namespace {

using itemtest::ItemScreenStage;
using itemtest::kOwnId;
using Values = std::vector<std::vector<int64_t>>;

// A draw travels as an ordinary purchase request. The balance request is the one the stage sends
// by itself once an answer, good or bad, has come in.
constexpr uint16_t kBuy = 0x8000, kBalance = 0x80E1;
constexpr int kPrizeTab = 5;

class Lottery : public ItemScreenStage {
protected:
    // A fatal assertion in the base class only leaves the base's SetUp, so the failure has to be
    // asked for before SYSTEMINFO is used here.
    void SetUp() override {
        ItemScreenStage::SetUp();
        if (HasFatalFailure()) return;
        // No item of the demo data prices the draw; the test's own does.
        for (int32_t id = 60010; id < 60100; id += 10) {
            // Deleting a null entry does nothing, so ids without an item pass as well. The entry
            // is nulled because the table would otherwise keep a dangling pointer. Ids 60010,
            // 60020 and so on to 60090 are emptied.
            delete SYSTEMINFO->m_ItemTable[id];
            SYSTEMINFO->m_ItemTable[id] = nullptr;
        }
        // The prize lies outside the emptied range and has no price, so it can't be taken for the
        // item that prices the draw.
        Define(60001, kPrizeTab, "Lucky cap");
    }
    CStageLottery& Draw() { return *GUIState()->GetStageAs<CStageLottery>(STAGE_LOTTERY); }
    void Open() {
        GUIState()->ChangeStage(STAGE_LOTTERY, 3);
        // Requests caused by opening the stage are dropped, so the counts in the tests begin with
        // the first click.
        ClearSent();
    }
    // The ball's time is counted in Update calls and not by a clock: 20 frames before the answer
    // and 120 after it make frame 140.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Draw().Update();
    }
    // The draw's answer: a prize object naming a count of bonuses, and the bonus ids sent.
    void Won(int32_t item, uint8_t namedBonuses, std::vector<uint16_t> ids, uint16_t kind = 2,
             uint32_t amount = 70) {
        std::vector<uint8_t> record = Record(300, item, kPrizeTab, 100, 1);
        // Byte 137 is the count the record claims. It is set apart from the ids, so the two can
        // disagree, as with 3 named and 2 shown.
        record[137] = namedBonuses;
        // The fixed part is 16 bytes: the character at 4, the kind of payment at 8, the new
        // balance at 12. The object's record follows, and the bonus ids come last.
        Body body = Body(16).U32(4, kOwnId).U16(8, kind).U16(10, 0).U32(12, amount).Append(record);
        // Each id takes two bytes, the low one first: 21 goes out as 0x15, 0x00.
        for (uint16_t id : ids) body.Append({uint8_t(id & 0xFF), uint8_t(id >> 8)});
        Feed(0x8003, body);
    }
    static void Bonus(int32_t id, int32_t index, int32_t plus) {
        CBonusInfo& bonus = SYSTEMINFO->m_BonusInfoTable[id];
        bonus.Index = index;
        bonus.Plus = plus;
    }
    // Gives the first visible word from the lowest rarity up, or an empty string when none is
    // shown.
    static std::string Word() {
        for (const char* word :
             {"lottery_words_normal", "lottery_words_rare", "lottery_words_v_rare", "lottery_words_e_rare"})
            if (Visible(word)) return word;
        return "";
    }
};

TEST_F(Lottery, IsTheStageOfItsSlotWithItsNamesAndEveryHandlerBound) {
    // Draw() dereferences this pointer unchecked, so a missing stage must end the test here.
    ASSERT_NE(GUIState()->GetStageAs<CStageLottery>(STAGE_LOTTERY), nullptr);
    for (const std::string& name : screenwidgets::Lottery())
        EXPECT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
    // The exact size makes a handler added or dropped show up, which the loop over the map alone
    // would not notice.
    EXPECT_EQ(Draw().GetHandlerMap().size(), 6u);
    for (const auto& [name, functor] : Draw().GetHandlerMap()) EXPECT_NE(functor, nullptr) << name;
    EXPECT_STREQ(Draw().GetBackButtonName(), "lottery_Back");
    EXPECT_STREQ(Draw().GetSceneFile(), "Resource/gui/3d/scn_shop.xml");
}

TEST_F(Lottery, ThePriceIsTheLastPairOfTheFirstPricedItemFrom60010) {
    const struct {
        const char* name;
        int32_t payment;
        const char* price;
        // Amount and value come from the last "amount/value" pair, whether a semicolon or a line
        // break parts them: "10/1;30/3" gives 30 and 3, "2/1\n5/2" gives 5 and 2.
        std::string amount;
        uint16_t value;
        bool coin, star;
    } cases[] = {
        {"coins", 2, "10/1;30/3", "30", 3, true, false},
        {"full stars", 1, "2/1\n5/2", "5", 2, false, true},
        {"a value of nothing", 2, "30/0", "30", 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 60010 exists but has no price, so the search has to pass over it and stop at 60020.
        Define(60010, kPrizeTab, "No price");
        Price(Define(60020, kPrizeTab, "Draw"), c.payment, c.price);
        Open();
        EXPECT_EQ(Text("lottery_left_text_01"), c.amount);
        EXPECT_EQ(Draw().m_nDrawValue, c.value);
        EXPECT_EQ(Visible("lottery_coin"), c.coin);
        EXPECT_EQ(Visible("lottery_star"), c.star);
        // The value decides and not the amount: "30/0" still shows 30, but the button stays
        // disabled.
        EXPECT_EQ(Enabled("lottery_rotate"), c.value != 0);
        EXPECT_EQ(GUIState()->ShopKind(), 4);
        // A draw that would cost nothing is never sent.
        Click("lottery_rotate");
        EXPECT_EQ(SentOf(kBuy).size(), c.value != 0 ? 1u : 0u);
        // No answer is fed in this test, so the marks of the waiting draw are cleared by hand
        // before the next case.
        Draw().m_bInFlight = false;
        m_pClient->m_PendingRequests = 0;
    }
}

TEST_F(Lottery, ADrawGoesIntoTheSelectedCharactersPrizeBagOnceUntilItsAnswer) {
    Price(Define(60010, kPrizeTab, "Draw"), 2, "30/1");
    // The second character is the one playing: its bag decides, not the first one's.
    SYSTEMINFO->m_Account.m_SelectedChar = 1;
    CAccountChar& second = SYSTEMINFO->m_Account.m_Chars[1];
    // Positions 100 to 104 are taken, which leaves 105 as the first free one the request must
    // name.
    for (int16_t p = 100; p <= 104; ++p) second.m_BagTabs[kPrizeTab][p] = 50 + uint32_t(p);
    Open();
    Click("lottery_rotate");
    // The shop is the stage's shop kind, 4. The item is 0 because the prize is known only from the
    // answer, and the value 1 comes from "30/1". The payment field is 0 although the price's
    // payment is 2.
    EXPECT_EQ(SentOf(kBuy), (Values{{4, 0, 105, 1, 0}})) << "shop, item, position, value, payment";
    EXPECT_NE(m_pClient->m_PendingRequests & 0x1, 0u);
    EXPECT_NE(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u);
    EXPECT_EQ(Draw().m_nDrawState, CStageLottery::DRAW_ROLLING);
    EXPECT_FALSE(Enabled("lottery_rotate"));
    // The sent list isn't cleared after the first click, so a count still at 1 proves that none of
    // these clicks sent a second draw. The stage still being active proves the same for the back
    // button.
    for (const char* button : {"lottery_rotate", "lottery_Back", "lottery_label_empty"}) Click(button);
    EXPECT_EQ(SentOf(kBuy).size(), 1u) << "every button waits while the draw is out";
    EXPECT_TRUE(GUIState()->IsStageActive(STAGE_LOTTERY));
}

TEST_F(Lottery, TheBallRollsUntilTheAnswerAndItsTimeAreBothIn) {
    Price(Define(60010, kPrizeTab, "Draw"), 2, "30/1");
    Open();
    Click("lottery_rotate");
    Frames(20);
    int arrows = 0;
    for (const char* arrow :
         {"lottery_arrow_yellow_01", "lottery_arrow_yellow_02", "lottery_arrow_yellow_03"})
        arrows += Visible(arrow);
    EXPECT_EQ(arrows, 1) << "one arrow at a time";
    // The answer comes at frame 20, long before the ball stops. The balance is taken over at once,
    // while the prize waits for the roll to end.
    Won(60001, 0, {});
    EXPECT_EQ(Draw().m_nDrawState, CStageLottery::DRAW_ARRIVED);
    EXPECT_EQ(SYSTEMINFO->m_Account.GetBalance(), 70);
    EXPECT_EQ(SentOf(kBalance).size(), 1u);
    Frames(120);
    EXPECT_EQ(Draw().m_nDrawState, CStageLottery::DRAW_ARRIVED) << "frame 140: still rolling";
    EXPECT_TRUE(Draw().m_bInFlight);
    // This makes 180 frames in all. The roll ends somewhere after frame 140, and only then are the
    // in-flight mark and the waiting overlay gone.
    Frames(40);
    EXPECT_EQ(Draw().m_nDrawState, CStageLottery::DRAW_SHOWN);
    EXPECT_FALSE(Draw().m_bInFlight);
    EXPECT_TRUE(Visible("gui_rotate_msg_01"));
    EXPECT_EQ(Text("lottery_right_text_01"), "Lucky cap");
    EXPECT_EQ(Word(), "lottery_words_normal");
    EXPECT_EQ(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u);

    Click("lottery_take");
    EXPECT_EQ(MessageBoxText(), GameText(702));
    // The click brings up the message by itself; the return to idle is checked after one more
    // Update.
    Frames(1);
    EXPECT_EQ(Draw().m_nDrawState, CStageLottery::DRAW_IDLE);
    EXPECT_TRUE(Enabled("lottery_rotate"));
    EXPECT_FALSE(Visible("gui_rotate_msg_01"));
    EXPECT_EQ(Draw().m_nPrizeItem, 0);
}

TEST_F(Lottery, BonusesGiveTheRarityByTheSumOfTheirPlusesAndTheirCountIsBounded) {
    // The index picks the icon by its tens (57 gives image 050) and the plus counts towards the
    // rarity. Bonuses 11 and 32 share index 57 on purpose.
    Bonus(11, 57, 1);
    Bonus(12, 33, 1);
    Bonus(21, 40, 2);
    Bonus(22, 41, 2);
    Bonus(31, 60, 3);
    Bonus(32, 57, 2);
    const struct {
        const char* name;
        uint8_t named;
        std::vector<uint16_t> ids;
        int32_t count;
        std::string word, firstIcon, firstLevel;
    } cases[] = {
        {"none", 0, {}, 0, "lottery_words_normal", "", ""},
        {"1 and 1", 2, {11, 12}, 2, "lottery_words_rare", "set:change_cloth_14 image:050", "1"},
        {"2 and 2", 2, {21, 22}, 2, "lottery_words_v_rare", "set:change_cloth_14 image:040", "2"},
        {"3 and 2", 2, {31, 22}, 2, "lottery_words_e_rare", "set:change_cloth_14 image:060", "3"},
        {"one index twice", 2, {11, 32}, 1, "lottery_words_v_rare", "set:change_cloth_14 image:050", "3"},
        {"more named than sent", 200, {21}, 1, "lottery_words_rare", "set:change_cloth_14 image:040", "2"},
        {"more sent than shown",
         3,
         {21, 22, 31},
         2,
         "lottery_words_v_rare",
         "set:change_cloth_14 image:040",
         "2"},
    };
    Price(Define(60010, kPrizeTab, "Draw"), 2, "30/1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Click("lottery_rotate");
        if (c.named <= c.ids.size()) {
            Won(60001, c.named, c.ids);
        } else {
            // The network library drops an answer naming more ids than it carries; the screen
            // itself believes no more than it is given.
            CItemObject prize;
            Block_WriteI32(prize.m_Record, 4, 60001);
            prize.m_Record[137] = c.named;
            // The handler is called directly with the kind and amount that Won uses by default, so
            // only the count of 200 against one id sets this case apart.
            Draw().OnLotteryResult(2, 70, &prize, c.ids);
        }
        // No frames are run after the answer: the bonuses and the word are already set while the
        // ball still rolls.
        EXPECT_EQ(Draw().m_nBonusCount, c.count);
        EXPECT_EQ(Word(), c.word);
        EXPECT_EQ(Visible("gui_message_lottery1"), c.count >= 1);
        EXPECT_EQ(Visible("gui_message_lottery2"), c.count == 2);
        if (c.count >= 1) {
            EXPECT_EQ(Image("gui_message_lottery_sx_01"), c.firstIcon);
            EXPECT_EQ(Text("gui_message_lottery_lv_01"), c.firstLevel);
        }
        // The ball is never rolled to its end here, so the draw is closed by hand for the next
        // case.
        Draw().m_bInFlight = false;
        m_pClient->m_PendingRequests = 0;
    }
}

TEST_F(Lottery, AFailedDrawFinishesTheBallAndSaysSoWhateverTheError) {
    Price(Define(60010, kPrizeTab, "Draw"), 2, "30/1");
    // Two unlike error numbers must lead to the same text.
    for (uint16_t error : {uint16_t(1), uint16_t(40)}) {
        SCOPED_TRACE(error);
        Open();
        // The message box is hidden first, so the one from the previous round isn't still up when
        // this one is checked.
        GUIState()->SetStageActive(STAGE_MESSAGE, false);
        Click("lottery_rotate");
        // Cleared after the click, so the balance request counted below can only come from the
        // failure.
        ClearSent();
        Feed(0x8006, Body(16).U32(4, kOwnId).U32(8, 0).U16(12, error));
        EXPECT_EQ(Draw().m_nDrawState, CStageLottery::DRAW_FAILED);
        EXPECT_EQ(SentOf(kBalance).size(), 1u);
        EXPECT_NE(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u) << "kept for the ball";
        // After a failure nobody has to press "take": when the ball stops, the stage goes back to
        // idle by itself and shows the message.
        Frames(160);
        EXPECT_EQ(Draw().m_nDrawState, CStageLottery::DRAW_IDLE);
        EXPECT_EQ(MessageBoxText(), GameText(604));
        EXPECT_EQ(Image("lottery_emblem"), itemscreen::kEmptyImage);
        EXPECT_TRUE(Enabled("lottery_rotate"));
        m_pClient->m_PendingRequests = 0;
    }
}

TEST_F(Lottery, TheMenusAlternativeLookPicksThePicturesOfThePanels) {
    CStageMenu& menu = *GUIState()->GetStageAs<CStageMenu>(STAGE_MENU);
    for (bool alternative : {false, true}) {
        SCOPED_TRACE(alternative);
        // The flag belongs to the menu's stage and is set before Open, because the pictures are
        // checked without a frame in between.
        menu.m_bKqEdition = alternative;
        Open();
        EXPECT_EQ(Image("lottery_kuang_lottery_temp"), alternative
                                                           ? "set:kuang_temp_02 image:kuang_lottery_temp"
                                                           : "set:star_temp image:kuang_pr_temp");
        EXPECT_EQ(Image("lottery_label_01"), alternative ? "set:lottery_04 image:lottery_label_01temp"
                                                         : "set:lottery_08 image:lottery_label_01temp");
        EXPECT_EQ(Image("lottery_say0_0"), alternative ? "set:lottery_01 image:lottery_say_bg01"
                                                       : "set:lottery_09 image:lottery_say_bg01");
    }
    // Failed EXPECTs don't leave the test, so the flag is put back even when a picture was wrong.
    menu.m_bKqEdition = false;
}

}  // namespace
