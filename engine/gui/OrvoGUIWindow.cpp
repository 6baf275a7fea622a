/*
 * Runs a tree of GUI windows: state changes, draw order, activation, input capture, looks, and the
 * update and render walks. Setters store the new state and then call a handler, which usually asks
 * for a redraw and fires the named event. Membership lives in the child list, while a separate
 * draw list runs from back to front and ends with the always-on-top group. Handlers can change the
 * tree, so walks that call them work on a copy and recheck each child's parent. Counters of
 * ZChanged records and unclipped descendants let z-order and hit tests skip work, and attaching or
 * detaching must keep them exact.
 */
#include "OrvoGUIWindow.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWidgetLook.h"
#include "OrvoGUIWindowManager.h"

namespace ORVOGUI {

namespace WindowEvents {

namespace {
// The order has to follow EWindowEvent, because an entry's position serves as the event's number
// in both directions, name to number and number to name.
const char* const kNames[Count] = {"Updated",
                                   "ParentSized",
                                   "Sized",
                                   "Moved",
                                   "TextChanged",
                                   "FontChanged",
                                   "AlphaChanged",
                                   "IDChanged",
                                   "Activated",
                                   "Deactivated",
                                   "Shown",
                                   "Hidden",
                                   "Enabled",
                                   "Disabled",
                                   "ClippingChanged",
                                   "DestroyedByParentChanged",
                                   "InheritAlphaChanged",
                                   "AlwaysOnTopChanged",
                                   "CaptureGained",
                                   "CaptureLost",
                                   "StartRender",
                                   "EndRender",
                                   "AddedChild",
                                   "RemovedChild",
                                   "DestructStart",
                                   "ZChanged",
                                   "DragDropItemEnters",
                                   "DragDropItemLeaves",
                                   "DragDropItemDropped",
                                   "VerticalAlignmentChanged",
                                   "HorizontalAlignmentChanged",
                                   "MouseEnter",
                                   "MouseLeave",
                                   "MouseMove",
                                   "MouseWheel",
                                   "MouseButtonDown",
                                   "MouseButtonUp",
                                   "MouseClick",
                                   "MouseDoubleClick",
                                   "MouseTripleClick",
                                   "KeyDown",
                                   "KeyUp",
                                   "KeyPress",
                                   "CharacterKey"};

// Holds the names already converted, so that firing an event builds no strings.
struct SNames {
    SNames() {
        for (int i = 0; i < Count; ++i) names[i] = StringFromUTF8(kNames[i]);
        space = StringFromUTF8("Window");
    }
    CString names[Count];
    CString space;
};

const SNames& Names() {
    static const SNames names;
    return names;
}

// The window events by name.
const CMap<CString, int>& Indexes() {
    // The map is never deleted, so lookups remain valid while other static objects are destroyed
    // at exit.
    static const CMap<CString, int>* indexes = [] {
        auto* map = new CMap<CString, int>;
        for (int i = 0; i < Count; ++i) map->emplace(Names().names[i], i);
        return map;
    }();
    return *indexes;
}
}  // namespace

const CString& Name(EWindowEvent event) {
    return Names().names[event];
}
const CString& Namespace() {
    return Names().space;
}

}  // namespace WindowEvents

using namespace WindowEvents;

CWindow* CWindow::ms_pCaptureWindow = nullptr;

CWindow::CWindow(const CString& type, const CString& name)
    : m_MaxSize(CUDim(1.0f, 0.0f), CUDim(1.0f, 0.0f)), m_strType(type), m_strName(name) {
    // A new window counts as its own owner until something else is assigned.
    m_pOwnerWindow = this;
    AddProperty(&WindowProperties::UnifiedMinSize());
}

// The window events are declared: every window holds them, their records made on first
// subscription.
int CWindow::DeclaredEvent(const CString& name) const {
    // The number returned is also the event's bit in m_nEventRecords; -1 means the name is not a
    // window event.
    const CMap<CString, int>& indexes = Indexes();
    const auto found = indexes.find(name);
    return found == indexes.end() ? -1 : found->second;
}

void CWindow::DeclaredEventMade(int number) {
    // One bit per event in a 64-bit mask, so event numbers must stay below 64. ZChanged is the
    // 26th name and uses bit 25.
    m_nEventRecords |= std::uint64_t(1) << number;
    // The parent counts children that hold a ZChanged record. A window without a parent is counted
    // later, when AddChild_impl finds the bit set.
    if (number == ZChanged && m_pParent != nullptr) ++m_pParent->m_nZChangedRecords;
}

bool CWindow::HasZChangedRecord() const {
    return (m_nEventRecords >> ZChanged & 1) != 0;
}

namespace {
WindowGoneObserver g_pfnWindowGone = nullptr;
}  // namespace

WindowGoneObserver SetWindowGoneObserver(WindowGoneObserver observer) {
    WindowGoneObserver previous = g_pfnWindowGone;
    g_pfnWindowGone = observer;
    return previous;
}

void NotifyWindowGone(const CWindow* window) {
    if (g_pfnWindowGone != nullptr) g_pfnWindowGone(window);
}

CWindow::~CWindow() {
    // Keeps the shared capture pointer from naming a destroyed window.
    if (ms_pCaptureWindow == this) ms_pCaptureWindow = nullptr;
    // Derived parts are already gone here, so an observer should treat the pointer as an identity
    // and not as a complete window.
    NotifyWindowGone(this);
}

// The mask speaks for this window and this event alone, but the global set is asked as a whole.
// One global subscription to any event therefore switches the shortcut off for all windows.
void CWindow::FireWindowEvent(EWindowEvent event, CEventArgs& args) {
    // Most events of most windows have no subscriber anywhere (a redraw fires two per window):
    // those end here, without looking the event up by name.
    if ((m_nEventRecords >> event & 1) == 0 && CGlobalEventSet::GetSingleton().HasNoEvents()) return;
    CBusyWindow busy(this);
    FireEvent(Name(event), args, Namespace());
}

// Marks the cached imagery stale, so the next DrawSelf rebuilds it. SystemRedraw alone asks for a
// new frame that reuses the cache, which is enough when just place or order changed.
void CWindow::Redraw() {
    m_bNeedsRedraw = true;
    SystemRedraw();
}

void CWindow::SystemRedraw() {
    if (CSystem* system = CSystem::GetSingletonPtr()) system->SignalRedraw();
}

void CWindow::RequestRedraw() {
    Redraw();
}

namespace {

// The children as they are now; a child that leaves during the walk is skipped.
CVector<CWindow*> Snapshot(const CWindowList& list) {
    return CVector<CWindow*>(list.begin(), list.end());
}

}  // namespace

// --- virtual operations ---

void CWindow::Initialise() {}

std::uint32_t CWindow::Destroy() {
    CWindowManager& manager = CWindowManager::GetSingleton();
    // Another window may hold this name, so the pointer is compared as well. A window the manager
    // does not know takes the path below: it is detached and its children are cleaned up, but the
    // object itself is not deleted.
    if (manager.IsWindowPresent(m_strName) && manager.GetWindow(m_strName) == this)
        return manager.DestroyWindow(this);
    CWindowEventArgs args(this);
    // Fired while the window still has its parent and children, so handlers can look at both.
    OnDestructStart(args);
    if (m_pParent != nullptr) m_pParent->RemoveChildWindow(this);
    return CleanupChildren();
}

void CWindow::PerformChildWindowLayout() {
    if (m_strLookName.empty()) return;
    try {
        // Looked up by name at each layout, so a replaced look takes effect without touching a
        // stored pointer.
        CWidgetLookManager::GetSingleton().GetWidgetLook(m_strLookName).LayoutChildWidgets(*this);
    } catch (const CUnknownObjectException&) {
        // Reported and then passed on, so OnSized ends here without its redraw or Sized event.
        DebugPrint("CWindow::PerformChildWindowLayout - assigned widget look was not found.");
        throw;
    }
}

void CWindow::SetMandatoryStateImagery(const CString&) {}

void CWindow::SetText(const CString& text) {
    m_strText = text;
    PreloadTextGlyphs(text);
    CWindowEventArgs args(this);
    OnTextChanged(args);
}

void CWindow::AppendText(const CString& text) {
    m_strText += text;
    // Only the added piece is walked for glyphs, however long the text already is.
    PreloadTextGlyphs(text);
    CWindowEventArgs args(this);
    OnTextChanged(args);
}

void CWindow::InsertText(std::size_t position, const CString& text) {
    m_strText.insert(position, text);
    PreloadTextGlyphs(text);
    CWindowEventArgs args(this);
    OnTextChanged(args);
}

void CWindow::PreloadTextGlyphs(const CString& text) {
    // Falls back to the system's default font; with neither font there is nothing to preload into.
    CFont* font = GetFont(true);
    if (font == nullptr) return;
    for (utf32 cp : text) font->PreloadCodepoint(cp);
}

std::uint32_t CWindow::CleanupChildren() {
    std::uint32_t destroyed = 0;
    // Takes the front child until none is left instead of iterating, because each removal changes
    // the list and runs handlers.
    while (!m_Children.empty()) {
        CWindow* child = m_Children.front();
        RemoveChildWindow(child);
        // Children not marked for destruction with their parent are merely detached and live on;
        // they do not add to the count, which sums what the manager reports.
        if (child->m_bDestroyedByParent) destroyed += CWindowManager::GetSingleton().DestroyWindow(child);
    }
    return destroyed;
}

void CWindow::InsertInDrawList(CWindow* child, bool atTop) {
    // The always-on-top windows are the top group of the list: found from the top, so that only
    // that group is passed over.
    std::size_t topGroup = m_DrawList.size();
    while (topGroup > 0 && m_DrawList[topGroup - 1]->m_bAlwaysOnTop) --topGroup;
    // The child must not be in the list yet, as no duplicate check is made. With A, B, T1, T2,
    // where the T windows are always on top, topGroup is 2. An ordinary window goes to place 2 at
    // the top or 0 at the bottom, an always-on-top one to 4 or 2.
    std::size_t place;
    if (atTop)
        place = child->m_bAlwaysOnTop ? m_DrawList.size() : topGroup;
    else
        place = child->m_bAlwaysOnTop ? topGroup : 0;
    m_DrawList.Insert(place, child);
}

void CWindow::RemoveFromDrawList(CWindow* child) {
    m_DrawList.Remove(child);
}

std::size_t CWindow::DrawPlace(const CWindow* child) const {
    return m_DrawList.PlaceOf(child);
}

// Starts with this window itself, so callers pass the change to the parent of the window that
// changed.
void CWindow::CountFreeBelow(std::int32_t change) {
    for (CWindow* window = this; window != nullptr; window = window->m_pParent)
        window->m_nFreeBelow += change;
}

std::int32_t CWindow::FreeInSubtree() const {
    // The window's own count leaves itself out, so it is added here. An unclipped child with two
    // unclipped descendants contributes 3 to each ancestor.
    return m_nFreeBelow + (m_bClippedByParent ? 0 : 1);
}

void CWindow::AddChild_impl(CWindow* child) {
    // The old parent is left by the full route, so its counters are corrected and its removal
    // event is fired first. A child that already belongs here is taken out and added again at the
    // top.
    if (child->m_pParent != nullptr) child->m_pParent->RemoveChildWindow(child);
    InsertInDrawList(child, true);
    m_Children.PushBack(child);
    child->m_pParent = this;
    if (child->HasZChangedRecord()) ++m_nZChangedRecords;
    CountFreeBelow(child->FreeInSubtree());
    // Sent last, once lists, parent pointer and counters agree, because it can run handlers. The
    // arguments name the parent, whose size the child now has to follow.
    CWindowEventArgs args(this);
    child->OnParentSized(args);
}

void CWindow::RemoveChild_impl(CWindow* child) {
    RemoveFromDrawList(child);
    // The counters drop only if the child really was listed, so a repeated removal cannot push
    // them below the true number.
    if (m_Children.Remove(child)) {
        if (child->HasZChangedRecord()) --m_nZChangedRecords;
        CountFreeBelow(-child->FreeInSubtree());
    }
    child->m_pParent = nullptr;
}

void CWindow::OnZChange_impl(std::size_t first, std::size_t last) {
    CWindow* parent = m_pParent;
    // With no siblings the range means nothing and just this window is told. RemoveChildWindow
    // relies on this when it passes 0, 0 for a child that has left.
    if (parent == nullptr) {
        CWindowEventArgs args(this);
        OnZChanged(args);
        return;
    }
    // What each sibling's ZChanged does when nobody listens to it, here or globally, is the
    // system's redraw: done once, the walk over the siblings is not made.
    if (parent->m_nZChangedRecords == 0 && CGlobalEventSet::GetSingleton().HasNoEvents()) {
        SystemRedraw();
        return;
    }
    // The window itself always hears its own change, even where its place stayed (a window
    // brought to the front that was there already).
    const std::size_t place = parent->DrawPlace(this);
    // Widens the range to include this window: places 2 to 4 with the window at 1 become 1 to 4.
    if (place < first || place > last) {
        first = std::min(first, place);
        last = std::max(last, place);
    }
    parent->TellZChanged(first, last);
}

void CWindow::TellZChanged(std::size_t first, std::size_t last) {
    if (m_DrawList.empty() || first > last || first >= m_DrawList.size()) return;
    // Lets callers pass a last place beyond the end. After the window at place 1 of four is
    // removed, the call is 1 to 3, which becomes 1 to 2 and tells both windows that moved down.
    last = std::min(last, m_DrawList.size() - 1);
    // Copied first, since a handler may reorder the draw list. The added 1 is there because the
    // range's end is exclusive.
    const CVector<CWindow*> told(m_DrawList.begin() + std::ptrdiff_t(first),
                                 m_DrawList.begin() + std::ptrdiff_t(last) + 1);
    for (CWindow* child : told) {
        if (child->m_pParent != this) continue;
        CWindowEventArgs args(child);
        child->OnZChanged(args);
    }
}

void CWindow::OnUpdated(CWindowEventArgs& e) {
    FireWindowEvent(Updated, e);
}

// Works from the children outwards: they adapt first, then the look lays out its widgets, and the
// Sized event comes last, so its handlers see the finished layout.
void CWindow::OnSized(CWindowEventArgs& e) {
    for (CWindow* child : Snapshot(m_Children)) {
        if (child->m_pParent != this) continue;
        CWindowEventArgs args(this);
        child->OnParentSized(args);
    }
    PerformChildWindowLayout();
    Redraw();
    FireWindowEvent(Sized, e);
}

void CWindow::OnMoved(CWindowEventArgs& e) {
    // The cached imagery stays usable, because DrawSelf passes the current position when it
    // renders the cache.
    SystemRedraw();
    FireWindowEvent(Moved, e);
}

void CWindow::OnShown(CWindowEventArgs& e) {
    Redraw();
    FireWindowEvent(Shown, e);
}

void CWindow::OnHidden(CWindowEventArgs& e) {
    Redraw();
    FireWindowEvent(Hidden, e);
}

void CWindow::OnEnabled(CWindowEventArgs& e) {
    // A child switched off on its own stays off and hears nothing. The same arguments travel down,
    // so they still name the window where the change began.
    for (CWindow* child : Snapshot(m_Children))
        if (child->m_pParent == this && child->m_bEnabled) child->OnEnabled(e);
    Redraw();
    FireWindowEvent(Enabled, e);
}

void CWindow::OnDisabled(CWindowEventArgs& e) {
    for (CWindow* child : Snapshot(m_Children))
        if (child->m_pParent == this && child->m_bEnabled) child->OnDisabled(e);
    Redraw();
    FireWindowEvent(Disabled, e);
}

void CWindow::OnIDChanged(CWindowEventArgs& e) {
    FireWindowEvent(IDChanged, e);
}

void CWindow::OnAlphaChanged(CWindowEventArgs& e) {
    // A child that does not inherit alpha cuts off its whole subtree, since the effective alpha
    // below it does not depend on this window.
    for (CWindow* child : Snapshot(m_Children))
        if (child->m_pParent == this && child->m_bInheritsAlpha) child->OnAlphaChanged(e);
    Redraw();
    FireWindowEvent(AlphaChanged, e);
}

void CWindow::OnTextChanged(CWindowEventArgs& e) {
    Redraw();
    FireWindowEvent(TextChanged, e);
}

void CWindow::OnFontChanged(CWindowEventArgs& e) {
    Redraw();
    FireWindowEvent(FontChanged, e);
}

void CWindow::OnStartRender(CWindowEventArgs& e) {
    FireWindowEvent(StartRender, e);
}
void CWindow::OnEndRender(CWindowEventArgs& e) {
    FireWindowEvent(EndRender, e);
}

void CWindow::OnClippingChanged(CWindowEventArgs& e) {
    Redraw();
    FireWindowEvent(ClippingChanged, e);
}

void CWindow::OnZChanged(CWindowEventArgs& e) {
    SystemRedraw();
    FireWindowEvent(ZChanged, e);
}

void CWindow::OnActivated(CActivationEventArgs& e) {
    // Set before the event, so handlers already see the window as active.
    m_bActive = true;
    Redraw();
    FireWindowEvent(Activated, e);
}

void CWindow::OnDeactivated(CActivationEventArgs& e) {
    // Active children are deactivated first, while this window's own flag is still set.
    for (CWindow* child : Snapshot(m_Children))
        if (child->m_pParent == this && child->m_bActive) child->OnDeactivated(e);
    m_bActive = false;
    Redraw();
    FireWindowEvent(Deactivated, e);
}

void CWindow::OnParentSized(CWindowEventArgs& e) {
    if (!ApplyBasePointAlignment()) SetArea_impl(m_Area.min, m_Area.GetSize(), false, false);
    // A scale part ties an edge to the parent's size, so an area made purely of offsets gets
    // neither call.
    if (m_Area.min.x.scale != 0.0f || m_Area.min.y.scale != 0.0f) OnMoved(e);
    // Judged by the far edge alone: with a scale of 0.5 on both x edges the width stays the same,
    // yet OnSized still runs.
    if (m_Area.max.x.scale != 0.0f || m_Area.max.y.scale != 0.0f) OnSized(e);
    FireWindowEvent(ParentSized, e);
}

void CWindow::OnAddedChild(CWindowEventArgs& e) {
    SystemRedraw();
    FireWindowEvent(AddedChild, e);
}

void CWindow::OnRemovedChild(CWindowEventArgs& e) {
    SystemRedraw();
    FireWindowEvent(RemovedChild, e);
}

void CWindow::OnAlwaysOnTopChanged(CWindowEventArgs& e) {
    SystemRedraw();
    FireWindowEvent(AlwaysOnTopChanged, e);
}

void CWindow::OnCaptureGained(CWindowEventArgs& e) {
    FireWindowEvent(CaptureGained, e);
}

void CWindow::OnCaptureLost(CWindowEventArgs& e) {
    // The remembered window hears the loss when capture is taken away, as in MoveToFront.
    // ReleaseInput empties m_pOldCapture beforehand, so a window that just got capture back is not
    // told it lost it.
    if (m_bRestoreOldCapture && m_pOldCapture != nullptr) {
        CWindow* old = m_pOldCapture;
        // Cleared before the call, so a nested loss cannot pass through this window to the same
        // one again.
        m_pOldCapture = nullptr;
        old->OnCaptureLost(e);
    }
    if (CSystem* system = CSystem::GetSingletonPtr()) system->OnMouseMoveEvent(nullptr);
    FireWindowEvent(CaptureLost, e);
}

void CWindow::OnMouseEnter(CMouseEventArgs& e) {
    FireWindowEvent(MouseEnter, e);
}
void CWindow::OnMouseLeave(CMouseEventArgs& e) {
    FireWindowEvent(MouseLeave, e);
}
void CWindow::OnMouseMove(CMouseEventArgs& e) {
    FireWindowEvent(MouseMove, e);
}
void CWindow::OnMouseWheel(CMouseEventArgs& e) {
    FireWindowEvent(MouseWheel, e);
}

void CWindow::OnMouseButtonDown(CMouseEventArgs& e) {
    // Other buttons leave the order alone. The rise comes before the event, so handlers see the
    // new order.
    if (e.m_nButton == 0) {
        if (m_bRiseOnClick)
            MoveToFront_impl(true);
        else if (m_pParent != nullptr && !m_bRiseParentBlocked)
            m_pParent->DoRiseOnClick();
    }
    FireWindowEvent(MouseButtonDown, e);
}

void CWindow::OnMouseButtonUp(CMouseEventArgs& e) {
    FireWindowEvent(MouseButtonUp, e);
}
void CWindow::OnMouseClick(CMouseEventArgs& e) {
    FireWindowEvent(MouseClick, e);
}
void CWindow::OnMouseDoubleClick(CMouseEventArgs& e) {
    FireWindowEvent(MouseDoubleClick, e);
}
void CWindow::OnKeyDown(CKeyEventArgs& e) {
    FireWindowEvent(KeyDown, e);
}
void CWindow::OnKeyUp(CKeyEventArgs& e) {
    FireWindowEvent(KeyUp, e);
}
void CWindow::OnKeyPress(CKeyEventArgs& e) {
    FireWindowEvent(KeyPress, e);
}

void CWindow::OnCharacterKey(CKeyEventArgs& e) {
    // The glyph is requested before handlers run, so it is already asked for if they add the
    // character to the text.
    if (CFont* font = GetFont(true)) font->PreloadCodepoint(e.m_nCodepoint);
    FireWindowEvent(CharacterKey, e);
}

void CWindow::OnDestructStart(CWindowEventArgs& e) {
    FireWindowEvent(DestructStart, e);
}
void CWindow::OnVerticalAlignmentChanged(CWindowEventArgs& e) {
    FireWindowEvent(VerticalAlignmentChanged, e);
}
void CWindow::OnHorizontalAlignmentChanged(CWindowEventArgs& e) {
    FireWindowEvent(HorizontalAlignmentChanged, e);
}

void CWindow::UpdateSelf(float) {}

void CWindow::DrawSelf(float z) {
    // The rebuild comes ahead of the clipping test, so a window clipped away entirely still renews
    // its cache and clears its flag.
    if (m_bNeedsRedraw) {
        m_RenderCache.ClearCachedImagery();
        PopulateRenderCache();
        m_bNeedsRedraw = false;
    }
    if (!m_RenderCache.HasCachedImagery()) return;
    const CVector2 position = GetScreenPosition();
    const CRect clipper = GetPixelRect();
    if (clipper.Width() == 0.0f) return;
    m_RenderCache.Render(position, z, clipper);
}

void CWindow::PopulateRenderCache() {}

void CWindow::ForgetResources(const CImageSet*, const CFont*) {}

bool CWindow::MoveToFront_impl(bool wasClicked) {
    // A window without a parent has no list to rise in, so just its activation changes: true if it
    // was active already, false if it became so now.
    if (m_pParent == nullptr) {
        if (m_bActive) return true;
        CActivationEventArgs args(this, nullptr);
        OnActivated(args);
        return false;
    }
    // The ancestors rise first, because IsActive needs the whole chain above to be active. After a
    // click, each ancestor's rise settings decide how far that goes.
    if (wasClicked)
        m_pParent->DoRiseOnClick();
    else
        m_pParent->MoveToFront_impl(false);
    // The rise of the parent may have detached this window (a handler destroyed it).
    if (m_pParent == nullptr) return false;
    // Gives this window back when it is active already, and then no activation events are sent.
    CWindow* sibling = GetActiveSibling();
    // This window gains activation before the sibling loses it, so a handler of the first event
    // can find both flags set.
    if (sibling != this) {
        CActivationEventArgs activated(this, sibling);
        OnActivated(activated);
        if (sibling != nullptr) {
            CActivationEventArgs deactivated(sibling, this);
            deactivated.m_bHandled = false;
            sibling->OnDeactivated(deactivated);
        }
    }
    // The parent is tested again because the activation handlers may have detached the window.
    if (!m_bZOrderingEnabled || m_pParent == nullptr) return false;
    const std::size_t from = m_pParent->DrawPlace(this);
    // Taken out first, as the insertion would otherwise list it twice. Bringing A forward in A, B,
    // C gives from 0 and to 2, so all three are told.
    m_pParent->RemoveFromDrawList(this);
    m_pParent->InsertInDrawList(this, true);
    const std::size_t to = m_pParent->DrawPlace(this);
    // The windows between the two places moved down by one: they and this one are told.
    OnZChange_impl(std::min(from, to), std::max(from, to));
    return true;
}

bool CWindow::TestClassName(const CString& className) const {
    return StringEqualsText(className, "CWindow");
}

// --- state ---

bool CWindow::IsDisabled(bool localOnly) const {
    // The window's own flag settles it; otherwise one disabled ancestor is enough, unless only the
    // local state is asked for.
    if (!m_bEnabled) return true;
    if (localOnly) return false;
    return m_pParent != nullptr && m_pParent->IsDisabled(false);
}

void CWindow::SetEnabled(bool enabled) {
    if (m_bEnabled == enabled) return;
    m_bEnabled = enabled;
    CWindowEventArgs args(this);
    if (enabled) {
        // Under a disabled parent the flag is stored silently. The window hears of it later, when
        // the parent's OnEnabled passes down to children whose flag is on.
        if (m_pParent == nullptr || !m_pParent->IsDisabled(false)) OnEnabled(args);
    } else {
        OnDisabled(args);
    }
}

bool CWindow::IsVisible(bool localOnly) const {
    if (!m_bVisible) return false;
    if (localOnly) return true;
    return m_pParent == nullptr || m_pParent->IsVisible(false);
}

void CWindow::SetVisible(bool visible) {
    if (m_bVisible == visible) return;
    m_bVisible = visible;
    CWindowEventArgs args(this);
    if (visible)
        OnShown(args);
    else
        OnHidden(args);
}

bool CWindow::IsUpdated(bool localOnly) const {
    if (!m_bUpdated) return false;
    if (localOnly) return true;
    return m_pParent == nullptr || m_pParent->IsUpdated(false);
}

// Unless local, the same value goes up to each ancestor and not down to the children. IsUpdated
// needs the whole chain on, so one call can wake a deep window, but passing false stops its
// ancestors too.
void CWindow::SetUpdated(bool updated, bool localOnly) {
    m_bUpdated = updated;
    if (localOnly) return;
    for (CWindow* w = m_pParent; w != nullptr; w = w->m_pParent) w->m_bUpdated = updated;
}

bool CWindow::IsActive() const {
    // A set flag counts for nothing under an inactive ancestor.
    if (!m_bActive) return false;
    return m_pParent == nullptr || m_pParent->IsActive();
}

void CWindow::SetAlwaysOnTop(bool onTop) {
    if (m_bAlwaysOnTop == onTop) return;
    // Stored before the window is added again, because InsertInDrawList reads it to choose the
    // group.
    m_bAlwaysOnTop = onTop;
    if (m_pParent != nullptr) {
        CWindow* parent = m_pParent;
        const std::size_t from = parent->DrawPlace(this);
        // The inner pair moves the window between groups without the added and removed events. In
        // A, B, C, making A always on top moves it from 0 to 2.
        parent->RemoveChild_impl(this);
        parent->AddChild_impl(this);
        const std::size_t to = parent->DrawPlace(this);
        OnZChange_impl(std::min(from, to), std::max(from, to));
    }
    CWindowEventArgs args(this);
    OnAlwaysOnTopChanged(args);
}

void CWindow::SetClippedByParent(bool clipped) {
    if (m_bClippedByParent == clipped) return;
    m_bClippedByParent = clipped;
    // The change goes to the parent because a window's own count covers just its descendants. A
    // wrong count would let the hit test skip a subtree that reaches outside its parent.
    if (m_pParent != nullptr) m_pParent->CountFreeBelow(clipped ? -1 : 1);
    CWindowEventArgs args(this);
    OnClippingChanged(args);
}

void CWindow::SetAlpha(float alpha) {
    // Neither compared with the old value nor limited to a range, so each call notifies.
    m_fAlpha = alpha;
    CWindowEventArgs args(this);
    OnAlphaChanged(args);
}

float CWindow::GetEffectiveAlpha() const {
    if (m_pParent == nullptr || !m_bInheritsAlpha) return m_fAlpha;
    // Factors multiply up the chain: 0.8 under a parent with an effective 0.5 gives 0.4.
    return m_fAlpha * m_pParent->GetEffectiveAlpha();
}

void CWindow::SetVerticalAlignment(std::int32_t alignment) {
    if (m_nVertAlign == alignment) return;
    m_nVertAlign = alignment;
    CWindowEventArgs args(this);
    OnVerticalAlignmentChanged(args);
}

void CWindow::SetHorizontalAlignment(std::int32_t alignment) {
    if (m_nHorzAlign == alignment) return;
    m_nHorzAlign = alignment;
    CWindowEventArgs args(this);
    OnHorizontalAlignmentChanged(args);
}

void CWindow::SetRiseOnClick(bool rise, bool riseParentBlocked) {
    m_bRiseOnClick = rise;
    m_bRiseParentBlocked = riseParentBlocked;
}

void CWindow::SetRestoreCapture(bool restore) {
    m_bRestoreOldCapture = restore;
    // Reaches the whole present subtree; children added later keep their own setting.
    for (CWindow* child : m_Children) child->SetRestoreCapture(restore);
}

// --- hierarchy ---

void CWindow::AddChildWindow(CWindow* child) {
    if (child == nullptr) return;
    AddChild_impl(child);
    // The arguments name the child, while the event is fired by the parent.
    CWindowEventArgs args(child);
    OnAddedChild(args);
    if (child->m_pParent != this) return;
    // The new window and the ones above it (always on top, when it is not) have new places;
    // those below keep theirs. A handler that took the child elsewhere told its own change.
    const std::size_t place = DrawPlace(child);
    // The list holds at least the child here, so the subtraction cannot wrap. Adding B to A and an
    // always-on-top T puts B at place 1, and places 1 to 2 are told.
    child->OnZChange_impl(place, m_DrawList.size() - 1);
}

void CWindow::RemoveChildWindow(CWindow* child) {
    // A window that is not a child here is ignored, so a second removal does nothing.
    if (child == nullptr || child->m_pParent != this) return;
    // Read before the removal, as the place is lost afterwards and is needed to find the windows
    // that were above.
    const std::size_t place = DrawPlace(child);
    RemoveChild_impl(child);
    CWindowEventArgs args(child);
    OnRemovedChild(args);
    // The window hears that it left; the ones that were above it moved down a place.
    child->OnZChange_impl(0, 0);
    // With no listeners the walk is skipped; OnRemovedChild has already asked for the redraw.
    if (m_nZChangedRecords != 0 || !CGlobalEventSet::GetSingleton().HasNoEvents())
        TellZChanged(place, m_DrawList.size());
}

bool CWindow::IsAncestor(const CWindow* window) const {
    // Starts at the parent, so a window is not its own ancestor, and null gives false.
    for (const CWindow* w = m_pParent; w != nullptr; w = w->m_pParent)
        if (w == window) return true;
    return false;
}

std::size_t CWindow::GetAllChildCount() const {
    std::size_t count = m_Children.size();
    for (const CWindow* child : m_Children) count += child->GetAllChildCount();
    return count;
}

CWindow* CWindow::GetChildAtPosition(const CVector2& position) const {
    return IsVisible() ? FindVisibleChildAt(position) : nullptr;
}

// The walk of GetChildAtPosition below a visible window, stopping at the first hit from the top.
// A child's descendants that are clipped by their parents all the way up to it lie inside its
// inner rectangle, so they are looked at only when the point is there; a subtree holding a
// window that is not clipped is always searched.
CWindow* CWindow::FindVisibleChildAt(const CVector2& position) const {
    // Later entries are drawn over earlier ones, so the search runs backwards.
    for (auto it = m_DrawList.rbegin(); it != m_DrawList.rend(); ++it) {
        CWindow* child = *it;
        // Hiding a window takes its descendants out of the search too.
        if (!child->m_bVisible) continue;
        // The count is tested first, so the inner rectangle is worked out only for subtrees that
        // are clipped throughout.
        if (!child->m_DrawList.empty() &&
            (child->m_nFreeBelow != 0 || child->GetInnerRect().IsPointInRect(position)))
            if (CWindow* deeper = child->FindVisibleChildAt(position)) return deeper;
        if (child->IsHit(position)) return child;
    }
    return nullptr;
}

CWindow* CWindow::GetActiveSibling() {
    // The window itself is the answer when active; otherwise the topmost active sibling, or null
    // if there is none.
    if (IsActive()) return this;
    if (m_pParent == nullptr) return nullptr;
    const CWindowList& list = m_pParent->m_DrawList;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->IsActive()) return *it;
    return nullptr;
}

