// The player against the generated pitch: the walls push it out, pushes of one direction count
// once, the ground holds it, and a moving point hits its body as a cylinder.

#include <cmath>
#include <memory>

#include "actor/Action.h"
#include "game/actor/ActorTestSupport.h"

namespace {

using actortest::ActorEngineTest;

using PlayerCollisionTest = ActorEngineTest;

std::unique_ptr<ActorImpulse> Impulse(float x, float z, float depth) {
    auto impulse = std::make_unique<ActorImpulse>();
    impulse->m_Direction = OrvoVec3(x, 0.0f, z);
    impulse->m_fMagnitude = depth;
    return impulse;
}

TEST_F(PlayerCollisionTest, PushesOfOneDirectionCountOnceAndThoseAlongTheMoveNotAtAll) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    player->Body().QueueImpulse(Impulse(0.0f, -1.0f, 0.1f));
    player->Body().QueueImpulse(Impulse(0.0f, -1.0f, 0.3f));
    player->Body().QueueImpulse(Impulse(0.0f, -1.0f, 0.2f));
    player->Body().QueueImpulse(Impulse(-1.0f, 0.0f, 0.05f));
    ASSERT_EQ(player->Body().m_Impulses.size(), 2u);
    EXPECT_FLOAT_EQ(player->Body().m_Impulses[0]->m_fMagnitude, 0.3f);
    player->Body().ApplyImpulses();
    EXPECT_TRUE(player->Body().m_Impulses.empty());
    EXPECT_NEAR(player->GetPosition().z, -0.3f, 1e-6f);
    EXPECT_NEAR(player->GetPosition().x, -0.05f, 1e-6f);
    EXPECT_NEAR(player->m_Position.z, -0.3f, 1e-6f);
    EXPECT_NEAR(player->m_PrevPosition.z, -0.3f, 1e-6f);
    // A player already moving along the push gets none.
    player->m_PrevPosition = OrvoVec3(0.0f, 0.0f, 0.0f);
    player->m_Position = OrvoVec3(0.0f, 0.0f, -0.1f);
    player->Body().QueueImpulse(Impulse(0.0f, -1.0f, 0.2f));
    EXPECT_TRUE(player->Body().m_Impulses.empty());
}

TEST_F(PlayerCollisionTest, APlayerInAWallIsPushedOutAndOneWalkingAwayIsNot) {
    CPlayer* player = AddPlayer(0, 0, 4.0f, 11.8f, 0.0f);
    Step();
    // The body disc (radius 0.5) reaches 0.3 into the wall at z = 12.
    EXPECT_NEAR(player->m_Position.z + 0.5f, 12.0f, 2e-3f);
    EXPECT_NEAR(player->m_Position.x, 4.0f, 1e-4f);
    // Running back off the wall it moves by the clip alone.
    player->Inbox().AddControl(Control(0, 4.0f, 0.0f, -10.0f));
    Step(40);
    const OrvoVec3 before = player->m_Position;
    Step();
    EXPECT_NEAR(before.z - player->m_Position.z, actortest::DemoClip("running").rootTravel / 40.0f, 1e-4f);
}

TEST_F(PlayerCollisionTest, WithoutACollisionMapThePlayerKeepsItsHeightAndIsNeverPushed) {
    m_World.m_Map.SetNull();
    CPlayer* player = AddPlayer(0, 0, 4.0f, 11.8f, 0.0f);
    player->Translate(0.0f, 0.7f, 0.0f);
    Step(5);
    EXPECT_NEAR(player->m_Position.y, 0.7f, 1e-5f);
    EXPECT_NEAR(player->m_Position.z, 11.8f, 1e-5f);
    EXPECT_FALSE(player->Body().CollideWithMap());
}

