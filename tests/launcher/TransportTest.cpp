/*
 * Runs connections made by CTransportFactory against servers on loopback and checks the bytes
 * delivered, the status codes, the reason texts and the wait events. FTP is answered by a server
 * defined here that runs its sessions on a thread of its own; the HTTP cases use helpers from
 * launcher_test. A server has to exist before its connection is created, because the factory is
 * given the port the server reports. Listeners are attached before Get, and the last error, reason
 * and times are read after it.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "LauncherTestSupport.h"
#include "launcher/Transport.h"
#include "platform/Report.h"

namespace {

// Binds to port 0, which is what the zeroed address holds, so the kernel picks a free port.
// getsockname then tells which one it was, and the caller gets it in host byte order. The
// descriptor belongs to the caller, who closes it.
int ListenOnLoopback(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    ::listen(fd, 4);
    socklen_t len = sizeof(a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// Polls before accepting, so the wait stays bounded even when nobody connects. A time-out, a
// failed poll and a failed accept all give -1.
int AcceptWithin(int listener, int ms) {
    pollfd p = {listener, POLLIN, 0};
    if (::poll(&p, 1, ms) != 1) return -1;
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

// A small FTP server on loopback for one control session at a time: log-on, folders,
// extended passive mode, binary type, SIZE and RETR of files held in memory. Bounded: every
// wait has a time-out and the server ends with the object.
class FtpServer {
public:
    // The listener opens before the thread starts, so Port() is valid once the constructor
    // returns, and a client that connects before the first accept waits in the kernel's queue.
    explicit FtpServer(std::map<std::string, std::string> files) : m_mapFiles(std::move(files)) {
        m_nListen = ListenOnLoopback(m_nPort);
        m_Thread = std::thread([this] {
            for (int sessions = 0; !m_bStop && sessions < 20;) {
                const int fd = AcceptWithin(m_nListen, 50);
                if (fd < 0) continue;
                ++sessions;
                session(fd);
                ::close(fd);
            }
        });
    }
    // The flag ends the loops, the join waits until the thread has left them, and only then is the
    // listener closed; closed earlier, its number could be reused while the thread still polls it.
    // The join can take up to about 2 s while RETR awaits its data connection.
    ~FtpServer() {
        m_bStop = true;
        m_Thread.join();
        ::close(m_nListen);
    }
    uint16_t Port() const { return m_nPort; }

private:
    // MSG_NOSIGNAL turns a write to a client that has hung up into an error instead of a SIGPIPE
    // that would end the test process.
    static void Reply(int fd, const std::string& line) {
        const std::string text = line + "\r\n";
        (void)!::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    }

    void session(int fd) {
        Reply(fd, "220 ready");
        // folder begins and ends with a slash throughout, so a relative name can simply be
        // appended. pending keeps bytes received but not yet used: a command may come in pieces,
        // or several may come at once.
        std::string folder = "/", pending, line;
        int data = -1;
        char buffer[1024];
        for (int commands = 0; !m_bStop && commands < 100;) {
            const size_t end = pending.find("\r\n");
            if (end == std::string::npos) {
                pollfd p = {fd, POLLIN, 0};
                if (::poll(&p, 1, 50) != 1) continue;
                const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
                if (got <= 0) break;
                pending.append(buffer, size_t(got));
                continue;
            }
            line = pending.substr(0, end);
            pending.erase(0, end + 2);
            ++commands;
            const std::string verb = line.substr(0, line.find(' '));
            const std::string arg =
                line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
            // With folder "/pub/game/", "data/big.bin" becomes "/pub/game/data/big.bin", the form
            // of the keys in m_mapFiles. A leading slash replaces the folder, and no argument
            // means the folder itself, which also keeps path non-empty for the back() in CWD.
            const std::string path = arg.empty() ? folder : arg[0] == '/' ? arg : folder + arg;
            if (verb == "USER") {
                Reply(fd, "331 password");
            } else if (verb == "PASS") {
                Reply(fd, "230 in");
            } else if (verb == "PWD") {
                Reply(fd, "257 \"" + folder + "\"");
            } else if (verb == "CWD") {
                folder = path.back() == '/' ? path : path + "/";
                Reply(fd, "250 ok");
            } else if (verb == "EPSV") {
                uint16_t port = 0;
                data = ListenOnLoopback(port);
                Reply(fd, "229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)");
            } else if (verb == "TYPE") {
                Reply(fd, "200 ok");
            } else if (verb == "SIZE") {
                const auto it = m_mapFiles.find(path);
                Reply(fd, it == m_mapFiles.end() ? "550 no such file"
                                                 : "213 " + std::to_string(it->second.size()));
            } else if (verb == "RETR") {
                const auto it = m_mapFiles.find(path);
                const int conn = data >= 0 ? AcceptWithin(data, 2000) : -1;
                if (it == m_mapFiles.end() || conn < 0) {
                    Reply(fd, "550 no such file");
                } else {
                    Reply(fd, "150 sending");
                    (void)!::send(conn, it->second.data(), it->second.size(), MSG_NOSIGNAL);
                    ::close(conn);
                    // Closing the data connection is what marks the end of the file in FTP's
                    // stream mode, so it comes before the reply that reports the transfer
                    // complete.
                    Reply(fd, "226 done");
                }
                if (data >= 0) ::close(data);
                // A data port serves one transfer. Back at -1, a RETR without a new EPSV gets 550,
                // and the end of the session does not close the same descriptor twice.
                data = -1;
            } else if (verb == "QUIT") {
                Reply(fd, "221 bye");
                break;
            } else {
                Reply(fd, "502 not here");
            }
        }
        if (data >= 0) ::close(data);
    }

    std::map<std::string, std::string> m_mapFiles;
    int m_nListen = -1;
    uint16_t m_nPort = 0;
    std::atomic<bool> m_bStop{false};
    std::thread m_Thread;
};

TEST(TransportTest, FtpFilesAreFetchedBelowTheBasePath) {
    const std::string big(5000, 'q');
    FtpServer server({{"/pub/game/filelist.xml", "<List/>"}, {"/pub/game/data/big.bin", big}});
    CTransportFactory factory;
    CConnection* ftp = factory.Create(SERVICE_FTP, "127.0.0.1", "/pub/game/", server.Port());
    std::vector<uint8_t> buffer;
    ASSERT_TRUE(ftp->Get("filelist.xml", buffer)) << ftp->GetLastError();
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "<List/>");
    ASSERT_TRUE(ftp->Get("data/big.bin", buffer)) << ftp->GetLastError();
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), big);
    EXPECT_FALSE(ftp->Get("data/missing.bin", buffer));
    EXPECT_GT(ftp->GetLastError(), 10000);
}

TEST(TransportTest, HttpStatusAndLengthRules) {
    launcher_test::HttpServer server;
    server.Put("/b/ok.txt", "hello");
    server.Put("/b/empty.txt", "");
    server.Put("/b/a%20file%2Bname.txt", "escaped");  // names are escaped in the address
    CTransportFactory factory;
    CConnection* http = factory.CreateHttp("127.0.0.1", "/b/", server.Port());
    EXPECT_EQ(factory.Next(http), nullptr);
    std::vector<uint8_t> buffer;
    EXPECT_EQ(http->GetLastError(), -1);
    ASSERT_TRUE(http->Get("ok.txt", buffer));
    EXPECT_EQ(http->GetLastError(), 200);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "hello");
    ASSERT_TRUE(http->Get("empty.txt", buffer));
    EXPECT_TRUE(buffer.empty());
    ASSERT_TRUE(http->Get("a file+name.txt", buffer));
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "escaped");
    EXPECT_FALSE(http->Get("missing.txt", buffer));
    EXPECT_EQ(http->GetLastError(), 404);
    EXPECT_EQ(http->GetLastReason(), "The server answered \"404 Not Found\".");
    // Hosts that would change the address are refused before anything is sent.
    for (const char* host : {"evil.test/x?", "user@host", "a b", ""}) {
        // Put into an address unchecked, the slash and question mark would push the port and path
        // into the query, and the part before "@" would become a user name.
        CConnection* bad = factory.CreateHttp(host, "/b/", server.Port());
        EXPECT_FALSE(bad->Get("ok.txt", buffer)) << host;
        EXPECT_NE(bad->GetLastReason().find("is not a plain host name"), std::string::npos) << host;
    }
    // A short transfer and a lying length say what happened in words.
    server.Put("/b/short.txt", "abc", 10);
    EXPECT_FALSE(http->Get("short.txt", buffer));
    EXPECT_EQ(http->GetLastReason(), "The server closed the connection after 3 of 10 bytes.");
    // The limit of 2 is compared with the announced length, 5 for "hello", so the refusal names
    // both numbers. A limit stays with the connection, so it has to be raised again before the
    // last download.
    http->SetSizeLimit(2);
    EXPECT_FALSE(http->Get("ok.txt", buffer));
    EXPECT_EQ(http->GetLastReason(), "The server announced 5 bytes, more than the 2 expected.");
    http->SetSizeLimit(CTransportFactory::kMaxObjectSize);
    ASSERT_TRUE(http->Get("ok.txt", buffer));
    EXPECT_EQ(http->GetLastReason(), "");
    // The first download, the one refused for its size and the last one make three. The refused
    // hosts asked for the same file on the same port and added none.
    EXPECT_EQ(server.Requests("/b/ok.txt"), 3);
}

// Records the events a connection sends; stopped on request.
class TransferRecorder : public CTransferListener {
public:
    int Notify(const CUpdateEvent& event) override {
        std::lock_guard<std::mutex> g(m_mutex);
        m_vecEvents.push_back(UpdateEventId(event));
        if (const auto* wait = std::get_if<CTransferWaitArgs>(&event)) {
            m_vecWaits.push_back(*wait);
            if (m_bStopOnWait) m_bStopped = true;
        }
        return 0;
    }
    bool IsStopped() const override { return m_bStopped; }
    std::vector<CTransferWaitArgs> Waits() {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_vecWaits;
    }

    std::atomic<bool> m_bStopped{false};
    // A plain bool, so it has to be set before the recorder is handed to a connection. m_bStopped
    // is atomic because IsStopped reads it without the mutex.
    bool m_bStopOnWait = false;
    std::mutex m_mutex;
    std::vector<int> m_vecEvents;
    std::vector<CTransferWaitArgs> m_vecWaits;
};

TEST(TransportTest, RedirectsAreFollowedAndOnlySuccessIsContent) {
    launcher_test::HttpServer server, other;
    server.Put("/b/real.txt", "real content");
    other.Put("/elsewhere/real.txt", "moved content");
    server.Redirect("/b/moved.txt", "/b/real.txt", "301 Moved Permanently");
    // hop1 passes through hop2 and hop3 and ends on the second server, so a chain may mix redirect
    // codes and change port on the way. Redirects given no status answer 302, as the expected
    // codes below show.
    server.Redirect("/b/hop1.txt", "/b/hop2.txt");
    server.Redirect("/b/hop2.txt", "/b/hop3.txt", "307 Temporary Redirect");
    server.Redirect("/b/hop3.txt",
                    "http://127.0.0.1:" + std::to_string(other.Port()) + "/elsewhere/real.txt");
    server.Redirect("/b/loop.txt", "/b/loop.txt");
    server.Redirect("/b/ftp.txt", "ftp://127.0.0.1:1/x");
    server.Redirect("/b/file.txt", "file:///etc/passwd");
    // 300 and 304 lie below 400 and are still failures, while 203 is content. What counts is a
    // final status in the 200 range, not the mere lack of an error status.
    server.PutAnswer("/b/cached.txt", "304 Not Modified", "", "");
    server.PutAnswer("/b/choices.txt", "300 Multiple Choices", "", "pick one");
    server.PutAnswer("/b/info.txt", "203 Non-Authoritative Information", "", "still content");
    server.PutAnswer("/b/broken.txt", "500 Internal Server Error", "", "oops");
    CTransportFactory factory;
    CConnection* http = factory.CreateHttp("127.0.0.1", "/b/", server.Port());
    struct Case {
        const char* name;
        const char* content;  // null: the download fails
        int error;
    };
    const Case cases[] = {
        {"moved.txt", "real content", 200}, {"hop1.txt", "moved content", 200},
        {"info.txt", "still content", 203}, {"loop.txt", nullptr, 302},
        {"ftp.txt", nullptr, 302},          {"file.txt", nullptr, 302},
        {"cached.txt", nullptr, 304},       {"choices.txt", nullptr, 300},
        {"broken.txt", nullptr, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> buffer = {'x'};
        const bool ok = http->Get(c.name, buffer);
        EXPECT_EQ(http->GetLastError(), c.error);
        if (c.content == nullptr) {
            EXPECT_FALSE(ok);
            continue;
        }
        ASSERT_TRUE(ok);
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), c.content);
    }
    // The loop ends at the redirect limit.
    EXPECT_EQ(server.Requests("/b/loop.txt"), CTransportFactory::kMaxRedirects + 1);
}

TEST(TransportTest, ASilentServerCostsTheWaitLimitAndSaysWhatIsAwaited) {
    launcher_test::SilentServer silent;
    CTransportFactory factory;
    CConnection* http = factory.CreateHttp("127.0.0.1", "/up/", silent.Port());
    TransferRecorder recorder;
    http->SetListener(&recorder);
    http->SetWaitLimit(400);
    std::vector<uint8_t> buffer;
    platform::ReportCapture reports;
    EXPECT_FALSE(http->Get("launch.conf", buffer));
    EXPECT_EQ(http->GetLastError(), 10028);  // timed out
    EXPECT_GE(http->GetLastWaitMs(), 400);
    const std::vector<CTransferWaitArgs> waits = recorder.Waits();
    // One event for the whole wait, not one for each interval that passes. The ASSERT also
    // protects the indexing that follows.
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].m_strHost, "127.0.0.1");
    EXPECT_EQ(waits[0].m_nPort, silent.Port());
    EXPECT_EQ(waits[0].m_strObject, "/up/launch.conf");
    EXPECT_EQ(waits[0].m_nLimitMs, 400);
    EXPECT_NE(reports.DebugOutputText().find("Waiting for 127.0.0.1:" + std::to_string(silent.Port()) +
                                             " to send /up/launch.conf"),
              std::string::npos);

    // Stopping ends a wait before its limit (here as soon as the wait is announced).
    TransferRecorder stopper;
    stopper.m_bStopOnWait = true;
    http->SetListener(&stopper);
    http->SetWaitLimit(4000);
    EXPECT_FALSE(http->Get("launch.conf", buffer));
    EXPECT_EQ(http->GetLastError(), 10042);  // aborted
    EXPECT_LT(http->GetLastWaitMs(), 4000);
    EXPECT_EQ(stopper.Waits().size(), 1u);
    // One connection for each of the two calls to Get: neither a time-out nor a stop leads to
    // another try.
    EXPECT_EQ(silent.Connections(), 2);

    // A server that sent its status line (17 bytes) and then went silent is not said to have
    // sent nothing.
    launcher_test::TrickleServer stalling(1000, 17, 1000, 1000);
    CConnection* stalled = factory.CreateHttp("127.0.0.1", "/up/", stalling.Port());
    stalled->SetWaitLimit(300);
    EXPECT_FALSE(stalled->Get("launch.conf", buffer));
    EXPECT_EQ(stalled->GetLastError(), 10028);
    EXPECT_EQ(stalled->GetLastReason(), "The server sent 17 bytes, then nothing more for 0.3 s.");
}

// A server that sends a byte now and then is never silent for the wait limit: it is given up on
// for falling below the least speed over a window, and one that is fast enough but takes too
// long in all for its total limit. Each says so.
TEST(TransportTest, ADraggedOutTransferFailsOnItsSpeedOrItsTotalTime) {
    struct Case {
        const char* label;
        size_t chunk;
        int intervalMs;
        bool slow;
        int64_t totalMs;  // the slow one's is out of reach, so only its speed can end it
        const char* reason;
    };
    const Case cases[] = {
        {"a byte each 20 ms", 1, 20, true, 4000, "less than the least speed of 1000 bytes per second."},
        {"fast but long", 400, 20, false, 600, "The transfer took longer than its limit of 0.6 s."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // With 1 byte each 20 ms the server sends 50 bytes per second, below the 1000 required.
        // With 400 it sends 20000 per second, but 200000 bytes would then take 10 s, far beyond
        // the total limit of 600 ms.
        launcher_test::TrickleServer server(200000, c.chunk, c.intervalMs);
        CTransportFactory factory;
        CTransferLimits limits;
        limits.m_nWaitMs = 5000;  // never silent that long
        limits.m_nMinimumBytesPerSecond = 1000;
        // A window of 200 ms needs 200 bytes to reach the least speed; the slow server manages
        // about 10.
        limits.m_nSpeedWindowMs = 200;
        limits.m_nTotalMs = c.totalMs;
        factory.SetLimits(limits);
        CConnection* http = factory.CreateHttp("127.0.0.1", "/", server.Port());
        TransferRecorder recorder;
        http->SetListener(&recorder);
        platform::ReportCapture reports;
        std::vector<uint8_t> buffer;
        EXPECT_FALSE(http->Get("big.bin", buffer));
        EXPECT_EQ(http->GetLastError(), 10028);  // timed out
        // Both failures share the code 10028, so this flag and the reason text are what tell them
        // apart.
        EXPECT_EQ(http->WasTooSlow(), c.slow);
        const std::string reason = http->GetLastReason();
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_LT(http->GetLastElapsedMs(), 5000);  // well before the server's own end
        EXPECT_NE(reports.DebugOutputText().find(c.slow ? "less than 1000 bytes per second"
                                                        : "took longer than 600 ms"),
                  std::string::npos);
        EXPECT_TRUE(recorder.Waits().empty());  // it never waited in silence
    }
}

}  // namespace
