#include "modes/HeadlessStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Math/OrvoGeomInline.h"
#include "actor/Action.h"
#include "actor/ActorList.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/ItemBox.h"
#include "actor/Player.h"
#include "ai/AIAgent.h"
#include "data/GameSettings.h"
#include "match/MatchMode.h"
#include "match/StageData.h"
#include "modes/StageActors.h"
#include "platform/Report.h"

namespace {

static_assert(CHeadlessStatistics::kAICommandKinds == CAIAgent::COMMAND_KINDS,
              "the statistics count every command of the agent");

// The demo pitch's goal mouth: 3 either side of the goal's centre, 2 high. A kick whose line
// runs within a ball's width of it is on target.
constexpr float kGoalHalfWidth = 3.0f, kGoalHeight = 2.0f, kOnTargetHalfWidth = 3.2f;
// A free ball that jumps this far in a frame onto its spot was put back there.
constexpr float kPutBackJump = 2.0f;
// A free ball is out of every player's reach while no field player comes this much nearer to it.
constexpr float kApproachStep = 0.5f, kFar = 1e30f;

// The actions a field player shoots with and those he passes with, by the name of the main
// action he plays as the ball leaves his foot.
const char* const kShootingActions[] = {"KickBall", "SuddenKick", "LoopKick",   "HeadKick",
                                        "OverHead", "SuperKick",  "TornadoKick"};
const char* const kPassingActions[] = {"FrontPass",       "BackPass",   "LeftPass", "RightPass",
                                       "ThroughPassKick", "SABackPass", "SignPass"};

template <size_t N>
bool Named(const CAction* action, const char* const (&names)[N]) {
    if (action == nullptr) return false;
    for (const char* name : names)
        if (std::strcmp(action->GetName(), name) == 0) return true;
    return false;
}

int32_t TeamOf(const CActor* actor) {
    if (const CPlayer* player = dynamic_cast<const CPlayer*>(actor)) return player->GetTeam();
    if (actor != nullptr && actor->GetType() == ACTORTYPE_KEEPER) return actor->m_Side;
    return -1;
}

bool IsKeeper(const CActor* actor) {
    return actor != nullptr && actor->GetType() == ACTORTYPE_KEEPER;
}

// The side whose keeper's home is nearest to the ball: the owner of the goal it is in.
int32_t GoalOwner(const CStageActors& actors) {
    int32_t owner = -1;
    float best = 0.0f;
    for (CActor* actor : actors.m_Keepers) {
        const CGoalKeeper* keeper = CGoalKeeper::Of(actor);
        if (keeper == nullptr || actors.m_pBall == nullptr) continue;
        const float dx = keeper->m_HomePosition.x - actors.m_pBall->m_Position.x;
        const float dz = keeper->m_HomePosition.z - actors.m_pBall->m_Position.z;
        if (owner == -1 || dx * dx + dz * dz < best) {
            owner = keeper->m_Side;
            best = dx * dx + dz * dz;
        }
    }
    return owner;
}

using OrvoGeom::Dot;

// Whether the ball, moving from `from` to `to`, reaches the goal's mouth between the posts and
// under the bar by the goal check's rule: the ball (a sphere of the check's radius) comes to
// touch the mouth on the goal's line, or its centre crosses the line there. A ball counts once,
// on the frame it comes within a radius of the line (or crosses it from nearer).
bool ReachesGoalMouth(const CStageGoal& goal, const OrvoVec3& from, const OrvoVec3& to) {
    const float r = CBall::kGoalCheckRadius;
    const OrvoVec3& f = goal.m_Direction;
    const OrvoVec3 across(-f.z, 0.0f, f.x);
    const float length = std::sqrt(across.x * across.x + across.z * across.z);
    const float facing = std::sqrt(Dot(f, f));
    if (length <= 0.0f || facing <= 0.0f) return false;
    // The distance from a point on the goal's line to the mouth, along the line.
    const auto outside = [&](const OrvoVec3& p) {
        const float side = std::fabs(Dot(p - goal.m_Position, across)) / length - kGoalHalfWidth;
        const float above = p.y - kGoalHeight;
        const float dx = std::max(side, 0.0f), dy = std::max(above, 0.0f);
        return std::sqrt(dx * dx + dy * dy);
    };
    const float before = Dot(from - goal.m_Position, f) / facing,
                after = Dot(to - goal.m_Position, f) / facing;
    if (!(after < before)) return false;
    const auto at = [&](float depth) { return from + (to - from) * ((before - depth) / (before - after)); };
    if (before > r && after <= r) {
        // Its face touches the mouth on the way, or the ball ends touching its edge.
        if (outside(at(r)) <= 0.0f) return true;
        if (after >= -r) {
            const float edge = outside(to);
            if (edge * edge + after * after <= r * r) return true;
        }
    }
    return before > 0.0f && after <= 0.0f && outside(at(0.0f)) <= 0.0f;
}

}  // namespace

