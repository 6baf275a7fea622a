// The AI controller: the region grid, the map's zones, the registration of players, keepers and
// ball, the teams' role machines with the attack and defence states, and the frame hash.

#include "ai/AIControler.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "ai/AIAgent.h"
#include "data/DataTableReader.h"
#include "state/GameContext.h"

namespace {

// Two numbers "x,z", each finite and within any pitch. Anything else (a missing comma, a word,
// a number beyond any pitch: a damaged file) is reported with the file and element and gives
// `fallback`, what is named `instead` in the report; a missing one gives it unreported.
CAIPoint Pair(CDataRow& row, const char* name, const CAIPoint& fallback, const char* instead) {
    // Both halves must be numbers to their last character: "3.5,-2" gives (3.5, -2), while
    // "3.5m,-2", "3.5," and "3,4,5" are refused. The second comma has to be looked for by itself;
    // the first part is cut at the first comma and would read cleanly.
    const char* text = row.Text(name);
    if (text == nullptr) return fallback;
    const std::string value(text);
    const size_t comma = value.find(',');
    char* end = nullptr;
    double x = 0.0, z = 0.0;
    bool usable = comma != std::string::npos && value.find(',', comma + 1) == std::string::npos;
    if (usable) {
        const std::string first = value.substr(0, comma), second = value.substr(comma + 1);
        x = std::strtod(first.c_str(), &end);
        usable = end != first.c_str() && *end == '\0';
        z = std::strtod(second.c_str(), &end);
        usable = usable && end != second.c_str() && *end == '\0';
    }
    constexpr double kLimit = 100000.0;
    // strtod accepts "nan" and "inf" as numbers. A NaN compares false with the limit, so without
    // the isfinite tests it would pass as a coordinate.
    if (!usable || !std::isfinite(x) || !std::isfinite(z) || std::fabs(x) > kLimit || std::fabs(z) > kLimit) {
        row.Report("%s \"%s\" is not a usable point \"x,z\"; %s (%g, %g) is taken", name, text, instead,
                   double(fallback.x), double(fallback.z));
        return fallback;
    }
    return CAIPoint{float(x), float(z)};
}

// A corner of no region (no pitch reaches it).
constexpr float kNoCorner = 1e30f;

// An agent enters the hash as its player's slot, since a pointer's value differs from one peer to
// the next; -1 stands for no agent or no player.
uint64_t HashAgentRef(uint64_t hash, const CAIAgent* agent) {
    const CPlayer* player = agent != nullptr ? agent->GetPlayer() : nullptr;
    return MatchHash_I32(hash, player != nullptr ? player->GetSlot() : -1);
}

}  // namespace

// ---- The role machines ----

void ControlStateMachine::Update() {
    // Wait(3) makes the next three calls count up and return; the fourth clears the flag and runs
    // the state. Wait(0) lets the state run on the very next call.
    if (m_pState == nullptr) return;
    if (m_bWaiting) {
        if (m_WaitCounter < m_WaitLength) {
            ++m_WaitCounter;
            return;
        }
        m_bWaiting = false;
    }
    m_pState->Execute(*this);
}

// Asking for the current state changes nothing and gives 0, with neither Exit nor Enter. Otherwise
// the old state's Exit runs while m_pState still names it, and the new one is in place before its
// Enter. Null is allowed and leaves the machine idle.
int32_t ControlStateMachine::ChangeState(CTeamControlState* state) {
    if (state == m_pState) return 0;
    if (m_pState != nullptr) m_pState->Exit(*this);
    m_pState = state;
    return state != nullptr ? state->Enter(*this) : 0;
}

// The wait is dropped before the change, so even a request for the state already running has an
// effect: its Execute, and with it the dealing of roles, comes on the next Update instead of after
// the rest of the wait.
int32_t ControlStateMachine::Request(CTeamControlState* state) {
    m_bWaiting = false;
    m_WaitCounter = 0;
    m_WaitLength = 0;
    return ChangeState(state);
}

void ControlStateMachine::Wait(int32_t frames) {
    m_bWaiting = true;
    m_WaitCounter = 0;
    m_WaitLength = frames;
}

