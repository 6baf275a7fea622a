/*
 * Provides the state shared by collision shapes, the buffers that carry triangle query results,
 * and the factory that builds concrete shapes. A shape owns a private copy of its mass but only
 * points at its parent body. Its bounding box serves for overlap tests, and its contacts are
 * stamped with the two shapes involved once a collision kernel has filled them. Result buffers are
 * joined by building a new one, leaving both inputs unchanged. The factory returns shapes in
 * shared pointers, and gives a mass to solid kinds when their density is positive.
 */
#include "Physics/OrvoPhyBaseGeom.h"

#include <cstring>

#include "Common/OrvoAssert.h"
#include "Physics/OrvoPhyBox.h"
#include "Physics/OrvoPhyCapsule.h"
#include "Physics/OrvoPhyHorizRound.h"
#include "Physics/OrvoPhyMass.h"
#include "Physics/OrvoPhyPlane.h"
#include "Physics/OrvoPhySeg.h"
#include "Physics/OrvoPhySphere.h"
#include "Physics/OrvoPhyTriListMesh.h"
#include "Physics/OrvoPhyWheel.h"

// The box starts as a single point at the origin, so until SetAABB is called the overlap test
// succeeds only for boxes that contain or touch the origin.
OrvoPhyBaseGeom::OrvoPhyBaseGeom()
    : m_uType(ORVO_PHYGEOM_NONE), m_bFasten(false), m_pParentBody(nullptr), m_pMass(nullptr) {
    m_matPlacement.Identity();
    m_AABB.SetMin(OrvoVec3(0.0f, 0.0f, 0.0f));
    m_AABB.SetMax(OrvoVec3(0.0f, 0.0f, 0.0f));
}

// The mass is duplicated while the parent body pointer is shared. m_pMass must be null before
// SetMass runs, because SetMass deletes whatever it holds.
OrvoPhyBaseGeom::OrvoPhyBaseGeom(const OrvoPhyBaseGeom& other)
    : m_uType(other.m_uType),
      m_bFasten(other.m_bFasten),
      m_pParentBody(other.m_pParentBody),
      m_pMass(nullptr),
      m_matPlacement(other.m_matPlacement),
      m_AABB(other.m_AABB) {
    SetMass(other.m_pMass);
}

OrvoPhyBaseGeom& OrvoPhyBaseGeom::operator=(const OrvoPhyBaseGeom& other) {
    if (this == &other) return *this;
    m_uType = other.m_uType;
    m_bFasten = other.m_bFasten;
    m_pParentBody = other.m_pParentBody;
    m_matPlacement = other.m_matPlacement;
    m_AABB = other.m_AABB;
    // SetMass ignores null, so a source without a mass needs this branch; otherwise the old mass
    // would survive the assignment.
    if (other.m_pMass == nullptr) {
        delete m_pMass;
        m_pMass = nullptr;
    } else {
        SetMass(other.m_pMass);
    }
    return *this;
}

OrvoPhyBaseGeom::~OrvoPhyBaseGeom() {
    delete m_pMass;
}

// Stores a copy, so the caller keeps ownership of the argument and may pass a temporary. Null
// leaves the current mass in place rather than removing it.
void OrvoPhyBaseGeom::SetMass(const OrvoPhyMass* mass) {
    if (mass == nullptr) return;
    OrvoPhyMass* copy = new OrvoPhyMass();
    copy->SetZero();
    *copy = *mass;  // mass, centre and inertia, whatever kind of mass the argument is
    // The old mass is deleted only after the copy is complete, so passing this shape's own mass
    // works.
    delete m_pMass;
    m_pMass = copy;
}

void OrvoPhyBaseGeom::SetAABB(const OrvoAABB* box) {
    if (box) m_AABB = *box;
}

// Replaces the whole placement: the three rotation vectors fill elements 0 to 2 with w = 0, and
// the position fills element 3 with w = 1. The stored bounding box is not changed here.
void OrvoPhyBaseGeom::SetBodyPosRot(const OrvoVec3& pos, const OrvoMat3& rot) {
    for (int i = 0; i < 3; ++i) m_matPlacement[i] = OrvoVec4(rot[i].x, rot[i].y, rot[i].z, 0.0f);
    m_matPlacement[3] = OrvoVec4(pos.x, pos.y, pos.z, 1.0f);
}

bool OrvoPhyBaseGeom::TestAABB(const OrvoAABB& box) const {
    const OrvoVec3& mn = m_AABB.GetMin();
    const OrvoVec3& mx = m_AABB.GetMax();
    for (int i = 0; i < 3; ++i) {
        // The boxes are apart as soon as one axis separates them. The comparisons are strict, so
        // touching counts as overlap: a maximum of 1 against a minimum of 1 passes.
        if (mx[i] < box.GetMin()[i] || mn[i] > box.GetMax()[i]) return false;
    }
    return true;
}

bool OrvoPhyBaseGeom::TestAABB(const OrvoPhyBaseGeom* other) const {
    return other != nullptr && TestAABB(other->m_AABB);
}

