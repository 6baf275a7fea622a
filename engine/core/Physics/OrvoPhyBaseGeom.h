#pragma once

// Collision shapes of the first physics engine: the shape base, the triangle and hit buffers
// with their handles, and the factory that makes shapes.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoMat4.h"
#include "Physics/OrvoPhyColData.h"

class OrvoPhyBaseBody;
class OrvoPhyMass;
class OrvoTriColBufSharedPtr;
class OrvoTriColResBufSharedPtr;

// Kind codes of the shapes.
enum OrvoPhyGeomType {
    ORVO_PHYGEOM_NONE = 0,
    ORVO_PHYGEOM_SPHERE = 1,
    ORVO_PHYGEOM_BOX = 2,
    ORVO_PHYGEOM_CAPSULE = 3,
    ORVO_PHYGEOM_PLANE = 4,
    ORVO_PHYGEOM_SEGMENT = 5,
    ORVO_PHYGEOM_WHEEL = 6,
    ORVO_PHYGEOM_HORIZROUND = 7,
    ORVO_PHYGEOM_TRILISTMESH = 8,
    ORVO_PHYGEOM_MAP = 9,
};

class ORVO_EXPORT OrvoPhyBaseGeom {
public:
    ORVO_HEAP_OPERATORS

    OrvoPhyBaseGeom();
    // Copies get their own copy of the mass.
    OrvoPhyBaseGeom(const OrvoPhyBaseGeom& other);
    OrvoPhyBaseGeom& operator=(const OrvoPhyBaseGeom& other);
    virtual ~OrvoPhyBaseGeom();

    // The shape keeps its own plain copy of the mass; null changes nothing.
    virtual void SetMass(const OrvoPhyMass* mass);
    // World data from the placement and the owner's frame (world = placement x frame).
    virtual void UpdateMatrix(const OrvoMat4& frame) = 0;
    virtual void UpdateAABB() = 0;
    virtual bool TestCollide(const OrvoPhyBaseGeom* other) = 0;
    // The separation query: how the two should move apart; false when apart or when
    // neither may move.
    virtual bool CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) = 0;
    // The contact query: at most maxContacts contacts, normals from the other shape
    // towards this one, g1 = this and g2 = other.
    virtual int CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) = 0;

    void SetFasten(bool fasten) { m_bFasten = fasten; }
    bool IsFasten() const { return m_bFasten; }
    uint32_t GetType() const { return m_uType; }
    OrvoPhyBaseBody* GetParentBody() const { return m_pParentBody; }
    void SetParentBody(OrvoPhyBaseBody* body) { m_pParentBody = body; }
    OrvoPhyMass* GetMass() const { return m_pMass; }
    const OrvoAABB& GetAABB() const { return m_AABB; }
    void SetAABB(const OrvoAABB* box);
    const OrvoMat4A16& GetPlacement() const { return m_matPlacement; }
    // Rows 0 to 2 become the rows of rot, row 3 the position.
    void SetBodyPosRot(const OrvoVec3& pos, const OrvoMat3& rot);

    // False when the bounds are apart on some axis; touching bounds overlap.
    bool TestAABB(const OrvoPhyBaseGeom* other) const;
    bool TestAABB(const OrvoAABB& box) const;

protected:
    friend class OrvoPhyGeomDispatch;

    // Sets g1 and g2 of the first count records, negating the normals when the kernel ran
    // with the other shape first; returns count.
    int FinishContacts(const OrvoPhyBaseGeom* other, int count, OrvoContactGeom* contacts, bool swapped);

    uint32_t m_uType;
    bool m_bFasten;
    OrvoPhyBaseBody* m_pParentBody;
    OrvoPhyMass* m_pMass;
    OrvoMat4A16 m_matPlacement;
    OrvoAABB m_AABB;
};

typedef OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyBaseGeomPtr;

// A counted array of triangle pointers; the triangles belong to the mesh that answered.
class ORVO_EXPORT OrvoTriColBuf {
public:
    ORVO_HEAP_OPERATORS
    ~OrvoTriColBuf();
    int GetNum() const { return m_iNum; }
    // Null for an index out of range.
    const OrvoTriColData* GetData(int index) const;

private:
    friend class OrvoTriColBufSharedPtr;
    friend class OrvoPhyTriListMesh;
    explicit OrvoTriColBuf(int num);
    OrvoTriColBuf(const OrvoTriColBuf&) = delete;
    OrvoTriColBuf& operator=(const OrvoTriColBuf&) = delete;

