#include "kernel/FrameController.h"

#include "Engine/OrvoRenderManager.h"
#include "Render/OrvoRenderSystem.h"
#include "kernel/Console.h"
#include "kernel/MessageBox.h"

namespace {

constexpr float kMaxBankedLateness = 1000.0f;
constexpr float kPausedWait = 10.0f;

// The render task the base application schedules: the GUI first, then every engine window.
class CDefaultRenderTask : public ORVO_CTask {
public:
    CDefaultRenderTask() : ORVO_CTask(0xFFFFFFFFu, "SysDefRenderTask") {}

    unsigned Execute(unsigned, unsigned, void*) override {
        if (ORVO_CGUIRenderer* hook = KernelGetGUIRenderer()) {
            try {
                hook->Execute(nullptr, nullptr);
            } catch (...) {
                ORVO_CheckPyError();
                KernelMessageBox("ORVO: RenderGUI==>>Execute Exception [%d][%s]\n", hook->GetId(),
                                 hook->GetName());
                throw;
            }
        }
        // Until the engine bridge has made the render manager there is nothing to render.
        OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr();
        if (manager != nullptr && manager->GetRenderSystem() != nullptr)
            manager->GetRenderSystem()->RenderAllWindows();
        return 0;
    }
};

CDefaultRenderTask& DefaultRenderTask() {
    static CDefaultRenderTask task;
    return task;
}

CFrameController& Logic() {
    return CFrameController::GetInstance();
}

CRenderFrameController& Render() {
    return CRenderFrameController::GetInstance();
}

}  // namespace

// =============================================================================================
// The controller

CFrameController::CFrameController()
    : m_bEnabled(false),
      m_fExpectedRate(0.0f),
      m_fPeriod(0.0f),
      m_fCredit(0.0f),
      m_nLastFrameTime(0),
      m_pTimer(nullptr),
      m_bPaused(false),
      m_nSteps(0),
      m_bAverageEnabled(true),
      m_nAveragePeriodS(10),
      m_nAveragePeriodMs(10000),
      m_nWindowStart(0),
      m_nFrameCount(0),
      m_fAverageRate(0.0f),
      m_fWait(-9999.999f) {}

CFrameController::~CFrameController() {
    delete m_pTimer;
}

bool CFrameController::Initialize(float rate) {
    if (m_pTimer != nullptr || !(rate > 0.0f)) return false;
    m_pTimer = new CAccuTimer;
    if (m_pTimer == nullptr) ORVO_KERNEL_FATAL();
    if (m_pTimer->IsHighResolution())
        ORVO_KERNEL_PRINT("ORVO: Frame controller finds the hardware to support HRPC.\n");
    m_nWindowStart = m_pTimer->GetTime();
    m_bPaused = false;
    m_nSteps = 0;
    SetFrmPerSec(rate);
    m_bEnabled = true;
    m_fCredit = 0.0f;
    m_nLastFrameTime = 0;
    return true;
}

bool CFrameController::IsFrameDue() {
    const uint32_t now = m_pTimer->GetTime();
    float d = static_cast<float>(now - m_nLastFrameTime) - m_fPeriod;
    if (d < 0.0f && d + m_fCredit >= 0.0f) {
        d += m_fCredit;
        m_fCredit = 0.0f;
    }
    if (d < 0.0f) {
        m_fWait = -d;
        return false;
    }
    if (d <= kMaxBankedLateness)
        m_fCredit += d;
    else
        ORVO_KERNEL_PRINT("ORVO: system over time[%.2fms]\n", static_cast<double>(d));
    m_nLastFrameTime = m_pTimer->GetTime();
    if (m_bPaused) {
        if (m_nSteps == 0) {
            m_fWait = kPausedWait;
            return false;
        }
        --m_nSteps;
    }
    return true;
}

bool CFrameController::BeginFrame(uint32_t* wait) {
    const bool due = !m_bEnabled || IsFrameDue();
    if (due) m_fWait = 0.0f;
    if (wait != nullptr) *wait = static_cast<uint32_t>(m_fWait);
    return due;
}

float CFrameController::CalAve(const char* label) {
    if (m_pTimer == nullptr || !m_bAverageEnabled) return -1.0f;
    ++m_nFrameCount;
    if (m_pTimer->GetTime() - m_nWindowStart < m_nAveragePeriodMs) return -1.0f;
    m_fAverageRate = static_cast<float>(m_nFrameCount) / static_cast<float>(m_nAveragePeriodS);
    m_nFrameCount = 0;
    m_nWindowStart = m_pTimer->GetTime();
    if (label != nullptr) {
        ORVO_KERNEL_PRINT("%s", label);
        ORVO_KERNEL_PRINT("%.2f\n", static_cast<double>(m_fAverageRate));
    }
    return m_fAverageRate;
}

bool CFrameController::SetEnabled(bool enabled) {
    if (m_pTimer == nullptr) return false;
    m_bEnabled = enabled;
    m_fCredit = 0.0f;
    m_nLastFrameTime = 0;
    if (!enabled) {
        m_bPaused = false;
        m_nSteps = 0;
    }
    return true;
}

