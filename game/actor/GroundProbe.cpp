/*
 * Casts a vertical segment through the stage's collision map and reports how far the given point
 * lies from the nearest surface in height.
 */
#include "actor/GroundProbe.h"

#include <cmath>

#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/ActorWorld.h"

CGroundProbe Actor_ProbeGround(OrvoPhyMap& map, const OrvoVec3& point, float lowY, float highY) {
    CGroundProbe result;
    OrvoSharedPtr<OrvoPhyBaseGeom> probe = OrvoPhyGeomCreator::CreateSegment(
        OrvoVec3(point.x, lowY, point.z), OrvoVec3(point.x, highY, point.z));
    if (probe.IsNull()) return result;
    result.m_bProbed = true;
    probe->UpdateMatrix(mat4_identity);
    probe->UpdateAABB();
    map.SetCollideLayer(1);
    OrvoTriColResBufSharedPtr hits = map.CalcCollideRes(probe.Get());
    // Starting at 10 also sets the reach. With the point at height 2, hits at 1.5 and 4 differ by
    // -0.5 and 2, so -0.5 is kept.
    float best = 10.0f;
    for (int i = 0; !hits.IsNull() && i < hits->GetNum(); ++i) {
        const OrvoTriColResData* hit = hits->GetData(i);
        if (hit == nullptr) continue;
        const float d = hit->pos.y - point.y;
        if (std::fabs(d) < best) {
            best = std::fabs(d);
            result.m_fDifference = d;
            result.m_bHit = true;
        }
    }
    return result;
}
