// The emblem screen: the two lists in one grid, selection, wearing, taking off and moving by
// clicks and drags, the answers, discarding duplicates and the character's model.

#include "gui/items/StageEmblem.h"

#include <algorithm>
#include <cmath>

#include "Object/Orvo2DEntity.h"
#include "api/ZuriRURIWidgets.h"
#include "data/SystemInfo.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/event.h"
#include "kernel/print.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"
#include "system/GameScreens.h"
#include "system/PendingRequests.h"

using namespace itemscreen;

namespace {

// Runs the emblem grid as a loop of request, answer and redraw. Widget handlers and mouse drags
// either change a requested value (list, row, selected item) or send a wear, take-off or move
// request; none of them edits the inventory. Update compares requested with drawn values in the
// order list, grid, info, tip, and the order matters because a list change resets the row and
// selection the later steps read. OnItemEvent receives the answers and makes a drawn value differ
// on purpose, so the next frame redraws from the inventory. Reset must run before the first
// refresh, since it fills m_AllEmblems and the widget data.
constexpr int kCells = CStageEmblem::kGridCells + 1;
constexpr char kScrollbar[] = "emblem_big_blue_scrollbar";
constexpr char kSelect[] = "set:change_cloth_10 image:select";
constexpr char kSide[] = "set:change_cloth_10 image:side";

std::string Label(int n) {
    return gui::Named("emblem_select_label%d", n);
}

// A string whose c_str is null is treated as empty text, so the converter never receives a null
// pointer.
std::u16string Wide(const OrvoString& text) {
    return platform::Utf8ToUtf16(text.c_str() != nullptr ? text.c_str() : "");
}

}  // namespace

// ---- Construction ----

