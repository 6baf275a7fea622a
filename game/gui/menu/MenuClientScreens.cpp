/*
 * Passes the server's answers for the menu on to the screen concerned: the channel list to the
 * logon screen, everything about characters to the character screen. Each handler looks its screen
 * up at the moment of the call and drops the answer if there is none, so nothing is queued for
 * later. The class adds no logic of its own beyond turning number flags into bool and adjusting
 * one type.
 */
#include "gui/menu/MenuClientScreens.h"

#include "gui/menu/StageCharacter.h"
#include "gui/menu/StageLogon.h"
#include "gui/shared/GuiStateView.h"

// Can be null, so callers test the result; they do not store it, since the lookup is made anew for
// each answer.
CStageCharacter* CMenuClientScreens::CharacterScreen() const {
    return StateStage<CStageCharacter>(STAGE_CHARACTER);
}

void CMenuClientScreens::OnChannelListReady() {
    if (CStageLogon* logon = StateStage<CStageLogon>(STAGE_LOGON)) logon->OnChannelListReady();
}

// ---- The character screen ----

void CMenuClientScreens::OnCharacterList(const uint8_t* header, uint32_t ok) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnCharacterList(header, ok != 0);
}

void CMenuClientScreens::OnCharacterData(uint32_t charId, const uint8_t* record, uint32_t ok) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnCharacterData(charId, record, ok != 0);
}

void CMenuClientScreens::OnGameAddCharItemObjectEnd(uint32_t charId) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnGameAddCharItemObjectEnd(charId);
}

void CMenuClientScreens::OnSelectCharacterOK(uint32_t charId) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnSelectCharacterOK(charId);
}

void CMenuClientScreens::OnSelectCharacterError(int32_t code) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnSelectCharacterError(code);
}

void CMenuClientScreens::OnCreateCharacterOK(uint32_t charId) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnCreateCharacterOK(charId);
}

void CMenuClientScreens::OnCreateCharacterError(int32_t code) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnCreateCharacterError(code);
}

void CMenuClientScreens::OnCheckNameResult(uint32_t result) {
    // The cast keeps the bits, so a result of 0xFFFFFFFF reaches the screen as -1.
    if (CStageCharacter* screen = CharacterScreen()) screen->OnCheckNameResult(int32_t(result));
}

void CMenuClientScreens::OnDeleteCharacterOK(uint32_t charId) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnDeleteCharacterOK(charId);
}

void CMenuClientScreens::OnDeleteCharacterError(int32_t code) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnDeleteCharacterError(code);
}
