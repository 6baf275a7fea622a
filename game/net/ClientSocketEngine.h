#pragma once

// The client-mode socket engine: non-blocking sockets, zero-time-out polls, everything on the
// calling thread. Connect waits for its outcome (at most the connect time-out), every other
// operation returns at once.

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "net/SocketEngine.h"

namespace ONC {

class ClientSocketEngine final : public SocketEngine {
public:
    // How long Connect waits for an answer before it gives up with a time-out.
    static constexpr int kDefaultConnectTimeoutMs = 10000;

    ClientSocketEngine();
    ~ClientSocketEngine() override;
    ClientSocketEngine(const ClientSocketEngine&) = delete;
    ClientSocketEngine& operator=(const ClientSocketEngine&) = delete;

    // The engine made by the last selection of client mode, or null.
    static ClientSocketEngine* Instance() { return s_instance; }
    static ClientSocketEngine* Acquire();

    bool Bind(SocketContext* context, const SocketAddressV4& address) override;
    SocketContext* CreateTcpSocket(void* owner) override;
    SocketContext* CreateTcpSocketFrom(void*, const SocketProtocolInfo&) override { return nullptr; }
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
    int LastCreateError() override { return m_lastCreateError; }
    bool DuplicateSocket(SocketContext*, int, SocketProtocolInfo*) override { return false; }

    void SetConnectTimeout(int milliseconds) { m_connectTimeoutMs = milliseconds; }
    int ConnectTimeout() const { return m_connectTimeoutMs; }
    int UndeliveredCount() const { return m_undelivered; }
    // Waits up to `timeoutMs` for an armed socket to have something to read (or to fail), and
    // takes nothing: the next Poll does. True when one has, or at once when a connection's
    // outcome waits to be taken; false at once with nothing armed.
    bool WaitForTraffic(int timeoutMs);
    int ConnectsInProgress() const { return m_connectsInProgress; }

private:
    struct PendingConnect {
        SocketContext* context;
        long long deadlineMs;
    };

    void QueueError(std::deque<SocketErrorEvent>& queue, int category, const char* text,
                    SocketContext* context);
    // Queues a set-up failure without a socket; a null text (a traced failure) queues nothing.
    void QueueSetUpFailure(std::deque<SocketErrorEvent>& queue, const char* text);
    SocketContext* Adopt(platform::SocketHandle s, void* owner);
    void Arm(std::map<platform::SocketHandle, SocketContext*>& armed, SocketContext* context, uint8_t* buffer,
             uint32_t length);
    void QueueTcpSetUpFailure(const char* text) override { QueueSetUpFailure(m_tcpErrors, text); }
    template <typename Event>
    static bool PopOldest(std::deque<Event>& queue, Event* event) {
        if (queue.empty()) return false;
        *event = queue.front();
        queue.pop_front();
        return true;
    }
    bool ConnectPoll(int waitMs);
    // Polls the armed sockets (up to a limit) for reading at once, into m_pollEntries and
    // m_pollContexts; false when none has anything to report.
    bool PollArmed(const std::map<platform::SocketHandle, SocketContext*>& armed);
    bool ReceivePoll();
    bool DatagramPoll();
    void RunPolls();
    void DropEventsOf(void* owner);

    static ClientSocketEngine* s_instance;

    std::map<platform::SocketHandle, std::unique_ptr<SocketContext>> m_sockets;
    std::map<platform::SocketHandle, PendingConnect> m_pendingConnects;
    std::map<platform::SocketHandle, SocketContext*> m_receiveArmed;
    std::map<platform::SocketHandle, SocketContext*> m_datagramArmed;
    // Kept between polls, so that the per-frame polls do not allocate.
    std::vector<platform::SocketPollEntry> m_pollEntries;
    std::vector<SocketContext*> m_pollContexts;
    std::deque<ConnectEvent> m_connectEvents;
    std::deque<RecvEvent> m_recvEvents;
    std::deque<RecvFromEvent> m_recvFromEvents;
    std::deque<SocketErrorEvent> m_tcpErrors;
    std::deque<SocketErrorEvent> m_udpErrors;
    int m_undelivered = 0;
    int m_connectsInProgress = 0;
    int m_lastCreateError = 0;
    int m_connectTimeoutMs = kDefaultConnectTimeoutMs;
};

}  // namespace ONC
