#include "modes/StageCheck.h"

#include "Mesh/OrvoModelManager.h"
#include "Physics/OrvoPhyResourceManager.h"
#include "actor/GroundProbe.h"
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

// The participants as the stage build seats them: the team, the slot and the role of the slot.
CStageParticipants Participants(const CMatchSetup& setup) {
    CStageParticipants participants;
    for (const auto& [slot, entry] : setup.m_Players)
        participants[slot] = CStageParticipant{entry.m_Team, entry.m_Slot, (entry.m_Slot / 2) % 3};
    return participants;
}

std::string Failure(const CMatchMode& mode, const CStageBuildOptions& options) {
    const CStageData& stage = *mode.m_pStageData;
    std::string failure = stage.Unplayable(Participants(mode.m_Setup));
    if (!failure.empty()) return failure;
    const OrvoPhyMapPtr collision = CollisionMap(stage.m_CollisionMap);
    if (collision.IsNull())
        return std::string("the pitch's collision map ") + stage.m_CollisionMap.c_str() + " cannot be read";
    failure = GoalOffThePitch(stage, *collision);
    if (!failure.empty()) return failure;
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
