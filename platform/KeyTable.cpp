/*
 * Translates between SDL scancodes, kernel key codes and virtual-key codes. One list of rows is
 * expanded on first use into two arrays, one indexed by scancode and one by kernel code, so each
 * lookup is a single array access. MessagePump uses the scancode direction for key events and for
 * rereading held keys; labels go the other way, from kernel code to scancode to the name SDL gives
 * the key. Zero stands for "no such key" in both directions, and the arrays do not change once
 * built.
 */
#include "platform/KeyTable.h"

#include <SDL.h>

#include <array>

namespace platform {

namespace {

// One row of the key list. A scancode should appear once, because a later row would overwrite the
// earlier one. A kernel code may appear in several rows; the first of them is the one
// ScancodeOfDik returns, so the order of such rows matters.
struct KeyRow {
    SDL_Scancode scancode;
    // Must not be 0 in a row, since the pump takes 0 as "no code" and would not record the key's
    // state. Key messages carry only the low seven bits: right control, 0x9D, is sent as 0x1D, the
    // same as left control.
    uint8_t dik;
    // With 0 here the key still shows in the polled state but sends no message. Both shift keys
    // share 0x10, so telling left from right takes the kernel code, 0x2A or 0x36.
    uint8_t virtualKey;
    // Separates keys whose codes agree in the low seven bits. Pause (0xC5) and Num Lock (0x45)
    // both send 0x45, and Num Lock is the one with this flag set.
    bool extended;
};

// Every key the kernel knows. The second column is the DirectInput code, the third the
// virtual-key code of the key messages (shift, control and alt send their generic codes).
const KeyRow kKeyRows[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, 0x1B, false},
    {SDL_SCANCODE_1, 0x02, '1', false},
    {SDL_SCANCODE_2, 0x03, '2', false},
    {SDL_SCANCODE_3, 0x04, '3', false},
    {SDL_SCANCODE_4, 0x05, '4', false},
    {SDL_SCANCODE_5, 0x06, '5', false},
    {SDL_SCANCODE_6, 0x07, '6', false},
    {SDL_SCANCODE_7, 0x08, '7', false},
    {SDL_SCANCODE_8, 0x09, '8', false},
    {SDL_SCANCODE_9, 0x0A, '9', false},
    {SDL_SCANCODE_0, 0x0B, '0', false},
    {SDL_SCANCODE_MINUS, 0x0C, 0xBD, false},
    {SDL_SCANCODE_EQUALS, 0x0D, 0xBB, false},
    {SDL_SCANCODE_BACKSPACE, 0x0E, 0x08, false},
    {SDL_SCANCODE_TAB, 0x0F, 0x09, false},
    {SDL_SCANCODE_Q, 0x10, 'Q', false},
    {SDL_SCANCODE_W, 0x11, 'W', false},
    {SDL_SCANCODE_E, 0x12, 'E', false},
    {SDL_SCANCODE_R, 0x13, 'R', false},
    {SDL_SCANCODE_T, 0x14, 'T', false},
    {SDL_SCANCODE_Y, 0x15, 'Y', false},
    {SDL_SCANCODE_U, 0x16, 'U', false},
    {SDL_SCANCODE_I, 0x17, 'I', false},
    {SDL_SCANCODE_O, 0x18, 'O', false},
    {SDL_SCANCODE_P, 0x19, 'P', false},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, 0xDB, false},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, 0xDD, false},
    {SDL_SCANCODE_RETURN, 0x1C, 0x0D, false},
    {SDL_SCANCODE_LCTRL, 0x1D, 0x11, false},
    {SDL_SCANCODE_A, 0x1E, 'A', false},
    {SDL_SCANCODE_S, 0x1F, 'S', false},
    {SDL_SCANCODE_D, 0x20, 'D', false},
    {SDL_SCANCODE_F, 0x21, 'F', false},
    {SDL_SCANCODE_G, 0x22, 'G', false},
    {SDL_SCANCODE_H, 0x23, 'H', false},
    {SDL_SCANCODE_J, 0x24, 'J', false},
    {SDL_SCANCODE_K, 0x25, 'K', false},
    {SDL_SCANCODE_L, 0x26, 'L', false},
    {SDL_SCANCODE_SEMICOLON, 0x27, 0xBA, false},
    {SDL_SCANCODE_APOSTROPHE, 0x28, 0xDE, false},
    {SDL_SCANCODE_GRAVE, 0x29, 0xC0, false},
    {SDL_SCANCODE_LSHIFT, 0x2A, 0x10, false},
    {SDL_SCANCODE_BACKSLASH, 0x2B, 0xDC, false},
    {SDL_SCANCODE_NONUSHASH, 0x2B, 0xDC, false},
    {SDL_SCANCODE_Z, 0x2C, 'Z', false},
    {SDL_SCANCODE_X, 0x2D, 'X', false},
    {SDL_SCANCODE_C, 0x2E, 'C', false},
    {SDL_SCANCODE_V, 0x2F, 'V', false},
    {SDL_SCANCODE_B, 0x30, 'B', false},
    {SDL_SCANCODE_N, 0x31, 'N', false},
    {SDL_SCANCODE_M, 0x32, 'M', false},
    {SDL_SCANCODE_COMMA, 0x33, 0xBC, false},
    {SDL_SCANCODE_PERIOD, 0x34, 0xBE, false},
    {SDL_SCANCODE_SLASH, 0x35, 0xBF, false},
    {SDL_SCANCODE_RSHIFT, 0x36, 0x10, false},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, 0x6A, false},
    {SDL_SCANCODE_LALT, 0x38, 0x12, false},
    {SDL_SCANCODE_SPACE, 0x39, 0x20, false},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, 0x14, false},
    {SDL_SCANCODE_F1, 0x3B, 0x70, false},
    {SDL_SCANCODE_F2, 0x3C, 0x71, false},
    {SDL_SCANCODE_F3, 0x3D, 0x72, false},
    {SDL_SCANCODE_F4, 0x3E, 0x73, false},
    {SDL_SCANCODE_F5, 0x3F, 0x74, false},
    {SDL_SCANCODE_F6, 0x40, 0x75, false},
    {SDL_SCANCODE_F7, 0x41, 0x76, false},
    {SDL_SCANCODE_F8, 0x42, 0x77, false},
    {SDL_SCANCODE_F9, 0x43, 0x78, false},
    {SDL_SCANCODE_F10, 0x44, 0x79, false},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, 0x90, true},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, 0x91, false},
    {SDL_SCANCODE_KP_7, 0x47, 0x67, false},
    {SDL_SCANCODE_KP_8, 0x48, 0x68, false},
    {SDL_SCANCODE_KP_9, 0x49, 0x69, false},
    {SDL_SCANCODE_KP_MINUS, 0x4A, 0x6D, false},
    {SDL_SCANCODE_KP_4, 0x4B, 0x64, false},
    {SDL_SCANCODE_KP_5, 0x4C, 0x65, false},
    {SDL_SCANCODE_KP_6, 0x4D, 0x66, false},
    {SDL_SCANCODE_KP_PLUS, 0x4E, 0x6B, false},
    {SDL_SCANCODE_KP_1, 0x4F, 0x61, false},
    {SDL_SCANCODE_KP_2, 0x50, 0x62, false},
    {SDL_SCANCODE_KP_3, 0x51, 0x63, false},
    {SDL_SCANCODE_KP_0, 0x52, 0x60, false},
    {SDL_SCANCODE_KP_PERIOD, 0x53, 0x6E, false},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, 0xE2, false},
    {SDL_SCANCODE_F11, 0x57, 0x7A, false},
    {SDL_SCANCODE_F12, 0x58, 0x7B, false},
    {SDL_SCANCODE_F13, 0x64, 0x7C, false},
    {SDL_SCANCODE_F14, 0x65, 0x7D, false},
    {SDL_SCANCODE_F15, 0x66, 0x7E, false},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70, 0x15, false},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79, 0x1C, false},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B, 0x1D, false},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D, 0, false},
    {SDL_SCANCODE_KP_EQUALS, 0x8D, 0, false},
    {SDL_SCANCODE_KP_ENTER, 0x9C, 0x0D, true},
    {SDL_SCANCODE_RCTRL, 0x9D, 0x11, true},
    {SDL_SCANCODE_MUTE, 0xA0, 0xAD, true},
    {SDL_SCANCODE_KP_COMMA, 0xB3, 0x6C, false},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5, 0x6F, true},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7, 0x2C, true},
    {SDL_SCANCODE_RALT, 0xB8, 0x12, true},
    {SDL_SCANCODE_PAUSE, 0xC5, 0x13, false},
    {SDL_SCANCODE_HOME, 0xC7, 0x24, true},
    {SDL_SCANCODE_UP, 0xC8, 0x26, true},
    {SDL_SCANCODE_PAGEUP, 0xC9, 0x21, true},
    {SDL_SCANCODE_LEFT, 0xCB, 0x25, true},
    {SDL_SCANCODE_RIGHT, 0xCD, 0x27, true},
    {SDL_SCANCODE_END, 0xCF, 0x23, true},
    {SDL_SCANCODE_DOWN, 0xD0, 0x28, true},
    {SDL_SCANCODE_PAGEDOWN, 0xD1, 0x22, true},
    {SDL_SCANCODE_INSERT, 0xD2, 0x2D, true},
    {SDL_SCANCODE_DELETE, 0xD3, 0x2E, true},
    {SDL_SCANCODE_LGUI, 0xDB, 0x5B, true},
    {SDL_SCANCODE_RGUI, 0xDC, 0x5C, true},
    {SDL_SCANCODE_APPLICATION, 0xDD, 0x5D, true},
    {SDL_SCANCODE_POWER, 0xDE, 0, true},
    {SDL_SCANCODE_SLEEP, 0xDF, 0x5F, true},
};

