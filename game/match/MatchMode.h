#pragma once

// The common base of the four match modes (normal game, practice, mission, quest). A mode is a
// kernel state whose step callbacks run a match; each mode is one long-lived object, and the
// current one is the object of SYSTEMINFO's mode type (1 game, 2 practice, 3 mission, 4
// quest; any other type selects none).
//
// This base holds what every mode shares: entering and leaving the match state, the match
// resource groups, the in-match panels with the notice box and the routing of input to them,
// the end-of-match phase with its notices, the replay question and the result fade, the
// count-downs, the local pad control and the sending of the own commands once per logic
// frame, the receivers of every peer's commands, picking on the pitch, edge scrolling and the
// camera helpers. What a mode adds (its stage build, panels, GUI, hot keys, phases and
// results) are the virtual operations it overrides.
//
// Commands: local input never moves the own player; it becomes commands that the match
// network carries (channel 0 control commands, 1 special actions, 2 item uses) and that every
// peer executes in the same frame. Received blocks are outside data: they are checked before
// they are read and a block or record that does not fit is dropped.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Common/OrvoString.h"
#include "Math/OrvoVector.h"
#include "kernel/serialize.h"
#include "kernel/state.h"
#include "match/MatchMaterials.h"
#include "match/MatchPanel.h"
#include "match/MatchSetup.h"
#include "match/TrackedNode.h"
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

// The keys as the match input reads them: the trigger of the frame (2 went down, 1 came up, 0
// neither) and the device state of a DirectInput key code; mouse button n is code 0x100 + n.
class CMatchKeySource {
public:
    virtual ~CMatchKeySource() = default;
    virtual int32_t Trigger(int32_t code) const = 0;
    virtual bool IsHeld(int32_t code) const = 0;
};
class CSceneObject;
class CSceneScriptObject;
class CStageData;
class CStageScene;
class OrvoHierarchy;
class OrvoNode;
class OrvoRenderable;
class OrvoScene;

inline constexpr int kMatchPanelCount = 18;
inline constexpr int kMatchCameraSlots = 18;
inline constexpr int kCommandBufferSize = 10;
inline constexpr int kUseRecordCapacity = 20;
inline constexpr int kUseRecordSize = 8;
inline constexpr int kObjectGroupCount = 4;
inline constexpr int kPeerDelayLimit = 45;

enum EMatchPanelSlot { PANEL_MAIN = 0, PANEL_OPTION = 16, PANEL_NOTICE = 17 };
enum EMatchPhase {
    PHASE_NONE = 0,
    PHASE_PLAYING = 1,
    PHASE_HALF_TIME = 2,
    PHASE_SECOND_HALF = 3,
    PHASE_ENDED = 4
};
enum EMatchEndReason {
    END_NONE = 0,
    END_RESULT = 1,
    END_PLAYER_LEFT = 2,
    END_KICKED = 3,
    END_QUIT = 4,
    END_DISCONNECTED = 5,
    END_SILENT = 6,
};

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

// The own player's direction arrow.
class CMatchPlayerArrow {
public:
    virtual ~CMatchPlayerArrow() = default;
    virtual void Refresh(const OrvoVec3& target) = 0;
};

// A special-action or item-use record as it goes on the wire: slot, value, two unused bytes and
// the id (little-endian).
struct CUseRecord {
    uint8_t m_Slot = 0;
    uint8_t m_Value = 0;
    int32_t m_Id = 0;
    void Pack(uint8_t out[kUseRecordSize]) const;
    static CUseRecord Unpack(const uint8_t in[kUseRecordSize]);
};

class CMatchMode : public ORVO_CState {
public:
    explicit CMatchMode(int32_t modeType);
    ~CMatchMode() override;
    CMatchMode(const CMatchMode&) = delete;
    CMatchMode& operator=(const CMatchMode&) = delete;

