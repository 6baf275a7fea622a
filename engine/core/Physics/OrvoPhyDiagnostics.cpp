/*
 * Chooses the folder for diagnostic files and opens them there. A folder set by the host is kept
 * in one global string and wins over the environment, which is read afresh at each lookup. Opening
 * resolves the folder, creates it, moves a full log aside if appending, and then opens the file.
 */
#include "Physics/OrvoPhyDiagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/Path.h"

namespace {

std::string g_diagnosticFolder;

// The user's state folder for the engine's logs, as the XDG base directories place it.
std::string StateLogFolder() {
    // A relative value is passed over, as the XDG specification asks, and HOME is tried next.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/')
        return platform::JoinPath(state, "orvo/log");
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        return platform::JoinPath(home, ".local/state/orvo/log");
    return std::string();
}

// A log that reached its bound goes aside to "<path>.old", replacing the one before.
void RotateIfFull(const std::string& path) {
    const std::optional<std::uint64_t> size = platform::FileSize(path);
    // A file whose size can't be read, such as one not yet made, is left alone.
    if (!size || *size < std::uint64_t(kOrvoPhyMaxDiagnosticLogSize)) return;
    std::error_code error;
    std::filesystem::rename(path, path + ".old", error);
    // If the move fails, the log is deleted so that it still can't grow past its bound.
    if (error) std::filesystem::remove(path, error);
}

}  // namespace

void OrvoPhy_SetDiagnosticFolder(const char* folder) {
    g_diagnosticFolder = folder ? folder : "";
}

// The pointer refers to the global string, so setting the folder again may invalidate it.
const char* OrvoPhy_GetDiagnosticFolder() {
    return g_diagnosticFolder.c_str();
}

std::string OrvoPhy_DiagnosticLogFolder() {
    std::string folder = g_diagnosticFolder.empty() ? StateLogFolder() : g_diagnosticFolder;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

void* OrvoPhy_OpenDiagnosticFile(const char* fileName, const char* mode) {
    const std::string folder = OrvoPhy_DiagnosticLogFolder();
    if (folder.empty() || fileName == nullptr || fileName[0] == '\0' || mode == nullptr) return nullptr;
    std::error_code error;
    // A failure here isn't checked; it shows as a failed open below.
    std::filesystem::create_directories(platform::NativePath(folder), error);
    const std::string path = platform::JoinPath(folder, fileName);
    if (mode[0] == 'a') RotateIfFull(path);
    return platform::OpenFile(path, mode);
}
