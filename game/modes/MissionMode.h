#pragma once

// The mission mode (mode type 3): one player on the mission map beside the coach, who picks a
// mission on the mission screen and plays it. A mission is a table record (MissionTable), two
// data documents (its processes and their completion rules) and a script that runs the
// processes one after another: each is set up from its description, optionally explained by
// guide scripts, started after a count-down, played against the mission's time limit while the
// actors report events, and at the end the result is judged, sent to the server and shown.
// After the script's MISSIONEND the mode is back in the hub, ready for the next mission.
//
// Process states: 0 hub, 1 mission started, 2 process set up, 3 guide, 4 count-down,
// 5 process running, 6 process completed, 8 result phase. The script runs one command per
// frame; the time limit, the count-down and the result phase are counted in logic frames by
// the mode itself, so a mission's course depends only on its data, its events and the frame
// count (nothing of the shared generator).
//
// A process set-up empties the selected character's ability tables and key bindings and gives
// the process's own; the player's own are kept and put back when the mission ends, however it
// ends (script, screen, leaving the match, releasing the stage).
//
// Main thread only.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/ZuriRURIMain.h"
#include "data/AccountInfo.h"
#include "match/MatchHash.h"
#include "match/MissionNpcs.h"
#include "match/MissionRecords.h"
#include "match/MissionScreen.h"
#include "match/MissionTable.h"
#include "modes/GameMode.h"
#include "modes/MissionData.h"
#include "modes/MissionEvents.h"
#include "modes/MissionRules.h"

inline constexpr int32_t kNoMission = 69;
// The in-match panel entry of the mission screen, which the mission HUD never hides.
inline constexpr int32_t kMissionScreenPanel = 3;

enum EMissionState {
    MISSIONSTATE_HUB = 0,
    MISSIONSTATE_STARTED = 1,
    MISSIONSTATE_SET_UP = 2,
    MISSIONSTATE_GUIDE = 3,
    MISSIONSTATE_WAIT = 4,
    MISSIONSTATE_RUNNING = 5,
    MISSIONSTATE_COMPLETED = 6,
    MISSIONSTATE_RESULT = 8,
};

class CMissionPanel;
class CPlayer;
class CGoalKeeper;
class CGameEffectNode;
class OrvoNode;
class Orvo2DRect;
template <class Node>
class CTrackedNode;

// The time left of a mission's processes on screen: minutes, seconds and hundredths in three
// groups of the match clock's digits ("combo_0_9.png", 38 by 40 pixels) at (300, -20),
// (400, -20) and (500, -20) of the 2D layer. It shows what the mode's time count holds, is
// refreshed every frame while that count runs (paused or not) and goes once it stops. Play never
// reads it.
class CMissionClock {
public:
    static constexpr int kDigits = 6;
    CMissionClock() = default;
    ~CMissionClock();
    CMissionClock(const CMissionClock&) = delete;
    CMissionClock& operator=(const CMissionClock&) = delete;

    // The digits of `frames` at `fps`, made on the layer when they are not shown yet.
    void Show(OrvoNode* layer, int32_t frames, int32_t fps);
    void Hide();
    bool IsShown() const;
    // What the digits read, "mm:ss.hh" (empty while hidden).
    const std::string& GetText() const { return m_Text; }

private:
    CTrackedNode<Orvo2DRect>* m_pDigits[kDigits] = {};
    std::string m_Text;
};

