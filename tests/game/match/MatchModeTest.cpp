// The match modes' common services: panels, notices and input routing, the end phase with its
// notices and the result fade, count-downs, the pad control that turns input into commands, the
// blocks sent once per frame and read back (also when a peer sends a broken one), the edge
// scrolling with its return on the fake clock, and the small lookups.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Math/OrvoMath.h"
#include "common/CountedBuffer.h"
#include "common/LinkList.h"
#include "game/match/MatchTestSupport.h"
#include "kernel/scheduler.h"
#include "match/MatchCamera.h"
#include "match/MatchTasks.h"
#include "platform/Clock.h"
#include "system/InputMap.h"
#include "system/network.h"

namespace {

using matchtest::FakeBall;
using matchtest::FakePanel;
using matchtest::FakePlayer;
using matchtest::MatchWorld;
using matchtest::TestMode;

// The match network, keeping every block it is given.
class RecordingNetwork : public CMatchNetwork {
public:
    void Send(const void* data, int32_t size, uint32_t channel) override {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        blocks.push_back({channel, std::vector<uint8_t>(bytes, bytes + size)});
    }
    struct Block {
        uint32_t channel;
        std::vector<uint8_t> bytes;
    };
    std::vector<Block> blocks;
};

class FakeKeeper : public FakePlayer, public CMatchKeeper {
public:
    FakeKeeper(const char* name, int32_t team) : FakePlayer(name, team) {}
    OrvoNode* GetNode() override { return this; }
    const OrvoVec3& GetPosition() const override { return FakePlayer::GetPosition(); }
    float GetHeading() const override { return 0.0f; }
    int32_t GetTeam() const override { return m_Team; }
    int32_t GetBallState() const override { return 0; }
    int32_t GetActorType() const override { return ACTOR_KEEPER; }
    OrvoString GetActionName() const override { return OrvoString(); }
    OrvoAABB GetWorldBox() const override { return FakePlayer::GetWorldBox(); }
    int32_t GetHeldItemCount() const override { return 0; }
    int32_t GetMaxHeldItems() const override { return 0; }
    void TakeItem(int32_t, int32_t) override {}
    OrvoWString GetKeeperName() const override {
        OrvoWString name;
        for (const char* c = GetName().c_str(); *c != '\0'; ++c) name += char16_t(*c);
        return name;
    }
};

class ModeStage : public ::testing::Test {
protected:
    ModeStage() : mode(MODE_NORMAL) {
        mode.m_Players[0] = &self;
        mode.m_Players[3] = &mate;
        mode.m_bStageActive = true;
        mode.Commands().m_bFramesRunning = true;
        for (int i : {0, 16, 17}) mode.Panels().m_Panels[i].m_pPanel = &panels[i];
        mode.Controls().m_pInputMap = &map;
        map.m_Forward[0] = 0, map.m_Forward[1] = 0, map.m_Forward[2] = 16;
        map.m_Side[0] = 16, map.m_Side[1] = 0, map.m_Side[2] = 0;
        self.Place(1, 0, 2);
        SETTINGS->fps = 60;
        mode.m_pCommandState = new CCommandState();
    }
    ~ModeStage() override { mode.Controls().m_pInputMap = nullptr; }

    // One logic frame of pad input: inputs that go down, stay down and come up.
    void Pad(std::vector<int> down, std::vector<int> held, std::vector<int> up) {
        buffers = CInputBuffers();
        for (int i : down) buffers.padState[i] = true, buffers.padTrigger[i] = 2;
        for (int i : held) buffers.padState[i] = true;
        for (int i : up) buffers.padTrigger[i] = 1;
        mode.Commands().ClearPendingCommands();
        const int32_t cursor[2] = {320, 240};
        mode.Controls().HandlePadControl(cursor);
        if (COMMANDSTATE != nullptr) COMMANDSTATE->Tick();
        mode.Controls().m_KickWindow.Tick();
    }
    std::vector<std::pair<int32_t, OrvoVec3>> Queued() const {
        std::vector<std::pair<int32_t, OrvoVec3>> out;
        for (uint8_t i = 0; i < mode.Commands().m_CommandCount; ++i)
            out.push_back(
                {mode.Commands().m_Commands[i].m_Type,
                 OrvoVec3(mode.Commands().m_Commands[i].m_Pos[0], mode.Commands().m_Commands[i].m_Pos[1],
                          mode.Commands().m_Commands[i].m_Pos[2])});
        return out;
    }
    ORVO_UEvent Click(uint8_t button) const {
        ORVO_UEvent event;
        std::memset(&event, 0, sizeof event);
        event.mclick.key = button;
        return event;
    }

