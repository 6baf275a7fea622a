// The ranking of a room match's awards (MatchAwards.h).

#include "server/MatchAwards.h"

#include <algorithm>

namespace orvoserver {

namespace {

// The counts by their place in the result record.
enum Count { kGoals = 0, kAssists = 1, kPasses = 3, kBallsWon = 4, kPushes = 5 };

struct Rule {
    int score;  // the count scored; -1: the sum of the other awards' scores
    int tieBreak;
};
// Indexed by award. Only one row may hold -1: with a second, the two sums in ScoreOf would call
// each other without end. Passes and pushes only break ties.
constexpr Rule kRules[orvoaward::kAwardCount] = {
    {kGoals, kAssists}, {kAssists, kPasses}, {kBallsWon, kPushes}, {-1, kGoals}};

int32_t ScoreOf(const AwardEntry& entry, int award) {
    // An absent entry scores 0 for every award, which keeps it out of the places.
    if (!entry.present) return 0;
    if (kRules[award].score >= 0) return entry.counts[size_t(kRules[award].score)];
    // 2 goals, 1 assist and 3 balls won give 2 + 1 + 3 = 6.
    int32_t sum = 0;
    for (int other = 0; other < orvoaward::kAwardCount; ++other)
        if (other != award) sum += ScoreOf(entry, other);
    return sum;
}

}  // namespace

MatchAwards RankAwards(const std::array<AwardEntry, kResultEntries>& entries) {
    MatchAwards awards;
    for (int award = 0; award < orvoaward::kAwardCount; ++award) {
        std::array<int32_t, kResultEntries> score{};
        for (int index = 0; index < kResultEntries; ++index) {
            score[size_t(index)] = ScoreOf(entries[size_t(index)], award);
            // Only the stored score is capped; the sort below compares the full 32-bit one.
            awards.scores[size_t(award)][size_t(index)] =
                int16_t(std::min<int32_t>(score[size_t(index)], INT16_MAX));
        }
        // Whether entry a ranks before entry b.
        auto before = [&](int a, int b) {
            if (score[size_t(a)] != score[size_t(b)]) return score[size_t(a)] > score[size_t(b)];
            // With 2 goals each, the entry with 3 assists ranks before the one with 1.
            const size_t tie = size_t(kRules[award].tieBreak);
            if (entries[size_t(a)].counts[tie] != entries[size_t(b)].counts[tie])
                return entries[size_t(a)].counts[tie] > entries[size_t(b)].counts[tie];
            // The lower index settles a full tie, so the result is repeatable, and no entry ranks
            // before itself, as std::sort requires.
            return a < b;
        };
        std::array<int, kResultEntries> order{};
        for (int index = 0; index < kResultEntries; ++index) order[size_t(index)] = index;
        std::sort(order.begin(), order.end(), before);
        // A place whose entry scored 0 is not written and keeps its initial value.
        for (int place = 0; place < orvoaward::kPlaces; ++place)
            if (score[size_t(order[size_t(place)])] > 0)
                awards.places[size_t(award)][size_t(place)] = int16_t(order[size_t(place)]);
    }
    return awards;
}

}  // namespace orvoserver
