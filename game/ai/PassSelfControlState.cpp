// The passing style (set 2): the carrier passes or kicks the ball to the team-mate nearest the
// opposing keeper (straight to its point over a free line, a pass that follows it over a
// blocked one) and runs to its shoot point when it is that player in the attacking column;
// team-mates press by the carrier's style; against an opponent's ball the nearest player
// presses the ball and everyone watches the mark target; a free ball is charged when very
// close, else chased or left for a spread run.

#include "actor/GoalKeeper.h"
#include "ai/StyleControlStates.h"

// ---- The own ball ----

int32_t PassSelfControlState::Enter(CAIAgent& owner) {
    return SelfControlState::Instance().Enter(owner);
}

void PassSelfControlState::Execute(CAIAgent& owner) {
    if (AI_OwnBallRuleActed(owner)) return;
    CAIControler& ai = AI();
    const AITuning& t = owner.m_Tuning;
    const CAIPoint p = owner.GetPos();
    const CPlayer* mate = AI_MateNearestOpponentKeeper();
    const CAIPoint m = CAIControler::PosOf(mate);
    const bool far = mate != nullptr && AIDistSq(p, m) > t.fSelfThreatAutoPassMinDisSq;
    // Over a free line the ball goes straight to where the mate stands (below); the pass that
    // follows its receiver is for a line an opponent blocks. Were the pass taken first, the
    // kick to the mate's point would never be played: its every condition is the pass's too.
    const bool straight = mate != nullptr && t.bUseAutoPass && ai.IsPassLineFree(mate) && far;
    if (mate != nullptr && mate != owner.GetPlayer() && far && !straight) {
        owner.PassToPlayer(mate);
        owner.Wait(t.nSelfThreatAutoPassWaitFrames);
        return;
    }
    if (mate == owner.GetPlayer() && ai.GetAttackColumn(p) == 0) {
        owner.MoveTo(owner.m_ShootPoint);
        owner.Wait(15);
        return;
    }
    if (straight) {
        owner.KickToPoint(m);
        owner.Wait(t.nSelfThreatAutoPassWaitFrames);
        return;
    }
    SelfControlState::NearestThing(owner, false);
}

// ---- A team-mate's ball ----

void PassTeammateControlState::Execute(CAIAgent& owner) {
    if (!AI_InOwnSlot(owner, 1)) return;
    CAIControler& ai = AI();
    const CAIAgent* carrier = AI_CarrierOrPress(owner);
    if (carrier == nullptr) return;
    const int32_t set = carrier->m_StateSet;
    if (set == 0 || set == 1)
        AI_PressNearestOpponent(owner, CAIControler::PosOf(ai.GetOpponentGoalKeeper()));
    else if (set == 2)
        AI_PressNearestOpponent(owner, CAIControler::PosOf(ai.GetBallHolder()));
}

// ---- An opponent's ball ----

int32_t PassOppTeamControlState::Enter(CAIAgent& owner) {
    return AI_EnterDefenceAsCurrent(owner);
}

void PassOppTeamControlState::Execute(CAIAgent& owner) {
    if (!AI_InOwnSlot(owner, 2)) return;
    float distance = 0.0f;
    if (AI_NearestOwnPlayer(AI().GetBallPos(), &distance) == owner.GetPlayer() &&
        AI_ChargeBallOrRun(owner, distance))
        return;
    const CAIBallGaze gaze = AI_BallGaze(owner);
    if (!gaze.m_bValid) return;
    if (gaze.m_Pick == 0 && AI_GazePush(owner, gaze)) return;
    AI_GazeMove(owner, gaze);
}

// ---- A free ball ----

void PassNoBodyControlState::Execute(CAIAgent& owner) {
    if (!AI_InOwnSlot(owner, 4)) return;
    CAIControler& ai = AI();
    const AITuning& t = owner.m_Tuning;
    const CAIPoint b = ai.GetBallPos(), p = owner.GetPos();
    const float m = AIDistSq(b, p);
    if (AI_ChargeCloseFreeBall(owner, b, m)) return;
    if (m > AI_NearestMateDistSq(b, owner.GetPlayer())) {
        if (m > 5.0f && t.bUseDash && owner.GetFury() > 500.0f)
            owner.DashTo(b);
        else
            owner.MoveTo(b);
    } else if (ai.GetAttackColumn(p) != 1) {
        owner.MoveTo(ai.GetRandomOffset(0));
    } else {
        owner.MoveTo(b);
    }
    owner.Wait(20);
}