    MatchWorld world{MODE_NORMAL};
    TestMode mode;
    FakePlayer self{"self"}, mate{"mate"};
    FakePanel panels[kMatchPanelCount];
    CInputBuffers buffers;
    CInputMap map{0, &buffers};
    RecordingNetwork network;
};

TEST_F(ModeStage, OneNoticeShowsAtATimeAndHidesOnlyByItsKind) {
    mode.Panels().ShowNotice(u"first", 2, "font", 0);
    EXPECT_TRUE(mode.Panels().m_bNoticeShowing);
    EXPECT_TRUE(mode.Panels().m_Panels[PANEL_NOTICE].m_bVisible);
    EXPECT_TRUE(panels[17].Saw("enter"));
    mode.Panels().ShowNotice(u"second", 3, "font", 1);
    EXPECT_EQ(panels[17].m_Notice, u"first");
    mode.Panels().HideNotice(3);
    EXPECT_TRUE(mode.Panels().m_bNoticeShowing);
    mode.Panels().HideNotice(2);
    EXPECT_FALSE(mode.Panels().m_bNoticeShowing);
    EXPECT_FALSE(mode.Panels().m_Panels[PANEL_NOTICE].m_bVisible);
    EXPECT_EQ(panels[17].m_NoticeKind, 0);
    // A kind-0 notice can be replaced at once.
    mode.Panels().ShowNotice(u"late", 0, "font", 0);
    mode.Panels().ShowNotice(u"later", 0, "font", 0);
    EXPECT_EQ(panels[17].m_Notice, u"later");
    // Slots outside 0 to 17 and empty ones are ignored.
    mode.Panels().SetPanelShown(18, true);
    mode.Panels().SetPanelShown(5, true);
    EXPECT_FALSE(mode.Panels().m_Panels[5].m_bVisible);
}

TEST_F(ModeStage, InputGoesToThePanelsFromTheTopAndStopsWhereOneTakesIt) {
    for (int i : {0, 16, 17}) mode.Panels().SetPanelShown(i, true);
    panels[16].m_bConsume = true;
    ORVO_UEvent event = Click(0);
    mode.Panels().OnKeyboardKeyUp(&event);
    EXPECT_TRUE(panels[17].Saw("keyup"));
    EXPECT_TRUE(panels[16].Saw("keyup"));
    EXPECT_FALSE(panels[0].Saw("keyup"));
    // The pad reaches every active panel, visible or not.
    mode.Panels().m_Panels[16].m_bVisible = false;
    panels[16].m_bConsume = false;
    mode.Panels().OnJoystickKeyDown(&event);
    EXPECT_TRUE(panels[0].Saw("pad"));
    // Clicks: dropped while the option or notice panel shows; then by the control option.
    mode.Panels().OnMouseClick(&event);
    EXPECT_FALSE(panels[0].Saw("click"));
    mode.Panels().SetPanelShown(16, false);
    mode.Panels().SetPanelShown(17, false);
    const struct {
        int32_t option;
        uint8_t button;
        bool passes;
    } cases[] = {{0, 0, true}, {0, 1, false}, {0, 2, true}, {1, 1, true}, {2, 1, true}, {3, 0, false}};
    for (const auto& c : cases) {
        SYSTEMINFO->m_Options[OPTION_CONTROL_TYPE] = c.option;
        panels[0].m_Calls.clear();
        ORVO_UEvent click = Click(c.button);
        mode.Panels().OnMouseClick(&click);
        EXPECT_EQ(panels[0].Saw("click"), c.passes) << c.option << " " << int(c.button);
    }
    mode.Panels().m_bCursorOverChat = true;
    SYSTEMINFO->m_Options[OPTION_CONTROL_TYPE] = 0;
    panels[0].m_Calls.clear();
    mode.Panels().OnMouseClick(&event);
    EXPECT_FALSE(panels[0].Saw("click"));
}

TEST_F(ModeStage, AnEndWithAPlayerGoneCountsItsSecondsInNotices) {
    GAMECLIENT->m_CharacterDataReceived = false;  // the phase cannot move on yet
    mode.EndMatch(END_PLAYER_LEFT);
    EXPECT_EQ(mode.Clock().m_MatchPhase, PHASE_ENDED);
    EXPECT_EQ(mode.Clock().m_EndPhaseLength, 3);
    mode.EndMatch(END_QUIT);  // a second end changes nothing
    EXPECT_EQ(mode.Clock().m_EndReason, END_PLAYER_LEFT);
    mode.ShutCB();
    EXPECT_EQ(mode.Clock().m_EndPhaseCounter, 1);
    EXPECT_EQ(panels[17].m_NoticeKind, 2);
    EXPECT_NE(panels[17].m_Notice.find(u" 3 "), std::u16string::npos);
    for (int c = 2; c <= 61; ++c) mode.ShutCB();
    EXPECT_NE(panels[17].m_Notice.find(u" 3 "), std::u16string::npos);  // still open: refused
    panels[17].m_NoticeKind = 0;                                        // the player closed it
    mode.Panels().m_bNoticeShowing = false;
    for (int c = 62; c <= 121; ++c) mode.ShutCB();
    EXPECT_NE(panels[17].m_Notice.find(u" 1 "), std::u16string::npos);
    for (int c = 122; c <= 181; ++c) mode.ShutCB();
    EXPECT_FALSE(mode.Panels().m_bNoticeShowing);  // at c = 181 the kind-2 notice goes
    // Once the phase is over and the character data is there, the state moves on.
    GAMECLIENT->m_CharacterDataReceived = true;
    const int step = mode.GetStep();
    mode.ShutCB();
    EXPECT_EQ(mode.GetStep(), step + 1);
}

TEST_F(ModeStage, ADisconnectionEndsTheMatchOnceAndTheCounterStandsStill) {
    mode.OnDisconnected(1);
    EXPECT_EQ(mode.Clock().m_EndReason, END_DISCONNECTED);
    EXPECT_EQ(panels[17].m_NoticeKind, 1);
    for (int i = 0; i < 10; ++i) mode.ShutCB();
    EXPECT_EQ(mode.Clock().m_EndPhaseCounter, 0);
    EXPECT_FALSE(mode.TryNextStep());
    panels[17].m_NoticeKind = 0;
    mode.Panels().m_bNoticeShowing = false;
    mode.OnDisconnected(0);
    EXPECT_EQ(panels[17].m_Notices, 1);
}

// A server that stopped answering is told in its own words, not as a damaged message.
TEST_F(ModeStage, ASilentServersDisconnectionSaysSo) {
    mode.OnDisconnected(2);
    EXPECT_EQ(mode.Clock().m_EndReason, END_DISCONNECTED);
    EXPECT_EQ(panels[17].m_Notice, u"You are disconnected from server: it stopped answering.");
}

TEST_F(ModeStage, AnEndWithAResultAsksForTheReplayThenFadesToBlack) {
    mode.Clock().m_EndPhaseLength = 4;
    mode.Clock().m_bReplayOffer = true;
    mode.EndMatch(END_RESULT);
    EXPECT_EQ(mode.Clock().m_EndPhaseLength, 4);  // kept for a result
    GAMECLIENT->m_CharacterDataReceived = false;
    // From (E - fadeTime) x F = 60 the question shows.
    for (int c = 1; c <= 60; ++c) mode.ShutCB();
    EXPECT_EQ(panels[17].m_NoticeKind, 5);
    EXPECT_EQ(panels[17].m_NoticeFlag, 1);
    const uint32_t timer = mode.Clock().m_ReplayOfferTimer;
    EXPECT_EQ(timer, 5u * 60u - 1u);
    const int counter = mode.Clock().m_EndPhaseCounter;
    // The question waits for the player, well past five seconds, and the counter stands still
    // while it is on screen.
    for (int c = 0; c < 10 * 60; ++c) mode.ShutCB();
    EXPECT_EQ(mode.Clock().m_EndPhaseCounter, counter);
    EXPECT_TRUE(mode.Clock().m_bReplayOffer);
    EXPECT_TRUE(mode.Panels().m_Panels[17].m_bVisible);
    EXPECT_EQ(panels[17].m_Notices, 1) << "asked once";
    // Closed: the question ends and the next frame starts the result fade.
    mode.Panels().m_Panels[17].m_bVisible = false;
    mode.ShutCB();
    EXPECT_FALSE(mode.Clock().m_bReplayOffer);
    EXPECT_EQ(mode.Clock().m_pFadeTask, nullptr);
    mode.ShutCB();
    ASSERT_NE(mode.Clock().m_pFadeTask, nullptr);
    EXPECT_NE(GAMECLIENT->FindMatchTask("GameResultFadeTask"), nullptr);
    EXPECT_FALSE(mode.Clock().m_bResultFade);
    // In quest mode with switch 4 on nothing counts and no fade starts.
    TestMode quest(MODE_QUEST);
    quest.m_bSwitch4 = true;
    quest.Clock().m_EndPhaseLength = 4;
    quest.EndMatch(END_RESULT);
    for (int c = 0; c < 200; ++c) quest.ShutCB();
    EXPECT_EQ(quest.Clock().m_EndPhaseCounter, 0);
    EXPECT_EQ(quest.Clock().m_pFadeTask, nullptr);
    GAMECLIENT->RemoveAllMatchTasks();
}

TEST_F(ModeStage, CountDownsStartOnlyWithinTheirPeriod) {
    OrvoNode layer;
    mode.Scene().m_p2DLayer = &layer;
    SETTINGS->halfTime = 10;
    mode.Clock().m_CountDownName = "Half";
    mode.Clock().ShowCountDown(601);
    EXPECT_EQ(mode.Clock().m_pCountDownTask, nullptr);
    mode.Clock().ShowCountDown(600);
    ASSERT_NE(mode.Clock().m_pCountDownTask, nullptr);
    EXPECT_STREQ(mode.Clock().m_pCountDownTask->m_Name.c_str(), "HalfCount");
    mode.Clock().m_CountDownName = "Overtime";
    GAMECLIENT->RemoveAllMatchTasks();
    EXPECT_EQ(mode.Clock().m_pCountDownTask, nullptr);
    mode.Clock().ShowCountDown(10);
    EXPECT_EQ(mode.Clock().m_pCountDownTask, nullptr);
    mode.Clock().m_CountDownName = "First";
    mode.Clock().m_CountDownLimit = 100;
    mode.Clock().ShowCountDown(100);
    ASSERT_NE(mode.Clock().m_pCountDownTask, nullptr);
    GAMECLIENT->RemoveAllMatchTasks();
    mode.Scene().m_p2DLayer = nullptr;
}

TEST_F(ModeStage, APadDirectionMovesThenRepeatsEverySixthFrameAndStops) {
    // Pad input 128 is the direction +S (code 8208).
    Pad({128}, {}, {});
    const OrvoVec3 p(1, 0, 2), S(16, 0, 0);
    auto queued = Queued();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].first, 0);
    EXPECT_EQ(queued[0].second, OrvoVec3(p.x + S.x, 0, 2));
    EXPECT_EQ(queued[1].first, 7);  // the press's offset stays in v
    EXPECT_EQ(queued[1].second, OrvoVec3(p.x + 2 * S.x, 0, 2));
    for (int frame = 2; frame <= 6; ++frame) {
        Pad({}, {128}, {});
        EXPECT_TRUE(Queued().empty()) << frame;
    }
    Pad({}, {128}, {});
    queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].first, 7);
    EXPECT_EQ(queued[0].second, OrvoVec3(p.x + S.x, 0, 2));
    Pad({}, {}, {128});
    queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].first, 2);
    EXPECT_EQ(queued[0].second, OrvoVec3(p.x + S.x, 0, 2));
    EXPECT_FALSE(MatchMode_PadState().m_bMoving);
}

