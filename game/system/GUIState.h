#pragma once

// The GUI state: the screen list and the stepwise load that builds every screen behind the
// logo's gauge, then, scheduled as a frame task, the owner of the main loop while the player is
// in the menus. The screens themselves come later; until they do the list is empty, the load
// ends at its first step, and the state runs on without a screen. The global GUI layer makes
// the root window "gui_global_root" that every screen hangs under.

#include <functional>
#include <string>
#include <vector>

#include "Common/OrvoString.h"
#include "kernel/state.h"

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

    // Set when the GUI took a mouse click of this frame.
    bool m_bClickTaken = false;
    int32_t m_nFramesRun = 0;

private:
    void ExecCB() override { ++m_nFramesRun; }

    std::vector<ScreenLoader> m_Screens;
    size_t m_nNextScreen = 0;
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
