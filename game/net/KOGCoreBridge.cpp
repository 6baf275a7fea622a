// Binds the client to the network core: the port over ONC::ClientCore, the one emit callback per
// transport that hands every registered message to the catalogue, and the report paths.

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "net/ClientCore.h"
#include "net/KOGCatalogue.h"
#include "net/KOGMessage.h"
#include "net/KOGNetPort.h"
#include "net/MessageDispatch.h"
#include "net/NetAddress.h"
#include "net/NetReport.h"
#include "net/TcpConnection.h"
#include "platform/Clock.h"
#include "platform/Socket.h"

namespace {

// A message of the given id and body bytes.
struct KOGOutgoing {
    KOGOutgoing(uint16_t id, const uint8_t* body, uint32_t length) : message(id) {
        if (length) message.Append(body, length);
    }
    KOGMessage message;
};

// Whether a UDP socket of this machine could take the port on every address.
bool IsUdpPortFree(uint16_t port) {
    const platform::SocketHandle probe = platform::OpenUdpSocket();
    if (probe == platform::kInvalidSocket) return true;
    const bool free = platform::BindSocket(probe, platform::MakeSocketAddressV4(0, port));
    platform::CloseSocketHandle(probe);
    return free;
}

// How long the server may stay silent while an answer is due: the core's bound unless the
// environment's ORVO_SERVER_SILENCE_MS names another (1,000 to 600,000).
uint32_t ChosenAnswerBound() {
    const char* text = std::getenv("ORVO_SERVER_SILENCE_MS");
    if (text == nullptr || *text == '\0') return ONC::ClientConnection::kDefaultAnswerBoundMs;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 1000 && value <= 600000 ? uint32_t(value)
                                                            : ONC::ClientConnection::kDefaultAnswerBoundMs;
}

ONC::NetAddress ToNetAddress(const KOGAddress& a) {
    return ONC::NetAddress(a.HostText(), a.port);
}

class KOGCorePort final : public KOGNetPort {
public:
    KOGCorePort() : m_core(ONC::GetClientCore()) { m_core->SetAnswerBound(ChosenAnswerBound()); }
    ~KOGCorePort() override { ONC::DeleteClientCore(); }
    void SetServerAddress(const char* host, uint16_t port) override {
        m_core->SetServerAddress(host ? host : "", port);
    }
    bool Connect() override { return m_core->Connect(); }
    uint32_t GetConnectError() override { return uint32_t(m_core->GetConnectError()); }
    void CloseTcp() override { m_core->CloseTcp(); }
    bool OpenUdp(uint16_t port) override {
        // Another program of this machine (a second game) may hold the port: an endpoint that
        // cannot bind would never hear its peers, while any free port still lets them reach it.
        const uint16_t chosen = port != 0 && !IsUdpPortFree(port) ? 0 : port;
        const ONC::ClientUdpEndpoint* udp = m_core->OpenUdp(chosen);
        if (chosen != port)
            KOGReport("UDP port %u is taken; the endpoint took port %u", unsigned(port),
                      unsigned(UdpBoundPort()));
        return udp && udp->IsBound();
    }
    uint16_t UdpBoundPort() override { return m_core->Udp() ? m_core->Udp()->BoundPort() : 0; }
    void CloseUdp() override { m_core->CloseUdp(); }
    // Requests, room data and match data go out every frame, and peers are probed and pinged:
    // each id keeps its message and each address its form, so that once they exist a send
    // allocates nothing (the connection and the endpoint copy what they are given).
    void Send(uint16_t id, const uint8_t* body, uint32_t length) override {
        m_core->Send(Kept(id, body, length));
    }
    void SendUdp(const KOGAddress& to, uint16_t id, const uint8_t* body, uint32_t length) override {
        m_core->SendUdp(UdpTarget(to), Kept(id, body, length));
    }
    void Poll() override { m_core->Poll(); }
    bool WaitForTraffic(int milliseconds) override { return m_core->WaitForTraffic(milliseconds); }
    int GetStatus() override { return m_core->GetStatus(); }
    void ClearStatus() override { m_core->ClearStatus(); }
    uint64_t Counter() override { return platform::SystemClock().NowMicroseconds(); }
    uint64_t Frequency() override { return 1000000; }
    std::string LocalHostText() override {
        return m_core->GetLocalHostAddressCount() > 0 ? m_core->GetLocalHostAddressText(0) : "127.0.0.1";
    }

private:
    // A room names a few addresses; a map that grows past any room's is started afresh.
    static constexpr size_t kKeptAddresses = 64;

    const KOGMessage& Kept(uint16_t id, const uint8_t* body, uint32_t length) {
        std::unique_ptr<KOGMessage>& kept = m_kept[id];
        if (!kept) kept = std::make_unique<KOGMessage>(id);
        kept->Reset();
        if (length) kept->Append(body, length);
        return *kept;
    }

    const ONC::NetAddress& UdpTarget(const KOGAddress& to) {
        const uint64_t key = uint64_t(to.ip) << 16 | to.port;
        auto it = m_targets.find(key);
        if (it != m_targets.end()) return it->second;
        if (m_targets.size() >= kKeptAddresses) m_targets.clear();
        return m_targets.emplace(key, ToNetAddress(to)).first->second;
    }

    ONC::ClientCore* m_core;
    std::map<uint16_t, std::unique_ptr<KOGMessage>> m_kept;
    std::map<uint64_t, ONC::NetAddress> m_targets;
};

class KOGConnectionReply final : public KOGReplyPath {
public:
    explicit KOGConnectionReply(ONC::ClientConnection* c) : m_connection(c) {}
    void Queue(uint16_t id, const uint8_t* body, uint32_t length) override {
        m_connection->QueueMessage(KOGOutgoing(id, body, length).message);
    }
    void MarkSequenceReset() override { m_connection->MarkSequenceReset(); }

private:
    ONC::ClientConnection* m_connection;
};

void KOGTcpEmit(const uint8_t* body, uint32_t length, ONC::ClientConnection* connection,
                const ONC::MessageHeader& header, uint32_t) {
    KOGConnectionReply reply(connection);
    KOGDispatch(KOGTransport::Tcp, header.messageId, body, length, connection ? &reply : nullptr, nullptr);
}

void KOGUdpEmit(const uint8_t* body, uint32_t length, ONC::ClientUdpEndpoint*, const ONC::NetAddress& sender,
                const ONC::MessageHeader& header, uint32_t) {
    KOGAddress from;
    from.ip = sender.AddressHostOrder();
    from.port = sender.Port();
    KOGDispatch(KOGTransport::Udp, header.messageId, body, length, nullptr, &from);
}

}  // namespace

std::unique_ptr<KOGNetPort> KOGCreateCorePort() {
    return std::make_unique<KOGCorePort>();
}

void KOGRegisterWithDispatch(KOGRowList rows) {
    ONC::MessageDispatchTable& table = ONC::MessageDispatchTable::Instance();
    for (size_t i = 0; i < rows.count; ++i) {
        const KOGMessageRow& r = rows.rows[i];
        if (r.transport == KOGTransport::Tcp)
            table.SetTcp(r.id, &KOGTcpEmit);
        else
            table.SetUdp(r.id, &KOGUdpEmit);
    }
}
