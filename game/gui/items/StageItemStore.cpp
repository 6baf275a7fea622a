// The item store: its catalogue by tab, the page of six cells, the details and prices of the
// selected item, buying and buying as a gift, the answers and the balances.

#include "gui/items/StageItemStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Common/OrvoStringUtil.h"
#include "api/ZuriRURIWidgets.h"
#include "data/SystemInfo.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemPreview.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/ShopPrice.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/event.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"
#include "system/GameScreens.h"
#include "system/PendingRequests.h"

using namespace itemscreen;

namespace {

// The payment kind reported for an item that has no price entry. GetPriceText writes it before
// looking anything up, so a caller that gets an empty text still has a defined kind.
constexpr int32_t kNoPrice = 4;
constexpr char kScrollbar[] = "itemstore_big_blue_scrollbar";
constexpr char kCombo[] = "itemstore_day_combox";
constexpr char kMessageBox[] = "gui_itemstore_msg";

// Indexed by tab, which is an item's Type minus kFirstType. The numbers in the widget names run in
// another order: tab 1 is itemstore_tab_03. InitShow stores the index in each widget and
// OnTabChanged reads it back, so this order must follow the item types.
const char* const kTabWidgets[CStageItemStore::kTabs] = {"itemstore_tab_01", "itemstore_tab_03",
                                                         "itemstore_tab_02"};
const char* const kLabels[8] = {"itemstore_label_front01",  "itemstore_label_front02",
                                "itemstore_label_front03",  "itemstore_label_behind01",
                                "itemstore_label_behind02", "itemstore_itemsay0",
                                "itemstore_cardsay0",       "itemstore_ticketsay0"};
// The labels each tab shows, as indices into kLabels.
const int kTabLabels[CStageItemStore::kTabs][3] = {{0, 3, 5}, {2, 4, 7}, {1, 3, 6}};

std::string Cell(int n) {
    return gui::Named("itemstore_select%d", n);
}
std::string CellLabel(int n) {
    return gui::Named("itemstore_select_label%d", n);
}

// Rounds halves upward: 1.4 gives 1 and 1.5 gives 2. The scroll bar works in floats, while pages
// and steps are whole numbers.
int32_t Rounded(float value) {
    return int32_t(std::floor(value + 0.5f));
}

// A std::string must not be built from a null pointer, so a text without a buffer becomes an empty
// string.
std::string Plain(const OrvoString& text) {
    return text.c_str() != nullptr ? text.c_str() : "";
}

std::u16string Wide(const std::string& text) {
    return platform::Utf8ToUtf16(text);
}

}  // namespace

// ---- Construction ----