CStageEmblem::CStageEmblem() : m_pDragIcon(std::make_unique<Orvo2DRect>()) {
    // The names are the keys under which the handlers are bound, so renaming one here without its
    // counterpart in the layout would leave that widget event unconnected.
    static const CStageHandlerEntry<CStageEmblem> kHandlers[] = {
        {"OnBack", &CStageEmblem::OnBack},
        {"OnUse", &CStageEmblem::OnUse},
        {"OnRemove", &CStageEmblem::OnRemove},
        {"OnEmblemSelect", &CStageEmblem::OnEmblemSelect},
        {"OnEmblemEnter", &CStageEmblem::OnEmblemEnter},
        {"OnEmblemLeave", &CStageEmblem::OnEmblemLeave},
        {"OnEmblemMove", &CStageEmblem::OnEmblemMove},
        {"OnScroll", &CStageEmblem::OnScroll},
        {"OnLabChange", &CStageEmblem::OnLabChange},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
    m_pDragIcon->SetColor(OrvoColor(1.0f, 1.0f, 1.0f, 0.7f));
}

// The drag icon is taken down before the member that owns it is destroyed; a drag may still be
// running when the stage goes away, and the view would otherwise keep a pointer to a freed
// rectangle.
CStageEmblem::~CStageEmblem() {
    RemoveDragIcon(*m_pDragIcon);
    Release();
}

const char* CStageEmblem::GetLayoutFile() {
    return MakeLayoutPath("emblem");
}

// Lowering m_nDrawnRow makes it differ from the requested row, so the next Update redraws the
// grid. The rebuild is also a moment to look for copies again, because the bag may have changed
// with the character.
void CStageEmblem::BuildPlayerModel() {
    CStageItemGrid::BuildPlayerModel();
    --m_nDrawnRow;
    DiscardDuplicates();
}

// ---- Entering and leaving ----

void CStageEmblem::OnEnter(int argument) {
    CStageBase::OnEnter(argument);
    CMenuView* menu = MenuStage();
    switch (argument) {
        case STAGEENTER_ENTERING:
            ShowScreen(false);
            // The base version is called by its qualified name on purpose. This class's override
            // would also send discards, and Reset, which runs later at STAGEENTER_SHOWN, clears
            // m_PendingDiscards and would ask for the same copies a second time.
            CStageItemGrid::BuildPlayerModel();
            return;
        case STAGEENTER_DIRECT:
            // A direct entry has not gone through STAGEENTER_ENTERING, so the model is built here
            // before falling through to the shown state.
            CStageItemGrid::BuildPlayerModel();
            [[fallthrough]];
        case STAGEENTER_SHOWN:
            ShowScreen(true);
            Reset();
            // Nothing shows until the copies are gone.
            m_bReveal = true;
            // Reset has just run DiscardDuplicates, so a non-empty list means drop requests are
            // out. The screen is then hidden again and Update reveals it once the last answer has
            // removed its entry.
            m_bHiddenForDiscards = !m_PendingDiscards.empty();
            if (m_bHiddenForDiscards) ShowScreen(false);
            if (menu != nullptr) menu->ShowBackButton(true);
            return;
        case STAGEENTER_LEAVING:
            FlyToShopList(View());
            ShowScreen(false);
            return;
        case STAGEENTER_HIDDEN:
            Release();
            ShowScreen(false);
            return;
        default:
            // Any other argument is handled as leaving, by one recursive call, and additionally
            // hides the back button.
            OnEnter(STAGEENTER_LEAVING);
            if (menu != nullptr) menu->ShowBackButton(false);
            return;
    }
}

// The arrival is tried first; only when it does not apply is the end of the flight checked as a
// return to the shop list.
void CStageEmblem::OnCameraAnimaionOver(int flag) {
    if (!ArrivedFromShopList(*this, flag, STAGEENTER_ENTERING, STAGEENTER_SHOWN))
        LeftForShopList(*this, flag, STAGEENTER_LEAVING, STAGE_EMBLEM);
}

// Only the left button goes back; other buttons are reported as handled without effect. The order
// is release, hand the view back to the shop list, then enter the leaving state, which starts the
// flight and hides this screen.
bool CStageEmblem::OnBack(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    Release();
    ReturnToShopList(View(), CRoomlistView::STATE_FROM_EMBLEM);
    OnEnter(STAGEENTER_LEAVING);
    return true;
}

// Puts every requested value at its start and every drawn value at -1, which no request uses, so
// that each refresh at the end really draws. The discard lists are emptied before
// DiscardDuplicates, which makes a copy refused during an earlier visit eligible for one new
// request.
void CStageEmblem::Reset() {
    m_nRequestedList = 0;
    m_nRequestedRow = 0;
    m_nSelected = 0;
    m_nShownList = m_nDrawnRow = m_nShown = -1;
    m_bDragging = false;
    m_nHovered = m_nDragSource = m_nDropTarget = -1;
    m_RefusedDiscards.clear();
    m_PendingDiscards.clear();
    // The opposite of what the tip refresh would store, so that its first look acts.
    m_bTipDue = Tips() != nullptr && Tips()->m_nDelay != 0;
    DiscardDuplicates();
    m_AllEmblems.clear();
    const CAccountChar* own = OwnChar();
    // Item ids found in the emblem tab, worn one included. The set is taken once per Reset;
    // discarding copies does not make it outdated, because one object of each item stays.
    std::set<int32_t> owned;
    if (own != nullptr)
        for (const auto& [position, objectId] : own->m_BagTabs[kEmblemTab]) {
            const auto object = own->m_Inventory.find(objectId);
            if (object != own->m_Inventory.end()) owned.insert(object->second.GetItemId());
        }
    // Keys start at 100 and grow only for accepted items, so the list has no gaps and uses the
    // same numbering as carried bag positions. One formula, 6 * row + cell + 99, therefore serves
    // both lists.
    int32_t next = 100;
    for (int32_t id = 500; id <= 999; ++id) {
        const CItemInfo* item = Item(id);
        if (item == nullptr || item->HasBall == 0) continue;
        m_AllEmblems[next++] = AllEmblemEntry{id, owned.count(id) != 0};
    }
    SetupWidgets();
    UpdateList();
    UpdateGrid();
    UpdateInfo();
    UpdateTip();
}

// The two tab buttons carry the list number that OnLabChange reads back. Each cell carries the tip
// id in the upper 16 bits and its own number in the lower 16: cell 5 gets 81 * 65536 + 5 =
// 5308421, from which OnEmblemEnter recovers 81 and 5.
void CStageEmblem::SetupWidgets() {
    SetData("emblem_butten_01", 0);
    SetData("emblem_butten_02", 1);
    for (int n = 0; n < kCells; ++n) SetData(gui::Named("emblem_select_check%d", n), (kTipId << 16) + n);
    SetUpBlueScrollbar(kScrollbar, 1.0f, 3.0f, 3.0f);
    ZURIRURI::CMultiLineEditboxWidget(gui::Widget("emblem_info_text"))
        .SetScrollbarStatus(ZURIRURI::E_AOS_FORBIDDEN, true);
    ShowLevel();
}

// ---- Refreshes ----

void CStageEmblem::Update() {
    // While the camera is still flying in, the screen is hidden and Reset has not yet prepared
    // this visit, so nothing is refreshed.
    if (GetEnterArgument() != STAGEENTER_ENTERING) {
        UpdateList();
        UpdateGrid();
        UpdateInfo();
        UpdateTip();
    }
    // The reveal happens once per visit and waits for every pending discard to be answered,
    // whether accepted or refused. If no discard was out, the screen is already visible and only
    // the flag is cleared.
    if (!m_bReveal || !m_PendingDiscards.empty()) return;
    m_bReveal = false;
    if (!m_bHiddenForDiscards) return;
    m_bHiddenForDiscards = false;
    ShowScreen(true);
    // Every part is drawn again over the windows the reveal showed.
    m_nShownList = -1;
    UpdateList();
    // One less than the selection is certain to differ from it, so UpdateInfo below cannot return
    // early. It also restores the cell frames, which UpdateGrid compares with this temporary
    // value.
    m_nShown = m_nSelected - 1;
    UpdateGrid();
    UpdateInfo();
}

// Switching lists starts at the top with nothing selected. Setting the drawn row to 1 while the
// requested one is 0 forces UpdateGrid to run even if the old list was also at row 0.
void CStageEmblem::UpdateList() {
    if (m_nRequestedList == m_nShownList) return;
    m_nShownList = m_nRequestedList;
    m_nRequestedRow = 0;
    m_nDrawnRow = 1;
    m_nSelected = 0;
    gui::Show("gui_emblem_myemblem", m_nShownList == 0);
    gui::Show("gui_emblem_allemblem", m_nShownList != 0);
}

// Cell 0 is the worn position whatever the row. For the others, cell 1 in row 0 gives 0 + 1 + 99 =
// 100, and cell 18 with first row 2 gives 12 + 18 + 99 = 129.
int32_t CStageEmblem::CellPosition(int cell, int32_t row) {
    return cell == 0 ? kWornPosition : kColumns * row + cell + 99;
}

// Returns 0 for an empty position, a missing character or a position outside the 16-bit key range.
// Without the range check the cast could wrap and find an unrelated entry.
uint32_t CStageEmblem::ObjectAt(int32_t position) const {
    const CAccountChar* own = OwnChar();
    if (own == nullptr || position < INT16_MIN || position > INT16_MAX) return 0;
    const auto it = own->m_BagTabs[kEmblemTab].find(int16_t(position));
    return it != own->m_BagTabs[kEmblemTab].end() ? it->second : 0;
}

// Until UpdateList has run, m_nShownList is -1 and the requested list decides. The owned flag is
// written only when an entry of list 1 is found, so callers must initialise it themselves. An
// object id without an inventory entry counts as an empty cell.
int32_t CStageEmblem::CellItem(int cell, int32_t row, bool* owned) const {
    if (m_nShownList == 1 || (m_nShownList == -1 && m_nRequestedList == 1)) {
        if (cell == 0) return 0;
        const auto entry = m_AllEmblems.find(kColumns * row + cell + 99);
        if (entry == m_AllEmblems.end()) return 0;
        if (owned != nullptr) *owned = entry->second.owned;
        return entry->second.itemId;
    }
    const CAccountChar* own = OwnChar();
    const uint32_t objectId = ObjectAt(CellPosition(cell, row));
    if (own == nullptr || objectId == 0) return 0;
    const auto object = own->m_Inventory.find(objectId);
    return object != own->m_Inventory.end() ? object->second.GetItemId() : 0;
}

// Scans upward from the first carried position: with 100, 101 and 103 taken it returns 102. The
// INT16_MAX bound matches the bag's key type and ends the loop even when nothing is free.
int32_t CStageEmblem::FirstFreePosition() const {
    int32_t position = 100;
    while (position < INT16_MAX && ObjectAt(position) != 0) ++position;
    return position;
}

// Draws at most three bonuses, in ascending order of their values because the set is sorted. All
// three rows are hidden first, so rows of a previously worn emblem do not remain when the new one
// has fewer.
void CStageEmblem::ShowBonuses(const std::set<uint16_t>& values) {
    for (int k = 1; k <= 3; ++k) gui::Show(gui::Named("gui_emblem_myemblem_atrribute%d", k), false);
    gui::Show("gui_emblem_myemblem_nomagic", values.empty());
    int k = 0;
    for (uint16_t value : values) {
        if (++k > 3) break;
        const auto bonus = SYSTEMINFO != nullptr ? SYSTEMINFO->m_BonusInfoTable.find(value)
                                                 : std::map<int32_t, CBonusInfo>::const_iterator();
        // The short circuit matters: without SYSTEMINFO the iterator is only a default value and
        // must not be compared or read. An unknown bonus is drawn with index 0 and plus 0.
        const bool known = SYSTEMINFO != nullptr && bonus != SYSTEMINFO->m_BonusInfoTable.end();
        const int32_t index = known ? bonus->second.Index : 0, plus = known ? bonus->second.Plus : 0;
        // Integer division drops the last digit, so bonuses whose index differs only there share a
        // picture: index 37 gives 30 and image 030.
        gui::SetImage(gui::Named("gui_emblem_myemblem_atrribute_sx_%02d", k),
                      gui::Named("set:change_cloth_14 image:%03d", index / 10 * 10));
        gui::SetText(gui::Named("gui_emblem_myemblem_atrribute_lv_%02d", k),
                     platform::Utf8ToUtf16(std::to_string(plus)));
        gui::Show(gui::Named("gui_emblem_myemblem_atrribute%d", k), true);
    }
    // The fewer rows are visible, the lower the group is placed. With no bonus the position is
    // left alone, since none of the rows is shown.
    const size_t shown = std::min<size_t>(values.size(), 3);
    if (shown != 0)
        gui::Widget("gui_emblem_myemblem_atrribute")
            .SetPosition(0.0f,
                         shown == 1   ? 0.035f
                         : shown == 2 ? 0.018333333f
                                      : 0.0f,
                         false);
}

void CStageEmblem::UpdateGrid() {
    if (m_nDrawnRow == m_nRequestedRow) return;
    m_nDrawnRow = m_nRequestedRow;
    const CAccountChar* own = OwnChar();
    // The highest used position decides the length of the document; both maps are ordered, so it
    // is the key of the last entry.
    int32_t largest = 0;
    if (m_nShownList == 0 && own != nullptr && !own->m_BagTabs[kEmblemTab].empty())
        largest = own->m_BagTabs[kEmblemTab].rbegin()->first;
    else if (m_nShownList == 1 && !m_AllEmblems.empty())
        largest = m_AllEmblems.rbegin()->first;
    // Counts the rows up to the highest position and adds an empty one when the last row is full,
    // leaving room to drop an emblem there. Highest 116 gives 16 / 6 + 1 = 3 rows; 117 fills the
    // third row, as 18 % 6 is 0, and gives 4; 118 also gives 4.
    int32_t rows =
        largest < 100 ? 0 : (largest - 100) / kColumns + 1 + ((largest - 99) % kColumns == 0 ? 1 : 0);
    rows = std::max(rows, kRows);
    if (gui::Exists(kScrollbar)) {
        ZURIRURI::CScrollbarWidget bar(gui::Widget(kScrollbar));
        bar.SetDocumentSize(float(rows));
        // When the list has become shorter than the scroll position, both row values are pulled
        // back together; changing only one would trigger another redraw. With 5 rows the last
        // possible first row is 2.
        if (rows - kRows < m_nDrawnRow) m_nRequestedRow = m_nDrawnRow = rows - kRows;
        bar.SetScrollPosition(float(m_nDrawnRow));
        bar.SetVisible(rows != kRows);
    }
    for (int n = 0; n < kCells; ++n) {
        std::string image = kEmptyImage;
        int32_t itemId = 0;
        // The worn cell also feeds the bonus panel. An empty worn position makes ObjectAt return
        // 0, and an id missing from the inventory results in an empty bonus set.
        if (m_nShownList == 0 && n == 0) {
            itemId = CellItem(0, m_nDrawnRow);
            const uint32_t worn = ObjectAt(kWornPosition);
            const auto object =
                own != nullptr ? own->m_Inventory.find(worn) : CItemObjectMap::const_iterator();
            ShowBonuses(own != nullptr && object != own->m_Inventory.end() ? object->second.m_Values
                                                                           : std::set<uint16_t>());
        } else if (m_nShownList == 1 && n > 0) {
            // The lock picture is cleared before the lookup, so cells past the end of the list do
            // not keep the mark of an emblem scrolled away. Cell 0 has no entry in this list and
            // stays empty.
            bool owned = false;
            gui::SetImage(gui::Named("emblem_select_lock%d", n), kEmptyImage);
            itemId = CellItem(n, m_nDrawnRow, &owned);
            if (itemId != 0)
                gui::SetImage(gui::Named("emblem_select_lock%d", n),
                              owned ? "set:emblem_08 image:small_unlock" : "set:emblem_08 image:small_lock");
        } else if (m_nShownList == 0) {
            itemId = CellItem(n, m_nDrawnRow);
        }
        CItemInfo* item = itemId != 0 ? Item(itemId) : nullptr;
        if (item != nullptr && item->LoadIconScheme()) {
            m_LoadedIcons.push_back(itemId);
            image = IconImage(*item);
        }
        gui::SetImage(Label(n), image);
        // The comparison is by item id, so every visible cell with the shown item gets the frame,
        // including two emblems that differ only in their bonuses.
        gui::SetImage(gui::Named("emblem_select%d", n), itemId != 0 && itemId == m_nShown ? kSelect : kSide);
    }
}

// Everything is first set to the state for no selection. The early return further down, for no
// item or an icon that does not load, therefore leaves a consistent empty panel instead of the
// previous emblem.
void CStageEmblem::UpdateInfo() {
    if (m_nSelected == m_nShown) return;
    m_nShown = m_nSelected;
    gui::SetImage("emblem_emblem", kEmptyImage);
    gui::SetImage("emblem_big_lock", kEmptyImage);
    gui::SetText("emblem_name_text", GuiText(1403));
    gui::SetText("emblem_name_text_shadow", GuiText(1403));
    gui::SetText("emblem_info_text", u"");
    gui::Show("emblem_Use", false);
    gui::Show("emblem_Remove", false);
    for (int n = 0; n < kCells; ++n) {
        bool owned = false;
        // The cells are read with the drawn row, so UpdateGrid has to run first after a change;
        // otherwise the frames would be matched against rows that are not on screen.
        const int32_t itemId = CellItem(n, m_nDrawnRow, &owned);
        const bool shown = itemId != 0 && itemId == m_nShown;
        gui::SetImage(gui::Named("emblem_select%d", n), shown ? kSelect : kSide);
        if (!shown) continue;
        if (m_nShownList == 1) {
            gui::SetImage("emblem_big_lock",
                          owned ? "set:emblem_08 image:big_unlock" : "set:emblem_08 image:big_lock");
        } else {
            // A worn emblem can only be removed and a carried one only used. If several visible
            // cells hold the item, the last of them decides which button stays.
            gui::Show("emblem_Use", n != 0);
            gui::Show("emblem_Remove", n == 0);
        }
    }
    CItemInfo* item = m_nShown != 0 ? Item(m_nShown) : nullptr;
    if (item == nullptr || !item->LoadIconScheme()) return;
    m_LoadedIcons.push_back(m_nShown);
    gui::SetImage("emblem_emblem", IconImage(*item));
    gui::SetText("emblem_name_text", Wide(item->Name));
    gui::SetText("emblem_name_text_shadow", Wide(item->Name));
    gui::SetText("emblem_info_text", Wide(item->Description));
}

// ---- Requests ----

void CStageEmblem::Wear(uint32_t objectId) {
    if (objectId == 0 || GAMECLIENT == nullptr) return;
    GAMECLIENT->m_PendingRequests |= PENDING_EQUIP;
    GAMECLIENT->SendEquipItem(uint16_t(kEmblemTab), objectId);
}

// The position is where the worn emblem should go, and callers choose a free one. Nothing is sent
// when no emblem is worn.
void CStageEmblem::TakeOff(int32_t position) {
    if (GAMECLIENT == nullptr || ObjectAt(kWornPosition) == 0) return;
    GAMECLIENT->m_PendingRequests |= PENDING_UNLOAD;
    GAMECLIENT->SendUnloadItem(uint16_t(kEmblemTab), uint16_t(position));
}

void CStageEmblem::Move(uint32_t objectId, int32_t position) {
    if (objectId == 0 || GAMECLIENT == nullptr) return;
    GAMECLIENT->m_PendingRequests |= PENDING_MOVE;
    GAMECLIENT->SendMoveItem(objectId, uint16_t(position));
}

// The selection is an item id while the server needs an object id, so the inventory is searched
// for the first object of that item. The break keeps one click to one request.
bool CStageEmblem::OnUse(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    const CAccountChar* own = OwnChar();
    if (own == nullptr || m_nSelected == 0) return true;
    for (const auto& [id, object] : own->m_Inventory) {
        if (object.GetItemId() != m_nSelected) continue;
        Wear(id);
        break;
    }
    return true;
}

bool CStageEmblem::OnRemove(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) TakeOff(FirstFreePosition());
    return true;
}

