// The field player: construction and its sides, attributes and items; the frame's order and
// its records; fury and its bonuses; the bubble and the team-mate arrow; the movement commands
// and the command mask; the overrides of the actor base; and the kick-off reset.

#include <cmath>
#include <cstring>
#include <new>

#include "Animation/OrvoAnimation.h"
#include "actor/Action.h"
#include "actor/ActorOverlays.h"
#include "game/actor/ActorTestSupport.h"
#include "system/GameEffectNode.h"

namespace {

using actortest::ActorEngineTest;

using PlayerTest = ActorEngineTest;

// Lays out an item-use record: the slot in byte 0, zeros in bytes 1 to 3, the id in bytes 4 to 7
// with its lowest byte first. Id 70001 (0x11171) becomes 71 11 01 00. The result is the caller's
// own array, so it lives only as long as that array does.
uint8_t* UseRecord(uint8_t (&record)[8], uint8_t slot, int32_t id) {
    record[0] = slot;
    record[1] = record[2] = record[3] = 0;
    for (int b = 0; b < 4; ++b) record[4 + b] = uint8_t(uint32_t(id) >> (8 * b));
    return record;
}

TEST_F(PlayerTest, APlayerTakesItsCharacterAndPlaysTheOtherTeamsSideInTheFirstHalf) {
    CPlayerCharacter character = Character(u"Zoë");
    character.m_UltimateId = 5001;
    character.m_CarriedItems[0] = 6001;
    character.m_CarriedItems[2] = 6003;
    character.m_FlagsA[3] = 7;
    CPlayerSetup setup = Setup(3, 0, StartPoint(1.0f, 2.0f, 0.5f), character);
    setup.m_SeatItems[1] = 6010;
    CPlayer* player = new CPlayer(setup);
    m_World.m_Players[3] = player;
    // The character's name is UTF-16 and the actor's is UTF-8, where the single character ë takes
    // the two bytes C3 AB.
    EXPECT_EQ(player->GetActorName().Cmp("Zo\xC3\xAB"), 0);
    EXPECT_EQ(player->GetName().Cmp("Zo\xC3\xAB"), 0);
    // A player of side 0 gets pitch side 1 at construction. Applying "Half" below leaves that as
    // it is, and only "Second" turns it to 0.
    EXPECT_EQ(player->m_nPitchSide, 1);
    EXPECT_FLOAT_EQ(player->GetAttribute(3), 0.5f);
    EXPECT_FLOAT_EQ(player->m_Attributes[3].m_fBase, 0.5f);
    EXPECT_EQ(player->m_Attributes[3].m_FlagA, 7);
    EXPECT_FLOAT_EQ(player->GetAttribute(2), 60.0f);
    EXPECT_FLOAT_EQ(player->m_fFury, player->GetAttribute(11));
    EXPECT_EQ(player->GetUAId(), 5001);
    EXPECT_EQ(player->m_nKickKind, 17);
    EXPECT_EQ(player->m_nCommandMask, 0x60000u);
    // The held items are packed: carried slots 0 and 2 come first, the empty slot 1 leaves no gap,
    // and the seat's item follows. For the carried ones m_Count reads 0 and 2, the index each had
    // in m_CarriedItems and not its place in the hand.
    ASSERT_EQ(player->GetHeldItemCount(), 3);
    EXPECT_EQ(player->GetHeldItem(0)->m_ItemId, 6001);
    EXPECT_EQ(player->GetHeldItem(0)->m_Count, 0);
    EXPECT_EQ(player->GetHeldItem(1)->m_Count, 2);
    EXPECT_EQ(player->GetHeldItem(2)->m_ItemId, 6010);
    EXPECT_NEAR(player->GetPosition().x, 1.0f, 1e-6f);
    // The node keeps its yaw in degrees while the start point gives radians, hence the conversion
    // before comparing.
    EXPECT_NEAR(player->GetAngles().yaw * 3.14159265f / 180.0f, 0.5f, 1e-5f);
    player->ApplyHalf(OrvoString("Half"));
    EXPECT_EQ(player->m_nPitchSide, 1);
    player->ApplyHalf(OrvoString("Second"));
    EXPECT_EQ(player->m_nPitchSide, 0);
    // Marked items are on show: emblems, label, foot arrow, team marker, chat icon.
    ASSERT_NE(player->m_pNameLabel, nullptr);
    EXPECT_TRUE(player->m_pNameLabel->GetNode()->IsRender());
    EXPECT_EQ(player->m_pNameLabel->GetNode()->GetParent(), m_p2DRoot);
    EXPECT_TRUE(player->m_pTeamMarker->IsRender());
    EXPECT_EQ(player->m_pTeamMarker->GetParent(), m_pRoot);
    EXPECT_EQ(player->m_p2DEffectRoot->GetParent(), m_pRoot);
}

// A field that the constructor leaves unset would read as 0 in the first run and as 0xA7 bytes in
// the second, so if it reached the hash, directly or through 20 frames of running, the two hashes
// would differ.
TEST_F(PlayerTest, NothingOfWhatTheMemoryHeldBeforeReachesAFrame) {
    // Two players built on memory filled differently, stepped alike, hash alike.
    const CMapLocation& start = StartPoint(1.0f, 1.0f, 0.3f);
    uint64_t hashes[2];
    for (int fill = 0; fill < 2; ++fill) {
        // Static, so both players are built at the same address and only the fill differs between
        // the runs. The alignment and the spare 16 bytes belong to the raw storage, not to the
        // player.
        alignas(16) static unsigned char memory[sizeof(CPlayer) + 16];
        std::memset(memory, fill == 0 ? 0x00 : 0xA7, sizeof memory);
        CPlayerSetup setup = Setup(0, 0, start, Character(u"Fresh"));
        // The player is built without a parent and hung under the root by hand below, which pairs
        // with the removal by hand after the hash is taken.
        setup.m_pParent = nullptr;
        CPlayer* player = ::new (memory) CPlayer(setup);
        m_World.m_Players[0] = player;
        m_pRoot->AddChild(player);
        player->Inbox().AddControl(Control(0, 5.0f, 0.0f, 5.0f));
        Step(20);
        hashes[fill] = player->HashState(MatchHash_Begin());
        // The player must leave the scene and the world's map before its destructor runs, or both
        // would keep a pointer to a dead object. The destructor is called directly because the
        // storage is a static buffer, which delete must not be given.
        m_pRoot->RemoveChild(player);
        m_World.m_Players.clear();
        player->~CPlayer();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

TEST_F(PlayerTest, AMatchWithoutItemsGivesNeitherItemsNorTheUltimate) {
    // Under this mode code the constructor passes over both the ultimate and the carried item,
    // although the character brings them.
    m_World.m_GameModeCode = 0x1003;
    CPlayerCharacter character = Character(u"Plain");
    character.m_UltimateId = 5001;
    character.m_CarriedItems[0] = 6001;
    CPlayer* player = AddPlayer(0, 1, 0.0f, 0.0f, 0.0f, character);
    EXPECT_EQ(player->GetUAId(), 0);
    EXPECT_TRUE(player->HasNoHeldItems());
    // Practice gives three random items from 6000 to 6012.
    m_World.m_GameModeCode = 0x1002;
    m_World.m_ModeType = 2;
    CPlayer* trainee = AddPlayer(1, 1, 0.0f, 3.0f, 0.0f, character);
    // The trainee's character still carries item 6001, so a count of exactly 3 also shows that the
    // practice items are not added to the carried ones. The items are drawn at random, so only
    // their range can be checked.
    ASSERT_EQ(trainee->GetHeldItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(trainee->GetHeldItem(i)->m_ItemId, 6000);
        EXPECT_LE(trainee->GetHeldItem(i)->m_ItemId, 6012);
    }
}

TEST_F(PlayerTest, LevelTiersAndAttributeBases) {
    // Pairs of level and expected tier. The values fit steps of five levels from 1 to 40: level 5
    // is still (5 - 1) / 5 + 1 = 1, level 6 gives 2 and level 40 gives 8. The levels outside that
    // range, 0, 41 and -3, give 9.
    const int32_t levels[][2] = {{0, 9}, {1, 1}, {5, 1}, {6, 2}, {40, 8}, {41, 9}, {-3, 9}};
    for (const auto& level : levels) EXPECT_EQ(CPlayer::LevelTierOf(level[0]), level[1]) << level[0];
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    // The value is set 20 percent above its base, as a running modifier would leave it. A new base
    // keeps that ratio, so a base of 10 gives 12 and not 10.
    player->m_Attributes[2].m_fValue = 1.2f * player->m_Attributes[2].m_fBase;
    player->SetAttributeBase(2, 10.0f);
    EXPECT_FLOAT_EQ(player->GetAttribute(2), 12.0f);
    // Indexes 12 and -1 are refused, and the loop below makes sure that the 99 did not land in any
    // entry of the table.
    player->SetAttributeBase(12, 99.0f);
    player->SetAttributeBase(-1, 99.0f);
    for (int i = 0; i < kPlayerAttributes; ++i) EXPECT_NE(player->m_Attributes[i].m_fBase, 99.0f);
    // A zero base takes the new base as its value: no modifier can have counted on it.
    player->m_Attributes[10] = CActorAttribute{0.0f, 0.0f, 1, 0};
    player->SetAttributeBase(10, 3.0f);
    EXPECT_FLOAT_EQ(player->GetAttribute(10), 3.0f);
    // Keeping the ratio of value to base would mean 0 / 0 here, which is NaN and would spread into
    // everything computed from the attribute.
    EXPECT_FALSE(std::isnan(player->GetAttribute(10)));
}

TEST_F(PlayerTest, TheTeamMarkerIsReplacedOnlyWhereItHangs) {
    CPlayer* player = AddPlayer(0, 1, 0.0f, 0.0f, 0.0f);
    player->SetTeamMarker(OrvoString("play_me_red02"));
    ASSERT_NE(player->m_pTeamMarker, nullptr);
    EXPECT_EQ(player->m_pTeamMarker->GetParent(), m_pRoot);
    EXPECT_NEAR(player->m_pTeamMarker->GetPosition().y, 0.01f, 1e-6f);
    // Replacing goes through the marker's parent. Once the marker is taken out of the scene there
    // is no parent to hang a new one on, so the call leaves the old node in place and the player's
    // pointer unchanged.
    m_pRoot->RemoveChild(player->m_pTeamMarker);
    const CGameEffectNode* loose = player->m_pTeamMarker;
    player->SetTeamMarker(OrvoString("play_me_red03"));
    EXPECT_EQ(player->m_pTeamMarker, loose);
}

TEST_F(PlayerTest, RecordsOfAFrameRunInOrderAndPeersRecordsAreChecked) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    Step();
    // A control id outside the table, and the empty record, are passed over.
    player->Inbox().AddControl(Control(-1));
    player->Inbox().AddControl(Control(17));
    player->Inbox().AddControl(Control(250));
    // The valid record comes last on purpose: the sprint can only take effect if the three records
    // before it are skipped one by one and do not end the frame's loop.
    player->Inbox().AddControl(Control(5));
    Step();
    EXPECT_FLOAT_EQ(player->m_fSpeedScale, 1.15f);
    EXPECT_EQ(player->Inbox().GetControlCount(), 0);
    // No more than a frame's worth of records is kept.
    for (int i = 0; i < 100; ++i) player->Inbox().AddControl(Control(6));
    EXPECT_EQ(player->Inbox().GetControlCount(), kMaxFrameRecords);
    uint8_t record[8];
    for (int i = 0; i < 1000; ++i) player->Inbox().AddItemControl(UseRecord(record, 0, 6001));
    EXPECT_EQ(player->Inbox().GetQueuedItemCount(), kMaxQueuedItems);
    // State bit 0x20 blocks the control records, not the items.
    player->m_nStateFlags |= 0x20u;
    Step();
    EXPECT_FLOAT_EQ(player->m_fSpeedScale, 1.15f);
    EXPECT_EQ(player->Inbox().GetQueuedItemCount(), 0);
    EXPECT_EQ(player->Inbox().GetControlCount(), 0);
    player->m_nStateFlags = 0;
    // At half time the item queue is emptied.
    player->Inbox().AddItemControl(UseRecord(record, 0, 6001));
    m_World.m_Phase = ACTOR_PHASE_HALF_TIME;
    Step();
    EXPECT_EQ(player->Inbox().GetQueuedItemCount(), 0);
    // 70001 does not fit in 16 bits, so reading only the low two bytes of the id would give 4465.
    // The slot, 2, must not mix into it either.
    EXPECT_EQ(CPlayerUse::FromRecord(UseRecord(record, 2, 70001)).m_Id, 70001);
}

TEST_F(PlayerTest, AOneShotClipDropsTheFramesControlRecords) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    Step();
    // The call only queues the next action. The step after it makes the change, which is why the
    // name is checked after the step and not before.
    player->GetAction(0)->ActionQuitNext("FallOver");
    Step();
    ASSERT_STREQ(player->GetAction(0)->GetName(), "FallOver");
    ASSERT_NE(player->m_pAnimController, nullptr);
    // Turning the loop off makes the clip on show a one-shot, and resuming keeps it playing. The
    // sprint record that follows is then discarded, so the speed scale stays at 1.
    player->m_pAnimController->Loop(false).Resume();
    player->Inbox().AddControl(Control(5));
    Step();
    EXPECT_FLOAT_EQ(player->m_fSpeedScale, 1.0f);
}

TEST_F(PlayerTest, FuryStaysWithinItsLimitsAndShowsItsArrows) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f, Character(u"F", 1.0f, 100.0f));
    const float limit = m_pSettings->GetFuryMax();
    player->AddFury(limit * 3.0f, 0);
    EXPECT_FLOAT_EQ(player->m_fFury, limit);
    player->AddFury(-limit * 3.0f, 0);
    EXPECT_FLOAT_EQ(player->m_fFury, 0.0f);
    // A change of zero shows no arrow even with an effect id, and the two large changes above,
    // made with id 0, left none either.
    player->AddFury(0.0f, 42);
    EXPECT_EQ(player->Marks().m_pArrows[0], nullptr);
    // Fury is already at 0, so the clamp swallows this change, yet the arrows appear: they follow
    // the sign of the requested change and not the fury actually lost.
    player->AddFury(-1.0f, 42);
    ASSERT_NE(player->Marks().m_pArrows[0], nullptr);
    EXPECT_EQ(player->Marks().m_pArrows[0]->GetName().Cmp("eff_arrow_item_down"), 0);
    EXPECT_EQ(player->Marks().m_pArrows[1]->GetName().Cmp("eff_arrow_item_down02"), 0);
    EXPECT_NEAR(player->Marks().m_pArrows[1]->GetPosition().x, 1.5f, 1e-6f);
    // A body modifier and a head sign of one effect.
    CTimedEffect effect;
    effect.m_Id = 6021;
    // A negative modifier gives the downward body arrow in place 2. The same effect clears the
    // fury arrow from place 0 and, for this id, puts a head sign in place 4 as a child of the
    // player, so that it moves along with the figure.
    effect.m_Modifiers[0] = {4, -0.5f};
    player->AddTimedEffect(effect);
    ASSERT_NE(player->Marks().m_pArrows[2], nullptr);
    EXPECT_EQ(player->Marks().m_pArrows[2]->GetName().Cmp("eff_arrow_body_down"), 0);
    EXPECT_EQ(player->Marks().m_pArrows[0], nullptr);
    ASSERT_NE(player->Marks().m_pArrows[4], nullptr);
    EXPECT_EQ(player->Marks().m_pArrows[4]->GetName().Cmp("eff_nao"), 0);
    EXPECT_EQ(player->Marks().m_pArrows[4]->GetParent(), player);
    // Filling the fury when it is full shows no arrow and keeps it full.
    player->FillFury(OrvoVec3(0.0f, 0.0f, 0.0f), 0);
    EXPECT_FLOAT_EQ(player->m_fFury, limit);
}

