/*
 * Relays the network client's answers to the lobby, room list and room screens of the current GUI
 * state. A relay looks its screen up at the moment of the call and drops the answer when there is
 * none, so no screen pointer is kept here. On the way the arguments are adapted: text pointers
 * become strings, and unsigned numbers become the signed or narrower types the screens take.
 * TakeItemEvent does the same for item answers, choosing the target from the screen id and
 * reporting whether that id belongs to this family.
 */
#include "gui/lobby/LobbyClientScreens.h"

#include <string>

#include "gui/lobby/StageLobby.h"
#include "gui/lobby/StageRoom.h"
#include "gui/lobby/StageRoomPickers.h"
#include "gui/lobby/StageRoomlist.h"
#include "gui/shared/GuiStateView.h"

namespace {

// Building a std::u16string from a null pointer is undefined, so null becomes the empty string.
// The copy also frees the screen from the lifetime of the caller's buffer.
std::u16string TextOf(const char16_t* text) {
    return text != nullptr ? std::u16string(text) : std::u16string();
}

}  // namespace

// Fetched by stage id on each call instead of being cached, which is why the relays test the
// result every time.
CStageLobby* CLobbyClientScreens::Lobby() const {
    return StateStage<CStageLobby>(STAGE_LOBBY);
}

CStageRoomlist* CLobbyClientScreens::Roomlist() const {
    return StateStage<CStageRoomlist>(STAGE_ROOMLIST);
}

CStageRoom* CLobbyClientScreens::Room() const {
    return StateStage<CStageRoom>(STAGE_ROOM);
}

// ---- The lobby ----

void CLobbyClientScreens::OnChannelInfo(KOGGameChannelInfo* info) {
    // A null info is passed on as it is; the lobby screen takes it as an answer without lobbies
    // and empties its lists.
    if (CStageLobby* lobby = Lobby()) lobby->OnChannelInfo(info);
}

void CLobbyClientScreens::OnEnterLobbyOK() {
    if (CStageLobby* lobby = Lobby()) lobby->OnEnterLobbyOK();
}

void CLobbyClientScreens::OnEnterLobbyFailed(uint32_t reason) {
    if (CStageLobby* lobby = Lobby()) lobby->OnEnterLobbyFailed(reason);
}

void CLobbyClientScreens::OnExitLobbyOK() {
    if (CStageLobby* lobby = Lobby()) lobby->OnExitLobbyOK();
}

void CLobbyClientScreens::OnStarRateUpdate(uint32_t id, float rate) {
    if (CStageLobby* lobby = Lobby()) lobby->OnStarRateUpdate(id, rate);
}

void CLobbyClientScreens::OnEventRoomData(uint32_t id, const uint8_t* data) {
    // No length comes with the bytes. The lobby screen copies a block of fixed size from them, so
    // the buffer must hold at least that much while the call runs.
    if (CStageLobby* lobby = Lobby()) lobby->OnEventRoomData(id, data);
}

void CLobbyClientScreens::OnEventLobbyInfo(uint32_t id, const char16_t* text) {
    // A null text arrives as an empty string and so overwrites the text stored for that event
    // lobby.
    if (CStageLobby* lobby = Lobby()) lobby->OnEventLobbyInfo(id, TextOf(text));
}

void CLobbyClientScreens::OnEventRule(uint32_t id, const char16_t* text) {
    if (CStageLobby* lobby = Lobby()) lobby->OnEventRule(id, TextOf(text));
}

void CLobbyClientScreens::OnJoinRule(uint32_t id, const char16_t* text) {
    if (CStageLobby* lobby = Lobby()) lobby->OnJoinRule(id, TextOf(text));
}

// ---- The room list ----

void CLobbyClientScreens::OnRoomPage(KOGLobbyWaitRoomPageInfo* page) {
    if (CStageRoomlist* list = Roomlist()) list->OnRoomPage(page);
}

void CLobbyClientScreens::OnMSG_Room_JoinFailed(uint32_t value, uint32_t code) {
    if (CStageRoomlist* list = Roomlist()) list->OnMSG_Room_JoinFailed(value, code);
}

void CLobbyClientScreens::OnGameRoomSelfJoinOK(uint32_t room) {
    if (CStageRoomlist* list = Roomlist()) list->OnGameRoomSelfJoinOK(room);
}

void CLobbyClientScreens::OnMissionResult(uint32_t count, const uint8_t* records) {
    if (CStageRoomlist* list = Roomlist()) list->OnMissionResult(count, records);
}

// ---- The room ----

void CLobbyClientScreens::OnPlayerJoined(uint32_t slot) {
    // The room works with signed slots, so an unsigned 0xFFFFFFFF reaches it as -1.
    if (CStageRoom* room = Room()) room->OnPlayerJoined(int32_t(slot));
}

void CLobbyClientScreens::OnSeatChanged(uint32_t seat) {
    if (CStageRoom* room = Room()) room->OnSeatChanged(int32_t(seat));
}

void CLobbyClientScreens::OnPlayerLeftSlot(uint32_t slot) {
    if (CStageRoom* room = Room()) room->OnPlayerLeftSlot(int32_t(slot));
}

void CLobbyClientScreens::OnPlayerUpdated(uint32_t slot) {
    if (CStageRoom* room = Room()) room->OnPlayerUpdated(int32_t(slot));
}

