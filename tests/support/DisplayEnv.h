#pragma once

// What a test sets about the display for one scope: an environment variable set or unset and
// restored after (ScopedEnv), and an X display that refuses every connection (RefusingDisplay),
// as a display whose server does not answer looks to a program. Header-only, in namespace
// orvotest.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace orvotest {

// Sets an environment variable for one scope (null unsets it) and restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_strName(name) {
        const char* old = std::getenv(name);
        m_bHad = old != nullptr;
        if (m_bHad) m_strOld = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_bHad) {
            ::setenv(m_strName.c_str(), m_strOld.c_str(), 1);
        } else {
            ::unsetenv(m_strName.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_strName, m_strOld;
    bool m_bHad = false;
};

// An X display on a loopback TCP port of its own, bound and never listened on: every
// connection is refused, and no other server can take the port while the object lives. Its
// display ("127.0.0.1:N", port 6000 + N) is empty when no such port could be had.
class RefusingDisplay {
public:
    RefusingDisplay() {
        m_nSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_nSocket < 0 || ::bind(m_nSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::getsockname(m_nSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        const int port = ntohs(address.sin_port);
        if (port > 6000) m_strDisplay = "127.0.0.1:" + std::to_string(port - 6000);
    }
    ~RefusingDisplay() {
        if (m_nSocket >= 0) ::close(m_nSocket);
    }
    RefusingDisplay(const RefusingDisplay&) = delete;
    RefusingDisplay& operator=(const RefusingDisplay&) = delete;

    const std::string& Display() const { return m_strDisplay; }

private:
    int m_nSocket = -1;
    std::string m_strDisplay;
};

}  // namespace orvotest
