// Click and double-click recognition fed poll by poll: each row is the set of group codes down
// at a poll and the milliseconds of the fake clock since the previous poll.

#include <initializer_list>
#include <vector>

#include "engine/kernel/kernel/KernelFixture.h"
#include "kernel/directinput/ClickManager.h"

namespace kerneltest {
namespace {

// The time passes before the poll is run; an empty set is a poll with every key up.
struct Poll {
    std::vector<uint8_t> down;
    uint32_t ms;
};

class ClickTest : public KernelTest {
protected:
    // Runs the recogniser over the polls; for each poll, the units that fired (by unit order).
    // Every firing unit is kept, as it was when it fired, in `seen`.
    template <typename Manager, typename Unit>
    std::vector<std::vector<int>> Feed(Manager& manager, const std::vector<Poll>& polls,
                                       std::vector<Unit>& seen) {
        std::vector<std::vector<int>> fired;
        manager.RestartClock();
        for (const Poll& poll : polls) {
            AdvanceMs(poll.ms);
            // The codes are packed from the front, not flagged by position, and only the first
            // m_nPressedCount entries are written.
            uint8_t pressed[256];
            for (size_t i = 0; i < poll.down.size(); ++i) pressed[i] = poll.down[i];
            manager.m_pPressed = pressed;
            manager.m_nPressedCount = static_cast<int32_t>(poll.down.size());
            manager.Run();
            std::vector<int> row;
            int index = 0;
            for (CLinkNode* node = manager.m_pUnitList->GetFirstNode(); node;
                 node = node->m_pPoolNext, ++index) {
                // The cast is unchecked: Unit must be the type that this manager keeps in its
                // list.
                Unit* unit = static_cast<Unit*>(node->GetValue());
                if (unit->fired) {
                    row.push_back(index);
                    seen.push_back(*unit);
                    // Cleared once recorded, so that one firing cannot show up again in the row of
                    // a later poll.
                    unit->fired = false;
                }
            }
            fired.push_back(row);
            // `pressed` ends with this turn of the loop; the manager is pointed at static storage
            // so that it keeps no dangling pointer.
            manager.m_pPressed = kNothing;
        }
        return fired;
    }
    static int Count(const std::vector<std::vector<int>>& fired) {
        int n = 0;
        for (const auto& row : fired) n += static_cast<int>(row.size());
        return n;
    }

