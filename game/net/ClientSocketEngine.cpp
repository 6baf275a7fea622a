/*
 * Runs the client's sockets by polling on the calling thread and turns what happens into queued
 * events that the owners pop. Receiving is one-shot: PostRecv or PostRecvFrom arms a socket with
 * the owner's buffer, a poll reads into it, queues an event and disarms the socket, and the owner
 * must post again to get more. Connect alone loops until its outcome is known. m_undelivered
 * counts queued connect and receive events, so each push, pop and erase of those has to adjust it.
 * Closing a socket withdraws everything queued for its owner.
 */
#include "net/ClientSocketEngine.h"

#include <string>
#include <vector>

#include "net/NetReport.h"
#include "net/SocketErrorTexts.h"
#include "platform/Clock.h"
#include "platform/Report.h"

namespace ONC {

namespace {

// At most this many sockets take part in one readiness poll.
constexpr size_t kMaxPollSockets = 512;
// Connect tests its deadline after each wait of this length, so a time-out of 10000 ms takes about
// 1000 rounds and overshoots by roughly one step at most.
constexpr int kConnectWaitStepMs = 10;
constexpr int kUdpReceiveBufferSize = 245760;

long long NowMs() {
    return platform::NowMilliseconds();
}

}  // namespace

ClientSocketEngine* ClientSocketEngine::s_instance = nullptr;

ClientSocketEngine* ClientSocketEngine::Acquire() {
    if (!s_instance) s_instance = new ClientSocketEngine;
    return s_instance;
}

ClientSocketEngine::ClientSocketEngine() = default;

// Sockets still open are closed here and their contexts die with the map. Clearing s_instance lets
// a later Acquire build a new engine instead of returning a dead one.
ClientSocketEngine::~ClientSocketEngine() {
    for (auto& entry : m_sockets) platform::CloseSocketHandle(entry.first);
    if (s_instance == this) s_instance = nullptr;
}

// A socket's first error is queued and marks the context as reported; later ones are dropped while
// the mark stands, so one broken connection does not flood its owner. Errors without a context
// have no owner and are not filtered.
void ClientSocketEngine::QueueError(std::deque<SocketErrorEvent>& queue, int category, const char* text,
                                    SocketContext* context) {
    if (context) {
        if (!IsOpen(context) || context->reported) return;
        context->reported = true;
        queue.push_back(SocketErrorEvent{category, text, context->owner});
        return;
    }
    queue.push_back(SocketErrorEvent{category, text, nullptr});
}

SocketContext* ClientSocketEngine::CreateTcpSocket(void* owner) {
    m_lastCreateError = 0;
    const platform::SocketHandle s = platform::OpenTcpSocket();
    if (s == platform::kInvalidSocket) {
        // The code is stored before anything else runs, because a later system call could replace
        // it; LastCreateError hands it out.
        m_lastCreateError = platform::LastSocketError();
        QueueSetUpFailure(m_tcpErrors, QueuedFailureText(SocketOperation::CreateTcp, m_lastCreateError));
        return nullptr;
    }
    SetUpTcpSocket(s, [this](const char* text) { QueueSetUpFailure(m_tcpErrors, text); });
    return Adopt(s, owner);
}

SocketContext* ClientSocketEngine::CreateUdpSocket(void* owner) {
    const platform::SocketHandle s = platform::OpenUdpSocket();
    if (s == platform::kInvalidSocket) {
        QueueSetUpFailure(m_udpErrors,
                          QueuedFailureText(SocketOperation::CreateUdp, platform::LastSocketError()));
        return nullptr;
    }
    platform::SetSocketOption(s, platform::SocketOption::ReceiveBuffer, kUdpReceiveBufferSize);
    if (!platform::SetSocketOption(s, platform::SocketOption::Broadcast, 1)) {
        // The failure text is fetched before the close, which could overwrite the system's last
        // error.
        QueueSetUpFailure(m_udpErrors, LastFailureText(SocketOperation::SocketOption));
        platform::CloseSocketHandle(s);
        return nullptr;
    }
    if (!platform::SetNonBlocking(s))
        QueueSetUpFailure(m_udpErrors, LastFailureText(SocketOperation::NonBlocking));
    return Adopt(s, owner);
}

// The map owns the context and callers get a plain pointer. It stays valid while other sockets
// come and go, since the object is on the heap, and ends when CloseSocket erases the entry.
SocketContext* ClientSocketEngine::Adopt(platform::SocketHandle s, void* owner) {
    auto context = std::make_unique<SocketContext>();
    context->socket = s;
    context->owner = owner;
    context->self = context.get();
    return (m_sockets[s] = std::move(context)).get();
}

void ClientSocketEngine::QueueSetUpFailure(std::deque<SocketErrorEvent>& queue, const char* text) {
    if (text) QueueError(queue, kSocketErrorSetUp, text, nullptr);
}

bool ClientSocketEngine::Bind(SocketContext* context, const SocketAddressV4& address) {
    if (!IsOpen(context)) return false;
    if (platform::BindSocket(context->socket, address)) return true;
    if (const char* text = QueuedFailureText(SocketOperation::Bind, platform::LastSocketError()))
        QueueError(m_tcpErrors, kSocketErrorAddress, text, context);
    return false;
}

bool ClientSocketEngine::Listen(SocketContext* context) {
    if (!IsOpen(context)) return false;
    if (platform::ListenSocket(context->socket, 256)) return true;
    const SocketErrorText e = LookUpSocketError(SocketOperation::Listen, platform::LastSocketError());
    if (e.handling == kSocketErrorTraced)
        platform::WriteDebugOutput(e.text, platform::ReportLevel::Warning);
    else
        QueueError(m_tcpErrors, e.handling, e.text, context);
    return false;
}

// True means that the attempt ran to an outcome, not that it succeeded: a refusal or time-out
// found while waiting also returns true and appears as a queued error. False is for a context that
// is not open or an attempt that failed at the start.
bool ClientSocketEngine::Connect(SocketContext* context, const SocketAddressV4& address) {
    if (!IsOpen(context)) return false;
    const int rc = platform::StartConnect(context->socket, address);
    if (rc != 0 && rc != platform::kSocketErrorWouldBlock) {
        if (const char* text = QueuedFailureText(SocketOperation::Connect, rc))
            QueueError(m_tcpErrors, kSocketErrorConnectFailed, text, context);
        return false;
    }
    // An attempt that succeeds at once (rc 0) is registered as well, so that ConnectPoll queues
    // its connect event like that of a slower one.
    m_pendingConnects[context->socket] = PendingConnect{context, NowMs() + m_connectTimeoutMs};
    ++m_connectsInProgress;
    // Waits for the outcome; the connect time-out bounds the wait even when no answer comes.
    const platform::SocketHandle s = context->socket;
    while (m_pendingConnects.count(s) != 0) ConnectPoll(kConnectWaitStepMs);
    return true;
}

// The wait applies to each pending socket in turn, not to the whole call. The result is true for a
// failed outcome too.
bool ClientSocketEngine::ConnectPoll(int waitMs) {
    if (m_pendingConnects.empty()) return false;
    bool any = false;
    std::vector<platform::SocketHandle> done;
    for (auto& entry : m_pendingConnects) {
        SocketContext* context = entry.second.context;
        int outcome = 0;
        bool known = platform::PollConnectOutcome(entry.first, waitMs, &outcome);
        // The deadline counts only when no outcome is known, so an answer that arrives in the last
        // step still wins over the time-out.
        if (!known && NowMs() >= entry.second.deadlineMs) {
            known = true;
            outcome = platform::kSocketErrorTimedOut;
        }
        if (!known) continue;
        done.push_back(entry.first);
        any = true;
        if (outcome == 0) {
            ConnectEvent event;
            platform::GetPeerSocketAddress(entry.first, &event.peer);
            event.owner = context->owner;
            m_connectEvents.push_back(event);
            ++m_undelivered;
        } else {
            QueueError(m_tcpErrors, kSocketErrorConnectFailed,
                       LookUpSocketError(SocketOperation::ConnectOutcome, outcome).text, context);
        }
    }
    // Finished entries are erased after the loop, since erasing inside it would invalidate the
    // iterator in use.
    for (platform::SocketHandle s : done) m_pendingConnects.erase(s);
    return any;
}

// Fills two parallel lists: index i in m_pollEntries and in m_pollContexts means the same socket.
// They are shared by all polls, so a caller must finish with them before another poll starts.
bool ClientSocketEngine::PollArmed(const std::map<platform::SocketHandle, SocketContext*>& armed) {
    if (armed.empty()) return false;
    m_pollEntries.clear();
    m_pollContexts.clear();
    for (const auto& entry : armed) {
        if (m_pollEntries.size() == kMaxPollSockets) break;
        platform::SocketPollEntry e;
        e.handle = entry.first;
        e.wantRead = true;
        m_pollEntries.push_back(e);
        m_pollContexts.push_back(entry.second);
    }
    return platform::PollSockets(m_pollEntries.data(), m_pollEntries.size(), 0) > 0;
}

bool ClientSocketEngine::ReceivePoll() {
    if (!PollArmed(m_receiveArmed)) return false;
    const std::vector<platform::SocketPollEntry>& entries = m_pollEntries;
    const std::vector<SocketContext*>& contexts = m_pollContexts;
    bool any = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        SocketContext* context = contexts[i];
        if (entries[i].exception) {
            QueueError(m_tcpErrors, kSocketErrorBroken, kReceiveSocketErrorText, context);
            m_receiveArmed.erase(entries[i].handle);
            continue;
        }
        // A zero-length buffer is skipped because a receive of 0 bytes returns 0, which the code
        // below takes for a connection closed by the peer.
        if (!entries[i].readable || !IsOpen(context) || context->armedLength == 0) continue;
        const int64_t n =
            platform::ReceiveOnSocket(context->socket, context->armedBuffer, context->armedLength);
        context->lastCount = static_cast<int32_t>(n);
        if (n > 0) {
            m_recvEvents.push_back(RecvEvent{context->armedBuffer, static_cast<int32_t>(n), context->owner});
            ++m_undelivered;
            any = true;
        } else if (n == 0) {
            QueueError(m_tcpErrors, kSocketErrorBroken, kSocketClosedText, context);
        } else {
            const SocketErrorText e =
                LookUpSocketError(SocketOperation::Receive, platform::LastSocketError());
            if (e.handling == kSocketErrorTraced) {
                // Nothing was there after all: the receive stays armed for the next poll.
                platform::WriteDebugOutput(e.text, platform::ReportLevel::Warning);
                continue;
            }
            QueueError(m_tcpErrors, kSocketErrorBroken, e.text, context);
        }
        // Disarming keeps the next poll from writing over bytes the owner has not taken yet, and
        // from reporting a closed or failed socket again. The loop walks the poll lists, not this
        // map, so erasing here is harmless to it.
        m_receiveArmed.erase(entries[i].handle);
    }
    return any;
}