CStageItemStore::CStageItemStore() {
    // The table is static and holds only names and member pointers; Bind ties it to this instance.
    // OnMessageNo and OnMessageOk share one method, since both just close the box.
    // OnScrollPosChanged is absent because SetUpScrollbar subscribes it directly through
    // m_pScrollFunctor.
    static const CStageHandlerEntry<CStageItemStore> kHandlers[] = {
        {"OnItemSelectUp", &CStageItemStore::OnItemSelectUp},
        {"OnItemSelectDown", &CStageItemStore::OnItemSelectDown},
        {"OnItemSelectLeave", &CStageItemStore::OnItemSelectLeave},
        {"OnItemSelectEnter", &CStageItemStore::OnItemSelectEnter},
        {"OnItemSelectMove", &CStageItemStore::OnItemSelectMove},
        {"OnBackButtonMouseUp", &CStageItemStore::OnBackButtonMouseUp},
        {"OnMessageBuy", &CStageItemStore::OnMessageBuy},
        {"OnMessageNo", &CStageItemStore::OnMessageClose},
        {"OnMessageGift", &CStageItemStore::OnMessageGift},
        {"OnMessageOk", &CStageItemStore::OnMessageClose},
        {"OnBuyItem", &CStageItemStore::OnBuyItem},
        {"OnTabChanged", &CStageItemStore::OnTabChanged},
        {"OnComboSelectionChanged", &CStageItemStore::OnComboSelectionChanged},
        {"OnGiftItem", &CStageItemStore::OnGiftItem},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
    m_pScrollFunctor =
        std::make_unique<TStageEventHandler<CStageItemStore>>(this, &CStageItemStore::OnScrollPosChanged);
    // Made here so that EnterWithPreview already finds a preview on the first entry.
    m_pPreview = std::make_unique<CItemPreview>();
}

CStageItemStore::~CStageItemStore() = default;

const char* CStageItemStore::GetLayoutFile() {
    return MakeLayoutPath("itemstore");
}

void CStageItemStore::OnCreate() {
    CStageBase::OnCreate();
    // The screen starts hidden and stays so until EnterWithPreview shows it.
    ShowScreen(false);
}

std::u16string CStageItemStore::Suffix() const {
    // The unit text that follows a duration, in the cells and in the combo box. It depends on the
    // current tab, so m_nCurrentTab must be set before any price is shown.
    return GuiText(m_nCurrentTab == 1 ? 1306 : 1305);
}

// ---- Entering and leaving ----

void CStageItemStore::OnEnter(int argument) {
    CStageBase::OnEnter(argument);
    // InitShow has to run first: it resets the pages and selections of the tabs, and
    // ShowFirstFilledTab then selects a tab and its first cell on top of that clean state.
    EnterWithPreview(argument, STAGE_ITEM_STORE, [this] {
        InitShow();
        ShowFirstFilledTab();
    });
}

void CStageItemStore::OnCameraAnimaionOver(int flag) {
    // Flag 2 is the number ShowPreviewStand gives its camera move. InitShow left the preview
    // undrawn for the length of that move, and this makes it visible.
    if (flag == 2) {
        if (m_pPreview != nullptr) m_pPreview->EnableRender(true);
        return;
    }
    ArriveFromList(flag);
}

int CStageItemStore::OnKeyUp(ORVO_UEvent* event) {
    // While a purchase waits for its answer the options stay closed. The key counts as handled
    // either way, since the method returns 1 in each case.
    if (IsEscapeWhileOpen(event) && !m_bPurchasePending) OpenOptions();
    return 1;
}

bool CStageItemStore::OnBackButtonMouseUp(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) BackToList(STAGE_ITEM_STORE, CRoomlistView::STATE_FROM_ITEM_STORE);
    return true;
}

void CStageItemStore::InitShow() {
    // Brings the screen to a known state on every opening. The current tab is not reset, so a
    // later visit starts its search from the tab used last.
    m_bPurchasePending = false;
    m_bGift = false;
    m_nQuestionItem = -1;
    for (int t = 0; t < kTabs; ++t) {
        SetData(kTabWidgets[t], t);
        m_Page[t] = 0;
        // In these arrays -1 means nothing shown, selected or hovered. ShowItemDetail, FillPage
        // and OnBuyItem test for that value.
        m_ShownItem[t] = m_SelectedPosition[t] = m_HoveredCell[t] = m_SelectedItem[t] = -1;
    }
    // Each cell carries its own index, which the mouse handlers read from the event to learn which
    // cell was meant.
    for (int n = 0; n < kCells; ++n) SetData(Cell(n), n);
    SetReadOnly("itemstore_itemdown_left_text0");
    gui::Show("itemstore_present", true);
    SetUpScrollbar(kScrollbar, m_pScrollFunctor.get());
    if (gui::Exists(kCombo)) {
        ZURIRURI::CComboboxWidget combo(gui::Widget(kCombo));
        combo.SetReadOnly(true);
        SetComboLook(combo);
    }
    ShowPreviewStand(2, "show_node");
    // ShowPreviewStand makes a preview when there is none, so the pointer can be used here without
    // a test.
    m_pPreview->EnableRender(false);
    const int32_t slot = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.m_SelectedChar : -1;
    // A selected slot can exist without a character, which is marked by the number -1; the model
    // is built only for a real one.
    if (SYSTEMINFO != nullptr && slot >= 0 && SYSTEMINFO->m_Account.GetCharacterNumber(slot) != -1)
        BuildPlayerModel();
    ClearCells();
    UpdateScrollbar();
    FillPage();
    // EnterOpening has shown the screen's windows before this runs, so the message box is put away
    // here, together with any question left open.
    CloseMessageBox();
}

// ---- The catalogue ----

