// Rooms: creating, joining and leaving them, the room's players, seats and computer players,
// its settings and the room data records its members send.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "net/KOGListLayouts.h"
#include "platform/Clock.h"
#include "server/GameServerState.h"

namespace orvoserver {

namespace {

// Reasons of a refused join; the room list shows game text 501 plus the reason.
constexpr uint8_t kRoomFull = 0;
constexpr uint8_t kWrongPassword = 1;
constexpr uint8_t kRoomPlaying = 2;
constexpr uint8_t kNotHere = 3;  // not in a lobby: the room list's unknown error
constexpr uint8_t kNoSuchRoom = 4;
constexpr uint16_t kAIRefused = 1;
constexpr uint8_t kFirstGameType = 26;  // room data types from here on belong to the game
// A room invitation: its record as the inviting room screen writes it, the message the invited
// player gets, and the invitations a room keeps.
constexpr uint32_t kInvitationRecordSize = 80;
constexpr size_t kInvitationSize = 88 + kInvitationRecordSize;
constexpr size_t kMaxInvited = 64;
constexpr uint32_t kInvitationRefused = 1;  // the common error "unknown" (game text 121)
// A player sends at most so many invitations in a while, and one player at most one of them: a
// room has five places to fill, and each invitation shows the invited player a question.
constexpr uint64_t kInvitationWhile = 10'000'000;  // microseconds
constexpr size_t kInvitationsInAWhile = 5;

// Which positions of co-op room modes 16 to 20 a computer player takes (the client's AI seats).
constexpr int8_t kComputerSeat[5][6] = {
    {-1, -1, 1, -1, -1, -1}, {-1, -1, 1, 3, -1, -1}, {-1, -1, 2, 3, -1, -1},
    {-1, -1, -1, 1, 3, 5},   {-1, 2, 4, 1, 3, 5},
};

bool IsCoopMode(uint16_t mode) {
    return mode >= 16 && mode <= 20;
}

// The seats players take: below the user limit, and in a co-op room those no computer player
// sits on.
bool IsHumanSeat(const GameServer::Room& room, int seat) {
    if (!IsCoopMode(room.roomMode)) return seat < room.limit;
    for (int place = 0; place < 6; ++place)
        if (kComputerSeat[room.roomMode - 16][place] == seat) return false;
    return true;
}

std::u16string FixedText(const uint8_t* data, uint32_t length) {
    return TextOfBytes(data, std::min<uint32_t>(length, 64));
}

uint32_t U32At(const uint8_t* data) {
    return uint32_t(data[0] | data[1] << 8 | data[2] << 16) | uint32_t(data[3]) << 24;
}

// The side (seat parity) of a statistics record's player: a human of the match by its room slot
// (the seat it started on, also once it has left), a computer player of a co-op room by its
// id; -1 for nobody of the room.
int StatSide(const GameServer::Room& room, uint32_t entry) {
    if (entry < room.match.sides.size() && room.match.sides[entry] >= 0) return room.match.sides[entry];
    for (int seat = 0; seat < 6; ++seat)
        if (room.seats[seat].slot >= 0 && uint32_t(room.seats[seat].slot) == entry) return seat % 2;
    if (!IsCoopMode(room.roomMode)) return -1;
    for (const ComputerPlayer& c : room.computers) {
        if (c.id != entry || c.position >= 6) continue;
        const int seat = kComputerSeat[room.roomMode - 16][c.position];
        return seat >= 0 ? seat % 2 : -1;
    }
    return -1;
}

// The reports a match keeps: more distinct events than an hour of play brings are left out.
constexpr size_t kMaxReports = 20000;
// What the counts can grow by in a match's time: a goal (and its assist) at most once in the
// five seconds of a run from the kick-off, or of its celebration and the kick-off after it, a
// special move or an item at most once in two seconds, a pass, a ball won or a push at most
// once a second; each of the others one more at the kick-off.
// By count of the result record: goals, assists, special moves, passes, steals, pushes, items.
constexpr uint32_t kSecondsPerCount[7] = {5, 5, 2, 1, 1, 1, 2};
constexpr uint32_t kSecondsPerGoal = 5;  // for both sides' goals together, the first one too

uint32_t MatchSeconds(const MatchState& match) {
    return uint32_t((platform::SystemClock().NowMicroseconds() - match.startedAt) / 1000000u);
}

// Why the player may not enter the room whatever its password, if it may not: not in the
// room's lobby (or in a room already), no such room, its match under way, or every seat taken.
std::optional<uint8_t> JoinRefusal(const ServerPart::Session& session, uint16_t lobby,
                                   const ServerPart::Room* room) {
    if (session.room || lobby != session.lobby) return kNotHere;
    if (!room) return kNoSuchRoom;
    if (room->match.phase != MatchState::Idle) return kRoomPlaying;
    if (room->Count() >= room->limit) return kRoomFull;
    return std::nullopt;
}

}  // namespace

void ServerRooms::ReportStat(Room& room, int sender, const uint8_t* data) {
    const std::array<uint32_t, 4> key = {U32At(data), uint32_t(data[10] | data[11] << 8),
                                         uint32_t(data[8] | data[9] << 8), U32At(data + 4)};
    auto& reports = room.match.reports;
    if (!reports.count(key) && reports.size() >= kMaxReports) return;
    MatchState::Report& report = reports[key];
    if (report.by[size_t(sender)] < UINT16_MAX) ++report.by[size_t(sender)];
    CountAgreed(room, key);
}

void ServerRooms::CountAgreed(Room& room, const std::array<uint32_t, 4>& key) {
    MatchState::Report& report = room.match.reports[key];
    uint16_t agreed = UINT16_MAX;
    for (int slot = 0; slot < 6; ++slot)
        if (room.match.playing[size_t(slot)] && room.members[size_t(slot)])
            agreed = std::min(agreed, report.by[size_t(slot)]);
    if (agreed == UINT16_MAX) return;
    for (; report.counted < agreed; ++report.counted) CountEvent(room, key[0], key[3], uint16_t(key[1]));
}

// One agreed event in the counts: kind 0 is a goal, credited to the scorer's side unless the
// value says it went into the own net.
void ServerRooms::CountEvent(Room& room, uint32_t entry, uint32_t value, uint16_t kind) {
    MatchState& match = room.match;
    const int side = StatSide(room, entry);
    if (side < 0) return;
    const bool own = value == 0;
    const uint32_t seconds = MatchSeconds(match);
    auto beyond = [&](const char* what) {
        if (!match.overBound)
            m_server.m_log.Line("room %u: match %u: more %s than %u seconds of play allow; left out",
                                unsigned(room.number), match.number, what, seconds);
        match.overBound = true;
    };
    if (kind == 0 && uint32_t(match.goals[0]) + match.goals[1] >= seconds / kSecondsPerGoal)
        return beyond("goals");
    // The kinds the result counts: a goal (not an own goal), an assist, a pass, a ball won, a
    // push, an item used and a special move.
    static const int kCountOf[10] = {0, 1, 3, 4, 5, 6, 2, -1, -1, -1};
    const int counted = kind < 10 ? kCountOf[kind] : -1;
    if (counted >= 0 && !(kind == 0 && own)) {
        MatchState::PlayerCounts& player = match.counts[entry];
        player.side = side;
        uint16_t& count = player.counts[size_t(counted)];
        if (count >= 1 + seconds / kSecondsPerCount[counted]) {
            beyond("events of a player");
            if (kind != 0) return;
        } else if (count < UINT16_MAX) {
            ++count;
        }
    }
    if (kind != 0) return;
    uint16_t& goals = match.goals[size_t(own ? 1 - side : side)];
    if (goals < UINT16_MAX) ++goals;
}

GameServer::Room* ServerRooms::FindRoom(uint16_t lobby, uint16_t number) {
    auto it = m_server.m_rooms.find({lobby, number});
    return it == m_server.m_rooms.end() ? nullptr : it->second.get();
}

void ServerRooms::SendToRoom(Room& room, uint16_t id, const std::vector<uint8_t>& body,
                             const Session* except) {
    for (Session* s : room.members)
        if (s && s != except && s->client) m_server.SendBody(*s->client, id, body);
}

void ServerRooms::SendControl(Session& session, const std::vector<uint8_t>& record) {
    if (session.client)
        m_server.Send(*session.client, 0x2022, {P(record.data(), int64_t(record.size())), I(0)});
}

void ServerRooms::SendSeats(Room& room, const Session* except) {
    std::vector<uint8_t> record;
    AppendFields(record, KOGLists::kControlSeats, {I(KOGLists::kKindSeats), I(0)});
    for (const Seat& seat : room.seats)
        AppendFields(record, KOGLists::kSeatEntry, {I(seat.slot), I(seat.ready), I(seat.state)});
    for (Session* s : room.members)
        if (s && s != except) SendControl(*s, record);
}

static std::vector<uint8_t> PlayerRecord(const GameServer::Session& s, int slot, const KOGLayout& layout,
                                         const std::vector<uint8_t>& avatar) {
    std::vector<uint8_t> out;
    const uint32_t characterId = s.character ? s.character->info.id : 0;
    if (&layout == &KOGLists::kRoomPlayer)
        AppendFields(out, layout,
                     {I(slot), I(s.userId), I(characterId), I(int64_t(avatar.size())), P(avatar.data())});
    else
        AppendFields(out, layout,
                     {I(s.userId), I(characterId), I(slot), I(int64_t(avatar.size())), P(avatar.data())});
    return out;
}

void ServerRooms::SendRoomInfo(Session& session, Room& room) {
    m_server.Send(*session.client, 0x201E,
                  {P(room.name.c_str()), I(room.format), I(room.number), I(room.limit),
                   I(int64_t(room.data.size())), P(room.data.data())});
}

void ServerRooms::SendRoomPlayers(Session& session, Room& room) {
    std::vector<uint8_t> list;
    AppendFields(list, KOGLists::kRoomPlayerHead, {I(room.number), I(room.master), I(room.Count())});
    for (int slot = 0; slot < 6; ++slot)
        if (room.members[slot]) {
            Session& member = *room.members[slot];
            const std::vector<uint8_t> avatar =
                member.character ? m_server.AvatarRecord(*member.character) : std::vector<uint8_t>();
            const std::vector<uint8_t> r = PlayerRecord(member, slot, KOGLists::kRoomPlayer, avatar);
            list.insert(list.end(), r.begin(), r.end());
        }
    m_server.SendBody(*session.client, 0x201C, list);
}

void ServerRooms::SendPlayerUpdate(Session& session) {
    if (!session.room || session.slot < 0) return;
    const std::vector<uint8_t> avatar =
        session.character ? m_server.AvatarRecord(*session.character) : std::vector<uint8_t>();
    SendToRoom(*session.room, 0x201D,
               PlayerRecord(session, session.slot, KOGLists::kSingleRoomPlayer, avatar));
}

void ServerRooms::SendAIInfo(Room& room) {
    std::vector<uint8_t> records;
    for (const ComputerPlayer& c : room.computers)
        AppendFields(records, KOGLists::kComputerPlayer, {I(c.id), I(c.parameter), I(c.position)});
    SendToRoom(
        room, 0x808F,
        CatalogueBody(0x808F, {I(int64_t(room.computers.size())), I(room.roomMode), P(records.data())}));
}

void ServerRooms::JoinRoom(Session& session, Room& room) {
    int slot = 0;
    while (slot < 6 && room.members[slot]) ++slot;
    room.members[slot] = &session;
    session.room = &room;
    session.slot = slot;
    if (room.master < 0) room.master = slot;
    for (int seat = 0; seat < 6; ++seat)
        if (room.seats[seat].slot < 0 && IsHumanSeat(room, seat)) {
            room.seats[seat] = Seat{int8_t(slot), 0, 1};
            break;
        }
    m_server.m_log.Line("user %u: joined room %u of lobby %u in slot %d", session.userId,
                        unsigned(room.number), unsigned(room.lobby), slot);
    m_server.Send(*session.client, 0x201F, {I(room.number)});
    // The joiner learns the room when it asks for it (room data types 14 and 15); the others
    // learn of the joiner now. The seat table follows the player, never precedes it.
    const std::vector<uint8_t> avatar =
        session.character ? m_server.AvatarRecord(*session.character) : std::vector<uint8_t>();
    SendToRoom(room, 0x201A, PlayerRecord(session, slot, KOGLists::kSingleRoomPlayer, avatar), &session);
    SendSeats(room, &session);
    AnnounceRoom(room, false);
    m_server.IntroducePeers(session, room);
}

void ServerRooms::LeaveRoom(Session& session, uint16_t answerId) {
    Room& room = *session.room;
    const int slot = session.slot;
    if (room.match.phase != MatchState::Idle) DropFromMatch(room, slot);
    room.members[slot] = nullptr;
    for (Seat& seat : room.seats)
        if (seat.slot == slot) seat = Seat{};
    session.room = nullptr;
    session.slot = -1;
    m_server.m_log.Line("user %u: left room %u", session.userId, unsigned(room.number));
    if (answerId && session.client) m_server.Send(*session.client, answerId, {I(room.number)});
    if (room.Count() == 0) {
        const uint16_t lobby = room.lobby, number = room.number;
        m_server.m_rooms.erase({lobby, number});  // destroys the room
        SendToLobby(lobby, 0x2013, CatalogueBody(0x2013, {I(number)}));
        return;
    }
    SendToRoom(room, 0x201B, CatalogueBody(0x201B, {I(slot), I(session.userId)}));
    if (room.master == slot) {
        room.master = 0;
        while (!room.members[room.master]) ++room.master;
        SendToRoom(room, 0x2036, CatalogueBody(0x2036, {I(room.master)}));
    }
    SendSeats(room, nullptr);
    AnnounceRoom(room, false);
}

void ServerRooms::SetRoomMode(Room& room, uint16_t mode) {
    room.roomMode = mode;
    room.computers.clear();
    if (!IsCoopMode(mode)) return;
    for (uint16_t place = 0; place < 6; ++place)
        if (kComputerSeat[mode - 16][place] >= 0)
            room.computers.push_back(ComputerPlayer{100u + place, 0, place});
}

// A player moves to the first free seat of the other team within the room's limit.
void ServerRooms::MoveToOtherTeam(Room& room, int slot) {
    int from = -1;
    for (int s = 0; s < 6; ++s)
        if (room.seats[s].slot == slot) from = s;
    if (from < 0) return;
    for (int s = (from + 1) % 2; s < 6; s += 2)
        if (room.seats[s].slot < 0 && IsHumanSeat(room, s)) {
            room.seats[s] = Seat{int8_t(slot), 0, room.seats[from].state};
            room.seats[from] = Seat{};
            SendSeats(room, nullptr);
            return;
        }
}

void ServerRooms::OnCreateRoom(Client& client, const Request& request) {
    Session& session = *client.session;
    const uint16_t lobby = uint16_t(request.Int(1));
    if (session.room || !session.lobby || lobby != session.lobby) {
        m_server.Send(client, 0x2019, {I(0), I(kNotHere)});
        return;
    }
    uint16_t number = 1;
    while (FindRoom(lobby, number)) ++number;
    auto room = std::make_unique<Room>();
    room->lobby = lobby;
    room->number = number;
    room->limit = uint8_t(std::clamp<int64_t>(request.Int(2), 1, 6));
    room->name = request.Text(4);
    if (request.Int(3)) room->password = request.Text(5);
    const uint32_t dataLength = std::min<uint32_t>(request.U32(6), 253);
    if (request.Bytes(7)) room->data.assign(request.Bytes(7), request.Bytes(7) + dataLength);
    if (room->data.size() >= 2) room->map = uint16_t(room->data[0] | room->data[1] << 8);
    Room& created = *room;
    if (created.data.size() >= 4) SetRoomMode(created, uint16_t(created.data[2] | created.data[3] << 8));
    m_server.m_rooms[{lobby, number}] = std::move(room);
    m_server.m_log.Line("user %u: created room %u '%s' in lobby %u", session.userId, unsigned(number),
                        Narrow(created.name).c_str(), unsigned(lobby));
    AnnounceRoom(created, true);
    JoinRoom(session, created);
}

void ServerRooms::OnJoinRoom(Client& client, const Request& request) {
    Session& session = *client.session;
    const uint16_t lobby = uint16_t(request.Int(1)), number = uint16_t(request.Int(2));
    Room* room = FindRoom(lobby, number);
    auto refuse = [&](uint8_t reason) { m_server.Send(client, 0x2019, {I(number), I(reason)}); };
    if (const std::optional<uint8_t> reason = JoinRefusal(session, lobby, room)) return refuse(*reason);
    if (!room->password.empty() && room->password != request.Text(3)) return refuse(kWrongPassword);
    JoinRoom(session, *room);
}

void ServerRooms::OnJoinInvitedRoom(Client& client, const Request& request) {
    // An invitation of one of the room's players lets the player past the password; the other
    // rules hold.
    Session& session = *client.session;
    const uint16_t lobby = uint16_t(request.Int(1)), number = uint16_t(request.Int(2));
    Room* room = FindRoom(lobby, number);
    auto refuse = [&](uint8_t reason) { m_server.Send(client, 0x2019, {I(number), I(reason)}); };
    if (const std::optional<uint8_t> reason = JoinRefusal(session, lobby, room)) return refuse(*reason);
    const uint32_t character = session.character ? session.character->info.id : 0;
    const auto invitation = std::find(room->invited.begin(), room->invited.end(), character);
    if (!room->password.empty() && (character == 0 || invitation == room->invited.end()))
        return refuse(kWrongPassword);
    if (invitation != room->invited.end()) room->invited.erase(invitation);
    JoinRoom(session, *room);
}

// A player in a room invites another player of its lobby, named by its user id or by its
// character's id (the chat names players by user, the friend and player lists by character):
// the invited player gets the room's invitation record, as the inviter's room screen wrote it
// (its room number the inviter's room's), with the inviter's name and the lobby's word. What the
// invited player does with it is its own (its menu takes it or not). A player invites at most a
// few players in a while, each once; a refused invitation is answered with the common error.
void ServerRooms::OnRoomInvite(Client& client, const Request& request) {
    Session& session = *client.session;
    const uint32_t target = request.U32(1);
    Session* invited = m_server.FindSession(target);
    if (!invited) invited = m_server.SessionOfCharacter(target);
    Room* room = session.room;
    const uint64_t now = platform::SystemClock().NowMicroseconds();
    auto& sent = session.invitations;
    while (!sent.empty() && now - sent.front().first >= kInvitationWhile) sent.pop_front();
    const bool askedLately =
        invited && invited->character && std::any_of(sent.begin(), sent.end(), [&](const auto& s) {
            return s.second == invited->character->info.id;
        });
    const char* refusal = !room || !session.character ? "the inviter is in no room"
                          : !invited || !invited->character || !invited->client || invited == &session
                              ? "nobody of that id is on line"
                          : invited->lobby != session.lobby ? "the invited player is in another lobby"
                          : invited->room == room           ? "the invited player is in the room"
                          : askedLately                     ? "the invited player was invited a moment ago"
                          : sent.size() >= kInvitationsInAWhile ? "too many invitations in a while"
                                                                : nullptr;
    if (refusal) {
        m_server.m_log.Line("user %u: room invitation of %u refused: %s", session.userId, target, refusal);
        m_server.Send(client, 0x80DD, {I(kInvitationRefused)});
        return;
    }
    std::array<uint8_t, kInvitationRecordSize> record{};
    if (const uint8_t* text = request.Bytes(5))
        std::copy_n(text, std::min<uint32_t>(request.U32(4), kInvitationRecordSize), record.begin());
    record[70] = uint8_t(room->number);
    record[71] = uint8_t(room->number >> 8);
    uint32_t lobbyWord = 0;
    for (const LobbyInfo& l : m_server.m_data.channels.front().lobbies)
        if (l.id == session.lobby) lobbyWord = l.text;
    const uint32_t character = invited->character->info.id;
    sent.emplace_back(now, character);
    if (std::find(room->invited.begin(), room->invited.end(), character) == room->invited.end()) {
        if (room->invited.size() >= kMaxInvited) room->invited.erase(room->invited.begin());
        room->invited.push_back(character);
    }
    std::vector<uint8_t> body(kInvitationSize, 0);
    KOGPut32(&body[4], character);
    KOGPut32(&body[8], session.character->info.id);
    KOGPutFixedText(&body[12], Wide(session.character->info.name).c_str(), 32);
    KOGPut32(&body[76], lobbyWord);
    KOGPut32(&body[80], room->number);
    KOGPut16(&body[84], uint16_t(kInvitationRecordSize));
    std::copy(record.begin(), record.end(), body.begin() + 88);
    m_server.m_log.Line("user %u: character %u invites character %u to room %u", session.userId,
                        session.character->info.id, character, unsigned(room->number));
    m_server.SendBody(*invited->client, 0x1076, body);
}

void ServerRooms::OnQuickJoin(Client& client, const Request& request) {
    Session& session = *client.session;
    const uint16_t lobby = uint16_t(request.Int(1)), filter = uint16_t(request.Int(2));
    if (session.room || lobby != session.lobby) {
        m_server.Send(client, 0x2019, {I(0), I(kNotHere)});
        return;
    }
    // The first open room of the list's filter.
    for (auto& [key, room] : m_server.m_rooms)
        if (key.first == lobby && RoomPassesFilter(*room, filter) && room->password.empty() &&
            room->match.phase == MatchState::Idle && room->Count() < room->limit)
            return JoinRoom(session, *room);
    m_server.Send(client, 0x2019, {I(0), I(kNoSuchRoom)});
}

void ServerRooms::OnExitRoom(Client& client, const Request&) {
    if (client.session->room) LeaveRoom(*client.session, 0x2020);
}

void ServerRooms::OnKickOut(Client& client, const Request& request) {
    Session& session = *client.session;
    Room* room = session.room;
    const uint32_t target = request.U32(0);
    if (!room || room->master != session.slot) {
        m_server.m_log.Line("user %u: kick refused: not the room master", session.userId);
        return;
    }
    for (Session* s : room->members)
        if (s && s->userId == target && s != &session) return LeaveRoom(*s, 0x2021);
}

void ServerRooms::OnAIOperation(Client& client, const Request& request) {
    Session& session = *client.session;
    Room* room = session.room;
    const uint16_t operation = uint16_t(request.Int(3)), position = uint16_t(request.Int(4));
    const uint32_t id = request.U32(2);
    auto fail = [&] { m_server.Send(client, 0x808E, {I(operation), I(kAIRefused)}); };
    if (!room || room->master != session.slot || !IsCoopMode(room->roomMode)) return fail();
    for (ComputerPlayer& c : room->computers)
        if (c.id == id && c.position == position) {
            c.parameter = operation;
            std::vector<uint8_t> record;
            AppendFields(record, KOGLists::kComputerPlayer, {I(c.id), I(c.parameter), I(c.position)});
            SendToRoom(*room, 0x808D, CatalogueBody(0x808D, {P(record.data())}));
            return;
        }
    fail();
}

void ServerRooms::OnRoomData(Client& client, const Request& request) {
    Session& session = *client.session;
    Room* room = session.room;
    const uint8_t* bytes = request.Bytes(1);
    const uint32_t length = request.U32(2);
    if (!room || !bytes) return;
    // A batch of frames begins with a frame marker; everything else is records one by one.
    if (room->match.phase == MatchState::Running && bytes[0] == 0) {
        TakeFrames(*room, session.slot, bytes, length);
        return;
    }
    uint32_t pos = 0;
    static KOGFieldValues head;
    const char* reason = "";
    while (pos + KOGLists::kRoomDataHeadSize <= length) {
        if (!KOGReadFields(KOGLists::kRoomDataRecord, bytes + pos, length - pos, head, &reason)) break;
        const uint32_t type = uint32_t(head.args[0].i), recordLength = uint32_t(head.args[1].i);
        if (recordLength < KOGLists::kRoomDataHeadSize || pos + recordLength > length) {
            m_server.m_log.Line("user %u: a broken room data record ends the message", session.userId);
            break;
        }
        OnRoomRecord(session, *room, uint8_t(type), bytes + pos + 2, recordLength - 2);
        if (!session.room) return;  // the record took the player out of the room
        pos += recordLength;
    }
}

void ServerRooms::OnRoomRecord(Session& session, Room& room, uint8_t type, const uint8_t* data,
                               uint32_t length) {
    const bool master = room.master == session.slot;
    int seat = -1;
    for (int s = 0; s < 6; ++s)
        if (room.seats[s].slot == session.slot) seat = s;
    switch (type) {
        case 9:
            LoadingDone(room, session.slot);
            return;
        case 10:
            MatchEnded(room, session.slot);
            return;
        case 11: {
            if (length < 2 || room.match.phase != MatchState::Idle) return;
            const int wanted = data[0];
            if (wanted >= 6 || !IsHumanSeat(room, wanted) || room.seats[wanted].slot >= 0) return;
            if (seat >= 0) room.seats[seat] = Seat{};
            room.seats[wanted] = Seat{int8_t(session.slot), 0, 1};
            SendSeats(room, nullptr);
            return;
        }
        case 12:
            if (seat < 0 || room.match.phase != MatchState::Idle) return;
            room.seats[seat].ready = 1;
            if (master) {
                TryStartMatch(room);
                return;
            }
            SendSeats(room, nullptr);
            return;
        case 13:
            if (seat < 0 || room.match.phase != MatchState::Idle) return;
            room.seats[seat].ready = 0;
            SendSeats(room, nullptr);
            return;
        case 14:
            SendRoomInfo(session, room);
            return;
        case 15: {
            SendRoomPlayers(session, room);
            SendSeats(room, nullptr);
            std::vector<uint8_t> announce;
            AppendFields(announce, KOGLists::kControlAnnounce, {I(KOGLists::kKindAnnounce), I(0)});
            SendControl(session, announce);
            if (IsCoopMode(room.roomMode)) SendAIInfo(room);
            return;
        }
        case 16:
            if (!master || length < 64) return;
            room.name = FixedText(data, 64);
            SendToRoom(room, 0x2039, CatalogueBody(0x2039, {I(room.number), P(room.name.c_str())}));
            SendToLobby(room.lobby, 0x202E, CatalogueBody(0x202E, {I(room.number), P(room.name.c_str())}));
            return;
        case 17: {
            if (!master || length < 64) return;
            room.password = FixedText(data, 64);
            const int flag = room.password.empty() ? 0 : 1;
            SendToRoom(room, 0x203A, CatalogueBody(0x203A, {I(room.number), I(flag)}));
            SendToLobby(room.lobby, 0x202F, CatalogueBody(0x202F, {I(room.number), I(flag)}));
            return;
        }
        case 18:
            if (!master || length < 1 || data[0] < 2 || data[0] > 6 || data[0] < room.Count()) return;
            room.format = data[0];
            room.limit = data[0];
            SendToRoom(room, 0x203C, CatalogueBody(0x203C, {I(room.number), I(room.limit)}));
            SendToLobby(room.lobby, 0x2031, CatalogueBody(0x2031, {I(room.number), I(room.limit)}));
            return;
        case 19: {
            if (!master || length < 4 || room.match.phase != MatchState::Idle) return;
            room.map = uint16_t(data[0] | data[1] << 8);
            const uint16_t mode = uint16_t(data[2] | data[3] << 8);
            // The room data is the map and the mode: both travel with the update.
            if (room.data.size() < 4) room.data.resize(4, 0);
            std::copy(data, data + 4, room.data.begin());
            const int64_t n = int64_t(room.data.size());
            SendToRoom(room, 0x203B, CatalogueBody(0x203B, {I(room.number), I(n), P(room.data.data())}));
            SendToLobby(room.lobby, 0x2030,
                        CatalogueBody(0x2030, {I(room.number), I(n), P(room.data.data())}));
            // The same mode again asks for computer players anew (the room's "new computer
            // players" button).
            SetRoomMode(room, mode);
            if (IsCoopMode(mode)) SendAIInfo(room);
            return;
        }
        case 20: {
            if (length < 1 || room.match.phase != MatchState::Idle) return;
            const int target = data[0];
            if (target >= 6 || !room.members[target] || (target != session.slot && !master)) return;
            MoveToOtherTeam(room, target);
            return;
        }
        case 22:
        case 23:
            // A statistics event {entry, value, frame, kind}.
            if (length < 12 || room.match.phase != MatchState::Running) return;
            ReportStat(room, session.slot, data);
            return;
        case 24:
            if (seat < 0 || length < 4) return;
            room.seats[seat].state =
                uint32_t(data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24);
            SendSeats(room, nullptr);
            return;
        default:
            break;
    }
    if (type >= kFirstGameType) {
        // The game's own channels outside a match: the others get the record as room data.
        std::vector<uint8_t> record;
        AppendFields(record, KOGLists::kControlRoomData, {I(KOGLists::kKindRoomData), I(type)});
        record.insert(record.end(), data, data + length);
        for (Session* s : room.members)
            if (s && s != &session) SendControl(*s, record);
        return;
    }
    m_server.m_log.Line("user %u: room data type %u is not served; ignored", session.userId, unsigned(type));
}

}  // namespace orvoserver
