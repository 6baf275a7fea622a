/*
 * Supplies vertex, index and pixel buffers that keep their device memory in a byte vector, and a
 * manager that creates the vertex and index ones. Engine code reaches that memory through the lock
 * overrides, which for vertex and index buffers also log each lock; direct Read and Write calls
 * copy without logging. Tests then inspect the public vectors and the log.
 */
#pragma once

// A minimal render back end for the buffer tests: device buffers are byte arrays that record
// how they were locked.

#include <cstdint>
#include <cstring>
#include <vector>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoPixelBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"

namespace orvotest {

// The three vectors grow together, so entry i of each describes the same device lock. A lock
// served by a shadow buffer leaves no entry until its upload.
struct DeviceLog {
    std::vector<OrvoBuffer::LOCK> modes;
    std::vector<unsigned int> offsets;
    std::vector<unsigned int> lengths;
    int unlocks = 0;
};

// BASE is the engine's vertex or index buffer class. Inherited members need this-> because BASE
// depends on the template parameter.
template <class BASE>
class DeviceBuffer : public BASE {
public:
    // BASE is constructed first, so its size is settled when the array is allocated: 4 * 64 gives
    // 256 zero bytes, and an overflowed size of 0 gives an empty array.
    template <class... ARGS>
    explicit DeviceBuffer(ARGS... args) : BASE(args...), m_Device(this->m_nSizeInBytes, 0) {}

    void Read(unsigned int offset, unsigned int length, void* destination) override {
        // A zero length must skip the copy: an empty range at the very end, or in an empty buffer,
        // would index an element that does not exist.
        if (this->CheckRange(offset, length, "DeviceBuffer::Read") && length)
            std::memcpy(destination, &m_Device[offset], length);
    }
    void Write(unsigned int offset, unsigned int length, const void* source, bool) override {
        if (this->CheckRange(offset, length, "DeviceBuffer::Write") && length)
            std::memcpy(&m_Device[offset], source, length);
    }

    std::vector<uint8_t> m_Device;
    DeviceLog m_Log;

protected:
    void* lockImpl(unsigned int offset, unsigned int length, OrvoBuffer::LOCK mode) override {
        m_Log.modes.push_back(mode);
        m_Log.offsets.push_back(offset);
        m_Log.lengths.push_back(length);
        // The offset is not checked here; the range has to be validated before this call.
        return m_Device.empty() ? nullptr : &m_Device[offset];
    }
    void unlockImpl() override { ++m_Log.unlocks; }
};

typedef DeviceBuffer<OrvoVertexBuffer> TestVertexBuffer;
typedef DeviceBuffer<OrvoIndexBuffer> TestIndexBuffer;

// Passes no shadow to the base. The using declaration keeps the inherited lockImpl overloads
// visible, which the override for boxes would otherwise hide.
class TestPixelBuffer : public OrvoPixelBuffer {
public:
    TestPixelBuffer(unsigned int width, unsigned int height, unsigned int depth, ORVOPIXELFMT format)
        : OrvoPixelBuffer(width, height, depth, format, USAGE_STATIC, false, false),
          m_Device(m_nSizeInBytes, 0) {}
    std::vector<uint8_t> m_Device;
    int m_nBoxLocks = 0;

protected:
    using OrvoPixelBuffer::lockImpl;
    OrvoPixelBox lockImpl(const OrvoBox<unsigned int>& box, LOCK) override {
        ++m_nBoxLocks;
        // The data pointer is the start of the array with tightly packed rows, which fits a lock
        // of the whole buffer.
        OrvoPixelBox result(box, m_eFormat, m_Device.empty() ? nullptr : m_Device.data());
        result.SetConsecutive();
        return result;
    }
    void unlockImpl() override {}
};

class TestBufferManager : public OrvoBufferManager {
public:
    OrvoVertexBufferPtr CreateVertexBuffer(unsigned int vertexSize, unsigned int numVertices,
                                           OrvoBuffer::USAGE usage, bool useShadowBuffer) override {
        TestVertexBuffer* buffer =
            new TestVertexBuffer(vertexSize, numVertices, usage, false, useShadowBuffer);
        // The base class's set stores the raw pointer for bookkeeping only; ownership goes to the
        // returned smart pointer.
        m_setVertexBuffers.insert(buffer);
        return OrvoVertexBufferPtr(buffer);
    }
    OrvoIndexBufferPtr CreateIndexBuffer(OrvoIndexBuffer::FORMAT format, unsigned int numIndices,
                                         OrvoBuffer::USAGE usage, bool useShadowBuffer) override {
        TestIndexBuffer* buffer = new TestIndexBuffer(format, numIndices, usage, false, useShadowBuffer);
        m_setIndexBuffers.insert(buffer);
        return OrvoIndexBufferPtr(buffer);
    }
    // Declarations are not reference counted, so whoever creates one must hand it to
    // DestroyVertexDeclaration or delete it.
    OrvoVertexDeclaration* CreateVertexDeclaration() override { return new OrvoVertexDeclaration(); }
    void DestroyVertexDeclaration(OrvoVertexDeclaration* declaration) override { delete declaration; }
};

}  // namespace orvotest
