#pragma once

// The computer-controlled goalkeeper of a team, one per goal, built by the stage builder under
// the mode's root from its place in the stage data (its CMapLocation, whose position, heading
// and throw and pass values follow the halves) and its description (the map description's
// keeper entry with its configuration file). No player or AI steers it: it guards a short line
// in front of its goal, reacts to shots by catching, punching or missing them, holds the ball
// and gives it back by a throw or a kick, and reacts to goals, half time and provocation, all
// through its own actions (the keeper action factory, action/KeeperActionFactory.h).
//
// It moves by the root motion of its clips; its own code turns the node, keeps it on its guard
// line and on the ground. Its decisions (GoalKeeperDecisions.cpp) draw from the shared match
// generator only, exactly once per decision that reaches its draw.
//
//   attributes 0-6 (value, base): move speed, catch radius, catch height, hand, head, body and
//   foot punch radius
//   catch table: height zone (0 middle, 1 low, 2 high) x speed class 0-9; dive table: dive kind
//   (0 straight up, 1 high left, 2 high right, 3 low left, 4 low right) x speed class
//
// The attribute values change only by timed effects (in units of the base), by the ball's
// adaptation to the player who has it (normal and quest games) and by the match's goals; they
// and the chance modifiers enter the keeper's snapshot and the frame hash, so a restored match
// cannot leave one peer's keeper stronger than another's. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "Common/OrvoSharedPtr.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoMat4.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/Actor.h"
#include "actor/Player.h"
#include "data/MatchTables.h"
#include "match/StageData.h"

class CBall;
class CDataRow;
class CMapLocation;

inline constexpr int kKeeperAttributes = 7;
inline constexpr int kKeeperHeightZones = 3;
inline constexpr int kKeeperDiveKinds = 5;
inline constexpr int kKeeperSpeedClasses = 10;
inline constexpr int kKeeperChanceLists = 3;

// One cell of the reaction tables, in percent (0-100); a miss is what catch and punch leave.
struct CKeeperReaction {
    int32_t m_Catching = 0;
    int32_t m_Punching = 0;
    int32_t m_Missing = 0;
};

// A timed shift of the keeper's chances (list 0 catch, 1 punch, 2 counted down only), from an
// item used on the keeper.
struct CKeeperChanceModifier {
    int32_t m_Value = 0;
    int32_t m_ItemId = 0;
    int32_t m_FramesLeft = 0;
};

// What decides the keeper's play and a save keeps: the working guard line and heading, the run
// and its turn, the chance shifts, the throw's target and the attributes.
struct CKeeperPlay {
    // The actions' working copies of the guard line's ends and top.
    OrvoVec3 m_WorkGuardPoints[3];
    float m_fGuardHeading = 0.0f;
    OrvoVec3 m_RunTarget{0.0f, 0.0f, 0.0f};
    float m_fTurnAngle = 0.0f;
    float m_fHomeTurn = 0.0f;
    std::vector<CKeeperChanceModifier> m_ChanceLists[kKeeperChanceLists];
    CPlayer* m_pThrowTarget = nullptr;
    CActorAttribute m_Attributes[kKeeperAttributes];
    // The ball this keeper threw or kicked, and where it left his hands, until somebody else has
    // had it or it has gone kReleaseClearance from there: he does not catch it again meanwhile.
    bool m_bOwnRelease = false;
    OrvoVec3 m_ReleasePoint{0.0f, 0.0f, 0.0f};
};

class CGoalKeeper : public CActor, public CKeeperPlay {
public:
    static constexpr int32_t kContactRecords = 8;
    static constexpr float kBodyRadius = 0.5f;
    // How far (horizontally) a ball the keeper released must go from where it left his hands
    // before he may catch it again, nobody else having had it: over twice the demo keepers'
    // catch radius, so a throw or a kick is in play before the keeper who gave it can take it.
    static constexpr float kReleaseClearance = 3.0f;

    // The stage builders pass the mode's root, the keeper's place and description, the shadow
    // effect ("play_shadow") and the origin node ("Origin").
    CGoalKeeper(OrvoNode* parent, const CMapLocation* location, const CKeeperConfig& description,
                const OrvoString& shadow, const OrvoString& originNode);
    ~CGoalKeeper() override;

