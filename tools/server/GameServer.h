#pragma once

// A small game server on the network library's server-mode engine, serving the client the
// roads it needs: log-on through a login server and a front end (with a proxy handshake in
// front of both when asked), the channel with its lobbies, rooms with seats and computer-player
// slots, chat, friends and mail, character item lists and purchases, and matches whose lockstep
// frames it relays between the players of a room (or that the players run peer to peer, over
// the UDP log-on and the peer introductions of the peer transport); besides, the player list's
// pages and the player cards, name checks, self comments and attribute training, mission
// results, quests with their fees and records, and the lobbies' event texts. Everything it
// learns lives in memory only.
//
// Each message body is read with the request rows the client writes it with, and each answer is
// written with the catalogue row (or list layout) the client reads it with. Every request is
// checked against the session it came on: its own user id must be the session's, and a player
// acts only on its own characters, rooms and mail. What a request costs or earns the server
// computes from its own tables and from what it saw happen (a repair's price, a quest match's
// start and end, a mission match that runs), never from a price or a result the client names.
//
// Before log-on a connection is held on a short leash: small packages only, a bounded number of
// such connections (in all and from one address), closed when it falls silent or takes too long.
// User ids are drawn at random, and a login's hand-over is spent only by a log-on that succeeds.
// Passwords are checked on worker threads, an unknown account costing the same work as a known
// one, and an address or an account name that keeps failing is refused unheard for a while.
//
// Step() polls the sockets, handles what arrived, takes the finished password checks and flushes
// one package per connection, all on the caller's thread; Run() steps until told to stop.

#include <array>
#include <csignal>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "net/KOGFieldLayout.h"
#include "net/ServerSocketEngines.h"
#include "server/PasswordChecker.h"
#include "server/ServerData.h"
#include "server/ServerLink.h"
#include "server/ServerLog.h"
#include "server/ServerRecords.h"

namespace orvoserver {

struct Mail;
struct Club;
struct ClubMember;
struct ClubApplication;
enum class Role;

struct ServerOptions {
    uint32_t bindAddress = 0x7F000001u;   // host order; loopback unless asked otherwise
    uint16_t loginPort = 0;               // 0: any free port
    uint16_t frontPort = 0;               // 0: any free port
    std::string frontHost = "127.0.0.1";  // the address the login server names
    bool proxy = false;                   // a proxy handshake comes before the login server
    uint32_t framesPerPackage = 3;        // at most this many frames of a player per package
    uint32_t handOverSeconds = 30;        // how long a login's user id waits for its front end
    uint32_t maxSessions = 500;
    // Connections not logged on (yet): how many may wait in all and from one address, and how
    // long one may stay silent or wait in all before it is closed.
    uint32_t waitingLinks = 256;
    uint32_t waitingLinksPerAddress = 16;
    uint32_t idleSeconds = 10;
    uint32_t logOnSeconds = 30;
    // Refused log-ons within a minute after which further ones of that address or that account
    // name are refused without a check.
    uint32_t failuresPerAddress = 10;
    uint32_t failuresPerAccount = 5;
    uint32_t passwordThreads = 2;
    uint32_t passwordQueue = 64;  // checks that may wait for a thread
    // A running match steps at this rate whether or not its players send input.
    uint32_t matchFramesPerSecond = 60;
    // The UDP endpoint of the peer transport: the clients log on to it after their log-on and
    // learn each other's addresses from it. Off, the clients send every peer transfer through
    // the server.
    bool udp = true;
    uint16_t udpPort = 0;  // 0: any free port
    // Matches whose players all logged on over UDP run peer to peer: the players exchange their
    // frames themselves, and the server only starts and ends the match.
    bool peerToPeer = false;
};

class GameServer {
public:
    struct GameMasterMail {
        uint32_t sender = 0;  // character id
        std::u16string subject, text;
    };

    GameServer(ServerData data, ServerOptions options, ServerLog& log);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds and listens on the login and front-end ports. False, with the reason, on failure.
    bool Start(std::string* error);
    uint16_t LoginPort() const { return m_loginPort; }
    uint16_t FrontPort() const { return m_frontPort; }
    uint16_t UdpPort() const { return m_udpPort; }

    // One round: waits at most timeoutMs for sockets, handles everything that arrived, relays
    // match frames and flushes.
    void Step(int timeoutMs);
    // Steps until `stop` is set.
    void Run(const volatile std::sig_atomic_t& stop);

    size_t ConnectionCount() const { return m_clients.size(); }
    size_t SessionCount() const { return m_sessions.size(); }
    // Password checks asked for since the start.
    uint64_t PasswordChecks() const { return m_passwordChecks; }
    // The latest mail to the game masters, oldest first.
    const std::deque<GameMasterMail>& GameMasterMails() const { return m_gameMasterMail; }

