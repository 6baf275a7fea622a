#pragma once

// The action coach (stage 9): the player learns actions (item Type 14, tab 0) and ultra actions
// (Type 13, tab 1) that the server's shop 6 offers. Learning is the ordinary purchase; an action
// counts as learned when the character owns an item object of its item id. A grid of twelve
// slots (three rows of four) with a scroll bar per tab, the selected action's name, text, price
// with its currency icon and fury cost, a learn button with a confirmation, a demonstration
// movie, the player's character in the shop scene, and the coach's two speech texts.
//
// Every price comes from the item's price list for the character's VIP flag and ACTION 0 (its
// first entry with a PRICE), scaled by the offer's price percent. An action without any price is
// not for sale: its learn button stays disabled and no purchase is sent for it.
//
// The results come back as deferred events of the client (the GUI state's shop kind is set to
// the coach's shop number before the purchase goes) and are shown in the common message box;
// the balances are asked for after every result.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/OrvoString.h"
#include "gui/items/StageItemGrid.h"

class CGUICharacter;
class Orvo2DRect;
class OrvoMovieNode;
struct CItemScreenEvent;
struct KOGShopRecord;

// One offered action.
struct CActionCoachTabEntry {
    int32_t position = 0;
    int32_t itemId = 0;
    int32_t requiredLevel = 0;
    bool learned = false;
    uint8_t pricePercent = 100;
};

// One offer of the shop as the screen keeps it.
struct CActionCoachGoods {
    int32_t itemId = 0;
    uint8_t pricePercent = 100;
    uint8_t second = 0;
};

class CStageActionCoach : public CStageItemGrid {
public:
    static constexpr int kSlots = 12;
    static constexpr int kColumns = 4;
    static constexpr int kTabs = 2;
    static constexpr int32_t kShopNumber = 6;

    CStageActionCoach();
    ~CStageActionCoach() override;

    // ---- Stage operations ----
    int OnKeyUp(ORVO_UEvent* event) override;
    void OnCameraAnimaionOver(int flag) override;
    void OnEnter(int argument) override;
    void OnCreate() override;
    void Update() override;
    void Release() override;
    void SetShown(bool shown, bool active) override;
    const char* GetName() override { return "gui_actioncoach"; }
    const char* GetLayoutFile() override;
    const char* GetBackButtonName() override { return "actioncoach_Back"; }

    // ---- Entry points ----
    void SetShopInfo(const KOGShopRecord& shop);
    void OnBuySuccess(int32_t paymentKind, int64_t newBalance);
    void OnBuyError(int32_t itemId, int32_t errorId);
    // A deferred buy event of the client (type 0 success, 1 error).
    void OnItemEvent(const CItemScreenEvent& event);

    // ---- Screen operations ----
    void ResetScreen();
    void SelectTab(int32_t tab);
    void MarkLearned();
    void UpdateScrollbar();
    void FillPage(int32_t tab);
    void ClearSlotImages();
    void ReselectCurrentSlot();
    void ShowItemInfo(int32_t itemId);
    // The price string and its payment kind (2 and empty without a price).
    OrvoString GetPrice(int32_t itemId, int32_t& paymentKind) const;
    OrvoString ApplyPricePercent(int32_t itemId, const OrvoString& price) const;
    void ShowPriceIcon(int32_t kind);
    // 0 on the program's first call (the request stays), -1 without a movie, 1 shown.
    int LoadMovie();
    void DeleteMovie();
    void CloseConfirmation();
    const CActionCoachTabEntry* FindEntry(int32_t itemId) const;

    // ---- State ----
    int32_t m_nCurrentTab = 0;
    std::unique_ptr<Orvo2DRect> m_pGreyPanel;
    uint32_t m_nPage = 0;
    int32_t m_nShopNumber = kShopNumber;
    int32_t m_nSelectedItem = -1;
    int32_t m_nSelectedPosition = 0;
    bool m_bPurchasePending = false;
    int32_t m_nPendingItem = 0;
    int32_t m_nPendingTab = 0;
    bool m_bConfirmationOpen = false;
    int32_t m_nCharacterLevel = 50;
    int32_t m_nMouseX = 0, m_nMouseY = 0;
    std::map<uint32_t, CActionCoachGoods> m_Goods;
    std::vector<CActionCoachTabEntry> m_TabLists[kTabs];
    std::vector<int32_t> m_OwnedLists[kTabs];
    std::unique_ptr<OrvoMovieNode> m_pMovie;
    bool m_bMovieRequested = false;

    // The program-wide flag of the first movie request (tests start a fresh program).
    static bool& FirstMovieDone();

private:
    bool OnSlotButtonUp(const ORVOGUI::CEventArgs& args);
    bool OnSlotMouseEnter(const ORVOGUI::CEventArgs& args);
    bool OnSlotMouseLeave(const ORVOGUI::CEventArgs& args);
    bool OnSlotMouseMove(const ORVOGUI::CEventArgs& args);
    bool OnSlotButtonDown(const ORVOGUI::CEventArgs& args);
    bool OnDone(const ORVOGUI::CEventArgs& args);
    bool OnLearn(const ORVOGUI::CEventArgs& args);
    bool OnLearnConfirmed(const ORVOGUI::CEventArgs& args);
    bool OnConfirmationNo(const ORVOGUI::CEventArgs& args);
    bool OnScrollPositionChanged(const ORVOGUI::CEventArgs& args);
    bool OnTabChanged(const ORVOGUI::CEventArgs& args);

    void MakeGreyPanel();
    void RenderView(bool on);
    void FillOwnedLists();
    void ShowResult(int32_t textId);
};
