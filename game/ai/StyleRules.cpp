// The rules the three further styles share: the nearest own player to a point, the press of
// the nearest opponent, the charge at the ball, the support spot, and the look along the line
// from the ball to the mark target.

#include <cfloat>
#include <cmath>

#include "actor/GoalKeeper.h"
#include "ai/StyleControlStates.h"
#include "match/MatchRandom.h"

// Squared distances are compared and the root is taken once, at the end. The test is strict, so of
// two equally near players the first in team order stays. With nobody found the distance becomes
// FLT_MAX; a caller that needs only the player passes null for it.
CPlayer* AI_NearestOwnPlayer(const CAIPoint& point, float* distance) {
    CPlayer* nearest = nullptr;
    float best = FLT_MAX;
    for (CPlayer* mate : AI().OwnTeam()) {
        if (mate == nullptr) continue;
        const float d = AIDistSq(CAIControler::PosOf(mate), point);
        if (d < best) {
            best = d;
            nearest = mate;
        }
    }
    if (distance != nullptr) *distance = nearest != nullptr ? std::sqrt(best) : FLT_MAX;
    return nearest;
}

const CPlayer* AI_MateNearestOpponentKeeper() {
    const CGoalKeeper* keeper = AI().GetOpponentGoalKeeper();
    return keeper != nullptr ? AI_NearestOwnPlayer(CAIControler::PosOf(keeper), nullptr) : nullptr;
}

bool AI_OwnBallRuleActed(CAIAgent& owner) {
    // The order matters: the two carrier rules run only while the agent holds slot 0, and the
    // near-shoot-point rule only when the ultimate rule did not act, so a single turn never issues
    // both.
    return !AI_InOwnSlot(owner, 0) || SelfControlState::UltimateRule(owner) ||
           SelfControlState::NearShootPointRule(owner);
}

int32_t AI_EnterDefenceAsCurrent(CAIAgent& owner) {
    AI_RequestTeamState(owner, TeamDefendState::Instance());
    AI().m_pCurrent = owner.GetPlayer();
    return 1;
}

const CAIAgent* AI_CarrierOrPress(CAIAgent& owner) {
    const CAIAgent* carrier = AI_CarrierAgent();
    // The press may take a draw of the match generator and issue a command, so a caller that gets
    // null has its step already spent.
    if (carrier == nullptr) AI_PressNearestOpponent(owner, AI().GetBallPos());
    return carrier;
}

bool AI_ChargeCloseFreeBall(CAIAgent& owner, const CAIPoint& ball, float distSq) {
    const AITuning& t = owner.m_Tuning;
    // The distance is squared, so 2 means about 1.41 units. No draw is taken here, whichever way
    // it goes.
    if (!(distSq < 2.0f && owner.GetFury() > float(t.nTeammatePushMinFury) && t.bUsePush)) return false;
    owner.ChargeAttack(ball);
    owner.Wait(t.nTeammatePushWaitFrames);
    return true;
}

const CAIAgent* AI_CarrierAgent() {
    const CActor* holder = AI().GetBallHolder();
    // The type is checked before the cast, because the holder can be an actor that is no CPlayer.
    return holder != nullptr && holder->GetType() == ACTORTYPE_PLAYER
               ? AI_AgentOf(static_cast<const CPlayer*>(holder))
               : nullptr;
}

float AI_NearestMateDistSq(const CAIPoint& point, const CPlayer* self) {
    float best = FLT_MAX;
    for (const CPlayer* mate : AI().OwnTeam())
        if (mate != nullptr && mate != self)
            best = std::min(best, AIDistSq(point, CAIControler::PosOf(mate)));
    return best;
}

bool AI_PressNearestOpponent(CAIAgent& owner, const CAIPoint& reference) {
    const CPlayer* opponent = nullptr;
    float best = FLT_MAX;
    for (const CPlayer* o : AI().Opponents()) {
        if (o == nullptr) continue;
        const float d = AIDistSq(CAIControler::PosOf(o), reference);
        if (d < best) {
            best = d;
            opponent = o;
        }
    }
    // Leaving before the draw keeps the generator untouched when there is no opponent.
    if (opponent == nullptr) return false;
    const AITuning& t = owner.m_Tuning;
    const CAIPoint o = CAIControler::PosOf(opponent);
    // Drawn before the conditions are tested, so the shared sequence advances by one whether the
    // agent charges or runs. Moving the draw into the condition would make the count depend on
    // distance and tuning.
    const int32_t r = Match_Random();
    // The distance is that of the opponent to the reference point, not to the agent's own player.
    // A draw of 4 leaves remainder 1 and allows the charge; 5 leaves 2 and gives the run.
    if (std::sqrt(best) < 3.0f && t.bUsePush && r % 3 == 1 && owner.GetFury() > t.fOppTeamUsePushMinfury) {
        owner.ChargeAttack(o);
        owner.Wait(t.nOppTeamUsePushWaitFrames);
    } else {
        owner.MoveTo(o);
        owner.Wait(15);
    }
    return true;
}

