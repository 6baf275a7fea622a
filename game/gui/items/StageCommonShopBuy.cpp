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
#include "gui/items/StageCommonShop.h"
#include "gui/items/StageCommonShopPanels.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/ShopPrice.h"
#include "kernel/print.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"
#include "system/GameScreens.h"
#include "system/PendingRequests.h"

using namespace itemscreen;

namespace {

// Rows on screen at once, with widgets numbered 01 to 05. A full list of twelve lines therefore
// scrolls from row 0 to row 7.
constexpr int kListRows = 5;

// The decimal digits and minus sign are plain ASCII, so widening char by char gives valid UTF-16.
std::u16string Number(int64_t n) {
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
}

// A line is pending while it holds an item and has neither the bought nor the failed bit. Item
// 1234 alone is pending, 1234 with 0x40000000 is settled; the wearable bit plays no part.
bool Pending(uint32_t line) {
    return line != 0 && (line & (CStageCommonShop::kLineBought | CStageCommonShop::kLineFailed)) == 0;
}

}  // namespace

// ---- Choosing a duration ----

bool CShopBuyPanel::OnPriceSelect(const ORVOGUI::CEventArgs& args) {
    // Every row is recoloured on each call, white when selected and black otherwise, and the first
    // selected row is remembered.
    ZURIRURI::CListboxWidget list(gui::Widget("common_shop_day_list_text"));
    int selected = -1;
    for (unsigned i = 0; i < list.GetItemCount(); ++i) {
        const bool on = list.IsItemSelected(i);
        list.SetItemTextCol(i, on ? 0xFFFFFFFF : 0xFF000000, false);
        if (on && selected < 0) selected = int(i);
    }
    // The recolouring above happens for any mouse button; the choice itself needs button 0 and a
    // selected row.
    if (gui::MouseButton(args) != 0 || selected < 0) return true;
    const unsigned short* row = list.GetItemTextW(unsigned(selected));
    const std::u16string text = row != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(row)) : u"";
    if (text.empty()) return true;
    gui::SetText("common_shop_day", text);
    // Closing the list and asking for a redraw come before the lookups, so both happen even when
    // no price is found for the chosen days.
    m_Stage.m_bDayList = false;
    m_Stage.m_bInfoRedraw = true;
    // The number of days up to the first blank.
    const std::string chosen = platform::Utf16ToUtf8(text.substr(0, text.find(u' ')));
    // A row reading "30 days" is cut to "30" and gives 30. Text without leading digits gives 0,
    // which then has to exist as a key in the price map like any other number.
    const int32_t days = int32_t(std::strtol(chosen.c_str(), nullptr, 10));
    const CShopItem* entry = m_Stage.CatalogueEntry(uint32_t(m_Stage.m_nSelectedItem));
    CShopGoodsRecord* line = m_Stage.FindLine(uint32_t(m_Stage.m_nSelectedItem));
    if (entry == nullptr || line == nullptr) return true;
    // The mask keeps the index within the four price maps, whatever the payment value is.
    const auto& prices = entry->prices[entry->currentPayment & 3];
    const auto found = prices.find(days);
    if (found == prices.end()) return true;
    // Price, payment kind and days are written together into the goods record itself. BuySelected,
    // BuyAll and the list drawing read them back from there through FindLine, so a partial update
    // would mix two offers.
    line->values[CShopGoodsRecord::kPrice] = int32_t(found->second.price);
    line->values[CShopGoodsRecord::kPayment] = found->second.payment;
    line->values[CShopGoodsRecord::kDays] = days;
    return true;
}

bool CStageCommonShop::OnNothing(const ORVOGUI::CEventArgs&) {
    return true;
}

// ---- Confirming ----

bool CShopBuyPanel::OnMessageBuy(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // The window closes before the check for a running chain, so a refused second press still
    // dismisses the prompt.
    m_Stage.m_bMessageWindow = false;
    // A second press while the first purchase waits for its answer buys nothing more.
    if (m_Stage.m_bPurchasing) return true;
    // Buying for oneself and buying a gift send the same request; they part only in EndChain, once
    // the answer is in.
    if (m_Stage.m_nMessagePurpose == CStageCommonShop::PURPOSE_BUY_ALL)
        BuyAll();
    else
        BuySelected();
    return true;
}