CHeadlessStatisticsObserver::CHeadlessStatisticsObserver(CHeadlessStatistics& out) : m_Out(out) {
    const float fps = SETTINGS != nullptr ? float(SETTINGS->GetFps()) : 60.0f;
    m_fFrame = fps > 0.0f ? 1.0f / fps : 1.0f / 60.0f;
}

void CHeadlessStatisticsObserver::Frame(const CMatchMode& mode, const CStageActors& actors) {
    const int32_t phase = mode.Clock().m_MatchPhase;
    // A goal belongs to the phase the frame played in: the clock may end the half after it.
    CountGoals(mode, actors, m_PlayedPhase);
    m_PlayedPhase = phase;
    const bool inPlay = InPlay(mode, actors);
    CountCrossings(mode, actors, inPlay);
    CountBall(actors);
    CountKeeperPossessions(actors,
                           (phase == PHASE_PLAYING || phase == PHASE_SECOND_HALF) && !mode.m_bGoalPending);
    CountFreeBall(actors, inPlay);
    CountReleases(mode, actors);
    CountSaves(actors);
    CountItems(actors);
    CountItemBoxes(actors);
    CountCommands(actors);
    CountRest(actors, phase);
    NoteKeepers(actors, phase);
    m_Scores[0] = mode.m_Teams[0].m_Score;
    m_Scores[1] = mode.m_Teams[1].m_Score;
    m_bWasInPlay = inPlay;
    if (actors.m_pBall != nullptr) m_LastBall = actors.m_pBall->m_PhysicsPosition;
}

bool CHeadlessStatisticsObserver::InPlay(const CMatchMode& mode, const CStageActors& actors) const {
    const int32_t phase = mode.Clock().m_MatchPhase;
    return (phase == PHASE_PLAYING || phase == PHASE_SECOND_HALF) && !mode.m_bGoalPending &&
           actors.m_pBall != nullptr && !actors.m_pBall->m_bOutOfPlay;
}

void CHeadlessStatisticsObserver::CountGoals(const CMatchMode& mode, const CStageActors& actors,
                                             int32_t phase) {
    for (int32_t team = 0; team < 2; ++team) {
        const int32_t rise = mode.m_Teams[team].m_Score - m_Scores[team];
        if (rise <= 0) continue;
        const int32_t slot = phase <= PHASE_PLAYING       ? 0
                             : phase == PHASE_HALF_TIME   ? 1
                             : phase == PHASE_SECOND_HALF ? 2
                                                          : 3;
        m_Out.m_Goals[slot] += rise;
        const int32_t owner = GoalOwner(actors);
        const int32_t toucher = actors.m_pBall != nullptr ? TeamOf(actors.m_pBall->m_pLastToucher) : -1;
        if (toucher == owner) ++m_Out.m_OwnGoals;
        if (toucher != -1 && toucher != team) ++m_Out.m_CreditedOwnGoals;
        if (toucher == -1) ++m_Out.m_GoalsByNobody;
        if (owner == team) ++m_Out.m_WrongCredits;
    }
}

