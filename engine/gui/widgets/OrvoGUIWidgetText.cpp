/*
 * Measures text by adding up glyph advances and counts the lines it wraps into, with small helpers
 * for events, look areas and IME state. TextExtent and CharAtPixel share one range clamp and one
 * advance lookup, so a width and a hit test over the same range agree. FormattedLineCount splits
 * at line breaks and leaves each wrapped paragraph to WrappedLines, which measures words through
 * TextExtent.
 */
#include "widgets/OrvoGUIWidgetText.h"

#include <algorithm>

#include "OrvoGUIFont.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWindow.h"
#include "widgets/OrvoGUIFacLook.h"

namespace ORVOGUI {

namespace {

float Advance(const CFont& font, utf32 codepoint) {
    const SGlyphData* glyph = font.GetGlyphData(codepoint);
    return glyph == nullptr ? 0.0f : float(glyph->m_nAdvance);
}

// Compares before adding, so a count of npos cannot overflow. In a text of 10 units, start 4 with
// count 3 gives 7 and with npos gives 10; a start of 12 comes back as 12, an empty range.
std::size_t End(const CString& text, std::size_t start, std::size_t count) {
    if (start > text.size()) return start;
    return count > text.size() - start ? text.size() : start + count;
}

}  // namespace

namespace {

// Lines one paragraph wraps into: words (runs of non-blanks with their leading blanks) are
// added while they fit; a word that does not fit starts a new line.
std::size_t WrappedLines(const CFont& font, const CString& text, std::size_t start, std::size_t end,
                         float width) {
    std::size_t lines = 1;
    float line = 0.0f;
    std::size_t i = start;
    while (i < end) {
        std::size_t j = i;
        while (j < end && (text[j] == ' ' || text[j] == '\t')) ++j;
        while (j < end && text[j] != ' ' && text[j] != '\t') ++j;
        const float word = TextExtent(font, text, i, j - i);
        // A first word wider than the area stays on its line, as line is still 0. With width 100,
        // a word of 60 and then a blank of 5 plus a word of 50 make 115, so a new line starts at
        // 50, without the blank.
        if (line > 0.0f && line + word > width) {
            ++lines;
            std::size_t k = i;
            while (k < j && (text[k] == ' ' || text[k] == '\t')) ++k;
            line = TextExtent(font, text, k, j - k);
        } else {
            line += word;
        }
        i = j;
    }
    return lines;
}

}  // namespace

std::size_t FormattedLineCount(const CFont& font, const CString& text, const CRect& area,
                               std::uint32_t format) {
    const bool wrap = format >= 4 && format <= 7;
    std::size_t lines = 0;
    std::size_t start = 0;
    // Empty text still passes once and counts 1; a break at the very end adds a line for the empty
    // rest.
    for (;;) {
        std::size_t end = text.find(utf32('\n'), start);
        const std::size_t stop = end == CString::npos ? text.size() : end;
        lines += wrap ? WrappedLines(font, text, start, stop, area.Width()) : 1;
        if (end == CString::npos) break;
        start = end + 1;
    }
    return lines;
}

float TextExtent(const CFont& font, const CString& text, std::size_t start, std::size_t count) {
    float extent = 0.0f;
    for (std::size_t i = start, end = End(text, start, count); i < end; ++i) extent += Advance(font, text[i]);
    return extent;
}

std::size_t CharAtPixel(const CFont& font, const CString& text, std::size_t start, std::size_t count, float x,
                        float* offset) {
    const std::size_t end = End(text, start, count);
    if (offset != nullptr) *offset = kOutsideText;
    if (x <= 0.0f) return 0;
    float left = 0.0f;
    for (std::size_t i = start; i < end; ++i) {
        const float advance = Advance(font, text[i]);
        if (x < left + advance) {
            // With two glyphs 10 wide, x = 13 falls in the second: index 1, offset 13 - 15 = -2.
            if (offset != nullptr) *offset = x - (left + advance * 0.5f);
            return i - start;
        }
        left += advance;
    }
    return end - std::min(start, end);
}

float LineAdvance(const CFont& font) {
    return font.GetLineSpacing();
}

bool CanDraw(CFont& font, utf32 codepoint) {
    return font.GetGlyphData(codepoint) != nullptr || font.PreloadCodepoint(codepoint);
}

void FireWidgetEvent(CWindow& window, const char* name, const char* eventNamespace) {
    CWindowEventArgs args(&window);
    window.FireEvent(StringFromUTF8(name), args, StringFromUTF8(eventNamespace));
}

bool GetLookArea(const CWindow& window, const CString& name, CRect& area) {
    const CWidgetLookFeel* look = window.GetLook();
    // On failure area keeps the value the caller gave it.
    if (look == nullptr || !IsNamedAreaDefined(*look, name)) return false;
    area = GetNamedArea(*look, name).m_Area.GetPixelRect(window);
    return true;
}

bool IsImeComposing() {
    CSystem* system = CSystem::GetSingletonPtr();
    return system != nullptr && system->IsImeComposing();
}

}  // namespace ORVOGUI
