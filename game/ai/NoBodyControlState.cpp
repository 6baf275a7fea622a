// The states for a ball that a team-mate, an opponent, a goalkeeper or nobody holds, the
// prologue every state begins with.

#include <cfloat>
#include <cmath>

#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "ai/ControlStates.h"
#include "match/MatchRandom.h"

namespace {

CAIPoint Sub(const CAIPoint& a, const CAIPoint& b) {
    return CAIPoint{a.x - b.x, a.z - b.z};
}

// The unit vector of the heading in the x-z plane: heading 0 gives (0, 1), a quarter turn gives
// (1, 0).
CAIPoint Facing(const CActor* actor) {
    return actor != nullptr ? CAIPoint{std::sin(actor->m_fHeading), std::cos(actor->m_fHeading)} : CAIPoint{};
}

// The unit vector and length of a difference (the vector itself when it has no length).
CAIPoint UnitOf(const CAIPoint& v, float& length) {
    // The length is handed back with the direction so that callers can pick a spot part of the way
    // along. Two actors on the same point give length 0, and the test below keeps that from
    // dividing by zero.
    length = std::sqrt(v.x * v.x + v.z * v.z);
    return length > 0.0f ? CAIPoint{v.x / length, v.z / length} : v;
}

}  // namespace

bool AI_InOwnSlot(CAIAgent& owner, int32_t slot) {
    CAIControler& ai = AI();
    // Set before any question is put to the controller, and left set on return, so the caller's
    // later queries such as GetNearestOpponent are answered for this agent.
    ai.m_pCurrent = owner.GetPlayer();
    const int32_t state = ai.GetBallState();
    if (state == slot) return true;
    // The ball's situation number is also the slot number of the state to enter. The caller has to
    // return at once on false, since its own rules no longer fit the situation.
    owner.ChangeState(state);
    return false;
}

void AI_RequestTeamState(CAIAgent& owner, CTeamControlState& state) {
    if (owner.m_pTeamMachine != nullptr) owner.m_pTeamMachine->Request(&state);
}

void AI_ClearWait(CAIAgent& owner) {
    owner.m_bWaiting = false;
    owner.m_WaitCounter = 0;
    owner.m_WaitLength = 0;
}

// Tests the sign of a cross product, with a narrow band around zero that counts as on the line.
// With p at the origin and v = (0, 1), a point at x = 1 gives c = 1 and answer 0, and one at x =
// -1 gives c = -1 and answer 1. The callers in these states only ask whether the answer is 1, so a
// point on the line is treated like side 0.
int32_t AI_SideOf(const CAIPoint& q, const CAIPoint& p, const CAIPoint& v) {
    const float c = v.x * (p.z - q.z) + (-v.z) * (p.x - q.x);
    return c < -0.000001f ? 1 : c > 0.000001f ? 0 : 2;
}

// ---- A team-mate's ball ----

int32_t TeammateControlState::Enter(CAIAgent& owner) {
    // A wait left from the previous state is dropped here, so the agent can react to its team
    // winning the ball without sitting it out.
    AI_ClearWait(owner);
    AI_RequestTeamState(owner, TeamAttackState::Instance());
    return 1;
}

