#include "guiwin/debugwin.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "api/ZuriRURIMain.h"
#include "api/ZuriRURIWidgets.h"
#include "common/ORVO_KernelReport.h"
#include "kernel/Console.h"
#include "kernel/PyCodeBuf.h"
#include "kernel/RuntimeCode.h"

namespace {

// Texts printed while a text is being appended (the GUI reporting through the console during
// the append) wait here and follow it, up to this many bytes.
constexpr size_t kMaxPendingOutput = 65536;

struct SDebugWindows {
    ZURIRURI::CMultiLineEditboxWidget* output = nullptr;
    uint32_t maxLines = 100;
    bool visibleLogOnly = false;
    bool appending = false;
    std::string pending;
    ZURIRURI::CMultiLineEditboxWidget* runtimeCode = nullptr;
    bool commitBusy = false;
};

SDebugWindows& State() {
    static SDebugWindows state;
    return state;
}

bool ConsoleOpen() {
    return CConsole::Instance().IsOpen();
}

std::unique_ptr<ZURIRURI::CMultiLineEditboxWidget> NewEditor(const char* type, const char* name) {
    std::unique_ptr<ZURIRURI::CMultiLineEditboxWidget> window(
        new (std::nothrow) ZURIRURI::CMultiLineEditboxWidget(type, name));
    if (window == nullptr) ORVO_KERNEL_FATAL();
    return window;
}

// Dragging a scroll bar's thumb must not be fought by the caret pulling the view back.
bool OnThumbTrackStarted(const ORVOGUI::CEventArgs&) {
    if (State().output == nullptr) ORVO_KERNEL_FATAL();
    State().output->SetEnsureCaratVisible(false);
    return true;
}

bool OnThumbTrackEnded(const ORVOGUI::CEventArgs&) {
    if (State().output == nullptr) ORVO_KERNEL_FATAL();
    State().output->SetEnsureCaratVisible(true);
    return true;
}

void SubscribeThumb(const char* name, const char* bar) {
    const std::string thumbName = std::string(name) + bar + "__auto_thumb__";
    ZURIRURI::CWidget thumb = ZURIRURI::GetWidget(thumbName.c_str());
    if (!thumb.IsValid()) ORVO_KERNEL_FATAL();
    thumb.SubscribeEvent("ThumbTrackStarted", &OnThumbTrackStarted);
    thumb.SubscribeEvent("ThumbTrackEnded", &OnThumbTrackEnded);
}

void ConsoleSink(const char* text) {
    KernelAppendOutputWin(text);
}

// The box ends its text with a line end of its own, so after a printed line it shows an empty
// line where the next one will go; that line is not counted as printed.
unsigned PrintedLines(ZURIRURI::CMultiLineEditboxWidget& window) {
    const unsigned count = window.GetLineCount();
    if (count == 0) return 0;
    const char* last = window.GetLineText(count - 1);
    const bool empty = last == nullptr || *last == '\0' || std::strcmp(last, "\n") == 0;
    return empty ? count - 1 : count;
}

// The length of what was typed, without the box's own final line end.
unsigned TypedLength(ZURIRURI::CMultiLineEditboxWidget& window) {
    const unsigned length = window.GetTextLen();
    const char* text = window.GetText();
    const size_t bytes = text != nullptr ? std::strlen(text) : 0;
    return length > 0 && bytes > 0 && text[bytes - 1] == '\n' ? length - 1 : length;
}

void AppendNow(ZURIRURI::CMultiLineEditboxWidget& window, const char* text) {
    window.SetText(text, true);
    window.SetCaratIndex(0xFFFFFFFFu);
    // A line that cannot be erased ends the trimming rather than looping on it.
    while (PrintedLines(window) > State().maxLines)
        if (!window.EraseLine(0)) break;
}

bool OnRuntimeCodeKeyDown(const ORVOGUI::CEventArgs& e) {
    const ZURIRURI::CWidgetEventArgs args(&e);
    if (!args.CheckSysKeys(ZURIRURI::CWidgetEventArgs::SK_ALT)) return true;
    switch (args.GetKeyScanCode()) {
        case 31:  // S
            ORVO_CommitRuntimeCodeWin(false);
            break;
        case 46:  // C
            if (State().runtimeCode == nullptr) ORVO_KERNEL_FATAL();
            State().runtimeCode->SetText("");
            break;
        default:
            break;
    }
    return true;
}

// Destroys the GUI window when the GUI still runs; the handle goes either way.
void DropWindow(ZURIRURI::CMultiLineEditboxWidget*& window) {
    if (ZURIRURI::GetRootWidget().IsValid()) window->Destroy();
    delete window;
    window = nullptr;
}

}  // namespace

