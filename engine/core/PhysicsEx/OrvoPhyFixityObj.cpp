/*
 * Places a list of static bodies with one world matrix and keeps a bounding box over them, plus a
 * box tree for longer lists. Bodies are added between BeginAddBody and EndAddBody, which ends in
 * UpdateMatrix. That moves the bodies first, then computes the overall box and the tree, since
 * both are read from the bodies' boxes. Tree nodes live in one array, so node pointers last only
 * until the next rebuild or clear.
 */
#include "PhysicsEx/OrvoPhyFixityObj.h"

#include <cstdio>

#include "PhysicsEx/OrvoPhyBaseGeom.h"

namespace PhysicsEx {

OrvoPhyFixityObj::OrvoPhyFixityObj(const OrvoString& name)
    : OrvoPhyObject(name),
      m_AABB(OrvoPhyEmptyAABB()),
      m_pRoot(nullptr),
      m_pPool(nullptr),
      m_nPoolSize(0),
      m_nPoolUsed(0) {
    m_nType = PHY_OBJ_FIXITY;
}

OrvoPhyFixityObj::~OrvoPhyFixityObj() {
    m_Bodies.clear();
    ClearAABBTreePool();
}

void OrvoPhyFixityObj::BeginAddBody(bool clear) {
    // Without clear, new bodies join the present ones and the old world matrix stays.
    if (!clear) return;
    m_Bodies.clear();
    m_AABB = OrvoPhyEmptyAABB();
    m_mWorld.Identity();
    ClearAABBTreePool();
}

bool OrvoPhyFixityObj::AddBody(const OrvoSharedPtr<OrvoPhyBaseBody>& body, const OrvoMat4& local) {
    if (body.IsNull()) return false;
    if (body->GetParent() != nullptr) {
        std::printf("OrvoPhyFixityObj::AddBody Error: Add body has already a parent!\n");
        return false;
    }
    body->SetParent(this);
    body->SetLocalMatrix(local);
    // The object's box and tree don't cover the new body until EndAddBody.
    m_Bodies.push_back(body);
    return true;
}

void OrvoPhyFixityObj::EndAddBody() {
    UpdateMatrix(m_mWorld);
}

void OrvoPhyFixityObj::UpdateMatrix(const OrvoMat4& m) {
    m_mWorld = m;
    if (m_Bodies.empty()) return;
    for (OrvoSharedPtr<OrvoPhyBaseBody>& b : m_Bodies)
        if (!b.IsNull()) b->UpdateMatrix(m);
    ComputeAABB();
    // Four bodies are the fewest that get a tree. The list is only emptied together with the tree,
    // so a shorter list has no stale one.
    if (m_Bodies.size() > 3) BuildAABBTree();
}

void OrvoPhyFixityObj::ComputeAABB() {
    m_AABB = OrvoPhyBodyListAABB(m_Bodies);
}

void OrvoPhyFixityObj::ClearAABBTreePool() {
    delete[] m_pPool;
    m_pPool = nullptr;
    m_pRoot = nullptr;
    m_nPoolSize = 0;
    m_nPoolUsed = 0;
}

_stAABBTreeNode* OrvoPhyFixityObj::TakeNode() {
    return m_nPoolUsed < m_nPoolSize ? &m_pPool[m_nPoolUsed++] : nullptr;
}

void OrvoPhyFixityObj::BuildAABBTree() {
    ClearAABBTreePool();
    const int n = int(m_Bodies.size());
    if (n <= 0) {
        m_AABB = OrvoPhyEmptyAABB();
        return;
    }
    // Every split has two non-empty sides, so n leaves need 2n - 1 nodes: 7 of the 8 here for four
    // bodies.
    m_pPool = new _stAABBTreeNode[size_t(2 * n)];
    if (m_pPool == nullptr) return;
    m_nPoolSize = 2 * n;
    m_pRoot = TakeNode();
    DivideBodyList(m_pRoot, m_Bodies);
}

namespace {

const OrvoAABB& BodyBox(const OrvoSharedPtr<OrvoPhyBaseBody>& b) {
    // The inverted box of a missing body or geometry widens no bounds, and its centre counts as 0
    // in the mean.
    static const OrvoAABB empty = OrvoPhyEmptyAABB();
    return b.IsNull() || b->GetGeom() == nullptr ? empty : *b->GetGeom()->GetAABB();
}

}  // namespace

void OrvoPhyFixityObj::DivideBodyList(_stAABBTreeNode* node, const OrvoPhyBodyList& list) {
    if (node == nullptr) return;
    const size_t n = list.size();
    if (n < 1) return;
    if (n == 1) {
        node->aabb = BodyBox(list.front());
        node->left = node->right = nullptr;
        node->body = list.front();
        return;
    }
    OrvoVec3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f), mean(0, 0, 0);
    for (const OrvoSharedPtr<OrvoPhyBaseBody>& b : list) {
        const OrvoAABB& bb = BodyBox(b);
        for (int k = 0; k < 3; ++k) {
            if (bb.GetMin()[k] < lo[k]) lo[k] = bb.GetMin()[k];
            if (bb.GetMax()[k] > hi[k]) hi[k] = bb.GetMax()[k];
            mean[k] += (bb.GetMin()[k] + bb.GetMax()[k]) * 0.5f;
        }
    }
    const float inv = 1.0f / float(n);
    for (int k = 0; k < 3; ++k) mean[k] *= inv;
    // The split runs along the longest extent: sizes 4, 10, 6 give axis 1. On a tie, x goes before
    // z and both go before y.
    const float X = hi.x - lo.x, Y = hi.y - lo.y, Z = hi.z - lo.z;
    int axis;
    if (X >= Z)
        axis = Y <= X ? 0 : 1;
    else
        axis = Z >= Y ? 2 : 1;

    OrvoPhyBodyList left, right, middle;
    for (const OrvoSharedPtr<OrvoPhyBaseBody>& b : list) {
        const OrvoAABB& bb = BodyBox(b);
        const float c = (bb.GetMin()[axis] + bb.GetMax()[axis]) * 0.5f;
        if (c < mean[axis])
            left.push_back(b);
        else if (c > mean[axis])
            right.push_back(b);
        else
            middle.push_back(b);
    }
    // Bodies centred exactly on the mean go to the shorter side, or to the right when both are
    // equal.
    for (const OrvoSharedPtr<OrvoPhyBaseBody>& b : middle) {
        if (left.size() < right.size())
            left.push_back(b);
        else
            right.push_back(b);
    }
    // Rounding of the mean can put every body strictly on one side (all centres equal on
    // the axis): such a split makes no progress, so the whole list is shared out instead.
    if (left.empty() || right.empty()) {
        // Alternating fills both sides for two or more bodies, which ends the recursion: three
        // bodies go right, left, right.
        left.clear();
        right.clear();
        for (const OrvoSharedPtr<OrvoPhyBaseBody>& b : list) {
            if (left.size() < right.size())
                left.push_back(b);
            else
                right.push_back(b);
        }
    }
    node->aabb = OrvoAABB(lo, hi);
    node->body.SetNull();
    // The left subtree takes all its nodes before the right child takes one, so the array is in
    // depth-first order.
    node->left = TakeNode();
    DivideBodyList(node->left, left);
    node->right = TakeNode();
    DivideBodyList(node->right, right);
}

OrvoSharedPtr<OrvoPhyObject> OrvoPhyFixityObjCreator::Create(const OrvoString& name) {
    return OrvoSharedPtr<OrvoPhyObject>(new OrvoPhyFixityObj(name));
}

}  // namespace PhysicsEx
