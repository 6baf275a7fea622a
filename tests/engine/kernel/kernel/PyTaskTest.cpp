#include "engine/kernel/kernel/PythonFixture.h"
// (the interpreter's header comes first, as it asks)

#include <string>

#include "kernel/PyEmbedded.h"
#include "kernel/framework.h"
#include "kernel/scheduler.h"

// Tasks that scripts derive from ORVO_CTask, scheduled from the script and run by the kernel's
// scheduler in its service routine.

using kerneltest::PythonKernelTest;

namespace {

class PyTaskTest : public PythonKernelTest {
protected:
    void SetUp() override {
        PythonKernelTest::SetUp();
        ASSERT_TRUE(Run(kTasks)) << m_reports.Text();
    }
    // Logic frames of the service routine, each ms milliseconds after the one before.
    void Frames(int count, unsigned ms = 100) {
        for (int i = 0; i < count; ++i) {
            m_clock.Advance(uint64_t(ms) * 1000);
            ORVO_ServiceRoutine();
        }
    }
    // Runs code and reports what it printed when it raised.
    void Check(const std::string& code) { EXPECT_TRUE(Run(code)) << code << "\n" << m_reports.Text(); }

    // A task that records its runs and calls; its register 0 counts the runs, and an action
    // given to it runs inside Execute.
    static constexpr const char* kTasks =
        "from halm.orvo import *\n"
        "import gc, weakref\n"
        "class Recorder(ORVO_CTask):\n"
        "    def __init__(self, id, name, action=None):\n"
        "        ORVO_CTask.__init__(self, id, name)\n"
        "        self.runs, self.data, self.initials, self.finals = [], [], 0, 0\n"
        "        self.count = self.GetUserReg(0)\n"
        "        self.action = action\n"
        "    def Initial(self):\n"
        "        self.initials += 1\n"
        "    def Execute(self, handle, time, data):\n"
        "        self.runs.append(time)\n"
        "        self.data.append(data)\n"
        "        self.count.u32_v += 1\n"
        "        if self.action: return self.action(self, handle)\n"
        "    def Final(self):\n"
        "        self.finals += 1\n";
};

TEST_F(PyTaskTest, TimeAndFrameTasksRunOnTheKernelsScheduleAndEnd) {
    Check(
        "base = ORVO_GetWaitingTimeTaskNum(), ORVO_GetWaitingFrameTaskNum()\n"
        "timed = Recorder(1, 'timed')\n"
        "framed = Recorder(2, 'framed')\n"
        "th = ORVO_ScheduleTaskS(E_TASK_TIME, timed, 0, 3000, 1000, 1234)\n"
        "fh = ORVO_ScheduleTask(E_TASK_FRAME, framed, 1, 0, 2, None, {'level': 3})\n"
        "assert th and fh and th != fh\n"
        "assert timed.initials == 1 and timed.GetRefCounter() == 1 and timed.GetSelfHandle() == th\n"
        "assert timed.GetStatus() == E_TASK_ACTIVE\n"
        "assert framed.GetPyObjectData() == {'level': 3} and ORVO_GetTaskPyObjectData(fh) == {'level': 3}\n"
        "assert timed.GetPyObjectData() is None\n"
        "assert ORVO_GetWaitingTimeTaskNum() == base[0] + 1\n");
    Frames(40);
    // Every 1000 ms for 3000 ms: three runs at the clock's due times, then the end.
    Check(
        "assert len(timed.runs) == 3, timed.runs\n"
        "assert [t - timed.runs[0] for t in timed.runs] == [0, 1000, 2000]\n"
        "assert timed.data == [1234] * 3\n"
        "assert timed.finals == 1 and timed.GetRefCounter() == 0 and timed.GetSelfHandle() == 0\n"
        "assert timed.GetStatus() == E_TASK_INVALID and timed.count.u32_v == 3\n"
        // From the next frame on, every second frame; the data is None.
        "assert len(framed.runs) == 20 and framed.data[0] is None, framed.runs\n");
    // The registers are the task's own, as native code reads them.
    const CTaskSlot* slot = CScheduler::GetInstance().SlotOf(unsigned(std::stoul(Repr("fh"))));
    ASSERT_NE(slot, nullptr);
    ORVO_CTask* task = slot->m_pTask;
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetUserReg(0)->u32_v, 20u);
    EXPECT_EQ(task->GetName(), std::string("framed"));

