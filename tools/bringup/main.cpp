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
#include "Engine/OrvoRenderManager.h"
#include "LogOn.h"
#include "Mesh/OrvoModelManager.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "Physics/OrvoPhyResourceManager.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoTexture.h"
#include "Shader/OrvoTextureManager.h"
#include "platform/Clock.h"
#include "platform/Module.h"
#include "platform/Path.h"
#include "platform/ProgramInfo.h"
#include "platform/StringTable.h"

namespace {

namespace fs = std::filesystem;

// Counts by walking the linked list of class records from its head; an empty list gives 0.
void ReportCoreUp() {
    int classes = 0;
    for (const OrvoRuntimeClass* record = OrvoRuntimeClass::pFirstClass; record != nullptr;
         record = record->m_pNextClass) {
        ++classes;
    }
    std::printf("bring-up: engine core up: %d run-time classes registered, engine heap ready\n", classes);
}

// The figures are those of the moment of the call, so main calls it after the engine test has
// released its objects and before the core shuts down.
void ReportHeap() {
    memoryStats_t stats;
    OrvoMem_GetStats(stats);
    std::printf("bring-up: engine heap: %d live blocks, %d bytes\n", stats.num, stats.totalSize);
}

// Searches subfolders too. A folder that cannot be opened yields an end iterator, so it counts as
// 0 instead of throwing. The suffix is compared with the whole extension, dot included. A link to
// a file counts as a file here, unlike in main's total.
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
    // Binary mode hands the parser the bytes exactly as they are stored.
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
    // The first count descends into "Render" as well, so its libraries are taken off again: 7 in
    // the whole tree with 2 of them in "Render" prints 5. Without such a folder, 0 is subtracted.
    std::printf("bring-up: plug-in folder \"%s\": %zu plug-in libraries\n",
                configuration.m_strPluginRoot.c_str(),
                CountFiles(plugins, platform::kModuleSuffix) -
                    CountFiles(plugins / "Render", platform::kModuleSuffix));
    // A missing folder only clears this flag; the loop goes on, so that one run names all the
    // missing locations.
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

// The first server of the server list.
struct ServerEntry {
    std::string name, address;
    int port = 0;
};

// Reads four words parted by white space: page, name, address and port; the page is read only to
// get past it. "1 Home host 7000" fills name, address and port, while a short list, a port that is
// no number or one such as 70000 gives false. The range 1 to 65535 lets main narrow the port to 16
// bits without changing it.
bool FirstServer(const fs::path& root, ServerEntry& server) {
    std::ifstream servers(root / "server.cfg");
    std::string page;
    return bool(servers >> page >> server.name >> server.address >> server.port) && server.port > 0 &&
           server.port < 65536;
}

// Purely a report: a table that does not load prints its error, and a missing data pack or server
// list prints nothing. None of these changes the exit code.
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
    // The port is read as text here because it is only printed; FirstServer is the one that checks
    // it.
    std::ifstream servers(root / "server.cfg");
    std::string page, name, address, port;
    if (servers >> page >> name >> address >> port)
        std::printf("bring-up: server list: \"%s\" at %s port %s\n", name.c_str(), address.c_str(),
                    port.c_str());
}

// Hits of a vertical segment through the point on the collision layers of the mask.
int Hits(OrvoPhyMap& map, uint32_t layers, float x, float z) {
    // The mask stays set on the map, so each call sets its own before testing. That also makes the
    // calls independent of the order in which printf's arguments are evaluated, which C++ leaves
    // open.
    map.SetCollideLayer(layers);
    OrvoSharedPtr<OrvoPhyBaseGeom> probe =
        OrvoPhyGeomCreator::CreateSegment(OrvoVec3(x, 10, z), OrvoVec3(x, -1, z));
    // With the identity matrix the end points count as given: the segment runs from height 10 down
    // to -1 and so crosses height 0.
    probe->UpdateMatrix(mat4_identity);
    return map.CalcCollideRes(probe.Get())->GetNum();
}

