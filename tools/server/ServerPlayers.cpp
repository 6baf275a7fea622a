// Other players and the own character: pages of the on-line player list, a player's data for
// the player cards, the name check of a new character, the self comment, attribute training,
// the friend list's options and the state of the player's screen.

#include <algorithm>
#include <cctype>

#include "net/KOGListLayouts.h"
#include "platform/TextCodec.h"
#include "server/GameServerState.h"

namespace orvoserver {

using namespace kogf;

namespace {

// One line of the on-line player list: the player's user id (the key the list keeps it under),
// character id, name, body type, location kind, two values the list does not read, experience.
constexpr KOGField kPlayerLine[] = {U32(0),     U32(4),  Name(8), U8(72), U8(73),
                                    Pad(74, 2), U32(76), U32(80), U32(84)};
constexpr KOGLayout kPlayerLineLayout = KOGMakeLayout(kPlayerLine);
constexpr size_t kPlayersPerPage = 10;

// Results of the name check, as the character screen tells them.
constexpr uint8_t kNameFree = 0;
constexpr uint8_t kNameTaken = 1;
constexpr uint8_t kNameRefused = 2;

// Results of a refused training.
constexpr int16_t kTrainNoCharacter = 1;
constexpr int16_t kTrainAtMost = 2;
constexpr int16_t kTrainNoStars = 3;
constexpr uint8_t kHighestLevel = 10;
constexpr uint32_t kAttributeCodes = 12;
// The two attribute codes of each body part (code k is level byte k - 1): heart 2 and 10,
// brain 1 and 3, leg 4 and 6, foot 5 and 7. The first one's level is the part's.
constexpr uint8_t kPartCodes[kBodyParts][2] = {{2, 10}, {1, 3}, {4, 6}, {5, 7}};

constexpr uint8_t kLocationGame = 3;

}  // namespace

const GameServer::Route GameServer::kProgressRoutes[] = {
    {0x8029, Serve<&ServerProgress::OnCheckNewName>, Gate::Session, 0},
    {0x802F, Serve<&ServerProgress::OnSelfComment>, Gate::Session, 0},
    {0x8030, Serve<&ServerProgress::OnTrainAttribute>, Gate::Session, 0},
    {0x8041, Serve<&ServerProgress::OnPlayerState>, Gate::Session, 0},
    {0x8043, Serve<&ServerProgress::OnPlayerPage>, Gate::Session, -1},
    {0x8044, Serve<&ServerProgress::OnPlayerData>, Gate::Session, 0},
    {0x804E, Serve<&ServerProgress::OnSelectCharacterData>, Gate::Session, 0},
    {0x8050, Serve<&ServerProgress::OnFriendMode>, Gate::Session, 0},
    {0x805A, Serve<&ServerProgress::OnOnlinePlayerData>, Gate::Session, 0},
    {0x8065, Serve<&ServerProgress::OnMissionResults>, Gate::Session, 0},
    {0x8067, Serve<&ServerProgress::OnMissionList>, Gate::Session, 0},
    {0x8068, Serve<&ServerProgress::OnMissionTop>, Gate::Session, 0},
    {0x806B, Serve<&ServerProgress::OnMissionEnd>, Gate::Session, 0},
    {0x807A, Serve<&ServerProgress::OnQuestRecord>, Gate::Session, 0},
    {0x807C, Serve<&ServerProgress::OnQuestClear>, Gate::Session, 0},
    {0x807E, Serve<&ServerProgress::OnQuestStart>, Gate::Session, 0},
    {0x8080, Serve<&ServerProgress::OnQuestFail>, Gate::Session, 0},
    {0x8081, Serve<&ServerProgress::OnQuestQuit>, Gate::Session, 0},
    {0x8073, Serve<&ServerProgress::OnLobbyStarRate>, Gate::Session, -1},
    {0x8074, Serve<&ServerProgress::OnLobbyEvent>, Gate::Session, -1},
    {0x3012, Serve<&GameServer::OnRelayToPeer>, Gate::Session, 0},
};
const size_t GameServer::kProgressRouteCount = sizeof kProgressRoutes / sizeof kProgressRoutes[0];

GameServer::CharacterState* ServerProgress::OwnCharacter(Session& session, uint32_t characterId,
                                                         const char* request) {
    for (CharacterState* c : session.account->characters)
        if (c->info.id == characterId) return c;
    m_server.m_log.Line("user %u: %s names character %u, which is not of its account; refused",
                        session.userId, request, characterId);
    return nullptr;
}

void ServerProgress::OnCheckNewName(Client& client, const Request& request) {
    const std::u16string name = request.Text(1);
    const uint8_t result = !AcceptableCharacterName(name) ? kNameRefused
                           : m_server.IsNameTaken(name)   ? kNameTaken
                                                          : kNameFree;
    m_server.Send(client, 0x802A, {P(name.c_str()), I(result)});
}

void ServerProgress::OnSelfComment(Client& client, const Request& request) {
    CharacterState* c = OwnCharacter(*client.session, request.U32(1), "the self comment");
    if (!c) return;
    const uint32_t length = std::min<uint32_t>(request.U32(2), 64);
    c->info.comment = Narrow(TextOfBytes(request.Bytes(3), length));
    m_server.Keep(*c, kKeptRow);
    // The comment is the player's own text: the log tells its length, not its words.
    m_server.m_log.Line("user %u: character %u has a new self comment of %u characters",
                        client.session->userId, c->info.id,
                        unsigned(platform::Utf16LengthOfUtf8(c->info.comment)));
}

void ServerProgress::OnTrainAttribute(Client& client, const Request& request) {
    Session& session = *client.session;
    const uint32_t id = request.U32(1);
    const uint32_t attribute = request.U32(2);
    CharacterState* c = OwnCharacter(session, id, "a training");
    auto refuse = [&](int16_t code) { m_server.Send(client, 0x8032, {I(id), I(code)}); };
    // Attribute code k is the level byte k - 1 of the character record.
    if (!c || attribute < 1 || attribute > kAttributeCodes) return refuse(kTrainNoCharacter);
    uint8_t& level = c->attributes[attribute - 1];
    if (level >= kHighestLevel) return refuse(kTrainAtMost);
    // Leaving level L costs L stars, as the game's level table says: the first level is free.
    const uint16_t cost = uint16_t(level);
    if (c->stars < cost) return refuse(kTrainNoStars);
    c->stars = uint16_t(c->stars - cost);
    ++level;
    m_server.Keep(*c);
    m_server.m_log.Line("user %u: character %u trains attribute %u to level %u for %u stars", session.userId,
                        id, attribute, unsigned(level), unsigned(cost));
    m_server.Send(client, 0x8031, {I(id), I(attribute), I(cost)});
}

void ServerProgress::Train(CharacterState& c, int part, uint32_t amount) {
    AddTraining(c, part, amount);
    m_server.Keep(c);
}

void ServerProgress::AddTraining(CharacterState& c, int part, uint32_t amount) const {
    if (part < 0 || part >= kBodyParts) return;
    uint8_t& level = c.attributes[kPartCodes[part][0] - 1];
    uint8_t& linked = c.attributes[kPartCodes[part][1] - 1];
    int64_t experience = int64_t(c.training[size_t(part)]) + amount;
    while (level < kHighestLevel && level < m_server.m_data.training.size() &&
           experience >= int64_t(m_server.m_data.training[level][size_t(part)])) {
        experience -= m_server.m_data.training[level][size_t(part)];
        ++level;
        if (linked < UINT8_MAX) ++linked;
    }
    c.training[size_t(part)] = int32_t(std::min<int64_t>(experience, INT32_MAX));
}

void ServerProgress::AnnounceStatus(Session& session) {
    if (!session.character) return;
    uint32_t lobbyText = 0;
    for (const LobbyInfo& l : m_server.m_data.channels.front().lobbies)
        if (l.id == session.lobby) lobbyText = l.text;
    const bool playing = session.room && session.room->match.phase != MatchState::Idle;
    const uint32_t id = session.character->info.id;
    const std::vector<uint8_t> update =
        CatalogueBody(0x805C, {I(id), I(playing ? kLocationGame : session.screenState), I(0), I(0),
                               I(session.character->info.experience), I(lobbyText)});
    for (auto& [user, other] : m_server.m_sessions) {
        if (other.get() == &session || !other->character || !other->client) continue;
        auto it = other->character->relations.find(id);
        if (it != other->character->relations.end() && it->second.isFriend)
            m_server.SendBody(*other->client, 0x805C, update);
    }
}

void ServerProgress::OnPlayerState(Client& client, const Request& request) {
    Session& session = *client.session;
    session.screenState = uint16_t(std::min<int64_t>(request.Int(1), kLocationGame));
    AnnounceStatus(session);
}

void ServerProgress::OnPlayerPage(Client& client, const Request& request) {
    Session& session = *client.session;
    // The lobby's players, or everybody on line outside a lobby; each with a character.
    std::vector<const Session*> players;
    if (session.lobby) {
        for (const Session* s : m_server.m_lobbyMembers[session.lobby])
            if (s->character) players.push_back(s);
    } else {
        for (const auto& [user, s] : m_server.m_sessions)
            if (s->character) players.push_back(s.get());
    }
    uint32_t lobbyText = 0;
    for (const LobbyInfo& l : m_server.m_data.channels.front().lobbies)
        if (l.id == session.lobby) lobbyText = l.text;
    const size_t pages = std::max<size_t>(1, (players.size() + kPlayersPerPage - 1) / kPlayersPerPage);
    const size_t page = std::min<size_t>(size_t(request.Int(1)), pages - 1);
    const size_t first = page * kPlayersPerPage;
    const size_t count = std::min(kPlayersPerPage, players.size() - std::min(first, players.size()));
    std::vector<uint8_t> records;
    for (size_t i = 0; i < count; ++i) {
        const Session& s = *players[first + i];
        const std::u16string name = Wide(s.character->info.name);
        const bool playing = s.room && s.room->match.phase != MatchState::Idle;
        AppendFields(
            records, kPlayerLineLayout,
            {I(s.userId), I(s.character->info.id), P(name.c_str()), I(s.character->info.sex),
             I(playing ? kLocationGame : s.screenState), I(0), I(0), I(0), I(s.character->info.experience)});
    }
    m_server.Send(
        client, 0x8042,
        {I(lobbyText), I(int64_t(pages)), I(int64_t(page)), I(int64_t(count)), P(records.data()), I(0)});
}

void ServerProgress::OnPlayerData(Client& client, const Request& request) {
    // A line of the player list names its player and that player's character: the card shows
    // the character only while that player plays it.
    const uint32_t characterId = request.U32(2);
    Session* player = m_server.FindSession(request.U32(1));
    if (!player || !player->character || player->character->info.id != characterId) {
        m_server.Send(client, 0x8045, {I(0), I(characterId), P(nullptr)});
        return;
    }
    const std::vector<uint8_t> record = m_server.AvatarRecord(*player->character);
    m_server.Send(client, 0x8045, {I(1), I(characterId), P(record.data())});
}

void ServerProgress::OnOnlinePlayerData(Client& client, const Request& request) {
    const uint32_t characterId = request.U32(1);
    CharacterState* c = m_server.FindCharacter(characterId);
    if (!c) {
        m_server.Send(client, 0x805B, {I(0), I(characterId), P(nullptr)});
        return;
    }
    const std::vector<uint8_t> record = m_server.AvatarRecord(*c);
    m_server.Send(client, 0x805B, {I(1), I(characterId), P(record.data())});
}

void ServerProgress::OnSelectCharacterData(Client& client, const Request& request) {
    if (CharacterState* c = OwnCharacter(*client.session, request.U32(1), "the character data"))
        m_server.m_log.Line("user %u: character %u shown with %u bytes of data", client.session->userId,
                            c->info.id, request.U32(2));
}

void ServerProgress::OnFriendMode(Client& client, const Request& request) {
    CharacterState* c = OwnCharacter(*client.session, request.U32(1), "the friend options");
    if (!c) return;
    c->info.friendMode = request.U32(2);
    m_server.Keep(*c);
    m_server.Send(client, 0x8051, {I(c->info.id), I(c->info.friendMode)});
}

}  // namespace orvoserver
