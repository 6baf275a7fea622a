// Feeds arbitrary files to the configuration readers of the map characters and the spectators:
// the input is written to a file of the fuzzer's own folder and read as every kind's file and as
// both spectator files.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Common/OrvoCoreInit.h"
#include "npc/NpcConfig.h"
#include "platform/Report.h"

namespace {

char g_Folder[] = "/tmp/orvo-npcconfig-fuzz-XXXXXX";

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(g_Folder, ignored);
}

bool Setup() {
    static platform::ReportSilencer quiet;
    OrvoCore_Init();
    if (::mkdtemp(g_Folder) == nullptr) return false;
    std::atexit(RemoveFolder);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready) return 0;
    const std::string path = std::string(g_Folder) + "/input.xml";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    if (size != 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::string error;
    for (const char* root : {"Aunt", "BicycleRider", "Ship", "Couple", "SkateBoy", "Passers", "DefenceMonk",
                             "SleepMonk", "TraningMonk", "ShaolinGang", "SANDMAN", "DanceGuy"}) {
        CNpcConfig config;
        NpcConfig_Read(path.c_str(), root, config, error);
    }
    std::vector<CSpectatorSpec> specs;
    SpectatorConfig_Read(path.c_str(), true, specs, error);
    SpectatorConfig_Read(path.c_str(), false, specs, error);
    return 0;
}
