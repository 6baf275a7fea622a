/*
 * Implements the typed widget handles by forwarding each call to the GUI element behind the
 * handle's window. A method normally passes RunAs the element class it needs, a neutral value to
 * return when the element can't be reached, and a lambda that does the work on the element. Text
 * is converted on the way in and out, and sizes are narrowed to the API's unsigned. List and combo
 * boxes also keep item settings in the handle: the setters store them, and a later AddItem reads
 * them to build the item and hand it to the list. Wide text and the mask character are returned
 * from buffers inside the handle, so those pointers depend on the handle.
 */
#include "api/ZuriRURIWidgets.h"

#include <algorithm>

#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIUtility.h"
#include "api/ZuriRURIRun.h"
#include "widgets/OrvoGUIButtonBase.h"
#include "widgets/OrvoGUIListbox.h"
#include "widgets/OrvoGUIScrollbar.h"
#include "widgets/OrvoGUIWidgetSet.h"

namespace ZURIRURI {

namespace {

// Source name given to SoftCheck along with the line number when a scroll bar has no thumb.
const char* const kSource = "ZuriRURIMain";

ORVOGUI::CString Gui(const char* text) {
    return ORVOGUI::StringFromUTF8(text);
}

// Converts zero-terminated UTF-16. The text must not be null, because the loop reads it at once;
// callers test for null first.
ORVOGUI::CString GuiWide(const unsigned short* text) {
    // Counts 16-bit units, not characters, so a surrogate pair adds two. The terminator is not
    // counted.
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    // The cast relies on unsigned short being as wide as char16_t.
    return ORVOGUI::StringFromUTF16(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

// Indices cross the API as unsigned; the element keeps sizes.
unsigned Narrow(std::size_t value) {
    // Clamps instead of cutting off the high bits: with a 64-bit size, 0x100000005 would otherwise
    // come out as 5, a plausible but false index. A "not found" value with all bits set becomes
    // 0xFFFFFFFF, which is also what the position getters use as their failure value.
    return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : unsigned(value);
}

}  // namespace

// ---- Check box ----

bool CCheckboxWidget::IsSelected() {
    // The false before the lambda is the neutral value, so an unticked box and a window of another
    // kind return the same thing; the error state tells them apart.
    return RunAs<ORVOGUI::CCheckbox>(__LINE__, false,
                                     [](ORVOGUI::CCheckbox& box) { return box.IsSelected(); });
}

void CCheckboxWidget::SetSelected(bool selected) {
    // Setters have no result, but RunAs hands back what the lambda returns, so the lambda returns
    // 0 to match the type of the neutral value. The other setters follow the same pattern.
    RunAs<ORVOGUI::CCheckbox>(__LINE__, 0, [&](ORVOGUI::CCheckbox& box) {
        box.SetSelected(selected);
        return 0;
    });
}

// ---- Edit box ----

CEditboxWidget& CEditboxWidget::operator=(const CEditboxWidget& other) {
    // Assignment carries the mask buffer along with the window binding, whereas the copy
    // constructor copies only the base and starts with an empty buffer. A pointer from GetMaskChar
    // stays tied to the handle it was asked of.
    CWidget::operator=(other);
    m_szMask[0] = other.m_szMask[0];
    m_szMask[1] = other.m_szMask[1];
    return *this;
}

bool CEditboxWidget::IsReadOnly() {
    return RunAs<ORVOGUI::CEditbox>(__LINE__, false, [](ORVOGUI::CEditbox& box) { return box.IsReadOnly(); });
}

void CEditboxWidget::SetReadOnly(bool readOnly, bool dragSelection) {
    // dragSelection travels with readOnly in one call; the header defaults it to false, so a
    // caller that leaves it out passes false and does not keep an earlier choice.
    RunAs<ORVOGUI::CEditbox>(__LINE__, 0, [&](ORVOGUI::CEditbox& box) {
        box.SetReadOnly(readOnly, dragSelection);
        return 0;
    });
}

unsigned CEditboxWidget::GetMaxTextLen() {
    return RunAs<ORVOGUI::CEditbox>(__LINE__, 0u,
                                    [](ORVOGUI::CEditbox& box) { return box.GetMaxTextLength(); });
}

void CEditboxWidget::SetMaxTextLen(unsigned length) {
    RunAs<ORVOGUI::CEditbox>(__LINE__, 0, [&](ORVOGUI::CEditbox& box) {
        box.SetMaxTextLength(length);
        return 0;
    });
}

bool CEditboxWidget::IsTextMasked() {
    return RunAs<ORVOGUI::CEditbox>(__LINE__, false,
                                    [](ORVOGUI::CEditbox& box) { return box.IsTextMasked(); });
}

void CEditboxWidget::SetTextMasked(bool masked) {
    RunAs<ORVOGUI::CEditbox>(__LINE__, 0, [&](ORVOGUI::CEditbox& box) {
        box.SetTextMasked(masked);
        return 0;
    });
}

void CEditboxWidget::SetMaskChar(const char* text) {
    // Null and empty text carry no character to use, so they are refused before the element is
    // touched and the old mask stays. RunAs is not reached on this path, so the error state is
    // cleared and set here.
    if (text == nullptr || text[0] == '\0') {
        ClearErr();
        Refuse();
        return;
    }
    RunAs<ORVOGUI::CEditbox>(__LINE__, 0, [&](ORVOGUI::CEditbox& box) {
        // Just the first byte is used, so "*-" sets 42, the star. The cast to unsigned char
        // matters where char is signed: byte 0xE9 would be -23 and widen to 0xFFFFFFE9 instead of
        // 233.
        box.SetMaskCodePoint(static_cast<unsigned char>(text[0]));
        return 0;
    });
}

char* CEditboxWidget::GetMaskChar() {
    return RunAs<ORVOGUI::CEditbox>(__LINE__, static_cast<char*>(nullptr), [&](ORVOGUI::CEditbox& box) {
        // Keeps the low eight bits, which is enough to give back whole any mask set through
        // SetMaskChar.
        m_szMask[0] = char(box.GetMaskCodePoint() & 0xFF);
        m_szMask[1] = '\0';
        // The caller gets the handle's own buffer: the next GetMaskChar on this handle overwrites
        // it, it dies with the handle, and writing to it does not change the element's mask.
        return m_szMask;
    });
}

unsigned CEditboxWidget::GetCaratIndex() {
    // Failure is 0xFFFFFFFF here because 0 is a real position, the one before the first character.
    return RunAs<ORVOGUI::CEditbox>(__LINE__, 0xFFFFFFFFu,
                                    [](ORVOGUI::CEditbox& box) { return Narrow(box.GetCaratIndex()); });
}

void CEditboxWidget::SetCaratIndex(unsigned index) {
    RunAs<ORVOGUI::CEditbox>(__LINE__, 0, [&](ORVOGUI::CEditbox& box) {
        box.SetCaratIndex(index);
        return 0;
    });
}

void CEditboxWidget::SetFollowCarat(bool follow) {
    // Needs the more specific COrvoEditbox, so a window whose element is a plain CEditbox is
    // treated as the wrong kind, although the other methods of this handle work on it.
    RunAs<ORVOGUI::COrvoEditbox>(__LINE__, 0, [&](ORVOGUI::COrvoEditbox& box) {
        box.SetFollowCaret(follow);
        return 0;
    });
}

unsigned CEditboxWidget::GetSelectionLen(unsigned* start) {
    return RunAs<ORVOGUI::CEditbox>(__LINE__, 0u, [&](ORVOGUI::CEditbox& box) {
        const std::size_t length = box.GetSelectionLength();
        // The start is optional. Without a selection it receives the caret position, so a caller
        // always learns where typing would happen: a selection of 4 from index 3 returns 4 with
        // start 3, while a caret at 5 and no selection returns 0 with start 5. If the element
        // can't be reached the lambda does not run and *start keeps its old value, so callers
        // should initialise it.
        if (start != nullptr)
            *start = Narrow(length != 0 ? box.GetSelectionStartIndex() : box.GetCaratIndex());
        return Narrow(length);
    });
}

void CEditboxWidget::SetSelection(unsigned first, unsigned second) {
    RunAs<ORVOGUI::CEditbox>(__LINE__, 0, [&](ORVOGUI::CEditbox& box) {
        // Both numbers are positions handed on as they are, not a start and a length; any ordering
        // or clamping is left to the element.
        box.SetSelection(first, second);
        return 0;
    });
}

void CEditboxWidget::ClearSelection() {
    RunAs<ORVOGUI::CEditbox>(__LINE__, 0, [](ORVOGUI::CEditbox& box) {
        // Clears by selecting the empty range 0 to 0, and skips the call when nothing is selected
        // so that the element is not disturbed for no change.
        if (box.GetSelectionLength() != 0) box.SetSelection(0, 0);
        return 0;
    });
}

// ---- Scroll bar ----

bool CScrollbarWidget::IsHotTracked() {
    return RunAs<ORVOGUI::CScrollbar>(__LINE__, false, [](ORVOGUI::CScrollbar& bar) {
        const ORVOGUI::CThumb* thumb = bar.GetThumb();
        // The hot-tracking flag belongs to the thumb, not to the bar, and a bar may have none.
        // That case is logged through SoftCheck and answered with the same neutral false.
        if (thumb == nullptr) {
            internal::SoftCheck(kSource, __LINE__);
            return false;
        }
        return thumb->IsHotTracked();
    });
}

void CScrollbarWidget::SetHotTracked(bool hot) {
    RunAs<ORVOGUI::CScrollbar>(__LINE__, 0, [&](ORVOGUI::CScrollbar& bar) {
        ORVOGUI::CThumb* thumb = bar.GetThumb();
        // Without a thumb there is nowhere to store the flag, so the request is logged and
        // dropped.
        if (thumb == nullptr) {
            internal::SoftCheck(kSource, __LINE__);
            return 0;
        }
        thumb->SetHotTracked(hot);
        return 0;
    });
}

float CScrollbarWidget::GetDocumentSize() {
    return RunAs<ORVOGUI::CScrollbar>(__LINE__, 0.0f,
                                      [](ORVOGUI::CScrollbar& bar) { return bar.GetDocumentSize(); });
}

void CScrollbarWidget::SetDocumentSize(float size) {
    RunAs<ORVOGUI::CScrollbar>(__LINE__, 0, [&](ORVOGUI::CScrollbar& bar) {
        bar.SetDocumentSize(size);
        return 0;
    });
}

float CScrollbarWidget::GetPageSize() {
    return RunAs<ORVOGUI::CScrollbar>(__LINE__, 0.0f,
                                      [](ORVOGUI::CScrollbar& bar) { return bar.GetPageSize(); });
}

void CScrollbarWidget::SetPageSize(float size) {
    RunAs<ORVOGUI::CScrollbar>(__LINE__, 0, [&](ORVOGUI::CScrollbar& bar) {
        bar.SetPageSize(size);
        return 0;
    });
}

float CScrollbarWidget::GetOverlapSize() {
    return RunAs<ORVOGUI::CScrollbar>(__LINE__, 0.0f,
                                      [](ORVOGUI::CScrollbar& bar) { return bar.GetOverlapSize(); });
}

void CScrollbarWidget::SetOverlapSize(float size) {
    RunAs<ORVOGUI::CScrollbar>(__LINE__, 0, [&](ORVOGUI::CScrollbar& bar) {
        bar.SetOverlapSize(size);
        return 0;
    });
}

float CScrollbarWidget::GetStepSize(bool increase) {
    return RunAs<ORVOGUI::CScrollbar>(__LINE__, 0.0f, [&](ORVOGUI::CScrollbar& bar) {
        // The flag picks one of two buttons: true reads the increase step, false the decrease
        // step. The two can differ, since SetStepSize takes a button kind.
        return bar.GetStepSize(increase ? ORVOGUI::E_SBT_INC : ORVOGUI::E_SBT_DEC);
    });
}

void CScrollbarWidget::SetStepSize(float size, EStepBtnType kind) {
    RunAs<ORVOGUI::CScrollbar>(__LINE__, 0, [&](ORVOGUI::CScrollbar& bar) {
        // The kind goes on as its plain number without a range check, so the values of
        // EStepBtnType must stay in step with what the element expects.
        bar.SetStepSize(size, int(kind));
        return 0;
    });
}

float CScrollbarWidget::GetScrollPosition() {
    return RunAs<ORVOGUI::CScrollbar>(__LINE__, 0.0f,
                                      [](ORVOGUI::CScrollbar& bar) { return bar.GetScrollPosition(); });
}

void CScrollbarWidget::SetScrollPosition(float position) {
    RunAs<ORVOGUI::CScrollbar>(__LINE__, 0, [&](ORVOGUI::CScrollbar& bar) {
        bar.SetScrollPosition(position);
        return 0;
    });
}

// ---- Items of list boxes and combo boxes ----

namespace {

// The handle's brush image, looked up now; null (told to the host's printer) when its image set
// or image has been unloaded since it was set.
const ORVOGUI::CImage* BrushOf(const SItemSettings& settings) {
    // An empty set name means that no brush was chosen, which is normal and prints nothing.
    if (settings.brushSet.empty()) return nullptr;
    ORVOGUI::CImageSetManager& sets = ORVOGUI::CImageSetManager::GetSingleton();
    const ORVOGUI::CString set = Gui(settings.brushSet.c_str());
    const ORVOGUI::CString image = Gui(settings.brushImage.c_str());
    // Asks whether the names exist before fetching, because fetching an unknown one throws and
    // would stop the item from being added at all. The order matters too: the set is fetched for
    // the image test only once it is known to be present.
    if (sets.IsImageSetPresent(set) && sets.GetImageSet(set)->IsImageDefined(image))
        return sets.GetImageSet(set)->GetImage(image);
    const std::string text = "GUI: the selection brush \"set:" + settings.brushSet +
                             " image:" + settings.brushImage + "\" is no longer loaded: the item has none.";
    internal::DirectPrint(text.c_str());
    return nullptr;
}

// The handle's font, looked up now; null (the list's font, told to the host's printer) when it
// has been unloaded since it was set.
ORVOGUI::CFont* FontOf(const SItemSettings& settings) {
    // An empty name means the list's own font was wanted, so null is returned without a message.
    if (settings.font.empty()) return nullptr;
    ORVOGUI::CFontManager& fonts = ORVOGUI::CFontManager::GetSingleton();
    const ORVOGUI::CString name = Gui(settings.font.c_str());
    // Tested first for the same reason as the brush: a missing font should cost the item its font,
    // not the whole item.
    if (fonts.IsFontPresent(name)) return fonts.GetFont(name);
    const std::string text =
        "GUI: the font \"" + settings.font + "\" is no longer loaded: the item takes its list's font.";
    internal::DirectPrint(text.c_str());
    return nullptr;
}

// A text item built from a handle's settings.
ORVOGUI::CListboxTextItem* MakeItem(const SItemSettings& settings, bool alwaysSelectedColours,
                                    const ORVOGUI::CString& text) {
    // Both lookups come before the item is allocated, so an exception from either leaves no item
    // behind.
    ORVOGUI::CFont* font = FontOf(settings);
    const ORVOGUI::CImage* brush = BrushOf(settings);
    ORVOGUI::CListboxTextItem* item =
        new ORVOGUI::CListboxTextItem(ORVOGUI::CString(), 0, nullptr, false, true);
    // Selected colours are switched on by the caller's flag or by a non-zero colour. With a list
    // box's default of 0 they stay off, so 0 works as "not set"; after
    // SetCurSelTextCol(0xFFFF0000) they are on. Combo boxes pass true, so there even 0 is used as
    // a real colour.
    item->SetUseSelectedTextColors(alwaysSelectedColours || settings.selectedTextColour != 0);
    const ORVOGUI::CColor normal(settings.textColour), selected(settings.selectedTextColour);
    // The four arguments are the corners; giving them one colour yields flat text without a
    // gradient.
    item->SetTextColors(normal, normal, normal, normal);
    item->SetSelectedTextColors(selected, selected, selected, selected);
    item->SetFont(font);
    item->SetSelectionBrushImage(brush);
    item->SetSelectionColours(ORVOGUI::CColorRect(ORVOGUI::CColor(settings.brushColour)));
    item->SetTextFormat(settings.format);
    item->SetText(text);
    return item;
}

// Takes over the item from the moment it is called. If the list accepts it, the item is left to
// the list; if AddItem throws, it is deleted here and the exception goes on to the caller. Callers
// must not touch or delete the item afterwards.
void AddItemTo(ORVOGUI::CListbox& list, ORVOGUI::CListboxTextItem* item) {
    try {
        list.AddItem(item);
    } catch (...) {
        delete item;
        throw;
    }
}

// Looks the brush image up (an unknown set or image throws, and the settings stay as they
// were); the handle keeps its names.
void SetBrush(SItemSettings& settings, const char* imageSet, const char* image, unsigned argb) {
    // Either name being null removes the brush for items added later. The colour is left as it
    // was, and a new one passed in this case is ignored.
    if (imageSet == nullptr || image == nullptr) {
        settings.brushSet.clear();
        settings.brushImage.clear();
        return;
    }
    // The result is dropped on purpose: the call is there to throw on unknown names, and so it
    // must stay ahead of the assignments. Moving it below them would leave a bad name in the
    // settings.
    ORVOGUI::CImageSetManager::GetSingleton().GetImageSet(Gui(imageSet))->GetImage(Gui(image));
    settings.brushSet = imageSet;
    settings.brushImage = image;
    settings.brushColour = argb;
}

// Looks the font up (an unknown name throws, and the setting stays as it was); the handle keeps
// its name.
void SetItemFont(SItemSettings& settings, const char* font) {
    // As with the brush, the lookup serves as a check and comes before the store. Null skips it
    // and stores an empty name, which FontOf reads as the list's font.
    if (font != nullptr) ORVOGUI::CFontManager::GetSingleton().GetFont(Gui(font));
    settings.font = font != nullptr ? font : "";
}

}  // namespace

// ---- List box ----

CListboxWidget& CListboxWidget::operator=(const CListboxWidget& other) {
    // Assignment copies the item settings, so items added through this handle then look like those
    // of the other. The copy constructor does not: it starts from default settings. The wide text
    // buffer is not copied, as it only backs pointers this handle has given out.
    CWidget::operator=(other);
    m_Settings = other.m_Settings;
    return *this;
}

void CListboxWidget::SetCurSelBrushImage(const char* imageSet, const char* image, unsigned argb) {
    ClearErr();
    // The settings live in the handle, so no element is needed and GuardFree is used in place of
    // RunAs. Items already in the list keep their look; the new brush applies from the next
    // AddItem.
    internal::GuardFree(__LINE__, 0, [&] {
        SetBrush(m_Settings, imageSet, image, argb);
        return 0;
    });
}

void CListboxWidget::SetCurFont(const char* font) {
    ClearErr();
    // Works on the handle alone, like the brush setter, and a failed lookup leaves the previous
    // font in force.
    internal::GuardFree(__LINE__, 0, [&] {
        SetItemFont(m_Settings, font);
        return 0;
    });
}

bool CListboxWidget::IsArmEnabled() {
    // Arming exists on COrvoListbox alone, so on a plain CListbox this pair of methods takes the
    // wrong-kind path.
    return RunAs<ORVOGUI::COrvoListbox>(__LINE__, false,
                                        [](ORVOGUI::COrvoListbox& list) { return list.IsArmEnabled(); });
}

void CListboxWidget::SetArmEnabled(bool enabled) {
    RunAs<ORVOGUI::COrvoListbox>(__LINE__, 0, [&](ORVOGUI::COrvoListbox& list) {
        list.SetArmEnabled(enabled);
        return 0;
    });
}

bool CListboxWidget::IsSortEnabled() {
    return RunAs<ORVOGUI::CListbox>(__LINE__, false,
                                    [](ORVOGUI::CListbox& list) { return list.IsSortEnabled(); });
}

void CListboxWidget::SetSortEnabled(bool sort, bool ascending) {
    RunAs<ORVOGUI::CListbox>(__LINE__, 0, [&](ORVOGUI::CListbox& list) {
        list.SetSortingEnabled(sort, ascending);
        return 0;
    });
}

void CListboxWidget::AddItem(const char* text) {
    // A list box refuses null text and adds nothing, unlike a combo box, whose AddItem has no such
    // test.
    if (text == nullptr) {
        ClearErr();
        Refuse();
        return;
    }
    RunAs<ORVOGUI::CListbox>(__LINE__, 0, [&](ORVOGUI::CListbox& list) {
        // The false lets MakeItem decide from the colour setting whether selected colours are
        // used. The item is complete before AddItemTo receives it, so the list never sees one half
        // set up.
        AddItemTo(list, MakeItem(m_Settings, false, Gui(text)));
        return 0;
    });
}

void CListboxWidget::AddItemW(const unsigned short* text) {
    // The test must come before GuiWide, which would read through the null pointer.
    if (text == nullptr) {
        ClearErr();
        Refuse();
        return;
    }
    RunAs<ORVOGUI::CListbox>(__LINE__, 0, [&](ORVOGUI::CListbox& list) {
        AddItemTo(list, MakeItem(m_Settings, false, GuiWide(text)));
        return 0;
    });
}

void CListboxWidget::RemoveAllItems() {
    RunAs<ORVOGUI::CListbox>(__LINE__, 0, [](ORVOGUI::CListbox& list) {
        // An empty list is left alone, which spares it a reset with no effect.
        if (list.GetItemCount() != 0) list.ResetList();
        return 0;
    });
}

unsigned CListboxWidget::GetItemCount() {
    return RunAs<ORVOGUI::CListbox>(__LINE__, 0u,
                                    [](ORVOGUI::CListbox& list) { return Narrow(list.GetItemCount()); });
}

bool CListboxWidget::IsItemSelected(unsigned index) {
    return RunAs<ORVOGUI::CListbox>(__LINE__, false,
                                    [&](ORVOGUI::CListbox& list) { return list.IsItemSelected(index); });
}

void CListboxWidget::ClearAllSelections() {
    RunAs<ORVOGUI::CListbox>(__LINE__, 0, [](ORVOGUI::CListbox& list) {
        list.ClearAllSelections();
        return 0;
    });
}

const char* CListboxWidget::GetItemText(unsigned index) {
    return RunAs<ORVOGUI::CListbox>(
        __LINE__, static_cast<const char*>(nullptr), [&](ORVOGUI::CListbox& list) {
            // The handle keeps no copy of the narrow text, unlike GetItemTextW, so a caller who
            // needs it for longer should copy it at once.
            return ORVOGUI::StringToUTF8(list.GetListboxItemFromIndex(index)->GetText());
        });
}

const unsigned short* CListboxWidget::GetItemTextW(unsigned index) {
    return RunAs<ORVOGUI::CListbox>(
        __LINE__, static_cast<const unsigned short*>(nullptr), [&](ORVOGUI::CListbox& list) {
            // Items keep code points: the UTF-16 form lives in the
            // handle until its next call.
            m_Wide = ORVOGUI::StringToUTF16(list.GetListboxItemFromIndex(index)->GetText());
            // Points into m_Wide, so a second GetItemTextW on this handle replaces the text behind
            // the first pointer. Copy one before asking for the next when comparing two items.
            return reinterpret_cast<const unsigned short*>(m_Wide.c_str());
        });
}

void CListboxWidget::SetItemText(unsigned index, const char* text) {
    if (text == nullptr) {
        ClearErr();
        Refuse();
        return;
    }
    RunAs<ORVOGUI::CListbox>(__LINE__, 0, [&](ORVOGUI::CListbox& list) {
        // The change goes through the list, not straight to the item, so the list takes part in
        // it. SetItemTextCol below changes the item itself and has to ask for the redraw.
        list.SetItemText(list.GetListboxItemFromIndex(index), Gui(text));
        return 0;
    });
}

void CListboxWidget::SetItemTextW(unsigned index, const unsigned short* text) {
    if (text == nullptr) {
        ClearErr();
        Refuse();
        return;
    }
    RunAs<ORVOGUI::CListbox>(__LINE__, 0, [&](ORVOGUI::CListbox& list) {
        list.SetItemText(list.GetListboxItemFromIndex(index), GuiWide(text));
        return 0;
    });
}

void CListboxWidget::SetItemTextCol(unsigned index, unsigned argb, bool selected) {
    RunAs<ORVOGUI::CListbox>(__LINE__, 0, [&](ORVOGUI::CListbox& list) {
        // A list can hold items of other classes, which lack these colour setters. The checked
        // cast gives null for them, and they are skipped without an error.
        ORVOGUI::CListboxTextItem* item =
            dynamic_cast<ORVOGUI::CListboxTextItem*>(list.GetListboxItemFromIndex(index));
        if (item == nullptr) return 0;
        const ORVOGUI::CColor colour(argb);
        if (selected)
            item->SetSelectedTextColors(colour, colour, colour, colour);
        else
            item->SetTextColors(colour, colour, colour, colour);
        // The colours were changed on the item behind the list's back, so the list is told to draw
        // again; otherwise the old colours could stay on screen.
        list.RequestRedraw();
        return 0;
    });
}

// ---- Combo box ----

CComboboxWidget& CComboboxWidget::operator=(const CComboboxWidget& other) {
    // Copies the item settings as the list box does. Copy construction instead starts from the
    // defaults, with an opaque white selected text colour.
    CWidget::operator=(other);
    m_Settings = other.m_Settings;
    return *this;
}

void CComboboxWidget::SetCurItemSelBrushImage(const char* imageSet, const char* image, unsigned argb) {
    ClearErr();
    // Shares SetBrush with the list box, so null names and unknown names behave the same in both,
    // and no window is needed.
    internal::GuardFree(__LINE__, 0, [&] {
        SetBrush(m_Settings, imageSet, image, argb);
        return 0;
    });
}

void CComboboxWidget::SetCurItemFont(const char* font) {
    ClearErr();
    internal::GuardFree(__LINE__, 0, [&] {
        SetItemFont(m_Settings, font);
        return 0;
    });
}

bool CComboboxWidget::IsReadOnly() {
    return RunAs<ORVOGUI::CCombobox>(__LINE__, false,
                                     [](ORVOGUI::CCombobox& box) { return box.IsReadOnly(); });
}

void CComboboxWidget::SetReadOnly(bool readOnly) {
    RunAs<ORVOGUI::CCombobox>(__LINE__, 0, [&](ORVOGUI::CCombobox& box) {
        box.SetReadOnly(readOnly);
        return 0;
    });
}

unsigned CComboboxWidget::GetMaxTextLen() {
    return RunAs<ORVOGUI::CCombobox>(__LINE__, 0u,
                                     [](ORVOGUI::CCombobox& box) { return box.GetMaxTextLength(); });
}

void CComboboxWidget::SetMaxTextLen(unsigned length) {
    RunAs<ORVOGUI::CCombobox>(__LINE__, 0, [&](ORVOGUI::CCombobox& box) {
        box.SetMaxTextLength(length);
        return 0;
    });
}

bool CComboboxWidget::IsSortEnabled() {
    return RunAs<ORVOGUI::CCombobox>(__LINE__, false,
                                     [](ORVOGUI::CCombobox& box) { return box.IsSortEnabled(); });
}

void CComboboxWidget::SetSortEnabled(bool sort) {
    RunAs<ORVOGUI::CCombobox>(__LINE__, 0, [&](ORVOGUI::CCombobox& box) {
        // There is no direction argument here, unlike the list box's SetSortEnabled.
        box.SetSortingEnabled(sort);
        return 0;
    });
}

void CComboboxWidget::AddItem(const char* text) {
    RunAs<ORVOGUI::CCombobox>(__LINE__, 0, [&](ORVOGUI::CCombobox& box) {
        // Items belong to the drop list inside the combo box, so they are added there. The true
        // makes the item use its selected colours whatever their value. Null text is not refused
        // and is passed on to Gui.
        AddItemTo(*box.GetDropList(), MakeItem(m_Settings, true, Gui(text)));
        return 0;
    });
}

void CComboboxWidget::AddItemW(const unsigned short* text) {
    // A null wide text adds an empty item, as the narrow form does.
    RunAs<ORVOGUI::CCombobox>(__LINE__, 0, [&](ORVOGUI::CCombobox& box) {
        // The null test stands in for the early return of the list box, since GuiWide can't take
        // null.
        AddItemTo(*box.GetDropList(),
                  MakeItem(m_Settings, true, text != nullptr ? GuiWide(text) : ORVOGUI::CString()));
        return 0;
    });
}

void CComboboxWidget::RemoveAllItems() {
    RunAs<ORVOGUI::CCombobox>(__LINE__, 0, [](ORVOGUI::CCombobox& box) {
        // The count comes from the drop list, but the reset goes to the combo box itself, so that
        // it can bring its own state in line and not just lose its items.
        if (box.GetDropList()->GetItemCount() != 0) box.ResetList();
        return 0;
    });
}

// ---- Multi-line edit box ----

bool CMultiLineEditboxWidget::IsReadOnly() {
    return RunAs<ORVOGUI::CMultiLineEditbox>(
        __LINE__, false, [](ORVOGUI::CMultiLineEditbox& box) { return box.IsReadOnly(); });
}

void CMultiLineEditboxWidget::SetReadOnly(bool readOnly, bool dragSelection) {
    RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, 0, [&](ORVOGUI::CMultiLineEditbox& box) {
        box.SetReadOnly(readOnly, dragSelection);
        return 0;
    });
}

unsigned CMultiLineEditboxWidget::GetMaxTextLen() {
    return RunAs<ORVOGUI::CMultiLineEditbox>(
        __LINE__, 0u, [](ORVOGUI::CMultiLineEditbox& box) { return box.GetMaxTextLength(); });
}

void CMultiLineEditboxWidget::SetMaxTextLen(unsigned length) {
    RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, 0, [&](ORVOGUI::CMultiLineEditbox& box) {
        box.SetMaxTextLength(length);
        return 0;
    });
}

bool CMultiLineEditboxWidget::IsWordWrapped() {
    return RunAs<ORVOGUI::CMultiLineEditbox>(
        __LINE__, false, [](ORVOGUI::CMultiLineEditbox& box) { return box.IsWordWrapped(); });
}

void CMultiLineEditboxWidget::SetWordWrapped(bool wrapped) {
    RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, 0, [&](ORVOGUI::CMultiLineEditbox& box) {
        box.SetWordWrapped(wrapped);
        return 0;
    });
}

