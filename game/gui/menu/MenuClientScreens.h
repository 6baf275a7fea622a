#pragma once

// The menu family's part of the screens the network client calls: the log-on screen's channel
// list and the character screen's answers. The GUI's registry is made of the families' parts,
// so it names none of their screens.

#include <cstdint>

#include "gui/shared/GuiStateView.h"
#include "system/ClientScreens.h"

class CStageCharacter;

class CMenuClientScreens : public virtual CRoomScreens,
                           public virtual CSocialScreens,
                           public virtual CGuiViewSource {
public:
    void OnChannelListReady() override;
    void OnCharacterList(const uint8_t* header, uint32_t ok) override;
    void OnCharacterData(uint32_t charId, const uint8_t* record, uint32_t ok) override;
    void OnGameAddCharItemObjectEnd(uint32_t charId) override;
    void OnSelectCharacterOK(uint32_t charId) override;
    void OnSelectCharacterError(int32_t code) override;
    void OnCreateCharacterOK(uint32_t charId) override;
    void OnCreateCharacterError(int32_t code) override;
    void OnCheckNameResult(uint32_t result) override;
    void OnDeleteCharacterOK(uint32_t charId) override;
    void OnDeleteCharacterError(int32_t code) override;

private:
    // The family's screens of the current GUI state; null without one.
    CStageCharacter* CharacterScreen() const;
};