// The state is dropped without its Exit, and Update then does nothing until a new state is given.
// m_Side is left alone, which is why Reset sets it separately.
void ControlStateMachine::Clear() {
    m_WaitCounter = 0;
    m_WaitLength = 0;
    m_bWaiting = false;
    m_pSupporter = nullptr;
    m_pState = nullptr;
}

uint64_t ControlStateMachine::HashState(uint64_t hash) const {
    hash = MatchHash_Text(hash, m_pState != nullptr ? m_pState->GetName() : "");
    hash = MatchHash_I32(hash, m_WaitCounter);
    hash = MatchHash_I32(hash, m_WaitLength);
    hash = MatchHash_I32(hash, int32_t(m_bWaiting));
    hash = HashAgentRef(hash, m_pSupporter);
    return MatchHash_I32(hash, m_Side);
}

namespace {

const std::vector<CPlayer*>& TeamOf(int32_t side) {
    const CAIControler& ai = CAIControler::GetInstance();
    return side == 0 ? ai.m_HomeList : ai.m_AwayList;
}

}  // namespace

int32_t TeamAttackState::Enter(ControlStateMachine& owner) {
    owner.m_pSupporter = nullptr;
    owner.m_WaitCounter = 0;
    owner.m_WaitLength = 0;
    owner.m_bWaiting = false;
    return 1;
}

// Every agent of the team except the ball holder's becomes a supporter; the holder's role stays as
// it was. m_pSupporter is overwritten on each pass, so it ends as the last such agent in
// registration order.
void TeamAttackState::Execute(ControlStateMachine& owner) {
    const CActor* holder = CAIControler::GetInstance().GetBallHolder();
    for (CPlayer* player : TeamOf(owner.m_Side)) {
        CAIAgent* agent = AI_AgentOf(player);
        if (agent == nullptr || player == holder) continue;
        agent->m_Role = CAIAgent::ROLE_SUPPORTER;
        owner.m_pSupporter = agent;
    }
    owner.Wait(CAIControler::kRoleWait);
}

// Entering either state clears the same supporter and wait, so the attack state's Enter is
// borrowed; the owner's current state remains this one.
int32_t TeamDefendState::Enter(ControlStateMachine& owner) {
    return TeamAttackState::Instance().Enter(owner);
}

// Deals one chaser, the agent nearest the ball holder, and makes the rest markers. With nobody on
// the ball there is no chaser and all the team's agents mark.
void TeamDefendState::Execute(ControlStateMachine& owner) {
    const CActor* holder = CAIControler::GetInstance().GetBallHolder();
    const std::vector<CPlayer*>& own = TeamOf(owner.m_Side);
    CAIAgent* chaser = nullptr;
    if (holder != nullptr) {
        const CAIPoint h = CAIControler::PosOf(holder);
        float best = FLT_MAX;
        for (CPlayer* player : own) {
            CAIAgent* agent = AI_AgentOf(player);
            if (agent == nullptr) continue;
            const float d = AIDistSq(CAIControler::PosOf(player), h);
            // Squared distances order the same as real ones. The strict comparison gives a tie to
            // the player registered first, so the choice does not hang on anything but list order.
            if (d < best) {
                best = d;
                chaser = agent;
            }
        }
        if (chaser != nullptr) chaser->m_Role = CAIAgent::ROLE_CHASER;
    }
    // All markers share one target: the first opponent in registration order who does not hold the
    // ball, or null if there is none. The chaser's own m_pMarkTarget is not touched.
    CPlayer* target = nullptr;
    for (CPlayer* other : TeamOf(owner.m_Side == 0 ? 1 : 0))
        if (other != holder) {
            target = other;
            break;
        }
    for (CPlayer* player : own) {
        CAIAgent* agent = AI_AgentOf(player);
        if (agent == nullptr || agent == chaser) continue;
        agent->m_Role = CAIAgent::ROLE_MARKER;
        agent->m_pMarkTarget = target;
    }
    owner.Wait(CAIControler::kRoleWait);
}

// ---- The controller ----

CAIControler& CAIControler::GetInstance() {
    return OrvoGameContext().Part<CAIControler>();
}

