// The timed pieces of a match stepped by the game client frame by frame: the main task's clock
// through the halves, fades, the goal sequence, the combo counter, the clock, the delay, the
// half-time rest and a player's charged action.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/match/MatchTestSupport.h"
#include "match/MatchCamera.h"
#include "match/MatchTasks.h"

namespace {

using matchtest::FakePlayer;
using matchtest::MatchWorld;
using matchtest::TestMode;

class TaskStage : public ::testing::Test {
protected:
    TaskStage() : mode(MODE_NORMAL) {
        SETTINGS->fps = 10;
        SETTINGS->fadeTime = 1;
        SETTINGS->halfTime = 2;
        mode.Scene().m_p2DLayer = &layer;
        mode.Scene().m_p2DEffectRoot = &effects;
        mode.Scene().m_pFrontEffectRoot = &front;
        mode.Scene().m_p2DRoot = &root2D;
        mode.m_Players[0] = &self;
        mode.m_bStageActive = true;
    }
    ~TaskStage() override {
        world.Client().RemoveAllMatchTasks();
        layer.DeleteAllChildren();
        effects.DeleteAllChildren();
        front.DeleteAllChildren();
        root2D.DeleteAllChildren();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Client().StepMatchTasks(true);
    }
    bool Has(const char* name) { return world.Client().FindMatchTask(name) != nullptr; }

