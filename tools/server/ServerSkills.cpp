// Special moves: equipping, removing and moving the objects of the two move bags of the
// selected character (bag 14 the special actions with the slots 14, 15 and 16, bag 13 the
// ultra action with slot 13; owned moves lie at positions from 100). An object already at the
// target changes places with the one that comes.

#include <algorithm>

#include "server/GameServerState.h"

namespace orvoserver {

namespace {

// The bag numbers are compared with an object's tab, so an object belongs to a move bag by its tab
// alone and its position then tells slot from storage.
constexpr uint8_t kUltraBag = 13;
constexpr uint8_t kSpecialBag = 14;
constexpr int16_t kFirstOwned = 100;
// The largest value an int16_t holds. Targets arrive as 32-bit numbers, and this bound keeps the
// later narrowing to a position from wrapping.
constexpr int16_t kLastPosition = 32767;

// Refusal codes of the three requests.
constexpr int16_t kMoveMissing = 6;
constexpr int16_t kPlaceRefused = 7;

bool IsMoveBag(uint8_t bag) {
    return bag == kUltraBag || bag == kSpecialBag;
}

// An equip slot of a bag.
bool IsSlotOf(uint8_t bag, int32_t position) {
    // Any bag other than 13 is judged by the slots of bag 14, so callers check IsMoveBag first or
    // pass one of the two constants.
    return bag == kUltraBag ? position == 13 : position >= 14 && position <= 16;
}

// The bag an equip slot belongs to, 0 for none.
uint8_t BagOfSlot(int32_t slot) {
    // The two slot ranges do not overlap, so one slot names one bag: 13 gives 13, 15 gives 14, and
    // 100 gives 0.
    return IsSlotOf(kUltraBag, slot) ? kUltraBag : IsSlotOf(kSpecialBag, slot) ? kSpecialBag : 0;
}

bool IsPlaceOf(uint8_t bag, int32_t position) {
    return IsSlotOf(bag, position) || (position >= kFirstOwned && position <= kLastPosition);
}

// The pointer leads into c.items and holds only while nothing is added or erased there. The
// handlers below change positions alone, so they can keep two such pointers at once.
ItemObject* ObjectById(GameServer::CharacterState& c, uint32_t objectId) {
    for (ItemObject& o : c.items)
        if (o.objectId == objectId) return &o;
    return nullptr;
}

// Returns the first match, which relies on a bag having at most one object at a position. The
// swaps and the occupancy test below keep that so.
ItemObject* ObjectAt(GameServer::CharacterState& c, uint8_t bag, int32_t position) {
    for (ItemObject& o : c.items)
        if (o.tab == bag && o.position == position) return &o;
    return nullptr;
}

}  // namespace

// The handlers read client.session without a null test, so a request may reach them only once a
// session exists. A selected character is not assumed; they test for it themselves.
const GameServer::Route GameServer::kSkillRoutes[] = {
    {0x8009, &GameServer::OnEquipMove, Gate::Session, 0},
    {0x800A, &GameServer::OnUnloadMove, Gate::Session, 0},
    {0x8012, &GameServer::OnMoveMove, Gate::Session, 0},
};
const size_t GameServer::kSkillRouteCount = sizeof kSkillRoutes / sizeof kSkillRoutes[0];

void GameServer::OnEquipMove(Client& client, const Request& request) {
    Session& session = *client.session;
    const uint32_t objectId = request.U32(1);
    const int32_t slot = int32_t(request.U32(2));
    CharacterState* c = session.character;
    // Without a selected character the id is 0, so the refusal can still be filled in and sent.
    const uint32_t characterId = c ? c->info.id : 0;
    ItemObject* object = c ? ObjectById(*c, objectId) : nullptr;
    auto refuse = [&](int16_t code) {
        Send(client, 0x800F, {I(characterId), I(slot), I(objectId), I(code)});
    };
    if (!object || !IsMoveBag(object->tab)) return refuse(kMoveMissing);
    if (!IsSlotOf(object->tab, slot)) return refuse(kPlaceRefused);
    // The displaced object takes the old position, so this must come before that position is
    // overwritten. Equipping from 104 into an occupied slot 15 sends the former holder to 104. An
    // object already in the slot finds itself, stays put and is still answered as equipped.
    if (ItemObject* there = ObjectAt(*c, object->tab, slot); there && there != object)
        there->position = object->position;
    object->position = int16_t(slot);
    m_log.Line("user %u: equipped move %u at %d", session.userId, objectId, slot);
    Send(client, 0x800C, {I(characterId), I(slot), I(objectId)});
}

void GameServer::OnUnloadMove(Client& client, const Request& request) {
    Session& session = *client.session;
    const int32_t to = int32_t(request.U32(1));
    const int32_t slot = int32_t(request.U32(2));
    CharacterState* c = session.character;
    const uint32_t characterId = c ? c->info.id : 0;
    const uint8_t bag = BagOfSlot(slot);
    // The request names a slot and no object, so the slot yields the bag and the bag and slot
    // yield the object. A number that is no slot gives bag 0 and ends as a missing move.
    ItemObject* object = c && bag != 0 ? ObjectAt(*c, bag, slot) : nullptr;
    auto refuse = [&](int16_t code) { Send(client, 0x8010, {I(characterId), I(slot), I(code)}); };
    if (!object) return refuse(kMoveMissing);
    // An occupied target refuses the request here instead of swapping, because a swap could put an
    // unrequested move into the slot.
    if (to < kFirstOwned || to > kLastPosition || ObjectAt(*c, bag, to)) return refuse(kPlaceRefused);
    object->position = int16_t(to);
    m_log.Line("user %u: removed move %u from %d to %d", session.userId, object->objectId, slot, to);
    Send(client, 0x800D, {I(characterId), I(to), I(slot), I(object->objectId)});
}

void GameServer::OnMoveMove(Client& client, const Request& request) {
    Session& session = *client.session;
    const uint32_t objectId = request.U32(1);
    const int32_t to = int32_t(request.U32(2));
    CharacterState* c = session.character;
    const uint32_t characterId = c ? c->info.id : 0;
    ItemObject* object = c ? ObjectById(*c, objectId) : nullptr;
    auto refuse = [&](int16_t code) { Send(client, 0x8014, {I(characterId), I(to), I(code)}); };
    if (!object || !IsMoveBag(object->tab)) return refuse(kMoveMissing);
    // Any slot or owned position of the object's own bag will do, but moving to the place it
    // already has is refused, unlike in OnEquipMove.
    if (!IsPlaceOf(object->tab, to) || to == object->position) return refuse(kPlaceRefused);
    // Kept aside because the swap, the log line and the reply need the old position after it has
    // changed.
    const int16_t from = object->position;
    ItemObject* there = ObjectAt(*c, object->tab, to);
    if (there) there->position = from;
    object->position = int16_t(to);
    m_log.Line("user %u: moved move %u from %d to %d", session.userId, objectId, from, to);
    // The reply describes both halves of the swap: what now lies at the old position, with 0 for
    // nothing, and what lies at the new one.
    Send(client, 0x8013, {I(characterId), I(from), I(there ? there->objectId : 0), I(to), I(objectId)});
}

}  // namespace orvoserver
