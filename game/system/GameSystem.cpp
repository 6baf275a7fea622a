#include "system/GameSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Object/OrvoScene.h"
#include "api/ZuriRURIMain.h"
#include "data/GameObjects.h"
#include "data/GameSettings.h"
#include "guiwin/debugwin.h"
#include "guiwin/imewin.h"
#include "kernel/FrameController.h"
#include "kernel/OrvoGLExt/OrvoGLBridge.h"
#include "kernel/event.h"
#include "kernel/input.h"
#include "kernel/mailbox.h"
#include "kernel/print.h"
#include "kernel/scheduler.h"
#include "kernel/system.h"
#include "kernel/window.h"
#include "lockstep/FrameSync.h"
#include "platform/MessagePump.h"
#include "platform/Report.h"
#include "platform/Window.h"
#include "sound/OrvoSound.h"
#include "state/GameContext.h"
#include "system/GameClient.h"
#include "system/GameStart.h"
#include "system/GuiIconSchemeHost.h"
#include "system/ScreenOverlay.h"
#include "system/network.h"
#include "widget/WidgetLookup.h"

namespace {

// The caption drag of the game's window (where the cursor last was) and the fonts' folder.
struct CWindowState {
    bool m_bDragging = false;
    int32_t m_nDragX = 0;
    int32_t m_nDragY = 0;
    char m_FontFolder[260] = {};
};

CWindowState& Window() {
    return OrvoGameContext().Part<CWindowState>();
}

// Step requests travel as user events of this kind, with the request type as the event's code
// and the value as its first data word.
constexpr uint16_t kStepEventKind = 26;
constexpr int32_t kStepOne = 0;
constexpr int32_t kStepMany = 2;

}  // namespace

CGameSystem* GameSystem() {
    return OrvoGameContext().Object<CGameSystem>();
}

CFpsState* FpsState() {
    return OrvoGameContext().Object<CFpsState>();
}

const char* GameFontFolder() {
    return Window().m_FontFolder;
}

void SetGameFontFolder(const char* folder) {
    std::snprintf(Window().m_FontFolder, sizeof Window().m_FontFolder, "%s", folder != nullptr ? folder : "");
}

// =============================================================================================
// Caption drag

bool IsWindowDragging() {
    return Window().m_bDragging;
}

void SetWindowDragging(bool dragging) {
    Window().m_bDragging = dragging;
}

void SetWindowDragOrigin(int32_t x, int32_t y) {
    Window().m_nDragX = x;
    Window().m_nDragY = y;
}

void DragGameWindow(void* window, const ORVO_SPoint* cursor) {
    if (cursor == nullptr) return;
    auto* platformWindow = static_cast<platform::Window*>(window);
    int x = 0, y = 0, width = 0, height = 0;
    CWindowState& state = Window();
    if (platformWindow != nullptr && platformWindow->GetRect(x, y, width, height))
        ORVO_SetGameWinPos(x + (cursor->x - state.m_nDragX), y + (cursor->y - state.m_nDragY), width, height);
    state.m_nDragX = cursor->x;
    state.m_nDragY = cursor->y;
}

// =============================================================================================
// Printer, update hook, event hook

CGamePrinter::CGamePrinter() : ZURIRURI::CPrinter(0, "Unknown") {}

int CGamePrinter::Execute(void* text, void*) {
    if (text != nullptr) ORVO_Print(0, "%s\n", static_cast<const char*>(text));
    return 0;
}

void CGamePrinter::BeforePrintException() {
    m_nSavedFontType = ORVO_GetConsoleLogFontType();
    ORVO_SetConsoleLogFontType(E_LFT_ERROR);
}

void CGamePrinter::AfterPrintException() {
    ORVO_SetConsoleLogFontType(ORVO_ELogFontType(m_nSavedFontType));
}

int CGameGUIUpdate::Execute(void*, void*) {
    ZURIRURI::Update();
    return 0;
}

