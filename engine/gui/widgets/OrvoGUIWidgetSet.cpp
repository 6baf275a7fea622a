/*
 * Implements the widgets of the "Orvo/..." types: their drawing, their default children and the
 * factories that create them. CWidgetSetModule registers the factories and installs the scheme
 * hooks; a window made by a factory then creates its named children in Initialise before the base
 * class looks them up. Drawing happens in PopulateRenderCache, which renders the look's imagery
 * for the current state and then caches text, selection and caret. The multi-line edit box also
 * notes its first and last visible lines while drawing and derives the scroll bar's steps from
 * them. Default areas are set for windows without a look.
 */
#include "widgets/OrvoGUIWidgetSet.h"

#include <algorithm>
#include <cstdio>

#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWindowFactory.h"
#include "OrvoGUIWindowManager.h"
#include "widgets/OrvoGUIFacLook.h"
#include "widgets/OrvoGUISchemeHooks.h"
#include "widgets/OrvoGUIWidgetText.h"

namespace ORVOGUI {

namespace {

// Scroll bars of lists and text areas are this thick when no look places them.
constexpr float kDefaultBarThickness = 16.0f;

// The relative parts are 0, so such an area does not follow its parent's size; the owner has to
// lay it out again when it is resized.
CURect PixelArea(float left, float top, float right, float bottom) {
    return CURect(CUVector2(CUDim(0, left), CUDim(0, top)), CUVector2(CUDim(0, right), CUDim(0, bottom)));
}

// Each edge carries a fraction of the parent and a pixel offset: CUDim(1, -16) lies 16 pixels
// before the far edge, whatever the parent's size.
CURect UnifiedArea(CUDim left, CUDim top, CUDim right, CUDim bottom) {
    return CURect(CUVector2(left, top), CUVector2(right, bottom));
}

// Makes and destroys windows of one class under one type name. DestroyWindow deletes through the
// base pointer and relies on CWindow's virtual destructor.
template <typename T>
class TWidgetFactory : public CWindowFactory {
public:
    explicit TWidgetFactory(const char* type) : CWindowFactory(StringFromUTF8(type)) {}
    CWindow* CreateWindow(const CString& name) override { return NewObject<T>(m_strType, name); }
    void DestroyWindow(CWindow* window) override { delete window; }
};

// Places the two scroll bars of a list or text area along its right and bottom edges.
void EnsureEdgeScrollbars(const CWindow& owner) {
    // Has to run before the base class's Initialise. With a look the bars are created but not
    // placed, since the look gives their areas.
    CWindow* vertical = EnsureChildWindow(owner, "__auto_vscrollbar__", "Orvo/Scrollbar");
    CWindow* horizontal = EnsureChildWindow(owner, "__auto_hscrollbar__", "Orvo/Scrollbar");
    if (!owner.GetLookNFeel().empty()) return;
    vertical->SetProperty(StringFromUTF8("VerticalScrollbar"), StringFromUTF8("True"));
    // Both bars stop one thickness short of the corner so that they don't overlap. In an owner of
    // 200 x 100 the vertical bar covers x 184 to 200 and y 0 to 84, the horizontal one x 0 to 184
    // and y 84 to 100.
    vertical->SetArea(UnifiedArea(CUDim(1, -kDefaultBarThickness), CUDim(0, 0), CUDim(1, 0),
                                  CUDim(1, -kDefaultBarThickness)));
    horizontal->SetArea(UnifiedArea(CUDim(0, 0), CUDim(1, -kDefaultBarThickness),
                                    CUDim(1, -kDefaultBarThickness), CUDim(1, 0)));
}

// A colour the look defines as a property of the window; one it lacks reads opaque black.
CColor LookColour(const CWindow& window, const char* name) {
    const CString property = StringFromUTF8(name);
    if (!window.IsPropertyPresent(property)) return CColor(0xFF000000u);
    return CPropertyHelper::StringToColor(window.GetProperty(property));
}

// A line colour of its own that is light (white, pale tints, the coach's and the AI's lines of
// a chat log) would vanish on a light field: such a line is drawn over a dark outline, one pixel
// all round, so that it reads on light and dark fields alike. Darker colours keep their look.
bool NeedsDarkOutline(std::uint32_t argb) {
    // The weighted sum is the perceived brightness from 0 to 1, and alpha plays no part. Yellow
    // gives 0.299 + 0.587 = 0.886 and gets an outline; pure green gives 0.587 and does not.
    const float r = float((argb >> 16) & 0xFFu), g = float((argb >> 8) & 0xFFu), b = float(argb & 0xFFu);
    return (0.299f * r + 0.587f * g + 0.114f * b) / 255.0f >= 0.7f;
}

// Holds no image itself: both methods work on the receiver, which must be a CMultiLineEditbox, so
// one object can serve all boxes.
class CSelectionBrushImage : public CProperty {
public:
    CSelectionBrushImage()
        : CProperty(
              StringFromUTF8("SelectionBrushImage"),
              StringFromUTF8("Property to Get/Set the selection brush image for the MultiLineEditbox.  Value "
                             "should be \"set:[imageset name] image:[image name]\"."),
              CString()) {}
    CString Get(const CPropertyReceiver* receiver) const override {
        return CPropertyHelper::ImageToString(
            static_cast<const CMultiLineEditbox*>(receiver)->GetSelectionBrushImage());
    }
    void Set(CPropertyReceiver* receiver, const CString& value) override {
        static_cast<CMultiLineEditbox*>(receiver)->SetSelectionBrushImage(
            CPropertyHelper::StringToImage(value));
    }
};

}  // namespace

// Can be called repeatedly: a window that already has the name is returned as it is, without a
// check of its type. A new window is not attached to the owner; the owner's Initialise does that.
CWindow* EnsureChildWindow(const CWindow& owner, const char* suffix, const char* type) {
    CWindowManager& windows = CWindowManager::GetSingleton();
    const CString name = owner.GetName() + StringFromUTF8(suffix);
    if (windows.IsWindowPresent(name)) return windows.GetWindow(name);
    return windows.CreateWindow(StringFromUTF8(type), name);
}

// --- edit box ---

CRect COrvoEditbox::TextArea() const {
    // With a look the named area is used directly, with no fallback to the whole window.
    if (const CWidgetLookFeel* look = WindowLook(*this))
        return GetNamedArea(*look, StringFromUTF8("TextArea")).m_Area.GetPixelRect(*this);
    const CSize size = GetPixelSize();
    return CRect(0, 0, size.width, size.height);
}

CString COrvoEditbox::DisplayText() const {
    // The mask has one character for each character of the text, so caret and selection indices
    // are valid in both.
    return m_bMasked ? CString(GetText().size(), utf32(m_nMaskCodepoint)) : GetText();
}

// Turns a screen position into a text index, using the scroll offset stored by the last drawing.
// At window x 50, with the text area starting at 5 and an offset of -30, the pointer is 50 + 30 -
// 5 = 75 pixels into the text. A point past the end gives the text's length and leaves
// kOutsideText in offset.
std::size_t COrvoEditbox::GetTextIndexFromPosition(const CVector2& position, float* offset) const {
    const CFont* font = GetFont(true);
    const CString text = DisplayText();
    if (offset != nullptr) *offset = kOutsideText;
    if (font == nullptr) return 0;
    const float x = ScreenToWindow(*this, position).x - m_fLastTextOffset - TextArea().left;
    const float width = TextExtent(*font, text);
    if (x > width) return text.size();
    return CharAtPixel(*font, text, 0, text.size(), x, offset);
}

namespace {

// The state an edit field draws: a look that defines "Active" shows with it that the field has
// the keyboard focus (the caret shows where typing goes); a look without it draws "Enabled".
CString EditFieldState(const CWindow& window, bool readOnly) {
    // The order is the priority: a disabled field shows "Disabled" even when read-only, and a
    // read-only one never shows "Active".
    if (window.IsDisabled()) return StringFromUTF8("Disabled");
    if (readOnly) return StringFromUTF8("ReadOnly");
    const CWidgetLookFeel* look = WindowLook(window);
    const CString active = StringFromUTF8("Active");
    if (window.IsActive() && look != nullptr && IsStateImageryDefined(*look, active)) return active;
    return StringFromUTF8("Enabled");
}

}  // namespace

// The scroll offset is 0 or negative and is kept from one drawing to the next; it changes when the
// caret would leave the area or a gap would open on the right. Without a font, just the field's
// imagery is drawn.
void COrvoEditbox::PopulateRenderCache() {
    const CWidgetLookFeel* look = WindowLook(*this);
    DrawLookState(*this, EditFieldState(*this, m_bReadOnly));
    const CRect area = TextArea();
    const CFont* font = GetFont(true);
    if (font == nullptr) return;
    m_fTextAreaLeft = area.left;
    const CString text = DisplayText();
    const float full = TextExtent(*font, text);
    const float toCarat = TextExtent(*font, text, 0, m_nCaratPos);
    const CImagerySection* carat =
        look != nullptr ? &GetImagerySection(*look, StringFromUTF8("Carat")) : nullptr;
    // Without a look there is no caret imagery, and the caret takes up no width in the sums below.
    const float caratWidth = carat != nullptr ? carat->GetBoundingRect(*this, area).Width() : 0.0f;
    const float width = area.Width();
    float offset = m_fLastTextOffset;
    // Keep the caret in view while the box is active (or asked to follow it).
    if (IsActive() || m_bFollowCaret) {
        // The caret's place within the area. With a width of 100, a caret of 2 and 150 pixels of
        // text before it, an offset of 0 puts it out of view; the offset becomes 100 - 150 - 2 =
        // -52 and the caret stands at 98, fully visible.
        const float d = toCarat + offset;
        if (d < 0.0f)
            offset = -toCarat;
        else if (d >= width - caratWidth)
            offset = width - toCarat - caratWidth;
    }
    // Scrolled text leaves no gap at its right end, and text that fits is not scrolled.
    if (offset < 0.0f) {
        // Matters after text was deleted. With the offset still -52 and 120 pixels of text left,
        // the text would end at 70 of 100; the offset becomes 100 - 120 - 2 = -22, so text and
        // caret end at the right edge.
        if (full + caratWidth <= width)
            offset = 0.0f;
        else if (offset + full + caratWidth < width)
            offset = width - full - caratWidth;
    }
    // Centres the line: a spacing of 16 in an area 30 high starts 7 pixels below its top.
    const float top = area.top + (area.Height() - font->GetLineSpacing()) * 0.5f;
    CacheTextParts(*font, text, area, area.left + offset, top);
    // GetTextIndexFromPosition reads this, so a click is matched to the text as it was drawn.
    m_fLastTextOffset = offset;
    const bool showCarat = !m_bReadOnly && IsActive();
    if (m_nSelectionEnd > m_nSelectionStart && look != nullptr) {
        const float left = area.left + TextExtent(*font, text, 0, m_nSelectionStart) + offset;
        const float right = left + (TextExtent(*font, text, 0, m_nSelectionEnd) -
                                    TextExtent(*font, text, 0, m_nSelectionStart));
        // The choice follows the caret, so a read-only box shows "InactiveSelection" even while it
        // is active.
        GetStateImagery(*look, StringFromUTF8(showCarat ? "ActiveSelection" : "InactiveSelection"))
            .Render(*this, CRect(left, area.top, right, area.bottom), nullptr, &area);
    }
    if (showCarat && carat != nullptr)
        carat->Render(*this, CRect(area.left + toCarat + offset, area.top, area.right, area.bottom), 0.0f,
                      nullptr, &area, false);
}

void COrvoEditbox::CacheTextParts(const CFont& font, const CString& text, const CRect& area, float left,
                                  float top) {
    // The window's effective alpha is multiplied in, so that the text fades with the window.
    auto colour = [this](const char* name) {
        CColor c = LookColour(*this, name);
        c.SetAlpha(c.GetAlpha() * GetEffectiveAlpha());
        return CColorRect(c);
    };
    const CColorRect normal = colour("NormalTextColor");
    const CColorRect selected = colour("SelectedTextColor");
    // Clamping gives start <= end <= text.size(), without which the unsigned end - start could
    // wrap round. "abcdef" with the selection 2 to 4 is cut into "ab", "cd" and "ef"; with no
    // selection the middle part is empty.
    const std::size_t start = std::min(m_nSelectionStart, text.size());
    const std::size_t end = std::min(std::max(m_nSelectionEnd, start), text.size());
    const CString parts[3] = {text.substr(0, start), text.substr(start, end - start), text.substr(end)};
    const CColorRect* colours[3] = {&normal, &selected, &normal};
    for (int i = 0; i < 3; ++i) {
        GetRenderCache().CacheText(parts[i], &font, LeftAligned, CRect(left, top, area.right, area.bottom),
                                   0.0f, *colours[i], &area);
        // Each part starts where the one before it ended, so the three join into one line.
        left += TextExtent(font, parts[i]);
    }
}

// --- buttons, check box and thumb ---

namespace {

// The state the button flags give; null for the plain normal state.
const char* ButtonState(const CButtonBase& button) {
    // The first match wins: disabled, then pushed, then hovering. "PushedOff" is a button still
    // held while the pointer is off it.
    if (button.IsDisabled()) return "Disabled";
    if (button.IsPushed()) return button.IsHovering() ? "Pushed" : "PushedOff";
    if (button.IsHovering()) return "Hover";
    return nullptr;
}

// Draws the mandatory state when the look has it; false when it does not (or none is set).
bool DrawMandatory(CWindow& window, const CWidgetLookFeel& look, const CString& state) {
    if (state.empty() || !IsStateImageryDefined(look, state)) return false;
    GetStateImagery(look, state).Render(window);
    return true;
}

// A missing state falls back to the normal one with the same prefix: for a selected check box
// without "SelectedHover" that is "SelectedNormal", not "Normal". A look therefore has to define
// the normal state for each prefix used.
void DrawButtonState(CButtonBase& button, const CWidgetLookFeel& look, const char* prefix) {
    const CString normal = StringFromUTF8(prefix) + StringFromUTF8("Normal");
    const char* state = ButtonState(button);
    CString name = state != nullptr ? StringFromUTF8(prefix) + StringFromUTF8(state) : normal;
    if (state != nullptr && !IsStateImageryDefined(look, name)) name = normal;
    GetStateImagery(look, name).Render(button);
}

}  // namespace

// An empty state ends the override, and the button flags decide again.
void COrvoButton::SetMandatoryStateImagery(const CString& state) {
    m_strMandatoryState = state;
    RequestRedraw();
}

void COrvoButton::PopulateRenderCache() {
    const CWidgetLookFeel* look = WindowLook(*this);
    // A mandatory state the look defines replaces the whole choice by flags, so it shows even on a
    // disabled button. Without a look nothing is drawn.
    if (look == nullptr || DrawMandatory(*this, *look, m_strMandatoryState)) return;
    DrawButtonState(*this, *look, "");
}

void COrvoCheckbox::SetMandatoryStateImagery(const CString& state) {
    m_strMandatoryState = state;
    RequestRedraw();
}

void COrvoCheckbox::PopulateRenderCache() {
    const CWidgetLookFeel* look = WindowLook(*this);
    if (look == nullptr || DrawMandatory(*this, *look, m_strMandatoryState)) return;
    // The prefix selects the family of states: a checked box under the pointer asks for
    // "SelectedHover", an unchecked one for "Hover".
    DrawButtonState(*this, *look, IsSelected() ? "Selected" : "");
}

void COrvoThumb::PopulateRenderCache() {
    if (const CWidgetLookFeel* look = WindowLook(*this)) DrawButtonState(*this, *look, "");
}

// --- lists and combo box ---

void COrvoComboDropList::PopulateRenderCache() {
    // The frame is cached first and the items after it.
    DrawLookState(*this, StringFromUTF8(IsDisabled() ? "Disabled" : "Enabled"));
    CacheListItems();
}

void COrvoCombobox::PopulateRenderCache() {
    DrawLookState(*this, StringFromUTF8(IsDisabled() ? "Disabled" : "Enabled"));
}

// --- multi-line edit box drawing ---

COrvoMultiLineEditbox::COrvoMultiLineEditbox(const CString& type, const CString& name)
    : CMultiLineEditbox(type, name) {
    // Shared by all boxes and static, because the window is handed its address.
    static CSelectionBrushImage property;
    AddProperty(&property);
}

COrvoMultiLineEditbox::~COrvoMultiLineEditbox() = default;

// The order matters: the bars come first because the area for the text, as GetTextRenderArea gives
// it, depends on which of them are visible, and the text is formatted last.
void COrvoMultiLineEditbox::Initialise() {
    EnsureEdgeScrollbars(*this);
    CMultiLineEditbox::Initialise();
    FormatText();
}

void COrvoMultiLineEditbox::OnSized(CWindowEventArgs& e) {
    CMultiLineEditbox::OnSized(e);
}

// The area left for text, in window coordinates, which changes as the bars appear and vanish. It
// can be asked for before the bars exist, hence the checks for their presence.
CRect COrvoMultiLineEditbox::GetTextRenderArea() const {
    const CWindowManager& windows = CWindowManager::GetSingleton();
    const CString vertical = GetName() + StringFromUTF8("__auto_vscrollbar__");
    const CString horizontal = GetName() + StringFromUTF8("__auto_hscrollbar__");
    CRect area;
    if (GetLook() != nullptr && GetLookArea(*this, StringFromUTF8("TextArea"), area)) {
        // "TextArea" + "H" / "V" for the visible bars + "Scroll", when the look has it.
        const bool h = windows.IsWindowPresent(horizontal) && windows.GetWindow(horizontal)->IsVisible(true);
        const bool v = windows.IsWindowPresent(vertical) && windows.GetWindow(vertical)->IsVisible(true);
        if (h || v) {
            // Both bars visible give "TextAreaHVScroll", the horizontal one alone
            // "TextAreaHScroll". H must come before V, since the look's names are matched as a
            // whole.
            CString name = StringFromUTF8("TextArea");
            if (h) name += StringFromUTF8("H");
            if (v) name += StringFromUTF8("V");
            name += StringFromUTF8("Scroll");
            GetLookArea(*this, name, area);
        }
        return area;
    }
    // Without such an area the visible bars' thickness is taken off: 200 x 100 with two bars of 16
    // leaves 184 x 84.
    const CSize size = GetPixelSize();
    area = CRect(0, 0, size.width, size.height);
    if (windows.IsWindowPresent(vertical) && windows.GetWindow(vertical)->IsVisible(true))
        area.right -= windows.GetWindow(vertical)->GetPixelSize().width;
    if (windows.IsWindowPresent(horizontal) && windows.GetWindow(horizontal)->IsVisible(true))
        area.bottom -= windows.GetWindow(horizontal)->GetPixelSize().height;
    return area;
}

void COrvoMultiLineEditbox::SetVScrollbarStepLine(bool byLine) {
    if (byLine == m_bStepByLine) return;
    m_bStepByLine = byLine;
    m_bFormatNeeded = true;
}

// The checked way to a line's spacing: a missing font is reported before a bad index, and an index
// equal to the number of lines is already invalid.
float COrvoMultiLineEditbox::GetLineSpacingByIndex(std::size_t line) const {
    if (GetFont(true) == nullptr)
        throw CNullObjectException(
            StringFromUTF8("COrvoMultiLineEditbox::GetLineSpacingByIndex - can't get the font."));
    if (line >= m_Lines.size())
        throw CInvalidRequestException(
            StringFromUTF8("COrvoMultiLineEditbox::GetLineSpacingByIndex - invalid line index."));
    return GetLineSpacing(line);
}

void COrvoMultiLineEditbox::PopulateRenderCache() {
    DrawLookState(*this, EditFieldState(*this, m_bReadOnly));
    const CRect area = GetTextRenderArea();
    // Can change the scroll bar's steps, and so fire ScrollConfigChanged while drawing.
    // SetStepSize ignores equal values, so drawing an unchanged view again stays silent.
    CacheTextLines(area);
    if (IsActive() && !m_bReadOnly) CacheCaret(area);
}

void COrvoMultiLineEditbox::CacheCaret(const CRect& area) {
    const CWidgetLookFeel* look = WindowLook(*this);
    const CFont* font = GetFont(true);
    if (look == nullptr || font == nullptr || m_Lines.empty()) return;
    const std::size_t lineIndex = GetLineNumberFromIndex(m_nCaratPos);
    if (lineIndex >= m_Lines.size()) return;
    const SLineInfo& line = m_Lines[lineIndex];
    float top = GetLinesHeight(lineIndex);
    // On a line taller than the normal advance the caret sits at the line's bottom: a spacing of
    // 30 with an advance of 20 moves it down by 10.
    if (m_bDynamicLineSpacing && line.m_fLineSpacing > 0.0f) top += line.m_fLineSpacing - LineAdvance();
    // The comparison keeps the unsigned subtraction from wrapping when the caret index is not
    // beyond the line's start.
    const std::size_t before = m_nCaratPos > line.m_nStartIdx ? m_nCaratPos - line.m_nStartIdx : 0;
    const float x = TextExtent(*font, GetText(), line.m_nStartIdx, before);
    const CImagerySection& carat = GetImagerySection(*look, StringFromUTF8("Carat"));
    // The text's own coordinates minus the scroll positions, the same shift that CacheTextLines
    // gives the lines, so caret and text move together.
    const float left = area.left + x - GetHorzScrollbar()->GetScrollPosition();
    const float caretTop = area.top + top - GetVertScrollbar()->GetScrollPosition();
    const CRect rect(left, caretTop, left + carat.GetBoundingRect(*this).Width(), caretTop + LineAdvance());
    carat.Render(*this, rect, -0.0007f, nullptr, &area, false);
}

// Chooses steps that bring a line edge to the edge of the view. With a first line of 30 of which
// 12 are hidden, at least a third, the decrease step is 12; with 6 hidden it is 6 plus the
// previous line's 30, so a click does not move by a sliver. Values of -1 mean "not known": without
// a previous line the hidden part alone is the step. The lower edge works the same way with the
// next line.
void COrvoMultiLineEditbox::RecomputeSteps() {
    if (!m_bStepByLine) return;
    CScrollbar* bar = GetVertScrollbar();
    const float third = 0.33333334f;
    if (m_fFirstLineHeight > 0.0f && m_fHiddenTop >= 0.0f) {
        if (m_fHiddenTop >= m_fFirstLineHeight * third || m_fPrevLineSpacing < 0.0f)
            bar->SetStepSize(m_fHiddenTop, E_SBT_DEC);
        else if (m_fPrevLineSpacing > 0.0f)
            bar->SetStepSize(m_fHiddenTop + m_fPrevLineSpacing, E_SBT_DEC);
    }
    if (m_fLastLineHeight > 0.0f && m_fHiddenBottom >= 0.0f) {
        if (m_fHiddenBottom >= m_fLastLineHeight * third || m_fNextLineSpacing < 0.0f)
            bar->SetStepSize(m_fHiddenBottom, E_SBT_INC);
        else if (m_fNextLineSpacing > 0.0f)
            bar->SetStepSize(m_fHiddenBottom + m_fNextLineSpacing, E_SBT_INC);
    }
}

// The first visible line: the first whose bottom lies below the scroll position. With the view
// at the top it is line 0 wholly shown; otherwise the part above the view is hidden, and the
// steps of the scroll bar follow it.
void COrvoMultiLineEditbox::TrackFirstVisibleLine(std::size_t line, double position) {
    // With lines of 20 and a position of 50 the line is number 2: its top is 40, so 10 pixels are
    // hidden and the previous spacing is 20.
    const float height = GetLineSpacing(line);
    m_nFirstVisibleLine = std::int32_t(line);
    m_fFirstLineHeight = height;
    if (position == 0.0) {
        m_fHiddenTop = 0.0f;
        return;
    }
    m_fHiddenTop = float(position - GetLineTop(line));
    if (line > 0) m_fPrevLineSpacing = GetLineSpacing(line - 1);
    RecomputeSteps();
}

// The last visible line: the first from the first visible one whose bottom reaches the bottom
// of the area.
void COrvoMultiLineEditbox::TrackLastVisibleLine(std::size_t line, double position, float areaHeight) {
    // Asks for the top of the line after this one, so GetLineTop must also accept the number of
    // lines as its index. With position 50, height 100 and a line ending at 160, 110 is reached
    // and 10 pixels are hidden below.
    const double visible = GetLineTop(line + 1) - position;
    // The first line to reach the bottom is kept for the rest of the drawing. Text shorter than
    // the area never reaches it, and the line number stays -1.
    if (m_nLastVisibleLine >= 0 || visible < double(areaHeight)) return;
    m_nLastVisibleLine = std::int32_t(line);
    m_fLastLineHeight = GetLineSpacing(line);
    m_fHiddenBottom = float(visible - double(areaHeight));
    if (line + 1 < m_Lines.size()) m_fNextLineSpacing = GetLineSpacing(line + 1);
    RecomputeSteps();
}

void COrvoMultiLineEditbox::CacheTextLines(const CRect& area) {
    // The tracking values are rebuilt in each drawing. -1 marks what has not been found yet, and
    // both Track methods and RecomputeSteps test for it.
    m_nFirstVisibleLine = m_nLastVisibleLine = -1;
    m_fHiddenTop = m_fHiddenBottom = m_fFirstLineHeight = m_fLastLineHeight = -1.0f;
    m_fPrevLineSpacing = m_fNextLineSpacing = -1.0f;
    const float position = GetVertScrollbar()->GetScrollPosition();
    if (position == 0.0f && !m_Lines.empty()) m_nFirstVisibleLine = 0;
    // Shifted against the scrolling. CacheLine takes the left and right edges from it, while each
    // line's top is computed separately below.
    const CRect draw = area.Offset(CVector2(-GetHorzScrollbar()->GetScrollPosition(), -position));
    const CFont* font = GetFont(true);
    if (font == nullptr) return;
    const float alpha = GetEffectiveAlpha();
    auto modulated = [alpha](std::uint32_t argb) {
        CColor colour(argb);
        colour.SetAlpha(colour.GetAlpha() * alpha);
        return CColorRect(colour);
    };
    const CColorRect normal = modulated(LookColour(*this, "NormalTextColor").GetARGB());
    const CColorRect selected = modulated(LookColour(*this, "SelectedTextColor").GetARGB());
    const CColorRect brush = modulated(
        LookColour(*this, IsActive() ? "ActiveSelectionColor" : "InactiveSelectionColor").GetARGB());
    const CString& text = GetText();
    // Each line is placed at its own top (GetLineTop, in double precision), so that the last of
    // a long log lies where the scroll bar's end says; the lines above the view are not visited.
    const double scrolled = position;
    const std::size_t first = position == 0.0f ? 0 : GetFirstLineBelow(scrolled);
    for (std::size_t i = first; i < m_Lines.size(); ++i) {
        const float height = GetLineSpacing(i);
        // The difference is taken in double and narrowed afterwards. A float cannot tell 20000001
        // from 20000000, so subtracting floats would give 0 instead of 1 and lines far down would
        // be misplaced.
        const float top = area.top + float(GetLineTop(i) - scrolled);
        // Lines wholly outside the area are not cached but are still tracked.
        if (top + height > area.top && top < area.bottom)
            CacheLine(m_Lines[i], *font, text, top, height, draw, area, normal, selected, brush);
        if (i == first) TrackFirstVisibleLine(i, scrolled);
        TrackLastVisibleLine(i, scrolled, area.Height());
        // Stops once the bottom of the view is passed, but not before the last visible line is
        // recorded, since the steps depend on it.
        if (m_nLastVisibleLine >= 0 && area.top + float(GetLineTop(i + 1) - scrolled) >= area.bottom) break;
    }
}

// --- default children ---

void COrvoScrollbar::Initialise() {
    // The children are created before the base Initialise, which fetches them by name. The default
    // layout follows it, when they are attached to the bar.
    EnsureChildWindow(*this, "__auto_thumb__", "Orvo/Thumb");
    EnsureChildWindow(*this, "__auto_incbtn__", "Orvo/Button");
    EnsureChildWindow(*this, "__auto_decbtn__", "Orvo/Button");
    CScrollbar::Initialise();
    if (GetLookNFeel().empty()) LayoutDefaultChildren();
}

void COrvoScrollbar::OnSized(CWindowEventArgs& e) {
    CScrollbar::OnSized(e);
    // The default areas are in pixels and would keep the old size otherwise.
    if (GetLookNFeel().empty()) LayoutDefaultChildren();
}

// A vertical bar of 20 x 200 gets the decrease button at 0 to 20, the increase button at 180 to
// 200 and a thumb of 20 x 20.
void COrvoScrollbar::LayoutDefaultChildren() {
    CWindowManager& windows = CWindowManager::GetSingleton();
    const CString base = GetName();
    // A change of size or direction can come before Initialise has created the children.
    if (!windows.IsWindowPresent(base + StringFromUTF8("__auto_thumb__"))) return;
    const CSize size = GetPixelSize();
    CThumb* thumb = GetThumb();
    if (m_bVertical) {
        const float t = size.width;
        GetDecreaseButton()->SetArea(PixelArea(0, 0, t, t));
        GetIncreaseButton()->SetArea(PixelArea(0, size.height - t, t, size.height));
        thumb->SetArea(PixelArea(0, 0, t, t));
        // The thumb can be dragged along the track but not across it. Both flags are set each
        // time, because the direction may have changed.
        thumb->SetVertFree(true);
        thumb->SetHorzFree(false);
    } else {
        const float t = size.height;
        GetDecreaseButton()->SetArea(PixelArea(0, 0, t, t));
        GetIncreaseButton()->SetArea(PixelArea(size.width - t, 0, size.width, t));
        thumb->SetArea(PixelArea(0, 0, t, t));
        thumb->SetHorzFree(true);
        thumb->SetVertFree(false);
    }
    // Has to come last: the thumb was just put at the bar's corner, and UpdateThumb needs its new
    // size to move it to the place of the scroll position.
    UpdateThumb();
}

void COrvoListbox::Initialise() {
    EnsureEdgeScrollbars(*this);
    CListbox::Initialise();
}

void COrvoComboDropList::Initialise() {
    EnsureEdgeScrollbars(*this);
    CComboDropList::Initialise();
}

void COrvoCombobox::Initialise() {
    // The children must exist before CCombobox::Initialise runs, as for the other composite
    // widgets.
    CWindow* edit = EnsureChildWindow(*this, "__auto_editbox__", "Orvo/Editbox");
    CWindow* list = EnsureChildWindow(*this, "__auto_droplist__", "Orvo/ComboDropList");
    CWindow* button = EnsureChildWindow(*this, "__auto_button__", "Orvo/Button");
    if (GetLookNFeel().empty()) {
        // Button at the right end as wide as the box is high; the list opens below.
        edit->SetArea(UnifiedArea(CUDim(0, 0), CUDim(0, 0), CUDim(1, -20), CUDim(1, 0)));
        button->SetArea(UnifiedArea(CUDim(1, -20), CUDim(0, 0), CUDim(1, 0), CUDim(1, 0)));
        list->SetArea(UnifiedArea(CUDim(0, 0), CUDim(1, 0), CUDim(1, 0), CUDim(1, 100)));
        // The list starts at the box's lower edge and reaches 100 pixels below it, outside the
        // parent's area; clipped by the parent it would not be seen.
        list->SetClippedByParent(false);
    }
    CCombobox::Initialise();
}

// --- factories ---

namespace {

// Pairs a type name with its factory without owning it; the pointers refer to the static objects
// in FactoryTable.
struct SFactoryEntry {
    const char* m_pType;
    CWindowFactory* m_pFactory;
};

// The library's factory objects, in registration order; they live as long as the library.
const CVector<SFactoryEntry>& FactoryTable() {
    // Statics, because the manager is given their addresses and CWidgetSetModule's destructor
    // compares those addresses. A new widget needs both an object and a line in the table, under
    // the same name.
    static TWidgetFactory<COrvoButton> button("Orvo/Button");
    static TWidgetFactory<COrvoCheckbox> checkbox("Orvo/Checkbox");
    static TWidgetFactory<COrvoEditbox> editbox("Orvo/Editbox");
    static TWidgetFactory<COrvoThumb> thumb("Orvo/Thumb");
    static TWidgetFactory<COrvoScrollbar> scrollbar("Orvo/Scrollbar");
    static TWidgetFactory<COrvoListbox> listbox("Orvo/Listbox");
    static TWidgetFactory<COrvoComboDropList> dropList("Orvo/ComboDropList");
    static TWidgetFactory<COrvoCombobox> combobox("Orvo/Combobox");
    static TWidgetFactory<COrvoMultiLineEditbox> multiLine("Orvo/MultiLineEditbox");
    static const CVector<SFactoryEntry> table = {
        {"Orvo/Button", &button},
        {"Orvo/Checkbox", &checkbox},
        {"Orvo/Editbox", &editbox},
        {"Orvo/Thumb", &thumb},
        {"Orvo/Scrollbar", &scrollbar},
        {"Orvo/Listbox", &listbox},
        {"Orvo/ComboDropList", &dropList},
        {"Orvo/Combobox", &combobox},
        {"Orvo/MultiLineEditbox", &multiLine},
    };
    return table;
}

// A type the manager already holds is left alone, whoever registered it, so registering twice does
// no harm.
void RegisterEntry(const SFactoryEntry& entry) {
    CWindowFactoryManager& manager = CWindowFactoryManager::GetSingleton();
    if (!manager.IsFactoryPresent(entry.m_pFactory->GetTypeName())) manager.AddFactory(entry.m_pFactory);
}

}  // namespace

CFactoryModule::~CFactoryModule() = default;

// Matches the type against the table and throws for one that is not in it; a known type that is
// already registered passes without effect.
void CFactoryModule::RegisterFactory(const CString& type) const {
    for (const SFactoryEntry& entry : FactoryTable()) {
        if (!StringEqualsText(type, entry.m_pType)) continue;
        RegisterEntry(entry);
        return;
    }
    throw CUnknownObjectException(MakeMessage("::RegisterFactory - The window factory for type '", type,
                                              "' is not known in this module."));
}

std::uint32_t CFactoryModule::RegisterAllFactories() const {
    for (const SFactoryEntry& entry : FactoryTable()) RegisterEntry(entry);
    // The size of the table, not the number newly added: types that were already registered count
    // too.
    return std::uint32_t(FactoryTable().size());
}

// The window factory manager must exist by now, since registering goes through its singleton. The
// hooks are owned by this object and only lent to the scheme manager.
CWidgetSetModule::CWidgetSetModule() : m_pSchemeHooks(new CWidgetSetSchemeHooks()) {
    CFactoryModule(CString()).RegisterAllFactories();
    CSchemeManager::SetWidgetHooks(m_pSchemeHooks);
}

CWidgetSetModule::~CWidgetSetModule() {
    // Withdrawn before the delete, so that the scheme manager is not left with a dangling pointer;
    // hooks that someone else installed since then stay.
    if (CSchemeManager::GetWidgetHooks() == m_pSchemeHooks) CSchemeManager::SetWidgetHooks(nullptr);
    delete m_pSchemeHooks;
    CWindowFactoryManager* manager = CWindowFactoryManager::GetSingletonPtr();
    // The manager may be gone before this module, and then there is nothing to unregister.
    if (manager == nullptr) return;
    for (const SFactoryEntry& entry : FactoryTable()) {
        const CString& type = entry.m_pFactory->GetTypeName();
        // Compares the object as well as the name: a factory registered by others under the same
        // type stays in place.
        if (manager->IsFactoryPresent(type) && manager->GetFactory(type) == entry.m_pFactory)
            manager->RemoveFactory(type);
    }
}

void COrvoMultiLineEditbox::CacheLine(const SLineInfo& line, const CFont& font, const CString& text,
                                      float top, float height, const CRect& draw, const CRect& area,
                                      const CColorRect& normal, const CColorRect& selected,
                                      const CColorRect& brush) {
    // A line colour of 0 means that the line has none of its own and takes the normal text colour.
    const CColorRect lineColours =
        m_bLineColorMode && line.m_nColor != 0 ? CColorRect(CColor(line.m_nColor)) : normal;
    const std::size_t lineEnd = line.m_nStartIdx + line.m_nLength;
    const CRect lineRect(draw.left, top, draw.right, area.bottom);
    CRenderCache& cache = GetRenderCache();
    if (m_bLineColorMode && line.m_nColor != 0 && NeedsDarkOutline(line.m_nColor)) {
        // Drawn before the line (texts are drawn in the order they are cached), in the line's alpha.
        const CColorRect outline{CColor(line.m_nColor & 0xFF000000u)};
        const CString part = text.substr(line.m_nStartIdx, line.m_nLength);
        // Eight copies, one for each neighbouring pixel offset; the centre is skipped because the
        // line itself goes there.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0)
                    cache.CacheText(part, &font, LeftAligned, lineRect.Offset(CVector2(float(dx), float(dy))),
                                    -0.00035f, outline, &area);
    }
    // Both ranges exclude their end, so a selection from 20 does not touch a line covering 10 to
    // 20. Without a brush image the line is drawn as if nothing were selected.
    if (line.m_nStartIdx < m_nSelectionEnd && m_nSelectionStart < lineEnd && m_pSelectBrush != nullptr) {
        const std::size_t selStart = std::max(m_nSelectionStart, line.m_nStartIdx);
        const std::size_t selEnd = std::min(m_nSelectionEnd, lineEnd);
        const CString before = text.substr(line.m_nStartIdx, selStart - line.m_nStartIdx);
        const CString inside = text.substr(selStart, selEnd - selStart);
        const CString after = text.substr(selEnd, lineEnd - selEnd);
        float x = lineRect.left;
        const float beforeWidth = TextExtent(font, before);
        const float insideWidth = TextExtent(font, inside);
        cache.CacheText(before, &font, LeftAligned, CRect(x, top, lineRect.right, lineRect.bottom), -0.0004f,
                        lineColours, &area);
        x += beforeWidth;
        cache.CacheText(inside, &font, LeftAligned, CRect(x, top, lineRect.right, lineRect.bottom), -0.0004f,
                        selected, &area);
        x += insideWidth;
        cache.CacheText(after, &font, LeftAligned, CRect(x, top, lineRect.right, lineRect.bottom), -0.0004f,
                        lineColours, &area);
        // The brush covers exactly the width of the selected characters and the full height of the
        // line, so that the bands of neighbouring lines meet.
        const float brushLeft = lineRect.left + beforeWidth;
        cache.CacheImage(*m_pSelectBrush, CRect(brushLeft, top, brushLeft + insideWidth, top + height),
                         -0.0003f, brush, &area);
    } else {
        cache.CacheText(text.substr(line.m_nStartIdx, line.m_nLength), &font, LeftAligned, lineRect, -0.0004f,
                        lineColours, &area);
    }
}

}  // namespace ORVOGUI
