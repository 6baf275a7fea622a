/*
 * Collision shape for a line segment, which keeps its world-space end points and bounding box up
 * to date and hands collision queries to the geometry dispatcher.
 */
#include "Physics/OrvoPhySeg.h"

#include "Physics/OrvoPhyGeomDispatch.h"

OrvoPhySegment::OrvoPhySegment(const OrvoVec3& a, const OrvoVec3& b) : m_vLocalA(a), m_vLocalB(b) {
    m_uType = ORVO_PHYGEOM_SEGMENT;
    m_bFasten = true;
    m_Data.p0 = a;
    m_Data.p1 = b;
    UpdateAABB();
}

void OrvoPhySegment::UpdateMatrix(const OrvoMat4& frame) {
    const OrvoMat4A16 world = m_matPlacement * frame;
    // Starts from the stored local ends each time, not from the last world ends, so rounding
    // errors do not build up over repeated updates.
    const OrvoVec3A16 a = world * m_vLocalA;
    const OrvoVec3A16 b = world * m_vLocalB;
    m_Data.p0 = OrvoVec3(a.x, a.y, a.z);
    m_Data.p1 = OrvoVec3(b.x, b.y, b.z);
    UpdateAABB();
}

void OrvoPhySegment::UpdateAABB() {
    OrvoVec3 mn, mx;
    for (int k = 0; k < 3; ++k) {
        const float a = m_Data.p0[k], b = m_Data.p1[k];
        // The ends may come in any order: (3, 0, 1) and (1, 2, 1) give the box (1, 0, 1) to (3, 2,
        // 1), which has no thickness along z.
        mn[k] = a < b ? a : b;
        mx[k] = a < b ? b : a;
    }
    m_AABB.SetMin(mn);
    m_AABB.SetMax(mx);
}

bool OrvoPhySegment::TestCollide(const OrvoPhyBaseGeom* other) {
    return OrvoPhyGeomDispatch::Test(this, other);
}

bool OrvoPhySegment::CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) {
    return OrvoPhyGeomDispatch::Separate(this, other, result);
}

int OrvoPhySegment::CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) {
    return OrvoPhyGeomDispatch::Contact(this, other, maxContacts, contacts);
}
