/*
 * Runs tasks when the scheduler's clock or frame counter reaches their due value. Schedule fills a
 * pool slot and sorts it into the time or frame list; Step takes due slots from the list heads and
 * passes them to ProcessDue, which executes them and then inserts them again or releases them.
 * Pause, Resume and a deferred Terminate just change a slot's status, which takes effect when the
 * slot comes due. The lists and handles refer to one slot array that exists between Start and
 * Stop, so Start must come before any time or frame task is scheduled.
 */
#include "kernel/scheduler.h"

#include <cstring>

#include "kernel/Console.h"
#include "kernel/MessageBox.h"
#include "kernel/PyEmbedded.h"

namespace {

CTaskSlot* g_pSlots = nullptr;
uint32_t g_nSchedulingSerial = 0;
// Pool slots have handles 1 to 256, so the render slot answers to 257.
constexpr unsigned kRenderHandle = ORVO_TASK_SLOT_NUM + 1;

CScheduler& Scheduler() {
    return CScheduler::GetInstance();
}

}  // namespace

// =============================================================================================
// Scripting data

void CPyObj::Set(PyObject* object) {
    // The new reference is taken before the old one is dropped; otherwise setting the object
    // already held could free it.
    if (object != nullptr) KernelScriptHost().IncRef(object);
    if (m_pObject != nullptr) KernelScriptHost().DecRef(m_pObject);
    m_pObject = object;
}

PyObject* CPyObj::Get() const {
    if (m_pObject == nullptr) return KernelScriptHost().NewNoneRef();
    KernelScriptHost().IncRef(m_pObject);
    return m_pObject;
}

PyObject* CPyObj::Take() {
    PyObject* object = m_pObject;
    m_pObject = nullptr;
    return object;
}

// Puts the slot back into its free state, status E_TASK_INVALID. Dropping m_owner may destroy the
// task, whose destructor is fatal while it is scheduled, so ReleaseSlot takes the owner out before
// calling this.
void CTaskSlot::Reset() {
    m_nListHandle = m_nPoolHandle = -1;
    m_nKind = m_nStatus = 0;
    m_pTask = nullptr;
    m_pData = nullptr;
    m_nStart = m_nEnd = m_nInterval = m_nNextDue = 0;
    m_bHasEnd = m_bKeepTime = false;
    m_nSerial = 0;
    m_pyData.Set(nullptr);
    m_owner.Set(nullptr);
}

// =============================================================================================
// Tasks

ORVO_CTask::ORVO_CTask(uint32_t id, const char* name)
    : ORVO_CObject(id, name), m_nRefCounter(0), m_pSelfSlot(nullptr), m_userRegs() {}

// A copy is a new, unscheduled task with the same id, name and registers.
ORVO_CTask::ORVO_CTask(const ORVO_CTask& other)
    : ORVO_CObject(other), m_nRefCounter(0), m_pSelfSlot(nullptr) {
    std::memcpy(m_userRegs, other.m_userRegs, sizeof(m_userRegs));
}

ORVO_CTask::~ORVO_CTask() {
    if (m_nRefCounter != 0 || m_pSelfSlot != nullptr) ORVO_KERNEL_FATAL();
}

// 0 when the task has no slot. A task scheduled several times gets the handle of its latest slot
// in use, so its own Pause, Resume and Terminate reach that slot alone.
unsigned ORVO_CTask::GetSelfHandle() const {
    return m_pSelfSlot != nullptr ? Scheduler().HandleOf(m_pSelfSlot) : 0;
}

ORVO_ETaskStatus ORVO_CTask::GetStatus() const {
    return m_pSelfSlot != nullptr ? static_cast<ORVO_ETaskStatus>(m_pSelfSlot->m_nStatus) : E_TASK_INVALID;
}

ORVO_UData* ORVO_CTask::GetUserReg(unsigned index) {
    return index < ORVO_MAX_CTASK_USER_REG ? &m_userRegs[index] : nullptr;
}

