#pragma once

// Equipment slot assignment: when the server confirms that an item was equipped, the client
// moves it to its new position, swaps out the item that held it, fills the character's twenty
// equipment slots from the item's slot mask and moves conflicting equipped items to the backpack.

#include <cstdint>
#include <map>

#include "net/KOGItemAccess.h"

// The fields of the game's item object that the assignment uses.
struct KOGSlotItem {
    uint32_t itemId = 0;
    uint8_t kind = 0;
    uint32_t slotMask = 0;  // bit i: the item occupies equipment slot i
    int16_t position = 0;   // below 100 an equipment position, 100 and above the backpack
};

struct KOGSlotCharacter {
    static constexpr int kSlots = 20;
    uint32_t charId = 0;
    uint32_t equipment[kSlots] = {};
};

using KOGPositionMap = std::map<int16_t, uint32_t>;          // position -> item id
using KOGPositionMaps = std::map<uint32_t, KOGPositionMap>;  // item kind -> its map

// The caller's context words go out with every error report.
class KOGItemSlots : public KOGItemContext {
public:
    virtual KOGSlotItem* FindItem(uint32_t itemId) = 0;
    virtual int32_t ReportError(int32_t code, uint32_t first, uint32_t second, uint32_t charId,
                                int16_t position, uint32_t itemId) = 0;
    virtual void ItemChanged(uint32_t itemId) = 0;

    bool EquipItem(KOGSlotCharacter& character, KOGSlotItem& item, int16_t newPosition,
                   KOGPositionMaps& maps);
    static int16_t FirstFreePosition(const KOGPositionMap& map);
};