unsigned CGameEventHook::OnBasicEvent(ORVO_UEvent* event) {
    if (event == nullptr) return 1;
    if (event->type == E_BE_KB_DOWN && event->key.orvo_key == E_ORVOK_KP_MULTIPLY && GameSystem() != nullptr)
        GameSystem()->ToggleDebugWindows();
    if (event->type == E_BE_MB_UP && event->mbtn.btn == 0 && IsWindowDragging()) {
        ORVO_SPoint point{event->mbtn.x, event->mbtn.y};
        platform::Window* window = KernelGamePlatformWindow();
        if (window != nullptr) window->ClientToScreen(point.x, point.y);
        DragGameWindow(window, &point);
        SetWindowDragging(false);
    }
    // A window of another size: the kernel has fitted its render window to it, and the screens,
    // the match and the GUI lay out for the size the game now draws at.
    if (event->type == E_BE_WIN_SIZE) {
        GameData_TakeWindowScreenSize();
        ZURIRURI::UpdateDisplayArea();
    }
    ZURIRURI::InjectEvent(reinterpret_cast<const ORVOGUI::UEvent*>(event));
    return 1;
}

// =============================================================================================
// Frame-rate state

CFpsState::CFpsState() {
    m_ContextEntry.Enter(OrvoGameContext().Slot<CFpsState>(), this);
}

CFpsState::~CFpsState() {
    m_ContextEntry.Leave();
}

void CFpsState::Initial() {
    m_fLogicRate = m_fExpectedLogicRate;
    m_fRenderRate = m_fExpectedRenderRate;
}

void CFpsState::Final() {
    m_fLogicRate = m_fExpectedLogicRate;
    m_fRenderRate = m_fExpectedRenderRate;
}

void CFpsState::ExecCB() {
    m_fLogicRate = ORVO_GetAveFrmPerSec();
    m_fRenderRate = ORVO_GetAveRenderFrmPerSec();
}

// =============================================================================================
// The system routine

