#pragma once

// The default control states of an AI agent (set 3 of the state table), one per answer of
// CAIControler::GetBallState: the ball carrier's (SelfControlState.cpp), a team-mate's ball,
// an opponent's ball, a goalkeeper's ball, and a free ball (NoBodyControlState.cpp). Each is a
// stateless singleton; every Execute first makes its player the controller's current player and
// switches the agent to the state of the ball's situation when that is not its own.

#include "ai/AIAgent.h"
#include "ai/SharedState.h"

class SelfControlState : public CSharedState<SelfControlState, ControlState> {
public:
    const char* GetName() const override { return "SelfControlState"; }
    int32_t Enter(CAIAgent& owner) override;
    void Execute(CAIAgent& owner) override;

    // The reactions of the nearest-thing choice: 0 the keeper, 1 the shoot point, 2 the
    // opponent, 3 an item.
    typedef void (*Reaction)(CAIAgent& owner);
    static const Reaction kReactions[4];
    static void OnKeeperNearest(CAIAgent& owner);
    static void OnShootPointNearest(CAIAgent& owner);
    static void OnOpponentNearest(CAIAgent& owner);
    static void OnItemNearest(CAIAgent& owner);

    // The steps of Execute, which the other styles' carriers reuse. Each answers whether it
    // issued a command (and set a wait). The ultimate draws one number whatever it decides.
    static bool UltimateRule(CAIAgent& owner);
    static bool NearShootPointRule(CAIAgent& owner);
    // The pass to the team machine's supporter; with mayBeSelf the supporter may be the agent
    // itself (its own distance then fails the pass distance test).
    static bool SupporterPassRule(CAIAgent& owner, bool mayBeSelf);
    // The reaction to the nearest of the keeper, the opponent, the shoot point and an item;
    // with itemLimit an item counts only while fewer than 3 are held.
    static void NearestThing(CAIAgent& owner, bool itemLimit);
};

class TeammateControlState : public CSharedState<TeammateControlState, ControlState> {
public:
    const char* GetName() const override { return "TeammateControlState"; }
    int32_t Enter(CAIAgent& owner) override;
    void Execute(CAIAgent& owner) override;
};

class OppTeamControlState : public CSharedState<OppTeamControlState, ControlState> {
public:
    const char* GetName() const override { return "OppTeamControlState"; }
    int32_t Enter(CAIAgent& owner) override;
    void Execute(CAIAgent& owner) override;
    static void OnStealBall(CAIAgent& owner);
    static void OnItemNearest(CAIAgent& owner);
};

class GoalKeeperControlState : public CSharedState<GoalKeeperControlState, ControlState> {
public:
    const char* GetName() const override { return "GoalKeeperControlState"; }
    int32_t Enter(CAIAgent& owner) override;
    void Execute(CAIAgent& owner) override;
};

class NoBodyControlState : public CSharedState<NoBodyControlState, ControlState> {
public:
    const char* GetName() const override { return "NoBodyControlState"; }
    int32_t Enter(CAIAgent& owner) override;
    void Execute(CAIAgent& owner) override;
};

// The prologue of every Execute: false when the agent switched to another slot.
bool AI_InOwnSlot(CAIAgent& owner, int32_t slot);
// Clears the team machine's wait and asks it for the state (nothing without a machine).
void AI_RequestTeamState(CAIAgent& owner, CTeamControlState& state);
// The side test of a point against the line through p with direction v: 1, 0 or 2 (on it).
int32_t AI_SideOf(const CAIPoint& q, const CAIPoint& p, const CAIPoint& v);
// The agent's wait fields cleared (no wait runs).
void AI_ClearWait(CAIAgent& owner);
