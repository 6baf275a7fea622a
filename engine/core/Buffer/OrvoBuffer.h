/*
 * Declares a buffer that is locked, written and unlocked by byte range, its vertex and index
 * kinds, system-memory versions of both, and the factory that creates and lists them. Callers use
 * the public Lock and Unlock, which keep the lock state and choose between shadow and device;
 * lockImpl and unlockImpl below them only map and unmap. A pointer from Lock is good until the
 * matching Unlock, which is also when a change made in the shadow reaches the device. Buffers are
 * held by shared pointers, while the factory's sets only refer to them.
 */
#pragma once

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStdContainers.h"

class OrvoVertexDeclaration;
class OrvoVertexBufferBinding;

// A lockable buffer of the graphics device. The render back end supplies the four device
// operations (read, write, lock, unlock); a buffer with a shadow copy in system memory is
// locked through the shadow and brings the device up to date when the lock ends.
class ORVO_EXPORT OrvoBuffer {
public:
    ORVO_HEAP_OPERATORS

    enum USAGE {
        USAGE_STATIC = 1,
        USAGE_DYNAMIC = 2,
        // A bit of its own, so that it can be tested with &: the two values below are 1 + 4 and 2
        // + 4.
        USAGE_WRITE_ONLY = 4,
        USAGE_STATIC_WRITE_ONLY = 5,
        USAGE_DYNAMIC_WRITE_ONLY = 6,
        // Kept in engine memory and never handed to the device: the streams the software skin
        // blends from and into.
        USAGE_SOFTWARE = 16,
    };
    // These are separate values and not bits to combine; the code compares them with == and !=.
    enum LOCK { LOCK_NORMAL = 0, LOCK_DISCARD = 1, LOCK_READ_ONLY = 2 };

    OrvoBuffer(USAGE usage, bool systemMemory, bool useShadowBuffer);
    virtual ~OrvoBuffer() {}
    // A copy would share m_pShadowBuffer, which the vertex and index buffer destructors delete,
    // and free it twice.
    OrvoBuffer(const OrvoBuffer&) = delete;
    OrvoBuffer& operator=(const OrvoBuffer&) = delete;

    virtual void* Lock(unsigned int offset, unsigned int length, LOCK mode);
    virtual void Unlock();
    virtual void Read(unsigned int offset, unsigned int length, void* destination) = 0;
    virtual void Write(unsigned int offset, unsigned int length, const void* source, bool discard) = 0;
    virtual void Copy(OrvoBuffer& source, unsigned int sourceOffset, unsigned int destinationOffset,
                      unsigned int length, bool discard);
    virtual void Upgrade() {}
    virtual void Fallback() {}

    // Locks the whole buffer through the virtual Lock. The software classes declare their own
    // Lock, which hides this overload, so call it through a base class pointer or reference.
    void* Lock(LOCK mode) { return Lock(0, m_nSizeInBytes, mode); }
    bool IsLocked() const;
    // Tells what the constructor was asked for; GetShadowBuffer can still be null.
    bool HasShadowBuffer() const { return m_bUseShadowBuffer; }
    bool IsSystemMemory() const { return m_bSystemMemory; }
    unsigned int GetSizeInBytes() const { return m_nSizeInBytes; }
    // Can differ from the usage passed in, because a shadow adds the write-only bit.
    USAGE GetUsage() const { return m_eUsage; }
    OrvoBuffer* GetShadowBuffer() const { return m_pShadowBuffer; }

    // A range [offset, offset + length) inside the buffer; reported when it is not.
    bool CheckRange(unsigned int offset, unsigned int length, const char* function) const;

protected:
    // Maps a range without going through the shadow. Lock and updateFromShadow both build on it,
    // so the lock flags are left to the callers.
    virtual void* lockImpl(unsigned int offset, unsigned int length, LOCK mode) = 0;
    virtual void unlockImpl() = 0;
    virtual void updateFromShadow();

    // Set by derived constructors. 0 stands for an empty buffer, in which only the range of offset
    // 0 and length 0 is valid.
    unsigned int m_nSizeInBytes;
    USAGE m_eUsage;
    // Covers locks on this buffer itself; a shadow keeps its own flag.
    bool m_bIsLocked;
    // Start and size in bytes of the latest lock made through OrvoBuffer::Lock, kept for the copy
    // to the device.
    unsigned int m_nLockStart;
    unsigned int m_nLockSize;
    bool m_bSystemMemory;
    bool m_bUseShadowBuffer;
    // Set by a lock that may write to the shadow and cleared once updateFromShadow has run.
    bool m_bShadowUpdated;
    OrvoBuffer* m_pShadowBuffer;
};

class ORVO_EXPORT OrvoVertexBuffer : public OrvoBuffer {
public:
    OrvoVertexBuffer(unsigned int vertexSize, unsigned int numVertices, USAGE usage, bool systemMemory,
                     bool useShadowBuffer);
    ~OrvoVertexBuffer() override;

    unsigned int GetVertexSize() const { return m_nVertexSize; }
    unsigned int GetNumVertices() const { return m_nNumVertices; }
    // Spelled out as a template because OrvoVertexBufferPtr is only defined further down, after
    // the class.
    OrvoSharedPtr<OrvoVertexBuffer> Clone(USAGE usage);

protected:
    unsigned int m_nVertexSize;
    unsigned int m_nNumVertices;
};