bool CMultiLineEditboxWidget::IsWordMode() {
    return RunAs<ORVOGUI::CMultiLineEditbox>(
        __LINE__, false, [](ORVOGUI::CMultiLineEditbox& box) { return box.IsWordMode(); });
}

void CMultiLineEditboxWidget::SetWordMode(bool wordMode) {
    RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, 0, [&](ORVOGUI::CMultiLineEditbox& box) {
        box.SetWordMode(wordMode);
        return 0;
    });
}

bool CMultiLineEditboxWidget::IsDynamicLineSpacing() {
    return RunAs<ORVOGUI::CMultiLineEditbox>(
        __LINE__, false, [](ORVOGUI::CMultiLineEditbox& box) { return box.IsDynamicLineSpacing(); });
}

void CMultiLineEditboxWidget::SetDynamicLineSpacing(bool dynamic) {
    RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, 0, [&](ORVOGUI::CMultiLineEditbox& box) {
        box.SetDynamicLineSpacing(dynamic);
        return 0;
    });
}

unsigned CMultiLineEditboxWidget::GetCaratIndex() {
    // Failure gives 0 here, not the 0xFFFFFFFF of the single-line box, so a caller can't tell it
    // from a caret at the start by the value alone.
    return RunAs<ORVOGUI::CMultiLineEditbox>(
        __LINE__, 0u, [](ORVOGUI::CMultiLineEditbox& box) { return Narrow(box.GetCaratIndex()); });
}

