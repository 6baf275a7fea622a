// The main menu's commands and the character screen's server values, on the GUI built from the
// demo data: every command keeps the current main screen one of the thirty, the empty place
// and the commands past the screens do what they name (nothing, a mission or a practice of
// one's own, the blocked notice); slot bytes and character ids from the server that name no
// slot select slot 0 or change nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "OrvoGUISystem.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "data/AccountInfo.h"
#include "data/SystemInfo.h"
#include "game/gui/GuiStage.h"
#include "game/gui/ScreenWidgetNames.h"
#include "gui/StageTable.h"
#include "gui/menu/StageCharacter.h"
#include "gui/menu/StageLogon.h"
#include "gui/menu/StageMenu.h"
#include "gui/menu/StageMessage.h"
#include "gui/menu/StageMessageAttribute.h"
#include "gui/menu/StageOption.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/StageKit.h"

namespace {

using guitest::GuiStage;

class MenuCommands : public GuiStage {
protected:
    // The menu shows the tab, slid in, and uncovered: camera 0's flight (the shop's) has ended.
    static bool Settled(const CStageMenu& menu, int tab) {
        return menu.m_nTab == tab && menu.m_nTabAnim == CStageMenu::TAB_IDLE &&
               (GUIState()->OverlayMask() & CGUIState::kCameraAnimating) == 0 &&
               !gui::IsShown("gui_menu_button_cover");
    }
};

TEST_F(MenuCommands, CommandsPastTheScreensNeverBecomeTheCurrentScreen) {
    CGUIState* state = GUIState();
    auto* menu = state->GetStageAs<CStageMenu>(STAGE_MENU);
    ASSERT_NE(menu, nullptr);
    struct Case {
        uint32_t command;
        int32_t modeType;  // what the command sets (MODE_NONE: nothing)
        bool blocked;      // the blocked notice shows
    };
    const Case cases[] = {
        {30, MODE_NONE, false}, {38, MODE_MISSION, false}, {40, MODE_PRACTICE, false},
        {41, MODE_NONE, true},  {0xFFFF, MODE_NONE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        state->ChangeStage(STAGE_LOBBY, 0);
        SYSTEMINFO->m_ModeType = MODE_NONE;
        state->SetStageActive(STAGE_MESSAGE, false);
        menu->ChangeStage(c.command);
        EXPECT_EQ(state->CurrentMainStage(), STAGE_LOBBY);
        EXPECT_GE(state->MenuTargetStage(), 0);
        EXPECT_LT(state->MenuTargetStage(), STAGE_COUNT);
        EXPECT_EQ(SYSTEMINFO->m_ModeType, c.modeType);
        EXPECT_EQ(state->IsStageActive(STAGE_MESSAGE), c.blocked);
        if (c.modeType != MODE_NONE) {
            EXPECT_EQ(state->PreviousMainStage(), STAGE_LOBBY);
        }
    }
    // A screen's own command still leads there.
    menu->ChangeStage(STAGE_OPTION);
    EXPECT_TRUE(state->IsStageActive(STAGE_OPTION));
}

// Invitations: three slots, one per inviter (a second one from the same inviter replaces the
// first), none from strangers when the character refuses them; each counts down 15 seconds and
// slides out, freeing its slot.
TEST_F(MenuCommands, InvitationsTakeThreeSlotsCountDownAndFreeThem) {
    auto* menu = GUIState()->GetStageAs<CStageMenu>(STAGE_MENU);
    ASSERT_NE(menu, nullptr);
    uint8_t record[CMenuInvite::kRecordSize] = {};
    auto invite = [&](const std::u16string& name, uint16_t serial) {
        std::memcpy(record + 70, &serial, 2);
        menu->ReceiveInvite(name, record);
    };
    for (auto [name, serial] : {std::pair{u"Ann", 1}, {u"Bo", 2}, {u"Cy", 3}, {u"Di", 4}, {u"Bo", 5}})
        invite(name, uint16_t(serial));
    const char16_t* const names[] = {u"Ann", u"Bo", u"Cy"};
    const uint16_t serials[] = {1, 5, 3};
    for (int i = 0; i < CStageMenu::kInviteSlots; ++i) {
        ASSERT_NE(menu->m_apInvite[i], nullptr) << i;
        EXPECT_EQ(menu->m_apInvite[i]->m_strName, names[i]);
        EXPECT_EQ(menu->m_apInvite[i]->RoomSerial(), serials[i]);
        EXPECT_EQ(menu->m_aInviteState[i], CStageMenu::INVITE_IN);
    }
    EXPECT_EQ(gui::Text("gui_playerlist_invite_name1"), u"Bo (15)");
    menu->ReceiveInvite(u"Eve", nullptr);  // no record: nothing

    // Counted down, out and free; then a stranger's invitation is refused by the privacy flag.
    for (int frame = 0; frame < CMenuInvite::kCountdown; ++frame) menu->CountDownInvites();
    for (int i = 0; i < CStageMenu::kInviteSlots; ++i)
        EXPECT_EQ(menu->m_aInviteState[i], CStageMenu::INVITE_OUT);
    for (int frame = 0; frame < 20; ++frame) menu->AnimateInvites();
    for (int i = 0; i < CStageMenu::kInviteSlots; ++i) {
        EXPECT_EQ(menu->m_aInviteState[i], CStageMenu::INVITE_FREE);
        EXPECT_EQ(menu->m_apInvite[i], nullptr);
    }
    SYSTEMINFO->m_Account.m_SelectedChar = 0;
    const uint32_t refuseStrangers = 0x20;
    std::memcpy(SYSTEMINFO->m_Account.m_Chars[0].m_Data + 948, &refuseStrangers, 4);
    invite(u"Fay", 6);
    EXPECT_EQ(menu->m_apInvite[0], nullptr);
}

// An invitation names the room's mode as the room list does: a co-op room is no normal match.
TEST_F(MenuCommands, AnInvitationNamesTheRoomsMode) {
    auto* menu = GUIState()->GetStageAs<CStageMenu>(STAGE_MENU);
    ASSERT_NE(menu, nullptr);
    const std::pair<uint16_t, const char16_t*> modes[] = {{1, u"Normal"}, {2, u"Item"},     {3, u"Extreme"},
                                                          {4, u"Normal"}, {6, u"Friendly"}, {16, u"Co-op"},
                                                          {18, u"Co-op"}};
    for (const auto& [mode, text] : modes) {
        SCOPED_TRACE(mode);
        uint8_t record[CMenuInvite::kRecordSize] = {};
        std::memcpy(record + 78, &mode, 2);
        menu->ReceiveInvite(u"Ann", record);
        ASSERT_NE(menu->m_apInvite[0], nullptr);
        menu->FillInvite(0);
        EXPECT_EQ(gui::Text("gui_playerlist_invite_mode0"), text);
    }
}

TEST_F(MenuCommands, TheCoinAndStarDisplaysHoldWhatTheirDigitsCan) {
    auto* menu = GUIState()->GetStageAs<CStageMenu>(STAGE_MENU);
    for (auto [balance, shown] : {std::pair{1234, 1234}, {-5, 0}, {1000000000, 99999999}, {7, 7}}) {
        SYSTEMINFO->m_Account.SetBalance(balance);
        menu->UpdateCoins();
        EXPECT_EQ(menu->m_nShownCoins, shown) << balance;
    }
    // The selected character's stars, as many as four digits hold.
    SYSTEMINFO->m_Account.m_SelectedChar = 0;
    for (auto [stars, shown] : {std::pair{12, 12}, {20000, 9999}, {0, 0}}) {
        SYSTEMINFO->m_Account.m_Chars[0].SetStars(uint16_t(stars));
        menu->UpdateFullStars();
        EXPECT_EQ(menu->m_nShownFullStars, shown) << stars;
    }
}

// A tab whose click starts a camera flight (the wardrobe's, the shop's) shows when the flight
// ends, also when the flight ends before the old tab has slid out.
TEST_F(MenuCommands, ATabOpenedWithACameraFlightShowsWhenTheFlightEnds) {
    CGUIState* state = GUIState();
    auto* menu = state->GetStageAs<CStageMenu>(STAGE_MENU);
    ASSERT_NE(menu, nullptr);
    state->ChangeStage(STAGE_MENU, 0);
    state->SetStageActive(STAGE_MENU, true);
    state->ChangeStage(STAGE_ROOMLIST, 0);
    ASSERT_TRUE(FramesUntil([&] { return Settled(*menu, 0); }));
    for (int tab : {2, 3, 1}) {
        SCOPED_TRACE(tab);
        menu->SwitchTab(tab);
        EXPECT_TRUE(FramesUntil([&] { return Settled(*menu, tab); }));
        EXPECT_TRUE(gui::IsShown(tab == 1   ? "gui_menu_button_data"
                                 : tab == 2 ? "gui_menu_button_equip"
                                            : "gui_menu_button_buy"));
    }
}

// The window under a point, the pointer moved there as a hand moves it.
std::string UnderAt(int32_t x, int32_t y) {
    ORVOGUI::CSystem& gui = ORVOGUI::CSystem::GetSingleton();
    ORVOGUI::UEvent event{};
    event.mmove = {ORVOGUI::E_BE_M_MOVE, x, y, 0, 0};
    gui.InjectEvent(&event);
    ORVOGUI::CWindow* under = gui.GetWindowContainingMouse();
    return under != nullptr ? ORVOGUI::StringToUTF8(under->GetName()) : "";
}

// A hand's click at a point of the GUI, as the kernel hands it over: the pointer there, the
// press and release, then the click the kernel makes of them. The window the pointer is over.
std::string ClickAt(int32_t x, int32_t y) {
    ORVOGUI::CSystem& gui = ORVOGUI::CSystem::GetSingleton();
    ORVOGUI::UEvent event{};
    event.mmove = {ORVOGUI::E_BE_M_MOVE, x, y, 0, 0};
    gui.InjectEvent(&event);
    ORVOGUI::CWindow* under = gui.GetWindowContainingMouse();
    for (const uint16_t kind : {ORVOGUI::E_BE_MB_DOWN, ORVOGUI::E_BE_MB_UP}) {
        event = {};
        event.mbtn = {kind, 0, x, y};
        gui.InjectEvent(&event);
    }
    event = {};
    event.mclick = {ORVOGUI::E_BE_M_CLICK, 0, x, y, x, y, 0};
    gui.InjectEvent(&event);
    return under != nullptr ? ORVOGUI::StringToUTF8(under->GetName()) : "";
}

ORVOGUI::CRect PixelRect(const std::string& name) {
    ORVOGUI::CWindow* window =
        ORVOGUI::CWindowManager::GetSingleton().GetWindow(ORVOGUI::StringFromUTF8(name.c_str()));
    return window != nullptr ? window->GetPixelRect() : ORVOGUI::CRect();
}

// Each tab's row keeps the tab's own place for its way back: a second click where a tab was
// clicked lands on the row's back button, never on a command the row brought there, and goes
// back to the tabs.
TEST_F(MenuCommands, ASecondClickWhereATabWasClickedGoesBackToTheTabs) {
    CGUIState* state = GUIState();
    auto* menu = state->GetStageAs<CStageMenu>(STAGE_MENU);
    ASSERT_NE(menu, nullptr);
    state->ChangeStage(STAGE_MENU, 0);
    state->SetStageActive(STAGE_MENU, true);
    state->ChangeStage(STAGE_ROOMLIST, 0);
    // The room list's entry done: the tabs are in their places.
    ASSERT_TRUE(FramesUntil([&] {
        const ORVOGUI::CRect first = PixelRect("gui_menu_button_big_0");
        const int32_t x = int32_t((first.left + first.right) / 2),
                      y = int32_t((first.top + first.bottom) / 2);
        return Settled(*menu, 0) && UnderAt(x, y) == "gui_menu_button_big_0";
    }));
    for (int tab = 0; tab < 3; ++tab) {
        const std::string big = "gui_menu_button_big_" + std::to_string(tab);
        SCOPED_TRACE(big);
        const ORVOGUI::CRect place = PixelRect(big);
        for (const float share : {0.1f, 0.5f, 0.9f}) {
            const int32_t x = int32_t(place.left + share * (place.right - place.left));
            const int32_t y = int32_t((place.top + place.bottom) / 2);
            ASSERT_EQ(menu->m_nTab, 0);
            ASSERT_EQ(ClickAt(x, y), big);
            ASSERT_TRUE(FramesUntil([&] { return Settled(*menu, tab + 1); }));
            EXPECT_EQ(ClickAt(x, y), "gui_menu_button" + std::to_string(tab) + "_arrow");
            EXPECT_TRUE(FramesUntil([&] { return Settled(*menu, 0); }));
        }
    }
}

class CharacterValues : public GuiStage {
protected:
    // An account header with the three slots' character numbers and the last slot byte.
    static void Header(uint8_t out[kAccountHeaderSize], int32_t a, int32_t b, int32_t c, int8_t last) {
        std::memset(out, 0, kAccountHeaderSize);
        const int32_t ids[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) std::memcpy(out + 4 + 4 * i, &ids[i], 4);
        out[24] = uint8_t(last);
    }
};

TEST_F(CharacterValues, ALastSlotThatIsNoSlotSelectsSlotZero) {
    auto* screen = GUIState()->GetStageAs<CStageCharacter>(STAGE_CHARACTER);
    ASSERT_NE(screen, nullptr);
    for (int8_t last : {int8_t(-1), int8_t(3), int8_t(-128), int8_t(1)}) {
        SCOPED_TRACE(int(last));
        SYSTEMINFO->m_Account.m_SelectedChar = -1;
        uint8_t header[kAccountHeaderSize];
        Header(header, 5001, -1, 5002, last);
        screen->OnCharacterList(header, true);
        EXPECT_EQ(SYSTEMINFO->m_Account.m_SelectedChar, last == 1 ? 1 : 0);
    }
}

TEST_F(CharacterValues, RepliesAboutACharacterNoSlotHoldsChangeNothing) {
    auto* screen = GUIState()->GetStageAs<CStageCharacter>(STAGE_CHARACTER);
    ASSERT_NE(screen, nullptr);
    SYSTEMINFO->m_Account.m_SelectedChar = -1;
    uint8_t header[kAccountHeaderSize];
    Header(header, 5001, -1, -1, 0);
    screen->OnCharacterList(header, true);
    GUIState()->ChangeStage(STAGE_CHARACTER, 0);

    // Data of an unknown id, of -1, and a record naming another character than its message.
    std::vector<uint8_t> record(kCharacterDataSize, 0);
    for (int32_t id : {4242, -1}) {
        std::memcpy(record.data(), &id, 4);
        screen->OnCharacterData(uint32_t(id), record.data(), true);
    }
    const int32_t other = 5002;
    std::memcpy(record.data(), &other, 4);
    screen->OnCharacterData(5001, record.data(), true);
    EXPECT_NE(SYSTEMINFO->m_Account.m_Chars[0].m_State, CHARSTATE_RECEIVED);
    EXPECT_EQ(SYSTEMINFO->m_Account.m_Chars[1].m_State, CHARSTATE_EMPTY);

    // The item list's end for -1 marks no slot; play accepted for a stranger selects nothing.
    screen->OnGameAddCharItemObjectEnd(uint32_t(-1));
    EXPECT_FALSE(SYSTEMINFO->m_Account.m_Chars[1].m_DisplayFlag);
    screen->OnSelectCharacterOK(4242);
    EXPECT_EQ(screen->m_iSelectCharacterOKIndex, -1);
    EXPECT_EQ(GUIState()->CurrentMainStage(), STAGE_CHARACTER);

    // The slot's own data is kept.
    const int32_t own = 5001;
    std::memcpy(record.data(), &own, 4);
    screen->OnCharacterData(5001, record.data(), true);
    EXPECT_EQ(SYSTEMINFO->m_Account.m_Chars[0].m_State, CHARSTATE_RECEIVED);
}

TEST(DeleteCode, TheTypedCodeMatchesTheShownOneLettersInEitherCase) {
    struct Case {
        const char* typed;
        bool matches;
    };
    const Case cases[] = {{"7QZ0", true},  {"7qz0", true}, {"7Qz0", true},  {"7QZ", false},
                          {"7QZ1", false}, {"", false},    {"7QZ0X", true}, {"7QZ\x10", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CStageCharacter::CodeMatches("7QZ0", c.typed), c.matches) << c.typed;
}

// Every window the log-on, character, menu, option, message and attribute screens look up is in
// the GUI built from the demo data.
TEST_F(MenuCommands, EveryWindowTheScreensLookUpIsBuilt) {
    const struct {
        const char* screen;
        std::vector<std::string> names;
    } screens[] = {
        {"log-on", screenwidgets::Logon()},    {"character", screenwidgets::Character()},
        {"menu", screenwidgets::Menu()},       {"option", screenwidgets::Option()},
        {"message", screenwidgets::Message()}, {"attribute", screenwidgets::MessageAttribute()},
    };
    for (const auto& screen : screens)
        for (const std::string& name : screen.names)
            EXPECT_TRUE(gui::Exists(name)) << screen.screen << ": " << name;
}

// Moving between slots: two flights, out of the selected slot's view and into the target's, the
// second leg's direction following the move's; an empty target is selected at once.
TEST_F(CharacterValues, MovingBetweenSlotsFliesBothLegsTheMovesWay) {
    auto* screen = GUIState()->GetStageAs<CStageCharacter>(STAGE_CHARACTER);
    SYSTEMINFO->m_Account.m_SelectedChar = -1;
    uint8_t header[kAccountHeaderSize];
    Header(header, 5001, 5002, -1, 0);
    screen->OnCharacterList(header, true);
    GUIState()->ChangeStage(STAGE_CHARACTER, 4);
    struct Leg {
        const char* flight;
        bool forward;
        int state;
    };
    auto legs = [&](void (CStageCharacter::*move)(), Leg first, Leg second, int selected) {
        (screen->*move)();
        EXPECT_EQ(screen->m_strLastFlight, first.flight);
        EXPECT_EQ(screen->m_bLastFlightForward, first.forward);
        EXPECT_EQ(screen->GetEnterArgument(), first.state);
        // The first leg's end starts the second.
        EXPECT_TRUE(FramesUntil([&] { return screen->GetEnterArgument() != first.state; }));
        EXPECT_EQ(screen->m_strLastFlight, second.flight);
        EXPECT_EQ(screen->m_bLastFlightForward, second.forward);
        EXPECT_EQ(screen->GetEnterArgument(), second.state);
        EXPECT_TRUE(FramesUntil([&] { return screen->GetEnterArgument() == 4; }));
        EXPECT_EQ(SYSTEMINFO->m_Account.m_SelectedChar, selected);
    };
    SCOPED_TRACE("next");
    legs(&CStageCharacter::SelectNextSlot, {"camera_player0_mid", true, 6}, {"camera_mid_player1", true, 5},
         1);
    SCOPED_TRACE("previous");
    legs(&CStageCharacter::SelectPreviousSlot, {"camera_mid_player1", false, 7},
         {"camera_player0_mid", false, 5}, 0);
    // The empty slot is selected before the flights.
    screen->SelectPreviousSlot();
    EXPECT_EQ(SYSTEMINFO->m_Account.m_SelectedChar, 2);
}

}  // namespace
