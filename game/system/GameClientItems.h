#pragma once

// The game's client's receiver of the item and inventory replies. Each reply handler first
// clears its bit of the client's pending-request mask, then brings the inventory of the account
// up to date and finally tells the screens, mostly through the client's deferred-event queue.
// Every number from the server that picks an entry of a table is checked against it; a reply
// that names none of them prints a line naming its handler and changes nothing.
//
// Owned by the game's client, which registers it for the library's handlers. Main thread only.

#include <cstdint>
#include <initializer_list>
#include <map>

#include "system/GameClientHandlers.h"

class CAccountChar;
class CGameClient;
class CItemObject;

class CClientItemReceiver final : public CClientReceiver {
public:
    explicit CClientItemReceiver(CGameClient& client) : m_Client(client) {}
    CClientItemReceiver(const CClientItemReceiver&) = delete;
    CClientItemReceiver& operator=(const CClientItemReceiver&) = delete;

    // Hands every shop the server has told of to its screen again. The shops come at the log-on,
    // before the screens and the item table exist; the GUI calls this once it has loaded.
    void ShowKeptShops();

    void OnMSG_ShopList(uint32_t count, const uint8_t* shops) override;
    void OnGameAddCharItemObjectBegin(uint32_t charId) override;
    void OnGameAddCharItemObject(uint32_t charId, const KOGItemObjectRecord* object) override;
    void OnGameAddCharItemObjectEnd(uint32_t charId) override;
    void OnGameShopInfo(const KOGShopRecord* shop) override;
    void OnGameLevelUpOK(uint32_t charId, int32_t attribute, uint32_t cost) override;
    void OnGameLevelUpError(uint32_t charId, int32_t code) override;
    void OnGameBuyItemOK(uint32_t charId, int32_t first, uint32_t itemWord, uint32_t second, uint32_t third,
                         const uint8_t* record, const uint8_t* values) override;
    void OnGameSellItemOK(uint32_t charId, uint32_t objectId) override;
    void OnGameDropItemOK(uint32_t charId, uint32_t objectId) override;
    void OnGameRecvItemOK(uint32_t charId, const uint8_t* record, const uint8_t* values) override;
    void OnGameMailItemFailed(uint32_t value, uint32_t result) override;
    void OnGameFixItemOK(uint32_t charId, uint32_t objectId, uint32_t moneyKind, uint32_t itemWord,
                         uint32_t cost, uint32_t value, double itemValue) override;
    void OnGameBuyItemError(uint32_t charId, uint32_t itemId, int32_t code) override;
    void OnGameSellItemError(uint32_t charId, uint32_t objectId, int32_t code) override;
    void OnGameDropItemError(uint32_t charId, uint32_t objectId, int32_t code) override;
    void OnGameFixItemError(uint32_t charId, uint32_t objectId, int32_t code) override;
    void OnGameEquipOK(uint32_t charId, uint32_t slot, uint32_t objectId) override;
    void OnGameUnloadOK(uint32_t charId, uint32_t slot, uint32_t position, uint32_t objectId) override;
    void OnGameOpenPackageOK(uint32_t charId, uint32_t objectId) override;
    void OnGameEquipError(uint32_t charId, uint32_t slot, uint32_t objectId, uint32_t code) override;
    void OnGameUnloadError(uint32_t charId, uint32_t slot, uint32_t code) override;
    void OnGameOpenPackageError(uint32_t charId, uint32_t value) override;
    void OnGameMoveItemOK(uint32_t charId, uint32_t position1, uint32_t object1, uint32_t position2,
                          uint32_t object2) override;
    void OnGameMoveItemError(uint32_t charId, uint32_t position, int32_t code) override;
    void OnGameSeparateItemOK(uint32_t charId, uint32_t objectId, uint32_t count, const uint8_t* record,
                              const uint8_t* values) override;
    void OnGameStackUpItemOK(uint32_t charId, uint32_t object1, uint32_t count1, uint32_t object2,
                             uint32_t count2) override;
    void OnGameSeparateItemError(uint32_t charId, uint32_t objectId, uint32_t count, uint32_t code) override;
    void OnGameStackUpItemError(uint32_t charId, uint32_t objectId, uint32_t code) override;
    void OnGameItemTimeout(uint32_t charId, uint32_t objectId, uint32_t value) override;
    void OnGameUseItemOK(uint32_t charId, uint32_t objectId) override;
    void OnGameUseItemError(uint32_t charId, uint32_t objectId, uint32_t code) override;
    void OnGameUseItemToCharOK(uint32_t charId, uint32_t objectId, uint32_t target) override;
    void OnGameUseItemToCharError(uint32_t charId, uint32_t objectId, uint32_t target,
                                  uint32_t code) override;
    void OnGameStarPointUpdate(uint32_t charId, int32_t change) override;
    void OnSeparateItemOK(uint32_t setObject, int32_t count, const uint8_t* parts) override;
    void OnCombineItemOK(const uint8_t* record, const uint8_t* usedObjects, const uint8_t* values) override;
    void OnGameCommonError(uint32_t code) override;
    void OnGameMoney(uint32_t money) override;
    void OnGameSelfBalance(int32_t balance, int32_t starPoints, uint32_t stars) override;

private:
    // The account character whose id a reply names, or null after a line naming the handler.
    CAccountChar* FindReplyChar(uint32_t charId, const char* handler) const;
    // The object of a character's inventory that lies in a bag tab, or null after a line.
    CItemObject* FindReplyObject(CAccountChar& character, uint32_t objectId, const char* handler) const;
    // Queues an event string with the values as signed fields.
    void PushEvent(int32_t type, std::initializer_list<int64_t> fields);
    // Gives a shop record to the screen of its kind; kinds without a screen are ignored.
    void RouteShopInfo(const KOGShopRecord& shop);
    bool EquipInBags(CAccountChar& character, CItemObject& object, int16_t position);

    CGameClient& m_Client;
    // The last record of every shop the server told of, by shop number.
    std::map<uint16_t, KOGShopRecord> m_KeptShops;
};
