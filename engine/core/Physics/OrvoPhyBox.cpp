#include "Physics/OrvoPhyBox.h"

#include <cmath>

#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyCapsule.h"
#include "Physics/OrvoPhyGeomDispatch.h"
#include "Physics/OrvoPhyPlane.h"
#include "Physics/OrvoPhySeg.h"
#include "Physics/OrvoPhySphere.h"
#include "Physics/OrvoPhyTriListMesh.h"

OrvoPhyBox::OrvoPhyBox(float lx, float ly, float lz) {
    m_uType = ORVO_PHYGEOM_BOX;
    m_Data.center = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_Data.extent = OrvoVec3(lx * 0.5f, ly * 0.5f, lz * 0.5f);
    m_Data.axis[0] = OrvoVec3(1.0f, 0.0f, 0.0f);
    m_Data.axis[1] = OrvoVec3(0.0f, 1.0f, 0.0f);
    m_Data.axis[2] = OrvoVec3(0.0f, 0.0f, 1.0f);
    UpdateAABB();
}

void OrvoPhyBox::UpdateMatrix(const OrvoMat4& frame) {
    const OrvoVec4A16 c = frame * m_matPlacement[3];
    m_Data.center = OrvoVec3(c.x, c.y, c.z);
    for (int i = 0; i < 3; ++i) {
        const OrvoVec4A16 a = frame * m_matPlacement[i];
        m_Data.axis[i] = OrvoVec3(a.x, a.y, a.z);
    }
    UpdateAABB();
}

void OrvoPhyBox::UpdateAABB() {
    OrvoVec3 mn, mx;
    for (int k = 0; k < 3; ++k) {
        const float r = std::fabs(m_Data.axis[0][k]) * m_Data.extent.x +
                        std::fabs(m_Data.axis[1][k]) * m_Data.extent.y +
                        std::fabs(m_Data.axis[2][k]) * m_Data.extent.z;
        mn[k] = m_Data.center[k] - r;
        mx[k] = m_Data.center[k] + r;
    }
    m_AABB.SetMin(mn);
    m_AABB.SetMax(mx);
}

bool OrvoPhyBox::TestCollide(const OrvoPhyBaseGeom* other) {
    const char* method = "OrvoPhyBox::TestCollide";
    switch (other->GetType()) {
        case ORVO_PHYGEOM_SPHERE:
            return OrvoCollideUtil::TestSphereBoxCol(OrvoPhyKindOf<OrvoPhySphere>(other).GetColData(),
                                                     m_Data);
        case ORVO_PHYGEOM_BOX:
            return OrvoCollideUtil::TestBoxBoxCol(m_Data, OrvoPhyKindOf<OrvoPhyBox>(other).GetColData());
        case ORVO_PHYGEOM_CAPSULE:
            return OrvoCollideUtil::TestCapBoxCol(OrvoPhyKindOf<OrvoPhyCapsule>(other).GetColData(), m_Data);
        case ORVO_PHYGEOM_PLANE:
            return OrvoCollideUtil::TestBoxPlaneCol(m_Data, OrvoPhyKindOf<OrvoPhyPlane>(other).GetColData());
        case ORVO_PHYGEOM_SEGMENT:
            return OrvoCollideUtil::TestBoxSegCol(m_Data, OrvoPhyKindOf<OrvoPhySegment>(other).GetColData());
        case ORVO_PHYGEOM_TRILISTMESH:
            return OrvoCollideUtil::TestTriListBoxCollide(
                OrvoPhyKindOf<OrvoPhyTriListMesh>(other).GetTriListData(), m_Data);
        case ORVO_PHYGEOM_MAP:
            ORVO_PHY_NOT_SUPPORTED(method);
            return false;
        default:
            ORVO_PHY_UNSUPPORTED_TYPE(method);
            return false;
    }
}

bool OrvoPhyBox::CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) {
    const char* method = "OrvoPhyBox::CalcCollide";
    result->flag = OrvoPhyMovable(this, other);
    if (result->flag == 0) return false;
    switch (other->GetType()) {
        case ORVO_PHYGEOM_SPHERE:
            return ORVO_PHY_SEPARATE(result, true, SphereBoxCollide,
                                     OrvoPhyKindOf<OrvoPhySphere>(other).GetColData(), m_Data);
        case ORVO_PHYGEOM_BOX:
            return ORVO_PHY_SEPARATE(result, false, BoxBoxCollide, m_Data,
                                     OrvoPhyKindOf<OrvoPhyBox>(other).GetColData());
        case ORVO_PHYGEOM_CAPSULE:
            return ORVO_PHY_SEPARATE(result, true, CapBoxCollide,
                                     OrvoPhyKindOf<OrvoPhyCapsule>(other).GetColData(), m_Data);
        case ORVO_PHYGEOM_PLANE:
            return ORVO_PHY_SEPARATE(result, false, BoxPlaneCollide, m_Data,
                                     OrvoPhyKindOf<OrvoPhyPlane>(other).GetColData());
        case ORVO_PHYGEOM_SEGMENT:
            ORVO_PHY_NOT_SUPPORTED(method);
            return false;
        default:
            ORVO_PHY_UNSUPPORTED_TYPE(method);
            return false;
    }
}

int OrvoPhyBox::CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) {
    const char* method = "OrvoPhyBox::CalcCollide";
    // The pair kernels write their first record without looking at the capacity.
    if (maxContacts < 1) return 0;
    int n = 0;
    bool swapped = false;
    switch (other->GetType()) {
        case ORVO_PHYGEOM_SPHERE:
            n = OrvoCollideUtil::CollideSphereBox(OrvoPhyKindOf<OrvoPhySphere>(other).GetColData(), m_Data,
                                                  maxContacts, contacts);
            swapped = true;
            break;
        case ORVO_PHYGEOM_BOX:
            n = OrvoCollideUtil::BoxBoxColEx(m_Data, OrvoPhyKindOf<OrvoPhyBox>(other).GetColData(),
                                             maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_CAPSULE:
            n = OrvoCollideUtil::CollideCapBox(OrvoPhyKindOf<OrvoPhyCapsule>(other).GetColData(), m_Data,
                                               maxContacts, contacts);
            swapped = true;
            break;
        case ORVO_PHYGEOM_PLANE:
            n = OrvoCollideUtil::CollideBoxPlane(m_Data, OrvoPhyKindOf<OrvoPhyPlane>(other).GetColData(),
                                                 maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_SEGMENT:
            n = OrvoCollideUtil::CollideBoxSeg(m_Data, OrvoPhyKindOf<OrvoPhySegment>(other).GetColData(),
                                               maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_TRILISTMESH:
            n = OrvoCollideUtil::CollideTriListBox(OrvoPhyKindOf<OrvoPhyTriListMesh>(other).GetTriListData(),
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
