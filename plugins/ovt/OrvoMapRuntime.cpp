/*
 * Keeps a loaded map in memory, draws it and answers collision queries. Nodes form binary trees,
 * and counted tree records let several maps share one tree, which the last record to release it
 * deletes. AddTree starts or joins that count, and AttachTrees then hangs the roots below the map.
 * The rendering map has one tree, culled against the view frustum with the help of the visibility
 * lists in the leaf around the eye. The collision map has a list of trees and passes a probe down
 * to the triangle meshes in their leaves.
 */
#include "ovt/OrvoMapRuntime.h"

#include <cmath>
#include <cstring>

#include "Math/OrvoStack.h"
#include "Object/OrvoView.h"

namespace KVRN_ORVO_MAP_RUNTIME {

// ---- material names ----

const char* CMapMaterialNames::Find(const OrvoString& name) const {
    // A linear search with an exact comparison. The text returned belongs to the list entry, so it
    // must not be used after the list is gone.
    for (const OrvoString& entry : m_Names)
        if (entry == name) return entry.c_str();
    return nullptr;
}

const char* CMapMaterialNames::Add(const OrvoString& name) {
    // A name already present is not added again, so equal names share one entry and one text.
    if (const char* found = Find(name)) return found;
    m_Names.push_back(name);
    return m_Names.back().c_str();
}

// ---- the debug entity ----

ORVO_IMPLEMENT_DYNAMIC(COrvoEntityTemp, OrvoEntity)

COrvoEntityTemp::COrvoEntityTemp() : m_DebugColor(1.0f, 1.0f, 0.0f, 1.0f) {
    Dependent(false);
}

// Returns the entity to its constructed colour, opaque yellow, and lets its mesh go; clearOwn()
// uses it to empty a node.
void COrvoEntityTemp::Reset() {
    m_pMesh.SetNull();
    m_DebugColor = OrvoColor(1.0f, 1.0f, 0.0f, 1.0f);
}

// ---- tree nodes ----

namespace {

// An inverted box, with min at the largest finite float and max at its negative. No point lies
// inside it, and merging it into another box, as UpdateAABB does, changes nothing.
void EmptyBounds(CABTBounds& b) {
    const float largest = OrvoMath::BitsFloat(0x7F7FFFFFu);
    for (int i = 0; i < 3; ++i) {
        b.min[i] = largest;
        b.max[i] = -largest;
    }
    b.pad0 = 0;
    b.pad1 = 0;
    std::memset(b.carried, 0, sizeof b.carried);
}

}  // namespace

CABTNode::CABTNode() : m_pParentNode(nullptr), m_pLeft(nullptr), m_pRight(nullptr) {
    clearOwn();
}

CABTNode::~CABTNode() = default;

// Puts the node's own fields back to those of an empty leaf. The child pointers are dropped, not
// deleted; the hierarchy still holds the children, and Clear() deletes them from there.
void CABTNode::clearOwn() {
    m_bLeaf = 1;
    m_pParentNode = nullptr;
    m_pLeft = nullptr;
    m_pRight = nullptr;
    m_Meshes.clear();
    m_ObjectList.clear();
    std::memset(m_Attributes, 0, sizeof m_Attributes);
    EmptyBounds(m_Bounds);
    std::memset(m_Vectors, 0, sizeof m_Vectors);
    m_VisibleNodes.clear();
    m_Portals.clear();
    m_CollisionBox.Clear();
    m_pCollisionMesh.SetNull();
    m_DebugEntity.Reset();
}

void CABTNode::Clear() {
    // The node leaves its parent first, so that no parent keeps a hierarchy link to a node its
    // owner is about to delete.
    if (m_pParent != nullptr) m_pParent->RemoveChild(this);
    // The children go with the hierarchy's own children (trees are of bounded depth).
    clearOwn();
    DeleteAllChildren();
}

// Makes this an inner node. Both children must be non-null, as each is dereferenced. They are
// entered in the hierarchy too, because Clear() deletes children through it and not through
// m_pLeft and m_pRight.
void CABTNode::SetChildren(CABTNode* left, CABTNode* right) {
    m_bLeaf = 0;
    m_pLeft = left;
    m_pRight = right;
    for (CABTNode* child : {left, right}) {
        child->m_pParentNode = this;
        AddChild(child);
    }
}

// Draws the meshes of all leaves below without culling, left before right. Meshes held by inner
// nodes are not drawn.
void CABTNode::Render() {
    if (IsLeaf()) {
        for (const OrvoMeshPtr& mesh : m_Meshes)
            if (!mesh.IsNull()) mesh->Render();
        return;
    }
    if (m_pLeft != nullptr) m_pLeft->Render();
    if (m_pRight != nullptr) m_pRight->Render();
}

// ---- tree records ----

CMapTree::CMapTree() {
    Init();
}

// Shares the tree and joins its count if there is one. A copy of an uncounted record also points
// at the tree with no count, so one of the two must drop its root before both are released; the
// AddTree methods and their caller see to that.
CMapTree::CMapTree(const CMapTree& other)
    : m_pRoot(other.m_pRoot), m_pOwnerCount(other.m_pOwnerCount), m_pMaterialNames(other.m_pMaterialNames) {
    std::memcpy(m_Name, other.m_Name, sizeof m_Name);
    std::memcpy(m_Param, other.m_Param, sizeof m_Param);
    if (m_pOwnerCount != nullptr) ++*m_pOwnerCount;
}

CMapTree::~CMapTree() {
    Release();
}

// Forgets the root and the count without releasing them, so it suits only a new record or one
// whose tree has passed to another holder.
void CMapTree::Init() {
    std::memset(m_Name, 0, sizeof m_Name);
    m_pRoot = nullptr;
    std::memset(m_Param, 0, sizeof m_Param);
    m_pOwnerCount = nullptr;
    m_pMaterialNames.SetNull();
}

// Starts a count of 1 for a tree without one. A record that already has a count was added to it by
// the copy constructor, so nothing is added here.
bool CMapTree::TakeOwnership() {
    if (m_pOwnerCount != nullptr) return true;
    m_pOwnerCount = static_cast<unsigned int*>(OrvoMem_Alloc(sizeof(unsigned int)));
    if (m_pOwnerCount == nullptr) return false;
    *m_pOwnerCount = 1;
    return true;
}

// Gives up this record's share. With a count of 2 it drops to 1 and the tree lives on; with 1, or
// no count at all, the tree is deleted. Root and count end up null, so a second call, such as the
// one from the destructor, finds no tree left to delete.
void CMapTree::Release(OrvoHierarchy* holder) {
    std::memset(m_Param, 0, sizeof m_Param);
    if (m_pOwnerCount != nullptr && *m_pOwnerCount > 1) {
        --*m_pOwnerCount;
        // A shared root is detached only if it hangs below the map that is letting go. If a newer
        // map has taken it, it must stay there.
        if (m_pRoot != nullptr && holder != nullptr && m_pRoot->GetParent() == holder)
            holder->RemoveChild(m_pRoot);
        m_pRoot = nullptr;
        m_pOwnerCount = nullptr;
    } else {
        if (m_pRoot != nullptr) {
            // Clear() takes the root from its parent and deletes the nodes below it, so the map
            // node keeps no link to the deleted root.
            m_pRoot->Clear();
            delete m_pRoot;
            m_pRoot = nullptr;
        }
        OrvoMem_Free(m_pOwnerCount);
        m_pOwnerCount = nullptr;
    }
    // The names go last: the triangles of the tree just deleted pointed into them.
    m_pMaterialNames.SetNull();
}

void CMapTree::SetName(const char* name) {
    std::memset(m_Name, 0, sizeof m_Name);
    // The buffer was zeroed and its last byte is never written, so a name that is too long is cut
    // but still terminated. A null name gives an empty one.
    if (name != nullptr) std::strncpy(m_Name, name, sizeof m_Name - 1);
}

bool CMapTree::BuildsCollision() const {
    // The first four parameter bytes form a little-endian number that must be exactly 1: bytes 1,
    // 0, 0, 0 build collision meshes, while 1, 1, 0, 0 give 257 and do not.
    const uint32_t flag = uint32_t(m_Param[0]) | (uint32_t(m_Param[1]) << 8) | (uint32_t(m_Param[2]) << 16) |
                          (uint32_t(m_Param[3]) << 24);
    return flag == 1;
}

// ---- the map base ----

ORVO_IMPLEMENT_DYNAMIC(CMap, OrvoNode)

CMap::CMap() {
    Dependent(false);
}

CMap::CMap(const CMap& other) : OrvoNode(other), m_strMapName(other.m_strMapName) {
    Dependent(false);
}

CMap::~CMap() = default;

long CMap::Release() {
    return Clear();
}

long CMap::Clear() {
    m_strMapName = OrvoString();
    return 0;
}

long CMap::SetTreeMatrix(const OrvoMat4&) {
    return 0;
}

void CMap::attachRoot(CABTNode* root) {
    // A record without a tree is normal, for instance in a map that has not been given one yet.
    if (root == nullptr) return;
    // The newest map to take a shared tree holds its root.
    AddChild(root);
}

// ---- rendering map ----

ORVO_IMPLEMENT_DYNCREATE(CMapForRendering, CMap)

CMapForRendering::CMapForRendering() = default;

// The tree is shared through its count, whereas the lights are copied one by one, because each map
// deletes its own.
CMapForRendering::CMapForRendering(const CMapForRendering& other) : CMap(other), m_Tree(other.m_Tree) {
    for (OrvoLight* light : other.m_Lights)
        if (OrvoLight* copy = new OrvoLight(*light)) m_Lights.push_back(copy);
    attachRoot(m_Tree.m_pRoot);
}

CMapForRendering::~CMapForRendering() {
    // Released by hand because the destructor of m_Tree names no holder and would leave a shared
    // root attached to this map while it is being destroyed.
    m_Tree.Release(this);
    deleteLights();
}

void CMapForRendering::deleteLights() {
    for (OrvoLight* light : m_Lights) delete light;
    m_Lights.clear();
}

long CMapForRendering::Release() {
    deleteLights();
    return 0;
}

long CMapForRendering::Clear() {
    deleteLights();
    return 0;
}

long CMapForRendering::AttachTrees() {
    attachRoot(m_Tree.m_pRoot);
    return 0;
}

long CMapForRendering::SetTreeMatrix(const OrvoMat4& matrix) {
    // The matrix belongs to the root, so other maps that share this tree see the change too.
    if (m_Tree.m_pRoot != nullptr) m_Tree.m_pRoot->SetMatrix(matrix);
    return 0;
}

// Takes over the caller's root on success, and the caller must then forget it. An owned tree is
// not replaced: a second tree is refused and stays with the caller.
long CMapForRendering::AddTree(const CMapTree& tree) {
    if (m_Tree.IsOwned()) return MAP_FAILED;
    // Must come before the copies below, since Release() zeroes m_Param.
    m_Tree.Release(this);
    std::memcpy(m_Tree.m_Name, tree.m_Name, sizeof m_Tree.m_Name);
    std::memcpy(m_Tree.m_Param, tree.m_Param, sizeof m_Tree.m_Param);
    m_Tree.m_pRoot = tree.m_pRoot;
    m_Tree.m_pMaterialNames = tree.m_pMaterialNames;
    if (!m_Tree.TakeOwnership()) {
        // Drops the borrowed root, so that this map does not later delete a tree the caller still
        // owns.
        m_Tree.m_pRoot = nullptr;
        return MAP_FAILED;
    }
    return 0;
}

// Returns the first leaf whose box holds the point, or null. Borders count as inside: with boxes
// from 0 to 10 and 10 to 20 on x, a point at 10 matches both and the left one wins. When a subtree
// has a matching box but no matching leaf, the search goes on with the nodes still pending.
CABTNode* CMapForRendering::FindLeaf(CABTNode* node, const OrvoVec3& p) {
    // Depth first, left before right, without recursion.
    std::vector<CABTNode*> pending;
    if (node != nullptr) pending.push_back(node);
    while (!pending.empty()) {
        CABTNode* n = pending.back();
        pending.pop_back();
        const CABTBounds& b = n->m_Bounds;
        if (p.x < b.min[0] || p.y < b.min[1] || p.z < b.min[2] || p.x > b.max[0] || p.y > b.max[1] ||
            p.z > b.max[2])
            continue;
        // An inner node without children is treated as a leaf, so the search ends with the
        // smallest node there is.
        if (n->IsLeaf() || (n->m_pLeft == nullptr && n->m_pRight == nullptr)) return n;
        // Right goes in first, so that left is popped first.
        if (n->m_pRight != nullptr) pending.push_back(n->m_pRight);
        if (n->m_pLeft != nullptr) pending.push_back(n->m_pLeft);
    }
    return nullptr;
}

// Derives six planes for row vectors, as sums and differences of the w column with x, y and z. A
// point is in front where the plane gives a positive value. For the identity matrix plane 0 is (1,
// 0, 0, 1): x = 0 gives 1, in front, and x = -2 gives -1, behind.
CMapFrustum::CMapFrustum(const OrvoMat4& c) {
    static const int kColumn[6] = {0, 0, 1, 1, 2, 2};
    static const float kSign[6] = {1.0f, -1.0f, -1.0f, 1.0f, -1.0f, 1.0f};
    for (int p = 0; p < 6; ++p) {
        float len2 = 0.0f;
        for (int k = 0; k < 4; ++k) {
            m_Planes[p][k] = c[k][3] + kSign[p] * c[k][kColumn[p]];
            if (k < 3) len2 += m_Planes[p][k] * m_Planes[p][k];
        }
        // Scales the plane to a unit normal so its value is a distance. A plane without a normal
        // is left as it is, which avoids a division by zero.
        if (len2 > 0.0f) {
            const float inv = 1.0f / std::sqrt(len2);
            for (int k = 0; k < 4; ++k) m_Planes[p][k] *= inv;
        }
    }
}

// True only if a single plane has all the points on or behind it. Points that are each behind a
// different plane do not count as outside, so a shape near a frustum corner may be kept although
// it is not visible.
bool CMapFrustum::outside(const float (*points)[3], int count) const {
    for (int p = 0; p < 6; ++p) {
        bool allBehind = true;
        for (int i = 0; i < count && allBehind; ++i)
            allBehind = m_Planes[p][0] * points[i][0] + m_Planes[p][1] * points[i][1] +
                            m_Planes[p][2] * points[i][2] + m_Planes[p][3] <=
                        0.0f;
        if (allBehind) return true;
    }
    return false;
}

bool CMapFrustum::BoxOutside(const CABTBounds& b) const {
    float corners[8][3];
    // The bits of i choose min or max for each axis: i = 5 sets bits 0 and 2 and gives max x, min
    // y, max z.
    for (int i = 0; i < 8; ++i) {
        corners[i][0] = (i & 1) ? b.max[0] : b.min[0];
        corners[i][1] = (i & 2) ? b.max[1] : b.min[1];
        corners[i][2] = (i & 4) ? b.max[2] : b.min[2];
    }
    return outside(corners, 8);
}

bool CMapFrustum::QuadOutside(const CABTPortal& portal) const {
    float points[4][3];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) points[i][k] = portal.quad[i][k];
    return outside(points, 4);
}

