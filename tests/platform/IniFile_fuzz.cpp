// Feeds arbitrary text to the INI reader; every key it reads must read back the same after being
// written again, and a write must not lose another key.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::IniFile ini;
    ini.Parse(text);
    const char* const sections[] = {"LoginInfo", "Short Message", "A"};
    const char* const keys[] = {"Packframe", "1", "x"};
    for (const char* section : sections)
        for (const char* key : keys) {
            const std::optional<std::string> before = ini.Find(section, key);
            const std::optional<std::string> other = ini.Find(sections[0], keys[0]);
            ini.Set(section, key, "value");
            if (ini.Find(section, key) != std::optional<std::string>("value")) std::abort();
            if ((section != sections[0] || key != keys[0]) && ini.Find(sections[0], keys[0]) != other)
                std::abort();
            platform::IniFile again;
            again.Parse(ini.ToText());
            if (again.Find(section, key) != std::optional<std::string>("value")) std::abort();
            if (before) ini.Set(section, key, *before);
        }
    return 0;
}
