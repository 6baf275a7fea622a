#pragma once

// What the host's own observers of the screen may ask of the GUI beyond the widget handle: the
// scripted player (where a window lies in pixels, which window a point lands on, whether one
// window lies inside another) and the widget sheet (every shown window with what it draws).
// Windows are named as the layouts name them (UTF-8); an unknown name, or a GUI that is not up,
// gives the neutral answer (false, empty). Like the rest of the host API, nothing throws: a GUI
// failure is printed through the host's printer.

#include <cstddef>
#include <string>
#include <vector>

#include "api/ZuriRURIMain.h"

namespace ZURIRURI {

struct SPixelRect {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    bool operator==(const SPixelRect& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

// The window's rectangle in pixels of the GUI's display: what its parents' clipping leaves of
// it (`clipped`), else where its layout puts it.
ORVOGUI_EXPORT bool GetWidgetPixelRect(const char* name, SPixelRect& rect, bool clipped = true);
// The name of the window a point of the GUI's display (in its pixels) lands on; empty for none.
ORVOGUI_EXPORT std::string GetWidgetNameAt(float x, float y);
// True when the window `name` is the window `outer` or lies inside it.
ORVOGUI_EXPORT bool IsWidgetWithin(const char* name, const char* outer);

struct SShownWidget {
    CWidget widget;
    int depth = 0;  // 1 for the children of the GUI's sheet
    std::string name;
    std::string type;           // the type it reports
    std::size_t textChars = 0;  // the characters of its text other than blanks and line breaks
    std::string words;          // the caption its look draws (its "Text" property), else its text
    float wordsWidth = -1.0f;   // the pixels those words take on one line in its font (-1: none)
    std::string image;          // its "Image" property (empty when it has none)
    SPixelRect rect;            // where its layout puts it
    SPixelRect clip;            // what its parents' clipping leaves of that
    float alpha = 0.0f;         // its effective alpha
    bool onTop = false;         // kept above its siblings
};
// Every shown window of the GUI's tree in the tree's order: a window is shown when it and all
// its parents are visible.
ORVOGUI_EXPORT std::vector<SShownWidget> GetShownWidgets();

}  // namespace ZURIRURI
