#pragma once

// Scratch memory of one step, taken from blocks that the owner keeps from step to step, so that a
// step in a steady scene allocates nothing: Take hands out 64-byte aligned arrays until Reset
// gives them all back at once. When a step needs more than the arena holds, a further block is
// taken from the engine heap, and the next Reset merges the blocks into one of their total size.

#include <cstddef>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"

namespace PhysicsEx {

class ORVO_EXPORT OrvoPhyStepArena {
public:
    ORVO_HEAP_OPERATORS
    OrvoPhyStepArena() = default;
    ~OrvoPhyStepArena();
    // A copy starts empty: the memory belongs to one owner.
    OrvoPhyStepArena(const OrvoPhyStepArena&) {}
    OrvoPhyStepArena& operator=(const OrvoPhyStepArena&) { return *this; }

    // n uninitialised items, valid until Reset; null when the heap has no room (or n is too large).
    template <class T>
    T* Take(size_t n) {
        return n > kMaxBytes / sizeof(T) ? nullptr : static_cast<T*>(TakeBytes(n * sizeof(T)));
    }
    void Reset();

private:
    static const size_t kAlign = 64;
    static const size_t kMaxBytes = size_t(1) << 30;
    struct Block {
        Block* next;
        size_t size;  // bytes after the header
        size_t used;
    };
    void* TakeBytes(size_t bytes);
    static Block* NewBlock(size_t size);

    Block* m_pBlocks = nullptr;  // the newest first
};

}  // namespace PhysicsEx
