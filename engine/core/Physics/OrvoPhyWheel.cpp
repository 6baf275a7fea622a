/*
 * Keeps a wheel's world centre, axle and bounds in step with its placement, and hands collision
 * queries to the shared geometry dispatcher.
 */
#include "Physics/OrvoPhyWheel.h"

#include "Physics/OrvoPhyGeomDispatch.h"

OrvoPhyWheel::OrvoPhyWheel(float radius) {
    m_uType = ORVO_PHYGEOM_WHEEL;
    m_Data.center = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_Data.axle = OrvoVec3(1.0f, 0.0f, 0.0f);
    m_Data.radius = radius;
    UpdateAABB();
}

void OrvoPhyWheel::UpdateMatrix(const OrvoMat4& frame) {
    const OrvoVec4A16 c = frame * m_matPlacement[3];
    // The axle is not normalised here, so a scale in the placement or frame shows up in its
    // length.
    const OrvoVec4A16 a = frame * m_matPlacement[0];
    m_Data.center = OrvoVec3(c.x, c.y, c.z);
    m_Data.axle = OrvoVec3(a.x, a.y, a.z);
    UpdateAABB();
}

// The box ignores the axle's direction: with the axle along x the flat disc still gets the full
// radius on x, which keeps the box valid for any turn.
void OrvoPhyWheel::UpdateAABB() {
    const float r = m_Data.radius;
    const OrvoVec3& c = m_Data.center;
    m_AABB.SetMin(OrvoVec3(c.x - r, c.y - r, c.z - r));
    m_AABB.SetMax(OrvoVec3(c.x + r, c.y + r, c.z + r));
}

bool OrvoPhyWheel::TestCollide(const OrvoPhyBaseGeom* other) {
    return OrvoPhyGeomDispatch::Test(this, other);
}

bool OrvoPhyWheel::CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) {
    return OrvoPhyGeomDispatch::Separate(this, other, result);
}

int OrvoPhyWheel::CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) {
    return OrvoPhyGeomDispatch::Contact(this, other, maxContacts, contacts);
}
