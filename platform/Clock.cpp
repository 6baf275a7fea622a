#include "platform/Clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>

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
std::atomic<Clock*> g_current{nullptr};
}  // namespace

Clock& SystemClock() {
    Clock* c = g_current.load(std::memory_order_acquire);
    return c ? *c : g_monotonic;
}

void SetSystemClock(Clock* clock) { g_current.store(clock, std::memory_order_release); }

}  // namespace platform
