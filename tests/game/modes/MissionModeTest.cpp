// The mission mode on the engine started on the demo data: the demo's generated missions played
// by their scripts, frame by frame, with events reported as the actors would, to completion, to
// failure and to time-out; the player's ability tables and key bindings the same afterwards
// however the mission ends; and two runs of the same events frame for frame the same.

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Object/OrvoScene.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "data/SystemInfo.h"
#include "game/modes/ModesTestSupport.h"
#include "game/net/KOGTestClient.h"
#include "gui/inmatch/StageMission.h"
#include "loading/LoadingState.h"
#include "match/MatchCamera.h"
#include "match/RenderableGroup.h"
#include "match/SceneObjects.h"
#include "modes/MissionMode.h"
#include "modes/StageActors.h"
#include "system/GameClient.h"

namespace {

using modestest::ModesEngineTest;

constexpr int32_t kRunMission = 0;       // time used, targets in order, wall hits fail it
constexpr int32_t kTargetsMission = 10;  // targets hit by the ball, counted at time-out
constexpr int32_t kSkillsMission = 25;   // abilities given by the process and used

class MissionPlay : public ModesEngineTest {
protected:
    void SetUp() override {
        ModesEngineTest::SetUp();
        if (HasFatalFailure()) return;
        SYSTEMINFO->m_ModeType = MODE_MISSION;
        m_pMode.reset(new MissionMode());
        std::unique_ptr<MissionTable> table(new MissionTable());
        ASSERT_TRUE(table->LoadMissionInfo());
        ASSERT_TRUE(table->LoadMissionLink());
        m_pMode->SetMissionTable(std::move(table));
    }
    void TearDown() override {
        m_pMode.reset();
        m_pClient.reset();
        ModesEngineTest::TearDown();
    }
    // Steps frames until the condition holds; false when it did not within the limit.
    bool RunUntil(const std::function<bool()>& done, int limit = 20000) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            Step();
            m_Trace = m_Trace * 1099511628211ull ^
                      uint64_t(m_pMode->m_ProcessState * 1000 + m_pMode->m_ScriptPosition);
        }
        return done();
    }
    // One frame of the mission; on a built stage its actors step too.
    virtual void Step() { m_pMode->StepMission(); }
    bool RunToState(int32_t state) {
        return RunUntil([&] { return m_pMode->m_ProcessState == state; });
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) m_pMode->StepMission();
    }
    bool RunToHub() {
        return RunUntil(
            [&] { return m_pMode->m_ProcessState == MISSIONSTATE_HUB && m_pMode->m_Script.empty(); });
    }

    // The game's client, its requests going to a port that keeps them.
    void Connect() { m_pClient = std::make_unique<CGameClient>(&m_Port, nullptr); }
    // The mission results the client sent to the server (mission id, value), in order.
    std::vector<std::pair<int32_t, float>> SentResults() const {
        std::vector<std::pair<int32_t, float>> results;
        for (const KOGSent& message : m_Port.sent) {
            KOGFieldValues fields;
            if (message.id != kMissionEnd || !KOGDecodeRequest(message, fields)) continue;
            const uint32_t bits = uint32_t(fields.all[3].i);
            float value = 0.0f;
            std::memcpy(&value, &bits, sizeof(value));
            results.emplace_back(int32_t(fields.all[2].i), value);
        }
        return results;
    }

    static constexpr uint16_t kMissionEnd = 0x806B;
    KOGFakePort m_Port;
    std::unique_ptr<CGameClient> m_pClient;
    std::unique_ptr<MissionMode> m_pMode;
    uint64_t m_Trace = 14695981039346656037ull;
};

TEST_F(MissionPlay, ATimedMissionRunsToItsMedalAndBackToTheHub) {
    Connect();
    const struct {
        int framesBeforeHits;
        int32_t medal;
    } cases[] = {{120, MEDAL_GOLD}, {1200, MEDAL_SILVER}, {3000, MEDAL_BRONZE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.framesBeforeHits);
        ASSERT_TRUE(m_pMode->StartMission(kRunMission));
        EXPECT_EQ(m_pMode->m_ProcessState, MISSIONSTATE_STARTED);
        ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
        Frames(c.framesBeforeHits);
        m_pMode->CheckProcessObjectEvent(2, 1);  // out of order: nothing
        m_pMode->CheckProcessObjectEvent(1, 1);
        m_pMode->CheckProcessObjectEvent(2, 1);
        EXPECT_EQ(m_pMode->m_Progress.Sum(kMissionEventCollision), 2);
        ASSERT_TRUE(RunToState(MISSIONSTATE_RESULT));
        EXPECT_TRUE(m_pMode->m_bSuccess);
        EXPECT_EQ(m_pMode->m_Medal, c.medal);
        EXPECT_NEAR(m_pMode->m_ResultValue, c.framesBeforeHits * 100 / 60, 5);
        const auto sent = SentResults();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().first, kRunMission);
        EXPECT_FLOAT_EQ(sent.back().second, m_pMode->m_ResultValue);
        ASSERT_TRUE(RunToHub());
        EXPECT_EQ(m_pMode->m_MissionId, kNoMission);
        EXPECT_TRUE(m_pMode->m_Processes.empty());
    }
    EXPECT_EQ(SentResults().size(), std::size(cases));
}

