// The replay stepper stepped frame by frame: simulated frames per logic frame at each speed,
// the recorded commands of every frame handed to the players in order, the scene roots that
// move while paused, and the frame hash of a replay played twice.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Object/OrvoScene.h"
#include "game/match/MatchTestSupport.h"
#include "match/MatchHash.h"
#include "match/ReplayPlayback.h"
#include "system/ReplayRecorder.h"

namespace {

using matchtest::FakePlayer;
using matchtest::MatchWorld;
using matchtest::TestMode;

// A node that counts its updates.
class Counter : public OrvoNode {
public:
    int Update(float time, bool originOnly, bool descend) override {
        ++updates;
        return OrvoNode::Update(time, originOnly, descend);
    }
    int updates = 0;
};

class ReplayStage : public ::testing::Test {
protected:
    ReplayStage() : mode(MODE_NORMAL) {
        SYSTEMINFO->m_IsReplay = true;
        mode.Scene().m_pScene = &scene;
        for (int i = 0; i < 3; ++i) {
            roots[i] = new Counter();
            scene.AddChild(roots[i]);
            mode.Scene().m_pSceneRoots[i] = roots[i];
        }
        mode.m_Players[0] = &self;
        mode.m_bStageActive = true;
        world.Client().m_FrameIndex = 0;
        REPLAYPLAYBACK->Begin();
    }
    ~ReplayStage() override { mode.Scene().m_pScene = nullptr; }
    // Frame f has one control command of type f % 200 for slot 0 and one item use of id f.
    void Record(int frames) {
        SYSTEMINFO->m_IsReplay = false;  // recorded in a live match
        recorder.BeginRecording();
        for (int f = 1; f <= frames; ++f) {
            CNetCommand command;
            const float at[3] = {float(f), 0, 0};
            command.Set(f, f % 200, 0, at, 0);
            recorder.RecordControlCommand(f, command);
            CReplayCommand item;
            item.m_Value = f;
            recorder.RecordItemCommand(f, item);
        }
        // What a loaded replay file gives: the recorder plays.
        recorder.m_ReplayState = CReplayRecorder::REPLAY_PLAYING;
        SYSTEMINFO->m_IsReplay = true;
    }
    std::vector<int> Steps(int speed, int logicFrames) {
        REPLAYPLAYBACK->SetSpeed(speed);
        std::vector<int> indices;
        for (int i = 0; i < logicFrames; ++i) {
            EXPECT_EQ(REPLAYPLAYBACK->Step(), CReplayPlayback::PLAY_PLAYING);
            indices.push_back(world.Client().m_FrameIndex);
        }
        return indices;
    }

    MatchWorld world{MODE_NORMAL};
    CReplayRecorder recorder;
    TestMode mode;
    OrvoScene scene;
    Counter* roots[3] = {};
    FakePlayer self{"self"};
};

TEST_F(ReplayStage, EachSpeedRunsItsNumberOfFramesPerLogicFrame) {
    const struct {
        int speed;
        std::vector<int> indices;
    } cases[] = {
        {0, {0, 0, 0, 1, 1, 1, 1, 2}},        {1, {0, 1, 1, 2, 2, 3, 3, 4}},
        {2, {1, 2, 3, 4, 5, 6, 7, 8}},        {3, {2, 4, 6, 8, 10, 12, 14, 16}},
        {5, {8, 16, 24, 32, 40, 48, 56, 64}}, {9, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        world.Client().m_FrameIndex = 0;
        REPLAYPLAYBACK->m_SubFrame = 0;
        EXPECT_EQ(Steps(c.speed, 8), c.indices) << c.speed;
    }
}

TEST_F(ReplayStage, TheRecordedCommandsOfEachFrameReachThePlayersInOrder) {
    Record(24);
    Steps(5, 3);
    ASSERT_EQ(self.m_Controls.size(), 24u);
    ASSERT_EQ(self.m_Items.size(), 24u);
    for (int f = 1; f <= 24; ++f) {
        EXPECT_EQ(self.m_Controls[size_t(f - 1)].m_Type, f % 200);
        EXPECT_EQ(CUseRecord::Unpack(self.m_Items[size_t(f - 1)].data()).m_Id, f);
    }
    // Nothing is recorded again while it plays back.
    EXPECT_EQ(recorder.GetControlCommands(25), nullptr);
}

TEST_F(ReplayStage, AtSpeedThreeTheFirstRootMovesInTheFirstOfItsTwoUpdatesOnly) {
    Steps(3, 1);
    EXPECT_EQ(roots[0]->updates, 1);
    EXPECT_EQ(roots[1]->updates, 2);
    EXPECT_EQ(roots[2]->updates, 2);
    // The goal sequence holds the third root.
    mode.Scene().BeginGoalSequence();
    Steps(2, 1);
    EXPECT_EQ(roots[2]->updates, 2);
    mode.Scene().StepGoalSequence();
    Steps(2, 1);
    EXPECT_EQ(roots[2]->updates, 3);
}

TEST_F(ReplayStage, PausedOrFrozenOnlyTheFirstRootMovesAndOffTouchesNothing) {
    for (int state : {int(CReplayPlayback::PLAY_PAUSED), int(CReplayPlayback::PLAY_FROZEN)}) {
        REPLAYPLAYBACK->m_PlayState = state;
        const int before[3] = {roots[0]->updates, roots[1]->updates, roots[2]->updates};
        EXPECT_EQ(REPLAYPLAYBACK->Step(), state);
        EXPECT_EQ(world.Client().m_FrameIndex, 0);
        EXPECT_EQ(roots[0]->updates, before[0] + 1);
        EXPECT_EQ(roots[1]->updates, before[1]);
        EXPECT_EQ(roots[2]->updates, before[2]);
    }
    REPLAYPLAYBACK->Stop();
    const int before = roots[0]->updates;
    EXPECT_EQ(REPLAYPLAYBACK->Step(), 0);
    EXPECT_EQ(roots[0]->updates, before);
    REPLAYPLAYBACK->Freeze();
    EXPECT_EQ(REPLAYPLAYBACK->m_Speed, 2);
}

TEST_F(ReplayStage, AReplayPlayedTwiceGivesTheSameFrameHashes) {
    Record(16);
    auto play = [this]() {
        world.Client().m_FrameIndex = 0;
        world.Client().m_nRandomSeed = 77;
        self.m_Controls.clear();
        std::vector<uint64_t> hashes;
        REPLAYPLAYBACK->SetSpeed(2);
        for (int i = 0; i < 16; ++i) {
            const size_t before = self.m_Controls.size();
            REPLAYPLAYBACK->Step();
            // What the players do with their commands decides play: here each command draws.
            for (size_t k = before; k < self.m_Controls.size(); ++k)
                for (int32_t n = 0; n < self.m_Controls[k].m_Type; ++n) Match_Random();
            hashes.push_back(MatchHash_Frame(&world.Client()));
        }
        return hashes;
    };
    const std::vector<uint64_t> first = play();
    const std::vector<uint64_t> second = play();
    EXPECT_EQ(first, second);
    EXPECT_NE(first[0], first[1]);
}

}  // namespace
