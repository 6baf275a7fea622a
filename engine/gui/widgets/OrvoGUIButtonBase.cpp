/*
 * Turns raw mouse events into hover, click and drag behaviour. A left press asks for input
 * capture, and only a granted capture sets the pushed state or starts a drag. The release gives
 * capture back, and the capture-lost handlers clear pushed and dragging, so a press cut short by
 * another window ends the same way as a normal one. Most handlers run the parent class's version
 * first; the push button's release runs it last, because the pushed state does not outlive the
 * capture.
 */
#include "widgets/OrvoGUIButtonBase.h"

#include <algorithm>

#include "OrvoGUIMouseCursor.h"
#include "OrvoGUISystem.h"
#include "widgets/OrvoGUIWidgetText.h"

namespace ORVOGUI {

namespace {

// The class tests below list their ancestors by hand, so a class put into the hierarchy must also
// be added to the lists of those derived from it.
bool IsOneOf(const CString& name, std::initializer_list<const char*> names) {
    for (const char* candidate : names)
        if (StringEqualsText(name, candidate)) return true;
    return false;
}

}  // namespace

CButtonBase::CButtonBase(const CString& type, const CString& name) : CWindow(type, name) {}
CButtonBase::~CButtonBase() = default;

// Compares window identity, so a child lying over the button at that point makes this false.
// Without a system or a sheet it is also false, and the button then neither hovers nor clicks.
bool CButtonBase::IsTopAt(const CVector2& position) const {
    CSystem* system = CSystem::GetSingletonPtr();
    CWindow* sheet = system != nullptr ? system->GetGUISheet() : nullptr;
    return sheet != nullptr && sheet->GetChildAtPosition(position) == this;
}

void CButtonBase::UpdateInternalState(const CVector2& position) {
    const bool old = m_bHovering;
    m_bHovering = false;
    CWindow* capture = GetCaptureWindow();
    // Capture held by another window blocks hovering even with the pointer over the button. The
    // button's own capture does not, so a pressed button still drops and regains its hover state
    // as the pointer leaves and returns.
    if (capture == nullptr || capture == this) m_bHovering = IsTopAt(position);
    if (m_bHovering != old) RequestRedraw();
}

void CButtonBase::OnCaptureLost(CWindowEventArgs& e) {
    CWindow::OnCaptureLost(e);
    m_bPushed = false;
    // This event carries no mouse position, so the cursor's own is used; without a cursor the
    // hover state stays as it was.
    if (CMouseCursor* cursor = CMouseCursor::GetSingletonPtr()) UpdateInternalState(cursor->GetPosition());
    // Needed even when hovering is unchanged, because the pushed state may have been cleared.
    RequestRedraw();
    e.m_bHandled = true;
}

void CButtonBase::OnMouseLeave(CMouseEventArgs& e) {
    CWindow::OnMouseLeave(e);
    m_bHovering = false;
    RequestRedraw();
    e.m_bHandled = true;
}

void CButtonBase::OnMouseMove(CMouseEventArgs& e) {
    CWindow::OnMouseMove(e);
    UpdateInternalState(e.m_Position);
    e.m_bHandled = true;
}

void CButtonBase::OnMouseButtonDown(CMouseEventArgs& e) {
    CWindow::OnMouseButtonDown(e);
    if (e.m_nButton != 0) return;
    // Pushed is tied to a granted capture because losing capture is what clears it; the press
    // counts as handled even when capture is refused.
    if (CaptureInput()) {
        m_bPushed = true;
        UpdateInternalState(e.m_Position);
        RequestRedraw();
    }
    e.m_bHandled = true;
}

// The release step without the click test, which lets the push button make its decision first and
// then finish from here.
void CButtonBase::ButtonBaseMouseButtonUp(CMouseEventArgs& e) {
    CWindow::OnMouseButtonUp(e);
    if (e.m_nButton != 0) return;
    ReleaseInput();
    e.m_bHandled = true;
}

void CButtonBase::OnMouseButtonUp(CMouseEventArgs& e) {
    ButtonBaseMouseButtonUp(e);
}

bool CButtonBase::TestClassName(const CString& className) const {
    return IsOneOf(className, {"CButtonBase", "CWindow"});
}

CPushButton::CPushButton(const CString& type, const CString& name) : CButtonBase(type, name) {
    AddEvent(StringFromUTF8("Clicked"));
}

void CPushButton::OnMouseButtonUp(CMouseEventArgs& e) {
    // The click is settled before capture is released, since that clears the pushed state. A press
    // begun elsewhere never clicks, and a press here released off the button is handled without
    // firing.
    if (e.m_nButton == 0 && m_bPushed) {
        if (IsTopAt(e.m_Position)) {
            CWindowEventArgs args(this);
            OnClicked(args);
        }
        e.m_bHandled = true;
    }
    ButtonBaseMouseButtonUp(e);
}

void CPushButton::OnClicked(CWindowEventArgs& e) {
    FireEvent(StringFromUTF8("Clicked"), e, StringFromUTF8("PushButton"));
}

bool CPushButton::TestClassName(const CString& className) const {
    return IsOneOf(className, {"CPushButton", "CButtonBase", "CWindow"});
}

namespace ThumbProperties {

namespace {

const char* const kHorzHelp =
    "Property to Get/Set the state the setting to free the thumb horizontally.  Value is either \"True\" or "
    "\"False\".";
const char* const kVertHelp =
    "Property to Get/Set the state the setting to free the thumb vertically.  Value is either \"True\" or "
    "\"False\".";

}  // namespace

CHorzFree::CHorzFree()
    : CProperty(StringFromUTF8("HorzFree"), StringFromUTF8(kHorzHelp), StringFromUTF8("False")) {}

// The cast is unchecked here and in the other accessors, so these properties may be added only to
// a CThumb.
CString CHorzFree::Get(const CPropertyReceiver* receiver) const {
    return CPropertyHelper::BoolToString(static_cast<const CThumb*>(receiver)->IsHorzFree());
}

void CHorzFree::Set(CPropertyReceiver* receiver, const CString& value) {
    static_cast<CThumb*>(receiver)->SetHorzFree(CPropertyHelper::StringToBool(value));
}

CVertFree::CVertFree()
    : CProperty(StringFromUTF8("VertFree"), StringFromUTF8(kVertHelp), StringFromUTF8("False")) {}

CString CVertFree::Get(const CPropertyReceiver* receiver) const {
    return CPropertyHelper::BoolToString(static_cast<const CThumb*>(receiver)->IsVertFree());
}

void CVertFree::Set(CPropertyReceiver* receiver, const CString& value) {
    static_cast<CThumb*>(receiver)->SetVertFree(CPropertyHelper::StringToBool(value));
}

}  // namespace ThumbProperties

CThumb::CThumb(const CString& type, const CString& name) : CPushButton(type, name) {
    for (const char* event : {"ThumbPosChanged", "ThumbTrackStarted", "ThumbTrackEnded"})
        AddEvent(StringFromUTF8(event));
    // One shared object of each, serving every thumb.
    static ThumbProperties::CHorzFree horzFree;
    static ThumbProperties::CVertFree vertFree;
    AddProperty(&horzFree);
    AddProperty(&vertFree);
}

namespace {

// Moves one axis of the position to the nearer end of the range when it lies outside.
bool PullIntoRange(CUDim& axis, float parent, float min, float max) {
    // Offset and scale are joined into one fraction of the parent: offset 20 in a parent of 200
    // with scale 0.25 gives 0.35. In a range of 0.5 to 1 the axis then becomes scale 0.5 with
    // offset 0. A parent of size zero leaves the offset out, which avoids the division.
    const float relative = parent != 0.0f ? axis.offset / parent + axis.scale : axis.scale;
    if (relative < min)
        axis = CUDim(min, 0);
    else if (relative > max)
        axis = CUDim(max, 0);
    else
        return false;
    return true;
}

}  // namespace

// Reversed limits are put in order, so (1, 0) is stored as 0 to 1; std::clamp in the drag code
// requires the lower limit first. A thumb moved by the new range does not go through
// OnThumbPosChanged.
void CThumb::SetVertRange(float min, float max) {
    m_fVertMin = std::min(min, max);
    m_fVertMax = std::max(min, max);
    CUVector2 position = GetArea().min;
    if (PullIntoRange(position.y, GetParentPixelSize().height, m_fVertMin, m_fVertMax)) SetPosition(position);
}

void CThumb::SetHorzRange(float min, float max) {
    m_fHorzMin = std::min(min, max);
    m_fHorzMax = std::max(min, max);
    CUVector2 position = GetArea().min;
    if (PullIntoRange(position.x, GetParentPixelSize().width, m_fHorzMin, m_fHorzMax)) SetPosition(position);
}

void CThumb::OnMouseButtonDown(CMouseEventArgs& e) {
    // A window is refused the input while one of its parents is inactive, and a parent that
    // does not rise on a click (a panel's picture) is never made active by one: the thumb makes
    // its parents active, as a rise does, so that the drag it starts follows the pointer and
    // ends with the release wherever they happen.
    if (e.m_nButton == 0 && !IsActive()) MoveToFront_impl(false);
    CPushButton::OnMouseButtonDown(e);
    // The button's press handler may have been refused capture, and a drag begun without it would
    // have no capture loss to end it.
    if (e.m_nButton != 0 || !IsCapturedByThis()) return;
    m_bBeingDragged = true;
    // The grabbed spot is kept in the thumb's own coordinates, so that spot stays under the
    // pointer during the drag.
    m_DragPoint = ScreenToWindow(*this, e.m_Position);
    CWindowEventArgs args(this);
    OnThumbTrackStarted(args);
    e.m_bHandled = true;
}

void CThumb::OnMouseMove(CMouseEventArgs& e) {
    CPushButton::OnMouseMove(e);
    if (!m_bBeingDragged) return;
    // Measured against the thumb where it is now, so the difference is just the movement still to
    // be made. With the grab at 5 and the pointer at 25 in a parent 200 wide, the scale grows by
    // 0.1; once moved, the same pointer reads 5 again and adds nothing.
    const CVector2 point = ScreenToWindow(*this, e.m_Position);
    const CSize parent = GetParentPixelSize();
    const CUVector2 old = GetArea().min;
    CUVector2 position = old;
    // The thumb is placed by the scale of its position (a fraction of its parent), which the
    // movement shifts within the range.
    if (m_bHorzFree && parent.width > 0.0f)
        position.x.scale =
            std::clamp(old.x.scale + (point.x - m_DragPoint.x) / parent.width, m_fHorzMin, m_fHorzMax);
    if (m_bVertFree && parent.height > 0.0f)
        position.y.scale =
            std::clamp(old.y.scale + (point.y - m_DragPoint.y) / parent.height, m_fVertMin, m_fVertMax);
    // Movement along a locked axis, or against the end of the range, leaves the position equal and
    // fires nothing.
    if (position != old) {
        SetPosition(position);
        // Without hot tracking the new position is announced only when the drag ends.
        if (m_bHotTrack) {
            CWindowEventArgs args(this);
            OnThumbPosChanged(args);
        }
    }
    e.m_bHandled = true;
}

void CThumb::OnCaptureLost(CWindowEventArgs& e) {
    CPushButton::OnCaptureLost(e);
    if (!m_bBeingDragged) return;
    // Cleared before the events, so their subscribers already see the drag as over. The end of
    // tracking comes first, then a position event that is sent even if the thumb never moved.
    m_bBeingDragged = false;
    CWindowEventArgs ended(this);
    OnThumbTrackEnded(ended);
    CWindowEventArgs moved(this);
    OnThumbPosChanged(moved);
}

void CThumb::OnThumbPosChanged(CWindowEventArgs& e) {
    FireEvent(StringFromUTF8("ThumbPosChanged"), e, StringFromUTF8("Thumb"));
}
void CThumb::OnThumbTrackStarted(CWindowEventArgs& e) {
    FireEvent(StringFromUTF8("ThumbTrackStarted"), e, StringFromUTF8("Thumb"));
}
void CThumb::OnThumbTrackEnded(CWindowEventArgs& e) {
    FireEvent(StringFromUTF8("ThumbTrackEnded"), e, StringFromUTF8("Thumb"));
}

bool CThumb::TestClassName(const CString& className) const {
    return IsOneOf(className, {"CThumb", "CPushButton", "CButtonBase", "CWindow"});
}

}  // namespace ORVOGUI
