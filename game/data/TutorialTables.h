#pragma once

// The tutorial book of practice mode: its 28 pages (layout window and chapter of each; even
// pages are the left of a spread, odd the right), the label window of each chapter ("None":
// the chapter has none) and the bookmarks (first page of chapters 1 to 8 in entries 1 to 8;
// entries 0 and 9 bound the paging: the first page of the book and the left page of the last
// spread). Paging goes two pages at a time and passes over the spread at page 4. The page and
// label tables are built at start-up and freed at exit.

#include <cstdint>

#include "Common/OrvoString.h"

inline constexpr int kTutorialPageCount = 28;
inline constexpr int kTutorialChapterCount = 10;
inline constexpr int kTutorialBookmarkCount = 10;
inline constexpr int kTutorialSkippedSpread = 4;
inline constexpr const char* kTutorialNoLabel = "None";

class CTutorialPage {
public:
    OrvoString Window;
    int32_t Chapter;
};

extern const CTutorialPage g_TutorialPages[kTutorialPageCount];
extern const OrvoString g_TutorialLabels[kTutorialChapterCount];
inline constexpr int32_t kTutorialBookmarks[kTutorialBookmarkCount] = {0, 2, 8, 10, 14, 16, 18, 20, 22, 26};

// Null outside the tables.
const CTutorialPage* Tutorial_Page(int page);
const OrvoString* Tutorial_Label(int chapter);
// The spread after and before the one that starts at page; the same page at the ends.
int Tutorial_NextSpread(int page);
int Tutorial_PreviousSpread(int page);
