#pragma once

// The common base of the four match modes (normal game, practice, mission, quest). A mode is a
// kernel state whose step callbacks run a match; each mode is one long-lived object, and the
// current one is the object of SYSTEMINFO's mode type (1 game, 2 practice, 3 mission, 4
// quest; any other type selects none).
//
// This base holds what every mode shares: entering and leaving the match state, the stage's
// actors and the flow of a match (kick-offs, goals, halves, the end and its notices), and the
// parts it owns, each reached through its accessor:
//   Commands()  the own commands, sent once per logic frame, and every peer's received;
//   Controls()  the local player's keys, mouse and pad made into commands;
//   Panels()    the in-match panels, the notice box and the routing of input to them;
//   View()      the cameras, picking on the pitch and edge scrolling;
//   Clock()     the match's lengths, phase, period, count-downs and end-phase state;
//   Scene()     the scene and the nodes of it the match uses;
//   Resources() the match's resource groups; Options() the match's options and flags;
//   PeerWatch() the notice of peers whose frames stop coming.
// What a mode adds (its stage build, panels, GUI, hot keys, phases and results) are the
// virtual operations it overrides.
//
// Commands: local input never moves the own player; it becomes commands that the match
// network carries and that every peer executes in the same frame (MatchCommands.h).
//
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/OrvoString.h"
#include "Math/OrvoVector.h"
#include "kernel/serialize.h"
#include "kernel/state.h"
#include "match/MatchClock.h"
#include "match/MatchCommands.h"
#include "match/MatchControls.h"
#include "match/MatchMaterials.h"
#include "match/MatchOptions.h"
#include "match/MatchPanels.h"
#include "match/MatchPeerWatch.h"
#include "match/MatchResources.h"
#include "match/MatchScene.h"
#include "match/MatchSetup.h"
#include "match/MatchView.h"
#include "match/TrackedNode.h"
#include "state/GameSlot.h"
#include "system/GameClient.h"
#include "system/ListnPool.h"
#include "system/NetCommand.h"

class CClockTask;
class CFadeTask;
class CGameTask;
class CHalfTimeFadeTask;
class CInputMap;
class CMatchActor;
class CMatchActorList;
class CMatchAIControl;
class CMatchBall;
class CMatchCamera;
class CMatchKeeper;
class CMatchNetwork;
class CMatchPlayer;
class CMatchStageActors;
class CMatchWaitTask;

class CSceneObject;
class CSceneScriptObject;
class CStageData;
class CStageScene;
class OrvoHierarchy;
class OrvoNode;
class OrvoRenderable;
class OrvoScene;

// A team record of the mode: its score and its HUD marker.
class CMatchTeamMarker {
public:
    virtual ~CMatchTeamMarker() = default;
    virtual void Update(bool hasBall) = 0;
};
struct CMatchTeam {
    int32_t m_Score = 0;
    CMatchTeamMarker* m_pMarker = nullptr;
};

class CMatchMode : public ORVO_CState {
public:
    explicit CMatchMode(int32_t modeType);
    ~CMatchMode() override;
    CMatchMode(const CMatchMode&) = delete;
    CMatchMode& operator=(const CMatchMode&) = delete;

    // The mode objects by type (1-4) in the game's context and the current one (SYSTEMINFO's
    // type); null for none. A mode set by type leaves that context's table when it goes.
    static void SetModeObject(int32_t modeType, CMatchMode* mode);
    static CMatchMode* ForType(int32_t modeType);
    static CMatchMode* Current();

    // ---- Entering and leaving (kernel state callbacks) ----
    void InitCB() override;
    // The frame step (the modes' own ExecCB runs it among their own steps).
    void ExecCB() override;
    // The end-of-match phase, once per frame.
    void ShutCB() override;
    void ExitCB() override;