bool CShopBuyPanel::OnBuyAllYesButtonClick(const ORVOGUI::CEventArgs& args) {
    // While a chain runs the press is ignored altogether, and the buy-all list stays open.
    if (gui::MouseButton(args) != 0 || m_Stage.m_bPurchasing) return true;
    // The purpose must be set before the chain starts, because EndChain reads it after the last
    // answer to choose between the result list and the single-item windows.
    m_Stage.m_nMessagePurpose = CStageCommonShop::PURPOSE_BUY_ALL;
    m_Stage.m_bBuyAllList = false;
    BuyAll();
    return true;
}

int32_t CStageCommonShop::BagPosition(uint32_t item) const {
    const CItemInfo* info = Item(item);
    const CAccountChar* own = OwnChar();
    // Without item data, a character or a valid bag tab, the search is skipped and 100 is
    // returned.
    if (info == nullptr || own == nullptr || info->Type < 0 || info->Type >= kBagTabCount) return 100;
    const CBagSlotMap& bag = own->m_BagTabs[info->Type];
    // With 100 and 101 taken the result is 102. The bag is read at the time of the call, so
    // SendNextLine asks anew for each line instead of working out all positions up front.
    int32_t position = 100;
    while (bag.count(int16_t(position)) != 0) ++position;
    return position;
}

// Turns a single purchase into a buy-all list of one line, so that it runs through the same
// sending and answer code. Whatever the list held before is replaced.
void CShopBuyPanel::BuySelected() {
    if (m_Stage.m_nSelectedItem == 0) return;
    m_Stage.RefreshMoney();
    // All rows are emptied, not just the first: a pending line left in row 1 would be sent as soon
    // as row 0 is answered.
    for (uint32_t& line : m_Stage.m_BuyAll) line = 0;
    const uint32_t item = uint32_t(m_Stage.m_nSelectedItem);
    m_Stage.m_BuyAll[0] = item;
    const CShopGoodsRecord* line = m_Stage.FindLine(item);
    const CShopItem* entry = m_Stage.CatalogueEntry(item);
    // The offer is copied at confirmation, so choosing other days while the request is under way
    // does not alter what this line was sent with. An item without a goods record gets a zero
    // price.
    m_Stage.m_LinePrices[0] = line != nullptr ? CShopPrice{uint32_t(line->values[CShopGoodsRecord::kPrice]),
                                                           line->values[CShopGoodsRecord::kPayment],
                                                           line->values[CShopGoodsRecord::kDays]}
                                              : CShopPrice{};
    m_Stage.m_LineShopIds[0] = entry != nullptr ? entry->shopId : 0;
    // Set before the request goes out and held until EndChain; this flag is what makes both
    // confirm handlers refuse a second chain.
    m_Stage.m_bPurchasing = true;
    m_Stage.View().SetOverlayBits(kGuiWaitGeneral);
    // The item being bought is taken off every try-on slot that shows it, and the model is then
    // rebuilt from the remaining slots.
    for (uint32_t& slot : m_Stage.m_TryOn)
        if (slot == item) slot = 0;
    m_Stage.BuildTryOnModel();
    SendNextLine();
}

