#pragma once

// The match ball: one actor per stage, under the mode's "World" node, moved by its own physics
// rather than by actions. At any time it is held (its holder is a player dribbling it at the
// feet, or a keeper or player carrying it under the "ball" node of its model) or free (flying,
// rolling or resting).
//
// Actions kick it (SetKick, then KickToward or Launch), take it (ChangeOwner), stop it and
// release it. A free ball then steps in fixed 1/60 s sub-steps whatever the frame's length
// (a frame of dt seconds runs trunc(dt x 60 + 0.5) of them): the collision step against the
// map, the actors registered as colliders, the ability and item barriers and the map again
// (BallCollision.cpp), one flight step under drag, gravity and spin with homing
// (BallFlight.cpp), and the goal check (BallGoal.cpp). A ball dribbled at the feet follows its
// holder's ball anchor, never through a wall or a net, and is checked for goals every frame. A
// free ball left lying 30 s, out of every player's reach for 8 s (no field player coming nearer
// to it), or fallen 3 below the ground (out of the stage), goes back onto its spot. Taking the
// ball and the keepers' adaptation to the player who has it are BallOwnership.cpp.
//
//   velocity: units per 1/60 s step; acceleration: units per step squared; spin and
//   orientation: degrees (the spin per step)
//
// Lockstep: the ball's one random draw (a steal in ChangeOwner) comes from the shared match
// generator, lengths and normalisations use the engine's table-based reciprocal square root
// (the goal check's distance to the goals a plain square root), and everything the ball decides
// enters the frame hash (HashState). Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "Common/OrvoSharedPtr.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoRotation.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "Physics/OrvoPhyTriListMesh.h"
#include "actor/Actor.h"
#include "system/GameEffectNode.h"

class CBall;
class CGoalKeeper;
class CPlayer;

// What the ball's path is tested against besides the map, the players and the keepers: map
// characters and spectators that register as colliders, and the barriers of abilities and
// items (the WallDefense wall, the ice block), which the ball keeps in two lists.
class CBallObstacle {
public:
    virtual ~CBallObstacle() = default;
    // A character's body: the fraction t (0 to 1) of the path from `from` to `to` at which the
    // path enters it.
    virtual bool HitsBallPath(const OrvoVec3& /*from*/, const OrvoVec3& /*to*/, float& /*t*/) {
        return false;
    }
    // A barrier: where the path meets it and the barrier's unit normal there (toward the ball).
    virtual bool StopsBallPath(const OrvoVec3& /*from*/, const OrvoVec3& /*to*/, OrvoVec3& /*point*/,
                               OrvoVec3& /*normal*/) {
        return false;
    }
    // The ball the barrier stands in goes before it.
    virtual void ForgetBall(CBall* /*ball*/) {}
};

// One contact of a collision step: the point, the normal from the surface toward the ball (a
// unit vector for the map and barriers; for an actor the vector from its position to the point),
// the depth and the name of the surface (empty for actors and barriers).
struct BallContact {
    OrvoVec3 m_Point{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_Normal{0.0f, 0.0f, 0.0f};
    float m_fDepth = 0.0f;
    OrvoString m_strSurface;
};

// The pulsing tint of a shot: off (-1) or pulsing the blue channel (2).
class CBallShotTint {
public:
    enum EMode : int32_t { MODE_OFF = -1, MODE_PULSE = 2 };
    explicit CBallShotTint(CBall* ball) : m_pBall(ball) {}
    // Pulsing: the counter grows by 3 and the blue channel is sin((counter mod 15) x 0.1); off:
    // the counter is 0 and the ball white.
    void Step();

