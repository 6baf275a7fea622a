#pragma once

// The actors of a built stage: the field players by slot, the goalkeepers, the ball and the
// item list, with the links through which the mode sees them and the match world through which
// they see the mode. The stage builder (StageBuild.cpp) creates them in a fixed order; the mode
// owns the whole through CMatchStageActors until ReleaseStage deletes it.
//
// The world registers itself as the actors' world and, with the mode's own state, as a source
// of the frame hash for as long as it lives.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "actor/ActorHash.h"
#include "actor/ActorList.h"
#include "actor/ActorWorld.h"
#include "match/MatchActors.h"
#include "match/MatchHash.h"
#include "match/MatchSetup.h"
#include "modes/ActorLinks.h"
#include "modes/MissionEvents.h"
#include "npc/NpcStage.h"

class CMatchCamera;
class CBall;
class CGoalKeeper;
class CMatchMode;
class CStageActors;
class CStorePowerTask;

// The mode's answers to its actors.
class CMatchWorld : public CActorWorld {
public:
    CMatchWorld(CMatchMode& mode, CStageActors& actors);

    int32_t GetModeType() const override;
    // The quest the match plays (-1 outside a quest): the commands its profile allows.
    int32_t GetQuestId() const override;
    bool IsLive() const override;
    int32_t GetMatchPhase() const override;
    bool IsGoalPending() const override;
    bool IsInPlay() const override;
    uint16_t GetGameModeCode() const override;
    int32_t GetFrameNumber() const override;
    bool IsFrameStepping() const override;
    const CPlayerMap& GetPlayers() const override;
    CPlayer* GetLocalPlayer() const override;
    const std::vector<CActor*>& GetKeepers() const override;
    CActor* GetBall() const override;
    CActor* GetBallKicker() const override;
    CActor* GetBallPasser() const override;
    CActor* FindActorByName(const char* name) const override;
    CActorList* GetItemActorList() const override;
    CActorList* GetNpcList() const override;
    // The characters hear of the ball and of the calls of items and scripts.
    void BroadcastBallEvent(int32_t event) override;
    void SetNpcSurface(const OrvoString& name) override;
    void CallMapNpc(const char* name, const OrvoVec3& point, float heading, CActor* target, bool byMode,
                    int32_t id) override;
    void SendNpcAfter(CActor* npc, CActor* player, int32_t itemId) override;
    void SendNpcToPoint(CActor* npc, const OrvoVec3& point) override;
    // An item effect's targets by the kind of its entry (MatchLookups.h).
    void CollectTargets(int32_t effectId, int32_t entry, CActor* user,
                        std::vector<CActor*>& targets) override;
    bool OnGoal(int32_t goalIndex, int32_t goalTeam) override;
    int32_t GetScoreLead(int32_t team) const override;
    OrvoNode* GetWorldRoot() const override;
    OrvoNode* GetScreenEffectRoot() const override;
    bool HasMaterial(const OrvoString& name) const override;
    CSurfaceMaterial GetMaterial(const OrvoString& name) const override;
    void PlayMaterialSound(const OrvoString& name, const OrvoVec3& at, int32_t kind) override;
    CStageData* GetStageData() const override;
    OrvoSharedPtr<OrvoPhyMap> GetCollisionMap(uint32_t layers) const override;
    OrvoNode* FindStageObject(const OrvoString& name) const override;
    OrvoNode* Get2DRoot() const override;
    OrvoNode* GetEffectRoot() const override;
    // The players' statistics and events reach the in-match GUI's builder.
    void SetScoreCounter(int32_t counter, int32_t count, int32_t characterId) override;
    void AddGuideEvent(int32_t code, int32_t flag) override;
    // A quest's statistics count the players' events: its objectives are checked against them.
    void AddQuestStat(int32_t code, int32_t flag) override;
    // The server's result counts the goals of these records: humans' as player statistics,
    // computer players' as the flagged kind. Sending decides nothing of play.
    void SendStatRecord(const uint8_t* record, bool computer) override;
    // The quest's item record and the ultimate it gives the local player.
    bool IsItemRecordApplied() const override;
    int32_t GetLocalUltimateItem() const override;
    // Mission play: the mission mode's answers; the neutral ones in another mode.
    int32_t GetMissionState() const override;
    uint32_t GetMissionCollideLayers() const override;
    uint32_t GetMissionBallCollideMask() const override;
    int32_t GetMissionGoalLayers() const override;
    void OnMissionTarget(const OrvoString& tag, CActor* ball) override;
    bool IsMissionWon() const override;
    CActor* GetMissionKicker() const override;
    CActor* GetMissionPasser() const override;
    void OnMissionEvent(int32_t kind, int32_t a, int32_t b) override;
    void ShowMissionSay(const OrvoWString& text) override;
    void SetMissionSpeaker(CPlayer* player) override;
    void CountMissionBall(CPlayer* player) override;
    // A script's powered pass: the player's task, replacing one that runs (StorePowerTask.h).
    void StartStorePowerTask(CPlayer* player, const float (&values)[4]) override;
    // The match camera follows the actor (with `check`, only while following is on).
    void SetCameraTarget(CActor* actor, bool check) override;
    // The current match camera: its node, its yaw, its zoom (the base distance the following
    // cameras keep) and, while it is the following camera (kind 6), its goal-area zone.
    OrvoNode* GetCameraNode() const override;
    bool GetCameraYaw(float& degrees) const override;
    void SetCameraZoom(float zoom) override;
    void RefreshGoalAreaZone() override;
    // The stage scene's shadow technique and its tint (the pitch, not its actors).
    int32_t GetShadowTechnique() const override;
    void SetSceneColour(const OrvoColor& colour) override;
    // The stage's collision level: the body discs the players test against the map.
    int32_t GetBodyTest() const override;
    const std::vector<OrvoString>* GetTrackEffects(const OrvoString& surface) const override;
    // The main task's combo counter.
    void CountPassCombo(bool continues) override;
    // The world's two effect roots are emptied.
    void ClearEffectRoots() override;
    // A line of the match chat under the speaker's name: `a` is its chat type, `b` its sender.
    void ShowChatLine(const OrvoWString& speaker, const OrvoWString& text, int32_t a, int32_t b) override;

private:
    CMatchMode& m_Mode;
    CStageActors& m_Actors;
    CMatchMissionEvents* m_pMission;
};

