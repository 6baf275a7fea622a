#pragma once

// The blocks the game keeps as the server sends them, built from the data folder: the 28-byte
// account block, the 1,096-byte character block, the 464-byte avatar of a room player and the
// 144-byte item object record. Each is written from a layout table, field by field.

#include <cstdint>
#include <vector>

#include "server/ServerData.h"

namespace orvoserver {

inline constexpr uint32_t kAccountBlockSize = 28;
inline constexpr uint32_t kCharacterBlockSize = 1096;
inline constexpr uint32_t kAvatarSize = 464;
inline constexpr uint32_t kMatchResultSize = 352;

// One item object a character owns.
struct ItemObject {
    uint32_t objectId = 0;
    uint32_t item = 0;
    uint16_t count = 1;
    uint8_t tab = 0;
    char kind = 'a';
    int16_t position = 100;
    uint16_t days = 0;       // duration of a time-limited item; 0 for none
    double startDate = 0.0;  // an automation date once its time runs; 0 before
    uint8_t expired = 0;     // its time has run out
    uint8_t inUse = 0;       // a ticket that has been used and works
    uint8_t started = 0;     // its time runs
};

// The bag tabs of special moves: 13 the ultra actions, 14 the special actions.
inline bool IsMoveTab(uint8_t tab) {
    return tab == 13 || tab == 14;
}

// Account value, the three character numbers (-1 for an empty slot), balance, last slot.
std::vector<uint8_t> AccountBlock(const AccountInfo& account, int32_t balance);
// What of a character changes while the server runs, beside its CharacterInfo.
struct CharacterProgress {
    int32_t starPoints = 0;
    uint16_t stars = 0;
    const uint8_t* attributes = nullptr;  // the 13 attribute levels; null for all 0
    int16_t freeQuests = 0, doubleRewards = 0;
    // The club's fields: what the character spent on bonuses, when its bonus ends (OLE date, 0
    // none), its class, whether it wears the uniform, its bonus levels (null for all 0).
    uint32_t clubValue = 0;
    double bonusExpiry = 0;
    uint8_t clubClass = 0, showUniform = 0;
    const uint8_t* bonusLevels = nullptr;
};

// Number, name, birthday, sex, star points, stars, match record, experience, attribute levels,
// friend options, member flag, the two quest counters, club (-1 for none).
std::vector<uint8_t> CharacterBlock(const CharacterInfo& character, const CharacterProgress& progress);
// The player data record of a room player and of the player cards: character number, name,
// self comment, birthday, body type, match record (games, wins, experience, goals, assists,
// disconnections), manner, club (-1 for none).
std::vector<uint8_t> AvatarBlock(const CharacterInfo& character);
// The item object record (no item values follow it).
std::vector<uint8_t> ItemObjectRecord(const ItemObject& object);

}  // namespace orvoserver
