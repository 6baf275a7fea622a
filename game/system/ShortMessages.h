#pragma once

// The chat's nine short messages: what the player saves on the option page and what the match's
// number keys send. They live in one file, in the user data folder (system/UserDataFolder.h)
// under the name text 0 gives, section "Short Message", keys "1" to "9", as UTF-8 text in the one
// INI form (platform/IniFile.h). A message that is missing, empty or longer than
// kShortMessageUnits reads as its default, text 3700 + its number. Without a user data folder
// there is no file: nothing is written and every message is its default.

#include <cstdint>
#include <string>

inline constexpr int32_t kShortMessageCount = 9;
inline constexpr size_t kShortMessageUnits = 12;

// The file: the user data folder and text 0 ("//short message.ini") joined as they stand;
// empty without a user data folder.
std::u16string ShortMessages_Path();
// Message `number` (1 to 9).
std::u16string ShortMessages_Read(int32_t number);
// The default of message `number`.
std::u16string ShortMessages_Default(int32_t number);
// Saves the nine messages, messages[0] as message 1. False when there is no file to write or it
// cannot be written (what it held stays).
bool ShortMessages_Write(const std::u16string (&messages)[kShortMessageCount]);