// Fixes the price and shop id of each filled line before the first request. The lines must be
// packed from row 0, because SendNextLine and the answer handlers stop at the first empty row.
void CShopBuyPanel::BuyAll() {
    m_Stage.RefreshMoney();
    for (int32_t& shop : m_Stage.m_LineShopIds) shop = 0;
    bool any = false;
    for (int i = 0; i < CStageCommonShop::kBuyAllRows; ++i) {
        const uint32_t item = m_Stage.m_BuyAll[i] & CStageCommonShop::kLineItem;
        if (m_Stage.m_BuyAll[i] == 0) continue;
        const CShopGoodsRecord* line = m_Stage.FindLine(item);
        const CShopItem* entry = m_Stage.CatalogueEntry(item);
        m_Stage.m_LinePrices[i] =
            line != nullptr
                ? CShopPrice{uint32_t(line->values[CShopGoodsRecord::kPrice]),
                             line->values[CShopGoodsRecord::kPayment], line->values[CShopGoodsRecord::kDays]}
                : CShopPrice{};
        m_Stage.m_LineShopIds[i] = entry != nullptr ? entry->shopId : 0;
        // Lines already marked bought or failed do not count, so a list made up of settled lines
        // starts no chain.
        any = any || Pending(m_Stage.m_BuyAll[i]);
    }
    // With nothing to send no answer would ever end the chain.
    if (!any) return;
    m_Stage.m_bPurchasing = true;
    m_Stage.View().SetOverlayBits(kGuiWaitGeneral);
    SendNextLine();
    m_Stage.ResetTryOnHalf();
}

// Sends the first pending line and returns true, or returns false when none is left. The line
// keeps its pending state while its request is out, so the answer handlers must mark it before
// calling this again, or the same item would be sent twice.
bool CShopBuyPanel::SendNextLine() {
    for (int i = 0; i < CStageCommonShop::kBuyAllRows && m_Stage.m_BuyAll[i] != 0; ++i) {
        if (!Pending(m_Stage.m_BuyAll[i])) continue;
        const uint32_t item = m_Stage.m_BuyAll[i] & CStageCommonShop::kLineItem;
        const CShopPrice& price = m_Stage.m_LinePrices[i];
        // Adding the page kind relies on the shop menu values for kinds 0, 1 and 2 following one
        // another in that order.
        m_Stage.View().SetShopKind(MENU_SHOP_CLOTHES + m_Stage.m_nPageKind);
        if (GAMECLIENT != nullptr) {
            GAMECLIENT->m_PendingRequests |= PENDING_BUY;
            GAMECLIENT->SendBuyItem(uint32_t(m_Stage.m_LineShopIds[i]), item,
                                    uint16_t(m_Stage.BagPosition(item)), uint8_t(price.payment),
                                    uint16_t(price.days));
        }
        // Only kinds 0 to 2 have a money entry. With 500 left and a price of 120 the local copy
        // drops to 380, and a successful answer later replaces it with the server's amount.
        if (price.payment >= 0 && price.payment < 3) m_Stage.m_Money[price.payment] -= int32_t(price.price);
        ORVO_Print("Buy item now!ItemID:%d;Player cash:%d;Item price:%d\n", int32_t(item),
                   price.payment >= 0 && price.payment < 3 ? m_Stage.m_Money[price.payment] : 0,
                   int32_t(price.price));
        return true;
    }
    return false;
}

// ---- Answers ----

void CStageCommonShop::OnItemEvent(const CItemScreenEvent& event) {
    // A field the event does not carry reads as 0, so a short event cannot index past the end. The
    // meaning of a field depends on the event type: field 1 is the money kind, the item or the
    // object id.
    auto field = [&event](size_t i) -> int64_t { return i < event.fields.size() ? event.fields[i] : 0; };
    switch (event.type) {
        case ITEMEVENT_BUY_ITEM_OK:
            OnBuyItemOK(int32_t(field(1)), field(4), event.record);
            return;
        case ITEMEVENT_BUY_ITEM_ERROR:
            OnBuyItemError(uint32_t(field(1)), int32_t(field(2)));
            return;
        case ITEMEVENT_EQUIP_OK:
            OnEquipOK();
            return;
        case ITEMEVENT_EQUIP_ERROR:
            OnEquipError();
            return;
        case ITEMEVENT_OPEN_PACKAGE_OK:
            OnOpenPackageOK(uint32_t(field(1)));
            return;
        case ITEMEVENT_OPEN_PACKAGE_ERROR:
            OnOpenPackageError();
            return;
        default:
            return;
    }
}

