/*
 * Plays scripted missions: from a hub, StartMission loads a mission's command script, its process
 * records and its completion rules, and RunScript then carries out at most one command per frame.
 * Collisions and other actor events feed m_Progress through the Check methods, and StepMissionTask
 * asks the MissionRules functions whether the current process is complete or failed. WHILE
 * commands hold the script until the counters or that check raise a flag in m_WaitFlags, or until
 * the guide scripts are over. The selected character's own bag tables are put aside when a mission
 * starts, because each process set-up overwrites them, and come back in EndMission or
 * ReleaseStage. EndMission returns to the hub and drops the mission's records.
 */
#include "modes/MissionMode.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Object/OrvoHierarchy.h"
#include "api/ZuriRURIMain.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "data/MissionMapCells.h"
#include "data/SystemInfo.h"
#include "gui/GUIState.h"
#include "gui/inmatch/StageMission.h"
#include "loading/LoadingState.h"
#include "match/MatchAI.h"
#include "match/MatchActors.h"
#include "match/MatchCamera.h"
#include "match/MatchSound.h"
#include "match/MissionControl.h"
#include "match/SceneObjects.h"
#include "modes/ActorLinks.h"
#include "modes/MatchLookups.h"
#include "modes/MissionCameras.h"
#include "modes/ModeLoading.h"
#include "modes/OwnActions.h"
#include "modes/StageActors.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"

namespace {

// Nine names with no closing null. ResourceGroups gives out only the array's address, so the code
// that walks it has to agree on the count when a group is added or removed.
const char* const kMissionGroups[] = {"Map",       "Player", "Ball",      "NPC", "GoalKeeper",
                                      "Indicator", "Effect", "Interface", "Item"};

// Ability tables and their key bindings as the process set-up fills them.
constexpr int kUltimateKind = 13;
// Table 14 and key 14 are separate numberings that happen to meet here: the three ability keys are
// 14, 15 and 16, all in table 14, while the ultimate has table 13 and key 13.
constexpr int kAbilityKind = 14;
constexpr int kFirstAbilityKey = 14;
constexpr int kUltimateKey = 13;

}  // namespace

// Starting again replaces whatever was left of an earlier count. A counter started paused holds
// its frames until m_bPaused is cleared, which is how StartProcessesPhase prepares the time that
// StartProcess sets going.
void MissionMode::CCounter::Start(int32_t frames, bool paused) {
    m_bRunning = true;
    m_bPaused = paused;
    m_Frames = frames;
}

MissionMode::MissionMode() : GameMode(MODE_MISSION, "MissionMode") {
    m_ContextEntry.Enter(OrvoGameContext().Slot<MissionMode>(), this);
    MissionScreen_SetReplySink(&m_ScreenLink);
    m_KeeperNames[0] = OrvoWString(u"aaaaa");
    m_KeeperNames[1] = OrvoWString(u"bbbbb");
    m_BuildOptions.m_bAIAttributes = false;
    m_BuildOptions.m_bSecondZoneLoad = false;
    m_BuildOptions.m_bStartItemBoxes = false;
    m_BuildOptions.m_MainTaskName = "Mission";
}

// The stage goes first, since ReleaseStage still works through m_ScreenLink to delete the panel;
// only then is the sink cleared and the context slot left. Where the stage was released before,
// the m_bHashRegistered and m_bOwnSettingsSaved flags keep the hash and the player's settings from
// being handled twice.
MissionMode::~MissionMode() {
    ReleaseStage();
    MissionScreen_SetReplySink(nullptr);
    m_ContextEntry.Leave();
}

// The product is formed in 64 bits and then held between 0 and INT32_MAX / 2: 90 seconds at 60
// frames give 5400, and a negative time gives 0. The upper bound also leaves room for the 2 frames
// StartProcessesPhase adds.
int32_t MissionMode::FramesOf(int64_t seconds) const {
    // Times from the mission's files stay within what a frame counter holds.
    return int32_t(std::max<int64_t>(0, std::min<int64_t>(INT32_MAX / 2, seconds * Fps())));
}

// Never returns 0, because StopTimeCount divides by it. Without settings, or with a stored rate of
// 0, 60 is used.
int32_t MissionMode::Fps() const {
    const uint32_t fps = SETTINGS != nullptr ? SETTINGS->GetFps() : 60u;
    return fps != 0 ? int32_t(fps) : 60;
}

// ---- Stage and frame ----

std::vector<GameMode::CGuiLocation> MissionMode::GuiLocations() const {
    return {{"Effect", "/effect/mission"},
            {"Interface", "./Resource/interface/mission"},
            {"MissionGUI", "/gamegui/Mission"}};
}

const char* const* MissionMode::ResourceGroups() const {
    return kMissionGroups;
}

int32_t MissionMode::BuildStage() {
    // Read before the base call, so that the test below refers to the step this call began with
    // and not to whatever step the base leaves behind.
    const bool lastStep = m_BuildStep == 10;
    // The constructor sets the same names, but a mode object can build its stage again, so the
    // first step puts back the hub state and both names.
    if (m_BuildStep == -1) {
        m_ProcessState = MISSIONSTATE_HUB;
        m_KeeperNames[0] = OrvoWString(u"aaaaa");
        m_KeeperNames[1] = OrvoWString(u"bbbbb");
    }
    const int32_t next = GameMode::BuildStage();
    // The mission's own parts are made once, when the last step was asked for and the base reports
    // -1. Any other answer is passed on, and the caller comes back for the next step.
    if (!lastStep || next != -1) return next;
    m_MissionActors.RetireKeepersAndBall();
    View().SwitchCamera(kMissionHubCamera, false, 0);
    // The flag pairs this with the unregistering in ReleaseStage, so a second build without a
    // release in between does not register the hash twice.
    if (!m_bHashRegistered) MatchHash_Register(&m_Hash);
    m_bHashRegistered = true;
    // StartMission refuses every mission while this table is null, so no mission can start before
    // the last build step has run.
    m_pMissionTable.reset(new MissionTable());
    m_pMissionTable->LoadMissionLink();
    m_pMissionTable->LoadMissionInfo();
    if (m_pNpcs != nullptr) {
        const std::u16string name = GameShell().GetText(4000);
        m_pNpcs->CreateCoach(OrvoWString(name.empty() ? u"Coach" : name.c_str()));
    }
    m_ScreenLink.CreatePanel();
    // The counter of the process's goal, hidden until a process shows it.
    m_pStatDisplay = std::make_unique<CRenderableGroup>(
        OrvoString("Complete Stat"), OrvoString("mission_stat_number.png"), Scene().Get2DLayer());
    m_pStatDisplay->m_OriginX = 650.0f;
    m_pStatDisplay->m_OriginY = -30.0f;
    m_pStatDisplay->SetText("");
    ShowStat(false);
    m_CurrentProcess = -1;
    m_MissionName = OrvoString();
    return -1;
}

void MissionMode::BeforeStage() {
    MissionCameras_Create(*this);
}

