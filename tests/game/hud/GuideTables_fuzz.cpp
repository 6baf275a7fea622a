// Feeds arbitrary files to the in-match GUI's table readers: the input is cut at each "@@@" into
// pieces, each a file whose first byte picks which (the seven co-op guide files, the two
// achievement tables); the guide tables and the achievement tables are then loaded from them and
// a few lookups and checks are run. The target works in a folder of its own.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "hud/Achievements.h"
#include "hud/CoopGuideData.h"
#include "kernel/parsexml.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "support/FuzzFolder.h"

namespace {

const char* const kFiles[] = {
    "x/ButtonAnim.xml",         "x/Half-Guide.xml", "x/Co-Gui.xml",       "x/Co-Label.xml",
    "x/Co-Guide.xml",           "x/Co-MidGui.xml",  "x/MissionGuide.xml", "l/Export/AchieveBasic.xml",
    "l/Export/AchieveBonus.xml"};
constexpr size_t kFileCount = sizeof(kFiles) / sizeof(kFiles[0]);

void Write(const char* path, std::string_view content) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (std::FILE* file = std::fopen(path, "wb")) {
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
}

bool Setup() {
    static platform::ReportSilencer quiet;
    ORVO_SetLoadXmlFromPack(false);
    return orvotest::EnterFuzzFolder();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready) return 0;
    for (const char* file : kFiles) std::remove(file);
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const size_t cut = rest.find("@@@");
        const std::string_view piece = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 3);
        if (!piece.empty()) Write(kFiles[uint8_t(piece[0]) % kFileCount], piece.substr(1));
    }
    CCoopGuideData guide;
    guide.LoadAll("x", [](int32_t info) { return uint32_t(info) * 3u; });
    for (auto& [index, rule] : guide.m_CoGuides) {
        (void)index;
        for (int32_t i = 0; i < rule.ContentCount && i < 5; ++i) guide.m_CoGuis.count(rule.ContentIndex[i]);
    }
    for (auto& [index, label] : guide.m_CoLabels) {
        (void)index;
        for (uint32_t s = 0; s < label.StepCount && s < 5; ++s)
            if (label.StepType[s] == 1) guide.ButtonAnim(label.Content[s]);
    }
    CAchievementTables tables;
    CAchievementMatch match;
    match.m_PlayerCount = 6;
    tables.Load("l", match);
    for (int32_t n = 0; n < 4; ++n) {
        tables.CheckGoal(n, 10, true);
        tables.CheckCount(2 + n, n, true);
    }
    for (const auto& entry : tables.Queue()) tables.BonusType(tables.Find(entry.first).m_Bonus[0]);
    return 0;
}
