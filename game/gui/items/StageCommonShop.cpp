// The common shop's shared pages: page set-up, the refreshes of tabs, sex buttons, goods slots
// and windows, the prompts, the buy-all list, the steps after buying, leaving and the money.

#include "gui/items/StageCommonShop.h"

#include <cmath>

#include "Math/OrvoColor.h"
#include "Object/Orvo2DEntity.h"
#include "api/ZuriRURIWidgets.h"
#include "data/SystemInfo.h"
#include "gui/items/StageCommonShopPanels.h"
#include "gui/items/TabImages.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemPreview.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ScreenViews.h"
#include "kernel/print.h"
#include "system/GameClient.h"

using namespace itemscreen;

namespace {

// Menu command that OnCharge hands to the menu stage's ChangeStage.
constexpr int32_t kChargeCommand = MENU_TOP_UP;

// Indexed by tab position, giving the goods category shown there; -1 leaves the position without a
// tab. A category also serves as the index into m_TryOn, so a changed number moves the tab to
// another try-on slot as well.
const int32_t kClothTabs[CStageCommonShop::kTabPositions] = {0, 1, 2, 3, 4, 5, 12};
const int32_t kAccessoryTabs[CStageCommonShop::kTabPositions] = {6, 7, 8, 10, -1, -1, -1};
// Indexed by page kind. Kind 2 is the accessory page, which SetupPage also gives its own tab
// table.
const char* const kFrames[CStageCommonShop::kPageKinds] = {"set:kuang_temp_02 image:kuang_fashionplaza_temp",
                                                           "set:kuang_temp_02 image:kuang_luxury_temp",
                                                           "set:star_temp image:kuang_accessory_temp"};
// The nine windows of a tab position.
const char* const kTabWindows[] = {"common_shop_say_select_label%d",
                                   "common_shop_say_%d",
                                   "common_shop_say_select_label%d_rank",
                                   "common_shop_say_select%d",
                                   "common_shop_say_select_gray%d",
                                   "common_shop_lab_normal_bg%d",
                                   "common_shop_lab_normal_icon%d",
                                   "common_shop_lab_up_icon%d",
                                   "common_shop_lab_empty%d"};

std::string GoodsSlot(int n) {
    return gui::Named("common_shop_select%d", n);
}

// Halves round upwards, also below zero: 1.4 gives 1, 1.5 gives 2 and -1.5 gives -1.
int32_t Rounded(float value) {
    return int32_t(std::floor(value + 0.5f));
}

}  // namespace

// ---- Construction ----

