// A player on the generated pitch under the fixed logic step: walking, sprinting and aiming move
// it by the root motion of the figure's clips, the walls stop it, and the frame hash of two runs
// of one scripted sequence is the same frame by frame.

#include <cmath>

#include "actor/Action.h"
#include "game/actor/ActorTestSupport.h"

namespace {

using actortest::ActorEngineTest;
using actortest::DemoClip;

class PlayerMovementTest : public ActorEngineTest {
protected:
    // The distance the running clip carries the figure in one frame at clip speed 1.
    static float RunStep() {
        const demo::ClipInfo& running = DemoClip("running");
        return running.rootTravel / running.frames;
    }
    // Lets the fade into the running clip settle and the run get under way.
    void SettleRun(CPlayer& player, float x, float z) {
        player.Inbox().AddControl(Control(0, x, 0.0f, z));
        Step(12);
    }
};

TEST_F(PlayerMovementTest, AStandingPlayerBreathesOnTheGroundAtItsStartPoint) {
    CPlayer* player = AddPlayer(0, 0, 2.0f, -3.0f, 0.0f);
    Step(5);
    ASSERT_NE(player->GetAction(0), nullptr);
    EXPECT_STREQ(player->GetAction(0)->GetName(), "Breathing");
    EXPECT_STREQ(player->GetAction(1)->GetName(), "GetBall");
    EXPECT_STREQ(player->GetAction(2)->GetName(), "Power");
    EXPECT_EQ(player->GetAction(2)->GetState(), CAction::STATE_SUSPENDED);
    EXPECT_NEAR(player->m_Position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(player->m_Position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(player->m_Position.z, -3.0f, 1e-5f);
    EXPECT_EQ(player->m_nCommandMask, 0x60000u);
    EXPECT_EQ(player->m_MoveState, 0);
}

TEST_F(PlayerMovementTest, WalkingMovesByTheRunningClipsRootMotionTimesTheRunningSpeed) {
    for (float speed : {1.0f, 0.5f}) {
        SCOPED_TRACE(speed);
        CPlayer* player =
            AddPlayer(int32_t(m_World.m_Players.size()), 0, -10.0f, -8.0f, 0.0f, Character(u"Walker", speed));
        SettleRun(*player, -10.0f, 10.0f);
        EXPECT_STREQ(player->GetAction(0)->GetName(), "Running");
        EXPECT_EQ(player->m_MoveState, 1);
        EXPECT_EQ(player->m_nCommandMask, 0x70000u);
        for (int frame = 0; frame < 30; ++frame) {
            const OrvoVec3 before = player->m_Position;
            Step();
            EXPECT_NEAR(player->m_Position.z - before.z, RunStep() * speed, 1e-5f) << frame;
            EXPECT_NEAR(player->m_Position.x - before.x, 0.0f, 1e-5f) << frame;
            EXPECT_NEAR(player->m_Position.y, 0.0f, 1e-5f);
        }
        m_World.m_Players.erase(player->GetSlot());
        delete player;
    }
}

TEST_F(PlayerMovementTest, SprintingRunsFifteenPercentFasterWhileFuryLastsAndSpendsIt) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, -10.0f, 0.0f, Character(u"Sprinter", 1.0f, 30.0f));
    SettleRun(*player, 0.0f, 10.0f);
    player->Inbox().AddControl(Control(5));
    Step();
    ASSERT_FLOAT_EQ(player->m_fSpeedScale, 1.15f);
    Step(2);
    for (int frame = 0; frame < 20; ++frame) {
        const OrvoVec3 before = player->m_Position;
        const float fury = player->m_fFury;
        Step();
        if (fury > 18.0f) {
            EXPECT_NEAR(player->m_Position.z - before.z, RunStep() * 1.15f, 1e-5f) << frame;
            EXPECT_NEAR(fury - player->m_fFury, 18.0f * kFrame, 1e-4f) << frame;
        }
    }
    // Below 18 fury the sprint has run out: the clip runs at the running speed again.
    while (player->m_fFury > 18.0f) Step();
    Step(2);
    const OrvoVec3 before = player->m_Position;
    Step();
    EXPECT_NEAR(player->m_Position.z - before.z, RunStep(), 1e-5f);
    player->Inbox().AddControl(Control(6));
    Step();
    EXPECT_FLOAT_EQ(player->m_fSpeedScale, 1.0f);
}

TEST_F(PlayerMovementTest, RunningTurnsAThirdOfTheWayEachFrameAndFacesItsTarget) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    player->Inbox().AddControl(Control(0, 10.0f, 0.0f, 0.0f));
    // The command's frame queues the run; the run's first frame turns by a third of the angle,
    // which the next frame reads back from the node.
    Step(3);
    float previous = player->m_fHeading;
    EXPECT_NEAR(previous, 3.14159265f / 6.0f, 1e-4f);
    Step();
    EXPECT_NEAR(player->m_fHeading - previous, (3.14159265f / 2.0f - previous) / 3.0f, 1e-3f);
    Step(20);
    EXPECT_NEAR(player->m_fHeading, 3.14159265f / 2.0f, 1e-4f);
    // Facing +x, the root motion now carries the player along +x.
    const OrvoVec3 before = player->m_Position;
    Step();
    EXPECT_NEAR(player->m_Position.x - before.x, RunStep(), 1e-4f);
    EXPECT_NEAR(player->m_Position.z - before.z, 0.0f, 1e-4f);
}

