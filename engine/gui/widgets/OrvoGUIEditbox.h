#pragma once

// The single-line text entry: typing, erasing and selecting with keys and the mouse, a caret,
// read-only and masked modes and a maximum length. Indexes count characters of the window
// text. Drawing and the mapping of a mouse position to a text index belong to the widget set,
// reached through GetTextIndexFromPosition. Events fire in the namespace "Editbox".

#include <cstdint>

#include "widgets/OrvoGUIButtonBase.h"
#include "widgets/OrvoGUITextDrag.h"

namespace ORVOGUI {

class ORVOGUI_EXPORT CEditbox : public CWindow {
public:
    CEditbox(const CString& type, const CString& name);
    ~CEditbox() override;

    // The index of the unit under the screen position, and the signed offset of the position
    // from that unit's centre (positive: right of it).
    virtual std::size_t GetTextIndexFromPosition(const CVector2& position, float* offset) const = 0;
    virtual void OnReadOnlyChanged(CWindowEventArgs& e);
    virtual void OnMaskRenderChanged(CWindowEventArgs& e);
    virtual void OnTextCaratMoved(CWindowEventArgs& e);
    virtual void OnMaskCPChanged(CWindowEventArgs& e);
    virtual void OnMaxTextLenChanged(CWindowEventArgs& e);
    virtual void OnValidatorChanged(CWindowEventArgs& e);
    virtual void OnTextInvalidated(CWindowEventArgs& e);
    virtual void OnTextSelectChanged(CWindowEventArgs& e);
    virtual void OnEditboxFull(CWindowEventArgs& e);
    virtual void OnInvalidInputAttempt(CWindowEventArgs& e);
    virtual void OnTextAccepted(CWindowEventArgs& e);

    void SetText(const CString& text) override;
    void AppendText(const CString& text) override;
    void InsertText(std::size_t position, const CString& text) override;
    void OnTextChanged(CWindowEventArgs& e) override;
    void OnCaptureLost(CWindowEventArgs& e) override;
    void OnMouseMove(CMouseEventArgs& e) override;
    void OnMouseButtonDown(CMouseEventArgs& e) override;
    void OnMouseButtonUp(CMouseEventArgs& e) override;
    void OnMouseDoubleClick(CMouseEventArgs& e) override;
    void OnKeyDown(CKeyEventArgs& e) override;
    void OnKeyPress(CKeyEventArgs& e) override;
    void OnCharacterKey(CKeyEventArgs& e) override;
    bool TestClassName(const CString& className) const override;

    void SetReadOnly(bool readOnly, bool selectWhileReadOnly);
    bool IsReadOnly() const { return m_bReadOnly; }
    bool IsSelectWhileReadOnly() const { return m_bSelectWhileReadOnly; }
    void SetTextMasked(bool masked);
    bool IsTextMasked() const { return m_bMasked; }
    void SetMaskCodePoint(std::uint32_t codepoint);
    std::uint32_t GetMaskCodePoint() const { return m_nMaskCodepoint; }
    void SetMaxTextLength(std::uint32_t length);
    std::uint32_t GetMaxTextLength() const { return m_nMaxTextLen; }
    void SetCaratIndex(std::size_t index);
    std::size_t GetCaratIndex() const { return m_nCaratPos; }
    void SetSelection(std::size_t start, std::size_t end);
    void ClearSelection();
    std::size_t GetSelectionStartIndex() const;
    std::size_t GetSelectionEndIndex() const;
    std::size_t GetSelectionLength() const { return m_nSelectionEnd - m_nSelectionStart; }
    const CString& GetValidationString() const { return m_strValidation; }

protected:
    void EraseSelectedText();
    bool CanEdit() const { return IsActive() && !m_bReadOnly; }
    bool HandleKey(std::uint32_t key, std::uint32_t flags, bool keyDown);
    void MoveCaret(std::size_t target, bool move, std::uint32_t flags);
    void EraseKey(bool backspace);
    void Fire(const char* name, CWindowEventArgs& e);
    // Clamps the caret after a change of the text.
    void FixCaret();
    // The caret index for a screen position: before or after the unit under it, by its half.
    std::size_t CaretIndexAt(const CVector2& position) const;

    bool m_bReadOnly = false;
    bool m_bSelectWhileReadOnly = false;
    bool m_bMasked = false;
    std::uint32_t m_nMaskCodepoint = 42;
    std::uint32_t m_nMaxTextLen;
    std::size_t m_nCaratPos = 0;
    std::size_t m_nSelectionStart = 0;
    std::size_t m_nSelectionEnd = 0;
    CString m_strValidation;
    CTextDrag m_Drag;
};

}  // namespace ORVOGUI
