#pragma once

// The common shop (stage 7): clothes and accessories on three pages (page kind 0 fashion plaza,
// 1 luxury, 2 accessory), six goods at a time (two columns, three rows) per tab, each tab an
// equipment category, each list per page kind, tab and listed sex. Beside the goods: the
// character wearing what is tried on over default parts of the listed sex, a message window
// for buy and gift prompts, an information window, a day list of prices, the buy-all list,
// result windows and the money.
//
// This class holds the shop's shared pages: the page set-up on entry, the per-frame refreshes of
// tab labels, sex buttons, goods slots and windows, the buy and gift prompts, editing the
// buy-all list, the steps after buying (equip now, results, charge), the scroll bars, leaving,
// the money snapshot, trying on (StageCommonShopTryOn.cpp: the try-on slots and the model
// derived from them; its panel, StageCommonShopPanels.h, drags goods onto try-on tabs, turns the
// character and answers hover and tips),
// the catalogue (StageCommonShopCatalogue.cpp: the server's goods of each page kind grouped
// into colour families per tab and sex, opening, the cells, the info panel and the tips) and
// buying (StageCommonShopBuy.cpp: the answers here, and a panel for one item, a gift or the
// whole buy-all list, one request at a time, and the buy-all and result lists).
//
// A purchase chain sends one request and waits for its answer before the next; a second
// confirmation while a chain runs is refused, so nothing is ever bought twice by a double click.
//
// Window flags live as long as the screen: handlers change a flag, the per-frame refresh makes
// the windows follow.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/shared/StageBase.h"

class CGUICharacter;
class CShopBuyPanel;
class CShopTryOnPanel;
class CItemObject;
class CItemPreview;
class Orvo2DRect;
struct CItemScreenEvent;
struct KOGShopRecord;

// One offer of a goods list (a colour family): fifteen values; values 0 to 10 the variants'
// item ids, value 11 the index of the current variant, then the current choice's price,
// payment kind and days.
struct CShopGoodsRecord {
    static constexpr int kValues = 15;
    static constexpr int kVariantIndex = 11;
    static constexpr int kPrice = 12;
    static constexpr int kPayment = 13;
    static constexpr int kDays = 14;
    int32_t values[kValues] = {};
    // The current variant's item id; 0 when the index lies outside the record.
    int32_t CurrentItem() const {
        const int32_t at = values[kVariantIndex];
        return at >= 0 && at < kValues ? values[at] : 0;
    }
};

// One price option: price, payment kind, days.
struct CShopPrice {
    uint32_t price = 0;
    int32_t payment = 0;
    int32_t days = 0;
};

// One catalogue entry of a page kind.
struct CShopItem {
    uint32_t itemId = 0;
    int32_t shopId = 0;
    int32_t tab = 0;
    int32_t sexMask = 3;  // bit 0 male, bit 1 female
    int32_t mark = 0;
    int32_t defaultPayment = 0;
    int32_t currentPayment = 0;
    // By payment kind 0 to 3: days to price, ascending by days.
    std::map<int32_t, CShopPrice> prices[4];
};

class CStageCommonShop : public CStageBase {
public:
    static constexpr int kPageKinds = 3;
    static constexpr int kTabCategories = 13;
    static constexpr int kSexes = 2;
    static constexpr int kTabPositions = 7;
    static constexpr int kSlots = 12;
    static constexpr int kBuyAllRows = 12;
    static constexpr int32_t kGoodsSlotTip = 93;
    // Shopping-list line bits above the item id.
    static constexpr uint32_t kLineBought = 0x40000000;
    static constexpr uint32_t kLineWearable = 0x20000000;
    static constexpr uint32_t kLineFailed = 0x80000000;
    static constexpr uint32_t kLineItem = 0x1FFFFFFF;

    // Message purposes.
    enum EPurpose : int32_t { PURPOSE_BUY = 0, PURPOSE_GIFT = 1, PURPOSE_BUY_ALL = 2 };

    CStageCommonShop();
    ~CStageCommonShop() override;

