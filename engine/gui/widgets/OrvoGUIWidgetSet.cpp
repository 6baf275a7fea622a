#include "widgets/OrvoGUIWidgetSet.h"

#include <algorithm>
#include <cstdio>

#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWindowFactory.h"
#include "OrvoGUIWindowManager.h"
#include "widgets/OrvoGUIWidgetText.h"

namespace ORVOGUI {

namespace {

// Scroll bars of lists and text areas are this thick when no look places them.
constexpr float kDefaultBarThickness = 16.0f;

CURect PixelArea(float left, float top, float right, float bottom) {
    return CURect(CUVector2(CUDim(0, left), CUDim(0, top)), CUVector2(CUDim(0, right), CUDim(0, bottom)));
}

CURect UnifiedArea(CUDim left, CUDim top, CUDim right, CUDim bottom) {
    return CURect(CUVector2(left, top), CUVector2(right, bottom));
}

template <typename T>
class TWidgetFactory : public CWindowFactory {
public:
    explicit TWidgetFactory(const char* type) : CWindowFactory(StringFromUTF8(type)) {}
    CWindow* CreateWindow(const CString& name) override { return NewObject<T>(m_strType, name); }
    void DestroyWindow(CWindow* window) override { delete window; }
};

// Places the two scroll bars of a list or text area along its right and bottom edges.
void EnsureEdgeScrollbars(const CWindow& owner) {
    CWindow* vertical = EnsureChildWindow(owner, "__auto_vscrollbar__", "Orvo/Scrollbar");
    CWindow* horizontal = EnsureChildWindow(owner, "__auto_hscrollbar__", "Orvo/Scrollbar");
    if (!owner.GetLookNFeel().empty()) return;
    vertical->SetProperty(StringFromUTF8("VerticalScrollbar"), StringFromUTF8("True"));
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

// "set:<image set> image:<image>"; an empty text is no image, a missing set or image is
// reported and gives none.
const CImage* ImageFromText(const CString& text) {
    if (text.empty()) return nullptr;
    char set[128] = {}, image[128] = {};
    if (std::sscanf(StringToUTF8(text), "set:%127s image:%127s", set, image) != 2) return nullptr;
    try {
        return CImageSetManager::GetSingleton()
            .GetImageSet(StringFromUTF8(set))
            ->GetImage(StringFromUTF8(image));
    } catch (const CUnknownObjectException& e) {
        DebugPrintString(e.GetMessage());
        return nullptr;
    }
}

CString ImageToText(const CImage* image) {
    if (image == nullptr) return CString();
    CString text = ConcatTextString("set:", image->GetImageSet()->GetName());
    text += StringFromUTF8(" image:");
    text += image->GetName();
    return text;
}

class CSelectionBrushImage : public CProperty {
public:
    CSelectionBrushImage()
        : CProperty(
              StringFromUTF8("SelectionBrushImage"),
              StringFromUTF8("Property to Get/Set the selection brush image for the MultiLineEditbox.  Value "
                             "should be \"set:[imageset name] image:[image name]\"."),
              CString()) {}
    CString Get(const CPropertyReceiver* receiver) const override {
        return ImageToText(static_cast<const CMultiLineEditbox*>(receiver)->GetSelectionBrushImage());
    }
    void Set(CPropertyReceiver* receiver, const CString& value) override {
        static_cast<CMultiLineEditbox*>(receiver)->SetSelectionBrushImage(ImageFromText(value));
    }
};

}  // namespace

CWindow* EnsureChildWindow(const CWindow& owner, const char* suffix, const char* type) {
    CWindowManager& windows = CWindowManager::GetSingleton();
    const CString name = owner.GetName() + StringFromUTF8(suffix);
    if (windows.IsWindowPresent(name)) return windows.GetWindow(name);
    return windows.CreateWindow(StringFromUTF8(type), name);
}

// --- edit box ---

CRect COrvoEditbox::TextArea() const {
    CRect area;
    if (GetLookArea(*this, StringFromUTF8("TextArea"), area)) return area;
    const CSize size = GetPixelSize();
    return CRect(0, 0, size.width, size.height);
}

CString COrvoEditbox::DisplayText() const {
    return m_bMasked ? CString(GetText().size(), utf32(m_nMaskCodepoint)) : GetText();
}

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

void COrvoEditbox::PopulateRenderCache() {
    const CFont* font = GetFont(true);
    if (font == nullptr) return;
    const CRect area = TextArea();
    const CString text = DisplayText();
    // Keep the caret inside the area while the box is active (or asked to follow it).
    if (IsActive() || m_bFollowCaret) {
        const float caret = TextExtent(*font, text, 0, m_nCaratPos) + m_fLastTextOffset;
        if (caret < 0.0f)
            m_fLastTextOffset -= caret;
        else if (caret > area.Width())
            m_fLastTextOffset -= caret - area.Width();
    }
    const CRect dest = area.Offset(CVector2(m_fLastTextOffset, 0));
    GetRenderCache().CacheText(text, font, LeftAligned, dest, 0.0f,
                               CColorRect(LookColour(*this, "NormalTextColor")), &area);
}

// --- multi-line edit box drawing ---

COrvoMultiLineEditbox::COrvoMultiLineEditbox(const CString& type, const CString& name)
    : CMultiLineEditbox(type, name) {
    static CSelectionBrushImage property;
    AddProperty(&property);
}

COrvoMultiLineEditbox::~COrvoMultiLineEditbox() = default;

void COrvoMultiLineEditbox::Initialise() {
    EnsureEdgeScrollbars(*this);
    CMultiLineEditbox::Initialise();
    FormatText();
}

void COrvoMultiLineEditbox::OnSized(CWindowEventArgs& e) {
    CMultiLineEditbox::OnSized(e);
}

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
            CString name = StringFromUTF8("TextArea");
            if (h) name += StringFromUTF8("H");
            if (v) name += StringFromUTF8("V");
            name += StringFromUTF8("Scroll");
            GetLookArea(*this, name, area);
        }
        return area;
    }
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
    const CRect area = GetTextRenderArea();
    CacheTextLines(area);
}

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