bool ORVO_SetupOutputWin(const char* type, const char* name, bool visible, bool visibleLogOnly,
                         uint32_t maxLines) {
    SDebugWindows& state = State();
    if (!ConsoleOpen() || type == nullptr || name == nullptr || state.output != nullptr) return false;
    ZURIRURI::CWidget root = ZURIRURI::GetRootWidget();
    if (!root.IsValid()) return false;
    state.maxLines = maxLines;
    std::unique_ptr<ZURIRURI::CMultiLineEditboxWidget> window = NewEditor(type, name);
    // A type the GUI does not know, or a name already taken, makes no window: refused.
    if (!window->IsValid()) {
        ORVO_KERNEL_PRINT("ORVO: output window [%s] of type [%s] can't be made.\n", name, type);
        return false;
    }
    root.AddChild(window.get());
    window->SetRelativePosition(0.52f, 0.02f);
    window->SetRelativeSize(0.46f, 0.96f);
    window->SetWordWrapped(false);
    window->SetReadOnly(true, false);
    window->SetAlwaysOnTop(true);
    window->SetVisible(visible);
    SubscribeThumb(name, "__auto_vscrollbar__");
    SubscribeThumb(name, "__auto_hscrollbar__");
    state.output = window.release();
    state.visibleLogOnly = false;
    CConsole::Instance().SetOutputSink(&ConsoleSink);
    ORVO_KERNEL_PRINT("ORVO: Setup output window......\n");
    state.visibleLogOnly = visibleLogOnly;
    return true;
}

void KernelAppendOutputWin(const char* text) {
    SDebugWindows& state = State();
    if (state.output == nullptr || text == nullptr || *text == '\0') return;
    if (state.visibleLogOnly && !state.output->IsVisible(false)) return;
    if (state.appending) {
        if (state.pending.size() + std::strlen(text) <= kMaxPendingOutput) state.pending += text;
        return;
    }
    state.appending = true;
    AppendNow(*state.output, text);
    while (!state.pending.empty() && state.output != nullptr) {
        const std::string waiting = std::move(state.pending);
        state.pending.clear();
        AppendNow(*state.output, waiting.c_str());
    }
    state.pending.clear();
    state.appending = false;
}

bool ORVO_CloseOutputWin() {
    SDebugWindows& state = State();
    if (state.output == nullptr) return false;
    if (!ConsoleOpen()) ORVO_KERNEL_FATAL();
    CConsole::Instance().SetOutputSink(nullptr);
    DropWindow(state.output);
    ORVO_KERNEL_PRINT("ORVO: Close output window.\n");
    state.visibleLogOnly = false;
    return true;
}

bool ORVO_SetOutputWinVisible(bool visible) {
    if (State().output == nullptr) return false;
    State().output->SetVisible(visible);
    return true;
}

bool ORVO_SetOutputWinMaxLine(uint32_t maxLines) {
    if (State().output == nullptr) return false;
    State().maxLines = maxLines;
    return true;
}

bool ORVO_SetOutputWinVisibleLog(bool visibleLogOnly) {
    if (State().output == nullptr) return false;
    State().visibleLogOnly = visibleLogOnly;
    return true;
}

