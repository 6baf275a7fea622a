#pragma once

// The OpenGL back end's buffers. Each keeps its bytes in memory, as a managed device buffer
// does, and an OpenGL buffer object that a draw brings up to date with what was written since:
// locks hand out the memory copy, reads never touch the card, and the draw can check indices
// before the card sees them. Shadowed buffers work through the engine's shadow copy on top.

#include <cstdint>
#include <vector>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"

class OrvoGLBufferStore {
public:
    static const unsigned int kMaxBytes = 256u << 20;

    OrvoGLBufferStore() = default;
    ~OrvoGLBufferStore();
    OrvoGLBufferStore(const OrvoGLBufferStore&) = delete;
    OrvoGLBufferStore& operator=(const OrvoGLBufferStore&) = delete;

    // Sizes past the limit, or that overflowed, get no memory: locks give null, reads and
    // writes do nothing, draws draw nothing.
    void Allocate(unsigned long long size, bool dynamic);
    unsigned char* Data() { return m_vecBytes.empty() ? nullptr : m_vecBytes.data(); }
    const unsigned char* Data() const { return m_vecBytes.empty() ? nullptr : m_vecBytes.data(); }
    unsigned int Size() const { return static_cast<unsigned int>(m_vecBytes.size()); }
    bool Holds(unsigned int offset, unsigned int length) const {
        return offset <= Size() && length <= Size() - offset;
    }
    void MarkChanged(unsigned int offset, unsigned int length);
    // Counts changes, so what is derived from the bytes (the largest index) knows it is stale.
    uint64_t GetGeneration() const { return m_nGeneration; }

    // The buffer object, holding every byte written; 0 without memory. It is bound to `target`
    // when it had to be made or written (`bound` then says so), else left as it was. Needs the
    // device's context current.
    unsigned int Sync(unsigned int target, bool& bound);
    // Counts the buffer objects deleted so far: a name bound before may since name another.
    static uint64_t DeleteCount();

private:
    std::vector<unsigned char> m_vecBytes;
    unsigned int m_nName = 0;
    uint64_t m_nSerial = 0;  // the device that made the name
    bool m_bDynamic = false;
    unsigned int m_nDirtyBegin = 0;
    unsigned int m_nDirtyEnd = 0;
    uint64_t m_nGeneration = 1;
};

class OrvoGLVertexBuffer : public OrvoVertexBuffer {
public:
    OrvoGLVertexBuffer(unsigned int vertexSize, unsigned int numVertices, USAGE usage, bool useShadowBuffer);
    ~OrvoGLVertexBuffer() override;

    void Read(unsigned int offset, unsigned int length, void* destination) override;
    void Write(unsigned int offset, unsigned int length, const void* source, bool discard) override;
    OrvoGLBufferStore& GetStore() { return m_Store; }

protected:
    void* lockImpl(unsigned int offset, unsigned int length, LOCK mode) override;
    void unlockImpl() override;

private:
    OrvoGLBufferStore m_Store;
    unsigned int m_nLockOffset = 0, m_nLockLength = 0;
    LOCK m_eLockMode = LOCK_NORMAL;
};

class OrvoGLIndexBuffer : public OrvoIndexBuffer {
public:
    OrvoGLIndexBuffer(FORMAT format, unsigned int numIndices, USAGE usage, bool useShadowBuffer);
    ~OrvoGLIndexBuffer() override;

    void Read(unsigned int offset, unsigned int length, void* destination) override;
    void Write(unsigned int offset, unsigned int length, const void* source, bool discard) override;
    OrvoGLBufferStore& GetStore() { return m_Store; }
    // The largest index the buffer holds (worked out again after a change).
    uint32_t GetMaxIndex();

protected:
    void* lockImpl(unsigned int offset, unsigned int length, LOCK mode) override;
    void unlockImpl() override;

private:
    OrvoGLBufferStore m_Store;
    unsigned int m_nLockOffset = 0, m_nLockLength = 0;
    LOCK m_eLockMode = LOCK_NORMAL;
    uint64_t m_nMaxGeneration = 0;
    uint32_t m_nMaxIndex = 0;
};

class OrvoGLVertexDeclaration : public OrvoVertexDeclaration {};

class OrvoGLBufferManager : public OrvoBufferManager {
public:
    OrvoGLBufferManager() = default;
    ~OrvoGLBufferManager() override;

    OrvoVertexBufferPtr CreateVertexBuffer(unsigned int vertexSize, unsigned int numVertices,
                                           OrvoBuffer::USAGE usage, bool useShadowBuffer) override;
    OrvoIndexBufferPtr CreateIndexBuffer(OrvoIndexBuffer::FORMAT format, unsigned int numIndices,
                                         OrvoBuffer::USAGE usage, bool useShadowBuffer) override;
    OrvoVertexDeclaration* CreateVertexDeclaration() override;
    void DestroyVertexDeclaration(OrvoVertexDeclaration* declaration) override;
};
