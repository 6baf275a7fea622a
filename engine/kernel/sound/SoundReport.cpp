#include "sound/SoundReport.h"

#include <cstdarg>
#include <cstdio>

#include "platform/Report.h"

namespace {

void FormatInto(char* text, size_t size, const char* format, va_list args) {
    std::vsnprintf(text, size, format, args);
}

}  // namespace

bool SndConsolePrint(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    FormatInto(text, sizeof(text), format, args);
    va_end(args);
    platform::WriteDebugOutput(text);
    return true;
}

void SndMessageBox(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    FormatInto(text, sizeof(text), format, args);
    va_end(args);
    platform::WriteDebugOutput(text);
    platform::ShowMessageBox("ORVO MESSAGE", text, platform::MessageIcon::Warning);
}

void SndFatal(const char* file, int line) {
    char text[1024];
    std::snprintf(text, sizeof(text), "Fatal Error [ File:%s, Line:%d ]\n", file, line);
    SndMessageBox("%s", text);
    platform::FatalError(text);
}
