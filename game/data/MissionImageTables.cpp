/*
 * Builds the image names once, in the constructor of a global, and afterwards only hands out
 * pointers into those tables. An icon lookup chooses by availability alone; a label lookup tests
 * availability first and looks at the cleared state only for an available mission. The tables are
 * const, so a returned pointer stays good until exit.
 */
#include "data/MissionImageTables.h"

#include <string>

namespace {

struct SetNames {
    const char* icons[kMissionGridRows];  // row prefixes, then the column number
    const char* labels;                   // prefix, then the class word and the row's suffix
};

const SetNames kSets[2] = {
    {{"set:mission_02 image:icon_", "set:mission_15 image:icon_a_"}, "set:mission_09 image:"},
    {{"set:mission_16 image:icon_", "set:mission_20 image:icon_a_"}, "set:mission_17 image:"},
};
// Indexed by label row, not grid row: a cleared mission of grid row 1 uses entry 2 + 1 = 3, "2_b".
const char* const kLabelSuffixes[2 * kMissionGridRows] = {"1_y", "2_y", "1_b", "2_b"};
const char* const kLockedLabelSuffixes[kMissionGridRows] = {"1_y", "2_g"};

OrvoString Name(const std::string& text) {
    return OrvoString(text.c_str());
}

bool InGrid(int row, int column) {
    return row >= 0 && row < kMissionGridRows && column >= 0 && column < kMissionGridColumns;
}

}  // namespace

CMissionImageTables::CMissionImageTables() {
    for (int set = 0; set < 2; ++set) {
        for (int c = 0; c < kMissionGridColumns; ++c) {
            const std::string label = std::string(kSets[set].labels) + kMissionClassWords[c];
            for (int r = 0; r < kMissionGridRows; ++r) {
                // For set 0, row 1, column 1 this gives "set:mission_15 image:icon_a_1", its
                // locked form adds "_g", and the uncleared label is "set:mission_09
                // image:shoot2_y".
                const std::string icon = kSets[set].icons[r] + std::to_string(c);
                m_Icons[set][r][c] = Name(icon);
                m_LockedIcons[set][r][c] = Name(icon + "_g");
                m_LockedLabels[set][r][c] = Name(label + kLockedLabelSuffixes[r]);
            }
            for (int r = 0; r < 2 * kMissionGridRows; ++r)
                m_Labels[set][r][c] = Name(label + kLabelSuffixes[r]);
        }
    }
}

const CMissionImageTables g_MissionImages;

bool Mission_IsAvailable(const MissionInfo& mission, const MissionInfo* previous) {
    return mission.Opened && (previous == nullptr || previous->m_Cleared);
}

const OrvoString* MissionImage_Icon(EMissionImageSet set, bool available, int row, int column) {
    if (!InGrid(row, column)) return nullptr;
    return available ? &g_MissionImages.m_Icons[set][row][column]
                     : &g_MissionImages.m_LockedIcons[set][row][column];
}

const OrvoString* MissionImage_Label(EMissionImageSet set, bool available, bool cleared, int row,
                                     int column) {
    // Row and column are checked before they index a table; the set is not, so it must be one of
    // the two enum values.
    if (!InGrid(row, column)) return nullptr;
    if (!available) return &g_MissionImages.m_LockedLabels[set][row][column];
    return &g_MissionImages.m_Labels[set][cleared ? kMissionGridRows + row : row][column];
}