TEST_F(PlayerTest, FuryGrowsByItsRateAndBonusesAddOncePerSecondOfFrames) {
    CPlayerCharacter character = Character(u"Rate", 1.0f, 100.0f);
    character.m_Attributes[10] = 6.0f;
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f, character);
    // The step raises the frame number before the player is updated, so setting 1 here makes the
    // next step run as frame 2, and setting 59 further down makes it run as frame 60, where the
    // bonuses are paid.
    m_World.m_Frame = 1;
    player->m_FuryBonuses[1] = CPlayer::CFuryBonus{0.1f, 100};
    player->m_FuryBonuses[2] = CPlayer::CFuryBonus{0.05f, 100};
    float before = player->m_fFury;
    Step();  // frame 2: the regular gain only
    EXPECT_NEAR(player->m_fFury - before, 6.0f * kFrame, 1e-4f);
    m_World.m_Frame = 59;
    before = player->m_fFury;
    Step();  // frame 60: the bonuses' rate times the fury, once
    // The regular gain is added first and the bonuses work on the result. The two rates add up to
    // 0.15: at 60 frames a second, a fury of 100.1 becomes 100.2 and then gains 15.03. Paying the
    // bonuses first would give a slightly smaller sum.
    const float afterGain = before + 6.0f * kFrame;
    EXPECT_NEAR(player->m_fFury, afterGain + 0.15f * afterGain, 1e-3f);
    // A bonus's remaining steps go down in every frame, not only when it is paid: two steps have
    // taken 100 to 98.
    EXPECT_EQ(player->m_FuryBonuses[1].m_Steps, 98);
    // In practice the regular gain is multiplied.
    m_World.m_ModeType = 2;
    before = player->m_fFury;
    // This is frame 61, so no bonus is paid and the difference is the regular gain alone.
    Step();
    EXPECT_NEAR(player->m_fFury - before, m_pSettings->GetPractiseFuryIncMultiple() * 6.0f * kFrame, 1e-3f);
    // At full fury the effect is there, and goes when fury drops.
    player->AddFury(m_pSettings->GetFuryMax(), 0);
    // The effect is put up and taken down by the frame update, not by AddFury, so each change of
    // fury needs a step before the effect can be checked.
    Step();
    ASSERT_NE(player->Marks().m_pMaxFuryEffect, nullptr);
    EXPECT_EQ(player->Marks().m_pMaxFuryEffect->GetParent(), player);
    player->AddFury(-500.0f, 0);
    Step();
    EXPECT_EQ(player->Marks().m_pMaxFuryEffect, nullptr);
}

