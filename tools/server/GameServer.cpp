#include "server/GameServer.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <stdexcept>

#include "net/KOGWireMirror.h"
#include "platform/Clock.h"
#include "platform/TextCodec.h"
#include "server/GameServerState.h"
#include "server/PasswordHash.h"
#include "server/ServerStore.h"

namespace orvoserver {

namespace {

constexpr size_t kSendBacklogLimit = 16u * 1024u * 1024u;  // a reader this far behind is dropped
constexpr uint64_t kEndGraceMicroseconds = 5000000;
constexpr uint64_t kSecond = 1000000;
constexpr int kConnectionQueue = 65535;       // the system takes it down to its own bound
constexpr uint32_t kCommonDatabaseError = 9;  // the common error "database error" (game text 129)

uint64_t Now() {
    return platform::SystemClock().NowMicroseconds();
}

// Hands each message of a package to the server, and says which ids have a request row.
class RequestSink final : public ONC::MessageSink {
public:
    using Callback = std::function<void(uint16_t, const uint8_t*, uint32_t)>;
    explicit RequestSink(Callback deliver) : m_deliver(std::move(deliver)) {}
    bool IsKnown(const ONC::MessageHeader& header) override {
        return KOGFindRequest(header.messageId) != nullptr;
    }
    void Deliver(const uint8_t* body, uint32_t length, const ONC::MessageHeader& header) override {
        m_deliver(header.messageId, body, length);
    }

private:
    Callback m_deliver;
};

const char* RoleName(Role role) {
    switch (role) {
        case Role::Proxy:
            return "proxy";
        case Role::Login:
            return "login server";
        default:
            return "front end";
    }
}

}  // namespace

void AppendFields(std::vector<uint8_t>& out, const KOGLayout& layout,
                  std::initializer_list<KOGValue> values) {
    KOGValue all[KOGFieldValues::kMaxFields] = {};
    size_t n = 0;
    for (const KOGValue& v : values)
        if (n < KOGFieldValues::kMaxFields) all[n++] = v;
    std::vector<uint8_t> part;
    KOGWriteFields(layout, all, part);
    out.insert(out.end(), part.begin(), part.end());
}

std::u16string TextOfBytes(const uint8_t* bytes, uint32_t length) {
    std::u16string text;
    for (uint32_t i = 0; bytes && i + 2 <= length; i += 2) {
        const char16_t c = char16_t(bytes[i] | bytes[i + 1] << 8);
        if (!c) break;
        text.push_back(c);
    }
    return text;
}

std::u16string Wide(const std::string& text) {
    return platform::Utf8ToUtf16(text);
}

std::string Narrow(const std::u16string& text) {
    return platform::Utf16ToUtf8(text);
}

// The stored form checked for a name that is no account: the iterations most accounts have, so
// that its check costs what theirs does.
std::string StandInHash(const std::vector<AccountInfo>& accounts) {
    std::vector<uint32_t> iterations;
    for (const AccountInfo& info : accounts) iterations.push_back(PasswordHashIterations(info.passwordHash));
    uint32_t count = kDefaultHashIterations;
    if (!iterations.empty()) {
        std::nth_element(iterations.begin(), iterations.begin() + long(iterations.size() / 2),
                         iterations.end());
        count = std::max<uint32_t>(iterations[iterations.size() / 2], 1);
    }
    std::random_device random;
    const std::string password = std::to_string(random()) + std::to_string(random());
    return HashPassword(password, count);
}

GameServer::GameServer(ServerData data, ServerOptions options, ServerLog& log)
    : m_data(std::move(data)),
      m_options(std::move(options)),
      m_log(log),
      m_clubPart(std::make_unique<ServerClubs>(*this)),
      m_itemPart(std::make_unique<ServerItems>(*this)),
      m_progressPart(std::make_unique<ServerProgress>(*this)),
      m_roomPart(std::make_unique<ServerRooms>(*this)),
      m_socialPart(std::make_unique<ServerSocial>(*this)),
      m_storePart(std::make_unique<ServerStore>(*this)),
      m_random(std::random_device{}()) {
    if (m_options.framesPerPackage == 0) m_options.framesPerPackage = 1;
    if (m_options.matchFramesPerSecond == 0) m_options.matchFramesPerSecond = 60;
    m_standInHash = StandInHash(m_data.accounts);
    m_checker = std::make_unique<PasswordChecker>(m_options.passwordThreads, m_options.passwordQueue);
    for (const AccountInfo& info : m_data.accounts) {
        auto account = std::make_unique<AccountState>();
        account->info = &info;
        account->balance = info.balance;
        for (const CharacterInfo& c : info.characters) {
            m_nextCharacterId = std::max(m_nextCharacterId, c.id + 1);
            auto character = std::make_unique<CharacterState>();
            character->info = c;
            character->account = account.get();
            character->starPoints = c.starPoints;
            character->stars = c.stars;
            for (const MissionResult& result : c.missions)
                character->missionBest[result.mission] = result.value;
            for (const QuestWins& record : c.quests) character->questWins[record.quest] = record.wins;
            character->freeQuests = c.freeQuests;
            character->doubleRewards = c.doubleRewards;
            for (const OwnedItem& owned : c.items) {
                ItemObject object;
                object.objectId = m_nextObjectId++;
                object.item = owned.item;
                object.count = owned.count;
                const auto item = m_data.items.find(owned.item);
                object.tab = owned.tab != kItemsOwnTab    ? owned.tab
                             : item != m_data.items.end() ? item->second.tab
                                                          : 0;
                object.kind = item != m_data.items.end() ? item->second.kind : 'a';
                object.days = item != m_data.items.end() ? item->second.days : 0;
                object.position = owned.position;
                object.started = owned.started;
                object.expired = owned.expired;
                object.bonuses = owned.bonuses;
                if (object.position < 0) {
                    int16_t free = 100;
                    for (const ItemObject& o : character->items)
                        if (o.tab == object.tab && o.position >= free) free = int16_t(o.position + 1);
                    object.position = free;
                }
                character->items.push_back(object);
            }
            account->characters.push_back(character.get());
            m_characters[c.id] = std::move(character);
        }
        m_accounts[info.name] = std::move(account);
    }
    m_clubPart->SeedClubs();
}

GameServer::~GameServer() {
    m_checker.reset();
    if (!m_engine) return;
    for (auto& client : m_clients)
        if (client->link.Context()) m_engine->CloseSocket(client->link.Context(), false);
    for (Listener* l : {m_login.get(), m_front.get()}) {
        if (!l) continue;
        if (l->prepared && l->prepared->link.Context())
            m_engine->CloseSocket(l->prepared->link.Context(), false);
        if (l->context) m_engine->CloseSocket(l->context, false);
    }
    if (m_udp) m_engine->CloseSocket(m_udp, false);
    if (m_wake) m_engine->CloseSocket(m_wake, false);
}

// A UDP socket of loopback that the store's writes wake the poll through, once a database is
// kept; without it the poll only waits briefly while writes are under way.
void GameServer::OpenWake() {
    if (!m_storePart->Attached()) return;
    m_wake = m_engine->CreateUdpSocket(&m_wakeBytes);
    if (!m_wake || !m_engine->Bind(m_wake, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0))) {
        if (m_wake) m_engine->CloseSocket(m_wake, false);
        m_wake = nullptr;
        return;
    }
    ONC::SocketAddressV4 local;
    if (!m_engine->GetLocalAddress(m_wake, &local)) return;
    m_engine->PostRecvFrom(m_wake, m_wakeBytes.data(), uint32_t(m_wakeBytes.size()));
    m_storePart->WakeAt(platform::NetworkToHost16(local.portNetwork));
}

