#pragma once

// What SDL's video runs on, for the windows that need to know whether anyone can see them. SDL
// falls back by itself to its "offscreen" driver when the display's server does not answer: a
// window made then has no screen and gets no events. A driver without a screen ("dummy",
// "offscreen") is what tests ask for (SDL_VIDEODRIVER); one nobody asked for is a display lost.

#include <string>

namespace platform {

// True for a driver that shows windows on a screen.
bool VideoDriverHasScreen(const char* driver);
// Whether `driver` is one the environment (SDL_VIDEODRIVER) or the program asked SDL for.
bool VideoDriverAskedFor(const char* driver);
// The display the environment names (DISPLAY, else WAYLAND_DISPLAY); empty when none.
std::string NamedDisplay();
// True when `display` names an X display of this machine (":0", "unix:0.1", "127.0.0.1:5",
// "localhost:2") on whose sockets nothing listens: no X server is there, and asking again cannot
// help. False when one listens, and for a display it cannot tell (another host, Wayland): only
// this machine's sockets are tried.
bool XDisplayHasNoServer(const std::string& display);
// With SDL's video started: empty when its driver has a screen or was asked for; otherwise what
// happened, to be said ("the display :70 does not answer: SDL runs on its offscreen driver,
// which has no screen").
std::string DescribeScreenlessFallback();

}  // namespace platform
