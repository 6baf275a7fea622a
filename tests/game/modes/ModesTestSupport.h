#pragma once

// What the match modes' tests stand on: the demo data written into a temporary folder with the
// plug-ins it needs, and the engine with the game's objects started on it (the headless back
// end), as the headless match runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "demo/DemoData.h"
#include "modes/HeadlessMatch.h"
#include "platform/Module.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace modestest {

class ModesEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        std::string error;
        demo::FileSet files;
        ASSERT_TRUE(demo::MakeAll(demo::Options(), files, error)) << error;
        AlterFiles(files);
        ASSERT_TRUE(demo::WriteAll(m_Dir.Path(), files, error)) << error;
        const fs::path plugins = fs::path(m_Dir.Path()) / "Plugins";
        fs::create_directories(plugins / "Render");
        fs::create_symlink(ORVO_RENDER_PLUGIN_PATH, plugins / platform::kRenderModulePath);
        for (const char* library :
             {ORVO_OVS_PLUGIN_PATH, ORVO_OVT_PLUGIN_PATH, ORVO_OVM_PLUGIN_PATH, ORVO_OVA_PLUGIN_PATH})
            fs::create_symlink(library, plugins / fs::path(library).filename());
        setenv("ORVO_RENDER", "headless", 1);
        m_pEngine.reset(new CHeadlessEngine(m_Dir.Path(), demo::kDataPack));
        ASSERT_TRUE(m_pEngine->IsReady()) << m_pEngine->GetError();
    }
    void TearDown() override { m_pEngine.reset(); }
    // A test's own changes to the demo data before it is written.
    virtual void AlterFiles(demo::FileSet& /*files*/) {}

    std::string Path(const char* name) const { return m_Dir.Path() + "/" + name; }

    orvotest::TempFolder m_Dir;
    orvotest::ReportCapture m_Reports;
    std::unique_ptr<CHeadlessEngine> m_pEngine;
};

}  // namespace modestest