namespace {

// The fonts whose glyphs stand in for what the screens' fonts lack (Chinese or Japanese in a
// mail): the system fonts the game asks for in those languages, then Debian's (fonts-wqy-microhei
// is one of the packages playing needs). Said once when there is none.
void AddFallbackFonts() {
    std::vector<std::string> files;
    for (const int language : {2052, 1041}) {
        std::string folder, file;
        if (FindSystemFont(language, folder, file)) files.push_back(folder + file);
    }
    for (const char* file :
         {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
          "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        files.push_back(file);
    std::vector<std::string> opened;
    for (const std::string& file : files) {
        // One face a file, whatever name the font folder gives it.
        std::error_code error;
        const std::string real = std::filesystem::canonical(file, error).string();
        if (error || std::find(opened.begin(), opened.end(), real) != opened.end()) continue;
        if (ZURIRURI::AddFallbackFont(real.c_str())) opened.push_back(real);
    }
    if (opened.empty())
        platform::Report(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                         "GUI: no fallback font: letters the screens' fonts lack show as boxes\n");
}

}  // namespace

CGameSystem::CGameSystem() : ORVO_CFrameRoutine(0, "Unknown") {
    m_ContextEntry.Enter(OrvoGameContext().Slot<CGameSystem>(), this);
    m_pListnPool = std::make_unique<ListnPool>();
    m_pPoolNodes = std::make_unique<ListnPoolNode[]>(kPoolNodes);
    m_pListnPool->Init(m_pPoolNodes.get(), kPoolNodes);

    // The GUI keeps the printer it was started with past its end (its entry points still report
    // there), so the printer lives as long as the process.
    static CGamePrinter* const printer = new CGamePrinter;
    m_pPrinter = printer;
    m_pGUIUpdate = std::make_unique<CGameGUIUpdate>();
    m_pEventHook = std::make_unique<CGameEventHook>();

    ZURIRURI::InitSystem(ORVO_GetGameWinHWNDP(), nullptr, m_pPrinter, true, 2, true);
    // Item icons load as GUI schemes through the host API.
    InstallGuiIconSchemeHost();
    ZURIRURI::SetOrvoGLLayerForRenderGrpEx(0, 820);
    // Group 1, the tips and the IME's windows, stands over the notice banner and its scrolling
    // text (830 and 840), under the fades; a tip keeps off the mouse, so the cursor (840) stays
    // in sight.
    ZURIRURI::SetOrvoGLLayerForRenderGrpEx(1, 842);
    ZURIRURI::SetOrvoGLRenderWin(ORVO_GetMainRenderWindow());
    ZURIRURI::SetDynamicRenderZ(false);
    ORVO_SetupGUIUpdate(m_pGUIUpdate.get());
    ORVO_Print("\nWinFontsPath=%s\n\n", Window().m_FontFolder);
    ZURIRURI::SetFontFileComPath(Window().m_FontFolder);
    AddFallbackFonts();
    m_pEventHook->Register();

    ORVO_SetKeyboardStateBuffer(m_KeyboardState);
    ORVO_SetKeyboardTriggerBuffer(m_KeyboardTrigger);
    ORVO_SetMouseStateBuffer(m_MouseState);
    ORVO_SetMouseTriggerBuffer(m_MouseTrigger);
    ORVO_SetJoystickStateBuffer(m_JoystickState);
    ORVO_SetJoystickTriggerBuffer(m_JoystickTrigger);

    m_pOwnScene = std::make_unique<OrvoScene>();
    m_pCurrentScene = m_pOwnScene.get();
    ORVO_SetScene("test", m_pOwnScene.get());
    m_pOwnScene->SetAmbientLight(OrvoColor(1, 1, 1, 1));

    m_nStepMailbox = ORVO_ApplyEventMailbox(2);
    OrvoGameContext().Make<CFpsState>();
}

CGameSystem::~CGameSystem() {
    CFpsState* fps = FpsState();
    if (fps != nullptr && fps->GetStatus() != E_TASK_INVALID) fps->Terminate(true);
    OrvoGameContext().Drop<CFpsState>();
    ORVO_FreeEventMailbox(m_nStepMailbox);
    m_nStepMailbox = unsigned(-1);
    // The kernel's window must stop drawing the scene before it goes.
    if (KernelIsSystemReady()) ORVO_SetScene("test", nullptr);
    m_pOwnScene.reset();
    m_pCurrentScene = nullptr;
    // The input buffers are members: the kernel is told to let go of them.
    ORVO_SetKeyboardStateBuffer(nullptr);
    ORVO_SetKeyboardTriggerBuffer(nullptr);
    ORVO_SetMouseStateBuffer(nullptr);
    ORVO_SetMouseTriggerBuffer(nullptr);
    ORVO_SetJoystickStateBuffer(nullptr);
    ORVO_SetJoystickTriggerBuffer(nullptr);
    m_pEventHook->RequestUnregister(true);
    ORVO_SetupGUIUpdate(nullptr);
    // Windows the screens left open go with the GUI; the kernel lets go of them first.
    KernelReleaseDebugWindows();
    KernelReleaseImeWindows();
    m_bDebugWindowsOpen = false;
    RemoveGuiIconSchemeHost();
    ZURIRURI::TermSystem();
    m_pGUIUpdate.reset();
    m_pEventHook.reset();
    m_pListnPool->Term();
    m_pPoolNodes.reset();
    m_pListnPool.reset();
    m_ContextEntry.Leave();
}

bool CGameSystem::Start(CMatchNetwork* network) {
    bool highResolution = false;
    ORVO_GetSysAccurateTimeMs(&highResolution);
    if (highResolution) ORVO_Print("Find the hardware to support HRPC.\n");
    const float rate = SETTINGS != nullptr ? float(SETTINGS->GetFps()) : 60.0f;
    m_fLogicRateMax = rate;
    m_fLogicRateMin = 10;
    m_fLogicRateTarget = m_fLogicRateApplied = rate;
    m_fLogicRateStep = 2;
    m_pMatchNetwork = network;
    if (m_pMatchNetwork != nullptr) {
        // The match network's channels carry nothing until a match binds its receivers.
        m_pMatchNetwork->Initialise();
    }
    if (ScreenOverlay() != nullptr) ScreenOverlay()->Register();
    return Register();
}

void CGameSystem::Stop() {
    RequestUnregister(true);
    if (ScreenOverlay() != nullptr) ScreenOverlay()->RequestUnregister(true);
    m_pMatchNetwork = nullptr;
}

uint32_t CGameSystem::Step() {
    m_nStepCount = 0;
    if (!m_MouseState[0] && IsWindowDragging()) {
        ORVO_SPoint point{0, 0};
        ORVO_GetCursorPos(point);
        platform::Window* window = KernelGamePlatformWindow();
        if (window != nullptr) window->ClientToScreen(point.x, point.y);
        DragGameWindow(window, &point);
        SetWindowDragging(false);
    }
    if (m_pMatchNetwork != nullptr) m_pMatchNetwork->FrameStep();
    CountRequestedSteps();
    UpdateFPS();
    AdaptRenderRate();
    return uint32_t(m_nStepCount);
}

void CGameSystem::CountRequestedSteps() {
    while (ORVO_UEvent* event = ORVO_PeekMailboxEvent(m_nStepMailbox)) {
        if (m_nStepCount >= kNetworkDelayLimit) {
            QuitForNetworkDelay();
            return;
        }
        const int32_t type = event->user.code;
        if (type == kStepOne) {
            m_nStepCount += 1;
        } else if (type == kStepMany) {
            m_nStepCount += int32_t(reinterpret_cast<intptr_t>(event->user.p_data1));
        } else {
            GameFatalError(".\\Source\\system\\CGameSystem", 538);
        }
        ORVO_DelMailboxEvent(m_nStepMailbox);
    }
}

void CGameSystem::QuitForNetworkDelay() {
    ORVO_MsgBox("Network delay over %d frames", kNetworkDelayLimit);
    ORVO_SetSeVolAllEx(0);
    ORVO_SetBgmVolAllEx(0);
    if (FRAMESYNC != nullptr) FRAMESYNC->Stop();
    // The window's close is posted, as its close box would: destroying the window here would
    // pull it from under the rest of this frame; the game then shuts down in its order.
    if (platform::Window* window = KernelGamePlatformWindow())
        platform::MessagePump::Instance().Post(
            platform::WindowMessage{window->GetId(), platform::wm::Close, 0, 0});
}

void CGameSystem::PostStep(int value) {
    const int32_t type = value == 0 ? kStepOne : kStepMany;
    ORVO_PostUserEventToMailboxS(m_nStepMailbox, 2, kStepEventKind, type,
                                 reinterpret_cast<void*>(intptr_t(value)), nullptr);
}

void CGameSystem::UpdateFPS() {
    if (m_fLogicRateMax <= 0 || m_fLogicRateTarget == m_fLogicRateApplied) return;
    ORVO_SetFrmPerSec(m_fLogicRateTarget);
    m_fLogicRateApplied = m_fLogicRateTarget;
    ORVO_Print(9999, "CGameSystem::UpdateFPS ==>> %f\n", double(m_fLogicRateTarget));
}

void CGameSystem::AdaptRenderRate() {
    CFpsState* state = FpsState();
    if (!m_bRenderControl || state == nullptr || !ORVO_IsEnabledRenderFrmCtl()) return;
    const float threshold =
        state->m_fSlowThreshold > 0 ? state->m_fSlowThreshold : state->m_fExpectedLogicRate - 2;
    float rate;
    if (threshold > state->m_fLogicRate) {
        rate = state->m_fRenderRate - 4;
        if (rate < 1) rate = 1;
    } else {
        rate = state->m_fRenderRate + 4;
        if (rate > state->m_fExpectedRenderRate) rate = state->m_fExpectedRenderRate;
    }
    if (rate == m_fRenderRate) return;
    m_fRenderRate = rate;
    ORVO_SetRenderFrmPerSec(rate);
}

void CGameSystem::EnableFpsControl(bool on) {
    if (on == m_bRenderControl) return;
    m_bRenderControl = on;
    CFpsState* state = FpsState();
    if (state == nullptr) return;
    m_fRenderRate = state->m_fExpectedRenderRate;
    ORVO_SetRenderFrmPerSec(m_fRenderRate);
    if (on) {
        m_nFpsTask = ORVO_ScheduleTaskS(E_TASK_TIME, state, 30000, 0, 5000, nullptr);
    } else {
        state->Terminate(false);
    }
}

void CGameSystem::IncreaseFps() {
    if (m_fLogicRateMax <= 0) return;
    m_fLogicRateTarget += m_fLogicRateStep;
    if (m_fLogicRateTarget > m_fLogicRateMax) m_fLogicRateTarget = m_fLogicRateMax;
}

void CGameSystem::DecreaseFps() {
    if (m_fLogicRateMin <= 0) return;
    m_fLogicRateTarget -= m_fLogicRateStep;
    if (m_fLogicRateTarget < m_fLogicRateMin) m_fLogicRateTarget = m_fLogicRateMin;
}

void CGameSystem::ResetFps() {
    if (m_fLogicRateMax <= 0) return;
    m_fLogicRateTarget = SETTINGS != nullptr ? float(SETTINGS->GetFps()) : m_fLogicRateMax;
}

void CGameSystem::SetScene(OrvoScene* scene) {
    if (scene == m_pCurrentScene) return;
    m_pCurrentScene = scene;
    ORVO_SetScene("test", scene);
}

bool CGameSystem::GetCursorGuiPos(ORVO_SPoint& point) {
    ORVOGUI::CVector2 factor;
    factor.x = factor.y = 1;
    ZURIRURI::GetCurrentPixelFactor(factor);
    const bool found = ORVO_GetCursorPos(point);
    point.x = int32_t(float(point.x) * factor.x);
    point.y = int32_t(float(point.y) * factor.y);
    return found;
}

// The debug output, runtime-code and IME windows are GUI edit boxes that the kernel makes and
// keeps; the game gives them their looks once they exist.
namespace {

struct CWindowLook {
    const char* window;
    const char* property;
    const char* value;
};

const CWindowLook kDebugWindowLooks[] = {
    {"DebugOutputWin", "BorderWidth", "5"},
    {"DebugOutputWin", "NormalTextColor", "FF000000"},
    {"DebugOutputWin", "SelectedTextColor", "FFFFFFFF"},
    {"DebugOutputWin", "SelectionBrushImage", "set:Default image:black"},
    {"DebugOutputWin", "TextAreaImage", "set:Default image:white"},
    {"DebugRuntimeCodeWin", "BorderWidth", "5"},
    {"DebugRuntimeCodeWin", "NormalTextColor", "FF000000"},
    {"DebugRuntimeCodeWin", "SelectedTextColor", "FFFFFFFF"},
    {"DebugRuntimeCodeWin", "SelectionBrushImage", "set:Default image:black"},
    {"DebugRuntimeCodeWin", "TextAreaImage", "set:Default image:white"},
    {"DebugOutputWin__auto_hscrollbar__", "ThumbTrackAreaImage", "set:Default image:smallx_stick"},
    {"DebugRuntimeCodeWin__auto_hscrollbar__", "ThumbTrackAreaImage", "set:Default image:smallx_stick"},
    {"DebugOutputWin__auto_vscrollbar__", "ThumbTrackAreaImage", "set:Default image:small_stick"},
    {"DebugRuntimeCodeWin__auto_vscrollbar__", "ThumbTrackAreaImage", "set:Default image:small_stick"},
};
const char* const kScrollBars[] = {"DebugOutputWin__auto_hscrollbar__", "DebugOutputWin__auto_vscrollbar__",
                                   "DebugRuntimeCodeWin__auto_hscrollbar__",
                                   "DebugRuntimeCodeWin__auto_vscrollbar__"};
const char* const kImeWindows[] = {"ImeReadingWin", "ImeCompositionWin", "ImeCandidateWin"};

// The looks of the debug windows once the kernel has made them.
void ApplyDebugWindowLooks() {
    for (const CWindowLook& look : kDebugWindowLooks)
        widget::Find(look.window).SetProperty(look.property, look.value);
    for (const char* bar : kScrollBars) {
        ZURIRURI::CWidget widget = widget::Find(bar);
        widget.SetProperty("NormalThumbImage", "set:Default image:small_blue_ball_normal");
        widget.SetProperty("HoverThumbImage", "set:Default image:small_blue_ball_on");
        widget.SetProperty("PushedThumbImage", "set:Default image:small_blue_ball_on");
    }
    if (SETTINGS != nullptr) {
        widget::Find("DebugOutputWin").SetFont(SETTINGS->GetFontName(2));
        widget::Find("DebugRuntimeCodeWin").SetFont(SETTINGS->GetFontName(3));
    }
}

// True once the kernel made both debug windows. When only one of them could be made it is
// closed again, so that the next call starts from nothing and can make both.
bool MakeKernelDebugWindows() {
    if (!ORVO_SetupOutputWin("Orvo/FacMultiLineEditbox", "DebugOutputWin", false, true, 100)) return false;
    if (ORVO_SetupRuntimeCodeWin("Orvo/FacMultiLineEditbox", "DebugRuntimeCodeWin", false)) return true;
    ORVO_CloseOutputWin();
    return false;
}

bool MakeKernelImeWindows() {
    const bool reading = ORVO_SetupImeReadingWin("Orvo/FacEditbox", "ImeReadingWin");
    const bool composition = ORVO_SetupImeCompositionWin("Orvo/FacEditbox", "ImeCompositionWin");
    const bool candidate = ORVO_SetupImeCandidateWin("Orvo/FacEditbox", "ImeCandidateWin");
    return reading && composition && candidate;
}

}  // namespace

void CGameSystem::OpenDebugWindows() {
    if (m_bDebugWindowsOpen || !MakeKernelDebugWindows()) return;
    ApplyDebugWindowLooks();
    m_bDebugWindowsOpen = true;
}

void CGameSystem::CloseDebugWindows() {
    if (!m_bDebugWindowsOpen) return;
    ORVO_CloseOutputWin();
    ORVO_CloseRuntimeCodeWin();
    m_bDebugWindowsOpen = false;
}

void CGameSystem::ToggleDebugWindows() {
    if (!m_bDebugWindowsOpen) return;
    for (const char* name : {"DebugOutputWin", "DebugRuntimeCodeWin"}) {
        ZURIRURI::CWidget window = widget::Find(name);
        window.SetVisible(!window.IsVisible());
    }
}

void CGameSystem::SetupImeWindows() {
    if (!MakeKernelImeWindows()) return;
    for (const char* name : kImeWindows)
        widget::Find(name).SetProperty("BGImage", "set:Default image:text_bg_m");
    for (const char* name : kImeWindows) widget::Find(name).SetProperty("BorderWidthX", "6");
    ORVO_SetImeCandWinAdjWidth(12);
    for (const char* name : kImeWindows) widget::Find(name).SetRenderGroup(1);
}

void CGameSystem::CloseImeWindows() {
    ORVO_CloseImeReadingWin();
    ORVO_CloseImeCompositionWin();
    ORVO_CloseImeCandidateWin();
}
