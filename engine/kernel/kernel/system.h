#pragma once

// Starting and stopping the kernel.
//
// ORVO_InitSystem brings the kernel's services up in a fixed order: the console and the
// version line, the basics (the kernel clock, the node pool, both frame controllers at 60
// frames per second), events and mailboxes, the scheduler, serialisation, the code buffers with
// the embedded extension module, the sound module on the game window, then the runtime code
// (the breakpoint machinery, and the runtime-code console when a console is wanted). For a
// native host (ORVO_InitForCppUser) it first starts the embedded interpreter and the end ends
// it. ORVO_TerminateSystem stops them in its own order; the event units, the
// node pool and the mailboxes stay until the process ends (ORVO_ReleaseKernelResources).
// Each start runs once per process: a second start finds the basics present, which is fatal.
// The reduced starts bring up only the basics (and serialisation) for programs without a window.

#include <cstdint>

#include "common/Console.h"

ORVO_KERNEL_EXPORT void ORVO_InitSystem(bool console, ORVO_EConsoleShowAttr showAttribute, bool fullScreen,
                                        unsigned width, unsigned height, const char16_t* title);
ORVO_KERNEL_EXPORT void ORVO_TerminateSystem();
// The kernel then starts and ends the embedded interpreter itself.
ORVO_KERNEL_EXPORT void ORVO_InitForCppUser();
ORVO_KERNEL_EXPORT void ORVO_InitBase();
ORVO_KERNEL_EXPORT void ORVO_InitBaseForOnlySnd();
// The kernel clock's milliseconds (0 before the basics start); the flag tells whether it runs
// on a high-resolution counter.
ORVO_KERNEL_EXPORT unsigned ORVO_GetSysAccurateTimeMs(bool* highResolution);

ORVO_KERNEL_EXPORT bool KernelIsNativeHost();
ORVO_KERNEL_EXPORT bool KernelIsSystemReady();
ORVO_KERNEL_EXPORT bool KernelIsSystemTerminated();
ORVO_KERNEL_EXPORT bool KernelIsFullScreenRequested();
ORVO_KERNEL_EXPORT unsigned KernelGetRequestedWidth();
ORVO_KERNEL_EXPORT unsigned KernelGetRequestedHeight();

// What lives until the end of the process (units, mailboxes, node pool, scheduler, the
// registered application), released so that the kernel can be started again: the end of a
// process, and of every test.
ORVO_KERNEL_EXPORT void ORVO_ReleaseKernelResources();