bool GameServer::KeepIn(std::unique_ptr<ServerDatabase> database, std::string* error) {
    if (!m_storePart->Attach(std::move(database), error)) return false;
    if (m_engine) OpenWake();
    return true;
}

const std::string& GameServer::Fault() const {
    return m_storePart->Fault();
}

void GameServer::Finish() {
    KeepChanges(true);
    m_storePart->Finish();
}

void GameServer::Keep(const AccountState& account) {
    m_storePart->Mark(account);
}

void GameServer::Keep(const CharacterState& character, uint8_t parts) {
    m_storePart->MarkCharacter(character.info.id, parts);
}

void GameServer::KeepCharacter(uint32_t id) {
    m_storePart->MarkCharacter(id);
}

void GameServer::KeepFact(CharacterState& character, std::function<void(CharacterState&)> change,
                          uint8_t parts) {
    m_storePart->MarkFact(character, std::move(change), parts);
}

void GameServer::KeepClub(uint32_t id) {
    m_storePart->MarkClub(id);
}

void GameServer::KeepGameMasterMail() {
    m_storePart->MarkGameMasterMail();
}

// What the server sends waits for the end of its round's write (and of the writes before it), so
// that nothing leaves before what it tells of is kept. When a write fails, the messages of the
// requests that changed something are dropped, and so is whatever else their own players were
// to get in that round (it may tell of what is undone); those players hear the database error
// and their balance as it is kept. What tells of a fact leaves all the same. With `wait`, every
// write under way ends first.
void GameServer::KeepChanges(bool wait) {
    std::vector<ServerStore::Ended>& ended = m_ended;
    ended.clear();
    const uint64_t number = m_storePart->Write(wait, ended);
    if (!m_held.messages.empty() || !m_held.keeping.empty()) {
        for (Client* client : m_held.keeping) client->keeping = false;
        m_held.number = number;
        m_heldRounds.push_back(std::move(m_held));
        m_held = HeldRound{};
        if (!m_spareRounds.empty()) {
            m_held = std::move(m_spareRounds.back());
            m_spareRounds.pop_back();
        }
    }
    for (const ServerStore::Ended& end : ended)
        while (!m_heldRounds.empty() && m_heldRounds.front().number <= end.round) {
            HeldRound& round = m_heldRounds.front();
            Release(round, round.number != end.round || end.written);
            // A few rounds' room is kept, not the room of a burst.
            constexpr size_t kSpareRounds = 4, kSpareBytes = size_t(1) << 20;
            if (m_spareRounds.size() < kSpareRounds && round.bytes.capacity() <= kSpareBytes) {
                round.messages.clear();
                round.bytes.clear();
                round.keeping.clear();
                m_spareRounds.push_back(std::move(round));
            }
            m_heldRounds.pop_front();
        }
}

