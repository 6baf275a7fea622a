#pragma once

// The engine heap and the allocator functions every deliverable uses.
//
// While the heap exists (between OrvoMem_Init and OrvoMem_Shutdown) OrvoMem_Alloc serves
// requests below 256 bytes from per-size free lists, requests below 32 KB from 64 KB pages
// by first fit, and larger ones as C run-time blocks of their own. Before OrvoMem_Init and
// after OrvoMem_Shutdown requests go to the C run-time heap. Every block, whichever heap
// made it, may be handed to OrvoMem_Free at any time: it goes back to the heap it came from.
// Every block is aligned to 16 bytes. All functions may be called from several threads;
// OrvoMem_Init and OrvoMem_Shutdown themselves must not race with other threads' requests.
// A heap shut down while blocks are still out keeps their pages until the last one is
// freed (exit-time clean-ups may free them after the shut-down).
//
// The process-wide operator new is NOT replaced: other libraries' memory must never land
// on the engine heap. Engine classes route their own allocations here explicitly, by
// putting ORVO_HEAP_OPERATORS in their class body (or deriving from OrvoHeapObject), and
// standard containers use OrvoAllocator<T>:
//
//     class ORVO_EXPORT OrvoThing {
//     public:
//         ORVO_HEAP_OPERATORS
//         ...
//     };
//     std::vector<int, OrvoAllocator<int>> values;
//
// The class operators do not throw: when the heap is exhausted `new OrvoThing` yields null.

#include <cstddef>
#include <new>

#include "Common/OrvoExport.h"

struct memoryStats_t {
    int num;
    int minSize;
    int maxSize;
    int totalSize;
};

// A negative size is reported through the error reporter and gives null; size 0 gives null.
// While the heap exists, a request it cannot serve is counted in the statistics as a block of
// size 0 (the count goes up, the smallest size becomes 0) and gives null.
ORVO_EXPORT void* OrvoMem_Alloc(int size);
ORVO_EXPORT void* OrvoMem_ClearedAlloc(int size);
ORVO_EXPORT char* OrvoMem_CopyString(const char* text);
ORVO_EXPORT void OrvoMem_Free(void* block);

// 16-byte-aligned blocks, always taken from the C run-time heap and never counted in the
// statistics; they must be given back with OrvoMem_Free16.
ORVO_EXPORT void* OrvoMem_Alloc16(int size);
ORVO_EXPORT void OrvoMem_Free16(void* block);

// Usable size of a block handed out by OrvoMem_Alloc (0 for null), the same in both regimes: 8 x
// class + 6 for a request below 256 bytes, the request rounded up to 16 below 32 KB (more for a
// medium block handed a whole free rest), the request itself above.
ORVO_EXPORT int OrvoMem_Msize(void* block);

ORVO_EXPORT void OrvoMem_AllocDefragBlock();
ORVO_EXPORT void OrvoMem_Init();
ORVO_EXPORT void OrvoMem_Shutdown();
// True while the engine heap serves requests.
ORVO_EXPORT bool OrvoMem_HeapActive();

ORVO_EXPORT void OrvoMem_GetStats(memoryStats_t& stats);
ORVO_EXPORT void OrvoMem_GetFrameStats(memoryStats_t& allocs, memoryStats_t& frees);
ORVO_EXPORT void OrvoMem_ClearFrameStats();
ORVO_EXPORT void OrvoMem_CheckIntegrality();
// For tests of what happens when memory runs out: while set, every request the allocator makes
// of the C run-time heap (pages, large and aligned blocks, blocks taken without a heap) gives
// null, so the heap serves only from the pages it already holds.
ORVO_EXPORT void OrvoMem_SetSystemExhausted(bool exhausted);
ORVO_EXPORT void OrvoMem_EnableLeakTest(const char* name);

// Size conversion shared by the class operators: a size that does not fit the allocator's
// int is reported and gives null.
ORVO_EXPORT void* OrvoMem_AllocSize(std::size_t size);

// Class-level allocation operators over the engine heap. Put this in the public part of a
// class body; derived classes inherit it.
#define ORVO_HEAP_OPERATORS                                        \
    static void* operator new(std::size_t size) noexcept {         \
        return OrvoMem_AllocSize(size);                            \
    }                                                              \
    static void* operator new[](std::size_t size) noexcept {       \
        return OrvoMem_AllocSize(size);                            \
    }                                                              \
    static void operator delete(void* block) noexcept {            \
        OrvoMem_Free(block);                                       \
    }                                                              \
    static void operator delete[](void* block) noexcept {          \
        OrvoMem_Free(block);                                       \
    }                                                              \
    static void* operator new(std::size_t, void* where) noexcept { \
        return where;                                              \
    }                                                              \
    static void operator delete(void*, void*) noexcept {}

// 16-byte-aligned class operators for types that need the C run-time aligned blocks.
#define ORVO_HEAP16_OPERATORS                                      \
    static void* operator new(std::size_t size) noexcept {         \
        return OrvoMem_Alloc16(int(size));                         \
    }                                                              \
    static void* operator new[](std::size_t size) noexcept {       \
        return OrvoMem_Alloc16(int(size));                         \
    }                                                              \
    static void operator delete(void* block) noexcept {            \
        OrvoMem_Free16(block);                                     \
    }                                                              \
    static void operator delete[](void* block) noexcept {          \
        OrvoMem_Free16(block);                                     \
    }                                                              \
    static void* operator new(std::size_t, void* where) noexcept { \
        return where;                                              \
    }                                                              \
    static void operator delete(void*, void*) noexcept {}

// An empty base that gives a class the engine heap operators.
class OrvoHeapObject {
public:
    ORVO_HEAP_OPERATORS
};

// Standard allocator over the engine heap, for std containers inside the engine.
template <typename T>
class OrvoAllocator {
public:
    using value_type = T;

    OrvoAllocator() noexcept = default;
    template <typename U>
    OrvoAllocator(const OrvoAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(0x7FFFFFFF) / sizeof(T)) throw std::bad_alloc();
        T* block = static_cast<T*>(OrvoMem_AllocSize(n * sizeof(T)));
        if (block == nullptr) throw std::bad_alloc();
        return block;
    }
    void deallocate(T* block, std::size_t) noexcept { OrvoMem_Free(block); }

    template <typename U>
    bool operator==(const OrvoAllocator<U>&) const noexcept {
        return true;
    }
    template <typename U>
    bool operator!=(const OrvoAllocator<U>&) const noexcept {
        return false;
    }
};
