// The values of the game's missions as the server compares them: whole numbers for the server's
// own missions, and for the mission mode's the 4-byte reals the game sends (a time, where the
// smaller is the better, or a count).

#include <cmath>
#include <cstring>

#include "server/ServerData.h"

namespace orvoserver {

namespace {

float RealOf(int32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

}  // namespace

bool MissionValue_Better(const MissionInfo& mission, int32_t candidate, int32_t best) {
    if (!mission.realValues) return candidate > best;
    const float a = RealOf(candidate), b = RealOf(best);
    return mission.lowerIsBetter ? a < b : a > b;
}

bool MissionValue_Reaches(const MissionInfo& mission, int g, int32_t value) {
    if (g < 0 || g > 2 || !mission.hasGrade[g]) return false;
    if (!mission.realValues) return value >= mission.grades[g];
    const float limit = mission.realGrades[g], v = RealOf(value);
    return mission.lowerIsBetter ? v <= limit : v >= limit;
}

bool MissionValue_Possible(const MissionInfo& mission, int32_t value) {
    const float v = mission.realValues ? RealOf(value) : float(value);
    return std::isfinite(v) && v >= mission.least && v <= mission.most;
}

bool MissionValue_WithinTime(const MissionInfo& mission, int32_t value, uint64_t hundredths) {
    return !(mission.realValues && mission.lowerIsBetter) || double(RealOf(value)) <= double(hundredths);
}

int MissionValue_Grade(const MissionInfo& mission, int32_t value) {
    for (int g = 0; g < 3; ++g)
        if (MissionValue_Reaches(mission, g, value)) return g;
    return -1;
}

}  // namespace orvoserver
