#pragma once

// The second base of the game's client: the interface through which the network library's
// equip algorithm reaches the client's inventory. It keeps two context words that the caller
// sets before an equip and that come back with every error report.

#include <cstdint>

// The two context words themselves, which the slot assignment (net/KOGItemSlots.h) keeps too.
class KOGItemContext {
public:
    virtual ~KOGItemContext() = default;
    virtual void SetContext(uint32_t low, uint32_t high) {
        m_nContextLow = low;
        m_nContextHigh = high;
    }

    uint32_t m_nContextLow = 0;
    uint32_t m_nContextHigh = 0;
};

class KOGItemAccess : public KOGItemContext {
public:
    // The item object of an id in the selected character's inventory, or null.
    virtual void* FindItemObject(uint32_t objectId) = 0;
    virtual void ReportError(uint32_t code, uint32_t contextLow, uint32_t contextHigh, uint32_t characterId,
                             uint32_t position, uint32_t objectId) = 0;
    virtual void ObjectChanged(uint32_t objectId) = 0;
};
