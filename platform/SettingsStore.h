#pragma once

// A small typed key/value store kept as one text file in the user's configuration folder: the
// place where the launcher and the game keep what they once kept in the registry. Keys are
// paths such as "Software/HALM/RZK/AutoPlay"; a value is a 32-bit number or a text. Reading
// tells a missing value apart from one of another type, as a registry read does.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

enum class SettingStatus { Ok, Missing, WrongType };

class SettingsStore {
public:
    // The store kept in `file` (created on the first write; folders included).
    explicit SettingsStore(std::string file);

    // The file of a store called `name` in the configuration folder: $XDG_CONFIG_HOME/orvo/,
    // else $HOME/.config/orvo/; the name gets ".conf" appended.
    static std::string DefaultPath(std::string_view name);

    SettingStatus GetNumber(std::string_view key, uint32_t& value) const;
    SettingStatus GetText(std::string_view key, std::string& value) const;
    // Each write re-reads the file, changes the one value and replaces the file whole (written
    // beside it and renamed), so two processes that write different keys keep both and a crash
    // never leaves half a file. False when the file cannot be written.
    bool SetNumber(std::string_view key, uint32_t value);
    bool SetText(std::string_view key, std::string_view value);
    bool Remove(std::string_view key);

    const std::string& GetPath() const { return m_strPath; }

private:
    struct Value {
        bool m_bNumber = false;
        uint32_t m_nNumber = 0;
        std::string m_strText;
    };
    using ValueMap = std::map<std::string, Value, std::less<>>;

    ValueMap load() const;
    bool save(const ValueMap& values) const;
    bool change(std::string_view key, const Value* value);

    std::string m_strPath;
    mutable std::mutex m_mutex;
};

}  // namespace platform
