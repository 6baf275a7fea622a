/*
 * Measures the real monotonic clock against a real sleep, then puts fake clocks behind the
 * process-wide accessor and checks that sleeping, reading the time and reading the calendar all
 * follow the installed clock. That clock is shared state, so a test that swaps it also puts it
 * back, through SetSystemClock(nullptr) or the end of a ScopedSystemClock's scope.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <thread>
#include <vector>

#include "platform/Clock.h"

TEST(Clock, MonotonicClockAdvancesAcrossSleep) {
    platform::MonotonicClock clock;
    const auto before = clock.NowMicroseconds();
    clock.SleepMicroseconds(2000);
    // A lower bound is all that can be asked: a sleep may overrun on a busy machine.
    EXPECT_GE(clock.NowMicroseconds() - before, 2000u);
}

TEST(Clock, FakeClockReplacesSystemClockUntilRestored) {
    platform::FakeClock fake(1000);
    platform::SetSystemClock(&fake);
    platform::SystemClock().SleepMicroseconds(500);
    EXPECT_EQ(platform::SystemClock().NowMicroseconds(), 1500u);
    fake.Advance(250);
    // 1000 at the start, 500 slept and 250 advanced make 1750 microseconds, which is 1.75 ms.
    EXPECT_DOUBLE_EQ(platform::SystemClock().NowMilliseconds(), 1.75);
    platform::SetSystemClock(nullptr);
    EXPECT_NE(&platform::SystemClock(), &fake);
}

TEST(Clock, SleepingOnAFakeClockFromManyThreadsAdvancesItAtOnceByEverySleep) {
    platform::FakeClock fake(0);
    platform::ScopedSystemClock scoped(fake);
    const platform::MonotonicClock real;
    const uint64_t realBefore = real.NowMicroseconds();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) platform::SleepMilliseconds(1000);  // 100 s each
        });
    }
    for (std::thread& thread : threads) thread.join();
    // 4 threads times 100 sleeps of one second; an update lost between threads would leave the sum
    // short.
    EXPECT_EQ(platform::NowMicroseconds(), 400u * 1000000u);
    EXPECT_EQ(platform::NowMilliseconds(), 400000);
    // Four hundred seconds went by without waiting for them (a safety bound, not a measurement).
    EXPECT_LT(real.NowMicroseconds() - realBefore, 60u * 1000000u);
    // Zero and negative sleeps must not move the clock, least of all backwards.
    platform::SleepMilliseconds(0);
    platform::SleepMilliseconds(-5);
    EXPECT_EQ(platform::NowMilliseconds(), 400000);
}

TEST(Clock, CalendarTimeFollowsTheInstalledClock) {
    platform::Clock* before = &platform::SystemClock();
    {
        // 2026-01-02 03:04:05 in the local zone, whatever it is.
        std::tm local{};
        local.tm_year = 2026 - 1900;
        local.tm_mon = 0;
        local.tm_mday = 2;
        local.tm_hour = 3;
        local.tm_min = 4;
        local.tm_sec = 5;
        // -1 lets mktime work out daylight saving itself; the zero from the initializer would
        // claim standard time, an hour off where January is summer.
        local.tm_isdst = -1;
        platform::FakeClock fake(0, static_cast<int64_t>(std::mktime(&local)));
        platform::ScopedSystemClock scoped(fake);
        platform::LocalDateTime t = platform::LocalNow();
        EXPECT_EQ(t.year, 2026);
        EXPECT_EQ(t.month, 1);
        EXPECT_EQ(t.day, 2);
        EXPECT_EQ(t.hour, 3);
        EXPECT_EQ(t.minute, 4);
        EXPECT_EQ(t.second, 5);
        // 61 seconds carry 03:04:05 over the minute to 03:05:06.
        platform::SleepMilliseconds(61000);
        t = platform::LocalNow();
        EXPECT_EQ(t.minute, 5);
        EXPECT_EQ(t.second, 6);
    }
    EXPECT_EQ(&platform::SystemClock(), before);
    EXPECT_GT(platform::SystemClock().CalendarSeconds(), 1600000000);  // after 2020
}
