#pragma once

// The typed widget handles: check box, edit box, scroll bar, list box, combo box and
// multi-line edit box. Each reaches the element behind its window by a checked down-cast: a
// window of another kind is treated like an empty handle ("Unknown Exception", neutral value),
// never used as an element of the wrong kind.

#include <string>

#include "api/ZuriRURIMain.h"

namespace ORVOGUI {
class CFont;
class CImage;
class CListbox;
class CListboxTextItem;
}  // namespace ORVOGUI

namespace ZURIRURI {

// Any other value of either kind is accepted (and read as the last kind or as automatic).
enum EStepBtnType : unsigned { E_SBT_DEC = 0, E_SBT_INC = 1, E_SBT_BOTH = 2 };
enum EAutoObjStatus : unsigned { E_AOS_AUTO = 0, E_AOS_FORCED = 1, E_AOS_FORBIDDEN = 2 };

class ORVOGUI_EXPORT CCheckboxWidget : public CWidget {
public:
    CCheckboxWidget() = default;
    CCheckboxWidget(const CWidget& widget) : CWidget(widget) {}  // NOLINT: the handle's own kind
    CCheckboxWidget(const char* type, const char* name) : CWidget(type, name) {}

    bool IsSelected();
    void SetSelected(bool selected);
};

class ORVOGUI_EXPORT CEditboxWidget : public CWidget {
public:
    CEditboxWidget() = default;
    CEditboxWidget(const CWidget& widget) : CWidget(widget) {}  // NOLINT
    CEditboxWidget(const char* type, const char* name) : CWidget(type, name) {}
    CEditboxWidget(const CEditboxWidget& other) : CWidget(other) {}
    CEditboxWidget& operator=(const CEditboxWidget& other);

    bool IsReadOnly();
    void SetReadOnly(bool readOnly, bool dragSelection = false);
    unsigned GetMaxTextLen();
    void SetMaxTextLen(unsigned length);
    bool IsTextMasked();
    void SetTextMasked(bool masked);
    void SetMaskChar(const char* text);
    char* GetMaskChar();
    unsigned GetCaratIndex();
    void SetCaratIndex(unsigned index);
    void SetFollowCarat(bool follow);
    unsigned GetSelectionLen(unsigned* start = nullptr);
    void SetSelection(unsigned first, unsigned second);
    void ClearSelection();

private:
    char m_szMask[2] = {0, 0};
};

class ORVOGUI_EXPORT CScrollbarWidget : public CWidget {
public:
    CScrollbarWidget() = default;
    CScrollbarWidget(const CWidget& widget) : CWidget(widget) {}  // NOLINT
    CScrollbarWidget(const char* type, const char* name) : CWidget(type, name) {}

    bool IsHotTracked();
    void SetHotTracked(bool hot);
    float GetDocumentSize();
    void SetDocumentSize(float size);
    float GetPageSize();
    void SetPageSize(float size);
    float GetOverlapSize();
    void SetOverlapSize(float size);
    float GetStepSize(bool increase);
    void SetStepSize(float size, EStepBtnType kind);
    float GetScrollPosition();
    void SetScrollPosition(float position);
};

// The settings a list handle gives the items it adds afterwards. The brush and the font are
// kept by name and looked up again for every item: an image set or a font unloaded since they
// were set is told to the host's printer and the item is added without it (no brush, the
// list's font), never reached through a pointer that outlived it.
struct SItemSettings {
    std::string brushSet;  // empty: no brush
    std::string brushImage;
    unsigned brushColour = 0xFFFFFFFF;
    std::string font;  // empty: the list's font
    unsigned textColour = 0xFFFFFFFF;
    unsigned selectedTextColour = 0;
    unsigned format = 0;
};

class ORVOGUI_EXPORT CListboxWidget : public CWidget {
public:
    static const unsigned TF_LEFT_ALIGNED = 0;
    static const unsigned TF_RIGHT_ALIGNED = 1;
    static const unsigned TF_CENTRED = 2;

    CListboxWidget() = default;
    CListboxWidget(const CWidget& widget) : CWidget(widget) {}  // NOLINT
    CListboxWidget(const char* type, const char* name) : CWidget(type, name) {}
    CListboxWidget(const CListboxWidget& other) : CWidget(other) {}
    CListboxWidget& operator=(const CListboxWidget& other);

    void SetCurTextCol(unsigned argb) { m_Settings.textColour = argb; }
    void SetCurSelTextCol(unsigned argb) { m_Settings.selectedTextColour = argb; }
    void SetCurTextFormat(unsigned format) { m_Settings.format = format; }
    void SetCurSelBrushImage(const char* imageSet, const char* image, unsigned argb);
    void SetCurFont(const char* font);

