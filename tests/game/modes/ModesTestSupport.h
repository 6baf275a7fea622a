#pragma once

// What the match modes' tests stand on: the demo data written into a temporary folder with the
// plug-ins it needs, and the engine with the game's objects started on it (the headless back
// end), as the headless match runs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demo/DemoData.h"
#include "game/match/DemoFolder.h"
#include "modes/HeadlessMatch.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace modestest {

class ModesEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            matchtest::WriteDemoFolder(m_Dir.Path(), [this](demo::FileSet& files) { AlterFiles(files); }));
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
