#pragma once

// The goalkeeper's actions (made by the keeper action factory): guarding and shuffling along
// the guard line, the run back to it, the reactions to shots (catch, punch and miss on the
// ground and in a dive), holding the ball and giving it back by a throw or a kick
// (KeeperDistribution.cpp), and the reactions to goals, half time, the map character
// "BigMama" and provocation.
//
// Parameters: a height zone (0 middle, 1 low, 2 high) for the ground reactions, a dive kind
// (0 straight up, 1 high left, 2 high right, 3 low left, 4 low right) for the dives, the
// scoring side for "Goal", the hitter's effect id for "HittedbyBigMama", the provoking player's
// slot for "Angry", and the target point (three numbers) for "ThrowBall" and "KickBall".
//
// A step asks first whether the keeper's clip has stopped; it goes on in the same frame after
// starting the next action. The miss clips and the half-time idles draw from the shared match
// generator, so every peer plays the same ones.

#include <cstdint>
#include <vector>

#include "Common/OrvoString.h"
#include "Math/OrvoVector.h"
#include "action/KeeperActionFactory.h"

class CActor;
class CPlayer;
class OrvoNode;

class CKeeperGoalKeeping : public CKeeperAction {
public:
    explicit CKeeperGoalKeeping(CActionOwner* owner) : CKeeperAction(owner) {}
    const char* GetName() const override { return "GoalKeeping"; }
    void EntryAction() override;
    void Step(float dt) override;
};

class CKeeperChangePosition : public CKeeperAction {
public:
    explicit CKeeperChangePosition(CActionOwner* owner) : CKeeperAction(owner) {}
    const char* GetName() const override { return "ChangePosition"; }
    void EntryAction() override;
    void Step(float dt) override;

    OrvoVec3 m_Target{0.0f, 0.0f, 0.0f};
};

class CKeeperCatchBall : public CKeeperAction {
public:
    explicit CKeeperCatchBall(CActionOwner* owner) : CKeeperAction(owner) {}
    const char* GetName() const override { return "CatchBall"; }
    void EntryAction() override;
    void Step(float dt) override;
};

// The bones a punch reaches with: right and left hand, head, body, right and left foot.
struct CKeeperBones {
    OrvoNode* m_pNodes[6] = {};
    void Find(CActor& keeper, int count);
    // Whether any of the first `count` bones is within its punch radius of the point.
    bool Reach(const CActor& keeper, const OrvoVec3& point, int count) const;
};

class CKeeperPunchBall : public CKeeperAction {
public:
    explicit CKeeperPunchBall(CActionOwner* owner) : CKeeperAction(owner) {}
    const char* GetName() const override { return "PunchBall"; }
    void EntryAction() override;
    void Step(float dt) override;
    // The ball mirrored at the plane across the keeper's facing at 0.6 of its speed, once.
    void Punch();

    bool m_bHitDone = false;
    CKeeperBones m_Bones;
};

class CKeeperMissBall : public CKeeperAction {
public:
    explicit CKeeperMissBall(CActionOwner* owner) : CKeeperAction(owner) {}
    const char* GetName() const override { return "MissBall"; }
    void EntryAction() override;
    void Step(float dt) override;
};

// A dive: the clip of its kind, and the guard-line point it moves toward while it lasts.
class CKeeperDive : public CKeeperAction {
public:
    explicit CKeeperDive(CActionOwner* owner) : CKeeperAction(owner) {}

    OrvoVec3 m_Target{0.0f, 0.0f, 0.0f};
    bool m_bMove = true;

protected:
    // Plays the clip of a dive kind and aims at its guard point (0 left end, 1 right end, -1
    // none: the dive stays where it is). A kind out of 0-4 plays nothing and aims at the origin.
    void StartDive(int32_t kind, const char* const (&clips)[5], const int32_t (&guardPoints)[5]);
};

class CKeeperJumpCatchBall : public CKeeperDive {
public:
    explicit CKeeperJumpCatchBall(CActionOwner* owner) : CKeeperDive(owner) {}
    const char* GetName() const override { return "JumpCatchBall"; }
    void EntryAction() override;
    void Step(float dt) override;
};

class CKeeperJumpPunchBall : public CKeeperDive {
public:
    explicit CKeeperJumpPunchBall(CActionOwner* owner) : CKeeperDive(owner) {}
    const char* GetName() const override { return "JumpPunchBall"; }
    void EntryAction() override;
    void Step(float dt) override;
    // The punch, and the ball taken from a holder.
    void PunchAway();

