/*
 * Keeps the process's current engine and holds the steps the engines share: buffer sizes, address
 * queries and the choice of a failure's text. Selecting a mode acquires an engine and remembers it
 * together with the mode; look-ups return that engine until release destroys it. Calls that take a
 * context check that it is open before they touch its socket. Failure texts come from the
 * per-operation error tables, by a given code or the last socket error.
 */
#include "net/SocketEngine.h"

#include <string>
#include <vector>

#include "net/ClientSocketEngine.h"
#include "net/NetReport.h"
#include "net/ServerSocketEngines.h"
#include "net/SocketErrorTexts.h"
#include "platform/Report.h"

namespace ONC {

namespace {

int g_selectedMode = 0;
SocketEngine* g_currentEngine = nullptr;

// A size that cannot be read is reported with the system's error code and answered with -1.
int BufferSizeFailure(const char* failureText) {
    platform::WriteConsoleOutput(std::string(failureText) + std::to_string(platform::LastSocketError()) +
                                 "\n");
    return -1;
}

}  // namespace

// Null also comes back for a code that counts as success, whose text is null, and then nothing is
// traced. For Connect, 10037 is traced and gives null, 10035 gives null silently, and 10061 gives
// a text to queue.
const char* SocketEngine::QueuedFailureText(SocketOperation operation, int code) {
    const SocketErrorText e = LookUpSocketError(operation, code);
    if (e.handling != kSocketErrorTraced) return e.text;
    platform::WriteDebugOutput(e.text, platform::ReportLevel::Warning);
    return nullptr;
}

const char* SocketEngine::LastFailureText(SocketOperation operation) {
    return LookUpSocketError(operation, platform::LastSocketError()).text;
}

bool SocketEngine::SetRecvBufferSize(SocketContext* context, int bytes) {
    return SetBufferSize(context, platform::SocketOption::ReceiveBuffer, bytes);
}

bool SocketEngine::SetSendBufferSize(SocketContext* context, int bytes) {
    return SetBufferSize(context, platform::SocketOption::SendBuffer, bytes);
}

bool SocketEngine::SetBufferSize(SocketContext* context, platform::SocketOption option, int bytes) {
    if (!IsOpen(context)) return false;
    if (platform::SetSocketOption(context->socket, option, bytes)) return true;
    // The option table has no success code, so this text is never null.
    QueueTcpSetUpFailure(LastFailureText(SocketOperation::SocketOption));
    return false;
}

int SocketEngine::GetRecvBufferSize(SocketContext* context) {
    int value = 0;
    if (IsOpen(context) &&
        platform::GetSocketOption(context->socket, platform::SocketOption::ReceiveBuffer, &value))
        return value;
    return BufferSizeFailure(kGetRecvBufferFailureText);
}

int SocketEngine::GetSendBufferSize(SocketContext* context) {
    int value = 0;
    if (IsOpen(context) &&
        platform::GetSocketOption(context->socket, platform::SocketOption::SendBuffer, &value))
        return value;
    return BufferSizeFailure(kGetSendBufferFailureText);
}

bool SocketEngine::GetLocalHostAddress(uint32_t* addressNetwork) {
    const std::vector<uint32_t> addresses = platform::LocalHostAddresses();
    if (addresses.empty()) return false;
    *addressNetwork = addresses.front();
    return true;
}

bool SocketEngine::GetLocalAddress(SocketContext* context, SocketAddressV4* address) {
    return IsOpen(context) && platform::GetLocalSocketAddress(context->socket, address);
}

SocketEngine* SelectSocketEngine(int mode, int flag) {
    g_selectedMode = mode;
    // Any other mode leaves the current engine as it was, although the mode has been recorded.
    if (mode == kClientMode) {
        g_currentEngine = ClientSocketEngine::Acquire();
    } else if (mode == kServerMode) {
        // Server mode needs no check for overlapped sockets:
        // every system this runs on has what the server engines need.
        g_currentEngine = flag != 0 ? static_cast<SocketEngine*>(AsynSocketEngine::Acquire())
                                    : static_cast<SocketEngine*>(TcpServerSock::Acquire());
    }
    return g_currentEngine;
}

SocketEngine* GetSocketEngine() {
    return g_currentEngine;
}

int SelectedSocketMode() {
    return g_selectedMode;
}

void ReleaseSocketEngine() {
    SocketEngine* engine = g_currentEngine;
    // Cleared before the delete, so a look-up made while the engine is being destroyed finds null.
    // With no engine the delete does nothing.
    g_currentEngine = nullptr;
    delete engine;  // each engine clears its own class's instance
}

}  // namespace ONC
