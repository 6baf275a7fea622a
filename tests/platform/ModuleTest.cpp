/*
 * Loads a real plug-in through platform::Module and through the free functions beneath it, and
 * checks lookup, move, release, error text and reports. The fixture builds a fresh folder tree for
 * each test and leaves in m_path a spelling of the plug-in's path that doesn't match the disk. The
 * last test needs no library and compares the name constants with each other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Module.h"
#include "platform/Report.h"
#include "support/TempFolder.h"

namespace {

using orvotest::TempFolder;

// The test plug-in copied into a folder tree whose case differs from the path used to load it.
class ModuleTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_tmp.Path().empty());
        m_tmp.MakeFolder("Plugins/Sub");
        std::filesystem::copy_file(ORVO_TEST_PLUGIN_PATH, m_tmp / "Plugins/Sub/OrvoPlugin_Test.so");
        // The disk has "Plugins/Sub/OrvoPlugin_Test.so", so a load through this path succeeds only
        // if case is ignored and backslashes separate folders.
        m_path = m_tmp / "plugins\\SUB\\orvoplugin_test.so";
    }
    TempFolder m_tmp;
    std::string m_path;
};

TEST_F(ModuleTest, LoadsFindsExportsAndReleases) {
    platform::Module module;
    ASSERT_TRUE(module.Load(m_path)) << module.Error();
    ASSERT_TRUE(module.IsLoaded());

    auto start = module.FindFunction<void (*)()>("DllStartPlugin");
    auto starts = module.FindFunction<int (*)()>("OrvoTestPluginStarts");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(starts, nullptr);
    start();
    start();
    // Exactly 2 means the counter began at zero and both exports belong to the same loaded
    // library.
    EXPECT_EQ(starts(), 2);
    EXPECT_EQ(module.FindExport("DllStopPlugin"), nullptr);

    platform::Module moved = std::move(module);
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_TRUE(moved.IsLoaded());
    // The pointers start and starts lead into the library's code, so they must not be called from
    // here on.
    moved.Release();
    EXPECT_FALSE(moved.IsLoaded());
    EXPECT_EQ(moved.FindExport("DllStartPlugin"), nullptr);
}

TEST_F(ModuleTest, FailureReturnsTheLoaderText) {
    std::string error;
    EXPECT_EQ(platform::LoadModule(m_tmp / "Plugins/none.so", &error), nullptr);
    EXPECT_NE(error.find("none.so"), std::string::npos) << error;

    // This file exists, so the failure comes from its content and not from the search for it.
    m_tmp.Write("Plugins/broken.so", "not a library");
    platform::Module broken;
    EXPECT_FALSE(broken.Load(m_tmp / "plugins/broken.so"));
    EXPECT_FALSE(broken.Error().empty());
    EXPECT_FALSE(platform::LoadModule("", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ModuleTest, ReportsOfALoadedLibraryReachTheProgramsSink) {
    platform::ReportCapture capture;
    platform::ModuleHandle handle = platform::LoadModule(m_path);
    ASSERT_NE(handle, nullptr);
    auto report =
        reinterpret_cast<void (*)(const char*)>(platform::FindModuleExport(handle, "OrvoTestPluginReport"));
    ASSERT_NE(report, nullptr);
    report("from the plug-in\n");
    EXPECT_EQ(capture.DebugOutputText(), "from the plug-in\n");
    // A bare handle is released by hand, and only after the last call through report.
    EXPECT_TRUE(platform::ReleaseModule(handle));
}

TEST(ModuleNames, SuffixIsUsedByEveryName) {
    const std::string suffix = platform::kModuleSuffix;
    EXPECT_EQ(suffix, ".so");
    EXPECT_EQ(std::string(platform::kModulePattern), "*" + suffix);
    EXPECT_EQ(std::string(platform::kRenderModulePath),
              std::string(platform::kRenderModuleFolder) + platform::kRenderModuleFileName);
    EXPECT_EQ(std::string(platform::kRenderModuleFileName), "OrvoPlugin_Render" + suffix);
}

}  // namespace
