// The field player's passes, shots and kicks on the demo pitch with the match ball: the command
// picks the action by the charge and the direction, the clip's moment puts the ball into
// flight with the kick's power, the pass help sends it to the team-mate in the cone, and a
// scripted match of kicks and passes hashes alike frame by frame on every run.

#include <cmath>
#include <map>

#include "game/actor/PlayTestSupport.h"
#include "match/StageData.h"

namespace {

constexpr float kPi = 3.14159265358979f;

class PlayerKickTest : public playtest::PlayerBallTest {
protected:
    // A scripted play of two sides from a fresh start: runs, a charge and a shot, passes, a kick
    // to a player, an attack; the frame hash after every frame.
    std::vector<uint64_t> ScriptedPlay() {
        Match_SeedStandIn(4242);
        m_World.m_Frame = 0;
        delete m_pBall;
        m_pBall = new CBall(m_pRoot, 0.11f, OrvoString("ball.ovm"), OrvoString("eff_ball_shadow"),
                            OrvoVec3(0.0f, 0.0f, 0.0f));
        m_World.m_pBall = m_pBall;
        CPlayer* a = AddPlayer(0, 0, -4.0f, -4.0f, 0.0f, Character(u"A", 1.0f, 60.0f));
        CPlayer* b = AddPlayer(1, 0, 4.0f, 2.0f, 0.0f, Character(u"B", 0.9f, 0.0f));
        CPlayer* c = AddPlayer(2, 1, 0.0f, 6.0f, kPi, Character(u"C", 1.1f, 0.0f));
        m_World.m_pLocal = a;
        std::vector<uint64_t> hashes;
        for (int frame = 0; frame < 400; ++frame) {
            if (frame == 2) m_pBall->ChangeOwner(a);
            if (frame == 5) a->Inbox().AddControl(Control(0, -4.0f, 0.0f, 10.0f));
            if (frame == 20) a->Inbox().AddControl(Control(3));
            if (frame == 30) a->Inbox().AddControl(Control(4, 4.0f, 0.0f, 2.0f, 1));
            if (frame == 40) c->Inbox().AddControl(Control(7, 2.0f, 0.0f, 0.0f));
            if (frame == 60) b->Inbox().AddControl(Control(0, 0.0f, 0.0f, 0.0f));
            if (frame == 120) b->Inbox().AddControl(Control(11, 2.0f, 2.0f, 2.0f, 1));
            if (frame == 150) a->Inbox().AddControl(Control(10, 0.0f, 0.0f, 11.0f, 1));
            if (frame == 200) c->Inbox().AddControl(Control(12));
            if (frame == 260) a->Inbox().AddControl(Control(3));
            if (frame == 280) a->Inbox().AddControl(Control(4, -5.0f, 0.0f, 0.0f, 1));
            Step();
            hashes.push_back(FrameHash());
        }
        for (CPlayer* p : {a, b, c}) Remove(p);
        m_World.m_pLocal = nullptr;
        return hashes;
    }
};

TEST_F(PlayerKickTest, TheReleasePicksTheKickByTheChargeAndTheDirectionOfThePoint) {
    struct Case {
        float charge;
        float angle;  // of the point from the heading (+z), toward +x
        const char* action;
    };
    // Attribute 0 (20) divides passes from shots; below "KickPowerMin" (15) nothing starts. A
    // shot with nothing to turn hands over to its kick in its first frame.
    const Case cases[] = {
        {30.0f, 0.0f, "KickBall"},
        {30.0f, 2.5f, "KickPrepare"},
        {18.0f, 0.0f, "FrontPass"},
        {18.0f, 0.5f, "FrontPass"},
        {18.0f, 0.6f, "RightPass"},
        {18.0f, -0.6f, "LeftPass"},
        {18.0f, kPi / 2.0f + 0.05f, "BackPass"},
        {18.0f, -2.5f, "BackPass"},
        {10.0f, 0.0f, "Breathing"},
    };
    int32_t slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        SCOPED_TRACE(c.angle);
        CPlayer* player = AddPlayer(slot++, 0, 0.0f, 0.0f, 0.0f);
        Step(2);
        GiveBall(*player);
        ASSERT_EQ(player->m_BallState, 1);
        player->m_fCharge = c.charge;
        player->Inbox().AddControl(Control(4, 10.0f * std::sin(c.angle), 0.0f, 10.0f * std::cos(c.angle), 1));
        EXPECT_STREQ(Started(*player).c_str(), c.action);
        Remove(player);
    }
}