TEST_F(PlayerTest, TheBubbleHidesWhenItsCountdownRunsOut) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    player->Bubble().Show(true);
    // A countdown of 0 means that none is running: the bubble stays until something else hides it.
    // A countdown of 1 hides it in the next frame.
    player->Bubble().SetCountdown(0);
    Step(5);
    EXPECT_TRUE(player->m_pSpeechBubble->IsShown());
    player->Bubble().SetCountdown(1);
    Step();
    EXPECT_FALSE(player->m_pSpeechBubble->IsShown());
    // An emote shows text 3700 + round(x) for three seconds and in the match chat.
    player->Inbox().AddControl(Control(13, 2.4f));
    Step();
    EXPECT_TRUE(player->m_pSpeechBubble->IsShown());
    // The record is handled before the countdown ticks in the same frame, so of the 180 frames
    // set, 179 are left after this step.
    EXPECT_EQ(player->Bubble().GetCountdown(), 3 * 60 - 1);
}

TEST_F(PlayerTest, TeamMatesFarAwayGetAnArrowAtTheLocalPlayersFeet) {
    CPlayer* local = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    // The last three arguments are x, z and heading, so this player stands on the local player's
    // own spot, facing 5 radians.
    CPlayer* near = AddPlayer(1, 0, 0.0f, 0.0f, 5.0f);
    CPlayer* far = AddPlayer(2, 0, 8.0f, 0.0f, 0.0f);
    CPlayer* rival = AddPlayer(3, 1, -9.0f, 0.0f, 0.0f);
    m_World.m_pLocal = local;
    Step(2);
    EXPECT_FALSE(local->m_pFootArrow->IsRender());
    EXPECT_FALSE(near->m_pFootArrow->IsRender());
    EXPECT_FALSE(rival->m_pFootArrow->IsRender());
    ASSERT_TRUE(far->m_pFootArrow->IsRender());
    // The arrow lies 1.2 from the local player on the line toward the team-mate at x = 8, and its
    // yaw of 90 degrees points along +x. The rival is farther away, at 9, but has no arrow because
    // it plays for the other side.
    EXPECT_NEAR(far->m_pFootArrow->GetPosition().x, 1.2f, 1e-4f);
    EXPECT_NEAR(far->m_pFootArrow->GetAngles().yaw, 90.0f, 1e-3f);
    m_World.m_Phase = ACTOR_PHASE_ENDED;
    Step();
    EXPECT_FALSE(far->m_pFootArrow->IsRender());
}