    int m_iNum;
    const OrvoTriColData** m_pData;
};

// A counted array of triangle hits.
class ORVO_EXPORT OrvoTriColResBuf {
public:
    ORVO_HEAP_OPERATORS
    ~OrvoTriColResBuf();
    int GetNum() const { return m_iNum; }
    const OrvoTriColResData* GetData(int index) const;

private:
    friend class OrvoTriColResBufSharedPtr;
    friend class OrvoPhyTriListMesh;
    explicit OrvoTriColResBuf(int num);
    OrvoTriColResBuf(const OrvoTriColResBuf&) = delete;
    OrvoTriColResBuf& operator=(const OrvoTriColResBuf&) = delete;

    int m_iNum;
    OrvoTriColResData* m_pData;
};

// Handles of the buffers. A default handle holds a new empty buffer, never null.
class ORVO_EXPORT OrvoTriColBufSharedPtr : public OrvoSharedPtr<OrvoTriColBuf> {
public:
    OrvoTriColBufSharedPtr();
    OrvoTriColBufSharedPtr(const OrvoTriColBufSharedPtr& other) = default;
    OrvoTriColBufSharedPtr& operator=(const OrvoTriColBufSharedPtr& other) = default;
    ~OrvoTriColBufSharedPtr() override = default;

    // A new buffer holding this handle's entries followed by b's; a null side counts as empty.
    OrvoTriColBufSharedPtr operator+(const OrvoTriColBufSharedPtr& b) const;
    OrvoTriColBufSharedPtr& operator+=(const OrvoTriColBufSharedPtr& b);

private:
    friend class OrvoPhyTriListMesh;
    explicit OrvoTriColBufSharedPtr(OrvoTriColBuf* buffer) : OrvoSharedPtr<OrvoTriColBuf>(buffer) {}
};

class ORVO_EXPORT OrvoTriColResBufSharedPtr : public OrvoSharedPtr<OrvoTriColResBuf> {
public:
    OrvoTriColResBufSharedPtr();
    OrvoTriColResBufSharedPtr(const OrvoTriColResBufSharedPtr& other) = default;
    OrvoTriColResBufSharedPtr& operator=(const OrvoTriColResBufSharedPtr& other) = default;
    ~OrvoTriColResBufSharedPtr() override = default;

    OrvoTriColResBufSharedPtr operator+(const OrvoTriColResBufSharedPtr& b) const;
    OrvoTriColResBufSharedPtr& operator+=(const OrvoTriColResBufSharedPtr& b);

private:
    friend class OrvoPhyTriListMesh;
    explicit OrvoTriColResBufSharedPtr(OrvoTriColResBuf* buffer) : OrvoSharedPtr<OrvoTriColResBuf>(buffer) {}
};

class OrvoPhyTriMesh;

// Makes shapes; each handle starts with a use count of 1 (null when allocation failed).
// A mass is given only for a density above 0.
class ORVO_EXPORT OrvoPhyGeomCreator {
public:
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateSphere(float radius, float density);
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateHollowSphere(float outerRadius, float innerRadius,
                                                             float density);
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateBox(float lx, float ly, float lz, float density);
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateCapsuleX(float length, float radius, float density);
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateCapsuleY(float length, float radius, float density);
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateCapsuleZ(float length, float radius, float density);
    // The plane passes through the shape's own origin; the point takes no part.
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreatePlane(const OrvoVec3& normal, const OrvoVec3& point);
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateSegment(const OrvoVec3& a, const OrvoVec3& b);
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateWheel(float radius);
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateHorizRound(float radius);
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateTriListMesh(const OrvoTriColData* tris, int count);
    static OrvoSharedPtr<OrvoPhyTriMesh> CreateTriListMeshEx(const OrvoTriColData* tris, int count);

private:
    OrvoPhyGeomCreator() = delete;
};
