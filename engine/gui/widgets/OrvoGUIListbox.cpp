/*
 * Implements a list box that holds item pointers, keeps them in order when sorting is on, and
 * selects, scrolls and draws them. Drawing, hit testing and scrolling all rest on the same sum:
 * item heights added from the top, less the vertical scroll position. Changes to the contents or
 * the selection end in a handler that asks for a redraw and fires the event. The two scroll bars
 * are windows looked up by name at each use, so they must exist before items are added or
 * Initialise runs. Which bars are visible decides the render area, and the render area in turn
 * decides which bars are needed.
 */
#include "widgets/OrvoGUIListbox.h"

#include <algorithm>

#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWindowManager.h"
#include "widgets/OrvoGUIFacLook.h"
#include "widgets/OrvoGUIWidgetText.h"

namespace ORVOGUI {

namespace {

const unsigned kAllEdges =
    CColorRect::E_TOP | CColorRect::E_BOTTOM | CColorRect::E_LEFT | CColorRect::E_RIGHT;

// Takes the colours by value, so the item's stored colours keep their own alpha however often it
// is drawn.
CColorRect Modulated(CColorRect colours, float alpha) {
    colours.ModulateAlpha(alpha, kAllEdges);
    return colours;
}

[[noreturn]] void ThrowNotAttached(const char* operation) {
    throw CInvalidRequestException(
        StringFromUTF8((std::string("CListbox::") + operation +
                        " - the specified ListboxItem is not attached to this Listbox.")
                           .c_str()));
}

}  // namespace

// --- items ---

CListboxItem::CListboxItem(const CString& text, std::uint32_t id, void* data, bool autoDelete)
    : m_strText(text),
      m_nID(id),
      m_pData(data),
      m_bAutoDelete(autoDelete),
      m_SelectColours(CColor(0xFF4444AAu)) {}

CListboxItem::~CListboxItem() = default;

// Has to be called while the image set and its images still exist, because the brush is asked for
// its set. Without a brush a selected item draws no selection bar.
void CListboxItem::ForgetResources(const CImageSet* imageSet, const CFont*) {
    if (imageSet != nullptr && m_pSelectBrush != nullptr && m_pSelectBrush->GetImageSet() == imageSet)
        m_pSelectBrush = nullptr;
}

CColorRect CListboxItem::ModulatedSelectionColours(float alpha) const {
    return Modulated(m_SelectColours, alpha);
}

CListboxTextItem::CListboxTextItem(const CString& text, std::uint32_t id, void* data, bool, bool autoDelete)
    : CListboxItem(text, id, data, autoDelete),
      m_TextColours(CColor(0xFFFFFFFFu)),
      m_SelectedTextColours(CColor(0xFFFFFFFFu)) {}

// Preloads the characters for the font the item resolves to now, which may differ from the one it
// uses once it has joined a list box.
void CListboxTextItem::SetText(const CString& text) {
    CListboxItem::SetText(text);
    if (CFont* font = GetFont())
        for (utf32 cp : text) font->PreloadCodepoint(cp);
}

void CListboxTextItem::SetTextColors(const CColor& tl, const CColor& tr, const CColor& bl, const CColor& br) {
    m_TextColours = CColorRect(tl, tr, bl, br);
}

void CListboxTextItem::SetSelectedTextColors(const CColor& tl, const CColor& tr, const CColor& bl,
                                             const CColor& br) {
    m_SelectedTextColours = CColorRect(tl, tr, bl, br);
}

// After its font is dropped the item falls back to the owner's or the system's font through
// GetFont.
void CListboxTextItem::ForgetResources(const CImageSet* imageSet, const CFont* font) {
    CListboxItem::ForgetResources(imageSet, font);
    if (font != nullptr && m_pFont == font) m_pFont = nullptr;
}

// Looks at the item's own font, then the owner's, then the system default. An item with an owner
// returns the owner's answer even if that is null, so callers must check.
CFont* CListboxTextItem::GetFont() const {
    if (m_pFont != nullptr) return m_pFont;
    if (m_pOwner != nullptr) return m_pOwner->GetFont(true);
    CSystem* system = CSystem::GetSingletonPtr();
    return system != nullptr ? system->GetDefaultFontQuiet() : nullptr;
}

// Without a font the item has no size: it takes no room in the list and cannot be hit by a click.
CSize CListboxTextItem::GetPixelSize() const {
    const CFont* font = GetFont();
    if (font == nullptr) return CSize(0, 0);
    return CSize(RoundHalfAway(TextExtent(*font, m_strText)), RoundHalfAway(LineAdvance(*font)));
}

// What remains of a line's advance below the baseline and top pad: an advance of 20 with baseline
// 14 and pad 2 gives 4.
float CListboxTextItem::FontDifference(const CFont& font) const {
    return LineAdvance(font) - (font.GetBaseline() + font.GetTopPad());
}

// The brush goes into the cache before the text, as both use the same z. An item without a font
// still shows its selection bar.
void CListboxTextItem::Draw(CRenderCache& cache, const CRect& target, float z, float alpha,
                            const CRect* clipper) const {
    if (m_bSelected && m_pSelectBrush != nullptr)
        cache.CacheImage(*m_pSelectBrush, target, z, ModulatedSelectionColours(alpha), clipper);
    const CFont* font = GetFont();
    if (font == nullptr) return;
    const CColorRect& colours = m_bSelected && m_bUseSelectedColours ? m_SelectedTextColours : m_TextColours;
    CRect dest = target;
    // Moves the text down by an eighth of the difference, rounded to a whole pixel: a difference
    // of 8 gives 1.
    dest.top += RoundHalfAway(FontDifference(*font) * 0.125f);
    cache.CacheText(m_strText, font, m_nFormat, dest, z, Modulated(colours, alpha), clipper);
}

// Draws at once instead of through a render cache. The brush fills the whole clipper, not just the
// item's own line, so the clipper should be the item's box.
void CListboxTextItem::DrawImmediate(const CVector2& position, float z, float alpha,
                                     const CRect& clipper) const {
    if (m_bSelected && m_pSelectBrush != nullptr)
        m_pSelectBrush->Draw(clipper, z, clipper, ModulatedSelectionColours(alpha));
    const CFont* font = GetFont();
    if (font == nullptr) return;
    const CColorRect& colours = m_bSelected && m_bUseSelectedColours ? m_SelectedTextColours : m_TextColours;
    // Here the text moves up, by half the difference: with a difference of 4 it starts 2 pixels
    // above the given position.
    const float y = position.y - RoundHalfAway(FontDifference(*font) * 0.5f);
    font->DrawText(m_strText, CRect(position.x, y, clipper.right, clipper.bottom), z, clipper, LeftAligned,
                   Modulated(colours, alpha));
}

// --- the list box ---

namespace {
// These must match the names the handlers pass to Fire, since they are what the constructor
// registers.
const char* const kListEvents[] = {"ListItemsChanged",      "ItemSelectionChanged",
                                   "SortModeChanged",       "MultiselectModeChanged",
                                   "VertScrollModeChanged", "HorzScrollModeChanged"};
}

CListbox::CListbox(const CString& type, const CString& name) : CWindow(type, name) {
    for (const char* event : kListEvents) AddEvent(StringFromUTF8(event));
}

// Deletes only the items marked for automatic deletion; the others remain the responsibility of
// whoever made them.
CListbox::~CListbox() {
    for (CListboxItem* item : m_Items)
        if (item->IsAutoDeleted()) delete item;
    m_Items.clear();
}

void CListbox::Fire(const char* name, CWindowEventArgs& e) {
    FireEvent(StringFromUTF8(name), e, StringFromUTF8("Listbox"));
}

// The scroll bars are brought up to date before the event fires, so subscribers see ranges that
// fit the new contents.
void CListbox::OnListContentsChanged(CWindowEventArgs& e) {
    ConfigureScrollbars();
    RequestRedraw();
    Fire("ListItemsChanged", e);
}
void CListbox::OnSelectionChanged(CWindowEventArgs& e) {
    RequestRedraw();
    Fire("ItemSelectionChanged", e);
}
void CListbox::OnSortModeChanged(CWindowEventArgs& e) {
    RequestRedraw();
    Fire("SortModeChanged", e);
}
void CListbox::OnMultiselectModeChanged(CWindowEventArgs& e) {
    Fire("MultiselectModeChanged", e);
}
void CListbox::OnVertScrollbarModeChanged(CWindowEventArgs& e) {
    RequestRedraw();
    Fire("VertScrollModeChanged", e);
}
void CListbox::OnHorzScrollbarModeChanged(CWindowEventArgs& e) {
    RequestRedraw();
    Fire("HorzScrollModeChanged", e);
}

// The cast is unchecked: the window of this name must really be a scroll bar. As the name is built
// from the list's own, renaming the list means renaming the bar with it.
CScrollbar* CListbox::GetVertScrollbar() const {
    return static_cast<CScrollbar*>(
        CWindowManager::GetSingleton().GetWindow(GetName() + StringFromUTF8("__auto_vscrollbar__")));
}

CScrollbar* CListbox::GetHorzScrollbar() const {
    return static_cast<CScrollbar*>(
        CWindowManager::GetSingleton().GetWindow(GetName() + StringFromUTF8("__auto_hscrollbar__")));
}

// Call once, after both bars have been created under their expected names; a second call would
// subscribe to them again.
void CListbox::Initialise() {
    for (CScrollbar* bar : {GetVertScrollbar(), GetHorzScrollbar()}) {
        AddChildWindow(bar);
        bar->SubscribeEvent("ScrollPosChanged",
                            new CMemberFuncBinder<CListbox>(this, &CListbox::HandleScrollChange));
    }
    // Visibility and ranges are settled first, so the layout that follows works with the bars that
    // are actually shown.
    ConfigureScrollbars();
    PerformChildWindowLayout();
}

// A redraw is enough, because the scroll positions are read afresh when the items are cached.
bool CListbox::HandleScrollChange(const CEventArgs&) {
    RequestRedraw();
    return true;
}

// The base class goes first so that the bars are set up from the new size.
void CListbox::OnSized(CWindowEventArgs& e) {
    CWindow::OnSized(e);
    ConfigureScrollbars();
    e.m_bHandled = true;
}

void CListbox::OnMouseMove(CMouseEventArgs& e) {
    CWindow::OnMouseMove(e);
}

namespace {
// Compares the items themselves; without it the standard algorithms would order the pointers by
// address.
struct SItemLess {
    bool operator()(const CListboxItem* a, const CListboxItem* b) const { return *a < *b; }
};
struct SItemGreater {
    bool operator()(const CListboxItem* a, const CListboxItem* b) const { return *a > *b; }
};
}  // namespace

// A null item is ignored. The item must not be in a list already: an automatically deleted item
// held twice would be deleted twice.
void CListbox::AddItem(CListboxItem* item) {
    if (item == nullptr) return;
    item->SetOwnerWindow(this);
    if (m_bSorted) {
        // The comparison must match the direction the list is sorted in, or the binary search has
        // no meaning. Equal items keep their order of arrival: with ranks 1, 2, 2, 3 a new 2 goes
        // in at index 3.
        auto at = m_bAscending ? std::upper_bound(m_Items.begin(), m_Items.end(), item, SItemLess())
                               : std::upper_bound(m_Items.begin(), m_Items.end(), item, SItemGreater());
        m_Items.insert(at, item);
    } else {
        m_Items.push_back(item);
    }
    CWindowEventArgs args(this);
    OnListContentsChanged(args);
}

// Use this instead of the item's own SetText for an item in the list, because sort order and
// scroll ranges can depend on the text.
void CListbox::SetItemText(CListboxItem* item, const CString& text) {
    if (item == nullptr) return;
    item->SetText(text);
    if (m_bSorted) SortList();
    CWindowEventArgs args(this);
    OnListContentsChanged(args);
}

// An empty list fires no event. Afterwards, pointers to automatically deleted items that callers
// still hold are dangling.
void CListbox::ResetList() {
    if (m_Items.empty()) return;
    for (CListboxItem* item : m_Items)
        if (item->IsAutoDeleted()) delete item;
    // Must come before the handler, which walks m_Items to measure the contents.
    m_Items.clear();
    CWindowEventArgs args(this);
    OnListContentsChanged(args);
}

void CListbox::SetSortingEnabled(bool enabled, bool ascending) {
    // The direction counts only while sorting is on: switching off a list that is already unsorted
    // changes nothing, whatever direction is passed.
    if (enabled == m_bSorted && (!m_bSorted || ascending == m_bAscending)) return;
    m_bSorted = enabled;
    // Switching sorting off leaves the items in their present order and keeps the last direction.
    if (enabled) {
        m_bAscending = ascending;
        SortList();
    }
    CWindowEventArgs args(this);
    OnSortModeChanged(args);
}

// std::sort is not stable, so equal items may change places here, although AddItem keeps them in
// order of arrival.
void CListbox::SortList() {
    if (m_bAscending)
        std::sort(m_Items.begin(), m_Items.end(), SItemLess());
    else
        std::sort(m_Items.begin(), m_Items.end(), SItemGreater());
}

CListboxItem* CListbox::GetListboxItemFromIndex(std::size_t index) const {
    if (index >= m_Items.size())
        throw CInvalidRequestException(StringFromUTF8(
            "CListbox::GetListboxItemFromIndex - the specified index is out of range for this Listbox."));
    return m_Items[index];
}

// A linear search by pointer; null or an item of another list raises the exception.
std::size_t CListbox::GetItemIndex(const CListboxItem* item) const {
    auto it = std::find(m_Items.begin(), m_Items.end(), item);
    if (it == m_Items.end()) ThrowNotAttached("GetItemIndex");
    return std::size_t(it - m_Items.begin());
}

bool CListbox::IsItemSelected(std::size_t index) const {
    if (index >= m_Items.size())
        throw CInvalidRequestException(StringFromUTF8(
            "CListbox::IsItemSelected - the specified index is out of range for this Listbox."));
    return m_Items[index]->IsSelected();
}

std::size_t CListbox::GetSelectedCount() const {
    return std::size_t(
        std::count_if(m_Items.begin(), m_Items.end(), [](const CListboxItem* i) { return i->IsSelected(); }));
}

// Gives the first index to search: 0 for null, 3 for the item at index 2. For the last item it
// equals the list size, so the callers' loops do not run. A start item that is not in the list
// throws.
std::size_t CListbox::IndexAfter(const CListboxItem* start) const {
    return start == nullptr ? 0 : GetItemIndex(start) + 1;
}

// To walk the selection, pass null first and then each result in turn until null comes back.
CListboxItem* CListbox::GetNextSelected(const CListboxItem* start) const {
    for (std::size_t i = IndexAfter(start); i < m_Items.size(); ++i)
        if (m_Items[i]->IsSelected()) return m_Items[i];
    return nullptr;
}

// Matches the whole text exactly. Passing the last match as start finds the next one.
CListboxItem* CListbox::FindItemWithText(const CString& text, const CListboxItem* start) const {
    for (std::size_t i = IndexAfter(start); i < m_Items.size(); ++i)
        if (m_Items[i]->GetText() == text) return m_Items[i];
    return nullptr;
}

// Fires no event but reports whether anything changed, so callers can join the clearing with a new
// selection in a single event.
bool CListbox::ClearAllSelections_impl() {
    bool changed = false;
    for (CListboxItem* item : m_Items)
        if (item->IsSelected()) {
            item->SetSelected(false);
            changed = true;
        }
    return changed;
}

void CListbox::ClearAllSelections() {
    if (!ClearAllSelections_impl()) return;
    CWindowEventArgs args(this);
    OnSelectionChanged(args);
}

void CListbox::SetItemSelectState(std::size_t index, bool state) {
    if (index >= m_Items.size())
        throw CInvalidRequestException(
            StringFromUTF8("CListbox::SetItemSelectState - the value passed in the "
                           "'item_index' parameter is out of range for this Listbox."));
    CListboxItem* item = m_Items[index];
    // Setting a state the item already has fires nothing, which also ends event handlers that set
    // the same state again.
    if (item->IsSelected() == state) return;
    // Selecting replaces the previous selection and so must clear before the item is set, or it
    // would be cleared too. Deselecting leaves other items alone.
    if (state) ClearAllSelections_impl();
    item->SetSelected(state);
    CWindowEventArgs args(this);
    OnSelectionChanged(args);
}

void CListbox::SetItemSelectState(CListboxItem* item, bool state) {
    auto it = std::find(m_Items.begin(), m_Items.end(), item);
    if (it == m_Items.end()) ThrowNotAttached("SetItemSelectState");
    SetItemSelectState(std::size_t(it - m_Items.begin()), state);
}

void CListbox::EnsureItemIsVisible(std::size_t index) {
    CScrollbar* bar = GetVertScrollbar();
    // An index past the end means the end of the list: a document of 300 with a page of 100
    // scrolls to 200.
    if (index >= m_Items.size()) {
        bar->SetScrollPosition(bar->GetDocumentSize() - bar->GetPageSize());
        return;
    }
    float top = 0.0f;
    for (std::size_t i = 0; i < index; ++i) top += m_Items[i]->GetPixelSize().height;
    const float bottom = top + m_Items[index]->GetPixelSize().height;
    const float view = GetListRenderArea().Height();
    const float position = bar->GetScrollPosition();
    const float relativeTop = top - position;
    const float relativeBottom = bottom - position;
    // An item above the view, or taller than it, is aligned at its top. One that ends below the
    // view is moved up just far enough: at position 50 with a view of 100, an item from 140 to 160
    // has a relative bottom of 110, so the position becomes 60. An item fully in view leaves the
    // bar alone.
    if (relativeTop < 0.0f || bottom - top > view)
        bar->SetScrollPosition(top);
    else if (relativeBottom >= view)
        bar->SetScrollPosition(position + relativeBottom - view);
}

void CListbox::EnsureItemIsVisible(const CListboxItem* item) {
    EnsureItemIsVisible(GetItemIndex(item));
}

// The point is in the window's own coordinates, like the render area. With area top 5, scroll
// position 30 and items 20 high, the first ends at -5 and the second at 15, so a point at y 10
// hits the second. Below the last item the result is null.
CListboxItem* CListbox::GetItemAtPoint(const CVector2& point) const {
    const CRect area = GetListRenderArea();
    if (!area.IsPointInRect(point)) return nullptr;
    float y = area.top - GetVertScrollbar()->GetScrollPosition();
    if (point.y < y) return nullptr;
    for (CListboxItem* item : m_Items) {
        y += item->GetPixelSize().height;
        if (point.y < y) return item;
    }
    return nullptr;
}

// Walks the whole list and measures each item, as no sum is kept between calls; an empty list
// gives 0.
float CListbox::GetTotalItemsHeight() const {
    float total = 0.0f;
    for (const CListboxItem* item : m_Items) total += item->GetPixelSize().height;
    return total;
}

float CListbox::GetWidestItemWidth() const {
    float widest = 0.0f;
    for (const CListboxItem* item : m_Items) widest = std::max(widest, item->GetPixelSize().width);
    return widest;
}

// Showing one bar can make the other necessary, so the render area is read again after a bar is
// shown. Say the area is 100 by 100, a bar takes 10 and the contents are 95 wide and 120 high: the
// vertical bar leaves a width of 90, so the horizontal one is needed as well.
void CListbox::ConfigureScrollbars() {
    CScrollbar* vertical = GetVertScrollbar();
    CScrollbar* horizontal = GetHorzScrollbar();
    const float total = GetTotalItemsHeight();
    const float widest = GetWidestItemWidth();
    if (GetListRenderArea().Height() < total) {
        vertical->SetVisible(true);
        horizontal->SetVisible(GetListRenderArea().Width() < widest);
    } else if (GetListRenderArea().Width() < widest) {
        horizontal->SetVisible(true);
        vertical->SetVisible(GetListRenderArea().Height() < total);
    } else {
        vertical->SetVisible(false);
        horizontal->SetVisible(false);
    }
    // Read once more now that both bars have their final visibility, because page and step sizes
    // must fit the room that is left.
    const CRect area = GetListRenderArea();
    vertical->SetDocumentSize(total);
    vertical->SetPageSize(area.Height());
    // A step is a tenth of the page but at least 1, so a very small area can still be scrolled.
    vertical->SetStepSize(std::max(1.0f, area.Height() * 0.1f), E_SBT_BOTH);
    // Writing the position back passes it through the setter again under the new document and page
    // sizes.
    vertical->SetScrollPosition(vertical->GetScrollPosition());
    horizontal->SetDocumentSize(widest);
    horizontal->SetPageSize(area.Width());
    horizontal->SetStepSize(std::max(1.0f, area.Width() * 0.1f), E_SBT_BOTH);
    horizontal->SetScrollPosition(horizontal->GetScrollPosition());
}

void CListbox::OnMouseButtonDown(CMouseEventArgs& e) {
    CWindow::OnMouseButtonDown(e);
    // Other buttons leave the selection alone and the event unhandled by this code.
    if (e.m_nButton != 0) return;
    // Clears before the hit test, so a click on empty space deselects. The event is fired once for
    // both steps, and also when the clicked item was already the selected one.
    const bool changed = ClearAllSelections_impl();
    CListboxItem* item = GetItemAtPoint(ScreenToWindow(*this, e.m_Position));
    if (item != nullptr) item->SetSelected(true);
    if (item != nullptr || changed) {
        CWindowEventArgs args(this);
        OnSelectionChanged(args);
    }
    e.m_bHandled = true;
}

void CListbox::OnMouseWheel(CMouseEventArgs& e) {
    CWindow::OnMouseWheel(e);
    // The sign is turned round so that a positive wheel change moves towards the top: a change of
    // 1 with a step of 20 takes position 50 to 30.
    const float amount = -e.m_fWheelChange;
    for (CScrollbar* bar : {GetVertScrollbar(), GetHorzScrollbar()}) {
        // The first visible bar with something to scroll takes the wheel. The vertical bar is
        // tried first, so the horizontal one moves only when the vertical has no use for it.
        if (!bar->IsVisible() || bar->GetDocumentSize() <= bar->GetPageSize()) continue;
        bar->SetScrollPosition(bar->GetScrollPosition() + amount * (amount < 0.0f
                                                                        ? bar->GetStepSize(E_SBT_DEC)
                                                                        : bar->GetStepSize(E_SBT_INC)));
        break;
    }
    e.m_bHandled = true;
}

// Reaches every item, then asks for a redraw so that the drawing is built again without the
// dropped image or font.
void CListbox::ForgetResources(const CImageSet* imageSet, const CFont* font) {
    for (CListboxItem* item : m_Items) item->ForgetResources(imageSet, font);
    RequestRedraw();
}

bool CListbox::TestClassName(const CString& className) const {
    return StringEqualsText(className, "CListbox") || StringEqualsText(className, "CWindow");
}

void CListbox::CacheListItems() {
    const CRect area = GetListRenderArea();
    const float alpha = GetEffectiveAlpha();
    // Rows are at least as wide as the area and as wide as the widest item, so the selection bars
    // line up and span the view even when scrolled sideways.
    const float widest = std::max(area.Width(), GetWidestItemWidth());
    float y = area.top - GetVertScrollbar()->GetScrollPosition();
    const float x = area.left - GetHorzScrollbar()->GetScrollPosition();
    for (const CListboxItem* item : m_Items) {
        const float height = item->GetPixelSize().height;
        const CRect target(x, y, x + widest, y + height);
        // Moves on before the visibility test, so that items scrolled out of view still take up
        // their height.
        y += height;
        // Three z steps in front of the window's own imagery.
        const CRect clipped = target.GetIntersection(area);
        if (clipped.Width() == 0.0f) continue;
        item->Draw(GetRenderCache(), target, -0.0003f, alpha, &clipped);
    }
}

// --- the widget set's list box ---

CRect ListRenderAreaOf(const CListbox& list) {
    // The look's "ItemRenderingArea", with "H" and "V" for visible scroll bars and "Scroll"
    // when the look has such an area.
    CRect area;
    const CWidgetLookFeel* look = list.GetLook();
    const CString base = StringFromUTF8("ItemRenderingArea");
    if (look != nullptr && IsNamedAreaDefined(*look, base)) {
        const CWindowManager& manager = CWindowManager::GetSingleton();
        // Checks that the bar exists before asking for it, so the area can be worked out before
        // the bars have been made.
        auto visible = [&](const char* suffix) {
            const CString name = list.GetName() + StringFromUTF8(suffix);
            return manager.IsWindowPresent(name) && manager.GetWindow(name)->IsVisible(true);
        };
        CString name = base;
        // The order of the letters is part of the area's name: both bars give
        // "ItemRenderingAreaHVScroll", none gives "ItemRenderingAreaScroll". If the look lacks
        // that area, the plain base area is used.
        if (visible("__auto_hscrollbar__")) name += StringFromUTF8("H");
        if (visible("__auto_vscrollbar__")) name += StringFromUTF8("V");
        name += StringFromUTF8("Scroll");
        if (!GetLookArea(list, name, area)) GetLookArea(list, base, area);
        return area;
    }
    // Without a look or a base area the list uses its whole pixel size less the visible bars: 200
    // wide with a vertical bar of 15 leaves a right edge of 185.
    const CSize size = list.GetPixelSize();
    area = CRect(0, 0, size.width, size.height);
    // The scroll bars take their own room at the right and bottom edges.
    const CWindowManager& windows = CWindowManager::GetSingleton();
    const CString vertical = list.GetName() + StringFromUTF8("__auto_vscrollbar__");
    const CString horizontal = list.GetName() + StringFromUTF8("__auto_hscrollbar__");
    if (windows.IsWindowPresent(vertical) && windows.GetWindow(vertical)->IsVisible(true))
        area.right -= windows.GetWindow(vertical)->GetPixelSize().width;
    if (windows.IsWindowPresent(horizontal) && windows.GetWindow(horizontal)->IsVisible(true))
        area.bottom -= windows.GetWindow(horizontal)->GetPixelSize().height;
    return area;
}

CRect COrvoListbox::GetListRenderArea() const {
    return ListRenderAreaOf(*this);
}

// The look's state imagery is drawn first and the items are then cached in front of it.
void COrvoListbox::PopulateRenderCache() {
    DrawLookState(*this, StringFromUTF8(IsDisabled() ? "Disabled" : "Enabled"));
    CacheListItems();
}

void COrvoListbox::OnMouseMove(CMouseEventArgs& e) {
    CListbox::OnMouseMove(e);
    // Only with this flag on does the selection follow the mouse without a click.
    if (!m_bArmEnabled) return;
    const CVector2 local = ScreenToWindow(*this, e.m_Position);
    // Over a child window, such as a scroll bar, the selection stays as it is. This lookup takes
    // the screen position, while the item test needs the local one.
    if (GetChildAtPosition(e.m_Position) != nullptr) return;
    // Moving within the selected item fires nothing, because SetItemSelectState ignores a state
    // that is already set. Leaving the items clears the selection.
    if (CListboxItem* item = GetItemAtPoint(local))
        SetItemSelectState(item, true);
    else
        ClearAllSelections();
}

}  // namespace ORVOGUI