void GameServer::Release(HeldRound& round, bool written) {
    std::sort(round.keeping.begin(), round.keeping.end());
    for (Outgoing& m : round.messages) {
        --m.client->held;
        const bool dropped =
            !written && !m.fact &&
            (m.kept || std::binary_search(round.keeping.begin(), round.keeping.end(), m.client));
        if (!dropped && !m.client->closing) QueueOn(*m.client, m.id, round.bytes.data() + m.offset, m.length);
    }
    // What the failed round's players hear is what the database holds: it leaves at once.
    m_releasing = true;
    for (Client* client : round.keeping) {
        --client->held;
        if (written || client->closing) continue;
        Send(*client, 0x80DD, {I(kCommonDatabaseError)});
        if (client->session) m_itemPart->SendBalance(*client->session);
    }
    m_releasing = false;
}

bool GameServer::Start(std::string* error) {
    m_engine = std::make_unique<ONC::AsynSocketEngine>(std::string());
    m_login = std::make_unique<Listener>();
    m_login->role = m_options.proxy ? Role::Proxy : Role::Login;
    m_front = std::make_unique<Listener>();
    m_front->role = Role::Front;
    if (!Listen(*m_login, m_options.loginPort, error) || !Listen(*m_front, m_options.frontPort, error) ||
        !OpenUdp(error))
        return false;
    OpenWake();
    m_loginPort = m_options.loginPort;
    ONC::SocketAddressV4 local;
    if (m_engine->GetLocalAddress(m_login->context, &local))
        m_loginPort = platform::NetworkToHost16(local.portNetwork);
    if (m_engine->GetLocalAddress(m_front->context, &local))
        m_frontPort = platform::NetworkToHost16(local.portNetwork);
    m_log.Line("listening: %s on port %u, front end on port %u", m_options.proxy ? "proxy" : "login server",
               unsigned(m_loginPort), unsigned(m_frontPort));
    return true;
}

bool GameServer::Listen(Listener& listener, uint16_t port, std::string* error) {
    listener.context = m_engine->CreateTcpSocket(&listener);
    if (!listener.context ||
        !m_engine->Bind(listener.context, platform::MakeSocketAddressV4(m_options.bindAddress, port)) ||
        !m_engine->Listen(listener.context)) {
        if (error) *error = "cannot listen on port " + std::to_string(port);
        return false;
    }
    // The engine's queue of connections not taken in yet holds 256: a burst of thousands that
    // came at once would fill it, and the system would drop the connections behind it (a player's
    // among them) for seconds. This server's queue holds as many as the system allows.
    platform::ListenSocket(listener.context->socket, kConnectionQueue);
    PostAccept(listener);
    return true;
}

void GameServer::PostAccept(Listener& listener) {
    listener.prepared = std::make_unique<Client>(m_nextClientId++, listener.role);
    ONC::SocketContext* context = m_engine->CreateSocket(listener.prepared.get());
    listener.prepared->link.Attach(context);
    if (context) m_engine->Accept(listener.context, context);
}

bool GameServer::IsLive(const void* owner) const {
    const auto found = m_live.find(owner);
    return found != m_live.end() && !static_cast<const Client*>(owner)->closing;
}

void GameServer::DropClosed() {
    if (!m_dropDue) return;
    m_dropDue = false;
    // The lists first: none names a connection that goes below.
    const auto closing = [](const Client* c) { return c->closing; };
    m_flushDue.erase(std::remove_if(m_flushDue.begin(), m_flushDue.end(), closing), m_flushDue.end());
    m_ending.erase(std::remove_if(m_ending.begin(), m_ending.end(), closing), m_ending.end());
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                   [](const Client* c) { return c->closing || c->session; }),
                    m_waiting.end());
    // A closed connection stays until no held message or round names it.
    const auto gone = [](const std::unique_ptr<Client>& c) { return c->closing && c->held == 0; };
    for (const auto& c : m_clients) {
        if (gone(c)) m_live.erase(c.get());
        // One held by a message or a round goes at a later drop.
        if (c->closing && c->held > 0) m_dropDue = true;
    }
    m_clients.erase(std::remove_if(m_clients.begin(), m_clients.end(), gone), m_clients.end());
}

