#pragma once

// The backpack (stage 11): the selected character's items in three tabs of its bag, a page of
// fifteen cells (five columns, three rows shown, a big scroll bar), the first tab's three quick
// slots, an information panel for the selected item, the character standing in the shop scene
// and a preview of the selected item.
//
// Tabs and bag kinds: tab 0 "backpack_tab_01" holds bag kind 15 (items, with the quick slots
// at positions 17 to 19), tab 1 "backpack_tab_03" bag kind 16 (time-limited tickets), tab 2
// "backpack_tab_02" bag kind 17 (usable cards). Bag cells are positions 100 and up, five to a
// row; a stack of 99 is full. The bag itself is SYSTEMINFO's and is read again at every refresh.
//
// Moves (StageBackpackMoves.cpp): dragging between cells and quick slots, putting a bag item
// into a quick slot (splitting one unit off a stack first), taking it back (onto an existing
// stack when there is one), merging equal stacks, deleting tickets and handing an item to the
// mailbox as a gift. Every change is a request to the server; its answer reaches the result
// handlers below and the screen refreshes. One request of this screen is in flight at a time:
// a move, equip, unload, split, merge or delete waits until the answer of the one before has
// come (the request chains included), so no two of them can race over the same positions.
//
// Use (StageBackpackUse.cpp): the screen's own message box and its use-on-player dialog with a
// name list, the use request and the rule of every usable card and ticket (m_UseHandlers),
// which checks before the request and changes the account data after the server's success.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/items/StageItemGrid.h"

class CGUICharacter;
class CItemObject;
class CItemPreview;
class Orvo2DRect;
struct CItemScreenEvent;

class CStageBackpack : public CStageItemGrid {
public:
    static constexpr int kTabs = 3;
    static constexpr int kCells = 15;
    static constexpr int kColumns = 5;
    static constexpr int kVisibleRows = 3;
    static constexpr int kQuickSlots = 3;
    static constexpr int16_t kFirstQuickSlot = 17;
    static constexpr int16_t kFirstCell = 100;
    static constexpr int kFullStack = 99;
    static constexpr int kFirstBagKind = 15;

    // Kinds of the open message.
    enum EMessageKind : uint32_t {
        MESSAGE_NOTICE = 0,
        MESSAGE_STAR_CARD = 4099,
        MESSAGE_MANNER_RESET = 4100,
        MESSAGE_DELETE_TICKET = 4101,
        MESSAGE_REPLACE_BONUS = 4102,
        MESSAGE_USE_ON_PLAYER = 8506,
    };
    // The request chains' states.
    enum EChain : int32_t {
        CHAIN_SPLIT_SENT = 0,   // split for a quick-slot equip; its result sends the equip
        CHAIN_EQUIP_SENT = 1,   // idle like CHAIN_IDLE
        CHAIN_UNLOAD_SENT = 2,  // unload whose result merges into the stack at m_iDstPos
        CHAIN_MERGE_SENT = 3,
        CHAIN_IDLE = 4,
    };
    // Message box buttons.
    enum : uint32_t { BUTTON_OK = 0x1, BUTTON_NO = 0x2, BUTTON_YES = 0x10 };
    // A use rule: position, item id, object id, before the request (true) or after the
    // server's success, and the id of the text it showed. True: send (before) or refresh
    // (after).
    typedef bool (CStageBackpack::*ItemUseHandler)(int32_t position, int32_t itemId, int32_t objectId,
                                                   bool before, int32_t& text);

    CStageBackpack();
    ~CStageBackpack() override;

    // ---- Stage operations ----
    int OnKeyUp(ORVO_UEvent* event) override;
    int OnMouseDragStart(ORVO_UEvent* event) override;
    int OnMouseDragMove(ORVO_UEvent* event) override;
    int OnMouseDragEnd(ORVO_UEvent* event) override;
    void OnCameraAnimaionOver(int flag) override;
    void OnEnter(int argument) override;
    void OnCreate() override;
    void Release() override;
    const char* GetName() override { return "gui_backpack"; }
    const char* GetLayoutFile() override;
    const char* GetBackButtonName() override { return "backpack_Back"; }

