// The ball on the demo pitch: a kick's launch by its kind's table, power and angle, and its
// flight under drag and gravity in fixed steps; bounces off the ground and the walls by their
// materials; goals scored and refused at the mouth, the posts and the bar, and by a ball carried
// across the line; the stage that keeps the ball (its walls up to a ceiling, above the bar, the
// net from both sides, a ball pressed against the boards); the idle and out-of-reach resets; and
// the frame hash of a scripted run, the same in two runs and in every build.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo/DemoData.h"
#include "game/actor/BallTestSupport.h"

namespace {

using balltest::BallEngineTest;

constexpr float kPi = 3.14159265358979f;

class BallTest : public BallEngineTest {
protected:
    void SetUp() override {
        m_SavedConfig = GameConfigTable();
        BallEngineTest::SetUp();
        if (HasFatalFailure()) return;
        // Elevation in degrees = a x power + b, per launch table.
        CConfigTable& config = GameConfigTable();
        const float tables[][3] = {
            {121, 0.2f, 5}, {221, 0.0f, 2}, {321, 0.1f, 20}, {521, 0.0f, 3}, {621, 0.3f, 1}};
        for (const auto& t : tables) {
            config[int32_t(t[0])] = t[1];
            config[int32_t(t[0]) + 1] = t[2];
        }
        config[701] = 1.0f;
        CSurfaceMaterial grass, wall;
        grass.m_strName = "pitch_grass";
        grass.m_fSpring = 0.5f;
        wall.m_strName = "pitch_wall";
        wall.m_fSpring = 0.8f;
        m_BallWorld.m_Materials[OrvoString("pitch_grass")] = grass;
        m_BallWorld.m_Materials[OrvoString("pitch_wall")] = wall;
    }
    void TearDown() override {
        BallEngineTest::TearDown();
        GameConfigTable() = m_SavedConfig;
    }