TEST_F(MissionPlay, FailuresEndTheMissionWithoutAResult) {
    Connect();
    const struct {
        const char* what;
        int32_t mission;
        std::function<void(MissionMode&)> events;
    } cases[] = {
        {"the ball hits the wall three times", kRunMission,
         [](MissionMode& mode) {
             for (int i = 0; i < 3; ++i) mode.CheckProcessSurfaceEvent(OrvoString("walls"), 2);
         }},
        {"the time runs out", kRunMission, [](MissionMode&) {}},
        {"a player, not the ball, hits a target", kTargetsMission,
         [](MissionMode& mode) { mode.CheckProcessObjectEvent(1, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_pMode->StartMission(c.mission));
        ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
        c.events(*m_pMode);
        ASSERT_TRUE(RunToState(MISSIONSTATE_RESULT));
        EXPECT_FALSE(m_pMode->m_bSuccess);
        EXPECT_EQ(m_pMode->m_Medal, MEDAL_NONE);
        ASSERT_TRUE(RunToHub());
    }
    EXPECT_TRUE(SentResults().empty());
}

TEST_F(MissionPlay, AProcessWithoutRulesIsScoredAtTimeOut) {
    ASSERT_TRUE(m_pMode->StartMission(kTargetsMission));
    ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
    m_pMode->CheckProcessObjectEvent(1, 2);
    m_pMode->CheckProcessObjectEvent(2, 2);
    Frames(60);
    EXPECT_EQ(m_pMode->m_ProcessState, MISSIONSTATE_RUNNING);  // no rule ends it early
    ASSERT_TRUE(RunToState(MISSIONSTATE_RESULT));
    EXPECT_TRUE(m_pMode->m_bSuccess);
    EXPECT_FLOAT_EQ(m_pMode->m_ResultValue, 2.0f);
    EXPECT_EQ(m_pMode->m_Medal, MEDAL_SILVER);
}

TEST_F(MissionPlay, ThePlayersAbilitiesAndBindingsAreTheSameAfterwards) {
    CAccountInfo& account = SYSTEMINFO->m_Account;
    account.m_SelectedChar = 0;
    CAccountChar& own = account.m_Chars[0];
    own.m_BagTabs[14] = {{0, 1500}, {1, 1600}};
    own.m_BagTabs[15] = {{100, 77}};
    own.m_TabSlots[14] = {{14, 1}, {16, 0}};
    own.m_TabSlots[2] = {{3, 9}};
    CBagSlotMap tables[kBagTabCount], bindings[kBagTabCount];
    for (int k = 0; k < kBagTabCount; ++k) {
        tables[k] = own.m_BagTabs[k];
        bindings[k] = own.m_TabSlots[k];
    }
    auto same = [&] {
        for (int k = 0; k < kBagTabCount; ++k)
            if (own.m_BagTabs[k] != tables[k] || own.m_TabSlots[k] != bindings[k]) return false;
        return true;
    };
    // Ended by its script, by the screen's stop and by the mode going away mid-mission.
    for (int ending = 0; ending < 3; ++ending) {
        SCOPED_TRACE(ending);
        ASSERT_TRUE(m_pMode->StartMission(kSkillsMission));
        ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
        // Only what the process gives, as the player's own for the process: its X_Slot at index
        // 0, bound to key 15, its ultimate bound to key 13; nothing of the bag.
        EXPECT_TRUE(m_pMode->Commands().m_bItemRecordApplied);
        EXPECT_EQ(own.m_TabSlots[14], (CBagSlotMap{{15, 0}}));
        EXPECT_EQ(own.m_TabInventories[14].at(0).GetItemId(), 1001);
        EXPECT_EQ(own.m_TabSlots[13], (CBagSlotMap{{13, 0}}));
        EXPECT_EQ(own.m_TabInventories[13].at(0).GetItemId(), 2001);
        EXPECT_TRUE(own.m_BagTabs[14].empty());
        EXPECT_TRUE(own.m_BagTabs[15].empty());
        if (ending == 0) {
            m_pMode->CheckProcessAction(kMissionEventAction, MissionEventRecord{1, 1001});
            m_pMode->CheckProcessAction(kMissionEventAction, MissionEventRecord{1, 2001});
            ASSERT_TRUE(RunToState(MISSIONSTATE_RESULT));  // scored at time-out
            EXPECT_EQ(m_pMode->m_Medal, MEDAL_GOLD);
            ASSERT_TRUE(RunToHub());
        } else if (ending == 1) {
            m_pMode->EndMission();
        } else {
            m_pMode.reset();
        }
        EXPECT_TRUE(same());
        for (const CItemObjectMap& objects : own.m_TabInventories) EXPECT_TRUE(objects.empty());
        if (m_pMode != nullptr) {
            EXPECT_FALSE(m_pMode->Commands().m_bItemRecordApplied);
        }
    }
}

// Escape released: what the game system's key table gives for that frame.
class EscapeReleased : public CMatchKeySource {
public:
    int32_t Trigger(int32_t code) const override { return code == 1 ? 1 : 0; }
    bool IsHeld(int32_t) const override { return false; }
};

TEST_F(MissionPlay, EscapePausesOnlyARunningProcessAndClosingTheOptionsResumesIt) {
    EscapeReleased escape;
    m_pMode->Controls().SetKeySource(&escape);
    ASSERT_TRUE(m_pMode->StartMission(kRunMission));
    ASSERT_TRUE(RunToState(MISSIONSTATE_WAIT));
    m_pMode->HandleHotKeys();
    EXPECT_TRUE(m_pMode->m_bScriptRunning);  // not during the count-down
    ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
    const int32_t left = m_pMode->m_MissionTask.m_Frames;
    m_pMode->HandleHotKeys();
    EXPECT_FALSE(m_pMode->m_bScriptRunning);
    Frames(100);
    EXPECT_EQ(m_pMode->m_MissionTask.m_Frames, left);  // the time limit waits
    m_pMode->CloseOptionPanel();
    EXPECT_TRUE(m_pMode->m_bScriptRunning);
    Frames(10);
    EXPECT_EQ(m_pMode->m_MissionTask.m_Frames, left - 10);
    m_pMode->Controls().SetKeySource(nullptr);
}

// The clock shows the time left of the processes from the guide on, counts down while a
// process plays, stands still while the options pause it and goes with the time count.
TEST_F(MissionPlay, TheClockShowsTheTimeLeftWhileTheProcessesRun) {
    EscapeReleased escape;
    m_pMode->Controls().SetKeySource(&escape);
    EXPECT_FALSE(m_pMode->m_Clock.IsShown());
    ASSERT_TRUE(m_pMode->StartMission(kTargetsMission));  // 30 seconds, counted to the end
    ASSERT_TRUE(RunToState(MISSIONSTATE_WAIT));
    EXPECT_EQ(m_pMode->m_Clock.GetText(), "00:30.00") << "the whole time before it runs";
    ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
    Frames(90);
    EXPECT_EQ(m_pMode->m_Clock.GetText(), "00:28.50");
    m_pMode->HandleHotKeys();
    Frames(60);
    EXPECT_EQ(m_pMode->m_Clock.GetText(), "00:28.50") << "paused with the options";
    m_pMode->CloseOptionPanel();
    ASSERT_TRUE(RunToState(MISSIONSTATE_RESULT));
    EXPECT_FALSE(m_pMode->m_Clock.IsShown()) << "the time is up";
    m_pMode->Controls().SetKeySource(nullptr);
}

// Plain panels in the mode's first four entries for as long as it lives.
struct InstalledPanels {
    explicit InstalledPanels(MissionMode& mode) : m_Mode(mode) {
        for (int i = 0; i < 4; ++i) m_Mode.Panels().m_Panels[i].m_pPanel = &m_Panels[i];
    }
    ~InstalledPanels() {
        for (int i = 0; i < 4; ++i) m_Mode.Panels().m_Panels[i].m_pPanel = nullptr;
    }
    MissionMode& m_Mode;
    CMatchPanel m_Panels[4];
};

TEST_F(MissionPlay, TheMissionsHudShowsItsPanelsOnlyWhileAProcessPlays) {
    InstalledPanels installed(*m_pMode);
    ASSERT_TRUE(m_pMode->StartMission(kRunMission));  // panels 0, 1 and 3
    ASSERT_TRUE(RunToState(MISSIONSTATE_WAIT));
    EXPECT_FALSE(m_pMode->Panels().m_Panels[0].m_bVisible);
    ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
    const bool shown[4] = {true, true, false, true};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_pMode->Panels().m_Panels[i].m_bVisible, shown[i]) << i;
    m_pMode->EndMission();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(m_pMode->Panels().m_Panels[i].m_bVisible) << i;
    EXPECT_TRUE(m_pMode->Panels().m_Panels[3].m_bVisible);  // the mission screen stays
}

TEST_F(MissionPlay, TheSameEventsGiveTheSameCourseFrameForFrame) {
    uint64_t traces[2] = {};
    for (uint64_t& trace : traces) {
        m_Trace = 14695981039346656037ull;
        ASSERT_TRUE(m_pMode->StartMission(kRunMission));
        ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
        Frames(90);
        m_pMode->CheckProcessObjectEvent(1, 1);
        m_pMode->CheckProcessObjectEvent(2, 1);
        ASSERT_TRUE(RunToHub());
        trace = m_Trace;
    }
    EXPECT_EQ(traces[0], traces[1]);
}

}  // namespace

