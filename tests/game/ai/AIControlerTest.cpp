// The AI on the demo pitch: the region grid and its halves, the map zones of "AIConfig.xml",
// runs kept out of forbidden regions, the shoot zone, who has the ball for whom, free pass
// lines, the teams' roles, the agents' tuning (with its moduli held at their least), the item
// rule, waits, a scripted free-ball decision, a reset that forgets every actor, and the frame
// hash of an AI match in two runs.

#include <cmath>
#include <string>
#include <vector>

#include "actor/Ball.h"
#include "ai/AIAgent.h"
#include "ai/AIControler.h"
#include "ai/AIMatchAI.h"
#include "ai/ControlStates.h"
#include "game/actor/ActorTestSupport.h"
#include "match/MatchRandom.h"

namespace {

using actortest::ActorEngineTest;

const char kZones[] =
    "<AIConfig>\n"
    "  <MapInfo Id=\"1\" ShootZoneLT=\"11,-3\" ShootZoneRB=\"16,3\" MapLeftTop=\"-20,-12\" "
    "MapRightBottom=\"20,12\">\n"
    "    <ForbiddenRegion LeftTopCorner=\"-1,-1\" RightBottomCorner=\"1,1\"/>\n"
    "  </MapInfo>\n"
    "  <MapInfo Id=\"2\" ShootZoneLT=\"10,-2\" ShootZoneRB=\"15,2\" MapLeftTop=\"1;2\" "
    "MapRightBottom=\"1,2,3\">\n"
    "    <ForbiddenRegion LeftTopCorner=\"4,4\" RightBottomCorner=\"6,8\"/>\n"
    "    <ForbiddenRegion LeftTopCorner=\"-6,-8\" RightBottomCorner=\"-4,-4\"/>\n"
    "  </MapInfo>\n"
    "  <AIPlayer Id=\"1001\" nSelfShootingWaitFrames=\"7\" bUseDash=\"False\" bUsePush=\"no\" "
    "bUseAutoPass=\"0\"/>\n"
    "  <AIPlayer Id=\"7\"/>\n"
    "  <MapInfo Id=\"9\" ShootZoneLT=\"999999999,2\" ShootZoneRB=\"nan,1\" MapLeftTop=\"-20,-12\" "
    "MapRightBottom=\"20,12\"/>\n"
    "  <AIPlayer Id=\"8\" nSelfShootingWaitFrames=\"1e30\" fSelfShirkMoveDis=\"nan\" "
    "nUseKiciProbability=\"0\" fSelfPayAttentionMinDis=\"2.5\"/>\n"
    "</AIConfig>\n";

class AIControlerTest : public ActorEngineTest {
protected:
    void SetUp() override {
        ActorEngineTest::SetUp();
        if (HasFatalFailure()) return;
        AI().Reset();
        m_pBall =
            new CBall(m_pRoot, 0.2f, OrvoString("ball"), OrvoString("eff_ball_shadow"), OrvoVec3(0, 0, 0));
        m_World.m_pBall = m_pBall;
        AI().SetBall(m_pBall);
    }
    // The AI's zones of the tests, in the data folder where the AI reads them.
    void AlterFiles(demo::FileSet& files) override {
        files["Resource/xml/AIConfig.xml"] = demo::Bytes(kZones, kZones + sizeof kZones - 1);
    }
    void TearDown() override {
        // The stage's release: the controller forgets the actors before they go.
        AI().Reset();
        delete m_pBall;
        m_World.m_pBall = nullptr;
        ActorEngineTest::TearDown();
    }

    static CAIControler& AI() { return CAIControler::GetInstance(); }

    // A player of the team, with an agent when `agent`, registered with the controller.
    CPlayer* AddAIPlayer(int32_t slot, int32_t team, float x, float z, bool agent = true) {
        CPlayer* player = AddPlayer(slot, team, x, z, team == 0 ? 1.5708f : -1.5708f);
        if (agent) {
            player->m_bAI = true;
            player->SetAgent(new CAIAgent(player));
        }
        if (team == 0)
            AI().AddHomePlayer(player);
        else
            AI().AddAwayPlayer(player);
        return player;
    }

