// The backpack: its construction, entering and leaving, the tabs, the grid of cells and quick
// slots, the scroll bar, the information panel and the selection. Moves are in
// StageBackpackMoves.cpp, the dialogs and the use of items in StageBackpackUse.cpp.

#include "gui/items/StageBackpack.h"

#include <cstring>

#include "Math/OrvoColor.h"
#include "Object/Orvo2DEntity.h"
#include "api/ZuriRURIWidgets.h"
#include "data/SystemInfo.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemPreview.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/event.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"
#include "system/GameScreens.h"

using namespace itemscreen;

namespace {

// The index is the tab number used across the class, and the widget names do not follow it: tab 1
// is backpack_tab_03 and tab 2 is backpack_tab_02. The order must agree with kDressing and with
// the bags, which are found at kFirstBagKind plus the tab number.
constexpr const char* kTabWidgets[CStageBackpack::kTabs] = {"backpack_tab_01", "backpack_tab_03",
                                                            "backpack_tab_02"};

// The tab dressing: which of these each tab shows.
struct CDressing {
    const char* window;
    // Indexed by tab number, not by the number in the window's name.
    bool shown[CStageBackpack::kTabs];
};
// SelectTab walks the whole table and shows or hides every window in it, so a window needs just
// one row even when two tabs share it, as backpack_label_behind01 does. Tab 1, for example, shows
// front03, behind02 and say2 and hides the other five.
const CDressing kDressing[] = {
    {"backpack_label_front01", {true, false, false}},  {"backpack_label_front02", {false, false, true}},
    {"backpack_label_front03", {false, true, false}},  {"backpack_label_behind01", {true, false, true}},
    {"backpack_label_behind02", {false, true, false}}, {"gui_backpack_say0", {true, false, false}},
    {"gui_backpack_say1", {false, false, true}},       {"gui_backpack_say2", {false, true, false}},
};

// The cell's picture window has the same name with "_label" added, and other methods build it from
// this one.
std::string Cell(int i) {
    return gui::Named("backpack_select%d", i);
}
std::string QuickSlot(int k) {
    return gui::Named("backpack_say_item_select%d", k);
}
std::string DigitImage(int digit) {
    return gui::Named("set:backpack_10 image:%d", digit);
}

std::u16string Decimal(int64_t value) {
    return platform::Utf8ToUtf16(std::to_string(value));
}

}  // namespace

// ---- Construction ----