// The mission's own objects go before the base releases the stage: the stat display, for one, was
// made on the scene's 2D layer. RestoreOwnSettings is called here too, because the stage can be
// left in the middle of a mission without EndMission having run.
void MissionMode::ReleaseStage() {
    if (m_bHashRegistered) MatchHash_Unregister(&m_Hash);
    m_bHashRegistered = false;
    m_MissionActors.ForgetPlayers();
    RestoreOwnSettings();
    m_MissionActors.DeleteOwnedEffects();
    m_Clock.Hide();
    m_pStatDisplay.reset();
    m_pCharacterLink.reset();
    m_ScreenLink.DeletePanel();
    m_MissionTask.Stop();
    m_ResultTask.Stop();
    m_ScriptPosition = -1;
    m_Script.clear();
    m_bScriptRunning = false;
    m_Progress.Clear();
    m_Processes.clear();
    m_Completions.clear();
    GameMode::ReleaseStage();
}

void MissionMode::StartPlay() {
    AttachGuiRoot();
    ResetToHub();
    LinkScene();
}

void MissionMode::ExecCB() {
    // Input is open only while a process is running and the script is not paused. The comparison
    // with m_bControlEnabled makes the enable and disable calls happen on a change and not on
    // every frame.
    const bool control = m_ProcessState == MISSIONSTATE_RUNNING && m_bScriptRunning;
    if (control && !m_bControlEnabled) {
        m_bControlEnabled = true;
        EnableMatchInput();
    } else if (!control && m_bControlEnabled) {
        m_bControlEnabled = false;
        DisableMatchInput();
    }
    CMatchMode::ExecCB();
    StepMission();
    if (m_pAIControl != nullptr) m_pAIControl->Update();
    UpdateTeamMarkers();
}

// The room is told why the match ended: 3 after a result, 4 after a kick and 0 for every other
// reason.
void MissionMode::ExitCB() {
    CMatchMode::ExitCB();
    ModeLoading_ReturnToRoom(Clock().m_EndReason == END_RESULT   ? 3
                             : Clock().m_EndReason == END_KICKED ? 4
                                                                 : 0);
}

// The order lets a wait end in the frame that satisfies it: the counters and the mission task
// raise their flags first, and the WHILE command that RunScript then carries out sees them at
// once. A jump made by FailOrTimeOut is likewise followed in the same frame.
void MissionMode::StepMission() {
    StepCounters();
    StepMissionTask();
    RunScript();
    UpdateClock();
    if (m_ScreenLink.GetPanel() != nullptr) m_ScreenLink.GetPanel()->Update();
}

void MissionMode::UpdateClock() {
    // Tests m_bRunning and not the pause, so a paused count stays on screen with its number
    // standing still. A process without a time limit hides the clock although the count is still
    // running.
    if (m_TimeCount.m_bRunning && m_bTimeEnabled)
        m_Clock.Show(Scene().Get2DLayer(), m_TimeCount.m_Frames, Fps());
    else
        m_Clock.Hide();
}

void MissionMode::EndMatch(int32_t kind) {
    CMatchMode::EndMatch(kind);
    EndMission();
    m_MissionTask.Stop();
    m_ResultTask.Stop();
    if (GAMECLIENT != nullptr) GAMECLIENT->SendMatchReady();
}

bool MissionMode::OnGoal(int32_t team) {
    // A goal outside a running process is refused before anything is recorded, so a ball that goes
    // in during a guide, a wait or the result does not count.
    if (m_ProcessState != MISSIONSTATE_RUNNING) return false;
    m_MissionActors.KeepLastKick();
    const bool accepted = CMatchMode::OnGoal(team);
    UpdateStatDisplay(400);
    return accepted;
}

void MissionMode::ResumeAfterGoal() {
    // The characters' scripts hear that the goal is over.
    if (m_pNpcs != nullptr) m_pNpcs->SetGoalOver(true);
    m_MissionActors.SetPlayersGoalOver(true, false);
    CMatchMode::ResumeAfterGoal();
    // Without a record for the current process there is no start place to return to, so the
    // player, the ball and the camera stay as the base left them.
    const MissionProcessInfo* process = GetCurrentProcess();
    if (process == nullptr) return;
    m_MissionActors.PlaceLocalPlayer(process->PlayerPos, process->PlayerRotateAngle);
    if (process->HasBall) m_MissionActors.SetUpBall(*process);
    // StartProcess keeps this name only if it found the actor. Following it again is needed here
    // because the player has just been placed anew.
    if (m_CameraTargetName.Length() != 0) FollowActorNamed(m_CameraTargetName);
}

void MissionMode::HandleHotKeys() {
    Options().CheckScreenshotKeys();
    const CMatchKeySource& keys = Controls().KeySource();
    if (keys.Trigger(63) == 2) Options().ToggleCartoonOption();
    const bool playing =
        m_ProcessState == MISSIONSTATE_RUNNING && m_bScriptRunning && GetCurrentProcess() != nullptr;
    // The key is ignored when a panel has already taken it, while a goal is pending, and in every
    // state other than the hub and a process being played. The guide, wait and result phases
    // therefore cannot be interrupted by the option panel.
    if (keys.Trigger(1) != 1 || Panels().WasKeyUpTaken(1) || m_bGoalPending ||
        (m_ProcessState != MISSIONSTATE_HUB && !playing))
        return;
    const CMatchPanels::CPanelEntry& menu = Panels().m_Panels[PANEL_OPTION];
    if (menu.m_pPanel != nullptr && menu.m_bActive && menu.m_bVisible)
        CloseOptionPanel();
    else
        OpenOptionPanel();
}

void MissionMode::OpenOptionPanel() {
    // In the hub PauseMission changes nothing and returns false, so the panel opens there without
    // freezing the scene. CloseOptionPanel relies on the same kind of refusal in ResumeMission.
    PauseMission();
    GameMode::OpenOptionPanel();
}

void MissionMode::CloseOptionPanel() {
    ResumeMission();
    GameMode::CloseOptionPanel();
}

void MissionMode::OnSceneObjectCollided(CSceneScriptObject* object, CMatchActor* actor) {
    if (object != nullptr && actor != nullptr)
        CheckProcessObjectEvent(object->GetID(), actor->GetActorType());
}

// ---- Life cycle ----

void MissionMode::ResetToHub() {
    if (m_pMissionTable != nullptr && GAMECLIENT != nullptr) m_pMissionTable->RequestMissionRecords();
    m_bRecordsReceived = false;
    Scene().ClearEffectRoots();
    m_MissionActors.DeleteOwnedEffects();
    // With false as the first argument the name plays no part, and every mission map cell is
    // switched off.
    SetMapCellsShown(false, OrvoString());
    View().SwitchCamera(kMissionHubCamera, false, 0);
    // Must come before the characters and process players are removed below, since the camera may
    // still be following one of them.
    ForgetFollowedActor();
    if (m_pNpcs != nullptr) {
        m_pNpcs->ResetCoach(OrvoVec3(0.0f, 0.0f, 0.0f), "Resource/map/mission/script/coach.xml");
        m_pNpcs->DeleteNpcs();
    }
    m_MissionActors.RemoveProcessPlayers();
    m_MissionActors.ResetLocalPlayer();
    m_MissionActors.RetireKeepersAndBall();
    DeleteItemActors();
    m_CameraTargetName = OrvoWString();
    m_CurrentProcess = -1;
    m_ProcessCount = 0;
    m_MissionId = kNoMission;
    m_MissionName = OrvoString();
    m_ResultType = -1;
    m_bResultShown = false;
    m_ProcessState = MISSIONSTATE_HUB;
    m_bControlEnabled = false;
    // The document readers keep an earlier record when an ID is already present. Without this
    // clearing, process 0 of the last mission would stay in force over process 0 of the next one.
    m_Processes.clear();
    m_Completions.clear();
    ShowInterface(false);
    ShowStat(false);
}

