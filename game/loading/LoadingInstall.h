#pragma once

// The passages as the game program installs them: the shell's objects with the single-player
// room and the loading state made beside the GUI's (and deleted before them), the GUI state's
// way out into a match, a replay or a room of one's own, and the screens the network client
// calls, with the single-player room's among them. The program's client hooks reach the
// single-player room and the loading state through the functions below.

#include <cstdint>

#include "gui/GuiScreens.h"

class CGameClient;

class CLoadingScreens : public CGuiScreens {
public:
    bool IsSingleRoomActive() override;
    bool IsLoadingBusy() override;
    void OnSingleRoomSelfJoinOK(uint32_t value) override;
    void OnSingleRoomPlayerJoined(uint32_t slot) override;
    void OnSingleRoomDataInfo(const KOGRoomInfo* info) override;
    void OnSingleRoomJoinFailed(uint32_t value, uint32_t code) override;
    void OnSingleRoomExitOK(uint32_t room) override;
};

class CLoadingShellObjects : public CGuiShellObjects {
public:
    void CreateObjects() override;
    void DestroyObjects() override;
};

// What leaving the GUI hands over to, by the mode and the replay flag.
void Loading_LeaveGui(int32_t mode, bool replay);

// The program's client hooks.
bool Loading_IsSingleRoomActive();
void Loading_SingleRoomGameInit(uint32_t value);
void Loading_SingleRoomRequestLeave();
void Loading_StartMatch();
void Loading_PlayerLoaded(int32_t playerId);

// Installed once for the life of the program, in place of Gui_Install and Gui_InstallScreens.
void Loading_Install();
void Loading_InstallScreens(CGameClient* client);