CStageBackpack::CStageBackpack() : m_pDragIcon(new Orvo2DRect()) {
    // The names are the keys under which the handlers are bound into m_HandlerMap;
    // SubscribeScrollbar looks one up by its exact text, so a renamed key must be changed there
    // too. Four message buttons share OnMessageClose because they just close the message.
    static const CStageHandlerEntry<CStageBackpack> kHandlers[] = {
        {"OnItemSelectClick", &CStageBackpack::OnItemSelectClick},
        {"OnItemSelectEnter", &CStageBackpack::OnItemSelectEnter},
        {"OnItemSelectLeave", &CStageBackpack::OnItemSelectLeave},
        {"OnItemSelectMove", &CStageBackpack::OnItemSelectMove},
        {"OnBackButtonMouseUp", &CStageBackpack::OnBackButtonMouseUp},
        {"OnTabChanged", &CStageBackpack::OnTabChanged},
        {"OnMouseDragBigScrollBar", &CStageBackpack::OnMouseDragBigScrollBar},
        {"OnEquipItem", &CStageBackpack::OnEquipItem},
        {"OnRemoveItem", &CStageBackpack::OnRemoveItem},
        {"OnDelItem", &CStageBackpack::OnDelItem},
        {"OnGiftItem", &CStageBackpack::OnGiftItem},
        {"OnUseItem", &CStageBackpack::OnUseItem},
        {"OnMessageYes", &CStageBackpack::OnMessageYes},
        {"OnMessageOk", &CStageBackpack::OnMessageClose},
        {"OnMessageNo", &CStageBackpack::OnMessageClose},
        {"OnMessageBuy", &CStageBackpack::OnMessageClose},
        {"OnMessageGift", &CStageBackpack::OnMessageClose},
        {"OnMessageConfirm", &CStageBackpack::OnMessageConfirm},
        {"OnMessageCancel", &CStageBackpack::OnMessageCancel},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
    m_pPreview = std::make_unique<CItemPreview>();
    m_pDragIcon->SetColor(OrvoColor(1.0f, 1.0f, 1.0f, 0.7f));
    RegisterUseRules();
}

CStageBackpack::~CStageBackpack() {
    // The icon must be taken out before the member that owns it is destroyed, even if Release has
    // already done so.
    RemoveDragIcon(*m_pDragIcon);
}

const char* CStageBackpack::GetLayoutFile() {
    return MakeLayoutPath("backpack");
}

void CStageBackpack::OnCreate() {
    CStageBase::OnCreate();
    ShowScreen(false);
}

void CStageBackpack::Release() {
    RemoveDragIcon(*m_pDragIcon);
    CStageItemGrid::Release();
}

std::u16string CStageBackpack::Text(int32_t textId) const {
    // The language module's text, or the program's own, as a 256-byte buffer held it.
    return GuiText_Cut(GuiText(textId), 256);
}

// ---- Entering and leaving ----

void CStageBackpack::OnEnter(int argument) {
    CStageBase::OnEnter(argument);
    // InitView has to run before SelectInitialTab: it resets the selection and first row of every
    // tab, and would wipe out the selection that opening a tab makes.
    EnterWithPreview(argument, STAGE_BACKPACK, [this] {
        InitView();
        SelectInitialTab();
    });
}

void CStageBackpack::OnCameraAnimaionOver(int flag) {
    // Both helpers are asked in this order, and the second is not called when the first has
    // handled the arrival. The preview, which InitView leaves switched off, starts drawing only
    // when neither applies and the flag is 2.
    if (ArriveFromList(flag) || LeftForList(flag, STAGE_BACKPACK)) return;
    if (flag == 2 && m_pPreview != nullptr) m_pPreview->EnableRender(true);
}

bool CStageBackpack::OnBackButtonMouseUp(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) BackToList(STAGE_BACKPACK, CRoomlistView::STATE_FROM_BACKPACK);
    return true;
}

int CStageBackpack::OnKeyUp(ORVO_UEvent* event) {
    // m_bReady is set by InitView, so Escape does nothing here before the view has been built. The
    // preview stops drawing before the options open.
    if (IsEscapeWhileOpen(event) && m_bReady) {
        if (m_pPreview != nullptr) m_pPreview->EnableRender(false);
        OpenOptions();
    }
    return 1;
}

// A one-time request: the next SelectInitialTab opens this tab instead of searching for one with
// items, and clears the flag. A tab number out of range is ignored and leaves an earlier request
// in place.
void CStageBackpack::KeepTab(int32_t tab) {
    if (tab < 0 || tab >= kTabs) return;
    m_iCurTab = tab;
    m_bKeepTab = true;
}

// ---- The view ----

