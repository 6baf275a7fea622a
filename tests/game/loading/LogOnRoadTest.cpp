// The road from the log-on to the main menu on the GUI built from the demo data, with the game's
// own client and screens against the local server over loopback: the log-on screen waits for
// the account's lists and hands over to the character screen, which shows the account's
// characters, has a new one checked and made by the server and an old one deleted, and plays the
// new one into the lobby under the main menu, which the lobby's screen brings over it; the option
// screen keeps a changed value.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include "Object/OrvoScene.h"
#include "OrvoGUIEvent.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "data/SystemInfo.h"
#include "game/gui/GuiStage.h"
#include "gui/StageTable.h"
#include "gui/inmatch/StageMission.h"
#include "gui/menu/StageCharacter.h"
#include "gui/menu/StageLogon.h"
#include "gui/menu/StageMenu.h"
#include "gui/menu/StageOption.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "loading/LoadingInstall.h"
#include "loading/LoadingModes.h"
#include "loading/LoadingState.h"
#include "loading/MatchSetup.h"
#include "loading/SingleRoom.h"
#include "lockstep/FrameSync.h"
#include "modes/MissionMode.h"
#include "platform/Clock.h"
#include "support/LockstepPeers.h"
#include "support/ServerTestSupport.h"
#include "system/GameClient.h"

