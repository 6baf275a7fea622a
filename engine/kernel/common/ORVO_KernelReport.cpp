#include "common/ORVO_KernelReport.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/Report.h"

bool ORVO_KernelPrint(const char* format, ...) {
    if (format == nullptr) return false;
    char text[4096];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (length < 0) return false;
    platform::WriteDebugOutput(text);
    return true;
}

void ORVO_KernelFatal(const char* file, int line) {
    char text[1024];
    std::snprintf(text, sizeof(text), "Fatal Error [ File:%s, Line:%d ]\n", file ? file : "", line);
    ORVO_KernelPrint("%s", text);
    platform::ShowMessageBox("ORVO MESSAGE", text, platform::MessageIcon::Warning);
    platform::FatalError(text);
    std::exit(-1);
}
