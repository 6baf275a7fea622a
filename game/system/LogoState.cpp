/*
 * Takes the start-up from the first data pack to the running GUI as one kernel state. InitCB
 * builds the system objects and the splash; OpenCB and then ExecCB share the counter m_nProgress,
 * which picks the work of each call and also sets the length of the gauge. Once the GUI shell
 * reports its load over, ShutCB waits for the opening movie, if one plays, and ExitCB schedules
 * the GUI state before it takes the splash down. The creation lists called on the way fill the
 * shared game context, and DestroyGameObjects is their shut-down counterpart. CGameAssert treats
 * damaged files differently once loading is done.
 */
#include "system/LogoState.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoScene.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "api/ZuriRURIMain.h"
#include "common/CountedBuffer.h"
#include "data/GameObjects.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "kernel/FrameController.h"
#include "kernel/parsexml.h"
#include "kernel/print.h"
#include "kernel/scheduler.h"
#include "lockstep/FrameSync.h"
#include "platform/Clock.h"
#include "platform/Module.h"
#include "platform/Report.h"
#include "platform/TextCodec.h"
#include "platform/Window.h"
#include "system/GameApp.h"
#include "system/GameClient.h"
#include "system/GameIni.h"
#include "system/GameSystem.h"
#include "system/GuiShell.h"
#include "system/HintDialog.h"
#include "system/MatchCommandObjects.h"
#include "system/NetCommand.h"
#include "system/OrvoMovieTexture.h"
#include "system/ReplayRecorder.h"
#include "system/ScreenOverlay.h"
#include "system/SoundManager.h"
#include "system/StartFailure.h"
#include "system/network.h"

namespace {

constexpr const char* kDataPack = "data00.dll";
constexpr const char* kOpeningMovie = "Resource/movie/Opening.mpg";
constexpr float kScreenWidth = 800;
constexpr float kScreenHeight = 600;
// Places in the pictures are written in pixels and divided by this, since texture coordinates run
// from 0 to 1: pixel 512 becomes 0.5.
constexpr float kTexturePixels = 1024;

// Keys and defaults pair up by index, and the index fixes the use: 0 is the first splash, 1
// replaces it at progress 5 and 2 at progress 7. Picture 2 is also the texture the gauge parts are
// cut from.
constexpr const char* kPictureKeys[3] = {"logo0", "logo1", "logo2"};
constexpr const char* kPictureDefaults[3] = {"logo_00.png", "logo_01.png", "logo_02.png"};

// The shell's objects that nothing else names, a part of the game's context.
struct CShellObjects {
    // Made by CreateSystemObjects and marked as started by ExecCB; DestroyGameObjects resets the
    // two networks but leaves this one in place.
    std::unique_ptr<CGameAssert> m_pAssert;
    std::unique_ptr<CMatchNetwork> m_pServerNetwork;
    std::unique_ptr<CMatchNetwork> m_pLocalNetwork;
};

CShellObjects& Shell() {
    return OrvoGameContext().Part<CShellObjects>();
}

// Can be null, so each caller tests the pointer before it touches a group.
OrvoResourceGroupManager* ResourceGroups() {
    return OrvoResourceGroupManager::GetSingletonPtr();
}

// A missing SETTINGS or a width of 0 or less gives 800. SETTINGS is made in CreateSystemObjects,
// so a call before that gets the fallback; ScreenH follows the same rule.
float ScreenW() {
    return SETTINGS != nullptr && SETTINGS->m_ScreenWidth > 0 ? float(SETTINGS->m_ScreenWidth) : kScreenWidth;
}

float ScreenH() {
    return SETTINGS != nullptr && SETTINGS->m_ScreenHeight > 0 ? float(SETTINGS->m_ScreenHeight)
                                                               : kScreenHeight;
}

}  // namespace

// =============================================================================================
// Event handler

CLogoEventHandler::CLogoEventHandler(CLogoState& state) : ORVO_COnBasicEvent(0, "Unknown"), m_State(state) {}

unsigned CLogoEventHandler::OnKeyboardKeyUp(ORVO_UEvent*) {
    return SkipMovie();
}

unsigned CLogoEventHandler::OnMouseClick(ORVO_UEvent*) {
    return SkipMovie();
}

