#pragma once

// Numeric constants every source file of the game shares. The angle constants come from PI as
// the game writes it, 3.14159, in single precision (not from the exact value): TWO_PI is
// 6.28318 (bits 0x40C90FD0), and TWO_PI / 4 == HALF_PI, HALF_PI / 2 == QUARTER_PI exactly.
// MIN_FLOAT is the smallest normal value, not the most negative one.

#include <cfloat>
#include <cstdint>

inline constexpr int32_t MAX_INT = INT32_MAX;
inline constexpr int32_t MIN_INT = INT32_MIN;
inline constexpr float MAX_FLOAT = FLT_MAX;
inline constexpr float MIN_FLOAT = FLT_MIN;
inline constexpr float PI = 3.14159f;
inline constexpr float TWO_PI = PI * 2.0f;
inline constexpr float HALF_PI = PI / 2.0f;
inline constexpr float QUARTER_PI = PI / 4.0f;