void GameServer::Step(int timeoutMs) {
    if (!m_engine) return;
    // A listener whose next connection could not be prepared (no descriptor was free) tries again.
    for (Listener* listener : {m_login.get(), m_front.get()})
        if (listener->context && (!listener->prepared || !listener->prepared->link.Context()))
            PostAccept(*listener);
    // While writes are under way, their ends wake the poll (without the datagram that tells of
    // them, they are looked for often: the answers wait for them); an end that is there already
    // is taken at once. The writes are the store's thread's alone: this one goes on with the
    // requests that come meanwhile.
    const bool writing = m_storePart->Writing();
    if (!writing || m_storePart->ListenForEnds())
        m_engine->Poll(timeoutMs < 1 || (writing && !m_wake) ? 1 : timeoutMs);
    m_storePart->StopListening();
    ONC::AcceptEvent accepted;
    while (m_engine->PopAccept(&accepted)) Accepted(accepted);
    ONC::RecvEvent received;
    while (m_engine->PopRecv(&received))
        if (IsLive(received.owner)) Receive(*static_cast<Client*>(received.owner), uint32_t(received.count));
    ONC::SocketErrorEvent error;
    while (m_engine->PopTcpError(&error))
        if (IsLive(error.owner)) Close(*static_cast<Client*>(error.owner), "closed by the other end");
    ReceiveDatagrams();
    const uint64_t now = Now();
    for (auto it = m_handOvers.begin(); it != m_handOvers.end();) {
        if (it->second <= now) {
            m_log.Line("user %u: the front end never saw it; hand-over dropped", it->first);
            it = m_handOvers.erase(it);
        } else {
            ++it;
        }
    }
    FinishLogOns();
    ForgetOldFailures();
    for (auto& [key, room] : m_rooms)
        if (room->match.phase == MatchState::Running) m_roomPart->RelayFrames(*room);
    // Every answer of the round leaves after what it tells of is kept: the answers of a round
    // still being written leave once the write's end wakes the poll.
    KeepChanges(false);
    FlushAll();
    Reap();
    m_log.Tick();
}

void GameServer::Run(const volatile std::sig_atomic_t& stop) {
    while (!stop && Fault().empty()) Step(20);
    if (!Fault().empty()) m_log.Line("stopping: %s", Fault().c_str());
}

void GameServer::Accepted(const ONC::AcceptEvent& event) {
    Listener* listener = event.owner == m_login.get()   ? m_login.get()
                         : event.owner == m_front.get() ? m_front.get()
                                                        : nullptr;
    if (!listener || !listener->prepared || listener->prepared->link.Context() != event.context) return;
    m_clients.push_back(std::move(listener->prepared));
    Client& client = *m_clients.back();
    m_live.insert(&client);
    client.acceptedAt = client.lastHeardAt = Now();
    client.remoteAddress = event.remote.addressNetwork;
    m_log.Line("client %u: connected to the %s", client.id, RoleName(client.role));
    PostAccept(*listener);
    if (!MakeRoomFor(client)) {
        LetGo(client, "too many connections wait for their log-on; closed");
        return;
    }
    m_waiting.push_back(&client);
    client.link.Arm(*m_engine);
    Greet(client);
}

// A new connection before its log-on gets in: beyond the bounds (in all, or from its address),
// the waiting connection least likely to be a player's is let go, of its address when that
// address is over its share: one that sent nothing, the oldest first, else the one silent the
// longest; among each, first one from an address whose waiting connection was let go or closed
// in the last minute (a crowd that opens its sockets again). Never one whose password check
// runs; false when each of those waits for its check, or when the newcomer's address had one let
// go in the last minute and the one it would push out is of an address that had none.
bool GameServer::MakeRoomFor(const Client& newcomer) {
    size_t waiting = 0, fromAddress = 0;
    for (const Client* c : m_waiting) {
        if (c->closing || c->session) continue;
        ++waiting;
        fromAddress += c->remoteAddress == newcomer.remoteAddress;
    }
    const bool overShare = fromAddress >= m_options.waitingLinksPerAddress;
    if (waiting < m_options.waitingLinks && !overShare) return true;
    const uint64_t now = Now();
    const auto rank = [&](const Client* c) {
        return (c->spoke ? 0 : 2) + (Again(c->remoteAddress, now) ? 1 : 0);
    };
    const auto expendable = [&](const Client* a, const Client* b) {
        const int ra = rank(a), rb = rank(b);
        if (ra != rb) return ra > rb;
        return a->spoke ? a->lastHeardAt < b->lastHeardAt : a->acceptedAt < b->acceptedAt;
    };
    Client* chosen = nullptr;
    for (Client* c : m_waiting) {
        if (c->closing || c->session || c->checking) continue;
        if (overShare && c->remoteAddress != newcomer.remoteAddress) continue;
        if (!chosen || expendable(c, chosen)) chosen = c;
    }
    if (!chosen) return false;
    // A crowd that opens its sockets again as fast as they are let go would otherwise push out
    // every connection that has not spoken yet, a player's among them: a newcomer of such an
    // address never takes the place of one of an address that was not let go.
    if (Again(newcomer.remoteAddress, now) && !Again(chosen->remoteAddress, now)) return false;
    LetGo(*chosen,
          chosen->spoke
              ? "let go for a new connection: too many wait for their log-on, this one silent the longest"
              : "let go for a new connection: too many wait for their log-on, this one sent nothing");
    return true;
}

