#pragma once

// The common shop's panels. Each panel is owned by the shop (CStageCommonShop) and works on the
// shop's state through it: its handlers are bound by name beside the shop's own, its Refresh
// steps run in the shop's per-frame update. A panel keeps no state of its own, so the catalogue,
// the answers of the game client and the per-frame refresh see one copy of the window flags,
// the try-on slots and the shopping list.

#include <cstdint>

#include "OrvoGUIEvent.h"

class CItemObject;
class CStageCommonShop;

// Trying goods on (StageCommonShopTryOn.cpp): the try-on slots, dragging goods onto the try-on
// tabs, turning the character, hover and tips.
class CShopTryOnPanel {
public:
    explicit CShopTryOnPanel(CStageCommonShop& stage) : m_Stage(stage) {}

    // Handlers, bound by name.
    bool OnTryItem(const ORVOGUI::CEventArgs& args);
    bool OnRemoveItem(const ORVOGUI::CEventArgs& args);
    bool OnResetButtonClick(const ORVOGUI::CEventArgs& args);
    bool OnItemTryDown(const ORVOGUI::CEventArgs& args);
    bool OnItemSelectEnter(const ORVOGUI::CEventArgs& args);
    bool OnItemSelectLeave(const ORVOGUI::CEventArgs& args);
    bool OnItemTryEnter(const ORVOGUI::CEventArgs& args);
    bool OnItemTryLeave(const ORVOGUI::CEventArgs& args);
    bool OnItemMove(const ORVOGUI::CEventArgs& args);
    bool OnMouseOverCharacter(const ORVOGUI::CEventArgs& args);
    bool OnMouseLeaveCharacter(const ORVOGUI::CEventArgs& args);
    bool OnTipsEnter(const ORVOGUI::CEventArgs& args);
    bool OnTipsLeave(const ORVOGUI::CEventArgs& args);
    bool OnTipsMove(const ORVOGUI::CEventArgs& args);

    void BuildShopCharacter();
    void RefreshTryPanel();
    void RemoveTriedItem();

private:
    // Whether a tip handler must keep quiet: a goods slot's tip while the listed sex differs
    // from the character's.
    bool TipSilenced(const ORVOGUI::CEventArgs& args) const;

    CStageCommonShop& m_Stage;
};

// Buying (StageCommonShopBuy.cpp): one item, a gift or the whole buy-all list, one request at a
// time, and the buy-all and result lists.
class CShopBuyPanel {
public:
    explicit CShopBuyPanel(CStageCommonShop& stage) : m_Stage(stage) {}

    // Handlers, bound by name.
    bool OnPriceSelect(const ORVOGUI::CEventArgs& args);
    bool OnMessageBuy(const ORVOGUI::CEventArgs& args);
    bool OnBuyAllYesButtonClick(const ORVOGUI::CEventArgs& args);

    void BuySelected();
    void BuyAll();
    void RefreshShoppingList();
    void RefreshResultList();
    // Sends the first pending line of the shopping list; false when none is pending.
    bool SendNextLine();
    // Ends the purchase; a failure shows the shop's words unless the player was told already.
    void EndChain(const CItemObject* bought, bool success, bool told = false);

private:
    void DrawListLines(const char* prefix, bool cancel);
    void ListTotals(const char* prefix, bool boughtOnly);

    CStageCommonShop& m_Stage;
};