void TeammateControlState::Execute(CAIAgent& owner) {
    if (!AI_InOwnSlot(owner, 1)) return;
    CAIControler& ai = AI();
    const AITuning& t = owner.m_Tuning;
    const CAIPoint p = owner.GetPos();
    const CActor* holder = ai.GetBallHolder();
    const CAIPoint h = CAIControler::PosOf(holder);
    // A marker either moves onto the line between the ball holder and its mark target or charges
    // that target. Without a target it gets no command.
    if (owner.m_Role == CAIAgent::ROLE_MARKER) {
        if (owner.m_pMarkTarget == nullptr) return;
        const CAIPoint m = CAIControler::PosOf(owner.m_pMarkTarget);
        float length = 0.0f;
        const CAIPoint u = UnitOf(Sub(m, h), length);
        // Drawn before the choice, so this number is used up even when the push is picked. It
        // becomes a fraction of the line: a draw of 16384 on a line of length 8 gives a spot 4
        // units from the holder.
        const int32_t f = Match_Random();
        const int32_t weights[2] = {t.nTeammatePushProbability, t.nTeammateGazeProbability};
        // Pick 1 is the second weight, the move onto the line. Pick 0 is the push, which also
        // needs range, fury and permission; if one of them fails, the agent gets neither a command
        // nor a wait. The range limit is compared with a squared distance, so a limit of 9 means 3
        // units.
        if (AIWeightedPick(weights, 2) == 1) {
            const float along = length * float(f) / 32768.0f;
            owner.MoveTo(
                AIJitter(CAIPoint{h.x + u.x * along, h.z + u.z * along}, t.fTeammateInShootZoneNoise));
            owner.Wait(t.nTeammateKeepMoveWaitFrames);
        } else if (AIDistSq(m, p) < t.fTeammatePushMinDis &&
                   owner.GetFury() > float(t.nTeammatePushMinFury) && t.bUsePush) {
            owner.ChargeAttack(m);
            owner.Wait(t.nTeammatePushWaitFrames);
        }
        return;
    }
    // An agent that is neither marker nor supporter does nothing while a team-mate has the ball.
    if (owner.m_Role != CAIAgent::ROLE_SUPPORTER) return;
    const CAIAgent* carrier = holder != nullptr && holder->GetType() == ACTORTYPE_PLAYER
                                  ? AI_AgentOf(static_cast<const CPlayer*>(holder))
                                  : nullptr;
    // Once the carrier is close to its own shoot point, the supporter stops looking for a pass and
    // goes for the opponent nearest the carrier, by a charge or by moving close to it.
    if (carrier != nullptr &&
        AIDistSq(carrier->GetPos(), carrier->m_ShootPoint) < t.fTeammateShootZoneMinDisSq) {
        // GetNearestOpponent answers for the current player, so the carrier is put in that place
        // for one call. The agent has to be put back right after it, or later queries would be
        // answered for the carrier.
        CPlayer* self = ai.m_pCurrent;
        ai.m_pCurrent = carrier->GetPlayer();
        const CPlayer* nearest = ai.GetNearestOpponent();
        ai.m_pCurrent = self;
        const CAIPoint n = CAIControler::PosOf(nearest);
        const int32_t k = AIRandomInt(0, t.nTeammateInShootZonePushProbability);
        if (nearest != nullptr && AIDistSq(n, p) < t.fTeammateInShootZonePushMinDis && k == 1 && t.bUsePush) {
            // The charge is aimed one unit ahead of the opponent along its heading, not at the
            // spot where it stands now.
            const CAIPoint facing = Facing(nearest);
            owner.ChargeAttack(CAIPoint{n.x + facing.x, n.z + facing.z});
            owner.Wait(t.nTeammateInShootZonePushWaitFrames);
        } else {
            owner.MoveTo(AIJitter(n, t.fTeammateInShootZoneNoise));
            owner.Wait(t.nTeammateSupportAttackWaitFrames);
        }
        return;
    }
    CAIPoint q;
    // When no support spot is found, q is not used and the agent gets no command and no wait.
    if (ai.CalcBestSupportSpot(q)) {
        owner.MoveTo(q);
        owner.Wait(t.nTeammateCalcBestSupportSpotWaitFrames);
    }
}

// ---- An opponent's ball ----

int32_t OppTeamControlState::Enter(CAIAgent& owner) {
    AI_RequestTeamState(owner, TeamDefendState::Instance());
    return 1;
}

void OppTeamControlState::Execute(CAIAgent& owner) {
    if (!AI_InOwnSlot(owner, 2)) return;
    CAIControler& ai = AI();
    const AITuning& t = owner.m_Tuning;
    const CAIPoint p = owner.GetPos();
    const CAIPoint h = CAIControler::PosOf(ai.GetBallHolder());
    if (owner.m_Role == CAIAgent::ROLE_CHASER) {
        const float c = std::sqrt(AIDistSq(p, h));
        const int32_t k = ai.HasItemActor() && ai.GetNearestItemDistSq() < c ? 1 : 0;
        (k == 0 ? OnStealBall : OnItemNearest)(owner);
        return;
    }
    if (owner.m_Role != CAIAgent::ROLE_MARKER || owner.m_pMarkTarget == nullptr) return;
    const CAIPoint m = CAIControler::PosOf(owner.m_pMarkTarget);
    float length = 0.0f;
    const CAIPoint u = UnitOf(Sub(m, h), length);
    // A random share of the way from the holder to the mark target, so the marker stands somewhere
    // in the passing line and not always at the same place. If both stand on one point, length is
    // 0 and the spot is that point before jitter.
    const float along = AIRandomUnit() * length;
    owner.MoveTo(AIJitter(CAIPoint{h.x + u.x * along, h.z + u.z * along}, t.fOppTeamSupportMoveNoise));
    owner.Wait(t.nOppTeamSupportMoveWaitFrames);
}

void OppTeamControlState::OnItemNearest(CAIAgent& owner) {
    owner.MoveTo(AIJitter(AI().GetNearestItemPos(), owner.m_Tuning.fOppTeamMoveToItemBoxNoise));
    owner.Wait(owner.m_Tuning.nOppTeamMoveToItemBoxWaitFrames);
}

