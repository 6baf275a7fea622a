#pragma once

// Records the host reads input into.

#include <cstdint>

struct ORVO_SPoint {
    int32_t x;
    int32_t y;
};

struct ORVO_SAxisPos {
    int32_t x;
    int32_t y;
    int32_t z;
};

struct ORVO_SJoystickInfo {
    int32_t button_count;
    int32_t slider_count;
    int32_t pov_count;
    int32_t axis_valve;
};
