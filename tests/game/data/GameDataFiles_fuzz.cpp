// Feeds arbitrary data files to the settings object and the data object: the input is cut at
// each "@@@" into the settings file, "ItemInfo.xml", "ItemPriceInfo.xml" and the option file,
// which are written to a working folder of the fuzzer's own before both objects are built,
// looked into and deleted.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/GameObjects.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "platform/Path.h"
#include "platform/Report.h"

namespace {

void Write(const char* path, std::string_view content) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    if (std::FILE* file = std::fopen(path, "wb")) {
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
}

char g_Folder[] = "/tmp/orvo-gamedata-fuzz-XXXXXX";

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(g_Folder, ignored);
}

bool Setup() {
    static platform::ReportSilencer quiet;
    if (::mkdtemp(g_Folder) == nullptr) return false;
    std::atexit(RemoveFolder);
    return platform::ChangeCurrentFolder(g_Folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready) return 0;
    const char* files[] = {"Resource/xml/setting.xml", "Resource/1033/Export/ItemInfo.xml",
                           "Resource/1033/Export/ItemPriceInfo.xml", kOptionFile};
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (const char* file : files) {
        const size_t cut = rest.find("@@@");
        Write(file, rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 3);
    }
    CreateSystemObjects();
    CreateGameObjects();
    if (SYSTEMINFO != nullptr) {
        size_t prices = 0;
        for (const CItemInfo* item : SYSTEMINFO->m_ItemTable) {
            if (item == nullptr) continue;
            for (int n = 0; n < kPriceListCount; ++n) prices += item->GetPriceList(n)->size();
        }
        for (int i = 0; i < kOptionCount; ++i) prices += size_t(SYSTEMINFO->GetOption(i));
        (void)prices;
    }
    if (SETTINGS != nullptr) (void)SETTINGS->GetParameter("AZoneAngle");
    DestroyGameObjects();
    return 0;
}
