#include "platform/SocketPoller.h"

#include <errno.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <vector>

namespace platform {

SocketPoller::SocketPoller() : m_handle(::epoll_create1(EPOLL_CLOEXEC)) {}

SocketPoller::~SocketPoller() {
    if (m_handle >= 0) ::close(m_handle);
}

bool SocketPoller::Watch(SocketHandle socket, bool read, bool write) {
    epoll_event e{};
    e.events = (read ? EPOLLIN | EPOLLPRI | EPOLLRDHUP : 0u) | (write ? EPOLLOUT : 0u);
    e.data.fd = socket;
    if (::epoll_ctl(m_handle, EPOLL_CTL_MOD, socket, &e) == 0) return true;
    if (errno != ENOENT) return false;
    return ::epoll_ctl(m_handle, EPOLL_CTL_ADD, socket, &e) == 0;
}

void SocketPoller::Forget(SocketHandle socket) {
    ::epoll_ctl(m_handle, EPOLL_CTL_DEL, socket, nullptr);
}

int SocketPoller::Wait(Ready* ready, size_t capacity, int timeoutMs) {
    if (capacity == 0) return 0;
    // The kernel's list is kept between waits: a server waits thousands of times a second, and a
    // list of a thousand entries made and freed for each wait cost a few per cent of its thread.
    thread_local std::vector<epoll_event> events;
    if (events.size() < capacity) events.resize(capacity);
    int n = ::epoll_wait(m_handle, events.data(), static_cast<int>(capacity), timeoutMs);
    if (n < 0) return errno == EINTR ? 0 : -1;
    for (int i = 0; i < n; ++i) {
        const uint32_t r = events[i].events;
        ready[i].handle = events[i].data.fd;
        ready[i].readable = (r & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0;
        ready[i].writable = (r & (EPOLLOUT | EPOLLHUP | EPOLLERR)) != 0;
        ready[i].exception = (r & EPOLLPRI) != 0;
    }
    return n;
}

}  // namespace platform