bool GameServer::Again(uint32_t address, uint64_t now) const {
    const auto letGo = m_letGo.find(address);
    return letGo != m_letGo.end() && now - letGo->second < 60 * kSecond;
}

void GameServer::LetGo(Client& client, const char* why) {
    // What is remembered of the addresses is bounded, however many there are.
    constexpr size_t kRemembered = 4096;
    if (m_letGo.size() >= kRemembered) {
        const uint64_t now = Now();
        for (auto it = m_letGo.begin(); it != m_letGo.end();)
            it = now - it->second >= 60 * kSecond ? m_letGo.erase(it) : std::next(it);
        if (m_letGo.size() >= kRemembered) m_letGo.clear();
    }
    m_letGo[client.remoteAddress] = Now();
    Close(client, why);
}

GameServer::Client* GameServer::FindClient(uint32_t id) {
    for (const auto& client : m_clients)
        if (client->id == id) return client.get();
    return nullptr;
}

void GameServer::Greet(Client& client) {
    switch (client.role) {
        case Role::Proxy:
            Send(client, 0x2049, {I(0)});
            break;
        case Role::Login:
            Send(client, 0x2000, {I(0)});
            break;
        case Role::Front: {
            const uint64_t seconds = uint64_t(std::time(nullptr));
            Send(client, 0x2004, {I(uint32_t(seconds)), I(uint32_t(seconds >> 32))});
            break;
        }
    }
}

void GameServer::Receive(Client& client, uint32_t count) {
    if (Unpack(client, [&](ONC::MessageSink& sink) { return client.link.Received(count, sink); }))
        client.link.Arm(*m_engine);
}

bool GameServer::Unpack(Client& client, const std::function<uint32_t(ONC::MessageSink&)>& take) {
    client.lastHeardAt = Now();
    client.spoke = true;
    // What a connection makes the server log counts against its user, or before its log-on
    // against its address.
    const ServerLog::Source source(m_log, client.session ? "user " + std::to_string(client.session->userId)
                                                         : AddressText(client.remoteAddress));
    RequestSink sink([this, &client](uint16_t id, const uint8_t* body, uint32_t length) {
        Deliver(client, id, body, length);
    });
    const uint32_t result = take(sink);
    if (client.closing) return false;
    if (result != ONC::RESULT_OK) {
        m_log.Line("client %u: package refused (%s); connection dropped", client.id,
                   ONC::UnpackResultName(result));
        Close(client, "refused package");
        return false;
    }
    return true;
}

// ---- Connections without a socket ----

GameServer::Client& GameServer::AddClient(Role role) {
    m_clients.push_back(std::make_unique<Client>(m_nextClientId++, role));
    Client& client = *m_clients.back();
    m_live.insert(&client);
    m_waiting.push_back(&client);
    client.acceptedAt = client.lastHeardAt = Now();
    client.remoteAddress = platform::HostToNetwork32(0x7F000001u);
    m_log.Line("client %u: attached to the %s without a socket", client.id, RoleName(role));
    return client;
}

uint32_t GameServer::AttachClient(Attach where) {
    Client& client = AddClient(where == Attach::Proxy   ? Role::Proxy
                               : where == Attach::Login ? Role::Login
                                                        : Role::Front);
    Greet(client);
    return client.id;
}

uint32_t GameServer::AttachSession(const std::string& account, uint32_t userId) {
    const auto found = m_accounts.find(account);
    if (found == m_accounts.end() || found->second->session || userId == 0 || m_sessions.count(userId) ||
        m_handOvers.count(userId))
        return 0;
    Client& client = AddClient(Role::Front);
    m_handOvers[userId] = Now() + uint64_t(m_options.handOverSeconds) * kSecond;
    CompleteLogOn(client, PendingLogOn{client.id, userId, account, true}, true);
    return client.session ? client.id : 0;
}

bool GameServer::Feed(uint32_t id, const uint8_t* data, size_t size) {
    Client* client = FindClient(id);
    if (!client || client->closing || client->link.Context()) return false;
    if (client->ending) return true;
    return Unpack(*client,
                  [&](ONC::MessageSink& sink) { return client->link.ReceivedBytes(data, size, sink); });
}

void GameServer::StepWithoutSockets() {
    FinishLogOns();
    ForgetOldFailures();
    for (auto& [key, room] : m_rooms)
        if (room->match.phase == MatchState::Running) m_roomPart->RelayFrames(*room);
    KeepChanges(true);
    m_log.Tick();
    for (auto& client : m_clients) {
        if (client->link.Context()) continue;
        client->link.DropQueued();
        if (client->ending && !client->closing) Close(*client, "closed after its answer");
    }
    DropClosed();
}

