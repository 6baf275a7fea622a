#pragma once

// A server on loopback for the network library's tests, built on the server-mode engine: it
// accepts connections, frames and unframes packages exactly as a game server must (sequence
// indices per direction, scramble, checksum), records what it received, and answers what a test
// scripts. Single-threaded: the test steps it between polls of the client.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "net/KOGBuffer.h"
#include "net/PackageCodec.h"
#include "net/ServerSocketEngines.h"
#include "support/NetTestSupport.h"

namespace orvotest {

class TestPeer {
public:
    struct Connection {
        ONC::SocketContext* context = nullptr;
        ONC::PackageCodec codec;
        KOGBuffer carry;
        std::vector<Seen> messages;
        std::vector<uint16_t> packageIndices;  // index of every package received
        uint32_t failure = ONC::RESULT_OK;     // why the peer dropped it, if it did
        bool open = true;
        bool closedByClient = false;
    };
    using Script = std::function<void(TestPeer& peer, size_t connection, const Seen& message)>;

    TestPeer();
    ~TestPeer();
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    uint16_t Port() const { return m_port; }
    ONC::AsynSocketEngine& Engine() { return *m_engine; }

    // One round: accepts, receives, unframes, runs the script. Waits at most timeoutMs.
    void Step(int timeoutMs = 1);
    // While paused the peer does not read, so the client's sends fill the socket buffers.
    void SetReading(bool reading);
    void OnMessage(Script script) { m_script = std::move(script); }

    size_t ConnectionCount() const { return m_connections.size(); }
    Connection& At(size_t index) { return *m_connections[index]; }
    // Every message received on every connection, in arrival order.
    std::vector<Seen> AllMessages() const;

    // One package holding the given message bytes.
    void Send(size_t connection, const Bytes& messages);
    void SendRaw(size_t connection, const Bytes& bytes);
    void Close(size_t connection);

private:
    struct Owner {
        TestPeer* peer;
        size_t index;
    };
    void PostAccept();
    void Arm(size_t index);
    void Received(size_t index, uint32_t count);

    std::unique_ptr<ONC::AsynSocketEngine> m_engine;
    ONC::SocketContext* m_listener = nullptr;
    uint16_t m_port = 0;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::vector<std::unique_ptr<Owner>> m_owners;
    std::unique_ptr<Owner> m_prepared;
    Script m_script;
    bool m_reading = true;
};

}  // namespace orvotest