PyObject* ORVO_CTask::GetPyObjectData() const {
    return Scheduler().GetPyObjectData(GetSelfHandle());
}

bool ORVO_CTask::Pause(bool keepTime) {
    return m_pSelfSlot != nullptr && Scheduler().Pause(GetSelfHandle(), keepTime);
}

bool ORVO_CTask::Resume() {
    return m_pSelfSlot != nullptr && Scheduler().Resume(GetSelfHandle());
}

bool ORVO_CTask::Terminate(bool immediately) {
    return m_pSelfSlot != nullptr && Scheduler().Terminate(GetSelfHandle(), immediately);
}

// =============================================================================================
// The clock

CClock::CClock()
    : m_bRunning(true),
      m_nTickCount(0),
      m_nRunningTime(0),
      m_nCurrentTime(0),
      m_nNewTime(0),
      m_nPausedTime(0),
      m_nLastReading(GetTime()) {}

void CClock::ResetClock() {
    Reset();
    m_bRunning = true;
    m_nTickCount = m_nRunningTime = m_nCurrentTime = m_nNewTime = m_nPausedTime = 0;
    m_nLastReading = GetTime();
    if (IsHighResolution())
        ORVO_KERNEL_PRINT("ORVO: find the hardware to support HRPC[%fus][%fns].\n", GetUsPerTick(),
                          GetNsPerTick());
    else
        ORVO_KERNEL_PRINT("ORVO: find the hardware not to support HRPC.\n");
}

// Opens the step's time window: the current time becomes the end of the previous step, the new
// time the end of this one. With a previous end of 100 and 16 ms since the last reading, the
// window is 100 to 116.
void CClock::Tick() {
    ++m_nTickCount;
    const unsigned reading = GetTime();
    m_nRunningTime += reading - m_nLastReading;
    m_nLastReading = reading;
    m_nCurrentTime = m_nNewTime;
    m_nNewTime = m_nRunningTime - m_nPausedTime;
}

// A due value before the current time changes nothing, so tasks do not see time run backwards. In
// a window from 100 to 116, a due value of 105 gives 105 and 90 is ignored.
void CClock::Clamp(unsigned due) {
    if (m_bRunning && due >= m_nCurrentTime) m_nCurrentTime = due < m_nNewTime ? due : m_nNewTime;
}

// =============================================================================================
// The scheduler

CScheduler::CScheduler() : m_pSlotPool(nullptr), m_bFrameTasksEnabled(true), m_bTimeTasksEnabled(true) {}

CScheduler::~CScheduler() {
    if (m_pSlotPool != nullptr) m_pSlotPool->Detach();
    delete m_pSlotPool;
}

unsigned CScheduler::HandleOf(const CTaskSlot* slot) const {
    if (slot == &m_renderSlot) return kRenderHandle;
    return static_cast<unsigned>(slot - g_pSlots) + 1;
}

// Checks the range, not whether the slot is in use: a free slot is returned too, with status
// E_TASK_INVALID for the callers to test.
CTaskSlot* CScheduler::SlotOf(unsigned handle) {
    if (handle == kRenderHandle) return &m_renderSlot;
    if (handle == 0 || handle > ORVO_TASK_SLOT_NUM || g_pSlots == nullptr) return nullptr;
    return &g_pSlots[handle - 1];
}

