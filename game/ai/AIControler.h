#pragma once

// The one object through which the computer-controlled players see the match as a whole: the
// ball, the players of each team (in registration order, the order of every team loop), the
// goalkeepers, the map's AI zones (the shoot zone and the forbidden regions, "AIConfig.xml"),
// the fixed grid of pitch regions, and one role machine per team that hands the agents their
// roles (supporter, marker, chaser). The agents' control states ask it every question about
// the pitch (AIQueries.cpp).
//
// A process-wide singleton. A match mode resets it and fills it while building a stage, steps
// it once per simulated frame, and resets it again before it releases the stage's actors: the
// controller holds plain pointers to players, keepers and the ball and owns none of them.
//
// Lockstep: every answer depends only on the match state and the shared generator; what it
// holds that decides play (the machines, the agents' states and waits) enters the frame hash,
// to which the controller adds itself. Main thread only.

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "ai/AIRandom.h"
#include "ai/SharedState.h"
#include "match/MatchHash.h"

class CActor;
class CAIAgent;
class CBall;
class CGoalKeeper;
class CPlayer;
class ControlStateMachine;

// A rectangle of the pitch: the top edge has the smaller z.
struct CAIRegion {
    float m_fLeft = 0.0f, m_fTop = 0.0f, m_fRight = 0.0f, m_fBottom = 0.0f;
    float m_fCentreX = 0.0f, m_fCentreZ = 0.0f;
    int32_t m_Id = 0;
    bool m_bHalf = false;
    int32_t m_Score = 0;
};

// A state of a team's role machine (its owner is the machine).
class CTeamControlState {
public:
    virtual ~CTeamControlState() = default;
    virtual const char* GetName() const = 0;
    virtual int32_t Enter(ControlStateMachine& owner) = 0;
    virtual void Execute(ControlStateMachine& owner) = 0;
    virtual void Exit(ControlStateMachine& /*owner*/) {}
    virtual bool OnMessage(ControlStateMachine& /*owner*/, int32_t /*message*/) { return true; }
};

class ControlStateMachine {
public:
    // Nothing without a state; a running wait counts up to its length first.
    void Update();
    // The new state's Enter result; 0 (and nothing) for the state already current.
    int32_t ChangeState(CTeamControlState* state);
    // Clears the wait, then ChangeState: also the current state runs on the next update.
    int32_t Request(CTeamControlState* state);
    void Wait(int32_t frames);
    void Clear();
    uint64_t HashState(uint64_t hash) const;

    int32_t m_WaitCounter = 0;
    int32_t m_WaitLength = 0;
    bool m_bWaiting = false;
    CAIAgent* m_pSupporter = nullptr;
    CTeamControlState* m_pState = nullptr;
    int32_t m_Side = 0;
};

// The team states: the attack hands out supporters, the defence a chaser and markers.
class TeamAttackState : public CSharedState<TeamAttackState, CTeamControlState> {
public:
    const char* GetName() const override { return "TeamAttackState"; }
    int32_t Enter(ControlStateMachine& owner) override;
    void Execute(ControlStateMachine& owner) override;
};

class TeamDefendState : public CSharedState<TeamDefendState, CTeamControlState> {
public:
    const char* GetName() const override { return "TeamDefendState"; }
    int32_t Enter(ControlStateMachine& owner) override;
    void Execute(ControlStateMachine& owner) override;
};

class CAIControler : public CMatchHashSource {
public:
    static constexpr int32_t kColumns = 18;
    static constexpr int32_t kRows = 10;
    static constexpr int32_t kRoleWait = 90;

    static CAIControler& GetInstance();
    ~CAIControler() override;
    CAIControler(const CAIControler&) = delete;
    CAIControler& operator=(const CAIControler&) = delete;