namespace {

// The mission screen on the same mode, without the GUI's windows: what it shows follows the
// mode's states, and its contents are worked out from the demo's mission table.
class MissionScreen : public MissionPlay {
protected:
    void SetUp() override {
        MissionPlay::SetUp();
        if (HasFatalFailure()) return;
        m_pMode->ScreenLink().CreatePanel();
        m_pPanel = m_pMode->ScreenLink().GetPanel();
        ASSERT_NE(m_pPanel, nullptr);
    }
    CMissionPanel* m_pPanel = nullptr;
};

TEST_F(MissionScreen, ThePagesAndTheControlBarFollowTheMission) {
    m_pMode->StepMission();
    EXPECT_EQ(m_pPanel->m_VisibleMask, 0);  // no records yet: the list waits
    m_pMode->ScreenLink().OnMissionRecords(0, nullptr, 0);
    m_pMode->StepMission();
    EXPECT_EQ(m_pPanel->m_VisibleMask, 0x1);
    EXPECT_EQ(CMissionPanel::LastCtrlState(), 1);
    ASSERT_TRUE(m_pMode->StartMission(kRunMission));
    std::vector<int32_t> states;
    ASSERT_TRUE(RunUntil([&] {
        if (states.empty() || states.back() != CMissionPanel::LastCtrlState())
            states.push_back(CMissionPanel::LastCtrlState());
        return m_pMode->m_ProcessState == MISSIONSTATE_RUNNING;
    }));
    EXPECT_EQ(states, (std::vector<int32_t>{1, 4, 5, 6}));
    EXPECT_EQ(m_pPanel->m_CtrlMask, 11);  // pause, stop and guide; no skip while playing
    EXPECT_TRUE(m_pPanel->m_VisibleMask & 0x8);
    m_pMode->CheckProcessObjectEvent(1, 1);
    m_pMode->CheckProcessObjectEvent(2, 1);
    ASSERT_TRUE(RunUntil([&] { return CMissionPanel::LastCtrlState() == 10; }));
    EXPECT_EQ(m_pPanel->m_VisibleMask & 0x10, 0x10);  // the result page
    ASSERT_TRUE(RunToHub());
    ASSERT_TRUE(m_pMode->StartMission(kRunMission));
    ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
    for (int i = 0; i < 3; ++i) m_pMode->CheckProcessSurfaceEvent(OrvoString("walls"), 2);
    ASSERT_TRUE(RunUntil([&] { return CMissionPanel::LastCtrlState() == 11; }));
    EXPECT_EQ(m_pPanel->m_VisibleMask & 0x14, 0x4);  // the failed page, not the result page
}

TEST_F(MissionScreen, TheSayBoxHoldsTheTalkerUntilItCloses) {
    m_pMode->MissionActors().SetTalker(7);
    m_pMode->Say(OrvoWString(u"Kick it!"));
    EXPECT_TRUE(m_pPanel->m_bSayOpen);
    EXPECT_FALSE(m_pMode->m_bInputEnabled);
    EXPECT_TRUE(m_pPanel->m_VisibleMask & 0x80);
    m_pPanel->CloseSay();
    EXPECT_FALSE(m_pPanel->m_bSayOpen);
    EXPECT_TRUE(m_pMode->m_bInputEnabled);
    EXPECT_EQ(m_pMode->m_Talker, -1);
}

TEST_F(MissionScreen, ResultsMedalsAndRewardsAreWorkedOutAsShown) {
    const struct {
        float value;
        int32_t cell;
        const char* text;
    } formats[] = {{6000.0f, 0, "01:00.00"}, {12345.0f, 0, "02:03.45"}, {0.0f, 0, ""}, {0.00000001f, 0, ""},
                   {7.9f, 10, "7"},          {-3.0f, 30, "+3"},         {5.0f, 4, ""}};
    for (const auto& f : formats)
        EXPECT_STREQ(m_pPanel->FormatResult(f.value, f.cell).c_str(), f.text) << f.value << " at " << f.cell;
    MissionInfo timed;
    timed.TYPE = 1;
    timed.GOLD = 30;
    timed.SILVER = 45;
    timed.BRONZE = 60;
    MissionInfo counted;
    counted.GOLD = 10;
    counted.SILVER = 5;
    counted.BRONZE = 3;
    EXPECT_EQ(CMissionPanel::GetMedal(timed, 45.0f), MEDAL_SILVER);
    EXPECT_EQ(CMissionPanel::GetMedal(timed, 61.0f), MEDAL_NONE);
    EXPECT_EQ(CMissionPanel::GetMedal(counted, 10.0f), MEDAL_GOLD);
    EXPECT_EQ(CMissionPanel::GetMedal(counted, 0.0f), MEDAL_NONE);
    EXPECT_STREQ(CMissionPanel::ScaleRewardNumber(OrvoString("300 coins"), 2).c_str(), "150 coins");
    EXPECT_STREQ(CMissionPanel::ScaleRewardNumber(OrvoString("get 300 coins"), 0).c_str(), "get 0 coins");
    EXPECT_STREQ(CMissionPanel::ScaleRewardNumber(OrvoString("a shirt"), 2).c_str(), "a shirt");
    // Reward images by the type word; an item that the item table does not hold leaves the
    // image as it is and no icon scheme is kept for it.
    const struct {
        const char* type;
        int32_t value;
        const char* image;
    } rewards[] = {{"star point", 200, "set:mission_09 image:part"},
                   {"coin", 300, "set:mission_09 image:coin"},
                   {"full star", 1, "set:mission_09 image:star"},
                   {"item", 999999, ""},
                   {"cloth", 999999, ""},
                   {"Coin", 300, "set:Default image:image"}};
    for (const auto& r : rewards)
        EXPECT_EQ(m_pPanel->RewardImageOf(OrvoString(r.type), r.value), r.image) << r.type;
    EXPECT_TRUE(m_pPanel->m_RewardIcons.empty());
    EXPECT_EQ(CMissionPanel::GetListCellWidget(3, 1, "_select"), "gui_mission_list_advance_select3");
    EXPECT_STREQ(CMissionPanel::GetCellName(11).c_str(), "C2");
    EXPECT_EQ(MissionPanel_KindImage(false, true, true, 6, 1), "set:mission_09 image:challenge2_b");
    EXPECT_EQ(MissionPanel_IconImage(false, false, 6, 1), "set:mission_15 image:icon_a_6_g");
}

TEST_F(MissionScreen, AMissionOpensAfterTheOneBeforeItAndSixBasicOnesLetThePlayerLeave) {
    MissionTable& table = *m_pMode->GetMissionTable();
    EXPECT_TRUE(m_pPanel->IsCellAvailable(0, 0));
    EXPECT_FALSE(m_pPanel->IsCellAvailable(1, 0));
    EXPECT_FALSE(m_pPanel->IsCellAvailable(0, 1));  // A2 waits for the last basic one
    EXPECT_EQ(m_pPanel->FindFirstOpenMission(), 0);
    table.m_Missions[0].m_Cleared = true;
    EXPECT_TRUE(m_pPanel->IsCellAvailable(1, 0));
    EXPECT_EQ(m_pPanel->FindFirstOpenMission(), 5);
    m_pPanel->m_SelectedCell = 0;
    EXPECT_EQ(m_pPanel->FindNextMission(), 5);
    EXPECT_FALSE(m_pPanel->CanLeaveMissions());
    for (int32_t id : {5, 10, 15, 20, 25}) table.m_Missions[id].m_Cleared = true;
    EXPECT_TRUE(m_pPanel->CanLeaveMissions());
}

// The demo's list holds a basic and an advanced mission of every kind, each with its record
// and script; the advanced ones open in turn below A2, which opens after G1. The server's
// records of a player who has done the basic ones and A2 to F2 (here a fixture's, as the
// records reply brings them) open G2 as the list is filled.
TEST_F(MissionScreen, EveryKindHasAnAdvancedMissionAndTheRecordsOpenThemInTurn) {
    MissionTable& table = *m_pMode->GetMissionTable();
    for (int32_t row = 0; row < 7; ++row)
        for (int32_t column = 0; column < 2; ++column) {
            const MissionInfo& mission = table.GetMissionByCell(row, column);
            ASSERT_FALSE(Mission_IsNull(mission)) << row << " " << column;
            EXPECT_TRUE(mission.Opened) << mission.MISSIONID;
            EXPECT_EQ(mission.MISSIONID, row * 5 + column);
        }
    for (int32_t row = 0; row < 7; ++row) table.m_Missions[row * 5].m_Cleared = true;
    for (int32_t row = 0; row < 7; ++row) {
        EXPECT_TRUE(m_pPanel->IsCellAvailable(row, 1)) << "row " << row;
        if (row < 6) {
            EXPECT_FALSE(m_pPanel->IsCellAvailable(row + 1, 1)) << "row " << row + 1;
        }
        table.m_Missions[row * 5 + 1].m_Cleared = true;
    }
    for (auto& [id, mission] : table.m_Missions) mission.m_Cleared = false;
    std::vector<uint8_t> records;
    for (int32_t id : {0, 5, 10, 15, 20, 25, 30, 1, 6, 11, 16, 21, 26}) {
        uint8_t entry[20] = {};
        entry[4] = uint8_t(id);
        entry[16] = 1;  // bronze
        records.insert(records.end(), entry, entry + 20);
    }
    m_pMode->ScreenLink().OnMissionRecords(13, records.data(), records.size());
    EXPECT_TRUE(m_pPanel->IsCellAvailable(6, 1)) << "G2";
    EXPECT_EQ(table.GetMissionByCell(5, 1).Medal, MEDAL_BRONZE) << "F2";
    EXPECT_EQ(m_pPanel->FindFirstOpenMission(), 31);
}

}  // namespace