void COrvoMultiLineEditbox::TrackVisibleLine(std::size_t line, float height, float areaHeight,
                                             float& remaining, float& visible) {
    bool handled = false;
    if (visible < 0.0f && m_nFirstVisibleLine == 0) {
        visible = height;
        m_fHiddenTop = 0.0f;
        m_fFirstLineHeight = height;
        handled = true;
    } else if (m_nFirstVisibleLine < 0) {
        remaining -= height;
        if (remaining < 0.0f) {
            m_nFirstVisibleLine = std::int32_t(line);
            visible = -remaining;
            m_fFirstLineHeight = height;
            m_fHiddenTop = height + remaining;
            if (line > 0) m_fPrevLineSpacing = GetLineSpacing(line - 1);
            RecomputeSteps();
            handled = true;
        }
    }
    if (m_nLastVisibleLine < 0 && m_nFirstVisibleLine >= 0) {
        if (!handled && visible > 0.0f) visible += height;
        if (visible >= areaHeight) {
            m_nLastVisibleLine = std::int32_t(line);
            m_fLastLineHeight = height;
            m_fHiddenBottom = visible - areaHeight;
            if (line + 1 < m_Lines.size()) m_fNextLineSpacing = GetLineSpacing(line + 1);
            RecomputeSteps();
        }
    }
}

void COrvoMultiLineEditbox::CacheTextLines(const CRect& area) {
    m_nFirstVisibleLine = m_nLastVisibleLine = -1;
    m_fHiddenTop = m_fHiddenBottom = m_fFirstLineHeight = m_fLastLineHeight = -1.0f;
    m_fPrevLineSpacing = m_fNextLineSpacing = -1.0f;
    const float position = GetVertScrollbar()->GetScrollPosition();
    if (position == 0.0f && !m_Lines.empty()) m_nFirstVisibleLine = 0;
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
    float remaining = position;
    float visible = -1.0f;
    float top = draw.top;
    for (std::size_t i = 0; i < m_Lines.size(); ++i) {
        const SLineInfo& line = m_Lines[i];
        const float height = GetLineSpacing(i);
        const CColorRect lineColours =
            m_bLineColorMode && line.m_nColor != 0 ? CColorRect(CColor(line.m_nColor)) : normal;
        const std::size_t lineEnd = line.m_nStartIdx + line.m_nLength;
        const CRect lineRect(draw.left, top, draw.right, area.bottom);
        if (line.m_nStartIdx < m_nSelectionEnd && m_nSelectionStart < lineEnd && m_pSelectBrush != nullptr) {
            const std::size_t selStart = std::max(m_nSelectionStart, line.m_nStartIdx);
            const std::size_t selEnd = std::min(m_nSelectionEnd, lineEnd);
            const CString before = text.substr(line.m_nStartIdx, selStart - line.m_nStartIdx);
            const CString inside = text.substr(selStart, selEnd - selStart);
            const CString after = text.substr(selEnd, lineEnd - selEnd);
            float x = lineRect.left;
            const float beforeWidth = TextExtent(*font, before);
            const float insideWidth = TextExtent(*font, inside);
            GetRenderCache().CacheText(before, font, LeftAligned,
                                       CRect(x, top, lineRect.right, lineRect.bottom), -0.0004f, lineColours,
                                       &area);
            x += beforeWidth;
            GetRenderCache().CacheText(inside, font, LeftAligned,
                                       CRect(x, top, lineRect.right, lineRect.bottom), -0.0004f, selected,
                                       &area);
            x += insideWidth;
            GetRenderCache().CacheText(after, font, LeftAligned,
                                       CRect(x, top, lineRect.right, lineRect.bottom), -0.0004f, lineColours,
                                       &area);
            const float brushLeft = lineRect.left + beforeWidth;
            GetRenderCache().CacheImage(*m_pSelectBrush,
                                        CRect(brushLeft, top, brushLeft + insideWidth, top + height),
                                        -0.0003f, brush, &area);
        } else {
            GetRenderCache().CacheText(text.substr(line.m_nStartIdx, line.m_nLength), font, LeftAligned,
                                       lineRect, -0.0004f, lineColours, &area);
        }
        TrackVisibleLine(i, height, area.Height(), remaining, visible);
        top += height;
    }
}