    bool m_bHitDone = false;
    CKeeperBones m_Bones;
};

class CKeeperJumpMissBall : public CKeeperDive {
public:
    explicit CKeeperJumpMissBall(CActionOwner* owner) : CKeeperDive(owner) {}
    const char* GetName() const override { return "JumpMissBall"; }
    void EntryAction() override;
    void Step(float dt) override;
};

// The ball leaves the hands at a moment of the clip (the keeper's throw or kick time), once;
// a clip that ends first lets it go at its end.
class CKeeperReleaseAction : public CKeeperAction {
public:
    explicit CKeeperReleaseAction(CActionOwner* owner) : CKeeperAction(owner) {}
    void Step(float dt) override;

protected:
    virtual float ReleaseTime() const = 0;
    virtual float DrawPower() const = 0;
    virtual void AfterRelease() {}
    void Release();

    bool m_bReleased = false;
};

class CKeeperKickBall : public CKeeperReleaseAction {
public:
    explicit CKeeperKickBall(CActionOwner* owner) : CKeeperReleaseAction(owner) {}
    const char* GetName() const override { return "KickBall"; }
    void EntryAction() override;

protected:
    float ReleaseTime() const override;
    float DrawPower() const override;
};

class CKeeperHoldBall : public CKeeperAction {
public:
    explicit CKeeperHoldBall(CActionOwner* owner) : CKeeperAction(owner) {}
    const char* GetName() const override { return "HoldBall"; }
    void EntryAction() override;
    void Step(float dt) override;
    // The nearest team-mate inside the throw sector and distance range; null for none.
    CPlayer* ChooseMate() const;
};

class CKeeperThrowBall : public CKeeperReleaseAction {
public:
    explicit CKeeperThrowBall(CActionOwner* owner) : CKeeperReleaseAction(owner) {}
    const char* GetName() const override { return "ThrowBall"; }
    void EntryAction() override;

protected:
    float ReleaseTime() const override;
    float DrawPower() const override;
    void AfterRelease() override;
};

class CKeeperPreparingRun : public CKeeperAction {
public:
    explicit CKeeperPreparingRun(CActionOwner* owner) : CKeeperAction(owner) {}
    const char* GetName() const override { return "PreparingRun"; }
    void EntryAction() override;
    void Step(float dt) override;
};

class CKeeperRun : public CKeeperAction {
public:
    explicit CKeeperRun(CActionOwner* owner) : CKeeperAction(owner) {}
    const char* GetName() const override { return "Run"; }
    void EntryAction() override;
    void Step(float dt) override;
};

class CKeeperStopRun : public CKeeperAction {
public:
    explicit CKeeperStopRun(CActionOwner* owner) : CKeeperAction(owner) {}
    const char* GetName() const override { return "StopRun"; }
    void EntryAction() override;
    void Step(float dt) override;
};

class CKeeperGoal : public CKeeperAction {
public:
    explicit CKeeperGoal(CActionOwner* owner) : CKeeperAction(owner) {}
    const char* GetName() const override { return "Goal"; }
    void EntryAction() override;
    void Step(float dt) override;
};

class CKeeperHittedbyBigMama : public CKeeperAction {
public:
    explicit CKeeperHittedbyBigMama(CActionOwner* owner) : CKeeperAction(owner) {}
    const char* GetName() const override { return "HittedbyBigMama"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

    uint32_t m_HitterId = 0;
};

class CKeeperTurnBack : public CKeeperAction {
public:
    explicit CKeeperTurnBack(CActionOwner* owner) : CKeeperAction(owner) {}
    const char* GetName() const override { return "TurnBack"; }
    void EntryAction() override;
    void Step(float dt) override;

    float m_fTotal = 0.0f;
    float m_fRemaining = 0.0f;
};

class CKeeperHalf : public CKeeperAction {
public:
    explicit CKeeperHalf(CActionOwner* owner) : CKeeperAction(owner) {}
    const char* GetName() const override { return "Half"; }
    void EntryAction() override { Refill(); }
    void Step(float dt) override;
    // The half-time idle loop: one or two clips queued by the shared generator, the first
    // played.
    void Refill();

    std::vector<OrvoString> m_Queue;
};

class CKeeperAngry : public CKeeperAction {
public:
    explicit CKeeperAngry(CActionOwner* owner) : CKeeperAction(owner) {}
    const char* GetName() const override { return "Angry"; }
    void EntryAction() override;
    void Step(float dt) override;

    CActor* m_pWatched = nullptr;
};
