/*
 * Keeps a horizontal disc's world centre, radius and bounding box, and hands its pair queries to
 * the dispatch table. UpdateMatrix takes only the position from the frame, so tilt is dropped,
 * then rebuilds the box.
 */
#include "Physics/OrvoPhyHorizRound.h"

#include "Physics/OrvoPhyGeomDispatch.h"

OrvoPhyHorizRound::OrvoPhyHorizRound(float radius) {
    m_uType = ORVO_PHYGEOM_HORIZROUND;
    m_Data.center = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_Data.radius = radius;
    UpdateAABB();
}

void OrvoPhyHorizRound::UpdateMatrix(const OrvoMat4& frame) {
    const OrvoVec4A16 c = frame * m_matPlacement[3];
    m_Data.center = OrvoVec3(c.x, c.y, c.z);
    UpdateAABB();
}

// The box has no height: centre (1, 2, 3) with radius 0.5 spans (0.5, 2, 2.5) to (1.5, 2, 3.5).
void OrvoPhyHorizRound::UpdateAABB() {
    const float r = m_Data.radius;
    const OrvoVec3& c = m_Data.center;
    m_AABB.SetMin(OrvoVec3(c.x - r, c.y, c.z - r));
    m_AABB.SetMax(OrvoVec3(c.x + r, c.y, c.z + r));
}

bool OrvoPhyHorizRound::TestCollide(const OrvoPhyBaseGeom* other) {
    return OrvoPhyGeomDispatch::Test(this, other);
}

bool OrvoPhyHorizRound::CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) {
    return OrvoPhyGeomDispatch::Separate(this, other, result);
}

int OrvoPhyHorizRound::CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) {
    return OrvoPhyGeomDispatch::Contact(this, other, maxContacts, contacts);
}
