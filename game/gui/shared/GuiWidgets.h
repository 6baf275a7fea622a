#pragma once

// The widget layer every screen of the game uses over the GUI's handles: windows by name (shown,
// hidden, enabled, raised, given texts, images, properties and user data), the window, button,
// mouse position and user data of a handler's event, window names made from a pattern, and the
// font of every message box.
//
// One rule for a window the layout lacks, true of every call below: the first use of a name the
// GUI does not know is reported once through the report path (a warning on the debug output),
// the call changes nothing, never throws, and a query answers as for a hidden, disabled, empty
// window. The GUI itself never sees the lookup of a missing name, so it reports nothing of its
// own. A handle a screen holds is the same: an empty one (a missing name, told at its lookup, or
// a destroyed window) makes every call a quiet no-op. So a screen asks `Exists` only where the
// answer decides what it does, never to guard a call; screens, panels and modes reach windows
// through this layer only, not through the GUI's own lookup (which reports a missing name at
// every call). The lookup by name is widget/WidgetLookup.h's, which the shell and the match
// below the screens use with the same rule.
//
// Texts: the screens hold UTF-16; narrow texts are UTF-8 and are converted on the way in
// (invalid bytes become U+FFFD), never handed to the GUI as raw bytes.

#include <cstdint>
#include <string>

#include "OrvoGUIGeometry.h"
#include "api/ZuriRURIMain.h"
#include "api/ZuriRURIWidgets.h"

namespace ORVOGUI {
class CEventArgs;
}

namespace gui {

// The longest window name a pattern makes; a longer one is cut to this many - 1 characters.
inline constexpr size_t kWindowNameLength = 160;

// The GUI's screen in pixels (its root's size, the size the game draws at), 800 x 600 while
// there is none; and a point of the game window (in its pixels, as a mouse event gives it) as a
// share of that screen, 0 to 1 across and down.
ORVOGUI::CSize ScreenSize();
ORVOGUI::CVector2 ScreenShare(float x, float y);

// The window of a name, or an empty handle (whose calls do nothing) for a name the GUI does
// not know, which is reported the first time.
ZURIRURI::CWidget Widget(const std::string& name);
// Whether the GUI knows the name; a question, never reported.
bool Exists(const std::string& name);

void Show(const std::string& name, bool visible);
// Visible on its own flag (a missing window is not).
bool IsShown(const std::string& name);
void Enable(const std::string& name, bool enabled);
// Enabled on its own flag (a missing window is not).
bool IsEnabled(const std::string& name);
void Raise(const std::string& name);

void SetText(const std::string& name, const std::u16string& text);
// A UTF-8 text, converted to the GUI's UTF-16.
void SetTextA(const std::string& name, const std::string& text);
std::u16string Text(const std::string& name);

// The "Image" property, and any other property by name.
void SetImage(const std::string& name, const std::string& image);
std::string ImageOf(const std::string& name);
// The image set after the blank one, so the window loads it anew even when it shows it already.
void SetImageAnew(const std::string& name, const std::string& image);
void SetProperty(const std::string& name, const char* property, const std::string& value);

// Check boxes.
void SetChecked(const std::string& name, bool checked);
bool IsChecked(const std::string& name);
// A scroll bar's thumb position.
void SetScrollPosition(const std::string& name, float position);
// The longest text an edit box (single- or multi-line) takes.
void SetMaxLength(const std::string& name, unsigned characters);
// The small and the large look of a scroll bar's thumb and track.
void SmallScrollbarLook(const std::string& name);
void BigScrollbarLook(const std::string& name);

void SetUserData(const std::string& name, uintptr_t value);
uintptr_t UserData(const std::string& name);
// The user data of a handle (0 for an empty one).
uintptr_t UserData(ZURIRURI::CWidget window);

// A window name from a printf pattern of the program's own ("gui_club_club_list_%02d_lv").
std::string Named(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The size-16 font every message box shows its text in (empty before the settings load).
const char* MessageFont();

// ---- A handler's event ----

ZURIRURI::CWidget EventWindow(const ORVOGUI::CEventArgs& args);
// 0 the left button, 1 the right one, 0xFFFFFFFF for events other than the mouse's.
uint32_t MouseButton(const ORVOGUI::CEventArgs& args);
inline bool IsLeftClick(const ORVOGUI::CEventArgs& args) {
    return MouseButton(args) == 0;
}
// The mouse position of the event, in pixels.
ORVOGUI::CVector2 MousePosition(const ORVOGUI::CEventArgs& args);
// The user data of the event's window (0 without one).
uintptr_t EventUserData(const ORVOGUI::CEventArgs& args);
// The event window's name; empty when the event names none.
std::string EventName(const ORVOGUI::CEventArgs& args);

// ---- Handles ----

// The same calls on a window a screen already holds; an empty handle changes nothing.
void Show(ZURIRURI::CWidget window, bool visible);
bool IsShown(ZURIRURI::CWidget window);
void Enable(ZURIRURI::CWidget window, bool enabled);
bool IsEnabled(ZURIRURI::CWidget window);
void SetImage(ZURIRURI::CWidget window, const std::string& image);
void SetProperty(ZURIRURI::CWidget window, const char* property, const std::string& value);
void SetUserData(ZURIRURI::CWidget window, uintptr_t value);
// The small look of a bar a screen holds, on the track of its direction.
void SmallScrollbarLook(ZURIRURI::CWidget bar, bool horizontal);
// Whether the window is `ancestor` or lies under it (false when either is empty).
bool IsWithin(ZURIRURI::CWidget window, ZURIRURI::CWidget ancestor);

inline void SetTextW(ZURIRURI::CWidget window, const std::u16string& text, bool append = false) {
    window.SetTextW(reinterpret_cast<const unsigned short*>(text.c_str()), append);
}

inline std::u16string TextW(ZURIRURI::CWidget window) {
    const unsigned short* text = window.GetTextW();
    return text != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

// The sum of the spacings of every (wrapped) line of the box.
inline float LinesHeight(ZURIRURI::CMultiLineEditboxWidget box) {
    float height = 0.0f;
    const unsigned lines = box.GetLineCount();
    for (unsigned i = 0; i < lines; ++i) height += box.GetLineSpacing(i);
    return height;
}

}  // namespace gui