namespace {

void RenderCulled(const CMapFrustum& frustum, CABTNode* node) {
    std::vector<CABTNode*> pending;
    if (node != nullptr) pending.push_back(node);
    while (!pending.empty()) {
        CABTNode* n = pending.back();
        pending.pop_back();
        // A box outside the frustum drops its whole subtree, which relies on a parent's box
        // enclosing the boxes of its children.
        if (frustum.BoxOutside(n->m_Bounds)) continue;
        if (n->IsLeaf()) {
            for (const OrvoMeshPtr& mesh : n->m_Meshes)
                if (!mesh.IsNull()) mesh->Render();
            continue;
        }
        if (n->m_pRight != nullptr) pending.push_back(n->m_pRight);
        if (n->m_pLeft != nullptr) pending.push_back(n->m_pLeft);
    }
}

}  // namespace

void CMapForRendering::Render() {
    if (!m_bRender) return;
    CABTNode* root = m_Tree.m_pRoot;
    const OrvoView* view = OrvoView::GetCurrent();
    if (root == nullptr || view == nullptr) return;
    OrvoMat4 world;
    world.Identity();
    // The world matrix is optional and stays the identity without a current stack. Multiplying it
    // in first puts the planes in the space before that transform, so the node boxes can be tested
    // without being moved.
    if (OrvoStack<OrvoMat4A16>* matrices = OrvoStack<OrvoMat4A16>::GetCurrent()) world = matrices->GetTop();
    const OrvoMat4A16 combined = (world * view->GetViewMatrix()) * view->GetProjectionMatrix();
    RenderTree(CMapFrustum(combined), view->GetPosition());
}

