#include "Physics/OrvoPhyPlane.h"

#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyBox.h"
#include "Physics/OrvoPhyCapsule.h"
#include "Physics/OrvoPhyGeomDispatch.h"
#include "Physics/OrvoPhySeg.h"
#include "Physics/OrvoPhySphere.h"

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
    for (int k = 0; k < 3; ++k) w[k] = n.x * world[0][k] + n.y * world[1][k] + n.z * world[2][k];
    m_Data.normal = w;
    m_Data.d = world[3].x * w.x + world[3].y * w.y + world[3].z * w.z;
    UpdateAABB();
}

void OrvoPhyPlane::UpdateAABB() {
    m_AABB.SetMin(OrvoVec3(-kInfinity, -kInfinity, -kInfinity));
    m_AABB.SetMax(OrvoVec3(kInfinity, kInfinity, kInfinity));
}

bool OrvoPhyPlane::TestCollide(const OrvoPhyBaseGeom* other) {
    const char* method = "OrvoPhyPlane::TestCollide";
    switch (other->GetType()) {
        case ORVO_PHYGEOM_SPHERE:
            return OrvoCollideUtil::TestSpherePlaneCol(OrvoPhyKindOf<OrvoPhySphere>(other).GetColData(),
                                                       m_Data);
        case ORVO_PHYGEOM_BOX:
            return OrvoCollideUtil::TestBoxPlaneCol(OrvoPhyKindOf<OrvoPhyBox>(other).GetColData(), m_Data);
        case ORVO_PHYGEOM_CAPSULE:
            return OrvoCollideUtil::TestCapPlaneCol(OrvoPhyKindOf<OrvoPhyCapsule>(other).GetColData(),
                                                    m_Data);
        case ORVO_PHYGEOM_PLANE:
            return false;
        case ORVO_PHYGEOM_SEGMENT:
            return OrvoCollideUtil::TestPlaneSegCol(m_Data,
                                                    OrvoPhyKindOf<OrvoPhySegment>(other).GetColData());
        default:
            ORVO_PHY_UNSUPPORTED_TYPE(method);
            return false;
    }
}

bool OrvoPhyPlane::CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) {
    const char* method = "OrvoPhyPlane::CalcCollide";
    const uint32_t type = other->GetType();
    if (type == ORVO_PHYGEOM_SPHERE || type == ORVO_PHYGEOM_BOX || type == ORVO_PHYGEOM_CAPSULE) {
        // The plane itself never moves.
        if (other->IsFasten()) return false;
        result->flag = 2;
        if (type == ORVO_PHYGEOM_SPHERE)
            return ORVO_PHY_SEPARATE(result, true, SpherePlaneCollide,
                                     OrvoPhyKindOf<OrvoPhySphere>(other).GetColData(), m_Data);
        if (type == ORVO_PHYGEOM_BOX)
            return ORVO_PHY_SEPARATE(result, true, BoxPlaneCollide,
                                     OrvoPhyKindOf<OrvoPhyBox>(other).GetColData(), m_Data);
        return ORVO_PHY_SEPARATE(result, true, CapPlaneCollide,
                                 OrvoPhyKindOf<OrvoPhyCapsule>(other).GetColData(), m_Data);
    }
    if (type == ORVO_PHYGEOM_PLANE) return false;
    if (type == ORVO_PHYGEOM_SEGMENT) {
        ORVO_PHY_NOT_SUPPORTED(method);
        return false;
    }
    ORVO_PHY_UNSUPPORTED_TYPE(method);
    return false;
}

int OrvoPhyPlane::CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) {
    const char* method = "OrvoPhyPlane::CalcCollide";
    // The pair kernels write their first record without looking at the capacity.
    if (maxContacts < 1) return 0;
    int n = 0;
    bool swapped = true;
    switch (other->GetType()) {
        case ORVO_PHYGEOM_SPHERE:
            n = OrvoCollideUtil::CollideSpherePlane(OrvoPhyKindOf<OrvoPhySphere>(other).GetColData(), m_Data,
                                                    maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_BOX:
            n = OrvoCollideUtil::CollideBoxPlane(OrvoPhyKindOf<OrvoPhyBox>(other).GetColData(), m_Data,
                                                 maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_CAPSULE:
            n = OrvoCollideUtil::CollideCapPlane(OrvoPhyKindOf<OrvoPhyCapsule>(other).GetColData(), m_Data,
                                                 maxContacts, contacts);
            break;
        case ORVO_PHYGEOM_PLANE:
            return 0;
        case ORVO_PHYGEOM_SEGMENT:
            n = OrvoCollideUtil::CollidePlaneSeg(m_Data, OrvoPhyKindOf<OrvoPhySegment>(other).GetColData(),
                                                 maxContacts, contacts);
            swapped = false;
            break;
        default:
            ORVO_PHY_UNSUPPORTED_TYPE(method);
            return 0;
    }
    return FinishContacts(other, n, contacts, swapped);
}