bool CFrameController::SetFrmPerSec(float rate) {
    if (!(rate > 0.0f)) return false;
    m_fExpectedRate = rate;
    m_fPeriod = 1000.0f / rate;
    m_fCredit = 0.0f;
    return true;
}

void CFrameController::SetPause(bool paused) {
    m_bPaused = paused;
    if (!paused) m_nSteps = 0;
}

bool CFrameController::FrameStep(uint32_t steps) {
    if (steps == 0) return false;
    m_bPaused = true;
    if (!m_bEnabled) return false;
    m_nSteps = steps;
    return true;
}

void CFrameController::SetCalAveEnabled(bool enabled) {
    m_bAverageEnabled = enabled;
    m_nFrameCount = 0;
    if (m_pTimer != nullptr) m_nWindowStart = m_pTimer->GetTime();
}

bool CFrameController::SetPeriodForCalAve(uint32_t seconds) {
    if (seconds == 0) return false;
    m_nAveragePeriodS = seconds;
    m_nAveragePeriodMs = seconds * 1000;
    return true;
}

// =============================================================================================
// Render pacing

void ORVO_Render(bool mandatory) {
    CRenderFrameController& render = Render();
    if (render.IsEnabled() && !render.IsFrameDue()) {
        if (!mandatory) return;
        CScheduler::GetInstance().ExecuteRender();
        render.CalAve("ORVO: render frm per sec = ");
        ORVO_KERNEL_PRINT("ORVO: mandatory render\n");
        return;
    }
    render.SetWait(0.0f);
    CScheduler::GetInstance().ExecuteRender();
    render.CalAve("ORVO: render frm per sec = ");
}

void ORVO_SetupSysDefRenderTask() {
    if (ORVO_ScheduleTask(E_TASK_RENDER, &DefaultRenderTask(), 0, 0, 1, nullptr, nullptr) == 0)
        ORVO_KERNEL_FATAL();
}

void KernelCreateFrameControllers() {
    if (CFrameController::GetInstancePtr() != nullptr ||
        CRenderFrameController::GetInstancePtr() != nullptr) {
        CFrameController::SetInstance(nullptr);
        CRenderFrameController::SetInstance(nullptr);
        ORVO_KERNEL_FATAL();
    }
    CFrameController* logic = new CFrameController;
    CRenderFrameController* render = new CRenderFrameController;
    if (logic == nullptr || render == nullptr) ORVO_KERNEL_FATAL();
    CFrameController::SetInstance(logic);
    CRenderFrameController::SetInstance(render);
    if (!logic->Initialize(60.0f) || !render->Initialize(60.0f)) ORVO_KERNEL_FATAL();
}

void KernelDeleteFrameControllers() {
    delete CFrameController::GetInstancePtr();
    CFrameController::SetInstance(nullptr);
    delete CRenderFrameController::GetInstancePtr();
    CRenderFrameController::SetInstance(nullptr);
}

// =============================================================================================
// Exports

bool ORVO_IsEnabledFrmCtl() {
    return Logic().IsEnabled();
}
bool ORVO_SetEnabledFrmCtl(bool enabled) {
    return Logic().SetEnabled(enabled);
}
bool ORVO_SetFrmPerSec(float rate) {
    return Logic().SetFrmPerSec(rate);
}
float ORVO_GetExpectedFrmPerSec() {
    return Logic().GetExpectedFrmPerSec();
}
void ORVO_SetMainLoopPause(bool paused) {
    Logic().SetPause(paused);
}
bool ORVO_FrameStep(uint32_t steps) {
    return Logic().FrameStep(steps);
}
void ORVO_SetCalAveFrmEnabled(bool enabled) {
    Logic().SetCalAveEnabled(enabled);
}
bool ORVO_SetPeriodForCalAveFrm(uint32_t seconds) {
    return Logic().SetPeriodForCalAve(seconds);
}
float ORVO_GetAveFrmPerSec() {
    return Logic().GetAveFrmPerSec();
}

bool ORVO_IsEnabledRenderFrmCtl() {
    return Render().IsEnabled();
}
bool ORVO_SetEnabledRenderFrmCtl(bool enabled) {
    return Render().SetEnabled(enabled);
}
bool ORVO_SetRenderFrmPerSec(float rate) {
    return Render().SetFrmPerSec(rate);
}
float ORVO_GetExpectedRenderFrmPerSec() {
    return Render().GetExpectedFrmPerSec();
}
void ORVO_SetRenderPause(bool paused) {
    Render().SetPause(paused);
}
bool ORVO_RenderFrameStep(uint32_t steps) {
    return Render().FrameStep(steps);
}
void ORVO_SetCalAveRenderFrmEnabled(bool enabled) {
    Render().SetCalAveEnabled(enabled);
}
bool ORVO_SetPeriodForCalAveRenderFrm(uint32_t seconds) {
    return Render().SetPeriodForCalAve(seconds);
}
float ORVO_GetAveRenderFrmPerSec() {
    return Render().GetAveFrmPerSec();
}
