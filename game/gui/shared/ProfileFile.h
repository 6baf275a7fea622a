#pragma once

// The screens' small key files in the user data folder (the info file of the character screen,
// the short messages of the option screen) in the one INI form (platform/IniFile.h): names
// compared without letter case, stored as UTF-8. A value is read cut to `capacity` - 1 units,
// as a fixed buffer of that size holds it; a missing file, section or key gives the
// default. A write replaces the key's line (or adds it, and its section) and the file whole:
// written beside it, then renamed over it, so a crash leaves the old file or the new one; a
// write of the value the key holds already leaves the file as it is.
// Paths are the system's names ('\' or '/' between folders, any letter case; platform/Path.h).
// A file larger than 1 MB is not read (its values read as missing) and not rewritten.

#include <cstddef>
#include <string>

std::u16string ProfileFile_Read(const std::u16string& path, const char* section, const std::u16string& key,
                                const std::u16string& fallback, size_t capacity);
bool ProfileFile_Write(const std::u16string& path, const char* section, const std::u16string& key,
                       const std::u16string& value);
