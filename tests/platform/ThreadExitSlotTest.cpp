/*
 * Checks that a thread's value reaches the clean-up when the thread ends, with a shared sum
 * recording the calls.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/ThreadExitSlot.h"

namespace {

std::atomic<int> g_cleaned{0};

void Clean(void* value) {
    g_cleaned += *static_cast<int*>(value);
}

TEST(ThreadExitSlot, EachEndingThreadHandsItsValueToTheCleanUpUntilTheSlotIsDeleted) {
    static platform::ThreadExitSlot slot;  // a global in real use: constant-initialised
    g_cleaned = 0;
    ASSERT_TRUE(slot.Create(Clean));
    int one = 1, ten = 10;
    std::thread([&] { slot.Set(&one); }).join();
    std::thread([&] { slot.Set(&ten); }).join();
    std::thread([] {}).join();  // nothing set: nothing cleaned
    // Joining first makes the sum final: 1 + 10 = 11 means each value was cleaned exactly once.
    EXPECT_EQ(g_cleaned.load(), 11);
    slot.Delete();
    EXPECT_FALSE(slot.IsCreated());
    std::thread([&] { slot.Set(&one); }).join();
    EXPECT_EQ(g_cleaned.load(), 11);
}

}  // namespace
