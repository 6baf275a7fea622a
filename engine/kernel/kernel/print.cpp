/*
 * Prints the host's text to the console, shows its message boxes and fatal errors, and copies the
 * process's reports into the console log. The print calls format into a bounded string, open a
 * bracket that applies the show attribute, and hand the text to CConsole. They do not write the
 * log themselves: an echo object registered with the platform layer receives the reports and
 * writes them under its own lock. Starting the log opens it before registering the echo, and
 * closing it unregisters the echo before ending the log.
 */
#include "kernel/print.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "common/Utility.h"
#include "kernel/MessageBox.h"
#include "kernel/logfile.h"
#include "platform/Report.h"

namespace {

bool g_bStartLineTime = true;

// Host output within the show attribute: with "host only" printing is switched on for the
// output and off after it, with "kernel only" the other way round.
class CHostOutputBracket {
public:
    // The attribute is remembered here, so the destructor undoes the same choice even if the
    // attribute changes during the output.
    CHostOutputBracket() : m_attribute(CConsole::Instance().GetShowAttribute()) {
        if (m_attribute == E_CSA_PYTHON_INFO)
            CConsole::Instance().SetPrintEnabled(true);
        else if (m_attribute == E_CSA_ORVO_INFO)
            CConsole::Instance().SetPrintEnabled(false);
    }
    // Sets a fixed state and does not restore a saved one, so brackets should not be nested: with
    // E_CSA_PYTHON_INFO the end of an inner one would switch printing off for the rest of the
    // outer.
    ~CHostOutputBracket() {
        if (m_attribute == E_CSA_PYTHON_INFO)
            CConsole::Instance().SetPrintEnabled(false);
        else if (m_attribute == E_CSA_ORVO_INFO)
            CConsole::Instance().SetPrintEnabled(true);
    }
    // A copy would run the destructor's switch a second time.
    CHostOutputBracket(const CHostOutputBracket&) = delete;
    CHostOutputBracket& operator=(const CHostOutputBracket&) = delete;

private:
    ORVO_EConsoleShowAttr m_attribute;
};

// Every report of the process echoed into the console log while it is open: here the console
// is the one report path (platform/Report.h) that every library and the game report through,
// so the log keeps the session's lines as the terminal shows them, prints, warnings, errors and
// message boxes, each once. Reports come from any thread; the log is written under one lock.
class CConsoleLogEcho final : public platform::ReportSink {
public:
    void Report(const platform::ReportEntry& entry) override {
        if (entry.level == platform::ReportLevel::Detail && !platform::DetailReportsShown()) return;
        // Held from the open test to the last write, so ORVO_CloseConsoleLog cannot end the log in
        // between.
        std::lock_guard<std::mutex> lock(m_Mutex);
        ORVO_CLogFile& log = ORVO_GetConsoleLogFile();
        if (!log.IsOpen() || !CConsole::Instance().IsLogForward() || entry.text.empty()) return;
        // An own copy, because the text may be extended below and Write needs a terminated string.
        std::string text(entry.text);
        if (entry.channel == platform::ReportChannel::MessageBox) {
            // A box with caption "Setup" and text "Done" is logged as "[Setup] Done" and a line
            // break. Calling back() is valid because empty texts have already returned.
            if (!entry.caption.empty()) text = "[" + std::string(entry.caption) + "] " + text;
            if (text.back() != '\n') text += '\n';
        }
        Write(log, Style(entry.level), text);
    }

    // Lets the start and close calls exclude a report that is being written.
    std::mutex& Lock() { return m_Mutex; }

private:
    // Errors in red, warnings in bold, the rest in the console's font type (which a host sets
    // around what it prints in a style, a traceback in red).
    static ORVO_ELogFontType Style(platform::ReportLevel level) {
        // The level outranks the font type: a warning reported while the type is E_LFT_GOOD is
        // still written as E_LFT_STRONG.
        if (level == platform::ReportLevel::Error || level == platform::ReportLevel::Fatal)
            return E_LFT_ERROR;
        if (level == platform::ReportLevel::Warning) return E_LFT_STRONG;
        return CConsole::Instance().GetLogFontType();
    }
    static void Write(ORVO_CLogFile& log, ORVO_ELogFontType style, const std::string& text) {
        // The text always goes through "%s", so a percent sign inside a report is not taken as a
        // format. Types without a case of their own are written plain.
        switch (style) {
            case E_LFT_MAIN_CATEGORY:
                log.LogMainCategoryX("%s", text.c_str());
                break;
            case E_LFT_KEYWORD:
                log.LogKeywordX("%s", text.c_str());
                break;
            case E_LFT_ERROR:
                log.LogErrorX("%s", text.c_str());
                break;
            case E_LFT_GOOD:
                log.LogGoodX("%s", text.c_str());
                break;
            case E_LFT_STRONG:
                log.LogStrongX("%s", text.c_str());
                break;
            default:
                log.LogX("%s", text.c_str());
                break;
        }
    }

    std::mutex m_Mutex;
};

// Reports may still come while the process ends: the echo outlives every static object.
CConsoleLogEcho& ConsoleLogEcho() {
    // Never deleted, so a report during shutdown does not meet a destroyed mutex.
    static CConsoleLogEcho* echo = new CConsoleLogEcho;
    return *echo;
}

}  // namespace