CAIControler::CAIControler() {
    Reset();
    MatchHash_Register(this);
}

CAIControler::~CAIControler() {
    MatchHash_Unregister(this);
}

// Lays a grid of 2 by 2 squares starting at (-18, -10). Column 3, row 4 spans x -12 to -10 and z
// -2 to 0, with centre (-11, -1) and id 34. The id stays unique only while there are at most ten
// rows.
void CAIControler::BuildRegions() {
    m_Regions.clear();
    for (int32_t c = 0; c < kColumns; ++c)
        for (int32_t r = 0; r < kRows; ++r) {
            CAIRegion region;
            region.m_fLeft = float(c * 2 - 18);
            region.m_fRight = region.m_fLeft + 2.0f;
            region.m_fTop = float(r * 2 - 10);
            region.m_fBottom = region.m_fTop + 2.0f;
            region.m_fCentreX = (region.m_fLeft + region.m_fRight) / 2.0f;
            region.m_fCentreZ = (region.m_fTop + region.m_fBottom) / 2.0f;
            region.m_Id = c * 10 + r;
            region.m_bHalf = BuiltHalf(region);
            m_Regions[region.m_Id] = region;
        }
}

// Forgets the players, keepers and ball without deleting them, and rebuilds the grid with its
// halves as built. The pitch measures, zones and forbidden regions are kept.
void CAIControler::Reset() {
    m_pBall = nullptr;
    m_pCurrent = nullptr;
    m_HomeSet.clear();
    m_AwaySet.clear();
    m_HomeList.clear();
    m_AwayList.clear();
    m_Keepers.clear();
    m_Home.Clear();
    m_Away.Clear();
    m_Home.m_Side = 0;
    m_Away.m_Side = 1;
    BuildRegions();
}

// To be called before LoadMapConfig, which derives its fallback shoot zone from these values: a
// goal line of 20 and a half width of 3 give the corners (14, 3) and (10, -3).
void CAIControler::SetPitch(float goalLine, float goalHalfWidth) {
    m_fGoalLine = goalLine;
    m_fGoalHalfWidth = goalHalfWidth;
}

void CAIControler::ClearZones() {
    m_ShootZoneLT = CAIPoint{0.0f, 0.0f};
    m_ShootZoneRB = CAIPoint{0.0f, 0.0f};
    m_MapLeftTop = CAIPoint{0.0f, 0.0f};
    m_MapRightBottom = CAIPoint{0.0f, 0.0f};
    m_Forbidden.clear();
}

bool CAIControler::LoadMapConfig(const char* file, int32_t mapId) {
    // Emptied before the file is opened, so a failed load does not leave the forbidden regions of
    // an earlier map in force.
    m_Forbidden.clear();
    CDataRows document;
    CDataRow root;
    if (file == nullptr || !document.ParseDocument(std::string("Resource/xml/") + file, "AIConfig") ||
        !document.Read(0, root))
        return false;
    CDataRows maps;
    root.Children("MapInfo", maps);
    CDataRow entry;
    for (unsigned i = 0; i < maps.Count(); ++i) {
        if (!maps.Read(i, entry) || entry.Decimal("Id") != mapId) continue;
        // A damaged corner of the shoot zone takes the corner of the zone in front of the goal,
        // six to ten short of its line and as wide as its mouth, where a shot is taken.
        const CAIPoint lt{m_fGoalLine - 6.0f, m_fGoalHalfWidth}, rb{m_fGoalLine - 10.0f, -m_fGoalHalfWidth};
        const char* zone = "the corner of the zone in front of the goal";
        m_ShootZoneLT = Pair(entry, "ShootZoneLT", lt, zone);
        m_ShootZoneRB = Pair(entry, "ShootZoneRB", rb, zone);
        const char* nothing = "nothing reads it:";
        m_MapLeftTop = Pair(entry, "MapLeftTop", CAIPoint{}, nothing);
        m_MapRightBottom = Pair(entry, "MapRightBottom", CAIPoint{}, nothing);
        CDataRows regions;
        entry.Children("ForbiddenRegion", regions);
        CDataRow row;
        for (unsigned j = 0; j < regions.Count(); ++j) {
            if (!regions.Read(j, row)) continue;
            // A region of a damaged corner is left out: no region is safer than a wrong one.
            const CAIPoint none{kNoCorner, kNoCorner};
            const CAIPoint lt = Pair(row, "LeftTopCorner", none, "the region is left out;");
            const CAIPoint rb = Pair(row, "RightBottomCorner", none, "the region is left out;");
            // Testing x is enough: Pair gives either the whole fallback or two values within
            // 100000, which cannot equal kNoCorner. An absent corner also drops the region, though
            // without a report.
            if (lt.x == kNoCorner || rb.x == kNoCorner) continue;
            CAIRegion region;
            region.m_fLeft = lt.x;
            region.m_fTop = lt.z;
            region.m_fRight = rb.x;
            region.m_fBottom = rb.z;
            region.m_fCentreX = (lt.x + rb.x) / 2.0f;
            region.m_fCentreZ = (lt.z + rb.z) / 2.0f;
            m_Forbidden.push_back(region);
        }
        return true;
    }
    root.Report("has no MapInfo of Id %d; the AI has no zones on this map", int(mapId));
    return false;
}

