/*
 * Turns keyboard triggers into key, press, click and double-click events, translating DirectInput
 * codes to kernel key codes and stamping key events with the modifiers held. Two constant lists
 * feed a lookup table that is built once and then only read. In a frame the modifiers must be
 * refreshed after the poll and before the keyboard routine, since key events copy the stored bits.
 * The routine then posts downs and ups, at most one repeat press, and last the clicks and double
 * clicks. Repeat state, modifiers and click blocks share one file-wide object.
 */
#include <cstring>

#include "kernel/Console.h"
#include "kernel/InputParts.h"
#include "kernel/input.h"

namespace {

// DirectInput key codes and the kernel key codes they carry in key events.
struct KeyPair {
    uint8_t scanCode;
    ORVO_EKey orvoKey;
};
// A code missing here keeps 0, E_ORVOK_UNKNOWN, in the lookup table. Its events are still posted
// and can be told apart by their scan code.
const KeyPair kKeyPairs[] = {
    {0x01, E_ORVOK_ESCAPE},      {0x02, E_ORVOK_1},           {0x03, E_ORVOK_2},
    {0x04, E_ORVOK_3},           {0x05, E_ORVOK_4},           {0x06, E_ORVOK_5},
    {0x07, E_ORVOK_6},           {0x08, E_ORVOK_7},           {0x09, E_ORVOK_8},
    {0x0A, E_ORVOK_9},           {0x0B, E_ORVOK_0},           {0x0C, E_ORVOK_MINUS},
    {0x0D, E_ORVOK_EQUALS},      {0x0E, E_ORVOK_BACKSPACE},   {0x0F, E_ORVOK_TAB},
    {0x10, E_ORVOK_q},           {0x11, E_ORVOK_w},           {0x12, E_ORVOK_e},
    {0x13, E_ORVOK_r},           {0x14, E_ORVOK_t},           {0x15, E_ORVOK_y},
    {0x16, E_ORVOK_u},           {0x17, E_ORVOK_i},           {0x18, E_ORVOK_o},
    {0x19, E_ORVOK_p},           {0x1A, E_ORVOK_LEFTBRACKET}, {0x1B, E_ORVOK_RIGHTBRACKET},
    {0x1C, E_ORVOK_RETURN},      {0x1D, E_ORVOK_LCTRL},       {0x1E, E_ORVOK_a},
    {0x1F, E_ORVOK_s},           {0x20, E_ORVOK_d},           {0x21, E_ORVOK_f},
    {0x22, E_ORVOK_g},           {0x23, E_ORVOK_h},           {0x24, E_ORVOK_j},
    {0x25, E_ORVOK_k},           {0x26, E_ORVOK_l},           {0x27, E_ORVOK_SEMICOLON},
    {0x28, E_ORVOK_QUOTE},       {0x29, E_ORVOK_BACKQUOTE},   {0x2A, E_ORVOK_LSHIFT},
    {0x2B, E_ORVOK_BACKSLASH},   {0x2C, E_ORVOK_z},           {0x2D, E_ORVOK_x},
    {0x2E, E_ORVOK_c},           {0x2F, E_ORVOK_v},           {0x30, E_ORVOK_b},
    {0x31, E_ORVOK_n},           {0x32, E_ORVOK_m},           {0x33, E_ORVOK_COMMA},
    {0x34, E_ORVOK_PERIOD},      {0x35, E_ORVOK_SLASH},       {0x36, E_ORVOK_RSHIFT},
    {0x37, E_ORVOK_KP_MULTIPLY}, {0x38, E_ORVOK_LALT},        {0x39, E_ORVOK_SPACE},
    {0x3A, E_ORVOK_CAPSLOCK},    {0x3B, E_ORVOK_F1},          {0x3C, E_ORVOK_F2},
    {0x3D, E_ORVOK_F3},          {0x3E, E_ORVOK_F4},          {0x3F, E_ORVOK_F5},
    {0x40, E_ORVOK_F6},          {0x41, E_ORVOK_F7},          {0x42, E_ORVOK_F8},
    {0x43, E_ORVOK_F9},          {0x44, E_ORVOK_F10},         {0x45, E_ORVOK_NUMLOCK},
    {0x46, E_ORVOK_SCROLLOCK},   {0x47, E_ORVOK_KP7},         {0x48, E_ORVOK_KP8},
    {0x49, E_ORVOK_KP9},         {0x4A, E_ORVOK_KP_MINUS},    {0x4B, E_ORVOK_KP4},
    {0x4C, E_ORVOK_KP5},         {0x4D, E_ORVOK_KP6},         {0x4E, E_ORVOK_KP_PLUS},
    {0x4F, E_ORVOK_KP1},         {0x50, E_ORVOK_KP2},         {0x51, E_ORVOK_KP3},
    {0x52, E_ORVOK_KP0},         {0x53, E_ORVOK_KP_PERIOD},   {0x57, E_ORVOK_F11},
    {0x58, E_ORVOK_F12},         {0x64, E_ORVOK_F13},         {0x65, E_ORVOK_F14},
    {0x66, E_ORVOK_F15},         {0x8D, E_ORVOK_KP_EQUALS},   {0x9C, E_ORVOK_KP_ENTER},
    {0x9D, E_ORVOK_RCTRL},       {0xB5, E_ORVOK_KP_DIVIDE},   {0xB7, E_ORVOK_SYSREQ},
    {0xB8, E_ORVOK_RALT},        {0xC5, E_ORVOK_PAUSE},       {0xC7, E_ORVOK_HOME},
    {0xC8, E_ORVOK_UP},          {0xC9, E_ORVOK_PAGEUP},      {0xCB, E_ORVOK_LEFT},
    {0xCD, E_ORVOK_RIGHT},       {0xCF, E_ORVOK_END},         {0xD0, E_ORVOK_DOWN},
    {0xD1, E_ORVOK_PAGEDOWN},    {0xD2, E_ORVOK_INSERT},      {0xD3, E_ORVOK_DELETE},
    {0xDB, E_ORVOK_LSUPER},      {0xDC, E_ORVOK_RSUPER},      {0xDD, E_ORVOK_MENU},
    {0xDE, E_ORVOK_POWER},
};

// The modifier bits and the keys that hold them.
struct ModifierKey {
    ORVO_EKey key;
    uint32_t bit;
};
// Each key here must also stand in kKeyPairs. Otherwise its entry in modifierCodes stays 0, and
// the refresh would test code 0 in its place.
const ModifierKey kModifierKeys[] = {
    {E_ORVOK_LSHIFT, ORVO_MOD_LSHIFT}, {E_ORVOK_RSHIFT, ORVO_MOD_RSHIFT}, {E_ORVOK_LCTRL, ORVO_MOD_LCTRL},
    {E_ORVOK_RCTRL, ORVO_MOD_RCTRL},   {E_ORVOK_LALT, ORVO_MOD_LALT},     {E_ORVOK_RALT, ORVO_MOD_RALT},
    {E_ORVOK_LSUPER, ORVO_MOD_LWIN},   {E_ORVOK_RSUPER, ORVO_MOD_RWIN},   {E_ORVOK_NUMLOCK, ORVO_MOD_NUM},
    {E_ORVOK_CAPSLOCK, ORVO_MOD_CAPS}, {E_ORVOK_TAB, ORVO_MOD_TAB},       {E_ORVOK_MENU, ORVO_MOD_APPS},
};
const size_t kModifierCount = sizeof(kModifierKeys) / sizeof(kModifierKeys[0]);

// The key code of every DirectInput code, and the DirectInput code of every modifier key.
struct KeyTable {
    // Indexed by DirectInput code, so the buffer size must exceed the highest code in kKeyPairs,
    // 0xDE.
    int32_t keys[ORVO_KEYBOARD_STATE_BUF_SIZE] = {};
    // Runs parallel to kModifierKeys: entry m is the code of the key whose bit is
    // kModifierKeys[m].bit.
    uint8_t modifierCodes[kModifierCount] = {};
    KeyTable() {
        for (const KeyPair& pair : kKeyPairs) {
            // The pair {0x2A, E_ORVOK_LSHIFT} sets keys[0x2A] to 304 and, as left shift is the
            // first modifier, modifierCodes[0] to 0x2A.
            keys[pair.scanCode] = pair.orvoKey;
            for (size_t m = 0; m < kModifierCount; ++m)
                if (kModifierKeys[m].key == pair.orvoKey) modifierCodes[m] = pair.scanCode;
        }
    }
};

const KeyTable& Keys() {
    // Built on the first call, so it does not depend on the order in which static objects of the
    // program are constructed.
    static const KeyTable table;
    return table;
}

struct CKeyboardPart {
    // The bits found by the last RefreshKeyboardMod; they do not change while a frame's key events
    // are posted.
    uint32_t modifiers = 0;
    CInputRepeat repeat;
    // Set for a key whose clicks are to be dropped. It starts set, is cleared when the key goes
    // down and is set again by a double click.
    bool clickBlock[ORVO_KEYBOARD_STATE_BUF_SIZE];
    CKeyboardPart() { std::memset(clickBlock, 1, sizeof(clickBlock)); }
};

CKeyboardPart g_keyboard;

CDIKeyboard& Device() {
    return CDIManager::Instance().Keyboard();
}

void PostKey(uint16_t kind, unsigned code) {
    ORVO_CEvent* unit = InputEventUnit(kind);
    unit->evt.key.scan_code = static_cast<uint8_t>(code);
    // The modulo keeps the index inside the table whatever code is passed.
    unit->evt.key.orvo_key = Keys().keys[code % ORVO_KEYBOARD_STATE_BUF_SIZE];
    unit->evt.key.orvo_mod = g_keyboard.modifiers;
    PostInputEvent(unit);
}

void PostClick(CClickUnit* unit, void*) {
    if (!unit->fired) return;
    // The mark is taken off even when the click is blocked; if it stayed, the same click would
    // come out in a later frame, after the next down event lifts the block.
    unit->fired = false;
    if (g_keyboard.clickBlock[unit->key]) {
        return;
    }
    ORVO_CEvent* event = InputEventUnit(E_BE_K_CLICK);
    event->evt.kclick.key = unit->key;
    event->evt.kclick.x = unit->releaseX;
    event->evt.kclick.y = unit->releaseY;
    event->evt.kclick.on_time = unit->onTime;
    PostInputEvent(event);
}

void PostDClick(CDoubleClickUnit* unit, void*) {
    if (!unit->fired) return;
    // Only the second key is blocked, as its release is still to come and would otherwise count as
    // a click of its own.
    g_keyboard.clickBlock[unit->secondKey] = true;
    ORVO_CEvent* event = InputEventUnit(E_BE_K_DCLICK);
    event->evt.kdclick.alias = unit->alias;
    event->evt.kdclick.key0 = unit->firstKey;
    event->evt.kdclick.key1 = unit->secondKey;
    event->evt.kdclick.x0 = unit->x0;
    event->evt.kdclick.y0 = unit->y0;
    event->evt.kdclick.x1 = unit->x1;
    event->evt.kdclick.y1 = unit->y1;
    event->evt.kdclick.b_second_key_on = unit->secondKeyOn;
    unit->fired = false;
    PostInputEvent(event);
}

}  // namespace

