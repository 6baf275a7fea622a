/*
 * Holds the tutorial book's page and chapter-label tables and the functions that look them up and
 * turn the pages. The lookups check the index and hand out pointers into the tables, so callers
 * must not free them. The paging functions work on page numbers alone and stop at the first and
 * last bookmark.
 */
#include "data/TutorialTables.h"

const CTutorialPage g_TutorialPages[kTutorialPageCount] = {
    {"gui_tutorial_cover01_left", 0},   {"gui_tutorial_cover01_right", 0},
    {"gui_tutorial_control01_left", 1}, {"gui_tutorial_control01_right", 1},
    {"gui_tutorial_control02_left", 1}, {"gui_tutorial_control02_right", 1},
    {"gui_tutorial_control03_left", 1}, {"gui_tutorial_control03_right", 1},
    {"gui_tutorial_fury01_left", 2},    {"gui_tutorial_fury01_right", 2},
    {"gui_tutorial_action01_left", 3},  {"gui_tutorial_action01_right", 3},
    {"gui_tutorial_action02_left", 3},  {"gui_tutorial_action02_right", 3},
    {"gui_tutorial_item01_left", 4},    {"gui_tutorial_item01_right", 4},
    {"gui_tutorial_sp01_left", 5},      {"gui_tutorial_sp01_right", 5},
    {"gui_tutorial_npc01_left", 6},     {"gui_tutorial_npc01_right", 6},
    {"gui_tutorial_camera01_left", 7},  {"gui_tutorial_camera01_right", 7},
    {"gui_tutorial_ground01_left", 8},  {"gui_tutorial_ground01_right", 8},
    {"gui_tutorial_ground02_left", 8},  {"gui_tutorial_ground02_right", 8},
    {"gui_tutorial_ground03_left", 8},  {"gui_tutorial_ground03_right", 8},
};

// Indexed by the Chapter of a page. The pages use chapters 0 to 8, so the last entry belongs to no
// page.
const OrvoString g_TutorialLabels[kTutorialChapterCount] = {
    "None",
    "tutorial_label_control",
    "tutorial_label_fury",
    "tutorial_label_action",
    "tutorial_label_item",
    "tutorial_label_sp",
    "tutorial_label_npc",
    "tutorial_label_camera",
    "tutorial_label_ground",
    "None",
};

const CTutorialPage* Tutorial_Page(int page) {
    return page >= 0 && page < kTutorialPageCount ? &g_TutorialPages[page] : nullptr;
}

const OrvoString* Tutorial_Label(int chapter) {
    return chapter >= 0 && chapter < kTutorialChapterCount ? &g_TutorialLabels[chapter] : nullptr;
}

// Expects the even left page of a spread; an odd page would step past the skipped spread's check.
// From 2 the next is 4, which is skipped, giving 6; 26 stays 26.
int Tutorial_NextSpread(int page) {
    if (page >= kTutorialBookmarks[kTutorialBookmarkCount - 1]) return page;
    const int next = page + 2;
    return next == kTutorialSkippedSpread ? next + 2 : next;
}

// Mirrors Tutorial_NextSpread: from 6 it passes over 4 and gives 2, and 0 stays 0.
int Tutorial_PreviousSpread(int page) {
    if (page <= kTutorialBookmarks[0]) return page;
    const int previous = page - 2;
    return previous == kTutorialSkippedSpread ? previous - 2 : previous;
}
