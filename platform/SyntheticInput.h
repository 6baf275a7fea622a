#pragma once

// Input that the program makes itself (the scripted player), delivered as this platform's own
// events: pushed into SDL's event queue for a window, from where the message pump translates
// them as it translates a hand's (platform/MessagePump.h), so that they drive the input state,
// the polled devices, the click recognisers and the typed text exactly as real ones do.
//
// Pointer events carry the program's own mouse id (MessagePump::kProgramPointer), by which the
// pump tells them from the display's pointer. Positions are client pixels of the window. Each
// call answers false when the window is gone or SDL's events are not running.

#include <cstdint>
#include <string_view>

namespace platform {

class Window;

// The pointer moves to (x, y).
bool PushPointerMotion(const Window* window, int x, int y);
// A mouse button (0 left, 1 right, 2 middle) goes down or up at (x, y).
bool PushPointerButton(const Window* window, int button, bool down, int x, int y);
// A key, by its kernel key code (platform/KeyTable.h), goes down or up; false for a code that
// no key of the table has.
bool PushKey(const Window* window, uint8_t dik, bool down);
// Typed text, as SDL's text events carry it (split at whole characters where it is long).
bool PushText(const Window* window, std::string_view utf8);
// The window gains the focus, as a window manager gives it to the window a hand clicks: the
// window becomes the program's active one (what the window system's focus is stays as it was).
bool PushFocus(const Window* window);

}  // namespace platform