void GameServer::Deliver(Client& client, uint16_t id, const uint8_t* body, uint32_t length) {
    if (client.closing || client.ending) return;
    const KOGRequestRow* row = KOGFindRequest(id);
    static KOGFieldValues fields;
    const char* reason = "";
    const uint32_t user = client.session ? client.session->userId : 0;
    if (!KOGDecodeRequestBody(id, false, body, length, fields, &reason)) {
        m_log.Line("client %u (user %u): message 0x%04X %s (%u bytes) dropped: %s", client.id, user, id,
                   row->sender, length, reason);
        return;
    }
    m_log.Line("client %u (user %u): 0x%04X %s, %u bytes", client.id, user, id, row->sender, length);
    const Route* route = FindRoute(id);
    if (!route) {
        m_log.Line("client %u: 0x%04X is not served here; ignored", client.id, id);
        return;
    }
    const bool allowed = (route->gate == Gate::Proxy && client.role == Role::Proxy) ||
                         (route->gate == Gate::Login && client.role == Role::Login) ||
                         (route->gate == Gate::LogOn && client.role == Role::Front && !client.session) ||
                         (route->gate == Gate::Session && client.session);
    if (!allowed) {
        m_log.Line("client %u: 0x%04X does not belong on this connection now; ignored", client.id, id);
        return;
    }
    if (route->ownArg >= 0 && client.session &&
        fields.args[route->ownArg].i != int64_t(client.session->userId)) {
        m_log.Line("client %u (user %u): 0x%04X names user %lld as its sender; refused", client.id, user, id,
                   static_cast<long long>(fields.args[route->ownArg].i));
        return;
    }
    const Request request{id, row, fields, body, length};
    const uint64_t marks = m_storePart->Marks();
    m_handling = true;
    try {
        route->handler(*this, client, request);
    } catch (const std::exception& e) {
        m_log.Line("client %u: internal error while handling 0x%04X: %s", client.id, id, e.what());
    }
    m_handling = false;
    const bool kept = m_storePart->Attached() && m_storePart->Marks() != marks;
    if (kept && !client.keeping) {
        client.keeping = true;
        ++client.held;
        m_held.keeping.push_back(&client);
    }
    for (Outgoing& m : m_requestOut) {
        m.kept = kept;
        m_held.messages.push_back(m);
    }
    m_requestOut.clear();
}

void GameServer::Close(Client& client, const char* why) {
    if (client.closing) return;
    client.closing = true;
    m_dropDue = true;
    m_log.Line("client %u: %s", client.id, why);
    if (client.session) EndSession(*client.session);
    if (client.link.Context()) m_engine->CloseSocket(client.link.Context(), false);
    client.link.Forget();
}

void GameServer::CloseAfterFlush(Client& client) {
    if (!client.ending) m_ending.push_back(&client);
    client.ending = true;
    client.endDeadline = Now() + kEndGraceMicroseconds;
}

void GameServer::QueueOn(Client& client, uint16_t id, const uint8_t* body, uint32_t length) {
    client.link.Queue(id, body, length);
    if (client.flushDue) return;
    client.flushDue = true;
    m_flushDue.push_back(&client);
}

void GameServer::FlushAll() {
    // In the order the connections came, whatever order their answers were made in: links that
    // one reader holds (a thread that drives many) get theirs together, and each step sends in
    // the same order. Sent in the order made, the same answers cost the kernel a third more.
    std::sort(m_flushDue.begin(), m_flushDue.end(),
              [](const Client* a, const Client* b) { return a->id < b->id; });
    for (Client* client : m_flushDue) {
        client->flushDue = false;
        if (client->closing || !client->link.HasQueued()) continue;
        client->link.Flush(*m_engine);
        if (m_engine->PendingSendBytes(client->link.Context()) > kSendBacklogLimit)
            Close(*client, "too far behind in reading; dropped");
    }
    m_flushDue.clear();
}

void GameServer::Reap() {
    const uint64_t now = Now();
    // A link that ends after its answer closes as soon as the answer is out.
    for (Client* client : m_ending)
        if (!client->closing &&
            (m_engine->PendingSendBytes(client->link.Context()) == 0 || now >= client->endDeadline))
            Close(*client, "closed after its answer");
    // The bounds before log-on are whole seconds: a look every tenth of one keeps them (a clock
    // set back looks at once).
    constexpr uint64_t kBoundsCheckEvery = kSecond / 10;
    if (now < m_nextBoundsCheck && m_nextBoundsCheck - now <= kBoundsCheckEvery) {
        DropClosed();
        return;
    }
    m_nextBoundsCheck = now + kBoundsCheckEvery;
    for (auto& client : m_clients) {
        if (client->session || client->closing) continue;
        // A link whose log-on waits for its password check is not silent; one that never sent
        // anything is held to a shorter bound.
        const uint32_t silence =
            client->spoke ? m_options.idleSeconds : std::min(m_options.idleSeconds, m_options.unheardSeconds);
        if (!client->checking && now - client->lastHeardAt > uint64_t(silence) * kSecond)
            LetGo(*client, "silent before its log-on; closed");
        else if (now - client->acceptedAt > uint64_t(m_options.logOnSeconds) * kSecond)
            LetGo(*client, "no log-on in time; closed");
    }
    DropClosed();
}