void CStageItemStore::OnShopInfo(const KOGShopRecord& shop) {
    // Nothing on the screen is redrawn here. The cells take up the new catalogue at the next
    // entry, tab change or scroll to another page. The shop's id is kept because OnMessageBuy
    // sends it with the order.
    m_nShopId = int32_t(shop.shop);
    // A new record is the shop's whole offer: it replaces the catalogue rather than adding a
    // second entry at every position.
    for (auto& catalogue : m_Catalogue) catalogue.clear();
    std::vector<KOGShopEntry> entries;
    for (const auto& [key, goods] : shop.goods) entries.push_back(goods);
    // Sorting by item id fixes the display order whatever the container's own order is; the stable
    // sort keeps entries with equal ids in the order they were read.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const KOGShopEntry& a, const KOGShopEntry& b) { return a.itemId < b.itemId; });
    int32_t next[kTabs] = {0, 0, 0};
    for (const KOGShopEntry& goods : entries) {
        const CItemInfo* item = Item(goods.itemId);
        if (item == nullptr) continue;
        // Only the three store types have a tab; any other Type is not shown.
        const int32_t tab = item->Type - kFirstType;
        if (tab < 0 || tab >= kTabs) continue;
        ItemStoreEntry entry;
        // Positions count up separately in each tab and leave no gaps. Items 10, 12 and 15 on tabs
        // 0, 2 and 0 get the positions 0, 0 and 1. FillPage finds the entry for a cell by this
        // number.
        entry.position = next[tab]++;
        entry.itemId = int32_t(goods.itemId);
        entry.mark = goods.second;
        entry.rate = goods.first;
        // The kind does not depend on the rate.
        GetPriceText(entry.itemId, entry.paymentKind);
        m_Catalogue[tab].push_back(entry);
    }
}

const ItemStoreEntry* CStageItemStore::FindEntry(int32_t itemId) const {
    if (!ValidTab()) return nullptr;
    // Searches the current tab alone, so the result for the same item can change with the tab. The
    // first entry with the id wins.
    for (const ItemStoreEntry& entry : m_Catalogue[m_nCurrentTab])
        if (entry.itemId == itemId) return &entry;
    return nullptr;
}

OrvoString CStageItemStore::GetPriceText(int32_t itemId, int32_t& paymentKind) const {
    paymentKind = kNoPrice;
    const CItemPriceEntry* entry = shopprice::FirstOwnPrice(itemId);
    if (entry == nullptr) return OrvoString();
    // The kind comes from the same price entry as the text, so the two belong together. Callers
    // that need only the kind drop the returned text.
    paymentKind = entry->PAYMENT;
    return ApplyPriceRate(itemId, entry->PRICE);
}

OrvoString CStageItemStore::ApplyPriceRate(int32_t itemId, const OrvoString& text) const {
    // The rate belongs to the catalogue entry, so an item that is not on the current tab keeps its
    // price text unscaled.
    const ItemStoreEntry* entry = FindEntry(itemId);
    return entry != nullptr ? OrvoString(shopprice::ScaledText(text, entry->rate).c_str()) : text;
}

void CStageItemStore::BuildPriceOptions(int32_t itemId, std::vector<ItemStorePriceOption>& out) const {
    out.clear();
    int32_t kind = kNoPrice;
    const OrvoString text = GetPriceText(itemId, kind);
    if (text.Length() == 0) return;
    // Options are separated by semicolons, and each is a price, a slash and a duration. A text
    // "100/7;300/30" gives two options with the durations 7 and 30. A part without a slash keeps
    // its price and gets an empty duration.
    for (const OrvoString& part : OrvoStringUtil::Split(text, OrvoString(";"), 0)) {
        const OrvoStringVector fields = OrvoStringUtil::Split(part, OrvoString("/"), 0);
        ItemStorePriceOption option;
        option.duration = fields.size() >= 2 ? Plain(fields[1]) : std::string();
        const std::string price = fields.empty() ? std::string() : Plain(fields[0]);
        option.price = shopprice::ShownText(price, kind);
        out.push_back(option);
    }
}

// ---- The page ----

void CStageItemStore::ClearCells() {
    // FillPage skips cells that have no entry, so this must run before it; otherwise the previous
    // page's item would stay in them.
    for (int n = 0; n < kCells; ++n) {
        gui::SetChecked(Cell(n), false);
        gui::SetImage(CellLabel(n), kEmptyImage);
        gui::SetImage(gui::Named("itemstore_status%d", n), kEmptyImage);
        gui::SetImage(gui::Named("itemstore_coin%d", n), kEmptyImage);
        // The label carries the item id of its cell, and -1 marks an empty one. Selecting and
        // hovering read the item from here, not from the catalogue.
        SetData(CellLabel(n), -1);
        gui::SetText(gui::Named("itemstore_itemname%d", n), u"");
        gui::SetText(gui::Named("itemstore_money%d", n), u"");
    }
}

