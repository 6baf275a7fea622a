#include "modes/StageCheck.h"

#include <map>
#include <vector>

#include "Mesh/OrvoModelManager.h"
#include "Physics/OrvoPhyResourceManager.h"
#include "actor/GroundProbe.h"
#include "data/GameDataReport.h"
#include "match/MatchMode.h"
#include "match/StageData.h"
#include "modes/StageActors.h"
#include "platform/Report.h"

namespace {

// Whether the model of that name loads and has a node tree.
bool ModelLoads(const OrvoString& name) {
    OrvoModelManager* models = OrvoModelManager::GetSingletonPtr();
    if (models == nullptr || name.IsEmpty()) return false;
    OrvoModelPtr model(models->Get(name, OrvoString()));
    if (model.IsNull()) return false;
    model->Load(0xFFFFFFFFu);
    return model->GetRoot() != nullptr;
}

// The collision map of that name, loaded; null when it cannot be read.
OrvoPhyMapPtr CollisionMap(const OrvoString& name) {
    OrvoPhyResourceManager* physics = OrvoPhyResourceManager::GetSingletonPtr();
    OrvoPhyResourcePtr resource;
    if (physics != nullptr && !name.IsEmpty()) resource = physics->Get(name, OrvoString());
    if (resource.IsNull()) return OrvoPhyMapPtr();
    resource->Load(0xFFFFFFFFu);
    return resource->GetPhyMap();
}

// A goal stands on the pitch when there is ground in front of its mouth, half a metre into the
// pitch along its facing; one beyond the pitch's ground no player reaches.
std::string GoalOffThePitch(const CStageData& stage, OrvoPhyMap& map) {
    for (int i = 0; i < stage.m_Goals.Num(); ++i) {
        const CStageGoal& goal = stage.m_Goals[i];
        OrvoVec3 facing(goal.m_Direction.x, 0.0f, goal.m_Direction.z);
        facing.Normalize();
        const OrvoVec3 front = goal.m_Position + facing * 0.5f;
        if (Actor_ProbeGround(map, front, front.y - 10.0f, front.y + 10.0f).m_bHit) continue;
        return std::string(stage.MapFileName().c_str()) +
               platform::Formatf(" puts goal %d at (%g, %g, %g), off the pitch", i + 1,
                                 double(goal.m_Position.x), double(goal.m_Position.y),
                                 double(goal.m_Position.z));
    }
    return std::string();
}

// The ball's centre at rest on the ground: its radius, as the stage build makes it.
constexpr float kBallRestHeight = 0.2f;

// Whether there is ground under a point (within 10 above or below it); its height in `ground`.
bool GroundUnder(OrvoPhyMap& map, const OrvoVec3& point, float& ground) {
    const CGroundProbe probe = Actor_ProbeGround(map, point, point.y - 10.0f, point.y + 10.0f);
    ground = point.y + probe.m_fDifference;
    return probe.m_bHit;
}

std::string PointText(const OrvoVec3& p) {
    return platform::Formatf("(%g, %g, %g)", double(p.x), double(p.y), double(p.z));
}

// The centre spot: halfway between the goals, on the ground.
OrvoVec3 CentreSpot(const CStageData& stage, OrvoPhyMap& map) {
    OrvoVec3 centre(0.0f, 0.0f, 0.0f);
    for (const CStageGoal& goal : stage.m_Goals) centre += goal.m_Position;
    if (stage.m_Goals.Num() > 0) centre *= 1.0f / float(stage.m_Goals.Num());
    float ground = centre.y;
    if (GroundUnder(map, centre, ground)) centre.y = ground;
    return centre;
}

// The goal a team defends in a half (null: none; a stage without one is not played).
const CStageGoal* OwnGoal(const CStageData& stage, int32_t team, const OrvoString& half) {
    for (const CStageGoal& goal : stage.m_Goals) {
        const auto found = goal.m_TeamByHalf.find(half);
        if (found != goal.m_TeamByHalf.end() && found->second == team) return &goal;
    }
    return nullptr;
}

// Start places of one half stand at least this far apart (along the ground), and the free places
// tried for one off the pitch lie this far from each other: two players on one spot would start
// inside each other.
constexpr float kPlacesApart = 1.5f;
constexpr float kPlaceStep = 2.0f;
// How many steps each way along and across the pitch the search for a free place goes.
constexpr int kPlaceSteps = 6;

bool FarFromAll(const OrvoVec3& point, const std::vector<OrvoVec3>& taken) {
    for (const OrvoVec3& other : taken) {
        const float dx = point.x - other.x, dz = point.z - other.z;
        if (dx * dx + dz * dz < kPlacesApart * kPlacesApart) return false;
    }
    return true;
}

// 0, 1, -1, 2, -2, ...: the steps of a search that stays as near its start as it can.
int Alternating(int n) {
    return n % 2 == 1 ? (n + 1) / 2 : -(n / 2);
}

// The nearest place to `around` on a grid along `along` and across it that has ground under it
// and stands apart from every place taken; false when the grid holds none.
bool FreePlaceNear(OrvoPhyMap& map, const OrvoVec3& around, const OrvoVec3& along,
                   const std::vector<OrvoVec3>& taken, OrvoVec3& place) {
    OrvoVec3 axis(along.x, 0.0f, along.z);
    if (axis.Length() < 0.001f) axis = OrvoVec3(1.0f, 0.0f, 0.0f);
    axis.Normalize();
    const OrvoVec3 across(-axis.z, 0.0f, axis.x);
    for (int a = 0; a <= 2 * kPlaceSteps; ++a)
        for (int c = 0; c <= 2 * kPlaceSteps; ++c) {
            OrvoVec3 candidate = around + axis * (float(Alternating(a)) * kPlaceStep) +
                                 across * (float(Alternating(c)) * kPlaceStep);
            float ground = candidate.y;
            if (!GroundUnder(map, candidate, ground)) continue;
            candidate.y = ground;
            if (!FarFromAll(candidate, taken)) continue;
            place = candidate;
            return true;
        }
    return false;
}

// Every player start place of the stage, team by team in table order.
template <class Each>
void ForEachStartPlace(CStageData& stage, Each each) {
    for (int32_t team = 0; team < 2; ++team) {
        CPlayerLocationTable& table = team == 0 ? stage.m_HomePlayers : stage.m_AwayPlayers;
        for (int i = 0; i < table.Num(); ++i) {
            CMapLocation& location = table.At(i).m_Value;
            for (auto& [half, place] : location.m_Properties) each(team, location, half, place);
        }
    }
}

// A ball spot or start place with no ground under it lies off the pitch: the ball would fall
// through the world, a player start where nobody reaches the ball. Each is reported with its
// place in the map file and moved onto the pitch: the ball to the centre spot (its own height
// kept when it is a ball's above the ground, up to 2), a player to the free place nearest to
// halfway between the centre spot and the goal his team defends in that half, apart from every
// other start place of the half.
void KeepPlacesOnThePitch(CStageData& stage, OrvoPhyMap& map) {
    const OrvoVec3 centre = CentreSpot(stage, map);
    float ground = 0.0f;
    if (!GroundUnder(map, stage.m_BallStart, ground)) {
        const float lift = stage.m_BallStart.y;
        OrvoVec3 spot = centre;
        spot.y += lift > 0.0f && lift < 2.0f ? lift : kBallRestHeight;
        GameData_Report("%s: Position %s has no ground under it, off the pitch; the centre spot %s is taken",
                        stage.m_BallStartSource.c_str(), PointText(stage.m_BallStart).c_str(),
                        PointText(spot).c_str());
        stage.m_BallStart = spot;
    }
    // The places of each half that stand on the pitch are taken first.
    std::map<OrvoString, std::vector<OrvoVec3>> taken;
    ForEachStartPlace(stage, [&](int32_t, CMapLocation&, const OrvoString& half, CLocationWords10& place) {
        const OrvoVec3 at = place.GetPosition();
        if (GroundUnder(map, at, ground)) taken[half].push_back(at);
    });
    ForEachStartPlace(
        stage, [&](int32_t team, CMapLocation& location, const OrvoString& half, CLocationWords10& place) {
            const OrvoVec3 at = place.GetPosition();
            if (GroundUnder(map, at, ground)) return;
            // At half time the teams stand on the ends they take for the second half.
            const CStageGoal* goal =
                OwnGoal(stage, team, half == OrvoString("Half") ? OrvoString("Second") : half);
            const OrvoVec3 halfway = goal != nullptr ? (centre + goal->m_Position) * 0.5f : centre;
            OrvoVec3 safe = halfway;
            const bool free = FreePlaceNear(map, halfway, halfway - centre, taken[half], safe);
            GameData_Report(
                "%s: Value %s has no ground under it, off the pitch; %s, %s halfway between the "
                "centre spot and the team's goal, is taken",
                location.m_Sources[half].c_str(), PointText(at).c_str(), PointText(safe).c_str(),
                free ? "the free place nearest to" : "with no free place near it,");
            place.SetPosition(safe);
            taken[half].push_back(safe);
        });
}

// The participants as the stage build seats them: the team, the slot and the role of the slot.
CStageParticipants Participants(const CMatchSetup& setup) {
    CStageParticipants participants;
    for (const auto& [slot, entry] : setup.m_Players)
        participants[slot] = CStageParticipant{entry.m_Team, entry.m_Slot, (entry.m_Slot / 2) % 3};
    return participants;
}

std::string Failure(CMatchMode& mode, const CStageBuildOptions& options) {
    const CStageData& stage = *mode.m_pStageData;
    std::string failure = stage.Unplayable(Participants(mode.m_Setup));
    if (!failure.empty()) return failure;
    const OrvoPhyMapPtr collision = CollisionMap(stage.m_CollisionMap);
    if (collision.IsNull())
        return std::string("the pitch's collision map ") + stage.m_CollisionMap.c_str() + " cannot be read";
    failure = GoalOffThePitch(stage, *collision);
    if (!failure.empty()) return failure;
    KeepPlacesOnThePitch(*mode.m_pStageData, *collision);
    const OrvoString& pitch = stage.m_SceneMain.m_Model;
    if (!pitch.IsEmpty() && !ModelLoads(pitch))
        return std::string("the pitch's model ") + pitch.c_str() + " cannot be read";
    if (!ModelLoads(options.m_strPlayerModel))
        return std::string("the players' model ") + options.m_strPlayerModel.c_str() + " cannot be read";
    for (int i = 0; i < stage.m_KeeperConfigs.Num(); ++i) {
        const CKeeperConfig& keeper = stage.m_KeeperConfigs[i];
        if (keeper.m_Model.IsEmpty())
            return std::string(keeper.m_FilePath.c_str()) + " gives no goalkeeper model";
        if (!ModelLoads(keeper.m_Model))
            return std::string("the goalkeepers' model ") + keeper.m_Model.c_str() + " cannot be read";
    }
    return std::string();
}

}  // namespace

CStageCheck::CStageCheck(CMatchMode& mode, const CStageBuildOptions& options) {
    m_strFailure =
        mode.m_pStageData != nullptr ? Failure(mode, options) : std::string("the stage has no data");
    mode.m_strBuildFailure = m_strFailure;
    if (!m_strFailure.empty())
        GameData_Report("Stage: map %d is not played: %s", mode.m_Setup.m_MapId, m_strFailure.c_str());
}
