/*
 * Tests conditional breakpoints that pause the main loop, and the console that sets them and runs
 * typed Python code. Lines are typed into a scripted source, and one run of the code buffers
 * carries them to the console. Checks after a callback then evaluate the conditions, and the tests
 * read the reports, the slots and the pause state. Breakpoints are typed with numbers from 1 but
 * kept in slots from 0, so ":bp 1" concerns slot 0.
 */
#include "engine/kernel/kernel/PythonFixture.h"
// (the interpreter's header comes first, as it asks)

#include <string>

#include "kernel/FrameController.h"
#include "kernel/FrmCondBrkPt.h"
#include "kernel/event.h"
#include "kernel/framework.h"

using kerneltest::FatalCaught;
using kerneltest::PythonKernelTest;

namespace {

class FrmCondBrkPtTest : public PythonKernelTest {
protected:
    // Queues one line and runs the code buffers once. Some steps need a further run before their
    // result shows, which the tests ask for themselves.
    void Type(const std::string& line) {
        m_lines.lines.push_back(line);
        KernelScriptHost().RunCodeBuffers();
    }
    bool Paused() const { return CFrameController::GetInstance().IsPaused(); }
    // Advances the clock by a frame and pumps once: a logic frame begins.
    void BeginFrame() {
        AdvanceFrame();
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_EQ(ORVO_PumpSystemMessage(), E_PSMR_IDLE);
    }
    // The clock counts in microseconds: 20 ms is more than the 16.67 ms period, so exactly one
    // more frame comes due.
    void AdvanceFrame() { m_clock.Advance(20000); }
};

TEST_F(FrmCondBrkPtTest, ABreakpointFiresOncePerFrameAfterTheCallbackThatSeesItTrue) {
    ASSERT_TRUE(Run("counter = 0"));
    Type(":bp 1 keep counter >= 2");
    EXPECT_TRUE(Saw("ORVO: Add FCBP No.0(counter >= 2)\n"));
    EXPECT_TRUE(KernelGetFrmCBPSlot(0).set);
    EXPECT_TRUE(KernelHasFrmCBPTasks());

    CheckFrmCBPAfterCall("ORVO_CApp::EventProc");
    EXPECT_FALSE(Saw("Check FCBP"));
    EXPECT_FALSE(Paused());

    ASSERT_TRUE(Run("counter = 2"));
    // The counter is now 2, so the condition holds at this call. The label's arguments are
    // formatted into the report, which names the callback that ran just before the check.
    CheckFrmCBPAfterCall("ORVO_COnBasicEvent::OnBasicEvent [%d][%s]", 4, "pad");
    EXPECT_TRUE(Saw("PYTHON: pause main loop by FCBP[1]\n"));
    EXPECT_TRUE(Saw("Check FCBP[1] after calling - ORVO_COnBasicEvent::OnBasicEvent [4][pad]\n"));
    EXPECT_TRUE(Paused());
    EXPECT_EQ(KernelGetFrmCBPHits(0), 1u);

    // Not again in the same frame; again in the next one, named after its first callback.
    m_reports.Clear();
    CheckFrmCBPAfterCall("ORVO_CApp::FrameRoutine");
    EXPECT_FALSE(Saw("Check FCBP"));
    ORVO_SetMainLoopPause(false);
    BeginFrame();
    EXPECT_TRUE(Saw("Check FCBP[1] after calling - FrameController::BeginFrame\n"));
    EXPECT_TRUE(Paused());

    // While paused, no frame begins and typed code still runs; ":trace" lets one frame through.
    m_reports.Clear();
    AdvanceFrame();
    EXPECT_EQ(ORVO_PumpSystemMessage(), E_PSMR_PAUSE);
    Type("counter = 0");
    KernelScriptHost().RunCodeBuffers();
    Type(":send");
    EXPECT_EQ(Repr("counter"), "0");
    EXPECT_TRUE(Saw("RC: The code buffer has been committed.\n"));
    Type(":trace");
    BeginFrame();
    // The counter was set to 0 during the pause, so the frame let through finds the condition
    // false.
    EXPECT_FALSE(Saw("Check FCBP"));

    m_reports.Clear();
    // A number without a condition deletes the breakpoint that is set there.
    Type(":bp 1");
    EXPECT_TRUE(Saw("ORVO: Delete FCBP No.0\n"));
    EXPECT_FALSE(KernelGetFrmCBPSlot(0).set);
    EXPECT_FALSE(KernelHasFrmCBPTasks());
}

TEST_F(FrmCondBrkPtTest, ADeleteWhenTrueBreakpointFiresOnceAndFreesItsSlot) {
    ASSERT_TRUE(Run("hits = 0\ndef bump():\n    global hits\n    hits += 1\n    return True\n"));
    Type(":bp 3 once bump()");
    // Adding evaluates the condition once.
    EXPECT_EQ(Repr("hits"), "1");
    CheckFrmCBPAfterCall("TimeTask::Execute [%d][%s]", 1, "clock");
    EXPECT_TRUE(Saw("Check FCBP[3] after calling - TimeTask::Execute [1][clock]\n"));
    EXPECT_FALSE(KernelGetFrmCBPSlot(2).set);
    EXPECT_FALSE(KernelHasFrmCBPTasks());
    // Forgets the hits, so the once-per-frame rule cannot be what keeps the next check quiet. The
    // counter stays at 2, one evaluation from adding and one from firing, because the breakpoint
    // is gone.
    ClearFrmCBPHits();
    CheckFrmCBPAfterCall("TimeTask::Execute [%d][%s]", 1, "clock");
    EXPECT_EQ(Repr("hits"), "2");
}

TEST_F(FrmCondBrkPtTest, AConditionThatRaisesIsReportedAndTheWalkGoesOn) {
    ASSERT_TRUE(Run("go = False"));
    // Adding evaluates the condition once, and Python computes 1 / 0 just when go is true. With go
    // still False the breakpoint can be added without an error, and it raises later, during the
    // check.
    Type(":bp 1 keep 1 / 0 if go else False");
    Type(":bp 2 keep go");
    ASSERT_TRUE(Run("go = True"));
    m_reports.Clear();
    CheckFrmCBPAfterCall("ORVO_CApp::OnEntry");
    EXPECT_TRUE(Saw("ZeroDivisionError"));
    EXPECT_TRUE(Saw("ORVO: FCBP_Execute Exception [0][Unknown]\n"));
    EXPECT_TRUE(Saw("Check FCBP[2] after calling - ORVO_CApp::OnEntry\n"));
    EXPECT_FALSE(Saw("Check FCBP[1]"));
    EXPECT_TRUE(KernelGetFrmCBPSlot(0).set);
}

TEST_F(FrmCondBrkPtTest, RegistrationMisuseIsFatalAndAnEmptyConditionIsRefused) {
    // Slot 1 is empty, so there is nothing to delete, and without a condition there is nothing to
    // add either.
    Type(":bp 2");
    EXPECT_TRUE(Saw("No condition"));
    EXPECT_FALSE(KernelGetFrmCBPSlot(1).set);
    Type(":bp 9 x");
    EXPECT_TRUE(Saw("RC: breakpoints are numbered 1 to 5.\n"));

    ASSERT_TRUE(Run(
        "ok = ORVO_RegisterCBrkPtTask(g_orvoFrmCBP_4, False)\nnone = ORVO_RegisterCBrkPtTask(None, True)\n"));
    EXPECT_EQ(Repr("ok"), "True");
    EXPECT_EQ(Repr("none"), "False");
    // Registering a task twice, or deleting it twice, is fatal, while None merely returns False
    // and an object of the wrong type raises a Python error that makes Run fail.
    EXPECT_THROW(Run("ORVO_RegisterCBrkPtTask(g_orvoFrmCBP_4, False)"), FatalCaught);
    ASSERT_TRUE(Run("ORVO_DeleteCBrkPtTask(g_orvoFrmCBP_4)"));
    EXPECT_THROW(Run("ORVO_DeleteCBrkPtTask(g_orvoFrmCBP_4)"), FatalCaught);
    EXPECT_FALSE(Run("ORVO_RegisterCBrkPtTask(42, True)"));
    EXPECT_TRUE(Saw("TypeError: an ORVO_CTask is required"));
}

TEST_F(FrmCondBrkPtTest, TheConsoleCommitsLinesAndBlocksAndPostsTheReloadSwitch) {
    // In line mode each line runs as it is typed, so the second line can already use the first
    // one's variable.
    Type(":line");
    Type("line_one = 1");
    EXPECT_TRUE(Saw("RC: [1] \"line_one = 1\"\n"));
    Type("line_two = line_one + 1");
    EXPECT_TRUE(Saw("RC: [2] \"line_two = line_one + 1\"\n"));
    EXPECT_EQ(Repr("line_two"), "2");

    Type(":clear");
    Type(":block");
    // With this set, a block that ran without error is emptied after sending. The two lines run
    // together and give 7 * 2 = 14.
    Type(":autoclear");
    Type("block_value = 7");
    Type("block_value *= 2");
    EXPECT_EQ(KernelGetRuntimeCodeConsole()->GetBlock(), "block_value = 7\nblock_value *= 2\n");
    Type(":send");
    KernelScriptHost().RunCodeBuffers();
    EXPECT_EQ(Repr("block_value"), "14");
    EXPECT_EQ(KernelGetRuntimeCodeConsole()->GetBlock(), "");
    // A failed run keeps the block for mending.
    Type("raise RuntimeError('kept')");
    Type(":send");
    KernelScriptHost().RunCodeBuffers();
    EXPECT_EQ(KernelGetRuntimeCodeConsole()->GetBlock(), "raise RuntimeError('kept')\n");

    // Empties the queue, so that the one event counted below must come from the reload command.
    ORVO_RemoveAllEvent();
    Type(":reload");
    EXPECT_TRUE(KernelGetRuntimeCodeConsole()->IsReloadEmbeddedScript());
    ASSERT_EQ(ORVO_GetQueuedEventCnt(true), 1u);
    const ORVO_UEvent* event = ORVO_GetEvent(false);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->type, E_BE_SYS_DEBUG);
    EXPECT_EQ(event->sysdebug.debug_id, E_SD_RELOAD_EMPY_SCP);
    EXPECT_EQ(event->sysdebug.reg[0], 1);
}

TEST_F(FrmCondBrkPtTest, TheKernelWithoutAConsoleHasNoRuntimeCodeConsoleButItsBreakpoints) {
    ORVO_TerminateSystem();
    ORVO_ReleaseKernelResources();
    ORVO_InitForCppUser();
    ORVO_InitSystem(false, E_CSA_ALL_INFO, false, 800, 600, nullptr);
    EXPECT_EQ(KernelGetRuntimeCodeConsole(), nullptr);
    EXPECT_EQ(KernelGetRuntimeCodeWindow(), nullptr);
    // No condition is given here, yet the check below fires. The True asks for deletion on firing,
    // so the task is gone afterwards while the pause remains.
    ASSERT_TRUE(Run("ORVO_RegisterCBrkPtTask(g_orvoFrmCBP_0, True)"));
    EXPECT_TRUE(KernelHasFrmCBPTasks());
    CheckFrmCBPAfterCall("ORVO_CApp::OnQuit");
    EXPECT_FALSE(KernelHasFrmCBPTasks());
    EXPECT_TRUE(Paused());
}

}  // namespace
