/*
 * Collision shape for an unbounded plane through the origin of its own frame, which keeps a
 * world-space normal and distance up to date and hands collision queries to the geometry
 * dispatcher.
 */
#include "Physics/OrvoPhyPlane.h"

#include "Physics/OrvoPhyGeomDispatch.h"

namespace {
const float kInfinity = __builtin_inff();
}

OrvoPhyPlane::OrvoPhyPlane(const OrvoVec3& normal) : m_vLocalNormal(normal) {
    m_uType = ORVO_PHYGEOM_PLANE;
    m_Data.normal = normal;
    m_Data.d = 0.0f;
    UpdateAABB();
}

void OrvoPhyPlane::UpdateMatrix(const OrvoMat4& frame) {
    const OrvoMat4A16 world = m_matPlacement * frame;
    const OrvoVec3& n = m_vLocalNormal;
    OrvoVec3 w;
    // Only the upper 3x3 part applies, since a normal is a direction and must not pick up the
    // translation.
    for (int k = 0; k < 3; ++k) w[k] = n.x * world[0][k] + n.y * world[1][k] + n.z * world[2][k];
    m_Data.normal = w;
    // The frame's origin lies on the plane, so its dot product with the normal is d: normal (0, 1,
    // 0) at position (5, 2, 7) gives d = 2.
    m_Data.d = world[3].x * w.x + world[3].y * w.y + world[3].z * w.z;
    UpdateAABB();
}

void OrvoPhyPlane::UpdateAABB() {
    m_AABB.SetMin(OrvoVec3(-kInfinity, -kInfinity, -kInfinity));
    m_AABB.SetMax(OrvoVec3(kInfinity, kInfinity, kInfinity));
}

bool OrvoPhyPlane::TestCollide(const OrvoPhyBaseGeom* other) {
    return OrvoPhyGeomDispatch::Test(this, other);
}

bool OrvoPhyPlane::CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) {
    return OrvoPhyGeomDispatch::Separate(this, other, result);
}

int OrvoPhyPlane::CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) {
    return OrvoPhyGeomDispatch::Contact(this, other, maxContacts, contacts);
}
