// What the backpack, the waiting room's pickers and the other item screens ask of a character's items:
// opening a wrapped object, putting an object into a worn or quick slot and taking it back, moving it in its
// tab, splitting and joining stacks, using cards and tickets (also on another character), renewing a
// worn-out object for a number of days, coordination sets, the chat's question for the account's
// money, and finding a character by name.
//
// Each request acts on the session's own character only and on objects it owns; the answer is
// the success message with the new arrangement, or the error message with a code, and nothing
// changes on an error. Positions below 100 are worn slots (17 to 19 of tab 15 the quick slots),
// 100 and above the bag; an object never leaves its tab, and a stack holds at most 99.

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iterator>
#include <set>

#include "platform/Clock.h"
#include "server/GameServerState.h"
#include "server/ServerRooms.h"

namespace orvoserver {

namespace {

// Item error codes of the game.
constexpr int16_t kItemMissing = 2;
constexpr int16_t kWrongPosition = 4;
constexpr int16_t kObjectMissing = 6;
constexpr int16_t kTooMany = 6;
constexpr int16_t kInUse = 12;
constexpr int16_t kNoFunds = 1;
constexpr int16_t kNotWornOut = 4;
constexpr uint32_t kFound = 0, kNoSuchPlayer = 1;
// The common error's codes (game texts 120 and up).
constexpr uint32_t kCommonNoSet = 5, kCommonNoObject = 6;

constexpr int16_t kFirstBagPosition = 100;
constexpr uint16_t kFullStack = 99;
constexpr uint8_t kQuickSlotTab = 15;
constexpr int16_t kFirstQuickSlot = 17, kLastQuickSlot = 19;

// The repair price factor by grade row ((1 + the pluses of the object's bonuses) / 2, the last
// row for totals beyond it) and payment kind (0 star points, 1 full stars, 2 coins, 3 none).
constexpr float kRepairFactors[4][4] = {
    {1.0f, 1.0f, 0.5f, 0.0f}, {1.0f, 2.0f, 1.0f, 0.0f}, {1.0f, 6.0f, 3.0f, 0.0f}, {1.0f, 20.0f, 10.0f, 0.0f}};

// Card effects on the character, by item id: its money, its manner, its training.
constexpr int32_t kStarPointCard = 8500;
constexpr int32_t kStarPointsPerCard = 6000;
constexpr int32_t kStarPointsPerStar = 30000;
struct CardAmount {
    uint32_t item;
    uint16_t amount;
};
constexpr CardAmount kEmptyStarCards[] = {{8501, 1},  {8502, 3},  {8508, 10},
                                          {8509, 20}, {8510, 50}, {8511, 99}};
constexpr CardAmount kFullStarCards[] = {{8515, 1}, {8516, 5}, {8517, 10}};
constexpr uint32_t kMannerResetCard = 8503, kMannerDownCard = 8506, kMannerUpCard = 8507;
constexpr int32_t kDefaultManner = 50, kMannerDown = -5, kMannerUp = 1, kMannerBound = 1000;
// The training cards: four of each body part (heart, brain, leg, foot) from its first id, giving
// these amounts in the order of their ids.
constexpr uint32_t kFirstTrainingCard[kBodyParts] = {8520, 8530, 8540, 8550};
constexpr uint32_t kTrainingAmounts[] = {500, 1000, 5000, 10000};

uint16_t AmountOf(const CardAmount* cards, size_t n, uint32_t item) {
    for (size_t i = 0; i < n; ++i)
        if (cards[i].item == item) return cards[i].amount;
    return 0;
}

constexpr double kSecondsPerDay = 86400.0;

// Now as an automation date (days from 1899-12-30) in local time, as the client reads it.
double LocalOleDateNow() {
    const std::time_t now = std::time_t(platform::SystemClock().CalendarSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    return 25569.0 + double(timegm(&local)) / kSecondsPerDay;
}

// The seconds a timed object has left at `now`: all of its days while wrapped (or with no known
// start), none once worn out.
int64_t SecondsLeft(const ItemObject& object, double now) {
    const double whole = double(object.days) * kSecondsPerDay;
    if (object.expired) return 0;
    if (!object.started || object.startDate <= 1.0) return int64_t(whole);
    return int64_t(std::clamp(whole - (now - object.startDate) * kSecondsPerDay, 0.0, whole));
}

// The time of a part separated from `set` at `now`: its own duration with the time it had left
// when the set started, less what the set has run since.
void PartTime(const ItemObject& set, const SetPart& part, double now, ItemObject& object) {
    object.started = 1;
    object.startDate = now;
    if (part.leftSeconds < 0) {
        object.days = set.days;
        object.startDate = set.startDate;
        object.started = set.started;
        object.expired = set.expired;
        return;
    }
    object.days = part.days;
    if (part.days == 0) return;
    const double ran = set.startDate > 1.0 ? std::max(0.0, (now - set.startDate) * kSecondsPerDay) : 0.0;
    const double left = std::max(0.0, double(part.leftSeconds) - ran);
    object.expired = set.expired || left <= 0.0 ? 1 : 0;
    object.startDate = now - (double(part.days) * kSecondsPerDay - left) / kSecondsPerDay;
}

// The body part a training card trains, -1 for another item.
int TrainingPartOf(uint32_t item) {
    for (int part = 0; part < kBodyParts; ++part)
        if (item >= kFirstTrainingCard[part] && item < kFirstTrainingCard[part] + std::size(kTrainingAmounts))
            return part;
    return -1;
}

bool IsBagPosition(int32_t position) {
    return position >= kFirstBagPosition && position <= INT16_MAX;
}

// A slot an object of its tab may be worn or put in: the quick slots for tab 15, slot 13 for
// tab 13, slots 14 to 16 for tab 14, and for a garment or an emblem the slot of its tab (the
// wardrobe, the shops and the emblem screen put it there; another slot would dress the figure
// in a place the item does not fill).
bool IsSlotOf(uint8_t tab, int32_t slot) {
    if (tab == kQuickSlotTab) return slot >= kFirstQuickSlot && slot <= kLastQuickSlot;
    if (tab == 13) return slot == 13;
    if (tab == 14) return slot >= 14 && slot <= 16;
    return IsWornSlot(tab, slot);
}

}  // namespace

// ---- Lookups ----

ItemObject* ServerItems::OwnObject(CharacterState& character, uint32_t objectId) {
    for (ItemObject& object : character.items)
        if (object.objectId == objectId) return &object;
    return nullptr;
}

ItemObject* ServerItems::ObjectAt(CharacterState& character, uint8_t tab, int32_t position) {
    for (ItemObject& object : character.items)
        if (object.tab == tab && object.position == position) return &object;
    return nullptr;
}

// ---- Slots ----

void ServerItems::OnEquipItem(Client& client, const Request& request) {
    CharacterState* c = client.session->character;
    const uint32_t objectId = request.U32(1);
    const int32_t slot = int32_t(request.Int(2));
    ItemObject* object = c ? OwnObject(*c, objectId) : nullptr;
    const uint32_t characterId = c ? c->info.id : 0;
    auto refuse = [&](int16_t code) {
        m_server.Send(client, 0x800F, {I(characterId), I(slot), I(objectId), I(code)});
    };
    if (!object) return refuse(kObjectMissing);
    if (!IsBagPosition(object->position) || !IsSlotOf(object->tab, slot)) return refuse(kWrongPosition);
    // A garment is worn once unwrapped (its time then runs) and while its time lasts.
    if (object->tab < kEquipSlots && (!object->started || object->expired)) return refuse(kWrongPosition);
    // What was worn there takes the bag place the object leaves.
    if (ItemObject* worn = ObjectAt(*c, object->tab, slot)) worn->position = object->position;
    object->position = int16_t(slot);
    m_server.Keep(*c);
    m_server.m_log.Line("user %u: character %u wears object %u (item %u) in slot %d", client.session->userId,
                        characterId, objectId, object->item, slot);
    if (IsMoveTab(object->tab))
        m_server.m_log.Line("user %u: character %u put move %u into slot %d", client.session->userId,
                            characterId, object->item, slot);
    m_server.Send(client, 0x800C, {I(characterId), I(slot), I(objectId)});
    // The room's figure of the player wears it too (the room's equipment pickers change it there).
    if (object->tab < kEquipSlots) m_server.m_roomPart->SendPlayerUpdate(*client.session);
}

// Opening a wrapped object starts it (the record's started flag, which the client reads as
// opened); once only.
void ServerItems::OnOpenPackage(Client& client, const Request& request) {
    CharacterState* c = m_server.SelectedCharacter(*client.session);
    const uint32_t objectId = request.U32(1);
    ItemObject* object = c ? OwnObject(*c, objectId) : nullptr;
    if (!object || object->started) {
        m_server.Send(client, 0x8011, {I(c ? c->info.id : 0), I(objectId)});
        return;
    }
    object->started = 1;
    object->startDate = LocalOleDateNow();
    m_server.Keep(*c);
    m_server.Send(client, 0x800E, {I(c->info.id), I(objectId)});
}

void ServerItems::OnUnloadItem(Client& client, const Request& request) {
    CharacterState* c = client.session->character;
    const int32_t target = int32_t(request.Int(1));
    const int32_t slot = int32_t(request.Int(2));
    const uint32_t characterId = c ? c->info.id : 0;
    auto refuse = [&](int16_t code) { m_server.Send(client, 0x8010, {I(characterId), I(slot), I(code)}); };
    if (!c) return refuse(kObjectMissing);
    ItemObject* object = nullptr;
    for (ItemObject& o : c->items)
        if (o.position == slot && IsSlotOf(o.tab, slot)) object = &o;
    if (!object) return refuse(kObjectMissing);
    if (!IsBagPosition(target) || ObjectAt(*c, object->tab, target)) return refuse(kWrongPosition);
    object->position = int16_t(target);
    m_server.Keep(*c);
    m_server.m_log.Line("user %u: object %u taken from slot %d to %d", client.session->userId,
                        object->objectId, slot, target);
    // The new bag position first, then the slot it left, as the client reads them.
    m_server.Send(client, 0x800D, {I(characterId), I(target), I(slot), I(object->objectId)});
    if (object->tab < kEquipSlots) m_server.m_roomPart->SendPlayerUpdate(*client.session);
}

// ---- Repairing ----

// The repair price of a worn-out object: the renewal its item lists for the chosen days, in the
// payment kind of its first renewal, times the factor of the object's grade (the pluses of its
// bonuses) for that kind, rounded toward zero as the wardrobe shows it.
float ServerItems::RepairFactor(const ItemObject& object, uint8_t kind) const {
    // Each bonus id counts once, as the client keeps them.
    int32_t total = 0;
    for (uint16_t bonus : std::set<uint16_t>(object.bonuses.begin(), object.bonuses.end())) {
        const auto plus = m_server.m_data.bonusPlus.find(bonus);
        if (plus != m_server.m_data.bonusPlus.end()) total += plus->second;
    }
    const int row = std::clamp((1 + total) / 2, 0, 3);
    return kind < 4 ? kRepairFactors[row][kind] : 0.0f;
}

// The client names the object, the payment kind, the days and the factor it showed; the price is
// the server's own, and a kind or factor other than the server's is refused.
void ServerItems::OnFixItem(Client& client, const Request& request) {
    Session& session = *client.session;
    CharacterState* c = session.character;
    const uint32_t objectId = request.U32(1);
    const uint32_t factorBits = request.U32(2);
    const uint16_t days = uint16_t(request.Int(3));
    const uint8_t kind = uint8_t(request.Int(4));
    const uint32_t characterId = c ? c->info.id : 0;
    auto refuse = [&](int16_t code, const char* why) {
        m_server.m_log.Line("user %u: repair of object %u refused: %s", session.userId, objectId, why);
        m_server.Send(client, 0x8035, {I(characterId), I(objectId), I(code)});
    };
    ItemObject* object = c ? OwnObject(*c, objectId) : nullptr;
    if (!object) return refuse(kObjectMissing, "no such object");
    if (!object->expired) return refuse(kNotWornOut, "not worn out");
    const auto info = m_server.m_data.items.find(object->item);
    if (info == m_server.m_data.items.end() || info->second.repairs.empty())
        return refuse(kItemMissing, "the item has no repair price");
    const uint8_t listedKind = info->second.repairs.front().kind;
    const RepairPrice* price = nullptr;
    for (const RepairPrice& p : info->second.repairs)
        if (p.kind == listedKind && p.days == days) price = &p;
    if (kind != listedKind) return refuse(kItemMissing, "not the payment kind of its price");
    if (!price) return refuse(kItemMissing, "no repair for that many days");
    const float factor = RepairFactor(*object, listedKind);
    uint32_t bits = 0;
    std::memcpy(&bits, &factor, sizeof bits);
    if (factorBits != bits) return refuse(kItemMissing, "not the price factor of the object's grade");
    const int64_t cost = int64_t(float(price->amount) * factor);
    int64_t funds = kind == kPriceCoins   ? session.account->balance
                    : kind == kPriceStars ? c->stars
                                          : c->starPoints;
    if (funds < cost) return refuse(kNoFunds, "not enough money");
    funds -= cost;
    if (kind == kPriceCoins)
        session.account->balance = int32_t(funds);
    else if (kind == kPriceStars)
        c->stars = uint16_t(funds);
    else
        c->starPoints = int32_t(funds);
    object->expired = 0;
    object->started = 1;
    object->days = days;
    object->startDate = LocalOleDateNow();
    // A set's parts are renewed with it: each has the days paid for, from now.
    for (SetPart& part : object->parts)
        if (part.leftSeconds >= 0 && part.days != 0) {
            part.days = std::max(part.days, days);
            part.leftSeconds = int64_t(days) * int64_t(kSecondsPerDay);
        }
    m_server.Keep(*session.account);
    m_server.Keep(*c);
    m_server.m_log.Line("user %u: character %u: object %u repaired for %u days at %lld %s", session.userId,
                        characterId, objectId, unsigned(days), static_cast<long long>(cost),
                        PriceKindName(kind));
    m_server.Send(client, 0x8034,
                  {I(characterId), I(objectId), I(kind), I(days), I(cost), I(funds), D(object->startDate)});
}

// ---- Moving, splitting, joining ----

void ServerItems::OnMoveItem(Client& client, const Request& request) {
    CharacterState* c = client.session->character;
    const uint32_t objectId = request.U32(1);
    const int32_t target = int32_t(request.Int(2));
    ItemObject* object = c ? OwnObject(*c, objectId) : nullptr;
    const uint32_t characterId = c ? c->info.id : 0;
    auto refuse = [&](int16_t code) { m_server.Send(client, 0x8014, {I(characterId), I(target), I(code)}); };
    if (!object) return refuse(kObjectMissing);
    const bool inBag = IsBagPosition(object->position), toBag = IsBagPosition(target);
    const bool inSlot = IsSlotOf(object->tab, object->position), toSlot = IsSlotOf(object->tab, target);
    // Within the bag, or among the quick slots; the other ways are equip and unload. Special
    // moves (tabs 13 and 14) move between their owned cells and their slots alike.
    const bool moveBag = object->tab == 13 || object->tab == 14;
    if (moveBag ? !(toBag || toSlot)
                : !(inBag && toBag) && !(inSlot && toSlot && object->tab == kQuickSlotTab))
        return refuse(kWrongPosition);
    const int16_t source = object->position;
    ItemObject* other = ObjectAt(*c, object->tab, target);
    if (other == object) return refuse(kWrongPosition);
    if (other) other->position = source;
    object->position = int16_t(target);
    m_server.Keep(*c);
    m_server.Send(client, 0x8013,
                  {I(characterId), I(source), I(other ? other->objectId : 0), I(target), I(objectId)});
}

void ServerItems::OnSeparateItem(Client& client, const Request& request) {
    CharacterState* c = client.session->character;
    const uint32_t objectId = request.U32(1);
    const int32_t target = int32_t(request.Int(2));
    const uint16_t count = uint16_t(request.Int(3));
    ItemObject* object = c ? OwnObject(*c, objectId) : nullptr;
    const uint32_t characterId = c ? c->info.id : 0;
    auto refuse = [&](int16_t code) {
        m_server.Send(client, 0x8019, {I(characterId), I(objectId), I(count), I(code)});
    };
    if (!object) return refuse(kObjectMissing);
    if (count == 0 || count >= object->count) return refuse(kTooMany);
    if (!IsBagPosition(target) || ObjectAt(*c, object->tab, target)) return refuse(kWrongPosition);
    ItemObject part = *object;
    part.objectId = m_server.m_nextObjectId++;
    part.count = count;
    part.position = int16_t(target);
    object->count = uint16_t(object->count - count);
    const uint16_t left = object->count;
    c->items.push_back(part);
    m_server.Keep(*c);
    const std::vector<uint8_t> record = ItemObjectRecord(part), values = ItemValues(part);
    m_server.Send(client, 0x8017,
                  {I(characterId), I(objectId), I(left), P(record.data()),
                   P(values.data(), int64_t(values.size() / 2))});
}

void ServerItems::OnStackUpItem(Client& client, const Request& request) {
    CharacterState* c = client.session->character;
    const uint32_t fromId = request.U32(1);
    const uint32_t intoId = request.U32(2);
    ItemObject* from = c ? OwnObject(*c, fromId) : nullptr;
    ItemObject* into = c ? OwnObject(*c, intoId) : nullptr;
    const uint32_t characterId = c ? c->info.id : 0;
    auto refuse = [&](int16_t code) { m_server.Send(client, 0x801A, {I(characterId), I(fromId), I(code)}); };
    if (!from || !into) return refuse(kObjectMissing);
    if (from == into || from->item != into->item || from->tab != into->tab) return refuse(kWrongPosition);
    if (into->count >= kFullStack) return refuse(kTooMany);
    const uint16_t moved = std::min<uint16_t>(from->count, uint16_t(kFullStack - into->count));
    into->count = uint16_t(into->count + moved);
    from->count = uint16_t(from->count - moved);
    const uint16_t left = from->count, total = into->count;
    m_server.Keep(*c);
    if (left == 0)
        c->items.erase(std::find_if(c->items.begin(), c->items.end(),
                                    [&](const ItemObject& o) { return o.objectId == fromId; }));
    m_server.Send(client, 0x8018, {I(characterId), I(fromId), I(left), I(intoId), I(total)});
}

// ---- Coordination sets ----

// The first free bag position of a tab: the wanted one when it is free, else from 100 up.
int16_t ServerItems::FreeBagPosition(CharacterState& c, uint8_t tab, int64_t wanted) {
    if (IsBagPosition(int32_t(std::clamp<int64_t>(wanted, 0, INT16_MAX))) &&
        !ObjectAt(c, tab, int32_t(wanted)))
        return int16_t(wanted);
    int16_t position = kFirstBagPosition;
    while (ObjectAt(c, tab, position)) ++position;
    return position;
}

// A set is composed of one object of each of its parts, each in the slot of its part's item (the
// slot its tab names), in the bag, unwrapped and with time left; the parts go, and the set comes,
// wrapped, with the parts' bonuses, into the wanted place of its tab (or the first free one).
// Each part keeps the time it had left, which stands still while the set is wrapped; the set
// shows the days of its part with the least (none when no part has a duration). A request that
// breaks a rule is answered with the common error, and nothing changes.
void ServerItems::OnCombineSet(Client& client, const Request& request) {
    CharacterState* c = client.session->character;
    const uint32_t setId = request.U32(0);
    const uint8_t* named = request.Bytes(2);
    auto refuse = [&](uint32_t code, const char* why) {
        m_server.m_log.Line("user %u: set %u not composed: %s", client.session->userId, setId, why);
        m_server.Send(client, 0x80DD, {I(code)});
    };
    const auto set = m_server.m_data.items.find(setId);
    if (!c || !named) return refuse(kCommonNoObject, "no character in play");
    if (set == m_server.m_data.items.end() || set->second.setParts.empty())
        return refuse(kCommonNoSet, "no such set");
    const double now = LocalOleDateNow();
    std::array<ItemObject*, kEquipSlots> parts{};
    for (int slot = 0; slot < kEquipSlots; ++slot) {
        const uint32_t id = KOGGet32(named + 4 * slot);
        if (id == 0) continue;
        ItemObject* object = OwnObject(*c, id);
        if (!object || std::count(parts.begin(), parts.end(), object) != 0)
            return refuse(kCommonNoObject, "a part that is not the character's");
        if (object->tab != slot || !IsBagPosition(object->position) || !object->started || object->expired ||
            (object->days != 0 && SecondsLeft(*object, now) == 0))
            return refuse(kCommonNoObject, "a part out of its slot, worn, wrapped or worn out");
        parts[size_t(slot)] = object;
    }
    // Every part of the set, each once.
    std::vector<SetPart> taken;
    int64_t leastLeft = -1;
    for (uint32_t item : set->second.setParts) {
        const auto info = m_server.m_data.items.find(item);
        ItemObject* object = parts[info->second.tab];
        if (!object || object->item != item) return refuse(kCommonNoObject, "a part of the set is missing");
        const int64_t left = object->days != 0 ? SecondsLeft(*object, now) : 0;
        taken.push_back({item, object->bonuses, object->days, left});
        if (object->days != 0 && (leastLeft < 0 || left < leastLeft)) leastLeft = left;
    }
    if (taken.size() != size_t(std::count_if(parts.begin(), parts.end(), [](ItemObject* o) { return o; })))
        return refuse(kCommonNoObject, "an object that is no part of the set");
    std::vector<uint8_t> used(4 * kEquipSlots, 0);
    ItemObject made;
    made.objectId = m_server.m_nextObjectId++;
    made.item = setId;
    made.tab = set->second.tab;
    made.kind = set->second.kind;
    made.days =
        leastLeft < 0
            ? 0
            : uint16_t(std::clamp<int64_t>(
                  (leastLeft + int64_t(kSecondsPerDay) - 1) / int64_t(kSecondsPerDay), 1, UINT16_MAX));
    made.parts = taken;
    for (int slot = 0; slot < kEquipSlots; ++slot) {
        ItemObject* object = parts[size_t(slot)];
        if (!object) continue;
        KOGPut32(&used[4 * size_t(slot)], object->objectId);
        for (uint16_t bonus : object->bonuses)
            if (std::find(made.bonuses.begin(), made.bonuses.end(), bonus) == made.bonuses.end() &&
                made.bonuses.size() < UINT8_MAX)
                made.bonuses.push_back(bonus);
    }
    c->items.erase(std::remove_if(c->items.begin(), c->items.end(),
                                  [&](const ItemObject& o) {
                                      return std::find(parts.begin(), parts.end(), &o) != parts.end();
                                  }),
                   c->items.end());
    made.position = FreeBagPosition(*c, made.tab, request.Int(1));
    c->items.push_back(made);
    m_server.Keep(*c);
    m_server.m_log.Line("user %u: character %u composed set %u (object %u) of %zu parts",
                        client.session->userId, c->info.id, setId, made.objectId, taken.size());
    // The objects used up at 4, the new set's record at 56 and its values after it.
    std::vector<uint8_t> body(56, 0);
    std::copy(used.begin(), used.end(), body.begin() + 4);
    const std::vector<uint8_t> record = ItemObjectRecord(made), values = ItemValues(made);
    body.insert(body.end(), record.begin(), record.end());
    body.insert(body.end(), values.begin(), values.end());
    m_server.SendBody(client, 0x80DC, body);
}

// A set the character unwrapped is separated into its parts again: each with the bonuses it
// had and the time it had left when the set was composed, less the time the set has run since
// it was unwrapped (a part of a set kept before parts kept their time takes the set's), in the
// place of its tab the request names (or the first free one).
void ServerItems::OnSeparateSet(Client& client, const Request& request) {
    CharacterState* c = client.session->character;
    const uint32_t objectId = request.U32(0);
    const uint8_t* places = request.Bytes(1);
    ItemObject* set = c ? OwnObject(*c, objectId) : nullptr;
    auto refuse = [&](uint32_t code, const char* why) {
        m_server.m_log.Line("user %u: object %u not separated: %s", client.session->userId, objectId, why);
        m_server.Send(client, 0x80DD, {I(code)});
    };
    if (!set || !places) return refuse(kCommonNoObject, "no such object");
    if (set->parts.empty() || (set->kind != 'd' && set->kind != 'e')) return refuse(kCommonNoSet, "no set");
    if (!set->started || !IsBagPosition(set->position))
        return refuse(kCommonNoObject, "a set worn or wrapped");
    const ItemObject whole = *set;
    const double now = LocalOleDateNow();
    c->items.erase(c->items.begin() + (set - c->items.data()));
    std::vector<uint8_t> body(16, 0);
    KOGPut16(&body[4], uint16_t(whole.parts.size()));
    KOGPut32(&body[8], whole.objectId);
    for (const SetPart& part : whole.parts) {
        const auto info = m_server.m_data.items.find(part.item);
        ItemObject object;
        object.objectId = m_server.m_nextObjectId++;
        object.item = part.item;
        object.tab = info != m_server.m_data.items.end() ? info->second.tab : whole.tab;
        object.kind = info != m_server.m_data.items.end() ? info->second.kind : 'a';
        PartTime(whole, part, now, object);
        object.bonuses = part.bonuses;
        const int64_t wanted = object.tab < kEquipSlots ? int64_t(KOGGet32(places + 4 * object.tab)) : 0;
        object.position = FreeBagPosition(*c, object.tab, wanted);
        c->items.push_back(object);
        // Each part's record, its first two bonuses and four bytes the client leaves.
        const std::vector<uint8_t> record = ItemObjectRecord(object);
        body.insert(body.end(), record.begin(), record.end());
        for (size_t v = 0; v < 2; ++v) {
            const uint16_t bonus = v < object.bonuses.size() ? object.bonuses[v] : 0;
            body.push_back(uint8_t(bonus));
            body.push_back(uint8_t(bonus >> 8));
        }
        body.resize(body.size() + 4, 0);
    }
    m_server.Keep(*c);
    m_server.m_log.Line("user %u: character %u separated set %u (object %u) into %zu parts",
                        client.session->userId, c->info.id, whole.item, whole.objectId, whole.parts.size());
    m_server.SendBody(client, 0x80DB, body);
}

// The chat's test command asks for the account's money: the answer tells its coins, which the
// chat shows in a line of its own. The value the command carries (0, or minus the number typed
// after it) changes nothing: what an account holds is never the client's to say.
void ServerItems::OnBoxConfirm(Client& client, const Request& request) {
    const Session& session = *client.session;
    m_server.m_log.Line("user %u: asks for its money (value %d): %d coins", session.userId,
                        int32_t(request.U32(0)), session.account->balance);
    m_server.Send(client, 0x80E0, {I(uint32_t(session.account->balance))});
}

// ---- Giving ----

void AddStarPoints(GameServer::CharacterState& c, int32_t change) {
    int64_t points = std::max<int64_t>(int64_t(c.starPoints) + change, 0);
    // Every full star's worth fills an empty star while one is left; without one the points
    // stay at a full star's worth.
    while (points >= kStarPointsPerStar && c.info.emptyStars > 0) {
        points -= kStarPointsPerStar;
        --c.info.emptyStars;
        c.stars = uint16_t(std::min<uint32_t>(c.stars + 1u, UINT16_MAX));
    }
    c.starPoints = int32_t(std::min<int64_t>(points, kStarPointsPerStar));
}

ItemObject& ServerItems::GiveItem(CharacterState& c, uint32_t item) {
    const auto info = m_server.m_data.items.find(item);
    ItemObject object;
    object.objectId = m_server.m_nextObjectId++;
    object.item = item;
    if (info != m_server.m_data.items.end()) {
        object.tab = info->second.tab;
        object.kind = info->second.kind;
        object.days = info->second.days;
    }
    int16_t position = kFirstBagPosition;
    while (ObjectAt(c, object.tab, position)) ++position;
    object.position = position;
    c.items.push_back(object);
    m_server.Keep(c);
    return c.items.back();
}

// ---- Using ----

// Using an item: a ticket starts and stays in the bag; any other object spends one of its count
// (a yelling card per yell; the last one goes), and the money cards change the character's money
// as the backpack shows it. False (nothing changed) for a ticket already in use, run out or of a kind
// already in use.
bool ServerItems::UseObject(CharacterState& character, uint32_t objectId) {
    auto it = std::find_if(character.items.begin(), character.items.end(),
                           [&](const ItemObject& o) { return o.objectId == objectId; });
    if (it == character.items.end()) return false;
    m_server.Keep(character);
    if (it->tab == kTicketTab) {
        // Two tickets of one kind never work together.
        const uint32_t item = it->item;
        const bool twin =
            std::any_of(character.items.begin(), character.items.end(),
                        [&](const ItemObject& o) { return o.item == item && IsActiveTicket(o); });
        if (it->inUse || it->expired || twin) return false;
        it->inUse = 1;
        it->started = 1;
        it->startDate = LocalOleDateNow();
        return true;
    }
    if (it->item == kStarPointCard) {
        character.starPoints += kStarPointsPerCard;
        if (character.starPoints >= kStarPointsPerStar) {
            character.starPoints -= kStarPointsPerStar;
            character.stars = uint16_t(character.stars + 1);
            if (character.info.emptyStars > 0) --character.info.emptyStars;
        }
    }
    if (it->item == kMannerResetCard) character.info.manner = kDefaultManner;
    if (const int part = TrainingPartOf(it->item); part >= 0)
        m_server.m_progressPart->Train(character, part,
                                       kTrainingAmounts[it->item - kFirstTrainingCard[part]]);
    character.info.emptyStars =
        uint16_t(character.info.emptyStars + AmountOf(kEmptyStarCards, std::size(kEmptyStarCards), it->item));
    character.stars =
        uint16_t(character.stars + AmountOf(kFullStarCards, std::size(kFullStarCards), it->item));
    if (it->count > 1)
        --it->count;
    else
        character.items.erase(it);
    return true;
}

void ServerItems::OnUseItem(Client& client, const Request& request) {
    Session& session = *client.session;
    const uint32_t objectId = request.U32(1);
    CharacterState* c = session.character;
    const uint32_t characterId = c ? c->info.id : 0;
    if (!c || !OwnObject(*c, objectId)) {
        m_server.Send(client, 0x804D, {I(characterId), I(objectId), I(kObjectMissing)});
        return;
    }
    if (!UseObject(*c, objectId)) {
        m_server.Send(client, 0x804D, {I(characterId), I(objectId), I(kInUse)});
        return;
    }
    m_server.m_log.Line("user %u: used object %u", session.userId, objectId);
    m_server.Send(client, 0x804C, {I(characterId), I(objectId)});
}

void ServerItems::OnUseItemToChar(Client& client, const Request& request) {
    Session& session = *client.session;
    CharacterState* c = session.character;
    const uint32_t objectId = request.U32(1);
    const uint32_t targetId = request.U32(2);
    const uint32_t characterId = c ? c->info.id : 0;
    CharacterState* target = m_server.FindCharacter(targetId);
    auto refuse = [&](int16_t code) {
        m_server.Send(client, 0x8058, {I(characterId), I(objectId), I(targetId), I(code)});
    };
    if (!c || !OwnObject(*c, objectId)) return refuse(kObjectMissing);
    // A card works on another player's character, never on one of one's own account.
    if (!target || target->account == c->account) return refuse(kItemMissing);
    const uint32_t item = OwnObject(*c, objectId)->item;
    if (!UseObject(*c, objectId)) return refuse(kInUse);
    m_server.m_log.Line("user %u: used object %u on character %u", session.userId, objectId, targetId);
    m_server.Send(client, 0x8057, {I(characterId), I(objectId), I(targetId)});
    // A manner card changes the other player's manner; the other player hears of it on line.
    const int32_t change = item == kMannerDownCard ? kMannerDown : item == kMannerUpCard ? kMannerUp : 0;
    if (change == 0) return;
    target->info.manner = std::clamp(target->info.manner + change, -kMannerBound, kMannerBound);
    m_server.Keep(*target);
    if (Session* other = m_server.SessionOfCharacter(targetId); other && other->client)
        m_server.Send(*other->client, 0x8026, {I(targetId), I(target->info.manner)});
}

void ServerItems::OnCharIdByName(Client& client, const Request& request) {
    const char16_t* name = request.Text(1);
    const CharacterState* c = m_server.FindCharacterByName(name);
    m_server.Send(client, 0x1074, {P(name), I(c ? c->info.id : 0), I(c ? kFound : kNoSuchPlayer)});
}

}  // namespace orvoserver
