#pragma once

// The server-mode socket engines, for programs that listen and accept many connections (the
// game itself never selects them; test servers and tools do). Both wait on epoll and keep the
// interface, event records, categories and once-per-socket error rule of the client engine.
//
//   AsynSocketEngine: listening sockets with prepared accepts, a buffered Send whose unsent
//     bytes go out first (and as soon as the socket can take them), oldest events first, and a
//     report file of every TCP error.
//   TcpServerSock: every socket from a fixed pool of contexts, each receive, accept and send
//     posted once and completed by Poll, newest events first, at most 3000 waiting events of
//     each kind.
//
// A server listens on a bound TCP socket, posts Accept with a fresh context from CreateSocket,
// calls Poll with a small time-out once per frame, takes every AcceptEvent, gives the accepted
// context an owner (context->owner) and posts the next Accept.
//
// A socket is watched only for what it waits for: a listener while it has a prepared context,
// a socket while a receive is armed or bytes wait to go out. When the process runs out of
// descriptors the listener rests (one report, not tied to any socket) and tries again once a
// socket was closed or a short while has passed, so a full table neither spins the poll nor
// spoils the prepared context's own once-per-socket report.

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/SocketEngine.h"
#include "platform/SocketPoller.h"

namespace ONC {

struct ServerSocketContext : SocketContext {
    std::vector<uint8_t> pendingSend;  // bytes the socket has not taken yet, in order
    std::deque<ServerSocketContext*> pendingAccepts;
    bool fromPool = false;
    bool listening = false;
    bool receiveArmed = false;
    bool datagramArmed = false;
    bool connectPending = false;
    bool watched = false;  // in the poller, with the two interests below
    bool watchingRead = false;
    bool watchingWrite = false;
    bool acceptResting = false;      // a listener whose accept failed for want of resources
    bool acceptFailureTold = false;  // that failure has been reported since the last accept
    int64_t acceptRetryMs = 0;       // when a resting listener tries again
};

class ServerSocketEngine : public SocketEngine {
public:
    static constexpr size_t kContextPoolSize = 3000;
    static constexpr size_t kEventLimit = 3000;
    // How long a listener rests after an accept failed for want of descriptors or memory.
    static constexpr int kAcceptRestMs = 100;

    ~ServerSocketEngine() override;
    ServerSocketEngine(const ServerSocketEngine&) = delete;
    ServerSocketEngine& operator=(const ServerSocketEngine&) = delete;

    bool Bind(SocketContext* context, const SocketAddressV4& address) override;
    SocketContext* CreateTcpSocket(void* owner) override;
    SocketContext* CreateTcpSocketFrom(void* owner, const SocketProtocolInfo& info) override;
    SocketContext* CreateUdpSocket(void* owner) override;
    void CloseSocket(SocketContext* context, bool graceful) override;
    int Poll(int timeoutMs) override;
    bool Listen(SocketContext* context) override;
    bool PopAccept(AcceptEvent* event) override;
    bool PopConnect(ConnectEvent* event) override;
    bool PopTcpError(SocketErrorEvent* event) override;
    bool PopUdpError(SocketErrorEvent* event) override;
    bool PopRecv(RecvEvent* event) override;
    bool PopRecvFrom(RecvFromEvent* event) override;
    bool Accept(SocketContext* listener, SocketContext* prepared) override;
    bool Connect(SocketContext* context, const SocketAddressV4& address) override;
    void PostRecv(SocketContext* context, uint8_t* buffer, uint32_t length) override;
    void PostRecvFrom(SocketContext* context, uint8_t* buffer, uint32_t length) override;
    bool Send(SocketContext* context, const uint8_t* data, uint32_t length,
              uint32_t* taken = nullptr) override;
    bool SendTo(SocketContext* context, const SocketAddressV4& address, const uint8_t* data,
                uint32_t length) override;
    void ReportSendFailure(SocketContext* context, int code) override;
    int LastCreateError() override { return 0; }
    bool DuplicateSocket(SocketContext* context, int processId, SocketProtocolInfo* info) override;

