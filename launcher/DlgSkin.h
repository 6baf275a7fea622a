#pragma once

// The bitmaps of the updater window, drawn by code at their resource sizes (the program ships
// no artwork): background top, middle and bottom, the progress bar's skin and glint, the Play
// and Exit buttons, the close and minimise buttons, the two animations and the two verdicts.

#include <map>

#include "launcher/DlgBitmap.h"

enum EDlgBitmap {
    BMP_VERDICT_NOT_MET = 203,
    BMP_PROGRESS = 211,  // 64 x 24: fill parts at x 0-14, 14-16, 18-32; background at 32-46, 46-48, 50-64
    BMP_GLINT = 212,     // 15 x 15 with per-pixel alpha
    BMP_VERDICT_MET = 215,
    BMP_BUTTONS = 218,  // eight 125 x 52 images: Play hover, pushed, disabled, normal; Exit the same
    BMP_TOP = 220,      // 628 x 441
    BMP_BOTTOM = 221,   // 628 x 8
    BMP_MIDDLE = 222,   // 628 x 2
    BMP_SPEED_0 = 224,
    BMP_SPEED_2 = 225,
    BMP_SPEED_1 = 226,
    BMP_FILES_0 = 227,
    BMP_FILES_2 = 228,
    BMP_FILES_1 = 229,
    BMP_SMALL_BUTTONS = 230,  // six 19 x 19 images: minimise pushed, hover, normal; close the same
};

// The background tint of the two section headings (red 221, green 240, blue 254).
const uint32_t DLG_TINT = 0xFFDDF0FEu;

class CDlgSkin {
public:
    CDlgSkin();
    // The bitmap of a resource id; an empty one for ids the window does not have.
    const CDlgBitmap& Get(int id) const;

private:
    std::map<int, CDlgBitmap> m_mapBitmaps;
};
