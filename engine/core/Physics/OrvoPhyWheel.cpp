#include "Physics/OrvoPhyWheel.h"

#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyGeomDispatch.h"
#include "Physics/OrvoPhyTriListMesh.h"

OrvoPhyWheel::OrvoPhyWheel(float radius) {
    m_uType = ORVO_PHYGEOM_WHEEL;
    m_Data.center = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_Data.axle = OrvoVec3(1.0f, 0.0f, 0.0f);
    m_Data.radius = radius;
    UpdateAABB();
}

void OrvoPhyWheel::UpdateMatrix(const OrvoMat4& frame) {
    const OrvoVec4A16 c = frame * m_matPlacement[3];
    const OrvoVec4A16 a = frame * m_matPlacement[0];
    m_Data.center = OrvoVec3(c.x, c.y, c.z);
    m_Data.axle = OrvoVec3(a.x, a.y, a.z);
    UpdateAABB();
}

void OrvoPhyWheel::UpdateAABB() {
    const float r = m_Data.radius;
    const OrvoVec3& c = m_Data.center;
    m_AABB.SetMin(OrvoVec3(c.x - r, c.y - r, c.z - r));
    m_AABB.SetMax(OrvoVec3(c.x + r, c.y + r, c.z + r));
}

bool OrvoPhyWheel::TestCollide(const OrvoPhyBaseGeom* other) {
    if (other->GetType() == ORVO_PHYGEOM_TRILISTMESH)
        return OrvoCollideUtil::TestTriListWheelCollide(
            OrvoPhyKindOf<OrvoPhyTriListMesh>(other).GetTriListData(), m_Data);
    ORVO_PHY_NOT_SUPPORTED_NL("OrvoPhyWheel::TestCollide");
    return false;
}

bool OrvoPhyWheel::CalcCollide(const OrvoPhyBaseGeom*, strOrvoSeparateData*) {
    return false;
}

int OrvoPhyWheel::CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) {
    if (maxContacts < 1) return 0;
    if (other->GetType() != ORVO_PHYGEOM_TRILISTMESH) {
        ORVO_PHY_NOT_SUPPORTED_NL("OrvoPhyWheel::CalcCollide");
        return 0;
    }
    const int n = OrvoCollideUtil::CollideTriListWheel(
        OrvoPhyKindOf<OrvoPhyTriListMesh>(other).GetTriListData(), m_Data, maxContacts, contacts);
    return FinishContacts(other, n, contacts, true);
}
