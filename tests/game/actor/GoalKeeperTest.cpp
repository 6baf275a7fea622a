// The goalkeeper on the demo pitch facing scripted shots: it catches, parries or misses by its
// reaction table and one draw of the shared generator, dives for a ball in its catch box, holds
// a caught ball (which no kick launches) and gives it back to the team-mate in its throw sector;
// its attributes return with its snapshot and enter the frame hash; a side without a keeper is
// answered with none; and a scripted save hashes alike frame by frame in two runs and in every
// build.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "action/KeeperActions.h"
#include "game/actor/BallTestSupport.h"
#include "match/MatchRandom.h"

namespace {

using balltest::BallEngineTest;

constexpr float kPi = 3.14159265358979f;

class GoalKeeperTest : public BallEngineTest {
protected:
    // The keeper of team 0 on its line at x = -19, facing up the pitch (+x), with a reaction
    // table that gives every height and speed the same chances, in percent.
    CGoalKeeper* AddKeeper(int32_t catching, int32_t punching, int32_t diving = 0) {
        std::string xml =
            "<GoalKeeper>\n  <General Level=\"1\" AttrModifyIndex=\"0\" DefaultAnimSpeed=\"1\" "
            "MoveSpeed=\"1\" "
            "CatchRadius=\"1.5\" CatchHeight=\"2.5\" HoldTime=\"90\" ThrowTime=\"10\" KickTime=\"12\" "
            "HandPunchRadius=\"0.5\" HeadPunchRadius=\"0.4\" BodyPunchRadius=\"0.6\" "
            "FootPunchRadius=\"0.3\"/>\n";
        auto cells = [](int32_t c, int32_t p) {
            std::string row;
            for (int j = 0; j < kKeeperSpeedClasses; ++j)
                row += "    <Action Catching=\"" + std::to_string(c) + "\" Punching=\"" + std::to_string(p) +
                       "\" Missing=\"" + std::to_string(100 - c - p) + "\"/>\n";
            return row;
        };
        const float lengths[kKeeperHeightZones] = {1.2f, 0.5f, 2.0f};
        for (float length : lengths)
            xml += "  <CatchAction Length=\"" + std::to_string(length) + "\">\n" + cells(catching, punching) +
                   "  </CatchAction>\n";
        for (int k = 0; k < kKeeperDiveKinds; ++k)
            xml += "  <JumpCatchAction Length=\"0.5\">\n" + cells(diving, 0) + "  </JumpCatchAction>\n";
        xml += "</GoalKeeper>\n";
        const std::string path = m_Dir.Write("keeper_test.xml", xml.data(), xml.size());
        m_Location.m_Position = OrvoVec3(-19.0f, 0.0f, 0.0f);
        m_Location.SetFloat(0, kPi / 2.0f);
        m_Location.SetInt(1, 0);
        // The throw sector: headings from pi/2 - 0.5 up to pi/2 + 0.5; passes of 5 to 15.
        const float sector[6] = {kPi / 2.0f + 0.5f, kPi / 2.0f - 0.5f, 5.0f, 15.0f, 20.0f, 4.0f};
        for (int i = 0; i < 6; ++i) m_Location.SetFloat(2 + i, sector[i]);
        CKeeperConfig description;
        description.m_Model = "player.ovm";
        description.m_Name = "Home Keeper";
        description.m_FilePath = path.c_str();
        description.m_HActiveLength = 3.0f;
        description.m_VActiveLength = 2.0f;
        description.m_AffectRadius = 4.0f;
        description.m_ThrowMaxPower = 300.0f;
        description.m_KickMaxPower = 400.0f;
        CGoalKeeper* keeper = new CGoalKeeper(m_pRoot, &m_Location, description, OrvoString("play_shadow"),
                                              OrvoString("Origin"));
        m_BallWorld.m_Keepers.push_back(keeper);
        return keeper;
    }

