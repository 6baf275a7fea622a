#include "PhysicsEx/OrvoPhyDiagnosticLog.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "Physics/OrvoPhyColData.h"
#include "PhysicsEx/OrvoPhyStepReport.h"
#include "platform/Path.h"

namespace PhysicsEx {

namespace {

// The user's state folder for the engine's logs, as the XDG base directories place it.
std::string StateLogFolder() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/')
        return platform::JoinPath(state, "orvo/log");
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        return platform::JoinPath(home, ".local/state/orvo/log");
    return std::string();
}

// A log that reached its bound goes aside to "<path>.old", replacing the one before.
void RotateIfFull(const std::string& path) {
    const std::optional<std::uint64_t> size = platform::FileSize(path);
    if (!size || *size < std::uint64_t(kMaxDiagnosticLogSize)) return;
    std::error_code error;
    std::filesystem::rename(path, path + ".old", error);
    if (error) std::filesystem::remove(path, error);
}

}  // namespace

std::string OrvoPhyDiagnosticLogFolder() {
    std::string folder = OrvoPhy_GetDiagnosticFolder();
    if (folder.empty()) folder = StateLogFolder();
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

FILE* OrvoPhyOpenDiagnosticLog(const std::string& name, const char* mode, const char* function) {
    static OrvoPhyReportLatch latch;
    const std::string folder = OrvoPhyDiagnosticLogFolder();
    FILE* file = nullptr;
    if (!folder.empty() && !name.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string path = platform::JoinPath(folder, name);
        if (mode != nullptr && mode[0] == 'a') RotateIfFull(path);
        file = platform::OpenFile(path, mode);
    }
    if (file == nullptr) {
        OrvoPhyLatchedReport(latch, "fp", ("Can't Open File " + name).c_str(), __FILE__, function, __LINE__);
        return nullptr;
    }
    latch.lastStep = 0;
    return file;
}

}  // namespace PhysicsEx
