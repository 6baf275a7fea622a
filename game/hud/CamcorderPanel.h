#pragma once

// The control bar of replay playback (panel 3 of the normal mode while a replay plays): play
// and pause, four speeds (keys 1 to 4), the camera's focus (auto, own player, ball; F2), its
// mode and fixed view (F1), a progress bar, a screenshot button, a help overlay and the exit
// question (kind 6 of the message box). Tab shows and hides the bar, Space pauses. The update
// touches a widget only when what it shows changed.

#include <cstdint>

#include "hud/MatchPanelSlot.h"

class CGameCamcorderPanel : public CInMatchPanel {
public:
    // Playback speeds of the speed indices 0 normal, 1 double, 2 fourfold, 3 half.
    static constexpr int32_t kSpeeds[4] = {2, 3, 4, 1};
    static constexpr int32_t kModeCameras[3] = {0, 1, 6};
    static constexpr int32_t kViewCameras[3] = {2, 13, 14};
    static constexpr float kBarWidth = 554.0f;

    CGameCamcorderPanel();
    const char* GetName() override { return "gui_camcorder"; }
    const char* LayoutTail() const override { return "/gamegui/Common/gui_layout_camcorder.xml"; }
    void OnCreate() override;
    void Reset() override;
    void OnEnter(int argument) override;
    void Update() override;
    int OnKeyUp(ORVO_UEvent* event) override;

    int32_t GetFocus() const { return m_Focus; }
    int32_t GetCameraMode() const { return m_CameraMode; }
    int32_t GetSpeedIndex() const { return m_SpeedIndex; }
    bool IsPaused() const { return m_bPaused; }
    bool IsShown() const { return m_bShown; }
    // The progress bar's width for a frame of a replay of that length (0 for a length of 0 or
    // below: there is nothing to divide by).
    static float BarWidth(uint32_t frame, int32_t length);
    // The next value of a setting of three, forwards or backwards.
    static int32_t Step(int32_t value, bool forward) { return forward ? (value + 1) % 3 : (value + 2) % 3; }

    bool OnCamcordOn(const ORVOGUI::CEventArgs& args);
    bool OnHide(const ORVOGUI::CEventArgs& args);
    bool OnShow(const ORVOGUI::CEventArgs& args);
    bool OnSetSpeed(const ORVOGUI::CEventArgs& args);
    bool OnFocusChange(const ORVOGUI::CEventArgs& args);
    bool OnModeChange(const ORVOGUI::CEventArgs& args);
    bool OnCameraChange(const ORVOGUI::CEventArgs& args);
    bool OnExit(const ORVOGUI::CEventArgs& args);
    bool OnScreenShot(const ORVOGUI::CEventArgs& args);
    bool OnHelp(const ORVOGUI::CEventArgs& args);
    bool OnHelpClose(const ORVOGUI::CEventArgs& args);

private:
    void SetSpeed(int32_t index);
    void TogglePause();
    void ApplyFocus();
    void ApplyMode();
    void ApplyView();

    bool m_bShown = true, m_bShownApplied = false;
    bool m_bSliding = false;
    int32_t m_Slide = 0;
    int32_t m_Focus = 0, m_FocusApplied = -1;
    int32_t m_CameraMode = 0, m_ModeApplied = -1;
    int32_t m_View = 0, m_ViewApplied = -1;
    int32_t m_Length = 0;
    int32_t m_SpeedIndex = 0;
    bool m_bPaused = false, m_bPausedApplied = true;
    bool m_bHelp = false, m_bHelpApplied = true;
};
