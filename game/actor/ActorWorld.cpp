/*
 * Holds the pointer to the current world and those default answers of CActorWorld that need system
 * info, stage data or an empty container. The item answers go through the virtual GetStageData, so
 * a world that overrides only that call gets them from its stage.
 */
#include "actor/ActorWorld.h"

#include "data/SystemInfo.h"
#include "match/StageData.h"

namespace {

CActorWorld* g_pWorld = nullptr;

}  // namespace

CActorWorld* ActorWorld() {
    return g_pWorld;
}

void SetActorWorld(CActorWorld* world) {
    g_pWorld = world;
}

int32_t CActorWorld::GetModeType() const {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->m_ModeType : MODE_NONE;
}

bool CActorWorld::IsCommandAllowed(int32_t kind, bool localPlayer) const {
    // Without system info every command is allowed.
    return SYSTEMINFO == nullptr || SYSTEMINFO->IsCommandAllowed(GetQuestId(), kind, localPlayer);
}

const CPlayerMap& CActorWorld::GetPlayers() const {
    // A reference is returned, so the empty map must be static; a local one would be gone on
    // return.
    static const CPlayerMap none;
    return none;
}

const std::vector<CActor*>& CActorWorld::GetKeepers() const {
    static const std::vector<CActor*> none;
    return none;
}

bool CActorWorld::IsItemExcluded(int32_t itemId) const {
    const CStageData* stage = GetStageData();
    return stage != nullptr && stage->IsItemExcluded(itemId);
}

const std::vector<uint32_t>& CActorWorld::GetStartItems() const {
    static const std::vector<uint32_t> none;
    const CStageData* stage = GetStageData();
    return stage != nullptr ? stage->m_DropList : none;
}

float CActorWorld::GetStartItemDistance() const {
    const CStageData* stage = GetStageData();
    return stage != nullptr ? stage->m_DropDistance : 0.0f;
}

OrvoSharedPtr<OrvoPhyMap> CActorWorld::GetCollisionMap(uint32_t /*layers*/) const {
    return OrvoSharedPtr<OrvoPhyMap>();
}

bool CActorWorld::GetCameraYaw(float& degrees) const {
    // Written even on failure, so a caller that ignores the result reads 0.
    degrees = 0.0f;
    return false;
}
