#pragma once

// The awards of a room match, ranked from the counts the server took of it (the statistics
// events every human's game agreed on, within what the match's time allows): its best attacker,
// helper, defender and player, first and second, as the result record names them.
//
// Each award scores every player of the match by one count, or for the best player by the sum
// of the other three scores:
//
//   award        score                          tie broken by
//   attacker     goals                          assists
//   helper       assists                        passes
//   defender     balls won                      pushes
//   best player  goals + assists + balls won    goals
//
// The player with the higher score ranks first; on equal scores the one with more of the
// tie-breaking count, and on equal counts too the lower result index. A player whose score is 0
// holds no place: a match without a goal has no best attacker, and an award that only one player
// scored in has no second. Computer players rank beside the humans; what a place pays is
// AwardRules.h's, and only a paid human is paid it.

#include <array>
#include <cstdint>

#include "server/AwardRules.h"

namespace orvoserver {

inline constexpr int kResultEntries = 6;

// One entry of the result record: whether a player stands there, and its counts in the
// record's order: goals, assists, special moves, passes, balls won, pushes, items.
struct AwardEntry {
    bool present = false;
    std::array<uint16_t, 7> counts{};
};

struct MatchAwards {
    // Each award's score of each entry (0 where nobody stands), at most the record's 32767.
    std::array<std::array<int16_t, kResultEntries>, orvoaward::kAwardCount> scores{};
    // Each award's first and second place as a result index; -1 for nobody.
    std::array<std::array<int16_t, orvoaward::kPlaces>, orvoaward::kAwardCount> places{
        {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}};
};

MatchAwards RankAwards(const std::array<AwardEntry, kResultEntries>& entries);

}  // namespace orvoserver
