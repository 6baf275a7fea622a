/*
 * Keeps vertex, index and pixel data in ordinary memory, so locking hands out a pointer straight
 * into the storage. Vertex and index buffers own a zero-filled block sized once in their
 * constructors, while a pixel buffer is a view of one face and level of a shared image. Sizes that
 * are too large leave a buffer without memory, and every access therefore tests the memory as well
 * as the requested range. The manager at the end creates these buffers and records the vertex and
 * index ones.
 */
#include "Backend/OrvoHeadlessBuffer.h"

#include <cstring>

#include "Common/OrvoAssert.h"

void OrvoHeadlessMemory::Allocate(unsigned int size) {
    if (size > kMaxBytes) {
        ORVO_REPORT("nSize <= kMaxBytes", "Buffer too large for the headless device; it gets no memory.");
        m_vecBytes.clear();
        return;
    }
    // Zeroing makes a read before the first write give defined contents.
    m_vecBytes.assign(size, 0);
}

namespace {

// A null destination, a range the memory does not hold or a length of zero copies nothing and
// reports nothing. Testing the length also keeps memcpy from being called with the pointer of an
// empty block.
void CopyOut(const OrvoHeadlessMemory& memory, unsigned int offset, unsigned int length, void* destination) {
    if (!destination || !memory.Holds(offset, length) || length == 0) return;
    std::memcpy(destination, memory.Data() + offset, length);
}

void CopyIn(OrvoHeadlessMemory& memory, unsigned int offset, unsigned int length, const void* source) {
    if (!source || !memory.Holds(offset, length) || length == 0) return;
    std::memcpy(memory.Data() + offset, source, length);
}

}  // namespace

// --- Vertex buffers --------------------------------------------------------------------------

OrvoHeadlessVertexBuffer::OrvoHeadlessVertexBuffer(unsigned int vertexSize, unsigned int numVertices,
                                                   USAGE usage, bool useShadowBuffer)
    : OrvoVertexBuffer(vertexSize, numVertices, usage, false, useShadowBuffer) {
    // A product that does not fit 32 bits would size the buffer wrongly: give it no memory.
    const unsigned long long size = static_cast<unsigned long long>(vertexSize) * numVertices;
    // A vertex size and count of 65536 each make 2 to the power of 32, which a 32-bit size cannot
    // hold, so the two values differ. Passing one byte more than the limit sends the case through
    // Allocate's own refusal and report.
    m_Memory.Allocate(size == m_nSizeInBytes ? m_nSizeInBytes : OrvoHeadlessMemory::kMaxBytes + 1u);
}

OrvoHeadlessVertexBuffer::~OrvoHeadlessVertexBuffer() = default;

void OrvoHeadlessVertexBuffer::Read(unsigned int offset, unsigned int length, void* destination) {
    // The range is checked under this method's name first; CopyOut then checks the memory itself,
    // which is empty if Allocate refused the size.
    if (!CheckRange(offset, length, "OrvoHeadlessVertexBuffer::Read")) return;
    CopyOut(m_Memory, offset, length, destination);
}

void OrvoHeadlessVertexBuffer::Write(unsigned int offset, unsigned int length, const void* source, bool) {
    if (!CheckRange(offset, length, "OrvoHeadlessVertexBuffer::Write")) return;
    CopyIn(m_Memory, offset, length, source);
}

// The lock mode makes no difference: the caller writes directly into the buffer's memory, so
// nothing has to be copied back on unlocking. Null means the range is not held or there is no
// memory.
void* OrvoHeadlessVertexBuffer::lockImpl(unsigned int offset, unsigned int length, LOCK) {
    if (!m_Memory.Holds(offset, length) || !m_Memory.Data()) return nullptr;
    return m_Memory.Data() + offset;
}

// --- Index buffers ---------------------------------------------------------------------------

OrvoHeadlessIndexBuffer::OrvoHeadlessIndexBuffer(FORMAT format, unsigned int numIndices, USAGE usage,
                                                 bool useShadowBuffer)
    : OrvoIndexBuffer(format, numIndices, usage, false, useShadowBuffer) {
    // The index size comes from the base class, which has derived it from the format by now. A
    // product too large for 32 bits is refused as for vertex buffers.
    const unsigned long long size = static_cast<unsigned long long>(m_nIndexSize) * numIndices;
    m_Memory.Allocate(size == m_nSizeInBytes ? m_nSizeInBytes : OrvoHeadlessMemory::kMaxBytes + 1u);
}

OrvoHeadlessIndexBuffer::~OrvoHeadlessIndexBuffer() = default;

void OrvoHeadlessIndexBuffer::Read(unsigned int offset, unsigned int length, void* destination) {
    if (!CheckRange(offset, length, "OrvoHeadlessIndexBuffer::Read")) return;
    CopyOut(m_Memory, offset, length, destination);
}

void OrvoHeadlessIndexBuffer::Write(unsigned int offset, unsigned int length, const void* source, bool) {
    if (!CheckRange(offset, length, "OrvoHeadlessIndexBuffer::Write")) return;
    CopyIn(m_Memory, offset, length, source);
}

