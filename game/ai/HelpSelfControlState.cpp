// The helping style (set 1): the carrier plays the ball to the team-mate nearest the opposing
// keeper unless it is that player itself; team-mates press by the carrier's style; against an
// opponent's ball the nearest player steals while everyone watches the mark target; a free
// ball is charged when very close.

#include "actor/GoalKeeper.h"
#include "ai/StyleControlStates.h"

// ---- The own ball ----

int32_t HelpSelfControlState::Enter(CAIAgent& owner) {
    return SelfControlState::Instance().Enter(owner);
}

void HelpSelfControlState::Execute(CAIAgent& owner) {
    if (AI_OwnBallRuleActed(owner)) return;
    CAIControler& ai = AI();
    const AITuning& t = owner.m_Tuning;
    const CAIPoint p = owner.GetPos();
    const CPlayer* mate = AI_MateNearestOpponentKeeper();
    if (mate == nullptr || mate == owner.GetPlayer()) {
        SelfControlState::NearestThing(owner, false);
        return;
    }
    if (ai.GetAttackColumn(p) == 0) {
        owner.MoveTo(owner.m_ShootPoint);
        owner.Wait(15);
    } else if (AIDistSq(p, CAIControler::PosOf(mate)) > t.fSelfThreatAutoPassMinDisSq) {
        owner.PassToPlayer(mate);
        owner.Wait(t.nSelfThreatAutoPassWaitFrames);
    }
}

// ---- A team-mate's ball ----

void HelpTeammateControlState::Execute(CAIAgent& owner) {
    if (!AI_InOwnSlot(owner, 1)) return;
    CAIControler& ai = AI();
    const CAIAgent* carrier = AI_CarrierOrPress(owner);
    if (carrier == nullptr) return;
    switch (carrier->m_StateSet) {
        case 0:
            AI_PressNearestOpponent(owner, CAIControler::PosOf(ai.GetBallHolder()));
            break;
        case 1:
            AI_PressNearestOpponent(owner, CAIControler::PosOf(ai.GetOpponentGoalKeeper()));
            break;
        case 2:
            AI_MoveToSupportSpot(owner);
            break;
        default:
            break;
    }
}

// ---- An opponent's ball ----

int32_t HelpOppTeamControlState::Enter(CAIAgent& owner) {
    return AI_EnterDefenceAsCurrent(owner);
}

void HelpOppTeamControlState::Execute(CAIAgent& owner) {
    if (!AI_InOwnSlot(owner, 2)) return;
    if (AI_NearestOwnPlayer(AI().GetBallPos(), nullptr) == owner.GetPlayer())
        OppTeamControlState::OnStealBall(owner);
    const CAIBallGaze gaze = AI_BallGaze(owner);
    if (!gaze.m_bValid) return;
    if (gaze.m_Pick == 1)
        AI_GazeMove(owner, gaze);
    else
        AI_GazePush(owner, gaze);
}

// ---- A free ball ----

void HelpNoBodyControlState::Execute(CAIAgent& owner) {
    if (!AI_InOwnSlot(owner, 4)) return;
    const AITuning& t = owner.m_Tuning;
    const CAIPoint b = AI().GetBallPos();
    const float m = AIDistSq(b, owner.GetPos());
    if (AI_ChargeCloseFreeBall(owner, b, m)) return;
    const float nearestMate = AI_NearestMateDistSq(b, owner.GetPlayer());
    if (m > nearestMate && m > 5.0f && t.bUseDash && owner.GetFury() > 500.0f)
        owner.DashTo(b);
    else
        owner.MoveTo(b);
    owner.Wait(20);
}
