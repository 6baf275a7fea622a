#pragma once

// What the mailbox asks of the item screens it works with, which implement these beside their
// stage class: the screen an item is mailed from (its selection is let go, or it redraws once
// the item has left the inventory), the screen an item received by mail lands in (it redraws),
// and the screens the mailbox opens on a tab of theirs (the backpack, the item store).

#include <cstdint>

class CMailItemOrigin {
public:
    virtual ~CMailItemOrigin() = default;
    // An item of this screen was sent (refresh 1) or its sending ended otherwise (0).
    virtual void OnMailItemReleased(int32_t refresh) = 0;
    // An item arrived with a mail while this screen is the main one.
    virtual void OnMailItemArrived() = 0;
};

class CTabbedStage {
public:
    virtual ~CTabbedStage() = default;
    // The tab the screen opens on next, kept for that opening.
    virtual void PresetTab(int32_t tab) = 0;
};