    // Connections without a socket, for tests and fuzzing of the request path (Start is not
    // needed): their bytes come through Feed, and what the server sends them is dropped at each
    // StepWithoutSockets. Connection ids; 0 when none was made.
    // A new connection of the proxy, the login server or the front end, greeted, not logged on.
    enum class Attach { Proxy, Login, Front };
    uint32_t AttachClient(Attach where);
    // A connection of the front end logged on as the account under that user id, as its log-on
    // would end; 0 for an account that does not exist or is on line, or an id that is taken.
    uint32_t AttachSession(const std::string& account, uint32_t userId);
    // Bytes as the connection's socket would bring them, taken as they would be; false once the
    // connection is closed (a refused package closes it).
    bool Feed(uint32_t client, const uint8_t* data, size_t size);
    // A datagram of the peer transport as its socket would bring it from 127.0.0.1:`port`
    // (whether or not the server opened its UDP endpoint).
    void FeedDatagram(uint16_t port, const uint8_t* data, size_t size);
    // The rest of a round: finished password checks, the frames of running matches, what the
    // socketless connections were sent dropped, closed connections gone.
    void StepWithoutSockets();
    // Message ids that more than one route of the tables names: the first one found serves the
    // id and the others are never reached. None in a sound server.
    static std::vector<uint16_t> ShadowedRoutes();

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
    struct PendingLogOn {
        uint32_t client;
        uint32_t user;
        std::string account;
        bool known;
    };

    // Connections.
    bool Listen(Listener& listener, uint16_t port, std::string* error);
    void PostAccept(Listener& listener);
    void Accepted(const ONC::AcceptEvent& event);
    void Greet(Client& client);
    void Receive(Client& client, uint32_t count);
    // Unpacks what `take` hands the sink; false when the link was closed by it.
    bool Unpack(Client& client, const std::function<uint32_t(ONC::MessageSink&)>& take);
    Client& AddClient(Role role);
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
    void FinishLogOns();
    void CompleteLogOn(Client& client, const PendingLogOn& logOn, bool match);
    void CountFailure(const Client& client, const std::string& account);
    bool TooManyFailures(const Client& client, const std::string& account);
    void ForgetOldFailures();
    uint32_t NewUserId();
    Client* FindClient(uint32_t id);
    void EndSession(Session& session);

    // Account, characters, items.
    void OnAccountData(Client&, const Request&);
    void OnCharacterData(Client&, const Request&);
    // The character block and the avatar of a character as it is now.
    std::vector<uint8_t> CharacterRecord(CharacterState& character);
    std::vector<uint8_t> AvatarRecord(CharacterState& character);
    void SendCharacterData(Client& client, CharacterState& character);
    // The item list of a character (records with their bonus ids) as the log-on brings it.
    void SendItemList(Client& client, const CharacterState& character);
    void OnCharacterItems(Client&, const Request&);
    void OnShopInfo(Client&, const Request&);
    void OnSelectCharacter(Client&, const Request&);
    void OnCreateCharacter(Client&, const Request&);
    void OnDeleteCharacter(Client&, const Request&);
    bool IsNameTaken(const std::u16string& name) const;
    void OnLevels(Client&, const Request&);
    void OnBuyItem(Client&, const Request&);
    void OnDropItem(Client&, const Request&);
    void OnUseItem(Client&, const Request&);
    void OnSelfBalance(Client&, const Request&);
    void SendBalance(Session& session);
    const ItemPrice* FindPurchase(uint32_t first, uint32_t second, uint8_t kind, uint32_t& item,
                                  uint32_t& entry) const;
    // The prize draw: a purchase from this shop (ServerPrizeDraw.cpp).
    static constexpr uint32_t kPrizeDrawShop = 4;
    void OnPrizeDraw(Client&, const Request&);
    const ItemPrice* DrawPrice() const;

    // The backpack's and the waiting room's item requests (ServerItemScreens.cpp).
    void OnEquipItem(Client&, const Request&);
    void OnFixItem(Client&, const Request&);
    float RepairFactor(const ItemObject& object, uint8_t kind) const;
    void OnOpenPackage(Client&, const Request&);
    void OnUnloadItem(Client&, const Request&);
    void OnMoveItem(Client&, const Request&);
    void OnSeparateItem(Client&, const Request&);
    void OnStackUpItem(Client&, const Request&);
    void OnUseItemToChar(Client&, const Request&);
    void OnCharIdByName(Client&, const Request&);
    bool UseObject(CharacterState& character, uint32_t objectId);
    // A new object of the item in the first free bag place of its tab.
    ItemObject& GiveItem(CharacterState& character, uint32_t item);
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
    // The room's mode (room data) and its computer players, none of them chosen yet.
    void SetRoomMode(Room& room, uint16_t mode);
    void MoveToOtherTeam(Room& room, int slot);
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
    void StepSilentMatch(Room& room);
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
    void DeliverMailItem(Session& session, Mail& mail);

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
    void AddClubMember(Club& club, CharacterState& c);
    void LeaveClub(CharacterState& c);
    void SendClubFunds(const Club& club);
    void OnGameMasterMail(Client&, const Request&);
    void SeedClubs();
    void AnnounceClubPresence(Session& session, bool online);
    Club* FindClub(uint32_t id);
    void SendClubError(Client& client, uint32_t code, const char* why);
    void SendToClub(const Club& club, uint16_t id, const std::vector<uint8_t>& body);
    std::vector<uint8_t> ClubMemberRecord(const Club& club, const ClubMember& member);
    std::vector<uint8_t> ClubListRecord(const Club& club);

