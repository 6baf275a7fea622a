#pragma once

// What the game server keeps in memory while it runs (private to the server's source files):
// connections, sessions, the accounts and characters as they change, rooms and their matches.

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "net/KOGRequests.h"
#include "server/GameServer.h"
#include "server/ServerClubs.h"
#include "server/ServerItems.h"
#include "server/ServerProgress.h"
#include "server/ServerRooms.h"
#include "server/ServerSocial.h"

namespace orvoserver {

enum class Role {
    Proxy,  // the proxy handshake comes first
    Login,  // the login server: version check and hand-over to the front end
    Front,  // the front end: log-on and everything after it
};

struct GameServer::Listener {
    Role role = Role::Login;
    ONC::SocketContext* context = nullptr;
    std::unique_ptr<Client> prepared;  // the connection the next accept fills
};

struct GameServer::Client {
    Client(uint32_t clientId, Role clientRole) : id(clientId), role(clientRole), link(nullptr) {}
    uint32_t id;
    Role role;
    ServerLink link;
    Session* session = nullptr;
    bool closing = false;        // closed; the object goes at the end of the step
    bool ending = false;         // a refusal was sent: nothing more is handled, and the link
    uint64_t endDeadline = 0;    // closes once the refusal is out (or at this time)
    bool checking = false;       // its log-on waits for the password check
    uint32_t remoteAddress = 0;  // network order
    uint64_t acceptedAt = 0;     // before log-on a link that waits too long,
    uint64_t lastHeardAt = 0;    // or stays silent too long, is closed
    bool spoke = false;          // bytes came from it
    bool keeping = false;        // this round, its requests changed what is kept
    uint32_t held = 0;           // messages and rounds that wait for a write and name it
    bool flushDue = false;       // it is in the list of links with messages to flush
};

// A request as received: its row and the fields the row reads.
struct GameServer::Request {
    uint16_t id;
    const KOGRequestRow* row;
    const KOGFieldValues& fields;
    const uint8_t* body;
    uint32_t length;

