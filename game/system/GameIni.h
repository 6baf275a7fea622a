#pragma once

// The game's small setting files (".\client.ini", ".\logo.ini"): a value by section and key,
// names compared without letter case, blanks around names and values dropped, lines starting
// with ';' ignored. A missing file, section or key gives the default; a value is cut to
// `capacity` - 1 characters, as the fixed buffers the files were written for hold.

#include <cstddef>
#include <string>

std::string GameIni_ReadString(const std::string& path, const char* section, const char* key,
                               const char* fallback, size_t capacity);
