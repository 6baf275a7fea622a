// The common shop's catalogue and browsing: the server's goods of a page kind with their price
// options, grouped into colour families (ids of one ten) per tab and sex, ordered by mark;
// opening the shop; choosing a tab, a sex, a cell and a colour; the six cells, the info panel
// with its duration list, and the item tips.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "api/ZuriRURIWidgets.h"
#include "data/ItemInfo.h"
#include "data/SystemInfo.h"
#include "gui/items/StageCommonShop.h"
#include "gui/items/StageCommonShopPanels.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemPreview.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/ShopPrice.h"
#include "gui/shared/StageKit.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/print.h"
#include "net/KOGClient.h"
#include "platform/TextCodec.h"

using namespace itemscreen;

namespace {

constexpr size_t kPriceTextLimit = 99;
constexpr int32_t kSetSubType = 100;
constexpr int32_t kSetTab = 12;

const char* const kMarks[6] = {"set:shop_09 image:trial", "set:shop_09 image:unique",
                               "set:shop_09 image:set",   "set:shop_07 image:new",
                               "set:shop_07 image:hot",   "set:shop_07 image:sale"};
const int32_t kFirstTabOrder[] = {0, 1, 2, 3, 4, 6, 7, 8, 10, 9, 11, 5};

std::u16string Number(int64_t n) {
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
}

std::u16string Wide(const OrvoString& text) {
    return platform::Utf8ToUtf16(text.c_str() != nullptr ? text.c_str() : "");
}

std::u16string DaysText(int32_t days) {
    return Number(days) + u" " + GuiText(1304);
}

// The numbers of a price text (its first 99 characters).
std::vector<uint32_t> PriceTokens(const OrvoString& text) {
    std::vector<uint32_t> numbers;
    for (const std::string& token : shopprice::Tokens(text.c_str(), kPriceTextLimit))
        numbers.push_back(uint32_t(std::strtoul(token.c_str(), nullptr, 10)));
    return numbers;
}

}  // namespace

// ---- The catalogue ----

void CStageCommonShop::SetShopInfo(const KOGShopRecord& shop) {
    const int32_t kind = shop.shop == 2 ? 1 : shop.shop == 7 ? 2 : 0;
    ORVO_Print("In Shop No %d.\n", kind);
    for (auto& tab : m_Goods[kind])
        for (auto& list : tab) list.clear();
    m_Catalogue[kind].clear();
    std::vector<KOGShopEntry> entries;
    for (const auto& [key, goods] : shop.goods) entries.push_back(goods);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const KOGShopEntry& a, const KOGShopEntry& b) { return a.itemId < b.itemId; });
    for (const KOGShopEntry& goods : entries) {
        const CItemInfo* item = Item(goods.itemId);
        if (item == nullptr) continue;
        CShopItem entry;
        entry.itemId = goods.itemId;
        entry.shopId = shop.shop;
        entry.tab = item->SubType == kSetSubType ? kSetTab : item->Type;
        // Goods of no tab of the shop could never be shown or sold.
        if (entry.tab < 0 || entry.tab >= kTabCategories) continue;
        entry.sexMask = item->ReqSex == 0 ? 3 : item->ReqSex;
        entry.mark = goods.second;
        BuildPriceTable(entry, goods.first);
        m_Catalogue[kind][entry.itemId] = entry;
    }
    BuildTabLists(kind);
    // A catalogue that comes while the shop is open would otherwise leave every line without a
    // price until the next opening.
    RefreshListPrices();
    m_bCellsRedraw = m_bInfoRedraw = true;
}

