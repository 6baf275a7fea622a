#pragma once

// States and state runners: tasks that step through a life of five steps.
//
// A state runs one step callback per execution: InitCB, then OpenCB, ExecCB and ShutCB for as
// long as each leaves the step unchanged (the base callbacks advance it), then ExitCB, after
// which it is finished. A standalone state, scheduled as a task by its owner, ends its task on
// the first execution after it finished. A runner is a task that owns an ordered list of
// states and executes either only the first unfinished one (serial) or every unfinished one
// (parallel), drops the finished ones, and ends its own task once its list is empty.

#include <cstdint>

#include "common/LinkList.h"
#include "kernel/scheduler.h"

enum ORVO_EStateRunStep {
    ORVO_STATE_RS_INIT = 0,
    ORVO_STATE_RS_OPEN = 1,
    ORVO_STATE_RS_EXEC = 2,
    ORVO_STATE_RS_SHUT = 3,
    ORVO_STATE_RS_EXIT = 4,
};
constexpr int ORVO_STATE_RS_FINISHED = 5;

class ORVO_CStateRunner;

class ORVO_KERNEL_EXPORT ORVO_CState : public ORVO_CTask {
public:
    ORVO_CState();
    ORVO_CState(const ORVO_CState& other) = default;

    unsigned Execute(unsigned handle, unsigned time, void* data) override;
    virtual void InitCB() {}
    virtual void OpenCB() { Advance(); }
    virtual void ExecCB() { Advance(); }
    virtual void ShutCB() { Advance(); }
    virtual void ExitCB() {}

    int CheckStep() const { return m_nStep < ORVO_STATE_RS_FINISHED ? m_nStep : -1; }
    int NextStep();
    int PriorStep();
    void ResetStep() { m_nStep = ORVO_STATE_RS_INIT; }
    void TerminateStep() { m_nStep = ORVO_STATE_RS_FINISHED; }
    int GetStep() const { return m_nStep; }
    void SetActive(bool active) { m_bActive = active; }
    bool IsActive() const { return m_bActive; }
    unsigned GetId() const { return m_nExecId; }
    unsigned GetTime() const { return m_nTime; }
    void* GetData() const { return m_pData; }
    ORVO_CStateRunner* GetStateRunner() const { return m_pRunner; }

private:
    friend class ORVO_CStateRunner;
    void Advance() {
        if (m_nStep < ORVO_STATE_RS_FINISHED) ++m_nStep;
    }
    void Run();
    bool IsFinished() const { return m_nStep < 0 || m_nStep > ORVO_STATE_RS_EXIT; }

    bool m_bActive;
    int32_t m_nStep;
    uint32_t m_nExecId;
    uint32_t m_nTime;
    void* m_pData;
    ORVO_CStateRunner* m_pRunner;
};

class ORVO_KERNEL_EXPORT ORVO_CStateRunner : public ORVO_CTask {
public:
    ORVO_CStateRunner();
    ~ORVO_CStateRunner() override;
    ORVO_CStateRunner(const ORVO_CStateRunner&) = delete;
    ORVO_CStateRunner& operator=(const ORVO_CStateRunner&) = delete;

    void Setup(bool serial);
    void SetEnabledSerialState(bool serial) { m_bSerial = serial; }
    bool IsSerial() const { return m_bSerial; }
    unsigned Register(ORVO_CState* state);
    bool Delete(unsigned handle);
    void Clear();
    unsigned GetStateNum() const { return m_pStates->GetCount(); }
    unsigned Execute(unsigned handle, unsigned time, void* data) override;

private:
    void Attach();
    void RunSerialState(unsigned handle, unsigned time, void* data);
    void RunParallelState(unsigned handle, unsigned time, void* data);

    bool m_bSetUp;
    CLinkList* m_pStates;
    bool m_bSerial;
};
