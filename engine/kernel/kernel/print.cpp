#include "kernel/print.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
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
    CHostOutputBracket() : m_attribute(CConsole::Instance().GetShowAttribute()) {
        if (m_attribute == E_CSA_PYTHON_INFO)
            CConsole::Instance().SetPrintEnabled(true);
        else if (m_attribute == E_CSA_ORVO_INFO)
            CConsole::Instance().SetPrintEnabled(false);
    }
    ~CHostOutputBracket() {
        if (m_attribute == E_CSA_PYTHON_INFO)
            CConsole::Instance().SetPrintEnabled(false);
        else if (m_attribute == E_CSA_ORVO_INFO)
            CConsole::Instance().SetPrintEnabled(true);
    }
    CHostOutputBracket(const CHostOutputBracket&) = delete;
    CHostOutputBracket& operator=(const CHostOutputBracket&) = delete;

private:
    ORVO_EConsoleShowAttr m_attribute;
};

}  // namespace

void ORVO_Print(const char* format, ...) {
    if (!CConsole::Instance().IsOpen() || format == nullptr) return;
    va_list args;
    va_start(args, format);
    const std::optional<std::string> text = platform::FormatBounded(ORVO_PRINT_BUFFER_SIZE, format, args);
    va_end(args);
    if (!text) return;
    CHostOutputBracket bracket;
    CConsole::Instance().PrintText(text->c_str());
}

void ORVO_Print(uint32_t level, const char* format, ...) {
    CConsole& console = CConsole::Instance();
    if (!console.IsOpen() || format == nullptr) return;
    if (level < console.GetPermitMin() || level > console.GetPermitMax()) return;
    va_list args;
    va_start(args, format);
    const std::optional<std::string> text = platform::FormatBounded(ORVO_PRINT_BUFFER_SIZE, format, args);
    va_end(args);
    if (!text) return;
    CHostOutputBracket bracket;
    console.PrintLevelText(level, text->c_str());
}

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
        CHostOutputBracket bracket;
        CConsole::Instance().PrintText(text.c_str());
    }
    platform::ShowMessageBox("ORVO FATAL ERROR", text, platform::MessageIcon::Warning);
    platform::FatalError(text);
    std::exit(-1);
}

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
    if (!log.LogStart(path, level, fontSize, fontFamily)) return false;
    g_bStartLineTime = startLineTime;
    if (!log.LogMainCategory("ORVO CONSOLE")) return false;
    return log.LogNewLine(g_bStartLineTime);
}

bool ORVO_CloseConsoleLog() {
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