bool ClientSocketEngine::DatagramPoll() {
    if (!PollArmed(m_datagramArmed)) return false;
    const std::vector<platform::SocketPollEntry>& entries = m_pollEntries;
    const std::vector<SocketContext*>& contexts = m_pollContexts;
    bool any = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        SocketContext* context = contexts[i];
        if (!entries[i].readable || !IsOpen(context)) continue;
        RecvFromEvent event;
        bool truncated = false;
        const int64_t n = platform::ReceiveFromSocket(context->socket, context->armedBuffer,
                                                      context->armedLength, &event.sender, &truncated);
        context->lastCount = static_cast<int32_t>(n);
        // Empty, failed and oversized datagrams are lost without a report; the socket stays armed.
        if (n <= 0 || truncated) continue;
        event.buffer = context->armedBuffer;
        event.count = static_cast<int32_t>(n);
        event.owner = context->owner;
        m_recvFromEvents.push_back(event);
        ++m_undelivered;
        any = true;
        // Only a datagram that was delivered disarms the socket; its buffer then belongs to the
        // owner until the next PostRecvFrom.
        m_datagramArmed.erase(entries[i].handle);
    }
    return any;
}

bool ClientSocketEngine::WaitForTraffic(int timeoutMs) {
    // A connection made since the last poll is armed for its first receive by the next one.
    if (!m_connectEvents.empty()) return true;
    // Both kinds of armed socket share one list here. The contexts list is not filled, as only the
    // number of ready sockets matters and nothing is read.
    m_pollEntries.clear();
    for (const auto* armed : {&m_receiveArmed, &m_datagramArmed})
        for (const auto& entry : *armed) {
            // A receive with no room left would stay readable without being taken.
            if (m_pollEntries.size() == kMaxPollSockets || !IsOpen(entry.second) ||
                entry.second->armedLength == 0)
                continue;
            platform::SocketPollEntry e;
            e.handle = entry.first;
            e.wantRead = true;
            m_pollEntries.push_back(e);
        }
    if (m_pollEntries.empty()) return false;
    return platform::PollSockets(m_pollEntries.data(), m_pollEntries.size(), timeoutMs) > 0;
}

