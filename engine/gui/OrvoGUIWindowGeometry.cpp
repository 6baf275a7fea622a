// Window geometry: unified area to pixel size and screen position, clipping rectangles, the
// hit test and base-point alignment.

#include "OrvoGUIException.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWindow.h"

namespace ORVOGUI {

namespace {

// Callers need a CSystem with a renderer in place. That includes setting the area of a child
// window, since the size limits are taken from the display.
CRenderer& Renderer() {
    return *CSystem::GetSingleton().GetRenderer();
}

// Shift that alignment adds to a window's own position: 1 centres it and 2 puts it at the far
// edge. For a base of 800 and a window of 200 these give 300 and 600.
float AlignmentTerm(std::int32_t alignment, float base, float own) {
    if (alignment == 1) return (base - own) * 0.5f;
    if (alignment == 2) return base - own;
    return 0.0f;
}

// The base point of a rectangle given by its left, top, width and height.
CVector2 BasePointOf(EBasePoint point, float left, float top, float width, float height) {
    // Points 1 to 9 run down the columns, three to a column. Point 6 gives column 1 and row 2, the
    // middle of the bottom edge.
    const int column = (int(point) - 1) / 3;
    const int row = (int(point) - 1) % 3;
    const float x = column == 0 ? left : column == 1 ? left + width * 0.5f : left + width;
    const float y = row == 0 ? top : row == 1 ? top + height * 0.5f : top + height;
    return CVector2(x, y);
}

}  // namespace

CSize CWindow::GetParentPixelSize() const {
    if (m_pParent != nullptr) return m_pParent->GetPixelSize();
    return Renderer().GetDisplaySize();
}

// Recurses up the parents, each level adding its own offset in pixels, so a window without a
// parent is measured from the screen origin.
CVector2 CWindow::GetScreenPosition() const {
    const CSize base = GetParentPixelSize();
    CVector2 position = m_pParent != nullptr ? m_pParent->GetScreenPosition() : CVector2();
    position.x +=
        m_Area.min.x.AsAbsolute(base.width) + AlignmentTerm(m_nHorzAlign, base.width, m_fPixelWidth);
    position.y +=
        m_Area.min.y.AsAbsolute(base.height) + AlignmentTerm(m_nVertAlign, base.height, m_fPixelHeight);
    return position;
}

CRect WindowToScreen(const CWindow& window, const CRect& rect) {
    return rect.Offset(window.GetScreenPosition());
}

CVector2 ScreenToWindow(const CWindow& window, const CVector2& point) {
    const CVector2 origin = window.GetScreenPosition();
    return CVector2(point.x - origin.x, point.y - origin.y);
}

float ScreenToWindowX(const CWindow& window, float x) {
    return x - window.GetScreenPosition().x;
}

CRect CWindow::GetUnclippedPixelRect() const {
    return WindowToScreen(*this, CRect(0.0f, 0.0f, m_fPixelWidth, m_fPixelHeight));
}

CRect CWindow::GetUnclippedInnerRect() const {
    return GetUnclippedPixelRect();
}

// The parent's inner rectangle is itself clipped, so the recursion applies each ancestor's limits
// until one is not clipped by its parent; that one is cut to the display.
CRect CWindow::GetInnerRect() const {
    if (m_bClippedByParent && m_pParent != nullptr)
        return m_pParent->GetInnerRect().GetIntersection(GetUnclippedInnerRect());
    return GetUnclippedInnerRect().GetIntersection(Renderer().GetDisplayRect());
}

CRect CWindow::GetPixelRect() const {
    if (m_bClippedByParent && m_pParent != nullptr)
        return m_pParent->GetInnerRect().GetIntersection(GetUnclippedPixelRect());
    return GetUnclippedPixelRect().GetIntersection(Renderer().GetDisplayRect());
}

bool CWindow::KeepInsideDisplay() {
    // The unclipped rectangle is needed here, as the clipped one has already lost the part outside
    // the display.
    const CRect rect = GetUnclippedPixelRect();
    const CRect kept = rect.KeptInside(Renderer().GetDisplayRect());
    const float dx = kept.left - rect.left, dy = kept.top - rect.top;
    if (dx == 0.0f && dy == 0.0f) return false;
    // The move goes where the position keeps its value: the share of the parent for a position
    // given as one (as the host gives positions), the pixels otherwise.
    const CSize base = GetParentPixelSize();
    // In a parent 800 wide, a shift of -80 turns a position of scale 0.5 with no offset into scale
    // 0.4, while one with offset 10 keeps its scale and gets offset -70.
    auto moved = [](const CUDim& at, float d, float base) {
        return at.offset == 0.0f && base > 0.0f ? CUDim(at.scale + d / base, 0.0f)
                                                : CUDim(at.scale, at.offset + d);
    };
    SetPosition(CUVector2(moved(m_Area.min.x, dx, base.width), moved(m_Area.min.y, dy, base.height)));
    return true;
}

bool CWindow::IsHit(const CVector2& position) const {
    if (m_bMousePassThrough || !m_bEnabled) return false;
    if (m_pParent != nullptr && m_pParent->IsDisabled(false)) return false;
    // The clipped rectangle is used, so a part of the window cut off by its ancestors cannot be
    // hit.
    const CRect rect = GetPixelRect();
    if (rect.Width() == 0.0f) return false;
    return rect.IsPointInRect(position);
}

void CWindow::SetArea(const CURect& area) {
    SetArea_impl(area.min, area.GetSize());
}
void CWindow::SetPosition(const CUVector2& position) {
    SetArea_impl(position, m_Area.GetSize());
}
void CWindow::SetXPosition(const CUDim& x) {
    SetArea_impl(CUVector2(x, m_Area.min.y), m_Area.GetSize());
}
void CWindow::SetYPosition(const CUDim& y) {
    SetArea_impl(CUVector2(m_Area.min.x, y), m_Area.GetSize());
}
void CWindow::SetSize(const CUVector2& size) {
    SetArea_impl(m_Area.min, size);
}

void CWindow::SetMinSize(const CUVector2& size) {
    m_MinSize = size;
    // Applies the new limit at once. m_Area still holds the size that was asked for, not the
    // limited one, so a window asked to be 100 pixels and held at 150 goes back to 100 when the
    // minimum drops to 50.
    SetArea(m_Area);
}

void CWindow::SetMaxSize(const CUVector2& size) {
    m_MaxSize = size;
    SetArea(m_Area);
}

void CWindow::SetArea_impl(const CUVector2& position, const CUVector2& size, bool topLeftSizing,
                           bool fireEvents) {
    const float oldWidth = m_fPixelWidth;
    const float oldHeight = m_fPixelHeight;
    // The limits are resolved against the display, but the requested size against the parent.
    const CSize display = Renderer().GetDisplaySize();
    const CVector2 minimum = m_MinSize.AsAbsolute(display);
    const CVector2 maximum = m_MaxSize.AsAbsolute(display);
    CVector2 pixels = size.AsAbsolute(GetParentPixelSize());
    // The minimum is tested first, so it wins when it is larger than the maximum.
    if (pixels.x < minimum.x)
        pixels.x = minimum.x;
    else if (pixels.x > maximum.x)
        pixels.x = maximum.x;
    if (pixels.y < minimum.y)
        pixels.y = minimum.y;
    else if (pixels.y > maximum.y)
        pixels.y = maximum.y;
    m_fPixelWidth = pixels.x;
    m_fPixelHeight = pixels.y;
    m_Area.max = m_Area.min + size;
    const bool sized = m_fPixelWidth != oldWidth || m_fPixelHeight != oldHeight;
    bool moved = false;
    // When sizing from the top or left, the position follows only if the pixel size changed.
    // Otherwise a window already at its size limit would slide along instead of staying put.
    if ((!topLeftSizing || sized) && position != m_Area.min) {
        m_Area.SetPosition(position);
        moved = true;
    }
    if (!fireEvents) return;
    CWindowEventArgs args(this);
    if (moved) {
        OnMoved(args);
        // Both events share args, so a handled move must not make the sizing look handled too.
        args.m_bHandled = false;
    }
    if (sized) OnSized(args);
}

void CWindow::SetBasePointAlignment(EBasePoint point) {
    m_eBasePoint = point;
    RecordBasePoint(point);
}

// Takes a snapshot for ApplyBasePointAlignment: the pixel size, and the distance between the
// window's base point and the same point of its parent as a share of the parent's size.
void CWindow::RecordBasePoint(EBasePoint point) {
    m_eAppliedBasePoint = point;
    if (point == E_BP_NONE) return;
    const CSize base = GetParentPixelSize();
    const CVector2 parentOrigin = m_pParent != nullptr ? m_pParent->GetScreenPosition() : CVector2();
    const CRect own = GetUnclippedPixelRect();
    m_fBasePointWidth = own.Width();
    m_fBasePointHeight = own.Height();
    if (point == E_BP_LEFT_TOP) {
        m_BasePointOffset = m_Area.min;
        return;
    }
    // Both sizes are divisors below; written this way the test also refuses NaN.
    if (!(base.width > 0.0f && base.height > 0.0f)) throw CAssertException("OrvoGUIWindow", 916);
    if (int(point) < 1 || int(point) > 9) throw MakeFatalError("OrvoGUIWindow", 968);
    const CVector2 p = BasePointOf(point, own.left, own.top, own.Width(), own.Height());
    const CVector2 q = BasePointOf(point, parentOrigin.x, parentOrigin.y, base.width, base.height);
    // A window 200 wide at 500 in a parent 800 wide at 0 has its centre at 600 against the
    // parent's 400, which records 0.25.
    m_BasePointOffset =
        CUVector2(CUDim((p.x - q.x) / base.width, 0.0f), CUDim((p.y - q.y) / base.height, 0.0f));
}

// Reverses the recorded offset against the parent's present size and returns the window's top left
// corner on screen. If the parent in the example above grows to 1600, the centre belongs at 800 +
// 400 = 1200 and the left edge at 1100.
CVector2 CWindow::GetBasePointPosition() const {
    if (m_eAppliedBasePoint == E_BP_NONE) throw CAssertException("OrvoGUIWindow", 1016);
    if (m_eBasePoint == E_BP_LEFT_TOP && m_eAppliedBasePoint == E_BP_LEFT_TOP) return CVector2();
    const CSize base = GetParentPixelSize();
    const CVector2 parentOrigin = m_pParent != nullptr ? m_pParent->GetScreenPosition() : CVector2();
    const CVector2 d(m_BasePointOffset.x.scale * base.width, m_BasePointOffset.y.scale * base.height);
    if (int(m_eBasePoint) < 2 || int(m_eBasePoint) > 9) throw MakeFatalError("OrvoGUIWindow", 1072);
    const CVector2 q = BasePointOf(m_eBasePoint, parentOrigin.x, parentOrigin.y, base.width, base.height);
    if (int(m_eAppliedBasePoint) < 2 || int(m_eAppliedBasePoint) > 9)
        throw MakeFatalError("OrvoGUIWindow", 1115);
    // The parent's point follows m_eBasePoint, but the window's own share follows the point and
    // size that were recorded.
    const int column = (int(m_eAppliedBasePoint) - 1) / 3;
    const int row = (int(m_eAppliedBasePoint) - 1) % 3;
    const float dx = column == 0 ? 0.0f : column == 1 ? m_fBasePointWidth * 0.5f : m_fBasePointWidth;
    const float dy = row == 0 ? 0.0f : row == 1 ? m_fBasePointHeight * 0.5f : m_fBasePointHeight;
    return CVector2(q.x + d.x - dx, q.y + d.y - dy);
}

bool CWindow::ApplyBasePointAlignment() {
    if (m_eAppliedBasePoint == E_BP_NONE) return false;
    const CSize base = GetParentPixelSize();
    if (!(base.width > 0.0f)) throw CAssertException("OrvoGUIWindow", 986);
    if (!(base.height > 0.0f)) throw CAssertException("OrvoGUIWindow", 987);
    // The recorded pixels become a share of the present parent, so the window keeps its pixel
    // size: 200 in a parent of 1600 is 0.125.
    const CUVector2 size(CUDim(m_fBasePointWidth / base.width, 0.0f),
                         CUDim(m_fBasePointHeight / base.height, 0.0f));
    if (m_eBasePoint == E_BP_LEFT_TOP && m_eAppliedBasePoint == E_BP_LEFT_TOP) {
        SetArea_impl(m_Area.min, size, false, false);
        RecordBasePoint(m_eBasePoint);
        return true;
    }
    CVector2 position = GetBasePointPosition();
    // The position is in screen coordinates, while an area is relative to the parent.
    if (m_pParent != nullptr) position = ScreenToWindow(*m_pParent, position);
    const CUVector2 relative(CUDim(position.x / base.width, 0.0f), CUDim(position.y / base.height, 0.0f));
    SetArea_impl(relative, size, false, false);
    // Recorded again because the size limits may have changed the result, and the next call must
    // start from the area now in force.
    RecordBasePoint(m_eBasePoint);
    return true;
}

}  // namespace ORVOGUI
