#pragma once

// A small game server on the network library's server-mode engine, serving the client the
// roads it needs: log-on through a login server and a front end (with a proxy handshake in
// front of both when asked), the channel with its lobbies, rooms with seats and computer-player
// slots, chat, friends and mail, character item lists and purchases, and matches whose lockstep
// frames it relays between the players of a room. Everything it learns lives in memory only.
//
// Each message body is read with the request rows the client writes it with, and each answer is
// written with the catalogue row (or list layout) the client reads it with. Every request is
// checked against the session it came on: its own user id must be the session's, and a player
// acts only on its own characters, rooms and mail.
//
// Single-threaded: Step() polls the sockets, handles what arrived and flushes one package per
// connection; Run() steps until told to stop.

#include <array>
#include <csignal>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "net/KOGFieldLayout.h"
#include "net/ServerSocketEngines.h"
#include "server/ServerData.h"
#include "server/ServerLink.h"
#include "server/ServerLog.h"
#include "server/ServerRecords.h"

namespace orvoserver {

struct Mail;

struct ServerOptions {
    uint32_t bindAddress = 0x7F000001u;   // host order; loopback unless asked otherwise
    uint16_t loginPort = 0;               // 0: any free port
    uint16_t frontPort = 0;               // 0: any free port
    std::string frontHost = "127.0.0.1";  // the address the login server names
    bool proxy = false;                   // a proxy handshake comes before the login server
    uint32_t framesPerPackage = 3;        // at most this many frames of a player per package
    uint32_t handOverSeconds = 30;        // how long a login's user id waits for its front end
    uint32_t maxSessions = 500;
};

class GameServer {
public:
    GameServer(ServerData data, ServerOptions options, ServerLog& log);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds and listens on the login and front-end ports. False, with the reason, on failure.
    bool Start(std::string* error);
    uint16_t LoginPort() const { return m_loginPort; }
    uint16_t FrontPort() const { return m_frontPort; }

    // One round: waits at most timeoutMs for sockets, handles everything that arrived, relays
    // match frames and flushes.
    void Step(int timeoutMs);
    // Steps until `stop` is set.
    void Run(const volatile std::sig_atomic_t& stop);

    size_t ConnectionCount() const { return m_clients.size(); }
    size_t SessionCount() const { return m_sessions.size(); }

    struct Client;
    struct Session;
    struct AccountState;
    struct CharacterState;
    struct Room;
    struct Request;

private:
    using Handler = void (GameServer::*)(Client&, const Request&);
    // Where a request is accepted: on a proxy connection before its handshake, on a login
    // connection, on a front-end connection before log-on, or in a session.
    enum class Gate : uint8_t { Proxy, Login, LogOn, Session };
    struct Route {
        uint16_t id;
        Handler handler;
        Gate gate;
        int8_t ownArg;  // the field that carries the sender's own user id, -1 for none
    };
    struct Listener;

    // Connections.
    bool Listen(Listener& listener, uint16_t port, std::string* error);
    void PostAccept(Listener& listener);
    void Accepted(const ONC::AcceptEvent& event);
    void Greet(Client& client);
    void Receive(Client& client, uint32_t count);
    void Deliver(Client& client, uint16_t id, const uint8_t* body, uint32_t length);
    void Close(Client& client, const char* why);
    void CloseAfterFlush(Client& client);
    bool IsLive(const void* owner) const;
    void FlushAll();
    void Reap();
    static const Route* FindRoute(uint16_t id);

    // Writing answers.
    void Send(Client& client, uint16_t id, std::initializer_list<KOGValue> values);
    void SendBody(Client& client, uint16_t id, const std::vector<uint8_t>& body);
    void SendControl(Session& session, const std::vector<uint8_t>& record);

    // Log-on.
    void OnProxyFirst(Client&, const Request&);
    void OnProxySecond(Client&, const Request&);
    void OnHello(Client&, const Request&);
    void OnLogOn(Client&, const Request&);
    void OnPing(Client&, const Request&);
    void OnWaitPoll(Client&, const Request&);
    void RefuseLogOn(Client& client, uint16_t id, int32_t reason, const char* why);
    void EndSession(Session& session);