    // ---- Stage operations ----
    int OnMouseDragStart(ORVO_UEvent* event) override;
    int OnMouseDragMove(ORVO_UEvent* event) override;
    int OnMouseDragEnd(ORVO_UEvent* event) override;
    void OnCameraAnimaionOver(int flag) override;
    void OnEnter(int argument) override;
    void Update() override;
    void Release() override;
    void BuildPlayerModel() override;
    const char* GetName() override { return "gui_common_shop"; }
    const char* GetLayoutFile() override;
    const char* GetSceneFile() override { return kShopSceneFile; }
    const char* GetBackButtonName() override { return "common_shop_Back"; }

    // ---- Pages ----
    void SetupPage();
    void SelectFirstGoods();
    void UpdateGoodsScrollbar();
    // Selects the tab (a category id) and its first goods.
    void SetCurrentTab(int32_t category);
    // The goods list of a page kind, category and sex (ignored outside their ranges).
    void SetGoods(int32_t pageKind, int32_t category, int32_t sex, std::vector<CShopGoodsRecord> goods);
    const std::vector<CShopGoodsRecord>* CurrentList() const;

    // ---- Per-frame refreshes ----
    void RefreshList();
    void RefreshTabLabels();
    void RefreshSexButtons();
    void RefreshGoodsSlots();
    void RefreshWindows();
    void RefreshBuyAllResult();

    // ---- Catalogue and opening (StageCommonShopCatalogue.cpp) ----
    void SetShopInfo(const KOGShopRecord& shop);
    void RefreshListPrices();
    void Open();
    void SetTabState(int32_t tab);
    void RefreshItemCells();
    void RefreshInfoPanel();
    void RefreshTip();
    // The catalogue entry of an item in a page kind, or in the first kind that has it (-1).
    const CShopItem* CatalogueEntry(uint32_t item, int32_t kind = -1) const;
    // The first family whose current variant is the item (kinds 0 to 2, male list first).
    CShopGoodsRecord* FindLine(uint32_t item);
    void ReleaseIcons();

    // ---- Buying (StageCommonShopBuy.cpp) ----
    void OnItemEvent(const CItemScreenEvent& event);
    void OnBuyItemOK(int32_t moneyKind, int64_t amount, const CItemObject* object);
    void OnBuyItemError(uint32_t item, int32_t error);
    void OnOpenPackageOK(uint32_t objectId);
    void OnEquipOK();
    // Asks to open the next bought package to be worn (its object is taken off the list); false
    // when none is left.
    bool OpenNextToEquip();
    // The first bag position from 100 up that the item's bag tab leaves free.
    int32_t BagPosition(uint32_t item) const;

    // ---- Results and money ----
    void ShowBuyAllResult(const std::u16string& text);
    void RefreshMoney();
    void OnOpenPackageError();
    void OnEquipError();

    // ---- Trying on (StageCommonShopTryOn.cpp) ----
    void TryOnSelected();
    void BuildTryOnModel();
    void ResetTryOnHalf();