namespace {

// The mission mode's stage built from the demo data as the loading screen builds it, with the
// local player alone on it.
class MissionStage : public MissionPlay {
protected:
    void SetUp() override {
        MissionPlay::SetUp();
        if (HasFatalFailure()) return;
        CMatchSetup& setup = m_pMode->m_Setup;
        setup.m_MapId = 1;
        setup.m_PlayMapId = 1;
        CMatchEntry& entry = setup.m_Players[0];
        entry.m_Slot = 0;
        entry.m_EntryId = 0;
        entry.m_CharacterId = 500;
        setup.m_PlayerCount = 1;
        m_pMode->m_BuildOptions.m_strPlayerModel = OrvoString("player.ovm");
        int calls = 0;
        while (calls < 20 && m_pMode->BuildStage() != -1) ++calls;
        ASSERT_LT(calls, 20);
        ASSERT_NE(m_pMode->m_pStageActors, nullptr);
        ASSERT_NE(m_pMode->GetLocalPlayer(), nullptr);
        ASSERT_NE(m_pMode->GetMissionTable(), nullptr);  // made by the build from the language folder
        ASSERT_NE(m_pMode->ScreenLink().GetPanel(), nullptr);
    }
    // The coach and the process's characters play their scripts in the scene's update.
    void Step() override {
        m_pMode->StepMission();
        if (m_pMode->Scene().m_pScene != nullptr)
            m_pMode->Scene().m_pScene->Update(1.0f / 60.0f, false, true);
    }
};

// A process of several effects keeps each under the world root; one that its scene takes along
// first is forgotten alone, and the next process's effects take the place of those left.
TEST_F(MissionStage, AProcessOfSeveralEffectsKeepsEachAndForgetsOneItsSceneTookAlong) {
    OrvoNode* world = m_pMode->Scene().m_pWorldRoot;
    ASSERT_NE(world, nullptr);
    auto process = [](std::initializer_list<const char*> names) {
        MissionProcessInfo info;
        float x = 0.0f;
        for (const char* name : names) {
            MissionEffectInfo effect;
            effect.Name = OrvoString(name);
            effect.Translate = OrvoVec3(x += 2.0f, 0.0f, 4.0f);
            info.Effects.push_back(effect);
        }
        return info;
    };
    const unsigned before = world->GetChildNum();
    m_pMode->MissionActors().SetUpEffects(process({"eff_mouse_point", "eff_item_start", "eff_get_an_item"}));
    ASSERT_EQ(world->GetChildNum(), before + 3);
    EXPECT_EQ(m_pMode->MissionActors().GetOwnedEffectCount(), 3u);
    // The first one goes with its tree before the process ends.
    delete world->GetChild(before);
    EXPECT_EQ(m_pMode->MissionActors().GetOwnedEffectCount(), 2u);
    EXPECT_EQ(world->GetChildNum(), before + 2);
    m_pMode->MissionActors().SetUpEffects(process({"eff_item_show", "eff_mouse_point"}));
    EXPECT_EQ(m_pMode->MissionActors().GetOwnedEffectCount(), 2u);
    EXPECT_EQ(world->GetChildNum(), before + 2) << "the earlier process's effects went";
    m_pMode->MissionActors().DeleteOwnedEffects();
    EXPECT_EQ(m_pMode->MissionActors().GetOwnedEffectCount(), 0u);
    EXPECT_EQ(world->GetChildNum(), before);
}

TEST_F(MissionStage, AProcessPlacesTheLocalPlayerWithItsValuesAndTheResultPutsItBack) {
    SYSTEMINFO->m_Account.m_SelectedChar = 0;
    CMatchPlayer* local = m_pMode->GetLocalPlayer();
    ASSERT_TRUE(m_pMode->StartMission(kSkillsMission));
    ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
    // The player's node stands at the process's place (its logical position follows with its
    // next step of play).
    EXPECT_NEAR(local->GetNode()->GetWorldMatrix()[3].ToVec3().x, 3.0f, 1e-4);
    CPlayer* player = static_cast<CStageActors*>(m_pMode->m_pStageActors)->FindPlayer(local);
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->GetAttribute(2), 70.0f);  // the process's kick power
    // The process's ultimate is the player's, and its two items are all it holds, used at once
    // from the bars (the mode's two flags).
    EXPECT_EQ(player->GetUAId(), 2001);
    EXPECT_TRUE(m_pMode->Commands().m_bItemRecordApplied);
    EXPECT_TRUE(m_pMode->Commands().m_bSkillRecordApplied);
    ASSERT_EQ(player->GetHeldItemCount(), 2);
    EXPECT_EQ(player->GetHeldItem(0)->m_ItemId, 6001);
    EXPECT_EQ(player->GetHeldItem(1)->m_ItemId, 6002);
    CBall* ball = static_cast<CStageActors*>(m_pMode->m_pStageActors)->m_pBall;
    ASSERT_NE(ball, nullptr);
    EXPECT_FALSE(ball->IsUpdate());  // no ball in this process
    m_pMode->CheckProcessAction(kMissionEventAction, MissionEventRecord{1, 1001});
    m_pMode->CheckProcessAction(kMissionEventAction, MissionEventRecord{1, 2001});
    ASSERT_TRUE(RunToState(MISSIONSTATE_RESULT));
    EXPECT_EQ(m_pMode->m_Medal, MEDAL_GOLD);
    EXPECT_NEAR(local->GetNode()->GetWorldMatrix()[3].ToVec3().x, m_pMode->m_SavedPlace.x, 1e-4);
    ASSERT_TRUE(RunToHub());
    // A process with a ball position puts the ball there.
    ASSERT_TRUE(m_pMode->StartMission(kTargetsMission));
    ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
    EXPECT_TRUE(ball->IsUpdate());
    EXPECT_NEAR(ball->GetWorldMatrix()[3].ToVec3().y, 0.11f, 1e-4);
    EXPECT_EQ(m_pMode->MissionActors().GetOwnedEffectCount(), 1u);  // the process's effect
    // The process's targets are the pitch's training balls, and they run the script it names.
    for (const char* name : {"obj_ball_0", "obj_ball_1"}) {
        const auto* target = dynamic_cast<const CSceneScriptObject*>(m_pMode->FindStageObject(name));
        ASSERT_NE(target, nullptr) << name;
        EXPECT_EQ(target->GetCommands().size(), 7u) << name;  // the script's seven lines
    }
    // After a goal the player stands at the process's place again, not at a kick-off place.
    m_pMode->ResumeAfterGoal();
    EXPECT_NEAR(local->GetNode()->GetWorldMatrix()[3].ToVec3().x, 3.0f, 1e-4);
    EXPECT_TRUE(ball->IsUpdate());
    m_pMode->EndMission();
    EXPECT_EQ(m_pMode->MissionActors().GetOwnedEffectCount(), 0u);
    // A second build after the release makes the table and the screen afresh.
    m_pMode->ReleaseStage();
    EXPECT_EQ(m_pMode->ScreenLink().GetPanel(), nullptr);
    int calls = 0;
    while (calls < 20 && m_pMode->BuildStage() != -1) ++calls;
    EXPECT_NE(m_pMode->ScreenLink().GetPanel(), nullptr);
    EXPECT_NE(m_pMode->GetMissionTable(), nullptr);
}

