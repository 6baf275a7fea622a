/*
 * Turns a plain actor pointer into a goalkeeper through CGoalKeeper::Of, then hands it a timed
 * chance change or reads its home spot; on null both functions stop there.
 */
#include "actor/PlayKeeper.h"

#include "actor/GoalKeeper.h"

void PlayKeeper_AddChanceModifier(CActor* keeper, int32_t chance, int32_t value, int32_t itemId,
                                  int32_t frames) {
    CGoalKeeper* guard = CGoalKeeper::Of(keeper);
    if (guard == nullptr) return;
    CKeeperChanceModifier entry;
    entry.m_Value = value;
    entry.m_ItemId = itemId;
    entry.m_FramesLeft = frames;
    guard->AddChanceModifier(chance, entry);
}

bool PlayKeeper_GetHome(const CActor* keeper, OrvoVec3& position, float& heading) {
    const CGoalKeeper* guard = CGoalKeeper::Of(const_cast<CActor*>(keeper));
    // On false, position and heading keep the caller's values.
    if (guard == nullptr) return false;
    position = guard->m_HomePosition;
    heading = guard->m_fHomeHeading;
    return true;
}
