#pragma once

// The items family's part of the screens the network client calls: the backpack's name lookup,
// the common shop's money, and the item answers of the shops, the wardrobe, the emblem screen,
// the prize draw and the backpack. The GUI's registry is made of the families' parts, so it
// names none of their screens.

#include <cstdint>

#include "gui/shared/GuiStateView.h"
#include "system/ClientScreens.h"
#include "system/GameScreens.h"

class CItemsClientScreens : public virtual CSocialScreens,
                            public virtual CItemScreens,
                            public virtual CGuiViewSource {
public:
    void OnCharIdByName(const char16_t* name, uint32_t charId, uint32_t result) override;
    void RefreshMoney() override;

protected:
    // An item answer for one of the family's screens; false for another family's screen.
    bool TakeItemEvent(EItemScreen screen, const CItemScreenEvent& event) const;
};