bool AI_ChargeBallOrRun(CAIAgent& owner, float distance) {
    const AITuning& t = owner.m_Tuning;
    const CAIPoint b = AI().GetBallPos();
    // As in the press of an opponent, the draw comes first and is spent on both outcomes. The
    // distance given is plain, not squared.
    const int32_t r = Match_Random();
    if (distance < 3.0f && t.bUsePush && r % 3 == 1 && owner.GetFury() > t.fOppTeamUsePushMinfury) {
        owner.ChargeAttack(b);
        owner.Wait(t.nOppTeamUsePushWaitFrames);
        return true;
    }
    owner.MoveTo(b);
    owner.Wait(15);
    return false;
}

bool AI_MoveToSupportSpot(CAIAgent& owner) {
    CAIPoint q;
    // Without a spot neither a move nor a wait is issued, so the caller can still choose another
    // action in the same step.
    if (!AI().CalcBestSupportSpot(q)) return false;
    owner.MoveTo(q);
    owner.Wait(owner.m_Tuning.nTeammateCalcBestSupportSpotWaitFrames);
    return true;
}

CAIBallGaze AI_BallGaze(CAIAgent& owner) {
    CAIBallGaze gaze;
    if (owner.m_pMarkTarget == nullptr) return gaze;
    const AITuning& t = owner.m_Tuning;
    const CAIPoint b = AI().GetBallPos();
    gaze.m_bValid = true;
    gaze.m_Mark = CAIControler::PosOf(owner.m_pMarkTarget);
    const CAIPoint u{gaze.m_Mark.x - b.x, gaze.m_Mark.z - b.z};
    gaze.m_fLength = std::sqrt(u.x * u.x + u.z * u.z);
    // A mark standing exactly on the ball gives length 0; the zero offset is then kept instead of
    // dividing by it. Otherwise an offset of (3, 4) has length 5 and becomes (0.6, 0.8).
    gaze.m_Unit = gaze.m_fLength > 0.0f ? CAIPoint{u.x / gaze.m_fLength, u.z / gaze.m_fLength} : u;
    // The distance is drawn before the pick, and both are taken even if the caller later uses only
    // one. Swapping them would change the results of every later draw.
    gaze.m_Along = Match_Random();
    const int32_t weights[2] = {t.nTeammatePushProbability, t.nTeammateGazeProbability};
    gaze.m_Pick = AIWeightedPick(weights, 2);
    return gaze;
}

bool AI_GazePush(CAIAgent& owner, const CAIBallGaze& gaze) {
    const AITuning& t = owner.m_Tuning;
    // The distance here is squared, so fTeammatePushMinDis is a squared bound: a value of 9 would
    // reach 3 units.
    if (!(AIDistSq(gaze.m_Mark, owner.GetPos()) < t.fTeammatePushMinDis) ||
        !(owner.GetFury() > float(t.nTeammatePushMinFury)) || !t.bUsePush)
        return false;
    owner.ChargeAttack(gaze.m_Mark);
    owner.Wait(t.nTeammatePushWaitFrames);
    return true;
}

void AI_GazeMove(CAIAgent& owner, const CAIBallGaze& gaze) {
    const AITuning& t = owner.m_Tuning;
    const CAIPoint b = AI().GetBallPos();
    // The draw becomes a fraction of the line from ball to mark: with length 10, a draw of 16384
    // gives a point 5 units from the ball.
    const float along = gaze.m_fLength * float(gaze.m_Along) / 32768.0f;
    owner.MoveTo(AIJitter(CAIPoint{b.x + gaze.m_Unit.x * along, b.z + gaze.m_Unit.z * along},
                          t.fTeammateInShootZoneNoise));
    owner.Wait(t.nTeammateKeepMoveWaitFrames);
}