CStageCommonShop::CStageCommonShop()
    : m_pDragIcon(new Orvo2DRect()),
      m_pTryOnPanel(std::make_unique<CShopTryOnPanel>(*this)),
      m_pBuyPanel(std::make_unique<CShopBuyPanel>(*this)) {
    // Each entry ties a handler name to a member function. The names must match those the handler
    // map is asked for, spelling and case included. The last two names are bound to OnNothing, so
    // they have an entry without doing any work.
    static const CStageHandlerEntry<CStageCommonShop> kHandlers[] = {
        {"OnBigBlueScrollbarPosChanged", &CStageCommonShop::OnBigBlueScrollbarPosChanged},
        {"OnShoplistScrollbarPosChanged", &CStageCommonShop::OnShoplistScrollbarPosChanged},
        {"OnBuyItem", &CStageCommonShop::OnBuyItem},
        {"OnGiftItem", &CStageCommonShop::OnGiftItem},
        {"OnMessageNo", &CStageCommonShop::OnMessageNo},
        {"OnShowInfo", &CStageCommonShop::OnShowInfo},
        {"OnInfoWindowClosed", &CStageCommonShop::OnInfoWindowClosed},
        {"OnPriceChange", &CStageCommonShop::OnPriceChange},
        {"OnPriceSelectClear", &CStageCommonShop::OnPriceSelectClear},
        {"OnChangePageClick", &CStageCommonShop::OnChangePageClick},
        {"OnBuyALLButtonClick", &CStageCommonShop::OnBuyAllButtonClick},
        {"OnBuyAllCancelButtonClick", &CStageCommonShop::OnBuyAllCancelButtonClick},
        {"OnBuyAllNoButtonClick", &CStageCommonShop::OnBuyAllNoButtonClick},
        {"OnEquipItem", &CStageCommonShop::OnEquipItem},
        {"OnNotEquipItem", &CStageCommonShop::OnNotEquipItem},
        {"OnResultClose", &CStageCommonShop::OnResultClose},
        {"OnMessageClose", &CStageCommonShop::OnMessageClose},
        {"OnCharge", &CStageCommonShop::OnCharge},
        {"OnBackButtonMouseUp", &CStageCommonShop::OnBackButtonMouseUp},
        {"OnTabChanged", &CStageCommonShop::OnTabChanged},
        {"OnSexChange", &CStageCommonShop::OnSexChange},
        {"OnItemSelectDown", &CStageCommonShop::OnItemSelectDown},
        {"OnColorChange", &CStageCommonShop::OnColorChange},
        {"OnPriceSelectSet", &CStageCommonShop::OnNothing},
        {"OnMoney", &CStageCommonShop::OnNothing},
    };
    static const CStageHandlerEntry<CShopTryOnPanel> kTryOnHandlers[] = {
        {"OnItemSelectEnter", &CShopTryOnPanel::OnItemSelectEnter},
        {"OnItemSelectLeave", &CShopTryOnPanel::OnItemSelectLeave},
        {"OnItemTryEnter", &CShopTryOnPanel::OnItemTryEnter},
        {"OnItemTryLeave", &CShopTryOnPanel::OnItemTryLeave},
        {"OnItemSelectMove", &CShopTryOnPanel::OnItemMove},
        {"OnItemTryMove", &CShopTryOnPanel::OnItemMove},
        {"OnMouseOverCharacter", &CShopTryOnPanel::OnMouseOverCharacter},
        {"OnMouseLeaveCharacter", &CShopTryOnPanel::OnMouseLeaveCharacter},
        {"TipsEnter", &CShopTryOnPanel::OnTipsEnter},
        {"TipsLeave", &CShopTryOnPanel::OnTipsLeave},
        {"TipsMove", &CShopTryOnPanel::OnTipsMove},
        {"OnTryItem", &CShopTryOnPanel::OnTryItem},
        {"OnRemoveItem", &CShopTryOnPanel::OnRemoveItem},
        {"OnResetButtonClick", &CShopTryOnPanel::OnResetButtonClick},
        {"OnItemTryDown", &CShopTryOnPanel::OnItemTryDown},
    };
    static const CStageHandlerEntry<CShopBuyPanel> kBuyHandlers[] = {
        {"OnPriceSelect", &CShopBuyPanel::OnPriceSelect},
        {"OnMessageBuy", &CShopBuyPanel::OnMessageBuy},
        {"OnBuyAllYesButtonClick", &CShopBuyPanel::OnBuyAllYesButtonClick},
    };
    // All three tables go into the one m_HandlerMap, so a handler name should stand in just one of
    // them. The two panels are bound by raw pointer: they are made in the initialiser list, before
    // this point, and must not be replaced while the map is in use.
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
    m_Handlers.Bind(m_pTryOnPanel.get(), kTryOnHandlers, m_HandlerMap);
    m_Handlers.Bind(m_pBuyPanel.get(), kBuyHandlers, m_HandlerMap);
    m_pDragIcon->SetColor(OrvoColor(1.0f, 1.0f, 1.0f, 0.7f));
    m_pPreview = std::make_unique<CItemPreview>();
}

// Release keeps the m_pDragIcon object alive, so the icon can still be dereferenced here whether
// or not Release ran before.
CStageCommonShop::~CStageCommonShop() {
    RemoveDragIcon(*m_pDragIcon);
}

const char* CStageCommonShop::GetLayoutFile() {
    return MakeLayoutPath("common_shop");
}

// Drops the models and icons but leaves the stage object usable. m_pPreview is null from here
// until SetupPage makes a new one, which is why OnEnter tests it before each Clear.
void CStageCommonShop::Release() {
    RemoveDragIcon(*m_pDragIcon);
    m_bDragging = false;
    m_pTryOnModel.reset();
    m_pPreview.reset();
    ReleaseIcons();
}

// ---- Entering and leaving ----

