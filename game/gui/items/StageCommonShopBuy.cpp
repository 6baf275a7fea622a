// Buying in the common shop: the chosen duration, one item for the character or as a gift, the
// whole buy-all list one request after the other, the server's answers, wearing what was bought,
// and the buy-all and result lists.
//
// Only one purchase chain runs at a time: a confirmation while one is pending sends nothing.
// The client lowers its own copy of the money when it sends and lets the server decide.

#include <string>

#include "api/ZuriRURIWidgets.h"
#include "data/ItemInfo.h"
#include "data/ItemObject.h"
#include "data/SystemInfo.h"
#include "gui/GUIState.h"
#include "gui/Stages.h"
#include "gui/items/StageCommonShop.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ShopPrice.h"
#include "gui/social/StageMailbox.h"
#include "kernel/print.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"
#include "system/GameScreens.h"

using namespace itemscreen;

namespace {

constexpr uint32_t kPendingBuy = 0x1;
constexpr uint32_t kPendingEquip = 0x8;
constexpr uint32_t kPendingOpen = 0x20;
constexpr int kListRows = 5;

std::u16string Number(int64_t n) {
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
}

bool Pending(uint32_t line) {
    return line != 0 && (line & (CStageCommonShop::kLineBought | CStageCommonShop::kLineFailed)) == 0;
}

}  // namespace

// ---- Choosing a duration ----

bool CStageCommonShop::OnPriceSelect(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CListboxWidget list(Widget("common_shop_day_list_text"));
    int selected = -1;
    for (unsigned i = 0; i < list.GetItemCount(); ++i) {
        const bool on = list.IsItemSelected(i);
        list.SetItemTextCol(i, on ? 0xFFFFFFFF : 0xFF000000, false);
        if (on && selected < 0) selected = int(i);
    }
    if (MouseButton(args) != 0 || selected < 0) return true;
    const unsigned short* row = list.GetItemTextW(unsigned(selected));
    const std::u16string text = row != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(row)) : u"";
    if (text.empty()) return true;
    SetText("common_shop_day", text);
    m_bDayList = false;
    m_bInfoRedraw = true;
    // The number of days up to the first blank.
    const std::string chosen = platform::Utf16ToUtf8(text.substr(0, text.find(u' ')));
    const int32_t days = int32_t(std::strtol(chosen.c_str(), nullptr, 10));
    const CShopItem* entry = CatalogueEntry(uint32_t(m_nSelectedItem));
    CShopGoodsRecord* line = FindLine(uint32_t(m_nSelectedItem));
    if (entry == nullptr || line == nullptr) return true;
    const auto& prices = entry->prices[entry->currentPayment & 3];
    const auto found = prices.find(days);
    if (found == prices.end()) return true;
    line->values[CShopGoodsRecord::kPrice] = int32_t(found->second.price);
    line->values[CShopGoodsRecord::kPayment] = found->second.payment;
    line->values[CShopGoodsRecord::kDays] = days;
    return true;
}

bool CStageCommonShop::OnNothing(const ORVOGUI::CEventArgs&) {
    return true;
}

// ---- Confirming ----

bool CStageCommonShop::OnMessageBuy(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) != 0) return true;
    m_bMessageWindow = false;
    // A second press while the first purchase waits for its answer buys nothing more.
    if (m_bPurchasing) return true;
    if (m_nMessagePurpose == PURPOSE_BUY_ALL)
        BuyAll();
    else
        BuySelected();
    return true;
}

bool CStageCommonShop::OnBuyAllYesButtonClick(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) != 0 || m_bPurchasing) return true;
    m_nMessagePurpose = PURPOSE_BUY_ALL;
    m_bBuyAllList = false;
    BuyAll();
    return true;
}

int32_t CStageCommonShop::BagPosition(uint32_t item) const {
    const CItemInfo* info = Item(item);
    const CAccountChar* own = OwnChar();
    if (info == nullptr || own == nullptr || info->Type < 0 || info->Type >= kBagTabCount) return 100;
    const CBagSlotMap& bag = own->m_BagTabs[info->Type];
    int32_t position = 100;
    while (bag.count(int16_t(position)) != 0) ++position;
    return position;
}

void CStageCommonShop::BuySelected() {
    if (m_nSelectedItem == 0) return;
    RefreshMoney();
    for (uint32_t& line : m_BuyAll) line = 0;
    const uint32_t item = uint32_t(m_nSelectedItem);
    m_BuyAll[0] = item;
    const CShopGoodsRecord* line = FindLine(item);
    const CShopItem* entry = CatalogueEntry(item);
    m_LinePrices[0] = line != nullptr ? CShopPrice{uint32_t(line->values[CShopGoodsRecord::kPrice]),
                                                   line->values[CShopGoodsRecord::kPayment],
                                                   line->values[CShopGoodsRecord::kDays]}
                                      : CShopPrice{};
    m_LineShopIds[0] = entry != nullptr ? entry->shopId : 0;
    m_bPurchasing = true;
    if (GUIState() != nullptr) GUIState()->m_nOverlayMask |= kGuiWaitGeneral;
    for (uint32_t& slot : m_TryOn)
        if (slot == item) slot = 0;
    BuildTryOnModel();
    SendNextLine();
}

