#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Common/OrvoAssert.h"
#include "Common/OrvoHeap.h"
#include "platform/Report.h"
#include "support/FreshProcess.h"

namespace {

bool Aligned16(const void* p) {
    return (reinterpret_cast<std::uintptr_t>(p) & 15) == 0;
}

// Requests and the usable sizes of their blocks, with or without a heap.
struct SizeCase {
    int request;
    int usable;
};
const SizeCase kSizes[] = {{1, 6},         {4, 6},         {6, 6},          {7, 14},    {14, 14},
                           {15, 22},       {255, 262},     {256, 256},      {257, 272}, {1000, 1008},
                           {32767, 32768}, {32768, 32768}, {100000, 100000}};

// Every request of the table gives an aligned block of its usable size, whole to write.
void ExpectUsableSizes() {
    for (const SizeCase& c : kSizes) {
        void* block = OrvoMem_Alloc(c.request);
        ASSERT_NE(block, nullptr) << c.request;
        EXPECT_TRUE(Aligned16(block)) << c.request;
        EXPECT_EQ(OrvoMem_Msize(block), c.usable) << c.request;
        std::memset(block, 0xA5, std::size_t(c.usable));
        OrvoMem_Free(block);
    }
}

class OrvoHeapTest : public ::testing::Test {
protected:
    void SetUp() override { OrvoMem_Init(); }
    void TearDown() override { OrvoMem_Shutdown(); }
};

TEST(OrvoHeapNoHeap, StatsAtLoadAndCRunTimeRegime) {
    // The heap as the library's load leaves it, not as earlier tests left it.
    ORVO_IN_FRESH_PROCESS({
        memoryStats_t stats;
        OrvoMem_GetStats(stats);
        EXPECT_EQ(stats.num, 0);
        EXPECT_EQ(stats.minSize, 268435455);
        EXPECT_EQ(stats.maxSize, -1);
        EXPECT_EQ(stats.totalSize, 0);

        EXPECT_FALSE(OrvoMem_HeapActive());
        // A block of the C run-time heap is as large as the heap's block of the request.
        ExpectUsableSizes();
        void* block = OrvoMem_Alloc(100);
        char* copy = OrvoMem_CopyString("hello");
        EXPECT_STREQ(copy, "hello");
        OrvoMem_Free(copy);
        OrvoMem_Free(block);
        OrvoMem_GetStats(stats);
        EXPECT_EQ(stats.num, 0);
        EXPECT_EQ(stats.maxSize, -1);
    });
}

TEST(OrvoHeapNoHeap, BlocksGoBackToTheHeapThatMadeThem) {
    // The heap as the library's load leaves it, not as earlier tests left it.
    ORVO_IN_FRESH_PROCESS({
        void* early = OrvoMem_Alloc(40);  // C run-time heap
        void* early16 = OrvoMem_Alloc16(40);
        OrvoMem_Init();
        EXPECT_TRUE(OrvoMem_HeapActive());
        void* onHeap = OrvoMem_Alloc(40);
        void* onHeapLarge = OrvoMem_Alloc(40000);
        OrvoMem_Free(early);
        OrvoMem_Free16(early16);
        memoryStats_t stats;
        OrvoMem_GetStats(stats);
        EXPECT_EQ(stats.num, 2);
        OrvoMem_Shutdown();
        EXPECT_FALSE(OrvoMem_HeapActive());
        // Blocks still out after shut-down are taken back by their heap.
        std::memset(onHeap, 0x5A, 40);
        OrvoMem_Free(onHeap);
        OrvoMem_Free(onHeapLarge);
        OrvoMem_GetStats(stats);
        EXPECT_EQ(stats.num, 0);
        void* late = OrvoMem_Alloc(40);
        OrvoMem_Free(late);
        OrvoMem_GetStats(stats);
        EXPECT_EQ(stats.num, 0);
        // A new heap can be made after the old one went away.
        OrvoMem_Init();
        void* again = OrvoMem_Alloc(40);
        EXPECT_EQ(OrvoMem_Msize(again), 46);
        OrvoMem_Free(again);
        OrvoMem_Shutdown();
    });
}

TEST_F(OrvoHeapTest, SizeRoutingAndUsableSizes) {
    ExpectUsableSizes();
}

TEST_F(OrvoHeapTest, ZeroAndNullAndNegative) {
    EXPECT_EQ(OrvoMem_Alloc(0), nullptr);
    EXPECT_EQ(OrvoMem_ClearedAlloc(0), nullptr);
    EXPECT_EQ(OrvoMem_Alloc16(0), nullptr);
    OrvoMem_Free(nullptr);
    OrvoMem_Free16(nullptr);
    EXPECT_EQ(OrvoMem_Msize(nullptr), 0);

    platform::ReportCapture capture;
    EXPECT_EQ(OrvoMem_Alloc(-5), nullptr);
    EXPECT_EQ(OrvoMem_AllocSize(std::size_t(1) << 40), nullptr);
    ASSERT_EQ(capture.Boxes().size(), 2u);
    const std::string report = capture.Boxes()[0].text + capture.Boxes()[1].text;
    EXPECT_NE(report.find("OrvoMem_Alloc: invalid size -5"), std::string::npos) << report;
    EXPECT_NE(report.find("invalid size 1099511627776"), std::string::npos) << report;
}

TEST_F(OrvoHeapTest, ClearedAllocAndAligned) {
    unsigned char* block = static_cast<unsigned char*>(OrvoMem_ClearedAlloc(300));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(block[i], 0);
    OrvoMem_Free(block);
    for (int size : {1, 16, 17, 1000}) {
        void* aligned = OrvoMem_Alloc16(size);
        ASSERT_NE(aligned, nullptr);
        EXPECT_TRUE(Aligned16(aligned));
        std::memset(aligned, 1, std::size_t(size));
        OrvoMem_Free16(aligned);
    }
}

TEST_F(OrvoHeapTest, FreedSmallBlockIsReusedFirst) {
    void* a = OrvoMem_Alloc(10);
    void* b = OrvoMem_Alloc(12);  // same class
    OrvoMem_Free(a);
    OrvoMem_Free(b);
    EXPECT_EQ(OrvoMem_Alloc(9), b);
    EXPECT_EQ(OrvoMem_Alloc(14), a);
    OrvoMem_Free(a);
    OrvoMem_Free(b);
}

TEST_F(OrvoHeapTest, MediumBlocksCoalesce) {
    char* a = static_cast<char*>(OrvoMem_Alloc(1000));  // cut from the end of the page
    char* b = static_cast<char*>(OrvoMem_Alloc(1000));
    EXPECT_EQ(b + 1056, a);
    const char* pageEnd = a + 1008;
    OrvoMem_Free(a);
    OrvoMem_Free(b);
    // The page is one free block again: a larger block is cut from the same end.
    char* c = static_cast<char*>(OrvoMem_Alloc(2000));
    EXPECT_EQ(c + 2000, pageEnd);
    OrvoMem_Free(c);
}

TEST_F(OrvoHeapTest, SmallRestOfFreeBlockIsHandedOutWhole) {
    // The heap as the library's load leaves it, not as earlier tests left it.
    ORVO_IN_FRESH_PROCESS({
        // A fresh page holds one free block of 65504 bytes.
        void* first = OrvoMem_Alloc(32767);   // takes 32816: 32688 left
        void* second = OrvoMem_Alloc(32000);  // takes 32048: 640 left
        void* rest = OrvoMem_Alloc(400);      // 640 < 448 + 288: the whole rest
        EXPECT_EQ(OrvoMem_Msize(rest), 592);
        OrvoMem_Free(second);
        OrvoMem_Free(rest);
        OrvoMem_Free(first);
        void* whole = OrvoMem_Alloc(32767);
        EXPECT_EQ(whole, first);
        OrvoMem_Free(whole);
    });
}

TEST_F(OrvoHeapTest, Statistics) {
    memoryStats_t before;
    OrvoMem_GetStats(before);
    OrvoMem_ClearFrameStats();
    void* small = OrvoMem_Alloc(7);
    void* medium = OrvoMem_Alloc(5000);
    void* large = OrvoMem_Alloc(50000);
    memoryStats_t stats;
    OrvoMem_GetStats(stats);
    EXPECT_EQ(stats.num, before.num + 3);
    EXPECT_EQ(stats.totalSize, before.totalSize + 14 + 5008 + 50000);
    EXPECT_EQ(stats.minSize, std::min(before.minSize, 14));
    EXPECT_EQ(stats.maxSize, std::max(before.maxSize, 50000));
    OrvoMem_Free(medium);
    memoryStats_t allocs, frees;
    OrvoMem_GetFrameStats(allocs, frees);
    EXPECT_EQ(allocs.num, 3);
    EXPECT_EQ(allocs.totalSize, 14 + 5008 + 50000);
    EXPECT_EQ(frees.num, 1);
    EXPECT_EQ(frees.minSize, 5008);
    EXPECT_EQ(frees.maxSize, 5008);
    OrvoMem_ClearFrameStats();
    OrvoMem_GetFrameStats(allocs, frees);
    EXPECT_EQ(allocs.num, 0);
    EXPECT_EQ(allocs.minSize, 268435455);
    EXPECT_EQ(frees.maxSize, -1);
    OrvoMem_Free(small);
    OrvoMem_Free(large);
    OrvoMem_GetStats(stats);
    EXPECT_EQ(stats.num, before.num);
    EXPECT_EQ(stats.totalSize, before.totalSize);
    // Aligned blocks are not counted.
    void* aligned = OrvoMem_Alloc16(64);
    OrvoMem_GetStats(stats);
    EXPECT_EQ(stats.num, before.num);
    OrvoMem_Free16(aligned);
}

// With the C run-time heap exhausted a request that needs a new page fails: it still counts,
// as a block of size 0, in the lifetime and the frame statistics.
TEST_F(OrvoHeapTest, FailedAllocationsCountAsBlocksOfSizeZero) {
    ORVO_IN_FRESH_PROCESS({
        memoryStats_t before;
        OrvoMem_GetStats(before);
        OrvoMem_ClearFrameStats();
        OrvoMem_SetSystemExhausted(true);
        void* large = OrvoMem_Alloc(50000);
        void* aligned = OrvoMem_Alloc16(64);
        OrvoMem_SetSystemExhausted(false);
        EXPECT_EQ(large, nullptr);
        EXPECT_EQ(aligned, nullptr);
        memoryStats_t stats;
        OrvoMem_GetStats(stats);
        EXPECT_EQ(stats.num, before.num + 1);
        EXPECT_EQ(stats.minSize, 0);
        EXPECT_EQ(stats.maxSize, std::max(before.maxSize, 0));
        EXPECT_EQ(stats.totalSize, before.totalSize);
        memoryStats_t allocs, frees;
        OrvoMem_GetFrameStats(allocs, frees);
        EXPECT_EQ(allocs.num, 1);
        EXPECT_EQ(allocs.minSize, 0);
        EXPECT_EQ(allocs.maxSize, 0);
        EXPECT_EQ(frees.num, 0);
        // The memory back, the same request is served and counted with its size.
        large = OrvoMem_Alloc(50000);
        ASSERT_NE(large, nullptr);
        OrvoMem_GetFrameStats(allocs, frees);
        EXPECT_EQ(allocs.num, 2);
        EXPECT_EQ(allocs.maxSize, 50000);
        OrvoMem_Free(large);
    });
}

// Reports of bad blocks, observed through a fatal-error handler that returns.
class OrvoHeapReportTest : public OrvoHeapTest {
protected:
    std::string Reports() const {
        std::string all;
        for (const platform::ReportCapture::Box& box : m_capture.Boxes())
            all += box.caption + "\n" + box.text + "\n";
        return all;
    }
    platform::ReportCapture m_capture;
    int m_nFatal = 0;
    std::string m_strFatal;  // the last fatal error's text
    platform::ScopedFatalErrorHandler m_handler{[this](std::string_view text) {
        ++m_nFatal;
        m_strFatal = std::string(text);
    }};
};

TEST_F(OrvoHeapReportTest, DoubleFree) {
    void* small = OrvoMem_Alloc(24);
    void* medium = OrvoMem_Alloc(2000);
    // (A large block goes back to the C run-time heap at once, so a second free of it
    // cannot be told from any other foreign block.)
    for (void* block : {small, medium}) {
        OrvoMem_Free(block);
        OrvoMem_Free(block);
    }
    EXPECT_EQ(m_nFatal, 2);
    const std::string reports = Reports();
    EXPECT_NE(reports.find("Orvo Error Report\n## <<ASSERT>>"), std::string::npos) << reports;
    EXPECT_NE(reports.find("## FUNC:OrvoHeap::Msize\n"), std::string::npos) << reports;
    char expected[128];
    std::snprintf(expected, sizeof(expected), "OrvoHeap::Free: invalid memory block 0xdd 0x%llx\n",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(medium)));
    EXPECT_NE(reports.find(expected), std::string::npos) << reports;
    EXPECT_EQ(reports.find("crashed memory"), std::string::npos);  // freed twice, not overrun
    EXPECT_EQ(m_strFatal, "engine heap: a block freed twice");
    // The heap still works.
    void* again = OrvoMem_Alloc(24);
    EXPECT_EQ(again, small);
    OrvoMem_Free(again);
    // The reporter it made outside the heap goes back through the engine allocator.
    OrvoAssert* reporter = OrvoSingleton<OrvoAssert>::GetSingletonPtr();
    ASSERT_NE(reporter, nullptr);
    delete reporter;
    EXPECT_EQ(OrvoSingleton<OrvoAssert>::GetSingletonPtr(), nullptr);
}