    // ---- Match resources, panels and notices ----
    // The match's resource groups, the kick gauge and the known object names
    // (MatchResources.h).
    CMatchResources& Resources() { return m_MatchResources; }
    virtual CMatchActor* FindNamedActor(const char* name);
    // The debug toggle, the screenshot keys, cartoon rendering and the replay speed
    // (MatchOptions.h).
    CMatchOptions& Options() { return m_MatchOptions; }
    virtual void SetEndReason(int32_t reason) { m_MatchClock.m_EndReason = reason; }
    virtual bool TryNextStep();
    virtual void EndMatchKicked() { EndMatch(END_KICKED); }
    virtual void EndMatchPlayerLeft() { EndMatch(END_PLAYER_LEFT); }
    // The connection to the server is lost (kind 0 closed, 1 a rejected message, 2 a silent
    // server): the match ends and the notice says which.
    virtual void OnDisconnected(int32_t kind);
    // The server's experience update of a character: the points it gained and its new total,
    // which the account's record of that character takes.
    virtual void OnExpPointUpdate(uint32_t character, uint32_t gained, uint32_t total);
    // What the network client tells the match modes through the screens' calls: the end of the
    // match of a mode type (kicked out, a player left), the experience update for the current
    // mode and the quest mode's pending request. False for a call meant for another receiver.
    static bool TakeScreenCall(const CScreenCall& call);
    virtual CMatchKeeper* FindKeeperByTeam(int32_t team) const;
    virtual CMatchKeeper* FindKeeperByName(const char16_t* name) const;
    virtual void OpenOptionPanel();
    virtual void CloseOptionPanel();

    // ---- Local pad control and the own commands ----
    // The own commands and the receivers of every peer's (MatchCommands.h).
    CMatchCommands& Commands() { return m_CommandQueue; }
    const CMatchCommands& Commands() const { return m_CommandQueue; }
    // The frames resumed or stalled (the uses wait for them; a mode may do more).
    virtual void OnFramesResumed();
    virtual void OnFramesStalled();

    // ---- Match view ----
    // The cameras, picking on the pitch and edge scrolling (MatchView.h).
    CMatchView& View() { return m_MatchView; }
    const CMatchView& View() const { return m_MatchView; }

    // ---- What the stage, the tasks and the replay stepper call of the mode ----
    virtual void EndMatch(int32_t reason);
    virtual CSceneObject* FindStageObject(const char* name) const;
    virtual CMatchPlayer* GetLocalPlayer() const;
    // The panel of a slot is active and visible.
    virtual bool IsSwitchOn(int32_t n) const { return m_PanelSlots.IsShown(n); }
    virtual void OnCameraAnimationEnd() {}
    virtual void OnDelayElapsed() {}
    virtual void OnHalfTimeCovered();
    virtual void OnMatchResult(const uint8_t* /*record*/) {}
    virtual void ResumeAfterGoal();
    virtual void StartCountdown(int32_t frames);
    virtual void StartHalfTime();
    virtual void StartSecondHalf();
    virtual bool StepRestTime();
    // The mission mode's hooks for the scripted objects: an object collided with a registered
    // actor; a named character of the mission (the coach).
    virtual void OnSceneObjectCollided(CSceneScriptObject* /*object*/, CMatchActor* /*actor*/) {}
    virtual CMatchActor* FindCharacterByName(const char* /*name*/) { return nullptr; }
    // Whether the match's timing is plausible before its result is reported (the quest mode
    // checks it against its start time).
    virtual bool CheckMatchTiming() const { return true; }
    // The mode's actor lists: the periodic step (every 15 seconds) and the per-frame update.
    virtual void StepActorListsPeriodic();
    virtual void UpdateActorLists(float dt);
    // The stage release of the leaving step: the stage scene and data, the command state, the
    // object groups and the "camera_Null" node go.
    virtual void ReleaseStage();
    // Every player to its start, the ball and the other actors reset (the actors' own work).
    virtual void ResetForKickOff();
    // The ball goes to this player at the kick-off.
    virtual void GiveKickOffBall(CMatchPlayer* player);
    // The stage and every actor switch to a period ("First", "Half", "Second").
    virtual void OnPeriodChanged(const OrvoString& period);
    // The name of the player behind a peer index (the peer-delay notice): the setup's entry whose
    // entry id (modes whose peers are numbered by entry) or slot is the index; empty when none.
    OrvoWString PeerName(int32_t peer) const;