void CMultiLineEditboxWidget::SetCaratIndex(unsigned index) {
    RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, 0, [&](ORVOGUI::CMultiLineEditbox& box) {
        box.SetCaratIndex(index);
        return 0;
    });
}

bool CMultiLineEditboxWidget::IsEnsureCaratVisible() {
    return RunAs<ORVOGUI::CMultiLineEditbox>(
        __LINE__, false, [](ORVOGUI::CMultiLineEditbox& box) { return box.IsEnsureCaratVisible(); });
}

void CMultiLineEditboxWidget::SetEnsureCaratVisible(bool ensure) {
    RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, 0, [&](ORVOGUI::CMultiLineEditbox& box) {
        box.SetEnsureCaratVisible(ensure);
        return 0;
    });
}

EAutoObjStatus CMultiLineEditboxWidget::GetScrollbarStatus(bool vertical) {
    return RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, E_AOS_AUTO, [&](ORVOGUI::CMultiLineEditbox& box) {
        // The cast passes the element's number through, so its values must match 0 automatic, 1
        // forced and 2 forbidden in the API enum.
        return EAutoObjStatus(box.GetScrollbarStatus(vertical));
    });
}

void CMultiLineEditboxWidget::SetScrollbarStatus(EAutoObjStatus status, bool vertical) {
    RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, 0, [&](ORVOGUI::CMultiLineEditbox& box) {
        // Maps by name and not by number, so an unlisted value such as 7 becomes automatic and
        // never reaches the element as an invalid policy.
        const ORVOGUI::EAutoObjStatus policy = status == E_AOS_FORCED      ? ORVOGUI::E_AOS_FORCED
                                               : status == E_AOS_FORBIDDEN ? ORVOGUI::E_AOS_FORBIDDEN
                                                                           : ORVOGUI::E_AOS_AUTO;
        box.SetScrollbarStatus(policy, vertical);
        return 0;
    });
}

