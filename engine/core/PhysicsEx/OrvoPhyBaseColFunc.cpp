/*
 * Holds the tests a pair collider runs before its shape test, ordered so that each one may rely on
 * those before it.
 */
#include "PhysicsEx/OrvoPhyBaseColFunc.h"

#include "Common/OrvoAssert.h"

namespace PhysicsEx {

bool OrvoPhyBaseColFunc::CheckGeomType(const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2) const {
    return geom1 && geom2 && geom1->GetType() == m_nGeomType1 && geom2->GetType() == m_nGeomType2;
}

bool OrvoPhyBaseColFunc::CheckColResType(const OrvoPhyCommonData* data) const {
    return data && data->GetType() == m_nColResType;
}

// Equality counts as contact: a maximum of 2 against a minimum of 2 passes, against 2.5 it fails,
// and one failing axis is enough to separate the boxes.
bool OrvoPhyBaseColFunc::TestAABBImm(const OrvoAABB* a, const OrvoAABB* b) {
    for (int i = 0; i < 3; ++i)
        if (a->GetMax()[i] < b->GetMin()[i] || a->GetMin()[i] > b->GetMax()[i]) return false;
    return true;
}

bool OrvoPhyBaseColFunc::Prologue(const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2,
                                  const OrvoPhyCommonData* data, bool pairUsesAABB,
                                  const char* function) const {
    if (!CheckGeomType(geom1, geom2)) {
        OrvoAssert::Report("CheckGeomType( o1, o2 )", "Collide Error: Geometry Types are not matching!\n",
                           __FILE__, function, __LINE__);
        return false;
    }
    // The simple family skips this test, so its callers may pass null data.
    if (m_nColResType == PHY_COLRES_STANDARD && !CheckColResType(data)) {
        OrvoAssert::Report("CheckColResType( coldata )",
                           "Collide Error: Collision Data Type is not matching!\n", __FILE__, function,
                           __LINE__);
        return false;
    }
    // Comes last because TestAABB dereferences both geometries, and CheckGeomType has refused null
    // ones. A miss here is an ordinary result and is not reported.
    if (m_bAABBTest && pairUsesAABB && !TestAABB(geom1, geom2)) return false;
    return true;
}

}  // namespace PhysicsEx
