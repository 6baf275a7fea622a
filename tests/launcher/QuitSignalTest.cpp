#include <gtest/gtest.h>

#include <csignal>

#include "launcher/QuitSignal.h"

namespace {

// While a loop listens a signal is only a request; otherwise, and once the request is carried
// out, the signal ends the process as its default action does.
TEST(QuitSignalTest, ASignalIsARequestOnlyWhileALoopListens) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CQuitSignal::Install();
    EXPECT_EXIT(std::raise(SIGTERM), ::testing::KilledBySignal(SIGTERM), "");
    {
        CQuitSignal::CListening listening;
        std::raise(SIGINT);
        std::raise(SIGHUP);
    }
    EXPECT_EQ(CQuitSignal::GetRequest(), SIGHUP);
    EXPECT_EXIT(CQuitSignal::EndByRequest(), ::testing::KilledBySignal(SIGHUP), "");
    CQuitSignal::Clear();
    EXPECT_EQ(CQuitSignal::GetRequest(), 0);
    CQuitSignal::EndByRequest();  // nothing requested: returns
}

}  // namespace
