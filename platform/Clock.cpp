/*
 * Implements the real clock and the fake one, and the process-wide pointer that chooses between
 * them, where null stands for the static monotonic clock. Writers publish the pointer with release
 * order and SystemClock loads it with acquire, so a thread that sees a new clock also sees what
 * was written to it before. LocalNow asks the same pointer, so a fake clock decides its date too.
 */
#include "platform/Clock.h"

#include <cerrno>
#include <ctime>
#include <thread>

#include "platform/ProcessHooks.h"

namespace platform {

std::uint64_t MonotonicClock::NowMicroseconds() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000u;
}

void MonotonicClock::SleepMicroseconds(std::uint64_t us) {
    timespec req{};
    req.tv_sec = static_cast<time_t>(us / 1000000u);
    req.tv_nsec = static_cast<long>((us % 1000000u) * 1000u);
    // nanosleep writes the unslept time back into req, so a signal leads to sleeping only the
    // rest.
    while (nanosleep(&req, &req) != 0 && errno == EINTR) {
    }
}

std::int64_t MonotonicClock::CalendarSeconds() const {
    return static_cast<std::int64_t>(std::time(nullptr));
}

void FakeClock::SleepMicroseconds(std::uint64_t us) {
    Advance(us);
    std::this_thread::yield();
}

std::int64_t FakeClock::CalendarSeconds() const {
    // Whole seconds only: started at 5000000 and now at 7900000, this adds 2.
    return m_nCalendarSeconds + static_cast<std::int64_t>((NowMicroseconds() - m_nStartUs) / 1000000u);
}

namespace {
MonotonicClock g_monotonic;
}  // namespace

Clock& SystemClock() {
    Clock* c = detail::Hooks().clock.load(std::memory_order_acquire);
    return c ? *c : g_monotonic;
}

void SetSystemClock(Clock* clock) {
    detail::Hooks().clock.store(clock, std::memory_order_release);
}

ScopedSystemClock::ScopedSystemClock(Clock& clock)
    : m_pPrevious(detail::Hooks().clock.exchange(&clock, std::memory_order_acq_rel)) {}

ScopedSystemClock::~ScopedSystemClock() {
    SetSystemClock(m_pPrevious);
}

LocalDateTime LocalNow() {
    const std::time_t now = static_cast<std::time_t>(SystemClock().CalendarSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    return t;
}

}  // namespace platform