    // The mode objects by type (1-4) and the current one (SYSTEMINFO's type); null for none.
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
    virtual OrvoNode* CreateKickGauge();
    virtual void LoadMatchResourceGroups();
    virtual void UnloadMatchResourceGroups();
    virtual void LoadResourceGroup(const char* name, uint32_t argument);
    virtual CMatchActor* FindNamedActor(const char* name);
    virtual void SetPanelShown(int32_t index, bool shown);
    virtual void ToggleDebugFlag();
    virtual bool IsKnownObjectName(const char* text) const;
    virtual void SetEndReason(int32_t reason) { m_EndReason = reason; }
    virtual bool TryNextStep();
    virtual void ShowNotice(const char16_t* text, int32_t kind, const char* font, int32_t flag);
    virtual void HideNotice(int32_t kind);
    virtual void EndMatchKicked() { EndMatch(END_KICKED); }
    virtual void EndMatchQuit() { EndMatch(END_QUIT); }
    virtual void EndMatchPlayerLeft() { EndMatch(END_PLAYER_LEFT); }
    virtual void OnDisconnected(int32_t kind);
    // The server's experience update of a character: the points it gained and its new total,
    // which the account's record of that character takes.
    virtual void OnExpPointUpdate(uint32_t character, uint32_t gained, uint32_t total);
    // What the network client tells the match modes through the screens' calls: the end of the
    // match of a mode type (kicked out, a player left), the experience update for the current
    // mode and the quest mode's pending request. False for a call meant for another receiver.
    static bool TakeScreenCall(const CScreenCall& call);
    virtual int32_t OnMouseDragStart(ORVO_UEvent* event);
    virtual int32_t OnMouseDragMove(ORVO_UEvent* event);
    virtual int32_t OnMouseDragEnd(ORVO_UEvent* event);
    virtual int32_t OnKeyboardKeyUp(ORVO_UEvent* event);
    virtual int32_t OnKeyboardKeyDown(ORVO_UEvent* event);
    virtual int32_t OnMouseWheelRoll(ORVO_UEvent* event);
    virtual int32_t OnMouseClick(ORVO_UEvent* event);
    virtual int32_t OnJoystickKeyDown(ORVO_UEvent* event);
    virtual int32_t OnJoystickKeyUp(ORVO_UEvent* event);
    virtual CMatchKeeper* FindKeeperByTeam(int32_t team) const;
    virtual CMatchKeeper* FindKeeperByName(const char16_t* name) const;
    virtual void OpenOptionPanel();
    virtual void CloseOptionPanel();
    virtual void ShowCountDown(int32_t count);

    // ---- Local pad control and command sending ----
    virtual void HandlePadControl(const int32_t cursor[2]);
    virtual void ClearPendingCommands();
    virtual void OnFramesResumed();
    virtual void OnFramesStalled();
    virtual void QueueSpecialAction(int32_t id, int32_t value);
    virtual void QueueUltimateAction();
    virtual uint8_t QueueItemUse();
    // The frame observer: sends what the frame queued (0).
    int32_t FlushCommands();

    // ---- Match view ----
    virtual bool PickFromScreen(const int32_t point[2], OrvoVec3& out);
    virtual bool PickPitchPoint(const float point[2], OrvoVec3& out);
    // Where the screen's right and its up lie on the ground (y = 0), through the current camera:
    // the ground's way from the screen's centre to a point a tenth of the screen to its right and
    // to one a tenth above it. False without a camera or when the view does not meet the ground.
    bool GetScreenAxesOnGround(OrvoVec3& right, OrvoVec3& up) const;
    virtual int32_t OnMouseMove(ORVO_UEvent* event);
    virtual int32_t SetFollowFlag(bool value, int32_t slot);
    virtual int32_t GetEdgeRegion(int32_t x, int32_t y) const;
    virtual void ComputeEdgeScroll();
    virtual void RestorePreviousCamera();
    virtual void FreezeScene();
    virtual void UnfreezeScene();
    virtual void ShowGoalView(int32_t goalIndex);
    virtual void OnScreenPoint(const int32_t point[2]);
    // The modes' screen-point operation on floats.
    virtual void OnScreenPointF(const float /*point*/[2]) {}

