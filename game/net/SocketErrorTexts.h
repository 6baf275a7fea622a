#pragma once

// The fixed texts of socket failures, by failed operation and WinSock error code, with what the
// engines do with each: queue an error event of a category, only trace the text, or count the
// code as success. A code a table does not list takes the table's text for other codes.

#include <cstdint>
#include <vector>

namespace ONC {

enum class SocketOperation {
    CreateTcp,     // socket creation for TCP
    CreateUdp,     // socket creation for UDP
    NonBlocking,   // the non-blocking switch
    SocketOption,  // TCP_NODELAY, SO_RCVBUF, SO_SNDBUF, SO_BROADCAST
    Bind,
    Listen,
    Connect,         // the connect call itself
    ConnectEvents,   // failure of the readiness query of a pending connect
    ConnectOutcome,  // the error a pending connect ended with
    Receive,
    Send,
    SendTo,
    ReceiveFrom,  // posting a datagram receive (server engines)
    Startup,
    Cleanup,
    DuplicateSocket,
    ResolveHost,  // the look-up of a host name (only traced)
};

// Handling values besides the error categories 0 to 6.
inline constexpr int kSocketErrorTraced = -1;
inline constexpr int kSocketErrorSuccess = -2;

struct SocketErrorText {
    int handling;      // a category, kSocketErrorTraced or kSocketErrorSuccess
    const char* text;  // static; null only with kSocketErrorSuccess
};

SocketErrorText LookUpSocketError(SocketOperation operation, int code);

// What a player is told of a connection that could not be made, by the socket error it failed
// with: the id of the text in the game's text table (the language module), and the text a table
// without it falls back on. A code of none of them takes text 217, which shows the code in the
// place of its "%d".
inline constexpr int kSocketErrorOtherTextId = 217;
struct SocketErrorPlayerText {
    int textId;
    const char* text;  // static
};
int SocketErrorTextId(int code);
// Every text with its id (217 first); null for an id that is none of them.
const std::vector<SocketErrorPlayerText>& SocketErrorPlayerTexts();
const char* SocketErrorPlayerTextOf(int textId);

// Texts of the receive poll that are not keyed by a code (category 0).
inline constexpr const char* kReceiveSocketErrorText = "Recv-> socket error.";
inline constexpr const char* kSocketClosedText = "socket close.";
inline constexpr const char* kAcceptSocketErrorText = "Accept-> socket error.";
inline constexpr const char* kRemoteClosedText = "The connection was closed on the remote end.";
inline constexpr const char* kGetRecvBufferFailureText = "Get recv buffer size failure, -- ";
inline constexpr const char* kGetSendBufferFailureText = "Get send buffer size failure, -- ";
inline constexpr const char* kCannotAcceptText = "Can't accept,because mode is the CNB_CLIENT_MODE!";
inline constexpr const char* kSendOverlappedWrongText = "Send Use IOCP Modal It's wrong \n";

}  // namespace ONC
