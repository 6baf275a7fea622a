#pragma once

// Where the framework meets kernel parts that are not in this library yet: the window message
// source and the game window, the input devices and click recognisers, the input method
// editor's composition state and the embedded script interpreter. Each is an interface with a
// do-nothing default that the part, once built, installs in its place (tests install scripted
// ones). The kernel keeps plain pointers: an installed object stays its owner's and must
// outlive its installation.

#include <cstdint>

#include "common/ORVO_Export.h"

// A scripting object of the embedded interpreter. The interpreter counts its references; the
// kernel only takes, copies and drops them through the script host below.
struct _object;
typedef struct _object PyObject;

// ---------------------------------------------------------------------------------------------
// Window messages: one message record as the window procedure sees it.

constexpr uint32_t ORVO_WM_QUIT = 0x0012;

struct ORVO_SSysMessage {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

class ORVO_KERNEL_EXPORT CSysMessageSource {
public:
    virtual ~CSysMessageSource();
    // Takes the next pending message without waiting; false when none is pending.
    virtual bool Take(ORVO_SSysMessage* message) = 0;
    // Translates and dispatches a taken message (the window procedure runs inside).
    virtual void Dispatch(const ORVO_SSysMessage& message) = 0;
};

// Null: no messages are ever pending.
ORVO_KERNEL_EXPORT void ORVO_SetSysMessageSource(CSysMessageSource* source);
ORVO_KERNEL_EXPORT CSysMessageSource* ORVO_GetSysMessageSource();

// The game window: its handle for the services that attach to it (null while there is none),
// whether it was made full screen, and the caption that logs carry ("ORVO APP" until a title is
// set).
ORVO_KERNEL_EXPORT void* KernelGetGameWindow();
ORVO_KERNEL_EXPORT void KernelSetGameWindow(void* window, bool fullScreen);
ORVO_KERNEL_EXPORT bool KernelIsFullScreenStart();
ORVO_KERNEL_EXPORT const char* KernelGetWindowCaption();
ORVO_KERNEL_EXPORT void KernelSetWindowCaption(const char* caption);

// ---------------------------------------------------------------------------------------------
// Input: the per-frame device step and the default click recognisers.

class ORVO_KERNEL_EXPORT CKernelInput {
public:
    virtual ~CKernelInput();
    // One frame of input: poll the devices, refresh the modifiers, then the keyboard, mouse and
    // joystick routines, which post their events.
    virtual void ServiceRoutine() {}
    // The current keyboard modifier bits.
    virtual uint32_t GetModifiers() const { return 0; }
    // The default left and right mouse click and double-click recognisers.
    virtual void SetupMouseDefaultClick() {}
    virtual void SetupMouseDefaultDClick() {}
};

ORVO_KERNEL_EXPORT void KernelSetInput(CKernelInput* input);
ORVO_KERNEL_EXPORT CKernelInput& KernelInput();
// True while no input was installed (the do-nothing one is in place).
ORVO_KERNEL_EXPORT bool KernelIsDefaultInput();

// ---------------------------------------------------------------------------------------------
// The input method editor's composition count: above 0 while a composition is in progress.

ORVO_KERNEL_EXPORT int KernelGetImeCompositionCount();
ORVO_KERNEL_EXPORT void KernelSetImeCompositionCount(int count);
// When set (the default), a handled window message ends the pump call even during a
// composition.
ORVO_KERNEL_EXPORT void ORVO_SetImeTimePriority(bool priority);
ORVO_KERNEL_EXPORT bool ORVO_GetImeTimePriority();

// ---------------------------------------------------------------------------------------------
// The embedded interpreter, as far as the framework uses it.

class ORVO_CTask;

class ORVO_KERNEL_EXPORT CKernelScriptHost {
public:
    virtual ~CKernelScriptHost();
    virtual void IncRef(PyObject* /*object*/) {}
    virtual void DecRef(PyObject* /*object*/) {}
    // A new reference to the interpreter's empty value (None).
    virtual PyObject* NewNoneRef() { return nullptr; }
    // Prints and clears a pending interpreter error; false when none is pending.
    virtual bool PrintPendingError() { return false; }
    // The scripting object that owns a task a script made (borrowed), or null for a native
    // task: the scheduler holds a reference to it while the task is scheduled.
    virtual PyObject* OwnerOfTask(ORVO_CTask* /*task*/) { return nullptr; }
    // Runs every queued code buffer once.
    virtual void RunCodeBuffers() {}
    // Frame-condition breakpoints: whether any breakpoint task is registered, the reset at the
    // start of a logic frame, and the check after a callback with its label.
    virtual bool HasFrameBreakpoints() { return false; }
    virtual void ResetFrameBreakpoints() {}
    virtual void CheckFrameBreakpoints(const char* /*label*/) {}
    // The start-up's and shut-down's steps of the interpreter: its start and end for a native
    // host, the code buffers with the embedded extension module, and the runtime code.
    virtual void StartInterpreter() {}
    virtual void EndInterpreter() {}
    virtual void StartCodeBuffers() {}
    virtual void StartRuntimeCode() {}
    // The end of the code buffers, the runtime code and the breakpoints (before the interpreter's).
    virtual void StopCodeBuffers() {}
};

// Null installs the kernel's own host over the embedded interpreter (the default).
ORVO_KERNEL_EXPORT void KernelSetScriptHost(CKernelScriptHost* host);
ORVO_KERNEL_EXPORT CKernelScriptHost& KernelScriptHost();

// The check after every kernel callback that returned normally. With breakpoints registered the
// label is formatted (1024 characters or more is fatal) and handed to the interpreter.
ORVO_KERNEL_EXPORT void CheckFrmCBPAfterCall(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Whether that check has anything to do (the host has breakpoints). The kernel's own callers on
// the paths every event takes ask first, through the macro, so that while no breakpoint is
// registered they make no variadic call; inside the kernel only.
bool KernelWantsFrmCBPCheck();
#define ORVO_CHECK_FRMCBP_AFTER_CALL(...)                                \
    do {                                                                 \
        if (KernelWantsFrmCBPCheck()) CheckFrmCBPAfterCall(__VA_ARGS__); \
    } while (false)
// Prints and clears a pending script error; true when there was one.
ORVO_KERNEL_EXPORT bool ORVO_CheckPyError();
