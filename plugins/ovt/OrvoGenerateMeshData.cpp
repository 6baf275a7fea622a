/*
 * Turns the render meshes of a tree's leaves into collision meshes. BuildLeafCollision walks the
 * tree and, at each leaf, has ConvertOrvoMesh2ColData describe the meshes and produce triangle
 * records, builds the collision mesh from them and frees them.
 */
#include "ovt/OrvoGenerateMeshData.h"

#include "Mesh/OrvoMeshColData.h"
#include "Mesh/OrvoSubmesh.h"

namespace KVRN_ORVO_MAP_RUNTIME {

int ConvertOrvoMesh2ColData(const std::vector<OrvoMeshPtr>& meshes, OrvoTriColData** out,
                            const CMapMaterialNames* materials) {
    std::vector<OrvoColMeshSource> sources;
    sources.reserve(meshes.size());
    for (const OrvoMeshPtr& mesh : meshes) {
        OrvoColMeshSource source = OrvoColMeshSourceOf(mesh.Get());
        source.attributes = true;
        source.attrUsage = ORVODECLUSAGE_COLOR;
        // All bits set, which reads as -1 in a signed 32-bit value.
        source.attrDefault = 0xFFFFFFFFu;
        for (unsigned int i = 0; i < source.submeshes.size(); ++i) {
            const OrvoSubmesh* sub = mesh.IsNull() ? nullptr : mesh->GetSubmesh(i);
            const char* text =
                materials != nullptr && sub != nullptr ? materials->Find(sub->GetShaderName()) : nullptr;
            // The pointer is stored without copying the text here; the cast only fits it to the
            // field's type.
            source.submeshes[i].userdata = const_cast<char*>(text);
        }
        sources.push_back(source);
    }
    return ConvertOrvoMeshSources2ColData(sources, out);
}

void BuildLeafCollision(CABTNode* root, bool drop, const CMapMaterialNames* materials) {
    // An explicit stack replaces recursion, so depth costs heap rather than call stack. The right
    // child is pushed first so that the left is visited first.
    std::vector<CABTNode*> pending;
    if (root != nullptr) pending.push_back(root);
    while (!pending.empty()) {
        CABTNode* node = pending.back();
        pending.pop_back();
        node->m_CollisionBox.SetMin(
            OrvoVec3(node->m_Bounds.min[0], node->m_Bounds.min[1], node->m_Bounds.min[2]));
        node->m_CollisionBox.SetMax(
            OrvoVec3(node->m_Bounds.max[0], node->m_Bounds.max[1], node->m_Bounds.max[2]));
        if (!node->IsLeaf()) {
            if (node->m_pRight != nullptr) pending.push_back(node->m_pRight);
            if (node->m_pLeft != nullptr) pending.push_back(node->m_pLeft);
            continue;
        }
        OrvoTriColData* records = nullptr;
        const int count = ConvertOrvoMesh2ColData(node->m_Meshes, &records, materials);
        node->m_pCollisionMesh = OrvoPhyGeomCreator::CreateTriListMeshEx(records, count);
        FreeTriColData(records);
        // Dropping must wait until here, because the conversion reads the leaf's meshes.
        if (drop) {
            node->m_Meshes.clear();
            node->m_Portals.clear();
            node->m_ObjectList.clear();
        }
    }
}

}  // namespace KVRN_ORVO_MAP_RUNTIME