    // Account, characters, items.
    void OnAccountData(Client&, const Request&);
    void OnCharacterData(Client&, const Request&);
    void OnCharacterItems(Client&, const Request&);
    void OnShopInfo(Client&, const Request&);
    void OnSelectCharacter(Client&, const Request&);
    void OnCreateCharacter(Client&, const Request&);
    void OnDeleteCharacter(Client&, const Request&);
    void OnLevels(Client&, const Request&);
    void OnBuyItem(Client&, const Request&);
    void OnDropItem(Client&, const Request&);
    void OnUseItem(Client&, const Request&);
    void OnSelfBalance(Client&, const Request&);
    void SendBalance(Session& session);
    const ItemPrice* FindPurchase(uint32_t first, uint32_t second, uint8_t kind, uint32_t& item,
                                  uint32_t& entry) const;

    // The backpack's requests (ServerItemScreens.cpp).
    void OnEquipItem(Client&, const Request&);
    void OnUnloadItem(Client&, const Request&);
    void OnMoveItem(Client&, const Request&);
    void OnSeparateItem(Client&, const Request&);
    void OnStackUpItem(Client&, const Request&);
    void OnUseItemToChar(Client&, const Request&);
    void OnCharIdByName(Client&, const Request&);
    bool UseObject(CharacterState& character, uint32_t objectId);
    static ItemObject* OwnObject(CharacterState& character, uint32_t objectId);
    static ItemObject* ObjectAt(CharacterState& character, uint8_t tab, int32_t position);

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
    void OnQuickJoin(Client&, const Request&);
    void OnExitRoom(Client&, const Request&);
    void OnKickOut(Client&, const Request&);
    void OnRoomData(Client&, const Request&);
    void OnAIOperation(Client&, const Request&);
    void JoinRoom(Session& session, Room& room);
    void LeaveRoom(Session& session, uint16_t answerId);
    void OnRoomRecord(Session& session, Room& room, uint8_t type, const uint8_t* data, uint32_t length);
    void SendRoomInfo(Session& session, Room& room);
    void SendRoomPlayers(Session& session, Room& room);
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
    void DropFromMatch(Room& room, int slot);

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

    // Lookups.
    CharacterState* SelectedCharacter(Session& session);
    CharacterState* FindCharacter(uint32_t id);
    CharacterState* FindCharacterByName(const std::u16string& name);
    Session* FindSession(uint32_t userId);
    Session* SessionOfCharacter(uint32_t characterId);
    std::u16string DisplayName(const Session& session) const;

    static const Route kRoutes[];

    ServerData m_data;
    ServerOptions m_options;
    ServerLog& m_log;
    std::unique_ptr<ONC::AsynSocketEngine> m_engine;
    std::unique_ptr<Listener> m_login;
    std::unique_ptr<Listener> m_front;
    uint16_t m_loginPort = 0;
    uint16_t m_frontPort = 0;
    std::vector<std::unique_ptr<Client>> m_clients;
    uint32_t m_nextClientId = 1;

    std::map<uint32_t, std::unique_ptr<Session>> m_sessions;  // by user id
    std::map<uint32_t, uint64_t> m_handOvers;                 // user id -> deadline (microseconds)
    uint32_t m_nextUserId;
    std::map<std::string, std::unique_ptr<AccountState>> m_accounts;
    std::map<uint32_t, std::unique_ptr<CharacterState>> m_characters;
    std::map<std::pair<uint16_t, uint16_t>, std::unique_ptr<Room>> m_rooms;  // (lobby, number)
    std::map<uint16_t, std::vector<Session*>> m_lobbyMembers;
    uint32_t m_nextObjectId = 900000;
    uint32_t m_nextMailId = 1;
    uint32_t m_matchCount = 0;
    std::mt19937 m_random;
};

}  // namespace orvoserver