CWindow* CWindow::GetActiveChild() {
    if (!IsActive()) return nullptr;
    // Goes down one level at a time through the topmost active child and ends at the deepest
    // active window, which is this one if no child is active.
    CWindow* window = this;
    for (;;) {
        CWindow* next = nullptr;
        for (auto it = window->m_DrawList.rbegin(); it != window->m_DrawList.rend(); ++it)
            if ((*it)->IsActive()) {
                next = *it;
                break;
            }
        if (next == nullptr) return window;
        window = next;
    }
}

// --- z order and capture ---

void CWindow::MoveToFront() {
    if (ms_pCaptureWindow != nullptr && ms_pCaptureWindow != this) {
        CWindow* previous = ms_pCaptureWindow;
        // Cleared before the call, so the handler already finds no window holding capture.
        ms_pCaptureWindow = nullptr;
        CWindowEventArgs args(nullptr);
        previous->OnCaptureLost(args);
    }
    MoveToFront_impl(false);
}

void CWindow::MoveToBack() {
    // Climbs to the root: each ancestor is also deactivated and sent behind its own siblings.
    for (CWindow* window = this; window != nullptr; window = window->m_pParent) {
        if (window->m_bActive) {
            CActivationEventArgs args(window, nullptr);
            window->OnDeactivated(args);
        }
        // Read after the deactivation, whose handlers may have moved the window.
        CWindow* parent = window->m_pParent;
        if (parent == nullptr) break;
        if (window->m_bZOrderingEnabled) {
            const std::size_t from = parent->DrawPlace(window);
            parent->RemoveFromDrawList(window);
            // Back means the bottom of its own group. In A, B, T1, T2 an always-on-top T2 goes
            // from 3 to 2, still above B.
            parent->InsertInDrawList(window, false);
            const std::size_t to = parent->DrawPlace(window);
            window->OnZChange_impl(std::min(from, to), std::max(from, to));
        }
    }
}

