// Log-on: the proxy handshake, the login server's version check and hand-over, the front end's
// log-on with the account's password, and the end of a session.

#include <algorithm>
#include <cstring>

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
constexpr int32_t kReasonNoHandOver = 3;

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
    const uint32_t user = m_nextUserId++;
    m_handOvers[user] =
        platform::SystemClock().NowMicroseconds() + uint64_t(m_options.handOverSeconds) * 1000000u;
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

void GameServer::OnLogOn(Client& client, const Request& request) {
    KOGFieldValues& fields = const_cast<KOGFieldValues&>(request.fields);
    const std::string account = platform::Utf16ToUtf8(request.Text(0));
    std::string password = platform::Utf16ToUtf8(request.Text(1));
    const uint32_t user = request.U32(4);
    // The password leaves no copy behind in the receive buffer or the field values.
    std::memset(const_cast<uint8_t*>(request.body), 0, request.length);
    Wipe(fields);
    auto clearPassword = [&password] { std::fill(password.begin(), password.end(), '\0'); };

    m_log.Line("client %u: log-on of account '%s' as user %u", client.id, account.c_str(), user);
    auto handOver = m_handOvers.find(user);
    if (handOver == m_handOvers.end()) {
        clearPassword();
        return RefuseLogOn(client, kLoginFail, kReasonNoHandOver, "no login hand-over for that user id");
    }
    m_handOvers.erase(handOver);
    auto found = m_accounts.find(account);
    const bool match =
        found != m_accounts.end() && VerifyPassword(found->second->info->passwordHash, password);
    clearPassword();
    if (!match) return RefuseLogOn(client, kBadAccount, 0, "unknown account or wrong password");
    AccountState& state = *found->second;
    if (state.info->banned) return RefuseLogOn(client, kAccountBanned, 0, "account banned");
    if (state.session) return RefuseLogOn(client, kTwiceLogin, 0, "account already on line");
    if (m_sessions.size() >= m_options.maxSessions) return RefuseLogOn(client, kServerFull, 0, "server full");

    auto session = std::make_unique<Session>();
    session->userId = user;
    session->account = &state;
    session->client = &client;
    state.session = session.get();
    client.session = session.get();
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
}

void GameServer::OnPing(Client& client, const Request& request) {
    Send(client, 0x300F, {I(request.Int(1))});
}

void GameServer::OnWaitPoll(Client&, const Request&) {
    // This server keeps no log-on queue: nothing to answer.
}

void GameServer::EndSession(Session& session) {
    m_log.Line("user %u: session ended", session.userId);
    if (session.room) LeaveRoom(session, 0);
    if (session.lobby) LeaveLobby(session);
    if (session.character) AnnouncePresence(session, false);
    session.account->session = nullptr;
    if (session.client) session.client->session = nullptr;
    m_sessions.erase(session.userId);  // destroys the session
}

}  // namespace orvoserver