    // ---- What the stage, the tasks and the replay stepper call of the mode ----
    virtual void BeginGoalSequence();
    virtual void StepGoalSequence();
    virtual void CheckPeerDelay();
    virtual void DispatchRecordedCommands();
    virtual void EndMatch(int32_t reason);
    virtual CSceneObject* FindStageObject(const char* name) const;
    virtual CMatchPlayer* GetLocalPlayer() const;
    // The entry holds a panel that is both active and visible.
    virtual bool IsSwitchOn(int32_t n) const {
        return n >= 0 && n < kMatchPanelCount && m_Panels[n].m_pPanel != nullptr && m_Panels[n].m_bActive &&
               m_Panels[n].m_bVisible;
    }
    virtual void LinkReceivers();
    virtual void UnlinkReceivers();
    virtual void OnCameraAnimationEnd() {}
    virtual void OnDelayElapsed() {}
    virtual void OnHalfTimeCovered();
    virtual void OnMatchResult(const uint8_t* /*record*/) {}
    int32_t ReceiveControlCommands(CCommandRecord* record);
    int32_t ReceiveAbilityCommands(CCommandRecord* record);
    int32_t ReceiveItemCommands(CCommandRecord* record);
    virtual void ResumeAfterGoal();
    virtual void StartCountdown(int32_t frames);
    virtual void StartHalfTime();
    virtual void StartSecondHalf();
    virtual bool StepRestTime();
    virtual void SwitchCamera(int32_t index, bool flag, int32_t value);
    // The mission mode's hooks for the scripted objects: an object collided with a registered
    // actor; a named character of the mission (the coach); the mission's rest-over flag.
    virtual void OnSceneObjectCollided(CSceneScriptObject* /*object*/, CMatchActor* /*actor*/) {}
    virtual CMatchActor* FindCharacterByName(const char* /*name*/) { return nullptr; }
    virtual void OnMissionRestOver() {}
    // The quest mode's end-of-time hook (the main task ends the match after it).
    virtual void OnQuestTimeOver() {}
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
    // The name of the player behind a peer index (the peer-delay notice); empty when none.
    virtual OrvoWString PeerName(int32_t /*peer*/) const { return OrvoWString(); }

    // ---- Stage building (MatchStage.cpp) ----
    // One step of the stage build, polled once per frame by the loading state: the step
    // counter after the call, -1 once the stage is complete. The base runs the common loader.
    virtual int32_t BuildStage();
    // Step -1 of every mode's build: seed, clock, match fields, map, stage data, scene roots,
    // cameras cleared, actor lists, sound groups, AI controller reset.
    virtual void LoadStageCommon();
    // The match clock of a setup in frames: match length, half length, red-zone length and
    // half-time break (fps, halfTime, fadeTime and redZoneRatio of the settings).
    struct CClock {
        int32_t m_Match = 0, m_Half = 0, m_RedZone = 0, m_Break = 0;
    };
    static CClock ComputeClock(const CMatchSetup& setup, int32_t fps, int32_t halfTime, int32_t fadeTime,
                               float redZoneRatio);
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
    // The match goes live: the recorded or recorded-to second seed, the play map, the frame
    // counter at 0 and one scene update of a frame.
    void LinkScene();

    // ---- Phases and result (MatchPhases.cpp) ----
    // The ball entered the goal of team index `team`; the other team scores. True: accepted.
    virtual bool OnGoal(int32_t team);
    virtual void StartFirstHalf() {}
    // The end of the three-second count-down of a half's start: play begins.
    virtual void OnCountdownEnd();
    virtual void ShowResultEffect() {}
    virtual void ShowTeamEffect() {}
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
    // A one-shot effect at the screen centre of a 2D view (strength 80).
    static void PlaceScreenEffect(OrvoNode* view, const char* effect);
    // The release of what a stage build made: the actors (first), then the scene it created.
    void ReleaseStageActors();
    void ReleaseStageScene();

