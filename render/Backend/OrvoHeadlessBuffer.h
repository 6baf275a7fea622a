#pragma once

// The back end's buffers: vertex, index and pixel buffers kept in memory, the vertex declaration
// and the buffer manager that makes them.

#include <vector>

#include "Backend/OrvoHeadlessImage.h"
#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoPixelBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"

// The bytes of a device buffer; sizes past the limit get no memory (locks give null, reads and
// writes do nothing) instead of exhausting the process.
class OrvoHeadlessMemory {
public:
    static const unsigned int kMaxBytes = 256u << 20;

    void Allocate(unsigned int size);
    unsigned char* Data() { return m_vecBytes.empty() ? nullptr : m_vecBytes.data(); }
    const unsigned char* Data() const { return m_vecBytes.empty() ? nullptr : m_vecBytes.data(); }
    unsigned int Size() const { return static_cast<unsigned int>(m_vecBytes.size()); }
    bool Holds(unsigned int offset, unsigned int length) const {
        return offset <= Size() && length <= Size() - offset;
    }

private:
    std::vector<unsigned char> m_vecBytes;
};

class OrvoHeadlessVertexBuffer : public OrvoVertexBuffer {
public:
    OrvoHeadlessVertexBuffer(unsigned int vertexSize, unsigned int numVertices, USAGE usage,
                             bool useShadowBuffer);
    ~OrvoHeadlessVertexBuffer() override;

    void Read(unsigned int offset, unsigned int length, void* destination) override;
    void Write(unsigned int offset, unsigned int length, const void* source, bool discard) override;
    const unsigned char* Data() const { return m_Memory.Data(); }

protected:
    void* lockImpl(unsigned int offset, unsigned int length, LOCK mode) override;
    void unlockImpl() override {}

private:
    OrvoHeadlessMemory m_Memory;
};

class OrvoHeadlessIndexBuffer : public OrvoIndexBuffer {
public:
    OrvoHeadlessIndexBuffer(FORMAT format, unsigned int numIndices, USAGE usage, bool useShadowBuffer);
    ~OrvoHeadlessIndexBuffer() override;

    void Read(unsigned int offset, unsigned int length, void* destination) override;
    void Write(unsigned int offset, unsigned int length, const void* source, bool discard) override;
    const unsigned char* Data() const { return m_Memory.Data(); }

protected:
    void* lockImpl(unsigned int offset, unsigned int length, LOCK mode) override;
    void unlockImpl() override {}

private:
    OrvoHeadlessMemory m_Memory;
};

// One face and level of a texture image; unlocking marks the surface changed, so the decoded
// copy the rasteriser samples follows.
class OrvoHeadlessPixelBuffer : public OrvoPixelBuffer {
public:
    OrvoHeadlessPixelBuffer(const OrvoHeadlessImagePtr& image, unsigned int face, unsigned int level,
                            USAGE usage);

protected:
    OrvoPixelBox lockImpl(const OrvoBox<unsigned int>& box, LOCK mode) override;
    void unlockImpl() override;

private:
    OrvoHeadlessImagePtr m_pImage;
    unsigned int m_nFace;
    unsigned int m_nLevel;
    LOCK m_eLockMode = LOCK_NORMAL;
};

class OrvoHeadlessVertexDeclaration : public OrvoVertexDeclaration {};

class OrvoHeadlessBufferManager : public OrvoBufferManager {
public:
    OrvoHeadlessBufferManager() = default;
    ~OrvoHeadlessBufferManager() override;

    OrvoVertexBufferPtr CreateVertexBuffer(unsigned int vertexSize, unsigned int numVertices,
                                           OrvoBuffer::USAGE usage, bool useShadowBuffer) override;
    OrvoIndexBufferPtr CreateIndexBuffer(OrvoIndexBuffer::FORMAT format, unsigned int numIndices,
                                         OrvoBuffer::USAGE usage, bool useShadowBuffer) override;
    OrvoVertexDeclaration* CreateVertexDeclaration() override;
    void DestroyVertexDeclaration(OrvoVertexDeclaration* declaration) override;
};
