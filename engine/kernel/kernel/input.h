#pragma once

// The host's side of input: keyboard, mouse and joystick state, buffers and queries, key repeat,
// modifiers, the wheel factor, the cursor and joystick readings, and the per-frame service
// routines that turn the devices' triggers (kernel/directinput/DIDevice.h) into events.
//
// Once per logic frame the input step polls every device, refreshes the modifiers, then runs the
// keyboard, mouse and joystick routines in that order; every event goes to the immediate queue.
// A key or joystick button held down repeats: the first press event comes at least the first
// interval (500 ms) after the down event, later ones at least the next interval (25 ms) apart,
// one per frame at most; the most recently pressed key repeats. A click is suppressed after the
// double click it completes, until that key goes down again.
//
// The mouse posts its button events wherever the cursor is, moves only inside the focused game
// window's client area, and recognises drags: one button down alone, then a move.

#include <cstdint>

#include "common/ORVO_Export.h"
#include "kernel/directinput/ClickManager.h"
#include "kernel/directinput/DIDevice.h"
#include "kernel/inputtypes.h"

enum ORVO_EModifier : uint32_t {
    ORVO_MOD_NONE = 0,
    ORVO_MOD_LSHIFT = 1,
    ORVO_MOD_RSHIFT = 2,
    ORVO_MOD_LCTRL = 4,
    ORVO_MOD_RCTRL = 8,
    ORVO_MOD_LALT = 16,
    ORVO_MOD_RALT = 32,
    ORVO_MOD_LWIN = 64,
    ORVO_MOD_RWIN = 128,
    ORVO_MOD_NUM = 256,
    ORVO_MOD_CAPS = 512,
    ORVO_MOD_TAB = 1024,
    ORVO_MOD_APPS = 2048,
    ORVO_MOD_SHIFT = 3,
    ORVO_MOD_CTRL = 12,
    ORVO_MOD_ALT = 48,
    ORVO_MOD_WIN = 192,
};

constexpr uint32_t ORVO_MOUSE_DEF_WHEEL_ROLL_FACTOR = 120;

// The kernel key code (E_ORVOK_ values) of a DirectInput key code; 0 for unlisted codes.
ORVO_KERNEL_EXPORT int32_t ORVO_GetOrvoKeyOfScanCode(unsigned code);

// Keyboard.
ORVO_KERNEL_EXPORT void ORVO_SetKeyboardStateBuffer(bool* buffer);
ORVO_KERNEL_EXPORT void ORVO_SetKeyboardTriggerBuffer(uint8_t* buffer);
ORVO_KERNEL_EXPORT bool ORVO_ResetKeyboardStateBuffer();
ORVO_KERNEL_EXPORT bool ORVO_ResetKeyboardTriggerBuffer();
ORVO_KERNEL_EXPORT void ORVO_SetEnableKeyboardStateBuffer(bool enabled);
ORVO_KERNEL_EXPORT void ORVO_SetEnableKeyboardTriggerBuffer(bool enabled);
ORVO_KERNEL_EXPORT bool ORVO_CheckKeyboardPress(unsigned code);
ORVO_KERNEL_EXPORT uint32_t ORVO_GetKeyboardMod();
ORVO_KERNEL_EXPORT bool ORVO_CheckKeyboardMod(uint32_t mods, uint32_t mask);
ORVO_KERNEL_EXPORT void ORVO_SetKeyboardPressingInterval(uint32_t first, uint32_t next);
ORVO_KERNEL_EXPORT uint32_t ORVO_GetKeyboardPressingInterval(bool first);

