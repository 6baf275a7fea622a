#pragma once

// The game server's player pages and cards, the own character's name check, comment, training
// and friend mode, mission results and rewards, quests with their fees and records, and the
// lobbies' event texts. A quest room's match is followed as the rooms report it.
// A part of the server (ServerPart.h).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/ServerPart.h"

namespace orvoserver {

class ServerProgress : public ServerPart {
public:
    using ServerPart::ServerPart;

    // Player pages, player data, the own character's name, comment, training and friend mode.
    void OnCheckNewName(Client&, const Request&);
    void OnSelfComment(Client&, const Request&);
    void OnTrainAttribute(Client&, const Request&);
    void OnPlayerState(Client&, const Request&);
    void OnPlayerPage(Client&, const Request&);
    void OnPlayerData(Client&, const Request&);
    void OnSelectCharacterData(Client&, const Request&);
    void OnFriendMode(Client&, const Request&);
    void OnOnlinePlayerData(Client&, const Request&);
    CharacterState* OwnCharacter(Session& session, uint32_t characterId, const char* request);
    void AnnounceStatus(Session& session);
    // Missions, quests and lobby events.
    void OnMissionResults(Client&, const Request&);
    void OnMissionList(Client&, const Request&);
    void OnMissionTop(Client&, const Request&);
    void OnMissionEnd(Client&, const Request&);
    void OnQuestRecord(Client&, const Request&);
    void OnQuestStart(Client&, const Request&);
    void OnQuestClear(Client&, const Request&);
    void OnQuestFail(Client&, const Request&);
    void OnQuestQuit(Client&, const Request&);
    enum class QuestEnd { Won, Lost, GivenUp };
    void EndQuest(Client& client, const Request& request, QuestEnd end);
    void RefuseQuestWin(Session& session, CharacterState& character, const char* why, bool keepsQuest);
    void WinQuest(Session& session, CharacterState& character);
    // A quest room's match seen by the server: its lockstep started, or the match ended for (or
    // was left by) the player of a slot.
    void QuestMatchStarted(Room& room);
    void QuestMatchOver(Room& room, int slot, bool ended);
    bool QuestMatchFull(const Room& room, int slot);
    void RefuseMissionEnd(Client& client, CharacterState& character, uint32_t mission, const char* why);
    void PayMissionReward(Session& session, CharacterState& character, const MissionReward& reward);
    // Training experience of a body part (0 heart, 1 brain, 2 leg, 3 foot): each level it
    // completes raises the part's two attributes by one, up to the highest level.
    void Train(CharacterState& character, int part, uint32_t amount);
    // The same, with nothing marked for the store (a fact's change, which the store marks).
    void AddTraining(CharacterState& character, int part, uint32_t amount) const;
    void SendMissionResults(Client& client, CharacterState& character, const std::vector<uint32_t>* only);
    void SendQuestRecord(Client& client, CharacterState& character);
    void OnLobbyStarRate(Client&, const Request&);
    void OnLobbyEvent(Client&, const Request&);
};

}  // namespace orvoserver