    // The catch box out of the ball's way, so that only the ground reactions come into play.
    void MoveCatchBoxAway() {
        m_pStage->m_HomeBoxMin[OrvoString("First")] = OrvoVec3(-40, 0, -3);
        m_pStage->m_HomeBoxMax[OrvoString("First")] = OrvoVec3(-39, 2, 3);
    }

    // The next draw of the keeper's decision, without taking it.
    static int32_t NextDraw() {
        const uint32_t state = Match_RandomState();
        const int32_t r = CGoalKeeper::DrawPercent();
        Match_SeedStandIn(state);
        return r;
    }

    // A seed whose first keeper draw is below 100, so a chance of 100 always comes true.
    static void SeedBelowHundred() {
        for (uint32_t seed = 1;; ++seed) {
            Match_SeedStandIn(seed);
            if (NextDraw() < 100) return;
        }
    }

    // A shot along the ground plane at height y and across offset z, straight at the goal.
    void Shoot(float y, float z, CPlayer* shooter) {
        Place(OrvoVec3(-12.0f, y, z), OrvoVec3(-0.3f, 0.0f, 0.0f), false);
        m_pBall->m_pLastToucher = shooter;
    }

    const char* MainAction(CGoalKeeper* keeper) const {
        const CAction* main = keeper->GetAction(0);
        return main != nullptr ? main->GetName() : "";
    }

    // Frames until the keeper's main action is the one named (at most the limit); false if not.
    bool StepUntil(CGoalKeeper* keeper, const char* action, int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            if (std::string(MainAction(keeper)) == action) return true;
            BallStep();
        }
        return std::string(MainAction(keeper)) == action;
    }

    // The keeper with the ball in its hands, its main action the one named.
    void GiveBall(CGoalKeeper* keeper) {
        BallStep();
        keeper->TakeBallIntoHands();
        ASSERT_EQ(m_pBall->m_pHolder, keeper);
    }

    CMapLocation m_Location;
    // The keeper's main actions in the order they came.
    std::vector<std::string> m_Seen;
};

