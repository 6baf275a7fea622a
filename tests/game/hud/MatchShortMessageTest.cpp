// The short messages from the option page's save to the match's number keys: the page writes them
// into the user data folder, the match reads the same file in the text's own encoding, and the
// hooks the HUD builder gives the mode send the message to the match chat, to the human players
// of both teams.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/gui/progress/ProgressStage.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GlobalGUI.h"
#include "hud/HudBuilder.h"
#include "hud/MatchChatHooks.h"
#include "modes/GameMode.h"
#include "support/TempFolder.h"
#include "system/ShortMessages.h"

namespace {

class ScriptedKeys : public CMatchKeySource {
public:
    int32_t Trigger(int32_t code) const override {
        const auto found = m_Triggers.find(code);
        return found != m_Triggers.end() ? found->second : 0;
    }
    bool IsHeld(int32_t) const override { return false; }
    std::map<int32_t, int32_t> m_Triggers;
};

CMatchEntry Entry(int32_t team, int32_t character, bool computer = false) {
    CMatchEntry entry;
    entry.m_Team = team;
    entry.m_CharacterId = character;
    entry.m_bComputer = computer;
    return entry;
}

std::vector<uint8_t> Utf16Bytes(const std::u16string& text) {
    std::vector<uint8_t> bytes;
    for (char16_t unit : text) bytes.insert(bytes.end(), {uint8_t(unit), uint8_t(unit >> 8)});
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

std::vector<uint8_t> IdBytes(const std::vector<uint32_t>& ids) {
    std::vector<uint8_t> bytes;
    for (uint32_t id : ids)
        bytes.insert(bytes.end(), {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)});
    return bytes;
}

bool Holds(const std::vector<uint8_t>& body, const std::vector<uint8_t>& part, size_t* at = nullptr) {
    for (size_t i = 0; i + part.size() <= body.size(); ++i)
        if (std::equal(part.begin(), part.end(), body.begin() + std::ptrdiff_t(i))) {
            if (at != nullptr) *at = i;
            return true;
        }
    return false;
}

class MatchShortMessages : public progresstest::ProgressStage {
protected:
    void SetUp() override {
        ProgressStage::SetUp();
        if (HasFatalFailure() || SYSTEMINFO == nullptr) return;
        const char* old = std::getenv("XDG_DATA_HOME");
        m_bHadDataHome = old != nullptr;
        m_strOldDataHome = old != nullptr ? old : "";
        setenv("XDG_DATA_HOME", m_Home.Path().c_str(), 1);
        Hud_Install();
        SYSTEMINFO->m_ModeType = MODE_NORMAL;
        m_pMode = std::make_unique<GameMode>();
        // Two a side: the local player and a team-mate against one player and a computer.
        m_pMode->m_Setup.m_Players = {
            {0, Entry(0, kCharacter)}, {1, Entry(1, 7001)}, {2, Entry(0, 5003)}, {3, Entry(1, 7003, true)}};
        Hud_Builder().Build(*m_pMode);
        m_pMode->Controls().SetKeySource(&m_Keys);
        Client();
    }
    void TearDown() override {
        if (m_pMode) Hud_Builder().Release(*m_pMode);
        m_pMode.reset();
        Hud_Uninstall();
        if (SYSTEMINFO != nullptr) SYSTEMINFO->m_ModeType = 0;
        ProgressStage::TearDown();
        if (m_bHadDataHome)
            setenv("XDG_DATA_HOME", m_strOldDataHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    static void Click(const std::string& window) { Fire(window, "MouseClick"); }
    // The number key `n` comes up in a frame; what the match chat was sent then.
    std::vector<KOGSent> PressNumber(int32_t n) {
        m_Port.sent.clear();
        GlobalGUI()->GetChatLimits().cooldown = 0;
        m_Keys.m_Triggers = {{n + 1, 1}};
        m_pMode->Controls().ReadQuickMessages();
        return Sent(0x303A);
    }

    orvotest::TempFolder m_Home;
    bool m_bHadDataHome = false;
    std::string m_strOldDataHome;
    std::unique_ptr<GameMode> m_pMode;
    ScriptedKeys m_Keys;
};

TEST_F(MatchShortMessages, WhatThePageSavesTheMatchsKeySendsToBothTeams) {
    m_pMode->OpenOptionPanel();
    Click("game_option_main_optiontype6_button");
    gui::SetTextW(gui::Widget("game_option_shortmsg_text0"), u"Go left!");
    gui::SetTextW(gui::Widget("game_option_shortmsg_text4"), u"Vas-y \u26BD \u52A0\u6CB9");
    Click("game_option_optiontype6_confirm");
    // One file, in the user data folder, UTF-8.
    const std::string file = m_Home.Read("orvo/short message.ini");
    EXPECT_NE(file.find("[Short Message]\n1=Go left!\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\n5=Vas-y \xE2\x9A\xBD \xE5\x8A\xA0\xE6\xB2\xB9\n"), std::string::npos) << file;
    EXPECT_EQ(ShortMessages_Path(), platform::Utf8ToUtf16(m_Home.Path() + "/orvo//short message.ini"));
    // Back in the match, the number keys send what was saved, the others their defaults.
    Click("game_option_main_optiontype5_button");
    const struct {
        int32_t number;
        std::u16string text;
    } cases[] = {{1, u"Go left!"}, {5, u"Vas-y \u26BD \u52A0\u6CB9"}, {2, ShortMessages_Default(2)}};
    for (const auto& c : cases) {
        const std::vector<KOGSent> sent = PressNumber(c.number);
        EXPECT_EQ(m_pMode->Controls().m_strLastQuickMessage, c.text) << c.number;
        ASSERT_EQ(sent.size(), 1u) << c.number;
        // Kind 11, the three human players (team 0 in 0 and 2, team 1 in 1), then the text.
        size_t at = 0;
        ASSERT_TRUE(Holds(sent[0].body, IdBytes({kCharacter, 7001, 5003}), &at)) << c.number;
        ASSERT_GT(at, 0u);
        EXPECT_EQ(int(sent[0].body[at - 1]), int(CChatPanel::TYPE_SHORT_MESSAGE));
        EXPECT_TRUE(Holds(sent[0].body, Utf16Bytes(c.text))) << c.number;
    }
    // The page shows what it saved when it opens again.
    m_pMode->OpenOptionPanel();
    Click("game_option_main_optiontype6_button");
    EXPECT_EQ(Text("game_option_shortmsg_text4"), "Vas-y \xE2\x9A\xBD \xE5\x8A\xA0\xE6\xB2\xB9");
    // While the option menu is open the keys send nothing.
    EXPECT_TRUE(PressNumber(1).empty());
}

TEST_F(MatchShortMessages, TheHooksSendOnlyToHumanPlayersAndFollowTheChatInput) {
    const struct {
        CMatchEntryTable players;
        std::vector<uint32_t> ids;  // empty: nothing is sent
    } cases[] = {
        {{{0, Entry(0, 11)},
          {1, Entry(1, 21)},
          {2, Entry(0, 12)},
          {3, Entry(1, 22)},
          {4, Entry(0, 13)},
          {5, Entry(1, 23)}},
         {11, 21, 12, 22, 13, 23}},
        {{{0, Entry(1, 21)}, {1, Entry(1, 22)}, {2, Entry(0, 11, true)}}, {0, 21, 0, 22, 0, 0}},
        {{{0, Entry(0, 11, true)}, {1, Entry(1, 0)}}, {}},  // a computer, and an entry without a player
        {{}, {}},
    };
    for (const auto& c : cases) {
        GameMode mode;
        mode.m_Setup.m_Players = c.players;
        CMatchChatHooks hooks(mode);
        uint32_t ids[6] = {1, 1, 1, 1, 1, 1};
        EXPECT_EQ(hooks.FillRecipients(ids), !c.ids.empty());
        if (!c.ids.empty()) {
            EXPECT_EQ(std::vector<uint32_t>(ids, ids + 6), c.ids);
        }
        m_Port.sent.clear();
        GlobalGUI()->GetChatLimits().cooldown = 0;
        hooks.SendQuickMessage(u"Hi");
        EXPECT_EQ(Sent(0x303A).size(), c.ids.empty() ? 0u : 1u);
        EXPECT_TRUE(Sent(0x304D).empty()) << "a match message never goes to the lobby";
    }
    // The chat input counts as open only while the panel says so and its line is shown and holds
    // the keyboard (the panel keeps "open" from the room's chat).
    CMatchChatHooks hooks(*m_pMode);
    CChatPanel* chat = GlobalGUI()->GetChatPanel();
    ASSERT_NE(chat, nullptr);
    ZURIRURI::CWidget input = gui::Widget("gui_chat_input");
    for (ZURIRURI::CWidget w = input; w.IsValid(); w = w.GetParent()) w.SetVisible(true);
    ORVOGUI::CWindowManager::GetSingleton()
        .GetWindow(ORVOGUI::StringFromUTF8("gui_chat_input"))
        ->MoveToFront();
    ASSERT_TRUE(input.IsActive());
    const struct {
        bool open, shown, expected;
    } inputs[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : inputs) {
        chat->m_bInputOpen = c.open;
        input.SetVisible(c.shown);
        EXPECT_EQ(hooks.IsChatInputOpen(), c.expected) << c.open << c.shown;
    }
}

// The chat of a running match through the keys as the match's key router passes them on (the
// layers before the panels): Return opens the line with the keyboard, the keys typed into it are
// the chat's (the mode's hot keys leave a key it took alone), a line with text goes to the
// match's human players, and Return again or Escape puts the line away.
TEST_F(MatchShortMessages, ReturnOpensTheChatLineWhoseKeysStayOffTheMatchAndReturnOrEscapeClosesIt) {
    CChatPanel* chat = GlobalChat();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(GlobalGUI()->IsLayerEnabled(CGlobalGUI::LAYER_CHAT));
    EXPECT_EQ(chat->GetPlacementMode(), 2);
    CMatchPanels& panels = m_pMode->Panels();
    auto keyUp = [&panels](uint8_t code) {
        ORVO_UEvent event = {};
        event.key.scan_code = code;
        panels.OnKeyboardKeyUp(&event);
    };
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) GlobalGUI()->Update();
    };
    auto open = [&] {
        frames(2);
        keyUp(CMatchChatHooks::kKeyReturn);
        frames(2);
    };
    frames(2);
    EXPECT_TRUE(Shown("gui_chat_game"));
    EXPECT_FALSE(Shown("gui_chat_common"));
    open();
    EXPECT_TRUE(chat->m_bInputOpen);
    EXPECT_TRUE(Shown("gui_chat_common"));
    EXPECT_FALSE(Shown("gui_chat_game"));
    EXPECT_TRUE(panels.GuiHooks().IsChatInputOpen()) << "the line has the keyboard";
    EXPECT_TRUE(panels.WasKeyUpTaken(CMatchChatHooks::kKeyReturn));
    // A letter typed into the line is the chat's, not the practice's or the menu's.
    panels.ForgetTakenKeys();
    keyUp(17);
    EXPECT_TRUE(panels.WasKeyUpTaken(17));
    // The typed line goes to the human players; the line closes.
    m_Port.sent.clear();
    GlobalGUI()->GetChatLimits().cooldown = 0;
    gui::SetTextW(gui::Widget("gui_chat_input"), u"nice pass");
    keyUp(CMatchChatHooks::kKeyReturn);
    const std::vector<KOGSent> sent = Sent(0x303A);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(Holds(sent[0].body, IdBytes({kCharacter, 7001, 5003})));
    EXPECT_TRUE(Holds(sent[0].body, Utf16Bytes(u"nice pass")));
    frames(1);
    EXPECT_FALSE(chat->m_bInputOpen);
    EXPECT_FALSE(Shown("gui_chat_common"));
    EXPECT_FALSE(panels.GuiHooks().IsChatInputOpen());
    // Return on an empty line and Escape close it too; the Escape the chat took opens no option
    // menu, one the match had opens it.
    open();
    ASSERT_TRUE(chat->m_bInputOpen);
    keyUp(CMatchChatHooks::kKeyReturn);
    frames(1);
    EXPECT_FALSE(chat->m_bInputOpen);
    open();
    ASSERT_TRUE(panels.GuiHooks().IsChatInputOpen());
    panels.ForgetTakenKeys();
    keyUp(1);
    frames(1);
    EXPECT_FALSE(chat->m_bInputOpen);
    m_Keys.m_Triggers = {{1, 1}};
    m_pMode->HandleHotKeys();
    EXPECT_FALSE(panels.IsShown(PANEL_OPTION));
    panels.ForgetTakenKeys();
    frames(2);
    keyUp(1);
    EXPECT_FALSE(panels.WasKeyUpTaken(1));
    m_pMode->HandleHotKeys();
    EXPECT_TRUE(panels.IsShown(PANEL_OPTION));
    // Behind a question of the match (its message box) Return is the question's: it answers it
    // and opens no line.
    m_pMode->CloseOptionPanel();
    panels.ShowNotice(u"Player Lee Unavailable!", 0, "", 0);
    ASSERT_TRUE(panels.IsShown(PANEL_NOTICE));
    frames(2);
    keyUp(CMatchChatHooks::kKeyReturn);
    frames(2);
    EXPECT_FALSE(chat->m_bInputOpen);
    EXPECT_FALSE(Shown("gui_chat_common"));
    EXPECT_FALSE(panels.IsShown(PANEL_NOTICE)) << "Return closed the notice";
    // After the match the screen it was left from finds its chat as it was (the room list's).
    Hud_Builder().Release(*m_pMode);
    chat->SetPlacementMode(0);
    GlobalGUI()->EnableLayer(CGlobalGUI::LAYER_CHAT, true);
    Hud_Builder().Build(*m_pMode);
    EXPECT_EQ(chat->GetPlacementMode(), 2);
    Hud_Builder().Release(*m_pMode);
    EXPECT_EQ(chat->GetPlacementMode(), 0);
    EXPECT_TRUE(GlobalGUI()->IsLayerEnabled(CGlobalGUI::LAYER_CHAT));
    Hud_Builder().Build(*m_pMode);
}

// Keys go to one place: the line takes them only while its view is shown (a closed line has
// given up the keyboard), a short message struck while the cooldown of a sent line runs goes
// out once it ends (the last one struck), Escape puts an open line away wherever the keyboard
// went and gives up what it held, the whistle puts it away and Return opens none after it, and the screens
// get back the line they left, not the match's.
TEST_F(MatchShortMessages, TheLineTakesTheKeysOnlyWhileOpenAndTheWhistlePutsItAway) {
    CChatPanel* chat = GlobalChat();
    ASSERT_NE(chat, nullptr);
    CMatchPanels& panels = m_pMode->Panels();
    auto keyUp = [&panels](uint8_t code) {
        ORVO_UEvent event = {};
        event.key.scan_code = code;
        panels.OnKeyboardKeyUp(&event);
    };
    auto frames = [this](int n) {
        for (int i = 0; i < n; ++i) Hud_Builder().OnFrame(*m_pMode);
    };
    auto open = [&] {
        frames(2);
        keyUp(CMatchChatHooks::kKeyReturn);
        frames(2);
    };
    // Sent, the line is hidden and has given up the keyboard.
    open();
    ASSERT_TRUE(panels.GuiHooks().IsChatInputOpen());
    m_Port.sent.clear();
    GlobalGUI()->GetChatLimits().cooldown = 0;
    gui::SetTextW(gui::Widget("gui_chat_input"), u"nice pass");
    keyUp(CMatchChatHooks::kKeyReturn);
    frames(1);
    EXPECT_FALSE(gui::Widget("gui_chat_input").IsActive());
    ASSERT_EQ(Sent(0x303A).size(), 1u);
    // Two short messages struck in the line's cooldown: the last goes once it is over, once.
    m_Port.sent.clear();
    for (int32_t n : {1, 2}) {
        m_Keys.m_Triggers = {{n + 1, 1}};
        m_pMode->Controls().ReadQuickMessages();
    }
    m_Keys.m_Triggers.clear();
    EXPECT_TRUE(Sent(0x303A).empty()) << "held back by the cooldown";
    frames(61);  // a line's cooldown: 60 frames
    const std::vector<KOGSent> sent = Sent(0x303A);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(Holds(sent[0].body, Utf16Bytes(ShortMessages_Default(2))));
    // Escape puts the line away also when a click elsewhere took the keyboard from it.
    open();
    ASSERT_TRUE(chat->m_bInputOpen);
    gui::SetTextW(gui::Widget("gui_chat_input"), u"wasd 123");
    gui::Widget("gui_chat_game").Rise();
    keyUp(1);
    EXPECT_FALSE(chat->m_bInputOpen);
    EXPECT_FALSE(Shown("gui_chat_common"));
    // What it held is given up: the line opens empty again.
    open();
    EXPECT_EQ(gui::TextW(gui::Widget("gui_chat_input")), u"");
    keyUp(1);
    // The whistle with the line open and typed into: put away at once, though the end phase
    // runs no frame of the chat; Return then opens none, and a short message held back goes.
    open();
    ASSERT_TRUE(panels.GuiHooks().IsChatInputOpen());
    gui::SetTextW(gui::Widget("gui_chat_input"), u"typed at the whistle");
    GlobalGUI()->GetChatLimits().cooldown = 10;
    m_Keys.m_Triggers = {{4, 1}};
    m_pMode->Controls().ReadQuickMessages();
    m_Keys.m_Triggers.clear();
    m_Port.sent.clear();
    m_pMode->EndMatch(END_RESULT);
    EXPECT_FALSE(chat->m_bInputOpen);
    EXPECT_FALSE(Shown("gui_chat_common"));
    EXPECT_FALSE(gui::Widget("gui_chat_input").IsActive());
    keyUp(CMatchChatHooks::kKeyReturn);
    frames(20);
    EXPECT_FALSE(chat->m_bInputOpen);
    EXPECT_TRUE(Sent(0x303A).empty()) << "the whistle dropped the held-back message";
    // Out of the match the screens' line holds what they left in it.
    Hud_Builder().Release(*m_pMode);
    EXPECT_EQ(gui::TextW(gui::Widget("gui_chat_input")), u"");
    gui::SetTextW(gui::Widget("gui_chat_input"), u"left on the room list");
    Hud_Builder().Build(*m_pMode);
    EXPECT_EQ(gui::TextW(gui::Widget("gui_chat_input")), u"") << "the match's line starts empty";
    gui::SetTextW(gui::Widget("gui_chat_input"), u"typed in the match");
    Hud_Builder().Release(*m_pMode);
    EXPECT_EQ(gui::TextW(gui::Widget("gui_chat_input")), u"left on the room list");
    Hud_Builder().Build(*m_pMode);
}

}  // namespace
