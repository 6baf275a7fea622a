// The peer transport: after its log-on a client logs on to the server's UDP endpoint, which
// learns the address the client's datagrams come from (its internet address) beside the one the
// client names (its local address). Whoever joins a room learns the addresses of the room's
// players, and they learn the joiner's; the players then find their own routes to each other.
// Peer data of players that cannot reach each other comes over TCP and is relayed to its peer.
//
// A UDP log-on names the user it is for; it counts only from the address that user's TCP
// connection comes from, so nobody can redirect another player's peer traffic to himself.

#include <cstdio>

#include "net/KOGRequests.h"
#include "net/KOGWireMirror.h"
#include "server/GameServerState.h"

namespace orvoserver {

using namespace kogf;

namespace {

// One peer of the room's peer list: whether it logged on over UDP, its user id, its local and
// its internet address.
constexpr KOGField kPeerRecord[] = {
    U8(0), Pad(1, 3), U32(4), kogf::Narrow(8, 16), U16(24), kogf::Narrow(26, 16), U16(42)};
constexpr KOGLayout kPeerRecordLayout = KOGMakeLayout(kPeerRecord);
constexpr uint32_t kDatagramSize = 65536;
constexpr int kDatagramsPerStep = 64;
constexpr uint32_t kMaxPeerData = 65536;  // the peers' compression buffer

// Hands each message of a datagram to the server when a UDP request row knows its id.
class DatagramSink final : public ONC::MessageSink {
public:
    DatagramSink(GameServer& server, const ONC::SocketAddressV4& sender,
                 void (GameServer::*deliver)(const ONC::SocketAddressV4&, uint16_t, const uint8_t*, uint32_t))
        : m_server(server), m_sender(sender), m_deliver(deliver) {}
    bool IsKnown(const ONC::MessageHeader& header) override {
        return KOGFindRequest(header.messageId, true) != nullptr;
    }
    void Deliver(const uint8_t* body, uint32_t length, const ONC::MessageHeader& header) override {
        (m_server.*m_deliver)(m_sender, header.messageId, body, length);
    }

private:
    GameServer& m_server;
    const ONC::SocketAddressV4& m_sender;
    void (GameServer::*m_deliver)(const ONC::SocketAddressV4&, uint16_t, const uint8_t*, uint32_t);
};

// A dotted IPv4 address, nothing else.
bool IsDottedAddress(const char* text) {
    uint32_t address = 0;
    return text && platform::ParseAddressV4(text, &address);
}

std::vector<uint8_t> PeerRecord(const GameServer::Session& s) {
    std::vector<uint8_t> out;
    AppendFields(out, kPeerRecordLayout,
                 {I(s.udpReady ? 1 : 0), I(0), I(s.userId), P(s.udpLocal.host.c_str()), I(s.udpLocal.port),
                  P(s.udpInternet.host.c_str()), I(s.udpInternet.port)});
    return out;
}

}  // namespace

std::string AddressText(uint32_t addressNetwork) {
    const uint32_t a = platform::NetworkToHost32(addressNetwork);
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", a >> 24, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
    return text;
}

bool GameServer::OpenUdp(std::string* error) {
    if (!m_options.udp) return true;
    m_udp = m_engine->CreateUdpSocket(&m_udpCodec);
    if (!m_udp ||
        !m_engine->Bind(m_udp, platform::MakeSocketAddressV4(m_options.bindAddress, m_options.udpPort))) {
        if (error) *error = "cannot open the UDP port " + std::to_string(m_options.udpPort);
        return false;
    }
    ONC::SocketAddressV4 local;
    m_udpPort = m_engine->GetLocalAddress(m_udp, &local) ? platform::NetworkToHost16(local.portNetwork)
                                                         : m_options.udpPort;
    m_datagram.assign(kDatagramSize, 0);
    m_engine->PostRecvFrom(m_udp, m_datagram.data(), kDatagramSize);
    m_log.Line("peer transport: UDP on port %u", unsigned(m_udpPort));
    return true;
}

void GameServer::ReceiveDatagrams() {
    if (!m_udp && !m_wake) return;
    ONC::RecvFromEvent event;
    for (int n = 0; n < kDatagramsPerStep && m_engine->PopRecvFrom(&event); ++n) {
        // The store's wake-up says only that a write ended, which the round looks at anyway.
        if (event.owner == &m_wakeBytes) {
            m_engine->PostRecvFrom(m_wake, m_wakeBytes.data(), uint32_t(m_wakeBytes.size()));
            continue;
        }
        if (event.owner == &m_udpCodec && event.count > 0)
            TakeDatagram(event.sender, event.buffer, size_t(event.count));
        if (m_udp) m_engine->PostRecvFrom(m_udp, m_datagram.data(), kDatagramSize);
    }
}

void GameServer::TakeDatagram(const ONC::SocketAddressV4& sender, const uint8_t* data, size_t size) {
    if (size == 0 || size > kDatagramSize) return;
    KOGBuffer packet;
    packet.Append(data, uint32_t(size));
    uint32_t position = 0;
    DatagramSink sink(*this, sender, &GameServer::OnDatagram);
    const ServerLog::Source source(m_log, AddressText(sender.addressNetwork));
    // A datagram that does not frame is dropped on its own.
    m_udpCodec.Unpack(packet, position, ONC::Transport::Udp, sink);
}

void GameServer::FeedDatagram(uint16_t port, const uint8_t* data, size_t size) {
    TakeDatagram(platform::MakeSocketAddressV4(0x7F000001u, port), data, size);
}

void GameServer::OnDatagram(const ONC::SocketAddressV4& sender, uint16_t id, const uint8_t* body,
                            uint32_t length) {
    static KOGFieldValues fields;
    const char* reason = "";
    if (!KOGDecodeRequestBody(id, true, body, length, fields, &reason)) return;
    if (id != 0x1000 && id != 0x1001) return;  // peers talk to each other, not to the server
    Session* session = FindSession(uint32_t(fields.args[0].i));
    if (!session || !session->client || session->client->remoteAddress != sender.addressNetwork) {
        m_log.Line("peer transport: UDP 0x%04X for user %u from %s is not that user's; dropped", id,
                   unsigned(fields.args[0].i), AddressText(sender.addressNetwork).c_str());
        return;
    }
    session->udpInternet.host = AddressText(sender.addressNetwork);
    session->udpInternet.port = platform::NetworkToHost16(sender.portNetwork);
    if (id == 0x1001 || session->udpReady) return;
    const char* host = static_cast<const char*>(fields.args[1].p);
    session->udpLocal.host = IsDottedAddress(host) ? host : session->udpInternet.host;
    session->udpLocal.port = uint16_t(fields.args[2].i);
    session->udpReady = true;
    m_log.Line("user %u: on UDP at %s:%u (its own network says %s:%u)", session->userId,
               session->udpInternet.host.c_str(), unsigned(session->udpInternet.port),
               session->udpLocal.host.c_str(), unsigned(session->udpLocal.port));
    Send(*session->client, 0x2048, {I(0)});
}

void GameServer::StartUdpLogOn(Client& client) {
    if (!m_udp) return;
    Send(client, 0x202A, {P(m_options.frontHost.c_str()), I(m_udpPort)});
}

void GameServer::IntroducePeers(Session& session, Room& room) {
    std::vector<uint8_t> records;
    int count = 0;
    for (const Session* s : room.members)
        if (s) {
            const std::vector<uint8_t> r = PeerRecord(*s);
            records.insert(records.end(), r.begin(), r.end());
            ++count;
        }
    Send(*session.client, 0x202B, {I(count), P(records.data())});
    const std::vector<uint8_t> joined =
        CatalogueBody(0x202C, {I(session.userId), P(session.udpLocal.host.c_str()), I(session.udpLocal.port),
                               P(session.udpInternet.host.c_str()), I(session.udpInternet.port),
                               I(session.udpReady ? 1 : 0)});
    m_roomPart->SendToRoom(room, 0x202C, joined, &session);
}

void GameServer::OnRelayToPeer(Client& client, const Request& request) {
    Session& session = *client.session;
    const uint32_t target = request.U32(1);
    const uint8_t* data = request.Bytes(2);
    const int64_t length = request.Int(3);
    Session* to = FindSession(target);
    if (!session.room || !to || to == &session || to->room != session.room || !to->client) {
        m_log.Line("user %u: peer data for user %u, who is not in its room; dropped", session.userId, target);
        return;
    }
    if (length <= 0 || length > int64_t(kMaxPeerData)) {
        m_log.Line("user %u: peer data of %lld bytes; dropped", session.userId,
                   static_cast<long long>(length));
        return;
    }
    Send(*to->client, 0x3013, {I(session.userId), P(data, length), I(0)});
}

}  // namespace orvoserver
