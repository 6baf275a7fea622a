/*
 * Turns draws of the shared generator into ranges, fractions, offsets and weighted choices, beside
 * two plain vector helpers. The drawing helpers draw before any early return, so no argument
 * changes how many numbers are used.
 */
#include "ai/AIRandom.h"

#include <cmath>

#include "match/MatchRandom.h"

namespace {

constexpr float kUnit = 1.0f / 32768.0f;

}  // namespace

int32_t AIRandomInt(int32_t a, int32_t b) {
    const int32_t r = Match_Random();
    if (b < a) return a;
    return a + r % (b - a + 1);
}

float AIRandomUnit() {
    return float(Match_Random()) * kUnit;
}

CAIPoint AIJitter(const CAIPoint& point, float radius) {
    const int32_t r1 = Match_Random();
    const int32_t r2 = Match_Random();
    const float angle = float(r1) * kUnit * kAITwoPi;
    const float r = float(r2) * kUnit * radius;
    return CAIPoint{point.x + r * std::cos(angle), point.z + r * std::sin(angle)};
}

int32_t AIWeightedPick(const int32_t* weights, int32_t count) {
    const int32_t r = Match_Random() % 10;
    if (count <= 1 || weights == nullptr) return 0;
    int32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Weights 1, 2, 3, 4 give sums 1, 3, 6, 10, so r = 5 picks index 2. Weights totalling
        // under 10 leave the remaining draws to index 0.
        sum += weights[i];
        if (sum > r) return i;
    }
    return 0;
}

CAIPoint AITurn(const CAIPoint& v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return CAIPoint{v.x * c - v.z * s, v.x * s + v.z * c};
}

float AIDistSq(const CAIPoint& a, const CAIPoint& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}