    CBall* m_pBall = nullptr;
};

TEST_F(AIControlerTest, TheGridHas180RegionsWhoseHalvesFlipAtEachCountdown) {
    EXPECT_EQ(AI().m_Regions.size(), 180u);
    EXPECT_EQ(AI().m_Regions.begin()->first, 0);
    EXPECT_EQ(AI().m_Regions.rbegin()->first, 179);
    const int32_t id = AI().GetRegionAt(0.5f, 0.5f);
    EXPECT_EQ(id, 95);
    ASSERT_NE(AI().GetRegion(id), nullptr);
    EXPECT_TRUE(AI().GetRegion(id)->m_bHalf);
    EXPECT_FALSE(AI().GetRegion(AI().GetRegionAt(3.0f, 0.5f))->m_bHalf);
    AI().FlipRegionHalves();
    EXPECT_FALSE(AI().GetRegion(id)->m_bHalf);
    AI().FlipRegionHalves();
    EXPECT_TRUE(AI().GetRegion(id)->m_bHalf);
    // A point on a border belongs to no region; neither does one off the grid.
    EXPECT_EQ(AI().GetRegionAt(0.0f, 0.5f), -1);
    EXPECT_EQ(AI().GetRegionAt(19.0f, 0.5f), -1);
}

// At each half's countdown the match sets the halves for the ends the teams play to: the first
// half keeps the grid as built (team 0's support spots, the unflagged regions, lie in the half
// it attacks, ahead of x = 2), the second half turns them; telling it twice changes nothing.
TEST_F(AIControlerTest, EachHalfsCountdownSetsTheHalvesForTheEndsTheTeamsPlayTo) {
    AI_InstallMatchAI();
    CMatchAI& seam = MatchAI();
    const int32_t own = AI().GetRegionAt(-5.0f, 0.5f), attacked = AI().GetRegionAt(5.0f, 0.5f);
    const struct {
        int32_t phase;
        bool ownFlag;
    } halves[] = {{ACTOR_PHASE_PLAYING, true},
                  {ACTOR_PHASE_PLAYING, true},
                  {ACTOR_PHASE_SECOND_HALF, false},
                  {ACTOR_PHASE_SECOND_HALF, false},
                  {ACTOR_PHASE_PLAYING, true}};
    for (const auto& half : halves) {
        m_World.m_Phase = half.phase;
        seam.FlipRegionHalves();
        EXPECT_EQ(AI().GetRegion(own)->m_bHalf, half.ownFlag) << half.phase;
        EXPECT_EQ(AI().GetRegion(attacked)->m_bHalf, !half.ownFlag) << half.phase;
    }
    // A team-0 supporter's spot in the first half: ahead, in the half it attacks.
    m_World.m_Phase = ACTOR_PHASE_PLAYING;
    seam.FlipRegionHalves();
    CPlayer* carrier = AddAIPlayer(0, 0, -4.0f, 0.0f);
    CPlayer* mate = AddAIPlayer(1, 0, -8.0f, 3.0f);
    AddAIPlayer(2, 1, 6.0f, -6.0f);
    m_pBall->m_pHolder = carrier;
    AI().m_pCurrent = carrier;
    AI_AgentOf(carrier)->m_ShootPoint = CAIPoint{12.0f, 0.0f};
    AI().m_pCurrent = mate;
    CAIPoint spot{-99.0f, -99.0f};
    ASSERT_TRUE(AI().CalcBestSupportSpot(spot));
    EXPECT_GT(spot.x, 2.0f);
    m_pBall->m_pHolder = nullptr;
    SetMatchAI(nullptr);
}

TEST_F(AIControlerTest, TheZonesOfOneMapAreReadAndABadPairReadsAsZero) {
    ASSERT_TRUE(AI().LoadMapConfig("AIConfig.xml", 2));
    EXPECT_EQ(AI().m_ShootZoneLT.x, 10.0f);
    EXPECT_EQ(AI().m_ShootZoneRB.z, 2.0f);
    EXPECT_EQ(AI().m_MapLeftTop.x, 0.0f);      // "1;2"
    EXPECT_EQ(AI().m_MapRightBottom.z, 0.0f);  // three numbers
    ASSERT_EQ(AI().m_Forbidden.size(), 2u);
    EXPECT_EQ(AI().m_Forbidden[0].m_fLeft, 4.0f);
    EXPECT_EQ(AI().m_Forbidden[0].m_fCentreZ, 6.0f);
    // A map the file does not hold: false, no forbidden regions, the zone as it was.
    EXPECT_FALSE(AI().LoadMapConfig("AIConfig.xml", 3));
    EXPECT_TRUE(AI().m_Forbidden.empty());
    EXPECT_EQ(AI().m_ShootZoneLT.x, 10.0f);
    EXPECT_FALSE(AI().LoadMapConfig("NoSuchFile.xml", 1));
}

TEST_F(AIControlerTest, ARunIntoAForbiddenRegionStopsAtItsBorder) {
    ASSERT_TRUE(AI().LoadMapConfig("AIConfig.xml", 2));
    struct {
        CAIPoint from, to, expected;
    } cases[] = {
        {{0.0f, 6.0f}, {5.0f, 6.0f}, {4.0f, 6.0f}},  // in through the left edge
        {{5.0f, 0.0f}, {5.0f, 5.0f}, {5.0f, 4.0f}},  // through the top edge
        {{5.0f, 5.0f}, {5.5f, 7.0f}, {5.5f, 7.0f}},  // from inside: no crossing
        {{0.0f, 6.0f}, {4.0f, 6.0f}, {4.0f, 6.0f}},  // on the border: not inside
        {{0.0f, 0.0f}, {3.0f, 3.0f}, {3.0f, 3.0f}},  // outside every region
    };
    for (const auto& c : cases) {
        CAIPoint to = c.to;
        EXPECT_TRUE(AI().ClipToForbiddenRegions(c.from, to));
        EXPECT_NEAR(to.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(to.z, c.expected.z, 1e-5f);
    }
}

TEST_F(AIControlerTest, WhoHasTheBallIsAnsweredForTheCurrentPlayer) {
    CPlayer* home = AddAIPlayer(0, 0, -5.0f, 0.0f);
    CPlayer* mate = AddAIPlayer(1, 0, -3.0f, 2.0f);
    CPlayer* away = AddAIPlayer(2, 1, 5.0f, 0.0f);
    AI().m_pCurrent = home;
    EXPECT_EQ(AI().GetBallState(), 4);
    const struct {
        CActor* holder;
        CPlayer* current;
        int32_t state;
    } cases[] = {{home, home, 0}, {mate, home, 1}, {away, home, 2}, {home, away, 2}, {away, away, 0}};
    for (const auto& c : cases) {
        m_pBall->m_pHolder = c.holder;
        AI().m_pCurrent = c.current;
        EXPECT_EQ(AI().GetBallState(), c.state);
    }
    m_pBall->m_pHolder = nullptr;
    AI().SetBall(nullptr);
    EXPECT_EQ(AI().GetBallState(), 4);
    AI().SetBall(m_pBall);
    AI().m_pCurrent = home;
    EXPECT_EQ(AI().GetNearestOpponent(), away);
}

TEST_F(AIControlerTest, AnOpponentBesideThePassLineBlocksItEvenBeyondTheTarget) {
    CPlayer* passer = AddAIPlayer(0, 0, 0.0f, 0.0f);
    CPlayer* mate = AddAIPlayer(1, 0, 5.0f, 0.0f);
    CPlayer* opponent = AddAIPlayer(2, 1, 25.0f, 1.5f);
    Step();
    AI().m_pCurrent = passer;
    EXPECT_FALSE(AI().IsPassLineFree(mate));
    opponent->m_Position = OrvoVec3(25.0f, 0.0f, 2.5f);
    EXPECT_TRUE(AI().IsPassLineFree(mate));
    opponent->m_Position = OrvoVec3(-3.0f, 0.0f, 0.5f);
    EXPECT_TRUE(AI().IsPassLineFree(mate));
}

TEST_F(AIControlerTest, TheShootZonePointFallsInTheZoneTurnedForTheTeam) {
    ASSERT_TRUE(AI().LoadMapConfig("AIConfig.xml", 2));
    CPlayer* home = AddAIPlayer(0, 0, 0.0f, 0.0f);
    AI().m_pCurrent = home;
    for (int i = 0; i < 20; ++i) {
        const CAIPoint p = AI().GetShootZonePoint();
        EXPECT_GE(p.x, 15.0f);
        EXPECT_LE(p.x, 19.0f);
        EXPECT_EQ(p.x, std::floor(p.x));
    }
    m_World.m_Phase = ACTOR_PHASE_SECOND_HALF;
    // Mirrored: from -10 on, by 0 to 4.
    const CAIPoint mirrored = AI().GetShootZonePoint();
    EXPECT_GE(mirrored.x, -10.0f);
    EXPECT_LE(mirrored.x, -6.0f);
}

TEST_F(AIControlerTest, TheDefenceMarksOneOpponentAndSendsTheNearestAfterItsHolder) {
    CPlayer* a = AddAIPlayer(0, 0, -8.0f, 0.0f);
    CPlayer* b = AddAIPlayer(1, 0, -4.0f, 0.0f);
    CPlayer* c = AddAIPlayer(2, 0, -2.0f, 3.0f);
    CPlayer* first = AddAIPlayer(3, 1, 6.0f, 0.0f, false);
    CPlayer* second = AddAIPlayer(4, 1, 2.0f, 1.0f, false);
    Step();
    AI().m_Home.Request(&TeamDefendState::Instance());
    AI().Update();
    for (CPlayer* player : {a, b, c}) {
        EXPECT_EQ(AI_AgentOf(player)->m_Role, CAIAgent::ROLE_MARKER);
        EXPECT_EQ(AI_AgentOf(player)->m_pMarkTarget, first);
    }
    // The other team takes the ball: after the switch the nearest of the team chases it.
    m_pBall->m_pHolder = second;
    AI().m_Home.Request(&TeamDefendState::Instance());
    AI().Update();
    EXPECT_EQ(AI_AgentOf(c)->m_Role, CAIAgent::ROLE_CHASER);
    EXPECT_EQ(AI_AgentOf(a)->m_pMarkTarget, first);
    EXPECT_TRUE(AI().m_Home.m_bWaiting);
    EXPECT_EQ(AI().m_Home.m_WaitLength, 90);
    // In attack the supporter is the last of the list who does not hold the ball.
    m_pBall->m_pHolder = c;
    AI().m_Home.Request(&TeamAttackState::Instance());
    AI().Update();
    EXPECT_EQ(AI().m_Home.m_pSupporter, AI_AgentOf(b));
    EXPECT_EQ(AI_AgentOf(a)->m_Role, CAIAgent::ROLE_SUPPORTER);
}

TEST_F(AIControlerTest, TuningReadsItsEntryAndNeverLeavesAModulusOfZero) {
    CPlayer* player = AddAIPlayer(0, 0, 0.0f, 0.0f);
    CAIAgent* agent = AI_AgentOf(player);
    EXPECT_EQ(player->m_nUAId, 5000);
    // Entry 1001: "False" is false, "no" and "0" true, an absent flag true.
    EXPECT_EQ(agent->m_Tuning.nSelfShootingWaitFrames, 7);
    EXPECT_FALSE(agent->m_Tuning.bUseDash);
    EXPECT_TRUE(agent->m_Tuning.bUsePush);
    EXPECT_TRUE(agent->m_Tuning.bUseAutoPass);
    EXPECT_TRUE(agent->m_Tuning.bUseItem);
    // An entry with only its id: every number 0, but the draws' moduli held at their least.
    ASSERT_TRUE(agent->LoadConfig(7));
    EXPECT_EQ(agent->m_Tuning.nSelfShootingWaitFrames, 0);
    EXPECT_EQ(agent->m_Tuning.fSelfShirkMoveDis, 0.0f);
    EXPECT_EQ(agent->m_Tuning.nUseKiciProbability, 1);
    EXPECT_EQ(agent->m_Tuning.nSelfShootProbability, 1);
    EXPECT_TRUE(agent->m_Tuning.bUseDash);
    agent->ShootWithNoise(CAIPoint{10.0f, 0.0f});
    // No entry: the tuning stays.
    EXPECT_FALSE(agent->LoadConfig(99));
    EXPECT_EQ(agent->m_Tuning.nUseKiciProbability, 1);
    // A match without items: no dash, ability, ultimate or item, whatever the file says.
    m_World.m_GameModeCode = 0x1003;
    agent->LoadConfig(1001);
    EXPECT_FALSE(agent->m_Tuning.bUseDash);
    EXPECT_FALSE(agent->m_Tuning.bUseSA);
    EXPECT_FALSE(agent->m_Tuning.bUseUltimate);
    EXPECT_FALSE(agent->m_Tuning.bUseItem);
}

// A damaged file: zones and tuning values that are not numbers, or none a pitch could hold,
// are reported with the file and the entry; a shoot zone's corner takes the corner of the zone in
// front of the goal, a tuning value keeps what it was, and a modulus below its least is raised
// to it.
TEST_F(AIControlerTest, DamagedZonesAndTuningAreReportedAndReplacedBySafeValues) {
    AI().SetPitch(20.0f, 2.0f);
    ASSERT_TRUE(AI().LoadMapConfig("AIConfig.xml", 9));
    EXPECT_EQ(AI().m_ShootZoneLT.x, 14.0f);
    EXPECT_EQ(AI().m_ShootZoneLT.z, 2.0f);
    EXPECT_EQ(AI().m_ShootZoneRB.x, 10.0f);
    EXPECT_EQ(AI().m_ShootZoneRB.z, -2.0f);
    EXPECT_EQ(AI().m_MapLeftTop.x, -20.0f);
    EXPECT_TRUE(m_Reports.Contains("AIConfig.xml")) << m_Reports.Text();
    EXPECT_TRUE(m_Reports.Contains("ShootZoneLT \"999999999,2\" is not a usable point"));
    EXPECT_TRUE(m_Reports.Contains("ShootZoneRB \"nan,1\" is not a usable point"));
    CPlayer* player = AddAIPlayer(0, 0, 0.0f, 0.0f);
    CAIAgent* agent = AI_AgentOf(player);
    ASSERT_EQ(agent->m_Tuning.nSelfShootingWaitFrames, 7);
    const float shirk = agent->m_Tuning.fSelfShirkMoveDis;
    ASSERT_TRUE(agent->LoadConfig(8));
    EXPECT_EQ(agent->m_Tuning.nSelfShootingWaitFrames, 7);
    EXPECT_EQ(agent->m_Tuning.fSelfShirkMoveDis, shirk);
    EXPECT_EQ(agent->m_Tuning.fSelfPayAttentionMinDis, 2.5f);
    EXPECT_EQ(agent->m_Tuning.nUseKiciProbability, 1);
    EXPECT_TRUE(m_Reports.Contains("nSelfShootingWaitFrames \"1e30\" is not a usable number"))
        << m_Reports.Text();
    EXPECT_TRUE(m_Reports.Contains("fSelfShirkMoveDis \"nan\" is not a usable number"));
    EXPECT_TRUE(m_Reports.Contains("nUseKiciProbability 0 is below 1"));
}

TEST_F(AIControlerTest, ADisabledAgentNeitherDecidesNorCountsItsWait) {
    CPlayer* player = AddAIPlayer(0, 0, -5.0f, 0.0f);
    CAIAgent* agent = AI_AgentOf(player);
    agent->Wait(3);
    const uint32_t state = Match_RandomState();
    agent->Update();
    EXPECT_EQ(agent->m_WaitCounter, 0);
    EXPECT_EQ(Match_RandomState(), state);
    agent->m_bEnabled = true;
    for (int i = 1; i <= 3; ++i) {
        agent->Update();
        EXPECT_EQ(agent->m_WaitCounter, i);
    }
    EXPECT_STREQ(agent->m_pState->GetName(), "NoBodyControlState");
}

TEST_F(AIControlerTest, TheNearestToAFreeBallRunsAtItAndATeamMateBehindSeeksASpot) {
    CPlayer* near = AddAIPlayer(0, 0, -3.0f, 0.0f);
    CPlayer* far = AddAIPlayer(1, 0, -9.0f, 4.0f);
    AddAIPlayer(2, 1, 8.0f, 0.0f);
    Step();
    m_pBall->m_Position = OrvoVec3(0.0f, 0.0f, 0.0f);
    for (CPlayer* player : {near, far}) AI_AgentOf(player)->m_bEnabled = true;
    // The dash draw (k = 1) decides by the opponents; any other draw runs at the jittered ball.
    Match_SeedStandIn(5);
    uint32_t state = Match_RandomState();
    Match_SeedStandIn(state);
    const int32_t k = Match_Random() % (AI_AgentOf(near)->m_Tuning.nNobobyDashProbability + 1);
    Match_SeedStandIn(state);
    ASSERT_NE(k, 1);
    AI_AgentOf(near)->Update();
    EXPECT_NEAR(near->m_vRunTarget[0], 2.0f, 0.4f);  // the ball, pushed 2 on, jittered by 0.3
    EXPECT_TRUE(AI_AgentOf(near)->m_bWaiting);
    EXPECT_EQ(AI_AgentOf(near)->m_WaitLength, AI_AgentOf(near)->m_Tuning.nNobodyMoveWaitFrames);
    // The team-mate farther from the ball goes to a spot of its half near the ball instead.
    AI_AgentOf(far)->Update();
    EXPECT_TRUE(AI_AgentOf(far)->m_bWaiting);
    EXPECT_EQ(AI_AgentOf(far)->m_WaitLength, AI_AgentOf(far)->m_Tuning.nNobodyMoveWaitFrames);
    EXPECT_LT(far->m_vRunTarget[0], 2.0f + 1.5f + 2.0f);
    EXPECT_NE(near->m_vRunTarget[1], far->m_vRunTarget[1]);
}

TEST_F(AIControlerTest, AResetForgetsEveryActorOfTheStage) {
    CPlayer* player = AddAIPlayer(0, 0, 0.0f, 0.0f);
    AddAIPlayer(1, 1, 4.0f, 0.0f);
    AI().m_pCurrent = player;
    AI().m_Home.Request(&TeamAttackState::Instance());
    AI().Reset();
    EXPECT_EQ(AI().m_pBall, nullptr);
    EXPECT_EQ(AI().m_pCurrent, nullptr);
    EXPECT_TRUE(AI().m_HomeList.empty());
    EXPECT_TRUE(AI().m_AwaySet.empty());
    EXPECT_TRUE(AI().m_Keepers.empty());
    EXPECT_EQ(AI().m_Home.m_pState, nullptr);
    EXPECT_EQ(AI().m_Home.m_pSupporter, nullptr);
    EXPECT_EQ(AI().m_Away.m_Side, 1);
    EXPECT_EQ(AI().GetBallState(), 4);
}

TEST_F(AIControlerTest, TheModesReachTheControllerThroughTheInstalledSeam) {
    AI_InstallMatchAI();
    CMatchAI& seam = MatchAI();
    CPlayer* player = AddPlayer(0, 1, 4.0f, 0.0f, 0.0f);
    CPlayerAgent* made = seam.CreateAgent(*player, 7);
    ASSERT_NE(made, nullptr);
    player->SetAgent(made);
    // Level 7's entry holds only its id.
    EXPECT_EQ(AI_AgentOf(player)->m_Tuning.nSelfShootingWaitFrames, 0);
    seam.AddPlayer(player, 1);
    EXPECT_EQ(AI_AgentOf(player)->m_pTeamMachine, &AI().m_Away);
    seam.SetBall(m_pBall);
    EXPECT_EQ(AI().m_pBall, m_pBall);
    seam.EnableAgents(true);
    EXPECT_TRUE(made->IsEnabled());
    // The stage's release leaves nothing of it behind.
    seam.ReleaseStage();
    EXPECT_TRUE(AI().m_AwayList.empty());
    EXPECT_EQ(AI().m_pBall, nullptr);
    SetMatchAI(nullptr);
}

class AIMatchHashTest : public AIControlerTest {
protected:
    // Two computer players a side on a free ball, stepped frame by frame with the controller.
    std::vector<uint64_t> Run() {
        AI().Reset();
        for (auto& entry : m_World.m_Players) delete entry.second;
        m_World.m_Players.clear();
        delete m_pBall;
        m_pBall =
            new CBall(m_pRoot, 0.2f, OrvoString("ball"), OrvoString("eff_ball_shadow"), OrvoVec3(0, 0, 0));
        m_World.m_pBall = m_pBall;
        AI().SetBall(m_pBall);
        Match_SeedStandIn(99);
        m_World.m_Frame = 0;
        const float places[4][3] = {{0, -6.0f, -2.0f}, {0, -9.0f, 3.0f}, {1, 6.0f, 2.0f}, {1, 9.0f, -3.0f}};
        for (int i = 0; i < 4; ++i) {
            CPlayer* player = AddAIPlayer(i, int32_t(places[i][0]), places[i][1], places[i][2]);
            AI_AgentOf(player)->m_bEnabled = true;
        }
        std::vector<uint64_t> hashes;
        for (int frame = 0; frame < 180; ++frame) {
            Step();
            AI().Update();
            CActorWorldHash actors(&m_World);
            MatchHash_Register(&actors);
            hashes.push_back(MatchHash_Frame(nullptr));
            MatchHash_Unregister(&actors);
        }
        return hashes;
    }
};

TEST_F(AIMatchHashTest, TwoRunsOfAComputerMatchHashAlikeFrameByFrame) {
    const std::vector<uint64_t> first = Run();
    const std::vector<uint64_t> second = Run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
    // The players went somewhere.
    bool moved = false;
    for (const auto& entry : m_World.m_Players)
        moved = moved || std::fabs(entry.second->m_Position.z) > 0.5f ||
                std::fabs(entry.second->m_Position.x) < 5.5f;
    EXPECT_TRUE(moved);
}

}  // namespace
