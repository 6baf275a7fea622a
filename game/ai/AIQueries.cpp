// The pitch queries of the AI controller: who has the ball for the current player, the nearest
// opponent and the opposing keeper, the threat, free pass lines, support spots, shot targets,
// the shoot zone, and runs kept out of the forbidden regions.

#include <cfloat>
#include <cmath>

#include "actor/ActorList.h"
#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "ai/AIAgent.h"
#include "ai/AIControler.h"
#include "match/MatchRandom.h"

namespace {

constexpr float kTiny = 1.0f / 8388608.0f;  // 2^-23

CAIPoint Minus(const CAIPoint& a, const CAIPoint& b) {
    return CAIPoint{a.x - b.x, a.z - b.z};
}

float Dot(const CAIPoint& a, const CAIPoint& b) {
    return a.x * b.x + a.z * b.z;
}

// A unit vector, or the vector itself when too short to measure.
CAIPoint Unit(const CAIPoint& v) {
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    return length > kTiny ? CAIPoint{v.x / length, v.z / length} : v;
}

int32_t Phase() {
    const CActorWorld* world = ActorWorld();
    return world != nullptr ? world->GetMatchPhase() : ACTOR_PHASE_NONE;
}

// The item physics actors of the mode (thrown items).
template <class Visit>
void ForEachItemActor(Visit visit) {
    const CActorWorld* world = ActorWorld();
    const CActorList* items = world != nullptr ? world->GetItemActorList() : nullptr;
    if (items == nullptr) return;
    for (int32_t i = 0; i < items->GetCount(); ++i) {
        const CActor* actor = items->Get(i);
        if (actor != nullptr && actor->GetType() == ACTORTYPE_ITEM_PHYSICS) visit(*actor);
    }
}

}  // namespace

// Height is dropped. A null actor reads as one standing at (0, 0), so queries that run without a
// current player or a ball still measure, from that point, instead of failing.
CAIPoint CAIControler::PosOf(const CActor* actor) {
    return actor != nullptr ? CAIPoint{actor->m_Position.x, actor->m_Position.z} : CAIPoint{};
}

int32_t CAIControler::AttackOrientation(int32_t team) {
    const int32_t phase = Phase();
    if (phase == ACTOR_PHASE_PLAYING) return team == 0 ? 1 : -1;
    if (phase == ACTOR_PHASE_SECOND_HALF) return team == 1 ? 1 : -1;
    return 0;
}

// The bounds are the squares of 5, 4, 3, 2 and 1 units, and a larger distance scores higher. The
// tests are strict, so exactly 25 scores 90.
int32_t CAIControler::ScoreLineClearance(float d) {
    return d > 25.0f ? 100 : d > 16.0f ? 90 : d > 9.0f ? 70 : d > 4.0f ? 30 : d > 1.0f ? 10 : 3;
}

// The opposite slope to ScoreLineClearance: near scores high. The bounds are the squares of 0.8,
// 1, 1.2, 2, 3, 4 and 5 units. The lowest score is 3, not 0, so FLT_MAX, passed where a distance
// is unknown, still adds 3.
int32_t CAIControler::ScoreCloseness(float d) {
    return d < 0.64f   ? 120
           : d < 1.0f  ? 110
           : d < 1.44f ? 100
           : d < 4.0f  ? 90
           : d < 9.0f  ? 70
           : d < 16.0f ? 30
           : d < 25.0f ? 10
                       : 3;
}

float CAIControler::SegmentDistSq(const CAIPoint& a, const CAIPoint& b, const CAIPoint& o) {
    const CAIPoint ab = Minus(b, a);
    // An o that lies before a or beyond b is measured to that end. When a and b coincide the dot
    // product is 0 and this returns, which keeps the division below from dividing by zero. For a
    // (0, 0), b (4, 0) and o (1, 3), t is 4 / 16 = 0.25, the nearest point is (1, 0) and the
    // result 9.
    if (Dot(ab, Minus(o, a)) <= 0.0f) return AIDistSq(o, a);
    if (Dot(Minus(a, b), Minus(o, b)) <= 0.0f) return AIDistSq(o, b);
    const float t = Dot(ab, Minus(o, a)) / Dot(ab, ab);
    return AIDistSq(o, CAIPoint{a.x + ab.x * t, a.z + ab.z * t});
}