void CStageCommonShop::BuildPriceTable(CShopItem& entry, uint8_t percentage) const {
    const CItemPriceList* list = shopprice::OwnPriceList(entry.itemId);
    if (list == nullptr) return;
    for (const CItemPriceEntry& option : *list) {
        if (option.PAYMENT < 0 || option.PAYMENT > 3) continue;
        const std::vector<uint32_t> tokens = PriceTokens(option.PRICE);
        // Strictly in pairs: a last price without its days is not an option.
        for (size_t i = 0; i + 1 < tokens.size(); i += 2) {
            CShopPrice price;
            price.price = uint32_t(shopprice::Scaled(int64_t(tokens[i]), percentage));
            price.payment = option.PAYMENT;
            price.days = int32_t(tokens[i + 1]);
            entry.prices[option.PAYMENT].emplace(price.days, price);
            entry.defaultPayment = entry.currentPayment = option.PAYMENT;
        }
    }
}

void CStageCommonShop::BuildTabLists(int32_t kind) {
    std::vector<std::vector<uint32_t>> families;
    for (const auto& [id, entry] : m_Catalogue[kind]) {
        if (families.empty() || families.back().front() / 10 != id / 10) families.emplace_back();
        families.back().push_back(id);
    }
    for (int32_t mark = 0; mark < 10; ++mark)
        for (auto family = families.rbegin(); family != families.rend(); ++family) {
            const CShopItem& first = m_Catalogue[kind].at(family->front());
            if (first.mark != mark) continue;
            CShopGoodsRecord line;
            for (size_t i = 0; i < family->size() && i < 10; ++i) line.values[i] = int32_t((*family)[i]);
            for (int sex = 0; sex < kSexes; ++sex)
                if ((first.sexMask & (1 << sex)) != 0) m_Goods[kind][first.tab][sex].push_back(line);
        }
}

void CStageCommonShop::RefreshListPrices() {
    for (int kind = 0; kind < kPageKinds; ++kind)
        for (auto& tab : m_Goods[kind])
            for (auto& list : tab)
                for (CShopGoodsRecord& line : list) {
                    const auto found = m_Catalogue[kind].find(uint32_t(line.CurrentItem()));
                    if (found == m_Catalogue[kind].end()) continue;
                    const CShopItem& entry = found->second;
                    const auto& prices = entry.prices[entry.defaultPayment & 3];
                    const CShopPrice first =
                        prices.empty() ? CShopPrice{0, entry.defaultPayment, 0} : prices.begin()->second;
                    line.values[CShopGoodsRecord::kPrice] = int32_t(first.price);
                    line.values[CShopGoodsRecord::kPayment] = first.payment;
                    line.values[CShopGoodsRecord::kDays] = first.days;
                }
}

const CShopItem* CStageCommonShop::CatalogueEntry(uint32_t item, int32_t kind) const {
    for (int k = 0; k < kPageKinds; ++k) {
        if (kind >= 0 && k != kind) continue;
        const auto found = m_Catalogue[k].find(item);
        if (found != m_Catalogue[k].end()) return &found->second;
    }
    return nullptr;
}

CShopGoodsRecord* CStageCommonShop::FindLine(uint32_t item) {
    for (int kind = 0; kind < kPageKinds; ++kind) {
        const CShopItem* entry = CatalogueEntry(item, kind);
        if (entry == nullptr) continue;
        for (int sex = 0; sex < kSexes; ++sex)
            for (CShopGoodsRecord& line : m_Goods[kind][entry->tab][sex])
                if (uint32_t(line.CurrentItem()) == item) return &line;
    }
    return nullptr;
}

void CStageCommonShop::ReleaseIcons() {
    ItemIconList_Release(m_CellIcons);
    ItemIconList_Release(m_TryIcons);
}

// ---- Opening ----

