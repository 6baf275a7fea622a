#pragma once

// Small conveniences over the GUI's widget handles for the panels: windows by name, UTF-16 text
// in and out, and the line-spacing height of a multi-line edit box.

#include <string>

#include "api/ZuriRURIMain.h"
#include "api/ZuriRURIWidgets.h"

namespace gui {

inline ZURIRURI::CWidget Widget(const std::string& name) {
    return ZURIRURI::GetWidget(name.c_str());
}

inline void SetTextW(ZURIRURI::CWidget window, const std::u16string& text, bool append = false) {
    window.SetTextW(reinterpret_cast<const unsigned short*>(text.c_str()), append);
}

inline std::u16string TextW(ZURIRURI::CWidget window) {
    const unsigned short* text = window.GetTextW();
    return text != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

inline void Show(const std::string& name, bool visible) {
    Widget(name).SetVisible(visible);
}

// The sum of the spacings of every (wrapped) line of the box.
inline float LinesHeight(ZURIRURI::CMultiLineEditboxWidget box) {
    float height = 0.0f;
    const unsigned lines = box.GetLineCount();
    for (unsigned i = 0; i < lines; ++i) height += box.GetLineSpacing(i);
    return height;
}

}  // namespace gui