void CHeadlessStatisticsObserver::CountCrossings(const CMatchMode& mode, const CStageActors& actors,
                                                 bool inPlay) {
    const CBall* ball = actors.m_pBall;
    const CStageData* stage = mode.m_pStageData.get();
    // The goal check runs in the frame's step: a goal it found has already stopped the play.
    // It tests a ball touching the line where the ball was last drawn, so it may find the goal
    // on the frame after the one the ball reached the mouth in: a crossing waits that frame.
    if (m_bCrossingOpen) {
        m_bCrossingOpen = false;
        if (!mode.m_bGoalPending) ++m_Out.m_CrossingsNotCounted;
        return;
    }
    // A half that ended in the frame takes no goal.
    if (ball == nullptr || stage == nullptr || !m_bWasInPlay || (!inPlay && !mode.m_bGoalPending)) return;
    for (int32_t i = 0; i < stage->m_Goals.Num(); ++i) {
        if (!ReachesGoalMouth(stage->m_Goals[i], m_LastBall, ball->m_PhysicsPosition)) continue;
        ++m_Out.m_GoalLineCrossings;
        if (!mode.m_bGoalPending) m_bCrossingOpen = true;
        break;
    }
}

void CHeadlessStatisticsObserver::CountBall(const CStageActors& actors) {
    const CBall* ball = actors.m_pBall;
    if (ball == nullptr) return;
    const CActor* holder = ball->m_pHolder;
    if (holder != nullptr && holder != m_pHolder) {
        const int32_t team = TeamOf(holder);
        if (m_Possession != -1 && team != -1 && team != m_Possession) ++m_Out.m_PossessionChanges;
        if (team != -1) m_Possession = team;
    }
}

void CHeadlessStatisticsObserver::EndKeeperPossession() {
    if (m_pKeeper == nullptr) return;
    m_Out.m_fLongestKeeperPossession = std::max(m_Out.m_fLongestKeeperPossession, m_fKeeperTime);
    if (m_bRecaught) ++m_Out.m_PossessionsWithRecatch;
    m_pKeeper = nullptr;
    m_bRecaught = false;
    m_bKeeperReleased = false;
}

void CHeadlessStatisticsObserver::CountKeeperPossessions(const CStageActors& actors, bool running) {
    const CBall* ball = actors.m_pBall;
    const CActor* holder = ball != nullptr ? ball->m_pHolder : nullptr;
    if (m_pKeeper != nullptr && running && holder != nullptr && !IsKeeper(holder)) {
        if (TeamOf(holder) == m_pKeeper->m_Side)
            ++m_Out.m_KeeperBallsToMates;
        else if (TeamOf(holder) != -1)
            ++m_Out.m_KeeperBallsToOpponents;
    }
    if (!running || (holder != nullptr && holder != m_pKeeper && m_pKeeper != nullptr)) EndKeeperPossession();
    if (!running) return;
    if (IsKeeper(holder)) {
        if (holder == m_pKeeper && m_bKeeperReleased) {
            ++m_Out.m_KeeperRecatches;
            m_bRecaught = true;
        } else if (holder != m_pKeeper) {
            m_pKeeper = holder;
            ++m_Out.m_KeeperPossessions;
            m_fKeeperTime = 0.0f;
        }
        m_bKeeperReleased = false;
    } else if (holder == nullptr && m_pKeeper != nullptr) {
        m_bKeeperReleased = true;
    }
    if (m_pKeeper != nullptr) m_fKeeperTime += m_fFrame;
}