    int32_t m_Counter = 0;
    CBall* m_pBall;
    int32_t m_Mode = MODE_OFF;
};

// The blob shadow under the ball, hung beside it under the ball's parent. It hides while the
// stage casts real shadows; it follows the ball on the ground plane every call and probes the
// ground below the ball on every fourth call (a count shared by every blob shadow).
class CBallShadowNode : public CGameEffectNode {
public:
    explicit CBallShadowNode(const OrvoString& effect);
    int Update(float time, bool originOnly, bool descend) override;
};

// What decides the ball's play and a save keeps: the holder and the last players on the ball,
// its spin and orientation, the kick and the homing, where the physics has it, its size and
// weight. The ball is one and keeps one saved copy.
struct CBallPlay {
    CActor* m_pHolder = nullptr;
    CActor* m_pLastToucher = nullptr;
    CActor* m_pPassGiver = nullptr;
    uint32_t m_AssistCounter = 0;
    OrvoRotation m_Spin{OrvoVec3(0.0f, 0.0f, 0.0f), 0.0f};
    OrvoRotation m_Orientation{OrvoVec3(0.0f, 0.0f, 0.0f), 0.0f};
    // A temporary of Launch (the spin axis is built in it), saved with the state.
    OrvoRotation m_WorkRotation{OrvoVec3(0.0f, 0.0f, 0.0f), 0.0f};
    float m_fKickPower = 0.0f;
    float m_fKickAngle = 0.0f;
    // Selects the launch table; it stays after the launch (the players' events read it).
    int32_t m_KickKind = 0;
    // 0 none, 1 homing toward the target.
    int32_t m_HomingMode = 0;
    CPlayer* m_pHomingTarget = nullptr;
    // The receiver a kick command aimed at; the target of the next kind-7 launch.
    CActor* m_pPendingTarget = nullptr;
    // While set (until the ball has risen 0.1 above its launch height) collisions do not end
    // the homing.
    bool m_bHomingGuard = false;
    bool m_bOutOfPlay = false;
    OrvoVec3 m_KickDirection{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_PhysicsPosition{0.0f, 0.0f, 0.0f};
    float m_fRadius = 0.0f;
    float m_fMass = 0.0f;
};

class CBall : public CActor, public CBallPlay {
public:
    static constexpr int32_t kContactGrowth = 16;
    static constexpr int32_t kCollisionRecords = 8;
    // The free ball's layers: every layer but the goal layer (4).
    static constexpr uint32_t kBallLayers = ~4u;
    static constexpr uint32_t kGoalLayer = 4;
    static constexpr uint32_t kGroundLayer = 1;
    // The goal check's ball where its last movement met no goal surface: a sphere of this
    // radius at the ball's place, so that a ball touching the goal's line counts.
    static constexpr float kGoalCheckRadius = 0.2f;

    // Under the parent with the model (the stage builders: "ball", radius 0.2,
    // "eff_ball_shadow"), its centre a radius above the spawn point.
    CBall(OrvoNode* parent, float radius, const OrvoString& modelName, const OrvoString& shadowEffect,
          const OrvoVec3& spawn);
    // The shot tint, the barrier lists, the geometries, the contacts and the colliders go.
    ~CBall() override;

    // The ball of a match world's answer; null for no ball (or another actor).
    static CBall* Of(CActor* actor);
    static const CBall* Of(const CActor* actor);

    int32_t GetType() const override { return ACTORTYPE_BALL; }
    int Update(float time, bool originOnly, bool descend) override;
    // The base's, and the ball is out of play while inactive.
    void SetActive(bool active) override;
    void PreUpdate() override { UpdateArrow(); }
    void SnapToGround() override { DropToGround(); }
    void ForgetMarker(const OrvoNode* node) override;
    uint64_t HashState(uint64_t hash) const override;
    void SaveState() override;
    void RestoreState() override;

    // ---- The collision shapes and contacts (BallCollision.cpp) ----
    // SaveMatrix, the sphere at the saved matrix, the swept segment from the last step's
    // position to the current one.
    virtual void UpdateCollisionShapes();
    virtual void SaveMatrix();
    virtual bool CollideSphereWithMap(uint32_t layers);
    // A contact moving away from its surface is dropped; one on the plane of a stored contact
    // replaces it only when deeper.
    virtual void AddContact(const BallContact& contact);

    // ---- Small operations ----
    // White, drawn, no holder, the orientation reset.
    void ClearHolder();
    // The next launch's power, yaw offset (radians) and kind; the velocity is zeroed.
    void SetKick(float power, float angleOffset, int32_t kind);
    // The trail effect (a present one goes first), named after the node name when given.
    void SetTrailEffect(const OrvoString& effect, const OrvoString& nodeName = OrvoString());
    void RemoveSuperEffect();
    // The kick direction toward the point on the ground plane, then Launch.
    void KickToward(const OrvoVec3& target);
    void SetPhysicsPosition(const OrvoVec3& position) { m_PhysicsPosition = position; }
    // Velocity, spin and gravity zero, the camera back on the local player, the shot's tint off.
    void Stop();
    // Homing ends, then as Stop but gravity stays.
    void CancelFlight();
    // The whistle of the half-time break: the ball's flight ends where it is (it drops to the
    // ground) and it is out of play, so nobody takes it, until the kick-off's reset.
    void StopForBreak() {
        CancelFlight();
        m_bOutOfPlay = true;
    }
    // Back under the node it was built under, at the spawn point (with an actor: 0.6 ahead of
    // it, on the ground), free, in play.
    void ResetState(CActor* actor);
    void AddCollider(CActor* actor);
    // An actor that leaves the stage: every hold, touch, pass, target and collider of it goes,
    // in the saved state too.
    void ForgetActor(const CActor* actor);
    void AddWallBarrier(CBallObstacle* wall);
    void RemoveWallBarrier(CBallObstacle* wall);
    void AddItemBarrier(CBallObstacle* barrier);
    void RemoveItemBarrier(CBallObstacle* barrier);
    // The ball hangs under the actor's "ball" node (a hand, not the feet).
    bool IsOnBallNodeOf(const CActor* actor) const;
    // The ball sinks to the ground of layer 1 under its node.
    void DropToGround();
    // The arrow at the local player's feet that points toward the ball.
    void UpdateArrow();

