// The log-on as a stranger meets it: before log-on a connection is held short (small packages,
// a few connections per address, silence ends it), user ids cannot be guessed and a hand-over
// survives a stranger's wrong password, every name costs one password check, refusals are
// limited per address and per account name, and a slow check keeps no other player waiting.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "net/KOGWireMirror.h"
#include "platform/Report.h"
#include "server/PasswordHash.h"
#include "support/ServerTestSupport.h"

namespace {

using orvotest::Bytes;
using orvotest::LocalServer;
using orvotest::MessageBytes;
using orvotest::RawLink;
using orvotest::T;
using orvotest::V;

// One request message (header and body) written from its request row.
Bytes RequestMessage(uint16_t id, std::initializer_list<KOGValue> visible) {
    const KOGRequestRow* row = KOGFindRequest(id);
    KOGValue all[KOGFieldValues::kMaxFields] = {};
    auto it = visible.begin();
    for (int i = 0; i < row->layout.count; ++i)
        if (!row->layout.fields[i].hidden && it != visible.end()) all[i] = *it++;
    Bytes body;
    KOGWriteFields(row->layout, all, body);
    return MessageBytes(id, body);
}

struct Steps {
    orvoserver::GameServer& server;

    bool Wait(std::initializer_list<RawLink*> links, const std::function<bool()>& done) {
        return orvotest::Until(
            [&] {
                server.Step(1);
                for (RawLink* link : links) link->Poll();
            },
            done);
    }
    bool WaitFor(RawLink& link, uint16_t id, size_t nth = 0) {
        return Wait({&link}, [&] { return link.Find(id, nth) != nullptr; });
    }
    // The login server's hand-over: the user id and the front end's port.
    uint32_t HandOver(uint16_t* frontPort) {
        RawLink login(server.LoginPort());
        EXPECT_TRUE(WaitFor(login, 0x2000));
        login.Request(0x3000, {V(9950), V(0)});
        EXPECT_TRUE(WaitFor(login, 0x2003));
        const Bytes& address = login.Find(0x2003)->body;
        *frontPort = ONC::LoadUInt16(&address[16]);
        return ONC::LoadUInt32(&address[20]);
    }
    // A front-end link that sent the log-on of `account` as `user`.
    std::unique_ptr<RawLink> TryLogOn(const char16_t* account, const char16_t* password, uint32_t user) {
        auto front = std::make_unique<RawLink>(server.FrontPort());
        EXPECT_TRUE(WaitFor(*front, 0x2004));
        front->Request(0x3001, {T(account), T(password), T(u""), V(0), V(user)});
        return front;
    }
    std::unique_ptr<RawLink> LogOn(const char16_t* account, uint32_t* user) {
        uint16_t port = 0;
        *user = HandOver(&port);
        auto front = TryLogOn(account, u"orvo", *user);
        EXPECT_TRUE(WaitFor(*front, 0x200A));
        return front;
    }
};

struct ServerLogOn : ::testing::Test {
    explicit ServerLogOn(orvoserver::ServerOptions options = {}) : local(options) {}
    LocalServer local;
    Steps steps{local.Server()};
};

TEST_F(ServerLogOn, BeforeLogOnOnlySmallPackagesAreTaken) {
    RawLink link(local.Port());
    ASSERT_TRUE(steps.WaitFor(link, 0x2000));
    // A valid package head that claims 64 KB: refused at once, its body is never awaited.
    KOGBuffer in, out;
    const Bytes hello = MessageBytes(0x3000, {0xDE, 0x26, 0, 0});
    in.Append(hello.data(), uint32_t(hello.size()));
    link.Codec().Pack(out, in);
    Bytes head(out.Data(), out.Data() + ONC::kPackageHeaderSize);
    ONC::StoreUInt32(head.data(), 64 * 1024);
    link.SendRaw(head);
    EXPECT_TRUE(steps.Wait({&link}, [&] { return link.Closed(); }));
    EXPECT_TRUE(local.Logged("package refused (RESULT_MODIFY)"));

    // Once logged on, a package of 200 pings (several kilobytes) is read whole.
    uint32_t user = 0;
    auto front = steps.LogOn(u"player1", &user);
    Bytes pings;
    for (int i = 0; i < 200; ++i) {
        const Bytes ping = RequestMessage(0x300F, {V(user), V(i), V(0)});
        pings.insert(pings.end(), ping.begin(), ping.end());
    }
    ASSERT_GT(pings.size(), 4096u);
    front->SendMessages(pings);
    EXPECT_TRUE(steps.WaitFor(*front, 0x300F, 199));
}

struct ServerLogOnShortLeash : ServerLogOn {
    static orvoserver::ServerOptions Options() {
        orvoserver::ServerOptions options;
        options.waitingLinksPerAddress = 3;
        options.idleSeconds = 1;
        return options;
    }
    ServerLogOnShortLeash() : ServerLogOn(Options()) {}
};

// Three links of one address wait; a fourth gets in, and the oldest of those that sent nothing
// is let go for it. Silent ones are closed after a second.
TEST_F(ServerLogOnShortLeash, WaitingConnectionsAreCountedAndSilentOnesClosed) {
    std::vector<std::unique_ptr<RawLink>> links;
    for (int i = 0; i < 3; ++i) {
        links.push_back(std::make_unique<RawLink>(local.Port()));
        ASSERT_TRUE(steps.WaitFor(*links.back(), 0x2000));
    }
    RawLink fourth(local.Port());
    EXPECT_TRUE(steps.WaitFor(fourth, 0x2000)) << "the newest is greeted";
    EXPECT_TRUE(steps.Wait({links[0].get()}, [&] { return links[0]->Closed(); })) << "the oldest let go";
    EXPECT_TRUE(
        local.Logged("let go for a new connection: too many wait for their log-on, this one sent nothing"));
    // Silent for a second: closed, and the room they took is free again.
    EXPECT_TRUE(steps.Wait({links[1].get(), links[2].get(), &fourth},
                           [&] { return links[1]->Closed() && links[2]->Closed() && fourth.Closed(); }));
    EXPECT_TRUE(local.Logged("silent before its log-on; closed"));
    uint32_t user = 0;
    auto front = steps.LogOn(u"player1", &user);  // logged on links are not counted
    RawLink more(local.Port());
    EXPECT_TRUE(steps.WaitFor(more, 0x2000));
}

// Sockets that never log on, each from a loopback address of its own, connected to a port: idle
// ones never send a byte; slow ones (Trickle) send the bytes of a package one at a time, a byte
// every while, and never its last. One that the server closes is opened again at once, from the
// same address, as a crowd that means to keep players out does.
class IdleCrowd {
public:
    // `first`: the number of the crowd's first address (127.0.1.1 is 0).
    IdleCrowd(uint16_t port, int count, int first) : m_port(port) {
        for (int n = first; n < first + count; ++n) {
            const uint32_t address = 0x7F000000u | uint32_t(1 + n / 250) << 8 | uint32_t(1 + n % 250);
            m_sockets.push_back({address, Open(address), 0});
        }
    }
    ~IdleCrowd() {
        for (const Member& m : m_sockets) platform::CloseSocketHandle(m.socket);
    }
    IdleCrowd(const IdleCrowd&) = delete;
    IdleCrowd& operator=(const IdleCrowd&) = delete;
    // From now on each socket sends the next byte of `package` every `everyMs`, the first ones
    // spread over that while, never the package's last byte.
    void Trickle(Bytes package, int everyMs) {
        m_package = std::move(package);
        m_every = std::chrono::milliseconds(everyMs);
        const auto now = std::chrono::steady_clock::now();
        for (size_t i = 0; i < m_sockets.size(); ++i)
            m_sockets[i].next = now + m_every * i / m_sockets.size();
    }
    // Reads what came, sends the bytes that are due; each socket the server closed is opened again.
    void Step() {
        const auto now = std::chrono::steady_clock::now();
        for (Member& m : m_sockets) {
            uint8_t bytes[512];
            int64_t n = 0;
            while ((n = platform::ReceiveOnSocket(m.socket, bytes, sizeof bytes)) > 0) {
            }
            if (n < 0 && platform::LastSocketError() == platform::kSocketErrorWouldBlock) {
                if (m_package.size() > 1 && m.sent + 1 < m_package.size() && now >= m.next &&
                    platform::SendOnSocket(m.socket, &m_package[m.sent], 1) == 1) {
                    ++m.sent;
                    ++m_bytes;
                    m.next = now + m_every;
                }
                continue;
            }
            platform::CloseSocketHandle(m.socket);
            m.socket = Open(m.address);
            m.sent = 0;
            ++m_reopened;
        }
    }
    size_t Reopened() const { return m_reopened; }
    size_t BytesSent() const { return m_bytes; }

private:
    struct Member {
        uint32_t address;  // host order
        platform::SocketHandle socket;
        size_t sent;  // of the package
        std::chrono::steady_clock::time_point next{};
    };
    platform::SocketHandle Open(uint32_t address) const {
        const platform::SocketHandle s = platform::OpenTcpSocket();
        platform::SetNonBlocking(s);
        platform::BindSocket(s, platform::MakeSocketAddressV4(address, 0));
        platform::StartConnect(s, platform::MakeSocketAddressV4(platform::kLoopbackAddress, m_port));
        return s;
    }
    uint16_t m_port;
    std::vector<Member> m_sockets;
    Bytes m_package;
    std::chrono::steady_clock::duration m_every{};
    size_t m_reopened = 0, m_bytes = 0;
};

// A player's log-on from greeting to on line while `wait` steps the server and whatever else.
using Waiter = std::function<bool(std::initializer_list<RawLink*>, const std::function<bool()>&)>;
void LogOnThrough(orvoserver::GameServer& server, const Waiter& wait) {
    RawLink hello(server.LoginPort());
    ASSERT_TRUE(hello.Connected()) << "the login server takes the connection";
    ASSERT_TRUE(wait({&hello}, [&] { return hello.Find(0x2000) != nullptr; })) << "the login server greets";
    hello.Request(0x3000, {V(9950), V(0)});
    ASSERT_TRUE(wait({&hello}, [&] { return hello.Find(0x2003) != nullptr; })) << "a hand-over";
    const Bytes& address = hello.Find(0x2003)->body;
    const uint32_t user = ONC::LoadUInt32(&address[20]);
    RawLink logOn(server.FrontPort());
    ASSERT_TRUE(logOn.Connected()) << "the front end takes the connection";
    ASSERT_TRUE(wait({&logOn}, [&] { return logOn.Find(0x2004) != nullptr; })) << "the front end greets";
    logOn.Request(0x3001, {T(u"player1"), T(u"orvo"), T(u""), V(0), V(user)});
    EXPECT_TRUE(wait({&logOn}, [&] { return logOn.Find(0x200A) != nullptr; })) << "on line";
}

Waiter StepsOf(orvoserver::GameServer& server, std::initializer_list<IdleCrowd*> crowds) {
    std::vector<IdleCrowd*> all(crowds);
    return [&server, all](std::initializer_list<RawLink*> links, const std::function<bool()>& done) {
        return orvotest::Until(
            [&] {
                server.Step(1);
                for (IdleCrowd* crowd : all) crowd->Step();
                for (RawLink* link : links) link->Poll();
            },
            done);
    };
}

// 320 idle sockets on the login server and 320 on the front end, more than may wait for their
// log-on in all, each opened again as soon as the server lets it go: a player's log-on gets in
// all the same, for the idle ones are let go first.
TEST(ServerLogOnCrowd, ALogOnGetsInUnderACrowdOfIdleSockets) {
    platform::ReportSilencer silencer;
    LocalServer local;
    orvoserver::GameServer& server = local.Server();
    IdleCrowd login(server.LoginPort(), 320, 0), front(server.FrontPort(), 320, 320);
    const Waiter wait = StepsOf(server, {&login, &front});
    // Once every socket of the crowd was taken in, more than those that may wait were let go.
    ASSERT_TRUE(wait({}, [&] { return login.Reopened() + front.Reopened() >= 640 - 256; }));
    LogOnThrough(server, wait);
}

// A burst of 3,000 connections to the login server, from 3,000 addresses, that never send a byte
// and are not opened again: the player who connects right behind them is taken in (the server
// has not taken one of them yet, so it is the system's queue of connections that must hold them
// all) and gets on line once the server worked through them.
TEST(ServerLogOnCrowd, ALogOnGetsInBehindABurstOfConnections) {
    platform::ReportSilencer silencer;
    // The burst's sockets and the server's are of this process: room for both, where allowed.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 8192));
    setrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < 7000) GTEST_SKIP() << "this process may not open 7,000 files";
    LocalServer local;
    orvoserver::GameServer& server = local.Server();
    IdleCrowd burst(server.LoginPort(), 3000, 0);
    LogOnThrough(server, StepsOf(server, {}));
}