void CStageCommonShop::OnEnter(int argument) {
    // The base class is told of each state passed through, since the method calls itself to move
    // on: an argument without its own case runs this line three times, for itself, for LEAVING and
    // for HIDDEN.
    CStageBase::OnEnter(argument);
    CGuiStateView& state = View();
    CMenuView* menu = state.GetStageAs<CMenuView>(STAGE_MENU);
    switch (argument) {
        case STAGEENTER_ENTERING:
            // While the page is still arriving it is inactive, so Update draws nothing; the
            // character is built now and the windows stay hidden until SHOWN or DIRECT.
            m_bActive = false;
            if (m_pPreview != nullptr) m_pPreview->Clear();
            m_pTryOnPanel->BuildShopCharacter();
            ShowWidgetChildren(View(), OrvoString("gui_common_shop"), false);
            return;
        case STAGEENTER_LEAVING:
            // Leaving doesn't wait for the camera: the flight is started and the page goes to
            // HIDDEN in the same call, which stops Update and frees the icons.
            FlyToShopList(View());
            OnEnter(STAGEENTER_HIDDEN);
            return;
        case STAGEENTER_SHOWN:
        case STAGEENTER_DIRECT:
            ShowWidgetChildren(View(), OrvoString("gui_common_shop"), true);
            // Update does nothing until this is set. It is set before Open, so code run from there
            // already finds the page active.
            m_bActive = true;
            Open();
            if (menu != nullptr) menu->ShowBackButton(true);
            return;
        case STAGEENTER_HIDDEN:
            m_bActive = false;
            RemoveDragIcon(*m_pDragIcon);
            m_bDragging = false;
            if (m_pPreview != nullptr) m_pPreview->Clear();
            ReleaseIcons();
            ShowWidgetChildren(View(), OrvoString("gui_common_shop"), false);
            return;
        default:
            // Any other argument counts as a request to leave: the menu's back button goes first,
            // then the LEAVING and HIDDEN steps follow.
            if (menu != nullptr) menu->ShowBackButton(false);
            OnEnter(STAGEENTER_LEAVING);
            return;
    }
}

// The leaving check runs only when the animation's end was not taken as an arrival, so one call is
// never handled as both.
void CStageCommonShop::OnCameraAnimaionOver(int flag) {
    if (!ArrivedFromShopList(*this, flag, STAGEENTER_ENTERING, STAGEENTER_SHOWN))
        LeftForShopList(*this, flag, STAGEENTER_LEAVING, STAGE_COMMON_SHOP);
}

bool CStageCommonShop::OnBackButtonMouseUp(const ORVOGUI::CEventArgs& args) {
    // Button 0 is the one that acts, here and in the other click handlers; the rest are reported
    // as handled, with true, and change nothing.
    if (gui::MouseButton(args) != 0) return true;
    ReturnToShopList(View(), CRoomlistView::STATE_FROM_COMMON_SHOP);
    OnEnter(STAGEENTER_LEAVING);
    return true;
}

// ---- Page set-up ----

void CStageCommonShop::SetupPage() {
    CGuiStateView& state = View();
    state.PlayCameraAnimation(2, "camera_show", true);
    // Needed when the page is set up again after Release, which destroyed the preview; PlaceAtNode
    // dereferences it on the next line.
    if (m_pPreview == nullptr) m_pPreview = std::make_unique<CItemPreview>();
    PlaceAtNode(*m_pPreview, GetScenePart(2), "show_shop_node");
    for (int n = 0; n < m_nSlotCount; ++n) {
        // Two values share the number: the slot in the low 16 bits and the tip kind above them.
        // Slot 5 is stored as 5 | (kGoodsSlotTip << 16), and masking with 0xFFFF gives 5 back.
        SetData(GoodsSlot(n), n | (kGoodsSlotTip << 16));
        SetData(gui::Named("common_shop_select_label%d", n), n);
    }
    // An unknown page kind borrows the frame and tabs of kind 0. m_nPageKind itself is left alone,
    // so CurrentList still returns null for it and no goods appear.
    const int kind = m_nPageKind >= 0 && m_nPageKind < kPageKinds ? m_nPageKind : 0;
    gui::SetImage("common_shop_kuang_common_shop_temp", kFrames[kind]);
    const int32_t* tabs = kind == 2 ? kAccessoryTabs : kClothTabs;
    for (int n = 0; n < kTabPositions; ++n) {
        m_TabIds[n] = tabs[n];
        SetUpTab(n, tabs[n]);
    }
    // Window names count from 1 but the stored rows from 0: cancel01 carries 0 and cancel05
    // carries 4. OnBuyAllCancelButtonClick adds the scroll offset to this number.
    for (int n = 1; n <= 5; ++n) SetData(gui::Named("common_shop_shoplist_cancel0%d", n), n - 1);
    // Each button carries a sex number, and RefreshSexButtons shows the one whose number is not
    // being listed.
    SetData("common_shop_B", 0);
    SetData("common_shop_G", 1);
    SetUpBlueScrollbar("common_shop_scroll_big", 1.0f, 3.0f, 3.0f);
    SetUpBlueScrollbar("common_shop_shoplist_scroll", 1.0f, 5.0f, 1.0f);
    SetReadOnly("common_shop_info_text");
    SetReadOnly("common_shop_message_text");
    gui::SmallScrollbarLook("common_shop_day_list_text__auto_vscrollbar__");
    gui::SetText("common_shop_shoplist_textinfo", GuiText(614));
    SetReadOnly("common_shop_shoplist_textinfo");
    SetReadOnly("common_shop_buyall_result_text");
    gui::Show("common_shop_info", false);
    SetUpBlueScrollbar("common_shop_shopresult_scroll", 1.0f, 5.0f, 1.0f);
}

