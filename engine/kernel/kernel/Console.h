#pragma once

// The kernel console: where every print of the kernel and its host goes. Here the console is
// the platform's debug output (standard error unless a test captures it); each accepted text
// is also appended to the output window, when one is attached, and echoed to the HTML console
// log. One object per process, in its load-time state until the kernel starts.
//
// Printing needs the console open. The plain print is what the kernel's own reports use; the
// level print serves host prints that carry a level. Texts longer than a print buffer
// (102400 characters) are cut, never fatal.

#include <cstdint>

#include "common/ORVO_Export.h"

enum ORVO_EConsoleShowAttr {
    E_CSA_PYTHON_INFO = 0,  // only the host's messages
    E_CSA_ORVO_INFO = 1,    // only the kernel's messages
    E_CSA_ALL_INFO = 2,
};

enum ORVO_ELogFontType {
    E_LFT_MAIN_CATEGORY = 0,
    E_LFT_KEYWORD = 1,
    E_LFT_ERROR = 2,
    E_LFT_GOOD = 3,
    E_LFT_STRONG = 4,
    E_LFT_NORMAL = 5,
};

// Size of every print buffer, terminating zero included.
constexpr unsigned ORVO_PRINT_BUFFER_SIZE = 102400;

class ORVO_KERNEL_EXPORT CConsole {
public:
    // The output window's append operation (the debug windows attach one).
    typedef void (*OutputSink)(const char* text);

    static CConsole& Instance();

    // Back to the state the library was loaded with (closed, not created, defaults).
    void ResetToLoadState();

    void SetCreated(bool created) { m_bCreated = created; }
    bool IsCreated() const { return m_bCreated; }
    // False when already open.
    bool Open();
    void Close();
    bool IsOpen() const { return m_bOpen; }
    const char* GetTitle() const;

    void SetShowAttribute(ORVO_EConsoleShowAttr attribute);
    ORVO_EConsoleShowAttr GetShowAttribute() const { return m_eShowAttribute; }
    void SetPrintEnabled(bool enabled) { m_bPrintEnabled = enabled; }
    bool IsPrintEnabled() const { return m_bPrintEnabled; }
    // Placing the window: nothing to place on this platform, where the console is a stream.
    void SetWindowPos(int x, int y, int width, int height);

    void SetLogForward(bool forward) { m_bLogForward = forward; }
    bool IsLogForward() const { return m_bLogForward; }
    void SetLogFontType(ORVO_ELogFontType type) { m_eLogFontType = type; }
    ORVO_ELogFontType GetLogFontType() const { return m_eLogFontType; }

    void SetPermitLevel(uint32_t lowest, uint32_t highest) {
        m_nPermitMin = lowest;
        m_nPermitMax = highest;
    }
    uint32_t GetPermitMin() const { return m_nPermitMin; }
    uint32_t GetPermitMax() const { return m_nPermitMax; }

    void SetOutputSink(OutputSink sink) { m_pOutputSink = sink; }

    // True when the text was written.
    bool Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool PrintLevel(uint32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The plain print of a text as it is (no formatting).
    bool PrintText(const char* text);
    bool PrintLevelText(uint32_t level, const char* text);

private:
    CConsole() { ResetToLoadState(); }
    bool Accepts(bool levelled, uint32_t level) const;
    bool Write(const char* text);

    bool m_bCreated;
    bool m_bOpen;
    bool m_bPrintEnabled;
    ORVO_EConsoleShowAttr m_eShowAttribute;
    bool m_bLogForward;
    ORVO_ELogFontType m_eLogFontType;
    uint32_t m_nPermitMin;
    uint32_t m_nPermitMax;
    OutputSink m_pOutputSink;
};

// The kernel's own report line ("ORVO: ..."): the console's plain print.
#define ORVO_KERNEL_PRINT(...) CConsole::Instance().Print(__VA_ARGS__)