void CStageCommonShop::BuyAll() {
    RefreshMoney();
    for (int32_t& shop : m_LineShopIds) shop = 0;
    bool any = false;
    for (int i = 0; i < kBuyAllRows; ++i) {
        const uint32_t item = m_BuyAll[i] & kLineItem;
        if (m_BuyAll[i] == 0) continue;
        const CShopGoodsRecord* line = FindLine(item);
        const CShopItem* entry = CatalogueEntry(item);
        m_LinePrices[i] = line != nullptr ? CShopPrice{uint32_t(line->values[CShopGoodsRecord::kPrice]),
                                                       line->values[CShopGoodsRecord::kPayment],
                                                       line->values[CShopGoodsRecord::kDays]}
                                          : CShopPrice{};
        m_LineShopIds[i] = entry != nullptr ? entry->shopId : 0;
        any = any || Pending(m_BuyAll[i]);
    }
    // With nothing to send no answer would ever end the chain.
    if (!any) return;
    m_bPurchasing = true;
    if (GUIState() != nullptr) GUIState()->m_nOverlayMask |= kGuiWaitGeneral;
    SendNextLine();
    ResetTryOnHalf();
}

bool CStageCommonShop::SendNextLine() {
    for (int i = 0; i < kBuyAllRows && m_BuyAll[i] != 0; ++i) {
        if (!Pending(m_BuyAll[i])) continue;
        const uint32_t item = m_BuyAll[i] & kLineItem;
        const CShopPrice& price = m_LinePrices[i];
        if (CGUIState* state = GUIState()) state->m_nShopKind = 33 + m_nPageKind;
        if (GAMECLIENT != nullptr) {
            GAMECLIENT->m_PendingRequests |= kPendingBuy;
            GAMECLIENT->SendBuyItem(uint32_t(m_LineShopIds[i]), item, uint16_t(BagPosition(item)),
                                    uint8_t(price.payment), uint16_t(price.days));
        }
        if (price.payment >= 0 && price.payment < 3) m_Money[price.payment] -= int32_t(price.price);
        ORVO_Print("Buy item now!ItemID:%d;Player cash:%d;Item price:%d\n", int32_t(item),
                   price.payment >= 0 && price.payment < 3 ? m_Money[price.payment] : 0,
                   int32_t(price.price));
        return true;
    }
    return false;
}

// ---- Answers ----

void CStageCommonShop::OnItemEvent(const CItemScreenEvent& event) {
    auto field = [&event](size_t i) -> int64_t { return i < event.fields.size() ? event.fields[i] : 0; };
    switch (event.type) {
        case 0:
            OnBuyItemOK(int32_t(field(1)), field(4), event.record);
            return;
        case 1:
            OnBuyItemError(uint32_t(field(1)), int32_t(field(2)));
            return;
        case 8:
            OnEquipOK();
            return;
        case 9:
            OnEquipError();
            return;
        case 12:
            OnOpenPackageOK(uint32_t(field(1)));
            return;
        case 13:
            OnOpenPackageError();
            return;
        default:
            return;
    }
}

void CStageCommonShop::OnBuyItemOK(int32_t moneyKind, int64_t amount, const CItemObject* object) {
    const uint32_t bought = object != nullptr ? uint32_t(object->GetItemId()) : 0;
    const CItemInfo* info = Item(bought);
    const bool wearable = info != nullptr && (info->ReqSex == 0 || info->ReqSex == m_nCharacterSex + 1);
    bool marked = false;
    for (int i = 0; i < kBuyAllRows && m_BuyAll[i] != 0; ++i) {
        if (!Pending(m_BuyAll[i])) continue;
        if (!marked && (m_BuyAll[i] & kLineItem) == bought) {
            marked = true;
            m_BuyAll[i] |= kLineBought | (wearable ? kLineWearable : 0u);
            m_ObjectsToEquip[i] = object->GetObjectId();
            continue;
        }
        break;
    }
    if (moneyKind >= 0 && moneyKind < 3) m_Money[moneyKind] = int32_t(amount);
    if (SendNextLine()) return;
    EndChain(object, true);
}