TEST_F(PlayerTest, MovementCommandsSetTheRunTarget) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    Step();
    // Only the direction of the point counts: the target is put 10 units out from the player, so a
    // point half a unit away along +x still gives x = 10.
    player->MoveToward(OrvoVec3(0.5f, 0.0f, 0.0f), 0);
    EXPECT_NEAR(player->m_vRunTarget[0], 10.0f, 1e-4f);
    EXPECT_NEAR(player->m_vRunTarget[1], 0.0f, 1e-4f);
    ASSERT_NE(player->GetAction(0)->GetNextAction(), nullptr);
    Step(2);
    ASSERT_STREQ(player->GetAction(0)->GetName(), "Running");
    // Toward the point where it stands there is no direction: nothing happens.
    player->MoveToward(player->m_Position, 0);
    // Normalising a zero vector would divide by zero, and a NaN target would spoil every later
    // heading and position. The old target must survive, and no action may be queued.
    EXPECT_FALSE(std::isnan(player->m_vRunTarget[0]));
    EXPECT_NEAR(player->m_vRunTarget[0], 10.0f, 1e-4f);
    EXPECT_EQ(player->GetAction(0)->GetNextAction(), nullptr);
    // With the ball at the feet the target moves, the main action stays.
    player->m_BallState = 1;
    // The point lies straight behind at the player's own x, so the 10 units fall wholly on z and
    // the new target is about -10.
    player->MoveToward(OrvoVec3(player->m_Position.x, 0.0f, -2.0f), 0);
    EXPECT_NEAR(player->m_vRunTarget[1], -10.0f, 1e-3f);
    EXPECT_EQ(player->GetAction(0)->GetNextAction(), nullptr);
    player->m_BallState = 0;
    player->GetAction(0)->ActionQuitNext("Breathing");
    Step(2);
    ASSERT_STREQ(player->GetAction(0)->GetName(), "Breathing");
    const OrvoVec3 at = player->m_Position;
    // 1.5 away a run keeps its direction, the target pushed 10 out; idle, the player runs.
    const float ox = player->m_vRunTarget[0] - at.x, oz = player->m_vRunTarget[1] - at.z;
    const float length = std::sqrt(ox * ox + oz * oz);
    player->RunTo(OrvoVec3(at.x + 1.5f, 0.0f, at.z), 0);
    EXPECT_NEAR(player->m_vRunTarget[0], at.x + 10.0f * ox / length, 1e-3f);
    EXPECT_NEAR(player->m_vRunTarget[1], at.z + 10.0f * oz / length, 1e-3f);
    ASSERT_NE(player->GetAction(0)->GetNextAction(), nullptr);
    EXPECT_STREQ(player->GetAction(0)->GetNextAction()->GetName(), "Running");
    // Clears the queued run, so that the next check sees only what the next call queues.
    player->GetAction(0)->SetNextAction("");
    // Forced, the point is the target; one unit away an idle player does not run.
    player->RunTo(OrvoVec3(at.x, 0.0f, at.z + 1.0f), 1);
    EXPECT_NEAR(player->m_vRunTarget[1], at.z + 1.0f, 1e-6f);
    EXPECT_EQ(player->GetAction(0)->GetNextAction(), nullptr);
    // 1.6 units is beyond the near range that 1.5 still fell into, so the point itself becomes the
    // target although the call is not forced.
    player->RunTo(OrvoVec3(at.x, 0.0f, at.z + 1.6f), 0);
    EXPECT_NEAR(player->m_vRunTarget[1], at.z + 1.6f, 1e-6f);
    player->GetAction(0)->SetNextAction("");
    player->RunAhead(OrvoVec3(0.0f, 0.0f, 0.0f), 0);
    // RunAhead takes the player's heading, with the target 5 units in front. Heading 0 faces +z,
    // so z takes the cosine. The point passed in, the origin, has no part in the result.
    const float ahead = at.z + 5.0f * std::cos(player->m_fHeading);
    EXPECT_NEAR(player->m_vRunTarget[1], ahead, 1e-4f);
    // A refused move does nothing.
    m_World.m_RefusedKinds = 1u;
    player->MoveToward(OrvoVec3(-5.0f, 0.0f, 0.0f), 0);
    player->RunTo(OrvoVec3(-5.0f, 0.0f, 0.0f), 1);
    EXPECT_NEAR(player->m_vRunTarget[1], ahead, 1e-4f);
    EXPECT_EQ(player->GetAction(0)->GetNextAction(), nullptr);
}

