#pragma once

// The GUI's debug printer, its millisecond timer, and the pooled list nodes the renderer and the
// host API draw their object lists from.

#include <cstdint>

#include "OrvoGUIString.h"

namespace ORVOGUI {

// Where the GUI's "GUI: " messages and exception reports go; the host API installs one that
// forwards to the host's printer.
class ORVOGUI_EXPORT CDebugPrinter {
public:
    virtual ~CDebugPrinter();
    virtual void BeginException() = 0;
    virtual void EndException() = 0;
    // text: UTF-8.
    virtual void Print(const char* text) = 0;
};

// Installs the printer (null: messages are dropped); the caller keeps it alive. Returns the
// one it replaces.
ORVOGUI_EXPORT CDebugPrinter* SetDebugPrinter(CDebugPrinter* printer);
ORVOGUI_EXPORT CDebugPrinter* GetDebugPrinter();
// printf-style into a 1,024-byte stack buffer (longer output is cut at 1,023 characters).
ORVOGUI_EXPORT void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
ORVOGUI_EXPORT void DebugPrintString(const CString& text);

// Milliseconds, microseconds and nanoseconds since construction, over the platform's monotonic
// clock (a test may install a fake one). Every reading measures from construction.
class ORVOGUI_EXPORT CAccuTimer {
public:
    CAccuTimer();
    virtual ~CAccuTimer();

    bool HasPerformanceCounter() const { return m_bHasCounter; }
    std::uint64_t GetMilliseconds() const;
    std::uint64_t GetMicroseconds() const;
    std::uint64_t GetNanoseconds() const;
    // Milliseconds since construction (32-bit); fills the optional outs likewise.
    std::uint32_t GetElapsed(std::uint64_t* microseconds = nullptr,
                             std::uint64_t* nanoseconds = nullptr) const;

private:
    std::uint64_t ReadCounter() const;

    bool m_bHasCounter;
    std::uint64_t m_nFrequency;
    std::uint64_t m_nStartCount;
    double m_fMsPerTick;
    double m_fUsPerTick;
    double m_fNsPerTick;
    std::uint32_t m_nStartMs;
    std::uint64_t m_nStartUs;
    std::uint64_t m_nStartNs;
};

}  // namespace ORVOGUI