// Settles the line in flight, takes over the server's balance, then sends the next line or ends
// the chain. A null object gives item 0, which has no wearable mark.
void CStageCommonShop::OnBuyItemOK(int32_t moneyKind, int64_t amount, const CItemObject* object) {
    const uint32_t bought = object != nullptr ? uint32_t(object->GetItemId()) : 0;
    const CItemInfo* info = Item(bought);
    // ReqSex 0 fits both sexes; 1 and 2 stand for character sex 0 and 1, hence the added one.
    const bool wearable = info != nullptr && (info->ReqSex == 0 || info->ReqSex == m_nCharacterSex + 1);
    bool marked = false;
    for (int i = 0; i < kBuyAllRows && m_BuyAll[i] != 0; ++i) {
        if (!Pending(m_BuyAll[i])) continue;
        // Only the first pending line is compared, since that is the one in flight. If the same
        // item is listed twice, one answer marks the first copy and the loop stops at the second,
        // which is sent next.
        if (!marked && (m_BuyAll[i] & kLineItem) == bought) {
            marked = true;
            m_BuyAll[i] |= kLineBought | (wearable ? kLineWearable : 0u);
            // The object id is stored under the line's own row, where OpenNextToEquip picks it up
            // if the player chooses to wear the purchase.
            m_ObjectsToEquip[i] = object->GetObjectId();
            continue;
        }
        break;
    }
    if (moneyKind >= 0 && moneyKind < 3) m_Money[moneyKind] = int32_t(amount);
    if (m_pBuyPanel->SendNextLine()) return;
    m_pBuyPanel->EndChain(object, true);
}

void CStageCommonShop::OnBuyItemError(uint32_t item, int32_t error) {
    // A purchase the server could not keep names no item: the line in flight failed, and the
    // lines after it are not sent (the server would keep none of them either).
    const bool common = error == kBuyErrorCommon;
    bool marked = false;
    for (int i = 0; i < kBuyAllRows && m_BuyAll[i] != 0; ++i) {
        if (!Pending(m_BuyAll[i])) continue;
        // A common error marks every pending line as failed, because the condition holds for each
        // of them. Any other error marks just the first pending line, and only if its item
        // matches.
        if (common || (!marked && (m_BuyAll[i] & kLineItem) == item)) {
            marked = true;
            m_BuyAll[i] |= kLineFailed;
            continue;
        }
        break;
    }
    ORVO_Print("Buy item error!ErrorID:%d ItemID:%d\n", error, int32_t(item));
    // After an item error the chain goes on with the next line; a common error ends it at once and
    // tells EndChain not to show its own failure text.
    if (!common && m_pBuyPanel->SendNextLine()) return;
    m_pBuyPanel->EndChain(nullptr, false, common);
}

// Ends a chain of any purpose: first the purchase flag and the wait overlay are released, then the
// purpose decides what the player sees. The success argument describes the last answer, not the
// whole list.
void CShopBuyPanel::EndChain(const CItemObject* bought, bool success, bool told) {
    m_Stage.m_bPurchasing = false;
    CGuiStateView& state = m_Stage.View();
    state.EndWait();
    CAccountChar* own = OwnChar();
    // The shop's money copy goes back to the account and character: entry 2 is the balance, 0 the
    // star points, 1 the stars, which are narrowed to 16 bits.
    if (success && own != nullptr && SYSTEMINFO != nullptr) {
        SYSTEMINFO->m_Account.SetBalance(m_Stage.m_Money[2]);
        own->SetStarPoints(m_Stage.m_Money[0]);
        own->SetStars(uint16_t(m_Stage.m_Money[1]));
    }
    // A buy-all ends in the result list whether the last line succeeded or not, since earlier
    // lines may have gone the other way. The scroll row returns to 0 because the shopping list
    // shares it.
    if (m_Stage.m_nMessagePurpose == CStageCommonShop::PURPOSE_BUY_ALL) {
        m_Stage.m_nBuyAllScroll = 0;
        m_Stage.m_bBuyAllResultList = true;
        if (GAMECLIENT != nullptr && own != nullptr)
            GAMECLIENT->SendGetSelfBalance(uint32_t(own->GetCharacterNumber()));
        return;
    }
    if (!success) {
        if (!told)
            m_Stage.ShowBuyAllResult(
                GuiText(m_Stage.m_nMessagePurpose == CStageCommonShop::PURPOSE_GIFT ? 618 : 604));
        return;
    }
    // A gift is first bought as an ordinary object, then attached to a letter: the screen changes
    // to the mailbox's send panel and the object id and bag tab are handed over there.
    if (m_Stage.m_nMessagePurpose == CStageCommonShop::PURPOSE_GIFT) {
        if (bought == nullptr) return;
        state.ChangeStage(STAGE_MAILBOX, CMailboxView::PANEL_SEND_ITEM);
        if (CMailboxView* mailbox = state.GetStageAs<CMailboxView>(STAGE_MAILBOX))
            mailbox->SetAttachment(bought->GetObjectId(), bought->GetBagTab());
        return;
    }
    gui::SetText("common_shop_buy_success_text", GuiText(608));
    m_Stage.m_bBuySuccess = true;
    const CItemInfo* info = bought != nullptr ? Item(bought->GetItemId()) : nullptr;
    // Same sex rule as in OnBuyItemOK; without item data the wear button stays disabled.
    gui::Enable("common_shop_buy_success_wear",
                info != nullptr && (info->ReqSex == 0 || info->ReqSex == m_Stage.m_nCharacterSex + 1));
}