bool CStageEmblem::OnScroll(const ORVOGUI::CEventArgs&) {
    // Rounds to the nearest whole row, so 1.4 gives 1 and 1.5 gives 2, and never goes below 0. The
    // upper limit is applied in UpdateGrid, which knows the number of rows.
    if (gui::Exists(kScrollbar))
        m_nRequestedRow = std::max(
            int32_t(
                std::floor(ZURIRURI::CScrollbarWidget(gui::Widget(kScrollbar)).GetScrollPosition() + 0.5f)),
            0);
    return true;
}

bool CStageEmblem::OnLabChange(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) m_nRequestedList = int32_t(DataOf(args));
    return true;
}

bool CStageEmblem::OnEmblemSelect(const ORVOGUI::CEventArgs& args) {
    // The upper half of the widget data is the tip id and has to be masked off to get the cell
    // number.
    const int cell = int(DataOf(args) & 0xFFFF);
    if (cell >= 0 && cell < kCells) {
        const uint32_t button = gui::MouseButton(args);
        if (button == 0) {
            // Cleared first, so that clicking an empty cell removes the selection.
            m_nSelected = 0;
            if (m_nShownList == 0) {
                m_nSelected = CellItem(cell, m_nRequestedRow);
            } else if (cell > 0) {
                const auto entry = m_AllEmblems.find(kColumns * m_nRequestedRow + cell + 99);
                if (entry != m_AllEmblems.end()) m_nSelected = entry->second.itemId;
            }
        } else if (m_nShownList == 0) {
            m_nSelected = 0;
            if (cell == 0)
                TakeOff(FirstFreePosition());
            else
                Wear(ObjectAt(CellPosition(cell, m_nRequestedRow)));
        }
    }
    // A select event during a drag ends the drag here. OnMouseDragEnd then finds m_bDragging false
    // and sends no request.
    if (m_bDragging) {
        m_bDragging = false;
        m_nDragSource = m_nDropTarget;
        m_nDropTarget = m_nHovered = -1;
        RemoveDragIcon(*m_pDragIcon);
    }
    return true;
}

