// Fuzz target: "machine.conf" (and every store of its format) as the launcher and the game read
// it; the input is the file. The keys they ask for, and the key of each of the file's first lines
// as it stands, are read; then one key is written and another removed. Each change reads back as
// made and leaves every other key reading as it did, in the store and in a second store opened on
// the rewritten file.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsStore.h"
#include "support/FuzzFolder.h"

namespace {

const char* const kAsked[] = {"Software/HALM/RZK/TransferWaitSeconds",
                              "Software/HALM/RZK/TransferMinimumBytesPerSecond",
                              "Software/HALM/RZK/TransferSpeedWindowSeconds",
                              "Software/HALM/RZK/TransferTotalSeconds",
                              "Software/HALM/RZK/DistributorHost1",
                              "Software/HALM/RZK/DistributorHost4",
                              "Software/HALM/RZK/Vender",
                              "Software/HALM/RZK/AutoPlay",
                              "SOFTWARE/Halm/Morvane/ID",
                              "SOFTWARE/Halm/Morvane/Server",
                              "SOFTWARE/Halm/Morvane/Window",
                              "SOFTWARE/Halm/Morvane/WindowSize",
                              "SOFTWARE/Halm/Morvane/CG",
                              "a=b\\e\n",
                              ""};

struct Reading {
    platform::SettingStatus number;
    uint32_t value = 0;
    platform::SettingStatus text;
    std::string words;
    bool operator==(const Reading& other) const {
        return number == other.number && value == other.value && text == other.text && words == other.words;
    }
    bool operator!=(const Reading& other) const { return !(*this == other); }
};

Reading Read(const platform::SettingsStore& store, const std::string& key) {
    Reading reading;
    reading.number = store.GetNumber(key, reading.value);
    reading.text = store.GetText(key, reading.words);
    // A value is one of the two kinds, or missing.
    const bool missing = reading.number == platform::SettingStatus::Missing;
    if (missing != (reading.text == platform::SettingStatus::Missing)) __builtin_trap();
    if (!missing &&
        (reading.number == platform::SettingStatus::Ok) == (reading.text == platform::SettingStatus::Ok))
        __builtin_trap();
    return reading;
}

// The keys looked at: those asked for, and each of the first lines' text before its first '='.
std::vector<std::string> Keys(std::string_view file) {
    std::vector<std::string> keys(std::begin(kAsked), std::end(kAsked));
    for (size_t at = 0; at < file.size() && keys.size() < std::size(kAsked) + 8;) {
        const size_t end = std::min(file.find('\n', at), file.size());
        const std::string_view line = file.substr(at, end - at);
        keys.emplace_back(line.substr(0, line.find('=')));
        at = end + 1;
    }
    return keys;
}

void CheckOthers(const platform::SettingsStore& store, const std::vector<std::string>& keys,
                 const std::vector<Reading>& before, const std::string& changed) {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] != changed && Read(store, keys[i]) != before[i]) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const orvotest::TempFolder* folder = orvotest::FuzzFolder();
    if (folder == nullptr || size > 16384) return 0;
    const std::string path = *folder / "machine.conf";
    if (!orvotest::WriteFuzzFile(path, data, size)) return 0;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> keys = Keys(file);
    platform::SettingsStore store(path);
    std::vector<Reading> before;
    for (const std::string& key : keys) before.push_back(Read(store, key));

    // A key of the list written (a number or a text of awkward bytes), another removed.
    const std::string& written = keys[size % keys.size()];
    const std::string text =
        std::string("x=\\y\n\r") + std::string(file.substr(0, std::min<size_t>(size, 24)));
    Reading expected;
    if (size % 2 == 0) {
        if (!store.SetNumber(written, uint32_t(size * 2654435761u))) return 0;
        expected = {platform::SettingStatus::Ok, uint32_t(size * 2654435761u),
                    platform::SettingStatus::WrongType, ""};
    } else {
        if (!store.SetText(written, text)) return 0;
        expected = {platform::SettingStatus::WrongType, 0, platform::SettingStatus::Ok, text};
    }
    if (Read(store, written) != expected) __builtin_trap();
    CheckOthers(store, keys, before, written);
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == written) before[i] = expected;

    const std::string& removed = keys[(size / 2 + 1) % keys.size()];
    if (!store.Remove(removed)) return 0;
    const Reading gone = {platform::SettingStatus::Missing, 0, platform::SettingStatus::Missing, ""};
    if (Read(store, removed) != gone) __builtin_trap();
    CheckOthers(store, keys, before, removed);
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == removed) before[i] = gone;
    const platform::SettingsStore reopened(path);
    CheckOthers(reopened, keys, before, "");
    return 0;
}
