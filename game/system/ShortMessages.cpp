/*
 * Reads and writes the player's short messages in an INI file whose folder and name come from the
 * game's texts. Each read loads the file afresh, so nothing is cached between calls, and an
 * unusable entry falls back to a default text.
 */
#include "system/ShortMessages.h"

#include "data/GameShellServices.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "system/UserDataFolder.h"

namespace {

constexpr const char* kSection = "Short Message";
constexpr uint32_t kDefaultTexts = 3700;
constexpr uint32_t kFileNameText = 0;
constexpr uint32_t kFolderNameText = 107;

std::u16string TextOf(uint32_t id) {
    return GameShell().GetText(id);
}

std::string KeyOf(int32_t number) {
    return std::to_string(number);
}

}  // namespace

std::u16string ShortMessages_Path() {
    const std::string folder = UserDataFolder(GameShell().GetTextA(kFolderNameText));
    const std::u16string name = TextOf(kFileNameText);
    // Without a user data folder or a name there is no file (never one at the root).
    if (folder.empty() || name.empty()) return std::u16string();
    return platform::Utf8ToUtf16(folder) + name;
}

std::u16string ShortMessages_Default(int32_t number) {
    // Message 1 has text 3701, message 9 text 3709.
    return TextOf(kDefaultTexts + uint32_t(number));
}

std::u16string ShortMessages_Read(int32_t number) {
    const std::u16string path = ShortMessages_Path();
    platform::IniFile ini;
    if (!path.empty()) ini.Load(platform::Utf16ToUtf8(path));
    const std::optional<std::string> saved = ini.Find(kSection, KeyOf(number));
    const std::u16string text = saved ? platform::Utf8ToUtf16(*saved) : std::u16string();
    // The size counts UTF-16 units, so a character outside the basic plane uses two of the twelve.
    if (text.empty() || text.size() > kShortMessageUnits) return ShortMessages_Default(number);
    return text;
}

bool ShortMessages_Write(const std::u16string (&messages)[kShortMessageCount]) {
    const std::u16string path = ShortMessages_Path();
    if (path.empty()) return false;
    const std::string file = platform::Utf16ToUtf8(path);
    platform::IniFile ini;
    // Loaded first so that the save builds on what the file holds; a refused file is left as it
    // is.
    if (ini.Load(file) == platform::IniLoad::Refused) return false;
    for (int32_t k = 0; k < kShortMessageCount; ++k)
        ini.Set(kSection, KeyOf(k + 1), platform::Utf16ToUtf8(messages[k]));
    return ini.Save(file);
}
