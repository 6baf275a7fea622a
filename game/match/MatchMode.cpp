// The match modes' common base: entering and leaving, panels and notices, input routing, the
// end phase, count-downs, the flow operations and the small services. Local commands are in
// MatchCommands.cpp, the local controls in MatchInput.cpp and MatchPadInput.cpp, the view in
// MatchView.cpp.

#include "match/MatchMode.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Animation/OrvoAnimation.h"
#include "Object/OrvoScene.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "api/ZuriRURIMain.h"
#include "data/BlockField.h"
#include "data/GameObjects.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"
#include "kernel/FrameController.h"
#include "kernel/KernelSeams.h"
#include "kernel/ime.h"
#include "kernel/input.h"
#include "kernel/parsexml.h"
#include "kernel/print.h"
#include "kernel/scheduler.h"
#include "kernel/window.h"
#include "match/ChatBubble.h"
#include "match/MatchActors.h"
#include "match/MatchCamera.h"
#include "match/MatchGui.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"
#include "match/MatchTasks.h"
#include "match/ReplayPlayback.h"
#include "match/SceneObjects.h"
#include "match/StageData.h"
#include "match/StageScene.h"
#include "state/GameContext.h"
#include "system/GameApp.h"
#include "system/GameSystem.h"
#include "system/ReplayRecorder.h"
#include "system/SoundManager.h"
#include "system/network.h"
#include "widget/WidgetLookup.h"

