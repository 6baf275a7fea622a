/*
 * Keeps the wanted state of the replay bar in members that the button handlers and OnKeyUp change.
 * Playback and camera calls go out at once through SetSpeed, TogglePause and the Apply methods,
 * while the widgets wait for the next Update, which compares several values with their applied
 * twins. Reset has to run before the buttons are used, since it gives them the user data that
 * OnSetSpeed and the arrow handlers read. Playback and the match mode may be absent, so both are
 * tested for null before use.
 */
#include "hud/CamcorderPanel.h"

#include <string>

#include "data/GameSettings.h"
#include "gui/shared/GuiWidgets.h"
#include "hud/HudText.h"
#include "kernel/event.h"
#include "kernel/print.h"
#include "match/MatchActors.h"
#include "match/MatchCamera.h"
#include "match/MatchMode.h"
#include "match/ReplayPlayback.h"
#include "system/GameApp.h"
#include "system/GameClient.h"

namespace {

using gui::EventUserData;
using gui::SetImage;
using gui::SetUserData;

// The position is the speed index: Reset hands it to the button as user data and SetSpeed looks it
// up in kSpeeds, so both arrays must keep the same order.
const char* const kSpeedButtons[4] = {"gui_camcorder_1x", "gui_camcorder_2x", "gui_camcorder_4x",
                                      "gui_camcorder_half_x"};
// Left and right alternate, which lets Reset derive the direction as i % 2: 0 steps back, 1 steps
// forward.
const char* const kArrows[6] = {"gui_arrow_l_1", "gui_arrow_r_1", "gui_arrow_l_2",
                                "gui_arrow_r_2", "gui_arrow_l_3", "gui_arrow_r_3"};
// Indexed by m_Focus, so the order must agree with the branches of ApplyFocus.
const char* const kFocusImages[3] = {"set:camcorder_01 image:camera_target_auto",
                                     "set:camcorder_01 image:camera_target_player",
                                     "set:camcorder_01 image:camera_target_ball"};
// Indexed by m_CameraMode in step with kModeCameras, as kViewImages is by m_View with
// kViewCameras.
const char* const kModeImages[3] = {"set:camcorder_01 image:camera_mode_v",
                                    "set:camcorder_01 image:camera_mode_h",
                                    "set:camcorder_01 image:camera_mode_a"};
const char* const kViewImages[3] = {"set:camcorder_01 image:camera_sky_view",
                                    "set:camcorder_01 image:camera_blue_goal",
                                    "set:camcorder_01 image:camera_red_goal"};

}  // namespace

