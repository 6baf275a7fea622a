// The spectators on the demo pitch, loaded from the demo files: the lists, the occupied places,
// the random actions, the catch, the dog's chase, and the same frames from the same seed.

#include <gtest/gtest.h>

#include "actor/Action.h"
#include "actor/Player.h"
#include "game/npc/NpcTestSupport.h"
#include "kernel/parsexml.h"
#include "match/MatchRandom.h"

namespace {

// Drives the map spectators, the crowd and the dog through the fixture's two lists, which start
// empty; a case fills them with Load or works on the bare list. Cases set up state by hand (match
// phase, action table, random seed), make one call and then let Frame carry the resulting actions
// on. What the call sets itself is checked at once, while the name of a newly started action is
// mostly checked after a Frame. Pointers from Fan and Dog are looked up again once the lists have
// been rebuilt.
class SpectatorTest : public npctest::NpcEngineTest {
protected:
    // A failed ASSERT here returns from Load alone, not from the calling case, so callers still
    // check the pointers they take from the lists.
    void Load(const char* map) {
        ASSERT_TRUE(m_pSpectators->Load(MapFile(demo::kMapSpectatorsPattern, map).c_str()));
        ASSERT_TRUE(m_pCrowd->Load(MapFile(demo::kCommonSpectatorsPattern, map).c_str()));
    }
    // The index follows list order and the dog sits in the same list, so Fan(0) may be the dog.
    CSpectator* Fan(int32_t i) const { return dynamic_cast<CSpectator*>(m_pSpectators->Get(i)); }
    CSpectator* Dog() const { return dynamic_cast<CSpectator*>(m_pSpectators->Find("WangWang")); }
};

TEST_F(SpectatorTest, ListsComeFromTheirFiles) {
    for (const char* map : demo::kSpectatorMaps) {
        // Fresh lists for each map, so the counts and occupied places below are that map's alone.
        DropLists();
        MakeLists();
        Load(map);
        EXPECT_EQ(m_pCrowd->GetCount(), 4) << map;
        ASSERT_EQ(m_pSpectators->GetCount(), 2) << map;
        ASSERT_NE(Dog(), nullptr);
        EXPECT_EQ(Dog()->GetType(), ACTORTYPE_SPECTATOR);
        EXPECT_EQ(m_pCrowd->Get(0)->GetType(), ACTORTYPE_COMMON_SPECTATOR);
        // Each map spectator holds a place of its own.
        const std::vector<int32_t>& occupied = m_pSpectators->GetOccupied();
        // Must stop the case on failure, as the next line indexes both elements.
        ASSERT_EQ(occupied.size(), 2u);
        EXPECT_NE(occupied[0], occupied[1]);
        // The weights: MOVING twice, CHEERING and BORING once.
        EXPECT_EQ(Fan(0)->m_Actions.size(), 4u);
        // Game mode 2 and any side size: the file's one entry.
        EXPECT_EQ(Fan(0)->m_AutoDropType, 1);
        EXPECT_STREQ(Fan(0)->GetAction(0)->GetName(), "RotateWaist");
        EXPECT_STREQ(m_pCrowd->Get(0)->GetAction(0)->GetName(), "DefaultAction");
    }
    EXPECT_FALSE(m_pSpectators->Load((m_Dir.Path() + "/none.xml").c_str()));
    // Another game mode matches no drop entry.
    DropLists();
    MakeLists();
    // Set before Load, because the drop entry is already chosen when Load returns: no match leaves
    // type -1 and no items.
    m_BallWorld.m_GameModeCode = 0x1001;
    Load("pitch");
    EXPECT_EQ(Fan(0)->m_AutoDropType, -1);
    EXPECT_TRUE(Fan(0)->m_DropItems.empty());
}

TEST_F(SpectatorTest, TheGameFindsTheFilesInItsPack) {
    ASSERT_TRUE(ORVO_LoadXdbPack(demo::kDataPack, true));
    ORVO_SetLoadXmlFromPack(true);
    std::vector<CSpectatorSpec> specs;
    std::string error;
    // Results are kept in locals and checked only after the pack switch is off and the packs are
    // unloaded, so neither setting reaches a later case.
    const bool read =
        SpectatorConfig_Read(MapFile(demo::kMapSpectatorsPattern, "hanriver").c_str(), false, specs, error);
    CNpcConfig config;
    const bool aunt = NpcConfig_Read(demo::kHanRiverNpcs[0].file, "Aunt", config, error);
    ORVO_SetLoadXmlFromPack(false);
    ORVO_UnloadAllXdbPack();
    EXPECT_TRUE(read) << error;
    EXPECT_EQ(specs.size(), 2u);
    EXPECT_TRUE(aunt) << error;
    EXPECT_EQ(config.m_Drops.size(), 2u);
}

TEST_F(SpectatorTest, OccupiedPlacesAreASet) {
    m_pSpectators->Occupy(2);
    m_pSpectators->Occupy(1);
    m_pSpectators->Occupy(2);
    // One Release undoes one Occupy: 2 was entered twice, so it is still occupied afterwards.
    // Releasing 7, which was never entered, changes nothing.
    m_pSpectators->Release(2);
    m_pSpectators->Release(7);
    EXPECT_EQ(m_pSpectators->GetOccupied(), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(m_pSpectators->IsOccupied(2));
    EXPECT_FALSE(m_pSpectators->IsOccupied(0));
}

TEST_F(SpectatorTest, RandomActionsStartTheirChains) {
    Load("pitch");
    CSpectator* fan = Fan(0);
    ASSERT_NE(fan, nullptr);
    Frame();
    const struct {
        int32_t kind;
        const char* action;
        int32_t activity;
    } cases[] = {{SpectatorActionEntry::CHEERING, "Cheering", 11},
                 {SpectatorActionEntry::BORING, "Boring", 13},
                 {SpectatorActionEntry::MOVING, "PrepareRun", 1}};
    for (const auto& c : cases) {
        // Clears the busy flag left by the previous kind; a busy spectator would ignore the next
        // pick.
        fan->ResetForKickOff();
        Frame();
        // With a single entry in the table, whatever is drawn picks this kind.
        fan->m_Actions.assign(1, SpectatorActionEntry{c.kind, 1, {OrvoString("cheer_P")}});
        fan->PickRandomAction();
        EXPECT_TRUE(fan->m_bBusy);
        EXPECT_EQ(fan->m_Activity, c.activity);
        Frame();
        EXPECT_STREQ(fan->GetAction(0)->GetName(), c.action);
        // Busy: nothing else starts.
        fan->PickRandomAction();
        Frame();
        EXPECT_STREQ(fan->GetAction(0)->GetName(), c.action);
    }
    // The dog takes no random action.
    CSpectator* dog = Dog();
    // The table is filled so that an empty one can't be the reason nothing starts.
    dog->m_Actions.assign(1, SpectatorActionEntry{SpectatorActionEntry::CHEERING, 1, {}});
    dog->PickRandomAction();
    EXPECT_FALSE(dog->m_bBusy);
}

TEST_F(SpectatorTest, APersonCatchesAndThrowsTheBallBack) {
    Load("pitch");
    CSpectator* fan = Fan(0);
    ASSERT_NE(fan, nullptr);
    Frame();
    // Seeds whose first draw is odd (a catch) and even (a bounce), found by drawing.
    uint32_t catchSeed = 0, bounceSeed = 0;
    // Seeds start at 1 so that 0 can mean "not found yet". A later seed of the same parity
    // overwrites the earlier one: if 1 and 2 both draw odd, catchSeed is 2 and the search goes on
    // for an even draw.
    for (uint32_t seed = 1; catchSeed == 0 || bounceSeed == 0; ++seed) {
        Match_SeedStandIn(seed);
        (Match_Random() % 2 != 0 ? catchSeed : bounceSeed) = seed;
    }
    Place(fan->m_Position + OrvoVec3(0.3f, 0.3f, 0.0f), OrvoVec3(0.0f, 0.0f, 0.0f), false);
    Match_SeedStandIn(bounceSeed);
    // Steps the fan's action alone, since in a whole Frame other code could use up the first draw
    // after seeding. The bounce goes first because a catch would leave the ball held and the fan
    // busy.
    fan->GetAction(0)->Step(kFrame);
    EXPECT_EQ(m_pBall->m_pHolder, nullptr);
    Match_SeedStandIn(catchSeed);
    fan->GetAction(0)->Step(kFrame);
    EXPECT_EQ(m_pBall->m_pHolder, fan);
    EXPECT_TRUE(fan->m_bBusy);
    bool thrown = false;
    // The limit makes a ball that is never thrown fail the check below instead of hanging the run.
    for (int i = 0; i < 600 && !thrown; ++i) {
        Frame();
        thrown = m_pBall->m_pHolder == nullptr;
    }
    EXPECT_TRUE(thrown);
    // The fan may stay busy for some frames after letting go of the ball.
    for (int i = 0; i < 120 && fan->m_bBusy; ++i) Frame();
    EXPECT_FALSE(fan->m_bBusy);
    EXPECT_STREQ(fan->GetAction(0)->GetName(), "RotateWaist");
}

TEST_F(SpectatorTest, TheDogPlaysBallInTheBreak) {
    Load("pitch");
    CSpectator* dog = Dog();
    // Takes whichever of the two isn't the dog, whatever their order in the file.
    CSpectator* fan = Fan(0) != dog ? Fan(0) : Fan(1);
    ASSERT_TRUE(dog != nullptr && fan != nullptr);
    m_BallWorld.m_Phase = ACTOR_PHASE_HALF_TIME;
    fan->CatchBall();
    EXPECT_EQ(m_pBall->m_pHolder, nullptr);
    // The ball's start and the phase must be in place before ResetForKickOff: in the break it
    // sends the dog to this spot, hence the x of 1 below.
    m_pStage->m_BallStart = OrvoVec3(1.0f, 0.0f, 2.0f);
    dog->ResetForKickOff();
    Frame();
    EXPECT_EQ(m_pBall->m_pHolder, dog);
    EXPECT_STREQ(dog->GetAction(0)->GetName(), "PlayBall");
    EXPECT_EQ(dog->m_Activity, 2);
    EXPECT_NEAR(dog->m_Position.x, 1.0f, 1e-4f);
    // The second half's kick-off sends the dog back to its place.
    m_BallWorld.m_Phase = ACTOR_PHASE_SECOND_HALF;
    dog->ResetForKickOff();
    Frame(2);
    EXPECT_STREQ(dog->GetAction(0)->GetName(), "RotateWaist");
}

TEST_F(SpectatorTest, TheDogChasesAndComesHome) {
    Load("pitch");
    CSpectator* dog = Dog();
    ASSERT_NE(dog, nullptr);
    CPlayer* player = AddBallPlayer(1, 0, 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(dog->ChaseTarget(nullptr, 9000));
    Frame();
    ASSERT_TRUE(dog->ChaseTarget(player, 9000));
    Frame();
    EXPECT_STREQ(dog->GetAction(0)->GetName(), "Run");
    EXPECT_EQ(dog->m_Activity, 1);
    // A chase already under way refuses a second one, even for the same player.
    EXPECT_FALSE(dog->ChaseTarget(player, 9000));
    bool attacked = false;
    for (int i = 0; i < 1200 && !attacked; ++i) {
        Frame();
        // Looked at after every frame, so the attack is seen even if it lasts only one.
        attacked = dog->m_Activity == 8;
    }
    EXPECT_TRUE(attacked);
}

TEST_F(SpectatorTest, SameSeedSameFrames) {
    std::vector<uint64_t> runs[2];
    for (std::vector<uint64_t>& hashes : runs) {
        DropLists();
        MakeLists();
        // Frame counter, ball and seed go back to the same values before Load, so any draw made
        // while loading also repeats.
        m_BallWorld.m_Frame = 0;
        m_pBall->ResetState(nullptr);
        Match_SeedStandIn(31);
        Load("hanriver");
        Place(OrvoVec3(-15.0f, 0.3f, 12.0f), OrvoVec3(0.0f, 0.0f, 0.02f), false);
        for (int i = 0; i < 900; ++i) {
            // Picks at frames 0, 300 and 600, so random choices are part of what is compared.
            if (i % 300 == 0) m_pSpectators->PickRandomActions();
            Frame();
            hashes.push_back(Hash());
        }
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    // Stops at the first differing frame, which is where the two runs part.
    for (size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << "frame " << i;
}

}  // namespace
