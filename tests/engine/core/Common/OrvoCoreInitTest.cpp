#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Common/OrvoCoreInit.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoHierarchy.h"
#include "Common/OrvoObject.h"

namespace {

std::vector<std::string> g_Events;

int LiveBlocks() {
    memoryStats_t stats;
    OrvoMem_GetStats(stats);
    return stats.num;
}

// Allocates and frees one block and notes whether the engine heap counted it.
void ProbeHeap(void* context) {
    const int before = LiveBlocks();
    void* block = OrvoMem_Alloc(64);
    const bool counted = LiveBlocks() != before;
    OrvoMem_Free(block);
    g_Events.push_back(std::string(static_cast<const char*>(context)) + (counted ? ":heap" : ":crt"));
}

class CoreInitTest : public ::testing::Test {
protected:
    void SetUp() override { g_Events.clear(); }
    void TearDown() override { OrvoCore_Shutdown(); }
};

TEST_F(CoreInitTest, RunsOnceAndCanBeBroughtUpAgainAfterShutdown) {
    EXPECT_FALSE(OrvoCore_IsInitialised());
    EXPECT_TRUE(OrvoCore_Init());
    EXPECT_TRUE(OrvoCore_IsInitialised());
    EXPECT_FALSE(OrvoCore_Init());
    OrvoCore_Shutdown();
    EXPECT_FALSE(OrvoCore_IsInitialised());
    OrvoCore_Shutdown();  // nothing left to do
    EXPECT_TRUE(OrvoCore_Init());
    EXPECT_TRUE(OrvoCore_IsInitialised());
}

TEST_F(CoreInitTest, RegisteredClassesAreReachableAndTheListEndsAtTheRoot) {
    ASSERT_TRUE(OrvoCore_Init());
    const OrvoRuntimeClass* expected[] = {ORVO_RUNTIME_CLASS(OrvoObject), ORVO_RUNTIME_CLASS(OrvoHierarchy)};
    for (const OrvoRuntimeClass* record : expected) {
        EXPECT_EQ(OrvoRuntimeClass::Load(record->m_strClassName), record);
    }
    const OrvoRuntimeClass* last = nullptr;
    int count = 0;
    for (const OrvoRuntimeClass* r = OrvoRuntimeClass::pFirstClass; r != nullptr && count < 10000;
         r = r->m_pNextClass) {
        last = r;
        ++count;
    }
    EXPECT_EQ(last, ORVO_RUNTIME_CLASS(OrvoObject));
    EXPECT_EQ(OrvoHierarchy::classOrvoHierarchy.m_pBaseClass, ORVO_RUNTIME_CLASS(OrvoObject));
}

TEST_F(CoreInitTest, TheHeapComesUpLastAndGoesFirst) {
    // Registered before the core comes up, as a load-time object would be: it runs after the
    // heap's shut-down. One registered while the core is up runs before it.
    ASSERT_TRUE(OrvoCore_AtExit(&ProbeHeap, const_cast<char*>("load-time")));
    ASSERT_TRUE(OrvoCore_Init());
    ProbeHeap(const_cast<char*>("running"));
    ASSERT_TRUE(OrvoCore_AtExit(&ProbeHeap, const_cast<char*>("run-time")));
    OrvoCore_Shutdown();
    EXPECT_EQ(g_Events, (std::vector<std::string>{"running:heap", "run-time:heap", "load-time:crt"}));
}

TEST_F(CoreInitTest, GlobalsAreDestroyedNewestFirstBeforeTheExitFunctions) {
    static std::vector<std::string>* s_pEvents = &g_Events;
    const OrvoGlobalDestroy record = [](void* object) {
        s_pEvents->push_back(static_cast<const char*>(object));
    };
    OrvoCore_RegisterGlobal(const_cast<char*>("before"), record);
    ASSERT_TRUE(OrvoCore_Init());
    OrvoCore_RegisterGlobal(const_cast<char*>("first"), record);
    OrvoCore_RegisterGlobal(const_cast<char*>("second"), record);
    ASSERT_TRUE(OrvoCore_AtExit([](void*) { s_pEvents->push_back("exit"); }, nullptr));
    OrvoCore_Shutdown();
    EXPECT_EQ(g_Events, (std::vector<std::string>{"second", "first", "before", "exit"}));

    // A block handed over without a destroy function is freed by the engine allocator.
    ASSERT_TRUE(OrvoCore_Init());
    const int before = LiveBlocks();
    OrvoCore_RegisterGlobal(OrvoMem_Alloc(100), nullptr);
    EXPECT_EQ(LiveBlocks(), before + 1);
    OrvoCore_DestroyGlobals();
    EXPECT_EQ(LiveBlocks(), before);
}

}  // namespace