// Tries three approaches in order: a push, a run or dash from behind the holder, and a run to a
// spot in front of it. Every path issues one command and sets a wait. HelpOppTeamControlState
// calls it too, so a change here alters that style as well.
void OppTeamControlState::OnStealBall(CAIAgent& owner) {
    const CAIControler& ai = AI();
    const AITuning& t = owner.m_Tuning;
    const CActor* holder = ai.GetBallHolder();
    const CAIPoint hp = CAIControler::PosOf(holder), hf = Facing(holder);
    const CAIPoint p = owner.GetPos(), pf = Facing(owner.GetPlayer());
    float length = 0.0f;
    const CAIPoint l = UnitOf(Sub(hp, p), length);
    const float u = AIDistSq(hp, p);
    // c compares the holder's heading with the direction from the agent to the holder: near 1 the
    // agent is behind it, near -1 the holder faces the agent. j compares the two headings and is 1
    // when both look the same way.
    const float c = hf.x * l.x + hf.z * l.z;
    const float j = pf.x * hf.x + pf.z * hf.z;
    const float fury = owner.GetFury();
    const int32_t r1 = Match_Random();
    // The tuning value sets how rare the push is: with 4 the remainder runs from 0 to 4 and one
    // draw in five passes. With 0 the remainder is 0 for each draw, so the push never happens.
    if (r1 % (t.nOppTeamUsePushProbability + 1) == 1 && fury > t.fOppTeamUsePushMinfury &&
        u < t.fOppTeamUsePushMinDis && j > t.fOppTeamUsePushAngle && t.bUsePush) {
        owner.ChargeAttack(CAIPoint{hp.x + hf.x, hp.z + hf.z});
        owner.Wait(t.nOppTeamUsePushWaitFrames);
        return;
    }
    if (c > t.fOppTeamStealingAngle) {
        if (u < t.fOppTeamStealingMinDisSq) {
            const int32_t r2 = Match_Random();
            // One draw in seven dashes straight at the holder; the others go round it below.
            if (r2 % 7 == 1 && fury > t.fOppTeamUsePushMinfury && t.bUsePush && t.bUseSA) {
                owner.DashTo(hp);
                owner.Wait(t.nOppTeamStealingKeepMoveWaitFrames);
                return;
            }
            // Takes a point three units ahead of the holder and asks on which side of the line
            // from agent to holder it lies, which tells where the holder is heading. With the
            // agent at (0, 0), the holder at (0, 2) and its heading (-0.6, 0.8), the point is
            // (-1.8, 4.4) and the side is 1, so the right-hand angle is used.
            const int32_t side = AI_SideOf(CAIPoint{hp.x + 3.0f * hf.x, hp.z + 3.0f * hf.z}, hp, l);
            const CAIPoint v = AITurn(
                l, AIRadians(side == 1 ? t.fOppTeamStealingRightRotateDeg : t.fOppTeamStealingLeftRotateDeg));
            owner.MoveTo(CAIPoint{hp.x + v.x * t.fOppTeamStealingMoveSideDis,
                                  hp.z + v.z * t.fOppTeamStealingMoveSideDis});
            owner.Wait(t.nOppTeamStealingWaitFrames);
            return;
        }
        // A random limit from 9 to 30 for the squared distance. Within 3 units the agent never
        // dashes; beyond about 5.5 units the distance test passes whatever was drawn.
        const int32_t g = Match_Random() % 22 + 9;
        const int32_t r4 = Match_Random();
        if (u > float(g) && r4 % 9 == 1 && fury > float(t.nSelfUseDashMinFury) && t.bUseDash && t.bUseSA)
            owner.DashTo(hp);
        else
            owner.MoveTo(hp);
        owner.Wait(t.nOppTeamStealingKeepMoveWaitFrames);
        return;
    }
    // The holder is not running away from the agent, so the agent goes to a spot ahead of it to
    // block its way.
    owner.MoveTo(CAIPoint{hp.x + hf.x * t.fOppTeamStealingMoveFrontOppPlayerDis,
                          hp.z + hf.z * t.fOppTeamStealingMoveFrontOppPlayerDis});
    owner.Wait(t.nOppTeamStealingMoveFrontOppPlayerWaitFrames);
}

// ---- A goalkeeper's ball ----

int32_t GoalKeeperControlState::Enter(CAIAgent& owner) {
    AI().m_pCurrent = owner.GetPlayer();
    return 1;
}