class MissionMode : public GameMode,
                    public CMissionNpcHost,
                    public CMissionScreenHost,
                    public CMissionReplySink,
                    public CMatchMissionEvents {
public:
    MissionMode();
    ~MissionMode() override;

    // ---- Stage and frame ----
    int32_t BuildStage() override;
    void ReleaseStage() override;
    void InitCB() override { EnterMatch(); }
    void ExecCB() override;
    // The common exit, then the single-player room leaves through the server (the missions
    // were left) or at once (kicked out).
    void ExitCB() override;
    void StartPlay() override;
    // A mission's processes keep their own time.
    int32_t LeastHalfFrames(int32_t fps) const override { return CMatchMode::LeastHalfFrames(fps); }
    void StartFirstHalf() override {}
    void OnCountdownEnd() override {}
    void EndMatch(int32_t kind) override;
    void OnMatchResult(const uint8_t* /*record*/) override {}
    bool OnGoal(int32_t team) override;
    // After a goal's celebration: the common reset, then the process's own places of the local
    // player and the ball again (not the kick-off places).
    void ResumeAfterGoal() override;
    // Screenshots, F5 cartoon rendering, and Escape the option panel in the hub or while a
    // process plays (the mission pauses while the panel is open).
    void HandleHotKeys() override;
    void OpenOptionPanel() override;
    void CloseOptionPanel() override;
    // The common pause of play (the frames stall), then in a running process the time limit
    // and the time display wait and the goal-over flag of the coach, the mission characters,
    // the keepers and the computer's players is cleared; the resume lets
    // the two go on again (nothing else resumes what the pause stopped).
    void OnFramesStalled() override;
    void OnFramesResumed() override;
    void OnSceneObjectCollided(CSceneScriptObject* object, CMatchActor* actor) override;
    // One frame of the mission alone (script, time limit, count-downs), as ExecCB runs it.
    void StepMission();

    // ---- Life cycle ----
    void ResetToHub();
    // False, changing nothing, for an id outside 0..68 or a record out of range.
    bool StartMission(int32_t id) override;
    void RestartMission() override;
    void EndMission() override;
    bool PauseMission() override;
    bool ResumeMission() override;
    void SkipCommand() override;
    void JumpToCommand(int32_t kind);
    void RunScript();
    void LoadMissionData();
    void LoadScript();
    void InitProcess();
    bool IsGuideOver() const;
    void StopScripts();

    // ---- Events and results ----
    void CheckProcessAction(int32_t kind, const MissionEventRecord& record);
    void CheckProcessObjectEvent(int32_t objectId, int32_t actorType);
    void CheckProcessSurfaceEvent(const OrvoString& surface, int32_t actorType);
    void CheckProcessNpcEvent(int32_t npcNumber, int32_t actorType) override;
    void CheckProcessPlayerEvent(int32_t playerNumber, int32_t actorType);
    int32_t CheckProcessComplete();
    void EvaluateTimeout();
    void CalculateResult();
    void SendResult();
    void ShowResult();
    void UpdateStatDisplay(int32_t kind);
    // The server's replies: the player's records (entries of 20 bytes) and a mission's top
    // record (entries of 76 bytes after 4); `size` bounds what is read.
    void OnMissionRecords(uint32_t count, const uint8_t* data, size_t size) override;
    void OnMissionTopRecord(int32_t missionId, uint32_t count, const uint8_t* data, size_t size) override;

    // ---- What the actors ask and tell ----
    int32_t GetMissionState() const override { return m_ProcessState; }
    uint32_t GetMissionCollideLayers() const override { return GetPlayerCollideMask(); }
    uint32_t GetMissionBallCollideMask() const override { return GetBallCollideMask(); }
    int32_t GetMissionGoalLayers() const override { return m_GoalLayer; }
    // The ball hit a numbered target after the goal was accepted: a surface event.
    void OnMissionTarget(const OrvoString& tag, CActor* ball) override;
    // The result phase of a mission that succeeded.
    bool IsMissionWon() const override { return m_ProcessState == MISSIONSTATE_RESULT && m_bSuccess; }
    CActor* GetMissionKicker() const override { return m_pLastKicker; }
    CActor* GetMissionPasser() const override { return m_pLastPasser; }
    // A pick-up (101), an item used (102), an ability or ultimate used (103).
    void OnMissionEvent(int32_t kind, int32_t amount, int32_t id) override;
    void ShowMissionSay(const OrvoWString& text) override { Say(text); }
    void SetMissionSpeaker(CPlayer* player) override { m_pTalkerPlayer = player; }
    // A player's script counts the ball: a player event of the player's mission id.
    void CountMissionBall(CPlayer* player) override;
    // The mission id of a player of the stage: 0 for the local player, the process's id for a
    // computer player it made; -1 for another.
    int32_t MissionIdOf(const CPlayer* player) const;

    // ---- Services ----
    void Say(const OrvoWString& text) override;
    void SetTalker(int32_t npcNumber) override { m_Talker = npcNumber; }
    void ResumeTalker() override;
    // The coach for "COACH", "Coach" and "coach" (kMissionCoachId), else a character's number.
    int32_t FindActorByName(const OrvoWString& name) const;
    // The match camera follows the actor a script names (the coach's names, a character, the
    // local player, the ball or another actor of the stage); false, the camera unchanged, when
    // no such actor is there.
    bool FollowActorNamed(const OrvoWString& name);
    uint32_t GetBallCollideMask() const;
    uint32_t GetPlayerCollideMask() const;
    void SetNpcs(CMissionNpcs* npcs) { m_pNpcs = npcs; }
    void SetScreenHooks(CMissionScreenHooks* hooks) { m_pScreen = hooks; }
    // The mission screen: made with the stage (its windows built when the GUI is loaded),
    // followed every frame, deleted with the stage.
    void CreatePanel();
    // The mission GUI's scheme ("/gamegui/GUI_Mission_scheme.xml" in the language folder) and,
    // when the match has none, its root window "gui_root" under the GUI's root; false without
    // the scheme (the screen then has no windows).
    bool LoadGuiScheme();
    void ReleaseGui();
    CMissionPanel* GetPanel() const { return m_pPanel.get(); }
    size_t GetOwnedEffectCount() const;

    // ---- What the mission screen reads and asks ----
    void LeaveMissions() override { EndMatch(END_RESULT); }
    void SetInputEnabled(bool enabled) override { m_bInputEnabled = enabled; }
    int32_t GetProcessState() const override { return m_ProcessState; }
    bool HasRecords() const override { return m_bRecordsReceived; }
    bool IsResultReady() const override { return m_bResultShown; }
    bool IsSucceeded() const override { return m_bSuccess; }
    CMissionResultBlock GetResultBlock() const override;
    // The loading state's online-time tier (0 without a loading state).
    int32_t GetOnlineTimeTier() const override;

    const MissionInfo& GetCurrentMission() const override;
    const MissionProcessComplete& GetCurrentCompletion() const;
    const MissionProcessInfo* GetCurrentProcess() const;
    MissionTable* GetMissionTable() const override { return m_pMissionTable.get(); }
    // The table the mode reads (the stage build makes its own from the language folder).
    void SetMissionTable(std::unique_ptr<MissionTable> table) { m_pMissionTable = std::move(table); }

    // ---- State (read by the screen and the tests) ----
    int32_t m_CurrentProcess = -1;
    int32_t m_ProcessCount = 0;
    int32_t m_ProcessState = MISSIONSTATE_HUB;
    MissionProcessMap m_Processes;
    MissionCompletionMap m_Completions;
    OrvoString m_MissionName;
    int32_t m_MissionId = kNoMission;
    int32_t m_ResultType = -1;
    CMissionProgress m_Progress;
    int32_t m_ElapsedTime = 0;
    float m_ScoreValue = 0.0f;
    bool m_bTimeEnabled = false;
    bool m_bSuccess = true;
    OrvoVec3 m_SavedPlace{0.0f, 0.0f, 0.0f};
    float m_SavedHeading = 0.0f;
    float m_ResultValue = 0.0f;
    int32_t m_Medal = MEDAL_NONE;
    bool m_bNewRecord = false;
    int32_t m_RecordKind = 0;
    bool m_bResultShown = false;
    bool m_bRecordsReceived = false;
    int32_t m_ScriptPosition = -1;
    std::vector<MissionScriptCommand> m_Script;
    bool m_WaitFlags[4] = {};
    bool m_bScriptRunning = false;
    bool m_bControlEnabled = false;
    int32_t m_GoalLayer = -1;
    OrvoWString m_KeeperNames[2];
    int32_t m_Talker = -1;
    int32_t m_LastKick[2] = {};
    // The characters the camera follows in the guide and in play (-1: none), and the name of
    // the one it follows again after a goal (empty: none).
    int32_t m_GuideTarget = -1;
    int32_t m_CameraTarget = -1;
    OrvoWString m_CameraTargetName;
    bool m_bSkillsGiven = false;
    // The local player's own twelve play values, kept when the mission starts.
    bool m_bOwnValuesKept = false;
    float m_OwnValues[kMissionPlayValues] = {};
    bool m_bItemsGiven = false;
    // The mission's results sent to the server (mission id, value), in order.
    std::vector<std::pair<int32_t, float>> m_SentResults;

    // The time limit of the process phase, the count-down and the result phase, in frames.
    struct CCounter {
        bool m_bRunning = false;
        bool m_bPaused = false;
        int32_t m_Frames = 0;
        void Start(int32_t frames, bool paused);
        void Stop() { m_bRunning = false; }
        bool Active() const { return m_bRunning && !m_bPaused; }
    };
    CCounter m_MissionTask;
    CCounter m_TimeCount;
    CCounter m_WaitTask;
    CCounter m_ResultTask;
    int32_t m_TimeCountTotal = 0;
    // Frames left of the pause between a completed process and its end (-1: none).
    int32_t m_CompletionDelay = -1;
    // The time count on screen.
    CMissionClock m_Clock;

protected:
    const char* const* ResourceGroups() const override;
    // The mission cameras join the common ones.
    void BeforeStage() override;

private:
    int32_t Fps() const;
    int32_t FramesOf(int64_t seconds) const;
    void ExecuteCommand(const MissionScriptCommand& command);
    void ExecuteWhile(int32_t flag);
    void StartProcessesPhase();
    void EndProcessesPhase();
    void StartGuide(const OrvoWString& target);
    void StartProcess(const OrvoWString& target);
    void StartActorScripts(bool guide);
    void StartResultPhase(int32_t seconds);
    void StepMissionTask();
    void StepCounters();
    void StopTimeCount();
    // The clock follows the time count: shown while it runs and time is kept, gone otherwise.
    void UpdateClock();
    void FailOrTimeOut(bool timeOut);
    void ShowInterface(bool shown);
    void HideProcessObjects();
    void SetUpSceneObjects(const MissionProcessInfo& process);
    void GiveProcessAbilities(const MissionPlayInfo& play);
    void GiveProcessItems(const MissionProcessInfo& process);
    void SetMapCellsShown(bool shown, const OrvoString& only);
    void SaveOwnSettings();
    void RestoreOwnSettings();
    CAccountChar* SelectedCharacter() const;
    // The local player of the built stage (null without one).
    CPlayer* LocalStagePlayer() const;
    void SetUpLocalPlayer(const MissionProcessInfo& process);
    void KeepOwnValues();
    // Without a ball position the ball stays out of the process; with one it waits there.
    void SetUpBall(const MissionProcessInfo& process);
    // The process's effects under the world root; the previous process's go first (last first).
    void SetUpEffects(const MissionProcessInfo& process);
    void DeleteOwnedEffects();
    void PlaceLocalPlayer(const OrvoVec3& position, float heading);
    bool IsRealMission() const;
    // The players of the process: every one but the local player goes (the AI controller
    // forgets them first), the process's computer players come, in id order from slot 1.
    void RemoveProcessPlayers();
    void CreateProcessPlayers(const MissionProcessInfo& process);
    // The process's keepers, found by the mode's keeper names, keep the goal.
    void SetUpKeepers(const MissionProcessInfo& process);
    CGoalKeeper* FindKeeperNamed(const OrvoWString& name) const;
    // The controller of the process: the local player on the home side, the ball when the
    // process has one.
    void StartProcessAI(const MissionProcessInfo& process);
    void ResetLocalPlayer();
    // The ball's last kicker and passer at a goal.
    void KeepLastKick();
    // Every player set down where it stands (the result phase).
    void SetDownPlayers();
    // A player's script that waits for the say box goes on.
    void ResumePlayerTalker();
    // Keepers and ball out of play (the hub and the stage build).
    void RetireKeepersAndBall();
    // The item actors of the stage go (thrown items, field objects), and the camera stops
    // following any of them or of the characters first.
    void DeleteItemActors();
    void ForgetFollowedActor();
    // The goal-over script flag of every player (with `computerOnly`, every computer-controlled
    // one) and keeper of the stage.
    void SetPlayersGoalOver(bool on, bool computerOnly);
    // Every player's guide or process script, in slot order.
    void StartPlayerScripts(bool guide);
    void StopPlayerScripts();
    bool ArePlayerGuidesOver() const;
    // The result voice (the C library's generator: the voice never decides play) and the medal.
    void PlayResultSounds() const;
    void CheckObjectOfType(int32_t objectType, int32_t id, int32_t actorType, int32_t score);

    std::unique_ptr<MissionTable> m_pMissionTable;
    std::unique_ptr<CMissionPanel> m_pPanel;
    // Each entry is cleared by its effect when a destroyed scene takes the effect along.
    std::list<CTrackedNode<CGameEffectNode>*> m_OwnedEffects;
    CMissionNpcs* m_pNpcs = nullptr;
    // A player whose script waits for the say box; the ball's last kicker and passer at the
    // last goal. Forgotten when the players of a process go.
    CPlayer* m_pTalkerPlayer = nullptr;
    CActor* m_pLastKicker = nullptr;
    CActor* m_pLastPasser = nullptr;
    // The process's computer players by slot: their mission ids and script names.
    std::map<int32_t, int32_t> m_PlayerIds;
    std::map<int32_t, OrvoString> m_PlayerScripts;
    // The mission's own share of the frame hash, while a stage is built.
    class CMissionHash : public CMatchHashSource {
    public:
        explicit CMissionHash(const MissionMode& mode) : m_Mode(mode) {}
        uint64_t HashState(uint64_t hash) const override;

    private:
        const MissionMode& m_Mode;
    };
    CMissionHash m_Hash{*this};
    bool m_bHashRegistered = false;
    CMissionScreenHooks* m_pScreen = nullptr;
    // The player's own ability tables and key bindings while a mission holds them.
    bool m_bOwnSettingsSaved = false;
    // The time limit and the time display waiting while the frames stall.
    bool m_bStallPaused = false;
    CBagSlotMap m_OwnTables[kBagTabCount];
    CBagSlotMap m_OwnBindings[kBagTabCount];
};

// The effect of a reward type word ("star point", "coin", "full star", "item", "cloth"); null
// for another word.
const char* MissionMode_RewardEffect(const OrvoString& rewardType);

extern MissionMode* g_pMissionMode;
