/*
 * Implements text entry on top of the text CWindow holds: key, character and mouse handlers work
 * with a caret index and the two ends of a selection, and an edit builds a changed copy of the
 * text and stores it whole. Storing it leads back to OnTextChanged, which drops the selection and
 * pulls the caret inside the new text. Because of that, the edit paths settle caret and selection
 * before they hand the string over. The setters for modes and indexes return early when nothing
 * changes; otherwise they store the value and call an On method that fires the event.
 */
#include "widgets/OrvoGUIEditbox.h"

#include <algorithm>

#include "OrvoGUIFont.h"
#include "widgets/OrvoGUIWidgetText.h"

namespace ORVOGUI {

namespace {
// These names must match the strings the On methods pass to Fire; a new event needs an entry here
// as well as its On method.
const char* const kEvents[] = {"ReadOnlyChanged",     "MaskRenderChanged", "MaskCPChanged",
                               "ValidatorChanged",    "MaxTextLenChanged", "TextInvalidated",
                               "InvalidInputAttempt", "TextCaratMoved",    "TextSelectChanged",
                               "EditboxFull",         "TextAccepted"};
// The longest text a GUI string holds.
constexpr std::uint32_t kLongestText = 65534;
}  // namespace

CEditbox::CEditbox(const CString& type, const CString& name)
    : CWindow(type, name), m_nMaxTextLen(kLongestText) {
    // Registration comes first because OnValidatorChanged, called below, already fires one of
    // these events.
    for (const char* event : kEvents) AddEvent(StringFromUTF8(event));
    m_strValidation = StringFromUTF8(".*");
    CWindowEventArgs args(this);
    // While the constructor runs, this virtual call reaches CEditbox's own version, not an
    // override in a derived class.
    OnValidatorChanged(args);
}

CEditbox::~CEditbox() = default;

void CEditbox::Fire(const char* name, CWindowEventArgs& e) {
    FireEvent(StringFromUTF8(name), e, StringFromUTF8("Editbox"));
}

void CEditbox::OnReadOnlyChanged(CWindowEventArgs& e) {
    RequestRedraw();
    Fire("ReadOnlyChanged", e);
}
void CEditbox::OnMaskRenderChanged(CWindowEventArgs& e) {
    RequestRedraw();
    Fire("MaskRenderChanged", e);
}
void CEditbox::OnTextCaratMoved(CWindowEventArgs& e) {
    RequestRedraw();
    Fire("TextCaratMoved", e);
}
void CEditbox::OnMaskCPChanged(CWindowEventArgs& e) {
    // The mask character is on screen only in masked mode, so otherwise there is nothing to
    // redraw.
    if (m_bMasked) RequestRedraw();
    Fire("MaskCPChanged", e);
}
void CEditbox::OnMaxTextLenChanged(CWindowEventArgs& e) {
    Fire("MaxTextLenChanged", e);
}
void CEditbox::OnValidatorChanged(CWindowEventArgs& e) {
    Fire("ValidatorChanged", e);
}
void CEditbox::OnTextInvalidated(CWindowEventArgs& e) {
    Fire("TextInvalidated", e);
}
void CEditbox::OnTextSelectChanged(CWindowEventArgs& e) {
    RequestRedraw();
    Fire("TextSelectChanged", e);
}
void CEditbox::OnEditboxFull(CWindowEventArgs& e) {
    Fire("EditboxFull", e);
}
void CEditbox::OnInvalidInputAttempt(CWindowEventArgs& e) {
    Fire("InvalidInputAttempt", e);
}
void CEditbox::OnTextAccepted(CWindowEventArgs& e) {
    Fire("TextAccepted", e);
}

// --- modes and indexes ---

void CEditbox::SetReadOnly(bool readOnly, bool selectWhileReadOnly) {
    if (readOnly) {
        // Done before the early return below, so a box that is already read-only can still switch
        // whether selecting is allowed. When readOnly is false the flag keeps its last value.
        m_bSelectWhileReadOnly = selectWhileReadOnly;
        if (!selectWhileReadOnly) ClearSelection();
    }
    if (readOnly == m_bReadOnly) return;
    m_bReadOnly = readOnly;
    CWindowEventArgs args(this);
    OnReadOnlyChanged(args);
}

void CEditbox::SetTextMasked(bool masked) {
    if (masked == m_bMasked) return;
    m_bMasked = masked;
    CWindowEventArgs args(this);
    OnMaskRenderChanged(args);
}

void CEditbox::SetMaskCodePoint(std::uint32_t codepoint) {
    if (codepoint == m_nMaskCodepoint) return;
    m_nMaskCodepoint = codepoint;
    CWindowEventArgs args(this);
    OnMaskCPChanged(args);
}

void CEditbox::SetMaxTextLength(std::uint32_t length) {
    if (length == m_nMaxTextLen) return;
    m_nMaxTextLen = length;
    CWindowEventArgs args(this);
    OnMaxTextLenChanged(args);
    // The new limit is stored and announced before the text is cut. The cut goes to the base
    // SetText, so it does not fire EditboxFull.
    if (GetText().size() > length) {
        CWindow::SetText(GetText().substr(0, length));
    }
}

void CEditbox::SetCaratIndex(std::size_t index) {
    // The caret sits between characters, so an index equal to the length is valid and means after
    // the last one. Clamping before the comparison keeps a request past the end from firing an
    // event when the caret is already there.
    index = std::min(index, GetText().size());
    if (index == m_nCaratPos) return;
    m_nCaratPos = index;
    CWindowEventArgs args(this);
    OnTextCaratMoved(args);
}

void CEditbox::SetSelection(std::size_t start, std::size_t end) {
    const std::size_t length = GetText().size();
    // Ends may come in either order and past the text; what is stored is an ordered range whose
    // end is exclusive. In a text of 4 characters, (6, 2) becomes (4, 2) and is then swapped to
    // 2..4, two characters long.
    start = std::min(start, length);
    end = std::min(end, length);
    if (start > end) std::swap(start, end);
    if (start == m_nSelectionStart && end == m_nSelectionEnd) return;
    m_nSelectionStart = start;
    m_nSelectionEnd = end;
    CWindowEventArgs args(this);
    OnTextSelectChanged(args);
}

void CEditbox::ClearSelection() {
    if (GetSelectionLength() != 0) SetSelection(0, 0);
}

std::size_t CEditbox::GetSelectionStartIndex() const {
    // With nothing selected both ends report the caret, so callers can use the result as the
    // insertion point in either case.
    return m_nSelectionStart != m_nSelectionEnd ? m_nSelectionStart : m_nCaratPos;
}

std::size_t CEditbox::GetSelectionEndIndex() const {
    return m_nSelectionStart != m_nSelectionEnd ? m_nSelectionEnd : m_nCaratPos;
}

void CEditbox::EraseSelectedText() {
    // Removes no characters: it only puts the caret where the selection began and drops the
    // selection. The caller erases the characters from its own copy of the text. The caret must
    // move first, since clearing resets the start to 0.
    if (GetSelectionLength() == 0) return;
    SetCaratIndex(m_nSelectionStart);
    ClearSelection();
}

// --- text ---

void CEditbox::SetText(const CString& text) {
    // Text that is too long is stored shortened, not refused, and EditboxFull fires only after the
    // shortened text is in place.
    const bool cut = text.size() > m_nMaxTextLen;
    const CString stored = cut ? text.substr(0, m_nMaxTextLen) : text;
    CWindow::SetText(stored);  // preloads the glyphs and runs OnTextChanged
    if (cut) {
        CWindowEventArgs args(this);
        OnEditboxFull(args);
    }
}

void CEditbox::AppendText(const CString& text) {
    if (text.empty()) return;
    CWindowEventArgs args(this);
    // A box that is already full keeps its text unchanged and only reports EditboxFull; one with
    // some room takes as much as fits and then reports it.
    if (GetText().size() >= m_nMaxTextLen) {
        OnEditboxFull(args);
        return;
    }
    CString joined = GetText() + text;
    const bool cut = joined.size() > m_nMaxTextLen;
    if (cut) joined.resize(m_nMaxTextLen);
    PreloadTextGlyphs(text);
    CWindow::SetText(joined);
    if (cut) OnEditboxFull(args);
}

void CEditbox::InsertText(std::size_t position, const CString& text) {
    if (position >= GetText().size()) {
        AppendText(text);
        return;
    }
    if (text.empty()) return;
    CWindowEventArgs args(this);
    if (GetText().size() >= m_nMaxTextLen) {
        OnEditboxFull(args);
        return;
    }
    CString joined = GetText();
    joined.insert(position, text);
    const bool cut = joined.size() > m_nMaxTextLen;
    // The cut falls on the end of the joined text, so old characters can be lost rather than
    // inserted ones: with a limit of 5, "xy" inserted at 1 into "abcd" gives "axybcd", stored as
    // "axybc".
    if (cut) joined.resize(m_nMaxTextLen);
    PreloadTextGlyphs(text);
    CWindow::SetText(joined);
    if (cut) OnEditboxFull(args);
}

void CEditbox::OnTextChanged(CWindowEventArgs& e) {
    CWindow::OnTextChanged(e);
    // The old indexes refer to the previous text, so the selection goes and a caret past the new
    // end moves back to it.
    ClearSelection();
    FixCaret();
    e.m_bHandled = true;
}

void CEditbox::FixCaret() {
    if (m_nCaratPos > GetText().size()) SetCaratIndex(GetText().size());
}

// --- mouse ---

std::size_t CEditbox::CaretIndexAt(const CVector2& position) const {
    float offset = 0.0f;
    const std::size_t index = GetTextIndexFromPosition(position, &offset);
    // With the position right of the centre of unit 4 the caret lands at 5; on the centre or left
    // of it, at 4.
    return offset > 0.0f ? index + 1 : index;
}

void CEditbox::OnMouseButtonDown(CMouseEventArgs& e) {
    CWindow::OnMouseButtonDown(e);
    m_Drag.ButtonDown(*this, e, [this](const CVector2& at) { return CaretIndexAt(at); });
}

void CEditbox::OnMouseMove(CMouseEventArgs& e) {
    CWindow::OnMouseMove(e);
    m_Drag.Move(*this, e, [this](const CVector2& at) { return CaretIndexAt(at); });
}

void CEditbox::OnMouseButtonUp(CMouseEventArgs& e) {
    CWindow::OnMouseButtonUp(e);
    CTextDrag::ButtonUp(*this, e);
}

void CEditbox::OnMouseDoubleClick(CMouseEventArgs& e) {
    CWindow::OnMouseDoubleClick(e);
}

void CEditbox::OnCaptureLost(CWindowEventArgs& e) {
    // The drag is ended before the base class handles the loss of capture.
    m_Drag.CaptureLost();
    CWindow::OnCaptureLost(e);
    e.m_bHandled = true;
}

// --- keys ---

void CEditbox::MoveCaret(std::size_t target, bool move, std::uint32_t flags) {
    // The selection is updated even when the caret cannot move, so Left at index 0 without Shift
    // still clears it. With Shift, an anchor at 3 and a caret moved to 2 select 2..3.
    if (move) SetCaratIndex(target);
    if (flags & Keys::Shift)
        SetSelection(m_nCaratPos, m_Drag.GetAnchor());
    else
        ClearSelection();
}

void CEditbox::EraseKey(bool backspace) {
    if (m_bReadOnly || IsImeComposing()) return;
    // The characters are erased from this copy while the caret and selection still describe the
    // old text; only then are the indexes changed and the copy stored.
    CString copy = GetText();
    if (GetSelectionLength() == 0) {
        if (backspace) {
            if (m_nCaratPos == 0) return;
            copy.erase(m_nCaratPos - 1, 1);
            SetCaratIndex(m_nCaratPos - 1);
        } else {
            if (m_nCaratPos >= copy.size()) return;
            copy.erase(m_nCaratPos, 1);
        }
    } else {
        copy.erase(m_nSelectionStart, GetSelectionLength());
        EraseSelectedText();
    }
    SetText(copy);
}

bool CEditbox::HandleKey(std::uint32_t key, std::uint32_t flags, bool keyDown) {
    const bool ime = IsImeComposing();
    // Arrow keys still work during IME composition if the key flags carry ImeAllowed; Home and End
    // do not.
    const bool arrowBlocked = ime && (flags & Keys::ImeAllowed) == 0;
    switch (key) {
        case Keys::Backspace:
            EraseKey(true);
            return true;
        case Keys::Delete:
            EraseKey(false);
            return true;
        case Keys::Left:
            // At caret 0 the unsigned target wraps around, but move is then false and the target
            // is not used.
            if ((flags & Keys::Control) == 0 && !arrowBlocked)
                MoveCaret(m_nCaratPos - 1, m_nCaratPos > 0, flags);
            return true;
        case Keys::Right:
            if ((flags & Keys::Control) == 0 && !arrowBlocked)
                MoveCaret(m_nCaratPos + 1, m_nCaratPos < GetText().size(), flags);
            return true;
        default:
            break;
    }
    // The keys above act on both key-down and key-press events; those below act on key-down alone.
    if (!keyDown) return false;
    switch (key) {
        case Keys::Tab:
        case Keys::Return:
        case Keys::NumpadEnter: {
            CWindowEventArgs args(this);
            OnTextAccepted(args);
            return true;
        }
        case Keys::LeftShift:
        case Keys::RightShift:
            // An existing selection keeps its anchor, so pressing Shift again extends it instead
            // of starting a new one.
            if (GetSelectionLength() == 0) m_Drag.SetAnchor(m_nCaratPos);
            return true;
        case Keys::Home:
            if (!ime) MoveCaret(0, m_nCaratPos != 0, flags);
            return true;
        case Keys::End:
            if (!ime) MoveCaret(GetText().size(), m_nCaratPos < GetText().size(), flags);
            return true;
        default:
            return false;
    }
}

void CEditbox::OnKeyDown(CKeyEventArgs& e) {
    CWindow::OnKeyDown(e);
    if (CanEdit() && HandleKey(e.m_nScanCode, e.m_nSysKeys, true)) e.m_bHandled = true;
}

void CEditbox::OnKeyPress(CKeyEventArgs& e) {
    CWindow::OnKeyPress(e);
    if (CanEdit() && HandleKey(e.m_nScanCode, e.m_nSysKeys, false)) e.m_bHandled = true;
}

void CEditbox::OnCharacterKey(CKeyEventArgs& e) {
    CWindow::OnCharacterKey(e);
    // Marked handled even when the character is then refused, for instance by a read-only box.
    e.m_bHandled = true;
    CFont* font = GetFont(true);
    if (!IsActive() || font == nullptr || !CanDraw(*font, e.m_nCodepoint) || m_bReadOnly) return;
    CString copy = GetText();
    copy.erase(m_nSelectionStart, GetSelectionLength());
    // The length is tested after the selected characters are gone, so a full box still accepts a
    // character that replaces a selection.
    if (copy.size() < m_nMaxTextLen) {
        copy.insert(copy.begin() + std::ptrdiff_t(GetSelectionStartIndex()), utf32(e.m_nCodepoint));
        EraseSelectedText();
        // Raised directly because SetCaratIndex would clamp against the old text, which may be one
        // character too short. With 1..3 of "abcd" selected, typing x gives "axd": the caret goes
        // to 1, then to 2.
        ++m_nCaratPos;
        SetText(copy);
    } else {
        CWindowEventArgs args(this);
        OnEditboxFull(args);
    }
}

bool CEditbox::TestClassName(const CString& className) const {
    return StringEqualsText(className, "CEditbox") || StringEqualsText(className, "CWindow");
}

}  // namespace ORVOGUI