// 400 slow sockets, more than may wait for their log-on in all, each sending a byte of a greeting's
// package every half second (well within the silence a connection that spoke is allowed) and
// opened again as soon as the server lets it go: a player's log-on gets in all the same, for the
// crowd's new connections take the place of the crowd's own, never of the player's.
TEST(ServerLogOnCrowd, ALogOnGetsInUnderASlowLorisCrowd) {
    platform::ReportSilencer silencer;
    orvoserver::ServerOptions options;
    options.idleSeconds = 3;
    LocalServer local(options);
    orvoserver::GameServer& server = local.Server();
    IdleCrowd slow(server.LoginPort(), 400, 0);
    KOGBuffer in, out;
    const Bytes hello = RequestMessage(0x3000, {V(9950), V(0)});
    in.Append(hello.data(), uint32_t(hello.size()));
    ONC::PackageCodec codec;
    codec.Pack(out, in);
    slow.Trickle(Bytes(out.Data(), out.Data() + out.Length()), 500);
    const Waiter wait = StepsOf(server, {&slow});
    // The sockets have spoken, and the server let some go to keep to its bound.
    ASSERT_TRUE(wait({}, [&] { return slow.BytesSent() >= 800 && slow.Reopened() >= 400 - 256; }));
    LogOnThrough(server, wait);
}

