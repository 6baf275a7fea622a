// The state table with its four playing styles on the demo pitch: the table's layout with its
// one keeper state, the attack column and the spread point of the attack direction, a few
// decisions of the attacking, helping and passing styles, and whole headless matches played in
// each style whose frame hashes repeat in a second run.

#include <memory>
#include <string>
#include <vector>

#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "ai/AIAgent.h"
#include "ai/AIControler.h"
#include "ai/AIMatchAI.h"
#include "ai/ControlStateTable.h"
#include "ai/StyleControlStates.h"
#include "game/actor/ActorTestSupport.h"
#include "game/modes/ModesTestSupport.h"
#include "match/MatchRandom.h"

namespace {

using actortest::ActorEngineTest;

TEST(ControlStateTableTest, FourSetsOfFiveShareOneKeeperState) {
    const ControlStateTable& table = ControlStateTable::Instance();
    const char* const names[4][5] = {
        {"AttackSelfControlState", "AttackTeammateControlState", "AttackOppTeamControlState",
         "GoalKeeperControlState", "AttackNoBodyControlState"},
        {"HelpSelfControlState", "HelpTeammateControlState", "HelpOppTeamControlState",
         "GoalKeeperControlState", "HelpNoBodyControlState"},
        {"PassSelfControlState", "PassTeammateControlState", "PassOppTeamControlState",
         "GoalKeeperControlState", "PassNoBodyControlState"},
        {"SelfControlState", "TeammateControlState", "OppTeamControlState", "GoalKeeperControlState",
         "NoBodyControlState"},
    };
    for (int set = 0; set < 4; ++set) {
        for (int slot = 0; slot < 5; ++slot) {
            ASSERT_NE(table.Get(set, slot), nullptr);
            EXPECT_STREQ(table.Get(set, slot)->GetName(), names[set][slot]);
        }
        // Names alone would also match four separate objects, so the address is compared: slot 3
        // of each set must be the one keeper instance.
        EXPECT_EQ(table.Get(set, 3), &GoalKeeperControlState::Instance());
    }
    // Valid sets run 0 to 3 and slots 0 to 4. The first index past either end, and a negative set,
    // answer null instead of reading outside the table.
    EXPECT_EQ(table.Get(4, 0), nullptr);
    EXPECT_EQ(table.Get(0, 5), nullptr);
    EXPECT_EQ(table.Get(-1, 0), nullptr);
}

// Gives each test a ball known to both the world and the controller, and players that carry
// agents. The controller outlives a single test, so it is reset before use and again afterwards.
class StyleControlStatesTest : public ActorEngineTest {
protected:
    void SetUp() override {
        ActorEngineTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be checked
        // here before the ball is built on m_pRoot.
        if (HasFatalFailure()) return;
        AI().Reset();
        m_pBall =
            new CBall(m_pRoot, 0.2f, OrvoString("ball"), OrvoString("eff_ball_shadow"), OrvoVec3(0, 0, 0));
        m_World.m_pBall = m_pBall;
        AI().SetBall(m_pBall);
    }
    void TearDown() override {
        // The controller is reset first, while the ball it was given still exists. The world's
        // pointer is cleared before the base teardown, which then finds no deleted ball there.
        AI().Reset();
        delete m_pBall;
        m_World.m_pBall = nullptr;
        ActorEngineTest::TearDown();
    }

    // A registered player with an agent of the style (enabled only while it decides).
    CPlayer* AddAIPlayer(int32_t slot, int32_t team, float x, float z, int32_t set) {
        // The heading is a quarter turn in radians, positive for team 0 and negative for the
        // other, so the two sides start out facing opposite ways.
        CPlayer* player = AddPlayer(slot, team, x, z, team == 0 ? 1.5708f : -1.5708f);
        player->m_bAI = true;
        CAIAgent* agent = new CAIAgent(player);
        agent->SetStateSet(set);
        player->SetAgent(agent);
        if (team == 0)
            AI().AddHomePlayer(player);
        else
            AI().AddAwayPlayer(player);
        return player;
    }
    // The agent's next step: the state of the ball's situation first, then its decision.
    static void Decide(CPlayer* player) {
        CAIAgent* agent = AI_AgentOf(player);
        agent->m_bEnabled = true;
        agent->m_bWaiting = false;
        agent->Update();
        // Clearing the flag again lets the second Update run without a wait left by the first.
        // When a test later finds m_bWaiting set, the wait therefore comes from the decision
        // itself.
        agent->m_bWaiting = false;
        agent->Update();
        agent->m_bEnabled = false;
    }