class ORVO_EXPORT OrvoIndexBuffer : public OrvoBuffer {
public:
    enum FORMAT { FMT_INDEX16 = 0, FMT_INDEX32 = 1 };

    OrvoIndexBuffer(FORMAT format, unsigned int numIndices, USAGE usage, bool systemMemory,
                    bool useShadowBuffer);
    ~OrvoIndexBuffer() override;

    FORMAT GetFormat() const { return m_eFormat; }
    unsigned int GetNumIndices() const { return m_nNumIndices; }
    unsigned int GetIndexSize() const { return m_nIndexSize; }

protected:
    FORMAT m_eFormat;
    unsigned int m_nNumIndices;
    // 2 for FMT_INDEX16 and 4 for any other format; never 0, so a size of 0 means no indices or an
    // overflow.
    unsigned int m_nIndexSize;
};

// Vertex data in system memory (16-byte aligned for software skinning); needs no back end.
class ORVO_EXPORT OrvoSoftwareVertexBuffer : public OrvoVertexBuffer {
public:
    OrvoSoftwareVertexBuffer(unsigned int vertexSize, unsigned int numVertices, USAGE usage);
    ~OrvoSoftwareVertexBuffer() override;

    void* Lock(unsigned int offset, unsigned int length, LOCK mode) override;
    void Unlock() override;
    void Read(unsigned int offset, unsigned int length, void* destination) override;
    void Write(unsigned int offset, unsigned int length, const void* source, bool discard) override;

protected:
    void* lockImpl(unsigned int offset, unsigned int length, LOCK mode) override;
    // Nothing to undo: lockImpl only works out an address in m_pData.
    void unlockImpl() override {}

    unsigned char* m_pData;
};

// Index data in system memory, also used as the shadow of an index buffer. Offsets are in bytes:
// index 10 lies at 20 with 16-bit indices and at 40 with 32-bit ones.
class ORVO_EXPORT OrvoSoftwareIndexBuffer : public OrvoIndexBuffer {
public:
    OrvoSoftwareIndexBuffer(FORMAT format, unsigned int numIndices, USAGE usage);
    ~OrvoSoftwareIndexBuffer() override;

    void* Lock(unsigned int offset, unsigned int length, LOCK mode) override;
    void Unlock() override;
    void Read(unsigned int offset, unsigned int length, void* destination) override;
    void Write(unsigned int offset, unsigned int length, const void* source, bool discard) override;

protected:
    void* lockImpl(unsigned int offset, unsigned int length, LOCK mode) override;
    void unlockImpl() override {}

    // Owned; null when the buffer is empty or its allocation failed.
    unsigned char* m_pData;
};

typedef OrvoSharedPtr<OrvoVertexBuffer> OrvoVertexBufferPtr;
typedef OrvoSharedPtr<OrvoIndexBuffer> OrvoIndexBufferPtr;

// Factory of device buffers, vertex declarations and bindings; the render back end derives
// from it and is its one instance.
class ORVO_EXPORT OrvoBufferManager : public OrvoSingleton<OrvoBufferManager> {
public:
    ORVO_HEAP_OPERATORS

    OrvoBufferManager();
    virtual ~OrvoBufferManager();

    virtual OrvoVertexBufferPtr CreateVertexBuffer(unsigned int vertexSize, unsigned int numVertices,
                                                   OrvoBuffer::USAGE usage, bool useShadowBuffer) = 0;
    virtual OrvoIndexBufferPtr CreateIndexBuffer(OrvoIndexBuffer::FORMAT format, unsigned int numIndices,
                                                 OrvoBuffer::USAGE usage, bool useShadowBuffer) = 0;
    virtual OrvoVertexDeclaration* CreateVertexDeclaration() = 0;
    virtual void DestroyVertexDeclaration(OrvoVertexDeclaration* declaration) = 0;
    virtual OrvoVertexBufferBinding* CreateVertexBufferBinding();
    virtual void DestroyVertexBufferBinding(OrvoVertexBufferBinding* binding);

    const OrvoIndexBufferPtr& GetSeqRectListIndexBuffer();
    const OrvoIndexBufferPtr& GetSeqTriStripIndexBuffer();

    const OrvoStdSet<OrvoVertexBuffer*>& GetVertexBuffers() const { return m_setVertexBuffers; }
    const OrvoStdSet<OrvoIndexBuffer*>& GetIndexBuffers() const { return m_setIndexBuffers; }

protected:
    // The buffer destructors need this to reach the private release functions.
    friend class OrvoVertexBuffer;
    friend class OrvoIndexBuffer;

    // Plain pointers that keep no buffer alive; a buffer erases itself when it is destroyed, so
    // none is left dangling.
    OrvoStdSet<OrvoVertexBuffer*> m_setVertexBuffers;
    OrvoStdSet<OrvoIndexBuffer*> m_setIndexBuffers;
    // Filled on first use and shared by all callers, so their contents must not be changed.
    OrvoIndexBufferPtr m_pSeqRectListIndexBuffer;
    OrvoIndexBufferPtr m_pSeqTriStripIndexBuffer;

private:
    void releaseVertexBuffer(OrvoVertexBuffer* buffer) { m_setVertexBuffers.erase(buffer); }
    void releaseIndexBuffer(OrvoIndexBuffer* buffer) { m_setIndexBuffers.erase(buffer); }
};