// The mode's own share of the frame hash: phase, scores, kick-off side, end kind, the goal,
// live and receiving flags (nothing of one peer's own input).
class CMatchModeHash : public CMatchHashSource {
public:
    explicit CMatchModeHash(const CMatchMode& mode) : m_Mode(mode) {}
    uint64_t HashState(uint64_t hash) const override;
    // " phase P score A:B" (the positions print).
    void DescribeState(std::string& out) const override;

private:
    const CMatchMode& m_Mode;
};

class CStageActors : public CMatchStageActors {
public:
    explicit CStageActors(CMatchMode& mode);
    // The actors go in reverse order of creation, then the world.
    ~CStageActors() override;
    CStageActors(const CStageActors&) = delete;
    CStageActors& operator=(const CStageActors&) = delete;

    void ResetForKickOff() override;
    void GiveBall(CMatchPlayer* player) override;
    void TakeBallFromHolder() override;
    void ApplyHalf(const OrvoString& half) override;
    void ResetKeepers() override;
    void OnGoal(int32_t scoringTeam, int32_t comboValue, bool adjustKeepers, void (*raiseScore)(void*),
                void* context) override;
    void PlaceAtStart() override;
    void SaveStates() override;
    void RestoreStates() override;
    void EnableAgents(bool on) override;
    void RemoveDeadItems() override;

    // The builder's additions, each entering the mode's lists through its link.
    void AddPlayer(CPlayer* player);
    // The player of the slot leaves the stage and is deleted: the ball and the keepers forget
    // it, its link goes from the mode. False for a slot without a player. The AI controller's
    // lists are the caller's (the mission mode resets the controller before it removes
    // players).
    bool RemovePlayer(int32_t slot);
    void AddKeeper(CGoalKeeper* keeper);
    void SetBall(CBall* ball);
    void SetItemList(CActorList* list) { m_pItems.reset(list); }
    // The map's characters and spectators, stepped by the main task through the mode's actor
    // lists (the spectators' periodic step, the characters' frame); the mission mode's
    // characters are installed in it.
    void SetNpcStage(CNpcStage* stage);
    // The characters of the map's entries and files (the mission mode's stage has no spectators).
    void BuildNpcStage(const CStageData& stage);

