#include "Physics/OrvoPhyHorizRound.h"

#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyGeomDispatch.h"
#include "Physics/OrvoPhyTriListMesh.h"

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

void OrvoPhyHorizRound::UpdateAABB() {
    const float r = m_Data.radius;
    const OrvoVec3& c = m_Data.center;
    m_AABB.SetMin(OrvoVec3(c.x - r, c.y, c.z - r));
    m_AABB.SetMax(OrvoVec3(c.x + r, c.y, c.z + r));
}

bool OrvoPhyHorizRound::TestCollide(const OrvoPhyBaseGeom* other) {
    if (other->GetType() == ORVO_PHYGEOM_HORIZROUND)
        return OrvoCollideUtil::TestHorizRoundHorizRoundCol(
            m_Data, OrvoPhyKindOf<OrvoPhyHorizRound>(other).GetColData());
    if (other->GetType() == ORVO_PHYGEOM_TRILISTMESH)
        return OrvoCollideUtil::TestTriListHorizRoundCollide(
            OrvoPhyKindOf<OrvoPhyTriListMesh>(other).GetTriListData(), m_Data);
    ORVO_PHY_UNSUPPORTED_TYPE("OrvoPhyHorizRound::TestCollide");
    return false;
}

bool OrvoPhyHorizRound::CalcCollide(const OrvoPhyBaseGeom*, strOrvoSeparateData*) {
    return false;
}

int OrvoPhyHorizRound::CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) {
    if (maxContacts < 1) return 0;
    if (other->GetType() == ORVO_PHYGEOM_HORIZROUND) {
        const int n = OrvoCollideUtil::CollideHorizRoundHorizRound(
            m_Data, OrvoPhyKindOf<OrvoPhyHorizRound>(other).GetColData(), maxContacts, contacts);
        return FinishContacts(other, n, contacts, false);
    }
    if (other->GetType() == ORVO_PHYGEOM_TRILISTMESH) {
        const int n = OrvoCollideUtil::CollideTriListHorizRound(
            OrvoPhyKindOf<OrvoPhyTriListMesh>(other).GetTriListData(), m_Data, maxContacts, contacts);
        return FinishContacts(other, n, contacts, true);
    }
    ORVO_PHY_UNSUPPORTED_TYPE("OrvoPhyHorizRound::CalcCollide");
    return 0;
}