void CHeadlessStatisticsObserver::CountFreeBall(const CStageActors& actors, bool inPlay) {
    const CBall* ball = actors.m_pBall;
    if (ball == nullptr || !inPlay || ball->m_pHolder != nullptr) {
        // Played once somebody had it; a ball put back (a kick-off) waits to be played.
        m_bPlayed = ball != nullptr && inPlay && ball->m_pHolder != nullptr ? true : m_bPlayed && inPlay;
        m_fFreeTime = 0.0f;
        return;
    }
    const OrvoVec3 jump = ball->m_PhysicsPosition - m_LastBall,
                   home = ball->m_PhysicsPosition - ball->m_vSpawn;
    if (m_bWasInPlay && jump.x * jump.x + jump.z * jump.z > kPutBackJump * kPutBackJump &&
        home.x * home.x + home.z * home.z < 0.01f) {
        // Back in play on its spot: free again from now.
        ++m_Out.m_BallsPutBack;
        m_fFreeTime = 0.0f;
        m_bPlayed = false;
    }
    m_fFreeTime += m_fFrame;
    m_Out.m_fLongestFreeBall = std::max(m_Out.m_fLongestFreeBall, m_fFreeTime);
    m_Out.m_fLowestBall = std::min(m_Out.m_fLowestBall, ball->m_PhysicsPosition.y);
    // Out of reach: no field player comes kApproachStep nearer to it.
    float nearest = kFar;
    for (const auto& [slot, player] : actors.m_Players) {
        (void)slot;
        const float dx = player->m_Position.x - ball->m_PhysicsPosition.x;
        const float dz = player->m_Position.z - ball->m_PhysicsPosition.z;
        nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz));
    }
    if (!m_bPlayed || m_fFreeTime <= m_fFrame || nearest < m_fNearest - kApproachStep) {
        m_fNearest = nearest;
        m_fUnreached = 0.0f;
    } else {
        m_fUnreached += m_fFrame;
        m_Out.m_fLongestOutOfReach = std::max(m_Out.m_fLongestOutOfReach, m_fUnreached);
    }
}

void CHeadlessStatisticsObserver::CountSaves(const CStageActors& actors) {
    // In the order of the statistics' keeper reactions.
    static const char* const kReactions[CHeadlessStatistics::KEEPER_REACTIONS] = {
        "CatchBall", "PunchBall", "MissBall", "JumpCatchBall", "JumpPunchBall", "JumpMissBall"};
    m_Actions.resize(actors.m_Keepers.size());
    for (size_t i = 0; i < actors.m_Keepers.size(); ++i) {
        const CAction* action = actors.m_Keepers[i]->GetAction(0);
        if (action != nullptr && action != m_Actions[i])
            for (int32_t k = 0; k < CHeadlessStatistics::KEEPER_REACTIONS; ++k) {
                if (std::strcmp(action->GetName(), kReactions[k]) != 0) continue;
                ++m_Out.m_KeeperReactions[k];
                const bool save =
                    k != CHeadlessStatistics::KEEPER_MISS && k != CHeadlessStatistics::KEEPER_DIVE_MISS;
                if (save && m_bShotOnTarget) {
                    ++m_Out.m_Saves;
                    m_bShotOnTarget = false;
                }
            }
        m_Actions[i] = action;
    }
}

