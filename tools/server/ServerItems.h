#pragma once

// The game server's shop and items: the shop list, purchases, the prize draw, dropping and using
// items, the balance, and the backpack's and waiting room's item requests (equipping, repairs,
// packages, moving, splitting and stacking, items used on another character). Prices and
// repairs come from the server's tables; the characters it changes belong to the server.
// A part of the server (ServerPart.h).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/ServerPart.h"

namespace orvoserver {

class ServerItems : public ServerPart {
public:
    using ServerPart::ServerPart;

    void OnShopInfo(Client&, const Request&);
    void OnBuyItem(Client&, const Request&);
    void OnDropItem(Client&, const Request&);
    void OnUseItem(Client&, const Request&);
    void OnSelfBalance(Client&, const Request&);
    void SendBalance(Session& session);
    const ItemPrice* FindPurchase(uint32_t first, uint32_t second, uint8_t kind, uint32_t& item,
                                  uint32_t& entry) const;
    // The prize draw: a purchase from this shop (ServerPrizeDraw.cpp).
    static constexpr uint32_t kPrizeDrawShop = 4;
    void OnPrizeDraw(Client&, const Request&);
    const ItemPrice* DrawPrice() const;
    // The backpack's and the waiting room's item requests (ServerItemScreens.cpp).
    void OnEquipItem(Client&, const Request&);
    void OnFixItem(Client&, const Request&);
    float RepairFactor(const ItemObject& object, uint8_t kind) const;
    void OnOpenPackage(Client&, const Request&);
    void OnUnloadItem(Client&, const Request&);
    void OnMoveItem(Client&, const Request&);
    void OnSeparateItem(Client&, const Request&);
    void OnStackUpItem(Client&, const Request&);
    void OnUseItemToChar(Client&, const Request&);
    void OnCharIdByName(Client&, const Request&);
    // Coordination sets: composed from their parts in the bag, separated back into them.
    void OnCombineSet(Client&, const Request&);
    void OnSeparateSet(Client&, const Request&);
    // The chat's test command: answered with the account's money, whatever value it carries.
    void OnBoxConfirm(Client&, const Request&);
    int16_t FreeBagPosition(CharacterState& character, uint8_t tab, int64_t wanted);
    bool UseObject(CharacterState& character, uint32_t objectId);
    // A new object of the item in the first free bag place of its tab.
    ItemObject& GiveItem(CharacterState& character, uint32_t item);
    static ItemObject* OwnObject(CharacterState& character, uint32_t objectId);
    static ItemObject* ObjectAt(CharacterState& character, uint8_t tab, int32_t position);

private:
    friend class ServerStore;  // keeps the prize draw's turn
    uint32_t m_drawCount = 0;  // draws so far: the next prize in turn
};

}  // namespace orvoserver