    // Player pages, player data, the own character's name, comment, training and friend mode.
    void OnCheckNewName(Client&, const Request&);
    void OnSelfComment(Client&, const Request&);
    void OnTrainAttribute(Client&, const Request&);
    void OnUnloadMove(Client&, const Request&);
    void OnMoveMove(Client&, const Request&);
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
    void EndQuest(Client& client, const Request& request, bool won);
    void WinQuest(Session& session, CharacterState& character);
    // A quest room's match seen by the server: its lockstep started, or the match ended for (or
    // was left by) the player of a slot.
    void QuestMatchStarted(Room& room);
    void QuestMatchOver(Room& room, int slot, bool ended);
    void RefuseMissionEnd(Client& client, CharacterState& character, uint32_t mission, const char* why);
    void PayMissionReward(Session& session, CharacterState& character, const MissionReward& reward);
    // Training experience of a body part (0 heart, 1 brain, 2 leg, 3 foot): each level it
    // completes raises the part's two attributes by one, up to the highest level.
    void Train(CharacterState& character, int part, uint32_t amount);
    void SendMissionResults(Client& client, CharacterState& character, const std::vector<uint32_t>* only);
    void SendQuestRecord(Client& client, CharacterState& character);
    void OnLobbyStarRate(Client&, const Request&);
    void OnLobbyEvent(Client&, const Request&);

    // The peer transport: the UDP log-on, the room's peers introduced to each other, and the
    // relay of peer data for peers that cannot reach each other.
    bool OpenUdp(std::string* error);
    void ReceiveDatagrams();
    void TakeDatagram(const ONC::SocketAddressV4& sender, const uint8_t* data, size_t size);
    void OnDatagram(const ONC::SocketAddressV4& sender, uint16_t id, const uint8_t* body, uint32_t length);
    void StartUdpLogOn(Client& client);
    void IntroducePeers(Session& session, Room& room);
    void OnRelayToPeer(Client&, const Request&);

    // Lookups.
    CharacterState* SelectedCharacter(Session& session);
    CharacterState* FindCharacter(uint32_t id);
    CharacterState* FindCharacterByName(const std::u16string& name);
    Session* FindSession(uint32_t userId);
    Session* SessionOfCharacter(uint32_t characterId);
    std::u16string DisplayName(const Session& session) const;

    static const Route kRoutes[];
    static const Route kProgressRoutes[];  // players, missions, quests, lobby events, peers
    static const size_t kProgressRouteCount;
    static const Route kSocialRoutes[];
    static const size_t kSocialRouteCount;
    static const Route kCharacterRoutes[];
    static const size_t kCharacterRouteCount;

    ServerData m_data;
    ServerOptions m_options;
    ServerLog& m_log;
    std::unique_ptr<ONC::AsynSocketEngine> m_engine;
    std::unique_ptr<Listener> m_login;
    std::unique_ptr<Listener> m_front;
    uint16_t m_loginPort = 0;
    uint16_t m_frontPort = 0;
    ONC::SocketContext* m_udp = nullptr;
    uint16_t m_udpPort = 0;
    std::vector<uint8_t> m_datagram;  // the armed receive of the UDP endpoint
    ONC::PackageCodec m_udpCodec;
    std::vector<std::unique_ptr<Client>> m_clients;
    uint32_t m_nextClientId = 1;

    std::map<uint32_t, std::unique_ptr<Session>> m_sessions;  // by user id
    std::map<uint32_t, uint64_t> m_handOvers;                 // user id -> deadline (microseconds)
    std::unique_ptr<PasswordChecker> m_checker;
    std::map<uint64_t, PendingLogOn> m_pendingLogOns;  // by check ticket
    uint64_t m_nextTicket = 1;
    uint64_t m_passwordChecks = 0;
    std::string m_standInHash;  // checked for names that are no account
    // Times (microseconds) of the refused log-ons of the last minute.
    std::map<uint32_t, std::deque<uint64_t>> m_addressFailures;
    std::map<std::string, std::deque<uint64_t>> m_accountFailures;
    uint64_t m_nextFailureSweep = 0;
    std::map<std::string, std::unique_ptr<AccountState>> m_accounts;
    std::map<uint32_t, std::unique_ptr<CharacterState>> m_characters;
    std::map<std::pair<uint16_t, uint16_t>, std::unique_ptr<Room>> m_rooms;  // (lobby, number)
    std::map<uint16_t, std::vector<Session*>> m_lobbyMembers;
    uint32_t m_nextObjectId = 900000;
    uint32_t m_drawCount = 0;  // draws so far: the next prize in turn
    uint32_t m_nextMailId = 1;
    std::map<uint32_t, std::unique_ptr<Club>> m_clubs;  // by club id
    std::deque<GameMasterMail> m_gameMasterMail;
    uint32_t m_nextClubId = 1;
    uint32_t m_matchCount = 0;
    std::mt19937 m_random;
};

}  // namespace orvoserver