// Completes the first count contacts and returns count, so a caller can return the result
// directly. Set swapped when the kernel received the other shape as its first argument: kernel
// normals point from the second argument towards the first, and the flip makes them point towards
// this shape again.
int OrvoPhyBaseGeom::FinishContacts(const OrvoPhyBaseGeom* other, int count, OrvoContactGeom* contacts,
                                    bool swapped) {
    for (int i = 0; i < count; ++i) {
        if (swapped)
            contacts[i].normal =
                OrvoVec3(-contacts[i].normal.x, -contacts[i].normal.y, -contacts[i].normal.z);
        contacts[i].g1 = this;
        contacts[i].g2 = const_cast<OrvoPhyBaseGeom*>(other);
    }
    return count;
}

// ---------------------------------------------------------------------------------------
// Buffers

OrvoTriColBuf::OrvoTriColBuf(int num) : m_iNum(num > 0 ? num : 0), m_pData(nullptr) {
    if (m_iNum > 0) {
        m_pData =
            static_cast<const OrvoTriColData**>(OrvoMem_Alloc(m_iNum * static_cast<int>(sizeof(void*))));
        // After a failed allocation the size drops to 0, so GetData returns null for every index.
        if (m_pData == nullptr) m_iNum = 0;
    }
}

OrvoTriColBuf::~OrvoTriColBuf() {
    OrvoMem_Free(m_pData);
}

const OrvoTriColData* OrvoTriColBuf::GetData(int index) const {
    return index >= 0 && index < m_iNum ? m_pData[index] : nullptr;
}

// Unlike the triangle buffer, this one stores the records themselves, so a pointer from GetData is
// valid only while the buffer lives.
OrvoTriColResBuf::OrvoTriColResBuf(int num) : m_iNum(num > 0 ? num : 0), m_pData(nullptr) {
    if (m_iNum > 0) {
        m_pData = static_cast<OrvoTriColResData*>(
            OrvoMem_Alloc(m_iNum * static_cast<int>(sizeof(OrvoTriColResData))));
        if (m_pData == nullptr) m_iNum = 0;
    }
}

OrvoTriColResBuf::~OrvoTriColResBuf() {
    OrvoMem_Free(m_pData);
}

const OrvoTriColResData* OrvoTriColResBuf::GetData(int index) const {
    return index >= 0 && index < m_iNum ? &m_pData[index] : nullptr;
}

// Starts with an empty buffer instead of null, so a default-constructed pointer can be added to
// without a report.
OrvoTriColBufSharedPtr::OrvoTriColBufSharedPtr() : OrvoSharedPtr<OrvoTriColBuf>(new OrvoTriColBuf(0)) {}

// Joins the two lists with this side first: sizes 2 and 3 fill slots 0 to 1 and 2 to 4. Duplicates
// are kept.
OrvoTriColBufSharedPtr OrvoTriColBufSharedPtr::operator+(const OrvoTriColBufSharedPtr& b) const {
    if (IsNull())
        OrvoAssert::Report("!IsNull()", "OrvoTriColBufSharedPtr's Rep is NULL!\n", __FILE__,
                           "OrvoTriColBufSharedPtr::operator+", __LINE__);
    if (b.IsNull())
        OrvoAssert::Report("!a.IsNull()", "OrvoTriColBufSharedPtr's Rep is NULL!\n", __FILE__,
                           "OrvoTriColBufSharedPtr::operator+", __LINE__);
    // A null side counts as empty.
    const int na = IsNull() ? 0 : Get()->m_iNum;
    const int nb = b.IsNull() ? 0 : b->m_iNum;
    OrvoTriColBuf* sum = new OrvoTriColBuf(na + nb);
    // The sizes differ when the allocation failed; nothing is copied then and the result is an
    // empty buffer.
    if (sum->m_iNum == na + nb) {
        for (int i = 0; i < na; ++i) sum->m_pData[i] = Get()->m_pData[i];
        for (int i = 0; i < nb; ++i) sum->m_pData[na + i] = b->m_pData[i];
    }
    return OrvoTriColBufSharedPtr(sum);
}

// The sum is built in a new buffer, so other pointers to the old one still see its former
// contents.
OrvoTriColBufSharedPtr& OrvoTriColBufSharedPtr::operator+=(const OrvoTriColBufSharedPtr& b) {
    const OrvoTriColBufSharedPtr sum = *this + b;
    if (sum.Get() != Get()) Assign(sum);
    return *this;
}

OrvoTriColResBufSharedPtr::OrvoTriColResBufSharedPtr()
    : OrvoSharedPtr<OrvoTriColResBuf>(new OrvoTriColResBuf(0)) {}