    // ---- Match input to commands (MatchInput.cpp) ----
    // The frame's local input: the pass keys, then the control scheme's reader (option 0: 0
    // mouse, 1 keyboard, 2 pad); the outgoing control count starts at 0.
    void ReadLocalInput(const int32_t cursor[2]);
    virtual void ReadPassInput();
    virtual void ReadKeyboardInput(const int32_t cursor[2]);
    virtual void ReadMouseInput(const int32_t cursor[2]);
    // The number keys 1-9: the highest released one's quick message goes to the chat.
    virtual void ReadQuickMessages();
    // The mode's keys after the frame's input (the base: the screenshot keys).
    virtual void HandleHotKeys() { CheckScreenshotKeys(); }
    // Where the keys come from (null: the game system's key table and the kernel's states).
    void SetKeySource(CMatchKeySource* source) { m_pKeySource = source; }
    const CMatchKeySource& KeySource() const;
    // The chat line a quick message sends (tests read it).
    std::u16string m_strLastQuickMessage;
    // Where the ground ring under the cursor stands.
    OrvoVec3 m_RingPoint{0.0f, 0.0f, 0.0f};

    // ---- Small services ----
    bool IsLocalPlayer(const OrvoNode* node) const;
    void ShowGuideMarker(int32_t index, bool shown);
    void ClearEffectRoots();
    void UpdateTeamMarkers();
    int32_t GetScoreLead(int32_t team) const;
    void CheckScreenshotKeys();
    void ToggleShadows(int32_t value);
    void SetCartoonOption(int32_t value);
    void ToggleCartoonOption();
    void SendPendingRequest();
    void SetReplaySpeed(float rate);
    void StartHalfTimeFade(int32_t frames, const char* name, bool endFade);
    void SetCameraTracking(int32_t kind);
    // The input map's basis from the view of the current camera as it stands (it may be turning).
    void FollowCameraView();
    void SwitchToSavedCamera(int32_t value);
    void PlayCameraAnimation(const char* name, bool forward);
    // The mode's index of known object names.
    void AddKnownObjectName(const char* name);
    // A transparent scripted object of the stage joins the four object groups.
    void AddTransparentObject(CSceneObject* object);

    bool IsActive() const { return m_bStageActive; }
    int32_t GetModeType() const { return m_ModeType; }
    CMatchBall* GetBall() const { return m_pBall; }
    CStageScene* GetStageScene() const { return m_pStageScene; }
    CStageData* GetStageData() const { return m_pStageData; }
    CMatchCamera* GetCurrentCamera() const { return m_pCurrentCamera; }
    OrvoNode* Get2DLayer() const { return m_p2DLayer; }
    OrvoNode* Get2DEffectRoot() const { return m_p2DEffectRoot; }
    OrvoNode* GetFrontEffectRoot() const { return m_pFrontEffectRoot; }
    OrvoNode* Get2DRoot() const { return m_p2DRoot; }
    OrvoNode* GetCameraNull() const { return m_pCameraNull; }
    CGameTask* GetMainTask() const { return m_pMainTask; }
    // The global GUI layers (null: none).
    void SetGuiHooks(CMatchGuiHooks* hooks) { m_pGuiHooks = hooks; }
    // The HUD and the panels from the installed GUI builder (MatchGui.h), their release, and the
    // per-frame update of the shown panels while the match runs (entry 0 first).
    void BuildMatchGui();
    void ReleaseMatchGui();
    void UpdatePanels();

