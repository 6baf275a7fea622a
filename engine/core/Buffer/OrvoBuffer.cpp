/*
 * Locks, fills and copies vertex and index buffers, keeps software versions of them in system
 * memory, and builds two shared index lists. Constructors work out the byte size first and then,
 * if asked, a software buffer to act as shadow. Lock hands out the shadow's memory when there is
 * one, and Unlock sends the changed range to the device through lockImpl and unlockImpl; without a
 * shadow those two hooks serve the lock directly. CheckRange tests against m_nSizeInBytes, so that
 * size has to be set before the first lock.
 */
#include "Buffer/OrvoBuffer.h"

#include <cstdint>
#include <cstring>

#include "Archive/OrvoReport.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Common/OrvoHeap.h"

namespace {

// element size x count, or 0 (reported) when the product does not fit the 32-bit size.
unsigned int CheckedSize(unsigned int elementSize, unsigned int count, const char* function) {
    // Widening one factor first keeps the product from wrapping: 32 x 100,000,000 gives
    // 3,200,000,000, which is over 2,147,483,647 and returns 0.
    const uint64_t size = uint64_t(elementSize) * count;
    if (size > 0x7FFFFFFFull) {
        ORVO_FILE_REPORT("nSize <= 0x7FFFFFFF", "Buffer size overflows: the buffer is made empty.", function);
        return 0;
    }
    return unsigned(size);
}

}  // namespace

// Leaves the size at 0 and the shadow null for the derived constructor to set. With a shadow,
// usage 1 (static) becomes 5 and 2 (dynamic) becomes 6, which adds the write-only bit;
// USAGE_SOFTWARE stays as it is.
OrvoBuffer::OrvoBuffer(USAGE usage, bool systemMemory, bool useShadowBuffer)
    : m_nSizeInBytes(0),
      m_eUsage(usage),
      m_bIsLocked(false),
      m_nLockStart(0),
      m_nLockSize(0),
      m_bSystemMemory(systemMemory),
      m_bUseShadowBuffer(useShadowBuffer),
      m_bShadowUpdated(false),
      m_pShadowBuffer(nullptr) {
    // With a shadow the device buffer is only written; reads go to the shadow.
    if (useShadowBuffer && usage == USAGE_STATIC)
        m_eUsage = USAGE_STATIC_WRITE_ONLY;
    else if (useShadowBuffer && usage == USAGE_DYNAMIC)
        m_eUsage = USAGE_DYNAMIC_WRITE_ONLY;
}

// A lock through the shadow sets the shadow's flag and not m_bIsLocked, so both have to be asked.
bool OrvoBuffer::IsLocked() const {
    return m_bIsLocked || (m_bUseShadowBuffer && m_pShadowBuffer != nullptr && m_pShadowBuffer->IsLocked());
}

// The length is compared with the room left after the offset because a sum could wrap: in a
// 100-byte buffer, offset 4 with length 0xFFFFFFFE would add up to 2, but here it is held against
// 96 and refused. An empty range at the very end passes.
bool OrvoBuffer::CheckRange(unsigned int offset, unsigned int length, const char* function) const {
    if (offset <= m_nSizeInBytes && length <= m_nSizeInBytes - offset) return true;
    ORVO_FILE_REPORT("nOffset + nLength <= m_nSizeInBytes", "Buffer range lies outside the buffer!",
                     function);
    return false;
}

// A range outside the buffer returns null before any state changes, so it needs no Unlock. A null
// from this buffer's own lockImpl still leaves it marked as locked. The range is remembered
// because updateFromShadow copies just that part.
void* OrvoBuffer::Lock(unsigned int offset, unsigned int length, LOCK mode) {
    if (!CheckRange(offset, length, "OrvoBuffer::Lock")) return nullptr;
    if (!IsLocked() && !m_bUseShadowBuffer) {
        void* p = lockImpl(offset, length, mode);
        m_bIsLocked = true;
        m_nLockStart = offset;
        m_nLockSize = length;
        return p;
    }
    if (IsLocked())
        ORVO_FILE_REPORT("!IsLocked()", "Cannot lock this buffer, it is already locked!", "OrvoBuffer::Lock");
    void* p;
    if (m_bUseShadowBuffer && m_pShadowBuffer != nullptr) {
        // Any mode but read-only counts as a change, which Unlock then has to send to the device.
        if (mode != LOCK_READ_ONLY) m_bShadowUpdated = true;
        p = m_pShadowBuffer->Lock(offset, length, mode);
    } else {
        p = lockImpl(offset, length, mode);
        m_bIsLocked = true;
    }
    m_nLockStart = offset;
    m_nLockSize = length;
    return p;
}