void CStageBackpack::InitView() {
    // Each tab widget carries its tab number as data; OnTabChanged reads it back to learn which
    // tab was clicked.
    for (int t = 0; t < kTabs; ++t) SetData(kTabWidgets[t], t);
    m_bReady = true;
    m_strHoverCell.clear();
    m_iDragObject = 0;
    m_iEquipChain = CHAIN_IDLE;
    m_iStackChain = CHAIN_IDLE;
    m_iDstPos = -1;
    m_bDragging = false;
    const CAccountChar* own = OwnChar();
    const uint32_t frames = own != nullptr ? uint32_t(own->m_Display[4]) : 0;
    // The character's value is limited to 3, so 2 stays 2 and 5 becomes 3. Without a character no
    // quick slot is open.
    m_iQuickSlots = int32_t(frames > 3u ? 3u : frames);
    // Scroll row and selection are kept per tab, so all tabs are reset here and not just the
    // current one. A selected position or item of -1 means that nothing is selected.
    for (int t = 0; t < kTabs; ++t) {
        m_iFirstRow[t] = 0;
        m_iSelPos[t] = -1;
        m_iSelItem[t] = -1;
        m_iRowCount[t] = kVisibleRows;
    }
    // A cell's data is the bag position it shows, not its index in the grid. The hover, click and
    // selection code work from this number; ResetCells rewrites it when the grid scrolls, while
    // the quick slots keep theirs.
    for (int i = 0; i < kCells; ++i) SetData(Cell(i), kFirstCell + i);
    for (int k = 0; k < kQuickSlots; ++k) SetData(QuickSlot(k), kFirstQuickSlot + k);
    SubscribeScrollbar();
    SetUpNameList();
    gui::Show("backpack_time", false);
    gui::Show("backpack_number", true);
    ShowEnable("backpack_equip", true, false);
    for (const char* button : {"backpack_remove", "backpack_use", "backpack_present"})
        ShowEnable(button, false, false);
    SetReadOnly("backpack_itemdown_left_text0");
    ShowPreviewStand(0, "show_node");
    m_pPreview->EnableRender(false);
    if (OwnChar() != nullptr) BuildPlayerModel();
    // The refresh comes after the positions and the quick slot count are set, because it reads
    // both.
    FullRefresh();
    CompactQuickSlots();
    HideMessage();
    HideUseItemDialog();
}

void CStageBackpack::SubscribeScrollbar() {
    SetUpScrollbar("backpack_big_blue_scrollbar", m_HandlerMap["OnMouseDragBigScrollBar"]);
}

// The bag of the current tab, mapping a position to an object id. The pointer leads into the
// character's own data and is null when there is no character, so each caller checks it first.
const std::map<int16_t, uint32_t>* CStageBackpack::Bag() const {
    const CAccountChar* own = OwnChar();
    return own != nullptr ? &own->m_BagTabs[kFirstBagKind + m_iCurTab] : nullptr;
}

uint32_t CStageBackpack::ObjectIdAt(int32_t position) const {
    const auto* bag = Bag();
    // The bag's keys are 16 bits wide, so the range is checked before narrowing; otherwise 65636
    // would wrap to 100 and find a different cell's object. An empty position gives 0, which
    // FindObject treats as no object.
    if (bag == nullptr || position < INT16_MIN || position > INT16_MAX) return 0;
    const auto it = bag->find(int16_t(position));
    return it != bag->end() ? it->second : 0;
}

CItemObject* CStageBackpack::FindObject(uint32_t objectId) const {
    CAccountChar* own = OwnChar();
    if (own == nullptr || objectId == 0) return nullptr;
    const auto it = own->m_Inventory.find(objectId);
    // The result points at the entry inside the inventory, not at a copy, so it must not be used
    // after that entry is removed.
    return it != own->m_Inventory.end() ? &it->second : nullptr;
}

CItemObject* CStageBackpack::ObjectAt(int32_t position) const {
    return FindObject(ObjectIdAt(position));
}

int32_t CStageBackpack::MaxBagPosition() const {
    const auto* bag = Bag();
    // The map is sorted by position, so its last key is the highest one. The result never falls
    // below kFirstCell, even for an empty bag or one with items in quick slots alone.
    const int32_t highest = bag != nullptr && !bag->empty() ? bag->rbegin()->first : kFirstCell;
    return highest > kFirstCell ? highest : kFirstCell;
}

