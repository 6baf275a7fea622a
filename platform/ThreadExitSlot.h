#pragma once

// A value per thread that is handed to a clean-up function when its thread ends: how a library
// frees what it keeps for each thread (the engine heap's thread caches) without the threads'
// cooperation.

#include <cstdint>

namespace platform {

class ThreadExitSlot {
public:
    using Cleanup = void (*)(void* value);

    // Constant-initialised, so a slot may be a global used before any constructor has run.
    constexpr ThreadExitSlot() = default;

    // Makes the slot; false when the system has none left. Call once.
    bool Create(Cleanup cleanup);
    // The calling thread's value; the clean-up gets it when the thread ends (null: nothing).
    void Set(void* value);
    // Ends the slot: the clean-up no longer runs for threads that end afterwards.
    void Delete();
    bool IsCreated() const { return m_bCreated; }

private:
    std::uint64_t m_nKey = 0;
    bool m_bCreated = false;
};

}  // namespace platform