void* OrvoHeadlessIndexBuffer::lockImpl(unsigned int offset, unsigned int length, LOCK) {
    if (!m_Memory.Holds(offset, length) || !m_Memory.Data()) return nullptr;
    return m_Memory.Data() + offset;
}

// --- Pixel buffers ---------------------------------------------------------------------------

OrvoHeadlessPixelBuffer::OrvoHeadlessPixelBuffer(const OrvoHeadlessImagePtr& image, unsigned int face,
                                                 unsigned int level, USAGE usage)
    : OrvoPixelBuffer(image->LevelWidth(level), image->LevelHeight(level), image->GetDepth(),
                      static_cast<ORVOPIXELFMT>(image->GetFormat()), usage, false, false),
      m_pImage(image),
      m_nFace(face),
      m_nLevel(level) {}

OrvoPixelBox OrvoHeadlessPixelBuffer::lockImpl(const OrvoBox<unsigned int>& box, LOCK mode) {
    // Kept for unlockImpl, which uses it to decide whether the image has changed.
    m_eLockMode = mode;
    const OrvoBox<unsigned int> whole(m_nWidth, m_nHeight, m_nDepth);
    uint8_t* data = m_pImage->Data(m_nFace, m_nLevel);
    // A box whose left lies past its right, or top past its bottom, is refused as well. The
    // refusal is a box with a null data pointer, which callers must test for.
    if (!data || !whole.Contains(box) || box.m_nLeft > box.m_nRight || box.m_nTop > box.m_nBottom) {
        ORVO_REPORT("box inside the surface", "Cannot lock a box outside the pixel buffer.");
        return OrvoPixelBox(box, m_eFormat, nullptr);
    }
    OrvoPixelBox result(box, m_eFormat, nullptr);
    // The pitches are those of the whole level, not of the box, so stepping by them from row to
    // row passes over the pixels beside the box.
    result.m_nRowPitch = m_pImage->RowPitch(m_nLevel);
    result.m_nSlicePitch = m_pImage->SlicePitch(m_nLevel);
    size_t offset = static_cast<size_t>(box.m_nFront) * result.m_nSlicePitch;
    // In DXT1 a box at left 8, top 4 starts one row pitch plus 2 * 8 bytes in; a left edge of 6 is
    // rounded down to the block at 4. With four-byte pixels, left 10 and top 3 give three row
    // pitches plus 40 bytes.
    if (OrvoRaster::IsBlockFormat(m_eFormat)) {
        // Block formats are addressed by 4 x 4 blocks.
        offset += static_cast<size_t>(box.m_nTop / 4) * result.m_nRowPitch +
                  static_cast<size_t>(box.m_nLeft / 4) * (m_eFormat == ORVOPF_DXT1 ? 8 : 16);
    } else {
        offset += static_cast<size_t>(box.m_nTop) * result.m_nRowPitch +
                  static_cast<size_t>(box.m_nLeft) * OrvoRaster::PixelSize(m_eFormat);
    }
    result.m_pData = data + offset;
    return result;
}

void OrvoHeadlessPixelBuffer::unlockImpl() {
    // Any lock that could have written marks this face and level as changed, whether or not the
    // pixels really differ.
    if (m_eLockMode != LOCK_READ_ONLY) m_pImage->MarkChanged(m_nFace, m_nLevel);
}

// --- Manager ---------------------------------------------------------------------------------

OrvoHeadlessBufferManager::~OrvoHeadlessBufferManager() = default;

OrvoVertexBufferPtr OrvoHeadlessBufferManager::CreateVertexBuffer(unsigned int vertexSize,
                                                                  unsigned int numVertices,
                                                                  OrvoBuffer::USAGE usage,
                                                                  bool useShadowBuffer) {
    OrvoHeadlessVertexBuffer* buffer =
        new OrvoHeadlessVertexBuffer(vertexSize, numVertices, usage, useShadowBuffer);
    // The set is given the plain pointer, while the caller receives the smart pointer made from
    // it.
    m_setVertexBuffers.insert(buffer);
    return OrvoVertexBufferPtr(buffer);
}

OrvoIndexBufferPtr OrvoHeadlessBufferManager::CreateIndexBuffer(OrvoIndexBuffer::FORMAT format,
                                                                unsigned int numIndices,
                                                                OrvoBuffer::USAGE usage,
                                                                bool useShadowBuffer) {
    OrvoHeadlessIndexBuffer* buffer = new OrvoHeadlessIndexBuffer(format, numIndices, usage, useShadowBuffer);
    m_setIndexBuffers.insert(buffer);
    return OrvoIndexBufferPtr(buffer);
}

// Unlike the buffers, a declaration is returned as a plain pointer and not recorded here, so the
// caller must hand it back to DestroyVertexDeclaration.
OrvoVertexDeclaration* OrvoHeadlessBufferManager::CreateVertexDeclaration() {
    return new OrvoHeadlessVertexDeclaration();
}

void OrvoHeadlessBufferManager::DestroyVertexDeclaration(OrvoVertexDeclaration* declaration) {
    delete declaration;
}
