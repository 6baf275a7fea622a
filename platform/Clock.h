#pragma once

#include <cstdint>

namespace platform {

// Monotonic time since an arbitrary origin. Never processor time: frame pacing and
// timeouts must advance while the process sleeps.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t NowMicroseconds() const = 0;
    virtual void SleepMicroseconds(std::uint64_t us) = 0;

    double NowMilliseconds() const { return static_cast<double>(NowMicroseconds()) / 1000.0; }
};

// The real clock, over CLOCK_MONOTONIC.
class MonotonicClock final : public Clock {
public:
    std::uint64_t NowMicroseconds() const override;
    void SleepMicroseconds(std::uint64_t us) override;
};

// A clock that only moves when told to; sleeping advances it at once.
class FakeClock final : public Clock {
public:
    explicit FakeClock(std::uint64_t startUs = 0) : m_nNowUs(startUs) {}
    std::uint64_t NowMicroseconds() const override { return m_nNowUs; }
    void SleepMicroseconds(std::uint64_t us) override { m_nNowUs += us; }
    void Advance(std::uint64_t us) { m_nNowUs += us; }

private:
    std::uint64_t m_nNowUs;
};

// The process's clock: the monotonic clock unless a test installed another.
Clock& SystemClock();
// Installs a replacement (null restores the monotonic clock). The caller keeps it alive.
void SetSystemClock(Clock* clock);

}  // namespace platform
