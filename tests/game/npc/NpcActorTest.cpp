// The NPC actor base and the factories: the ball's cylinder test, the item drop with its draws
// and its report, the hit's arming, and the names every factory makes.

#include <gtest/gtest.h>

#include "actor/Action.h"
#include "game/npc/NpcTestSupport.h"
#include "match/MatchRandom.h"
#include "npc/NpcFactories.h"

namespace {

// Calls the methods of map NPCs directly, with no frames run, and then asks the factories for
// names. Each test builds its character through the NPC list with MakeNpc, sets the fields the
// method reads and compares what changed. The rows of a case table share one character, so what
// one row leaves behind carries into the next, and the ball hit test depends on that order. Drop
// reports reach the fixture through a static sender, which the drop test installs and takes out
// again.
class NpcActorTest : public npctest::NpcEngineTest {
protected:
    // Adds one character at (x, z) and returns the last entry of the list. A name the factory does
    // not know adds nothing, so the result is then the character made before it; the factory test
    // relies on this. No frame runs here, so the position is brought in line with the node by
    // hand.
    CMapNpc* MakeNpc(const char* type, float x, float z) {
        demo::NpcEntry entry{type, "", "", x, z};
        const std::vector<CMapNpcInfo> infos = Entries(&entry, 1);
        m_pNpcs->CreateNpcs(infos.data(), 1);
        CMapNpc* npc = dynamic_cast<CMapNpc*>(m_pNpcs->Get(m_pNpcs->GetCount() - 1));
        if (npc != nullptr) npc->UpdatePositionFromNode();
        return npc;
    }

