#pragma once

// The game server's chat (lobby, players, whispers, shouts, club and officers), the friend and
// enemy lists with their comments and presence, the mail with the items it carries, and the
// notices. Everything it acts on (sessions, characters, clubs) belongs to the server.
// A part of the server (ServerPart.h).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/ServerPart.h"

namespace orvoserver {

class ServerSocial : public ServerPart {
public:
    using ServerPart::ServerPart;

    // Chat, friends, mail, notices.
    void OnChatLobby(Client&, const Request&);
    void OnChatToPlayers(Client&, const Request&);
    void OnChatWhisper(Client&, const Request&);
    void OnChatShout(Client&, const Request&);
    void OnChatClub(Client&, const Request&);
    void OnChatOfficers(Client&, const Request&);
    void SendClubLine(Client&, const Request&, uint8_t officers);
    void OnAddFriend(Client&, const Request&);
    void OnAddFriendByName(Client&, const Request&);
    void OnDeleteFriend(Client&, const Request&);
    void OnAddEnemy(Client&, const Request&);
    void OnAddEnemyByName(Client&, const Request&);
    void OnDeleteEnemy(Client&, const Request&);
    void OnFriendComment(Client&, const Request&);
    void OnEnemyComment(Client&, const Request&);
    void OnCheckMailLimit(Client&, const Request&);
    void OnSendMail(Client&, const Request&);
    void OnMailList(Client&, const Request&);
    void OnReadMail(Client&, const Request&);
    void OnDeleteMail(Client&, const Request&);
    void OnNotice(Client&, const Request&);
    void AddRelation(Session& session, uint32_t target, bool friendList);
    void DeleteRelation(Session& session, uint32_t target, bool friendList);
    void ChangeComment(Session& session, uint32_t target, const char16_t* comment, bool friendList);
    void SendRelationList(Session& session);
    void AnnouncePresence(Session& session, bool online);
    std::vector<uint8_t> RelationStatus(const Session& session) const;
    void SendMail(Session& session, const Mail& mail);
    void DeliverMailItem(Session& session, Mail& mail);
};

}  // namespace orvoserver
