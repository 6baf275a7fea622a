// The GUI fixture's promise that cases share a process in any order: each case starts in a
// game context of its own, whatever the cases before it left published. The first case leaves
// a command state behind on purpose; the second, run after it (or before it, shuffled), must
// see nothing of it.

#include <gtest/gtest.h>

#include <memory>

#include "game/gui/GuiStage.h"
#include "lockstep/FrameSync.h"
#include "match/ReplayPlayback.h"
#include "system/GameClient.h"
#include "system/NetCommand.h"
#include "system/ReplayRecorder.h"

namespace {

// Lives to the end of the process, so it stays published wherever the fixture forgets to drop
// the case's context.
std::unique_ptr<CCommandState> g_pLeftBehind;

class GuiStageState : public guitest::GuiStage {};

TEST_F(GuiStageState, ACaseMayLeaveAnObjectPublished) {
    if (g_pLeftBehind == nullptr) g_pLeftBehind = std::make_unique<CCommandState>();
    COMMANDSTATE = g_pLeftBehind.get();
    EXPECT_EQ(COMMANDSTATE, g_pLeftBehind.get());
}

TEST_F(GuiStageState, EveryCaseStartsWithOnlyItsOwnSettingsAndTables) {
    const CGameContext& context = OrvoGameContext();
    EXPECT_EQ(context.m_pClient, nullptr);
    EXPECT_EQ(context.m_pCommandState, nullptr);
    EXPECT_EQ(context.m_pReplayRecorder, nullptr);
    EXPECT_EQ(context.m_pReplayPlayback, nullptr);
    EXPECT_EQ(context.m_pFrameSync, nullptr);
    // The settings and tables the set-up made, published in the case's context.
    ASSERT_NE(context.m_pSettings, nullptr);
    ASSERT_NE(context.m_pSystemInfo, nullptr);
    EXPECT_EQ(SETTINGS->m_ScreenWidth, int32_t(kWidth));
    EXPECT_EQ(&context, &m_pGameState->Context());
}

}  // namespace
