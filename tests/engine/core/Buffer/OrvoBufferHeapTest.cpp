#include <gtest/gtest.h>

#include <memory>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "support/GlobalNewCounter.h"

namespace {

// A back end of software buffers: nothing of its own is kept outside the engine's classes.
class SoftwareBufferManager : public OrvoBufferManager {
public:
    OrvoVertexBufferPtr CreateVertexBuffer(unsigned int vertexSize, unsigned int numVertices,
                                           OrvoBuffer::USAGE usage, bool) override {
        OrvoVertexBuffer* buffer = new OrvoSoftwareVertexBuffer(vertexSize, numVertices, usage);
        m_setVertexBuffers.insert(buffer);
        return OrvoVertexBufferPtr(buffer);
    }
    OrvoIndexBufferPtr CreateIndexBuffer(OrvoIndexBuffer::FORMAT format, unsigned int numIndices,
                                         OrvoBuffer::USAGE usage, bool) override {
        OrvoIndexBuffer* buffer = new OrvoSoftwareIndexBuffer(format, numIndices, usage);
        m_setIndexBuffers.insert(buffer);
        return OrvoIndexBufferPtr(buffer);
    }
    OrvoVertexDeclaration* CreateVertexDeclaration() override { return new OrvoVertexDeclaration(); }
    void DestroyVertexDeclaration(OrvoVertexDeclaration* declaration) override { delete declaration; }
};

// What the buffer manager, the declarations and the bindings keep (the manager's buffer sets,
// the element lists, the lists handed out by stream, the bindings) lives on the engine heap:
// not one block of the process-wide operator new is held.
TEST(BufferHeap, WhatBuffersDeclarationsAndBindingsKeepLivesOnTheEngineHeap) {
    const long before = orvotest::LiveGlobalNews();
    {
        SoftwareBufferManager manager;
        OrvoVertexBufferPtr positions = manager.CreateVertexBuffer(12, 4, OrvoBuffer::USAGE_STATIC, false);
        OrvoVertexBufferPtr colours = manager.CreateVertexBuffer(4, 4, OrvoBuffer::USAGE_STATIC, false);
        OrvoIndexBufferPtr indices =
            manager.CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX16, 6, OrvoBuffer::USAGE_STATIC, false);
        EXPECT_FALSE(manager.GetSeqRectListIndexBuffer().IsNull());
        OrvoVertexDeclaration* declaration = manager.CreateVertexDeclaration();
        declaration->AddElement(3, 0, ORVODECLTYPE_COLOR, ORVODECLUSAGE(9), 0);
        declaration->AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
        declaration->AddElement(0, 12, ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 32768);
        declaration->CloseGapsInStream();
        declaration->RemoveFakeElements();
        std::unique_ptr<OrvoVertexElementList> stream0(declaration->GetElementsByStream(0));
        EXPECT_EQ(stream0->size(), 1u);
        OrvoVertexBufferBinding* binding = manager.CreateVertexBufferBinding();
        binding->Bind(0, positions);
        binding->Bind(1, colours);
        OrvoVertexBufferBinding* copy = binding->Clone(false);
        EXPECT_EQ(copy->GetBufferCount(), 2u);
        EXPECT_EQ(orvotest::LiveGlobalNews(), before);
        stream0.reset();
        manager.DestroyVertexBufferBinding(copy);
        manager.DestroyVertexBufferBinding(binding);
        manager.DestroyVertexDeclaration(declaration);
    }
    EXPECT_EQ(orvotest::LiveGlobalNews(), before);
}

}  // namespace
