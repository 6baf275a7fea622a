// The loading state: building and showing its screens, the passages' steps, the result script
// and the hand-over to the next state.

#include "loading/LoadingState.h"

#include <cstdlib>
#include <cstring>

#include "Animation/OrvoAnimation.h"
#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoModelNode.h"
#include "Object/OrvoScene.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "data/GameSettings.h"
#include "data/ScreenSize.h"
#include "data/SystemInfo.h"
#include "gui/GUIState.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/StageKit.h"
#include "kernel/OrvoGLExt/OrvoGLBridge.h"
#include "kernel/ime.h"
#include "kernel/print.h"
#include "kernel/scheduler.h"
#include "loading/LoadingModes.h"
#include "loading/LoadingPanel.h"
#include "loading/MatchSetup.h"
#include "loading/ResultPanel.h"
#include "loading/SingleRoom.h"
#include "platform/Clock.h"
#include "platform/Path.h"
#include "system/GameApp.h"
#include "system/GameClient.h"
#include "system/GameSystem.h"

namespace {

// Turns a build step into a gauge fraction: step 5 shows 5 / 11, about 0.45.
constexpr int32_t kMatchBuildSteps = 11;
constexpr int32_t kGuiLoadSteps = 100;
// One thirtieth for each frame, so a full fade takes about 30 frames, half a second at 60 frames a
// second.
constexpr float kFadeStep = 0.033333335f;
constexpr int32_t kTierOneSeconds = 10800;
constexpr int32_t kTierTwoSeconds = 18000;
constexpr int kTextWaiting = 3801;
// What the player is told on the screens when a match's stage cannot be built.
constexpr char kBuildFailedText[] = "The match cannot be played: the data of its map is missing or broken.";

// The entries are codes for RunScript, while m_nScriptIndex counts positions: position 1 holds
// code 27 in both lists. Inserting or moving an entry shifts the positions that NextScriptStep
// marks, so the two must be changed together.
const std::vector<int32_t> kLongScript = {0,  27, 1,  2,  4,  5,  6,  7,  8,  9,  11, 10, 12, 13,
                                          14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 28, 29};
const std::vector<int32_t> kShortScript = {0, 27, 1, 3, 4, 5, 19, 21, 22, 23, 24, 25, 26, 28, 29};

int32_t Edition() {
    return GameApp() != nullptr ? GameApp()->m_Edition : 0;
}

uint32_t FrameRate() {
    return SETTINGS != nullptr && SETTINGS->GetFps() > 0 ? SETTINGS->GetFps() : 60u;
}

// Whether the latency of every peer of the room is known.
bool PeerLatenciesKnown() {
    for (const auto& [user, peer] : KOGClient::State().PeerMap)
        if (peer.latency < 0) return false;
    return true;
}

}  // namespace

CLoadingState* LoadingState() {
    // The constructor enters the object in the context and the destructor removes it, so callers
    // have to expect null outside that span.
    return OrvoGameContext().Object<CLoadingState>();
}

// ---- The result screen's cameras ----

CLoadingCamera::CLoadingCamera(int index) : OrvoCamera(OrvoString("GUI_CAMERA")), m_nIndex(index) {
    const int32_t cartoon = SYSTEMINFO != nullptr ? SYSTEMINFO->GetOption(OPTION_CARTOON) : 0;
    SetRenderState(ORVORENDERSTATE_TOON, uint32_t(cartoon));
    const float outline = 0.02f;
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof outline, "a float is 32 bits");
    // The render state takes 32 raw bits, so the float's bit pattern is copied; a plain conversion
    // of 0.02 to an integer would give 0.
    std::memcpy(&bits, &outline, sizeof bits);
    SetRenderState(ORVORENDERSTATE_OUTLINEWIDTH, bits);
    SetAspect(Settings_ScreenWidth() / Settings_ScreenHeight());
    SetFov(40.0f);
}

// Lets a node of the scene model steer the camera: camera 0 follows "camera0_node", and the node's
// matrix replaces the camera's own after the base update. Without the model or the node the camera
// keeps its matrix and its last m_bAnimating value.
int CLoadingCamera::Update(float time, bool originOnly, bool descend) {
    const int result = OrvoCamera::Update(time, originOnly, descend);
    OrvoModelNode* model = LoadingState() != nullptr ? LoadingState()->GetSceneModel() : nullptr;
    const OrvoString name = OrvoString("camera") + OrvoStringConverter::ToString(m_nIndex) + "_node";
    OrvoNode* node = model != nullptr ? OrvoNode::DynamicCast(model->GetSubHierarchy(name)) : nullptr;
    if (node == nullptr) return result;
    bool running = false;
    // One controller still playing is enough to count as animating.
    for (const auto& [handle, controller] : node->GetAnimations()) running = running || !controller->IsStop();
    m_bAnimating = running;
    SetMatrix(node->GetMatrix());
    return result;
}

