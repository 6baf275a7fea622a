/*
 * Describes each mesh as a conversion source and hands the whole list to
 * ConvertOrvoMeshSources2ColData. The sources borrow the declaration and binding as raw pointers,
 * so the meshes have to stay alive until the conversion is done.
 */
#include "Mesh/OrvoMeshColData.h"

#include "Mesh/OrvoSubmesh.h"

OrvoColMeshSource OrvoColMeshSourceOf(const OrvoMesh* mesh) {
    OrvoColMeshSource source{nullptr, nullptr, {}};
    source.declaration = mesh != nullptr ? mesh->GetVertexDeclaration() : nullptr;
    source.binding = mesh != nullptr ? mesh->GetVertexBufferBinding() : nullptr;
    if (mesh == nullptr) return source;
    for (unsigned int i = 0; i < mesh->GetNumSubmeshes(); ++i) {
        // One part per submesh, so parts and submeshes keep their positions (a missing submesh
        // has no index buffer and converts to nothing).
        const OrvoSubmesh* sub = mesh->GetSubmesh(i);
        OrvoColSubmeshSource part{OrvoIndexBufferPtr(), 0, 0};
        if (sub != nullptr) {
            part.indexBuffer = sub->GetIndexBuffer();
            part.indexStart = sub->GetIndexStart();
            part.indexCount = sub->GetIndexCount();
        }
        source.submeshes.push_back(part);
    }
    return source;
}

int ConvertOrvoMesh2ColData(const std::vector<OrvoMeshPtr>& meshes, OrvoTriColData** out) {
    std::vector<OrvoColMeshSource> sources;
    sources.reserve(meshes.size());
    // A null mesh still gets an entry, so source i belongs to mesh i.
    for (const OrvoMeshPtr& mesh : meshes) sources.push_back(OrvoColMeshSourceOf(mesh.Get()));
    return ConvertOrvoMeshSources2ColData(sources, out);
}
