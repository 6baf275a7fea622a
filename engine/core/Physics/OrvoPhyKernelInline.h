#pragma once

// Small vector helpers shared by the collision kernels (not exported). The element-wise ones
// are the geometry's (Math/OrvoGeomInline.h). The dot product, and the lengths and unit vectors
// made from it, are the vector's own, which sums in double precision where the geometry's sums
// in float: the physics of a match rests on those roundings. Lengths and unit vectors come from
// the engine's table-based inverse square root, so a zero vector has length 0 and unit vector 0.

#include "Common/OrvoAssert.h"
#include "Math/OrvoGeomInline.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoVector.h"
#include "Physics/OrvoPhyFault.h"

namespace OrvoPhyKernel {

using OrvoGeom::Abs;
using OrvoGeom::Add;
using OrvoGeom::Cross;
using OrvoGeom::Madd;
using OrvoGeom::Neg;
using OrvoGeom::Scale;
using OrvoGeom::Sub;

inline OrvoVec3 V(float x, float y, float z) {
    return OrvoVec3(x, y, z);
}
inline float Dot(const OrvoVec3& a, const OrvoVec3& b) {
    return a * b;
}
inline float LenSq(const OrvoVec3& a) {
    return Dot(a, a);
}
inline float Len(const OrvoVec3& a) {
    const float sq = LenSq(a);
    return sq * OrvoMath::InvSqrt(sq);
}
inline OrvoVec3 Unit(const OrvoVec3& a) {
    return Scale(a, OrvoMath::InvSqrt(LenSq(a)));
}
inline float Min(float a, float b) {
    return a < b ? a : b;
}
inline float Max(float a, float b) {
    return a > b ? a : b;
}
inline float Clamp01(float f) {
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

// A unit vector perpendicular to v (v need not be unit); (0, 1, 0) for a zero v. Used where a
// contact has no direction of its own (coincident centres, an axis through a point).
inline OrvoVec3 AnyPerpendicular(const OrvoVec3& v) {
    if (LenSq(v) == 0.0f) return V(0.0f, 1.0f, 0.0f);
    OrvoVec3 p = Cross(v, V(0.0f, 1.0f, 0.0f));
    if (LenSq(p) == 0.0f) p = Cross(v, V(1.0f, 0.0f, 0.0f));
    return Unit(p);
}

}  // namespace OrvoPhyKernel

// A failed check of a kernel: shown once per body while bodies are paired (OrvoPhyFault.h).
#define ORVO_PHY_REPORT(expression, message, function) \
    OrvoPhyFaultScope::Report(expression, message, __FILE__, function, __LINE__)
