#include "demo/DemoModelFile.h"

#include "Archive/OrvoDataStream.h"
#include "Mesh/OrvoSubmesh.h"
#include "Object/OrvoNode.h"
#include "ovm/OrvoOVMExporter.h"

namespace demo {

OrvoMeshPtr NewMesh(const OrvoString& name) {
    OrvoBufferManager& manager = OrvoBufferManager::GetSingleton();
    OrvoMeshPtr mesh(new OrvoMesh(name));
    mesh->SetVertexDeclaration(manager.CreateVertexDeclaration());
    mesh->SetVertexBufferBinding(manager.CreateVertexBufferBinding());
    return mesh;
}

void AddTriangles(OrvoMesh& mesh, const std::vector<uint16_t>& indices, const OrvoAABB& box,
                  const OrvoSphere& sphere) {
    mesh.SetAABB(box);
    mesh.SetSphere(sphere);
    const unsigned int count = unsigned(indices.size());
    OrvoIndexBufferPtr buffer = OrvoBufferManager::GetSingleton().CreateIndexBuffer(
        OrvoIndexBuffer::FMT_INDEX16, count, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    buffer->Write(0, count * 2, indices.data(), true);
    OrvoSubmesh* submesh = mesh.CreateSubmesh();
    submesh->SetIndexBuffer(buffer, 0, count, false);
    submesh->SetAABB(box);
    submesh->SetSphere(sphere);
}

Bytes WriteModel(OrvoNode* root) {
    OrvoWriteStream stream;
    const unsigned int written = OrvoOVMExporter(*root).Write(stream);
    delete root;
    if (stream.IsCut() || written == 0 || written != stream.Size()) return Bytes();
    const uint8_t* bytes = static_cast<const uint8_t*>(stream.Buffer());
    return Bytes(bytes, bytes + stream.Size());
}

}  // namespace demo