TEST_F(ServerLogOn, AStrangersWrongPasswordLeavesTheHandOverToItsPlayer) {
    std::set<uint32_t> ids;
    uint16_t port = 0;
    uint32_t previous = steps.HandOver(&port);
    for (int i = 0; i < 5; ++i) {
        const uint32_t next = steps.HandOver(&port);
        EXPECT_NE(next, previous + 1) << "user ids follow no sequence";
        EXPECT_GE(next, 0x10000u);
        EXPECT_LE(next, 0x7FFFFFFFu);
        ids.insert(previous = next);
    }
    EXPECT_EQ(ids.size(), 5u);

    const uint32_t user = steps.HandOver(&port);
    auto stranger = steps.TryLogOn(u"player1", u"guess", user);
    ASSERT_TRUE(steps.WaitFor(*stranger, 0x2006));
    auto owner = steps.TryLogOn(u"player1", u"orvo", user);
    EXPECT_TRUE(steps.WaitFor(*owner, 0x200A));
    // Spent by that log-on: nobody logs on with it again.
    auto replay = steps.TryLogOn(u"player2", u"orvo", user);
    ASSERT_TRUE(steps.WaitFor(*replay, 0x2005));
    EXPECT_EQ(replay->Find(0x2005)->body, (Bytes{4, 0, 0, 0}));
}

