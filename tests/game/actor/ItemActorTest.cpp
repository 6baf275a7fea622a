// Item field objects and the item box on the generated pitch: thrown items fly, bounce and come
// to rest, and are picked up; traps, gas clouds and fake boxes act on the players near them; the
// box draws its items from its weighted table and spawns again after its period.

#include <cmath>

#include "actor/Action.h"
#include "actor/ItemActors.h"
#include "actor/ItemBox.h"
#include "game/actor/ActorTestSupport.h"
#include "system/GameEffectNode.h"

namespace {

using actortest::ActorEngineTest;

// Builds the two inputs most of these tests share: a thrown item already placed in the item list,
// and a box configuration on disk. Everything else comes from the engine fixture.
class ItemActorTest : public ActorEngineTest {
protected:
    // Makes an item with lifetime -1 and id 6004, moves its node and adds it to the list. Only the
    // node is placed here, so a test that needs m_Position before any step must call
    // UpdatePositionFromNode or set it itself.
    CItemPhysicsActor* Throw(float x, float y, float z, float vx, float vy, float vz, bool landed = false) {
        CItemPhysicsActor* item =
            new CItemPhysicsActor(OrvoString("eff_box"), -1, 6004, vx, vy, vz, landed, nullptr);
        item->Translate(x, y, z);
        Items().Add(item);
        return item;
    }
    // Wraps the given ITEM elements in a Transport element and returns the path to hand to the
    // box. The file name is fixed, so use one configuration at a time within a test.
    std::string BoxConfiguration(const std::string& items, int frequency = 60) {
        return m_Dir.Write("box.xml", "<?xml version=\"1.0\"?>\n<Transport Freq=\"" +
                                          std::to_string(frequency) + "\">\n" + items + "</Transport>\n");
    }
};

TEST_F(ItemActorTest, AThrownItemFallsBouncesAndComesToRestOnTheGround) {
    CItemPhysicsActor* item = Throw(2.0f, 1.5f, 2.0f, 0.02f, 0.0f, 0.0f);
    // Starts above the throw height of 1.5, so the first step already replaces it.
    float lowest = 10.0f;
    bool bounced = false;
    // The 600 frame limit turns an item that never settles into a failed assertion below instead
    // of an endless loop.
    for (int frame = 0; frame < 600 && item->m_Landed == 0; ++frame) {
        const float vy = item->m_Velocity.y;
        Step();
        lowest = std::min(lowest, item->m_Position.y);
        // A bounce shows as a sign change of the vertical speed across a single step, which is why
        // the speed is read before Step.
        bounced = bounced || (vy < 0.0f && item->m_Velocity.y > 0.0f);
    }
    ASSERT_EQ(item->m_Landed, 1);
    EXPECT_TRUE(bounced);
    EXPECT_GT(lowest, -0.25f);
    EXPECT_EQ(item->m_Velocity.x, 0.0f);
    EXPECT_EQ(item->m_Velocity.y, 0.0f);
    // At rest it stays.
    const OrvoVec3 rest = item->m_Position;
    Step(30);
    EXPECT_NEAR(item->m_Position.y, rest.y, 1e-6f);
}

TEST_F(ItemActorTest, BouncesKeepSixtyPercentAndOnlyASlowItemOnAFloorLands) {
    CItemPhysicsActor* item = Throw(0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    // Bounce is called directly, without a step, so only the reflection changes the speed: 0.01 *
    // -0.6 = -0.006. That is slow, yet the item does not land, because the surface is a wall and
    // not a floor.
    item->m_Velocity = OrvoVec3(0.0f, 0.0f, 0.01f);
    item->Bounce(OrvoVec3(0.0f, 0.0f, -1.0f));
    EXPECT_NEAR(item->m_Velocity.z, -0.006f, 1e-7f);
    EXPECT_EQ(item->m_Landed, 0);
    // Moving away from the surface: no bounce.
    item->Bounce(OrvoVec3(0.0f, 0.0f, -1.0f));
    EXPECT_NEAR(item->m_Velocity.z, -0.006f, 1e-7f);
    // On a floor, a fall of 0.1 returns as 0.06 and flies on, while the fall of 0.03 below ends in
    // landing. The landing limit lies between these two.
    item->m_Velocity = OrvoVec3(0.0f, -0.1f, 0.0f);
    item->Bounce(OrvoVec3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(item->m_Velocity.y, 0.06f, 1e-7f);
    EXPECT_EQ(item->m_Landed, 0);
    item->m_Velocity = OrvoVec3(0.0f, -0.03f, 0.0f);
    item->Bounce(OrvoVec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(item->m_Landed, 1);
}

TEST_F(ItemActorTest, ALandedItemGoesToTheFirstPlayerWhoCanTakeIt) {
    // Three different items fill this player. Both players stand on the same spot, so free room
    // alone decides who gets the item.
    CPlayer* full = AddPlayer(0, 0, 1.0f, 1.0f, 0.0f);
    for (int32_t id : {6001, 6002, 6003}) full->TakeItem(CHeldItem{id, 3});
    CPlayer* taker = AddPlayer(1, 0, 1.0f, 1.0f, 0.0f);
    Step();
    CItemPhysicsActor* item = Throw(1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, true);
    Step();
    // The item is dead but still listed, so its fields can be read until RemoveDead takes it out.
    ASSERT_FALSE(item->m_bAlive);
    EXPECT_EQ(item->m_EndState, 1);
    EXPECT_EQ(full->GetHeldItemCount(), 3);
    ASSERT_EQ(taker->GetHeldItemCount(), 1);
    EXPECT_EQ(taker->GetHeldItem(0)->m_ItemId, 6004);
    Items().RemoveDead();
    EXPECT_EQ(Items().GetCount(), 0);
    // The pick-up refuses a player whose mask has bit 10, a missing effect root and a player
    // out of reach (boxes that only touch do not overlap).
    CItemPhysicsActor* next = Throw(1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, true);
    next->UpdatePositionFromNode();
    taker->m_nCommandMask |= 0x400u;
    EXPECT_FALSE(next->TryPickUp(taker, m_pEffectRoot));
    // The bit is cleared again so that each refusal below has a single cause. The final success
    // shows that nothing else was blocking the pick-up.
    taker->m_nCommandMask &= ~0x400u;
    EXPECT_FALSE(next->TryPickUp(taker, nullptr));
    // At an offset of 0.6 the boxes just touch; 0.01 closer they overlap.
    next->m_Position = OrvoVec3(taker->m_Position.x + 0.6f, 0.0f, taker->m_Position.z);
    EXPECT_FALSE(next->TryPickUp(taker, m_pEffectRoot));
    next->m_Position.x -= 0.01f;
    EXPECT_TRUE(next->TryPickUp(taker, m_pEffectRoot));
}

TEST_F(ItemActorTest, AnItemExpiresAfterItsLifetime) {
    CItemPhysicsActor* item =
        new CItemPhysicsActor(OrvoString("eff_box"), 10, 6004, 0.0f, 0.0f, 0.0f, true, nullptr);
    Items().Add(item);
    // With a lifetime of 10 the item survives nine steps and dies in the tenth. End state 0 marks
    // expiry, against 1 for an item that was taken.
    Step(9);
    EXPECT_TRUE(item->m_bAlive);
    Step();
    EXPECT_FALSE(item->m_bAlive);
    EXPECT_EQ(item->m_EndState, 0);
    // Its counters are saved and restored with the actors.
    item->SaveState();
    item->m_FrameCounter = 99;
    item->m_EndState = 1;
    item->RestoreState();
    EXPECT_EQ(item->m_FrameCounter, 10);
    EXPECT_EQ(item->m_EndState, 0);
}

TEST_F(ItemActorTest, AnExpiredTrainingItemLetsTheMonkThrowAgain) {
    CActorList npcs(OrvoString("MapNPCRoot"));
    m_World.m_pNpcs = &npcs;
    CItemActor* monk = new CItemActor(OrvoString(""), 0, -1, -1, nullptr);
    monk->m_strName = "TraningMonk";
    monk->m_bReady = false;
    npcs.Add(monk);
    // These items never enter the list; deleting them is what reports to the monk. The taken one
    // goes first, because the expired one sets m_bReady and would hide a wrong report.
    CItemPhysicsActor* taken = new CItemPhysicsActor(OrvoString("eff_box"), -1, 7001, 0, 0, 0, true, nullptr);
    taken->m_EndState = 1;
    delete taken;
    EXPECT_FALSE(monk->m_bReady);
    CItemPhysicsActor* expired =
        new CItemPhysicsActor(OrvoString("eff_box"), -1, 7001, 0, 0, 0, true, nullptr);
    expired->m_EndState = 0;
    delete expired;
    EXPECT_TRUE(monk->m_bReady);
    // The list is a local variable, so the world must drop its pointer before the test returns.
    m_World.m_pNpcs = nullptr;
}

TEST_F(ItemActorTest, ATrapFellsTheFirstPlayerThatTouchesIt) {
    CPlayer* player = AddPlayer(0, 0, 3.0f, 3.0f, 0.0f);
    AddPlayer(1, 0, 3.0f, 3.2f, 0.0f);
    Step();
    CItemTrap* trap = new CItemTrap(OrvoString("eff_banana"), -1, 0, player, 30000);
    // The trap lies 0.1 from both players, so their order decides and not their distance. Node and
    // m_Position are both set, so they agree before the first update.
    trap->Translate(3.0f, 0.0f, 3.1f);
    trap->m_Position = OrvoVec3(3.0f, 0.0f, 3.1f);
    Items().Add(trap);
    Step();
    EXPECT_FALSE(trap->m_bAlive);
    EXPECT_EQ(trap->m_EndState, 1);
    // The touch only queues the fall; a further step makes it the current action.
    Step();
    EXPECT_STREQ(player->GetAction(0)->GetName(), "FallOver");
    EXPECT_STREQ(m_World.m_Players[1]->GetAction(0)->GetName(), "Breathing");
    EXPECT_EQ(player->m_nCommandMask, 0xc7bfeu);
}

TEST_F(ItemActorTest, AGasCloudGivesEachNearPlayerItsRateOnceAndHelpsItsOwnSide) {
    CPlayer* red = AddPlayer(0, 1, 0.0f, 0.0f, 0.0f);
    CPlayer* blue = AddPlayer(1, 0, 2.0f, 2.0f, 0.0f);
    CPlayer* far = AddPlayer(2, 0, 8.0f, 0.0f, 0.0f);
    Step();
    CItemGasCloud* cloud =
        new CItemGasCloud(OrvoString("sanjiao_O"), -1, OrvoString("eff_red_gas"), 1, 0, red, 30001);
    Items().Add(cloud);
    Step(30);
    // The count is asserted first because operator[] would insert an empty entry for a missing id.
    ASSERT_EQ(red->m_FuryBonuses.count(30001), 1u);
    EXPECT_FLOAT_EQ(red->m_FuryBonuses[30001].m_fAmount, 0.1f);
    ASSERT_EQ(blue->m_FuryBonuses.count(30001), 1u);
    EXPECT_FLOAT_EQ(blue->m_FuryBonuses[30001].m_fAmount, -0.1f);
    EXPECT_EQ(far->m_FuryBonuses.count(30001), 0u);
    // Once per item id, however long the player stays: the steps only run down.
    EXPECT_EQ(red->m_FuryBonuses[30001].m_Steps, 5 * 60 - 29);
    ASSERT_NE(red->Marks().m_pArrows[0], nullptr);
    EXPECT_EQ(red->Marks().m_pArrows[0]->GetName().Cmp("eff_arrow_item_up"), 0);
}

TEST_F(ItemActorTest, AFakeBoxExplodesAndFellsEveryoneWithinThree) {
    CPlayer* toucher = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    CPlayer* near = AddPlayer(1, 1, 2.5f, 0.0f, 0.0f);
    CPlayer* far = AddPlayer(2, 1, 3.5f, 0.0f, 0.0f);
    Step();
    CFakeItemBox* box = new CFakeItemBox(OrvoString("06015"), -1, 0, toucher, 30003);
    box->Translate(0.0f, 0.3f, 0.0f);
    box->m_Position = OrvoVec3(0.0f, 0.3f, 0.0f);
    Items().Add(box);
    // After one step the fall is still the next action, so the checks look there and not at the
    // current one.
    Step();
    EXPECT_FALSE(box->m_bAlive);
    for (CPlayer* player : {toucher, near}) {
        ASSERT_NE(player->GetAction(0)->GetNextAction(), nullptr);
        EXPECT_STREQ(player->GetAction(0)->GetNextAction()->GetName(), "FallOver");
        EXPECT_EQ(player->GetAction(0)->GetNextAction()->GetParameter().Cmp("jumpheight_down"), 0);
    }
    EXPECT_EQ(far->GetAction(0)->GetNextAction(), nullptr);
}

TEST_F(ItemActorTest, TheItemBoxDrawsFromItsWeightedTableAndSpawnsAgainAfterItsPeriod) {
    Items();
    m_World.m_Excluded = {6009};
    const std::string file = BoxConfiguration(
        "<ITEM ID=\"6001\" Ratio=\"3\"/><ITEM ID=\"6002\" Ratio=\"1\"/><ITEM ID=\"6009\" Ratio=\"4\"/>"
        "<ITEM ID=\"6003\" Ratio=\"0\"/><ITEM ID=\"6004\" Ratio=\"999999999\"/>");
    CItemBox* box = new CItemBox(m_pRoot, OrvoString("item_box"), OrvoString("4 0.5 -2"), file.c_str(), 0);
    // Each item fills as many slots as its ratio: three for 6001 and one for 6002. The excluded
    // 6009, the zero ratio and the huge ratio add none.
    ASSERT_EQ(box->GetDropItemCount(), 4);
    int ones = 0;
    for (int32_t id : box->m_DropItems) ones += id == 6001 ? 1 : 0;
    EXPECT_EQ(ones, 3);
    EXPECT_EQ(box->m_Period, 60);
    // Standing on the ground where its position says.
    EXPECT_NEAR(box->m_vPosition.y, 0.0f, 1e-5f);
    EXPECT_NEAR(box->GetPosition().x, 4.0f, 1e-6f);
    // Read before the step, because the draw moves the random state on.
    const uint32_t seed = Match_RandomState();
    Step();
    ASSERT_EQ(Items().GetCount(), 1);
    // Repeats the draw by hand, relying on 32-bit wraparound. A seed of 1 gives 2745024, whose
    // upper bits are 41, and 41 % 4 picks slot 1. This holds only while the box makes the first
    // draw of the step.
    const uint32_t drawn = seed * 214013u + 2531011u;
    const int32_t expected = box->m_DropItems[size_t((drawn >> 16) & 0x7FFF) % 4];
    CItemPhysicsActor* item = static_cast<CItemPhysicsActor*>(Items().Get(0));
    EXPECT_EQ(item->m_ItemId, expected);
    EXPECT_EQ(item->m_pSpawner, box);
    // A full period passes with the item still lying there, and no second one appears.
    Step(60);
    EXPECT_EQ(Items().GetCount(), 1);
    // Taken: the box counts its period down to -1, then spawns in the update after.
    item->m_bAlive = false;
    Items().RemoveDead();
    // The countdown is back at the full period without a step, so removing the item is what
    // restarts it.
    EXPECT_EQ(box->m_Countdown, 60);
    Step(61);
    EXPECT_EQ(Items().GetCount(), 0);
    // The first of these steps spawns the item; the second shows that no other follows.
    Step(2);
    EXPECT_EQ(Items().GetCount(), 1);
    delete box;
}

TEST_F(ItemActorTest, TheItemBoxNeverSpawnsInMissionPlayOrWithoutATable) {
    Items();
    // The table is valid, so the mode alone holds the box back. Switching to mode 1 below lets the
    // same box spawn.
    m_World.m_ModeType = 3;
    CItemBox* box = new CItemBox(m_pRoot, OrvoString("item_box"), OrvoString("0 0 0"),
                                 BoxConfiguration("<ITEM ID=\"6001\" Ratio=\"1\"/>").c_str(), 0);
    Step(20);
    EXPECT_EQ(Items().GetCount(), 0);
    m_World.m_ModeType = 1;
    // The cut-off XML leaves an empty table, and the box can still be stepped without spawning.
    CItemBox* empty = new CItemBox(m_pRoot, OrvoString("item_box"), OrvoString("0 0 0"),
                                   m_Dir.Write("bad.xml", std::string("<Transport Freq=")).c_str(), 0);
    EXPECT_EQ(empty->GetDropItemCount(), 0);
    Step(3);
    ASSERT_EQ(Items().GetCount(), 1);
    EXPECT_EQ(static_cast<CItemActor*>(Items().Get(0))->m_pSpawner, box);
    delete box;
    delete empty;
}

}  // namespace