    // The keeper of a match world's answer; null for another actor.
    static CGoalKeeper* Of(CActor* actor);

    int32_t GetType() const override { return ACTORTYPE_KEEPER; }
    int Update(float time, bool originOnly, bool descend) override;
    void SnapToGround() override;
    void ResetForKickOff() override;
    // The whistle of the half-time break: the keeper leaves whatever it does for its half-time
    // idle ("Half"), where it stays until the kick-off's reset.
    void StopForBreak() { StartAction("Half"); }
    void AddTimedEffect(const CTimedEffect& effect) override;
    void RemoveTimedEffectAt(int32_t index, CTimedEffect* out) override;
    void RemoveTimedEffectById(int32_t id, CTimedEffect* out) override;
    void AttachOverlays() override;
    uint64_t HashState(uint64_t hash) const override;
    void SaveState() override;
    void RestoreState() override;

    // ---- Configuration and halves ----
    // The keeper's file: "General" values, three "CatchAction" and five "JumpCatchAction"
    // elements of ten "Action" cells each (a percentage outside 0-100 reads as 100, reported).
    // A "General" value that is missing, not a number or outside the range a keeper plays with
    // is reported with its file and element and takes an ordinary keeper's value (a file that
    // cannot be read gives them all); a missing cell or length reads as 0.
    void LoadConfig(const char* path);
    // A player that leaves the stage is no throw target any more, in the saved state too.
    void ForgetPlayer(const CPlayer* player);
    // The catch box, home, goal and throw values of the half ("First", "Second").
    void SetHalf(const OrvoString& half);
    void ComputeGuardPoints();
    void ApplyKit(const OrvoString& model, int32_t kit);
    // 0 for an index outside 0-6.
    float GetAttribute(int32_t index) const;
    // Appends to list 0-2 and returns the stored entry; a list of 3 or more stores nothing.
    CKeeperChanceModifier* AddChanceModifier(int32_t list, const CKeeperChanceModifier& entry);
    void UpdateChanceModifiers();
    int32_t SumChanceModifiers(int32_t list) const;
    // Every attribute j becomes a + sign x a x (adjustment j of the player's AntiAI record).
    void ApplyAntiAI(const CPlayer& player, float sign);
    // The same for a record of any AntiAI table (the goal lead's, for one).
    void ApplyAntiAIRecord(const KeeperAntiAIRecord& record, float sign);
    // The player's AntiAI record for this keeper: by level tier for a human, by AI level for a
    // computer player; zero when the table has no row.
    KeeperAntiAIRecord AntiAIRecordOf(const CPlayer& player) const;
    static float Adjustment(const KeeperAntiAIRecord& record, int32_t attribute);

    // ---- Facing and the guard line ----
    void SetGuardHeading(float angle);
    void FacePoint(const OrvoVec3& point);
    void FaceActor(const CActor* actor);
    // Turns the node to face the heading (radians).
    void FaceHeading(float heading);
    void TurnBy(float angle);
    bool IsFacingAway() const;
    // The lateral offset of a point from the home point, across the guard heading.
    OrvoVec3 Lateral(const OrvoVec3& point) const;

    // ---- Physics ----
    virtual void UpdateCollisionShapes();
    virtual void SaveMatrix();
    virtual bool CollideBody(OrvoPhyBaseGeom* shape, ActorImpulse& out);
    virtual bool CollideWithMap();
    virtual void ApplyDisplacements();
    virtual void StepPhysics(bool run);
    // Takes the record; the new count.
    virtual int32_t AddDisplacement(ActorImpulse* record);
    // The segment against the column of radius 0.7 from the keeper's feet to 1.2 above them;
    // fraction: where along the segment it enters (0 to 1).
    virtual bool IntersectSegment(const OrvoVec3& from, const OrvoVec3& to, float& fraction) const;