void CStageItemStore::FillPage() {
    // The previous page's icons are unloaded before new ones are loaded. The callers have run
    // ClearCells by then, so the labels no longer show them.
    ReleaseIcons();
    if (!ValidTab()) return;
    const int32_t page = m_Page[m_nCurrentTab];
    const std::u16string suffix = Suffix();
    for (int n = 0; n < kCells; ++n) {
        // A page is a scroll offset in rows, not a block of kCells. Moving from page 0 to page 1
        // therefore shifts the items by kColumns, and the rows in between stay visible.
        const int32_t wanted = kColumns * page + n;
        const ItemStoreEntry* entry = nullptr;
        for (const ItemStoreEntry& candidate : m_Catalogue[m_nCurrentTab]) {
            if (candidate.position != wanted) continue;
            entry = &candidate;
            break;
        }
        if (entry == nullptr || entry->itemId == -1) continue;
        CItemInfo* item = Item(entry->itemId);
        std::string icon = kEmptyImage;
        // The load comes last in the condition, so it is not tried for an id outside 1 to 100000.
        // Only an id whose load succeeded is recorded, which keeps m_LoadedIcons in step with what
        // ReleaseIcons must unload. In the other cases the cell keeps its item but shows the empty
        // image.
        if (item != nullptr && entry->itemId >= 1 && entry->itemId <= 100000 && item->LoadIconScheme()) {
            m_LoadedIcons.push_back(entry->itemId);
            icon = IconImage(*item);
        }
        gui::SetImage(CellLabel(n), icon);
        SetData(CellLabel(n), entry->itemId);
        const char* mark = entry->mark == 3   ? "set:itemstore_09 image:new"
                           : entry->mark == 4 ? "set:itemstore_09 image:hot"
                           : entry->mark == 5 ? "set:itemstore_09 image:sale"
                                              : kEmptyImage;
        gui::SetImage(gui::Named("itemstore_status%d", n), mark);
        gui::SetImage(gui::Named("itemstore_coin%d", n),
                      shopprice::CellPaymentImage(entry->paymentKind, kEmptyImage));
        std::vector<ItemStorePriceOption> options;
        BuildPriceOptions(entry->itemId, options);
        // The cell shows the first option only; the others appear in the combo box once the item
        // is selected. An item without a price leaves the text blank from ClearCells.
        if (!options.empty())
            gui::SetText(gui::Named("itemstore_money%d", n),
                         Wide(options[0].price + "/" + options[0].duration) + suffix);
        if (item != nullptr) gui::SetText(gui::Named("itemstore_itemname%d", n), Wide(Plain(item->Name)));
    }
    // The selection is stored as a catalogue position, so it survives scrolling: the cell is
    // checked again when its position falls within the visible page, and no cell is checked when
    // it does not.
    const int32_t selected = m_SelectedPosition[m_nCurrentTab];
    if (selected != -1 && selected - kColumns * page >= 0 && selected - kColumns * page < kCells)
        gui::SetChecked(Cell(selected - kColumns * page), true);
}

void CStageItemStore::UpdateScrollbar() {
    int32_t highest = 0;
    if (ValidTab())
        for (const ItemStoreEntry& entry : m_Catalogue[m_nCurrentTab])
            highest = std::max(highest, entry.position);
    // The floor gives an empty or short tab the same document size as one whose last position is
    // 4.
    highest = std::max(highest, 4);
    if (!gui::Exists(kScrollbar)) return;
    ZURIRURI::CScrollbarWidget bar(gui::Widget(kScrollbar));
    const int32_t step = Rounded(bar.GetStepSize(true));
    // The division drops the remainder. With two columns and a step of 1, for example, a last
    // position of 8 gives 1 * (9 / 2) + 1 = 5 and the bar is shown, while the floor of 4 gives 1 *
    // (5 / 2) + 1 = 3 and it is hidden.
    const int32_t document = step * ((highest + 1) / kColumns) + 1;
    bar.SetDocumentSize(float(document));
    bar.SetVisible(document > 3);
}

bool CStageItemStore::OnScrollPosChanged(const ORVOGUI::CEventArgs&) {
    if (!ValidTab()) return true;
    ZURIRURI::CScrollbarWidget bar(gui::Widget(kScrollbar));
    const int32_t page = std::max(Rounded(bar.GetScrollPosition()), 0);
    // The bar moves freely, so its position is snapped to a whole row. When the rounded row is the
    // one already shown, only the snap is needed and the cells are left alone.
    if (page == m_Page[m_nCurrentTab]) {
        bar.SetScrollPosition(float(page));
        return true;
    }
    // Stored before the bar is moved: if the snap below raises the event again, that call finds
    // the page unchanged and does not refill the cells.
    m_Page[m_nCurrentTab] = page;
    bar.SetScrollPosition(float(page));
    UpdateScrollbar();
    ClearCells();
    FillPage();
    return true;
}

