// The game program: brings the process up in its fixed order, runs the kernel's main loop and
// takes the process down again. Before the kernel starts: the program folder and the
// floating-point mode, the application object, the checks (language data, a single game,
// the launcher's handshake, the system font), the crash reporter, the window title, the
// network client and the frame exchange, and the login dialog. Then the kernel with the game
// window, the window hook and settings, the advertising system, and the loop, inside which the
// logo state finishes the start-up.
//
// A start-up that fails reports what failed and ends with a non-zero exit code, a log-on that
// fails (refused, no connection, no usable server list) one of its own with the reason; closing
// the login dialog ends the program with 0. A player script (ORVO_SCRIPT) is read first and
// played on the screens once the kernel runs; a refused or failed script ends the program with
// the script's status. The quit questions, the scripted player and SIGTERM or Ctrl+C end the
// program through the application object's request to end, which holds in a match too.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "AdvertisementSystem.h"
#include "Common/OrvoStringUtil.h"
#include "Igad/Igad.h"
#include "Object/OrvoScene.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "data/SystemInfo.h"
#include "gui/GUIState.h"
#include "gui/GuiScreens.h"
#include "gui/shared/ScriptedPlayer.h"
#include "gui/shared/StageKit.h"
#include "hud/HudBuilder.h"
#include "kernel/FrameController.h"
#include "kernel/KernelSeams.h"
#include "kernel/OrvoGLExt/OrvoGLBridge.h"
#include "kernel/PyCodeBuf.h"
#include "kernel/ime.h"
#include "kernel/input.h"
#include "kernel/print.h"
#include "kernel/scheduler.h"
#include "kernel/system.h"
#include "kernel/window.h"
#include "loading/LoadingInstall.h"
#include "lockstep/FrameSync.h"
#include "match/MatchHash.h"
#include "match/MatchMode.h"
#include "match/ReplayPlayback.h"
#include "modes/ModeObjects.h"
#include "platform/Clock.h"
#include "platform/MessagePump.h"
#include "platform/Path.h"
#include "platform/ProgramInfo.h"
#include "platform/Report.h"
#include "platform/TextCodec.h"
#include "platform/UserFolders.h"
#include "platform/Window.h"
#include "state/GameContext.h"
#include "system/DeferredEventTask.h"
#include "system/GameApp.h"
#include "system/GameClient.h"
#include "system/GameIni.h"
#include "system/GameStart.h"
#include "system/GameSystem.h"
#include "system/GameWindowHook.h"
#include "system/LoginDialog.h"
#include "system/LogoState.h"
#include "system/StartFailure.h"
#include "system/WindowIcon.h"

