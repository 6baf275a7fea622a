// The application's main-loop overrides and the render task.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <exception>
#include <string>

#include "Engine/OrvoRenderManager.h"
#include "Render/OrvoRenderSystem.h"
#include "api/ZuriRURIMain.h"
#include "kernel/FrameController.h"
#include "kernel/OrvoGLExt/OrvoGLBridge.h"
#include "kernel/print.h"
#include "lockstep/FrameSync.h"
#include "platform/Clock.h"
#include "platform/MessagePump.h"
#include "platform/Report.h"
#include "sound/OrvoSound.h"
#include "system/GameApp.h"
#include "system/GameSystem.h"

namespace {

// Above normal: one step of niceness up for the main thread.
bool RaiseMainThreadPriority() {
    const auto thread = id_t(syscall(SYS_gettid));
    const int current = getpriority(PRIO_PROCESS, thread);
    return setpriority(PRIO_PROCESS, thread, current - 1) == 0;
}

// Written by the request, which may come from a signal handler: the reason first, then the flag.
const char* volatile g_pEndReason = nullptr;
volatile std::sig_atomic_t g_bEndRequested = 0;
// The quit signal that asked, and its sender's process id (0 for none).
volatile std::sig_atomic_t g_nEndSignal = 0;
volatile std::sig_atomic_t g_nEndSender = 0;

// The kernel's frame rates are averages over its first and each further 10 s: a run that ends
// sooner has none yet.
constexpr double kFrameRateSeconds = 10.0;

}  // namespace

void GameApp_RequestEnd(const char* why) {
    if (g_bEndRequested != 0) return;
    g_pEndReason = why;
    g_bEndRequested = 1;
}

void GameApp_RequestEndBySignal(int signal, int sender) {
    if (g_bEndRequested != 0) return;
    g_nEndSignal = signal;
    g_nEndSender = sender;
    GameApp_RequestEnd("asked to end");
}

bool GameApp_IsEndRequested() {
    return g_bEndRequested != 0;
}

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
    m_fEntryMs = platform::SystemClock().NowMilliseconds();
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

void CGameApp::EndIfRequested() {
    if (g_bEndRequested == 0 || m_bEnding) return;
    m_bEnding = true;
    std::string why = g_pEndReason != nullptr ? g_pEndReason : "asked to";
    if (g_nEndSignal != 0)
        why += " by signal " + std::to_string(int(g_nEndSignal)) + " from process " +
               std::to_string(int(g_nEndSender));
    const double seconds = (platform::SystemClock().NowMilliseconds() - m_fEntryMs) / 1000.0;
    if (seconds < kFrameRateSeconds)
        platform::Printf("Game: ending: %s after %.1f s of the main loop, before its first frame rates\n",
                         why.c_str(), seconds);
    else
        platform::Printf("Game: ending: %s (%.1f logic and %.1f render frames per second)\n", why.c_str(),
                         double(ORVO_GetAveFrmPerSec()), double(ORVO_GetAveRenderFrmPerSec()));
    ORVO_SetSeVolAllEx(0);
    ORVO_SetBgmVolAllEx(0);
    if (FRAMESYNC != nullptr) FRAMESYNC->Stop();
    // The loop ends when the pump takes this, after the current frame; the window goes with the
    // rest of the kernel at the shut-down.
    platform::MessagePump::Instance().PostQuit(0);
}

void CGameApp::FrameRoutine() {
    EndIfRequested();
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
    CheckScreenshots();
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
