/*
 * Formats kernel messages into bounded text and passes them to the platform's debug output; a
 * fatal one is also shown in a message box before the process ends.
 */
#include "common/ORVO_KernelReport.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/Report.h"

bool ORVO_KernelPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::optional<std::string> text = platform::FormatBounded(4096, format, args);
    va_end(args);
    if (!text) return false;
    platform::WriteDebugOutput(*text, platform::ReportLevel::Print);
    return true;
}

void ORVO_KernelFatal(const char* file, int line) {
    char text[1024];
    std::snprintf(text, sizeof(text), "Fatal Error [ File:%s, Line:%d ]\n", file ? file : "", line);
    platform::WriteDebugOutput(text, platform::ReportLevel::Fatal);
    platform::ShowMessageBox("ORVO MESSAGE", text, platform::MessageIcon::Warning,
                             platform::ReportLevel::Fatal);
    platform::FatalError(text);
    // Reached if platform::FatalError returns, so that this function still never does.
    std::exit(-1);
}