int32_t ORVO_GetOrvoKeyOfScanCode(unsigned code) {
    // Codes beyond the table give E_ORVOK_UNKNOWN and are not wrapped round, unlike in PostKey.
    return code < ORVO_KEYBOARD_STATE_BUF_SIZE ? Keys().keys[code] : E_ORVOK_UNKNOWN;
}

void ORVO_SetKeyboardStateBuffer(bool* buffer) {
    Device().SetStateBuffer(buffer);
}
void ORVO_SetKeyboardTriggerBuffer(uint8_t* buffer) {
    Device().SetTriggerBuffer(buffer);
}
bool ORVO_ResetKeyboardStateBuffer() {
    return Device().ResetStateBuffer();
}
bool ORVO_ResetKeyboardTriggerBuffer() {
    return Device().ResetTriggerBuffer();
}
void ORVO_SetEnableKeyboardStateBuffer(bool enabled) {
    Device().SetEnableStateBuffer(enabled);
}
void ORVO_SetEnableKeyboardTriggerBuffer(bool enabled) {
    Device().SetEnableTriggerBuffer(enabled);
}
bool ORVO_CheckKeyboardPress(unsigned code) {
    return Device().IsDown(code);
}
uint32_t ORVO_GetKeyboardMod() {
    return g_keyboard.modifiers;
}
bool ORVO_CheckKeyboardMod(uint32_t mods, uint32_t mask) {
    // One shared bit is enough: with mods 1 (left shift), the mask ORVO_MOD_SHIFT, 3, gives true.
    // A mask of 0 gives false.
    return (mods & mask) != 0;
}
void ORVO_SetKeyboardPressingInterval(uint32_t first, uint32_t next) {
    g_keyboard.repeat.first = first;
    g_keyboard.repeat.next = next;
}
uint32_t ORVO_GetKeyboardPressingInterval(bool first) {
    return first ? g_keyboard.repeat.first : g_keyboard.repeat.next;
}

