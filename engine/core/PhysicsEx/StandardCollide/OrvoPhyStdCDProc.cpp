/*
 * Stores contacts in a growable array and picks the collider for a pair of geometry types.
 * Registration fills a square table of rows indexed by type, entering a mixed-type collider in
 * both orders and marking one of them reversed. Detection looks up the cell, hands the collider
 * its geometries in the order it was written for, and turns the normals round when that order was
 * swapped. Colliders must therefore be registered before their pair can be detected, and the
 * result container must be of the standard type.
 */
#include "PhysicsEx/StandardCollide/OrvoPhyStdCDProc.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "Common/OrvoAssert.h"

namespace PhysicsEx {

OrvoPhyStdColResData::OrvoPhyStdColResData(int capacity, int growStep)
    : OrvoPhyCommonData(PHY_COLRES_STANDARD),
      m_nCapacity(capacity > 0 ? capacity : 0),
      m_nGrowStep(growStep > 0 ? growStep : 0),
      m_nCount(0),
      m_pRecords(nullptr) {
    if (m_nCapacity > 0)
        m_pRecords = static_cast<strOrvoContactGeom*>(
            OrvoMem_ClearedAlloc(int(sizeof(strOrvoContactGeom)) * m_nCapacity));
    // A failed allocation leaves capacity 0, so the next AddCGeomData tries to allocate again
    // instead of writing through null.
    if (m_pRecords == nullptr) m_nCapacity = 0;
}

OrvoPhyStdColResData::~OrvoPhyStdColResData() {
    OrvoMem_Free(m_pRecords);
}

OrvoPhyStdColResData::OrvoPhyStdColResData(const OrvoPhyStdColResData& other)
    : OrvoPhyStdColResData(other.m_nCapacity, other.m_nGrowStep) {
    // Falls short only when the delegated constructor got no memory; the copy then stays empty.
    if (m_nCapacity < other.m_nCount) return;
    if (other.m_nCount > 0)
        std::memcpy(m_pRecords, other.m_pRecords, sizeof(strOrvoContactGeom) * size_t(other.m_nCount));
    m_nCount = other.m_nCount;
}

OrvoPhyStdColResData& OrvoPhyStdColResData::operator=(const OrvoPhyStdColResData& other) {
    if (this == &other) return *this;
    // The old array moves into the local copy by the swaps and is freed with it on return.
    OrvoPhyStdColResData copy(other);
    std::swap(m_nCapacity, copy.m_nCapacity);
    std::swap(m_nGrowStep, copy.m_nGrowStep);
    std::swap(m_nCount, copy.m_nCount);
    std::swap(m_pRecords, copy.m_pRecords);
    return *this;
}

void OrvoPhyStdColResData::AddCGeomData(const strOrvoContactGeom* contact) {
    if (contact == nullptr) return;
    if (m_nCount >= m_nCapacity) {
        int step = m_nGrowStep;
        // Capacity 4 gives 0, raised to 4, so the array grows to 8; 64 gives 8, so 72; 200 gives
        // 25, cut to 16, so 216.
        if (step == 0) {
            step = m_nCapacity / 8;
            if (step < 4) step = 4;
            if (step > 16) step = 16;
        }
        const int capacity = m_nCapacity + step;
        strOrvoContactGeom* p = static_cast<strOrvoContactGeom*>(
            OrvoMem_ClearedAlloc(int(sizeof(strOrvoContactGeom)) * capacity));
        // On failure the new contact is dropped, while the records already held stay valid.
        if (p == nullptr) {
            OrvoAssert::Report("p", "OrvoPHyStdColResData::AddCGeomData: Alloc Memory Failed!\n", __FILE__,
                               "PhysicsEx::OrvoPhyStdColResData::AddCGeomData", __LINE__);
            return;
        }
        if (m_nCount > 0) std::memcpy(p, m_pRecords, sizeof(strOrvoContactGeom) * size_t(m_nCount));
        OrvoMem_Free(m_pRecords);
        m_pRecords = p;
        m_nCapacity = capacity;
    }
    m_pRecords[m_nCount++] = *contact;
}

const strOrvoContactGeom* OrvoPhyStdColResData::GetCGeomData(int i) const {
    return i >= 0 && i < m_nCount ? &m_pRecords[i] : nullptr;
}

void OrvoPhyStdColResData::Reset() {
    m_nCount = 0;
    // Keeps the array for reuse; the test also keeps a null array away from memset.
    if (m_nCapacity > 0) std::memset(m_pRecords, 0, sizeof(strOrvoContactGeom) * size_t(m_nCapacity));
}

void OrvoPhyStdColResData::ReverseNormal() {
    for (int i = 0; i < m_nCount; ++i) {
        OrvoVec3& n = m_pRecords[i].normal;
        n.Set(-n.x, -n.y, -n.z);
    }
}

// ---------------------------------------------------------------------------------------

OrvoPhyStdCDProc::OrvoPhyStdCDProc(int capacity)
    : OrvoPhyCollideDetect(PHY_COLRES_STANDARD, capacity), m_pRows(nullptr) {
    if (m_nCapacity > 0)
        m_pRows = static_cast<_strOrvoPhyStdColEntry**>(
            OrvoMem_ClearedAlloc(int(sizeof(_strOrvoPhyStdColEntry*)) * m_nCapacity));
    if (m_pRows == nullptr) m_nCapacity = 0;
}

OrvoPhyStdCDProc::~OrvoPhyStdCDProc() {
    // Rows never filled by registration are still null from the cleared allocation, which delete[]
    // accepts.
    for (int i = 0; i < m_nCapacity; ++i) delete[] m_pRows[i];
    OrvoMem_Free(m_pRows);
}

int OrvoPhyStdCDProc::RegisterColFunc(OrvoSharedPtr<OrvoPhyBaseColFunc>& func) {
    if (func.IsNull()) return -1;
    const int b = AddGeomType(func->GetGeomType1());
    if (b < 0) return -1;
    const int d = AddGeomType(func->GetGeomType2());
    if (d < 0) return -1;
    for (int row : {b, d}) {
        if (m_pRows[row] == nullptr) m_pRows[row] = new _strOrvoPhyStdColEntry[size_t(m_nCapacity)];
        if (m_pRows[row] == nullptr) return -1;
    }
    if (m_pRows[b][d].func != func) m_pRows[b][d].func = func;
    m_pRows[b][d].reversed = 0;
    // With equal types both cells are the same one, and going on would mark it reversed.
    if (b == d) return 0;
    if (m_pRows[d][b].func != func) m_pRows[d][b].func = func;
    m_pRows[d][b].reversed = 1;
    return 0;
}

const OrvoPhyStdCDProc::_strOrvoPhyStdColEntry* OrvoPhyStdCDProc::GetCollideEntry(
    const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2) const {
    if (geom1 == nullptr || geom2 == nullptr) return nullptr;
    const int a = GetGeomIndex(geom1->GetType()), b = GetGeomIndex(geom2->GetType());
    // A row is null until some collider naming its type is registered; a cell in an existing row
    // may still hold an empty func, which CollideDetect tests.
    if (a < 0 || b < 0 || m_pRows[a] == nullptr) return nullptr;
    return &m_pRows[a][b];
}

int OrvoPhyStdCDProc::CollideDetect(const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2,
                                    OrvoPhyCommonData* data) {
    // This check is what makes the downcast to OrvoPhyStdColResData below valid.
    if (data == nullptr || data->GetType() != m_nColResType) {
        ORVO_REPORT("coldata->GetType()==m_nColResType",
                    "Collide Detect Error: Output collide result data type doesn't matching!\n");
        return -1;
    }
    const _strOrvoPhyStdColEntry* e = GetCollideEntry(geom1, geom2);
    // No collider for the pair gives -1, distinct from the 0 of a collider that finds no contact.
    if (e == nullptr || e->func.IsNull()) return -1;
    if (e->reversed == 0) return e->func->Collide(geom1, geom2, data);
    // For a box as geom1 and a sphere as geom2, the sphere-box collider gets the sphere first and
    // its normal points into the sphere; the flip makes it point into the box.
    const int r = e->func->Collide(geom2, geom1, data);
    if (r != 0) static_cast<OrvoPhyStdColResData*>(data)->ReverseNormal();
    return r;
}

}  // namespace PhysicsEx
