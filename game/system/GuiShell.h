#pragma once

// The out-of-match GUI as the shell's start-up and shut-down see it: the logo state makes the
// global layer and the GUI state, loads the layer once, drives the GUI state's stepwise load
// behind its gauge and schedules the state; the shut-down deletes both. The GUI installs its
// shell at start-up; without one the logo state goes on with no GUI to load or schedule.

#include <cstdint>

#include "Common/OrvoString.h"

class ORVO_CState;

class CGuiShell {
public:
    virtual ~CGuiShell() = default;
    // The global layer and the GUI state with its thirty screens.
    virtual void CreateObjects() = 0;
    // The global layer's resources, root window and panels, once.
    virtual void LoadGlobalLayer() = 0;
    // One step of the GUI state's load; -1 once the GUI is built.
    virtual int LoadStep() = 0;
    // The state the logo state schedules; null without one.
    virtual ORVO_CState* GetState() = 0;
    // The advertising zone of the screen shown.
    virtual OrvoString GetZoneName() = 0;
    // The GUI state (ended first when it runs) and the global layer.
    virtual void DestroyObjects() = 0;
    // The emblem word of a club of the club screen's list; 0 when none has that id (or there
    // is no GUI state).
    virtual uint32_t GetClubEmblem(int32_t club) const = 0;
};

// The installed shell, or null.
CGuiShell* GuiShell();
void SetGuiShell(CGuiShell* shell);
