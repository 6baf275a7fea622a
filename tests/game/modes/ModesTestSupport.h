#pragma once

// What the match modes' tests stand on: the program's demo folder with the plug-ins it needs
// (support/DemoFolder.h), and the engine with the game's objects started on it (the headless
// back end), as the headless match runs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actor/Player.h"
#include "ai/AIAgent.h"
#include "ai/AIControler.h"
#include "demo/DemoData.h"
#include "modes/HeadlessMatch.h"
#include "modes/StageActors.h"
#include "state/GameContext.h"
#include "support/DemoFolder.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace modestest {

// Whether any computer player's agent of the stage steps now (the match turns them on and off
// with play).
inline bool AnyAgentEnabled(const CStageActors& actors) {
    for (const auto& entry : actors.m_Players)
        if (const CAIAgent* agent = AI_AgentOf(entry.second))
            if (agent->IsEnabled()) return true;
    return false;
}

// Each case's game in a context of its own.
class ModesEngineTest : public ::testing::Test {
protected:
    CGameContextScope m_Game;
    void SetUp() override {
        m_strData =
            orvotest::DemoFolderFor(m_Dir.Path(), [this](demo::FileSet& files) { AlterFiles(files); });
        if (HasFailure()) return;
        m_pEngine.reset(new CHeadlessEngine(m_strData, demo::kDataPack));
        ASSERT_TRUE(m_pEngine->IsReady()) << m_pEngine->GetError();
    }
    void TearDown() override {
        m_pEngine.reset();
        EXPECT_EQ(orvotest::SharedDemoFolderChanges(), "") << "a case wrote into the shared demo folder";
    }
    // A test's own changes to the demo data; a case that makes any runs on a folder of its own.
    virtual void AlterFiles(demo::FileSet& /*files*/) {}

    // A file of the data folder the match runs on.
    std::string Path(const char* name) const { return m_strData + "/" + name; }

    // The case's own files (and its own demo folder when it changes the data).
    orvotest::TempFolder m_Dir;
    std::string m_strData;
    orvotest::ReportCapture m_Reports;
    std::unique_ptr<CHeadlessEngine> m_pEngine;
};

}  // namespace modestest
