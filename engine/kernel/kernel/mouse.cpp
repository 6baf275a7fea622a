/*
 * Turns the mouse device's state and the cursor position into input events, one step per call of
 * MouseServiceRoutine. A step posts button events, then motion and wheel, then drags, then clicks
 * and double clicks. What has to last from one step to the next, such as the armed or running
 * drag, the click blocks and the previous cursor position, lives in g_mouse. The remaining
 * functions pass settings to the device or change that shared state between steps.
 */
#include <cstring>

#include "kernel/Console.h"
#include "kernel/InputParts.h"
#include "kernel/input.h"
#include "kernel/window.h"
#include "kernel/winmsg.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"

namespace {

struct CMousePart {
    // True drops clicks of that button. Every button starts blocked, a press seen by the service
    // routine lifts its block, and a double click sets it again for the second button.
    bool clickBlock[ORVO_MOUSE_STATE_BUF_SIZE];
    uint32_t wheelFactor = ORVO_MOUSE_DEF_WHEEL_ROLL_FACTOR;
    bool cursorShow = true;
    // What the platform was last told, as against cursorShow, which is what the program wants.
    bool cursorShown = true;
    ORVO_SPoint previous{0, 0};
    bool leftArmed = false;
    bool rightArmed = false;
    int dragButton = E_MOUSE_BTN_LEFT;  // the button of the drag while dragging
    bool dragging = false;
    CMousePart() { std::memset(clickBlock, 1, sizeof(clickBlock)); }
};

CMousePart g_mouse;

CDIMouse& Device() {
    return CDIManager::Instance().Mouse();
}

// The cursor in client coordinates of the game window, and whether it lies inside.
bool ReadCursor(ORVO_SPoint& point) {
    platform::Window* window = KernelGamePlatformWindow();
    if (window == nullptr) ORVO_KERNEL_FATAL();
    const platform::InputState& input = platform::Input();
    // Filled in before the size is checked, so the point is usable even when the answer is false;
    // button events outside the window rely on that.
    point.x = input.cursorX;
    point.y = input.cursorY;
    int width = 0, height = 0;
    if (!window->GetClientSize(width, height)) return false;
    return point.x >= 0 && point.x <= width && point.y >= 0 && point.y <= height;
}

void PostDrag(uint16_t kind, int button, const ORVO_SPoint& from, const ORVO_SPoint& to) {
    ORVO_CEvent* unit = InputEventUnit(kind);
    unit->evt.mdrag.btn = static_cast<uint8_t>(button);
    unit->evt.mdrag.old_x = from.x;
    unit->evt.mdrag.old_y = from.y;
    unit->evt.mdrag.new_x = to.x;
    unit->evt.mdrag.new_y = to.y;
    PostInputEvent(unit);
}

void PostClick(CClickUnit* unit, void*) {
    if (!unit->fired) return;
    if (unit->key >= ORVO_MOUSE_STATE_BUF_SIZE) ORVO_KERNEL_FATAL();
    // Cleared before the block is checked, so a blocked click is used up rather than posted after
    // the block is lifted.
    unit->fired = false;
    if (g_mouse.clickBlock[unit->key]) return;
    ORVO_CEvent* event = InputEventUnit(E_BE_M_CLICK);
    event->evt.mclick.key = unit->key;
    event->evt.mclick.down_x = unit->pressX;
    event->evt.mclick.down_y = unit->pressY;
    event->evt.mclick.up_x = unit->releaseX;
    event->evt.mclick.up_y = unit->releaseY;
    event->evt.mclick.on_time = unit->onTime;
    PostInputEvent(event);
}

void PostDClick(CDoubleClickUnit* unit, void*) {
    if (!unit->fired) return;
    if (unit->secondKey >= ORVO_MOUSE_STATE_BUF_SIZE) ORVO_KERNEL_FATAL();
    // Later clicks of this button are dropped until it goes down again, so a double click is not
    // trailed by a further single click.
    g_mouse.clickBlock[unit->secondKey] = true;
    ORVO_CEvent* event = InputEventUnit(E_BE_M_DCLICK);
    event->evt.mdclick.alias = unit->alias;
    event->evt.mdclick.key0 = unit->firstKey;
    event->evt.mdclick.key1 = unit->secondKey;
    event->evt.mdclick.x0 = unit->x0;
    event->evt.mdclick.y0 = unit->y0;
    event->evt.mdclick.x1 = unit->x1;
    event->evt.mdclick.y1 = unit->y1;
    event->evt.mdclick.b_second_key_on = unit->secondKeyOn;
    unit->fired = false;
    PostInputEvent(event);
}

void ApplyCursorVisibility(bool inside) {
    platform::Window* window = KernelGamePlatformWindow();
    const bool focused = window != nullptr && platform::Input().focusWindow == window->GetId();
    // A hidden cursor applies only inside the focused game window; elsewhere the system cursor is
    // shown whatever the program asked for.
    const bool wanted = inside && focused ? g_mouse.cursorShow : true;
    if (wanted == g_mouse.cursorShown) return;
    platform::ShowSystemCursor(wanted);
    g_mouse.cursorShown = wanted;
}

// Keeps at most the arm of the one button down, then arms the button that went down alone.
void ArmDrag(const CDIMouse& device, int downButton) {
    if (g_mouse.dragging) return;
    // A second button spoils the gesture. With left held and right pressed the count is 2 and both
    // arms drop; releasing right brings the count back to 1, but with no new press left is not
    // armed again.
    if (device.GetPressedCount() != 1) {
        g_mouse.leftArmed = g_mouse.rightArmed = false;
    } else if (g_mouse.leftArmed || g_mouse.rightArmed) {
        const uint8_t pressed = device.GetPressedCodes()[0];
        g_mouse.leftArmed = g_mouse.leftArmed && pressed == E_MOUSE_BTN_LEFT;
        g_mouse.rightArmed = g_mouse.rightArmed && pressed == E_MOUSE_BTN_RIGHT;
    }
    if (downButton >= 0 && device.GetPressedCount() == 1) {
        if (downButton == E_MOUSE_BTN_LEFT) g_mouse.leftArmed = true;
        if (downButton == E_MOUSE_BTN_RIGHT) g_mouse.rightArmed = true;
    }
}

}  // namespace

