#pragma once

#include <utility>

#include "Buffer/OrvoBuffer.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHashArray.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoStdContainers.h"

enum ORVODECLTYPE {
    ORVODECLTYPE_FLOAT1 = 0,
    ORVODECLTYPE_FLOAT2 = 1,
    ORVODECLTYPE_FLOAT3 = 2,
    ORVODECLTYPE_FLOAT4 = 3,
    ORVODECLTYPE_COLOR = 4,
    ORVODECLTYPE_UBYTE4 = 5,
    ORVODECLTYPE_SHORT2 = 6,
    ORVODECLTYPE_SHORT4 = 7,
    ORVODECLTYPE_UBYTE4N = 8,
    ORVODECLTYPE_SHORT2N = 9,
    ORVODECLTYPE_SHORT4N = 10,
    ORVODECLTYPE_USHORT2N = 11,
    ORVODECLTYPE_USHORT4N = 12,
    ORVODECLTYPE_UDEC3 = 13,
    ORVODECLTYPE_DEC3N = 14,
    ORVODECLTYPE_FLOAT16_2 = 15,
    ORVODECLTYPE_FLOAT16_4 = 16,
};

enum ORVODECLUSAGE {
    ORVODECLUSAGE_POSITION = 0,
    ORVODECLUSAGE_BLENDWEIGHT = 1,
    ORVODECLUSAGE_BLENDINDICES = 2,
    ORVODECLUSAGE_NORMAL = 3,
    ORVODECLUSAGE_TEXCOORD = 4,
    ORVODECLUSAGE_PSIZE = 5,
    ORVODECLUSAGE_TANGENT = 6,
    ORVODECLUSAGE_BINORMAL = 7,
    ORVODECLUSAGE_COLOR = 8,    // particles and 2D quads (packed colour)
    ORVODECLUSAGE_DIFFUSE = 9,  // model vertices (packed colour)
};

// Usage indexes from this value on mark elements that only the software skinning reads.
const unsigned int ORVO_FAKE_ELEMENT_INDEX = 32768;

class ORVO_EXPORT OrvoVertexElement {
public:
    OrvoVertexElement(unsigned int stream, unsigned int offset, ORVODECLTYPE type, ORVODECLUSAGE usage,
                      unsigned int index)
        : m_nStream(stream), m_nOffset(offset), m_eType(type), m_eUsage(usage), m_nIndex(index) {}

    bool operator==(const OrvoVertexElement& other) const {
        return m_nStream == other.m_nStream && m_nOffset == other.m_nOffset && m_eType == other.m_eType &&
               m_eUsage == other.m_eUsage && m_nIndex == other.m_nIndex;
    }
    bool operator!=(const OrvoVertexElement& other) const { return !(*this == other); }

    unsigned int GetStream() const { return m_nStream; }
    unsigned int GetOffset() const { return m_nOffset; }
    ORVODECLTYPE GetType() const { return m_eType; }
    ORVODECLUSAGE GetUsage() const { return m_eUsage; }
    unsigned int GetIndex() const { return m_nIndex; }
    unsigned int GetSize() const { return GetTypeSize(m_eType); }
    static unsigned int GetTypeSize(ORVODECLTYPE type);

private:
    unsigned int m_nStream;
    unsigned int m_nOffset;
    ORVODECLTYPE m_eType;
    ORVODECLUSAGE m_eUsage;
    unsigned int m_nIndex;
};

// The elements in declaration order; a list handed out by pointer lives on the engine heap as
// its elements do.
class OrvoVertexElementList : public OrvoStdList<OrvoVertexElement> {
public:
    ORVO_HEAP_OPERATORS
};

// How the data of one vertex is spread over the streams. The render back end derives from it
// and follows every change through the virtual element operations.
class ORVO_EXPORT OrvoVertexDeclaration {
public:
    ORVO_HEAP_OPERATORS

    OrvoVertexDeclaration() {}
    virtual ~OrvoVertexDeclaration() {}
    OrvoVertexDeclaration(const OrvoVertexDeclaration&) = delete;

    virtual unsigned int AddElement(unsigned int stream, unsigned int offset, ORVODECLTYPE type,
                                    ORVODECLUSAGE usage, unsigned int index);
    virtual unsigned int InsertElement(unsigned int position, unsigned int stream, unsigned int offset,
                                       ORVODECLTYPE type, ORVODECLUSAGE usage, unsigned int index);
    virtual void ModifyElement(unsigned int position, unsigned int stream, unsigned int offset,
                               ORVODECLTYPE type, ORVODECLUSAGE usage, unsigned int index);
    virtual void RemoveElement(ORVODECLUSAGE usage, unsigned int index);
    virtual void RemoveElement(unsigned int position);

    const OrvoVertexElementList& GetElements() const { return m_listElements; }
    unsigned int GetElementCount() const { return unsigned(m_listElements.size()); }
    // The element at the position, or null (reported) past the end.
    const OrvoVertexElement* GetElement(unsigned int position) const;
    const OrvoVertexElement* GetElementByUsage(ORVODECLUSAGE usage, unsigned int index) const;
    OrvoVertexElementList* GetElementsByStream(unsigned int stream) const;
    unsigned int GetMaxStream() const;
    bool HasFakeElement() const;
    void RemoveFakeElements();
    void RemoveAllElements();
    void Sort();
    void CloseGapsInStream();

    OrvoVertexDeclaration& operator=(const OrvoVertexDeclaration& other);
    bool operator==(const OrvoVertexDeclaration& other) const;
    bool operator!=(const OrvoVertexDeclaration& other) const { return !(*this == other); }
    OrvoVertexDeclaration* Clone() const;

    static bool compare(const OrvoVertexElement& a, const OrvoVertexElement& b);

protected:
    OrvoVertexElementList m_listElements;
};

// Which vertex buffer feeds each stream, in the order bound.
class ORVO_EXPORT OrvoVertexBufferBinding {
public:
    ORVO_HEAP_OPERATORS

    // Stream index to buffer in the order bound, found through a hash index over the streams
    // (1024 buckets, the index chain growing by 1024, the entries by 16).
    typedef OrvoHashArray<unsigned int, OrvoVertexBufferPtr> BindingList;

    OrvoVertexBufferBinding() : m_nHighIndex(0) {}
    virtual ~OrvoVertexBufferBinding() {}
    OrvoVertexBufferBinding(const OrvoVertexBufferBinding&) = delete;
    OrvoVertexBufferBinding& operator=(const OrvoVertexBufferBinding&) = delete;

    void Bind(unsigned int index, const OrvoVertexBufferPtr& buffer);
    void Unbind(unsigned int index);
    void UnbindAll();
    // The handle bound to the stream; an unbound stream is reported and gives an empty handle
    // without adding a binding.
    OrvoVertexBufferPtr& GetBuffer(unsigned int index);
    const OrvoVertexBufferPtr& GetBuffer(unsigned int index) const;
    bool IsBufferBound(unsigned int index) const { return m_Bindings.FindIndex(index) >= 0; }
    unsigned int GetBufferCount() const { return unsigned(m_Bindings.Num()); }
    const BindingList& GetBindings() const { return m_Bindings; }
    unsigned int GetHighIndex() const { return m_nHighIndex; }
    OrvoVertexBufferBinding* Clone(bool copyBuffers) const;

private:
    BindingList m_Bindings;
    unsigned int m_nHighIndex;
    OrvoVertexBufferPtr m_pUnbound;  // what GetBuffer gives for a stream without a buffer
};
