#pragma once

// The UDP endpoint for peer traffic: every datagram sent carries one package with one message;
// every datagram received is unpacked at once and its messages go to the UDP emit callbacks, at
// most kDatagramsPerPoll datagrams per frame. Nothing is queued or kept between datagrams, and a
// datagram that does not frame correctly is dropped on its own: the next one is handled as if
// nothing had happened.

#include <cstdint>

#include "net/KOGBuffer.h"
#include "net/KOGMessage.h"
#include "net/NetAddress.h"
#include "net/PackageCodec.h"
#include "net/TcpConnection.h"

namespace ONC {

class UdpEndpoint : public NetEndpoint {
public:
    static constexpr uint32_t kReceiveBufferSize = 0x20000;
    // The most datagrams one frame's poll hands to the endpoints.
    static constexpr uint32_t kDatagramsPerPoll = 64;

    explicit UdpEndpoint(SocketEngine* engine);
    ~UdpEndpoint() override;

    virtual bool OnDatagram(const NetAddress& sender, KOGBuffer& received) = 0;

    EventSubscriberList& Subscribers() { return m_subscribers; }
    void ArmReceive();
    void CountReceived(uint32_t count) { m_bytesReceived += count; }

protected:
    uint8_t m_receiveBuffer[kReceiveBufferSize];
    EventSubscriberList m_subscribers;
};

class ClientUdpEndpoint final : public UdpEndpoint {
public:
    // Bound to 0.0.0.0 and the port (the own address stays 0.0.0.0:0).
    explicit ClientUdpEndpoint(uint16_t port, SocketEngine* engine = GetSocketEngine());
    // Bound to the address, which becomes the own address.
    explicit ClientUdpEndpoint(const NetAddress& address, SocketEngine* engine = GetSocketEngine());
    ~ClientUdpEndpoint() override;

    bool IsBound() const { return m_bound; }
    // One package with this one message, sent at once as one datagram.
    bool SendMessageTo(const NetAddress& target, const KOGMessage& message);
    bool OnDatagram(const NetAddress& sender, KOGBuffer& received) override;

    PackageCodec& Codec() { return m_codec; }
    // The port the socket is bound to (0 without a socket).
    uint16_t BoundPort() const;

private:
    void Open(const SocketAddressV4& bindAddress);

    KOGBuffer m_sendBuffer;
    PackageCodec m_codec;
    bool m_bound = false;
};

// The UDP driver is made with the first UDP endpoint.
void EnsureUdpFrameDriver();

}  // namespace ONC
