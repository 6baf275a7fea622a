// Fuzz target: the game's INI files as each of its readers reads them: ".\client.ini" and
// ".\logo.ini" (the shell's reader and the log-on's pacing values), "./T_Setting.ini" (the frame
// exchange), "missioncontrol.ini" (the mission mode's control settings) and the screens' key
// files (info.ini, the short messages). The input is the file; each reader is asked for the keys
// the game asks for, through its public entry point on a real file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gui/shared/ProfileFile.h"
#include "lockstep/FrameSync.h"
#include "match/MissionControl.h"
#include "net/ClientSettings.h"
#include "platform/TextCodec.h"
#include "support/FuzzFolder.h"
#include "system/GameIni.h"

namespace {

// One file for every input, in a folder of the run's own.
const std::string& FilePath() {
    static const std::string path = [] {
        if (orvotest::FuzzFolder() == nullptr) std::abort();
        return *orvotest::FuzzFolder() / "file.ini";
    }();
    return path;
}

void CheckCut(const std::string& value, size_t capacity) {
    if (value.size() >= capacity) __builtin_trap();  // a value is cut to the buffer it fills
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FilePath();
    if (!orvotest::WriteFuzzFile(path, data, size)) return 0;

    CheckCut(GameIni_ReadString(path, "LoginInfo", "Packframe", "3", 40), 40);
    CheckCut(GameIni_ReadString(path, "LogoInfo", "logo0", "logo.bmp", 260), 260);
    ONC::IniClientSettings settings;
    settings.Load(path);
    FrameSync_ReadIniInt(path, "Communicate", "ThreadMode", 1);
    const int32_t type = MissionControl_ReadType(path, 1);
    if (type < -1 || type > 2) __builtin_trap();
    MissionControl_Read(path, "Skip Control", 1);
    const std::u16string wide = platform::Utf8ToUtf16(path);
    if (ProfileFile_Read(wide, "Status", u"1", u"false", 40).size() >= 40) __builtin_trap();
    if (ProfileFile_Read(wide, "Short Message", u"1", u"", 256).size() >= 256) __builtin_trap();
    return 0;
}
