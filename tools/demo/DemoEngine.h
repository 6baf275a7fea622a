#pragma once

// What the generators that build engine objects share: buffers in system memory, for a tool
// that has no render back end, and the engine core with such buffers for as long as a file is
// made (unless the caller has the core and a buffer manager up already).

#include <memory>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Common/OrvoCoreInit.h"
#include "Math/OrvoMath.h"

namespace demo {

class SystemMemoryBuffers : public OrvoBufferManager {
public:
    OrvoVertexBufferPtr CreateVertexBuffer(unsigned int vertexSize, unsigned int numVertices,
                                           OrvoBuffer::USAGE usage, bool) override {
        return OrvoVertexBufferPtr(new OrvoSoftwareVertexBuffer(vertexSize, numVertices, usage));
    }
    OrvoIndexBufferPtr CreateIndexBuffer(OrvoIndexBuffer::FORMAT format, unsigned int numIndices,
                                         OrvoBuffer::USAGE usage, bool) override {
        return OrvoIndexBufferPtr(new OrvoSoftwareIndexBuffer(format, numIndices, usage));
    }
    OrvoVertexDeclaration* CreateVertexDeclaration() override { return new OrvoVertexDeclaration(); }
    void DestroyVertexDeclaration(OrvoVertexDeclaration* declaration) override { delete declaration; }
};

class EngineScope {
public:
    EngineScope() : m_bCore(OrvoCore_Init()) {
        OrvoMath::Init();
        if (OrvoBufferManager::GetSingletonPtr() == nullptr) m_pBuffers.reset(new SystemMemoryBuffers());
    }
    ~EngineScope() {
        m_pBuffers.reset();
        if (m_bCore) OrvoCore_Shutdown();
    }
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

private:
    bool m_bCore;
    std::unique_ptr<SystemMemoryBuffers> m_pBuffers;
};

}  // namespace demo