namespace {

// Exit codes of a start-up that could not go on.
enum EStartFailure {
    START_NO_LANGUAGE = 2,
    START_ALREADY_RUNNING = 3,
    START_NO_LAUNCHER = 4,
    START_NO_FONT = 5,
    START_NO_CLIENT = 6,
    START_LOGON_REFUSED = 7,
    START_LOGON_NO_CONNECTION = 8,
    START_LOGON_NO_SERVER_LIST = 9,
    START_LOGON_NO_VIEW = 10,
};

EStartFailure LogOnFailure(ELoginOutcome outcome) {
    switch (outcome) {
        case ELoginOutcome::Refused:
            return START_LOGON_REFUSED;
        case ELoginOutcome::NoServerList:
            return START_LOGON_NO_SERVER_LIST;
        case ELoginOutcome::NoView:
            return START_LOGON_NO_VIEW;
        default:
            return START_LOGON_NO_CONNECTION;
    }
}

// The program's version (the launcher and the server compare it).
constexpr int32_t kVersion[4] = {ORVO_GAME_VERSION_MAJOR, ORVO_GAME_VERSION_MINOR, ORVO_GAME_VERSION_BUILD,
                                 ORVO_GAME_VERSION_REVISION};

// The frame exchange reaches the peers through the current game client, which the login dialog
// may replace: the transport asks for it at each send.
class CCurrentClientTransport final : public CFrameTransport {
public:
    void SendToPeer(int32_t userId, const uint8_t* data, uint32_t length) override {
        if (GAMECLIENT != nullptr) GAMECLIENT->PeerTransport()->SendToPeer(userId, data, length);
    }
    void SendToAllPeers(const uint8_t* data, uint32_t length, uint32_t repeat) override {
        if (GAMECLIENT != nullptr) GAMECLIENT->PeerTransport()->SendToAllPeers(data, length, repeat);
    }
};
CCurrentClientTransport g_Transport;

// What the game client asks of the shell: the log-on's answers to the wait dialog, the step
// requests and logic-rate changes to the game system routine, the current scene's step.
class CShellClientHooks final : public CGameClientHooks {
public:
    bool IsGuiLoaded() override { return GUIState() != nullptr && GUIState()->IsLoaded(); }
    // The item replies (purchases, wearing, unwrapping, repairs, the prize draw) reach the
    // screens through the client's deferred-event queue, run once a logic frame by the kernel.
    bool ScheduleDeferredEvents() override {
        CDeferredEventTask* task = GAMECLIENT != nullptr ? GAMECLIENT->DeferredEvents() : nullptr;
        if (task == nullptr) return false;
        if (task->GetStatus() == E_TASK_INVALID) ORVO_ScheduleTaskS(E_TASK_FRAME, task, 0, 0, 1, nullptr);
        return task->GetStatus() != E_TASK_INVALID;
    }
    void TerminateDeferredEvents() override {
        CDeferredEventTask* task = GAMECLIENT != nullptr ? GAMECLIENT->DeferredEvents() : nullptr;
        if (task != nullptr && task->GetStatus() != E_TASK_INVALID) task->Terminate(true);
    }
    void RoomGameInit(uint32_t value) override { Gui_Screens().RoomGameInit(value); }
    void ShowMessageLocked(uint32_t text) override { Gui_Screens().ShowMessageLocked(text); }
    void PostLoginResult(int32_t kind, int32_t code, int32_t value) override {
        CLoginWaitDialog::PostResult(kind, code, value);
    }
    void PostFrameEvent(bool available) override {
        if (GameSystem() != nullptr) GameSystem()->PostStep(available ? 1 : 0);
    }
    void UpdateCurrentScene(float time) override {
        if (GameSystem() != nullptr && GameSystem()->GetScene() != nullptr)
            GameSystem()->GetScene()->Update(time, false, true);
    }
    void LogicFrameStepped(const CGameClient& client, int32_t frameIndex) override {
        MatchHash_PrintFrame(&client, frameIndex);
    }
    void RaiseLogicRate() override {
        if (GameSystem() != nullptr) GameSystem()->IncreaseFps();
    }
    void LowerLogicRate() override {
        if (GameSystem() != nullptr) GameSystem()->DecreaseFps();
    }
    void ResetLogicRate() override {
        if (GameSystem() != nullptr) GameSystem()->ResetFps();
    }
    // The current match mode of a type and the replay stepper (none until they exist).
    bool IsModeActive(int32_t type) override {
        CMatchMode* mode = CMatchMode::ForType(type);
        return mode != nullptr && mode->IsActive();
    }
    int32_t GetModeMatchState(int32_t type) override {
        CMatchMode* mode = CMatchMode::ForType(type);
        return mode != nullptr ? mode->m_MatchState : 0;
    }
    void ModeMatchResult(int32_t type, const uint8_t* record) override {
        if (CMatchMode* mode = CMatchMode::ForType(type)) mode->OnMatchResult(record);
    }
    void ModeFramesResumed(int32_t type) override {
        if (CMatchMode* mode = CMatchMode::ForType(type)) mode->OnFramesResumed();
    }
    void ModeFramesStalled(int32_t type) override {
        if (CMatchMode* mode = CMatchMode::ForType(type)) mode->OnFramesStalled();
    }
    void ModeDisconnected(int32_t type, int32_t kind) override {
        if (CMatchMode* mode = CMatchMode::ForType(type)) mode->OnDisconnected(kind);
    }
    void ModeDispatchRecordedCommands(int32_t type) override {
        if (CMatchMode* mode = CMatchMode::ForType(type)) mode->Commands().DispatchRecordedCommands();
    }
    bool StepReplay() override { return REPLAYPLAYBACK != nullptr && REPLAYPLAYBACK->Step() != 0; }
    // The single-player room and the loading state.
    bool IsSingleRoomActive() override { return Loading_IsSingleRoomActive(); }
    void SingleRoomGameInit(uint32_t value) override { Loading_SingleRoomGameInit(value); }
    void SingleRoomRequestLeave() override { Loading_SingleRoomRequestLeave(); }
    void LoadingLockstepStart() override { Loading_StartMatch(); }
    void LoadingPlayerLoaded(uint8_t player) override { Loading_PlayerLoaded(player); }
    void SetWindowTitle(const std::string& title) override { ORVO_SetGameWinTitle(title.c_str()); }
    void GetFileVersion(int32_t version[4]) override {
        for (int i = 0; i < 4; ++i) version[i] = kVersion[i];
    }
};
CShellClientHooks g_ClientHooks;

// The screens: the GUI's (the login wait dialog's queue places go through them too).
CGameClient* NewGameClient() {
    CGameClient* client = OrvoGameContext().Make<CGameClient>(nullptr, nullptr);
    client->SetHooks(&g_ClientHooks);
    Loading_InstallScreens(client);
    return client;
}

void DeleteApp() {
    // The frame exchange made before the log-on goes with the application when the game ends
    // before its logo state took it over (a failed or closed log-on); the logo state's own
    // shut-down deletes it otherwise.
    OrvoGameContext().Drop<CFrameSync>();
    delete GameApp();
}

// A message box as a report: the texts are shown as they are, never used as formats.
void ReportBox(const char16_t* caption, const char16_t* text) {
    platform::ShowMessageBox(std::u16string_view(caption), std::u16string_view(text),
                             platform::MessageIcon::None);
}

int FailStart(EStartFailure code, const char* what) {
    platform::Reportf(platform::ReportLevel::Error, platform::ReportChannel::Console, "Game: %s\n", what);
    DeleteApp();
    return code;
}

// A request to end the program from outside (the session ends, Ctrl+C in a terminal). Once the
// kernel runs, the program ends after the frame that sees it, in its shut-down order (the
// application object takes it on every frame, in a match and in a held replay too). Before,
// during the log-on, nothing of the game's is up to be shut down and the log-on's views may be
// blocked in a wait or a read: the program ends at once, with the status a script gives a
// program that ends before it.
volatile std::sig_atomic_t g_bKernelStarted = 0;
volatile std::sig_atomic_t g_nLogOnEndStatus = 0;

// The number in decimal at `out` (room for 11 characters), for a signal handler; its length.
size_t DecimalText(long number, char* out) {
    char digits[12];
    size_t count = 0;
    const bool negative = number < 0;
    unsigned long rest =
        negative ? 0ul - static_cast<unsigned long>(number) : static_cast<unsigned long>(number);
    do {
        digits[count++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0 && count < sizeof digits);
    size_t length = 0;
    if (negative) out[length++] = '-';
    while (count > 0) out[length++] = digits[--count];
    return length;
}

// Which signal asked, and the process that sent it, are told: a run ended from outside is not
// one that hung.
void OnQuitSignal(int signal, siginfo_t* info, void*) {
    const int sender = info != nullptr ? int(info->si_pid) : 0;
    if (g_bKernelStarted == 0) {
        char text[96] = "Game: asked to end during the log-on by signal ";
        size_t length = std::strlen(text);
        length += DecimalText(signal, text + length);
        static const char kFrom[] = " from process ";
        std::memcpy(text + length, kFrom, sizeof kFrom - 1);
        length += sizeof kFrom - 1;
        length += DecimalText(sender, text + length);
        text[length++] = '\n';
        const ssize_t written = write(STDOUT_FILENO, text, length);
        (void)written;
        _exit(g_nLogOnEndStatus);
    }
    GameApp_RequestEndBySignal(signal, sender);
}

void InstallQuitSignals() {
    struct sigaction action = {};
    action.sa_sigaction = OnQuitSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// ---- Login callbacks ----

int32_t LoginConnect(const char16_t* account, const char16_t* password, const char16_t*, const char* address,
                     int32_t port, uintptr_t) {
    const std::string ini = "./client.ini";
    const unsigned packFrames = OrvoStringConverter::ToUInt(
        OrvoString(GameIni_ReadString(ini, "LoginInfo", "Packframe", "3", 40).c_str()));
    const unsigned quickLevel = OrvoStringConverter::ToUInt(
        OrvoString(GameIni_ReadString(ini, "LoginInfo", "Quicklevel", "0", 40).c_str()));
    const float delayRate = OrvoStringConverter::ToFloat(
        OrvoString(GameIni_ReadString(ini, "LoginInfo", "Delayrate", "0.7", 40).c_str()));
    CGameClient* client = GAMECLIENT;
    if (client == nullptr) return 1;
    client->m_LoginFailureReported = false;
    client->m_WaitStarted = false;
    const bool connecting = port > 0 && port <= 0xFFFF &&
                            client->SetServer(address != nullptr ? address : "", uint16_t(port), 0,
                                              packFrames, quickLevel, delayRate);
    if (!connecting) {
        // A server that cannot even be asked answers at once, so the wait never hangs on it.
        if (!client->m_LoginFailureReported) {
            client->m_LoginFailureReported = true;
            CLoginWaitDialog::PostResult(-2, -1, 0);
        }
        return 0;
    }
    client->Login(account, password, nullptr, 0);
    return 0;
}

// A script whose limit the log-on's wait passes has failed: the program ends at once, as a quit
// signal ends it during the log-on.
void CountLogOnTick() {
    if (ScriptedPlayer_LogOnTick()) return;
    std::fflush(nullptr);
    _exit(kScriptFailedStatus);
}

int32_t LoginPoll(uintptr_t) {
    CountLogOnTick();
    CGameClient* client = GAMECLIENT;
    if (client == nullptr) return 0;
    if (!client->m_LoginFailureReported) client->UpdateFrame();
    if (client->m_WaitStarted) client->SendWaitPoll();
    return 0;
}

// A client that would not read (its failure is told already) has no answer to take.
int32_t LoginAnswer(uintptr_t) {
    CGameClient* client = GAMECLIENT;
    return client != nullptr && !client->m_LoginFailureReported && client->WaitForTraffic(0) ? 1 : 0;
}

int32_t LoginConnected(uintptr_t) {
    CGameClient* client = GAMECLIENT;
    return client != nullptr && client->IsTcpConnected() ? 1 : 0;
}

int32_t LoginIdle(uintptr_t) {
    CountLogOnTick();
    return 0;
}

int32_t LoginCancel(uintptr_t) {
    if (CGameClient* client = GAMECLIENT) {
        client->Disconnect();
        OrvoGameContext().Drop<CGameClient>();
        if (FRAMESYNC != nullptr) FRAMESYNC->Init(nullptr);
    }
    return NewGameClient() != nullptr ? 1 : 0;
}

// Full screen covers the display at its own size, whatever size the log-on chose: another one
// is said on the console and in the console log, which a player without a terminal has.
void UpdateWinSizeForFullScr(int32_t chosenWidth, int32_t chosenHeight) {
    int width = 0, height = 0;
    if (!platform::GetDesktopSize(width, height)) return;
    ORVO_SetGameWinPos(0, 0, width, height);
    ORVO_SetGameWinClientSize(width, height);
    ORVO_Print("\nUpdateWinSizeForFullScr: w=%d, h=%d\n\n", width, height);
    if (width == chosenWidth && height == chosenHeight) return;
    const std::string text = "Game: full screen covers the display at its own " + std::to_string(width) +
                             " x " + std::to_string(height) + ", not the " + std::to_string(chosenWidth) +
                             " x " + std::to_string(chosenHeight) + " chosen at the log-on\n";
    platform::Report(platform::ReportLevel::Warning, platform::ReportChannel::Console, text);
}

void StartConsoleLog() {
    const std::string logs = platform::UserStateFolder();
    if (!platform::MakeUserFolder(logs)) return;
    const std::string log = logs + "/console.html";
    std::rename(log.c_str(), (logs + "/console.previous.html").c_str());
    ORVO_StartConsoleLog(log.c_str(), 0, true, 12, "serif");
}

std::string CommandLineOf(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

}  // namespace

constexpr char kUsage[] =
    "usage: Game [/L:] [/N:account] [/S:group] [-window | -fullscreen | -debug ...]\n"
    "       Game --help | --version\n"
    "The game: started by the launcher (launch) or by orvo_gamestart, which make the handshake it\n"
    "needs, in its installation folder (or ORVO_GAME_FOLDER). It asks for the log-on in its window\n"
    "where there is a display, at the terminal otherwise; ORVO_LOGIN_ACCOUNT and a password\n"
    "(ORVO_LOGIN_PASSWORD, _FD or _FILE) log on without asking, ORVO_SCRIPT plays a player script.\n"
    "Options, replays and pictures are kept in the XDG folders (~/.config/orvo, ~/.local/share/orvo,\n"
    "the pictures folder); the installation folder is only read.\n";

int main(int argc, char** argv) {
    // The rest of the arguments are the log-on's: only the first one is looked at.
    if (argc >= 2 && platform::AnswerProgramInfo(2, argv, "Game", kUsage)) return 0;
    // The game's state lives as long as the program: what the start-up makes publishes itself here.
    CGameContextScope gameState;
    const std::string commandLine = CommandLineOf(argc, argv);
    // A debug run (the kernel's console) shows the detail reports too: loading chatter that a
    // normal run keeps off its standard error.
    if (commandLine == "-debug") platform::ShowDetailReports(true);
    if (!ScriptedPlayer_Load()) return kScriptFailedStatus;
    // A scripted run has nobody to close a box on the screen.
    SetStartFailureBoxShown(!ScriptedPlayer_IsLoaded());
    g_nLogOnEndStatus = ScriptedPlayer_IsLoaded() ? kScriptFailedStatus : 0;
    InstallQuitSignals();
    // 1-2: the program folder and the floating-point mode.
    const std::string folder = GameProgramFolder();
    if (!platform::ChangeCurrentFolder(folder)) {
        platform::Reportf(platform::ReportLevel::Error, platform::ReportChannel::Console,
                          "Game: cannot enter the program folder \"%s\"\n", folder.c_str());
        return 1;
    }
    GameFpuLoad();
    platform::WriteDebugOutput("fpu:127\n", platform::ReportLevel::Detail);

    // 3: the application object (a missing configuration module ends the process here).
    CGameApp* app = new CGameApp(".");
    // The engine's configuration, which names its plug-ins and data folders, is a start-up file
    // like the data modules: the engine would meet a damaged one only after the log-on, and end
    // the program with a failed check.
    if (const OrvoString fault = OrvoResourceGroupManager::CheckConfigurationFile(); !fault.IsEmpty()) {
        EndWithDamagedFile(OrvoResourceGroupManager::GetConfigurationFile().c_str(), fault.c_str());
        DeleteApp();
        return kStartDamagedFileStatus;
    }

    // 4: the language data.
    if (!app->HasLanguageFolder()) {
        std::u16string text = app->GetText(108);
        ReportBox(app->GetText(103), text.c_str());
        return FailStart(START_NO_LANGUAGE, "the language folder and its pack are missing");
    }
    // A second game would share the first one's files and account: it stops here.
    static platform::NamedObject instance;
    if (!HoldGameInstance(instance)) return FailStart(START_ALREADY_RUNNING, "another game is running");
    // The console's log is the player's, not the installation's, which is only read; the one of
    // the session before stays beside it, for a player who tells what went wrong after a restart.
    // It opens once this game is the only one (a second one would put the first one's log away)
    // and before the log-on, whose refusals a player without a terminal reads only there.
    StartConsoleLog();
    // 5: the launcher's handshake; the semaphore stays open for the life of the process.
    static platform::NamedSemaphore handshake;
    if (!OpenLauncherHandshake(handshake)) {
        std::u16string text = app->GetText(105);
        ReportBox(app->GetText(103), text.c_str());
        return FailStart(START_NO_LAUNCHER, "the launcher's handshake \"vant_game\" is missing");
    }
    // 6: the system font of the language.
    std::string fontFolder, fontFile;
    const bool fontFound = FindSystemFont(app->GetLanguageId(), fontFolder, fontFile);
    SetGameFontFolder(fontFolder.c_str());
    if (!fontFound) {
        const std::string text = std::string(app->GetTextA(23)) + fontFile;
        const std::string caption = app->GetTextA(24);
        platform::ShowMessageBox(caption, text, platform::MessageIcon::None);
        return FailStart(START_NO_FONT, "the system font is missing");
    }
    // 7-9.
    GameFpuCheckpoint();
    std::srand(unsigned(std::time(nullptr)));
    const int crashReporter = CCrashReporter::Install(app->GetTextA(100), app->GetTextA(101));
    GameFpuCheckpoint();
    // 10: the title.
    std::string title = GameClient_FormatTitle(app->GetTextA(216), kVersion, "");
    if (title.size() > 99) title.resize(99);

    // 11: the network client and the frame exchange of matches; the GUI it talks to.
    Loading_Install();
    Hud_Install();
    if (NewGameClient() == nullptr) return FailStart(START_NO_CLIENT, "the network client cannot be made");
    OrvoGameContext().Make<CFrameSync>(g_Transport, platform::SystemClock());

    // 12-13: the login dialog.
    LoginParams params;
    params.m_pfnLogin = LoginConnect;
    params.m_pfnPoll = LoginPoll;
    params.m_pfnIdle = LoginIdle;
    params.m_pfnCancel = LoginCancel;
    params.m_pfnAnswer = LoginAnswer;
    params.m_pfnConnected = LoginConnected;
    params.m_UserData = 0;
    params.m_CommandLine = commandLine.c_str();
    SetLoginFileVersion(kVersion[0], kVersion[1], kVersion[2], kVersion[3]);
    SystemInfo_RegisterFileVersion(uint16_t(kVersion[0]), uint16_t(kVersion[1]), uint16_t(kVersion[2]),
                                   uint16_t(kVersion[3]));
    ReadFileVersion();
    GameFpuCheckpoint();
    CLoginResult login;
    if (!RunLoginDialog(params, &login)) {
        if (login.m_eOutcome != ELoginOutcome::Closed) {
            std::string why = "the log-on failed: " + platform::Utf16ToUtf8(login.m_strMessage);
            while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
            return FailStart(LogOnFailure(login.m_eOutcome), why.c_str());
        }
        platform::Printf("Game: the log-on was closed\n");
        DeleteApp();
        return 0;
    }

    // 14-17: the kernel with the game window.
    g_bKernelStarted = 1;
    GameFpuCheckpoint();
    ORVO_InitForCppUser();
    GameFpuCheckpoint();
    int32_t width = 800, height = 600;
    GameWindowSize(params.m_Resolution, width, height);
    app->m_WindowWidth = width;
    app->m_WindowHeight = height;
    const CGameWindowMode mode = GameWindowModeFor(commandLine, params.m_Windowed != 0, app->m_Edition);
    {
        ORVO_CCrWinArg windowArgs(nullptr, mode.style, 0, nullptr);
        ORVO_CInitArg initArgs(nullptr);
        initArgs.SetCrWinArg(&windowArgs);
        initArgs.Register(mode.topmost, mode.fakeFullScreen);
        app->Init(mode.console, mode.console, E_CSA_ALL_INFO, false, 800, 600, nullptr);
        if (mode.fitMonitor) UpdateWinSizeForFullScr(width, height);
        initArgs.SetCrWinArg(nullptr);
    }
    // 18-21: the window hook and settings.
    ORVO_RedirectSysStdOutToDebugWin(true);
    ORVO_RedirectSysStdErrToDebugWin(true);
    ORVO_SetGameWndProcCB(GameWndProcHook);
    ORVO_SetImeTimePriority(false);
    ORVO_SetImeAware(false);
    ORVO_SetImeChangeCandPageSize(true, 6);
    GameFpuCheckpoint();
    if (app->GetLanguageId() != 1033) ORVO_PreLoadInputLanguage(true, E_IME_IS_CHINESE);
    GameFpuCheckpoint();
    // A window (the log-on's choice, or -window and -debug whatever the log-on said) has the
    // chosen resolution, placed where no other game's window on the display is.
    if (params.m_Windowed != 0 || !mode.fakeFullScreen) {
        int x = 0, y = 0;
        platform::FindPlaceApart(width, height, x, y);
        ORVO_SetGameWinPos(x, y, width, height);
        ORVO_SetGameWinClientSize(width, height);
    }
    ORVO_SetPrintPermitLevel(0, 10000);
    ORVO_SetCursorShow(false);
    ORVO_SetGameWinTitle(title.c_str());
    WindowIcon_Apply(KernelGamePlatformWindow(), kWindowIconFile);
    ORVO_Print("%s\n\n", title.c_str());
    GameFpuCheckpoint();
    // 22-23: the advertising system, then the main loop.
    InitIGAD(app->m_Edition);
    app->SetAdvertHooks(ADV_Update, IgadSwitchZone);
    // The AI, the match modes and the replay controller live for the whole program.
    MatchModes_CreateObjects();
    // The quit questions, the terminal message box and the scripted player end the program as a
    // request to end does: a match's window would refuse its close.
    stagekit::SetQuitHandler([] { GameApp_RequestEnd("quit"); });
    ScriptedPlayer_Start();
    app->Run();

    // Shut-down.
    ReleaseIGAD();
    MatchModes_DestroyObjects();
    DestroyGameObjects();
    // The client ends its deferred events with the kernel's tasks, which go with the kernel.
    OrvoGameContext().Drop<CGameClient>();
    app->Term();
    DeleteApp();
    CCrashReporter::Uninstall(crashReporter);
    // The rest of the game's state (the lobby's lists, the AI, the configuration table ...)
    // goes while the kernel is still up.
    gameState.Context().DropAll();
    // What the kernel keeps to the end of the process (its units, window, devices and engine)
    // goes before the process's static objects do.
    ORVO_ReleaseKernelResources();
    platform::Printf("Game: ended\n");
    ORVO_CloseConsoleLog();
    return ScriptedPlayer_ExitStatus();
}
