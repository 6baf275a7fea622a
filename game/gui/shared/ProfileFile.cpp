#include "gui/shared/ProfileFile.h"

#include "platform/IniFile.h"
#include "platform/TextCodec.h"

namespace {

const char* SectionOf(const char* section) {
    return section != nullptr ? section : "";
}

}  // namespace

std::u16string ProfileFile_Read(const std::u16string& path, const char* section, const std::u16string& key,
                                const std::u16string& fallback, size_t capacity) {
    platform::IniFile ini;
    ini.Load(platform::Utf16ToUtf8(path));
    const std::optional<std::string> found = ini.Find(SectionOf(section), platform::Utf16ToUtf8(key));
    std::u16string value = found ? platform::Utf8ToUtf16(*found) : fallback;
    if (capacity > 0 && value.size() > capacity - 1) value.resize(capacity - 1);
    return value;
}

bool ProfileFile_Write(const std::u16string& path, const char* section, const std::u16string& key,
                       const std::u16string& value) {
    const std::string file = platform::Utf16ToUtf8(path);
    platform::IniFile ini;
    if (ini.Load(file) == platform::IniLoad::Refused) return false;
    const std::string name = platform::Utf16ToUtf8(key), text = platform::Utf16ToUtf8(value);
    // A value the file holds already is not written again: the file's replacement waits for
    // the disk, and the character screen notes what it found on every visit.
    const std::optional<std::string> held = ini.Find(SectionOf(section), name);
    if (held && *held == text) return true;
    ini.Set(SectionOf(section), name, text);
    return ini.Save(file);
}
