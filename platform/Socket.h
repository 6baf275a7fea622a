#pragma once

// Non-blocking IPv4 sockets over POSIX. Every failure is reported as the WinSock error code that
// the network library's texts are keyed by (10035 for "would block", 10061 for "refused", ...),
// read back with LastSocketError() right after the failing call. No call here blocks unless it
// is given a time-out; nothing raises SIGPIPE.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

using SocketHandle = int;
inline constexpr SocketHandle kInvalidSocket = -1;

// An IPv4 socket address in the 16-byte layout peers and events carry: family (2), port in
// network byte order, address in network byte order, eight zero bytes.
struct SocketAddressV4 {
    uint16_t family = 2;
    uint16_t portNetwork = 0;
    uint32_t addressNetwork = 0;
    uint8_t zero[8] = {};
};
static_assert(sizeof(SocketAddressV4) == 16, "socket address layout");

// WinSock codes used by callers to tell the common outcomes apart.
inline constexpr int kSocketErrorInterrupted = 10004;   // WSAEINTR
inline constexpr int kSocketErrorWouldBlock = 10035;    // WSAEWOULDBLOCK
inline constexpr int kSocketErrorInProgress = 10036;    // WSAEINPROGRESS
inline constexpr int kSocketErrorAlready = 10037;       // WSAEALREADY
inline constexpr int kSocketErrorMessageSize = 10040;   // WSAEMSGSIZE
inline constexpr int kSocketErrorAddressInUse = 10048;  // WSAEADDRINUSE
inline constexpr int kSocketErrorTimedOut = 10060;      // WSAETIMEDOUT
inline constexpr int kSocketErrorRefused = 10061;       // WSAECONNREFUSED
// Name lookup failures, numbered as the network code's callers expect them.
inline constexpr int kHostNotFound = 11001;
inline constexpr int kHostTryAgain = 11002;
inline constexpr int kHostNoRecovery = 11003;
inline constexpr int kHostNoData = 11004;

// Maps an errno value to its WinSock code; values without a counterpart map above 100000 so
// that they take the "other codes" texts.
int MapErrnoToSocketError(int errnoValue);
// The code of the last failed call of this thread.
int LastSocketError();

uint16_t HostToNetwork16(uint16_t value);
uint32_t HostToNetwork32(uint32_t value);
uint16_t NetworkToHost16(uint16_t value);
uint32_t NetworkToHost32(uint32_t value);
SocketAddressV4 MakeSocketAddressV4(uint32_t addressHostOrder, uint16_t portHostOrder);
inline constexpr uint32_t kLoopbackAddress = 0x7F000001u;   // 127.0.0.1, host order
inline constexpr uint32_t kBroadcastAddress = 0xFFFFFFFFu;  // 255.255.255.255

SocketHandle OpenTcpSocket();
SocketHandle OpenUdpSocket();
bool SetNonBlocking(SocketHandle socket);

enum class SocketOption { NoDelay, ReceiveBuffer, SendBuffer, Broadcast, ReuseAddress };
bool SetSocketOption(SocketHandle socket, SocketOption option, int value);
bool GetSocketOption(SocketHandle socket, SocketOption option, int* value);

bool BindSocket(SocketHandle socket, const SocketAddressV4& address);
bool ListenSocket(SocketHandle socket, int backlog);
// A new non-blocking socket, or kInvalidSocket (kSocketErrorWouldBlock when none is waiting).
SocketHandle AcceptSocket(SocketHandle listener, SocketAddressV4* remote);

// Starts a connect: 0 when it completed at once, kSocketErrorWouldBlock when it is under way,
// otherwise the failure's code.
int StartConnect(SocketHandle socket, const SocketAddressV4& address);
// Waits at most timeoutMs for a started connect. True when its outcome is known; the outcome
// is 0 for connected or the failure's code (the socket's pending error).
bool PollConnectOutcome(SocketHandle socket, int timeoutMs, int* outcome);

// Byte counts, or -1 with LastSocketError() set.
int64_t SendOnSocket(SocketHandle socket, const void* data, size_t length);
int64_t ReceiveOnSocket(SocketHandle socket, void* buffer, size_t length);
int64_t SendToSocket(SocketHandle socket, const SocketAddressV4& to, const void* data, size_t length);
// A datagram longer than the buffer is consumed and reported with *truncated set.
int64_t ReceiveFromSocket(SocketHandle socket, void* buffer, size_t length, SocketAddressV4* from,
                          bool* truncated);

bool GetLocalSocketAddress(SocketHandle socket, SocketAddressV4* address);
bool GetPeerSocketAddress(SocketHandle socket, SocketAddressV4* address);
void ShutdownSocket(SocketHandle socket);
void CloseSocketHandle(SocketHandle socket);
// A second handle on the same socket (kInvalidSocket on failure).
SocketHandle DuplicateSocketHandle(SocketHandle socket);

// One socket of a readiness poll. readable includes a closed or failed socket (the next receive
// tells which); exception is out-of-band data or an invalid handle.
struct SocketPollEntry {
    SocketHandle handle = kInvalidSocket;
    bool wantRead = false;
    bool wantWrite = false;
    bool readable = false;
    bool writable = false;
    bool exception = false;
};
// Number of entries with something to report, 0 on time-out, -1 on failure.
int PollSockets(SocketPollEntry* entries, size_t count, int timeoutMs);

// Name lookup (IPv4 only). On failure *errorCode is one of kHost* or another code.
bool ResolveHostV4(const std::string& name, uint32_t* addressNetwork, int* errorCode);
// Dotted text to an address; false when the text is not one.
bool ParseAddressV4(const std::string& text, uint32_t* addressNetwork);
bool GetLocalHostName(std::string* name);
// The IPv4 addresses of this machine's interfaces that are up, others before loopback.
std::vector<uint32_t> LocalHostAddresses();

// Tries a TCP connection to `address` (dotted text) and `port`, waiting at most `timeoutMs` in
// steps of 100 ms and giving up as soon as `stopped` says so. 0 when it connected; otherwise the
// system's error number, not a WinSock code (the launcher shows it as it is): EINVAL for a text
// that is no address, ETIMEDOUT when the time ran out or a stop came.
int ProbeTcpConnection(const std::string& address, uint16_t port, int timeoutMs,
                       const std::function<bool()>& stopped);

}  // namespace platform
