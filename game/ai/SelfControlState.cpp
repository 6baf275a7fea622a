// The ball carrier's state: the ultimate, the shot near the shoot point, the pass to the
// supporter, and otherwise the reaction to the nearest thing (the keeper, the shoot point, the
// nearest opponent, an item).

#include <cfloat>
#include <cmath>

#include "actor/GoalKeeper.h"
#include "ai/ControlStates.h"
#include "match/MatchRandom.h"

namespace {

CAIPoint Sub(const CAIPoint& a, const CAIPoint& b) {
    return CAIPoint{a.x - b.x, a.z - b.z};
}

CAIPoint Unit(const CAIPoint& v) {
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    // A zero vector comes back unchanged. AI_SideOf then answers 2 for it, which the callers here
    // treat like side 0.
    return length > 0.0f ? CAIPoint{v.x / length, v.z / length} : v;
}

}  // namespace

// The index is the k that NearestThing computes, so the order here and the numbers there have to
// change together.
const SelfControlState::Reaction SelfControlState::kReactions[4] = {OnKeeperNearest, OnShootPointNearest,
                                                                    OnOpponentNearest, OnItemNearest};

int32_t SelfControlState::Enter(CAIAgent& owner) {
    AI_RequestTeamState(owner, TeamAttackState::Instance());
    AI().m_pCurrent = owner.GetPlayer();
    // The shoot point is chosen once per entry and kept until the next one. The distance tests of
    // this state use it, and so does a supporting team-mate, which reads the carrier's point to
    // see whether the shot is near. The current player is set first because the controller works
    // for that player.
    owner.m_ShootPoint = AI().GetShootZonePoint();
    return 1;
}

void SelfControlState::Execute(CAIAgent& owner) {
    if (!AI_InOwnSlot(owner, 0)) return;
    // The order is the priority: evaluation stops at the first rule that acts, so the agent gets
    // one command and its wait is not overwritten by a later rule.
    if (UltimateRule(owner) || NearShootPointRule(owner) || SupporterPassRule(owner, false)) return;
    NearestThing(owner, true);
}

bool SelfControlState::UltimateRule(CAIAgent& owner) {
    CAIControler& ai = AI();
    const int32_t r1 = Match_Random();
    const CGoalKeeper* keeper = ai.GetOpponentGoalKeeper();
    // Needs full fury, a free line to the keeper and one draw in eleven; a draw of 12, for
    // example, leaves remainder 1 and passes.
    if (owner.GetFury() >= 1000.0f && r1 % 11 == 1 && ai.IsPassLineFree(keeper) &&
        owner.m_Tuning.bUseUltimate) {
        owner.UseUltimate(ai.GetGoalShotTarget());
        owner.Wait(60);
        return true;
    }
    return false;
}

bool SelfControlState::NearShootPointRule(CAIAgent& owner) {
    // 2.25 is the square of 1.5 units. Inside that radius the rule always shoots, so neither the
    // supporter pass nor NearestThing is reached there.
    if (!(AIDistSq(owner.GetPos(), owner.m_ShootPoint) < 2.25f)) return false;
    const AITuning& t = owner.m_Tuning;
    const CAIPoint target = AI().GetGoalShotTarget();
    const int32_t r2 = Match_Random();
    // An odd draw with enough fury gives the overhead kick; everything else gives the ordinary
    // shot with noise.
    if (r2 % 2 == 1 && owner.GetFury() >= 710.0f && t.bUseSA) {
        owner.OverHeadKick(target);
        owner.Wait(60);
    } else {
        owner.ShootWithNoise(target);
        owner.Wait(t.nSelfShootingWaitFrames);
    }
    return true;
}