void RefreshKeyboardMod() {
    // Rebuilt from nothing each time, so a released key loses its bit without an up event being
    // handled. Left shift with right control gives 1 | 8 = 9.
    uint32_t modifiers = 0;
    // Num lock and caps lock go through the same IsDown test as the others, so their bits follow
    // the key and not the state of the lock.
    for (size_t m = 0; m < kModifierCount; ++m)
        if (Device().IsDown(Keys().modifierCodes[m])) modifiers |= kModifierKeys[m].bit;
    g_keyboard.modifiers = modifiers;
}

void KeyboardServiceRoutine() {
    CDIKeyboard& device = Device();
    CInputRepeat& repeat = g_keyboard.repeat;
    for (unsigned code = 0; code < ORVO_KEYBOARD_STATE_BUF_SIZE; ++code) {
        // One trigger at most is handled per code and frame. Events come out in the order of the
        // codes, not in the order in which the keys were struck.
        const uint8_t trigger = device.TakeTrigger(code);
        if (trigger == ORVO_TRIGGER_NONE) continue;
        // Whatever is neither none nor up counts as down.
        const bool down = trigger != ORVO_TRIGGER_UP;
        PostKey(down ? E_BE_KB_DOWN : E_BE_KB_UP, code);
        if (down) {
            // The last down event handled wins: if 0x1E and 0x20 go down in one frame, 0x20
            // repeats.
            repeat.key = static_cast<int32_t>(code);
            g_keyboard.clickBlock[code] = false;
        } else if (repeat.key == static_cast<int32_t>(code)) {
            // Letting go of some other key leaves the repeat running.
            repeat.key = -1;
        }
    }
    // Step is true only for a key of 0 or more, so the cast is sound. It runs after the scan, so a
    // key that went up in this frame gives no more presses.
    if (repeat.Step()) PostKey(E_BE_KB_PRESS, static_cast<unsigned>(repeat.key));
    device.ForEachClickUnit(&PostClick, nullptr);
    device.ForEachDClickUnit(&PostDClick, nullptr);
}

void KernelStartKeyboard() {
    // The timer is owned here, from this call until KernelStopKeyboard. Step is fatal if a key is
    // held while there is none.
    if (g_keyboard.repeat.timer != nullptr) ORVO_KERNEL_FATAL();
    g_keyboard.repeat.timer = new CAccuTimer;
    std::memset(g_keyboard.clickBlock, 1, sizeof(g_keyboard.clickBlock));
}

void KernelStopKeyboard() {
    delete g_keyboard.repeat.timer;
    // Nulling the pointer allows a new start and makes a second stop harmless, since deleting null
    // does nothing.
    g_keyboard.repeat.timer = nullptr;
}

void KernelResetKeyboardState() {
    // Must come before the assignment, which replaces the timer pointer and would leak the timer.
    // Modifiers, repeat key and intervals are reset along with the click blocks.
    KernelStopKeyboard();
    g_keyboard = CKeyboardPart();
}