TEST_F(PlayerTest, StartingAChargeResumesThePowerActionOrTakesTheBallInHand) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    Step();
    player->StartCharge(OrvoVec3(0.0f, 0.0f, 0.0f), 0);
    EXPECT_FLOAT_EQ(player->m_fCharge, m_pSettings->GetKickPowerMin());
    EXPECT_NE(player->GetAction(2)->GetState(), CAction::STATE_SUSPENDED);
    Step(10);
    EXPECT_EQ(player->GetAction(2)->GetState(), CAction::STATE_STEP);
    // Each frame adds the power speed times kFrame times 60, on top of the minimum that the charge
    // starts from.
    EXPECT_NEAR(player->m_fCharge,
                m_pSettings->GetKickPowerMin() + 10 * kFrame * m_pSettings->GetPlayerPowerSpeed() * 60.0f,
                1e-3f);
    // The charge stops at the charge maximum (attribute 2), after its last step.
    Step(200);
    EXPECT_GE(player->m_fCharge, player->GetAttribute(2));
    // The limit is tested after adding, so the charge may pass the maximum by less than one
    // frame's step. Code that reads the charge must not take attribute 2 as a hard ceiling.
    EXPECT_LT(player->m_fCharge, player->GetAttribute(2) + m_pSettings->GetPlayerPowerSpeed() + 1e-3f);
    player->m_nStateFlags |= 0x40u;
    player->StartCharge(OrvoVec3(0.0f, 0.0f, 0.0f), 0);
    // With state bit 0x40 set, the start of a charge queues new actions in slots 0 and 1 instead.
    // They are only queued here, as no step follows.
    EXPECT_STREQ(player->GetAction(0)->GetNextAction()->GetName(), "Breathing");
    EXPECT_STREQ(player->GetAction(1)->GetNextAction()->GetName(), "HoldBall");
}