// What a digit label shows: the glyph of each place in turn, up to the first blank place; empty
// while it is not drawn.
std::string Shown(const CRenderableGroup& label) {
    std::string text;
    for (int i = 0; i < label.Count(); ++i) {
        const Orvo2DRect* rect = label.Rect(i);
        if (rect == nullptr || !rect->IsRender()) return std::string();
        char glyph = 0;
        for (char c : std::string("0123456789/:.")) {
            int32_t pixels[4];
            CRenderableGroup::GlyphRect(c, pixels);
            if (rect->GetTexLeft() == float(pixels[0]) / 256.0f &&
                rect->GetTexTop() == float(pixels[1]) / 256.0f &&
                rect->GetTexRight() == float(pixels[2]) / 256.0f)
                glyph = c;
        }
        if (glyph == 0) break;
        text += glyph;
    }
    return text;
}

// The names of the effects under the mode's screen effect root, in order.
std::vector<std::string> ScreenEffects(MissionMode& mode) {
    std::vector<std::string> names;
    const OrvoNode* root = mode.Scene().m_p2DEffectRoot;
    for (unsigned i = 0; root != nullptr && i < root->GetChildNum(); ++i)
        names.push_back(root->GetChild(i)->GetName().c_str());
    return names;
}

// The counter of the process's goal is drawn on the mode's 2D layer while the process plays
// (its collisions over the ones it asks for), and the result's effects stand in its scene: a
// first gold of the mission with the gold reward's effect (its type is "coin"), then a failure.
TEST_F(MissionStage, TheCounterAndTheResultsEffectsAreDrawnInTheModesScene) {
    const CRenderableGroup* counter = m_pMode->GetStatDisplay();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(Shown(*counter), "") << "hidden at the hub";
    ASSERT_TRUE(m_pMode->StartMission(kRunMission));
    ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
    EXPECT_EQ(Shown(*counter), "0/2");
    ASSERT_NE(counter->Rect(0), nullptr);
    EXPECT_EQ(counter->Rect(0)->GetParent(), m_pMode->Scene().Get2DLayer());
    EXPECT_FLOAT_EQ(counter->Rect(0)->GetLeft(), 650.0f);
    m_pMode->CheckProcessObjectEvent(1, 1);
    EXPECT_EQ(Shown(*counter), "1/2");
    m_pMode->CheckProcessObjectEvent(2, 1);
    ASSERT_TRUE(RunUntil([&] { return m_pMode->m_bResultShown; }));
    EXPECT_EQ(
        ScreenEffects(*m_pMode),
        (std::vector<std::string>{"eff_mission_completed01", "eff_en_mission_gold", "eff_mission_got_star"}));
    ASSERT_TRUE(RunToHub());
    EXPECT_EQ(Shown(*counter), "");
    ASSERT_TRUE(m_pMode->StartMission(kRunMission));
    ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
    for (int i = 0; i < 3; ++i) m_pMode->CheckProcessSurfaceEvent(OrvoString("walls"), 2);
    ASSERT_TRUE(RunUntil([&] { return m_pMode->m_bResultShown; }));
    EXPECT_EQ(ScreenEffects(*m_pMode), (std::vector<std::string>{"eff_mission_failed"}));
}

