// The values of the mission mode's missions: reals as the game sends them, a time where the
// smaller is better, and the server's own whole-number missions as before; the shipped folder's
// missions of the demo read as reals.

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "server/ServerData.h"
#include "support/ServerTestSupport.h"

namespace {

int32_t Bits(float value) {
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

TEST(ServerMissions, ValuesCompareByTheMissionsKind) {
    orvoserver::MissionInfo count;
    count.grades[0] = 300;
    count.hasGrade[0] = true;
    orvoserver::MissionInfo time;
    time.realValues = true;
    time.lowerIsBetter = true;
    time.realGrades[0] = 1500.0f;
    time.realGrades[2] = 6000.0f;
    time.hasGrade[0] = time.hasGrade[2] = true;
    orvoserver::MissionInfo goals;
    goals.realValues = true;
    goals.realGrades[0] = 3.0f;
    goals.realGrades[2] = 0.0f;  // a draw is worth the lowest grade
    goals.hasGrade[0] = goals.hasGrade[2] = true;
    EXPECT_TRUE(orvoserver::MissionValue_Better(count, 330, 240));
    EXPECT_TRUE(orvoserver::MissionValue_Better(time, Bits(1200.0f), Bits(2000.0f)));
    EXPECT_FALSE(orvoserver::MissionValue_Better(time, Bits(2500.0f), Bits(2000.0f)));
    EXPECT_TRUE(orvoserver::MissionValue_Better(goals, Bits(2.5f), Bits(2.0f)));
    EXPECT_TRUE(orvoserver::MissionValue_Reaches(time, 0, Bits(1500.0f)));
    EXPECT_FALSE(orvoserver::MissionValue_Reaches(time, 0, Bits(1500.5f)));
    EXPECT_FALSE(orvoserver::MissionValue_Reaches(time, 1, Bits(1.0f)));  // no threshold
    EXPECT_TRUE(orvoserver::MissionValue_Reaches(time, 2, Bits(5999.0f)));
    EXPECT_TRUE(orvoserver::MissionValue_Reaches(goals, 0, Bits(3.0f)));
    EXPECT_FALSE(orvoserver::MissionValue_Reaches(goals, 0, Bits(2.9f)));
    EXPECT_TRUE(orvoserver::MissionValue_Reaches(goals, 2, Bits(0.0f)));
    EXPECT_FALSE(orvoserver::MissionValue_Reaches(goals, 2, Bits(-1.0f)));
    EXPECT_FALSE(orvoserver::MissionValue_Reaches(goals, 1, Bits(5.0f)));  // no threshold
    EXPECT_TRUE(orvoserver::MissionValue_Reaches(count, 0, 300));
    EXPECT_FALSE(orvoserver::MissionValue_Reaches(count, 3, 300));
}

// What a mission can give: a number within its least and most (a real that is none, such as
// the bits 0x7FFFFFFF, never), a time no longer than the match has run, and the grade a value
// reaches.
TEST(ServerMissions, AResultIsOnlyOneTheMissionCanGive) {
    orvoserver::MissionInfo time;
    time.realValues = true;
    time.lowerIsBetter = true;
    time.least = 100.0f;
    time.most = 9000.0f;
    time.realGrades[0] = 1500.0f;
    time.realGrades[2] = 6000.0f;
    time.hasGrade[0] = time.hasGrade[2] = true;
    orvoserver::MissionInfo count;
    count.least = 0.0f;
    count.most = 30.0f;
    count.grades[1] = 2;
    count.hasGrade[1] = true;
    const struct {
        const orvoserver::MissionInfo* mission;
        int32_t value;
        bool possible;
        int grade;
    } cases[] = {
        {&time, Bits(1500.0f), true, 0},
        {&time, Bits(5000.0f), true, 2},
        {&time, Bits(7000.0f), true, -1},
        {&time, Bits(99.0f), false, 0},
        {&time, Bits(9000.5f), false, -1},
        {&time, 0x7FFFFFFF, false, -1},
        {&time, Bits(-0.0f), false, 0},
        {&count, 2, true, 1},
        {&count, 30, true, 1},
        {&count, 31, false, 1},
        {&count, -1, false, -1},
        {&count, 2147483647, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(orvoserver::MissionValue_Possible(*c.mission, c.value), c.possible);
        EXPECT_EQ(orvoserver::MissionValue_Grade(*c.mission, c.value), c.grade);
    }
    // The play a result stands for: a time's own length beside the mission's least play; a
    // count's least play alone; no length for a time the mission cannot give.
    time.play = 300;
    count.play = 3300;
    EXPECT_EQ(orvoserver::MissionValue_Play(time, Bits(1500.0f)), 1800u);
    EXPECT_EQ(orvoserver::MissionValue_Play(time, Bits(1499.5f)), 1800u);
    EXPECT_EQ(orvoserver::MissionValue_Play(time, 0x7FFFFFFF), 300u);
    EXPECT_EQ(orvoserver::MissionValue_Play(count, 30), 3300u);
}

// The missions open to a character, as the game's mission list opens its cells (id row x 5 +
// column): the first basic one always; the others once the one before them has a result.
TEST(ServerMissions, AMissionOpensAsTheMissionListOpensItsCell) {
    const std::map<uint32_t, int32_t> none, first = {{0, 1}}, basics = {{0, 1}, {5, 1}, {30, 1}},
                                            advanced = {{1, 1}};
    const struct {
        uint32_t mission;
        const std::map<uint32_t, int32_t>* done;
        bool open;
    } cases[] = {
        {0, &none, true},       {5, &none, false},  {5, &first, true},    {10, &first, false},
        {1, &first, false},     {1, &basics, true}, {6, &basics, false},  {6, &advanced, true},
        {31, &advanced, false}, {2, &basics, true}, {35, &basics, false}, {68, &basics, false},
        {7, &advanced, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orvoserver::Mission_IsOpen(c.mission, *c.done), c.open) << c.mission;
}

TEST(ServerMissions, TheShippedMissionsOfTheMissionModeAreReal) {
    orvoserver::ServerData data;
    std::string error;
    ASSERT_TRUE(orvoserver::LoadServerData(ORVO_SERVER_DATA_DIR, data, &error)) << error;
    for (uint32_t id : {10u, 15u, 20u, 25u, 30u}) {
        ASSERT_EQ(data.missions.count(id), 1u) << id;
        EXPECT_TRUE(data.missions.at(id).realValues);
        EXPECT_GT(data.missions.at(id).realGrades[0], 0.0f);
    }
}

}  // namespace
