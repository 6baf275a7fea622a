#pragma once

// The GUI state: the screen list and the stepwise load that builds every screen behind the
// logo's gauge, then, scheduled as a frame task, the owner of the main loop while the player is
// in the menus. The screens themselves come later; until they do the list is empty, the load
// ends at its first step, and the state runs on without a screen. The global GUI layer makes
// the root window "gui_global_root" that every screen hangs under.
//
// Entering the state hangs the screen overlay (cursor, notice banner, screenshot notice) on a
// 2D view of the game system's scene, which the state steps every frame; leaving it takes the
// overlay off again. Every frame it looks whether the network client lost its connection and
// then tells the player (text 230, or 231 after a message error) in a locked message, which
// ends the program. Until the message box screen exists a locked message goes to the report
// path and scrolls across the overlay's banner, and the program ends once the banner has shown
// it (or after a while without an overlay).

#include <functional>
#include <string>
#include <vector>

#include "Common/OrvoString.h"
#include "kernel/state.h"

class Orvo2DView;

class CGUIState : public ORVO_CState {
public:
    // One step of a screen's build: false while the screen needs more steps.
    typedef std::function<bool()> ScreenLoader;

    CGUIState();
    ~CGUIState() override;

    // One step of the stepwise load; -1 once every screen is built.
    int LoadStep();
    void AddScreen(const ScreenLoader& loader) { m_Screens.push_back(loader); }
    size_t GetScreenCount() const { return m_Screens.size(); }
    // The advertising zone of the screen shown.
    OrvoString GetCurrentZoneName() const;

    // Entered (InitCB ran) and not left yet.
    bool IsEntered() const { return m_bEntered; }
    // A message for the player; after a locked one the program ends.
    void ShowMessage(const std::u16string& text);
    void ShowMessageLocked(const std::u16string& text);
    // The view the overlay hangs on while the state is entered (null otherwise).
    Orvo2DView* GetOverlayView() const { return m_pOverlayView; }

    // Set when the GUI took a mouse click of this frame.
    bool m_bClickTaken = false;
    int32_t m_nFramesRun = 0;
    // Frames until the program ends after a locked message; -1 while none was shown.
    int32_t m_nQuitCountdown = -1;

    void InitCB() override;
    void ExecCB() override;
    void ExitCB() override;

private:
    void CheckLostConnection();
    void StepQuit();
    void Leave();

    std::vector<ScreenLoader> m_Screens;
    size_t m_nNextScreen = 0;
    bool m_bEntered = false;
    Orvo2DView* m_pOverlayView = nullptr;
};
CGUIState* GUIState();

class CGlobalGUI {
public:
    CGlobalGUI();
    ~CGlobalGUI();
    // The root window "gui_global_root" and its two layers.
    bool Setup();
    bool IsSetUp() const { return m_bSetUp; }

private:
    bool m_bSetUp = false;
};
CGlobalGUI* GlobalGUI();