void CStageCommonShop::OnBuyItemError(uint32_t item, int32_t error) {
    bool marked = false;
    for (int i = 0; i < kBuyAllRows && m_BuyAll[i] != 0; ++i) {
        if (!Pending(m_BuyAll[i])) continue;
        if (!marked && (m_BuyAll[i] & kLineItem) == item) {
            marked = true;
            m_BuyAll[i] |= kLineFailed;
            continue;
        }
        break;
    }
    ORVO_Print("Buy item error!ErrorID:%d ItemID:%d\n", error, int32_t(item));
    if (SendNextLine()) return;
    EndChain(nullptr, false);
}

void CStageCommonShop::EndChain(const CItemObject* bought, bool success) {
    m_bPurchasing = false;
    CGUIState* state = GUIState();
    if (state != nullptr) state->EndWait();
    CAccountChar* own = OwnChar();
    if (success && own != nullptr && SYSTEMINFO != nullptr) {
        SYSTEMINFO->m_Account.SetBalance(m_Money[2]);
        own->SetStarPoints(m_Money[0]);
        own->SetStars(uint16_t(m_Money[1]));
    }
    if (m_nMessagePurpose == PURPOSE_BUY_ALL) {
        m_nBuyAllScroll = 0;
        m_bBuyAllResultList = true;
        if (GAMECLIENT != nullptr && own != nullptr)
            GAMECLIENT->SendGetSelfBalance(uint32_t(own->GetCharacterNumber()));
        return;
    }
    if (!success) {
        ShowBuyAllResult(GuiText(m_nMessagePurpose == PURPOSE_GIFT ? 618 : 604));
        return;
    }
    if (m_nMessagePurpose == PURPOSE_GIFT) {
        if (state == nullptr || bought == nullptr) return;
        state->ChangeStage(STAGE_MAILBOX, 5);
        if (CStageMailbox* mailbox = state->GetStageAs<CStageMailbox>(STAGE_MAILBOX))
            mailbox->SetAttachment(bought->GetObjectId(), bought->GetBagTab());
        return;
    }
    SetText("common_shop_buy_success_text", GuiText(608));
    m_bBuySuccess = true;
    const CItemInfo* info = bought != nullptr ? Item(bought->GetItemId()) : nullptr;
    Enable("common_shop_buy_success_wear",
           info != nullptr && (info->ReqSex == 0 || info->ReqSex == m_nCharacterSex + 1));
}

void CStageCommonShop::OnOpenPackageOK(uint32_t objectId) {
    CAccountChar* own = OwnChar();
    if (own == nullptr || GAMECLIENT == nullptr) return;
    const auto found = own->m_Inventory.find(objectId);
    if (found == own->m_Inventory.end()) return;
    GAMECLIENT->m_PendingRequests |= kPendingEquip;
    GAMECLIENT->SendEquipItem(found->second.GetBagTab(), objectId);
}

void CStageCommonShop::OnEquipOK() {
    for (uint32_t& object : m_ObjectsToEquip) {
        if (object == 0) continue;
        if (GAMECLIENT != nullptr) {
            GAMECLIENT->m_PendingRequests |= kPendingOpen;
            GAMECLIENT->SendOpenPackage(object);
        }
        object = 0;
        return;
    }
    BuildPlayerModel();
}

// ---- The buy-all list and the result list ----

void CStageCommonShop::DrawListLines(const char* prefix, bool cancel) {
    const std::string p(prefix);
    for (int i = 1; i <= kListRows; ++i) {
        const int row = m_nBuyAllScroll + i - 1;
        if (row >= kBuyAllRows) break;
        const std::string label = Named((p + "_select_labe0%d").c_str(), i);
        const std::string name = Named((p + "_name_text0%d").c_str(), i);
        const std::string money = Named((p + "_money_text0%d").c_str(), i);
        const std::string time = Named((p + "_time_text0%d").c_str(), i);
        const std::string type = Named((p + "_money_type0%d").c_str(), i);
        SetImage(label, kEmptyImage);
        SetText(name, u"");
        SetText(money, u"");
        SetText(time, u"");
        SetImage(type, kEmptyImage);
        if (cancel) Enable(Named("common_shop_shoplist_cancel0%d", i), false);
        const uint32_t line = row >= 0 ? m_ListSnapshot[row] : 0u;
        if (line == 0) continue;
        if (cancel) Enable(Named("common_shop_shoplist_cancel0%d", i), true);
        const uint32_t item = line & kLineItem;
        CItemInfo* info = Item(item);
        if (info == nullptr) continue;
        if (info->LoadIconScheme()) {
            m_CellIcons.push_back(int32_t(item));
            SetImage(label, IconImage(*info));
        }
        SetText(name, platform::Utf8ToUtf16(info->Name.c_str() != nullptr ? info->Name.c_str() : ""));
        const CShopGoodsRecord* goods = FindLine(item);
        if (goods == nullptr) continue;
        const int32_t payment = goods->values[CShopGoodsRecord::kPayment];
        const int32_t price = goods->values[CShopGoodsRecord::kPrice];
        if (const char* image = shopprice::CellPaymentImage(payment)) SetImage(type, image);
        SetText(money, Number(shopprice::Shown(price, payment)));
        SetText(time, Number(goods->values[CShopGoodsRecord::kDays]));
    }
}

