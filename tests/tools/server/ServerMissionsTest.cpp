// The values of the mission mode's missions: reals as the game sends them, a time where the
// smaller is better, and the server's own whole-number missions as before; the shipped folder's
// missions of the demo read as reals.

#include <gtest/gtest.h>

#include <cstring>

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
