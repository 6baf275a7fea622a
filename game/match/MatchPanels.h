#pragma once

// The in-match panels of a mode: the eighteen slots (0 the main bar, 16 the option menu, 17
// the notice box) with whether each is active and visible, the notice shown in slot 17, the
// screens' global layers (chat and tips) the mode asks, and the routing of input events to the
// panels, from the topmost slot down until one consumes the event.
//
// Owned by a match mode. The panels themselves belong to the in-match GUI that puts them in
// the slots and releases them. Main thread only.

#include <bitset>
#include <cstdint>

#include "match/MatchPanel.h"

union ORVO_UEvent;

inline constexpr int kMatchPanelCount = 18;

enum EMatchPanelSlot { PANEL_MAIN = 0, PANEL_OPTION = 16, PANEL_NOTICE = 17 };

class CMatchPanels {
public:
    CMatchPanels() = default;
    CMatchPanels(const CMatchPanels&) = delete;
    CMatchPanels& operator=(const CMatchPanels&) = delete;

    struct CPanelEntry {
        CMatchPanel* m_pPanel = nullptr;
        bool m_bActive = false;
        bool m_bVisible = false;
    };

    // The global GUI layers (null: none, and every question answers as without a GUI).
    void SetGuiHooks(CMatchGuiHooks* hooks) { m_pGuiHooks = hooks; }
    CMatchGuiHooks& GuiHooks() { return m_pGuiHooks != nullptr ? *m_pGuiHooks : m_NoGuiHooks; }

    // A slot's panel shown and active, or hidden and inactive (an empty slot: nothing).
    void SetPanelShown(int32_t index, bool shown);
    // The entry holds a panel that is both active and visible.
    bool IsShown(int32_t index) const;
    // A notice in slot 17, unless one is shown already; and the notice of a kind hidden.
    void ShowNotice(const char16_t* text, int32_t kind, const char* font, int32_t flag);
    void HideNotice(int32_t kind);
    // Every slot's panel lets go (the mode leaves the match).
    void ReleaseAll();

    // Input events for the panels; each answers 1.
    int32_t OnMouseDragStart(ORVO_UEvent* event);
    int32_t OnMouseDragMove(ORVO_UEvent* event);
    int32_t OnMouseDragEnd(ORVO_UEvent* event);
    // The global layers (tips, then chat) first: either may consume the key.
    int32_t OnKeyboardKeyUp(ORVO_UEvent* event);
    // Whether a key-up of the code was consumed by a layer or by a panel other than the option
    // menu since ForgetTakenKeys: the mode reads its hot keys from the key table a frame after
    // the key's event, and leaves alone a key the chat's line or the tutorial book took.
    bool WasKeyUpTaken(int32_t code) const;
    void ForgetTakenKeys();
    int32_t OnKeyboardKeyDown(ORVO_UEvent* event);
    // Only the main bar takes the wheel.
    int32_t OnMouseWheelRoll(ORVO_UEvent* event);
    // A click goes to the main bar alone, and only while neither the option menu nor a notice is
    // shown and the cursor is not over the chat; which buttons count depends on the control
    // scheme (mouse: left and right; keyboard and pad: any of the three).
    int32_t OnMouseClick(ORVO_UEvent* event);
    // The pad's keys reach hidden panels too.
    int32_t OnJoystickKeyDown(ORVO_UEvent* event);
    int32_t OnJoystickKeyUp(ORVO_UEvent* event);

    CPanelEntry m_Panels[kMatchPanelCount];
    bool m_bNoticeShowing = false;
    bool m_bCursorOverChat = false;

private:
    // Visits the panels from 17 down to 0 while each handler lets the event go on.
    template <class Handler>
    void RoutePanels(bool needVisible, Handler handler);

    CMatchGuiHooks* m_pGuiHooks = nullptr;
    CMatchGuiHooks m_NoGuiHooks;
    std::bitset<256> m_TakenKeyUps;
};
