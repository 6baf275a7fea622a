#pragma once

// The item store (stage 10): the goods of the server's shop 3 on three tabs (items of Type 15,
// tickets of Type 16, cards of Type 17), six cells a page (three rows of two) scrolled by rows,
// the selected item's details (name, description, payment icon, a combo of durations or
// quantities with the price of the chosen one), a try-on preview, the character in the shop
// scene, and buying or buying as a gift through the store's own message box.
//
// Prices come from the item's price list for the character's VIP flag (its first entry with a
// PRICE), each part scaled by the catalogue entry's rate in percent; star points are shown in
// units of 6000. An item without a price is not for sale: no question is asked and no purchase
// is sent for it.
//
// A purchase is one at a time: while one is pending no other is sent, and the one confirmed is
// the item and duration the question was asked for, whatever the player selects meanwhile. Its
// answer comes back as a deferred event (the GUI state's shop kind names the store); a bought
// gift opens the mailbox with the new object as the attachment. The balances are asked for
// after every answer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/OrvoString.h"
#include "gui/items/StageItemGrid.h"

class CGUICharacter;
class CItemPreview;
struct CItemScreenEvent;
struct KOGShopRecord;

// One entry of a tab's catalogue; position p shows in row p / 2, column p % 2.
struct ItemStoreEntry {
    int32_t position = 0;
    int32_t itemId = 0;
    uint16_t mark = 0;        // 3 new, 4 hot, 5 sale
    int32_t paymentKind = 4;  // 0 star points, 1 full stars, 2 coins, 4 no price
    uint8_t rate = 100;       // percent of every price
};

// One choice of the duration combo: the days or units, and the price shown for them.
struct ItemStorePriceOption {
    std::string duration;
    std::string price;
};

class CStageItemStore : public CStageItemGrid {
public:
    static constexpr int kTabs = 3;
    static constexpr int kCells = 6;
    static constexpr int kColumns = 2;
    static constexpr int32_t kShopNumber = 3;
    static constexpr int32_t kFirstType = 15;
    static constexpr int kErrorTexts = 17;  // error ids 0 to 16 have texts 1316 to 1332

    // Buttons of the store's message box.
    enum EMessageButton : uint32_t { BUTTON_OK = 1, BUTTON_NO = 2, BUTTON_BUY = 8 };

    CStageItemStore();
    ~CStageItemStore() override;

    // ---- Stage operations ----
    int OnKeyUp(ORVO_UEvent* event) override;
    void OnCameraAnimaionOver(int flag) override;
    void OnEnter(int argument) override;
    void OnCreate() override;
    const char* GetName() override { return "gui_itemstore"; }
    const char* GetLayoutFile() override;
    const char* GetBackButtonName() override { return "itemstore_Back"; }

    // ---- Entry points ----
    void OnShopInfo(const KOGShopRecord& shop);
    void OnGameBuyItemOK(int32_t paymentKind, int64_t newBalance, uint32_t objectId, int32_t bagTab);
    void OnGameBuyItemError(int32_t itemId, int32_t errorId);
    // A deferred buy event of the client (type 0 success, 1 error).
    void OnItemEvent(const CItemScreenEvent& event);

    // ---- Screen operations ----
    void InitShow();
    void ClearCells();
    void FillPage();
    void UpdateScrollbar();
    void SwitchTab(int32_t tab);
    void SelectTab(int32_t tab);
    void SelectFirstCell();
    void ShowFirstFilledTab();
    void ShowItemDetail(int32_t itemId);
    // The item's price text after the rate, and its payment kind (4 and empty without a price).
    OrvoString GetPriceText(int32_t itemId, int32_t& paymentKind) const;
    OrvoString ApplyPriceRate(int32_t itemId, const OrvoString& text) const;
    void BuildPriceOptions(int32_t itemId, std::vector<ItemStorePriceOption>& out) const;
    void ShowMessageBox(const std::u16string& text, uint32_t buttons);
    void CloseMessageBox();
    const ItemStoreEntry* FindEntry(int32_t itemId) const;
    // The suffix of the current tab (" days" for tickets, else " units").
    std::u16string Suffix() const;

    // ---- State ----
    int32_t m_nCurrentTab = 0;
    int32_t m_nShopId = kShopNumber;
    int32_t m_Page[kTabs] = {};
    int32_t m_ShownItem[kTabs] = {-1, -1, -1};
    int32_t m_SelectedPosition[kTabs] = {-1, -1, -1};
    int32_t m_HoveredCell[kTabs] = {-1, -1, -1};
    int32_t m_SelectedItem[kTabs] = {-1, -1, -1};
    std::vector<ItemStoreEntry> m_Catalogue[kTabs];
    std::vector<ItemStorePriceOption> m_PriceOptions;
    int32_t m_nLastPaymentKind = 4;
    bool m_bPurchasePending = false;
    bool m_bGift = false;
    // The item and duration the open question asks about (-1: no question).
    int32_t m_nQuestionItem = -1;
    uint32_t m_nQuestionDuration = 0;

private:
    bool OnItemSelectDown(const ORVOGUI::CEventArgs& args);
    bool OnItemSelectUp(const ORVOGUI::CEventArgs& args);
    bool OnItemSelectEnter(const ORVOGUI::CEventArgs& args);
    bool OnItemSelectLeave(const ORVOGUI::CEventArgs& args);
    bool OnItemSelectMove(const ORVOGUI::CEventArgs& args);
    bool OnBackButtonMouseUp(const ORVOGUI::CEventArgs& args);
    bool OnTabChanged(const ORVOGUI::CEventArgs& args);
    bool OnComboSelectionChanged(const ORVOGUI::CEventArgs& args);
    bool OnBuyItem(const ORVOGUI::CEventArgs& args);
    bool OnGiftItem(const ORVOGUI::CEventArgs& args);
    bool OnMessageBuy(const ORVOGUI::CEventArgs& args);
    bool OnMessageClose(const ORVOGUI::CEventArgs& args);
    bool OnMessageGift(const ORVOGUI::CEventArgs& args);
    bool OnScrollPosChanged(const ORVOGUI::CEventArgs& args);

    bool ValidTab() const { return m_nCurrentTab >= 0 && m_nCurrentTab < kTabs; }
    // The duration the combo box names: its first word as an unsigned number.
    uint32_t ChosenDuration() const;
};
