#pragma once

// Readiness of many sockets at once (epoll), for the engines that serve listening sockets.

#include <cstddef>

#include "platform/Socket.h"

namespace platform {

class SocketPoller {
public:
    struct Ready {
        SocketHandle handle = kInvalidSocket;
        bool readable = false;  // data, a waiting connection, a closed or failed socket
        bool writable = false;
        bool exception = false;  // out-of-band data
    };

    SocketPoller();
    ~SocketPoller();
    SocketPoller(const SocketPoller&) = delete;
    SocketPoller& operator=(const SocketPoller&) = delete;

    bool IsValid() const { return m_handle >= 0; }
    // Watches a socket (or changes what is watched); level-triggered.
    bool Watch(SocketHandle socket, bool read, bool write);
    void Forget(SocketHandle socket);
    // Fills at most capacity entries; waits at most timeoutMs (0: not at all). -1 on failure.
    int Wait(Ready* ready, size_t capacity, int timeoutMs);

private:
    int m_handle;
};

}  // namespace platform
