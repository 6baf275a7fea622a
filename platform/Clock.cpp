#include "platform/Clock.h"

#include <cerrno>
#include <ctime>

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
    while (nanosleep(&req, &req) != 0 && errno == EINTR) {
    }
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

}  // namespace platform
