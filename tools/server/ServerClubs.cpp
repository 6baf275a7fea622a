// Clubs, kept in memory only: founding, the club list, a club's information and members, join
// requests that the club's officers answer from their mailboxes, and leaving. The clubs that
// the characters' data names exist from the start, their first-named member the leader. Besides,
// the mailbox's look-up of a recipient by name and mail to the game masters.

#include <algorithm>
#include <utility>

#include "server/ClubRules.h"
#include "server/GameServerState.h"
#include "server/ServerClubCodes.h"

namespace orvoserver {

namespace {

using namespace clubcodes;

// Error codes: the client shows the text of each.
constexpr uint32_t kErrorApplied = 6;    // "The player has sent application to another club."
constexpr uint32_t kErrorNameTaken = 8;  // "The club name you input already exsit, ..."
constexpr uint32_t kErrorBadName = 17;   // "The club name is longer than the limitation, ..."
constexpr uint32_t kErrorNoCard = 3;     // "You can have the item which is required when ..."

constexpr uint16_t kRankNormal = orvoclub::kClassNormal;
constexpr uint16_t kRankOfficer = orvoclub::kClassOfficer;
constexpr uint16_t kRankLeader = orvoclub::kClassLeader;
constexpr uint8_t kAnswerAccept = 3;
constexpr uint8_t kAnswerRefuse = 39;
constexpr size_t kMaxNameUnits = 31;  // a name field holds 32 units with its terminator
constexpr size_t kMaxTextUnits = 1023;
constexpr size_t kMaxApplications = 64;

constexpr size_t kMemberRecordSize = 160;
constexpr size_t kListRecordSize = 188;
constexpr size_t kUniformBytes = 96;
// The demo clubs' emblem: items of the client's catalogue, the rookie symbol on the round shield.
constexpr uint32_t kDemoEmblemFront = 501, kDemoEmblemBack = 521;
// Their uniform (slot: 2 upper garment, 3 pants, 5 PR item; the girls' slots 12 on): the striped
// shirt, shorts or the pleated skirt, the home flag.
constexpr std::pair<int, uint32_t> kDemoUniform[] = {{2, 15000},  {3, 20000},  {5, 13000},
                                                     {14, 15000}, {15, 21000}, {17, 13000}};

void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    KOGPut16(&out[at], v);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    KOGPut32(&out[at], v);
}
void PutName(std::vector<uint8_t>& out, size_t at, const std::u16string& name) {
    KOGPutFixedText(&out[at], name.c_str(), 32);
}

// A club name: 2 to 31 units that a name may hold (AcceptableNameUnits), no blank at either end.
bool AcceptableClubName(const std::u16string& name) {
    if (name.size() < 2 || name.size() > kMaxNameUnits || name.front() == u' ' || name.back() == u' ')
        return false;
    return AcceptableNameUnits(name);
}

bool IsFoundingCard(const ItemObject& object) {
    return object.item == orvoclub::kFoundingCard && object.count >= 1;
}

// The object id of the founding card that pays for a club: the named one when it is a card of
// the founder's, else the founder's first; 0 when the founder holds none.
uint32_t FoundingCard(const GameServer::CharacterState& founder, uint32_t named) {
    for (const ItemObject& object : founder.items)
        if (object.objectId == named && IsFoundingCard(object)) return named;
    for (const ItemObject& object : founder.items)
        if (IsFoundingCard(object)) return object.objectId;
    return 0;
}

std::u16string Cut(std::u16string text, size_t units) {
    if (text.size() > units) text.resize(units);
    return text;
}

}  // namespace

