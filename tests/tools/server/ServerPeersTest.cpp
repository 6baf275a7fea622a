// The peer transport against the server: the client's UDP log-on after its log-on (and a forged
// one from another address), the peers of a room introduced to each other, peer data relayed
// through the server for peers that cannot reach each other, and two real clients that find
// their routes over UDP, send each other data directly and play a match peer to peer. The
// client keeps process-wide state, so the second real client runs in a child process.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "net/KOGRequests.h"
#include "platform/ByteOrder.h"
#include "platform/Report.h"
#include "support/ServerTestSupport.h"

namespace {

using orvotest::Bytes;
using orvotest::EphemeralUdpPort;
using orvotest::LocalServer;
using orvotest::RawLink;
using orvotest::T;
using orvotest::V;

// The recording client, which also keeps the peer data it was handed.
class PeerClient final : public KOGRecordingClient {
public:
    explicit PeerClient(KOGNetPort* port) : KOGRecordingClient(port) {}
    std::vector<std::pair<uint32_t, std::string>> received;
    void OnRecvPeerData(uint32_t sender, const uint8_t* data, uint32_t length, uint32_t zero) override {
        received.emplace_back(sender, std::string(reinterpret_cast<const char*>(data), length));
        KOGRecordingClient::OnRecvPeerData(sender, data, length, zero);
    }
    bool Got(uint32_t sender, const std::string& text) const {
        for (const auto& [from, data] : received)
            if (from == sender && data == text) return true;
        return false;
    }
};

using orvotest::Called;

Bytes Compressed(const std::string& text) {
    uLongf length = compressBound(uLong(text.size()));
    Bytes out(length);
    compress2(out.data(), &length, reinterpret_cast<const Bytes::value_type*>(text.data()),
              uLong(text.size()), Z_DEFAULT_COMPRESSION);
    out.resize(length);
    return out;
}

std::string Inflated(const uint8_t* data, size_t length) {
    std::string out(65536, '\0');
    uLongf produced = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &produced, data, uLong(length)) != Z_OK)
        return "(broken)";
    out.resize(produced);
    return out;
}

// One UDP package with one request message, sent from a socket bound to `from` (host order).
void SendDatagram(uint32_t from, uint16_t port, uint16_t id, std::initializer_list<KOGValue> visible) {
    const KOGRequestRow* row = KOGFindRequest(id, true);
    KOGValue all[KOGFieldValues::kMaxFields] = {};
    auto it = visible.begin();
    for (int i = 0; i < row->layout.count; ++i)
        if (!row->layout.fields[i].hidden && it != visible.end()) all[i] = *it++;
    Bytes body;
    KOGWriteFields(row->layout, all, body);
    const Bytes message = orvotest::MessageBytes(id, body);
    KOGBuffer in, out;
    in.Append(message.data(), uint32_t(message.size()));
    ONC::PackageCodec codec;
    codec.Pack(out, in);
    const platform::SocketHandle s = platform::OpenUdpSocket();
    platform::BindSocket(s, platform::MakeSocketAddressV4(from, 0));
    platform::SendToSocket(s, platform::MakeSocketAddressV4(platform::kLoopbackAddress, port), out.Data(),
                           out.Length());
    platform::CloseSocketHandle(s);
}

struct ServerPeers : ::testing::Test {
    platform::ReportSilencer silencer;  // first made, last gone
    std::unique_ptr<LocalServer> server = std::make_unique<LocalServer>();
    EphemeralUdpPort port;
    PeerClient client{&port};

    void SetUp() override { client.SetServer("127.0.0.1", server->Port(), 0, 3, 0, 0.7f); }

    bool Pump(const std::function<bool()>& done, RawLink* other = nullptr) {
        return orvotest::Until(
            [&] {
                server->Step();
                client.UpdateFrame();
                if (other) other->Poll();
            },
            done);
    }

    // Kim of player1 in a room of lobby 1.
    void KimInARoom() {
        client.Login(u"player1", u"orvo", nullptr, 0);
        ASSERT_TRUE(Pump([&] { return Called(client, "OnMSG_Login_OK"); })) << client.Names();
        client.SendSelectCharacter(5001);
        client.SendEnterLobby(1);
        ASSERT_TRUE(Pump([&] { return Called(client, "OnMSG_Lobby_EnterOK"); }));
        client.CreateRoom(u"Peers", nullptr, 2, 3, 0);
        ASSERT_TRUE(Pump([&] { return Called(client, "OnGameRoomSelfJoinOK"); }));
    }