std::string CStageBackpack::CellOf(int32_t position) const {
    if (position >= kFirstQuickSlot && position < kFirstQuickSlot + kQuickSlots)
        return QuickSlot(position - kFirstQuickSlot);
    // Undoes the scrolling: with first row 2, position kFirstCell + 2 * kColumns is cell 0. A
    // position scrolled out of view has no widget and gives an empty string.
    const int32_t index = position - kFirstCell - kColumns * m_iFirstRow[m_iCurTab];
    return index >= 0 && index < kCells ? Cell(index) : std::string();
}

// ---- Tabs ----

void CStageBackpack::SelectInitialTab() {
    if (m_bKeepTab) {
        m_bKeepTab = false;
        OpenTab(m_iCurTab);
        return;
    }
    int32_t chosen = 0;
    const CAccountChar* own = OwnChar();
    for (int t = 0; own != nullptr && t < kTabs; ++t) {
        const auto& bag = own->m_BagTabs[kFirstBagKind + t];
        // The search starts at kFirstCell, so items at lower positions do not make a tab count as
        // filled. The first tab with an item from there on wins, and tab 0 is opened when there is
        // none.
        if (bag.lower_bound(kFirstCell) != bag.end()) {
            chosen = t;
            break;
        }
    }
    OpenTab(chosen);
}

void CStageBackpack::OpenTab(int32_t tab) {
    // SelectTab must come first since the refresh and the selection both work on m_iCurTab. The
    // first item is selected last, replacing the selection the tab had before; a tab without one
    // keeps its old selection.
    SelectTab(tab);
    FullRefresh();
    SelectFirstBagItem();
}

bool CStageBackpack::OnTabChanged(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    const intptr_t tab = DataOf(args);
    if (tab >= 0 && tab < kTabs) OpenTab(int32_t(tab));
    return true;
}

void CStageBackpack::SelectTab(int32_t tab) {
    if (tab < 0 || tab >= kTabs) return;
    m_iCurTab = tab;
    // ShowItemInfo stores the item under m_iCurTab and looks the object up in that tab's bag, so
    // the current tab has to be switched before this call.
    ShowItemInfo(m_iSelItem[tab]);
    for (const CDressing& dressing : kDressing) gui::Show(dressing.window, dressing.shown[tab]);
    // Quick slots, their pictures and both count digits belong to tab 0 and are hidden on the
    // others.
    for (int k = 0; k < kQuickSlots; ++k) {
        for (const std::string& window :
             {QuickSlot(k), QuickSlot(k) + "_label", gui::Named("backpack_say_item_number_%d_1", k),
              gui::Named("backpack_say_item_number_%d_2", k)})
            gui::Show(window, tab == 0);
    }
}

void CStageBackpack::SelectFirstBagItem() {
    const auto* bag = Bag();
    if (bag == nullptr) return;
    const auto first = bag->lower_bound(kFirstCell);
    if (first == bag->end()) return;
    // The position is stored before the marks and the panel are updated, because both read it from
    // m_iSelPos.
    m_iSelPos[m_iCurTab] = first->first;
    UpdateSelectionMarks();
    if (const CItemObject* object = FindObject(first->second)) ShowItemInfo(object->GetItemId());
}

bool CStageBackpack::SelectPosition(int32_t position) {
    const auto* bag = Bag();
    // A position without a bag entry is refused and the old selection stays. On success the panel
    // is updated, but the check marks are left to UpdateSelectionMarks.
    if (bag == nullptr || position < INT16_MIN || position > INT16_MAX || bag->count(int16_t(position)) == 0)
        return false;
    m_iSelPos[m_iCurTab] = position;
    const CItemObject* object = ObjectAt(position);
    ShowItemInfo(object != nullptr ? object->GetItemId() : -1);
    return true;
}

// ---- Cells and quick slots ----

void CStageBackpack::FullRefresh() {
    // The order matters: ResetCells gives every cell its bag position for the current scroll row,
    // and UpdateSelectionMarks compares those positions with the selected one. The pictures are
    // cleared before RefreshGrid fills them again.
    ResetCells();
    ClearCellImages();
    UpdateQuickSlotLocks();
    UpdateSelectionMarks();
    RefreshGrid();
    ShowItemInfo(m_iSelItem[m_iCurTab]);
    UpdateScrollbar();
}