// The list keeps registration order, which the role states and the frame hash walk, so every peer
// must add players in the same order. The player's agent has to be attached beforehand, or it gets
// no team machine here.
void CAIControler::AddHomePlayer(CPlayer* player) {
    if (player == nullptr) return;
    m_HomeSet.insert(player);
    m_HomeList.push_back(player);
    if (CAIAgent* agent = AI_AgentOf(player)) agent->m_pTeamMachine = &m_Home;
}

void CAIControler::AddAwayPlayer(CPlayer* player) {
    if (player == nullptr) return;
    m_AwaySet.insert(player);
    m_AwayList.push_back(player);
    if (CAIAgent* agent = AI_AgentOf(player)) agent->m_pTeamMachine = &m_Away;
}

void CAIControler::AddGoalKeeper(CGoalKeeper* keeper) {
    if (keeper == nullptr) return;
    for (const CGoalKeeper* known : m_Keepers)
        if (known == keeper) return;
    m_Keepers.push_back(keeper);
}

void CAIControler::Update() {
    m_Home.Update();
    m_Away.Update();
}

// Relative to the present halves, so a second call undoes the first; SetRegionHalves gives the
// same result however often it is called.
void CAIControler::FlipRegionHalves() {
    for (auto& entry : m_Regions) entry.second.m_bHalf = !entry.second.m_bHalf;
}

void CAIControler::SetRegionHalves(bool secondHalf) {
    // Unequal means exactly one is true: the built half stands in the first half of the match and
    // is inverted in the second.
    for (auto& entry : m_Regions) entry.second.m_bHalf = BuiltHalf(entry.second) != secondHalf;
}

uint64_t CAIControler::HashState(uint64_t hash) const {
    hash = m_Home.HashState(hash);
    hash = m_Away.HashState(hash);
    hash = MatchHash_I32(hash, m_pCurrent != nullptr ? m_pCurrent->GetSlot() : -1);
    uint32_t halves = 0;
    // The count alone would miss a flip if both halves hold equally many regions, so the side of
    // the first region is hashed as well.
    for (const auto& entry : m_Regions) halves += entry.second.m_bHalf ? 1u : 0u;
    hash = MatchHash_U32(hash, halves);
    hash = MatchHash_U32(hash, m_Regions.empty() || m_Regions.begin()->second.m_bHalf ? 1u : 0u);
    for (const std::vector<CPlayer*>* team : {&m_HomeList, &m_AwayList})
        for (const CPlayer* player : *team)
            if (const CAIAgent* agent = AI_AgentOf(player)) hash = agent->HashState(hash);
    return hash;
}

// Null for a player without an agent and for one whose agent is of another type; callers skip
// those, so such players receive no role and add no agent state to the hash.
CAIAgent* AI_AgentOf(const CPlayer* player) {
    return player != nullptr ? dynamic_cast<CAIAgent*>(player->GetAgent()) : nullptr;
}