std::vector<uint8_t> CatalogueBody(uint16_t id, std::initializer_list<KOGValue> values) {
    const KOGMessageRow* row = KOGCatalogueRow(KOGTransport::Tcp, id);
    std::vector<uint8_t> body;
    // A value list that does not match its row is a fault of this server, not of a client.
    if (!row || values.size() != row->layout.count) throw std::logic_error("answer does not match its row");
    KOGValue all[KOGFieldValues::kMaxFields] = {};
    std::copy(values.begin(), values.end(), all);
    KOGWriteFields(row->layout, all, body);
    return body;
}

void GameServer::Send(Client& client, uint16_t id, std::initializer_list<KOGValue> values) {
    SendBody(client, id, CatalogueBody(id, values));
}

void GameServer::SendBody(Client& client, uint16_t id, const std::vector<uint8_t>& body) {
    if (client.closing) return;
    if (!m_storePart->Attached() || m_releasing) {
        QueueOn(client, id, body.data(), uint32_t(body.size()));
        return;
    }
    Hold(client, id, body.data(), uint32_t(body.size()));
}

void GameServer::Hold(Client& client, uint16_t id, const uint8_t* body, uint32_t length) {
    ++client.held;
    const Outgoing m{&client, id, uint32_t(m_held.bytes.size()), length, false, m_telling};
    m_held.bytes.insert(m_held.bytes.end(), body, body + length);
    (m_handling ? m_requestOut : m_held.messages).push_back(m);
}

// ---- Lookups ----

GameServer::CharacterState* GameServer::SelectedCharacter(Session& session) {
    return session.character;
}

GameServer::CharacterState* GameServer::FindCharacter(uint32_t id) {
    auto it = m_characters.find(id);
    return it == m_characters.end() ? nullptr : it->second.get();
}

GameServer::CharacterState* GameServer::FindCharacterByName(const std::u16string& name) {
    for (auto& [id, c] : m_characters)
        if (SameName(Wide(c->info.name), name)) return c.get();
    return nullptr;
}

GameServer::Session* GameServer::FindSession(uint32_t userId) {
    auto it = m_sessions.find(userId);
    return it == m_sessions.end() ? nullptr : it->second.get();
}

GameServer::Session* GameServer::SessionOfCharacter(uint32_t characterId) {
    for (auto& [id, s] : m_sessions)
        if (s->character && s->character->info.id == characterId) return s.get();
    return nullptr;
}

std::u16string GameServer::DisplayName(const Session& session) const {
    if (session.character) return Wide(session.character->info.name);
    return Wide(session.account->info->name);
}

// ---- Routes ----