void ClientSocketEngine::RunPolls() {
    ConnectPoll(0);
    ReceivePoll();
    DatagramPoll();
}

// The time-out is ignored: this never waits. Queued errors are not part of the count, so 0 does
// not mean that PopTcpError and PopUdpError have nothing.
int ClientSocketEngine::Poll(int) {
    RunPolls();
    return m_undelivered;
}

// The client side takes no incoming connections, so there is never an event to give; Accept
// likewise only writes a message and fails.
bool ClientSocketEngine::PopAccept(AcceptEvent*) {
    return false;
}

bool ClientSocketEngine::PopConnect(ConnectEvent* event) {
    if (m_connectsInProgress == 0) return false;
    RunPolls();
    if (!PopOldest(m_connectEvents, event)) return false;
    --m_undelivered;
    --m_connectsInProgress;
    return true;
}

bool ClientSocketEngine::PopTcpError(SocketErrorEvent* event) {
    return PopOldest(m_tcpErrors, event);
}

bool ClientSocketEngine::PopUdpError(SocketErrorEvent* event) {
    return PopOldest(m_udpErrors, event);
}

bool ClientSocketEngine::PopRecv(RecvEvent* event) {
    if (m_recvEvents.empty()) return false;
    *event = m_recvEvents.back();
    m_recvEvents.pop_back();
    --m_undelivered;
    return true;
}