void CWindow::DoRiseOnClick() {
    for (CWindow* window = this; window != nullptr; window = window->m_pParent) {
        // Stops at the nearest window that rises on a click; its MoveToFront_impl carries the
        // search on above it.
        if (window->m_bRiseOnClick) {
            window->MoveToFront_impl(true);
            return;
        }
        // A blocked window keeps clicks beneath it from raising anything further up.
        if (window->m_pParent == nullptr || window->m_bRiseParentBlocked) return;
    }
}

bool CWindow::CaptureInput() {
    // An inactive window is refused and the current holder keeps capture.
    if (!IsActive()) return false;
    CWindow* previous = ms_pCaptureWindow;
    ms_pCaptureWindow = this;
    m_bHeldCapture = true;
    // In restoring mode the previous holder is remembered and told nothing, because it may get
    // capture back. Otherwise it hears the loss now, after the shared pointer has already changed.
    if (m_bRestoreOldCapture) {
        m_pOldCapture = previous;
    } else if (previous != nullptr && previous != this) {
        CWindowEventArgs args(this);
        previous->OnCaptureLost(args);
    }
    CWindowEventArgs args(this);
    OnCaptureGained(args);
    return true;
}

void CWindow::ReleaseInput() {
    if (ms_pCaptureWindow != this) return;
    if (m_bRestoreOldCapture) {
        // Capture returns to the remembered window, or to nobody if none was stored. That window
        // comes to the front but gets no gained event.
        ms_pCaptureWindow = m_pOldCapture;
        if (m_pOldCapture != nullptr) {
            CWindow* old = m_pOldCapture;
            m_pOldCapture = nullptr;
            old->MoveToFront_impl(false);
        }
    } else {
        ms_pCaptureWindow = nullptr;
    }
    CWindowEventArgs args(this);
    OnCaptureLost(args);
}

