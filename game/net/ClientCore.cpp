/*
 * Keeps one server connection and one optional UDP endpoint, and reduces connection events to a
 * status the game can ask for. m_connector owns the connection from Connect on; m_connection is a
 * second, non-owning pointer to the same object, set only by the connected event, and sending goes
 * through it. Poll lets the frame drivers take in traffic, drops a silent server and flushes
 * output. Events reach the core through a static handler that sets the status and releases a
 * failed connection. ReleaseAll also gives up the registry, which the next Connect makes again.
 */
#include "net/ClientCore.h"

#include <cstdio>
#include <string>
#include <vector>

#include "net/ClientSocketEngine.h"
#include "net/NetReport.h"
#include "platform/Clock.h"
#include "platform/Report.h"

namespace ONC {

namespace {

ClientCore* g_core = nullptr;

int64_t MonotonicMs() {
    return platform::NowMilliseconds();
}

}  // namespace

void Stopwatch::Restart() {
    m_startMs = MonotonicMs();
}
// The cast keeps the low 32 bits, so the value returns to 0 after 4294967295, about 49.7 days of
// clock time. Elapsed subtracts in 64 bits and does not wrap there.
uint32_t Stopwatch::Now() const {
    return static_cast<uint32_t>(MonotonicMs());
}
int64_t Stopwatch::Elapsed() const {
    return MonotonicMs() - m_startMs;
}

ClientCore::ClientCore() {
    SelectSocketEngine(kClientMode, 0);
    m_registry = std::make_unique<ConnectionRegistry>();
    m_statusSubscriber = std::make_unique<FunctionSubscriber>(&ClientCore::OnConnectionEvent, this);
    m_statusSubscriber->SubscribeGlobally();
    m_stopwatch.Restart();
}

// The sockets' owners go first, while the engine still exists. The subscriber goes last, so an
// event raised during the teardown still finds its handler.
ClientCore::~ClientCore() {
    ReleaseAll();
    ReleaseSocketEngine();
    m_statusSubscriber.reset();
}

Stopwatch& ClientCore::GetStopwatch() {
    return m_stopwatch;
}

// Queued output is flushed before the connection that would carry it is destroyed. m_connection is
// cleared together with its owner, or it would dangle; m_status keeps its last value.
void ClientCore::ReleaseAll() {
    if (m_registry) m_registry->FlushAll();
    m_connector.reset();
    m_connection = nullptr;
    m_registry.reset();
    m_udp.reset();
}

bool ClientCore::Connect() {
    if (m_connector) return true;
    if (!m_registry) m_registry = std::make_unique<ConnectionRegistry>();
    m_status = kStatusIdle;
    if (!m_serverAddress.IsConnectable()) {
        // 0.0.0.0 would be routed to this machine's own listeners, which must never see the
        // log-on meant for a server.
        platform::WriteDebugOutput("The server address names no server; no connection is made.\n",
                                   platform::ReportLevel::Warning);
        // The true that follows only says that no socket failed to be made; the caller learns of
        // the unusable address from this status.
        m_status = kStatusConnectFailed;
        return true;
    }
    m_connector = std::make_unique<ClientConnection>(m_serverAddress);
    m_connector->SetUnsentLimit(m_unsentLimit);
    m_connector->SetAnswerBound(m_answerBoundMs);
    // A connector without a context is kept, because GetConnectError reads the error code from it.
    return m_connector->Context() != nullptr;
}

int ClientCore::GetConnectError() {
    return m_connector ? m_connector->ErrorCode() : 0;
}

void ClientCore::SetServerAddress(const std::string& host, uint16_t port) {
    m_serverAddress.Set(host, port);
}

// A driver can deliver an event that destroys m_connector, so no pointer to it is carried from one
// step to the next.
void ClientCore::Poll() {
    RunFrameDrivers(0);
    DropSilentServer();
    if (m_registry) m_registry->FlushAll();
}

void ClientCore::DropSilentServer() {
    // Checked after the drivers took what arrived: a client that did not poll for a while (a
    // long load) reads the answers that came meanwhile first.
    if (!m_connector || !m_connector->IsConnected()) return;
    const char* why = m_connector->PastAnswerBound(static_cast<uint64_t>(platform::NowMilliseconds()));
    if (!why) return;
    // Whole seconds are printed: a bound of 2500 ms shows as 2, one below 1000 ms as 0.
    platform::WriteConsoleOutput("OrvoNet Client ERROR: " + std::string(why) + " for more than " +
                                 std::to_string(m_answerBoundMs / 1000) +
                                 " s; the connection is taken as lost\n");
    m_connector->HandleFailure(kConnectionSilent);  // the status handler lets it go
}

int ClientCore::GetStatus() {
    return m_status;
}

// The size is remembered without a connection too, and the connected event applies it to the next
// one.
void ClientCore::SetTcpReceiveBuffer(int bytes) {
    m_receiveBufferSize = bytes;
    if (m_connection && m_connection->Engine())
        m_connection->Engine()->SetRecvBufferSize(m_connection->Context(), bytes);
}

void ClientCore::SetTcpSendBuffer(int bytes) {
    m_sendBufferSize = bytes;
    if (m_connection && m_connection->Engine())
        m_connection->Engine()->SetSendBufferSize(m_connection->Context(), bytes);
}

void ClientCore::Send(const KOGMessage& message) {
    if (m_connection) m_connection->QueueMessage(message);
}

// Once released, the connection no longer equals m_connector, so its late events are ignored and
// the status stays idle. Without a registry, the reset below destroys it directly.
void ClientCore::CloseTcp() {
    if (m_connector) {
        m_connector->CloseContext();
        // The registry lets it go once its last output has been flushed.
        if (m_registry) m_registry->EnterForRelease(m_connector.release());
    }
    m_connector.reset();
    m_connection = nullptr;
    m_status = kStatusIdle;
}

void ClientCore::ClearStatus() {
    m_status = kStatusIdle;
}

uint32_t ClientCore::GetReceivedMessageCount() {
    return m_connector ? m_connector->Codec().MessageCount() : 0;
}

// The old endpoint is destroyed before the new one is built, so that reopening the same port does
// not collide with it. The core keeps ownership: the returned pointer ends with the next open,
// CloseUdp or ReleaseAll.
ClientUdpEndpoint* ClientCore::OpenUdp(uint16_t port) {
    m_udp.reset();
    m_udp = std::make_unique<ClientUdpEndpoint>(port);
    return m_udp.get();
}

ClientUdpEndpoint* ClientCore::OpenUdpAt(const std::string& host, uint16_t port) {
    m_udp.reset();
    m_udp = std::make_unique<ClientUdpEndpoint>(NetAddress(host, port));
    return m_udp.get();
}

bool ClientCore::SendUdp(const NetAddress& target, const KOGMessage& message) {
    return m_udp && m_udp->SendMessageTo(target, message);
}

void ClientCore::CloseUdp() {
    m_udp.reset();
}

const NetAddress* ClientCore::GetUdpLocalAddress() {
    return m_udp ? &m_udp->OwnAddress() : nullptr;
}

NetAddress ClientCore::GetServerAddress() {
    return m_serverAddress;
}

std::string ClientCore::GetLocalHostAddressText(int index) {
    const std::vector<uint32_t> addresses = platform::LocalHostAddresses();
    if (index < 0 || static_cast<size_t>(index) >= addresses.size()) return std::string();
    // In host order the first part sits in the top byte: 0x0A000102 gives 10, 0, 1 and 2. The
    // longest text has 15 characters, so the buffer holds it with its terminator.
    const uint32_t a = platform::NetworkToHost32(addresses[static_cast<size_t>(index)]);
    char text[20];
    std::snprintf(text, sizeof(text), "%d.%d.%d.%d", static_cast<int>(a >> 24),
                  static_cast<int>((a >> 16) & 0xFF), static_cast<int>((a >> 8) & 0xFF),
                  static_cast<int>(a & 0xFF));
    return text;
}

int ClientCore::GetLocalHostAddressCount() {
    return static_cast<int>(platform::LocalHostAddresses().size());
}

bool ClientCore::WaitForTraffic(int milliseconds) {
    auto* engine = dynamic_cast<ClientSocketEngine*>(GetSocketEngine());
    return engine != nullptr && engine->WaitForTraffic(milliseconds);
}

void ClientCore::SetConnectTimeout(int milliseconds) {
    if (auto* engine = dynamic_cast<ClientSocketEngine*>(GetSocketEngine()))
        engine->SetConnectTimeout(milliseconds);
}

void ClientCore::SetAnswerBound(uint32_t milliseconds) {
    m_answerBoundMs = milliseconds;
    if (m_connector) m_connector->SetAnswerBound(milliseconds);
}

void ClientCore::SetTcpUnsentLimit(uint32_t bytes) {
    m_unsentLimit = bytes;
    if (m_connector) m_connector->SetUnsentLimit(bytes);
}

void ClientCore::OnConnectionEvent(void* context, int kind, NetEndpoint* endpoint) {
    static_cast<ClientCore*>(context)->HandleConnectionEvent(kind, endpoint);
}

void ClientCore::HandleConnectionEvent(int kind, NetEndpoint* endpoint) {
    // An endpoint of another type casts to null, which would equal an empty m_connector; hence the
    // separate null test below.
    auto* connection = dynamic_cast<ClientConnection*>(endpoint);
    // Only the connection this core made concerns it.
    if (!connection || connection != m_connector.get()) return;
    switch (kind) {
        case kConnectionConnected:
            m_connection = connection;
            m_status = kStatusConnected;
            if (SocketEngine* engine = connection->Engine()) {
                engine->SetRecvBufferSize(connection->Context(), m_receiveBufferSize);
                engine->SetSendBufferSize(connection->Context(), m_sendBufferSize);
            }
            // Returns instead of breaking, because the code after the switch releases the
            // connection.
            return;
        case kConnectionConnectFailed:
            m_status = kStatusConnectFailed;
            break;
        case kConnectionClosed:
            m_status = kStatusClosed;
            break;
        case kConnectionReceiveFailed:
            m_status = kStatusBroken;
            break;
        case kConnectionSilent:
            m_status = kStatusSilent;
            break;
        default:
            return;
    }
    m_connection = nullptr;
    m_connector.reset();
}

ClientCore* GetClientCore() {
    if (!g_core) g_core = new ClientCore;
    return g_core;
}

// Clearing the pointer lets a later GetClientCore make a new core.
void DeleteClientCore() {
    delete g_core;
    g_core = nullptr;
}

}  // namespace ONC