const std::vector<CPlayer*>& CAIControler::OwnTeam() const {
    // Static, because the function returns a reference that has to outlive the call.
    static const std::vector<CPlayer*> none;
    if (m_pCurrent == nullptr) return none;
    return m_pCurrent->m_Side == 0 ? m_HomeList : m_AwayList;
}

const std::vector<CPlayer*>& CAIControler::Opponents() const {
    static const std::vector<CPlayer*> none;
    if (m_pCurrent == nullptr) return none;
    return m_pCurrent->m_Side == 0 ? m_AwayList : m_HomeList;
}

CActor* CAIControler::GetBallHolder() const {
    return m_pBall != nullptr ? m_pBall->m_pHolder : nullptr;
}

CAIPoint CAIControler::GetBallPos() const {
    return PosOf(m_pBall);
}

int32_t CAIControler::GetBallState() const {
    if (m_pBall == nullptr) return 4;
    const CActor* holder = m_pBall->m_pHolder;
    // The null test comes first because a free ball and a missing current player are both null and
    // would otherwise compare equal, giving 0 for a ball nobody holds.
    if (holder != nullptr && holder == m_pCurrent) return 0;
    if (holder == nullptr) return 4;
    for (const CGoalKeeper* keeper : m_Keepers)
        if (keeper == holder) return 3;
    // Keepers are matched before this, so state 3 is reported even without a current player, while
    // a field player's ball then counts as nobody's.
    if (m_pCurrent == nullptr) return 4;
    const bool home = m_HomeSet.count(holder) != 0, away = m_AwaySet.count(holder) != 0;
    if (m_pCurrent->m_Side == 0) return home ? 1 : away ? 2 : 4;
    if (m_pCurrent->m_Side == 1) return home ? 2 : away ? 1 : 4;
    return 4;
}

CPlayer* CAIControler::GetNearestOpponent() const {
    CPlayer* nearest = nullptr;
    float best = FLT_MAX;
    const CAIPoint p = PosOf(m_pCurrent);
    for (CPlayer* o : Opponents()) {
        if (o == nullptr) continue;
        const float d = AIDistSq(PosOf(o), p);
        // Strict, so of two equally near opponents the one registered first wins, which keeps the
        // choice the same on every peer.
        if (d < best) {
            best = d;
            nearest = o;
        }
    }
    return nearest;
}

CGoalKeeper* CAIControler::GetOpponentGoalKeeper() const {
    if (m_pCurrent == nullptr) return nullptr;
    for (CGoalKeeper* keeper : m_Keepers)
        if (keeper != nullptr && keeper->m_Side != m_pCurrent->m_Side) return keeper;
    return nullptr;
}

// Sums over all opponents, so distant ones count a little too: squared distances 0.5, 5 and 30
// give 120 + 70 + 3 = 193.
int32_t CAIControler::GetThreat() const {
    int32_t threat = 0;
    const CAIPoint p = PosOf(m_pCurrent);
    for (const CPlayer* o : Opponents())
        if (o != nullptr) threat += ScoreCloseness(AIDistSq(PosOf(o), p));
    return threat;
}

bool CAIControler::IsPassLineFree(const CActor* target) const {
    if (target == nullptr) return true;
    const CAIPoint p = PosOf(m_pCurrent);
    const CAIPoint u = Unit(Minus(PosOf(target), p));
    const CAIPoint n{-u.z, u.x};
    for (const CPlayer* o : Opponents()) {
        if (o == nullptr) continue;
        const CAIPoint d = Minus(PosOf(o), p);
        // n is the normal of the pass direction, so this is a corridor reaching 2 units to either
        // side, open at the far end: with the player at (0, 0) and the target at (5, 0), an
        // opponent at (8, 1) blocks it as well. If the target stands exactly on the player, u is
        // zero, the second test fails and the line is free.
        if (std::fabs(Dot(n, d)) < 2.0f && Dot(u, d) > 0.0f) return false;
    }
    return true;
}

