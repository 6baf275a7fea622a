#pragma once

// An X server of a test's own (Xvfb) on a display number it picks, ended with the object. Its
// display is empty when Xvfb cannot be started (the Debian package xvfb is not installed).
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace orvotest {

class XvfbServer {
public:
    // `screen` is Xvfb's screen description, "320x240x24" say.
    explicit XvfbServer(const std::string& screen = "320x240x24") {
        int fds[2];
        if (::pipe(fds) != 0) return;
        m_nPid = ::fork();
        if (m_nPid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Bounded: the server writes its display number once it accepts clients.
        std::string number;
        for (int i = 0; i < 100 && number.find('\n') == std::string::npos; ++i) {
            pollfd p = {fds[0], POLLIN, 0};
            if (::poll(&p, 1, 100) != 1) continue;
            char buffer[16];
            const ssize_t got = ::read(fds[0], buffer, sizeof(buffer));
            if (got <= 0) break;
            number.append(buffer, size_t(got));
        }
        ::close(fds[0]);
        if (number.find('\n') != std::string::npos) m_strDisplay = ":" + number.substr(0, number.find('\n'));
    }
    ~XvfbServer() {
        if (m_nPid <= 0) return;
        ::kill(m_nPid, SIGTERM);
        ::waitpid(m_nPid, nullptr, 0);
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& Display() const { return m_strDisplay; }

private:
    pid_t m_nPid = -1;
    std::string m_strDisplay;
};

}  // namespace orvotest
