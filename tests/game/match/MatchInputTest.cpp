// The local keyboard and pass keys made into the frame's commands: the direction keys' run, the
// space key past the command state, the pass to the best-placed team-mate, and the quick
// messages of the number keys.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "data/GameShellServices.h"
#include "game/match/MatchTestSupport.h"
#include "lockstep/FrameSync.h"
#include "platform/Clock.h"
#include "system/InputMap.h"

namespace {

using matchtest::FakeBall;
using matchtest::FakePanel;
using matchtest::FakePlayer;
using matchtest::LoneExchange;
using matchtest::MatchWorld;
using matchtest::TestMode;

class ScriptedKeys : public CMatchKeySource {
public:
    int32_t Trigger(int32_t code) const override {
        const auto found = m_Triggers.find(code);
        return found != m_Triggers.end() ? found->second : 0;
    }
    bool IsHeld(int32_t code) const override { return m_Held.count(code) != 0; }
    std::map<int32_t, int32_t> m_Triggers;
    std::set<int32_t> m_Held;
};

class MatchInput : public ::testing::Test {
protected:
    MatchInput() : mode(MODE_NORMAL) {
        mode.m_Players[0] = &self;
        mode.m_Players[2] = &mate;
        mode.m_Players[1] = &rival;
        mode.m_pBall = &ball;
        mode.m_bStageActive = true;
        mode.Controls().m_pInputMap = &map;
        // A view whose screen right is +x and whose up the screen is +z, in steps of 1.
        map.m_Forward[0] = 1, map.m_Forward[1] = 0, map.m_Forward[2] = 0;
        map.m_Side[0] = 0, map.m_Side[1] = 0, map.m_Side[2] = 1;
        mode.m_pCommandState = new CCommandState();
        mode.Controls().SetKeySource(&keys);
    }
    ~MatchInput() override { mode.Controls().m_pInputMap = nullptr; }

    // One frame of keys: went down, held, came up; the commands it queued as {kind, x, z, flag}.
    std::vector<std::vector<float>> Frame(std::vector<int> down, std::vector<int> held, std::vector<int> up) {
        keys.m_Triggers.clear();
        keys.m_Held.clear();
        for (int code : down) keys.m_Triggers[code] = 2, keys.m_Held.insert(code);
        for (int code : held) keys.m_Held.insert(code);
        for (int code : up) keys.m_Triggers[code] = 1;
        mode.Commands().m_CommandCount = 0;
        const int32_t cursor[2] = {-1, -1};
        mode.Controls().ReadKeyboardInput(cursor);
        mode.Controls().ReadPassInput();
        COMMANDSTATE->Tick();
        return Queued();
    }
    // One frame of mouse buttons (codes 0x100 + button) over a cursor that lies on no ground:
    // the mode has no camera.
    std::vector<std::vector<float>> MouseFrame(std::map<int32_t, int32_t> triggers, std::set<int32_t> held) {
        keys.m_Triggers = std::move(triggers);
        keys.m_Held = std::move(held);
        mode.Commands().m_CommandCount = 0;
        const int32_t cursor[2] = {400, 10};
        mode.Controls().ReadMouseInput(cursor);
        COMMANDSTATE->Tick();
        return Queued();
    }
    // The commands the frame queued as {kind, x, z, flag}.
    std::vector<std::vector<float>> Queued() const {
        std::vector<std::vector<float>> out;
        for (uint8_t i = 0; i < mode.Commands().m_CommandCount; ++i) {
            const CNetCommand& c = mode.Commands().m_Commands[i];
            out.push_back({float(c.m_Type), c.m_Pos[0], c.m_Pos[2], float(c.m_Flag)});
        }
        return out;
    }