    // The n-th field the sender fills (reserved fields are not counted).
    int64_t Int(int n) const { return fields.args[n].i; }
    uint32_t U32(int n) const { return uint32_t(fields.args[n].i); }
    const char16_t* Text(int n) const {
        const void* p = fields.args[n].p;
        return p ? static_cast<const char16_t*>(p) : u"";
    }
    const uint8_t* Bytes(int n) const { return static_cast<const uint8_t*>(fields.args[n].p); }
};

struct Relation {
    bool isFriend = true;
    std::u16string comment;
};

struct Mail {
    uint32_t id = 0;
    int32_t sender = -1;        // the sending character; -1 none (or one deleted since)
    std::string senderAccount;  // the sender's account: a mailbox takes so many of one account
    std::u16string senderName, title, text;
    std::string date;
    uint8_t flag = 0;  // 0 until read
    // The item a mail carries (object id 0: none): taken from the sender's inventory when the
    // mail goes, handed to the recipient when the mail is first read.
    ItemObject item;
};

struct ClubMember {
    uint32_t character = 0;
    uint16_t rank = 0;  // 0 normal, 3 officer, 4 leader
    double joined = 0;  // OLE date
};

// A join request waiting for the club's answer; its id is the one the applicant's mailbox and
// the club's officers know it by.
struct ClubApplication {
    uint32_t id = 0;
    uint32_t character = 0;  // the applicant, or the invited character
    uint32_t inviter = 0;    // who sent an invitation (0 for an application)
    std::u16string text;
    double date = 0;
};

// A message of the club's board: a note, or the placard (the latest one only).
struct ClubBoardMessage {
    uint32_t id = 0;
    uint8_t kind = 0;  // 0 note, 1 placard
    double date = 0;   // OLE date
    std::u16string author, text;
};

struct Club {
    uint32_t id = 0;
    std::u16string name, explanation;
    uint32_t founder = 0;
    uint32_t emblem = 0;
    int32_t points = 0, funds = 0;
    uint16_t level = 1, limit = 20;
    std::array<uint8_t, 96>
        uniforms{};  // 24 item ids (12 boys', 12 girls'), little-endian as the client sends them
    std::vector<ClubMember> members;
    std::vector<ClubApplication> applications;
    std::vector<ClubApplication> invitations;  // invitations of characters waiting for their answer
    std::array<uint8_t, 8> attributes{};       // the club's attribute levels
    bool disbanding = false;
    std::vector<ClubBoardMessage> board;  // notes and the latest placard, oldest first
};

struct GameServer::AccountState {
    const AccountInfo* info = nullptr;
    int32_t balance = 0;
    std::vector<CharacterState*> characters;
    Session* session = nullptr;
};

struct GameServer::CharacterState {
    CharacterInfo info;
    AccountState* account = nullptr;
    int32_t starPoints = 0;
    uint16_t stars = 0;
    std::vector<ItemObject> items;
    std::map<uint32_t, Relation> relations;  // by character id
    std::vector<Mail> mails;
    std::array<uint8_t, 13> attributes{};        // the trained level of each attribute
    std::array<int32_t, kBodyParts> training{};  // experience towards the next level of each body part
    std::map<uint32_t, int32_t> missionBest;     // by mission id
    std::map<uint32_t, uint32_t> questWins;      // by quest id
    int16_t freeQuests = 0;                      // quests that start without their fee
    int16_t doubleRewards = 0;                   // quest wins that bring twice their experience
    // The quest whose fee was paid and whose end is awaited (0 none), and the coins its start
    // took (-1 a free quest): kept, so that a quest paid for outlives the server.
    uint32_t runningQuest = 0;
    int32_t questFee = 0;
    // The running quest's match, a match of a quest room the server started for the character:
    // none yet, running (the number of that match), ended for the character, ended short (before
    // the quest's length, without its goals), or left before its end. A win is only a win of a
    // match that ended after the quest's length or with its goals; one that comes while its
    // match runs waits for its end.
    enum class QuestPlay : uint8_t { None, Running, Ended, Short, Left };
    QuestPlay questPlay = QuestPlay::None;
    uint32_t questMatch = 0;
    bool questWinWaiting = false;
    // The club's bonus bought by the character and its wish to wear the club's uniform.
    std::array<uint8_t, 8> bonusLevels{};
    double bonusExpiry = 0;  // OLE date; 0 none
    uint32_t clubValue = 0;  // what the character spent on bonuses
    uint8_t showUniform = 0;
};

// Where a player's UDP endpoint is: the address it says it has on its own network, and the one
// its datagrams arrive from.
struct PeerAddress {
    std::string host;  // dotted text
    uint16_t port = 0;
};

struct GameServer::Session {
    uint32_t userId = 0;
    AccountState* account = nullptr;
    Client* client = nullptr;
    CharacterState* character = nullptr;
    uint16_t lobby = 0;
    Room* room = nullptr;
    int slot = -1;
    uint16_t screenState = 0;  // the state code of the player's current screen (0 to 3)
    bool udpReady = false;     // logged on over UDP
    PeerAddress udpLocal, udpInternet;
    // The room invitations the player sent lately, oldest first: when (microseconds of the
    // server's clock) and to which character.
    std::deque<std::pair<uint64_t, uint32_t>> invitations;
};

struct Seat {
    int8_t slot = -1;
    uint8_t ready = 0;
    uint32_t state = 1;
};

struct ComputerPlayer {
    uint32_t id = 0;
    uint16_t parameter = 0;  // the AI index the captain chose; 0 while none is chosen
    uint16_t position = 0;
};

struct MatchState {
    enum Phase { Idle, Loading, Running };
    Phase phase = Idle;
    bool peerToPeer = false;  // the players exchange their frames themselves
    uint32_t seed = 0;
    uint32_t number = 0;
    uint64_t startedAt = 0;      // when the lockstep started (microseconds)
    uint64_t framesRelayed = 0;  // frames every player has been sent since
    uint64_t missionPlay = 0;    // hundredths of play the mission results so far stood for
    std::array<bool, 6> playing{};
    std::array<bool, 6> loaded{};
    std::array<bool, 6> ended{};
    bool left = false;       // a player left the match, or was cut off, before its end
    int humansAtStart = 0;   // the humans whose games started its lockstep
    bool overBound = false;  // an event beyond what the match's time allows was left out
    // Goals by side as the players' statistics events report them.
    std::array<uint16_t, 2> goals{};
    // Each statistics event (entry, kind, frame, value) as the humans' games report it: how
    // often the game of each slot reported it, and how often it counted. Every game sends
    // every player's events; an event counts once every human still playing reported it.
    struct Report {
        std::array<uint16_t, 6> by{};
        uint16_t counted = 0;
    };
    std::map<std::array<uint32_t, 4>, Report> reports;
    // Each player's counts as its statistics events report them, by entry (a human's room slot,
    // a computer player's id), in the result record's order: goals, assists, special moves,
    // passes, steals, pushes and items used; with the entry's side.
    struct PlayerCounts {
        int side = 0;
        std::array<uint16_t, 7> counts{};
    };
    std::map<uint32_t, PlayerCounts> counts;
    // Each room slot's character at the start (0 none), the objects it carried in, in the order
    // of its item slots (0 none), and how many of them its uses have taken: the match hands a
    // player its carried items first and every use takes the first one held, so the n-th item
    // a human used is its n-th carried object. Kept when the human leaves, for its uses the
    // others' games tell of after it went.
    std::array<uint32_t, 6> characters{};
    // Each room slot's side at the start (its seat's parity; -1 none): a leaver's events that
    // the others' games tell of after it went are still its side's.
    std::array<int8_t, 6> sides{{-1, -1, -1, -1, -1, -1}};
    std::array<std::array<uint32_t, kCarriedItems>, 6> carried{};
    std::array<uint16_t, 6> taken{};
    // Frames received from each player and not relayed yet: a frame is its marker and the
    // records that follow it.
    std::array<std::deque<std::vector<uint8_t>>, 6> frames;
};

// What a finished room match brought a human player: its outcome (0 a win, 1 a loss, 2 a draw),
// the experience and star points it gained (those of its outcome among them, the rest its
// awards'), its grade (0 S to 4 D) and the level it rose to (0 when it rose none).
struct GameServer::MatchPay {
    bool counted = false;
    uint8_t outcome = 2;
    uint32_t experience = 0;
    int32_t starPoints = 0;
    int32_t outcomeStarPoints = 0;
    uint8_t grade = 4;
    uint16_t levelUp = 0;
};

struct GameServer::Room {
    uint16_t lobby = 0;
    uint16_t number = 0;
    std::u16string name;
    std::u16string password;
    uint8_t limit = 6;
    uint8_t status = 0;  // 2 while a match runs
    uint8_t format = 0;  // the match format as a player count (room data type 18)
    uint16_t map = 0;
    uint16_t roomMode = 0;      // 16 to 20: co-op rooms with computer players
    std::vector<uint8_t> data;  // the room's settings bytes as its creator sent them
    std::array<Session*, 6> members{};
    int master = -1;
    std::array<Seat, 6> seats;
    std::vector<ComputerPlayer> computers;
    MatchState match;
    std::vector<uint32_t> invited;  // characters its players invited: they pass its password

