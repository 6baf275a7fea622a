// Log-on: the proxy handshake, the login server's version check and hand-over, the front end's
// log-on with the account's password, and the end of a session.

#include <openssl/rand.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "platform/Clock.h"
#include "platform/TextCodec.h"
#include "server/GameServerState.h"
#include "server/PasswordHash.h"

namespace orvoserver {

namespace {

// Log-on failures the front end answers with (each closes the client's connection).
constexpr uint16_t kBadAccount = 0x2006;
constexpr uint16_t kServerFull = 0x2007;
constexpr uint16_t kTwiceLogin = 0x2008;
constexpr uint16_t kAccountBanned = 0x2009;
constexpr uint16_t kLoginFail = 0x2005;
constexpr uint16_t kVersionError = 0x2038;
// The client knows the reasons 0 to 8 but 3; a front end that was not told of the user id by the
// login server answers as when the login server cannot reach the front end.
constexpr int32_t kReasonNoHandOver = 4;
constexpr uint64_t kFailureWindow = 60000000;  // microseconds
// User ids are drawn from this range (a positive 32-bit value, as the peers read it).
constexpr uint32_t kFirstUserId = 0x10000;
constexpr uint32_t kLastUserId = 0x7FFFFFFF;

uint64_t Now() {
    return platform::SystemClock().NowMicroseconds();
}

void Wipe(KOGFieldValues& fields) {
    for (std::u16string& text : fields.texts) std::fill(text.begin(), text.end(), u'\0');
}

}  // namespace

void GameServer::OnProxyFirst(Client& client, const Request&) {
    // The client restarts both sequences after this answer; so does the proxy, and the link
    // goes on to the login server.
    client.link.ResetSequences();
    client.role = Role::Login;
    Greet(client);
}

void GameServer::OnProxySecond(Client& client, const Request& request) {
    // The client names the front end it was handed to. This proxy relays only to its own front
    // end, never to an address a client chooses.
    const std::string wanted = static_cast<const char*>(request.fields.args[0].p);
    const std::string own = m_options.frontHost + ":" + std::to_string(m_frontPort);
    if (wanted != own) {
        m_log.Line("client %u: proxy asked for %s, which is not this front end (%s); closed", client.id,
                   wanted.c_str(), own.c_str());
        Close(client, "proxy target refused");
        return;
    }
    client.link.ResetSequences();
    client.role = Role::Front;
    Greet(client);
}

void GameServer::OnHello(Client& client, const Request& request) {
    const uint32_t version = request.U32(0);
    if (version != m_data.clientVersion) {
        m_log.Line("client %u: client version %u, this server serves %u", client.id, version,
                   unsigned(m_data.clientVersion));
        Send(client, kVersionError, {I(7)});
        CloseAfterFlush(client);
        return;
    }
    // The front end accepts the user id only from a connection this hand-over announced.
    const uint32_t user = NewUserId();
    m_handOvers[user] = Now() + uint64_t(m_options.handOverSeconds) * 1000000u;
    Send(client, 0x2003, {P(m_options.frontHost.c_str()), I(m_frontPort), I(user)});
    m_log.Line("client %u: handed to the front end as user %u", client.id, user);
    CloseAfterFlush(client);
}

void GameServer::RefuseLogOn(Client& client, uint16_t id, int32_t reason, const char* why) {
    m_log.Line("client %u: log-on refused: %s", client.id, why);
    if (id == kLoginFail)
        Send(client, id, {I(reason)});
    else
        Send(client, id, {I(0)});
    CloseAfterFlush(client);
}

uint32_t GameServer::NewUserId() {
    // Drawn at random, so that nobody can guess the id another player was just handed.
    std::random_device fallback;
    for (;;) {
        uint32_t random = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&random), sizeof random) != 1) random = fallback();
        const uint32_t user = kFirstUserId + random % (kLastUserId - kFirstUserId + 1);
        if (!m_handOvers.count(user) && !m_sessions.count(user)) return user;
    }
}

bool GameServer::TooManyFailures(const Client& client, const std::string& account) {
    const auto address = m_addressFailures.find(client.remoteAddress);
    if (address != m_addressFailures.end() && address->second.size() >= m_options.failuresPerAddress)
        return true;
    const auto name = m_accountFailures.find(account);
    return name != m_accountFailures.end() && name->second.size() >= m_options.failuresPerAccount;
}

void GameServer::CountFailure(const Client& client, const std::string& account) {
    const uint64_t now = Now();
    m_addressFailures[client.remoteAddress].push_back(now);
    if (!account.empty()) m_accountFailures[account].push_back(now);
}

void GameServer::ForgetOldFailures() {
    const uint64_t now = Now();
    if (now < m_nextFailureSweep) return;
    m_nextFailureSweep = now + 1000000;
    auto sweep = [now](auto& failures) {
        for (auto it = failures.begin(); it != failures.end();) {
            auto& times = it->second;
            while (!times.empty() && now - times.front() >= kFailureWindow) times.pop_front();
            it = times.empty() ? failures.erase(it) : std::next(it);
        }
    };
    sweep(m_addressFailures);
    sweep(m_accountFailures);
}