    // Paused it skips its due points, resumed it runs again, terminated it ends at the next one.
    Check("assert framed.Pause(False) and framed.GetStatus() == E_TASK_PAUSE\n");
    Frames(4);
    Check("assert len(framed.runs) == 20\nassert ORVO_ResumeTask(fh)\n");
    Frames(4);
    Check(
        "assert len(framed.runs) == 22, framed.runs\n"
        "assert framed.Terminate(False) and framed.GetStatus() == E_TASK_DELETE\n");
    Frames(2);
    Check(
        "assert len(framed.runs) == 22 and framed.finals == 1 and framed.GetSelfHandle() == 0\n"
        "assert ORVO_GetWaitingTimeTaskNum() == base[0] and ORVO_GetWaitingFrameTaskNum() == base[1]\n");
}

TEST_F(PyTaskTest, ATaskEndsItselfAndTheWholeKindsAreControlled) {
    Check(
        "def end_on_third(task, handle):\n"
        "    if len(task.runs) == 3:\n"
        "        assert ORVO_TerminateTask(handle, False)\n"
        "    return 7\n"
        "ending = Recorder(3, 'ending', end_on_third)\n"
        "one = Recorder(4, 'one')\n"
        "two = Recorder(5, 'two')\n"
        "ORVO_ScheduleTaskS(E_TASK_FRAME, ending, 1, 0, 1)\n"
        "ORVO_ScheduleTaskS(E_TASK_FRAME, one, 1, 0, 1)\n"
        "ORVO_ScheduleTaskS(E_TASK_TIME, two, 0, 0, 50)\n"
        "ORVO_ScheduleTaskS(E_TASK_TIME, two, 25, 0, 50)\n"
        "assert two.GetRefCounter() == 2\n");
    Frames(5);
    Check(
        "assert len(ending.runs) == 3 and ending.finals == 1\n"
        "assert len(one.runs) == 5\n"
        "ORVO_SetFrameTaskActive(False)\n"
        "ORVO_PauseTimeTask(True)\n");
    Frames(2);
    Check(
        "assert len(one.runs) == 5, 'disabled frame tasks do not run'\n"
        "paused = len(two.runs)\n"
        "ORVO_SetFrameTaskActive(True)\n"
        "ORVO_ResumeTimeTask()\n");
    Frames(1);
    Check(
        "assert len(one.runs) == 6 and len(two.runs) > paused\n"
        "ORVO_TerminateTimeTask()\n"
        "ORVO_TerminateFrameTask()\n"
        "assert two.finals == 2 and two.GetRefCounter() == 0 and one.finals == 1\n"
        "assert ORVO_GetWaitingTimeTaskNum() == 0 and ORVO_GetWaitingFrameTaskNum() == 0\n");
}

// The script may drop its own reference: a scheduled task lives on in its slots and goes with
// the last of them; a render task lives until another takes its place.
TEST_F(PyTaskTest, TheSchedulerKeepsAScriptsTaskAliveWhileItIsScheduled) {
    Check(
        "t = Recorder(6, 'dropped')\n"
        "dropped = weakref.ref(t)\n"
        "h = ORVO_ScheduleTaskS(E_TASK_FRAME, t, 1, 3, 1)\n"
        "ORVO_ScheduleTaskS(E_TASK_FRAME, t, 1, 5, 1)\n"
        "runs = t.runs\n"
        "del t\n"
        "gc.collect()\n"
        "assert dropped() is not None\n"
        "r = Recorder(7, 'render')\n"
        "rendered = weakref.ref(r)\n"
        "assert ORVO_ScheduleTaskS(E_TASK_RENDER, r, 0, 0, 1)\n"
        "del r\n"
        "gc.collect()\n");
    Frames(3);
    CScheduler::GetInstance().ExecuteRender();
    Check(
        "gc.collect()\n"
        "assert dropped() is not None and dropped().GetRefCounter() == 1 and len(runs) == 5\n"
        "assert rendered() is not None and len(rendered().runs) == 1\n"
        "assert ORVO_ScheduleTaskS(E_TASK_RENDER, Recorder(8, 'next'), 0, 0, 1)\n"
        "gc.collect()\n"
        "assert rendered() is None\n");
    Frames(3);
    Check("gc.collect()\nassert dropped() is None and len(runs) == 6\n");
}

