#pragma once

// The pacing values of relayed match frames that the game reads from ".\client.ini", section
// "LoginInfo", when the log-on is confirmed. The network library asks them through this
// interface; the game supplies the file-backed form, tests their own values.

#include <cstdint>
#include <string>

namespace ONC {

class ClientSettings {
public:
    virtual ~ClientSettings() = default;
    // "Packframe": frames batched into one relayed package.
    virtual uint32_t PackFrame() const = 0;
    // "Quicklevel".
    virtual uint32_t QuickLevel() const = 0;
    // "Delayrate".
    virtual float DelayRate() const = 0;
};

// The values a missing file or key gives: 3, 0 and 0.7.
class DefaultClientSettings : public ClientSettings {
public:
    uint32_t PackFrame() const override { return m_packFrame; }
    uint32_t QuickLevel() const override { return m_quickLevel; }
    float DelayRate() const override { return m_delayRate; }

protected:
    uint32_t m_packFrame = 3;
    uint32_t m_quickLevel = 0;
    float m_delayRate = 0.7f;
};

// Reads the three keys of section "LoginInfo" from an INI file; keys and the file may be
// missing (their defaults stay). Numbers are read as the C library reads them: leading blanks,
// digits up to the first other character, 0 without digits.
class IniClientSettings final : public DefaultClientSettings {
public:
    static constexpr const char* kFileName = "./client.ini";
    static constexpr const char* kSection = "LoginInfo";

    // False when the file cannot be read (the defaults stay).
    bool Load(const std::string& path = kFileName);
};

}  // namespace ONC
