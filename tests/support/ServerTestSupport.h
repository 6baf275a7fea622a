#pragma once

// Support for the server's tests: a data folder in a temporary folder, the server in this
// process with its log kept, the real client beside it, and a raw link that frames messages
// itself (for faulty packages, and for a second party in the same process).

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/net/KOGTestClient.h"
#include "net/KOGBuffer.h"
#include "net/PackageCodec.h"
#include "platform/Socket.h"
#include "server/GameServer.h"
#include "support/NetTestSupport.h"
#include "support/TempFolder.h"

namespace orvotest {

// The data folder of the tests: accounts "player1" (characters 5001 "Kim", 5002 "Mira") and
// "player2" (5101 "Lee"), password "orvo", Mira and Lee each with a club founding card; "banned" (password
// "orvo", banned); shops 1 and 2; lobbies 1 and 2 (lobby 1 an event lobby, both with a bonus rate); two
// notices; quests 1 (fee 10, heart 20) and 2 (fee 500); missions 0 (0 to 500, paying 30 coins for gold, 6000
// star points for silver and socks for bronze), 5 (a time in hundredths, 1 to 90 seconds, after a
// wait of 3), open once mission 0 has a result, and 10, open once 5 has one, where Kim has 240 and
// Lee 310 in mission 0.
void WriteTestData(const TempFolder& folder);
orvoserver::ServerData LoadTestData(const TempFolder& folder);

// At the end of a test's server: what its rounds changed without marking it for the write
// (which a kill would lose) aborts the test program, with the server's lines that name it.
void AbortOnUnmarkedChanges(orvoserver::GameServer& server, const std::vector<std::string>& lines);

// The server in this process, with its log lines kept, keeping its world in a database in
// memory (so that every test's requests go the road of a kept world), or in the database file
// a test names.
class LocalServer {
public:
    explicit LocalServer(orvoserver::ServerOptions options = {});
    // The server on a data folder of its own (the one `make run` serves, say), keeping its world
    // in memory or in the database file at `database`.
    explicit LocalServer(const std::string& dataFolder, orvoserver::ServerOptions options = {},
                         const std::string& database = ":memory:");
    ~LocalServer();
    orvoserver::GameServer& Server() { return *m_server; }
    uint16_t Port() const { return m_server->LoginPort(); }
    void Step() { m_server->Step(1); }
    bool Logged(const std::string& piece) const { return CountLogged(piece) > 0; }
    // How many of the log lines hold `piece`.
    size_t CountLogged(const std::string& piece) const;
    std::vector<std::string> lines;

private:
    void KeepAndStart(const std::string& database);
    TempFolder m_folder;
    orvoserver::ServerLog m_log;
    std::unique_ptr<orvoserver::GameServer> m_server;
};

// A message as a raw link received it.
struct Message {
    uint16_t id;
    Bytes body;
};

// A connection that frames and unframes packages itself, with the client's codec rules.
class RawLink {
public:
    explicit RawLink(uint16_t port);
    ~RawLink();
    bool Connected() const { return m_socket != platform::kInvalidSocket; }
    // The socket, for a caller that waits on many links at once.
    platform::SocketHandle Handle() const { return m_socket; }

    // One package holding one message whose body is written from its request row (values for
    // the fields the sender fills, as the senders give them).
    void Request(uint16_t id, std::initializer_list<KOGValue> visible);
    // One package holding the given message bytes; raw bytes as they are.
    void SendMessages(const Bytes& messages);
    void SendRaw(const Bytes& bytes);
    ONC::PackageCodec& Codec() { return m_codec; }

    // Reads what arrived; true once the server has closed the connection.
    bool Poll();
    bool Closed() const { return m_closed; }
    const Message* Find(uint16_t id, size_t nth = 0) const;
    std::vector<Message> received;

private:
    platform::SocketHandle m_socket = platform::kInvalidSocket;
    ONC::PackageCodec m_codec;
    KOGBuffer m_carry;
    bool m_closed = false;
};

// The game's port over the network core, but its UDP endpoint takes any free port instead of the
// game's own: two clients of one machine (and tests running side by side) each get their own.
// The client still names the game's port as its local one; its peers reach it at the address
// its datagrams come from.
class EphemeralUdpPort final : public KOGNetPort {
public:
    EphemeralUdpPort();
    ~EphemeralUdpPort() override;
    void SetServerAddress(const char* host, uint16_t port) override { m_core->SetServerAddress(host, port); }
    bool Connect() override { return m_core->Connect(); }
    uint32_t GetConnectError() override { return m_core->GetConnectError(); }
    void CloseTcp() override { m_core->CloseTcp(); }
    bool OpenUdp(uint16_t) override { return m_core->OpenUdp(0); }
    void CloseUdp() override { m_core->CloseUdp(); }
    void Send(uint16_t id, const uint8_t* body, uint32_t length) override { m_core->Send(id, body, length); }
    void SendUdp(const KOGAddress& to, uint16_t id, const uint8_t* body, uint32_t length) override {
        m_core->SendUdp(to, id, body, length);
    }
    void Poll() override { m_core->Poll(); }
    int GetStatus() override { return m_core->GetStatus(); }
    void ClearStatus() override { m_core->ClearStatus(); }
    uint64_t Counter() override { return m_core->Counter(); }
    uint64_t Frequency() override { return m_core->Frequency(); }
    std::string LocalHostText() override { return m_core->LocalHostText(); }

private:
    std::unique_ptr<KOGNetPort> m_core;
};

KOGValue V(int64_t i);
KOGValue T(const void* p, int64_t length = 0);

// Steps `step` until `done` holds, for at most twenty seconds.
bool Until(const std::function<void()>& step, const std::function<bool()>& done);

// Steps the server and the client until `done` holds (Until).
bool Pump(LocalServer& server, KOGRecordingClient& client, const std::function<bool()>& done);
// Whether the recording client has had the call.
bool Called(const KOGRecordingClient& client, const char* name);
// The client stepped (its frame, then a millisecond's sleep) until `done` holds (Until).
bool StepUntil(KOGRecordingClient& client, const std::function<bool()>& done);
// The second player of a two-player test process: logs on to the server at `port` as
// "player2", picks character 5101, enters lobby 1 and joins room 1 once the room list shows
// it. 0 once in the room; else the step that failed, as an exit code: 10 the log-on, 11 the
// lobby, 12 the room never listed, 13 no room page, 14 the join.
int JoinFirstRoom(KOGRecordingClient& client, uint16_t port);

// A child process (a second player, say) forked before this process makes a client of its own:
// the client's state is process-wide, so the child must not inherit one. The child is handed
// the write end of a pipe whose text this side reads once it ended; a child still running
// when the object goes is killed.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();
    // Forks a child that exits with body(pipe's write end); false when it could not start.
    bool Start(const std::function<int(int out)>& body);
    // Steps `step` until the child ends (Until): its exit code, 100 + the signal that ended it,
    // or -1 when it did not end in time.
    int Wait(const std::function<void()>& step);
    // What the child wrote into the pipe.
    std::string Output();

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

}  // namespace orvotest