// A ball that left a field player's foot: a pass counts as tried at once and as completed when
// a team-mate takes it next; a shot counts at once and is judged on its first moving frame, on
// target when its line runs into the goal the player attacks. A shot on target stays one a
// keeper may save until somebody has the ball.
void CHeadlessStatisticsObserver::CountReleases(const CMatchMode& mode, const CStageActors& actors) {
    const CBall* ball = actors.m_pBall;
    if (ball == nullptr) return;
    const CActor* holder = ball->m_pHolder;
    if (holder != nullptr && m_pPasser != nullptr) {
        const CPlayer* taker = dynamic_cast<const CPlayer*>(holder);
        if (taker != nullptr && taker != m_pPasser && taker->GetTeam() == m_pPasser->GetTeam())
            ++m_Out.m_PassesCompleted;
        m_pPasser = nullptr;
    }
    if (holder != nullptr) m_pKicker = nullptr;
    if ((holder != nullptr && !IsKeeper(holder)) || mode.m_bGoalPending) m_bShotOnTarget = false;
    const CPlayer* released = dynamic_cast<const CPlayer*>(m_pReleaser);
    m_pReleaser = holder;
    m_pHolder = holder;
    if (holder == nullptr && released != nullptr) {
        const CAction* main = released->GetAction(0);
        m_bShotOnTarget = false;
        if (Named(main, kPassingActions)) {
            ++m_Out.m_PassesTried;
            m_pPasser = released;
        } else if (Named(main, kShootingActions)) {
            ++m_Out.m_Shots;
            m_pKicker = released;
        }
    }
    if (m_pKicker == nullptr || holder != nullptr) return;
    const OrvoVec3& v = ball->m_Velocity;
    if (v.x * v.x + v.z * v.z < 1e-6f) return;
    const CStageData* stage = mode.m_pStageData.get();
    const int32_t team = m_pKicker->GetTeam();
    m_pKicker = nullptr;
    if (stage == nullptr || v.x == 0.0f) return;
    const OrvoVec3 goal = stage->GetGoalPosition(team == 0 ? 1 : 0);
    const float t = (goal.x - ball->m_Position.x) / v.x;
    if (t > 0.0f && std::fabs(ball->m_Position.z + v.z * t - goal.z) <= kOnTargetHalfWidth) {
        ++m_Out.m_ShotsOnTarget;
        m_bShotOnTarget = true;
    }
}

void CHeadlessStatisticsObserver::CountItems(const CStageActors& actors) {
    for (const auto& [slot, player] : actors.m_Players) {
        const int32_t held = player->GetHeldItemCount();
        const auto known = m_Held.find(slot);
        if (known != m_Held.end()) {
            if (held > known->second) m_Out.m_ItemsTaken += held - known->second;
            if (held < known->second) m_Out.m_ItemsUsed += known->second - held;
        }
        m_Held[slot] = held;
    }
}

void CHeadlessStatisticsObserver::CountItemBoxes(const CStageActors& actors) {
    const CActorList* items = actors.m_pItems.get();
    if (items == nullptr) return;
    int32_t boxes = 0, spawned = 0, taken = 0;
    for (int32_t i = 0; i < items->GetCount(); ++i) {
        const CItemBox* box = dynamic_cast<const CItemBox*>(items->Get(i));
        if (box == nullptr) continue;
        ++boxes;
        spawned += box->m_SpawnedCount;
        taken += box->m_TakenCount;
    }
    m_Out.m_ItemBoxes = boxes;
    m_Out.m_BoxItemsSpawned = spawned;
    m_Out.m_BoxItemsTaken = taken;
}

// The agents live as long as the match: their counts so far are the match's.
void CHeadlessStatisticsObserver::CountCommands(const CStageActors& actors) {
    int32_t counts[CHeadlessStatistics::kAICommandKinds] = {};
    for (const auto& [slot, player] : actors.m_Players) {
        (void)slot;
        const CAIAgent* agent = dynamic_cast<const CAIAgent*>(player->GetAgent());
        if (agent == nullptr) continue;
        for (int32_t k = 0; k < CHeadlessStatistics::kAICommandKinds; ++k)
            counts[k] += agent->GetCommandCount(CAIAgent::ECommand(k));
    }
    for (int32_t k = 0; k < CHeadlessStatistics::kAICommandKinds; ++k) m_Out.m_AICommands[k] = counts[k];
}

