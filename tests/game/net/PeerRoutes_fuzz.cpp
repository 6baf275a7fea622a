// Fuzz target: how the client finds its way to each peer of a room. The input is a script of
// steps, each chosen by a byte: a room's peer list or a peer's join (from the server, each
// peer with a local and an internet address of the input's own), the server's start of the
// UDP log-on and its answer, datagrams of every peer message kind (probes and their answers,
// room data, pings and their answers) with bodies of the input from a peer's recorded address
// or from anyone else, the start of the peer connection, and the clock moving on by the
// input's amount with the client's peer step. After each step every peer's route and probe
// phase is one the client knows, and every datagram the client sent went to the server's UDP
// address or to an address recorded for a peer: no sender can make the client answer
// elsewhere.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/net/KOGTestClient.h"
#include "platform/Report.h"

namespace {

class Script {
public:
    Script(const uint8_t* data, size_t size) : m_pData(data), m_nSize(size) {}
    bool More() const { return m_nAt < m_nSize; }
    uint8_t Byte() { return m_nAt < m_nSize ? m_pData[m_nAt++] : 0; }
    uint16_t Word() { return uint16_t(Byte() | Byte() << 8); }
    std::vector<uint8_t> Bytes(size_t count) {
        std::vector<uint8_t> bytes;
        while (bytes.size() < count && More()) bytes.push_back(Byte());
        return bytes;
    }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nAt = 0;
};

constexpr uint32_t kOwnId = 1;

// Dotted text, so that no name is looked up.
std::string Host(Script& s) {
    return "10." + std::to_string(s.Byte() % 4) + ".0." + std::to_string(s.Byte() % 4);
}

void PutHost(std::vector<uint8_t>& body, size_t at, const std::string& host) {
    for (size_t i = 0; i < host.size() && i < 15; ++i) body[at + i] = uint8_t(host[i]);
}

// One peer's record of the room's peer list: UDP capable, id, local and internet address.
void PeerRecord(Script& s, std::vector<uint8_t>& body) {
    std::vector<uint8_t> r(44, 0);
    r[0] = s.Byte() & 1;
    KOGPut32(&r[4], s.Byte() % 6 + 1);  // the own id among them now and then
    PutHost(r, 8, Host(s));
    KOGPut16(&r[24], uint16_t(5000 + s.Byte() % 4));
    PutHost(r, 26, Host(s));
    KOGPut16(&r[42], uint16_t(6000 + s.Byte() % 4));
    body.insert(body.end(), r.begin(), r.end());
}

void PeerList(Script& s) {
    std::vector<uint8_t> body(8, 0);
    const uint8_t count = s.Byte() % 7;
    body[4] = count;
    for (uint8_t i = 0; i < count; ++i) PeerRecord(s, body);
    KOGFeed(0x202B, body);
}

void PeerJoin(Script& s) {
    std::vector<uint8_t> body(49, 0);
    KOGPut32(&body[8], s.Byte() % 6 + 1);
    PutHost(body, 12, Host(s));
    KOGPut16(&body[28], uint16_t(5000 + s.Byte() % 4));
    PutHost(body, 30, Host(s));
    KOGPut16(&body[46], uint16_t(6000 + s.Byte() % 4));
    body[48] = s.Byte() & 1;
    KOGFeed(0x202C, body);
}

void StartUdpLogin(Script& s) {
    std::vector<uint8_t> body(18, 0);
    PutHost(body, 0, "127.0.0.1");
    KOGPut16(&body[16], uint16_t(7000 + s.Byte() % 2));
    KOGFeed(0x202A, body);
}

// A datagram of a peer message kind, from a peer's recorded address or from anyone, its body
// the input's (its first word a peer's id when the script says so).
void Datagram(Script& s) {
    const KOGRowList rows = KOGPlatformUdpRows();
    const KOGMessageRow& row = rows.rows[s.Byte() % rows.count];
    const uint8_t from = s.Byte();
    KOGClientState& state = KOGClient::State();
    KOGAddress sender = KOGAddress::FromHost("10.9.9.9", 16, 4000);
    uint32_t peerId = (from >> 2) % 6 + 1;
    auto peer = state.PeerMap.find(peerId);
    if (peer != state.PeerMap.end() && (from & 3) != 3)
        sender = (from & 1) ? peer->second.internet : peer->second.local;
    std::vector<uint8_t> body = s.Bytes(s.Byte() % 48);
    if ((from & 2) && body.size() >= 4) KOGPut32(body.data(), peerId);
    KOGDispatch(KOGTransport::Udp, row.id, body.data(), uint32_t(body.size()), nullptr, &sender);
}

bool Allowed(const KOGAddress& to) {
    const KOGClientState& state = KOGClient::State();
    if (to == state.ServerUdpAddress) return true;
    for (const auto& [id, peer] : state.PeerMap)
        if (to == peer.local || to == peer.internet) return true;
    return false;
}

void Check(const std::vector<KOGSent>& sent, size_t from) {
    const KOGClientState& state = KOGClient::State();
    for (size_t i = from; i < sent.size(); ++i)
        if (sent[i].udp && !Allowed(sent[i].to)) __builtin_trap();
    for (const auto& [id, peer] : state.PeerMap)
        if (peer.route > 3 || peer.phase > 3 || peer.userId != id) __builtin_trap();
    if (state.P2PState > 4) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::ReportSilencer quiet;
    static KOGFakePort port;
    static KOGRecordingClient client(&port);
    KOGClientState& state = KOGClient::State();
    client.SetServer("127.0.0.1", 7000, 0, 3, 0, 0.7f);
    client.SetUserID(kOwnId);
    client.ClearPeers();
    state.UdpEnabled = 1;
    state.P2PState = 1;
    state.ServerUdpAddress = KOGAddress::FromHost("127.0.0.1", 16, 7000);
    port.counter = 1000;
    Script s(data, size);
    for (int steps = 0; s.More() && steps < 64; ++steps) {
        port.sent.clear();
        client.calls.clear();
        switch (s.Byte() % 8) {
            case 0:
                PeerList(s);
                break;
            case 1:
                PeerJoin(s);
                break;
            case 2:
                StartUdpLogin(s);
                break;
            case 3:
                KOGFeed(0x2048, {});  // the UDP log-on's answer
                break;
            case 4:
                client.BeginPeerConnect();
                break;
            case 5:
            case 6:
                Datagram(s);
                break;
            default:
                // A moment, up to twelve seconds, past each of the probes' deadlines.
                port.counter += uint64_t(s.Word()) % (12 * port.frequency + 1);
                client.PeerStep(port.counter, port.frequency);
                break;
        }
        Check(port.sent, 0);
    }
    port.log.clear();
    return 0;
}
