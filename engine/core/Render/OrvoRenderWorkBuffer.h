#pragma once

// The two arenas from which a scene render takes all of its per-frame memory, so that no unit,
// primitive, matrix copy or queue record touches the engine heap during a frame:
// - the packet buffer holds the units, primitives and queue bookkeeping of one frame and is
//   rewound after every scene render; a frame that fills its first block goes on in further
//   blocks of the same size (kept for later frames), up to a bound;
// - the work buffer is a stack-disciplined scratch arena for data generated while rendering
//   (shadow volumes, outlines, software skinning), taken between a Push and a Pop.
// The render manager makes one of each; while it exists each is reached through its global.
//
// A request that does not fit is refused with null, and later requests of the same frame are
// refused too until the next Pop or Reset. The work buffer reports every refusal; the packet
// buffer, which a crowded frame may exhaust thousands of times, reports once per frame. Callers
// skip what they cannot get.

#include <cstddef>
#include <new>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"

class ORVO_EXPORT OrvoRenderWorkBuffer {
public:
    ORVO_HEAP_OPERATORS

    static const int kMaxDepth = 16;

    // Makes itself the global work buffer.
    explicit OrvoRenderWorkBuffer(unsigned int capacity);
    // Frees the block; clears the global pointer when it points here.
    ~OrvoRenderWorkBuffer();
    OrvoRenderWorkBuffer(const OrvoRenderWorkBuffer&) = delete;
    OrvoRenderWorkBuffer& operator=(const OrvoRenderWorkBuffer&) = delete;

    // Saves the fill position; a seventeenth nested push is reported and saves nothing.
    void Push();
    // Back to the last saved position; the bytes taken since. 0 (reported) without a push.
    unsigned int Pop();
    // A block at the fill position, or null.
    void* Get(unsigned int size);
    // A 16-byte aligned block whose size is rounded up to 16, or null.
    void* Get(unsigned int size, unsigned int alignment);

    unsigned int GetCapacity() const { return m_nCapacity; }
    unsigned int GetUsed() const { return m_nFill; }
    int GetDepth() const { return m_nDepth; }

    static OrvoRenderWorkBuffer* GetSingletonPtr() { return ms_pInstance; }

private:
    unsigned char* m_pBlock;
    unsigned int m_nCapacity;
    unsigned int m_nFill;
    int m_nDepth;
    unsigned int m_nSaved[kMaxDepth];

    static OrvoRenderWorkBuffer* ms_pInstance;
};

class ORVO_EXPORT OrvoRenderPacketBuffer {
public:
    ORVO_HEAP_OPERATORS

    // 32 blocks of the render manager's 512 KB: 16 MB for the units of one frame.
    static const unsigned int kDefaultMaxBlocks = 32;
    static const unsigned int kMaxBlocks = 64;

    // Makes itself the global packet buffer; a frame may take up to `maxBlocks` blocks of
    // `capacity` bytes (1 to kMaxBlocks), the first made at once, the others when first needed.
    explicit OrvoRenderPacketBuffer(unsigned int capacity, unsigned int maxBlocks = kDefaultMaxBlocks);
    // Frees the blocks; clears the global pointer when it points here.
    ~OrvoRenderPacketBuffer();
    OrvoRenderPacketBuffer(const OrvoRenderPacketBuffer&) = delete;
    OrvoRenderPacketBuffer& operator=(const OrvoRenderPacketBuffer&) = delete;

    void* Get(unsigned int size);
    void* Get(unsigned int size, unsigned int /*alignment*/) {
        // Most requests fit the current block: the rest goes out of line.
        const unsigned int start = (m_nFill + 15u) & ~15u;
        if (size < 0x10000000u && !m_bFull) {
            const unsigned int end = start + ((size + 15u) & ~15u);
            if (end < m_nCurrentCapacity) {
                m_nFill = end;
                return m_pCurrentData + start;
            }
        }
        return take(start, (static_cast<unsigned long long>(size) + 15u) & ~15ull,
                    "OrvoRenderPacketBuffer::Get", 117);
    }
    // Rewinds to the start of the first block: everything taken this frame is gone.
    void Reset();

    // The size of one block.
    unsigned int GetCapacity() const { return m_nCapacity; }
    // Bytes taken this frame, over all blocks.
    unsigned int GetUsed() const { return m_nUsedBefore + m_nFill; }
    // Blocks made so far (they stay for later frames).
    unsigned int GetNumBlocks() const { return m_nBlocks; }

    static OrvoRenderPacketBuffer* GetSingletonPtr() { return ms_pInstance; }

private:
    struct Block {
        unsigned char* pData;
        unsigned int nCapacity;
    };

    // The block at `start` of the current block, or the start of a further one; null when the
    // frame has no room left.
    void* take(unsigned long long start, unsigned long long size, const char* function, unsigned int line);
    bool nextBlock(unsigned long long size);

    Block m_Blocks[kMaxBlocks];
    // The block in use, for the inline path.
    unsigned char* m_pCurrentData;
    unsigned int m_nCurrentCapacity;
    unsigned int m_nBlocks;
    unsigned int m_nMaxBlocks;
    unsigned int m_nCapacity;
    unsigned int m_nCurrent;
    unsigned int m_nFill;
    unsigned int m_nUsedBefore;
    bool m_bFull;
    bool m_bReported;

    static OrvoRenderPacketBuffer* ms_pInstance;
};

// An unaligned block of the global packet buffer; null without one or when it is full.
ORVO_EXPORT void* OrvoRenderPacket_Alloc(unsigned int size);
// A 16-byte aligned block of the global packet buffer, or null.
ORVO_EXPORT void* OrvoRenderPacket_Alloc16(unsigned int size);
inline void* OrvoRenderPacket_Get16(unsigned int size) {
    OrvoRenderPacketBuffer* buffer = OrvoRenderPacketBuffer::GetSingletonPtr();
    return buffer != nullptr ? buffer->Get(size, 16) : nullptr;
}

// Constructs a T in an aligned packet block (T has no destructor that needs to run), or null.
template <class T>
T* OrvoRenderPacket_New() {
    void* block = OrvoRenderPacket_Get16(sizeof(T));
    return block != nullptr ? new (block) T() : nullptr;
}
template <class T>
T* OrvoRenderPacket_New(const T& source) {
    void* block = OrvoRenderPacket_Get16(sizeof(T));
    return block != nullptr ? new (block) T(source) : nullptr;
}
