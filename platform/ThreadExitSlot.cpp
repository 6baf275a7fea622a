/*
 * Keeps a pointer per thread under a POSIX thread-specific key, whose destructor is the clean-up
 * function. Set and Delete do nothing unless Create has succeeded.
 */
#include "platform/ThreadExitSlot.h"

#include <pthread.h>

namespace platform {

static_assert(sizeof(pthread_key_t) <= sizeof(std::uint64_t), "a thread key fits the slot");

bool ThreadExitSlot::Create(Cleanup cleanup) {
    pthread_key_t key;
    if (pthread_key_create(&key, cleanup) != 0) return false;
    m_nKey = static_cast<std::uint64_t>(key);
    m_bCreated = true;
    return true;
}

void ThreadExitSlot::Set(void* value) {
    if (m_bCreated) pthread_setspecific(static_cast<pthread_key_t>(m_nKey), value);
}

void ThreadExitSlot::Delete() {
    if (!m_bCreated) return;
    m_bCreated = false;
    // Runs no clean-up for values that threads still hold.
    pthread_key_delete(static_cast<pthread_key_t>(m_nKey));
}

}  // namespace platform
