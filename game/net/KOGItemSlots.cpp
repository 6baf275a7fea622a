/*
 * Applies one equip in two passes, first over the position map of the item's kind, then over the
 * character's equipment slots. The first pass places the item and hands its old position to
 * another item found at the new one. The second pass uses the slot masks to fill slots and to move
 * conflicting items to the backpack through FirstFreePosition.
 */
#include "net/KOGItemSlots.h"

// Relies on the map's ascending keys: with 100, 101 and 103 taken, the walk stops at 103 and
// returns 102. An empty backpack gives 100.
int16_t KOGItemSlots::FirstFreePosition(const KOGPositionMap& map) {
    int32_t candidate = 100;
    for (auto it = map.lower_bound(100); it != map.end(); ++it) {
        if (it->first != candidate) break;
        ++candidate;
    }
    return int16_t(candidate);
}

bool KOGItemSlots::EquipItem(KOGSlotCharacter& character, KOGSlotItem& item, int16_t newPosition,
                             KOGPositionMaps& maps) {
    KOGPositionMap& m = maps[item.kind];
    int16_t oldPosition = item.position;
    auto at = m.find(newPosition);
    if (at == m.end()) {
        auto own = m.find(oldPosition);
        // The old entry is erased only while it still names this item, so another item's entry
        // survives.
        if (own != m.end() && own->second == item.itemId) m.erase(own);
        item.position = newPosition;
        m[newPosition] = item.itemId;
    } else if (at->second != item.itemId) {
        KOGSlotItem* p = FindItem(at->second);
        if (!p) {
            // The error is reported; the assignment fails either way.
            if (m_nContextLow != 0)
                ReportError(10, m_nContextLow, m_nContextHigh, character.charId, newPosition, item.itemId);
            return false;
        }
        p->position = oldPosition;
        m[oldPosition] = p->itemId;
        ItemChanged(p->itemId);
        m[newPosition] = item.itemId;
        item.position = newPosition;
    }
    ItemChanged(item.itemId);

    for (int i = 0; i < KOGSlotCharacter::kSlots; ++i) {
        uint32_t bit = 1u << i;
        // For these two kinds the slot mask is not consulted; only the slot equal to the new
        // position is written.
        if (item.kind == 14 || item.kind == 15) {
            if (i == newPosition) character.equipment[i] = item.itemId;
            continue;
        }
        if (i == item.kind) {
            // Only an equipment position has a slot to fill.
            if (newPosition >= 0 && newPosition < KOGSlotCharacter::kSlots)
                character.equipment[newPosition] = item.itemId;
            continue;
        }
        if (character.equipment[i] == 0) {
            if (item.slotMask & bit) character.equipment[i] = item.itemId;
            continue;
        }
        KOGSlotItem* p = FindItem(character.equipment[i]);
        if (!p) {
            ReportError(10, m_nContextLow, m_nContextHigh, character.charId, newPosition, item.itemId);
            return false;
        }
        if (p->slotMask & item.slotMask) {
            // An item spanning slots 1 and 2 is moved at slot 1; at slot 2 its position is already
            // 100 or more, so only the slot is updated.
            if (p != &item && p->position < 100) {
                KOGPositionMap& pm = maps[p->kind];
                auto own = pm.find(p->position);
                if (own != pm.end() && own->second == p->itemId) pm.erase(own);
                p->position = FirstFreePosition(pm);
                ItemChanged(p->itemId);
                pm[p->position] = p->itemId;
            }
            character.equipment[i] = (item.slotMask & bit) ? item.itemId : 0;
        }
    }
    return true;
}
