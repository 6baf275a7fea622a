#include "Physics/OrvoPhySeg.h"

#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyBox.h"
#include "Physics/OrvoPhyCapsule.h"
#include "Physics/OrvoPhyGeomDispatch.h"
#include "Physics/OrvoPhyPlane.h"
#include "Physics/OrvoPhySphere.h"
#include "Physics/OrvoPhyTriListMesh.h"

OrvoPhySegment::OrvoPhySegment(const OrvoVec3& a, const OrvoVec3& b) : m_vLocalA(a), m_vLocalB(b) {
    m_uType = ORVO_PHYGEOM_SEGMENT;
    m_bFasten = true;
    m_Data.p0 = a;
    m_Data.p1 = b;
    UpdateAABB();
}

void OrvoPhySegment::UpdateMatrix(const OrvoMat4& frame) {
    const OrvoMat4A16 world = m_matPlacement * frame;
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
        mn[k] = a < b ? a : b;
        mx[k] = a < b ? b : a;
    }
    m_AABB.SetMin(mn);
    m_AABB.SetMax(mx);
}

bool OrvoPhySegment::TestCollide(const OrvoPhyBaseGeom* other) {
    const char* method = "OrvoPhySegment::TestCollide";
    switch (other->GetType()) {
        case ORVO_PHYGEOM_SPHERE:
            return OrvoCollideUtil::TestSphereSegCol(OrvoPhyKindOf<OrvoPhySphere>(other).GetColData(),
                                                     m_Data);
        case ORVO_PHYGEOM_BOX:
            return OrvoCollideUtil::TestBoxSegCol(OrvoPhyKindOf<OrvoPhyBox>(other).GetColData(), m_Data);
        case ORVO_PHYGEOM_CAPSULE:
            return OrvoCollideUtil::TestCapSegCol(OrvoPhyKindOf<OrvoPhyCapsule>(other).GetColData(), m_Data);
        case ORVO_PHYGEOM_PLANE:
            return OrvoCollideUtil::TestPlaneSegCol(OrvoPhyKindOf<OrvoPhyPlane>(other).GetColData(), m_Data);
        case ORVO_PHYGEOM_SEGMENT:
        case ORVO_PHYGEOM_MAP:
            ORVO_PHY_NOT_SUPPORTED(method);
            return false;
        case ORVO_PHYGEOM_TRILISTMESH:
            return OrvoCollideUtil::TestTriListSegCollide(
                OrvoPhyKindOf<OrvoPhyTriListMesh>(other).GetTriListData(), m_Data);
        default:
            ORVO_PHY_UNSUPPORTED_TYPE(method);
            return false;
    }
}

bool OrvoPhySegment::CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData*) {
    const char* method = "OrvoPhySegment::CalcCollide";
    const uint32_t type = other->GetType();
    if (type >= ORVO_PHYGEOM_SPHERE && type <= ORVO_PHYGEOM_SEGMENT) {
        ORVO_PHY_NOT_SUPPORTED(method);
    } else {
        ORVO_PHY_UNSUPPORTED_TYPE(method);
    }
    return false;
}

int OrvoPhySegment::CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) {
    const char* method = "OrvoPhySegment::CalcCollide";
    // The pair kernels write their first record without looking at the capacity.
    if (maxContacts < 1) return 0;
    int n = 0;
    switch (other->GetType()) {
        case ORVO_PHYGEOM_SPHERE:
            n = OrvoCollideUtil::CollideSphereSeg(OrvoPhyKindOf<OrvoPhySphere>(other).GetColData(), m_Data,
                                                  maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_BOX:
            n = OrvoCollideUtil::CollideBoxSeg(OrvoPhyKindOf<OrvoPhyBox>(other).GetColData(), m_Data,
                                               maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_CAPSULE:
            n = OrvoCollideUtil::CollideCapSeg(OrvoPhyKindOf<OrvoPhyCapsule>(other).GetColData(), m_Data,
                                               maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_PLANE:
            n = OrvoCollideUtil::CollidePlaneSeg(OrvoPhyKindOf<OrvoPhyPlane>(other).GetColData(), m_Data,
                                                 maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_TRILISTMESH:
            n = OrvoCollideUtil::CollideTriListSeg(OrvoPhyKindOf<OrvoPhyTriListMesh>(other).GetTriListData(),
                                                   m_Data, maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_SEGMENT:
        case ORVO_PHYGEOM_MAP:
            ORVO_PHY_UNSUPPORTED_TYPE(method);
            return 0;
        default:
            return 0;
    }
    return FinishContacts(other, n, contacts, true);
}
