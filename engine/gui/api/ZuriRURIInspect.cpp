/*
 * Lets the host look at the live windows: the pixel area of a named one, the name of the one at a
 * point, whether one lies inside another, and a flat list of those shown. Names are resolved
 * through the window manager, while the point and the list start from the GUI system. The
 * initialised flag is tested before these singletons are asked for, and the work runs in
 * GuardFree, so a missing GUI or a failure gives false or an empty result. Texts are copied into
 * the results.
 */
#include "api/ZuriRURIInspect.h"

#include "OrvoGUISystem.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "api/ZuriRURIPrivate.h"
#include "widgets/OrvoGUIWidgetText.h"

namespace ZURIRURI {

using internal::GuardFree;
using internal::State;

namespace {

// The named window, or null when there is none (or no GUI).
const ORVOGUI::CWindow* Find(const char* name) {
    if (!State().initialised || name == nullptr) return nullptr;
    ORVOGUI::CWindowManager& windows = ORVOGUI::CWindowManager::GetSingleton();
    const ORVOGUI::CString key = ORVOGUI::StringFromUTF8(name);
    // Presence is tested first, so an unknown name is an ordinary null result and GetWindow is not
    // asked for it.
    return windows.IsWindowPresent(key) ? windows.GetWindow(key) : nullptr;
}

SPixelRect Pixels(const ORVOGUI::CRect& rect) {
    SPixelRect pixels;
    pixels.left = rect.left;
    pixels.top = rect.top;
    pixels.right = rect.right;
    pixels.bottom = rect.bottom;
    return pixels;
}

// Copies the converted text, so the result does not depend on how long the converter's pointer
// stays valid; a null pointer becomes an empty string.
std::string Utf8(const ORVOGUI::CString& text) {
    const char* utf8 = ORVOGUI::StringToUTF8(text);
    return utf8 != nullptr ? std::string(utf8) : std::string();
}

// Adds the visible descendants in pre-order, not the window itself. A sheet with children A and C,
// where A holds B, gives A at depth 1, B at 2 and C at 1.
void Collect(ORVOGUI::CWindow* window, int depth, std::vector<SShownWidget>& shown) {
    const ORVOGUI::CString caption = ORVOGUI::StringFromUTF8("Text");
    const ORVOGUI::CString image = ORVOGUI::StringFromUTF8("Image");
    for (size_t i = 0; i < window->GetChildCount(); ++i) {
        ORVOGUI::CWindow* child = window->GetChildAtIdx(i);
        // Skipping a hidden child also skips everything below it, because the recursion is not
        // reached.
        if (!child->IsVisible()) continue;
        SShownWidget widget;
        widget.widget.SetWindow(child);
        widget.depth = depth;
        widget.name = Utf8(child->GetName());
        widget.type = Utf8(child->GetReportedType());
        // Counts the characters of the window text that are not blanks, tabs or line breaks: "Go
        // on" adds 4. The "Text" property plays no part in this count.
        for (const auto c : child->GetText())
            widget.textChars += c != ' ' && c != '\t' && c != '\n' && c != '\r';
        // A non-empty "Text" property is preferred for the words; otherwise the window's own text
        // is used.
        const bool captioned = child->IsPropertyPresent(caption) && !child->GetProperty(caption).empty();
        const ORVOGUI::CString& words = captioned ? child->GetProperty(caption) : child->GetText();
        widget.words = Utf8(words);
        // The font is asked for only when there are words to measure. Without words or a font,
        // wordsWidth keeps its initial value.
        if (const ORVOGUI::CFont* font = words.empty() ? nullptr : child->GetFont(true))
            widget.wordsWidth = ORVOGUI::TextExtent(*font, words);
        if (child->IsPropertyPresent(image)) widget.image = Utf8(child->GetProperty(image));
        widget.rect = Pixels(child->GetUnclippedPixelRect());
        widget.clip = Pixels(child->GetPixelRect());
        widget.alpha = child->GetEffectiveAlpha();
        widget.onTop = child->IsAlwaysOnTop();
        // The record is added before the recursion so that a parent precedes its children in the
        // list.
        shown.push_back(std::move(widget));
        Collect(child, depth + 1, shown);
    }
}

}  // namespace

bool GetWidgetPixelRect(const char* name, SPixelRect& rect, bool clipped) {
    return GuardFree(__LINE__, false, [&] {
        const ORVOGUI::CWindow* window = Find(name);
        // On failure the caller's rect is left as it was, so the return value must be checked
        // before using it.
        if (window == nullptr) return false;
        rect = Pixels(clipped ? window->GetPixelRect() : window->GetUnclippedPixelRect());
        return true;
    });
}

// An empty answer covers several cases: no GUI, no window at the point, or a failure on the way.
std::string GetWidgetNameAt(float x, float y) {
    if (!State().initialised) return std::string();
    return GuardFree(__LINE__, std::string(), [&] {
        const ORVOGUI::CWindow* target =
            ORVOGUI::CSystem::GetSingleton().GetTargetWindow(ORVOGUI::CVector2(x, y));
        return target != nullptr ? Utf8(target->GetName()) : std::string();
    });
}

bool IsWidgetWithin(const char* name, const char* outer) {
    return GuardFree(__LINE__, false, [&] {
        const ORVOGUI::CWindow* window = Find(name);
        const ORVOGUI::CWindow* container = Find(outer);
        // A window counts as within itself, so the same existing name passed twice gives true. If
        // either name is unknown the answer is false.
        return window != nullptr && container != nullptr &&
               (window == container || window->IsAncestor(container));
    });
}

std::vector<SShownWidget> GetShownWidgets() {
    std::vector<SShownWidget> shown;
    if (!State().initialised) return shown;
    // If the walk throws, the answer is a new empty list, not the part gathered so far.
    return GuardFree(__LINE__, std::vector<SShownWidget>(), [&] {
        ORVOGUI::CWindow* root = ORVOGUI::CSystem::GetSingleton().GetGUISheet();
        if (root != nullptr) Collect(root, 1, shown);
        return shown;
    });
}

}  // namespace ZURIRURI
