#pragma once

// Routing of received messages by id. Two tables, one for messages from the servers (TCP) and
// one for messages from the peers of a room (UDP); the id spaces are separate. Each registered
// message has an emit callback that reads its body and calls one handler of the client object.
//
// Registering a message (once, by a function-local static of an init function):
//     void EmitBuyItemOk(const uint8_t* body, uint32_t length, ONC::ClientConnection* connection,
//                        const ONC::MessageHeader& header, uint32_t size);
//     static ONC::TcpMessageEmitAutoInit s_buyItemOk(0x8003, &EmitBuyItemOk);
//
// A callback gets the body (inflated when it arrived deflated), its length, the connection or
// endpoint it arrived on (replies are queued there), the message header and the message size.
// It must read the body through ONC::BodyReader (KOGMessage.h) or check the length itself: a
// body shorter than its layout is dropped, never read past its end.

#include <cstdint>

#include "net/KOGMessage.h"

namespace ONC {

class ClientConnection;
class ClientUdpEndpoint;
class NetAddress;

using TcpEmitCallback = void (*)(const uint8_t* body, uint32_t bodyLength, ClientConnection* connection,
                                 const MessageHeader& header, uint32_t size);
using UdpEmitCallback = void (*)(const uint8_t* body, uint32_t bodyLength, ClientUdpEndpoint* endpoint,
                                 const NetAddress& sender, const MessageHeader& header, uint32_t size);

// Id 0xFFFF has no entry and is always unregistered.
inline constexpr uint32_t kDispatchTableSize = 0xFFFF;

class MessageDispatchTable {
public:
    static MessageDispatchTable& Instance();

    TcpEmitCallback Tcp(uint16_t id) const { return id < kDispatchTableSize ? m_tcp[id] : nullptr; }
    UdpEmitCallback Udp(uint16_t id) const { return id < kDispatchTableSize ? m_udp[id] : nullptr; }
    // Sets an entry; returns the one it replaces. Id 0xFFFF is ignored.
    TcpEmitCallback SetTcp(uint16_t id, TcpEmitCallback callback);
    UdpEmitCallback SetUdp(uint16_t id, UdpEmitCallback callback);

private:
    MessageDispatchTable();

    TcpEmitCallback m_tcp[kDispatchTableSize];
    UdpEmitCallback m_udp[kDispatchTableSize];
};

// Registration objects: the constructor enters the callback under its id; the destructor leaves
// the entry as it is (entries live until exit).
class TcpMessageEmitAutoInit {
public:
    TcpMessageEmitAutoInit(uint16_t id, TcpEmitCallback callback);
    virtual ~TcpMessageEmitAutoInit() = default;
};

class UdpMessageEmitAutoInit {
public:
    UdpMessageEmitAutoInit(uint16_t id, UdpEmitCallback callback);
    virtual ~UdpMessageEmitAutoInit() = default;
};

// For messages the client accepts and ignores.
void NoOpTcpEmit(const uint8_t* body, uint32_t bodyLength, ClientConnection* connection,
                 const MessageHeader& header, uint32_t size);
void NoOpUdpEmit(const uint8_t* body, uint32_t bodyLength, ClientUdpEndpoint* endpoint,
                 const NetAddress& sender, const MessageHeader& header, uint32_t size);

// One object of T per process, reachable by the emit callbacks: the constructor records the
// object, the destructor clears the record.
template <typename T>
class Singleton {
public:
    static T* GetSingletonPtr() { return s_instance; }

protected:
    Singleton() { s_instance = static_cast<T*>(this); }
    ~Singleton() { s_instance = nullptr; }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline T* s_instance = nullptr;
};

}  // namespace ONC