unsigned CScheduler::Schedule(ORVO_ETaskType type, ORVO_CTask* task, unsigned start, unsigned duration,
                              unsigned interval, void* data, PyObject* object) {
    // An interval of 0 would leave a slot due at the same value after each run, and the loops in
    // Step would not end.
    if (task == nullptr || interval == 0) return 0;
    // The render slot lies outside the pool and the lists. Start and duration are ignored, a new
    // render task replaces the former one, and the task's counter and self slot are not touched.
    if (type == E_TASK_RENDER) {
        m_renderSlot.m_nListHandle = -2;
        m_renderSlot.m_nStatus = E_TASK_ACTIVE;
        m_renderSlot.m_pTask = task;
        m_renderSlot.m_pData = data;
        m_renderSlot.m_pyData.Set(object);
        // The task before may go with its owner here: the slot no longer names it.
        m_renderSlot.m_owner.Set(KernelScriptHost().OwnerOfTask(task));
        task->Initial();
        return kRenderHandle;
    }
    if (m_pSlotPool == nullptr || g_pSlots == nullptr) ORVO_KERNEL_FATAL();
    unsigned poolHandle = 0;
    CLinkNode* node = m_pSlotPool->Acquire(&poolHandle);
    // No slot is free; the task has not been changed yet.
    if (node == nullptr) return 0;
    CTaskSlot* slot = static_cast<CTaskSlot*>(node->GetValue());
    slot->Reset();
    slot->m_nPoolHandle = static_cast<int32_t>(poolHandle);
    slot->m_nStatus = E_TASK_ACTIVE;
    slot->m_pTask = task;
    slot->m_pData = data;
    slot->m_pyData.Set(object);
    slot->m_owner.Set(KernelScriptHost().OwnerOfTask(task));
    slot->m_nSerial = ++g_nSchedulingSerial;

    // start counts from the present time or frame. At frame 50 with start 2, duration 10 and
    // interval 5, the first due value is 52 and the end 61: the task runs at 52 and 57, and 62
    // releases it.
    const unsigned base = type == E_TASK_TIME ? m_clock.GetCurrentTime() : m_clock.GetTickCount();
    slot->m_nStart = base + start;
    slot->m_bHasEnd = duration != 0;
    slot->m_nEnd = slot->m_bHasEnd ? slot->m_nStart + duration - 1 : 0;
    slot->m_nNextDue = slot->m_nStart;
    slot->m_nInterval = interval;
    // WaitingList sends whatever is not E_TASK_TIME to the frame list, so an unknown type is
    // stopped before the slot is inserted.
    if (type != E_TASK_TIME && type != E_TASK_FRAME) ORVO_KERNEL_FATAL();
    slot->m_nKind = type;
    Insert(slot);

    // Counter and self slot are set before Initial, so the task can already ask for its handle and
    // status or pause itself there.
    ++task->m_nRefCounter;
    task->m_pSelfSlot = slot;
    task->Initial();
    return HandleOf(slot);
}

// After the last slot of equal or earlier due value, so equal values keep their order.
void CScheduler::Insert(CTaskSlot* slot) {
    CLinkList& list = WaitingList(slot->m_nKind);
    unsigned handle = 0;
    // The walk goes from the tail to the first slot that is not due later. With 10, 20, 20 and 30
    // waiting, a slot due at 20 goes behind the second 20; null means it becomes the head.
    CLinkNode* after = list.GetTail();
    while (after != nullptr && static_cast<CTaskSlot*>(after->GetValue())->m_nNextDue > slot->m_nNextDue)
        after = after->GetPrev();
    if (list.IsEmpty())
        list.PushBack(slot, &handle);
    else if (after == nullptr)
        list.PushFront(slot, &handle);
    else
        list.Insert(slot, after, false, &handle);
    slot->m_nListHandle = static_cast<int32_t>(handle);
}

// A slot that is still due after being inserted again is picked up by the same loop. When time
// moves from 100 to 130, a slot due at 110 with interval 10 runs at 110, 120 and 130.
void CScheduler::Step() {
    m_clock.Tick();
    while (!m_timeList.IsEmpty() &&
           static_cast<CTaskSlot*>(m_timeList.GetHeadValue())->m_nNextDue <= m_clock.GetNewTime()) {
        // The slot leaves the list before it runs, because Execute may schedule or terminate other
        // tasks and so change the list. The list handle of -1 tells the other methods that the
        // slot is not waiting.
        CTaskSlot* slot = static_cast<CTaskSlot*>(m_timeList.PopFront());
        slot->m_nListHandle = -1;
        m_clock.Clamp(slot->m_nNextDue);
        ProcessDue(slot);
    }
    // Frame tasks, and time tasks they schedule, now see the step's full time instead of the due
    // value of the last time task.
    m_clock.Commit();
    while (!m_frameList.IsEmpty() &&
           static_cast<CTaskSlot*>(m_frameList.GetHeadValue())->m_nNextDue <= m_clock.GetTickCount()) {
        CTaskSlot* slot = static_cast<CTaskSlot*>(m_frameList.PopFront());
        slot->m_nListHandle = -1;
        ProcessDue(slot);
    }
}

