#include <cstdint>

#include "OrvoPhyTestScene.h"
#include "Physics/OrvoPhyStackArena.h"

namespace {

TEST(OrvoPhyStackArena, ScopesGiveBackAndTheBufferGrowsToTheStep) {
    OrvoPhyStackArena arena;
    for (int pass = 0; pass < 2; ++pass) {
        OrvoPhyStackArena::Scope step(arena);
        float* a = arena.Alloc<float>(5);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(a[i], 0.0f);
        a[4] = 7.0f;
        {
            OrvoPhyStackArena::Scope island(arena);
            int* b = arena.Alloc<int>(1000);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
            b[999] = 1;
            EXPECT_EQ(arena.Alloc<char>(0) != nullptr, true);  // at least one entry
        }
        EXPECT_EQ(a[4], 7.0f);  // the island's blocks went back, not the step's
        // A second island reuses what the first one gave back.
        OrvoPhyStackArena::Scope island(arena);
        int* again = arena.Alloc<int>(1000);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again[999], 0);  // handed out zeroed
    }
    EXPECT_EQ(arena.GetUsed(), 0u);
    // Only the first pass went beyond the buffer; after it the buffer held the whole step.
    const int overflows = arena.GetOverflowCount();
    EXPECT_GT(overflows, 0);
    EXPECT_GE(arena.GetCapacity(), arena.GetPeak());
    {
        OrvoPhyStackArena::Scope step(arena);
        arena.Alloc<float>(5);
        arena.Alloc<int>(1000);
    }
    EXPECT_EQ(arena.GetOverflowCount(), overflows);
    // A size the engine heap cannot take is refused, not wrapped.
    OrvoPhyStackArena::Scope step(arena);
    EXPECT_EQ(arena.Alloc<double>(0x7FFFFFFF), nullptr);
}

class OrvoPhyStepArena : public PhyScene {};

TEST_F(OrvoPhyStepArena, StepsAfterTheFirstTakeNothingFromTheHeap) {
    // Ball joints have the same rows every step, so every step needs the same scratch.
    OrvoPhyMobileBody* prev = nullptr;
    for (int i = 0; i < 8; ++i) {
        OrvoPhyMobileBody* b = Box(OrvoVec3(float(i) + 0.5f, 0, 0), 1, 0.2f, 0.2f);
        Keep(OrvoPhyJointCreator::CreateSphere(0, prev, b, OrvoVec3(float(i), 0, 0)));
        prev = b;
    }
    Ball(OrvoVec3(0, 5, 5));  // an island of its own
    Step(1);
    const OrvoPhyStackArena& arena = world->GetStepArena();
    const int overflows = arena.GetOverflowCount();
    EXPECT_EQ(arena.GetUsed(), 0u);
    EXPECT_GT(arena.GetCapacity(), 0u);
    Step(50);
    EXPECT_EQ(arena.GetOverflowCount(), overflows);
    EXPECT_EQ(arena.GetUsed(), 0u);
}

}  // namespace