// A held direction of the pad renews its move every sixth input frame of the match, as the keys'
// run does, however many frames the game shows to each: the same hold gives the same commands
// with one read to every input frame and one to every third.
TEST_F(ModeStage, AHeldPadDirectionRepeatsEverySixthInputFrameAtAnyFrameRate) {
    matchtest::LoneExchange exchange(world);
    std::vector<size_t> repeats;
    for (const int framesPerRead : {1, 3}) {
        MatchMode_PadState() = CPadControlState();
        size_t count = 0;
        for (int frame = 0; frame <= 60; frame += framesPerRead) {
            if (frame == 0)
                Pad({128}, {}, {});
            else if (frame == 60)
                Pad({}, {}, {128});
            else
                Pad({}, {128}, {});
            for (const auto& command : Queued()) count += command.first == 7 ? 1 : 0;
            for (int f = 0; f < framesPerRead; ++f) exchange.CutFrame();
        }
        EXPECT_FALSE(MatchMode_PadState().m_bMoving) << framesPerRead;
        repeats.push_back(count);
    }
    // The press's own renewal, one each sixth frame from 6 to 54, and the last at 60 as the
    // direction comes up.
    EXPECT_EQ(repeats[0], 11u);
    EXPECT_EQ(repeats[1], repeats[0]);
}