    bool IsArmEnabled();
    void SetArmEnabled(bool enabled);
    bool IsSortEnabled();
    void SetSortEnabled(bool sort, bool ascending = true);
    void AddItem(const char* text);
    void AddItemW(const unsigned short* text);
    void AddItemWU(const unsigned short* text) { AddItemW(text); }
    void RemoveAllItems();
    unsigned GetItemCount();
    bool IsItemSelected(unsigned index);
    void ClearAllSelections();
    const char* GetItemText(unsigned index);
    const unsigned short* GetItemTextW(unsigned index);
    const unsigned short* GetItemTextWU(unsigned index) { return GetItemTextW(index); }
    void SetItemText(unsigned index, const char* text);
    void SetItemTextW(unsigned index, const unsigned short* text);
    void SetItemTextWU(unsigned index, const unsigned short* text) { SetItemTextW(index, text); }
    void SetItemTextCol(unsigned index, unsigned argb, bool selected);

private:
    SItemSettings m_Settings;
    std::u16string m_Wide;
};

class ORVOGUI_EXPORT CComboboxWidget : public CWidget {
public:
    static const unsigned TF_LEFT_ALIGNED = 0;
    static const unsigned TF_RIGHT_ALIGNED = 1;
    static const unsigned TF_CENTRED = 2;

    CComboboxWidget() { m_Settings.selectedTextColour = 0xFFFFFFFF; }
    CComboboxWidget(const CWidget& widget) : CWidget(widget) {
        m_Settings.selectedTextColour = 0xFFFFFFFF;
    }  // NOLINT
    CComboboxWidget(const char* type, const char* name) : CWidget(type, name) {
        m_Settings.selectedTextColour = 0xFFFFFFFF;
    }
    CComboboxWidget(const CComboboxWidget& other) : CComboboxWidget(static_cast<const CWidget&>(other)) {}
    CComboboxWidget& operator=(const CComboboxWidget& other);

    void SetCurItemTextCol(unsigned argb) { m_Settings.textColour = argb; }
    void SetCurItemSelTextCol(unsigned argb) { m_Settings.selectedTextColour = argb; }
    void SetCurItemTextFormat(unsigned format) { m_Settings.format = format; }
    void SetCurItemSelBrushImage(const char* imageSet, const char* image, unsigned argb);
    void SetCurItemFont(const char* font);

    bool IsReadOnly();
    void SetReadOnly(bool readOnly);
    unsigned GetMaxTextLen();
    void SetMaxTextLen(unsigned length);
    bool IsSortEnabled();
    void SetSortEnabled(bool sort);
    void AddItem(const char* text);
    void AddItemW(const unsigned short* text);
    void AddItemWU(const unsigned short* text) { AddItemW(text); }
    void RemoveAllItems();

private:
    SItemSettings m_Settings;
};

class ORVOGUI_EXPORT CMultiLineEditboxWidget : public CWidget {
public:
    CMultiLineEditboxWidget() = default;
    CMultiLineEditboxWidget(const CWidget& widget) : CWidget(widget) {}  // NOLINT
    CMultiLineEditboxWidget(const char* type, const char* name) : CWidget(type, name) {}

    bool IsReadOnly();
    void SetReadOnly(bool readOnly, bool dragSelection = false);
    unsigned GetMaxTextLen();
    void SetMaxTextLen(unsigned length);
    bool IsWordWrapped();
    void SetWordWrapped(bool wrapped);
    bool IsWordMode();
    void SetWordMode(bool wordMode);
    bool IsDynamicLineSpacing();
    void SetDynamicLineSpacing(bool dynamic);
    unsigned GetCaratIndex();
    void SetCaratIndex(unsigned index);
    bool IsEnsureCaratVisible();
    void SetEnsureCaratVisible(bool ensure);
    EAutoObjStatus GetScrollbarStatus(bool vertical);
    void SetScrollbarStatus(EAutoObjStatus status, bool vertical);
    void SetVScrollbarStepLine(bool byLine);
    unsigned GetLineCount();
    bool EraseLine(unsigned line);
    // Erases `count` lines from `first` on with one text change: what trimming a log wants.
    bool EraseLines(unsigned first, unsigned count);
    // The same with a wrapped line erased whole (all its parts), so no line is left cut.
    bool EraseParagraphs(unsigned first, unsigned count);
    // Drops the oldest whole lines until at most `limit` (wrapped) lines remain: a log's trim.
    bool TrimToLines(unsigned limit);
    const char* GetLineText(unsigned line);
    const unsigned short* GetLineTextW(unsigned line);
    const unsigned short* GetLineTextWU(unsigned line) { return GetLineTextW(line); }
    float GetLineSpacing(unsigned line);
    void SetLineColorMode(bool on);
    void SetCurTextColor(unsigned argb);
    void SetTabForAutoNewLine(bool on);
    void SetAutoNewLineTabCodepoint(unsigned codepoint);
    unsigned GetSelectionLen(unsigned* start = nullptr);
    void SetSelection(unsigned first, unsigned second);
    void ClearSelection();
    unsigned GetLineIndexByPos(const ORVOGUI::CVector2& position, unsigned* offset = nullptr);

private:
    std::u16string m_Wide;
};

}  // namespace ZURIRURI