// Everything that can refuse the mission is tested before the mission's state is touched, so a
// false answer leaves the hub as it was. IDs from 0 to 68 are accepted, and the record's type,
// level and result type have upper limits of 6, 4 and 400.
bool MissionMode::StartMission(int32_t id) {
    if (id < 0 || id > 68 || m_pMissionTable == nullptr) return false;
    const MissionInfo& mission = m_pMissionTable->FindById(id);
    if (Mission_IsNull(mission) || mission.MissionType > 6 || mission.Level > 4 || mission.ResultType > 400)
        return false;
    // A script that cannot be played would leave the mission without its steps or its result:
    // the mission is not started, and its page tells why.
    std::vector<MissionScriptCommand> script;
    m_strStartRefusal.clear();
    if (!MissionScript_Load(MissionData_ScriptPath(mission.Name.c_str()).c_str(), script, &m_strStartRefusal))
        return false;
    m_MissionId = id;
    m_ProcessState = MISSIONSTATE_STARTED;
    // A mission counts as won until something fails it: a failed completion check, a time-out or
    // the verdict in CalculateResult.
    m_bSuccess = true;
    m_Progress.Clear();
    m_ElapsedTime = 0;
    m_ScoreValue = 0.0f;
    m_ResultType = mission.ResultType;
    m_MissionName = mission.Name;
    m_SavedPlace = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_SavedHeading = 0.0f;
    m_ResultValue = 0.0f;
    m_Medal = MEDAL_NONE;
    m_bNewRecord = false;
    m_RecordKind = 0;
    m_bResultShown = false;
    // Has to happen before the first INITPROCESS, which empties the character's bag tables.
    SaveOwnSettings();
    m_MissionActors.KeepOwnValues();
    LoadMissionData();
    LoadScript(std::move(script));
    SetMapCellsShown(true, mission.MapRootName);
    return true;
}

void MissionMode::RestartMission() {
    // Copied first, because EndMission goes through ResetToHub, which sets m_MissionId back to
    // kNoMission.
    const int32_t id = m_MissionId;
    EndMission();
    StartMission(id);
}

void MissionMode::EndMission() {
    m_ScriptPosition = -1;
    m_Script.clear();
    m_bScriptRunning = false;
    ShowInterface(false);
    m_MissionTask.Stop();
    m_TimeCount.Stop();
    m_ResultTask.Stop();
    m_WaitTask.Stop();
    m_CompletionDelay = -1;
    // HideProcessObjects looks the objects up through the current process, so it has to run before
    // ResetToHub resets m_CurrentProcess and clears the records.
    HideProcessObjects();
    RestoreOwnSettings();
    ResetToHub();
    StopScripts();
}

// Takes effect only while a process is being played; otherwise it returns false with nothing
// changed. Clearing m_bScriptRunning stops RunScript and also makes the next ExecCB close the
// player's input.
bool MissionMode::PauseMission() {
    if (!m_bScriptRunning || m_ProcessState != MISSIONSTATE_RUNNING) return false;
    m_bScriptRunning = false;
    ShowInterface(false);
    FreezePlay(true);
    m_MissionTask.m_bPaused = true;
    m_TimeCount.m_bPaused = true;
    return true;
}

bool MissionMode::ResumeMission() {
    // An empty script means no mission is loaded, and a script already running means there is no
    // pause to undo.
    if (m_Script.empty() || m_bScriptRunning || m_ProcessState != MISSIONSTATE_RUNNING) return false;
    ShowInterface(true);
    m_bScriptRunning = true;
    FreezePlay(false);
    m_MissionTask.m_bPaused = false;
    // A process without a time limit keeps its clock paused. m_MissionTask goes on in either case,
    // because StepMissionTask needs it active to check for completion.
    if (m_bTimeEnabled) m_TimeCount.m_bPaused = false;
    return true;
}

void MissionMode::FreezePlay(bool frozen) {
    // The world and its actors, the camera and the world's effects stand still while paused.
    if (frozen)
        Scene().FreezeScene();
    else
        Scene().UnfreezeScene();
    if (CMatchCamera* camera = View().GetCurrentCamera()) camera->EnableUpdate(!frozen);
    if (Scene().m_pEffectRoots[0] != nullptr) Scene().m_pEffectRoots[0]->EnableUpdate(!frozen);
}

// Steps over the current command even when that is a WHILE still waiting. During a guide the
// actors' scripts are stopped here, since the skipped WHILE would otherwise have done it. A
// position past the end is harmless, because RunScript tests it.
void MissionMode::SkipCommand() {
    if (!m_bScriptRunning || m_Script.empty()) return;
    if (m_ProcessState == MISSIONSTATE_GUIDE) StopScripts();
    Scene().ClearEffectRoots();
    ++m_ScriptPosition;
}

// Goes to the first command of the kind, counted from the start of the script and not from the
// current position. When there is none the position stays where it is.
void MissionMode::JumpToCommand(int32_t kind) {
    for (size_t i = 0; i < m_Script.size(); ++i)
        if (m_Script[i].Kind == kind) {
            m_ScriptPosition = int32_t(i);
            return;
        }
}

// The answers of the readers are not used: a refused document leaves its map empty and the mission
// goes on. INITPROCESS then sets nothing up, StartProcess makes a blank record, and a process
// without a rule is never reported complete.
void MissionMode::LoadMissionData() {
    const char* name = m_MissionName.c_str();
    MissionData_LoadProcesses(MissionData_ProcessPath(name).c_str(), m_Processes);
    MissionData_LoadCompletions(MissionData_CompletionPath(name).c_str(), m_Completions);
}

void MissionMode::LoadScript(std::vector<MissionScriptCommand> script) {
    m_Script = std::move(script);
    // An empty script is not run, which also keeps PauseMission, ResumeMission and SkipCommand
    // from acting on it.
    m_bScriptRunning = !m_Script.empty();
    m_ScriptPosition = 0;
}

void MissionMode::StopScripts() {
    if (m_pNpcs != nullptr) m_pNpcs->StopScripts();
    m_MissionActors.StopPlayerScripts();
}