    // The process's flags these services keep (debug toggle, shadows, cartoon rendering).
    static bool DebugToggle();
    static bool ShadowFlag();
    // The six per-peer delay counters live for the whole program.
    static int32_t PeerDelayCounter(int32_t peer);
    static void ResetPeerDelayCounters();
    // Whether replay playback is held (SetReplaySpeed at 1/15 or less).
    static bool IsReplayHeld();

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
    int32_t m_HalfTimeBreak = 0;
    int32_t m_ExtraValue = 0;
    int32_t m_TeamSizeClass = 0;
    int32_t m_PromptCountdown = 0;
    bool m_bLive = false;
    bool m_bGoalPending = false;
    bool m_bPassEnabled = true;
    bool m_bReceiving = false;
    bool m_bResultReceived = false;
    // A quest's or mission's item record (and skill record) was applied to the local player:
    // skill-bar and ultimate uses (item-bar uses) go straight to it instead of the network.
    bool m_bItemRecordApplied = false;
    bool m_bSkillRecordApplied = false;
    // The real actors of the stage (their own module's), owned from the build to ReleaseStage.
    CMatchStageActors* m_pStageActors = nullptr;
    CMatchWaitTask* m_pWaitTask = nullptr;
    // The build made m_pScene (and its roots): ReleaseStage deletes them.
    bool m_bOwnsScene = false;
    int32_t m_ModeType;
    int32_t m_MatchState = 0;
    bool m_bStageActive = false;
    bool m_bStageBuilt = false;
    int32_t m_LocalSlot = 0;
    // The number of peers whose delay is watched.
    int32_t m_PlayerCount = 0;
    CCommandState* m_pCommandState = nullptr;
    OrvoScene* m_pScene = nullptr;
    OrvoNode* m_pWorldRoot = nullptr;
    OrvoNode* m_p2DLayer = nullptr;
    OrvoNode* m_p2DEffectRoot = nullptr;
    OrvoNode* m_pFrontEffectRoot = nullptr;
    OrvoNode* m_p2DRoot = nullptr;
    OrvoNode* m_pEffectRoots[2] = {};
    // The first, second and third scene roots the replay stepper switches.
    OrvoHierarchy* m_pSceneRoots[3] = {};
    OrvoRenderable* m_pGuideMarkers[4] = {};
    CMatchBall* m_pBall = nullptr;
    std::map<int32_t, CMatchPlayer*> m_Players;
    std::vector<CMatchKeeper*> m_Keepers;
    CMatchTeam m_Teams[2];
    CMatchActorList* m_pActorLists[3] = {};
    CMatchAIControl* m_pAIControl = nullptr;
    // Owned by the mode and deleted by ReleaseStage; a mode that hangs the stage scene in its
    // own scene takes it out before it deletes that scene.
    CStageData* m_pStageData = nullptr;
    CStageScene* m_pStageScene = nullptr;
    std::vector<CSceneObject*> m_ObjectGroups[kObjectGroupCount];

    struct CPanelEntry {
        CMatchPanel* m_pPanel = nullptr;
        bool m_bActive = false;
        bool m_bVisible = false;
    };
    CPanelEntry m_Panels[kMatchPanelCount];
    bool m_bInputEnabled = true;
    bool m_bNoticeShowing = false;

    // Match timing and flow: match, half and red-zone lengths in frames, the setup's flags.
    int32_t m_MatchLength = 0;
    int32_t m_HalfLength = 0;
    int32_t m_RedZoneLength = 0;
    bool m_bRedZone = false;
    bool m_bHalfTime = false;
    int32_t m_MatchPhase = PHASE_NONE;
    int32_t m_KickOffTeam = -1;
    OrvoString m_CurrentPeriod;
    CGameTask* m_pMainTask = nullptr;
    bool m_bSpecialAbilityEnabled = true;
    bool m_bItemEnabled = true;

    // End phase.
    int32_t m_EndReason = END_NONE;
    int32_t m_EndPhaseCounter = 0;
    int32_t m_EndPhaseLength = 0;
    bool m_bResultFade = false;
    bool m_bReplayOffer = false;
    uint32_t m_ReplayOfferTimer = 0;
    CFadeTask* m_pFadeTask = nullptr;
    bool m_bEquipPending = false;
    bool m_bCursorOverChat = false;
    bool m_bPendingRequest = false;

    // Count-downs.
    OrvoString m_CountDownName;
    int32_t m_CountDownLimit = 0;
    CClockTask* m_pCountDownTask = nullptr;
    CHalfTimeFadeTask* m_pHalfTimeFade = nullptr;

