#pragma once

#include "common/ORVO_Export.h"

// The kernel services' two ways of reporting.
//
// ORVO_KernelPrint: a console line of the kernel ("ORVO: ..."), printf-style. Until the
// kernel console exists this goes to the platform's debug output; every kernel message goes
// through here so that there is one place to redirect.
//
// ORVO_KernelFatal: a broken invariant. Reports "Fatal Error [ File:%s, Line:%d ]\n" in the
// kernel message box "ORVO MESSAGE" and ends the process with exit code -1 (a test's fatal-
// error handler may throw instead; it never returns to the caller).
ORVO_KERNEL_EXPORT bool ORVO_KernelPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] ORVO_KERNEL_EXPORT void ORVO_KernelFatal(const char* file, int line);

#define ORVO_KERNEL_FATAL() ORVO_KernelFatal(__FILE__, __LINE__)
// A check of an invariant; its failure is fatal.
#define ORVO_KERNEL_CHECK(condition)           \
    do {                                       \
        if (!(condition)) ORVO_KERNEL_FATAL(); \
    } while (0)
