#include "kernel/state.h"

#include "common/Utility.h"

// =============================================================================================
// States

ORVO_CState::ORVO_CState()
    : ORVO_CTask(0, "Unknown"),
      m_bActive(true),
      m_nStep(ORVO_STATE_RS_INIT),
      m_nExecId(0),
      m_nTime(0),
      m_pData(nullptr),
      m_pRunner(nullptr) {}

int ORVO_CState::NextStep() {
    if (m_nStep > ORVO_STATE_RS_EXIT) return -1;
    return ++m_nStep;
}

int ORVO_CState::PriorStep() {
    if (m_nStep < ORVO_STATE_RS_EXEC) return -1;
    return --m_nStep;
}

unsigned ORVO_CState::Execute(unsigned handle, unsigned time, void* data) {
    m_nExecId = handle;
    m_nTime = time;
    m_pData = data;
    if (IsFinished()) {
        if (m_pRunner != nullptr) ORVO_KERNEL_FATAL();
        Terminate(false);
        return 0;
    }
    Run();
    return 0;
}

void ORVO_CState::Run() {
    if (!m_bActive) return;
    switch (m_nStep) {
        case ORVO_STATE_RS_INIT:
            InitCB();
            Advance();
            break;
        case ORVO_STATE_RS_OPEN:
            OpenCB();
            break;
        case ORVO_STATE_RS_EXEC:
            ExecCB();
            break;
        case ORVO_STATE_RS_SHUT:
            ShutCB();
            break;
        case ORVO_STATE_RS_EXIT:
            ExitCB();
            m_nStep = ORVO_STATE_RS_FINISHED;
            break;
        case ORVO_STATE_RS_FINISHED:
            break;
        default:
            ORVO_KERNEL_FATAL();
    }
}

// =============================================================================================
// Runners

ORVO_CStateRunner::ORVO_CStateRunner()
    : ORVO_CTask(0, "Unknown"), m_bSetUp(false), m_pStates(new CLinkList), m_bSerial(false) {
    if (m_pStates == nullptr) ORVO_KERNEL_FATAL();
}

ORVO_CStateRunner::~ORVO_CStateRunner() {
    if (m_bSetUp && GetLinkNodePool() != nullptr) Clear();
    delete m_pStates;
}

void ORVO_CStateRunner::Attach() {
    m_pStates->Attach(GetLinkNodePool());
    m_bSetUp = true;
}

void ORVO_CStateRunner::Setup(bool serial) {
    if (m_bSetUp) return;
    Attach();
    m_bSerial = serial;
}

unsigned ORVO_CStateRunner::Register(ORVO_CState* state) {
    if (!m_bSetUp) Attach();
    if (state == nullptr) return ORVO_INVALID_INDEX_VALUE;
    unsigned handle = ORVO_INVALID_INDEX_VALUE;
    m_pStates->PushBack(state, &handle);
    state->m_pRunner = this;
    state->m_nStep = ORVO_STATE_RS_INIT;
    return handle;
}

bool ORVO_CStateRunner::Delete(unsigned handle) {
    if (handle == ORVO_INVALID_INDEX_VALUE || !m_bSetUp || !m_pStates->IsValidHandle(handle)) return false;
    static_cast<ORVO_CState*>(m_pStates->GetValue(handle))->m_pRunner = nullptr;
    m_pStates->EraseAt(handle, false);
    return true;
}

void ORVO_CStateRunner::Clear() {
    if (!m_bSetUp) return;
    while (!m_pStates->IsEmpty()) {
        ORVO_CState* state = static_cast<ORVO_CState*>(m_pStates->GetHeadValue());
        if (state == nullptr) ORVO_KERNEL_FATAL();
        state->m_pRunner = nullptr;
        m_pStates->Erase(m_pStates->GetHead(), false);
    }
    if (m_pStates->GetCount() != 0) ORVO_KERNEL_FATAL();
}

unsigned ORVO_CStateRunner::Execute(unsigned handle, unsigned time, void* data) {
    if (!m_bSetUp) Attach();
    if (m_bSerial)
        RunSerialState(handle, time, data);
    else
        RunParallelState(handle, time, data);
    if (m_pStates->IsEmpty()) Terminate(false);
    return 0;
}

void ORVO_CStateRunner::RunSerialState(unsigned handle, unsigned time, void* data) {
    while (!m_pStates->IsEmpty()) {
        CLinkNode* node = m_pStates->GetHead();
        ORVO_CState* state = static_cast<ORVO_CState*>(node->GetValue());
        if (state == nullptr) ORVO_KERNEL_FATAL();
        if (!state->IsFinished()) {
            state->Execute(handle, time, data);
            return;
        }
        state->m_pRunner = nullptr;
        m_pStates->Erase(node, false);
    }
}

void ORVO_CStateRunner::RunParallelState(unsigned handle, unsigned time, void* data) {
    CLinkNode* node = m_pStates->First();
    while (node != nullptr) {
        ORVO_CState* state = static_cast<ORVO_CState*>(node->GetValue());
        if (state == nullptr) ORVO_KERNEL_FATAL();
        if (state->IsFinished()) {
            state->m_pRunner = nullptr;
            node = m_pStates->Erase(node, false);
            continue;
        }
        state->Execute(handle, time, data);
        node = m_pStates->Next();
    }
}
