#pragma once

// The kernel message box, the kernel's way to show a fault, echoed to the kernel console.

#include "common/ORVO_Export.h"

// Formats into 1024 characters (longer texts are cut), echoes the text and a line feed to the
// kernel console, then shows it in the box "ORVO MESSAGE" with a warning icon. After the
// kernel was shut down the box is shown twice, as it was owned by the game window and then by
// the runtime-code window. Returns the box's answer.
ORVO_KERNEL_EXPORT int KernelMessageBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