// A scene object's script finds the mission's coach by any of his spellings, and nothing by a
// name no character has.
TEST_F(MissionStage, TheScenesScriptsFindTheCoachByName) {
    for (const char* name : {"COACH", "Coach", "coach"}) {
        const CMatchActor* coach = m_pMode->FindCharacterByName(name);
        ASSERT_NE(coach, nullptr) << name;
        EXPECT_EQ(coach->GetActorType(), ACTORTYPE_MAP_NPC) << name;
    }
    EXPECT_EQ(m_pMode->FindCharacterByName("nobody"), nullptr);
}

// The player's pause of a playing process stops the world, the camera and the world's effects,
// and going on lets them move again.
TEST_F(MissionStage, APauseHoldsTheWorldTheCameraAndItsEffects) {
    ASSERT_TRUE(m_pMode->StartMission(kRunMission));
    ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
    OrvoNode* world = m_pMode->Scene().m_pWorldRoot;
    OrvoNode* effects = m_pMode->Scene().m_pEffectRoots[0];
    const CMatchCamera* camera = m_pMode->View().GetCurrentCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(m_pMode->PauseMission());
    EXPECT_FALSE(world->IsUpdate());
    EXPECT_FALSE(effects->IsUpdate());
    EXPECT_FALSE(camera->IsUpdate());
    ASSERT_TRUE(m_pMode->ResumeMission());
    EXPECT_TRUE(world->IsUpdate());
    EXPECT_TRUE(effects->IsUpdate());
    EXPECT_TRUE(m_pMode->View().GetCurrentCamera()->IsUpdate());
}