// --- default children ---

void COrvoScrollbar::Initialise() {
    EnsureChildWindow(*this, "__auto_thumb__", "Orvo/Thumb");
    EnsureChildWindow(*this, "__auto_incbtn__", "Orvo/Button");
    EnsureChildWindow(*this, "__auto_decbtn__", "Orvo/Button");
    CScrollbar::Initialise();
    if (GetLookNFeel().empty()) LayoutDefaultChildren();
}

void COrvoScrollbar::OnSized(CWindowEventArgs& e) {
    CScrollbar::OnSized(e);
    if (GetLookNFeel().empty()) LayoutDefaultChildren();
}

void COrvoScrollbar::LayoutDefaultChildren() {
    CWindowManager& windows = CWindowManager::GetSingleton();
    const CString base = GetName();
    if (!windows.IsWindowPresent(base + StringFromUTF8("__auto_thumb__"))) return;
    const CSize size = GetPixelSize();
    CThumb* thumb = GetThumb();
    if (m_bVertical) {
        const float t = size.width;
        GetDecreaseButton()->SetArea(PixelArea(0, 0, t, t));
        GetIncreaseButton()->SetArea(PixelArea(0, size.height - t, t, size.height));
        thumb->SetArea(PixelArea(0, 0, t, t));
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
    CWindow* edit = EnsureChildWindow(*this, "__auto_editbox__", "Orvo/Editbox");
    CWindow* list = EnsureChildWindow(*this, "__auto_droplist__", "Orvo/ComboDropList");
    CWindow* button = EnsureChildWindow(*this, "__auto_button__", "Orvo/Button");
    if (GetLookNFeel().empty()) {
        // Button at the right end as wide as the box is high; the list opens below.
        edit->SetArea(UnifiedArea(CUDim(0, 0), CUDim(0, 0), CUDim(1, -20), CUDim(1, 0)));
        button->SetArea(UnifiedArea(CUDim(1, -20), CUDim(0, 0), CUDim(1, 0), CUDim(1, 0)));
        list->SetArea(UnifiedArea(CUDim(0, 0), CUDim(1, 0), CUDim(1, 0), CUDim(1, 100)));
        list->SetClippedByParent(false);
    }
    CCombobox::Initialise();
}

// --- factories ---

CWidgetSetModule::CWidgetSetModule() {
    m_Factories.push_back(new TWidgetFactory<CPushButton>("Orvo/Button"));
    m_Factories.push_back(new TWidgetFactory<CCheckbox>("Orvo/Checkbox"));
    m_Factories.push_back(new TWidgetFactory<COrvoEditbox>("Orvo/Editbox"));
    m_Factories.push_back(new TWidgetFactory<CThumb>("Orvo/Thumb"));
    m_Factories.push_back(new TWidgetFactory<COrvoScrollbar>("Orvo/Scrollbar"));
    m_Factories.push_back(new TWidgetFactory<COrvoListbox>("Orvo/Listbox"));
    m_Factories.push_back(new TWidgetFactory<COrvoComboDropList>("Orvo/ComboDropList"));
    m_Factories.push_back(new TWidgetFactory<COrvoCombobox>("Orvo/Combobox"));
    m_Factories.push_back(new TWidgetFactory<COrvoMultiLineEditbox>("Orvo/MultiLineEditbox"));
    CWindowFactoryManager& manager = CWindowFactoryManager::GetSingleton();
    for (CWindowFactory* factory : m_Factories) manager.AddFactory(factory);
}

CWidgetSetModule::~CWidgetSetModule() {
    CWindowFactoryManager* manager = CWindowFactoryManager::GetSingletonPtr();
    for (CWindowFactory* factory : m_Factories) {
        if (manager != nullptr) manager->RemoveFactory(factory->GetTypeName());
        delete factory;
    }
}

}  // namespace ORVOGUI