TEST_F(ModeStage, TwoDirectionsAtOnceMoveOnceAndTheOneLeftTakesOver) {
    // 130 is -F (8205), 131 +F (8206).
    Pad({130, 131}, {}, {});
    auto queued = Queued();
    ASSERT_GE(queued.size(), 1u);
    EXPECT_EQ(queued[0].first, 0);
    EXPECT_EQ(queued[0].second, OrvoVec3(1, 0, 2 - 16));
    EXPECT_EQ(MatchMode_PadState().m_HeldCount, 2);
    Pad({}, {131}, {130});
    for (const auto& command : Queued()) EXPECT_NE(command.first, 2);
    Pad({}, {131}, {});
    queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].first, 7);
    EXPECT_EQ(queued[0].second, OrvoVec3(1, 0, 2 + 16));
}

TEST_F(ModeStage, AShortKickWithTheBallIsAShotAndALongOneAKick) {
    self.m_BallState = BALLSTATE_HELD;
    self.m_Heading = OrvoMath::HALF_PI;  // facing +x
    // Pad input 7 is the kick button (8195).
    Pad({7}, {}, {});
    auto queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].first, 3);
    EXPECT_NEAR(queued[0].second.x, 17.0f, 1e-2f);
    Pad({}, {7}, {});
    EXPECT_NEAR(MatchMode_PadState().m_AimTarget[0], 17.0f, 1e-2f);
    Pad({}, {}, {7});
    queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].first, 10);
    // Held past the window (its cool-down over first): the release kicks.
    COMMANDSTATE->m_CmdState = 0;
    for (int i = 0; i < 60; ++i) COMMANDSTATE->Tick();
    Pad({7}, {}, {});
    for (int i = 0; i < 12; ++i) Pad({}, {7}, {});
    Pad({}, {}, {7});
    queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].first, 4);
}