namespace {

// The program's hooks as far as the road needs them: the GUI is there, the log-on result is
// kept, the single-player room and the loading state are reached as the program reaches them.
class RoadHooks final : public CGameClientHooks {
public:
    bool IsGuiLoaded() override { return GUIState() != nullptr; }
    void PostLoginResult(int32_t code, int32_t, int32_t) override { loggedOn = loggedOn || code == -1; }
    bool IsSingleRoomActive() override { return Loading_IsSingleRoomActive(); }
    void SingleRoomGameInit(uint32_t value) override { Loading_SingleRoomGameInit(value); }
    void LoadingLockstepStart() override { Loading_StartMatch(); }
    bool IsModeActive(int32_t type) override {
        CMatchMode* mode = CMatchMode::ForType(type);
        return mode != nullptr && mode->IsActive();
    }
    bool loggedOn = false;
};

// The practice mode as far as the passage sees it: a stage built in a few steps, and its state.
class ScriptedModes final : public CLoadingModeHooks {
public:
    int32_t BuildStage(int32_t modeType) override {
        built.push_back(modeType);
        return steps-- > 0 ? int32_t(built.size()) : -1;
    }
    ORVO_CState* GetModeState(int32_t modeType) override {
        handedTo = modeType;
        return &modeState;
    }
    int steps = 3;
    std::vector<int32_t> built;
    int32_t handedTo = 0;
    ORVO_CState modeState;
};

// A state that may have been scheduled leaves the scheduler before it goes.
void Unschedule(ORVO_CState& state) {
    if (state.GetStatus() != E_TASK_INVALID) state.Terminate(true);
}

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
        m_pFrameSync = std::make_unique<CFrameSync>(*m_pClient->PeerTransport(), platform::SystemClock(),
                                                    orvotest::WriteThreadMode(m_Settings, 0));
        m_pClient->SetFrameSync(m_pFrameSync.get());
        m_pRoom = std::make_unique<CSingleRoom>();
        m_pLoading = std::make_unique<CLoadingState>();
    }
    void TearDown() override {
        SetLoadingModeHooks(nullptr);
        Unschedule(m_Modes.modeState);
        for (ORVO_CState* state :
             {static_cast<ORVO_CState*>(m_pLoading.get()), static_cast<ORVO_CState*>(m_pRoom.get())})
            if (state != nullptr) Unschedule(*state);
        m_pLoading.reset();
        m_pRoom.reset();
        GuiStage::TearDown();
        // The exchange goes before the client whose transport it uses.
        if (m_pClient != nullptr) m_pClient->SetFrameSync(nullptr);
        m_pFrameSync.reset();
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

    // Runs a standalone state once, as its task would.
    static void Run(ORVO_CState& state) { state.Execute(0, 0, nullptr); }

    orvotest::LocalServer m_Server;
    orvotest::TempFolder m_Settings;
    RoadHooks m_Hooks;
    ScriptedModes m_Modes;
    CGameClient* m_pClient = nullptr;
    std::unique_ptr<CFrameSync> m_pFrameSync;
    std::unique_ptr<CSingleRoom> m_pRoom;
    std::unique_ptr<CLoadingState> m_pLoading;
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
    ASSERT_TRUE(Pump([&] { return state->CurrentMainStage() == STAGE_CHARACTER; }))
        << "channels " << logon->m_bChannelReady << " lists " << m_pClient->m_AccountDataRequests << " delay "
        << logon->m_nAutoEnterDelay << " slots " << Account().m_Chars[0].m_State
        << Account().m_Chars[0].m_DisplayFlag << " " << Account().m_Chars[1].m_State
        << Account().m_Chars[1].m_DisplayFlag << " stage " << state->CurrentMainStage() << " arg "
        << logon->GetEnterArgument();
    ASSERT_TRUE(Pump(SlotsShown));
    EXPECT_EQ(SlotOf(5001), 0);
    EXPECT_EQ(SlotOf(5002), 1);
    EXPECT_EQ(Account().GetCharacterNumber(2), -1);
    // The log-on screen's flight ends in the slot view.
    auto* screen = state->GetStageAs<CStageCharacter>(STAGE_CHARACTER);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Pump([&] { return screen->GetEnterArgument() == 4; }));
    EXPECT_FALSE(state->IsStageActive(STAGE_LOGON));
    Save("character.png");

    // A new character: a taken name is refused by the server's check, a free one made.
    screen->StartCreation();
    screen->ChooseDefaultCharacter();
    gui::SetText("gui_character_name_input_text", u"Mira");
    screen->CheckName();
    // The waiting box is a message too: the refusal is the box that says the name is taken.
    ASSERT_TRUE(Pump([&] {
        return state->IsStageActive(STAGE_MESSAGE) &&
               gui::Text("gui_message_text").rfind(GuiText(311), 0) == 0;
    }));
    state->SetStageActive(STAGE_MESSAGE, false);
    EXPECT_NE(screen->GetEnterArgument(), 12);
    gui::SetText("gui_character_name_input_text", u"Neo");
    screen->CheckName();
    ASSERT_TRUE(Pump([&] { return screen->GetEnterArgument() == 12; }));
    screen->CreateCharacter();
    ASSERT_TRUE(Pump([&] { return SlotOf(5102) == 2 && SlotsShown(); })) << GuiReports();
    EXPECT_TRUE(m_Server.Logged("new character 5102 'Neo'"));

    // Mira deleted: a wrongly typed code asks nothing, the shown one (in any case) asks, and the
    // answer deletes her on the server; the account's list comes back without her.
    Account().m_SelectedChar = 1;
    screen->OpenDeleteDialog();
    gui::SetText("gui_character_del_psw", u"????");
    screen->OnDeleteConfirm();
    EXPECT_FALSE(gui::IsShown("gui_character_msg"));
    state->SetStageActive(STAGE_MESSAGE, false);
    screen->OpenDeleteDialog();
    std::string typed = screen->m_szDeleteCode;
    for (char& c : typed) c = char(std::tolower(static_cast<unsigned char>(c)));
    gui::SetTextA("gui_character_del_psw", typed);
    screen->OnDeleteConfirm();
    EXPECT_TRUE(gui::IsShown("gui_character_msg"));
    screen->OnMessageYes();
    ASSERT_TRUE(Pump([&] { return SlotOf(5002) == -1 && SlotOf(5102) != -1 && SlotsShown(); }))
        << GuiReports();
    EXPECT_TRUE(m_Server.Logged("character 5002 deleted"));

    // Played: the lobby under the main menu.
    const int neo = SlotOf(5102);
    Account().m_SelectedChar = neo;
    screen->PlayCharacter();
    ASSERT_TRUE(Pump([&] { return state->CurrentMainStage() == STAGE_LOBBY; })) << GuiReports();
    EXPECT_EQ(screen->m_iConfirmedSlot, neo);
    // The lobby's screen brings the menu over it.
    state->ChangeStage(STAGE_MENU, 0);
    EXPECT_EQ(state->CurrentMainStage(), STAGE_LOBBY);
    for (int i = 0; i < 5; ++i) Frame();
    Save("menu.png");

    // The option screen from the menu; a confirmed sound page keeps its value.
    auto* menu = state->GetStageAs<CStageMenu>(STAGE_MENU);
    auto* option = state->GetStageAs<CStageOption>(STAGE_OPTION);
    menu->ChangeStage(STAGE_OPTION);
    ASSERT_TRUE(state->IsStageActive(STAGE_OPTION));
    option->m_Pages.OpenPage(2);
    option->m_Pages.SetValue(OPTION_BGM_VOLUME, 3);
    option->m_Pages.SetValue(OPTION_SE_VOLUME, 12);  // out of range: the default
    option->m_Pages.FillControls();
    option->m_Pages.Apply();
    EXPECT_EQ(SYSTEMINFO->GetOption(OPTION_BGM_VOLUME), 3);
    EXPECT_LE(SYSTEMINFO->GetOption(OPTION_SE_VOLUME), 9);
}

}  // namespace