// Expects a slot already taken out of its list. When the slot is paused or its type is switched
// off, Execute is skipped but the due value still advances, so missed runs are not made up later.
void CScheduler::ProcessDue(CTaskSlot* slot) {
    const bool time = slot->m_nKind == E_TASK_TIME;
    const bool enabled = time ? m_bTimeTasksEnabled : m_bFrameTasksEnabled;
    ORVO_CTask* task = slot->m_pTask;
    const char* report =
        time ? "ORVO: ExecuteTimeTask Exception [%d][%s]\n" : "ORVO: ExecuteFrameTask Exception [%d][%s]\n";
    if (enabled && slot->m_nStatus == E_TASK_ACTIVE && CallExecute(slot, report)) {
        if (time)
            CheckFrmCBPAfterCall("TimeTask::Execute [%d][%s]", task->GetId(), task->GetName());
        else
            CheckFrmCBPAfterCall("FrameTask::Execute [%d][%s]", task->GetId(), task->GetName());
    }
    // The status is read again here: Execute may have paused or terminated its own slot, and
    // CallExecute marks it after a script's error.
    switch (slot->m_nStatus) {
        case E_TASK_PAUSE:
            // Without keepTime the end moves along with the due value, so a pause uses up none of
            // the duration: due 57 and end 61 with interval 5 become 62 and 66. With keepTime the
            // duration runs on and the slot can end while paused.
            if (!slot->m_bKeepTime) {
                slot->m_nNextDue += slot->m_nInterval;
                if (slot->m_bHasEnd) slot->m_nEnd += slot->m_nInterval;
                Insert(slot);
                return;
            }
            [[fallthrough]];
        case E_TASK_ACTIVE:
            slot->m_nNextDue += slot->m_nInterval;
            // A slot with an end goes back into the list only while its next due value lies below
            // that end.
            if (slot->m_bHasEnd && slot->m_nNextDue >= slot->m_nEnd)
                ReleaseSlot(slot);
            else
                Insert(slot);
            return;
        default:
            ReleaseSlot(slot);
            return;
    }
}

// Calls the slot's Execute; false when a script's error ended it there (reported, the slot to
// be released). Any other exception is reported and passed on.
bool CScheduler::CallExecute(CTaskSlot* slot, const char* report) {
    ORVO_CTask* task = slot->m_pTask;
    try {
        task->Execute(HandleOf(slot), m_clock.GetCurrentTime(), slot->m_pData);
        return true;
    } catch (const CPyEmbeddedException&) {
        ORVO_CheckPyError();
        KernelMessageBox(report, task->GetId(), task->GetName());
        ORVO_KERNEL_PRINT("ORVO: the script's task [%d][%s] ends on its error.\n", task->GetId(),
                          task->GetName());
        // ProcessDue releases a slot with this status. For the render slot it makes ExecuteRender
        // do nothing until a render task is scheduled again.
        slot->m_nStatus = E_TASK_DELETE;
        return false;
    } catch (...) {
        ORVO_CheckPyError();
        KernelMessageBox(report, task->GetId(), task->GetName());
        throw;
    }
}