// ---- Tabs ----

void CStageItemStore::SwitchTab(int32_t tab) {
    if (tab < 0 || tab >= kTabs) return;
    ClearCells();
    UpdateScrollbar();
    // SelectTab comes before FillPage, which fills whichever tab is current. SelectFirstCell comes
    // last, because it reads the item that FillPage put into the first cell.
    SelectTab(tab);
    FillPage();
    SelectFirstCell();
}

void CStageItemStore::SelectTab(int32_t tab) {
    if (tab < 0 || tab >= kTabs) return;
    // Set first, because everything below works on the current tab: ShowItemDetail records its
    // item there and UpdateScrollbar measures that tab's catalogue.
    m_nCurrentTab = tab;
    ShowItemDetail(m_ShownItem[tab]);
    UpdateScrollbar();
    // The tab's own page is restored after the bar has been sized for its catalogue. A position
    // event from this finds the page already equal to m_Page and only snaps.
    gui::SetScrollPosition(kScrollbar, float(m_Page[tab]));
    // Labels outside the tab's row of kTabLabels are hidden. Tab 1, with the row 2, 4 and 7, shows
    // itemstore_label_front03, itemstore_label_behind02 and itemstore_ticketsay0.
    for (int l = 0; l < 8; ++l)
        gui::Show(kLabels[l], std::find(std::begin(kTabLabels[tab]), std::end(kTabLabels[tab]), l) !=
                                  std::end(kTabLabels[tab]));
}

void CStageItemStore::SelectFirstCell() {
    if (!ValidTab()) return;
    for (int n = 0; n < kCells; ++n) gui::SetChecked(Cell(n), false);
    gui::SetChecked(Cell(0), true);
    const int32_t item = int32_t(DataOf(CellLabel(0)));
    // This is the first cell of the page the tab was left on, not the start of the catalogue; on
    // page 2 it is position 2 * kColumns.
    m_SelectedPosition[m_nCurrentTab] = kColumns * m_Page[m_nCurrentTab];
    // SelectTab has already shown the tab's last item, so the details are rebuilt only when the
    // first cell holds another one. On an empty tab the label gives -1.
    if (item != m_SelectedItem[m_nCurrentTab]) {
        m_SelectedItem[m_nCurrentTab] = item;
        ShowItemDetail(item);
    }
}

void CStageItemStore::ShowFirstFilledTab() {
    const int32_t from = ValidTab() ? m_nCurrentTab : 0;
    // The search runs upward from the current tab. If it finds nothing, the starting tab is opened
    // anyway, so that the labels, cells and details are still set.
    for (int32_t tab = from; tab < kTabs; ++tab) {
        if (m_Catalogue[tab].empty()) continue;
        SwitchTab(tab);
        return;
    }
    SwitchTab(from);
}

bool CStageItemStore::OnTabChanged(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    SwitchTab(int32_t(DataOf(args)));
    return true;
}

// ---- Cells and the detail panel ----

bool CStageItemStore::OnItemSelectDown(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // The cells are separate check boxes; clearing them all before selecting the pressed one makes
    // them behave as a single choice.
    for (int n = 0; n < kCells; ++n) gui::SetChecked(Cell(n), false);
    ZURIRURI::CCheckboxWidget(gui::EventWindow(args)).SetSelected(true);
    return true;
}

bool CStageItemStore::OnItemSelectUp(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0 || !ValidTab()) return true;
    for (int n = 0; n < kCells; ++n) gui::SetChecked(Cell(n), false);
    ZURIRURI::CCheckboxWidget(gui::EventWindow(args)).SetSelected(true);
    const intptr_t n = DataOf(args);
    if (n < 0 || n >= kCells) return true;
    const int32_t item = int32_t(DataOf(CellLabel(int(n))));
    // The position includes the scroll offset: cell 1 on page 3 is 3 * kColumns + 1. FillPage
    // subtracts the same offset to find the cell again.
    m_SelectedPosition[m_nCurrentTab] = int32_t(n) + kColumns * m_Page[m_nCurrentTab];
    // Clicking the selected item again must not rebuild the details, because that would put the
    // combo box back to the first duration.
    if (item != m_SelectedItem[m_nCurrentTab]) {
        m_SelectedItem[m_nCurrentTab] = item;
        ShowItemDetail(item);
    }
    return true;
}