bool MissionMode::IsGuideOver() const {
    // The guide is over when the players, the coach and every other character are done. A paused
    // coach script still holds the guide open, whereas the other characters hold it only while
    // their script is running.
    if (!m_MissionActors.ArePlayerGuidesOver()) return false;
    if (m_pNpcs == nullptr) return true;
    const int32_t coach = m_pNpcs->GetScriptState(kMissionCoachId);
    if (coach == MISSIONNPC_SCRIPT_RUNNING || coach == MISSIONNPC_SCRIPT_PAUSED) return false;
    for (int32_t i = 0; i < m_pNpcs->GetNpcCount(); ++i)
        if (m_pNpcs->GetScriptState(m_pNpcs->GetNpcNumber(i)) == MISSIONNPC_SCRIPT_RUNNING) return false;
    return true;
}

// ---- The script ----

void MissionMode::RunScript() {
    if (!m_bScriptRunning || m_ScriptPosition < 0 || size_t(m_ScriptPosition) >= m_Script.size()) return;
    // A copy and not a reference, because MISSIONEND clears m_Script through EndMission while the
    // command is still in use here and below.
    const MissionScriptCommand command = m_Script[size_t(m_ScriptPosition)];
    const int32_t position = m_ScriptPosition;
    ExecuteCommand(command);
    // A command that waits, ends the script or jumps leaves the position to itself.
    if (command.Kind != MISSIONCMD_WHILE && command.Kind != MISSIONCMD_MISSIONEND &&
        m_ScriptPosition == position)
        ++m_ScriptPosition;
}

// MISSIONBEGIN and unknown kinds fall to the default: they do nothing, and RunScript moves on to
// the next command.
void MissionMode::ExecuteCommand(const MissionScriptCommand& command) {
    switch (command.Kind) {
        case MISSIONCMD_WHILE:
            ExecuteWhile(command.Parameter);
            break;
        case MISSIONCMD_MISSIONEND:
            EndMission();
            break;
        case MISSIONCMD_PROCESSESBEGIN:
            StartProcessesPhase();
            m_ProcessCount = command.Parameter;
            break;
        case MISSIONCMD_PROCESSESEND:
            EndProcessesPhase();
            break;
        case MISSIONCMD_INITPROCESS:
            // The number is kept even when no set-up follows, as CalculateResult uses it for
            // result type 1. With a process count of 3, INITPROCESS 3 prepares nothing but makes
            // that result 3.
            m_CurrentProcess = command.Parameter;
            if (m_CurrentProcess != -1 && m_CurrentProcess < m_ProcessCount) InitProcess();
            break;
        case MISSIONCMD_STARTGUIDE:
            StartGuide(command.Text);
            break;
        case MISSIONCMD_STARTPROCESS:
            StartProcess(command.Text);
            break;
        case MISSIONCMD_STARTWAIT:
            ShowInterface(false);
            m_ProcessState = MISSIONSTATE_WAIT;
            m_WaitTask.Start(FramesOf(command.Parameter), false);
            break;
        case MISSIONCMD_CALCULATERESULT:
            CalculateResult();
            break;
        case MISSIONCMD_STARTRESULT:
            StartResultPhase(command.Parameter);
            break;
        default:
            break;
    }
}

void MissionMode::ExecuteWhile(int32_t flag) {
    // Flags 2 and 3 have their own slots in m_WaitFlags and everything else maps to slot 0.
    // GUIDEOVER gets index 0 as well but does not read the slot; it asks IsGuideOver, and the
    // index only makes the interface come back after a guide as it does after a wait.
    const int index = flag == MISSIONFLAG_PROCESSOVER ? 2 : flag == MISSIONFLAG_RESULTTIMEOUT ? 3 : 0;
    const bool done = flag == MISSIONFLAG_GUIDEOVER ? IsGuideOver() : m_WaitFlags[index];
    if (!done) return;
    if (flag == MISSIONFLAG_WAITTIMEOUT || index == 0) ShowInterface(true);
    // Both counts stand still between processes until the next StartProcess releases them, so
    // set-up and guides cost the player no time. An open option panel is closed because it belongs
    // to the process that has just ended.
    if (flag == MISSIONFLAG_PROCESSOVER) {
        m_MissionTask.m_bPaused = true;
        m_TimeCount.m_bPaused = true;
        if (IsSwitchOn(PANEL_OPTION)) CloseOptionPanel();
    }
    StopScripts();
    ++m_ScriptPosition;
}

void MissionMode::StartProcessesPhase() {
    if (!IsRealMission()) return;
    const MissionInfo& mission = GetCurrentMission();
    // The record's time is in hundredths of a second and is cut to whole seconds: 9050 gives 90
    // seconds, or 5400 frames at 60 per second. The mission task gets 5402, so the visible clock
    // reaches zero before the time-out is taken. Both start paused.
    const int32_t frames = FramesOf(mission.Time / 100);
    m_MissionTask.Start(frames + 2, true);
    m_TimeCount.Start(frames, true);
    m_TimeCountTotal = frames;
}

void MissionMode::EndProcessesPhase() {
    CMatchPlayer* local = GetLocalPlayer();
    if (local != nullptr) {
        // The place is kept for StartResultPhase, which puts the local player back there for the
        // result scene.
        m_SavedPlace = local->GetPosition();
        m_SavedHeading = local->GetHeading();
    }
    // After a failure or time-out FailOrTimeOut has already stopped the count. The second call
    // then returns early and leaves m_ElapsedTime as it was.
    StopTimeCount();
    m_MissionTask.Stop();
    ShowStat(false);
    ShowInterface(false);
    Scene().ClearEffectRoots();
}

void MissionMode::StartGuide(const OrvoWString& target) {
    if (GetCurrentProcess() == nullptr) return;
    m_ProcessState = MISSIONSTATE_GUIDE;
    ShowInterface(false);
    StartActorScripts(true);
    FollowActorNamed(target);
    // Clears the followed name so that ResumeAfterGoal does not return the camera to a target from
    // an earlier process.
    m_CameraTargetName = OrvoWString();
    m_Talker = -1;
    m_MissionActors.ForgetTalker();
}

void MissionMode::StartProcess(const OrvoWString& target) {
    // A process missing from the document gets a blank record under its number, so the dereference
    // below has something to point to and the script can go on.
    if (GetCurrentProcess() == nullptr) m_Processes[m_CurrentProcess].ID = m_CurrentProcess;
    m_ProcessState = MISSIONSTATE_RUNNING;
    const MissionProcessInfo& process = *GetCurrentProcess();
    for (const auto& entry : process.Objects)
        if (CSceneObject* object = FindStageObject(entry.second.Name.c_str())) object->SetShown(true);
    m_MissionTask.m_bPaused = false;
    if (m_bTimeEnabled) m_TimeCount.m_bPaused = false;
    StartActorScripts(false);
    ShowInterface(true);
    m_CameraTargetName = FollowActorNamed(target) ? target : OrvoWString();
    m_Talker = -1;
    m_MissionActors.ForgetTalker();
}