TEST_F(PlayerKickTest, AShotLeavesAtTheKickMomentWithThePowerOfTheChargeTowardTheTarget) {
    struct Case {
        float charge;
        float x, z;
    };
    for (const Case& c : {Case{30.0f, 0.0f, 10.0f}, Case{50.0f, 6.0f, 8.0f}}) {
        SCOPED_TRACE(c.charge);
        CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
        Step(2);
        GiveBall(*player);
        player->m_fCharge = c.charge;
        player->Inbox().AddControl(Control(4, c.x, 0.0f, c.z, 1));
        ASSERT_STREQ(Started(*player).c_str(), c.x == 0.0f ? "KickBall" : "KickPrepare");
        // The turn, then the kick clip until its moment ("TaskKickDelay", 24 of 40 frames).
        ASSERT_TRUE(StepUntilKicked(80));
        EXPECT_STREQ(Main(*player), "KickBall");
        EXPECT_EQ(player->m_BallState, 2);
        EXPECT_TRUE(player->m_bJustKicked);
        EXPECT_FLOAT_EQ(player->m_fCharge, 0.0f);
        // Power 0.6 x charge over the ball's weight (5), in units per 1/60 s step.
        EXPECT_NEAR(Speed(), 0.6f * c.charge / 5.0f / 60.0f, 0.03f * 0.6f * c.charge / 5.0f / 60.0f);
        const OrvoVec3 from = m_pBall->m_Position;
        EXPECT_NEAR(FlightHeading(), std::atan2(c.x - from.x, c.z - from.z), 0.02f);
        // The clip ends in "Breathing" and gives the ball control back to cooling down.
        Step(40);
        EXPECT_STREQ(Main(*player), "Breathing");
        EXPECT_STREQ(player->GetAction(1)->GetName(), "Cool");
        Remove(player);
    }
}

TEST_F(PlayerKickTest, APassFliesToTheTeamMateInTheConeAndNotToWhereItWasAimed) {
    struct Case {
        float mateAngle;  // of the team-mate from the heading
        bool helped;
    };
    // "PassAreaLimit" is 0.6 rad about the heading.
    for (const Case& c : {Case{0.3f, true}, Case{-0.55f, true}, Case{0.7f, false}}) {
        SCOPED_TRACE(c.mateAngle);
        CPlayer* passer = AddPlayer(0, 0, 0.0f, -6.0f, 0.0f);
        // Within "PassPowerLimit" (25) of the need 15 x sqrt(2.5).
        CPlayer* mate =
            AddPlayer(1, 0, 2.5f * std::sin(c.mateAngle), -6.0f + 2.5f * std::cos(c.mateAngle), kPi);
        CPlayer* rival = AddPlayer(2, 1, 0.0f, 6.0f, kPi);
        Step(2);
        GiveBall(*passer);
        passer->m_fCharge = 18.0f;
        // Aimed straight ahead: the run target lies on the heading.
        passer->Inbox().AddControl(Control(4, 0.0f, 0.0f, 4.0f, 1));
        ASSERT_STREQ(Started(*passer).c_str(), "FrontPass");
        ASSERT_TRUE(StepUntilKicked(40));
        const OrvoVec3 to = mate->m_Position - passer->m_Position;
        if (c.helped) {
            EXPECT_NEAR(FlightHeading(), std::atan2(to.x, to.z), 0.02f);
            // The charge became what the team-mate needs: 15 x sqrt(its distance).
            EXPECT_NEAR(Speed(), 0.6f * 15.0f * std::sqrt(2.5f) / 5.0f / 60.0f, 0.002f);
        } else {
            EXPECT_NEAR(FlightHeading(), 0.0f, 0.02f);
            EXPECT_NEAR(Speed(), 0.6f * 18.0f / 5.0f / 60.0f, 0.002f);
        }
        for (CPlayer* p : {passer, mate, rival}) Remove(p);
    }
}