// A category of -1, or one past the last, hides all the position's windows and skips the images.
// On the accessory page this happens to positions 4, 5 and 6.
void CStageCommonShop::SetUpTab(int position, int32_t category) {
    const bool shown = category >= 0 && category < kTabCategories;
    for (const char* format : kTabWindows) gui::Show(gui::Named(format, position), shown);
    if (!shown) return;
    itemtabs::SetUpTab("common_shop_", position, category);
}

// ---- Goods lists and rows ----

void CStageCommonShop::SetGoods(int32_t pageKind, int32_t category, int32_t sex,
                                std::vector<CShopGoodsRecord> goods) {
    // A list with an index out of range is dropped without notice. Storing goods moves neither the
    // selection nor the scrollbar; for the list on view, SelectFirstGoods has to follow.
    if (pageKind < 0 || pageKind >= kPageKinds || category < 0 || category >= kTabCategories || sex < 0 ||
        sex >= kSexes)
        return;
    m_Goods[pageKind][category][sex] = std::move(goods);
}

// Null means that the page, tab or sex is out of range; an empty list is a valid pointer. The
// pointer leads into m_Goods, so references to its records don't outlive a SetGoods for the same
// list.
const std::vector<CShopGoodsRecord>* CStageCommonShop::CurrentList() const {
    if (m_nPageKind < 0 || m_nPageKind >= kPageKinds || m_nCurrentTab < 0 ||
        m_nCurrentTab >= kTabCategories || m_nListedSex < 0 || m_nListedSex >= kSexes)
        return nullptr;
    return &m_Goods[m_nPageKind][m_nCurrentTab][m_nListedSex];
}

// Leaves m_nShownTab behind on purpose of the comparison in Update: the difference makes the next
// frame redraw the cells and the tab labels.
void CStageCommonShop::SetCurrentTab(int32_t category) {
    m_nCurrentTab = category;
    SelectFirstGoods();
}

void CStageCommonShop::UpdateGoodsScrollbar() {
    const std::vector<CShopGoodsRecord>* list = CurrentList();
    const uint32_t count = list != nullptr ? uint32_t(list->size()) : 0u;
    const uint32_t columns = m_nColumns > 0 ? uint32_t(m_nColumns) : 1u;
    // Rounds up, so a part-filled row counts. With 3 columns, 10 goods give 12 / 3 = 4 rows and a
    // scrollbar, while 9 give 11 / 3 = 3 rows and none. The column count is raised to at least 1
    // above, which keeps this from dividing by zero.
    const uint32_t rows = (count + columns - 1) / columns;
    ZURIRURI::CScrollbarWidget bar(gui::Widget("common_shop_scroll_big"));
    if (rows > 3) {
        bar.SetVisible(true);
        bar.SetDocumentSize(float(rows));
        bar.SetScrollPosition(0.0f);
    } else {
        bar.SetVisible(false);
    }
}

void CStageCommonShop::SelectFirstGoods() {
    const std::vector<CShopGoodsRecord>* list = CurrentList();
    // 0 stands for nothing selected; with it OnBuyItem and OnGiftItem do nothing.
    m_nSelectedItem = list != nullptr && !list->empty() ? list->front().CurrentItem() : 0;
    // Reset here as well as on the bar, because a list of three rows or fewer hides the bar
    // without moving it.
    m_nRequestedRow = 0;
    UpdateGoodsScrollbar();
}