void CHeadlessStatisticsObserver::CountRest(const CStageActors& actors, int32_t phase) {
    if (phase != PHASE_HALF_TIME) {
        m_bResting = false;
        return;
    }
    std::vector<OrvoVec3> now;
    for (const auto& [slot, player] : actors.m_Players) {
        (void)slot;
        now.push_back(player->m_Position);
    }
    for (CActor* keeper : actors.m_Keepers) now.push_back(keeper->m_Position);
    if (actors.m_pBall != nullptr) now.push_back(actors.m_pBall->m_Position);
    if (!m_bResting) {
        bool atStart = true;
        for (const auto& [slot, player] : actors.m_Players) {
            (void)slot;
            const OrvoVec3 d = player->m_Position - player->m_vSpawnPos;
            atStart = atStart && d.x * d.x + d.z * d.z < 1e-6f;
        }
        m_bResting = atStart;
    } else {
        ++m_Out.m_HalfTimeRest;
        bool moved = now.size() != m_Rest.size();
        for (size_t i = 0; i < now.size() && !moved; ++i) {
            const OrvoVec3 d = now[i] - m_Rest[i];
            // Across the pitch: a ball put back on the spot still settles on it.
            moved = d.x * d.x + d.z * d.z > 1e-8f;
        }
        if (moved) ++m_Out.m_HalfTimeMoves;
    }
    m_Rest = now;
}

void CHeadlessStatisticsObserver::NoteKeepers(const CStageActors& actors, int32_t phase) {
    if (phase == PHASE_PLAYING) {
        m_FirstHomes.clear();
        for (CActor* actor : actors.m_Keepers)
            if (const CGoalKeeper* keeper = CGoalKeeper::Of(actor))
                m_FirstHomes.push_back(keeper->m_HomePosition.x);
    } else if (phase == PHASE_SECOND_HALF && !m_FirstHomes.empty() &&
               m_FirstHomes.size() == actors.m_Keepers.size()) {
        bool swapped = true;
        for (size_t i = 0; i < m_FirstHomes.size(); ++i) {
            const CGoalKeeper* keeper = CGoalKeeper::Of(actors.m_Keepers[i]);
            swapped = swapped && keeper != nullptr && m_FirstHomes[i] * keeper->m_HomePosition.x < 0.0f;
        }
        m_Out.m_bKeepersSwapped = swapped;
    }
}

std::string HeadlessMatch_DescribeStatistics(const CHeadlessStatistics& s) {
    const int32_t* r = s.m_KeeperReactions;
    const int32_t* c = s.m_AICommands;
    const double lowest = s.m_fLowestBall < 1e8f ? double(s.m_fLowestBall) : 0.0;
    return platform::Formatf(
        "goals %d+%d (half time %d, after the end %d), own goals %d (credited %d), wrong credits %d, "
        "goals by nobody %d, goal-line crossings %d (not counted %d), "
        "shots %d (on target %d, saved %d), keeper reactions: standing catch %d punch %d miss %d, "
        "diving catch %d punch %d miss %d, "
        "passes completed %d of %d (a pass: a ball a field player passed; completed: a team-mate "
        "took it next), possession changes %d, "
        "keeper possessions %d (with a re-catch %d, re-catches %d, longest %.1f s; ended with a mate's "
        "ball %d, an opponent's %d), "
        "longest free ball %.1f s, longest out of reach %.1f s (no field player coming 0.5 m nearer), "
        "balls put back %d, lowest ball %.2f m, "
        "items taken %d and used %d, item boxes %d (items out %d, taken %d), AI commands: shoot %d, "
        "kick to a point %d, pass %d, dash %d, overhead kick %d, ultimate %d, shot with noise %d, "
        "charge %d, item %d, half-time moves %d of %d, keepers swapped %s",
        s.m_Goals[0], s.m_Goals[2], s.m_Goals[1], s.m_Goals[3], s.m_OwnGoals, s.m_CreditedOwnGoals,
        s.m_WrongCredits, s.m_GoalsByNobody, s.m_GoalLineCrossings, s.m_CrossingsNotCounted, s.m_Shots,
        s.m_ShotsOnTarget, s.m_Saves, r[0], r[1], r[2], r[3], r[4], r[5], s.m_PassesCompleted,
        s.m_PassesTried, s.m_PossessionChanges, s.m_KeeperPossessions, s.m_PossessionsWithRecatch,
        s.m_KeeperRecatches, double(s.m_fLongestKeeperPossession), s.m_KeeperBallsToMates,
        s.m_KeeperBallsToOpponents, double(s.m_fLongestFreeBall), double(s.m_fLongestOutOfReach),
        s.m_BallsPutBack, lowest, s.m_ItemsTaken, s.m_ItemsUsed, s.m_ItemBoxes, s.m_BoxItemsSpawned,
        s.m_BoxItemsTaken, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], s.m_HalfTimeMoves,
        s.m_HalfTimeRest, s.m_bKeepersSwapped ? "yes" : "no");
}

