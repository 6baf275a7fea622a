/*
 * Passes bubble calls on to the bubble the actor has at that moment, collects the records handed
 * to the player and switches its effect nodes on and off. Ability and item records are decoded as
 * they arrive, so their lists hold ready values instead of bytes. A record that finds its list
 * full is dropped, and the ones already there keep their order. The bubble's countdown moves only
 * through its step, which therefore has to run once per frame.
 */
#include "actor/PlayerParts.h"

#include "actor/ActorOverlays.h"
#include "data/GameSettings.h"
#include "system/GameEffectNode.h"

namespace {

void ShowNode(OrvoNode* node, bool on) {
    if (node == nullptr) return;
    node->EnableRender(on);
    node->EnableUpdate(on);
}

}  // namespace

CPlayerUse CPlayerUse::FromRecord(const uint8_t record[8]) {
    CPlayerUse use;
    // Bytes are widened to unsigned before the shift, since a byte of 0x80 or more shifted by 24
    // would not fit a signed int. All four bytes stay in the word: slot 2 with detail 1 and zeros
    // gives 0x0102, so the slot alone needs masking.
    use.m_SlotWord = uint32_t(record[0]) | uint32_t(record[1]) << 8 | uint32_t(record[2]) << 16 |
                     uint32_t(record[3]) << 24;
    // Bytes 0x39, 0x30, 0, 0 give 0x3039, the id 12345.
    use.m_Id = int32_t(uint32_t(record[4]) | uint32_t(record[5]) << 8 | uint32_t(record[6]) << 16 |
                       uint32_t(record[7]) << 24);
    return use;
}

// ---- The bubble ----

void CPlayerBubble::SetText(const OrvoWString& text) {
    if (m_Bubble != nullptr) m_Bubble->SetText(text, true);
}

void CPlayerBubble::SetOffset(float x, float y) {
    if (m_Bubble != nullptr) m_Bubble->SetOffset(x, y);
}

void CPlayerBubble::SetRect(float left, float top, float width, float height) {
    if (m_Bubble != nullptr) m_Bubble->SetRect(left, top, width, height);
}

void CPlayerBubble::SetUV(float left, float top, float right, float bottom) {
    if (m_Bubble != nullptr) m_Bubble->SetUV(left, top, right, bottom);
}

void CPlayerBubble::SetTexture(const OrvoString& name) {
    if (m_Bubble != nullptr) m_Bubble->SetTexture(name);
}

void CPlayerBubble::SetFontSize(float width, float height) {
    if (m_Bubble == nullptr) return;
    m_Bubble->SetFont(SETTINGS != nullptr ? SETTINGS->GetFontFile() : "", width, height);
}

// Leaves the countdown alone, so a count still running hides a bubble shown in the meantime.
void CPlayerBubble::Show(bool on) {
    if (m_Bubble == nullptr) return;
    if (on)
        m_Bubble->Show();
    else
        m_Bubble->Hide();
}

void CPlayerBubble::Step() {
    // Hides only on the step from 1 to 0: a count of 3 hides at the third call, and a count of 0
    // never does. The count runs on even without a bubble.
    if (m_Countdown > 0 && --m_Countdown == 0 && m_Bubble != nullptr) m_Bubble->Hide();
}

// ---- The frame's records ----

void CPlayerInbox::AddControl(const CNetCommand& command) {
    if (int32_t(m_ControlList.size()) >= kMaxFrameRecords) return;
    m_ControlList.push_back(command);
}

void CPlayerInbox::AddSAControl(const uint8_t record[8]) {
    if (record == nullptr || int32_t(m_SAControlList.size()) >= kMaxFrameRecords) return;
    m_SAControlList.push_back(CPlayerUse::FromRecord(record));
}

void CPlayerInbox::AddItemControl(const uint8_t record[8]) {
    if (record == nullptr || int32_t(m_ItemControlList.size()) >= kMaxQueuedItems) return;
    m_ItemControlList.push_back(CPlayerUse::FromRecord(record));
}

// ---- The marks ----

void CPlayerMarks::ShowIndicator(bool on) {
    ShowNode(m_pIndicator, on);
}

void CPlayerMarks::ShowChargeEffect(bool on) {
    ShowNode(m_pChargeEffect, on);
}

void CPlayerMarks::ShowMaxFuryEffect(bool on) {
    ShowNode(m_pMaxFuryEffect, on);
}

// The index must be 0 to 4. An arrow already gone is null here, and deleting null does nothing.
void CPlayerMarks::DeleteArrow(int index) {
    // The pointer is cleared before the node goes, so that the node's own farewell finds none.
    CGameEffectNode* gone = m_pArrows[index];
    m_pArrows[index] = nullptr;
    delete gone;
}
