#pragma once

// What the log-on, menu and transition screens share: the mouse button and window of a GUI
// event, the key of a kernel key event, windows by name (shown, hidden, enabled, given texts
// and images; a name the GUI does not know changes nothing and reads as hidden), the font of
// every message box, the game's texts, and the way the player ends the game from a screen (all
// sound muted, a running frame exchange stopped, the game window closed at the next frame).

#include <cstdint>
#include <functional>
#include <string>

#include "OrvoGUIEvent.h"
#include "api/ZuriRURIMain.h"

union ORVO_UEvent;

namespace stagekit {

// Key codes (DirectInput scan codes) the screens answer.
inline constexpr int kKeyEscape = 1;
inline constexpr int kKeyEnter = 28;
inline constexpr int kKeyPadEnter = 156;
inline constexpr int kKeyLeft = 203;
inline constexpr int kKeyRight = 205;

uint32_t MouseButton(const ORVOGUI::CEventArgs& args);
ZURIRURI::CWidget EventWindow(const ORVOGUI::CEventArgs& args);
// The window's user data as a number (0 for an unknown window).
uintptr_t UserData(ZURIRURI::CWidget window);
void SetUserData(const std::string& name, uintptr_t value);
// The scan code of a key event (0 without one).
int KeyCode(const ORVO_UEvent* event);
bool IsEnterKey(int code);

bool Exists(const std::string& name);
// Visible on its own flag (an unknown window is not).
bool IsShown(const std::string& name);
void Show(const std::string& name, bool visible);
void Enable(const std::string& name, bool enabled);
bool IsEnabled(const std::string& name);
void SetText(const std::string& name, const std::u16string& text);
void SetTextA(const std::string& name, const std::string& text);
std::u16string Text(const std::string& name);
void SetImage(const std::string& name, const std::string& image);
void Rise(const std::string& name);

// The name with one or two numbers put in by a printf format of the program's own.
std::string Named(const char* format, int n);
std::string Named(const char* format, int a, int b);

// The size-16 font every message box of the screens shows its text in.
const char* MessageFont();
std::u16string Text(int32_t id);
// The edition number (text 150 read as an integer).
int32_t Edition();
// Frames per second of the settings (60 without them).
int32_t FrameRate();

// The current lobby's star-point multiplier. The lobby screen keeps the current lobby's values;
// until it does, star points count once.
float LobbyStarRate();

// Ends the game as the screens' quit answers do. The last step, closing the game window, can
// be replaced (tests); null restores the window's close.
void QuitGame();
void SetQuitHandler(std::function<void()> handler);

}  // namespace stagekit
