// The special-action bar on the demo data's layout, built into a game mode's slot 0 with a
// selected character: the status codes as a table, entry and the window, firing by key, the
// requests that right-clicks and drops send through the client (and their answers), the own
// actions' local moves, and the grid's scroll range.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/gui/progress/ProgressStage.h"
#include "gui/GuiScreens.h"
#include "hud/HudBuilder.h"
#include "hud/SABar.h"
#include "kernel/event.h"
#include "modes/GameMode.h"

namespace {

constexpr int32_t kSpin = 4201;  // a special action
constexpr int32_t kLob = 4202;   // another
constexpr int32_t kUltra = 4301;

class SABar : public progresstest::ProgressStage {
protected:
    void SetUp() override {
        ProgressStage::SetUp();
        if (HasFatalFailure() || SYSTEMINFO == nullptr) return;
        for (int32_t id : {kSpin, kLob, kUltra}) {
            CItemInfo* item = new CItemInfo;
            item->Name = id == kSpin ? "Spin kick" : id == kLob ? "Lob" : "Ultra";
            item->Fury = id == kSpin ? -30.0f : 12.5f;
            item->HasBall = -1;
            m_Saved.push_back(SYSTEMINFO->m_ItemTable[id]);
            SYSTEMINFO->m_ItemTable[id] = item;
        }
        Client();
        Hud_Install();
    }
    void TearDown() override {
        m_pMode.reset();
        Hud_Uninstall();
        if (SYSTEMINFO != nullptr && m_Saved.size() == 3) {
            int i = 0;
            for (int32_t id : {kSpin, kLob, kUltra}) {
                delete SYSTEMINFO->m_ItemTable[id];
                SYSTEMINFO->m_ItemTable[id] = m_Saved[size_t(i++)];
            }
            SYSTEMINFO->m_ModeType = 0;
        }
        ProgressStage::TearDown();
    }

    // An owned action at a key of a tab, in the account's maps or in the second set.
    void Give(uint32_t objectId, int32_t item, uint8_t tab, int16_t key, bool second = false) {
        CItemObject object;
        Block_WriteU32(object.m_Record, 0, objectId);
        Block_WriteI32(object.m_Record, 4, item);
        Block_WriteU16(object.m_Record, 12, 1);
        object.m_Record[14] = tab;
        Block_WriteU16(object.m_Record, 20, uint16_t(key));
        (second ? Own().m_TabInventories[tab] : Own().m_Inventory)[objectId] = object;
        (second ? Own().m_TabSlots[tab] : Own().m_BagTabs[tab])[key] = objectId;
    }
    CGameSABar& Start(bool own = false, int32_t modeCodeIndex = 0) {
        SYSTEMINFO->m_ModeType = MODE_NORMAL;
        m_pMode = std::make_unique<GameMode>();
        m_pMode->Commands().m_bItemRecordApplied = own;
        m_pMode->m_Setup.m_ModeCodeIndex = modeCodeIndex;
        CHudBuilder::BuildPanels(*m_pMode, false);
        CGameSABar* bar = MatchPanel_As<CGameSABar>(m_pMode->Panels().m_Panels[0].m_pPanel);
        EXPECT_NE(bar, nullptr);
        return *bar;
    }
    static ORVO_UEvent Key(uint8_t code) {
        ORVO_UEvent event{};
        event.key.scan_code = code;
        return event;
    }
    static ORVO_UEvent Drag() {
        ORVO_UEvent event{};
        event.mdrag.btn = 0;
        return event;
    }
    // Hover a window, as the mouse entering it does; a click of a button after hovering.
    static void Hover(const std::string& cell) { Fire(cell, "MouseEnter"); }
    static void Click(const std::string& window, uint32_t button = 0) {
        Hover(window);
        Fire(window, "MouseClick", button);
    }
    // The requests sent, as id and the values the senders were given.
    struct Request {
        uint16_t id;
        uint32_t a, b;
        bool operator==(const Request& o) const { return id == o.id && a == o.a && b == o.b; }
    };
    std::vector<Request> Requests() const {
        std::vector<Request> out;
        for (const KOGSent& s : m_Port.sent) {
            if (s.id == 0x8009) out.push_back({s.id, KOGGet16(&s.body[12]), KOGGet32(&s.body[8])});
            if (s.id == 0x800A) out.push_back({s.id, KOGGet16(&s.body[14]), KOGGet16(&s.body[12])});
            if (s.id == 0x8012) out.push_back({s.id, KOGGet32(&s.body[8]), KOGGet16(&s.body[12])});
        }
        return out;
    }