    CBall* m_pBall = nullptr;
};

TEST_F(StyleControlStatesTest, AnAgentTakesTheFiveStatesOfItsSet) {
    CPlayer* player = AddAIPlayer(0, 0, 0.0f, 0.0f, 3);
    CAIAgent* agent = AI_AgentOf(player);
    EXPECT_EQ(agent->m_StateSet, 3);
    agent->SetStateSet(1);
    EXPECT_EQ(agent->m_StateSet, 1);
    // Changing the set swaps the current state at once, with no Update between. Nobody holds the
    // ball, so it is the new set's slot 4 state.
    EXPECT_EQ(agent->m_pState, &HelpNoBodyControlState::Instance());
    EXPECT_EQ(agent->m_States[0], &HelpSelfControlState::Instance());
    // There is no set 9: the call is refused and the agent keeps set 1.
    agent->SetStateSet(9);
    EXPECT_EQ(agent->m_StateSet, 1);
}

// Column 0 is ahead in the current side's attack direction, 1 is behind, and 2 is the middle band,
// which includes x = 3 and x = -3. Home attacks towards +x in ACTOR_PHASE_PLAYING, so x = 5 gives
// 0 for home and 1 for away; the second half swaps them. At half time and after the end there is
// no direction, and even x = 9 gives 2.
TEST_F(StyleControlStatesTest, TheAttackColumnFollowsTheAttackDirection) {
    CPlayer* home = AddAIPlayer(0, 0, 0.0f, 0.0f, 0);
    CPlayer* away = AddAIPlayer(1, 1, 0.0f, 0.0f, 0);
    const struct {
        int32_t phase;
        CPlayer* current;
        float x;
        int32_t column;
    } cases[] = {
        {ACTOR_PHASE_PLAYING, home, 5.0f, 0},     {ACTOR_PHASE_PLAYING, home, -5.0f, 1},
        {ACTOR_PHASE_PLAYING, home, 3.0f, 2},     {ACTOR_PHASE_PLAYING, home, -3.0f, 2},
        {ACTOR_PHASE_PLAYING, away, 5.0f, 1},     {ACTOR_PHASE_PLAYING, away, -5.0f, 0},
        {ACTOR_PHASE_SECOND_HALF, home, 5.0f, 1}, {ACTOR_PHASE_SECOND_HALF, away, 5.0f, 0},
        {ACTOR_PHASE_HALF_TIME, home, 9.0f, 2},   {ACTOR_PHASE_ENDED, away, -9.0f, 2},
    };
    for (const auto& c : cases) {
        m_World.m_Phase = c.phase;
        AI().m_pCurrent = c.current;
        EXPECT_EQ(AI().GetAttackColumn(CAIPoint{c.x, 1.0f}), c.column) << c.phase << " " << c.x;
    }
}

TEST_F(StyleControlStatesTest, TheSpreadPointLiesAheadAndHalfTimeDrawsNothing) {
    CPlayer* home = AddAIPlayer(0, 0, 0.0f, 0.0f, 0);
    CPlayer* away = AddAIPlayer(1, 1, 0.0f, 0.0f, 0);
    m_World.m_Phase = ACTOR_PHASE_HALF_TIME;
    AI().m_pCurrent = home;
    // The generator's state is compared as well as the result, because a draw that was made and
    // thrown away would still shift the random numbers that follow.
    const uint32_t before = Match_RandomState();
    const CAIPoint none = AI().GetRandomOffset(0);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.z, 0.0f);
    EXPECT_EQ(Match_RandomState(), before);
    m_World.m_Phase = ACTOR_PHASE_PLAYING;
    for (int i = 0; i < 20; ++i) {
        AI().m_pCurrent = i % 2 == 0 ? home : away;
        const CAIPoint p = AI().GetRandomOffset(0);
        // The away range is not the home range mirrored about zero. Both start at x = 3 and run
        // ten units in the attack direction: up to 13 for home, down to -7 for away. The z range
        // is the same for both.
        if (i % 2 == 0) {
            EXPECT_GE(p.x, 3.0f);
            EXPECT_LT(p.x, 13.0f);
        } else {
            EXPECT_LE(p.x, 3.0f);
            EXPECT_GT(p.x, -7.0f);
        }
        EXPECT_GE(p.z, 0.0f);
        EXPECT_LT(p.z, 10.0f);
    }
    // Two draws each time.
    Match_SeedStandIn(77);
    AI().m_pCurrent = home;
    AI().GetRandomOffset(0);
    const uint32_t after = Match_RandomState();
    // From the same seed, two bare draws must end in the state that one GetRandomOffset call left.
    // A different number of draws would change the later course of a seeded match.
    Match_SeedStandIn(77);
    Match_Random();
    Match_Random();
    EXPECT_EQ(Match_RandomState(), after);
}

