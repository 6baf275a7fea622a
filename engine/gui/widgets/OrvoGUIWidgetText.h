#pragma once

// What the editing widgets need of a font and of the key records: the text extent and the
// character under a pixel, both at scale 1, the line advance, and the key codes and modifier
// bits the editing keys are read with. Extents are the sum of the glyphs' advances; a unit the
// font has no glyph for adds nothing.

#include <cstddef>
#include <cstdint>

#include "OrvoGUIGeometry.h"
#include "OrvoGUIString.h"

namespace ORVOGUI {

class CFont;
class CWindow;

namespace Keys {
enum : std::uint32_t {
    Backspace = 14,
    Tab = 15,
    Return = 28,
    LeftShift = 42,
    RightShift = 54,
    NumpadEnter = 156,
    Home = 199,
    Up = 200,
    Left = 203,
    Right = 205,
    End = 207,
    Down = 208,
    Delete = 211,
};
enum : std::uint32_t { Shift = 4, Control = 8, Alt = 128, ImeAllowed = 0x8000 };
}  // namespace Keys

// Offset reported for a pixel outside the text.
inline constexpr float kOutsideText = -999999.875f;

ORVOGUI_EXPORT float TextExtent(const CFont& font, const CString& text, std::size_t start = 0,
                                std::size_t count = CString::npos);
// The index of the unit whose advance covers x, with the signed distance of x from that unit's
// centre; at or left of 0 the index is 0, past the text it is the length, both with the
// outside offset.
ORVOGUI_EXPORT std::size_t CharAtPixel(const CFont& font, const CString& text, std::size_t start,
                                       std::size_t count, float x, float* offset = nullptr);
// Line spacing plus line pad (the font keeps no separate pad: 0), at scale 1.
ORVOGUI_EXPORT float LineAdvance(const CFont& font);
// The number of lines the text takes in the area with the horizontal text formatting: one per
// line break, and with a word-wrapping format (4 to 7) more where a line's words pass the
// area's width. At least 1.
ORVOGUI_EXPORT std::size_t FormattedLineCount(const CFont& font, const CString& text, const CRect& area,
                                              std::uint32_t format);
// True when the font has a glyph for the code point or can make one.
ORVOGUI_EXPORT bool CanDraw(CFont& font, utf32 codepoint);

// Fires a widget event with window arguments naming the window.
ORVOGUI_EXPORT void FireWidgetEvent(CWindow& window, const char* name, const char* eventNamespace);

// The look's named area for the window, in window coordinates; false when the window has no
// look or its look does not define the name.
ORVOGUI_EXPORT bool GetLookArea(const CWindow& window, const CString& name, CRect& area);

// True while the GUI system's IME composes a string.
ORVOGUI_EXPORT bool IsImeComposing();

}  // namespace ORVOGUI