void CMultiLineEditboxWidget::SetVScrollbarStepLine(bool byLine) {
    // Stepping by line belongs to COrvoMultiLineEditbox; a plain CMultiLineEditbox takes the
    // wrong-kind path.
    RunAs<ORVOGUI::COrvoMultiLineEditbox>(__LINE__, 0, [&](ORVOGUI::COrvoMultiLineEditbox& box) {
        box.SetVScrollbarStepLine(byLine);
        return 0;
    });
}

unsigned CMultiLineEditboxWidget::GetLineCount() {
    return RunAs<ORVOGUI::CMultiLineEditbox>(
        __LINE__, 0u, [](ORVOGUI::CMultiLineEditbox& box) { return Narrow(box.GetLineCount()); });
}

bool CMultiLineEditboxWidget::EraseLine(unsigned line) {
    // The element's own answer is returned. False also stands for a window of another kind, as in
    // the other erase and trim methods.
    return RunAs<ORVOGUI::CMultiLineEditbox>(
        __LINE__, false, [&](ORVOGUI::CMultiLineEditbox& box) { return box.EraseLine(line); });
}

bool CMultiLineEditboxWidget::EraseLines(unsigned first, unsigned count) {
    return RunAs<ORVOGUI::CMultiLineEditbox>(
        __LINE__, false, [&](ORVOGUI::CMultiLineEditbox& box) { return box.EraseLines(first, count); });
}

