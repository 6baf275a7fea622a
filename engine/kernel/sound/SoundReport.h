#pragma once

// How the sound services report: console lines that begin "ORVO: ", the kernel message box
// "ORVO MESSAGE", and the kernel's fatal-error report for broken invariants.

#include "Common/OrvoExport.h"

// Source names the fatal-error report gives.
#define ORVO_SND_SRC_DSOUND ".\\Source\\sound\\dsound"
#define ORVO_SND_SRC_MGR ".\\Source\\sound\\dsoundmgr"
#define ORVO_SND_SRC_UTILITY "Source\\common\\Utility"

// The kernel console print; true when the text was written.
ORVO_EXPORT bool SndConsolePrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same at detail level: what loading read (PCM sizes, buffer sizes), timers and suspension
// steps, for a developer's debug output rather than the standard error of a normal run.
ORVO_EXPORT bool SndDetailPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same at warning level: what the player should hear of (no sound device).
ORVO_EXPORT bool SndWarningPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The kernel message box (also echoed to the console).
ORVO_EXPORT void SndMessageBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The fatal-error report: "Fatal Error [ File:%s, Line:%d ]\n" in the message box, then the
// process ends (unless a test installed a handler that returns or throws).
ORVO_EXPORT void SndFatal(const char* file, int line);

#define SND_FATAL(file) SndFatal(file, __LINE__)