    // ---- Stage building (MatchStage.cpp) ----
    // One step of the stage build, polled once per frame by the loading state: the step
    // counter after the call, -1 once the stage is complete. The base runs the common loader.
    virtual int32_t BuildStage();
    // Step -1 of every mode's build: seed, clock, match fields, map, stage data, scene roots,
    // cameras cleared, actor lists, sound groups, AI controller reset.
    virtual void LoadStageCommon();
    // The smaller team count when it is 1 to 3, else 0.
    static int32_t TeamSizeClass(int32_t team0, int32_t team1);
    // The least a half lasts: the start of its play and some play. The base: a second.
    virtual int32_t LeastHalfFrames(int32_t fps) const { return fps; }

    // The match network the mode sends and receives through: chosen by the enter step (the
    // local one for a match played alone, the game's otherwise), the game's outside a match.
    CMatchNetwork* MatchNetwork() const;
    // Practice and missions are played alone (a quest when it has one human player).
    virtual bool UsesLocalNetwork() const;

    // The common enter step, then StartPlay.
    void EnterMatch();
    // How play starts (the base: LinkScene).
    virtual void StartPlay() { LinkScene(); }
    // The match goes live: the recorded or recorded-to second seed, the play map, the light,
    // the frame counter at 0 and one scene update of a frame; the screen overlay joins the
    // match's overlay view.
    void LinkScene();
    // The screen overlay (the game's pointer, the server's notices, the screenshot's message
    // and the count-downs other screens share) in the match's overlay view while the match is
    // linked; out of it again before the scene that holds the view goes (nothing when another
    // view holds the overlay by then).
    void AttachOverlay();
    void DetachOverlay();
    // The stage's light turned with the view: the side camera looks along the pitch the way the
    // local player's side attacks and turns with it at half time, so the light turns too and
    // the figures the camera faces are lit alike in both halves and for both sides, as the
    // stage's light is set for the home side's view of the first half (it decides nothing of
    // play).
    void LightScene();

    // ---- Phases and result (MatchPhases.cpp) ----
    // The ball entered the goal of team index `team`; the other team scores. True: accepted.
    virtual bool OnGoal(int32_t team);
    virtual void StartFirstHalf() {}
    // The end of the three-second count-down of a half's start: play begins.
    virtual void OnCountdownEnd();
    virtual void ShowResultEffect() {}
    // The stage's attack arrow of the local player's team for the current half, under "World",
    // until play starts (nothing for an arrow without an effect).
    virtual void ShowTeamEffect();
    // Receivers linked, uses allowed, AI agents on; and the reverse.
    void EnableMatchInput();
    void DisableMatchInput();
    // Every computer player's agent on or off (apply 1; other values change nothing).
    void EnableAI(bool on, int32_t apply);
    void SuspendActors();
    void ResumeActors();
    // The result code (SetEndReason) and whether the setup's result record may be handed on:
    // only one that arrived from the server with its valid flag.
    bool HasValidResult() const { return m_bResultReceived && m_Setup.m_ResultRecord[0] != 0; }
    // A three-second "WaitTask" whose end calls OnCountdownEnd, the effect shown meanwhile.
    void StartWaitTask(const char* effect);
    // The release of what a stage build made: the actors (first), then the scene it created.
    void ReleaseStageActors();
    void ReleaseStageScene();

    // ---- Match input to commands (MatchControls.h) ----
    CMatchControls& Controls() { return m_LocalControls; }

    // ---- The clock, the phase and the end phase's state (MatchClock.h) ----
    CMatchClock& Clock() { return m_MatchClock; }
    const CMatchClock& Clock() const { return m_MatchClock; }
    // The mode's keys after the frame's input (the base: the screenshot keys).
    virtual void HandleHotKeys() { m_MatchOptions.CheckScreenshotKeys(); }

    // ---- Small services ----
    bool IsLocalPlayer(const OrvoNode* node) const;
    void UpdateTeamMarkers();
    int32_t GetScoreLead(int32_t team) const;
    void SendPendingRequest();
    // A fade of the 2D layer across the half-time break.
    void StartHalfTimeFade(int32_t frames, const char* name, bool endFade);
    void PlayCameraAnimation(const char* name, bool forward);