// ---- The state ----

CLoadingState::CLoadingState() {
    m_ContextEntry.Enter(OrvoGameContext().Slot<CLoadingState>(), this);
}

// Releases the panel while its windows and view exist, then the screen, and destroys the panel
// object last.
void CLoadingState::DropScreen() {
    if (m_pPanel != nullptr) m_pPanel->Release();
    ReleaseScreen();
    m_pPanel.reset();
}

CLoadingState::~CLoadingState() {
    DropScreen();
    // Left last, so LoadingState() still finds this object while the screen is being taken down.
    m_ContextEntry.Leave();
}

const std::vector<int32_t>& CLoadingState::Script(int32_t variant) {
    return variant == SCRIPT_SHORT ? kShortScript : kLongScript;
}

// Returns -1 before a script is chosen and past its end; RunScript then does nothing. The negative
// test comes before the cast, which would turn -1 into a huge index.
int32_t CLoadingState::GetScriptCode() const {
    if (m_pScript == nullptr || m_nScriptIndex < 0 || size_t(m_nScriptIndex) >= m_pScript->size()) return -1;
    return (*m_pScript)[size_t(m_nScriptIndex)];
}

// Null when there is no panel or when the normal loading panel is up.
CResultPanel* CLoadingState::GetResultPanel() const {
    return dynamic_cast<CResultPanel*>(m_pPanel.get());
}

// A replay runs in the normal match mode. The result and the ways back to the screens give
// MODE_NONE, which HandOver reads as going to the GUI state.
int32_t CLoadingState::NextModeType() const {
    switch (m_nLoadingKind) {
        case KIND_MATCH:
        case KIND_REPLAY:
            return MODE_NORMAL;
        case KIND_PRACTICE:
            return MODE_PRACTICE;
        case KIND_MISSION:
            return MODE_MISSION;
        case KIND_QUEST:
            return MODE_QUEST;
        default:
            return MODE_NONE;
    }
}

void CLoadingState::InitCB() {
    if (GameSystem() != nullptr) GameSystem()->EnableFpsControl(false);
    // Has to precede BuildScreen, which starts camera moves that are ignored while the state is
    // inactive.
    m_bActive = true;
    m_nFrameCounter = 0;
    m_nProgress = 0;
    BuildScreen(false);
    SwitchAdZone(m_nLoadingKind == KIND_RESULT ? 12 : 0);
}

void CLoadingState::ExecCB() {
    m_nCloudCounter = stagekit::NextCloudFrame(m_nCloudCounter);
    switch (m_nLoadingKind) {
        case KIND_MATCH:
        case KIND_PRACTICE:
        case KIND_MISSION:
        case KIND_QUEST:
        case KIND_REPLAY:
            StepMatchBuild();
            break;
        case KIND_RESULT:
            stagekit::ShiftClouds(m_pClouds, m_nCloudCounter);
            RunScript();
            break;
        default:
            StepGuiLoad();
            break;
    }
    // Runs after the step, so the panel sees this frame's progress and script position.
    if (m_pPanel != nullptr) m_pPanel->Update();
    ++m_nFrameCounter;
}

