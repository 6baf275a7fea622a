/*
 * Formats a text once and sends it to the console before the box, so the message is already logged
 * while the box waits.
 */
#include "kernel/MessageBox.h"

#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>

#include "kernel/Console.h"
#include "kernel/system.h"
#include "platform/Report.h"

int KernelMessageBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = platform::FormatBounded(1024, format, args).value_or("");
    va_end(args);
    CConsole::Instance().Print("%s\n", text.c_str());
    int result = platform::ShowMessageBox("ORVO MESSAGE", text, platform::MessageIcon::Warning);
    // The second box's answer replaces the first.
    if (KernelIsSystemTerminated())
        result = platform::ShowMessageBox("ORVO MESSAGE", text, platform::MessageIcon::Warning);
    return result;
}
