/*
 * Builds the message for a start file that cannot be used, shows it and ends the process.
 * WhyUnreadable supplies a reason worded to follow the quoted file name.
 */
#include "system/StartFailure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Path.h"
#include "platform/PixelWindow.h"
#include "platform/Report.h"

namespace {

bool g_bBoxShown = true;

}  // namespace

void SetStartFailureBoxShown(bool shown) {
    g_bBoxShown = shown;
}

void EndWithDamagedFile(const std::string& file, const std::string& reason) {
    const std::string text = "The game cannot start: \"" + file + "\" " + reason + ".";
    platform::ShowMessageBox("Error", text, platform::MessageIcon::Error, platform::ReportLevel::Error);
    if (g_bBoxShown) {
        const platform::PixelWindow screen;
        screen.Ask("Error", text, {"OK"}, 0);
    }
    platform::EndProcess(kStartDamagedFileStatus, text);
}

std::string WhyUnreadable(const std::string& path) {
    if (!platform::PathExists(path)) return "is missing";
    // Cleared so that an older error is not taken for the reason; if the open fails and still
    // leaves 0, EACCES stands in.
    errno = 0;
    std::FILE* file = platform::OpenFile(path, "rb");
    if (file == nullptr) return std::string("cannot be read: ") + std::strerror(errno != 0 ? errno : EACCES);
    std::fclose(file);
    return std::string();
}