    CConfigTable m_SavedConfig;
};

TEST_F(BallTest, AKickLeavesByItsKindsTableAndFliesUnderDragAndGravity) {
    struct {
        int32_t kind;
        float power, offset;
        float a, b;              // the kind's launch table
        float across, vertical;  // its shaping of the velocity
        bool tinted;
    } cases[] = {
        {0, 30.0f, 0.0f, 0.2f, 5.0f, 1.0f, 1.0f, false},     {1, 20.0f, 0.1f, 0.0f, 2.0f, 1.0f, 1.0f, false},
        {2, 30.0f, 0.0f, 0.2f, 5.0f, 1.0f / 3, 2.0f, false}, {3, 30.0f, -0.2f, 0.2f, 5.0f, 3.0f, 0.75f, true},
        {6, 25.0f, 0.0f, 0.1f, 20.0f, 1.0f, 1.0f, false},    {8, 40.0f, 0.3f, 0.3f, 1.0f, 1.0f, 1.0f, false},
        {10, 15.0f, 0.0f, 0.2f, 5.0f, 1.0f, 1.0f, false},
    };
    const float mass = m_pSettings->GetBallWeight(), g = m_pSettings->GetGravity();
    const float keep = 1.0f - m_pSettings->GetAirFriction();
    for (const auto& c : cases) {
        m_pBall->ResetState(nullptr);
        Place(OrvoVec3(0.0f, 1.0f, 0.0f), OrvoVec3(0.0f, 0.0f, 0.0f), false);
        m_pBall->SetKick(c.power, c.offset, c.kind);
        // Toward +x: yaw pi/2.
        m_pBall->KickToward(OrvoVec3(10.0f, 0.0f, 0.0f));
        const float e = (c.a * c.power + c.b) * kPi / 180.0f, h = kPi / 2.0f + c.offset;
        const float speed = c.power / mass / 60.0f;
        OrvoVec3 v(std::cos(e) * std::sin(h) * speed * c.across, std::sin(e) * speed * c.vertical,
                   std::cos(e) * std::cos(h) * speed * c.across);
        SCOPED_TRACE(c.kind);
        EXPECT_NEAR(m_pBall->m_Velocity.x, v.x, 1e-5f);
        EXPECT_NEAR(m_pBall->m_Velocity.y, v.y, 1e-5f);
        EXPECT_NEAR(m_pBall->m_Velocity.z, v.z, 1e-5f);
        EXPECT_EQ(m_pBall->m_KickKind, c.kind);
        EXPECT_EQ(m_pBall->m_fKickPower, 0.0f);
        EXPECT_EQ(m_pBall->m_fKickAngle, 0.0f);
        EXPECT_NEAR(m_pBall->m_Spin.GetAngle(), c.power * 0.06f, 1e-5f);
        EXPECT_EQ(m_pBall->m_pShotTint->m_Mode,
                  c.tinted ? CBallShotTint::MODE_PULSE : CBallShotTint::MODE_OFF);
        EXPECT_FLOAT_EQ(m_pBall->m_Acceleration.y, -g);
        // The launch moves it once; each sub-step then keeps (1 - airFriction) of the velocity,
        // adds gravity and moves.
        OrvoVec3 p = OrvoVec3(0.0f, 1.0f, 0.0f) + v;
        EXPECT_NEAR(m_pBall->m_PhysicsPosition.x, p.x, 1e-5f);
        auto fly = [&](int steps) {
            for (int step = 0; step < steps; ++step) {
                v = v * keep + OrvoVec3(0.0f, -g, 0.0f);
                p += v;
            }
            EXPECT_NEAR(m_pBall->m_PhysicsPosition.x, p.x, 2e-4f);
            EXPECT_NEAR(m_pBall->m_PhysicsPosition.y, p.y, 2e-4f);
            EXPECT_NEAR(m_pBall->m_PhysicsPosition.z, p.z, 2e-4f);
        };
        BallStep(6);
        fly(6);
        // No sub-step in a frame below 1/120 s, two in a frame of 1/30 s.
        m_pScene->Update(1.0f / 150.0f, false, true);
        fly(0);
        m_pScene->Update(1.0f / 30.0f, false, true);
        fly(2);
        m_pBall->RemoveSuperEffect();
    }
}

TEST_F(BallTest, ALaunchTooFastKeepsItsVelocityAndNothingElse) {
    GameConfigTable()[121] = 0.0f;
    GameConfigTable()[122] = 10.0f;
    Place(OrvoVec3(0.0f, 1.0f, 0.0f), OrvoVec3(0.0f, 0.0f, 0.0f), false);
    // 40 units a step at 10 degrees, tripled across: above 100.
    m_pBall->SetKick(2400.0f * m_pSettings->GetBallWeight(), 0.1f, 3);
    m_pBall->KickToward(OrvoVec3(10.0f, 0.0f, 0.0f));
    EXPECT_GT(m_pBall->m_Velocity.x, 100.0f);
    EXPECT_EQ(m_pBall->m_Spin.GetAngle(), 0.0f);
    EXPECT_EQ(m_pBall->m_Acceleration.y, 0.0f);
    EXPECT_EQ(m_pBall->m_PhysicsPosition.x, 0.0f);
    EXPECT_GT(m_pBall->m_fKickPower, 0.0f);
    EXPECT_FLOAT_EQ(m_pBall->m_fKickAngle, 0.1f);
}

TEST_F(BallTest, TheBallBouncesByTheMaterialOfWhatItHits) {
    struct {
        const char* what;
        OrvoVec3 from, velocity;
        bool gravity;
        int axis;  // 1 the ground (y), 2 the side wall (z)
        float spring;
    } cases[] = {
        {"dropped on the grass", {5.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, true, 1, 0.5f},
        {"into the side wall", {5.0f, 1.0f, 9.0f}, {0.0f, 0.0f, 0.25f}, false, 2, 0.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pBall->ResetState(nullptr);
        Place(c.from, c.velocity, c.gravity);
        float before = 0.0f, after = 0.0f, reach = c.axis == 1 ? 10.0f : -10.0f;
        for (int frame = 0; frame < 120 && after <= 0.0f; ++frame) {
            const float v = c.axis == 1 ? -m_pBall->m_Velocity.y : m_pBall->m_Velocity.z;
            BallStep();
            const float now = c.axis == 1 ? -m_pBall->m_Velocity.y : m_pBall->m_Velocity.z;
            const float at = c.axis == 1 ? m_pBall->m_PhysicsPosition.y : m_pBall->m_PhysicsPosition.z;
            reach = c.axis == 1 ? std::min(reach, at) : std::max(reach, at);
            if (now < 0.0f) {
                before = v;
                after = -now;
            }
        }
        ASSERT_GT(after, 0.0f) << "no bounce";
        // The surface gives back its spring's share of the approach speed (gravity and drag of
        // one step aside), and the ball never sinks into it by more than its radius.
        EXPECT_NEAR(after / before, c.spring, 0.08f);
        if (c.axis == 1)
            EXPECT_GT(reach, -0.01f);
        else
            EXPECT_LT(reach, demo::kPitchHalfWidth + 0.01f);
        // Along the surface nothing changes without friction.
        EXPECT_NEAR(m_pBall->m_Velocity.x, 0.0f, 1e-6f);
    }
}

TEST_F(BallTest, GoalsAreScoredAtTheMouthAndRefusedAtThePostsTheBarAndOnTheWayOut) {
    CPlayer* away = AddBallPlayer(0, 1, 0.0f, 8.0f, 0.0f);
    CPlayer* home = AddBallPlayer(1, 0, 4.0f, 8.0f, 0.0f);
    struct {
        const char* what;
        OrvoVec3 from;
        float vx;
        CPlayer* toucher;
        bool accepted;
        int32_t goal;   // the entry index told to the match, -1 none
        int32_t event;  // the last ball event the map characters got
        bool goalFlag;  // the toucher's goal flag
    } cases[] = {
        {"through the middle", {-17.0f, 1.0f, 0.0f}, -0.3f, away, true, 0, 1, true},
        {"inside the post", {-17.0f, 1.0f, 2.7f}, -0.3f, away, true, 0, 1, true},
        {"an own goal", {-17.0f, 1.0f, 0.0f}, -0.3f, home, true, 0, 1, false},
        {"the match refuses it", {-17.0f, 1.0f, 0.0f}, -0.3f, away, false, 0, -1, false},
        // A ball nobody played last (a keeper's punch forgot the shooter) counts all the same.
        {"nobody played it", {-17.0f, 1.0f, 0.0f}, -0.3f, nullptr, true, 0, 1, false},
        {"over the bar", {-17.0f, 2.2f, 0.0f}, -0.3f, away, true, -1, 0, false},
        {"outside the post", {-17.0f, 1.0f, 3.4f}, -0.3f, away, true, -1, -1, false},
        {"out of the goal", {-20.6f, 1.0f, 0.0f}, 0.3f, away, true, -1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pBall->ResetState(nullptr);
        away->m_bGoalFlag = home->m_bGoalFlag = false;
        m_BallWorld.m_Goals.clear();
        m_BallWorld.m_Events.clear();
        m_BallWorld.m_bAcceptGoals = c.accepted;
        Place(c.from, OrvoVec3(c.vx, 0.0f, 0.0f), false);
        m_pBall->m_pLastToucher = c.toucher;
        BallStep(20);
        if (c.goal < 0) {
            EXPECT_TRUE(m_BallWorld.m_Goals.empty());
        } else {
            // A goal taken is told once (the ball is out of play); a refused one again while
            // the ball still touches the mouth.
            ASSERT_FALSE(m_BallWorld.m_Goals.empty());
            if (c.accepted) {
                EXPECT_EQ(m_BallWorld.m_Goals.size(), 1u);
            }
            for (const auto& told : m_BallWorld.m_Goals) {
                EXPECT_EQ(told.m_Index, c.goal);
                // The goal's owner, never the index taken for a team.
                EXPECT_EQ(told.m_Team, m_pStage->m_Goals[c.goal].m_Team);
            }
        }
        EXPECT_EQ(m_pBall->m_bOutOfPlay, c.goal >= 0 && c.accepted);
        ASSERT_FALSE(m_BallWorld.m_Events.empty());
        EXPECT_EQ(*std::max_element(m_BallWorld.m_Events.begin(), m_BallWorld.m_Events.end()), c.event);
        if (c.toucher != nullptr) {
            EXPECT_EQ(c.toucher->m_bGoalFlag, c.goalFlag);
        }
        // Outside the post it met the end wall and came back.
        if (std::string(c.what) == "outside the post") {
            EXPECT_GT(m_pBall->m_Velocity.x, 0.0f);
        }
    }
}

// A ball that rolls in after the whistle of a half or of the match scores nothing; in play it
// scores, and the ball that went in stays in the goal: on its floor, before its net.
TEST_F(BallTest, AfterTheWhistleNothingScoresAndABallThatWentInStaysInTheGoal) {
    CPlayer* away = AddBallPlayer(0, 1, 0.0f, 8.0f, 0.0f);
    const struct {
        int32_t phase;
        bool scores;
    } cases[] = {{ACTOR_PHASE_HALF_TIME, false},
                 {ACTOR_PHASE_ENDED, false},
                 {ACTOR_PHASE_SECOND_HALF, true},
                 {ACTOR_PHASE_PLAYING, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        m_BallWorld.m_Phase = c.phase;
        m_pBall->ResetState(nullptr);
        m_BallWorld.m_Goals.clear();
        // A shot low and hard into the goal at x -20, whose net's back stands 1.5 behind the line.
        Place(OrvoVec3(-17.0f, 0.6f, 1.0f), OrvoVec3(-0.5f, 0.0f, 0.0f), true);
        m_pBall->m_pLastToucher = away;
        float lowest = 10.0f, farthest = 0.0f;
        for (int frame = 0; frame < 300; ++frame) {
            BallStep();
            lowest = std::min(lowest, m_pBall->m_PhysicsPosition.y);
            farthest = std::min(farthest, m_pBall->m_PhysicsPosition.x);
        }
        EXPECT_EQ(m_BallWorld.m_Goals.size(), c.scores ? 1u : 0u);
        EXPECT_GT(lowest, 0.1f);
        EXPECT_GT(farthest, -21.5f);
        EXPECT_LT(m_pBall->m_PhysicsPosition.x, -20.0f);
        EXPECT_LT(std::fabs(m_pBall->m_PhysicsPosition.z), 3.0f);
    }
    m_BallWorld.m_Phase = ACTOR_PHASE_PLAYING;
}

TEST_F(BallTest, TheGoalIndexFollowsTheEntryNotTheTeamAfterTheHalvesSwap) {
    // Second half: the goal at -20 belongs to team 1.
    m_pStage->m_Goals[0].m_Team = 1;
    m_pStage->m_Goals[1].m_Team = 0;
    CPlayer* home = AddBallPlayer(0, 0, 0.0f, 8.0f, 0.0f);
    for (float side : {-1.0f, 1.0f}) {
        m_pBall->ResetState(nullptr);
        m_BallWorld.m_Goals.clear();
        Place(OrvoVec3(17.0f * side, 1.0f, 0.0f), OrvoVec3(0.3f * side, 0.0f, 0.0f), false);
        m_pBall->m_pLastToucher = home;
        BallStep(20);
        ASSERT_EQ(m_BallWorld.m_Goals.size(), 1u);
        const int32_t index = side < 0.0f ? 0 : 1;
        EXPECT_EQ(m_BallWorld.m_Goals[0].m_Index, index);
        EXPECT_EQ(m_BallWorld.m_Goals[0].m_Team, m_pStage->m_Goals[index].m_Team);
    }
}

TEST_F(BallTest, AnIdleBallGoesBackToTheSpotAfterThirtySecondsButNotDuringHalfTime) {
    CActorList list{OrvoString("MapNPCRoot")};
    m_BallWorld.m_pNpcs = &list;
    Place(OrvoVec3(6.0f, 0.2f, 3.0f), OrvoVec3(0.0f, 0.0f, 0.0f), false);
    m_BallWorld.m_Phase = ACTOR_PHASE_HALF_TIME;
    BallStep(60 * 31);
    EXPECT_NEAR(m_pBall->m_PhysicsPosition.x, 6.0f, 1e-5f);
    m_BallWorld.m_Phase = ACTOR_PHASE_PLAYING;
    BallStep(60 * 30);
    EXPECT_NEAR(m_pBall->m_PhysicsPosition.x, 6.0f, 1e-5f);
    BallStep(2);
    EXPECT_NEAR(m_pBall->m_PhysicsPosition.x, 0.0f, 1e-5f);
    EXPECT_NEAR(m_pBall->m_PhysicsPosition.z, 0.0f, 1e-5f);
    m_BallWorld.m_pNpcs = nullptr;
}

// A ball pushed out of the stage (beyond the back of a goal, where no ground is) falls: once 3
// below the ground it is back on its spot, free and still, and the match goes on; a ball that
// only bounces off the ground stays where it is.
TEST_F(BallTest, ABallFallenOutOfTheStageGoesBackToItsSpot) {
    Place(OrvoVec3(6.0f, 0.2f, 3.0f), OrvoVec3(0.0f, -0.05f, 0.0f), true);
    BallStep(30);
    EXPECT_NEAR(m_pBall->m_PhysicsPosition.x, 6.0f, 1e-4f);
    EXPECT_GT(m_pBall->m_PhysicsPosition.y, -0.5f);
    // Beyond the pitch's end, off every surface.
    Place(OrvoVec3(30.0f, 0.2f, 0.0f), OrvoVec3(0.0f, 0.0f, 0.0f), true);
    float lowest = 1.0f;
    for (int step = 0; step < 300 && m_pBall->m_PhysicsPosition.x != 0.0f; ++step) {
        BallStep(1);
        lowest = std::min(lowest, m_pBall->m_PhysicsPosition.y);
    }
    EXPECT_NEAR(m_pBall->m_PhysicsPosition.x, 0.0f, 1e-5f);
    EXPECT_NEAR(m_pBall->m_PhysicsPosition.z, 0.0f, 1e-5f);
    EXPECT_GT(m_pBall->m_PhysicsPosition.y, 0.0f);
    EXPECT_GE(lowest, -3.5f);
    EXPECT_EQ(m_pBall->m_pHolder, nullptr);
    EXPECT_FLOAT_EQ(m_pBall->m_Velocity.y, 0.0f);
}

// The stage keeps the ball: above the boards stands what the ball meets up to a ceiling, above
// the bar too, and the net turns a ball back from either side.
TEST_F(BallTest, TheStageTurnsBackALobOverTheBoardsOrTheBarAndABallAtEitherSideOfTheNet) {
    const float L = demo::kPitchHalfLength, W = demo::kPitchHalfWidth, back = L + demo::kGoalDepth;
    const struct {
        const char* what;
        OrvoVec3 from, velocity;
        bool gravity;
        int axis;     // 0 x, 1 y, 2 z: the axis along which it must stay within the bound
        float bound;  // never beyond it (signed: below it when positive)
    } cases[] = {
        {"a lob over the side boards", {0.0f, 4.0f, W - 1.0f}, {0.0f, 0.05f, 0.3f}, true, 2, W},
        {"over the bar", {L - 2.0f, 2.6f, 0.0f}, {0.4f, 0.0f, 0.0f}, false, 0, L},
        // Here and behind the net within a step of the surface: a frame's last step ends before
        // the next one's bounce.
        {"straight up", {0.0f, 20.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, true, 1, 31.0f},
        {"into the net's back from inside", {L + 0.5f, 0.6f, 0.0f}, {0.3f, 0.0f, 0.0f}, false, 0, back},
        {"into the net's back from behind",
         {back + 0.8f, 0.6f, 0.0f},
         {-0.3f, 0.0f, 0.0f},
         false,
         0,
         -(back - 0.3f)},
        {"into the net's roof from above",
         {L + 0.7f, 3.5f, 0.0f},
         {0.0f, -0.3f, 0.0f},
         false,
         1,
         -demo::kGoalHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pBall->ResetState(nullptr);
        Place(c.from, c.velocity, c.gravity);
        float extreme = c.bound > 0.0f ? -1e9f : 1e9f;
        for (int frame = 0; frame < 90; ++frame) {
            BallStep();
            const float at = c.axis == 0   ? m_pBall->m_PhysicsPosition.x
                             : c.axis == 1 ? m_pBall->m_PhysicsPosition.y
                                           : m_pBall->m_PhysicsPosition.z;
            extreme = c.bound > 0.0f ? std::max(extreme, at) : std::min(extreme, at);
        }
        if (c.bound > 0.0f)
            EXPECT_LT(extreme, c.bound);
        else
            EXPECT_GT(extreme, -c.bound);
    }
}

// A player carrying the ball at his feet into the boards keeps it on his side of them.
TEST_F(BallTest, ABallCarriedIntoTheBoardsStaysOnThePitch) {
    const float W = demo::kPitchHalfWidth;
    // Facing the side boards (heading 0 looks along +z) with the slim body of a player at rest,
    // close enough that his ball anchor lies beyond them.
    CPlayer* carrier = AddBallPlayer(0, 0, 5.0f, W - 0.5f, 0.0f);
    m_pBall->ChangeOwner(carrier);
    float farthest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        carrier->Body().SetBodyRadius(0.5f);
        carrier->Identity();
        carrier->WTranslate(OrvoVec3(5.0f, 0.0f, W - 0.5f));
        carrier->m_Position = OrvoVec3(5.0f, 0.0f, W - 0.5f);
        BallStep();
        farthest = std::max(farthest, m_pBall->m_PhysicsPosition.z);
    }
    ASSERT_EQ(m_pBall->m_pHolder, carrier);
    EXPECT_LE(farthest, W - m_pBall->m_fRadius + 1e-3f);
    m_pBall->ClearHolder();
}

// A ball carried at the feet scores however fast its holder crosses the line: its move of the
// frame, not its own velocity (none), is tested against the mouth.
TEST_F(BallTest, ABallCarriedAcrossTheLineInOneLongStepScores) {
    CPlayer* carrier = AddBallPlayer(0, 1, -19.0f, 0.0f, -kPi / 2.0f);
    m_pBall->ChangeOwner(carrier);
    BallStep(2);
    ASSERT_EQ(m_pBall->m_pHolder, carrier);
    m_BallWorld.m_Goals.clear();
    // The holder is carried a metre and a half at once, from before the line into the goal.
    carrier->Identity();
    carrier->WTranslate(OrvoVec3(-20.8f, 0.0f, 0.0f));
    carrier->RotateY(-kPi / 2.0f);
    carrier->m_Position = OrvoVec3(-20.8f, 0.0f, 0.0f);
    BallStep();
    ASSERT_EQ(m_BallWorld.m_Goals.size(), 1u);
    EXPECT_EQ(m_BallWorld.m_Goals[0].m_Index, 0);
}

// A free ball no field player comes nearer to, once it has been played, is out of their reach:
// after 8 s it is back on its spot, as a ball left lying is after 30 s. A ball someone walks up
// to, one that waits for its kick-off and one lying in the half-time break stay.
TEST_F(BallTest, ABallNobodyComesNearerToForEightSecondsGoesBackToItsSpot) {
    CActorList list{OrvoString("MapNPCRoot")};
    m_BallWorld.m_pNpcs = &list;
    CPlayer* player = AddBallPlayer(0, 0, 0.0f, 8.0f, 0.0f);
    const struct {
        const char* what;
        bool played;
        int32_t phase;
        float approach;  // how far the player walks up to the ball every 4 s
        bool back;
    } cases[] = {
        {"nobody comes", true, ACTOR_PHASE_PLAYING, 0.0f, true},
        {"nobody comes in the second half", true, ACTOR_PHASE_SECOND_HALF, 0.0f, true},
        {"a player walks up", true, ACTOR_PHASE_PLAYING, 0.6f, false},
        {"not played since its reset", false, ACTOR_PHASE_PLAYING, 0.0f, false},
        {"the half-time break", true, ACTOR_PHASE_HALF_TIME, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pBall->ResetState(nullptr);
        m_BallWorld.m_Phase = ACTOR_PHASE_PLAYING;
        if (c.played) {
            m_pBall->ChangeOwner(player);
            BallStep();
            m_pBall->ClearHolder();
        }
        m_BallWorld.m_Phase = c.phase;
        Place(OrvoVec3(6.0f, 0.2f, 3.0f), OrvoVec3(0.0f, 0.0f, 0.0f), false);
        OrvoVec3 at(0.0f, 0.0f, 8.0f);
        for (int frame = 1; frame <= 60 * 9; ++frame) {
            if (frame % 240 == 0) at = at + (OrvoVec3(6.0f, 0.0f, 3.0f) - at) * (c.approach / 7.8f);
            player->Identity();
            player->WTranslate(at);
            player->m_Position = at;
            BallStep();
            // Not before its eight seconds.
            if (frame < 60 * 8) {
                ASSERT_NEAR(m_pBall->m_PhysicsPosition.x, 6.0f, 1e-4f) << frame;
            }
        }
        EXPECT_NEAR(m_pBall->m_PhysicsPosition.x, c.back ? 0.0f : 6.0f, 1e-4f);
    }
    m_BallWorld.m_Phase = ACTOR_PHASE_PLAYING;
    m_BallWorld.m_pNpcs = nullptr;
}

TEST_F(BallTest, ABallGoesWithItsTrailAndTheTrailWithoutItsBall) {
    m_pBall->SetTrailEffect(OrvoString("eff_super_shot"), OrvoString("trail"));
    ASSERT_NE(m_pBall->m_pTrailEffect, nullptr);
    m_pBall->SetTrailEffect(OrvoString("eff_super_shot"));
    EXPECT_EQ(m_pBall->GetChild(OrvoString("trail")), nullptr);
    delete m_pBall;
    m_pBall = new CBall(m_pRoot, 0.2f, OrvoString("ball"), OrvoString("eff_ball_shadow"), OrvoVec3(0, 0, 0));
    m_BallWorld.m_pBall = m_pBall;
    // A trail deleted from outside is forgotten by its ball.
    m_pBall->SetTrailEffect(OrvoString("eff_super_shot"));
    delete m_pBall->m_pTrailEffect;
    EXPECT_EQ(m_pBall->m_pTrailEffect, nullptr);
}

class BallHashTest : public BallTest {
protected:
    std::vector<uint64_t> Run() {
        std::vector<uint64_t> hashes;
        // Every run starts from nothing: a new ball (with its shadow) under a node of its own,
        // a new kicker, the generator seeded, the frame count at zero.
        delete m_pBall;
        OrvoNode* pitch = new OrvoNode(OrvoString("run"));
        m_pRoot->AddChild(pitch);
        m_pBall =
            new CBall(pitch, 0.2f, OrvoString("ball"), OrvoString("eff_ball_shadow"), OrvoVec3(0, 0, 0));
        m_BallWorld.m_pBall = m_pBall;
        Match_SeedStandIn(777);
        m_Digest = 0;
        m_BallWorld.m_Frame = 0;
        m_BallWorld.m_Goals.clear();
        CPlayer* kicker = AddBallPlayer(0, 1, -2.0f, 0.0f, 0.0f);
        m_pBall->m_pLastToucher = kicker;
        const struct {
            int frame;
            float power, offset;
            int32_t kind;
            OrvoVec3 toward;
        } kicks[] = {{0, 30.0f, 0.2f, 0, {0.0f, 0.0f, 12.0f}},
                     {90, 20.0f, 0.0f, 2, {-20.0f, 0.0f, 0.0f}},
                     {200, 45.0f, -0.05f, 3, {-20.0f, 0.0f, 1.0f}}};
        size_t next = 0;
        for (int frame = 0; frame < 320; ++frame) {
            if (next < std::size(kicks) && kicks[next].frame == frame) {
                m_pBall->SetKick(kicks[next].power, kicks[next].offset, kicks[next].kind);
                m_pBall->KickToward(kicks[next].toward);
                ++next;
            }
            BallStep();
            hashes.push_back(BallFrameHash());
            m_Digest = BallKeeperDigest(m_Digest);
        }
        delete kicker;
        m_BallWorld.m_Players.clear();
        delete m_pBall;
        delete pitch;
        m_pBall =
            new CBall(m_pRoot, 0.2f, OrvoString("ball"), OrvoString("eff_ball_shadow"), OrvoVec3(0, 0, 0));
        m_BallWorld.m_pBall = m_pBall;
        return hashes;
    }
};

TEST_F(BallHashTest, TwoRunsOfAScriptedPlayHashAlikeFrameByFrameAndMatchTheRecordedRun) {
    const std::vector<uint64_t> first = Run();
    const std::vector<uint64_t> second = Run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
    // A goal came of it, and the run does not stand still.
    EXPECT_FALSE(m_BallWorld.m_Goals.empty());
    EXPECT_NE(first[100], first[101]);
    // Every build (optimised or not) computes the same frames: the run's last hash as recorded.
    const char* golden = std::getenv("ORVO_BALL_HASH_PRINT");
    if (golden != nullptr) std::printf("ball run hash %016llx\n", (unsigned long long)m_Digest);
    EXPECT_EQ(m_Digest, 0x26f6b162d9a50ac0ull);
}

}  // namespace
