#pragma once

// A mesh whose vertices and indices are written anew every frame: one vertex buffer and one
// index buffer that only grow (in steps of 1024 elements), one submesh per batch. Indices are
// 32 bits wide, so a frame's batch may hold any number of vertices.

#include <cstdint>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Mesh/OrvoMesh.h"
#include "Terrain/OrvoTerrainChunk.h"

class ORVO_EXPORT OrvoTerrainDynamicMesh {
public:
    ORVO_HEAP_OPERATORS

    // A mesh that is never culled; the primitive type goes to each submesh when there are any
    // at the start, else to the mesh and to every submesh made later.
    OrvoTerrainDynamicMesh(ORVOPRIMITIVETYPE type, unsigned int submeshes);
    ~OrvoTerrainDynamicMesh();
    OrvoTerrainDynamicMesh(const OrvoTerrainDynamicMesh&) = delete;
    OrvoTerrainDynamicMesh& operator=(const OrvoTerrainDynamicMesh&) = delete;

    // Appends an element in stream 0 behind the ones before it.
    void AddElement(ORVODECLTYPE type, ORVODECLUSAGE usage, unsigned int index);
    // At least k submeshes; the first k draw, the rest do not.
    void SetSubmeshCount(unsigned int k);
    unsigned int GetSubmeshCount() const { return m_nSubmeshCount; }
    // Room for `count` vertices (indices), then the first `count` locked for writing; null
    // without a buffer manager or when the buffer cannot be had.
    void* LockVertices(unsigned int count);
    uint32_t* LockIndices(unsigned int count);
    // Makes sure the vertex buffer holds `count` vertices, without locking it.
    void ReserveVertices(unsigned int count);
    void UnlockVertices();
    void UnlockIndices();
    void SetSubmeshShader(unsigned int index, const OrvoShaderPtr& shader);
    // Submesh `index` draws `count` indices from `first`.
    void SetSubmeshRange(unsigned int index, unsigned int first, unsigned int count);
    // Queues the mesh's drawing submeshes.
    void Render();

    OrvoMesh* GetMesh() const { return m_pMesh.Get(); }
    unsigned int GetVertexSize() const { return m_nVertexSize; }
    const OrvoVertexBufferPtr& GetVertexBuffer() const { return m_pVertexBuffer; }
    const OrvoIndexBufferPtr& GetIndexBuffer() const { return m_pIndexBuffer; }

private:
    // The buffers a frame replaced stay alive until the next scene render: what was queued
    // before a replacement is still drawn from them.
    void retire();

    OrvoMeshPtr m_pMesh;
    OrvoVertexBufferBinding* m_pBinding;
    OrvoVertexBufferPtr m_pVertexBuffer;
    OrvoIndexBufferPtr m_pIndexBuffer;
    unsigned int m_nVertexSize;
    unsigned int m_nSubmeshCount;
    OrvoTerrainArray<OrvoVertexBufferPtr> m_listRetiredVertices;
    OrvoTerrainArray<OrvoIndexBufferPtr> m_listRetiredIndices;
    unsigned int m_nRetiredRender;
};