    // No ball, no current player, no players, keepers or machines' states; the grid afresh.
    // The zones stay. A mode calls it before it destroys the actors of a match.
    void Reset();
    // The zones of the map from "Resource/xml/<file>"; the forbidden regions are emptied first.
    // A point that is no "x,z" of two numbers is reported with the file and element: a shoot
    // zone's corner takes the corner of the zone in front of the goal (SetPitch), a forbidden
    // region's leaves the region out.
    bool LoadMapConfig(const char* file, int32_t mapId);
    // The pitch the zones are for: the goals' line (the larger distance of a goal from the centre
    // along x) and half the width of their mouths.
    void SetPitch(float goalLine, float goalHalfWidth);
    // The zones as a fresh controller has them: shoot zone and corners (0, 0), no forbidden
    // region. A match starts from these, so that a map without zones of its own plays the same
    // whatever map the process played before.
    void ClearZones();
    void AddHomePlayer(CPlayer* player);
    void AddAwayPlayer(CPlayer* player);
    void AddGoalKeeper(CGoalKeeper* keeper);
    void SetBall(CBall* ball) { m_pBall = ball; }
    // The home machine's step, then the away machine's.
    void Update();
    // Every region's half flag inverted.
    void FlipRegionHalves();
    // The half flags for the ends the teams play to: as built (the columns from x = -18 to
    // x = 2 carry the flag) in the first half, inverted in the second. The team-0 half of the
    // support and free-ball spots is then the one it attacks, as the forward orientation of
    // the shoot zone and the attack columns has it.
    void SetRegionHalves(bool secondHalf);
    uint64_t HashState(uint64_t hash) const override;

    // ---- The pitch queries (AIQueries.cpp); "current player" is m_pCurrent ----
    CActor* GetBallHolder() const;
    CAIPoint GetBallPos() const;
    // 0 the current player holds the ball, 1 a team-mate, 2 an opponent, 3 a goalkeeper, 4 nobody.
    int32_t GetBallState() const;
    CPlayer* GetNearestOpponent() const;
    CGoalKeeper* GetOpponentGoalKeeper() const;
    int32_t GetThreat() const;
    bool IsPassLineFree(const CActor* target) const;
    bool CalcBestSupportSpot(CAIPoint& out);
    bool CalcBestSpotNear(CAIPoint& out, float x, float z, bool half);
    bool ClipToForbiddenRegions(const CAIPoint& from, CAIPoint& to) const;
    CAIPoint GetGoalShotTarget() const;
    CAIPoint GetShootZonePoint() const;
    bool IsBallPastShootLine() const;
    bool HasItemActor() const;
    float GetNearestItemDistSq() const;
    CAIPoint GetNearestItemPos() const;
    int32_t GetRegionAt(float x, float z) const;
    // The attack column of a point for the current player's attack direction: 0 ahead (x
    // beyond 3 toward the attack), 1 behind (beyond -3), 2 between; 2 outside the halves.
    int32_t GetAttackColumn(const CAIPoint& point) const;
    // Kind 0: a spread point ahead of the centre line (two draws); (0, 0) without draws
    // outside the halves and for any other kind.
    CAIPoint GetRandomOffset(int32_t kind) const;
    CAIRegion* GetRegion(int32_t id);
    static bool RegionHalfTest(const CAIRegion& region, bool flag) {
        return flag ? region.m_bHalf : !region.m_bHalf;
    }
    // The current player's team list and the other's (empty without a current player).
    const std::vector<CPlayer*>& OwnTeam() const;
    const std::vector<CPlayer*>& Opponents() const;
    // +1 forward, -1 mirrored, 0 in any other phase, for a team.
    static int32_t AttackOrientation(int32_t team);
    static int32_t ScoreLineClearance(float distSq);
    static int32_t ScoreCloseness(float distSq);
    static float SegmentDistSq(const CAIPoint& a, const CAIPoint& b, const CAIPoint& o);
    static CAIPoint PosOf(const CActor* actor);

    std::map<int32_t, CAIRegion> m_Regions;
    std::vector<CAIRegion> m_Forbidden;
    CAIPoint m_ShootZoneLT, m_ShootZoneRB, m_MapLeftTop, m_MapRightBottom;
    float m_fGoalLine = 0.0f;
    float m_fGoalHalfWidth = 0.0f;
    CBall* m_pBall = nullptr;
    CPlayer* m_pCurrent = nullptr;
    ControlStateMachine m_Home, m_Away;
    // Membership only; every loop goes over the lists.
    std::set<const CActor*> m_HomeSet, m_AwaySet;
    std::vector<CPlayer*> m_HomeList, m_AwayList;
    // In registration order.
    std::vector<CGoalKeeper*> m_Keepers;

private:
    // One per game context, made on first use (GetInstance).
    friend class CGameContext;
    CAIControler();
    void BuildRegions();
    static bool BuiltHalf(const CAIRegion& region) { return region.m_fLeft <= 0.0f; }
    // The scan of opponents for a region centre seen from a point: the sum of their line scores.
    int32_t LineScore(const CAIPoint& from, const CAIPoint& centre) const;
};

// The agent of a player when it is an AI agent; null otherwise.
CAIAgent* AI_AgentOf(const CPlayer* player);
// The one controller, as the states and rules reach it.
inline CAIControler& AI() {
    return CAIControler::GetInstance();
}