void CStageCommonShop::ListTotals(const char* prefix, bool boughtOnly) {
    int64_t totals[4] = {};
    for (int i = 0; i < kBuyAllRows && m_ListSnapshot[i] != 0; ++i) {
        if (boughtOnly && (m_ListSnapshot[i] & kLineBought) == 0) continue;
        const CShopGoodsRecord* goods = FindLine(m_ListSnapshot[i] & kLineItem);
        if (goods == nullptr) continue;
        totals[goods->values[CShopGoodsRecord::kPayment] & 3] += goods->values[CShopGoodsRecord::kPrice];
    }
    SetText(std::string(prefix) + "_moneystar_text", Number(totals[1]));
    SetText(std::string(prefix) + "_moneycoin_text", Number(totals[2]));
}

// Scroll bar and scroll row for a list of `count` lines.
static void PlaceListBar(const char* name, int32_t count, bool sixth, int32_t& row) {
    Show(name, sixth);
    if (count < row + kListRows) row = count >= kListRows + 1 ? count - kListRows : 0;
    ZURIRURI::CScrollbarWidget bar(Widget(name));
    bar.SetDocumentSize(float(count));
    bar.SetScrollPosition(float(row));
}

void CStageCommonShop::RefreshShoppingList() {
    if (m_bBuyAllList != m_bShoppingListShown) {
        m_bShoppingListShown = m_bBuyAllList;
        Show("common_shop_shoplist", m_bShoppingListShown);
        if (!m_bShoppingListShown) return;
        for (uint32_t& line : m_ListSnapshot) line = 0;
        m_nDrawnListRow = -1;
    }
    if (!m_bBuyAllList) return;
    int32_t count = 0;
    bool differ = false;
    for (int i = 0; i < kBuyAllRows; ++i) {
        count += m_BuyAll[i] != 0;
        differ = differ || m_BuyAll[i] != m_ListSnapshot[i];
    }
    if (!differ && m_nBuyAllScroll == m_nDrawnListRow) return;
    std::copy(std::begin(m_BuyAll), std::end(m_BuyAll), std::begin(m_ListSnapshot));
    if (differ) PlaceListBar("common_shop_shoplist_scroll", count, m_BuyAll[kListRows] != 0, m_nBuyAllScroll);
    m_nDrawnListRow = m_nBuyAllScroll;
    DrawListLines("common_shop_shoplist", true);
    ListTotals("common_shop_shoplist", false);
}

void CStageCommonShop::RefreshResultList() {
    if (m_bBuyAllResultList != m_bResultListShown) {
        m_bResultListShown = m_bBuyAllResultList;
        Show("common_shop_shopresult", m_bResultListShown);
        if (!m_bResultListShown) return;
        for (uint32_t& line : m_ListSnapshot) line = 0;
        m_nDrawnListRow = -1;
    }
    if (!m_bBuyAllResultList || m_nBuyAllScroll == m_nDrawnListRow) return;
    int32_t count = 0, bought = 0, failed = 0;
    bool wearAllowed = m_nListedSex == m_nCharacterSex;
    for (uint32_t line : m_BuyAll) {
        if (line == 0) continue;
        ++count;
        if ((line & kLineBought) != 0) {
            ++bought;
            wearAllowed = wearAllowed && (line & kLineWearable) != 0;
        }
        failed += (line & kLineFailed) != 0;
    }
    ShowEnable("common_shop_shopresult_wear", bought > 0, wearAllowed);
    Show("common_shop_shopresult_put", bought > 0);
    Show("common_shop_shopresult_close", bought == 0);
    std::copy(std::begin(m_BuyAll), std::end(m_BuyAll), std::begin(m_ListSnapshot));
    PlaceListBar("common_shop_shopresult_scroll", count, m_BuyAll[kListRows] != 0, m_nBuyAllScroll);
    m_nDrawnListRow = m_nBuyAllScroll;
    DrawListLines("common_shop_shopresult", false);
    for (int i = 1; i <= kListRows; ++i) {
        const std::string mark = Named("common_shop_shopresult_vx0%d", i);
        const int row = m_nBuyAllScroll + i - 1;
        const uint32_t line = row >= 0 && row < kBuyAllRows ? m_ListSnapshot[row] : 0u;
        Show(mark, line != 0);
        if (line != 0)
            SetImage(mark, (line & kLineBought) != 0 ? "set:club_11 image:yes" : "set:club_11 image:no");
    }
    ListTotals("common_shop_shopresult", true);
    SetText("common_shop_shopresult_textinfo", GuiText(bought == count ? 616 : failed == count ? 617 : 615));
}
