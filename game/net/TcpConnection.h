#pragma once

// TCP connections of the network library, and what surrounds them: the endpoint base shared
// with the UDP endpoint, connection event subscribers, the registry of live connections, the
// id pool, and the frame drivers that hand the engine's completed work to its owners once per
// frame.

#include <cstdint>
#include <vector>

#include "net/KOGBuffer.h"
#include "net/KOGMessage.h"
#include "net/NetAddress.h"
#include "net/PackageCodec.h"
#include "net/SocketEngine.h"

namespace ONC {

class NetEndpoint;
class TcpConnection;
class ClientConnection;

// Kinds of connection events.
enum ConnectionEventKind : int {
    kConnectionConnected = 0,
    kConnectionConnectFailed = 1,
    kConnectionClosed = 2,
    kConnectionReceiveFailed = 3,
    // Dropped by its owner: the server stayed silent past the answer bound.
    kConnectionSilent = 4,
};

class EventSubscriberList;

// Receives the events of the lists it subscribed to, or of every list when global. A subscriber
// that may destroy the endpoint it is told about must subscribe globally and be the last.
class EventSubscriber {
public:
    EventSubscriber() = default;
    virtual ~EventSubscriber();
    EventSubscriber(const EventSubscriber&) = delete;
    EventSubscriber& operator=(const EventSubscriber&) = delete;

    virtual void Notify(int kind, NetEndpoint* endpoint) = 0;

    void Subscribe(EventSubscriberList& list);
    void Unsubscribe(EventSubscriberList& list);
    void SubscribeGlobally();
    void UnsubscribeGlobally();

private:
    friend class EventSubscriberList;
    std::vector<EventSubscriberList*> m_lists;
};

// A subscriber that calls a function with a context.
class FunctionSubscriber final : public EventSubscriber {
public:
    using Function = void (*)(void* context, int kind, NetEndpoint* endpoint);
    FunctionSubscriber(Function function, void* context) : m_function(function), m_context(context) {}
    void Notify(int kind, NetEndpoint* endpoint) override { m_function(m_context, kind, endpoint); }

private:
    Function m_function;
    void* m_context;
};

class EventSubscriberList {
public:
    EventSubscriberList() = default;
    ~EventSubscriberList();
    EventSubscriberList(const EventSubscriberList&) = delete;
    EventSubscriberList& operator=(const EventSubscriberList&) = delete;

    // Own subscribers first, then the global ones.
    void Notify(int kind, NetEndpoint* endpoint);

private:
    friend class EventSubscriber;
    std::vector<EventSubscriber*> m_subscribers;
};

// Base of every object that owns a socket of the engine; the engine reports events with the
// endpoint as their owner.
class NetEndpoint {
public:
    explicit NetEndpoint(SocketEngine* engine);
    virtual ~NetEndpoint();
    NetEndpoint(const NetEndpoint&) = delete;
    NetEndpoint& operator=(const NetEndpoint&) = delete;

    virtual bool BindOwn();

    SocketContext* Context() const { return m_context; }
    SocketEngine* Engine() const { return m_engine; }
    const NetAddress& OwnAddress() const { return m_ownAddress; }
    uint32_t BytesReceived() const { return m_bytesReceived; }
    uint32_t BytesSent() const { return m_bytesSent; }
    // Closes the socket now; the endpoint stays, without a socket.
    void CloseContext();
    // The owner pointer handed to the engine.
    void* AsOwner() { return this; }
    static NetEndpoint* FromOwner(void* owner) { return static_cast<NetEndpoint*>(owner); }

protected:
    NetAddress m_ownAddress;
    SocketContext* m_context = nullptr;
    SocketEngine* m_engine;
    uint32_t m_bytesReceived = 0;
    uint32_t m_bytesSent = 0;
};

// A TCP stream: keeps received bytes until they form whole packages, and reports what happens
// to it to its subscribers.
class TcpConnection : public NetEndpoint {
public:
    static constexpr uint32_t kInitialCarryCapacity = 0x20000;

    // Creates the socket and starts the connect to the target at once.
    TcpConnection(const NetAddress& target, SocketEngine* engine);
    ~TcpConnection() override;

    virtual bool SendRaw(const uint8_t* data, uint32_t length);
    virtual bool InterServerSend() = 0;
    virtual bool Flush() = 0;
    virtual bool onReceive(KOGBuffer& received) = 0;
    virtual bool onReceiveServer(KOGBuffer& received) = 0;

    EventSubscriberList& Subscribers() { return m_subscribers; }
    bool IsConnected() const { return m_connected; }
    const NetAddress& RemoteAddress() const { return m_remoteAddress; }
    uint16_t ConnectionId() const { return m_connectionId; }
    int ErrorCode() const { return m_errorCode; }
    uint32_t ReceiveCount() const { return m_receiveCount; }
    const KOGBuffer& CarryBuffer() const { return m_carry; }
    bool DuplicateTo(int processId, SocketProtocolInfo* info);

    // Called by the TCP frame driver. After a notification the connection may be gone.
    void HandleConnected(const SocketAddressV4& peer);
    void HandleReceived(uint32_t count, bool server);
    void HandleFailure(int kind);
    void ArmReceive();

protected:
    // Keeps the bytes from the position on (a partial package) at the start of the carry
    // buffer, growing it only when it is full and the package needs more room.
    bool KeepRemainder(KOGBuffer& received, uint32_t position);

