/*
 * Keeps a sphere's world centre and bounding box in step with its placement, and passes collision
 * queries to the shared geometry dispatcher with the sphere as the first argument.
 */
#include "Physics/OrvoPhySphere.h"

#include "Physics/OrvoPhyGeomDispatch.h"

OrvoPhySphere::OrvoPhySphere(float radius) {
    m_uType = ORVO_PHYGEOM_SPHERE;
    m_Data.center = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_Data.radius = radius;
    m_AABB.SetMin(OrvoVec3(-radius, -radius, -radius));
    m_AABB.SetMax(OrvoVec3(radius, radius, radius));
}

void OrvoPhySphere::UpdateMatrix(const OrvoMat4& frame) {
    // Row 3 of the placement is its origin. The radius is left alone, so a scale in the frame
    // moves the centre without resizing the sphere.
    const OrvoVec4A16 c = frame * m_matPlacement[3];
    m_Data.center = OrvoVec3(c.x, c.y, c.z);
    UpdateAABB();
}

void OrvoPhySphere::UpdateAABB() {
    const float r = m_Data.radius;
    const OrvoVec3& c = m_Data.center;
    m_AABB.SetMin(OrvoVec3(c.x - r, c.y - r, c.z - r));
    m_AABB.SetMax(OrvoVec3(c.x + r, c.y + r, c.z + r));
}

bool OrvoPhySphere::TestCollide(const OrvoPhyBaseGeom* other) {
    return OrvoPhyGeomDispatch::Test(this, other);
}

bool OrvoPhySphere::CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) {
    return OrvoPhyGeomDispatch::Separate(this, other, result);
}

int OrvoPhySphere::CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) {
    return OrvoPhyGeomDispatch::Contact(this, other, maxContacts, contacts);
}