// A free ball in each style: who runs at it, who spreads forward, who charges it.
TEST_F(StyleControlStatesTest, AFreeBallIsChasedByTheNearestAndChargedWhenClose) {
    // Only the rows with fury 100 expect a charge, and both have the player one unit from the
    // ball. The other rows expect a plain run.
    const struct {
        int32_t set;
        float fury;
        float nearX;
        bool charges;
    } cases[] = {
        {0, 0.0f, 1.0f, false},  {1, 0.0f, 3.0f, false},  {1, 100.0f, 1.0f, true},
        {2, 100.0f, 1.0f, true}, {2, 0.0f, -4.0f, false},
    };
    CPlayer* near = AddAIPlayer(0, 0, 1.0f, 0.0f, 0);
    CPlayer* far = AddAIPlayer(1, 0, -9.0f, 4.0f, 0);
    AddAIPlayer(2, 1, 9.0f, 0.0f, 0);
    Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        AI_AgentOf(near)->SetStateSet(c.set);
        AI_AgentOf(far)->SetStateSet(c.set);
        near->m_Position = OrvoVec3(c.nearX, 0.0f, 0.0f);
        near->m_fFury = c.fury;
        m_pBall->m_Position = OrvoVec3(0.0f, 0.0f, 0.0f);
        Decide(near);
        CAIAgent* agent = AI_AgentOf(near);
        // The ball has no holder, so whatever the set, the agent must have moved to its slot 4
        // state.
        EXPECT_EQ(agent->m_pState, agent->m_States[4]);
        EXPECT_TRUE(agent->m_bWaiting);
        if (c.charges) {
            EXPECT_EQ(agent->m_WaitLength, agent->m_Tuning.nTeammatePushWaitFrames);
            EXPECT_GE(near->m_fCharge, 10.0f);
            EXPECT_LE(near->m_fCharge, 30.0f);
        } else {
            EXPECT_EQ(agent->m_WaitLength, 20);
            // The run target lies 2 units past the ball, on the side away from the player. With
            // the ball at 0, a player at x = 1 or 3 aims at -2, and one at x = -4 aims at +2.
            EXPECT_NEAR(near->m_vRunTarget[0], -2.0f * (c.nearX > 0.0f ? 1.0f : -1.0f), 0.01f);
        }
        Decide(far);
        EXPECT_TRUE(AI_AgentOf(far)->m_bWaiting);
        EXPECT_EQ(AI_AgentOf(far)->m_WaitLength, 20);
    }
}

// A team-mate's ball: the attacking style presses the opponent nearest the carrier of its own
// style; the helping style goes for the one nearest the opposing keeper (none here: the origin).
TEST_F(StyleControlStatesTest, TeamMatesPressByTheCarriersStyle) {
    CPlayer* carrier = AddAIPlayer(0, 0, 0.0f, 0.0f, 0);
    CPlayer* mate = AddAIPlayer(1, 0, -6.0f, 0.0f, 0);
    AddAIPlayer(2, 1, 1.5f, 0.0f, 0);
    AddAIPlayer(3, 1, 9.0f, 5.0f, 0);
    Step();
    m_pBall->m_pHolder = carrier;
    Decide(mate);
    CAIAgent* agent = AI_AgentOf(mate);
    EXPECT_EQ(agent->m_pState, &AttackTeammateControlState::Instance());
    EXPECT_EQ(agent->m_WaitLength, 15);
    EXPECT_NEAR(mate->m_vRunTarget[0], 3.5f, 0.01f);  // at the opponent, pushed 2 on
    // Both halves of the test expect 3.5, so the target is wiped here; otherwise the second check
    // could pass on the value left by the first.
    mate->m_vRunTarget[0] = 0.0f;
    // Writing the field directly alters only the set number read from the carrier; SetStateSet
    // would also replace its states.
    AI_AgentOf(carrier)->m_StateSet = 1;
    agent->SetStateSet(1);
    Decide(mate);
    EXPECT_EQ(agent->m_pState, &HelpTeammateControlState::Instance());
    EXPECT_EQ(agent->m_WaitLength, 15);
    // The opponent at x = 1.5 is 1.5 from the origin, the other about 10.3, so this rule picks the
    // same opponent as before and the target is again 1.5 + 2 = 3.5.
    EXPECT_NEAR(mate->m_vRunTarget[0], 3.5f, 0.01f);
    m_pBall->m_pHolder = nullptr;
}

