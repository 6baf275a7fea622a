// The actor base and the actor lists on the engine's scene: markers, timed effects, held and
// drop items, jitter, the logical transform, save and restore, and the lists that number,
// reset, save and clear their members.

#include <cmath>

#include "actor/ActorOverlays.h"
#include "actor/ItemActors.h"
#include "game/actor/ActorTestSupport.h"
#include "system/GameEffectNode.h"

namespace {

using actortest::ActorEngineTest;

// Empty braces set every slot to 0, so the actors built from it carry no emblem ids.
const int32_t kNoEmblems[kEmblemSlots] = {};

// Lets each test choose the type, side and jitter mode of an otherwise plain actor. While the
// CActor constructor runs, a call of GetType does not reach this override, as m_Type is set only
// afterwards.
class CTestActor : public CActor {
public:
    CTestActor(int32_t type, int32_t side = -1, int32_t jitter = 0, OrvoNode* parent = nullptr)
        : CActor(parent, OrvoString(""), OrvoString(), kNoEmblems, side, OrvoString("Origin"), 3, false,
                 jitter, 1),
          m_Type(type) {}
    int32_t GetType() const override { return m_Type; }
    // Does nothing, so the heights the tests set stay as they are.
    void SnapToGround() override {}
    // Counts the removals told to this actor, then passes the call on so that the base still does
    // its own part.
    void OnSpawnedRemoved(CActor* actor) override {
        ++m_Told;
        CActor::OnSpawnedRemoved(actor);
    }
    int32_t m_Type;
    int m_Told = 0;
};

CTimedEffect Effect(int32_t id, int32_t frames) {
    CTimedEffect effect;
    effect.m_Id = id;
    effect.m_Frames = frames;
    return effect;
}

// Stands for an icon lookup that succeeds for every id, which leaves the placing to depend on the
// ids alone.
bool AlwaysLoads(int32_t) {
    return true;
}

using ActorTest = ActorEngineTest;

TEST_F(ActorTest, EmblemIconsGoFromRightToLeftAndEntryTwoAlwaysTakesAPlace) {
    struct CCase {
        int32_t m_Ids[kEmblemSlots];
        float m_X[kEmblemSlots][2];
    };
    // Places start at 15 and go on in steps of 25, as the full third row shows. In the first row
    // the lone id in entry three stands at 40, because the empty entry two has already taken 15.
    // The last row packs two ids into the 16-bit halves of entry two, and both halves get the same
    // x of 65.
    const CCase cases[] = {
        {{0, 0, 0, 501}, {{0, 0}, {0, 0}, {0, 0}, {40, 0}}},
        {{501, 0, 0, 0}, {{15, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {{501, 502, 503, 504}, {{15, 0}, {40, 0}, {65, 0}, {90, 0}}},
        {{501, 0, 503 | (504 << 16), 0}, {{40, 0}, {0, 0}, {65, 65}, {0, 0}}},
    };
    for (const CCase& c : cases) {
        // Left unset on purpose of the check: all eight values are compared below, so
        // PlaceEmblemIcons has to write a 0 for entries without an icon too.
        float x[kEmblemSlots][2];
        CActor::PlaceEmblemIcons(c.m_Ids, AlwaysLoads, x);
        for (int i = 0; i < kEmblemSlots; ++i)
            for (int half = 0; half < 2; ++half)
                EXPECT_FLOAT_EQ(x[i][half], c.m_X[i][half]) << i << "/" << half;
    }
}

TEST_F(ActorTest, SideMarkersExistOnlyForASideAndEveryMarkerStartsHidden) {
    CTestActor none(ACTORTYPE_MAP_NPC, -1);
    EXPECT_EQ(none.m_pRoomArrow, nullptr);
    EXPECT_EQ(none.m_pTeamMarker, nullptr);
    // This actor's two side markers are null, so these calls pass by returning without touching
    // them.
    none.ShowMarker(4, true);
    none.ShowMarker(9, true);
    CTestActor blue(ACTORTYPE_MAP_NPC, 0);
    ASSERT_NE(blue.m_pRoomArrow, nullptr);
    ASSERT_NE(blue.m_pTeamMarker, nullptr);
    EXPECT_FALSE(blue.m_pRoomArrow->IsRender());
    EXPECT_FALSE(blue.m_pTeamMarker->IsRender());
    EXPECT_NEAR(blue.m_pTeamMarker->GetPosition().y, 0.01f, 1e-6f);
    ASSERT_NE(blue.m_pChatIcon, nullptr);
    EXPECT_FALSE(blue.m_pChatIcon->IsRender());
    blue.ShowMarker(5, true);
    EXPECT_TRUE(blue.m_pTeamMarker->IsRender());
    EXPECT_TRUE(blue.m_pTeamMarker->IsUpdate());
    blue.HideArrows();
    EXPECT_FALSE(blue.m_pTeamMarker->IsRender());
}

TEST_F(ActorTest, MarkersThatGoWithTheirRootBeforeTheActorAreForgotten) {
    CTestActor* actor = new CTestActor(ACTORTYPE_MAP_NPC, 1, 0, m_pRoot);
    // Hangs the chat icon under the 2D root and the team marker under the actor's own parent, so
    // the two can go at different times.
    actor->AttachOverlays();
    ASSERT_EQ(actor->m_pChatIcon->GetParent(), m_p2DRoot);
    ASSERT_EQ(actor->m_pTeamMarker->GetParent(), m_pRoot);
    // Takes the chat icon with it. The actor must drop its pointer at that moment, or its
    // destructor would reach a deleted node.
    delete m_p2DRoot;
    m_p2DRoot = nullptr;
    // Get2DRoot hands out this copy of the pointer, so it has to be cleared along with the
    // fixture's own.
    m_World.m_p2DRoot = nullptr;
    EXPECT_EQ(actor->m_pChatIcon, nullptr);
    ASSERT_NE(actor->m_pTeamMarker, nullptr);
    delete actor;
    // The team marker went with its actor.
    EXPECT_EQ(m_pRoot->GetSubHierarchy(OrvoString("play_teammate_red")), nullptr);
}

TEST_F(ActorTest, APlayersLabelAndBubbleThatGoWithTheirRootAreForgotten) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(player->m_pNameLabel->GetNode()->GetParent(), m_p2DRoot);
    ASSERT_EQ(player->m_pSpeechBubble->GetNode()->GetParent(), m_p2DRoot);
    delete m_p2DRoot;
    m_p2DRoot = nullptr;
    m_World.m_p2DRoot = nullptr;
    EXPECT_EQ(player->m_pNameLabel, nullptr);
    EXPECT_EQ(player->m_pSpeechBubble, nullptr);
    // The player goes on without them.
    player->Inbox().AddControl(Control(13, 1.0f));
    // Two logic frames run the player's update while its label and bubble are both null.
    Step(2);
    // TearDown deletes every player still in the map, so the entry must go or this one would be
    // deleted twice.
    m_World.m_Players.clear();
    delete player;
}

TEST_F(ActorTest, TimedEffectsCountDownAndTheLatestOfAnIdGoesFirst) {
    CTestActor actor(ACTORTYPE_MAP_NPC);
    actor.AddTimedEffect(Effect(10, -1));
    actor.AddTimedEffect(Effect(20, 3));
    CTimedEffect later = Effect(10, 7);
    later.m_Modifiers[0].m_Kind = 4;
    actor.AddTimedEffect(later);
    // After three updates effect 20 has run out (3 to 0) and is gone, the later effect 10 stands
    // at 4 (7 - 3), and the one with -1 frames has no end.
    for (int frame = 0; frame < 3; ++frame) actor.UpdateTimedEffects();
    EXPECT_EQ(actor.GetTimedEffectCount(), 2);
    EXPECT_EQ(actor.CountTimedEffect(20), 0);
    EXPECT_EQ(actor.CountTimedEffect(10), 2);
    CTimedEffect removed;
    actor.RemoveTimedEffectById(10, &removed);
    EXPECT_EQ(removed.m_Frames, 4);
    EXPECT_EQ(removed.m_Modifiers[0].m_Kind, 4);
    // Index 5 is past the end: nothing is removed and the count stays at 1.
    actor.RemoveTimedEffectAt(5, &removed);
    EXPECT_EQ(actor.GetTimedEffectCount(), 1);
    for (int frame = 0; frame < 100; ++frame) actor.UpdateTimedEffects();
    EXPECT_EQ(actor.CountTimedEffect(10), 1);
    // Items may not be used while a goal is pending or at half time.
    EXPECT_TRUE(actor.CanUseItem());
    m_World.m_bGoalPending = true;
    // The update comes between each change of the world and the question, so CanUseItem is asked
    // about a state the actor has already seen.
    actor.UpdateTimedEffects();
    EXPECT_FALSE(actor.CanUseItem());
    m_World.m_bGoalPending = false;
    m_World.m_Phase = ACTOR_PHASE_HALF_TIME;
    actor.UpdateTimedEffects();
    EXPECT_FALSE(actor.CanUseItem());
}

TEST_F(ActorTest, HeldAndDropItemsFollowTheMatchsItemRules) {
    CTestActor actor(ACTORTYPE_MAP_NPC);
    m_World.m_Excluded = {6005};
    EXPECT_FALSE(actor.TakeItem(CHeldItem{0, 3}));
    EXPECT_FALSE(actor.TakeItem(CHeldItem{6005, 3}));
    // Three items fill the actor; the fourth below is refused for want of room, not for its id.
    for (int32_t id : {6001, 6002, 6003}) EXPECT_TRUE(actor.TakeItem(CHeldItem{id, 3}));
    EXPECT_TRUE(actor.IsHeldItemsFull());
    EXPECT_FALSE(actor.TakeItem(CHeldItem{6004, 3}));
    EXPECT_EQ(actor.GetHeldItemCount(), 3);
    EXPECT_TRUE(actor.PopFirstHeldItem());
    // The remaining items move up by one, so 6002 is now first and index 2 is empty.
    EXPECT_EQ(actor.GetHeldItem(0)->m_ItemId, 6002);
    EXPECT_EQ(actor.GetHeldItem(2), nullptr);
    EXPECT_TRUE(actor.AddDropItem(6001));
    EXPECT_FALSE(actor.AddDropItem(6005));
    m_World.m_GameModeCode = 0x1003;  // played without items
    // The earlier pop left a free place, so only the game mode can refuse 6004 here.
    EXPECT_FALSE(actor.TakeItem(CHeldItem{6004, 3}));
    EXPECT_FALSE(actor.AddDropItem(6002));
    EXPECT_EQ(actor.GetDropItemCount(), 1);
    actor.ClearHeldItems();
    EXPECT_TRUE(actor.HasNoHeldItems());
    EXPECT_FALSE(actor.PopFirstHeldItem());
}

TEST_F(ActorTest, JitterDrawsFiveNumbersOnlyInItsMode) {
    Match_SeedStandIn(7);
    CTestActor off(ACTORTYPE_MAP_NPC, -1, 0), other(ACTORTYPE_MAP_NPC, -1, 3), on(ACTORTYPE_MAP_NPC, -1, 1);
    OrvoVec3 out(1.0f, 1.0f, 1.0f);
    CJitterRecord record;
    EXPECT_EQ(off.GetJitter(&out, &record), -1);
    EXPECT_EQ(other.GetJitter(&out, &record), 2);
    // The generator is shared by the match: a draw made without need would shift every later
    // random number.
    EXPECT_EQ(Match_RandomState(), 7u);
    // The vector is cleared even when the mode gives no jitter.
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(on.GetJitter(&out, &record), 0);
    // Repeats the draws by hand, in the order x sign, x size, y size, z sign, z size. From seed 7
    // the first two are 61 and 17422: 61 is odd, so x is negative, and 17422 % 9 + 1 is 8, so x is
    // -0.08. Sizes run from 0.01 to 0.09, and y has no sign draw, so it stays positive.
    uint32_t seed = 7;
    int32_t r[5];
    for (int32_t& value : r) {
        seed = seed * 214013u + 2531011u;
        value = int32_t((seed >> 16) & 0x7FFF);
    }
    EXPECT_EQ(Match_RandomState(), seed);
    EXPECT_FLOAT_EQ(out.y, float(r[2] % 9 + 1) * 0.01f);
    EXPECT_FLOAT_EQ(out.x, float(r[1] % 9 + 1) * 0.01f * (r[0] % 2 != 0 ? -1.0f : 1.0f));
    EXPECT_FLOAT_EQ(out.z, float(r[4] % 9 + 1) * 0.01f * (r[3] % 2 != 0 ? -1.0f : 1.0f));
}

// GetAngleTo is measured from the heading: the point behind lies at a world yaw of 3 - pi, and
// taking off the heading of 3 leaves -pi.
TEST_F(ActorTest, TheLogicalTransformComesFromTheNodeAndAnglesWrapOnce) {
    CTestActor* actor = new CTestActor(ACTORTYPE_MAP_NPC, -1, 0, m_pRoot);
    actor->Translate(3.0f, 0.0f, 4.0f);
    actor->RotateY(3.0f);
    actor->UpdatePositionFromNode();
    EXPECT_NEAR(actor->m_Position.x, 3.0f, 1e-5f);
    EXPECT_NEAR(actor->m_Position.z, 4.0f, 1e-5f);
    EXPECT_NEAR(actor->m_fHeading, 3.0f, 1e-5f);
    // A point straight behind, over the -pi border.
    EXPECT_NEAR(actor->GetAngleTo(OrvoVec3(3.0f - std::sin(3.0f) * 2.0f, 0.0f, 4.0f - std::cos(3.0f) * 2.0f)),
                -3.14159265f, 1e-4f);
    EXPECT_NEAR(CActor::WrapAngle(4.0f), 4.0f - 2.0f * 3.14159265f, 1e-6f);
    EXPECT_NEAR(CActor::WrapAngle(-4.0f), -4.0f + 2.0f * 3.14159265f, 1e-6f);
    // Zero counts as a positive turn, so a step never comes out as 0 there.
    EXPECT_GT(CActor::TurnStep(0.0f), 0.0f);
    EXPECT_LT(CActor::TurnStep(-0.1f), 0.0f);
    actor->m_LocalBox = OrvoAABB(OrvoVec3(-1.0f, 0.0f, -1.0f), OrvoVec3(1.0f, 2.0f, 1.0f));
    // The local box is moved but not turned: 3 + 1 gives 4 in spite of the heading of 3 radians.
    EXPECT_NEAR(actor->GetWorldBox().GetMax().x, 4.0f, 1e-5f);
    actor->m_bBoxFrozen = true;
    actor->m_Position.x = 10.0f;
    // An unfrozen box would have followed the position to 11.
    EXPECT_NEAR(actor->GetWorldBox().GetMax().x, 4.0f, 1e-5f);
    delete actor;
}

TEST_F(ActorTest, RestoreStatePutsBackWhatSaveStateTook) {
    CTestActor* actor = new CTestActor(ACTORTYPE_MAP_NPC, 0, 0, m_pRoot);
    actor->Translate(1.0f, 0.0f, 2.0f);
    actor->UpdatePositionFromNode();
    actor->TakeItem(CHeldItem{6001, 3});
    actor->AddTimedEffect(Effect(5, 10));
    actor->m_Velocity = OrvoVec3(1.0f, 2.0f, 3.0f);
    actor->m_BallState = 1;
    // Both hashes start from MatchHash_Begin, so they can differ only by the actor's state.
    const uint64_t before = actor->HashState(MatchHash_Begin());
    actor->SaveState();
    actor->Translate(5.0f, 0.0f, 5.0f);
    actor->UpdatePositionFromNode();
    actor->ClearHeldItems();
    actor->UpdateTimedEffects();
    actor->m_Velocity = OrvoVec3(0.0f, 0.0f, 0.0f);
    actor->m_BallState = 0;
    actor->m_bAlive = false;
    // Proves that the hash notices the changes; without this the equality after the restore would
    // say little.
    EXPECT_NE(actor->HashState(MatchHash_Begin()), before);
    actor->RestoreState();
    EXPECT_EQ(actor->HashState(MatchHash_Begin()), before);
    // The node itself has to move back as well, not just the logical position.
    EXPECT_NEAR(actor->GetPosition().x, 1.0f, 1e-6f);
    EXPECT_TRUE(actor->m_bAlive);
    delete actor;
}

TEST_F(ActorTest, ListsNumberTheirMembersForEverAndRemoveTheDeadTellingTheirSpawner) {
    CActorList& items = Items();
    CTestActor* spawner = new CTestActor(ACTORTYPE_ITEM_BOX, -1, 0, m_pRoot);
    CItemActor* a = new CItemActor(OrvoString(""), 0, -1, -1, spawner);
    CItemActor* b = new CItemActor(OrvoString(""), 0, -1, -1, spawner);
    CItemActor* c = new CItemActor(OrvoString(""), 0, -1, -1, nullptr);
    items.Add(a);
    items.Add(b);
    items.Add(c);
    // A null member is ignored: it adds nothing to the count and uses up no number, as d's number
    // 3 shows later.
    items.Add(nullptr);
    EXPECT_EQ(items.GetCount(), 3);
    EXPECT_EQ(b->m_ListNumber, 1);
    EXPECT_EQ(b->GetParent(), items.GetNode());
    b->m_bAlive = false;
    c->m_bAlive = false;
    items.RemoveDead();
    // Two members died but only b had a spawner, so it is told once.
    EXPECT_EQ(spawner->m_Told, 1);
    EXPECT_EQ(items.GetCount(), 1);
    EXPECT_EQ(items.Get(0), a);
    EXPECT_EQ(items.Get(1), nullptr);
    EXPECT_EQ(items.Get(-1), nullptr);
    CItemActor* d = new CItemActor(OrvoString(""), 0, -1, -1, nullptr);
    items.Add(d);
    // Numbers come from a running counter, not from the count: a, b and c took 0 to 2, so d gets 3
    // although only one member is left. A freed number is not given out again.
    EXPECT_EQ(d->m_ListNumber, 3);
    // Item field objects survive a kick-off reset.
    a->m_bReady = false;
    items.ResetAll();
    EXPECT_FALSE(a->m_bReady);
    d->m_strName = "crate";
    EXPECT_EQ(items.Find("crate"), d);
    EXPECT_EQ(items.Find("none"), nullptr);
    delete spawner;
}

TEST_F(ActorTest, ListsSaveAndRestoreTheirMembersAndResetThemForKickOff) {
    CActorList list(OrvoString("MapNPCRoot"));
    CTestActor* npc = new CTestActor(ACTORTYPE_MAP_NPC);
    list.Add(npc);
    npc->m_Position = OrvoVec3(1.0f, 0.0f, 0.0f);
    list.SaveAll();
    npc->m_Position = OrvoVec3(9.0f, 0.0f, 0.0f);
    list.RestoreAll();
    EXPECT_FLOAT_EQ(npc->m_Position.x, 1.0f);
    npc->m_bReady = false;
    // Unlike the item list in the test above, a plain CActorList resets its members, which makes
    // the actor ready again.
    list.ResetAll();
    EXPECT_TRUE(npc->m_bReady);
}

}  // namespace
