/*
 * Implements a bump allocator with a linked list of overflow blocks behind it. Take advances the
 * used mark or links a heap block, and a closing Scope restores both the mark and the list head it
 * saved. The peak counts both kinds, which lets the outermost Scope size the next buffer.
 */
#include "Physics/OrvoPhyStackArena.h"

#include <climits>
#include <cstring>

namespace {

const size_t kAlign = 16;
// An overflow block starts with the link to the block before it and its size.
struct OverflowHeader {
    void* previous;
    size_t bytes;
};
static_assert(sizeof(OverflowHeader) <= kAlign, "the header fits in front of an aligned block");

// Rounds up to a multiple of 16: 20 gives 35 with its low four bits cleared, so 32, while 16 stays
// 16.
size_t RoundUp(size_t bytes) {
    return (bytes + kAlign - 1) & ~(kAlign - 1);
}

}  // namespace

OrvoPhyStackArena::OrvoPhyStackArena()
    : m_pBuffer(nullptr),
      m_nCapacity(0),
      m_nUsed(0),
      m_pOverflow(nullptr),
      m_nOverflowBytes(0),
      m_nPeak(0),
      m_nOverflowCount(0),
      m_nDepth(0) {}

OrvoPhyStackArena::~OrvoPhyStackArena() {
    Release(0, nullptr);
    OrvoMem_Free(m_pBuffer);
}

void* OrvoPhyStackArena::Take(size_t count, size_t size) {
    // The engine heap takes sizes as int.
    const size_t limit = size_t(INT_MAX) - 2 * kAlign;
    // Dividing the limit avoids overflow in count * size, and the margin leaves room for rounding
    // and the header.
    if (size == 0 || count > limit / size) return nullptr;
    const size_t bytes = RoundUp(count * size);
    unsigned char* block = nullptr;
    if (bytes <= m_nCapacity - m_nUsed) {
        block = m_pBuffer + m_nUsed;
        m_nUsed += bytes;
    } else {
        unsigned char* raw = static_cast<unsigned char*>(OrvoMem_Alloc(int(bytes + kAlign)));
        if (raw == nullptr) return nullptr;
        OverflowHeader* header = reinterpret_cast<OverflowHeader*>(raw);
        header->previous = m_pOverflow;
        header->bytes = bytes;
        m_pOverflow = raw;
        m_nOverflowBytes += bytes;
        ++m_nOverflowCount;
        block = raw + kAlign;
    }
    if (GetUsed() > m_nPeak) m_nPeak = GetUsed();
    std::memset(block, 0, bytes);
    return block;
}

void OrvoPhyStackArena::Release(size_t used, void* overflow) {
    // The list is newest first, so popping stops at the block that was the head when the scope
    // opened.
    while (m_pOverflow != nullptr && m_pOverflow != overflow) {
        OverflowHeader* header = static_cast<OverflowHeader*>(m_pOverflow);
        m_pOverflow = header->previous;
        m_nOverflowBytes -= header->bytes;
        OrvoMem_Free(header);
    }
    m_nUsed = used;
}

OrvoPhyStackArena::Scope::Scope(OrvoPhyStackArena& arena)
    : m_Arena(arena), m_nUsed(arena.m_nUsed), m_pOverflow(arena.m_pOverflow) {
    ++m_Arena.m_nDepth;
}

OrvoPhyStackArena::Scope::~Scope() {
    m_Arena.Release(m_nUsed, m_pOverflow);
    if (--m_Arena.m_nDepth != 0 || m_Arena.m_nPeak <= m_Arena.m_nCapacity) return;
    // Nothing is in use now: the buffer can be replaced by one that holds the whole step.
    const size_t capacity = RoundUp(m_Arena.m_nPeak);
    if (capacity > size_t(INT_MAX)) return;
    OrvoMem_Free(m_Arena.m_pBuffer);
    m_Arena.m_pBuffer = static_cast<unsigned char*>(OrvoMem_Alloc(int(capacity)));
    // With no buffer the capacity is 0, so later requests go to overflow blocks.
    m_Arena.m_nCapacity = m_Arena.m_pBuffer != nullptr ? capacity : 0;
    m_Arena.m_nUsed = 0;
}