// Mouse.
ORVO_KERNEL_EXPORT void ORVO_SetMouseStateBuffer(bool* buffer);
ORVO_KERNEL_EXPORT void ORVO_SetMouseTriggerBuffer(uint8_t* buffer);
ORVO_KERNEL_EXPORT bool ORVO_ResetMouseStateBuffer();
ORVO_KERNEL_EXPORT bool ORVO_ResetMouseTriggerBuffer();
ORVO_KERNEL_EXPORT void ORVO_SetEnableMouseStateBuffer(bool enabled);
ORVO_KERNEL_EXPORT void ORVO_SetEnableMouseTriggerBuffer(bool enabled);
ORVO_KERNEL_EXPORT bool ORVO_CheckMousePress(unsigned button);
ORVO_KERNEL_EXPORT void ORVO_SetMouseWheelRollFactor(uint32_t factor);
ORVO_KERNEL_EXPORT uint32_t ORVO_GetMouseWheelRollFactor();
ORVO_KERNEL_EXPORT bool ORVO_GetCursorPos(ORVO_SPoint& point);
ORVO_KERNEL_EXPORT bool ORVO_SetCursorPos(int32_t x, int32_t y);
ORVO_KERNEL_EXPORT void ORVO_SetCursorShow(bool show);
ORVO_KERNEL_EXPORT bool ORVO_IsCursorShow();

// Joystick.
ORVO_KERNEL_EXPORT void ORVO_SetJoystickStateBuffer(bool* buffer);
ORVO_KERNEL_EXPORT void ORVO_SetJoystickTriggerBuffer(uint8_t* buffer);
ORVO_KERNEL_EXPORT bool ORVO_ResetJoystickStateBuffer();
ORVO_KERNEL_EXPORT bool ORVO_ResetJoystickTriggerBuffer();
ORVO_KERNEL_EXPORT void ORVO_SetEnableJoystickStateBuffer(bool enabled);
ORVO_KERNEL_EXPORT void ORVO_SetEnableJoystickTriggerBuffer(bool enabled);
ORVO_KERNEL_EXPORT bool ORVO_CheckJoystickPress(unsigned button);
ORVO_KERNEL_EXPORT void ORVO_SetJoystickPressingInterval(uint32_t first, uint32_t next);
ORVO_KERNEL_EXPORT uint32_t ORVO_GetJoystickPressingInterval(bool first);
ORVO_KERNEL_EXPORT bool ORVO_SetAxisValve(int32_t valve);
ORVO_KERNEL_EXPORT bool ORVO_IsAvailableJoystick();
ORVO_KERNEL_EXPORT bool ORVO_GetJoystickInfo(ORVO_SJoystickInfo& info);
ORVO_KERNEL_EXPORT void ORVO_GetJoystickAxisPos(ORVO_SAxisPos& position, bool rotation);
ORVO_KERNEL_EXPORT int32_t ORVO_GetJoystickSlider(unsigned index);
ORVO_KERNEL_EXPORT uint32_t ORVO_GetJoystickPOV(unsigned index);

// The per-frame routines.
ORVO_KERNEL_EXPORT void RefreshKeyboardMod();
ORVO_KERNEL_EXPORT void KeyboardServiceRoutine();
ORVO_KERNEL_EXPORT void MouseServiceRoutine();
ORVO_KERNEL_EXPORT void JoystickServiceRoutine();
// Poll, modifiers, keyboard, mouse, joystick.
ORVO_KERNEL_EXPORT void InputServiceRoutine();

// Start and end of the parts (kernel start-up and shut-down): the keyboard and joystick repeat
// timers and click blocks; the mouse part when the game window is made.
ORVO_KERNEL_EXPORT void KernelStartKeyboard();
ORVO_KERNEL_EXPORT void KernelStartJoystick();
ORVO_KERNEL_EXPORT void KernelStopKeyboard();
ORVO_KERNEL_EXPORT void KernelStopJoystick();
ORVO_KERNEL_EXPORT void ORVO_ResetMouseDefault();
// The mouse-button swap check: the desktop's setting becomes the mouse's.
ORVO_KERNEL_EXPORT void KernelRefreshMouseSwap();
// Everything of input back to the load state (the end of the process, and tests).
ORVO_KERNEL_EXPORT void KernelReleaseInput();
// The device input as the framework's input seam (installed at start-up).
ORVO_KERNEL_EXPORT void KernelInstallDeviceInput();
ORVO_KERNEL_EXPORT void KernelUninstallDeviceInput();
