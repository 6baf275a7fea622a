#include "widgets/OrvoGUIFacDimensions.h"

#include <cstdio>

#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "widgets/OrvoGUIWidgetText.h"

namespace ORVOGUI {

namespace FacText {

namespace {
std::uint32_t Lookup(const CString& text, std::initializer_list<const char*> names, std::uint32_t first,
                     std::uint32_t otherwise) {
    std::uint32_t value = first;
    for (const char* name : names) {
        if (StringEqualsText(text, name)) return value;
        ++value;
    }
    return otherwise;
}
}  // namespace

std::uint32_t DimensionType(const CString& text) {
    return Lookup(text,
                  {"LeftEdge", "XPosition", "TopEdge", "YPosition", "RightEdge", "BottomEdge", "Width",
                   "Height", "XOffset", "YOffset"},
                  0, E_DT_INVALID);
}
std::uint32_t DimOperator(const CString& text) {
    return Lookup(text, {"Add", "Subtract", "Multiply", "Divide"}, 1, 0);
}
std::uint32_t FontMetric(const CString& text) {
    return Lookup(text, {"LineSpacing", "Baseline"}, 0, E_FMT_HORZ_EXTENT);
}
std::uint32_t FrameImage(const CString& text) {
    return Lookup(text,
                  {"TopLeftCorner", "TopRightCorner", "BottomLeftCorner", "BottomRightCorner", "LeftEdge",
                   "RightEdge", "TopEdge", "BottomEdge"},
                  1, 0);
}
std::uint32_t VertImageFormat(const CString& text) {
    return Lookup(text, {"CentreAligned", "BottomAligned", "Stretched", "Tiled"}, 1, 0);
}
std::uint32_t HorzImageFormat(const CString& text) {
    return Lookup(text, {"CentreAligned", "RightAligned", "Stretched", "Tiled"}, 1, 0);
}
std::uint32_t VertAlignment(const CString& text) {
    return Lookup(text, {"CentreAligned", "BottomAligned"}, 1, 0);
}
std::uint32_t HorzAlignment(const CString& text) {
    return Lookup(text, {"CentreAligned", "RightAligned"}, 1, 0);
}
std::uint32_t HorzTextFormat(const CString& text) {
    return Lookup(text,
                  {"RightAligned", "CentreAligned", "Justified", "WordWrapLeftAligned",
                   "WordWrapRightAligned", "WordWrapCentreAligned", "WordWrapJustified"},
                  1, 0);
}

}  // namespace FacText

namespace {

bool IsVertical(std::uint32_t type) {
    return type == E_DT_TOP_EDGE || type == E_DT_Y_POSITION || type == E_DT_BOTTOM_EDGE ||
           type == E_DT_HEIGHT || type == E_DT_Y_OFFSET;
}

[[noreturn]] void Throw(const char* message) {
    throw CGenericException(StringFromUTF8(message));
}

[[noreturn]] void ThrowInvalid(const char* message) {
    throw CInvalidRequestException(StringFromUTF8(message));
}

}  // namespace

// --- the chain ---

CBaseDim::~CBaseDim() {
    delete m_pOperand;
}

void CBaseDim::SetOperand(const CBaseDim* operand) {
    CBaseDim* copy = operand != nullptr ? operand->Clone() : nullptr;
    delete m_pOperand;
    m_pOperand = copy;
}

CBaseDim* CBaseDim::Clone() const {
    CBaseDim* copy = Clone_impl();
    copy->m_nOperator = m_nOperator;
    copy->SetOperand(m_pOperand);
    return copy;
}

float CBaseDim::Apply(float v, float w) const {
    switch (m_nOperator) {
        case E_DOP_ADD:
            return v + w;
        case E_DOP_SUBTRACT:
            return v - w;
        case E_DOP_MULTIPLY:
            return v * w;
        case E_DOP_DIVIDE:
            return v / w;
        default:
            return v;
    }
}

float CBaseDim::GetValue(const CWindow& window) const {
    const float v = GetValue_impl(window);
    return m_pOperand == nullptr ? v : Apply(v, m_pOperand->GetValue(window));
}

float CBaseDim::GetValue(const CWindow& window, const CRect& container) const {
    const float v = GetValue_impl(window, container);
    return m_pOperand == nullptr ? v : Apply(v, m_pOperand->GetValue(window, container));
}

float CBaseDim::GetValue() const {
    const float v = GetValue_impl();
    return m_pOperand == nullptr ? v : Apply(v, m_pOperand->GetValue());
}

// --- kinds ---

CBaseDim* CAbsoluteDim::Clone_impl() const {
    return NewObject<CAbsoluteDim>(m_fValue);
}

float CUnifiedDim::Against(float width, float height) const {
    if (m_nType > E_DT_Y_OFFSET)
        ThrowInvalid("CUnifiedDim::GetValue - unknown or unsupported DimensionType encountered.");
    return m_Value.AsAbsolute(IsVertical(m_nType) ? height : width);
}

float CUnifiedDim::GetValue_impl(const CWindow& window, const CRect& container) const {
    (void)window;
    return Against(container.Width(), container.Height());
}

float CUnifiedDim::GetValue_impl(const CWindow& window) const {
    const CSize size = window.GetPixelSize();
    return Against(size.width, size.height);
}

float CUnifiedDim::GetValue_impl() const {
    Throw("CUnifiedDim::GetValue - no window parameter.");
}

CBaseDim* CUnifiedDim::Clone_impl() const {
    return NewObject<CUnifiedDim>(m_Value, m_nType);
}

float CImageDim::GetValue_impl() const {
    const CImage& image = *CImageSetManager::GetSingleton().GetImageSet(m_strImageSet)->GetImage(m_strImage);
    const CRect& source = image.GetSourceArea();
    switch (m_nType) {
        case E_DT_LEFT_EDGE:
        case E_DT_X_POSITION:
            return source.left;
        case E_DT_TOP_EDGE:
        case E_DT_Y_POSITION:
            return source.top;
        case E_DT_RIGHT_EDGE:
            return source.right;
        case E_DT_BOTTOM_EDGE:
            return source.bottom;
        case E_DT_WIDTH:
            return image.GetWidth();
        case E_DT_HEIGHT:
            return image.GetHeight();
        case E_DT_X_OFFSET:
            return image.GetOffsetX();
        case E_DT_Y_OFFSET:
            return image.GetOffsetY();
        default:
            ThrowInvalid("CImageDim::GetValue - unknown or unsupported DimensionType encountered.");
    }
}

CBaseDim* CImageDim::Clone_impl() const {
    return NewObject<CImageDim>(m_strImageSet, m_strImage, m_nType);
}

const CWindow& FacTargetWindow(const CWindow& window, const CString& suffix) {
    if (suffix.empty()) return window;
    return *CWindowManager::GetSingleton().GetWindow(window.GetName() + suffix);
}

float CWidgetDim::GetValue_impl(const CWindow& window) const {
    const CWindow& target = FacTargetWindow(window, m_strSuffix);
    const CSize parent = target.GetParentPixelSize();
    const CURect& area = target.GetArea();
    switch (m_nType) {
        case E_DT_LEFT_EDGE:
        case E_DT_X_POSITION:
            return area.min.x.AsAbsolute(parent.width);
        case E_DT_TOP_EDGE:
        case E_DT_Y_POSITION:
            return area.min.y.AsAbsolute(parent.height);
        case E_DT_RIGHT_EDGE:
            return area.max.x.AsAbsolute(parent.width);
        case E_DT_BOTTOM_EDGE:
            return area.max.y.AsAbsolute(parent.height);
        case E_DT_WIDTH:
            return target.GetPixelSize().width;
        case E_DT_HEIGHT:
            return target.GetPixelSize().height;
        case E_DT_X_OFFSET:
            Throw("CWigetDim::GetValue - Nonsensical DimensionType of E_DT_X_OFFSET specified.");
        case E_DT_Y_OFFSET:
            Throw("CWigetDim::GetValue - Nonsensical DimensionType of E_DT_Y_OFFSET specified.");
        default:
            ThrowInvalid("CWidgetDim::GetValue - unknown or unsupported DimensionType encountered.");
    }
}

float CWidgetDim::GetValue_impl() const {
    Throw("CWidgetDim::GetValue - no window parameter.");
}

CBaseDim* CWidgetDim::Clone_impl() const {
    return NewObject<CWidgetDim>(m_strSuffix, m_nType);
}

float CFontDim::GetValue_impl(const CWindow& window) const {
    const CWindow& target = FacTargetWindow(window, m_strSuffix);
    const CFont* font =
        m_strFont.empty() ? target.GetFont(true) : CFontManager::GetSingleton().GetFont(m_strFont);
    if (font == nullptr) return m_fPadding;
    switch (m_nMetric) {
        case E_FMT_LINE_SPACING:
            return m_fPadding + LineAdvance(*font);
        case E_FMT_BASELINE:
            return m_fPadding + font->GetTopPad() + font->GetBaseline();
        case E_FMT_HORZ_EXTENT:
            return m_fPadding + TextExtent(*font, m_strText.empty() ? target.GetText() : m_strText);
        default:
            ThrowInvalid("CFontDim::GetValue - unknown or unsupported EFontMetricType encountered.");
    }
}

float CFontDim::GetValue_impl() const {
    Throw("CFontDim::GetValue - no window parameter.");
}

CBaseDim* CFontDim::Clone_impl() const {
    return NewObject<CFontDim>(m_strSuffix, m_strFont, m_strText, m_nMetric, m_fPadding);
}

float CPropertyDim::GetValue_impl(const CWindow& window) const {
    return CPropertyHelper::StringToFloat(FacTargetWindow(window, m_strSuffix).GetProperty(m_strProperty));
}

float CPropertyDim::GetValue_impl() const {
    Throw("CPropertyDim::GetValue - no window parameter.");
}

CBaseDim* CPropertyDim::Clone_impl() const {
    return NewObject<CPropertyDim>(m_strSuffix, m_strProperty);
}

// --- holders and areas ---

CFacDimension::CFacDimension(const CFacDimension& other)
    : m_pDim(other.m_pDim ? other.m_pDim->Clone() : nullptr), m_nType(other.m_nType) {}

CFacDimension& CFacDimension::operator=(const CFacDimension& other) {
    if (this == &other) return *this;
    CBaseDim* copy = other.m_pDim ? other.m_pDim->Clone() : nullptr;
    delete m_pDim;
    m_pDim = copy;
    m_nType = other.m_nType;
    return *this;
}

CFacDimension::~CFacDimension() {
    delete m_pDim;
}

namespace {

void CheckSlot(const CFacDimension& slot, std::uint32_t a, std::uint32_t b) {
    if (slot.GetBaseDimension() == nullptr || (slot.GetDimensionType() != a && slot.GetDimensionType() != b))
        ORVOGUI_ASSERT(false);
}

CRect FromProperty(const CWindow& window, const CString& property) {
    const CURect area = CPropertyHelper::StringToURect(window.GetProperty(property));
    const CSize size = window.GetPixelSize();
    return CRect(area.min.x.AsAbsolute(size.width), area.min.y.AsAbsolute(size.height),
                 area.max.x.AsAbsolute(size.width), area.max.y.AsAbsolute(size.height));
}

}  // namespace

CRect CFacArea::GetPixelRect(const CWindow& window) const {
    return Offset(window, Evaluate(window));
}

CRect CFacArea::GetPixelRect(const CWindow& window, const CRect& container) const {
    return Offset(window, Evaluate(window, container));
}

CRect CFacArea::Offset(const CWindow& window, CRect rect) const {
    if (const CVector2* offset = window.GetCompAreaOfs(this)) return rect.Offset(*offset);
    return rect;
}

CRect CFacArea::Evaluate(const CWindow& window) const {
    if (!m_strAreaProperty.empty()) return FromProperty(window, m_strAreaProperty);
    CheckSlot(m_Left, E_DT_LEFT_EDGE, E_DT_X_POSITION);
    CheckSlot(m_Top, E_DT_TOP_EDGE, E_DT_Y_POSITION);
    CheckSlot(m_RightOrWidth, E_DT_RIGHT_EDGE, E_DT_WIDTH);
    CheckSlot(m_BottomOrHeight, E_DT_BOTTOM_EDGE, E_DT_HEIGHT);
    CRect rect;
    rect.left = m_Left.GetBaseDimension()->GetValue(window);
    rect.top = m_Top.GetBaseDimension()->GetValue(window);
    rect.right = m_RightOrWidth.GetBaseDimension()->GetValue(window);
    if (m_RightOrWidth.GetDimensionType() == E_DT_WIDTH) rect.right += rect.left;
    rect.bottom = m_BottomOrHeight.GetBaseDimension()->GetValue(window);
    if (m_BottomOrHeight.GetDimensionType() == E_DT_HEIGHT) rect.bottom += rect.top;
    return rect;
}

CRect CFacArea::Evaluate(const CWindow& window, const CRect& container) const {
    if (!m_strAreaProperty.empty()) return FromProperty(window, m_strAreaProperty);
    CheckSlot(m_Left, E_DT_LEFT_EDGE, E_DT_X_POSITION);
    CheckSlot(m_Top, E_DT_TOP_EDGE, E_DT_Y_POSITION);
    CheckSlot(m_RightOrWidth, E_DT_RIGHT_EDGE, E_DT_WIDTH);
    CheckSlot(m_BottomOrHeight, E_DT_BOTTOM_EDGE, E_DT_HEIGHT);
    CRect rect;
    rect.left = m_Left.GetBaseDimension()->GetValue(window, container) + container.left;
    rect.top = m_Top.GetBaseDimension()->GetValue(window, container) + container.top;
    rect.right = m_RightOrWidth.GetBaseDimension()->GetValue(window, container) +
                 (m_RightOrWidth.GetDimensionType() == E_DT_WIDTH ? rect.left : container.left);
    rect.bottom = m_BottomOrHeight.GetBaseDimension()->GetValue(window, container) +
                  (m_BottomOrHeight.GetDimensionType() == E_DT_HEIGHT ? rect.top : container.top);
    return rect;
}

// --- property definitions ---

void CPropertyDefinitionBase::Set(CPropertyReceiver* receiver, const CString&) {
    if (!m_bNotify) return;
    CWindow* window = static_cast<CWindow*>(receiver);
    if (m_bLayoutOnWrite) window->PerformChildWindowLayout();
    if (m_bRedrawOnWrite) window->RequestRedraw();
}

CPropertyDefinition::CPropertyDefinition(const CString& name, const CString& initial, bool redraw,
                                         bool layout)
    : CPropertyDefinitionBase(
          name, StringFromUTF8("Facade custom property definition - Get/Set a named user string."), initial,
          redraw, layout),
      m_strUserKey(name + StringFromUTF8("__FAC_AUTO_PROP__")) {}

CString CPropertyDefinition::Get(const CPropertyReceiver* receiver) const {
    return static_cast<const CWindow*>(receiver)->GetUserString(m_strUserKey);
}

void CPropertyDefinition::Set(CPropertyReceiver* receiver, const CString& value) {
    static_cast<CWindow*>(receiver)->SetUserString(m_strUserKey, value);
    CPropertyDefinitionBase::Set(receiver, value);
}

CPropertyLinkDefinition::CPropertyLinkDefinition(const CString& name, const CString& suffix,
                                                 const CString& target, const CString& initial, bool redraw,
                                                 bool layout)
    : CPropertyDefinitionBase(
          name,
          StringFromUTF8("Facade property link definition - links a property on this window to "
                         "another defined on a child window."),
          initial, redraw, layout),
      m_strSuffix(suffix),
      m_strTarget(target) {}

CString CPropertyLinkDefinition::Get(const CPropertyReceiver* receiver) const {
    return FacTargetWindow(*static_cast<const CWindow*>(receiver), m_strSuffix).GetProperty(TargetProperty());
}

void CPropertyLinkDefinition::Set(CPropertyReceiver* receiver, const CString& value) {
    CWindow& target = const_cast<CWindow&>(FacTargetWindow(*static_cast<CWindow*>(receiver), m_strSuffix));
    target.SetProperty(TargetProperty(), value);
    CPropertyDefinitionBase::Set(receiver, value);
}

}  // namespace ORVOGUI
