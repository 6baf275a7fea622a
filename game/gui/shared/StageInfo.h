#pragma once

// The thirty out-of-match screens' rows: their stage ids, their kind (main screens become the
// current main stage when opened, overlays do not), the overlay-mask bit that tells the other
// screens an overlay is open, the whereabouts a change to them reports to the server and their
// layouts. Adding a screen is one row here, one id (StageIds.h), one class and its line in the
// screen table (gui/StageTable.h).

#include <cstdint>
#include <string>

#include "gui/shared/StageIds.h"

// Whereabouts a change reports: none, a fixed code, or the room list's rule (2 when entered
// with argument 21, else 0).
inline constexpr int32_t kNoWhereabouts = -1;
inline constexpr int32_t kRoomListWhereabouts = -2;

struct CStageInfo {
    EStageId id;
    const char* className;
    // The layout name: the document "gui/gui_layout_<layout>.xml", the root "gui_<layout>".
    const char* layout;
    bool main;
    uint32_t maskBit;
    int32_t whereabouts;
};

// The row of a stage id 0 to 29.
const CStageInfo& StageInfo(int32_t id);
// The stage's name, its layout's ("lobby", "roomlist"); the number outside 0 to 29.
std::string StageName(int32_t id);
// Main screens: any id except 14 to 19, 21 to 27 and 29.
bool IsMainStage(int32_t id);
// The whereabouts code of a change to the stage with that argument; -1 sends nothing.
int32_t StageWhereabouts(int32_t id, int32_t argument);
