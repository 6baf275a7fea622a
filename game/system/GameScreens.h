#pragma once

// What the client's item handlers and the deferred-event task call of the screens: one small
// interface for the item screen family, which the screens implement and tests record. Until
// the game installs one, the built-in one reports no GUI, no active screen and no match.
//
// A screen is told an event by its type (the deferred-event type of the reply) and the fields
// the reply carried, in the order the event lists them; the screen's own handler of that reply
// (OnGameEquipOK, OnGameBuyItemError, ...) is chosen by the type.

#include <cstdint>
#include <vector>

#include "data/ItemObject.h"

struct KOGShopRecord;

enum EItemScreen : int32_t {
    ITEMSCREEN_CLOTH,
    ITEMSCREEN_EMBLEM,
    ITEMSCREEN_COMMON_SHOP,
    ITEMSCREEN_LOTTERY,
    ITEMSCREEN_ACTION_COACH,
    ITEMSCREEN_ITEM_STORE,
    ITEMSCREEN_BACKPACK,
    ITEMSCREEN_SKILL,
    ITEMSCREEN_TRAINING,  // attribute training
    ITEMSCREEN_ROOM_CLOTH,
    ITEMSCREEN_ROOM_SKILL,
    ITEMSCREEN_ROOM_ITEM,
    ITEMSCREEN_MAILBOX,
    ITEMSCREEN_ROOM,
    ITEMSCREEN_CHARACTER,
    ITEMSCREEN_MENU,
    ITEMSCREEN_ACTION_BAR,  // the special-action bar of the running match
    ITEMSCREEN_MATCH_MODE,  // the running match mode itself
    ITEMSCREEN_COUNT,
    ITEMSCREEN_NONE = -1,
};

// The GUI state's wait bits: 0x1 the general wait, 0x2 the item-request wait.
inline constexpr uint32_t kGuiWaitGeneral = 0x1;
inline constexpr uint32_t kGuiWaitItem = 0x2;

// The deferred events of the item replies, by the reply each describes (the queue's type field,
// DeferredEventTask.h).
enum EItemDeferredEvent : int32_t {
    ITEMEVENT_BUY_ITEM_OK = 0,
    ITEMEVENT_BUY_ITEM_ERROR = 1,
    ITEMEVENT_FIX_ITEM_OK = 2,
    ITEMEVENT_FIX_ITEM_ERROR = 3,
    ITEMEVENT_SELL_ITEM_OK = 4,
    ITEMEVENT_SELL_ITEM_ERROR = 5,
    ITEMEVENT_DROP_ITEM_OK = 6,
    ITEMEVENT_DROP_ITEM_ERROR = 7,
    ITEMEVENT_EQUIP_OK = 8,
    ITEMEVENT_EQUIP_ERROR = 9,
    ITEMEVENT_UNLOAD_OK = 10,
    ITEMEVENT_UNLOAD_ERROR = 11,
    ITEMEVENT_OPEN_PACKAGE_OK = 12,
    ITEMEVENT_OPEN_PACKAGE_ERROR = 13,
    ITEMEVENT_MOVE_ITEM_OK = 14,
    ITEMEVENT_MOVE_ITEM_ERROR = 15,
    ITEMEVENT_SEPARATE_ITEM_OK = 16,
    ITEMEVENT_SEPARATE_ITEM_ERROR = 17,
    ITEMEVENT_STACK_UP_ITEM_OK = 18,
    ITEMEVENT_STACK_UP_ITEM_ERROR = 19,
    ITEMEVENT_LEVEL_UP_OK = 20,
    ITEMEVENT_LEVEL_UP_ERROR = 21,
    ITEMEVENT_ITEM_TIME_OUT = 22,
    ITEMEVENT_DEFERRED_COUNT = 23,
};

// The error code of a buy error that ends a purchase the server answered with the common error
// (it could not keep the purchase): the event names no item, and the common message box has
// told the error's words, so the shop shows no words of its own.
inline constexpr int32_t kBuyErrorCommon = -1;

// Replies the item handlers hand to a screen at once, numbered after the deferred types.
enum EItemDirectEvent : int32_t {
    ITEMEVENT_CHAR_ITEMS_END = 100,  // the character item list is complete (count)
    ITEMEVENT_SHOP_INFO,             // a shop's goods (shop id)
    ITEMEVENT_RECV_ITEM,             // a mailed item arrived (mail id; record, values)
    ITEMEVENT_MAIL_ITEM_FAILED,      // (value, result)
    ITEMEVENT_USE_ITEM_OK,           // (character, object)
    ITEMEVENT_USE_ITEM_ERROR,        // (character, object, code): the screen ends its wait
    ITEMEVENT_USE_TO_CHAR_OK,        // (character, object, target)
    ITEMEVENT_USE_TO_CHAR_ERROR,     // (character, object, target, code)
    ITEMEVENT_SEPARATE_SET_OK,       // (set object, count of parts)
    ITEMEVENT_COMBINE_SET_OK,        // (the twelve part ids; record, values)
    ITEMEVENT_SELF_BALANCE,          // (coins, star points, full stars; -1 for unchanged)
};

// One event as a screen receives it: the type, the numbers in field order, the date of a
// repair, the item object record of a buy or a separation (null otherwise) and its values, and
// the shop's goods of a shop information (null otherwise; for the call only).
struct CItemScreenEvent {
    int32_t type = -1;
    std::vector<int64_t> fields;
    double date = 0.0;
    const CItemObject* record = nullptr;
    std::vector<uint16_t> values;
    const KOGShopRecord* shop = nullptr;
};

class CItemScreens {
public:
    virtual ~CItemScreens() = default;
    virtual bool IsGuiLoaded() { return false; }
    virtual bool IsScreenActive(EItemScreen) { return false; }
    // The running match mode (the one SYSTEMINFO's mode type selects) has its active flag set.
    virtual bool IsMatchModeActive() { return false; }
    virtual int32_t GetShopKind() { return 0; }
    // The current main screen's stage number (7: the common shop).
    virtual int32_t GetMainStage() { return 0; }
    virtual void ClearWait(uint32_t) {}
    // The screen's handler of an event.
    virtual void Notify(EItemScreen, const CItemScreenEvent&) {}
    // Direct calls of the item handlers.
    virtual void ShowMessage(uint32_t) {}
    virtual void ShowItemAttributeBox(int32_t, int32_t, int32_t, int32_t) {}
    virtual void RefreshMoney() {}
    virtual void AddSystemChatLine(const char16_t*) {}
};
