/*
 * Turns typed lines into console commands or into Python code for the kernel's code buffers. Poll
 * drains the input into Enter, which passes lines that begin with a colon to Command and the rest
 * to EnterLine. Code gathers in one text block, committed whole by Send or line by line in
 * EnterLine, and OnRunFinished may empty the block once a buffer has run. The free functions at
 * the end hold the single console, which takes the input set before its creation.
 */
#include "kernel/RuntimeCode.h"

#include <cstdlib>
#include <cstring>

#include "common/ORVO_KernelReport.h"
#include "kernel/Console.h"
#include "kernel/FrameController.h"
#include "kernel/FrmCondBrkPt.h"
#include "kernel/PyCodeBuf.h"
#include "kernel/event.h"
#include "kernel/print.h"
#include "platform/ConsoleInput.h"
#include "platform/Report.h"

namespace {

const char kTitle[] = "ORVO < ver.0.5.1.0103 > RUNTIME CODE";

class CStandardInput : public CRuntimeCodeInput {
public:
    bool TakeLine(std::string* line) override { return m_lines.TakeLine(line); }

private:
    platform::StandardInputLines m_lines;
};

CRuntimeCodeConsole* g_pConsole = nullptr;
// Read only when a console is created; setting it later leaves a living console on the input it
// has.
CRuntimeCodeInput* g_pNextInput = nullptr;

// Counts line breaks plus one, so the block "a\nb\n" gives 3: two full lines and the empty one
// after them.
unsigned LineCount(const std::string& text) {
    unsigned count = 1;
    for (char c : text)
        if (c == '\n') ++count;
    return count;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The first word and what follows it.
std::string TakeWord(std::string* text) {
    // With "bp 2 once hp < 5" the word is "bp" and the text left is "2 once hp < 5"; a blank text
    // gives an empty word and an empty rest.
    const std::string trimmed = Trimmed(*text);
    const size_t end = trimmed.find_first_of(" \t");
    const std::string word = trimmed.substr(0, end);
    *text = end == std::string::npos ? std::string() : Trimmed(trimmed.substr(end));
    return word;
}

bool FrameControllerEnabled() {
    CFrameController* controller = CFrameController::GetInstancePtr();
    if (controller != nullptr && controller->IsEnabled()) return true;
    ORVO_Print("Frame controller is not enabled.\n");
    return false;
}

const char kHelp[] =
    "RC: code lines gather in the block (block mode) or run one by one (line mode).\n"
    "RC: :send  :block  :line  :autoclear  :reload  :trace  :resume  :clear  :show\n"
    "RC: :bp N [keep|once] CONDITION  adds breakpoint N (1 to 5); :bp N on a set one deletes it\n";

}  // namespace

CRuntimeCodeInput::~CRuntimeCodeInput() = default;

// A null input makes the console create and own a standard-input reader; a given one is borrowed,
// and m_bOwnInput tells the destructor which it was.
CRuntimeCodeConsole::CRuntimeCodeConsole(CRuntimeCodeInput* input)
    : m_pInput(input != nullptr ? input : new CStandardInput),
      m_bOwnInput(input == nullptr),
      m_bLineMode(false),
      m_bAutoClear(false),
      m_bReloadScript(false),
      m_nLineCounter(1),
      m_nSelectedSlot(0) {}

CRuntimeCodeConsole::~CRuntimeCodeConsole() {
    if (m_bOwnInput) delete m_pInput;
}

void CRuntimeCodeConsole::Poll() {
    std::string line;
    while (m_pInput != nullptr && m_pInput->TakeLine(&line)) Enter(line);
}

void CRuntimeCodeConsole::Enter(const std::string& line) {
    // Only a colon in the first column marks a command; with a space before it the line is code.
    if (!line.empty() && line[0] == ':') {
        std::string rest = line.substr(1);
        const std::string command = TakeWord(&rest);
        Command(command, rest);
        return;
    }
    EnterLine(line);
}

void CRuntimeCodeConsole::EnterLine(const std::string& line) {
    // The limit holds in line mode too, since lines join the block there as well. A line that
    // doesn't fit, counting its line end, is dropped whole and not committed.
    if (m_strBlock.size() + line.size() + 1 > MAX_BLOCK_LENGTH) {
        platform::ShowMessageBox(kTitle, "Edit control out of space.", platform::MessageIcon::Error);
        return;
    }
    m_strBlock += line;
    m_strBlock += '\n';
    if (!m_bLineMode) return;
    const unsigned count = LineCount(m_strBlock);
    if (count > m_nLineCounter) {
        const std::string entered = line.substr(0, MAX_LINE_LENGTH);
        ORVO_Print("RC: [%u] \"%s\"\n", count - 1, entered.c_str());
        if (!KernelCommitCodeText((entered + "\n").c_str())) ORVO_Print("RC: no code buffer is free.\n");
    }
    m_nLineCounter = count;
}

void CRuntimeCodeConsole::Send() {
    if (m_bLineMode) {
        ORVO_Print("RC: lines are sent as they are entered in line mode.\n");
        return;
    }
    std::string code = m_strBlock.substr(0, MAX_BLOCK_LENGTH);
    // Each carriage return before a line feed becomes a space, which keeps the length. Comparing i
    // + 1 with the size, rather than subtracting from the size, keeps an empty block from wrapping
    // round.
    for (size_t i = 0; i + 1 < code.size(); ++i)
        if (code[i] == '\r' && code[i + 1] == '\n') code[i] = ' ';
    code += '\n';
    if (!KernelCommitCodeText(code.c_str())) {
        ORVO_Print("RC: no code buffer is free.\n");
        return;
    }
    ORVO_Print("RC: The code buffer has been committed.\n");
}

void CRuntimeCodeConsole::Breakpoint(const std::string& arguments) {
    std::string rest = arguments;
    const std::string number = TakeWord(&rest);
    // strtol gives 0 for text without leading digits, so that fails the range check just as a
    // missing number does.
    const long slotNumber = number.empty() ? 0 : std::strtol(number.c_str(), nullptr, 10);
    if (slotNumber < 1 || slotNumber > static_cast<long>(ORVO_FCBP_NUM)) {
        ORVO_Print("RC: breakpoints are numbered 1 to %u.\n", ORVO_FCBP_NUM);
        return;
    }
    m_nSelectedSlot = static_cast<unsigned>(slotNumber - 1);
    CFrmCBPSlot& slot = KernelGetFrmCBPSlot(m_nSelectedSlot);
    if (slot.set) {
        KernelDeleteFrmCBP(m_nSelectedSlot);
        return;
    }
    bool deleteWhenTrue = slot.deleteWhenTrue;
    std::string condition = rest;
    // The first word is taken from a copy: if it is neither "keep" nor "once" it belongs to the
    // condition, so "hp < 5" stays whole while "once hp < 5" loses its first word.
    std::string probe = rest;
    const std::string choice = TakeWord(&probe);
    if (choice == "keep" || choice == "once") {
        deleteWhenTrue = choice == "once";
        condition = probe;
    }
    condition = Trimmed(condition).substr(0, ORVO_FCBP_CONDITION_SIZE - 1);
    if (condition.empty()) {
        platform::ShowMessageBox("Error", "No condition", platform::MessageIcon::Error);
        return;
    }
    KernelAddFrmCBP(m_nSelectedSlot, condition.c_str(), deleteWhenTrue);
}

void CRuntimeCodeConsole::Show() const {
    ORVO_Print("RC: %s mode, auto clear %s, reload embedded script %s\n", m_bLineMode ? "line" : "block",
               m_bAutoClear ? "on" : "off", m_bReloadScript ? "on" : "off");
    for (unsigned i = 0; i < ORVO_FCBP_NUM; ++i) {
        const CFrmCBPSlot& slot = KernelGetFrmCBPSlot(i);
        if (slot.set) ORVO_Print("RC: breakpoint %u: %s\n", i + 1, slot.condition);
    }
    ORVO_Print("%s", m_strBlock.c_str());
}

void CRuntimeCodeConsole::Command(const std::string& command, const std::string& rest) {
    if (command == "send") {
        Send();
    } else if (command == "block") {
        m_bLineMode = false;
        m_nLineCounter = 1;
    } else if (command == "line") {
        m_bLineMode = true;
        // Starting from the present count keeps lines gathered earlier from being sent: a block of
        // two lines sets 3, and the next line raises the count to 4.
        m_nLineCounter = LineCount(m_strBlock);
    } else if (command == "autoclear") {
        if (m_bLineMode) {
            ORVO_Print("RC: auto clear belongs to block mode.\n");
            return;
        }
        m_bAutoClear = !m_bAutoClear;
        ORVO_Print("RC: auto clear %s.\n", m_bAutoClear ? "on" : "off");
    } else if (command == "reload") {
        m_bReloadScript = !m_bReloadScript;
        ORVO_Print("RC: reload embedded script %s.\n", m_bReloadScript ? "on" : "off");
        ORVO_CEvent* unit = ApplyEventUnit();
        if (unit == nullptr) return;
        // Zeroed first so that registers not set below go out as 0.
        std::memset(&unit->evt, 0, sizeof(unit->evt));
        unit->evt.sysdebug.type = E_BE_SYS_DEBUG;
        unit->evt.sysdebug.debug_id = E_SD_RELOAD_EMPY_SCP;
        unit->evt.sysdebug.reg[0] = m_bReloadScript ? 1 : 0;
        PostEventMessage(unit, true);
    } else if (command == "trace") {
        if (FrameControllerEnabled()) ORVO_FrameStep(1);
    } else if (command == "resume") {
        if (FrameControllerEnabled()) ORVO_SetMainLoopPause(false);
    } else if (command == "bp") {
        Breakpoint(rest);
    } else if (command == "clear") {
        m_strBlock.clear();
        // Must go back to the count of an empty block: left at 4, say, the next line would count
        // only 2 and not be committed in line mode.
        m_nLineCounter = 1;
    } else if (command == "show") {
        Show();
    } else {
        ORVO_Print("%s", kHelp);
    }
}

void CRuntimeCodeConsole::OnRunFinished(bool failed) {
    // Emptying the block here and not in Send keeps the code at hand when its run fails.
    if (!failed && !m_bLineMode && m_bAutoClear) m_strBlock.clear();
}

// =============================================================================================

void KernelSetRuntimeCodeInput(CRuntimeCodeInput* input) {
    g_pNextInput = input;
}

CRuntimeCodeConsole* KernelGetRuntimeCodeConsole() {
    return g_pConsole;
}

void* KernelGetRuntimeCodeWindow() {
    return g_pConsole;
}

void KernelCreateRuntimeCodeConsole() {
    if (g_pConsole != nullptr) ORVO_KERNEL_FATAL();
    g_pConsole = new CRuntimeCodeConsole(g_pNextInput);
    ORVO_Print("RC: %s (:help for the commands)\n", kTitle);
}

void KernelDestroyRuntimeCodeConsole() {
    delete g_pConsole;
    g_pConsole = nullptr;
}

void KernelRuntimeCodeRunFinished(bool failed) {
    if (g_pConsole != nullptr) g_pConsole->OnRunFinished(failed);
}

void KernelPollRuntimeCodeConsole() {
    if (g_pConsole != nullptr) g_pConsole->Poll();
}
