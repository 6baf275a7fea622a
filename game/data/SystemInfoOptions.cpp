// The six player options, their file "RZKOption.dat" and the video options they drive.

#include <cstdio>

#include "data/BlockField.h"
#include "data/GameDataReport.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/UserFolders.h"

namespace {

// A setting used as an option's fall-back, unless it lies outside the option's range itself.
int32_t SettingOr(uint32_t setting, uint32_t highest, int32_t builtIn) {
    // The comparison is unsigned, so a negative number that was converted on the way in looks huge
    // and yields the built-in value.
    return setting <= highest ? int32_t(setting) : builtIn;
}

int32_t ControlTypeDefault() {
    return SETTINGS ? SettingOr(SETTINGS->GetControlType(), 1, 0) : 0;
}
int32_t ShadowDefault() {
    // The bound INT32_MAX admits every setting that fits a non-negative int32_t; shadow has no
    // smaller upper limit.
    return SETTINGS ? SettingOr(SETTINGS->GetGraphicShadow(), INT32_MAX, 0) : 0;
}
int32_t BgmDefault() {
    return SETTINGS ? SettingOr(SETTINGS->GetBGMSound(), 9, 5) : 5;
}
int32_t SeDefault() {
    return SETTINGS ? SettingOr(SETTINGS->GetSESound(), 9, 5) : 5;
}
int32_t CartoonDefault() {
    // Not range-checked here: OptionFromFile, its one caller, masks the result to two bits.
    return SETTINGS ? int32_t(SETTINGS->GetGraphicCartoonRendering()) : 1;
}

}  // namespace

// A level outside 0 to 4 reads as "off", so the result is never null.
const char* SystemInfo_FsaaText(int32_t level) {
    static const char* const kTexts[] = {"off", "2x", "4x", "6x", "8x"};
    return level >= 0 && level <= 4 ? kTexts[level] : kTexts[0];
}

// Checks one stored value and returns it, or a fall-back when it is out of range. LoadOptions
// compares the result with the stored value to decide whether to report, so a valid value must
// come back unchanged.
int32_t CSystemInfo::OptionFromFile(int index, int32_t value) const {
    switch (index) {
        case OPTION_CONTROL_TYPE:
            return value >= 0 && value <= 1 ? value : ControlTypeDefault();
        case OPTION_SHADOW:
            return value >= 0 ? value : ShadowDefault();
        case OPTION_BGM_VOLUME:
            return value >= 0 && value <= 9 ? value : BgmDefault();
        case OPTION_SE_VOLUME:
            return value >= 0 && value <= 9 ? value : SeDefault();
        case OPTION_CARTOON:
            // The mask covers both the stored value and the default: a stored 6 becomes 2, while a
            // negative one takes the default first.
            return (value >= 0 ? value : CartoonDefault()) & 3;
        default:
            return value >= 0 && value <= 4 ? value : 0;
    }
}

// Used when the option file is missing or too short. These values are not the same as the
// fall-backs in OptionFromFile: shadow starts at 0 without a look at the settings, and cartoon
// depends on the edition.
int32_t CSystemInfo::OptionStartValue(int index) const {
    switch (index) {
        case OPTION_CONTROL_TYPE:
            return ControlTypeDefault();
        case OPTION_BGM_VOLUME:
            return BgmDefault();
        case OPTION_SE_VOLUME:
            return SeDefault();
        case OPTION_CARTOON:
            return GameShell().GetEdition() == 4 ? 2 : 0;
        default:
            return 0;
    }
}

// Keeps the text form in step with the number, so it has to follow each change of the FSAA option.
void CSystemInfo::SetFsaaString() {
    m_OptionStrings["FSAA"] = SystemInfo_FsaaText(m_Options[OPTION_FSAA]);
}

namespace {

// The player's own options, in the configuration folder (empty when it is unknown).
std::string PlayerOptionFile() {
    const std::string folder = platform::UserConfigFolder();
    // The empty text is passed on rather than joined with the file name, because callers test for
    // it.
    return folder.empty() ? folder : folder + "/" + kOptionFile;
}

}  // namespace

