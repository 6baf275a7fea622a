/*
 * Judges whether SDL's current video driver shows windows to anyone and, when it does not, builds
 * the text that says why. DescribeScreenlessFallback combines the two driver tests with the
 * display named in the environment. XDisplayHasNoServer works apart from SDL: it parses an X
 * display name and tries the sockets a server of that number would listen on. The probes share a
 * three-way answer, and only a proven absence makes XDisplayHasNoServer return true; false
 * therefore does not mean that a server answered.
 */
#include "platform/VideoDriver.h"

#include <SDL.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Unknown is kept apart from None, so that a probe that fails for its own reasons, such as no free
// descriptor, is not taken for a missing server.
enum class Listener { None, There, Unknown };

// A connection attempt that is dropped at once: whether something listens at the address (of
// this machine). It sends nothing, and it waits at most two seconds for an answer (a full
// queue is someone there).
Listener Probe(int family, const sockaddr* address, socklen_t length) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Listener::Unknown;
    Listener result = Listener::There;
    if (::connect(fd, address, length) != 0) {
        // For a socket in the file system, a missing file or folder is as clear an answer as a
        // refusal.
        if (errno == ECONNREFUSED || errno == ENOENT || errno == ENOTDIR) {
            result = Listener::None;
        } else if (errno == EINPROGRESS) {
            // The attempt goes on in the background. Becoming writable says only that it has
            // ended; SO_ERROR says how, and 0 leaves the result at There.
            pollfd writable = {fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            if (::poll(&writable, 1, 2000) != 1 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                result = Listener::Unknown;
            else if (error == ECONNREFUSED)
                result = Listener::None;
        } else if (errno != EAGAIN) {
            result = Listener::Unknown;
        }
    }
    ::close(fd);
    return result;
}

// An abstract name starts with a zero byte and has no terminator, a path has only the terminator.
// "/tmp/.X11-unix/X0" (17 characters) thus counts 18 bytes either way; in an abstract name a wrong
// length would mean another name.
Listener ProbeUnix(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t at = abstract ? 1 : 0;
    if (path.size() + at >= sizeof address.sun_path) return Listener::Unknown;
    std::memcpy(address.sun_path + at, path.data(), path.size());
    const socklen_t length =
        socklen_t(offsetof(sockaddr_un, sun_path) + at + path.size() + (abstract ? 0 : 1));
    return Probe(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length);
}

// Only loopback's: another host may take long to answer, or never.
Listener ProbeTcp(const std::string& host, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
        (ntohl(address.sin_addr.s_addr) >> 24) != 127)
        return Listener::Unknown;
    return Probe(AF_INET, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

}  // namespace

bool VideoDriverHasScreen(const char* driver) {
    return driver != nullptr && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

bool VideoDriverAskedFor(const char* driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked == nullptr || driver == nullptr) return false;
    const std::string list = asked;
    // The hint may be a list. For "x11,wayland" the loop compares "x11" (start 0), then "wayland"
    // (start 4), and stops at start 12, past the length of 11.
    for (size_t start = 0; start <= list.size();) {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (SDL_strcasecmp(list.substr(start, comma - start).c_str(), driver) == 0) return true;
        start = comma + 1;
    }
    return false;
}

std::string NamedDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset, so the next one is tried.
        if (value != nullptr && *value != '\0') return value;
    }
    return std::string();
}

bool XDisplayHasNoServer(const std::string& display) {
    // [host]:number[.screen], as X names its displays.
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos || (colon > 0 && display[colon - 1] == ':')) return false;  // DECnet
    // ":1.0" gives an empty host, the rest "1.0", number 1 and port 6001; the screen after the dot
    // plays no part.
    const std::string host = display.substr(0, colon);
    const std::string rest = display.substr(colon + 1);
    const size_t digits = rest.find_first_not_of("0123456789");
    if (digits == 0 || rest.empty() || (digits != std::string::npos && rest[digits] != '.')) return false;
    const long number = std::strtol(rest.c_str(), nullptr, 10);
    // 6000 + 59535 is 65535, the highest port. A number too long for strtol comes back as its
    // largest value and is refused here too.
    if (number < 0 || number > 59535) return false;
    const int port = 6000 + int(number);
    if (host.empty() || host == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        // One socket that answers or cannot be judged is enough for false. "unix" names the local
        // sockets alone, so TCP is tried only for an empty host.
        return ProbeUnix(socket, true) == Listener::None && ProbeUnix(socket, false) == Listener::None &&
               (!host.empty() || ProbeTcp("127.0.0.1", port) == Listener::None);  // where X looks next
    }
    return ProbeTcp(host == "localhost" ? "127.0.0.1" : host, port) == Listener::None;
}

std::string DescribeScreenlessFallback() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (VideoDriverHasScreen(driver) || VideoDriverAskedFor(driver)) return std::string();
    const std::string display = NamedDisplay();
    const std::string runs =
        std::string("SDL runs on its ") + (driver != nullptr ? driver : "?") + " driver, which has no screen";
    return display.empty() ? "no display is named (DISPLAY, WAYLAND_DISPLAY): " + runs
                           : "the display " + display + " does not answer: " + runs;
}

}  // namespace platform