    // Lee of player2 on a raw link (which never logs on over UDP), joined to room 1.
    std::unique_ptr<RawLink> LeeJoins(uint32_t* user) {
        RawLink login(server->Port());
        auto wait = [&](RawLink& link, uint16_t id) {
            return Pump([&] { return link.Find(id) != nullptr; }, &link);
        };
        EXPECT_TRUE(wait(login, 0x2000));
        login.Request(0x3000, {V(9950), V(0)});
        EXPECT_TRUE(wait(login, 0x2003));
        const Bytes& address = login.Find(0x2003)->body;
        *user = platform::LoadU32LE(&address[20]);
        auto front = std::make_unique<RawLink>(platform::LoadU16LE(&address[16]));
        EXPECT_TRUE(wait(*front, 0x2004));
        front->Request(0x3001, {T(u"player2"), T(u"orvo"), T(u""), V(0), V(*user)});
        EXPECT_TRUE(wait(*front, 0x200A));
        front->Request(0x3020, {V(*user), V(5101)});
        front->Request(0x3003, {V(1)});
        EXPECT_TRUE(wait(*front, 0x200E));
        front->Request(0x3007, {V(*user), V(1), V(1), T(u"")});
        EXPECT_TRUE(wait(*front, 0x202B));
        return front;
    }
};

TEST_F(ServerPeers, TheClientLogsOnOverUdpAndAForgedLogOnCountsForNothing) {
    client.Login(u"player1", u"orvo", nullptr, 0);
    ASSERT_TRUE(Pump([&] { return Called(client, "OnMSG_UdpLoginOK"); })) << client.Names();
    const KOGClientState& s = KOGClient::State();
    EXPECT_EQ(s.UdpEnabled, 1);
    EXPECT_EQ(s.P2PState, 1u);
    EXPECT_EQ(s.ServerUdpAddress.port, server->Server().UdpPort());
    EXPECT_EQ(s.ServerUdpAddress.HostText(), "127.0.0.1");
    EXPECT_TRUE(server->Logged("on UDP at 127.0.0.1:"));

    // Another address names the client's user id; a datagram that does not frame; neither harms.
    SendDatagram(0x7F000002, server->Server().UdpPort(), 0x1000,
                 {V(client.GetUserID()), T("10.9.9.9"), V(4000)});
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    const platform::SocketHandle socket = platform::OpenUdpSocket();
    platform::SendToSocket(
        socket, platform::MakeSocketAddressV4(platform::kLoopbackAddress, server->Server().UdpPort()), junk,
        sizeof junk);
    platform::CloseSocketHandle(socket);
    ASSERT_TRUE(Pump([&] { return server->Logged("from 127.0.0.2 is not that user's; dropped"); }));
    client.SendSelectCharacter(5001);
    ASSERT_TRUE(Pump([&] { return Called(client, "OnMSG_Character_SelectOK"); }));
}

