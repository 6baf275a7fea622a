// The item receiver of the game's client: the handlers of the item and inventory replies. Each
// reply handler first clears its bit of the pending-request mask, then brings the inventory of
// the account up to date and finally tells the screens, mostly through the deferred-event queue.
//
// Every number from the server that picks an entry of a table is checked against it: bag tabs
// (0-18; 19 means "in no bag"), equipment slots (0-11), money kinds, character ids and object
// ids; a reply that names none of them prints a line naming its handler and changes nothing.

#include "system/GameClientItems.h"

#include <cstring>
#include <memory>

#include "data/BlockField.h"
#include "data/ItemInfo.h"
#include "data/SystemInfo.h"
#include "kernel/print.h"
#include "net/KOGItemSlots.h"
#include "platform/Clock.h"
#include "system/DeferredEventTask.h"
#include "system/GameClient.h"
#include "system/PendingRequests.h"

namespace {

// Item object record fields the handlers write (the reading ones are CItemObject's).
constexpr size_t kRecordCount = 12;
// The position takes bytes 20 and 21, the durability 22 and 23, and the eight-byte date 24 to 31,
// so the expired flag at 32 follows with no gap. These offsets are the record's layout as it comes
// from the server and can't be changed on this side alone.
constexpr size_t kRecordPosition = 20;
constexpr size_t kRecordDurability = 22;
constexpr size_t kRecordDate = 24;
constexpr size_t kRecordExpired = 32;
constexpr size_t kRecordOpened = 35;
// One byte that counts the 16-bit values sent after the record. The values lie outside the record,
// so a caller has to supply 2 * count bytes along with it or pass null.
constexpr size_t kRecordValueCount = 137;
// A stack at or above this count is left out when OnGameEquipOK looks for stacks to join.
constexpr int kStackLimit = 99;

// Guards every use of a tab as an index into m_BagTabs. An object in no bag carries tab 19, which
// fails here, so it may sit in the inventory without ever touching a bag map.
bool InBag(int tab) {
    return tab >= 0 && tab < kBagTabCount;
}

// Writes the record only. The bag map of the object's tab is keyed by the same position, so a
// caller that moves an object has to change both.
void SetPosition(CItemObject& object, int16_t position) {
    Block_WriteU16(object.m_Record, kRecordPosition, uint16_t(position));
}

// Copied as bytes because the record is a plain byte array with no promise that a double at this
// offset is aligned.
void SetDate(CItemObject& object, double date) {
    std::memcpy(object.m_Record + kRecordDate, &date, sizeof date);
}

// An item object from its 144-byte record and the values that followed it.
CItemObject BuildObject(const uint8_t* record, const uint8_t* values) {
    CItemObject object(record);
    const size_t n = record[kRecordValueCount];
    // Value i lies at byte 2 * i, so the fourth one is at bytes 6 and 7. With a null pointer no
    // value is read, whatever count the record states.
    for (size_t i = 0; values != nullptr && i < n; ++i) object.m_Values.insert(Block_ReadU16(values, 2 * i));
    return object;
}

// Puts an object into a character's inventory and, when it lies in a bag, into its bag map.
// An object already held under its id is kept as it is.
void AddToBags(CAccountChar& character, const CItemObject& object) {
    character.m_Inventory.emplace(object.GetObjectId(), object);
    // An object with tab 19 ends here with an inventory entry and no bag entry. For a real tab,
    // the place named by the record now names this object, whatever id stood there before.
    if (InBag(object.GetBagTab()))
        character.m_BagTabs[object.GetBagTab()][object.GetBagPosition()] = object.GetObjectId();
}

// Removes the bag entry at the object's position when it holds that object.
void RemoveFromBag(CAccountChar& character, const CItemObject& object) {
    if (!InBag(object.GetBagTab())) return;
    CBagSlotMap& bag = character.m_BagTabs[object.GetBagTab()];
    auto it = bag.find(object.GetBagPosition());
    // The id is compared before the erase because the place may have gone to another object
    // meanwhile: if object 7 still reads position 105 but the map has 9 there, the entry of 9
    // stays.
    if (it != bag.end() && it->second == object.GetObjectId()) bag.erase(it);
}

// The first bag entry of the object's tab that holds it, wherever it lies.
void RemoveFirstEntryOf(CAccountChar& character, const CItemObject& object) {
    if (!InBag(object.GetBagTab())) return;
    CBagSlotMap& bag = character.m_BagTabs[object.GetBagTab()];
    // Searches by id and not by the position in the record, so the entry is found even where the
    // two disagree. The set handlers use this, while dropping and stacking go by position.
    for (auto it = bag.begin(); it != bag.end(); ++it)
        if (it->second == object.GetObjectId()) {
            // The erase invalidates the iterator, so the loop must not go on after it.
            bag.erase(it);
            return;
        }
}

// Does no range check of its own; the one caller counts from 0 to kEquipSlotCount - 1.
uint32_t GetEquipSlot(const CAccountChar& character, int slot) {
    return character.GetEquippedObject(slot);
}

void SetEquipSlot(CAccountChar& character, int slot, uint32_t objectId) {
    // Move and unload replies pass positions straight from the server, so a number outside the
    // equipment slots is dropped here. A position of 50, for example, counts as equipment in
    // OnGameMoveItemOK but writes no slot.
    if (slot >= 0 && slot < kEquipSlotCount) character.SetEquippedObject(slot, objectId);
}

// Bit i of the result stands for equipment slot i, so a mask of 6 covers slots 1 and 2. An item id
// outside the table, or one without an entry, gives 0, which means no slot at all.
uint16_t EquipMask(int32_t itemId) {
    if (!SYSTEMINFO || itemId < 0 || itemId >= kItemTableSize || !SYSTEMINFO->m_ItemTable[itemId]) return 0;
    return SYSTEMINFO->m_ItemTable[itemId]->Equip;
}

// Days since 1899-12-30 of a local date and time, the way the records keep dates.
double OleDate(const platform::LocalDateTime& t) {
    // Days from 1970-01-01 of a civil date.
    const int y = t.month <= 2 ? t.year - 1 : t.year;
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last. Subtracting 399 from a negative year makes the division round down: year -1
    // gives era -1, not 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // March becomes 0 and February 11. The next line then gives the days before that month: for
    // April, mp is 1 and (153 + 2) / 5 is 31, the length of March.
    const int mp = (t.month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + t.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 moves the start from 1 March of year 0 to 1970-01-01.
    const long days = long(era) * 146097 + doe - 719468;
    // 25569 days lie between 1899-12-30 and 1970-01-01, and the time of day is the fraction. Noon
    // on 2000-01-01 gives 10957 + 25569 + 0.5 = 36526.5.
    return double(days + 25569) + (t.hour * 3600 + t.minute * 60 + t.second) / 86400.0;
}

// The network library's equip algorithm over a character's objects: it works on mirrors of
// the objects it meets, and its outcome is written back into the records, the bag maps and
// the equipment slots.
class CEquipBridge final : public KOGItemSlots {
public:
    // Keeps a reference to the character, so the bridge must not outlive it. A bridge serves one
    // equip: its mirrors are filled on first use and are not refreshed from the records
    // afterwards.
    explicit CEquipBridge(CAccountChar& character) : m_Character(character) {}

    // The first request for an id makes its mirror and later ones return the same mirror, so
    // changes made to it add up. Pointers handed out stay valid as more mirrors are added, because
    // a std::map doesn't move its elements. An object that is unknown or in no bag gives null.
    KOGSlotItem* FindItem(uint32_t objectId) override {
        auto m = m_Mirrors.find(objectId);
        if (m != m_Mirrors.end()) return &m->second;
        auto it = m_Character.m_Inventory.find(objectId);
        if (it == m_Character.m_Inventory.end() || !InBag(it->second.GetBagTab())) return nullptr;
        KOGSlotItem& item = m_Mirrors[objectId];
        item.itemId = objectId;
        // The library's item kind is the bag tab here, the same number that keys the position maps
        // built in Equip.
        item.kind = it->second.GetBagTab();
        item.slotMask = EquipMask(it->second.GetItemId());
        item.position = it->second.GetBagPosition();
        return &item;
    }
    int32_t ReportError(int32_t code, uint32_t, uint32_t, uint32_t charId, int16_t position,
                        uint32_t objectId) override {
        ORVO_Print("Equip error %d: CharID %u, position %d, ObjID %u\n", code, charId, position, objectId);
        return 0;
    }
    // Nothing to do for a single change, since Equip writes the positions of all mirrors back at
    // the end.
    void ItemChanged(uint32_t) override {}

    // Works on copies of the equipment slots, the bag maps and the objects, and writes them back
    // only after EquipItem has succeeded. When it returns false, the character is as it was before
    // the call.
    bool Equip(CItemObject& object, int16_t position) {
        KOGSlotItem* item = FindItem(object.GetObjectId());
        if (!item) return false;
        KOGSlotCharacter slots;
        slots.charId = uint32_t(m_Character.GetCharacterNumber());
        for (int i = 0; i < kEquipSlotCount; ++i) slots.equipment[i] = GetEquipSlot(m_Character, i);
        // Empty tabs are left out of the maps, so a tab without an entry means an empty bag both
        // before and after the algorithm.
        KOGPositionMaps maps;
        for (int tab = 0; tab < kBagTabCount; ++tab)
            if (!m_Character.m_BagTabs[tab].empty()) maps[uint32_t(tab)] = m_Character.m_BagTabs[tab];
        // Everything above this line only reads the character and everything below writes to it; a
        // step that can fail belongs above.
        if (!EquipItem(slots, *item, position, maps)) return false;
        for (int tab = 0; tab < kBagTabCount; ++tab) {
            auto it = maps.find(uint32_t(tab));
            // A tab missing from the result has no objects left, so its bag is cleared; skipping
            // it would leave old entries behind.
            if (it == maps.end())
                m_Character.m_BagTabs[tab].clear();
            else
                m_Character.m_BagTabs[tab] = it->second;
        }
        for (int i = 0; i < kEquipSlotCount; ++i) SetEquipSlot(m_Character, i, slots.equipment[i]);
        // The mirrors include any other object the algorithm asked for, such as one that had to
        // give up its place, so their records have to follow the new maps too.
        for (auto& [id, mirror] : m_Mirrors) {
            auto it = m_Character.m_Inventory.find(id);
            if (it != m_Character.m_Inventory.end()) SetPosition(it->second, mirror.position);
        }
        return true;
    }

private:
    CAccountChar& m_Character;
    std::map<uint32_t, KOGSlotItem> m_Mirrors;
};

// Makes an event for an immediate Notify, with the fields in the order the screen reads them. A
// record or shop is attached by the caller as a pointer and must stay alive until Notify returns.
CItemScreenEvent DirectEvent(int32_t type, std::initializer_list<int64_t> fields) {
    CItemScreenEvent e;
    e.type = type;
    e.fields = fields;
    return e;
}

// A use reply goes to the backpack when it is shown, else to the room screen; the replies of a
// use on another character also end the item wait.
void TellUseReply(CItemScreens& screens, bool endsWait, int32_t type, std::initializer_list<int64_t> fields) {
    // Without the screens loaded the reply is dropped, not kept for later. The wait is ended
    // before the event is told, and also when neither screen is active.
    if (!screens.IsGuiLoaded()) return;
    if (endsWait) screens.ClearWait(kGuiWaitItem);
    const CItemScreenEvent e = DirectEvent(type, fields);
    if (screens.IsScreenActive(ITEMSCREEN_BACKPACK))
        screens.Notify(ITEMSCREEN_BACKPACK, e);
    else if (screens.IsScreenActive(ITEMSCREEN_ROOM))
        screens.Notify(ITEMSCREEN_ROOM, e);
}

}  // namespace

// ---- Helpers ----

CAccountChar* CClientItemReceiver::FindReplyChar(uint32_t charId, const char* handler) const {
    if (SYSTEMINFO) {
        CAccountInfo& account = SYSTEMINFO->m_Account;
        for (int slot = 0; slot < kAccountCharCount; ++slot) {
            // An empty slot reads -1, which no reply may claim.
            const int32_t id = account.GetCharacterNumber(slot);
            if (id != -1 && uint32_t(id) == charId) return &account.m_Chars[slot];
        }
    }
    // Also reached when SYSTEMINFO is null. The callers then return with their pending bit already
    // cleared, but with the inventory unchanged and no event pushed.
    ORVO_Print("No character in this account, from %s.CharID is %d.\n", handler, int32_t(charId));
    return nullptr;
}

CItemObject* CClientItemReceiver::FindReplyObject(CAccountChar& character, uint32_t objectId,
                                                  const char* handler) const {
    // Besides the id, the object must lie in a real bag. The callers rely on this and index
    // m_BagTabs with its tab unchecked. The pointer returned is into the inventory itself, so
    // writing through it changes the held object, and erasing that entry ends it.
    auto it = character.m_Inventory.find(objectId);
    if (it == character.m_Inventory.end() || !InBag(it->second.GetBagTab())) {
        ORVO_Print("No this object in selected character, from %s.ObjID is %d\n", handler, int32_t(objectId));
        return nullptr;
    }
    return &it->second;
}

void CClientItemReceiver::PushEvent(int32_t type, std::initializer_list<int64_t> fields) {
    // The fields are written as 64-bit numbers in the order given. A character id is cast to
    // signed by the callers, so an id with all bits set reads -1, while an object id such as
    // 4000000000 stays positive.
    CDeferredEventText text(type);
    for (int64_t f : fields) text.Int(f);
    m_Client.m_DeferredEvents->Push(text.Text());
}

// ---- Lists and shops ----

void CClientItemReceiver::OnMSG_ShopList(uint32_t count, const uint8_t* shops) {
    // The list holds 16-bit shop numbers, the fourth at bytes 6 and 7. One request goes out for
    // each entry, and a null list sends none.
    for (uint32_t i = 0; shops != nullptr && i < count; ++i)
        m_Client.SendGetShopInfo(Block_ReadU16(shops, 2 * size_t(i)));
}

void CClientItemReceiver::OnGameAddCharItemObjectBegin(uint32_t charId) {
    if (!SYSTEMINFO) return;
    CAccountChar* character = SYSTEMINFO->m_Account.FindChar(int32_t(charId));
    // An empty character slot reads -1, so a lookup for -1 could hit one; that id is refused
    // whatever FindChar found.
    if (!character || int32_t(charId) == -1) return;
    // The bag maps hold ids of inventory objects, so both are emptied together before the objects
    // are added again one by one. The equipment slots are not touched here.
    for (CBagSlotMap& bag : character->m_BagTabs) bag.clear();
    character->m_Inventory.clear();
}

void CClientItemReceiver::OnGameAddCharItemObject(uint32_t charId, const KOGItemObjectRecord* object) {
    if (!SYSTEMINFO || !object || int32_t(charId) == -1) return;
    CItemObject built(object->bytes);
    // The values come already read from the message and are taken over whole, unlike the raw
    // values that BuildObject reads.
    built.m_Values = object->values;
    CAccountInfo& account = SYSTEMINFO->m_Account;
    for (int slot = 0; slot < kAccountCharCount; ++slot)
        if (account.GetCharacterNumber(slot) == int32_t(charId)) AddToBags(account.m_Chars[slot], built);
}

void CClientItemReceiver::OnGameAddCharItemObjectEnd(uint32_t charId) {
    // The inventory was filled object by object before this, so the end mark is only passed on to
    // the social screens.
    m_Client.m_pSocialScreens->OnGameAddCharItemObjectEnd(charId);
}

void CClientItemReceiver::OnGameShopInfo(const KOGShopRecord* shop) {
    if (!shop) return;
    // The record is copied, and a later one with the same shop number replaces it. It is kept even
    // if RouteShopInfo has no screen for that number.
    m_KeptShops[shop->shop] = *shop;
    RouteShopInfo(*shop);
}

void CClientItemReceiver::ShowKeptShops() {
    // Tells the screens the kept records again without a new request to the server, in the order
    // of the map and not of their arrival.
    for (const auto& [number, shop] : m_KeptShops) RouteShopInfo(shop);
}

void CClientItemReceiver::RouteShopInfo(const KOGShopRecord& shop) {
    const uint32_t kind = shop.shop;
    EItemScreen screen = ITEMSCREEN_NONE;
    if (kind == 1 || kind == 2 || kind == 7)
        screen = ITEMSCREEN_COMMON_SHOP;
    else if (kind == 3)
        screen = ITEMSCREEN_ITEM_STORE;
    else if (kind == 6)
        screen = ITEMSCREEN_ACTION_COACH;
    // Shops 1, 2 and 7 share one screen, and 3 and 6 have their own. Any other number ends here
    // with nobody told.
    if (screen == ITEMSCREEN_NONE) return;
    CItemScreenEvent e = DirectEvent(ITEMEVENT_SHOP_INFO, {kind});
    // Only a pointer to the caller's record goes along; for a replay that is the entry in
    // m_KeptShops.
    e.shop = &shop;
    m_Client.m_pItemScreens->Notify(screen, e);
}

// ---- Replies pushed as they came ----

void CClientItemReceiver::OnGameLevelUpOK(uint32_t charId, int32_t attribute, uint32_t cost) {
    // The level-up replies leave the pending mask alone and don't change the character; the event
    // carries the numbers on.
    PushEvent(ITEMEVENT_LEVEL_UP_OK, {int32_t(charId), attribute, int32_t(cost)});
}
void CClientItemReceiver::OnGameLevelUpError(uint32_t charId, int32_t code) {
    PushEvent(ITEMEVENT_LEVEL_UP_ERROR, {int32_t(charId), code});
}
void CClientItemReceiver::OnGameSellItemOK(uint32_t charId, uint32_t objectId) {
    m_Client.m_PendingRequests &= ~PENDING_SELL;
    // Only ids are queued; this handler leaves the object in the inventory and the bag map.
    PushEvent(ITEMEVENT_SELL_ITEM_OK, {int32_t(charId), objectId});
}
void CClientItemReceiver::OnGameBuyItemError(uint32_t charId, uint32_t itemId, int32_t code) {
    m_Client.m_PendingRequests &= ~PENDING_BUY;
    // The code goes through unsigned, so -1 reaches the screen as 4294967295. The level-up error
    // passes its code signed instead.
    PushEvent(ITEMEVENT_BUY_ITEM_ERROR, {int32_t(charId), itemId, uint32_t(code)});
}
void CClientItemReceiver::OnGameSellItemError(uint32_t charId, uint32_t objectId, int32_t code) {
    m_Client.m_PendingRequests &= ~PENDING_SELL;
    PushEvent(ITEMEVENT_SELL_ITEM_ERROR, {int32_t(charId), objectId, uint32_t(code)});
}
void CClientItemReceiver::OnGameDropItemError(uint32_t charId, uint32_t objectId, int32_t code) {
    m_Client.m_PendingRequests &= ~PENDING_DROP;
    PushEvent(ITEMEVENT_DROP_ITEM_ERROR, {int32_t(charId), objectId, uint32_t(code)});
}
void CClientItemReceiver::OnGameFixItemError(uint32_t charId, uint32_t objectId, int32_t code) {
    m_Client.m_PendingRequests &= ~PENDING_FIX;
    // The message is shown at once, while the event below waits in the queue.
    m_Client.m_pItemScreens->ShowMessage(604);
    PushEvent(ITEMEVENT_FIX_ITEM_ERROR, {int32_t(charId), objectId, uint32_t(code)});
}
void CClientItemReceiver::OnGameEquipError(uint32_t charId, uint32_t slot, uint32_t objectId, uint32_t) {
    m_Client.m_PendingRequests &= ~PENDING_EQUIP;
    // The slot is cut to a signed 16-bit number, the form of positions in the records and bag
    // maps: 65535 becomes -1.
    PushEvent(ITEMEVENT_EQUIP_ERROR, {int32_t(charId), int16_t(slot), objectId});
}
void CClientItemReceiver::OnGameUnloadError(uint32_t charId, uint32_t slot, uint32_t) {
    m_Client.m_PendingRequests &= ~PENDING_UNLOAD;
    PushEvent(ITEMEVENT_UNLOAD_ERROR, {int32_t(charId), int16_t(slot)});
}
void CClientItemReceiver::OnGameOpenPackageError(uint32_t charId, uint32_t value) {
    m_Client.m_PendingRequests &= ~PENDING_OPEN;
    PushEvent(ITEMEVENT_OPEN_PACKAGE_ERROR, {int32_t(charId), value});
}
void CClientItemReceiver::OnGameMoveItemError(uint32_t charId, uint32_t position, int32_t code) {
    m_Client.m_PendingRequests &= ~PENDING_MOVE;
    PushEvent(ITEMEVENT_MOVE_ITEM_ERROR, {int32_t(charId), int16_t(position), uint32_t(code)});
}
void CClientItemReceiver::OnGameSeparateItemError(uint32_t charId, uint32_t objectId, uint32_t count,
                                                  uint32_t code) {
    m_Client.m_PendingRequests &= ~PENDING_SEPARATE;
    // The screens read the character first, as in every other item event.
    PushEvent(ITEMEVENT_SEPARATE_ITEM_ERROR, {int32_t(charId), objectId, int16_t(count), uint16_t(code)});
}
void CClientItemReceiver::OnGameStackUpItemError(uint32_t charId, uint32_t objectId, uint32_t code) {
    m_Client.m_PendingRequests &= ~PENDING_STACK;
    PushEvent(ITEMEVENT_STACK_UP_ITEM_ERROR, {int32_t(charId), objectId, code});
}

// ---- Replies that change the inventory ----

void CClientItemReceiver::OnGameBuyItemOK(uint32_t charId, int32_t first, uint32_t itemWord, uint32_t second,
                                          uint32_t third, const uint8_t* record, const uint8_t* values) {
    // The bit is cleared before anything is checked, so a reply that is refused below still ends
    // the request and doesn't leave the shop waiting.
    m_Client.m_PendingRequests &= ~PENDING_BUY;
    CAccountChar* character = FindReplyChar(charId, "OnGameBuyItemOK");
    if (!character || !record) return;
    CItemObject object = BuildObject(record, values);
    ORVO_Print("Buy item success!ItemID:%d\n", object.GetItemId());
    AddToBags(*character, object);
    // Each number is narrowed to its own width before it is written. The first one is taken as a
    // signed byte and then written unsigned, so 255 becomes -1 and is written as 4294967295; of
    // itemWord the low 16 bits are kept.
    CDeferredEventText text(ITEMEVENT_BUY_ITEM_OK);
    text.Int(int32_t(charId))
        .UInt(uint32_t(int8_t(first)))
        .UInt(uint16_t(itemWord))
        .Int(int16_t(second))
        .UInt(third);
    // The values are read again from the message and not from the object's container, so the text
    // keeps their number and order as sent.
    const size_t n = record[kRecordValueCount];
    for (size_t i = 0; values != nullptr && i < n; ++i) text.Int(Block_ReadU16(values, 2 * i));
    // The queue gets its own object made from the record, because the event is handled later, when
    // the local object is gone.
    m_Client.m_DeferredEvents->Push(text.Text(), std::make_unique<CItemObject>(record));
}

void CClientItemReceiver::OnGameDropItemOK(uint32_t charId, uint32_t objectId) {
    m_Client.m_PendingRequests &= ~PENDING_DROP;
    CAccountChar* character = FindReplyChar(charId, "OnGameDropItemOK");
    CItemObject* object = character ? FindReplyObject(*character, objectId, "OnGameDropItemOK") : nullptr;
    if (!object) return;
    // The bag entry goes first, since finding it needs the object's tab and position. After the
    // erase the pointer is dead, and the event uses the ids alone.
    RemoveFromBag(*character, *object);
    character->m_Inventory.erase(objectId);
    PushEvent(ITEMEVENT_DROP_ITEM_OK, {int32_t(charId), objectId});
}

void CClientItemReceiver::OnGameRecvItemOK(uint32_t mailId, const uint8_t* record, const uint8_t* values) {
    CAccountChar* selected = SYSTEMINFO ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
    if (!record) return;
    CItemObject object = BuildObject(record, values);
    // Without a selected character the object is not stored, but the mailbox is still told of it.
    if (selected) AddToBags(*selected, object);
    CItemScreenEvent e = DirectEvent(ITEMEVENT_RECV_ITEM, {int64_t(mailId)});
    // Points to the local object, which lasts until this handler returns; that is enough because
    // Notify is called directly and not through the queue.
    e.record = &object;
    e.values.assign(object.m_Values.begin(), object.m_Values.end());
    m_Client.m_pItemScreens->Notify(ITEMSCREEN_MAILBOX, e);
}

void CClientItemReceiver::OnGameMailItemFailed(uint32_t value, uint32_t result) {
    m_Client.m_pItemScreens->Notify(ITEMSCREEN_MAILBOX,
                                    DirectEvent(ITEMEVENT_MAIL_ITEM_FAILED, {value, result}));
}

void CClientItemReceiver::OnGameFixItemOK(uint32_t charId, uint32_t objectId, uint32_t moneyKind,
                                          uint32_t itemWord, uint32_t cost, uint32_t value, double date) {
    m_Client.m_PendingRequests &= ~PENDING_FIX;
    CAccountChar* character = FindReplyChar(charId, "OnGameFixItemOK");
    CItemObject* object = character ? FindReplyObject(*character, objectId, "OnGameFixItemOK") : nullptr;
    if (!object) return;
    // A repaired object gets the date and durability from the server, is no longer expired and
    // counts as opened.
    SetDate(*object, date);
    Block_WriteU16(object->m_Record, kRecordDurability, uint16_t(itemWord));
    object->m_Record[kRecordExpired] = 0;
    object->m_Record[kRecordOpened] = 1;
    // The cost is read as a signed 16-bit number, so 70000 would count as 4464. Kinds 0 and 1 are
    // paid by the character and kind 2 by the account; with any other kind the repair stands and
    // nothing is taken off.
    const int32_t price = int16_t(cost);
    if (moneyKind == 0) {
        character->SetStarPoints(character->GetStarPoints() - price);
    } else if (moneyKind == 1) {
        character->SetStars(uint16_t(character->GetStars() - price));
    } else if (moneyKind == 2) {
        // SYSTEMINFO needs no check here, because FindReplyChar finds a character only when it
        // exists.
        SYSTEMINFO->m_Account.SetBalance(SYSTEMINFO->m_Account.GetBalance() - price);
    }
    m_Client.m_pItemScreens->ShowMessage(1405);
    CDeferredEventText text(ITEMEVENT_FIX_ITEM_OK);
    text.Int(int32_t(charId))
        .UInt(objectId)
        .UInt(uint8_t(moneyKind))
        .UInt(uint16_t(itemWord))
        .Int(price)
        .UInt(value);
    text.Float(date);
    m_Client.m_DeferredEvents->Push(text.Text());
}

bool CClientItemReceiver::EquipInBags(CAccountChar& character, CItemObject& object, int16_t position) {
    // A new bridge for each equip, so its mirrors start from the records as they are now.
    CEquipBridge bridge(character);
    bridge.SetContext(m_Client.m_nContextLow, m_Client.m_nContextHigh);
    return bridge.Equip(object, position);
}

void CClientItemReceiver::OnGameEquipOK(uint32_t charId, uint32_t slot, uint32_t objectId) {
    m_Client.m_PendingRequests &= ~PENDING_EQUIP;
    const int16_t position = int16_t(slot);
    CAccountChar* character = FindReplyChar(charId, "OnGameEquipOK");
    CItemObject* object = character ? FindReplyObject(*character, objectId, "OnGameEquipOK") : nullptr;
    if (!object) return;
    const int tab = object->GetBagTab();
    uint32_t previous = 0;
    // The object that held the place has to be noted before the equip, which replaces the bag
    // maps; neither the old entry nor this iterator can be counted on afterwards.
    auto at = character->m_BagTabs[tab].find(position);
    if (at != character->m_BagTabs[tab].end() && at->second != objectId) previous = at->second;
    // If the equip fails, nothing has been changed, and the screens get no event from this
    // handler.
    if (!EquipInBags(*character, *object, position)) return;
    // Stackable objects put on a stack of their kind are joined with every other stack of it.
    if (tab >= 15 && previous != 0) {
        auto p = character->m_Inventory.find(previous);
        const int32_t itemId = p != character->m_Inventory.end() ? p->second.GetItemId() : -1;
        // Places below 100 are equipment positions, so only stacks lying in the bag itself are
        // considered. With object 500 as the previous one, object 501 of the same item at place
        // 120 with count 30 is sent for joining, while one with count 99 is passed over.
        for (const auto& [place, id] : character->m_BagTabs[tab]) {
            auto o = character->m_Inventory.find(id);
            if (o == character->m_Inventory.end() || id == previous || place < 100) continue;
            if (o->second.GetItemId() != itemId || o->second.GetCount() >= kStackLimit) continue;
            // One bit stands for all the stack requests sent by this loop.
            m_Client.m_PendingRequests |= PENDING_STACK;
            m_Client.SendStackUpItem(previous, id);
        }
    }
    // Done after the equip has been written back, and only when the reply was for the selected
    // character.
    if (tab == 12 && SYSTEMINFO && character == SYSTEMINFO->m_Account.GetSelectedChar())
        character->m_Display[1] = SYSTEMINFO->GetOwnEmblem(1);
    PushEvent(ITEMEVENT_EQUIP_OK, {int32_t(charId), position, objectId});
}

void CClientItemReceiver::OnGameUnloadOK(uint32_t charId, uint32_t slot, uint32_t position,
                                         uint32_t objectId) {
    m_Client.m_PendingRequests &= ~PENDING_UNLOAD;
    // By the way they are used, slot is the place the object moves to and position is the one it
    // leaves.
    const int16_t newPosition = int16_t(slot);
    const int16_t oldPosition = int16_t(position);
    ORVO_Print("OnGameUnloadOK %d<->%d", newPosition, oldPosition);
    CAccountChar* character = FindReplyChar(charId, "OnGameUnloadOK");
    CItemObject* object = character ? FindReplyObject(*character, objectId, "OnGameUnloadOK") : nullptr;
    if (!object) return;
    // Read before SetPosition overwrites it. The bag entry is erased under this recorded place and
    // not under the old position from the message.
    const int16_t previous = object->GetBagPosition();
    SetPosition(*object, newPosition);
    // From tab 12 up an object fills one slot, the one it leaves. Below that it may cover several,
    // and all slots in its mask are emptied: a mask of 6 clears slots 1 and 2.
    if (object->GetBagTab() > 11) {
        SetEquipSlot(*character, oldPosition, 0);
    } else {
        const uint16_t mask = EquipMask(object->GetItemId());
        for (int i = 0; i < kEquipSlotCount; ++i)
            if (mask & (1u << i)) SetEquipSlot(*character, i, 0);
    }
    CBagSlotMap& bag = character->m_BagTabs[object->GetBagTab()];
    // The erase must come before the new entry is written: if both places were the same, the other
    // order would delete the object's only entry.
    bag.erase(previous);
    bag[newPosition] = objectId;
    PushEvent(ITEMEVENT_UNLOAD_OK, {int32_t(charId), newPosition, oldPosition, objectId});
}

void CClientItemReceiver::OnGameOpenPackageOK(uint32_t charId, uint32_t objectId) {
    m_Client.m_PendingRequests &= ~PENDING_OPEN;
    CAccountChar* character = FindReplyChar(charId, "OnGameOpenPackageOK");
    CItemObject* object = character ? FindReplyObject(*character, objectId, "OnGameOpenPackageOK") : nullptr;
    if (!object) return;
    object->m_Record[kRecordOpened] = 1;
    if (object->GetBagTab() < 12) {
        // For tabs 0 to 11 the opening sets the object's date to the local time now; objects of
        // higher tabs are only marked as opened.
        SetDate(*object, OleDate(platform::LocalNow()));
        const uint8_t kind = uint8_t(object->GetKind());
        if (kind != 100 && kind != 101 && !object->m_Values.empty()) {
            auto v = object->m_Values.begin();
            const int32_t first = *v;
            // The iterator is moved on only when a second value exists. With a single value the
            // box is told a count of 1 and gets 0 as the second.
            const int32_t second = object->m_Values.size() >= 2 ? *++v : 0;
            m_Client.m_pItemScreens->ShowItemAttributeBox(
                object->GetItemId(), object->m_Values.size() >= 2 ? 2 : 1, first, second);
        }
    }
    PushEvent(ITEMEVENT_OPEN_PACKAGE_OK, {int32_t(charId), objectId});
}

void CClientItemReceiver::OnGameMoveItemOK(uint32_t charId, uint32_t position1, uint32_t object1,
                                           uint32_t position2, uint32_t object2) {
    m_Client.m_PendingRequests &= ~PENDING_MOVE;
    const int16_t p1 = int16_t(position1);
    const int16_t p2 = int16_t(position2);
    CAccountChar* character = FindReplyChar(charId, "OnGameMoveItemOK");
    CItemObject* second = character ? FindReplyObject(*character, object2, "OnGameMoveItemOK") : nullptr;
    // Object 2 is the one that has to exist; object 1 may be 0, which means that place 1 ends up
    // empty.
    if (!second) return;
    CBagSlotMap& bag = character->m_BagTabs[second->GetBagTab()];
    // Both places are emptied before either is filled, so a swap leaves no old entry and place 1
    // stays free when object 1 is 0.
    bag.erase(p1);
    bag.erase(p2);
    if (object1 != 0) bag[p1] = object1;
    bag[p2] = object2;
    auto first = character->m_Inventory.find(object1);
    if (object1 != 0 && first != character->m_Inventory.end()) SetPosition(first->second, p1);
    SetPosition(*second, p2);
    // Places below 100 are equipment. Taking object 77 from place 3 to an empty place 104 comes as
    // p1 = 3, object1 = 0, p2 = 104, object2 = 77: slot 3 is set to 0 and no slot is set for p2.
    if (p1 < 100) SetEquipSlot(*character, p1, object1);
    if (p2 < 100) SetEquipSlot(*character, p2, object2);
    PushEvent(ITEMEVENT_MOVE_ITEM_OK, {int32_t(charId), p1, object1, p2, object2});
}

void CClientItemReceiver::OnGameSeparateItemOK(uint32_t charId, uint32_t objectId, uint32_t count,
                                               const uint8_t* record, const uint8_t* values) {
    m_Client.m_PendingRequests &= ~PENDING_SEPARATE;
    CAccountChar* character = FindReplyChar(charId, "OnGameSeparateItemOK");
    CItemObject* object = character ? FindReplyObject(*character, objectId, "OnGameSeparateItemOK") : nullptr;
    if (!object || !record) return;
    // The count in the reply is what stays on the original stack; the part split off comes as a
    // full record with its own id.
    Block_WriteU16(object->m_Record, kRecordCount, uint16_t(count));
    CItemObject created = BuildObject(record, values);
    // The new object goes into the tab of the original, which FindReplyObject has checked; only
    // the position is taken from the new record.
    CBagSlotMap& bag = character->m_BagTabs[object->GetBagTab()];
    bag.erase(created.GetBagPosition());
    bag[created.GetBagPosition()] = created.GetObjectId();
    character->m_Inventory.emplace(created.GetObjectId(), created);
    CDeferredEventText text(ITEMEVENT_SEPARATE_ITEM_OK);
    text.Int(int32_t(charId)).UInt(objectId).Int(int16_t(count));
    const size_t n = record[kRecordValueCount];
    for (size_t i = 0; values != nullptr && i < n; ++i) text.Int(Block_ReadU16(values, 2 * i));
    m_Client.m_DeferredEvents->Push(text.Text(), std::make_unique<CItemObject>(record));
}

void CClientItemReceiver::OnGameStackUpItemOK(uint32_t charId, uint32_t object1, uint32_t count1,
                                              uint32_t object2, uint32_t count2) {
    m_Client.m_PendingRequests &= ~PENDING_STACK;
    CAccountChar* character = FindReplyChar(charId, "OnGameStackUpItemOK");
    if (!character) return;
    auto first = character->m_Inventory.find(object1);
    // An unknown first object is printed but doesn't end the handler: the second count is still
    // written and the event still pushed.
    if (first == character->m_Inventory.end()) {
        ORVO_Print("No this object in selected character, from OnGameStackUpItemOK.ObjID is %d\n",
                   int32_t(object1));
    } else if (uint16_t(count1) == 0) {
        // A first stack with nothing left is taken out of the game's lists: with counts 0 and 80,
        // object 1 disappears and object 2 holds 80. Its bag entry goes first because the object
        // is needed to find it.
        RemoveFromBag(*character, first->second);
        character->m_Inventory.erase(first);
    } else {
        Block_WriteU16(first->second.m_Record, kRecordCount, uint16_t(count1));
    }
    auto second = character->m_Inventory.find(object2);
    if (second != character->m_Inventory.end())
        Block_WriteU16(second->second.m_Record, kRecordCount, uint16_t(count2));
    PushEvent(ITEMEVENT_STACK_UP_ITEM_OK,
              {int32_t(charId), object1, int16_t(count1), object2, int16_t(count2)});
}

void CClientItemReceiver::OnGameItemTimeout(uint32_t charId, uint32_t objectId, uint32_t value) {
    m_Client.m_PendingRequests &= ~PENDING_STACK;
    CAccountChar* character = FindReplyChar(charId, "OnGameItemTimeOut");
    if (!character) return;
    // Looks in the whole inventory, so an object in no bag is found too. It is only marked as
    // expired and stays where it is, and the event is pushed even when the id is unknown.
    auto it = character->m_Inventory.find(objectId);
    if (it != character->m_Inventory.end()) it->second.m_Record[kRecordExpired] = 1;
    PushEvent(ITEMEVENT_ITEM_TIME_OUT, {int32_t(charId), objectId, value});
}

// ---- Use replies, told at once ----

void CClientItemReceiver::OnGameUseItemOK(uint32_t charId, uint32_t objectId) {
    m_Client.m_PendingRequests &= ~PENDING_USE;
    TellUseReply(*m_Client.m_pItemScreens, false, ITEMEVENT_USE_ITEM_OK, {int32_t(charId), objectId});
}

void CClientItemReceiver::OnGameUseItemError(uint32_t charId, uint32_t objectId, uint32_t code) {
    m_Client.m_PendingRequests &= ~PENDING_USE;
    TellUseReply(*m_Client.m_pItemScreens, false, ITEMEVENT_USE_ITEM_ERROR,
                 {int32_t(charId), objectId, code});
}

void CClientItemReceiver::OnGameUseItemToCharOK(uint32_t charId, uint32_t objectId, uint32_t target) {
    m_Client.m_PendingRequests &= ~PENDING_USE_TO_CHAR;
    TellUseReply(*m_Client.m_pItemScreens, true, ITEMEVENT_USE_TO_CHAR_OK,
                 {int32_t(charId), objectId, target});
}

void CClientItemReceiver::OnGameUseItemToCharError(uint32_t charId, uint32_t objectId, uint32_t target,
                                                   uint32_t code) {
    m_Client.m_PendingRequests &= ~PENDING_USE_TO_CHAR;
    TellUseReply(*m_Client.m_pItemScreens, true, ITEMEVENT_USE_TO_CHAR_ERROR,
                 {int32_t(charId), objectId, target, code});
}

// ---- Money ----

void CClientItemReceiver::OnGameStarPointUpdate(uint32_t charId, int32_t change) {
    if (!SYSTEMINFO || int32_t(charId) == -1) return;
    CAccountChar* character = SYSTEMINFO->m_Account.FindChar(int32_t(charId));
    if (!character) return;
    // The number is a change to be added and not a new total.
    character->AddStarPoints(change);
    // The loaded screens are checked before their stage is asked for. In any other stage the
    // points are still stored, just not redrawn from here.
    if (m_Client.m_pItemScreens->IsGuiLoaded() && m_Client.m_pItemScreens->GetMainStage() == 7)
        m_Client.m_pItemScreens->RefreshMoney();
}

void CClientItemReceiver::OnGameCommonError(uint32_t code) {
    // The common error answers the set request in flight; without one, a purchase in flight is
    // what it answers (the server could not keep it), which ends as a failed purchase: left
    // pending, the shop would wait for an answer that never comes.
    const uint32_t sets = PENDING_SET_SEPARATE | PENDING_SET_COMBINE;
    const bool purchase =
        (m_Client.m_PendingRequests & sets) == 0 && (m_Client.m_PendingRequests & PENDING_BUY) != 0;
    // When a set request and a purchase are both pending, only the set bits are cleared and the
    // purchase goes on waiting for its own answer.
    m_Client.m_PendingRequests &= ~(sets | (purchase ? uint32_t(PENDING_BUY) : 0u));
    if (purchase) {
        const CAccountChar* selected = SYSTEMINFO ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
        // The error names no item, so the item id is 0, and the character is -1 when none is
        // selected.
        PushEvent(ITEMEVENT_BUY_ITEM_ERROR,
                  {selected ? int32_t(selected->GetCharacterNumber()) : -1, 0, kBuyErrorCommon});
    }
    // Texts 120 to 130 name the codes; another code shows the unknown error's text.
    m_Client.m_pItemScreens->ShowMessage(code <= 10 ? 120 + code : 121);
}

void CClientItemReceiver::OnGameMoney(uint32_t money) {
    // The number is put into the line here; the line is never a format.
    const std::string line = "The request money is " + std::to_string(int32_t(money)) + ".";
    // Widening character by character is enough, since the line holds only ASCII text and digits.
    std::u16string wide(line.begin(), line.end());
    m_Client.m_pItemScreens->AddSystemChatLine(wide.c_str());
}

void CClientItemReceiver::OnGameSelfBalance(int32_t balance, int32_t starPoints, uint32_t stars) {
    // The menu below is told the numbers even when there is no account to store them in.
    if (SYSTEMINFO) SYSTEMINFO->m_Account.ApplySelfBalance(balance, starPoints, int32_t(stars));
    m_Client.m_pItemScreens->Notify(ITEMSCREEN_MENU,
                                    DirectEvent(ITEMEVENT_SELF_BALANCE, {balance, starPoints, stars}));
}

// ---- Set items ----

void CClientItemReceiver::OnSeparateItemOK(uint32_t setObject, int32_t count, const uint8_t* parts) {
    m_Client.m_PendingRequests &= ~PENDING_SET_SEPARATE;
    CAccountChar* selected = SYSTEMINFO ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
    // Without a selected character this is an empty iterator that must not be compared; the test
    // below checks the character first for that reason.
    auto set = selected ? selected->m_Inventory.find(setObject) : CItemObjectMap::iterator();
    if (!selected || set == selected->m_Inventory.end()) {
        ORVO_Print("No this object in selected character, from OnSeparateItemOK.SetObjID is %d\n",
                   int32_t(setObject));
        return;
    }
    // The bag entry is removed while the set object still exists, since its tab and id are read
    // from it.
    RemoveFirstEntryOf(*selected, set->second);
    selected->m_Inventory.erase(set);
    // Each part is a record followed by two 16-bit values. With the 144-byte record the step is
    // 148 bytes, so the third part starts at byte 296.
    constexpr size_t kPartSize = kItemObjectRecordSize + 4;
    for (int32_t i = 0; parts != nullptr && i < count; ++i) {
        const uint8_t* part = parts + kPartSize * size_t(i);
        CItemObject object(part);
        // The count byte only tells whether there are values at all. Both places are then read,
        // and a 0 in one of them means no value.
        if (part[kRecordValueCount] != 0)
            for (size_t v = 0; v < 2; ++v) {
                const uint16_t value = Block_ReadU16(part, kItemObjectRecordSize + 2 * v);
                if (value != 0) object.m_Values.insert(value);
            }
        AddToBags(*selected, object);
    }
    // The inventory is already up to date at this point; only the telling of the screens depends
    // on their being loaded.
    if (!m_Client.m_pItemScreens->IsGuiLoaded()) return;
    m_Client.m_pItemScreens->ClearWait(kGuiWaitItem);
    if (m_Client.m_pItemScreens->IsScreenActive(ITEMSCREEN_CLOTH))
        m_Client.m_pItemScreens->Notify(ITEMSCREEN_CLOTH,
                                        DirectEvent(ITEMEVENT_SEPARATE_SET_OK, {setObject, count}));
}

void CClientItemReceiver::OnCombineItemOK(const uint8_t* record, const uint8_t* usedObjects,
                                          const uint8_t* values) {
    m_Client.m_PendingRequests &= ~PENDING_SET_COMBINE;
    CAccountChar* selected = SYSTEMINFO ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
    if (!selected || !record || !usedObjects) return;
    CItemScreenEvent e;
    e.type = ITEMEVENT_COMBINE_SET_OK;
    for (size_t i = 0; i < kEquipSlotCount; ++i) {
        const uint32_t id = Block_ReadU32(usedObjects, 4 * i);
        // The id is added before the test for 0, so the event has one field for each equipment
        // slot and field i belongs to slot i.
        e.fields.push_back(id);
        if (id == 0) continue;
        auto part = selected->m_Inventory.find(id);
        if (part == selected->m_Inventory.end() || !InBag(part->second.GetBagTab())) {
            ORVO_Print("No this object in selected character, from OnCombineItemOK.ObjID is %d\n",
                       int32_t(id));
            return;
        }
        // The bag entry goes before the inventory entry, because its tab and id are read from the
        // part that the next line destroys.
        RemoveFirstEntryOf(*selected, part->second);
        selected->m_Inventory.erase(part);
    }
    CItemObject object = BuildObject(record, values);
    AddToBags(*selected, object);
    if (!m_Client.m_pItemScreens->IsGuiLoaded()) return;
    m_Client.m_pItemScreens->ClearWait(kGuiWaitItem);
    // The local object outlives the direct Notify below, so a pointer to it is enough here.
    e.record = &object;
    e.values.assign(object.m_Values.begin(), object.m_Values.end());
    if (m_Client.m_pItemScreens->IsScreenActive(ITEMSCREEN_CLOTH))
        m_Client.m_pItemScreens->Notify(ITEMSCREEN_CLOTH, e);
}