// Input counts only in the shut step, where ShutCB polls the flag. A key released while the
// screens still load leaves m_bMovieContinues true, so it cannot skip a movie that has not begun.
// The result is 1 either way.
unsigned CLogoEventHandler::SkipMovie() {
    if (m_State.CheckStep() == ORVO_STATE_RS_SHUT) m_State.m_bMovieContinues = false;
    return 1;
}

// =============================================================================================
// Geometry

CLogoCrop LogoCropFor(int32_t width, int32_t height) {
    CLogoCrop crop{0, 0, kScreenWidth, kScreenHeight};
    // An empty window gets the whole picture, and it must do so before the divisions by w and h
    // below.
    if (width <= 0 || height <= 0) return crop;
    const float w = float(width), h = float(height);
    // 800 x 600 and 1024 x 768 both give exactly 0.75, take neither branch and keep the full
    // picture. Other shapes change one axis only, by the same amount at both ends.
    const float ratio = h / w;
    if (ratio < 0.75f) {
        crop.y0 = (0.75f * w - h) * kScreenHeight / h * 0.5f;
        crop.y1 = kScreenHeight - crop.y0;
    } else if (ratio > 0.75f) {
        crop.x0 = (h * 4.0f / 3.0f - w) * kScreenWidth / w * 0.5f;
        crop.x1 = kScreenWidth - crop.x0;
    }
    return crop;
}

// =============================================================================================
// The state

CLogoState::CLogoState() {
    // The handler exists from here on but is registered only in InitCB. It holds a reference to
    // this state, which owns it, so the two end together.
    m_pEventHandler = std::make_unique<CLogoEventHandler>(*this);
    for (int i = 0; i < 3; ++i) m_PictureNames[i] = kPictureDefaults[i];
}

CLogoState::~CLogoState() = default;

void CLogoState::ReadPictureNames() {
    // Without an application object the ini file is looked for in the current folder. Each key has
    // its own default, so a file that names only logo1 changes just the second picture.
    const std::string folder = GameApp() != nullptr ? GameApp()->GetFolder() : std::string(".");
    for (int i = 0; i < 3; ++i)
        m_PictureNames[i] =
            GameIni_ReadString(folder + "/logo.ini", "LogoInfo", kPictureKeys[i], kPictureDefaults[i], 40);
}

// The gauge parts lie on one rectangle and differ in layer and in the texture rows v0 to v1, which
// sit below the 600 rows used for the splash. Positions are 800 x 600 units scaled to the screen,
// with y going negative downwards: at 1600 x 1200 the left edge 581 becomes 1162 and the edge -554
// becomes -1108.
Orvo2DRect* CLogoState::MakeGaugePart(const char* name, int layer, float v0, float v1) {
    const float w = ScreenW(), h = ScreenH();
    auto* part = new Orvo2DRect(OrvoString(name));
    part->SetTexture(OrvoString(m_PictureNames[2].c_str()));
    part->SetXY(581 * w / 800, -554 * h / 600, 789 * w / 800, -587 * h / 600);
    part->SetUV(409 / kTexturePixels, v0 / kTexturePixels, 615 / kTexturePixels, v1 / kTexturePixels);
    part->SetRenderLayer(ORVORENDERLAYER(layer));
    // Stays hidden until ExecCB calls ShowGauge at progress 5, although SetProgressBar sets the
    // bar's length before that.
    part->EnableRender(false);
    part->EnableUpdate(false);
    *m_pPreloadingView << part;
    return part;
}

// Progress works as a percentage. Each point adds 2.08 units of width and 2.06 texture pixels, so
// the bar is uncovered rather than stretched. At 50 on an 800-wide screen the right edge is 581 +
// 104 = 685 and the right texture column 409 + 103 = 512; at 100 they reach 789 and 615, the full
// part as MakeGaugePart lays it out.
void CLogoState::SetProgressBar(int32_t progress) {
    if (m_pGaugeBar == nullptr) return;
    const float w = ScreenW(), h = ScreenH();
    const float p = float(progress);
    m_pGaugeBar->SetXY(581 * w / 800, -554 * h / 600, 581 * w / 800 + p * w * 208 / 80000, -587 * h / 600);
    m_pGaugeBar->SetUV(409 / kTexturePixels, 635 / kTexturePixels, (409 + 2.06f * p) / kTexturePixels,
                       668 / kTexturePixels);
}