    // ---- State ----
    int32_t m_nPageKind = 0;
    std::unique_ptr<CItemPreview> m_pPreview;
    std::unique_ptr<CGUICharacter> m_pTryOnModel;
    std::unique_ptr<Orvo2DRect> m_pDragIcon;
    std::vector<CShopGoodsRecord> m_Goods[kPageKinds][kTabCategories][kSexes];
    int32_t m_TabIds[kTabPositions] = {-1, -1, -1, -1, -1, -1, -1};
    uint32_t m_TryOn[kSlots] = {};
    uint32_t m_DefaultParts[kSexes][kSlots] = {};
    uint32_t m_ShownSlots[kSlots] = {};
    uint32_t m_BuiltTryOn[kSlots] = {};
    uint32_t m_BuyAll[kBuyAllRows] = {};
    int32_t m_nSelectedItem = 0;
    uint32_t m_ObjectsToEquip[kSlots] = {};
    int32_t m_Money[3] = {};
    bool m_bPurchasing = false;
    int32_t m_nMessagePurpose = PURPOSE_BUY;
    bool m_bMessageWindow = false;
    bool m_bInfoWindow = false;
    bool m_bDayList = false;
    bool m_bBuySuccess = false;
    bool m_bBuyAllList = false;
    bool m_bBuyAllResultList = false;
    bool m_bBuyAllResultMessage = false;
    bool m_bDragging = false;
    bool m_bRotateByDrag = false;
    int32_t m_nHoveredSlot = -1;
    int32_t m_nDropTarget = -1;
    int32_t m_nRequestedRow = 0;
    int32_t m_nShownRow = 0;
    int32_t m_nCurrentTab = 0;
    int32_t m_nShownTab = -1;
    int32_t m_nColumns = 2;
    int32_t m_nSlotCount = 6;
    int32_t m_nListedSex = 0;
    int32_t m_nAppliedSex = 0;
    int32_t m_nCharacterSex = 0;
    int32_t m_nTryOnHalf = 1;
    int32_t m_nBuyAllScroll = 0;
    int32_t m_nTipTarget = -1;
    int32_t m_nMouseX = 0, m_nMouseY = 0;
    // Catalogue, screen and buying state.
    std::map<uint32_t, CShopItem> m_Catalogue[kPageKinds];
    bool m_bActive = false;
    bool m_bCellsRedraw = false;
    bool m_bInfoRedraw = false;
    bool m_bShoppingListShown = false;
    bool m_bResultListShown = false;
    int32_t m_nInfoItem = -1;
    int32_t m_nShownTipKey = -2;
    int32_t m_nDrawnHalf = -1;
    int32_t m_nDrawnListRow = -1;
    uint32_t m_TrySnapshot[kSlots] = {};
    uint32_t m_ListSnapshot[kBuyAllRows] = {};
    CShopPrice m_LinePrices[kBuyAllRows];
    int32_t m_LineShopIds[kBuyAllRows] = {};
    std::vector<int32_t> m_CellIcons;
    std::vector<int32_t> m_TryIcons;
    // The panels, each working on this state (StageCommonShopPanels.h).
    std::unique_ptr<CShopTryOnPanel> m_pTryOnPanel;
    std::unique_ptr<CShopBuyPanel> m_pBuyPanel;

private:
    friend class CShopBuyPanel;
    friend class CShopTryOnPanel;

    // 27.111's handlers.
    bool OnBigBlueScrollbarPosChanged(const ORVOGUI::CEventArgs& args);
    bool OnShoplistScrollbarPosChanged(const ORVOGUI::CEventArgs& args);
    bool OnBuyItem(const ORVOGUI::CEventArgs& args);
    bool OnGiftItem(const ORVOGUI::CEventArgs& args);
    bool OnMessageNo(const ORVOGUI::CEventArgs& args);
    bool OnShowInfo(const ORVOGUI::CEventArgs& args);
    bool OnInfoWindowClosed(const ORVOGUI::CEventArgs& args);
    bool OnPriceChange(const ORVOGUI::CEventArgs& args);
    bool OnPriceSelectClear(const ORVOGUI::CEventArgs& args);
    bool OnChangePageClick(const ORVOGUI::CEventArgs& args);
    bool OnBuyAllButtonClick(const ORVOGUI::CEventArgs& args);
    bool OnBuyAllCancelButtonClick(const ORVOGUI::CEventArgs& args);
    bool OnBuyAllNoButtonClick(const ORVOGUI::CEventArgs& args);
    bool OnEquipItem(const ORVOGUI::CEventArgs& args);
    bool OnNotEquipItem(const ORVOGUI::CEventArgs& args);
    bool OnResultClose(const ORVOGUI::CEventArgs& args);
    bool OnMessageClose(const ORVOGUI::CEventArgs& args);
    bool OnCharge(const ORVOGUI::CEventArgs& args);
    bool OnBackButtonMouseUp(const ORVOGUI::CEventArgs& args);
    // 27.112's handlers.
    // Browsing and trying on.
    bool OnTabChanged(const ORVOGUI::CEventArgs& args);
    bool OnSexChange(const ORVOGUI::CEventArgs& args);
    bool OnItemSelectDown(const ORVOGUI::CEventArgs& args);
    bool OnColorChange(const ORVOGUI::CEventArgs& args);
    // Buying.
    bool OnNothing(const ORVOGUI::CEventArgs& args);

    void BuildPriceTable(CShopItem& entry, uint8_t percentage) const;
    void BuildTabLists(int32_t kind);

    void SetUpTab(int position, int32_t category);
};