bool CStageEmblem::OnEmblemEnter(const ORVOGUI::CEventArgs& args) {
    const int32_t cell = int32_t(DataOf(args) & 0xFFFF);
    // During a drag only the target follows the mouse, because the source must stay the cell where
    // the drag began. Otherwise the hovered cell becomes the source a coming drag would start
    // from.
    if (m_bDragging)
        m_nDropTarget = cell;
    else
        m_nDropTarget = m_nDragSource = cell;
    m_nHovered = cell;
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    if (CTipsPanel* tips = Tips()) tips->TipsEnter(int32_t(DataOf(args) >> 16), mouse.x, mouse.y);
    return true;
}

bool CStageEmblem::OnEmblemLeave(const ORVOGUI::CEventArgs&) {
    // The source survives leaving its cell while dragging; the target is cleared, so a release
    // outside the grid sends nothing.
    if (!m_bDragging) m_nDragSource = -1;
    m_nDropTarget = m_nHovered = -1;
    Tips_Leave();
    return true;
}

bool CStageEmblem::OnEmblemMove(const ORVOGUI::CEventArgs& args) {
    Tips_Move(args);
    return true;
}

// ---- Dragging ----

int CStageEmblem::OnMouseDragStart(ORVO_UEvent* event) {
    if (event == nullptr || event->mdrag.btn != 0 || m_nShownList != 0 || m_nDragSource < 0 ||
        m_nDragSource >= kCells || m_bDragging || !gui::Exists(Label(m_nDragSource)))
        return 1;
    if (CellItem(m_nDragSource, m_nDrawnRow) == 0) return 1;
    if (HangDragIcon(View(), *m_pDragIcon, Label(m_nDragSource))) m_bDragging = true;
    return 1;
}