// A host that ends the interpreter while the kernel runs: the script's tasks are released first
// (their Final runs while the interpreter still does), and the frames after go on without them.
TEST_F(PyTaskTest, EndingTheInterpreterReleasesTheScriptsTasksFirst) {
    Check(
        "class Telling(ORVO_CTask):\n"
        "    def Final(self): ORVO_Print('final of %s\\n', self.GetName())\n"
        "ORVO_ScheduleTaskS(E_TASK_FRAME, Telling(30, 'framed'), 1, 0, 1)\n"
        "ORVO_ScheduleTaskS(E_TASK_TIME, Telling(31, 'timed'), 0, 0, 100)\n"
        "ORVO_ScheduleTaskS(E_TASK_RENDER, Telling(32, 'rendered'), 0, 0, 1)\n");
    Frames(2);
    ORVO_TermPython();
    EXPECT_TRUE(Saw("final of framed\n")) << m_reports.Text();
    EXPECT_TRUE(Saw("final of timed\n"));
    EXPECT_EQ(ORVO_GetWaitingFrameTaskNum() + ORVO_GetWaitingTimeTaskNum(), 0u);
    EXPECT_NO_THROW(Frames(2));
    EXPECT_NO_THROW(CScheduler::GetInstance().ExecuteRender());
}

// A script's error is reported the kernel's way (the traceback, then the scheduler's report with
// the task's id and name) and ends that slot; the kernel and the other tasks go on.
TEST_F(PyTaskTest, AScriptsErrorInATaskEndsItsSlotButNeverTheHost) {
    Check(
        "def divide(task, handle):\n"
        "    return 1 // 0\n"
        "def not_a_number(task, handle):\n"
        "    return 'seven'\n"
        "def end_at_once(task, handle):\n"
        "    ORVO_TerminateTask(handle, True)\n"
        "bad_time = Recorder(10, 'bad_time', divide)\n"
        "bad_frame = Recorder(11, 'bad_frame', not_a_number)\n"
        "at_once = Recorder(12, 'at_once', end_at_once)\n"
        "bad_render = Recorder(13, 'bad_render', divide)\n"
        "good = Recorder(14, 'good')\n"
        "ORVO_ScheduleTaskS(E_TASK_TIME, bad_time, 0, 0, 10)\n"
        "ORVO_ScheduleTaskS(E_TASK_FRAME, bad_frame, 1, 0, 1)\n"
        "ORVO_ScheduleTaskS(E_TASK_FRAME, at_once, 1, 0, 1)\n"
        "ORVO_ScheduleTaskS(E_TASK_FRAME, good, 1, 0, 1)\n"
        "ORVO_ScheduleTaskS(E_TASK_RENDER, bad_render, 0, 0, 1)\n");
    m_reports.Clear();
    EXPECT_NO_THROW(Frames(3));
    EXPECT_NO_THROW(CScheduler::GetInstance().ExecuteRender());
    EXPECT_NO_THROW(CScheduler::GetInstance().ExecuteRender());
    EXPECT_TRUE(Saw("ZeroDivisionError")) << m_reports.Text();
    EXPECT_TRUE(Saw("ORVO: ExecuteTimeTask Exception [10][bad_time]\n"));
    EXPECT_TRUE(Saw("TypeError: Execute must return an integer of 32 bits or None"));
    EXPECT_TRUE(Saw("ORVO: ExecuteFrameTask Exception [11][bad_frame]\n"));
    EXPECT_TRUE(Saw("RuntimeError: a task being executed, or the render task, cannot end at once"));
    EXPECT_TRUE(Saw("ORVO: ExecuteFrameTask Exception [12][at_once]\n"));
    EXPECT_TRUE(Saw("ORVO: ExecuteRender Exception [13][bad_render]\n"));
    EXPECT_TRUE(Saw("ORVO: the script's task [11][bad_frame] ends on its error.\n"));
    Check(
        "for task in (bad_time, bad_frame, at_once):\n"
        "    assert len(task.runs) == 1 and task.finals == 1 and task.GetRefCounter() == 0, task.GetName()\n"
        "assert len(bad_render.runs) == 1, 'an ended render task is not called again'\n"
        "assert len(good.runs) == 3\n");

    // Errors in Initial and Final are reported; the scheduling stands.
    Check(
        "class Careless(ORVO_CTask):\n"
        "    def Initial(self): raise ValueError('initial')\n"
        "    def Final(self): raise ValueError('final')\n"
        "careless = Careless(15, 'careless')\n"
        "assert ORVO_ScheduleTaskS(E_TASK_FRAME, careless, 0, 1, 1)\n"
        "assert careless.GetRefCounter() == 1\n");
    Frames(1);
    EXPECT_TRUE(Saw("ValueError: initial"));
    EXPECT_TRUE(Saw("ORVO: ORVO_CTask=>Initial Exception [15][careless]\n"));
    EXPECT_TRUE(Saw("ORVO: ORVO_CTask=>Final Exception [15][careless]\n"));
    Check("assert careless.GetRefCounter() == 0\n");
}