bool CStageItemStore::OnItemSelectEnter(const ORVOGUI::CEventArgs& args) {
    if (!ValidTab()) return true;
    const intptr_t n = DataOf(args);
    m_HoveredCell[m_nCurrentTab] = int32_t(n);
    if (n < 0 || n >= kCells) return true;
    const int32_t item = int32_t(DataOf(CellLabel(int(n))));
    const ItemStoreEntry* entry = FindEntry(item);
    CTipsPanel* tips = Tips();
    // The tip needs the catalogue entry for its rate, so a cell whose item has no entry on this
    // tab shows none.
    if (entry == nullptr || tips == nullptr) return true;
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    tips->ShowItemTip(item, mouse.x, mouse.y, nullptr, entry->rate, 0);
    return true;
}

bool CStageItemStore::OnItemSelectLeave(const ORVOGUI::CEventArgs&) {
    if (ValidTab()) m_HoveredCell[m_nCurrentTab] = -1;
    if (CTipsPanel* tips = Tips()) tips->ClearTip();
    return true;
}

bool CStageItemStore::OnItemSelectMove(const ORVOGUI::CEventArgs& args) {
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    if (CTipsPanel* tips = Tips()) tips->PlaceSecondTip(mouse.x, mouse.y);
    return true;
}

void CStageItemStore::ShowItemDetail(int32_t itemId) {
    // Recorded even for -1, so that SelectTab can bring back the same details, or the same empty
    // panel, when the tab is opened again.
    if (ValidTab()) m_ShownItem[m_nCurrentTab] = itemId;
    ZURIRURI::CComboboxWidget combo(gui::Widget(kCombo));
    const CItemInfo* item = itemId != -1 ? Item(itemId) : nullptr;
    // Without an item the panel is emptied and both buttons are disabled. The price options are
    // cleared too, which by itself makes OnBuyItem refuse, since it asks no question without them.
    if (item == nullptr) {
        for (const char* name :
             {"itemstore_coin_money_text", "itemstore_day_BG_text", kCombo, "itemstore_itemname_left_text",
              "itemstore_itemname_left_text_shadow", "itemstore_itemdown_left_text0"})
            gui::SetText(name, u"");
        gui::SetImage("itemstore_coin", kEmptyImage);
        gui::Enable("itemstore_buy", false);
        gui::Enable("itemstore_present", false);
        if (gui::Exists(kCombo)) combo.RemoveAllItems();
        m_PriceOptions.clear();
        if (m_pPreview != nullptr) m_pPreview->ShowItem(nullptr);
        return;
    }
    // These options stay in the member because the combo handler looks up the price by duration in
    // them. They must always belong to the item on the panel.
    BuildPriceOptions(itemId, m_PriceOptions);
    int32_t kind = kNoPrice;
    GetPriceText(itemId, kind);
    const std::u16string suffix = Suffix();
    if (gui::Exists(kCombo)) {
        combo.RemoveAllItems();
        combo.SetCurItemTextCol(0xFF000000);
        combo.SetCurItemSelBrushImage("Default", "text_select_bg", 0xFF607FFF);
        combo.SetCurItemSelTextCol(0xFFFFFFFF);
        for (const ItemStorePriceOption& option : m_PriceOptions) {
            const std::u16string entry = GuiText_Cut(Wide(option.duration) + suffix, 256);
            combo.AddItemW(reinterpret_cast<const unsigned short*>(entry.c_str()));
        }
    }
    gui::SetImage("itemstore_coin", shopprice::DetailPaymentImage(kind, kEmptyImage));
    gui::SetText("itemstore_coin_money_text", m_PriceOptions.empty() ? u"" : Wide(m_PriceOptions[0].price));
    // The sum is formed before the choice, so an item without options gets an empty text rather
    // than the bare suffix. Otherwise the text starts with the first option's duration, which
    // ChosenDuration reads back.
    gui::SetText(kCombo, m_PriceOptions.empty() ? u"" : Wide(m_PriceOptions[0].duration) + suffix);
    gui::SetText("itemstore_itemname_left_text", Wide(Plain(item->Name)));
    gui::SetText("itemstore_itemname_left_text_shadow", Wide(Plain(item->Name)));
    gui::SetText("itemstore_itemdown_left_text0", Wide(Plain(item->Description)));
    gui::Enable("itemstore_buy", true);
    gui::Enable("itemstore_present", true);
    if (m_pPreview != nullptr) m_pPreview->ShowItemById(itemId);
}

