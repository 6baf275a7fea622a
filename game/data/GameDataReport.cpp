/*
 * Formats a report into one prefixed, newline-terminated line and writes it to the debug output;
 * while the nesting count is above zero, a set of lines already given filters out repeats.
 */
#include "data/GameDataReport.h"

#include <cstdarg>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "platform/Report.h"

namespace {

int g_OnceDepth = 0;
std::set<std::string>& GivenLines() {
    static std::set<std::string> lines;
    return lines;
}

}  // namespace

void GameData_Report(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = platform::FormatBounded(1024, format, args).value_or("");
    va_end(args);
    std::string line = "GameData: ";
    line += text;
    if (line.back() != '\n') line += '\n';
    if (g_OnceDepth > 0 && !GivenLines().insert(line).second) return;
    platform::WriteDebugOutput(line);
}

CGameDataReportOnce::CGameDataReportOnce() {
    ++g_OnceDepth;
}

CGameDataReportOnce::~CGameDataReportOnce() {
    // Only the outermost guard clears the set, so the end of an inner one forgets nothing.
    if (--g_OnceDepth == 0) GivenLines().clear();
}