// Both directions of the key list, filled together by the constructor so that they cannot
// disagree.
struct Tables {
    // Value-initialised, so scancodes without a row keep all-zero codes, which callers take as a
    // key to ignore.
    std::array<KeyCodes, SDL_NUM_SCANCODES> byScancode{};
    // Holds scancodes as plain ints. Zero is SDL_SCANCODE_UNKNOWN, so it can mark an empty slot
    // without hiding a real key.
    std::array<int, 256> byDik{};
    Tables() {
        for (const KeyRow& row : kKeyRows) {
            byScancode[row.scancode] = KeyCodes{row.dik, row.virtualKey, row.extended};
            // The first row wins. Backslash and the non-US hash key both have 0x2B; backslash
            // comes first, so 0x2B leads back to it, while both scancodes still lead to 0x2B.
            if (byDik[row.dik] == 0) byDik[row.dik] = row.scancode;
        }
    }
};

const Tables& KeyTables() {
    // Built at the first call; C++ makes this initialisation happen once even with several
    // threads. Afterwards the tables are only read, so lookups need no lock.
    static const Tables tables;
    return tables;
}

}  // namespace

KeyCodes KeyCodesOfScancode(int scancode) {
    // Both ends are checked before the cast: a negative int would become a huge index as size_t.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return KeyCodes{};
    return KeyTables().byScancode[static_cast<size_t>(scancode)];
}

int ScancodeOfDik(uint8_t dik) {
    // No range check is needed: a uint8_t cannot exceed the 256 entries.
    return KeyTables().byDik[dik];
}

// Goes by position first and by layout second: code 0x10 leads to the scancode SDL calls Q, whose
// key on a French layout is named "A". The label can therefore change when the user switches
// layout, so it should not be stored as the key's identity.
std::string KeyLabelOfDik(uint8_t dik) {
    const int scancode = ScancodeOfDik(dik);
    if (scancode <= 0) return std::string();
    const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode)));
    // SDL answers with an empty string, not null, for a key without a name, so both are tested.
    // The scancode's name does not depend on the layout.
    if (name == nullptr || name[0] == '\0') name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    // Copies the text, because the string belongs to SDL and a later call may overwrite it.
    return name != nullptr ? std::string(name) : std::string();
}

}  // namespace platform
