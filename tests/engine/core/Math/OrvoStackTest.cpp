/*
 * Exercises fixed-capacity stacks of colours, render states and matrices: what a push copies, what
 * happens at both ends, which stack is current, and in which order matrices multiply. The fixture
 * starts the core before a test and shuts it down afterwards, because matrix stacks take their
 * starting value from a default that the core sets up. One test leaves the fixture out and runs
 * its body in a fresh process to see a stack start the core itself. Matrix results are compared
 * bit by bit, so the aligned and unaligned paths must round alike.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Common/OrvoCoreInit.h"
#include "Common/OrvoHeap.h"
#include "Math/OrvoStack.h"
#include "support/FreshProcess.h"
#include "support/ReportCapture.h"

namespace {

class StackTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes googletest skip the test body, so no test runs on a core that
    // did not start.
    void SetUp() override { ASSERT_TRUE(OrvoCore_Init()); }
    void TearDown() override { OrvoCore_Shutdown(); }
};

bool SameBits(const OrvoMat4& a, const OrvoMat4& b) {
    // A byte comparison is stricter than ==: it tells 0.0 from -0.0.
    return std::memcmp(&a, &b, sizeof(OrvoMat4)) == 0;
}

OrvoMat4A16 Translation(float x, float y, float z) {
    // Points are row vectors, so the offset sits in the last row.
    return OrvoMat4A16(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}

// A rotation by a quarter turn about z (row vectors: x goes to y).
OrvoMat4A16 QuarterTurnZ() {
    return OrvoMat4A16(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

TEST_F(StackTest, ColourStackStartsWhiteMultipliesAndRestoresOnPop) {
    OrvoColorStack stack;
    EXPECT_EQ(stack.GetCapacity(), 256);
    EXPECT_TRUE(stack.GetTop() == OrvoColor(1, 1, 1, 1));
    stack.MultColor(OrvoColor(0.5f, 1, 1, 0.5f));
    EXPECT_TRUE(stack.GetTop() == OrvoColor(0.5f, 1, 1, 0.5f));
    // Push copies the top, so the new level starts from the colour below it, and later changes
    // leave that lower level alone.
    stack.Push();
    EXPECT_TRUE(stack.GetTop() == OrvoColor(0.5f, 1, 1, 0.5f));
    stack.MultColor(OrvoColor(0, 0.25f, 1, 2));
    EXPECT_TRUE(stack.GetTop() == OrvoColor(0, 0.25f, 1, 1));
    stack.Pop();
    EXPECT_TRUE(stack.GetTop() == OrvoColor(0.5f, 1, 1, 0.5f));
    stack.SetTopDefault();
    EXPECT_TRUE(stack.GetTop() == OrvoColor(1, 1, 1, 1));
}

TEST_F(StackTest, OverflowKeepsTheLastItemAndUnderflowTheFirst) {
    OrvoRenderStateStack stack;
    EXPECT_EQ(stack.GetTop().GetState(ORVORENDERSTATE_LAYER), 0u);
    stack.Pop();
    EXPECT_EQ(stack.GetTopIndex(), 0);
    // Values 0 to 254 go to levels 1 to 255. From 255 on, Push has no room, the index stays at 255
    // and each write replaces the last item, which ends as 299. After one Pop, level 254 still
    // holds its own value, 253.
    for (int i = 0; i < 300; ++i) {
        stack.Push();
        stack.GetTop().SetState(ORVORENDERSTATE_LAYER, static_cast<uint32_t>(i));
    }
    EXPECT_EQ(stack.GetTopIndex(), 255);
    // The last item served every level from 254 on.
    EXPECT_EQ(stack.GetTop().GetState(ORVORENDERSTATE_LAYER), 299u);
    stack.Pop();
    EXPECT_EQ(stack.GetTopIndex(), 254);
    EXPECT_EQ(stack.GetTop().GetState(ORVORENDERSTATE_LAYER), 253u);

    // A requested capacity of 0 is raised to 1, so there is still a top item to work on.
    OrvoRenderStateStack single(0);
    EXPECT_EQ(single.GetCapacity(), 1);
    single.Push();
    EXPECT_EQ(single.GetTopIndex(), 0);
}

TEST_F(StackTest, FirstStackBecomesCurrentAndDestroyingItClearsTheCurrentPointer) {
    EXPECT_EQ(OrvoStack<OrvoColor>::GetCurrent(), nullptr);
    OrvoColorStack* first = new OrvoColorStack;
    {
        OrvoColorStack second(4);
        EXPECT_EQ(OrvoStack<OrvoColor>::GetCurrent(), first);
        OrvoStack<OrvoColor>::SetCurrent(&second);
        EXPECT_EQ(OrvoStack<OrvoColor>::GetCurrent(), &second);
        // Destroying the current stack clears the pointer, so first has to be current again before
        // second leaves its scope.
        OrvoStack<OrvoColor>::SetCurrent(first);
    }
    EXPECT_EQ(OrvoStack<OrvoColor>::GetCurrent(), first);
    // Stacks of other item types have their own current pointer.
    EXPECT_EQ(OrvoStack<OrvoRenderState>::GetCurrent(), nullptr);
    delete first;
    EXPECT_EQ(OrvoStack<OrvoColor>::GetCurrent(), nullptr);
}

TEST_F(StackTest, MatrixItemsAreAlignedAndStartAsTheDefault) {
    OrvoMatrixStack stack(8);
    // The checks reach levels 0 to 7; the eighth Push finds the stack full and changes nothing
    // that is checked.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&stack.GetTop()) % 16, 0u);
        EXPECT_TRUE(SameBits(stack.GetTop(), mat4_identity));
        stack.Push();
    }
}

// Right after load nothing has brought the core up: the first stack does, so that its matrices
// start as the identity and not as the zeros of an unset default.
TEST(StackBeforeTheCore, TheFirstStackBringsTheCoreUpAndStartsAtTheIdentity) {
    // A plain TEST is needed, as the fixture would start the core before the stack could.
    ORVO_IN_FRESH_PROCESS({
        ASSERT_FALSE(OrvoCore_IsInitialised());
        {
            OrvoMatrixStack stack(4);
            EXPECT_TRUE(OrvoCore_IsInitialised());
            EXPECT_TRUE(SameBits(stack.GetTop(), mat4_identity));
            stack.SetTop(Translation(1, 2, 3));
            stack.SetTopDefault();
            EXPECT_TRUE(SameBits(stack.GetTop(), mat4_identity));
        }
        OrvoCore_Shutdown();
    });
}

// Matrix items always come from the C run-time heap: with nothing to be had there, neither the
// items nor the one-item fallback can be allocated.
TEST_F(StackTest, AStackWithoutMemoryForAnyItemIsReportedAndStaysEmpty) {
    orvotest::ReportCapture reports;
    // Memory is withheld just while the constructor runs, so that the checks and the report text
    // can allocate again.
    OrvoMem_SetSystemExhausted(true);
    OrvoMatrixStack stack;
    OrvoMem_SetSystemExhausted(false);
    EXPECT_TRUE(reports.Contains("no memory for the stack's items")) << reports.Text();
    EXPECT_EQ(stack.GetCapacity(), 0);
    // With a capacity of 0 there is no item to write to: pushes, products and assignments must
    // leave no trace, and GetTop() still has to return a readable identity.
    stack.Push();
    EXPECT_EQ(stack.GetTopIndex(), 0);
    stack.MultMatrix(Translation(1, 2, 3));
    stack.SetTop(OrvoMat4(Translation(4, 5, 6)));
    EXPECT_TRUE(SameBits(stack.GetTop(), mat4_identity));
    stack.Pop();
    EXPECT_EQ(stack.GetTopIndex(), 0);
}

TEST_F(StackTest, MultMatrixActsBeforeTheTopAndWMultMatrixAfter) {
    OrvoMatrixStack stack;
    stack.SetTop(QuarterTurnZ());
    stack.Push();
    stack.MultMatrix(Translation(1, 0, 0));
    // Translate first, then turn: the translation turns with the point.
    EXPECT_TRUE(SameBits(stack.GetTop(), Translation(1, 0, 0) * QuarterTurnZ()));
    // The offset (1, 0, 0) passes through the quarter turn and becomes (0, 1, 0). In the second
    // half the turn comes first, and the offset stays (1, 0, 0).
    EXPECT_FLOAT_EQ(stack.GetTop()[3][0], 0.0f);
    EXPECT_FLOAT_EQ(stack.GetTop()[3][1], 1.0f);
    stack.Pop();

    stack.Push();
    stack.WMultMatrix(Translation(1, 0, 0));
    EXPECT_TRUE(SameBits(stack.GetTop(), QuarterTurnZ() * Translation(1, 0, 0)));
    EXPECT_FLOAT_EQ(stack.GetTop()[3][0], 1.0f);
    EXPECT_FLOAT_EQ(stack.GetTop()[3][1], 0.0f);
}

TEST_F(StackTest, UnalignedMatrixOperandsGiveTheSameBitsAsAlignedOnes) {
    const OrvoMat4A16 a(1.5f, -2, 0.25f, 3, 4, 5.5f, -6, 7, 0.125f, 9, 10, -11, 12, 13.75f, 14, 15);
    const OrvoMat4A16 top(0.3f, 1, 2, 0, -1, 0.7f, 0, 2, 3, 0, 0.9f, 1, 4, 5, 6, 1);
    alignas(16) unsigned char buffer[sizeof(OrvoMat4) + 16];
    // The buffer is aligned to 16 bytes, so an offset of 4 suits floats but breaks 16-byte
    // alignment. The extra 16 bytes leave room for the shift.
    OrvoMat4* unaligned = reinterpret_cast<OrvoMat4*>(buffer + 4);
    std::memcpy(static_cast<void*>(unaligned), &a, sizeof(OrvoMat4));

    struct Case {
        // The two pointer types select the overload: the same method name resolves to the aligned
        // or the plain version by its parameter.
        void (OrvoMatrixStack::*aligned)(const OrvoMat4A16&);
        void (OrvoMatrixStack::*plain)(const OrvoMat4&);
        OrvoMat4A16 expected;
    };
    const Case cases[] = {
        {&OrvoMatrixStack::MultMatrix, &OrvoMatrixStack::MultMatrix, a * top},
        {&OrvoMatrixStack::WMultMatrix, &OrvoMatrixStack::WMultMatrix, top * a},
    };
    for (const Case& c : cases) {
        OrvoMatrixStack first(2), second(2);
        first.SetTop(top);
        second.SetTop(top);
        (first.*c.aligned)(a);
        (second.*c.plain)(*unaligned);
        EXPECT_TRUE(SameBits(first.GetTop(), c.expected));
        EXPECT_TRUE(SameBits(second.GetTop(), c.expected));
    }

    OrvoMatrixStack stack(2);
    stack.SetTop(*unaligned);
    OrvoMat4 out;
    stack.GetTop(out);
    EXPECT_TRUE(SameBits(out, a));
}

}  // namespace
