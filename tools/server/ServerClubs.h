#pragma once

// The game server's clubs: founding, the lists and information, join requests and invitations
// with their answers, the own club's panels (members, leadership, disbanding, classes, board,
// uniform, attributes, bonuses, level) and the club's members told of each other's presence.
// It keeps the clubs themselves; sessions, characters and mail ids belong to the server.
// A part of the server (ServerPart.h).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/ServerPart.h"

namespace orvoserver {

class ServerClubs : public ServerPart {
public:
    using ServerPart::ServerPart;

    // Clubs: founding, the lists and information, join requests and their answers, leaving.
    void OnClubCreate(Client&, const Request&);
    void OnClubJoinRequest(Client&, const Request&);
    void OnClubCancelRequest(Client&, const Request&);
    void OnClubJoinAnswer(Client&, const Request&);
    void OnClubExit(Client&, const Request&);
    void OnClubCommandList(Client&, const Request&);
    void OnClubMemberList(Client&, const Request&);
    void OnClubList(Client&, const Request&);
    void OnClubInfo(Client&, const Request&);
    // The own club's panels: invitations and their answers, kicking, the leadership, disbanding,
    // classes, the board, the uniform, the attributes and bonuses, the information, the level.
    void OnClubInvite(Client&, const Request&);
    void OnClubInviteAnswer(Client&, const Request&);
    void SendInvitationEntry(Client& client, const Club& club, const ClubApplication& invitation);
    void OnClubKick(Client&, const Request&);
    void OnClubNewLeader(Client&, const Request&);
    void OnClubDisband(Client&, const Request&);
    void OnClubCancelDisband(Client&, const Request&);
    void OnClubChangeClass(Client&, const Request&);
    void OnClubViewEnter(Client&, const Request&);
    void OnClubViewLeave(Client&, const Request&);
    void OnClubBoard(Client&, const Request&);
    void OnClubUniformItem(Client&, const Request&);
    void OnClubAttributes(Client&, const Request&);
    void OnClubInformation(Client&, const Request&);
    void OnClubBonus(Client&, const Request&);
    void OnClubLevelUp(Client&, const Request&);
    void OnClubWearUniform(Client&, const Request&);
    // The class of the character in its club, 0 outside one.
    uint16_t ClubClassOf(const CharacterState& c);
    // The club of the character in play and its membership when it holds `right`; else an error
    // reply went and null comes back.
    ClubMember* ActingMember(Client& client, uint32_t club, uint32_t right, Club** found);
    void DissolveClub(Club& club);
    // A character that goes leaves its club (a leader hands it to the next in rank, or the club
    // ends with it) and every request and invitation that names it.
    void ForgetMember(uint32_t character);
    void AddClubMember(Club& club, CharacterState& c);
    void LeaveClub(CharacterState& c);
    void SendClubFunds(const Club& club);
    void SeedClubs();
    void AnnounceClubPresence(Session& session, bool online);
    Club* FindClub(uint32_t id);
    void SendClubError(Client& client, uint32_t code, const char* why);
    void SendToClub(const Club& club, uint16_t id, const std::vector<uint8_t>& body);
    std::vector<uint8_t> ClubMemberRecord(const Club& club, const ClubMember& member);
    std::vector<uint8_t> ClubListRecord(const Club& club);

private:
    friend class ServerStore;                           // keeps the clubs
    std::map<uint32_t, std::unique_ptr<Club>> m_clubs;  // by club id
    uint32_t m_nextClubId = 1;
};

}  // namespace orvoserver
