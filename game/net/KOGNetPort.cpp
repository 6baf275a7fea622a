/*
 * Writes formatted diagnostics to the debug output and converts between host texts and IPv4
 * addresses kept in host byte order.
 */
#include "net/KOGNetPort.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "net/NetReport.h"
#include "platform/Report.h"
#include "platform/Socket.h"

void KOGReport(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const std::optional<std::string> line = platform::FormatBounded(1024, format, ap);
    va_end(ap);
    // Each report is a line of its own in the debug output, whatever the caller's format ends with.
    std::string text = line.value_or(std::string());
    if (text.empty() || text.back() != '\n') text += '\n';
    platform::WriteDebugOutput(text, platform::ReportLevel::Warning);
}

KOGAddress KOGAddress::FromHost(const char* host, size_t maxLength, uint16_t port) {
    KOGAddress a;
    a.port = port;
    if (!host) return a;
    char text[256];
    size_t n = 0;
    // The bound is tested before host[n] is read, so an unterminated text is not overrun; anything
    // past 255 bytes is cut.
    while (n < maxLength && n + 1 < sizeof text && host[n]) {
        text[n] = host[n];
        ++n;
    }
    text[n] = 0;
    uint32_t network = 0;
    if (platform::ParseAddressV4(text, &network)) {
        a.ip = platform::NetworkToHost32(network);
        return a;
    }
    int error = 0;
    // A name lookup is tried only when the text is not a dotted address, and not for an empty one.
    if (n && platform::ResolveHostV4(text, &network, &error)) a.ip = platform::NetworkToHost32(network);
    return a;
}

std::string KOGAddress::HostText() const {
    char buf[32];
    // The top byte comes first: 0x7F000001 gives 127.0.0.1.
    std::snprintf(buf, sizeof buf, "%i.%i.%i.%i", int(ip >> 24), int(ip >> 16 & 255), int(ip >> 8 & 255),
                  int(ip & 255));
    return buf;
}

std::string KOGAddress::Text() const {
    return HostText() + ":" + std::to_string(port);
}
