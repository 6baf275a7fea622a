/*
 * Routes formatted GUI messages through one process-wide printer pointer, and skips the formatting
 * when none is installed. The array helpers turn a zero size or a null block into exceptions. The
 * timer stores a start count and scales later differences of that same microsecond counter into
 * three units.
 */
#include "OrvoGUIUtility.h"

#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>

#include "OrvoGUIException.h"
#include "platform/Clock.h"
#include "platform/Report.h"

namespace ORVOGUI {

namespace {
CDebugPrinter* g_pDebugPrinter = nullptr;
}

CDebugPrinter::~CDebugPrinter() = default;

CDebugPrinter* SetDebugPrinter(CDebugPrinter* printer) {
    CDebugPrinter* previous = g_pDebugPrinter;
    g_pDebugPrinter = printer;
    return previous;
}

CDebugPrinter* GetDebugPrinter() {
    return g_pDebugPrinter;
}

void DebugPrint(const char* format, ...) {
    if (g_pDebugPrinter == nullptr) return;
    va_list args;
    va_start(args, format);
    // When the formatter yields no text, nothing reaches the printer.
    const std::optional<std::string> text = platform::FormatBounded(1024, format, args);
    va_end(args);
    if (text) g_pDebugPrinter->Print(text->c_str());
}

void DebugPrintString(const CString& text) {
    // The text goes in as an argument and not as the format, so percent signs in it stay literal.
    DebugPrint("%s", StringToUTF8(text));
}

void* SOpNewCreator::CreateArray(std::size_t byteCount) {
    if (byteCount == 0)
        throw CGenericException(
            StringFromUTF8("SOpNewCreator::CreateArray: object array can not be 0 dimension."));
    void* block = OrvoMem_AllocSize(byteCount);
    if (block == nullptr)
        throw CMemoryException(StringFromUTF8("SOpNewCreator::Create: can not allocate object array."));
    return block;
}

void SOpNewCreator::Release(void* block) {
    OrvoMem_Free(block);
}

void SOpNewCreator::CheckCreated(const void* object) {
    if (object == nullptr)
        throw CMemoryException(StringFromUTF8("SOpNewCreator::Create: can not allocate an object."));
}

// The platform's monotonic clock counts microseconds: that is the counter and its frequency.
CAccuTimer::CAccuTimer() : m_bHasCounter(true), m_nFrequency(1000000), m_nStartCount(0) {
    // Has to come first: the readings at the end of this constructor subtract this count and use
    // the factors set below.
    m_nStartCount = ReadCounter();
    // At 1,000,000 ticks a second this is 0.001, so a difference of 2,500 ticks reads as 2 ms once
    // truncated.
    m_fMsPerTick = 1000.0 / double(m_nFrequency);
    m_fUsPerTick = 1000000.0 / double(m_nFrequency);
    m_fNsPerTick = 1000000000.0 / double(m_nFrequency);
    m_nStartMs = std::uint32_t(GetMilliseconds());
    m_nStartUs = GetMicroseconds();
    m_nStartNs = GetNanoseconds();
}

CAccuTimer::~CAccuTimer() = default;

std::uint64_t CAccuTimer::ReadCounter() const {
    return platform::SystemClock().NowMicroseconds();
}

std::uint64_t CAccuTimer::GetMilliseconds() const {
    return std::uint64_t(double(ReadCounter() - m_nStartCount) * m_fMsPerTick);
}

std::uint64_t CAccuTimer::GetMicroseconds() const {
    return std::uint64_t(double(ReadCounter() - m_nStartCount) * m_fUsPerTick);
}

std::uint64_t CAccuTimer::GetNanoseconds() const {
    return std::uint64_t(double(ReadCounter() - m_nStartCount) * m_fNsPerTick);
}

std::uint32_t CAccuTimer::GetElapsed(std::uint64_t* microseconds, std::uint64_t* nanoseconds) const {
    if (microseconds != nullptr) *microseconds = GetMicroseconds() - m_nStartUs;
    if (nanoseconds != nullptr) *nanoseconds = GetNanoseconds() - m_nStartNs;
    // The cast keeps the low 32 bits, so the result starts again from 0 after about 49.7 days.
    return std::uint32_t(GetMilliseconds() - m_nStartMs);
}

}  // namespace ORVOGUI
