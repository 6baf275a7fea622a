// Input injection and routing: one record at a time, to the window it concerns, then up the
// parents until a window reports it handled.

#include <cstring>

#include "OrvoGUIException.h"
#include "OrvoGUIMouseCursor.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWindow.h"

namespace ORVOGUI {

namespace {

// Tells RouteKey which window callback to call and whether the record supplies a character or a
// scan code.
enum EKeyKind { E_KEY_DOWN, E_KEY_UP, E_KEY_PRESS, E_KEY_CHAR };

}  // namespace

bool CSystem::InjectEvent(const UEvent* event) {
    ORVOGUI_ASSERT(event != nullptr);
    // Copied before any check, so GetLastEvent also returns records that are then refused.
    std::memcpy(&m_LastEvent, event, sizeof(UEvent));
    const std::uint16_t kind = event->type;
    // The handler table has 27 slots, 0 to 26; a kind of 27 would read past its end.
    if (kind >= 27) return false;
    // Answered before the table is consulted, so this debug record needs no handler. Any nonzero
    // first register switches reloading on.
    if (kind == E_BE_SYS_DEBUG && event->sysdebug.debug_id == E_SD_RELOAD_EMPY_SCP) {
        const bool reload = event->sysdebug.reg[0] != 0;
        DebugPrint("GUI: Reload Embedded System Script [%s]", reload ? "True" : "False");
        m_bReloadSysScripts = reload;
        return true;
    }
    const Handler handler = m_Handlers[kind];
    return handler != nullptr && (this->*handler)(event);
}

// A pure scale without an offset, so it serves movement deltas as well as positions: with a factor
// of 0.5, (200, 100) becomes (100, 50).
CVector2 CSystem::Scaled(std::int32_t x, std::int32_t y) const {
    return CVector2(float(x) * m_PixelFactor.x, float(y) * m_PixelFactor.y);
}

bool CSystem::IsModalActive() const {
    return m_pModalWindow != nullptr && m_pModalWindow->IsVisible();
}

// Returns null only when there is no sheet. A capture window takes the input wherever the mouse
// is, unless it passes it on to the child under the position.
CWindow* CSystem::GetTargetWindow(const CVector2& position) const {
    if (m_pSheet == nullptr) return nullptr;
    CWindow* target;
    CWindow* capture = CWindow::GetCaptureWindow();
    if (capture == nullptr) {
        target = m_pSheet->GetChildAtPosition(position);
        if (target == nullptr) target = m_pSheet;
    } else {
        target = capture;
        if (capture->IsDistributesCapturedInputs())
            if (CWindow* child = capture->GetChildAtPosition(position)) target = child;
    }
    // Applied last, so it overrides capture as well. Targets inside the modal window keep their
    // input.
    if (IsModalActive() && target != m_pModalWindow && !target->IsAncestor(m_pModalWindow))
        target = m_pModalWindow;
    return target;
}

// With a modal window the result is never null. Otherwise it is null when there is no sheet or the
// sheet reports no active child.
CWindow* CSystem::GetKeyTargetWindow() const {
    if (IsModalActive()) {
        CWindow* child = m_pModalWindow->GetActiveChild();
        return child != nullptr ? child : m_pModalWindow;
    }
    return m_pSheet != nullptr ? m_pSheet->GetActiveChild() : nullptr;
}

// A null target skips the loop and gives false, which the button and wheel handlers rely on.
// Arguments already marked handled reach no window at all.
template <typename Args, typename Op>
bool CSystem::Bubble(CWindow* target, Args& args, Op op) {
    for (CWindow* w = target; w != nullptr && !args.m_bHandled;) {
        // Stays in scope for the whole pass, covering both the callback and the GetParent call
        // after it.
        CBusyWindow busy(w);
        args.m_pWindow = w;
        (w->*op)(args);
        // Tested after the callback: the modal window gets its own turn, then the climb ends. A
        // callback that changes the modal window affects this same pass.
        if (IsModalActive() && w == m_pModalWindow) break;
        w = w->GetParent();
    }
    return args.m_bHandled;
}

// Returns the bit to set or clear in m_nSysKeys, or 0 when nothing should change: the key is not
// in the table, or its partner is still held.
std::uint32_t CSystem::UpdateModifierKey(std::uint32_t scanCode, bool pressed) {
    struct SModifier {
        std::uint32_t scanCode;
        std::uint32_t bit;
        int state;
        int other;
    };
    // Rows come in pairs that share a bit; state and other are indices into m_bModifierStates.
    static const SModifier kModifiers[] = {
        {42, 4, 0, 1}, {54, 4, 1, 0}, {29, 8, 2, 3}, {157, 8, 3, 2}, {56, 128, 4, 5}, {184, 128, 5, 4},
    };
    for (const SModifier& modifier : kModifiers) {
        if (modifier.scanCode != scanCode) continue;
        m_bModifierStates[modifier.state] = pressed;
        // Pressing 42 returns 4, then pressing 54 returns 0 as the bit is already set. Releasing
        // 42 returns 0 because 54 is still down; releasing 54 returns 4 and the bit is cleared.
        return m_bModifierStates[modifier.other] ? 0 : modifier.bit;
    }
    return 0;
}

bool CSystem::RouteKey(const UEvent* event, std::uint32_t sysKeys, int kind) {
    if (m_pSheet == nullptr) return false;
    CKeyEventArgs args(nullptr);
    args.m_nSysKeys = sysKeys;
    if (kind == E_KEY_CHAR)
        args.m_nCodepoint = event->key.unicode;
    else
        args.m_nScanCode = event->key.scan_code;
    CWindow* target = GetKeyTargetWindow();
    if (target == nullptr) return false;
    switch (kind) {
        case E_KEY_DOWN:
            return Bubble(target, args, &CWindow::OnKeyDown);
        case E_KEY_UP:
            return Bubble(target, args, &CWindow::OnKeyUp);
        case E_KEY_PRESS:
            return Bubble(target, args, &CWindow::OnKeyPress);
        default:
            return Bubble(target, args, &CWindow::OnCharacterKey);
    }
}

bool CSystem::OnKeyDownEvent(const UEvent* event) {
    // Updated before routing, so the window sees the modifier's own press, and the state stays
    // current even when no window takes the key.
    m_nSysKeys |= UpdateModifierKey(event->key.scan_code, true);
    // The 0x8000 bit is taken from the record for this one event and is not stored in m_nSysKeys.
    return RouteKey(event, m_nSysKeys | (event->key.orvo_mod & 0x8000u), E_KEY_DOWN);
}

bool CSystem::OnKeyUpEvent(const UEvent* event) {
    // The bit is cleared first, so the release of the last held key of a pair arrives without it.
    m_nSysKeys &= ~UpdateModifierKey(event->key.scan_code, false);
    return RouteKey(event, m_nSysKeys | (event->key.orvo_mod & 0x8000u), E_KEY_UP);
}

bool CSystem::OnKeyPressEvent(const UEvent* event) {
    return RouteKey(event, m_nSysKeys, E_KEY_PRESS);
}
bool CSystem::OnCharEvent(const UEvent* event) {
    return RouteKey(event, m_nSysKeys, E_KEY_CHAR);
}

bool CSystem::RouteMouseButton(const UEvent* event, bool down) {
    // Buttons the GUI does not know are not its business.
    if (event->mbtn.btn >= E_MOUSE_BUTTONS) return false;
    CMouseEventArgs args(nullptr);
    args.m_Position = Scaled(event->mbtn.x, event->mbtn.y);
    args.m_nButton = event->mbtn.btn;
    args.m_nSysKeys = m_nSysKeys;
    CWindow* target = GetTargetWindow(args.m_Position);
    if (down) {
        // Recorded before the callbacks run: if one of them destroys the window,
        // NotifyWindowDestroyed can still clear the slot. A release leaves the slot alone, because
        // the click record reads it.
        m_pButtonDownWindows[event->mbtn.btn] = target;
        return Bubble(target, args, &CWindow::OnMouseButtonDown);
    }
    return Bubble(target, args, &CWindow::OnMouseButtonUp);
}

bool CSystem::OnMouseButtonDownEvent(const UEvent* event) {
    return RouteMouseButton(event, true);
}
bool CSystem::OnMouseButtonUpEvent(const UEvent* event) {
    return RouteMouseButton(event, false);
}

bool CSystem::OnMouseClickEvent(const UEvent* event) {
    if (event->mclick.key >= E_MOUSE_BUTTONS) return false;
    const CVector2 position = Scaled(event->mclick.up_x, event->mclick.up_y);
    CWindow* target = GetTargetWindow(position);
    // A press on one window released over another is no click. The null test is needed because an
    // empty slot would otherwise match a missing target.
    if (target == nullptr || target != m_pButtonDownWindows[event->mclick.key]) return false;
    CMouseEventArgs args(nullptr);
    args.m_Position = position;
    args.m_nButton = event->mclick.key;
    args.m_nSysKeys = m_nSysKeys;
    return Bubble(target, args, &CWindow::OnMouseClick);
}

// Both clicks must use the same button and resolve to the same window; the window is given the
// first position.
bool CSystem::OnMouseDoubleClickEvent(const UEvent* event) {
    const SMouseDClickEvent& dclick = event->mdclick;
    if (dclick.key0 != dclick.key1 || dclick.key0 >= E_MOUSE_BUTTONS) return false;
    const CVector2 first = Scaled(dclick.x0, dclick.y0);
    CWindow* w0 = GetTargetWindow(first);
    CWindow* w1 = GetTargetWindow(Scaled(dclick.x1, dclick.y1));
    if (w0 == nullptr || w0 != w1) return false;
    CMouseEventArgs args(nullptr);
    args.m_Position = first;
    args.m_nButton = dclick.key0;
    args.m_nSysKeys = m_nSysKeys;
    return Bubble(w0, args, &CWindow::OnMouseDoubleClick);
}

bool CSystem::OnMouseMoveEvent(const UEvent* event) {
    CMouseCursor& cursor = CMouseCursor::GetSingleton();
    CMouseEventArgs args(nullptr);
    if (event != nullptr) {
        args.m_Position = Scaled(event->mmove.x, event->mmove.y);
        args.m_MoveDelta = Scaled(event->mmove.delta_x, event->mmove.delta_y);
        cursor.SetPosition(args.m_Position);
    } else {
        args.m_Position = cursor.GetPosition();
    }
    CWindow* target = GetTargetWindow(args.m_Position);
    if (target == nullptr) {
        if (m_pMouseWindow != nullptr) {
            CWindow* old = m_pMouseWindow;
            // Cleared before the callback, so a move triggered from inside it does not send the
            // leave twice.
            m_pMouseWindow = nullptr;
            CMouseEventArgs leave(old);
            CBusyWindow busy(old);
            old->OnMouseLeave(leave);
        }
        return false;
    }
    if (target != m_pMouseWindow) {
        // The new target is held as well, because the old window's leave callback runs before the
        // target is used.
        CBusyWindow busyTarget(target);
        if (CWindow* old = m_pMouseWindow) {
            args.m_pWindow = old;
            CBusyWindow busy(old);
            old->OnMouseLeave(args);
        }
        m_pMouseWindow = target;
        args.m_pWindow = target;
        target->OnMouseEnter(args);
    }
    // Enter and leave go to one window each and share these arguments with the move. A handled
    // mark left by them would stop Bubble before its first window.
    args.m_bHandled = false;
    return Bubble(target, args, &CWindow::OnMouseMove);
}

bool CSystem::OnMouseWheelEvent(const UEvent* event) {
    CMouseEventArgs args(nullptr);
    // The cursor position was scaled when the move stored it, so it is not scaled again.
    args.m_Position = CMouseCursor::GetSingleton().GetPosition();
    args.m_fWheelChange = event->mwheelroll.z;
    args.m_nSysKeys = m_nSysKeys;
    CWindow* target = GetTargetWindow(args.m_Position);
    return Bubble(target, args, &CWindow::OnMouseWheel);
}

bool CSystem::OnWindowSizeEvent(const UEvent* event) {
    DebugPrint("GUI: InjectWindowSizeEvent(%d, %d)", int(event->wsize.client_width),
               int(event->wsize.client_height));
    // A refused size leaves the last host size and pixel factor in force.
    if (event->wsize.client_width <= 0 || event->wsize.client_height <= 0) return false;
    m_HostClientSize = CSize(float(event->wsize.client_width), float(event->wsize.client_height));
    UpdatePixelFactor();
    return true;
}

// Only start and end change the flag; other messages leave it as it is, and every one is reported
// as handled.
bool CSystem::OnImeEvent(const UEvent* event) {
    if (event->ime.msg == E_IME_START_COMPOSITION)
        m_bImeComposing = true;
    else if (event->ime.msg == E_IME_END_COMPOSITION)
        m_bImeComposing = false;
    return true;
}

}  // namespace ORVOGUI