bool SelfControlState::SupporterPassRule(CAIAgent& owner, bool mayBeSelf) {
    // The pass to the supporter, from the own half forward.
    CAIControler& ai = AI();
    const AITuning& t = owner.m_Tuning;
    const CAIPoint p = owner.GetPos();
    const CAIAgent* s = owner.m_pTeamMachine != nullptr ? owner.m_pTeamMachine->m_pSupporter : nullptr;
    if (s == nullptr || (s == &owner && !mayBeSelf) || s->m_pTeamMachine == nullptr) return false;
    const CAIRegion* region = ai.GetRegion(ai.GetRegionAt(p.x, p.z));
    const CAIPoint sp = s->GetPos();
    // The pass has to gain ground: the supporter must be nearer to the carrier's shoot point than
    // the carrier is, and far enough away for a pass. The minimum is a squared distance.
    if (region == nullptr || CAIControler::RegionHalfTest(*region, s->m_pTeamMachine->m_Side != 0) ||
        !(AIDistSq(p, sp) > t.fSelfAutoPassMinDisSq) ||
        !(AIDistSq(sp, owner.m_ShootPoint) < AIDistSq(p, owner.m_ShootPoint)))
        return false;
    // Drawn before the line is tested, so a number is used even when the line is free. Its value
    // only matters for a blocked line.
    const int32_t a = AIRandomInt(0, 4);
    if (ai.IsPassLineFree(s->GetPlayer())) {
        owner.PassToPlayer(s->GetPlayer());
        owner.Wait(t.nSelfAutoPassWaitFrames);
        return true;
    }
    // On a blocked line, only the value 1 tries a kick past the opponent; otherwise the rule
    // declines and the caller goes on to NearestThing.
    if (a != 1) return false;
    const CAIPoint o = CAIControler::PosOf(ai.GetNearestOpponent());
    CAIPoint d = Sub(sp, p);
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    d = Unit(d);
    const int32_t side = AI_SideOf(o, p, d);
    // Keeps the supporter's distance but turns the direction by 35 degrees, the sign depending on
    // the side of the nearest opponent. For a supporter 10 units away the ball is aimed at a point
    // about 6 units beside it.
    d = AITurn(d, AIRadians(side == 1 ? -35.0f : 35.0f));
    owner.ShootWithNoise(CAIPoint{p.x + d.x * length, p.z + d.z * length});
    owner.Wait(6);
    return true;
}

void SelfControlState::NearestThing(CAIAgent& owner, bool itemLimit) {
    CAIControler& ai = AI();
    const CAIPoint p = owner.GetPos();
    const CGoalKeeper* keeper = ai.GetOpponentGoalKeeper();
    const CPlayer* nearest = ai.GetNearestOpponent();
    // Without a keeper the start value is FLT_MAX, so the shoot point or an opponent replaces it
    // and reaction 0 is not chosen.
    float best = keeper != nullptr ? AIDistSq(CAIControler::PosOf(keeper), p) : FLT_MAX;
    int32_t k = 0;
    // Each later candidate must be strictly nearer, so a tie stays with the earlier one. With
    // squared distances of 16 to the keeper and 9 to both the opponent and the shoot point, the
    // opponent wins.
    if (nearest != nullptr && AIDistSq(CAIControler::PosOf(nearest), p) < best) {
        best = AIDistSq(CAIControler::PosOf(nearest), p);
        k = 2;
    }
    if (AIDistSq(owner.m_ShootPoint, p) < best) {
        best = AIDistSq(owner.m_ShootPoint, p);
        k = 1;
    }
    const bool itemRoom = !itemLimit || owner.GetPlayer()->GetHeldItemCount() < 3;
    if (ai.HasItemActor() && itemRoom && ai.GetNearestItemDistSq() < best) k = 3;
    kReactions[k](owner);
}

void SelfControlState::OnKeeperNearest(CAIAgent& owner) {
    owner.Shoot(AI().GetGoalShotTarget());
    owner.Wait(owner.m_Tuning.nSelfKickBallClosestGKWaitFrames);
}

void SelfControlState::OnShootPointNearest(CAIAgent& owner) {
    owner.MoveTo(owner.m_ShootPoint);
    owner.Wait(owner.m_Tuning.nSelfKickBallClosestShootPointWaitFrames);
}

void SelfControlState::OnItemNearest(CAIAgent& owner) {
    owner.MoveTo(AI().GetNearestItemPos());
    owner.Wait(owner.m_Tuning.nSelfMoveToItemBoxWaitFrames);
}

