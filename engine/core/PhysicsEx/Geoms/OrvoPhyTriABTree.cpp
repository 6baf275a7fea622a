/*
 * Converts a source tree of mesh references into the geometry's own tree of boxes and triangle
 * lists. InitTreeData allocates one pool with a slot per source node, BuildTreeData walks the
 * source recursively and takes slots from it, and CreateTriListData turns a leaf's raw index and
 * vertex bytes into triangles. Boxes are filled on the way back up, so ComputeAABB merely copies
 * the root's box and has to run after the build. A missing or empty source tree leaves the root
 * null.
 */
#include "PhysicsEx/Geoms/OrvoPhyTriABTree.h"

#include <cstring>
#include <new>

#include "Common/OrvoAssert.h"
#include "PhysicsEx/Geoms/OrvoPhyTriList.h"
#include "PhysicsEx/OrvoPhyGeomKernel.h"

namespace PhysicsEx {

// Nodes are freed through the buffer, not by following child pointers, so a node must appear in
// the buffer exactly once, the root included.
OrvoABTreeData::~OrvoABTreeData() {
    for (OrvoABTreeNode* n : m_NodeBuffer) delete n;
}

// Copies the bytes and replaces earlier contents; the caller keeps its own buffer.
void VertexBufferData::SetData(const void* bytes, int length) {
    data.assign(static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + length);
}

void IndexBufferData::SetData(const void* bytes, int length) {
    data.assign(static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + length);
}

// ---------------------------------------------------------------------------------------

OrvoPhyTriABTree::OrvoPhyTriABTree() : m_pRoot(nullptr), m_pPool(nullptr), m_nPoolSize(0), m_nPoolUsed(0) {
    m_nType = PHY_TYPE_TRIABTREE;
}

OrvoPhyTriABTree::OrvoPhyTriABTree(const OrvoPhyTriABTreeDataSet* data) : OrvoPhyTriABTree() {
    InitTreeData(data);
    ComputeAABB();
}

OrvoPhyTriABTree::OrvoPhyTriABTree(const OrvoPhyCommonData* data) : OrvoPhyTriABTree() {
    // Data of another type gives an empty tree without any report.
    if (data != nullptr && data->GetType() == PHY_TYPE_TRIABTREE)
        InitTreeData(static_cast<const OrvoPhyTriABTreeDataSet*>(data));
    ComputeAABB();
}

OrvoPhyTriABTree::~OrvoPhyTriABTree() {
    // Destroying the array also drops the triangle list held by each slot. Child pointers refer to
    // slots of this same array and must not be deleted on their own.
    delete[] m_pPool;
}

void OrvoPhyTriABTree::ComputeAABB() {
    m_AABB = m_pRoot ? m_pRoot->aabb : OrvoPhyEmptyAABB();
}

void OrvoPhyTriABTree::CalcTriNrm(const OrvoVec3* tri, OrvoVec3& normal) {
    CalcTriNormal(tri, normal);
}

void OrvoPhyTriABTree::InitTreeData(const OrvoPhyTriABTreeDataSet* data) {
    if (data == nullptr || data->GetABTreeDataPtr().IsNull()) return;
    const OrvoABTreeData& tree = *data->GetABTreeDataPtr();
    if (tree.m_pRoot == nullptr || tree.m_NodeBuffer.empty()) return;
    m_nPoolSize = int(tree.m_NodeBuffer.size());
    // One fixed block keeps slot addresses stable, which the child pointers and m_pRoot depend on;
    // a growing container would invalidate them.
    m_pPool = new _stABTreeColData[size_t(m_nPoolSize)];
    if (m_pPool == nullptr) {
        m_nPoolSize = 0;
        return;
    }
    // The struct does not initialise its child pointers, so they are cleared here before any slot
    // is used.
    for (int i = 0; i < m_nPoolSize; ++i) m_pPool[i].child[0] = m_pPool[i].child[1] = nullptr;
    m_pRoot = TakeNode();
    BuildTreeData(tree.m_pRoot, m_pRoot, data);
}

// Hands out slots in order and never takes one back; a used-up pool gives null, which
// BuildTreeData tolerates.
_stABTreeColData* OrvoPhyTriABTree::TakeNode() {
    return m_nPoolUsed < m_nPoolSize ? &m_pPool[m_nPoolUsed++] : nullptr;
}

void OrvoPhyTriABTree::BuildTreeData(const OrvoABTreeNode* source, _stABTreeColData* node,
                                     const OrvoPhyTriABTreeDataSet* data) {
    if (source == nullptr || node == nullptr) return;
    node->child[0] = node->child[1] = nullptr;
    // An inner node lacking a child is reported and then handled as a leaf, so its own meshes are
    // used and its single child is not visited.
    if (source->m_bLeaf || !(source->m_pChildren[0] && source->m_pChildren[1])) {
        if (source->m_bLeaf && (source->m_pChildren[0] || source->m_pChildren[1]))
            ORVO_REPORT(
                "srcnode->m_pChildren[0]==NULL&&srcnode->m_pChildren[1]==NULL",
                "OrvoPhyTriABTree::BuildTreeData: ABTree node should have no child if it is a leaf!\n");
        if (!source->m_bLeaf)
            ORVO_REPORT("srcnode->m_pChildren[0]&&srcnode->m_pChildren[1]",
                        "OrvoPhyTriABTree::BuildTreeData: ABTree node should have two children if it is not "
                        "a leaf!\n");
        node->geom = CreateTriListData(source, data);
        node->aabb = node->geom.IsNull() ? OrvoPhyEmptyAABB() : *node->geom->GetAABB();
        return;
    }
    // A child's whole subtree is built before the next slot is taken, so slots follow depth-first
    // order: a root with two leaves uses slots 0, 1 and 2.
    for (int c = 0; c < 2; ++c) {
        node->child[c] = TakeNode();
        BuildTreeData(source->m_pChildren[c], node->child[c], data);
    }
    // Both children are complete by now, so their boxes can be merged. The merge relies on the
    // empty box having its minimum above its maximum, so that the first real box replaces it.
    OrvoAABB box = OrvoPhyEmptyAABB();
    for (int c = 0; c < 2; ++c) {
        if (node->child[c] == nullptr) continue;
        const OrvoAABB& b = node->child[c]->aabb;
        OrvoVec3 lo = box.GetMin(), hi = box.GetMax();
        for (int k = 0; k < 3; ++k) {
            if (b.GetMin()[k] < lo[k]) lo[k] = b.GetMin()[k];
            if (b.GetMax()[k] > hi[k]) hi[k] = b.GetMax()[k];
        }
        box = OrvoAABB(lo, hi);
    }
    node->aabb = box;
}

namespace {

// Copies through memcpy because the byte buffer promises no alignment for wider integers. Sizes
// other than 2 are read as 4 bytes, so callers filter the size first.
uint32_t ReadIndex(const unsigned char* p, int size) {
    if (size == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyTriABTree::CreateTriListData(const OrvoABTreeNode* source,
                                                                   const OrvoPhyTriABTreeDataSet* data) {
    if (source->m_Meshes.empty()) return OrvoSharedPtr<OrvoPhyBaseGeom>(nullptr);
    // Further meshes are only reported; the list is built from the first one.
    if (source->m_Meshes.size() > 1)
        ORVO_REPORT("0", "OrvoPhyTriABTree::CreateTriListData: Each layer should have only one mesh!\n");
    const OrvoABTreeMeshRef& mesh = source->m_Meshes[0];
    const OrvoVtxBufArray* vtx = data->GetVtxBufVecPtr().Get();
    const OrvoIdxBufArray* idx = data->GetIdxBufVecPtr().Get();
    const OrvoShaderNameVec* shaders = data->GetShaderNameVec();

    int triCount = 0;
    for (int ib : mesh.idxBufIndices) {
        const IndexBufferData* b = idx ? idx->Get(ib) : nullptr;
        if (b == nullptr || (b->indexSize != 2 && b->indexSize != 4)) continue;
        // Leftover bytes are reported and dropped by the division: 20 bytes of 2-byte indices make
        // 20 / 6 = 3 triangles.
        if (b->GetDataSize() % (b->indexSize * 3) != 0)
            ORVO_REPORT("idxdata->GetDataSize()%(idxsize*3)==0",
                        "OrvoPhyTriABTree::CreateTriListData: Index number can't be divide by 3!\n");
        triCount += b->GetDataSize() / (b->indexSize * 3);
    }
    const VertexBufferData* pos = nullptr;
    const VertexBufferData* clr = nullptr;
    // If several buffers share a usage, the last one listed wins.
    for (int vb : mesh.vtxBufIndices) {
        const VertexBufferData* b = vtx ? vtx->Get(vb) : nullptr;
        if (b == nullptr) continue;
        if (b->usage == 0)
            pos = b;
        else if (b->usage == 8 || b->usage == 9)
            clr = b;
    }
    const int posNum = pos ? pos->GetDataSize() / 12 : 0;
    const int clrNum = clr ? clr->GetDataSize() / 4 : 0;
    // A count mismatch does not stop the build; vertices without a colour keep the zero attribute
    // from the memset.
    if (!mesh.vtxBufIndices.empty() && posNum != clrNum)
        ORVO_REPORT("nVtxPosNum==nVtxClrNum",
                    "OrvoPhyTriABTree::CreateTriListData: Vertex buffer item are not same count!\n");
    if (triCount <= 0 || posNum <= 0) return OrvoSharedPtr<OrvoPhyBaseGeom>(nullptr);

    std::vector<OrvoTriColData, OrvoAllocator<OrvoTriColData>> records;
    // This is an upper bound, since triangles with an index out of range are left out later.
    records.reserve(size_t(triCount));
    uint32_t number = 0;
    for (size_t j = 0; j < mesh.idxBufIndices.size(); ++j) {
        const IndexBufferData* b = idx ? idx->Get(mesh.idxBufIndices[j]) : nullptr;
        // The same filter as in the counting loop, which also keeps the division by indexSize
        // below away from odd sizes.
        if (b == nullptr || (b->indexSize != 2 && b->indexSize != 4)) continue;
        // Shader entries pair with index buffers by position j; a missing or invalid entry leaves
        // the triangle without a name.
        const int shader = j < mesh.shaderIndices.size() ? mesh.shaderIndices[j] : -1;
        const char* shaderName = shaders && shader >= 0 && size_t(shader) < shaders->size()
                                     ? (*shaders)[size_t(shader)].c_str()
                                     : nullptr;
        const int n = b->GetDataSize() / (b->indexSize * 3);
        for (int t = 0; t < n; ++t) {
            OrvoTriColData r;
            std::memset(&r, 0, sizeof r);
            bool inRange = true;
            for (int v = 0; v < 3; ++v) {
                // Triangle 2, corner 1 with 2-byte indices starts at byte (2 * 3 + 1) * 2 = 14.
                const uint32_t index = ReadIndex(&b->data[size_t((t * 3 + v) * b->indexSize)], b->indexSize);
                // Indices past the position stream are skipped, never read.
                if (index >= uint32_t(posNum)) {
                    inRange = false;
                    break;
                }
                std::memcpy(&r.vert[v], &pos->data[size_t(index) * 12], 12);
                r.vindex[v] = int32_t(index);
                if (index < uint32_t(clrNum)) std::memcpy(&r.attr[v], &clr->data[size_t(index) * 4], 4);
            }
            // The number advances for skipped triangles too, so an id keeps matching the position
            // in the index data. If triangle 1 of four is skipped, the ids are 0, 2 and 3, and the
            // next buffer starts at 4.
            const uint32_t thisNumber = number++;
            if (!inRange) continue;
            CalcTriNrm(r.vert, r.normal);
            r.id = int32_t(thisNumber);
            // Points into the shader name string instead of copying it, so the name vector must
            // stay alive and unchanged while the records are in use.
            r.userdata = const_cast<char*>(shaderName);
            records.push_back(r);
        }
    }
    if (records.empty()) return OrvoSharedPtr<OrvoPhyBaseGeom>(nullptr);
    // The data set copies the records and the list copies them again, so both locals may go when
    // the function returns.
    OrvoPhyTriListDataSet set(records.data(), int(records.size()));
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyTriList(&set));
}

}  // namespace PhysicsEx
