#pragma once

// The text area: a text of several lines, formatted into line records (with word wrap),
// edited with keys and the mouse, scrolled by two scroll bars ("__auto_vscrollbar__",
// "__auto_hscrollbar__") that keep the caret in view. The window text always ends with one
// line break, the terminator; the user's text is everything before it. As an output log (line
// colour mode) it keeps colour runs for appended text, a marker at wrapped line starts and
// forced or forbidden scroll bars, and stays within its maximum length by dropping its oldest
// lines. The maximum starts at the largest GUI string. The text area is the widget set's (GetTextRenderArea).
// Events fire in the namespace "MultiLineEditbox".
//
// A log of any size stays cheap: formatting is one pass over the text (a word wider than the
// area is measured once, markers are put in as the pass goes), an append formats only from the
// paragraph it joins, erasing whole lines from the front keeps the other lines as they were,
// and line tops are kept in double precision so that the last of many lines lies where the
// scroll bar says.

#include <cstdint>

#include "widgets/OrvoGUIScrollbar.h"
#include "widgets/OrvoGUITextDrag.h"

namespace ORVOGUI {

class CFont;
class CImage;

enum EAutoObjStatus { E_AOS_AUTO = 0, E_AOS_FORCED = 1, E_AOS_FORBIDDEN = 2 };

class ORVOGUI_EXPORT CMultiLineEditbox : public CWindow {
public:
    struct SLineInfo {
        std::size_t m_nStartIdx = 0;
        std::size_t m_nLength = 0;
        float m_fExtent = 0.0f;
        bool m_bWrapped = false;
        std::uint32_t m_nColor = 0;
        float m_fLineSpacing = -1.0f;
    };
    typedef CMap<std::size_t, std::uint32_t> ColorRuns;

    CMultiLineEditbox(const CString& type, const CString& name);
    ~CMultiLineEditbox() override;

    virtual CRect GetTextRenderArea() const = 0;

    void Initialise() override;
    void SetText(const CString& text) override;
    void AppendText(const CString& text) override;
    void InsertText(std::size_t position, const CString& text) override;
    void OnSized(CWindowEventArgs& e) override;
    void OnTextChanged(CWindowEventArgs& e) override;
    void OnCaptureLost(CWindowEventArgs& e) override;
    void OnMouseMove(CMouseEventArgs& e) override;
    void OnMouseWheel(CMouseEventArgs& e) override;
    void OnMouseButtonDown(CMouseEventArgs& e) override;
    void OnMouseButtonUp(CMouseEventArgs& e) override;
    void OnMouseDoubleClick(CMouseEventArgs& e) override;
    void OnKeyDown(CKeyEventArgs& e) override;
    void OnKeyPress(CKeyEventArgs& e) override;
    void OnCharacterKey(CKeyEventArgs& e) override;
    void UpdateSelf(float elapsed) override;
    bool TestClassName(const CString& className) const override;
    void ForgetResources(const CImageSet* imageSet, const CFont* font) override;

    void SetReadOnly(bool readOnly, bool selectWhileReadOnly);
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetMaxTextLength(std::uint32_t length);
    std::uint32_t GetMaxTextLength() const { return m_nMaxTextLen; }
    void SetWordWrapped(bool wrapped);
    bool IsWordWrapped() const { return m_bWordWrap; }
    void SetWordMode(bool wordMode);
    void SetDynamicLineSpacing(bool dynamic);
    bool IsDynamicLineSpacing() const { return m_bDynamicLineSpacing; }
    void SetTabForAutoNewLine(bool markers);
    void SetAutoNewLineTabCodepoint(std::uint32_t codepoint);
    void SetLineColorMode(bool on);
    bool IsLineColorMode() const { return m_bLineColorMode; }
    void SetCurTextColor(std::uint32_t argb) { m_nCurTextColor = argb; }
    void SetEnsureCaratVisible(bool ensure) { m_bEnsureCaratVisible = ensure; }
    bool IsEnsureCaratVisible() const { return m_bEnsureCaratVisible; }
    bool IsWordMode() const { return m_bWordMode; }
    bool IsSelectWhileReadOnly() const { return m_bSelectWhileReadOnly; }
    // The policy of one scroll bar: forbidden wins over forced.
    EAutoObjStatus GetScrollbarStatus(bool vertical) const {
        if (vertical ? m_bForbidVert : m_bForbidHorz) return E_AOS_FORBIDDEN;
        return (vertical ? m_bForceVert : m_bForceHorz) ? E_AOS_FORCED : E_AOS_AUTO;
    }
    void SetScrollbarStatus(EAutoObjStatus status, bool vertical);
    void SetSelectionBrushImage(const CImage* image);
    const CImage* GetSelectionBrushImage() const { return m_pSelectBrush; }

    void SetCaratIndex(std::size_t index);
    std::size_t GetCaratIndex() const { return m_nCaratPos; }
    void SetSelection(std::size_t start, std::size_t end);
    void ClearSelection();
    std::size_t GetSelectionStartIndex() const;
    std::size_t GetSelectionEndIndex() const;
    std::size_t GetSelectionLength() const { return m_nSelectionEnd - m_nSelectionStart; }

