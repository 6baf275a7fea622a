#pragma once

// The result of a normal match as the server sends it (the payload of control record 7 after
// its 2-byte head) and as a replay keeps it: 352 bytes, little-endian. Per-player arrays have
// six entries indexed by the result index:
//   0 valid (byte)    2, 4 blue and red scores   6, 8 club points   10, 12 club coins (blue, red)
//   16 player ids (int32)          40 goals      52 assists         64 star points gained (int32)
//   88 special abilities  100 passes  112 steals  124 pushes  136 items  148 player points
//   160 player value  172 rank star component (int32)  196, 220 base star components (int32)
//   244 experience gained  256 level-up figure  268 grade (byte: 0 S .. 4 D)
//   274, 286, 298, 310 attacker, helper, defender and best-player award scores
//   322 .. 336 result indices of the best attacker, defender, helper, player, then the seconds
//   338 outcome codes (int8: 0 a win)
// Every other per-player array is int16. The screens never index by a value of the record: a
// result index that selects a player is checked against 0 to 5 first.

#include <cstddef>
#include <cstdint>

struct CMatchResultRecord {
    static constexpr size_t kSize = 352;
    static constexpr int kPlayers = 6;
    // The eight award winners, in the record's order.
    enum EBest {
        BEST_ATTACKER,
        BEST_DEFENDER,
        BEST_HELPER,
        BEST_PLAYER,
        SECOND_ATTACKER,
        SECOND_DEFENDER,
        SECOND_HELPER,
        SECOND_PLAYER,
        BEST_COUNT
    };

    uint8_t valid = 0;
    uint16_t blueScore = 0, redScore = 0;
    int16_t clubPoints[2] = {}, clubCoins[2] = {};
    int32_t playerIds[kPlayers] = {};
    int16_t goals[kPlayers] = {}, assists[kPlayers] = {};
    int32_t starPoints[kPlayers] = {};
    int16_t specials[kPlayers] = {}, passes[kPlayers] = {}, steals[kPlayers] = {}, pushes[kPlayers] = {},
            items[kPlayers] = {}, playerPoints[kPlayers] = {}, playerValue[kPlayers] = {};
    int32_t rankStars[kPlayers] = {}, baseStars[2][kPlayers] = {};
    int16_t experience[kPlayers] = {}, levelUp[kPlayers] = {};
    uint8_t grade[kPlayers] = {};
    int16_t awards[4][kPlayers] = {};  // attacker, helper, defender, best player
    int16_t best[BEST_COUNT] = {};
    int8_t outcome[kPlayers] = {};

    // False, leaving `out` as it was, for fewer than kSize bytes.
    static bool Unpack(const uint8_t* data, size_t size, CMatchResultRecord& out);
    void Pack(uint8_t out[kSize]) const;
    // A result index 0 to 5.
    static bool IsIndex(int32_t index) { return index >= 0 && index < kPlayers; }
};