// The engine started on the configuration as the game starts it, in the data folder: the render
// manager with its back end, the plug-ins and the groups; then the pitch and the logo loaded
// through the plug-ins' serializers.
bool ReportEngine(const fs::path& root) {
    // The configuration is named by a relative path, so the data folder becomes the current one
    // for the engine's run and the previous folder is put back at the end. If the change fails,
    // nothing has been created yet and there is nothing to undo.
    const std::string previous = platform::CurrentFolder();
    if (!platform::ChangeCurrentFolder(root.string())) return false;
    OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
    OrvoRenderManager* manager = new OrvoRenderManager();
    OrvoResourceGroupManager& groups = OrvoResourceGroupManager::GetSingleton();
    // A failure here is remembered but does not stop the run; the pitch and the logo are still
    // tried, and their lines show how far the engine got.
    bool result = groups.InitializeConfiguration();
    const char* backEnd =
        manager->GetLoadedBackEnd() == OrvoRenderManager::BACKEND_GL ? "OpenGL" : "headless";
    std::printf("bring-up: engine started on the %s back end, %zu plug-ins started\n", backEnd,
                groups.GetPluginCount());
    {
        // The block around the loads matters: it ends the life of the model, collision, map and
        // texture pointers before the manager is deleted below.
        OrvoModelPtr pitch(
            OrvoModelManager::GetSingleton().Load(OrvoString("pitch.ovt"), OrvoString("Map"), 0xFFFFFFFFu));
        const bool drawn = !pitch.IsNull() && pitch->GetRoot() != nullptr;
        OrvoPhyResourcePtr collision(OrvoPhyResourceManager::GetSingleton().Load(
            OrvoString("pitch.ovc"), OrvoString("Map"), 0xFFFFFFFFu));
        // The map is asked for only when the collision resource loaded; otherwise an empty pointer
        // carries the failure to the test below.
        OrvoSharedPtr<OrvoPhyMap> map =
            collision.IsNull() ? OrvoSharedPtr<OrvoPhyMap>() : collision->GetPhyMap();
        if (drawn && !map.IsNull()) {
            map->UpdateAABB();
            // Masks 1, 2 and 4 pick ground, walls and goal. The first three probes stand at x 1, z
            // 1, the last at x 20.7, z 0. The hit counts are printed for the reader and do not
            // affect the result.
            std::printf(
                "bring-up: pitch loaded: drawing map, collision map with ground %d, walls %d, goal %d "
                "hits under the centre spot and goal %d in the goal\n",
                Hits(*map, 1, 1, 1), Hits(*map, 2, 1, 1), Hits(*map, 4, 1, 1), Hits(*map, 4, 20.7f, 0));
        } else {
            std::printf("bring-up: the pitch did not load\n");
            result = false;
        }
        OrvoTexturePtr logo(OrvoTextureManager::GetSingleton().Load(OrvoString("logo.png"),
                                                                    OrvoString("Image"), 0xFFFFFFFFu));
        // A texture object alone is not enough; one with zero width is reported as not loaded.
        if (!logo.IsNull() && logo->GetWidth() > 0) {
            std::printf("bring-up: logo loaded: %u x %u\n", logo->GetWidth(), logo->GetHeight());
        } else {
            std::printf("bring-up: the logo did not load\n");
            result = false;
        }
    }
    delete manager;
    platform::ChangeCurrentFolder(previous);
    return result;
}

}  // namespace

// orvo_bringup [data folder] [--log-on ACCOUNT PASSWORD]: with --log-on, also logs on to the
// first server of the folder's server list.
constexpr char kUsage[] =
    "usage: orvo_bringup [data folder] [--log-on ACCOUNT PASSWORD]\n"
    "       orvo_bringup --help | --version\n"
    "Brings the engine core up on a data folder (data/demo by default), reports its resource\n"
    "groups, string tables, data pack and server list, and with --log-on logs on to the server\n"
    "of its list and reports the lobby data the log-on brings.\n";

// Returns 0 on success, 1 when a step failed and 2 for wrong arguments. Everything that uses the
// engine stands between OrvoCore_Init and OrvoCore_Shutdown, and failures after the start are
// collected in result instead of returning, so that the shutdown is reached.
int main(int argc, char** argv) {
    if (platform::AnswerProgramInfo(argc, argv, "orvo_bringup", kUsage)) return 0;
    const char* root = argc > 1 ? argv[1] : "data/demo";
    // Five arguments are the program, folder, option, account and password, so the folder must be
    // given with --log-on. The count is tested first, which keeps argv[2] from being read when it
    // is absent.
    const bool logOn = argc == 5 && std::string(argv[2]) == "--log-on";
    // An option is never a data folder.
    if ((argc > 2 && !logOn) || root[0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const auto start = platform::SystemClock().NowMicroseconds();

    if (!OrvoCore_Init()) {
        std::fprintf(stderr, "bring-up: engine core was already up\n");
        return 1;
    }
    ReportCoreUp();

    std::error_code ec;
    std::size_t files = 0;
    std::uintmax_t bytes = 0;
    // The link test is needed because is_regular_file follows links and would count their targets.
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
        // A false answer skips the tables and the engine but leaves the exit code as it is; only a
        // failure of ReportEngine sets it here.
        if (ReportConfiguration(root)) {
            ReportTables(root);
            if (!ReportEngine(root)) result = 1;
        }
        ServerEntry server;
        // The order carries the data: FirstServer fills the entry that the log-on then uses, and
        // the log-on is not tried if it fails. Without --log-on the server list is not needed. The
        // log-on runs whatever the engine test gave.
        if (logOn && (!FirstServer(root, server) ||
                      !RunScriptedLogOn(server.address, uint16_t(server.port), argv[3], argv[4])))
            result = 1;
    }

    ReportHeap();
    OrvoCore_Shutdown();
    std::printf("bring-up: engine core shut down\n");
    std::printf("bring-up: done in %.1f ms\n",
                static_cast<double>(platform::SystemClock().NowMicroseconds() - start) / 1000.0);
    return result;
}
