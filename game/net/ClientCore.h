#pragma once

// The one network object of the process. The client names the server, connects, queues
// requests, and once per frame lets the core poll the sockets, dispatch what arrived and flush
// what was queued; after each poll it reads the status and reacts to a lost connection.
//
//     ONC::ClientCore* core = ONC::GetClientCore();
//     core->SetServerAddress("127.0.0.1", 9000);
//     if (!core->Connect()) report(core->GetConnectError());
//     every frame: core->Poll(); switch (core->GetStatus()) { case 2: ... core->ClearStatus(); }

#include <cstdint>
#include <memory>
#include <string>

#include "net/KOGMessage.h"
#include "net/NetAddress.h"
#include "net/TcpConnection.h"
#include "net/UdpEndpoint.h"

namespace ONC {

enum ClientStatus : int {
    kStatusIdle = 0,  // idle or connecting
    kStatusConnected = 1,
    kStatusClosed = 2,
    kStatusConnectFailed = 3,
    kStatusBroken = 4,  // dropped after a rejected package
    kStatusSilent = 5,  // dropped after the server stayed silent past the answer bound
};

class Stopwatch {
public:
    Stopwatch() { Restart(); }
    void Restart();
    // Milliseconds of a monotonic clock.
    uint32_t Now() const;
    // Milliseconds since the last restart.
    int64_t Elapsed() const;

private:
    int64_t m_startMs = 0;
};

class ClientCore {
public:
    static constexpr int kDefaultBufferSize = 0x10000;

    ClientCore();
    virtual ~ClientCore();
    ClientCore(const ClientCore&) = delete;
    ClientCore& operator=(const ClientCore&) = delete;

    virtual Stopwatch& GetStopwatch();
    virtual void ReleaseAll();
    // Starts a connection to the server address (true at once when one exists). False when no
    // socket could be made; GetConnectError then gives the system's code. An address that names
    // no server (it did not resolve or parse, or is 0.0.0.0) is never connected to: the status
    // becomes connect-failed at once, as for a refused connection.
    virtual bool Connect();
    virtual int GetConnectError();
    virtual void SetServerAddress(const std::string& host, uint16_t port);
    // The per-frame network step: every frame driver runs, a server past the answer bound is
    // dropped, then every queued message leaves.
    virtual void Poll();
    virtual int GetStatus();
    virtual void SetTcpReceiveBuffer(int bytes);
    virtual void SetTcpSendBuffer(int bytes);
    // Queues the message on the connected connection; dropped while not connected.
    virtual void Send(const KOGMessage& message);
    virtual void CloseTcp();
    virtual void ClearStatus();
    virtual uint32_t GetReceivedMessageCount();
    virtual ClientUdpEndpoint* OpenUdp(uint16_t port);
    virtual ClientUdpEndpoint* OpenUdpAt(const std::string& host, uint16_t port);
    virtual bool SendUdp(const NetAddress& target, const KOGMessage& message);
    virtual void CloseUdp();
    virtual const NetAddress* GetUdpLocalAddress();
    virtual NetAddress GetServerAddress();
    virtual std::string GetLocalHostAddressText(int index);
    virtual int GetLocalHostAddressCount();

    ClientConnection* Connection() const { return m_connection; }
    ClientConnection* Connector() const { return m_connector.get(); }
    ClientUdpEndpoint* Udp() const { return m_udp.get(); }
    // Waits up to `milliseconds` for the connection or the UDP endpoint to have something to
    // read, taking nothing (the next Poll does); true when one has, false at once with neither.
    bool WaitForTraffic(int milliseconds);
    // The longest Connect waits for the server to answer.
    void SetConnectTimeout(int milliseconds);
    // The most bytes that may wait for the server to take them before the connection is
    // dropped as broken (ClientConnection::kDefaultUnsentLimit until set); applied at once to
    // the connection that exists and to every later one.
    void SetTcpUnsentLimit(uint32_t bytes);
    uint32_t TcpUnsentLimit() const { return m_unsentLimit; }
    // How long the server may stay silent while an answer is due, or leave a package unfinished
    // (ClientConnection::kDefaultAnswerBoundMs until set); past it the poll drops the connection
    // with the status of a silent server (not of a rejected package: the player is told which).
    // Applied at once and to every later connection.
    void SetAnswerBound(uint32_t milliseconds);
    uint32_t AnswerBound() const { return m_answerBoundMs; }

private:
    static void OnConnectionEvent(void* context, int kind, NetEndpoint* endpoint);
    void HandleConnectionEvent(int kind, NetEndpoint* endpoint);
    void DropSilentServer();

    std::unique_ptr<ConnectionRegistry> m_registry;
    std::unique_ptr<FunctionSubscriber> m_statusSubscriber;
    ClientConnection* m_connection = nullptr;
    int m_status = kStatusIdle;
    std::unique_ptr<ClientConnection> m_connector;
    NetAddress m_serverAddress;
    std::unique_ptr<ClientUdpEndpoint> m_udp;
    int m_receiveBufferSize = kDefaultBufferSize;
    int m_sendBufferSize = kDefaultBufferSize;
    uint32_t m_unsentLimit = ClientConnection::kDefaultUnsentLimit;
    uint32_t m_answerBoundMs = ClientConnection::kDefaultAnswerBoundMs;
    Stopwatch m_stopwatch;
};

// Made on first use; DeleteClientCore deletes it.
ClientCore* GetClientCore();
void DeleteClientCore();

}  // namespace ONC