TEST_F(OrvoHeapReportTest, OverrunNeighbourIsNamed) {
    char* upper = static_cast<char*>(OrvoMem_Alloc(14));
    char* lower = static_cast<char*>(OrvoMem_Alloc(14));
    ASSERT_EQ(lower + 16, upper);
    std::memset(lower, 0x11, 16);  // runs over the header of the next block
    OrvoMem_Free(upper);
    EXPECT_EQ(m_nFatal, 1);
    char expected[128];
    std::snprintf(expected, sizeof(expected), "crashed memory may from 0x%llx size 14 in SMALL alloc area",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(lower)));
    const std::string reports = Reports();
    EXPECT_NE(reports.find("invalid memory block 0x11"), std::string::npos) << reports;
    EXPECT_NE(reports.find(expected), std::string::npos) << reports;
}

TEST_F(OrvoHeapReportTest, CorruptFreeListEntry) {
    char* block = static_cast<char*>(OrvoMem_Alloc(30));
    OrvoMem_Free(block);
    block[-1] = 0x42;  // a freed block whose tag was overwritten
    EXPECT_EQ(OrvoMem_Alloc(30), nullptr);
    EXPECT_EQ(m_nFatal, 1);
    EXPECT_NE(Reports().find("OrvoHeap::SmallAllocate: invalid memory block 0x42"), std::string::npos);
    EXPECT_NE(Reports().find("## FUNC:OrvoHeap::SmallAllocate"), std::string::npos);
}