void CMapForRendering::RenderTree(const CMapFrustum& frustum, const OrvoVec3& eye) {
    CABTNode* root = m_Tree.m_pRoot;
    if (root == nullptr) return;
    CABTNode* leaf = FindLeaf(root, eye);
    // Without a leaf around the eye, or with one that has neither visible nodes nor portals, there
    // is nothing to narrow the choice, so the whole tree is culled from the root.
    if (leaf == nullptr || (leaf->m_VisibleNodes.empty() && leaf->m_Portals.empty())) {
        RenderCulled(frustum, root);
        return;
    }
    RenderCulled(frustum, leaf);
    for (CABTNode* node : leaf->m_VisibleNodes) RenderCulled(frustum, node);
    for (const CABTPortal& portal : leaf->m_Portals) {
        // The nodes listed for a portal are skipped together when its quad is outside the frustum;
        // the visible nodes of the leaf are culled by their own boxes alone.
        if (frustum.QuadOutside(portal)) continue;
        for (CABTNode* node : portal.nodes) RenderCulled(frustum, node);
    }
}

// ---- collision map ----

ORVO_IMPLEMENT_DYNCREATE(CMapForCD, CMap)

CMapForCD::CMapForCD() : m_pMaterialNames(new CMapMaterialNames) {
    // All 32 bits are set; Clear() goes back to the same value.
    m_uCollideLayer = 0xFFFFFFFFu;
}