    // ---- Decisions (GoalKeeperDecisions.cpp) ----
    // The guard step of "GoalKeeping", every frame.
    void GuardStep();
    void CheckReturnHome();
    // -1 out of play or in these hands, 0 not in reach (also the ball he released, while it is
    // still his own release), 1 within catch radius and height, 2 inside the catch box.
    int32_t CheckBallInReach();
    // The ball is still the one this keeper released: nobody has had it since and it is within
    // kReleaseClearance of where it left his hands. Forgets the release once it is not.
    bool IsOwnRelease(const CBall& ball);
    void WatchBall();
    bool IsBallBehind() const;
    void ClampToGuardLine(const OrvoVec3& endPoint);
    // The speed class of the ball (0-9).
    int32_t BallSpeedClass() const;
    // One draw of the shared generator: 1 to 100.
    static int32_t DrawPercent();
    // The AntiAI shift of the catch (0) or punch (1) chance for a shot of that speed class.
    int32_t AntiAIChance(int32_t field, int32_t speedClass) const;
    void ChooseReaction();
    void ChooseJumpReaction();
    void CatchBall(int32_t zone);
    // The ball into the hands (the catch's steps without its action).
    void TakeBallIntoHands();
    void PunchBall(int32_t zone);
    void MissBall(int32_t zone);
    void JumpCatchBall(int32_t kind);
    void JumpPunchBall(int32_t kind);
    void JumpMissBall(int32_t kind);
    void ThrowBall(const OrvoVec3& target);
    void KickBall(const OrvoVec3& target);
    void ReleaseBall(float power);
    // The scoring side: the keeper who conceded plays "Goal".
    void OnGoal(int32_t side);
    void HitByBigMama(int32_t id);
    // The ball leaves its holder: a player loses it, a map character just lets it go.
    void TakeBallFromHolder();
    // ActionQuitNext on the main action with the parameter; the new action or null.
    CAction* StartAction(const char* name, const OrvoString& parameter = OrvoString());

    CBall* GetWatchedBall() const { return m_pWatchedBall; }

    // ---- Members ----
    const CMapLocation* m_pLocation;
    CKeeperConfig m_Description;
    OrvoVec3 m_HomePosition{0.0f, 0.0f, 0.0f};
    float m_fHomeHeading = 0.0f;
    OrvoVec3 m_GoalPosition{0.0f, 0.0f, 0.0f};
    // Left end, right end and top of the guard line (the actions work on copies).
    OrvoVec3 m_GuardPoints[3];
    CKeeperReaction m_CatchTable[kKeeperHeightZones][kKeeperSpeedClasses];
    CKeeperReaction m_DiveTable[kKeeperDiveKinds][kKeeperSpeedClasses];
    float m_CatchLengths[kKeeperHeightZones] = {};
    float m_DiveLengths[kKeeperDiveKinds] = {};
    float m_fGuardHalfWidth = 0.0f;
    float m_fHoldTime = 0.0f;
    float m_fThrowTime = 0.0f;
    float m_fKickTime = 0.0f;
    OrvoSharedPtr<OrvoPhyBaseGeom> m_BodyDisc;
    OrvoSharedPtr<OrvoPhyBaseGeom> m_GroundRay;
    std::vector<std::unique_ptr<ActorImpulse>> m_Displacements;
    OrvoMat4A16 m_SavedMatrix;
    bool m_bBodyColumn = true;
    float m_fColumnRadius = kBodyRadius;
    OrvoVec3 m_GuardTarget{0.0f, 0.0f, 0.0f};
    CBall* m_pWatchedBall = nullptr;
    int32_t m_Level = 0;
    int32_t m_AntiAIKey = 0;
    float m_fThrowAngleMin = 0.0f;
    float m_fThrowAngleMax = 0.0f;
    float m_fPassRadiusMin = 0.0f;
    float m_fPassRadiusMax = 0.0f;
    float m_fThrowKickRadius = 0.0f;
    float m_fDefenceRadius = 0.0f;
    // The catch box of the half, kept apart from the actor's world box so that nothing that
    // recomputes the world box can move it.
    OrvoAABB m_CatchBox;

private:
    void TakeOrdinaryValues();
    void ReadGeneral(CDataRow& general);
    void PushNearPlayers();
    // Subtracts what a removed timed effect added.
    void LowerByEffect(const CTimedEffect& effect);
    void ClearDisplacements();

    // The play as the last save left it.
    CKeeperPlay m_Snapshot;
};
