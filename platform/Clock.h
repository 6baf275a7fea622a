#pragma once

// The one source of time of every library: monotonic time for pacing, timeouts and retries,
// sleeping, and the calendar time that log lines and file names are stamped with. Code outside
// this layer never reads a clock or sleeps by itself, so a test that installs a FakeClock
// controls every wait, and lockstep play has a single time base.

#include <atomic>
#include <cstdint>

namespace platform {

// A calendar date and time of day in the local time zone.
struct LocalDateTime {
    int year = 1970;  // e.g. 2026
    int month = 1;    // 1 to 12
    int day = 1;      // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic time since an arbitrary origin. Never processor time: frame pacing and
    // timeouts must advance while the process sleeps.
    virtual std::uint64_t NowMicroseconds() const = 0;
    virtual void SleepMicroseconds(std::uint64_t us) = 0;
    // Seconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t CalendarSeconds() const = 0;

    double NowMilliseconds() const { return static_cast<double>(NowMicroseconds()) / 1000.0; }
};

// The real clock, over CLOCK_MONOTONIC and the system's calendar time.
class MonotonicClock final : public Clock {
public:
    std::uint64_t NowMicroseconds() const override;
    void SleepMicroseconds(std::uint64_t us) override;
    std::int64_t CalendarSeconds() const override;
};

// A clock that only moves when told to: sleeping advances it at once (and lets other threads
// run, so a loop that polls by sleeping still gives them their turn). Any thread may use it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(std::uint64_t startUs = 0, std::int64_t calendarSeconds = 0)
        : m_nNowUs(startUs), m_nStartUs(startUs), m_nCalendarSeconds(calendarSeconds) {}
    std::uint64_t NowMicroseconds() const override { return m_nNowUs.load(std::memory_order_acquire); }
    void SleepMicroseconds(std::uint64_t us) override;
    std::int64_t CalendarSeconds() const override;
    void Advance(std::uint64_t us) { m_nNowUs.fetch_add(us, std::memory_order_acq_rel); }

private:
    std::atomic<std::uint64_t> m_nNowUs;
    std::uint64_t m_nStartUs;
    std::int64_t m_nCalendarSeconds;  // the calendar time at m_nStartUs
};

// The process's clock: the monotonic clock unless a test installed another.
Clock& SystemClock();
// Installs a replacement (null restores the monotonic clock). The caller keeps it alive.
void SetSystemClock(Clock* clock);

// Installs a clock for one scope and restores the previous one.
class ScopedSystemClock {
public:
    explicit ScopedSystemClock(Clock& clock);
    ~ScopedSystemClock();
    ScopedSystemClock(const ScopedSystemClock&) = delete;
    ScopedSystemClock& operator=(const ScopedSystemClock&) = delete;

private:
    Clock* m_pPrevious;
};

// Shorthands over SystemClock().
inline std::uint64_t NowMicroseconds() {
    return SystemClock().NowMicroseconds();
}
inline std::int64_t NowMilliseconds() {
    return static_cast<std::int64_t>(SystemClock().NowMicroseconds() / 1000u);
}
inline void SleepMilliseconds(std::int64_t ms) {
    if (ms > 0) SystemClock().SleepMicroseconds(static_cast<std::uint64_t>(ms) * 1000u);
}
// The system clock's calendar time in the local time zone.
LocalDateTime LocalNow();

}  // namespace platform
