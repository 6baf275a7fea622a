// The in-match panel slots of a mode: showing, notices and the routing of input.

#include "match/MatchPanels.h"

#include "data/SystemInfo.h"
#include "kernel/event.h"

// The flags are set before the panel is called, so IsShown already gives the new answer inside
// OnEnter and SetShown. Showing a panel that is already shown enters it again.
void CMatchPanels::SetPanelShown(int32_t index, bool shown) {
    if (index < 0 || index >= kMatchPanelCount) return;
    CPanelEntry& entry = m_Panels[index];
    if (entry.m_pPanel == nullptr) return;
    entry.m_bActive = shown;
    entry.m_bVisible = shown;
    if (shown) entry.m_pPanel->OnEnter(0);
    entry.m_pPanel->SetShown(shown, shown);
}

bool CMatchPanels::IsShown(int32_t index) const {
    if (index < 0 || index >= kMatchPanelCount) return false;
    const CPanelEntry& entry = m_Panels[index];
    return entry.m_pPanel != nullptr && entry.m_bActive && entry.m_bVisible;
}

void CMatchPanels::ShowNotice(const char16_t* text, int32_t kind, const char* font, int32_t flag) {
    CMatchPanel* panel = m_Panels[PANEL_NOTICE].m_pPanel;
    // The test is on the panel's own kind, not on m_bNoticeShowing: as long as the panel reports
    // 0, a new text gets through.
    if (panel == nullptr || panel->GetNoticeKind() != 0) return;
    // The panel is entered and shown first, so the text is set on a panel that has already run its
    // OnEnter.
    SetPanelShown(PANEL_NOTICE, true);
    panel->SetNotice(text != nullptr ? text : u"", font, kind, flag);
    m_bNoticeShowing = true;
}

void CMatchPanels::HideNotice(int32_t kind) {
    CMatchPanel* panel = m_Panels[PANEL_NOTICE].m_pPanel;
    // The flag matters for kind 0, which is also what an idle panel reports. CMatchPeerWatch calls
    // HideNotice(0) on every check that finds no late peer, and without the flag each of those
    // calls would hide the slot again.
    if (!m_bNoticeShowing || panel == nullptr || panel->GetNoticeKind() != kind) return;
    panel->SetNoticeKind(0);
    SetPanelShown(PANEL_NOTICE, false);
    m_bNoticeShowing = false;
}

// The slots keep their pointers and flags; only the panels are told to let go.
void CMatchPanels::ReleaseAll() {
    for (CPanelEntry& entry : m_Panels)
        if (entry.m_pPanel != nullptr) entry.m_pPanel->Release();
}

// ---- Input routing ----

template <class Handler>
void CMatchPanels::RoutePanels(bool needVisible, Handler handler) {
    // Slot 17 comes first, so a notice gets the event before the option menu and the main bar.
    // Empty and inactive slots are skipped, hidden ones only when needVisible is set.
    for (int i = kMatchPanelCount - 1; i >= 0; --i) {
        const CPanelEntry& entry = m_Panels[i];
        if (entry.m_pPanel == nullptr || !entry.m_bActive || (needVisible && !entry.m_bVisible)) continue;
        if (!handler(*entry.m_pPanel)) return;
    }
}

int32_t CMatchPanels::OnMouseDragStart(ORVO_UEvent* event) {
    RoutePanels(true, [event](CMatchPanel& panel) { return panel.OnMouseDragStart(event); });
    return 1;
}

int32_t CMatchPanels::OnMouseDragMove(ORVO_UEvent* event) {
    RoutePanels(true, [event](CMatchPanel& panel) { return panel.OnMouseDragMove(event); });
    return 1;
}

int32_t CMatchPanels::OnMouseDragEnd(ORVO_UEvent* event) {
    RoutePanels(true, [event](CMatchPanel& panel) { return panel.OnMouseDragEnd(event); });
    return 1;
}

int32_t CMatchPanels::OnKeyboardKeyUp(ORVO_UEvent* event) {
    const uint8_t code = event != nullptr ? event->key.scan_code : 0;
    CMatchGuiHooks& hooks = GuiHooks();
    for (int32_t layer = 1; layer >= 0; --layer)
        if (hooks.IsLayerEnabled(layer) && !hooks.OfferKeyUp(layer, event)) {
            m_TakenKeyUps.set(code);
            return 1;
        }
    // The same walk as RoutePanels, written out because the slot that took the key decides whether
    // it is recorded.
    for (int i = kMatchPanelCount - 1; i >= 0; --i) {
        const CPanelEntry& entry = m_Panels[i];
        if (entry.m_pPanel == nullptr || !entry.m_bActive || !entry.m_bVisible) continue;
        if (entry.m_pPanel->OnKeyUp(event)) continue;
        // A key taken by the option menu stops here but is not recorded, so WasKeyUpTaken does not
        // report it on that account.
        if (i != PANEL_OPTION) m_TakenKeyUps.set(code);
        return 1;
    }
    // Only a key nothing shown took opens the chat's line: never one behind a question.
    if (hooks.OpenChatLine(event)) m_TakenKeyUps.set(code);
    return 1;
}

bool CMatchPanels::WasKeyUpTaken(int32_t code) const {
    // The range is checked first because test throws on an index outside the bitset's 256 bits.
    return code >= 0 && code < int32_t(m_TakenKeyUps.size()) && m_TakenKeyUps.test(size_t(code));
}

// Taken keys pile up until this call, so a code left in place would keep its hot key blocked.
void CMatchPanels::ForgetTakenKeys() {
    m_TakenKeyUps.reset();
}

int32_t CMatchPanels::OnKeyboardKeyDown(ORVO_UEvent* event) {
    RoutePanels(true, [event](CMatchPanel& panel) { return panel.OnKeyEvent(event); });
    return 1;
}

int32_t CMatchPanels::OnMouseWheelRoll(ORVO_UEvent* event) {
    // IsShown also proves that the slot holds a panel, so the pointer needs no check of its own.
    if (IsShown(PANEL_MAIN)) m_Panels[PANEL_MAIN].m_pPanel->OnMouseWheel(event);
    return 1;
}

int32_t CMatchPanels::OnMouseClick(ORVO_UEvent* event) {
    if (event == nullptr || IsShown(PANEL_OPTION) || IsShown(PANEL_NOTICE) || !IsShown(PANEL_MAIN) ||
        m_bCursorOverChat)
        return 1;
    // Without SYSTEMINFO the control type counts as 0, where button 1 is dropped. Types 1 and 2
    // pass buttons 0 to 2, and any other type passes none.
    const int32_t control = SYSTEMINFO != nullptr ? SYSTEMINFO->GetOption(OPTION_CONTROL_TYPE) : 0;
    const uint8_t button = event->mclick.key;
    bool passes = false;
    if (control == 0)
        passes = button == 0 || button == 2;
    else if (control == 1 || control == 2)
        passes = button <= 2;
    if (passes) m_Panels[PANEL_MAIN].m_pPanel->OnMouseClick(event);
    return 1;
}

int32_t CMatchPanels::OnJoystickKeyDown(ORVO_UEvent* event) {
    // Passing false drops only the visibility test: a hidden panel gets the pad's keys, but an
    // inactive one does not.
    RoutePanels(false, [event](CMatchPanel& panel) { return panel.OnPadKeyDown(event); });
    return 1;
}

int32_t CMatchPanels::OnJoystickKeyUp(ORVO_UEvent* event) {
    RoutePanels(false, [event](CMatchPanel& panel) { return panel.OnPadKeyUp(event); });
    return 1;
}
