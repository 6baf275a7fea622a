/*
 * Carries messages over TCP in step with the frame. RunFrameDrivers calls TcpFrameDriver, which
 * pops finished socket work from the engine and passes it to the owning connection; received bytes
 * gather in m_carry, are unpacked package by package, and the unfinished tail stays there before
 * the next receive is posted. In the other direction QueueMessage collects messages in m_pending,
 * and Flush packs them into m_sendBuffer and sends what the engine takes. Outcomes are announced
 * through EventSubscriberList::Notify, which may end in the connection's destruction, while
 * ConnectionRegistry flushes live connections and puts off requested deletions to the end of
 * FlushAll.
 */
#include "net/TcpConnection.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "net/NetReport.h"
#include "net/SocketErrorTexts.h"
#include "net/UdpEndpoint.h"
#include "platform/Clock.h"
#include "platform/Report.h"

namespace ONC {

namespace {

// Allocated once and not freed, so a subscriber with static lifetime can still unsubscribe while
// the process shuts down; a plain static vector might already be destroyed by then.
std::vector<EventSubscriber*>& GlobalSubscribers() {
    static auto* subscribers = new std::vector<EventSubscriber*>;
    return *subscribers;
}

std::vector<FrameDriver*>& FrameDrivers() {
    static auto* drivers = new std::vector<FrameDriver*>;
    return *drivers;
}

template <typename T>
void EraseValue(std::vector<T>& values, T value) {
    // Removes all entries equal to the value and keeps the rest in order. An absent value changes
    // nothing, so callers need not look first.
    values.erase(std::remove(values.begin(), values.end(), value), values.end());
}

// A secure package longer than this is refused on server-to-server links.
constexpr uint32_t kInterServerPackageLimit = 4096;
// Only a mark for logging: above 655360 queued bytes InterServerSend writes two log lines, but it
// still packs and sends.
constexpr uint32_t kInterServerPendingNote = 0xA0000;

// Takes finished work in a fixed order: at most one connect per run, then received data until none
// is left, then errors. Data and an error waiting in the same run are thus handled data first, so
// the last bytes are parsed before subscribers hear of the failure.
class TcpFrameDriver final : public FrameDriver {
public:
    void Run(int flag) override {
        SocketEngine* engine = GetSocketEngine();
        if (!engine) return;
        // Accepted sockets belong to listeners of server programs; the client makes none.
        if (engine->Poll(9) > 0) {
            AcceptEvent accepted;
            engine->PopAccept(&accepted);
        }
        if (engine->Poll(0) > 0) {
            ConnectEvent connected;
            if (engine->PopConnect(&connected)) {
                // The owner is the untyped pointer from AsOwner, so it has to become a NetEndpoint
                // again before the cast. dynamic_cast then yields null for a null owner or another
                // kind of endpoint, and the event is dropped.
                auto* connection = dynamic_cast<TcpConnection*>(NetEndpoint::FromOwner(connected.owner));
                if (connection && connection->Context()) connection->HandleConnected(connected.peer);
            }
            RecvEvent received;
            while (engine->PopRecv(&received)) {
                auto* connection = dynamic_cast<TcpConnection*>(NetEndpoint::FromOwner(received.owner));
                // The flag given to RunFrameDrivers picks the parser: nonzero leads to
                // onReceiveServer with its package limit, zero to onReceive.
                if (connection) connection->HandleReceived(static_cast<uint32_t>(received.count), flag != 0);
            }
        }
        SocketErrorEvent error;
        while (engine->PopTcpError(&error)) HandleError(error);
    }

private:
    static void HandleError(const SocketErrorEvent& error) {
        NetEndpoint* owner = NetEndpoint::FromOwner(error.owner);
        switch (error.category) {
            case kSocketErrorBroken:
            case kSocketErrorConnectFailed:
                if (auto* connection = dynamic_cast<TcpConnection*>(owner))
                    connection->HandleFailure(
                        error.category == kSocketErrorBroken ? kConnectionClosed : kConnectionConnectFailed);
                return;
            case 2:
                return;
            default:
                break;
        }
        platform::ShowMessageBox(kNetErrorCaption, error.text, platform::MessageIcon::Error);
        NetLogLine("net error :  %s", error.text);
        // A UDP port that is taken costs the peer traffic, not the game: the endpoint is closed
        // and play goes on over the server. Anything else cannot be recovered from.
        if (auto* endpoint = dynamic_cast<UdpEndpoint*>(owner)) {
            endpoint->CloseContext();
            return;
        }
        platform::EndProcess(0, error.text);
    }
};

}  // namespace

// --- subscribers ---

EventSubscriber::~EventSubscriber() {
    // The link is stored on both sides, so each destructor takes itself out of the other side's
    // vector. This loop edits the lists' vectors and not m_lists, so it does not disturb its own
    // iteration.
    for (EventSubscriberList* list : m_lists) EraseValue(list->m_subscribers, this);
    m_lists.clear();
    UnsubscribeGlobally();
}

void EventSubscriber::Subscribe(EventSubscriberList& list) {
    // Without this check a second Subscribe would enter the pair twice, and the subscriber would
    // hear of each event twice.
    if (std::find(m_lists.begin(), m_lists.end(), &list) != m_lists.end()) return;
    m_lists.push_back(&list);
    list.m_subscribers.push_back(this);
}

void EventSubscriber::Unsubscribe(EventSubscriberList& list) {
    EraseValue(m_lists, &list);
    EraseValue(list.m_subscribers, static_cast<EventSubscriber*>(this));
}

void EventSubscriber::SubscribeGlobally() {
    auto& global = GlobalSubscribers();
    if (std::find(global.begin(), global.end(), this) == global.end()) global.push_back(this);
}

void EventSubscriber::UnsubscribeGlobally() {
    EraseValue(GlobalSubscribers(), static_cast<EventSubscriber*>(this));
}

EventSubscriberList::~EventSubscriberList() {
    for (EventSubscriber* subscriber : m_subscribers) EraseValue(subscriber->m_lists, this);
}

void EventSubscriberList::Notify(int kind, NetEndpoint* endpoint) {
    // Copies: a subscriber may unsubscribe, or destroy the endpoint and with it this list.
    const std::vector<EventSubscriber*> own = m_subscribers;
    // Both copies are made before the first call, so the loops below do not touch this object
    // again. A subscriber that unsubscribes during the round is still called in it; one that joins
    // is first called in the next.
    const std::vector<EventSubscriber*> global = GlobalSubscribers();
    for (EventSubscriber* subscriber : own) subscriber->Notify(kind, endpoint);
    for (EventSubscriber* subscriber : global) subscriber->Notify(kind, endpoint);
}

// --- endpoint ---

NetEndpoint::NetEndpoint(SocketEngine* engine) : m_engine(engine) {}

NetEndpoint::~NetEndpoint() {
    CloseContext();
}

bool NetEndpoint::BindOwn() {
    return m_engine && m_context && m_engine->Bind(m_context, m_ownAddress.SocketAddress());
}

// Clearing m_context makes a second call do nothing, which the destructors rely on: derived
// classes close first and the base closes again.
void NetEndpoint::CloseContext() {
    if (m_engine && m_context) m_engine->CloseSocket(m_context, false);
    m_context = nullptr;
}

// --- TCP connection ---

TcpConnection::TcpConnection(const NetAddress& target, SocketEngine* engine)
    : NetEndpoint(engine), m_connectionId(IdPool::Instance().Take()) {
    // ArmReceive offers the engine the free end of m_carry, so the room has to exist before the
    // first receive. The frame driver is likewise made before the connect, as it picks up the
    // outcome.
    m_carry.ReserveExact(kInitialCarryCapacity);
    EnsureTcpFrameDriver();
    // Without an engine or a socket the object still exists with a null context: SendRaw and
    // DuplicateTo return false and ArmReceive does nothing. A failed creation is kept in
    // m_errorCode and sends no event.
    if (!m_engine) return;
    m_context = m_engine->CreateTcpSocket(AsOwner());
    if (m_context)
        m_engine->Connect(m_context, target.SocketAddress());
    else
        m_errorCode = m_engine->LastCreateError();
}

TcpConnection::~TcpConnection() {
    // The close cannot be left to ~NetEndpoint: the base destructor runs after m_carry is
    // destroyed, and the engine may still hold a receive into that memory.
    CloseContext();
    IdPool::Instance().Give(m_connectionId);
}

bool TcpConnection::SendRaw(const uint8_t* data, uint32_t length) {
    return m_engine && m_context && m_engine->Send(m_context, data, length);
}

bool TcpConnection::DuplicateTo(int processId, SocketProtocolInfo* info) {
    return m_engine && m_context && m_engine->DuplicateSocket(m_context, processId, info);
}

// Posts a receive into the free tail of m_carry: with a capacity of 131072 and 100 bytes kept, it
// offers 130972 bytes from offset 100. Moving or growing the buffer while that receive is open
// would leave the engine with a stale address, so call this after parsing.
void TcpConnection::ArmReceive() {
    if (!m_engine || !m_context) return;
    m_engine->PostRecv(m_context, m_carry.Data() + m_carry.Length(), m_carry.Capacity() - m_carry.Length());
}

void TcpConnection::HandleConnected(const SocketAddressV4& peer) {
    m_remoteAddress.Set(peer);
    m_connected = true;
    m_subscribers.Notify(kConnectionConnected, this);
    ArmReceive();
}

void TcpConnection::HandleReceived(uint32_t count, bool server) {
    ++m_receiveCount;
    if (!m_context) return;
    m_bytesReceived += count;
    // The engine has already written the new bytes behind the kept ones; raising the length makes
    // them visible to the parser.
    m_carry.SetLength(m_carry.Length() + count);
    const bool ok = server ? onReceiveServer(m_carry) : onReceive(m_carry);
    if (ok) {
        ArmReceive();
        return;
    }
    HandleFailure(kConnectionReceiveFailed);
}

void TcpConnection::HandleFailure(int kind) {
    // Cleared before the notification so that subscribers find IsConnected false. The socket
    // context is not cleared here.
    m_connected = false;
    m_subscribers.Notify(kind, this);  // may destroy this connection
}

bool TcpConnection::KeepRemainder(KOGBuffer& received, uint32_t position) {
    const uint32_t rest = received.Length() - position;
    // Full and still short of a whole package: grow, but never beyond what the package says it
    // needs and at most to twice the current room, so memory follows the bytes that really
    // arrived and not a length field.
    uint32_t target = m_carry.Capacity();
    if (rest >= target) {
        // Example: the buffer is full at 131072 bytes and the package claims 300000. Doubling
        // gives 262144, below the claim, so that is the new capacity. Once that is full too,
        // doubling gives 524288 and the claim caps it at 300000. The sums are 64-bit so that
        // doubling cannot wrap.
        uint64_t needed =
            rest >= kPackageHeaderSize ? LoadUInt32(received.Data() + position) : uint64_t{rest} + 1;
        if (needed <= rest) needed = uint64_t{rest} + 1;
        uint64_t grown = uint64_t{target} * 2;
        if (grown > needed) grown = needed;
        // At least one byte more than is kept must fit, or ArmReceive would offer the engine no
        // room and the package could not be completed.
        if (grown <= rest) grown = uint64_t{rest} + 1;
        target = static_cast<uint32_t>(grown);
    }
    // HandleReceived passes m_carry itself to the parser, so the bytes are usually in place
    // already and are shifted to the front. The clear and append below would wipe them before they
    // were copied.
    if (&received == &m_carry) {
        m_carry.Consume(position);
        return m_carry.ReserveExact(target);
    }
    m_carry.Clear();
    if (!m_carry.ReserveExact(target)) return false;
    return m_carry.Append(received.Data() + position, rest);
}

// --- client connection ---

ClientConnection::ClientConnection(const NetAddress& server, SocketEngine* engine)
    : TcpConnection(server, engine) {
    // A connection made while no registry exists is not entered, so FlushAll will not reach it and
    // its owner has to call Flush.
    if (ConnectionRegistry* registry = ConnectionRegistry::Instance()) registry->Add(this);
}

ClientConnection::~ClientConnection() {
    if (ConnectionRegistry* registry = ConnectionRegistry::Instance()) registry->Remove(this);
}

void ClientConnection::QueueMessage(const KOGMessage& message) {
    if (m_sendFailed) return;
    // Both buffers count towards the limit, in 64 bits so the sum cannot wrap. Landing exactly on
    // the limit is allowed: with the default of 4194304 and 4194000 bytes waiting, a message of
    // 304 bytes including its header is queued, while one of 305 fails the connection.
    const uint64_t waiting = uint64_t{m_pending.Length()} + m_sendBuffer.Length();
    if (waiting + kMessageHeaderSize + message.BodyLength() > m_unsentLimit) {
        FailForBacklog();
        return;
    }
    uint8_t header[kMessageHeaderSize];
    message.Header().Write(header);
    // Room for header and body is reserved together, so a failed reservation drops the whole
    // message and leaves no lone header in the stream.
    if (!m_pending.Reserve(kMessageHeaderSize + message.BodyLength())) return;
    m_pending.Append(header, kMessageHeaderSize);
    m_pending.Append(message.Body().Data(), message.BodyLength());
    ++m_messagesQueued;
    m_lastQueuedMessageId = message.m_messageID;
}

void ClientConnection::FailForBacklog() {
    // A server that stopped reading would otherwise make the backlog grow without end.
    m_sendFailed = true;
    // With both buffers empty HasPendingOutput is false and FlushAll passes over the connection;
    // m_sendFailed stays set and keeps later messages out.
    m_pending.Release();
    m_sendBuffer.Release();
    const int noBufferSpace = 10055;
    platform::WriteDebugOutput(LookUpSocketError(SocketOperation::Send, noBufferSpace).text,
                               platform::ReportLevel::Warning);
    if (m_engine && m_context) m_engine->ReportSendFailure(m_context, noBufferSpace);
}

void ClientConnection::MarkSequenceReset() {
    m_resetAfterSend = true;
}

// Sends from the front of m_sendBuffer and returns true when nothing is left in it. If the engine
// takes 300 of 1000 bytes, those are consumed, 700 wait, and the result is false until a later
// call gets them out. An empty buffer is a success even without a socket.
bool ClientConnection::SendBuffered(bool resetAllowed) {
    if (m_sendBuffer.IsEmpty()) return true;
    if (!m_engine || !m_context) return false;
    uint32_t taken = 0;
    const bool sent = m_engine->Send(m_context, m_sendBuffer.Data(), m_sendBuffer.Length(), &taken);
    // An engine that keeps what it could not write counts it as taken.
    m_bytesSent += taken;
    m_sendBuffer.Consume(taken);
    // The wait for an answer starts at the first send after the last received bytes. Later sends
    // do not move it, or steady traffic would hide a silent server. Zero means none due, so a
    // clock reading of 0 is stored as 1.
    if (taken > 0 && m_answerDueSinceMs == 0)
        m_answerDueSinceMs = std::max<uint64_t>(1, static_cast<uint64_t>(platform::NowMilliseconds()));
    if (!sent && taken == 0) return false;
    if (!m_sendBuffer.IsEmpty()) return false;
    ++m_packagesSent;
    if (resetAllowed && m_resetArmed) {
        m_codec.ResetIndices();
        m_resetArmed = false;
    }
    return true;
}

// A sequence reset passes through two flags. MarkSequenceReset sets m_resetAfterSend, the next
// pack turns it into m_resetArmed, and SendBuffered resets the codec and disarms once the buffer
// is empty. If sending takes three frames, messages queued meanwhile stay in m_pending.
bool ClientConnection::Flush() {
    if (m_sendFailed) return false;
    // While the package with the handshake answer is still going out, later messages wait: they
    // must be packed with the indices that follow the reset.
    if (!m_resetArmed && !m_pending.IsEmpty()) {
        m_codec.Pack(m_sendBuffer, m_pending);
        m_pending.Clear();
        if (m_resetAfterSend) {
            m_resetAfterSend = false;
            m_resetArmed = true;
        }
    }
    if (!SendBuffered(true)) return false;
    // Messages are still pending here only if an armed reset held them back. The buffer has gone
    // out by now, so a second pass can pack them.
    if (!m_pending.IsEmpty()) return Flush();
    return true;
}

// Takes no part in the sequence reset: it does not arm a marked one, and by passing false it
// leaves an armed one for Flush to complete.
bool ClientConnection::InterServerSend() {
    if (!m_pending.IsEmpty()) {
        if (m_pending.Length() > kInterServerPendingNote) {
            NetLogLine("InterServerSend pack :  DataSize = %d, DataAllocatedSize = %d ,to ip %s",
                       static_cast<int>(m_pending.Length()), static_cast<int>(m_pending.Capacity()),
                       m_remoteAddress.Text().c_str());
            NetLogLine("PRE_SendMESSAGE :  MessageID = %d, form ip %s", m_lastQueuedMessageId,
                       m_remoteAddress.Text().c_str());
        }
        m_codec.Pack(m_sendBuffer, m_pending);
        m_pending.Clear();
    }
    return SendBuffered(false);
}

bool ClientConnection::onReceive(KOGBuffer& received) {
    return ReceivePackages(received, false);
}

bool ClientConnection::onReceiveServer(KOGBuffer& received) {
    return ReceivePackages(received, true);
}

// Runs after unpacking, when m_carry holds just the unfinished tail. If a package was completed,
// the tail belongs to a newer one and its time starts now. Otherwise the older start is kept, so a
// server that trickles single bytes cannot stretch the bound.
void ClientConnection::NoteReceived(bool packageDone) {
    const uint64_t now = std::max<uint64_t>(1, static_cast<uint64_t>(platform::NowMilliseconds()));
    m_answerDueSinceMs = 0;
    if (m_carry.IsEmpty())
        m_partialSinceMs = 0;
    else if (packageDone || m_partialSinceMs == 0)
        m_partialSinceMs = now;
}

// The bound itself still counts as in time: with an answer due since 1000 and a bound of 30000,
// 31000 gives null and 31001 gives the text. nowMs must not lie before the stored times, as the
// unsigned difference would wrap.
const char* ClientConnection::PastAnswerBound(uint64_t nowMs) const {
    if (m_answerDueSinceMs != 0 && nowMs - m_answerDueSinceMs > m_answerBoundMs)
        return "the server has sent nothing since the client's last message";
    if (m_partialSinceMs != 0 && nowMs - m_partialSinceMs > m_answerBoundMs)
        return "the server has left a package unfinished";
    return nullptr;
}

bool ClientConnection::ReceivePackages(KOGBuffer& received, bool server) {
    const uint32_t before = m_packagesReceived;
    const bool ok = UnpackReceived(received, server);
    // The counter tells whether at least one package was completed in this call. After a failure
    // the times are left as they are, since the caller then reports the connection as failed.
    if (ok) NoteReceived(m_packagesReceived != before);
    return ok;
}

// Unpacks whole packages from the front; UnpackTcp has to move position past each one for the loop
// to advance. The order of checks matters: the header is checked before its length is used, and
// the server limit comes before the wait for missing bytes. An oversized package is therefore
// refused as soon as its header is in: 4096 passes, 4097 does not.
bool ClientConnection::UnpackReceived(KOGBuffer& received, bool server) {
    uint32_t position = 0;
    while (received.Length() - position >= kPackageHeaderSize) {
        uint32_t result = PackageCodec::CheckPackageHeader(received, position);
        if (result == RESULT_OK && server &&
            LoadUInt32(received.Data() + position) > kInterServerPackageLimit) {
            NetLogLine("RESULT_PACKAGESIZE_ERROR :  from ip = %s, size =%d", m_remoteAddress.Text().c_str(),
                       static_cast<int>(LoadUInt32(received.Data() + position)));
            NetLogLine("PRE_MESSAGE :  MessageID = %d, form ip %s", m_codec.LastMessageId(),
                       m_remoteAddress.Text().c_str());
            return false;
        }
        if (result == RESULT_OK && PackageCodec::IsPackageIncomplete(received, position))
            return KeepRemainder(received, position);
        if (result == RESULT_OK) result = m_codec.UnpackTcp(received, position, this);
        if (result == RESULT_OK) {
            ++m_packagesReceived;
            continue;
        }
        if (server) {
            NetLogLine("%s :  from ip = %s", UnpackResultName(result), m_remoteAddress.Text().c_str());
        } else {
            const std::string text = std::string("onReceive error:: ") + UnpackResultName(result);
            platform::ShowMessageBox(kClientErrorCaption, text, platform::MessageIcon::Error);
            platform::WriteConsoleOutput(text + " ");
        }
        return false;
    }
    // Less than a header is left, possibly nothing; it is kept in the same way as a partial
    // package.
    return KeepRemainder(received, position);
}

// --- registry ---

ConnectionRegistry* ConnectionRegistry::s_instance = nullptr;

ConnectionRegistry::ConnectionRegistry() {
    s_instance = this;
}

ConnectionRegistry::~ConnectionRegistry() {
    std::vector<ClientConnection*> release;
    // Each connection's destructor calls Remove, which edits m_release, so the entries move to a
    // local vector first. s_instance is cleared afterwards so that those calls still find the
    // registry. Connections that are only live are not deleted.
    release.swap(m_release);
    for (ClientConnection* connection : release) delete connection;
    if (s_instance == this) s_instance = nullptr;
}

void ConnectionRegistry::Add(ClientConnection* connection) {
    if (!IsLive(connection)) m_live.push_back(connection);
}

void ConnectionRegistry::Remove(ClientConnection* connection) {
    EraseValue(m_live, connection);
    EraseValue(m_release, connection);
}

// Hands the connection over for deletion, so it must have been made with new and nobody else may
// delete it afterwards except through its destructor's own Remove. It leaves m_live at once and is
// no longer flushed; the duplicate check below prevents a double delete.
void ConnectionRegistry::EnterForRelease(ClientConnection* connection) {
    EraseValue(m_live, connection);
    if (std::find(m_release.begin(), m_release.end(), connection) == m_release.end())
        m_release.push_back(connection);
}

void ConnectionRegistry::FlushAll() {
    const std::vector<ClientConnection*> live = m_live;
    // The copy may name connections that left m_live during an earlier flush, so IsLive compares
    // the address before the pointer is used.
    for (ClientConnection* connection : live)
        if (IsLive(connection) && connection->HasPendingOutput()) connection->Flush();
    std::vector<ClientConnection*> release;
    // Connections entered while these are being deleted land in the emptied m_release and wait for
    // the next call.
    release.swap(m_release);
    for (ClientConnection* connection : release) delete connection;
}

bool ConnectionRegistry::IsLive(const ClientConnection* connection) const {
    return std::find(m_live.begin(), m_live.end(), connection) != m_live.end();
}

// --- ids ---

IdPool& IdPool::Instance() {
    static auto* pool = new IdPool;
    return *pool;
}

// Example: after 0, 1 and 2 were taken and 1 was given back, the next calls return 1 and then 3.
uint16_t IdPool::Take() {
    if (!m_returned.empty()) {
        const uint16_t id = m_returned.back();
        m_returned.pop_back();
        return id;
    }
    return m_next++;
}

void IdPool::Give(uint16_t id) {
    // Numbers that were not handed out yet are ignored. Each number must be given back once only,
    // as a repeat would later be issued to two connections.
    if (id < m_next) m_returned.push_back(id);
}

// --- frame drivers ---

FrameDriver::FrameDriver() {
    FrameDrivers().push_back(this);
}

FrameDriver::~FrameDriver() {
    EraseValue(FrameDrivers(), this);
}

void RunFrameDrivers(int flag) {
    // Work done by a driver can create another one, for example with the first UDP endpoint. The
    // copy keeps the loop valid when the vector grows, and the new driver starts with the next
    // frame.
    const std::vector<FrameDriver*> drivers = FrameDrivers();
    for (FrameDriver* driver : drivers) driver->Run(flag);
}

void EnsureTcpFrameDriver() {
    // Lives until the process ends.
    static FrameDriver* driver = new TcpFrameDriver;
    (void)driver;
}

}  // namespace ONC
