#include <cstring>

#include "kernel/Console.h"
#include "kernel/InputParts.h"
#include "kernel/input.h"

namespace {

// DirectInput key codes and the kernel key codes they carry in key events.
struct KeyPair {
    uint8_t scanCode;
    int32_t orvoKey;
};
const KeyPair kKeyPairs[] = {
    {1, 27},    {2, 49},    {3, 50},    {4, 51},    {5, 52},    {6, 53},    {7, 54},    {8, 55},
    {9, 56},    {10, 57},   {11, 48},   {12, 45},   {13, 61},   {14, 8},    {15, 9},    {16, 113},
    {17, 119},  {18, 101},  {19, 114},  {20, 116},  {21, 121},  {22, 117},  {23, 105},  {24, 111},
    {25, 112},  {26, 91},   {27, 93},   {28, 13},   {29, 306},  {30, 97},   {31, 115},  {32, 100},
    {33, 102},  {34, 103},  {35, 104},  {36, 106},  {37, 107},  {38, 108},  {39, 59},   {40, 39},
    {41, 96},   {42, 304},  {43, 92},   {44, 122},  {45, 120},  {46, 99},   {47, 118},  {48, 98},
    {49, 110},  {50, 109},  {51, 44},   {52, 46},   {53, 47},   {54, 303},  {55, 268},  {56, 308},
    {57, 32},   {58, 301},  {59, 282},  {60, 283},  {61, 284},  {62, 285},  {63, 286},  {64, 287},
    {65, 288},  {66, 289},  {67, 290},  {68, 291},  {69, 300},  {70, 302},  {71, 263},  {72, 264},
    {73, 265},  {74, 269},  {75, 260},  {76, 261},  {77, 262},  {78, 270},  {79, 257},  {80, 258},
    {81, 259},  {82, 256},  {83, 266},  {87, 292},  {88, 293},  {100, 294}, {101, 295}, {102, 296},
    {141, 272}, {156, 271}, {157, 305}, {181, 267}, {183, 317}, {184, 307}, {197, 19},  {199, 278},
    {200, 273}, {201, 280}, {203, 276}, {205, 275}, {207, 279}, {208, 274}, {209, 281}, {210, 277},
    {211, 127}, {219, 311}, {220, 312}, {221, 319}, {222, 320},
};

struct KeyTable {
    int32_t keys[256] = {};
    KeyTable() {
        for (const KeyPair& pair : kKeyPairs) keys[pair.scanCode] = pair.orvoKey;
    }
};

const KeyTable& Keys() {
    static const KeyTable table;
    return table;
}

// The modifier bits and the keys that hold them.
struct ModifierKey {
    uint8_t scanCode;
    uint32_t bit;
};
const ModifierKey kModifierKeys[] = {
    {42, ORVO_MOD_LSHIFT}, {54, ORVO_MOD_RSHIFT}, {29, ORVO_MOD_LCTRL}, {157, ORVO_MOD_RCTRL},
    {56, ORVO_MOD_LALT},   {184, ORVO_MOD_RALT},  {219, ORVO_MOD_LWIN}, {220, ORVO_MOD_RWIN},
    {69, ORVO_MOD_NUM},    {58, ORVO_MOD_CAPS},   {15, ORVO_MOD_TAB},   {221, ORVO_MOD_APPS},
};

struct CKeyboardPart {
    uint32_t modifiers = 0;
    CInputRepeat repeat;
    bool clickBlock[256];
    CKeyboardPart() { std::memset(clickBlock, 1, sizeof(clickBlock)); }
};

CKeyboardPart g_keyboard;

CDIKeyboard& Device() {
    return CDIManager::Instance().Keyboard();
}

void PostKey(uint16_t kind, unsigned code) {
    ORVO_CEvent* unit = InputEventUnit(kind);
    unit->evt.key.scan_code = static_cast<uint8_t>(code);
    unit->evt.key.orvo_key = Keys().keys[code & 0xFF];
    unit->evt.key.orvo_mod = g_keyboard.modifiers;
    PostInputEvent(unit);
}

void PostClick(CClickUnit* unit, void*) {
    if (!unit->fired) return;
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
    return code < 256 ? Keys().keys[code] : 0;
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
    uint32_t modifiers = 0;
    for (const ModifierKey& key : kModifierKeys)
        if (Device().IsDown(key.scanCode)) modifiers |= key.bit;
    g_keyboard.modifiers = modifiers;
}

void KeyboardServiceRoutine() {
    CDIKeyboard& device = Device();
    CInputRepeat& repeat = g_keyboard.repeat;
    for (unsigned code = 0; code < 256; ++code) {
        const uint8_t trigger = device.TakeTrigger(code);
        if (trigger == ORVO_TRIGGER_NONE) continue;
        const bool down = trigger != ORVO_TRIGGER_UP;
        PostKey(down ? E_BE_KB_DOWN : E_BE_KB_UP, code);
        if (down) {
            repeat.key = static_cast<int32_t>(code);
            g_keyboard.clickBlock[code] = false;
        } else if (repeat.key == static_cast<int32_t>(code)) {
            repeat.key = -1;
        }
    }
    if (repeat.Step()) PostKey(E_BE_KB_PRESS, static_cast<unsigned>(repeat.key));
    device.ForEachClickUnit(&PostClick, nullptr);
    device.ForEachDClickUnit(&PostDClick, nullptr);
}

void KernelStartKeyboard() {
    if (g_keyboard.repeat.timer != nullptr) ORVO_KERNEL_FATAL();
    g_keyboard.repeat.timer = new CAccuTimer;
    std::memset(g_keyboard.clickBlock, 1, sizeof(g_keyboard.clickBlock));
}

void KernelStopKeyboard() {
    delete g_keyboard.repeat.timer;
    g_keyboard.repeat.timer = nullptr;
}

void KernelResetKeyboardState() {
    KernelStopKeyboard();
    g_keyboard = CKeyboardPart();
}
