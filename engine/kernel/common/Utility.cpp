#include "common/Utility.h"

#include "platform/Clock.h"

// =============================================================================================
// The accurate timer: ticks are microseconds of the platform's monotonic clock.

namespace {

constexpr int64_t kTicksPerSecond = 1000000;

}  // namespace

CAccuTimer::CAccuTimer()
    : m_bHighResolution(true),
      m_nFrequency(kTicksPerSecond),
      m_nStartCount(static_cast<int64_t>(platform::SystemClock().NowMicroseconds())),
      m_fMsPerTick(1000.0 / kTicksPerSecond),
      m_fUsPerTick(1000000.0 / kTicksPerSecond),
      m_fNsPerTick(1000000000.0 / kTicksPerSecond),
      m_nBaseMs(0),
      m_nBaseUs(0),
      m_nBaseNs(0) {
    Reset();
}

CAccuTimer::~CAccuTimer() = default;

int64_t CAccuTimer::Ticks() const {
    return static_cast<int64_t>(platform::SystemClock().NowMicroseconds()) - m_nStartCount;
}

// Whole units by integer division: a product with the tick length in floating point could
// fall just short of a whole millisecond and lose it to truncation.
uint32_t CAccuTimer::GetTime() const {
    return static_cast<uint32_t>(static_cast<uint64_t>(Ticks()) * 1000 / m_nFrequency);
}

uint64_t CAccuTimer::GetTimeUs() const {
    return static_cast<uint64_t>(Ticks()) * 1000000 / m_nFrequency;
}

uint64_t CAccuTimer::GetTimeNs() const {
    return static_cast<uint64_t>(Ticks()) * (1000000000 / m_nFrequency);
}

void CAccuTimer::Reset() {
    m_nBaseMs = GetTime();
    m_nBaseUs = GetTimeUs();
    m_nBaseNs = GetTimeNs();
}

uint32_t CAccuTimer::GetElapsed(uint64_t* us, uint64_t* ns) const {
    if (us != nullptr) *us = GetTimeUs() - m_nBaseUs;
    if (ns != nullptr) *ns = GetTimeNs() - m_nBaseNs;
    return GetTime() - m_nBaseMs;
}
