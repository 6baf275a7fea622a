/*
 * Maps message ids to TCP and UDP callbacks in one table shared by the whole process. Constructing
 * an auto-init object registers its callback, and the table is created on first use, so such
 * objects can register during static initialisation in whatever order they run. Registering an id
 * again replaces its callback.
 */
#include "net/MessageDispatch.h"

namespace ONC {

MessageDispatchTable::MessageDispatchTable() {
    for (uint32_t i = 0; i < kDispatchTableSize; ++i) {
        m_tcp[i] = nullptr;
        m_udp[i] = nullptr;
    }
}

MessageDispatchTable& MessageDispatchTable::Instance() {
    // Never destroyed: registration objects and late messages may outlive static destruction.
    static MessageDispatchTable* table = new MessageDispatchTable;
    return *table;
}

// Null comes back both for an id past the table and for an entry that was empty, so it does not
// tell the two apart.
TcpEmitCallback MessageDispatchTable::SetTcp(uint16_t id, TcpEmitCallback callback) {
    if (id >= kDispatchTableSize) return nullptr;
    TcpEmitCallback previous = m_tcp[id];
    m_tcp[id] = callback;
    return previous;
}

UdpEmitCallback MessageDispatchTable::SetUdp(uint16_t id, UdpEmitCallback callback) {
    if (id >= kDispatchTableSize) return nullptr;
    UdpEmitCallback previous = m_udp[id];
    m_udp[id] = callback;
    return previous;
}

TcpMessageEmitAutoInit::TcpMessageEmitAutoInit(uint16_t id, TcpEmitCallback callback) {
    MessageDispatchTable::Instance().SetTcp(id, callback);
}

UdpMessageEmitAutoInit::UdpMessageEmitAutoInit(uint16_t id, UdpEmitCallback callback) {
    MessageDispatchTable::Instance().SetUdp(id, callback);
}

void NoOpTcpEmit(const uint8_t*, uint32_t, ClientConnection*, const MessageHeader&, uint32_t) {}

void NoOpUdpEmit(const uint8_t*, uint32_t, ClientUdpEndpoint*, const NetAddress&, const MessageHeader&,
                 uint32_t) {}

}  // namespace ONC