void CLogoState::ShowGauge(bool shown) {
    for (Orvo2DRect* part : {m_pGaugeBackground, m_pGaugeBar, m_pGaugeCover}) {
        if (part == nullptr) continue;
        part->EnableRender(shown);
        part->EnableUpdate(shown);
    }
}

void CLogoState::UpdateScene() {
    if (GameSystem() == nullptr || GameSystem()->GetOwnScene() == nullptr) return;
    // The scene advances by one nominal frame, 1/60 s at a rate of 60, whatever time the frame
    // really took, so a long load step does not make it jump.
    const float rate = SETTINGS != nullptr && SETTINGS->GetFps() > 0 ? float(SETTINGS->GetFps()) : 60.0f;
    GameSystem()->GetOwnScene()->Update(1.0f / rate, false, true);
}

void CLogoState::InitCB() {
    m_pEventHandler->Register();
    ORVO_SetLoadXmlFromPack(true);
    // The pack holds every screen and the engine's documents: a game without it would show a
    // sky and nothing to go on with.
    if (!ORVO_LoadXdbPack(kDataPack, true) || !ZURIRURI::LoadXdbPack(kDataPack, true)) {
        // An empty answer is taken to mean that the file could be read, so the message blames its
        // contents instead.
        const std::string why = WhyUnreadable(kDataPack);
        EndWithDamagedFile(kDataPack,
                           why.empty() ? "is damaged (its tables or data do not match its header)" : why);
        return;
    }
    // Has to come before the rest: it makes SETTINGS, which ScreenW, ScreenH and the frame rate
    // read, and the game system whose scene takes the view. When the pack fails, the return above
    // leaves all of this unmade.
    CreateSystemObjects();

    CGameApp* app = GameApp();
    ReadPictureNames();
    if (OrvoResourceGroupManager* groups = ResourceGroups()) {
        groups->CreateResourceGroup(OrvoString("logo"));
        const std::string location =
            std::string(app != nullptr ? app->GetLanguageFolder() : "./Resource/1033") + "/logo";
        groups->AddResourceLocation(OrvoString(location.c_str()), OrvoString("logo"), true);
        // Read whole, as every group of pictures is: a picture read as a stream never becomes a
        // texture (nothing is shown, and a damaged one is never found out).
        groups->LoadResourceGroup(OrvoString("logo"), ~0u);
    }

    m_pPreloadingView = new Orvo2DView(OrvoString("Preloading"));
    m_pLogoPicture = new Orvo2DRect(OrvoString("pic"));
    m_pLogoPicture->SetTexture(OrvoString(m_PictureNames[0].c_str()));
    const CLogoCrop crop =
        LogoCropFor(app != nullptr ? app->m_WindowWidth : 800, app != nullptr ? app->m_WindowHeight : 600);
    m_pLogoPicture->SetUV(crop.x0 / kTexturePixels, crop.y0 / kTexturePixels, crop.x1 / kTexturePixels,
                          crop.y1 / kTexturePixels);
    m_pLogoPicture->SetXY(0, 0, ScreenW(), -ScreenH());
    *m_pPreloadingView << m_pLogoPicture;

    // The layers put the growing bar (810) between its background (805) and its cover (820); the
    // movie later gets 830.
    m_pGaugeBackground = MakeGaugePart("guage_bg", 805, 669, 702);
    m_pGaugeBar = MakeGaugePart("guage", 810, 635, 668);
    m_pGaugeCover = MakeGaugePart("guage_cover", 820, 601, 634);

    if (GameSystem() != nullptr && GameSystem()->GetOwnScene() != nullptr)
        *GameSystem()->GetOwnScene() << m_pPreloadingView;
    UpdateScene();

    m_nProgress = 0;
    SetProgressBar(0);
    if (GameSystem() != nullptr) GameSystem()->Start(Shell().m_pServerNetwork.get());
    const float rate = SETTINGS != nullptr && SETTINGS->GetFps() > 0 ? float(SETTINGS->GetFps()) : 60.0f;
    ORVO_SetFrmPerSec(rate);
    ORVO_SetRenderFrmPerSec(rate);
    // The GUI library is linked, not loaded by hand: its handle is shown as 1.
    ORVO_Print("_orvogui.dll:%d", 1);
    if (app != nullptr) app->m_RunFrameRoutines = true;
    if (app != nullptr) app->SwitchAdvertZone(OrvoString("Zone_UI_0"), 0);
}