TEST_F(ModeStage, TheFrameSendsWhatItQueuedAndReceiversReadOnlyWhatFits) {
    Pad({128}, {}, {});
    mode.Commands().QueueSpecialAction(70, 3);
    self.m_FirstItem = 40001;
    self.m_FirstItemByte = 5;
    EXPECT_EQ(mode.Commands().QueueItemUse(), 5);
    EXPECT_FALSE(mode.Commands().m_bItemReady);
    mode.Commands().m_bItemReady = true;
    mate.m_FirstItem = 1;
    mode.Commands().QueueItemUse();
    mode.Commands().FlushCommands();
    ASSERT_EQ(network.blocks.size(), 3u);
    EXPECT_EQ(network.blocks[0].channel, 0u);
    EXPECT_EQ(network.blocks[1].channel, 1u);
    EXPECT_EQ(network.blocks[1].bytes.size(), 9u);
    EXPECT_EQ(network.blocks[2].channel, 2u);
    EXPECT_EQ(network.blocks[2].bytes.size(), 17u);  // the count 2 and two records
    EXPECT_EQ(network.blocks[2].bytes[0], 2);
    EXPECT_EQ(mode.Commands().m_CommandCount + mode.Commands().m_AbilityCount + mode.Commands().m_ItemCount,
              0);

    // The blocks come back to every peer: each command reaches the player of its slot.
    CCommandRecord record;
    record.m_Data = network.blocks[0].bytes.data();
    record.m_Size = int32_t(network.blocks[0].bytes.size());
    mode.Commands().ReceiveControlCommands(&record);
    ASSERT_EQ(self.m_Controls.size(), 2u);
    EXPECT_EQ(self.m_Controls[0].m_Type, 0);
    record.m_Data = network.blocks[2].bytes.data();
    record.m_Size = int32_t(network.blocks[2].bytes.size());
    mode.Commands().ReceiveItemCommands(&record);
    ASSERT_EQ(self.m_Items.size(), 2u);
    EXPECT_EQ(CUseRecord::Unpack(self.m_Items[0].data()).m_Id, 40001);

    // A broken block is read only as far as it holds: a lying count byte, a cut pack, an entry
    // of another size, a slot that names nobody.
    std::vector<uint8_t> lying = network.blocks[2].bytes;
    lying[0] = 255;
    lying.resize(13);
    record.m_Data = lying.data();
    record.m_Size = int32_t(lying.size());
    mode.Commands().ReceiveItemCommands(&record);
    EXPECT_EQ(self.m_Items.size(), 3u);
    std::vector<uint8_t> cut(network.blocks[0].bytes.begin(), network.blocks[0].bytes.end() - 4);
    record.m_Data = cut.data();
    record.m_Size = int32_t(cut.size());
    mode.Commands().ReceiveControlCommands(&record);
    EXPECT_EQ(self.m_Controls.size(), 2u);
    ORVO_CSerializeX odd;
    uint8_t short3[3] = {1, 2, 3};
    struct Raw : ORVO_CSerialObject {
        bool Serialize() override { return Write(bytes, 3); }
        uint8_t* bytes = nullptr;
    } raw;
    raw.bytes = short3;
    odd.Save(&raw);
    std::vector<uint8_t> pack(odd.CalculateSize());
    ASSERT_TRUE(odd.Pack(pack.data(), unsigned(pack.size())));
    record.m_Data = pack.data();
    record.m_Size = int32_t(pack.size());
    mode.Commands().ReceiveControlCommands(&record);
    EXPECT_EQ(self.m_Controls.size(), 2u);
    EXPECT_TRUE(world.Reported("refused (3 bytes)"));
    uint8_t stranger[9] = {1, 9, 0, 0, 0, 0, 0, 0, 0};
    record.m_Data = stranger;
    record.m_Size = 9;
    CCountedBuffer block;
    uint8_t counted[1 + 8] = {};
    block.Attach(counted, sizeof counted, 8, false);
    block.Append(stranger);
    record.m_Data = counted;
    mode.Commands().ReceiveAbilityCommands(&record);
    EXPECT_TRUE(self.m_Abilities.empty());
    EXPECT_TRUE(mate.m_Abilities.empty());

    // In replay playback nothing is sent and what was queued is dropped.
    network.blocks.clear();
    SYSTEMINFO->m_IsReplay = true;
    mode.Commands().QueueSpecialAction(1, 1);
    mode.Commands().FlushCommands();
    EXPECT_TRUE(network.blocks.empty());
    EXPECT_EQ(mode.Commands().m_AbilityCount, 0);
}

