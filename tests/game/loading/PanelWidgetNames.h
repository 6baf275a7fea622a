#pragma once

// The windows the loading screens' panels make, read from the layouts of the demo data the tests
// run on, as the screens' names are (game/gui/ScreenWidgetNames.h): the data generator writes a
// panel's layout from the names the panel looks up, so the layout is where they are kept. The
// data pack must be in the kernel (GuiStage's set-up puts it there); a layout that cannot be
// read gives the panel's root alone.

#include <string>
#include <vector>

#include "game/gui/ScreenWidgetNames.h"

namespace panelwidgets {

inline std::vector<std::string> Panel(const char* root, const char* layout) {
    std::vector<std::string> names = {root};
    screenwidgets::AddLayoutWindows(std::string("./Resource/1033/loading/") + layout, names);
    return names;
}

inline std::vector<std::string> LoadingNormalPanel() {
    return Panel("gui_load_nm", "common/gui_layout_load_nm.xml");
}
inline std::vector<std::string> ResultPanel() {
    return Panel("gui_result", "Result/gui_layout_result.xml");
}

}  // namespace panelwidgets
