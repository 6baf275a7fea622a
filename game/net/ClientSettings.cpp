/*
 * Overlays the pacing values with those found in the INI file, each key looked up on its own, so
 * an absent key keeps what the object already held, be it the default or an earlier load's value.
 */
#include "net/ClientSettings.h"

#include <cstdlib>

#include "platform/IniFile.h"

namespace ONC {

bool IniClientSettings::Load(const std::string& path) {
    platform::IniFile ini;
    if (ini.Load(path) != platform::IniLoad::Read) return false;
    if (const std::optional<std::string> value = ini.Find(kSection, "Packframe"))
        m_packFrame = static_cast<uint32_t>(std::strtoul(value->c_str(), nullptr, 10));
    if (const std::optional<std::string> value = ini.Find(kSection, "Quicklevel"))
        m_quickLevel = static_cast<uint32_t>(std::strtoul(value->c_str(), nullptr, 10));
    if (const std::optional<std::string> value = ini.Find(kSection, "Delayrate"))
        m_delayRate = std::strtof(value->c_str(), nullptr);
    return true;
}

}  // namespace ONC
