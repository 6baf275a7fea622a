#include "net/NetAddress.h"

#include <cctype>
#include <cstdio>

#include "net/NetReport.h"
#include "net/SocketErrorTexts.h"
#include "platform/Report.h"

namespace ONC {

NetAddress::NetAddress() {
    RebuildText();
}

NetAddress::NetAddress(const std::string& host, uint16_t port) {
    Set(host, port);
}

NetAddress::NetAddress(const SocketAddressV4& address) {
    Set(address);
}

void NetAddress::Set(const std::string& host, uint16_t port) {
    m_address = SocketAddressV4{};
    m_address.portNetwork = platform::HostToNetwork16(port);
    m_resolved = true;
    uint32_t address = 0;
    // The cast matters for bytes above 127: isalpha is undefined for the negative values a signed
    // char would pass.
    if (!host.empty() && std::isalpha(static_cast<unsigned char>(host[0]))) {
        int code = 0;
        if (platform::ResolveHostV4(host, &address, &code)) {
            m_address.addressNetwork = address;
        } else {
            platform::WriteDebugOutput(LookUpSocketError(SocketOperation::ResolveHost, code).text,
                                       platform::ReportLevel::Warning);
            m_resolved = false;
        }
    } else if (host == "255.255.255.255") {
        m_address.addressNetwork = platform::HostToNetwork32(platform::kBroadcastAddress);
    } else if (host.empty() || host == "0.0.0.0") {
        m_address.addressNetwork = 0;
    } else if (platform::ParseAddressV4(host, &address)) {
        m_address.addressNetwork = address;
    } else {
        platform::WriteDebugOutput("Unable to translate the string into a m_sockAddr.\n",
                                   platform::ReportLevel::Warning);
        m_resolved = false;
    }
    RebuildText();
}

void NetAddress::Set(const SocketAddressV4& address) {
    m_address = address;
    m_resolved = true;
    m_address.family = 2;
    for (uint8_t& b : m_address.zero) b = 0;
    RebuildText();
}

uint32_t NetAddress::AddressHostOrder() const {
    return platform::NetworkToHost32(m_address.addressNetwork);
}

uint16_t NetAddress::Port() const {
    return platform::NetworkToHost16(m_address.portNetwork);
}

void NetAddress::RebuildText() {
    const uint32_t a = AddressHostOrder();
    char text[32];
    std::snprintf(text, sizeof(text), "%i.%i.%i.%i:%i", static_cast<int>(a >> 24),
                  static_cast<int>((a >> 16) & 0xFF), static_cast<int>((a >> 8) & 0xFF),
                  static_cast<int>(a & 0xFF), static_cast<int>(Port()));
    m_text = text;
}

}  // namespace ONC
