/*
 * Keeps two maps per kind in step, objects by key and keys by slot, so that a lookup runs from
 * slot to key to object.
 */
#include "modes/OwnActions.h"

#include "data/AccountInfo.h"
#include "data/BlockField.h"

void OwnActions_Put(CAccountChar& character, uint32_t key, int32_t itemId, int kind, int16_t slot) {
    CBagSlotMap& slots = character.m_TabSlots[kind];
    const auto bound = slots.find(slot);
    // Without this the replaced object would stay in the inventory with no slot leading to it.
    if (bound != slots.end()) character.m_TabInventories[kind].erase(bound->second);
    CItemObject object;
    Block_WriteU32(object.m_Record, 0, key);
    Block_WriteI32(object.m_Record, 4, itemId);
    Block_WriteU16(object.m_Record, 12, 1);
    object.m_Record[14] = uint8_t(kind);
    Block_WriteU16(object.m_Record, 20, uint16_t(slot));
    character.m_TabInventories[kind][key] = object;
    slots[slot] = key;
}

void OwnActions_Clear(CAccountChar& character) {
    for (CItemObjectMap& objects : character.m_TabInventories) objects.clear();
    for (CBagSlotMap& slots : character.m_TabSlots) slots.clear();
}