void CStageCommonShop::Open() {
    CGuiStateView& state = View();
    RefreshMoney();
    if (state.PreviousMainStage() != STAGE_COMMON_SHOP) RefreshListPrices();
    const int32_t shopKind = state.ShopKind();
    m_nPageKind = shopKind == MENU_SHOP_EXTRAS ? 1 : shopKind == MENU_SHOP_MOVES ? 2 : 0;
    m_nTryOnHalf = m_nPageKind == 2 ? 0 : 1;
    if (const CAccountChar* own = OwnChar()) {
        const uint8_t sex = own->GetSex();
        if (sex == 1 || sex == 2)
            m_nCharacterSex = m_nListedSex = sex - 1;
        else
            ORVO_Print("Player Sex Error.\n");
    }
    m_nCurrentTab = m_nInfoItem = m_nAppliedSex = m_nShownRow = m_nDrawnHalf = m_nShownTab = -1;
    m_nHoveredSlot = m_nDropTarget = m_nTipTarget = -1;
    m_nSelectedItem = 0;
    m_nRequestedRow = 0;
    m_bPurchasing = m_bDragging = m_bRotateByDrag = m_bMessageWindow = m_bInfoWindow = m_bDayList = false;
    m_bBuySuccess = m_bBuyAllList = m_bBuyAllResultList = m_bBuyAllResultMessage = false;
    m_bCellsRedraw = m_bInfoRedraw = false;
    // Shown, so that the first refresh hides both panels.
    m_bShoppingListShown = m_bResultListShown = true;
    m_nShownTipKey = -2;
    for (uint32_t& slot : m_TrySnapshot) slot = 0x01010101u;
    SetupPage();
    int32_t first = m_nPageKind == 2 ? 6 : 0;
    for (int32_t tab : kFirstTabOrder)
        if (!m_Goods[m_nPageKind][tab][m_nCharacterSex & 1].empty()) {
            first = tab;
            break;
        }
    SetTabState(first);
    m_pTryOnPanel->BuildShopCharacter();
    UpdateGoodsScrollbar();
    Update();
}

// ---- Tabs, sex, cells and colours ----

void CStageCommonShop::SetTabState(int32_t tab) {
    ORVO_Print("SetTabState: %d\n", tab);
    UpdateGoodsScrollbar();
    if (tab != m_nCurrentTab) SetCurrentTab(tab);
}

bool CStageCommonShop::OnTabChanged(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    const int32_t tab = int32_t(DataOf(args) & 0xFFFF);
    const int32_t edition = stagekit::Edition();
    if ((edition == 3 || edition == 4) && (tab == 5 || tab == 12)) {
        View().ShowText(1101);
        return true;
    }
    SetTabState(tab);
    return true;
}

bool CStageCommonShop::OnSexChange(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    const bool female = DataOf(args) != 0;
    if (female == (m_nListedSex == 1)) return true;
    m_nListedSex = female ? 1 : 0;
    SelectFirstGoods();
    return true;
}

bool CStageCommonShop::OnItemSelectDown(const ORVOGUI::CEventArgs& args) {
    const int64_t index = (DataOf(args) + 2 * int64_t(m_nShownRow < 0 ? 0 : m_nShownRow)) & 0xFFFF;
    const std::vector<CShopGoodsRecord>* list = CurrentList();
    if (list == nullptr || index >= int64_t(list->size())) {
        ORVO_Print("Item select clear.\n");
        m_nSelectedItem = 0;
        return true;
    }
    m_nSelectedItem = (*list)[size_t(index)].CurrentItem();
    if (gui::MouseButton(args) == 1) TryOnSelected();
    return true;
}

bool CStageCommonShop::OnColorChange(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    const uint32_t old = uint32_t(m_nSelectedItem);
    const CShopItem* entry = CatalogueEntry(old, m_nPageKind);
    CShopGoodsRecord* line = nullptr;
    if (entry != nullptr && m_nListedSex >= 0 && m_nListedSex < kSexes)
        for (CShopGoodsRecord& candidate : m_Goods[m_nPageKind][entry->tab][m_nListedSex])
            if (uint32_t(candidate.CurrentItem()) == old) line = &candidate;
    int32_t next = 0;
    if (line != nullptr) {
        int32_t& variant = line->values[CShopGoodsRecord::kVariantIndex];
        variant = variant + 1 < 11 && line->values[variant + 1] != 0 ? variant + 1 : 0;
        next = line->values[variant];
    }
    const bool triedOn =
        old != 0 && std::find(std::begin(m_TryOn), std::end(m_TryOn), old) != std::end(m_TryOn);
    m_nSelectedItem = next;
    if (triedOn) TryOnSelected();
    m_bCellsRedraw = true;
    return true;
}