    bool IsActive() const { return m_bStageActive; }
    int32_t GetModeType() const { return m_ModeType; }
    CMatchBall* GetBall() const { return m_pBall; }
    CStageScene* GetStageScene() const { return m_pStageScene; }
    CStageData* GetStageData() const { return m_pStageData.get(); }
    // The scene and the nodes of it the match uses (MatchScene.h).
    CMatchScene& Scene() { return m_SceneRoots; }
    const CMatchScene& Scene() const { return m_SceneRoots; }
    CGameTask* GetMainTask() const { return m_pMainTask; }
    // The in-match panels, their notices, the global GUI layers and the routing of input to
    // the panels (MatchPanels.h).
    CMatchPanels& Panels() { return m_PanelSlots; }
    const CMatchPanels& Panels() const { return m_PanelSlots; }
    // The HUD and the panels from the installed GUI builder (MatchGui.h), their release, and the
    // per-frame update of the shown panels while the match runs (entry 0 first).
    void BuildMatchGui();
    void ReleaseMatchGui();
    void UpdatePanels();

    // The watch over the peers' frames (MatchPeerWatch.h).
    CMatchPeerWatch& PeerWatch() { return m_PeerWatch; }

    // ---- Members (the modes and the later stage code read and write them) ----
    CMatchSetup m_Setup;
    OrvoString m_ModeName;
    CMatchMaterials m_Materials;
    int32_t m_BuildStep = -1;
    // The last build stopped at a stage that cannot be completed; cleared when a build begins.
    bool m_bBuildFailed = false;
    // Why the stage cannot be played, as the player is told (empty when its check passed, or
    // when the build stopped for a reason of its own).
    std::string m_strBuildFailure;
    int32_t m_TeamSizeClass = 0;
    bool m_bLive = false;
    bool m_bGoalPending = false;
    bool m_bPassEnabled = true;
    bool m_bResultReceived = false;
    // The real actors of the stage (their own module's), owned from the build to ReleaseStage.
    CMatchStageActors* m_pStageActors = nullptr;
    CMatchWaitTask* m_pWaitTask = nullptr;
    int32_t m_ModeType;
    int32_t m_MatchState = 0;
    bool m_bStageActive = false;
    bool m_bStageBuilt = false;
    int32_t m_LocalSlot = 0;
    // The number of peers whose delay is watched.
    int32_t m_PlayerCount = 0;
    CCommandState* m_pCommandState = nullptr;
    CMatchBall* m_pBall = nullptr;
    std::map<int32_t, CMatchPlayer*> m_Players;
    std::vector<CMatchKeeper*> m_Keepers;
    CMatchTeam m_Teams[2];
    CMatchActorList* m_pActorLists[3] = {};
    CMatchAIControl* m_pAIControl = nullptr;
    // Owned by the mode and dropped by ReleaseStage; a mode that hangs the stage scene in its
    // own scene takes it out before it deletes that scene.
    std::unique_ptr<CStageData> m_pStageData;
    CStageScene* m_pStageScene = nullptr;
    bool m_bInputEnabled = true;

    CGameTask* m_pMainTask = nullptr;
    // The attack arrow shown before play (ShowTeamEffect); it clears this when it goes.
    CTrackedEffect* m_pTeamEffect = nullptr;

    bool m_bEquipPending = false;
    bool m_bPendingRequest = false;

protected:
    CMatchPlayer* PlayerOfSlot(int32_t slot) const;
    void EndPhaseNotices();

    CMatchNetwork* m_pNetwork = nullptr;
    CMatchCommands m_CommandQueue;
    CMatchPanels m_PanelSlots;
    CMatchView m_MatchView;
    CMatchControls m_LocalControls;
    CMatchClock m_MatchClock;
    CMatchScene m_SceneRoots;
    CMatchResources m_MatchResources;
    CMatchOptions m_MatchOptions;
    CMatchPeerWatch m_PeerWatch;
    // The mode's place in the table by type of the context it was set in.
    CGameEntry m_ModeTypeEntry;
};
