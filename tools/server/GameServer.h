#pragma once

// A small game server on the network library's server-mode engine, serving the client the
// roads it needs: log-on through a login server and a front end (with a proxy handshake in
// front of both when asked), the channel with its lobbies, rooms with seats and computer-player
// slots, chat, friends and mail, character item lists and purchases, and matches whose lockstep
// frames it relays between the players of a room (or that the players run peer to peer, over
// the UDP log-on and the peer introductions of the peer transport); besides, the player list's
// pages and the player cards, name checks, self comments and attribute training, mission
// results, quests with their fees and records, and the lobbies' event texts. What players do
// is kept in memory and, once a database is attached (KeepIn), written to it after each round
// of requests, before the round's answers leave (ServerStore.h). Whatever a request that
// changed what is kept sends (to its player and to others) waits for that write; when the write
// fails, it is dropped, the request's player is sent the common error "database error" (and its
// balance as it is kept), and what the round changed is undone. What happened whatever the
// store says (a match played to its end) is not undone: what tells of it waits for the write
// too, and leaves written or not, and the store keeps it for a later write.
//
// Each message body is read with the request rows the client writes it with, and each answer is
// written with the catalogue row (or list layout) the client reads it with. Every request is
// checked against the session it came on: its own user id must be the session's, and a player
// acts only on its own characters, rooms and mail. What a request costs or earns the server
// computes from its own tables and from what it saw happen (a repair's price, a quest match's
// start and end, a mission match that runs), never from a price or a result the client names.
//
// Before log-on a connection is held on a short leash: small packages only, a bounded number of
// such connections (in all and from one address), closed when it falls silent (sooner when it
// never sent anything) or takes too long. A connection beyond the bound is let in all the same:
// the waiting one least likely a player's (one that sent nothing, the oldest first, else the one
// silent the longest; of an address that keeps coming back first) is let go for it, so that no
// crowd of idle sockets keeps players out.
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
#include <unordered_map>
#include <unordered_set>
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
class ServerClubs;
class ServerItems;
class ServerProgress;
class ServerRooms;
class ServerSocial;
class ServerStore;
class ServerDatabase;

struct ServerOptions {
    uint32_t bindAddress = 0x7F000001u;   // host order; loopback unless asked otherwise
    uint16_t loginPort = 0;               // 0: any free port
    uint16_t frontPort = 0;               // 0: any free port
    std::string frontHost = "127.0.0.1";  // the address the login server names
    bool proxy = false;                   // a proxy handshake comes before the login server
    uint32_t framesPerPackage = 3;        // at most this many frames of a player per package
    uint32_t handOverSeconds = 30;        // how long a login's user id waits for its front end
    uint32_t maxSessions = 500;           // players on line at once; the log-ons beyond are refused
    // Connections not logged on (yet): how many may wait in all and from one address (beyond,
    // a new one takes the place of the one least likely a player's), how long one may stay
    // silent (one that never sent anything, or one that did) or wait in all before it is closed.
    uint32_t waitingLinks = 256;
    uint32_t waitingLinksPerAddress = 16;
    uint32_t unheardSeconds = 5;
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
    // The seconds of a room match's period; 0 for the data's (server.xml). The game's players
    // must be given the same (ORVO_PERIOD_TIME).
    uint32_t periodSeconds = 0;
};

// A round whose write ended (ServerStore::Write): its number, and whether it was written.
struct RoundEnd {
    uint64_t round;
    bool written;
};

// The parts of a character's kept rows: its own row, its items, and the rest (missions, quests,
// the quest under way, friends, mail).
enum KeptParts : uint8_t { kKeptRow = 1, kKeptItems = 2, kKeptRest = 4, kKeptAll = 7 };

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

    // Keeps the world in `database` from now on (before any log-on): a new one is written with
    // the data folder's world, one that holds a world replaces it. False, with the reason, when
    // the database's rows are damaged; the server is then unchanged.
    bool KeepIn(std::unique_ptr<ServerDatabase> database, std::string* error);

    // Binds and listens on the login and front-end ports. False, with the reason, on failure.
    bool Start(std::string* error);
    uint16_t LoginPort() const { return m_loginPort; }
    uint16_t FrontPort() const { return m_frontPort; }
    uint16_t UdpPort() const { return m_udpPort; }

    // One round: waits at most timeoutMs for sockets, handles everything that arrived, relays
    // match frames and flushes.
    void Step(int timeoutMs);
    // Steps until `stop` is set, or until the server cannot go on (Fault).
    void Run(const volatile std::sig_atomic_t& stop);
    // Why the server cannot go on (its store could not undo a failed write); empty while it can.
    const std::string& Fault() const;
    // At a clean stop: whatever the rounds left unwritten is written (ServerStore::Finish).
    void Finish();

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
    struct MatchPay;

