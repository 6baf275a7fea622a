#pragma once

// The blocks the game keeps as the server sends them, built from the data folder: the 28-byte
// account block, the 1,096-byte character block, the 464-byte avatar of a room player and the
// 144-byte item object record with the bonus ids that follow it. Each is written from a layout
// table, field by field.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "server/ServerData.h"

namespace orvoserver {

inline constexpr uint32_t kAccountBlockSize = 28;
inline constexpr uint32_t kCharacterBlockSize = 1096;
inline constexpr uint32_t kAvatarSize = 464;
inline constexpr uint32_t kMatchResultSize = 352;

// The worn slots: the equipment slots, then 12 the worn emblem.
inline constexpr int kWornSlots = kEquipSlots + 1;
inline constexpr uint8_t kEmblemTab = 12;
inline constexpr int kActiveCards = 16;
inline constexpr int kBodyParts = 4;  // heart, brain, leg, foot
inline constexpr int kStatistics = 25;

// A part of a coordination set: the item it was, the bonuses it carried, its duration in days
// (0 for none) and the seconds of it that were left as of the set's start (the set's time stands
// still while it is wrapped); -1 for a part whose time was not kept, which takes the set's.
struct SetPart {
    uint32_t item = 0;
    std::vector<uint16_t> bonuses;
    uint16_t days = 0;
    int64_t leftSeconds = -1;
    bool operator==(const SetPart& o) const {
        return item == o.item && bonuses == o.bonuses && days == o.days && leftSeconds == o.leftSeconds;
    }
};
inline constexpr size_t kMaxSetParts = 12;

// One item object a character owns.
struct ItemObject {
    uint32_t objectId = 0;
    uint32_t item = 0;
    uint16_t count = 1;
    uint8_t tab = 0;
    char kind = 'a';
    int16_t position = 100;
    uint16_t days = 0;              // duration of a time-limited item; 0 for none
    double startDate = 0.0;         // an automation date once its time runs; 0 before
    uint8_t expired = 0;            // its time has run out
    uint8_t inUse = 0;              // a ticket that has been used and works
    uint8_t started = 0;            // its time runs
    std::vector<uint16_t> bonuses;  // the ids of the bonus table it carries, in the order given
    // A coordination set's parts, in the order of their slots (none for another object); its
    // record names their items.
    std::vector<SetPart> parts;
};

// The bag tabs of special moves: 13 the ultra actions, 14 the special actions.
inline bool IsMoveTab(uint8_t tab) {
    return tab == 13 || tab == 14;
}

inline constexpr uint8_t kTicketTab = 16;

// Whether an object at this position is worn: a garment in the slot of its tab, an emblem in
// slot 12.
inline bool IsWornSlot(uint8_t tab, int32_t position) {
    return tab <= kEmblemTab && position == tab;
}

// What a character takes into a match besides its look: the ultra action in slot 13 of its tab,
// and the items of the quick slots 17 to 19 of tab 15, in the order of the slots.
inline constexpr int32_t kFirstCarriedSlot = 17;
inline constexpr int kCarriedItems = 3;
inline bool IsUltimateSlot(uint8_t tab, int32_t position) {
    return tab == 13 && position == 13;
}
inline bool IsCarriedSlot(uint8_t tab, int32_t position) {
    return tab == 15 && position >= kFirstCarriedSlot && position < kFirstCarriedSlot + kCarriedItems;
}

// A ticket in use whose time has not run out: the character block lists its item.
inline bool IsActiveTicket(const ItemObject& object) {
    return object.tab == kTicketTab && object.inUse && !object.expired;
}

// Account value, the three character numbers (-1 for an empty slot), balance, last slot.
std::vector<uint8_t> AccountBlock(const AccountInfo& account, int32_t balance);
// What of a character changes while the server runs, beside its CharacterInfo.
struct CharacterProgress {
    int32_t starPoints = 0;
    uint16_t stars = 0;
    const uint8_t* attributes = nullptr;  // the 13 attribute levels; null for all 0
    // The object worn in each slot (0 none), the training experience of the four body parts and
    // the item ids of the tickets and cards in use (0 a free place).
    std::array<uint32_t, kWornSlots> worn{};
    std::array<int32_t, kBodyParts> training{};
    std::array<uint16_t, kActiveCards> activeCards{};
    int16_t freeQuests = 0, doubleRewards = 0;
    // The club's fields: what the character spent on bonuses, when its bonus ends (OLE date, 0
    // none), its class, whether it wears the uniform, its bonus levels (null for all 0).
    uint32_t clubValue = 0;
    double bonusExpiry = 0;
    uint8_t clubClass = 0, showUniform = 0;
    const uint8_t* bonusLevels = nullptr;
};

// Number, name, birthday, sex, star points, empty and full stars, the career statistics,
// experience, the default outfit, the objects worn (the emblem thirteenth), self comment, role,
// attribute levels, training experience, lobby privilege, friend options, member flag, the
// tickets and cards in use, the two quest counters and the club's fields (club -1 for none).
std::vector<uint8_t> CharacterBlock(const CharacterInfo& character, const CharacterProgress& progress);
// The player data record of a room player and of the player cards: character number, name,
// self comment, birthday, body type, the item worn in each of the twelve slots, the worn
// emblem's item, what the character takes into a match (its ultimate, the items of its three
// quick slots, its twelve playing attributes with the trained level of each), match record
// (games, wins, experience, goals, assists, disconnections), manner, club (-1 for none) and the
// class in it. The match reads the attributes as little-endian floats, the levels as the first
// of two rows of flag bytes (the second row is 0).
struct AvatarLook {
    std::array<uint32_t, kEquipSlots> items{};  // item ids; 0 where nothing is worn
    uint32_t emblem = 0;
    uint16_t clubClass = 0;
    uint32_t ultimate = 0;                          // the item id of the ultra action worn; 0 none
    std::array<uint32_t, kCarriedItems> carried{};  // item ids of the quick slots; 0 an empty one
    std::array<float, kMatchAttributes> attributes{};
    std::array<uint8_t, kMatchAttributes> attributeLevels{};
};
// The attributes and their levels a character plays with, from its 13 trained attribute levels
// (code k at byte k - 1) by the rules: attribute k (1 to 11) takes the level of code k and rises
// by that level's percent; attribute 0 stays at its base.
void PlayAttributes(const std::array<uint8_t, 13>& levels, const AttributeRules& rules, AvatarLook& look);
std::vector<uint8_t> AvatarBlock(const CharacterInfo& character, const AvatarLook& look = {});
// The item object record: its value count is its number of bonus ids, which ItemValues writes
// (16 bits each) for the messages that carry them after the record.
std::vector<uint8_t> ItemObjectRecord(const ItemObject& object);
std::vector<uint8_t> ItemValues(const ItemObject& object);

}  // namespace orvoserver