TEST_F(OrvoHeapReportTest, ForeignBlock) {
    char* foreign = static_cast<char*>(std::malloc(64));
    std::memset(foreign, 0x33, 64);
    OrvoMem_Free(foreign + 32);
    EXPECT_EQ(OrvoMem_Msize(foreign + 32), 0);
    std::free(foreign);
    EXPECT_EQ(m_nFatal, 2);
    EXPECT_NE(Reports().find("invalid memory block 0x33"), std::string::npos);
    EXPECT_EQ(Reports().find("crashed memory"), std::string::npos);  // no page of ours
}

TEST_F(OrvoHeapTest, BadBlockEndsTheProgram) {
    void* block = OrvoMem_Alloc(24);
    OrvoMem_Free(block);
    EXPECT_DEATH(OrvoMem_Free(block), "invalid memory block 0xdd");
}

struct HeapThing {
    ORVO_HEAP_OPERATORS
    int values[10];
};

TEST_F(OrvoHeapTest, ClassOperatorsAndAllocatorUseTheHeap) {
    memoryStats_t before, after;
    OrvoMem_GetStats(before);
    HeapThing* thing = new HeapThing;
    HeapThing* things = new HeapThing[3];
    std::vector<int, OrvoAllocator<int>> values(1000, 7);
    OrvoMem_GetStats(after);
    EXPECT_EQ(after.num, before.num + 3);
    EXPECT_EQ(OrvoMem_Msize(thing), 46);
    delete thing;
    delete[] things;
    values.clear();
    values.shrink_to_fit();
    OrvoMem_GetStats(after);
    EXPECT_EQ(after.num, before.num);
}

