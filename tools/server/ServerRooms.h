#pragma once

// The game server's lobbies and rooms: entering and leaving, the room pages, creating, joining
// and leaving rooms, seats and computer players, and the room's match from its start through
// the relayed lockstep frames to its result and pay. The rooms live in the server's state.
// A part of the server (ServerPart.h).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/ServerPart.h"

namespace orvoserver {

struct MatchAwards;

class ServerRooms : public ServerPart {
public:
    using ServerPart::ServerPart;

    void SendControl(Session& session, const std::vector<uint8_t>& record);
    // Lobbies.
    void OnChannelInfo(Client&, const Request&);
    void OnEnterLobby(Client&, const Request&);
    void OnExitLobby(Client&, const Request&);
    void OnLobbyHello(Client&, const Request&);
    void OnRoomPage(Client&, const Request&);
    void LeaveLobby(Session& session);
    void SendToLobby(uint16_t lobby, uint16_t id, const std::vector<uint8_t>& body,
                     const Session* except = nullptr);
    // Rooms.
    void OnCreateRoom(Client&, const Request&);
    void OnJoinRoom(Client&, const Request&);
    void OnJoinInvitedRoom(Client&, const Request&);
    void OnRoomInvite(Client&, const Request&);
    void OnQuickJoin(Client&, const Request&);
    void OnExitRoom(Client&, const Request&);
    void OnKickOut(Client&, const Request&);
    void OnRoomData(Client&, const Request&);
    void OnAIOperation(Client&, const Request&);
    void JoinRoom(Session& session, Room& room);
    void LeaveRoom(Session& session, uint16_t answerId);
    void OnRoomRecord(Session& session, Room& room, uint8_t type, const uint8_t* data, uint32_t length);
    // The room's mode (room data) and its computer players, none of them chosen yet.
    void SetRoomMode(Room& room, uint16_t mode);
    void MoveToOtherTeam(Room& room, int slot);
    void SendRoomInfo(Session& session, Room& room);
    void SendRoomPlayers(Session& session, Room& room);
    // The player's record again to everyone in its room (itself too), after what it wears changed;
    // nothing outside a room.
    void SendPlayerUpdate(Session& session);
    void SendSeats(Room& room, const Session* except);
    void SendAIInfo(Room& room);
    void SendToRoom(Room& room, uint16_t id, const std::vector<uint8_t>& body,
                    const Session* except = nullptr);
    void AnnounceRoom(Room& room, bool added);
    Room* FindRoom(uint16_t lobby, uint16_t number);
    // Matches.
    void TryStartMatch(Room& room);
    void LoadingDone(Room& room, int slot);
    void StartLockstep(Room& room);
    void MatchEnded(Room& room, int slot);
    void FinishMatch(Room& room);
    void TakeFrames(Room& room, int slot, const uint8_t* records, uint32_t length);
    void RelayFrames(Room& room);
    void StepSilentMatch(Room& room);
    void DropFromMatch(Room& room, int slot);
    // A finished room match in the records of each human who played it to its end (what it paid
    // each, by room slot: its outcome's and its awards' star points among it), and a match a
    // player left in that player's record.
    void CountMatch(const Room& room, const MatchAwards& awards, std::array<MatchPay, 6>& pays);
    int32_t AwardStarPoints(const Room& room, const MatchAwards& awards, int seat) const;
    void TellMatchPay(const Room& room, const std::array<MatchPay, 6>& pays, bool beforeResult);
    void CountLeftMatch(Room& room, int slot);
    // What a human used of the items it carried into a room match leaves its character (true
    // when anything did); the player hears of its items and its room of its record.
    bool TakeUsedItems(Room& room, int slot);
    void TellItemsTaken(Room& room, int slot);
    // A statistics event as the game of `sender` reports it; each one counts once every human
    // still playing has reported it, within what the match's time allows.
    void ReportStat(Room& room, int sender, const uint8_t* data);
    void CountAgreed(Room& room, const std::array<uint32_t, 4>& key);
    void CountEvent(Room& room, uint32_t entry, uint32_t value, uint16_t kind);
    // Why a finished match pays nothing, or null when it pays.
    const char* UnpaidBecause(const Room& room) const;
    uint16_t LevelOf(uint32_t experience) const;

private:
    uint32_t m_matchCount = 0;
};

}  // namespace orvoserver