    std::size_t GetLineCount() const { return m_Lines.size(); }
    const SLineInfo& GetLine(std::size_t line) const { return m_Lines.at(line); }
    std::size_t GetLineNumberFromIndex(std::size_t index) const;
    const CString& GetLineText(std::size_t line);
    float GetLineSpacing(std::size_t line) const;
    float GetLinesHeight(std::size_t count) const;
    std::size_t GetLineIndexByPos(const CVector2& position, std::size_t* indexInLine) const;
    float GetWidestLine() const { return m_fWidestExtent; }
    const ColorRuns& GetColorRuns() const { return m_ColorRuns; }
    bool EraseLine(std::size_t line);
    // Erases `count` whole lines from `first` on (those there are) with one text change; false
    // when there is no such line. As many EraseLine calls, without a format between them.
    bool EraseLines(std::size_t first, std::size_t count);
    // As EraseLines, widened to whole paragraphs: a wrapped line leaves with all its parts (from
    // the start of the paragraph that holds `first` to the end of the one that holds the last),
    // so that a log trimmed from its front never shows the tail of a line without its start.
    bool EraseParagraphs(std::size_t first, std::size_t count);
    // As a log kept to `limit` formatted lines: its oldest whole paragraphs go, with one text
    // change, until at most `limit` lines remain, as a log at its maximum length drops them. Only
    // a last paragraph that alone is longer than the limit (it cannot be shown whole) loses its
    // first lines, so that its newest part stays. False when nothing was erased.
    bool TrimToLines(std::size_t limit);
    // The distance from the top of the first line to the top of `line` (GetLinesHeight exactly).
    double GetLineTop(std::size_t line) const;

    void FormatText();
    void EnsureCaratIsVisible();
    void ConfigureScrollbars();
    CScrollbar* GetVertScrollbar() const;
    CScrollbar* GetHorzScrollbar() const;

    // The index under a screen point; line, index in line and the offset from the unit's
    // centre when asked for.
    std::size_t GetTextIndexFromPosition(const CVector2& point, std::size_t* line = nullptr,
                                         std::size_t* indexInLine = nullptr, float* offset = nullptr) const;

protected:
    float LineAdvance() const;
    std::size_t GetLineFromY(float y) const;
    // The first line whose bottom lies below y (GetLineTop of the next line above y); the line
    // count when none does.
    std::size_t GetFirstLineBelow(double y) const;
    void Fire(const char* name);
    bool HandleScrollChange(const CEventArgs& e);
    // The caret index a drag puts at a screen position: past the last unit of a wrapped line,
    // the end of that line.
    std::size_t DragIndexAt(const CVector2& position) const;
    bool HandleKey(std::uint32_t key, std::uint32_t flags, bool keyDown);
    void FinishMove(std::uint32_t flags);
    void EraseSelectedText();
    void EraseKey(bool backspace);
    void NewLine(std::uint32_t flags);
    void LineUpDown(bool down, std::uint32_t flags);
    bool IsUserTextFull() const { return GetText().size() - 1 >= m_nMaxTextLen; }
    void RunsInserted(std::size_t index, std::size_t count, bool withColour);
    void RunsErased(std::size_t index, std::size_t count);
    // Erases the oldest whole lines of the first limit units until excess units are gone.
    void DropOldestLines(std::size_t excess, std::size_t limit);
    void AddLine(const SLineInfo& line);
    float CalculateLineSpacing(const SLineInfo& line) const;
    std::uint32_t ColourAt(std::size_t index) const;
    void FormatText_impl(int depth);
    // Formats the text from the start of line `first` on, the lines before it kept (all of
    // them when the area's width or the font changed since they were made).
    void FormatFrom(std::size_t first, int depth);
    void StripMarkers(std::size_t from, bool keepFirst);
    void WrapFrom(std::size_t from, const CFont& font, float width, bool markers);
    void ColourLines(std::size_t first);
    // The first line of the paragraph that holds `line`.
    std::size_t ParagraphStart(std::size_t line) const;
    void LinesChanged() { m_bLineTopsValid = false; }

    bool m_bReadOnly = false;
    bool m_bSelectWhileReadOnly = false;
    std::uint32_t m_nMaxTextLen;
    std::size_t m_nCaratPos = 0;
    std::size_t m_nSelectionStart = 0;
    std::size_t m_nSelectionEnd = 0;
    CTextDrag m_Drag;
    bool m_bWordWrap = true;
    CVector<SLineInfo> m_Lines;
    float m_fWidestExtent = 0.0f;
    bool m_bForceVert = false, m_bForceHorz = false, m_bForbidVert = false, m_bForbidHorz = false;
    const CImage* m_pSelectBrush = nullptr;
    std::int32_t m_nFirstVisibleLine = -1, m_nLastVisibleLine = -1;
    float m_fHiddenTop = -1, m_fHiddenBottom = -1, m_fFirstLineHeight = -1, m_fLastLineHeight = -1;
    float m_fPrevLineSpacing = -1, m_fNextLineSpacing = -1;
    bool m_bEnsureCaratVisible = true;
    bool m_bWordMode = true;
    bool m_bFormatNeeded = false;
    bool m_bDynamicLineSpacing = false;
    bool m_bMarkers = false;
    std::uint32_t m_nMarker = 0;
    bool m_bLineColorMode = false;
    std::uint32_t m_nCurTextColor = 0;
    ColorRuns m_ColorRuns;
    CString m_strLineText;
    // The line from which the next OnTextChanged formats: an edit that left the lines before it
    // as they were says so (AppendText, EraseLines); anything else formats it all.
    std::size_t m_nFormatFrom = 0;
    std::uint64_t m_nTextChanges = 0;
    // What the lines were made for.
    float m_fFormatWidth = -1.0f;
    const CFont* m_pFormatFont = nullptr;
    // With dynamic line spacing, the top of every line and the bottom of the last, built when
    // first asked for after the lines changed.
    mutable CVector<double> m_LineTops;
    mutable bool m_bLineTopsValid = false;
    mutable float m_fLineTopsAdvance = 0.0f;
};

}  // namespace ORVOGUI
