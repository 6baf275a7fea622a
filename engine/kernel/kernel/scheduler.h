#pragma once

// The scheduler: tasks that run at millisecond times of the scheduler's clock (time tasks), at
// logic-frame numbers (frame tasks), once, for a duration or endlessly at an interval, and the
// one render task that render pacing calls.
//
// Each scheduling takes one of 256 slots; its handle names the slot (0 is none). The waiting
// lists stay sorted by due value, equal values in scheduling order, so a step looks only at
// their heads. A due slot is taken out of its list, executed, and put back at its next due
// value or released (the task's Final is called) when its duration is used up or it was
// terminated. A time task whose interval is shorter than the time since the last step runs
// several times in that step, each time seeing its own due time.
//
// An exception from a task's Execute is reported and passed on to the main loop. An error of a
// task that a script wrote is reported the same way, then ends that slot only (it is released
// and the task's Final called), so a script never ends the host. While a script's task is
// scheduled, its slots keep the script's object alive.
//
// A duration of 0 means no end. A one-shot task scheduled at time or frame 0 therefore gets
// an end of its own (start + duration - 1 may be 0), so it runs once rather than for ever.

#include <cstdint>

#include "common/LinkList.h"
#include "common/PoolList.h"
#include "common/Utility.h"
#include "kernel/KernelSeams.h"
#include "kernel/object.h"

enum ORVO_ETaskType { E_TASK_NONE = 0, E_TASK_TIME = 1, E_TASK_FRAME = 2, E_TASK_RENDER = 3 };
enum ORVO_ETaskStatus { E_TASK_INVALID = 0, E_TASK_ACTIVE = 1, E_TASK_PAUSE = 2, E_TASK_DELETE = 3 };

constexpr unsigned ORVO_MAX_CTASK_USER_REG = 10;
constexpr unsigned ORVO_TASK_SLOT_NUM = 256;

union ORVO_UData {
    bool b_v;
    int32_t s32_v;
    uint32_t u32_v;
    float f32_v;
    bool* pb_v;
    int32_t* ps32_v;
    uint32_t* pu32_v;
    float* pf32_v;
    char* ps_v;
    void* pv_v;
};

// At most one counted reference to a scripting object.
class ORVO_KERNEL_EXPORT CPyObj {
public:
    CPyObj() : m_pObject(nullptr) {}
    ~CPyObj() { Set(nullptr); }
    CPyObj(const CPyObj&) = delete;
    CPyObj& operator=(const CPyObj&) = delete;

    void Set(PyObject* object);
    // A new reference: to the object, or to None when empty.
    PyObject* Get() const;
    // The held reference itself, handed to the caller; empty afterwards.
    PyObject* Take();
    bool IsEmpty() const { return m_pObject == nullptr; }

private:
    PyObject* m_pObject;
};

struct CTaskSlot;

class ORVO_KERNEL_EXPORT ORVO_CTask : public ORVO_CObject {
public:
    ORVO_CTask(uint32_t id = 0, const char* name = nullptr);
    ORVO_CTask(const ORVO_CTask& other);
    // Fatal while the task is still scheduled.
    ~ORVO_CTask() override;

    virtual void Initial() {}
    virtual unsigned Execute(unsigned /*handle*/, unsigned /*time*/, void* /*data*/) { return 0; }
    virtual void Final() {}

    unsigned GetRefCounter() const { return m_nRefCounter; }
    unsigned GetSelfHandle() const;
    ORVO_ETaskStatus GetStatus() const;
    ORVO_UData* GetUserReg(unsigned index);
    PyObject* GetPyObjectData() const;

    bool Pause(bool keepTime);
    bool Resume();
    bool Terminate(bool immediately);

private:
    friend class CScheduler;

    unsigned m_nRefCounter;
    CTaskSlot* m_pSelfSlot;
    ORVO_UData m_userRegs[ORVO_MAX_CTASK_USER_REG];
};

ORVO_KERNEL_EXPORT unsigned ORVO_ScheduleTask(ORVO_ETaskType type, ORVO_CTask* task, unsigned start,
                                              unsigned duration, unsigned interval, void* data,
                                              PyObject* object);
ORVO_KERNEL_EXPORT unsigned ORVO_ScheduleTaskS(ORVO_ETaskType type, ORVO_CTask* task, unsigned start,
                                               unsigned duration, unsigned interval, void* data);