// Driven by m_nProgress: from zero up it builds one step a frame; once built, the result is
// reported and the value becomes kProgressWaiting, which stays until StartMatch or an ending flag
// moves the state on.
void CLoadingState::StepMatchBuild() {
    if (m_nProgress >= 0) {
        const int32_t mode = NextModeType();
        m_nProgress = LoadingModes().BuildStage(mode);
        // Failure is asked about only while the stage is unfinished; -1 from BuildStage counts as
        // built.
        if (m_nProgress >= 0 && LoadingModes().BuildFailed(mode)) {
            GiveUpBuild(mode);
        } else if (m_nProgress >= 0) {
            SetGauge(float(m_nProgress) / float(kMatchBuildSteps));
        } else {
            m_nProgress = kProgressDone;
            SetGauge(1.0f);
            ComputeOnlineTier();
            // m_OnlineTime counts frames: 648000 at 60 a second are 10800 seconds. The value -1
            // means unknown and is kept as -1, which goes out below as the largest unsigned
            // number.
            const int32_t seconds = GAMECLIENT != nullptr && GAMECLIENT->m_OnlineTime != -1
                                        ? GAMECLIENT->m_OnlineTime / int32_t(FrameRate())
                                        : -1;
            ORVO_Print("Online Time:%d(s)\n", seconds);
            // A replay reports nothing and waits for nobody, so it leaves at once through the same
            // two steps as the other exits.
            if (m_nLoadingKind == KIND_REPLAY) {
                if (m_pCover != nullptr) m_pCover->EnableRender(false);
                NextStep();
                NextStep();
                if (GAMECLIENT != nullptr) GAMECLIENT->m_FrameIndex = 0;
            } else {
                // Only a room match looks at its peers; the other kinds report 1 straight away.
                const uint32_t known = m_nLoadingKind == KIND_MATCH ? (PeerLatenciesKnown() ? 1u : 0u) : 1u;
                if (GAMECLIENT != nullptr) GAMECLIENT->SendLoadingState(uint32_t(seconds), known);
                // A mission keeps its cover and the loading label while it waits.
                if (m_nLoadingKind != KIND_MISSION) {
                    if (m_pCover != nullptr) m_pCover->EnableRender(false);
                    if (m_pPanel != nullptr) ShowWaiting();
                }
            }
            // Set for a replay too, though it has already moved on; the kind test below keeps an
            // ending flag from stepping it again.
            m_nProgress = kProgressWaiting;
        }
        return;
    }
    // Ending flags end the wait once, however many are raised: the state still leaves through
    // its exit step.
    if (m_nProgress == kProgressWaiting && m_nLoadingKind != KIND_REPLAY && EndFlagRaised()) {
        NextStep();
        NextStep();
        if (GAMECLIENT != nullptr) GAMECLIENT->m_FrameIndex = 0;
    }
}

// Ends a passage whose stage cannot be completed. A single-player kind goes back through its room
// in ExitCB; otherwise the kind is switched to one that returns to the screens, and this same
// loading screen carries on with the GUI load.
void CLoadingState::GiveUpBuild(int32_t mode) {
    ORVO_Print("Loading: the stage of mode %d cannot be built; the match is given up\n", mode);
    // The reason is asked while the stage is there.
    const std::string reason = LoadingModes().BuildFailure(mode);
    LoadingModes().ReleaseStage(mode);
    std::string text = kBuildFailedText;
    // Inserted before the final full stop: a reason "no file" ends the text with "broken (no
    // file)."
    if (!reason.empty()) text.insert(text.size() - 1, " (" + reason + ")");
    if (GUIState() != nullptr) GUIState()->ShowMessageOnEntry(text.c_str());
    const bool single =
        m_nLoadingKind == KIND_PRACTICE || m_nLoadingKind == KIND_MISSION || m_nLoadingKind == KIND_QUEST;
    if (single && SingleRoom() != nullptr) {
        // The single-player room takes its room down and brings this state back to the screens.
        m_bReturnToRoom = true;
        NextStep();
        NextStep();
        return;
    }
    // Without a room to leave through (and for a room match or a replay) the screens load here,
    // under the same screen; the peers of a room match see this player leave the room rather
    // than wait for its report.
    if (m_nLoadingKind == KIND_MATCH && GAMECLIENT != nullptr) GAMECLIENT->ExitRoom();
    m_nLoadingKind = m_nLoadingKind == KIND_PRACTICE  ? KIND_PRACTICE_BACK
                     : m_nLoadingKind == KIND_MISSION ? KIND_MISSION_BACK
                     : m_nLoadingKind == KIND_QUEST   ? KIND_QUEST_BACK
                                                      : KIND_BACK;
    // From the next frame ExecCB takes its default branch with the new kind, and StepGuiLoad needs
    // a progress of zero or more to begin.
    m_nProgress = 0;
    SetGauge(0.0f);
}

bool CLoadingState::EndFlagRaised() const {
    const CGameClient* client = GAMECLIENT;
    return client != nullptr && (client->m_KickedOut || client->m_PlayerLeftInMatch ||
                                 client->m_RoomExitAcknowledged || client->m_Disconnected);
}