const GameServer::Route GameServer::kSocialRoutes[] = {
    {0x8093, Serve<&ServerClubs::OnClubCreate>, Gate::Session, 0},
    {0x8094, Serve<&ServerClubs::OnClubJoinRequest>, Gate::Session, 0},
    {0x8095, Serve<&ServerClubs::OnClubCancelRequest>, Gate::Session, 0},
    {0x8096, Serve<&ServerClubs::OnClubJoinAnswer>, Gate::Session, 0},
    {0x809A, Serve<&ServerClubs::OnClubExit>, Gate::Session, 0},
    {0x80AC, Serve<&ServerClubs::OnClubCommandList>, Gate::Session, 0},
    {0x80AD, Serve<&ServerClubs::OnClubMemberList>, Gate::Session, 0},
    {0x80AE, Serve<&ServerClubs::OnClubList>, Gate::Session, 0},
    {0x80AF, Serve<&ServerClubs::OnClubInfo>, Gate::Session, 0},
    {0x8097, Serve<&ServerClubs::OnClubInvite>, Gate::Session, 0},
    {0x8099, Serve<&ServerClubs::OnClubInviteAnswer>, Gate::Session, 0},
    {0x809B, Serve<&ServerClubs::OnClubKick>, Gate::Session, 0},
    {0x809C, Serve<&ServerClubs::OnClubNewLeader>, Gate::Session, 0},
    {0x809D, Serve<&ServerClubs::OnClubDisband>, Gate::Session, 0},
    {0x809E, Serve<&ServerClubs::OnClubCancelDisband>, Gate::Session, 0},
    {0x80A0, Serve<&ServerClubs::OnClubChangeClass>, Gate::Session, 0},
    {0x80A1, Serve<&ServerClubs::OnClubViewEnter>, Gate::Session, 0},
    {0x80A2, Serve<&ServerClubs::OnClubViewLeave>, Gate::Session, 0},
    {0x80A3, Serve<&ServerClubs::OnClubBoard>, Gate::Session, 0},
    {0x80A5, Serve<&ServerClubs::OnClubUniformItem>, Gate::Session, 0},
    {0x80A6, Serve<&ServerClubs::OnClubAttributes>, Gate::Session, 0},
    {0x80A8, Serve<&ServerClubs::OnClubInformation>, Gate::Session, 0},
    {0x80A9, Serve<&ServerClubs::OnClubBonus>, Gate::Session, 0},
    {0x80AA, Serve<&ServerClubs::OnClubLevelUp>, Gate::Session, 0},
    {0x80AB, Serve<&ServerClubs::OnClubWearUniform>, Gate::Session, 0},
    {0x3061, Serve<&GameServer::OnGameMasterMail>, Gate::Session, 0},
};
const size_t GameServer::kSocialRouteCount = sizeof kSocialRoutes / sizeof kSocialRoutes[0];

// Mail to the game masters is kept (the last ones only) for whoever runs the server to read;
// the log names its sender and size, not its words.
void GameServer::OnGameMasterMail(Client& client, const Request& request) {
    Session& session = *client.session;
    GameMasterMail mail;
    mail.sender = session.character ? session.character->info.id : 0;
    mail.subject = Cut(request.Text(3), kMaxNameUnits);
    mail.text = Cut(request.Text(4), kMaxTextUnits);
    if (m_gameMasterMail.size() >= kMaxApplications) m_gameMasterMail.pop_front();
    m_log.Line("user %u: mail to the game masters from character %u, %zu units", session.userId, mail.sender,
               mail.subject.size() + mail.text.size());
    m_gameMasterMail.push_back(std::move(mail));
    KeepGameMasterMail();
}

// The other members of the character's club on line hear that it came on line or went.
void ServerClubs::AnnounceClubPresence(Session& session, bool online) {
    const CharacterState& c = *session.character;
    Club* club = c.info.club >= 0 ? FindClub(uint32_t(c.info.club)) : nullptr;
    if (!club) return;
    const std::vector<uint8_t> body =
        CatalogueBody(0x80CB, {I(club->id), I(c.info.id), I(online ? 0 : 1), I(0)});
    for (const ClubMember& member : club->members)
        if (Session* s = m_server.SessionOfCharacter(member.character); s && s != &session && s->client)
            m_server.SendBody(*s->client, 0x80CB, body);
}

void ServerClubs::SeedClubs() {
    for (const auto& [id, character] : m_server.m_characters) {
        const int32_t number = character->info.club;
        if (number < 0) continue;
        std::unique_ptr<Club>& club = m_clubs[uint32_t(number)];
        if (!club) {
            club = std::make_unique<Club>();
            club->id = uint32_t(number);
            club->name = u"Club " + Wide(std::to_string(number));
            club->founder = id;
            club->emblem = (kDemoEmblemFront << 16) | kDemoEmblemBack;
            for (const auto& [slot, item] : kDemoUniform) KOGPut32(&club->uniforms[size_t(slot) * 4], item);
            club->limit = orvoclub::kLevels[0].memberLimit;
            club->funds = orvoclub::kFoundingCoins;
        }
        club->members.push_back({id, club->members.empty() ? kRankLeader : kRankNormal, OleNow()});
        m_nextClubId = std::max(m_nextClubId, uint32_t(number) + 1);
    }
}

