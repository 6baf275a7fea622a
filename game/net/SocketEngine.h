#pragma once

// The socket layer of the network library: one interface, three engines. The client-mode engine
// (non-blocking sockets polled with a zero time-out) is the one the game selects; the two
// server-mode engines serve listening sockets for programs that accept many connections.
//
// Completed work is reported as event records in queues that the caller drains once per frame;
// every event carries the owner pointer given when the socket was created. A socket reports at
// most one error in its life. Closing a socket drops the events still queued for its owner, so
// an owner that closed its socket never sees an event again.

#include <algorithm>
#include <cstdint>
#include <deque>

#include "net/SocketErrorTexts.h"
#include "platform/Socket.h"

namespace ONC {

using SocketAddressV4 = platform::SocketAddressV4;

// Error categories of SocketErrorEvent.
enum SocketErrorCategory : int32_t {
    kSocketErrorBroken = 0,         // the connection is broken
    kSocketErrorConnectFailed = 1,  // the connect failed
    kSocketErrorAddress = 3,        // address in use or not bound
    kSocketErrorListen = 4,         // listening failed
    kSocketErrorSetUp = 6,          // the socket cannot be set up
};

// One socket of an engine. Engines allocate and own contexts; callers hold pointers between
// creation and CloseSocket.
struct SocketContext {
    platform::SocketHandle socket = platform::kInvalidSocket;
    SocketContext* self = nullptr;  // the context itself while open, null once closed
    void* owner = nullptr;
    uint32_t armedLength = 0;
    uint8_t* armedBuffer = nullptr;
    int32_t lastCount = 0;
    bool reported = false;
    virtual ~SocketContext() = default;
};

struct ConnectEvent {
    SocketAddressV4 peer;
    void* owner = nullptr;
};

struct RecvEvent {
    uint8_t* buffer = nullptr;
    int32_t count = 0;
    void* owner = nullptr;
};

struct RecvFromEvent {
    SocketAddressV4 sender;
    uint8_t* buffer = nullptr;
    int32_t count = 0;
    void* owner = nullptr;
};

struct SocketErrorEvent {
    int32_t category = 0;
    const char* text = "";
    void* owner = nullptr;  // null when the error is not tied to an open socket
};

struct AcceptEvent {
    SocketContext* context = nullptr;
    SocketAddressV4 remote;
    SocketAddressV4 local;
    void* owner = nullptr;  // owner of the listening socket
};

// What a socket handed to another holder is made from (a second handle on the socket).
struct SocketProtocolInfo {
    platform::SocketHandle socket = platform::kInvalidSocket;
};

class SocketEngine {
public:
    virtual bool Bind(SocketContext* context, const SocketAddressV4& address) = 0;
    virtual SocketContext* CreateSocket(void* owner) = 0;
    virtual SocketContext* CreateTcpSocket(void* owner) = 0;
    virtual SocketContext* CreateTcpSocketFrom(void* owner, const SocketProtocolInfo& info) = 0;
    virtual SocketContext* CreateUdpSocket(void* owner) = 0;
    virtual void CloseSocket(SocketContext* context, bool graceful) = 0;
    virtual bool SetRecvBufferSize(SocketContext* context, int bytes) = 0;
    // The socket's buffer sizes; -1 (reported on the output) when they cannot be read.
    virtual int GetRecvBufferSize(SocketContext* context);
    virtual bool SetSendBufferSize(SocketContext* context, int bytes) = 0;
    virtual int GetSendBufferSize(SocketContext* context);
    // The host's first IPv4 address (network order); false when there is none.
    virtual bool GetLocalHostAddress(uint32_t* addressNetwork);
    // Returns the number of undelivered events.
    virtual int Poll(int timeoutMs) = 0;
    virtual bool Listen(SocketContext* context) = 0;
    virtual bool GetLocalAddress(SocketContext* context, SocketAddressV4* address);
    virtual bool PopAccept(AcceptEvent* event) = 0;
    virtual bool PopConnect(ConnectEvent* event) = 0;
    virtual bool PopTcpError(SocketErrorEvent* event) = 0;
    virtual bool PopUdpError(SocketErrorEvent* event) = 0;
    virtual bool PopRecv(RecvEvent* event) = 0;
    virtual bool PopRecvFrom(RecvFromEvent* event) = 0;
    virtual bool Accept(SocketContext* listener, SocketContext* prepared) = 0;
    virtual bool Connect(SocketContext* context, const SocketAddressV4& address) = 0;
    // Arms one receive into caller-owned memory that must live until it completes or the
    // socket is closed.
    virtual void PostRecv(SocketContext* context, uint8_t* buffer, uint32_t length) = 0;
    virtual void PostRecvFrom(SocketContext* context, uint8_t* buffer, uint32_t length) = 0;
    // True when the system took bytes of the block; *taken (when given) says how many, which on
    // a full socket buffer may be fewer than length: the caller keeps the rest and sends it
    // first next time. False when nothing was taken.
    virtual bool Send(SocketContext* context, const uint8_t* data, uint32_t length,
                      uint32_t* taken = nullptr) = 0;
    virtual bool SendTo(SocketContext* context, const SocketAddressV4& address, const uint8_t* data,
                        uint32_t length) = 0;
    // Reports the socket broken as a send that failed with the system's `code` does: one error
    // event of category 0 with the send text of the code (still at most one error per socket).
    virtual void ReportSendFailure(SocketContext* context, int code) = 0;
    virtual int LastCreateError() = 0;
    virtual bool DuplicateSocket(SocketContext* context, int processId, SocketProtocolInfo* info) = 0;
    virtual ~SocketEngine() = default;

protected:
    // A context is open from its creation until CloseSocket.
    static bool IsOpen(const SocketContext* context) { return context && context->self == context; }
    // The text of a failure of `operation` with `code` for the error queue, or null when its
    // table only traces it: the trace then has gone to the debug output already.
    static const char* QueuedFailureText(SocketOperation operation, int code);
    // The text of the last socket error for a failure of `operation` that is queued in any case.
    static const char* LastFailureText(SocketOperation operation);
    // Makes a new TCP socket non-blocking and without send delay; a step that fails gives its
    // text to `fail` and the next is tried all the same.
    template <typename Fail>
    static void SetUpTcpSocket(platform::SocketHandle s, Fail&& fail) {
        if (!platform::SetNonBlocking(s)) fail(LastFailureText(SocketOperation::NonBlocking));
        if (!platform::SetSocketOption(s, platform::SocketOption::NoDelay, 1))
            fail(LastFailureText(SocketOperation::SocketOption));
    }
    // Removes the events of `owner` from a queue, keeping the order of the rest; returns how
    // many went.
    template <typename Event>
    static int EraseEventsOf(std::deque<Event>& queue, const void* owner) {
        const auto kept =
            std::remove_if(queue.begin(), queue.end(), [owner](const Event& e) { return e.owner == owner; });
        const int removed = static_cast<int>(queue.end() - kept);
        queue.erase(kept, queue.end());
        return removed;
    }
};

inline constexpr int kServerMode = 1;
inline constexpr int kClientMode = 2;  // CNB_CLIENT_MODE

// Selects the process's engine by mode (2: client mode; 1: server mode, the flag choosing the
// event-select engine when non-zero, the completion engine when zero). Selecting a mode whose
// engine exists gives that engine. Returns the current engine.
SocketEngine* SelectSocketEngine(int mode, int flag);
SocketEngine* GetSocketEngine();
int SelectedSocketMode();
// Destroys the current engine.
void ReleaseSocketEngine();

}  // namespace ONC