TEST_F(PlayerKickTest, AKickToAPlayerHomesOnItAndAKickToNobodyIsIgnored) {
    CPlayer* kicker = AddPlayer(0, 0, 0.0f, -6.0f, 0.0f);
    CPlayer* mate = AddPlayer(3, 0, 4.0f, 2.0f, kPi);
    Step(2);
    GiveBall(*kicker);
    for (float nobody : {7.0f, -3.0f, 1e30f, std::nanf("")}) {
        kicker->Inbox().AddControl(Control(11, nobody, nobody, nobody, 1));
        Step(2);
        EXPECT_STREQ(Main(*kicker), "Breathing") << nobody;
        EXPECT_EQ(m_pBall->m_pPendingTarget, nullptr);
    }
    kicker->Inbox().AddControl(Control(11, 3.0f, 3.0f, 3.0f, 1));
    // "Kick" faces the target at once and hands over to the pass, which launches a homing kick.
    EXPECT_STREQ(Started(*kicker).c_str(), "FrontPass");
    EXPECT_EQ(m_pBall->m_pPendingTarget, mate);
    EXPECT_FLOAT_EQ(kicker->m_vRunTarget[0], 4.0f);
    EXPECT_FLOAT_EQ(kicker->m_vRunTarget[1], 2.0f);
    ASSERT_TRUE(StepUntilKicked(40));
    EXPECT_EQ(m_pBall->m_HomingMode, 1);
    EXPECT_EQ(m_pBall->m_pHomingTarget, mate);
    EXPECT_EQ(kicker->m_nKickKind, 17);
}

TEST_F(PlayerKickTest, AChargedShotWithoutAGoalkeeperAimsAtTheGoalOfTheOtherSide) {
    // A stage of no map (its description is not found) with the two goals of the pitch.
    CStageSetup setup;
    setup.m_ChannelId = 6;
    CStageData stage(setup);
    stage.m_Goals.Clear();
    CStageGoal own, other;
    own.m_Team = 0;
    own.m_PostA = OrvoVec3(-20.0f, 0.0f, -3.0f);
    own.m_PostB = OrvoVec3(-20.0f, 0.0f, 3.0f);
    other.m_Team = 1;
    other.m_PostA = OrvoVec3(20.0f, 0.0f, -3.0f);
    other.m_PostB = OrvoVec3(20.0f, 0.0f, 3.0f);
    stage.m_Goals.Append(own);
    stage.m_Goals.Append(other);
    m_World.m_pStage = &stage;
    // No keeper stands in the world: the aim is measured from the middle of the goal line.
    CPlayer* shooter = AddPlayer(0, 0, 10.0f, 0.0f, kPi / 2.0f);
    Step(2);
    GiveBall(*shooter);
    shooter->m_fCharge = 30.0f;
    shooter->Inbox().AddControl(Control(12));
    EXPECT_STREQ(Started(*shooter).c_str(), "KickBall");
    EXPECT_EQ(shooter->m_nKickKind, 12);
    EXPECT_FLOAT_EQ(shooter->m_vRunTarget[0], 20.0f);
    EXPECT_GE(shooter->m_vRunTarget[1], -3.0f);
    EXPECT_LE(shooter->m_vRunTarget[1], 3.0f);
    m_World.m_pStage = nullptr;
}

TEST_F(PlayerKickTest, TwoRunsOfAScriptedPlayOfKicksAndPassesHashAlikeEveryFrame) {
    const std::vector<uint64_t> first = ScriptedPlay();
    const std::vector<uint64_t> second = ScriptedPlay();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
    EXPECT_NE(first[10], first[200]);
    // Every build computes this same last frame (optimised or not): a change here is a change of
    // what every peer and replay computes.
    EXPECT_EQ(first.back(), 0x2c964c2dc7415373ull) << std::hex << first.back();
}

}  // namespace