    // Each keeper's attributes moved by its score-lead adjustment (sign -1 takes it off, +1
    // puts it on) for the current score.
    void AdjustKeepersForLead(float sign);

    // The link of an actor of the stage; null for another.
    CMatchActor* LinkOf(const CActor* actor) const;
    // What the camera follows of an actor: its own link, or for an actor without one (a
    // character, an item) the stage's one follow link, pointed at it. The follow link is only
    // read through the camera: whoever deletes the actor it points at turns the camera away
    // first (ForgetFollowed).
    CMatchActor* FollowLinkOf(CActor* actor);
    // The camera goes back to the local player when it follows `actor` (null: any actor)
    // through the follow link, which then points nowhere.
    void ForgetFollowed(const CActor* actor);
    CPlayer* FindPlayer(const CMatchPlayer* link) const;
    // The player's powered pass toward the point, charged up to the power: a new task, the
    // player's running one stopped. Nothing while no game client steps tasks.
    void StartPowerPass(CPlayer* player, const OrvoVec3& point, float power);
    // The player's running powered pass; null for none.
    CStorePowerTask* PowerPassOf(const CPlayer* player) const;

    CMatchMode& m_Mode;
    CPlayerMap m_Players;
    std::vector<CActor*> m_Keepers;
    CBall* m_pBall = nullptr;
    std::unique_ptr<CActorList> m_pItems;
    std::unique_ptr<CNpcStage> m_pNpcStage;
    std::unique_ptr<CMatchActorList> m_pNpcLinks[2];
    std::vector<std::unique_ptr<CPlayerLink>> m_PlayerLinks;
    std::vector<std::unique_ptr<CKeeperLink>> m_KeeperLinks;
    std::unique_ptr<CBallLink> m_pBallLink;
    std::unique_ptr<CActorLink<CMatchActor>> m_pFollowLink;
    CMatchWorld m_World;
    CMatchModeHash m_ModeHash;
    CActorWorldHash m_ActorHash;

private:
    void StopPowerPass(int32_t slot);
    // Each player's running powered pass by slot: the tasks' owner slots.
    std::map<int32_t, CStorePowerTask*> m_PowerPasses;
};

// The options of a mode's stage build (step 10).
struct CStageBuildOptions {
    // GameMode: the computer players' attributes from the AI attribute table.
    bool m_bAIAttributes = true;
    // GameMode: the second AI zone load ("AICofnig.xml", map 1).
    bool m_bSecondZoneLoad = true;
    // Practice: no agents, no AI teams, keepers not registered.
    bool m_bAITeams = true;
    bool m_bStartItemBoxes = true;
    // The player figure's model.
    OrvoString m_strPlayerModel{"PlayerOrigin"};
    const char* m_MainTaskName = "Game";
    // The intro camera of a short start (practice has none).
    bool m_bIntroCamera = true;
};

// The folder of the item boxes' rules: a map's transport of rule R stands a box whose items and
// period the file "<folder>R.xml" gives (root "Transport" with its "Freq" and its "ITEM"s).
inline constexpr char kItemBoxFolder[] = "Resource/xml/ItemBox/";

// The attributes of an entry that brings none of its own (a computer player without a record,
// a seat whose character record carries none), every flag set.
void StageBuild_SetDefaultAttributes(CMatchEntry& entry);

// Step 10 of a mode's build: the computer players' attributes, the cameras, the stage scene,
// the players, the ball, the keepers, the first view, the main task, the item boxes. False: the
// map gave no scene to build (its map or scene description is missing or cannot be read) or a
// computer player's attribute record is missing ("No ai attr index:%d"); the stage stays
// incomplete.
bool StageBuild_CreateStage(CMatchMode& mode, const CStageBuildOptions& options);

// A camera into an empty camera entry of the mode, hidden and still, under the match scene,
// which owns it from then on; one for an entry that holds a camera already, or for a mode
// without a scene, is dropped.
void StageBuild_PutCamera(CMatchMode& mode, int32_t slot, std::unique_ptr<CMatchCamera> camera);