void CScheduler::ReleaseSlot(CTaskSlot* slot) {
    ORVO_CTask* task = slot->m_pTask;
    // Final runs while the slot is still filled, so its handle, status and scripting data can
    // still be read there.
    task->Final();
    if (task->m_nRefCounter == 0) ORVO_KERNEL_FATAL();
    const int32_t poolHandle = slot->m_nPoolHandle;
    // The owner goes last: with it the task itself may go.
    PyObject* owner = slot->m_owner.Take();
    // This also clears m_pTask, which keeps MakeSelfSlotCurrent from choosing the released slot
    // again.
    slot->Reset();
    m_pSlotPool->Release(static_cast<unsigned>(poolHandle));
    // The counter and self slot are settled before the owner's reference is dropped, because
    // ~ORVO_CTask is fatal while either is still set.
    --task->m_nRefCounter;
    if (task->m_nRefCounter == 0)
        task->m_pSelfSlot = nullptr;
    else if (task->m_pSelfSlot == slot)
        MakeSelfSlotCurrent(task);
    if (owner != nullptr) KernelScriptHost().DecRef(owner);
}

// A task's self slot must never name a released slot (another task may take it): it moves to
// the task's most recent slot still in use.
void CScheduler::MakeSelfSlotCurrent(ORVO_CTask* task) {
    task->m_pSelfSlot = nullptr;
    for (unsigned i = 0; i < ORVO_TASK_SLOT_NUM; ++i) {
        CTaskSlot* slot = &g_pSlots[i];
        if (slot->m_pTask == task &&
            (task->m_pSelfSlot == nullptr || slot->m_nSerial > task->m_pSelfSlot->m_nSerial))
            task->m_pSelfSlot = slot;
    }
}

void CScheduler::ExecuteRender() {
    CTaskSlot& slot = m_renderSlot;
    if (slot.m_nStatus != E_TASK_ACTIVE || slot.m_pTask == nullptr) return;
    CallExecute(&slot, "ORVO: ExecuteRender Exception [%d][%s]\n");
}

// The slot stays in its list; ProcessDue acts on the pause when it comes due. A slot already
// paused keeps its earlier keepTime, and one marked E_TASK_DELETE stays marked. True means that
// the handle is in range.
bool CScheduler::Pause(unsigned handle, bool keepTime) {
    CTaskSlot* slot = SlotOf(handle);
    if (slot == nullptr) return false;
    if (slot->m_nStatus == E_TASK_ACTIVE) {
        slot->m_nStatus = E_TASK_PAUSE;
        slot->m_bKeepTime = keepTime;
    }
    return true;
}

bool CScheduler::Resume(unsigned handle) {
    CTaskSlot* slot = SlotOf(handle);
    if (slot == nullptr) return false;
    if (slot->m_nStatus == E_TASK_PAUSE) slot->m_nStatus = E_TASK_ACTIVE;
    return true;
}

// Without immediately the slot is just marked, and Final follows when it next comes due, up to a
// whole interval later. With it, Final has run before this returns.
bool CScheduler::Terminate(unsigned handle, bool immediately) {
    CTaskSlot* slot = SlotOf(handle);
    if (slot == nullptr) return false;
    const bool wasInvalid = slot->m_nStatus == E_TASK_INVALID;
    if (!wasInvalid) slot->m_nStatus = E_TASK_DELETE;
    if (!immediately) return true;
    if (wasInvalid) return false;
    // A slot being executed has list handle -1 and the render slot -2, so neither may be
    // terminated immediately; a task that ends itself from its Execute passes false.
    if (slot->m_nListHandle < 0) ORVO_KERNEL_FATAL();
    WaitingList(slot->m_nKind).EraseAt(static_cast<unsigned>(slot->m_nListHandle), false);
    slot->m_nListHandle = -1;
    ReleaseSlot(slot);
    return true;
}

PyObject* CScheduler::GetPyObjectData(unsigned handle) {
    CTaskSlot* slot = SlotOf(handle);
    if (slot == nullptr) return KernelScriptHost().NewNoneRef();
    return slot->m_pyData.Get();
}

