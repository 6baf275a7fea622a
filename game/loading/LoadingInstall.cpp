/*
 * Takes control from the GUI to the loading state or the single-player room, and passes the
 * network client's calls on to them. CreateObjects makes both states and registers
 * Loading_LeaveGui as the GUI's exit handler, which schedules one of them as a frame task. The
 * callbacks look the objects up afresh on each call, so they do nothing when the object is gone.
 * DestroyObjects undoes the setup in reverse.
 */
#include "loading/LoadingInstall.h"

#include "data/SystemInfo.h"
#include "gui/GUIState.h"
#include "kernel/scheduler.h"
#include "loading/LoadingState.h"
#include "loading/RoomMatchStart.h"
#include "loading/SingleRoom.h"
#include "system/GameClient.h"
#include "system/GuiShell.h"

namespace {

// Both have static storage because their addresses are handed to the client and the GUI shell.
CLoadingScreens g_Screens;
CLoadingShellObjects g_Shell;

void Schedule(ORVO_CState* state) {
    if (state == nullptr) return;
    // The step is reset before scheduling, so that a state used earlier starts over.
    state->ResetStep();
    ORVO_ScheduleTaskS(E_TASK_FRAME, state, 0, 0, 1, nullptr);
}

// A state that still runs is ended before the context frees it.
template <class State>
void Drop() {
    State* state = OrvoGameContext().Object<State>();
    // The scheduler was given a plain pointer to the state, so the task has to end before the
    // object is freed.
    if (state != nullptr && state->GetStatus() != E_TASK_INVALID) state->Terminate(true);
    OrvoGameContext().Drop<State>();
}

}  // namespace

// ---- Leaving the GUI ----

void Loading_LeaveGui(int32_t mode, bool replay) {
    CLoadingState* loading = LoadingState();
    if (replay) {
        // A replay ignores the mode and reuses the loading state, marked as a replay before its
        // screen is built.
        if (loading == nullptr) return;
        loading->m_nLoadingKind = CLoadingState::KIND_REPLAY;
        loading->BuildScreen(true);
        if (CGameClient* client = GAMECLIENT) {
            // Flags left from an earlier match are cleared before the loading state is scheduled.
            client->m_KickedOut = false;
            client->m_PlayerLeftInMatch = false;
            client->m_RoomExitAcknowledged = false;
            client->m_Disconnected = false;
            client->m_LockstepStarted = false;
        }
        Schedule(loading);
        return;
    }
    if (mode == MODE_NORMAL) {
        Schedule(loading);
        return;
    }
    CSingleRoom* room = SingleRoom();
    // Modes outside practice to quest schedule nothing.
    if (room == nullptr || mode < MODE_PRACTICE || mode > MODE_QUEST) return;
    room->SetAction(CSingleRoom::ACTION_ENTER);
    // The room counts its modes one lower than the match does. Action and mode are set before the
    // room is scheduled, so its first step finds them.
    room->SetMode(mode - 1);
    Schedule(room);
}

// ---- The screens ----

bool CLoadingScreens::IsSingleRoomActive() {
    return Loading_IsSingleRoomActive();
}

bool CLoadingScreens::IsLoadingBusy() {
    return LoadingState() != nullptr && LoadingState()->IsRunning();
}

void CLoadingScreens::OnSingleRoomSelfJoinOK(uint32_t) {
    // An answer that arrives while the room is not running is dropped. The test also covers a
    // missing room, so the pointer can be used directly.
    if (Loading_IsSingleRoomActive()) SingleRoom()->OnGameRoomSelfJoinOK();
}

void CLoadingScreens::OnSingleRoomPlayerJoined(uint32_t slot) {
    if (Loading_IsSingleRoomActive()) SingleRoom()->OnGamePlayerAfterJoinRoom(slot);
}

void CLoadingScreens::OnSingleRoomDataInfo(const KOGRoomInfo* info) {
    if (Loading_IsSingleRoomActive()) SingleRoom()->OnMSG_Room_DataInfo(info);
}

void CLoadingScreens::OnSingleRoomJoinFailed(uint32_t value, uint32_t code) {
    if (Loading_IsSingleRoomActive()) SingleRoom()->OnMSG_Room_JoinFailed(value, code);
}

void CLoadingScreens::OnSingleRoomExitOK(uint32_t) {
    if (Loading_IsSingleRoomActive()) SingleRoom()->OnMSG_Room_ExitOK();
}

// ---- The shell ----

void CLoadingShellObjects::CreateObjects() {
    // The base class goes first, since the exit handler below needs the GUI state.
    CGuiShellObjects::CreateObjects();
    OrvoGameContext().Make<CSingleRoom>();
    OrvoGameContext().Make<CLoadingState>();
    RoomMatchStart_Install();
    if (GUIState() != nullptr) GUIState()->SetExitHandler(Loading_LeaveGui);
}

void CLoadingShellObjects::DestroyObjects() {
    RoomMatchStart_Uninstall();
    Drop<CLoadingState>();
    Drop<CSingleRoom>();
    CGuiShellObjects::DestroyObjects();
}

// ---- The client's hooks ----

bool Loading_IsSingleRoomActive() {
    return SingleRoom() != nullptr && SingleRoom()->IsRunning();
}

void Loading_SingleRoomGameInit(uint32_t value) {
    if (Loading_IsSingleRoomActive()) SingleRoom()->OnGameInit(value);
}

void Loading_SingleRoomRequestLeave() {
    if (Loading_IsSingleRoomActive()) SingleRoom()->RequestLeave();
}

void Loading_StartMatch() {
    if (LoadingState() != nullptr && LoadingState()->IsRunning()) LoadingState()->StartMatch();
}

void Loading_PlayerLoaded(int32_t playerId) {
    // Unlike Loading_StartMatch, this needs only the object to exist, not to be running.
    if (LoadingState() != nullptr) LoadingState()->OnPlayerLoaded(playerId);
}

// ---- Installation ----

void Loading_Install() {
    SetGuiShell(&g_Shell);
}

void Loading_InstallScreens(CGameClient* client) {
    if (client == nullptr) return;
    client->SetRoomScreens(&g_Screens);
    client->SetSocialScreens(&g_Screens);
    client->SetItemScreens(&g_Screens);
}
