// The ranking of a room match's awards from the counts the server took of it, and what each
// place pays: a table of matches, each with the counts of its result entries and the winners
// and scores the record must name.

#include <gtest/gtest.h>

#include <string>

#include "server/AwardRules.h"
#include "server/MatchAwards.h"

namespace {

using orvoserver::AwardEntry;
using orvoserver::kResultEntries;
using orvoserver::MatchAwards;
using orvoserver::RankAwards;

// An entry's counts by name; the rest zero.
struct Counts {
    int index;
    uint16_t goals = 0, assists = 0, passes = 0, ballsWon = 0, pushes = 0, specials = 0;
};

std::array<AwardEntry, kResultEntries> Entries(std::initializer_list<Counts> counts) {
    std::array<AwardEntry, kResultEntries> entries{};
    for (const Counts& c : counts) {
        AwardEntry& e = entries[size_t(c.index)];
        e.present = true;
        e.counts = {c.goals, c.assists, c.specials, c.passes, c.ballsWon, c.pushes, 0};
    }
    return entries;
}

// The winners as "attacker a b, helper a b, defender a b, player a b".
std::string Places(const MatchAwards& awards) {
    static const char* const kNames[] = {"attacker", "helper", "defender", "player"};
    std::string text;
    for (int award = 0; award < orvoaward::kAwardCount; ++award)
        text += std::string(award ? ", " : "") + kNames[award] + " " +
                std::to_string(awards.places[size_t(award)][0]) + " " +
                std::to_string(awards.places[size_t(award)][1]);
    return text;
}

TEST(MatchAwards, EachAwardGoesToTheBestOfItsCountWithItsTieBreaksAndNobodyWithoutAScore) {
    const struct Case {
        const char* name;
        std::array<AwardEntry, kResultEntries> entries;
        const char* places;
    } cases[] = {
        {"nobody scored, nobody passed to a goal, nobody won a ball: no award at all",
         Entries({{0, 0, 0, 7, 0, 3, 2}, {1}, {2}, {3, 0, 0, 4}}),
         "attacker -1 -1, helper -1 -1, defender -1 -1, player -1 -1"},
        {"two of three goals: the best attacker and the best player; the assist makes a helper",
         Entries({{0, 2}, {1, 0, 1}, {2, 1}}), "attacker 0 2, helper 1 -1, defender -1 -1, player 0 2"},
        {"equal goals: the more assists ranks first", Entries({{0, 1, 0}, {1, 1, 1}}),
         "attacker 1 0, helper 1 -1, defender -1 -1, player 1 0"},
        {"equal goals and assists: the lower result index ranks first", Entries({{3, 1}, {1, 1}}),
         "attacker 1 3, helper -1 -1, defender -1 -1, player 1 3"},
        {"equal assists: the more passes ranks first; passes alone make no helper",
         Entries({{0, 0, 1, 2}, {2, 0, 1, 5}, {4, 0, 0, 9}}),
         "attacker -1 -1, helper 2 0, defender -1 -1, player 0 2"},
        {"equal balls won: the more pushes ranks first", Entries({{0, 0, 0, 0, 2, 0}, {4, 0, 0, 0, 2, 3}}),
         "attacker -1 -1, helper -1 -1, defender 4 0, player 0 4"},
        {"the best player by goals, assists and balls won together; equal sums by goals",
         Entries({{0, 1, 0, 0, 3}, {1, 2, 1}, {2, 0, 0, 0, 3}}),
         "attacker 1 0, helper 1 -1, defender 0 2, player 0 1"},
        // A computer player's entry follows the humans' and ranks beside them.
        {"a computer player's goals make it the best attacker", Entries({{0, 1}, {1}, {2, 3}}),
         "attacker 2 0, helper -1 -1, defender -1 -1, player 2 0"},
        // Counts where nobody stands (a keeper's catch or a stranger's event the server took
        // for an entry) rank nobody.
        {"counts of an empty entry rank nobody",
         [] {
             auto e = Entries({{0, 1}});
             e[5].counts = {9, 9, 0, 9, 9, 9, 0};
             return e;
         }(),
         "attacker 0 -1, helper -1 -1, defender -1 -1, player 0 -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Places(RankAwards(c.entries)), c.places);
    }
}

// The scores the record carries beside the winners: each award's count, the best player's the
// sum, none for an empty entry, and the record's 16 bits never overflown.
TEST(MatchAwards, TheScoresAreTheAwardsCountsAndStopAtTheRecordsLargestNumber) {
    const MatchAwards awards = RankAwards(Entries({{0, 2, 1, 4, 3}, {1, 30000, 30000}, {3, 0, 0, 5}}));
    const std::array<int16_t, kResultEntries> expected[orvoaward::kAwardCount] = {
        {2, 30000, 0, 0, 0, 0}, {1, 30000, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}, {6, 32767, 0, 0, 0, 0}};
    for (int award = 0; award < orvoaward::kAwardCount; ++award)
        EXPECT_EQ(awards.scores[size_t(award)], expected[award]) << award;
    EXPECT_EQ(Places(awards), "attacker 1 0, helper 1 0, defender 0 -1, player 1 0");
}

// What a place pays: nothing in a match of two (it has no award pages), the 2 v 2 column for
// three or four players, the 3 v 3 one for five or six; more for the award of the player's own
// position, never for the best player's.
TEST(MatchAwards, APlacePaysByTheMatchsSizeAndThePlayersPosition) {
    using orvoaward::StarPoints;
    const struct {
        int award, place, players, position;
        int32_t paid;
    } cases[] = {
        {orvoaward::kAttacker, 0, 2, 0, 0},    {orvoaward::kAttacker, 0, 3, 1, 50},
        {orvoaward::kAttacker, 0, 4, 0, 100},  {orvoaward::kAttacker, 1, 4, 0, 50},
        {orvoaward::kHelper, 0, 6, 1, 150},    {orvoaward::kDefender, 1, 5, 1, 40},
        {orvoaward::kDefender, 1, 5, 2, 75},   {orvoaward::kBestPlayer, 0, 3, 3, 100},
        {orvoaward::kBestPlayer, 1, 6, 0, 75}, {orvoaward::kAttacker, 2, 6, 0, 0},
        {orvoaward::kAwardCount, 0, 6, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StarPoints(c.award, c.place, c.players, c.position), c.paid)
            << c.award << " " << c.place << " " << c.players << " " << c.position;
}

}  // namespace