// Middle step of wearing purchases: open a package, equip its object, and let OnEquipOK open the
// next. The bag tab for the request comes from the inventory entry, so the object must be there by
// now.
void CStageCommonShop::OnOpenPackageOK(uint32_t objectId) {
    CAccountChar* own = OwnChar();
    if (own == nullptr || GAMECLIENT == nullptr) return;
    const auto found = own->m_Inventory.find(objectId);
    if (found == own->m_Inventory.end()) return;
    GAMECLIENT->m_PendingRequests |= PENDING_EQUIP;
    GAMECLIENT->SendEquipItem(found->second.GetBagTab(), objectId);
}

bool CStageCommonShop::OpenNextToEquip() {
    for (uint32_t& object : m_ObjectsToEquip) {
        if (object == 0) continue;
        if (GAMECLIENT != nullptr) {
            GAMECLIENT->m_PendingRequests |= PENDING_OPEN;
            GAMECLIENT->SendOpenPackage(object);
        }
        // Clearing the entry is what moves the sequence forward; otherwise each call would ask to
        // open the same object again.
        object = 0;
        return true;
    }
    return false;
}

void CStageCommonShop::OnEquipOK() {
    // The player model is rebuilt once, after the last object, not after each equipped piece.
    if (!OpenNextToEquip()) BuildPlayerModel();
}

// ---- The buy-all list and the result list ----

void CShopBuyPanel::DrawListLines(const char* prefix, bool cancel) {
    // Both lists use the same widget naming, so the prefix selects the list. It becomes part of a
    // format string and must not contain a percent sign.
    const std::string p(prefix);
    for (int i = 1; i <= kListRows; ++i) {
        // Widgets count from 1 and rows from 0: at scroll row 3, widget 2 shows row 4.
        const int row = m_Stage.m_nBuyAllScroll + i - 1;
        if (row >= CStageCommonShop::kBuyAllRows) break;
        const std::string label = gui::Named((p + "_select_labe0%d").c_str(), i);
        const std::string name = gui::Named((p + "_name_text0%d").c_str(), i);
        const std::string money = gui::Named((p + "_money_text0%d").c_str(), i);
        const std::string time = gui::Named((p + "_time_text0%d").c_str(), i);
        const std::string type = gui::Named((p + "_money_type0%d").c_str(), i);
        // The widgets are reused while scrolling, so each is blanked first; the early exits below
        // then leave no text or icon of an earlier row behind.
        gui::SetImage(label, kEmptyImage);
        gui::SetText(name, u"");
        gui::SetText(money, u"");
        gui::SetText(time, u"");
        gui::SetImage(type, kEmptyImage);
        if (cancel) gui::Enable(gui::Named("common_shop_shoplist_cancel0%d", i), false);
        // Lines come from the snapshot, not from m_BuyAll, so the caller has to copy the list
        // before drawing.
        const uint32_t line = row >= 0 ? m_Stage.m_ListSnapshot[row] : 0u;
        if (line == 0) continue;
        if (cancel) gui::Enable(gui::Named("common_shop_shoplist_cancel0%d", i), true);
        const uint32_t item = line & CStageCommonShop::kLineItem;
        CItemInfo* info = Item(item);
        if (info == nullptr) continue;
        if (info->LoadIconScheme()) {
            m_Stage.m_CellIcons.push_back(int32_t(item));
            gui::SetImage(label, IconImage(*info));
        }
        gui::SetText(name, platform::Utf8ToUtf16(info->Name.c_str() != nullptr ? info->Name.c_str() : ""));
        const CShopGoodsRecord* goods = m_Stage.FindLine(item);
        // An item found in no goods list keeps its name and icon but shows no price, payment kind
        // or days.
        if (goods == nullptr) continue;
        const int32_t payment = goods->values[CShopGoodsRecord::kPayment];
        const int32_t price = goods->values[CShopGoodsRecord::kPrice];
        if (const char* image = shopprice::CellPaymentImage(payment)) gui::SetImage(type, image);
        gui::SetText(money, Number(shopprice::Shown(price, payment)));
        gui::SetText(time, Number(goods->values[CShopGoodsRecord::kDays]));
    }
}