Club* ServerClubs::FindClub(uint32_t id) {
    auto it = m_clubs.find(id);
    return it == m_clubs.end() ? nullptr : it->second.get();
}

void ServerClubs::SendClubError(Client& client, uint32_t code, const char* why) {
    m_server.m_log.Line("user %u: club request refused: %s", client.session->userId, why);
    m_server.Send(client, 0x80D7, {I(code)});
}

void ServerClubs::SendToClub(const Club& club, uint16_t id, const std::vector<uint8_t>& body) {
    for (const ClubMember& member : club.members)
        if (Session* s = m_server.SessionOfCharacter(member.character); s && s->client)
            m_server.SendBody(*s->client, id, body);
}

std::vector<uint8_t> ServerClubs::ClubMemberRecord(const Club& club, const ClubMember& member) {
    std::vector<uint8_t> r(kMemberRecordSize, 0);
    const CharacterState* c = m_server.FindCharacter(member.character);
    const bool online = m_server.SessionOfCharacter(member.character) != nullptr;
    Put32(r, 0, member.character);
    Put32(r, 4, club.id);
    Put32(r, 8, member.rank);
    PutName(r, 12, c ? Wide(c->info.name) : std::u16string());
    // The member card's match record.
    Put32(r, 96, c ? c->info.games : 0);
    Put32(r, 100, c ? c->info.wins : 0);
    Put32(r, 116, c ? c->info.goals : 0);
    Put32(r, 120, c ? c->info.assists : 0);
    KOGPut64(&r[136], platform::DoubleBits(member.joined));
    Put32(r, 144, c ? c->info.experience : 0);
    Put16(r, 148, online ? 1 : 0);
    r[153] = online ? 1 : 0;
    return r;
}

std::vector<uint8_t> ServerClubs::ClubListRecord(const Club& club) {
    std::vector<uint8_t> r(kListRecordSize, 0);
    Put32(r, 0, club.id);
    PutName(r, 4, club.name);
    Put32(r, 68, club.founder);
    Put32(r, 72, club.emblem);
    Put32(r, 76, uint32_t(club.points));
    Put32(r, 80, uint32_t(club.funds));
    Put16(r, 180, club.level);
    Put16(r, 182, uint16_t(club.members.size()));
    Put16(r, 184, club.limit);
    return r;
}

// Founding: the founder, in no club, names a club no other club has; the founder becomes its
// leader, and every player on line hears of the new club.
void ServerClubs::OnClubCreate(Client& client, const Request& request) {
    Session& session = *client.session;
    CharacterState* own = session.character;
    if (!own) return SendClubError(client, kErrorNoCharacter, "no character in play");
    if (own->info.club != -1) return SendClubError(client, kErrorInClub, "already in a club");
    const std::u16string name = TextOfBytes(request.Bytes(4), 64);
    if (!AcceptableClubName(name)) return SendClubError(client, kErrorBadName, "a club name it cannot take");
    for (const auto& [id, club] : m_clubs)
        if (SameName(club->name, name)) return SendClubError(client, kErrorNameTaken, "the name is taken");
    // A founding card of the founder's pays for the club: the one the request names, or, when
    // that is none (the client sends 0 once its card is used up), the first the founder holds.
    const uint32_t card = FoundingCard(*own, request.U32(2));
    if (card == 0) return SendClubError(client, kErrorNoCard, "no founding card of the founder's");
    auto club = std::make_unique<Club>();
    club->id = m_nextClubId++;
    club->name = name;
    club->explanation = Cut(request.Text(6), kMaxTextUnits);
    club->founder = own->info.id;
    club->emblem = request.U32(1);
    club->limit = orvoclub::kLevels[0].memberLimit;
    club->funds = orvoclub::kFoundingCoins;
    std::copy_n(request.Bytes(3), kUniformBytes, club->uniforms.begin());
    const double now = OleNow();
    club->members.push_back({own->info.id, kRankLeader, now});
    own->info.club = int32_t(club->id);
    m_server.m_itemPart->UseObject(*own, card);
    m_server.Keep(*own);
    m_server.KeepClub(club->id);
    m_server.m_log.Line("user %u: founded club %u \"%s\", paid with founding card object %u", session.userId,
                        club->id, Narrow(name).c_str(), card);
    uint8_t nameField[68] = {};
    KOGPutFixedText(nameField, name.c_str(), 32);
    const std::vector<uint8_t> body = CatalogueBody(
        0x80B0, {I(club->id), I(own->info.id), D(now), I(0), I(club->emblem), I(club->limit), P(nameField)});
    m_clubs[club->id] = std::move(club);
    for (auto& [id, s] : m_server.m_sessions)
        if (s->client) m_server.SendBody(*s->client, 0x80B0, body);
}