int CStageEmblem::OnMouseDragMove(ORVO_UEvent* event) {
    if (event == nullptr || event->mdrag.btn != 0) return 1;
    ORVO_Print("OnMouseDragMove.\n");
    MoveDragIcon(*m_pDragIcon, float(event->mdrag.new_x), float(event->mdrag.new_y));
    return 1;
}

// Nothing is sent unless source and target are two different valid cells. A carried emblem dropped
// on cell 0 is worn, and on another cell it is moved there, with the server deciding the result.
int CStageEmblem::OnMouseDragEnd(ORVO_UEvent* event) {
    if (event == nullptr || event->mdrag.btn != 0) return 1;
    const int32_t s = m_nDragSource, t = m_nDropTarget;
    if (m_bDragging && t >= 0 && t < kCells && s >= 0 && s < kCells && s != t) {
        if (s > 0 && t == 0) {
            Wear(ObjectAt(CellPosition(s, m_nDrawnRow)));
        } else if (s > 0) {
            Move(ObjectAt(CellPosition(s, m_nDrawnRow)), CellPosition(t, m_nDrawnRow));
        } else {
            // The worn emblem was dragged out. An empty target receives it, for example cell 8
            // with first row 1, position 6 + 8 + 99 = 113; on an occupied target the emblem lying
            // there is worn instead.
            const int32_t target = CellPosition(t, m_nDrawnRow);
            if (ObjectAt(target) == 0)
                TakeOff(target);
            else
                Wear(ObjectAt(target));
        }
    }
    // The mouse is still over the target, so it becomes the next source; a new drag can start
    // without another enter event.
    m_nDragSource = m_nDropTarget;
    m_bDragging = false;
    RemoveDragIcon(*m_pDragIcon);
    ORVO_Print("Drag End.\n");
    return 1;
}