bool CStageItemStore::OnComboSelectionChanged(const ORVOGUI::CEventArgs&) {
    const std::string text = platform::Utf16ToUtf8(gui::Text(kCombo));
    if (text.empty()) return true;
    // The combo text is a duration followed by the suffix, and the first word must equal the
    // option's duration exactly; "7 days" would look for "7". This relies on a space between the
    // two. Without a match the price on the panel stays as it is.
    const std::string word = text.substr(0, text.find(' '));
    for (const ItemStorePriceOption& option : m_PriceOptions) {
        if (option.duration != word) continue;
        gui::SetText("itemstore_coin_money_text", Wide(option.price));
        break;
    }
    return true;
}

// ---- Buying ----

void CStageItemStore::ShowMessageBox(const std::u16string& text, uint32_t buttons) {
    // One box serves questions and notices; a button whose bit is not in the mask is hidden, so
    // nothing is left over from the previous use.
    gui::Show("itemstore_message_ok", (buttons & BUTTON_OK) != 0);
    gui::Show("itemstore_message_no", (buttons & BUTTON_NO) != 0);
    gui::Show("itemstore_message_buy", (buttons & BUTTON_BUY) != 0);
    gui::Enable("itemstore_message_text", false);
    gui::SetText("itemstore_message_text", GuiText_Cut(text, 256));
    ShowWidgetByName(OrvoString(kMessageBox), true);
}

void CStageItemStore::CloseMessageBox() {
    ShowWidgetByName(OrvoString(kMessageBox), false);
    // Closing drops the question, so a handler that still needs the item must copy it before this
    // call.
    m_nQuestionItem = -1;
}

uint32_t CStageItemStore::ChosenDuration() const {
    const std::string text = platform::Utf16ToUtf8(gui::Text(kCombo));
    const std::string word = text.substr(0, text.find(' '));
    // Reads the leading number of the combo text; an empty text or one without digits gives 0.
    return uint32_t(std::strtoul(word.c_str(), nullptr, 10));
}

bool CStageItemStore::OnBuyItem(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // A gift question that was closed without buying leaves m_bGift set, so an ordinary purchase
    // clears it first; otherwise its item would end up in the mailbox.
    m_bGift = false;
    if (m_bPurchasePending || !ValidTab() || m_SelectedItem[m_nCurrentTab] == -1) return true;
    const int32_t item = m_SelectedItem[m_nCurrentTab];
    // Nothing without a price can be bought: no question is asked.
    if (m_PriceOptions.empty()) return true;
    ShowMessageBox(GuiText(1302), BUTTON_NO | BUTTON_BUY);
    m_nQuestionItem = item;
    // Item and duration are fixed when the question is asked, so a later change of selection does
    // not alter what OnMessageBuy orders.
    m_nQuestionDuration = ChosenDuration();
    return true;
}

bool CStageItemStore::OnGiftItem(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0 || !ValidTab()) return true;
    const int32_t item = m_SelectedItem[m_nCurrentTab];
    const CItemInfo* info = item != -1 ? Item(item) : nullptr;
    if (info == nullptr) return true;
    // Only an item that can be exchanged may be given away; for any other a text is shown and no
    // question is asked.
    if (!info->CanExchange) {
        View().ShowText(2728);
        return false;
    }
    if (m_PriceOptions.empty()) return true;
    ShowMessageBox(GuiText(613), BUTTON_NO | BUTTON_BUY);
    // A gift is bought through the same OnMessageBuy as an ordinary item. The flag matters only
    // when the answer arrives, where OnGameBuyItemOK opens the mailbox.
    m_bGift = true;
    m_nQuestionItem = item;
    m_nQuestionDuration = ChosenDuration();
    return true;
}

