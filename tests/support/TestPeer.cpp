/*
 * Plays the server's side of TCP connections, on a loopback port the system picks, and records
 * what clients send. Step polls the socket engine and empties its queues: a new connection gets a
 * buffer and a first read, arrived bytes are unpacked into messages that are recorded and handed
 * to the script, and a socket error closes its connection. A connection is known by its index and
 * stays in the list once closed, so indices hold and its record can still be read.
 */
#include "support/TestPeer.h"

#include <stdexcept>

namespace orvotest {

namespace {

class RecordingSink final : public ONC::MessageSink {
public:
    explicit RecordingSink(std::vector<Seen>& out) : m_out(out) {}
    bool IsKnown(const ONC::MessageHeader&) override { return true; }
    void Deliver(const uint8_t* body, uint32_t length, const ONC::MessageHeader& header) override {
        m_out.push_back({header.messageId, Bytes(body, body + length), header.size, {}});
    }

private:
    std::vector<Seen>& m_out;
};

}  // namespace

TestPeer::TestPeer() : m_engine(std::make_unique<ONC::AsynSocketEngine>(std::string())) {
    m_listener = m_engine->CreateTcpSocket(this);
    if (!m_listener ||
        !m_engine->Bind(m_listener, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0)) ||
        !m_engine->Listen(m_listener))
        throw std::runtime_error("test peer cannot listen");
    // The bind asked for port 0, so the real number is known only now.
    ONC::SocketAddressV4 local;
    m_engine->GetLocalAddress(m_listener, &local);
    m_port = platform::NetworkToHost16(local.portNetwork);
    PostAccept();
}

TestPeer::~TestPeer() = default;

void TestPeer::PostAccept() {
    // One accept is prepared at a time and connections are never removed, so the present count is
    // the index the next one will get.
    m_prepared = std::make_unique<Owner>(Owner{this, m_connections.size()});
    ONC::SocketContext* prepared = m_engine->CreateSocket(m_prepared.get());
    m_engine->Accept(m_listener, prepared);
}

void TestPeer::SetReading(bool reading) {
    m_reading = reading;
    // Switching off cancels no read already posted; Arm just posts no further one. Switching on
    // therefore has to arm the open connections again.
    if (reading)
        for (size_t i = 0; i < m_connections.size(); ++i) Arm(i);
}

void TestPeer::Arm(size_t index) {
    Connection& c = *m_connections[index];
    if (!c.open || !m_reading) return;
    // Keeps at least 4096 bytes free: at capacity 131072 with 130000 used, it grows to 266240.
    // This has to come before PostRecv, which is given a pointer into the buffer.
    if (c.carry.Capacity() - c.carry.Length() < 4096) c.carry.ReserveExact(c.carry.Capacity() * 2 + 4096);
    m_engine->PostRecv(c.context, c.carry.Data() + c.carry.Length(), c.carry.Capacity() - c.carry.Length());
}

void TestPeer::Step(int timeoutMs) {
    m_engine->Poll(timeoutMs);
    ONC::AcceptEvent accepted;
    while (m_engine->PopAccept(&accepted)) {
        auto connection = std::make_unique<Connection>();
        connection->context = accepted.context;
        connection->carry.ReserveExact(0x20000);
        m_connections.push_back(std::move(connection));
        m_owners.push_back(std::move(m_prepared));
        Arm(m_connections.size() - 1);
        // Comes after the push, since the new owner takes its index from the list's size.
        PostAccept();
    }
    ONC::RecvEvent received;
    while (m_engine->PopRecv(&received)) {
        auto* owner = static_cast<Owner*>(received.owner);
        Received(owner->index, static_cast<uint32_t>(received.count));
    }
    ONC::SocketErrorEvent error;
    while (m_engine->PopTcpError(&error)) {
        auto* owner = static_cast<Owner*>(error.owner);
        // A socket prepared but not yet accepted has an index equal to the list's size, so its
        // error belongs to no connection and is passed over.
        if (!owner || owner->peer != this || owner->index >= m_connections.size()) continue;
        Connection& c = *m_connections[owner->index];
        c.closedByClient = true;
        Close(owner->index);
    }
}

void TestPeer::Received(size_t index, uint32_t count) {
    Connection& c = *m_connections[index];
    c.carry.SetLength(c.carry.Length() + count);
    uint32_t position = 0;
    while (c.open && c.carry.Length() - position >= ONC::kPackageHeaderSize) {
        // The header is checked before the length is trusted, so a broken one fails at once
        // instead of waiting for more bytes.
        const uint32_t check = ONC::PackageCodec::CheckPackageHeader(c.carry, position);
        if (check == ONC::RESULT_OK && ONC::PackageCodec::IsPackageIncomplete(c.carry, position)) break;
        const size_t before = c.messages.size();
        uint32_t result = check;
        if (result == ONC::RESULT_OK) {
            // Read ahead of Unpack, which moves position past the package.
            c.packageIndices.push_back(ONC::LoadUInt16(c.carry.Data() + position + 6));
            RecordingSink sink(c.messages);
            result = c.codec.Unpack(c.carry, position, ONC::Transport::Tcp, sink);
        }
        if (result != ONC::RESULT_OK) {
            c.failure = result;
            Close(index);
            return;
        }
        for (size_t i = before; i < c.messages.size(); ++i) {
            // A copy, because a script may cause more messages to be recorded and the vector to
            // move.
            const Seen message = m_connections[index]->messages[i];
            if (m_script) m_script(*this, index, message);
        }
    }
    // The script may have closed the connection, whose context is then null and must not be armed.
    if (!c.open) return;
    c.carry.Consume(position);
    Arm(index);
}

// Ordered by connection, then by arrival within each, not by time across them.
std::vector<Seen> TestPeer::AllMessages() const {
    std::vector<Seen> all;
    for (const auto& c : m_connections) all.insert(all.end(), c->messages.begin(), c->messages.end());
    return all;
}

void TestPeer::Send(size_t connection, const Bytes& messages) {
    SendRaw(connection, PackageOf(m_connections[connection]->codec, messages));
}

void TestPeer::SendRaw(size_t connection, const Bytes& bytes) {
    Connection& c = *m_connections[connection];
    if (!c.open) return;
    m_engine->Send(c.context, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void TestPeer::Close(size_t connection) {
    Connection& c = *m_connections[connection];
    // A second close does nothing, so the script, a failed package and a socket error may each ask
    // for it.
    if (!c.open) return;
    c.open = false;
    m_engine->CloseSocket(c.context, false);
    c.context = nullptr;
}

}  // namespace orvotest