// A join request goes to the club's officers as a club entry of kind 1; the applicant keeps it
// as its own entry of kind 3.
void ServerClubs::OnClubJoinRequest(Client& client, const Request& request) {
    Session& session = *client.session;
    CharacterState* own = session.character;
    if (!own) return SendClubError(client, kErrorNoCharacter, "no character in play");
    if (own->info.club != -1) return SendClubError(client, kErrorInClub, "already in a club");
    Club* club = FindClub(request.U32(1));
    if (!club) return SendClubError(client, kErrorNoClub, "no such club");
    if (club->members.size() >= club->limit) return SendClubError(client, kErrorFull, "the club is full");
    for (const auto& [id, c] : m_clubs)
        for (const ClubApplication& a : c->applications)
            if (a.character == own->info.id)
                return SendClubError(client, kErrorApplied, "an application is already waiting");
    if (club->applications.size() >= kMaxApplications)
        return SendClubError(client, kErrorFull, "too many applications wait");
    ClubApplication application;
    application.id = m_server.m_nextMailId++;
    application.character = own->info.id;
    application.text = Cut(request.Text(3), kMaxTextUnits);
    application.date = OleNow();
    club->applications.push_back(application);
    m_server.KeepClub(club->id);
    m_server.m_log.Line("user %u: applied to club %u", session.userId, club->id);
    m_server.Send(client, 0x80B1, {I(application.id)});
}

void ServerClubs::OnClubCancelRequest(Client& client, const Request& request) {
    Session& session = *client.session;
    CharacterState* own = session.character;
    const uint32_t wanted = request.U32(1);
    for (auto& [id, club] : m_clubs) {
        auto& list = club->applications;
        const uint32_t clubId = club->id;
        auto it = std::find_if(list.begin(), list.end(), [&](const ClubApplication& a) {
            return own && a.character == own->info.id && (a.id == wanted || clubId == wanted);
        });
        if (it == list.end()) continue;
        const uint32_t application = it->id;
        list.erase(it);
        m_server.KeepClub(clubId);
        m_server.Send(client, 0x80B5, {I(application), I(1)});
        return;
    }
    SendClubError(client, kErrorNoApplication, "no such application");
}

// The club entries of the character in play: the join requests to its club when it may answer
// them, and its own waiting application.
void ServerClubs::OnClubCommandList(Client& client, const Request&) {
    Session& session = *client.session;
    CharacterState* own = session.character;
    if (!own) {
        m_server.Send(client, 0x80C9, {I(0)});  // none before a character plays
        return;
    }
    auto send = [&](const Club& club, const ClubApplication& a, const char16_t* kind) {
        const CharacterState* applicant = m_server.FindCharacter(a.character);
        const std::u16string name = applicant ? Wide(applicant->info.name) : std::u16string();
        m_server.Send(client, 0x80C8,
                      {I(a.id), I(club.id), I(a.character), P(name.c_str()), P(kind), D(a.date),
                       P(a.text.c_str()), I(int64_t(a.text.size()))});
    };
    for (const auto& [id, club] : m_clubs)
        for (const ClubApplication& a : club->invitations)
            if (a.character == own->info.id) SendInvitationEntry(client, *club, a);
    for (const auto& [id, club] : m_clubs)
        for (const ClubApplication& a : club->applications) {
            if (a.character == own->info.id)
                send(*club, a, u"3");
            else if (own->info.club == int32_t(club->id)) {
                for (const ClubMember& m : club->members)
                    if (m.character == own->info.id && m.rank >= kRankOfficer) send(*club, a, u"1");
            }
        }
    m_server.Send(client, 0x80C9, {I(0)});
}

