#pragma once

// Small conveniences the lobby, room-list, room and picker screens share: windows by formatted
// name, the user data and mouse button of a handler's event, images and properties, the message
// box and the chat lines these screens write (system lines of the room, room lines to the
// room's players). Windows are looked up by name at each use, as the screens' layouts may be
// rebuilt; a name the layout lacks is an invalid handle whose calls do nothing.

#include <cstdint>
#include <string>

#include "api/ZuriRURIMain.h"
#include "gui/GuiWidgets.h"

namespace ORVOGUI {
class CEventArgs;
}

namespace lobbygui {

inline constexpr uint32_t kLeftButton = 0;
inline constexpr uint32_t kRightButton = 1;
inline constexpr int32_t kSystemSender = 1206;  // "System"
inline constexpr int kKeyReturn = 28, kKeyPadEnter = 156, kKeyUp = 200, kKeyDown = 208;

// The name with one number put in ("%d", "%02d" and the like).
std::string Numbered(const char* format, int n);
ZURIRURI::CWidget Window(const std::string& name);

// The firing window of a handler's event, its user data and the mouse button.
ZURIRURI::CWidget EventWindow(const ORVOGUI::CEventArgs& args);
uintptr_t UserData(const ORVOGUI::CEventArgs& args);
uint32_t Button(const ORVOGUI::CEventArgs& args);
bool IsLeftClick(const ORVOGUI::CEventArgs& args);
// The mouse position of the event, in pixels.
void MousePosition(const ORVOGUI::CEventArgs& args, float& x, float& y);

void Show(const std::string& name, bool visible);
bool IsShown(const std::string& name);
void Enable(const std::string& name, bool enabled);
bool IsEnabled(const std::string& name);
void SetText(const std::string& name, const std::u16string& text);
std::u16string Text(const std::string& name);
void SetProperty(const std::string& name, const char* property, const std::string& value);
void SetImage(const std::string& name, const std::string& image);
void SetUserData(const std::string& name, uintptr_t value);
uintptr_t GetUserData(const std::string& name);
void Raise(const std::string& name);
bool IsChecked(const std::string& name);
void SetChecked(const std::string& name, bool checked);
void SetReadOnlyBox(const std::string& name);
void SetMaxLength(const std::string& name, unsigned length);

// "set:<set> image:<image>".
std::string Image(const char* set, const std::string& image);
inline const char* DefaultImage() {
    return "set:Default image:image";
}

// A combo box emptied and set up as the room screens show their player-number boxes.
void ResetCombo(const std::string& name, const char* editBorder, const char* dropBorder);
void AddComboItem(const std::string& name, const char16_t* text);

// The game's text of an id as it stands, and filled with values (never a printf format).
std::u16string Text(int32_t id);

// The message box with a text of the game (in the message box's font), or with a narrow text.
void ShowMessageText(int32_t textId);
void ShowMessageNarrow(const std::string& text);
// A system line of the chat: sender text 1206, chat kind 7.
void AddSystemLine(const std::u16string& text);
// A chat line of a kind with a sender name.
void AddChatLine(const std::u16string& sender, const std::u16string& text, int32_t kind);

// The edition value of the application (4 the KQ edition).
int32_t Edition();
// Whether the menu's KQ look is on.
bool IsKqLook();

}  // namespace lobbygui
