#include <gtest/gtest.h>

#include <csignal>

#include "launcher/QuitSignal.h"

namespace {

// While a loop listens a signal is only a request, which the loop carries out; otherwise the
// signal ends the process at once, with the status it was given.
TEST(QuitSignalTest, ASignalIsARequestOnlyWhileALoopListens) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CQuitSignal::Install(5);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_EXIT(std::raise(signal), ::testing::ExitedWithCode(5), "") << signal;
    }
    {
        CQuitSignal::CListening listening;
        std::raise(SIGINT);
        std::raise(SIGHUP);
    }
    EXPECT_EQ(CQuitSignal::GetRequest(), SIGHUP);
    CQuitSignal::Clear();
    EXPECT_EQ(CQuitSignal::GetRequest(), 0);
    CQuitSignal::Install();
    EXPECT_EXIT(std::raise(SIGTERM), ::testing::ExitedWithCode(1), "");
}

}  // namespace
