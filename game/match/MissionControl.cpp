/*
 * Keeps per-character settings in an INI file, with the character's id as the key in each section.
 * The functions without a path argument find the file through GetMissionControlPath and pass it to
 * the MissionControl_ functions, which work on any path. Nothing is cached: each read loads the
 * file again, and a write loads it, sets one key and saves the whole. The collide masks depend on
 * the mission id alone and touch no file.
 */
#include "match/MissionControl.h"

#include <string>

#include "data/SystemInfo.h"
#include "platform/IniFile.h"

namespace {

const char* const kControlNames[] = {"OneHandControl", "TwoHandControl", "JoyStickControl"};
constexpr const char* kControlSection = "Control Type";
constexpr const char* kSkipSection = "Skip Control";

}  // namespace

std::string GetMissionControlPath() {
    // The first call asks for the size, which counts the closing zero, so the string is cut to
    // size - 1 afterwards. If either call answers 0, the bare file name is used, relative to the
    // working directory.
    const uint32_t size = GetProgramFolder(nullptr, 0);
    std::string folder(size, '\0');
    if (size == 0 || GetProgramFolder(&folder[0], size) == 0) return "missioncontrol.ini";
    folder.resize(size - 1);
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder + "missioncontrol.ini";
}

std::string MissionControl_Read(const std::string& path, const char* section, int32_t characterId) {
    // The values are compared exactly (a blank after a control's name makes it none of them).
    platform::IniFile file;
    file.Load(path);
    return file.FindExact(section, std::to_string(characterId)).value_or(std::string());
}

int32_t MissionControl_ReadType(const std::string& path, int32_t characterId) {
    const std::string value = MissionControl_Read(path, kControlSection, characterId);
    for (int32_t type = 0; type < 3; ++type)
        if (value == kControlNames[type]) return type;
    return -1;
}

bool MissionControl_Write(const std::string& path, const char* section, int32_t characterId,
                          const char* value) {
    platform::IniFile file;
    // A file refused as a settings file (too large, unreadable) is not replaced by a new one.
    if (file.Load(path) == platform::IniLoad::Refused) return false;
    file.Set(section, std::to_string(characterId), value);
    return file.Save(path, "\r\n");
}

int32_t ReadMissionControlType(int32_t characterId) {
    return MissionControl_ReadType(GetMissionControlPath(), characterId);
}

bool WriteMissionControlType(int32_t characterId, int32_t controlType) {
    // A type outside 0 to 2 is written as an empty value, which reads back as -1.
    const char* value = controlType >= 0 && controlType < 3 ? kControlNames[controlType] : "";
    return MissionControl_Write(GetMissionControlPath(), kControlSection, characterId, value);
}

bool WriteMissionSkipControl(int32_t characterId, bool skip) {
    MissionControl_Write(GetMissionControlPath(), kSkipSection, characterId, skip ? "true" : "false");
    return true;
}

uint32_t MissionControl_BallCollideMask(int32_t missionId) {
    // 31 is 1 + 2 + 4 + 8 + 16, the usual 3 plus three more layers.
    return missionId == 18 ? 31u : 3u;
}

uint32_t MissionControl_PlayerCollideMask(int32_t missionId) {
    return missionId == 18 ? 16u : 0u;
}