CMapForCD::CMapForCD(const CMapForCD& other)
    : CMap(other), OrvoPhyMap(other), m_pMaterialNames(other.m_pMaterialNames) {
    // Each record is copied, which raises the count of its tree; the nodes themselves are shared.
    // The name list is shared as well, so a name added through one map shows up in the other.
    for (const CMapTree* tree : other.m_Trees) {
        CMapTree* copy = new CMapTree(*tree);
        if (copy == nullptr) continue;
        m_Trees.push_back(copy);
        attachRoot(copy->m_pRoot);
    }
}

CMapForCD::~CMapForCD() {
    deleteTrees();
}

void CMapForCD::deleteTrees() {
    for (CMapTree* tree : m_Trees) {
        // Naming this map as holder detaches a root that other maps still share. The delete after
        // it then finds an empty record.
        tree->Release(this);
        delete tree;
    }
    m_Trees.clear();
}

long CMapForCD::Release() {
    return Clear();
}

long CMapForCD::Clear() {
    deleteTrees();
    // The old list stays with whoever still shares it; this map starts a new one.
    m_pMaterialNames.Bind(new CMapMaterialNames);
    m_uCollideLayer = 0xFFFFFFFFu;
    return 0;
}

long CMapForCD::AttachTrees() {
    for (CMapTree* tree : m_Trees) {
        // Each record takes its own reference to the names, so a tree shared with another map
        // keeps the texts its triangles point into even after this map is cleared.
        tree->m_pMaterialNames = m_pMaterialNames;
        attachRoot(tree->m_pRoot);
    }
    return 0;
}

