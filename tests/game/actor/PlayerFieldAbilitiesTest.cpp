// The special abilities that act on the pitch around the player, started by the player's own
// use of them on the demo pitch: the wall stands 3 s as a field object, pushes the players at
// its edges out and stops the ball, then goes; the roar's word fells the first rival it touches
// and no team-mate; LookHere makes a rival keeper near enough angry (when the shared generator
// says so) with the provoking player's slot, kicks the ball away, and draws once for every rival
// keeper however far. Every case hashes alike frame by frame in two runs.

#include <string>

#include "action/PlayerActionFactory.h"
#include "action/PlayerFieldAbilities.h"
#include "action/PlayerMoveAbilities.h"
#include "game/actor/ActionRunSupport.h"

namespace {

using actionrun::ActionCase;
using actionrun::kPi;
using actionrun::Scene;

void UseAbility(CPlayer& player, int32_t id) {
    player.m_fFury = 50.0f;
    player.UseSA(id);
    EXPECT_NEAR(player.m_fFury, 40.0f, 0.01f) << id;
}

// The frames the rival (0) and the team-mate (1) of the roar were seen falling.
int g_Falls[2] = {};
void CountFalls(Scene& s) {
    for (int i = 0; i < 2; ++i)
        if (std::string(Scene::Main(s[size_t(i) + 1])) == "FallOver") ++g_Falls[i];
}

CWallDefenseActor* Wall(Scene& s) {
    CActorList& items = *s.test.Match().m_pItems;
    return items.GetCount() == 1 ? dynamic_cast<CWallDefenseActor*>(items.Get(0)) : nullptr;
}

const ActionCase kCases[] = {
    // The wall (6.5 wide, 2.6 deep) round the user: a team-mate 1.6 ahead and a rival 3.6 to
    // the side stand at its edges and are pushed out.
    {"WallDefense",
     {{0, 0.0f, 0.0f, 0.0f}, {0, 0.0f, 1.6f, 0.0f}, {1, 3.6f, 0.0f, 0.0f}},
     {},
     -1,
     [](Scene& s) {
         UseAbility(s[0], 3004);
         s.test.Roll(0.0f, 6.0f, OrvoVec3(0.0f, 0.0f, -0.3f));
     },
     {{5,
       [](Scene& s) {
           EXPECT_STREQ(Scene::Main(s[0]), "WallDefense");
           CWallDefenseActor* wall = Wall(s);
           ASSERT_NE(wall, nullptr);
           EXPECT_EQ(wall->GetType(), ACTORTYPE_WALL);
           EXPECT_EQ(wall->GetRaised(), 1);
           ASSERT_EQ(s.ball.m_WallBarriers.size(), 1u);
           EXPECT_EQ(s.ball.m_WallBarriers[0], static_cast<CBallObstacle*>(wall));
           EXPECT_NE(s[0].m_nStateFlags & 0x8u, 0u);
           EXPECT_GT(s[1].m_Position.z, 1.75f);
           EXPECT_GT(s[2].m_Position.x, 3.7f);
           EXPECT_NEAR(s[0].m_Position.z, 0.0f, 0.05f);
       }},
      // The ball rolling at the wall stops at its face.
      {40, [](Scene& s) { EXPECT_GT(s.ball.m_Position.z, 1.3f); }},
      {185,
       [](Scene& s) {
           EXPECT_STREQ(Scene::Main(s[0]), "Breathing");
           EXPECT_EQ(s.test.Match().m_pItems->GetCount(), 0);
           EXPECT_TRUE(s.ball.m_WallBarriers.empty());
           EXPECT_EQ(s[0].m_nStateFlags & 0x8u, 0u);
       }}}},
    // The word flies at the roar's 50th tick: the rival before the user falls (the figure has
    // no clip of the fall, so it is up again in the frame after), the team-mate beside it does
    // not, and the word is gone.
    {"Shout",
     {{0, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 1.0f, kPi}, {0, 1.0f, 0.0f, 0.0f}},
     {},
     -1,
     [](Scene& s) {
         UseAbility(s[0], 3005);
         g_Falls[0] = g_Falls[1] = 0;
     },
     {{40,
       [](Scene& s) {
           EXPECT_STREQ(Scene::Main(s[0]), "Shout");
           EXPECT_STREQ(Scene::Main(s[1]), "Breathing");
       }},
      {48, CountFalls},
      {49, CountFalls},
      {50, CountFalls},
      {51, CountFalls},
      {52, CountFalls},
      {53, CountFalls},
      {54, CountFalls},
      {60,
       [](Scene& s) {
           EXPECT_EQ(g_Falls[0], 1);
           EXPECT_EQ(g_Falls[1], 0);
           EXPECT_EQ(s.test.Match().m_pItems->GetCount(), 0);
       }}}},
    // With the ball at the feet: the ball goes 10 ahead, the rival keeper far away is left alone.
    {"LookHere",
     {{0, -5.0f, 0.0f, 0.0f}},
     {{1, 19.0f, 0.0f, -kPi / 2.0f}},
     0,
     [](Scene& s) { UseAbility(s[0], 1006); },
     {{10,
       [](Scene& s) {
           EXPECT_STREQ(Scene::Main(s[0]), "LookHere");
           EXPECT_EQ(s.ball.m_pHolder, nullptr);
           EXPECT_EQ(s[0].m_BallState, 0);
           EXPECT_GT(s.ball.m_Position.z, 0.3f);
           EXPECT_STRNE(Scene::Main(*s.keepers[0]), "Angry");
           const auto* look = dynamic_cast<const CSA_Player_LookHere*>(s[0].GetAction(0));
           ASSERT_NE(look, nullptr);
           EXPECT_TRUE(look->HasFailed());
       }},
      {140, [](Scene& s) { EXPECT_STREQ(Scene::Main(s[0]), "Breathing"); }}}},
};

using PlayerFieldAbilitiesTest = actionrun::ActionRunTest;

TEST_F(PlayerFieldAbilitiesTest, EachAbilityDoesItsPartAndHashesAlikeInTwoRuns) {
    for (const ActionCase& c : kCases) RunTwice(c);
}

// What the keeper near the provoking player did, by seed.
struct Provocation {
    bool angry = false;
    std::string parameter;
    bool failed = true;
    bool calmAgain = false;
};
Provocation g_Seen;

TEST_F(PlayerFieldAbilitiesTest, AProvokedKeeperIsAngryWithThePlayersSlotUntilTheBoardGoes) {
    // The provoking player at slot 2, 7 from the rival keeper; the keeper of its own side is
    // never provoked.
    const ActionCase look{
        "LookHere",
        {{0, -12.0f, 8.0f, 0.0f}, {0, -12.0f, -8.0f, 0.0f}, {0, 12.0f, 0.0f, kPi / 2.0f}},
        {{0, -19.0f, 0.0f, kPi / 2.0f}, {1, 19.0f, 0.0f, -kPi / 2.0f}},
        -1,
        [](Scene& s) { UseAbility(s[2], 1006); },
        {{5,
          [](Scene& s) {
              const CAction* main = s.keepers[1]->GetAction(0);
              g_Seen.angry = main != nullptr && std::string(main->GetName()) == "Angry";
              if (g_Seen.angry) g_Seen.parameter = main->GetParameter().c_str();
              const auto* act = dynamic_cast<const CSA_Player_LookHere*>(s[2].GetAction(0));
              g_Seen.failed = act == nullptr || act->HasFailed();
              EXPECT_STRNE(Scene::Main(*s.keepers[0]), "Angry");
          }},
         {140, [](Scene& s) { g_Seen.calmAgain = std::string(Scene::Main(*s.keepers[1])) != "Angry"; }}}};
    bool angrySeen = false, calmSeen = false;
    for (uint32_t seed = 1; seed <= 12 && !(angrySeen && calmSeen); ++seed) {
        SCOPED_TRACE(seed);
        g_Seen = Provocation();
        Run(look, seed, true);
        EXPECT_EQ(g_Seen.angry, !g_Seen.failed);
        if (g_Seen.angry) {
            EXPECT_EQ(g_Seen.parameter, "2");
            EXPECT_TRUE(g_Seen.calmAgain);
        }
        (g_Seen.angry ? angrySeen : calmSeen) = true;
    }
    EXPECT_TRUE(angrySeen);
    EXPECT_TRUE(calmSeen);
}

TEST_F(PlayerFieldAbilitiesTest, LookHereDrawsOnceForEveryRivalKeeperNearOrFar) {
    // Two rival keepers out of reach and one of the player's own side.
    for (const actionrun::Spot& spot :
         {actionrun::Spot{1, 19.0f, 3.0f, 0.0f}, actionrun::Spot{1, 19.0f, -3.0f, 0.0f},
          actionrun::Spot{0, -19.0f, 0.0f, 0.0f}})
        AddKeeper(spot);
    CPlayer* player = AddBallPlayer(0, 0, -5.0f, 0.0f, 0.0f);
    Frame();
    Match_SeedStandIn(77);
    Match_Random();
    Match_Random();
    const uint32_t twoDraws = Match_RandomState();
    CAction* look = CPlayerActionFactory::Instance().Create("LookHere", player);
    ASSERT_NE(look, nullptr);
    Match_SeedStandIn(77);
    look->EntryAction();
    EXPECT_EQ(Match_RandomState(), twoDraws);
    EXPECT_TRUE(static_cast<CSA_Player_LookHere*>(look)->HasFailed());
    delete look;
    Clear();
}

}  // namespace
