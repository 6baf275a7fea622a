// The game's effect nodes playing an effect read from a file: every frame on a fast processor,
// every third frame with three frames' time on a slow one; and the follow node, which clears
// its owner's variable however it goes.

#include <vector>

#include "game/system/GameEffectFixture.h"
#include "system/FollowEffectNode.h"
#include "system/GameEffectNode.h"

namespace scenetest {
namespace {

// A child that records the time of each update that reaches it.
class TimeProbe : public OrvoNode {
public:
    explicit TimeProbe(std::vector<float>* times) : m_pTimes(times) {}
    int Update(float time, bool originOnly, bool descend) override {
        m_pTimes->push_back(time);
        return OrvoNode::Update(time, originOnly, descend);
    }

private:
    std::vector<float>* m_pTimes;
};

using GameEffects = GameEffectFixture;

TEST_F(GameEffects, AFastProcessorUpdatesEveryFrameAndASlowOneEveryThirdWithThreeFramesTime) {
    const struct {
        bool fast;
        std::vector<float> times;         // what reaches the node's children
        std::vector<unsigned int> alive;  // particles after each frame
        std::vector<int> skip;            // updates left to skip after each frame
    } cases[] = {
        {true, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, {2, 3, 1, 0, 0, 0}, {2, 2, 2, 2, 2, 2}},
        {false, {0.75f, 0.75f}, {0, 0, 4, 4, 4, 0}, {1, 0, 2, 1, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fast ? "fast" : "slow");
        speed.fast = c.fast;
        std::vector<float> times;
        CGameEffectNode* node = new CGameEffectNode(OrvoString("sparks"), false);
        ASSERT_TRUE(node->IsEffectInstalled());
        EXPECT_NE(OrvoEffectNode::DynamicCast(node), nullptr);
        *node << new TimeProbe(&times);
        *holder << node;
        EXPECT_EQ(node->GetFrameSkip(), 2);
        for (size_t frame = 0; frame < c.alive.size(); ++frame) {
            Step(0.25f);
            EXPECT_EQ(LiveParticles(node), c.alive[frame]) << "frame " << frame + 1;
            EXPECT_EQ(node->GetFrameSkip(), c.skip[frame]) << "frame " << frame + 1;
        }
        EXPECT_EQ(times, c.times);
        EXPECT_EQ(node->GetSkippedTime(), 0.0f);
        delete node;
    }
}

TEST_F(GameEffects, ASkippedUpdateReturnsZeroAndGathersItsTime) {
    CGameEffectNode* node = new CGameEffectNode(OrvoString("sparks"), false);
    *holder << node;
    EXPECT_EQ(node->Update(0.125f, false, true), 0);
    EXPECT_EQ(node->Update(0.25f, false, true), 0);
    EXPECT_EQ(node->GetSkippedTime(), 0.375f);
    EXPECT_EQ(LiveParticles(node), 0u);
    // The processor is found fast in the meantime: the next update runs at once, with the
    // time still gathered.
    speed.fast = true;
    node->Update(0.125f, false, true);
    EXPECT_EQ(node->GetSkippedTime(), 0.0f);
    EXPECT_EQ(LiveParticles(node), 3u);  // half a second of emission
}

TEST_F(GameEffects, ANodeWithTheRemovalFlagGoesAfterItsEffectOnBothProcessors) {
    // Fast: the emitter ends in the 5th frame and the node goes in the 6th. Slow: the node's
    // own updates fall on every third frame, each with 0.75 seconds; the emitter is spent after
    // the first, its particles die in the second, the emitter goes in the third and the node in
    // the fourth, on frame 12.
    const struct {
        bool fast;
        int frames;
    } cases[] = {{true, 6}, {false, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fast ? "fast" : "slow");
        speed.fast = c.fast;
        CFollowEffectNode* owned = nullptr;
        owned = new CFollowEffectNode(&owned, OrvoString("sparks"), true);
        *holder << owned;
        int frames = 0;
        while (owned != nullptr && frames < 20) {
            Step(0.25f);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(owned, nullptr);
        EXPECT_EQ(holder->GetChildNum(), 0u);
    }
}

TEST_F(GameEffects, AFollowNodeClearsItsOwnersVariableHoweverItGoes) {
    speed.fast = true;
    OrvoNode* parent = new OrvoNode(OrvoString("player"));
    *holder << parent;

    // Deleted by its owner.
    CFollowEffectNode* effect = nullptr;
    effect = new CFollowEffectNode(&effect, OrvoString("sparks"), false);
    *parent << effect;
    EXPECT_EQ(effect->GetOwnerVariable(), &effect);
    delete effect;
    EXPECT_EQ(effect, nullptr);

    // Taken along with its parent.
    CFollowEffectNode* ballPoint = nullptr;
    ballPoint = new CFollowEffectNode(&ballPoint, OrvoString("sparks"), true);
    *parent << ballPoint;
    Step(0.25f);
    EXPECT_EQ(LiveParticles(ballPoint), 2u);
    delete parent;
    EXPECT_EQ(ballPoint, nullptr);

    // A variable the owner has already given to a newer node keeps it.
    CFollowEffectNode* current = nullptr;
    current = new CFollowEffectNode(&current, OrvoString("sparks"), false);
    CFollowEffectNode* older = current;
    current = new CFollowEffectNode(&current, OrvoString("sparks"), false);
    delete older;
    EXPECT_NE(current, nullptr);
    delete current;
    EXPECT_EQ(current, nullptr);

    // No variable at all, and an effect that is not there: nothing to clear, nothing played.
    CFollowEffectNode* loose = new CFollowEffectNode(nullptr, OrvoString("no-such-effect"), true);
    EXPECT_FALSE(loose->IsEffectInstalled());
    *holder << loose;
    Step(0.25f);
    EXPECT_EQ(holder->GetChildNum(), 1u);
    delete loose;
}

}  // namespace
}  // namespace scenetest