    int Count() const {
        int n = 0;
        for (const Session* s : members) n += s ? 1 : 0;
        return n;
    }
};

// The one rule of names (ServerCharacters.cpp): a character's name is 1 to 16 units, with no
// blank at either end and only units a name may hold: no control characters, no marks that turn
// the text's direction, no surrogate outside its pair. Two names (of characters or of clubs) are
// the same when, as they are kept, they differ in the case of Latin letters only.
bool AcceptableNameUnits(const std::u16string& name);
bool AcceptableCharacterName(const std::u16string& name);
bool SameName(const std::u16string& a, const std::u16string& b);

// A change of a character's star points: each full star's worth fills one of its empty stars;
// the points never fall below 0.
void AddStarPoints(GameServer::CharacterState& character, int32_t change);

// Values for a layout, one per field.
inline KOGValue I(int64_t i) {
    KOGValue v;
    v.i = i;
    return v;
}
inline KOGValue P(const void* p, int64_t length = 0) {
    KOGValue v;
    v.p = p;
    v.i = length;
    return v;
}
inline KOGValue D(double d) {
    KOGValue v;
    v.d = d;
    return v;
}

// The body of incoming message `id`, from its catalogue row (one value per field).
std::vector<uint8_t> CatalogueBody(uint16_t id, std::initializer_list<KOGValue> values);
// A room's record as the room lists (KOGLists::kListRoom) or the single-room messages
// (KOGLists::kSingleRoom) carry it.
std::vector<uint8_t> RoomRecord(const GameServer::Room& room, const KOGLayout& layout);

// Appends the fields of `layout` to `out`.
void AppendFields(std::vector<uint8_t>& out, const KOGLayout& layout, std::initializer_list<KOGValue> values);
// A UTF-16 text from `length` bytes of little-endian units, up to a zero unit.
std::u16string TextOfBytes(const uint8_t* bytes, uint32_t length);
// A narrow UTF-8 text as UTF-16.
std::u16string Wide(const std::string& text);
// UTF-16 as UTF-8 for the log.
std::string Narrow(const std::u16string& text);
// An IPv4 address in network order as dotted text.
std::string AddressText(uint32_t addressNetwork);

// The room list's filters: 0 every room, 15 the co-op rooms, any other value rooms of that mode
// (the room pages and quick start).
bool RoomPassesFilter(const GameServer::Room& room, uint16_t filter);

// The single-player rooms whose matches the server judges, by their room mode (an index of the
// game's mode table): 7 the mission mode's hub, 11 to 14 the quests' matches.
inline bool IsMissionRoom(const GameServer::Room& room) {
    return room.roomMode == 7;
}
inline bool IsQuestRoom(const GameServer::Room& room) {
    return room.roomMode >= 11 && room.roomMode <= 14;
}
// The practice's room (mode 5) plays no match of record.
inline bool IsPracticeRoom(const GameServer::Room& room) {
    return room.roomMode == 5;
}
// Whether the room's matches count in the players' records: the matches of rooms players make
// and join, not those of the single-player rooms (practice, missions, quests), which the
// server judges by their own rules.
inline bool CountsInRecords(const GameServer::Room& room) {
    return !IsPracticeRoom(room) && !IsMissionRoom(room) && !IsQuestRoom(room);
}

// The owner of each route's handler.
template <>
inline GameServer& GameServer::PartOf<GameServer>() {
    return *this;
}
template <>
inline ServerClubs& GameServer::PartOf<ServerClubs>() {
    return *m_clubPart;
}
template <>
inline ServerItems& GameServer::PartOf<ServerItems>() {
    return *m_itemPart;
}
template <>
inline ServerProgress& GameServer::PartOf<ServerProgress>() {
    return *m_progressPart;
}
template <>
inline ServerRooms& GameServer::PartOf<ServerRooms>() {
    return *m_roomPart;
}
template <>
inline ServerSocial& GameServer::PartOf<ServerSocial>() {
    return *m_socialPart;
}

}  // namespace orvoserver
