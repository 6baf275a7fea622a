#pragma once

// The lobby family's part of the screens the network client calls: the lobby's, the room list's
// and the room's answers, and the item answers of the room and its equipment pickers. The GUI's
// registry is made of the families' parts, so it names none of their screens.

#include <cstdint>

#include "gui/shared/GuiStateView.h"
#include "system/ClientScreens.h"
#include "system/GameScreens.h"

class CStageLobby;
class CStageRoom;
class CStageRoomlist;

class CLobbyClientScreens : public virtual CRoomScreens, public virtual CGuiViewSource {
public:
    // The lobby.
    void OnChannelInfo(KOGGameChannelInfo* info) override;
    void OnEnterLobbyOK() override;
    void OnEnterLobbyFailed(uint32_t reason) override;
    void OnExitLobbyOK() override;
    void OnStarRateUpdate(uint32_t lobby, float rate) override;
    void OnEventRoomData(uint32_t lobby, const uint8_t* data) override;
    void OnEventLobbyInfo(uint32_t lobby, const char16_t* text) override;
    void OnEventRule(uint32_t lobby, const char16_t* text) override;
    void OnJoinRule(uint32_t lobby, const char16_t* text) override;
    // The room list.
    void OnRoomPage(KOGLobbyWaitRoomPageInfo* page) override;
    void OnMSG_Room_JoinFailed(uint32_t value, uint32_t code) override;
    void OnGameRoomSelfJoinOK(uint32_t room) override;
    void OnMissionResult(uint32_t count, const uint8_t* records) override;
    // The room.
    void OnPlayerJoined(uint32_t slot) override;
    void OnSeatChanged(uint32_t seat) override;
    void OnPlayerLeftSlot(uint32_t slot) override;
    void OnPlayerUpdated(uint32_t slot) override;
    void OnCaptainChanged(uint32_t slot) override;
    void OnRoomInfo(const KOGRoomInfo* info) override;
    void OnRoomNameChanged(uint32_t room, const char16_t* name) override;
    void OnRoomPasswordChanged(uint32_t room, uint32_t flag) override;
    void OnRoomDataChanged(uint32_t room, uint32_t length, const uint8_t* data) override;
    void OnUserLimitChanged(uint32_t room, uint32_t limit) override;
    void ProcessKickOut(uint32_t room) override;
    void OnMSG_Room_KickOut(uint32_t room) override;
    void OnPeersReady() override;
    void OnAIJoin(const uint8_t* record) override;
    void OnAIUpdate(const uint8_t* record) override;
    void OnAILeft(uint32_t aiId) override;
    void OnAIInfo(uint32_t count, uint32_t roomMode, const uint8_t* records) override;
    void OnAIOperError(uint32_t operation, uint32_t code) override;
    // The server's game start, while the GUI is loaded: the room hands over to the match.
    void RoomGameInit(uint32_t value);

protected:
    // An item answer for the room or one of its pickers; false for another family's screen.
    bool TakeItemEvent(EItemScreen screen, const CItemScreenEvent& event) const;

private:
    // The family's screens of the current GUI state; null without one.
    CStageLobby* Lobby() const;
    CStageRoomlist* Roomlist() const;
    CStageRoom* Room() const;
};
