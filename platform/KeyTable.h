#pragma once

// The one key table of this platform: for each SDL scancode the kernel's key code (the
// DirectInput key code, which keyboard state, key events and the game's
// key maps use) and the virtual-key code that key messages carry.

#include <cstdint>
#include <string>

namespace platform {

struct KeyCodes {
    uint8_t dik = 0;         // 0: the key has no kernel code
    uint8_t virtualKey = 0;  // 0: the key sends no key message
    bool extended = false;   // the key message marks the key as an extended one
};

// Codes of an SDL scancode (SDL_Scancode as an int); all zero for keys the table does not list.
KeyCodes KeyCodesOfScancode(int scancode);
// The SDL scancode of a kernel key code (0 when none has it).
int ScancodeOfDik(uint8_t dik);
// What the keyboard layout in use prints on the key of a kernel key code (kernel codes are
// places on the keyboard): "Z" for code 44 on a US keyboard, "W" on a French one, whose key
// there is marked W. A layout that names the key nothing gives the US name; a code no key has,
// an empty text. UTF-8.
std::string KeyLabelOfDik(uint8_t dik);

}  // namespace platform