bool CStageCommonShop::OnBigBlueScrollbarPosChanged(const ORVOGUI::CEventArgs&) {
    ZURIRURI::CScrollbarWidget bar(gui::Widget("common_shop_scroll_big"));
    // The list scrolls by whole rows, so a bar dragged to 1.6 is put at 2. Should setting the
    // position raise this event again, a whole number rounds to itself and the row stays put.
    m_nRequestedRow = Rounded(bar.GetScrollPosition());
    bar.SetScrollPosition(float(m_nRequestedRow));
    return true;
}

bool CStageCommonShop::OnShoplistScrollbarPosChanged(const ORVOGUI::CEventArgs&) {
    ZURIRURI::CScrollbarWidget bar(gui::Widget("common_shop_shoplist_scroll"));
    // Whole rows again; this offset turns a cancel button's number into a row of m_BuyAll.
    m_nBuyAllScroll = Rounded(bar.GetScrollPosition());
    bar.SetScrollPosition(float(m_nBuyAllScroll));
    return true;
}

// ---- Per-frame refreshes ----

void CStageCommonShop::Update() {
    if (!View().IsLoaded() || !m_bActive) return;
    // This comparison has to come before RefreshTabLabels and RefreshSexButtons, which copy the
    // wanted tab and sex into the shown ones and so erase the difference.
    if (m_nCurrentTab != m_nShownTab || m_nRequestedRow != m_nShownRow || m_nListedSex != m_nAppliedSex ||
        m_bCellsRedraw || m_bInfoRedraw) {
        RefreshList();
        RefreshItemCells();
    }
    RefreshInfoPanel();
    m_pTryOnPanel->RefreshTryPanel();
    RefreshTabLabels();
    RefreshSexButtons();
    RefreshGoodsSlots();
    RefreshWindows();
    m_pBuyPanel->RefreshShoppingList();
    m_pBuyPanel->RefreshResultList();
    RefreshBuyAllResult();
    RefreshTip();
    // Cleared last so that the refreshes above can still read both flags. A redraw requested from
    // inside one of them is therefore lost, not carried into the next frame.
    m_bCellsRedraw = false;
    m_bInfoRedraw = false;
}

void CStageCommonShop::RefreshList() {
    // From here on the frame uses this row; RefreshGoodsSlots and the comparison in Update both
    // read it.
    m_nShownRow = m_nRequestedRow;
}

void CStageCommonShop::RefreshTabLabels() {
    if (m_nCurrentTab == m_nShownTab) return;
    m_nShownTab = m_nCurrentTab;
    for (int n = 0; n < kTabPositions; ++n)
        gui::Show(gui::Named("common_shop_lab_up%d", n), m_nCurrentTab == m_TabIds[n]);
}

void CStageCommonShop::RefreshSexButtons() {
    // Runs once per change of sex. Clothes tried on for the previous sex are dropped, and the
    // slots are already empty when the player model is rebuilt.
    if (m_nListedSex == m_nAppliedSex) return;
    m_nAppliedSex = m_nListedSex;
    for (uint32_t& slot : m_TryOn) slot = 0;
    BuildPlayerModel();
    // The try panel drew before the slots were emptied: it redraws, whatever is tried on next.
    for (uint32_t& slot : m_TrySnapshot) slot = 0x01010101u;
    gui::Show("common_shop_B", m_nListedSex != 0);
    gui::Show("common_shop_G", m_nListedSex == 0);
}