TEST_F(PlayerTest, TheCommandMaskFollowsTheMainActionAndTheStateFlags) {
    EXPECT_EQ(CPlayer::ActionMask("Breathing"), 0x60000u);
    EXPECT_EQ(CPlayer::ActionMask("running"), 0x60000u);
    EXPECT_EQ(CPlayer::ActionMask("HoldingCount"), 0x69a03u);
    EXPECT_EQ(CPlayer::ActionMask("ActionEnd"), 0x60000u);
    // A null name gets the plain mask, the same as "Breathing", so a caller without a main action
    // needs no check of its own.
    EXPECT_EQ(CPlayer::ActionMask(nullptr), 0x60000u);
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    Step();
    player->m_nStateFlags = 0x40u;
    player->RefreshCommandMask();
    // State bit 0x40 overrides the main action: the player is still breathing, but the mask is the
    // one of "HoldingCount".
    EXPECT_EQ(player->m_nCommandMask, 0x69a03u);
    player->Inbox().AddControl(Control(0, 0.0f, 0.0f, 9.0f));
    Step(2);
    player->m_nStateFlags = 0x1u;
    player->RefreshCommandMask();
    // While the player runs, the refreshed mask has bit 0x10000 that the bare action mask lacks,
    // and state bit 0x1 joins its own bits to it: 0x70000 | 0x63bd = 0x763bd.
    EXPECT_EQ(player->m_nCommandMask, 0x70000u | 0x63bdu);
}

