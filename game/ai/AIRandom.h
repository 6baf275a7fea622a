#pragma once

// The AI's chances, every one a draw of the shared match generator (0 to 32767), so that every
// peer and replay draws the same numbers in the same order: the number of draws of each helper
// is part of its contract. The AI's own two pi is the 32-bit float of this value, not the exact
// one.

#include <cstdint>

inline constexpr float kAITwoPi = 6.28318f;

struct CAIPoint {
    float x = 0.0f;
    float z = 0.0f;
};

// a + R mod (b - a + 1); one draw. A range with b below a gives a (still one draw).
int32_t AIRandomInt(int32_t a, int32_t b);
// R x 2^-15, in [0, 1); one draw.
float AIRandomUnit();
// The point moved by a random offset within the radius: angle from the first draw, length from
// the second.
CAIPoint AIJitter(const CAIPoint& point, float radius);
// R mod 10 (drawn even for one weight) against the running sum of the weights: the first index
// whose sum exceeds it; one weight, or none exceeding, gives 0.
int32_t AIWeightedPick(const int32_t* weights, int32_t count);
// Degrees to radians as the AI turns them.
inline float AIRadians(float degrees) {
    return degrees * (1.0f / 360.0f) * kAITwoPi;
}
// (x, z) turned by the angle in radians.
CAIPoint AITurn(const CAIPoint& v, float radians);
float AIDistSq(const CAIPoint& a, const CAIPoint& b);