    MatchWorld world{MODE_NORMAL};
    TestMode mode;
    FakePlayer self{"self", 0}, mate{"mate", 0}, rival{"rival", 1};
    FakeBall ball;
    CInputBuffers buffers;
    CInputMap map{0, &buffers};
    ScriptedKeys keys;
};

typedef std::vector<std::vector<float>> Commands;

// Right held from input frame 0 to 60 renews its run every sixth input frame of the match,
// however many frames the game shows to each: two reads of the keys to every input frame, one,
// or one to every second to fifth. Where the reads fall on the sixth frames the commands go into
// the same input frames; elsewhere the same commands go a frame or two later. The renewal once
// counted the reads, so that a game showing fewer frames (a loaded machine) renewed the run
// fewer times in the same hold.
TEST_F(MatchInput, AHeldArrowRenewsItsRunEverySixthInputFrameAtAnyFrameRate) {
    LoneExchange exchange(world);
    const struct {
        int reads, frames;  // reads of the keys to so many input frames
    } rates[] = {{2, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}};
    std::map<uint32_t, Commands> steady;
    for (const auto& rate : rates) {
        MatchMode_KeyboardState() = CKeyboardRunState();
        for (int i = 0; i < 60; ++i) COMMANDSTATE->Tick();
        const uint32_t start = exchange.Frame();
        std::map<uint32_t, Commands> byFrame;
        Commands all;
        for (uint32_t frame = 0; frame <= 60; frame += uint32_t(rate.frames)) {
            for (int read = 0; read < rate.reads; ++read) {
                // Right goes down at frame 0 and comes up at 60, each seen by the frame's first read.
                std::vector<int> down, held{205}, up;
                if (read == 0 && frame == 0) down = {205}, held.clear();
                if (frame == 60) held.clear();
                if (read == 0 && frame == 60) up = {205};
                const Commands made = Frame(down, held, up);
                for (const auto& c : made) byFrame[exchange.Frame() - start].push_back(c), all.push_back(c);
            }
            for (int f = 0; f < rate.frames; ++f) exchange.CutFrame();
        }
        const std::string name = std::to_string(rate.reads) + " reads to " + std::to_string(rate.frames);
        // The move, ten renewals (one each sixth frame; the last as the key comes up, where it
        // is no longer held), the stop a step further.
        Commands expected{{0, 1, 0, 0}, {7, 2, 0, 1}};
        for (int i = 0; i < 9; ++i) expected.push_back({7, 1, 0, 1});
        expected.push_back({7, 0, 0, 1});
        expected.push_back({2, 1, 0, 0});
        EXPECT_EQ(all, expected) << name;
        if (6 % rate.frames != 0) continue;
        if (steady.empty()) steady = byFrame;
        EXPECT_EQ(byFrame, steady) << name;
    }
    EXPECT_EQ(steady.size(), 11u) << "the first frame and every sixth";
    EXPECT_EQ(steady.count(6), 1u);
}

TEST_F(MatchInput, DirectionKeysRunAndTheLastReleaseStopsAStepFurther) {
    // Right goes down: a move one step right of the player, then the run's first RunTo from
    // that working point.
    EXPECT_EQ(Frame({205}, {}, {}), (Commands{{0, 1, 0, 0}, {7, 2, 0, 1}}));
    // Held alone nothing changes for five frames; the sixth repeats the RunTo.
    for (int f = 0; f < 5; ++f) EXPECT_EQ(Frame({}, {205}, {}), Commands{}) << f;
    EXPECT_EQ(Frame({}, {205}, {}), (Commands{{7, 1, 0, 1}}));
    // Up joins: the run goes on with both vectors.
    EXPECT_EQ(Frame({200}, {205}, {}), (Commands{{7, 1, 1, 1}}));
    // Right comes up: the run goes on up only.
    EXPECT_EQ(Frame({}, {200}, {205}), Commands{});
    EXPECT_EQ(Frame({}, {200}, {}), (Commands{{7, 0, 1, 1}}));
    // The last release stops one step further along it.
    EXPECT_EQ(Frame({}, {}, {200}), (Commands{{2, 0, 1, 0}}));
    EXPECT_FALSE(MatchMode_KeyboardState().m_bRunning);
}

// The letter keys the key and pad map binds to the directions run the player as the arrows do.
TEST_F(MatchInput, TheMapsLetterKeysRunAsTheArrows) {
    const struct {
        int letter;
        float x, z;
    } cases[] = {{30, -1, 0}, {32, 1, 0}, {17, 0, 1}, {31, 0, -1}};  // A, D, W, S
    for (const auto& c : cases) {
        MatchMode_KeyboardState() = CKeyboardRunState();
        buffers = CInputBuffers();
        buffers.keyTrigger[c.letter] = 2;
        buffers.keyState[c.letter] = true;
        EXPECT_EQ(Frame({}, {}, {}), (Commands{{0, c.x, c.z, 0}, {7, 2 * c.x, 2 * c.z, 1}})) << c.letter;
        buffers.keyTrigger[c.letter] = 1;
        buffers.keyState[c.letter] = false;
        EXPECT_EQ(Frame({}, {}, {}), (Commands{{2, c.x, c.z, 0}})) << c.letter;
        EXPECT_FALSE(MatchMode_KeyboardState().m_bRunning) << c.letter;
        for (int i = 0; i < 60; ++i) COMMANDSTATE->Tick();
    }
}

TEST_F(MatchInput, AReleaseTheKeyboardMissedStillEndsTheRun) {
    Frame({203}, {}, {});
    // No key is held any more, but no release came: the run stops where it is.
    EXPECT_EQ(Frame({}, {}, {}), (Commands{{2, 0, 0, 0}}));
    EXPECT_EQ(MatchMode_KeyboardState().m_HeldCount, 0);
}

// Over the sky a press begins nothing, but a button let go there still ends what its press
// began over the pitch: the charged kick is kicked. The release was once dropped with the
// press, and the player stood charging with the ball for good.
TEST_F(MatchInput, AKickLetGoOverTheSkyIsStillKicked) {
    mode.m_bInputEnabled = true;
    EXPECT_EQ(MouseFrame({{0x101, 2}}, {0x101}), Commands{});
    EXPECT_EQ(MouseFrame({}, {0x101}), Commands{});
    // The kick window its press opened over the pitch.
    mode.Controls().m_KickWindow.Reset(1);
    EXPECT_EQ(MouseFrame({{0x101, 1}}, {}), (Commands{{10, 0, 0, 1}}));
}

// Under the keyboard control the space key's shot at the goal (or tackle) carries no point, so it
// goes whether or not ground lies under the pointer (here none: the mode has no camera); it
// once waited for the pointer to lie over the pitch.
TEST_F(MatchInput, TheSpaceKeyShootsWhereverThePointerIs) {
    EXPECT_EQ(Frame({57}, {}, {}), (Commands{{12, 0, 0, 0}}));
}

TEST_F(MatchInput, APassGoesToTheTeamMateAheadOrFiveUnitsAhead) {
    ball.m_pHolder = &self;
    self.m_Heading = 1.5707964f;  // facing +x
    mate.Place(10, 0, 1);
    EXPECT_EQ(Frame({}, {}, {56}), (Commands{{11, 2, 2, 1}}));  // the mate's slot in every float
    mode.m_Players.erase(2);
    for (int i = 0; i < 60; ++i) COMMANDSTATE->Tick();
    const Commands alone = Frame({}, {}, {184});
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0][0], 11);
    EXPECT_NEAR(alone[0][1], 5.0f, 1e-4f);
    EXPECT_EQ(alone[0][3], 0);
    // Without the ball the key calls for a pass from the holder.
    ball.m_pHolder = &rival;
    for (int i = 0; i < 60; ++i) COMMANDSTATE->Tick();
    EXPECT_EQ(Frame({}, {}, {56}), (Commands{{14, 1, 1, 1}}));
}