ORVO_KERNEL_EXPORT bool ORVO_PauseTask(unsigned handle, bool keepTime);
ORVO_KERNEL_EXPORT bool ORVO_ResumeTask(unsigned handle);
ORVO_KERNEL_EXPORT bool ORVO_TerminateTask(unsigned handle, bool immediately);
ORVO_KERNEL_EXPORT PyObject* ORVO_GetTaskPyObjectData(unsigned handle);
ORVO_KERNEL_EXPORT void ORVO_PauseFrameTask(bool keepTime);
ORVO_KERNEL_EXPORT void ORVO_PauseTimeTask(bool keepTime);
ORVO_KERNEL_EXPORT void ORVO_ResumeFrameTask();
ORVO_KERNEL_EXPORT void ORVO_ResumeTimeTask();
ORVO_KERNEL_EXPORT void ORVO_TerminateFrameTask();
ORVO_KERNEL_EXPORT void ORVO_TerminateTimeTask();
ORVO_KERNEL_EXPORT unsigned ORVO_GetWaitingFrameTaskNum();
ORVO_KERNEL_EXPORT unsigned ORVO_GetWaitingTimeTaskNum();
ORVO_KERNEL_EXPORT void ORVO_SetFrameTaskActive(bool active);
ORVO_KERNEL_EXPORT void ORVO_SetTimeTaskActive(bool active);

// The scheduler's clock: a frame counter and the running time, advanced once per step.
class ORVO_KERNEL_EXPORT CClock : public CAccuTimer {
public:
    CClock();
    // Counter and times to 0, running; reports the counter's resolution.
    void ResetClock();
    void Tick();
    // Moves the current time forward to a due value, never beyond the new time.
    void Clamp(unsigned due);
    void Commit() { m_nCurrentTime = m_nNewTime; }

    unsigned GetTickCount() const { return m_nTickCount; }
    unsigned GetCurrentTime() const { return m_nCurrentTime; }
    unsigned GetNewTime() const { return m_nNewTime; }

private:
    bool m_bRunning;
    unsigned m_nTickCount;
    unsigned m_nRunningTime;
    unsigned m_nCurrentTime;
    unsigned m_nNewTime;
    unsigned m_nPausedTime;
    unsigned m_nLastReading;
};

// The kernel-side parts of the slot (not for hosts).
struct CTaskSlot {
    int32_t m_nListHandle = -1;
    int32_t m_nPoolHandle = -1;
    int32_t m_nKind = 0;
    int32_t m_nStatus = 0;
    ORVO_CTask* m_pTask = nullptr;
    void* m_pData = nullptr;
    uint32_t m_nStart = 0;
    uint32_t m_nEnd = 0;
    bool m_bHasEnd = false;
    uint32_t m_nInterval = 0;
    uint32_t m_nNextDue = 0;
    bool m_bKeepTime = false;
    uint32_t m_nSerial = 0;  // order of scheduling, to find a task's most recent slot
    CPyObj m_pyData;
    // The scripting object that made the task, when a script did: it owns the task, so the
    // slot keeps it alive until the slot is released.
    CPyObj m_owner;

    void Reset();
};

class ORVO_KERNEL_EXPORT CScheduler : public TCSingleton<CScheduler> {
public:
    ORVO_HEAP_OPERATORS

    CScheduler();
    ~CScheduler();

    unsigned Schedule(ORVO_ETaskType type, ORVO_CTask* task, unsigned start, unsigned duration,
                      unsigned interval, void* data, PyObject* object);
    // One step of the logic frame: clock tick, due time tasks, due frame tasks.
    void Step();
    // The render slot's call from render pacing.
    void ExecuteRender();

    bool Pause(unsigned handle, bool keepTime);
    bool Resume(unsigned handle);
    bool Terminate(unsigned handle, bool immediately);
    PyObject* GetPyObjectData(unsigned handle);
    void PauseAll(ORVO_ETaskType type, bool keepTime);
    void ResumeAll(ORVO_ETaskType type);
    void TerminateAll(ORVO_ETaskType type);
    unsigned GetWaitingNum(ORVO_ETaskType type) const;
    void SetActive(ORVO_ETaskType type, bool active);

    CClock& GetClock() { return m_clock; }
    unsigned HandleOf(const CTaskSlot* slot) const;
    CTaskSlot* SlotOf(unsigned handle);

    // Start with the kernel (fatal when the slots exist) and stop: every slot is released, and
    // the render slot lets go of its task.
    static void Start();
    static void Stop();
    static bool IsStarted();
    // Before the interpreter ends: every slot of a task that a script made is released, and
    // every scripting object the slots hold is let go of.
    static void ReleaseScriptObjects();
    // The scheduler object itself, at the end of the process.
    static void Release();

private:
    CLinkList& WaitingList(int kind) { return kind == E_TASK_TIME ? m_timeList : m_frameList; }
    void Insert(CTaskSlot* slot);
    void ProcessDue(CTaskSlot* slot);
    void MakeSelfSlotCurrent(ORVO_CTask* task);
    void ReleaseSlot(CTaskSlot* slot);
    bool CallExecute(CTaskSlot* slot, const char* report);

    CTaskSlot m_renderSlot;
    TCPoolList<CTaskSlot>* m_pSlotPool;
    CLinkList m_timeList;
    CLinkList m_frameList;
    CClock m_clock;
    bool m_bFrameTasksEnabled;
    bool m_bTimeTasksEnabled;
};
