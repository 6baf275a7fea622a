/*
 * Carries collision meshes from their file form to a searchable form. OrvoPhyTriABTreeDataSet
 * bundles the source tree, the buffers and the shader names; OrvoPhyTriABTree reads them once,
 * during construction, and keeps its own nodes afterwards. Mesh references are plain indices into
 * the buffer arrays, so tree and buffers must come from the same source. Shader names are the
 * exception to the copying: triangles keep pointers to them.
 */
#pragma once

// The triangle AB-tree geometry (type 8): a tree of boxes, two children per inner node, a
// triangle list in every leaf; and the source structures (tree nodes with mesh references,
// vertex and index buffers) the triangle map reads from a collision file.

#include <vector>

#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"
#include "PhysicsEx/OrvoPhyGeomCreator.h"

namespace PhysicsEx {

typedef std::vector<OrvoString, OrvoAllocator<OrvoString>> OrvoShaderNameVec;

// The numbers index the vertex array, the index array and the shader names. Entry j of
// shaderIndices belongs to entry j of idxBufIndices and may be absent.
struct ORVO_EXPORT OrvoABTreeMeshRef {
    std::vector<int, OrvoAllocator<int>> vtxBufIndices;
    std::vector<int, OrvoAllocator<int>> idxBufIndices;
    std::vector<int, OrvoAllocator<int>> shaderIndices;
};

struct ORVO_EXPORT OrvoABTreeNode {
    ORVO_HEAP_OPERATORS
    OrvoABTreeNode* m_pParent = nullptr;
    // Either both are set (inner node) or neither (leaf). These pointers do not own the children;
    // OrvoABTreeData frees them.
    OrvoABTreeNode* m_pChildren[2] = {nullptr, nullptr};
    bool m_bLeaf = false;
    std::vector<OrvoABTreeMeshRef, OrvoAllocator<OrvoABTreeMeshRef>> m_Meshes;
};

// A tree read from a file: its root and every node in reading order (owned).
class ORVO_EXPORT OrvoABTreeData {
public:
    ORVO_HEAP_OPERATORS
    OrvoABTreeData() : m_pRoot(nullptr) {}
    ~OrvoABTreeData();
    OrvoABTreeData(const OrvoABTreeData&) = delete;
    OrvoABTreeData& operator=(const OrvoABTreeData&) = delete;