int32_t CAIControler::LineScore(const CAIPoint& from, const CAIPoint& centre) const {
    int32_t sum = 0;
    const CAIPoint toCentre = Minus(centre, from);
    for (const CPlayer* o : Opponents()) {
        if (o == nullptr) continue;
        const CAIPoint op = PosOf(o);
        // Each of these two tests ends the scan and keeps the sum so far: an opponent behind the
        // start, or one short of the centre and within 2 units of it. Opponents later in the list
        // then add nothing, so registration order is part of the result and has to match on all
        // peers.
        if (Dot(toCentre, Minus(op, from)) < 0.0f) break;
        if (Dot(toCentre, Minus(op, centre)) < -0.2f && AIDistSq(op, centre) < 4.0f) break;
        sum += ScoreLineClearance(SegmentDistSq(from, centre, op));
    }
    return sum;
}

// Ranks each region of one half by how clear the line from the ball holder is and how near its
// centre lies to the holder's shoot point. With a free ball it returns true and leaves out
// untouched, so the caller needs a value there beforehand; it returns false when the holder is not
// in the current player's team.
bool CAIControler::CalcBestSupportSpot(CAIPoint& out) {
    const CActor* holder = GetBallHolder();
    if (holder == nullptr) return true;
    if (m_pCurrent == nullptr) return false;
    const std::set<const CActor*>& own = m_pCurrent->m_Side == 0 ? m_HomeSet : m_AwaySet;
    if (own.count(holder) == 0) return false;
    int32_t best = INT32_MIN;
    const CAIPoint h = PosOf(holder);
    const bool flag = holder->m_Side != 0;
    const CAIAgent* agent =
        holder->GetType() == ACTORTYPE_PLAYER ? AI_AgentOf(static_cast<const CPlayer*>(holder)) : nullptr;
    for (auto& entry : m_Regions) {
        CAIRegion& region = entry.second;
        if (!RegionHalfTest(region, flag)) continue;
        const CAIPoint s{region.m_fCentreX, region.m_fCentreZ};
        int32_t sum = LineScore(h, s);
        // A holder without an AI agent has no shoot point. FLT_MAX then adds the same 3 to every
        // region, so the line score alone decides.
        sum += ScoreCloseness(agent != nullptr ? AIDistSq(s, agent->m_ShootPoint) : FLT_MAX);
        // Equal sums keep the earlier region in map order, the one with the lower key. m_Score is
        // written just for regions that took the lead during the scan; the rest keep their former
        // value.
        if (sum > best) {
            out = s;
            best = sum;
            region.m_Score = sum;
        }
    }
    return true;
}

bool CAIControler::CalcBestSpotNear(CAIPoint& out, float x, float z, bool half) {
    int32_t best = INT32_MIN;
    const CAIPoint p{x, z};
    for (auto& entry : m_Regions) {
        CAIRegion& region = entry.second;
        if (!RegionHalfTest(region, half)) continue;
        const CAIPoint s{region.m_fCentreX, region.m_fCentreZ};
        const int32_t sum = LineScore(p, s) + ScoreCloseness(AIDistSq(s, p));
        if (sum > best) {
            // The jitter takes two draws each time a region takes the lead, not once at the end:
            // sums of 103, 90 and 120 in scan order cost four draws. Moving it behind the loop, or
            // changing the order or the strict test, would shift every later draw of the match.
            // The ranking itself uses the exact centre.
            out = AIJitter(s, 1.5f);
            region.m_Score = sum;
            best = sum;
        }
    }
    return true;
}

