#include "net/KOGNetPort.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

// The library's own report paths (beside the network core's adapter).
void KOGDefaultReportSink(const char* text);
void KOGDefaultReportBox(const char* text);

namespace {
KOGReportSink g_ReportSink = nullptr;
}  // namespace

void KOGSetReportSink(KOGReportSink sink) {
    g_ReportSink = sink;
}

void KOGReport(const char* format, ...) {
    char line[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    if (g_ReportSink)
        if (g_ReportSink)
            g_ReportSink(line);
        else
            KOGDefaultReportSink(line);
    else
        KOGDefaultReportSink(line);
}

KOGAddress KOGAddress::FromHost(const char* host, size_t maxLength, uint16_t port) {
    KOGAddress a;
    a.port = port;
    if (!host) return a;
    char text[256];
    size_t n = 0;
    while (n < maxLength && n + 1 < sizeof text && host[n]) {
        text[n] = host[n];
        ++n;
    }
    text[n] = 0;
    in_addr in{};
    if (inet_pton(AF_INET, text, &in) == 1) {
        a.ip = ntohl(in.s_addr);
        return a;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* res = nullptr;
    if (n && getaddrinfo(text, nullptr, &hints, &res) == 0 && res) {
        a.ip = ntohl(reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr);
        freeaddrinfo(res);
    }
    return a;
}

std::string KOGAddress::HostText() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%i.%i.%i.%i", int(ip >> 24), int(ip >> 16 & 255), int(ip >> 8 & 255),
                  int(ip & 255));
    return buf;
}

std::string KOGAddress::Text() const {
    return HostText() + ":" + std::to_string(port);
}

void KOGReportBox(const char* text) {
    if (g_ReportSink)
        KOGReport("OrvoNet Client ERROR: %s", text);
    else
        KOGDefaultReportBox(text);
}
