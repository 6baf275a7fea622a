/*
 * Turns a name into a lock file whose shared flock stands for existence, and adds a count kept in
 * the creator's memory. A name is checked and made into a path first; creating or opening then
 * leaves a descriptor with the lock on it, and closing that descriptor ends the hold. A
 * semaphore's creator also binds a datagram socket. Other processes send bytes to it, and the
 * creator adds them to its count before it releases or waits.
 */
#include "platform/NamedObject.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>

namespace platform {

namespace {

std::mutex g_folderMutex;
std::string g_folder;

bool SafeName(std::string_view name) {
    if (name.empty() || name.size() > 100) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return name != "." && name != "..";
}

sockaddr_un AbstractAddress(const std::string& name, socklen_t& length) {
    sockaddr_un address;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    const size_t n = std::min(name.size(), sizeof(address.sun_path) - 1);
    std::memcpy(address.sun_path + 1, name.data(), n);  // sun_path[0] == 0: abstract namespace
    // Abstract names are compared over their whole length, zeros included, so the length covers
    // only the leading zero and the n name bytes. With sun_path at offset 2, a 40-byte name gives
    // 43.
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
    return address;
}

}  // namespace

std::string NamedObjectFolder() {
    std::lock_guard<std::mutex> guard(g_folderMutex);
    if (!g_folder.empty()) return g_folder;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run != nullptr && run[0] == '/') {
        return std::string(run) + "/orvo";
    }
    return "/tmp/orvo-" + std::to_string(::getuid());
}

void SetNamedObjectFolder(std::string_view folder) {
    std::lock_guard<std::mutex> guard(g_folderMutex);
    g_folder = std::string(folder);
}

std::string NamedObject::lockPath(std::string_view name) {
    if (!SafeName(name)) return std::string();
    const std::string folder = NamedObjectFolder();
    // Makes each parent in turn: "/run/user/7/orvo" tries "/run", "/run/user" and "/run/user/7".
    // Results are ignored because the folders usually exist; a real failure shows when the lock
    // file is opened.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        ::mkdir(folder.substr(0, slash).c_str(), 0700);
    }
    ::mkdir(folder.c_str(), 0700);
    return folder + "/" + std::string(name) + ".lock";
}

NamedObject::~NamedObject() {
    Close();
}

bool NamedObject::Exists(std::string_view name) {
    const std::string path = lockPath(name);
    if (path.empty()) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Nobody holds a shared lock when an exclusive one can be had at once.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool NamedObject::Create(std::string_view name) {
    Close();
    const std::string path = lockPath(name);
    if (path.empty()) return false;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Blocks only while another process probes with its brief exclusive lock.
    if (::flock(fd, LOCK_SH) != 0) {
        ::close(fd);
        return false;
    }
    m_nLockFd = fd;
    m_strName = std::string(name);
    return true;
}

bool NamedObject::Open(std::string_view name) {
    Close();
    const std::string path = lockPath(name);
    if (path.empty()) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Getting the exclusive lock proves that there is no holder. Only EWOULDBLOCK means held, and
    // this descriptor then has no lock yet, so the shared one is taken next.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) {
        ::close(fd);  // nobody holds it: the object does not exist
        return false;
    }
    if (::flock(fd, LOCK_SH) != 0) {
        ::close(fd);
        return false;
    }
    m_nLockFd = fd;
    m_strName = std::string(name);
    return true;
}

void NamedObject::Close() {
    if (m_nLockFd >= 0) ::close(m_nLockFd);
    m_nLockFd = -1;
    m_strName.clear();
}

// ---------------------------------------------------------------------------------------------

std::string NamedSemaphore::socketName(std::string_view name) {
    // The folder is part of the name, so objects of different folders never meet.
    const std::string key = NamedObjectFolder() + "/" + std::string(name);
    // The hash comes before the name, so when a long name is cut to fit the socket address, the
    // part that tells folders apart stays whole.
    return "orvo-sem-" + std::to_string(std::hash<std::string>()(key)) + "-" + std::string(name);
}

NamedSemaphore::~NamedSemaphore() {
    // Close is not virtual: the base destructor would release the lock but leave the socket open.
    Close();
}

bool NamedSemaphore::Create(std::string_view name, uint32_t initial, uint32_t maximum) {
    Close();
    if (maximum == 0 || initial > maximum || Exists(name)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    socklen_t length = 0;
    const sockaddr_un address = AbstractAddress(socketName(name), length);
    // Binding comes before the lock. A second creator fails here because the address is taken, and
    // once the object can be seen to exist, its socket can already receive releases.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return false;
    }
    if (!NamedObject::Create(name)) {
        ::close(fd);
        return false;
    }
    m_nCountFd = fd;
    m_nMaximum = maximum;
    m_nCount = initial;
    return true;
}

void NamedSemaphore::Close() {
    if (m_nCountFd >= 0) ::close(m_nCountFd);
    m_nCountFd = -1;
    m_nCount = 0;
    m_nMaximum = 0;
    NamedObject::Close();
}

void NamedSemaphore::drain() {
    char byte = 0;
    while (::recv(m_nCountFd, &byte, 1, MSG_DONTWAIT) == 1) {
        // With a maximum of 2 and a count of 1, three waiting bytes raise the count to 2 and the
        // other two are read and discarded.
        if (m_nCount < m_nMaximum) ++m_nCount;  // a release past the maximum is dropped
    }
}

bool NamedSemaphore::Release() {
    if (m_strName.empty()) return false;
    if (m_nCountFd >= 0) {
        // Releases already queued count towards the maximum, so they are added before the
        // comparison.
        drain();
        if (m_nCount >= m_nMaximum) return false;
        ++m_nCount;
        return true;
    }
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    socklen_t length = 0;
    const sockaddr_un address = AbstractAddress(socketName(m_strName), length);
    const char one = 1;
    // True means that the byte was queued, not that the count rose. A full queue gives false
    // instead of blocking.
    const bool sent =
        ::sendto(fd, &one, 1, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&address), length) == 1;
    ::close(fd);
    return sent;
}

bool NamedSemaphore::Wait(int milliseconds) {
    if (m_nCountFd < 0) return false;
    drain();
    if (m_nCount == 0) {
        pollfd p = {m_nCountFd, POLLIN, 0};
        int ready;
        do {
            ready = ::poll(&p, 1, milliseconds);
        } while (ready < 0 && errno == EINTR);
        // One wake can bring several releases: from 0, two bytes with a maximum of 3 make the
        // count 2, and this call leaves 1 for the next. After a timeout nothing is read and the
        // count stays 0.
        drain();
    }
    if (m_nCount == 0) return false;
    --m_nCount;
    return true;
}

}  // namespace platform
