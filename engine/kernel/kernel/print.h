#pragma once

// The host's print path, the console log and the host's message box and fatal error.
//
// Host prints reach the kernel console (opened by the kernel's start when a console is wanted;
// nothing is printed while it is not open), which echoes them to the output window. The console
// log ("console.html"), from its start to its close, keeps every report of the process's report
// path (platform/Report.h), the console's prints among them, whichever sink shows them: errors
// in red, warnings in bold, the rest in the console log's font type. A level, when given, must
// lie in the permitted range. The show attribute decides whose messages appear: only the host's
// (0), only the kernel's (1) or both (2). Texts longer than a print buffer (102400 characters)
// are cut, not fatal.

#include <cstdint>

#include "kernel/Console.h"

ORVO_KERNEL_EXPORT void ORVO_Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
ORVO_KERNEL_EXPORT void ORVO_Print(uint32_t level, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
ORVO_KERNEL_EXPORT void ORVO_Print(int32_t value);
ORVO_KERNEL_EXPORT void ORVO_Print(float value);
ORVO_KERNEL_EXPORT void ORVO_SetPrintPermitLevel(uint32_t lowest, uint32_t highest);

// The kernel message box with a host text (printed too).
ORVO_KERNEL_EXPORT void ORVO_MsgBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints the text, shows it in "ORVO FATAL ERROR" and ends the process with -1.
[[noreturn]] ORVO_KERNEL_EXPORT void ORVO_FatalError(const char* format, ...)
    __attribute__((format(printf, 1, 2)));

ORVO_KERNEL_EXPORT void ORVO_SetEnabledConsoleLog(bool enabled);
ORVO_KERNEL_EXPORT bool ORVO_IsEnabledConsoleLog();
ORVO_KERNEL_EXPORT void ORVO_SetConsoleLogFontType(ORVO_ELogFontType type);
ORVO_KERNEL_EXPORT ORVO_ELogFontType ORVO_GetConsoleLogFontType();
ORVO_KERNEL_EXPORT bool ORVO_StartConsoleLog(const char* path, uint8_t level, bool startLineTime,
                                             uint8_t fontSize, const char* fontFamily);
ORVO_KERNEL_EXPORT bool ORVO_CloseConsoleLog();
ORVO_KERNEL_EXPORT void ORVO_SetConsoleLogOutputTime(bool enabled);
ORVO_KERNEL_EXPORT bool ORVO_IsConsoleLogOutputTime();
ORVO_KERNEL_EXPORT void ORVO_SetConsoleLogTabSize(uint8_t size);
ORVO_KERNEL_EXPORT uint8_t ORVO_GetConsoleLogTabSize();
ORVO_KERNEL_EXPORT void ORVO_SetConsoleLogActiveMaxLevel(int32_t level);
ORVO_KERNEL_EXPORT int32_t ORVO_GetConsoleLogActiveMaxLevel();
ORVO_KERNEL_EXPORT void ORVO_SetConsoleLogCurLevel(uint8_t level);
ORVO_KERNEL_EXPORT uint8_t ORVO_GetConsoleLogCurLevel();