void OrvoBuffer::Unlock() {
    const bool shadowLocked = m_bUseShadowBuffer && m_pShadowBuffer != nullptr && m_pShadowBuffer->IsLocked();
    if (!m_bIsLocked && !shadowLocked) {
        ORVO_FILE_REPORT("IsLocked()", "Cannot unlock this buffer, it is not locked!", "OrvoBuffer::Unlock");
    }
    if (shadowLocked) {
        // The shadow's lock ends before the update, which reaches the same bytes again through
        // lockImpl. This path of Lock never sets m_bIsLocked, so there is no flag to clear before
        // returning.
        m_pShadowBuffer->Unlock();
        updateFromShadow();
        return;
    }
    unlockImpl();
    m_bIsLocked = false;
}

// Does nothing after a read-only lock. It calls lockImpl on both sides because Lock on this buffer
// would lead back to the shadow.
void OrvoBuffer::updateFromShadow() {
    if (!m_bUseShadowBuffer || m_pShadowBuffer == nullptr || !m_bShadowUpdated) return;
    const void* source = m_pShadowBuffer->lockImpl(m_nLockStart, m_nLockSize, LOCK_READ_ONLY);
    // Discarding is right only when all bytes are rewritten. Locking 256 bytes of a 256-byte
    // buffer discards; locking 64 bytes at offset 128 must not, or the other 192 bytes would be
    // lost.
    const bool whole = m_nLockStart == 0 && m_nLockSize == m_nSizeInBytes;
    void* destination = lockImpl(m_nLockStart, m_nLockSize, whole ? LOCK_DISCARD : LOCK_NORMAL);
    if (source != nullptr && destination != nullptr && m_nLockSize != 0) {
        std::memcpy(destination, source, m_nLockSize);
    }
    unlockImpl();
    m_pShadowBuffer->unlockImpl();
    m_bShadowUpdated = false;
}

// Both ranges are checked before the source is locked, so a refused copy leaves no lock behind.
void OrvoBuffer::Copy(OrvoBuffer& source, unsigned int sourceOffset, unsigned int destinationOffset,
                      unsigned int length, bool discard) {
    if (!source.CheckRange(sourceOffset, length, "OrvoBuffer::Copy") ||
        !CheckRange(destinationOffset, length, "OrvoBuffer::Copy")) {
        return;
    }
    // Usage 5 has the write-only bit (5 & 4 is 4) and gets LOCK_NORMAL; usage 1 does not and gets
    // LOCK_READ_ONLY.
    const LOCK mode = (source.GetUsage() & USAGE_WRITE_ONLY) != 0 ? LOCK_NORMAL : LOCK_READ_ONLY;
    const void* data = source.Lock(sourceOffset, length, mode);
    if (data != nullptr) Write(destinationOffset, length, data, discard);
    source.Unlock();
}

// ---------------------------------------------------------------------------------------------
// Vertex and index buffers

OrvoVertexBuffer::OrvoVertexBuffer(unsigned int vertexSize, unsigned int numVertices, USAGE usage,
                                   bool systemMemory, bool useShadowBuffer)
    : OrvoBuffer(usage, systemMemory, useShadowBuffer),
      m_nVertexSize(vertexSize),
      m_nNumVertices(numVertices) {
    m_nSizeInBytes = CheckedSize(vertexSize, numVertices, "OrvoVertexBuffer::OrvoVertexBuffer");
    // Size 0 from two non-zero factors means an overflow, so the count is zeroed to match. This
    // has to come before the shadow is made, which takes its count from here.
    if (m_nSizeInBytes == 0 && vertexSize != 0 && numVertices != 0) m_nNumVertices = 0;
    if (useShadowBuffer)
        m_pShadowBuffer = new OrvoSoftwareVertexBuffer(m_nVertexSize, m_nNumVertices, USAGE_DYNAMIC);
}

OrvoVertexBuffer::~OrvoVertexBuffer() {
    if (OrvoBufferManager* manager = OrvoBufferManager::GetSingletonPtr()) manager->releaseVertexBuffer(this);
    delete m_pShadowBuffer;
    m_pShadowBuffer = nullptr;
}

// Usage 0 means "as this buffer", including a write-only bit added by the constructor. The copy
// has no shadow, and the result is null when there is no manager or it creates nothing.
OrvoVertexBufferPtr OrvoVertexBuffer::Clone(USAGE usage) {
    OrvoBufferManager* manager = OrvoBufferManager::GetSingletonPtr();
    if (manager == nullptr) return OrvoVertexBufferPtr();
    if (usage == 0) usage = m_eUsage;
    OrvoVertexBufferPtr copy = manager->CreateVertexBuffer(m_nVertexSize, m_nNumVertices, usage, false);
    if (!copy.IsNull()) copy->Copy(*this, 0, 0, m_nSizeInBytes, true);
    return copy;
}