// The flag picks between an actor's guide script and its process script of the same process
// number. Without a character set only the players' scripts are started.
void MissionMode::StartActorScripts(bool guide) {
    if (m_pNpcs == nullptr) {
        m_MissionActors.StartPlayerScripts(guide);
        return;
    }
    const char* name = m_MissionName.c_str();
    m_pNpcs->StartScript(kMissionCoachId,
                         MissionData_ActorScriptPath(name, "coach", m_CurrentProcess, guide).c_str());
    for (int32_t i = 0; i < m_pNpcs->GetNpcCount(); ++i) {
        const int32_t number = m_pNpcs->GetNpcNumber(i);
        const OrvoString script = m_pNpcs->GetScriptName(number);
        m_pNpcs->StartScript(
            number, MissionData_ActorScriptPath(name, script.c_str(), m_CurrentProcess, guide).c_str());
    }
    m_MissionActors.StartPlayerScripts(guide);
}

void MissionMode::StartResultPhase(int32_t seconds) {
    // SendResult reads m_bSuccess and m_ResultValue, so the script has to give CALCULATERESULT
    // before STARTRESULT. The result task started here is what later raises the flag for WHILE
    // RESULTTIMEOUT.
    SendResult();
    m_ProcessState = MISSIONSTATE_RESULT;
    m_ResultTask.Start(FramesOf(seconds), false);
    m_MissionActors.PlaceLocalPlayer(m_SavedPlace, m_SavedHeading);
    ShowResult();
}

// ---- Counting in frames ----

void MissionMode::StepCounters() {
    // The visible time stops at 0 and triggers nothing by itself; the time-out comes from
    // m_MissionTask. The other two are lowered before they are tested, so a wait of 0 seconds ends
    // on its first step.
    if (m_TimeCount.Active() && m_TimeCount.m_Frames > 0) --m_TimeCount.m_Frames;
    if (m_WaitTask.Active() && --m_WaitTask.m_Frames <= 0) {
        m_WaitTask.Stop();
        m_WaitFlags[0] = true;
    }
    if (m_ResultTask.Active() && --m_ResultTask.m_Frames <= 0) {
        m_ResultTask.Stop();
        m_WaitFlags[3] = true;
    }
}

void MissionMode::StopTimeCount() {
    if (!m_TimeCount.m_bRunning) return;
    const int32_t used = m_TimeCountTotal - m_TimeCount.m_Frames;
    // Turns the frames used into hundredths of a second. With 5400 frames in total, 3600 left and
    // 60 per second, 1800 were used and the result is 3000. The 64-bit product keeps a long count
    // from overflowing.
    m_ElapsedTime = int32_t(int64_t(used) * 100 / Fps());
    m_TimeCount.Stop();
}

void MissionMode::StepMissionTask() {
    if (!m_MissionTask.Active()) return;
    // After completion there is a short pause before the script hears of it. At 60 frames per
    // second the delay starts at 24, and the 25th step after that finds 0 and raises the flag.
    // Neither completion nor time-out is looked at meanwhile.
    if (m_CompletionDelay >= 0) {
        if (m_CompletionDelay-- == 0) {
            m_WaitFlags[2] = true;
            if (m_bTimeEnabled) m_TimeCount.m_bPaused = false;
        }
        return;
    }
    // A finished process is not judged again; the flag stays up until InitProcess lowers it for
    // the next one.
    if (m_WaitFlags[2]) return;
    const int32_t answer = CheckProcessComplete();
    if (answer == 1) {
        m_CompletionDelay = Fps() * 4 / 10;
        m_TimeCount.m_bPaused = true;
        return;
    }
    if (answer == 2) {
        m_bSuccess = false;
        FailOrTimeOut(false);
        return;
    }
    // The order of the two tests matters: a process without a time limit uses up none of the
    // mission's frames.
    if (m_bTimeEnabled && --m_MissionTask.m_Frames <= 0) FailOrTimeOut(true);
}

void MissionMode::FailOrTimeOut(bool timeOut) {
    if (timeOut) {
        // With a nonzero SuccessPriority running out of time fails the mission, except for result
        // type 1 once the first process is behind: being stopped in process 2 still leaves a
        // result of 2. With a zero priority EvaluateTimeout works on the score instead.
        if (GetCurrentCompletion().SuccessPriority != 0) {
            if (m_ResultType != 1 || m_CurrentProcess == 0) m_bSuccess = false;
        } else {
            EvaluateTimeout();
        }
    }
    // Leaves the remaining processes out and goes straight to the closing part of the script, so
    // the result phase is reached after a failure too.
    JumpToCommand(MISSIONCMD_PROCESSESEND);
    StopTimeCount();
    m_MissionTask.Stop();
}

// ---- Process set-up ----

void MissionMode::InitProcess() {
    const MissionProcessInfo* found = GetCurrentProcess();
    if (found == nullptr || !IsRealMission()) return;
    const MissionProcessInfo& process = *found;
    MatchAI().Reset();
    // Input is closed here and not left to the next ExecCB, because the set-up below goes on
    // within this same frame.
    if (m_bControlEnabled) {
        m_bControlEnabled = false;
        DisableMatchInput();
    }
    m_ProcessState = MISSIONSTATE_SET_UP;
    // A raised flag stays raised after its WHILE has passed. Left alone, the last process's flag 2
    // would let the next WHILE PROCESSOVER through at once and keep StepMissionTask from checking
    // the new process.
    for (bool& flag : m_WaitFlags) flag = false;
    Commands().m_bItemRecordApplied = Commands().m_bSkillRecordApplied = false;
    m_CompletionDelay = -1;
    // Empties the character's real tables, for which SaveOwnSettings holds the copy. It has to
    // precede GiveProcessAbilities, which fills the same tables.
    if (CAccountChar* own = SelectedCharacter()) {
        for (CBagSlotMap& table : own->m_BagTabs) table.clear();
        OwnActions_Clear(*own);
    }
    m_MissionActors.SetUpLocalPlayer(process);
    m_MissionActors.SetUpBall(process);
    if (process.HasPlayInfo) GiveProcessAbilities(process.PlayInfo);
    GiveProcessItems(process);
    // A camera type of kMissionNoCamera or above leaves the present camera in place.
    if (process.CameraType < kMissionNoCamera) View().SwitchCamera(process.CameraType, false, 0);
    SetUpSceneObjects(process);
    m_MissionActors.SetUpEffects(process);
    ForgetFollowedActor();
    if (m_pNpcs != nullptr) {
        m_pNpcs->ResetCoach(process.CoachPos, "");
        m_pNpcs->DeleteNpcs();
    }
    DeleteItemActors();
    if (m_pNpcs != nullptr)
        for (const auto& entry : process.Npcs) m_pNpcs->CreateNpc(entry.second);
    // The controller starts again from the local player (the process's players go first).
    m_MissionActors.RemoveProcessPlayers();
    m_MissionActors.StartProcessAI(process);
    m_MissionActors.CreateProcessPlayers(process);
    m_MissionActors.SetUpKeepers(process);
    m_bTimeEnabled = process.TimeEnable;
    m_GoalLayer = process.GoalLayer;
    // Cleared before the stat text is made below, which would otherwise show the last process's
    // counts.
    m_Progress.Clear();
    ShowStat(process.StatVisible);
    if (process.StatVisible) UpdateStatDisplay(process.StatType);
}

