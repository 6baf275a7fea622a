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
#include "match/RenderableGroup.h"
#include "modes/GameMode.h"
#include "modes/MissionActors.h"
#include "modes/MissionData.h"
#include "modes/MissionEvents.h"
#include "modes/MissionRules.h"
#include "modes/MissionScreenLink.h"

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

// The mode keeps the mission's state and flow; what the actors and the screen ask of it go
// through the parts it owns, MissionActors() and ScreenLink().
class MissionMode : public GameMode {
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
    // False, changing nothing, for an id outside 0..68 or a record out of range, and for a
    // mission whose script cannot be played (StartRefusal says why).
    bool StartMission(int32_t id);
    // Why the last StartMission did not start its mission's script (empty: it did, or the id
    // named no mission).
    const std::string& StartRefusal() const { return m_strStartRefusal; }
    void RestartMission();
    void EndMission();
    bool PauseMission();
    bool ResumeMission();
    void SkipCommand();
    void JumpToCommand(int32_t kind);
    void RunScript();
    void LoadMissionData();
    void LoadScript(std::vector<MissionScriptCommand> script);
    void InitProcess();
    bool IsGuideOver() const;
    void StopScripts();

    // ---- Events and results ----
    void CheckProcessAction(int32_t kind, const MissionEventRecord& record);
    void CheckProcessObjectEvent(int32_t objectId, int32_t actorType);
    void CheckProcessSurfaceEvent(const OrvoString& surface, int32_t actorType);
    void CheckProcessNpcEvent(int32_t npcNumber, int32_t actorType);
    void CheckProcessPlayerEvent(int32_t playerNumber, int32_t actorType);
    int32_t CheckProcessComplete();
    void EvaluateTimeout();
    void CalculateResult();
    void SendResult();
    void ShowResult();
    void UpdateStatDisplay(int32_t kind);

    // ---- Parts ----
    // The mission's side of the stage's actors: what they ask and tell, and the work on them.
    CMissionActors& MissionActors() { return m_MissionActors; }
    const CMissionActors& MissionActors() const { return m_MissionActors; }
    // The mission screen, its hooks and the server's mission replies.
    CMissionScreenLink& ScreenLink() { return m_ScreenLink; }
    const CMissionScreenLink& ScreenLink() const { return m_ScreenLink; }

    // ---- Services ----
    void Say(const OrvoWString& text);
    void ResumeTalker();
    // The coach for "COACH", "Coach" and "coach" (kMissionCoachId), else a character's number.
    int32_t FindActorByName(const OrvoWString& name) const;
    // The match camera follows the actor a script names (the coach's names, a character, the
    // local player, the ball or another actor of the stage); false, the camera unchanged, when
    // no such actor is there.
    bool FollowActorNamed(const OrvoWString& name);
    uint32_t GetBallCollideMask() const;
    uint32_t GetPlayerCollideMask() const;
    void SetNpcs(CMissionNpcs* npcs) { m_pNpcs = npcs; }

    const MissionInfo& GetCurrentMission() const;
    const MissionProcessComplete& GetCurrentCompletion() const;
    const MissionProcessInfo* GetCurrentProcess() const;
    MissionTable* GetMissionTable() const { return m_pMissionTable.get(); }
    // The mission's character a scene object's script names (the coach's three spellings, a
    // character of the process); null when none. The answer stands for the caller's query at
    // once (the next call may replace it).
    CMatchActor* FindCharacterByName(const char* name) override;
    // The counter of the process's goal ("Complete Stat"), from the stage build to its release.
    const CRenderableGroup* GetStatDisplay() const { return m_pStatDisplay.get(); }
    // The table the mode reads (the stage build makes its own from the language folder).
    void SetMissionTable(std::unique_ptr<MissionTable> table) { m_pMissionTable = std::move(table); }

    // ---- State (read by the screen and the tests) ----
    int32_t m_CurrentProcess = -1;
    int32_t m_ProcessCount = 0;
    int32_t m_ProcessState = MISSIONSTATE_HUB;
    MissionProcessMap m_Processes;
    MissionCompletionMap m_Completions;
    OrvoString m_MissionName;
    std::string m_strStartRefusal;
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
    // The name of the actor the camera follows again after a goal (empty: none).
    OrvoWString m_CameraTargetName;
    // The local player's own twelve play values, kept when the mission starts.
    bool m_bOwnValuesKept = false;
    float m_OwnValues[kMissionPlayValues] = {};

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
    // The mission's GUI group and its folders; its scheme is its screen's (MissionScreenLink).
    const char* GuiGroup() const override { return "MissionGUI"; }
    std::vector<CGuiLocation> GuiLocations() const override;
    const char* SchemeName() const override { return nullptr; }
    bool KeepsKeeperGroup() const override { return false; }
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
    bool IsRealMission() const;
    // The item actors of the stage go (thrown items, field objects), and the camera stops
    // following any of them or of the characters first.
    void DeleteItemActors();
    void ForgetFollowedActor();
    // The result voice (the C library's generator: the voice never decides play) and the medal.
    // The pause of play: the world root, the current camera and the world's effect root.
    void FreezePlay(bool frozen);
    // The counter of the current process's goal on screen.
    void ShowStat(bool shown);
    void CheckObjectOfType(int32_t objectType, int32_t id, int32_t actorType, int32_t score);

    std::unique_ptr<MissionTable> m_pMissionTable;
    std::unique_ptr<CRenderableGroup> m_pStatDisplay;
    std::unique_ptr<CMatchActor> m_pCharacterLink;
    CMissionNpcs* m_pNpcs = nullptr;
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
    // The player's own ability tables and key bindings while a mission holds them.
    bool m_bOwnSettingsSaved = false;
    // The time limit and the time display waiting while the frames stall.
    bool m_bStallPaused = false;
    CBagSlotMap m_OwnTables[kBagTabCount];
    CBagSlotMap m_OwnBindings[kBagTabCount];
    CMissionActors m_MissionActors{*this};
    CMissionScreenLink m_ScreenLink{*this};
    friend class CMissionActors;
    friend class CMissionScreenLink;
};

// The effect of a reward type word ("star point", "coin", "full star", "item", "cloth"); null
// for another word.
const char* MissionMode_RewardEffect(const OrvoString& rewardType);
