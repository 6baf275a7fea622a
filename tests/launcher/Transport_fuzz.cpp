// Fuzz target: what an update server answers the launcher's transfers, over loopback. The first
// byte picks the service (even: HTTP, odd: FTP), the rest is the server's side:
//   HTTP  the bytes are the whole answer to each request. The target's server is also named as
//         the HTTP proxy, so a redirect to any host comes back to it and nothing leaves the machine.
//   FTP   up to the first NUL byte, the control connection's reply lines: the first greets, each
//         command then gets the next reply ("123-..." lines go with the one after them); "%p" in
//         a reply becomes the port of the server's data connection and "%P" that port as PASV
//         writes it. The bytes after the NUL are sent on the data connection once a RETR is
//         answered with a 1xx reply; the next reply follows the data.
// Whatever the server sends, a fetch ends within its limits, a failure says why in words, and a
// success delivers no more than the server sent.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "launcher/Transport.h"
#include "platform/Report.h"

namespace {

int Listen(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0)
        std::abort();
    port = ntohs(a.sin_port);
    return fd;
}

// How long the server waits for the client to connect or to say more; a client that says
// nothing for this long is waiting for the server, which then closes.
constexpr int kPatienceMs = 250;

int Accept(int listener, int ms) {
    pollfd p = {listener, POLLIN, 0};
    if (::poll(&p, 1, ms) != 1) return -1;
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    // Replies go out as they are made, not held back for the client's acknowledgement.
    const int on = 1;
    if (fd >= 0) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

void Send(int fd, const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += size_t(n);
    }
}

// Reads until `end` arrives, the peer closes or nothing comes for a while; false on the last two.
bool ReadUntil(int fd, std::string& pending, const char* end) {
    char buffer[2048];
    while (pending.find(end) == std::string::npos) {
        pollfd p = {fd, POLLIN, 0};
        if (pending.size() > 65536 || ::poll(&p, 1, kPatienceMs) != 1) return false;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        pending.append(buffer, size_t(got));
    }
    return true;
}

std::string Replace(std::string line, const std::string& token, const std::string& by) {
    for (size_t at = 0; (at = line.find(token, at)) != std::string::npos; at += by.size())
        line.replace(at, token.size(), by);
    return line;
}

// The server: one thread serving the current answer on every connection, one at a time.
class Server {
public:
    Server() {
        m_nListen = Listen(m_nPort);
        m_Thread = std::thread([this] { run(); });
    }
    uint16_t Port() const { return m_nPort; }
    void SetAnswer(bool ftp, std::string bytes) {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_bFtp = ftp;
        m_strAnswer = std::move(bytes);
    }

private:
    void run() {
        for (;;) {
            const int fd = Accept(m_nListen, 1000);
            if (fd < 0) continue;
            bool ftp;
            std::string answer;
            {
                std::lock_guard<std::mutex> guard(m_Mutex);
                ftp = m_bFtp;
                answer = m_strAnswer;
            }
            if (ftp) {
                ServeFtp(fd, answer);
            } else {
                std::string request;
                ReadUntil(fd, request, "\r\n\r\n");
                Send(fd, answer);
            }
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
        }
    }

    static void ServeFtp(int control, const std::string& answer) {
        const size_t split = answer.find('\0');
        const std::string data = split == std::string::npos ? std::string() : answer.substr(split + 1);
        std::vector<std::string> lines;
        for (size_t at = 0, end = std::min(split, answer.size()); at < end;) {
            size_t next = answer.find('\n', at);
            if (next == std::string::npos || next > end) next = end;
            std::string line = answer.substr(at, next - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            at = next + 1;
        }
        uint16_t dataPort = 0;
        const int dataListen = Listen(dataPort);
        const std::string pasv =
            "127,0,0,1," + std::to_string(dataPort >> 8) + "," + std::to_string(dataPort & 255);
        size_t next = 0;
        auto reply = [&] {
            // A reply and the "nnn-" lines before its last.
            while (next < lines.size()) {
                const std::string& line = lines[next++];
                Send(control, Replace(Replace(line, "%p", std::to_string(dataPort)), "%P", pasv) + "\r\n");
                if (line.size() < 4 || line[3] != '-') break;
            }
        };
        reply();
        std::string pending;
        for (int commands = 0; next < lines.size() && commands < 64; ++commands) {
            if (!ReadUntil(control, pending, "\r\n")) break;
            const std::string command = pending.substr(0, pending.find("\r\n"));
            pending.erase(0, command.size() + 2);
            const bool transfer = command.rfind("RETR", 0) == 0 || command.rfind("LIST", 0) == 0 ||
                                  command.rfind("NLST", 0) == 0;
            const bool opens = next < lines.size() && !lines[next].empty() && lines[next][0] == '1';
            reply();
            if (transfer && opens) {
                const int channel = Accept(dataListen, kPatienceMs);
                if (channel >= 0) {
                    Send(channel, data);
                    ::shutdown(channel, SHUT_RDWR);
                    ::close(channel);
                }
                reply();
            }
        }
        ::close(dataListen);
    }

    int m_nListen = -1;
    uint16_t m_nPort = 0;
    std::mutex m_Mutex;
    bool m_bFtp = false;
    std::string m_strAnswer;
    std::thread m_Thread;
};

Server& TheServer() {
    static Server* server = [] {
        static platform::ReportSilencer quiet;
        Server* made = new Server();
        // Every HTTP request, a redirect's included, goes to the target's server; FTP goes
        // straight to it.
        const std::string proxy = "http://127.0.0.1:" + std::to_string(made->Port());
        ::setenv("http_proxy", proxy.c_str(), 1);
        for (const char* name : {"no_proxy", "NO_PROXY", "all_proxy", "ALL_PROXY", "ftp_proxy", "FTP_PROXY"})
            ::unsetenv(name);
        return made;
    }();
    return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Server& server = TheServer();
    if (size == 0 || size > 65536) return 0;
    const bool ftp = (data[0] & 1) != 0;
    const std::string answer(reinterpret_cast<const char*>(data + 1), size - 1);
    server.SetAnswer(ftp, answer);
    CTransportFactory factory;
    CTransferLimits limits;
    limits.m_nWaitMs = 600;
    limits.m_nMinimumBytesPerSecond = 0;
    limits.m_nTotalMs = 2000;
    factory.SetLimits(limits);
    CConnection* connection =
        factory.Create(ftp ? SERVICE_FTP : SERVICE_HTTP, "127.0.0.1", "/up/", server.Port());
    connection->SetSizeLimit(4096);
    std::vector<uint8_t> buffer;
    const bool fetched = connection->Get("filelist.zip", buffer);
    if (fetched) {
        if (!connection->GetLastReason().empty() || buffer.size() > answer.size() || buffer.size() > 4096)
            __builtin_trap();
        const int status = connection->GetLastError();
        if (!ftp && (status < 200 || status > 299)) __builtin_trap();
    } else if (connection->GetLastReason().empty()) {
        __builtin_trap();  // a failure says why
    }
    return 0;
}
