// The in-match option menu on the demo data's layout, built into a game mode's slot 16: opened
// and closed through the mode, its pages edited by the clicks the layout binds, confirmed into
// SYSTEMINFO's options or cancelled, and the bars below it cut off from keys and drags.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OrvoGUIWindowManager.h"
#include "game/gui/GuiInput.h"
#include "game/gui/progress/ProgressStage.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/StageKit.h"
#include "hud/HudBuilder.h"
#include "hud/OptionPanel.h"
#include "hud/SABar.h"
#include "kernel/event.h"
#include "modes/GameMode.h"

namespace {

// Fixture that builds the match panels for a bare GameMode and keeps the option panel at hand, so
// a test can click through the layout's windows and compare three places: the page's working
// values, the windows' state and SYSTEMINFO's options.
class OptionPanel : public progresstest::ProgressStage {
protected:
    void SetUp() override {
        ProgressStage::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so its failure has
        // to be asked for here before SYSTEMINFO is used. TearDown runs even then, which is why it
        // checks SYSTEMINFO again.
        if (HasFatalFailure() || SYSTEMINFO == nullptr) return;
        Hud_Install();
        SYSTEMINFO->m_ModeType = MODE_NORMAL;
        m_pMode = std::make_unique<GameMode>();
        CHudBuilder::BuildPanels(*m_pMode, false);
        m_pPanel = MatchPanel_As<CGameOptionPanel>(m_pMode->Panels().m_Panels[PANEL_OPTION].m_pPanel);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use
        // m_pPanel without checking it.
        ASSERT_NE(m_pPanel, nullptr);
    }
    void TearDown() override {
        // The mode goes before the HUD is uninstalled, the reverse of SetUp's order. m_pPanel is
        // not cleared and must not be used from here on.
        m_pMode.reset();
        Hud_Uninstall();
        if (SYSTEMINFO != nullptr) SYSTEMINFO->m_ModeType = 0;
        ProgressStage::TearDown();
    }
    // Sends the event to the window by name, without the mouse path, so a window that covers the
    // target goes unnoticed. Tests that care about this use guitest::ClickInto.
    static void Click(const std::string& window, uint32_t button = 0) { Fire(window, "MouseClick", button); }
    // Goes the player's way, through the mode and then the menu item: page 2 is reached by
    // "game_option_main_optiontype2_button". Tests also call it with the menu already open after a
    // confirm or cancel.
    void OpenPage(int page) {
        m_pMode->OpenOptionPanel();
        Click(Numbered("game_option_main_optiontype%d_button", page));
    }