void CLoadingState::StepGuiLoad() {
    if (m_nProgress < 0) return;
    // Without a GUI state there is nothing to load, which counts as done.
    m_nProgress = GUIState() != nullptr ? GUIState()->LoadStep() : kProgressDone;
    if (m_nProgress >= 0) {
        SetGauge(float(m_nProgress) / float(kGuiLoadSteps));
        return;
    }
    SetGauge(1.0f);
    NextStep();
    NextStep();
    // Negative, so a further call returns at the top instead of loading or stepping again.
    m_nProgress = kProgressWaiting;
}

// Whole seconds are compared, and the limits themselves belong to the lower tier: 648000 frames at
// 60 are 10800 seconds and give 0, while 648060 frames give 10801 seconds and tier 1. Tier 2
// starts at 18001 seconds. A negative time or a rate of zero or less gives 0.
int32_t LoadingState_OnlineTier(int32_t onlineFrames, int32_t fps) {
    if (onlineFrames < 0 || fps <= 0) return 0;
    const int32_t seconds = onlineFrames / fps;
    return seconds > kTierTwoSeconds ? 2 : seconds > kTierOneSeconds ? 1 : 0;
}

void CLoadingState::ComputeOnlineTier() {
    const int32_t frames = GAMECLIENT != nullptr ? GAMECLIENT->m_OnlineTime : -1;
    m_nOnlineTimeTier = LoadingState_OnlineTier(frames, int32_t(FrameRate()));
}

// Ends the wait from outside, with the same two steps and frame reset that an ending flag causes.
void CLoadingState::StartMatch() {
    NextStep();
    NextStep();
    if (GAMECLIENT != nullptr) GAMECLIENT->m_FrameIndex = 0;
}

// Finds the seat by player id and uses its key as the row number. An id that is not in the table
// changes nothing.
void CLoadingState::OnPlayerLoaded(int32_t playerId) {
    if (m_nLoadingKind != KIND_MATCH || m_pPanel == nullptr) return;
    for (const auto& [key, player] : MatchSetup(MODE_NORMAL).m_Players)
        if (player.m_PlayerId == playerId)
            gui::SetText(gui::Named("gui_loading_Normal_list_mod%d", key), stagekit::Text(kTextWaiting));
}

void CLoadingState::ShowWaiting() {
    gui::Show("gui_loading_loading", false);
    gui::Show("gui_loading_waiting", true);
}

// ---- The result script ----

void CLoadingState::NextScriptStep() {
    const int32_t leaving = m_nScriptIndex;
    ++m_nScriptIndex;
    // The marks are positions, not codes. Leaving position 2 starts the clock for code 2 in the
    // long script and for code 3 in the short one; leaving position 6 does so for codes 7 and 21.
    for (int32_t marked : {1, 2, 6, 10, 12, 15, 19, 20})
        if (leaving == marked) m_nTimeMark = platform::SystemClock().NowMicroseconds();
}

// Loads one GUI step a frame while the progress lies in the range, then waits until the given
// seconds have passed since m_nTimeMark. Loading time counts towards the wait: 3 seconds of
// loading in a 5 second step leave 2. If the progress is already past the range, or negative
// because loading is done, it just waits.
void CLoadingState::LoadAndWait(int32_t first, int32_t last, int32_t seconds) {
    if (m_nProgress >= first && m_nProgress <= last && GUIState() != nullptr) {
        m_nProgress = GUIState()->LoadStep();
        return;
    }
    const uint64_t waited = platform::SystemClock().NowMicroseconds() - m_nTimeMark;
    if (waited >= uint64_t(seconds) * 1000000u) NextScriptStep();
}