OrvoIndexBuffer::OrvoIndexBuffer(FORMAT format, unsigned int numIndices, USAGE usage, bool systemMemory,
                                 bool useShadowBuffer)
    : OrvoBuffer(usage, systemMemory, useShadowBuffer),
      m_eFormat(format),
      m_nNumIndices(numIndices),
      m_nIndexSize(format == FMT_INDEX16 ? 2 : 4) {
    m_nSizeInBytes = CheckedSize(m_nIndexSize, numIndices, "OrvoIndexBuffer::OrvoIndexBuffer");
    if (m_nSizeInBytes == 0) m_nNumIndices = 0;
    if (useShadowBuffer)
        m_pShadowBuffer = new OrvoSoftwareIndexBuffer(m_eFormat, m_nNumIndices, USAGE_DYNAMIC);
}

OrvoIndexBuffer::~OrvoIndexBuffer() {
    if (OrvoBufferManager* manager = OrvoBufferManager::GetSingletonPtr()) manager->releaseIndexBuffer(this);
    delete m_pShadowBuffer;
    m_pShadowBuffer = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Software buffers

OrvoSoftwareVertexBuffer::OrvoSoftwareVertexBuffer(unsigned int vertexSize, unsigned int numVertices,
                                                   USAGE usage)
    : OrvoVertexBuffer(vertexSize, numVertices, usage, true, false), m_pData(nullptr) {
    if (m_nSizeInBytes != 0) m_pData = static_cast<unsigned char*>(OrvoMem_Alloc16(int(m_nSizeInBytes)));
    // If the allocation fails, size 0 makes CheckRange refuse ranges that are not empty, which
    // keeps Read and Write away from a null m_pData. The vertex count is not changed.
    if (m_pData == nullptr) m_nSizeInBytes = 0;
}

OrvoSoftwareVertexBuffer::~OrvoSoftwareVertexBuffer() {
    if (m_pData != nullptr) OrvoMem_Free16(m_pData);
}

// Gives the address of the data itself, so the mode makes no difference. The lock is a flag, not a
// count: one Unlock ends any number of locks.
void* OrvoSoftwareVertexBuffer::Lock(unsigned int offset, unsigned int length, LOCK) {
    if (!CheckRange(offset, length, "OrvoSoftwareVertexBuffer::Lock")) return nullptr;
    m_bIsLocked = true;
    return m_pData != nullptr ? m_pData + offset : nullptr;
}

void OrvoSoftwareVertexBuffer::Unlock() {
    m_bIsLocked = false;
}

void OrvoSoftwareVertexBuffer::Read(unsigned int offset, unsigned int length, void* destination) {
    if (length == 0 || !CheckRange(offset, length, "OrvoSoftwareVertexBuffer::Read")) return;
    std::memcpy(destination, m_pData + offset, length);
}

void OrvoSoftwareVertexBuffer::Write(unsigned int offset, unsigned int length, const void* source, bool) {
    if (length == 0 || !CheckRange(offset, length, "OrvoSoftwareVertexBuffer::Write")) return;
    std::memcpy(m_pData + offset, source, length);
}

// Same address as Lock, but m_bIsLocked is left alone; updateFromShadow relies on this after the
// shadow has been unlocked.
void* OrvoSoftwareVertexBuffer::lockImpl(unsigned int offset, unsigned int length, LOCK) {
    if (!CheckRange(offset, length, "OrvoSoftwareVertexBuffer::lockImpl")) return nullptr;
    return m_pData != nullptr ? m_pData + offset : nullptr;
}

OrvoSoftwareIndexBuffer::OrvoSoftwareIndexBuffer(FORMAT format, unsigned int numIndices, USAGE usage)
    : OrvoIndexBuffer(format, numIndices, usage, true, false), m_pData(nullptr) {
    if (m_nSizeInBytes != 0) m_pData = static_cast<unsigned char*>(OrvoMem_Alloc(int(m_nSizeInBytes)));
    if (m_pData == nullptr) m_nSizeInBytes = 0;
}

OrvoSoftwareIndexBuffer::~OrvoSoftwareIndexBuffer() {
    if (m_pData != nullptr) OrvoMem_Free(m_pData);
}

void* OrvoSoftwareIndexBuffer::Lock(unsigned int offset, unsigned int length, LOCK) {
    if (!CheckRange(offset, length, "OrvoSoftwareIndexBuffer::Lock")) return nullptr;
    m_bIsLocked = true;
    return m_pData != nullptr ? m_pData + offset : nullptr;
}

void OrvoSoftwareIndexBuffer::Unlock() {
    m_bIsLocked = false;
}

void OrvoSoftwareIndexBuffer::Read(unsigned int offset, unsigned int length, void* destination) {
    // The empty case comes first because an empty buffer has a null m_pData, which memcpy must not
    // be given even for 0 bytes.
    if (length == 0 || !CheckRange(offset, length, "OrvoSoftwareIndexBuffer::Read")) return;
    std::memcpy(destination, m_pData + offset, length);
}

void OrvoSoftwareIndexBuffer::Write(unsigned int offset, unsigned int length, const void* source, bool) {
    if (length == 0 || !CheckRange(offset, length, "OrvoSoftwareIndexBuffer::Write")) return;
    std::memcpy(m_pData + offset, source, length);
}

void* OrvoSoftwareIndexBuffer::lockImpl(unsigned int offset, unsigned int length, LOCK) {
    if (!CheckRange(offset, length, "OrvoSoftwareIndexBuffer::lockImpl")) return nullptr;
    return m_pData != nullptr ? m_pData + offset : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Buffer manager

OrvoBufferManager::OrvoBufferManager() {}

// Letting go of the shared index buffers can run their destructors, which may call
// releaseIndexBuffer, so the index set must still exist then. Clearing the sets deletes no buffer,
// as they hold plain pointers.
OrvoBufferManager::~OrvoBufferManager() {
    m_setVertexBuffers.clear();
    m_pSeqRectListIndexBuffer.SetNull();
    m_pSeqTriStripIndexBuffer.SetNull();
    m_setIndexBuffers.clear();
}

OrvoVertexBufferBinding* OrvoBufferManager::CreateVertexBufferBinding() {
    return new OrvoVertexBufferBinding();
}

void OrvoBufferManager::DestroyVertexBufferBinding(OrvoVertexBufferBinding* binding) {
    delete binding;
}

// Built on the first call and then reused; if creation fails, the pointer stays null and the next
// call tries again. The 16383 quads use vertices 0 to 65531, which fit in 16 bits.
const OrvoIndexBufferPtr& OrvoBufferManager::GetSeqRectListIndexBuffer() {
    if (m_pSeqRectListIndexBuffer.IsNull()) {
        const unsigned int quads = 16383;
        m_pSeqRectListIndexBuffer = CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX16, quads * 6,
                                                      OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        if (!m_pSeqRectListIndexBuffer.IsNull()) {
            uint16_t* index =
                static_cast<uint16_t*>(m_pSeqRectListIndexBuffer->Lock(OrvoBuffer::LOCK_DISCARD));
            if (index != nullptr) {
                for (unsigned int q = 0; q < quads; ++q) {
                    // Quad 1 starts at vertex 4 and gets 4, 5, 6 and 6, 5, 7. The triangles run
                    // along their common edge in opposite directions, so both wind the same way.
                    const uint16_t v = uint16_t(4 * q);
                    index[6 * q + 0] = v;
                    index[6 * q + 1] = uint16_t(v + 1);
                    index[6 * q + 2] = uint16_t(v + 2);
                    index[6 * q + 3] = uint16_t(v + 2);
                    index[6 * q + 4] = uint16_t(v + 1);
                    index[6 * q + 5] = uint16_t(v + 3);
                }
            }
            m_pSeqRectListIndexBuffer->Unlock();
        }
    }
    return m_pSeqRectListIndexBuffer;
}

const OrvoIndexBufferPtr& OrvoBufferManager::GetSeqTriStripIndexBuffer() {
    if (m_pSeqTriStripIndexBuffer.IsNull()) {
        // The last index is 65534, so 0xFFFF, the usual strip-restart value for 16-bit indices,
        // does not occur.
        const unsigned int count = 65535;
        m_pSeqTriStripIndexBuffer = CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX16, count,
                                                      OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        if (!m_pSeqTriStripIndexBuffer.IsNull()) {
            uint16_t* index =
                static_cast<uint16_t*>(m_pSeqTriStripIndexBuffer->Lock(OrvoBuffer::LOCK_DISCARD));
            if (index != nullptr) {
                for (unsigned int i = 0; i < count; ++i) index[i] = uint16_t(i);
            }
            m_pSeqTriStripIndexBuffer->Unlock();
        }
    }
    return m_pSeqTriStripIndexBuffer;
}
