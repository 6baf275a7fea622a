#pragma once

// A player's hand on the GUI for the screens' tests: the pointer moved to a window's middle and
// a left click there, and typed characters, all through the GUI's own input path (the events
// the kernel hands it), so a click lands on whatever window lies at that point.

#include <cstdint>
#include <string>

#include "OrvoGUIInputEvent.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWindow.h"

namespace guitest {

// The pointer to the window's middle; then, when it is the window under the pointer, a left
// press and release there and the click the kernel makes of them. False (and no click) when
// another window lies over that point.
inline bool ClickInto(ORVOGUI::CWindow& window) {
    ORVOGUI::CSystem& gui = ORVOGUI::CSystem::GetSingleton();
    const ORVOGUI::CRect rect = window.GetPixelRect();
    const int32_t x = int32_t((rect.left + rect.right) / 2), y = int32_t((rect.top + rect.bottom) / 2);
    ORVOGUI::UEvent event{};
    event.mmove = {ORVOGUI::E_BE_M_MOVE, x, y, 0, 0};
    gui.InjectEvent(&event);
    if (gui.GetWindowContainingMouse() != &window) return false;
    for (const uint16_t kind : {ORVOGUI::E_BE_MB_DOWN, ORVOGUI::E_BE_MB_UP}) {
        event = {};
        event.mbtn = {kind, 0, x, y};
        gui.InjectEvent(&event);
    }
    event = {};
    event.mclick = {ORVOGUI::E_BE_M_CLICK, 0, x, y, x, y, 0};
    gui.InjectEvent(&event);
    return true;
}

// The characters as typed, one key event each, to the window that has the keys.
inline void TypeText(const std::u16string& text) {
    for (const char16_t letter : text) {
        ORVOGUI::UEvent event{};
        event.key.type = ORVOGUI::E_BE_K_CHAR;
        event.key.unicode = letter;
        ORVOGUI::CSystem::GetSingleton().InjectEvent(&event);
    }
}

}  // namespace guitest
