#include "Physics/OrvoPhyCapsule.h"

#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyBox.h"
#include "Physics/OrvoPhyGeomDispatch.h"
#include "Physics/OrvoPhyPlane.h"
#include "Physics/OrvoPhySeg.h"
#include "Physics/OrvoPhySphere.h"
#include "Physics/OrvoPhyTriListMesh.h"

OrvoPhyCapsule::OrvoPhyCapsule(int axis, float length, float radius)
    : m_iAxis(axis), m_fHalfLength(length * 0.5f) {
    m_uType = ORVO_PHYGEOM_CAPSULE;
    m_Data.p0 = m_Data.p1 = m_Data.dir = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_Data.radius = radius;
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
        mn[k] = (a < b ? a : b) - m_Data.radius;
        mx[k] = (a < b ? b : a) + m_Data.radius;
    }
    m_AABB.SetMin(mn);
    m_AABB.SetMax(mx);
}

bool OrvoPhyCapsule::TestCollide(const OrvoPhyBaseGeom* other) {
    const char* method = "OrvoPhyCapsule::TestCollide";
    switch (other->GetType()) {
        case ORVO_PHYGEOM_SPHERE:
            return OrvoCollideUtil::TestSphereCapCol(OrvoPhyKindOf<OrvoPhySphere>(other).GetColData(),
                                                     m_Data);
        case ORVO_PHYGEOM_BOX:
            return OrvoCollideUtil::TestCapBoxCol(m_Data, OrvoPhyKindOf<OrvoPhyBox>(other).GetColData());
        case ORVO_PHYGEOM_CAPSULE:
            return OrvoCollideUtil::TestCapCapCol(m_Data, OrvoPhyKindOf<OrvoPhyCapsule>(other).GetColData());
        case ORVO_PHYGEOM_PLANE:
            return OrvoCollideUtil::TestCapPlaneCol(m_Data, OrvoPhyKindOf<OrvoPhyPlane>(other).GetColData());
        case ORVO_PHYGEOM_SEGMENT:
            return OrvoCollideUtil::TestCapSegCol(m_Data, OrvoPhyKindOf<OrvoPhySegment>(other).GetColData());
        case ORVO_PHYGEOM_TRILISTMESH:
            return OrvoCollideUtil::TestTriListCapCollide(
                OrvoPhyKindOf<OrvoPhyTriListMesh>(other).GetTriListData(), m_Data);
        case ORVO_PHYGEOM_MAP:
            ORVO_PHY_NOT_SUPPORTED(method);
            return false;
        default:
            ORVO_PHY_UNSUPPORTED_TYPE(method);
            return false;
    }
}

bool OrvoPhyCapsule::CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) {
    const char* method = "OrvoPhyCapsule::CalcCollide";
    result->flag = OrvoPhyMovable(this, other);
    if (result->flag == 0) return false;
    switch (other->GetType()) {
        case ORVO_PHYGEOM_SPHERE:
            return ORVO_PHY_SEPARATE(result, true, SphereCapCollide,
                                     OrvoPhyKindOf<OrvoPhySphere>(other).GetColData(), m_Data);
        case ORVO_PHYGEOM_BOX:
            return ORVO_PHY_SEPARATE(result, false, CapBoxCollide, m_Data,
                                     OrvoPhyKindOf<OrvoPhyBox>(other).GetColData());
        case ORVO_PHYGEOM_CAPSULE:
            return ORVO_PHY_SEPARATE(result, false, CapCapCollide, m_Data,
                                     OrvoPhyKindOf<OrvoPhyCapsule>(other).GetColData());
        case ORVO_PHYGEOM_PLANE:
            return ORVO_PHY_SEPARATE(result, false, CapPlaneCollide, m_Data,
                                     OrvoPhyKindOf<OrvoPhyPlane>(other).GetColData());
        case ORVO_PHYGEOM_SEGMENT:
            ORVO_PHY_NOT_SUPPORTED(method);
            return false;
        default:
            ORVO_PHY_UNSUPPORTED_TYPE(method);
            return false;
    }
}

int OrvoPhyCapsule::CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) {
    const char* method = "OrvoPhyCapsule::CalcCollide";
    // The pair kernels write their first record without looking at the capacity.
    if (maxContacts < 1) return 0;
    int n = 0;
    bool swapped = false;
    switch (other->GetType()) {
        case ORVO_PHYGEOM_SPHERE:
            n = OrvoCollideUtil::CollideSphereCap(OrvoPhyKindOf<OrvoPhySphere>(other).GetColData(), m_Data,
                                                  maxContacts, contacts);
            swapped = true;
            break;
        case ORVO_PHYGEOM_BOX:
            n = OrvoCollideUtil::CollideCapBox(m_Data, OrvoPhyKindOf<OrvoPhyBox>(other).GetColData(),
                                               maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_CAPSULE:
            n = OrvoCollideUtil::CollideCapCap(m_Data, OrvoPhyKindOf<OrvoPhyCapsule>(other).GetColData(),
                                               maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_PLANE:
            n = OrvoCollideUtil::CollideCapPlane(m_Data, OrvoPhyKindOf<OrvoPhyPlane>(other).GetColData(),
                                                 maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_SEGMENT:
            n = OrvoCollideUtil::CollideCapSeg(m_Data, OrvoPhyKindOf<OrvoPhySegment>(other).GetColData(),
                                               maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_TRILISTMESH:
            n = OrvoCollideUtil::CollideTriListCap(OrvoPhyKindOf<OrvoPhyTriListMesh>(other).GetTriListData(),
                                                   m_Data, maxContacts, contacts);
            swapped = true;
            break;
        case ORVO_PHYGEOM_MAP:
            ORVO_PHY_NOT_SUPPORTED(method);
            return 0;
        default:
            return 0;
    }
    return FinishContacts(other, n, contacts, swapped);
}
