/*
 * Loads the settings file anew on each call, looks up one value and shortens it to the caller's
 * capacity.
 */
#include "system/GameIni.h"

#include "platform/IniFile.h"

namespace {

std::string Cut(std::string value, size_t capacity) {
    // Capacity 0 is handled first because 0 - 1 would wrap to a huge size. A capacity of 4 cuts
    // "abcdef" to "abc".
    if (capacity == 0) return std::string();
    if (value.size() > capacity - 1) value.resize(capacity - 1);
    return value;
}

}  // namespace

std::string GameIni_ReadString(const std::string& path, const char* section, const char* key,
                               const char* fallback, size_t capacity) {
    platform::IniFile ini;
    ini.Load(path);
    return Cut(ini.Get(section, key, fallback != nullptr ? fallback : ""), capacity);
}
