/*
 * Keeps the memory, placement and joint links of the collision model. A body holds shared handles
 * to its geometry and mass plus a privately owned local matrix, where a null pointer stands for
 * the identity. An object copies its name, pose, type and tag, but the list of joint nodes belongs
 * to one object and is not copied. World matrices flow down: a body combines its local matrix with
 * the given world matrix and passes the product to its geometry. Joint nodes are linked and
 * unlinked here but not freed.
 */
#include "PhysicsEx/OrvoPhyObject.h"

#include <cstring>

#include "Common/OrvoAssert.h"
#include "PhysicsEx/OrvoPhyBaseGeom.h"
#include "PhysicsEx/OrvoPhyJoint.h"
#include "PhysicsEx/OrvoPhyMass.h"

namespace PhysicsEx {

namespace {

OrvoMat4 IdentityMat4() {
    OrvoMat4 m;
    m.Identity();
    return m;
}

bool IsExactIdentity(const OrvoMat4& m) {
    // Any NaN compares unequal and gives false, while -0.0 passes as 0. There is no tolerance, so
    // a diagonal of 1.0000001 is stored as a real matrix.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
    return true;
}

// G = L x W on row vectors: L first, then W.
void MulMat4(const OrvoMat4& l, const OrvoMat4& w, OrvoMat4& out) {
    // The result is written while both inputs are still being read, so out must be neither l nor
    // w.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r][c] = l[r][0] * w[0][c] + l[r][1] * w[1][c] + l[r][2] * w[2][c] + l[r][3] * w[3][c];
}

}  // namespace

OrvoPhyFileBuf::OrvoPhyFileBuf(const void* source, int size) : m_pBuffer(nullptr), m_nSize(0) {
    if (size <= 0) return;
    m_pBuffer = static_cast<unsigned char*>(OrvoMem_Alloc(size));
    // The size is set only once memory exists, so a failed or non-positive request leaves a null
    // buffer of size 0, and size never exceeds what can be read.
    if (m_pBuffer == nullptr) return;
    m_nSize = size;
    if (source)
        std::memcpy(m_pBuffer, source, size);
    else
        std::memset(m_pBuffer, 0, size);
}

OrvoPhyFileBuf::OrvoPhyFileBuf(const OrvoPhyFileBuf& other)
    : OrvoPhyFileBuf(other.m_pBuffer, other.m_nSize) {}

OrvoPhyFileBuf& OrvoPhyFileBuf::operator=(const OrvoPhyFileBuf& other) {
    if (this == &other) return *this;
    // The old bytes go before the new block is requested, hence the self-assignment test above; if
    // the request fails, this buffer ends up empty.
    OrvoMem_Free(m_pBuffer);
    m_pBuffer = nullptr;
    m_nSize = 0;
    if (other.m_nSize > 0) {
        m_pBuffer = static_cast<unsigned char*>(OrvoMem_Alloc(other.m_nSize));
        if (m_pBuffer) {
            m_nSize = other.m_nSize;
            std::memcpy(m_pBuffer, other.m_pBuffer, m_nSize);
        }
    }
    return *this;
}

OrvoPhyFileBuf::~OrvoPhyFileBuf() {
    OrvoMem_Free(m_pBuffer);
}

// ---------------------------------------------------------------------------------------

OrvoPhyBaseBody::OrvoPhyBaseBody() : m_pLocalMat(nullptr), m_pParent(nullptr) {}

OrvoPhyBaseBody::OrvoPhyBaseBody(const OrvoSharedPtr<OrvoPhyBaseGeom>& geom)
    : m_pGeom(geom), m_pLocalMat(nullptr), m_pParent(nullptr) {}

OrvoPhyBaseBody::OrvoPhyBaseBody(const OrvoSharedPtr<OrvoPhyBaseGeom>& geom,
                                 const OrvoSharedPtr<OrvoPhyMass>& mass)
    : m_pGeom(geom), m_pMass(mass), m_pLocalMat(nullptr), m_pParent(nullptr) {}

OrvoPhyBaseBody::OrvoPhyBaseBody(const OrvoPhyBaseBody& other)
    : m_pGeom(other.m_pGeom), m_pMass(other.m_pMass), m_pLocalMat(nullptr), m_pParent(other.m_pParent) {
    // The pointer must already be null here, since SetLocalMatrix allocates only then. Geometry
    // and mass stay shared, so placing the geometry through one copy moves it for the other too.
    if (other.m_pLocalMat) SetLocalMatrix(*other.m_pLocalMat);
}

OrvoPhyBaseBody& OrvoPhyBaseBody::operator=(const OrvoPhyBaseBody& other) {
    if (this == &other) return *this;
    m_pGeom = other.m_pGeom;
    m_pMass = other.m_pMass;
    m_pParent = other.m_pParent;
    SetLocalMatrix(other.m_pLocalMat ? *other.m_pLocalMat : IdentityMat4());
    return *this;
}

OrvoPhyBaseBody::~OrvoPhyBaseBody() {
    OrvoMem_Free(m_pLocalMat);
}

void OrvoPhyBaseBody::SetLocalMatrix(const OrvoMat4& m) {
    // Dropping the matrix lets UpdateMatrix skip the product and pass the world matrix straight
    // on.
    if (IsExactIdentity(m)) {
        OrvoMem_Free(m_pLocalMat);
        m_pLocalMat = nullptr;
        return;
    }
    if (m_pLocalMat == nullptr) {
        m_pLocalMat = static_cast<OrvoMat4*>(OrvoMem_Alloc(sizeof(OrvoMat4)));
        if (m_pLocalMat == nullptr) return;
    }
    *m_pLocalMat = m;
}

void OrvoPhyBaseBody::UpdateMatrix(const OrvoMat4& world) {
    if (m_pGeom.IsNull()) return;
    if (m_pLocalMat == nullptr) {
        m_pGeom->UpdateMatrix(world);
        return;
    }
    OrvoMat4 g;
    // With a local shift of (1,0,0) and a world shift of (0,5,0), both unrotated, the fourth row
    // of the product is (1,5,0,1).
    MulMat4(*m_pLocalMat, world, g);
    m_pGeom->UpdateMatrix(g);
}

// ---------------------------------------------------------------------------------------

OrvoPhyObject::OrvoPhyObject(const OrvoString& name)
    : m_strName(name), m_vPosition(0, 0, 0), m_nType(0), m_pJointHead(nullptr), m_nTag(0) {
    m_mWorld.Identity();
    m_mRotation.Identity();
}

OrvoPhyObject::OrvoPhyObject(const OrvoPhyObject& other)
    : m_strName(other.m_strName),
      m_mWorld(other.m_mWorld),
      m_vPosition(other.m_vPosition),
      m_mRotation(other.m_mRotation),
      m_nType(other.m_nType),
      m_pJointHead(nullptr),
      m_nTag(other.m_nTag) {}

OrvoPhyObject& OrvoPhyObject::operator=(const OrvoPhyObject& other) {
    // The joint list is left alone: the joints linked to this object keep their nodes, and those
    // of the other object stay there.
    m_strName = other.m_strName;
    m_mWorld = other.m_mWorld;
    m_vPosition = other.m_vPosition;
    m_mRotation = other.m_mRotation;
    m_nType = other.m_nType;
    m_nTag = other.m_nTag;
    return *this;
}

OrvoPhyObject::~OrvoPhyObject() {
    // Joints still linked here must not point at a dead object.
    while (m_pJointHead) {
        strOrvoPhyJointNode* head = m_pJointHead;
        if (head->joint) head->joint->UnlinkObject();
        // If unlinking left the same node at the head, it is removed directly, so each pass
        // shortens the list. The saved pointer is only compared, because the node may be gone once
        // the head has moved.
        if (m_pJointHead == head) DelJointNode(head);
    }
}

void OrvoPhyObject::AddJointNode(strOrvoPhyJointNode* node) {
    if (node == nullptr) return;
    node->prev = nullptr;
    node->next = m_pJointHead;
    if (m_pJointHead) m_pJointHead->prev = node;
    m_pJointHead = node;
}

void OrvoPhyObject::DelJointNode(strOrvoPhyJointNode* node) {
    if (node == nullptr) return;
    if (node == m_pJointHead && node->prev != nullptr)
        ORVO_REPORT("node->prev == NULL", "OrvoPhyObject::DelJointNode: Illegal JointNode Data!\n");
    // Removing B from A, B, C joins A and C and leaves the head at A; removing A moves the head to
    // B. An illegal node is reported and still unlinked.
    if (node->prev) node->prev->next = node->next;
    if (node->next) node->next->prev = node->prev;
    if (node == m_pJointHead) m_pJointHead = node->next;
    node->prev = nullptr;
    node->next = nullptr;
}

// ---------------------------------------------------------------------------------------

OrvoPhyBodyCreator::OrvoPhyBodyCreator() : m_nType(0) {
    m_szDespName[0] = '\0';
}

OrvoPhyBodyCreator::OrvoPhyBodyCreator(const char* despName, uint32_t type) : m_nType(type) {
    std::strncpy(m_szDespName, despName ? despName : "", sizeof m_szDespName - 1);
    // strncpy writes no terminator when the name fills its limit: of a 40-character name the first
    // 31 are kept and this byte ends them.
    m_szDespName[sizeof m_szDespName - 1] = '\0';
}

}  // namespace PhysicsEx
