#pragma once

// The screen's size as the settings give it, in pixels, for laying screens out: 800 by 600
// while there are no settings or they give no size.

#include "data/GameSettings.h"

inline float Settings_ScreenWidth() {
    return SETTINGS != nullptr && SETTINGS->m_ScreenWidth > 0 ? float(SETTINGS->m_ScreenWidth) : 800.0f;
}

inline float Settings_ScreenHeight() {
    return SETTINGS != nullptr && SETTINGS->m_ScreenHeight > 0 ? float(SETTINGS->m_ScreenHeight) : 600.0f;
}