TEST_F(ServerLogOn, EveryNameCostsOnePasswordCheck) {
    uint16_t port = 0;
    const struct {
        const char16_t* account;
        const char16_t* password;
        uint16_t answer;
    } cases[] = {{u"nobody", u"orvo", 0x2006}, {u"player1", u"wrong", 0x2006}, {u"player2", u"orvo", 0x200A}};
    uint64_t checks = local.Server().PasswordChecks();
    for (const auto& c : cases) {
        auto link = steps.TryLogOn(c.account, c.password, steps.HandOver(&port));
        ASSERT_TRUE(steps.WaitFor(*link, c.answer));
        EXPECT_EQ(local.Server().PasswordChecks(), ++checks);
    }
}

struct ServerLogOnLimits : ServerLogOn {
    static orvoserver::ServerOptions Options() {
        orvoserver::ServerOptions options;
        options.failuresPerAccount = 2;
        options.failuresPerAddress = 4;
        return options;
    }
    ServerLogOnLimits() : ServerLogOn(Options()) {}
};

TEST_F(ServerLogOnLimits, RefusalsAreLimitedPerAccountAndPerAddress) {
    uint16_t port = 0;
    for (int i = 0; i < 2; ++i) {
        auto link = steps.TryLogOn(u"player1", u"wrong", steps.HandOver(&port));
        ASSERT_TRUE(steps.WaitFor(*link, 0x2006));
    }
    // The right password now comes too late for this minute: refused unchecked.
    const uint64_t checks = local.Server().PasswordChecks();
    auto late = steps.TryLogOn(u"player1", u"orvo", steps.HandOver(&port));
    ASSERT_TRUE(steps.WaitFor(*late, 0x2007));
    EXPECT_EQ(local.Server().PasswordChecks(), checks);
    EXPECT_TRUE(local.Logged("too many refused log-ons of that address or account"));
    // Another account is still heard, until the address has failed four times.
    auto other = steps.TryLogOn(u"player2", u"wrong", steps.HandOver(&port));
    ASSERT_TRUE(steps.WaitFor(*other, 0x2006));
    auto stray = steps.TryLogOn(u"nobody", u"x", 12345);  // no hand-over: counts for the address
    ASSERT_TRUE(steps.WaitFor(*stray, 0x2005));
    auto last = steps.TryLogOn(u"player2", u"orvo", steps.HandOver(&port));
    EXPECT_TRUE(steps.WaitFor(*last, 0x2007));
}