namespace {

// Valid mode types run from 1 to kModeSlots - 1; SetModeObject refuses slot 0 and ForType answers
// null for it.
constexpr int kModeSlots = CGameContext::kModeTypes;
static_assert(MODE_QUEST < kModeSlots, "every mode type has a slot in the context");

const OrvoString kHalf("Half");

bool IsReplay() {
    return SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay;
}

// Frames per second, never 0: the end phase divides by it, so a zero or missing setting counts as
// 60.
int32_t Fps() {
    const uint32_t fps = SETTINGS != nullptr ? SETTINGS->GetFps() : 60u;
    return fps != 0 ? int32_t(fps) : 60;
}

// The notices' font: the settings' user-interface font.
const char* UiFont() {
    return SETTINGS != nullptr ? SETTINGS->GetFontName(3) : "";
}

std::u16string Text(uint32_t id) {
    return GameShell().GetText(id);
}

// Widens the digits one by one, which is enough because to_string writes plain ASCII.
std::u16string Number(int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// ---- Construction and the mode objects ----

CMatchMode::CMatchMode(int32_t modeType)
    : m_ModeType(modeType),
      m_CommandQueue(*this),
      m_MatchView(*this),
      m_LocalControls(*this),
      m_MatchResources(*this),
      m_MatchOptions(*this),
      m_PeerWatch(*this) {}

// The mode gives up its slot first, before anything it owns goes. ReleaseStage may already have
// run in ExitCB, so it has to bear a second call.
CMatchMode::~CMatchMode() {
    m_ModeTypeEntry.Leave();
    // A wait task still in the game client's list would clear this mode's pointer to it and
    // call back into the mode when it ends.
    if (m_pWaitTask != nullptr) m_pWaitTask->Detach();
    m_pWaitTask = nullptr;
    ReleaseStage();
}

// Registers a mode through its own slot entry, which the destructor leaves again; a null mode
// empties the slot. Types outside the valid range are ignored.
void CMatchMode::SetModeObject(int32_t modeType, CMatchMode* mode) {
    if (modeType < 1 || modeType >= kModeSlots) return;
    CGameSlot<CMatchMode>& slot = OrvoGameContext().m_Modes[modeType];
    if (mode != nullptr)
        mode->m_ModeTypeEntry.Enter(slot, mode);
    else
        slot.Set(nullptr);
}

CMatchMode* CMatchMode::ForType(int32_t modeType) {
    return modeType >= 1 && modeType < kModeSlots ? OrvoGameContext().m_Modes[modeType].Get() : nullptr;
}

// The mode object registered for the type the system info names, which may be null; callers check
// before use.
CMatchMode* CMatchMode::Current() {
    return ForType(SYSTEMINFO != nullptr ? SYSTEMINFO->m_ModeType : MODE_NONE);
}

// Between InitCB and ExitCB this is the network chosen on entering; outside that span m_pNetwork
// is null and the current one answers.
CMatchNetwork* CMatchMode::MatchNetwork() const {
    return m_pNetwork != nullptr ? m_pNetwork : CMatchNetwork::Current();
}

bool CMatchMode::UsesLocalNetwork() const {
    return m_ModeType == MODE_PRACTICE || m_ModeType == MODE_MISSION;
}

// ---- Entering and leaving ----

void CMatchMode::InitCB() {
    // PlayCameraAnimation needs this flag together with m_bStageBuilt; ExitCB clears it.
    m_bStageActive = true;
    // Closing the window is barred for the length of the match; ExitCB must permit it again.
    ORVO_SetPermitCloseWin(false);
    delete m_pCommandState;
    m_pCommandState = new CCommandState();
    // Without a window (a headless match) there is no input method to switch off.
    if (KernelGetGameWindow() != nullptr) ORVO_SetImeActive(false);
    // A lone player's commands come back through the local network; no receiver of an earlier
    // match stays on either.
    for (CMatchNetwork* network : {CMatchNetwork::Current(), CMatchNetwork::Local()}) {
        if (network == nullptr) continue;
        network->SetMainReceiver(nullptr, nullptr, nullptr);
        network->SetReceiver(nullptr, 1);
        network->SetReceiver(nullptr, 2);
    }
    // A practice or mission takes the local network when there is one; everything else, and a
    // practice without it, takes the current one.
    m_pNetwork = UsesLocalNetwork() && CMatchNetwork::Local() != nullptr ? CMatchNetwork::Local()
                                                                         : CMatchNetwork::Current();
    const int32_t lockstep = GAMECLIENT != nullptr ? GAMECLIENT->m_LockstepMode : CGameClient::LOCKSTEP_NONE;
    // The frame rate control runs for peer lockstep and is switched off for the other kinds.
    if (CGameSystem* system = GameSystem()) system->EnableFpsControl(lockstep == CGameClient::LOCKSTEP_PEER);
    if (CFpsState* fps = FpsState()) {
        // The expected logic rate is set for the two lockstep kinds alone; without lockstep it
        // keeps its value.
        if (lockstep == CGameClient::LOCKSTEP_RELAYED) fps->m_fExpectedLogicRate = 30.0f;
        if (lockstep == CGameClient::LOCKSTEP_PEER) fps->m_fExpectedLogicRate = 28.0f;
    }
    // The new node is given the address of the scene's pointer, and that pointer is read on the
    // next line, so the constructor fills it in. The node of an earlier match has to go first, or
    // it would lose its last reference.
    delete Scene().m_pCameraNull;
    new CTrackedNode<OrvoNode>(&Scene().m_pCameraNull, OrvoString("camera_Null"));
    if (Scene().m_pScene != nullptr) Scene().m_pScene->AddChild(Scene().m_pCameraNull);
    // The match is what the window shows and the scene step moves from now on.
    if (CGameSystem* system = GameSystem(); system != nullptr && Scene().m_pScene != nullptr)
        system->SetScene(Scene().m_pScene);
}

// Undoes InitCB and hands the window back to the rest of the game. The panels and the shown scene
// are let go before ReleaseStage takes apart what they display, and the network is released last
// of these because MatchNetwork() still needs m_pNetwork to find the receivers to clear.
void CMatchMode::ExitCB() {
    if (REPLAYPLAYBACK != nullptr) REPLAYPLAYBACK->m_PlayState = CReplayPlayback::PLAY_OFF;
    CMatchGuiHooks& hooks = m_PanelSlots.GuiHooks();
    hooks.TipsLeave();
    ORVO_SetPermitCloseWin(true);
    ChatBubbles().Clear();
    m_bStageActive = false;
    DetachOverlay();
    m_PanelSlots.ReleaseAll();
    // The system drops the scene only if it still shows this one; a scene set by someone else in
    // the meantime stays.
    if (CGameSystem* system = GameSystem(); system != nullptr && system->GetScene() == Scene().m_pScene)
        system->SetScene(nullptr);
    ReleaseStage();
    if (CGameSystem* system = GameSystem()) {
        if (OrvoScene* scene = system->GetOwnScene()) scene->SetShadowTechnique(ORVOSHADOWTECH_NONE);
    }
    if (CMatchNetwork* network = MatchNetwork()) network->SetMainReceiver(nullptr, nullptr, nullptr);
    m_pNetwork = nullptr;
    // A peer match ends its frame sync here for good; OnDisconnected merely stops it earlier when
    // the connection is lost.
    if (GAMECLIENT != nullptr && GAMECLIENT->m_LockstepMode == CGameClient::LOCKSTEP_PEER &&
        GAMECLIENT->FrameSync())
        GAMECLIENT->FrameSync()->Finish();
    if (IsReplay() && ORVO_IsLoadXmlFromPack() && GameApp() != nullptr) GameApp()->SwitchDataPack(-1);
    if (IsReplay() && REPLAYRECORDER != nullptr) REPLAYRECORDER->RestoreWatcherSettings();
    GameData_TakeWindowScreenSize();
    if (SYSTEMINFO != nullptr) SYSTEMINFO->ApplyVideoOptions();
}

// Takes the stage down from the actors to the data they were built on. It runs from ExitCB and
// again from the destructor, so pointers are nulled after their delete. The object groups are
// emptied without deleting their objects, as they hold plain pointers.
void CMatchMode::ReleaseStage() {
    ReleaseStageActors();
    for (std::vector<CSceneObject*>& group : Scene().m_ObjectGroups) group.clear();
    delete m_pStageScene;
    m_pStageScene = nullptr;
    ReleaseMatchGui();
    ReleaseStageScene();
    m_pStageData.reset();
    delete m_pCommandState;
    m_pCommandState = nullptr;
    delete Scene().m_pCameraNull;
    m_bStageBuilt = false;
}

// ---- Resource groups ----

// ---- Lookups ----

CMatchActor* CMatchMode::FindNamedActor(const char* name) {
    // "SelfPlayer" is the one name known here; any other name, or null, finds nothing.
    if (name == nullptr || std::strcmp(name, "SelfPlayer") != 0) return nullptr;
    return GetLocalPlayer();
}

CMatchPlayer* CMatchMode::GetLocalPlayer() const {
    return PlayerOfSlot(m_LocalSlot);
}

// Together with OnFramesStalled this tells the command queue whether lockstep frames are flowing.
void CMatchMode::OnFramesResumed() {
    m_CommandQueue.SetFramesRunning(true);
}

void CMatchMode::OnFramesStalled() {
    m_CommandQueue.SetFramesRunning(false);
}

// Null both for a slot without an entry and for an entry whose player is null, so callers need a
// single check.
CMatchPlayer* CMatchMode::PlayerOfSlot(int32_t slot) const {
    const auto found = m_Players.find(slot);
    return found != m_Players.end() ? found->second : nullptr;
}

CSceneObject* CMatchMode::FindStageObject(const char* name) const {
    return m_pStageScene != nullptr ? m_pStageScene->FindObject(OrvoString(name != nullptr ? name : ""))
                                    : nullptr;
}

// The first keeper of the team in list order; null entries in the list are passed over.
CMatchKeeper* CMatchMode::FindKeeperByTeam(int32_t team) const {
    for (CMatchKeeper* keeper : m_Keepers)
        if (keeper != nullptr && keeper->GetTeam() == team) return keeper;
    return nullptr;
}

CMatchKeeper* CMatchMode::FindKeeperByName(const char16_t* name) const {
    const OrvoWString wanted(name != nullptr ? name : u"");
    for (CMatchKeeper* keeper : m_Keepers)
        if (keeper != nullptr && keeper->GetKeeperName() == wanted) return keeper;
    return nullptr;
}

// Compares node identity, so a child node of the local player does not count as the player.
bool CMatchMode::IsLocalPlayer(const OrvoNode* node) const {
    CMatchPlayer* player = GetLocalPlayer();
    return node != nullptr && player != nullptr && player->GetNode() == node;
}

// ---- Panels and notices ----

void CMatchMode::OpenOptionPanel() {
    // A replay has no option panel. Otherwise the player's input is off for as long as the panel
    // is shown, and CloseOptionPanel turns it on again.
    if (IsReplay()) return;
    Panels().SetPanelShown(PANEL_OPTION, true);
    m_bInputEnabled = false;
}

void CMatchMode::CloseOptionPanel() {
    if (IsReplay() || Panels().m_Panels[PANEL_OPTION].m_pPanel == nullptr) return;
    // Input is enabled again only when the window was really showing; a stray close must not
    // switch on input that something else had turned off.
    ZURIRURI::CWidget window = widget::Find("game_option_main");
    if (!window.IsValid() || !window.IsVisible()) return;
    Panels().SetPanelShown(PANEL_OPTION, false);
    m_bInputEnabled = true;
}

// ---- The frame step and the peer delay ----

void CMatchMode::ExecCB() {
    // One frame of play. The command state and the controls tick before the input is read, and the
    // keys the panels took are forgotten only after that reading, so they are still known while it
    // runs. Without a game system the cursor counts as at 0, 0.
    m_PeerWatch.CheckPeerDelay();
    if (m_pCommandState != nullptr) m_pCommandState->Tick();
    m_LocalControls.Tick();
    ORVO_SPoint cursor{0, 0};
    if (CGameSystem* system = GameSystem()) system->GetCursorGuiPos(cursor);
    const int32_t point[2] = {cursor.x, cursor.y};
    m_LocalControls.ReadLocalInput(point);
    Panels().ForgetTakenKeys();
    UpdatePanels();
}

// ---- End of the match ----

void CMatchMode::EndMatch(int32_t reason) {
    // Ends the match once: the first call sets the reason and the phase, stops sounds and tasks,
    // hides the HUD and moves the steps on to the phase ShutCB runs. Playback stops on every call,
    // even a late one.
    if (REPLAYPLAYBACK != nullptr) REPLAYPLAYBACK->Stop();
    if (Clock().m_MatchPhase == PHASE_ENDED) {
        // After the end only a kick or a quit may still set a result code, when none is set.
        if (Clock().m_EndReason == END_NONE && (reason == END_KICKED || reason == END_QUIT)) {
            SetEndReason(reason);
            Clock().m_EndPhaseLength = 3;
        }
        return;
    }
    Clock().m_EndReason = reason;
    Clock().m_MatchPhase = PHASE_ENDED;
    Clock().m_EndPhaseCounter = 0;
    // The test relies on the order of the END_ values between END_PLAYER_LEFT and END_QUIT. Those
    // reasons get 3 seconds, other reasons none, and so does a result in practice or mission. A
    // result in the remaining modes keeps the length already set in the clock.
    if (reason >= END_PLAYER_LEFT && reason <= END_QUIT)
        Clock().m_EndPhaseLength = 3;
    else if (reason != END_RESULT || m_ModeType == MODE_PRACTICE || m_ModeType == MODE_MISSION)
        Clock().m_EndPhaseLength = 0;
    if (reason == END_RESULT) Clock().m_bResultFade = true;
    // The full value means that the replay question has not been asked yet; EndPhaseNotices
    // compares against exactly 5 * Fps(), 300 at 60 frames per second.
    Clock().m_ReplayOfferTimer = uint32_t(5 * Fps());
    m_MatchState = 4;
    if (CSoundManager* sounds = SoundManager()) {
        if (sounds->m_CurrentBgm >= 0) CSoundManager::StopAndRewindStream(sounds->m_CurrentBgm);
    }
    if (m_pStageActors != nullptr) m_pStageActors->PlaceAtStart();
    // The HUD goes with the match; the screen effect root stays, for the outcome a mode places
    // there at its end (a quest's completion and reward).
    if (Scene().m_p2DRoot != nullptr) {
        // Both updating and rendering are turned off, for the direct children of the root; a child
        // that is no renderable is just no longer updated.
        for (OrvoHierarchy* child = Scene().m_p2DRoot->GetChild(0u); child != nullptr;
             child = child->GetSibling()) {
            if (child == Scene().m_p2DEffectRoot) continue;
            child->EnableUpdate(false);
            if (OrvoRenderable* shown = OrvoRenderable::DynamicCast(child)) shown->EnableRender(false);
        }
    }
    if (GAMECLIENT != nullptr) {
        if (CMatchTask* goal = GAMECLIENT->FindMatchTask("Goal")) goal->Stop(false);
    }
    if (Clock().m_pFadeTask != nullptr) Clock().m_pFadeTask->Stop(false);
    if (Clock().m_pCountDownTask != nullptr) Clock().m_pCountDownTask->Stop(false);
    if (m_pWaitTask != nullptr) m_pWaitTask->Stop(false);
    // Two separate tests on purpose: a match that ends while still opening goes through the first
    // NextStep and, if that leads to the running step, straight through the second.
    if (GetStep() == ORVO_STATE_RS_OPEN) NextStep();
    if (GetStep() == ORVO_STATE_RS_EXEC) NextStep();
    DisableMatchInput();
    if (CMatchGuiBuilder* gui = MatchGui_Builder()) gui->OnMatchEnd(*this);
}

// Leaving has to wait until the character data has arrived and no equipment change is pending.
// SendPendingRequest clears the received flag, so a request under way holds the mode here; ShutCB
// asks again on each frame. After a lost connection this way out stays shut.
bool CMatchMode::TryNextStep() {
    if (CheckStep() == ORVO_STATE_RS_EXIT || Clock().m_EndReason == END_DISCONNECTED) return false;
    if (GAMECLIENT == nullptr || !GAMECLIENT->m_CharacterDataReceived || m_bEquipPending) return false;
    NextStep();
    return true;
}

// A reason already set wins, so a connection lost after the result does not replace it. Frame sync
// stops before EndMatch runs. Kinds 0 to 2 have a text of their own; another kind shows an empty
// notice.
void CMatchMode::OnDisconnected(int32_t kind) {
    if (Clock().m_EndReason != END_NONE) return;
    if (GAMECLIENT != nullptr && GAMECLIENT->m_LockstepMode == CGameClient::LOCKSTEP_PEER &&
        GAMECLIENT->FrameSync())
        GAMECLIENT->FrameSync()->Stop();
    EndMatch(END_DISCONNECTED);
    const std::u16string text = kind == 0   ? Text(230)
                                : kind == 1 ? Text(231)
                                : kind == 2 ? Text(234)
                                            : std::u16string();
    Panels().ShowNotice(text.c_str(), 1, UiFont(), 0);
}

// Runs the end phase frame by frame: advance the counter, leave when the time is up, else show
// what the reason calls for. The screenshot keys are served on every call, even before the phase
// is PHASE_ENDED.
void CMatchMode::ShutCB() {
    Options().CheckScreenshotKeys();
    if (Clock().m_MatchPhase != PHASE_ENDED) return;
    const int32_t F = Fps();
    const int32_t E = Clock().m_EndPhaseLength;
    const int32_t reason = Clock().m_EndReason;
    // Other reasons, a lost connection among them, do not advance the counter.
    const bool counting = reason == END_RESULT || reason == END_PLAYER_LEFT || reason == END_KICKED ||
                          reason == END_QUIT || reason == END_SILENT;
    const CMatchPanels::CPanelEntry& notice = Panels().m_Panels[PANEL_NOTICE];
    const bool noticeVisible = notice.m_pPanel != nullptr && notice.m_bVisible;
    // The clock stands still while the replay question is on screen and, in a quest, while switch
    // 4 is on; neither eats into the end phase.
    if (counting && !(Clock().m_bReplayOffer && noticeVisible) &&
        !(m_ModeType == MODE_QUEST && IsSwitchOn(4)))
        ++Clock().m_EndPhaseCounter;
    const int32_t c = Clock().m_EndPhaseCounter;
    // With a length of 3 at 60 frames per second the first try comes at count 181. If TryNextStep
    // refuses, the notices go on and the next frame tries again.
    if (c > E * F && TryNextStep()) return;
    EndPhaseNotices();
}

// Works from the counter ShutCB has just advanced, and expects the phase to be PHASE_ENDED. The
// notices for a left player, a kick and a quit are renewed once a second; the result has its own
// sequence of question, result step and fade.
void CMatchMode::EndPhaseNotices() {
    const int32_t F = Fps();
    const int32_t E = Clock().m_EndPhaseLength;
    const int32_t c = Clock().m_EndPhaseCounter;
    CMatchPanels::CPanelEntry& notice = Panels().m_Panels[PANEL_NOTICE];
    switch (Clock().m_EndReason) {
        case END_RESULT: {
            const int32_t fadeTime = int32_t(SETTINGS != nullptr ? SETTINGS->GetFadeTime() : 3u);
            // The fade begins so that it ends together with the phase: with a length of 8 seconds,
            // a fade of 3 and 60 frames per second it starts at count 300 and lasts 180 frames, up
            // to 480. The flag from EndMatch lets it start just once.
            if (c < (E - fadeTime) * F || !Clock().m_bResultFade) return;
            // Without the message box there is no one to ask.
            if (notice.m_pPanel == nullptr) Clock().m_bReplayOffer = false;
            if (Clock().m_bReplayOffer) {
                // True for one frame only: once the notice is visible the timer drops below its
                // full value, so the question is not opened again on each frame.
                if (Clock().m_ReplayOfferTimer == uint32_t(5 * F)) {
                    if (REPLAYRECORDER != nullptr) REPLAYRECORDER->OnMatchEnd();
                    Panels().ShowNotice(Text(3910).c_str(), 5, UiFont(), 1);
                }
                if (notice.m_pPanel != nullptr) notice.m_pPanel->OnFrame();
                // The question waits for the player's answer: a hand needs its time, and a
                // question that closed by itself would drop the match's replay unasked. The
                // timer only marks the question as asked.
                if (notice.m_bVisible) {
                    if (Clock().m_ReplayOfferTimer > 0) --Clock().m_ReplayOfferTimer;
                } else {
                    // The notice was closed, so the offer is over. The timer is wound up again,
                    // and the result step follows on the next call, since this one still returns.
                    Clock().m_ReplayOfferTimer = uint32_t(5 * F);
                    Clock().m_bReplayOffer = false;
                    if (notice.m_pPanel != nullptr) Panels().SetPanelShown(PANEL_NOTICE, false);
                }
                return;
            }
            if (CMatchGuiBuilder* gui = MatchGui_Builder()) gui->OnResultStep(*this);
            // While switch 4 is on, OnResultStep runs again on each call and the fade waits; the
            // flag stays set for that.
            if (m_ModeType == MODE_QUEST && IsSwitchOn(4)) return;
            Clock().m_bResultFade = false;
            CFadeTask* fade = new CFadeTask(0, "GameResultFadeTask", Scene().m_p2DLayer, 1);
            Clock().m_pFadeTask = fade;
            fade->Start(fadeTime * F);
            fade->SetStopAtEnd(false);
            return;
        }
        case END_PLAYER_LEFT: {
            // Acts on counts 1, 61, 121 and so on at 60 frames per second. With a length of 3 the
            // notice shows 3, 2 and 1; at count 181, reached here only if leaving was refused, it
            // is hidden.
            if (c < 1 || (c - 1) % F != 0) return;
            const int32_t seconds = E - (c - 1) / F;
            if (seconds > 0) {
                const std::u16string text = Text(3300) + u" " + Number(seconds) + u" " + Text(3301);
                Panels().ShowNotice(text.c_str(), 2, UiFont(), 0);
            } else {
                Panels().HideNotice(2);
            }
            return;
        }
        case END_KICKED:
        case END_QUIT:
            // The same one-second beat as for a left player, but the text has no number that runs
            // down.
            if (c < 1 || (c - 1) % F != 0) return;
            Panels().ShowNotice(Text(Clock().m_EndReason == END_KICKED ? 3302 : 3303).c_str(), 3, UiFont(),
                                0);
            return;
        default:
            return;
    }
}

// ---- Count-downs and periods ----

void CMatchMode::StartCountdown(int32_t frames) {
    // The name is set first, so that the count-down starts under the current period's name.
    m_MatchClock.m_CountDownName = m_MatchClock.m_CurrentPeriod;
    m_MatchClock.ShowCountDown(frames);
}

void CMatchMode::StartHalfTime() {
    Clock().m_MatchPhase = PHASE_HALF_TIME;
    // With -1 neither team has the kick-off, and ResumeAfterGoal, which accepts 0 or 1, hands out
    // no ball.
    Clock().m_KickOffTeam = -1;
    Clock().m_CurrentPeriod = kHalf;
    // Passed on after the clock holds the new period, so whoever reads the clock meanwhile sees
    // the same one.
    OnPeriodChanged(Clock().m_CurrentPeriod);
    // The break is no play: no commands, no uses, no agents until the second half's kick-off.
    DisableMatchInput();
}

// Brings the stage data, the placed actors and the light into line with the period. Data and
// actors may be absent; the light is set regardless.
void CMatchMode::OnPeriodChanged(const OrvoString& period) {
    if (m_pStageData != nullptr) m_pStageData->SetHalf(period);
    if (m_pStageActors != nullptr) m_pStageActors->ApplyHalf(period);
    LightScene();
}

void CMatchMode::StartHalfTimeFade(int32_t frames, const char* name, bool endFade) {
    // The task gets the address of the clock's pointer as well as being stored in it, so the clock
    // must outlive the task.
    CHalfTimeFadeTask* fade =
        new CHalfTimeFadeTask(0, name, Scene().m_p2DLayer, 3, &Clock().m_pHalfTimeFade, endFade);
    Clock().m_pHalfTimeFade = fade;
    fade->Start(frames);
}

// Commands that arrive during the break are thrown away on each step, so none of them is carried
// into the second half.
bool CMatchMode::StepRestTime() {
    m_CommandQueue.ClearPendingCommands();
    return false;
}

// Resets positions, camera and effects in one go, meant for the moment when the fade hides the
// jump.
void CMatchMode::OnHalfTimeCovered() {
    ResetForKickOff();
    View().SwitchCamera(0, true, 1);
    Scene().ClearEffectRoots();
    // The receivers stay unlinked through the break: the second half's count-down links them.
}

void CMatchMode::ResumeAfterGoal() {
    // The reset comes before the ball is given; the other way round it could undo the gift.
    ResetForKickOff();
    // The kick-off team's ball goes to one of its players, drawn from the shared generator.
    if (Clock().m_MatchPhase != PHASE_HALF_TIME && m_ModeType != MODE_MISSION &&
        (Clock().m_KickOffTeam == 0 || Clock().m_KickOffTeam == 1)) {
        std::vector<CMatchPlayer*> team;
        for (const auto& [slot, player] : m_Players) {
            (void)slot;
            if (player != nullptr && player->GetTeam() == Clock().m_KickOffTeam) team.push_back(player);
        }
        // The draw modulo the team's size picks the player: a draw of 7 among 3 players takes
        // index 1. An empty team draws nothing. One draw more or fewer here would shift every
        // later value of the shared generator, so the conditions above must turn out alike
        // wherever it has to stay in step.
        if (!team.empty()) GiveKickOffBall(team[size_t(Match_Random()) % team.size()]);
    }
    // Unlike the half-time reset, this clears the flat effects alone.
    if (Scene().m_p2DEffectRoot != nullptr) Scene().m_p2DEffectRoot->DeleteAllChildren();
    if (m_pMainTask != nullptr) m_pMainTask->CountCombo(false);
}

// List 0 moves by this periodic step, lists 1 and 2 by the elapsed time in UpdateActorLists; a
// list must not be driven by both.
void CMatchMode::StepActorListsPeriodic() {
    if (m_pActorLists[0] != nullptr) m_pActorLists[0]->PeriodicStep();
}

void CMatchMode::UpdateActorLists(float dt) {
    for (int i = 1; i < 3; ++i)
        if (m_pActorLists[i] != nullptr) m_pActorLists[i]->Update(dt);
    // A thrown item that was picked up must not be picked up again on the next frame.
    if (m_pStageActors != nullptr) m_pStageActors->RemoveDeadItems();
}

// ---- Small services ----

void CMatchMode::UpdateTeamMarkers() {
    // A team's marker is told true only while one of its players holds the ball; a holder of
    // another actor type counts for neither team.
    const CMatchActor* holder = m_pBall != nullptr ? m_pBall->GetHolder() : nullptr;
    for (int team = 0; team < 2; ++team) {
        if (m_Teams[team].m_pMarker == nullptr) continue;
        m_Teams[team].m_pMarker->Update(holder != nullptr && holder->GetActorType() == ACTOR_PLAYER &&
                                        holder->GetTeam() == team);
    }
}

// Positive when the team leads: at 3 to 1 team 0 gets 2 and team 1 gets -2. A team number other
// than 0 or 1 gets 0.
int32_t CMatchMode::GetScoreLead(int32_t team) const {
    if (team == 0) return m_Teams[0].m_Score - m_Teams[1].m_Score;
    if (team == 1) return m_Teams[1].m_Score - m_Teams[0].m_Score;
    return 0;
}

void CMatchMode::SendPendingRequest() {
    if (!m_bPendingRequest) return;
    // Cleared before anything else, so a request goes out at most once, and it is dropped when
    // there is no client.
    m_bPendingRequest = false;
    if (GAMECLIENT == nullptr) return;
    // Reset before sending, so that TryNextStep waits for the new answer and does not take the
    // earlier data for it.
    GAMECLIENT->m_CharacterDataReceived = false;
    const int32_t character = SYSTEMINFO != nullptr ? SYSTEMINFO->GetLocalCharacterId() : -1;
    GAMECLIENT->SendGetCharacterData(uint32_t(character));
}

// Stores the new total; the gain serves the log line alone. A character of -1 is turned away,
// since it stands for none.
void CMatchMode::OnExpPointUpdate(uint32_t character, uint32_t gained, uint32_t total) {
    if (SYSTEMINFO == nullptr || int32_t(character) == -1) return;
    CAccountInfo& account = SYSTEMINFO->m_Account;
    for (int slot = 0; slot < kAccountCharCount; ++slot) {
        if (account.GetCharacterNumber(slot) != int32_t(character)) continue;
        account.m_Chars[slot].SetExperience(total);
        ORVO_Print("Experience of %u: +%u, now %u\n", character, gained, total);
    }
}

namespace {

// The mode a call names by its first value, when it runs a match.
CMatchMode* ActiveModeOf(const CScreenCall& call) {
    // Null when the first value is missing or no number, or when that mode is absent or inactive;
    // the callers then do nothing.
    if (call.values.empty() || call.values[0].kind != CScreenValue::NUMBER) return nullptr;
    CMatchMode* mode = CMatchMode::ForType(int32_t(call.values[0].number));
    return mode != nullptr && mode->IsActive() ? mode : nullptr;
}

// A missing value and one of another kind both read as 0.
uint32_t NumberAt(const CScreenCall& call, size_t n) {
    return n < call.values.size() && call.values[n].kind == CScreenValue::NUMBER
               ? uint32_t(call.values[n].number)
               : 0;
}

}  // namespace

// True means that the operation belongs to this screen, even if no mode was there to act on it;
// false leaves the call to others.
bool CMatchMode::TakeScreenCall(const CScreenCall& call) {
    if (call.screen != SCREEN_MODE) return false;
    switch (call.operation) {
        case SCREENOP_EndMatchKicked:
            if (CMatchMode* mode = ActiveModeOf(call)) mode->EndMatchKicked();
            return true;
        case SCREENOP_EndMatchPlayerLeft:
            if (CMatchMode* mode = ActiveModeOf(call)) mode->EndMatchPlayerLeft();
            return true;
        case SCREENOP_OnExpPointUpdate:
            // Here the first value is the character and not a mode type, so the current mode takes
            // the call, and only with exactly three values.
            if (CMatchMode* mode = Current(); mode != nullptr && mode->IsActive() && call.values.size() == 3)
                mode->OnExpPointUpdate(NumberAt(call, 0), NumberAt(call, 1), NumberAt(call, 2));
            return true;
        case SCREENOP_SendPendingRequest:
            // The quest's fee is paid: the request waits for no running match.
            if (!call.values.empty() && call.values[0].kind == CScreenValue::NUMBER)
                if (CMatchMode* mode = ForType(int32_t(call.values[0].number))) mode->SendPendingRequest();
            return true;
        default:
            return false;
    }
}

// ---- The scene and the camera node ----

void CMatchMode::PlayCameraAnimation(const char* name, bool forward) {
    // With no stage to show it on, the animation counts as finished at once, so whatever follows
    // its end still happens.
    if (!m_bStageActive || !m_bStageBuilt || Scene().m_pCameraNull == nullptr) {
        OnCameraAnimationEnd();
        return;
    }
    // Earlier animations are removed first, or they would keep moving the same node alongside the
    // new one.
    Scene().m_pCameraNull->RemoveAllAnimations();
    OrvoAnimationController* controller =
        Scene().m_pCameraNull->CreateAnimation(OrvoString(name != nullptr ? name : ""));
    if (controller == nullptr) return;
    // At a speed of 0.75 a 3 second animation takes 4 seconds. Backwards it starts at its last
    // time with a negative speed; from 0 it would have nothing left to play.
    if (forward)
        controller->Play(0.0f).Speed(0.75f);
    else
        controller->Play(controller->GetTimeMax()).Speed(-0.75f);
}
