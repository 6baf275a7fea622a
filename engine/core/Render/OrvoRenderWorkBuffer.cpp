/*
 * Two bump allocators for render data, where a request only moves a fill offset forward. In the
 * work buffer, Push saves that offset and Pop restores it, so whatever was taken in between is
 * released together. The packet buffer goes on to another block when the current one cannot hold a
 * request, and Reset returns it to the first. No single request is ever given back by itself, and
 * no destructor is run on its contents.
 */
#include "Render/OrvoRenderWorkBuffer.h"

#include "Common/OrvoAssert.h"

OrvoRenderWorkBuffer* OrvoRenderWorkBuffer::ms_pInstance = nullptr;
OrvoRenderPacketBuffer* OrvoRenderPacketBuffer::ms_pInstance = nullptr;

namespace {

const char* const kSourceName = ".\\Render\\OrvoRenderWorkBuffer";

void Report(const char* message, const char* function, unsigned int line) {
    OrvoAssert::Report("0", message, kSourceName, function, line);
}

// 17 becomes 32, while 0 and 16 stay as they are.
unsigned long long RoundUp16(unsigned long long value) {
    return (value + 15u) & ~15ull;
}

// Advances `fill` by `size` from `start`; the block when the end stays strictly inside the
// capacity, else null (the fill stays advanced). Sizes are 64-bit here so no sum wraps.
void* Take(unsigned char* block, unsigned int capacity, unsigned int& fill, unsigned long long start,
           unsigned long long size) {
    const unsigned long long end = start + size;
    // Clamped, because a wrapped sum would leave a small offset and a later request would be given
    // memory still in use. The fill is stored before the test below: in a 64-byte block at fill
    // 40, a request for 24 ends at 64, is refused and leaves the fill at 64, so even a request for
    // 0 bytes then fails. A request for 23 would have fitted.
    fill = end > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<unsigned int>(end);
    if (block == nullptr || end >= capacity) return nullptr;
    return block + start;
}

}  // namespace

// ---- OrvoRenderWorkBuffer

OrvoRenderWorkBuffer::OrvoRenderWorkBuffer(unsigned int capacity)
    : m_pBlock(static_cast<unsigned char*>(OrvoMem_Alloc16(static_cast<int>(capacity)))),
      m_nCapacity(m_pBlock != nullptr ? capacity : 0),
      m_nFill(0),
      m_nDepth(0),
      m_nSaved{} {
    // The capacity initializer reads m_pBlock, so m_pBlock must stay declared before m_nCapacity.
    // After a failed allocation the capacity is 0 and Get returns null.
    ms_pInstance = this;
}

OrvoRenderWorkBuffer::~OrvoRenderWorkBuffer() {
    OrvoMem_Free16(m_pBlock);
    // A later instance may have taken over the global, which must then survive this one.
    if (ms_pInstance == this) ms_pInstance = nullptr;
}

void OrvoRenderWorkBuffer::Push() {
    if (m_nDepth >= kMaxDepth) {
        Report("Failed to push render work buffer, stack overflow!", "OrvoRenderWorkBuffer::Push", 32);
        return;
    }
    m_nSaved[m_nDepth++] = m_nFill;
}

unsigned int OrvoRenderWorkBuffer::Pop() {
    if (m_nDepth <= 0) {
        Report("Failed to pop render work buffer, stack underflow!", "OrvoRenderWorkBuffer::Pop", 42);
        return 0;
    }
    const unsigned int restored = m_nSaved[--m_nDepth];
    // Padding and refused requests count too, since both move the fill. With a push at 20, an
    // aligned request for 20 bytes runs from 32 to 64 and Pop returns 44.
    const unsigned int used = m_nFill - restored;
    m_nFill = restored;
    return used;
}

void* OrvoRenderWorkBuffer::Get(unsigned int size) {
    void* block = Take(m_pBlock, m_nCapacity, m_nFill, m_nFill, size);
    if (block == nullptr) Report("Render work buffer overflow!", "OrvoRenderWorkBuffer::Get", 57);
    return block;
}

void* OrvoRenderWorkBuffer::Get(unsigned int size, unsigned int /*alignment*/) {
    void* block = Take(m_pBlock, m_nCapacity, m_nFill, RoundUp16(m_nFill), RoundUp16(size));
    if (block == nullptr) Report("Render work buffer overflow!", "OrvoRenderWorkBuffer::Get", 71);
    return block;
}

// ---- OrvoRenderPacketBuffer

