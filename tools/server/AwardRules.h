#pragma once

// The star points the awards of a room match pay, which the local server adds to what it pays a
// player and the demo data hands the client as its bonus star-point table (whose result screen
// splits a player's star points over the award pages by it), written once so that the two sides
// cannot disagree. The same in every game mode.
//
// A place pays by the match's size, counted as the result screen counts it (every player, the
// computer players too): a match of two players has no award pages and pays no award; one of
// three or four pays the 2 v 2 column, one of five or six the 3 v 3 column. The attacker's,
// helper's and defender's awards pay more to a player who played that position (attacker 0,
// helper 1, defender 2); the best player's pays the same to every position.

#include <cstdint>

namespace orvoaward {

enum Award : int { kAttacker = 0, kHelper = 1, kDefender = 2, kBestPlayer = 3 };
inline constexpr int kAwardCount = 4;
inline constexpr int kPlaces = 2;   // first and second
inline constexpr int kColumns = 3;  // 1 v 1, 2 v 2, 3 v 3

// By award, the position's own award (0 no, 1 yes), the column and the place.
inline constexpr int32_t kStarPoints[kAwardCount][2][kColumns][kPlaces] = {
    {{{0, 0}, {50, 25}, {75, 40}}, {{0, 0}, {100, 50}, {150, 75}}},
    {{{0, 0}, {50, 25}, {75, 40}}, {{0, 0}, {100, 50}, {150, 75}}},
    {{{0, 0}, {50, 25}, {75, 40}}, {{0, 0}, {100, 50}, {150, 75}}},
    {{{0, 0}, {100, 50}, {150, 75}}, {{0, 0}, {100, 50}, {150, 75}}},
};

// The column of a match of `players` players (at most two: 0).
inline constexpr int ColumnOf(int players) {
    return players <= 2 ? 0 : players <= 4 ? 1 : 2;
}

// Whether `position` (0 attacker, 1 helper, 2 defender; any other: none) is the award's own.
inline constexpr bool OwnPosition(int award, int position) {
    return award != kBestPlayer && award == position;
}

// What `place` of `award` pays a player of `position` in a match of `players` players.
inline constexpr int32_t StarPoints(int award, int place, int players, int position) {
    if (award < 0 || award >= kAwardCount || place < 0 || place >= kPlaces) return 0;
    return kStarPoints[award][OwnPosition(award, position) ? 1 : 0][ColumnOf(players)][place];
}

}  // namespace orvoaward