// ---- Answers ----

void CStageEmblem::OnItemEvent(const CItemScreenEvent& event) {
    // A field missing from a short event reads as 0, which the lookup below treats as no object.
    auto field = [&event](size_t i) -> int64_t { return i < event.fields.size() ? event.fields[i] : 0; };
    const CAccountChar* own = OwnChar();
    auto itemOf = [own](int64_t objectId) {
        const auto it =
            own != nullptr ? own->m_Inventory.find(uint32_t(objectId)) : CItemObjectMap::const_iterator();
        return own != nullptr && it != own->m_Inventory.end() ? it->second.GetItemId() : 0;
    };
    switch (event.type) {
        case ITEMEVENT_EQUIP_OK:
        case ITEMEVENT_UNLOAD_OK:
        case ITEMEVENT_MOVE_ITEM_OK: {
            // The object id sits at a different field index in each of the three answers: 2 for
            // equip, 3 for unload, 4 for move.
            const int32_t item = itemOf(field(event.type == ITEMEVENT_EQUIP_OK    ? 2
                                              : event.type == ITEMEVENT_UNLOAD_OK ? 3
                                                                                  : 4));
            m_nSelected = item;
            // Selects the emblem just handled and makes the shown value differ, so the info panel
            // and its buttons are redrawn even if the same item was selected before.
            m_nShown = item - 1;
            if (event.type == ITEMEVENT_UNLOAD_OK && SYSTEMINFO != nullptr)
                if (CAccountChar* self = OwnChar()) self->m_Display[1] = SYSTEMINFO->GetOwnEmblem(1);
            break;
        }
        case ITEMEVENT_EQUIP_ERROR:
            ORVO_Print("Emblem equip error!/n");
            break;
        case ITEMEVENT_UNLOAD_ERROR:
            ORVO_Print("Emblem unload error!/n");
            break;
        case ITEMEVENT_MOVE_ITEM_ERROR:
            ORVO_Print("Emblem move error!/n");
            break;
        case ITEMEVENT_DROP_ITEM_OK:
        case ITEMEVENT_DROP_ITEM_ERROR: {
            // The entry leaves the pending list on success and on refusal alike, as Update waits
            // for that list to become empty before revealing the screen.
            const uint32_t objectId = uint32_t(field(1));
            const auto pending = std::find(m_PendingDiscards.begin(), m_PendingDiscards.end(), objectId);
            if (pending != m_PendingDiscards.end()) m_PendingDiscards.erase(pending);
            if (event.type == ITEMEVENT_DROP_ITEM_ERROR) {
                ORVO_Print("OnGameDropItemError.Result id:%d\n", int32_t(field(2)));
                // Refused once: the object stays and is not asked for again.
                m_RefusedDiscards.insert(objectId);
            }
            break;
        }
        default:
            return;
    }
    --m_nDrawnRow;
    DiscardDuplicates();
}