void CShopBuyPanel::ListTotals(const char* prefix, bool boughtOnly) {
    // Sums prices by payment kind and shows kinds 1 and 2. Lines of 100 and 50 in kind 1 and 30 in
    // kind 2 give 150 and 30; if the 50 was not bought, the result list shows 100 and 30.
    int64_t totals[4] = {};
    for (int i = 0; i < CStageCommonShop::kBuyAllRows && m_Stage.m_ListSnapshot[i] != 0; ++i) {
        if (boughtOnly && (m_Stage.m_ListSnapshot[i] & CStageCommonShop::kLineBought) == 0) continue;
        const CShopGoodsRecord* goods =
            m_Stage.FindLine(m_Stage.m_ListSnapshot[i] & CStageCommonShop::kLineItem);
        if (goods == nullptr) continue;
        totals[goods->values[CShopGoodsRecord::kPayment] & 3] += goods->values[CShopGoodsRecord::kPrice];
    }
    gui::SetText(std::string(prefix) + "_moneystar_text", Number(totals[1]));
    gui::SetText(std::string(prefix) + "_moneycoin_text", Number(totals[2]));
}

// Scroll bar and scroll row for a list of `count` lines.
static void PlaceListBar(const char* name, int32_t count, bool sixth, int32_t& row) {
    gui::Show(name, sixth);
    // Pulls the scroll row back when the list has become too short for it: seven lines at row 4
    // give row 2, five lines at row 1 give row 0. The row is a reference, so the stage's own
    // scroll value changes.
    if (count < row + kListRows) row = count >= kListRows + 1 ? count - kListRows : 0;
    ZURIRURI::CScrollbarWidget bar(gui::Widget(name));
    bar.SetDocumentSize(float(count));
    bar.SetScrollPosition(float(row));
}

void CShopBuyPanel::RefreshShoppingList() {
    if (m_Stage.m_bBuyAllList != m_Stage.m_bShoppingListShown) {
        m_Stage.m_bShoppingListShown = m_Stage.m_bBuyAllList;
        gui::Show("common_shop_shoplist", m_Stage.m_bShoppingListShown);
        if (!m_Stage.m_bShoppingListShown) return;
        // The snapshot is shared with the result list, so it is emptied on opening, and the drawn
        // row of -1 matches no real row and forces a first drawing.
        for (uint32_t& line : m_Stage.m_ListSnapshot) line = 0;
        m_Stage.m_nDrawnListRow = -1;
    }
    if (!m_Stage.m_bBuyAllList) return;
    int32_t count = 0;
    bool differ = false;
    for (int i = 0; i < CStageCommonShop::kBuyAllRows; ++i) {
        count += m_Stage.m_BuyAll[i] != 0;
        differ = differ || m_Stage.m_BuyAll[i] != m_Stage.m_ListSnapshot[i];
    }
    // Runs every frame, so nothing is redrawn unless a line or the scroll row has changed.
    if (!differ && m_Stage.m_nBuyAllScroll == m_Stage.m_nDrawnListRow) return;
    std::copy(std::begin(m_Stage.m_BuyAll), std::end(m_Stage.m_BuyAll), std::begin(m_Stage.m_ListSnapshot));
    if (differ)
        PlaceListBar("common_shop_shoplist_scroll", count, m_Stage.m_BuyAll[kListRows] != 0,
                     m_Stage.m_nBuyAllScroll);
    // Recorded after PlaceListBar, which may have moved the row; recording it earlier would cause
    // a needless redraw in the next frame.
    m_Stage.m_nDrawnListRow = m_Stage.m_nBuyAllScroll;
    DrawListLines("common_shop_shoplist", true);
    ListTotals("common_shop_shoplist", false);
}

