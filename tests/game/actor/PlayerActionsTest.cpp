// Every action the player action factory makes, started on a field player in a scripted
// situation on the demo pitch with the match ball: what it does to the player and the ball.
// The demo figure has the running, standing, kick and pass clips, a dance and the items',
// abilities' and ultimates' own; an action whose clip the figure lacks plays nothing and ends as
// its clip's end would end it.

#include <cmath>
#include <cstring>

#include "action/PlayerActionFactory.h"
#include "game/actor/PlayTestSupport.h"

namespace {

// The player "p" stands at the centre facing +z; a rival "q" stands 2.5 ahead facing it (out of
// reach of a ball at either's feet), and a team-mate "m" 5 to its right (+x).
struct Scene {
    CBall& ball;
    CPlayer& p;
    CPlayer& q;
    CPlayer& m;

    const char* Main(const CPlayer& player) const { return Slot(player, 0); }
    static const char* Slot(const CPlayer& player, int32_t slot) {
        const CAction* action = player.GetAction(slot);
        return action != nullptr ? action->GetName() : "";
    }
    float Speed() const {
        return std::sqrt(ball.m_Velocity.x * ball.m_Velocity.x + ball.m_Velocity.z * ball.m_Velocity.z);
    }
    float Heading() const { return std::atan2(ball.m_Velocity.x, ball.m_Velocity.z); }
    bool Is(const char* a, const char* b) const { return std::strcmp(a, b) == 0; }
};

// Where the ball is as the action starts.
enum EBall { BALL_AWAY, BALL_AT_FEET, BALL_AHEAD };

struct ActionCase {
    const char* name;
    // 0-2 the slot whose action switches to it; -1 added beside the main action.
    int32_t slot;
    EBall ball;
    const char* parameter;
    void (*prepare)(const Scene& s);
    int frames;
    void (*check)(const Scene& s);
};

void Nothing(const Scene&) {}

// The main action back to standing and unlocked.
void ExpectIdle(const Scene& s) {
    EXPECT_STREQ(s.Main(s.p), "Breathing");
    EXPECT_EQ(s.p.m_ActionFlags[0], 0);
}

// A kick left the ball flying free; the kicker has just kicked.
void ExpectKicked(const Scene& s, float heading) {
    EXPECT_EQ(s.ball.m_pHolder, nullptr);
    EXPECT_GT(s.Speed(), 0.0f);
    EXPECT_NEAR(std::remainder(s.Heading() - heading, 2.0f * 3.14159265f), 0.0f, 0.05f);
    EXPECT_TRUE(s.p.m_bJustKicked);
}

constexpr float kPi = 3.14159265358979f;

const ActionCase kCases[] = {
    {"Breathing", 0, BALL_AWAY, "", [](const Scene& s) { s.p.m_fSpeed = 3.0f; }, 3,
     [](const Scene& s) {
         EXPECT_FLOAT_EQ(s.p.m_fSpeed, 0.0f);
         EXPECT_EQ(s.p.m_MoveState, 0);
     }},
    {"Running", 0, BALL_AWAY, "",
     [](const Scene& s) {
         s.p.m_vRunTarget[0] = -10.0f;
         s.p.m_vRunTarget[1] = 0.0f;
     },
     40,
     [](const Scene& s) {
         EXPECT_EQ(s.p.m_MoveState, 1);
         EXPECT_LT(s.p.m_Position.x, -0.5f);
     }},
    {"Brake", 0, BALL_AWAY, "", [](const Scene& s) { s.p.m_fSpeed = 5.0f; }, 3,
     [](const Scene& s) {
         ExpectIdle(s);
         EXPECT_FLOAT_EQ(s.p.m_fSpeed, 0.0f);
     }},
    {"GetBall", 1, BALL_AHEAD, "", Nothing, 3, [](const Scene& s) { EXPECT_EQ(s.ball.m_pHolder, &s.p); }},
    {"ReceiveBall", 1, BALL_AT_FEET, "", Nothing, 2,
     [](const Scene& s) {
         EXPECT_STREQ(s.Slot(s.p, 1), "HoldBall");
         EXPECT_EQ(s.p.m_BallState, 1);
         EXPECT_EQ(s.ball.m_pHolder, &s.p);
     }},
    // Holding a ball another player has: the player gives it up and reaches again.
    {"HoldBall", 1, BALL_AWAY, "",
     [](const Scene& s) {
         s.ball.m_pHolder = &s.q;
         s.p.m_BallState = 1;
     },
     3,
     [](const Scene& s) {
         EXPECT_STREQ(s.Slot(s.p, 1), "GetBall");
         EXPECT_EQ(s.p.m_BallState, 0);
     }},
    {"LostBall", 0, BALL_AT_FEET, "", Nothing, 3,
     [](const Scene& s) {
         ExpectIdle(s);
         EXPECT_EQ(s.p.m_BallState, 0);
         EXPECT_STREQ(s.Slot(s.p, 1), "Cool");
     }},
    {"Missed", 0, BALL_AWAY, "", [](const Scene& s) { s.p.m_fCharge = 10.0f; }, 3,
     [](const Scene& s) {
         ExpectIdle(s);
         EXPECT_FLOAT_EQ(s.p.m_fCharge, 0.0f);
         EXPECT_NE(s.p.GetAction(1)->GetState(), CAction::STATE_SUSPENDED);
     }},
    {"Push", 0, BALL_AWAY, "", Nothing, 3, ExpectIdle},
    {"Pushed", 0, BALL_AWAY, "", [](const Scene& s) { s.p.m_fCharge = 10.0f; }, 3,
     [](const Scene& s) {
         ExpectIdle(s);
         EXPECT_FLOAT_EQ(s.p.m_fCharge, 0.0f);
         EXPECT_STREQ(s.Slot(s.p, 1), "Cool");
     }},
    // A shot to a target behind: the turn in steps, then the kick at the clip's moment.
    {"KickPrepare", 0, BALL_AT_FEET, "",
     [](const Scene& s) {
         s.p.m_fCharge = 30.0f;
         s.p.m_vRunTarget[0] = -10.0f;
         s.p.m_vRunTarget[1] = 0.0f;
     },
     40, [](const Scene& s) { ExpectKicked(s, -kPi / 2.0f); }},
    {"KickBall", 0, BALL_AT_FEET, "",
     [](const Scene& s) {
         s.p.m_fCharge = 30.0f;
         s.p.m_vRunTarget[0] = 0.0f;
         s.p.m_vRunTarget[1] = 10.0f;
     },
     28,
     [](const Scene& s) {
         ExpectKicked(s, 0.0f);
         EXPECT_NEAR(s.Speed(), 0.6f * 30.0f / 5.0f / 60.0f, 0.01f);
     }},
    // The side passes end with the ball given up and the ball control cooling.
    {"LeftPass", 0, BALL_AT_FEET, "",
     [](const Scene& s) {
         s.p.m_fCharge = 18.0f;
         s.p.m_vRunTarget[0] = 0.0f;
         s.p.m_vRunTarget[1] = 10.0f;
     },
     30,
     [](const Scene& s) {
         ExpectKicked(s, 0.0f);
         ExpectIdle(s);
         EXPECT_EQ(s.p.m_BallState, 0);
         EXPECT_STREQ(s.Slot(s.p, 1), "Cool");
     }},
    {"RightPass", 0, BALL_AT_FEET, "",
     [](const Scene& s) {
         s.p.m_fCharge = 18.0f;
         s.p.m_vRunTarget[0] = 10.0f;
         s.p.m_vRunTarget[1] = 0.6f;
     },
     30,
     [](const Scene& s) {
         ExpectKicked(s, kPi / 2.0f);
         EXPECT_EQ(s.p.m_BallState, 0);
     }},
    // The team-mate stands outside the cone: the pass goes where it was aimed.
    {"FrontPass", 0, BALL_AT_FEET, "",
     [](const Scene& s) {
         s.p.m_fCharge = 18.0f;
         s.p.m_vRunTarget[0] = 0.0f;
         s.p.m_vRunTarget[1] = 10.0f;
     },
     12, [](const Scene& s) { ExpectKicked(s, 0.0f); }},
    // The pass behind turns round in steps before the pass.
    {"BackPass", 0, BALL_AT_FEET, "",
     [](const Scene& s) {
         s.p.m_fCharge = 18.0f;
         s.p.m_vRunTarget[0] = 0.0f;
         s.p.m_vRunTarget[1] = -10.0f;
     },
     30, [](const Scene& s) { ExpectKicked(s, kPi); }},
    // "Kick" snaps to the team-mate at once and passes to it.
    {"Kick", 0, BALL_AT_FEET, "",
     [](const Scene& s) {
         s.p.m_fCharge = 18.0f;
         s.p.m_vRunTarget[0] = 5.0f;
         s.p.m_vRunTarget[1] = 0.0f;
     },
     14, [](const Scene& s) { ExpectKicked(s, kPi / 2.0f); }},
    {"Power", 2, BALL_AWAY, "", Nothing, 10,
     [](const Scene& s) {
         EXPECT_GT(s.p.m_fCharge, 0.0f);
         EXPECT_LE(s.p.m_fCharge, s.p.GetAttribute(2));
     }},
    // Without the fury of a rush the dash turns to its target and runs.
    {"Attack", 0, BALL_AWAY, "",
     [](const Scene& s) {
         s.p.m_vRunTarget[0] = 10.0f;
         s.p.m_vRunTarget[1] = 0.0f;
     },
     12,
     [](const Scene& s) {
         EXPECT_STREQ(s.Main(s.p), "Running");
         EXPECT_EQ(s.p.m_ActionFlags[0], 0);
         EXPECT_NEAR(s.p.m_fHeading, kPi / 2.0f, 0.05f);
     }},
    // The rush reaches the rival with the ball (0.8 ahead): the rival loses it, which flies
    // off, and the rusher pushes.
    {"Rush", 0, BALL_AWAY, "30",
     [](const Scene& s) {
         s.q.PlaceAt(OrvoVec3(0.0f, 0.0f, 0.8f), kPi);
         // The rusher's own ball control would take the ball first.
         s.p.GetAction(1)->Suspend(0.0f);
         s.p.m_fFury = 100.0f;
         s.ball.ChangeOwner(&s.q);
         s.q.m_BallState = 1;
     },
     2,
     [](const Scene& s) {
         EXPECT_STREQ(s.Main(s.q), "LostBall");
         EXPECT_STREQ(s.Main(s.p), "Push");
         EXPECT_EQ(s.ball.m_pHolder, nullptr);
         EXPECT_GT(s.Speed(), 0.0f);
         EXPECT_LT(s.p.m_fFury, 100.0f);
     }},
    // "PlayerCoolTime" (1 s) without ball control.
    {"Cool", 1, BALL_AWAY, "", Nothing, 30, [](const Scene& s) { EXPECT_STREQ(s.Slot(s.p, 1), "Cool"); }},
    {"FallOver", 0, BALL_AT_FEET, "", Nothing, 3,
     [](const Scene& s) {
         ExpectIdle(s);
         EXPECT_EQ(s.ball.m_pHolder, nullptr);
         EXPECT_NEAR(s.Heading(), 0.0f, 0.05f);
         EXPECT_EQ(s.p.m_BallState, 0);
     }},
    {"Locked", 0, BALL_AWAY, "", [](const Scene& s) { s.p.m_fSpeed = 3.0f; }, 3,
     [](const Scene& s) {
         EXPECT_EQ(s.p.m_ActionFlags[0], 1);
         EXPECT_FLOAT_EQ(s.p.m_fSpeed, 0.0f);
     }},
    {"Win", 0, BALL_AWAY, "", [](const Scene& s) { s.p.m_fSpeed = 3.0f; }, 3,
     [](const Scene& s) { EXPECT_FLOAT_EQ(s.p.m_fSpeed, 0.0f); }},
    {"Loss", 0, BALL_AWAY, "", [](const Scene& s) { s.p.m_fSpeed = 3.0f; }, 3,
     [](const Scene& s) { EXPECT_FLOAT_EQ(s.p.m_fSpeed, 0.0f); }},
    // Without their clips the trick kicks end before their moment, and the ball stays.
    {"LoopKick", 0, BALL_AT_FEET, "", Nothing, 3,
     [](const Scene& s) {
         ExpectIdle(s);
         EXPECT_FLOAT_EQ(s.Speed(), 0.0f);
         EXPECT_STREQ(s.Slot(s.p, 1), "Cool");
     }},
    {"SuddenKick", 0, BALL_AT_FEET, "", Nothing, 3,
     [](const Scene& s) {
         ExpectIdle(s);
         EXPECT_FLOAT_EQ(s.Speed(), 0.0f);
     }},
    {"HeadKick", 0, BALL_AWAY, "", Nothing, 3,
     [](const Scene& s) {
         ExpectIdle(s);
         EXPECT_NE(s.p.GetAction(1)->GetState(), CAction::STATE_SUSPENDED);
     }},
    // The ball goes up onto the head and is counted there before it comes down to the feet.
    {"HeadHolding", 0, BALL_AT_FEET, "", Nothing, 3,
     [](const Scene& s) {
         ExpectIdle(s);
         EXPECT_STREQ(s.Slot(s.p, 1), "HoldingCount");
         EXPECT_NE(s.p.m_nStateFlags & 0x40u, 0u);
     }},
    // "TaskHeadHoldContinue" is 360 sixtieths.
    {"HoldingCount", 1, BALL_AT_FEET, "", Nothing, 365,
     [](const Scene& s) {
         EXPECT_STREQ(s.Slot(s.p, 1), "HoldBall");
         EXPECT_EQ(s.p.m_nStateFlags & 0x40u, 0u);
     }},
    {"PassSign", 0, BALL_AWAY, "", Nothing, 3,
     [](const Scene& s) {
         ExpectIdle(s);
         EXPECT_EQ(s.p.m_nStateFlags & 0x20u, 0u);
     }},
    // The answer to a sign from +x: the turn toward it, then the pass.
    {"SignPass", 0, BALL_AT_FEET, "1 0 0", [](const Scene& s) { s.p.m_fCharge = 18.0f; }, 40,
     [](const Scene& s) { ExpectKicked(s, kPi / 2.0f); }},
    // The demo figure's "over_kick" kicks at clip time 104: the ball leaves along the facing
    // and the player is still in the clip.
    {"OverHead", 0, BALL_AT_FEET, "", Nothing, 108,
     [](const Scene& s) {
         ExpectKicked(s, 0.0f);
         EXPECT_STREQ(s.Main(s.p), "OverHead");
     }},
    // Beside the main action: the kick along the facing while every other player's ball
    // control waits.
    {"ThroughPass", -1, BALL_AT_FEET, "", Nothing, 28,
     [](const Scene& s) {
         ExpectKicked(s, 0.0f);
         EXPECT_EQ(s.q.GetAction(1)->GetState(), CAction::STATE_SUSPENDED);
         EXPECT_EQ(s.m.GetAction(1)->GetState(), CAction::STATE_SUSPENDED);
     }},
    {"ThroughPassKick", 0, BALL_AT_FEET, "", Nothing, 28,
     [](const Scene& s) {
         ExpectKicked(s, 0.0f);
         EXPECT_NEAR(s.Speed(), 60.0f / 5.0f / 60.0f, 0.03f);
     }},
    {"SABackPass", 0, BALL_AT_FEET, "", Nothing, 3,
     [](const Scene& s) {
         ExpectIdle(s);
         EXPECT_EQ(s.ball.m_pHolder, &s.p);
     }},
    // Beside the main action for 61 ticks: the player pulses blue and runs its clips faster.
    {"SuperRunning", -1, BALL_AWAY, "", Nothing, 30,
     [](const Scene& s) {
         EXPECT_NE(s.p.m_nStateFlags & 0x2u, 0u);
         EXPECT_LT(s.p.m_Tint.r, 1.0f);
     }},
    {"SuperRunning", -1, BALL_AWAY, "", Nothing, 70,
     [](const Scene& s) {
         EXPECT_EQ(s.p.m_nStateFlags & 0x2u, 0u);
         EXPECT_FLOAT_EQ(s.p.m_Tint.r, 1.0f);
         EXPECT_EQ(s.p.FindAction("SuperRunning"), nullptr);
     }},
    // 151 ticks of powered contacts: the rival within 2 is knocked down.
    {"Might", -1, BALL_AWAY, "", [](const Scene& s) { s.q.PlaceAt(OrvoVec3(0.0f, 0.0f, 1.5f), kPi); }, 2,
     [](const Scene& s) {
         EXPECT_NE(s.p.m_nStateFlags & 0x1u, 0u);
         EXPECT_TRUE(s.Is(s.Main(s.q), "Pushed") || s.Is(s.Main(s.q), "Breathing"));
         EXPECT_EQ(s.q.m_ActionFlags[0], s.Is(s.Main(s.q), "Pushed") ? 1 : 0);
     }},
    {"Might", -1, BALL_AWAY, "", Nothing, 155,
     [](const Scene& s) {
         EXPECT_EQ(s.p.m_nStateFlags & 0x1u, 0u);
         EXPECT_EQ(s.p.FindAction("Might"), nullptr);
     }},
    // Without its clip the side step is over at once: the player faces its old way again.
    {"DodgeRight", 0, BALL_AT_FEET, "", Nothing, 3,
     [](const Scene& s) {
         ExpectIdle(s);
         EXPECT_NEAR(s.p.m_fHeading, 0.0f, 1e-3f);
         EXPECT_EQ(s.ball.m_pHolder, &s.p);
     }},
    {"DodgeLeft", 0, BALL_AWAY, "", Nothing, 3, [](const Scene& s) { EXPECT_NEAR(s.p.m_fHeading, 0.0f, 1e-3f); }},
    {"DodgeRandom", 0, BALL_AWAY, "", Nothing, 3, [](const Scene& s) { EXPECT_NEAR(s.p.m_fHeading, 0.0f, 1e-3f); }},
    // The ball's holder within 10 is slowed for as long as it holds the ball.
    {"Gravity", 0, BALL_AWAY, "", [](const Scene& s) { s.ball.ChangeOwner(&s.q); }, 30,
     [](const Scene& s) {
         EXPECT_STREQ(s.Main(s.p), "Gravity");
         EXPECT_EQ(s.q.CountTimedEffect(3006), 1);
         EXPECT_NE(s.p.m_nStateFlags & 0x20u, 0u);
     }},
    {"Gravity", 0, BALL_AWAY, "", [](const Scene& s) { s.ball.ChangeOwner(&s.q); }, 370,
     [](const Scene& s) {
         ExpectIdle(s);
         EXPECT_EQ(s.q.CountTimedEffect(3006), 0);
         EXPECT_EQ(s.p.m_nStateFlags & 0x20u, 0u);
     }},
    // The jump without its clip lands at once: no quake is left on, the player collides again.
    {"Earthquake", 0, BALL_AWAY, "", Nothing, 3,
     [](const Scene& s) {
         ExpectIdle(s);
         EXPECT_EQ(s.p.m_nStateFlags & 0x4u, 0u);
         EXPECT_TRUE(s.p.Body().m_bStepCollision);
         EXPECT_NE(s.p.GetAction(1)->GetState(), CAction::STATE_SUSPENDED);
     }},
    // The dance (30 frames) plays twice from its start, gaining a fury point each tick.
    {"Dance", 0, BALL_AWAY, "", [](const Scene& s) { s.p.m_fFury = 0.0f; }, 40,
     [](const Scene& s) {
         EXPECT_STREQ(s.Main(s.p), "Dance");
         EXPECT_NEAR(s.p.m_fFury, 40.0f, 3.0f);
     }},
    {"Dance", 0, BALL_AWAY, "", [](const Scene& s) { s.p.m_fFury = 0.0f; }, 70,
     [](const Scene& s) {
         ExpectIdle(s);
         EXPECT_NEAR(s.p.m_fFury, 61.0f, 3.0f);
     }},
    // The item's dances hold the player until another action replaces them.
    {"ALLDanceAction", 0, BALL_AWAY, "", Nothing, 30,
     [](const Scene& s) {
         EXPECT_STREQ(s.Main(s.p), "ALLDanceAction");
         EXPECT_EQ(s.p.m_ActionFlags[0], 1);
         EXPECT_EQ(s.p.GetAction(1)->GetState(), CAction::STATE_SUSPENDED);
     }},
    {"ALLDancePose", 0, BALL_AWAY, "", Nothing, 30,
     [](const Scene& s) {
         EXPECT_STREQ(s.Main(s.p), "ALLDancePose");
         EXPECT_EQ(s.p.m_ActionFlags[0], 1);
     }},
};

class PlayerActionsTest : public playtest::PlayerBallTest {};

TEST_F(PlayerActionsTest, EachMadeActionDoesItsPartToThePlayerAndTheBall) {
    for (const ActionCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CPlayerActionFactory::Instance().IsKnown(c.name));
        CPlayer* p = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
        CPlayerCharacter rival = Character(u"Rival");
        // The rival never dodges a rush.
        rival.m_Attributes[7] = 0.0f;
        CPlayer* q = AddPlayer(1, 1, 0.0f, 2.5f, kPi, rival);
        CPlayer* m = AddPlayer(2, 0, 5.0f, 0.0f, 0.0f);
        Step(2);
        if (c.ball == BALL_AT_FEET) {
            m_pBall->ChangeOwner(p);
            Step(2);
            ASSERT_EQ(p->m_BallState, 1);
        } else if (c.ball == BALL_AHEAD) {
            PlaceBall(0.0f, 0.5f);
        } else {
            ASSERT_EQ(m_pBall->m_pHolder, nullptr);
        }
        const Scene scene{*m_pBall, *p, *q, *m};
        c.prepare(scene);
        CAction* started = c.slot < 0 ? p->AddAction(c.name) : p->GetAction(c.slot)->ActionQuitNext(c.name);
        ASSERT_NE(started, nullptr);
        EXPECT_STREQ(started->GetName(), c.name);
        if (*c.parameter != '\0') started->SetParameter(OrvoString(c.parameter));
        Step(c.frames);
        c.check(scene);
        for (CPlayer* player : {p, q, m}) Remove(player);
    }
}

}  // namespace
