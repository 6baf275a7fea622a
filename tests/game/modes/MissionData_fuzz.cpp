// Feeds arbitrary mission documents to their readers: the input is cut at each "@@@" into
// pieces, each a file whose first byte picks which it is (the process document, the completion
// document, the mission script, the mission table, its links; a later piece for the same file
// replaces it). Every reader runs on its file, and each rule read is asked whether its process
// is complete and what it scores at time-out. The files are removed again after each input.
// The target works in a folder of its own, so the corpus folders it is given must be absolute.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "match/MissionTable.h"
#include "modes/MissionData.h"
#include "modes/MissionRules.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "support/FuzzFolder.h"

namespace {

const char* const kFiles[] = {"process.xml", "complete.xml", "script.xml", "info.xml", "link.xml"};
constexpr size_t kFileCount = sizeof(kFiles) / sizeof(kFiles[0]);

void Write(const char* path, std::string_view content) {
    if (std::FILE* file = std::fopen(path, "wb")) {
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
}

bool Setup() {
    static platform::ReportSilencer quiet;
    return orvotest::EnterFuzzFolder();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const size_t cut = rest.find("@@@");
        const std::string_view piece = rest.substr(0, cut);
        if (!piece.empty()) Write(kFiles[uint8_t(piece[0]) % kFileCount], piece.substr(1));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 3);
    }
    MissionProcessMap processes;
    MissionCompletionMap rules;
    std::vector<MissionScriptCommand> script;
    MissionData_LoadProcesses(kFiles[0], processes);
    MissionData_LoadCompletions(kFiles[1], rules);
    MissionScript_Load(kFiles[2], script);
    MissionTable table;
    table.LoadMissionInfoFile(kFiles[3]);
    table.LoadMissionLinkFile(kFiles[4]);
    for (const auto& [id, rule] : rules) {
        CMissionProgress progress;
        for (int32_t object : rule.Collision.Ids)
            MissionRules_OnObject(progress, rule, rule.Collision.ObjectType, object, rule.Collision.ActorType,
                                  1);
        for (const MissionCountId& pair : rule.UseItem)
            MissionRules_RecordAction(progress, rule, kMissionEventItemUse,
                                      MissionEventRecord{pair.first, pair.second});
        float value = 0.0f;
        MissionRules_CheckComplete(progress, rule, false);
        MissionRules_EvaluateTimeout(progress, rule, 102, id, value);
    }
    for (const auto& [id, mission] : table.m_Missions) MissionRules_Judge(mission, float(id));
    for (const char* file : kFiles) std::remove(file);
    return 0;
}
