// A whole headless match on the demo pitch whose six computer-controlled players are steered by
// the AI's agents (the controller installed behind the modes' seam): the players move, and
// every frame's hash repeats in a second run.

#include <vector>

#include "ai/AIControler.h"
#include "ai/AIMatchAI.h"
#include "game/modes/ModesTestSupport.h"

namespace {

using modestest::ModesEngineTest;

class AIHeadlessMatch : public ModesEngineTest {
protected:
    CHeadlessResult Play(std::vector<uint64_t>& hashes) {
        CHeadlessOptions options;
        options.m_Seconds = 20;
        options.m_bHalfTimeBreak = false;
        options.m_OnFrame = [&hashes](int32_t, uint64_t hash) { hashes.push_back(hash); };
        return HeadlessMatch_Play(options);
    }
    void TearDown() override {
        SetMatchAI(nullptr);
        ModesEngineTest::TearDown();
    }
};

TEST_F(AIHeadlessMatch, TheAgentsSteerTheComputerPlayersAlikeInEveryRun) {
    AI_InstallMatchAI();
    std::vector<uint64_t> first, second;
    const CHeadlessResult result = Play(first);
    ASSERT_TRUE(result.m_bBuilt);
    EXPECT_TRUE(result.m_bFinished);
    EXPECT_EQ(result.m_Players, 6);
    EXPECT_GT(result.m_fPlayerRange, 2.0f);
    // The stage's release left the controller nothing of it.
    EXPECT_TRUE(CAIControler::GetInstance().m_HomeList.empty());
    EXPECT_EQ(CAIControler::GetInstance().m_pBall, nullptr);
    Play(second);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
    // Without the AI the players run otherwise: the agents did steer them.
    SetMatchAI(nullptr);
    std::vector<uint64_t> scripted;
    EXPECT_NE(Play(scripted).m_fPlayerRange, result.m_fPlayerRange);
}

}  // namespace
