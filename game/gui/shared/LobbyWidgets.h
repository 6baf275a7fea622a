#pragma once

// What the lobby, room-list, room and picker screens share: the game's widget layer
// (gui/shared/GuiWidgets.h) with these screens' check boxes, edit boxes and combo boxes, the message
// box and the chat lines these screens write (system lines of the room, room lines to the
// room's players). Windows are looked up by name at each use, as the screens' layouts may be
// rebuilt.

#include <cstdint>
#include <string>

#include "api/ZuriRURIMain.h"
#include "gui/shared/GuiWidgets.h"

class CGuiStateView;

namespace ORVOGUI {
class CEventArgs;
}

namespace lobbygui {

inline constexpr uint32_t kLeftButton = 0;
inline constexpr uint32_t kRightButton = 1;
inline constexpr int32_t kSystemSender = 1206;  // "System"
inline constexpr int kKeyReturn = 28, kKeyPadEnter = 156, kKeyUp = 200, kKeyDown = 208;

void SetReadOnlyBox(const std::string& name);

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
void ShowMessageText(CGuiStateView& view, int32_t textId);
void ShowMessageNarrow(CGuiStateView& view, const std::string& text);
// A system line of the chat: sender text 1206, chat kind 7.
void AddSystemLine(const std::u16string& text);
// A chat line of a kind with a sender name.
void AddChatLine(const std::u16string& sender, const std::u16string& text, int32_t kind);

// The edition value of the application (4 the KQ edition).
int32_t Edition();
// Whether the menu's KQ look is on.
bool IsKqLook();

}  // namespace lobbygui
