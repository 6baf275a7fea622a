#pragma once

// The base of the timed pieces of a match. A task registers itself with the game client when it
// is made; the client's scene step updates every running or ending task once per simulated frame
// and deletes it once it is finished. The modes start, stop, pause and resume their tasks.
//   states: 0 paused, 1 running, 2 ending, 3 finished

#include <cstdint>

#include "Common/OrvoString.h"

class CMatchTask {
public:
    enum ETaskState : int32_t { TASK_PAUSED = 0, TASK_RUNNING = 1, TASK_ENDING = 2, TASK_FINISHED = 3 };

    // Registers the task with the game client, which then owns it (none: the caller does).
    CMatchTask(int32_t id, const char* name);
    virtual ~CMatchTask() = default;
    CMatchTask(const CMatchTask&) = delete;
    CMatchTask& operator=(const CMatchTask&) = delete;

    // An ending task becomes finished.
    virtual void Update(float dt);
    // Stores the parameter, runs; gives 1.
    virtual int32_t Start(int32_t parameter);
    // False when already ending or finished; else ending (graceful) or finished at once.
    virtual bool Stop(bool graceful);
    virtual bool Pause();
    virtual bool Resume();

    int32_t m_Count;
    int32_t m_TaskState;
    int32_t m_Id;
    OrvoString m_Name;
    int32_t m_SavedState;
};
