#pragma once

// What the generators that write models share: a mesh whose vertex elements lie each in a
// stream of its own, its triangles as one submesh, and a node tree written through the model
// plug-in's writer into memory.

#include <cstdint>
#include <vector>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoSphere.h"
#include "Mesh/OrvoMesh.h"
#include "demo/DemoData.h"

class OrvoNode;

namespace demo {

// An empty mesh with a vertex declaration and buffer binding of the current buffer manager.
OrvoMeshPtr NewMesh(const OrvoString& name);

// The values of one vertex element, in a buffer of its own bound to `stream`.
template <class T>
void AddVertexStream(OrvoMesh& mesh, unsigned int stream, ORVODECLTYPE type, ORVODECLUSAGE usage,
                     const std::vector<T>& values, unsigned int vertices) {
    const unsigned int size = OrvoVertexElement::GetTypeSize(type);
    mesh.GetVertexDeclaration()->AddElement(stream, 0, type, usage, 0);
    OrvoVertexBufferPtr buffer = OrvoBufferManager::GetSingleton().CreateVertexBuffer(
        size, vertices, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    buffer->Write(0, size * vertices, values.data(), true);
    mesh.GetVertexBufferBinding()->Bind(stream, buffer);
}

// The mesh's bounds, and its triangles (16-bit indices) as its one submesh with the same bounds.
void AddTriangles(OrvoMesh& mesh, const std::vector<uint16_t>& indices, const OrvoAABB& box,
                  const OrvoSphere& sphere);

// The model file of the node tree, which is freed; empty when the writer fails.
Bytes WriteModel(OrvoNode* root);

}  // namespace demo
