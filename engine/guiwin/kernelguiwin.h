#pragma once

// The kernel's GUI windows as one set, for the host's system routine: the debug windows (the
// output and runtime-code windows, made only while the kernel console is open) and the three
// IME windows. Open them once the GUI runs and its root window (sheet) is set, call Update once
// per frame, and close them before the GUI shuts down. Open and Close are safe to call again;
// a window that exists already is kept.

#include <cstdint>

struct SKernelGuiWindowsDesc {
    // Widget types of the host's scheme (the GUI's built-in ones by default).
    const char* editboxType = "Orvo/Editbox";
    const char* multiLineType = "Orvo/MultiLineEditbox";

    bool outputWindow = true;
    const char* outputName = "OrvoKernelOutputWin";
    bool outputVisible = false;
    bool outputVisibleLogOnly = false;
    uint32_t outputMaxLines = 100;

    bool runtimeCodeWindow = true;
    const char* runtimeCodeName = "OrvoKernelRuntimeCodeWin";
    bool runtimeCodeVisible = false;

    bool imeWindows = true;
    const char* readingName = "OrvoKernelImeReadingWin";
    const char* compositionName = "OrvoKernelImeCompositionWin";
    const char* candidateName = "OrvoKernelImeCandidateWin";
};

class CKernelGuiWindows {
public:
    // False when the GUI has no valid root window; otherwise true, whichever windows the
    // settings and the console allowed (the debug windows need the console open, the IME
    // windows the IME manager, which the kernel's start makes).
    static bool Open(const SKernelGuiWindowsDesc& desc = SKernelGuiWindowsDesc());
    // Once per frame: when the GUI's root has gone while windows are held (the GUI shut down
    // without Close), the windows let go of it, so the console and the IME stop reaching it.
    static void Update();
    // Before the GUI shuts down (and while the console is still open).
    static void Close();
};
