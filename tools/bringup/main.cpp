// Brings the engine core up, looks at a data folder and shuts the core down again, reporting
// what it did: the resource groups and plug-in folder of its "Resources.xml", the string tables,
// the data pack, the server list and how many files each group's folder holds.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

#include "Common/OrvoCoreInit.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoObject.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "platform/Clock.h"
#include "platform/Module.h"
#include "platform/StringTable.h"

namespace {

namespace fs = std::filesystem;

void ReportCoreUp() {
    int classes = 0;
    for (const OrvoRuntimeClass* record = OrvoRuntimeClass::pFirstClass; record != nullptr;
         record = record->m_pNextClass) {
        ++classes;
    }
    std::printf("bring-up: engine core up: %d run-time classes registered, engine heap ready\n", classes);
}

void ReportHeap() {
    memoryStats_t stats;
    OrvoMem_GetStats(stats);
    std::printf("bring-up: engine heap: %d live blocks, %d bytes\n", stats.num, stats.totalSize);
}

std::size_t CountFiles(const fs::path& folder, const char* suffix = nullptr) {
    std::error_code ec;
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        if (suffix == nullptr || entry.path().extension() == suffix) ++files;
    }
    return files;
}

// The groups and plug-in folder of the configuration; false when there is none to read.
bool ReportConfiguration(const fs::path& root) {
    std::ifstream in(root / "Resources.xml", std::ios::binary);
    if (!in) {
        std::printf("bring-up: no Resources.xml in \"%s\"\n", root.string().c_str());
        return false;
    }
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    OrvoResourceGroupManager::Configuration configuration;
    if (!OrvoResourceGroupManager::ParseConfiguration(xml.data(), int(xml.size()), configuration)) {
        std::fprintf(stderr, "bring-up: Resources.xml cannot be read\n");
        return false;
    }
    const fs::path plugins = root / configuration.m_strPluginRoot.c_str();
    std::printf("bring-up: plug-in folder \"%s\": %zu plug-in libraries\n",
                configuration.m_strPluginRoot.c_str(),
                CountFiles(plugins, platform::kModuleSuffix) -
                    CountFiles(plugins / "Render", platform::kModuleSuffix));
    bool complete = true;
    for (const auto& group : configuration.m_vecGroups) {
        for (const OrvoString& location : group.m_vecLocations) {
            const fs::path folder = root / location.c_str();
            std::error_code ec;
            const bool there = fs::is_directory(folder, ec);
            complete = complete && there;
            std::printf("bring-up: resource group \"%s\": \"%s\" %s%zu files\n", group.m_strName.c_str(),
                        location.c_str(), there ? "" : "MISSING, ", there ? CountFiles(folder) : 0);
        }
    }
    return complete;
}

void ReportTables(const fs::path& root) {
    for (const char* name : {"language.strings", "Settings.strings", "RegFilter.strings"}) {
        platform::StringTable table;
        if (table.Load((root / name).string()))
            std::printf("bring-up: string table \"%s\": %zu texts\n", name, table.Size());
        else
            std::printf("bring-up: string table \"%s\": %s\n", name, table.Error().c_str());
    }
    std::error_code ec;
    const auto pack = fs::file_size(root / "data00.dll", ec);
    if (!ec)
        std::printf("bring-up: data pack \"data00.dll\": %ju bytes\n", static_cast<std::uintmax_t>(pack));
    std::ifstream servers(root / "server.cfg");
    std::string page, name, address, port;
    if (servers >> page >> name >> address >> port)
        std::printf("bring-up: server list: \"%s\" at %s port %s\n", name.c_str(), address.c_str(),
                    port.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const char* root = argc > 1 ? argv[1] : "data/demo";
    const auto start = platform::SystemClock().NowMicroseconds();

    if (!OrvoCore_Init()) {
        std::fprintf(stderr, "bring-up: engine core was already up\n");
        return 1;
    }
    ReportCoreUp();

    std::error_code ec;
    std::size_t files = 0;
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
        // Links (the plug-ins the build links in) are not data.
        if (!entry.is_symlink(ec) && entry.is_regular_file(ec)) {
            ++files;
            bytes += entry.file_size(ec);
        }
    }
    int result = 0;
    if (ec) {
        std::fprintf(stderr, "bring-up: cannot read data folder \"%s\": %s\n", root, ec.message().c_str());
        result = 1;
    } else {
        std::printf("bring-up: data folder \"%s\": %zu files, %ju bytes\n", root, files, bytes);
        if (ReportConfiguration(root)) ReportTables(root);
    }

    ReportHeap();
    OrvoCore_Shutdown();
    std::printf("bring-up: engine core shut down\n");
    std::printf("bring-up: done in %.1f ms\n",
                static_cast<double>(platform::SystemClock().NowMicroseconds() - start) / 1000.0);
    return result;
}
