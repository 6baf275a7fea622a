// What the waiting room's equipment pickers and its cards ask of a character's items: opening a
// wrapped object, putting an object on (an equipment or item slot below 100) and taking it off
// into the bag, moving it, splitting one piece off a stack and joining stacks, and using a card
// on another character.
//
// Each request acts on the session's own character and on objects it owns; an object stays in
// its tab. The answer is the success message with the new arrangement, or the error message
// with a code, and nothing changes on an error.

#include <algorithm>

#include "server/GameServerState.h"

namespace orvoserver {

namespace {

// These codes go out as the last value of an error message. Opening a wrapped object is the
// exception: its error 0x8011 carries no code.
constexpr int16_t kNoObject = 6;
constexpr int16_t kBadPosition = 4;
constexpr int16_t kNotStackable = 5;
constexpr int16_t kNoTarget = 7;
// Positions below this are worn or carried slots and the rest are the bag, so one position field
// says both where an object lies and whether it is in use.
constexpr int16_t kFirstBagPosition = 100;
constexpr uint16_t kStackLimit = 99;
constexpr uint8_t kItemTab = 15;
constexpr int16_t kFirstItemSlot = 17, kLastItemSlot = 19;

// The slot ranges do not overlap between tabs 13, 14, 15 and the others, and 12 belongs to none.
// The slot stays an int32_t here so that a request for 65553 is refused instead of wrapping to 17
// when it is stored as int16_t.
bool IsSlotOf(uint8_t tab, int32_t slot) {
    if (tab == kItemTab) return slot >= kFirstItemSlot && slot <= kLastItemSlot;
    if (tab == 13) return slot == 13;
    if (tab == 14) return slot >= 14 && slot <= 16;
    return slot >= 0 && slot < 12;
}

// The upper bound matters because callers narrow the position to int16_t afterwards: 65636 would
// otherwise turn into 100.
bool IsBag(int32_t position) {
    return position >= kFirstBagPosition && position <= INT16_MAX;
}

}  // namespace

// The pointer leads into the character's own list, so adding or erasing an object can leave it
// dangling; look the object up again after either.
ItemObject* GameServer::OwnObject(CharacterState& character, uint32_t objectId) {
    for (ItemObject& object : character.items)
        if (object.objectId == objectId) return &object;
    return nullptr;
}

// Positions count per tab: two objects may both be at 100 if their tabs differ.
ItemObject* GameServer::ObjectAt(CharacterState& character, uint8_t tab, int32_t position) {
    for (ItemObject& object : character.items)
        if (object.tab == tab && object.position == position) return &object;
    return nullptr;
}

// Gives the lowest gap, not the end of the bag: with 100, 101 and 103 taken in this tab the result
// is 102.
int16_t GameServer::FreeBagPosition(CharacterState& character, uint8_t tab) {
    int32_t position = kFirstBagPosition;
    while (position < INT16_MAX && ObjectAt(character, tab, position)) ++position;
    return int16_t(position);
}

void GameServer::OnEquipItem(Client& client, const Request& request) {
    CharacterState* c = SelectedCharacter(*client.session);
    const uint32_t objectId = request.U32(1);
    const int32_t slot = int32_t(request.Int(2));
    ItemObject* object = c ? OwnObject(*c, objectId) : nullptr;
    if (!object || !IsSlotOf(object->tab, slot)) {
        // A session without a selected character is answered with id 0 and kNoObject, the same
        // code as for an object the character does not own.
        Send(client, 0x800F,
             {I(c ? c->info.id : 0), I(slot), I(objectId), I(object ? kBadPosition : kNoObject)});
        return;
    }
    // What the slot held goes where the new object was.
    if (ItemObject* worn = ObjectAt(*c, object->tab, slot); worn && worn != object) {
        // An object coming from another slot leaves no bag position to trade, so the worn one
        // takes the first free one. For a moment both may share a position, until the new object
        // takes the slot below.
        worn->position = IsBag(object->position) ? object->position : FreeBagPosition(*c, object->tab);
    }
    object->position = int16_t(slot);
    m_log.Line("user %u: object %u on slot %d", client.session->userId, objectId, slot);
    Send(client, 0x800C, {I(c->info.id), I(slot), I(objectId)});
}

void GameServer::OnOpenPackage(Client& client, const Request& request) {
    CharacterState* c = SelectedCharacter(*client.session);
    const uint32_t objectId = request.U32(1);
    ItemObject* object = c ? OwnObject(*c, objectId) : nullptr;
    // Opening works once per object; a second request gets the error.
    if (!object || object->opened) {
        Send(client, 0x8011, {I(c ? c->info.id : 0), I(objectId)});
        return;
    }
    object->opened = true;
    Send(client, 0x800E, {I(c->info.id), I(objectId)});
}

void GameServer::OnUnloadItem(Client& client, const Request& request) {
    CharacterState* c = SelectedCharacter(*client.session);
    const int32_t position = int32_t(request.Int(1)), slot = int32_t(request.Int(2));
    ItemObject* object = nullptr;
    if (c)
        for (ItemObject& o : c->items)
            if (o.position == slot && IsSlotOf(o.tab, slot)) object = &o;
    // The request names a slot and not an object, so an empty slot ends as kNoObject. An occupied
    // bag position is refused here, whereas OnMoveItem swaps the two.
    if (!object || !IsBag(position) || ObjectAt(*c, object->tab, position)) {
        Send(client, 0x8010, {I(c ? c->info.id : 0), I(slot), I(object ? kBadPosition : kNoObject)});
        return;
    }
    object->position = int16_t(position);
    Send(client, 0x800D, {I(c->info.id), I(position), I(slot), I(object->objectId)});
}

void GameServer::OnMoveItem(Client& client, const Request& request) {
    CharacterState* c = SelectedCharacter(*client.session);
    const uint32_t objectId = request.U32(1);
    const int32_t target = int32_t(request.Int(2));
    ItemObject* object = c ? OwnObject(*c, objectId) : nullptr;
    const bool placeable = object && (IsBag(target) || IsSlotOf(object->tab, target));
    if (!placeable) {
        Send(client, 0x8014, {I(c ? c->info.id : 0), I(target), I(object ? kBadPosition : kNoObject)});
        return;
    }
    // The old position and the occupant must both be read before the object moves, or the search
    // could find the object itself at the target. Moving an object from 100 to 103, where another
    // lies, sends that one to 100.
    const int16_t from = object->position;
    ItemObject* other = ObjectAt(*c, object->tab, target);
    object->position = int16_t(target);
    if (other && other != object) other->position = from;
    Send(client, 0x8013,
         {I(c->info.id), I(target), I(objectId), I(from), I(other && other != object ? other->objectId : 0)});
}

void GameServer::OnSeparateItem(Client& client, const Request& request) {
    CharacterState* c = SelectedCharacter(*client.session);
    const uint32_t objectId = request.U32(1);
    const int32_t position = int32_t(request.Int(2));
    const uint16_t count = uint16_t(request.Int(3));
    ItemObject* object = c ? OwnObject(*c, objectId) : nullptr;
    // The stack must keep at least one: from 5 pieces, 1 to 4 can be split off.
    if (!object || count == 0 || object->count <= count || !IsBag(position) ||
        ObjectAt(*c, object->tab, position)) {
        Send(client, 0x8019,
             {I(c ? c->info.id : 0), I(objectId), I(count), I(object ? kBadPosition : kNoObject)});
        return;
    }
    object->count = uint16_t(object->count - count);
    // The copy carries over the tab, the item and the remaining fields; only id, count and
    // position are then set anew. The fresh id matters because every lookup by id stops at the
    // first match.
    ItemObject piece = *object;
    piece.objectId = m_nextObjectId++;
    piece.count = count;
    piece.position = int16_t(position);
    c->items.push_back(piece);
    const std::vector<uint8_t> record = ItemObjectRecord(piece);
    // Looked up again because push_back may have moved the list's storage, which would leave the
    // earlier pointer invalid.
    const uint16_t left = OwnObject(*c, objectId)->count;
    Send(client, 0x8017, {I(c->info.id), I(objectId), I(left), P(record.data()), P(nullptr, 0)});
}

void GameServer::OnStackUpItem(Client& client, const Request& request) {
    CharacterState* c = SelectedCharacter(*client.session);
    const uint32_t movedId = request.U32(1), intoId = request.U32(2);
    ItemObject* moved = c ? OwnObject(*c, movedId) : nullptr;
    ItemObject* into = c ? OwnObject(*c, intoId) : nullptr;
    if (!moved || !into || moved == into || moved->item != into->item || into->count >= kStackLimit) {
        Send(client, 0x801A,
             {I(c ? c->info.id : 0), I(movedId), I(moved && into ? kNotStackable : kNoObject)});
        return;
    }
    // Only what fits is moved: 20 joined onto 90 takes 9, giving 99 and leaving 11 behind. The
    // check above guarantees room for at least one.
    const uint16_t taken = std::min<uint16_t>(moved->count, uint16_t(kStackLimit - into->count));
    into->count = uint16_t(into->count + taken);
    moved->count = uint16_t(moved->count - taken);
    // Both counts are copied before the erase, which can shift the objects the pointers refer to.
    // A remainder of 0 in the answer means the moved object is gone.
    const uint16_t left = moved->count, total = into->count;
    if (left == 0)
        c->items.erase(std::find_if(c->items.begin(), c->items.end(),
                                    [&](const ItemObject& o) { return o.objectId == movedId; }));
    Send(client, 0x8018, {I(c->info.id), I(movedId), I(left), I(intoId), I(total)});
}

// A card used on another character in play spends one of the card's count.
void GameServer::OnUseItemToChar(Client& client, const Request& request) {
    CharacterState* c = SelectedCharacter(*client.session);
    const uint32_t objectId = request.U32(1), target = request.U32(2);
    ItemObject* object = c ? OwnObject(*c, objectId) : nullptr;
    // The target must have a session and be someone other than the user. If the object is missing
    // as well, kNoObject is the code reported.
    const bool targetKnown = SessionOfCharacter(target) != nullptr && (!c || target != c->info.id);
    if (!object || !targetKnown) {
        Send(client, 0x8058,
             {I(c ? c->info.id : 0), I(objectId), I(target), I(object ? kNoTarget : kNoObject)});
        return;
    }
    // The last piece removes the object itself, so no entry with a count of 0 stays in the bag.
    if (object->count > 1)
        --object->count;
    else
        c->items.erase(std::find_if(c->items.begin(), c->items.end(),
                                    [&](const ItemObject& o) { return o.objectId == objectId; }));
    Send(client, 0x8057, {I(c->info.id), I(objectId), I(target)});
}

}  // namespace orvoserver