CGameCamcorderPanel::CGameCamcorderPanel() {
    static const CStageHandlerEntry<CGameCamcorderPanel> kHandlers[] = {
        {"ME_CamcordOn", &CGameCamcorderPanel::OnCamcordOn},
        {"MC_Hide", &CGameCamcorderPanel::OnHide},
        {"MC_Show", &CGameCamcorderPanel::OnShow},
        {"MC_SetSpeed", &CGameCamcorderPanel::OnSetSpeed},
        {"FocusChange", &CGameCamcorderPanel::OnFocusChange},
        {"ModeChange", &CGameCamcorderPanel::OnModeChange},
        {"CameraChange", &CGameCamcorderPanel::OnCameraChange},
        {"MC_Exit", &CGameCamcorderPanel::OnExit},
        {"MC_ScreenShot", &CGameCamcorderPanel::OnScreenShot},
        {"MC_Help", &CGameCamcorderPanel::OnHelp},
        {"MC_HelpClose", &CGameCamcorderPanel::OnHelpClose}};
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

void CGameCamcorderPanel::OnCreate() {
    CStageBase::OnCreate();
    gui::Widget("gui_camcorder").SetBasePointAlignment(ORVOGUI::E_BP_CENTER_BOTTOM);
}

// Frame 900 of 3600 gives 900 * 554 / 3600 = 138.5. A frame past the end, such as 4000, is held at
// 554.
float CGameCamcorderPanel::BarWidth(uint32_t frame, int32_t length) {
    if (length <= 0) return 0.0f;
    const float width = float(frame) * kBarWidth / float(length);
    return width < kBarWidth ? width : kBarWidth;
}

void CGameCamcorderPanel::Reset() {
    m_Focus = m_CameraMode = m_View = 0;
    // The applied twins get values that differ from the wanted ones (-1 is no setting, and the
    // flags start inverted). This forces the Update at the end to set those widgets, whatever an
    // earlier replay left on them.
    m_FocusApplied = m_ModeApplied = m_ViewApplied = -1;
    m_bPaused = false;
    m_bPausedApplied = true;
    m_bShown = true;
    m_bShownApplied = false;
    m_bSliding = false;
    m_bHelp = false;
    m_bHelpApplied = true;
    m_SpeedIndex = 0;
    // The length is read only here, not per update. Without a mode it is 0, and BarWidth then
    // keeps the bar empty.
    const CMatchMode* mode = CMatchMode::Current();
    m_Length = mode != nullptr ? mode->m_Setup.m_MatchLength : 0;
    // Speed, pause and play share OnSetSpeed, which tells them apart by these numbers: 0 to 3 are
    // speeds, 4 pauses, 5 plays on.
    for (int i = 0; i < 4; ++i) SetUserData(kSpeedButtons[i], uintptr_t(i));
    SetUserData("gui_pause", 4);
    SetUserData("gui_play_on", 5);
    for (int i = 0; i < 6; ++i) SetUserData(kArrows[i], uintptr_t(i % 2));
    Update();
}

void CGameCamcorderPanel::OnEnter(int argument) {
    m_nEnterArg = argument;
    Reset();
}

// The index must be 0 to 3, as kSpeeds is read without a check; both callers test the range first.
// It is stored even without a playback, so the bar still marks the choice.
void CGameCamcorderPanel::SetSpeed(int32_t index) {
    m_SpeedIndex = index;
    if (REPLAYPLAYBACK != nullptr) REPLAYPLAYBACK->SetSpeed(kSpeeds[index]);
}

void CGameCamcorderPanel::TogglePause() {
    if (REPLAYPLAYBACK != nullptr) {
        if (m_bPaused)
            REPLAYPLAYBACK->Resume();
        else
            REPLAYPLAYBACK->Pause();
    }
    // Flipped last, because the old value picks between Resume and Pause above.
    m_bPaused = !m_bPaused;
}

// Only auto lets the camera follow. Returning to auto sets no target, so the one given for player
// or ball is not replaced here. Without a current camera just the icon changes, as m_Focus is
// already stored.
void CGameCamcorderPanel::ApplyFocus() {
    CMatchMode* mode = CMatchMode::Current();
    CMatchCamera* camera = mode != nullptr ? mode->View().GetCurrentCamera() : nullptr;
    if (camera == nullptr) return;
    camera->m_bFollow = m_Focus == 0;
    if (m_Focus == 1) {
        camera->SetTarget(mode->GetLocalPlayer());
        ORVO_Print("Current focus:player.\n");
    } else if (m_Focus == 2) {
        camera->SetTarget(mode->GetBall());
        ORVO_Print("Current focus:ball.\n");
    } else {
        ORVO_Print("Current focus:auto.\n");
    }
}

// Mode and view both end in SwitchCamera, so the one used last decides the camera while each icon
// keeps its own setting. Mode 2, for instance, selects camera 6.
void CGameCamcorderPanel::ApplyMode() {
    if (CMatchMode* mode = CMatchMode::Current())
        mode->View().SwitchCamera(kModeCameras[m_CameraMode], true, 1);
}

void CGameCamcorderPanel::ApplyView() {
    if (CMatchMode* mode = CMatchMode::Current()) mode->View().SwitchCamera(kViewCameras[m_View], true, 1);
}

void CGameCamcorderPanel::Update() {
    if (m_bShown != m_bShownApplied) {
        m_bShownApplied = m_bShown;
        gui::Show("gui_camcorder_root", m_bShown);
        gui::Show("gui_hide_interface", m_bShown);
        gui::Show("gui_display_interface", !m_bShown);
    }
    const CMatchMode* mode = CMatchMode::Current();
    if (mode != nullptr && mode->View().GetCurrentCamera() != nullptr) {
        // Done even while the bar is hidden, because OnKeyUp asks the arrows whether F1 and F2 may
        // act.
        const bool goal = mode->View().GetCurrentCamera()->GetCameraKind() == CAMERA_CEREMONY;
        for (const char* arrow : kArrows) gui::Widget(arrow).SetEnabled(!goal);
        gui::Widget("gui_exit").SetEnabled(!goal);
    }
    // A focus changed by key while the bar is hidden still differs from its applied twin, so the
    // icon catches up once the bar is back.
    if (m_bShown) {
        if (m_bPaused != m_bPausedApplied) {
            m_bPausedApplied = m_bPaused;
            gui::Show("gui_play_on", m_bPaused);
            gui::Show("gui_pause", !m_bPaused);
            for (const char* button : kSpeedButtons) gui::Widget(button).SetEnabled(!m_bPaused);
        }
        // The button of the current speed is hidden, leaving the three that would change
        // something.
        for (int i = 0; i < 4; ++i) gui::Show(kSpeedButtons[i], i != m_SpeedIndex);
        gui::Show("gui_camcorder_bg_root", !m_bPaused);
        const uint32_t frame = GAMECLIENT != nullptr ? uint32_t(GAMECLIENT->m_FrameIndex) : 0u;
        gui::Widget("gui_bar_blue").SetSize(BarWidth(frame, m_Length), 9.0f, true);
        // A slide takes twelve updates from 120: the first places the bar at 110 / 600, about 0.18
        // of the parent's height, the last at 0.
        if (m_bSliding) {
            m_Slide -= 10;
            if (m_Slide <= 0) {
                m_Slide = 0;
                m_bSliding = false;
            }
            gui::Widget("gui_camcorder_root").SetRelativePosition(0.0f, float(m_Slide) / 600.0f);
        }
        if (m_Focus != m_FocusApplied) SetImage("gui_camera_target", kFocusImages[m_FocusApplied = m_Focus]);
        if (m_CameraMode != m_ModeApplied)
            SetImage("gui_camera_mode", kModeImages[m_ModeApplied = m_CameraMode]);
        if (m_View != m_ViewApplied) SetImage("gui_camera", kViewImages[m_ViewApplied = m_View]);
    }
    // Outside the block above, so the help can open and close while the bar is hidden.
    if (m_bHelp != m_bHelpApplied) gui::Show("gui_camcorder_help", m_bHelpApplied = m_bHelp);
}

// A null event counts as code 0, which matches no branch. Codes 2 to 5 are the number keys 1 to 4:
// key 3 sends 4, giving index 2 and speed value 4. Speed keys do nothing during a pause, matching
// the disabled buttons.
int CGameCamcorderPanel::OnKeyUp(ORVO_UEvent* event) {
    const int code = event != nullptr ? event->key.scan_code : 0;
    if (code >= 2 && code <= 5) {
        if (!m_bPaused) SetSpeed(code - 2);
    } else if (code == 15) {
        m_bShown = !m_bShown;
    } else if (code == 57) {
        TogglePause();
    } else if (code == 59) {
        // One arrow stands for its pair, since Update enables and disables all six together.
        if (!gui::Widget("gui_arrow_l_2").IsDisabled(true)) {
            m_CameraMode = Step(m_CameraMode, true);
            ApplyMode();
        }
    } else if (code == 60) {
        if (!gui::Widget("gui_arrow_l_1").IsDisabled(true)) {
            m_Focus = Step(m_Focus, true);
            ApplyFocus();
        }
    }
    return 0;
}

// A repeat during the slide does not restart it, so the bar never jumps back.
bool CGameCamcorderPanel::OnCamcordOn(const ORVOGUI::CEventArgs&) {
    if (!m_bSliding) {
        m_Slide = 120;
        m_bSliding = true;
    }
    m_bShown = true;
    return true;
}

bool CGameCamcorderPanel::OnHide(const ORVOGUI::CEventArgs& args) {
    if (IsLeft(args)) m_bShown = false;
    return true;
}

bool CGameCamcorderPanel::OnShow(const ORVOGUI::CEventArgs& args) {
    if (IsLeft(args)) m_bShown = true;
    return true;
}

bool CGameCamcorderPanel::OnSetSpeed(const ORVOGUI::CEventArgs& args) {
    if (!IsLeft(args)) return true;
    const uintptr_t value = EventUserData(args);
    // Saved before the flag is cleared, since value 5 resumes only a replay that was paused.
    const bool wasPaused = m_bPaused;
    m_bPaused = false;
    if (value <= 3) {
        SetSpeed(int32_t(value));
    } else if (value == 4) {
        if (REPLAYPLAYBACK != nullptr) REPLAYPLAYBACK->Pause();
        m_bPaused = true;
    } else if (value == 5) {
        if (REPLAYPLAYBACK != nullptr && wasPaused) REPLAYPLAYBACK->Resume();
    }
    return true;
}

// The new setting must be stored before ApplyFocus, which reads it. From auto (0) the left arrow
// gives (0 + 2) % 3 = 2, the ball.
bool CGameCamcorderPanel::OnFocusChange(const ORVOGUI::CEventArgs& args) {
    if (!IsLeft(args)) return true;
    m_Focus = Step(m_Focus, EventUserData(args) != 0);
    ApplyFocus();
    return true;
}

bool CGameCamcorderPanel::OnModeChange(const ORVOGUI::CEventArgs& args) {
    if (!IsLeft(args)) return true;
    m_CameraMode = Step(m_CameraMode, EventUserData(args) != 0);
    ApplyMode();
    return true;
}

bool CGameCamcorderPanel::OnCameraChange(const ORVOGUI::CEventArgs& args) {
    if (!IsLeft(args)) return true;
    m_View = Step(m_View, EventUserData(args) != 0);
    ApplyView();
    return true;
}

// Only puts the question on screen; the replay is neither paused nor ended here.
bool CGameCamcorderPanel::OnExit(const ORVOGUI::CEventArgs& args) {
    if (!IsLeft(args)) return true;
    if (CMatchMode* mode = CMatchMode::Current()) {
        const char* font = gui::MessageFont();
        mode->Panels().ShowNotice(hudtext::Text(3911).c_str(), 6, font, 1);
    }
    return true;
}

bool CGameCamcorderPanel::OnScreenShot(const ORVOGUI::CEventArgs& args) {
    if (IsLeft(args) && GameApp() != nullptr) GameApp()->SaveScreenshot();
    return true;
}

bool CGameCamcorderPanel::OnHelp(const ORVOGUI::CEventArgs& args) {
    if (IsLeft(args)) m_bHelp = true;
    return true;
}

bool CGameCamcorderPanel::OnHelpClose(const ORVOGUI::CEventArgs& args) {
    if (IsLeft(args)) m_bHelp = false;
    return true;
}
