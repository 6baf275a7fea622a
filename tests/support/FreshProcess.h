#pragma once

// Runs a block in a new run of this test program that runs only the current test, so that it
// sees the process as it is right after load (no engine heap made yet, no class registered by
// an earlier test), whatever the tests before this one left behind. A failure inside fails the
// test, and the inner run's output is shown.
//
//     ORVO_IN_FRESH_PROCESS({ EXPECT_FALSE(OrvoMem_HeapActive()); });

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace orvotest {

inline void InFreshProcess(const std::function<void()>& body) {
    // The threadsafe style starts the program anew instead of forking this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace orvotest

#define ORVO_IN_FRESH_PROCESS(...) ::orvotest::InFreshProcess([&]() __VA_ARGS__)
