#pragma once

// Free geometric kernels of the second physics engine's colliders and triangle structures.
// Stateless, allocation-free, never failing; lengths come from the engine's table-based
// inverse square root. A triangle is three consecutive vertices T0, T1, T2.
//
// The point, segment, box and polygon kernels both engines agree on (CalcPntSegDistSq,
// CalcPntSegClosestPnt, CalcSegSegDistSq, CalcSegBoxDistSq, IsPntInTri, ClipPolyByPlane,
// BuildTangentPair) are the first engine's own functions, declared in Physics/.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Math/OrvoVector.h"
#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyTangent.h"
#include "Physics/OrvoTriangleColUtil.h"

namespace PhysicsEx {

// Unit normal of (T1 - T0) x (T2 - T0); the zero vector for a degenerate triangle.
ORVO_EXPORT void CalcTriNormal(const OrvoVec3* tri, OrvoVec3& normal);
// True when p lies inside or on all three edge planes. The flag word gets bit 1 for edge
// T1-T2, 2 for T2-T0, 4 for T0-T1 when p lies on or beyond that edge's plane (6, 5, 3 are
// the regions of T0, T1, T2).
ORVO_EXPORT bool CheckPntTriEdges(const OrvoVec3* tri, const OrvoVec3& p, uint32_t& flag);
// Clamped parameters s on A + s U and t on B + t V of the closest points; true for the
// near-parallel case (the middle of the two end solutions).
ORVO_EXPORT bool CalcSegSegClosestParams(const OrvoVec3& a, const OrvoVec3& u, const OrvoVec3& b,
                                         const OrvoVec3& v, float& s, float& t);
// Closest points of segments P0-P1 and Q0-Q1, their difference (first minus second), and
// the distance between them.
ORVO_EXPORT float CalcSegSegClosestPnts(const OrvoVec3& p0, const OrvoVec3& p1, const OrvoVec3& q0,
                                        const OrvoVec3& q1, OrvoVec3& onFirst, OrvoVec3& onSecond,
                                        OrvoVec3& diff);
// The first engine's prism test for three loose vertices.
ORVO_EXPORT bool IsPntInTri(const OrvoVec3* tri, const OrvoVec3& p);

}  // namespace PhysicsEx
