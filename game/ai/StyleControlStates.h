#pragma once

// The three further playing styles of an AI agent, sets 0 to 2 of the state table beside the
// default set 3 (ControlStates.h): the attacking style (set 0, AttackSelfControlState.cpp), the
// helping style (set 1, HelpSelfControlState.cpp) and the passing style (set 2,
// PassSelfControlState.cpp). Each set has its own states for the agent's own ball, a
// team-mate's, an opponent's and a free ball; a goalkeeper's ball is the one shared
// GoalKeeperControlState. The carriers of every style react to the nearest thing through the
// default carrier's four reactions. The team-mate states read the state set of the ball
// carrier's agent, so styles in play together influence each other.
//
// Every state is a stateless singleton and begins with the prologue of the default states (the
// agent's player becomes the controller's current player; a ball situation of another slot
// switches the agent and ends the step). Lockstep: every draw is of the shared match generator,
// in the order the rules below state.

#include "ai/ControlStates.h"

// ---- Rules the styles share ----

// The own-team player (the own player included) nearest to a point; null for an empty team.
// The distance found goes to `distance` (plain, not squared).
CPlayer* AI_NearestOwnPlayer(const CAIPoint& point, float* distance);
// The own-team player nearest to the opposing goalkeeper; null without a keeper.
const CPlayer* AI_MateNearestOpponentKeeper();
// The head of a style's own-ball turn: true (the turn is over) when the agent does not hold its
// own slot 0, or when the default carrier's ultimate or near-shoot-point rule acted.
bool AI_OwnBallRuleActed(CAIAgent& owner);
// The entry of a style's opponent-ball state: the team asked to defend, the agent's player made
// the controller's current one; answers 1.
int32_t AI_EnterDefenceAsCurrent(CAIAgent& owner);
// The carrier's agent for a style's team-mate state; without one (the carrier is not
// computer-controlled) the agent presses the opponent nearest the ball and null is answered.
const CAIAgent* AI_CarrierOrPress(CAIAgent& owner);
// A style's free-ball charge: the ball closer than 2 (squared distance) with fury above the
// team-mate push bound and the push allowed: a charge at it and the push's wait. True when it went.
bool AI_ChargeCloseFreeBall(CAIAgent& owner, const CAIPoint& ball, float distSq);
// The agent of the ball carrier when the carrier is a computer-controlled player; null else.
const CAIAgent* AI_CarrierAgent();
// The smallest squared distance from the point to a team-mate (own player and empty entries
// skipped); the largest float without one.
float AI_NearestMateDistSq(const CAIPoint& point, const CPlayer* self);
// The press of the opponent nearest to a reference point: one draw; close (below 3) with the
// push allowed, the draw's remainder 1 of 3 and fury enough: a charge at the opponent;
// otherwise a run to it. No opponent: nothing (no draw). True when a command was issued.
bool AI_PressNearestOpponent(CAIAgent& owner, const CAIPoint& reference);
// The charge at the ball when close to it (one draw); false (a run to the ball, wait 15) when
// the charge does not go: the press of the attacking style's own-player rule.
bool AI_ChargeBallOrRun(CAIAgent& owner, float distance);
// The support spot: a run to the best spot, when there is one.
bool AI_MoveToSupportSpot(CAIAgent& owner);

// The look along the line from the ball to the agent's mark target: the unit direction, its
// length, a draw for the distance along it and the pick of push (0) or gaze (1).
struct CAIBallGaze {
    bool m_bValid = false;
    CAIPoint m_Mark, m_Unit;
    float m_fLength = 0.0f;
    int32_t m_Along = 0;
    int32_t m_Pick = 0;
};
// Two draws (the distance, the pick); without a mark target nothing is drawn and the gaze is
// not valid.
CAIBallGaze AI_BallGaze(CAIAgent& owner);
// The push at the mark target when it is close, the fury above its bound and the push allowed.
bool AI_GazePush(CAIAgent& owner, const CAIBallGaze& gaze);
// The run to the point along the gaze (jittered: two draws).
void AI_GazeMove(CAIAgent& owner, const CAIBallGaze& gaze);

// ---- Set 0: the attacking style ----

class AttackSelfControlState : public CSharedState<AttackSelfControlState, ControlState> {
public:
    const char* GetName() const override { return "AttackSelfControlState"; }
    int32_t Enter(CAIAgent& owner) override;
    void Execute(CAIAgent& owner) override;
};

class AttackTeammateControlState : public CSharedState<AttackTeammateControlState, ControlState> {
public:
    const char* GetName() const override { return "AttackTeammateControlState"; }
    int32_t Enter(CAIAgent& owner) override;
    void Execute(CAIAgent& owner) override;
};

class AttackOppTeamControlState : public CSharedState<AttackOppTeamControlState, ControlState> {
public:
    const char* GetName() const override { return "AttackOppTeamControlState"; }
    int32_t Enter(CAIAgent& owner) override;
    void Execute(CAIAgent& owner) override;
};

class AttackNoBodyControlState : public CSharedState<AttackNoBodyControlState, ControlState> {
public:
    const char* GetName() const override { return "AttackNoBodyControlState"; }
    int32_t Enter(CAIAgent& owner) override;
    void Execute(CAIAgent& owner) override;
};

// ---- Set 1: the helping style ----

class HelpSelfControlState : public CSharedState<HelpSelfControlState, ControlState> {
public:
    const char* GetName() const override { return "HelpSelfControlState"; }
    int32_t Enter(CAIAgent& owner) override;
    void Execute(CAIAgent& owner) override;
};

class HelpTeammateControlState : public CSharedState<HelpTeammateControlState, ControlState> {
public:
    const char* GetName() const override { return "HelpTeammateControlState"; }
    int32_t Enter(CAIAgent& /*owner*/) override { return 1; }
    void Execute(CAIAgent& owner) override;
};

class HelpOppTeamControlState : public CSharedState<HelpOppTeamControlState, ControlState> {
public:
    const char* GetName() const override { return "HelpOppTeamControlState"; }
    int32_t Enter(CAIAgent& owner) override;
    void Execute(CAIAgent& owner) override;
};

class HelpNoBodyControlState : public CSharedState<HelpNoBodyControlState, ControlState> {
public:
    const char* GetName() const override { return "HelpNoBodyControlState"; }
    int32_t Enter(CAIAgent& /*owner*/) override { return 1; }
    void Execute(CAIAgent& owner) override;
};

// ---- Set 2: the passing style ----

class PassSelfControlState : public CSharedState<PassSelfControlState, ControlState> {
public:
    const char* GetName() const override { return "PassSelfControlState"; }
    int32_t Enter(CAIAgent& owner) override;
    void Execute(CAIAgent& owner) override;
};

class PassTeammateControlState : public CSharedState<PassTeammateControlState, ControlState> {
public:
    const char* GetName() const override { return "PassTeammateControlState"; }
    int32_t Enter(CAIAgent& /*owner*/) override { return 1; }
    void Execute(CAIAgent& owner) override;
};

class PassOppTeamControlState : public CSharedState<PassOppTeamControlState, ControlState> {
public:
    const char* GetName() const override { return "PassOppTeamControlState"; }
    int32_t Enter(CAIAgent& owner) override;
    void Execute(CAIAgent& owner) override;
};

class PassNoBodyControlState : public CSharedState<PassNoBodyControlState, ControlState> {
public:
    const char* GetName() const override { return "PassNoBodyControlState"; }
    int32_t Enter(CAIAgent& /*owner*/) override { return 1; }
    void Execute(CAIAgent& owner) override;
};
