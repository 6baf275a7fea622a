/*
 * Checks the client's own logic by feeding messages straight into the dispatch, mostly without a
 * network. A fake port logs connects and closes and supplies the clock and the status, a recording
 * client lists the handler calls, and a reply path keeps the answers. Connection data lives in one
 * static state reached through KOGClient::State(), so the lifetime tests check what a client
 * leaves there when it is destroyed. SetServer has to come before Login, which connects to the
 * address it set. The UDP port tests use the process environment and real sockets instead, and the
 * last tests cover the random generator, the level table and the mode index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/net/KOGTestClient.h"
#include "platform/Socket.h"
#include "support/NetTestSupport.h"

// Creates the port over the real network core, which the taken-port test needs because it depends
// on the system refusing a bind.
std::unique_ptr<KOGNetPort> KOGCreateCorePort();

namespace {

// Collects what handlers answer while a message is dispatched. Both members add up over several
// feeds, so the tests compare running totals.
class RecordingReply : public KOGReplyPath {
public:
    std::vector<KOGSent> queued;
    int resets = 0;
    void Queue(uint16_t id, const uint8_t* body, uint32_t length) override {
        // The body is copied because the tests look at it after the feed has returned.
        queued.push_back({id, std::vector<uint8_t>(body, body + length), false, {}});
    }
    void MarkSequenceReset() override { ++resets; }
};

// The port is declared before the client that holds its address, so it is still there when the
// client is destroyed. `s` is a reference to the static state, so it shows changes without being
// read again.
struct KOGClientFixture : ::testing::Test {
    KOGFakePort port;
    KOGRecordingClient client{&port};
    RecordingReply reply;
    KOGClientState& s = KOGClient::State();
    void SetUp() override { client.SetServer("127.0.0.1", 7000, 0, 3, 0, 0.7f); }
};

// Builds the 24-byte body of 0x2003: host text from 0, port at 16, user id at 20. A host of at
// most 15 characters leaves a zero to end it.
std::vector<uint8_t> FrontAddress(const char* host, uint16_t port, uint32_t user) {
    std::vector<uint8_t> b(24, 0);
    std::memcpy(b.data(), host, std::strlen(host));
    KOGPut16(&b[16], port);
    KOGPut32(&b[20], user);
    return b;
}

TEST_F(KOGClientFixture, LogOnRoadThroughLoginAndFrontEndServers) {
    client.Login(u"player", u"secret", nullptr, 0);
    // Login opens the connection and keeps the account and password; they go out later, in the
    // answer to the front-end hello.
    EXPECT_EQ(port.log, (std::vector<std::string>{"address 127.0.0.1:7000", "connect"}));
    EXPECT_EQ(s.LoginText, u"");

    // The login hello is answered with the version at once, on the same connection.
    KOGFeed(0x2000, {}, &reply);
    ASSERT_EQ(reply.queued.size(), 1u);
    EXPECT_EQ(reply.queued[0].id, 0x3000);
    EXPECT_EQ(reply.queued[0].body, (std::vector<uint8_t>{0xDE, 0x26, 0, 0}));  // 9950, sub-version 0

    // The front-end address sets the own id and reconnects there.
    port.log.clear();
    KOGFeed(0x2003, FrontAddress("127.0.0.2", 7100, 4242), &reply);
    EXPECT_EQ(client.GetUserID(), 4242u);
    // The order matters: the login connection is closed before the new address is set and
    // connected.
    EXPECT_EQ(port.log, (std::vector<std::string>{"close", "address 127.0.0.2:7100", "connect"}));

    // The front-end hello carries the server clock and is answered with the log-on.
    std::vector<uint8_t> hello(8, 0);
    // The clock comes as two 32-bit halves, low half first: 100 and 1 make (1 << 32) + 100, the
    // value read back below.
    KOGPut32(&hello[0], 100);
    KOGPut32(&hello[4], 1);
    // Set before the feed because the client notes the counter when the hello arrives;
    // GetServerTime later returns 5555 with the server's time.
    port.counter = 5555;
    KOGFeed(0x2004, hello, &reply);
    ASSERT_EQ(reply.queued.size(), 2u);
    const KOGSent& logon = reply.queued[1];
    EXPECT_EQ(logon.id, 0x3001);
    // Three text fields of 256 bytes end at 768, and eight more bytes follow them.
    ASSERT_EQ(logon.body.size(), 776u);
    KOGFieldValues f;
    ASSERT_TRUE(KOGDecodeRequest(logon, f));
    EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(f.all[0].p)), "player");
    EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(f.all[1].p)), "secret");
    EXPECT_EQ(f.all[4].i, 4242);
    uint64_t t = 0, c = 0;
    EXPECT_FALSE(client.GetServerTime(&t, &c));  // not connected yet

    KOGFeed(0x200A, {});
    EXPECT_EQ(s.Connected, 1);
    EXPECT_TRUE(client.GetServerTime(&t, &c));
    EXPECT_EQ(t, (1ull << 32) + 100);
    EXPECT_EQ(c, 5555u);
    EXPECT_EQ(client.Names(), "OnMSG_Login_OK");

    // While connected a log-on changes nothing.
    port.log.clear();
    client.Login(u"other", u"x", u"t", 1);
    EXPECT_TRUE(port.log.empty());
    EXPECT_EQ(s.Account, u"player");
}

TEST_F(KOGClientFixture, LogOnTextsAreCutAt128UnitsWithoutTerminator) {
    std::u16string longName(140, u'a');
    std::u16string exact(128, u'b');
    // A field holds 128 units, or 256 bytes, so its last unit is at offset 254. The 140-unit name
    // loses 12 units, the 128-unit password fits exactly, and the null third text leaves its field
    // zero.
    client.Login(longName.c_str(), exact.c_str(), nullptr, 3);
    KOGFeed(0x2004, std::vector<uint8_t>(8, 0), &reply);
    const std::vector<uint8_t>& b = reply.queued.at(0).body;
    EXPECT_EQ(KOGGet16(&b[254]), u'a');
    EXPECT_EQ(KOGGet16(&b[256 + 254]), u'b');  // the last unit of the field, no zero after it
    EXPECT_EQ(KOGGet16(&b[512]), 0);
    EXPECT_EQ(b[768], 3);
}

TEST_F(KOGClientFixture, ProxyHandshakeAnswersTwiceThenNothing) {
    // The first handshake is answered with an empty 0x308A, the second with 0x308B and the saved
    // front-end address, the third not at all. Each of the two answers also marks one sequence
    // reset.
    KOGFeed(0x2049, {}, &reply);
    EXPECT_EQ(s.RelayMode, 1);
    ASSERT_EQ(reply.queued.size(), 1u);
    EXPECT_EQ(reply.queued[0].id, 0x308A);
    EXPECT_TRUE(reply.queued[0].body.empty());
    EXPECT_EQ(reply.resets, 1);

    // In relay mode the front-end address goes back to the proxy's login port and is saved.
    port.log.clear();
    // The host is taken from the message but the port stays 7000, the one given to SetServer. The
    // real port, 7200, is saved, to be named to the proxy in the second handshake answer.
    KOGFeed(0x2003, FrontAddress("127.0.0.9", 7200, 5), &reply);
    EXPECT_EQ(port.log, (std::vector<std::string>{"close", "address 127.0.0.9:7000", "connect"}));
    EXPECT_EQ(s.SavedFrontPort, 7200);

    KOGFeed(0x2049, {}, &reply);
    ASSERT_EQ(reply.queued.size(), 2u);
    EXPECT_EQ(reply.queued[1].id, 0x308B);
    ASSERT_EQ(reply.queued[1].body.size(), 32u);
    EXPECT_STREQ(reinterpret_cast<const char*>(reply.queued[1].body.data()), "127.0.0.9:7200");
    EXPECT_EQ(reply.resets, 2);

    KOGFeed(0x2049, {}, &reply);
    EXPECT_EQ(reply.queued.size(), 2u);
    EXPECT_EQ(reply.resets, 2);
}

TEST_F(KOGClientFixture, RefusedConnectReportsTheCoreError) {
    port.connectResult = false;
    client.Login(u"a", u"b", nullptr, 0);
    // The failure is reported from inside Login, without waiting for a tick.
    EXPECT_EQ(client.Names(), "OnMSG_ConnectFailed");
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(client.calls[0].args[0], "10061");
}

TEST(KOGClientLifetime, AClientMadeAfterAConnectedOneStartsDisconnected) {
    {
        KOGFakePort port;
        KOGRecordingClient first{&port};
        first.SetServer("127.0.0.1", 7000, 0, 3, 0, 0.7f);
        first.Login(u"player", u"secret", nullptr, 0);
        // Both flags are set on purpose, so that the zeros checked after the scope prove that
        // destroying the client cleared them.
        KOGFeed(0x2049, {});  // relay mode
        KOGFeed(0x200A, {});  // logged on
        ASSERT_EQ(KOGClient::State().Connected, 1);
    }
    const KOGClientState& s = KOGClient::State();
    EXPECT_EQ(s.Connected, 0);
    EXPECT_EQ(s.RelayMode, 0);
    // The state outlives the client and the port, so it must not keep their addresses.
    EXPECT_EQ(s.ClientInstance, nullptr);
    EXPECT_EQ(s.NetCore, nullptr);

    KOGFakePort port;
    KOGRecordingClient second{&port};
    second.SetServer("127.0.0.1", 7000, 0, 3, 0, 0.7f);
    second.Login(u"other", u"x", nullptr, 0);
    // A Connected flag left over from the first client would make this Login do nothing, and the
    // log would be empty.
    EXPECT_EQ(port.log, (std::vector<std::string>{"address 127.0.0.1:7000", "connect"}));
    EXPECT_EQ(s.Account, u"other");
}

// The connection is the last client's: one made earlier and freed after it (a client of another
// game context, say) leaves the later one its core, its account and its log-on.
TEST(KOGClientLifetime, AnEarlierClientFreedLaterLeavesTheLaterOnesConnection) {
    KOGFakePort firstPort, secondPort;
    auto first = std::make_unique<KOGRecordingClient>(&firstPort);
    // The later client takes over the shared state when it is constructed, although the first one
    // still exists.
    KOGRecordingClient second{&secondPort};
    second.SetServer("127.0.0.1", 7000, 0, 3, 0, 0.7f);
    second.Login(u"other", u"secret", nullptr, 0);
    KOGFeed(0x2049, {});  // relay mode
    KOGFeed(0x200A, {});  // logged on
    // The destructor may clear the state just when it still belongs to the client being destroyed.
    // Clearing it here regardless would log the second client off and drop its port.
    first.reset();
    const KOGClientState& s = KOGClient::State();
    EXPECT_EQ(s.ClientInstance, &second);
    EXPECT_EQ(s.NetCore, &secondPort);
    EXPECT_EQ(s.Connected, 1);
    EXPECT_EQ(s.Account, u"other");
    EXPECT_EQ(s.Password, u"secret");
}

TEST_F(KOGClientFixture, TickReportsEachStatusOnceAndPingsEveryFiveSecondsWhileConnected) {
    struct Case {
        int status;
        const char* handler;
        uint8_t connectedAfter;
    } cases[] = {{KOG_STATUS_CLOSED, "OnConnectionClosed", 0},
                 {KOG_STATUS_CONNECT_FAILED, "OnConnectFailed", 1},
                 {KOG_STATUS_BROKEN, "OnConnectionBroken", 0},
                 {KOG_STATUS_SILENT, "OnConnectionSilent", 0}};
    for (const Case& c : cases) {
        s.Connected = 1;
        s.RelayMode = 1;
        port.status = c.status;
        client.calls.clear();
        client.UpdateFrame();
        EXPECT_NE(client.Names().find(c.handler), std::string::npos) << client.Names();
        EXPECT_EQ(s.Connected, c.connectedAfter);
        EXPECT_EQ(s.RelayMode, 0);
        // The tick takes the status and puts it back to none, which is why the second tick below
        // does not call the handler again.
        EXPECT_EQ(port.status, KOG_STATUS_NONE);
        client.calls.clear();
        client.UpdateFrame();
        EXPECT_EQ(client.Names().find(c.handler), std::string::npos);
    }

    // The timer started expired: the first tick only restarted it (not connected then).
    port.sent.clear();
    s.Connected = 1;
    // Four seconds after the timer's restart are too few for a ping; two more make six, past the
    // five-second interval.
    port.counter += 4 * port.frequency;
    client.UpdateFrame();
    EXPECT_EQ(port.Last(0x300F), nullptr);
    port.counter += 2 * port.frequency;
    client.UpdateFrame();
    const KOGSent* ping = port.Last(0x300F);
    ASSERT_NE(ping, nullptr);
    ASSERT_EQ(ping->body.size(), 24u);
    // The ping carries the local counter at offset 8. The echo brings it back at the same offset,
    // so the round trip is measured with the client's own clock.
    EXPECT_EQ(KOGGet64(&ping->body[8]), port.counter);

    // The echo gives the time to the answer in milliseconds.
    std::vector<uint8_t> echo(16, 0);
    std::memcpy(&echo[8], &ping->body[8], 8);
    port.counter += 250;  // a quarter second at 1000 ticks per second
    KOGFeed(0x300F, echo);
    EXPECT_EQ(s.ServerPingMs, 250u);
    EXPECT_EQ(client.m_nServerPing, 250u);
}

TEST_F(KOGClientFixture, UdpLogOnStartsTheEndpointAndGivesUpAfter31Tries) {
    // The game's own port, which the tests' environment replaces by any free one.
    unsetenv("ORVO_UDP_PORT");
    // The body has the host text in its first 16 bytes and the port at 16.
    std::vector<uint8_t> start(18, 0);
    std::memcpy(start.data(), "127.0.0.1", 9);
    KOGPut16(&start[16], 9000);
    KOGFeed(0x202A, start);
    EXPECT_EQ(s.UdpEnabled, 1);
    EXPECT_EQ(s.ServerUdpAddress.Text(), "127.0.0.1:9000");
    EXPECT_EQ(port.log.back(), "udp 1977");
    int tries = 0;
    for (int frame = 0; frame < 40 && s.P2PState == 0; ++frame) {
        // Moves the clock just over half a second a round, 501 ticks at 1000 per second, so that a
        // retry falls due. Forty rounds leave room for 31 tries and for giving up, which ends the
        // loop by changing P2PState.
        port.counter += port.frequency / 2 + 1;
        client.UpdateFrame();
    }
    // Adds 1 for a UDP message with the log-on's id and 0 for any other.
    for (const KOGSent& m : port.sent) tries += m.udp && m.id == 0x1000;
    EXPECT_EQ(tries, 31);
    EXPECT_EQ(s.P2PState, 4u);
    EXPECT_NE(client.Names().find("OnUdpLoginFailed"), std::string::npos);
    const KOGSent* logon = port.Last(0x1000);
    EXPECT_EQ(logon->to.Text(), "127.0.0.1:9000");
    // The log-on tells the server the local port, at offset 20 of its body.
    EXPECT_EQ(KOGGet16(&logon->body[20]), 1977);
}

// Several clients on one machine each take a port of their own through the environment; what
// names no port leaves the game's own.
TEST(KOGClientUdpPort, TheEnvironmentChoosesAnotherPort) {
    // The whole text has to be a number from 0 to 65535. "0" counts as a choice, unlike an empty
    // text; "65536", "-1" and "12ab" fall back to 1977.
    const struct {
        const char* value;
        uint16_t port;
    } cases[] = {{nullptr, 1977},  {"", 1977},      {"0", 0},     {"5000", 5000},
                 {"65535", 65535}, {"65536", 1977}, {"-1", 1977}, {"12ab", 1977}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            setenv("ORVO_UDP_PORT", c.value, 1);
        else
            unsetenv("ORVO_UDP_PORT");
        EXPECT_EQ(KOGClientState::ChosenLocalUdpPort(), c.port);
    }
    // The environment belongs to the whole process, so the variable is removed for the tests that
    // run afterwards.
    unsetenv("ORVO_UDP_PORT");
}

// A second game of the same machine finds the game's port taken: its endpoint still opens, on a
// free port, which its UDP log-on then names.
TEST(KOGClientUdpPort, ATakenPortGivesAnEndpointOnAFreeOne) {
    // Binding to port 0 lets the system pick a free port, and reading the address back tells
    // which. The holder stays open until the core has closed its endpoint, so the port is taken
    // throughout.
    const platform::SocketHandle holder = platform::OpenUdpSocket();
    ASSERT_TRUE(platform::BindSocket(holder, platform::MakeSocketAddressV4(0, 0)));
    platform::SocketAddressV4 held;
    ASSERT_TRUE(platform::GetLocalSocketAddress(holder, &held));
    const uint16_t taken = platform::NetworkToHost16(held.portNetwork);
    {
        // Made before the port is opened, so that it catches the report of the taken port.
        orvotest::RecordingReporter reporter;
        std::unique_ptr<KOGNetPort> core = KOGCreateCorePort();
        EXPECT_TRUE(core->OpenUdp(taken));
        EXPECT_NE(core->UdpBoundPort(), 0);
        EXPECT_NE(core->UdpBoundPort(), taken);
        core->Poll();
        // Told on the debug output, not in a box: the game goes on as if nothing happened.
        EXPECT_TRUE(reporter.boxes().empty());
        const std::vector<std::string> debug = reporter.debug();
        EXPECT_TRUE(std::any_of(debug.begin(), debug.end(), [](const std::string& t) {
            return t.find("is taken") != std::string::npos;
        }));
        core->CloseUdp();
    }
    platform::CloseSocketHandle(holder);
}

TEST_F(KOGClientFixture, LobbyNumberIsSetBeforeTheHandlersRun) {
    // The number is the body's 16-bit value. The exit message has no body and sets it back to 0.
    KOGFeed(0x200E, {9, 0});
    EXPECT_EQ(s.LobbyNumber, 9);
    KOGFeed(0x2018, {});
    EXPECT_EQ(s.LobbyNumber, 0);
    EXPECT_EQ(client.Names(), "OnMSG_Lobby_EnterOK OnMSG_Lobby_ExitOK");
}

TEST(KOGRandom, SharedSequenceAndSavedSeed) {
    KOGFakePort port;
    KOGRecordingClient a(&port);
    a.m_nRandomSeed = 0;
    // The values fit the generator seed * 214013 + 2531011 with bits 16 to 30 as the result: from
    // seed 0 the first step gives 2531011, and 2531011 >> 16 is 38.
    EXPECT_EQ(a.Random(), 38);
    EXPECT_EQ(a.Random(), 7719);
    EXPECT_EQ(a.Random(), 21238);
    EXPECT_EQ(a.Random(), 2437);
    a.m_nRandomSeed = 0;
    EXPECT_EQ(a.RandomUnit(), 38.0f / 32768.0f);
    // Saves the seed as it stands after the draw above, so restoring it repeats the next number,
    // not the last one.
    a.SaveRandomSeed();
    int32_t first = a.Random();
    std::rand();  // another random source does not disturb the generator
    a.RestoreRandomSeed();
    EXPECT_EQ(a.Random(), first);
    a.m_nRandomSeed = 0xFFFFFFFFu;
    // A draw is at most 32767 and is divided by 32768, so the result stays below 1.
    for (int i = 0; i < 1000; ++i) EXPECT_LT(a.RandomUnit(), 1.0f);
}

TEST(KOGLevelTable, LevelsAndRangesFromTheThresholds) {
    KOGFakePort port;
    KOGRecordingClient c(&port);
    // Zero points give level 1 even without a table, while other points give 0 until one has
    // arrived.
    EXPECT_EQ(c.GetLevel(0), 1);
    EXPECT_EQ(c.GetLevel(50), 0);  // empty table
    // The body is a 16-bit count followed by that many 32-bit thresholds, 14 bytes for three.
    std::vector<uint8_t> body = {3, 0};
    for (uint32_t t : {0u, 100u, 300u}) {
        body.resize(body.size() + 4);
        KOGPut32(&body[body.size() - 4], t);
    }
    KOGFeed(0x8091, body);
    EXPECT_EQ(c.calls.back().Text(), "OnRecvVugeList(3)");
    struct {
        uint32_t points;
        uint16_t level;
    } levels[] = {{0, 1}, {1, 1}, {99, 1}, {100, 2}, {299, 2}, {300, 3}, {100000, 3}};
    // The level is the number of thresholds not above the points: 299 passes 0 and 100 and gives
    // 2, while 300 reaches the third and gives 3. Past the last threshold it stays at 3.
    for (auto& l : levels) EXPECT_EQ(c.GetLevel(l.points), l.level) << l.points;
    uint32_t lo, hi;
    c.GetLevelRange(0, &lo, &hi);
    EXPECT_EQ(lo, 0u);
    EXPECT_EQ(hi, 100u);
    // Level 3 begins at the third threshold. There is no fourth to end it, so the upper bound is
    // the largest signed 32-bit value.
    c.GetLevelRange(3, &lo, &hi);
    EXPECT_EQ(lo, 300u);
    EXPECT_EQ(hi, 0x7FFFFFFFu);
    // A new list replaces the old one, so a count of zero empties the table, and the handler is
    // still told.
    KOGFeed(0x8091, {0, 0});
    EXPECT_EQ(c.GetLevel(500), 0);
    EXPECT_EQ(c.calls.back().Text(), "OnRecvVugeList(0)");
}

TEST(KOGGameModes, IndexOfTheModeCode) {
    EXPECT_EQ(GetGameModeIndex(0x0000), 0u);
    EXPECT_EQ(GetGameModeIndex(0x5000), 11u);
    EXPECT_EQ(GetGameModeIndex(0x6FFF), 21u);
    // A code's index is not computed from its value: 0x1234 gives 22, above the index of the much
    // larger 0x6FFF.
    EXPECT_EQ(GetGameModeIndex(0x1234), 22u);
}

}  // namespace
