/*
 * Runs non-blocking TCP and UDP sockets and turns what happens on them into queued events that the
 * caller pops. Connect, Accept and PostRecv note on a context what it waits for, and UpdateWatch
 * passes that to the poller. RunPolls collects the ready sockets and calls the handlers, which do
 * the transfer and queue an event or an error. The Completion and EventSelect kinds share this
 * code and differ in pooling, event order, queue limit and some results. Nothing here locks, so an
 * engine must be used by one thread at a time.
 */
#include "net/ServerSocketEngines.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "net/NetReport.h"
#include "net/SocketErrorTexts.h"
#include "platform/Clock.h"
#include "platform/Report.h"

namespace ONC {

namespace {

constexpr int kUdpReceiveBufferSize = 245760;
constexpr size_t kReadyCapacity = 1024;
// Caption and texts of the boxes shown when an address is taken.
constexpr const char* kAddressInUseCaption = "网络错误";
constexpr const char* kBindInUseText = "服务的端口被占用，无法绑定";
constexpr const char* kListenInUseText = "服务的端口被占用，无法监听";
constexpr const char* kConnectInUseText = "服务的端口被占用，无法连接";

// Codes after which a transfer is not given up: a receive stays armed and unsent bytes stay
// queued. Other codes count as a broken connection.
bool IsTracedTransferCode(int code) {
    return code == 997 || code == 10004 || code == 10035 || code == 10036;
}

// Accept failures that concern only the connection being taken (it went before it was taken),
// after which the next waiting one may be taken at once.
bool IsLostConnectionCode(int code) {
    return code == platform::kSocketErrorInterrupted || code == 10053 || code == 10054;
}

}  // namespace

// Allocates the whole context pool up front. Only an event-select engine with a path opens a
// report file, and "w+" empties the one from an earlier run; if it cannot be opened, errors are
// still queued.
ServerSocketEngine::ServerSocketEngine(Kind kind, std::string reportPath)
    : m_kind(kind), m_reportPath(std::move(reportPath)) {
    m_pool.reserve(kContextPoolSize);
    m_freeContexts.reserve(kContextPoolSize);
    for (size_t i = 0; i < kContextPoolSize; ++i) {
        m_pool.push_back(std::make_unique<ServerSocketContext>());
        m_pool.back()->fromPool = true;
    }
    // Filled from the back because TakeContext takes from the back, so the first context handed
    // out is m_pool[0].
    for (size_t i = kContextPoolSize; i > 0; --i) m_freeContexts.push_back(m_pool[i - 1].get());
    if (m_kind == Kind::EventSelect && !m_reportPath.empty())
        m_report = std::fopen(m_reportPath.c_str(), "w+");
}

// Closes the handles that are still registered. The contexts themselves are freed with m_pool and
// m_unpooled, which own them, so context pointers held by callers end with the engine.
ServerSocketEngine::~ServerSocketEngine() {
    for (auto& entry : m_sockets) {
        platform::CloseSocketHandle(entry.first);
        entry.second->self = nullptr;
    }
    m_sockets.clear();
    if (m_report) std::fclose(m_report);
}

// Returns null only when a pooled context is wanted and the pool is used up. A reused context is
// reset to its defaults first, so buffers, flags and the spent error report of its last socket do
// not carry over.
ServerSocketContext* ServerSocketEngine::TakeContext(bool fromPool) {
    if (!fromPool) {
        auto made = std::make_unique<ServerSocketContext>();
        ServerSocketContext* context = made.get();
        m_unpooled[context] = std::move(made);
        return context;
    }
    if (m_freeContexts.empty()) return nullptr;
    ServerSocketContext* context = m_freeContexts.back();
    m_freeContexts.pop_back();
    *context = ServerSocketContext{};
    context->fromPool = true;
    return context;
}

// An unpooled context is destroyed here, so a pointer to it must not be used after CloseSocket. A
// pooled one stays allocated and may soon stand for another socket.
void ServerSocketEngine::GiveBack(ServerSocketContext* context) {
    if (!context->fromPool) {
        m_unpooled.erase(context);
        return;
    }
    context->self = nullptr;
    context->pendingSend.clear();
    context->pendingAccepts.clear();
    if (m_freeContexts.size() < kContextPoolSize) m_freeContexts.push_back(context);
}

// Binds a context to a handle and enters it in the table through which RunPolls finds it. Armed
// receives and unsent bytes are left alone, which HandleAccept relies on when it moves a prepared
// context to its new socket.
ServerSocketContext* ServerSocketEngine::Register(ServerSocketContext* context, platform::SocketHandle s,
                                                  void* owner) {
    context->socket = s;
    context->owner = owner;
    context->self = context;
    context->watched = context->watchingRead = context->watchingWrite = false;
    m_sockets[s] = context;
    // Nothing is watched yet: a socket is watched for what it waits for (UpdateWatch), so a
    // fresh TCP socket does not wake every wait with a hang-up.
    return context;
}

// Queues at most one error per socket, since one failure tends to show up in several calls. Errors
// without a context are not limited this way. The event keeps the text pointer as given, so the
// text must be a lasting constant; a text built at run time goes in as composed, and the record
// owns it.
void ServerSocketEngine::QueueTcpError(int category, const char* text, ServerSocketContext* context,
                                       std::string composed) {
    const char* shown = composed.empty() ? text : composed.c_str();
    // The report file holds every report, also those the once-per-socket rule drops.
    if (m_report) {
        std::fprintf(m_report, "AsynNetError:%s", shown);
        std::fflush(m_report);
    }
    if (context) {
        if (!IsOpen(context) || context->reported) return;
        context->reported = true;
    }
    m_tcpErrors.push_back(ErrorRecord{SocketErrorEvent{category, text, context ? context->owner : nullptr},
                                      std::move(composed)});
    ErrorRecord& record = m_tcpErrors.back();
    // Set only after the string has reached its place in the queue: a short string keeps its
    // characters inside the object, so a pointer taken before the move would not follow it.
    if (!record.composed.empty()) record.event.text = record.composed.c_str();
}

void ServerSocketEngine::QueueUdpError(int category, const char* text, ServerSocketContext* context) {
    if (context) {
        if (!IsOpen(context) || context->reported) return;
        context->reported = true;
    }
    m_udpErrors.push_back(
        ErrorRecord{SocketErrorEvent{category, text, context ? context->owner : nullptr}, {}});
}

// Sorts a failure by its code: 997 gets a fixed debug text, the other traced codes their looked-up
// text, and neither is queued. The rest become a broken-connection error such as
// "recv:WinSockErrCode(10054)". The 997 test has to come first, because the traced codes include
// it.
void ServerSocketEngine::ReportComposed(const char* callerText, int code, ServerSocketContext* context) {
    if (code == 997) {
        platform::WriteDebugOutput(kSendOverlappedWrongText, platform::ReportLevel::Warning);
        return;
    }
    if (IsTracedTransferCode(code)) {
        platform::WriteDebugOutput(LookUpSocketError(SocketOperation::Send, code).text,
                                   platform::ReportLevel::Warning);
        return;
    }
    ReportBounded(
        2048,
        [&](std::string_view text) {
            QueueTcpError(kSocketErrorBroken, nullptr, context, std::string(text));
        },
        "%.1023s:WinSockErrCode(%d)\n", callerText, code);
}

void ServerSocketEngine::ShowAddressInUse(int code, const char* text) {
    if (m_kind == Kind::EventSelect && code == platform::kSocketErrorAddressInUse)
        platform::ShowMessageBox(kAddressInUseCaption, text, platform::MessageIcon::Error);
}

// The completion kind drops a new event once its queue is full, and a dropped event is not
// counted. The event-select kind has no limit.
template <typename Event>
void ServerSocketEngine::Queue(std::deque<Event>& queue, const Event& event, bool counts) {
    if (m_kind == Kind::Completion && queue.size() >= kEventLimit) return;
    queue.push_back(event);
    if (counts) ++m_undelivered;
}

// The completion kind delivers the newest event first and the event-select kind the oldest: after
// A, B, C the first gives C, B, A and the second A, B, C. The flag for counting must match the one
// used when queueing, or the number Poll returns drifts.
template <typename Event>
bool ServerSocketEngine::PopEvent(std::deque<Event>& queue, Event* event, bool counts) {
    if (queue.empty()) return false;
    if (m_kind == Kind::Completion) {
        *event = queue.back();
        queue.pop_back();
    } else {
        *event = queue.front();
        queue.pop_front();
    }
    if (counts) --m_undelivered;
    return true;
}

SocketContext* ServerSocketEngine::CreateTcpSocket(void* owner) {
    const platform::SocketHandle s = platform::OpenTcpSocket();
    if (s == platform::kInvalidSocket) {
        if (const char* text = QueuedFailureText(SocketOperation::CreateTcp, platform::LastSocketError()))
            QueueTcpError(kSocketErrorSetUp, text, nullptr);
        return nullptr;
    }
    // Only the completion kind draws on the pool here and can run out; the handle is then closed
    // at once because no context will own it.
    ServerSocketContext* context = TakeContext(m_kind == Kind::Completion);
    if (!context) {
        platform::CloseSocketHandle(s);
        return nullptr;
    }
    // Set-up errors are queued without a context, as this one is registered only by the next
    // statement.
    SetUpTcpSocket(s, [this](const char* text) { QueueTcpError(kSocketErrorSetUp, text, nullptr); });
    return Register(context, s, owner);
}

// Takes over an open handle, for example one from DuplicateSocket, and uses the pool for both
// engine kinds. When it returns null the handle has not been closed and is still the caller's.
SocketContext* ServerSocketEngine::CreateTcpSocketFrom(void* owner, const SocketProtocolInfo& info) {
    if (info.socket == platform::kInvalidSocket) return nullptr;
    ServerSocketContext* context = TakeContext(true);
    if (!context) return nullptr;
    if (!platform::SetNonBlocking(info.socket)) {
        GiveBack(context);
        return nullptr;
    }
    platform::SetSocketOption(info.socket, platform::SocketOption::NoDelay, 1);
    return Register(context, info.socket, owner);
}

SocketContext* ServerSocketEngine::CreateUdpSocket(void* owner) {
    const platform::SocketHandle s = platform::OpenUdpSocket();
    if (s == platform::kInvalidSocket) {
        if (const char* text = QueuedFailureText(SocketOperation::CreateUdp, platform::LastSocketError()))
            QueueUdpError(kSocketErrorSetUp, text, nullptr);
        return nullptr;
    }
    ServerSocketContext* context = TakeContext(m_kind == Kind::Completion);
    if (!context) {
        platform::CloseSocketHandle(s);
        return nullptr;
    }
    platform::SetSocketOption(s, platform::SocketOption::ReceiveBuffer, kUdpReceiveBufferSize);
    if (!platform::SetSocketOption(s, platform::SocketOption::Broadcast, 1) || !platform::SetNonBlocking(s)) {
        // The text is fetched before the handle is closed, since closing may replace the last
        // socket error.
        QueueUdpError(kSocketErrorSetUp, LastFailureText(SocketOperation::SocketOption), nullptr);
        platform::CloseSocketHandle(s);
        GiveBack(context);
        return nullptr;
    }
    return Register(context, s, owner);
}

// On failure an error is queued only when QueuedFailureText has a text for the code; otherwise
// false is the only sign. Errors go to the TCP queue for any socket bound here, UDP included.
bool ServerSocketEngine::Bind(SocketContext* context, const SocketAddressV4& address) {
    if (!IsOpen(context)) return false;
    // A server restarted on its port must not wait for the old connections to time out.
    platform::SetSocketOption(context->socket, platform::SocketOption::ReuseAddress, 1);
    if (platform::BindSocket(context->socket, address)) return true;
    const int code = platform::LastSocketError();
    const char* text = QueuedFailureText(SocketOperation::Bind, code);
    if (!text) return false;
    QueueTcpError(kSocketErrorAddress, text, static_cast<ServerSocketContext*>(context));
    ShowAddressInUse(code, kBindInUseText);
    return false;
}

bool ServerSocketEngine::Listen(SocketContext* context) {
    if (!IsOpen(context)) return false;
    auto* server = static_cast<ServerSocketContext*>(context);
    if (platform::ListenSocket(context->socket, 256)) {
        // A repeated Listen must not enter the listener twice, because CloseSocket removes a
        // single entry and the other would point to a context that is gone.
        if (!server->listening) m_listeners.push_back(server);
        server->listening = true;
        UpdateWatch(server);
        return true;
    }
    const int code = platform::LastSocketError();
    const SocketErrorText e = LookUpSocketError(SocketOperation::Listen, code);
    if (e.handling == kSocketErrorTraced) {
        platform::WriteDebugOutput(e.text, platform::ReportLevel::Warning);
        return false;
    }
    QueueTcpError(e.handling, e.text, server);
    ShowAddressInUse(code, kListenInUseText);
    return false;
}

// True means that the attempt is under way. Even a connect that succeeds at once is reported
// through HandleConnect, so the caller has one path to handle: a ConnectEvent or an error.
bool ServerSocketEngine::Connect(SocketContext* context, const SocketAddressV4& address) {
    if (!IsOpen(context)) return false;
    auto* server = static_cast<ServerSocketContext*>(context);
    const int rc = platform::StartConnect(context->socket, address);
    if (rc != 0 && rc != platform::kSocketErrorWouldBlock) {
        const char* text = QueuedFailureText(SocketOperation::Connect, rc);
        if (!text) return false;
        QueueTcpError(kSocketErrorConnectFailed, text, server);
        ShowAddressInUse(rc, kConnectInUseText);
        return false;
    }
    server->connectPending = true;
    UpdateWatch(server);
    return true;
}

// Prepared contexts are filled in the order they were posted, one per connection. While none is
// posted the listener is not watched, and connections wait in the system's queue.
bool ServerSocketEngine::Accept(SocketContext* listener, SocketContext* prepared) {
    if (!IsOpen(listener) || !IsOpen(prepared)) return false;
    auto* server = static_cast<ServerSocketContext*>(listener);
    server->pendingAccepts.push_back(static_cast<ServerSocketContext*>(prepared));
    UpdateWatch(server);
    // The completion engine counts a posted accept as issued; the event-select engine answers
    // with the accept event only.
    return m_kind == Kind::Completion;
}

// Derives from the context's state what the poller should watch, so it has to be called after each
// change to that state. A listener is readable-watched only while it has a prepared context and is
// not resting; other sockets while a receive is armed. Writing is watched during a connect and
// while bytes are unsent.
void ServerSocketEngine::UpdateWatch(ServerSocketContext* context) {
    const bool read = context->listening ? !context->pendingAccepts.empty() && !context->acceptResting
                                         : context->receiveArmed || context->datagramArmed;
    const bool write = context->connectPending || !context->pendingSend.empty();
    if (!read && !write) {
        if (context->watched) m_poller.Forget(context->socket);
        context->watched = context->watchingRead = context->watchingWrite = false;
        return;
    }
    // Saves a poller call when nothing changed. If Watch fails, watched stays false and the next
    // call tries again.
    if (context->watched && read == context->watchingRead && write == context->watchingWrite) return;
    context->watched = m_poller.Watch(context->socket, read, write);
    context->watchingRead = read;
    context->watchingWrite = write;
}

// Stops watching a listener whose accept failed, until kAcceptRestMs has passed or a socket is
// closed. Only the first failure of a run is reported; the next accepted connection ends the run.
void ServerSocketEngine::RestAccepts(ServerSocketContext* listener, const char* callerText, int code) {
    listener->acceptResting = true;
    listener->acceptRetryMs = platform::NowMilliseconds() + kAcceptRestMs;
    UpdateWatch(listener);
    // The failure belongs to no socket: charged to the prepared context it would spend that
    // socket's one report, and the later hang-up of the connection it takes would go unheard.
    if (listener->acceptFailureTold) return;
    listener->acceptFailureTold = true;
    ReportComposed(callerText, code, nullptr);
}

// Ends the rest of listeners whose time has come. After a close it ends every rest early, because
// the freed descriptor may be what the accept lacked.
void ServerSocketEngine::WakeRestingListeners(bool closedSocket) {
    const int64_t now = platform::NowMilliseconds();
    for (ServerSocketContext* listener : m_listeners) {
        if (!listener->acceptResting || (!closedSocket && now < listener->acceptRetryMs)) continue;
        listener->acceptResting = false;
        UpdateWatch(listener);
    }
}

// Shortens a wait so that a resting listener is woken on time: with a timeout of 500 ms and a
// retry due in 100 ms the wait is 100 ms, and 0 when the retry is already due.
int ServerSocketEngine::WaitLimit(int timeoutMs) const {
    int64_t limit = timeoutMs;
    const int64_t now = platform::NowMilliseconds();
    for (const ServerSocketContext* listener : m_listeners)
        if (listener->acceptResting && listener->acceptRetryMs - now < limit)
            limit = listener->acceptRetryMs > now ? listener->acceptRetryMs - now : 0;
    return int(limit);
}

// Returns the number of queued events, without errors, which have to be popped separately. A
// timeout of 0 looks at no socket and only returns the count.
int ServerSocketEngine::Poll(int timeoutMs) {
    if (timeoutMs != 0) RunPolls(timeoutMs);
    return m_undelivered;
}

void ServerSocketEngine::RunPolls(int timeoutMs) {
    WakeRestingListeners(false);
    std::vector<platform::SocketPoller::Ready>& ready = m_ready;
    ready.resize(kReadyCapacity);
    const int n = m_poller.Wait(ready.data(), ready.size(), WaitLimit(timeoutMs));
    for (int i = 0; i < n; ++i) {
        auto found = m_sockets.find(ready[i].handle);
        // A handler called earlier in this round may have removed the socket: HandleAccept closes
        // the one a prepared context was made with.
        if (found == m_sockets.end()) continue;
        ServerSocketContext* context = found->second;
        if (context->listening) {
            if (ready[i].exception) QueueTcpError(kSocketErrorBroken, kAcceptSocketErrorText, context);
            if (ready[i].readable) HandleAccept(context);
            UpdateWatch(context);
            continue;
        }
        // Comes before the read so that a connection just completed can receive in the same round.
        if (context->connectPending && ready[i].writable) HandleConnect(context);
        bool taken = false;
        if (ready[i].readable) {
            // Noted before the handlers run, since they clear the armed flag when they succeed.
            taken = context->receiveArmed || context->datagramArmed;
            if (context->receiveArmed)
                HandleReceive(context);
            else if (context->datagramArmed)
                HandleDatagram(context);
        }
        if (ready[i].writable && IsOpen(context) && !context->pendingSend.empty()) FlushPending(context);
        // Readiness nobody waits for (data or a hang-up while no receive is armed) would wake
        // every wait again: the socket is watched only for what it waits for until it is armed.
        if (ready[i].readable && !taken && IsOpen(context)) UpdateWatch(context);
    }
}

// Takes connections until no prepared context is left or none is waiting. The prepared context
// leaves the queue only after accept and the address lookup have both succeeded, so a lost
// connection does not use it up.
void ServerSocketEngine::HandleAccept(ServerSocketContext* listener) {
    while (!listener->pendingAccepts.empty()) {
        ServerSocketContext* prepared = listener->pendingAccepts.front();
        SocketAddressV4 remote;
        const platform::SocketHandle s = platform::AcceptSocket(listener->socket, &remote);
        if (s == platform::kInvalidSocket) {
            const int code = platform::LastSocketError();
            if (code == platform::kSocketErrorWouldBlock) return;
            if (IsLostConnectionCode(code)) continue;
            // Out of descriptors or memory (or a fault of the listener): the waiting connection
            // stays queued, and the listener rests instead of waking every poll for it.
            RestAccepts(listener, "internal_query_accept_completions,accept error", code);
            return;
        }
        SocketAddressV4 local;
        if (!platform::GetLocalSocketAddress(s, &local)) {
            ReportComposed("internal_query_accept_completions,getsockname error", platform::LastSocketError(),
                           nullptr);
            platform::CloseSocketHandle(s);
            continue;
        }
        listener->acceptFailureTold = false;
        listener->pendingAccepts.pop_front();
        // The prepared context takes the accepted socket in place of the one it was made with.
        auto old = m_sockets.find(prepared->socket);
        // The comparison makes sure that the handle still belongs to this context, so that no
        // other context's socket is closed.
        if (old != m_sockets.end() && old->second == prepared) {
            if (prepared->watched) m_poller.Forget(prepared->socket);
            platform::CloseSocketHandle(prepared->socket);
            m_sockets.erase(old);
        }
        platform::SetSocketOption(s, platform::SocketOption::NoDelay, 1);
        // The context pointer and its owner stay the same, so the caller's prepared pointer now
        // stands for the new connection. A receive armed on it beforehand is still armed, and the
        // UpdateWatch that follows starts watching for it on the new socket.
        Register(prepared, s, prepared->owner);
        UpdateWatch(prepared);
        // The event's owner is the listener's; the prepared context's own owner is reached through
        // the context.
        Queue(m_accepts, AcceptEvent{prepared, remote, local, listener->owner}, true);
    }
}

void ServerSocketEngine::HandleConnect(ServerSocketContext* context) {
    int outcome = 0;
    // No outcome yet: the connect stays pending and a later round asks again.
    if (!platform::PollConnectOutcome(context->socket, 0, &outcome)) return;
    context->connectPending = false;
    UpdateWatch(context);
    if (outcome == 0) {
        ConnectEvent event;
        platform::GetPeerSocketAddress(context->socket, &event.peer);
        event.owner = context->owner;
        Queue(m_connects, event, true);
        return;
    }
    QueueTcpError(kSocketErrorConnectFailed, LookUpSocketError(SocketOperation::ConnectOutcome, outcome).text,
                  context);
}

void ServerSocketEngine::HandleReceive(ServerSocketContext* context) {
    // A read of 0 bytes returns 0, which would be taken below for a connection closed by the peer.
    if (context->armedLength == 0) return;
    const int64_t n = platform::ReceiveOnSocket(context->socket, context->armedBuffer, context->armedLength);
    context->lastCount = static_cast<int32_t>(n);
    if (n > 0) {
        // A receive is good for one event; the caller has to call PostRecv again for more data.
        context->receiveArmed = false;
        Queue(m_recvs, RecvEvent{context->armedBuffer, static_cast<int32_t>(n), context->owner}, true);
        return;
    }
    if (n < 0 && IsTracedTransferCode(platform::LastSocketError())) return;
    context->receiveArmed = false;
    // The completion kind gives one text for both a close and a failure. The event-select kind
    // tells them apart and adds the error code to a failure.
    if (m_kind == Kind::Completion) {
        QueueTcpError(kSocketErrorBroken, kRemoteClosedText, context);
    } else if (n == 0) {
        QueueTcpError(kSocketErrorBroken, kSocketClosedText, context);
    } else {
        const std::string caller =
            platform::Formatf("internal_query_recv_completions recv(%d):", context->socket);
        ReportComposed(caller.c_str(), platform::LastSocketError(), context);
    }
}

void ServerSocketEngine::HandleDatagram(ServerSocketContext* context) {
    RecvFromEvent event;
    bool truncated = false;
    const int64_t n = platform::ReceiveFromSocket(context->socket, context->armedBuffer, context->armedLength,
                                                  &event.sender, &truncated);
    context->lastCount = static_cast<int32_t>(n);
    // Failed, empty and cut datagrams are dropped without an event. The receive stays armed, so
    // the same buffer takes the next datagram.
    if (n <= 0 || truncated) return;
    context->datagramArmed = false;
    event.buffer = context->armedBuffer;
    event.count = static_cast<int32_t>(n);
    event.owner = context->owner;
    Queue(m_recvFroms, event, true);
}

// Sends queued bytes until the queue is empty or the socket takes no more. With 3000 bytes queued
// and 2000 taken before it blocks, 1000 stay and the result is true; false there means that
// nothing went out this time. A real failure queues an error and discards the rest. Each way out
// updates the watch, since writing is watched only while bytes remain.
bool ServerSocketEngine::FlushPending(ServerSocketContext* context) {
    bool wrote = false;
    while (!context->pendingSend.empty()) {
        const int64_t n =
            platform::SendOnSocket(context->socket, context->pendingSend.data(), context->pendingSend.size());
        if (n > 0) {
            context->pendingSend.erase(context->pendingSend.begin(), context->pendingSend.begin() + n);
            wrote = true;
            continue;
        }
        const int code = platform::LastSocketError();
        if (IsTracedTransferCode(code)) {
            UpdateWatch(context);
            return wrote;
        }
        QueueTcpError(kSocketErrorBroken, LookUpSocketError(SocketOperation::Send, code).text, context);
        context->pendingSend.clear();
        UpdateWatch(context);
        return false;
    }
    UpdateWatch(context);
    return true;
}

// Copies the block behind any bytes still unsent, which keeps the stream in order and frees the
// caller's buffer at once. On an open socket the whole length is reported as taken, so the block
// must not be sent again even when the result is false: for the event-select kind that may only
// mean that the socket is full.
bool ServerSocketEngine::Send(SocketContext* context, const uint8_t* data, uint32_t length, uint32_t* taken) {
    if (taken) *taken = 0;
    if (!IsOpen(context)) return false;
    auto* server = static_cast<ServerSocketContext*>(context);
    // The block is kept whatever happens now; what the socket does not take goes out first at
    // the next Send or as soon as the socket can take more.
    server->pendingSend.insert(server->pendingSend.end(), data, data + length);
    if (taken) *taken = length;
    const bool ok = FlushPending(server);
    return m_kind == Kind::Completion ? IsOpen(context) && !server->reported : ok;
}

void ServerSocketEngine::ReportSendFailure(SocketContext* context, int code) {
    if (!IsOpen(context)) return;
    QueueTcpError(kSocketErrorBroken, LookUpSocketError(SocketOperation::Send, code).text,
                  static_cast<ServerSocketContext*>(context));
}

bool ServerSocketEngine::SendTo(SocketContext* context, const SocketAddressV4& address, const uint8_t* data,
                                uint32_t length) {
    if (!IsOpen(context)) return false;
    // Datagrams are not queued for later: one the socket refuses is lost, with only a debug text
    // to show for it.
    if (platform::SendToSocket(context->socket, address, data, length) >= 0) return true;
    platform::WriteDebugOutput(LookUpSocketError(SocketOperation::SendTo, platform::LastSocketError()).text,
                               platform::ReportLevel::Warning);
    return false;
}

// The buffer is used in place, not copied, so it must stay valid until the receive event or the
// close. Only one buffer is armed at a time, shared with PostRecvFrom; a second call replaces the
// first.
void ServerSocketEngine::PostRecv(SocketContext* context, uint8_t* buffer, uint32_t length) {
    if (!IsOpen(context)) return;
    auto* server = static_cast<ServerSocketContext*>(context);
    server->armedBuffer = buffer;
    server->armedLength = length;
    server->receiveArmed = true;
    // RunPolls leaves the read watch on after a receive, so arming again right away costs no
    // poller call. The watch is dropped only when data arrives and nothing is armed.
    if (!server->watchingRead) UpdateWatch(server);
}

void ServerSocketEngine::PostRecvFrom(SocketContext* context, uint8_t* buffer, uint32_t length) {
    if (!IsOpen(context)) return;
    auto* server = static_cast<ServerSocketContext*>(context);
    server->armedBuffer = buffer;
    server->armedLength = length;
    server->datagramArmed = true;
    if (!server->watchingRead) UpdateWatch(server);
}

bool ServerSocketEngine::PopAccept(AcceptEvent* event) {
    // The event-select kind looks at the sockets here without waiting; the completion kind returns
    // only what earlier polls have queued.
    if (m_kind == Kind::EventSelect) RunPolls(0);
    return PopEvent(m_accepts, event, true);
}

bool ServerSocketEngine::PopConnect(ConnectEvent* event) {
    return PopEvent(m_connects, event, true);
}

bool ServerSocketEngine::PopRecv(RecvEvent* event) {
    return PopEvent(m_recvs, event, true);
}

bool ServerSocketEngine::PopRecvFrom(RecvFromEvent* event) {
    // Both kinds look for new datagrams here, so a caller that handles only UDP does not need
    // Poll.
    RunPolls(0);
    return PopEvent(m_recvFroms, event, true);
}

bool ServerSocketEngine::PopTcpError(SocketErrorEvent* event) {
    ErrorRecord record;
    if (!PopEvent(m_tcpErrors, &record, false)) return false;
    // The popped record ends with this function, so its built text moves to a member. The event's
    // text is therefore good only until the next error is popped.
    m_lastComposed = std::move(record.composed);
    *event = record.event;
    if (!m_lastComposed.empty()) event->text = m_lastComposed.c_str();
    return true;
}

bool ServerSocketEngine::PopUdpError(SocketErrorEvent* event) {
    ErrorRecord record;
    if (!PopEvent(m_udpErrors, &record, false)) return false;
    *event = record.event;
    return true;
}

// A null owner is skipped, since it would match every error that belongs to no socket. Accept
// events are not touched here, and errors leave the count alone because they were never in it.
void ServerSocketEngine::DropEventsOf(void* owner) {
    if (!owner) return;
    m_undelivered -=
        EraseEventsOf(m_connects, owner) + EraseEventsOf(m_recvs, owner) + EraseEventsOf(m_recvFroms, owner);
    for (auto* queue : {&m_tcpErrors, &m_udpErrors}) {
        for (auto it = queue->begin(); it != queue->end();) {
            if (it->event.owner == owner)
                it = queue->erase(it);
            else
                ++it;
        }
    }
}

// Takes the socket out of the poller, the table, the event queues and the listeners' queues before
// its context is given back. With a pooled context, anything left behind would later refer to a
// different socket. A null context is ignored.
void ServerSocketEngine::CloseSocket(SocketContext* context, bool graceful) {
    if (!context) return;
    auto found = m_sockets.find(context->socket);
    if (found == m_sockets.end() || found->second != context) return;
    auto* server = found->second;
    // Has to happen while the handle is open, because the system may give its number to the next
    // socket.
    if (server->watched) m_poller.Forget(server->socket);
    server->watched = false;
    server->self = nullptr;
    server->receiveArmed = false;
    server->datagramArmed = false;
    // Only a graceful close in the event-select kind skips the shutdown.
    if (m_kind == Kind::Completion || !graceful) platform::ShutdownSocket(server->socket);
    platform::CloseSocketHandle(server->socket);
    m_sockets.erase(found);
    // The owner is going away with its socket: nothing queued for it may reach it later. The
    // accept events of a listener name the listener's owner, and go with it.
    if (!server->listening) DropEventsOf(server->owner);
    // Needs the context's address, so it must run before GiveBack, which may destroy the context.
    ForgetPrepared(server);
    if (server->listening) m_listeners.erase(std::find(m_listeners.begin(), m_listeners.end(), server));
    GiveBack(server);
    // A descriptor is free again: a listener that rested for want of one may take its
    // connection now.
    WakeRestingListeners(true);
}

void ServerSocketEngine::ForgetPrepared(ServerSocketContext* context) {
    // No listener may later fill a context that is gone, and no accept event may name it.
    for (ServerSocketContext* listener : m_listeners) {
        auto& queue = listener->pendingAccepts;
        queue.erase(std::remove(queue.begin(), queue.end(), context), queue.end());
    }
    // The size before and after gives the number of events removed, which keeps the count returned
    // by Poll right.
    const size_t before = m_accepts.size();
    m_accepts.erase(std::remove_if(m_accepts.begin(), m_accepts.end(),
                                   [context](const AcceptEvent& e) { return e.context == context; }),
                    m_accepts.end());
    m_undelivered -= int(before - m_accepts.size());
}

// The integer argument is ignored. The copy belongs to the caller, who can pass it to
// CreateTcpSocketFrom; the original socket stays open and registered.
bool ServerSocketEngine::DuplicateSocket(SocketContext* context, int, SocketProtocolInfo* info) {
    if (!IsOpen(context) || !info) return false;
    info->socket = platform::DuplicateSocketHandle(context->socket);
    if (info->socket != platform::kInvalidSocket) return true;
    platform::WriteDebugOutput(
        LookUpSocketError(SocketOperation::DuplicateSocket, platform::LastSocketError()).text,
        platform::ReportLevel::Warning);
    return false;
}

// Send sets no limit on what it queues, so this number is how a caller notices a peer that reads
// too slowly. A null context counts as 0.
size_t ServerSocketEngine::PendingSendBytes(const SocketContext* context) const {
    return context ? static_cast<const ServerSocketContext*>(context)->pendingSend.size() : 0;
}

bool ServerSocketEngine::IsAcceptResting(const SocketContext* listener) const {
    return listener && static_cast<const ServerSocketContext*>(listener)->acceptResting;
}

AsynSocketEngine* AsynSocketEngine::s_instance = nullptr;

AsynSocketEngine::AsynSocketEngine(std::string reportPath)
    : ServerSocketEngine(Kind::EventSelect, std::move(reportPath)) {}

// Only the shared engine clears the pointer, after which Acquire makes a new one; destroying a
// separately made engine leaves the shared one in place.
AsynSocketEngine::~AsynSocketEngine() {
    if (s_instance == this) s_instance = nullptr;
}

// Makes the shared engine on first use and returns the same one until it is destroyed. Nothing
// here deletes it.
AsynSocketEngine* AsynSocketEngine::Acquire() {
    if (!s_instance) s_instance = new AsynSocketEngine;
    return s_instance;
}

TcpServerSock* TcpServerSock::s_instance = nullptr;

// The completion kind has no report file, so its errors are found only in the queues.
TcpServerSock::TcpServerSock() : ServerSocketEngine(Kind::Completion, std::string()) {}

TcpServerSock::~TcpServerSock() {
    if (s_instance == this) s_instance = nullptr;
}

TcpServerSock* TcpServerSock::Acquire() {
    if (!s_instance) s_instance = new TcpServerSock;
    return s_instance;
}

}  // namespace ONC