    std::unique_ptr<GameMode> m_pMode;
    std::vector<CItemInfo*> m_Saved;
};

TEST(SABarCodes, SlotAndUltimateCodesFollowFuryBallAndLocks) {
    struct Case {
        float fury;
        int32_t ball;
        uint32_t mask, flags;
        bool free;
        CSAAction action;
        int32_t code;
    };
    const Case slots[] = {
        {30, 0, 0, 0, true, {kSpin, -30, -1}, 0},     // exactly the cost; a negative cost counts
        {29, 0, 0, 0, true, {kSpin, -30, -1}, 1},     // not enough fury
        {50, 1, 0, 0, true, {kSpin, 10, 0}, 3},       // only without the ball
        {50, 0, 0, 0, true, {kSpin, 10, 0}, 0},       //
        {50, 0, 0, 0, true, {kSpin, 10, 1}, 2},       // needs the ball
        {50, 1, 0, 0, true, {kSpin, 10, 1}, 0},       //
        {50, 0, 0, 0, true, {0, 0, -1}, 5},           // nothing in the slot
        {50, 0, 0x1000, 0, true, {kSpin, 0, -1}, 5},  // locked
        {50, 0, 0, 0, false, {kSpin, 0, -1}, 5},      // no command free
        {50, 0, 0, 1, true, {1001, 0, -1}, 5},        // busy with its own kind
        {50, 0, 0, 2, true, {1000, 0, -1}, 5},       {50, 0, 0, 1, true, {1000, 0, -1}, 0},
    };
    for (const Case& c : slots) {
        CSABarState s;
        s.m_bHasPlayer = true;
        s.m_Fury = c.fury;
        s.m_BallState = c.ball;
        s.m_CommandMask = c.mask;
        s.m_StateFlags = c.flags;
        s.m_bCommandFree = c.free;
        EXPECT_EQ(CGameSABar::SlotCode(s, c.action), c.code) << c.fury << " " << c.action.m_ItemId;
    }
    struct Ultimate {
        float fury;
        bool oneShot;
        uint32_t flags;
        int32_t smaller;
        CSAAction action;
        int32_t code;
        bool full;
    };
    const Ultimate ultimates[] = {
        {999, false, 0, 2, {kUltra, 0, -1}, 1, false},  // not full
        {1000, false, 0, 2, {kUltra, 0, -1}, 0, true},  //
        {1000, true, 0, 2, {kUltra, 0, -1}, 5, true},   // a one-shot animation plays
        {1000, false, 0x8, 2, {kUltra, 0, -1}, 5, true}, {1000, false, 0x80, 2, {kUltra, 0, -1}, 5, true},
        {1000, false, 0, 2, {0, 0, -1}, 4, true},      // none equipped
        {1000, false, 0, 1, {5002, 0, 0}, 5, true},    // 5002 against a side of one
        {1000, false, 0, 2, {5002, 0, 1}, 0, true},    // 5002 ignores the ball rule
        {1000, false, 0, 2, {kUltra, 0, 1}, 2, true},  // needs the ball
    };
    for (const Ultimate& u : ultimates) {
        CSABarState s;
        s.m_bHasPlayer = true;
        s.m_Fury = u.fury;
        s.m_FuryMax = 1000;
        s.m_bOneShotAnimation = u.oneShot;
        s.m_StateFlags = u.flags;
        s.m_SmallerSide = u.smaller;
        bool full = false;
        EXPECT_EQ(CGameSABar::UltimateCode(s, u.action, full), u.code) << u.fury << " " << u.action.m_ItemId;
        EXPECT_EQ(full, u.full);
    }
    const int32_t texts[6][2] = {{0, 0},       {4100, 4103}, {4101, 4104},
                                 {4102, 4105}, {4106, 4107}, {4108, 4108}};
    for (int code = 0; code < 6; ++code) {
        EXPECT_EQ(CGameSABar::ReasonText(code, false), texts[code][0]) << code;
        EXPECT_EQ(CGameSABar::ReasonText(code, true), texts[code][1]) << code;
    }
}

TEST_F(SABar, EntryKeysTheCellsAndTabOpensAndClosesTheWindow) {
    Give(11, kSpin, 14, 14);
    Give(12, kLob, 14, 101);
    CGameSABar& bar = Start();
    ASSERT_TRUE(m_pMode->Panels().m_Panels[0].m_bActive);
    EXPECT_TRUE(Shown("gui_game_sa"));
    ExpectNoUnknownWindows();
    for (int i = 0; i < CGameSABar::kCells; ++i)
        EXPECT_EQ(Data(Numbered("game_sa_downicon%d", i)), uintptr_t(100 + i));
    for (int n = 0; n < 3; ++n) EXPECT_EQ(Data(Numbered("game_sa_upicon%d", n)), uintptr_t(14 + n));
    EXPECT_EQ(Data("game_sa_barbutton3"), 13u);
    EXPECT_EQ(Data("game_tips_clock"), uintptr_t(82) << 16);
    EXPECT_EQ(Data("game_sa_barcheckbox3"), uintptr_t(92) << 16);
    EXPECT_FALSE(Shown("game_sa_window"));
    EXPECT_FALSE(Shown("game_sa_red_BG01"));  // the blue side's bar
    // Without a local player nothing may fire.
    bar.Update();
    for (int n = 0; n < 4; ++n) EXPECT_EQ(bar.GetCode(n), n == 3 ? 1 : 5) << n;
    EXPECT_TRUE(gui::Widget("game_sa_barbutton0").IsDisabled(true));
    ORVO_UEvent tab = Key(15);
    m_pMode->Panels().OnKeyboardKeyUp(&tab);
    EXPECT_TRUE(Shown("game_sa_window"));
    EXPECT_TRUE(bar.IsWindowOpen());
    EXPECT_TRUE(gui::Widget("game_sa_opensawnd").IsDisabled(true));
    Click("game_sa_close", 1);  // the right button closes nothing
    EXPECT_TRUE(Shown("game_sa_window"));
    Click("game_sa_OK");
    EXPECT_FALSE(Shown("game_sa_window"));
    EXPECT_FALSE(bar.IsWindowOpen());
    Click("game_sa_opensawnd");
    EXPECT_TRUE(Shown("game_sa_window"));
    m_pMode->Panels().OnKeyboardKeyUp(&tab);
    EXPECT_FALSE(Shown("game_sa_window"));
    // The end of the match closes the window and disables both bars.
    Click("game_sa_opensawnd");
    m_pMode->EndMatch(END_RESULT);
    EXPECT_FALSE(Shown("game_sa_window"));
    EXPECT_TRUE(gui::Widget("game_sa_bar").IsDisabled(true));
    EXPECT_TRUE(gui::Widget("game_ua_bar").IsDisabled(true));
}

TEST_F(SABar, KeysWheelAndPadSelectAndFireOnlyEnabledSlots) {
    Give(11, kSpin, 14, 14);
    Give(12, kLob, 14, 15);
    CGameSABar& bar = Start();
    m_pMode->Commands().m_bFramesRunning = true;
    // Z and X fire slots 0 and 1 when their buttons are enabled, and select them either way.
    ORVO_UEvent z = Key(44), x = Key(45), c = Key(46);
    m_pMode->Panels().OnKeyboardKeyUp(&x);
    EXPECT_EQ(bar.GetSelectedSlot(), 1);
    EXPECT_EQ(m_pMode->Commands().m_AbilityCount, 0);  // disabled: no player
    gui::Widget("game_sa_barbutton0").SetEnabled(true);
    m_pMode->Panels().OnKeyboardKeyUp(&z);
    ASSERT_EQ(m_pMode->Commands().m_AbilityCount, 1);
    EXPECT_EQ(m_pMode->Commands().m_AbilityRecords[0].m_Id, kSpin);
    EXPECT_EQ(m_pMode->Commands().m_AbilityRecords[0].m_Value, 0);
    gui::Widget("game_sa_barbutton2").SetEnabled(true);
    m_pMode->Panels().OnKeyboardKeyUp(&c);  // enabled but empty: nothing to fire
    EXPECT_EQ(m_pMode->Commands().m_AbilityCount, 1);
    // The wheel and pad buttons 4 and 5 cycle the selection with wrap-around.
    struct Step {
        bool wheel;
        float z;
        uint8_t button;
        int32_t selected;
    };
    const Step steps[] = {{true, 1, 0, 1},  {true, 1, 0, 0},  {true, 0, 0, 0},  {false, 0, 5, 1},
                          {false, 0, 5, 2}, {false, 0, 5, 0}, {false, 0, 4, 2}, {true, -1, 0, 0}};
    for (const Step& s : steps) {
        ORVO_UEvent event{};
        if (s.wheel) {
            event.mwheelroll.z = s.z;
            m_pMode->Panels().OnMouseWheelRoll(&event);
        } else {
            event.jbtn.btn = s.button;
            m_pMode->Panels().OnJoystickKeyUp(&event);
        }
        EXPECT_EQ(bar.GetSelectedSlot(), s.selected) << s.wheel << " " << s.z << " " << int(s.button);
    }
    // Pad button 2 fires slot 0.
    ORVO_UEvent pad{};
    pad.jbtn.btn = 2;
    m_pMode->Panels().OnJoystickKeyUp(&pad);
    EXPECT_EQ(m_pMode->Commands().m_AbilityCount, 2);
}

TEST_F(SABar, RightClicksSendOneRequestAtATimeAndAnswersRedraw) {
    Give(11, kSpin, 14, 14);
    for (int16_t key = 100; key <= 104; ++key) Give(uint32_t(20 + key), kLob, 14, key);
    CGameSABar& bar = Start();
    Click("game_sa_opensawnd");
    Hover("game_sa_upicon0");
    EXPECT_TRUE(Shown("game_sa_tooltip"));
    EXPECT_EQ(gui::Widget("game_sa_tooltip").GetText(), std::string("Spin kick"));
    Click("game_sa_upicon0", 1);  // unload to the first free bag position
    EXPECT_FALSE(bar.IsIdle());
    EXPECT_TRUE(m_pMode->m_bEquipPending);
    EXPECT_NE(GAMECLIENT->m_PendingRequests & 0x10u, 0u);
    Click("game_sa_downicon1", 1);  // refused while busy
    ASSERT_EQ(Requests(), (std::vector<Request>{{0x800A, 14, 105}}));
    // The client applies the answer and the screens hand its event to the running match's bar;
    // the bar redraws and selects.
    GAMECLIENT->OnGameUnloadOK(kCharacter, 105, 14, 11);
    CItemScreenEvent answer;
    answer.type = ITEMEVENT_UNLOAD_OK;
    answer.fields = {int64_t(kCharacter), 105, 14, 11};
    CGuiScreens().Notify(ITEMSCREEN_ACTION_BAR, answer);
    EXPECT_TRUE(bar.IsIdle());
    EXPECT_FALSE(m_pMode->m_bEquipPending);
    EXPECT_EQ(bar.GetSelectedKey(), 14);
    // A bag action goes into the first free slot; an error only makes the bar idle again.
    Hover("game_sa_downicon1");
    Click("game_sa_downicon1", 1);
    EXPECT_EQ(Requests().back(), (Request{0x8009, 14, 121}));
    bar.OnItemEvent(ITEMEVENT_EQUIP_ERROR, {int64_t(kCharacter), 14, 121});
    EXPECT_TRUE(bar.IsIdle());
    EXPECT_EQ(bar.GetSelectedKey(), 14);
    // An answer for another character changes nothing but the idle flag.
    Click("game_sa_downicon1", 1);
    bar.OnItemEvent(ITEMEVENT_EQUIP_OK, {int64_t(kCharacter + 1), 15, 121});
    EXPECT_TRUE(bar.IsIdle());
    EXPECT_EQ(bar.GetSelectedKey(), 14);
    Click("game_sa_downicon2");  // the left button selects
    EXPECT_EQ(bar.GetSelectedKey(), 102);
}

TEST_F(SABar, DropsTurnIntoTheRequestOfTheirPair) {
    Give(11, kSpin, 14, 14);
    Give(12, kLob, 14, 15);
    Give(13, kLob, 14, 100);
    struct Case {
        const char* from;
        const char* to;
        Request request;
        int32_t selectedAfterOK;
    };
    const Case cases[] = {
        {"game_sa_upicon0", "game_sa_downicon3", {0x800A, 14, 103}, 14},     // slot to empty bag cell
        {"game_sa_upicon0", "game_sa_downicon0", {0x8009, 14, 13}, 100},     // slot to occupied cell
        {"game_sa_upicon0", "game_sa_upicon1", {0x8012, 11, 15}, 15},        // slot to slot
        {"game_sa_downicon0", "game_sa_downicon5", {0x8012, 13, 105}, 105},  // bag to bag
        {"game_sa_downicon0", "game_sa_upicon2", {0x8009, 16, 13}, 16},      // bag to slot
    };
    CGameSABar& bar = Start();
    Click("game_sa_opensawnd");
    for (const Case& c : cases) {
        m_Port.sent.clear();
        Hover(c.from);
        ORVO_UEvent drag = Drag();
        ASSERT_EQ(bar.OnMouseDragStart(&drag), 1) << c.from;
        Hover(c.to);
        EXPECT_EQ(bar.OnMouseDragEnd(&drag), 1) << c.to;
        ASSERT_EQ(Requests(), std::vector<Request>{c.request}) << c.from << " -> " << c.to;
        // The answer the request asked for (the maps are left as they were).
        const Request& r = c.request;
        if (r.id == 0x8009)
            bar.OnItemEvent(ITEMEVENT_EQUIP_OK, {int64_t(kCharacter), int64_t(r.a), int64_t(r.b)});
        if (r.id == 0x800A)
            bar.OnItemEvent(ITEMEVENT_UNLOAD_OK, {int64_t(kCharacter), int64_t(r.b), int64_t(r.a), 11});
        if (r.id == 0x8012)
            bar.OnItemEvent(ITEMEVENT_MOVE_ITEM_OK, {int64_t(kCharacter), 0, 0, int64_t(r.b), int64_t(r.a)});
        EXPECT_EQ(bar.GetSelectedKey(), c.selectedAfterOK) << c.from << " -> " << c.to;
        EXPECT_EQ(bar.GetDraggedKey(), -1);
    }
    // A drop onto its own cell or a key label sends nothing and ends the drag at once.
    m_Port.sent.clear();
    for (const char* target : {"game_sa_upicon0", "game_sa_key0"}) {
        Hover("game_sa_upicon0");
        ORVO_UEvent drag = Drag();
        ASSERT_EQ(bar.OnMouseDragStart(&drag), 1);
        Hover(target);
        EXPECT_EQ(bar.OnMouseDragEnd(&drag), 1);
        EXPECT_EQ(bar.GetDraggedKey(), -1);
    }
    EXPECT_TRUE(Requests().empty());
    // No drag starts from an empty cell or while the window is closed.
    Hover("game_sa_downicon7");
    ORVO_UEvent drag = Drag();
    EXPECT_EQ(bar.OnMouseDragStart(&drag), 0);
    Hover("game_sa_upicon0");
    bar.CloseSAWindow();
    EXPECT_EQ(bar.OnMouseDragStart(&drag), 0);
}

TEST_F(SABar, OwnActionsMoveInTheSecondMapsAndSendNothing) {
    Give(31, kSpin, 14, 14, true);
    Give(32, kLob, 14, 100, true);
    Give(11, kLob, 14, 15);  // the account's own: not the bar's now
    CGameSABar& bar = Start(true);
    Click("game_sa_opensawnd");
    Hover("game_sa_downicon0");
    Click("game_sa_downicon0", 1);  // into the first free slot of the second set: 15
    EXPECT_EQ(Own().m_TabSlots[14].at(15), 32u);
    EXPECT_EQ(Own().m_TabInventories[14].at(32).GetBagPosition(), 15);
    EXPECT_EQ(Own().m_TabSlots[14].count(100), 0u);
    EXPECT_EQ(bar.GetSelectedKey(), 15);
    // A drag swaps two slots.
    Hover("game_sa_upicon0");
    ORVO_UEvent drag = Drag();
    ASSERT_EQ(bar.OnMouseDragStart(&drag), 1);
    Hover("game_sa_upicon1");
    EXPECT_EQ(bar.OnMouseDragEnd(&drag), 1);
    EXPECT_EQ(Own().m_TabSlots[14].at(14), 32u);
    EXPECT_EQ(Own().m_TabSlots[14].at(15), 31u);
    EXPECT_EQ(bar.GetSelectedKey(), 15);
    EXPECT_TRUE(bar.IsIdle());
    EXPECT_FALSE(m_pMode->m_bEquipPending);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Own().m_BagTabs[14].at(15), 11u);
}