TEST_F(PlayerMovementTest, AimingTakesTheHeadingOfThePointAndTurningFacesItAtOnce) {
    CPlayer* player = AddPlayer(0, 0, 1.0f, 1.0f, 0.0f);
    Step();
    player->Inbox().AddControl(Control(1, 1.0f, 0.0f, -5.0f));
    Step();
    EXPECT_NEAR(std::fabs(player->m_fLookHeading), 3.14159265f, 1e-5f);
    player->Inbox().AddControl(Control(9, 4.0f, 0.0f, 1.0f));
    Step(2);
    EXPECT_NEAR(player->m_fHeading, 3.14159265f / 2.0f, 1e-4f);
    EXPECT_STREQ(player->GetAction(0)->GetName(), "Breathing");
    EXPECT_NEAR(player->m_Position.x, 1.0f, 1e-4f);
}

TEST_F(PlayerMovementTest, ARunEndsAtItsTargetAndAStopHoldsThePlayerWhereItIs) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    player->Inbox().AddControl(Control(7, 0.0f, 0.0f, 3.0f));
    Step(2);
    EXPECT_STREQ(player->GetAction(0)->GetName(), "Running");
    int frames = 0;
    while (OrvoString(player->GetAction(0)->GetName()).Cmp("Running") == 0 && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_STREQ(player->GetAction(0)->GetName(), "Breathing");
    // Within sqrt(0.8) of the target the run stops.
    const float dz = 3.0f - player->m_Position.z;
    EXPECT_LT(dz * dz, 0.8f + 0.1f);
    player->Inbox().AddControl(Control(0, 0.0f, 0.0f, 20.0f));
    Step(5);
    player->Inbox().AddControl(Control(2));
    Step(2);
    EXPECT_STREQ(player->GetAction(0)->GetName(), "Breathing");
}

TEST_F(PlayerMovementTest, AWallStopsARunningPlayerAndPushesItOutOfTheWall) {
    CPlayer* player = AddPlayer(0, 0, 5.0f, 8.0f, 0.0f);
    player->Inbox().AddControl(Control(0, 5.0f, 0.0f, 30.0f));
    Step(200);
    // The wall stands at z = 12; the player's body disc (radius 0.5) stays in front of it.
    EXPECT_LT(player->m_Position.z, 12.0f);
    EXPECT_GT(player->m_Position.z, 11.0f);
    EXPECT_NEAR(player->m_Position.x, 5.0f, 1e-3f);
    EXPECT_STREQ(player->GetAction(0)->GetName(), "Running");
}

TEST_F(PlayerMovementTest, TwoRunsOfOneSequenceGiveTheSameHashEveryFrame) {
    auto run = [this]() {
        Match_SeedStandIn(99);
        m_World.m_Frame = 0;
        CPlayer* a = AddPlayer(0, 0, -4.0f, -4.0f, 0.0f, Character(u"A", 1.0f, 40.0f));
        CPlayer* b = AddPlayer(1, 1, 4.0f, 4.0f, 3.0f, Character(u"B", 0.9f, 0.0f));
        m_World.m_pLocal = a;
        std::vector<uint64_t> hashes;
        for (int frame = 0; frame < 240; ++frame) {
            if (frame == 3) a->Inbox().AddControl(Control(0, 8.0f, 0.0f, 11.0f));
            if (frame == 10) a->Inbox().AddControl(Control(5));
            if (frame == 20) b->Inbox().AddControl(Control(7, -6.0f, 0.0f, -2.0f));
            if (frame == 60) a->Inbox().AddControl(Control(1, 0.0f, 0.0f, 0.0f));
            if (frame == 90) b->Inbox().AddControl(Control(0, 19.0f, 0.0f, -30.0f));
            if (frame == 120) a->Inbox().AddControl(Control(13, 2.4f));
            if (frame == 150) a->Inbox().AddControl(Control(2));
            Step();
            hashes.push_back(FrameHash());
        }
        for (auto& entry : m_World.m_Players) delete entry.second;
        m_World.m_Players.clear();
        m_World.m_pLocal = nullptr;
        return hashes;
    };
    const std::vector<uint64_t> first = run();
    const std::vector<uint64_t> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "frame " << i;
    // The hash follows play: the frames of a run do not all hash alike.
    EXPECT_NE(first[5], first[100]);
    // Every build computes this same last frame (optimised or not): a change here is a change of
    // what every peer and replay computes.
    EXPECT_EQ(first.back(), 0xaa8fa1f147b331d8ull) << std::hex << first.back();
}

}  // namespace