    static constexpr uint8_t kNothing[1] = {0};
    // Feed appends to it, so a test clears it before each case whose first unit it looks at.
    std::vector<CClickUnit> last;
};

class DClickTest : public ClickTest {
protected:
    std::vector<CDoubleClickUnit> lastD;
    std::vector<std::vector<int>> FeedD(CDoubleClickManager& manager, const std::vector<Poll>& polls) {
        return Feed(manager, polls, lastD);
    }
};

// One key down for a number of polls; the time from its first poll to its last is (polls - 1) *
// ms.
std::vector<Poll> Hold(uint8_t key, int polls, uint32_t ms) {
    std::vector<Poll> rows;
    for (int i = 0; i < polls; ++i) rows.push_back({{key}, ms});
    return rows;
}
std::vector<Poll> Join(std::initializer_list<std::vector<Poll>> parts) {
    std::vector<Poll> rows;
    for (const auto& part : parts) rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

TEST_F(ClickTest, AClickIsOneKeyDownAloneAndUpAgain) {
    struct Case {
        const char* name;
        uint32_t maxOnTime;
        std::vector<Poll> polls;
        int clicks;
        uint32_t onTime;
    };
    // The time on runs from the first poll with the key down to the last one: 189 polls of 16 ms
    // give 188 * 16 = 3008 ms, over a limit of 1000, while 10 polls give 144 ms. A second key down
    // together with the first spoils the click for both. A key that directly replaces another ends
    // the first one's click, after 16 ms here, but gets none of its own.
    const Case cases[] = {
        {"three seconds held", 0xFFFFFFFFu, Join({{{{}, 16}}, Hold(0, 189, 16), {{{}, 16}}}), 1, 188 * 16},
        {"held past the limit", 1000, Join({{{{}, 16}}, Hold(0, 189, 16), {{{}, 16}}}), 0, 0},
        {"within the limit", 1000, Join({{{{}, 16}}, Hold(0, 10, 16), {{{}, 16}}}), 1, 9 * 16},
        {"another group key joins",
         0xFFFFFFFFu,
         {{{}, 16}, {{0}, 16}, {{0, 1}, 16}, {{1}, 16}, {{}, 16}},
         0,
         0},
        {"one key replaced by another",
         0xFFFFFFFFu,
         {{{}, 16}, {{0}, 16}, {{0}, 16}, {{1}, 16}, {{}, 16}},
         1,
         16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new group for each case, so no key state or limit carries over.
        CClickGrp group;
        group.Setup(2, 2);
        group.SetKeyUnit(0, 0);
        group.SetKeyUnit(1, 1);
        // A click unit names a key slot, not a key code; the slots were given their codes just
        // above.
        group.SetClickUnit(0, 0);
        group.SetClickUnit(1, 1);
        group.SetKeyMaxOnTime(c.maxOnTime);
        last.clear();
        const auto fired = Feed(group.Manager(), c.polls, last);
        EXPECT_EQ(Count(fired), c.clicks);
        if (c.clicks == 1 && !last.empty()) {
            EXPECT_EQ(last[0].key, 0);
            EXPECT_EQ(last[0].onTime, c.onTime);
        }
    }
}

TEST_F(DClickTest, ADoubleClickFiresOnTheSecondPressWithinTheLimits) {
    struct Case {
        const char* name;
        std::vector<Poll> polls;
        int doubles;
        int firingPoll;  // -1 when none
    };
    // Polls count from 0. In the first row the second press comes at poll 5 and fires there, not
    // on release, and holding it at poll 6 adds nothing. The long pause is 21 empty polls, 336 ms
    // from the first of them to the next press; the long hold lasts 16 polls, 256 ms until the
    // release is seen. In the triple press the double at poll 3 uses up both presses, so the third
    // at poll 5 has no partner.
    const Case cases[] = {
        {"press, release, press",
         {{{}, 16}, {{0}, 16}, {{0}, 16}, {{}, 16}, {{}, 16}, {{0}, 16}, {{0}, 16}},
         1,
         5},
        {"the pause is too long",
         Join({{{{}, 16}, {{0}, 16}, {{}, 16}}, std::vector<Poll>(20, Poll{{}, 16}), {{{0}, 16}}}), 0, -1},
        {"the first press is held too long", Join({{{{}, 16}}, Hold(0, 16, 16), {{{}, 16}, {{0}, 16}}}), 0,
         -1},
        {"a triple press gives one",
         {{{}, 16}, {{0}, 16}, {{}, 16}, {{0}, 16}, {{}, 16}, {{0}, 16}, {{}, 16}},
         1,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDClickGrp group;
        group.Setup(1, 1);
        group.SetKeyUnit(0, 0);
        group.SetDClickUnit(0, 0, 0, 5);
        lastD.clear();
        const auto fired = FeedD(group.Manager(), c.polls);
        EXPECT_EQ(Count(fired), c.doubles);
        // Every poll is checked, so a firing at the wrong moment fails even when the total is
        // right.
        for (size_t i = 0; i < fired.size(); ++i)
            EXPECT_EQ(!fired[i].empty(), static_cast<int>(i) == c.firingPoll) << "poll " << i;
        if (!lastD.empty()) {
            EXPECT_EQ(lastD[0].alias, 5);
            // Read from the copy made at the firing poll, when the second press was still down.
            EXPECT_TRUE(lastD[0].secondKeyOn);
        }
    }
}

TEST_F(DClickTest, TheSecondKeyOfAUnitAndUnremittingHits) {
    CDClickGrp group;
    group.Setup(2, 2);
    group.SetKeyUnit(0, 10);
    group.SetKeyUnit(1, 11);
    // The arguments are the unit, the slots of its first and second key, and its alias.
    group.SetDClickUnit(0, 0, 1, 1);  // 10 then 11
    group.SetDClickUnit(1, 0, 0, 2);  // 10 twice
    auto fired = FeedD(group.Manager(), {{{}, 16}, {{10}, 16}, {{}, 16}, {{11}, 16}});
    EXPECT_EQ(fired[3], (std::vector<int>{0}));
    // The same group is fed again: the empty first poll releases the 11 that the last run left
    // down, and its 200 ms set the two runs apart.
    fired = FeedD(group.Manager(), {{{}, 200}, {{10}, 16}, {{}, 16}, {{10}, 16}});
    EXPECT_EQ(fired[3], (std::vector<int>{1}));

    // Replaced directly between two polls: only with unremitting hits permitted.
    fired = FeedD(group.Manager(), {{{}, 200}, {{10}, 16}, {{11}, 16}, {{}, 16}});
    EXPECT_EQ(Count(fired), 0);
    group.SetPermitUnremittingHit(true);
    // The same polls as before: 11 takes over from 10 with no empty poll between, and now unit 0
    // fires at poll 2, on the press of 11.
    fired = FeedD(group.Manager(), {{{}, 200}, {{10}, 16}, {{11}, 16}, {{}, 16}});
    EXPECT_EQ(fired[2], (std::vector<int>{0}));
}

TEST_F(ClickTest, MisuseOfAGroupIsFatal) {
    ORVO_CClickGrp group;
    // A refused Setup leaves the group unset, so the valid one after it succeeds.
    EXPECT_THROW(group.Setup(0, 1), FatalCaught);
    group.Setup(1, 1);
    EXPECT_THROW(group.Setup(1, 1), FatalCaught);
    // With one key and one unit, index 1 is already out of range; key codes end at 255.
    EXPECT_THROW(group.SetKeyUnit(1, 0), FatalCaught);
    EXPECT_THROW(group.SetKeyUnit(0, 256), FatalCaught);
    EXPECT_THROW(group.SetClickUnit(1, 0), FatalCaught);
    // Unlike the calls above, this reports failure by its result and is not fatal.
    EXPECT_FALSE(group.Unregister());
    // Released, it can be set up again.
    group.Release();
    group.Setup(2, 1);
}

}  // namespace
}  // namespace kerneltest