TEST_F(OrvoHeapTest, ManyThreadsShareTheHeap) {
    memoryStats_t before;
    OrvoMem_GetStats(before);
    const int threadCount = 8;
    const int perThread = 4000;
    std::vector<std::vector<void*>> kept(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([t, &kept] {
            std::vector<void*> live;
            for (int i = 0; i < perThread; ++i) {
                const int size = 1 + (i * 37 + t * 11) % (i % 50 == 0 ? 40000 : 250);
                unsigned char* block = static_cast<unsigned char*>(OrvoMem_Alloc(size));
                ASSERT_NE(block, nullptr);
                block[0] = static_cast<unsigned char>(t);
                block[size - 1] = static_cast<unsigned char>(t);
                live.push_back(block);
                if (i % 3 == 0) {
                    OrvoMem_Free(live.front());
                    live.erase(live.begin());
                }
            }
            kept[t] = live;  // freed later by another thread
        });
    }
    for (std::thread& thread : threads) thread.join();
    threads.clear();
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([t, &kept] {
            for (void* block : kept[(t + 1) % threadCount]) {
                ASSERT_EQ(static_cast<unsigned char*>(block)[0], (t + 1) % threadCount);
                OrvoMem_Free(block);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    memoryStats_t after;
    OrvoMem_GetStats(after);
    EXPECT_EQ(after.num, before.num);
    EXPECT_EQ(after.totalSize, before.totalSize);
}

// Threads that take new small blocks at the same time get them from pages of their own: no cache
// line holds blocks of two threads, so that one thread's frees and takes do not pull the line
// away from the other's core. On a new heap, whose shared lists hold nothing that threads ending
// earlier gave back (those are handed out to whichever thread asks); here all end together.
TEST(OrvoHeapThreads, ThreadsTakingNewSmallBlocksTogetherNeverShareACacheLine) {
    ORVO_IN_FRESH_PROCESS({
        OrvoMem_Init();
        const int threadCount = 4;
        const int perThread = 3000;
        std::vector<std::vector<void*>> taken(threadCount);
        std::atomic<int> started{0}, done{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([t, &taken, &started, &done] {
                started.fetch_add(1);
                while (started.load() < threadCount) std::this_thread::yield();
                for (int i = 0; i < perThread; ++i) taken[t].push_back(OrvoMem_Alloc(8 + (i * 13 + t) % 120));
                done.fetch_add(1);
                while (done.load() < threadCount) std::this_thread::yield();
            });
        }
        for (std::thread& thread : threads) thread.join();
        std::map<uintptr_t, int> lineOwner;
        int shared = 0;
        for (int t = 0; t < threadCount; ++t) {
            for (void* block : taken[t]) {
                // The block with its 2-byte header, each line it touches.
                const uintptr_t first = (reinterpret_cast<uintptr_t>(block) - 2) / 64;
                const uintptr_t last = (reinterpret_cast<uintptr_t>(block) + OrvoMem_Msize(block) - 1) / 64;
                for (uintptr_t line = first; line <= last; ++line) {
                    const auto found = lineOwner.emplace(line, t);
                    if (!found.second && found.first->second != t) ++shared;
                }
            }
        }
        EXPECT_EQ(shared, 0);
        for (auto& blocks : taken)
            for (void* block : blocks) OrvoMem_Free(block);
        OrvoMem_Shutdown();
    });
}

// Blocks one thread gives back in many batches (more than the shared lists keep apart) all come
// back to another thread that asks for as many, none twice and none lost.
TEST(OrvoHeapThreads, BlocksGivenBackByOneThreadAllComeBackToAnother) {
    ORVO_IN_FRESH_PROCESS({
        OrvoMem_Init();
        memoryStats_t before;
        OrvoMem_GetStats(before);
        const int count = 6000;
        std::vector<void*> freed;
        for (int i = 0; i < count; ++i) freed.push_back(OrvoMem_Alloc(24));
        for (void* block : freed) OrvoMem_Free(block);
        std::vector<void*> again;
        std::thread([&again] {
            for (int i = 0; i < count; ++i) again.push_back(OrvoMem_Alloc(24));
        }).join();
        const std::set<void*> given(freed.begin(), freed.end());
        const std::set<void*> taken(again.begin(), again.end());
        EXPECT_EQ(taken.size(), again.size()) << "a block was handed out twice";
        size_t reused = 0;
        for (void* block : again) reused += given.count(block);
        // All but what the first thread keeps in its own cache (at most twice a batch of 64).
        EXPECT_GE(reused, size_t(count - 128));
        for (void* block : again) OrvoMem_Free(block);
        memoryStats_t after;
        OrvoMem_GetStats(after);
        EXPECT_EQ(after.num, before.num);
        OrvoMem_Shutdown();
    });
}

}  // namespace