// An officer's answer to a join request: accepted, the applicant joins and the club's members
// on line (the applicant too) hear of it; refused, the applicant is told.
void ServerClubs::OnClubJoinAnswer(Client& client, const Request& request) {
    Session& session = *client.session;
    CharacterState* own = session.character;
    Club* club = FindClub(request.U32(1));
    const uint32_t applicantId = request.U32(2), entry = request.U32(3);
    const uint8_t answer = uint8_t(request.Int(4));
    if (!own || !club) return SendClubError(client, kErrorNoClub, "no such club");
    const auto officer = std::find_if(club->members.begin(), club->members.end(), [&](const ClubMember& m) {
        return m.character == own->info.id && m.rank >= kRankOfficer;
    });
    if (officer == club->members.end())
        return SendClubError(client, kErrorNoRight, "not an officer of the club");
    auto it =
        std::find_if(club->applications.begin(), club->applications.end(),
                     [&](const ClubApplication& a) { return a.id == entry && a.character == applicantId; });
    if (it == club->applications.end())
        return SendClubError(client, kErrorNoApplication, "no such application");
    if (answer != kAnswerAccept && answer != kAnswerRefuse)
        return SendClubError(client, kErrorNoApplication, "an answer that is neither yes nor no");
    club->applications.erase(it);
    m_server.KeepClub(club->id);
    CharacterState* applicant = m_server.FindCharacter(applicantId);
    Session* applicantSession = m_server.SessionOfCharacter(applicantId);
    if (answer == kAnswerRefuse || !applicant) {
        if (applicantSession && applicantSession->client)
            m_server.Send(*applicantSession->client, 0x80B7, {I(club->id)});
        return;
    }
    if (applicant->info.club != -1) return SendClubError(client, kErrorInClub, "the applicant joined a club");
    if (club->members.size() >= club->limit) return SendClubError(client, kErrorFull, "the club is full");
    m_server.m_log.Line("user %u: character %u joins club %u", session.userId, applicantId, club->id);
    AddClubMember(*club, *applicant);
}

// Leaving: the leader leaves only a club with no other member, which then ends.
void ServerClubs::OnClubExit(Client& client, const Request& request) {
    Session& session = *client.session;
    CharacterState* own = session.character;
    Club* club = FindClub(request.U32(1));
    if (!own || !club || own->info.club != int32_t(club->id))
        return SendClubError(client, kErrorNoClub, "not in that club");
    auto it = std::find_if(club->members.begin(), club->members.end(),
                           [&](const ClubMember& m) { return m.character == own->info.id; });
    if (it == club->members.end()) return SendClubError(client, kErrorNoClub, "not a member");
    if (it->rank == kRankLeader && club->members.size() > 1)
        return SendClubError(client, kErrorNoRight, "the leader leaves a club with members");
    const std::vector<uint8_t> body = CatalogueBody(0x80B8, {I(club->id), I(own->info.id), I(0)});
    SendToClub(*club, 0x80B8, body);
    club->members.erase(it);
    m_server.KeepClub(club->id);
    LeaveClub(*own);
    m_server.m_log.Line("user %u: left club %u", session.userId, club->id);
    if (club->members.empty()) {
        m_server.Send(client, 0x80BA, {I(club->id), I(1)});
        m_clubs.erase(club->id);
    }
}

void ServerClubs::OnClubMemberList(Client& client, const Request& request) {
    Club* club = FindClub(request.U32(1));
    if (!club) return SendClubError(client, kErrorNoClub, "no such club");
    std::vector<uint8_t> records;
    for (const ClubMember& member : club->members) {
        const std::vector<uint8_t> r = ClubMemberRecord(*club, member);
        records.insert(records.end(), r.begin(), r.end());
    }
    m_server.Send(client, 0x80CA, {I(club->id), I(int64_t(club->members.size())), P(records.data())});
}

void ServerClubs::OnClubList(Client& client, const Request&) {
    std::vector<uint8_t> records;
    for (const auto& [id, club] : m_clubs) {
        const std::vector<uint8_t> r = ClubListRecord(*club);
        records.insert(records.end(), r.begin(), r.end());
    }
    m_server.Send(client, 0x80CC, {I(int64_t(m_clubs.size())), P(records.data())});
}

}  // namespace orvoserver