void CStageBackpack::ResetCells() {
    for (int i = 0; i < kCells; ++i) {
        gui::SetChecked(Cell(i), false);
        // With first row 3, cell 0 stands for position kFirstCell + 3 * kColumns, and the
        // following cells count up from there.
        SetData(Cell(i), kFirstCell + kColumns * m_iFirstRow[m_iCurTab] + i);
    }
}

void CStageBackpack::ClearCellImages() {
    for (int i = 0; i < kCells; ++i) {
        gui::SetImage(Cell(i) + "_label", kEmptyImage);
        SetData(Cell(i) + "_label", -1);
    }
}

void CStageBackpack::UpdateSelectionMarks() {
    const int32_t selected = m_iSelPos[m_iCurTab];
    // The comparison is by bag position, so a selected item that is scrolled out of view leaves
    // all cells unchecked and is marked again when its row returns.
    for (int i = 0; i < kCells; ++i) gui::SetChecked(Cell(i), DataOf(Cell(i)) == selected);
    for (int k = 0; k < kQuickSlots; ++k) gui::SetChecked(QuickSlot(k), DataOf(QuickSlot(k)) == selected);
}

void CStageBackpack::UpdateQuickSlotLocks() {
    if (m_iCurTab != 0) return;
    // With m_iQuickSlots at 2, slots 0 and 1 can be used and any later one is disabled.
    for (int k = 0; k < kQuickSlots; ++k) gui::Enable(QuickSlot(k), k < m_iQuickSlots);
}

void CStageBackpack::SetCountDigits(int32_t position, int32_t count) {
    std::string first, second;
    if (position >= kFirstQuickSlot && position < kFirstQuickSlot + kQuickSlots) {
        first = gui::Named("backpack_say_item_number_%d_1", position - kFirstQuickSlot);
        second = gui::Named("backpack_say_item_number_%d_2", position - kFirstQuickSlot);
    } else if (position >= kFirstCell) {
        const int32_t index = position - kFirstCell - kColumns * m_iFirstRow[m_iCurTab];
        first = gui::Named("backpack_item_number_%d_1", index);
        second = gui::Named("backpack_item_number_%d_2", index);
    } else {
        return;
    }
    // There is room for two digits, so just the last two are shown: 123 appears as 23, and 100
    // becomes 0 and shows nothing.
    if (count > 99) count %= 100;
    const int tens = count / 10, ones = count % 10;
    // A leading zero is left blank: 7 shows only the second digit, 40 shows 4 and 0, and a count
    // of 0 clears both images. Callers pass 0 to wipe the digits.
    gui::SetImage(first, tens != 0 ? DigitImage(tens) : kEmptyImage);
    gui::SetImage(second, ones != 0 || tens != 0 ? DigitImage(ones) : kEmptyImage);
}

void CStageBackpack::SetCellState(int32_t position, int32_t state) {
    // This also wipes the count, so a caller that wants a number shown must call SetCountDigits
    // after SetCellState, as RefreshGrid does.
    SetCountDigits(position, 0);
    // State 0 shows the "using" mark and 2 the "overtime" mark; any other value, such as the 1 and
    // 3 that RefreshGrid passes, clears the mark.
    const int32_t index = position - kFirstCell - kColumns * m_iFirstRow[m_iCurTab];
    const char* image = state == 0   ? "set:actioncoach_02 image:using"
                        : state == 2 ? "set:change_cloth_08 image:overtime"
                                     : kEmptyImage;
    gui::SetImage(gui::Named("backpack_mod_label%d", index), image);
}

