// The road from the log-on to the main menu on the GUI built from the demo data, with the game's
// own client and screens against the local server over loopback: the log-on screen waits for
// the account's lists and hands over to the character screen, which shows the account's
// characters, has a new one checked and made by the server, and plays it into the lobby under
// the main menu, which its screen brings over it; the option screen keeps a changed value.

#include <gtest/gtest.h>

#include <cstdlib>

#include "data/SystemInfo.h"
#include "game/gui/GuiStage.h"
#include "gui/StageCharacter.h"
#include "gui/StageKit.h"
#include "gui/StageLogon.h"
#include "gui/StageMenu.h"
#include "gui/StageOption.h"
#include "gui/Stages.h"
#include "loading/LoadingInstall.h"
#include "support/ServerTestSupport.h"
#include "system/GameClient.h"

namespace {

// The program's hooks as far as the road needs them: the GUI is there, the log-on result is kept.
class RoadHooks final : public CGameClientHooks {
public:
    bool IsGuiLoaded() override { return GUIState() != nullptr; }
    void PostLoginResult(int32_t code, int32_t, int32_t) override { loggedOn = loggedOn || code == -1; }
    bool loggedOn = false;
};

class LogOnRoad : public guitest::GuiStage {
protected:
    bool Loaded() const override { return false; }
    void SetUp() override {
        setenv("ORVO_UDP_PORT", "0", 1);  // tests side by side each get a port
        ASSERT_NO_FATAL_FAILURE(GuiStage::SetUp());
        m_pClient = new CGameClient(nullptr, nullptr);
        m_pClient->SetHooks(&m_Hooks);
        Loading_InstallScreens(m_pClient);
        m_pClient->SetServer("127.0.0.1", m_Server.Port(), 0, 3, 0, 0.7f);
    }
    void TearDown() override {
        GuiStage::TearDown();
        delete m_pClient;
        unsetenv("ORVO_UDP_PORT");
    }
    // The server, the client and a frame of the GUI, until `done`.
    bool Pump(const std::function<bool()>& done) {
        return orvotest::Until(
            [&] {
                m_Server.Step();
                m_pClient->UpdateFrame();
                if (GUIState() != nullptr && GUIState()->GetScene() != nullptr) Frame();
            },
            done);
    }
    static CAccountInfo& Account() { return SYSTEMINFO->m_Account; }
    // Whether every occupied slot's character and items have arrived.
    static bool SlotsShown() {
        for (int n = 0; n < kAccountCharCount; ++n) {
            const CAccountChar& slot = Account().m_Chars[n];
            if (Account().GetCharacterNumber(n) != -1 &&
                !(slot.m_State >= CHARSTATE_RECEIVED && slot.m_DisplayFlag))
                return false;
        }
        return true;
    }
    static int SlotOf(int32_t id) {
        for (int n = 0; n < kAccountCharCount; ++n)
            if (Account().GetCharacterNumber(n) == id) return n;
        return -1;
    }

    orvotest::LocalServer m_Server;
    RoadHooks m_Hooks;
    CGameClient* m_pClient = nullptr;
};

TEST_F(LogOnRoad, LogOnCreateACharacterPlayItIntoTheMenuAndChangeAnOption) {
    m_pClient->Login(u"player1", u"orvo", nullptr, 0);
    ASSERT_TRUE(Pump([&] { return m_Hooks.loggedOn; }));
    // The game runs once the logo state is through; the GUI is made, loaded and entered on the
    // log-on screen, which asks for the lists.
    m_pClient->m_GameRunning = true;
    Load();

    // The log-on screen hands over once the account's characters are all there.
    CGUIState* state = GUIState();
    auto* logon = state->GetStageAs<CStageLogon>(STAGE_LOGON);
    ASSERT_TRUE(Pump([&] { return state->m_nCurrentMainStage == STAGE_CHARACTER; }))
        << "channels " << logon->m_bChannelReady << " lists " << m_pClient->m_AccountDataRequests << " delay "
        << logon->m_nAutoEnterDelay << " slots " << Account().m_Chars[0].m_State
        << Account().m_Chars[0].m_DisplayFlag << " " << Account().m_Chars[1].m_State
        << Account().m_Chars[1].m_DisplayFlag << " stage " << state->m_nCurrentMainStage << " arg "
        << logon->GetEnterArgument();
    ASSERT_TRUE(Pump(SlotsShown));
    EXPECT_EQ(SlotOf(5001), 0);
    EXPECT_EQ(SlotOf(5002), 1);
    EXPECT_EQ(Account().GetCharacterNumber(2), -1);
    Save("character.png");

    // A new character: a taken name is refused by the server's check, a free one made.
    auto* screen = state->GetStageAs<CStageCharacter>(STAGE_CHARACTER);
    ASSERT_NE(screen, nullptr);
    screen->StartCreation();
    screen->ChooseDefaultCharacter();
    stagekit::SetText("gui_character_name_input_text", u"Mira");
    screen->CheckName();
    ASSERT_TRUE(Pump([&] { return state->IsStageActive(STAGE_MESSAGE); }));
    state->SetStageActive(STAGE_MESSAGE, false);
    EXPECT_NE(screen->GetEnterArgument(), 12);
    stagekit::SetText("gui_character_name_input_text", u"Neo");
    screen->CheckName();
    ASSERT_TRUE(Pump([&] { return screen->GetEnterArgument() == 12; }));
    screen->CreateCharacter();
    ASSERT_TRUE(Pump([&] { return SlotOf(5102) == 2 && SlotsShown(); })) << GuiReports();
    EXPECT_TRUE(m_Server.Logged("new character 5102 'Neo'"));

    // Played: the lobby under the main menu.
    Account().m_SelectedChar = 2;
    screen->PlayCharacter();
    ASSERT_TRUE(Pump([&] { return state->m_nCurrentMainStage == STAGE_LOBBY; })) << GuiReports();
    EXPECT_EQ(screen->m_iConfirmedSlot, 2);
    // The lobby's screen brings the menu over it.
    state->ChangeStage(STAGE_MENU, 0);
    EXPECT_EQ(state->m_nCurrentMainStage, STAGE_LOBBY);
    for (int i = 0; i < 5; ++i) Frame();
    Save("menu.png");

    // The option screen from the menu; a confirmed sound page keeps its value.
    auto* menu = state->GetStageAs<CStageMenu>(STAGE_MENU);
    auto* option = state->GetStageAs<CStageOption>(STAGE_OPTION);
    menu->ChangeStage(STAGE_OPTION);
    ASSERT_TRUE(state->IsStageActive(STAGE_OPTION));
    option->m_nPage = 2;
    option->SetControlValue(OPTION_BGM_VOLUME, 3);
    option->SetControlValue(OPTION_SE_VOLUME, 12);  // out of range: the default
    option->ApplyPage();
    EXPECT_EQ(SYSTEMINFO->GetOption(OPTION_BGM_VOLUME), 3);
    EXPECT_LE(SYSTEMINFO->GetOption(OPTION_SE_VOLUME), 9);
}

}  // namespace
