// The backpack's item moves: the requests each drag, right click and button sends, the
// split-then-equip and unload-then-merge chains run on the client's replies, the quick slots
// kept without gaps, one request at a time, refusals, deleting tickets and gifts.

#include <gtest/gtest.h>

#include "game/gui/items/ItemScreenStage.h"
#include "gui/items/StageBackpack.h"

namespace {

using itemtest::ItemScreenStage;
using itemtest::kOwnId;
using Values = std::vector<std::vector<int64_t>>;

// Give and Define take these kinds, and they index m_BagTabs. A kind minus 15 is its tab on the
// screen: 0 for items, 1 for tickets, 2 for cards.
constexpr int kItems = 15, kTickets = 16, kCards = 17;
// Request ids as the client sends them. The answers have ids of their own, fed through helpers
// such as EquipOK or as raw numbers with Feed.
constexpr uint16_t kEquip = 0x8009, kUnload = 0x800A, kMove = 0x8012, kSplit = 0x8015, kMerge = 0x8016,
                   kDrop = 0x8002;

class BackpackMoves : public ItemScreenStage {
protected:
    void SetUp() override {
        ItemScreenStage::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is checked here
        // before anything else touches the client.
        if (HasFatalFailure()) return;
        Define(7000, kItems, "Whistle");
        Define(7001, kItems, "Bell");
        Define(8500, kCards, "Star card");
        Define(9001, kTickets, "Ticket").CanExchange = true;  // a gift the mailbox takes
    }
    CStageBackpack& Pack() { return *GUIState()->GetStageAs<CStageBackpack>(STAGE_BACKPACK); }
    // Opens on a tab; what the opening sent (the player's whereabouts) is forgotten.
    void Open(int tab = 0) {
        // KeepTab has to come before the stage change: without it the opening picks a tab itself,
        // and the wish holds for one opening only.
        Pack().KeepTab(tab);
        GUIState()->ChangeStage(STAGE_BACKPACK, 3);
        ClearSent();
    }
    // Ends a request that got no answer, as a refusal would, for the next case.
    void Settle() {
        // Two things hold the screen back, the client's mask of pending requests and the screen's
        // own wait. Both have to be ended, or the next case would send nothing.
        m_pClient->m_PendingRequests = 0;
        Pack().OnItemRequestError();
        ClearSent();
    }
    // The cell showing a bag position on the first page, or a quick slot.
    static std::string CellOf(int position) {
        // Positions under 100 are quick slots counted from 17, the others are bag cells counted
        // from 100. So 18 gives backpack_say_item_select1 and 104 gives backpack_select4. This
        // fits only while the grid shows its first row.
        return position < 100 ? "backpack_say_item_select" + std::to_string(position - 17)
                              : "backpack_select" + std::to_string(position - 100);
    }
    // Drags the item of one cell onto another, as the mouse does.
    void DragTo(int from, int to, int button = 0) {
        // The drag events carry the same coordinates whatever the cells are, so source and target
        // are told by the MouseEnter events. The source must be entered before the drag starts and
        // the target before it ends.
        Fire(CellOf(from), "MouseEnter");
        ORVO_UEvent start = Drag(E_BE_M_DRAG_START, button, 10, 10, 10, 10);
        Pack().OnMouseDragStart(&start);
        Fire(CellOf(from), "MouseLeave");
        Fire(CellOf(to), "MouseEnter");
        ORVO_UEvent end = Drag(E_BE_M_DRAG_END, button, 10, 10, 60, 40);
        Pack().OnMouseDragEnd(&end);
    }
    void RightClick(int position) {
        // The cell is entered first, as with a real mouse; the 1 in the click is the right button.
        Fire(CellOf(position), "MouseEnter");
        Fire(CellOf(position), "MouseClick", 1);
    }
};

// A stack in the bag gives a quick slot one unit in two requests. The split creates a new object
// in a free bag position, and only its answer brings the id that the equip needs.
TEST_F(BackpackMoves, OneUnitOfAStackGoesIntoAnEmptyQuickSlotBySplittingThenEquipping) {
    Give(10, 7000, kItems, 100, 5);
    Give(11, 7001, kItems, 103, 1);
    Open();
    DragTo(100, 17);
    // The values are the object, the target position and the count. The highest taken position is
    // 103, so the unit goes to 104.
    EXPECT_EQ(SentOf(kSplit), (Values{{10, 104, 1}})) << "one unit to one past the highest position";
    EXPECT_EQ(Pack().m_iEquipChain, CStageBackpack::CHAIN_SPLIT_SENT);
    EXPECT_FALSE(Pack().m_bReady);
    ClearSent();
    // The answer leaves 4 units in object 10 and puts the new object 12 at 104; handling it is
    // what sends the equip.
    SeparateOK(10, 4, 12, 7000, kItems, 104);
    EXPECT_EQ(SentOf(kEquip), (Values{{12, 17}})) << "the new object into the slot";
    EXPECT_EQ(Pack().m_iEquipChain, CStageBackpack::CHAIN_EQUIP_SENT);
    // The bag already holds 4 here while the cell still shows 5, because the redraw waits for the
    // end of the chain.
    EXPECT_EQ(Image("backpack_item_number_0_2"), "set:backpack_10 image:5") << "no refresh before the equip";
    EquipOK(17, 12);
    EXPECT_TRUE(Pack().m_bReady);
    EXPECT_EQ(At(kItems, 17), 12u);
    // The selection follows the unit from the bag into slot 17.
    EXPECT_EQ(Pack().m_iSelPos[0], 17);
    EXPECT_EQ(Image("backpack_item_number_0_2"), "set:backpack_10 image:4") << "refreshed now";
    EXPECT_EQ(Image("backpack_say_item_number_0_2"), "set:backpack_10 image:1");
}

TEST_F(BackpackMoves, WithEveryUsableSlotTakenAnEquipReplacesTheFirst) {
    Own().m_Display[4] = 2;  // two usable quick slots
    Give(20, 7001, kItems, 17);
    Give(21, 7001, kItems, 18);
    Give(22, 7000, kItems, 100);
    Open();
    // The equip button works on the selected position, so the test sets it directly and needs no
    // mouse.
    Pack().m_iSelPos[0] = 100;
    Click("backpack_equip");
    EXPECT_EQ(SentOf(kEquip), (Values{{22, 17}}));
    ClearSent();
    EquipOK(17, 22);
    EXPECT_EQ(At(kItems, 17), 22u);
    EXPECT_EQ(At(kItems, 100), 20u) << "the replaced item takes the bag place";
    // An item already in the target slot is not sent again.
    Pack().m_iSelPos[0] = 100;
    // Both usable slots are taken, so slot 17 is the target again. Whistle 23 is another object
    // than whistle 22 lying there, so it is the item number 7000 that counts as equal, not the
    // object id.
    Give(23, 7000, kItems, 101);
    ClearSent();
    RightClick(101);
    EXPECT_TRUE(SentOf(kEquip).empty()) << "slot 17 holds a whistle already";
}

TEST_F(BackpackMoves, TakingAnItemBackJoinsAStackThatIsNotFull) {
    // The unload target depends on whether a merge follows. With 100 and 102 taken, an item about
    // to be merged goes one past the highest position, to 103, while one that stays goes into the
    // first gap, 101.
    const struct {
        const char* name;
        uint16_t stack;
        Values unload, merge;
    } cases[] = {
        {"a stack of 40 takes it", 40, {{103, 17}}, {{30, 31}}},
        {"a full stack does not count", 99, {{101, 17}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same object ids and positions, so the leftovers of the first are
        // removed from the tabs and from the inventory.
        for (CBagSlotMap& bag : Own().m_BagTabs) bag.clear();
        Own().m_Inventory.clear();
        Give(30, 7000, kItems, 17, 1);
        Give(31, 7000, kItems, 100, c.stack);
        Give(32, 7001, kItems, 102);
        Open();
        ClearSent();
        Pack().m_iSelPos[0] = 17;
        Click("backpack_remove");
        EXPECT_EQ(SentOf(kUnload), c.unload);
        // The answer repeats the bag position the client asked for; handling it decides whether a
        // merge is sent.
        UnloadOK(int16_t(c.unload[0][0]), 17, 30);
        EXPECT_EQ(SentOf(kMerge), c.merge);
        if (c.merge.empty()) {
            EXPECT_EQ(Pack().m_iSelPos[0], 101);
            continue;
        }
        // The answer says that object 30 has 0 units left and object 31 now has 40 + 1 = 41. A
        // source left with 0 disappears from the inventory.
        StackOK(30, 0, 31, uint16_t(c.stack + 1));
        EXPECT_EQ(Pack().m_iStackChain, CStageBackpack::CHAIN_IDLE);
        EXPECT_EQ(Pack().m_iSelPos[0], 100) << "the stack it went onto";
        EXPECT_EQ(Object(31)->GetCount(), 41u);
        EXPECT_EQ(Object(30), nullptr);
    }
}

// Emptying slot 17 starts a chain that closes the gap: the item of 18 goes to 17, then that of 19
// to 18. Each move is sent from the answer to the one before it.
TEST_F(BackpackMoves, AnEmptiedFirstQuickSlotIsFilledFromTheSlotsAboveOneMoveAtATime) {
    Give(40, 7000, kItems, 17);
    Give(41, 7001, kItems, 18);
    Define(7002, kItems, "Horn");
    Give(42, 7002, kItems, 19);
    Open();
    ClearSent();
    RightClick(17);
    EXPECT_EQ(SentOf(kUnload), (Values{{101, 17}})) << "the target position, then the slot";
    ClearSent();
    UnloadOK(101, 17, 40);
    EXPECT_EQ(SentOf(kMove), (Values{{41, 17}})) << "the item of 18 moves down";
    // The screen stays locked between the moves, so no click can put another request into the
    // middle of the chain.
    EXPECT_FALSE(Pack().m_bReady);
    ClearSent();
    // The answer names the old position 18, the new position 17 and the object 41. Now 18 is the
    // gap, which makes 19 the next source.
    MoveOK(18, 0, 17, 41);
    EXPECT_EQ(SentOf(kMove), (Values{{42, 18}})) << "then the item of 19";
    ClearSent();
    MoveOK(19, 0, 18, 42);
    // No slot above 19 is left to move down, so this answer ends the chain and unlocks the screen.
    EXPECT_TRUE(SentOf(kMove).empty());
    EXPECT_TRUE(Pack().m_bReady);
    EXPECT_EQ(At(kItems, 17), 41u);
    EXPECT_EQ(At(kItems, 18), 42u);
    EXPECT_EQ(At(kItems, 19), 0u);
    EXPECT_EQ(Pack().m_iSelPos[0], 18) << "refreshed only after the last move";
}

TEST_F(BackpackMoves, DroppingOntoAnEqualItemMergesItemsAndCardsButMovesTickets) {
    const struct {
        int tab, kind, item;
        uint16_t request;
    } cases[] = {{0, kItems, 7000, kMerge}, {2, kCards, 8500, kMerge}, {1, kTickets, 9001, kMove}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        Own().m_BagTabs[c.kind].clear();
        Give(50, c.item, c.kind, 100, 3);
        Give(51, c.item, c.kind, 101, 4);
        Open(c.tab);
        ClearSent();
        DragTo(100, 101);
        // Both requests start with the dragged object 50, but the second value differs: a merge
        // names the other object, 51, and a move names the position, 101.
        const Values expected = c.request == kMerge ? Values{{50, 51}} : Values{{50, 101}};
        EXPECT_EQ(SentOf(c.request), expected);
        // The total is checked as well, so a merge with an extra move beside it would fail.
        EXPECT_EQ(Sent().size(), 1u);
        Settle();
    }
}

// No case gets an answer, so the whistle stays at 100 and the bell at 17, and each case starts
// from the same arrangement. A request of 0 in the table means that nothing may be sent.
TEST_F(BackpackMoves, DragsSendOnlyForRealTargets) {
    Give(60, 7000, kItems, 100);
    Give(61, 7001, kItems, 17);
    Open();
    const struct {
        const char* name;
        int from, to;
        uint16_t request;
        Values values;
    } cases[] = {
        {"onto its own cell", 100, 100, 0, {}},
        {"a bag item onto an empty cell", 100, 104, kMove, {{60, 104}}},
        {"a quick-slot item onto an empty cell", 17, 102, kUnload, {{102, 17}}},
        {"a quick-slot item into another slot", 17, 18, kMove, {{61, 18}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSent();
        DragTo(c.from, c.to);
        if (c.request == 0) {
            EXPECT_TRUE(Sent().empty());
        } else {
            EXPECT_EQ(SentOf(c.request), c.values);
        }
        // The request just sent is still open; without this the next drag would be held back by
        // the wait.
        Settle();
    }
    DragTo(100, 104, 1);
    EXPECT_TRUE(Sent().empty()) << "a right-button drag moves nothing";
}

// The whistle in slot 17 lies in the same map as the bag items but does not count as one. The
// target is then 101, not the first bag position, 100.
TEST_F(BackpackMoves, TakingBackWhileTheItemsTabHoldsNoBagItemUnloadsTo101) {
    Give(70, 7000, kItems, 17);
    Open();
    ClearSent();
    RightClick(17);
    EXPECT_EQ(SentOf(kUnload), (Values{{101, 17}}));
    // A right click on an empty quick slot only empties the panel.
    Settle();
    RightClick(18);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Pack().m_iSelItem[0], -1);
}

// Every request waits for the answer of the one before it: a second move, a right click, a drag
// to an empty cell or a delete while one is on its way sends nothing, and also none while the
// client still waits for a request it sent itself.
TEST_F(BackpackMoves, ARequestWaitsForTheAnswerOfTheOneBefore) {
    Give(80, 7000, kItems, 100);
    Give(81, 7001, kItems, 101);
    Give(82, 7000, kItems, 17);
    Open();
    ClearSent();
    DragTo(100, 105);
    ASSERT_EQ(SentOf(kMove), (Values{{80, 105}}));
    EXPECT_FALSE(Pack().m_bReady) << "a move to an empty cell waits for its answer too";
    // Three ways to send are tried while the first move is open: another drag, a right click on a
    // quick slot and the equip button. The total of one request covers all three.
    DragTo(101, 106);
    RightClick(17);
    Pack().m_iSelPos[0] = 101;
    Click("backpack_equip");
    EXPECT_EQ(Sent().size(), 1u) << "nothing more until the answer";
    MoveOK(100, 0, 105, 80);
    EXPECT_TRUE(Pack().m_bReady);
    ClearSent();
    // The same drag as the one held back above now goes through, so only the wait had stopped it.
    DragTo(101, 106);
    EXPECT_EQ(SentOf(kMove), (Values{{81, 106}}));
    MoveOK(101, 0, 106, 81);
    // A request of the client's own (a merge after an equip) holds the screen too.
    m_pClient->m_PendingRequests |= 0x100;
    ClearSent();
    RightClick(17);
    EXPECT_TRUE(Sent().empty());
    m_pClient->m_PendingRequests = 0;
    // Nothing but the mask has changed since the click before, which shows that the mask alone
    // held it back.
    RightClick(17);
    EXPECT_EQ(SentOf(kUnload).size(), 1u);
}

TEST_F(BackpackMoves, RefusalsEndTheChainsAndShowTheOldArrangementAgain) {
    Give(90, 7000, kItems, 100, 5);
    Give(91, 7000, kItems, 17);
    Give(92, 7000, kItems, 101, 40);
    Open();
    const int32_t idle = CStageBackpack::CHAIN_IDLE, split = CStageBackpack::CHAIN_SPLIT_SENT,
                  unload = CStageBackpack::CHAIN_UNLOAD_SENT;
    // Both chains are put in mid-run before each refusal, so the table shows which one a refusal
    // ends. Split, equip and move end the equip chain, unload ends the stack chain, and merge ends
    // both.
    const struct {
        const char* name;
        uint16_t reply;
        Body body;
        int32_t equipChain, stackChain;  // after the refusal
    } cases[] = {
        {"split", 0x8019, Body(16).U32(4, kOwnId).U32(8, 90).U16(12, 1).U16(14, 6), idle, unload},
        {"equip", 0x800F, Body(16).U32(4, kOwnId).U32(8, 90).U16(12, 17).U16(14, 4), idle, unload},
        {"unload", 0x8010, Body(12).U32(4, kOwnId).U16(8, 17).U16(10, 4), split, idle},
        {"merge", 0x801A, Body(16).U32(4, kOwnId).U32(8, 91).U32(12, 4), idle, idle},
        {"move", 0x8014, Body(16).U32(4, kOwnId).U16(8, 100).U16(12, 4), idle, unload},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is written by hand and no request is sent; the refusal handlers work from
        // these fields alone.
        Pack().m_bReady = false;
        Pack().m_iEquipChain = split;
        Pack().m_iStackChain = unload;
        Feed(c.reply, c.body);
        EXPECT_TRUE(Pack().m_bReady);
        EXPECT_EQ(Pack().m_iEquipChain, c.equipChain);
        EXPECT_EQ(Pack().m_iStackChain, c.stackChain);
        EXPECT_EQ(At(kItems, 100), 90u);
        EXPECT_EQ(At(kItems, 17), 91u);
        // The digit is still the 5 that object 90 was given, so no refusal has changed the count.
        EXPECT_EQ(Image("backpack_item_number_0_2"), "set:backpack_10 image:5");
    }
}

TEST_F(BackpackMoves, ATicketIsDeletedAfterTheQuestionAndGiftsGoToTheMailbox) {
    Give(100, 9001, kTickets, 100);
    CItemObject& used = Give(101, 9001, kTickets, 101);
    used.m_Record[33] = 1;  // in use
    Open(1);
    Pack().m_iSelPos[1] = 100;
    Click("backpack_ticket_delete");
    EXPECT_TRUE(Visible("gui_backpack_msg"));
    EXPECT_EQ(Text("backpack_message_text"), GameText(1358));
    EXPECT_TRUE(Visible("backpack_message_yes") && Visible("backpack_message_no") &&
                !Visible("backpack_message_ok"));
    EXPECT_TRUE(Sent().empty()) << "asked first";
    Click("backpack_message_yes");
    EXPECT_EQ(SentOf(kDrop), (Values{{100}}));
    // The waiting overlay stands from the yes until the server's answer.
    EXPECT_NE(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u);
    EXPECT_FALSE(Visible("gui_backpack_msg"));
    // The ticket leaves the bag on this answer, not on the yes.
    Feed(0x8005, Body(12).U32(4, kOwnId).U32(8, 100));
    EXPECT_EQ(Object(100), nullptr);
    EXPECT_EQ(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u);
    EXPECT_TRUE(Pack().m_bReady);

    // A ticket in use is no gift; a ticket not yet used is.
    Pack().m_iSelPos[1] = 101;
    Click("backpack_present");
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_MAILBOX));
    // This ticket has the same item number, 9001, as the refused one and differs in the byte for
    // being in use, so that byte decides.
    Give(102, 9001, kTickets, 102);
    Pack().m_iSelPos[1] = 102;
    Click("backpack_present");
    EXPECT_TRUE(GUIState()->IsStageActive(STAGE_MAILBOX));
    EXPECT_EQ(GUIState()->GetStage(STAGE_MAILBOX)->GetEnterArgument(), 5);
}

}  // namespace
