#pragma once

// The runtime-code console: where a developer types Python into the running kernel, steps or
// resumes the logic frames and sets the five frame-condition breakpoints. It exists while the
// kernel runs with a console (its debug mode) and takes its lines from standard input (or from
// the input a test installs), once per logic frame and on every paused pump call.
//
// A line that begins with ':' is a command; any other line is code:
//   block mode (the start): code lines gather in the block until ":send" commits it;
//   line mode: each code line is committed on its own as it is entered.
// Commands: ":send", ":block", ":line", ":autoclear" (empty the block after each successful
// committed run), ":reload" (the GUI's script-reload switch, posted as a system debug event),
// ":trace" (one logic frame), ":resume", ":bp N [keep|once] CONDITION" (add breakpoint N, 1 to
// 5; "keep" leaves it after it fires, "once" removes it, the default being the slot's choice),
// ":bp N" on a set breakpoint (delete it), ":clear" (empty the block), ":show" (print the
// block and the settings), ":help".

#include <cstdint>
#include <string>

#include "common/ORVO_Export.h"

class ORVO_KERNEL_EXPORT CRuntimeCodeInput {
public:
    virtual ~CRuntimeCodeInput();
    // The next whole line typed, without its line end; false when none is waiting.
    virtual bool TakeLine(std::string* line) = 0;
};

class ORVO_KERNEL_EXPORT CRuntimeCodeConsole {
public:
    static constexpr unsigned MAX_BLOCK_LENGTH = 32766;
    static constexpr unsigned MAX_LINE_LENGTH = 16384;

    explicit CRuntimeCodeConsole(CRuntimeCodeInput* input);
    ~CRuntimeCodeConsole();
    CRuntimeCodeConsole(const CRuntimeCodeConsole&) = delete;
    CRuntimeCodeConsole& operator=(const CRuntimeCodeConsole&) = delete;

    // Takes every line waiting on the input.
    void Poll();
    // One line as typed.
    void Enter(const std::string& line);
    // A committed code buffer has run (whoever committed it).
    void OnRunFinished(bool failed);

    bool IsLineMode() const { return m_bLineMode; }
    bool IsAutoClear() const { return m_bAutoClear; }
    bool IsReloadEmbeddedScript() const { return m_bReloadScript; }
    const std::string& GetBlock() const { return m_strBlock; }
    unsigned GetSelectedSlot() const { return m_nSelectedSlot; }

private:
    void Command(const std::string& command, const std::string& rest);
    void Send();
    void EnterLine(const std::string& line);
    void Breakpoint(const std::string& arguments);
    void Show() const;

    CRuntimeCodeInput* m_pInput;
    bool m_bOwnInput;
    bool m_bLineMode;
    bool m_bAutoClear;
    bool m_bReloadScript;
    unsigned m_nLineCounter;
    unsigned m_nSelectedSlot;
    std::string m_strBlock;
};

// The input the next console takes (null: standard input). The caller keeps it alive.
ORVO_KERNEL_EXPORT void KernelSetRuntimeCodeInput(CRuntimeCodeInput* input);
// The console, or null when the kernel runs without one. Also the handle that the kernel's
// window placement asks for.
ORVO_KERNEL_EXPORT CRuntimeCodeConsole* KernelGetRuntimeCodeConsole();
ORVO_KERNEL_EXPORT void* KernelGetRuntimeCodeWindow();

void KernelCreateRuntimeCodeConsole();
void KernelDestroyRuntimeCodeConsole();
// The run of a committed buffer ended; the console (when there is one) hears of it.
void KernelRuntimeCodeRunFinished(bool failed);
// Lines waiting for the console are taken (nothing without one).
void KernelPollRuntimeCodeConsole();
