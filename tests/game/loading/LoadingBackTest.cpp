// The loading state on the demo data: the way back from a practice to the GUI, where the GUI
// is loaded one step a frame under the gauge, which only grows and ends full, and the GUI state,
// its screens built, is scheduled next; the player list of an online match's loading screen.

#include <gtest/gtest.h>

#include "data/GameShellServices.h"
#include "game/gui/GuiStage.h"
#include "gui/GUIState.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiWidgets.h"
#include "loading/LoadingState.h"
#include "loading/MatchSetup.h"

namespace {

class LoadingBack : public guitest::GuiStage {
protected:
    bool Loaded() const override { return false; }
    void TearDown() override {
        for (ORVO_CState* state :
             {static_cast<ORVO_CState*>(m_pLoading.get()), static_cast<ORVO_CState*>(GUIState())})
            if (state != nullptr && state->GetStatus() != E_TASK_INVALID) state->Terminate(true);
        m_pLoading.reset();
        GuiStage::TearDown();
    }
    std::unique_ptr<CLoadingState> m_pLoading;
};

TEST_F(LoadingBack, TheGuiLoadsUnderTheGaugeAndTakesOver) {
    new CGlobalGUI;
    new CGUIState;
    GlobalGUI()->Load();
    m_pLoading = std::make_unique<CLoadingState>();
    CLoadingState& loading = *m_pLoading;
    loading.m_nLoadingKind = CLoadingState::KIND_PRACTICE_BACK;
    loading.BuildScreen(true);
    loading.ResetStep();
    float gauge = 0.0f;
    int frames = 0;
    while (loading.CheckStep() != -1) {
        ASSERT_LT(++frames, 400) << "the load never ended";
        loading.Execute(0, 0, nullptr);
        // The gauge only grows.
        EXPECT_GE(loading.GetGaugeFraction(), gauge);
        gauge = loading.GetGaugeFraction();
    }
    EXPECT_EQ(gauge, 1.0f);
    EXPECT_GT(frames, 50) << "one load step a frame";
    EXPECT_TRUE(gui::Exists("gui_menu")) << "the screens are built";
    EXPECT_FALSE(loading.IsRunning());
    EXPECT_EQ(GUIState()->GetStatus(), E_TASK_ACTIVE) << "the GUI state runs next";
}

// The loading screen of an online match lists the seats' players as loading and marks each as
// waiting when its peer reports it has loaded; a report naming no player changes nothing. The
// room's computer players have seats of their own in the list, waiting from the start.
TEST_F(LoadingBack, TheMatchsPlayerListFollowsThePeersReports) {
    // The two states' texts, as the language module gives them.
    struct Texts final : CGameShellServices {
        std::u16string GetText(uint32_t id) const override {
            return id == 3800 ? u"Loading" : id == 3801 ? u"Waiting" : CGameShellServices::GetText(id);
        }
    } texts;
    CGameShellServices* before = SetGameShell(&texts);
    CMatchPlayerTable& players = MatchSetup(MODE_NORMAL).m_Players;
    const char16_t* const names[] = {u"Kim", u"Lee"};
    for (int seat = 0; seat < 2; ++seat) {
        CMatchPlayerInfo& p = players[seat];
        p.m_PlayerId = 3 + seat;
        for (int i = 0; names[seat][i] != 0; ++i) p.m_PlayerInfo[4 + 2 * i] = uint8_t(names[seat][i]);
    }
    players[7].m_PlayerId = 9;  // a key past the six seats
    CMatchPlayerInfo& computer = MatchSetup(MODE_NORMAL).m_Computers[3];
    computer.m_Computer = 1;
    for (int i = 0; u"Bot"[i] != 0; ++i) computer.m_PlayerInfo[4 + 2 * i] = uint8_t(u"Bot"[i]);
    m_pLoading = std::make_unique<CLoadingState>();
    CLoadingState& loading = *m_pLoading;
    loading.m_nLoadingKind = CLoadingState::KIND_MATCH;
    loading.BuildScreen(true);
    loading.BuildScreen(false);
    EXPECT_EQ(gui::Text("gui_loading_Normal_list_name0"), u"Kim");
    EXPECT_EQ(gui::Text("gui_loading_Normal_list_name1"), u"Lee");
    EXPECT_EQ(gui::Text("gui_loading_Normal_list_name2"), u"");
    EXPECT_EQ(gui::Text("gui_loading_Normal_list_name3"), u"Bot");
    EXPECT_EQ(gui::Text("gui_loading_Normal_list_mod3"), u"Waiting");
    for (int32_t report : {4, 9, 99, -1}) loading.OnPlayerLoaded(report);
    EXPECT_EQ(gui::Text("gui_loading_Normal_list_mod0"), u"Loading");
    EXPECT_EQ(gui::Text("gui_loading_Normal_list_mod1"), u"Waiting");
    EXPECT_EQ(gui::Text("gui_loading_Normal_list_mod2"), u"");
    loading.ReleaseScreen();
    SetGameShell(before);
}

}  // namespace
