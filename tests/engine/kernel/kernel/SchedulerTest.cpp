/*
 * Runs the kernel's scheduler on a clock the tests move by hand and checks when tasks run, when
 * they end and who still holds them. A test schedules a recording task, advances the clock if time
 * matters, steps the scheduler, then compares the recorded runs and final calls with exact
 * expectations. Tasks are mostly locals, so each must have left its time and frame slots before
 * its scope closes, which is why several tests end with a terminate call. Schedules with a
 * duration of 0 have no end of their own and rely on that call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/kernel/kernel/KernelFixture.h"
#include "kernel/scheduler.h"

using kerneltest::Abandon;
using kerneltest::CountingScriptHost;
using kerneltest::FatalCaught;

namespace {

// Records the time of every run; an optional action runs inside Execute.
class Recorder : public ORVO_CTask {
public:
    explicit Recorder(uint32_t id = 1, const char* name = "Recorder") : ORVO_CTask(id, name) {}
    void Initial() override { ++initials; }
    unsigned Execute(unsigned handle, unsigned time, void* data) override {
        runs.push_back(time);
        lastHandle = handle;
        lastData = data;
        // The run is recorded first, so an action that looks at runs.size() already counts the run
        // it is called from.
        if (action) action();
        return 0;
    }
    void Final() override { ++finals; }

    std::vector<unsigned> runs;
    unsigned lastHandle = 0;
    void* lastData = nullptr;
    int initials = 0;
    int finals = 0;
    std::function<void()> action;
};

class Scheduler : public kerneltest::KernelTest {
protected:
    void SetUp() override { StartKernel(); }
    // Steps the scheduler every millisecond step until the clock passed the given span.
    void StepFor(unsigned ms, unsigned stepMs = 1) {
        // The clock moves before each step, so the first step sees stepMs, not the starting time.
        // StepFor(7000, 10) makes 700 steps.
        for (unsigned t = 0; t < ms; t += stepMs) {
            AdvanceMs(stepMs);
            CScheduler::GetInstance().Step();
        }
    }
    void Step() { CScheduler::GetInstance().Step(); }
    unsigned Now() { return CScheduler::GetInstance().GetClock().GetCurrentTime(); }
};

// The sixth due point lies at base + 5000. Durations of 5000 and 5001 end without running it, and
// 5002 is the first that includes it.
TEST_F(Scheduler, TimeTasksRunAtTheirDuePointsUntilTheirDurationEnds) {
    struct Case {
        unsigned duration;
        size_t runs;
    };
    for (const Case& c : {Case{5000, 5}, Case{5001, 5}, Case{5002, 6}}) {
        Recorder task;
        // The clock is not reset between the cases, so due times are counted from the moment of
        // scheduling.
        const unsigned base = Now();
        ORVO_ScheduleTaskS(E_TASK_TIME, &task, 0, c.duration, 1000, &task);
        // 7000 ms goes well past the last possible due point, so a run too many would be recorded
        // as well.
        StepFor(7000, 10);
        ASSERT_EQ(task.runs.size(), c.runs) << "duration " << c.duration;
        for (size_t i = 0; i < task.runs.size(); ++i) EXPECT_EQ(task.runs[i], base + 1000 * i);
        EXPECT_EQ(task.lastData, &task);
        EXPECT_EQ(task.initials, 1);
        EXPECT_EQ(task.finals, 1);
        EXPECT_EQ(task.GetRefCounter(), 0u);
        EXPECT_EQ(task.GetSelfHandle(), 0u);
    }
}

TEST_F(Scheduler, OneShotTasksRunOnceEvenWhenDueAtZero) {
    // The clock and the frame counter both read 0 right after the start.
    ASSERT_EQ(Now(), 0u);
    Recorder atTime, atFrame, later;
    ORVO_ScheduleTaskS(E_TASK_TIME, &atTime, 0, 1, 1, nullptr);
    ORVO_ScheduleTaskS(E_TASK_FRAME, &atFrame, 0, 1, 1, nullptr);
    // Duration 1 with interval 1 gives a single run. Steps of 1 ms let this one fall due at
    // exactly 600.
    ORVO_ScheduleTaskS(E_TASK_TIME, &later, 600, 1, 1, nullptr);
    StepFor(1000);
    EXPECT_EQ(atTime.runs.size(), 1u);
    EXPECT_EQ(atFrame.runs.size(), 1u);
    ASSERT_EQ(later.runs.size(), 1u);
    EXPECT_EQ(later.runs[0], 600u);
    EXPECT_EQ(atTime.finals + atFrame.finals + later.finals, 3);
    EXPECT_EQ(ORVO_GetWaitingTimeTaskNum() + ORVO_GetWaitingFrameTaskNum(), 0u);
}

TEST_F(Scheduler, LateStepsCatchUpMissedTimeDuePoints) {
    Recorder task;
    ORVO_ScheduleTaskS(E_TASK_TIME, &task, 0, 0, 1000, nullptr);
    Step();
    ASSERT_EQ(task.runs.size(), 1u);
    AdvanceMs(5000);  // the logic frames stalled
    // One step makes up all five missed points, and each run receives its own due time rather than
    // the current 5000.
    Step();
    EXPECT_EQ(task.runs, (std::vector<unsigned>{0, 1000, 2000, 3000, 4000, 5000}));
    ORVO_TerminateTask(task.GetSelfHandle(), true);
}

TEST_F(Scheduler, FrameTasksRunOncePerFrameAndJoinTheStepTheyAreScheduledIn) {
    Recorder every, joined;
    every.action = [&] {
        // The size equals 2 during one run only, so joined is scheduled once. That second run is
        // the catch-up's second half, inside the first of the three steps, hence joined's 3 runs.
        if (every.runs.size() == 2) ORVO_ScheduleTaskS(E_TASK_FRAME, &joined, 0, 0, 1, nullptr);
    };
    Step();  // frame 1: scheduled now, from the next step on
    ORVO_ScheduleTaskS(E_TASK_FRAME, &every, 0, 0, 1, nullptr);
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(every.runs.size(), 4u);   // scheduled at frame 1, which had passed: caught up once
    EXPECT_EQ(joined.runs.size(), 3u);  // from the step that scheduled it on
    ORVO_TerminateFrameTask();
    EXPECT_EQ(every.finals + joined.finals, 2);
}

TEST_F(Scheduler, PauseEitherPostponesOrLetsTheScheduleRunOut) {
    Recorder postponed, runsOut;
    const unsigned a = ORVO_ScheduleTaskS(E_TASK_TIME, &postponed, 0, 3000, 1000, nullptr);
    const unsigned b = ORVO_ScheduleTaskS(E_TASK_TIME, &runsOut, 0, 3000, 1000, nullptr);
    StepFor(10, 10);
    // Both tasks have run once, at 0. With false the remaining schedule moves by the time spent
    // paused: from 10 to 3010 is 3000 ms, so the points 1000 and 2000 become 4000 and 5000. With
    // true the points pass unused and the end stays where it was.
    ORVO_PauseTask(a, false);
    EXPECT_TRUE(runsOut.Pause(true));
    EXPECT_EQ(postponed.GetStatus(), E_TASK_PAUSE);
    StepFor(3000, 10);
    EXPECT_EQ(runsOut.finals, 1);  // the schedule ran out while it was paused
    EXPECT_EQ(runsOut.runs.size(), 1u);
    ORVO_ResumeTask(a);
    StepFor(3000, 10);
    EXPECT_EQ(postponed.runs, (std::vector<unsigned>{0, 4000, 5000}));  // shifted by the pause
    EXPECT_EQ(postponed.finals, 1);
    EXPECT_FALSE(ORVO_ResumeTask(0));
    EXPECT_FALSE(ORVO_PauseTask(0, true));
    (void)b;
}

TEST_F(Scheduler, TerminationAtTheNextDuePointOrAtOnce) {
    Recorder self;
    // Terminate(false) is allowed from inside Execute: the current run finishes, and the slot ends
    // at its next due point without another run.
    self.action = [&] { self.Terminate(false); };
    ORVO_ScheduleTaskS(E_TASK_FRAME, &self, 0, 0, 1, nullptr);
    Step();
    Step();
    EXPECT_EQ(self.runs.size(), 1u);
    EXPECT_EQ(self.finals, 1);

    Recorder waiting;
    const unsigned handle = ORVO_ScheduleTaskS(E_TASK_TIME, &waiting, 500, 0, 1, nullptr);
    EXPECT_TRUE(ORVO_TerminateTask(handle, true));
    // Final is called even though the task never reached its first due point.
    EXPECT_EQ(waiting.finals, 1);
    EXPECT_FALSE(ORVO_TerminateTask(handle, true));  // the slot is free now
    EXPECT_FALSE(ORVO_TerminateTask(0, false));

    // A slot being executed is not waiting: terminating it at once is fatal.
    Recorder* rude = Abandon<Recorder>();
    // The fatal error leaves Step while the slot is still in use, so rude cannot be a local:
    // destroying a task that is still scheduled ends the process.
    rude->action = [rude] { rude->Terminate(true); };
    ORVO_ScheduleTaskS(E_TASK_FRAME, rude, 0, 1, 1, nullptr);
    EXPECT_THROW(Step(), FatalCaught);
}

TEST_F(Scheduler, ATaskScheduledTwiceCountsBothSlots) {
    Recorder task;
    const unsigned first = ORVO_ScheduleTaskS(E_TASK_TIME, &task, 100, 1, 1, nullptr);
    const unsigned second = ORVO_ScheduleTaskS(E_TASK_TIME, &task, 5000, 1, 1, nullptr);
    EXPECT_EQ(task.GetRefCounter(), 2u);
    // With several slots, the task's own handle names the one scheduled last.
    EXPECT_EQ(task.GetSelfHandle(), second);
    ORVO_TerminateTask(second, true);
    // The task's own handle goes back to the slot it still has, never to a released one.
    EXPECT_EQ(task.GetSelfHandle(), first);
    Recorder other;
    // This task may be given the slot just released. If the first task still kept the old handle,
    // its Terminate would end this one instead.
    ORVO_ScheduleTaskS(E_TASK_TIME, &other, 10000, 0, 1, nullptr);
    EXPECT_TRUE(task.Terminate(true));
    EXPECT_EQ(other.finals, 0);
    EXPECT_EQ(task.GetRefCounter(), 0u);
    ORVO_TerminateTimeTask();
}

TEST_F(Scheduler, DisabledKindsAdvanceWithoutRunning) {
    Recorder task;
    // Frame 2 passes while the kind is disabled and is not made up later, unlike the points missed
    // by a late step. Only frame 3 runs, and the fourth step leaves the schedule ended.
    ORVO_ScheduleTaskS(E_TASK_FRAME, &task, 2, 3, 1, nullptr);  // due at frames 2 and 3
    ORVO_SetFrameTaskActive(false);
    Step();
    Step();
    ORVO_SetFrameTaskActive(true);
    Step();
    Step();
    EXPECT_EQ(task.runs.size(), 1u);
    EXPECT_EQ(task.finals, 1);
}

TEST_F(Scheduler, SlotsRunOutQuietlyButTheRenderSlotStays) {
    Recorder task;
    // One task may fill every slot. Each slot counts as a reference and brings its own Final,
    // which the last check adds up.
    for (unsigned i = 0; i < ORVO_TASK_SLOT_NUM; ++i)
        ASSERT_NE(ORVO_ScheduleTaskS(E_TASK_TIME, &task, 1000, 0, 1, nullptr), 0u);
    EXPECT_EQ(ORVO_ScheduleTaskS(E_TASK_FRAME, &task, 0, 0, 1, nullptr), 0u);
    EXPECT_EQ(ORVO_ScheduleTaskS(E_TASK_TIME, nullptr, 0, 0, 1, nullptr), 0u);
    EXPECT_EQ(ORVO_ScheduleTaskS(E_TASK_TIME, &task, 0, 0, 0, nullptr), 0u);

    Recorder render;
    // The render task is accepted although no time or frame slot is left. Ending it through its
    // handle is fatal, not a quiet false.
    const unsigned renderHandle = ORVO_ScheduleTaskS(E_TASK_RENDER, &render, 0, 0, 1, nullptr);
    EXPECT_NE(renderHandle, 0u);
    EXPECT_EQ(render.GetRefCounter(), 0u);  // the render slot counts nothing
    CScheduler::GetInstance().ExecuteRender();
    EXPECT_EQ(render.lastHandle, renderHandle);
    EXPECT_THROW(ORVO_TerminateTask(renderHandle, true), FatalCaught);
    ORVO_TerminateTimeTask();
    EXPECT_EQ(task.finals, static_cast<int>(ORVO_TASK_SLOT_NUM));
}

TEST_F(Scheduler, SlotScriptDataHoldsOneReference) {
    PyObject* object = CountingScriptHost::Object(4);
    Recorder task;
    const unsigned handle = ORVO_ScheduleTask(E_TASK_TIME, &task, 100, 0, 1, nullptr, object);
    EXPECT_EQ(m_script.refs[object], 1);
    PyObject* read = task.GetPyObjectData();
    EXPECT_EQ(read, object);
    EXPECT_EQ(m_script.refs[object], 2);  // a new reference for the reader
    // Handle 0 names no slot, and the reader gets the None object rather than a null pointer.
    EXPECT_EQ(ORVO_GetTaskPyObjectData(0), CountingScriptHost::None());
    ORVO_TerminateTask(handle, true);
    // Ending the slot gives back its own reference, and the one left belongs to the reader above.
    EXPECT_EQ(m_script.refs[object], 1);
}

TEST_F(Scheduler, ExceptionsAreReportedWithTheTaskAndPassedOn) {
    // The slot stays in use after the exception, so the task can never be destroyed.
    Recorder& task = *Abandon<Recorder>(42, "Thrower");
    task.action = [] { throw std::runtime_error("task failed"); };
    ORVO_ScheduleTaskS(E_TASK_TIME, &task, 0, 1, 1, nullptr);
    // The scheduler reports the task's id and name, then lets the same exception through to the
    // caller of Step.
    EXPECT_THROW(Step(), std::runtime_error);
    EXPECT_TRUE(m_reports.Contains("ORVO: ExecuteTimeTask Exception [42][Thrower]\n"));
    EXPECT_EQ(m_script.errorChecks, 1);
}

TEST_F(Scheduler, ATaskStillScheduledCannotBeDestroyed) {
    // The block runs in a child process, so neither the cleared handler nor the slot left in use
    // reaches the other tests. The handler is cleared because the fixture's turns fatal errors
    // into exceptions, while here the process itself has to end.
    EXPECT_DEATH(
        {
            platform::SetFatalErrorHandler(nullptr);
            auto* task = new Recorder;
            ORVO_ScheduleTaskS(E_TASK_TIME, task, 1000, 0, 1, nullptr);
            delete task;
        },
        "");
}

}  // namespace
