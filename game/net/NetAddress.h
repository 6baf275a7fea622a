#pragma once

// An IPv4 address and port with its "a.b.c.d:port" text.

#include <cstdint>
#include <string>

#include "platform/Socket.h"

namespace ONC {

using SocketAddressV4 = platform::SocketAddressV4;

class NetAddress {
public:
    // 0.0.0.0 port 0.
    NetAddress();
    // A host text that starts with a letter is looked up as a name (IPv4); "255.255.255.255"
    // is the broadcast address; an empty text and "0.0.0.0" are 0.0.0.0; any other text is
    // read as a dotted address. A name or text that cannot be turned into an address leaves
    // 0.0.0.0, writes a debug text and makes the address unresolved.
    NetAddress(const std::string& host, uint16_t port);
    explicit NetAddress(const SocketAddressV4& address);

    void Set(const std::string& host, uint16_t port);
    void Set(const SocketAddressV4& address);

    const std::string& Text() const { return m_text; }
    // False when the host text of the last Set named no address (a name that does not resolve,
    // a text that is no dotted address).
    bool IsResolved() const { return m_resolved; }
    // An address a connection can be made to: resolved, and not 0.0.0.0 (which would reach
    // whatever listens on this machine).
    bool IsConnectable() const { return m_resolved && m_address.addressNetwork != 0; }
    const SocketAddressV4& SocketAddress() const { return m_address; }
    uint32_t AddressHostOrder() const;
    uint16_t Port() const;

    bool operator==(const NetAddress& other) const {
        return m_address.addressNetwork == other.m_address.addressNetwork &&
               m_address.portNetwork == other.m_address.portNetwork;
    }
    bool operator!=(const NetAddress& other) const { return !(*this == other); }

private:
    void RebuildText();

    std::string m_text;
    SocketAddressV4 m_address;
    bool m_resolved = true;
};

}  // namespace ONC