// A slot whose Execute is running is in no list at that moment, so this does not pause it.
void CScheduler::PauseAll(ORVO_ETaskType type, bool keepTime) {
    CLinkList& list = WaitingList(type);
    for (CLinkNode* node = list.First(); node != nullptr; node = list.Next()) {
        CTaskSlot* slot = static_cast<CTaskSlot*>(node->GetValue());
        if (slot->m_nStatus == E_TASK_ACTIVE) {
            slot->m_nStatus = E_TASK_PAUSE;
            slot->m_bKeepTime = keepTime;
        }
    }
}

void CScheduler::ResumeAll(ORVO_ETaskType type) {
    CLinkList& list = WaitingList(type);
    for (CLinkNode* node = list.First(); node != nullptr; node = list.Next()) {
        CTaskSlot* slot = static_cast<CTaskSlot*>(node->GetValue());
        if (slot->m_nStatus == E_TASK_PAUSE) slot->m_nStatus = E_TASK_ACTIVE;
    }
}

void CScheduler::TerminateAll(ORVO_ETaskType type) {
    CLinkList& list = WaitingList(type);
    // The head is taken anew each time instead of iterating, because a task's Final may schedule
    // or terminate others and change the list.
    while (!list.IsEmpty()) {
        CTaskSlot* slot = static_cast<CTaskSlot*>(list.PopFront());
        slot->m_nListHandle = -1;
        ReleaseSlot(slot);
    }
}

unsigned CScheduler::GetWaitingNum(ORVO_ETaskType type) const {
    return type == E_TASK_TIME ? m_timeList.GetCount() : m_frameList.GetCount();
}

void CScheduler::SetActive(ORVO_ETaskType type, bool active) {
    if (type == E_TASK_TIME)
        m_bTimeTasksEnabled = active;
    else
        m_bFrameTasksEnabled = active;
}

// Creates what is missing and reuses what Stop leaves behind, the scheduler object and its slot
// pool, so a start after a stop works.
void CScheduler::Start() {
    if (g_pSlots != nullptr) ORVO_KERNEL_FATAL();
    CLinkNodePool* pool = GetLinkNodePool();
    if (pool == nullptr) ORVO_KERNEL_FATAL();
    g_pSlots = KernelNewArray<CTaskSlot>(ORVO_TASK_SLOT_NUM);
    CScheduler* scheduler = GetInstancePtr();
    if (scheduler == nullptr) {
        scheduler = new CScheduler;
        if (scheduler == nullptr) ORVO_KERNEL_FATAL();
        SetInstance(scheduler);
    }
    if (scheduler->m_pSlotPool == nullptr) scheduler->m_pSlotPool = new TCPoolList<CTaskSlot>(pool);
    if (scheduler->m_pSlotPool == nullptr || !scheduler->m_pSlotPool->Register(g_pSlots, ORVO_TASK_SLOT_NUM))
        ORVO_KERNEL_FATAL();
    scheduler->m_timeList.Attach(pool);
    scheduler->m_frameList.Attach(pool);
    scheduler->m_renderSlot.Reset();
    scheduler->m_bFrameTasksEnabled = scheduler->m_bTimeTasksEnabled = true;
    scheduler->m_clock.ResetClock();
}

// The tasks end first because ReleaseSlot needs both the slot array and the pool; the pool then
// lets go of the slots before their array is freed. The render task gets no Final.
void CScheduler::Stop() {
    CScheduler& scheduler = GetInstance();
    scheduler.TerminateAll(E_TASK_TIME);
    scheduler.TerminateAll(E_TASK_FRAME);
    scheduler.m_pSlotPool->Detach();
    KernelDeleteArray(g_pSlots, ORVO_TASK_SLOT_NUM);
    g_pSlots = nullptr;
    scheduler.m_renderSlot.Reset();
}

bool CScheduler::IsStarted() {
    return g_pSlots != nullptr && GetInstancePtr() != nullptr;
}

