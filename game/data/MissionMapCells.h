#pragma once

// The areas of the mission map: a grid of seven columns lettered A to G and five rows numbered
// 1 to 5; each is a sub-node of the mission scene named by its letter and number ("C3"). Mission
// mode hides all 35 before it shows the area of the selected mission (its MapRootName). Built at
// start-up, freed at exit.

#include "Common/OrvoString.h"

inline constexpr int kMissionMapColumns = 7;
inline constexpr int kMissionMapRows = 5;
inline constexpr int kMissionMapCellCount = kMissionMapColumns * kMissionMapRows;

// Row by row, and within a row A to G.
extern const OrvoString g_MissionMapCells[kMissionMapCellCount];
