// The channel with its lobbies, entering and leaving a lobby, its player list and the pages of
// its room list.

#include <algorithm>

#include "net/KOGListLayouts.h"
#include "server/GameServerState.h"

namespace orvoserver {

namespace {

constexpr uint8_t kNoSuchLobby = 1;
constexpr uint8_t kLobbyFull = 2;
constexpr size_t kRoomsPerPage = 6;

}  // namespace

// Filter 0 lets every room through and 15 stands for the modes 16 to 20 together; other values
// match one mode exactly. A room of mode 18 passes under 0, 15 and 18, but a room of mode 15 does
// not pass under 15.
bool RoomPassesFilter(const GameServer::Room& room, uint16_t filter) {
    if (filter == 0) return true;
    if (filter == 15) return room.roomMode >= 16 && room.roomMode <= 20;
    return room.roomMode == filter;
}

// The room record of the lists (list form) or of the single-room messages.
std::vector<uint8_t> RoomRecord(const GameServer::Room& room, const KOGLayout& layout) {
    // Empty seats are null and are skipped, so the ids stand close together and do not show who
    // sits where. Their number has to agree with room.Count(), which the record states.
    std::vector<uint8_t> ids;
    for (const GameServer::Session* s : room.members) {
        if (!s) continue;
        for (int b = 0; b < 4; ++b) ids.push_back(uint8_t(s->userId >> (8 * b)));
    }
    std::vector<uint8_t> out;
    // The password itself is not sent, only whether there is one.
    AppendFields(out, layout,
                 {I(room.status), P(room.name.c_str()), I(room.password.empty() ? 0 : 1), I(room.number),
                  I(room.limit), I(room.Count()), I(int64_t(room.data.size())), P(ids.data())});
    out.insert(out.end(), room.data.begin(), room.data.end());
    return out;
}

// Answers with three messages: the channel names, the lobbies of the first channel, then 0x200D.
// At least one channel must be loaded, since front() is undefined on an empty list.
void ServerRooms::OnChannelInfo(Client& client, const Request&) {
    std::vector<uint8_t> names;
    AppendFields(names, KOGLists::kChannelHead, {I(int64_t(m_server.m_data.channels.size()))});
    for (const ChannelInfo& channel : m_server.m_data.channels) {
        const std::u16string name = Wide(channel.name);
        AppendFields(names, KOGLists::kChannelRecord, {P(name.c_str())});
    }
    m_server.SendBody(client, 0x200C, names);

    // The client keeps the lobbies of the first channel.
    const ChannelInfo& channel = m_server.m_data.channels.front();
    std::vector<uint8_t> lobbies;
    AppendFields(lobbies, KOGLists::kLobbyHead, {I(int64_t(channel.lobbies.size())), I(0)});
    for (const LobbyInfo& lobby : channel.lobbies) {
        const std::u16string name = Wide(lobby.name);
        // The lobby screen groups lobbies by the type word and enters one by its 32-bit id.
        AppendFields(lobbies, KOGLists::kLobbyRecord,
                     {P(name.c_str()), I(lobby.type), I(int64_t(m_server.m_lobbyMembers[lobby.id].size())),
                      I(lobby.limit), I(lobby.id), I(0)});
    }
    m_server.SendBody(client, 0x200B, lobbies);
    m_server.Send(client, 0x200D, {I(0)});
}

// Sessions without a client are passed over, and except leaves out the one session that caused the
// news.
void ServerRooms::SendToLobby(uint16_t lobby, uint16_t id, const std::vector<uint8_t>& body,
                              const Session* except) {
    for (Session* s : m_server.m_lobbyMembers[lobby])
        if (s != except && s->client) m_server.SendBody(*s->client, id, body);
}

void ServerRooms::OnEnterLobby(Client& client, const Request& request) {
    Session& session = *client.session;
    const uint16_t id = uint16_t(request.Int(0));
    const LobbyInfo* lobby = nullptr;
    for (const LobbyInfo& l : m_server.m_data.channels.front().lobbies)
        if (l.id == id) lobby = &l;
    if (!lobby) {
        m_server.Send(client, 0x200F, {I(kNoSuchLobby)});
        return;
    }
    // Entering the lobby one is already in is only confirmed; going on would add the session to
    // the member list twice.
    if (session.lobby == id) {
        m_server.Send(client, 0x200E, {I(id)});
        return;
    }
    std::vector<Session*>& members = m_server.m_lobbyMembers[id];
    // Tested before the old lobby is left, so a player refused by a full lobby stays where they
    // were.
    if (members.size() >= lobby->limit) {
        m_server.Send(client, 0x200F, {I(kLobbyFull)});
        return;
    }
    if (session.lobby) LeaveLobby(session);
    session.lobby = id;
    // Joins the members before the list is built, so newcomers find themselves in it. The others
    // get a single record through 0x2015 instead.
    members.push_back(&session);
    m_server.m_log.Line("user %u: entered lobby %u", session.userId, unsigned(id));
    m_server.Send(client, 0x200E, {I(id)});

    std::vector<uint8_t> list;
    AppendFields(list, KOGLists::kLobbyPlayerHead, {I(int64_t(members.size())), I(0)});
    for (const Session* s : members)
        AppendFields(list, KOGLists::kLobbyPlayer,
                     {I(s->userId), I(s->character ? s->character->info.id : 0), I(0), I(0), P(nullptr)});
    m_server.SendBody(client, 0x2011, list);

    std::vector<uint8_t> added;
    AppendFields(
        added, KOGLists::kLobbyPlayer,
        {I(session.userId), I(session.character ? session.character->info.id : 0), I(0), I(0), P(nullptr)});
    SendToLobby(id, 0x2015, added, &session);
}

// The number is saved first because session.lobby is cleared before the notice goes out. The room
// is left while the session still counts as in the lobby, and since the member is removed before
// the notice, the leaver does not receive it.
void ServerRooms::LeaveLobby(Session& session) {
    const uint16_t id = session.lobby;
    if (session.room) LeaveRoom(session, 0);
    std::vector<Session*>& members = m_server.m_lobbyMembers[id];
    members.erase(std::remove(members.begin(), members.end(), &session), members.end());
    session.lobby = 0;
    SendToLobby(id, 0x2016, CatalogueBody(0x2016, {I(session.userId)}));
}

void ServerRooms::OnExitLobby(Client& client, const Request&) {
    Session& session = *client.session;
    if (session.lobby) {
        m_server.m_log.Line("user %u: left lobby %u", session.userId, unsigned(session.lobby));
        LeaveLobby(session);
    }
    // Sent even when the session was in no lobby, so the request always gets its answer.
    m_server.Send(client, 0x2018, {I(0)});
}

void ServerRooms::OnLobbyHello(Client&, const Request&) {}

void ServerRooms::OnRoomPage(Client& client, const Request& request) {
    Session& session = *client.session;
    const size_t page = size_t(request.Int(0));
    const uint16_t filter = uint16_t(request.Int(1));
    std::vector<const Room*> rooms;
    // The first part of a room's key is its lobby. The pointers collected here are borrowed from
    // m_rooms and serve only for this answer.
    for (const auto& [key, room] : m_server.m_rooms)
        if (key.first == session.lobby && RoomPassesFilter(*room, filter)) rooms.push_back(room.get());
    // Rounds up: 13 rooms make 3 pages, and no rooms make 0.
    const size_t pages = (rooms.size() + kRoomsPerPage - 1) / kRoomsPerPage;
    // Pages count from 0: with 13 rooms, page 2 starts at room 12 and holds 1. Page 5 is held to
    // 13 and comes out empty instead of reading past the end.
    const size_t first = std::min(rooms.size(), page * kRoomsPerPage);
    const size_t count = std::min(kRoomsPerPage, rooms.size() - first);
    std::vector<uint8_t> body;
    // The page's filter value, the page count and the page itself, then the rooms.
    AppendFields(body, KOGLists::kRoomPageHead,
                 {I(int64_t(page)), I(filter), I(int64_t(pages)), I(int64_t(page)), I(int64_t(count)), I(0)});
    for (size_t i = 0; i < count; ++i) {
        const std::vector<uint8_t> r = RoomRecord(*rooms[first + i], KOGLists::kListRoom);
        body.insert(body.end(), r.begin(), r.end());
    }
    m_server.SendBody(client, 0x304C, body);
}

// Both messages carry the full single-room record, and the room's own members get them too, as no
// session is left out.
void ServerRooms::AnnounceRoom(Room& room, bool added) {
    SendToLobby(room.lobby, added ? 0x2012 : 0x2014, RoomRecord(room, KOGLists::kSingleRoom));
}

}  // namespace orvoserver
