#pragma once

// The kernel's debug windows inside the game's own GUI, both multi-line edit boxes: the output
// window, a read-only echo of everything the console prints, and the runtime-code window, an
// editor whose text goes to the interpreter's code buffers with Alt+S (Alt+C empties it).
//
// They are companions of the kernel console: they can be set up only while it is open, and a
// close after the console has gone, with a window still present, is fatal. The kernel never
// closes them itself; the host closes them before the GUI goes away. The output window reaches
// the console through its output sink, so every accepted print is appended to it, the oldest
// lines dropping once it holds more than its maximum line count.

#include <cstdint>

bool ORVO_SetupOutputWin(const char* type, const char* name, bool visible, bool visibleLogOnly,
                         uint32_t maxLines);
bool ORVO_CloseOutputWin();
bool ORVO_SetOutputWinVisible(bool visible);
bool ORVO_SetOutputWinMaxLine(uint32_t maxLines);
bool ORVO_SetOutputWinVisibleLog(bool visibleLogOnly);

bool ORVO_SetupRuntimeCodeWin(const char* type, const char* name, bool visible);
bool ORVO_CloseRuntimeCodeWin();
bool ORVO_SetRuntimeCodeWinVisible(bool visible);
bool ORVO_CommitRuntimeCodeWin(bool clearAfterCommit);

// The kernel's native tool windows: the console and the runtime-code console. Both are text
// streams on this platform, so there is nothing to move; the runtime-code variant still answers
// whether the console exists.
void ORVO_SetOutputWinPos(int32_t x, int32_t y, int32_t width, int32_t height);
bool ORVO_SetRuntimeCodeWinPos(int32_t x, int32_t y, int32_t width, int32_t height);

// The console's output sink: appends a printed text to the output window.
void KernelAppendOutputWin(const char* text);

// Lets go of both windows without the console (for a host whose console closed first, or whose
// GUI went away under the windows): the console's sink is detached, the GUI windows destroyed
// when the GUI still runs, the handles released.
void KernelReleaseDebugWindows();

// For tests and the host's diagnostics.
bool KernelHasOutputWin();
bool KernelHasRuntimeCodeWin();
uint32_t KernelGetOutputWinMaxLine();
bool KernelIsOutputWinVisibleLog();
