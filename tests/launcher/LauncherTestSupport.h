#pragma once

// Fixtures of the launcher tests: a temporary installation folder, a small HTTP server on
// loopback that serves files from memory, ZIP archives made with minizip, digests.

#include <arpa/inet.h>
#include <minizip/zip.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pack/OrvoMD5.h"
#include "support/TempFolder.h"

namespace launcher_test {

inline std::string Md5Hex(const std::string& data, bool upper = false) {
    uint8_t digest[16];
    MD5Digest(data.data(), unsigned(data.size()), digest);
    static const char* lower = "0123456789abcdef";
    static const char* capital = "0123456789ABCDEF";
    const char* hex = upper ? capital : lower;
    std::string out;
    for (uint8_t b : digest) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

// A stand-in for a new launcher: a program that answers --version as `launch` does (the launcher
// puts a new program in place only once it has seen it run).
inline std::string LauncherScript(const std::string& version) {
    return "#!/bin/sh\necho 'launch " + version + "'\n";
}

inline void Md5(const std::string& data, uint8_t digest[16]) {
    MD5Digest(data.data(), unsigned(data.size()), digest);
}

// A ZIP archive holding the given members, as bytes.
inline std::string MakeZip(const orvotest::TempFolder& dir,
                           const std::map<std::string, std::string>& members) {
    const std::string path = dir / "made.zip";
    zipFile zip = zipOpen(path.c_str(), 0);
    for (const auto& [name, content] : members) {
        zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6);
        zipWriteInFileInZip(zip, content.data(), unsigned(content.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::filesystem::remove(path);
    return s.str();
}

// An HTTP/1.1 server on 127.0.0.1 that answers GET requests from a map of paths to bodies
// (404 for others). A body can be given a lying Content-Length, another status or a redirect.
// It serves one connection at a time, closes each after one answer and stops with the object.
class HttpServer {
public:
    HttpServer() {
        m_nListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(m_nListen, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::listen(m_nListen, 16);
        socklen_t len = sizeof(a);
        ::getsockname(m_nListen, reinterpret_cast<sockaddr*>(&a), &len);
        m_nPort = ntohs(a.sin_port);
        m_Thread = std::thread([this] { run(); });
    }
    ~HttpServer() {
        m_bStop = true;
        m_Thread.join();
        ::close(m_nListen);
    }

    uint16_t Port() const { return m_nPort; }
    void Put(const std::string& path, const std::string& body, long announced = -1) {
        std::lock_guard<std::mutex> g(m_mutex);
        m_mapFiles[path] = {body, announced, "200 OK", ""};
    }
    // An answer with the given status line ("302 Found") and extra header lines.
    void PutAnswer(const std::string& path, const std::string& status, const std::string& headers,
                   const std::string& body) {
        std::lock_guard<std::mutex> g(m_mutex);
        m_mapFiles[path] = {body, -1, status, headers};
    }
    void Redirect(const std::string& path, const std::string& location,
                  const std::string& status = "302 Found") {
        PutAnswer(path, status, "Location: " + location + "\r\n", "<a>moved</a>");
    }
    void Remove(const std::string& path) {
        std::lock_guard<std::mutex> g(m_mutex);
        m_mapFiles.erase(path);
    }
    int Requests(const std::string& path) const {
        std::lock_guard<std::mutex> g(m_mutex);
        const auto it = m_mapCounts.find(path);
        return it == m_mapCounts.end() ? 0 : it->second;
    }

private:
    struct File {
        std::string body;
        long announced;
        std::string status;
        std::string headers;
    };

    void run() {
        // Bounded: it ends with the object, and never serves more than a fixed number of requests.
        for (int served = 0; !m_bStop && served < 5000;) {
            pollfd p = {m_nListen, POLLIN, 0};
            if (::poll(&p, 1, 50) != 1) continue;
            const int fd = ::accept4(m_nListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++served;
            serve(fd);
            ::close(fd);
        }
    }

    void serve(int fd) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd p = {fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) != 1) return;
            const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
            if (got <= 0) return;
            request.append(buffer, size_t(got));
        }
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        std::string response;
        {
            std::lock_guard<std::mutex> g(m_mutex);
            ++m_mapCounts[path];
            const auto it = m_mapFiles.find(path);
            if (it == m_mapFiles.end()) {
                response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            } else {
                const long length =
                    it->second.announced >= 0 ? it->second.announced : long(it->second.body.size());
                response = "HTTP/1.1 " + it->second.status + "\r\n" + it->second.headers +
                           "Content-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n" +
                           it->second.body;
            }
        }
        size_t done = 0;
        while (done < response.size()) {
            const ssize_t put = ::send(fd, response.data() + done, response.size() - done, MSG_NOSIGNAL);
            if (put <= 0) return;
            done += size_t(put);
        }
    }

    int m_nListen = -1;
    uint16_t m_nPort = 0;
    std::atomic<bool> m_bStop{false};
    mutable std::mutex m_mutex;
    std::map<std::string, File> m_mapFiles;
    std::map<std::string, int> m_mapCounts;
    std::thread m_Thread;
};

// A server on 127.0.0.1 that accepts every connection and never answers; the connections are
// held until the object goes.
class SilentServer {
public:
    SilentServer() {
        m_nListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_nListen, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::listen(m_nListen, 16);
        socklen_t len = sizeof(a);
        ::getsockname(m_nListen, reinterpret_cast<sockaddr*>(&a), &len);
        m_nPort = ntohs(a.sin_port);
        m_Thread = std::thread([this] {
            while (!m_bStop && m_vecHeld.size() < 200) {
                pollfd p = {m_nListen, POLLIN, 0};
                if (::poll(&p, 1, 50) != 1) continue;
                const int fd = ::accept4(m_nListen, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0) continue;
                std::lock_guard<std::mutex> g(m_mutex);
                m_vecHeld.push_back(fd);
            }
        });
    }
    ~SilentServer() {
        m_bStop = true;
        m_Thread.join();
        for (int fd : m_vecHeld) ::close(fd);
        ::close(m_nListen);
    }
    uint16_t Port() const { return m_nPort; }
    int Connections() const {
        std::lock_guard<std::mutex> g(m_mutex);
        return int(m_vecHeld.size());
    }

private:
    int m_nListen = -1;
    uint16_t m_nPort = 0;
    std::atomic<bool> m_bStop{false};
    mutable std::mutex m_mutex;
    std::vector<int> m_vecHeld;
    std::thread m_Thread;
};

// A server on 127.0.0.1 that answers every GET with a 200 response of `length` bytes, headers
// included, sent `chunk` bytes at a time every `intervalMs`: a server that drags a transfer out.
// Bounded: each answer ends after `lifeMs`, and the server ends with the object.
class TrickleServer {
public:
    TrickleServer(size_t length, size_t chunk, int intervalMs, int lifeMs = 5000)
        : m_nLength(length), m_nChunk(chunk), m_nIntervalMs(intervalMs), m_nLifeMs(lifeMs) {
        m_nListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_nListen, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::listen(m_nListen, 16);
        socklen_t len = sizeof(a);
        ::getsockname(m_nListen, reinterpret_cast<sockaddr*>(&a), &len);
        m_nPort = ntohs(a.sin_port);
        m_Thread = std::thread([this] { run(); });
    }
    ~TrickleServer() {
        m_bStop = true;
        m_Thread.join();
        ::close(m_nListen);
    }
    uint16_t Port() const { return m_nPort; }
    int Connections() const { return m_nConnections; }

private:
    void run() {
        while (!m_bStop && m_nConnections < 50) {
            pollfd p = {m_nListen, POLLIN, 0};
            if (::poll(&p, 1, 50) != 1) continue;
            const int fd = ::accept4(m_nListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++m_nConnections;
            serve(fd);
            ::close(fd);
        }
    }
    void serve(int fd) {
        char buffer[4096];
        std::string request;
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd p = {fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) != 1) return;
            const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
            if (got <= 0) return;
            request.append(buffer, size_t(got));
        }
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(m_nLength) +
                                 "\r\nConnection: close\r\n\r\n";
        const std::string answer = head + std::string(m_nLength, 't');
        for (int waited = 0, sent = 0; !m_bStop && size_t(sent) < answer.size() && waited < m_nLifeMs;
             waited += m_nIntervalMs) {
            const size_t n = std::min(m_nChunk, answer.size() - size_t(sent));
            if (::send(fd, answer.data() + sent, n, MSG_NOSIGNAL) != ssize_t(n)) return;
            sent += int(n);
            std::this_thread::sleep_for(std::chrono::milliseconds(m_nIntervalMs));
        }
    }

    size_t m_nLength, m_nChunk;
    int m_nIntervalMs, m_nLifeMs;
    int m_nListen = -1;
    uint16_t m_nPort = 0;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nConnections{0};
    std::thread m_Thread;
};

}  // namespace launcher_test