bool ORVO_SetupRuntimeCodeWin(const char* type, const char* name, bool visible) {
    SDebugWindows& state = State();
    if (!ConsoleOpen() || type == nullptr || name == nullptr || state.runtimeCode != nullptr) return false;
    ZURIRURI::CWidget root = ZURIRURI::GetRootWidget();
    if (!root.IsValid()) return false;
    std::unique_ptr<ZURIRURI::CMultiLineEditboxWidget> window = NewEditor(type, name);
    if (!window->IsValid()) {
        ORVO_KERNEL_PRINT("ORVO: runtime code window [%s] of type [%s] can't be made.\n", name, type);
        return false;
    }
    root.AddChild(window.get());
    window->SetRelativePosition(0.02f, 0.63f);
    window->SetRelativeSize(0.46f, 0.35f);
    window->SetWordWrapped(false);
    window->SetAlwaysOnTop(true);
    window->SetVisible(visible);
    window->SubscribeEvent("KeyDown", &OnRuntimeCodeKeyDown);
    state.runtimeCode = window.release();
    return true;
}

bool ORVO_CloseRuntimeCodeWin() {
    SDebugWindows& state = State();
    if (state.runtimeCode == nullptr) return false;
    if (!ConsoleOpen()) ORVO_KERNEL_FATAL();
    DropWindow(state.runtimeCode);
    return true;
}

bool ORVO_SetRuntimeCodeWinVisible(bool visible) {
    if (State().runtimeCode == nullptr) return false;
    State().runtimeCode->SetVisible(visible);
    return true;
}

bool ORVO_CommitRuntimeCodeWin(bool clearAfterCommit) {
    SDebugWindows& state = State();
    if (state.commitBusy) return false;
    ZURIRURI::CMultiLineEditboxWidget* window = state.runtimeCode;
    if (window == nullptr || !window->IsVisible(false) || TypedLength(*window) < 2) return false;
    struct SBusy {
        bool& busy;
        explicit SBusy(bool& flag) : busy(flag) { busy = true; }
        ~SBusy() { busy = false; }
    } busy(state.commitBusy);
    // What was typed never ends the process: a text too long for a code buffer, or no buffer
    // to put it in, is reported and stays in the window.
    const char* text = window->GetText();
    const size_t bytes = text != nullptr ? std::strlen(text) : 0;
    if (bytes >= PY_CODE_BUF_SIZE) {
        ORVO_KERNEL_PRINT("ORVO: runtime code too long [%zu bytes], not committed.\n", bytes);
        return false;
    }
    CPyCodeBufMgr* manager = CPyCodeBufMgr::GetInstancePtr();
    if (manager == nullptr || manager->GetFreeCount() == 0) {
        ORVO_KERNEL_PRINT("ORVO: no free code buffer, runtime code not committed.\n");
        return false;
    }
    CPyCodeBuf* buffer = manager->AllocCodeBuf();
    std::memcpy(buffer->text, text, bytes + 1);
    if (!manager->CommitCodeBuf(buffer)) ORVO_KERNEL_FATAL();
    const bool ok = !buffer->failed;
    if (clearAfterCommit && ok) window->SetText("");
    return ok;
}

void ORVO_SetOutputWinPos(int32_t x, int32_t y, int32_t width, int32_t height) {
    CConsole& console = CConsole::Instance();
    if (console.IsCreated()) console.SetWindowPos(x, y, width, height);
}

bool ORVO_SetRuntimeCodeWinPos(int32_t, int32_t, int32_t, int32_t) {
    return KernelGetRuntimeCodeWindow() != nullptr;
}

void KernelReleaseDebugWindows() {
    SDebugWindows& state = State();
    if (state.output != nullptr) {
        CConsole::Instance().SetOutputSink(nullptr);
        DropWindow(state.output);
    }
    if (state.runtimeCode != nullptr) DropWindow(state.runtimeCode);
    state = SDebugWindows();
}

bool KernelHasOutputWin() {
    return State().output != nullptr;
}
bool KernelHasRuntimeCodeWin() {
    return State().runtimeCode != nullptr;
}
uint32_t KernelGetOutputWinMaxLine() {
    return State().maxLines;
}
bool KernelIsOutputWinVisibleLog() {
    return State().visibleLogOnly;
}
