#pragma once

// The one key table of this platform: for each SDL scancode the kernel's key code (the
// DirectInput key code, which keyboard state, key events and the game's
// key maps use) and the virtual-key code that key messages carry.

#include <cstdint>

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

}  // namespace platform
