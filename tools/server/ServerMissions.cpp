// The values of the game's missions as the server compares them: whole numbers for the server's
// own missions, and for the mission mode's the 4-byte reals the game sends (a time, where the
// smaller is the better, or a count); the play a result stands for, and which missions are
// open to a character.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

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

uint64_t MissionValue_Play(const MissionInfo& mission, int32_t value) {
    uint64_t play = mission.play;
    // A possible time is a finite number from the mission's least to its most.
    if (mission.realValues && mission.lowerIsBetter && MissionValue_Possible(mission, value))
        play += uint64_t(std::max(0.0f, std::ceil(RealOf(value))));
    return play;
}

// The mission list's cells: seven rows of five, a mission's id its cell (row x 5 + column). A
// cell opens once the one before it has a result: the one above in the first column (none for
// the first row), and in the others the one above in the second column, or for the first row
// the last of the first column.
bool Mission_IsOpen(uint32_t mission, const std::map<uint32_t, int32_t>& done) {
    constexpr uint32_t kRows = 7, kColumns = 5;
    const uint32_t row = mission / kColumns, column = mission % kColumns;
    if (row >= kRows) return false;
    if (column == 0 && row == 0) return true;
    const uint32_t before = column == 0 ? (row - 1) * kColumns
                            : row == 0  ? (kRows - 1) * kColumns
                                        : (row - 1) * kColumns + 1;
    return done.count(before) != 0;
}

int MissionValue_Grade(const MissionInfo& mission, int32_t value) {
    for (int g = 0; g < 3; ++g)
        if (MissionValue_Reaches(mission, g, value)) return g;
    return -1;
}

}  // namespace orvoserver
