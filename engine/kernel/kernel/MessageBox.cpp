#include "kernel/MessageBox.h"

#include <cstdarg>
#include <cstdio>

#include "kernel/Console.h"
#include "kernel/system.h"
#include "platform/Report.h"

int KernelMessageBox(const char* format, ...) {
    char text[1024] = "";
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
    }
    CConsole::Instance().Print("%s\n", text);
    int result = platform::ShowMessageBox("ORVO MESSAGE", text, platform::MessageIcon::Warning);
    if (KernelIsSystemTerminated())
        result = platform::ShowMessageBox("ORVO MESSAGE", text, platform::MessageIcon::Warning);
    return result;
}