long CMapForCD::SetTreeMatrix(const OrvoMat4& matrix) {
    for (CMapTree* tree : m_Trees)
        if (tree->m_pRoot != nullptr) tree->m_pRoot->SetMatrix(matrix);
    return 0;
}

long CMapForCD::AddTree(const CMapTree& tree) {
    // The copy joins the count of a tree that has one. For an uncounted tree TakeOwnership starts
    // the count at 1, and the caller must then forget its root.
    CMapTree* copy = new CMapTree(tree);
    if (copy == nullptr) return MAP_FAILED;
    if (!copy->TakeOwnership()) {
        // Without this the destructor of the copy would delete the tree, which still belongs to
        // the caller after a failure.
        copy->m_pRoot = nullptr;
        delete copy;
        return MAP_FAILED;
    }
    // The position in m_Trees is also the number IsLayerActive is asked about, so the order of
    // adding decides a tree's layer.
    m_Trees.push_back(copy);
    return 0;
}

CMapTree* CMapForCD::GetTree(int index) {
    if (index < 0 || index >= GetTreeCount()) return nullptr;
    return m_Trees[size_t(index)];
}

void CMapForCD::AddMaterialName(const OrvoString& name) {
    if (m_pMaterialNames.IsNull()) m_pMaterialNames.Bind(new CMapMaterialNames);
    if (!m_pMaterialNames.IsNull()) m_pMaterialNames->Add(name);
}