// A quest's item record makes the skill bar's and the ultimate's uses the local player's at
// once; its skill record does so for the item bar's; what is not direct is queued.
TEST_F(ModeStage, RecordFlagsSendTheirUsesStraightToThePlayerAndStalledFramesQueueNothing) {
    struct Case {
        bool itemRecord, skillRecord;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.itemRecord << c.skillRecord);
        self.m_DirectItems.clear();
        self.m_DirectAbilities.clear();
        self.m_Ultimates = 0;
        mode.Commands().ClearPendingCommands();
        mode.Commands().m_bItemReady = true;
        mode.Commands().m_bItemRecordApplied = c.itemRecord;
        mode.Commands().m_bSkillRecordApplied = c.skillRecord;
        self.m_FirstItem = 40;
        self.m_FirstItemByte = 5;
        // Used at once it answers the player's result; queued, the record's value byte.
        EXPECT_EQ(mode.Commands().QueueItemUse(), c.skillRecord ? 7 : 5);
        mode.Commands().QueueSpecialAction(12, 0);
        mode.Commands().QueueUltimateAction();
        EXPECT_EQ(self.m_DirectItems, c.skillRecord ? std::vector<int32_t>{40} : std::vector<int32_t>{});
        EXPECT_EQ(mode.Commands().m_bItemReady, c.skillRecord);
        EXPECT_EQ(mode.Commands().m_ItemCount, c.skillRecord ? 0 : 1);
        EXPECT_EQ(self.m_DirectAbilities, c.itemRecord ? std::vector<int32_t>{12} : std::vector<int32_t>{});
        EXPECT_EQ(self.m_Ultimates, c.itemRecord ? 1 : 0);
        EXPECT_EQ(mode.Commands().m_AbilityCount + mode.Commands().m_CommandCount, c.itemRecord ? 0 : 2);
    }
    mode.Commands().ClearPendingCommands();
    mode.Commands().m_bItemReady = true;
    mode.Commands().m_bItemRecordApplied = mode.Commands().m_bSkillRecordApplied = false;
    mode.OnFramesStalled();
    EXPECT_EQ(GAMECLIENT->m_TransitionObserver != nullptr, true);
    mode.Commands().QueueSpecialAction(12, 0);
    mode.Commands().QueueUltimateAction();
    EXPECT_EQ(mode.Commands().QueueItemUse(), 0);
    EXPECT_EQ(mode.Commands().m_ItemCount + mode.Commands().m_AbilityCount + mode.Commands().m_CommandCount,
              0);
    mode.OnFramesResumed();
    mode.Commands().QueueUltimateAction();
    ASSERT_EQ(mode.Commands().m_CommandCount, 1);
    EXPECT_EQ(mode.Commands().m_Commands[0].m_Type, 16);
}

// A match takes the frames' state when it links its receivers, not only at their next stall or
// resumption: one whose frames ran from its first step on (they piled up while a slow machine
// built its stage) once took no item use or ultimate for the whole match.
TEST_F(ModeStage, AMatchWhoseFramesNeverStalledTakesItsUses) {
    self.m_FirstItem = 40;
    self.m_FirstItemByte = 5;
    const struct {
        bool stalled;
        uint8_t used;
    } cases[] = {{false, 5}, {true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stalled);
        // A mode as it comes to its match, believing the opposite of what the frames do.
        mode.Commands().m_bFramesRunning = c.stalled;
        if (c.stalled) GAMECLIENT->OnFrameStep(false);
        mode.EnableMatchInput();
        EXPECT_EQ(mode.Commands().QueueItemUse(), c.used);
        mode.Commands().ClearPendingCommands();
        mode.Commands().QueueUltimateAction();
        EXPECT_EQ(mode.Commands().m_CommandCount, c.stalled ? 0 : 1);
        mode.Commands().ClearPendingCommands();
    }
}