    // Static because the sender is a plain function with no fixture to write to. The list outlives
    // a test, so it has to be cleared before counting.
    static std::vector<int32_t> g_Sent;
    // Stores two entries for a report, the kind first, so a size of 2 means one report.
    static void Send(int32_t, int32_t value, uint16_t, int32_t kind) {
        g_Sent.push_back(kind);
        g_Sent.push_back(value);
    }
};
std::vector<int32_t> NpcActorTest::g_Sent;

TEST_F(NpcActorTest, BallPathMeetsTheCylinder) {
    CMapNpc* npc = MakeNpc("Ballman", 0.0f, 0.0f);
    ASSERT_NE(npc, nullptr);
    // The rows put the side 0.7 from the axis and the top at 1.2: the first path meets it at x =
    // -2 + 4 * 0.325 = -0.7, the falling one at y = 2.2 - 2 * 0.5 = 1.2. A path of no length and
    // one straight down are misses, even though both end inside.
    const struct {
        OrvoVec3 from, to;
        bool hit;
        float t;
    } cases[] = {
        {OrvoVec3(-2, 0.5f, 0), OrvoVec3(2, 0.5f, 0), true, 0.325f},
        {OrvoVec3(-2, 0.5f, 5), OrvoVec3(2, 0.5f, 5), false, 0},
        {OrvoVec3(-2, 2.0f, 0), OrvoVec3(2, 2.0f, 0), false, 0},
        // Falling through the top: the fraction is one of the segment passed in.
        {OrvoVec3(-1, 2.2f, 0), OrvoVec3(1, 0.2f, 0), true, 0.5f},
        {OrvoVec3(0, 0.5f, 0), OrvoVec3(0, 0.5f, 0), false, 0},
        {OrvoVec3(-0.2f, 3.0f, 0), OrvoVec3(-0.2f, 0.5f, 0), false, 0},
    };
    for (const auto& c : cases) {
        float t = -1.0f;
        EXPECT_EQ(npc->HitTestSegment(c.from, c.to, t), c.hit);
        if (c.hit) {
            EXPECT_NEAR(t, c.t, 1e-4f);
        }
    }
}

TEST_F(NpcActorTest, DropsDrawFiveOrSixValues) {
    Npc_SetStatSender(&Send);
    g_Sent.clear();
    CMapNpc* npc = MakeNpc("Ballman", 0.0f, 0.0f);
    ASSERT_NE(npc, nullptr);
    npc->m_bHittable = true;
    // An empty list and code 0x1003 take no draws and make no box. One item costs five draws and
    // two cost six, yet either way a single box falls. In mode 2 the box falls without a report.
    const struct {
        std::vector<int32_t> drops;
        uint16_t code;
        int32_t mode;
        int draws;
        size_t boxes;
        size_t sent;
    } cases[] = {
        {{}, 0x1001, 1, 0, 0, 0},   {{42}, 0x1001, 1, 5, 1, 2}, {{42, 43}, 0x1001, 1, 6, 1, 2},
        {{42}, 0x1003, 1, 0, 0, 0}, {{42}, 0x1001, 2, 5, 1, 0},
    };
    for (const auto& c : cases) {
        npc->m_DropItems = c.drops;
        m_BallWorld.m_GameModeCode = c.code;
        m_BallWorld.m_ModeType = c.mode;
        const int32_t before = Items().GetCount();
        g_Sent.clear();
        Match_SeedStandIn(9);
        npc->DropItemBox();
        const uint32_t after = Match_RandomState();
        // The generator's state serves as the draw counter: the same seed followed by exactly
        // c.draws draws must land on the state the drop left behind.
        Match_SeedStandIn(9);
        for (int i = 0; i < c.draws; ++i) Match_Random();
        EXPECT_EQ(Match_RandomState(), after);
        EXPECT_EQ(size_t(Items().GetCount() - before), c.boxes);
        EXPECT_EQ(g_Sent.size(), c.sent);
        if (c.sent != 0) {
            EXPECT_EQ(g_Sent[0], 8);
        }
    }
    Npc_SetStatSender(nullptr);
}

TEST_F(NpcActorTest, AHitWaitsForTheBallToLeave) {
    CMapNpc* npc = MakeNpc("Ballman", 0.0f, 0.0f);
    ASSERT_NE(npc, nullptr);
    npc->m_bHittable = true;
    npc->m_DropItems = {5};
    // The rows are one sequence. A resting ball and a held one leave the hit armed; the third row
    // hits, drops a box and disarms. The fourth finds the ball still there and drops nothing, the
    // fifth moves it to x = 2 and arms again, and the sixth can hit once more.
    const struct {
        float x, speed;
        CActor* holder;
        bool armedAfter;
        int32_t boxes;
    } cases[] = {
        {0.5f, 0.0f, nullptr, true, 0},  {0.5f, 0.1f, npc, true, 0},     {0.5f, 0.1f, nullptr, false, 1},
        {0.5f, 0.1f, nullptr, false, 0}, {2.0f, 0.1f, nullptr, true, 0}, {0.5f, 0.1f, nullptr, false, 1},
    };
    for (const auto& c : cases) {
        Place(OrvoVec3(c.x, 0.2f, 0.0f), OrvoVec3(c.speed, 0.0f, 0.0f), false);
        m_pBall->m_pHolder = c.holder;
        const int32_t before = Items().GetCount();
        npc->CheckBallHit();
        m_pBall->m_pHolder = nullptr;
        EXPECT_EQ(npc->m_bHitArmed, c.armedAfter) << c.x << " " << c.speed;
        EXPECT_EQ(Items().GetCount() - before, c.boxes);
    }
}

// The ground probe moves the node by the displacement still pending before it copies the
// node's place: the copy (half a metre up) and the probe's segment start where the character
// goes, straight down to y = -10.
TEST_F(NpcActorTest, GroundProbeTakesThePendingMove) {
    CMapNpc* npc = MakeNpc("Ballman", 2.0f, -3.0f);
    ASSERT_NE(npc, nullptr);
    const OrvoVec3 before = npc->NodePosition();
    const struct {
        OrvoVec3 pending;
    } cases[] = {{OrvoVec3(0.0f, 0.0f, 0.0f)}, {OrvoVec3(1.5f, 0.25f, -2.0f)}, {OrvoVec3(-0.5f, 0.0f, 4.0f)}};
    // Runs along with the node, since each probe starts from where the last one left it: after the
    // three rows it lies 1.0, 0.25 and 2.0 from the start on x, y and z.
    OrvoVec3 expected = before;
    for (const auto& c : cases) {
        npc->m_Impulse = c.pending;
        npc->CreateGroundProbe();
        expected += c.pending;
        const OrvoVec3 at = npc->NodePosition();
        EXPECT_NEAR(at.x, expected.x, 1e-4f);
        EXPECT_NEAR(at.y, expected.y, 1e-4f);
        EXPECT_NEAR(at.z, expected.z, 1e-4f);
        EXPECT_NEAR(npc->m_WorldCopy[3].y, expected.y + 0.5f, 1e-4f);
        EXPECT_NEAR(npc->m_ProbeStart.x, expected.x, 1e-4f);
        EXPECT_NEAR(npc->m_ProbeStart.z, expected.z, 1e-4f);
        EXPECT_NEAR(npc->m_ProbeStart.y, expected.y + 0.5f, 1e-4f);
        // The end height is absolute, so it stays the same when the pending move raises the start.
        EXPECT_EQ(npc->m_ProbeEnd.y, -10.0f);
        EXPECT_NEAR(npc->m_ProbeEnd.x, expected.x, 1e-4f);
    }
    // Without a probe the node stays.
    npc->m_bHasProbe = false;
    npc->m_Impulse = OrvoVec3(3.0f, 0.0f, 3.0f);
    npc->UpdateGroundProbe();
    EXPECT_NEAR(npc->NodePosition().x, expected.x, 1e-4f);
}

TEST_F(NpcActorTest, FactoriesMakeWhatTheyName) {
    const char* kinds[] = {"BigMama", "Coach",   "Ballman",  "BackAunt", "BicycleRider",
                           "Couple",  "SlipBoy", "TourShip", "Passers"};
    for (const char* kind : kinds) {
        CMapNpc* npc = MakeNpc(kind, 0.0f, 0.0f);
        ASSERT_NE(npc, nullptr) << kind;
        EXPECT_EQ(npc->GetActorName().Cmp(kind), 0);
        EXPECT_EQ(npc->GetType(), ACTORTYPE_MAP_NPC);
    }
    const int32_t count = m_pNpcs->GetCount();
    // Names are matched by case: the lower-case one adds nothing, so MakeNpc hands back the last
    // character already in the list.
    EXPECT_EQ(MakeNpc("backaunt", 0.0f, 0.0f), m_pNpcs->Get(count - 1));
    EXPECT_EQ(m_pNpcs->GetCount(), count);

    CNpcActionFactory& actions = CNpcActionFactory::Instance();
    for (const auto& table : {std::make_pair(kTrainingActions, kTrainingActionCount),
                              std::make_pair(kHanRiverActions, kHanRiverActionCount),
                              std::make_pair(kPassersActions, kPassersActionCount)}) {
        for (size_t i = 0; i < table.second; ++i) {
            CAction* action = actions.Create(table.first[i].m_pName, m_pNpcs->Get(0));
            ASSERT_NE(action, nullptr) << table.first[i].m_pName;
            EXPECT_STREQ(action->GetName(), table.first[i].m_pName);
            // Create passes the action to the caller; it was never added to the character, so it
            // is freed here.
            delete action;
        }
    }
    EXPECT_FALSE(actions.IsKnown("PlayBoyDance"));
    EXPECT_FALSE(actions.IsKnown("bigmamarun"));
    EXPECT_TRUE(CMapTaskFactory::Instance().IsKnown("CarTask_HR"));
    EXPECT_FALSE(CMapTaskFactory::Instance().IsKnown("cartask_hr"));
}

}  // namespace