    // Must also be listed in m_NodeBuffer, which is what the destructor walks and what sizes the
    // geometry's pool.
    OrvoABTreeNode* m_pRoot;
    std::vector<OrvoABTreeNode*, OrvoAllocator<OrvoABTreeNode*>> m_NodeBuffer;
};

class ORVO_EXPORT VertexBufferData {
public:
    // Usage 0: positions (three floats); 8 or 9: 32-bit vertex colours.
    std::vector<unsigned char, OrvoAllocator<unsigned char>> data;
    // The tree build does not consult this; it uses fixed strides of 12 bytes for positions and 4
    // for colours.
    int itemSize = 1;
    uint32_t usage = 0;
    void SetData(const void* bytes, int length);
    int GetDataSize() const { return int(data.size()); }
};

class ORVO_EXPORT IndexBufferData {
public:
    std::vector<unsigned char, OrvoAllocator<unsigned char>> data;
    // The default of 1 is neither valid size, so a buffer whose size was never set is skipped by
    // the tree build.
    int indexSize = 1;  // 2 or 4
    void SetData(const void* bytes, int length);
    int GetDataSize() const { return int(data.size()); }
};

// The length is fixed at construction, so pointers from Get stay valid for the array's lifetime. A
// negative count gives an empty array.
template <class T>
class OrvoBufferArray {
public:
    ORVO_HEAP_OPERATORS
    explicit OrvoBufferArray(int count) : m_Items(size_t(count > 0 ? count : 0)) {}
    int GetCount() const { return int(m_Items.size()); }
    // Null outside the array.
    T* Get(int i) { return i >= 0 && i < GetCount() ? &m_Items[size_t(i)] : nullptr; }
    const T* Get(int i) const { return i >= 0 && i < GetCount() ? &m_Items[size_t(i)] : nullptr; }

private:
    std::vector<T, OrvoAllocator<T>> m_Items;
};

typedef OrvoBufferArray<VertexBufferData> OrvoVtxBufArray;
typedef OrvoBufferArray<IndexBufferData> OrvoIdxBufArray;

// Shares ownership of the tree and both buffer arrays, but holds the shader names by plain
// pointer, so their owner has to outlive the data set and the triangles built from it.
class ORVO_EXPORT OrvoPhyTriABTreeDataSet : public OrvoPhyCommonData {
public:
    OrvoPhyTriABTreeDataSet(const OrvoSharedPtr<OrvoABTreeData>& tree,
                            const OrvoSharedPtr<OrvoVtxBufArray>& vtx,
                            const OrvoSharedPtr<OrvoIdxBufArray>& idx, const OrvoShaderNameVec* shaders)
        : OrvoPhyCommonData(PHY_TYPE_TRIABTREE), m_Tree(tree), m_Vtx(vtx), m_Idx(idx), m_pShaders(shaders) {}
    const OrvoSharedPtr<OrvoABTreeData>& GetABTreeDataPtr() const { return m_Tree; }
    const OrvoSharedPtr<OrvoVtxBufArray>& GetVtxBufVecPtr() const { return m_Vtx; }
    const OrvoSharedPtr<OrvoIdxBufArray>& GetIdxBufVecPtr() const { return m_Idx; }
    const OrvoShaderNameVec* GetShaderNameVec() const { return m_pShaders; }

private:
    OrvoSharedPtr<OrvoABTreeData> m_Tree;
    OrvoSharedPtr<OrvoVtxBufArray> m_Vtx;
    OrvoSharedPtr<OrvoIdxBufArray> m_Idx;
    const OrvoShaderNameVec* m_pShaders;
};

// A slot in the tree's pool. An inner node has children and a null geom; a leaf has no children,
// and its geom is null when its mesh gave no triangles.
struct ORVO_EXPORT _stABTreeColData {
    ORVO_HEAP_OPERATORS
    _stABTreeColData* child[2];
    OrvoAABB aabb;
    OrvoSharedPtr<OrvoPhyBaseGeom> geom;  // the leaf's triangle list
};

class ORVO_EXPORT OrvoPhyTriABTree : public OrvoPhyBaseGeom {
public:
    OrvoPhyTriABTree();
    explicit OrvoPhyTriABTree(const OrvoPhyTriABTreeDataSet* data);
    explicit OrvoPhyTriABTree(const OrvoPhyCommonData* data);
    ~OrvoPhyTriABTree() override;
    // Copying is disabled because the pool is owned by a raw pointer and would be deleted twice.
    OrvoPhyTriABTree(const OrvoPhyTriABTree&) = delete;
    OrvoPhyTriABTree& operator=(const OrvoPhyTriABTree&) = delete;

    // The matrix is ignored: vertices and boxes stay as built.
    void UpdateMatrix(const OrvoMat4&) override {}
    void ComputeAABB() override;

    // Null when no tree was built, so check before walking.
    const _stABTreeColData* GetColData() const { return m_pRoot; }
    int GetNodeNum() const { return m_nPoolUsed; }
    static void CalcTriNrm(const OrvoVec3* tri, OrvoVec3& normal);

private:
    void InitTreeData(const OrvoPhyTriABTreeDataSet* data);
    _stABTreeColData* TakeNode();
    void BuildTreeData(const OrvoABTreeNode* source, _stABTreeColData* node,
                       const OrvoPhyTriABTreeDataSet* data);
    OrvoSharedPtr<OrvoPhyBaseGeom> CreateTriListData(const OrvoABTreeNode* source,
                                                     const OrvoPhyTriABTreeDataSet* data);

    _stABTreeColData* m_pRoot;
    _stABTreeColData* m_pPool;
    int m_nPoolSize;
    // Slots below this count have been handed out; it never exceeds m_nPoolSize.
    int m_nPoolUsed;
};

}  // namespace PhysicsEx