void HeadlessMatch_AddStatistics(CHeadlessStatistics& sum, const CHeadlessStatistics& s) {
    // Whether the keepers swapped holds for the sum when it held in every match added.
    const bool first = sum.m_Matches == 0;
    sum.m_Matches += s.m_Matches;
    for (int k = 0; k < 4; ++k) sum.m_Goals[k] += s.m_Goals[k];
    sum.m_OwnGoals += s.m_OwnGoals;
    sum.m_CreditedOwnGoals += s.m_CreditedOwnGoals;
    sum.m_WrongCredits += s.m_WrongCredits;
    sum.m_GoalsByNobody += s.m_GoalsByNobody;
    sum.m_GoalLineCrossings += s.m_GoalLineCrossings;
    sum.m_CrossingsNotCounted += s.m_CrossingsNotCounted;
    sum.m_Shots += s.m_Shots;
    sum.m_ShotsOnTarget += s.m_ShotsOnTarget;
    sum.m_Saves += s.m_Saves;
    for (int k = 0; k < CHeadlessStatistics::KEEPER_REACTIONS; ++k)
        sum.m_KeeperReactions[k] += s.m_KeeperReactions[k];
    sum.m_PassesTried += s.m_PassesTried;
    sum.m_PassesCompleted += s.m_PassesCompleted;
    sum.m_PossessionChanges += s.m_PossessionChanges;
    sum.m_KeeperPossessions += s.m_KeeperPossessions;
    sum.m_PossessionsWithRecatch += s.m_PossessionsWithRecatch;
    sum.m_KeeperRecatches += s.m_KeeperRecatches;
    sum.m_KeeperBallsToMates += s.m_KeeperBallsToMates;
    sum.m_KeeperBallsToOpponents += s.m_KeeperBallsToOpponents;
    sum.m_fLongestKeeperPossession = std::max(sum.m_fLongestKeeperPossession, s.m_fLongestKeeperPossession);
    sum.m_fLongestFreeBall = std::max(sum.m_fLongestFreeBall, s.m_fLongestFreeBall);
    sum.m_fLongestOutOfReach = std::max(sum.m_fLongestOutOfReach, s.m_fLongestOutOfReach);
    sum.m_BallsPutBack += s.m_BallsPutBack;
    sum.m_fLowestBall = std::min(sum.m_fLowestBall, s.m_fLowestBall);
    sum.m_ItemsTaken += s.m_ItemsTaken;
    sum.m_ItemsUsed += s.m_ItemsUsed;
    sum.m_HalfTimeMoves += s.m_HalfTimeMoves;
    sum.m_HalfTimeRest += s.m_HalfTimeRest;
    sum.m_bKeepersSwapped = first ? s.m_bKeepersSwapped : sum.m_bKeepersSwapped && s.m_bKeepersSwapped;
    sum.m_ItemBoxes += s.m_ItemBoxes;
    sum.m_BoxItemsSpawned += s.m_BoxItemsSpawned;
    sum.m_BoxItemsTaken += s.m_BoxItemsTaken;
    for (int k = 0; k < CHeadlessStatistics::kAICommandKinds; ++k) sum.m_AICommands[k] += s.m_AICommands[k];
}