bool CMultiLineEditboxWidget::EraseParagraphs(unsigned first, unsigned count) {
    return RunAs<ORVOGUI::CMultiLineEditbox>(
        __LINE__, false, [&](ORVOGUI::CMultiLineEditbox& box) { return box.EraseParagraphs(first, count); });
}

bool CMultiLineEditboxWidget::TrimToLines(unsigned limit) {
    return RunAs<ORVOGUI::CMultiLineEditbox>(
        __LINE__, false, [&](ORVOGUI::CMultiLineEditbox& box) { return box.TrimToLines(limit); });
}

const char* CMultiLineEditboxWidget::GetLineText(unsigned line) {
    return RunAs<ORVOGUI::CMultiLineEditbox>(
        __LINE__, static_cast<const char*>(nullptr), [&](ORVOGUI::CMultiLineEditbox& box) {
            // Lines count from 0: with three lines, 0 to 2 are valid and 3 prints the message. An
            // empty string is returned for a bad line, which leaves null to mean that the element
            // could not be reached.
            if (line >= box.GetLineCount()) {
                // The index is cast to match %d, so 0xFFFFFFFF is printed as -1.
                ORVOGUI::DebugPrint("CMultiLineEditbox::GetLineText - '%s' can not get text from line[%d].",
                                    ORVOGUI::StringToUTF8(box.GetName()), int(line));
                return "";
            }
            return ORVOGUI::StringToUTF8(box.GetLineText(line));
        });
}