// --- text, font and look ---

CFont* CWindow::GetFont(bool useDefault) const {
    // The window's own font wins; null remains possible when no default is wanted or no system
    // exists.
    if (m_pFont != nullptr) return m_pFont;
    if (!useDefault) return nullptr;
    CSystem* system = CSystem::GetSingletonPtr();
    return system != nullptr ? system->GetDefaultFont() : nullptr;
}

void CWindow::SetFont(CFont* font) {
    m_pFont = font;
    CWindowEventArgs args(this);
    OnFontChanged(args);
}

void CWindow::SetFont(const CString& name) {
    // An empty name drops the window's own font, and the cast selects the pointer overload.
    if (name.empty())
        SetFont(static_cast<CFont*>(nullptr));
    else
        SetFont(CFontManager::GetSingleton().GetFont(name));
}

void CWindow::SetLookNFeel(const CString& facadeType, const CString& lookName) {
    // A window takes a look once; a second assignment throws before anything is changed.
    if (m_pLook != nullptr || !m_strLookName.empty()) {
        CString message =
            MakeMessage("CWindow::SetLookNFeel - The window '", m_strName, "' already has a look assigned (");
        throw CInvalidRequestException(message + m_strLookName + StringFromUTF8(")."));
    }
    m_strFacadeType = facadeType;
    // Stored before InitialiseWidget runs, so a layout started from there can already find the
    // look by name.
    m_strLookName = lookName;
    const CWidgetLookFeel& look = CWidgetLookManager::GetSingleton().GetWidgetLook(lookName);
    look.InitialiseWidget(*this);
    m_pLook = &look;
    // Recorded with the pointer, so GetLook can trust it until the name's serial changes.
    m_nLookSerial = CWidgetLookManager::GetSingleton().GetLookSerial(look);
}

