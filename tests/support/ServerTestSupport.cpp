/*
 * Runs a real game server inside the test process and gives tests the means to drive it. Fixed XML
 * data goes through the server's own loader, then the world is attached to a database and the
 * server started. The helpers start no thread: a test gets on by stepping server and client in
 * turn until a condition holds, with twenty seconds for each wait. The raw link works below the
 * client, on packages and bytes, and the child process holds a second player, whose result comes
 * back as an exit code and whose text comes through a pipe.
 */
#include "support/ServerTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "net/KOGNetData.h"
#include "net/KOGWireMirror.h"
#include "server/PasswordHash.h"
#include "server/ServerDatabase.h"
#include "server/ServerStore.h"

// The game's port over the network core (beside the core's adapter).
std::unique_ptr<KOGNetPort> KOGCreateCorePort();

namespace orvotest {

EphemeralUdpPort::EphemeralUdpPort() : m_core(KOGCreateCorePort()) {}
EphemeralUdpPort::~EphemeralUdpPort() = default;

// The files refer to each other by id: shop goods, characters' items and the mission reward "item
// 60000" all name entries of items.xml. An id changed in one place has to be changed in the
// others.
void WriteTestData(const TempFolder& folder) {
    // Few iterations keep the tests quick; the stored form is the same.
    const std::string hash = orvoserver::HashPassword("orvo", 1000);
    folder.Write("accounts.xml",
                 "<accounts>\n"
                 "<account name='player1' password='" +
                     hash +
                     "' value='1' balance='100'>\n"
                     "  <character id='5001' name='Kim' sex='1' stars='2' experience='120' "
                     "comment='Left foot' games='12' wins='7' goals='20' assists='5' manner='40' club='1' "
                     "freeQuests='1' doubleRewards='1'><item id='10000'/><mission id='0' value='240'/>"
                     "<quest id='1' wins='2'/></character>\n"
                     "  <character id='5002' name='Mira' sex='2'><item id='30001' tab='14'/><item id='30002' "
                     "tab='14'/>"
                     "<item id='30101' tab='13'/><item id='8518'/></character>\n"
                     "</account>\n"
                     "<account name='player2' password='" +
                     hash +
                     "' balance='50'>\n"
                     "  <character id='5101' name='Lee' experience='300' club='1' games='30' wins='11' "
                     "goals='4' assists='9'><item id='8518'/>"
                     "<mission id='0' value='310'/>"
                     "</character>\n"
                     "</account>\n"
                     "<account name='banned' password='" +
                     hash +
                     "' banned='1'/>\n"
                     "</accounts>\n");
    folder.Write("items.xml",
                 "<items>\n"
                 "<item id='10000' name='Shirt' kind='a'><price kind='2' amount='40'/><price kind='1' "
                 "amount='1'/></item>\n"
                 "<item id='50000' name='Boots' kind='a'><price kind='2' amount='80'/></item>\n"
                 "<item id='60000' name='Socks'><price kind='2' amount='10'/></item>\n"
                 "<item id='30001' name='Spin kick' tab='14'/><item id='30002' name='Scissor kick' tab='14'/>"
                 "<item id='30101' name='Thunder shot' tab='13'/>\n"
                 "<item id='8518' name='Club Founding Card' kind='c' tab='17'/>\n"
                 "</items>\n");
    folder.Write(
        "shops.xml",
        "<shops><shop id='1' name='Kit'><goods item='10000' first='1'/><goods item='50000'/></shop>\n"
        "<shop id='2' name='Boot room'><goods item='60000'/></shop></shops>\n");
    folder.Write("channels.xml",
                 "<channels><channel name='Local'><lobby id='1' name='Beginners' limit='20' text='11'/>"
                 "<lobby id='2' name='Experts' text='12'/></channel></channels>\n");
    folder.Write("quests.xml",
                 "<quests><quest id='1' name='First touches' fee='10' part='0' reward='20' length='1'/>"
                 "<quest id='2' name='Long passes' fee='500' part='1' reward='40' length='60' goals='1'/>"
                 "</quests>\n");
    // The stored results fall on two sides of the top grade of mission 0: Kim's 240 lies between
    // grade1 (200) and grade0 (300), Lee's 310 above grade0.
    folder.Write(
        "missions.xml",
        "<missions><mission id='0' grade2='100' grade1='200' grade0='300' least='0' most='500' "
        "reward0='coin 30' reward1='star point 6000' reward2='item 60000'/>"
        "<mission id='5' real='1' lowerIsBetter='1' grade0='1500' least='100' most='9000' play='300'/>"
        "<mission id='10' grade2='3'/></missions>\n");
    folder.Write("events.xml",
                 "<events><lobby id='1' starRate='1.5' mode='4097' limit='4' map='7' room='Cup' "
                 "info='The cup' rule='Goals count double' joinRule='Everyone'/>"
                 "<lobby id='2' starRate='2'/></events>\n");
    folder.Write("server.xml",
                 "<server><level points='0'/><level points='100'/><level points='250'/>"
                 "<notice text='First notice'/><notice text='Second notice'/></server>\n");
}

// A data file that does not load throws with the loader's own message, so the test stops at its
// setup.
orvoserver::ServerData LoadTestData(const TempFolder& folder) {
    orvoserver::ServerData data;
    std::string error;
    if (!orvoserver::LoadServerData(folder.Path(), data, &error)) throw std::runtime_error(error);
    return data;
}

// The log callback holds `this`, so the object must keep its address; the unique_ptr member and
// the declared destructor rule out copies and moves. `lines` is declared before the log and the
// server, hence destroyed after them, and can take what they log to the end.
LocalServer::LocalServer(orvoserver::ServerOptions options)
    : m_log([this](const std::string& line) { lines.push_back(line); }) {
    WriteTestData(m_folder);
    m_server = std::make_unique<orvoserver::GameServer>(LoadTestData(m_folder), std::move(options), m_log);
    KeepAndStart(":memory:");
}

LocalServer::LocalServer(const std::string& dataFolder, orvoserver::ServerOptions options,
                         const std::string& database)
    : m_log([this](const std::string& line) { lines.push_back(line); }) {
    // The data comes from `dataFolder` alone; m_folder is still created, but nothing is written
    // into it.
    orvoserver::ServerData data;
    std::string error;
    if (!orvoserver::LoadServerData(dataFolder, data, &error)) throw std::runtime_error(error);
    m_server = std::make_unique<orvoserver::GameServer>(std::move(data), std::move(options), m_log);
    KeepAndStart(database);
}

void LocalServer::KeepAndStart(const std::string& database) {
    std::string error;
    auto kept = orvoserver::ServerDatabase::Open(database, &error);
    // The order matters: the database is opened, handed over to the server, and only then does the
    // server start. The first step that fails skips the rest and its error is thrown. As this runs
    // within a constructor, the destructor with its check for unmarked changes is then not run.
    if (!kept || !m_server->KeepIn(std::move(kept), &error) || !m_server->Start(&error))
        throw std::runtime_error(error);
}

LocalServer::~LocalServer() {
    AbortOnUnmarkedChanges(*m_server, lines);
}

// `lines` must be the very vector the server's log appends to, since it is expected to grow during
// Finish.
void AbortOnUnmarkedChanges(orvoserver::GameServer& server, const std::vector<std::string>& lines) {
    const size_t before = lines.size();
    server.Finish();
    bool missed = false;
    // Only what Finish logged is searched: with 40 lines before and 43 after, the lines at 40 to
    // 42. Each hit is printed before the abort, so one run names them all.
    for (size_t i = before; i < lines.size(); ++i)
        if (lines[i].find(orvoserver::kUnmarkedChange) != std::string::npos) {
            std::fprintf(stderr, "the server %s\n", lines[i].c_str());
            missed = true;
        }
    // What a request changed and did not mark would be lost to a kill: a fault of the server,
    // whichever test found it.
    if (missed) std::abort();
}

size_t LocalServer::CountLogged(const std::string& piece) const {
    size_t n = 0;
    // Adds one for a line that holds the piece, however often it occurs there.
    for (const std::string& line : lines) n += line.find(piece) != std::string::npos;
    return n;
}

namespace {

class Recorder final : public ONC::MessageSink {
public:
    explicit Recorder(std::vector<Message>& out) : m_out(out) {}
    bool IsKnown(const ONC::MessageHeader&) override { return true; }
    void Deliver(const uint8_t* body, uint32_t length, const ONC::MessageHeader& header) override {
        // The body is copied, so a recorded message does not depend on the receive buffer, which
        // Poll consumes after unpacking.
        m_out.push_back({header.messageId, Bytes(body, body + length)});
    }

private:
    std::vector<Message>& m_out;
};

}  // namespace

// A failed connect does not throw: the socket is closed and set to the invalid handle, which
// Connected() reports. On a listening port the kernel completes the handshake, so the server need
// not be stepped meanwhile.
RawLink::RawLink(uint16_t port) {
    m_socket = platform::OpenTcpSocket();
    platform::SetNonBlocking(m_socket);
    int outcome =
        platform::StartConnect(m_socket, platform::MakeSocketAddressV4(platform::kLoopbackAddress, port));
    if (outcome == platform::kSocketErrorWouldBlock) platform::PollConnectOutcome(m_socket, 2000, &outcome);
    if (outcome != 0) {
        platform::CloseSocketHandle(m_socket);
        m_socket = platform::kInvalidSocket;
    }
    // Poll grows this buffer by doubling, which needs a capacity above zero to start from.
    m_carry.ReserveExact(1 << 20);
}

RawLink::~RawLink() {
    if (m_socket != platform::kInvalidSocket) platform::CloseSocketHandle(m_socket);
}

void RawLink::Request(uint16_t id, std::initializer_list<KOGValue> visible) {
    const KOGRequestRow* row = KOGFindRequest(id);
    if (!row) throw std::logic_error("no such request");
    KOGValue all[KOGFieldValues::kMaxFields] = {};
    auto it = visible.begin();
    // Hidden fields are passed over without using up a value. With three fields, the second
    // hidden, the values {1, 2} go to the first and the third. Fields left without a value keep
    // their empty one, and surplus values are ignored.
    for (int i = 0; i < row->layout.count; ++i)
        if (!row->layout.fields[i].hidden && it != visible.end()) all[i] = *it++;
    Bytes body;
    KOGWriteFields(row->layout, all, body);
    SendMessages(MessageBytes(id, body));
}

void RawLink::SendMessages(const Bytes& messages) {
    KOGBuffer in;
    in.Append(messages.data(), uint32_t(messages.size()));
    KOGBuffer out;
    m_codec.Pack(out, in);
    SendRaw(Bytes(out.Data(), out.Data() + out.Length()));
}

void RawLink::SendRaw(const Bytes& bytes) {
    size_t sent = 0;
    while (sent < bytes.size() && Connected()) {
        // A send may take only part: if 6 of 10 bytes went out, the next round starts at byte 6
        // with 4 left. A full socket buffer leads to a short sleep and another try; any other
        // error ends the sending without a report.
        const int64_t n = platform::SendOnSocket(m_socket, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) sent += size_t(n);
        if (n < 0 && platform::LastSocketError() != platform::kSocketErrorWouldBlock) return;
        if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool RawLink::Poll() {
    // A link that never connected returns false here, so Connected() has to be asked to tell that
    // case.
    if (!Connected() || m_closed) return m_closed;
    for (;;) {
        // A full buffer would ask for zero bytes, and the zero that comes back would read as the
        // server having closed.
        if (m_carry.Capacity() == m_carry.Length()) m_carry.ReserveExact(m_carry.Capacity() * 2);
        const int64_t n = platform::ReceiveOnSocket(m_socket, m_carry.Data() + m_carry.Length(),
                                                    m_carry.Capacity() - m_carry.Length());
        if (n == 0) m_closed = true;
        if (n <= 0) break;
        m_carry.SetLength(m_carry.Length() + uint32_t(n));
    }
    uint32_t position = 0;
    Recorder sink(received);
    // Unpacks each whole package and leaves the rest for the next call: with two packages of 30
    // bytes and 10 bytes of a third, position ends at 60 and 10 bytes stay. The length is tested
    // first, as a package cannot be judged before its header is there.
    while (m_carry.Length() - position >= ONC::kPackageHeaderSize &&
           !ONC::PackageCodec::IsPackageIncomplete(m_carry, position))
        if (m_codec.Unpack(m_carry, position, ONC::Transport::Tcp, sink) != ONC::RESULT_OK) {
            // A package that fails to unpack counts as a closed link: later calls return at once,
            // while the socket itself stays open until the destructor.
            m_closed = true;
            break;
        }
    m_carry.Consume(position);
    return m_closed;
}

const Message* RawLink::Find(uint16_t id, size_t nth) const {
    // nth counts from 0 and goes down only on a matching id. The pointer leads into `received`, so
    // a later Poll that adds messages can invalidate it.
    for (const Message& m : received)
        if (m.id == id && nth-- == 0) return &m;
    return nullptr;
}

KOGValue V(int64_t i) {
    KOGValue v;
    v.i = i;
    return v;
}

// Only the pointer is kept: the bytes must live until the value has been written into a message.
KOGValue T(const void* p, int64_t length) {
    KOGValue v;
    v.p = p;
    v.i = length;
    return v;
}

bool Until(const std::function<void()>& step, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before the first step and after each one, so one that already holds
    // costs no step. The deadline is looked at between steps only; a step that blocks is not cut
    // short.
    bool ok = done();
    while (!ok && std::chrono::steady_clock::now() < deadline) {
        step();
        ok = done();
    }
    return ok;
}

bool Pump(LocalServer& server, KOGRecordingClient& client, const std::function<bool()>& done) {
    return Until(
        [&] {
            server.Step();
            client.UpdateFrame();
        },
        done);
}

bool Called(const KOGRecordingClient& client, const char* name) {
    return client.Last(name) != nullptr;
}

bool StepUntil(KOGRecordingClient& client, const std::function<bool()>& done) {
    return Until(
        [&] {
            // The server is not stepped here, so something else has to run it, such as the parent
            // process.
            client.UpdateFrame();
            usleep(1000);
        },
        done);
}

int JoinFirstRoom(KOGRecordingClient& client, uint16_t port) {
    client.SetServer("127.0.0.1", port, 0, 3, 0, 0.7f);
    client.Login(u"player2", u"orvo", nullptr, 0);
    if (!StepUntil(client, [&] { return Called(client, "OnMSG_Login_OK"); })) return 10;
    // Both requests go out together and only the lobby's answer is awaited, so a failure of either
    // ends in 11.
    client.SendSelectCharacter(5101);
    client.SendEnterLobby(1);
    if (!StepUntil(client, [&] { return Called(client, "OnMSG_Lobby_EnterOK"); })) return 11;
    // The first player's room shows up in the room list.
    for (int tries = 0; !KOGWaitRoomPage().m_Rooms.count(1); ++tries) {
        if (tries == 200) return 12;
        // Only calls recorded from here on count, or the page of an earlier try would pass for the
        // new answer.
        const size_t pages = client.calls.size();
        client.SendGetRoomPage(0, 0, 0);
        if (!StepUntil(client, [&] {
                for (size_t i = pages; i < client.calls.size(); ++i)
                    if (client.calls[i].name == "OnMSG_Lobby_RoomPage") return true;
                return false;
            }))
            return 13;
        usleep(20000);
    }
    client.SendJoinRoom(1, nullptr);
    return StepUntil(client, [&] { return Called(client, "OnGameRoomSelfJoinOK"); }) ? 0 : 14;
}

ChildProcess::~ChildProcess() {
    // Wait resets m_pid once the child is reaped, so no process that got the same number later is
    // killed. The waitpid after the kill leaves no zombie.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0) close(m_out);
}

bool ChildProcess::Start(const std::function<int(int out)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    // Text still buffered at the fork would exist in both processes and could be written twice.
    std::fflush(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        close(fds[0]);
        // _exit runs neither static destructors nor exit handlers, which are the parent's to run,
        // and flushes no stdio buffer: the body has to flush what it wrote through one.
        _exit(body(fds[1]));
    }
    // While this side held a write end, Output would never see the end of the pipe.
    close(fds[1]);
    if (m_pid < 0) {
        close(fds[0]);
        return false;
    }
    m_out = fds[0];
    return true;
}

int ChildProcess::Wait(const std::function<void()>& step) {
    int status = -1;
    // In time, signal 9 gives 109, clear of JoinFirstRoom's codes 10 to 14. After a timeout m_pid
    // is kept, so the destructor still ends the child.
    if (!Until(step, [&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; })) return -1;
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Reads until the write end is closed, and so blocks while the child runs: call it after Wait.
std::string ChildProcess::Output() {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(m_out, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    return text;
}

}  // namespace orvotest
