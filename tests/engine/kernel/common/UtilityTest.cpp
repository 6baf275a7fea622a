/*
 * Checks the kernel's timer, which runs on the fixture's hand-driven clock, and its reader for
 * blocks of memory, which works like the C file functions with element counts, origins and a
 * position.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/MemFile.h"
#include "common/Utility.h"
#include "engine/kernel/kernel/KernelFixture.h"

using kerneltest::FatalCaught;

namespace {

class Utility : public kerneltest::KernelTest {};

TEST_F(Utility, AccurateTimerCountsWholeUnitsOfThePlatformClock) {
    CAccuTimer timer;
    EXPECT_TRUE(timer.IsHighResolution());
    EXPECT_EQ(timer.GetTime(), 0u);
    // The clock advances in microseconds and the timer cuts off the remainder: 16999 gives 16, and
    // one more makes it 17.
    m_clock.Advance(16999);
    EXPECT_EQ(timer.GetTime(), 16u);
    m_clock.Advance(1);
    EXPECT_EQ(timer.GetTime(), 17u);
    EXPECT_EQ(timer.GetTimeUs(), 17000u);
    EXPECT_EQ(timer.GetTimeNs(), 17000000u);

    timer.Reset();
    m_clock.Advance(2500);
    uint64_t us = 0, ns = 0;
    EXPECT_EQ(timer.GetElapsed(&us, &ns), 2u);
    EXPECT_EQ(us, 2500u);
    EXPECT_EQ(ns, 2500000u);
}

TEST_F(Utility, MemoryFileReadsSeeksAndTells) {
    const char block[] = "0123456789";
    ORVO_SMemFile* file = OpenMemFile(block, 10);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(OpenMemFile(block, 0), nullptr);

    char out[16] = {};
    EXPECT_EQ(ReadMemFile(out, 4, 2, file), 2u);  // two whole elements
    EXPECT_EQ(std::string(out, 8), "01234567");
    EXPECT_EQ(ReadMemFile(out, 4, 2, file), 0u);  // two bytes left: not one element
    // The failed read left the position at 8, so the last two bytes can still be had singly.
    EXPECT_EQ(ReadMemFile(out, 1, 8, file), 2u);
    EXPECT_EQ(TellMemFile(file), 10);

    struct Seek {
        int64_t offset;
        int origin;
        int result;
        long position;
    };
    // The rows depend on each other: each seek starts where the last one ended, at first 10. A
    // refused one leaves the position alone, so -10 from 9 would be -1 and it stays 9.
    const Seek seeks[] = {
        {3, 0, 0, 3},   {2, 1, 0, 5},
        {0, 1, 0, 5},   {-1, 2, 0, 9},
        {11, 0, -1, 9}, {-10, 1, -1, 9},
        {0, 3, -1, 9},  {0x100000002LL, 0, 0, 2},  // only the low 32 bits of the offset count
    };
    for (const Seek& seek : seeks) {
        EXPECT_EQ(SeekMemFile(file, seek.offset, seek.origin), seek.result)
            << seek.offset << " " << seek.origin;
        EXPECT_EQ(TellMemFile(file), seek.position);
    }
    EXPECT_EQ(CloseMemFile(file), 0);
    EXPECT_EQ(CloseMemFile(nullptr), -1);

    // An open-ended block reads without limit but cannot seek from its end.
    ORVO_SMemFile* open = OpenMemFile(block, -1);
    EXPECT_EQ(ReadMemFile(out, 1, 10, open), 10u);
    EXPECT_EQ(SeekMemFile(open, 0, 2), -1);
    CloseMemFile(open);
}

}  // namespace
