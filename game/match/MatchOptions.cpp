// The match's options: the debug toggle, the screenshot keys, cartoon rendering and the replay
// speed.

#include "match/MatchOptions.h"

#include "Object/OrvoNode.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "kernel/FrameController.h"
#include "kernel/input.h"
#include "kernel/scheduler.h"
#include "match/MatchMode.h"
#include "state/GameContext.h"
#include "system/GameApp.h"
#include "system/GameSystem.h"

namespace {

// The debug key's switch and whether a replay stands held, kept from match to match of a game.
struct COptionSwitches {
    bool m_bDebug = false;
    bool m_bReplayHeld = false;
};

COptionSwitches& Switches() {
    return OrvoGameContext().Part<COptionSwitches>();
}

// Without SYSTEMINFO the answer is false, so SetReplaySpeed then does nothing.
bool IsReplay() {
    return SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay;
}

// Falls back to 60 both without settings and when they report 0, so the product in SetReplaySpeed
// cannot become zero through the frame rate.
int32_t Fps() {
    const uint32_t fps = SETTINGS != nullptr ? SETTINGS->GetFps() : 60u;
    return fps != 0 ? int32_t(fps) : 60;
}

}  // namespace

bool CMatchOptions::DebugToggle() {
    return Switches().m_bDebug;
}

bool CMatchOptions::IsReplayHeld() {
    return Switches().m_bReplayHeld;
}

void CMatchOptions::ToggleDebugFlag() {
    if (CGameSystem* system = GameSystem())
        if (system->m_KeyboardTrigger[74] == 1) Switches().m_bDebug = !Switches().m_bDebug;
}

void CMatchOptions::CheckScreenshotKeys() {
    CGameSystem* system = GameSystem();
    if (system == nullptr || system->m_KeyboardTrigger[183] != 1) return;
    if (!ORVO_CheckKeyboardPress(29) || !ORVO_CheckKeyboardPress(157) ||
        m_Mode.Scene().m_pWorldRoot == nullptr)
        return;
    if (GameApp() != nullptr) GameApp()->SaveModelSnapshot(m_Mode.Scene().m_pWorldRoot);
}

// The world, the stored option and the panel are each guarded on their own, so the option is still
// stored when no world is loaded or the panel's slot is empty.
void CMatchOptions::SetCartoonOption(int32_t value) {
    if (m_Mode.Scene().m_pWorldRoot != nullptr)
        m_Mode.Scene().m_pWorldRoot->SetRenderState(ORVORENDERSTATE_TOON, uint32_t(value));
    if (SYSTEMINFO != nullptr) SYSTEMINFO->SetOption(OPTION_CARTOON, uint32_t(value));
    if (CMatchPanel* options = m_Mode.Panels().m_Panels[PANEL_OPTION].m_pPanel) {
        options->SetOptionValue(OPTION_CARTOON, value);
        options->FillControls();
    }
}

void CMatchOptions::ToggleCartoonOption() {
    // The toggle starts from the world's render state, not from the stored option. Any nonzero
    // state turns to 0, and without a world the current value counts as 0, so the call sets 1.
    const uint32_t current = m_Mode.Scene().m_pWorldRoot != nullptr
                                 ? m_Mode.Scene().m_pWorldRoot->GetRenderState(ORVORENDERSTATE_TOON)
                                 : 0;
    SetCartoonOption(current == 0 ? 1 : 0);
}

void CMatchOptions::SetReplaySpeed(float rate) {
    if (!IsReplay()) return;
    // Above about 1/15 the rate multiplies the frame rate: with 60 frames per second, 0.5 gives 30
    // and 2 gives 120. Zero and negative rates take the other branch and hold the playback.
    if (rate > 0.06666667f) {
        ORVO_SetFrmPerSec(rate * float(Fps()));
        // Holding pauses the frame task and the time task alike, so both must resume here; the
        // calls are made even when the replay was not held.
        ORVO_ResumeFrameTask();
        ORVO_ResumeTimeTask();
        Switches().m_bReplayHeld = false;
    } else {
        ORVO_PauseFrameTask(true);
        ORVO_PauseTimeTask(true);
        Switches().m_bReplayHeld = true;
    }
}
