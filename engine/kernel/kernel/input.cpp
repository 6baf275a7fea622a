/*
 * Joins the keyboard, mouse and joystick parts through a shared key-repeat step, the making and
 * posting of event units, and a frame routine that polls before the device routines run. A device
 * routine takes a zeroed unit, fills its fields, then posts it. The framework reaches the same
 * code through one input object.
 */
#include "kernel/input.h"

#include <cstring>

#include "kernel/InputParts.h"
#include "kernel/KernelSeams.h"

bool CInputRepeat::Step() {
    if (key < 0) {
        repeating = false;
        // Storing the negative key makes the next press of the same key count as a change, so it
        // waits the first interval again.
        lastKey = key;
        return false;
    }
    if (timer == nullptr) ORVO_KERNEL_FATAL();
    if (key != lastKey) {
        repeating = false;
        timer->Reset();
    }
    const uint32_t elapsed = timer->GetElapsed();
    // With intervals 500 and 25 and 16 ms frames, presses come 512 ms after the down event, then
    // at 544.
    if (elapsed < (repeating ? next : first)) {
        lastKey = key;
        return false;
    }
    repeating = true;
    timer->Reset();
    lastKey = key;
    return true;
}

ORVO_CEvent* InputEventUnit(uint16_t kind) {
    ORVO_CEvent* unit = ApplyEventUnit();
    if (unit == nullptr) ORVO_KERNEL_FATAL();
    std::memset(&unit->evt, 0, sizeof(unit->evt));
    unit->evt.type = kind;
    return unit;
}

void PostInputEvent(ORVO_CEvent* unit) {
    PostEventMessage(unit, true);
}

void InputServiceRoutine() {
    CDIManager::Instance().Poll();
    RefreshKeyboardMod();
    KeyboardServiceRoutine();
    MouseServiceRoutine();
    JoystickServiceRoutine();
}

void KernelReleaseInput() {
    KernelReleaseMouseDefaultGroups();
    CDIManager::Instance().Release();
    KernelResetKeyboardState();
    KernelResetMouseState();
    KernelResetJoystickState();
}

namespace {

// The framework's input seam over the devices.
class CDeviceInput : public CKernelInput {
public:
    void ServiceRoutine() override { InputServiceRoutine(); }
    uint32_t GetModifiers() const override { return ORVO_GetKeyboardMod(); }
    void SetupMouseDefaultClick() override { ORVO_SetupMouseDefaultClick(); }
    void SetupMouseDefaultDClick() override { ORVO_SetupMouseDefaultDClick(); }
};

CDeviceInput g_deviceInput;

}  // namespace

void KernelInstallDeviceInput() {
    KernelSetInput(&g_deviceInput);
}

void KernelUninstallDeviceInput() {
    // Another input installed since then stays in place.
    if (&KernelInput() == &g_deviceInput) KernelSetInput(nullptr);
}
