// The attacking style (set 0): the carrier as the default one but with the supporter pass open
// to the agent itself and items sought at any count; team-mates press the opponents near the
// carrier or go to a support spot by the carrier's style; against an opponent's ball the
// nearest player presses the ball and the others watch their mark targets in the attacking
// column; a free ball is chased by the nearest player while the others spread forward.

#include "ai/StyleControlStates.h"

// ---- The own ball ----

int32_t AttackSelfControlState::Enter(CAIAgent& owner) {
    return SelfControlState::Instance().Enter(owner);
}

void AttackSelfControlState::Execute(CAIAgent& owner) {
    if (!AI_InOwnSlot(owner, 0)) return;
    if (SelfControlState::UltimateRule(owner) || SelfControlState::NearShootPointRule(owner) ||
        SelfControlState::SupporterPassRule(owner, true))
        return;
    SelfControlState::NearestThing(owner, false);
}

// ---- A team-mate's ball ----

int32_t AttackTeammateControlState::Enter(CAIAgent& owner) {
    return TeammateControlState::Instance().Enter(owner);
}

void AttackTeammateControlState::Execute(CAIAgent& owner) {
    if (!AI_InOwnSlot(owner, 1)) return;
    CAIControler& ai = AI();
    const CAIPoint h = CAIControler::PosOf(ai.GetBallHolder());
    if (const CAIAgent* carrier = AI_CarrierAgent()) {
        const int32_t set = carrier->m_StateSet;
        if (set == 0)
            AI_PressNearestOpponent(owner, h);
        else if (set >= 1 && set <= 3)
            AI_MoveToSupportSpot(owner);
        return;
    }
    const CAIPoint b = ai.GetBallPos();
    if (ai.GetAttackColumn(b) == 1)
        AI_MoveToSupportSpot(owner);
    else
        AI_PressNearestOpponent(owner, b);
}

// ---- An opponent's ball ----

int32_t AttackOppTeamControlState::Enter(CAIAgent& owner) {
    AI_ClearWait(owner);
    return AI_EnterDefenceAsCurrent(owner);
}

void AttackOppTeamControlState::Execute(CAIAgent& owner) {
    if (!AI_InOwnSlot(owner, 2)) return;
    CAIControler& ai = AI();
    const CAIPoint b = ai.GetBallPos();
    float distance = 0.0f;
    const CPlayer* nearest = AI_NearestOwnPlayer(b, &distance);
    const int32_t column = ai.GetAttackColumn(b);
    if (nearest == owner.GetPlayer() || column == 1) {
        AI_ChargeBallOrRun(owner, distance);
        return;
    }
    if (column != 0) return;
    const CAIBallGaze gaze = AI_BallGaze(owner);
    if (!gaze.m_bValid) return;
    if (gaze.m_Pick == 0 && AI_GazePush(owner, gaze)) return;
    AI_GazeMove(owner, gaze);
}

// ---- A free ball ----

int32_t AttackNoBodyControlState::Enter(CAIAgent& owner) {
    AI_ClearWait(owner);
    return 1;
}

void AttackNoBodyControlState::Execute(CAIAgent& owner) {
    if (!AI_InOwnSlot(owner, 4)) return;
    CAIControler& ai = AI();
    const CAIPoint b = ai.GetBallPos();
    const float m = AIDistSq(b, owner.GetPos());
    const float t = AI_NearestMateDistSq(b, owner.GetPlayer());
    if (m > t)
        owner.MoveTo(ai.GetRandomOffset(0));
    else if (m > 5.0f && owner.m_Tuning.bUseDash && owner.GetFury() > 500.0f)
        owner.DashTo(b);
    else
        owner.MoveTo(b);
    owner.Wait(20);
}