void CStageBackpack::RefreshGrid() {
    ReleaseIcons();
    auto icon = [this](const CItemObject& object) -> std::string {
        CItemInfo* item = Item(object.GetItemId());
        if (item == nullptr || !item->LoadIconScheme()) return kEmptyImage;
        // Noted once for each successful load, so an item lying in two cells is listed twice.
        m_LoadedIcons.push_back(object.GetItemId());
        return IconImage(*item);
    };
    for (int i = 0; i < kCells; ++i) {
        const std::string label = Cell(i) + "_label";
        // A label that the layout does not have is skipped along with its count and mark.
        if (!gui::Exists(label)) continue;
        const int32_t p = kFirstCell + kColumns * m_iFirstRow[m_iCurTab] + i;
        const CItemObject* object = ObjectAt(p);
        if (object == nullptr) {
            gui::SetImage(label, kEmptyImage);
            SetCountDigits(p, 0);
            SetCellState(p, 3);
            continue;
        }
        if (m_iCurTab == 1) {
            // Tab 1 shows a state mark in place of a count. Overdue is tested first, so an object
            // that is both overdue and in use gets the overdue mark.
            SetCellState(p, IsOverdue(*object) ? 2 : IsInUse(*object) ? 0 : 1);
            SetCountDigits(p, 0);
        } else {
            SetCellState(p, 3);
            SetCountDigits(p, int16_t(object->GetCount()));
        }
        gui::SetImage(label, icon(*object));
    }
    if (m_iCurTab != 0) return;
    for (int k = 0; k < kQuickSlots; ++k) {
        const std::string label = QuickSlot(k) + "_label";
        const CItemObject* object = ObjectAt(kFirstQuickSlot + k);
        if (object == nullptr) {
            gui::SetImage(label, kEmptyImage);
            SetCountDigits(kFirstQuickSlot + k, 0);
            continue;
        }
        SetCountDigits(kFirstQuickSlot + k, int16_t(object->GetCount()));
        // An object with item id 0 keeps an empty picture instead of looking up an icon.
        gui::SetImage(label, object->GetItemId() != 0 ? icon(*object) : std::string(kEmptyImage));
    }
}

void CStageBackpack::UpdateScrollbar() {
    m_iRowCount[m_iCurTab] = (MaxBagPosition() - 99) / kColumns + 1;
    const int32_t rows = m_iRowCount[m_iCurTab];
    const int32_t shown = m_iFirstRow[m_iCurTab] + kVisibleRows;
    // The document reaches at least to the last row now in view. If items vanish while the grid is
    // scrolled to row 2, the size stays at 2 + kVisibleRows or more and the scroll position
    // remains valid.
    const int32_t document = rows > shown ? rows : shown;
    const std::string name = "backpack_big_blue_scrollbar";
    ZURIRURI::CScrollbarWidget bar(gui::Widget(name));
    bar.SetDocumentSize(float(document));
    bar.SetScrollPosition(float(m_iFirstRow[m_iCurTab]));
    // The bar is needed only when there are more rows than fit in view; otherwise it is hidden and
    // disabled.
    if (document > kVisibleRows) {
        if (!bar.IsVisible(true)) ShowEnable(name, true, true);
    } else {
        ShowEnable(name, false, false);
    }
}

bool CStageBackpack::OnMouseDragBigScrollBar(const ORVOGUI::CEventArgs&) {
    ZURIRURI::CScrollbarWidget bar(gui::Widget("backpack_big_blue_scrollbar"));
    // Rounds to the nearest whole row, so 2.4 gives row 2 and 2.5 gives row 3.
    const int32_t row = int32_t(bar.GetScrollPosition() + 0.5f);
    // Still the same row: the bar snaps back to it and the grid is not rebuilt, which spares a
    // full refresh on every small drag.
    if (row == m_iFirstRow[m_iCurTab]) {
        bar.SetScrollPosition(float(row));
        return true;
    }
    // Stored before the bar is moved and the grid refreshed, because the refresh reads it. Should
    // moving the bar raise this event again, the equal row ends that call early.
    m_iFirstRow[m_iCurTab] = row;
    bar.SetScrollPosition(float(row));
    FullRefresh();
    return true;
}

