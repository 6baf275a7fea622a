/*
 * Keeps vertex and index data in main memory and copies it to OpenGL buffer objects when Sync is
 * called. Reads, writes and locks work on the memory copy; a write, or the end of a writing lock,
 * calls MarkChanged, which widens one dirty range and raises a generation number. Sync sends that
 * range, or the whole copy under a new name when the open device is not the one that made the old
 * name. The generation also tells GetMaxIndex when its remembered result is stale. Sync and the
 * store's destructor make OpenGL calls, and both look at OrvoGLDevice::OpenSerial first.
 */
#include "GL/OrvoGLBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "Common/OrvoAssert.h"
#include "GL/OrvoGLDevice.h"

// --- Store -----------------------------------------------------------------------------------

namespace {
uint64_t g_nDeletedBuffers = 0;
}  // namespace

// The serial is compared because a later device may have given the same number to a buffer of its
// own, which this must not delete.
OrvoGLBufferStore::~OrvoGLBufferStore() {
    // A buffer the host keeps past its back end has lost its name with the context.
    if (m_nName && m_nSerial == OrvoGLDevice::OpenSerial()) {
        // The host may free it after the window the context was on went away.
        OrvoGLDevice::EnsureOpenDeviceCurrent();
        glDeleteBuffers(1, &m_nName);
        ++g_nDeletedBuffers;
    }
}

uint64_t OrvoGLBufferStore::DeleteCount() {
    return g_nDeletedBuffers;
}

// The size comes in 64 bits so that one too large for unsigned int arrives whole and is refused
// here. Size 0 leaves the store empty: Data is then null and Sync returns 0.
void OrvoGLBufferStore::Allocate(unsigned long long size, bool dynamic) {
    m_bDynamic = dynamic;
    if (size > kMaxBytes) {
        ORVO_REPORT("nSize <= kMaxBytes", "Buffer too large for the OpenGL device; it gets no memory.");
        m_vecBytes.clear();
        return;
    }
    m_vecBytes.assign(static_cast<size_t>(size), 0);
    MarkChanged(0, Size());
}

// Keeps a single range, not a list: after (16, 8) and (64, 16) it runs from 16 to 80, so the
// untouched bytes between are sent too. Equal ends mean that nothing waits. A length of 0 raises
// the generation but leaves the range alone.
void OrvoGLBufferStore::MarkChanged(unsigned int offset, unsigned int length) {
    ++m_nGeneration;
    if (length == 0) return;
    if (m_nDirtyBegin == m_nDirtyEnd) {
        m_nDirtyBegin = offset;
        m_nDirtyEnd = offset + length;
        return;
    }
    m_nDirtyBegin = std::min(m_nDirtyBegin, offset);
    m_nDirtyEnd = std::max(m_nDirtyEnd, offset + length);
}

