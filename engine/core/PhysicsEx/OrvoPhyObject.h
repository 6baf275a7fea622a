#pragma once

// The data model of the second physics engine: data sets, file buffers, bodies, objects and
// their creators. An object is a named rigid assembly of bodies placed by a world matrix;
// each body carries one geometry, an optional mass and an optional local matrix. Shared
// parts travel as OrvoSharedPtr handles; the parent pointer and joint nodes are plain links.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoString.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoVector.h"
#include "PhysicsEx/OrvoPhyBaseGeom.h"
#include "PhysicsEx/OrvoPhyCommonData.h"
#include "PhysicsEx/OrvoPhyMass.h"

namespace PhysicsEx {

class OrvoPhyObject;
class OrvoPhyJoint;

// The bytes of a collision file held in memory (a private copy).
class ORVO_EXPORT OrvoPhyFileBuf {
public:
    ORVO_HEAP_OPERATORS
    OrvoPhyFileBuf(const void* source, int size);
    OrvoPhyFileBuf(const OrvoPhyFileBuf& other);
    OrvoPhyFileBuf& operator=(const OrvoPhyFileBuf& other);
    virtual ~OrvoPhyFileBuf();
    const unsigned char* GetBuffer() const { return m_pBuffer; }
    int GetSize() const { return m_nSize; }

private:
    unsigned char* m_pBuffer;
    int m_nSize;
};

// One entry of an object's joint-node list.
struct ORVO_EXPORT strOrvoPhyJointNode {
    OrvoPhyJoint* joint;
    OrvoPhyObject* object;  // the other object of the joint, null when none
    strOrvoPhyJointNode* prev;
    strOrvoPhyJointNode* next;
};

// One collision part of an object.
class ORVO_EXPORT OrvoPhyBaseBody {
public:
    ORVO_HEAP_OPERATORS
    OrvoPhyBaseBody();
    explicit OrvoPhyBaseBody(const OrvoSharedPtr<OrvoPhyBaseGeom>& geom);
    OrvoPhyBaseBody(const OrvoSharedPtr<OrvoPhyBaseGeom>& geom, const OrvoSharedPtr<OrvoPhyMass>& mass);
    // A copy gets its own local matrix, so neither copy frees the other's.
    OrvoPhyBaseBody(const OrvoPhyBaseBody& other);
    OrvoPhyBaseBody& operator=(const OrvoPhyBaseBody& other);
    virtual ~OrvoPhyBaseBody();

    OrvoSharedPtr<OrvoPhyBaseGeom> GetGeomPtr() const { return m_pGeom; }
    OrvoSharedPtr<OrvoPhyMass> GetMassPtr() const { return m_pMass; }
    OrvoPhyBaseGeom* GetGeom() const { return m_pGeom.Get(); }
    // Null for the identity.
    const OrvoMat4* GetLocalMatrixPtr() const { return m_pLocalMat; }
    void SetParent(OrvoPhyObject* parent) { m_pParent = parent; }
    OrvoPhyObject* GetParent() const { return m_pParent; }

    // The identity (compared exactly) keeps no matrix at all.
    void SetLocalMatrix(const OrvoMat4& m);
    // Places the geometry at local x world.
    void UpdateMatrix(const OrvoMat4& world);

private:
    OrvoSharedPtr<OrvoPhyBaseGeom> m_pGeom;
    OrvoSharedPtr<OrvoPhyMass> m_pMass;
    OrvoMat4* m_pLocalMat;
    OrvoPhyObject* m_pParent;
};

typedef OrvoSharedPtr<OrvoPhyBaseBody> OrvoPhyBodyPtr;

// Abstract base of mobile and fixity objects.
class ORVO_EXPORT OrvoPhyObject {
public:
    ORVO_HEAP_OPERATORS
    explicit OrvoPhyObject(const OrvoString& name);
    // A copy is on no joint list.
    OrvoPhyObject(const OrvoPhyObject& other);
    OrvoPhyObject& operator=(const OrvoPhyObject& other);
    virtual ~OrvoPhyObject();

    virtual const OrvoAABB* GetAABB() const = 0;
    virtual void UpdateMatrix(const OrvoMat4& m) = 0;
    virtual void BeginAddBody(bool clear) = 0;
    virtual bool AddBody(const OrvoSharedPtr<OrvoPhyBaseBody>& body, const OrvoMat4& local) = 0;
    virtual void EndAddBody() = 0;

    const OrvoString& GetName() const { return m_strName; }
    const OrvoMat4& GetMatrix() const { return m_mWorld; }
    const OrvoVec3& GetPosition() const { return m_vPosition; }
    void SetPosition(const OrvoVec3& p) { m_vPosition = p; }
    const OrvoMat3& GetRotation() const { return m_mRotation; }
    void SetRotation(const OrvoMat3& r) { m_mRotation = r; }
    uint32_t GetType() const { return m_nType; }
    strOrvoPhyJointNode* GetJointNodeHead() const { return m_pJointHead; }
    int GetTag() const { return m_nTag; }
    void SetTag(int tag) { m_nTag = tag; }

    static OrvoAABB EmptyAABB() { return OrvoPhyEmptyAABB(); }

protected:
    virtual void ComputeAABB() = 0;

    OrvoString m_strName;
    OrvoMat4 m_mWorld;
    OrvoVec3 m_vPosition;
    OrvoMat3 m_mRotation;
    uint32_t m_nType;

private:
    friend class OrvoPhyJoint;
    void AddJointNode(strOrvoPhyJointNode* node);
    void DelJointNode(strOrvoPhyJointNode* node);

    strOrvoPhyJointNode* m_pJointHead;
    int m_nTag;
};

typedef OrvoSharedPtr<OrvoPhyObject> OrvoPhyObjectPtr;

class ORVO_EXPORT OrvoPhyObjectCreator {
public:
    ORVO_HEAP_OPERATORS
    OrvoPhyObjectCreator() {}
    virtual ~OrvoPhyObjectCreator() {}
    const OrvoString& GetDespName() const { return m_strDespName; }
    virtual OrvoSharedPtr<OrvoPhyObject> Create(const OrvoString& name) = 0;

protected:
    OrvoString m_strDespName;
};

// Makes bodies from the "BodyData" element of an object description; the host derives
// from it and registers it with the object manager.
class ORVO_EXPORT OrvoPhyBodyCreator {
public:
    ORVO_HEAP_OPERATORS
    OrvoPhyBodyCreator();
    // The name is cut to 31 characters.
    explicit OrvoPhyBodyCreator(const char* despName, uint32_t type = 0);
    virtual ~OrvoPhyBodyCreator() {}
    const char* GetDespName() const { return m_szDespName; }
    uint32_t GetType() const { return m_nType; }
    virtual OrvoSharedPtr<OrvoPhyBaseBody> Create(const char* name, void* bodyDataNode) = 0;

protected:
    uint32_t m_nType;
    char m_szDespName[32];
};

// Upcast of a typed handle that shares its count.
template <class Base, class Derived>
OrvoSharedPtr<Base> OrvoPhyUpcast(const OrvoSharedPtr<Derived>& p) {
    OrvoSharedPtr<Base> r;
    r.ShareFrom(p.Get(), p.UseCountPtr());
    return r;
}

}  // namespace PhysicsEx