TEST_F(PyTaskTest, BadSchedulingsAreRefusedWithoutTakingASlot) {
    Check(
        "t = Recorder(20, 'spare')\n"
        "def raises(call, kind):\n"
        "    try:\n"
        "        call()\n"
        "    except kind:\n"
        "        return True\n"
        "    return False\n"
        "assert raises(lambda: ORVO_ScheduleTaskS(E_TASK_NONE, t, 0, 0, 1), ValueError)\n"
        "assert raises(lambda: ORVO_ScheduleTaskS(9, t, 0, 0, 1), ValueError)\n"
        "assert raises(lambda: ORVO_ScheduleTaskS(E_TASK_TIME, 'task', 0, 0, 1), TypeError)\n"
        "assert raises(lambda: ORVO_ScheduleTaskS(E_TASK_TIME, t, -1, 0, 1), OverflowError)\n"
        "assert raises(lambda: ORVO_ScheduleTaskS(E_TASK_TIME, t, 2 ** 32, 0, 1), OverflowError)\n"
        "assert raises(lambda: ORVO_ScheduleTaskS(E_TASK_TIME, t, 0, 0, 1, 'data'), TypeError)\n"
        "assert raises(lambda: ORVO_ScheduleTaskS(E_TASK_TIME, ORVO_CTask.__new__(ORVO_CTask), 0, 0, 1),\n"
        "              RuntimeError)\n"
        "assert ORVO_ScheduleTaskS(E_TASK_TIME, None, 0, 0, 1) == 0\n"
        "assert ORVO_ScheduleTaskS(E_TASK_TIME, t, 0, 0, 0) == 0, 'an interval of 0'\n"
        "assert t.GetRefCounter() == 0 and t.initials == 0\n"
        "assert not ORVO_PauseTask(0, True) and not ORVO_ResumeTask(0) and not ORVO_TerminateTask(0, True)\n"
        "assert not ORVO_TerminateTask(4000, False), 'no such slot'\n"
        "assert ORVO_GetTaskPyObjectData(0) is None\n"
        "assert not t.Pause(True) and not t.Resume() and not t.Terminate(True)\n"
        "assert raises(lambda: setattr(__import__('halm.orvo').orvo, 'E_TASK_TIME', 2), AttributeError)\n");
}

// Slots: all 256 in use refuse another time or frame task, the render task still goes.
TEST_F(PyTaskTest, WithEverySlotTakenOnlyTheRenderTaskIsScheduled) {
    Check(
        "free = 256 - ORVO_GetWaitingFrameTaskNum() - ORVO_GetWaitingTimeTaskNum()\n"
        "many = Recorder(21, 'many')\n"
        "handles = [ORVO_ScheduleTaskS(E_TASK_FRAME, many, 100, 0, 1) for i in range(300)]\n"
        "assert len(set(handles) - {0}) == free and handles[free:] == [0] * (300 - free)\n"
        "assert many.GetRefCounter() == free\n"
        "assert ORVO_ScheduleTaskS(E_TASK_RENDER, many, 0, 0, 1)\n"
        "ORVO_TerminateFrameTask()\n"
        "assert many.GetRefCounter() == 0 and many.finals == free\n");
}

}  // namespace