    EventSubscriberList m_subscribers;
    KOGBuffer m_carry;
    bool m_connected = false;
    NetAddress m_remoteAddress;
    uint16_t m_connectionId;
    int m_errorCode = 0;
    uint32_t m_receiveCount = 0;
};

// The connection to a server: queues messages until the frame's flush packs them into one
// package, and parses received packages with its codec. What the server does not take waits, up
// to the unsent limit; past it the connection is reported broken as a failed send is, and the
// next poll closes it. A server that stays silent while an answer is due (something went out
// since its last byte), or that leaves a package it started unfinished, is waited for up to the
// answer bound; the core takes the connection as lost past it.
class ClientConnection : public TcpConnection {
public:
    static constexpr uint32_t kDefaultUnsentLimit = 4u << 20;
    static constexpr uint32_t kDefaultAnswerBoundMs = 30000;

    explicit ClientConnection(const NetAddress& server, SocketEngine* engine = GetSocketEngine());
    ~ClientConnection() override;

    // Appends the message (header and body) to the messages of this frame; dropped once the
    // connection failed.
    void QueueMessage(const KOGMessage& message);
    // The most bytes, queued and packed, that may wait for the server to take them.
    void SetUnsentLimit(uint32_t bytes) { m_unsentLimit = bytes; }
    uint32_t UnsentLimit() const { return m_unsentLimit; }
    bool HasSendFailed() const { return m_sendFailed; }
    // The package that carries what is queued now resets both sequence indices once sent.
    void MarkSequenceReset();
    void SetAnswerBound(uint32_t milliseconds) { m_answerBoundMs = milliseconds; }
    uint32_t AnswerBound() const { return m_answerBoundMs; }
    // Why the server is past the answer bound at `nowMs` (the clock's milliseconds), or null
    // while it is not: silent with an answer due, or a package left unfinished that long.
    const char* PastAnswerBound(uint64_t nowMs) const;
    bool HasPendingOutput() const { return !m_pending.IsEmpty() || !m_sendBuffer.IsEmpty(); }

    // Packs what was queued into one package and sends what the socket takes; unsent bytes stay
    // in order in front of later packages. True when everything went out.
    bool Flush() override;
    bool InterServerSend() override;
    bool onReceive(KOGBuffer& received) override;
    bool onReceiveServer(KOGBuffer& received) override;

    PackageCodec& Codec() { return m_codec; }
    const PackageCodec& Codec() const { return m_codec; }
    uint32_t PackagesSent() const { return m_packagesSent; }
    uint32_t MessagesQueued() const { return m_messagesQueued; }
    uint16_t LastQueuedMessageId() const { return m_lastQueuedMessageId; }
    uint32_t PendingLength() const { return m_pending.Length(); }
    uint32_t UnsentLength() const { return m_sendBuffer.Length(); }

private:
    bool ReceivePackages(KOGBuffer& received, bool server);
    bool UnpackReceived(KOGBuffer& received, bool server);
    bool SendBuffered(bool resetAllowed);
    void FailForBacklog();
    // Bytes came: no answer is due, and an unfinished package at the end is timed from its
    // first bytes.
    void NoteReceived(bool packageDone);

    PackageCodec m_codec;
    KOGBuffer m_sendBuffer;
    KOGBuffer m_pending;
    uint32_t m_packagesSent = 0;
    uint32_t m_messagesQueued = 0;
    bool m_resetAfterSend = false;  // marked: the next package packed carries the answer
    bool m_resetArmed = false;      // that package is in the send buffer
    uint16_t m_lastQueuedMessageId = 0;
    uint32_t m_unsentLimit = kDefaultUnsentLimit;
    bool m_sendFailed = false;
    uint32_t m_answerBoundMs = kDefaultAnswerBoundMs;
    uint32_t m_packagesReceived = 0;
    uint64_t m_answerDueSinceMs = 0;  // a send since the server's last byte; 0: none due
    uint64_t m_partialSinceMs = 0;    // the first bytes of the unfinished package; 0: none
};

// Every client connection in existence, and those closed on request that the end of the next
// poll destroys.
class ConnectionRegistry {
public:
    ConnectionRegistry();
    ~ConnectionRegistry();
    ConnectionRegistry(const ConnectionRegistry&) = delete;
    ConnectionRegistry& operator=(const ConnectionRegistry&) = delete;

    static ConnectionRegistry* Instance() { return s_instance; }

    void Add(ClientConnection* connection);
    void Remove(ClientConnection* connection);
    void EnterForRelease(ClientConnection* connection);
    // Flushes every live connection with pending output, then destroys those entered for release.
    void FlushAll();
    bool IsLive(const ClientConnection* connection) const;
    size_t LiveCount() const { return m_live.size(); }
    size_t ReleaseCount() const { return m_release.size(); }

private:
    static ConnectionRegistry* s_instance;
    std::vector<ClientConnection*> m_live;
    std::vector<ClientConnection*> m_release;
};

// Numbers connections; returned numbers are reused, most recent first.
class IdPool {
public:
    static IdPool& Instance();
    uint16_t Take();
    void Give(uint16_t id);
    uint16_t NextId() const { return m_next; }

private:
    uint16_t m_next = 0;
    std::vector<uint16_t> m_returned;
};

// Process-wide objects run once per frame by the core's poll, in the order they were made.
class FrameDriver {
public:
    FrameDriver();
    virtual ~FrameDriver();
    virtual void Run(int flag) = 0;
};

void RunFrameDrivers(int flag);
// The TCP driver is made with the first TCP connection.
void EnsureTcpFrameDriver();

}  // namespace ONC
