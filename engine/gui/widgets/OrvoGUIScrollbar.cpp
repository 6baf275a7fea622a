/*
 * Keeps a scroll position within its range and turns track clicks, button presses, wheel turns and
 * thumb drags into changes of it. Each of these inputs ends in CScrollbar::SetScrollPosition,
 * which clamps the value, has the subclass place the thumb and then fires an event if the value
 * changed. COrvoScrollbar supplies the geometry in both directions: UpdateThumb turns the position
 * into a thumb place, GetValueFromThumb turns a dragged thumb back into a position. The child
 * windows are looked up by name at each use, so they must exist before CScrollbar::Initialise
 * runs.
 */
#include "widgets/OrvoGUIScrollbar.h"

#include <algorithm>

#include "OrvoGUIException.h"
#include "OrvoGUIWindowManager.h"
#include "widgets/OrvoGUIFacLook.h"
#include "widgets/OrvoGUIWidgetText.h"

namespace ORVOGUI {

namespace {
CWindow* Child(const CWindow& owner, const char* suffix) {
    return CWindowManager::GetSingleton().GetWindow(owner.GetName() + StringFromUTF8(suffix));
}
}  // namespace

CScrollbar::CScrollbar(const CString& type, const CString& name) : CWindow(type, name) {
    for (const char* event :
         {"ScrollPosChanged", "ThumbTrackStarted", "ThumbTrackEnded", "ScrollConfigChanged"})
        AddEvent(StringFromUTF8(event));
}

CScrollbar::~CScrollbar() = default;

void CScrollbar::Fire(const char* name, CWindowEventArgs& e) {
    FireEvent(StringFromUTF8(name), e, StringFromUTF8("Scrollbar"));
}
void CScrollbar::OnScrollPosChanged(CWindowEventArgs& e) {
    Fire("ScrollPosChanged", e);
}
void CScrollbar::OnScrollConfigChanged(CWindowEventArgs& e) {
    Fire("ScrollConfigChanged", e);
}
void CScrollbar::OnThumbTrackStarted(CWindowEventArgs& e) {
    Fire("ThumbTrackStarted", e);
}
void CScrollbar::OnThumbTrackEnded(CWindowEventArgs& e) {
    Fire("ThumbTrackEnded", e);
}

// The cast is unchecked: whatever window carries this name must really be a CThumb. The same holds
// for the two button getters and CPushButton.
CThumb* CScrollbar::GetThumb() const {
    return static_cast<CThumb*>(Child(*this, "__auto_thumb__"));
}
CPushButton* CScrollbar::GetIncreaseButton() const {
    return static_cast<CPushButton*>(Child(*this, "__auto_incbtn__"));
}
CPushButton* CScrollbar::GetDecreaseButton() const {
    return static_cast<CPushButton*>(Child(*this, "__auto_decbtn__"));
}

// Attaches the three children and subscribes to them; it creates none, so a subclass has to make
// them first. The layout comes last, when all three are attached.
void CScrollbar::Initialise() {
    CThumb* thumb = GetThumb();
    AddChildWindow(thumb);
    thumb->SubscribeEvent("ThumbPosChanged",
                          new CMemberFuncBinder<CScrollbar>(this, &CScrollbar::HandleThumbMoved));
    thumb->SubscribeEvent("ThumbTrackStarted",
                          new CMemberFuncBinder<CScrollbar>(this, &CScrollbar::HandleThumbTrackStarted));
    thumb->SubscribeEvent("ThumbTrackEnded",
                          new CMemberFuncBinder<CScrollbar>(this, &CScrollbar::HandleThumbTrackEnded));
    CWindow* increase = GetIncreaseButton();
    AddChildWindow(increase);
    increase->SubscribeEvent("MouseButtonDown",
                             new CMemberFuncBinder<CScrollbar>(this, &CScrollbar::HandleIncreaseClicked));
    CWindow* decrease = GetDecreaseButton();
    AddChildWindow(decrease);
    decrease->SubscribeEvent("MouseButtonDown",
                             new CMemberFuncBinder<CScrollbar>(this, &CScrollbar::HandleDecreaseClicked));
    PerformChildWindowLayout();
}

// The thumb has already moved when this runs, so the position is read back from it.
// SetScrollPosition then places the thumb again, which puts it at the clamped position.
bool CScrollbar::HandleThumbMoved(const CEventArgs&) {
    SetScrollPosition(GetValueFromThumb());
    return true;
}
// Fires the bar's own event with the bar as its window, so that subscribers need not know the
// thumb.
bool CScrollbar::HandleThumbTrackStarted(const CEventArgs&) {
    CWindowEventArgs args(this);
    OnThumbTrackStarted(args);
    return true;
}
bool CScrollbar::HandleThumbTrackEnded(const CEventArgs&) {
    CWindowEventArgs args(this);
    OnThumbTrackEnded(args);
    return true;
}
// Returns false for buttons other than the left one, leaving the press unhandled. The cast relies
// on the subscription to "MouseButtonDown", whose arguments are CMouseEventArgs.
bool CScrollbar::HandleIncreaseClicked(const CEventArgs& e) {
    if (static_cast<const CMouseEventArgs&>(e).m_nButton != 0) return false;
    SetScrollPosition(m_fPosition + m_fIncStep);
    return true;
}
bool CScrollbar::HandleDecreaseClicked(const CEventArgs& e) {
    if (static_cast<const CMouseEventArgs&>(e).m_nButton != 0) return false;
    SetScrollPosition(m_fPosition - m_fDecStep);
    return true;
}

// Negative sizes count as 0, and an unchanged size does nothing. A shrinking document can lower
// m_fPosition inside COrvoScrollbar::UpdateThumb; this method itself then reports
// ScrollConfigChanged and not ScrollPosChanged.
void CScrollbar::SetDocumentSize(float size) {
    size = std::max(size, 0.0f);
    if (size == m_fDocumentSize) return;
    m_fDocumentSize = size;
    UpdateThumb();
    CWindowEventArgs args(this);
    OnScrollConfigChanged(args);
}

void CScrollbar::SetPageSize(float size) {
    size = std::max(size, 0.0f);
    if (size == m_fPageSize) return;
    m_fPageSize = size;
    UpdateThumb();
    CWindowEventArgs args(this);
    OnScrollConfigChanged(args);
}

// A kind other than E_SBT_DEC and E_SBT_INC sets both steps. Setting an equal value fires nothing,
// which callers that set the steps repeatedly, such as the multi-line edit box while drawing,
// depend on.
void CScrollbar::SetStepSize(float size, int kind) {
    size = std::max(size, 0.0f);
    if (kind == E_SBT_DEC) {
        if (m_fDecStep == size) return;
        m_fDecStep = size;
    } else if (kind == E_SBT_INC) {
        if (m_fIncStep == size) return;
        m_fIncStep = size;
    } else {
        if (m_fDecStep == size && m_fIncStep == size) return;
        m_fDecStep = m_fIncStep = size;
    }
    CWindowEventArgs args(this);
    OnScrollConfigChanged(args);
}

// The thumb is not updated, because its place does not depend on the overlap.
void CScrollbar::SetOverlapSize(float size) {
    size = std::max(size, 0.0f);
    if (size == m_fOverlapSize) return;
    m_fOverlapSize = size;
    CWindowEventArgs args(this);
    OnScrollConfigChanged(args);
}

void CScrollbar::SetScrollPosition(float position) {
    const float maximum = std::max(m_fDocumentSize - m_fPageSize, 0.0f);
    // With document 500 and page 100 the maximum is 400, so 450 becomes 400 and -20 becomes 0. A
    // page larger than the document leaves 0 as the only position.
    position = std::min(std::max(position, 0.0f), maximum);
    const float old = m_fPosition;
    m_fPosition = position;
    // Runs even when the value is unchanged, so a thumb dragged out of place is put back. It reads
    // m_fPosition, which must therefore be stored before; the event follows last, when value and
    // thumb agree.
    UpdateThumb();
    if (position != old) {
        CWindowEventArgs args(this);
        OnScrollPosChanged(args);
    }
}

// A click beside the thumb scrolls by a page less the overlap: page 100, overlap 10 and position
// 50 give 140 after a click past the thumb. The overlap is checked at such a click, not when it is
// set.
void CScrollbar::OnMouseButtonDown(CMouseEventArgs& e) {
    CWindow::OnMouseButtonDown(e);
    if (e.m_nButton != 0) return;
    const float direction = GetAdjustDirectionFromPoint(e.m_Position);
    if (direction != 0.0f) {
        if (m_fPageSize < m_fOverlapSize)
            throw CGenericException(StringFromUTF8("CScrollbar::OnMouseButtonDown - invalid overlap size."));
        SetScrollPosition(m_fPosition + direction * (m_fPageSize - m_fOverlapSize));
    }
    e.m_bHandled = true;
}

void CScrollbar::OnMouseWheel(CMouseEventArgs& e) {
    CWindow::OnMouseWheel(e);
    // The sign is turned round: a positive wheel change moves towards 0. A change of 2 with a
    // decrease step of 15 scrolls by -30.
    const float amount = -e.m_fWheelChange;
    const float step = amount >= 0.0f ? m_fIncStep : m_fDecStep;
    SetScrollPosition(m_fPosition + amount * step);
    e.m_bHandled = true;
}

bool CScrollbar::TestClassName(const CString& className) const {
    return StringEqualsText(className, "CScrollbar") || StringEqualsText(className, "CWindow");
}

// --- the widget set's scroll bar ---

namespace {
OrvoScrollbarProperties::CVerticalScrollbar& VerticalProperty() {
    // One property object serves every scroll bar. It keeps no state of its own, and being static
    // it outlives the call that hands its address to the window.
    static OrvoScrollbarProperties::CVerticalScrollbar property;
    return property;
}
}  // namespace

COrvoScrollbar::COrvoScrollbar(const CString& type, const CString& name) : CScrollbar(type, name) {
    AddProperty(&VerticalProperty());
}

CRect COrvoScrollbar::GetThumbTrackArea() const {
    CRect area;
    if (GetLookArea(*this, StringFromUTF8("ThumbTrackArea"), area)) return area;
    const CSize size = GetPixelSize();
    // The ends are left to the square buttons: a vertical bar of 20 x 200 has its track from 20 to
    // 180. The max keeps a bar shorter than two buttons from getting a track of negative length.
    if (m_bVertical) return CRect(0, size.width, size.width, std::max(size.width, size.height - size.width));
    return CRect(size.height, 0, std::max(size.height, size.width - size.height), size.height);
}

// The default layout depends on the direction, so it is redone; a bar with a look just stores the
// flag.
void COrvoScrollbar::SetVertical(bool vertical) {
    m_bVertical = vertical;
    if (GetLookNFeel().empty()) LayoutDefaultChildren();
}

void COrvoScrollbar::UpdateThumb() {
    // The bar can be sized or configured before Initialise has made the thumb; there is nothing to
    // place then.
    if (!CWindowManager::GetSingleton().IsWindowPresent(GetName() + StringFromUTF8("__auto_thumb__"))) return;
    CThumb* thumb = GetThumb();
    const CRect area = GetThumbTrackArea();
    const CSize size = GetPixelSize();
    float range = m_fDocumentSize - m_fPageSize;
    if (range <= 0.0f) {
        m_fPosition = 0.0f;
        // When everything fits, the position is 0 and the range of 1 merely avoids a division by
        // zero below.
        range = 1.0f;
    } else {
        m_fPosition = std::min(m_fPosition, range);
    }
    const CSize thumbSize = thumb->GetPixelSize();
    CUVector2 position = thumb->GetArea().min;
    if (m_bVertical) {
        if (size.height <= 0.0f) return;
        const float free = std::max(area.Height() - thumbSize.height, 0.0f);
        // The range and the place are fractions of the bar's size. For a 20 x 200 bar with track
        // 20 to 180, a thumb of 20, scroll range 400 and position 100: free is 140, the range is
        // 0.1 to 0.8 and the thumb's top is (20 + 140 * 100 / 400) / 200 = 0.275.
        thumb->SetVertRange(area.top / size.height, (area.top + free) / size.height);
        position.x = CUDim(0.0f, area.left);
        position.y = CUDim((area.top + free * m_fPosition / range) / size.height, 0.0f);
    } else {
        if (size.width <= 0.0f) return;
        const float free = std::max(area.Width() - thumbSize.width, 0.0f);
        thumb->SetHorzRange(area.left / size.width, (area.left + free) / size.width);
        position.x = CUDim((area.left + free * m_fPosition / range) / size.width, 0.0f);
        position.y = CUDim(0.0f, area.top);
    }
    thumb->SetPosition(position);
}

// The inverse of UpdateThumb: in its example the thumb's top at 55 gives an offset of 35, and 35 /
// (140 / 400) is 100 again. Both must use the same track and free length, or a drag would make the
// thumb jump.
float COrvoScrollbar::GetValueFromThumb() const {
    const CThumb* thumb = GetThumb();
    const CRect area = GetThumbTrackArea();
    const CSize size = GetPixelSize();
    const float range = m_fDocumentSize - m_fPageSize;
    if (range <= 0.0f) return 0.0f;
    const CVector2 at = thumb->GetArea().min.AsAbsolute(size);
    const CSize thumbSize = thumb->GetPixelSize();
    const float free = m_bVertical ? area.Height() - thumbSize.height : area.Width() - thumbSize.width;
    // A thumb that fills the track cannot express a position, and dividing by free / range would
    // fail.
    if (free <= 0.0f) return 0.0f;
    const float offset = m_bVertical ? at.y - area.top : at.x - area.left;
    return offset / (free / range);
}

// The point and the thumb's rectangle are both in screen coordinates. The thumb's edges count as
// the thumb, giving 0 and so no page scroll.
float COrvoScrollbar::GetAdjustDirectionFromPoint(const CVector2& point) const {
    const CRect rect = GetThumb()->GetUnclippedPixelRect();
    const float p = m_bVertical ? point.y : point.x;
    const float nearEdge = m_bVertical ? rect.top : rect.left;
    const float farEdge = m_bVertical ? rect.bottom : rect.right;
    if (p > farEdge) return 1.0f;
    if (p < nearEdge) return -1.0f;
    return 0.0f;
}

void COrvoScrollbar::PopulateRenderCache() {
    DrawLookState(*this, StringFromUTF8(IsDisabled() ? "Disabled" : "Enabled"));
}

namespace OrvoScrollbarProperties {

CVerticalScrollbar::CVerticalScrollbar()
    : CProperty(
          StringFromUTF8("VerticalScrollbar"),
          StringFromUTF8("Property to Get/Set whether the Scrollbar operates in the vertical direction.  "
                         "Value is either \"True\" or \"False\"."),
          StringFromUTF8("False")) {}

CString CVerticalScrollbar::Get(const CPropertyReceiver* receiver) const {
    return CPropertyHelper::BoolToString(static_cast<const COrvoScrollbar*>(receiver)->IsVertical());
}

// Goes through SetVertical rather than the flag, so that the default children are laid out anew.
void CVerticalScrollbar::Set(CPropertyReceiver* receiver, const CString& value) {
    static_cast<COrvoScrollbar*>(receiver)->SetVertical(CPropertyHelper::StringToBool(value));
}

}  // namespace OrvoScrollbarProperties

}  // namespace ORVOGUI