// Polls before popping, so an owner that posts its buffer again after each datagram can take
// several that have already arrived in one loop.
bool ClientSocketEngine::PopRecvFrom(RecvFromEvent* event) {
    DatagramPoll();
    if (!PopOldest(m_recvFromEvents, event)) return false;
    --m_undelivered;
    return true;
}

bool ClientSocketEngine::Accept(SocketContext*, SocketContext*) {
    platform::WriteConsoleOutput(std::string(kCannotAcceptText) + "\n");
    return false;
}

void ClientSocketEngine::PostRecv(SocketContext* context, uint8_t* buffer, uint32_t length) {
    Arm(m_receiveArmed, context, buffer, length);
}

void ClientSocketEngine::PostRecvFrom(SocketContext* context, uint8_t* buffer, uint32_t length) {
    Arm(m_datagramArmed, context, buffer, length);
}

// Only the pointer is kept, so the buffer must outlive the receive or the socket. Arming again
// before anything was read replaces the buffer and length instead of adding a second receive.
void ClientSocketEngine::Arm(std::map<platform::SocketHandle, SocketContext*>& armed, SocketContext* context,
                             uint8_t* buffer, uint32_t length) {
    if (!IsOpen(context)) return;
    context->armedBuffer = buffer;
    context->armedLength = length;
    armed[context->socket] = context;
}

