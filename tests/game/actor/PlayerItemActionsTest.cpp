// The items' actions, each started by a player's use of its item on the demo pitch: the item
// leaves the user's hand, the action does its part to its target, the other players and the
// ball for as long as the item lasts (120 frames here) and undoes it at its end; every case
// hashes alike frame by frame in two runs.

#include "action/PlayerItemActions.h"
#include "actor/PlayServices.h"
#include "game/actor/ActionRunSupport.h"

namespace {

using actionrun::ActionCase;
using actionrun::kPi;
using actionrun::Scene;

float Distance(const CActor& a, const CActor& b) {
    const float dx = a.m_Position.x - b.m_Position.x, dz = a.m_Position.z - b.m_Position.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The user (team 0) at the centre facing +z, its rival 2 ahead facing it.
const ActionCase kCases[] = {
    // Inked: darkened, its fury drained 0.3 a step; a team-mate within 3 of it sees a falling
    // arrow that takes nothing.
    {"Ink",
     {{0, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 2.0f, kPi}, {0, 1.5f, 3.5f, 0.0f}, {0, 6.0f, 6.0f, 0.0f}},
     {},
     -1,
     [](Scene& s) {
         s.test.UseItem(s[0], 6011, {&s[1]});
         EXPECT_TRUE(s[0].HasNoHeldItems());
     },
     {{30,
       [](Scene& s) {
           EXPECT_TRUE(Scene::Has(s[1], "Ink"));
           EXPECT_NE(s[1].m_nStateFlags & 0x200u, 0u);
           ASSERT_TRUE(s[1].HasFuryBonus(0));
           EXPECT_FLOAT_EQ(s[1].m_FuryBonuses[0].m_fAmount, -0.3f);
           ASSERT_TRUE(s[2].HasFuryBonus(0));
           EXPECT_FLOAT_EQ(s[2].m_FuryBonuses[0].m_fAmount, 0.0f);
           EXPECT_FALSE(s[3].HasFuryBonus(0));
       }},
      {130,
       [](Scene& s) {
           EXPECT_FALSE(Scene::Has(s[1], "Ink"));
           EXPECT_EQ(s[1].m_nStateFlags & 0x200u, 0u);
           EXPECT_EQ(s[1].CountTimedEffect(6011), 0);
       }}}},
    // Frozen for the two seconds of a two-player match (configuration 900): the block pushes a
    // player at its edge out and stands in the ball's way, and goes at its end.
    {"Ice",
     {{0, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 3.0f, kPi}, {0, 1.25f, 3.0f, 0.0f}},
     {},
     -1,
     [](Scene& s) {
         s.test.UseItem(s[0], 6010, {&s[1]});
         s.test.Roll(0.0f, 8.0f, OrvoVec3(0.0f, 0.0f, -0.3f));
     },
     {{10,
       [](Scene& s) {
           EXPECT_STREQ(Scene::Main(s[1]), "Ice");
           EXPECT_FALSE(s[1].Body().m_bStepCollision);
           EXPECT_NE(s[1].m_nStateFlags & 0x20u, 0u);
           EXPECT_EQ(s.ball.m_ItemBarriers.size(), 1u);
           EXPECT_GT(Distance(s[1], s[2]), 1.35f);
       }},
      // The ball rolling at the block stops at its face.
      {40, [](Scene& s) { EXPECT_GT(s.ball.m_Position.z, 3.9f); }},
      {125,
       [](Scene& s) {
           EXPECT_STREQ(Scene::Main(s[1]), "Breathing");
           EXPECT_TRUE(s[1].Body().m_bStepCollision);
           EXPECT_EQ(s[1].m_nStateFlags & 0x20u, 0u);
           EXPECT_TRUE(s.ball.m_ItemBarriers.empty());
       }}}},
    // The magnet pulls the players between 1.2 and 10 away 0.1 a frame from its 15th frame on.
    {"Magnet",
     {{0, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 5.0f, kPi}, {0, 5.0f, 5.0f, 0.0f}, {0, -11.0f, 5.0f, 0.0f}},
     {},
     -1,
     [](Scene& s) { s.test.UseItem(s[0], 6017, {&s[1]}); },
     {{40,
       [](Scene& s) {
           EXPECT_STREQ(Scene::Main(s[1]), "Magnet");
           EXPECT_NEAR(Distance(s[1], s[2]), 5.0f - 2.6f, 0.25f);
           EXPECT_NEAR(Distance(s[1], s[3]), 11.0f, 0.05f);
       }},
      {130,
       [](Scene& s) {
           EXPECT_STREQ(Scene::Main(s[1]), "Breathing");
           EXPECT_EQ(s[1].m_nStateFlags & 0x20u, 0u);
           // The last pull may bring it a little within 1.2, never further.
           EXPECT_GT(Distance(s[1], s[2]), 1.09f);
       }}}},
    // Unseen by the local player's rivals but for a flash every three seconds.
    {"Invisible",
     {{0, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 2.0f, kPi}},
     {},
     -1,
     [](Scene& s) {
         s.test.Match().m_pLocal = &s[0];
         s.test.UseItem(s[0], 6018, {&s[1]});
     },
     {{10,
       [](Scene& s) {
           EXPECT_NE(s[1].m_nStateFlags & 0x400u, 0u);
           EXPECT_FALSE(s[1].IsRender());
       }},
      {130,
       [](Scene& s) {
           EXPECT_EQ(s[1].m_nStateFlags & 0x400u, 0u);
           EXPECT_TRUE(s[1].IsRender());
       }}}},
    // The user's keeper carries the item's effect while the action marks it.
    {"GKIncitant",
     {{0, 0.0f, 0.0f, 0.0f}},
     {{0, -19.0f, 0.0f, kPi / 2.0f}},
     -1,
     [](Scene& s) { s.test.UseItem(s[0], 6012, {s.keepers[0]}); },
     {{30,
       [](Scene& s) {
           EXPECT_TRUE(Scene::Has(s[0], "GKIncitant"));
           EXPECT_EQ(s.keepers[0]->CountTimedEffect(6012), 1);
       }},
      {130,
       [](Scene& s) {
           EXPECT_FALSE(Scene::Has(s[0], "GKIncitant"));
           EXPECT_EQ(s.keepers[0]->CountTimedEffect(6012), 0);
       }}}},
    // The effect over the keeper hangs in the world's effect root, which a kick-off empties:
    // the action then ends without the effect it no longer has.
    {"GKIncitant",
     {{0, 0.0f, 0.0f, 0.0f}},
     {{0, -19.0f, 0.0f, kPi / 2.0f}},
     -1,
     [](Scene& s) { s.test.UseItem(s[0], 6012, {s.keepers[0]}); },
     {{30,
       [](Scene& s) {
           EXPECT_TRUE(Scene::Has(s[0], "GKIncitant"));
           s.test.EffectRoot()->DeleteAllChildren();
       }},
      {130,
       [](Scene& s) {
           EXPECT_FALSE(Scene::Has(s[0], "GKIncitant"));
           EXPECT_EQ(s.keepers[0]->CountTimedEffect(6012), 0);
       }}}},
    // The map characters: "BigMama" on the rival keeper, 4 in front of its home; "ChiefMonk" to
    // the centre for the user.
    {"CallMapNPC",
     {{0, 0.0f, 0.0f, 0.0f}},
     {{0, -19.0f, 0.0f, kPi / 2.0f}, {1, 19.0f, 0.0f, -kPi / 2.0f}},
     -1,
     [](Scene& s) { s.test.UseItem(s[0], 7000, {}); },
     {{3,
       [](Scene& s) {
           const auto& calls = s.test.Match().m_NpcCalls;
           ASSERT_EQ(calls.size(), 1u);
           EXPECT_STREQ(calls[0].m_Name.c_str(), "BigMama");
           EXPECT_EQ(calls[0].m_pTarget, s.keepers[1]);
           EXPECT_NEAR(calls[0].m_Point.x, 19.0f, 1e-3f);
           EXPECT_NEAR(calls[0].m_Point.z, -4.0f, 1e-3f);
           EXPECT_TRUE(calls[0].m_bByMode);
           EXPECT_EQ(calls[0].m_Id, 7000);
           EXPECT_FALSE(Scene::Has(s[0], "CallMapNPC"));
       }}}},
    {"CallMapNPC",
     {{0, 3.0f, 3.0f, 0.0f}},
     {},
     -1,
     [](Scene& s) { s.test.UseItem(s[0], 7001, {}); },
     {{3,
       [](Scene& s) {
           const auto& calls = s.test.Match().m_NpcCalls;
           ASSERT_EQ(calls.size(), 1u);
           EXPECT_STREQ(calls[0].m_Name.c_str(), "ChiefMonk");
           EXPECT_EQ(calls[0].m_pTarget, &s[0]);
           EXPECT_FALSE(calls[0].m_bByMode);
       }}}},
    // The user poses (the pitch's darkening is the match world's); the rival with the ball loses
    // it 10 ahead and stands for 120 ticks, then everyone but the user dances until tick 300,
    // when all is as before.
    {"ALLDance",
     {{0, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 3.0f, kPi}, {0, 3.0f, 0.0f, 0.0f}},
     {},
     1,
     [](Scene& s) { s.test.UseItem(s[0], 6009, {}); },
     {{30,
       [](Scene& s) {
           EXPECT_STREQ(Scene::Main(s[0]), "ALLDancePose");
           EXPECT_STREQ(Scene::Main(s[1]), "Breathing");
           EXPECT_EQ(s[1].m_BallState, 0);
           EXPECT_EQ(s.ball.m_pHolder, nullptr);
           EXPECT_LT(s.ball.m_Position.z, 2.0f);
       }},
      {150,
       [](Scene& s) {
           EXPECT_STREQ(Scene::Main(s[0]), "Breathing");
           EXPECT_STREQ(Scene::Main(s[1]), "ALLDanceAction");
           EXPECT_STREQ(Scene::Main(s[2]), "ALLDanceAction");
       }},
      {310,
       [](Scene& s) {
           EXPECT_FALSE(Scene::Has(s[0], "ALLDance"));
           for (int i = 0; i < 3; ++i) {
               EXPECT_STREQ(Scene::Main(s[i]), "Breathing") << i;
               EXPECT_EQ(s[i].m_nStateFlags & 0x20u, 0u) << i;
           }
       }}}},
    // Half time ends the dance at once.
    {"ALLDance",
     {{0, 0.0f, 0.0f, 0.0f}, {1, 0.0f, 3.0f, kPi}},
     {},
     -1,
     [](Scene& s) {
         s.test.UseItem(s[0], 6009, {});
         s.test.Match().m_Phase = ACTOR_PHASE_HALF_TIME;
     },
     {{5, [](Scene& s) { EXPECT_FALSE(Scene::Has(s[0], "ALLDance")); }}}},
};

using PlayerItemActionsTest = actionrun::ActionRunTest;

TEST_F(PlayerItemActionsTest, EachItemActionDoesItsPartAndHashesAlikeInTwoRuns) {
    for (const ActionCase& c : kCases) RunTwice(c);
}

TEST_F(PlayerItemActionsTest, TheIceLastsByThePlayerCountAndAnUnknownItemEndsAtOnce) {
    GameConfigTable()[901] = 3.0f;
    GameConfigTable()[902] = 4.0f;
    const int32_t fps = Play_Fps();
    const int32_t frames[][2] = {{1, 0}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}, {7, 0}};
    for (const auto& row : frames) EXPECT_EQ(CItem_Player_Ice::FramesFor(row[0]), row[1] * fps) << row[0];
    // Started with an id the table lacks, the timed actions end on their first step.
    CPlayer* player = AddBallPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    Frame();
    for (const char* name : {"Ink", "Magnet", "Invisible", "GKIncitant"}) {
        // The magnet takes the main slot; the others run beside it.
        const bool main = std::string(name) == "Magnet";
        CAction* action = main ? player->GetAction(0)->ActionQuitNext(name) : player->AddAction(name);
        ASSERT_NE(action, nullptr) << name;
        action->SetParameter(OrvoString("4242"));
        Frame();
        Frame();
        EXPECT_FALSE(Scene::Has(*player, name)) << name;
    }
}

}  // namespace