// The result page's reward follows how long the player has been online, as the loading state
// puts it when the match is loaded: whole up to three hours, halved above, nothing above five.
TEST_F(MissionPlay, TheRewardOnTheResultPageFollowsTheOnlineTime) {
    const int32_t fps = 60;
    const struct {
        int32_t onlineFrames;
        int32_t tier;
        const char* reward;
    } cases[] = {{-1, 0, "300 coins"},
                 {10800 * fps, 0, "300 coins"},
                 {10801 * fps, 1, "150 coins"},
                 {18000 * fps, 1, "150 coins"},
                 {18001 * fps, 2, "0 coins"}};
    EXPECT_EQ(m_pMode->ScreenLink().GetOnlineTimeTier(), 0);  // no loading state
    CLoadingState loading;
    const MissionInfo& mission = m_pMode->GetMissionTable()->m_Missions.at(kRunMission);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onlineFrames);
        loading.m_nOnlineTimeTier = LoadingState_OnlineTier(c.onlineFrames, fps);
        EXPECT_EQ(m_pMode->ScreenLink().GetOnlineTimeTier(), c.tier);
        const int32_t divisor = MissionPanel_RewardDivisor(m_pMode->ScreenLink().GetOnlineTimeTier());
        EXPECT_STREQ(CMissionPanel::ScaleRewardNumber(mission.GoldRewardDesc, divisor).c_str(), c.reward);
    }
    EXPECT_EQ(LoadingState_OnlineTier(100000 * fps, 0), 0);  // no frame rate: no tier
}

}  // namespace
