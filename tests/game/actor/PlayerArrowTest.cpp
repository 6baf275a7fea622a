// The player's kick arrow, power gauge and marker: the power states and their pictures, the
// blinking at full power, the held direction and the see-through tint.

#include "Object/Orvo2DEntity.h"
#include "actor/Action.h"
#include "actor/PlayerArrow.h"
#include "game/actor/ActorTestSupport.h"

namespace {

using actortest::ActorEngineTest;

class PlayerArrowTest : public ActorEngineTest {
protected:
    void SetUp() override {
        ActorEngineTest::SetUp();
        // Heading 0 is the base the later tests count from: the stored direction and the camera's
        // yaw are both compared with it.
        m_pPlayer = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
        m_pArrow = new CPlayerArrow(m_pPlayer, OrvoString("player_arrow"), OrvoString("player_arrow"));
        Step();
    }
    CPlayer* m_pPlayer = nullptr;
    CPlayerArrow* m_pArrow = nullptr;
};

TEST_F(PlayerArrowTest, ThePowerStateFollowsTheWeakKickLimitAndBlinksAtFullPower) {
    CPowerGauge* gauge = m_pArrow->m_pGauge;
    ASSERT_NE(gauge, nullptr);
    // The gauge hangs on the player and not on the arrow, so it can show while the arrow is
    // hidden.
    EXPECT_EQ(gauge->GetParent(), m_pPlayer);
    const float limit = m_pSettings->GetWeakKickLimit();
    gauge->SetPower(limit * 0.5f);
    EXPECT_EQ(gauge->m_PowerState, 0);
    gauge->SetPower(limit + 0.1f);
    EXPECT_EQ(gauge->m_PowerState, 1);
    // Below full power the length grows in proportion: a power of 0.5 would give 0.65.
    EXPECT_NEAR(gauge->m_fLength, 1.3f * (limit + 0.1f), 1e-6f);
    // At full power: full and strong pictures in turn, the full one at length 1.3.
    int states[4];
    for (int& state : states) {
        // Repeating the same power is what drives the blinking: each call at full power switches
        // the picture, giving 2, 1, 2, 1.
        gauge->SetPower(1.2f);
        state = gauge->m_PowerState;
    }
    EXPECT_EQ(states[0], 2);
    EXPECT_EQ(states[1], 1);
    EXPECT_EQ(states[2], 2);
    EXPECT_EQ(states[3], 1);
    // The fifth call lands on the full picture again. Its length is capped at 1.3, where plain
    // scaling would give 1.3 x 1.2 = 1.56.
    gauge->SetPower(1.2f);
    EXPECT_NEAR(gauge->m_fLength, 1.3f, 1e-6f);
    gauge->SetPower(0.0f);
    EXPECT_EQ(gauge->m_PowerState, 0);
    EXPECT_FLOAT_EQ(gauge->m_fLength, 0.0f);
}

TEST_F(PlayerArrowTest, TheArrowShowsOnlyWhileTheChargeRunsAndTheBallDecidesArrowOrGauge) {
    // Without a charge the arrow is hidden and the weak picture stays.
    Step(2);
    EXPECT_FALSE(m_pArrow->IsRender());
    EXPECT_EQ(m_pArrow->m_PowerState, 0);
    m_pPlayer->StartCharge(OrvoVec3(0.0f, 0.0f, 0.0f), 0);
    Step(2);
    // Slot 2 holds the charge action; the visibility checks below mean nothing unless it is
    // running.
    ASSERT_EQ(m_pPlayer->GetAction(2)->GetState(), CAction::STATE_STEP);
    EXPECT_FALSE(m_pArrow->IsRender());
    EXPECT_TRUE(m_pArrow->m_pGauge->IsRender());
    // The state is set by hand, without a ball: 0 shows the gauge and 1 the arrow.
    m_pPlayer->m_BallState = 1;
    Step();
    EXPECT_TRUE(m_pArrow->IsRender());
    EXPECT_FALSE(m_pArrow->m_pGauge->IsRender());
    // Held by the action lock, neither shows.
    m_pPlayer->m_ActionFlags[0] = 1;
    Step();
    EXPECT_FALSE(m_pArrow->IsRender());
}

TEST_F(PlayerArrowTest, TheArrowKeepsItsDirectionWhileTheActionLockHolds) {
    m_pArrow->Refresh(0);
    EXPECT_FLOAT_EQ(m_pArrow->m_fStoredHeading, m_pPlayer->m_fHeading);
    m_pPlayer->m_ActionFlags[0] = 1;
    m_pPlayer->RotateY(1.0f);
    Step();
    m_pArrow->Refresh(0);
    // The player has turned by 1 rad, but Refresh leaves the stored heading at 0 while the lock is
    // on.
    EXPECT_FLOAT_EQ(m_pArrow->m_fStoredHeading, 0.0f);
    m_pPlayer->m_ActionFlags[0] = 0;
    // With the lock off, a single Refresh catches up with the turn made meanwhile.
    m_pArrow->Refresh(0);
    EXPECT_NEAR(m_pArrow->m_fStoredHeading, 1.0f, 1e-5f);
}

TEST_F(PlayerArrowTest, APlayerChargingIntoTheScreenIsDrawnSeeThrough) {
    m_World.m_bCamera = true;
    m_World.m_fCameraYaw = 20.0f;  // within 30 degrees of the player's heading 0
    // The charge must exceed 10: exactly 10 leaves the player opaque, 10.5 makes it see-through.
    m_pPlayer->m_fCharge = 10.0f;
    m_pArrow->Refresh(0);
    EXPECT_FLOAT_EQ(m_pPlayer->GetColor().a, 1.0f);
    m_pPlayer->m_fCharge = 10.5f;
    m_pArrow->Refresh(0);
    EXPECT_FLOAT_EQ(m_pPlayer->GetColor().a, 0.6f);
    // The charge is still 10.5, but 40 degrees lies outside the 30 degree limit, so the tint goes
    // back to opaque.
    m_World.m_fCameraYaw = 40.0f;
    m_pArrow->Refresh(0);
    EXPECT_FLOAT_EQ(m_pPlayer->GetColor().a, 1.0f);
}

TEST_F(PlayerArrowTest, TheMarkerShowsWhileThePlayerRuns) {
    CPlayerMarkerNode* marker = new CPlayerMarkerNode(m_pRoot, m_pPlayer, OrvoString("play_marker"));
    Step();
    EXPECT_FALSE(marker->IsRender());
    // The control is queued in the inbox, so the run, and with it the marker, appears only once
    // frames are stepped.
    m_pPlayer->Inbox().AddControl(Control(0, 0.0f, 0.0f, 9.0f));
    Step(3);
    EXPECT_EQ(m_pPlayer->m_MoveState, 1);
    EXPECT_TRUE(marker->IsRender());
}

}  // namespace