// The counter is tested before it is raised. The first call finds 0 and only counts, the calls at
// 1 and 2 do the work, and the call at 3 asks for the next step but still counts, so ExecCB begins
// at 4.
void CLogoState::OpenCB() {
    switch (m_nProgress) {
        case 1:
            CreateGameObjects();
            break;
        case 2:
            // Relies on the call before it, where CreateGameObjects had the shell create its
            // objects.
            if (GuiShell() != nullptr) GuiShell()->LoadStep();
            break;
        case 3:
            NextStep();
            break;
        default:
            break;
    }
    ++m_nProgress;
    SetProgressBar(m_nProgress);
}

void CLogoState::ExecCB() {
    // The first value seen here is 4, which falls to the default branch and only updates the
    // scene; loading goes on from 5.
    const int32_t p = m_nProgress;
    int32_t extraSteps = 0;
    switch (p) {
        case 5:
            if (m_pLogoPicture != nullptr) m_pLogoPicture->SetTexture(OrvoString(m_PictureNames[1].c_str()));
            ShowGauge(true);
            InitSound();
            break;
        case 6:
            ZURIRURI::LoadScheme("Resource\\xml\\GUI_scheme_sys.xml", nullptr, nullptr);
            break;
        case 7:
            // With three extra steps the counter goes from 7 to 7 + 1 + 3 = 11, exactly the case
            // of the global layer. Another number here would miss that case or delay it.
            if (m_pLogoPicture != nullptr) m_pLogoPicture->SetTexture(OrvoString(m_PictureNames[2].c_str()));
            // Steps 8 to 10 held the last picture for frames that did nothing else: the gauge
            // counts them at once and the next frame goes on to the global layer.
            extraSteps = 3;
            break;
        case 11:
            if (GuiShell() != nullptr) GuiShell()->LoadGlobalLayer();
            break;
        default:
            if (p > 11) {
                bool done = false;
                // RunLoadSteps counts its first step too, which the + 1 below already covers,
                // hence the - 1. At 12 with five steps run, the counter becomes 12 + 1 + 4 = 17.
                extraSteps = RunLoadSteps(done) - 1;
                if (done) {
                    NextStep();
                    // From here on DamagedResource reports a bad file and carries on instead of
                    // ending the start.
                    if (Shell().m_pAssert) Shell().m_pAssert->SetStarted();
                    if (GAMECLIENT != nullptr) GAMECLIENT->m_GameRunning = true;
                    CGameApp* app = GameApp();
                    if (app != nullptr && app->m_bOpeningMovie) StartOpeningMovie();
                }
            }
            UpdateScene();
            break;
    }
    // The gauge counts every load step run.
    m_nProgress = p + 1 + extraSteps;
    SetProgressBar(m_nProgress);
    UpdateScene();
}

// The GUI's load steps of this frame: one, then more while the frame's load budget lasts and
// the load is not over (`done`, the load's end, stops it at once). The steps run.
int CLogoState::RunLoadSteps(bool& done) {
    // Time is checked only between steps, so at least one step runs per frame and a single long
    // one can overrun the 20 ms. With steps of 6 ms the checks see 6, 12, 18 and 24 ms, so four
    // run.
    const uint64_t start = platform::NowMicroseconds();
    int steps = 0;
    do {
        ++steps;
        // A missing shell counts as a finished load, as otherwise the state would never leave this
        // step; -1 from LoadStep is the normal end.
        done = GuiShell() == nullptr || GuiShell()->LoadStep() == -1;
    } while (!done && platform::NowMicroseconds() - start < kLoadBudgetUs);
    return steps;
}

void CLogoState::StartOpeningMovie() {
    m_pOpeningMovie = new OrvoMovieNode(OrvoString(kOpeningMovie), false, false);
    m_pOpeningMovie->SetXY(0, 0, 800, -600);
    m_pOpeningMovie->SetRenderLayer(ORVORENDERLAYER(830));
    *m_pPreloadingView << m_pOpeningMovie;
    m_pOpeningMovie->Play(false);
    // A movie that does not start is only logged: ShutCB then finds it not playing and moves on.
    if (m_pOpeningMovie->IsPlaying())
        ORVO_Print("logo: the opening movie %s plays\n", kOpeningMovie);
    else
        ORVO_Print("logo: the opening movie %s cannot be played\n", kOpeningMovie);
}

