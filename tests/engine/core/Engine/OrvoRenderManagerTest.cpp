/*
 * Builds render managers and checks what their construction brings up, what the singletons and
 * current stacks lead to while they live, and what is gone afterwards. The fixture points the
 * resource group manager at a small configuration in a temporary folder before the test body runs;
 * a test that needs other contents rewrites that file before it constructs a manager. Where
 * teardown matters the manager sits in an inner block, so that its destructor has run before the
 * checks behind the brace.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Common/OrvoAssert.h"
#include "Common/OrvoCoreInit.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoObject.h"
#include "Engine/OrvoRenderManager.h"
#include "Math/OrvoInterpolatorManager.h"
#include "Math/OrvoStack.h"
#include "Mesh/OrvoModelManager.h"
#include "Physics/OrvoPhyResourceManager.h"
#include "Render/OrvoRenderSystem.h"
#include "Render/OrvoRenderWorkBuffer.h"
#include "Resource/OrvoMiscResource.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoShaderSource.h"
#include "Shader/OrvoTechnique.h"
#include "platform/Report.h"
#include "support/ArchiveFiles.h"
#include "support/ReportCapture.h"

namespace {

// Render systems are only compared as addresses here.
OrvoRenderSystem* FakeSystem(int n) {
    // One char for each fake system, so n must stay within 0 to 3. Static storage gives the same n
    // the same non-null address on every call.
    static char storage[4];
    return reinterpret_cast<OrvoRenderSystem*>(&storage[n]);
}

// Handed to the manager as an untyped global; Release casts it back and appends name to log. Both
// the record and the log must outlive the manager that releases them.
struct GlobalRecord {
    std::vector<std::string>* log;
    std::string name;
};
// Gathers the answer over several Release calls, so a test has to set it to true before it builds
// its manager.
bool g_bManagersGoneFirst = true;
void Release(void* object) {
    GlobalRecord* record = static_cast<GlobalRecord*>(object);
    record->log->push_back(record->name);
    // The old value is part of the condition: one release that still finds a manager or the colour
    // stack alive leaves the flag false, whatever later releases find.
    g_bManagersGoneFirst = g_bManagersGoneFirst && !OrvoShaderManager::GetSingletonPtr() &&
                           !OrvoResourceGroupManager::GetSingletonPtr() &&
                           !OrvoStack<OrvoColor>::GetCurrent();
}

class RenderManager : public ::testing::Test {
protected:
    void SetUp() override {
        // Globals that engine code made on first use in earlier tests, with no render manager
        // to hand them to, are released first: each test sees them made anew.
        OrvoCore_DestroyGlobals();
        // The path is set through a static function and so outlasts the test; TearDown puts the
        // plain file name back, or later tests would look into this fixture's folder.
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_dir / "Resources.xml").c_str()));
        m_dir.Write("Resources.xml", "<Resources/>");
    }
    void TearDown() override { OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml")); }
    orvotest::TempFolder m_dir;
    orvotest::ReportCapture m_reports;
};

TEST_F(RenderManager, BringsTheCoreUpAndDown) {
    {
        OrvoRenderManager manager(nullptr);
        EXPECT_EQ(OrvoRenderManager::GetSingletonPtr(), &manager);
        EXPECT_NE(OrvoInterpolatorManager::GetSingletonPtr(), nullptr);
        EXPECT_NE(OrvoShaderManager::GetSingletonPtr(), nullptr);
        EXPECT_NE(OrvoMiscResourceManager::GetSingletonPtr(), nullptr);
        ASSERT_NE(OrvoResourceGroupManager::GetSingletonPtr(), nullptr);
        // The type name "Shader" leads to the manager of shader sources, not to OrvoShaderManager,
        // which is a singleton of its own.
        EXPECT_EQ(OrvoResourceGroupManager::GetSingleton().GetResourceManager(OrvoString("Shader")),
                  OrvoShaderSourceManager::GetSingletonPtr());
        EXPECT_EQ(OrvoStack<OrvoMat4A16>::GetCurrent(), manager.GetMatrixStack());
        EXPECT_EQ(OrvoStack<OrvoColor>::GetCurrent(), manager.GetColorStack());
        EXPECT_EQ(OrvoStack<OrvoRenderState>::GetCurrent(), manager.GetRenderStateStack());
        EXPECT_EQ(manager.GetRenderSystem(), nullptr);
        // Made on request while the manager lives; the null check behind the block shows that it
        // goes down with the manager.
        OrvoAssert::GetOrCreate();
    }
    EXPECT_EQ(OrvoRenderManager::GetSingletonPtr(), nullptr);
    EXPECT_EQ(OrvoShaderManager::GetSingletonPtr(), nullptr);
    EXPECT_EQ(OrvoResourceGroupManager::GetSingletonPtr(), nullptr);
    EXPECT_EQ(OrvoStack<OrvoMat4A16>::GetCurrent(), nullptr);
    EXPECT_EQ(OrvoAssert::GetSingletonPtr(), nullptr);
}

// A program that never calls OrvoCore_Init itself (the game) gets the core from the manager:
// the heap, the identity as the matrix stack's default and the classes by name; the manager
// takes down only what it brought up.
TEST_F(RenderManager, BringsTheCoreUpWhenNothingHasAndLeavesOneThatWasUp) {
    // With the core already up the manager would leave it up, and the checks behind the first
    // block would fail.
    ASSERT_FALSE(OrvoCore_IsInitialised());
    {
        OrvoRenderManager manager(nullptr);
        EXPECT_TRUE(OrvoCore_IsInitialised());
        EXPECT_TRUE(OrvoMem_HeapActive());
        // Compares bytes, not floats, so even a negative zero in the default matrix would count as
        // a difference.
        EXPECT_EQ(std::memcmp(&manager.GetMatrixStack()->GetTop(), &mat4_identity, sizeof(OrvoMat4A16)), 0);
        EXPECT_NE(OrvoRuntimeClass::Load("OrvoScene"), nullptr);
    }
    EXPECT_FALSE(OrvoCore_IsInitialised());
    EXPECT_FALSE(OrvoMem_HeapActive());

    // Here the test brings the core up first and therefore has to shut it down itself.
    ASSERT_TRUE(OrvoCore_Init());
    { OrvoRenderManager manager(nullptr); }
    EXPECT_TRUE(OrvoCore_IsInitialised());
    OrvoCore_Shutdown();
}

TEST_F(RenderManager, MakesThePhysicsResourceManager) {
    {
        OrvoRenderManager manager(nullptr);
        OrvoPhyResourceManager* physics = OrvoPhyResourceManager::GetSingletonPtr();
        ASSERT_NE(physics, nullptr);
        // The singleton and the manager registered for the type "Physics" must be the same object.
        EXPECT_EQ(OrvoResourceGroupManager::GetSingleton().GetResourceManager(OrvoString("Physics")),
                  physics);
    }
    EXPECT_EQ(OrvoPhyResourceManager::GetSingletonPtr(), nullptr);
}

TEST_F(RenderManager, RenderSystemRegistry) {
    OrvoRenderManager manager(FakeSystem(0));
    EXPECT_EQ(manager.GetRenderSystem(), FakeSystem(0));
    manager.RegisterRenderSystem(FakeSystem(1));
    manager.RegisterRenderSystem(FakeSystem(2));
    // Being current and being listed are separate: after this call the list holds 1 and 2 in the
    // order they were registered, while 0 is still current.
    manager.UnregisterRenderSystem(FakeSystem(0));  // the current one stays current
    EXPECT_EQ(manager.GetRenderSystem(), FakeSystem(0));
    ASSERT_EQ(manager.GetRenderSystems().Num(), 2);
    EXPECT_EQ(manager.GetRenderSystems()[0], FakeSystem(1));
    // System 3 was never registered, so removing it changes nothing and the count stays 2.
    manager.UnregisterRenderSystem(FakeSystem(3));
    EXPECT_EQ(manager.GetRenderSystems().Num(), 2);
    // A system need not be registered to become current.
    manager.SetRenderSystem(FakeSystem(3));
    EXPECT_EQ(manager.GetRenderSystem(), FakeSystem(3));
}

// The scene, views and windows sit below the manager and ask the render system module for the
// current system: it is the manager's, whichever way it became current, and none without one.
TEST_F(RenderManager, CodeBelowTheManagerSeesItsCurrentRenderSystem) {
    EXPECT_EQ(OrvoRenderSystem::GetCurrent(), nullptr);
    {
        OrvoRenderManager manager(FakeSystem(0));
        EXPECT_EQ(OrvoRenderSystem::GetCurrent(), FakeSystem(0));
        manager.SetRenderSystem(FakeSystem(1));
        EXPECT_EQ(OrvoRenderSystem::GetCurrent(), FakeSystem(1));
        manager.SetRenderSystem(nullptr);
        EXPECT_EQ(OrvoRenderSystem::GetCurrent(), nullptr);
        // Makes a system current again after the null, so that the check behind the block shows
        // the manager's end clearing it rather than a null left from before.
        manager.SetRenderSystem(FakeSystem(2));
    }
    EXPECT_EQ(OrvoRenderSystem::GetCurrent(), nullptr);
}

TEST_F(RenderManager, GlobalsAreReleasedLastInAddressOrder) {
    std::vector<std::string> log;
    GlobalRecord records[3] = {{&log, "a"}, {&log, "b"}, {&log, "c"}};
    void* freed = OrvoMem_Alloc(16);
    g_bManagersGoneFirst = true;
    {
        OrvoRenderManager manager(nullptr);
        const size_t before = manager.GetGlobals().size();  // what the managers made already
        // Registered as c, a, b, but the elements of one array have rising addresses, so a is
        // released before c.
        manager.RegisterGlobal(&records[2], &Release);
        manager.RegisterGlobal(&records[0], &Release);
        // Had this call replaced Release by null, "a" would be missing from the log.
        manager.RegisterGlobal(&records[0], nullptr);  // the first routine stays
        manager.RegisterGlobal(&records[1], &Release);
        manager.UnregisterGlobal(&records[1]);
        manager.UnregisterGlobal(&log);  // not listed
        // The test does not free this block itself; it hands it over with a null routine.
        manager.RegisterGlobal(freed, nullptr);
        // The three new entries are c, a and the block: the second a adds none, b was taken off
        // again and the log was never listed.
        EXPECT_EQ(manager.GetGlobals().size(), before + 3);
        // Engine code's first-use globals go to the manager too.
        OrvoShaderPtr shader(
            OrvoShaderManager::GetSingleton().Create(OrvoString("s"), OrvoString(), nullptr, nullptr));
        shader->CreateTechnique()->CreatePass();
        ASSERT_NE(OrvoPass::GetDirtyHashPasses(), nullptr);
        // The map's keys are pointers to non-const, hence the cast.
        EXPECT_EQ(manager.GetGlobals().count(const_cast<OrvoPass::PassSet*>(OrvoPass::GetDirtyHashPasses())),
                  1u);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(g_bManagersGoneFirst);
    // The static pointer must be cleared along with the set, or later code would take the old
    // address for a living one.
    EXPECT_EQ(OrvoPass::GetDirtyHashPasses(), nullptr);
}

TEST_F(RenderManager, MakesTheRenderBuffersAndTheModelManager) {
    {
        OrvoRenderManager manager(nullptr);
        ASSERT_NE(OrvoRenderWorkBuffer::GetSingletonPtr(), nullptr);
        ASSERT_NE(OrvoRenderPacketBuffer::GetSingletonPtr(), nullptr);
        // 524288 is 512 * 1024, the same for both buffers.
        EXPECT_EQ(OrvoRenderWorkBuffer::GetSingletonPtr()->GetCapacity(), 524288u);
        EXPECT_EQ(OrvoRenderPacketBuffer::GetSingletonPtr()->GetCapacity(), 524288u);
        ASSERT_NE(OrvoModelManager::GetSingletonPtr(), nullptr);
        EXPECT_EQ(OrvoResourceGroupManager::GetSingleton().GetResourceManager(OrvoString("Model")),
                  OrvoModelManager::GetSingletonPtr());
    }
    EXPECT_EQ(OrvoRenderWorkBuffer::GetSingletonPtr(), nullptr);
    EXPECT_EQ(OrvoRenderPacketBuffer::GetSingletonPtr(), nullptr);
    EXPECT_EQ(OrvoModelManager::GetSingletonPtr(), nullptr);
}

TEST_F(RenderManager, PluginPathJoinsWithoutASeparator) {
    // The module path is appended as it is: "plugins" runs straight into it, so a folder has to
    // bring its own trailing slash.
    const std::string tail = platform::kRenderModulePath;
    EXPECT_EQ(std::string(OrvoRenderManager::MakePluginPath(OrvoString("plugins/")).c_str()),
              "plugins/" + tail);
    EXPECT_EQ(std::string(OrvoRenderManager::MakePluginPath(OrvoString("plugins")).c_str()),
              "plugins" + tail);
}

TEST_F(RenderManager, MissingPluginIsReportedAsFatal) {
    // Written before the manager is built, since its constructor reads the folder from here. The
    // location ends in a slash because the join adds none.
    m_dir.Write("Resources.xml", "<Resources><Plugins><Location>" + (m_dir / "nowhere/") +
                                     "</Location></Plugins></Resources>");
    std::string fatal;
    // Takes the fatal message as text and returns, so construction goes on and the manager can
    // still be asked for its render system.
    platform::ScopedFatalErrorHandler handler(
        [&](std::string_view message) { fatal = std::string(message); });
    {
        OrvoRenderManager manager;
        EXPECT_EQ(manager.GetRenderSystem(), nullptr);
    }
    EXPECT_NE(fatal.find("Cannot load the render plug-in"), std::string::npos) << fatal;
    EXPECT_NE(fatal.find(m_dir / "nowhere/Render/"), std::string::npos) << fatal;
    EXPECT_TRUE(m_reports.Contains("Cannot load the render plug-in"));
}

// Without a readable configuration the plug-in folder is unknown: the report says so first,
// rather than only that the render plug-in cannot be loaded.
TEST_F(RenderManager, AMissingOrDamagedConfigurationIsNamedAsTheCause) {
    const struct {
        const char* name;
        const char* xml;  // null: no file at all
        const char* cause;
    } cases[] = {
        {"missing", nullptr, "Resources.xml' is missing, so the plug-in folder it names is unknown"},
        {"damaged", "<Resources><Plugins><Location>Plugins/", "Resources.xml' is damaged: "},
        {"no root", "<Other/>", "Resources.xml' is damaged: it has no Resources element"},
    };
    // Without a plug-in folder the render plug-in is looked for below the working folder: one
    // that holds none.
    const std::filesystem::path working = std::filesystem::current_path();
    // The working folder belongs to the whole process. The loop uses EXPECT checks, which do not
    // return early, so the line that restores it is reached even after a failed check.
    std::filesystem::current_path(m_dir / "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the file that SetUp or the previous case wrote; the first case depends on there
        // being none.
        std::filesystem::remove(m_dir / "Resources.xml");
        if (c.xml != nullptr) m_dir.Write("Resources.xml", c.xml);
        std::string fatal;
        platform::ScopedFatalErrorHandler handler(
            [&](std::string_view message) { fatal = std::string(message); });
        {
            OrvoRenderManager manager;
            EXPECT_EQ(manager.GetRenderSystem(), nullptr);
        }
        // The handler overwrites fatal at each call, so these three searches succeed only if a
        // single message holds the cause, the path of the file and the plug-in failure.
        EXPECT_NE(fatal.find(c.cause), std::string::npos) << fatal;
        EXPECT_NE(fatal.find(m_dir / "Resources.xml"), std::string::npos) << fatal;
        EXPECT_NE(fatal.find("Cannot load the render plug-in"), std::string::npos) << fatal;
    }
    std::filesystem::current_path(working);
}

}  // namespace
