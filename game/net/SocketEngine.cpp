#include "net/SocketEngine.h"

#include "net/ClientSocketEngine.h"
#include "net/ServerSocketEngines.h"

namespace ONC {

namespace {

int g_selectedMode = 0;
SocketEngine* g_currentEngine = nullptr;

}  // namespace

SocketEngine* SelectSocketEngine(int mode, int flag) {
    g_selectedMode = mode;
    if (mode == kClientMode) {
        g_currentEngine = ClientSocketEngine::Acquire();
    } else if (mode == kServerMode) {
        // The original platform refused server mode on systems without overlapped sockets;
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
    g_currentEngine = nullptr;
    delete engine;  // each engine clears its own class's instance
}

}  // namespace ONC