void CShopBuyPanel::RefreshResultList() {
    if (m_Stage.m_bBuyAllResultList != m_Stage.m_bResultListShown) {
        m_Stage.m_bResultListShown = m_Stage.m_bBuyAllResultList;
        gui::Show("common_shop_shopresult", m_Stage.m_bResultListShown);
        if (!m_Stage.m_bResultListShown) return;
        for (uint32_t& line : m_Stage.m_ListSnapshot) line = 0;
        m_Stage.m_nDrawnListRow = -1;
    }
    // Unlike the shopping list, this one is redrawn only on opening or scrolling; the lines are
    // settled by the time EndChain shows it.
    if (!m_Stage.m_bBuyAllResultList || m_Stage.m_nBuyAllScroll == m_Stage.m_nDrawnListRow) return;
    int32_t count = 0, bought = 0, failed = 0;
    // Wearing is offered for the purchases as a whole: the listed sex must be the character's own,
    // and a single bought line without the wearable bit turns it off.
    bool wearAllowed = m_Stage.m_nListedSex == m_Stage.m_nCharacterSex;
    for (uint32_t line : m_Stage.m_BuyAll) {
        if (line == 0) continue;
        ++count;
        if ((line & CStageCommonShop::kLineBought) != 0) {
            ++bought;
            wearAllowed = wearAllowed && (line & CStageCommonShop::kLineWearable) != 0;
        }
        failed += (line & CStageCommonShop::kLineFailed) != 0;
    }
    ShowEnable("common_shop_shopresult_wear", bought > 0, wearAllowed);
    gui::Show("common_shop_shopresult_put", bought > 0);
    // Close appears when nothing was bought; otherwise the wear and put buttons take its place.
    gui::Show("common_shop_shopresult_close", bought == 0);
    std::copy(std::begin(m_Stage.m_BuyAll), std::end(m_Stage.m_BuyAll), std::begin(m_Stage.m_ListSnapshot));
    PlaceListBar("common_shop_shopresult_scroll", count, m_Stage.m_BuyAll[kListRows] != 0,
                 m_Stage.m_nBuyAllScroll);
    m_Stage.m_nDrawnListRow = m_Stage.m_nBuyAllScroll;
    DrawListLines("common_shop_shopresult", false);
    for (int i = 1; i <= kListRows; ++i) {
        const std::string mark = gui::Named("common_shop_shopresult_vx0%d", i);
        const int row = m_Stage.m_nBuyAllScroll + i - 1;
        const uint32_t line =
            row >= 0 && row < CStageCommonShop::kBuyAllRows ? m_Stage.m_ListSnapshot[row] : 0u;
        // Rows beyond the list hide their mark; a filled row shows yes only with the bought bit,
        // and no in every other case.
        gui::Show(mark, line != 0);
        if (line != 0)
            gui::SetImage(mark, (line & CStageCommonShop::kLineBought) != 0 ? "set:club_11 image:yes"
                                                                            : "set:club_11 image:no");
    }
    ListTotals("common_shop_shopresult", true);
    // With three lines, three bought gives text 616, three failed gives 617, and two bought with
    // one failed gives 615.
    gui::SetText("common_shop_shopresult_textinfo", GuiText(bought == count   ? 616
                                                            : failed == count ? 617
                                                                              : 615));
}