void CMapForCD::Render() {
    if (!m_bRender) return;
    for (int i = 0; i < GetTreeCount(); ++i)
        if (IsLayerActive(i) && m_Trees[size_t(i)]->m_pRoot != nullptr) m_Trees[size_t(i)]->m_pRoot->Render();
}

void CMapForCD::UpdateAABB() {
    // Starts from the box already stored, so the result encloses that box and the bounds of all
    // roots: a stored 0 to 5 and a root from -2 to 3 give -2 to 5.
    OrvoVec3 lo = m_AABB.GetMin();
    OrvoVec3 hi = m_AABB.GetMax();
    for (const CMapTree* tree : m_Trees) {
        if (tree->m_pRoot == nullptr) continue;
        const CABTBounds& b = tree->m_pRoot->m_Bounds;
        for (int k = 0; k < 3; ++k) {
            if (b.min[k] < lo[k]) lo[k] = b.min[k];
            if (b.max[k] > hi[k]) hi[k] = b.max[k];
        }
    }
    m_AABB.SetMin(lo);
    m_AABB.SetMax(hi);
}

namespace {

// Walks the tree depth first (node, left, right), entering only nodes whose collision box the
// probe overlaps, and hands each leaf with a collision mesh to `visit`; a visit answering
// false ends the walk.
template <class Visit>
void WalkLeaves(CABTNode* root, const OrvoPhyBaseGeom* probe, Visit visit) {
    std::vector<CABTNode*> pending;
    if (root != nullptr) pending.push_back(root);
    while (!pending.empty()) {
        CABTNode* n = pending.back();
        pending.pop_back();
        if (!probe->TestAABB(n->m_CollisionBox)) continue;
        if (n->IsLeaf()) {
            // A false answer ends the walk of this tree only. Callers that loop over several trees
            // must stop that loop themselves, as TestCollide does with `hit`.
            if (!n->m_pCollisionMesh.IsNull() && !visit(n->m_pCollisionMesh.Get())) return;
            continue;
        }
        if (n->m_pRight != nullptr) pending.push_back(n->m_pRight);
        if (n->m_pLeft != nullptr) pending.push_back(n->m_pLeft);
    }
}

}  // namespace

bool CMapForCD::TestCollide(const OrvoPhyBaseGeom* other) {
    if (other == nullptr) return false;
    bool hit = false;
    for (int i = 0; i < GetTreeCount() && !hit; ++i) {
        if (!IsLayerActive(i)) continue;
        WalkLeaves(m_Trees[size_t(i)]->m_pRoot, other, [&](OrvoPhyTriMesh* mesh) {
            // `hit` is captured by reference: it becomes the result, ends the walk at the first
            // hit and stops the loop over the trees.
            hit = mesh->TestCollide(other);
            return !hit;
        });
    }
    return hit;
}

