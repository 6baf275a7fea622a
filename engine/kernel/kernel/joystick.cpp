/*
 * Turns the joystick's button triggers and click units into events, and passes the host's buffer,
 * axis and state calls on to the DirectInput device. The frame routine first posts downs and ups,
 * which set the repeating button and lift click blocks, then at most one repeat press, then clicks
 * and double clicks. The repeat state and the blocks live in one file-wide object, whose timer
 * must be made by the start call before a button is held.
 */
#include <cstring>

#include "kernel/InputParts.h"
#include "kernel/input.h"

namespace {

struct CJoystickPart {
    CInputRepeat repeat;
    // True means clicks of that button are dropped. Buttons start blocked, and a down event lifts
    // the block.
    bool clickBlock[ORVO_JOYSTICK_STATE_BUF_SIZE];
    CJoystickPart() { std::memset(clickBlock, 1, sizeof(clickBlock)); }
};

CJoystickPart g_joystick;

CDIJoystick& Device() {
    return CDIManager::Instance().Joystick();
}

void PostButton(uint16_t kind, unsigned button) {
    ORVO_CEvent* unit = InputEventUnit(kind);
    unit->evt.jbtn.btn = static_cast<uint8_t>(button);
    PostInputEvent(unit);
}

void PostClick(CClickUnit* unit, void*) {
    if (!unit->fired) return;
    if (unit->key >= ORVO_JOYSTICK_STATE_BUF_SIZE) ORVO_KERNEL_FATAL();
    // Cleared before the block is tested, so a blocked click is dropped for good and not posted
    // once the block lifts.
    unit->fired = false;
    if (g_joystick.clickBlock[unit->key]) return;
    ORVO_CEvent* event = InputEventUnit(E_BE_J_CLICK);
    event->evt.jclick.key = unit->key;
    event->evt.jclick.x = unit->releaseX;
    event->evt.jclick.y = unit->releaseY;
    event->evt.jclick.on_time = unit->onTime;
    PostInputEvent(event);
}

void PostDClick(CDoubleClickUnit* unit, void*) {
    if (!unit->fired) return;
    if (unit->secondKey >= ORVO_JOYSTICK_STATE_BUF_SIZE) ORVO_KERNEL_FATAL();
    // The release that follows the second press would otherwise give a click as well.
    g_joystick.clickBlock[unit->secondKey] = true;
    ORVO_CEvent* event = InputEventUnit(E_BE_J_DCLICK);
    event->evt.jdclick.alias = unit->alias;
    event->evt.jdclick.key0 = unit->firstKey;
    event->evt.jdclick.key1 = unit->secondKey;
    event->evt.jdclick.x0 = unit->x0;
    event->evt.jdclick.y0 = unit->y0;
    event->evt.jdclick.x1 = unit->x1;
    event->evt.jdclick.y1 = unit->y1;
    event->evt.jdclick.b_second_key_on = unit->secondKeyOn;
    unit->fired = false;
    PostInputEvent(event);
}

}  // namespace

void ORVO_SetJoystickStateBuffer(bool* buffer) {
    Device().SetStateBuffer(buffer);
}
void ORVO_SetJoystickTriggerBuffer(uint8_t* buffer) {
    Device().SetTriggerBuffer(buffer);
}
bool ORVO_ResetJoystickStateBuffer() {
    return Device().ResetStateBuffer();
}
bool ORVO_ResetJoystickTriggerBuffer() {
    return Device().ResetTriggerBuffer();
}
void ORVO_SetEnableJoystickStateBuffer(bool enabled) {
    Device().SetEnableStateBuffer(enabled);
}
void ORVO_SetEnableJoystickTriggerBuffer(bool enabled) {
    Device().SetEnableTriggerBuffer(enabled);
}
bool ORVO_CheckJoystickPress(unsigned button) {
    return Device().IsDown(button);
}
void ORVO_SetJoystickPressingInterval(uint32_t first, uint32_t next) {
    g_joystick.repeat.first = first;
    g_joystick.repeat.next = next;
}
uint32_t ORVO_GetJoystickPressingInterval(bool first) {
    return first ? g_joystick.repeat.first : g_joystick.repeat.next;
}
bool ORVO_SetAxisValve(int32_t valve) {
    return Device().SetAxisValve(valve);
}
bool ORVO_IsAvailableJoystick() {
    return Device().HasDevice() && Device().IsAcquireWanted();
}
bool ORVO_GetJoystickInfo(ORVO_SJoystickInfo& info) {
    // On false, info is left untouched.
    if (!ORVO_IsAvailableJoystick()) return false;
    info.button_count = Device().GetButtonCount();
    info.slider_count = Device().GetSliderCount();
    info.pov_count = Device().GetPovCount();
    info.axis_valve = Device().GetAxisValve();
    return true;
}
void ORVO_GetJoystickAxisPos(ORVO_SAxisPos& position, bool rotation) {
    // Rotation reads axes 3, 4 and 5; position reads 0, 1 and 2.
    const unsigned first = rotation ? 3 : 0;
    position.x = Device().GetAxis(first);
    position.y = Device().GetAxis(first + 1);
    position.z = Device().GetAxis(first + 2);
}
int32_t ORVO_GetJoystickSlider(unsigned index) {
    return Device().GetSlider(index);
}
uint32_t ORVO_GetJoystickPOV(unsigned index) {
    return Device().GetPov(index);
}

void JoystickServiceRoutine() {
    CDIJoystick& device = Device();
    CInputRepeat& repeat = g_joystick.repeat;
    for (unsigned button = 0; button < ORVO_JOYSTICK_STATE_BUF_SIZE; ++button) {
        const uint8_t trigger = device.TakeTrigger(button);
        if (trigger == ORVO_TRIGGER_NONE) continue;
        const bool down = trigger != ORVO_TRIGGER_UP;
        PostButton(down ? E_BE_JB_DOWN : E_BE_JB_UP, button);
        if (down) {
            // The scan runs upwards, so of two buttons going down in one frame the higher number
            // repeats.
            repeat.key = static_cast<int32_t>(button);
            g_joystick.clickBlock[button] = false;
        } else if (repeat.key == static_cast<int32_t>(button)) {
            // Only the release of the repeating button stops the repeat; an older button still
            // held does not take over.
            repeat.key = -1;
        }
    }
    if (repeat.Step()) PostButton(E_BE_JB_PRESS, static_cast<unsigned>(repeat.key));
    // Clicks go before double clicks, so a block set by a double click in this frame does not
    // affect clicks fired in the same frame.
    device.ForEachClickUnit(&PostClick, nullptr);
    device.ForEachDClickUnit(&PostDClick, nullptr);
}

void KernelStartJoystick() {
    // A second start without a stop between is fatal, as it would lose the first timer.
    if (g_joystick.repeat.timer != nullptr) ORVO_KERNEL_FATAL();
    g_joystick.repeat.timer = new CAccuTimer;
    std::memset(g_joystick.clickBlock, 1, sizeof(g_joystick.clickBlock));
}

void KernelStopJoystick() {
    delete g_joystick.repeat.timer;
    g_joystick.repeat.timer = nullptr;
}

void KernelResetJoystickState() {
    // The timer is freed first because the assignment overwrites its pointer. The intervals go
    // back to their defaults too.
    KernelStopJoystick();
    g_joystick = CJoystickPart();
}