const unsigned short* CMultiLineEditboxWidget::GetLineTextW(unsigned line) {
    return RunAs<ORVOGUI::CMultiLineEditbox>(
        __LINE__, static_cast<const unsigned short*>(nullptr), [&](ORVOGUI::CMultiLineEditbox& box) {
            if (line >= box.GetLineCount()) {
                ORVOGUI::DebugPrint("CMultiLineEditbox::GetLineText - '%s' can not get text from line[%d].",
                                    ORVOGUI::StringToUTF8(box.GetName()), int(line));
                // Without the clear, a bad index would return the text of the line read before it.
                m_Wide.clear();
            } else {
                m_Wide = ORVOGUI::StringToUTF16(box.GetLineText(line));
            }
            // The pointer is non-null even for an empty line, and it holds until the next
            // GetLineTextW on this handle changes the buffer.
            return reinterpret_cast<const unsigned short*>(m_Wide.c_str());
        });
}

float CMultiLineEditboxWidget::GetLineSpacing(unsigned line) {
    // Spacing by index needs COrvoMultiLineEditbox, so 0 comes back when the box is a plain one.
    return RunAs<ORVOGUI::COrvoMultiLineEditbox>(
        __LINE__, 0.0f, [&](ORVOGUI::COrvoMultiLineEditbox& box) { return box.GetLineSpacingByIndex(line); });
}