TEST_F(ServerPeers, ARoomsPeersAreIntroducedAndTheirDataRelayed) {
    KimInARoom();
    const uint32_t kim = client.GetUserID();
    ASSERT_TRUE(Pump([&] { return Called(client, "OnMSG_UdpLoginOK"); }));
    uint32_t lee = 0;
    std::unique_ptr<RawLink> other = LeeJoins(&lee);
    ASSERT_TRUE(Pump([&] { return KOGClient::State().PeerMap.count(lee) != 0; }, other.get()));

    // Lee learns both players; Kim learns Lee, who cannot be reached over UDP.
    const Bytes& list = other->Find(0x202B)->body;
    ASSERT_EQ(list.at(4), 2);
    EXPECT_EQ(list.at(8), 1) << "Kim logged on over UDP";
    EXPECT_EQ(platform::LoadU32LE(&list.at(12)), kim);
    EXPECT_STREQ(reinterpret_cast<const char*>(&list.at(8 + 26)), "127.0.0.1");
    EXPECT_EQ(list.at(8 + 44), 0) << "Lee did not";
    const KOGPeer& leePeer = KOGClient::State().PeerMap.at(lee);
    EXPECT_EQ(leePeer.udpCapable, 0);

    // Kim's data for Lee goes through the server; so does Lee's for Kim.
    client.BeginPeerConnect();
    ASSERT_TRUE(Pump([&] { return Called(client, "OnPeersReady"); }, other.get()));
    const std::string hello = "frames of Kim";
    client.SendToPeer(lee, reinterpret_cast<const uint8_t*>(hello.data()), uint32_t(hello.size()));
    ASSERT_TRUE(Pump([&] { return other->Find(0x3013) != nullptr; }, other.get()));
    const Bytes& relayed = other->Find(0x3013)->body;
    EXPECT_EQ(platform::LoadU32LE(relayed.data()), kim);
    EXPECT_EQ(Inflated(relayed.data() + 4, relayed.size() - 4), hello);

    const Bytes packed = Compressed("frames of Lee");
    other->Request(0x3012, {V(lee), V(kim), T(packed.data(), int64_t(packed.size())), V(0)});
    ASSERT_TRUE(Pump([&] { return client.Got(lee, "frames of Lee"); }, other.get()));

    // Nobody reaches a player outside its room through the relay, nor itself.
    other->Request(0x3012, {V(lee), V(lee), T(packed.data(), int64_t(packed.size())), V(0)});
    other->Request(0x3012, {V(lee), V(12345), T(packed.data(), int64_t(packed.size())), V(0)});
    ASSERT_TRUE(Pump([&] { return server->Logged("peer data for user 12345, who is not in its room"); },
                     other.get()));
    EXPECT_EQ(client.received.size(), 1u);
}

// ---- Two real clients ----

struct Player {
    const char16_t* account;
    uint32_t character;
};

// The second player: logs on, joins the first room of lobby 1, finds its route to the first
// player, swaps data with it and plays a match. Exit code 0 on success; what it saw goes to `out`.
int SecondPlayer(uint16_t serverPort, int out) {
    platform::ReportSilencer silencer;
    EphemeralUdpPort port;
    PeerClient client(&port);
    auto until = [&](const std::function<bool()>& done) {
        return orvotest::Until(
            [&] {
                client.UpdateFrame();
                usleep(1000);
            },
            done);
    };
    client.SetServer("127.0.0.1", serverPort, 0, 3, 0, 0.7f);
    client.Login(u"player2", u"orvo", nullptr, 0);
    if (!until([&] { return Called(client, "OnMSG_UdpLoginOK"); })) return 10;
    client.SendSelectCharacter(5101);
    client.SendEnterLobby(1);
    if (!until([&] { return Called(client, "OnMSG_Lobby_EnterOK"); })) return 11;
    for (int tries = 0; !Called(client, "OnGameRoomSelfJoinOK"); ++tries) {
        if (tries == 100) return 12;
        client.SendJoinRoom(1, nullptr);
        until([&] {
            return Called(client, "OnGameRoomSelfJoinOK") || Called(client, "OnMSG_Room_JoinFailed");
        });
        client.calls.erase(
            std::remove_if(client.calls.begin(), client.calls.end(),
                           [](const KOGRecordedCall& c) { return c.name == "OnMSG_Room_JoinFailed"; }),
            client.calls.end());
        usleep(20000);
    }
    const auto& peers = KOGClient::State().PeerMap;
    if (!until([&] { return peers.size() == 2; })) return 13;
    uint32_t first = 0;
    for (const auto& [id, peer] : peers)
        if (id != client.GetUserID()) first = id;
    client.BeginPeerConnect();
    if (!until([&] { return Called(client, "OnPeersReady"); })) return 14;
    const std::string mine = "frames of Lee";
    client.SendToPeer(first, reinterpret_cast<const uint8_t*>(mine.data()), uint32_t(mine.size()));
    if (!until([&] { return client.Got(first, "frames of Kim"); })) return 15;
    const std::string route = "route " + std::to_string(peers.at(first).route) + "\n";
    client.SendReady();
    if (!until([&] { return Called(client, "OnGameInit"); })) return 16;
    client.SendLoadingState(0, 1);
    if (!until([&] { return Called(client, "OnGameStart"); })) return 17;
    const std::string start = client.Last("OnGameStart")->Text() + "\n";
    client.SendMatchReady();
    if (!until([&] { return Called(client, "OnGameEnd"); })) return 18;
    const std::string text = route + start;
    if (write(out, text.data(), text.size()) != ssize_t(text.size())) return 19;
    return 0;
}