namespace {

TEST_F(LogOnRoad, APracticeRoomOfOnesOwnLeadsThroughTheLoadingStateIntoTheMode) {
    m_pClient->Login(u"player1", u"orvo", nullptr, 0);
    ASSERT_TRUE(Pump([&] { return m_Hooks.loggedOn; }));
    m_pClient->SendSelectCharacter(5001);
    m_pClient->SendEnterLobby(1);
    ASSERT_TRUE(Pump([&] { return m_Server.Logged("entered lobby 1"); }));
    SetLoadingModeHooks(&m_Modes);

    // The room is made on the server with the practice's name and mode; the player is placed,
    // ready, and the server's game init fills the practice's player table.
    SYSTEMINFO->m_ModeType = MODE_PRACTICE;
    m_pRoom->SetAction(CSingleRoom::ACTION_ENTER);
    m_pRoom->SetMode(CSingleRoom::MODE_PRACTICE_ROOM);
    m_pRoom->ResetStep();
    Run(*m_pRoom);
    ASSERT_TRUE(m_pRoom->IsRunning());
    EXPECT_EQ(m_pLoading->m_nLoadingKind, CLoadingState::KIND_PRACTICE);
    ASSERT_TRUE(Pump([&] {
        Run(*m_pRoom);
        return m_pRoom->GetStep() > ORVO_STATE_RS_EXEC;
    })) << m_pRoom->GetStep();
    EXPECT_TRUE(m_Server.Logged("created room 1 'Practice' in lobby 1"));
    EXPECT_EQ(m_pRoom->GetRoomRecord().modeIndex, 5);
    const CMatchModeSetup& setup = MatchSetup(MODE_PRACTICE);
    ASSERT_EQ(setup.m_Players.size(), 1u);
    EXPECT_EQ(setup.m_Players.at(0).CharacterId(), 5001);
    while (m_pRoom->CheckStep() != -1) Run(*m_pRoom);
    EXPECT_FALSE(m_pRoom->IsRunning());

    // The loading state builds the stage step by step, reports itself loaded and waits for the
    // server's start, then hands over to the practice mode.
    m_pLoading->ResetStep();
    ASSERT_TRUE(Pump([&] {
        Run(*m_pLoading);
        return m_pLoading->CheckStep() == -1;
    })) << m_pLoading->GetStep()
        << " " << m_pLoading->m_nProgress;
    EXPECT_EQ(m_Modes.built, (std::vector<int32_t>{2, 2, 2, 2}));
    EXPECT_TRUE(m_Server.Logged("every player loaded"));
    EXPECT_EQ(m_Modes.handedTo, MODE_PRACTICE);
}

}  // namespace

