// The GUI fixture's promise that cases share a process in any order: each case starts in a
// game context of its own, whatever the cases before it left published, and on the process's
// kernel with no event of an earlier case queued. The first case leaves a command state and an
// event behind on purpose; the second, run after it (or before it, shuffled), must see nothing
// of them.

#include <gtest/gtest.h>

#include <memory>

#include "game/gui/GuiStage.h"
#include "kernel/event.h"
#include "lockstep/FrameSync.h"
#include "match/ReplayPlayback.h"
#include "system/GameClient.h"
#include "system/NetCommand.h"
#include "system/ReplayRecorder.h"

namespace {

// Lives to the end of the process, so it stays published wherever the fixture forgets to drop
// the case's context.
std::unique_ptr<CCommandState> g_pLeftBehind;

// The user event the first case leaves queued.
constexpr uint16_t kLeftBehindKind = E_BE_USER + 7;
constexpr int32_t kLeftBehindCode = 4711;

class GuiStageState : public guitest::GuiStage {
protected:
    // Whether the event is in either queue (the immediate one is peeked first).
    static bool LeftBehindQueued() {
        const unsigned immediate = ORVO_GetQueuedEventCnt(true), normal = ORVO_GetQueuedEventCnt(false);
        for (unsigned i = 0; i < immediate + normal; ++i) {
            const unsigned handle =
                i < immediate ? ORVO_PeekEvent(i, 0) : ORVO_PeekEvent(immediate, i - immediate);
            const ORVO_UEvent* event = ORVO_GetEvent(handle, false);
            if (event != nullptr && event->user.type == kLeftBehindKind &&
                event->user.code == kLeftBehindCode)
                return true;
        }
        return false;
    }
};

TEST_F(GuiStageState, ACaseMayLeaveAnObjectPublishedAndAnEventQueued) {
    if (g_pLeftBehind == nullptr) g_pLeftBehind = std::make_unique<CCommandState>();
    OrvoGameContext().Slot<CCommandState>().Set(g_pLeftBehind.get());
    EXPECT_EQ(COMMANDSTATE, g_pLeftBehind.get());
    ASSERT_TRUE(ORVO_PostUserEventS(kLeftBehindKind, kLeftBehindCode, nullptr, nullptr));
    EXPECT_TRUE(LeftBehindQueued());
}

TEST_F(GuiStageState, EveryCaseStartsWithOnlyItsOwnSettingsAndTables) {
    const CGameContext& context = OrvoGameContext();
    EXPECT_EQ(context.Object<CGameClient>(), nullptr);
    EXPECT_EQ(context.Object<CCommandState>(), nullptr);
    EXPECT_EQ(context.Object<CReplayRecorder>(), nullptr);
    EXPECT_EQ(context.Object<CReplayPlayback>(), nullptr);
    EXPECT_EQ(context.Object<CFrameSync>(), nullptr);
    // The settings and tables the set-up made, published in the case's context.
    ASSERT_NE(context.Object<CGameSettings>(), nullptr);
    ASSERT_NE(context.Object<CSystemInfo>(), nullptr);
    EXPECT_EQ(SETTINGS->m_ScreenWidth, int32_t(kWidth));
    EXPECT_EQ(&context, &m_pGameState->Context());
    EXPECT_FALSE(LeftBehindQueued());
}

}  // namespace