namespace {

// Where segment p->q crosses a->b, strictly inside both; t along p->q.
bool Crossing(const CAIPoint& p, const CAIPoint& q, const CAIPoint& a, const CAIPoint& b, float& t) {
    const CAIPoint r = Minus(q, p), s = Minus(b, a);
    const float denominator = r.x * s.z - r.z * s.x;
    if (denominator == 0.0f) return false;
    const CAIPoint ap = Minus(a, p);
    t = (ap.x * s.z - ap.z * s.x) / denominator;
    const float u = (ap.x * r.z - ap.z * r.x) / denominator;
    return t > 0.0f && t < 1.0f && u > 0.0f && u < 1.0f;
}

}  // namespace

bool CAIControler::ClipToForbiddenRegions(const CAIPoint& from, CAIPoint& to) const {
    float best = FLT_MAX;
    CAIPoint clipped = to;
    const float length = std::sqrt(AIDistSq(to, from));
    for (const CAIRegion& r : m_Forbidden) {
        // Only a region holding the destination strictly inside clips the run; one merely crossed
        // on the way does not. If from lies inside too, no edge is crossed and that region leaves
        // the destination alone.
        if (!(to.x > r.m_fLeft && to.x < r.m_fRight && to.z > r.m_fTop && to.z < r.m_fBottom)) continue;
        const CAIPoint lt{r.m_fLeft, r.m_fTop}, rt{r.m_fRight, r.m_fTop}, lb{r.m_fLeft, r.m_fBottom},
            rb{r.m_fRight, r.m_fBottom};
        const CAIPoint edges[4][2] = {{lt, rt}, {lt, lb}, {lb, rb}, {rt, rb}};
        for (const auto& edge : edges) {
            float t = 0.0f;
            if (!Crossing(from, to, edge[0], edge[1], t)) continue;
            const float distance = length * t;
            if (distance < best) {
                best = distance;
                clipped = CAIPoint{from.x + (to.x - from.x) * t, from.z + (to.z - from.z) * t};
            }
        }
    }
    // Written after the loop, so each region is tested against the original destination and the
    // crossing nearest to from wins. A run from (0, 0) to (4, 0) into a region whose left edge is
    // x = 3 has t = 0.75 and ends at (3, 0).
    to = clipped;
    return true;
}

CAIPoint CAIControler::GetGoalShotTarget() const {
    const CGoalKeeper* keeper = GetOpponentGoalKeeper();
    if (keeper == nullptr) return CAIPoint{};
    const CAIPoint g = PosOf(keeper);
    const float hz = keeper->m_HomePosition.z, lo = hz - 2.0f, hi = hz + 2.0f;
    // Three draws in a fixed order: the side, the strip, the place within the strip. Reordering
    // them changes the shot on a replay.
    const float u1 = AIRandomUnit();
    const int32_t weights[4] = {1, 2, 3, 4};
    const int32_t k = AIWeightedPick(weights, 4);
    const float w = g.z - lo;
    const float u2 = AIRandomUnit();
    // The side is chosen in proportion to the room the keeper leaves in the 4-unit span: standing
    // 1 above its middle, w is 3 and the lower side has a 3 in 4 chance. That side is cut into
    // four strips, and the weights favour the one farthest from the keeper. With k = 3 and u2 =
    // 0.5 the shot goes 3.5 × 0.75 = 2.625 below the keeper.
    const float z =
        w * 0.25f > u1 ? g.z - (u2 + float(k)) * (w * 0.25f) : g.z + (u2 + float(k)) * ((hi - g.z) * 0.25f);
    return CAIPoint{g.x, z};
}

