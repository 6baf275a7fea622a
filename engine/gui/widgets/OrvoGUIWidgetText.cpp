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

std::size_t End(const CString& text, std::size_t start, std::size_t count) {
    if (start > text.size()) return start;
    return count > text.size() - start ? text.size() : start + count;
}

}  // namespace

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
    if (look == nullptr || !IsNamedAreaDefined(*look, name)) return false;
    area = GetNamedArea(*look, name).m_Area.GetPixelRect(window);
    return true;
}

bool IsImeComposing() {
    CSystem* system = CSystem::GetSingletonPtr();
    return system != nullptr && system->IsImeComposing();
}

}  // namespace ORVOGUI
