#pragma once

// What the client needs of the network core: the TCP connection to the current server, the
// UDP endpoint, the per-frame poll and the connection status, and the performance counter.
// The game's port runs over the network core; tests drive the client through their own.

#include <cstdint>
#include <string>
#include <string_view>

// An IPv4 address (host byte order) and port.
struct KOGAddress {
    uint32_t ip = 0;
    uint16_t port = 0;

    // From a host text of at most `maxLength` bytes (it need not be terminated inside them):
    // dotted text or a host name; a text that does not resolve gives 0.0.0.0.
    static KOGAddress FromHost(const char* host, size_t maxLength, uint16_t port);
    // "%i.%i.%i.%i:%i"
    std::string Text() const;
    // "%i.%i.%i.%i"
    std::string HostText() const;
    bool operator==(const KOGAddress& o) const { return ip == o.ip && port == o.port; }
    bool operator!=(const KOGAddress& o) const { return !(*this == o); }
};

// Connection status read by the client's tick.
enum KOGNetStatus : int {
    KOG_STATUS_NONE = 0,
    KOG_STATUS_CONNECTED = 1,
    KOG_STATUS_CLOSED = 2,
    KOG_STATUS_CONNECT_FAILED = 3,
    KOG_STATUS_BROKEN = 4,
    KOG_STATUS_SILENT = 5,  // the server stayed silent past the answer bound
};

class KOGNetPort {
public:
    virtual ~KOGNetPort() = default;
    virtual void SetServerAddress(const char* host, uint16_t port) = 0;
    virtual bool Connect() = 0;
    virtual uint32_t GetConnectError() = 0;
    virtual void CloseTcp() = 0;
    virtual bool OpenUdp(uint16_t port) = 0;
    // The port the open UDP endpoint is bound to; 0 without one.
    virtual uint16_t UdpBoundPort() { return 0; }
    virtual void CloseUdp() = 0;
    // Queues a message on the TCP connection; dropped without one.
    virtual void Send(uint16_t id, const uint8_t* body, uint32_t length) = 0;
    virtual void SendUdp(const KOGAddress& to, uint16_t id, const uint8_t* body, uint32_t length) = 0;
    // Flushes, receives and dispatches (every handler runs inside).
    virtual void Poll() = 0;
    // Waits up to `milliseconds` for something Poll would receive, and takes nothing; true when
    // it is there. A port that cannot tell answers false at once.
    virtual bool WaitForTraffic(int milliseconds) {
        (void)milliseconds;
        return false;
    }
    virtual int GetStatus() = 0;
    virtual void ClearStatus() = 0;
    virtual uint64_t Counter() = 0;
    virtual uint64_t Frequency() = 0;
    // The first address of the local host as dotted text.
    virtual std::string LocalHostText() { return "127.0.0.1"; }
};

// The connection a message arrived on, for answers given at once.
class KOGReplyPath {
public:
    virtual ~KOGReplyPath() = default;
    virtual void Queue(uint16_t id, const uint8_t* body, uint32_t length) = 0;
    // Both package sequence numbers restart at 1 after the next flush.
    virtual void MarkSequenceReset() = 0;
};

// Reports a message that was dropped (bad body) or a diagnostic of the network library: a
// warning on the debug output of the platform's report path (cut at 1,023 characters).
void KOGReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