void ORVO_SetMouseStateBuffer(bool* buffer) {
    Device().SetStateBuffer(buffer);
}
void ORVO_SetMouseTriggerBuffer(uint8_t* buffer) {
    Device().SetTriggerBuffer(buffer);
}
bool ORVO_ResetMouseStateBuffer() {
    return Device().ResetStateBuffer();
}
bool ORVO_ResetMouseTriggerBuffer() {
    return Device().ResetTriggerBuffer();
}
void ORVO_SetEnableMouseStateBuffer(bool enabled) {
    Device().SetEnableStateBuffer(enabled);
}
void ORVO_SetEnableMouseTriggerBuffer(bool enabled) {
    Device().SetEnableTriggerBuffer(enabled);
}
bool ORVO_CheckMousePress(unsigned button) {
    return Device().IsDown(button);
}
void ORVO_SetMouseWheelRollFactor(uint32_t factor) {
    // Zero is accepted here; the service routine then falls back to the default factor, so it
    // never divides by zero.
    g_mouse.wheelFactor = factor;
}
uint32_t ORVO_GetMouseWheelRollFactor() {
    return g_mouse.wheelFactor;
}
bool ORVO_GetCursorPos(ORVO_SPoint& point) {
    if (KernelGamePlatformWindow() == nullptr) return false;
    return ReadCursor(point);
}
bool ORVO_SetCursorPos(int32_t x, int32_t y) {
    platform::Window* window = KernelGamePlatformWindow();
    if (window == nullptr || !platform::WarpCursor(window, x, y)) return false;
    // The move is the program's own: the next mouse step sees no motion.
    return ReadCursor(g_mouse.previous);
}
void ORVO_SetCursorShow(bool show) {
    // Only recorded: the system cursor changes at the next service step, through
    // ApplyCursorVisibility.
    g_mouse.cursorShow = show;
}
bool ORVO_IsCursorShow() {
    return g_mouse.cursorShow;
}

const ORVO_SPoint* KernelRememberedCursor() {
    // Points at live state that every service step overwrites, so a caller that needs a fixed
    // position must copy it.
    return &g_mouse.previous;
}

void ORVO_ResetMouseDefault() {
    // A drag under way, the remembered position and the cursor's visibility are left as they are;
    // KernelResetMouseState resets those too.
    std::memset(g_mouse.clickBlock, 1, sizeof(g_mouse.clickBlock));
    g_mouse.wheelFactor = ORVO_MOUSE_DEF_WHEEL_ROLL_FACTOR;
}

void KernelRefreshMouseSwap() {
    const bool swapped = platform::AreMouseButtonsSwapped();
    Device().SetSwap(swapped);
    ORVO_KERNEL_PRINT(swapped ? "ORVO: Swapping mouse button.\n" : "ORVO: No swapping mouse button.\n");
}