const CWidgetLookFeel* CWindow::GetLook() const {
    if (m_strLookName.empty()) return nullptr;
    // The serial is read by name, so the old look object is never touched once it is gone.
    const CWidgetLookManager* manager = CWidgetLookManager::GetSingletonPtr();
    const std::uint64_t serial = manager != nullptr ? manager->GetLookSerial(m_strLookName) : 0;
    // Suppose serial 3 is stored. If the look was replaced and now has 7, the new object is
    // fetched; if it was erased, or the manager is gone, the serial is 0 and the pointer becomes
    // null.
    if (serial != m_nLookSerial) {
        m_pLook = serial != 0 ? &manager->GetWidgetLook(m_strLookName) : nullptr;
        m_nLookSerial = serial;
    }
    return m_pLook;
}

void CWindow::SetCompAreaOfs(const CWidgetLookFeel& look, const void* area, const CVector2& offset) {
    const CWidgetLookManager& manager = CWidgetLookManager::GetSingleton();
    // Entries of looks that are gone are dropped here so the table cannot grow without bound.
    for (auto it = m_CompAreaOfs.begin(); it != m_CompAreaOfs.end();) {
        // Entries are keyed by address, and an address can be reused once its look is gone, so the
        // serial decides whether an entry still holds.
        if (manager.GetLookSerial(it->second.lookName) != it->second.lookSerial)
            it = m_CompAreaOfs.erase(it);
        else
            ++it;
    }
    m_CompAreaOfs[area] = SCompAreaOfs{offset, look.GetName(), manager.GetLookSerial(look)};
}