// Walks the tab in ascending position, so the lowest position of each item and bonus set is kept.
// With the same item plain at 12 and 103 and with a bonus at 104, only 103 is dropped. The
// inventory is not changed here, which is why repeated calls must consult the pending list.
void CStageEmblem::DiscardDuplicates() {
    const CAccountChar* own = OwnChar();
    if (own == nullptr) return;
    // Item and bonuses of every emblem met so far; the worn position comes first.
    std::set<std::pair<int32_t, std::set<uint16_t>>> met;
    for (const auto& [position, objectId] : own->m_BagTabs[kEmblemTab]) {
        const auto object = own->m_Inventory.find(objectId);
        if (object == own->m_Inventory.end()) continue;
        const auto key = std::make_pair(object->second.GetItemId(), object->second.m_Values);
        // The insert comes first in the condition, so the worn emblem is recorded before being
        // exempted and carried copies of it are recognised.
        if (met.insert(key).second || position == kWornPosition) continue;
        // One request per copy: none again while one is out or after the server refused it.
        if (m_RefusedDiscards.count(objectId) != 0 || GAMECLIENT == nullptr ||
            std::find(m_PendingDiscards.begin(), m_PendingDiscards.end(), objectId) !=
                m_PendingDiscards.end())
            continue;
        GAMECLIENT->m_PendingRequests |= PENDING_DROP;
        GAMECLIENT->SendDropItem(objectId);
        m_PendingDiscards.push_back(objectId);
    }
}
