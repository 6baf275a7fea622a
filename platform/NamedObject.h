#pragma once

// Named objects shared between processes that vanish with the processes that hold them. A
// crashed holder releases its hold with its last file descriptor, so no object outlives every
// process that had it (a POSIX named semaphore would, and a crashed game would then look like a
// running one forever).
//
// Existence: each holder keeps a shared flock on the object's lock file; the object exists
// while any process holds it. The count of a semaphore is a queue of one-byte datagrams on an
// abstract Unix socket that its creator binds, so releases from other processes reach it and
// the count goes with the creator.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Where the lock files live: $XDG_RUNTIME_DIR/orvo, else /tmp/orvo-<uid>. Tests point it at
// their own folder so that their objects never meet a real launcher's.
std::string NamedObjectFolder();
void SetNamedObjectFolder(std::string_view folder);

// A named object without a count: the launcher's single-instance mutex.
class NamedObject {
public:
    NamedObject() = default;
    ~NamedObject();
    NamedObject(const NamedObject&) = delete;
    NamedObject& operator=(const NamedObject&) = delete;

    // True when some process holds the object of that name.
    static bool Exists(std::string_view name);

    // Holds the object (creating it when nobody does); false when the lock file cannot be made.
    bool Create(std::string_view name);
    // Holds the object only when it exists already.
    bool Open(std::string_view name);
    void Close();
    bool IsHeld() const { return m_nLockFd >= 0; }

protected:
    static std::string lockPath(std::string_view name);

    std::string m_strName;
    int m_nLockFd = -1;
};

// A named semaphore with a count of at most `maximum`.
class NamedSemaphore : public NamedObject {
public:
    NamedSemaphore() = default;
    ~NamedSemaphore();

    // Creates and holds the semaphore with its initial count; false when it exists already
    // (held by another process) or cannot be made.
    bool Create(std::string_view name, uint32_t initial, uint32_t maximum);
    void Close();

    // Count + 1, from the creator or from a process that opened the object; false when no
    // creator listens, or (in the creator) when the count is at its maximum. A release from
    // another process past the maximum is dropped by the creator.
    bool Release();
    // Creator only: waits up to `milliseconds` for the count to be above 0 and takes one.
    bool Wait(int milliseconds);

private:
    static std::string socketName(std::string_view name);
    void drain();

    int m_nCountFd = -1;
    uint32_t m_nCount = 0;
    uint32_t m_nMaximum = 0;
};

}  // namespace platform