// True does not mean that all bytes left. If the system accepts 400 of 1000, the result is true
// with *taken at 400, and the other 600 remain the caller's to send. An error code classed as
// success also gives true, with *taken at 0.
bool ClientSocketEngine::Send(SocketContext* context, const uint8_t* data, uint32_t length, uint32_t* taken) {
    if (taken) *taken = 0;
    if (!IsOpen(context)) return false;
    if (length == 0) return true;
    const int64_t n = platform::SendOnSocket(context->socket, data, length);
    if (n > 0) {
        if (taken) *taken = static_cast<uint32_t>(n);
        return true;
    }
    const int code = platform::LastSocketError();
    if (LookUpSocketError(SocketOperation::Send, code).handling == kSocketErrorSuccess) return true;
    if (const char* text = QueuedFailureText(SocketOperation::Send, code))
        QueueError(m_tcpErrors, kSocketErrorBroken, text, context);
    return false;
}

// Unlike Send, this takes the text straight from the look-up, so the code's handling class does
// not keep the error from being queued.
void ClientSocketEngine::ReportSendFailure(SocketContext* context, int code) {
    QueueError(m_tcpErrors, kSocketErrorBroken, LookUpSocketError(SocketOperation::Send, code).text, context);
}

// A failure is only traced, not queued, so a lost datagram does not count as a broken socket. A
// result of 0 is success, as an empty datagram sends no bytes.
bool ClientSocketEngine::SendTo(SocketContext* context, const SocketAddressV4& address, const uint8_t* data,
                                uint32_t length) {
    if (!IsOpen(context)) return false;
    if (platform::SendToSocket(context->socket, address, data, length) >= 0) return true;
    const SocketErrorText e = LookUpSocketError(SocketOperation::SendTo, platform::LastSocketError());
    if (e.handling == kSocketErrorSuccess) return true;
    platform::WriteDebugOutput(e.text, platform::ReportLevel::Warning);
    return false;
}

void ClientSocketEngine::DropEventsOf(void* owner) {
    // Errors without a socket carry a null owner; going on with null would erase them all.
    if (!owner) return;
    const int connects = EraseEventsOf(m_connectEvents, owner);
    const int others = EraseEventsOf(m_recvEvents, owner) + EraseEventsOf(m_recvFromEvents, owner);
    EraseEventsOf(m_tcpErrors, owner);
    EraseEventsOf(m_udpErrors, owner);
    // Connect events count in both totals, received data in one, errors in neither: with 1 connect
    // and 2 receives erased, m_undelivered falls by 3 and m_connectsInProgress by 1.
    m_undelivered -= connects + others;
    m_connectsInProgress -= connects;
}

void ClientSocketEngine::CloseSocket(SocketContext* context, bool) {
    if (!context) return;
    auto it = m_sockets.find(context->socket);
    if (it == m_sockets.end() || it->second.get() != context) return;
    // The armed maps hold plain pointers to the context, so their entries must go before it is
    // destroyed, or the next poll would follow a dangling pointer.
    m_receiveArmed.erase(context->socket);
    m_datagramArmed.erase(context->socket);
    if (m_pendingConnects.erase(context->socket) != 0) --m_connectsInProgress;
    context->self = nullptr;
    platform::ShutdownSocket(context->socket);
    platform::CloseSocketHandle(context->socket);
    // The owner is going away with its socket: nothing queued for it may reach it later.
    DropEventsOf(context->owner);
    // This destroys the context, so it comes after the last use of its socket and owner; the
    // caller's pointer is invalid from here on.
    m_sockets.erase(it);
}

}  // namespace ONC
