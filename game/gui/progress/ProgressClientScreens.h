#pragma once

// The progress family's part of the screens the network client calls: the quest screen's record
// and selected quest, and the item answers of the special moves and the attribute training. The
// GUI's registry is made of the families' parts, so it names none of their screens.

#include <cstdint>

#include "gui/shared/GuiStateView.h"
#include "system/ClientScreens.h"
#include "system/GameScreens.h"

class CProgressClientScreens : public virtual CSocialScreens, public virtual CGuiViewSource {
public:
    void OnQuestRecord(uint32_t charId, int32_t coins, int16_t freeQuests, int16_t doubleRewards,
                       uint32_t count, const uint8_t* records) override;
    // The quest being played (0 without one): a paid fee of another is not this match's.
    uint32_t GetQuestId() override;

protected:
    // An item answer for the special moves or the training; false for another family's screen.
    bool TakeItemEvent(EItemScreen screen, const CItemScreenEvent& event) const;
};
