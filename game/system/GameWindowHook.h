#pragma once

// The game's window hook: the kernel calls it for every message of the game window after its
// own handling. The caption's left button starts the game's own drag (the system's move loop
// never starts), minimise and close happen on the release over the button that was pressed,
// Print Screen takes a screenshot, and the system menu, Alt, F10 and Alt+Space do nothing.
// 0: the message is consumed (no default processing); 1: the kernel's decision stands.

#include <cstdint>

int32_t GameWndProcHook(void* record);
