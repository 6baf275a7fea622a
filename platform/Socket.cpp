/*
 * Wraps the POSIX socket calls so that callers see plain results plus an error code in WinSock
 * numbering. Addresses are turned into sockaddr_in on the way down and back into SocketAddressV4
 * on the way up. When a wrapped system call fails, the shared path is Fail(), which translates
 * errno and keeps the code in a per-thread variable that LastSocketError() returns. Name lookup,
 * address parsing, the interface list and the connection probe stay outside that path and report
 * through their own results. Handles are plain descriptors: whoever opens, accepts or duplicates
 * one has to close it.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace platform {

namespace {

// One slot per thread, so a failure on one thread cannot overwrite the code another is about to
// read. A success does not reset it, so it means something only right after a call that reported
// failure.
thread_local int t_lastError = 0;

// Has to run directly after the failing call, because any other library call in between may change
// errno.
int Fail() {
    t_lastError = MapErrnoToSocketError(errno);
    return t_lastError;
}

// Port and address are copied without swapping, since both structures hold them in network byte
// order.
sockaddr_in ToSockaddr(const SocketAddressV4& address) {
    sockaddr_in result;
    std::memset(&result, 0, sizeof(result));
    result.sin_family = AF_INET;
    result.sin_port = address.portNetwork;
    result.sin_addr.s_addr = address.addressNetwork;
    return result;
}

SocketAddressV4 FromSockaddr(const sockaddr_in& address) {
    SocketAddressV4 result;
    result.family = 2;
    result.portNetwork = address.sin_port;
    result.addressNetwork = address.sin_addr.s_addr;
    return result;
}

// Translates the portable option into the level and name pair that setsockopt and getsockopt take.
// For a value outside the enum it returns false and leaves both outputs untouched.
bool OptionLevelAndName(SocketOption option, int* level, int* name) {
    switch (option) {
        case SocketOption::NoDelay:
            *level = IPPROTO_TCP;
            *name = TCP_NODELAY;
            return true;
        case SocketOption::ReceiveBuffer:
            *level = SOL_SOCKET;
            *name = SO_RCVBUF;
            return true;
        case SocketOption::SendBuffer:
            *level = SOL_SOCKET;
            *name = SO_SNDBUF;
            return true;
        case SocketOption::Broadcast:
            *level = SOL_SOCKET;
            *name = SO_BROADCAST;
            return true;
        case SocketOption::ReuseAddress:
            *level = SOL_SOCKET;
            *name = SO_REUSEADDR;
            return true;
    }
    return false;
}

}  // namespace

// Also used on error numbers that do not come from errno, such as the pending error of a socket.
// Several errno values can share one code: EPIPE and ECONNRESET both give 10054, so a send to a
// closed connection looks like a reset. An errno without a case, such as ENOENT (2), becomes
// 100002.
int MapErrnoToSocketError(int e) {
    switch (e) {
        case 0:
            return 0;
        case EINTR:
            return 10004;
        case EBADF:
            return 10009;
        case EACCES:
            return 10013;
        case EFAULT:
            return 10014;
        case EINVAL:
            return 10022;
        case EMFILE:
        case ENFILE:
            return 10024;
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        // On Linux the two names have the same value, and a second case label with an equal value
        // would not compile.
        case EWOULDBLOCK:
#endif
            return 10035;
        case EINPROGRESS:
            return 10036;
        case EALREADY:
            return 10037;
        case ENOTSOCK:
            return 10038;
        case EDESTADDRREQ:
            return 10039;
        case EMSGSIZE:
            return 10040;
        case EPROTOTYPE:
            return 10041;
        case ENOPROTOOPT:
            return 10042;
        case EPROTONOSUPPORT:
            return 10043;
        case ESOCKTNOSUPPORT:
            return 10044;
        case EOPNOTSUPP:
            return 10045;
        case EAFNOSUPPORT:
            return 10047;
        case EADDRINUSE:
            return 10048;
        case EADDRNOTAVAIL:
            return 10049;
        case ENETDOWN:
            return 10050;
        case ENETUNREACH:
            return 10051;
        case ENETRESET:
            return 10052;
        case ECONNABORTED:
            return 10053;
        case ECONNRESET:
        case EPIPE:
            return 10054;
        case ENOBUFS:
        case ENOMEM:
            return 10055;
        case EISCONN:
            return 10056;
        case ENOTCONN:
            return 10057;
        case ESHUTDOWN:
            return 10058;
        case ETIMEDOUT:
            return 10060;
        case ECONNREFUSED:
            return 10061;
        case EHOSTDOWN:
            return 10064;
        case EHOSTUNREACH:
            return 10065;
        default:
            return 100000 + e;
    }
}

int LastSocketError() {
    return t_lastError;
}

// The four conversions swap bytes on a little-endian machine and change nothing on a big-endian
// one: there 0x1234 becomes 0x3412.
uint16_t HostToNetwork16(uint16_t value) {
    return htons(value);
}
uint32_t HostToNetwork32(uint32_t value) {
    return htonl(value);
}
uint16_t NetworkToHost16(uint16_t value) {
    return ntohs(value);
}
uint32_t NetworkToHost32(uint32_t value) {
    return ntohl(value);
}

// Takes both values in host order: kLoopbackAddress with port 80 is stored as the bytes 7F 00 00
// 01 and 00 50. The family and the zero bytes come from the structure's defaults.
SocketAddressV4 MakeSocketAddressV4(uint32_t addressHostOrder, uint16_t portHostOrder) {
    SocketAddressV4 result;
    result.addressNetwork = htonl(addressHostOrder);
    result.portNetwork = htons(portHostOrder);
    return result;
}

// The new socket is still in blocking mode; SetNonBlocking() has to follow before calls on it
// return at once. SOCK_CLOEXEC keeps the descriptor from leaking into a program started with exec.
SocketHandle OpenTcpSocket() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (s < 0) Fail();
    return s < 0 ? kInvalidSocket : s;
}

SocketHandle OpenUdpSocket() {
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (s < 0) Fail();
    return s < 0 ? kInvalidSocket : s;
}

// Reads the current flags first and adds one bit, so other status flags on the descriptor survive.
bool SetNonBlocking(SocketHandle socket) {
    const int flags = ::fcntl(socket, F_GETFL, 0);
    if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) < 0) {
        Fail();
        return false;
    }
    return true;
}

bool SetSocketOption(SocketHandle socket, SocketOption option, int value) {
    int level = 0;
    int name = 0;
    if (!OptionLevelAndName(option, &level, &name)) return false;
    if (::setsockopt(socket, level, name, &value, sizeof(value)) != 0) {
        Fail();
        return false;
    }
    return true;
}

// For a buffer size set to 65536 the kernel reports 131072, and the halving below gives 65536
// again. The kernel may clamp a requested size, so the value read can still differ from the one
// set.
bool GetSocketOption(SocketHandle socket, SocketOption option, int* value) {
    int level = 0;
    int name = 0;
    if (!OptionLevelAndName(option, &level, &name)) return false;
    socklen_t length = sizeof(*value);
    if (::getsockopt(socket, level, name, value, &length) != 0) {
        Fail();
        return false;
    }
    // Linux reports buffer sizes doubled (its bookkeeping counts too); give back the size set.
    if (option == SocketOption::ReceiveBuffer || option == SocketOption::SendBuffer) *value /= 2;
    return true;
}

// With port 0 the system picks a free port, which GetLocalSocketAddress() can read afterwards.
bool BindSocket(SocketHandle socket, const SocketAddressV4& address) {
    const sockaddr_in a = ToSockaddr(address);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0) {
        Fail();
        return false;
    }
    return true;
}

bool ListenSocket(SocketHandle socket, int backlog) {
    if (::listen(socket, backlog) != 0) {
        Fail();
        return false;
    }
    return true;
}

// The listener should be non-blocking too, or accept4 waits for a connection. The flags are passed
// in the call because on Linux an accepted socket does not inherit non-blocking mode from its
// listener. remote may be null.
SocketHandle AcceptSocket(SocketHandle listener, SocketAddressV4* remote) {
    sockaddr_in a;
    socklen_t length = sizeof(a);
    const int s = ::accept4(listener, reinterpret_cast<sockaddr*>(&a), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (s < 0) {
        Fail();
        return kInvalidSocket;
    }
    if (remote) *remote = FromSockaddr(a);
    return s;
}

int StartConnect(SocketHandle socket, const SocketAddressV4& address) {
    const sockaddr_in a = ToSockaddr(address);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) == 0) return 0;
    // A non-blocking connect under way is reported to callers as "would block".
    if (errno == EINPROGRESS) {
        // Set by hand because MapErrnoToSocketError() would turn EINPROGRESS into 10036, while
        // callers test for 10035.
        t_lastError = kSocketErrorWouldBlock;
        return kSocketErrorWouldBlock;
    }
    return Fail();
}

// False means "not known yet" and leaves *outcome unwritten, so the caller can simply ask again.
bool PollConnectOutcome(SocketHandle socket, int timeoutMs, int* outcome) {
    pollfd entry{socket, POLLOUT, 0};
    int ready = ::poll(&entry, 1, timeoutMs);
    if (ready < 0) {
        // A signal cut the wait short, which says nothing about the connect, so it counts as still
        // pending.
        if (errno == EINTR) return false;
        *outcome = Fail();
        return true;
    }
    if (ready == 0) return false;
    // Writability alone does not mean connected, as a refused connect also ends the wait; SO_ERROR
    // tells them apart. Reading it clears the pending error, so the caller must keep the outcome.
    // That code goes to *outcome only, not to LastSocketError().
    int pending = 0;
    socklen_t length = sizeof(pending);
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &pending, &length) != 0) {
        *outcome = Fail();
        return true;
    }
    *outcome = MapErrnoToSocketError(pending);
    return true;
}

// May accept fewer bytes than given on a stream socket, so the caller must send the rest from the
// returned count on. MSG_NOSIGNAL turns the SIGPIPE of a closed connection into an ordinary EPIPE
// failure.
int64_t SendOnSocket(SocketHandle socket, const void* data, size_t length) {
    const ssize_t n = ::send(socket, data, length, MSG_NOSIGNAL);
    if (n < 0) Fail();
    return n;
}

// On a stream socket, 0 for a non-zero length means that the peer has finished sending; it is not
// a failure and sets no code.
int64_t ReceiveOnSocket(SocketHandle socket, void* buffer, size_t length) {
    const ssize_t n = ::recv(socket, buffer, length, 0);
    if (n < 0) Fail();
    return n;
}

int64_t SendToSocket(SocketHandle socket, const SocketAddressV4& to, const void* data, size_t length) {
    const sockaddr_in a = ToSockaddr(to);
    const ssize_t n =
        ::sendto(socket, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a), sizeof(a));
    if (n < 0) Fail();
    return n;
}

// MSG_TRUNC makes the kernel return the datagram's real length, not the number of bytes stored. A
// 1500-byte datagram read into a 512-byte buffer returns 1500 with *truncated set, and only 512
// bytes are in the buffer. Callers must therefore limit the count to length before using the data.
// from and truncated may be null.
int64_t ReceiveFromSocket(SocketHandle socket, void* buffer, size_t length, SocketAddressV4* from,
                          bool* truncated) {
    sockaddr_in a;
    std::memset(&a, 0, sizeof(a));
    socklen_t addressLength = sizeof(a);
    const ssize_t n =
        ::recvfrom(socket, buffer, length, MSG_TRUNC, reinterpret_cast<sockaddr*>(&a), &addressLength);
    if (n < 0) {
        Fail();
        return n;
    }
    if (from) *from = FromSockaddr(a);
    if (truncated) *truncated = static_cast<size_t>(n) > length;
    return n;
}

bool GetLocalSocketAddress(SocketHandle socket, SocketAddressV4* address) {
    sockaddr_in a;
    socklen_t length = sizeof(a);
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
        Fail();
        return false;
    }
    *address = FromSockaddr(a);
    return true;
}

bool GetPeerSocketAddress(SocketHandle socket, SocketAddressV4* address) {
    sockaddr_in a;
    socklen_t length = sizeof(a);
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
        Fail();
        return false;
    }
    *address = FromSockaddr(a);
    return true;
}

// Ends both directions but keeps the descriptor, which still needs CloseSocketHandle(). The result
// is ignored, so a socket that is not connected is no error here.
void ShutdownSocket(SocketHandle socket) {
    ::shutdown(socket, SHUT_RDWR);
}

// Negative handles are skipped, so kInvalidSocket may be passed.
void CloseSocketHandle(SocketHandle socket) {
    if (socket >= 0) ::close(socket);
}

// Both handles share one socket and its status flags, so making one non-blocking affects the
// other. Closing one leaves the connection open through the other, whereas ShutdownSocket() on
// either ends it for both.
SocketHandle DuplicateSocketHandle(SocketHandle socket) {
    const int s = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    if (s < 0) Fail();
    return s < 0 ? kInvalidSocket : s;
}

// Copies the entries into pollfd records, polls once and writes the results back. On failure,
// including an interruption by a signal, the result fields keep their old values. An entry with a
// negative handle is ignored by poll and comes back with its flags false.
int PollSockets(SocketPollEntry* entries, size_t count, int timeoutMs) {
    std::vector<pollfd> fds(count);
    for (size_t i = 0; i < count; ++i) {
        fds[i].fd = entries[i].handle;
        fds[i].events = static_cast<short>((entries[i].wantRead ? POLLIN | POLLPRI : 0) |
                                           (entries[i].wantWrite ? POLLOUT : 0));
        fds[i].revents = 0;
    }
    const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
    if (ready < 0) {
        Fail();
        return -1;
    }
    for (size_t i = 0; i < count; ++i) {
        const short r = fds[i].revents;
        // poll reports POLLHUP and POLLERR even when not asked for, so they are folded into
        // whichever direction the caller wanted; the next receive or send then reveals the cause.
        entries[i].readable = entries[i].wantRead && (r & (POLLIN | POLLHUP | POLLERR)) != 0;
        entries[i].writable = entries[i].wantWrite && (r & (POLLOUT | POLLHUP | POLLERR)) != 0;
        entries[i].exception = (r & (POLLPRI | POLLNVAL)) != 0;
    }
    return ready;
}

// Blocks for as long as the system resolver takes. Returns the first address found and reports
// failure through errorCode, which may be null, without touching LastSocketError().
bool ResolveHostV4(const std::string& name, uint32_t* addressNetwork, int* errorCode) {
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    // Naming one socket type avoids getting the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (rc != 0 || !found) {
        int code = 100000;
        switch (rc) {
            case EAI_NONAME:
                code = kHostNotFound;
                break;
            case EAI_AGAIN:
                code = kHostTryAgain;
                break;
            case EAI_FAIL:
                code = kHostNoRecovery;
                break;
#ifdef EAI_NODATA
            case EAI_NODATA:
                code = kHostNoData;
                break;
#endif
#ifdef EAI_ADDRFAMILY
            case EAI_ADDRFAMILY:
                code = kHostNoData;
                break;
#endif
            // Only for this result does errno hold the cause, so it is read before freeaddrinfo
            // can change it.
            case EAI_SYSTEM:
                code = MapErrnoToSocketError(errno);
                break;
            default:
                break;
        }
        if (found) ::freeaddrinfo(found);
        if (errorCode) *errorCode = code;
        return false;
    }
    *addressNetwork = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return true;
}

// inet_pton wants four decimal parts, so shortened forms such as "10.1" are refused.
// *addressNetwork is written only on success.
bool ParseAddressV4(const std::string& text, uint32_t* addressNetwork) {
    in_addr a;
    if (::inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    *addressNetwork = a.s_addr;
    return true;
}

bool GetLocalHostName(std::string* name) {
    // The zeroed buffer and the one byte held back guarantee a terminator even if the name fills
    // the rest.
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof(buffer) - 1) != 0) {
        Fail();
        return false;
    }
    *name = buffer;
    return true;
}

// Addresses are in network byte order. If the interface list cannot be read, the result is empty.
std::vector<uint32_t> LocalHostAddresses() {
    std::vector<uint32_t> others;
    std::vector<uint32_t> loopback;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return others;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test must come first.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & IFF_UP)) continue;
        const uint32_t address = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr;
        ((a->ifa_flags & IFF_LOOPBACK) ? loopback : others).push_back(address);
    }
    ::freeifaddrs(list);
    others.insert(others.end(), loopback.begin(), loopback.end());
    return others;
}

// Works on its own temporary socket and leaves LastSocketError() alone. stopped may be empty.
int ProbeTcpConnection(const std::string& address, uint16_t port, int timeoutMs,
                       const std::function<bool()>& stopped) {
    sockaddr_in to;
    std::memset(&to, 0, sizeof(to));
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) return EINVAL;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return errno;
    int error = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            // Assumed result for when the loop ends without an answer, by time or by a stop. With
            // timeoutMs 300 there are up to three polls of 100 ms; with 0 there is none and this
            // value is returned.
            error = ETIMEDOUT;
            // Waits in short steps so that a stop is noticed.
            for (int waited = 0; waited < timeoutMs; waited += 100) {
                if (stopped && stopped()) break;
                pollfd p = {fd, POLLOUT, 0};
                const int ready = ::poll(&p, 1, 100);
                // An interrupted poll uses up its step and the loop goes on.
                if (ready < 0 && errno != EINTR) {
                    error = errno;
                    break;
                }
                if (ready == 1) {
                    socklen_t length = sizeof(error);
                    // Replaces the assumed time-out with the real outcome: 0 when connected, else
                    // the connect's error.
                    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
                    break;
                }
            }
        }
    }
    ::close(fd);
    return error;
}

}  // namespace platform
