// The game's context: objects enter the context current when they are made and leave that same
// one when they go, whichever is current then; a scope gives a case a fresh context and hands the
// previous one back; the built-in one stands when none is set; what a context makes it frees, and
// a context emptied names nothing.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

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

// What a frame exchange is made over.
struct ExchangeParts {
    orvotest::TempFolder folder;
    platform::FakeClock clock{1000};
    NullTransport transport;
    const std::string settings = orvotest::WriteThreadMode(folder, 0);
};

// A frame exchange as the game makes one, entering the current context.
struct Exchange {
    ExchangeParts parts;
    CFrameSync sync{parts.transport, parts.clock, parts.settings};
};

// An object of a kind the context does not name, which notes under which context it goes.
struct Probe {
    Probe() { entry.Enter(OrvoGameContext().Slot<Probe>(), this); }
    ~Probe() {
        if (freedUnder != nullptr) *freedUnder = &OrvoGameContext();
    }
    CGameContext** freedUnder = nullptr;
    CGameEntry entry;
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
        EXPECT_EQ(outer.Context().Object<CFrameSync>(), &first->sync);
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

// Two contexts, each with a frame exchange of its own: the one made in the first is freed while
// the second (or the built-in one, or its own) is current. Neither context names it afterwards,
// and the second keeps its own, whether the test or the context made the first.
TEST(GameContext, AFrameExchangeFreedUnderAnotherContextLeavesNeitherNamingIt) {
    enum class Current { Other, Own, BuiltIn };
    const struct {
        bool madeByContext;
        Current freedUnder;
    } cases[] = {
        {false, Current::Other}, {false, Current::BuiltIn}, {false, Current::Own},
        {true, Current::Other},  {true, Current::BuiltIn},  {true, Current::Own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "made by the context " << c.madeByContext << ", freed under " << int(c.freedUnder));
        CGameContext first, second;
        ExchangeParts parts;
        std::unique_ptr<Exchange> own;
        CGameContext* const before = OrvoSetGameContext(&first);
        CFrameSync* made = nullptr;
        if (c.madeByContext) {
            // The context makes it under itself, whichever is current.
            OrvoSetGameContext(&second);
            made = first.Make<CFrameSync>(parts.transport, parts.clock, parts.settings);
        } else {
            own = std::make_unique<Exchange>();
            made = &own->sync;
        }
        ASSERT_EQ(first.Object<CFrameSync>(), made);
        OrvoSetGameContext(&second);
        Exchange secondsOwn;
        ASSERT_EQ(second.Object<CFrameSync>(), &secondsOwn.sync);
        ASSERT_EQ(first.Object<CFrameSync>(), made);

        OrvoSetGameContext(c.freedUnder == Current::Other ? &second
                           : c.freedUnder == Current::Own ? &first
                                                          : nullptr);
        if (c.madeByContext)
            first.Drop<CFrameSync>();
        else
            own.reset();
        EXPECT_EQ(first.Object<CFrameSync>(), nullptr);
        EXPECT_EQ(second.Object<CFrameSync>(), &secondsOwn.sync);
        EXPECT_EQ(OrvoGameContext().Object<CFrameSync>(),
                  c.freedUnder == Current::Other ? &secondsOwn.sync : nullptr);
        OrvoSetGameContext(before);
    }
}

// A frame exchange made while another is current stands by: it does not take the slot, and the
// slot never names it, not even after the first has gone.
TEST(GameContext, ASecondFrameExchangeStandsByWithoutTakingTheSlot) {
    CGameContextScope scope;
    auto first = std::make_unique<Exchange>();
    auto second = std::make_unique<Exchange>();
    EXPECT_EQ(FRAMESYNC, &first->sync);
    first.reset();
    EXPECT_EQ(FRAMESYNC, nullptr);
    second.reset();
    EXPECT_TRUE(scope.Context().Empty());
}

// A stand-in for an object of a kind the test does not make: only its address is ever used.
alignas(16) unsigned char g_StandIn[16];

// Every named slot counts for Empty, and DropAll leaves each naming nothing: a context that
// missed one would let an object of one case pass into the next.
template <size_t... I>
void ExpectEverySlotEmptied(std::index_sequence<I...>) {
    (
        [] {
            using Object = typename std::tuple_element_t<I, CGameContext::CNamedSlots>::Object;
            CGameContext context;
            ASSERT_TRUE(context.Empty());
            context.Slot<Object>().Set(reinterpret_cast<Object*>(g_StandIn));
            EXPECT_FALSE(context.Empty()) << "slot " << I;
            context.DropAll();
            EXPECT_EQ(context.Object<Object>(), nullptr) << "slot " << I;
            EXPECT_TRUE(context.Empty()) << "slot " << I;
        }(),
        ...);
}

TEST(GameContext, EverySlotCountsForEmptyAndDropAllEmptiesIt) {
    ExpectEverySlotEmptied(std::make_index_sequence<std::tuple_size_v<CGameContext::CNamedSlots>>());
    // The rest of the context: a part, the modes' table at both ends (DropAll frees or empties
    // each), and the trace switch (a setting, which DropAll keeps).
    using Member = void (*)(CGameContext&);
    const struct {
        Member set;
        bool dropped;
    } members[] = {
        {[](CGameContext& c) { c.Part<int>() = 1; }, true},
        {[](CGameContext& c) { c.m_Modes[0].Set(reinterpret_cast<CMatchMode*>(g_StandIn)); }, true},
        {[](CGameContext& c) {
             c.m_Modes[CGameContext::kModeTypes - 1].Set(reinterpret_cast<CMatchMode*>(g_StandIn));
         },
         true},
        {[](CGameContext& c) { c.m_bSceneStepTrace = true; }, false},
    };
    for (size_t i = 0; i < std::size(members); ++i) {
        CGameContext context;
        members[i].set(context);
        EXPECT_FALSE(context.Empty()) << "member " << i;
        context.DropAll();
        EXPECT_EQ(context.Empty(), members[i].dropped) << "member " << i;
    }
}

// What the context makes it owns: made with the context current, entered there only, freed on
// Drop or with the context (current meanwhile), and made again in place of the first.
TEST(GameContext, WhatTheContextMakesItFreesUnderItself) {
    CGameContext* freedUnder = nullptr;
    CGameContext other;
    auto owner = std::make_unique<CGameContext>();
    CGameContext* const address = owner.get();
    {
        CGameContext& context = *owner;
        CGameContext* const before = OrvoSetGameContext(&other);
        Probe* first = context.Make<Probe>();
        first->freedUnder = &freedUnder;
        EXPECT_EQ(context.Object<Probe>(), first);
        EXPECT_EQ(other.FindPart<CGameSlot<Probe>>(), nullptr);
        EXPECT_TRUE(context.Slot<Probe>().Owns());

        Probe* second = context.Make<Probe>();
        EXPECT_EQ(freedUnder, &context);
        EXPECT_EQ(context.Object<Probe>(), second);
        freedUnder = nullptr;
        second->freedUnder = &freedUnder;
        context.Drop<Probe>();
        EXPECT_EQ(freedUnder, &context);
        EXPECT_EQ(context.Object<Probe>(), nullptr);
        EXPECT_EQ(&OrvoGameContext(), &other);

        freedUnder = nullptr;
        context.Make<Probe>()->freedUnder = &freedUnder;
        OrvoSetGameContext(before);
    }
    owner.reset();
    EXPECT_EQ(freedUnder, address);
    EXPECT_TRUE(other.Empty());
}

// An object that outlives its context (a test's own, kept past its case) is let go by the
// context's slots: it leaves nothing when it goes, and a later context does not name it.
TEST(GameContext, AnObjectThatOutlivesItsContextIsLetGo) {
    std::unique_ptr<Probe> kept;
    {
        CGameContextScope scope;
        kept = std::make_unique<Probe>();
        EXPECT_TRUE(kept->entry.Entered());
        EXPECT_EQ(OrvoGameContext().Object<Probe>(), kept.get());
    }
    EXPECT_FALSE(kept->entry.Entered());
    CGameContextScope later;
    EXPECT_EQ(OrvoGameContext().Object<Probe>(), nullptr);
    kept.reset();
    EXPECT_TRUE(later.Context().Empty());
}

}  // namespace