void CStageCommonShop::RefreshGoodsSlots() {
    // Hidden first, then shown again below if a tab's try-on slot holds the selected item.
    gui::Show("common_shop_Remove", false);
    const std::vector<CShopGoodsRecord>* list = CurrentList();
    for (int n = 0; n < m_nSlotCount; ++n) {
        const std::string slot = GoodsSlot(n);
        gui::Show(slot, false);
        // Position in the list: row 2 with 4 columns and slot 1 gives 2 * 4 + 1 = 9. Slots beyond
        // the end of the list stay hidden. The 64-bit product can't overflow for large row
        // numbers.
        const int64_t i = int64_t(m_nShownRow) * m_nColumns + n;
        if (list == nullptr || i < 0 || i >= int64_t(list->size())) continue;
        gui::Show(slot, true);
        const bool selected = m_nSelectedItem != 0 && m_nSelectedItem == (*list)[size_t(i)].CurrentItem();
        gui::SetImage(slot, selected ? "set:shop_09 image:select" : kEmptyImage);
    }
    for (int n = 0; n < kTabPositions; ++n) {
        const int32_t v = m_TabIds[n];
        // The tab's category is used as the try-on slot, so positions holding -1 must be skipped
        // before m_TryOn is read.
        if (v < 0 || v >= kSlots) continue;
        const std::string tab = gui::Named("common_shop_say_select%d", n);
        gui::SetImage(tab, "set:change_cloth_10 image:side");
        // Without the test for 0, an empty try-on slot would match an empty selection and the tab
        // would be marked.
        if (m_nSelectedItem == 0 || m_TryOn[v] != uint32_t(m_nSelectedItem)) continue;
        // A visible gray window keeps the tab from being marked, but the remove button still
        // appears.
        if (!gui::IsShown(gui::Named("common_shop_say_select_gray%d", n)))
            gui::SetImage(tab, "set:actioncoach_07 image:select");
        gui::Show("common_shop_Remove", true);
    }
}

void CStageCommonShop::RefreshWindows() {
    // The click handlers only change these flags; the windows follow at the next Update.
    // m_bBuyAllList and m_bBuyAllResultList are not applied here.
    gui::Show("gui_common_shop_msg", m_bMessageWindow);
    gui::Show("common_shop_info_root", m_bInfoWindow);
    gui::Show("common_shop_day_list", m_bDayList);
    gui::Show("gui_common_shop_buy_success", m_bBuySuccess);
}

void CStageCommonShop::RefreshBuyAllResult() {
    gui::Show("gui_common_shop_buyall_result_msg", m_bBuyAllResultMessage);
}

// ---- Prompts ----

bool CStageCommonShop::OnBuyItem(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0 || m_nSelectedItem == 0) return true;
    // The same sex gives text 601 on all pages. For the other sex it is 621 on the accessory page
    // and 602 elsewhere.
    const int32_t text = m_nListedSex == m_nCharacterSex ? 601 : m_nPageKind == 2 ? 621 : 602;
    gui::SetText("common_shop_message_text", GuiText(text));
    // Buying and giving share one message window, so the purpose must be set whenever it is
    // opened; OnMessageNo closes it without resetting this.
    m_nMessagePurpose = PURPOSE_BUY;
    m_bMessageWindow = true;
    return true;
}

bool CStageCommonShop::OnGiftItem(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0 || m_nSelectedItem == 0) return true;
    const CItemInfo* item = Item(m_nSelectedItem);
    // Items that can't be looked up are refused like those that can't be exchanged: a notice
    // appears and the prompt stays closed.
    if (item == nullptr || !item->CanExchange) {
        View().ShowText(2728);
        return true;
    }
    int32_t text = 0;
    if (m_nListedSex == m_nCharacterSex)
        text = m_nPageKind == 2 ? 623 : 622;
    else
        text = m_nPageKind == 2 ? 620 : 613;
    gui::SetText("common_shop_message_text", GuiText(text));
    m_nMessagePurpose = PURPOSE_GIFT;
    m_bMessageWindow = true;
    return true;
}

bool CStageCommonShop::OnMessageNo(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) m_bMessageWindow = false;
    return true;
}

bool CStageCommonShop::OnShowInfo(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) m_bInfoWindow = !m_bInfoWindow;
    return true;
}

bool CStageCommonShop::OnInfoWindowClosed(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) m_bInfoWindow = false;
    return true;
}

bool CStageCommonShop::OnPriceChange(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) m_bDayList = !m_bDayList;
    return true;
}

// Acts on any event bound to it, without looking at the mouse button.
bool CStageCommonShop::OnPriceSelectClear(const ORVOGUI::CEventArgs&) {
    ZURIRURI::CListboxWidget(gui::Widget("common_shop_day_list_text")).ClearAllSelections();
    return true;
}

bool CStageCommonShop::OnChangePageClick(const ORVOGUI::CEventArgs& args) {
    // Switches between 0 and 1; this works only as long as m_nTryOnHalf holds one of the two.
    if (gui::MouseButton(args) == 0) m_nTryOnHalf = 1 - m_nTryOnHalf;
    return true;
}

// ---- The buy-all list ----