// Spreads the GUI load over the script: the ranges follow on from each other, 0 to 24, 25 to 34
// and so on in the long script, 0 to 49 and then 50 upwards in the short one. A code without a
// case here stays current until NextScriptStep is called from elsewhere.
void CLoadingState::RunScript() {
    switch (GetScriptCode()) {
        case 0:
            m_fCoverAlpha = 1.0f;
            if (m_pCover != nullptr && Edition() != 4) m_pCover->EnableRender(true);
            NextScriptStep();
            break;
        case 2:
            LoadAndWait(0, 24, 5);
            break;
        case 3:
            LoadAndWait(0, 49, 9);
            break;
        case 7:
            LoadAndWait(25, 34, 2);
            break;
        case 11:
            LoadAndWait(35, 44, 2);
            break;
        case 13:
            LoadAndWait(45, 54, 2);
            break;
        case 16:
            LoadAndWait(55, 64, 2);
            break;
        case 20:
            // The upper bound is the largest int32_t, so loading goes on until LoadStep returns a
            // negative number.
            LoadAndWait(65, 0x7FFFFFFF, 5);
            break;
        case 21:
            LoadAndWait(50, 0x7FFFFFFF, 9);
            break;
        case 27:
            m_fCoverAlpha -= kFadeStep;
            if (m_fCoverAlpha <= 0.0f) {
                if (m_pCover != nullptr) m_pCover->EnableRender(false);
                // Clamped because the steps may overshoot zero; the fade to black in code 28
                // counts up from this value.
                m_fCoverAlpha = 0.0f;
                NextScriptStep();
            }
            if (m_pCover != nullptr) m_pCover->SetColor(OrvoColor(0.0f, 0.0f, 0.0f, m_fCoverAlpha));
            break;
        case 28:
            m_fCoverAlpha += kFadeStep;
            if (m_fCoverAlpha >= 1.0f) {
                m_fCoverAlpha = 1.0f;
                NextScriptStep();
            } else if (m_pCover != nullptr && Edition() != 4) {
                m_pCover->EnableRender(true);
            }
            if (m_pCover != nullptr) m_pCover->SetColor(OrvoColor(0.0f, 0.0f, 0.0f, m_fCoverAlpha));
            break;
        case 29:
            NextStep();
            NextStep();
            break;
        default:
            break;
    }
}

// ---- Leaving ----

void CLoadingState::ExitCB() {
    // Cleared first, so that camera moves asked for during the take-down are ignored.
    m_bActive = false;
    DropScreen();
    if (m_bReturnToRoom) {
        // Cleared so that the next passage hands over in the ordinary way.
        m_bReturnToRoom = false;
        ReturnToRoom();
    } else {
        HandOver();
    }
    SwitchAdZone(m_nLoadingKind);
}

void CLoadingState::HandOver() {
    ORVO_CState* next = nullptr;
    const int32_t mode = NextModeType();
    if (mode != MODE_NONE) {
        next = LoadingModes().GetModeState(mode);
    } else if (CGUIState* gui = GUIState()) {
        // The GUI state is told to fade only when it follows the result screen, which has just
        // ended in black.
        gui->SetFade(m_nLoadingKind == KIND_RESULT);
        next = gui;
    }
    if (next == nullptr) return;
    // State objects are used again, so the next one is set back to its first step before it is
    // scheduled.
    next->ResetStep();
    ORVO_ScheduleTaskS(E_TASK_FRAME, next, 0, 0, 1, nullptr);
}

void CLoadingState::ReturnToRoom() {
    CSingleRoom* room = SingleRoom();
    if (room == nullptr) return;
    // The request is made before the room is scheduled, so it is already there when the room first
    // runs.
    room->RequestLeave();
    room->ResetStep();
    ORVO_ScheduleTaskS(E_TASK_FRAME, room, 0, 0, 1, nullptr);
}

void CLoadingState::SwitchAdZone(int32_t kind) {
    CGameApp* app = GameApp();
    if (app == nullptr) return;
    switch (kind) {
        case KIND_MATCH:
        case KIND_PRACTICE:
        case KIND_MISSION:
        case KIND_REPLAY:
        case KIND_QUEST: {
            const CMapInfo* map = nullptr;
            if (SYSTEMINFO != nullptr) {
                const auto found = SYSTEMINFO->m_MapInfoTable.find(MatchSetup(NextModeType()).m_MapId);
                if (found != SYSTEMINFO->m_MapInfoTable.end()) map = &found->second;
            }
            // An unknown map, or one with an empty Igad, leaves the current zone as it is.
            if (map != nullptr && map->Igad.Length() != 0) app->SwitchAdvertZone(map->Igad, 1);
            break;
        }
        // Not a loading kind but the value InitCB passes for entering the result screen; leaving
        // that screen passes the kind itself and so reaches the case below.
        case 12:
            app->SwitchAdvertZone(OrvoString("Zone_UI_1"), 0);
            break;
        case KIND_BACK:
        case KIND_RESULT:
        case KIND_PRACTICE_BACK:
        case KIND_MISSION_BACK:
        case KIND_QUEST_BACK:
            app->SwitchAdvertZone(OrvoString("Zone_UI_1"), 1);
            break;
        default:
            break;
    }
}