    // ---- Other screens ----
    // The grid again (the mailbox, after items arrived).
    void Refresh() { RefreshGrid(); }
    // The next opening shows this tab (the mailbox).
    void KeepTab(int32_t tab);

    // ---- Results of the network client ----
    // An item event of the client, by its type.
    void OnItemEvent(const CItemScreenEvent& event);
    void OnDropItemOK();
    void OnDropItemError();
    void OnEquipItemOK(int32_t character, int32_t slot, uint32_t objectId);
    void OnItemRequestError();
    void OnUnloadItemOK(int32_t character, int32_t position, int32_t slot, uint32_t objectId);
    void OnUnloadItemError();
    void OnMoveItemOK(int32_t secondPosition);
    void OnSeparateItemOK(uint32_t newObjectId);
    void OnSeparateItemError();
    void OnStackUpItemOK(uint32_t mergedInto);
    void OnStackUpItemError();
    void OnUseItemOK(uint32_t objectId);
    void OnUseItemToCharOK(uint32_t objectId);
    void OnUseItemFailed();
    void OnCharIdByName(const std::u16string& name, uint32_t characterId, uint32_t result);

    // ---- Message box and dialog ----
    void ShowMessage(const std::u16string& text, uint32_t buttons, uint32_t kind);
    void ShowText(int32_t textId);
    void HideMessage();
    void ShowUseItemDialog(const std::u16string& text, uint32_t buttons, uint32_t kind);
    void HideUseItemDialog();

    // ---- Use rules (StageBackpackUse.cpp) ----
    bool UseStarPointCard(int32_t position, int32_t itemId, int32_t objectId, bool before, int32_t& text);
    bool UseEmptyStarCard(int32_t position, int32_t itemId, int32_t objectId, bool before, int32_t& text);
    bool UseFullStarCard(int32_t position, int32_t itemId, int32_t objectId, bool before, int32_t& text);
    bool UseMannerResetCard(int32_t position, int32_t itemId, int32_t objectId, bool before, int32_t& text);
    bool UseYellChannelCard(int32_t position, int32_t itemId, int32_t objectId, bool before, int32_t& text);
    bool UseRoomOnlyCard(int32_t position, int32_t itemId, int32_t objectId, bool before, int32_t& text);
    bool UseMannerCard(int32_t position, int32_t itemId, int32_t objectId, bool before, int32_t& text);
    bool UseAttributeCard(int32_t position, int32_t itemId, int32_t objectId, bool before, int32_t& text);
    bool UseTicket(int32_t position, int32_t itemId, int32_t objectId, bool before, int32_t& text);
    bool UseStarBonusTicket(int32_t position, int32_t itemId, int32_t objectId, bool before, int32_t& text);
    // Experience of an attribute row (0 brain, 1 heart, 2 leg, 3 foot); whether a level was
    // gained, with the level it ends on.
    bool AddAttributeExp(int row, uint32_t amount, int32_t& level);
    void AddActiveTicket(int32_t itemId);
    bool IsTicketActive(int32_t itemId) const;
    void ConsumeItem(int32_t position, uint32_t objectId, int32_t bagKind, int32_t count);

    // ---- Views and positions ----
    void InitView();
    void SelectInitialTab();
    void SelectTab(int32_t tab);
    void OpenTab(int32_t tab);
    void FullRefresh();
    void RefreshGrid();
    void ShowItemInfo(int32_t itemId);
    void UpdateScrollbar();
    void ResetCells();
    void ClearCellImages();
    void UpdateSelectionMarks();
    void UpdateQuickSlotLocks();
    void SetCountDigits(int32_t position, int32_t count);
    void SetCellState(int32_t position, int32_t state);
    std::u16string TicketTimeText(const CItemObject& object) const;
    int32_t MaxBagPosition() const;
    bool SelectPosition(int32_t position);
    void SelectFirstBagItem();
    int32_t FirstFreeQuickSlot() const;
    int32_t FirstFreeBagPosition() const;
    int32_t FindStackPosition(uint32_t objectId) const;
    int32_t PositionOfObject(uint32_t objectId) const;
    // True when nothing had to be moved; a move sent waits for its answer.
    bool CompactQuickSlots();
    void EquipSelected();
    void EquipToQuickSlot(int32_t position, int32_t slot, uint32_t objectId);
    void UnloadToStack(int32_t slot, int32_t stackPosition);
    void TakeBack(int32_t slot);
    void UseSelected();
    void FillNameList();
    uint32_t FindNameId(const std::u16string& name) const;
    static bool IsOwnCharacter(uint32_t characterId);
    // No request of this screen awaits its answer, neither here nor in the client.
    bool CanSend() const;

