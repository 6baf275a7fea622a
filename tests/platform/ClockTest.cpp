#include <gtest/gtest.h>

#include "platform/Clock.h"

TEST(Clock, MonotonicClockAdvancesAcrossSleep) {
    platform::MonotonicClock clock;
    const auto before = clock.NowMicroseconds();
    clock.SleepMicroseconds(2000);
    EXPECT_GE(clock.NowMicroseconds() - before, 2000u);
}

TEST(Clock, FakeClockReplacesSystemClockUntilRestored) {
    platform::FakeClock fake(1000);
    platform::SetSystemClock(&fake);
    platform::SystemClock().SleepMicroseconds(500);
    EXPECT_EQ(platform::SystemClock().NowMicroseconds(), 1500u);
    fake.Advance(250);
    EXPECT_DOUBLE_EQ(platform::SystemClock().NowMilliseconds(), 1.75);
    platform::SetSystemClock(nullptr);
    EXPECT_NE(&platform::SystemClock(), &fake);
}
