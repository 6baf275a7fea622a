#pragma once

// The small per-user profile files of the screens ("role.ini", "info.ini" in the user data
// folder): a value by section and key, in the Windows profile format the game's other setting
// files use. A write keeps every other line of the file, replaces the key's line (section and
// key names compared without letter case) or adds it, and replaces the file whole, so that a
// crash leaves the old file or the new one. Paths are UTF-16 with '\' or '/'.

#include <string>

// The value, or the fallback for a missing file, section or key; cut to `capacity` - 1 characters.
std::string Profile_ReadString(const std::u16string& path, const char* section, const char* key,
                               const char* fallback, size_t capacity);
// False when the file cannot be written.
bool Profile_WriteString(const std::u16string& path, const char* section, const char* key,
                         const std::string& value);