void MissionMode::GiveProcessAbilities(const MissionPlayInfo& play) {
    CAccountChar* own = SelectedCharacter();
    if (play.SkillType != 1 || own == nullptr) return;
    // The process's abilities are the local player's own for its play: the skill bar shows
    // them and fires them at once, and the ultimate is slot 13's.
    Commands().m_bItemRecordApplied = true;
    const int32_t slots[3] = {play.Z_Slot, play.X_Slot, play.C_Slot};
    uint32_t index = 0;
    for (int key = 0; key < 3; ++key) {
        if (slots[key] == 0) continue;
        // The index grows only for filled slots while the key follows the position. With Z 5, X 0
        // and C 9, ability 5 gets index 0 and key 14, and ability 9 gets index 1 and key 16.
        OwnActions_Put(*own, index++, slots[key], kAbilityKind, int16_t(kFirstAbilityKey + key));
    }
    if (play.V_Slot != 0) OwnActions_Put(*own, 0, play.V_Slot, kUltimateKind, int16_t(kUltimateKey));
}

void MissionMode::GiveProcessItems(const MissionProcessInfo& process) {
    // The player has only the items the process gives, in as many slots as it says (the bar
    // shows three at most).
    m_MissionActors.SetLocalItemSlots(std::min(std::max(process.PlayerItemSlotMax, 0), 3));
    if (process.PlayInfo.ItemType != 1 || !process.HasPlayInfo) return;
    Commands().m_bSkillRecordApplied = true;
    CMatchPlayer* local = GetLocalPlayer();
    const int32_t items[3] = {process.PlayInfo.Slot_1, process.PlayInfo.Slot_2, process.PlayInfo.Slot_3};
    // Items beyond the allowed slots are left out: with a maximum of 2 only Slot_1 and Slot_2 are
    // given. An item number of 0 means an empty slot.
    for (int32_t slot = 0; slot < process.PlayerItemSlotMax && slot < 3; ++slot)
        if (items[slot] != 0 && local != nullptr) local->TakeItem(items[slot], 3);
}

void MissionMode::SetUpSceneObjects(const MissionProcessInfo& process) {
    for (const auto& entry : process.Objects) {
        const MissionObjectInfo& info = entry.second;
        CSceneObject* object = FindStageObject(info.Name.c_str());
        if (object == nullptr) continue;
        // This visibility holds for the set-up and the guide; StartProcess then shows all of the
        // process's objects whatever the record says.
        object->SetShown(info.Visible);
        object->EnableUpdate(info.Update);
        if (auto* scripted = dynamic_cast<CSceneScriptObject*>(object)) {
            scripted->Reset();
            scripted->LoadScript(
                MissionData_ObjectScriptPath(m_MissionName.c_str(), info.ScriptName.c_str()).c_str());
        }
    }
}

void MissionMode::HideProcessObjects() {
    const MissionProcessInfo* process = GetCurrentProcess();
    if (process == nullptr) return;
    for (const auto& entry : process->Objects)
        if (CSceneObject* object = FindStageObject(entry.second.Name.c_str())) object->SetShown(false);
}

void MissionMode::SetMapCellsShown(bool shown, const OrvoString& only) {
    if (Scene().m_pWorldRoot == nullptr) return;
    for (const OrvoString& name : g_MissionMapCells) {
        OrvoHierarchy* cell = Scene().m_pWorldRoot->GetChild(name);
        if (cell == nullptr) continue;
        // At most the cell with the mission's name is switched on and the others go off, so
        // changing missions needs no separate step to turn the old cell off.
        const bool on = shown && name == only;
        cell->EnableUpdate(on);
    }
}

// ---- The player's own settings ----

CAccountChar* MissionMode::SelectedCharacter() const {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
}

void MissionMode::SaveOwnSettings() {
    CAccountChar* own = SelectedCharacter();
    // Only the first save counts until a restore. A second one during a mission would store the
    // process's abilities as if they were the player's own.
    if (m_bOwnSettingsSaved || own == nullptr) return;
    for (int kind = 0; kind < kBagTabCount; ++kind) {
        m_OwnTables[kind] = own->m_BagTabs[kind];
        m_OwnBindings[kind] = own->m_TabSlots[kind];
    }
    m_bOwnSettingsSaved = true;
}

void MissionMode::RestoreOwnSettings() {
    CAccountChar* own = SelectedCharacter();
    if (!m_bOwnSettingsSaved) return;
    // Lowered even when no character is selected any more, so an old copy is not written later to
    // another character.
    m_bOwnSettingsSaved = false;
    // The player's own abilities and items count again.
    Commands().m_bItemRecordApplied = Commands().m_bSkillRecordApplied = false;
    if (own == nullptr) return;
    OwnActions_Clear(*own);
    for (int kind = 0; kind < kBagTabCount; ++kind) {
        own->m_BagTabs[kind] = m_OwnTables[kind];
        own->m_TabSlots[kind] = m_OwnBindings[kind];
    }
}

// ---- Events and results ----

bool MissionMode::IsRealMission() const {
    return m_MissionId != kNoMission && !Mission_IsNull(GetCurrentMission());
}

const MissionInfo& MissionMode::GetCurrentMission() const {
    if (m_pMissionTable == nullptr) return NULLMISSION;
    return MissionRecords_Current(*m_pMissionTable, m_MissionId);
}

// Points into m_Processes, so the result must not be kept across ResetToHub or ReleaseStage, which
// clear that map.
const MissionProcessInfo* MissionMode::GetCurrentProcess() const {
    const auto it = m_Processes.find(m_CurrentProcess);
    return it != m_Processes.end() ? &it->second : nullptr;
}

// A process without a rule gets a blank record instead of an error. Callers that must tell the two
// apart look in m_Completions first.
const MissionProcessComplete& MissionMode::GetCurrentCompletion() const {
    static const MissionProcessComplete empty;
    const auto it = m_Completions.find(m_CurrentProcess);
    return it != m_Completions.end() ? it->second : empty;
}

void MissionMode::CheckProcessAction(int32_t kind, const MissionEventRecord& record) {
    if (m_Completions.find(m_CurrentProcess) == m_Completions.end()) return;
    if (MissionRules_RecordAction(m_Progress, GetCurrentCompletion(), kind, record)) UpdateStatDisplay(kind);
}

void MissionMode::CheckObjectOfType(int32_t objectType, int32_t id, int32_t actorType, int32_t score) {
    const MissionProcessComplete& rule = GetCurrentCompletion();
    if (MissionRules_OnObject(m_Progress, rule, objectType, id, actorType, score))
        UpdateStatDisplay(kMissionEventCollision);
}

void MissionMode::CheckProcessObjectEvent(int32_t objectId, int32_t actorType) {
    const MissionProcessInfo* process = GetCurrentProcess();
    if (process == nullptr || m_Completions.count(m_CurrentProcess) == 0) return;
    const auto object = process->Objects.find(objectId);
    if (object == process->Objects.end()) return;
    CheckObjectOfType(MISSIONOBJ_SCENE, objectId, actorType, object->second.Score);
}

