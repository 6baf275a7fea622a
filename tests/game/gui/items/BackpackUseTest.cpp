// Using items from the backpack: the rule of each usable card and ticket before the request and
// after the server's success, attribute experience, the message box, and using a card on another
// player through the name dialog and the name lookup.

#include <gtest/gtest.h>

#include "game/gui/items/ItemScreenStage.h"
#include "gui/items/StageBackpack.h"

namespace {

using itemtest::ItemScreenStage;
using itemtest::kOwnId;
using Values = std::vector<std::vector<int64_t>>;

// The kind minus 15 is the tab, so tickets are on tab 1 and cards on tab 2.
constexpr int kTickets = 16, kCards = 17;
// kUse carries the object; kUseOn carries the object and the id of the other player's character;
// kLookUp asks for the id that belongs to a name.
constexpr uint16_t kUse = 0x804B, kUseOn = 0x8056, kLookUp = 0x1073;

class BackpackUse : public ItemScreenStage {
protected:
    void SetUp() override {
        ItemScreenStage::SetUp();
        if (HasFatalFailure()) return;
        // The items most tests share. A test that needs another number defines it itself, as the
        // one for the parts does with 8540 and 8550.
        for (int id : {8500, 8501, 8503, 8504, 8505, 8506, 8507, 8508, 8517, 8520, 8530})
            Define(id, kCards, "Card");
        for (int id : {9001, 9009, 9010}) Define(id, kTickets, "Ticket");
    }
    CStageBackpack& Pack() { return *GUIState()->GetStageAs<CStageBackpack>(STAGE_BACKPACK); }
    // The card of an item at position 100 of its tab, selected, the screen open on its tab.
    void Hold(int32_t item, uint16_t count = 1, uint32_t object = 10) {
        const int kind = item >= 9000 ? kTickets : kCards;
        Own().m_BagTabs[kind].clear();
        Give(object, item, kind, 100, count);
        Pack().KeepTab(kind - 15);
        GUIState()->ChangeStage(STAGE_BACKPACK, 3);
        ClearSent();
        // A fatal assertion in a helper ends the helper and not the calling test, which goes on
        // with the failure recorded.
        ASSERT_EQ(Pack().m_iSelPos[kind - 15], 100);
    }
    void UseOK(uint32_t object) { Feed(0x804C, Body(12).U32(4, kOwnId).U32(8, object)); }
    // Sets the three values the star rules look at: the points, the empty stars, a 16-bit number
    // at offset 108, and the full stars.
    static void SetMoney(int32_t points, uint16_t empty, uint16_t full) {
        Own().SetStarPoints(points);
        Block_WriteU16(Own().m_Data, 108, empty);
        Own().SetStars(full);
    }
    // True for any open box with this text, question or notice alike; which buttons it shows has
    // to be checked apart.
    bool Asked(int32_t text) {
        return Visible("gui_backpack_msg") && Text("backpack_message_text") == GameText(text);
    }
};

TEST_F(BackpackUse, EachCardAsksRefusesOrGoesByTheCharactersValues) {
    // ASK is a box with yes and no, REFUSE a box with just ok, and SEND a request without any box.
    enum Outcome { ASK, REFUSE, SEND };
    // The cases stand on both sides of each limit. Without an empty star a star card is refused at
    // 24000 points and asked about at 23999, while an empty star lets even 27000 pass. At 999 full
    // stars that refusal comes before the one for the points.
    const struct {
        const char* name;
        int32_t item;
        int32_t points;
        uint16_t empty, full;
        int32_t manner;
        uint8_t level;  // of the heart
        Outcome outcome;
        int32_t text;
    } cases[] = {
        {"star card, an empty star left", 8500, 27000, 2, 0, 0, 0, ASK, 1340},
        {"star card, no empty star near the top", 8500, 24000, 0, 0, 0, 0, REFUSE, 1333},
        {"star card, no empty star below the top", 8500, 23999, 0, 0, 0, 0, ASK, 1340},
        {"star card, full stars at the limit wins", 8500, 24001, 0, 999, 0, 0, REFUSE, 1334},
        {"ten empty stars at 9990", 8508, 0, 9990, 0, 0, 0, REFUSE, 1346},
        {"one empty star at 9990", 8501, 0, 9990, 0, 0, 0, ASK, 1340},
        {"ten full stars at 998", 8517, 0, 0, 998, 0, 0, ASK, 1340},
        {"ten full stars at 999", 8517, 0, 0, 999, 0, 0, REFUSE, 1334},
        {"manner reset below the default", 8503, 0, 0, 0, 30, 0, ASK, 1352},
        {"manner reset above the default", 8503, 0, 0, 0, 80, 0, ASK, 1335},
        {"yelling card", 8504, 0, 0, 0, 0, 0, REFUSE, 1345},
        {"room card", 8505, 0, 0, 0, 0, 0, REFUSE, 1339},
        {"heart card below the top level", 8520, 0, 0, 0, 0, 9, SEND, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetMoney(c.points, c.empty, c.full);
        Own().m_Manner = c.manner;
        // Attribute code 2 has its level at 895 + 2 - 1 = 896.
        Own().m_Data[895 + 1] = c.level;
        Hold(c.item);
        Click("backpack_use");
        EXPECT_EQ(SentOf(kUse).size(), c.outcome == SEND ? 1u : 0u);
        if (c.outcome == SEND) continue;
        EXPECT_TRUE(Asked(c.text)) << Text("backpack_message_text");
        EXPECT_EQ(Visible("backpack_message_yes"), c.outcome == ASK);
        EXPECT_EQ(Visible("backpack_message_ok"), c.outcome == REFUSE);
        if (c.outcome == ASK) {
            Click("backpack_message_yes");
            EXPECT_EQ(SentOf(kUse), (Values{{10}})) << "yes sends the use";
            // The bit 0x400 marks a use whose answer is still open.
            EXPECT_NE(m_pClient->m_PendingRequests & 0x400, 0u);
            // The success brings a notice of its own, which is closed so that the next case does
            // not start with it on screen.
            UseOK(10);
            Click("backpack_message_ok");
        }
        m_pClient->m_PendingRequests = 0;
    }
}

TEST_F(BackpackUse, AfterTheServersSuccessTheCardChangesTheCharacter) {
    // The empty star becomes a full one and costs 24000 points: 27000 - 24000 = 3000 points, 2 - 1
    // = 1 empty and 0 + 1 = 1 full.
    SetMoney(27000, 2, 0);
    Hold(8500, 2);
    Click("backpack_use");
    Click("backpack_message_yes");
    UseOK(10);
    EXPECT_EQ(Own().GetStarPoints(), 3000);
    EXPECT_EQ(Own().GetStars(), 1);
    EXPECT_EQ(Own().GetEmptyStars(), 1);
    EXPECT_TRUE(Asked(1349));
    EXPECT_EQ(Object(10)->GetCount(), 1u) << "one unit is spent";
    EXPECT_EQ(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u);

    // The limit of 999 is checked against the stars before the use, so 998 is accepted and the
    // card brings them to 1008.
    SetMoney(0, 0, 998);
    // The screen sends nothing while the client's mask is set, so each further use in this test
    // starts by clearing it.
    m_pClient->m_PendingRequests = 0;
    Hold(8517, 1, 11);
    Click("backpack_use");
    Click("backpack_message_yes");
    UseOK(11);
    EXPECT_EQ(Own().GetStars(), 1008);
    // With the last unit go the object, its place in the tab and the selection, and the panel's
    // text is emptied. The stack of two above kept its object.
    EXPECT_EQ(Object(11), nullptr) << "the last unit goes";
    EXPECT_EQ(At(kCards, 100), 0u);
    EXPECT_EQ(Pack().m_iSelItem[2], -1) << "the panel is empty";
    EXPECT_EQ(Text("backpack_itemname_left_text"), "");

    m_pClient->m_PendingRequests = 0;
    // A manner of 80 is put back to 50, the default, whatever the distance.
    Own().m_Manner = 80;
    Hold(8503, 1, 12);
    Click("backpack_use");
    Click("backpack_message_yes");
    UseOK(12);
    EXPECT_EQ(Own().m_Manner, 50);
    EXPECT_TRUE(Asked(1350));
}

TEST_F(BackpackUse, AttributeCardsRaiseLevelsByTheTablesThresholds) {
    // Heart (attribute codes 2 and 10, the level bytes at 896 and 904, its experience at 908, as
    // the record, the status screen and the server keep them) at level 3 with 400 of 1000.
    int32_t* heart = SYSTEMINFO->m_LevelUpTable.Body[0];
    // The table is indexed by the level one is on: entry 3 is what it takes to leave level 3.
    heart[3] = 1000;
    heart[4] = 2000;
    heart[5] = 4000;
    heart[6] = 8000;
    Own().m_Data[895 + 1] = 3;
    Own().m_Data[895 + 9] = 20;
    Block_WriteU32(Own().m_Data, 908, 400);
    Define(8523, kCards, "Heart card");
    Hold(8523);  // 10000 experience
    Click("backpack_use");
    ASSERT_EQ(SentOf(kUse), (Values{{10}})) << "an attribute card goes at once";
    UseOK(10);
    // 400 + 10000 = 10400 experience. Level 3 takes 1000, level 4 takes 2000 and level 5 takes
    // 4000, which leaves 3400 at level 6, less than the 8000 needed there.
    EXPECT_EQ(Own().m_Data[895 + 1], 6);
    EXPECT_EQ(Own().m_Data[895 + 9], 23) << "the linked byte rises with each level";
    EXPECT_EQ(Block_ReadU32(Own().m_Data, 908), 3400u);
    EXPECT_EQ(Text("backpack_message_text"), "Congratulations! Your heart attribute upgraded to Lv 6.");

    // Below the next threshold only the experience grows.
    m_pClient->m_PendingRequests = 0;
    Hold(8520, 1, 11);  // 500
    Click("backpack_use");
    UseOK(11);
    EXPECT_EQ(Own().m_Data[895 + 1], 6);
    // 3400 + 500 = 3900 stays under the 8000 of level 6, so the level is kept and the message
    // names the experience.
    EXPECT_EQ(Block_ReadU32(Own().m_Data, 908), 3900u);
    EXPECT_EQ(Text("backpack_message_text"), "Your heart attribute increased 500 experience.");

    // At the top level every card of the attribute is refused.
    m_pClient->m_PendingRequests = 0;
    // 10 is the top level; at 9 the same card is still sent, as the table of the first test shows.
    Own().m_Data[895 + 1] = 10;
    Hold(8520, 1, 12);
    Click("backpack_use");
    EXPECT_TRUE(SentOf(kUse).empty());
    EXPECT_EQ(Text("backpack_message_text"), "You heart attribute already reached the maximum.");
}

// Each part's card adds to that part's counter and raises that part's two level bytes, where
// the record keeps them (heart, brain, leg, foot from 908), and touches no other part's.
TEST_F(BackpackUse, EachPartsCardTrainsThatPartWhereTheRecordKeepsIt) {
    // The level codes do not follow the order of the counters: the foot, with the last counter,
    // has 7 and 5, and the brain, with the second, has 1 and 3. A formula over the part's index
    // would not give them.
    const struct {
        const char* part;
        int32_t card;  // 500 experience
        int table;
        size_t level, linked;  // attribute codes
        size_t counter;
    } parts[] = {
        {"heart", 8520, 0, 2, 10, 908},
        {"brain", 8530, 1, 1, 3, 912},
        {"leg", 8540, 2, 4, 6, 916},
        {"foot", 8550, 3, 7, 5, 920},
    };
    uint32_t object = 20;
    for (const auto& p : parts) {
        SCOPED_TRACE(p.part);
        Define(p.card, kCards, "Card");
        // Every threshold of all four parts starts at 1000, so the 100 left after the first level
        // cannot reach a second one.
        for (int t = 0; t < 4; ++t)
            for (int l = 0; l < kLevelUpLevelCount; ++l) SYSTEMINFO->m_LevelUpTable.Body[t][l] = 1000;
        // The 13 level bytes, 895 to 907, and the four counters after them are set to zero, so
        // whatever the last part gained does not show up as a change by this one.
        for (size_t b = 0; b < 13; ++b) Own().m_Data[895 + b] = 0;
        for (size_t c = 908; c < 924; c += 4) Block_WriteU32(Own().m_Data, c, 0);
        SYSTEMINFO->m_LevelUpTable.Body[p.table][0] = 400;  // the card's 500 pass the first level
        m_pClient->m_PendingRequests = 0;
        Hold(p.card, 1, ++object);
        Click("backpack_use");
        UseOK(object);
        // The part's own counter keeps 500 - 400 = 100, and the other three must still be 0.
        for (size_t c = 908; c < 924; c += 4)
            EXPECT_EQ(Block_ReadU32(Own().m_Data, c), c == p.counter ? 100u : 0u) << "the counter at " << c;
        // All 13 codes are checked, so a level written to a wrong byte fails even when the right
        // two have risen as well.
        for (size_t code = 1; code <= 13; ++code)
            EXPECT_EQ(Own().m_Data[895 + code - 1], code == p.level || code == p.linked ? 1 : 0)
                << "the level of code " << code;
    }
}

TEST_F(BackpackUse, TicketsStartOnceAndANewBonusTicketAsksBeforeReplacingTheOld) {
    // The active tickets are kept as 16-bit item numbers, here in the entries at 958 and 960. The
    // same number already there means refusal.
    Block_WriteU16(Own().m_Data, 958, 9001);  // an active ticket
    Hold(9001);
    Click("backpack_use");
    EXPECT_TRUE(SentOf(kUse).empty());
    EXPECT_TRUE(Asked(1363));

    // Now another ticket, 9009, is active, and for 9010 the screen asks before it sends anything.
    Block_WriteU16(Own().m_Data, 958, 9009);
    Hold(9010, 1, 11);
    Click("backpack_use");
    EXPECT_TRUE(Asked(1374));
    EXPECT_TRUE(SentOf(kUse).empty());
    Click("backpack_message_yes");
    // If yes ran the check again, it would find 9009 still active and ask once more without end.
    EXPECT_EQ(SentOf(kUse), (Values{{11}})) << "yes sends it without the check again";
    UseOK(11);
    EXPECT_TRUE(Asked(1349));
    // Unlike a card, a ticket is not spent by its use; its flags for in use and started are set in
    // the record instead.
    ASSERT_NE(Object(11), nullptr) << "a ticket stays in the bag";
    EXPECT_TRUE(itemscreen::IsInUse(*Object(11)));
    EXPECT_TRUE(itemscreen::IsStarted(*Object(11)));
    // The entry at 958 is taken by 9009, so the new number goes to 960.
    EXPECT_EQ(Block_ReadU16(Own().m_Data, 960), 9010) << "into the first free entry";
    EXPECT_EQ(Image("backpack_mod_label0"), "set:actioncoach_02 image:using");
}

TEST_F(BackpackUse, AnItemWithoutARuleOrASecondUseWhileOneIsPendingSendsNothing) {
    // This card exists but has no rule for its use, so the button does nothing: neither a request
    // nor a box.
    Define(8600, kCards, "Picture card");
    Hold(8600);
    Click("backpack_use");
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(Visible("gui_backpack_msg"));

    Hold(8520, 1, 11);
    Click("backpack_use");
    Click("backpack_use");
    EXPECT_EQ(SentOf(kUse).size(), 1u) << "the second waits for the answer to the first";
    // The refusal names the object. It ends the overlay and also the client's wait, since the next
    // click is able to send again.
    Feed(0x804D, Body(16).U32(4, kOwnId).U32(8, 11).U16(12, 12));
    EXPECT_EQ(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u) << "a refusal ends the wait";
    EXPECT_EQ(Object(11)->GetCount(), 1u) << "and changes nothing";
    Click("backpack_use");
    // The record of sent requests was not cleared in between, so the two are the first and the
    // third click.
    EXPECT_EQ(SentOf(kUse).size(), 2u);
}

TEST_F(BackpackUse, TheMessageBoxKeepsItsKindUntilYesAndANoticeOnlyCloses) {
    Hold(8504);
    Click("backpack_use");
    EXPECT_EQ(Pack().m_iMessageKind, CStageBackpack::MESSAGE_NOTICE);
    // The yes handler goes by the kind of message and not by the visible buttons, so on a notice
    // it closes the box and sends nothing.
    Click("backpack_message_yes");
    EXPECT_FALSE(Visible("gui_backpack_msg"));
    EXPECT_TRUE(Sent().empty());
    // No points and one empty star lead to the question, which sets the kind that a later yes
    // would act on.
    SetMoney(0, 1, 0);
    Hold(8500, 1, 11);
    Click("backpack_use");
    EXPECT_EQ(Pack().m_iMessageKind, CStageBackpack::MESSAGE_STAR_CARD);
    Click("backpack_message_no");
    EXPECT_FALSE(Visible("gui_backpack_msg"));
    EXPECT_EQ(Pack().m_iMessageKind, CStageBackpack::MESSAGE_STAR_CARD) << "no keeps the kind";
    EXPECT_TRUE(Sent().empty());
}

// Using this card runs through up to three steps: the name dialog, the lookup of the name and the
// use itself. A name found once is kept in m_NameIds, and the lookup falls away the next time.
TEST_F(BackpackUse, ACardForAnotherPlayerGoesByNameThroughTheLookup) {
    Hold(8507, 3);
    Click("backpack_use");
    EXPECT_TRUE(Visible("gui_backpack_useitem_msg"));
    EXPECT_EQ(Text("backpack_message_useitem_text"), GameText(1336));
    ZURIRURI::CWidget names = ZURIRURI::GetWidget("backpack_message_useitem_friendlist");

    // An empty name.
    names.SetTextW(reinterpret_cast<const unsigned short*>(u""), false);
    // An empty name ends at the dialog: it closes, a notice appears and no lookup is sent.
    Click("backpack_message_useitem_confirm");
    EXPECT_FALSE(Visible("gui_backpack_useitem_msg"));
    EXPECT_TRUE(Asked(1343));

    // A name typed for the first time is looked up; its answer sends the use.
    Click("backpack_use");
    names.SetTextW(reinterpret_cast<const unsigned short*>(u"Lee"), false);
    Click("backpack_message_useitem_confirm");
    // Nothing has been sent since Hold cleared the list, so the lookup must be the one request,
    // and the use has to wait for its answer.
    ASSERT_EQ(m_Port.sent.size(), 1u);
    EXPECT_EQ(m_Port.sent[0].id, kLookUp);
    EXPECT_TRUE(SentOf(kUseOn).empty());
    // The answer holds the name as 16-bit characters from offset 4, the character's id at 68 and
    // the result at 72, where 0 means found.
    Body answer(76);
    const char16_t lee[] = u"Lee";
    for (int i = 0; i < 3; ++i) answer.U16(4 + 2 * size_t(i), uint16_t(lee[i]));
    Feed(0x1074, answer.U32(68, 5101).U32(72, 0));
    EXPECT_EQ(SentOf(kUseOn), (Values{{10, 5101}}));
    EXPECT_EQ(Pack().m_NameIds.count(u"Lee"), 1u);
    // The success names the object and the target's id, and the message shows the name that
    // belongs to it. One of the three units is spent.
    Feed(0x8057, Body(16).U32(4, kOwnId).U32(8, 10).U32(12, 5101));
    EXPECT_EQ(Text("backpack_message_text"), "You increased Lee manner point by 1");
    EXPECT_EQ(Object(10)->GetCount(), 2u);
    EXPECT_EQ(m_pClient->m_PendingRequests & 0x800, 0u) << "the answer ends the client's wait";

    // The next time the list offers it and the use goes at once.
    ClearSent();
    Click("backpack_use");
    // No name is typed this time; the one used before is already in the field.
    Click("backpack_message_useitem_confirm");
    EXPECT_EQ(SentOf(kUseOn), (Values{{10, 5101}}));
    EXPECT_TRUE(SentOf(kLookUp).empty());

    // Own characters and unknown names are refused.
    const struct {
        const char16_t* name;
        uint32_t id, result;
        int32_t text;
    } refusals[] = {{u"Mira", 5002, 0, 1351}, {u"Nobody", 0, 1, 2701}};
    for (const auto& r : refusals) {
        ClearSent();
        // The use sent just before was not answered. Clearing the mask makes the refusal itself
        // the reason why nothing is sent.
        m_pClient->m_PendingRequests = 0;
        // The function that takes the lookup's result is called directly, without the dialog or an
        // answer from the server.
        Pack().OnCharIdByName(r.name, r.id, r.result);
        EXPECT_TRUE(SentOf(kUseOn).empty());
        EXPECT_TRUE(Asked(r.text));
    }
    // With the name put into the cache by hand, confirming goes past the lookup, so the check for
    // own characters has to stand on that path too.
    Pack().m_NameIds[u"Mira"] = 5002;
    Click("backpack_use");
    names.SetTextW(reinterpret_cast<const unsigned short*>(u"Mira"), false);
    Click("backpack_message_useitem_confirm");
    EXPECT_TRUE(SentOf(kUseOn).empty()) << "a cached own character too";
    EXPECT_TRUE(Asked(1351));
}

}  // namespace
