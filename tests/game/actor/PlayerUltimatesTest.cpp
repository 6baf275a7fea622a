// The ultimates, each started by the player's use of its own with a full gauge on the demo pitch:
// the super kick turns to its target and shoots it at its clip moment, the tornado carries the
// ball and shoots it ahead at clip time 135, the rush runs 6 s, the cheer moves fury from the
// user to its team-mates once a second for 5 s. Every case pays its record's fury and hashes
// alike frame by frame in two runs.

#include "actor/PlayServices.h"
#include "game/actor/ActionRunSupport.h"

namespace {

using actionrun::ActionCase;
using actionrun::ActionRunTest;
using actionrun::kPi;
using actionrun::Scene;

constexpr float kFuryMax = ActionRunTest::kFuryMax;
constexpr float kFuryLeft = kFuryMax - 100.0f;

const ActionCase kCases[] = {
    {"SuperKick",
     {{0, 0.0f, 0.0f, 0.3f}},
     {},
     0,
     [](Scene& s) { ActionRunTest::UseUltimate(s[0], 5000); },
     {{3,
       [](Scene& s) {
           EXPECT_STREQ(Scene::Main(s[0]), "SuperKick");
           EXPECT_NEAR(s[0].m_fFury, kFuryLeft, 0.01f);
           EXPECT_EQ(s.ball.m_pHolder, &s[0]);
       }},
      {95,
       [](Scene& s) {
           EXPECT_EQ(s.ball.m_pHolder, nullptr);
           EXPECT_GT(s.BallSpeed(), 0.0f);
           // At the target 10 ahead of where the player faced.
           EXPECT_NEAR(s.BallHeading(), 0.3f, 0.1f);
       }},
      {110,
       [](Scene& s) {
           EXPECT_STREQ(Scene::Main(s[0]), "Breathing");
           EXPECT_EQ(s[0].m_ActionFlags[0], 0);
       }}}},
    {"TornadoKick",
     {{0, 0.0f, 0.0f, 0.0f}},
     {},
     0,
     [](Scene& s) { ActionRunTest::UseUltimate(s[0], 5001); },
     {{60,
       [](Scene& s) {
           EXPECT_STREQ(Scene::Main(s[0]), "TornadoKick");
           EXPECT_NEAR(s[0].m_fFury, kFuryLeft, 0.01f);
           EXPECT_NE(s[0].m_nStateFlags & 0x100u, 0u);
           EXPECT_EQ(s.ball.m_pHolder, &s[0]);
       }},
      {145,
       [](Scene& s) {
           EXPECT_EQ(s[0].m_nStateFlags & 0x100u, 0u);
           EXPECT_EQ(s.ball.m_pHolder, nullptr);
           EXPECT_GT(s.BallSpeed(), 0.0f);
           EXPECT_NEAR(s.BallHeading(), 0.0f, 0.1f);
       }},
      {175, [](Scene& s) { EXPECT_STREQ(Scene::Main(s[0]), "Breathing"); }}}},
    // The rush ends 6 x fps frames after its start, whatever its clip does.
    {"UltraRush",
     {{0, 0.0f, 0.0f, 0.0f}},
     {},
     -1,
     [](Scene& s) { ActionRunTest::UseUltimate(s[0], 5003); },
     {{359,
       [](Scene& s) {
           EXPECT_STREQ(Scene::Main(s[0]), "UltraRush");
           EXPECT_EQ(s[0].m_nStateFlags & 0x21u, 0x21u);
           EXPECT_NEAR(s[0].m_fFury, kFuryLeft, 0.01f);
           EXPECT_GT(std::hypot(s[0].m_Position.x, s[0].m_Position.z), 1.0f);
       }},
      {361,
       [](Scene& s) {
           EXPECT_STREQ(Scene::Main(s[0]), "Breathing");
           EXPECT_EQ(s[0].m_nStateFlags & 0x21u, 0u);
       }}}},
    // Five times 200: the user's full gauge goes to its team-mate, none to the rival.
    {"CheerUp",
     {{0, 0.0f, 0.0f, 0.0f}, {0, 3.0f, 0.0f, 0.0f}, {1, 0.0f, 4.0f, kPi}},
     {},
     -1,
     [](Scene& s) { ActionRunTest::UseUltimate(s[0], 5002); },
     {{10,
       [](Scene& s) {
           EXPECT_TRUE(Scene::Has(s[0], "CheerUp"));
           EXPECT_NE(s[0].m_nStateFlags & 0x800u, 0u);
       }},
      {320,
       [](Scene& s) {
           EXPECT_FALSE(Scene::Has(s[0], "CheerUp"));
           EXPECT_EQ(s[0].m_nStateFlags & 0x800u, 0u);
           EXPECT_FLOAT_EQ(s[0].m_fFury, 0.0f);
           EXPECT_FLOAT_EQ(s[1].m_fFury, 1000.0f);
           EXPECT_FLOAT_EQ(s[2].m_fFury, 0.0f);
       }}}},
};

using PlayerUltimatesTest = ActionRunTest;

TEST_F(PlayerUltimatesTest, EachUltimateDoesItsPartAndHashesAlikeInTwoRuns) {
    for (const ActionCase& c : kCases) RunTwice(c);
}

TEST_F(PlayerUltimatesTest, AnUltimateStartsOnlyWithTheBallItNeeds) {
    // The kick's turn is over at once (the player faces its target), so its kick has begun.
    struct Case {
        int32_t id;
        bool ball;
        const char* main;
        bool paid;
    };
    const Case cases[] = {
        {5000, true, "SuperKick", true},   {5000, false, "Breathing", false},
        {5001, false, "Breathing", false}, {5003, false, "UltraRush", true},
        {5003, true, "Breathing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.ball);
        CPlayer* user = AddBallPlayer(0, 0, 0.0f, 0.0f, 0.0f);
        Roll(-8.0f, -8.0f, OrvoVec3(0.0f, 0.0f, 0.0f));
        Frame();
        if (c.ball) {
            m_pBall->ChangeOwner(user);
            Frame();
            Frame();
        }
        UseUltimate(*user, c.id);
        Frame();
        EXPECT_STREQ(Scene::Main(*user), c.main);
        // The gauge is paid by the ultimate's own start, not by its use.
        EXPECT_FLOAT_EQ(user->m_fFury, c.paid ? kFuryLeft : kFuryMax);
        Clear();
    }
}

TEST_F(PlayerUltimatesTest, TheCheerMovesFuryOnlyOnTheFramesOfEachSecond) {
    const int32_t fps = Play_Fps();
    CPlayer* user = AddBallPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    CPlayer* mate = AddBallPlayer(1, 0, 3.0f, 0.0f, 0.0f);
    Frame();
    user->m_fFury = 0.0f;
    // Started just after a whole second, the first move comes a second later.
    m_BallWorld.m_Frame = fps;
    ASSERT_NE(user->AddAction("CheerUp"), nullptr);
    for (int32_t f = 1; f < fps; ++f) Frame();
    EXPECT_FLOAT_EQ(mate->m_fFury, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(mate->m_fFury, 200.0f);
    Clear();
}

}  // namespace