OrvoRenderPacketBuffer::OrvoRenderPacketBuffer(unsigned int capacity, unsigned int maxBlocks)
    : m_Blocks{},
      m_pCurrentData(nullptr),
      m_nCurrentCapacity(0),
      m_nBlocks(0),
      m_nMaxBlocks(maxBlocks < 1            ? 1
                   : maxBlocks > kMaxBlocks ? kMaxBlocks
                                            : maxBlocks),
      m_nCapacity(capacity),
      m_nCurrent(0),
      m_nFill(0),
      m_nUsedBefore(0),
      m_bFull(false),
      m_bReported(false) {
    // Without a first block m_nBlocks stays 0, which makes take and nextBlock refuse whatever is
    // asked.
    unsigned char* first = static_cast<unsigned char*>(OrvoMem_Alloc16(static_cast<int>(capacity)));
    if (first != nullptr) {
        m_Blocks[0] = Block{first, capacity};
        m_nBlocks = 1;
        m_pCurrentData = first;
        m_nCurrentCapacity = capacity;
    } else {
        m_nCapacity = 0;
    }
    ms_pInstance = this;
}

OrvoRenderPacketBuffer::~OrvoRenderPacketBuffer() {
    for (unsigned int i = 0; i < m_nBlocks; ++i) OrvoMem_Free16(m_Blocks[i].pData);
    if (ms_pInstance == this) ms_pInstance = nullptr;
}

// Only the bookkeeping is rewound; the blocks keep their memory and old contents. Clearing the two
// flags lets requests through again and allows one new overflow report.
void OrvoRenderPacketBuffer::Reset() {
    m_nCurrent = 0;
    m_pCurrentData = m_nBlocks > 0 ? m_Blocks[0].pData : nullptr;
    m_nCurrentCapacity = m_nBlocks > 0 ? m_Blocks[0].nCapacity : 0;
    m_nFill = 0;
    m_nUsedBefore = 0;
    m_bFull = false;
    m_bReported = false;
}

bool OrvoRenderPacketBuffer::nextBlock(unsigned long long size) {
    const unsigned int next = m_nCurrent + 1;
    if (m_nBlocks == 0 || next >= m_nMaxBlocks) return false;
    // A block is granted only when its end stays strictly inside: a request as large as a block
    // gets a larger one of its own.
    if (next < m_nBlocks && m_Blocks[next].nCapacity <= size) {
        // Kept from an earlier frame, but too small for this request: made again.
        OrvoMem_Free16(m_Blocks[next].pData);
        m_Blocks[next] = Block{nullptr, 0};
    }
    if (next == m_nBlocks || m_Blocks[next].pData == nullptr) {
        // With a capacity of 1024, a request for 1000 gets a normal block of 1024, but a request
        // for 1024 gets 1040, as its end must stay below the capacity.
        const unsigned long long wanted = size < m_nCapacity ? m_nCapacity : RoundUp16(size + 16u);
        if (wanted > 0x7FFFFFFFull) return false;
        unsigned char* data = static_cast<unsigned char*>(OrvoMem_Alloc16(static_cast<int>(wanted)));
        if (data == nullptr) return false;
        m_Blocks[next] = Block{data, static_cast<unsigned int>(wanted)};
        // A slot being made again is already counted.
        if (next == m_nBlocks) ++m_nBlocks;
    }
    // The current block is left only once the next one is certain, so a failed allocation changes
    // none of these fields. The unused tail of the old block is not counted as used.
    m_nUsedBefore += m_nFill;
    m_nCurrent = next;
    m_pCurrentData = m_Blocks[next].pData;
    m_nCurrentCapacity = m_Blocks[next].nCapacity;
    m_nFill = 0;
    return true;
}

void* OrvoRenderPacketBuffer::take(unsigned long long start, unsigned long long size, const char* function,
                                   unsigned int line) {
    if (!m_bFull && m_nBlocks > 0) {
        Block& block = m_Blocks[m_nCurrent];
        if (start + size < block.nCapacity) {
            m_nFill = static_cast<unsigned int>(start + size);
            return block.pData + start;
        }
        // The request moves whole to offset 0 of the new block; `start` applied only to the old
        // one.
        if (nextBlock(size)) {
            m_nFill = static_cast<unsigned int>(size);
            return m_Blocks[m_nCurrent].pData;
        }
    }
    // From here until Reset, small requests that would still fit are refused as well, here and in
    // the inline Get.
    m_bFull = true;
    if (!m_bReported) {
        m_bReported = true;
        Report("Render packet buffer overflow!", function, line);
    }
    return nullptr;
}

// Starts at the raw fill: 5 bytes taken at 32 leave the fill at 37, and the next aligned request
// starts at 48.
void* OrvoRenderPacketBuffer::Get(unsigned int size) {
    return take(m_nFill, size, "OrvoRenderPacketBuffer::Get", 103);
}

void* OrvoRenderPacket_Alloc(unsigned int size) {
    OrvoRenderPacketBuffer* buffer = OrvoRenderPacketBuffer::GetSingletonPtr();
    return buffer != nullptr ? buffer->Get(size) : nullptr;
}

void* OrvoRenderPacket_Alloc16(unsigned int size) {
    OrvoRenderPacketBuffer* buffer = OrvoRenderPacketBuffer::GetSingletonPtr();
    return buffer != nullptr ? buffer->Get(size, 16) : nullptr;
}