bool CMapForCD::CalcCollide(const OrvoPhyBaseGeom*, strOrvoSeparateData*) {
    return true;
}

int CMapForCD::CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) {
    m_iCollideTriNum = 0;
    if (other == nullptr || contacts == nullptr) return 0;
    int found = 0;
    for (int i = 0; i < GetTreeCount(); ++i) {
        if (!IsLayerActive(i)) continue;
        WalkLeaves(m_Trees[size_t(i)]->m_pRoot, other, [&](OrvoPhyTriMesh* mesh) {
            // Once the array is full no further mesh is asked, and `contacts + found` never passes
            // its end.
            if (found >= maxContacts) return false;
            const int n = mesh->CalcCollide(other, maxContacts - found, contacts + found);
            // The number reported is limited to the room left: with 8 places, 6 of them used, and
            // a mesh answering 3, only 2 are added and `found` ends at 8.
            if (n > 0) found += n < maxContacts - found ? n : maxContacts - found;
            // Adds up the triangles of the meshes that were asked, whether or not they gave
            // contacts. The sum starts from 0 on each call.
            m_iCollideTriNum += mesh->GetTriCount();
            return true;
        });
    }
    return found;
}

OrvoTriColBufSharedPtr CMapForCD::CalcCollideEx(const OrvoPhyBaseGeom* probe) {
    OrvoTriColBufSharedPtr result;
    if (probe == nullptr) return result;
    for (int i = 0; i < GetTreeCount(); ++i) {
        if (!IsLayerActive(i)) continue;
        WalkLeaves(m_Trees[size_t(i)]->m_pRoot, probe, [&](OrvoPhyTriMesh* mesh) {
            // Results of all overlapped leaves are joined, so the visit always answers true. A
            // null probe, or one that meets no leaf, gives the empty result.
            result += mesh->CalcCollideEx(probe);
            return true;
        });
    }
    return result;
}

OrvoTriColResBufSharedPtr CMapForCD::CalcCollideRes(const OrvoPhyBaseGeom* probe) {
    OrvoTriColResBufSharedPtr result;
    if (probe == nullptr) return result;
    for (int i = 0; i < GetTreeCount(); ++i) {
        if (!IsLayerActive(i)) continue;
        WalkLeaves(m_Trees[size_t(i)]->m_pRoot, probe, [&](OrvoPhyTriMesh* mesh) {
            result += mesh->CalcCollideRes(probe);
            return true;
        });
    }
    return result;
}

// ---- class records ----

namespace {

OrvoRuntimeClass* const kRecords[] = {ORVO_RUNTIME_CLASS(CMap), ORVO_RUNTIME_CLASS(CMapForRendering),
                                      ORVO_RUNTIME_CLASS(CMapForCD), ORVO_RUNTIME_CLASS(COrvoEntityTemp)};
// Read in step with kRecords: entry i is the base of class i, so CMapForCD at 2 pairs with CMap at
// 2. A new class needs an entry in both arrays at the same position.
OrvoRuntimeClass* const kBases[] = {ORVO_RUNTIME_CLASS(OrvoNode), ORVO_RUNTIME_CLASS(CMap),
                                    ORVO_RUNTIME_CLASS(CMap), ORVO_RUNTIME_CLASS(OrvoEntity)};

}  // namespace

void RegisterMapClasses() {
    // The count comes from kRecords alone, so kBases must be at least as long.
    for (size_t i = 0; i < sizeof kRecords / sizeof kRecords[0]; ++i)
        ORVO_AFX_CLASSINIT(kRecords[i], kBases[i]);
}

void UnregisterMapClasses() {
    for (OrvoRuntimeClass* record : kRecords) OrvoRuntimeClass::Unregister(record);
}

}  // namespace KVRN_ORVO_MAP_RUNTIME
