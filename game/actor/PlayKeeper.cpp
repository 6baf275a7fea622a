#include "actor/PlayKeeper.h"

#include "actor/Actor.h"

void PlayKeeper_AddChanceModifier(CActor*, int32_t, int32_t, int32_t, int32_t) {}

bool PlayKeeper_GetHome(const CActor* keeper, OrvoVec3& position, float& heading) {
    if (keeper == nullptr || keeper->GetType() != ACTORTYPE_KEEPER) return false;
    position = keeper->m_Position;
    heading = keeper->m_fHeading;
    return true;
}

void PlayKeeper_ReAim(CActor*) {}