    std::unique_ptr<GameMode> m_pMode;
    // Not owned: a view of the panel in the mode's PANEL_OPTION slot.
    CGameOptionPanel* m_pPanel = nullptr;
};

TEST_F(OptionPanel, OpensHiddenAndHoldsBackKeysAndDragsFromTheBars) {
    EXPECT_FALSE(m_pMode->Panels().m_Panels[PANEL_OPTION].m_bActive);
    EXPECT_FALSE(Shown("gui_game_option"));
    CGameSABar* bar = MatchPanel_As<CGameSABar>(m_pMode->Panels().m_Panels[0].m_pPanel);
    ASSERT_NE(bar, nullptr);
    ORVO_UEvent x{};
    x.key.scan_code = 45;
    m_pMode->OpenOptionPanel();
    ExpectNoUnknownWindows();
    EXPECT_TRUE(Shown("gui_game_option"));
    EXPECT_TRUE(m_pPanel->IsMainMenuShown());
    // -1 stands for no open page, since 0 is already the control type page.
    EXPECT_EQ(m_pPanel->m_Pages.GetOpenPage(), -1);
    for (int n = 0; n < COptionPages::kPages; ++n) {
        // Each menu button carries its own number as window data, the same number that is in its
        // name and in its page's name.
        EXPECT_EQ(Data(Numbered("game_option_main_optiontype%d_button", n)), uintptr_t(n));
        EXPECT_FALSE(Shown(Numbered("game_option_optiontype%d", n))) << n;
    }
    EXPECT_FALSE(Enabled("game_option_main_optiontype4_button"));  // quitting is the mission's
    m_pMode->Panels().OnKeyboardKeyUp(&x);
    EXPECT_EQ(bar->GetSelectedSlot(), 0);  // the key did not reach the bar
    // Item 5 goes back to the match; then keys reach the bar again.
    Click("game_option_main_optiontype5_button");
    EXPECT_FALSE(m_pMode->Panels().m_Panels[PANEL_OPTION].m_bActive);
    EXPECT_FALSE(Shown("gui_game_option"));
    // The same key event as before now selects slot 1, which shows that it was the open menu, and
    // not an unbound key, that left the slot at 0.
    m_pMode->Panels().OnKeyboardKeyUp(&x);
    EXPECT_EQ(bar->GetSelectedSlot(), 1);
}

TEST_F(OptionPanel, SoundPageMutesAndUnmutesToTheDefaultAndConfirmStoresIt) {
    // The two volumes start at different levels, so that storing a muted BGM as 0 while SE stays 3
    // shows that confirm mixes up neither.
    SYSTEMINFO->SetOption(OPTION_BGM_VOLUME, 7);
    SYSTEMINFO->SetOption(OPTION_SE_VOLUME, 3);
    OpenPage(2);
    EXPECT_TRUE(Shown("game_option_optiontype2"));
    EXPECT_FALSE(m_pPanel->IsMainMenuShown());
    EXPECT_EQ(m_pPanel->m_Pages.GetValue(COptionPages::VALUE_BGM), 7);
    EXPECT_FALSE(Checked("game_option_optiontype2_bgmmute"));
    // Escape does not close the menu while a page is open.
    m_pMode->CloseOptionPanel();
    EXPECT_TRUE(Shown("gui_game_option"));
    Click("game_option_optiontype2_bgmmute");
    // Muting is just the value 0 in the working copy. Confirm stores that 0, so the reopened page
    // shows the box checked and has no trace of the earlier 7.
    EXPECT_EQ(m_pPanel->m_Pages.GetValue(COptionPages::VALUE_BGM), 0);
    EXPECT_TRUE(Checked("game_option_optiontype2_bgmmute"));
    Click("game_option_optiontype2_confirm");
    EXPECT_EQ(SYSTEMINFO->GetOption(OPTION_BGM_VOLUME), 0);
    EXPECT_EQ(SYSTEMINFO->GetOption(OPTION_SE_VOLUME), 3);
    EXPECT_TRUE(m_pPanel->IsMainMenuShown());
    // Unmuting brings the default level back, not the one before muting.
    Click("game_option_main_optiontype2_button");
    EXPECT_TRUE(Checked("game_option_optiontype2_bgmmute"));
    Click("game_option_optiontype2_bgmmute");
    Click("game_option_optiontype2_confirm");
    EXPECT_EQ(SYSTEMINFO->GetOption(OPTION_BGM_VOLUME), int32_t(SETTINGS->GetBGMSound()));
    // Now Escape closes it.
    m_pMode->CloseOptionPanel();
    EXPECT_FALSE(Shown("gui_game_option"));
}

TEST_F(OptionPanel, CancelDropsTheWorkingCopyAndConfirmAppliesGraphicsToTheMatch) {
    // Both options start at 0, so one click on a box turns it to 1 and a cancel that leaked into
    // the options would show.
    SYSTEMINFO->SetOption(OPTION_CARTOON, 0);
    SYSTEMINFO->SetOption(OPTION_SHADOW, 0);
    OpenPage(1);
    Click("game_option_optiontype1_cartoon_v");
    Click("game_option_optiontype1_shadow_v");
    EXPECT_EQ(m_pPanel->m_Pages.GetValue(COptionPages::VALUE_CARTOON), 1);
    Click("game_option_optiontype1_cancel");
    EXPECT_EQ(SYSTEMINFO->GetOption(OPTION_CARTOON), 0);
    EXPECT_EQ(SYSTEMINFO->GetOption(OPTION_SHADOW), 0);
    Click("game_option_main_optiontype1_button");
    EXPECT_EQ(m_pPanel->m_Pages.GetValue(COptionPages::VALUE_CARTOON), 0);  // reloaded from the options
    Click("game_option_optiontype1_cartoon_v");
    Click("game_option_optiontype1_confirm");
    EXPECT_EQ(SYSTEMINFO->GetOption(OPTION_CARTOON), 1);  // 1 for on in a match
    // The mode's cartoon switch writes the panel's value and the open page follows.
    Click("game_option_main_optiontype1_button");
    EXPECT_TRUE(Checked("game_option_optiontype1_cartoon_v"));
    // The page has to be open and its box checked before this call, or the unchecked box below
    // would not prove that the window was refreshed.
    m_pMode->Options().SetCartoonOption(0);
    EXPECT_EQ(m_pPanel->m_Pages.GetValue(COptionPages::VALUE_CARTOON), 0);
    EXPECT_FALSE(Checked("game_option_optiontype1_cartoon_v"));
}

TEST_F(OptionPanel, ValuesOutOfRangeTakeTheDefaults) {
    struct Case {
        int index;
        int32_t value;
        int32_t stored;
    };
    // Rows stand in pairs around a limit: BGM keeps 9 but 10 gives the default, antialiasing keeps
    // 4 but not 5. The switches differ: cartoon turns 2 into 1, while shadow keeps 7 as it is.
    const Case cases[] = {
        {COptionPages::VALUE_CONTROL, 1, 1},
        {COptionPages::VALUE_CONTROL, 2, int32_t(SETTINGS->GetControlType())},
        {COptionPages::VALUE_BGM, 9, 9},
        {COptionPages::VALUE_BGM, 10, int32_t(SETTINGS->GetBGMSound())},
        {COptionPages::VALUE_SE, -1, int32_t(SETTINGS->GetSESound())},
        {COptionPages::VALUE_CARTOON, 2, 1},
        {COptionPages::VALUE_SHADOW, 7, 7},
        {COptionPages::VALUE_ANTIALIASING, 4, 4},
        {COptionPages::VALUE_ANTIALIASING, 5, int32_t(SETTINGS->GetGraphicAntialiasing())},
    };
    for (const Case& c : cases) {
        // The rows share one panel, so the value of the row before is still there. If 10 were
        // merely ignored, BGM would stay 9 and fail unless the default were 9 too.
        m_pPanel->m_Pages.SetValue(c.index, c.value);
        EXPECT_EQ(m_pPanel->m_Pages.GetValue(c.index), c.stored) << c.index << " " << c.value;
    }
}

TEST_F(OptionPanel, ShortMessagesShowTheirDefaultsAndTheControlTypePageSelects) {
    OpenPage(6);
    EXPECT_TRUE(Shown("game_option_optiontype6"));
    for (int k = 0; k < COptionPages::kShortMessages; ++k) {
        const std::string box = Numbered("game_option_shortmsg_text%d", k);
        // The default texts have consecutive ids: box 0 shows text 3701, box 1 text 3702.
        EXPECT_EQ(Text(box), platform::Utf16ToUtf8(stagekit::Text(3701 + k))) << k;
        EXPECT_EQ(ZURIRURI::CEditboxWidget(gui::Widget(box)).GetMaxTextLen(), 12u);
    }
    Click("game_option_optiontype6_cancel");
    EXPECT_TRUE(m_pPanel->IsMainMenuShown());
    OpenPage(0);
    Click("game_option_optiontype0_type1");
    // The chosen type is marked by its background window, and exactly one of the two may show at a
    // time.
    EXPECT_TRUE(Shown("game_option_optiontype0_type1_bg"));
    EXPECT_FALSE(Shown("game_option_optiontype0_type0_bg"));
    Click("game_option_optiontype0_confirm");
    EXPECT_EQ(SYSTEMINFO->GetOption(OPTION_CONTROL_TYPE), 1);
}

// The words beside a box are clicked as the box is, through the GUI's mouse path.
TEST_F(OptionPanel, TheWordsBesideABoxDoWhatTheBoxDoes) {
    // Start values that each click below must change: control type 0 to 1, shadow off to on, SE
    // volume 3 to 0.
    SYSTEMINFO->SetOption(OPTION_CONTROL_TYPE, 0);
    SYSTEMINFO->SetOption(OPTION_SHADOW, 0);
    SYSTEMINFO->SetOption(OPTION_SE_VOLUME, 3);
    const auto clickWords = [&](const std::string& box) {
        ORVOGUI::CWindow* words = ORVOGUI::CWindowManager::GetSingleton().GetWindow(
            ORVOGUI::StringFromUTF8((box + "_word").c_str()));
        // An assertion in a lambda leaves only the lambda, so the test goes on after a missing
        // window and the checks that follow may fail as well.
        ASSERT_NE(words, nullptr) << box;
        Draw();
        ASSERT_TRUE(guitest::ClickInto(*words)) << box;
        Draw();
    };
    OpenPage(0);
    clickWords("game_option_optiontype0_type1");
    EXPECT_TRUE(Shown("game_option_optiontype0_type1_bg"));
    EXPECT_FALSE(Shown("game_option_optiontype0_type0_bg"));
    EXPECT_EQ(m_pPanel->m_Pages.GetValue(COptionPages::VALUE_CONTROL), 1);
    Click("game_option_optiontype0_confirm");
    EXPECT_EQ(SYSTEMINFO->GetOption(OPTION_CONTROL_TYPE), 1);
    OpenPage(1);
    clickWords("game_option_optiontype1_shadow_v");
    EXPECT_TRUE(Checked("game_option_optiontype1_shadow_v"));
    clickWords("game_option_optiontype1_shadow_v");
    EXPECT_FALSE(Checked("game_option_optiontype1_shadow_v"));
    // The third click leaves the box on after on and off, so that confirm has something to store.
    // The check asks only for a value other than 0, as shadow is not limited to 0 and 1.
    clickWords("game_option_optiontype1_shadow_v");
    Click("game_option_optiontype1_confirm");
    EXPECT_NE(SYSTEMINFO->GetOption(OPTION_SHADOW), 0);
    OpenPage(2);
    clickWords("game_option_optiontype2_semute");
    EXPECT_TRUE(Checked("game_option_optiontype2_semute"));
    EXPECT_EQ(m_pPanel->m_Pages.GetValue(COptionPages::VALUE_SE), 0);
}

// A short message is typed into its box after a click into it, through the GUI's mouse path (the
// page lies over the box and must not keep the keys from it).
TEST_F(OptionPanel, AShortMessageTakesWhatIsTypedAfterAClickIntoIt) {
    OpenPage(6);
    ORVOGUI::CWindow* box = ORVOGUI::CWindowManager::GetSingleton().GetWindow(
        ORVOGUI::StringFromUTF8("game_option_shortmsg_text0"));
    ASSERT_NE(box, nullptr);
    // The box opens with its default message, so it is emptied first and the final text can be
    // compared exactly.
    gui::Widget("game_option_shortmsg_text0").SetText("");
    Draw();
    ASSERT_TRUE(guitest::ClickInto(*box));
    // TypeText names no window: the letters go where the click left the keyboard, so the click has
    // to come first. Three characters stay well below the box's limit of 12.
    guitest::TypeText(u"Hi7");
    Draw();
    EXPECT_EQ(Text("game_option_shortmsg_text0"), "Hi7");
}

}  // namespace