void CLogoState::ShutCB() {
    CGameApp* app = GameApp();
    // Returning without NextStep keeps the state in this step, so the test below is repeated until
    // the movie stops or SkipMovie clears the flag. With no movie the state moves on at its first
    // call.
    const bool movie = app != nullptr && app->m_bOpeningMovie;
    // The game client's scene step, which runs from the end of the load on, moves the movie.
    if (movie && m_pOpeningMovie != nullptr && m_pOpeningMovie->IsPlaying() && m_bMovieContinues) return;
    if (m_pOpeningMovie != nullptr) {
        const unsigned frames = m_pOpeningMovie->GetCore() ? m_pOpeningMovie->GetCore()->GetFramesShown() : 0;
        ORVO_Print("logo: the opening movie %s after %u frames\n",
                   m_bMovieContinues ? "ended" : "was skipped", frames);
    }
    NextStep();
}

void CLogoState::ExitCB() {
    m_pEventHandler->RequestUnregister(true);
    if (ORVO_CState* gui = GuiShell() != nullptr ? GuiShell()->GetState() : nullptr) {
        // Reset before it is scheduled, so that the frame task finds the GUI state at its
        // beginning.
        gui->ResetStep();
        m_nGUIStateTask = ORVO_ScheduleTaskS(E_TASK_FRAME, gui, 0, 0, 1, nullptr);
        ORVO_Print("GUIMODE ==============>> handle = %d\n", int(m_nGUIStateTask));
    }
    if (GAMECLIENT != nullptr) GAMECLIENT->StartDeferredEvents();
    if (CFpsState* fps = FpsState()) {
        // Read back from the kernel rather than from SETTINGS, so the fps state expects the rates
        // the kernel is really set to.
        fps->m_fExpectedLogicRate = ORVO_GetExpectedFrmPerSec();
        fps->m_fExpectedRenderRate = ORVO_GetExpectedRenderFrmPerSec();
    }
    // The movie stops with its node, before the view that holds it goes.
    delete m_pOpeningMovie;
    m_pOpeningMovie = nullptr;
    delete m_pLogoPicture;
    m_pLogoPicture = nullptr;
    delete m_pPreloadingView;
    m_pPreloadingView = nullptr;
    // With these null, a later SetProgressBar or ShowGauge does nothing, as both test the
    // pointers.
    m_pGaugeBackground = m_pGaugeBar = m_pGaugeCover = nullptr;
    // Comes after the nodes that show the group's pictures are deleted. The existence test covers
    // a start where InitCB returned before making the group.
    if (OrvoResourceGroupManager* groups = ResourceGroups();
        groups != nullptr && groups->IsExistsResourceGroup(OrvoString("logo")))
        groups->DestroyResourceGroup(OrvoString("logo"));
    if (GuiShell() != nullptr && GameApp() != nullptr)
        GameApp()->SwitchAdvertZone(GuiShell()->GetZoneName(), 1);
}

// =============================================================================================
// The global objects

void CreateSystemObjects() {
    if (OrvoResourceGroupManager* groups = ResourceGroups()) {
        groups->LoadResourceGroup(OrvoString("System"), 0);
        groups->CreateResourceGroup(OrvoString("Icon"));
        // Two folders feed the one Icon group: the shared icons here, then those of the language
        // folder.
        groups->AddResourceLocation(OrvoString("./Resource/icon/"), OrvoString("Icon"), true);
        const std::string icons =
            std::string(GameApp() != nullptr ? GameApp()->GetLanguageFolder() : "./Resource/1033") + "/icon/";
        groups->AddResourceLocation(OrvoString(icons.c_str()), OrvoString("Icon"), true);
    }
    CGameContext& context = OrvoGameContext();
    Shell().m_pAssert = std::make_unique<CGameAssert>();
    GameData_CreateSystemObjects();  // SETTINGS
    context.Make<CCountedBuffer>();
    context.Make<CScreenOverlay>();
    context.Make<CGameSystem>();
    // The server's match network drives the frames; lone-player matches send through the
    // local one.
    Shell().m_pServerNetwork = std::make_unique<CMatchNetwork>();
    Shell().m_pLocalNetwork = std::make_unique<CLocalMatchNetwork>();
    MatchCommandObjects_Create();
    context.Make<CCommandState>();
    GameData_TakeWindowScreenSize();
}