// Under enough threat it first tries to get rid of the ball or dash. If that issues no command, it
// falls through to the movement rules at the end, which always issue one.
void SelfControlState::OnOpponentNearest(CAIAgent& owner) {
    CAIControler& ai = AI();
    const AITuning& t = owner.m_Tuning;
    const CPlayer* nearest = ai.GetNearestOpponent();
    const CAIPoint o = CAIControler::PosOf(nearest), p = owner.GetPos(), sp = owner.m_ShootPoint;
    const CAIPoint toShoot = Sub(sp, p), toOpponent = Sub(o, p);
    // A dot product of vectors that are not normalised, so it grows with both distances. A shoot
    // point 10 units ahead and an opponent 2 units ahead give 20; the same opponent 2 units behind
    // gives -20.
    const float a = toShoot.x * toOpponent.x + toShoot.z * toOpponent.z;
    const float d2 = AIDistSq(p, o);
    if (ai.GetThreat() >= t.nSelfAutoPassThreat) {
        const int32_t weights[2] = {t.nSelfAutoPassProbability, t.nSelfDashProbability};
        const int32_t pick = AIWeightedPick(weights, 2);
        if (pick == 0) {
            const CAIAgent* s =
                owner.m_pTeamMachine != nullptr ? owner.m_pTeamMachine->m_pSupporter : nullptr;
            // A supporter that cannot be reached ends the search: the other team-mates are tried
            // only when the team has no supporter.
            if (s != nullptr) {
                if (ai.IsPassLineFree(s->GetPlayer()) &&
                    AIDistSq(p, s->GetPos()) > t.fSelfThreatAutoPassMinDisSq && t.bUseAutoPass) {
                    owner.PassToPlayer(s->GetPlayer());
                    owner.Wait(t.nSelfThreatAutoPassWaitFrames);
                    return;
                }
            } else {
                // Takes the first team-mate in list order with a free line and enough distance,
                // not the best placed one.
                for (const CPlayer* mate : ai.OwnTeam()) {
                    if (mate == nullptr || mate == owner.GetPlayer()) continue;
                    if (ai.IsPassLineFree(mate) &&
                        AIDistSq(CAIControler::PosOf(mate), p) > t.fSelfThreatAutoPassMinDisSq &&
                        t.bUseAutoPass) {
                        owner.PassToPlayer(mate);
                        owner.Wait(t.nSelfThreatAutoPassWaitFrames);
                        return;
                    }
                }
                if (Match_Random() % 31 == 1) {
                    // Kicks directly away from the opponent, to five times its distance: with the
                    // agent at (0, 0) and the opponent at (2, 0) the target is (-10, 0).
                    owner.Shoot(CAIPoint{p.x - 5.0f * toOpponent.x, p.z - 5.0f * toOpponent.z});
                    owner.Wait(t.nSelfThreatAutoPassWaitFrames);
                    return;
                }
            }
        } else if (owner.GetFury() > float(t.nSelfUseDashMinFury) && t.bUseDash && t.bUseSA) {
            owner.DashTo(sp);
            owner.Wait(t.nSelfUseDashWaitFrames);
            return;
        }
    }
    const CAIPoint n = Unit(toShoot);
    // The side is taken against the path to the shoot point, so it tells which way to swerve off
    // that path.
    const int32_t side = AI_SideOf(o, p, n);
    if (a > t.fSelfFrontAngle) {
        // An opponent in front but still far off does not change the run to the shoot point.
        if (d2 > t.fSelfPayAttentionMinDis) {
            owner.MoveTo(sp);
            owner.Wait(t.nSelfPayAttentionWaitFrames);
            return;
        }
        // The direction to the opponent is turned without being made a unit vector, so the
        // sidestep grows with the opponent's distance: at 2 units and a move factor of 1.5 it is 3
        // units long.
        const CAIPoint v =
            AITurn(toOpponent, AIRadians(side == 1 ? t.fSelfShirkLeftRotateDeg : t.fSelfShirkRightRotateDeg));
        owner.MoveTo(CAIPoint{p.x + v.x * t.fSelfShirkMoveDis, p.z + v.z * t.fSelfShirkMoveDis});
        owner.Wait(t.nSelfShirkWaitFrames);
        return;
    }
    // Here the opponent is not clearly in front. If it is close, the agent swerves from its path
    // by exactly the tuned distance, since n is a unit vector unless the agent stands on its shoot
    // point; otherwise it keeps running.
    if (d2 < t.fSelfBehindShirkMinDis) {
        const CAIPoint v = AITurn(
            n, AIRadians(side == 1 ? t.fSelfBehindShirkLeftRotateDeg : t.fSelfBehindShirkRightRotateDeg));
        owner.MoveTo(CAIPoint{p.x + v.x * t.fSelfBehindShirkMoveDis, p.z + v.z * t.fSelfBehindShirkMoveDis});
        owner.Wait(t.nSelfBehindShirkMovWaitFrames);
        return;
    }
    owner.MoveTo(sp);
    owner.Wait(t.nSelfBehindNoShirkWaitFrames);
}
