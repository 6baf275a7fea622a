// The game's context: objects publish themselves in the current one, a scope gives a case a
// fresh one and hands the previous one back, and the built-in one stands when none is set.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "lockstep/FrameSync.h"
#include "platform/Clock.h"
#include "state/GameContext.h"
#include "support/LockstepPeers.h"
#include "support/TempFolder.h"

namespace {

struct NullTransport final : CFrameTransport {
    void SendToPeer(int32_t, const uint8_t*, uint32_t) override {}
    void SendToAllPeers(const uint8_t*, uint32_t, uint32_t) override {}
};

// A frame exchange as the game makes one, publishing itself in the current context.
struct Exchange {
    Exchange() : sync(transport, clock, orvotest::WriteThreadMode(folder, 0)) {}
    orvotest::TempFolder folder;
    platform::FakeClock clock{1000};
    NullTransport transport;
    CFrameSync sync;
};

TEST(GameContext, AScopeHidesTheOuterObjectsAndHandsThemBack) {
    CGameContextScope outer;
    auto first = std::make_unique<Exchange>();
    ASSERT_EQ(FRAMESYNC, &first->sync);
    {
        CGameContextScope inner;
        EXPECT_EQ(&OrvoGameContext(), &inner.Context());
        EXPECT_TRUE(inner.Context().Empty());
        EXPECT_EQ(FRAMESYNC, nullptr);
        auto second = std::make_unique<Exchange>();
        EXPECT_EQ(FRAMESYNC, &second->sync);
        EXPECT_EQ(outer.Context().m_FrameSync.Get(), &first->sync);
        second.reset();
        EXPECT_EQ(FRAMESYNC, nullptr);
        EXPECT_TRUE(inner.Context().Empty());
    }
    EXPECT_EQ(&OrvoGameContext(), &outer.Context());
    EXPECT_EQ(FRAMESYNC, &first->sync);
    first.reset();
    EXPECT_TRUE(outer.Context().Empty());
}

TEST(GameContext, TheBuiltInContextStandsWhenNoneIsSet) {
    CGameContext& builtIn = OrvoGameContext();
    CGameContext own;
    EXPECT_EQ(OrvoSetGameContext(&own), &builtIn);
    EXPECT_EQ(&OrvoGameContext(), &own);
    // Null gives the built-in one back, not a null context.
    EXPECT_EQ(OrvoSetGameContext(nullptr), &own);
    EXPECT_EQ(&OrvoGameContext(), &builtIn);
}

TEST(GameContext, EveryMemberCountsAsPublished) {
    // Empty() must see each member: a context that forgot one would let an object of one case
    // pass unnoticed into the next.
    int dummy = 0;
    void* object = &dummy;
    using Member = void (*)(CGameContext&, void*);
    const Member members[] = {
        [](CGameContext& c, void* p) { c.m_Client.Enter(static_cast<CGameClient*>(p)); },
        [](CGameContext& c, void* p) { c.m_Settings.Enter(static_cast<CGameSettings*>(p)); },
        [](CGameContext& c, void* p) { c.m_SystemInfo.Enter(static_cast<CSystemInfo*>(p)); },
        [](CGameContext& c, void* p) { c.m_CommandState.Enter(static_cast<CCommandState*>(p)); },
        [](CGameContext& c, void* p) { c.m_ReplayRecorder.Enter(static_cast<CReplayRecorder*>(p)); },
        [](CGameContext& c, void* p) { c.m_ReplayPlayback.Enter(static_cast<CReplayPlayback*>(p)); },
        [](CGameContext& c, void* p) { c.m_FrameSync.Enter(static_cast<CFrameSync*>(p)); },
        [](CGameContext& c, void* p) { c.m_GameMode.Enter(static_cast<GameMode*>(p)); },
        [](CGameContext& c, void* p) { c.m_PracticeMode.Enter(static_cast<PracticeMode*>(p)); },
        [](CGameContext& c, void* p) { c.m_QuestMode.Enter(static_cast<QuestMode*>(p)); },
        [](CGameContext& c, void* p) { c.m_MissionMode.Enter(static_cast<MissionMode*>(p)); },
        [](CGameContext& c, void* p) { c.m_CountedBuffer.Enter(static_cast<CCountedBuffer*>(p)); },
        [](CGameContext& c, void*) { c.Part<int>() = 1; },
        [](CGameContext& c, void* p) { c.m_pModes[0] = static_cast<CMatchMode*>(p); },
        [](CGameContext& c, void* p) {
            c.m_pModes[CGameContext::kModeTypes - 1] = static_cast<CMatchMode*>(p);
        },
        [](CGameContext& c, void*) { c.m_bSceneStepTrace = true; },
    };
    for (size_t i = 0; i < std::size(members); ++i) {
        CGameContext context;
        EXPECT_TRUE(context.Empty());
        members[i](context, object);
        EXPECT_FALSE(context.Empty()) << "member " << i;
    }
}

}  // namespace
