#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/kernel/kernel/KernelFixture.h"
#include "kernel/state.h"

using kerneltest::FatalCaught;

namespace {

// Logs "<name><step letter>" for every callback; ExecCB may be held at its step.
class Logged : public ORVO_CState {
public:
    Logged(const char* name, std::vector<std::string>* log) : m_name(name), m_log(log) {}
    void InitCB() override { Note('I'); }
    void OpenCB() override {
        Note('O');
        ORVO_CState::OpenCB();
    }
    void ExecCB() override {
        Note('E');
        if (!holdExec) ORVO_CState::ExecCB();
    }
    void ShutCB() override {
        Note('S');
        ORVO_CState::ShutCB();
    }
    void ExitCB() override { Note('X'); }
    bool holdExec = false;

private:
    void Note(char step) { m_log->push_back(m_name + step); }
    std::string m_name;
    std::vector<std::string>* m_log;
};

class States : public kerneltest::KernelTest {
protected:
    void SetUp() override { StartKernel(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) CScheduler::GetInstance().Step();
    }
    std::vector<std::string> m_log;
};

TEST_F(States, AStandaloneStatePassesItsStepsAndEndsItsTask) {
    Logged state("A", &m_log);
    ORVO_ScheduleTaskS(E_TASK_FRAME, &state, 1, 0, 1, nullptr);
    Steps(5);
    EXPECT_EQ(m_log, (std::vector<std::string>{"AI", "AO", "AE", "AS", "AX"}));
    EXPECT_EQ(state.CheckStep(), -1);
    EXPECT_EQ(state.GetRefCounter(), 1u);  // still scheduled: it ends its task on the next run
    Steps(1);
    EXPECT_EQ(state.GetRefCounter(), 0u);
}

TEST_F(States, StepMovesAreBounded) {
    Logged state("A", &m_log);
    state.NextStep();
    EXPECT_EQ(state.PriorStep(), -1);  // at step 1
    EXPECT_EQ(state.CheckStep(), 1);
    while (state.GetStep() < ORVO_STATE_RS_EXIT) state.NextStep();
    EXPECT_EQ(state.NextStep(), 5);
    EXPECT_EQ(state.CheckStep(), -1);
    EXPECT_EQ(state.NextStep(), -1);
    state.ResetStep();
    EXPECT_EQ(state.CheckStep(), 0);
}

TEST_F(States, ASerialRunnerRunsOneStateAfterTheOther) {
    ORVO_CStateRunner runner;
    runner.Setup(true);
    Logged a("A", &m_log), b("B", &m_log);
    runner.Register(&a);
    runner.Register(&b);
    ORVO_ScheduleTaskS(E_TASK_FRAME, &runner, 1, 0, 1, nullptr);
    Steps(10);
    EXPECT_EQ(m_log, (std::vector<std::string>{"AI", "AO", "AE", "AS", "AX", "BI", "BO", "BE", "BS", "BX"}));
    EXPECT_EQ(runner.GetStateNum(), 1u);
    Steps(1);  // B is dropped; the empty runner ends its task in the same execution
    EXPECT_EQ(runner.GetStateNum(), 0u);
    EXPECT_EQ(runner.GetRefCounter(), 0u);
    EXPECT_EQ(a.GetStateRunner(), nullptr);
}

TEST_F(States, AParallelRunnerStepsEveryStateOncePerExecution) {
    ORVO_CStateRunner runner;
    runner.Setup(false);
    Logged a("A", &m_log), b("B", &m_log);
    b.holdExec = true;
    runner.Register(&a);
    const unsigned bHandle = runner.Register(&b);
    ORVO_ScheduleTaskS(E_TASK_FRAME, &runner, 1, 0, 1, nullptr);
    Steps(4);
    EXPECT_EQ(m_log, (std::vector<std::string>{"AI", "BI", "AO", "BO", "AE", "BE", "AS", "BE"}));
    m_log.clear();
    Steps(3);  // A exits and is dropped; B holds at its step
    EXPECT_EQ(m_log, (std::vector<std::string>{"AX", "BE", "BE", "BE"}));
    EXPECT_EQ(runner.GetStateNum(), 1u);
    b.TerminateStep();  // ends without its shut and exit callbacks
    m_log.clear();
    Steps(1);
    EXPECT_TRUE(m_log.empty());
    EXPECT_FALSE(runner.Delete(bHandle));  // already dropped
    EXPECT_EQ(runner.GetRefCounter(), 0u);
}

TEST_F(States, RunnerRegistrationAndItsSerialFlag) {
    ORVO_CStateRunner runner;
    EXPECT_EQ(runner.Register(nullptr), ORVO_INVALID_INDEX_VALUE);
    runner.SetEnabledSerialState(true);
    Logged a("A", &m_log), b("B", &m_log);
    runner.Register(&a);  // attaches its list but keeps the serial flag set before
    runner.Register(&b);
    runner.Setup(false);  // too late: the runner is set up already
    EXPECT_TRUE(runner.IsSerial());
    runner.Execute(0, 0, nullptr);
    EXPECT_EQ(m_log, (std::vector<std::string>{"AI"}));
    EXPECT_FALSE(runner.Delete(ORVO_INVALID_INDEX_VALUE));
    runner.Clear();
    EXPECT_EQ(a.GetStateRunner(), nullptr);

    // A runner with nothing to run ends its own task at once.
    ORVO_CStateRunner empty;
    ORVO_ScheduleTaskS(E_TASK_FRAME, &empty, 0, 0, 1, nullptr);
    Steps(1);
    EXPECT_EQ(empty.GetRefCounter(), 0u);
}

TEST_F(States, AFinishedStateOfARunnerMustNotBeExecutedDirectly) {
    ORVO_CStateRunner runner;
    Logged a("A", &m_log);
    runner.Register(&a);
    a.TerminateStep();
    EXPECT_THROW(a.Execute(0, 0, nullptr), FatalCaught);
    runner.Clear();
}

}  // namespace