    // Local commands of this frame.
    CNetCommand m_Commands[kCommandBufferSize];
    uint8_t m_CommandCount = 0;
    int32_t m_CommandSerial = 0;
    CUseRecord m_AbilityRecords[kUseRecordCapacity];
    uint8_t m_AbilityCount = 0;
    bool m_bAbilityReady = true;
    CUseRecord m_ItemRecords[kUseRecordCapacity];
    uint8_t m_ItemCount = 0;
    bool m_bItemReady = true;
    uint8_t m_SendBuffer[1024] = {};
    bool m_bFramesRunning = false;
    CMatchNetwork* m_pNetwork = nullptr;
    // The last received blocks, decoded.
    CNetCommand m_ReceivedCommands[kCommandBufferSize];
    uint8_t m_ReceivedCount = 0;

    // Input.
    CInputMap* m_pInputMap = nullptr;
    CButtonCooldown m_KickWindow{10};
    CButtonCooldown m_ButtonWindow{10};
    OrvoNode* m_pAimMarker = nullptr;
    CMatchPlayerArrow* m_pPlayerArrow = nullptr;
    float m_LastCursor[2] = {};

    // Cameras.
    CMatchCamera* m_Cameras[kMatchCameraSlots] = {};
    CMatchCamera* m_pCurrentCamera = nullptr;
    int32_t m_CurrentCameraSlot = 0;
    int32_t m_PreviousCameraSlot = 0;
    int32_t m_SavedCameraSlot = 0;
    OrvoVec3 m_EdgeVelocities[8];
    ORVO_CTask* m_pCameraReturnTask = nullptr;
    // Made by the enter step under the mode's scene; a scene destroyed first takes it along.
    CTrackedNode<OrvoNode>* m_pCameraNull = nullptr;

protected:
    // Receivers and observers bound to this mode.
    class CObserver : public CClientObserver {
    public:
        typedef void (CMatchMode::*Member)();
        CObserver(CMatchMode* mode, Member member) : m_pMode(mode), m_pMember(member) {}
        void OnClient(CGameClient*) override { (m_pMode->*m_pMember)(); }

    private:
        CMatchMode* m_pMode;
        Member m_pMember;
    };
    void RunFlush() { FlushCommands(); }

    // Queues a channel-0 command of a type through the command state (unless `ask` is false).
    bool QueueCommand(int32_t type, const float position[3], uint8_t flag, bool ask = true);
    // Visits the panels from 17 down to 0 while each handler lets the event go on.
    template <class Handler>
    void RoutePanels(bool needVisible, Handler handler);
    void SendUseRecords(const CUseRecord* records, uint8_t& count, uint32_t channel);
    // Hands decoded use records to the players (channel 1 or 2).
    void DeliverUseRecords(const CUseRecord* records, uint32_t count, bool ability, bool record);
    CMatchPlayer* PlayerOfSlot(int32_t slot) const;
    void EndPhaseNotices();

    CMemberCommandReceiver<CMatchMode> m_ControlReceiver;
    CMemberCommandReceiver<CMatchMode> m_AbilityReceiver;
    CMemberCommandReceiver<CMatchMode> m_ItemReceiver;
    CObserver m_FrameObserver;
    CObserver m_ResumeObserver;
    CObserver m_StallObserver;
    CMatchGuiHooks* m_pGuiHooks = nullptr;
    CMatchGuiHooks m_NoGuiHooks;
    CMatchKeySource* m_pKeySource = nullptr;
    std::vector<OrvoString> m_KnownNames;
};

// The pad's process-wide control state (shared by every mode).
struct CPadControlState {
    bool m_bMoving = false;
    int32_t m_HeldCount = 0;
    uint32_t m_FrameCounter = 0;
    bool m_bChanged = false;
    float m_AimTarget[3] = {};
    float m_AimDirection[3] = {};
};
CPadControlState& MatchMode_PadState();

// The keyboard's process-wide run state (shared by every mode).
struct CKeyboardRunState {
    bool m_bRunning = false;
    int32_t m_HeldCount = 0;
    bool m_bChanged = false;
    int32_t m_FrameCounter = 0;
};
CKeyboardRunState& MatchMode_KeyboardState();