bool CStageItemStore::OnMessageBuy(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // Copied before the box is closed, because CloseMessageBox sets m_nQuestionItem to -1.
    const int32_t itemId = m_nQuestionItem;
    const uint32_t duration = m_nQuestionDuration;
    CloseMessageBox();
    // One purchase at a time; the answer to the first is what the store waits for.
    CGameClient* client = GAMECLIENT;
    const CAccountChar* own = OwnChar();
    const CItemInfo* item = itemId != -1 ? Item(itemId) : nullptr;
    if (m_bPurchasePending || client == nullptr || own == nullptr || item == nullptr) return true;
    int32_t kind = kNoPrice;
    if (GetPriceText(itemId, kind).Length() == 0) return true;
    CGuiStateView& state = View();
    state.SetShopKind(m_nShopId);
    // Looks for the first free slot from 100 upward in the bag tab of the item's type: with 100
    // and 101 taken it sends 102. The limit keeps the cast to int16_t in range. A type without a
    // bag tab sends 100.
    int32_t position = 100;
    if (item->Type >= 0 && item->Type < kBagTabCount) {
        const CBagSlotMap& bag = own->m_BagTabs[item->Type];
        while (position < INT16_MAX && bag.count(int16_t(position)) != 0) ++position;
    }
    // Kept for OnGameBuyItemError, which picks the text for error 1 by the kind that was used to
    // pay.
    m_nLastPaymentKind = kind;
    client->m_PendingRequests |= PENDING_BUY;
    client->SendBuyItem(uint32_t(m_nShopId), uint32_t(itemId), uint16_t(position), uint8_t(kind),
                        uint16_t(duration));
    state.SetOverlayBits(CGuiStateView::kWaitAnswer);
    // Blocks further purchases until either answer clears it, or InitShow does when the screen is
    // opened again.
    m_bPurchasePending = true;
    return true;
}

bool CStageItemStore::OnMessageClose(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) CloseMessageBox();
    return true;
}

bool CStageItemStore::OnMessageGift(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) View().ShowText(1101);
    return true;
}

// ---- Answers ----

void CStageItemStore::OnItemEvent(const CItemScreenEvent& event) {
    // Events can carry fewer fields than are read here; a missing field counts as 0 instead of
    // reading past the end.
    auto field = [&event](size_t i) -> int64_t { return i < event.fields.size() ? event.fields[i] : 0; };
    if (event.type == ITEMEVENT_BUY_ITEM_OK) {
        // An answer without an item record passes object id 0 and bag tab 0.
        const uint32_t objectId = event.record != nullptr ? event.record->GetObjectId() : 0;
        const int32_t tab = event.record != nullptr ? event.record->GetBagTab() : 0;
        OnGameBuyItemOK(int32_t(field(1)), field(4), objectId, tab);
    } else if (event.type == ITEMEVENT_BUY_ITEM_ERROR) {
        OnGameBuyItemError(int32_t(field(1)), int32_t(field(2)));
    }
}

void CStageItemStore::OnGameBuyItemOK(int32_t paymentKind, int64_t newBalance, uint32_t objectId,
                                      int32_t bagTab) {
    m_bPurchasePending = false;
    ApplyBalance(paymentKind, newBalance);
    CGuiStateView& state = View();
    if (m_bGift) {
        m_bGift = false;
        // The mailbox is opened on its sending panel first and then given the bought item,
        // identified by object id and bag tab.
        state.ChangeStage(STAGE_MAILBOX, CMailboxView::PANEL_SEND_ITEM);
        if (CMailboxView* mailbox = state.GetStageAs<CMailboxView>(STAGE_MAILBOX))
            mailbox->SetAttachment(objectId, bagTab);
    } else {
        ShowMessageBox(GuiText(1300), BUTTON_OK);
    }
    state.EndWait();
    // The balance from the answer is applied at once, and the server is then asked for the
    // balances again.
    RequestBalance();
}

void CStageItemStore::OnGameBuyItemError(int32_t, int32_t errorId) {
    m_bPurchasePending = false;
    m_bGift = false;
    CGuiStateView& state = View();
    // Error 1 has a text for each payment kind from 0 to 2; another kind shows an empty box with
    // the OK button. Other errors below kErrorTexts are offsets into a run of texts: error 3 shows
    // 1319. An id outside that range shows no message.
    if (errorId == 1) {
        const int32_t kind = m_nLastPaymentKind;
        const int32_t text = kind == 0 ? 1315 : kind == 1 ? 1307 : kind == 2 ? 1301 : 0;
        ShowMessageBox(text != 0 ? GuiText(text) : u"", BUTTON_OK);
    } else if (errorId >= 0 && errorId < kErrorTexts) {
        state.ShowMessage(GuiText(1316 + errorId), gui::MessageFont());
    }
    // Runs for every error, including those without a message, so that the wait begun in
    // OnMessageBuy cannot outlast the answer.
    state.EndWait();
    RequestBalance();
}