const CVector2* CWindow::GetCompAreaOfs(const void* area) const {
    if (area == nullptr || m_CompAreaOfs.empty()) return nullptr;
    auto it = m_CompAreaOfs.find(area);
    // Serial 0 marks an offset stored for a look that was not the registered one, and such an
    // entry is never handed out.
    if (it == m_CompAreaOfs.end() || it->second.lookSerial == 0) return nullptr;
    if (CWidgetLookManager::GetSingleton().GetLookSerial(it->second.lookName) != it->second.lookSerial)
        return nullptr;
    return &it->second.offset;
}

// --- names and user strings ---

void CWindow::Rename(const CString& newName) {
    CWindowManager& manager = CWindowManager::GetSingleton();
    // Checked first, so an unknown name throws before the manager is asked to rename anything.
    if (!manager.IsWindowPresent(m_strName))
        throw CUnknownObjectException(MakeMessage("CWindow::Rename - A Window object with the name '",
                                                  m_strName, "' does not exist within the system"));
    manager.RenameWindow(this, newName);
}

void CWindow::RenameChildren(const CString& newName) {
    if (!m_strLookName.empty())
        CWidgetLookManager::GetSingleton().GetWidgetLook(m_strLookName).RenameChildWidgets(*this, newName);
    // Matches children named after this window. Renaming Box to Panel turns Box__auto_btn into
    // Panel__auto_btn, because the cut is made at the length of the old name.
    const CString autoPrefix = m_strName + StringFromUTF8("__auto_");
    for (CWindow* child : Snapshot(m_Children)) {
        if (child->m_strName.compare(0, autoPrefix.size(), autoPrefix) != 0) continue;
        CWindowManager::GetSingleton().RenameWindow(child,
                                                    newName + child->m_strName.substr(m_strName.size()));
    }
    CString message = ConcatTextString("Renamed window: ", m_strName);
    message += StringFromUTF8(" as: ");
    message += newName;
    DebugPrintString(message);
    // Changed last: the prefix, the cut and the message above all need the old name.
    m_strName = newName;
}