TEST_F(PlayerTest, TimedEffectsMoveAttributesInUnitsOfTheirBase) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    const float base = player->m_Attributes[2].m_fBase;
    CTimedEffect effect;
    effect.m_Id = 900;
    effect.m_Frames = 2;
    effect.m_Modifiers[0] = {2, 0.1f};
    // Attribute indexes -1 and 12 must be passed over without writing outside the table, while the
    // valid modifier beside them still counts.
    effect.m_Modifiers[1] = {-1, 5.0f};
    effect.m_Modifiers[2] = {12, 5.0f};
    player->AddTimedEffect(effect);
    EXPECT_FLOAT_EQ(player->GetAttribute(2), base * 1.1f);
    EXPECT_FLOAT_EQ(player->GetAttribute(0), player->m_Attributes[0].m_fBase);
    // The base changes; the removal takes off a tenth of the base at that time.
    player->SetAttributeBase(2, 100.0f);
    player->UpdateTimedEffects();
    player->UpdateTimedEffects();
    EXPECT_EQ(player->GetTimedEffectCount(), 0);
    EXPECT_NEAR(player->GetAttribute(2), 100.0f, 1e-3f);
}

TEST_F(PlayerTest, TheDanceItemsCannotBeUsedUnderTheCommandMasksBit) {
    CPlayer* local = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    m_World.m_pLocal = local;
    EXPECT_TRUE(local->TakeItem(CHeldItem{8010, 3}));
    EXPECT_TRUE(local->PopFirstHeldItem());
    EXPECT_EQ(local->GetHeldItemCount(), 0);
    // Items 6009 and 8010 cannot be used while the command mask has bit 0x800.
    local->TakeItem(CHeldItem{8010, 3});
    EXPECT_TRUE(local->CanUseItem());
    // The bit is set by hand and checked before any step, because a refresh rebuilds the mask from
    // the main action and the state flags.
    local->m_nCommandMask |= 0x800u;
    EXPECT_FALSE(local->CanUseItem());
}

TEST_F(PlayerTest, PlacingResetsActionsTintAndMarkersAndTheStartItemBoxNeedsItsList) {
    CPlayer* player = AddPlayer(0, 0, 2.0f, 2.0f, 1.0f);
    Step(2);
    player->m_fCharge = 30.0f;
    player->SetTint(OrvoColor(1.0f, 0.0f, 0.0f, 0.5f));
    player->Bubble().Show(true);
    // The player is placed where it already stands, so the charge, tint, marker and bubble checked
    // below are reset by the call itself and not by a change of place.
    player->PlaceAt(player->m_Position, player->m_fHeading);
    EXPECT_NEAR(player->GetPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(player->GetAngles().yaw * 3.14159265f / 180.0f, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(player->m_fCharge, 0.0f);
    EXPECT_FLOAT_EQ(player->GetColor().a, 1.0f);
    EXPECT_FALSE(player->m_pTeamMarker->IsRender());
    EXPECT_FALSE(player->m_pSpeechBubble->IsShown());
    EXPECT_STREQ(player->GetAction(0)->GetNextAction()->GetName(), "Breathing");
    player->PlaceAt(OrvoVec3(-4.0f, 0.0f, 6.0f), -2.0f);
    EXPECT_NEAR(player->GetPosition().x, -4.0f, 1e-4f);
    EXPECT_NEAR(player->GetAngles().yaw * 3.14159265f / 180.0f, -2.0f, 1e-4f);
    // The start item box: only in matches of game type 1 with an item list and start items.
    m_World.m_GameModeCode = 0x1001;
    EXPECT_FALSE(player->DropStartItemBox());
    // The call alone brings the item list into being. The box is still refused after it, because
    // the world has no start items yet.
    Items();
    EXPECT_FALSE(player->DropStartItemBox());
    // Three entries, two of them equal, still make a single box.
    m_World.m_StartItems = {6004, 6004, 6007};
    m_World.m_fStartItemDistance = 2.0f;
    EXPECT_TRUE(player->DropStartItemBox());
    ASSERT_EQ(Items().GetCount(), 1);
    EXPECT_EQ(Items().Get(0)->GetType(), ACTORTYPE_ITEM_PHYSICS);
}

TEST_F(PlayerTest, AKickOffPutsThePlayerBackToItsStartAtRest) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, -5.0f, 0.0f);
    player->Inbox().AddControl(Control(0, 0.0f, 0.0f, 10.0f));
    Step(40);
    player->m_fCharge = 20.0f;
    player->m_nStateFlags = 0x44u;
    player->m_BallState = 1;
    // The reset sets the node and m_Position at once, so both are checked before any step. The
    // actions are only queued and need the two steps that follow.
    player->ResetForKickOff();
    EXPECT_NEAR(player->GetPosition().z, -5.0f, 1e-5f);
    EXPECT_FLOAT_EQ(player->m_fCharge, 0.0f);
    EXPECT_EQ(player->m_nStateFlags, 0u);
    EXPECT_EQ(player->m_BallState, 0);
    EXPECT_FLOAT_EQ(player->m_Position.z, -5.0f);
    Step(2);
    EXPECT_STREQ(player->GetAction(0)->GetName(), "Breathing");
    EXPECT_STREQ(player->GetAction(1)->GetName(), "Cool");
    EXPECT_EQ(player->GetAction(2)->GetState(), CAction::STATE_SUSPENDED);
    // The cool-down gives the slot back to "GetBall".
    Step(int(m_pSettings->GetPlayerCoolTime() * 60.0f) + 2);
    EXPECT_STREQ(player->GetAction(1)->GetName(), "GetBall");
}

