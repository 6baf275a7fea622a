/*
 * Drives a match task through its states; m_SavedState remembers what Resume goes back to after a
 * pause.
 */
#include "system/MatchTask.h"

#include "system/GameClient.h"

CMatchTask::CMatchTask(int32_t id, const char* name)
    : m_Count(0), m_TaskState(TASK_PAUSED), m_Id(id), m_Name(name ? name : ""), m_SavedState(0) {
    if (GAMECLIENT) GAMECLIENT->AddMatchTask(this);
}

void CMatchTask::Update(float) {
    if (m_TaskState == TASK_ENDING) m_TaskState = TASK_FINISHED;
}

int32_t CMatchTask::Start(int32_t parameter) {
    m_Count = parameter;
    m_TaskState = TASK_RUNNING;
    return 1;
}

bool CMatchTask::Stop(bool graceful) {
    if (m_TaskState == TASK_ENDING || m_TaskState == TASK_FINISHED) return false;
    m_TaskState = graceful ? TASK_ENDING : TASK_FINISHED;
    m_SavedState = m_TaskState;
    return true;
}

bool CMatchTask::Pause() {
    // A second Pause must not save the paused state: running (1), paused twice, still resumes to
    // 1.
    if (m_TaskState != TASK_PAUSED) m_SavedState = m_TaskState;
    m_TaskState = TASK_PAUSED;
    return true;
}

bool CMatchTask::Resume() {
    // 0 means nothing was saved, as in a new task, which needs Start instead.
    if (m_SavedState == 0) return false;
    m_TaskState = m_SavedState;
    return true;
}
