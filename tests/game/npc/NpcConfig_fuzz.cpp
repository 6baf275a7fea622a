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
#include "support/FuzzFolder.h"

namespace {

bool Setup() {
    static platform::ReportSilencer quiet;
    OrvoCore_Init();
    return orvotest::FuzzFolder() != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready) return 0;
    const std::string path = *orvotest::FuzzFolder() / "input.xml";
    if (!orvotest::WriteFuzzFile(path, data, size)) return 0;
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