// ---- The information panel ----

std::u16string CStageBackpack::TicketTimeText(const CItemObject& object) const {
    // Gives remaining days over total days. The special cases come first: "-/-" for a duration of
    // 0, "0/30" for an overdue object of 30 days, and "30/30" for one that has not started or
    // whose start date is 1.0 or less.
    const int32_t days = Duration(object);
    const std::u16string total = Decimal(days);
    if (days == 0) return u"-/-";
    if (IsOverdue(object)) return u"0/" + total;
    if (!IsStarted(object) || StartDate(object) <= 1.0) return total + u"/" + total;
    const int64_t now = GAMECLIENT != nullptr ? GAMECLIENT->GetServerTime() : 0;
    // The start date is turned into seconds to match the server time, and the division by 86400
    // drops the started day: 2.5 days after the start of a 30 day object this is 2, and the text
    // reads "28/30".
    const int64_t elapsed = (now - OleDateToSeconds(StartDate(object))) / 86400;
    return Decimal(days - elapsed) + u"/" + total;
}

void CStageBackpack::ShowItemInfo(int32_t itemId) {
    // Remembered per tab, so that FullRefresh and SelectTab can show the same item again.
    m_iSelItem[m_iCurTab] = itemId;
    const int32_t selected = m_iSelPos[m_iCurTab];
    if (itemId == -1) {
        gui::Show("gui_backpack_item", false);
        gui::Show("gui_backpack_ticket", false);
        for (const char* text : {"backpack_time_text", "backpack_itemname_left_text",
                                 "backpack_itemname_left_text_shadow", "backpack_itemdown_left_text0"})
            gui::SetText(text, u"");
        gui::Show("backpack_ticket_delete", false);
        if (m_pPreview != nullptr) m_pPreview->ShowItem(nullptr);
        // Positions below 20 get the remove button, shown but disabled, and the other three are
        // hidden. A selection of -1 also ends up here.
        if (selected < 20) {
            ShowEnable("backpack_remove", true, false);
            for (const char* button : {"backpack_present", "backpack_use", "backpack_equip"})
                ShowEnable(button, false, false);
            return;
        }
        ShowEnable("backpack_remove", false, false);
        ShowEnable("backpack_present", true, false);
        ShowEnable("backpack_use", m_iCurTab != 0, false);
        ShowEnable("backpack_equip", m_iCurTab == 0, false);
        return;
    }
    // The item id alone is not enough: count, state and time come from the object at the selected
    // position. Callers must therefore set m_iSelPos first; if no object is there, the panel stays
    // as it was.
    const CItemObject* object = ObjectAt(selected);
    if (object == nullptr) return;
    bool usable = true;
    if (m_iCurTab == 1) {
        const bool inUse = IsInUse(*object), overdue = IsOverdue(*object);
        const char* state = overdue ? "set:actioncoach_02 image:mod_overdue"
                            : inUse ? "set:actioncoach_02 image:mod_using"
                                    : "set:actioncoach_02 image:mod_notuse";
        // Decides below whether the use and present buttons are enabled on tab 1.
        usable = !inUse && !overdue;
        gui::Show("gui_backpack_item", false);
        gui::Show("gui_backpack_ticket", true);
        gui::SetText("backpack_ticket_time_text", TicketTimeText(*object));
        gui::Show("backpack_ticket_time", true);
        gui::Show("backpack_ticket_number", false);
        gui::Show("backpack_ticket_mod", true);
        gui::SetImage("backpack_ticket_mod", state);
        // Deleting is offered for an unused or an overdue object, and hidden only while one is in
        // use and not yet overdue.
        gui::Show("backpack_ticket_delete", !(inUse && !overdue));
    } else {
        gui::Show("gui_backpack_item", true);
        gui::Show("gui_backpack_ticket", false);
        gui::Show("backpack_time", false);
        gui::Show("backpack_number", true);
        gui::SetText("backpack_time_text",
                     Decimal(int16_t(object->GetCount())) + GuiText_Cut(GuiText(1303), 20));
    }
    if (const CItemInfo* item = Item(itemId)) {
        const std::u16string name =
            platform::Utf8ToUtf16(item->Name.c_str() != nullptr ? item->Name.c_str() : "");
        gui::SetText("backpack_itemname_left_text", name);
        gui::SetText("backpack_itemname_left_text_shadow", name);
        gui::SetText(
            "backpack_itemdown_left_text0",
            platform::Utf8ToUtf16(item->Description.c_str() != nullptr ? item->Description.c_str() : ""));
    }
    // From 20 upward the object lies in the grid. Tab 0 offers equip, tabs 1 and 2 offer use in
    // its place, and present is shown on all three. On tab 1 both use and present are disabled for
    // an object in use or overdue.
    if (selected >= 20) {
        ShowEnable("backpack_remove", false, false);
        ShowEnable("backpack_equip", m_iCurTab == 0, m_iCurTab == 0);
        ShowEnable("backpack_use", m_iCurTab != 0, m_iCurTab == 2 || (m_iCurTab == 1 && usable));
        ShowEnable("backpack_present", true, m_iCurTab != 1 || usable);
    } else {
        ShowEnable("backpack_equip", false, false);
        ShowEnable("backpack_remove", true, true);
        ShowEnable("backpack_present", false, false);
    }
    if (m_pPreview != nullptr) m_pPreview->ShowItemById(itemId);
}

