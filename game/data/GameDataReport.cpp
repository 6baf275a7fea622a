#include "data/GameDataReport.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/Report.h"

void GameData_Report(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    std::string line = "GameData: ";
    line += text;
    if (line.back() != '\n') line += '\n';
    platform::WriteDebugOutput(line);
}
