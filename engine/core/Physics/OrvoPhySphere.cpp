#include "Physics/OrvoPhySphere.h"

#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyBox.h"
#include "Physics/OrvoPhyCapsule.h"
#include "Physics/OrvoPhyGeomDispatch.h"
#include "Physics/OrvoPhyPlane.h"
#include "Physics/OrvoPhySeg.h"
#include "Physics/OrvoPhyTriListMesh.h"

OrvoPhySphere::OrvoPhySphere(float radius) {
    m_uType = ORVO_PHYGEOM_SPHERE;
    m_Data.center = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_Data.radius = radius;
    m_AABB.SetMin(OrvoVec3(-radius, -radius, -radius));
    m_AABB.SetMax(OrvoVec3(radius, radius, radius));
}

void OrvoPhySphere::UpdateMatrix(const OrvoMat4& frame) {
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
    const char* method = "OrvoPhySphere::TestCollide";
    switch (other->GetType()) {
        case ORVO_PHYGEOM_SPHERE:
            return OrvoCollideUtil::TestSphereSphereCol(m_Data,
                                                        OrvoPhyKindOf<OrvoPhySphere>(other).GetColData());
        case ORVO_PHYGEOM_BOX:
            return OrvoCollideUtil::TestSphereBoxCol(m_Data, OrvoPhyKindOf<OrvoPhyBox>(other).GetColData());
        case ORVO_PHYGEOM_CAPSULE:
            return OrvoCollideUtil::TestSphereCapCol(m_Data,
                                                     OrvoPhyKindOf<OrvoPhyCapsule>(other).GetColData());
        case ORVO_PHYGEOM_PLANE:
            return OrvoCollideUtil::TestSpherePlaneCol(m_Data,
                                                       OrvoPhyKindOf<OrvoPhyPlane>(other).GetColData());
        case ORVO_PHYGEOM_SEGMENT:
            return OrvoCollideUtil::TestSphereSegCol(m_Data,
                                                     OrvoPhyKindOf<OrvoPhySegment>(other).GetColData());
        case ORVO_PHYGEOM_TRILISTMESH:
            return OrvoCollideUtil::TestTriListSphereCollide(
                OrvoPhyKindOf<OrvoPhyTriListMesh>(other).GetTriListData(), m_Data);
        case ORVO_PHYGEOM_MAP:
            ORVO_PHY_NOT_SUPPORTED(method);
            return false;
        default:
            ORVO_PHY_UNSUPPORTED_TYPE(method);
            return false;
    }
}

bool OrvoPhySphere::CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) {
    const char* method = "OrvoPhySphere::CalcCollide";
    result->flag = 0;
    if (!IsFasten()) result->flag |= 1;
    if (!other->IsFasten()) result->flag |= 2;
    if (result->flag == 0) return false;
    const OrvoSphereColData& a = m_Data;
    switch (other->GetType()) {
        case ORVO_PHYGEOM_SPHERE: {
            const OrvoSphereColData& b = OrvoPhyKindOf<OrvoPhySphere>(other).GetColData();
            return OrvoPhySeparate(result, result->flag, false,
                                   [&](int f, float* d, OrvoVec3* p, OrvoVec3* n1, OrvoVec3* n2) {
                                       return OrvoCollideUtil::SphereSphereCollide(a, b, f, d, p, n1, n2);
                                   });
        }
        case ORVO_PHYGEOM_BOX: {
            const OrvoBoxColData& b = OrvoPhyKindOf<OrvoPhyBox>(other).GetColData();
            return OrvoPhySeparate(result, result->flag, false,
                                   [&](int f, float* d, OrvoVec3* p, OrvoVec3* n1, OrvoVec3* n2) {
                                       return OrvoCollideUtil::SphereBoxCollide(a, b, f, d, p, n1, n2);
                                   });
        }
        case ORVO_PHYGEOM_CAPSULE: {
            const OrvoCapsuleColData& b = OrvoPhyKindOf<OrvoPhyCapsule>(other).GetColData();
            return OrvoPhySeparate(result, result->flag, false,
                                   [&](int f, float* d, OrvoVec3* p, OrvoVec3* n1, OrvoVec3* n2) {
                                       return OrvoCollideUtil::SphereCapCollide(a, b, f, d, p, n1, n2);
                                   });
        }
        case ORVO_PHYGEOM_PLANE: {
            const OrvoPlaneColData& b = OrvoPhyKindOf<OrvoPhyPlane>(other).GetColData();
            return OrvoPhySeparate(result, result->flag, false,
                                   [&](int f, float* d, OrvoVec3* p, OrvoVec3* n1, OrvoVec3* n2) {
                                       return OrvoCollideUtil::SpherePlaneCollide(a, b, f, d, p, n1, n2);
                                   });
        }
        case ORVO_PHYGEOM_SEGMENT:
            ORVO_PHY_NOT_SUPPORTED(method);
            return false;
        default:
            ORVO_PHY_UNSUPPORTED_TYPE(method);
            return false;
    }
}

int OrvoPhySphere::CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) {
    const char* method = "OrvoPhySphere::CalcCollide";
    // The pair kernels write their first record without looking at the capacity.
    if (maxContacts < 1) return 0;
    int n = 0;
    bool swapped = false;
    switch (other->GetType()) {
        case ORVO_PHYGEOM_SPHERE:
            n = OrvoCollideUtil::CollideSphereSphere(m_Data, OrvoPhyKindOf<OrvoPhySphere>(other).GetColData(),
                                                     maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_BOX:
            n = OrvoCollideUtil::CollideSphereBox(m_Data, OrvoPhyKindOf<OrvoPhyBox>(other).GetColData(),
                                                  maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_CAPSULE:
            n = OrvoCollideUtil::CollideSphereCap(m_Data, OrvoPhyKindOf<OrvoPhyCapsule>(other).GetColData(),
                                                  maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_PLANE:
            n = OrvoCollideUtil::CollideSpherePlane(m_Data, OrvoPhyKindOf<OrvoPhyPlane>(other).GetColData(),
                                                    maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_SEGMENT:
            n = OrvoCollideUtil::CollideSphereSeg(m_Data, OrvoPhyKindOf<OrvoPhySegment>(other).GetColData(),
                                                  maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_TRILISTMESH:
            n = OrvoCollideUtil::CollideTriListSphere(
                OrvoPhyKindOf<OrvoPhyTriListMesh>(other).GetTriListData(), m_Data, maxContacts, contacts);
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
