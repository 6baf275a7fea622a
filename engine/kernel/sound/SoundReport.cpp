/*
 * Formats the module's messages and passes them to the platform layer. The three print functions
 * differ only in report level and go through PrintAt to the debug output; message boxes and fatal
 * errors go through ShowSoundBox, which writes the debug output before it shows the box.
 */
#include "sound/SoundReport.h"

#include <cstdarg>
#include <cstdio>

#include "platform/Report.h"

namespace {

// The kernel console's buffer: longer texts are cut to fit.
constexpr size_t kSoundTextSize = 1024;

void ShowSoundBox(const std::string& text, platform::ReportLevel level) {
    platform::WriteDebugOutput(text, level);
    platform::ShowMessageBox("ORVO MESSAGE", text, platform::MessageIcon::Warning, level);
}

void PrintAt(platform::ReportLevel level, const char* format, va_list args) {
    const std::optional<std::string> text = platform::FormatBounded(kSoundTextSize, format, args);
    // When formatting yields no text, an empty string is written instead, so a report at this
    // level still goes out.
    platform::WriteDebugOutput(text.value_or(std::string()), level);
}

}  // namespace

bool SndConsolePrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintAt(platform::ReportLevel::Print, format, args);
    va_end(args);
    // The result is fixed and says nothing about whether the text was formatted.
    return true;
}

bool SndDetailPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintAt(platform::ReportLevel::Detail, format, args);
    va_end(args);
    return true;
}

bool SndWarningPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintAt(platform::ReportLevel::Warning, format, args);
    va_end(args);
    return true;
}

void SndMessageBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::optional<std::string> text = platform::FormatBounded(kSoundTextSize, format, args);
    va_end(args);
    ShowSoundBox(text.value_or(std::string()), platform::ReportLevel::Warning);
}

void SndFatal(const char* file, int line) {
    // Uses a local array and snprintf, which cuts the text at 1023 characters and terminates it.
    // The box is shown before FatalError is called with the same text.
    char text[kSoundTextSize];
    std::snprintf(text, sizeof(text), "Fatal Error [ File:%s, Line:%d ]\n", file, line);
    ShowSoundBox(text, platform::ReportLevel::Fatal);
    platform::FatalError(text);
}