// The client calls the observer a match left it at every later change of its frames: a match
// that ends, by letting go of the stream or by going, takes it back, so the next match's stall
// reaches no match that is gone.
TEST_F(ModeStage, AMatchThatEndsLeavesTheClientNoObserverOfIts) {
    for (const bool unlinked : {true, false}) {
        SCOPED_TRACE(unlinked);
        {
            TestMode ended(MODE_NORMAL);
            ended.Commands().LinkReceivers();
            ASSERT_NE(GAMECLIENT->m_TransitionObserver, nullptr);
            if (unlinked) {
                ended.Commands().UnlinkReceivers();
                EXPECT_EQ(GAMECLIENT->m_TransitionObserver, nullptr);
            }
        }
        EXPECT_EQ(GAMECLIENT->m_TransitionObserver, nullptr);
        GAMECLIENT->OnFrameStep(false);
        GAMECLIENT->OnFrameStep(true);
    }
    // A match's observer is not taken back by another that ends.
    mode.Commands().LinkReceivers();
    CClientObserver* const own = GAMECLIENT->m_TransitionObserver;
    { TestMode other(MODE_NORMAL); }
    EXPECT_EQ(GAMECLIENT->m_TransitionObserver, own);
}

// The enter step picks the network a match sends through: a lone player's (practice, mission)
// the local one, whose blocks come straight back to the mode's receivers at the frame's start;
// any other the game's.
TEST_F(ModeStage, TheEnterStepSendsALonePlayersCommandsThroughTheLocalNetwork) {
    CLocalMatchNetwork local;
    struct Case {
        int32_t type;
        bool alone;
    };
    for (const Case& c : {Case{MODE_NORMAL, false}, Case{MODE_PRACTICE, true}, Case{MODE_MISSION, true}}) {
        SCOPED_TRACE(c.type);
        network.blocks.clear();
        self.m_Controls.clear();
        TestMode match(c.type);
        match.m_Players[2] = &self;
        match.m_LocalSlot = 2;
        EXPECT_EQ(match.MatchNetwork(), &network);
        match.InitCB();
        EXPECT_EQ(match.UsesLocalNetwork(), c.alone);
        EXPECT_EQ(match.MatchNetwork(), c.alone ? static_cast<CMatchNetwork*>(&local) : &network);
        match.Commands().LinkReceivers();
        const float point[3] = {1.0f, 0.0f, 2.0f};
        match.Commands().m_Commands[0].Set(1, 7, 2, point, 1);
        match.Commands().m_CommandCount = 1;
        GAMECLIENT->OnFrameBegin();
        EXPECT_EQ(self.m_Controls.size(), c.alone ? 1u : 0u);
        EXPECT_EQ(network.blocks.size(), c.alone ? 0u : 1u);
        EXPECT_EQ(local.GetLocalSender(), c.alone ? 2 : 0);
        match.Commands().UnlinkReceivers();
    }
}

TEST_F(ModeStage, EdgeRegionsFollowTheScreenSize) {
    const struct {
        int32_t width, height, x, y, region;
    } cases[] = {{800, 600, 799, 300, 0}, {800, 600, 0, 0, 5},     {800, 600, 700, 0, 4},
                 {800, 600, 600, 0, 3},   {800, 600, 400, 599, 2}, {800, 600, 400, 300, 8},
                 {800, 600, 0, 300, 1},   {800, 600, 0, 599, 7},   {800, 600, 799, 599, 6},
                 {1024, 768, 700, 0, 8},  {1024, 768, 900, 0, 4}};
    for (const auto& c : cases) {
        SETTINGS->m_ScreenWidth = c.width;
        SETTINGS->m_ScreenHeight = c.height;
        EXPECT_EQ(mode.View().GetEdgeRegion(c.x, c.y), c.region) << c.width << " " << c.x << "," << c.y;
    }
}

