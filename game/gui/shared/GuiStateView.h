#pragma once

// The GUI state as the shared screen parts see it (the stage base, chat, tips, item tools, the
// scripted player): whether it is up and loaded, which screens are current, shown and active,
// the overlay mask, switching and closing screens, camera moves, the message box, the input
// method's window, and the few answers the shared parts need of particular screens. Each
// function does nothing (or answers empty, 0, false, -1 or null) while there is no GUI state;
// the GUI state (gui/GUIState.h) stands behind them, and the parts above gui/shared use it
// directly.

#include <cstdint>
#include <string>

#include "gui/shared/StageIds.h"

class Orvo2DView;
class OrvoCamera;
namespace ZURIRURI {
class CWidget;
}

// What the tips read of a room-list row.
struct CRoomRow {
    std::u16string name;
    uint16_t mapId = 0;
    uint16_t mode = 0;
};

// What the tips read of a lobby row: its type, display number and name.
struct CLobbyRecord {
    uint32_t id = 0;
    int32_t number = 0;
    std::u16string name;
};

// ---- The state ----
bool GUIState_IsUp();
bool GUIState_IsLoaded();
// The current main stage; -1 without a GUI state.
int32_t GUIState_CurrentMainStage();
uint32_t GUIState_OverlayMask();
// Sets the overlay mask's bit of an awaited club, shop or item answer.
void GUIState_AwaitSecondAnswer();
// The screens wait for a server's answer under the waiting indicator (overlay bit 0), or no
// longer.
void GUIState_ShowWaiting(bool waiting);
bool GUIState_IsStageShown(int32_t id);
bool GUIState_IsStageActive(int32_t id);
// The stage's name, its layout's ("lobby", "roomlist"), with or without a GUI state; the number
// outside 0 to 29.
std::string GUIState_StageName(int32_t id);
void GUIState_ChangeStage(int32_t id, int32_t argument);
void GUIState_CloseStage(int32_t id);
void GUIState_PlayCameraAnimation(int camera, const char* animation, bool forward);
// GUI camera k (0 to 2), and whether it is moving; null and false for none.
OrvoCamera* GUIState_Camera(int k);
bool GUIState_IsCameraMoving(int k);
Orvo2DView* GUIState_2DView();
void GUIState_PlaceImeWindow(bool on, ZURIRURI::CWidget* editbox);

// The message box with a text (UTF-8 in the given font, UTF-16 or a text of the tables by its
// id in the message font): how a screen tells the player something.
void GUIState_ShowMessageA(const char* text, const char* font);
void GUIState_ShowMessage(const std::u16string& text);
void GUIState_ShowMessageText(int32_t textId);

// ---- What the shared parts ask of particular screens ----
// The mailbox keeps the names of chat partners: the id of a name, recording `id` when it is
// not 0 (0 for an unknown name or without the mailbox).
uint32_t GUIState_RecordChatPartner(const std::u16string& name, uint32_t id);
// The mailbox opened on a new mail to the name.
void GUIState_WriteMailTo(const std::u16string& name, uint32_t id);
// The friend list asks the server to befriend or block the character.
void GUIState_AddRelation(uint32_t characterId, bool block);
// While the room is the current screen, the character is invited to it on the channel.
void GUIState_InviteToRoom(uint32_t characterId, uint32_t channel);
// The room's six players' ids (zeros without a room).
void GUIState_RoomPlayerIds(uint32_t ids[6]);
// A row of the room list's page (false for none).
bool GUIState_RoomRow(int row, CRoomRow& out);
// The lobby group of a row of the friend list; -1 for none.
int32_t GUIState_FriendRowGroup(int row);
// A lobby of the lobby screen's lists by its id (false for none).
bool GUIState_FindLobby(int32_t id, CLobbyRecord& out);
