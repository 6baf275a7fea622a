/*
 * Exchanges messages as single datagrams, without the stream buffering of the TCP side. Once per
 * frame UdpFrameDriver copies arrived datagrams into a shared scratch buffer, hands them to the
 * owning endpoint's OnDatagram and posts that endpoint's next receive. Sending skips the frame
 * queue: SendMessageTo packs one message and passes it to the engine at once. Since a handler may
 * destroy its endpoint, a list of live endpoints is kept and consulted before the endpoint is used
 * again.
 */
#include "net/UdpEndpoint.h"

#include <string>
#include <vector>

#include "net/NetReport.h"
#include "platform/Report.h"

namespace ONC {

namespace {

// Shared by all UDP endpoints, so the contents last only until the next datagram or send. Incoming
// and outgoing are separate so that a handler can send a reply while it still reads the received
// bytes.
struct UdpScratch {
    KOGBuffer outgoing;
    KOGBuffer incoming;
    NetAddress sender;
};

std::vector<UdpEndpoint*>& LiveEndpoints() {
    static auto* live = new std::vector<UdpEndpoint*>;
    return *live;
}

// Compares addresses without following the pointer, so it can be asked about an endpoint that is
// already destroyed.
bool IsLive(UdpEndpoint* endpoint) {
    for (UdpEndpoint* e : LiveEndpoints())
        if (e == endpoint) return true;
    return false;
}

UdpScratch& Scratch() {
    static auto* scratch = new UdpScratch;
    return *scratch;
}

class UdpFrameDriver final : public FrameDriver {
public:
    void Run(int) override {
        SocketEngine* engine = GetSocketEngine();
        if (!engine) return;
        UdpScratch& scratch = Scratch();
        RecvFromEvent datagram;
        // Anyone who can reach the port can send: a flood costs each frame at most this many
        // datagrams, and what is left waits in the socket for the next frames.
        for (uint32_t taken = 0; taken < UdpEndpoint::kDatagramsPerPoll && engine->PopRecvFrom(&datagram);
             ++taken) {
            auto* endpoint = dynamic_cast<UdpEndpoint*>(NetEndpoint::FromOwner(datagram.owner));
            // Datagrams still queued for a closed endpoint are dropped, but they count towards the
            // limit of this frame.
            if (!endpoint || !endpoint->Context()) continue;
            scratch.sender.Set(datagram.sender);
            scratch.incoming.Clear();
            scratch.incoming.Append(datagram.buffer, static_cast<uint32_t>(datagram.count));
            endpoint->CountReceived(static_cast<uint32_t>(datagram.count));
            // The result is not used: a malformed datagram costs just itself, and the endpoint
            // goes on receiving.
            endpoint->OnDatagram(scratch.sender, scratch.incoming);
            // A handler may have closed the endpoint.
            if (IsLive(endpoint)) endpoint->ArmReceive();
        }
        SocketErrorEvent error;
        while (engine->PopUdpError(&error)) {
            platform::WriteConsoleOutput(std::string("udp error:") + error.text + "\n");
            if (auto* endpoint = dynamic_cast<UdpEndpoint*>(NetEndpoint::FromOwner(error.owner)))
                endpoint->Subscribers().Notify(0, endpoint);
        }
    }
};

}  // namespace

UdpEndpoint::UdpEndpoint(SocketEngine* engine) : NetEndpoint(engine) {
    // A failed bind is reported in the TCP error queue, which the TCP driver drains.
    EnsureTcpFrameDriver();
    EnsureUdpFrameDriver();
    LiveEndpoints().push_back(this);
}

// Leaving the live list here is what lets the driver notice that a handler destroyed the endpoint.
UdpEndpoint::~UdpEndpoint() {
    CloseContext();
    auto& live = LiveEndpoints();
    for (auto it = live.begin(); it != live.end(); ++it) {
        if (*it == this) {
            live.erase(it);
            break;
        }
    }
}

void UdpEndpoint::ArmReceive() {
    if (m_engine && m_context) m_engine->PostRecvFrom(m_context, m_receiveBuffer, kReceiveBufferSize);
}

ClientUdpEndpoint::ClientUdpEndpoint(uint16_t port, SocketEngine* engine) : UdpEndpoint(engine) {
    // Address 0 binds to all local interfaces. With port 0 the system picks a free port, which
    // BoundPort can then report; m_ownAddress is not set on this path.
    Open(platform::MakeSocketAddressV4(0, port));
}

ClientUdpEndpoint::ClientUdpEndpoint(const NetAddress& address, SocketEngine* engine) : UdpEndpoint(engine) {
    m_ownAddress = address;
    Open(address.SocketAddress());
}

ClientUdpEndpoint::~ClientUdpEndpoint() {
    CloseContext();
}

// Stops at the first step that fails. After a failed bind the socket stays open with m_bound false
// and no receive posted, until the TCP driver reads the queued error and closes the endpoint.
void ClientUdpEndpoint::Open(const SocketAddressV4& bindAddress) {
    if (!m_engine) return;
    m_context = m_engine->CreateUdpSocket(AsOwner());
    if (!m_context) return;
    m_bound = m_engine->Bind(m_context, bindAddress);
    if (m_bound) ArmReceive();
}

// Asks the engine for the actual port, in host byte order; 0 means there is no socket or the query
// failed.
uint16_t ClientUdpEndpoint::BoundPort() const {
    SocketAddressV4 address;
    if (!m_engine || !m_context || !m_engine->GetLocalAddress(m_context, &address)) return 0;
    return platform::NetworkToHost16(address.portNetwork);
}

bool ClientUdpEndpoint::SendMessageTo(const NetAddress& target, const KOGMessage& message) {
    UdpScratch& scratch = Scratch();
    // Cleared for each message so that a datagram carries one package, and nothing is left over
    // from an earlier send that failed.
    m_sendBuffer.Clear();
    scratch.outgoing.Clear();
    uint8_t header[kMessageHeaderSize];
    message.Header().Write(header);
    scratch.outgoing.Append(header, kMessageHeaderSize);
    scratch.outgoing.Append(message.Body().Data(), message.BodyLength());
    m_codec.Pack(m_sendBuffer, scratch.outgoing);
    m_bytesSent += m_sendBuffer.Length();
    return m_engine && m_context &&
           m_engine->SendTo(m_context, target.SocketAddress(), m_sendBuffer.Data(), m_sendBuffer.Length());
}

bool ClientUdpEndpoint::OnDatagram(const NetAddress& sender, KOGBuffer& received) {
    uint32_t position = 0;
    // Parses the packages of one datagram in turn. A remainder of 7 bytes or less ends the loop
    // and counts as success.
    while (received.Length() - position > 7) {
        if (PackageCodec::CheckPackageHeader(received, position) != RESULT_OK) return false;
        // A later datagram does not continue this one, so an incomplete package is dropped instead
        // of being kept as KeepRemainder does for TCP.
        if (PackageCodec::IsPackageIncomplete(received, position)) return true;
        if (m_codec.UnpackUdp(received, position, this, sender) != RESULT_OK) return false;
    }
    return true;
}

void EnsureUdpFrameDriver() {
    // Lives until the process ends.
    static FrameDriver* driver = new UdpFrameDriver;
    (void)driver;
}

}  // namespace ONC
