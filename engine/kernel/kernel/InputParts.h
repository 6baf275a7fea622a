#pragma once

// What the keyboard, mouse and joystick parts of the input share inside the kernel.

#include <cstdint>

#include "common/Utility.h"
#include "kernel/event.h"

// Key repeat of one device: the code that repeats, its timer and the two intervals.
struct CInputRepeat {
    int32_t key = -1;
    int32_t lastKey = -1;
    bool repeating = false;
    uint32_t first = 500;
    uint32_t next = 25;
    CAccuTimer* timer = nullptr;

    // True when a press event is due this frame.
    bool Step();
};

// An event unit of that kind, zeroed; fatal when none is left.
ORVO_CEvent* InputEventUnit(uint16_t kind);
void PostInputEvent(ORVO_CEvent* unit);

// The parts' state, reset to the load state by KernelReleaseInput.
void KernelResetKeyboardState();
void KernelResetMouseState();
void KernelResetJoystickState();