OrvoTriColResBufSharedPtr OrvoTriColResBufSharedPtr::operator+(const OrvoTriColResBufSharedPtr& b) const {
    if (IsNull())
        OrvoAssert::Report("!IsNull()", "OrvoTriColResBufSharedPtr's Rep is NULL!\n", __FILE__,
                           "OrvoTriColResBufSharedPtr::operator+", __LINE__);
    if (b.IsNull())
        OrvoAssert::Report("!a.IsNull()", "OrvoTriColResBufSharedPtr's Rep is NULL!\n", __FILE__,
                           "OrvoTriColResBufSharedPtr::operator+", __LINE__);
    // Adding a buffer to itself is reported, but the join still goes ahead and holds each record
    // twice. Two null sides are left to the null reports above.
    if (!IsNull() && Get() == b.Get())
        OrvoAssert::Report("m_pRep != a.Get()", "Two Rep Can't be Equal!\n", __FILE__,
                           "OrvoTriColResBufSharedPtr::operator+", __LINE__);
    const int na = IsNull() ? 0 : Get()->m_iNum;
    const int nb = b.IsNull() ? 0 : b->m_iNum;
    OrvoTriColResBuf* sum = new OrvoTriColResBuf(na + nb);
    if (sum->m_iNum == na + nb) {
        for (int i = 0; i < na; ++i) sum->m_pData[i] = Get()->m_pData[i];
        for (int i = 0; i < nb; ++i) sum->m_pData[na + i] = b->m_pData[i];
    }
    return OrvoTriColResBufSharedPtr(sum);
}

OrvoTriColResBufSharedPtr& OrvoTriColResBufSharedPtr::operator+=(const OrvoTriColResBufSharedPtr& b) {
    const OrvoTriColResBufSharedPtr sum = *this + b;
    if (sum.Get() != Get()) Assign(sum);
    return *this;
}

// ---------------------------------------------------------------------------------------
// Creator

namespace {

// Wraps the raw shape in its shared pointer. The mass may be a temporary because SetMass copies
// it.
OrvoSharedPtr<OrvoPhyBaseGeom> WithMass(OrvoPhyBaseGeom* geom, float density, const OrvoPhyMass& mass) {
    if (geom != nullptr && density > 0.0f) geom->SetMass(&mass);
    return OrvoSharedPtr<OrvoPhyBaseGeom>(geom);
}

// Axis 0, 1 or 2 stands for X, Y or Z. The shape takes length before radius and the mass takes
// radius before length, so keep the two argument orders apart.
OrvoSharedPtr<OrvoPhyBaseGeom> Capsule(int axis, float length, float radius, float density) {
    OrvoPhyBaseGeom* geom = new OrvoPhyCapsule(axis, length, radius);
    if (density > 0.0f) {
        const OrvoPhyMassCapsule mass(density, axis, radius, length);
        geom->SetMass(&mass);
    }
    return OrvoSharedPtr<OrvoPhyBaseGeom>(geom);
}

}  // namespace

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyGeomCreator::CreateSphere(float radius, float density) {
    OrvoPhyBaseGeom* geom = new OrvoPhySphere(radius);
    // Written as a negated comparison so that a NaN density also returns here, as zero and
    // negative ones do, before any mass is computed.
    if (!(density > 0.0f)) return OrvoSharedPtr<OrvoPhyBaseGeom>(geom);
    return WithMass(geom, density, OrvoPhyMassSphere(density, radius));
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyGeomCreator::CreateHollowSphere(float outerRadius, float innerRadius,
                                                                      float density) {
    // Collision uses the outer radius alone; the inner radius affects only the mass.
    OrvoPhyBaseGeom* geom = new OrvoPhySphere(outerRadius);
    if (!(density > 0.0f)) return OrvoSharedPtr<OrvoPhyBaseGeom>(geom);
    return WithMass(geom, density, OrvoPhyMassHollowSphere(density, outerRadius, innerRadius));
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyGeomCreator::CreateBox(float lx, float ly, float lz, float density) {
    OrvoPhyBaseGeom* geom = new OrvoPhyBox(lx, ly, lz);
    if (!(density > 0.0f)) return OrvoSharedPtr<OrvoPhyBaseGeom>(geom);
    return WithMass(geom, density, OrvoPhyMassBox(density, lx, ly, lz));
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyGeomCreator::CreateCapsuleX(float length, float radius, float density) {
    return Capsule(0, length, radius, density);
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyGeomCreator::CreateCapsuleY(float length, float radius, float density) {
    return Capsule(1, length, radius, density);
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyGeomCreator::CreateCapsuleZ(float length, float radius, float density) {
    return Capsule(2, length, radius, density);
}

// This and the creators below take no density and set no mass.
OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyGeomCreator::CreatePlane(const OrvoVec3& normal,
                                                               const OrvoVec3& /*point*/) {
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyPlane(normal));
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyGeomCreator::CreateSegment(const OrvoVec3& a, const OrvoVec3& b) {
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhySegment(a, b));
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyGeomCreator::CreateWheel(float radius) {
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyWheel(radius));
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyGeomCreator::CreateHorizRound(float radius) {
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyHorizRound(radius));
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyGeomCreator::CreateTriListMesh(const OrvoTriColData* tris, int count) {
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyTriListMesh(tris, count));
}

// Builds the same kind of object as CreateTriListMesh, but returns it typed as a triangle mesh, so
// the caller needs no cast to reach that interface.
OrvoSharedPtr<OrvoPhyTriMesh> OrvoPhyGeomCreator::CreateTriListMeshEx(const OrvoTriColData* tris, int count) {
    return OrvoSharedPtr<OrvoPhyTriMesh>(new OrvoPhyTriListMesh(tris, count));
}
