#include "kernel/Console.h"

#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/Report.h"

namespace {

const char* const kConsoleTitle = "ORVO < ver.0.5.1.0103 > OUTPUT";

}  // namespace

CConsole& CConsole::Instance() {
    static CConsole console;
    return console;
}

void CConsole::ResetToLoadState() {
    m_bCreated = false;
    m_bOpen = false;
    m_bPrintEnabled = true;
    m_eShowAttribute = E_CSA_ALL_INFO;
    m_bLogForward = true;
    m_eLogFontType = E_LFT_NORMAL;
    m_nPermitMin = 0;
    m_nPermitMax = 0xFFFFFFFFu;
    m_pOutputSink = nullptr;
}

bool CConsole::Open() {
    if (m_bOpen) return false;
    m_bOpen = true;
    return true;
}

void CConsole::Close() {
    m_bOpen = false;
}

const char* CConsole::GetTitle() const {
    return kConsoleTitle;
}

void CConsole::SetShowAttribute(ORVO_EConsoleShowAttr attribute) {
    m_eShowAttribute = attribute;
    m_bPrintEnabled = attribute != E_CSA_PYTHON_INFO;
}

void CConsole::SetWindowPos(int, int, int, int) {}

bool CConsole::Accepts(bool levelled, uint32_t level) const {
    if (!m_bCreated) platform::ShowMessageBox("Hint", "Console is abnormal.", platform::MessageIcon::Warning);
    if (!m_bOpen || !m_bPrintEnabled) return false;
    if (levelled) return level >= m_nPermitMin && level <= m_nPermitMax;
    return !(m_nPermitMin != 0 && m_nPermitMax < 0xFFFFFFFFu);
}

// The console log hears the text from the report path it goes to (kernel/print.h).
bool CConsole::Write(const char* text) {
    platform::WriteDebugOutput(text);
    if (m_pOutputSink != nullptr) m_pOutputSink(text);
    return true;
}

bool CConsole::PrintText(const char* text) {
    if (!Accepts(false, 0)) return false;
    return Write(text != nullptr ? text : "");
}

bool CConsole::PrintLevelText(uint32_t level, const char* text) {
    if (!Accepts(true, level)) return false;
    return Write(text != nullptr ? text : "");
}

bool CConsole::Print(const char* format, ...) {
    if (!Accepts(false, 0) || format == nullptr) return false;
    va_list args;
    va_start(args, format);
    const std::optional<std::string> text = platform::FormatBounded(ORVO_PRINT_BUFFER_SIZE, format, args);
    va_end(args);
    return text && Write(text->c_str());
}

bool CConsole::PrintLevel(uint32_t level, const char* format, ...) {
    if (!Accepts(true, level) || format == nullptr) return false;
    va_list args;
    va_start(args, format);
    const std::optional<std::string> text = platform::FormatBounded(ORVO_PRINT_BUFFER_SIZE, format, args);
    va_end(args);
    return text && Write(text->c_str());
}