    MatchWorld world{MODE_NORMAL};
    TestMode mode;
    OrvoNode layer, effects, front, root2D;
    FakePlayer self{"self"};
};

TEST_F(TaskStage, ABaseTaskStopsOnceAndResumesOnlyWhatItPaused) {
    CMatchTask* task = new CMatchTask(1, "plain");
    EXPECT_FALSE(task->Resume());
    task->Start(5);
    EXPECT_TRUE(task->Pause());
    EXPECT_EQ(task->m_TaskState, CMatchTask::TASK_PAUSED);
    EXPECT_TRUE(task->Resume());
    EXPECT_TRUE(task->Stop(true));
    EXPECT_FALSE(task->Stop(false));
    EXPECT_EQ(task->m_TaskState, CMatchTask::TASK_ENDING);
    Frames(1);
    EXPECT_FALSE(Has("plain"));
}

TEST_F(TaskStage, TheMainTaskRunsTheMatchClockThroughBothHalves) {
    // T 100 frames, halves of 40, red zone 5; the fade takes 1 s (10 frames).
    for (bool halfTime : {true, false}) {
        SCOPED_TRACE(halfTime);
        mode.m_Countdowns.clear();
        mode.m_HalfTimes = mode.m_SecondHalves = 0;
        mode.m_bPlayOnAfterHalf = true;
        mode.Clock().m_MatchPhase = PHASE_PLAYING;
        mode.m_MatchState = 0;
        mode.Clock().m_CurrentPeriod = "First";
        mode.Clock().m_CountDownLimit = 100;
        CMatchTiming timing;
        timing.m_MatchLength = 100;
        timing.m_HalfLength = 40;
        timing.m_RedZoneLength = 5;
        bool alive = true;
        CGameTask* task = new CGameTask(0, "Game", timing, true, halfTime, &alive);
        task->Start(100);
        ASSERT_NE(task->GetComboCounter(), nullptr);
        std::vector<std::string> seen;
        for (int frame = 0; frame < 100; ++frame) {
            Frames(1);
            if (Has("HalfTimeStartFade") && seen.empty())
                seen.push_back("start fade " + std::to_string(task->m_Count));
            if (Has("HalfTimeEndFade") && (seen.empty() || seen.back().rfind("end", 0) != 0))
                seen.push_back("end fade " + std::to_string(task->m_Count));
        }
        // e = T + R - H + 1 = 66 and R + 1 = 6 give the red zones; the half-time fade at
        // e = T - H + 1 = 61 (its end starts the break's count-down of halfTime x fps), the end
        // fade at e = H + F + 1 = 51, the second half at H + 1 = 41.
        EXPECT_EQ(mode.m_Countdowns,
                  halfTime ? (std::vector<int32_t>{5, 20, 5}) : (std::vector<int32_t>{5, 5}));
        EXPECT_EQ(mode.m_SecondHalves, 1);
        if (halfTime) {
            EXPECT_EQ(mode.m_HalfTimes, 1);
            EXPECT_EQ(seen, (std::vector<std::string>{"start fade 60", "end fade 50"}));
        } else {
            EXPECT_EQ(mode.m_HalfTimes, 0);
            EXPECT_TRUE(seen.empty());
        }
        // At e <= 1 the match ends and the task pauses.
        EXPECT_EQ(mode.Clock().m_MatchPhase, PHASE_ENDED);
        EXPECT_EQ(mode.m_MatchState, 4);
        EXPECT_EQ(task->m_TaskState, CMatchTask::TASK_PAUSED);
        task->Stop(false);
        Frames(1);
        EXPECT_FALSE(alive);  // the task's flag is cleared when it goes
        world.Client().RemoveAllMatchTasks();
    }
}

TEST_F(TaskStage, FadesRunTheirWayAndStop) {
    const struct {
        int32_t kind;
        float start;
        int frames;  // until it stops
    } cases[] = {{0, 1.0f, 9}, {1, 0.0f, 9}, {2, 1.0f, 17}, {3, 0.0f, 17}, {4, 1.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Eight frames: steps of 1/8 add up exactly.
        CFadeTask* fade = new CFadeTask(0, "Fade", &layer, c.kind);
        fade->Start(8);
        EXPECT_FLOAT_EQ(fade->GetAlpha(), c.start);
        int frames = 0;
        float lowest = 2.0f, highest = -1.0f;
        while (Has("Fade") && frames < 100) {
            Frames(1);
            ++frames;
            if (Has("Fade")) {
                lowest = std::min(lowest, fade->GetAlpha());
                highest = std::max(highest, fade->GetAlpha());
            }
        }
        // A task that stops in its own step ends that step, which finishes it.
        EXPECT_EQ(frames, c.frames);
        if (c.kind == 2) {
            EXPECT_FLOAT_EQ(lowest, 0.0f);
        }
        if (c.kind == 3) {
            EXPECT_FLOAT_EQ(highest, 1.0f);
        }
    }
    // No cover without a fast processor; a fade of no frames stops at once.
    CFadeTask* instant = new CFadeTask(0, "Instant", &layer, 1);
    EXPECT_EQ(instant->GetCover(), nullptr);
    instant->Start(0);
    Frames(2);
    EXPECT_FALSE(Has("Instant"));
}

TEST_F(TaskStage, TheGoalSequenceTakesItsShotsAndResumesTheMatch) {
    SETTINGS->fps = 10;
    CCeremonyCamera* ceremony = new CCeremonyCamera();
    mode.View().m_Cameras[4] = ceremony;
    mode.View().m_Cameras[0] = new CSideCamera();
    mode.View().SwitchCamera(4, false, 1);
    mode.Clock().m_KickOffTeam = 0;
    mode.Clock().m_MatchPhase = PHASE_PLAYING;
    CGoalTask* goal = new CGoalTask(0, "Goal", 30);
    goal->Start(30);
    EXPECT_FALSE(mode.Commands().m_bSpecialAbilityEnabled);
    // The ceremony holds special actions, the ultimate and items off: the bars' uses queue
    // nothing while it runs, and again once it is over.
    CMatchCommands& commands = mode.Commands();
    commands.m_bFramesRunning = true;
    self.m_FirstItem = 40;
    self.m_FirstItemByte = 5;
    auto useAll = [&] {
        commands.QueueSpecialAction(12, 0);
        commands.QueueUltimateAction();
        return commands.QueueItemUse();
    };
    std::vector<int> shots;
    int steps = 0;
    while (Has("Goal") && steps < 100) {
        EXPECT_EQ(useAll(), 0) << "step " << steps;
        EXPECT_EQ(commands.m_AbilityCount + commands.m_CommandCount + commands.m_ItemCount, 0)
            << "step " << steps;
        Frames(1);
        ++steps;
        if (mode.View().m_CurrentCameraSlot == 4) shots.push_back(ceremony->Shot());
    }
    EXPECT_EQ(useAll(), 5);
    EXPECT_EQ(commands.m_AbilityCount, 1);
    EXPECT_EQ(commands.m_CommandCount, 1) << "the ultimate's command";
    EXPECT_EQ(commands.m_ItemCount, 1);
    // Shots move on at 1.0 and 2.0 seconds; at the end the mode resumes with camera 0 and the
    // kick-off team's ball drawn for one of its players.
    EXPECT_EQ(shots[8], 0);
    EXPECT_EQ(shots[9], 1);
    EXPECT_EQ(shots[18], 1);
    EXPECT_EQ(shots[19], 2);
    EXPECT_EQ(mode.View().m_CurrentCameraSlot, 0);
    EXPECT_TRUE(mode.Commands().m_bSpecialAbilityEnabled);
    EXPECT_TRUE(mode.Commands().m_bItemEnabled);
    ASSERT_EQ(mode.m_KickOffPlayers.size(), 1u);
    EXPECT_EQ(mode.m_KickOffPlayers[0], &self);
    EXPECT_EQ(ceremony->Shot(), 0);
    mode.View().m_pCurrentCamera = nullptr;
    delete mode.View().m_Cameras[0];
    delete ceremony;
    mode.View().m_Cameras[0] = mode.View().m_Cameras[4] = nullptr;
}

TEST_F(TaskStage, TheComboCounterStopsAtTenFadesAndResets) {
    CComboCounter combo(1);
    ASSERT_NE(combo.GetLabel(), nullptr);
    EXPECT_FALSE(combo.GetLabel()->IsRender());
    for (int i = 0; i < 10; ++i) combo.Hit();
    EXPECT_EQ(combo.GetCount(), 10);
    ASSERT_NE(combo.GetNumber(), nullptr);
    EXPECT_TRUE(combo.GetLabel()->IsRender());
    combo.Update(1.0f);
    combo.Hit();  // the eleventh changes nothing, not even the timer
    EXPECT_EQ(combo.GetCount(), 10);
    EXPECT_FLOAT_EQ(combo.GetTimer(), 1.0f);
    combo.Update(5.0f);
    EXPECT_FLOAT_EQ(combo.GetLabel()->GetColor().a, 0.5f);
    combo.Update(1.5f);
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetNumber(), nullptr);
    EXPECT_FALSE(combo.GetLabel()->IsRender());
    // A root destroyed first takes the counter's nodes with it.
    combo.Hit();
    effects.DeleteAllChildren();
    EXPECT_EQ(combo.GetLabel(), nullptr);
    EXPECT_EQ(combo.GetNumber(), nullptr);
}

TEST_F(TaskStage, TheClockCountsDownItsSecondsAndStopsAtZero) {
    CClockLayout layout;
    CClockTask* owner = nullptr;
    CClockTask* clock = new CClockTask(0, "FirstCount", "combo_0_9.png", 0, 25, layout, &owner, true);
    owner = clock;
    clock->Start(25);
    EXPECT_EQ(clock->GetMinutes(), 0);
    EXPECT_EQ(clock->GetSeconds(), 2);
    // Minutes, seconds and hundredths with a separator between each two.
    EXPECT_EQ(layer.GetChildNum(), unsigned(CClockTask::kDigits + CClockTask::kSeparators));
    Frames(6);
    EXPECT_EQ(clock->GetSeconds(), 1);
    Frames(40);
    EXPECT_FALSE(Has("FirstCount"));
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(layer.GetChildNum(), 0u);
    float uv[4];
    CClockTask::DigitRect(7, uv);
    EXPECT_FLOAT_EQ(uv[0], 78.0f / 256.0f);
    EXPECT_FLOAT_EQ(uv[1], 146.0f / 256.0f);
    EXPECT_FLOAT_EQ(uv[3], 186.0f / 256.0f);
}

TEST_F(TaskStage, DelaysRestsAndChargedActionsEndAsTheirConditionsSay) {
    CDelayTask* delay = new CDelayTask(0, "WaitTask", 3);
    delay->Start(3);
    Frames(4);
    EXPECT_EQ(mode.m_Delays, 0);
    Frames(1);
    EXPECT_EQ(mode.m_Delays, 1);

    mode.Commands().m_CommandCount = 2;
    CHalfTimeRestTask* rest = new CHalfTimeRestTask(0, "Rest", "eff_rest");
    rest->Start(2);
    Frames(1);
    EXPECT_EQ(mode.Commands().m_CommandCount, 0);  // nothing is sent during the break
    Frames(3);
    EXPECT_FALSE(Has("Rest"));

    CPlayerActionRecord record;
    record.m_Threshold = 0.5f;
    record.m_Values[0] = 9;
    self.m_Charge = 0.3f;
    CPlayerActionTask* action = new CPlayerActionTask(0, "Charge", record, &self, 0);
    action->Start(0);
    Frames(3);
    EXPECT_TRUE(self.m_ActionRecords.empty());
    self.m_Charge = 0.6f;
    Frames(2);
    ASSERT_EQ(self.m_ActionRecords.size(), 1u);
    EXPECT_EQ(self.m_ActionRecords[0].m_Values[0], 9);
    EXPECT_FALSE(Has("Charge"));
    (new CPlayerActionTask(0, "Nobody", record, nullptr, 0))->Start(0);
    Frames(2);
    EXPECT_FALSE(Has("Nobody"));
}

}  // namespace