    // ---- Launch, flight and dribble (BallFlight.cpp) ----
    void Launch();
    // One free-flight step (the step is always 1/60 s; its value is not read).
    void StepFlight(float step);
    void SteerHoming();
    void FollowHolder();
    // Out of the ground and onto it; true when the ball rests on the ground.
    bool KeepOnGround();
    // The homing pass ends: its target's ball point goes.
    void EndHoming();

    // ---- Collision and bounce (BallCollision.cpp) ----
    void CollideStep(uint32_t layers);
    bool SweepAgainstMap(OrvoVec3& previous, OrvoVec3& current, uint32_t layers);
    bool CollideWithActors(const OrvoVec3& previous, OrvoVec3& current);
    void ResolveContacts();
    void Bounce(const OrvoVec3& normal, float spring, float friction);
    // Where a ball moved from `from` toward `to` comes to rest short of the walls and nets (every
    // layer the ball meets but the ground): `to` when nothing stands between, else a radius
    // before the nearest wall on the way.
    OrvoVec3 StopShortOfWalls(const OrvoVec3& from, const OrvoVec3& to) const;

    // ---- Goals (BallGoal.cpp) ----
    // The ball's last move against the goal surfaces: a free ball's last step (from the physics
    // position less the velocity), a carried ball's move in the frame (from where it was).
    void CheckGoal();
    void CheckGoal(const OrvoVec3& from);
    // The part of a surface name after its last "/".
    static OrvoString SurfaceTag(const char* surface);

    // ---- Ownership (BallOwnership.cpp) ----
    void ChangeOwner(CPlayer* newOwner);
    void ApplyShotToKeepers();

    // ---- Members ----
    std::vector<CBallObstacle*> m_WallBarriers;
    std::vector<CBallObstacle*> m_ItemBarriers;
    std::vector<CActor*> m_Colliders;
    float m_fLaunchHeight = 0.0f;
    std::unique_ptr<CBallShotTint> m_pShotTint;
    OrvoSharedPtr<OrvoPhyBaseGeom> m_Sphere;
    OrvoSharedPtr<OrvoPhyBaseGeom> m_Sweep;
    std::vector<BallContact> m_Contacts;
    OrvoMat4A16 m_SavedMatrix;
    // The node the ball was built under, where it goes back when reset.
    OrvoNode* m_pPitch = nullptr;
    OrvoVec3 m_vSpawn{0.0f, 0.0f, 0.0f};
    float m_fIdleTime = 0.0f;
    // How long no field player has come nearer to the free ball, and the nearest any came.
    float m_fUnreachedTime = 0.0f;
    float m_fNearestApproach = 1e30f;
    // A player or keeper has had the ball since it was last put on its spot.
    bool m_bPlayedSinceReset = false;
    OrvoEffectNode* m_pTrailEffect = nullptr;
    float m_fNormalForceRate = 5.0f;
    float m_fInertia = 0.0f;
    float m_fTangentialDivisor = 3.5f;

private:
    // The idle reset, the free ball's sub-steps or the dribble, the assist count and the trail.
    void StepPlay(float dt);
    // The free ball out of every player's reach goes back onto its spot (Ball.cpp says when).
    void StepReach(float dt);
    // Free and back on its spot, with the reset's effect on the screen.
    void ResetOnSpot();
    void StepAssist();
    void StepTrail();
    // The node at the physics position, turned by the orientation.
    void PlaceNode();
    // The world's collision map for the layers; empty without a world or a map.
    OrvoSharedPtr<OrvoPhyMap> Map(uint32_t layers) const;
    // The layers a free ball meets: the mission's ball layers in a mission, else all but the
    // goal layer.
    uint32_t FreeBallLayers() const;

    // The play as the last save left it.
    CBallPlay m_Saved;
};

// A vector scaled to unit length with the engine's table-based reciprocal square root; a
// vector too short to measure (or not finite) stays as it is and the result is false.
bool Ball_Normalise(OrvoVec3& v);
// Its length by the same table; 0 for such a vector.
float Ball_Length(const OrvoVec3& v);
// A value of the numeric configuration table (0 when it holds none).
float Ball_Config(int32_t id);