TEST_F(ModeStage, TheEdgeCameraDriftsAndTheViewReturnsAfterSixHundredMilliseconds) {
    platform::FakeClock clock(0);
    platform::ScopedSystemClock scoped(clock);
    KernelCreateLinkNodePool();
    CScheduler::Start();
    CSideCamera* side = new CSideCamera();
    CDriftCamera* drift = new CDriftCamera();
    mode.View().m_Cameras[0] = side;
    mode.View().m_Cameras[7] = drift;
    mode.View().SwitchCamera(0, false, 1);
    mode.View().ComputeEdgeScroll();
    ORVO_UEvent move;
    std::memset(&move, 0, sizeof move);
    move.mmove.x = 799;
    move.mmove.y = 300;
    mode.View().OnMouseMove(&move);
    EXPECT_EQ(mode.View().m_CurrentCameraSlot, 7);
    EXPECT_EQ(mode.View().m_PreviousCameraSlot, CAMERA_SIDE);
    EXPECT_EQ(drift->m_vDriftPosition, OrvoVec3(1, 0, 2));
    // The right edge scrolls along the view's forward vector (the camera switch set the basis).
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(drift->m_vDriftVelocity[i], 0.2f * map.m_Forward[i]);
    // Away from the edges the drift stops and the return is scheduled.
    move.mmove.x = 400;
    mode.View().OnMouseMove(&move);
    EXPECT_EQ(drift->m_vDriftVelocity, OrvoVec3(0, 0, 0));
    ASSERT_NE(mode.View().m_pCameraReturnTask->GetStatus(), E_TASK_INVALID);
    clock.Advance(590 * 1000);
    CScheduler::GetInstance().Step();
    EXPECT_EQ(mode.View().m_CurrentCameraSlot, 7);
    clock.Advance(20 * 1000);
    CScheduler::GetInstance().Step();
    CScheduler::GetInstance().Step();
    EXPECT_EQ(mode.View().m_CurrentCameraSlot, 0);
    EXPECT_EQ(mode.View().m_pCurrentCamera, side);
    // Camera 2 ignores the edges.
    mode.View().m_Cameras[2] = new CTopCamera();
    mode.View().SwitchCamera(2, false, 1);
    move.mmove.x = 799;
    mode.View().OnMouseMove(&move);
    EXPECT_EQ(mode.View().m_CurrentCameraSlot, 2);
    mode.View().SwitchCamera(18, false, 1);
    EXPECT_EQ(mode.View().m_CurrentCameraSlot, 2);
    CScheduler::Stop();
    CScheduler::Release();
    KernelDestroyLinkNodePool();
    mode.View().m_pCurrentCamera = nullptr;
    for (int i : {0, 2, 7}) {
        delete mode.View().m_Cameras[i];
        mode.View().m_Cameras[i] = nullptr;
    }
}

TEST_F(ModeStage, TheGoalViewFramesTheGoalFromTheOriginWithoutAHolder) {
    CCeremonyCamera* ceremony = new CCeremonyCamera();
    mode.View().m_Cameras[4] = ceremony;
    mode.View().SwitchCamera(4, false, 1);
    mode.View().ShowGoalView(0);
    EXPECT_FLOAT_EQ(ceremony->m_Yaws[2], -135.0f * OrvoMath::M_DEG2RAD);
    EXPECT_FLOAT_EQ(ceremony->m_Distances[1], -10.0f);
    EXPECT_EQ(ceremony->m_Positions[1], OrvoVec3(0, 0, 0));
    mode.PlayCameraAnimation("goal", true);  // no stage built: ends at once
    EXPECT_EQ(mode.m_AnimationEnds, 1);
    mode.View().m_pCurrentCamera = nullptr;
    mode.View().m_Cameras[4] = nullptr;
    delete ceremony;
}

TEST_F(ModeStage, LookupsAnswerTheirOwnNamesOnly) {
    EXPECT_EQ(mode.FindNamedActor("SelfPlayer"), &self);
    EXPECT_EQ(mode.FindNamedActor("selfplayer"), nullptr);
    EXPECT_TRUE(mode.IsLocalPlayer(&self));
    EXPECT_FALSE(mode.IsLocalPlayer(&mate));
    mode.Resources().AddKnownObjectName("barrel");
    EXPECT_TRUE(mode.Resources().IsKnownObjectName("stage/props/barrel"));
    EXPECT_TRUE(mode.Resources().IsKnownObjectName("barrel"));
    EXPECT_FALSE(mode.Resources().IsKnownObjectName("barrel/"));
    mode.m_Teams[0].m_Score = 3;
    mode.m_Teams[1].m_Score = 1;
    EXPECT_EQ(mode.GetScoreLead(0), 2);
    EXPECT_EQ(mode.GetScoreLead(1), -2);
    EXPECT_EQ(mode.GetScoreLead(2), 0);
    FakeKeeper home("Home Keeper", 0), away("Away Keeper", 1);
    mode.m_Keepers = {&home, &away};
    EXPECT_EQ(mode.FindKeeperByTeam(1), &away);
    EXPECT_EQ(mode.FindKeeperByTeam(2), nullptr);
    EXPECT_EQ(mode.FindKeeperByName(u"Home Keeper"), &home);
    EXPECT_EQ(mode.FindKeeperByName(u"home keeper"), nullptr);
    mode.m_Keepers.clear();
    // The kick-off ball goes to a player of the kicking team, drawn from the shared generator.
    mate.m_Team = 1;
    mode.Clock().m_KickOffTeam = 1;
    mode.Clock().m_MatchPhase = PHASE_PLAYING;
    const uint32_t seed = GAMECLIENT->m_nRandomSeed;
    mode.ResumeAfterGoal();
    ASSERT_EQ(mode.m_KickOffPlayers.size(), 1u);
    EXPECT_EQ(mode.m_KickOffPlayers[0], &mate);
    EXPECT_NE(GAMECLIENT->m_nRandomSeed, seed);
}

}  // namespace
