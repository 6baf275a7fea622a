#pragma once

// The frames of the tree walks (update, render, duplication), kept off the call stack, so that
// a tree of any depth is walked without recursion. Walks nest (an object's own step may walk
// another tree) and are strictly nested, so the walks of one kind share one stack: each walk
// remembers where its frames begin and uses indexes, since growing may move the frames.
//
// The first frames live in the stack object itself; a deeper walk takes a block of the engine
// heap, which is given back when the outermost walk ends (Trim), so no block outlives a walk.
// Main thread only, as the passes themselves.

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "Common/OrvoHeap.h"

template <class Frame, size_t kInline = 256>
class OrvoWalkStack {
    static_assert(std::is_trivially_copyable<Frame>::value, "frames are moved as bytes");

public:
    size_t Size() const { return m_nSize; }
    Frame& operator[](size_t index) { return frames()[index]; }
    Frame& Top() { return frames()[m_nSize - 1]; }

    // False when the stack cannot grow; nothing is pushed then.
    bool Push(const Frame& frame) {
        if (m_nSize == capacity() && !grow()) return false;
        frames()[m_nSize++] = frame;
        return true;
    }
    void Pop() { --m_nSize; }

    // Called when the outermost walk has ended.
    void Trim() {
        if (m_nSize != 0 || m_pHeap == nullptr) return;
        OrvoMem_Free(m_pHeap);
        m_pHeap = nullptr;
        m_nHeapCapacity = 0;
    }

private:
    Frame* frames() { return m_pHeap != nullptr ? m_pHeap : m_Inline; }
    size_t capacity() const { return m_pHeap != nullptr ? m_nHeapCapacity : kInline; }

    bool grow() {
        const size_t wanted = capacity() * 2;
        if (wanted > size_t(0x7FFFFFFF) / sizeof(Frame)) return false;
        Frame* block = static_cast<Frame*>(OrvoMem_Alloc(static_cast<int>(wanted * sizeof(Frame))));
        if (block == nullptr) return false;
        std::memcpy(static_cast<void*>(block), frames(), m_nSize * sizeof(Frame));
        OrvoMem_Free(m_pHeap);
        m_pHeap = block;
        m_nHeapCapacity = wanted;
        return true;
    }

    Frame m_Inline[kInline];
    Frame* m_pHeap;
    size_t m_nHeapCapacity;
    size_t m_nSize;
};
