#pragma once

// Scratch memory of the world's step. Blocks are handed out last in, first out from one buffer
// on the engine heap, zeroed and aligned to 16 bytes, and a scope gives back everything taken
// since it was opened. A step that needs more than the buffer holds gets further blocks from
// the engine heap for the time being; when the outermost scope closes, the buffer grows to the
// most the step needed, so the steps after it take nothing from the heap.

#include <cstddef>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"

class ORVO_EXPORT OrvoPhyStackArena {
public:
    ORVO_HEAP_OPERATORS

    OrvoPhyStackArena();
    ~OrvoPhyStackArena();
    OrvoPhyStackArena(const OrvoPhyStackArena&) = delete;
    OrvoPhyStackArena& operator=(const OrvoPhyStackArena&) = delete;

    // count entries (at least one), zeroed; null when the engine heap has no block that big.
    template <class T>
    T* Alloc(int count) {
        const size_t n = count > 0 ? size_t(count) : 1u;
        return static_cast<T*>(Take(n, sizeof(T)));
    }

    // Everything taken while a scope is open goes back when it closes; scopes nest.
    class ORVO_EXPORT Scope {
    public:
        explicit Scope(OrvoPhyStackArena& arena);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        OrvoPhyStackArena& m_Arena;
        size_t m_nUsed;
        void* m_pOverflow;
    };

    size_t GetCapacity() const { return m_nCapacity; }
    size_t GetUsed() const { return m_nUsed + m_nOverflowBytes; }
    // The most that was in use at once since the arena was made.
    size_t GetPeak() const { return m_nPeak; }
    // Blocks taken from the engine heap because the buffer was full, since the arena was made.
    int GetOverflowCount() const { return m_nOverflowCount; }

private:
    void* Take(size_t count, size_t size);
    void Release(size_t used, void* overflow);

    unsigned char* m_pBuffer;
    size_t m_nCapacity;
    size_t m_nUsed;
    // Blocks beyond the buffer, newest first; each starts with a link to the one before.
    void* m_pOverflow;
    size_t m_nOverflowBytes;
    size_t m_nPeak;
    int m_nOverflowCount;
    int m_nDepth;
};