void ORVO_Print(const char* format, ...) {
    if (!CConsole::Instance().IsOpen() || format == nullptr) return;
    va_list args;
    va_start(args, format);
    const std::optional<std::string> text = platform::FormatBounded(ORVO_PRINT_BUFFER_SIZE, format, args);
    va_end(args);
    // Text that could not be formatted is dropped without a message.
    if (!text) return;
    CHostOutputBracket bracket;
    CConsole::Instance().PrintText(text->c_str());
}

void ORVO_Print(uint32_t level, const char* format, ...) {
    CConsole& console = CConsole::Instance();
    if (!console.IsOpen() || format == nullptr) return;
    // Both ends are included: with a permitted range of 2 to 4, levels 2 and 4 print while 1 and 5
    // are dropped before any formatting.
    if (level < console.GetPermitMin() || level > console.GetPermitMax()) return;
    va_list args;
    va_start(args, format);
    const std::optional<std::string> text = platform::FormatBounded(ORVO_PRINT_BUFFER_SIZE, format, args);
    va_end(args);
    if (!text) return;
    CHostOutputBracket bracket;
    console.PrintLevelText(level, text->c_str());
}

// Takes no level, so the permitted range is not tested here.
void ORVO_Print(int32_t value) {
    if (!CConsole::Instance().IsOpen()) return;
    CHostOutputBracket bracket;
    CConsole::Instance().Print("%d", value);
}

void ORVO_Print(float value) {
    if (!CConsole::Instance().IsOpen()) return;
    CHostOutputBracket bracket;
    CConsole::Instance().Print("%f", static_cast<double>(value));
}

void ORVO_SetPrintPermitLevel(uint32_t lowest, uint32_t highest) {
    CConsole::Instance().SetPermitLevel(lowest, highest);
}

void ORVO_MsgBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Unlike ORVO_Print, a failed format does not cancel the output: the box is shown with an
    // empty text.
    const std::string text = platform::FormatBounded(1024, format, args).value_or("");
    va_end(args);
    CHostOutputBracket bracket;
    KernelMessageBox("%s", text.c_str());
}

void ORVO_FatalError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = platform::FormatBounded(1024, format, args).value_or("");
    va_end(args);
    {
        // The inner scope closes the bracket before the box appears. It has to, because std::exit
        // does not run the destructors of local objects and the switch would not be undone.
        CHostOutputBracket bracket;
        CConsole::Instance().PrintText(text.c_str());
    }
    platform::ShowMessageBox("ORVO FATAL ERROR", text, platform::MessageIcon::Warning);
    platform::FatalError(text);
    // Ends the process should platform::FatalError return.
    std::exit(-1);
}

// The echo tests this switch for each report, so a change acts from the next report on, and the
// log stays open meanwhile.
void ORVO_SetEnabledConsoleLog(bool enabled) {
    CConsole::Instance().SetLogForward(enabled);
}
bool ORVO_IsEnabledConsoleLog() {
    return CConsole::Instance().IsLogForward();
}
void ORVO_SetConsoleLogFontType(ORVO_ELogFontType type) {
    CConsole::Instance().SetLogFontType(type);
}
ORVO_ELogFontType ORVO_GetConsoleLogFontType() {
    return CConsole::Instance().GetLogFontType();
}

bool ORVO_StartConsoleLog(const char* path, uint8_t level, bool startLineTime, uint8_t fontSize,
                          const char* fontFamily) {
    ORVO_CLogFile& log = ORVO_GetConsoleLogFile();
    {
        std::lock_guard<std::mutex> lock(ConsoleLogEcho().Lock());
        if (!log.LogStart(path, level, fontSize, fontFamily)) return false;
        g_bStartLineTime = startLineTime;
        if (!log.LogMainCategory("ORVO CONSOLE")) return false;
        if (!log.LogNewLine(g_bStartLineTime)) return false;
    }
    // Comes last, so on a first start the heading stands before any echoed report, and a start
    // that fails above does not register the echo.
    platform::SetReportEcho(&ConsoleLogEcho());
    return true;
}

bool ORVO_CloseConsoleLog() {
    // Unregistering first stops new reports. One already inside the echo holds the lock, so LogEnd
    // waits for it; one that gets the lock later finds the log closed and is dropped.
    platform::SetReportEcho(nullptr);
    std::lock_guard<std::mutex> lock(ConsoleLogEcho().Lock());
    return ORVO_GetConsoleLogFile().LogEnd();
}

void ORVO_SetConsoleLogOutputTime(bool enabled) {
    ORVO_GetConsoleLogFile().SetOutputTimeForAutoNewLine(enabled);
}
bool ORVO_IsConsoleLogOutputTime() {
    return ORVO_GetConsoleLogFile().IsOutputTimeForAutoNewLine();
}
void ORVO_SetConsoleLogTabSize(uint8_t size) {
    ORVO_GetConsoleLogFile().SetTabSize(size);
}
uint8_t ORVO_GetConsoleLogTabSize() {
    return ORVO_GetConsoleLogFile().GetTabSize();
}
void ORVO_SetConsoleLogActiveMaxLevel(int32_t level) {
    ORVO_GetConsoleLogFile().SetActiveMaxLevel(level);
}
int32_t ORVO_GetConsoleLogActiveMaxLevel() {
    return ORVO_GetConsoleLogFile().GetActiveMaxLevel();
}
void ORVO_SetConsoleLogCurLevel(uint8_t level) {
    ORVO_GetConsoleLogFile().SetCurLevel(level);
}
uint8_t ORVO_GetConsoleLogCurLevel() {
    return ORVO_GetConsoleLogFile().GetCurLevel();
}
