/*
 * Serves memory by advancing an offset in the newest block; older blocks are only kept until
 * Reset.
 */
#include "PhysicsEx/OrvoPhyStepArena.h"

#include <cstdint>

namespace PhysicsEx {

namespace {

// Rounds up to a multiple: 65 with 64 gives 128, and 64 stays 64.
size_t RoundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}

}  // namespace

OrvoPhyStepArena::~OrvoPhyStepArena() {
    while (m_pBlocks != nullptr) {
        Block* next = m_pBlocks->next;
        OrvoMem_Free(m_pBlocks);
        m_pBlocks = next;
    }
}

OrvoPhyStepArena::Block* OrvoPhyStepArena::NewBlock(size_t size) {
    // The header and the alignment slack come on top of the usable size.
    Block* b = static_cast<Block*>(OrvoMem_AllocSize(sizeof(Block) + kAlign + size));
    if (b == nullptr) return nullptr;
    b->next = nullptr;
    b->size = size;
    b->used = 0;
    return b;
}

void* OrvoPhyStepArena::TakeBytes(size_t bytes) {
    bytes = RoundUp(bytes == 0 ? 1 : bytes, kAlign);
    // Each new block at least doubles the last: after a full 16384-byte block, 100 bytes bring
    // 32768 and 40000 bytes bring 40000.
    if (m_pBlocks == nullptr || m_pBlocks->size - m_pBlocks->used < bytes) {
        const size_t last = m_pBlocks ? m_pBlocks->size : 0;
        const size_t size = bytes > 2 * last ? bytes : 2 * last;
        Block* b = NewBlock(size < 16384 ? 16384 : size);
        if (b == nullptr) return nullptr;
        b->next = m_pBlocks;
        m_pBlocks = b;
    }
    unsigned char* base = reinterpret_cast<unsigned char*>(m_pBlocks + 1);
    // Used stays a multiple of 64, so aligning the base aligns every result.
    const uintptr_t aligned = RoundUp(reinterpret_cast<uintptr_t>(base), kAlign);
    void* p = reinterpret_cast<unsigned char*>(aligned) + m_pBlocks->used;
    m_pBlocks->used += bytes;
    return p;
}

void OrvoPhyStepArena::Reset() {
    if (m_pBlocks == nullptr) return;
    if (m_pBlocks->next == nullptr) {
        m_pBlocks->used = 0;
        return;
    }
    // Blocks of 16384 and 32768 become one of 49152. If that allocation fails the arena is empty
    // and the next Take tries again.
    size_t total = 0;
    while (m_pBlocks != nullptr) {
        Block* next = m_pBlocks->next;
        total += m_pBlocks->size;
        OrvoMem_Free(m_pBlocks);
        m_pBlocks = next;
    }
    m_pBlocks = NewBlock(total);
}

}  // namespace PhysicsEx
