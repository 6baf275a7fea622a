#include "net/SocketErrorTexts.h"

#include <cstddef>

namespace ONC {

namespace {

constexpr int kOther = -1;
constexpr int T = kSocketErrorTraced;
constexpr int S = kSocketErrorSuccess;

struct Row {
    int code;
    int handling;
    const char* text;
};

// One sentence per code, shared by the tables whose remaining texts are the operation's prefix
// followed by such a sentence.
#define D_EINTR "The blocking call was interrupted."
#define D_EACCES "Permission to use the requested address was denied."
#define D_EFAULT "An argument is not a valid part of the user address space."
#define D_EINVAL "An argument is not valid for this socket or operation."
#define D_EMFILE "No more socket descriptors are available."
#define D_EINPROGRESS "A blocking Windows Sockets 1.1 call is in progress."
#define D_ENOTSOCK "The descriptor is not a socket."
#define D_EDESTADDRREQ "A destination address is required."
#define D_EMSGSIZE "The message was larger than the buffer or the protocol allows."
#define D_EPROTONOSUPPORT "The protocol is not supported."
#define D_EOPNOTSUPP "The operation is not supported for this type of socket."
#define D_EAFNOSUPPORT "Addresses in the specified family cannot be used with this socket."
#define D_EADDRINUSE "The local address of the socket is already in use."
#define D_EADDRNOTAVAIL "The remote address is not a valid address."
#define D_ENETDOWN "The network subsystem has failed."
#define D_ENETUNREACH "The network cannot be reached from this host at this time."
#define D_ENETRESET "The connection has been broken by keep-alive activity."
#define D_ECONNABORTED "The virtual circuit was terminated because of a time-out or other failure."
#define D_ECONNRESET "The virtual circuit was reset by the remote side."
#define D_ENOBUFS "No buffer space is available."
#define D_EISCONN "The socket is already connected."
#define D_ENOTCONN "The socket is not connected."
#define D_ESHUTDOWN "The socket has been shut down."
#define D_ETIMEDOUT "The attempt timed out without an answer."
#define D_EHOSTUNREACH "The remote host cannot be reached from this host at this time."
#define D_NOTINIT "A successful WSAStartup must occur before using this function."
#define D_ABORTED "The overlapped operation was cancelled because the socket was closed."
#define D_PENDING "The overlapped operation will complete later."
#define D_EDISCON "The remote side closed the connection gracefully."

const Row kCreateTcp[] = {
    {10014, 6, "lpProtocolInfo argument is not in a valid part of the process address space."},
    {10022, 6,
     "The parameter g specified is not valid, or the WSAPROTOCOL_INFO structure that lpProtocolInfo points "
     "to is "
     "incomplete, the contents are invalid or the WSAPROTOCOL_INFO structurehas already been used in an "
     "earlier "
     "duplicate socket operation."},
    {10024, 6, "No more socket descriptors are available."},
    {10036, T,
     "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a "
     "callback "
     "function. \n"},
    {10041, 6, "The specified protocol is the wrong type for this socket."},
    {10043, 6, "The specified protocol is not supported."},
    {10044, 6, "The specified socket type is not supported in this address family."},
    {10047, 6, "The specified address family is not supported."},
    {10050, 6, "The network subsystem has failed."},
    {10055, 6, "No buffer space is available. The socket cannot be created."},
    {10093, 6, "A successful WSAStartup must occur before using this function."},
    {kOther, 6, "An unknown error has occurred while processing WSASocket()."},
};

const Row kCreateUdp[] = {
    {10014, 6, "lpProtocolInfo argument is not in a valid part of the process address space."},
    {10022, 6,
     "The parameter g specified is not valid, or the WSAPROTOCOL_INFO structure that lpProtocolInfo points "
     "to is "
     "incomplete, the contents are invalid or the WSAPROTOCOL_INFO structurehas already been used in an "
     "earlier "
     "duplicate socket operation."},
    {10024, 6, "No more socket descriptors are available."},
    {10036, T,
     "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a "
     "callback "
     "function."},
    {10041, 6, "The specified protocol is the wrong type for this socket."},
    {10043, 6, "The specified protocol is not supported."},
    {10044, 6, "The specified socket type is not supported in this address family."},
    {10047, 6, "The specified address family is not supported."},
    {10050, 6, "The network subsystem has failed."},
    {10055, 6, "No buffer space is available. The socket cannot be created."},
    {10093, 6, "A successful WSAStartup must occur before using this function."},
    {kOther, 6, "An unknown error has occurred while processing WSASocket()"},
};

const Row kNonBlocking[] = {
    {10014, 6, "The argp parameter is not a valid part of the user address space. \n"},
    {10036, T,
     "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a "
     "callback "
     "function. \n"},
    {10038, 6, "The descriptor s is not a socket. \n"},
    {10050, 6, "The network subsystem has failed. \n"},
    {10093, 6, "A successful WSAStartup must occur before using this function. \n"},
    {kOther, 6, "An unknown error occurred while processing ioctl()\n"},
};

const Row kSocketOption[] = {
    {10014, 6,
     "optval is not in a valid part of the process address space or optlen parameter is too small. "},
    {10022, 6, "level is not valid, or the information in optval is not valid. "},
    {10036, 6,
     "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a "
     "callback "
     "function. "},
    {10038, 6, "The descriptor is not a socket. "},
    {10042, 6,
     "The option is unknown or unsupported for the specified provider or socket (see SO_GROUP_PRIORITY "
     "limitations). "},
    {10050, 6, "The network subsystem has failed. "},
    {10052, 6, "Connection has timed out when SO_KEEPALIVE is set. "},
    {10057, 6, "Connection has been reset when SO_KEEPALIVE is set. "},
    {10093, 6, "A successful WSAStartup must occur before using this function. "},
    {kOther, 6, "An unknown error occurred while processsing setsockopt()"},
};

const Row kBind[] = {
    {10014, 3,
     "The name or the namelen parameter is not a valid part of the user address space, the namelen parameter "
     "is too "
     "small, the name parameter contains incorrect address format for the associated address family, or the "
     "first "
     "two bytes of the memory block specified by name does not match the address family associated with the "
     "socket "
     "descriptor s."},
    {10022, 3, "The socket is already bound to an address."},
    {10036, T,
     "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a "
     "callback "
     "function. \n"},
    {10038, 3, "The descriptor is not a socket."},
    {10048, 3,
     "A process on the machine is already bound to the same fully-qualified address and the socket has not "
     "been "
     "marked to allow address re-use with SO_REUSEADDR. For example, IP address and port are bound in the "
     "af_inet "
     "case) . (See the SO_REUSEADDR socket option under setsockopt.)"},
    {10049, 3, "The specified address is not a valid address for this machine"},
    {10050, 3, "The network subsystem has failed."},
    {10055, 3, "Not enough buffers available, too many connections."},
    {10093, 3, "A successful WSAStartup must occur before using this function."},
    {kOther, 3, "An unknown error occurred while processing bind()"},
};

const Row kListen[] = {
    {10022, 3, "Listen-> The socket has not been bound with bind."},
    {10024, 4, "Listen-> " D_EMFILE},
    {10036, T, "Listen-> " D_EINPROGRESS},
    {10038, 4, "Listen-> " D_ENOTSOCK},
    {10045, 4, "Listen-> The referenced socket is not of a type that supports listening."},
    {10048, 3, "Listen-> The socket's local address is already in use."},
    {10050, 4, "Listen-> " D_ENETDOWN},
    {10055, 4, "Listen-> " D_ENOBUFS},
    {10056, 4, "Listen-> " D_EISCONN},
    {10093, 4, "Listen-> " D_NOTINIT},
    {kOther, 4, "Listen-> An unknown error occurred while processing listen()"},
};

const Row kConnect[] = {
    {10004, T, "Connect-> " D_EINTR},
    {10013, 1, "Connect-> The attempt to connect to a broadcast address was denied."},
    {10014, 1, "Connect-> " D_EFAULT},
    {10022, 1, "Connect-> The socket is a listening socket or its arguments are not valid."},
    {10035, S, nullptr},
    {10036, T, "Connect-> " D_EINPROGRESS},
    {10037, T, "Connect-> A nonblocking connect/WSAConnect call is in progress on the specified socket. \n"},
    {10038, 1, "Connect-> " D_ENOTSOCK},
    {10043, 1, "Connect-> " D_EPROTONOSUPPORT},
    {10045, 1, "Connect-> " D_EOPNOTSUPP},
    {10047, 1, "Connect-> " D_EAFNOSUPPORT},
    {10048, 1, "Connect-> " D_EADDRINUSE},
    {10049, 1, "Connect-> The remote :address is not a valid address (such as ADDR_ANY). "},
    {10050, 1, "Connect-> " D_ENETDOWN},
    {10051, 1, "Connect-> " D_ENETUNREACH},
    {10055, 1, "Connect-> No buffer space is available. The socket cannot be connected."},
    {10056, 1, "Connect-> " D_EISCONN},
    {10060, 1, "Connect-> Attempt to connect timed out without establishing a connection. "},
    {10061, 1, "Connect-> The attempt to connect was rejected."},
    {10093, 1, "Connect-> " D_NOTINIT},
    {kOther, 1, "Connect-> An unknown error has occurred while prcoessing connect()\n"},
};

const Row kConnectEvents[] = {
    {10014, 1, "The network events structure is not a valid part of the user address space."},
    {10022, 1, "The event handle is not valid."},
    {10036, T, D_EINPROGRESS},
    {10038, 1, D_ENOTSOCK},
    {10050, 1, D_ENETDOWN},
    {10093, 1, D_NOTINIT},
    {kOther, 1,
     "An unknown error occurred while processing WSAEnumNetworkEvents for pending connect events."},
};

const Row kConnectOutcome[] = {
    {10047, 1, "Addresses in the specified family cannot be used with this socket."},
    {10051, 1, "The network cannot be reached from this host at this time."},
    {10055, 1, "No buffer space is available. The socket cannot be connected."},
    {10060, 1, "Attempt to connect timed out without establishing a connection."},
    {10061, 1, "The attempt to connect was forcefully rejected."},
    {kOther, 1, "An unknown error occurred while processing a connect event from WSAEnumNetworkEvents."},
};

const Row kReceive[] = {
    {995, 0, "Recv-> " D_ABORTED},
    {997, T, "Recv-> " D_PENDING},
    {10004, T, "Recv-> " D_EINTR},
    {10014, 0, "Recv-> " D_EFAULT},
    {10022, 0, "Recv-> The socket has not been bound or its arguments are not valid."},
    {10035, T,
     "Recv-> Overlapped sockets: There are too many outstanding overlapped I/O requests. Nonoverlapped "
     "sockets: The "
     "socket is marked as nonblocking and the receive operation cannot be completed immediately. \n"},
    {10036, T, "Recv-> " D_EINPROGRESS},
    {10038, 0, "Recv-> " D_ENOTSOCK},
    {10040, 0, "Recv-> The message was too large to fit into the specified buffer and was truncated."},
    {10045, 0, "Recv-> " D_EOPNOTSUPP},
    {10050, 0, "Recv-> " D_ENETDOWN},
    {10052, 0, "Recv-> " D_ENETRESET},
    {10053, 0, "Recv-> " D_ECONNABORTED},
    {10054, 0, "Recv-> The virtual circuit was reset by the remote side. \n"},
    {10057, 0, "Recv-> " D_ENOTCONN},
    {10058, 0, "Recv-> " D_ESHUTDOWN},
    {10093, 0, "Recv-> " D_NOTINIT},
    {10101, 0,
     "Recv-> Socket s is message oriented and the virtual circuit was gracefully closed by the remote side. "
     "\n"},
    {kOther, 0, "Recv-> An unknown error occured while processing WSARecv()."},
};

const Row kSend[] = {
    {995, 0, "Send-> " D_ABORTED},
    {997, S, nullptr},
    {10004, T, "Send-> " D_EINTR},
    {10013, 0, "Send-> The requested address is a broadcast address and the broadcast option is not set."},
    {10014, 0, "Send-> " D_EFAULT},
    {10022, 0, "Send-> The socket has not been bound or its arguments are not valid."},
    {10035, T,
     "Send-> Overlapped sockets: There are too many outstanding overlapped I/O requests. Nonoverlapped "
     "sockets: The "
     "socket is marked as nonblocking and the send operation cannot be completed immediately. \n"},
    {10036, T, "Send-> " D_EINPROGRESS},
    {10038, 0, "Send-> " D_ENOTSOCK},
    {10040, 0, "Send-> " D_EMSGSIZE},
    {10045, 0, "Send-> " D_EOPNOTSUPP},
    {10050, 0, "Send-> " D_ENETDOWN},
    {10052, 0, "Send-> " D_ENETRESET},
    {10053, 0, "Send-> " D_ECONNABORTED},
    {10054, 0, "Send-> The virtual circuit was reset by the remote side. \n"},
    {10055, 0, "Send-> " D_ENOBUFS},
    {10057, 0, "Send-> " D_ENOTCONN},
    {10058, 0,
     "Send-> The socket has been shut down; it is not possible to WSASend on a socket after shutdown has "
     "been "
     "invoked with how set to SD_SEND or SD_BOTH."},
    {10093, 0, "Send-> " D_NOTINIT},
    {kOther, 0, "Send-> An unknown error occurred while processing WSASend."},
};

const Row kSendTo[] = {
    {997, S, nullptr},
    {10004, T, "Sendto:" D_EINTR " \n"},
    {10013, T, "Sendto:The requested address is a broadcast address and the broadcast option is not set. \n"},
    {10014, T, "Sendto:" D_EFAULT " \n"},
    {10022, T, "Sendto:" D_EINVAL " \n"},
    {10035, T, "Sendto:The socket is marked as nonblocking and the requested operation would block. \n"},
    {10036, T, "Sendto:" D_EINPROGRESS " \n"},
    {10038, T, "Sendto:" D_ENOTSOCK " \n"},
    {10039, T, "Sendto:" D_EDESTADDRREQ " \n"},
    {10040, T, "Sendto:" D_EMSGSIZE " \n"},
    {10045, T, "Sendto:" D_EOPNOTSUPP " \n"},
    {10047, T, "Sendto:" D_EAFNOSUPPORT " \n"},
    {10049, T, "Sendto:" D_EADDRNOTAVAIL " \n"},
    {10050, T, "Sendto:" D_ENETDOWN " \n"},
    {10051, T, "Sendto:" D_ENETUNREACH " \n"},
    {10052, T, "Sendto:" D_ENETRESET " \n"},
    {10053, T, "Sendto:" D_ECONNABORTED " \n"},
    {10054, T, "Sendto:" D_ECONNRESET " \n"},
    {10055, T, "Sendto:" D_ENOBUFS " \n"},
    {10057, T, "Sendto:" D_ENOTCONN " \n"},
    {10058, T, "Sendto:" D_ESHUTDOWN " \n"},
    {10060, T,
     "Sendto:The connection has been dropped, because of a network failure or because the system on the "
     "other end "
     "went down without notice. \n"},
    {10065, T, "Sendto:" D_EHOSTUNREACH " \n"},
    {10093, T, "Sendto:" D_NOTINIT " \n"},
    {kOther, T, "Sendto:An unkown error has occurred while processing sendto()\n"},
};

const Row kReceiveFrom[] = {
    {995, T, "Recvfrom-> " D_ABORTED},
    {997, S, nullptr},
    {10004, T, "Recvfrom-> " D_EINTR},
    {10014, T, "Recvfrom-> " D_EFAULT},
    {10022, T, "Recvfrom-> " D_EINVAL},
    {10035, T, "Recvfrom-> There are too many outstanding overlapped I/O requests."},
    {10036, T, "Recvfrom-> " D_EINPROGRESS},
    {10038, T, "Recvfrom-> " D_ENOTSOCK},
    {10040, T, "Recvfrom-> " D_EMSGSIZE},
    {10045, T, "Recvfrom-> " D_EOPNOTSUPP},
    {10050, T, "Recvfrom-> " D_ENETDOWN},
    {10052, T, "Recvfrom-> " D_ENETRESET},
    {10054, T, "Recvfrom-> " D_ECONNRESET},
    {10056, T, "Recvfrom-> " D_EISCONN},
    {10057, T, "Recvfrom-> The connection was closed on the remote end."},
    {10058, T, "Recvfrom-> " D_ESHUTDOWN},
    {10093, T, "Recvfrom-> " D_NOTINIT},
    {10101, T, "Recvfrom-> " D_EDISCON},
    {kOther, T, "Recvfrom-> An unknown error occurred while processing WSASendTo()\n"},
};

const Row kStartup[] = {
    {10014, T, "The WSAData argument is not a valid part of the process address space."},
    {10036, T, D_EINPROGRESS},
    {10067, T,
     "A limit on the number of tasks supported by the Windows Sockets implementation has been reached."},
    {10091, T, "The underlying network subsystem is not ready for network communication."},
    {10092, T,
     "The version of Windows Sockets support requested is not provided by this particular Windows Sockets "
     "implementation. "},
    {kOther, T, "An unknown error occurred during WSAStartup()"},
};

const Row kCleanup[] = {
    {10036, T,
     "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a "
     "callback "
     "function. "},
    {10050, T, "The network subsystem has failed. "},
    {10093, T, "A successful WSAStartup must occur before using this function. "},
    {kOther, T, "An unknown error occurred during WSACleanup"},
};

const Row kDuplicate[] = {
    {10022, T, "WSADuplicateSocket:" D_EINVAL " \n"},
    {10036, T, "WSADuplicateSocket:" D_EINPROGRESS " \n"},
    {10038, T, "WSADuplicateSocket:The descriptor is not a socket. \n"},
    {10050, T, "WSADuplicateSocket:" D_ENETDOWN " \n"},
    {10055, T, "WSADuplicateSocket:" D_ENOBUFS " \n"},
    {10057, T, "WSADuplicateSocket:" D_ENOTCONN " \n"},
    {10058, T, "WSADuplicateSocket:" D_ESHUTDOWN " \n"},
    {10093, T, "WSADuplicateSocket:" D_NOTINIT " \n"},
    {kOther, T, "WSADuplicateSocket:An unkown error has occurred while processing WSADuplicateSocket()\n"},
};

template <size_t N>
SocketErrorText Find(const Row (&rows)[N], int code) {
    for (size_t i = 0; i + 1 < N; ++i)
        if (rows[i].code == code) return {rows[i].handling, rows[i].text};
    return {rows[N - 1].handling, rows[N - 1].text};
}

}  // namespace

SocketErrorText LookUpSocketError(SocketOperation operation, int code) {
    switch (operation) {
        case SocketOperation::CreateTcp:
            return Find(kCreateTcp, code);
        case SocketOperation::CreateUdp:
            return Find(kCreateUdp, code);
        case SocketOperation::NonBlocking:
            return Find(kNonBlocking, code);
        case SocketOperation::SocketOption:
            return Find(kSocketOption, code);
        case SocketOperation::Bind:
            return Find(kBind, code);
        case SocketOperation::Listen:
            return Find(kListen, code);
        case SocketOperation::Connect:
            return Find(kConnect, code);
        case SocketOperation::ConnectEvents:
            return Find(kConnectEvents, code);
        case SocketOperation::ConnectOutcome:
            return Find(kConnectOutcome, code);
        case SocketOperation::Receive:
            return Find(kReceive, code);
        case SocketOperation::Send:
            return Find(kSend, code);
        case SocketOperation::SendTo:
            return Find(kSendTo, code);
        case SocketOperation::ReceiveFrom:
            return Find(kReceiveFrom, code);
        case SocketOperation::Startup:
            return Find(kStartup, code);
        case SocketOperation::Cleanup:
            return Find(kCleanup, code);
        case SocketOperation::DuplicateSocket:
            return Find(kDuplicate, code);
    }
    return {kSocketErrorTraced, "An unknown error occurred."};
}

}  // namespace ONC
