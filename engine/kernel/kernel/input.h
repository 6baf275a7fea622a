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

// Kernel key codes, which key events carry in orvo_key: the values of the SDL 1.2 key symbols of
// the same names. Letters are lower case, as there; a DirectInput code the key table does not
// list gives E_ORVOK_UNKNOWN.
enum ORVO_EKey : int32_t {
    E_ORVOK_UNKNOWN = 0,
    E_ORVOK_FIRST = 0,
    E_ORVOK_BACKSPACE = 8,
    E_ORVOK_TAB = 9,
    E_ORVOK_CLEAR = 12,
    E_ORVOK_RETURN = 13,
    E_ORVOK_PAUSE = 19,
    E_ORVOK_ESCAPE = 27,
    E_ORVOK_SPACE = 32,
    E_ORVOK_EXCLAIM = 33,
    E_ORVOK_QUOTEDBL = 34,
    E_ORVOK_HASH = 35,
    E_ORVOK_DOLLAR = 36,
    E_ORVOK_AMPERSAND = 38,
    E_ORVOK_QUOTE = 39,
    E_ORVOK_LEFTPAREN = 40,
    E_ORVOK_RIGHTPAREN = 41,
    E_ORVOK_ASTERISK = 42,
    E_ORVOK_PLUS = 43,
    E_ORVOK_COMMA = 44,
    E_ORVOK_MINUS = 45,
    E_ORVOK_PERIOD = 46,
    E_ORVOK_SLASH = 47,
    E_ORVOK_0 = 48,
    E_ORVOK_1,
    E_ORVOK_2,
    E_ORVOK_3,
    E_ORVOK_4,
    E_ORVOK_5,
    E_ORVOK_6,
    E_ORVOK_7,
    E_ORVOK_8,
    E_ORVOK_9,
    E_ORVOK_COLON = 58,
    E_ORVOK_SEMICOLON = 59,
    E_ORVOK_LESS = 60,
    E_ORVOK_EQUALS = 61,
    E_ORVOK_GREATER = 62,
    E_ORVOK_QUESTION = 63,
    E_ORVOK_AT = 64,
    E_ORVOK_LEFTBRACKET = 91,
    E_ORVOK_BACKSLASH = 92,
    E_ORVOK_RIGHTBRACKET = 93,
    E_ORVOK_CARET = 94,
    E_ORVOK_UNDERSCORE = 95,
    E_ORVOK_BACKQUOTE = 96,
    E_ORVOK_a = 97,
    E_ORVOK_b,
    E_ORVOK_c,
    E_ORVOK_d,
    E_ORVOK_e,
    E_ORVOK_f,
    E_ORVOK_g,
    E_ORVOK_h,
    E_ORVOK_i,
    E_ORVOK_j,
    E_ORVOK_k,
    E_ORVOK_l,
    E_ORVOK_m,
    E_ORVOK_n,
    E_ORVOK_o,
    E_ORVOK_p,
    E_ORVOK_q,
    E_ORVOK_r,
    E_ORVOK_s,
    E_ORVOK_t,
    E_ORVOK_u,
    E_ORVOK_v,
    E_ORVOK_w,
    E_ORVOK_x,
    E_ORVOK_y,
    E_ORVOK_z,
    E_ORVOK_DELETE = 127,
    // 160 to 255 are the international keys, E_ORVOK_WORLD_0 to E_ORVOK_WORLD_95.
    E_ORVOK_WORLD_0 = 160,
    E_ORVOK_WORLD_95 = 255,
    E_ORVOK_KP0 = 256,
    E_ORVOK_KP1,
    E_ORVOK_KP2,
    E_ORVOK_KP3,
    E_ORVOK_KP4,
    E_ORVOK_KP5,
    E_ORVOK_KP6,
    E_ORVOK_KP7,
    E_ORVOK_KP8,
    E_ORVOK_KP9,
    E_ORVOK_KP_PERIOD = 266,
    E_ORVOK_KP_DIVIDE = 267,
    E_ORVOK_KP_MULTIPLY = 268,
    E_ORVOK_KP_MINUS = 269,
    E_ORVOK_KP_PLUS = 270,
    E_ORVOK_KP_ENTER = 271,
    E_ORVOK_KP_EQUALS = 272,
    E_ORVOK_UP = 273,
    E_ORVOK_DOWN = 274,
    E_ORVOK_RIGHT = 275,
    E_ORVOK_LEFT = 276,
    E_ORVOK_INSERT = 277,
    E_ORVOK_HOME = 278,
    E_ORVOK_END = 279,
    E_ORVOK_PAGEUP = 280,
    E_ORVOK_PAGEDOWN = 281,
    E_ORVOK_F1 = 282,
    E_ORVOK_F2,
    E_ORVOK_F3,
    E_ORVOK_F4,
    E_ORVOK_F5,
    E_ORVOK_F6,
    E_ORVOK_F7,
    E_ORVOK_F8,
    E_ORVOK_F9,
    E_ORVOK_F10,
    E_ORVOK_F11,
    E_ORVOK_F12,
    E_ORVOK_F13,
    E_ORVOK_F14,
    E_ORVOK_F15,
    E_ORVOK_NUMLOCK = 300,
    E_ORVOK_CAPSLOCK = 301,
    E_ORVOK_SCROLLOCK = 302,
    E_ORVOK_RSHIFT = 303,
    E_ORVOK_LSHIFT = 304,
    E_ORVOK_RCTRL = 305,
    E_ORVOK_LCTRL = 306,
    E_ORVOK_RALT = 307,
    E_ORVOK_LALT = 308,
    E_ORVOK_RMETA = 309,
    E_ORVOK_LMETA = 310,
    E_ORVOK_LSUPER = 311,
    E_ORVOK_RSUPER = 312,
    E_ORVOK_MODE = 313,
    E_ORVOK_COMPOSE = 314,
    E_ORVOK_HELP = 315,
    E_ORVOK_PRINT = 316,
    E_ORVOK_SYSREQ = 317,
    E_ORVOK_BREAK = 318,
    E_ORVOK_MENU = 319,
    E_ORVOK_POWER = 320,
    E_ORVOK_EURO = 321,
    E_ORVOK_UNDO = 322,
    E_ORVOK_LAST = 323,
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