// A password check of the most iterations a data file may ask for takes a good part of a second:
// meanwhile the server answers everybody else.
TEST(ServerLogOnThreads, ASlowPasswordCheckKeepsNobodyElseWaiting) {
    platform::ReportSilencer silencer;
    orvotest::TempFolder folder;
    orvotest::WriteTestData(folder);
    orvoserver::ServerData data = orvotest::LoadTestData(folder);
    for (orvoserver::AccountInfo& account : data.accounts)
        if (account.name == "player1")
            account.passwordHash = orvoserver::HashPassword("orvo", orvoserver::kMaxHashIterations);
    std::vector<std::string> lines;
    orvoserver::ServerLog log([&](const std::string& line) { lines.push_back(line); });
    orvoserver::GameServer server(std::move(data), {}, log);
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    Steps steps{server};
    uint32_t user = 0;
    auto player = steps.LogOn(u"player2", &user);
    uint16_t port = 0;
    auto guesser = steps.TryLogOn(u"player1", u"guess", steps.HandOver(&port));
    ASSERT_TRUE(steps.Wait({guesser.get()}, [&] {
        for (const std::string& line : lines)
            if (line.find("log-on of account 'player1'") != std::string::npos) return true;
        return false;
    }));
    player->Request(0x300F, {V(user), V(77), V(0)});
    ASSERT_TRUE(steps.Wait({player.get(), guesser.get()}, [&] { return player->Find(0x300F) != nullptr; }));
    EXPECT_EQ(guesser->Find(0x2006), nullptr) << "the ping was answered while the guess was checked";
    EXPECT_TRUE(steps.WaitFor(*guesser, 0x2006));
}

}  // namespace