const GameServer::Route GameServer::kRoutes[] = {
    {0x308A, Serve<&GameServer::OnProxyFirst>, Gate::Proxy, -1},
    {0x308B, Serve<&GameServer::OnProxySecond>, Gate::Proxy, -1},
    {0x3000, Serve<&GameServer::OnHello>, Gate::Login, -1},
    {0x3001, Serve<&GameServer::OnLogOn>, Gate::LogOn, -1},
    {0x3050, Serve<&GameServer::OnWaitPoll>, Gate::Session, -1},
    {0x300F, Serve<&GameServer::OnPing>, Gate::Session, 0},
    {0x3014, Serve<&GameServer::OnAccountData>, Gate::Session, -1},
    {0x3015, Serve<&GameServer::OnCharacterData>, Gate::Session, -1},
    {0x3016, Serve<&GameServer::OnCharacterItems>, Gate::Session, -1},
    {0x3018, Serve<&ServerItems::OnShopInfo>, Gate::Session, -1},
    {0x3020, Serve<&GameServer::OnSelectCharacter>, Gate::Session, 0},
    {0x8090, Serve<&GameServer::OnLevels>, Gate::Session, -1},
    {0x3002, Serve<&ServerRooms::OnChannelInfo>, Gate::Session, -1},
    {0x3003, Serve<&ServerRooms::OnEnterLobby>, Gate::Session, -1},
    {0x3004, Serve<&ServerRooms::OnExitLobby>, Gate::Session, -1},
    {0x3042, Serve<&ServerRooms::OnLobbyHello>, Gate::Session, -1},
    {0x304B, Serve<&ServerRooms::OnRoomPage>, Gate::Session, -1},
    {0x3006, Serve<&ServerRooms::OnCreateRoom>, Gate::Session, 0},
    {0x3007, Serve<&ServerRooms::OnJoinRoom>, Gate::Session, 0},
    {0x3008, Serve<&ServerRooms::OnJoinInvitedRoom>, Gate::Session, 0},
    {0x1075, Serve<&ServerRooms::OnRoomInvite>, Gate::Session, 0},
    {0x3009, Serve<&ServerRooms::OnQuickJoin>, Gate::Session, 0},
    {0x300A, Serve<&ServerRooms::OnExitRoom>, Gate::Session, 0},
    {0x300B, Serve<&ServerRooms::OnKickOut>, Gate::Session, 1},
    {0x300C, Serve<&ServerRooms::OnRoomData>, Gate::Session, 0},
    {0x8084, Serve<&ServerRooms::OnAIOperation>, Gate::Session, -1},
    {0x8000, Serve<&ServerItems::OnBuyItem>, Gate::Session, 0},
    {0x8002, Serve<&ServerItems::OnDropItem>, Gate::Session, 0},
    {0x804B, Serve<&ServerItems::OnUseItem>, Gate::Session, 0},
    {0x8009, Serve<&ServerItems::OnEquipItem>, Gate::Session, 0},
    {0x8033, Serve<&ServerItems::OnFixItem>, Gate::Session, 0},
    {0x800B, Serve<&ServerItems::OnOpenPackage>, Gate::Session, 0},
    {0x800A, Serve<&ServerItems::OnUnloadItem>, Gate::Session, 0},
    {0x8012, Serve<&ServerItems::OnMoveItem>, Gate::Session, 0},
    {0x8015, Serve<&ServerItems::OnSeparateItem>, Gate::Session, 0},
    {0x8016, Serve<&ServerItems::OnStackUpItem>, Gate::Session, 0},
    {0x8056, Serve<&ServerItems::OnUseItemToChar>, Gate::Session, 0},
    {0x1073, Serve<&ServerItems::OnCharIdByName>, Gate::Session, 0},
    {0x80E1, Serve<&ServerItems::OnSelfBalance>, Gate::Session, -1},
    {0x80DA, Serve<&ServerItems::OnCombineSet>, Gate::Session, -1},
    {0x80D9, Serve<&ServerItems::OnSeparateSet>, Gate::Session, -1},
    {0x80DF, Serve<&ServerItems::OnBoxConfirm>, Gate::Session, -1},
    {0x304D, Serve<&ServerSocial::OnChatLobby>, Gate::Session, 0},
    {0x303A, Serve<&ServerSocial::OnChatToPlayers>, Gate::Session, 0},
    {0x3064, Serve<&ServerSocial::OnChatWhisper>, Gate::Session, 0},
    {0x3044, Serve<&ServerSocial::OnChatShout>, Gate::Session, 0},
    {0x3045, Serve<&ServerSocial::OnChatClub>, Gate::Session, 0},
    {0x80D0, Serve<&ServerSocial::OnChatOfficers>, Gate::Session, 0},
    {0x302C, Serve<&ServerSocial::OnAddFriend>, Gate::Session, 0},
    {0x302D, Serve<&ServerSocial::OnAddFriendByName>, Gate::Session, 0},
    {0x302E, Serve<&ServerSocial::OnDeleteFriend>, Gate::Session, 0},
    {0x302F, Serve<&ServerSocial::OnAddEnemy>, Gate::Session, 0},
    {0x3030, Serve<&ServerSocial::OnAddEnemyByName>, Gate::Session, 0},
    {0x3031, Serve<&ServerSocial::OnDeleteEnemy>, Gate::Session, 0},
    {0x306B, Serve<&ServerSocial::OnFriendComment>, Gate::Session, 0},
    {0x306C, Serve<&ServerSocial::OnEnemyComment>, Gate::Session, 0},
    {0x3068, Serve<&ServerSocial::OnCheckMailLimit>, Gate::Session, 0},
    {0x305D, Serve<&ServerSocial::OnSendMail>, Gate::Session, 0},
    {0x305C, Serve<&ServerSocial::OnMailList>, Gate::Session, 0},
    {0x305E, Serve<&ServerSocial::OnReadMail>, Gate::Session, 0},
    {0x3067, Serve<&ServerSocial::OnDeleteMail>, Gate::Session, 0},
    {0x304F, Serve<&ServerSocial::OnNotice>, Gate::Session, 0},
};

std::vector<uint16_t> GameServer::ShadowedRoutes() {
    std::map<uint16_t, int> named;
    for (const Route& r : kRoutes) ++named[r.id];
    for (size_t i = 0; i < kProgressRouteCount; ++i) ++named[kProgressRoutes[i].id];
    for (size_t i = 0; i < kSocialRouteCount; ++i) ++named[kSocialRoutes[i].id];
    for (size_t i = 0; i < kCharacterRouteCount; ++i) ++named[kCharacterRoutes[i].id];
    std::vector<uint16_t> shadowed;
    for (const auto& [id, count] : named)
        if (count > 1) shadowed.push_back(id);
    return shadowed;
}

const GameServer::Route* GameServer::FindRoute(uint16_t id) {
    for (const Route& r : kRoutes)
        if (r.id == id) return &r;
    for (size_t i = 0; i < kProgressRouteCount; ++i)
        if (kProgressRoutes[i].id == id) return &kProgressRoutes[i];
    for (size_t i = 0; i < kSocialRouteCount; ++i)
        if (kSocialRoutes[i].id == id) return &kSocialRoutes[i];
    for (size_t i = 0; i < kCharacterRouteCount; ++i)
        if (kCharacterRoutes[i].id == id) return &kCharacterRoutes[i];
    return nullptr;
}

}  // namespace orvoserver