// The GUI's objects come last, when the sound manager, SYSTEMINFO and the replay recorder are in
// place.
void CreateGameObjects() {
    OrvoGameContext().Make<CSoundManager>();
    GameData_CreateGameObjects();  // SYSTEMINFO
    // A recorder that already exists is kept rather than replaced.
    if (REPLAYRECORDER == nullptr) OrvoGameContext().Make<CReplayRecorder>();
    if (GuiShell() != nullptr) GuiShell()->CreateObjects();
}

void InitSound() {
    // Separate from the manager's creation: OpenCB has the manager made at progress 1, and ExecCB
    // calls this at 5. Without a manager nothing happens.
    if (SoundManager() != nullptr) SoundManager()->Init();
}

void DestroyGameObjects() {
    // The GUI state first (its release needs the game's objects); the global layer with it.
    if (GuiShell() != nullptr) GuiShell()->DestroyObjects();
    CGameContext& context = OrvoGameContext();
    // The command state was made last in CreateSystemObjects and goes first here; the command
    // objects and CFrameSync also go before the two networks.
    context.Drop<CCommandState>();
    MatchCommandObjects_Destroy();
    context.Drop<CFrameSync>();
    Shell().m_pLocalNetwork.reset();
    Shell().m_pServerNetwork.reset();
    context.Drop<CSoundManager>();
    context.Drop<CScreenOverlay>();
    context.Drop<CReplayRecorder>();
    // SYSTEMINFO (which writes the option file) and SETTINGS.
    GameData_DestroyGameObjects();
    context.Drop<CCountedBuffer>();
    context.Drop<CGameSystem>();
    // Only groups that exist: after the start the error reporter ends the process, and a
    // configuration without a "System" group would end every game that way.
    if (OrvoResourceGroupManager* groups = ResourceGroups()) {
        if (groups->IsExistsResourceGroup(OrvoString("Icon"))) {
            groups->UnloadResourceGroup(OrvoString("Icon"));
            groups->DestroyResourceGroup(OrvoString("Icon"));
        }
        if (groups->IsExistsResourceGroup(OrvoString("System")))
            groups->UnloadResourceGroup(OrvoString("System"));
    }
}

// =============================================================================================
// Fatal-error report

std::string CGameAssert::FormatReport(const char* expression, const char* description, const char* file,
                                      const char* function, unsigned int line) {
    std::string text;
    if (expression != nullptr) text += std::string("ASSERT(") + expression + ")\n\n";
    if (description != nullptr) text += std::string(description) + "\n\n";
    if (file != nullptr) text += std::string("File:") + file + "\n\n";
    if (function != nullptr) text += std::string("Function:") + function + "\n\n";
    text += "Line:" + std::to_string(line);
    return text;
}

void CGameAssert::DamagedResource(const char* resource, const char* reason, const char*,
                                  const char* description, const char*, const char*, unsigned int) {
    // A null or empty reason leaves the brackets out: reason "cut short" gives "is damaged (cut
    // short)", none gives just "is damaged".
    const std::string why =
        reason != nullptr && reason[0] != '\0' ? std::string(" (") + reason + ")" : std::string();
    if (!m_bStarted) {
        EndWithDamagedFile(resource != nullptr ? resource : "", "is damaged" + why);
        return;
    }
    // Null names become empty strings, because a null pointer must not reach %s.
    platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Console,
                      "Game: \"%s\" is damaged%s and is left out (%s)\n", resource != nullptr ? resource : "",
                      why.c_str(), description != nullptr ? description : "");
}

void CGameAssert::BlueScreen(const char* expression, const char* description, const char* file,
                             const char* function, unsigned int line) {
    // The report is the hint dialog's details; the text is shown, never used as a format.
    const std::string text = FormatReport(expression, description, file, function, line);
    CHintDialog dialog;
    dialog.SetDetails(platform::Utf8ToUtf16(text));
    platform::ShowSystemCursor(true);
    dialog.Show();
    platform::ShowSystemCursor(false);
    platform::EndProcess(-1, text);
    // Keeps the [[noreturn]] promise of the declaration even if EndProcess should come back.
    std::exit(-1);
}