void CScheduler::ReleaseScriptObjects() {
    CScheduler* scheduler = GetInstancePtr();
    if (scheduler == nullptr) return;
    if (!scheduler->m_renderSlot.m_owner.IsEmpty()) scheduler->m_renderSlot.Reset();
    scheduler->m_renderSlot.m_pyData.Set(nullptr);
    if (g_pSlots == nullptr) return;
    for (unsigned i = 0; i < ORVO_TASK_SLOT_NUM; ++i) {
        CTaskSlot* slot = &g_pSlots[i];
        if (slot->m_nPoolHandle < 0) continue;
        // A task that no script made stays scheduled; GetPyObjectData gives None for it from now
        // on.
        if (slot->m_owner.IsEmpty()) {
            slot->m_pyData.Set(nullptr);
        } else if (slot->m_nListHandle >= 0) {
            scheduler->WaitingList(slot->m_nKind).EraseAt(static_cast<unsigned>(slot->m_nListHandle), false);
            slot->m_nListHandle = -1;
            scheduler->ReleaseSlot(slot);
        } else if (slot->m_nStatus != E_TASK_INVALID) {
            // Being executed: it ends when its Execute returns.
            slot->m_nStatus = E_TASK_DELETE;
        }
    }
}

// Tasks still waiting get no Final here. After Stop the slot array is already gone, and what
// remains is to delete the scheduler object.
void CScheduler::Release() {
    CScheduler* scheduler = GetInstancePtr();
    if (scheduler == nullptr) return;
    if (g_pSlots != nullptr) {
        scheduler->m_timeList.Clear();
        scheduler->m_frameList.Clear();
        scheduler->m_pSlotPool->Detach();
        KernelDeleteArray(g_pSlots, ORVO_TASK_SLOT_NUM);
        g_pSlots = nullptr;
    }
    scheduler->m_renderSlot.Reset();
    SetInstance(nullptr);
    delete scheduler;
}

// =============================================================================================
// Exported functions

unsigned ORVO_ScheduleTask(ORVO_ETaskType type, ORVO_CTask* task, unsigned start, unsigned duration,
                           unsigned interval, void* data, PyObject* object) {
    return Scheduler().Schedule(type, task, start, duration, interval, data, object);
}

unsigned ORVO_ScheduleTaskS(ORVO_ETaskType type, ORVO_CTask* task, unsigned start, unsigned duration,
                            unsigned interval, void* data) {
    return Scheduler().Schedule(type, task, start, duration, interval, data, nullptr);
}

bool ORVO_PauseTask(unsigned handle, bool keepTime) {
    return Scheduler().Pause(handle, keepTime);
}
bool ORVO_ResumeTask(unsigned handle) {
    return Scheduler().Resume(handle);
}
bool ORVO_TerminateTask(unsigned handle, bool immediately) {
    return Scheduler().Terminate(handle, immediately);
}
PyObject* ORVO_GetTaskPyObjectData(unsigned handle) {
    return Scheduler().GetPyObjectData(handle);
}
void ORVO_PauseFrameTask(bool keepTime) {
    Scheduler().PauseAll(E_TASK_FRAME, keepTime);
}
void ORVO_PauseTimeTask(bool keepTime) {
    Scheduler().PauseAll(E_TASK_TIME, keepTime);
}
void ORVO_ResumeFrameTask() {
    Scheduler().ResumeAll(E_TASK_FRAME);
}
void ORVO_ResumeTimeTask() {
    Scheduler().ResumeAll(E_TASK_TIME);
}
void ORVO_TerminateFrameTask() {
    Scheduler().TerminateAll(E_TASK_FRAME);
}
void ORVO_TerminateTimeTask() {
    Scheduler().TerminateAll(E_TASK_TIME);
}
unsigned ORVO_GetWaitingFrameTaskNum() {
    return Scheduler().GetWaitingNum(E_TASK_FRAME);
}
unsigned ORVO_GetWaitingTimeTaskNum() {
    return Scheduler().GetWaitingNum(E_TASK_TIME);
}
void ORVO_SetFrameTaskActive(bool active) {
    Scheduler().SetActive(E_TASK_FRAME, active);
}
void ORVO_SetTimeTaskActive(bool active) {
    Scheduler().SetActive(E_TASK_TIME, active);
}
