/*
 * Unpacks a status block into a relation, leaving its names and online flag alone.
 */
#include "gui/shared/ScreenViews.h"

#include "data/BlockField.h"

void CRelationInfo::TakeStatus(const uint8_t* status) {
    sex = status[0];
    whereabouts = status[1];
    // The signed cast turns 0xFFFF into -1, the default group.
    group = int16_t(Block_ReadU16(status, 2));
    played = Block_ReadU32(status, 4);
    won = Block_ReadU32(status, 8);
    experience = Block_ReadU32(status, 12);
}