struct ServerPeersTwoProcesses : ::testing::Test {
    std::unique_ptr<LocalServer> server;
    orvotest::ChildProcess secondPlayer;

    // Starts the second player before this process makes a client of its own.
    void StartSecondPlayer() {
        const uint16_t port = server->Port();
        ASSERT_TRUE(secondPlayer.Start([port](int out) { return SecondPlayer(port, out); }));
    }
};

TEST_F(ServerPeersTwoProcesses, TwoClientsFindTheirRoutesSwapDataAndPlayPeerToPeer) {
    orvoserver::ServerOptions options;
    options.peerToPeer = true;
    server = std::make_unique<LocalServer>(options);
    StartSecondPlayer();
    platform::ReportSilencer silencer;
    EphemeralUdpPort port;
    PeerClient client(&port);
    auto step = [&] {
        server->Step();
        client.UpdateFrame();
    };
    auto until = [&](const std::function<bool()>& done) { return orvotest::Until(step, done); };

    client.SetServer("127.0.0.1", server->Port(), 0, 3, 0, 0.7f);
    client.Login(u"player1", u"orvo", nullptr, 0);
    ASSERT_TRUE(until([&] { return Called(client, "OnMSG_UdpLoginOK"); })) << client.Names();
    client.SendSelectCharacter(5001);
    client.SendEnterLobby(1);
    ASSERT_TRUE(until([&] { return Called(client, "OnMSG_Lobby_EnterOK"); }));
    client.CreateRoom(u"Direct", nullptr, 2, 3, 0);
    ASSERT_TRUE(until([&] { return Called(client, "OnGameRoomSelfJoinOK"); }));

    const auto& peers = KOGClient::State().PeerMap;
    ASSERT_TRUE(until([&] { return peers.size() == 2; })) << client.Names();
    uint32_t second = 0;
    for (const auto& [id, peer] : peers)
        if (id != client.GetUserID()) second = id;
    EXPECT_EQ(peers.at(second).udpCapable, 1);
    client.BeginPeerConnect();
    ASSERT_TRUE(until([&] { return Called(client, "OnPeersReady"); }));
    // The peer answered a probe over UDP: the data goes to it directly, not through the server.
    const uint32_t route = peers.at(second).route;
    EXPECT_TRUE(route == 1 || route == 2) << route;
    const std::string mine = "frames of Kim";
    client.SendToPeer(second, reinterpret_cast<const uint8_t*>(mine.data()), uint32_t(mine.size()));
    ASSERT_TRUE(until([&] { return client.Got(second, "frames of Lee"); }));
    EXPECT_FALSE(server->Logged("peer data for user"));

    // The match: both logged on over UDP, so it runs peer to peer.
    ASSERT_TRUE(until([&] { return client.Room().GetRoomSlot(1) && client.Room().IsSeatReady(1); }))
        << client.Names();
    client.SendReady();
    ASSERT_TRUE(until([&] { return Called(client, "OnGameInit"); }));
    client.SendLoadingState(0, 1);
    ASSERT_TRUE(until([&] { return Called(client, "OnGameStart"); }));
    EXPECT_EQ(client.Last("OnGameStart")->Text(), "OnGameStart(1)");
    client.SendMatchReady();
    ASSERT_TRUE(until([&] { return Called(client, "OnGameEnd"); }));
    ASSERT_EQ(secondPlayer.Wait(step), 0);
    const std::string seen = secondPlayer.Output();
    EXPECT_TRUE(seen.find("route 1\n") == 0 || seen.find("route 2\n") == 0) << seen;
    EXPECT_NE(seen.find("OnGameStart(1)"), std::string::npos) << seen;
    EXPECT_TRUE(server->Logged("lockstep starts (peer to peer)"));
}

}  // namespace