// ---- Cells, info panel and tips ----

void CStageCommonShop::RefreshItemCells() {
    const std::vector<CShopGoodsRecord>* list = CurrentList();
    for (int i = 0; i < m_nSlotCount; ++i) {
        const int64_t n = int64_t(m_nShownRow) * m_nColumns + i;
        const CShopGoodsRecord* line =
            list != nullptr && n >= 0 && n < int64_t(list->size()) ? &(*list)[size_t(n)] : nullptr;
        CItemInfo* item = line != nullptr ? Item(line->CurrentItem()) : nullptr;
        const CShopItem* entry =
            line != nullptr ? CatalogueEntry(uint32_t(line->CurrentItem()), m_nPageKind) : nullptr;
        if (item != nullptr && item->LoadIconScheme()) {
            m_CellIcons.push_back(line->CurrentItem());
            gui::SetImage(gui::Named("common_shop_select_label%d", i), IconImage(*item));
            gui::SetText(gui::Named("common_shop_money%d_text", i),
                         Number(shopprice::Shown(line->values[CShopGoodsRecord::kPrice],
                                                 line->values[CShopGoodsRecord::kPayment])));
            gui::SetText(gui::Named("common_shop_time%d_text", i),
                         Number(line->values[CShopGoodsRecord::kDays]));
            const int32_t mark = entry != nullptr ? entry->mark : 6;
            gui::SetImage(gui::Named("common_shop_newsale%d", i),
                          mark >= 0 && mark < 6 ? kMarks[mark] : kEmptyImage);
            const int32_t payment = line->values[CShopGoodsRecord::kPayment];
            if (const char* image = shopprice::CellPaymentImage(payment))
                gui::SetImage(gui::Named("common_shop_money%d", i), image);
            gui::Show(gui::Named("common_shop_day%d", i), true);
            gui::Show(gui::Named("common_shop_select_label%d_rank", i), item->SubType == kSetSubType);
            gui::Show(gui::Named("common_shop_plus%d", i), item->Bonus != 0);
            continue;
        }
        gui::SetText(gui::Named("common_shop_money%d_text", i), u"");
        gui::SetText(gui::Named("common_shop_time%d_text", i), u"");
        gui::SetImage(gui::Named("common_shop_newsale%d", i), kEmptyImage);
        gui::SetImage(gui::Named("common_shop_money%d", i), kEmptyImage);
        gui::Show(gui::Named("common_shop_day%d", i), false);
        gui::Show(gui::Named("common_shop_plus%d", i), false);
        gui::Show(gui::Named("common_shop_select_label%d_rank", i), false);
        gui::SetImage(gui::Named("common_shop_select_label%d", i), kEmptyImage);
    }
}