void MissionMode::CheckProcessSurfaceEvent(const OrvoString& surface, int32_t actorType) {
    const MissionProcessInfo* process = GetCurrentProcess();
    if (m_ProcessState != MISSIONSTATE_RUNNING || process == nullptr ||
        m_Completions.count(m_CurrentProcess) == 0)
        return;
    // The first entry with the surface's name is the one that counts; a later entry of the same
    // name is not reached.
    for (const MissionAtariInfo& atari : process->Ataris)
        if (atari.SurfaceName == surface) {
            CheckObjectOfType(MISSIONOBJ_SURFACE, atari.ID, actorType, atari.Score);
            return;
        }
}

void MissionMode::CheckProcessNpcEvent(int32_t npcNumber, int32_t actorType) {
    const MissionProcessInfo* process = GetCurrentProcess();
    if (m_ProcessState != MISSIONSTATE_RUNNING || process == nullptr ||
        m_Completions.count(m_CurrentProcess) == 0)
        return;
    const auto npc = process->Npcs.find(npcNumber);
    if (npc != process->Npcs.end())
        CheckObjectOfType(MISSIONOBJ_NPC, npcNumber, actorType, npc->second.Score);
}

void MissionMode::CheckProcessPlayerEvent(int32_t playerNumber, int32_t actorType) {
    const MissionProcessInfo* process = GetCurrentProcess();
    if (m_ProcessState != MISSIONSTATE_RUNNING || process == nullptr ||
        m_Completions.count(m_CurrentProcess) == 0)
        return;
    const auto player = process->AIPlayers.find(playerNumber);
    if (player != process->AIPlayers.end())
        CheckObjectOfType(MISSIONOBJ_PLAYER, playerNumber, actorType, player->second.Score);
    else if (playerNumber == 0)
        CheckObjectOfType(MISSIONOBJ_PLAYER, 0, actorType, 1);
}

int32_t MissionMode::CheckProcessComplete() {
    // Without a rule the answer is 0, go on, so such a process can end only by its time limit or
    // by a skip.
    if (!IsRealMission() || GetCurrentProcess() == nullptr || m_Completions.count(m_CurrentProcess) == 0)
        return 0;
    const int32_t answer = MissionRules_CheckComplete(m_Progress, GetCurrentCompletion(), m_bGoalPending);
    // Leaving the running state stops further goals from counting and makes ExecCB close the input
    // during the completion delay.
    if (answer == 1) m_ProcessState = MISSIONSTATE_COMPLETED;
    return answer;
}

void MissionMode::EvaluateTimeout() {
    MissionRules_EvaluateTimeout(m_Progress, GetCurrentCompletion(), m_ResultType,
                                 m_Teams[0].m_Score - m_Teams[1].m_Score, m_ScoreValue);
}

void MissionMode::CalculateResult() {
    if (!m_bSuccess) return;
    // Type 0 gives the time in hundredths of a second, type 1 the number of the process reached,
    // and any other type the score.
    m_ResultValue = m_ResultType == 0   ? float(m_ElapsedTime)
                    : m_ResultType == 1 ? float(m_CurrentProcess)
                                        : m_ScoreValue;
    if (IsRealMission()) {
        const CMissionVerdict verdict = MissionRules_Judge(GetCurrentMission(), m_ResultValue);
        m_bNewRecord = verdict.m_bNewRecord;
        m_RecordKind = verdict.m_RecordKind;
        // A finished mission can still fail on its value. The record fields are already set by
        // then, but the medal stays MEDAL_NONE.
        if (!verdict.m_bSuccess) {
            m_bSuccess = false;
            StopScripts();
            HideProcessObjects();
            return;
        }
        m_Medal = verdict.m_Medal;
    }
    StopScripts();
    HideProcessObjects();
}

void MissionMode::SendResult() {
    if (!m_bSuccess) return;
    if (GAMECLIENT == nullptr || SYSTEMINFO == nullptr) return;
    uint32_t bits = 0;
    // Sends the float's bit pattern and not a rounded number: a result of 3000 goes out as
    // 0x453B8000, and the receiver has to read the bits back as a float.
    std::memcpy(&bits, &m_ResultValue, sizeof(bits));
    GAMECLIENT->SendMissionEnd(uint32_t(SYSTEMINFO->GetLocalCharacterId()), uint32_t(m_MissionId), bits, 0);
}

void MissionMode::ShowResult() {
    m_bResultShown = true;
    ShowInterface(false);
    Scene().ClearEffectRoots();
    const bool kq = GameShell().GetEdition() == 4;
    static const char* const kMedals[] = {"eff_en_mission_gold", "eff_en_mission_sliver",
                                          "eff_en_mission_brone"};
    if (!m_bSuccess) {
        PlaceResultEffect(kq ? "eff_mission_failed_kq" : "eff_mission_failed", -250.0f);
    } else {
        PlaceResultEffect(kq ? "eff_mission_completed01_kq" : "eff_mission_completed01", -100.0f);
        if (m_Medal >= 0 && m_Medal <= 2) PlaceResultEffect(kMedals[m_Medal], -200.0f);
        const MissionInfo& mission = GetCurrentMission();
        // A record with the same medal as the mission's entry gets a record effect; a record with
        // a different medal gets the effect of that medal's reward.
        if (m_RecordKind != 0 && m_Medal == mission.Medal) {
            PlaceResultEffect(
                m_RecordKind == 1 ? "eff_mission_completed_server" : "eff_mission_completed_single", -260.0f);
        } else if (m_RecordKind != 0 && m_Medal >= 0 && m_Medal <= 2) {
            // In the order of the medal values, 0 gold, 1 silver and 2 bronze, as in kMedals
            // above; the two arrays must stay in step.
            const OrvoString* types[] = {&mission.GoldRewardType, &mission.SilverRewardType,
                                         &mission.BronzeRewardType};
            PlaceResultEffect(MissionMode_RewardEffect(*types[m_Medal]), -260.0f);
        }
    }
    PlayResultVoice(m_bSuccess);
    if (m_bSuccess) MatchSound_Play3D("SYS_Medal", OrvoVec3(0.0f, 0.0f, 0.0f));
    View().SwitchCamera(CAMERA_ZOOM, false, 0);
    m_MissionActors.SetDownPlayers();
}

const char* MissionMode_RewardEffect(const OrvoString& rewardType) {
    // The comparison is exact, including case. An unknown type gives null, which ShowResult passes
    // on to PlaceResultEffect unchanged.
    const char* const type = rewardType.c_str();
    if (std::strcmp(type, "star point") == 0) return "eff_mission_got_starpoints";
    if (std::strcmp(type, "coin") == 0 || std::strcmp(type, "full star") == 0) return "eff_mission_got_star";
    if (std::strcmp(type, "item") == 0) return "eff_mission_got_item";
    if (std::strcmp(type, "cloth") == 0) return "eff_mission_got_clothes";
    return nullptr;
}

void MissionMode::UpdateStatDisplay(int32_t kind) {
    const MissionProcessInfo* process = GetCurrentProcess();
    // Callers report every kind of event as it happens, and this test lets through only the kind
    // the process displays. A goal, reported as 400, changes nothing in a process that shows
    // another kind.
    if (m_pStatDisplay == nullptr || process == nullptr || m_Completions.count(m_CurrentProcess) == 0 ||
        process->StatType != kind)
        return;
    const int32_t scores[2] = {m_Teams[0].m_Score, m_Teams[1].m_Score};
    m_pStatDisplay->SetText(MissionRules_StatText(m_Progress, GetCurrentCompletion(), kind, m_CurrentProcess,
                                                  m_ProcessCount, scores)
                                .c_str());
}