TEST_F(PlayerCollisionTest, TheGroundProbeTakesTheNearestSurfaceWithinTen) {
    CPlayer* player = AddPlayer(0, 0, 1.0f, 1.0f, 0.0f);
    player->Translate(0.0f, 0.4f, 0.0f);
    // The first calls of a team-0 player do not probe.
    player->m_nGroundTick = 0;
    player->SnapToGround();
    player->SnapToGround();
    EXPECT_NEAR(player->GetPosition().y, 0.4f, 1e-6f);
    player->SnapToGround();
    EXPECT_NEAR(player->GetPosition().y, 0.0f, 1e-5f);
    // A surface 10 or more below is no ground.
    player->Translate(0.0f, 10.5f, 0.0f);
    player->SnapToGround();
    EXPECT_NEAR(player->GetPosition().y, 10.5f, 1e-5f);
}

TEST_F(PlayerCollisionTest, FollowingTheGroundLetsAPlayerHighAboveItFall) {
    CPlayer* player = AddPlayer(0, 0, 1.0f, 1.0f, 0.0f);
    player->Translate(0.0f, 5.0f, 0.0f);
    Step();
    player->Body().m_bStepCollision = false;
    player->m_nGroundTick = 2;
    player->Body().UpdateBodyShapes();
    player->Body().FollowGround();
    EXPECT_NEAR(player->m_Impulse.y, -m_pSettings->GetGravity(), 1e-7f);
    // Near the ground it stands on it and the fall ends.
    player->m_Impulse = OrvoVec3(0.0f, 0.0f, 0.0f);
    player->Identity();
    player->Translate(1.0f, 0.5f, 1.0f);
    player->UpdatePositionFromNode();
    player->Body().UpdateBodyShapes();
    player->m_nGroundTick = 2;
    player->m_Impulse = OrvoVec3(0.0f, -0.1f, 0.0f);
    player->Body().FollowGround();
    EXPECT_EQ(player->m_Impulse.y, 0.0f);
    EXPECT_NEAR(player->GetPosition().y, 0.0f, 1e-5f);
}

TEST_F(PlayerCollisionTest, AMovingPointHitsTheBodyCylinder) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    Step();
    struct CCase {
        OrvoVec3 m_From, m_To;
        bool m_bHit;
        float m_T;
    };
    const CCase cases[] = {
        {{0.1f, 0.5f, 0.1f}, {-0.1f, 0.6f, 0.0f}, true, 0.0f},         // both ends inside
        {{-2.0f, 2.0f, 0.0f}, {2.0f, 2.0f, 0.0f}, false, 0.0f},        // above the body
        {{-2.0f, 0.6f, 0.0f}, {2.0f, 0.6f, 0.0f}, true, 1.3f / 4.0f},  // through it
        {{-2.0f, 0.6f, 2.0f}, {2.0f, 0.6f, 2.0f}, false, 0.0f},        // beside it
        {{0.2f, 3.0f, 0.0f}, {0.2f, -1.0f, 0.0f}, false, 0.0f},        // no move across the ground
        {{0.2f, 0.5f, 0.0f}, {0.2f, 0.5f, 0.0f}, false, 0.0f},         // no move at all
    };
    for (const CCase& c : cases) {
        float t = -1.0f;
        const bool hit = player->Body().SegmentHitsBody(c.m_From, c.m_To, &t);
        EXPECT_EQ(hit, c.m_bHit) << c.m_From.x << " " << c.m_From.y;
        EXPECT_FALSE(std::isnan(t));
        if (hit) {
            EXPECT_NEAR(t, c.m_T, 1e-4f);
        }
    }
    EXPECT_TRUE(player->Body().SetBodyRadius(0.8f));
    EXPECT_FLOAT_EQ(player->Body().m_fBodyRadius, 0.8f);
    EXPECT_TRUE(
        player->Body().SegmentHitsBody(OrvoVec3(-2.0f, 0.6f, 0.9f), OrvoVec3(2.0f, 0.6f, 0.9f), nullptr));
}

}  // namespace