void CStageCommonShop::RefreshInfoPanel() {
    if (m_nSelectedItem == m_nInfoItem && !m_bInfoRedraw) return;
    m_nInfoItem = m_nSelectedItem;
    const CItemInfo* item = m_nSelectedItem != 0 ? Item(m_nSelectedItem) : nullptr;
    const char* const buttons[] = {"common_shop_Remove", "common_shop_Buy", "common_shop_info",
                                   "common_shop_present", "common_shop_day_arrow"};
    if (item == nullptr) {
        gui::Enable("common_shop_day", false);
        for (const char* name : {"common_shop_name_text", "common_shop_name_text_shadow",
                                 "common_shop_info_text", "common_shop_money_info_text", "common_shop_day"})
            gui::SetText(name, u"");
        gui::SetImage("common_shop_money_info", kEmptyImage);
        if (m_pPreview != nullptr) m_pPreview->Clear();
        for (const char* name : {"common_shop_Try", "common_shop_Remove", "common_shop_color"})
            gui::Show(name, false);
        for (const char* name : buttons)
            if (std::strcmp(name, "common_shop_Remove") != 0) gui::Enable(name, false);
        m_bInfoWindow = false;
        return;
    }
    gui::Enable("common_shop_day", true);
    gui::SetText("common_shop_name_text", Wide(item->Name));
    gui::SetText("common_shop_name_text_shadow", Wide(item->Name));
    gui::SetText("common_shop_info_text", Wide(item->Description));
    const CShopGoodsRecord* line = FindLine(uint32_t(m_nSelectedItem));
    const CShopItem* entry = CatalogueEntry(uint32_t(m_nSelectedItem));
    const int32_t price = line != nullptr ? line->values[CShopGoodsRecord::kPrice] : 0;
    const int32_t payment = line != nullptr ? line->values[CShopGoodsRecord::kPayment] : 0;
    const int32_t days = line != nullptr ? line->values[CShopGoodsRecord::kDays] : 0;
    gui::SetText("common_shop_money_info_text", Number(price));
    if (const char* image = shopprice::DetailPaymentImage(payment))
        gui::SetImage("common_shop_money_info", image);
    gui::SetText("common_shop_day", DaysText(days));
    ZURIRURI::CListboxWidget durations(gui::Widget("common_shop_day_list_text"));
    durations.SetArmEnabled(true);
    durations.RemoveAllItems();
    durations.SetCurTextCol(0xFF000000);
    durations.SetCurTextFormat(ZURIRURI::CListboxWidget::TF_CENTRED);
    durations.SetCurSelBrushImage("Default", "text_select_bg", 0xFF607FFF);
    if (entry != nullptr)
        for (const auto& [optionDays, option] : entry->prices[entry->currentPayment & 3]) {
            const std::u16string row = DaysText(optionDays);
            durations.AddItemW(reinterpret_cast<const unsigned short*>(row.c_str()));
        }
    if (m_pPreview != nullptr) m_pPreview->ShowItemById(m_nSelectedItem);
    gui::Show("common_shop_Try", true);
    if (entry == nullptr || (entry->sexMask & (1 << (m_nCharacterSex & 1))) == 0)
        gui::Show("common_shop_Remove", false);
    for (const char* name : buttons) gui::Enable(name, true);
    const uint32_t base = uint32_t(m_nSelectedItem) - uint32_t(m_nSelectedItem) % 10;
    int variants = 0;
    for (uint32_t id = base; id < base + 10 && variants < 2; ++id)
        variants += CatalogueEntry(id, m_nPageKind) != nullptr;
    gui::Show("common_shop_color", variants == 2);
}

void CStageCommonShop::RefreshTip() {
    if (m_nTipTarget == m_nShownTipKey) return;
    m_nShownTipKey = m_nTipTarget;
    CTipsPanel* tips = Tips();
    if (tips == nullptr) return;
    if (m_nTipTarget == -1) {
        tips->ClearTip();
        return;
    }
    uint32_t item = 0;
    int32_t source = 1;
    if (m_nTipTarget < 100) {
        source = 2;
        item = m_nTipTarget >= 0 && m_nTipTarget < kSlots ? m_TryOn[m_nTipTarget] : 0;
    } else {
        const std::vector<CShopGoodsRecord>* list = CurrentList();
        const int64_t n = int64_t(m_nShownRow < 0 ? 0 : m_nShownRow) * m_nColumns + (m_nTipTarget - 100);
        if (list != nullptr && n >= 0 && n < int64_t(list->size()))
            item = uint32_t((*list)[size_t(n)].CurrentItem());
    }
    for (int kind = 0; kind < kPageKinds; ++kind) {
        const CShopItem* entry = CatalogueEntry(item, kind);
        if (entry == nullptr) continue;
        CShopPriceRecord offers;
        for (int p = 0; p < 4; ++p)
            for (const auto& [days, price] : entry->prices[p])
                offers.lists[p].push_back(CShopOffer{int32_t(price.price), days});
        if (!tips->ShowItemTip(int32_t(item), float(m_nMouseX), float(m_nMouseY), &offers, 100, source)) {
            m_nTipTarget = -1;
            RefreshTip();
            return;
        }
    }
}