void GoalKeeperControlState::Execute(CAIAgent& owner) {
    if (!AI_InOwnSlot(owner, 3)) return;
    CAIControler& ai = AI();
    const AITuning& t = owner.m_Tuning;
    const CActor* keeper = ai.GetBallHolder();
    // With the team's own keeper on the ball, the agent moves close to its mark target, or stays
    // without a command if it has none. With the opposing keeper on it, the agent takes a spot
    // chosen around the ball.
    if (keeper != nullptr && keeper->m_Side == owner.GetPlayer()->m_Side) {
        if (owner.m_pMarkTarget == nullptr) return;
        owner.MoveTo(AIJitter(CAIControler::PosOf(owner.m_pMarkTarget), t.fGoalKeeperMoveToGazeNoise));
        owner.Wait(t.nGoalKeeperMoveToGazePlayerWaitFrames);
        return;
    }
    CAIPoint q;
    const CAIPoint b = ai.GetBallPos();
    // The reverse of the flag in NoBodyControlState::Execute: side 0 gives true here and false
    // there, side 1 the opposite. Without a team machine both are false.
    const bool half = owner.m_pTeamMachine != nullptr && owner.m_pTeamMachine->m_Side != 1;
    ai.CalcBestSpotNear(q, b.x, b.z, half);
    owner.MoveTo(q);
    owner.Wait(t.nNobodyMoveWaitFrames);
}

// ---- A free ball ----

int32_t NoBodyControlState::Enter(CAIAgent& owner) {
    AI_RequestTeamState(owner, TeamDefendState::Instance());
    // The wait is random within the tuned bounds, so team-mates that enter together need not all
    // start for the ball at the same moment.
    owner.Wait(
        AIRandomInt(owner.m_Tuning.nNoBodyEnterWaitFramesMin, owner.m_Tuning.nNoBodyEnterWaitFramesMax));
    return 1;
}

void NoBodyControlState::Execute(CAIAgent& owner) {
    if (!AI_InOwnSlot(owner, 4)) return;
    CAIControler& ai = AI();
    const AITuning& t = owner.m_Tuning;
    const CAIPoint b = ai.GetBallPos(), p = owner.GetPos();
    const float m = AIDistSq(b, p);
    // With no team-mate on the field this stays at FLT_MAX, and the agent then counts as the
    // nearest and goes for the ball itself.
    float nearestMate = FLT_MAX;
    for (const CPlayer* mate : ai.OwnTeam())
        if (mate != nullptr && mate != owner.GetPlayer())
            nearestMate = std::min(nearestMate, AIDistSq(b, CAIControler::PosOf(mate)));
    // Only an agent that is farther than some team-mate stays back. The test is strict, so two
    // agents at equal distance both go for the ball.
    if (m > nearestMate) {
        CAIPoint q;
        const bool half = owner.m_pTeamMachine != nullptr && owner.m_pTeamMachine->m_Side != 0;
        ai.CalcBestSpotNear(q, b.x, b.z, half);
        owner.MoveTo(q);
        owner.Wait(t.nNobodyMoveWaitFrames);
        return;
    }
    // Remainder 1 leads on to the duel with the opponents below, and the other remainders to a
    // plain run. With a tuning value of 4, four draws in five just run to the ball.
    const int32_t k = Match_Random() % (t.nNobobyDashProbability + 1);
    if (k != 1) {
        owner.MoveTo(AIJitter(b, 0.3f));
        owner.Wait(t.nNobodyMoveWaitFrames);
        return;
    }
    // Reacts to the first opponent in list order that is closer to the ball than the agent, then
    // stops. A number is drawn for each opponent looked at, even one that is skipped. If none
    // qualifies, the agent leaves without a command or a wait.
    for (const CPlayer* o : ai.Opponents()) {
        if (o == nullptr) continue;
        const int32_t r = Match_Random() % 3;
        const float od = AIDistSq(b, CAIControler::PosOf(o));
        if (!(od < m) || ai.IsBallPastShootLine()) continue;
        // The draw chooses the reaction: 1 a dash, 2 a charge, 0 a plain move. A dash or charge
        // whose conditions fail becomes a plain move too, so this opponent does get an answer.
        if (od > t.fNobobyPushMinDisSq && owner.GetFury() > float(t.nSelfUseDashMinFury) && t.bUseDash &&
            t.bUseSA && r == 1)
            owner.DashTo(b);
        else if (od > t.fNobobyPushMinDisSq && t.bUsePush &&
                 owner.GetFury() > float(t.nTeammatePushMinFury) && r == 2)
            owner.ChargeAttack(b);
        else
            owner.MoveTo(b);
        owner.Wait(t.nNobodyMoveWaitFrames);
        return;
    }
}