void CMultiLineEditboxWidget::SetLineColorMode(bool on) {
    RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, 0, [&](ORVOGUI::CMultiLineEditbox& box) {
        box.SetLineColorMode(on);
        return 0;
    });
}

void CMultiLineEditboxWidget::SetCurTextColor(unsigned argb) {
    RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, 0, [&](ORVOGUI::CMultiLineEditbox& box) {
        box.SetCurTextColor(argb);
        return 0;
    });
}

void CMultiLineEditboxWidget::SetTabForAutoNewLine(bool on) {
    RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, 0, [&](ORVOGUI::CMultiLineEditbox& box) {
        box.SetTabForAutoNewLine(on);
        return 0;
    });
}

void CMultiLineEditboxWidget::SetAutoNewLineTabCodepoint(unsigned codepoint) {
    RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, 0, [&](ORVOGUI::CMultiLineEditbox& box) {
        box.SetAutoNewLineTabCodepoint(codepoint);
        return 0;
    });
}

unsigned CMultiLineEditboxWidget::GetSelectionLen(unsigned* start) {
    return RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, 0u, [&](ORVOGUI::CMultiLineEditbox& box) {
        const std::size_t length = box.GetSelectionLength();
        // Same contract as the single-line box: selection start if there is one, otherwise the
        // caret, and *start is left untouched when the lambda does not run.
        if (start != nullptr)
            *start = Narrow(length != 0 ? box.GetSelectionStartIndex() : box.GetCaratIndex());
        return Narrow(length);
    });
}

void CMultiLineEditboxWidget::SetSelection(unsigned first, unsigned second) {
    RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, 0, [&](ORVOGUI::CMultiLineEditbox& box) {
        box.SetSelection(first, second);
        return 0;
    });
}

void CMultiLineEditboxWidget::ClearSelection() {
    RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, 0, [](ORVOGUI::CMultiLineEditbox& box) {
        // An empty selection is left as it is; otherwise the range 0 to 0 replaces it.
        if (box.GetSelectionLength() != 0) box.SetSelection(0, 0);
        return 0;
    });
}

unsigned CMultiLineEditboxWidget::GetLineIndexByPos(const ORVOGUI::CVector2& position, unsigned* offset) {
    return RunAs<ORVOGUI::CMultiLineEditbox>(__LINE__, 0xFFFFFFFFu, [&](ORVOGUI::CMultiLineEditbox& box) {
        // The element always gets a place to write the offset within the line, so the caller's
        // pointer may be null; it starts at 0 in case the element leaves it unset.
        std::size_t inLine = 0;
        const std::size_t line = box.GetLineIndexByPos(position, &inLine);
        if (offset != nullptr) *offset = Narrow(inLine);
        return Narrow(line);
    });
}

}  // namespace ZURIRURI