bool CStageCommonShop::OnBuyAllButtonClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // Builds the list from what is being tried on, packed to the front with each item once: slots
    // 7, 0, 7, 9 become rows 7, 9, followed by zeros. The other handlers rely on a zero first row
    // meaning an empty list.
    for (uint32_t& row : m_BuyAll) row = 0;
    int taken = 0;
    for (uint32_t item : m_TryOn) {
        if (item == 0) continue;
        bool listed = false;
        for (int r = 0; r < taken; ++r) listed = listed || m_BuyAll[r] == item;
        if (!listed) m_BuyAll[taken++] = item;
    }
    // With nothing tried on the list doesn't open.
    if (taken == 0) return true;
    m_nBuyAllScroll = 0;
    m_bBuyAllList = true;
    return true;
}

bool CStageCommonShop::OnBuyAllCancelButtonClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // The button's number counts visible rows, so button 1 with the list scrolled by 2 means row
    // 3.
    const int64_t r = int64_t(DataOf(args)) + m_nBuyAllScroll;
    if (r < 0 || r >= kBuyAllRows) return true;
    const uint32_t item = m_BuyAll[r];
    // One row may stand for several slots holding the same item, so all of them are emptied. A row
    // of 0 leaves the try-on slots alone.
    for (uint32_t& slot : m_TryOn)
        if (item != 0 && slot == item) slot = 0;
    // Closes the gap to keep the rows packed: removing row 1 from 7, 9, 4 leaves 7, 4, 0. The last
    // row has no successor and is cleared separately.
    for (int64_t i = r; i + 1 < kBuyAllRows; ++i) m_BuyAll[i] = m_BuyAll[i + 1];
    m_BuyAll[kBuyAllRows - 1] = 0;
    if (m_BuyAll[0] == 0) m_bBuyAllList = false;
    return true;
}

bool CStageCommonShop::OnBuyAllNoButtonClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // Declining empties the list only; the items stay tried on.
    for (uint32_t& row : m_BuyAll) row = 0;
    m_bBuyAllList = false;
    return true;
}

// ---- After buying ----

bool CStageCommonShop::OnEquipItem(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // Both windows are closed before OpenNextToEquip runs, so anything it opens is not shut again
    // here. m_ObjectsToEquip is left filled, unlike in OnNotEquipItem.
    m_bBuyAllResultList = false;
    m_bBuySuccess = false;
    OpenNextToEquip();
    return true;
}

bool CStageCommonShop::OnNotEquipItem(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    m_bBuySuccess = false;
    m_bBuyAllResultList = false;
    // Forgets the bought objects that were waiting to be equipped, so a later OpenNextToEquip
    // doesn't find them.
    for (uint32_t& object : m_ObjectsToEquip) object = 0;
    return true;
}

bool CStageCommonShop::OnResultClose(const ORVOGUI::CEventArgs& args) {
    // Closes the list alone; objects waiting in m_ObjectsToEquip stay there.
    if (gui::MouseButton(args) == 0) m_bBuyAllResultList = false;
    return true;
}

bool CStageCommonShop::OnMessageClose(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) m_bBuyAllResultMessage = false;
    return true;
}

bool CStageCommonShop::OnCharge(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    m_bBuyAllResultMessage = false;
    CGuiStateView& state = View();
    // The message closes even when there is no menu stage to switch with.
    if (CMenuView* menu = state.GetStageAs<CMenuView>(STAGE_MENU)) menu->ChangeStage(kChargeCommand);
    return true;
}

void CStageCommonShop::ShowBuyAllResult(const std::u16string& text) {
    // The text is in place before the flag is raised; RefreshBuyAllResult then shows the window at
    // the next Update.
    gui::SetText("common_shop_buyall_result_text", text);
    m_bBuyAllResultMessage = true;
}

// ---- Money and logged errors ----

void CStageCommonShop::RefreshMoney() {
    const CAccountChar* own = OwnChar();
    // Without a character or system information the previous amounts stay as they were.
    if (own == nullptr || SYSTEMINFO == nullptr) return;
    // The order is fixed by index: star points, stars, then account balance. Readers of m_Money
    // depend on it.
    m_Money[0] = own->GetStarPoints();
    m_Money[1] = int32_t(own->GetStars());
    m_Money[2] = SYSTEMINFO->m_Account.GetBalance();
}

void CStageCommonShop::OnOpenPackageError() {
    ORVO_Print("Item open error!/n");
}

void CStageCommonShop::OnEquipError() {
    ORVO_Print("Item equip error!/n");
}