void GameServer::OnLogOn(Client& client, const Request& request) {
    KOGFieldValues& fields = const_cast<KOGFieldValues&>(request.fields);
    const std::string account = platform::Utf16ToUtf8(request.Text(0));
    std::string password = platform::Utf16ToUtf8(request.Text(1));
    const uint32_t user = request.U32(4);
    // The password leaves no copy behind in the receive buffer or the field values.
    std::memset(const_cast<uint8_t*>(request.body), 0, request.length);
    Wipe(fields);
    auto clearPassword = [&password] { std::fill(password.begin(), password.end(), '\0'); };

    if (client.checking) {
        clearPassword();
        m_log.Line("client %u: a second log-on while the first is checked; ignored", client.id);
        return;
    }
    m_log.Line("client %u: log-on of account '%s' as user %u", client.id, account.c_str(), user);
    ForgetOldFailures();
    if (TooManyFailures(client, account)) {
        clearPassword();
        return RefuseLogOn(client, kServerFull, 0, "too many refused log-ons of that address or account");
    }
    if (!m_handOvers.count(user)) {
        clearPassword();
        CountFailure(client, std::string());
        return RefuseLogOn(client, kLoginFail, kReasonNoHandOver, "no login hand-over for that user id");
    }
    // A name that is no account is checked against a stand-in of the same cost, so that the time
    // of the answer does not tell which names exist.
    auto found = m_accounts.find(account);
    const bool known = found != m_accounts.end();
    const uint64_t ticket = m_nextTicket++;
    if (!m_checker->Submit(ticket, known ? found->second->info->passwordHash : m_standInHash, password)) {
        clearPassword();
        return RefuseLogOn(client, kServerFull, 0, "too many log-ons wait for their password check");
    }
    clearPassword();
    ++m_passwordChecks;
    m_pendingLogOns[ticket] = PendingLogOn{client.id, user, account, known};
    client.checking = true;
}

void GameServer::FinishLogOns() {
    PasswordChecker::Result result;
    while (m_checker->TakeResult(result)) {
        auto pending = m_pendingLogOns.find(result.ticket);
        if (pending == m_pendingLogOns.end()) continue;
        const PendingLogOn logOn = pending->second;
        m_pendingLogOns.erase(pending);
        Client* client = FindClient(logOn.client);
        if (!client || client->closing || client->ending) continue;  // gone before its answer
        client->checking = false;
        CompleteLogOn(*client, logOn, result.match && logOn.known);
    }
}

void GameServer::CompleteLogOn(Client& client, const PendingLogOn& logOn, bool match) {
    const std::string& account = logOn.account;
    const uint32_t user = logOn.user;
    if (!match) {
        CountFailure(client, account);
        return RefuseLogOn(client, kBadAccount, 0, "unknown account or wrong password");
    }
    AccountState& state = *m_accounts.at(account);
    if (state.info->banned) return RefuseLogOn(client, kAccountBanned, 0, "account banned");
    if (state.session) return RefuseLogOn(client, kTwiceLogin, 0, "account already on line");
    if (m_sessions.size() >= m_options.maxSessions) return RefuseLogOn(client, kServerFull, 0, "server full");
    // Only a log-on that succeeds spends the hand-over: a stranger who names the user id with a
    // wrong password leaves it to its player.
    auto handOver = m_handOvers.find(user);
    if (handOver == m_handOvers.end())
        return RefuseLogOn(client, kLoginFail, kReasonNoHandOver,
                           "the login hand-over ran out during the check");
    m_handOvers.erase(handOver);

    auto session = std::make_unique<Session>();
    session->userId = user;
    session->account = &state;
    session->client = &client;
    state.session = session.get();
    client.session = session.get();
    m_dropDue = true;  // it waits for its log-on no more
    client.link.SetPackageLimit(ServerLink::kSessionPackageLimit);
    m_sessions[user] = std::move(session);
    m_log.Line("client %u: account '%s' on line as user %u", client.id, account.c_str(), user);
    Send(client, 0x200A, {I(0)});
    // The shops of this server, for the client to ask about one by one.
    std::vector<uint8_t> shops;
    for (const ShopInfo& shop : m_data.shops) {
        shops.push_back(uint8_t(shop.id));
        shops.push_back(uint8_t(shop.id >> 8));
    }
    Send(client, 0x2037, {I(int64_t(m_data.shops.size())), P(shops.data())});
    StartUdpLogOn(client);
}

void GameServer::OnPing(Client& client, const Request& request) {
    Send(client, 0x300F, {I(request.Int(1))});
}

void GameServer::OnWaitPoll(Client&, const Request&) {
    // This server keeps no log-on queue: nothing to answer.
}

void GameServer::EndSession(Session& session) {
    m_log.Line("user %u: session ended", session.userId);
    if (session.room) m_roomPart->LeaveRoom(session, 0);
    if (session.lobby) m_roomPart->LeaveLobby(session);
    if (session.character) m_socialPart->AnnouncePresence(session, false);
    session.account->session = nullptr;
    if (session.client) session.client->session = nullptr;
    m_sessions.erase(session.userId);  // destroys the session
}

}  // namespace orvoserver