private:
    // The request handlers live in the server and in the parts it owns, each part reaching the
    // shared state through the server.
    friend class ServerClubs;
    friend class ServerItems;
    friend class ServerProgress;
    friend class ServerRooms;
    friend class ServerSocial;
    friend class ServerStore;

    using Handler = void (*)(GameServer&, Client&, const Request&);
    // Where a request is accepted: on a proxy connection before its handshake, on a login
    // connection, on a front-end connection before log-on, or in a session.
    enum class Gate : uint8_t { Proxy, Login, LogOn, Session };
    struct Route {
        uint16_t id;
        Handler handler;
        Gate gate;
        int8_t ownArg;  // the field that carries the sender's own user id, -1 for none
    };
    // A route's handler: the member `F` of the server or of the part that declares it.
    template <class Part>
    Part& PartOf();
    template <class Part>
    static Part PartType(void (Part::*)(Client&, const Request&));
    template <auto F>
    static void Serve(GameServer& server, Client& client, const Request& request) {
        using Part = decltype(PartType(F));
        (server.PartOf<Part>().*F)(client, request);
    }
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
    bool MakeRoomFor(const Client& newcomer);
    // Whether a connection of the address was let go in the last minute.
    bool Again(uint32_t address, uint64_t now) const;
    // Closes a connection before its log-on, remembering its address for a minute.
    void LetGo(Client& client, const char* why);
    // Closed connections that nothing names any more go.
    void DropClosed();
    // Queues a message on the client's link and notes the link for the next flush.
    void QueueOn(Client& client, uint16_t id, const uint8_t* body, uint32_t length);
    void FlushAll();
    void Reap();
    // Hands what the round changed to the database's writes, if one is attached, and lets the
    // answers of the rounds whose writes ended go (or, when a write failed, its errors).
    void KeepChanges(bool wait);
    // What a request's handler sent, and what waits for the round's write, in order; its body
    // lies in its round's bytes.
    struct Outgoing {
        Client* client;
        uint16_t id;
        uint32_t offset, length;
        bool kept;  // sent by a request that changed what is kept
        bool fact;  // tells of what happened whatever the store says
    };
    // While one lives, what the server sends tells of what happened whatever the store says.
    class Telling {
    public:
        explicit Telling(GameServer& server) : m_server(server), m_was(server.m_telling) {
            server.m_telling = true;
        }
        ~Telling() { m_server.m_telling = m_was; }
        Telling(const Telling&) = delete;
        Telling& operator=(const Telling&) = delete;

    private:
        GameServer& m_server;
        bool m_was;
    };
    // A round's messages, and the players whose requests in it changed what is kept.
    struct HeldRound {
        uint64_t number = 0;
        std::vector<Outgoing> messages;
        std::vector<uint8_t> bytes;  // the messages' bodies, one after the other
        std::vector<Client*> keeping;
    };
    void Release(HeldRound& round, bool written);
    // An answer held until its round's write ends.
    void Hold(Client& client, uint16_t id, const uint8_t* body, uint32_t length);
    // The state a request changed, marked for the round's write (ServerStore): an account, a
    // character (all of its rows, or only those of the parts named, KeptParts).
    void Keep(const AccountState& account);
    void Keep(const CharacterState& character, uint8_t parts = kKeptAll);
    void KeepCharacter(uint32_t id);
    // A change of a character that happened whatever the store says: applied now, and kept
    // for a later write should this round's fail (ServerStore::MarkFact); `parts` the rows it
    // changes (KeptParts).
    void KeepFact(CharacterState& character, std::function<void(CharacterState&)> change,
                  uint8_t parts = kKeptRow);
    void KeepClub(uint32_t id);
    void KeepGameMasterMail();
    static const Route* FindRoute(uint16_t id);

    // Writing answers.
    void Send(Client& client, uint16_t id, std::initializer_list<KOGValue> values);
    void SendBody(Client& client, uint16_t id, const std::vector<uint8_t>& body);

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
    void OnSelectCharacter(Client&, const Request&);
    void OnCreateCharacter(Client&, const Request&);
    void OnDeleteCharacter(Client&, const Request&);
    void ForgetCharacter(uint32_t id);
    bool IsNameTaken(const std::u16string& name) const;
    void OnLevels(Client&, const Request&);
    void OnUnloadMove(Client&, const Request&);
    void OnMoveMove(Client&, const Request&);
    // Mail to the game masters, kept for whoever runs the server.
    void OnGameMasterMail(Client&, const Request&);

    // The peer transport: the UDP log-on, the room's peers introduced to each other, and the
    // relay of peer data for peers that cannot reach each other.
    bool OpenUdp(std::string* error);
    void OpenWake();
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
    std::unique_ptr<ServerClubs> m_clubPart;
    std::unique_ptr<ServerItems> m_itemPart;
    std::unique_ptr<ServerProgress> m_progressPart;
    std::unique_ptr<ServerRooms> m_roomPart;
    std::unique_ptr<ServerSocial> m_socialPart;
    std::unique_ptr<ServerStore> m_storePart;
    bool m_handling = false;             // a request's handler runs
    bool m_telling = false;              // what is sent tells of a fact (Telling)
    bool m_releasing = false;            // what is sent leaves at once
    std::vector<Outgoing> m_requestOut;  // what it sent so far
    // What this round sent (its bodies in `bytes`), and the clients whose requests changed what
    // is kept (in `keeping`); its number is given at the round's end.
    HeldRound m_held;
    std::deque<HeldRound> m_heldRounds;  // rounds whose writes have not ended, in order
    // Released rounds, their lists emptied and their room kept for the rounds to come: answers
    // held by the tens of thousands a second would otherwise each cost an allocation freed a
    // round later, which the allocator's fast path does not serve.
    std::vector<HeldRound> m_spareRounds;
    std::vector<RoundEnd> m_ended;  // the ends a round's end took (its room kept)
    std::unique_ptr<ONC::AsynSocketEngine> m_engine;
    std::unique_ptr<Listener> m_login;
    std::unique_ptr<Listener> m_front;
    uint16_t m_loginPort = 0;
    uint16_t m_frontPort = 0;
    ONC::SocketContext* m_udp = nullptr;
    uint16_t m_udpPort = 0;
    std::vector<uint8_t> m_datagram;       // the armed receive of the UDP endpoint
    ONC::SocketContext* m_wake = nullptr;  // woken by the ends of the store's writes
    std::array<uint8_t, 16> m_wakeBytes{};
    ONC::PackageCodec m_udpCodec;
    std::vector<std::unique_ptr<Client>> m_clients;
    std::unordered_set<const void*> m_live;          // the connections in m_clients
    std::vector<Client*> m_waiting;                  // connections before their log-on (some may be past it)
    std::unordered_map<uint32_t, uint64_t> m_letGo;  // address -> when one of its was let go
    uint32_t m_nextClientId = 1;
    // Each step looks at the connections that need it, not at every one: a step handles a few
    // requests, and a scan of a thousand idle links would cost more than they do.
    std::vector<Client*> m_flushDue;  // connections with messages queued since the last flush
    std::vector<Client*> m_ending;    // connections that close once their last answer is out
    uint64_t m_nextBoundsCheck = 0;   // when the bounds of links before log-on are looked at next
    bool m_dropDue = false;           // a connection closed, or logged on, since the last drop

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
    uint32_t m_nextCharacterId = 1;  // ids are never given twice, whatever became of their owners
    uint32_t m_nextMailId = 1;
    std::deque<GameMasterMail> m_gameMasterMail;
    std::mt19937 m_random;
};

}  // namespace orvoserver