TEST_F(GoalKeeperTest, AShotIsCaughtHeldThenThrownToTheTeamMateInTheSector) {
    MoveCatchBoxAway();
    CGoalKeeper* keeper = AddKeeper(100, 0);
    CPlayer* shooter = AddBallPlayer(0, 1, -8.0f, 5.0f, 0.0f);
    CPlayer* mate = AddBallPlayer(1, 0, -10.0f, 0.5f, 0.0f);
    EXPECT_STREQ(MainAction(keeper), "GoalKeeping");
    SeedBelowHundred();
    Shoot(1.0f, 0.0f, shooter);
    ASSERT_TRUE(StepUntil(keeper, "CatchBall", 60));
    EXPECT_EQ(m_pBall->m_pHolder, keeper);
    EXPECT_TRUE(m_pBall->m_bOutOfPlay);
    EXPECT_EQ(keeper->m_BallState, 1);
    // The save forgets the shooter: a later goal credits nobody.
    EXPECT_EQ(m_pBall->m_pLastToucher, nullptr);
    EXPECT_EQ(m_pBall->m_Velocity, OrvoVec3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(StepUntil(keeper, "HoldBall", 40));
    // A ball in the hands is not launched: the kick is only forgotten.
    m_pBall->SetKick(30.0f, 0.2f, 0);
    m_pBall->Launch();
    EXPECT_EQ(m_pBall->m_fKickPower, 0.0f);
    EXPECT_EQ(m_pBall->m_fKickAngle, 0.0f);
    EXPECT_EQ(m_pBall->m_Velocity, OrvoVec3(0.0f, 0.0f, 0.0f));
    // Held for 90 sixtieths of a second, then thrown to the team-mate 9 units up the pitch.
    BallStep(80);
    EXPECT_STREQ(MainAction(keeper), "HoldBall");
    ASSERT_TRUE(StepUntil(keeper, "ThrowBall", 20));
    EXPECT_EQ(keeper->m_pThrowTarget, mate);
    // The ball leaves the hands at the throw time of the clip, the keeper guards again at its end.
    BallStep(11);
    EXPECT_EQ(m_pBall->m_pHolder, nullptr);
    EXPECT_FALSE(m_pBall->m_bOutOfPlay);
    EXPECT_EQ(keeper->m_BallState, 0);
    EXPECT_EQ(keeper->m_pThrowTarget, nullptr);
    const OrvoVec3 toward = mate->m_Position - m_pBall->m_Position;
    const float along = m_pBall->m_Velocity.x * toward.x + m_pBall->m_Velocity.z * toward.z;
    EXPECT_GT(along, 0.0f);
    EXPECT_NEAR(m_pBall->m_Velocity.z / m_pBall->m_Velocity.x, toward.z / toward.x, 1e-3f);
    BallStep(25);
    EXPECT_STRNE(MainAction(keeper), "ThrowBall");
}

TEST_F(GoalKeeperTest, WithoutATeamMateInTheSectorTheKeeperSendsItToARandomPointOfTheSector) {
    MoveCatchBoxAway();
    CGoalKeeper* keeper = AddKeeper(100, 0);
    // A team-mate behind the keeper is outside the sector.
    AddBallPlayer(1, 0, -19.5f, 8.0f, 0.0f);
    SeedBelowHundred();
    Shoot(1.0f, 0.0f, nullptr);
    ASSERT_TRUE(StepUntil(keeper, "HoldBall", 60));
    for (int i = 0; i < 200 && m_pBall->m_pHolder != nullptr; ++i) BallStep();
    ASSERT_EQ(m_pBall->m_pHolder, nullptr);
    // Up the pitch, within the sector's headings.
    const float heading = std::atan2(m_pBall->m_Velocity.x, m_pBall->m_Velocity.z);
    EXPECT_GT(heading, kPi / 2.0f - 0.5f - 1e-3f);
    EXPECT_LT(heading, kPi / 2.0f + 0.5f + 1e-3f);
}

// The ball a keeper threw or kicked is in play: he does not take it back until it has gone 3
// from where it left his hands, or a player has had it; the kick-off forgets the release, and
// the release returns with the snapshot and enters the frame hash.
TEST_F(GoalKeeperTest, TheKeeperTakesBackHisOwnReleaseOnlyOnceItHasGoneOrAPlayerHadIt) {
    MoveCatchBoxAway();
    CGoalKeeper* keeper = AddKeeper(100, 0);
    CPlayer* mate = AddBallPlayer(1, 0, -10.0f, 0.5f, 0.0f);
    const OrvoVec3 still(0.0f, 0.0f, 0.0f);
    const struct {
        const char* what;
        float gone;  // how far it went from where it left the hands before it came back
        bool touched, held, kickOff;
        int32_t reach;
    } cases[] = {
        {"back at once", 0.0f, false, false, false, 0},
        {"back from 2.9", 2.9f, false, false, false, 0},
        {"back from 3.1", 3.1f, false, false, false, 1},
        {"a player touched it", 0.0f, true, false, false, 1},
        {"a player held it", 0.0f, false, true, false, 1},
        {"a kick-off came between", 0.0f, false, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pBall->ResetState(nullptr);
        keeper->ResetForKickOff();
        GiveBall(keeper);
        // In his hands for a frame: the ball is where his hands hold it.
        BallStep();
        keeper->ReleaseBall(0.0f);
        ASSERT_TRUE(keeper->m_bOwnRelease);
        const OrvoVec3 left = keeper->m_ReleasePoint;
        if (c.gone > 0.0f) {
            Place(left + OrvoVec3(c.gone, 0.0f, 0.0f), still, false);
            keeper->CheckBallInReach();
        }
        if (c.touched) m_pBall->m_pLastToucher = mate;
        if (c.held) {
            m_pBall->m_pHolder = mate;
            keeper->CheckBallInReach();
            m_pBall->m_pHolder = nullptr;
        }
        if (c.kickOff) keeper->ResetForKickOff();
        // Back within his catch radius and height.
        Place(keeper->m_Position + OrvoVec3(0.8f, 0.5f, 0.0f), still, false);
        EXPECT_EQ(keeper->CheckBallInReach(), c.reach);
        if (c.reach == 0) {
            // On his guard he watches it lie there; he does not catch it.
            for (int i = 0; i < 30; ++i) {
                BallStep();
                ASSERT_STRNE(MainAction(keeper), "CatchBall");
            }
            EXPECT_EQ(m_pBall->m_pHolder, nullptr);
        }
        m_pBall->m_pLastToucher = nullptr;
    }
    m_pBall->ResetState(nullptr);
    keeper->ResetForKickOff();
    GiveBall(keeper);
    keeper->SaveState();
    const uint64_t before = BallFrameHash();
    keeper->ReleaseBall(0.0f);
    EXPECT_NE(BallFrameHash(), before);
    keeper->RestoreState();
    EXPECT_FALSE(keeper->m_bOwnRelease);
}

TEST_F(GoalKeeperTest, ThePunchMirrorsTheShotAcrossTheKeepersFacingAtSixTenthsOfItsSpeed) {
    MoveCatchBoxAway();
    CGoalKeeper* keeper = AddKeeper(0, 100);
    CPlayer* shooter = AddBallPlayer(0, 1, -8.0f, 5.0f, 0.0f);
    SeedBelowHundred();
    Shoot(1.0f, 0.0f, shooter);
    m_pBall->m_pPassGiver = shooter;
    ASSERT_TRUE(StepUntil(keeper, "PunchBall", 60));
    EXPECT_EQ(m_pBall->m_pHolder, nullptr);
    EXPECT_EQ(m_pBall->m_pLastToucher, nullptr);
    EXPECT_EQ(m_pBall->m_pPassGiver, nullptr);
    // The ball keeps flying until a bone meets it; the punch itself sends it back.
    auto* punch = dynamic_cast<CKeeperPunchBall*>(keeper->GetAction(0));
    ASSERT_NE(punch, nullptr);
    m_pBall->m_Velocity = OrvoVec3(-0.3f, 0.05f, 0.1f);
    punch->Punch();
    EXPECT_TRUE(punch->m_bHitDone);
    EXPECT_NEAR(m_pBall->m_Velocity.x, 0.18f, 1e-5f);
    EXPECT_NEAR(m_pBall->m_Velocity.y, 0.03f, 1e-5f);
    EXPECT_NEAR(m_pBall->m_Velocity.z, 0.06f, 1e-5f);
}

TEST_F(GoalKeeperTest, AMissedShotGoesIn) {
    MoveCatchBoxAway();
    CGoalKeeper* keeper = AddKeeper(0, 0);
    CPlayer* shooter = AddBallPlayer(0, 1, -8.0f, 5.0f, 0.0f);
    Shoot(1.0f, 0.0f, shooter);
    ASSERT_TRUE(StepUntil(keeper, "MissBall", 60));
    BallStep(30);
    ASSERT_EQ(m_BallWorld.m_Goals.size(), 1u);
    EXPECT_EQ(m_BallWorld.m_Goals[0].m_Index, 0);
}

TEST_F(GoalKeeperTest, ABallInTheCatchBoxIsADiveToItsSideAndHeight) {
    struct {
        float z, y;
        int32_t kind;
    } cases[] = {{0.4f, 0.3f, 3}, {-0.4f, 0.3f, 4}, {0.4f, 1.5f, 1}, {-0.4f, 1.5f, 2}};
    // Within half a unit of the keeper across, so it does not shuffle along its line first.
    CGoalKeeper* keeper = AddKeeper(0, 0, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        keeper->ResetForKickOff();
        m_pBall->ResetState(nullptr);
        BallStep();
        SeedBelowHundred();
        Place(OrvoVec3(-16.0f, c.y, c.z), OrvoVec3(-0.3f, 0.0f, 0.0f), false);
        ASSERT_TRUE(StepUntil(keeper, "JumpCatchBall", 30));
        EXPECT_STREQ(keeper->GetAction(0)->GetParameter().c_str(), std::to_string(c.kind).c_str());
    }
}

TEST_F(GoalKeeperTest, TheDrawSettlesTheReactionAtTheBoundsOfTheChances) {
    MoveCatchBoxAway();
    // Catch 30, punch 50: draws 1-29 catch, 30-79 punch, 80-100 miss.
    CGoalKeeper* keeper = AddKeeper(30, 50);
    int seen[3] = {};
    for (uint32_t seed = 1; seed < 400 && (seen[0] == 0 || seen[1] == 0 || seen[2] == 0); ++seed) {
        keeper->ResetForKickOff();
        m_pBall->ResetState(nullptr);
        BallStep();
        Match_SeedStandIn(seed);
        const int32_t r = NextDraw();
        const char* expected = r < 30 ? "CatchBall" : r < 80 ? "PunchBall" : "MissBall";
        Shoot(1.0f, 0.0f, nullptr);
        ASSERT_TRUE(StepUntil(keeper, expected, 40)) << "draw " << r << ": " << MainAction(keeper);
        ++seen[r < 30 ? 0 : r < 80 ? 1 : 2];
    }
    EXPECT_GT(seen[0] * seen[1] * seen[2], 0);
}

TEST_F(GoalKeeperTest, AKickOffWhileTheKeeperHoldsTheBallBringsItBackToThePitchInEitherOrder) {
    MoveCatchBoxAway();
    CGoalKeeper* keeper = AddKeeper(100, 0);
    for (bool ballFirst : {true, false}) {
        SCOPED_TRACE(ballFirst);
        keeper->ResetForKickOff();
        m_pBall->ResetState(nullptr);
        BallStep();
        SeedBelowHundred();
        Shoot(1.0f, 0.0f, nullptr);
        ASSERT_TRUE(StepUntil(keeper, "HoldBall", 60));
        ASSERT_EQ(m_pBall->m_pHolder, keeper);
        if (ballFirst) m_pBall->ResetState(nullptr);
        keeper->ResetForKickOff();
        if (!ballFirst) m_pBall->ResetState(nullptr);
        EXPECT_EQ(m_pBall->GetParent(), m_pRoot);
        EXPECT_EQ(keeper->m_BallState, 0);
        BallStep(3);
        EXPECT_STREQ(MainAction(keeper), "GoalKeeping");
        // Free on the centre spot, where it stays however the keeper moves.
        EXPECT_EQ(m_pBall->m_pHolder, nullptr);
        EXPECT_FALSE(m_pBall->m_bOutOfPlay);
        EXPECT_NEAR(m_pBall->GetWorldMatrix()[3].x, 0.0f, 1e-4f);
        EXPECT_NEAR(m_pBall->GetWorldMatrix()[3].z, 0.0f, 1e-4f);
    }
}

TEST_F(GoalKeeperTest, AttributesComeBackWithTheSnapshotAndEnterTheFrameHash) {
    CGoalKeeper* keeper = AddKeeper(50, 20);
    const float radius = keeper->GetAttribute(1);
    EXPECT_FLOAT_EQ(radius, 1.5f);
    EXPECT_EQ(keeper->GetAttribute(7), 0.0f);
    const uint64_t before = BallFrameHash();
    keeper->SaveState();
    keeper->m_Attributes[1].m_fValue = 2.0f;
    keeper->AddChanceModifier(0, CKeeperChanceModifier{10, 5001, 60});
    EXPECT_NE(BallFrameHash(), before);
    keeper->RestoreState();
    EXPECT_FLOAT_EQ(keeper->GetAttribute(1), radius);
    EXPECT_EQ(keeper->SumChanceModifiers(0), 0);
    EXPECT_EQ(BallFrameHash(), before);
}

TEST_F(GoalKeeperTest, ASideWithoutAKeeperIsAnsweredWithNone) {
    EXPECT_EQ(m_BallWorld.FindKeeperBySide(0), nullptr);
    CGoalKeeper* keeper = AddKeeper(0, 0);
    EXPECT_EQ(m_BallWorld.FindKeeperBySide(0), keeper);
    EXPECT_EQ(m_BallWorld.FindKeeperBySide(1), nullptr);
    EXPECT_EQ(m_BallWorld.FindKeeperBySide(7), nullptr);
}

TEST_F(GoalKeeperTest, ASaveAndItsThrowHashAlikeFrameByFrameAndMatchTheRecordedRun) {
    MoveCatchBoxAway();
    auto run = [this]() {
        std::vector<uint64_t> hashes;
        // The ball first: it may hang in the keeper's hands.
        delete m_pBall;
        for (CActor* actor : m_BallWorld.m_Keepers) delete actor;
        m_BallWorld.m_Keepers.clear();
        for (auto& entry : m_BallWorld.m_Players) delete entry.second;
        m_BallWorld.m_Players.clear();
        m_pBall =
            new CBall(m_pRoot, 0.2f, OrvoString("ball"), OrvoString("eff_ball_shadow"), OrvoVec3(0, 0, 0));
        m_BallWorld.m_pBall = m_pBall;
        m_BallWorld.m_Frame = 0;
        Match_SeedStandIn(4242);
        m_Digest = 0;
        AddKeeper(100, 0);
        CPlayer* shooter = AddBallPlayer(0, 1, -8.0f, 5.0f, 0.0f);
        AddBallPlayer(1, 0, -10.0f, 0.5f, 0.0f);
        Shoot(1.0f, 0.2f, shooter);
        // Up to the throw's first frames, before the ball can reach anyone.
        for (int frame = 0; frame < 160; ++frame) {
            BallStep();
            hashes.push_back(BallFrameHash());
            m_Digest = BallKeeperDigest(m_Digest);
            const std::string action = MainAction(CGoalKeeper::Of(m_BallWorld.m_Keepers[0]));
            if (m_Seen.empty() || m_Seen.back() != action) m_Seen.push_back(action);
        }
        return hashes;
    };
    const std::vector<uint64_t> first = run();
    // The save: a catch, the hold and the throw back into play.
    const std::vector<std::string> seen = {"GoalKeeping", "CatchBall", "HoldBall", "ThrowBall"};
    ASSERT_GE(m_Seen.size(), seen.size());
    EXPECT_TRUE(std::equal(seen.begin(), seen.end(), m_Seen.begin())) << m_Seen[1] << " " << m_Seen[2];
    const std::vector<uint64_t> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
    if (std::getenv("ORVO_BALL_HASH_PRINT") != nullptr)
        std::printf("keeper run hash %016llx\n", (unsigned long long)m_Digest);
    EXPECT_EQ(m_Digest, 0x22a598f2a75383d2ull);
}

TEST_F(GoalKeeperTest, EveryNameOfTheTableMakesItsActionForTheKeeper) {
    CGoalKeeper* keeper = AddKeeper(0, 0);
    const CKeeperActionEntry* table = CKeeperActionFactory::Table();
    for (size_t i = 0; i < CKeeperActionFactory::kActionCount; ++i) {
        SCOPED_TRACE(table[i].m_Name);
        CAction* action = CKeeperActionFactory::Instance().Create(table[i].m_Name, keeper);
        ASSERT_NE(action, nullptr);
        EXPECT_STREQ(action->GetName(),
                     std::string(table[i].m_Name) == "PrepareRun" ? "PreparingRun" : table[i].m_Name);
        EXPECT_EQ(static_cast<CKeeperAction*>(action)->GetKeeper(), keeper);
        delete action;
    }
    EXPECT_EQ(CKeeperActionFactory::Instance().Create("NoSuchMove", keeper), nullptr);
}

TEST_F(GoalKeeperTest, EachActionDoesItsPartInAScriptedSituation) {
    CPlayer* provoker = AddBallPlayer(3, 1, -12.0f, 4.0f, 0.0f);
    struct {
        const char* name;
        std::function<void(CGoalKeeper*)> start;
        int frames;
        std::function<void(CGoalKeeper*)> check;
    } cases[] = {
        {"a goal against the keeper", [](CGoalKeeper* k) { k->OnGoal(1); }, 2,
         [this](CGoalKeeper* k) {
             EXPECT_STREQ(MainAction(k), "Goal");
             EXPECT_STREQ(k->m_strClipName.c_str(), "Losing");
             BallStep(62);
             EXPECT_STREQ(MainAction(k), "GoalKeeping");
         }},
        {"a goal by the keeper's own side", [](CGoalKeeper* k) { k->OnGoal(0); }, 2,
         [this](CGoalKeeper* k) { EXPECT_STREQ(MainAction(k), "GoalKeeping"); }},
        {"a kick out of the hands",
         [this](CGoalKeeper* k) {
             GiveBall(k);
             k->KickBall(OrvoVec3(-5.0f, 0.0f, -4.0f));
         },
         14,
         [this](CGoalKeeper* k) {
             EXPECT_STREQ(MainAction(k), "KickBall");
             EXPECT_EQ(m_pBall->m_pHolder, nullptr);
             EXPECT_NEAR(m_pBall->m_Velocity.z / m_pBall->m_Velocity.x, -4.0f / 14.0f, 0.02f);
             EXPECT_NEAR(k->m_fHeading, kPi / 2.0f, 1e-4f);
         }},
        {"an about-turn", [this](CGoalKeeper* k) { k->StartAction("TurnBack"); }, 1,
         [this](CGoalKeeper* k) {
             EXPECT_NEAR(std::fabs(k->m_fGuardHeading), kPi / 2.0f, 1e-4f);
             EXPECT_LT(k->m_fGuardHeading, 0.0f);
             // Half a second for the half turn, at any frame rate.
             BallStep(31);
             EXPECT_NEAR(CActor::WrapAngle(k->m_fHeading - k->m_fGuardHeading), 0.0f, 1e-3f);
             EXPECT_STRNE(MainAction(k), "TurnBack");
         }},
        {"a run back to the line",
         [](CGoalKeeper* k) {
             k->WTranslate(OrvoVec3(2.0f, 0.0f, 0.0f));
             k->m_Position += OrvoVec3(2.0f, 0.0f, 0.0f);
         },
         1,
         [this](CGoalKeeper* k) {
             EXPECT_STREQ(MainAction(k), "PreparingRun");
             bool ran = false, stopped = false;
             for (int i = 0; i < 240 && !std::string(MainAction(k)).empty(); ++i) {
                 BallStep();
                 ran = ran || std::string(MainAction(k)) == "Run";
                 stopped = stopped || std::string(MainAction(k)) == "StopRun";
                 if (stopped && std::string(MainAction(k)) == "GoalKeeping") break;
             }
             EXPECT_TRUE(ran);
             EXPECT_TRUE(stopped);
             EXPECT_STREQ(MainAction(k), "GoalKeeping");
             EXPECT_NEAR(k->m_Position.x, -19.0f, 0.1f);
         }},
        {"half time",
         [this](CGoalKeeper* k) {
             m_BallWorld.m_Phase = ACTOR_PHASE_HALF_TIME;
             k->ResetForKickOff();
         },
         2,
         [this](CGoalKeeper* k) {
             EXPECT_STREQ(MainAction(k), "Half");
             for (int i = 0; i < 200; ++i) {
                 BallStep();
                 EXPECT_EQ(std::string(k->m_strClipName.c_str()).rfind("GK_halftime", 0), 0u);
             }
             m_BallWorld.m_Phase = ACTOR_PHASE_PLAYING;
         }},
        {"provoked while holding the ball",
         [this, provoker](CGoalKeeper* k) {
             GiveBall(k);
             k->StartAction("Angry", OrvoString(std::to_string(provoker->GetSlot()).c_str()));
         },
         20,
         [this, provoker](CGoalKeeper* k) {
             EXPECT_STREQ(MainAction(k), "Angry");
             EXPECT_EQ(m_pBall->m_pHolder, nullptr);
             EXPECT_FALSE(m_pBall->m_bOutOfPlay);
             const OrvoVec3 d = provoker->m_Position - k->m_Position;
             EXPECT_NEAR(CActor::WrapAngle(std::atan2(d.x, d.z) - k->m_fHeading), 0.0f, 1e-3f);
         }},
        {"hit by the big mama while holding the ball",
         [this](CGoalKeeper* k) {
             GiveBall(k);
             k->HitByBigMama(7000);
         },
         2,
         [this](CGoalKeeper* k) {
             EXPECT_STREQ(MainAction(k), "HittedbyBigMama");
             EXPECT_EQ(m_pBall->m_pHolder, nullptr);
             EXPECT_EQ(m_pBall->m_KickKind, 1);
             EXPECT_GT(m_pBall->m_Velocity.x, 0.0f);
             // The whole clip, then back to guarding.
             BallStep(190);
             EXPECT_STREQ(MainAction(k), "HittedbyBigMama");
             BallStep(20);
             EXPECT_STREQ(MainAction(k), "GoalKeeping");
         }},
        {"a punching dive",
         [this](CGoalKeeper* k) {
             Shoot(1.0f, -0.4f, nullptr);
             k->StartAction("JumpPunchBall", OrvoString("2"));
         },
         1,
         [this](CGoalKeeper* k) {
             EXPECT_STREQ(MainAction(k), "JumpPunchBall");
             EXPECT_STREQ(k->m_strClipName.c_str(), "SJ_punchingR");
             auto* dive = dynamic_cast<CKeeperJumpPunchBall*>(k->GetAction(0));
             ASSERT_NE(dive, nullptr);
             m_pBall->m_Velocity = OrvoVec3(-0.3f, 0.0f, 0.0f);
             dive->PunchAway();
             EXPECT_NEAR(m_pBall->m_Velocity.x, 0.18f, 1e-5f);
             EXPECT_EQ(m_pBall->m_pLastToucher, nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_BallWorld.m_Keepers.clear();
        CGoalKeeper* keeper = AddKeeper(0, 0);
        BallStep();
        c.start(keeper);
        BallStep(c.frames);
        c.check(keeper);
        keeper->ResetForKickOff();
        m_pBall->ResetState(nullptr);
        m_BallWorld.m_Keepers.clear();
        delete keeper;
    }
}

TEST_F(GoalKeeperTest, AMissPlaysAnyReactionButTheOneItWasCalledFor) {
    CGoalKeeper* keeper = AddKeeper(0, 0);
    struct {
        const char* action;
        const char* parameter;
        const char* never;
    } cases[] = {{"MissBall", "1", "GK_lowcatch"}, {"JumpMissBall", "1", "SJ_jumpcatchR"}};
    for (const auto& c : cases) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(seed);
            keeper->ResetForKickOff();
            BallStep();
            Match_SeedStandIn(seed);
            keeper->StartAction(c.action, OrvoString(c.parameter));
            BallStep();
            EXPECT_STREQ(MainAction(keeper), c.action);
            EXPECT_STRNE(keeper->m_strClipName.c_str(), c.never);
        }
    }
}

}  // namespace
