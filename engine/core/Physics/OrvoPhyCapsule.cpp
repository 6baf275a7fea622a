/*
 * Keeps a capsule as a world-space core segment, its direction and a radius, with bounds around
 * them. The constructor lays the segment through the origin; each new frame rebuilds it from the
 * placement matrix and then refreshes the bounds. Queries go through the dispatcher and see the
 * segment as last updated.
 */
#include "Physics/OrvoPhyCapsule.h"

#include "Physics/OrvoPhyGeomDispatch.h"

OrvoPhyCapsule::OrvoPhyCapsule(int axis, float length, float radius)
    : m_iAxis(axis), m_fHalfLength(length * 0.5f) {
    m_uType = ORVO_PHYGEOM_CAPSULE;
    m_Data.p0 = m_Data.p1 = m_Data.dir = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_Data.radius = radius;
    // Any other axis leaves both ends at the origin with a zero direction, and UpdateMatrix then
    // keeps them there.
    if (axis >= 0 && axis <= 2) {
        m_Data.p0[axis] = -m_fHalfLength;
        m_Data.p1[axis] = m_fHalfLength;
        m_Data.dir[axis] = 1.0f;
    }
    UpdateAABB();
}

void OrvoPhyCapsule::UpdateMatrix(const OrvoMat4& frame) {
    if (m_iAxis >= 0 && m_iAxis <= 2) {
        const OrvoVec4A16 c = frame * m_matPlacement[3];
        const OrvoVec4A16 d = frame * m_matPlacement[m_iAxis];
        const float h = m_fHalfLength;
        // The ends lie half the length either side of the centre: length 4 along x about (5, 0, 0)
        // gives 3 and 7.
        m_Data.p0 = OrvoVec3(c.x - h * d.x, c.y - h * d.y, c.z - h * d.z);
        m_Data.p1 = OrvoVec3(c.x + h * d.x, c.y + h * d.y, c.z + h * d.z);
        m_Data.dir = OrvoVec3(d.x, d.y, d.z);
    }
    UpdateAABB();
}

void OrvoPhyCapsule::UpdateAABB() {
    OrvoVec3 mn, mx;
    for (int k = 0; k < 3; ++k) {
        const float a = m_Data.p0[k], b = m_Data.p1[k];
        // The ends come in either order along k, so the smaller is picked before the radius widens
        // the range.
        mn[k] = (a < b ? a : b) - m_Data.radius;
        mx[k] = (a < b ? b : a) + m_Data.radius;
    }
    m_AABB.SetMin(mn);
    m_AABB.SetMax(mx);
}

bool OrvoPhyCapsule::TestCollide(const OrvoPhyBaseGeom* other) {
    return OrvoPhyGeomDispatch::Test(this, other);
}

bool OrvoPhyCapsule::CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) {
    return OrvoPhyGeomDispatch::Separate(this, other, result);
}

int OrvoPhyCapsule::CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) {
    return OrvoPhyGeomDispatch::Contact(this, other, maxContacts, contacts);
}
