/*
 * Turns a failed operation and its error code into a handling and a fixed text. Compact constant
 * tables, one per operation, are expanded on first use into lists of entries whose texts are
 * joined from prefix, sentence and suffix. A look-up scans one list and falls back on its last
 * entry. The lists do not change once built, which lets look-ups hand out bare character pointers.
 * The player's texts are a second layer, copied from the TCP creation table, trimmed and keyed by
 * text id.
 */
#include "net/SocketErrorTexts.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Socket.h"

namespace ONC {

namespace {

// Marks a table's last row, the one for codes the table does not list. That row is found by its
// position and not by this value, so it must stay last: an ordinary row placed after it would
// become the fallback and no longer be matched by its code.
constexpr int kOther = -1;
// The two handlings that queue nothing are negative, so they cannot collide with the error
// categories, which start at 0.
constexpr int T = kSocketErrorTraced;
constexpr int S = kSocketErrorSuccess;

// A null text goes only with S. The look-up then returns null, not an empty string.
struct Row {
    int code;
    int handling;
    const char* text;
};

// One sentence per code, shared by the tables whose other texts are the operation's prefix,
// such a sentence and the operation's suffix.
struct Sentence {
    int code;
    const char* text;
};

// Every code in a sentenced list needs a row here. SentenceOf answers an unlisted code with an
// empty string, and the joined text would then be just the prefix and suffix.
const Sentence kSentences[] = {
    {995, "The overlapped operation was cancelled because the socket was closed."},
    {997, "The overlapped operation will complete later."},
    {10004, "The blocking call was interrupted."},
    {10014, "An argument is not a valid part of the user address space."},
    {10022, "An argument is not valid for this socket or operation."},
    {10024, "No more socket descriptors are available."},
    {10036, "A blocking Windows Sockets 1.1 call is in progress."},
    {10038, "The descriptor is not a socket."},
    {10039, "A destination address is required."},
    {10040, "The message was larger than the buffer or the protocol allows."},
    {10043, "The protocol is not supported."},
    {10045, "The operation is not supported for this type of socket."},
    {10047, "Addresses in the specified family cannot be used with this socket."},
    {10048, "The local address of the socket is already in use."},
    {10049, "The remote address is not a valid address."},
    {10050, "The network subsystem has failed."},
    {10051, "The network cannot be reached from this host at this time."},
    {10052, "The connection has been broken by keep-alive activity."},
    {10053, "The virtual circuit was terminated because of a time-out or other failure."},
    {10054, "The virtual circuit was reset by the remote side."},
    {10055, "No buffer space is available."},
    {10056, "The socket is already connected."},
    {10057, "The socket is not connected."},
    {10058, "The socket has been shut down."},
    {10065, "The remote host cannot be reached from this host at this time."},
    {10093, "A successful WSAStartup must occur before using this function."},
    {10101, "The remote side closed the connection gracefully."},
};

// The codes of a table whose texts are made of a sentence: the prefix and suffix around it, the
// handling of them all but the traced ones.
struct Sentenced {
    // Nothing is added between the parts, so spaces and line ends belong in these strings. For
    // Listen, 10050 becomes "Listen-> The network subsystem has failed."
    const char* prefix;
    const char* suffix;
    int handling;
    // An initializer_list does not own its elements. The objects of this type are constants at
    // namespace scope, which keeps the arrays behind their lists alive; one filled from a
    // function's temporary list would dangle.
    std::initializer_list<int> codes;
    // A code here has an effect only if it is in the other list too, which supplies the entry;
    // this list just changes its handling to T.
    std::initializer_list<int> traced;
};

// The provider's long sentence for a blocking call, which several tables end in their own way.
#define SOCKET_BLOCKING_CALLBACK                                                                         \
    "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a " \
    "callback function."

// These rows also serve as the base of the UDP creation table and as a source of the player's
// texts, so an edit can show in all three. No row may have a null text, because the player's texts
// are copied into strings.
const Row kCreateTcpOwn[] = {
    {10014, 6, "lpProtocolInfo argument is not in a valid part of the process address space."},
    {10022, 6,
     "The parameter g specified is not valid, or the WSAPROTOCOL_INFO structure that lpProtocolInfo points "
     "to is "
     "incomplete, the contents are invalid or the WSAPROTOCOL_INFO structurehas already been used in an "
     "earlier "
     "duplicate socket operation."},
    {10036, T, SOCKET_BLOCKING_CALLBACK " \n"},
    {10041, 6, "The specified protocol is the wrong type for this socket."},
    {10043, 6, "The specified protocol is not supported."},
    {10044, 6, "The specified socket type is not supported in this address family."},
    {10047, 6, "The specified address family is not supported."},
    {10055, 6, "No buffer space is available. The socket cannot be created."},
    {kOther, 6, "An unknown error has occurred while processing WSASocket()."},
};
// UDP creation shares these.
constexpr Sentenced kCreateSentenced = {"", "", 6, {10024, 10050, 10093}, {}};

// The UDP creation reports are the TCP ones but for these texts.
const Row kCreateUdpOwn[] = {
    {10036, T, SOCKET_BLOCKING_CALLBACK},
    {kOther, 6, "An unknown error has occurred while processing WSASocket()"},
};

const Row kNonBlockingOwn[] = {
    {10014, 6, "The argp parameter is not a valid part of the user address space. \n"},
    {10036, T, SOCKET_BLOCKING_CALLBACK " \n"},
    {10038, 6, "The descriptor s is not a socket. \n"},
    {kOther, 6, "An unknown error occurred while processing ioctl()\n"},
};
// The suffix carries the line end that the table's own rows spell out: 10050 gives "The network
// subsystem has failed." followed by a space and a line end.
constexpr Sentenced kNonBlockingSentenced = {"", " \n", 6, {10050, 10093}, {}};

// Code 10036 is an error of category 6 here, while the creation tables only trace it. With no
// traced or success code in this table, every failed option has a text that can be queued.
const Row kSocketOptionOwn[] = {
    {10014, 6,
     "optval is not in a valid part of the process address space or optlen parameter is too small. "},
    {10022, 6, "level is not valid, or the information in optval is not valid. "},
    {10036, 6, SOCKET_BLOCKING_CALLBACK " "},
    {10042, 6,
     "The option is unknown or unsupported for the specified provider or socket (see SO_GROUP_PRIORITY "
     "limitations). "},
    {10052, 6, "Connection has timed out when SO_KEEPALIVE is set. "},
    {10057, 6, "Connection has been reset when SO_KEEPALIVE is set. "},
    {kOther, 6, "An unknown error occurred while processsing setsockopt()"},
};
constexpr Sentenced kSocketOptionSentenced = {"", " ", 6, {10038, 10050, 10093}, {}};

// All codes but 10036 take the address category 3, even those that concern the socket or the
// network, such as 10038 and 10050.
const Row kBindOwn[] = {
    {10014, 3,
     "The name or the namelen parameter is not a valid part of the user address space, the namelen parameter "
     "is too "
     "small, the name parameter contains incorrect address format for the associated address family, or the "
     "first "
     "two bytes of the memory block specified by name does not match the address family associated with the "
     "socket "
     "descriptor s."},
    {10022, 3, "The socket is already bound to an address."},
    {10036, T, SOCKET_BLOCKING_CALLBACK " \n"},
    {10048, 3,
     "A process on the machine is already bound to the same fully-qualified address and the socket has not "
     "been "
     "marked to allow address re-use with SO_REUSEADDR. For example, IP address and port are bound in the "
     "af_inet "
     "case) . (See the SO_REUSEADDR socket option under setsockopt.)"},
    {10049, 3, "The specified address is not a valid address for this machine"},
    {10055, 3, "Not enough buffers available, too many connections."},
    {kOther, 3, "An unknown error occurred while processing bind()"},
};
constexpr Sentenced kBindSentenced = {"", "", 3, {10038, 10050, 10093}, {}};

// Two categories meet here. 10022 and 10048 concern the local address and take 3, while the other
// codes are listening failures of category 4, except 10036, which the sentenced list traces.
const Row kListenOwn[] = {
    {10022, 3, "Listen-> The socket has not been bound with bind."},
    {10045, 4, "Listen-> The referenced socket is not of a type that supports listening."},
    {10048, 3, "Listen-> The socket's local address is already in use."},
    {kOther, 4, "Listen-> An unknown error occurred while processing listen()"},
};
constexpr Sentenced kListenSentenced = {
    "Listen-> ", "", 4, {10024, 10036, 10038, 10050, 10055, 10056, 10093}, {10036}};

// 10035 counts as success because a non-blocking connect that cannot finish at once has merely
// started; the error it may end with has a table of its own, ConnectOutcome. 10037 is only traced,
// since it tells of an attempt still in progress.
const Row kConnectOwn[] = {
    {10013, 1, "Connect-> The attempt to connect to a broadcast address was denied."},
    {10022, 1, "Connect-> The socket is a listening socket or its arguments are not valid."},
    {10035, S, nullptr},
    {10037, T, "Connect-> A nonblocking connect/WSAConnect call is in progress on the specified socket. \n"},
    {10049, 1, "Connect-> The remote :address is not a valid address (such as ADDR_ANY). "},
    {10055, 1, "Connect-> No buffer space is available. The socket cannot be connected."},
    {10060, 1, "Connect-> Attempt to connect timed out without establishing a connection. "},
    {10061, 1, "Connect-> The attempt to connect was rejected."},
    {kOther, 1, "Connect-> An unknown error has occurred while prcoessing connect()\n"},
};
// 10004 and 10036 stand in both lists, the first for the text and the second for the handling. So
// 10036 is traced with its "Connect-> " sentence, while 10051 keeps category 1.
constexpr Sentenced kConnectSentenced = {
    "Connect-> ",
    "",
    1,
    {10004, 10014, 10036, 10038, 10043, 10045, 10047, 10048, 10050, 10051, 10056, 10093},
    {10004, 10036}};

// These codes tell that the query failed, not how the connect ended, yet they count as a failed
// connect of category 1. Only 10036 is traced.
const Row kConnectEventsOwn[] = {
    {10014, 1, "The network events structure is not a valid part of the user address space."},
    {10022, 1, "The event handle is not valid."},
    {kOther, 1,
     "An unknown error occurred while processing WSAEnumNetworkEvents for pending connect events."},
};
constexpr Sentenced kConnectEventsSentenced = {"", "", 1, {10036, 10038, 10050, 10093}, {10036}};

// No code is traced or counted as success here, so a connect that ended in an error gives a text
// of category 1 whether or not its code is listed.
const Row kConnectOutcomeOwn[] = {
    {10055, 1, "No buffer space is available. The socket cannot be connected."},
    {10060, 1, "Attempt to connect timed out without establishing a connection."},
    {10061, 1, "The attempt to connect was forcefully rejected."},
    {kOther, 1, "An unknown error occurred while processing a connect event from WSAEnumNetworkEvents."},
};
constexpr Sentenced kConnectOutcomeSentenced = {"", "", 1, {10047, 10051}, {}};

// 10035 is only traced: a non-blocking receive that finds no data yet does not mean a broken
// connection. The fallback is category 0, so a code missing from both this table and its sentenced
// list is treated as a broken connection.
const Row kReceiveOwn[] = {
    {10022, 0, "Recv-> The socket has not been bound or its arguments are not valid."},
    {10035, T,
     "Recv-> Overlapped sockets: There are too many outstanding overlapped I/O requests. Nonoverlapped "
     "sockets: The "
     "socket is marked as nonblocking and the receive operation cannot be completed immediately. \n"},
    {10040, 0, "Recv-> The message was too large to fit into the specified buffer and was truncated."},
    {10054, 0, "Recv-> The virtual circuit was reset by the remote side. \n"},
    {10101, 0,
     "Recv-> Socket s is message oriented and the virtual circuit was gracefully closed by the remote side. "
     "\n"},
    {kOther, 0, "Recv-> An unknown error occured while processing WSARecv()."},
};
// 997 is traced with a text here, whereas the send table counts the same code as success and has
// no text for it.
constexpr Sentenced kReceiveSentenced = {
    "Recv-> ",
    "",
    0,
    {995, 997, 10004, 10014, 10036, 10038, 10045, 10050, 10052, 10053, 10057, 10058, 10093},
    {997, 10004, 10036}};

// 997 is success because the overlapped send has been accepted and completes later. 10035 is only
// traced, as a send that would block leaves the connection intact; 10054 takes category 0, the
// broken connection.
const Row kSendOwn[] = {
    {997, S, nullptr},
    {10013, 0, "Send-> The requested address is a broadcast address and the broadcast option is not set."},
    {10022, 0, "Send-> The socket has not been bound or its arguments are not valid."},
    {10035, T,
     "Send-> Overlapped sockets: There are too many outstanding overlapped I/O requests. Nonoverlapped "
     "sockets: The "
     "socket is marked as nonblocking and the send operation cannot be completed immediately. \n"},
    {10054, 0, "Send-> The virtual circuit was reset by the remote side. \n"},
    {10058, 0,
     "Send-> The socket has been shut down; it is not possible to WSASend on a socket after shutdown has "
     "been "
     "invoked with how set to SD_SEND or SD_BOTH."},
    {kOther, 0, "Send-> An unknown error occurred while processing WSASend."},
};
// 10058 is absent because the table's own row words it more fully. Own rows are scanned first, so
// adding it here would change nothing.
constexpr Sentenced kSendSentenced = {
    "Send-> ",
    "",
    0,
    {995, 10004, 10014, 10036, 10038, 10040, 10045, 10050, 10052, 10053, 10055, 10057, 10093},
    {10004, 10036}};

// Own rows and sentenced codes alike are traced, apart from 997 as success. A failed datagram send
// therefore never yields a text for the error queue.
const Row kSendToOwn[] = {
    {997, S, nullptr},
    {10013, T, "Sendto:The requested address is a broadcast address and the broadcast option is not set. \n"},
    {10035, T, "Sendto:The socket is marked as nonblocking and the requested operation would block. \n"},
    {10060, T,
     "Sendto:The connection has been dropped, because of a network failure or because the system on the "
     "other end "
     "went down without notice. \n"},
    {kOther, T, "Sendto:An unkown error has occurred while processing sendto()\n"},
};
constexpr Sentenced kSendToSentenced = {
    "Sendto:",
    " \n",
    T,
    {10004, 10014, 10022, 10036, 10038, 10039, 10040, 10045, 10047, 10049,
     10050, 10051, 10052, 10053, 10054, 10055, 10057, 10058, 10065, 10093},
    {}};

// As for datagram sends, nothing here reaches the error queue. The row for 10057 takes the place
// of the shared sentence "The socket is not connected."
const Row kReceiveFromOwn[] = {
    {997, S, nullptr},
    {10035, T, "Recvfrom-> There are too many outstanding overlapped I/O requests."},
    {10057, T, "Recvfrom-> The connection was closed on the remote end."},
    {kOther, T, "Recvfrom-> An unknown error occurred while processing WSASendTo()\n"},
};
constexpr Sentenced kReceiveFromSentenced = {
    "Recvfrom-> ",
    "",
    T,
    {995, 10004, 10014, 10022, 10036, 10038, 10040, 10045, 10050, 10052, 10054, 10056, 10058, 10093, 10101},
    {}};

// This table and the three after it, for clean-up, duplication and host names, trace all their
// codes, the fallback included.
const Row kStartupOwn[] = {
    {10014, T, "The WSAData argument is not a valid part of the process address space."},
    {10067, T,
     "A limit on the number of tasks supported by the Windows Sockets implementation has been reached."},
    {10091, T, "The underlying network subsystem is not ready for network communication."},
    {10092, T,
     "The version of Windows Sockets support requested is not provided by this particular Windows Sockets "
     "implementation. "},
    {kOther, T, "An unknown error occurred during WSAStartup()"},
};
constexpr Sentenced kStartupSentenced = {"", "", T, {10036}, {}};

const Row kCleanupOwn[] = {
    {10036, T, SOCKET_BLOCKING_CALLBACK " "},
    {kOther, T, "An unknown error occurred during WSACleanup"},
};
constexpr Sentenced kCleanupSentenced = {"", " ", T, {10050, 10093}, {}};

const Row kDuplicateOwn[] = {
    {10038, T, "WSADuplicateSocket:The descriptor is not a socket. \n"},
    {kOther, T, "WSADuplicateSocket:An unkown error has occurred while processing WSADuplicateSocket()\n"},
};
constexpr Sentenced kDuplicateSentenced = {
    "WSADuplicateSocket:", " \n", T, {10022, 10036, 10050, 10055, 10057, 10058, 10093}, {}};

// Rows are matched from the top, and these mix plain codes with the platform's host look-up
// constants. A constant equal to a code further up would never be reached.
const Row kResolveHostOwn[] = {
    {10004, T, "A blocking Windows Socket 1.1 call was canceled through WSACancelBlockingCall. \n"},
    {10014, T, "The name parameter is not a valid part of the user address space. \n"},
    {10036, T, SOCKET_BLOCKING_CALLBACK " \n"},
    {platform::kHostNotFound, T, "Authoritative Answer Host not found. \n"},
    {platform::kHostTryAgain, T, "Non-Authoritative Host not found, or server failure. \n"},
    {platform::kHostNoRecovery, T, "Nonrecoverable error occurred. \n"},
    {platform::kHostNoData, T, "Valid name, no data record of requested type. \n"},
    {kOther, T, "An unkown error occurred while processing gethostbyname()\n"},
};
constexpr Sentenced kResolveHostSentenced = {"", " \n", T, {10050, 10093}, {}};

#undef SOCKET_BLOCKING_CALLBACK

// Where a table's texts come from: rows of its own, the last one for codes no other source
// lists; the listed rows of another table; sentenced codes.
struct Table {
    // The rows are borrowed, so the arrays must outlive the table. There must be at least one own
    // row, because the last one is the fallback; the base may be null if its count is 0.
    const Row* own;
    size_t ownCount;
    const Row* base;
    size_t baseCount;
    const Sentenced* sentenced;
};

// The row count is deduced from the array, so a row added to a table needs no change here.
template <size_t N>
constexpr Table WithSentences(const Row (&own)[N], const Sentenced& sentenced) {
    return {own, N, nullptr, 0, &sentenced};
}
// The last row of the base goes unused, as the table's own last row is the fallback.
template <size_t N, size_t M>
constexpr Table Over(const Row (&own)[N], const Row (&base)[M], const Sentenced& sentenced) {
    return {own, N, base, M, &sentenced};
}

// In the order of SocketOperation.
constexpr Table kTables[] = {
    WithSentences(kCreateTcpOwn, kCreateSentenced),
    Over(kCreateUdpOwn, kCreateTcpOwn, kCreateSentenced),
    WithSentences(kNonBlockingOwn, kNonBlockingSentenced),
    WithSentences(kSocketOptionOwn, kSocketOptionSentenced),
    WithSentences(kBindOwn, kBindSentenced),
    WithSentences(kListenOwn, kListenSentenced),
    WithSentences(kConnectOwn, kConnectSentenced),
    WithSentences(kConnectEventsOwn, kConnectEventsSentenced),
    WithSentences(kConnectOutcomeOwn, kConnectOutcomeSentenced),
    WithSentences(kReceiveOwn, kReceiveSentenced),
    WithSentences(kSendOwn, kSendSentenced),
    WithSentences(kSendToOwn, kSendToSentenced),
    WithSentences(kReceiveFromOwn, kReceiveFromSentenced),
    WithSentences(kStartupOwn, kStartupSentenced),
    WithSentences(kCleanupOwn, kCleanupSentenced),
    WithSentences(kDuplicateOwn, kDuplicateSentenced),
    WithSentences(kResolveHostOwn, kResolveHostSentenced),
};
// This checks the number of tables, not their order. Two swapped tables would still compile and
// give one operation the texts of another, so a new operation needs its table at the same position
// as its enumerator, and the check must name the last enumerator.
static_assert(std::size(kTables) == size_t(SocketOperation::ResolveHost) + 1, "a table per operation");

// The player's texts are the socket creation's (the connection's first step), by these codes.
struct PlayerTextCode {
    int code;
    int textId;
};
// Each code must be listed for TCP creation, as a row or a sentenced code, or the player would get
// that table's fallback text under this id. The ids must stay distinct too, since a look-up by id
// stops at its first match.
const PlayerTextCode kPlayerTextCodes[] = {{10014, 229}, {10022, 228}, {10024, 223}, {10036, 222},
                                           {10041, 226}, {10043, 225}, {10044, 227}, {10047, 221},
                                           {10050, 220}, {10055, 224}, {10093, 219}};
// The "%d" is handed out as it stands; nothing in this code puts the number in.
constexpr const char* kOtherPlayerText = "An unknown error has occurred while processing WSASocket(%d).";

const char* SentenceOf(int code) {
    for (const Sentence& sentence : kSentences)
        if (sentence.code == code) return sentence.text;
    return "";
}

struct Entry {
    int code;
    int handling;
    // Owns the joined text. Look-ups return a pointer into this string, so an entry must not be
    // changed or moved once look-ups can reach it.
    std::string text;
    bool none;  // no text (a code that counts as success)
};

// A table's entries in lookup order: its own rows, the other table's, the sentenced codes, and
// last the entry for other codes.
std::vector<Entry> Entries(const Table& table) {
    // The order decides which text wins when a code occurs twice. UDP creation gets 1 own row, 8
    // TCP rows, 3 sentenced codes and the fallback, 13 entries in all; 10036 is among them twice,
    // and the UDP row is found first.
    std::vector<Entry> entries;
    const auto add = [&entries](const Row& row) {
        // A string cannot be made from a null pointer, so a success row stores an empty text and
        // the flag lets the look-up give null again.
        entries.push_back({row.code, row.handling, row.text != nullptr ? row.text : "", row.text == nullptr});
    };
    // The last row is held back for the end of the list.
    for (size_t i = 0; i + 1 < table.ownCount; ++i) add(table.own[i]);
    // The bound is written as i + 1 because the count is unsigned: with no base it is 0, and 0 - 1
    // would wrap to a huge number and read through the null pointer.
    for (size_t i = 0; i + 1 < table.baseCount; ++i) add(table.base[i]);
    if (const Sentenced* s = table.sentenced)
        for (int code : s->codes) {
            const bool traced = std::find(s->traced.begin(), s->traced.end(), code) != s->traced.end();
            entries.push_back({code, traced ? T : s->handling,
                               std::string(s->prefix) + SentenceOf(code) + s->suffix, false});
        }
    // The look-up relies on the fallback being the last entry, so nothing may be added after it.
    add(table.own[table.ownCount - 1]);
    return entries;
}

// The composed texts are made once and live as long as the program, as the callers expect of
// static texts.
const std::vector<std::vector<Entry>>& AllEntries() {
    // Built on the first call, and the language makes concurrent first calls wait for that one
    // initialisation. The lists may move while the outer vector grows, which does no harm because
    // no pointer into them is given out before it is complete.
    static const std::vector<std::vector<Entry>> all = [] {
        std::vector<std::vector<Entry>> tables;
        for (const Table& table : kTables) tables.push_back(Entries(table));
        return tables;
    }();
    return all;
}

}  // namespace

// Only codes of socket creation have an id of their own. 10055 gives 224, while 10061, a rejected
// connect, gives 217.
int SocketErrorTextId(int code) {
    for (const PlayerTextCode& entry : kPlayerTextCodes)
        if (entry.code == code) return entry.textId;
    return kSocketErrorOtherTextId;
}

const std::vector<SocketErrorPlayerText>& SocketErrorPlayerTexts() {
    // A box shows the text as a sentence: without the trace's line end.
    static const std::vector<std::string> trimmed = [] {
        std::vector<std::string> texts;
        for (const PlayerTextCode& entry : kPlayerTextCodes) {
            // TCP creation has no success code, so the text is never null, which a string could
            // not be made from. Trimming works on this copy, and the shared text keeps its line
            // end: 10036 loses its final space and line end here only.
            std::string text = LookUpSocketError(SocketOperation::CreateTcp, entry.code).text;
            while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
            texts.push_back(std::move(text));
        }
        return texts;
    }();
    // This list must be made after the trimmed strings, as it keeps pointers into them. Pointers
    // taken while that vector was still growing could dangle when its strings moved.
    static const std::vector<SocketErrorPlayerText> all = [] {
        std::vector<SocketErrorPlayerText> texts = {{kSocketErrorOtherTextId, kOtherPlayerText}};
        // Both lists follow the order of the code table, so index i pairs an id with the text of
        // the same code. With 217 in front there are 12 entries.
        for (size_t i = 0; i < std::size(kPlayerTextCodes); ++i)
            texts.push_back({kPlayerTextCodes[i].textId, trimmed[i].c_str()});
        return texts;
    }();
    return all;
}

// An id outside the list, such as 218, gives null, so the caller must check before using the text.
const char* SocketErrorPlayerTextOf(int textId) {
    for (const SocketErrorPlayerText& entry : SocketErrorPlayerTexts())
        if (entry.textId == textId) return entry.text;
    return nullptr;
}

SocketErrorText LookUpSocketError(SocketOperation operation, int code) {
    // A negative value cast to the enumeration would turn into a huge index here, so the one upper
    // check below covers both ends.
    const size_t index = size_t(operation);
    if (index >= std::size(kTables)) return {kSocketErrorTraced, "An unknown error occurred."};
    const std::vector<Entry>& entries = AllEntries()[index];
    // Starting from the fallback means that a code without a match needs no further step.
    const Entry* found = &entries.back();
    // The last entry is left out of the scan, and the first match ends it, which is how a table's
    // own row overrides a base row or sentence. Connect with 10061 stops at its own row and gives
    // category 1 with "Connect-> The attempt to connect was rejected."
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        if (entries[i].code == code) {
            found = &entries[i];
            break;
        }
    return {found->handling, found->none ? nullptr : found->text.c_str()};
}

}  // namespace ONC