unsigned int OrvoGLBufferStore::Sync(unsigned int target, bool& bound) {
    bound = false;
    if (m_vecBytes.empty()) return 0;
    const uint64_t serial = OrvoGLDevice::OpenSerial();
    if (!serial) return 0;
    // A name from an earlier device is dropped without deleting it, since it went with its
    // context; the memory copy can fill the new one in full.
    if (!m_nName || m_nSerial != serial) {
        glGenBuffers(1, &m_nName);
        m_nSerial = serial;
        glBindBuffer(target, m_nName);
        bound = true;
        glBufferData(target, GLsizeiptr(m_vecBytes.size()), m_vecBytes.data(),
                     m_bDynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        // The whole copy has just been sent, which settles every range marked before the buffer
        // object existed.
        m_nDirtyBegin = m_nDirtyEnd = 0;
        return m_nName;
    }
    if (m_nDirtyBegin != m_nDirtyEnd) {
        glBindBuffer(target, m_nName);
        bound = true;
        if (m_nDirtyBegin == 0 && m_nDirtyEnd >= Size())
            // Everything is new: the card may keep drawing from the old copy meanwhile.
            glBufferData(target, GLsizeiptr(m_vecBytes.size()), m_vecBytes.data(),
                         m_bDynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        else
            glBufferSubData(target, GLintptr(m_nDirtyBegin), GLsizeiptr(m_nDirtyEnd - m_nDirtyBegin),
                            m_vecBytes.data() + m_nDirtyBegin);
        m_nDirtyBegin = m_nDirtyEnd = 0;
    }
    return m_nName;
}

namespace {

bool IsDynamic(OrvoBuffer::USAGE usage) {
    return (usage & OrvoBuffer::USAGE_DYNAMIC) != 0;
}

// Does nothing for a null destination, a zero length, a range outside the store or a store without
// memory; the destination then keeps what it had.
void CopyOut(const OrvoGLBufferStore& store, unsigned int offset, unsigned int length, void* destination) {
    if (!destination || length == 0 || !store.Holds(offset, length) || !store.Data()) return;
    std::memcpy(destination, store.Data() + offset, length);
}

// Has to mark the range after copying, or the new bytes would stay in memory and the next Sync
// would not send them.
void CopyIn(OrvoGLBufferStore& store, unsigned int offset, unsigned int length, const void* source) {
    if (!source || length == 0 || !store.Holds(offset, length) || !store.Data()) return;
    std::memcpy(store.Data() + offset, source, length);
    store.MarkChanged(offset, length);
}

}  // namespace

// --- Vertex buffers --------------------------------------------------------------------------

OrvoGLVertexBuffer::OrvoGLVertexBuffer(unsigned int vertexSize, unsigned int numVertices, USAGE usage,
                                       bool useShadowBuffer)
    : OrvoVertexBuffer(vertexSize, numVertices, usage, false, useShadowBuffer) {
    // A product that does not fit 32 bits would size the buffer wrongly: give it no memory.
    const unsigned long long size = static_cast<unsigned long long>(vertexSize) * numVertices;
    // 65536 vertices of 65536 bytes make 4294967296, which no 32-bit size can equal. The store is
    // then asked for kMaxBytes + 1, 268435457, which Allocate refuses with a report.
    m_Store.Allocate(size == m_nSizeInBytes ? m_nSizeInBytes : OrvoGLBufferStore::kMaxBytes + 1ull,
                     IsDynamic(usage));
}

OrvoGLVertexBuffer::~OrvoGLVertexBuffer() = default;

void OrvoGLVertexBuffer::Read(unsigned int offset, unsigned int length, void* destination) {
    if (!CheckRange(offset, length, "OrvoGLVertexBuffer::Read")) return;
    CopyOut(m_Store, offset, length, destination);
}

// The discard flag matters to the shadow alone: the store copies the given range and keeps its
// other bytes either way.
void OrvoGLVertexBuffer::Write(unsigned int offset, unsigned int length, const void* source, bool discard) {
    if (!CheckRange(offset, length, "OrvoGLVertexBuffer::Write")) return;
    CopyIn(m_Store, offset, length, source);
    // The shadow holds what a later lock hands out: it must hold this too.
    if (m_bUseShadowBuffer && m_pShadowBuffer) m_pShadowBuffer->Write(offset, length, source, discard);
}

// The pointer leads into the store itself, so what the caller writes is in the memory copy at
// once. Range and mode are remembered because unlockImpl takes no arguments and needs them.
void* OrvoGLVertexBuffer::lockImpl(unsigned int offset, unsigned int length, LOCK mode) {
    if (!m_Store.Holds(offset, length) || !m_Store.Data()) return nullptr;
    m_nLockOffset = offset;
    m_nLockLength = length;
    m_eLockMode = mode;
    return m_Store.Data() + offset;
}

// A read-only lock marks nothing, which spares an upload. For the other modes the whole locked
// range counts as changed, however little of it was written.
void OrvoGLVertexBuffer::unlockImpl() {
    if (m_eLockMode != LOCK_READ_ONLY) m_Store.MarkChanged(m_nLockOffset, m_nLockLength);
    m_eLockMode = LOCK_NORMAL;
}

// --- Index buffers ---------------------------------------------------------------------------

OrvoGLIndexBuffer::OrvoGLIndexBuffer(FORMAT format, unsigned int numIndices, USAGE usage,
                                     bool useShadowBuffer)
    : OrvoIndexBuffer(format, numIndices, usage, false, useShadowBuffer) {
    // The same overflow test as for vertices: 1073741824 indices of 4 bytes would make 4294967296
    // bytes.
    const unsigned long long size = static_cast<unsigned long long>(m_nIndexSize) * numIndices;
    m_Store.Allocate(size == m_nSizeInBytes ? m_nSizeInBytes : OrvoGLBufferStore::kMaxBytes + 1ull,
                     IsDynamic(usage));
}

OrvoGLIndexBuffer::~OrvoGLIndexBuffer() = default;

void OrvoGLIndexBuffer::Read(unsigned int offset, unsigned int length, void* destination) {
    if (!CheckRange(offset, length, "OrvoGLIndexBuffer::Read")) return;
    CopyOut(m_Store, offset, length, destination);
}

void OrvoGLIndexBuffer::Write(unsigned int offset, unsigned int length, const void* source, bool discard) {
    if (!CheckRange(offset, length, "OrvoGLIndexBuffer::Write")) return;
    CopyIn(m_Store, offset, length, source);
    // The shadow holds what a later lock hands out: it must hold this too.
    if (m_bUseShadowBuffer && m_pShadowBuffer) m_pShadowBuffer->Write(offset, length, source, discard);
}

void* OrvoGLIndexBuffer::lockImpl(unsigned int offset, unsigned int length, LOCK mode) {
    if (!m_Store.Holds(offset, length) || !m_Store.Data()) return nullptr;
    m_nLockOffset = offset;
    m_nLockLength = length;
    m_eLockMode = mode;
    return m_Store.Data() + offset;
}

// Marking also raises the generation, so the next GetMaxIndex scans again after a writing lock.
void OrvoGLIndexBuffer::unlockImpl() {
    if (m_eLockMode != LOCK_READ_ONLY) m_Store.MarkChanged(m_nLockOffset, m_nLockLength);
    m_eLockMode = LOCK_NORMAL;
}

// Scans once per generation. The remembered generation starts at 0 and the store's at 1, so the
// first call does scan. Without memory the loop does not run and the result is 0, the same as for
// a buffer full of zeros.
uint32_t OrvoGLIndexBuffer::GetMaxIndex() {
    if (m_nMaxGeneration == m_Store.GetGeneration()) return m_nMaxIndex;
    uint32_t high = 0;
    const unsigned char* p = m_Store.Data();
    const size_t n = p ? m_Store.Size() / m_nIndexSize : 0;
    for (size_t i = 0; i < n; ++i) {
        uint32_t v;
        if (m_nIndexSize == 2) {
            uint16_t s;
            // Copying the bytes out avoids reading them through a cast pointer, which would assume
            // alignment and type.
            std::memcpy(&s, p + 2 * i, 2);
            v = s;
        } else {
            std::memcpy(&v, p + 4 * i, 4);
        }
        high = std::max(high, v);
    }
    m_nMaxIndex = high;
    m_nMaxGeneration = m_Store.GetGeneration();
    return high;
}

// --- Manager ---------------------------------------------------------------------------------

OrvoGLBufferManager::~OrvoGLBufferManager() = default;

OrvoVertexBufferPtr OrvoGLBufferManager::CreateVertexBuffer(unsigned int vertexSize, unsigned int numVertices,
                                                            OrvoBuffer::USAGE usage, bool useShadowBuffer) {
    OrvoGLVertexBuffer* buffer = new OrvoGLVertexBuffer(vertexSize, numVertices, usage, useShadowBuffer);
    m_setVertexBuffers.insert(buffer);
    return OrvoVertexBufferPtr(buffer);
}

OrvoIndexBufferPtr OrvoGLBufferManager::CreateIndexBuffer(OrvoIndexBuffer::FORMAT format,
                                                          unsigned int numIndices, OrvoBuffer::USAGE usage,
                                                          bool useShadowBuffer) {
    OrvoGLIndexBuffer* buffer = new OrvoGLIndexBuffer(format, numIndices, usage, useShadowBuffer);
    m_setIndexBuffers.insert(buffer);
    return OrvoIndexBufferPtr(buffer);
}

// The declaration is not recorded here, so whoever asked for it hands it back to
// DestroyVertexDeclaration, which deletes it.
OrvoVertexDeclaration* OrvoGLBufferManager::CreateVertexDeclaration() {
    return new OrvoGLVertexDeclaration();
}

void OrvoGLBufferManager::DestroyVertexDeclaration(OrvoVertexDeclaration* declaration) {
    delete declaration;
}