void MouseServiceRoutine() {
    CDIMouse& device = Device();
    ORVO_SPoint cursor{0, 0};
    const bool inside = ReadCursor(cursor);
    ApplyCursorVisibility(inside);

    int downButton = -1;
    for (unsigned button = 0; button < ORVO_MOUSE_STATE_BUF_SIZE; ++button) {
        const uint8_t trigger = device.TakeTrigger(button);
        if (trigger == ORVO_TRIGGER_NONE) continue;
        // Any trigger other than none and up counts as a press.
        const bool down = trigger != ORVO_TRIGGER_UP;
        ORVO_CEvent* unit = InputEventUnit(down ? E_BE_MB_DOWN : E_BE_MB_UP);
        unit->evt.mbtn.btn = static_cast<uint8_t>(button);
        unit->evt.mbtn.x = cursor.x;
        unit->evt.mbtn.y = cursor.y;
        PostInputEvent(unit);
        if (down) {
            // Lifted before the click units are visited below, so a press and its click in the
            // same step still give a click event.
            g_mouse.clickBlock[button] = false;
            // With several presses in one step the highest button number remains, but ArmDrag arms
            // nothing unless exactly one button is down.
            downButton = static_cast<int>(button);
        }
    }
    // Comes before the motion check, so a press and a move in the same step can already start a
    // drag.
    ArmDrag(device, downButton);

    // Gates motion and wheel only; button events go out regardless.
    const bool active = KernelIsAppActive() && KernelIsGameWinActive();
    bool moved = false;
    if (inside && active && (cursor.x != g_mouse.previous.x || cursor.y != g_mouse.previous.y)) {
        ORVO_CEvent* unit = InputEventUnit(E_BE_M_MOVE);
        unit->evt.mmove.x = cursor.x;
        unit->evt.mmove.y = cursor.y;
        unit->evt.mmove.delta_x = cursor.x - g_mouse.previous.x;
        unit->evt.mmove.delta_y = cursor.y - g_mouse.previous.y;
        PostInputEvent(unit);
        moved = true;
    }
    if (active && device.GetDeltaZ() != 0) {
        ORVO_CEvent* unit = InputEventUnit(E_BE_M_WHEELROLL);
        // Dividing as floats keeps partial rolls: with a factor of 120, a delta of 60 gives 0.5
        // and one of 240 gives 2.
        const uint32_t factor =
            g_mouse.wheelFactor != 0 ? g_mouse.wheelFactor : ORVO_MOUSE_DEF_WHEEL_ROLL_FACTOR;
        unit->evt.mwheelroll.z = static_cast<float>(device.GetDeltaZ()) / static_cast<float>(factor);
        unit->evt.mwheelroll.orvo_mod = ORVO_GetKeyboardMod();
        PostInputEvent(unit);
    }

    if (moved) {
        // The start event already carries this step's motion, so no move event follows it until
        // the next step.
        bool started = false;
        if (!g_mouse.dragging && (g_mouse.leftArmed || g_mouse.rightArmed)) {
            g_mouse.dragButton = g_mouse.rightArmed ? E_MOUSE_BTN_RIGHT : E_MOUSE_BTN_LEFT;
            g_mouse.leftArmed = g_mouse.rightArmed = false;
            PostDrag(E_BE_M_DRAG_START, g_mouse.dragButton, g_mouse.previous, cursor);
            g_mouse.dragging = true;
            started = true;
        }
        if (!started && g_mouse.dragging)
            PostDrag(E_BE_M_DRAG_MOVE, g_mouse.dragButton, g_mouse.previous, cursor);
    }
    // Tests the button's state rather than an up event, and needs neither motion nor an active
    // window, so a drag also ends when the button is let go outside.
    if (g_mouse.dragging && !device.IsDown(unsigned(g_mouse.dragButton))) {
        PostDrag(E_BE_M_DRAG_END, g_mouse.dragButton, g_mouse.previous, cursor);
        g_mouse.dragging = false;
    }

    // Single clicks go before double clicks, because PostDClick sets the block that PostClick
    // obeys; the other way round, a click fired in the same step would be lost.
    device.ForEachClickUnit(&PostClick, nullptr);
    device.ForEachDClickUnit(&PostDClick, nullptr);
    // Must stay last, as the move and drag events measure from the old position. It is updated
    // even while outside or inactive, so coming back does not report the whole distance as one
    // jump.
    g_mouse.previous = cursor;
}

void KernelResetMouseState() {
    g_mouse = CMousePart();
}