namespace {

// The menu's mission button, played through: the GUI leaves for a mission room of one's own on
// the server, the loading state builds the mission mode's stage and hands over to the mode,
// whose mission screen lists the missions once the server's records are there and starts one;
// leaving the missions from the screen takes the room down and the loading state back to the
// GUI, which loads again.
TEST_F(LogOnRoad, TheMenusMissionButtonLeadsIntoTheMissionsAndBack) {
    m_pClient->Login(u"player1", u"orvo", nullptr, 0);
    ASSERT_TRUE(Pump([&] { return m_Hooks.loggedOn; }));
    m_pClient->SendSelectCharacter(5001);
    m_pClient->SendEnterLobby(1);
    ASSERT_TRUE(Pump([&] { return m_Server.Logged("entered lobby 1"); }));
    m_pClient->m_GameRunning = true;
    Load();
    MissionMode mission;
    // The states may be left scheduled when they go.
    struct Unscheduled {
        ORVO_CState& state;
        ~Unscheduled() { Unschedule(state); }
    } unscheduled{mission};
    CGUIState* state = GUIState();
    Unscheduled gui{*state};
    state->SetExitHandler(Loading_LeaveGui);
    state->ChangeStage(STAGE_MENU, 0);
    Frame();

    // The button of the first tab leaves the GUI for the mission's room.
    ORVOGUI::CWindow* button =
        ORVOGUI::CWindowManager::GetSingleton().GetWindow(ORVOGUI::StringFromUTF8("gui_menu_button0_1"));
    ASSERT_NE(button, nullptr);
    ORVOGUI::CMouseEventArgs click(button);
    click.m_nButton = 0;
    button->FireEvent(ORVOGUI::StringFromUTF8("MouseClick"), click, ORVOGUI::StringFromUTF8("Window"));
    EXPECT_EQ(SYSTEMINFO->m_ModeType, MODE_MISSION);
    while (state->CheckStep() != -1) Run(*state);
    // Each state runs here as the scheduler would run it once it was handed over.
    ASSERT_EQ(m_pRoom->GetStep(), ORVO_STATE_RS_INIT);
    Unschedule(*m_pRoom);
    Run(*m_pRoom);
    EXPECT_EQ(m_pLoading->m_nLoadingKind, CLoadingState::KIND_MISSION);
    ASSERT_TRUE(Pump([&] {
        Run(*m_pRoom);
        return m_pRoom->GetStep() > ORVO_STATE_RS_EXEC;
    }));
    EXPECT_TRUE(m_Server.Logged("'Mission' in lobby 1"));
    EXPECT_EQ(m_pRoom->GetRoomRecord().modeIndex, 7);
    while (m_pRoom->CheckStep() != -1) Run(*m_pRoom);

    // The mission stage, built step by step, then the server's start.
    Unschedule(*m_pLoading);
    m_pLoading->ResetStep();
    ASSERT_TRUE(Pump([&] {
        Run(*m_pLoading);
        return m_pLoading->CheckStep() == -1;
    })) << m_pLoading->m_nProgress;
    ASSERT_NE(mission.m_pStageActors, nullptr);
    ASSERT_NE(mission.ScreenLink().GetPanel(), nullptr);
    EXPECT_NE(mission.GetLocalPlayer(), nullptr);
    EXPECT_TRUE(ZURIRURI::IsExistentWidget("gui_mission_list"))
        << GuiReports();  // the screen's windows, in the match

    // The mode: the hub, the list once the records came, a mission started from the list.
    Unschedule(mission);
    mission.ResetStep();
    CMissionPanel* panel = mission.ScreenLink().GetPanel();
    ASSERT_TRUE(Pump([&] {
        Run(mission);
        return (panel->m_VisibleMask & 0x1) != 0;
    }));
    EXPECT_TRUE(mission.ScreenLink().HasRecords());
    // The first mission's cell is open to be chosen, on screen.
    EXPECT_TRUE(ZURIRURI::GetWidget("gui_mission_list_basic_select0").IsVisible(true));
    panel->m_SelectedCell = 0;
    ORVOGUI::CMouseEventArgs left(nullptr);
    left.m_nButton = 0;
    ASSERT_TRUE(panel->OnButtonStart(left));
    // The characters play their scripts in the scene's update, as the engine runs it each frame.
    ASSERT_TRUE(Pump([&] {
        Run(mission);
        if (mission.Scene().m_pScene != nullptr) mission.Scene().m_pScene->Update(1.0f / 60.0f, false, true);
        return mission.m_ProcessState == MISSIONSTATE_RUNNING;
    }));

    // Leaving from the screen ("To the lobby"): the mode ends and the room goes, then the GUI
    // comes back, on the lobby's room list even for missions started from another screen.
    state->SetPreviousMainStage(STAGE_STATUS);
    panel->OnButtonExit(left);
    ASSERT_TRUE(Pump([&] {
        Run(mission);
        return mission.CheckStep() == -1;
    }));
    EXPECT_EQ(m_pRoom->GetAction(), CSingleRoom::ACTION_LEAVE);
    Unschedule(*m_pRoom);
    Run(*m_pRoom);
    EXPECT_EQ(m_pLoading->m_nLoadingKind, CLoadingState::KIND_MISSION_BACK);
    // The GUI is not stepped again before the loading state hands over to it.
    const auto net = [&](const std::function<bool()>& done) {
        return orvotest::Until(
            [&] {
                m_Server.Step();
                m_pClient->UpdateFrame();
            },
            done);
    };
    ASSERT_TRUE(net([&] {
        Run(*m_pRoom);
        return m_pRoom->CheckStep() == -1;
    }));
    Unschedule(*m_pLoading);
    m_pLoading->ResetStep();
    ASSERT_TRUE(net([&] {
        Run(*m_pLoading);
        return m_pLoading->CheckStep() == -1;
    }));
    EXPECT_EQ(mission.m_pStageActors, nullptr);  // the stage went with the mode's exit
    Unschedule(*state);
    Enter();
    Frame();
    EXPECT_TRUE(state->IsLoaded());
    // "To the lobby" comes back on the lobby's room list.
    EXPECT_TRUE(state->IsStageActive(STAGE_ROOMLIST));
}

}  // namespace
