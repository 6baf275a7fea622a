#include "platform/VideoDriver.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

bool VideoDriverHasScreen(const char* driver) {
    return driver != nullptr && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

bool VideoDriverAskedFor(const char* driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked == nullptr || driver == nullptr) return false;
    const std::string list = asked;
    for (size_t start = 0; start <= list.size();) {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (SDL_strcasecmp(list.substr(start, comma - start).c_str(), driver) == 0) return true;
        start = comma + 1;
    }
    return false;
}

std::string NamedDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return std::string();
}

std::string DescribeScreenlessFallback() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (VideoDriverHasScreen(driver) || VideoDriverAskedFor(driver)) return std::string();
    const std::string display = NamedDisplay();
    const std::string runs =
        std::string("SDL runs on its ") + (driver != nullptr ? driver : "?") + " driver, which has no screen";
    return display.empty() ? "no display is named (DISPLAY, WAYLAND_DISPLAY): " + runs
                           : "the display " + display + " does not answer: " + runs;
}

}  // namespace platform