TEST_F(SABar, AGameModeWithoutSpecialActionsOffersNone) {
    Give(11, kSpin, 14, 14);
    CGameSABar& bar = Start(false, 3);  // code 0x1003: variant 3
    m_pMode->Commands().m_bFramesRunning = true;
    EXPECT_FALSE(m_pMode->Panels().m_Panels[1].m_bActive);  // nor items
    EXPECT_TRUE(Property("game_sa_upicon0_label", "Image").empty());
    EXPECT_TRUE(gui::Widget("game_sa_opensawnd").IsDisabled(true));
    ORVO_UEvent tab = Key(15), z = Key(44);
    m_pMode->Panels().OnKeyboardKeyUp(&tab);
    EXPECT_FALSE(Shown("game_sa_window"));
    gui::Widget("game_sa_barbutton0").SetEnabled(true);
    m_pMode->Panels().OnKeyboardKeyUp(&z);
    EXPECT_EQ(m_pMode->Commands().m_AbilityCount, 0);
    EXPECT_FALSE(bar.UseSlot(14, 14));
}

TEST_F(SABar, TheGridGrowsARowPastSeventeenActionsAndFollowsIt) {
    Give(40, kLob, 14, 116);
    CGameSABar& bar = Start();
    ZURIRURI::CScrollbarWidget scroll = gui::Widget("game_sa_scrollbar");
    EXPECT_FLOAT_EQ(scroll.GetDocumentSize(), 3.0f);
    EXPECT_FALSE(Shown("game_sa_scrollbar"));
    Give(41, kLob, 14, 117);
    bar.UpdateScrollRange();
    EXPECT_FLOAT_EQ(scroll.GetDocumentSize(), 4.0f);
    EXPECT_EQ(bar.GetScrollRow(), 1);
    bar.RefreshIcons();
    EXPECT_EQ(Data("game_sa_downicon0"), 106u);
    EXPECT_EQ(Data("game_sa_downicon17"), 123u);
    Click("game_sa_opensawnd");
    EXPECT_TRUE(Shown("game_sa_scrollbar"));
}

}  // namespace