// ---- Hover and selection ----

bool CStageBackpack::OnItemSelectEnter(const ORVOGUI::CEventArgs& args) {
    // Stored even when the cell is empty or no tip can be shown, because OnItemSelectClick finds
    // the clicked position through this name.
    m_strHoverCell = gui::EventName(args);
    const int32_t position = int32_t(DataOf(args));
    const CItemObject* object = ObjectAt(position);
    CTipsPanel* tips = Tips();
    if (object == nullptr || tips == nullptr) return true;
    const int32_t style = m_iCurTab != 0 ? 0 : position < kFirstCell ? 2 : 5;
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    tips->ShowItemObjectTip(object->GetObjectId(), kFirstBagKind + m_iCurTab, mouse.x, mouse.y, style);
    return true;
}

bool CStageBackpack::OnItemSelectLeave(const ORVOGUI::CEventArgs&) {
    // With no hovered cell, the next left click counts as a click beside the cells and empties the
    // panel.
    m_strHoverCell.clear();
    if (CTipsPanel* tips = Tips()) tips->ClearTip();
    return true;
}

bool CStageBackpack::OnItemSelectMove(const ORVOGUI::CEventArgs& args) {
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    if (CTipsPanel* tips = Tips()) tips->PlaceSecondTip(mouse.x, mouse.y);
    return true;
}

bool CStageBackpack::OnItemSelectClick(const ORVOGUI::CEventArgs& args) {
    const uint32_t button = gui::MouseButton(args);
    if (button != 0 && button != 1) return true;
    // Beside the cells or during a drag, a left click empties the panel and a right click does
    // nothing; the selected position stays unchanged in both cases.
    if (m_strHoverCell.empty() || m_bDragging) {
        if (button == 0) ShowItemInfo(-1);
        return true;
    }
    const int32_t position = int32_t(DataOf(m_strHoverCell));
    // An empty cell can be selected too. ShowItemInfo then gets -1 and uses this position to
    // choose which disabled buttons to show.
    m_iSelPos[m_iCurTab] = position;
    UpdateSelectionMarks();
    // The cell is already selected and marked when RightClick runs. The panel update below is for
    // the left button alone.
    if (button == 1) {
        RightClick(position);
        return true;
    }
    const CItemObject* object = ObjectAt(position);
    ShowItemInfo(object != nullptr ? object->GetItemId() : -1);
    return true;
}