// The passing style's carrier and the team-mate nearest the opposing keeper: over a free line the ball goes
// straight to the mate's point (a kick to a point), over a line an opponent blocks it goes as a pass that
// follows the mate (a kick to the player).
TEST_F(StyleControlStatesTest, ThePassingCarrierKicksToTheMatesPointOverAFreeLineAndPassesOverABlockedOne) {
    CPlayer* carrier = AddAIPlayer(0, 0, -6.0f, 0.0f, 2);
    CPlayer* mate = AddAIPlayer(1, 0, 3.0f, 1.0f, 2);
    CPlayer* opponent = AddAIPlayer(2, 1, -8.0f, -8.0f, 2);
    const std::string file =
        m_Dir.Write("keeper.xml", std::string("<GoalKeeper><General Level=\"1\"/></GoalKeeper>"));
    CMapLocation location;
    location.m_Position = OrvoVec3(19.0f, 0.0f, 0.0f);
    location.SetInt(1, 1);
    CKeeperConfig description;
    description.m_Model = "player.ovm";
    description.m_FilePath = file.c_str();
    std::unique_ptr<CGoalKeeper> keeper(
        new CGoalKeeper(m_pRoot, &location, description, OrvoString("play_shadow"), OrvoString("Origin")));
    AI().AddGoalKeeper(keeper.get());
    Step();
    // The kick line runs from (-6, 0) to (3, 1), and its midpoint is (-1.5, 0.5), exactly where
    // the blocking opponent stands. In the free round he is at (-8, -8), behind the carrier.
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "blocked" : "free");
        // An opponent on the line, or well off it.
        opponent->m_Position = blocked ? OrvoVec3(-1.5f, 0.0f, 0.5f) : OrvoVec3(-8.0f, 0.0f, -8.0f);
        m_pBall->m_pHolder = carrier;
        carrier->m_BallState = 1;
        carrier->m_fFury = 0.0f;
        // The impossible target shows that the values checked at the end were written in this
        // round, not left over from the previous one.
        carrier->m_vRunTarget[0] = carrier->m_vRunTarget[1] = -99.0f;
        CAIAgent* agent = AI_AgentOf(carrier);
        AI().m_pCurrent = carrier;
        // Slot 0 is entered by hand, so a single Update makes the decision, where Decide needs
        // two.
        agent->ChangeState(0);
        agent->m_ShootPoint = CAIPoint{12.0f, 0.0f};
        // The command counters keep running across both rounds, so each round compares against the
        // values taken just before its Update.
        const int32_t kicks = agent->GetCommandCount(CAIAgent::COMMAND_KICK_TO_POINT);
        const int32_t passes = agent->GetCommandCount(CAIAgent::COMMAND_PASS_TO_PLAYER);
        agent->m_bEnabled = true;
        agent->m_bWaiting = false;
        agent->Update();
        agent->m_bEnabled = false;
        EXPECT_EQ(agent->GetCommandCount(CAIAgent::COMMAND_KICK_TO_POINT), kicks + (blocked ? 0 : 1));
        EXPECT_EQ(agent->GetCommandCount(CAIAgent::COMMAND_PASS_TO_PLAYER), passes + (blocked ? 1 : 0));
        EXPECT_EQ(agent->m_WaitLength, agent->m_Tuning.nSelfThreatAutoPassWaitFrames);
        // Either way the kick turns the carrier toward the mate's spot.
        EXPECT_NEAR(carrier->m_vRunTarget[0], mate->m_Position.x, 0.01f);
        EXPECT_NEAR(carrier->m_vRunTarget[1], mate->m_Position.z, 0.01f);
    }
    m_pBall->m_pHolder = nullptr;
}

class StyleMatchTest : public modestest::ModesEngineTest {
protected:
    CHeadlessResult Play(std::vector<uint64_t>& hashes) {
        CHeadlessOptions options;
        options.m_Seconds = 20;
        options.m_bHalfTimeBreak = false;
        // The callback appends to the caller's vector by reference, so each run needs an empty
        // vector of its own.
        options.m_OnFrame = [&hashes](int32_t, uint64_t hash) { hashes.push_back(hash); };
        return HeadlessMatch_Play(options);
    }
    void TearDown() override {
        // The style and the installed AI are global settings that would otherwise carry over into
        // later tests in the same process.
        CAIMatchAI::SetAgentStateSet(CAIAgent::kDefaultSet);
        SetMatchAI(nullptr);
        ModesEngineTest::TearDown();
    }
};

TEST_F(StyleMatchTest, EveryStylePlaysTheSameMatchInEveryRun) {
    AI_InstallMatchAI();
    for (int32_t set : {0, 1, 2}) {
        SCOPED_TRACE(set);
        CAIMatchAI::SetAgentStateSet(set);
        std::vector<uint64_t> first, second;
        const CHeadlessResult result = Play(first);
        ASSERT_TRUE(result.m_bBuilt);
        EXPECT_TRUE(result.m_bFinished);
        // Equal hashes alone would also come from two matches in which nobody moves, so the
        // players must have covered some ground.
        EXPECT_GT(result.m_fPlayerRange, 2.0f);
        Play(second);
        // The lengths must agree before the loop, which indexes the second vector by the size of
        // the first. The loop then stops at the first frame that differs, where the runs part.
        ASSERT_EQ(first.size(), second.size());
        for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
    }
}

}  // namespace
