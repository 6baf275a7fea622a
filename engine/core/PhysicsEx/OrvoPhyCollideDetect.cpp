/*
 * Finds the collider for a pair of geometry types and runs it. Registering a collider gives each
 * new type code the next free index, which then addresses both the rows and the cells of a square
 * table whose rows are made on demand. A query turns the two geometries' types into indices and
 * reads one cell, so colliders must be registered before their pairs are queried.
 */
#include "PhysicsEx/OrvoPhyCollideDetect.h"

#include <cstring>
#include <initializer_list>

namespace PhysicsEx {

int OrvoPhyCollideDetect::m_nDebugLevel = 1;

OrvoPhyCollideDetect::OrvoPhyCollideDetect(uint32_t colResType, int capacity)
    : m_nColResType(colResType),
      m_nCapacity(capacity > 0 ? capacity : 0),
      m_pTypeCodes(nullptr),
      m_nTypeNum(0) {
    if (m_nCapacity > 0)
        m_pTypeCodes = static_cast<uint32_t*>(OrvoMem_ClearedAlloc(int(sizeof(uint32_t)) * m_nCapacity));
    // With capacity 0, AddGeomType refuses a code before it reaches the null array.
    if (m_pTypeCodes == nullptr) m_nCapacity = 0;
}

OrvoPhyCollideDetect::~OrvoPhyCollideDetect() {
    OrvoMem_Free(m_pTypeCodes);
}

int OrvoPhyCollideDetect::GetDebugLevel() {
    return m_nDebugLevel;
}

void OrvoPhyCollideDetect::SetDebugLevel(int level) {
    m_nDebugLevel = level;
}

int OrvoPhyCollideDetect::GetGeomIndex(uint32_t type) const {
    for (int i = 0; i < m_nTypeNum; ++i)
        if (m_pTypeCodes[i] == type) return i;
    return -1;
}

int OrvoPhyCollideDetect::AddGeomType(uint32_t type) {
    const int index = GetGeomIndex(type);
    // A known code keeps its index even when the table is full.
    if (index >= 0) return index;
    if (m_nTypeNum >= m_nCapacity) return -1;
    m_pTypeCodes[m_nTypeNum] = type;
    return m_nTypeNum++;
}

// ---------------------------------------------------------------------------------------

OrvoPhySimCDProc::OrvoPhySimCDProc(int capacity)
    : OrvoPhyCollideDetect(PHY_COLRES_SIMPLE, capacity), m_pRows(nullptr) {
    if (m_nCapacity > 0)
        m_pRows = static_cast<OrvoSharedPtr<OrvoPhyBaseColFunc>**>(
            OrvoMem_ClearedAlloc(int(sizeof(OrvoSharedPtr<OrvoPhyBaseColFunc>*)) * m_nCapacity));
    if (m_pRows == nullptr) m_nCapacity = 0;
}

OrvoPhySimCDProc::~OrvoPhySimCDProc() {
    // The row table starts cleared, so rows that were never made are null and delete[] ignores
    // them.
    for (int i = 0; i < m_nCapacity; ++i) delete[] m_pRows[i];
    OrvoMem_Free(m_pRows);
}

int OrvoPhySimCDProc::RegisterColFunc(OrvoSharedPtr<OrvoPhyBaseColFunc>& func) {
    if (func.IsNull()) return -1;
    const int b = AddGeomType(func->GetGeomType1());
    if (b < 0) return -1;
    const int d = AddGeomType(func->GetGeomType2());
    // The first type may by now have an index but no row, which is why GetCollideFuncPtr tests the
    // row as well.
    if (d < 0) return -1;
    // Both rows are made before either cell is written. Each is as wide as the capacity, so types
    // added later need no resizing.
    for (int row : {b, d}) {
        if (m_pRows[row] == nullptr)
            m_pRows[row] = new OrvoSharedPtr<OrvoPhyBaseColFunc>[size_t(m_nCapacity)];
        if (m_pRows[row] == nullptr) return -1;
    }
    if (m_pRows[b][d] != func) m_pRows[b][d] = func;
    if (b == d) return 0;
    if (m_pRows[d][b] != func) m_pRows[d][b] = func;
    return 0;
}

OrvoPhyBaseColFunc* OrvoPhySimCDProc::GetCollideFuncPtr(const OrvoPhyBaseGeom* geom1,
                                                        const OrvoPhyBaseGeom* geom2) const {
    if (geom1 == nullptr || geom2 == nullptr) return nullptr;
    const int a = GetGeomIndex(geom1->GetType()), b = GetGeomIndex(geom2->GetType());
    if (a < 0 || b < 0 || m_pRows[a] == nullptr) return nullptr;
    return m_pRows[a][b].Get();
}

int OrvoPhySimCDProc::CollideDetect(const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2,
                                    OrvoPhyCommonData*) {
    OrvoPhyBaseColFunc* f = GetCollideFuncPtr(geom1, geom2);
    if (f == nullptr) return -1;
    // Both cells of a pair hold the same collider, which takes its type 1 first. For a collider of
    // types (1, 2), a call with types (2, 1) is swapped; equal types never are.
    if (geom1->GetType() == f->GetGeomType2() && f->GetGeomType2() != f->GetGeomType1())
        return f->Collide(geom2, geom1, nullptr);
    return f->Collide(geom1, geom2, nullptr);
}

}  // namespace PhysicsEx