    // The current tab's bag map entry at a position (0 for none) and its object (null).
    uint32_t ObjectIdAt(int32_t position) const;
    CItemObject* ObjectAt(int32_t position) const;
    CItemObject* FindObject(uint32_t objectId) const;

    // ---- State ----
    std::map<int32_t, ItemUseHandler> m_UseHandlers;
    std::map<std::u16string, uint32_t> m_NameIds;
    uint32_t m_iMessageKind = MESSAGE_NOTICE;
    int32_t m_iCurTab = 0;
    std::string m_strHoverCell;
    bool m_bReady = true;
    bool m_bDragging = false;
    bool m_bKeepTab = false;
    int32_t m_iFirstRow[kTabs] = {};
    int32_t m_iSelPos[kTabs] = {-1, -1, -1};
    int32_t m_iSelItem[kTabs] = {-1, -1, -1};
    int32_t m_iRowCount[kTabs] = {3, 3, 3};
    uint32_t m_iDragObject = 0;
    int32_t m_iDstPos = -1;
    int32_t m_iQuickSlots = 0;
    int32_t m_iUseItem = 0;
    uint32_t m_iUseObject = 0;
    int32_t m_iUsePos = 0;
    std::u16string m_strTargetName;
    int32_t m_iEquipChain = CHAIN_IDLE;
    int32_t m_iStackChain = CHAIN_IDLE;
    std::unique_ptr<Orvo2DRect> m_pDragIcon;

private:
    // Handlers bound by name.
    bool OnItemSelectClick(const ORVOGUI::CEventArgs& args);
    bool OnItemSelectEnter(const ORVOGUI::CEventArgs& args);
    bool OnItemSelectLeave(const ORVOGUI::CEventArgs& args);
    bool OnItemSelectMove(const ORVOGUI::CEventArgs& args);
    bool OnBackButtonMouseUp(const ORVOGUI::CEventArgs& args);
    bool OnTabChanged(const ORVOGUI::CEventArgs& args);
    bool OnMouseDragBigScrollBar(const ORVOGUI::CEventArgs& args);
    bool OnEquipItem(const ORVOGUI::CEventArgs& args);
    bool OnRemoveItem(const ORVOGUI::CEventArgs& args);
    bool OnDelItem(const ORVOGUI::CEventArgs& args);
    bool OnGiftItem(const ORVOGUI::CEventArgs& args);
    bool OnUseItem(const ORVOGUI::CEventArgs& args);
    bool OnMessageYes(const ORVOGUI::CEventArgs& args);
    bool OnMessageClose(const ORVOGUI::CEventArgs& args);
    bool OnMessageConfirm(const ORVOGUI::CEventArgs& args);
    bool OnMessageCancel(const ORVOGUI::CEventArgs& args);

    void RegisterUseRules();
    void SetUpNameList();
    void SubscribeScrollbar();
    // The cell widget of a position on the page ("" when it is not shown).
    std::string CellOf(int32_t position) const;
    // The bag map of the current tab; null without a character.
    const std::map<int16_t, uint32_t>* Bag() const;
    void RightClick(int32_t position);
    // Sends a request with its pending bit of the client; `settle` clears m_bReady.
    void Pending(uint32_t bit);
    std::u16string Text(int32_t textId) const;
    void Notice(int32_t textId, int32_t& shown);
    bool Refuse(int32_t textId, int32_t& shown);
    // A card spent: the notice shown and one unit of the object consumed from bag kind 17 (true,
    // the card was used).
    bool UseUp(int32_t textId, int32_t position, int32_t objectId, int32_t& shown);
    bool Ask(int32_t textId, uint32_t kind, int32_t& shown);
};
