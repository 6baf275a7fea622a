#pragma once

// What the log-on, menu and transition screens share beside the widget layer (gui/shared/GuiWidgets.h,
// which they include for windows): the key of a kernel key event, the game's texts, and the way
// the player ends the game from a screen (all sound muted, a running frame exchange stopped, the
// game window closed at the next frame).

#include <cstdint>
#include <functional>
#include <string>

class Orvo2DRect;
union ORVO_UEvent;

namespace stagekit {

// Key codes (DirectInput scan codes) the screens answer.
inline constexpr int kKeyEscape = 1;
inline constexpr int kKeyEnter = 28;
inline constexpr int kKeyPadEnter = 156;
inline constexpr int kKeyLeft = 203;
inline constexpr int kKeyRight = 205;

// The scan code of a key event (0 without one).
int KeyCode(const ORVO_UEvent* event);
bool IsEnterKey(int code);

std::u16string Text(int32_t id);
// The edition number (text 150 read as an integer).
int32_t Edition();
// Frames per second of the settings (60 without them).
int32_t FrameRate();

// The current lobby's star-point multiplier. The lobby screen keeps the current lobby's values;
// until it does, star points count once.
float LobbyStarRate();

// The screens' and the loading screen's cloud `index` (0 or 1): the picture "gui/cloud<index>"
// drawn on layer 0, its width one and a half times over, across `width` from `top` down to
// `bottom`. The caller hangs it under its 2D view.
Orvo2DRect* MakeCloud(int index, float width, float top, float bottom);
// The two clouds' drift: a frame counter that runs over the drift's period, and the clouds'
// pictures shifted by it, the first at half the second's speed, in whole pixels of the band's
// width (a missing cloud is passed over).
int32_t NextCloudFrame(int32_t frame);
void ShiftClouds(Orvo2DRect* const clouds[2], int32_t frame);

// Ends the game as the screens' quit answers do. The last step, closing the game window, can
// be replaced (tests); null restores the window's close.
void QuitGame();
void SetQuitHandler(std::function<void()> handler);

}  // namespace stagekit
