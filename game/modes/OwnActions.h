#pragma once

// The abilities a quest or a mission gives the local player for its match, kept in the selected
// character's second set of maps, beside the bag it owns: objects of a kind (14 the special
// actions, 13 the ultimate) under their keys, and the key bound to each slot (14 to 16 the
// special actions, 13 the ultimate). While the mode's item-record flag is set, the skill bar
// shows them and the ultimate fires from slot 13's object (CMatchWorld::GetLocalUltimateItem).
// Made from nothing, such an object carries no expiry.

#include <cstdint>

class CAccountChar;

inline constexpr int kOwnUltimateKind = 13;
inline constexpr int kOwnAbilityKind = 14;
inline constexpr int16_t kOwnUltimateSlot = 13;
inline constexpr int16_t kOwnFirstAbilitySlot = 14;

// An object of the item under `key` of its kind, bound to the slot; what the slot held goes.
void OwnActions_Put(CAccountChar& character, uint32_t key, int32_t itemId, int kind, int16_t slot);
// Every kind's objects and bindings of the second set gone.
void OwnActions_Clear(CAccountChar& character);