void CLobbyClientScreens::OnCaptainChanged(uint32_t slot) {
    if (CStageRoom* room = Room()) room->OnCaptainChanged(int32_t(slot));
}

void CLobbyClientScreens::OnRoomInfo(const KOGRoomInfo* info) {
    // The room takes a reference, so a null info has to be stopped here along with a missing room.
    if (CStageRoom* room = Room(); room != nullptr && info != nullptr) room->OnRoomInfo(*info);
}

void CLobbyClientScreens::OnRoomNameChanged(uint32_t number, const char16_t* name) {
    if (CStageRoom* room = Room()) room->OnRoomNameChanged(int32_t(number), TextOf(name));
}

void CLobbyClientScreens::OnRoomPasswordChanged(uint32_t number, uint32_t flag) {
    // Only the low byte of the flag gets through: 1 stays 1, but 256 would arrive as 0.
    if (CStageRoom* room = Room()) room->OnRoomPasswordChanged(int32_t(number), uint8_t(flag));
}

void CLobbyClientScreens::OnRoomDataChanged(uint32_t number, uint32_t length, const uint8_t* data) {
    // Length and data travel as a pair without a test here; reading no further than the length is
    // the room's part.
    if (CStageRoom* room = Room()) room->OnRoomDataChanged(int32_t(number), length, data);
}

void CLobbyClientScreens::OnUserLimitChanged(uint32_t number, uint32_t limit) {
    if (CStageRoom* room = Room()) room->OnUserLimitChanged(int32_t(number), int32_t(limit));
}

void CLobbyClientScreens::ProcessKickOut(uint32_t number) {
    if (CStageRoom* room = Room()) room->ProcessKickOut(int32_t(number));
}

void CLobbyClientScreens::OnMSG_Room_KickOut(uint32_t number) {
    if (CStageRoom* room = Room()) room->OnMSG_Room_KickOut(int32_t(number));
}

void CLobbyClientScreens::OnPeersReady() {
    if (CStageRoom* room = Room()) room->SetPeersReady();
}

void CLobbyClientScreens::OnAIJoin(const uint8_t* record) {
    if (CStageRoom* room = Room()) room->OnAIJoin(record);
}

void CLobbyClientScreens::OnAIUpdate(const uint8_t* record) {
    if (CStageRoom* room = Room()) room->OnAIUpdate(record);
}

void CLobbyClientScreens::OnAILeft(uint32_t aiId) {
    if (CStageRoom* room = Room()) room->OnAILeft(aiId);
}

void CLobbyClientScreens::OnAIInfo(uint32_t count, uint32_t roomMode, const uint8_t* records) {
    if (CStageRoom* room = Room()) room->OnAIInfo(count, roomMode, records);
}

void CLobbyClientScreens::OnAIOperError(uint32_t operation, uint32_t code) {
    if (CStageRoom* room = Room()) room->OnAIOperError(operation, code);
}

void CLobbyClientScreens::RoomGameInit(uint32_t value) {
    // Without a room screen the start is dropped, and the caller gets no sign of it.
    if (CStageRoom* room = Room()) room->OnGameInit(int32_t(value));
}

// ---- Item answers ----

bool CLobbyClientScreens::TakeItemEvent(EItemScreen screen, const CItemScreenEvent& event) const {
    // True means that the screen id belongs to this family, not that the answer had an effect. A
    // picker or room that is not there still gives true, so the caller does not take the event for
    // another family's.
    switch (screen) {
        case ITEMSCREEN_ROOM_CLOTH:
        case ITEMSCREEN_ROOM_SKILL:
        case ITEMSCREEN_ROOM_ITEM: {
            // The three pickers share one base class and one OnItemEvent, so only the stage id
            // differs. The last branch needs no test of its own, because the case labels let just
            // these three ids in.
            const EStageId stage = screen == ITEMSCREEN_ROOM_CLOTH   ? STAGE_ROOM_CLOTH
                                   : screen == ITEMSCREEN_ROOM_SKILL ? STAGE_ROOM_SKILL
                                                                     : STAGE_ROOM_ITEM;
            if (auto* picker = StateStage<CStageRoomPicker>(stage)) picker->OnItemEvent(event);
            return true;
        }
        case ITEMSCREEN_ROOM: {
            CStageRoom* room = Room();
            if (room == nullptr) return true;
            // Field n, or 0 when the event carries fewer fields: with a single field, field(1)
            // gives 0 instead of reading past the end.
            const auto field = [&event](size_t n) { return n < event.fields.size() ? event.fields[n] : 0; };
            // The tests below compare the same unchanged type, so one event leads to at most one
            // of these reactions. An event of another type is taken without any reaction.
            if (event.type == ITEMEVENT_USE_ITEM_OK) room->OnUseCardOK(uint32_t(field(1)));
            if (event.type == ITEMEVENT_USE_TO_CHAR_OK) room->OnUseCardOnPlayerOK(uint32_t(field(1)));
            if (event.type == ITEMEVENT_USE_TO_CHAR_ERROR) room->OnUseCardOnPlayerError();
            // A refused red card only ends the wait.
            if (event.type == ITEMEVENT_USE_ITEM_ERROR && StateView() != nullptr) StateView()->EndWait();
            return true;
        }
        default:
            return false;
    }
}
