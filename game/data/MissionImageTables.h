#pragma once

// The pictures of the mission screen: a grid of seven columns and two rows of missions, each
// with an icon and a mode label, in two image sets (B in edition 4, A otherwise), for available
// and for locked missions. Names are in the GUI's image-set notation ("set:<set> image:<image>").
// A mission is available when its Opened flag is set and the mission before it (row by row) is
// cleared; the first has none before it. An available mission's label shows whether it is
// cleared itself ("_y" before, "_b" after). Built at start-up, freed at exit.

#include "Common/OrvoString.h"
#include "data/MissionInfo.h"

inline constexpr int kMissionGridColumns = 7;
inline constexpr int kMissionGridRows = 2;

enum EMissionImageSet { MISSION_IMAGES_A = 0, MISSION_IMAGES_B = 1 };

// The mission classes, one per column, as the label images name them.
inline constexpr const char* kMissionClassWords[kMissionGridColumns] = {
    "move", "shoot", "pass", "skill", "item", "defence", "challenge"};

class CMissionImageTables {
public:
    // Builds every name.
    CMissionImageTables();

    // [set][row][column]
    OrvoString m_Icons[2][kMissionGridRows][kMissionGridColumns];
    OrvoString m_LockedIcons[2][kMissionGridRows][kMissionGridColumns];
    // Rows 0 and 1 for uncleared missions of grid rows 0 and 1, rows 2 and 3 once cleared.
    OrvoString m_Labels[2][2 * kMissionGridRows][kMissionGridColumns];
    OrvoString m_LockedLabels[2][kMissionGridRows][kMissionGridColumns];
};

extern const CMissionImageTables g_MissionImages;

inline EMissionImageSet MissionImage_SetOfEdition(int edition) {
    return edition == 4 ? MISSION_IMAGES_B : MISSION_IMAGES_A;
}
// previous: the mission before it in the grid, null for the first.
bool Mission_IsAvailable(const MissionInfo& mission, const MissionInfo* previous);
// The names for grid row 0 or 1 and column 0 to 6; null outside the grid.
const OrvoString* MissionImage_Icon(EMissionImageSet set, bool available, int row, int column);
const OrvoString* MissionImage_Label(EMissionImageSet set, bool available, bool cleared, int row, int column);