void MissionMode::ShowStat(bool shown) {
    if (m_pStatDisplay != nullptr) m_pStatDisplay->EnableRender(shown);
}

// ---- Services ----

void MissionMode::Say(const OrvoWString& text) {
    if (m_ScreenLink.Hooks() != nullptr) m_ScreenLink.Hooks()->ShowSay(text);
}

void MissionMode::ResumeTalker() {
    m_MissionActors.ResumePlayerTalker();
    if (m_Talker < 0) return;
    if (m_pNpcs != nullptr) m_pNpcs->ResumeScript(m_Talker);
    // Reset so that a second call does not resume the same character again.
    m_Talker = -1;
}

CMatchActor* MissionMode::FindCharacterByName(const char* name) {
    CActor* actor = m_pNpcs != nullptr && name != nullptr
                        ? m_pNpcs->FindActorNamed(OrvoWString(platform::Utf8ToUtf16(name).c_str()))
                        : nullptr;
    CStageActors* actors = dynamic_cast<CStageActors*>(m_pStageActors);
    if (actor == nullptr || actors == nullptr) return nullptr;
    if (CMatchActor* own = actors->LinkOf(actor)) return own;
    // There is a single link, owned by the mode. The next call that has to make one destroys it,
    // as does ReleaseStage, so callers must not hold on to the returned pointer.
    m_pCharacterLink = std::make_unique<CActorLink<CMatchActor>>(actor);
    return m_pCharacterLink.get();
}

bool MissionMode::FollowActorNamed(const OrvoWString& name) {
    if (name.Length() == 0) return false;
    CActor* actor = nullptr;
    // The mission's characters are searched before the match's other actors, so a character wins
    // when both have the same name.
    if (m_pNpcs != nullptr) actor = m_pNpcs->FindActorNamed(name);
    const CStageActors* actors = dynamic_cast<const CStageActors*>(m_pStageActors);
    if (actor == nullptr && actors != nullptr) actor = MatchLookups_FindActorByName(*actors, name.c_str());
    CActorWorld* world = ActorWorld();
    if (actor == nullptr || world == nullptr || View().GetCurrentCamera() == nullptr) return false;
    world->SetCameraTarget(actor, false);
    return true;
}

void MissionMode::ForgetFollowedActor() {
    if (CStageActors* actors = dynamic_cast<CStageActors*>(m_pStageActors)) actors->ForgetFollowed(nullptr);
}

void MissionMode::DeleteItemActors() {
    CStageActors* actors = dynamic_cast<CStageActors*>(m_pStageActors);
    CActorList* items = actors != nullptr ? actors->m_pItems.get() : nullptr;
    if (items == nullptr) return;
    ForgetFollowedActor();
    // The items are only marked in this loop and removed together afterwards, so the indices do
    // not shift during the walk. The camera has let go of them just before.
    for (int32_t i = 0; i < items->GetCount(); ++i) items->Get(i)->m_bAlive = false;
    items->RemoveDead();
}

void MissionMode::OnFramesStalled() {
    CMatchMode::OnFramesStalled();
    if (m_ProcessState != MISSIONSTATE_RUNNING) return;
    // Remembers the stall only if something was still counting, so a pause that was already in
    // force is not lifted when frames resume.
    if (!m_MissionTask.m_bPaused || !m_TimeCount.m_bPaused) m_bStallPaused = true;
    m_MissionTask.m_bPaused = true;
    m_TimeCount.m_bPaused = true;
    if (m_pNpcs != nullptr) m_pNpcs->SetGoalOver(false);
    // The local player's own script keeps what it heard.
    m_MissionActors.SetPlayersGoalOver(false, true);
}

void MissionMode::OnFramesResumed() {
    CMatchMode::OnFramesResumed();
    if (!m_bStallPaused) return;
    m_bStallPaused = false;
    // If the option panel paused the mission during the stall, the counts stay paused here and
    // ResumeMission releases them later.
    if (m_ProcessState != MISSIONSTATE_RUNNING || !m_bScriptRunning) return;
    m_MissionTask.m_bPaused = false;
    if (m_bTimeEnabled) m_TimeCount.m_bPaused = false;
}

int32_t MissionMode::FindActorByName(const OrvoWString& name) const {
    // The coach is known by these three spellings only and is found even without a character set;
    // other names give -1 when nobody bears them.
    if (name == u"COACH" || name == u"Coach" || name == u"coach") return kMissionCoachId;
    return m_pNpcs != nullptr ? m_pNpcs->FindByName(name) : -1;
}

uint32_t MissionMode::GetBallCollideMask() const {
    return MissionControl_BallCollideMask(m_MissionId);
}

uint32_t MissionMode::GetPlayerCollideMask() const {
    return MissionControl_PlayerCollideMask(m_MissionId);
}

void MissionMode::ShowInterface(bool shown) {
    // Hiding covers all markers and every panel but the mission screen's own. Showing turns on
    // just the ones the mission lists and turns nothing off, and numbers from the record outside
    // the valid range are skipped.
    if (!shown) {
        for (int32_t marker = 0; marker < 4; ++marker) Scene().ShowGuideMarker(marker, false);
        for (int32_t panel = 0; panel < kMatchPanelCount; ++panel)
            if (panel != kMissionScreenPanel) Panels().SetPanelShown(panel, false);
        return;
    }
    // The mission's own HUD: its guide markers and its in-match panels.
    const MissionInfo& mission = GetCurrentMission();
    for (int32_t marker : mission.InterfaceID)
        if (marker >= 0 && marker < 4) Scene().ShowGuideMarker(marker, true);
    for (int32_t panel : mission.StageID)
        if (panel >= 0 && panel < kMatchPanelCount) Panels().SetPanelShown(panel, true);
}

// The values are folded in a fixed order, so changing the order or adding a field changes every
// hash. The last word holds success as bit 1 and a running script as bit 2: both together give 3,
// and a paused but so far successful mission gives 1.
uint64_t MissionMode::CMissionHash::HashState(uint64_t hash) const {
    hash = MatchHash_I32(hash, m_Mode.m_ProcessState);
    hash = MatchHash_I32(hash, m_Mode.m_ScriptPosition);
    hash = MatchHash_I32(hash, m_Mode.m_CurrentProcess);
    hash = MatchHash_I32(hash, m_Mode.m_MissionTask.m_Frames);
    hash = MatchHash_I32(hash, m_Mode.m_TimeCount.m_Frames);
    for (int32_t kind = kMissionEventCollision; kind <= kMissionEventAction; ++kind)
        hash = MatchHash_I32(hash, m_Mode.m_Progress.Sum(kind));
    return MatchHash_U32(hash, (m_Mode.m_bSuccess ? 1u : 0u) | (m_Mode.m_bScriptRunning ? 2u : 0u));
}