const CString& CWindow::GetUserString(const CString& name) const {
    auto it = m_UserStrings.find(name);
    if (it == m_UserStrings.end())
        throw CUnknownObjectException(MakeMessage("CWindow::GetUserString - a user string named '", name,
                                                  "' has not been set for this Window."));
    return it->second;
}

// --- walks ---

void CWindow::Update(float elapsed) {
    // A window switched off here or above stops the walk for its whole subtree.
    if (!IsUpdated(false)) return;
    CBusyWindow busy(this);
    UpdateSelf(elapsed);
    CWindowEventArgs args(this);
    OnUpdated(args);
    // Copied after the Updated event, so children added by its handlers are updated in this same
    // pass.
    for (CWindow* child : Snapshot(m_Children))
        if (child->m_pParent == this) child->Update(elapsed);
}

void CWindow::SetRenderGroup(std::int32_t group) {
    // A group set here no longer counts as inherited, so a different parent group does not discard
    // it in Render.
    m_nRenderGroup = group;
    m_bRenderGroupInherited = false;
}

void CWindow::Render(std::int32_t parentGroup) {
    if (!IsVisible(false)) return;
    CBusyWindow busy(this);
    // An inherited group is dropped when the parent's differs, and then taken afresh below. After
    // inheriting 2, a parent group of 5 leads through -1 to 5, while a parent group of -1 leaves
    // it at -1.
    if (m_bRenderGroupInherited && parentGroup != m_nRenderGroup) {
        m_nRenderGroup = -1;
        m_bRenderGroupInherited = false;
    }
    if (m_nRenderGroup < 0 && parentGroup >= 0) {
        m_nRenderGroup = parentGroup;
        m_bRenderGroupInherited = true;
    }
    CRenderer& renderer = *CSystem::GetSingleton().GetRenderer();
    renderer.SetCurAddQuadGrp(m_nRenderGroup);
    CWindowEventArgs args(this);
    OnStartRender(args);
    // Read after the StartRender event, so a depth changed by its handlers applies to this window.
    m_fZAtDraw = renderer.GetCurrentZ();
    DrawSelf(m_fZAtDraw);
    // Each window drawn lowers the depth by 0.001 and it is not put back afterwards. Starting at
    // 1.0, the first child draws at 0.999, and its next sibling lower still.
    renderer.SetCurrentZ(renderer.GetCurrentZ() - 0.001f);
    // Taken from the draw list, so children render from back to front.
    for (CWindow* child : Snapshot(m_DrawList))
        if (child->m_pParent == this) child->Render(m_nRenderGroup);
    m_fZAfterChildren = renderer.GetCurrentZ();
    CWindowEventArgs endArgs(this);
    OnEndRender(endArgs);
}

// --- the sheet ---

CSheet::~CSheet() = default;

void CSheet::Initialise() {
    const CUVector2 whole(CUDim(1.0f, 0.0f), CUDim(1.0f, 0.0f));
    // A scale of 1.0 with no offset on both axes makes the sheet as large as what contains it.
    SetMaxSize(whole);
    SetSize(whole);
}

// The sheet paints nothing and never fills its cache, but Render still lowers the depth for it and
// draws its children.
void CSheet::DrawSelf(float) {}

bool CSheet::TestClassName(const CString& className) const {
    // Answers to its own class name and to those its base accepts.
    return StringEqualsText(className, "CSheet") || CWindow::TestClassName(className);
}

}  // namespace ORVOGUI