void CSystemInfo::LoadOptions() {
    uint8_t bytes[kOptionFileSize];
    size_t read = 0;
    // The player's file; until there is one, the installation's (its defaults, or the options an
    // earlier version kept beside the program).
    const std::string own = PlayerOptionFile();
    // The installation's file is also the fall-back when the player's file exists but cannot be
    // opened.
    std::FILE* file = !own.empty() && platform::IsRegularFile(own) ? platform::OpenFile(own, "rb") : nullptr;
    if (file == nullptr) file = platform::OpenFile(kOptionFile, "rb");
    if (file != nullptr) {
        // Bytes beyond the fixed size are ignored, so a longer file counts as whole.
        read = std::fread(bytes, 1, sizeof(bytes), file);
        std::fclose(file);
        if (read < sizeof(bytes))
            GameData_Report("%s is damaged (%zu of %d bytes); the options take their defaults", kOptionFile,
                            read, kOptionFileSize);
    } else {
        GameData_Report("%s is missing; the options take their defaults", kOptionFile);
    }
    // All or nothing: a short file contributes no option, not even those it holds completely. With
    // no file, `read` is still 0 and the result is the same.
    const bool whole = read == sizeof(bytes);
    for (int i = 0; i < kOptionCount; ++i) {
        if (!whole) {
            m_Options[i] = OptionStartValue(i);
            continue;
        }
        // Each option takes four bytes in index order, so option 2 lies at offset 8. SaveOptions
        // writes the same layout, and changing the order would break existing files.
        const int32_t stored = Block_ReadI32(bytes, 4 * size_t(i));
        m_Options[i] = OptionFromFile(i, stored);
        if (m_Options[i] != stored)
            GameData_Report("%s: option %d holds %d, outside its range; %d is used", kOptionFile, i, stored,
                            m_Options[i]);
    }
    // The text, the volumes and the window are set only now, because they read the options the
    // loop has just filled in.
    SetFsaaString();
    GameShell().SetBgmVolume(m_Options[OPTION_BGM_VOLUME]);
    GameShell().SetSeVolume(m_Options[OPTION_SE_VOLUME]);
    ApplyVideoOptions();
}

void CSystemInfo::SaveOptions() {
    uint8_t bytes[kOptionFileSize];
    for (int i = 0; i < kOptionCount; ++i) Block_WriteI32(bytes, 4 * size_t(i), m_Options[i]);
    // Replaced whole, so that a crash mid-write leaves the last options; always the player's
    // file: the installation is only read.
    const std::string own = PlayerOptionFile();
    // The order counts: the folder has to exist before the file can be put in it, and the first
    // step that fails skips the rest. The options in memory stay as set either way.
    if (own.empty() || !platform::MakeUserFolder(platform::UserConfigFolder()) ||
        !platform::ReplaceFile(own, bytes, sizeof(bytes)))
        GameData_Report("%s cannot be written; the options stay as they were on the disk", kOptionFile);
}

// An unknown index gives 0, which a caller cannot tell from an option that holds 0.
int32_t CSystemInfo::GetOption(int index) const {
    return index >= 0 && index < kOptionCount ? m_Options[index] : 0;
}

// Checks the value, stores it and writes the file if the option changed. Because the value is
// unsigned, a negative number passed in arrives huge and fails the upper-bound tests.
void CSystemInfo::SetOption(uint32_t index, uint32_t value) {
    if (index >= uint32_t(kOptionCount)) return;
    const int32_t before = m_Options[index];
    switch (index) {
        case OPTION_CONTROL_TYPE:
            m_Options[index] = value <= 1 ? int32_t(value) : ControlTypeDefault();
            break;
        case OPTION_SHADOW:
            m_Options[index] = int32_t(value);
            break;
        case OPTION_BGM_VOLUME:
            m_Options[index] = value <= 9 ? int32_t(value) : BgmDefault();
            break;
        case OPTION_SE_VOLUME:
            m_Options[index] = value <= 9 ? int32_t(value) : SeDefault();
            break;
        case OPTION_CARTOON:
            m_Options[index] = int32_t(value & 3);
            break;
        default:
            m_Options[index] = value <= 4 ? int32_t(value) : 0;
            // The text is rebuilt before the window is reset, and both happen even when the level
            // is the same as before.
            SetFsaaString();
            ApplyVideoOptions();
            break;
    }
    // Compared after the checks, so a bad value that falls back to the current one causes no
    // write.
    if (m_Options[index] != before) SaveOptions();
}

// Works on the cartoon option only, and only if it has at least one bit of the mask set. The
// mask's bits are flipped and the new bits added: option 1 with mask 1 and bits 2 gives 1 ^ 1 = 0,
// then 0 | 2 = 2.
void CSystemInfo::ReplaceOptionBits(uint32_t index, uint32_t bits, uint32_t mask) {
    if (index != uint32_t(OPTION_CARTOON)) return;
    const uint32_t option = uint32_t(m_Options[OPTION_CARTOON]);
    if ((option & mask) == 0) return;
    m_Options[OPTION_CARTOON] = int32_t(bits | (option ^ mask));
    if (uint32_t(m_Options[OPTION_CARTOON]) != option) SaveOptions();
}

// Resets the render window from the current settings; without settings both sizes are 0.
// LoadOptions and SetOption refresh the FSAA text before they call it.
void CSystemInfo::ApplyVideoOptions() {
    // A size of 0 means the window's client size; a negative one would read as enormous.
    const int32_t width = SETTINGS != nullptr && SETTINGS->m_ScreenWidth > 0 ? SETTINGS->m_ScreenWidth : 0;
    const int32_t height = SETTINGS != nullptr && SETTINGS->m_ScreenHeight > 0 ? SETTINGS->m_ScreenHeight : 0;
    ResetRenderWindow(width, height);
}