CAIPoint CAIControler::GetShootZonePoint() const {
    const int32_t team = m_pCurrent != nullptr ? m_pCurrent->m_Side : 0;
    const int32_t orientation = AttackOrientation(team);
    const bool forward = orientation > 0 || (orientation == 0 && team == 1);
    const CAIPoint& l = m_ShootZoneLT;
    const CAIPoint& r = m_ShootZoneRB;
    // Mirroring negates both corners and swaps them, so x1 and z1 still come from the smaller side
    // when LT holds the smaller coordinates. Outside the two halves, team 1 gets the zone as
    // stored and any other team the mirrored one.
    const float x1 = forward ? l.x : -r.x, z1 = forward ? l.z : -r.z;
    const float x2 = forward ? r.x : -l.x, z2 = forward ? r.z : -l.z;
    const int32_t w = int32_t(x1 - x2), d = int32_t(z1 - z2);
    const int32_t dx = w != 0 ? ((Match_Random() % 4901) + 100) % w : int32_t(x1);
    const int32_t dz = d != 0 ? ((Match_Random() % 4901) + 100) % d : int32_t(z1);
    return CAIPoint{x2 + float(dx), z2 + float(dz)};
}

bool CAIControler::IsBallPastShootLine() const {
    if (m_pCurrent == nullptr) return false;
    const float b = GetBallPos().x, r = m_ShootZoneRB.x;
    const int32_t team = m_pCurrent->m_Side;
    switch (Phase()) {
        case ACTOR_PHASE_SECOND_HALF:
            return team == 0 ? b > r : b <= r;
        case ACTOR_PHASE_PLAYING:
            return team == 0 ? b < -r : b >= -r;
        default:
            return false;
    }
}

bool CAIControler::HasItemActor() const {
    bool found = false;
    ForEachItemActor([&found](const CActor&) { found = true; });
    return found;
}

float CAIControler::GetNearestItemDistSq() const {
    float best = FLT_MAX;
    const CAIPoint p = PosOf(m_pCurrent);
    ForEachItemActor([&](const CActor& item) {
        const float d = AIDistSq(PosOf(&item), p);
        if (d < best) best = d;
    });
    return best;
}

// Without an item this gives (0, 0), which an item could also occupy; HasItemActor tells the two
// apart. The strict test matches GetNearestItemDistSq, so both settle on the same item.
CAIPoint CAIControler::GetNearestItemPos() const {
    float best = FLT_MAX;
    CAIPoint at;
    const CAIPoint p = PosOf(m_pCurrent);
    ForEachItemActor([&](const CActor& item) {
        const float d = AIDistSq(PosOf(&item), p);
        if (d < best) {
            best = d;
            at = PosOf(&item);
        }
    });
    return at;
}

int32_t CAIControler::GetRegionAt(float x, float z) const {
    for (const auto& entry : m_Regions) {
        const CAIRegion& r = entry.second;
        // Strict on all four sides: a point exactly on an edge belongs to neither neighbour and
        // can give -1 even in the middle of the grid.
        if (r.m_fLeft < x && x < r.m_fRight && r.m_fTop < z && z < r.m_fBottom) return r.m_Id;
    }
    return -1;
}

CAIRegion* CAIControler::GetRegion(int32_t id) {
    const auto found = m_Regions.find(id);
    // Map entries do not move, so the pointer holds until its entry is erased.
    return found != m_Regions.end() ? &found->second : nullptr;
}

int32_t CAIControler::GetAttackColumn(const CAIPoint& point) const {
    const int32_t orientation = m_pCurrent != nullptr ? AttackOrientation(m_pCurrent->m_Side) : 0;
    if (orientation == 0) return 2;
    if (point.x > 3.0f) return orientation > 0 ? 0 : 1;
    if (point.x < -3.0f) return orientation > 0 ? 1 : 0;
    return 2;
}

CAIPoint CAIControler::GetRandomOffset(int32_t kind) const {
    const int32_t orientation = m_pCurrent != nullptr ? AttackOrientation(m_pCurrent->m_Side) : 0;
    if (kind != 0 || orientation == 0) return CAIPoint{};
    const float u1 = AIRandomUnit();
    const float u2 = AIRandomUnit();
    return CAIPoint{orientation > 0 ? 3.0f + 10.0f * u1 : 3.0f - 10.0f * u1, 10.0f * u2};
}
