// The application's main-loop overrides and the render task.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <exception>

#include "Engine/OrvoRenderManager.h"
#include "OrvoGLExt/OrvoGLBridge.h"
#include "Render/OrvoRenderSystem.h"
#include "api/ZuriRURIMain.h"
#include "kernel/print.h"
#include "system/GameApp.h"
#include "system/GameSystem.h"

namespace {

// Above normal: one step of niceness up for the main thread.
bool RaiseMainThreadPriority() {
    const auto thread = id_t(syscall(SYS_gettid));
    const int current = getpriority(PRIO_PROCESS, thread);
    return setpriority(PRIO_PROCESS, thread, current - 1) == 0;
}

}  // namespace

CRenderTask::CRenderTask() : ORVO_CTask(0, "Unknown") {
    SetId(uint32_t(-1));
    SetName("RenderTask");
}

unsigned CRenderTask::Execute(unsigned, unsigned, void*) {
    OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr();
    if (manager != nullptr && manager->GetRenderSystem() != nullptr)
        manager->GetRenderSystem()->RenderAllWindows();
    return 0;
}

// Made once and never deleted: a fatal error ends the process with the task still scheduled,
// and a scheduled task must not be destroyed.
CRenderTask& GameRenderTask() {
    static CRenderTask* task = new CRenderTask;
    return *task;
}

unsigned CGameApp::OnEntry(ORVO_UEvent* event) {
    if (RaiseMainThreadPriority())
        ORVO_Print("\nSetThreadPriority......THREAD_PRIORITY_ABOVE_NORMAL.\n\n");
    else
        ORVO_Print("\nFail to SetThreadPriority......THREAD_PRIORITY_ABOVE_NORMAL.\n\n");
    ORVO_SetBackgroundColor("test", 0, 0, 0, 1);
    m_nLogoTask = ORVO_ScheduleTaskS(E_TASK_FRAME, &m_LogoState, 2, 0, 1, nullptr);
    const unsigned result = ORVO_CApp::OnEntry(event);
    m_ClickGroup.Setup(1, 1);
    m_ClickGroup.SetKeyUnit(0, 2);
    m_ClickGroup.SetClickUnit(0, 0);
    m_ClickGroup.RegisterToMouse();
    ORVO_ScheduleTaskS(E_TASK_RENDER, &GameRenderTask(), 0, 0, 1, nullptr);
    return result;
}

void CGameApp::FrameRoutine() {
    try {
        ZURIRURI::Render();
    } catch (...) {
        ZURIRURI::CWidget root = ZURIRURI::GetRootWidget();
        if (root.IsValid()) {
            char name[128] = {};
            const char* rootName = root.GetName();
            std::strncpy(name, rootName != nullptr ? rootName : "", sizeof name - 1);
            ORVO_Print("\nGUI Render Exception:...........root=%s, child_cnt=%d\n\n", name,
                       int(root.GetChildCount()));
        } else {
            ORVO_Print("\nGUI Render Exception:...........Invalid root.\n\n");
        }
    }
    if (!m_RunFrameRoutines) return;
    const uint32_t steps = GameSystem() != nullptr ? GameSystem()->Step() : 0;
    for (uint32_t i = 0; i < steps; ++i) {
        ORVO_CApp::FrameRoutine();
        ++m_nFrameRoutineRuns;
    }
    ++m_nAdvertUpdates;
    if (m_pAdvertUpdate != nullptr) m_pAdvertUpdate();
}

unsigned CGameApp::OnQuit(ORVO_UEvent* event) {
    ORVO_TerminateFrameTask();
    ORVO_TerminateTimeTask();
    if (GameSystem() != nullptr) GameSystem()->Stop();
    return ORVO_CApp::OnQuit(event);
}

bool CGameApp::SwitchAdvertZone(const OrvoString& zone, int32_t value) {
    return m_pAdvertZoneSwitch != nullptr && m_pAdvertZoneSwitch(zone, value);
}