    int UndeliveredCount() const { return m_undelivered; }
    size_t FreePoolContexts() const { return m_freeContexts.size(); }
    // Bytes of a socket that a Send could not write yet.
    size_t PendingSendBytes(const SocketContext* context) const;
    // True while the listener rests after an accept that failed for want of resources.
    bool IsAcceptResting(const SocketContext* listener) const;

protected:
    enum class Kind { EventSelect, Completion };
    ServerSocketEngine(Kind kind, std::string reportPath);

private:
    struct ErrorRecord {
        SocketErrorEvent event;
        std::string composed;  // owns the text of a composed report
    };

    ServerSocketContext* TakeContext(bool fromPool);
    void GiveBack(ServerSocketContext* context);
    ServerSocketContext* Register(ServerSocketContext* context, platform::SocketHandle s, void* owner);
    void QueueTcpError(int category, const char* text, ServerSocketContext* context,
                       std::string composed = {});
    void QueueUdpError(int category, const char* text, ServerSocketContext* context);
    void ReportComposed(const char* callerText, int code, ServerSocketContext* context);
    template <typename Event>
    void Queue(std::deque<Event>& queue, const Event& event, bool counts);
    template <typename Event>
    bool PopEvent(std::deque<Event>& queue, Event* event, bool counts);
    void RunPolls(int timeoutMs);
    void HandleAccept(ServerSocketContext* listener);
    void HandleConnect(ServerSocketContext* context);
    void HandleReceive(ServerSocketContext* context);
    void HandleDatagram(ServerSocketContext* context);
    bool FlushPending(ServerSocketContext* context);
    void UpdateWatch(ServerSocketContext* context);
    void QueueTcpSetUpFailure(const char* text) override { QueueTcpError(kSocketErrorSetUp, text, nullptr); }
    void RestAccepts(ServerSocketContext* listener, const char* callerText, int code);
    void WakeRestingListeners(bool closedSocket);
    int WaitLimit(int timeoutMs) const;
    void DropEventsOf(void* owner);
    void ForgetPrepared(ServerSocketContext* context);
    void ShowAddressInUse(int code, const char* text);

    Kind m_kind;
    platform::SocketPoller m_poller;
    std::vector<std::unique_ptr<ServerSocketContext>> m_pool;
    std::vector<ServerSocketContext*> m_freeContexts;
    // Contexts made beyond the pool (the event-select engine takes none from it), by address.
    std::map<const ServerSocketContext*, std::unique_ptr<ServerSocketContext>> m_unpooled;
    // The open sockets by handle: looked up for every readiness a poll brings.
    std::unordered_map<platform::SocketHandle, ServerSocketContext*> m_sockets;
    std::vector<platform::SocketPoller::Ready> m_ready;  // what the last poll found ready
    std::vector<ServerSocketContext*> m_listeners;
    std::deque<AcceptEvent> m_accepts;
    std::deque<ConnectEvent> m_connects;
    std::deque<RecvEvent> m_recvs;
    std::deque<RecvFromEvent> m_recvFroms;
    std::deque<ErrorRecord> m_tcpErrors;
    std::deque<ErrorRecord> m_udpErrors;
    std::string m_lastComposed;  // the text of the composed report taken last
    int m_undelivered = 0;
    std::string m_reportPath;
    std::FILE* m_report = nullptr;
};

class AsynSocketEngine final : public ServerSocketEngine {
public:
    // reportPath: the report file, emptied on construction; empty for none.
    explicit AsynSocketEngine(std::string reportPath = "./AsynErrReport");
    ~AsynSocketEngine() override;
    static AsynSocketEngine* Instance() { return s_instance; }
    static AsynSocketEngine* Acquire();

private:
    static AsynSocketEngine* s_instance;
};

class TcpServerSock final : public ServerSocketEngine {
public:
    TcpServerSock();
    ~TcpServerSock() override;
    static TcpServerSock* Instance() { return s_instance; }
    static TcpServerSock* Acquire();

private:
    static TcpServerSock* s_instance;
};

}  // namespace ONC