TEST_F(MatchInput, TwoQuickMessageKeysSendOnlyTheHigher) {
    // The messages live in the user data folder, where the option page saves them.
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("XDG_DATA_HOME", world.Folder().Path().c_str(), 1);
    keys.m_Triggers = {{3, 1}, {5, 1}};
    mode.Controls().ReadQuickMessages();
    EXPECT_EQ(mode.Controls().m_strLastQuickMessage, u"Thanks!");  // keys 2 and 4 came up: message 4
    // The user's file overrides the texts, in their own encoding; one too long for the page keeps
    // the default.
    world.Write("orvo/short message.ini",
                "[Short Message]\n4=Go left!\n5=\xC3\x80 moi \xE5\x8A\xA0\xE6\xB2\xB9\n6=thirteen char\n");
    const struct {
        int32_t key;
        std::u16string text;
    } cases[] = {{5, u"Go left!"}, {6, u"\u00C0 moi \u52A0\u6CB9"}, {7, GameShell().GetText(3706)}};
    for (const auto& c : cases) {
        keys.m_Triggers = {{c.key, 1}};
        mode.Controls().ReadQuickMessages();
        EXPECT_EQ(mode.Controls().m_strLastQuickMessage, c.text) << c.key;
    }
    if (previous != nullptr)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
