/*
 * Brackets the walk over a skeleton's children with shared static state, once for updating and
 * once for drawing. Update clears the box flag, the entities below raise it, and
 * updateAfterChildren reads it, rebuilds the box and puts the old value back. Render swaps in the
 * matrix array and the culling flag, bones fill their slots during the walk, and
 * renderAfterChildren restores both. The replaced values sit in members of each skeleton, so
 * skeletons can nest as long as every start is matched by its end.
 */
#include "Object/OrvoSkeleton.h"

#include "Math/OrvoStack.h"
#include "Object/OrvoView.h"

ORVO_IMPLEMENT_DYNCREATE(OrvoBone, OrvoNode)
ORVO_IMPLEMENT_DYNCREATE(OrvoSkeleton, OrvoSkinnedEntity)

namespace {

const float kFloatMax = 3.4028235e38f;

// Minimum above maximum, so the first merge takes over the other box whole: a minimum of -2 beats
// 3.4e38 and a maximum of 3 beats -3.4e38.
const OrvoAABB kEmptyBox(OrvoVec3(kFloatMax, kFloatMax, kFloatMax),
                         OrvoVec3(-kFloatMax, -kFloatMax, -kFloatMax));

const OrvoMat4A16& CurrentWorld() {
    const OrvoStack<OrvoMat4A16>* stack = OrvoStack<OrvoMat4A16>::GetCurrent();
    return stack != nullptr ? stack->GetTop() : mat4_identity;
}

// The caller owns the block and frees it with OrvoMem_Free16; null when the allocation fails.
OrvoMat4A16* NewMatrices(int count) {
    OrvoMat4A16* block = static_cast<OrvoMat4A16*>(OrvoMem_Alloc16(count * int(sizeof(OrvoMat4A16))));
    if (block != nullptr)
        for (int i = 0; i < count; ++i) new (block + i) OrvoMat4A16(mat4_identity);
    return block;
}

void Merge(OrvoAABB& box, const OrvoAABB& other) {
    const OrvoVec3 &a = box.GetMin(), &b = box.GetMax(), &c = other.GetMin(), &d = other.GetMax();
    box = OrvoAABB(OrvoVec3(a.x < c.x ? a.x : c.x, a.y < c.y ? a.y : c.y, a.z < c.z ? a.z : c.z),
                   OrvoVec3(b.x > d.x ? b.x : d.x, b.y > d.y ? b.y : d.y, b.z > d.z ? b.z : d.z));
}

}  // namespace

// ---- bones ----

OrvoBone::OrvoBone() : m_pRootInvMatrix(NewMatrices(1)), m_nBoneId(-1) {}

OrvoBone::OrvoBone(const OrvoString& name)
    : OrvoNode(name), m_pRootInvMatrix(NewMatrices(1)), m_nBoneId(-1) {}

OrvoBone::OrvoBone(const OrvoBone& other)
    : OrvoNode(other), m_pRootInvMatrix(NewMatrices(1)), m_nBoneId(other.m_nBoneId) {
    if (m_pRootInvMatrix != nullptr && other.m_pRootInvMatrix != nullptr)
        *m_pRootInvMatrix = *other.m_pRootInvMatrix;
}

OrvoBone& OrvoBone::operator=(const OrvoBone& other) {
    if (this == &other) return *this;
    OrvoNode::operator=(other);
    // Copies the value, not the pointer, because each bone frees its own block.
    if (m_pRootInvMatrix != nullptr && other.m_pRootInvMatrix != nullptr)
        *m_pRootInvMatrix = *other.m_pRootInvMatrix;
    m_nBoneId = other.m_nBoneId;
    return *this;
}

OrvoBone::~OrvoBone() {
    OrvoMem_Free16(m_pRootInvMatrix);
}

void OrvoBone::SetRootInvMatrix(const OrvoMat4& matrix) {
    if (m_pRootInvMatrix != nullptr) *m_pRootInvMatrix = matrix;
}

void OrvoBone::Render() {
    OrvoMat4A16* matrices = OrvoSkinnedEntity::GetCurrentMatrices();
    if (matrices != nullptr && m_pRootInvMatrix != nullptr && m_nBoneId >= 0 &&
        m_nBoneId < OrvoSkeleton::kNumSkinMatrices) {
        const OrvoMat4A16 skeletonInverse = matrices[0];
        // Vectors are rows, so the product reads left to right: bind pose to bone space, bone
        // space to world, world to skeleton space. A bone standing in its bind pose gives the
        // identity.
        matrices[m_nBoneId] = *m_pRootInvMatrix * CurrentWorld() * skeletonInverse;
    }
    OrvoRenderable::Render();
}