TEST_F(PlayerTest, ANonLiveMatchOnlyUpdatesTheNodeAndTheEndedMatchTakesNoCommands) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    m_World.m_bLive = false;
    player->Inbox().AddControl(Control(5));
    Step(3);
    EXPECT_EQ(player->GetActionCount(), 3);
    // The actions have not even begun: in a match that is not live, the frame does not reach them
    // or the control records.
    EXPECT_EQ(player->GetAction(0)->GetState(), CAction::STATE_BEGIN);
    m_World.m_bLive = true;
    m_World.m_Phase = ACTOR_PHASE_ENDED;
    Step();
    // The sprint record queued earlier has no effect once the phase is ended, but the main action
    // still steps, so the figure goes on breathing.
    EXPECT_FLOAT_EQ(player->m_fSpeedScale, 1.0f);
    EXPECT_EQ(player->GetAction(0)->GetState(), CAction::STATE_STEP);
}

TEST_F(PlayerTest, QuitToIdleLeavesAFieldPlayersActionAsItIs) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    Step();
    player->GetAction(0)->QuitToIdle();
    EXPECT_EQ(player->GetAction(0)->GetState(), CAction::STATE_STEP);
    // Playing the clip on show does not start it again.
    player->GetAction(0)->PlayAnimation("breathing", true, 5.0f);
    OrvoAnimationController* controller = player->m_pAnimController;
    Step(10);
    const float time = controller->GetTime();
    // Asking for the clip already on show keeps its controller and its time and only takes over
    // the loop flag. A restart would make the figure jump back to the clip's first frame.
    player->GetAction(0)->PlayAnimation("breathing", false, 5.0f);
    EXPECT_EQ(player->m_pAnimController, controller);
    EXPECT_FLOAT_EQ(controller->GetTime(), time);
    EXPECT_FALSE(controller->IsLoop());
}

}  // namespace

namespace {

using PlayerNormaliseTest = ActorEngineTest;

TEST_F(PlayerNormaliseTest, AVectorWithoutLengthHasNoDirectionAndOthersBecomeUnit) {
    float x = 7.0f, z = 7.0f;
    EXPECT_FALSE(Player_NormaliseXZ(0.0f, 0.0f, x, z));
    EXPECT_FALSE(Player_NormaliseXZ(-0.0f, 0.0f, x, z));
    // A failed call leaves both outputs untouched, so a caller may pass its old direction and keep
    // it. The 7 is there to make a write visible.
    EXPECT_EQ(x, 7.0f);
    // The vector (3, -4) has length 5, which gives (0.6, -0.8). The signs must survive the
    // division.
    ASSERT_TRUE(Player_NormaliseXZ(3.0f, -4.0f, x, z));
    EXPECT_NEAR(x, 0.6f, 1e-6f);
    EXPECT_NEAR(z, -0.8f, 1e-6f);
    // A length too small for the reciprocal square root's table counts as none.
    EXPECT_FALSE(Player_NormaliseXZ(1e-20f, 0.0f, x, z));
    ASSERT_TRUE(Player_NormaliseXZ(1e-3f, 0.0f, x, z));
    EXPECT_NEAR(x, 1.0f, 1e-5f);
}

TEST(PlayerAvatarTest, TheFaceItemChoosesTheSkinAndItemsTheirTextures) {
    EXPECT_STREQ(CPlayer::SkinTexture(OrvoString("10002")), "bodyB.dds");
    EXPECT_STREQ(CPlayer::SkinTexture(OrvoString("10013")), "bodyD.dds");
    EXPECT_STREQ(CPlayer::SkinTexture(OrvoString("10010")), "bodyW.dds");
    EXPECT_STREQ(CPlayer::SkinTexture(OrvoString("10017")), "bodyW.dds");
    EXPECT_STREQ(CPlayer::SkinTexture(OrvoString("")), "bodyW.dds");
    // The number is added to the item's id, 10300 and 5 giving 10305, and a short id is filled
    // with zeros to five digits, 42 becoming 00042.
    EXPECT_EQ(CPlayer::ItemTexture(OrvoString("10300"), 5).Cmp("10305"), 0);
    EXPECT_EQ(CPlayer::ItemTexture(OrvoString("42"), 0).Cmp("00042"), 0);
}

}  // namespace
