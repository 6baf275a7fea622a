#pragma once

// Frame pacing. Two controllers, one for the main loop's logic frames and one for rendering,
// each hold a target rate and say, whenever the message pump asks, whether their next frame is
// due. A frame is due once a full period has passed since the last one. Lateness of up to one
// second at a time is banked as credit that lets the following frames run early until it is
// used; a single lateness above one second is reported ("ORVO: system over time[%.2fms]") and
// dropped. A paused controller keeps its clock running but grants frames only as single
// steps. Each controller also measures its average rate over a period of seconds.
//
// ORVO_Render applies the render controller and runs the scheduler's render task; the default
// render task calls the GUI renderer hook and renders every window of the engine.

#include <cstdint>

#include "common/Utility.h"
#include "kernel/scheduler.h"

class ORVO_KERNEL_EXPORT CFrameController : public TCSingleton<CFrameController> {
public:
    ORVO_HEAP_OPERATORS

    CFrameController();
    virtual ~CFrameController();

    // False when initialised already or for a rate not above 0.
    bool Initialize(float rate);
    // The frame-due test; the wait output receives the whole milliseconds to the next frame.
    bool BeginFrame(uint32_t* wait = nullptr);
    // The test of an enabled controller, as render pacing applies it: due or not, and the wait
    // when not.
    bool IsFrameDue();
    // Counts one frame for the average; the new average when a period completed, else -1.
    float CalAve(const char* label);

    bool IsEnabled() const { return m_bEnabled; }
    bool SetEnabled(bool enabled);
    bool SetFrmPerSec(float rate);
    float GetExpectedFrmPerSec() const { return m_fExpectedRate; }
    void SetPause(bool paused);
    bool IsPaused() const { return m_bPaused; }
    bool FrameStep(uint32_t steps);
    uint32_t GetSteps() const { return m_nSteps; }
    void SetCalAveEnabled(bool enabled);
    bool SetPeriodForCalAve(uint32_t seconds);
    float GetAveFrmPerSec() const { return m_fAverageRate; }
    float GetWait() const { return m_fWait; }
    float GetCredit() const { return m_fCredit; }
    void SetWait(float wait) { m_fWait = wait; }

private:
    bool m_bEnabled;
    float m_fExpectedRate;
    float m_fPeriod;
    float m_fCredit;
    uint32_t m_nLastFrameTime;
    CAccuTimer* m_pTimer;
    bool m_bPaused;
    uint32_t m_nSteps;
    bool m_bAverageEnabled;
    uint32_t m_nAveragePeriodS;
    uint32_t m_nAveragePeriodMs;
    uint32_t m_nWindowStart;
    uint32_t m_nFrameCount;
    float m_fAverageRate;
    float m_fWait;
};

class ORVO_KERNEL_EXPORT CRenderFrameController : public CFrameController,
                                                  public TCSingleton<CRenderFrameController> {
public:
    using TCSingleton<CRenderFrameController>::GetInstance;
    using TCSingleton<CRenderFrameController>::GetInstancePtr;
    using TCSingleton<CRenderFrameController>::SetInstance;
};

// The logic controller's exports, then the render controller's. Each is fatal while its
// controller does not exist.
ORVO_KERNEL_EXPORT bool ORVO_IsEnabledFrmCtl();
ORVO_KERNEL_EXPORT bool ORVO_SetEnabledFrmCtl(bool enabled);
ORVO_KERNEL_EXPORT bool ORVO_SetFrmPerSec(float rate);
ORVO_KERNEL_EXPORT float ORVO_GetExpectedFrmPerSec();
ORVO_KERNEL_EXPORT void ORVO_SetMainLoopPause(bool paused);
ORVO_KERNEL_EXPORT bool ORVO_FrameStep(uint32_t steps);
ORVO_KERNEL_EXPORT void ORVO_SetCalAveFrmEnabled(bool enabled);
ORVO_KERNEL_EXPORT bool ORVO_SetPeriodForCalAveFrm(uint32_t seconds);
ORVO_KERNEL_EXPORT float ORVO_GetAveFrmPerSec();

ORVO_KERNEL_EXPORT bool ORVO_IsEnabledRenderFrmCtl();
ORVO_KERNEL_EXPORT bool ORVO_SetEnabledRenderFrmCtl(bool enabled);
ORVO_KERNEL_EXPORT bool ORVO_SetRenderFrmPerSec(float rate);
ORVO_KERNEL_EXPORT float ORVO_GetExpectedRenderFrmPerSec();
ORVO_KERNEL_EXPORT void ORVO_SetRenderPause(bool paused);
ORVO_KERNEL_EXPORT bool ORVO_RenderFrameStep(uint32_t steps);
ORVO_KERNEL_EXPORT void ORVO_SetCalAveRenderFrmEnabled(bool enabled);
ORVO_KERNEL_EXPORT bool ORVO_SetPeriodForCalAveRenderFrm(uint32_t seconds);
ORVO_KERNEL_EXPORT float ORVO_GetAveRenderFrmPerSec();

// Renders when a render frame is due; mandatory renders even when none is.
ORVO_KERNEL_EXPORT void ORVO_Render(bool mandatory);
// Schedules the default render task as the render task.
ORVO_KERNEL_EXPORT void ORVO_SetupSysDefRenderTask();

// Makes both controllers and starts each at 60 frames per second (fatal when they exist);
// deletes them again.
void KernelCreateFrameControllers();
void KernelDeleteFrameControllers();