// ---- skeletons ----

OrvoSkeleton::OrvoSkeleton() : m_pSkinMatrices(NewMatrices(kNumSkinMatrices)) {}

OrvoSkeleton::OrvoSkeleton(const OrvoString& name)
    : OrvoSkinnedEntity(name), m_pSkinMatrices(NewMatrices(kNumSkinMatrices)) {}

OrvoSkeleton::OrvoSkeleton(const OrvoSkeleton& other)
    : OrvoSkinnedEntity(other), m_pSkinMatrices(NewMatrices(kNumSkinMatrices)) {}

OrvoSkeleton& OrvoSkeleton::operator=(const OrvoSkeleton& other) {
    if (this != &other) OrvoSkinnedEntity::operator=(other);
    return *this;
}

OrvoSkeleton::~OrvoSkeleton() {
    OrvoMem_Free16(m_pSkinMatrices);
}

int OrvoSkeleton::Update(float time, bool originOnly, bool descend) {
    m_bSavedCalcAABB = ms_bCalcAABB;
    // Starting from false, the flag tells after the children whether the skeleton or an entity
    // below it has a changed box.
    ms_bCalcAABB = false;
    return OrvoSkinnedEntity::Update(time, originOnly, descend);
}

int OrvoSkeleton::updateAfterChildren(float time, bool originOnly, int childResult) {
    const int result = OrvoSkinnedEntity::updateAfterChildren(time, originOnly, childResult);
    if (ms_bCalcAABB) {
        m_bBoxChanged = true;
        CalcAABB();
    }
    // A skeleton further up finds its own flag as it was before this subtree.
    ms_bCalcAABB = m_bSavedCalcAABB;
    return result;
}

void OrvoSkeleton::mergeBoxes(const OrvoHierarchy* node, OrvoAABB& box) {
    for (const OrvoHierarchy* child = node->GetChild(0u); child != nullptr; child = child->GetSibling()) {
        const OrvoRuntimeClass* kind = child->GetRuntimeClass();
        // Classes are compared exactly, so bones and nested skeletons match neither branch and
        // their subtrees add nothing to the box.
        if (kind == ORVO_RUNTIME_CLASS(OrvoSkinnedEntity)) {
            OrvoSkinnedEntity* entity =
                const_cast<OrvoSkinnedEntity*>(static_cast<const OrvoSkinnedEntity*>(child));
            entity->CalcAABB();
            Merge(box, entity->GetAABB());
        } else if (kind == ORVO_RUNTIME_CLASS(OrvoNode)) {
            mergeBoxes(child, box);
        }
    }
}

void OrvoSkeleton::CalcAABB() {
    OrvoAABB box = !m_pMesh.IsNull() ? m_pMesh->GetAABB() : kEmptyBox;
    for (const OrvoHierarchy* child = GetChild(0u); child != nullptr; child = child->GetSibling())
        mergeBoxes(child, box);
    m_AABB = box;
    m_bBoxChanged = false;
}

// Without a mesh there is nothing of its own to test; the character is then culled through the
// flag set in Render.
bool OrvoSkeleton::isVisible() const {
    return !m_pMesh.IsNull() ? OrvoEntity::isVisible() : true;
}

void OrvoSkeleton::Render() {
    m_bSavedCulling = ms_bFrustumCulling;
    ms_bFrustumCulling = false;
    const OrvoView* view = OrvoView::GetCurrent();
    // A box that covers nothing (no skinned entity merged into it) gives no bounds to cull by.
    if (m_pMesh.IsNull() && view != nullptr && view->GetProjectionMode() == OrvoView::PM_0 &&
        !m_AABB.IsCleared()) {
        OrvoAABB box;
        box.FromTransformedAABB(m_AABB, CurrentWorld());
        // Makes isVisible false for the skinned entities below, while bones still render and write
        // their matrices.
        if (view->GetFrustum().CullAABB(box)) ms_bFrustumCulling = true;
    }
    m_pSavedMatrices = ms_pCurrentMatrices;
    if (m_pSkinMatrices != nullptr) {
        ms_pCurrentMatrices = m_pSkinMatrices;
        // Every bone multiplies by this slot, so it must be filled before the children render.
        m_pSkinMatrices[0] = CurrentWorld().Inverse();
    }
    OrvoSkinnedEntity::Render();
}

void OrvoSkeleton::renderAfterChildren() {
    OrvoSkinnedEntity::renderAfterChildren();
    if (m_pSkinMatrices != nullptr) m_pSkinMatrices[0] = mat4_identity;
    ms_pCurrentMatrices = m_pSavedMatrices;
    ms_bFrustumCulling = m_bSavedCulling;
}
