/*
 * Brings the engine core up and down and checks what each step leaves behind: the list of runtime
 * classes, the default matrix, the heap and the order of clean-up. Callbacks handed to the core
 * append to g_Events, and the tests compare that log with the expected order. The fixture empties
 * the log before each test and shuts the core down afterwards, so no test starts with the core up.
 * The class list is checked in a fresh process, since it depends on what was registered before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Common/OrvoCoreInit.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoObject.h"
#include "Math/OrvoInterpolator.h"
#include "Math/OrvoInterpolatorMultiplex.h"
#include "Math/OrvoStack.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoHierarchy.h"
#include "Object/OrvoLight.h"
#include "Object/OrvoModelNode.h"
#include "Object/OrvoScene.h"
#include "Object/OrvoView.h"
#include "support/FreshProcess.h"

namespace {

// Log shared by the callbacks and the tests. The exit callbacks are plain functions that cannot
// capture a local, so it lives at namespace scope.
std::vector<std::string> g_Events;

// Number of blocks the engine heap counts at the moment. Blocks served by the C run-time heap do
// not raise it, which is what ProbeHeap relies on.
int LiveBlocks() {
    memoryStats_t stats;
    OrvoMem_GetStats(stats);
    return stats.num;
}

// Allocates and frees one block and notes whether the engine heap counted it.
void ProbeHeap(void* context) {
    const int before = LiveBlocks();
    void* block = OrvoMem_Alloc(64);
    // The count is read while the block is still out. The block is freed afterwards, so a probe
    // leaves the statistics as it found them.
    const bool counted = LiveBlocks() != before;
    OrvoMem_Free(block);
    g_Events.push_back(std::string(static_cast<const char*>(context)) + (counted ? ":heap" : ":crt"));
}

class CoreInitTest : public ::testing::Test {
protected:
    void SetUp() override { g_Events.clear(); }
    // Runs also when an ASSERT ended the test early. With the core already down the call does
    // nothing, so tests may shut it down themselves.
    void TearDown() override { OrvoCore_Shutdown(); }
};

TEST_F(CoreInitTest, RunsOnceAndCanBeBroughtUpAgainAfterShutdown) {
    EXPECT_FALSE(OrvoCore_IsInitialised());
    EXPECT_TRUE(OrvoCore_Init());
    EXPECT_TRUE(OrvoCore_IsInitialised());
    // False tells the caller that the core was already up; it stays up, and one shut-down is
    // enough to bring it down.
    EXPECT_FALSE(OrvoCore_Init());
    OrvoCore_Shutdown();
    EXPECT_FALSE(OrvoCore_IsInitialised());
    OrvoCore_Shutdown();  // nothing left to do
    EXPECT_TRUE(OrvoCore_Init());
    EXPECT_TRUE(OrvoCore_IsInitialised());
}

TEST_F(CoreInitTest, RegisteredClassesAreReachableWithTheirBasesAndTheListEndsAtTheRoot) {
    // The class list as the library's load leaves it: classes registered by earlier tests would
    // stand between the core's first registration and the root.
    ORVO_IN_FRESH_PROCESS({
        ASSERT_TRUE(OrvoCore_Init());
        using namespace Interpolator;
        struct Case {
            // A class record and the base record it must point to; null marks the root.
            const OrvoRuntimeClass* record;
            const OrvoRuntimeClass* base;
        };
        const Case cases[] = {
            {ORVO_RUNTIME_CLASS(OrvoObject), nullptr},
            {ORVO_RUNTIME_CLASS(OrvoInterpolator), ORVO_RUNTIME_CLASS(OrvoObject)},
            {ORVO_RUNTIME_CLASS(OrvoInterpolatorCubic), ORVO_RUNTIME_CLASS(OrvoInterpolator)},
            {ORVO_RUNTIME_CLASS(OrvoInterpolatorColorRGB), ORVO_RUNTIME_CLASS(OrvoInterpolatorMultiplex)},
            {ORVO_RUNTIME_CLASS(OrvoInterpolatorFloatXYZ), ORVO_RUNTIME_CLASS(OrvoInterpolatorMultiplex)},
            {ORVO_RUNTIME_CLASS(OrvoInterpolatorFloatXYZW), ORVO_RUNTIME_CLASS(OrvoInterpolatorMultiplex)},
            {ORVO_RUNTIME_CLASS(OrvoInterpolatorStep1D), ORVO_RUNTIME_CLASS(OrvoInterpolator)},
            {ORVO_RUNTIME_CLASS(OrvoInterpolatorLinear4D), ORVO_RUNTIME_CLASS(OrvoInterpolator)},
            {ORVO_RUNTIME_CLASS(OrvoInterpolatorHermite2D), ORVO_RUNTIME_CLASS(OrvoInterpolatorCubic)},
            {ORVO_RUNTIME_CLASS(OrvoInterpolatorBezier4D), ORVO_RUNTIME_CLASS(OrvoInterpolatorCubic)},
            {ORVO_RUNTIME_CLASS(OrvoInterpolatorMultiplex), ORVO_RUNTIME_CLASS(OrvoInterpolator)},
            {ORVO_RUNTIME_CLASS(OrvoHierarchy), ORVO_RUNTIME_CLASS(OrvoObject)},
            {ORVO_RUNTIME_CLASS(OrvoRenderable), ORVO_RUNTIME_CLASS(OrvoHierarchy)},
            {ORVO_RUNTIME_CLASS(OrvoNode), ORVO_RUNTIME_CLASS(OrvoRenderable)},
            {ORVO_RUNTIME_CLASS(OrvoScene), ORVO_RUNTIME_CLASS(OrvoRenderable)},
            {ORVO_RUNTIME_CLASS(OrvoEntity), ORVO_RUNTIME_CLASS(OrvoNode)},
            {ORVO_RUNTIME_CLASS(OrvoLight), ORVO_RUNTIME_CLASS(OrvoNode)},
            {ORVO_RUNTIME_CLASS(OrvoModelNode), ORVO_RUNTIME_CLASS(OrvoNode)},
            {ORVO_RUNTIME_CLASS(OrvoView), ORVO_RUNTIME_CLASS(OrvoNode)},
            {ORVO_RUNTIME_CLASS(OrvoCamera), ORVO_RUNTIME_CLASS(OrvoView)},
        };
        for (const Case& c : cases) {
            // Looking up by name must give the very same record, not an equal one, because base
            // links are compared by address.
            EXPECT_EQ(OrvoRuntimeClass::Load(c.record->m_strClassName), c.record) << c.record->m_strClassName;
            EXPECT_EQ(c.record->m_pBaseClass, c.base) << c.record->m_strClassName;
        }
        // Registration order: the hierarchy after the interpolators, so it is found first.
        std::vector<std::string> order;
        const OrvoRuntimeClass* last = nullptr;
        for (const OrvoRuntimeClass* r = OrvoRuntimeClass::pFirstClass; r != nullptr && order.size() < 10000;
             r = r->m_pNextClass) {
            // The size limit in the loop condition ends the walk should the list ever form a ring;
            // without it the test would hang instead of failing.
            order.push_back(r->m_strClassName);
            last = r;
        }
        EXPECT_EQ(last, ORVO_RUNTIME_CLASS(OrvoObject));
        const auto at = [&order](const char* name) {
            // Position in the list, where a lower number means registered later. A name that is
            // absent gives order.size(), which lies past every real position.
            return std::find(order.begin(), order.end(), name) - order.begin();
        };
        EXPECT_LT(at("OrvoHierarchy"), at("OrvoInterpolatorMultiplex"));
        // The scene classes in their fixed order, the view after the tint records.
        EXPECT_LT(at("OrvoView"), at("OrvoScene"));
        EXPECT_LT(at("OrvoScene"), at("OrvoEntity"));
        EXPECT_LT(at("OrvoEntity"), at("OrvoCamera"));
        EXPECT_LT(at("OrvoInterpolatorMultiplex"), at("OrvoInterpolatorBezier4D"));
        EXPECT_LT(at("OrvoInterpolatorFloatXYZW"), at("OrvoInterpolatorFloatXYZ"));
        EXPECT_LT(at("OrvoInterpolatorColorRGB"), at("OrvoInterpolatorCubic"));
        EXPECT_EQ(at("OrvoInterpolator"), static_cast<long>(order.size()) - 2);

        // A class registered here is created by name.
        OrvoObject* made = OrvoRuntimeClass::Load("OrvoInterpolatorLinear1D")->CreateObject();
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->IsKindOf(ORVO_RUNTIME_CLASS(OrvoInterpolator)));
        delete made;
    });
}

// Compares bytes, not floats: 0.0f and -0.0f are equal under ==, but memcmp tells them apart.
TEST_F(CoreInitTest, TheMatrixStackDefaultIsTheIdentityBitForBit) {
    ASSERT_TRUE(OrvoCore_Init());
    EXPECT_EQ(std::memcmp(&OrvoStack<OrvoMat4A16>::ms_Default, &mat4_identity, sizeof(OrvoMat4A16)), 0);
}

TEST_F(CoreInitTest, TheHeapComesUpLastAndGoesFirst) {
    // Registered before the core comes up, as a load-time object would be: it runs after the
    // heap's shut-down. One registered while the core is up runs before it.
    ASSERT_TRUE(OrvoCore_AtExit(&ProbeHeap, const_cast<char*>("load-time")));
    // Bringing the core up places the heap's shut-down between the two callbacks. Exit functions
    // run newest first, so "run-time" still finds the heap and "load-time" no longer does.
    ASSERT_TRUE(OrvoCore_Init());
    ProbeHeap(const_cast<char*>("running"));
    ASSERT_TRUE(OrvoCore_AtExit(&ProbeHeap, const_cast<char*>("run-time")));
    OrvoCore_Shutdown();
    // The first entry comes from the direct call while the core is up. The last shows that
    // allocating still works after the heap is gone, then served by the C run-time heap.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"running:heap", "run-time:heap", "load-time:crt"}));
}

TEST_F(CoreInitTest, GlobalsAreDestroyedNewestFirstBeforeTheExitFunctions) {
    // Lambdas convert to plain function pointers only without captures; a static can be used
    // inside them without one.
    static std::vector<std::string>* s_pEvents = &g_Events;
    const OrvoGlobalDestroy record = [](void* object) {
        s_pEvents->push_back(static_cast<const char*>(object));
    };
    // Registered before the core is up and still kept: it is destroyed with the others, as the
    // oldest and therefore last of them.
    OrvoCore_RegisterGlobal(const_cast<char*>("before"), record);
    ASSERT_TRUE(OrvoCore_Init());
    OrvoCore_RegisterGlobal(const_cast<char*>("first"), record);
    OrvoCore_RegisterGlobal(const_cast<char*>("second"), record);
    ASSERT_TRUE(OrvoCore_AtExit([](void*) { s_pEvents->push_back("exit"); }, nullptr));
    OrvoCore_Shutdown();
    // "exit" was registered last yet runs last, so globals and exit functions do not share one
    // newest-first order: the globals all go first.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"second", "first", "before", "exit"}));

    // A block handed over without a destroy function is freed by the engine allocator.
    ASSERT_TRUE(OrvoCore_Init());
    const int before = LiveBlocks();
    OrvoCore_RegisterGlobal(OrvoMem_Alloc(100), nullptr);
    EXPECT_EQ(LiveBlocks(), before + 1);
    // Called directly instead of through the shut-down, so that the heap is still up when the
    // block count is read.
    OrvoCore_DestroyGlobals();
    EXPECT_EQ(LiveBlocks(), before);
}

}  // namespace
