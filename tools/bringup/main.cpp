// Brings the engine core up, looks at a data folder and shuts the core down again, reporting
// what it did.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Common/OrvoCoreInit.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoObject.h"
#include "platform/Clock.h"

namespace {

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
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (entry.is_regular_file(ec)) {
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
    }

    ReportHeap();
    OrvoCore_Shutdown();
    std::printf("bring-up: engine core shut down\n");
    std::printf("bring-up: done in %.1f ms\n",
                static_cast<double>(platform::SystemClock().NowMicroseconds() - start) / 1000.0);
    return result;
}
