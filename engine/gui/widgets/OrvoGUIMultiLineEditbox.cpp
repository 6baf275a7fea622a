/*
 * Keeps an editable text in one buffer that ends with a line break of its own, and a list of lines
 * lying end to end over it. An edit changes the buffer and the colour runs, may name in
 * m_nFormatFrom the first line to redo, and calls OnTextChanged, which restores the final line
 * break, formats the lines and puts the caret back in range. Formatting wraps the text, colours
 * the lines and sets the scroll bars, and may repeat when a bar changed the width. Caret, mouse
 * and key code translate between indexes and pixels through these lines.
 */
#include "widgets/OrvoGUIMultiLineEditbox.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <limits>

#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWindowManager.h"
#include "widgets/OrvoGUIWidgetText.h"

namespace ORVOGUI {

namespace {

// The largest GUI string, as far as the 32-bit maximum can say it.
const std::uint32_t kLongestText =
    std::uint32_t(std::min<std::size_t>(CString().max_size(), std::numeric_limits<std::uint32_t>::max()));
const utf32 kNewLine = 10;

// Wrapping treats each such unit as a token of its own and a run of other units as a word. The
// first comparison settles nearly all units with one test.
bool IsDelimiter(utf32 unit) {
    return unit <= ' ' && (unit == ' ' || unit == '\n' || unit == '\t' || unit == '\r');
}

// A blank between words: what a wrapped line keeps at its end.
bool IsBlank(utf32 unit) {
    return unit == ' ' || unit == '\t';
}

// Units' advances at scale 1, as TextExtent counts them, those of the first 256 code points
// read once: formatting a long text asks for one advance per unit. Advances are whole pixels,
// so widths are summed as integers (the same values TextExtent's float sums give, faster).
class CAdvances {
public:
    // Keeps a reference to the font, so the object must not outlive it; WrapFrom builds one for
    // each pass.
    explicit CAdvances(const CFont& font) : m_Font(font) {
        for (utf32 cp = 0; cp < 256; ++cp) m_nCommon[cp] = Find(cp);
    }
    std::int64_t operator()(utf32 unit) const { return unit < 256 ? m_nCommon[unit] : Find(unit); }

private:
    // A unit without a glyph counts as 0 wide, so it stays in its line and takes no room.
    std::int64_t Find(utf32 unit) const {
        const SGlyphData* glyph = m_Font.GetGlyphData(unit);
        return glyph == nullptr ? 0 : glyph->m_nAdvance;
    }
    const CFont& m_Font;
    std::int64_t m_nCommon[256];
};

// The index of the first line break at or after start, or the text's length.
std::size_t NextLineBreak(const CString& text, std::size_t start) {
    // The cast below reads the text as wchar_t, which works only where both types have the same
    // size.
    static_assert(sizeof(wchar_t) == sizeof(utf32), "wide characters are code points");
    if (start >= text.size()) return text.size();
    const wchar_t* begin = reinterpret_cast<const wchar_t*>(text.data());
    const wchar_t* found = std::wmemchr(begin + start, L'\n', text.size() - start);
    return found != nullptr ? std::size_t(found - begin) : text.size();
}

}  // namespace

// An empty text is one line break, the terminator. Much of the code takes GetText().size() - 1 as
// the last index, which would wrap round to a huge number on an empty buffer.
CMultiLineEditbox::CMultiLineEditbox(const CString& type, const CString& name)
    : CWindow(type, name), m_nMaxTextLen(kLongestText) {
    for (const char* event :
         {"ReadOnlyChanged", "WordWrapModeChanged", "MaximumTextLengthChanged", "CaratMoved",
          "TextSelectionChanged", "EditboxFullEvent", "VertScrollbarModeChanged", "HorzScrollbarModeChanged"})
        AddEvent(StringFromUTF8(event));
    // A run covers the text from its index up to the next run, so one at index 0 gives every unit
    // a colour; 0 stands for no colour of its own.
    m_ColorRuns[0] = 0;
    GetTextBuffer().assign(1, kNewLine);
}

CMultiLineEditbox::~CMultiLineEditbox() = default;

void CMultiLineEditbox::Fire(const char* name) {
    FireWidgetEvent(*this, name, "MultiLineEditbox");
}

// The bar is looked up by name at each call, not kept. The cast is unchecked: the window under
// that name has to be a CScrollbar.
CScrollbar* CMultiLineEditbox::GetVertScrollbar() const {
    return static_cast<CScrollbar*>(
        CWindowManager::GetSingleton().GetWindow(GetName() + StringFromUTF8("__auto_vscrollbar__")));
}

CScrollbar* CMultiLineEditbox::GetHorzScrollbar() const {
    return static_cast<CScrollbar*>(
        CWindowManager::GetSingleton().GetWindow(GetName() + StringFromUTF8("__auto_hscrollbar__")));
}

// Both scroll bars must already exist under their names, as they are used here at once.
void CMultiLineEditbox::Initialise() {
    for (CScrollbar* bar : {GetVertScrollbar(), GetHorzScrollbar()}) {
        AddChildWindow(bar);
        bar->SubscribeEvent("ScrollPosChanged", new CMemberFuncBinder<CMultiLineEditbox>(
                                                    this, &CMultiLineEditbox::HandleScrollChange));
    }
    PerformChildWindowLayout();
}

// The lines do not depend on the scroll position, so drawing again is enough and nothing is
// formatted.
bool CMultiLineEditbox::HandleScrollChange(const CEventArgs&) {
    RequestRedraw();
    return true;
}

// --- modes ---

void CMultiLineEditbox::SetReadOnly(bool readOnly, bool selectWhileReadOnly) {
    // The selection setting is taken over even when the widget is read-only already; the test
    // further down only keeps the event from firing without a change.
    if (readOnly) {
        m_bSelectWhileReadOnly = selectWhileReadOnly;
        if (!selectWhileReadOnly) ClearSelection();
    }
    if (readOnly == m_bReadOnly) return;
    m_bReadOnly = readOnly;
    Fire("ReadOnlyChanged");
}

void CMultiLineEditbox::SetMaxTextLength(std::uint32_t length) {
    if (length == m_nMaxTextLen) return;
    m_nMaxTextLen = length;
    Fire("MaximumTextLengthChanged");
    // The cut takes the terminator too, and OnTextChanged adds it again. With a limit of 10, a
    // text of 15 is cut to 10 units and ends up with 11, unless the tenth is a line break.
    if (GetText().size() > length) {
        GetTextBuffer().resize(length);
        CWindowEventArgs args(this);
        OnTextChanged(args);
    }
}

void CMultiLineEditbox::SetWordWrapped(bool wrapped) {
    if (wrapped == m_bWordWrap) return;
    m_bWordWrap = wrapped;
    // Formatted before the event fires, so its handlers find the lines of the new mode.
    FormatText();
    Fire("WordWrapModeChanged");
}

void CMultiLineEditbox::SetWordMode(bool wordMode) {
    if (wordMode == m_bWordMode) return;
    m_bWordMode = wordMode;
    FormatText();
}

void CMultiLineEditbox::SetDynamicLineSpacing(bool dynamic) {
    if (dynamic == m_bDynamicLineSpacing) return;
    m_bDynamicLineSpacing = dynamic;
    FormatText();
}

// Markers are units put into the text itself at the start of continuation lines, so the text is
// made read-only while they are in use. Switching off takes them out, also one at index 0, before
// the last formatting; the read-only state stays as it is.
void CMultiLineEditbox::SetTabForAutoNewLine(bool markers) {
    if (markers == m_bMarkers) return;
    if (markers)
        SetReadOnly(true, false);
    else if (m_nMarker != 0)
        StripMarkers(0, false);
    m_bMarkers = markers;
    FormatText();
}

void CMultiLineEditbox::SetAutoNewLineTabCodepoint(std::uint32_t codepoint) {
    if (codepoint == m_nMarker) return;
    m_nMarker = codepoint;
    if (m_bMarkers) FormatText();
}

void CMultiLineEditbox::SetLineColorMode(bool on) {
    // Switching off drops the runs and leaves the single run at index 0 with colour 0, from which
    // a later switch on starts.
    if (on)
        SetReadOnly(true, false);
    else {
        m_ColorRuns.clear();
        m_ColorRuns[0] = 0;
    }
    m_bLineColorMode = on;
}

void CMultiLineEditbox::SetScrollbarStatus(EAutoObjStatus status, bool vertical) {
    // A status that is neither forced nor forbidden clears both flags, and the bar then shows as
    // the text needs it. The formatting waits for UpdateSelf, so setting both bars costs one pass.
    const bool force = status == E_AOS_FORCED;
    const bool forbid = status == E_AOS_FORBIDDEN;
    bool& forced = vertical ? m_bForceVert : m_bForceHorz;
    bool& forbidden = vertical ? m_bForbidVert : m_bForbidHorz;
    if (forced != force || forbidden != forbid) m_bFormatNeeded = true;
    forced = force;
    forbidden = forbid;
}

void CMultiLineEditbox::SetSelectionBrushImage(const CImage* image) {
    m_pSelectBrush = image;
    RequestRedraw();
}

// --- caret and selection ---

void CMultiLineEditbox::SetCaratIndex(std::size_t index) {
    // The highest caret position is the index of the terminator, which means just after the user's
    // text.
    index = std::min(index, GetText().size() - 1);
    if (index == m_nCaratPos) {
        // Even an unmoved caret may have left the view, since OnTextChanged comes here after
        // making new lines.
        EnsureCaratIsVisible();
        return;
    }
    m_nCaratPos = index;
    EnsureCaratIsVisible();
    RequestRedraw();
    Fire("CaratMoved");
}

// Takes the ends in either order, so callers can pass caret and anchor as they are: (9, 4) is
// stored as 4 to 9. Equal ends mean that nothing is selected.
void CMultiLineEditbox::SetSelection(std::size_t start, std::size_t end) {
    const std::size_t last = GetText().size() - 1;
    start = std::min(start, last);
    end = std::min(end, last);
    if (start > end) std::swap(start, end);
    if (start == m_nSelectionStart && end == m_nSelectionEnd) return;
    m_nSelectionStart = start;
    m_nSelectionEnd = end;
    RequestRedraw();
    Fire("TextSelectionChanged");
}

// Does nothing without a selection, so callers can use it freely and no event fires for it.
void CMultiLineEditbox::ClearSelection() {
    if (GetSelectionLength() != 0) SetSelection(0, 0);
}

// Without a selection, start and end both give the caret position, an empty range at the caret.
std::size_t CMultiLineEditbox::GetSelectionStartIndex() const {
    return m_nSelectionStart != m_nSelectionEnd ? m_nSelectionStart : m_nCaratPos;
}

std::size_t CMultiLineEditbox::GetSelectionEndIndex() const {
    return m_nSelectionStart != m_nSelectionEnd ? m_nSelectionEnd : m_nCaratPos;
}

// --- text ---

void CMultiLineEditbox::SetText(const CString& text) {
    // The old runs belong to the old text; one run from index 0 colours the new one as a whole.
    m_ColorRuns.clear();
    m_ColorRuns[0] = m_bLineColorMode ? m_nCurTextColor : 0;
    CString stored = text;
    // OnTextChanged takes a line break at the end for the terminator. A text that ends in its own
    // needs a second one: "ab\n" is stored as "ab\n\n" and keeps its empty last line.
    if (!stored.empty() && stored.back() == kNewLine) stored.push_back(kNewLine);
    const bool cut = stored.size() > m_nMaxTextLen;
    if (cut) stored.resize(m_nMaxTextLen);
    GetTextBuffer() = stored;
    PreloadTextGlyphs(stored);
    // m_nFormatFrom is not set here, so the whole text is formatted.
    CWindowEventArgs args(this);
    OnTextChanged(args);
    if (cut) Fire("EditboxFullEvent");
}

// Takes off the terminator, adds the text and lets OnTextChanged put the terminator back. Only the
// last paragraph is formatted again, which keeps appending to a long log cheap.
void CMultiLineEditbox::AppendText(const CString& text) {
    if (text.empty()) return;
    // A log (line colour mode) stays within its maximum by losing its oldest lines; an edited
    // text refuses what does not fit.
    if (GetText().size() > m_nMaxTextLen && !m_bLineColorMode) {
        Fire("EditboxFullEvent");
        return;
    }
    CString& buffer = GetTextBuffer();
    // The appended text joins the paragraph that holds the terminator: the lines before it stay.
    std::size_t formatFrom = m_Lines.empty() ? 0 : ParagraphStart(m_Lines.size() - 1);
    // The new text goes on where the old one ended: "ab\n" with "c" appended becomes "abc", and
    // OnTextChanged makes it "abc\n". To begin a new line, the caller includes the line break.
    if (!buffer.empty() && buffer.back() == kNewLine) buffer.pop_back();
    // With colour 0 no run is added, and the new text takes the colour of the run before it.
    if (m_bLineColorMode && m_nCurTextColor != 0) {
        // A run at the append position; the text before keeps its own.
        m_ColorRuns[buffer.size()] = m_nCurTextColor;
    }
    // Taken after the terminator went and before the text is added, so it marks exactly where the
    // appended text begins and DropOldestLines stops there.
    const std::size_t oldLength = buffer.size();
    buffer += text;
    if (text.back() == kNewLine) buffer.push_back(kNewLine);
    PreloadTextGlyphs(text);
    const bool full = buffer.size() > m_nMaxTextLen;
    // Dropping lines from the front or cutting the end makes the line found above useless as a
    // starting point, so everything is formatted.
    if (full) formatFrom = 0;
    if (full && m_bLineColorMode) DropOldestLines(buffer.size() - m_nMaxTextLen, oldLength);
    // Still too long in colour mode when the appended text exceeds the maximum by itself. Runs
    // that start behind the cut go as well; the lower limit of 1 spares the run at index 0.
    if (buffer.size() > m_nMaxTextLen) {
        buffer.resize(m_nMaxTextLen);
        if (m_bLineColorMode)
            m_ColorRuns.erase(m_ColorRuns.lower_bound(std::max<std::size_t>(m_nMaxTextLen, 1)),
                              m_ColorRuns.end());
    }
    // Set just before OnTextChanged, which takes the value and resets it to 0.
    m_nFormatFrom = formatFrom;
    CWindowEventArgs args(this);
    OnTextChanged(args);
    // full was measured before old lines were dropped, so a log that made room for itself reports
    // it too.
    if (full) Fire("EditboxFullEvent");
}

// Example: in "ab\ncdef\ngh" with excess 4, the first line gives 3 units, which is not enough, so
// the second goes too and 8 units are dropped. limit is the length of the earlier text; a line
// that reaches beyond it is cut there.
void CMultiLineEditbox::DropOldestLines(std::size_t excess, std::size_t limit) {
    // Whole lines (each up to and including its line break) from the front of the text that
    // was there before, until at least excess units are gone or that text is.
    const CString& buffer = GetText();
    std::size_t drop = 0;
    while (drop < excess && drop < limit) {
        const std::size_t end = buffer.find(kNewLine, drop);
        drop = end == CString::npos || end >= limit ? limit : end + 1;
    }
    if (drop == 0) return;
    GetTextBuffer().erase(0, drop);
    RunsErased(0, drop);
    // The caret stays on its unit, or goes to the start when that unit was dropped. It is set
    // directly, as OnTextChanged brings it into view once the lines are made.
    m_nCaratPos = m_nCaratPos > drop ? m_nCaratPos - drop : 0;
}

void CMultiLineEditbox::InsertText(std::size_t position, const CString& text) {
    // The index of the terminator is still an insertion, in front of it; positions behind it
    // append.
    if (position >= GetText().size()) {
        AppendText(text);
        return;
    }
    if (text.empty()) return;
    if (GetText().size() > m_nMaxTextLen) {
        Fire("EditboxFullEvent");
        return;
    }
    // The runs are shifted by the full inserted length; those that end up behind a cut are removed
    // below.
    if (m_bLineColorMode) RunsInserted(position, text.size(), m_nCurTextColor != 0);
    CString& buffer = GetTextBuffer();
    buffer.insert(position, text);
    PreloadTextGlyphs(text);
    // The cut takes units from the end of the whole text, not from the inserted part. The caret
    // keeps its index, whether the text went in before or after it.
    const bool cut = buffer.size() > m_nMaxTextLen;
    if (cut) {
        buffer.resize(m_nMaxTextLen);
        if (m_bLineColorMode)
            m_ColorRuns.erase(m_ColorRuns.lower_bound(std::max<std::size_t>(m_nMaxTextLen, 1)),
                              m_ColorRuns.end());
    }
    CWindowEventArgs args(this);
    OnTextChanged(args);
    if (cut) Fire("EditboxFullEvent");
}

// Every change of the text ends here. The order matters: the terminator comes first because the
// rest relies on it, and the caret comes after formatting because finding its line needs lines
// that match the text.
void CMultiLineEditbox::OnTextChanged(CWindowEventArgs& e) {
    CString& buffer = GetTextBuffer();
    if (buffer.empty() || buffer.back() != kNewLine) buffer.push_back(kNewLine);
    // Taken before the handlers run: a text they change in turn is formatted whole.
    std::size_t from = m_nFormatFrom;
    m_nFormatFrom = 0;
    // A handler that changes the text comes through here again and raises the counter. The outer
    // call then sees a different number and formats everything, since its start line was meant for
    // the earlier text.
    const std::uint64_t change = ++m_nTextChanges;
    CWindow::OnTextChanged(e);
    ClearSelection();
    if (change != m_nTextChanges) from = 0;
    FormatFrom(from, 0);
    PerformChildWindowLayout();
    SetCaratIndex(m_nCaratPos);
    e.m_bHandled = true;
}

void CMultiLineEditbox::OnSized(CWindowEventArgs& e) {
    // Lines are wrapped to the width of the text area, which a new size may change.
    FormatText();
    CWindow::OnSized(e);
    e.m_bHandled = true;
}

void CMultiLineEditbox::UpdateSelf(float elapsed) {
    CWindow::UpdateSelf(elapsed);
    if (!m_bFormatNeeded) return;
    // Cleared before formatting, so a request made during it is kept for the next update. Several
    // requests between two updates cost one pass.
    m_bFormatNeeded = false;
    DebugPrint("CMultiLineEditbox::UpdateSelf - FormatText.");
    FormatText();
}

bool CMultiLineEditbox::EraseLine(std::size_t line) {
    return EraseLines(line, 1);
}

// Returns false and changes nothing when the text is just the terminator, the first line does not
// exist or count is 0. A count that reaches past the end is shortened.
bool CMultiLineEditbox::EraseLines(std::size_t first, std::size_t count) {
    if (GetText().size() <= 1 || first >= m_Lines.size() || count == 0) return false;
    count = std::min(count, m_Lines.size() - first);
    const std::size_t start = m_Lines[first].m_nStartIdx;
    const SLineInfo& last = m_Lines[first + count - 1];
    // Lines lie end to end, so the range runs from the start of the first to the end of the last,
    // line breaks included.
    const std::size_t length = last.m_nStartIdx + last.m_nLength - start;
    GetTextBuffer().erase(start, length);
    RunsErased(start, length);
    if (first == 0) {
        // What follows the erased lines begins the text now and wraps as it did (a marker that
        // begins it stays): those lines are kept, moved to the front.
        m_Lines.erase(m_Lines.begin(), m_Lines.begin() + std::ptrdiff_t(count));
        for (SLineInfo& line : m_Lines) line.m_nStartIdx -= length;
        LinesChanged();
        // A start behind the last line tells FormatFrom that no line needs wrapping. If all lines
        // went, the list is empty, this is 0, and the restored terminator gets its line.
        m_nFormatFrom = m_Lines.size();
    } else {
        // A wrapped line before them now runs on into what followed them.
        m_nFormatFrom = m_Lines[first - 1].m_bWrapped ? ParagraphStart(first - 1) : first;
    }
    // When first is above 0, m_Lines still describes the old text. FormatFrom reads just the start
    // of the line it begins with, which the erasing did not move, and drops the lines from there
    // on.
    CWindowEventArgs args(this);
    OnTextChanged(args);
    return true;
}

bool CMultiLineEditbox::EraseParagraphs(std::size_t first, std::size_t count) {
    if (first >= m_Lines.size() || count == 0) return false;
    std::size_t end = std::min(first + count, m_Lines.size());
    while (end < m_Lines.size() && m_Lines[end - 1].m_bWrapped) ++end;
    const std::size_t start = ParagraphStart(first);
    return EraseLines(start, end - start);
}

bool CMultiLineEditbox::TrimToLines(std::size_t limit) {
    if (m_Lines.size() <= limit) return false;
    const std::size_t excess = m_Lines.size() - limit;
    std::size_t end = excess;
    while (end < m_Lines.size() && m_Lines[end - 1].m_bWrapped) ++end;
    // Nothing but the final line break would be left: the last paragraph is too long for the
    // limit and keeps what fits of its end.
    if (end == m_Lines.size() || m_Lines[end].m_nStartIdx + 1 >= GetText().size()) end = excess;
    return EraseLines(0, end);
}

// --- colour runs ---

void CMultiLineEditbox::RunsInserted(std::size_t index, std::size_t count, bool withColour) {
    // Example: run 0 has colour A, and 3 units of colour B go in at index 5. The result is A from
    // 0, B from 5 and A again from 8. Without a colour, a run starting at 5 stays there and covers
    // the new units.
    ColorRuns moved;
    std::uint32_t covering = 0;
    for (const auto& run : m_ColorRuns) {
        // Runs come in rising order, so this ends with the colour that the unit at index had
        // before.
        if (run.first <= index) covering = run.second;
        const bool shifts = withColour ? run.first >= index : run.first > index;
        moved[shifts ? run.first + count : run.first] = run.second;
    }
    if (withColour) {
        // A run that began at index was moved to this place and keeps its colour; otherwise the
        // old colour is resumed here, or the new one would run on.
        if (moved.count(index + count) == 0) moved[index + count] = covering;
        moved[index] = m_nCurTextColor;
    }
    m_ColorRuns.swap(moved);
}

// Example: runs start at 0, 4 and 8, and 3 units go at index 3. The run at 4 began inside the
// range but also covers what follows, so it now starts at 3, and the run at 8 moves to 5.
void CMultiLineEditbox::RunsErased(std::size_t index, std::size_t count) {
    if (count == 0) return;
    const std::size_t last = index + count - 1;
    ColorRuns moved;
    // The run that covers the first unit after the erased range, when it starts inside it.
    bool carried = false;
    std::uint32_t carriedColour = 0;
    for (const auto& run : m_ColorRuns) {
        if (run.first < index) {
            moved[run.first] = run.second;
        } else if (run.first <= last) {
            carried = true;
            carriedColour = run.second;
        } else {
            moved[run.first - count] = run.second;
        }
    }
    // When a run starts right behind the erased range, it has landed on index already and wins
    // over the carried one.
    if (carried && moved.count(index) == 0) moved[index] = carriedColour;
    if (moved.empty()) moved[0] = 0;
    m_ColorRuns.swap(moved);
}

std::uint32_t CMultiLineEditbox::ColourAt(std::size_t index) const {
    if (!m_bLineColorMode || m_ColorRuns.empty()) return 0;
    // The run before the first one that starts behind index is the one covering it: with runs at 0
    // and 10, index 9 belongs to the first and index 10 to the second.
    auto it = m_ColorRuns.upper_bound(index);
    if (it == m_ColorRuns.begin()) return 0;
    return std::prev(it)->second;
}

// --- formatting ---

float CMultiLineEditbox::LineAdvance() const {
    const CFont* font = GetFont(true);
    // Without a font the advance is 0, so code that divides by it tests for that first.
    return font == nullptr ? 0.0f : ORVOGUI::LineAdvance(*font);
}

float CMultiLineEditbox::CalculateLineSpacing(const SLineInfo&) const {
    // Glyphs taller than the line come from the font's user code point range, which the font
    // does not define: every line takes the font's own advance.
    return -1.0f;
}

void CMultiLineEditbox::AddLine(const SLineInfo& line) {
    LinesChanged();
    SLineInfo copy = line;
    if (m_bDynamicLineSpacing) copy.m_fLineSpacing = CalculateLineSpacing(copy);
    // The widest extent grows with the lines added, so the horizontal bar needs no search through
    // them.
    m_Lines.push_back(copy);
    m_fWidestExtent = std::max(m_fWidestExtent, copy.m_fExtent);
}

void CMultiLineEditbox::FormatText() {
    FormatText_impl(0);
}

void CMultiLineEditbox::FormatText_impl(int depth) {
    FormatFrom(0, depth);
}

// m_bWrapped says that a paragraph goes on in the next line, so the walk back stops behind a line
// without it. A number past the end is taken as the place after the last line.
std::size_t CMultiLineEditbox::ParagraphStart(std::size_t line) const {
    line = std::min(line, m_Lines.size());
    while (line > 0 && m_Lines[line - 1].m_bWrapped) --line;
    return line;
}

// Keeps the lines before first and makes those from it on again. The caller has to choose first so
// that the kept lines would wrap the same way in the changed text.
void CMultiLineEditbox::FormatFrom(std::size_t first, int depth) {
    const CFont* font = GetFont(true);
    const float width = GetTextRenderArea().Width();
    // Lines made for another width or font are made again, all of them.
    if (font != m_pFormatFont || width != m_fFormatWidth) first = 0;
    first = std::min(first, m_Lines.size());
    // Read before the list is shortened. When first is behind the last line, formatting starts
    // where that line ends.
    const std::size_t from = first == 0 ? 0
                             : first < m_Lines.size()
                                 ? m_Lines[first].m_nStartIdx
                                 : m_Lines[first - 1].m_nStartIdx + m_Lines[first - 1].m_nLength;
    const bool markers = m_bMarkers && m_nMarker != 0;
    // Old markers sit where the old lines broke, so they go before the text is wrapped. Markers in
    // the kept lines lie before from and stay.
    if (markers) StripMarkers(from, true);
    m_Lines.resize(first);
    LinesChanged();
    m_fWidestExtent = 0.0f;
    // The widest line may have been among those dropped, so the maximum is taken again from the
    // kept ones.
    for (const SLineInfo& line : m_Lines) m_fWidestExtent = std::max(m_fWidestExtent, line.m_fExtent);
    m_pFormatFont = font;
    m_fFormatWidth = width;
    if (font != nullptr) {
        WrapFrom(from, *font, width, markers);
        ColourLines(first);
    }
    CScrollbar* vertical = GetVertScrollbar();
    const bool wasVisible = vertical->IsVisible(true);
    // Comes after wrapping, because the bars are set from the number of lines and the widest of
    // them.
    ConfigureScrollbars();
    RequestRedraw();
    // A scroll bar appearing or going changes the width once; a second pass settles it.
    if (m_bWordWrap && wasVisible != vertical->IsVisible(true) && depth < 2) FormatFrom(0, depth + 1);
}

void CMultiLineEditbox::StripMarkers(std::size_t from, bool keepFirst) {
    // Every marker from `from` on, in one pass; with keepFirst one at index 0 stays (the text
    // then begins with a continuation line). The colour runs follow the units that remain.
    CString& text = GetTextBuffer();
    CVector<std::size_t> removed;
    // kept is the place to write the next unit that stays, so the text closes up in place without
    // moving its tail for each marker.
    std::size_t kept = keepFirst ? std::max<std::size_t>(from, 1) : from;
    for (std::size_t i = kept; i < text.size(); ++i) {
        if (text[i] == m_nMarker) {
            removed.push_back(i);
            continue;
        }
        text[kept++] = text[i];
    }
    if (removed.empty()) return;
    text.resize(kept);
    if (!m_bLineColorMode) return;
    // As erasing each unit would: a run moves left by the units removed before it; a run that
    // began on a removed unit begins on the unit after it, unless that unit has a run of its own.
    ColorRuns moved;
    std::size_t before = 0;
    for (const auto& run : m_ColorRuns) {
        while (before < removed.size() && removed[before] < run.first) ++before;
        // With a marker at 3 and runs at 3 and 4, both land on 3. Runs come in rising order, so
        // the one that belongs to the unit after the marker is written last and holds.
        moved[run.first - before] = run.second;
    }
    if (moved.empty()) moved[0] = 0;
    m_ColorRuns.swap(moved);
}

// Fills each line with as many tokens as fit before starting the next. Example in word mode: area
// 50, units 10 wide, "abc defg\n". "abc" and the blank make 40, "defg" would make 80, so the first
// line is "abc " with extent 40 and the second "defg\n", also 40.
void CMultiLineEditbox::WrapFrom(std::size_t from, const CFont& font, float width, bool markers) {
    CString& text = GetTextBuffer();
    const CAdvances advance(font);
    // With markers the text is made anew behind the lines already there: read from a copy of
    // the rest, each line written out as it is made. The marker that begins a continuation line
    // takes the slot of the last unit of the line before it, written out by then, so nothing is
    // ever moved; the colour runs are moved once at the end.
    CString work;
    CString out;
    CVector<std::size_t> inserted;  // text indexes (before the markers) that got one in front
    if (markers) {
        work.assign(text, from, CString::npos);
        out.assign(text, 0, from);
    }
    CString& in = markers ? work : text;
    const auto emit = [&](std::size_t start, std::size_t length, float extent, bool wrapped) {
        SLineInfo line;
        // With markers, a line starts where the new text has grown to so far; without them,
        // indexes into the text hold as they are.
        line.m_nStartIdx = markers ? out.size() : start;
        if (markers) out.append(work, start, length);
        line.m_nLength = length;
        line.m_fExtent = extent;
        line.m_bWrapped = wrapped;
        AddLine(line);
    };
    std::size_t start = markers ? 0 : from;
    while (start < in.size()) {
        std::size_t end = NextLineBreak(in, start);
        // The line break belongs to the paragraph it ends, so that the lines cover the text
        // without gaps.
        end = end == in.size() ? end : end + 1;
        // Each paragraph is then one line, however long. An area without width has no room to wrap
        // in and is treated the same way.
        if (!m_bWordWrap || width <= 0.0f) {
            std::int64_t extent = 0;
            for (std::size_t i = start; i < end; ++i) extent += advance(in[i]);
            emit(start, end - start, float(extent), false);
            start = end;
            continue;
        }
        // One pass over the paragraph: each token's width is summed as the token is read, and
        // the line widths summed here are the lines' extents. A word is read only as far as it
        // decides the line: once it alone is wider than the area it is cut at the area's width,
        // so a word of any length costs what its own units do.
        std::size_t lineStart = start;
        // The units from lineStart up to p are known to fit and measure lineWidth; p is where the
        // next token begins.
        std::size_t p = start;
        std::int64_t lineWidth = 0;
        bool onlyDelimiters = true;
        while (p < end) {
            std::size_t tokenEnd = p + 1;
            const bool delimiter = IsDelimiter(in[p]);
            // The paragraph's line break ends its line whatever room is left: it takes no width,
            // so a paragraph that just fits keeps it and no empty line follows.
            std::int64_t tokenWidth = in[p] == '\n' ? 0 : advance(in[p]);
            if (!delimiter)
                while (tokenEnd < end && !IsDelimiter(in[tokenEnd]) && float(tokenWidth) <= width)
                    tokenWidth += advance(in[tokenEnd++]);
            if (float(lineWidth + tokenWidth) <= width) {
                lineWidth += tokenWidth;
                if (!delimiter) onlyDelimiters = false;
                p = tokenEnd;
                continue;
            }
            std::size_t length = p - lineStart;
            float extent = float(lineWidth);
            // Blanks after the words of a full line stay at its end, where they take no room (and
            // so does the paragraph's break right after them): the next line starts with its word,
            // never with a blank.
            if (!onlyDelimiters && m_bWordMode && IsBlank(in[p])) {
                // Example: area 30, units 10 wide, "abc  de". The first blank no longer fits, so
                // both blanks join the line, which has 5 units but an extent of 30, and the next
                // line starts at "d".
                std::size_t q = p;
                while (q < end && IsBlank(in[q])) ++q;
                if (q < end && in[q] == '\n') ++q;
                // When the blanks and the break use up the paragraph, this is its last line and
                // must not be marked as wrapped.
                const bool last = q >= end;
                emit(lineStart, q - lineStart, extent, !last);
                lineStart = q;
                if (markers && !last) {
                    --lineStart;
                    work[lineStart] = utf32(m_nMarker);
                    inserted.push_back(from + lineStart + 1);
                }
                p = lineStart;
                lineWidth = 0;
                onlyDelimiters = true;
                continue;
            }
            // Normally the line ends before the token that does not fit. It is cut inside the
            // token instead when the line has no word before it, the token is too wide for a whole
            // line, or word mode is off.
            if (p == lineStart || onlyDelimiters || float(tokenWidth) > width || !m_bWordMode) {
                const std::size_t count = CharAtPixel(font, in, lineStart, tokenEnd - lineStart, width);
                // One unit is taken even when none fits the width; a line of length 0 would leave
                // lineStart where it is.
                length = std::max<std::size_t>(count, 1);
                // Measured anew, because lineWidth sums whole tokens and this line may end within
                // one.
                extent = TextExtent(font, in, lineStart, length);
            }
            emit(lineStart, length, extent, true);
            lineStart += length;
            // Example with from 0: "abc" is written out, so lineStart goes back from 3 to 2, the
            // slot of "c" takes the marker, and the next line is read from there. Index 3, the
            // unit behind the marker, is noted for the colour runs.
            if (markers && lineStart < end) {
                --lineStart;
                work[lineStart] = utf32(m_nMarker);
                inserted.push_back(from + lineStart + 1);
            }
            p = lineStart;
            lineWidth = 0;
            onlyDelimiters = true;
        }
        // The rest, with the line break, is the paragraph's last line. Nothing is left when the
        // blanks above took the break along.
        if (lineStart < end) emit(lineStart, end - lineStart, float(lineWidth), false);
        start = end;
    }
    if (!markers) return;
    text.swap(out);
    if (!m_bLineColorMode || inserted.empty()) return;
    // As inserting each marker would: a run moves right by the markers put in before its unit.
    ColorRuns moved;
    std::size_t before = 0;
    for (const auto& run : m_ColorRuns) {
        while (before < inserted.size() && inserted[before] < run.first) ++before;
        // With markers put in before units 3 and 5, a run at 5 moves to 6, where the second marker
        // now is, not to 7. The continuation line starts on that marker and so gets the run's
        // colour.
        moved.emplace_hint(moved.end(), run.first + before, run.second);
    }
    m_ColorRuns.swap(moved);
}

void CMultiLineEditbox::ColourLines(std::size_t first) {
    // A line has one colour, that of its first unit. This must follow WrapFrom, since start
    // indexes and runs both count the markers by then.
    for (std::size_t i = first; i < m_Lines.size(); ++i)
        m_Lines[i].m_nColor = ColourAt(m_Lines[i].m_nStartIdx);
}

void CMultiLineEditbox::ConfigureScrollbars() {
    CScrollbar* vertical = GetVertScrollbar();
    CScrollbar* horizontal = GetHorzScrollbar();
    const float total = GetLinesHeight(m_Lines.size());
    const float widest = m_fWidestExtent;
    // The area is read again at each call, so a bar shown just before is taken into account: one
    // bar can use up the room that makes the other necessary.
    auto needsVertical = [&] {
        return (GetTextRenderArea().Height() < total || m_bForceVert) && !m_bForbidVert;
    };
    auto needsHorizontal = [&] {
        return (GetTextRenderArea().Width() < widest || m_bForceHorz) && !m_bForbidHorz;
    };
    if (needsVertical()) {
        vertical->SetVisible(true);
        horizontal->SetVisible(needsHorizontal());
    } else if (needsHorizontal()) {
        horizontal->SetVisible(true);
        vertical->SetVisible(needsVertical());
    } else {
        vertical->SetVisible(false);
        horizontal->SetVisible(false);
    }
    // Read after both bars are settled, so that the page sizes are those of the final area.
    const CRect area = GetTextRenderArea();
    vertical->SetDocumentSize(total);
    vertical->SetPageSize(area.Height());
    // A step is a tenth of the page and at least 1: an area 300 high scrolls by 30, one 5 high by
    // 1.
    vertical->SetStepSize(std::max(1.0f, area.Height() * 0.1f), E_SBT_BOTH);
    vertical->SetScrollPosition(vertical->GetScrollPosition());
    horizontal->SetDocumentSize(widest);
    horizontal->SetPageSize(area.Width());
    horizontal->SetStepSize(std::max(1.0f, area.Width() * 0.1f), E_SBT_BOTH);
    horizontal->SetScrollPosition(horizontal->GetScrollPosition());
}

// --- line metrics ---

float CMultiLineEditbox::GetLineSpacing(std::size_t line) const {
    // A spacing that is not positive, such as the -1 from CalculateLineSpacing, means that the
    // line uses the font's advance.
    if (m_bDynamicLineSpacing && line < m_Lines.size() && m_Lines[line].m_fLineSpacing > 0.0f)
        return m_Lines[line].m_fLineSpacing;
    return LineAdvance();
}

// With equal spacing the top is a product; otherwise it comes from a table of running sums with
// one entry more than there are lines, the last being the total height. The table is built on
// demand and again when the font's advance changed.
double CMultiLineEditbox::GetLineTop(std::size_t line) const {
    const double advance = LineAdvance();
    if (!m_bDynamicLineSpacing) return advance * double(line);
    if (!m_bLineTopsValid || m_fLineTopsAdvance != float(advance)) {
        m_LineTops.assign(m_Lines.size() + 1, 0.0);
        double top = 0.0;
        for (std::size_t i = 0; i < m_Lines.size(); ++i) {
            top += GetLineSpacing(i);
            m_LineTops[i + 1] = top;
        }
        m_bLineTopsValid = true;
        m_fLineTopsAdvance = float(advance);
    }
    if (line < m_LineTops.size()) return m_LineTops[line];
    // Beyond the last line, tops go on in steps of the font's advance.
    return m_LineTops.back() + advance * double(line - m_Lines.size());
}

float CMultiLineEditbox::GetLinesHeight(std::size_t count) const {
    return float(GetLineTop(count));
}

std::size_t CMultiLineEditbox::GetLineFromY(float y) const {
    if (m_Lines.empty()) return 0;
    // Points above the text give the first line and points below it the last.
    y = std::max(y, 0.0f);
    const std::size_t last = m_Lines.size() - 1;
    if (!m_bDynamicLineSpacing) {
        const float advance = LineAdvance();
        if (advance <= 0.0f) return 0;
        const float line = y / advance;
        // Compared before the conversion, so a huge y is not turned into an integer it does not
        // fit.
        return line >= float(last) ? last : std::size_t(line);
    }
    // The first line whose bottom reaches y.
    GetLineTop(0);
    // The call above is made for its side effect: it brings m_LineTops up to date. The search
    // starts at entry 1, since the top of line i + 1 is the bottom of line i.
    const auto bottom = std::lower_bound(m_LineTops.begin() + 1, m_LineTops.end(), double(y));
    return bottom == m_LineTops.end() ? last : std::size_t(bottom - m_LineTops.begin()) - 1;
}

std::size_t CMultiLineEditbox::GetFirstLineBelow(double y) const {
    const std::size_t count = m_Lines.size();
    if (!m_bDynamicLineSpacing) {
        const double advance = LineAdvance();
        if (advance <= 0.0) return count;
        // The division is rounded and may miss by a line near an edge; the two loops below correct
        // it against the real tops.
        std::size_t line = y <= 0.0 ? 0 : std::size_t(std::min(y / advance, double(count)));
        while (line > 0 && GetLineTop(line) > y) --line;
        while (line < count && GetLineTop(line + 1) <= y) ++line;
        return line;
    }
    GetLineTop(0);
    return std::size_t(std::upper_bound(m_LineTops.begin() + 1, m_LineTops.end(), y) -
                       (m_LineTops.begin() + 1));
}

std::size_t CMultiLineEditbox::GetLineNumberFromIndex(std::size_t index) const {
    if (m_Lines.empty()) return 0;
    // The terminator belongs to the last line, and so does an index behind it.
    if (index >= GetText().size() - 1) return m_Lines.size() - 1;
    // The lines lie end to end from index 0: the one holding the index is the last that starts
    // at or before it.
    const auto after =
        std::upper_bound(m_Lines.begin(), m_Lines.end(), index,
                         [](std::size_t i, const SLineInfo& line) { return i < line.m_nStartIdx; });
    if (after != m_Lines.begin()) {
        const SLineInfo& line = *std::prev(after);
        // With lines starting at 0, 6 and 9, index 7 finds the line at 6. The length is checked as
        // well, so an index that the lines do not cover ends in the exception below.
        if (index < line.m_nStartIdx + line.m_nLength) return std::size_t(std::prev(after) - m_Lines.begin());
    }
    throw CInvalidRequestException(
        StringFromUTF8("CMultiLineEditbox::GetLineNumberFromIndex - Unable to identify a line from the "
                       "given, invalid index."));
}

// Returns a reference to one member that the next call overwrites, so a caller that needs two
// lines must copy the first. The line break at a line's end is part of the result.
const CString& CMultiLineEditbox::GetLineText(std::size_t line) {
    if (line >= m_Lines.size()) {
        DebugPrint("CMultiLineEditbox::GetLineText - '%s' can not get text from line[%d].",
                   StringToUTF8(GetName()), int(line));
        m_strLineText.clear();
        return m_strLineText;
    }
    m_strLineText = GetText().substr(m_Lines[line].m_nStartIdx, m_Lines[line].m_nLength);
    return m_strLineText;
}

std::size_t CMultiLineEditbox::GetTextIndexFromPosition(const CVector2& point, std::size_t* lineOut,
                                                        std::size_t* indexInLine, float* offsetOut) const {
    const CFont* font = GetFont(true);
    // The out parameters are left untouched here, so callers set them beforehand.
    if (font == nullptr || m_Lines.empty()) return 0;
    const CRect area = GetTextRenderArea();
    CVector2 local = ScreenToWindow(*this, point);
    // From window to text coordinates: the area's origin comes off, and the scrolled distance is
    // added.
    local.x = local.x - area.left + GetHorzScrollbar()->GetScrollPosition();
    local.y = local.y - area.top + GetVertScrollbar()->GetScrollPosition();
    const std::size_t line = GetLineFromY(local.y);
    const SLineInfo& info = m_Lines[line];
    float offset = 0.0f;
    std::size_t c = CharAtPixel(*font, GetText(), info.m_nStartIdx, info.m_nLength, local.x, &offset);
    if (offset > 0.0f) ++c;
    // Keeps the index within the line found. Behind its end this gives the last unit, which is the
    // line break unless the line is wrapped.
    c = std::min(c, info.m_nLength - 1);
    if (lineOut != nullptr) *lineOut = line;
    if (indexInLine != nullptr) *indexInLine = c;
    if (offsetOut != nullptr) *offsetOut = offset;
    return info.m_nStartIdx + c;
}

std::size_t CMultiLineEditbox::GetLineIndexByPos(const CVector2& position, std::size_t* indexInLine) const {
    std::size_t line = 0;
    GetTextIndexFromPosition(position, &line, indexInLine);
    return line;
}

void CMultiLineEditbox::EnsureCaratIsVisible() {
    if (!m_bEnsureCaratVisible || m_Lines.empty()) return;
    const CFont* font = GetFont(true);
    if (font == nullptr) return;
    const std::size_t line = GetLineNumberFromIndex(m_nCaratPos);
    if (line >= m_Lines.size()) return;
    const CRect area = GetTextRenderArea();
    CScrollbar* vertical = GetVertScrollbar();
    CScrollbar* horizontal = GetHorzScrollbar();
    const float top = GetLinesHeight(line) - vertical->GetScrollPosition();
    const float height = GetLineSpacing(line);
    const SLineInfo& info = m_Lines[line];
    const std::size_t before = m_nCaratPos > info.m_nStartIdx ? m_nCaratPos - info.m_nStartIdx : 0;
    const float x = TextExtent(*font, GetText(), info.m_nStartIdx, before) - horizontal->GetScrollPosition();
    if (top < 0.0f)
        vertical->SetScrollPosition(vertical->GetScrollPosition() + top);
    else if (top + height > area.Height())
        vertical->SetScrollPosition(vertical->GetScrollPosition() + (top + height - area.Height()));
    // Sideways it goes 50 further, so that the caret does not stick to the edge. In an area 200
    // wide, a caret at 210 moves the position by 60 and ends up at 150.
    if (x < 0.0f)
        horizontal->SetScrollPosition(horizontal->GetScrollPosition() + x - 50.0f);
    else if (x > area.Width())
        horizontal->SetScrollPosition(horizontal->GetScrollPosition() + x - area.Width() + 50.0f);
}

// --- mouse ---

std::size_t CMultiLineEditbox::DragIndexAt(const CVector2& position) const {
    // Dragging must be able to select the last unit of a wrapped line, which the plain lookup
    // cannot pass. For a wrapped line of 5 units from 10, a point behind its end gives 14 there
    // and 15 here. On other lines the last unit is the line break, so the index stays before it.
    std::size_t line = 0, c = 0;
    float offset = 0.0f;
    std::size_t index =
        std::min(GetTextIndexFromPosition(position, &line, &c, &offset), GetText().size() - 1);
    if (line >= m_Lines.size() || !m_Lines[line].m_bWrapped) return index;
    const CFont* font = GetFont(true);
    const SLineInfo& info = m_Lines[line];
    float rawOffset = 0.0f;
    CVector2 local = ScreenToWindow(*this, position);
    local.x = local.x - GetTextRenderArea().left + GetHorzScrollbar()->GetScrollPosition();
    const std::size_t raw = font == nullptr ? 0
                                            : CharAtPixel(*font, GetText(), info.m_nStartIdx, info.m_nLength,
                                                          local.x, &rawOffset);
    // Looked up again without the limit to the line, to tell a point on the last unit from one
    // behind it.
    if (raw == info.m_nLength || (raw + 1 == info.m_nLength && rawOffset > 0.0f)) ++index;
    return index;
}

void CMultiLineEditbox::OnMouseButtonDown(CMouseEventArgs& e) {
    CWindow::OnMouseButtonDown(e);
    // A press uses the plain lookup, which keeps the caret on the line clicked; moving uses
    // DragIndexAt, so a selection can take in a wrapped line's end.
    m_Drag.ButtonDown(*this, e, [this](const CVector2& at) { return GetTextIndexFromPosition(at); });
}

void CMultiLineEditbox::OnMouseMove(CMouseEventArgs& e) {
    CWindow::OnMouseMove(e);
    m_Drag.Move(*this, e, [this](const CVector2& at) { return DragIndexAt(at); });
}

void CMultiLineEditbox::OnMouseButtonUp(CMouseEventArgs& e) {
    CWindow::OnMouseButtonUp(e);
    CTextDrag::ButtonUp(*this, e);
}

void CMultiLineEditbox::OnMouseDoubleClick(CMouseEventArgs& e) {
    CWindow::OnMouseDoubleClick(e);
}

void CMultiLineEditbox::OnCaptureLost(CWindowEventArgs& e) {
    m_Drag.CaptureLost();
    CWindow::OnCaptureLost(e);
    e.m_bHandled = true;
}

void CMultiLineEditbox::OnMouseWheel(CMouseEventArgs& e) {
    CWindow::OnMouseWheel(e);
    // A positive wheel change lowers the scroll position, towards the top of the text.
    const float amount = -e.m_fWheelChange;
    for (CScrollbar* bar : {GetVertScrollbar(), GetHorzScrollbar()}) {
        // The vertical bar is tried first; the horizontal one moves only when the vertical is
        // hidden or has nothing to scroll.
        if (!bar->IsVisible() || bar->GetDocumentSize() <= bar->GetPageSize()) continue;
        bar->SetScrollPosition(bar->GetScrollPosition() + amount * (amount < 0.0f
                                                                        ? bar->GetStepSize(E_SBT_DEC)
                                                                        : bar->GetStepSize(E_SBT_INC)));
        break;
    }
    e.m_bHandled = true;
}

// --- keys ---

void CMultiLineEditbox::FinishMove(std::uint32_t flags) {
    // Called after the caret has moved. With Shift the selection spans from the anchor to the
    // caret, on whichever side it lies.
    if (flags & Keys::Shift)
        SetSelection(m_nCaratPos, m_Drag.GetAnchor());
    else
        ClearSelection();
}

void CMultiLineEditbox::EraseSelectedText() {
    if (GetSelectionLength() == 0) return;
    // Copied first, as the calls below change the selection.
    const std::size_t start = m_nSelectionStart;
    const std::size_t length = GetSelectionLength();
    // The caret moves before the text is erased, while lines and text still agree.
    SetCaratIndex(start);
    GetTextBuffer().erase(start, length);
    if (m_bLineColorMode) RunsErased(start, length);
    CWindowEventArgs args(this);
    OnTextChanged(args);
    ClearSelection();
}

void CMultiLineEditbox::EraseKey(bool backspace) {
    if (m_bReadOnly || IsImeComposing()) return;
    // A selection goes as a whole, whichever of the two keys was pressed.
    if (GetSelectionLength() != 0) {
        EraseSelectedText();
        return;
    }
    CWindowEventArgs args(this);
    if (backspace) {
        if (m_nCaratPos == 0) return;
        GetTextBuffer().erase(m_nCaratPos - 1, 1);
        if (m_bLineColorMode) RunsErased(m_nCaratPos - 1, 1);
        SetCaratIndex(m_nCaratPos - 1);
        OnTextChanged(args);
    } else {
        // The terminator cannot be deleted: in "ab\n", a caret at 2 has nothing of the user's text
        // behind it.
        if (m_nCaratPos + 1 >= GetText().size()) return;
        GetTextBuffer().erase(m_nCaratPos, 1);
        if (m_bLineColorMode) RunsErased(m_nCaratPos, 1);
        EnsureCaratIsVisible();
        OnTextChanged(args);
    }
}

void CMultiLineEditbox::NewLine(std::uint32_t flags) {
    if (m_bReadOnly || (IsImeComposing() && (flags & Keys::ImeAllowed) == 0)) return;
    // Erased before the test for a full text, so that replacing a selection can make its own room.
    EraseSelectedText();
    if (IsUserTextFull()) return;
    if (m_bLineColorMode) RunsInserted(m_nCaratPos, 1, m_nCurTextColor != 0);
    GetTextBuffer().insert(GetTextBuffer().begin() + std::ptrdiff_t(m_nCaratPos), kNewLine);
    // Moved ahead of OnTextChanged, which formats the text and then scrolls the caret into view at
    // its new place.
    ++m_nCaratPos;
    CWindowEventArgs args(this);
    OnTextChanged(args);
}

// Measures how far the caret is from the start of its line and looks for the unit at that distance
// in the line above or below. The distance is not remembered, so passing a short line loses the
// column.
void CMultiLineEditbox::LineUpDown(bool down, std::uint32_t flags) {
    if (IsImeComposing() && (flags & Keys::ImeAllowed) == 0) return;
    const CFont* font = GetFont(true);
    if (font != nullptr && !m_Lines.empty()) {
        const std::size_t line = GetLineNumberFromIndex(m_nCaratPos);
        const bool exists = down ? line + 1 < m_Lines.size() : line > 0;
        if (exists) {
            const SLineInfo& info = m_Lines[line];
            const float x = TextExtent(*font, GetText(), info.m_nStartIdx, m_nCaratPos - info.m_nStartIdx);
            const SLineInfo& target = m_Lines[down ? line + 1 : line - 1];
            float offset = 0.0f;
            std::size_t c = CharAtPixel(*font, GetText(), target.m_nStartIdx, target.m_nLength, x, &offset);
            if (offset > 0.0f) ++c;
            SetCaratIndex(target.m_nStartIdx + c);
        }
    }
    // Runs even when there is no line to go to, so Up on the first line without Shift still clears
    // the selection.
    FinishMove(flags);
}

// Serves both key events. Keys in the first switch act on either one; Shift, Home and End act on
// key down alone. True means that the key is taken, even if it changed nothing.
bool CMultiLineEditbox::HandleKey(std::uint32_t key, std::uint32_t flags, bool keyDown) {
    const bool ime = IsImeComposing();
    const bool arrowBlocked = ime && (flags & Keys::ImeAllowed) == 0;
    const std::size_t last = GetText().size() - 1;
    switch (key) {
        case Keys::Backspace:
            EraseKey(true);
            return true;
        case Keys::Delete:
            EraseKey(false);
            return true;
        case Keys::Return:
        case Keys::NumpadEnter:
            NewLine(flags);
            return true;
        case Keys::Up:
            LineUpDown(false, flags);
            return true;
        case Keys::Down:
            LineUpDown(true, flags);
            return true;
        case Keys::Left:
            if ((flags & Keys::Control) == 0 && !arrowBlocked) {
                if (m_nCaratPos > 0) SetCaratIndex(m_nCaratPos - 1);
                FinishMove(flags);
            }
            return true;
        case Keys::Right:
            if ((flags & Keys::Control) == 0 && !arrowBlocked) {
                if (m_nCaratPos < last) SetCaratIndex(m_nCaratPos + 1);
                FinishMove(flags);
            }
            return true;
        default:
            break;
    }
    if (!keyDown) return false;
    switch (key) {
        case Keys::LeftShift:
        case Keys::RightShift:
            // The anchor is set only without a selection, so pressing Shift again goes on
            // extending the present one.
            if (GetSelectionLength() == 0) m_Drag.SetAnchor(m_nCaratPos);
            return true;
        case Keys::Home:
            if (ime) return true;
            if (flags & Keys::Control) {
                SetCaratIndex(0);
            } else if (!m_Lines.empty()) {
                const std::size_t start = m_Lines[GetLineNumberFromIndex(m_nCaratPos)].m_nStartIdx;
                if (m_nCaratPos > start) SetCaratIndex(start);
            }
            FinishMove(flags);
            return true;
        case Keys::End:
            if (ime) return true;
            if (flags & Keys::Control) {
                SetCaratIndex(last);
            } else if (!m_Lines.empty()) {
                const SLineInfo& info = m_Lines[GetLineNumberFromIndex(m_nCaratPos)];
                // On a wrapped line, End goes behind the last unit, otherwise before the line
                // break: a line of 5 units from 10 gives 15 or 14.
                const std::size_t end = info.m_nStartIdx + info.m_nLength - (info.m_bWrapped ? 0 : 1);
                if (m_nCaratPos < end) SetCaratIndex(end);
            }
            FinishMove(flags);
            return true;
        default:
            return false;
    }
}

void CMultiLineEditbox::OnKeyDown(CKeyEventArgs& e) {
    CWindow::OnKeyDown(e);
    // A read-only box leaves all these keys unhandled, caret movement included.
    if (IsActive() && !m_bReadOnly && HandleKey(e.m_nScanCode, e.m_nSysKeys, true)) e.m_bHandled = true;
}

void CMultiLineEditbox::OnKeyPress(CKeyEventArgs& e) {
    CWindow::OnKeyPress(e);
    if (IsActive() && !m_bReadOnly && HandleKey(e.m_nScanCode, e.m_nSysKeys, false)) e.m_bHandled = true;
}

void CMultiLineEditbox::OnCharacterKey(CKeyEventArgs& e) {
    CWindow::OnCharacterKey(e);
    // Marked as handled before the tests, so the character counts as used even if it is not
    // inserted.
    e.m_bHandled = true;
    CFont* font = GetFont(true);
    // Characters that the font cannot draw are dropped before the selection is touched.
    if (!IsActive() || m_bReadOnly || font == nullptr || !CanDraw(*font, e.m_nCodepoint)) return;
    EraseSelectedText();
    if (IsUserTextFull()) {
        Fire("EditboxFullEvent");
        return;
    }
    // The new unit gets a run in the current colour, or joins the run it falls into when that
    // colour is 0.
    if (m_bLineColorMode) RunsInserted(m_nCaratPos, 1, m_nCurTextColor != 0);
    GetTextBuffer().insert(GetTextBuffer().begin() + std::ptrdiff_t(m_nCaratPos), utf32(e.m_nCodepoint));
    ++m_nCaratPos;
    CWindowEventArgs args(this);
    OnTextChanged(args);
}

void CMultiLineEditbox::ForgetResources(const CImageSet* imageSet, const CFont* font) {
    // The brush image belongs to the set that goes, so the pointer is cleared while the set can
    // still be compared.
    if (imageSet != nullptr && m_pSelectBrush != nullptr && m_pSelectBrush->GetImageSet() == imageSet)
        SetSelectionBrushImage(nullptr);
    // Lines made with a font that goes are made again whole, whatever font comes at its address.
    if (font != nullptr && font == m_pFormatFont) m_pFormatFont = nullptr;
}

bool CMultiLineEditbox::TestClassName(const CString& className) const {
    return StringEqualsText(className, "CMultiLineEditbox") || StringEqualsText(className, "CWindow");
}

}  // namespace ORVOGUI
