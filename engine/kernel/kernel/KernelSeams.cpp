/*
 * Holds the process-wide pointers and flags through which the framework reaches the message
 * source, window, input and script host. The setters swap plain pointers and take no ownership.
 * Input and script host fall back to a kernel default when null is installed, so their getters can
 * return references, while the message source may be null. The breakpoint check and the error
 * print both go through the script host in use.
 */
#include "kernel/KernelSeams.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "common/ORVO_KernelReport.h"
#include "kernel/PyScriptHost.h"

namespace {

CSysMessageSource* g_pMessageSource = nullptr;
void* g_pGameWindow = nullptr;
bool g_bFullScreenStart = false;
std::string g_strCaption = "ORVO APP";

CKernelInput g_defaultInput;
// Never null: it starts at the default, and KernelSetInput puts the default back for null.
CKernelInput* g_pInput = &g_defaultInput;

int g_nImeCompositionCount = 0;
bool g_bImeTimePriority = true;

// Null: the kernel's own host over the embedded interpreter.
CKernelScriptHost* g_pScriptHost = nullptr;

}  // namespace

// Defined here rather than in the header, so that the interfaces have one home for their
// out-of-line code.
CSysMessageSource::~CSysMessageSource() = default;
CKernelInput::~CKernelInput() = default;
CKernelScriptHost::~CKernelScriptHost() = default;

void ORVO_SetSysMessageSource(CSysMessageSource* source) {
    g_pMessageSource = source;
}
CSysMessageSource* ORVO_GetSysMessageSource() {
    return g_pMessageSource;
}

void* KernelGetGameWindow() {
    return g_pGameWindow;
}
void KernelSetGameWindow(void* window, bool fullScreen) {
    g_pGameWindow = window;
    g_bFullScreenStart = fullScreen;
}
bool KernelIsFullScreenStart() {
    return g_bFullScreenStart;
}
// The pointer is good only until the next KernelSetWindowCaption.
const char* KernelGetWindowCaption() {
    return g_strCaption.c_str();
}
void KernelSetWindowCaption(const char* caption) {
    g_strCaption = caption != nullptr ? caption : "ORVO APP";
}

void KernelSetInput(CKernelInput* input) {
    g_pInput = input != nullptr ? input : &g_defaultInput;
}
CKernelInput& KernelInput() {
    return *g_pInput;
}
bool KernelIsDefaultInput() {
    return g_pInput == &g_defaultInput;
}

int KernelGetImeCompositionCount() {
    return g_nImeCompositionCount;
}
void KernelSetImeCompositionCount(int count) {
    // A negative count is stored as 0.
    g_nImeCompositionCount = count < 0 ? 0 : count;
}
void ORVO_SetImeTimePriority(bool priority) {
    g_bImeTimePriority = priority;
}
bool ORVO_GetImeTimePriority() {
    return g_bImeTimePriority;
}

void KernelSetScriptHost(CKernelScriptHost* host) {
    g_pScriptHost = host;
}

namespace {

// The host in use. The kernel's own is looked up once: the check after every callback asks for
// it, several times for each event dispatched.
std::atomic<CKernelScriptHost*> g_pPythonHost{nullptr};

CKernelScriptHost& CurrentScriptHost() {
    // Asked on each call, so an installed host takes over at once and null leads back to the
    // kernel's own.
    if (g_pScriptHost != nullptr) return *g_pScriptHost;
    // Acquire pairs with the release below: a thread that sees the pointer also sees what was
    // written before it was stored.
    CKernelScriptHost* python = g_pPythonHost.load(std::memory_order_acquire);
    if (python == nullptr) {
        python = &KernelPythonScriptHost();
        g_pPythonHost.store(python, std::memory_order_release);
    }
    return *python;
}

}  // namespace

CKernelScriptHost& KernelScriptHost() {
    return CurrentScriptHost();
}

bool KernelWantsFrmCBPCheck() {
    return CurrentScriptHost().HasFrameBreakpoints();
}

void CheckFrmCBPAfterCall(const char* format, ...) {
    CKernelScriptHost& host = CurrentScriptHost();
    if (!host.HasFrameBreakpoints() || format == nullptr) return;
    char label[1024];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(label, sizeof(label), format, args);
    va_end(args);
    // The length excludes the terminating zero, so 1023 characters fit and 1024 are fatal.
    if (length < 0 || length >= static_cast<int>(sizeof(label))) ORVO_KERNEL_FATAL();
    host.CheckFrameBreakpoints(label);
}

bool ORVO_CheckPyError() {
    return KernelScriptHost().PrintPendingError();
}
