#include "match/MissionControl.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "data/SystemInfo.h"
#include "platform/File.h"

namespace {

const char* const kControlNames[] = {"OneHandControl", "TwoHandControl", "JoyStickControl"};
constexpr const char* kControlSection = "Control Type";
constexpr const char* kSkipSection = "Skip Control";
// The longest file the settings are read from; a larger one is not a settings file.
constexpr std::streamoff kMaxFileSize = 1 << 20;

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    if (!in) return lines;
    in.seekg(0, std::ios::end);
    if (in.tellg() > kMaxFileSize) return lines;
    in.seekg(0);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool IsSection(const std::string& line, std::string* name) {
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
    if (name != nullptr) *name = line.substr(1, line.size() - 2);
    return true;
}

}  // namespace

std::string GetMissionControlPath() {
    const uint32_t size = GetProgramFolder(nullptr, 0);
    std::string folder(size, '\0');
    if (size == 0 || GetProgramFolder(&folder[0], size) == 0) return "missioncontrol.ini";
    folder.resize(size - 1);
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder + "missioncontrol.ini";
}

std::string MissionControl_Read(const std::string& path, const char* section, int32_t characterId) {
    const std::string key = std::to_string(characterId);
    std::string current;
    for (const std::string& line : ReadLines(path)) {
        if (IsSection(line, &current)) continue;
        const size_t equal = line.find('=');
        if (current == section && equal != std::string::npos && line.compare(0, equal, key) == 0 &&
            equal == key.size())
            return line.substr(equal + 1);
    }
    return std::string();
}

int32_t MissionControl_ReadType(const std::string& path, int32_t characterId) {
    const std::string value = MissionControl_Read(path, kControlSection, characterId);
    for (int32_t type = 0; type < 3; ++type)
        if (value == kControlNames[type]) return type;
    return -1;
}

bool MissionControl_Write(const std::string& path, const char* section, int32_t characterId,
                          const char* value) {
    const std::string key = std::to_string(characterId);
    std::vector<std::string> lines = ReadLines(path);
    std::string current;
    size_t sectionEnd = std::string::npos;
    bool written = false;
    for (size_t i = 0; i < lines.size() && !written; ++i) {
        if (IsSection(lines[i], &current)) {
            if (current == section) sectionEnd = i + 1;
            continue;
        }
        if (current != section) continue;
        sectionEnd = i + 1;
        if (lines[i].compare(0, key.size() + 1, key + "=") == 0) {
            lines[i] = key + "=" + value;
            written = true;
        }
    }
    if (!written && sectionEnd != std::string::npos) {
        lines.insert(lines.begin() + std::ptrdiff_t(sectionEnd), key + "=" + value);
    } else if (!written) {
        lines.push_back(std::string("[") + section + "]");
        lines.push_back(key + "=" + value);
    }
    std::ostringstream out;
    for (const std::string& line : lines) out << line << "\r\n";
    const std::string text = out.str();
    return platform::ReplaceFile(path, text.data(), text.size());
}

int32_t ReadMissionControlType(int32_t characterId) {
    return MissionControl_ReadType(GetMissionControlPath(), characterId);
}

bool WriteMissionControlType(int32_t characterId, int32_t controlType) {
    const char* value = controlType >= 0 && controlType < 3 ? kControlNames[controlType] : "";
    return MissionControl_Write(GetMissionControlPath(), kControlSection, characterId, value);
}

bool WriteMissionSkipControl(int32_t characterId, bool skip) {
    MissionControl_Write(GetMissionControlPath(), kSkipSection, characterId, skip ? "true" : "false");
    return true;
}

uint32_t MissionControl_BallCollideMask(int32_t missionId) {
    return missionId == 18 ? 31u : 3u;
}

uint32_t MissionControl_PlayerCollideMask(int32_t missionId) {
    return missionId == 18 ? 16u : 0u;
}
