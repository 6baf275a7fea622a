#pragma once

// Small vector helpers shared by the collision kernels (not exported). Lengths and unit
// vectors come from the engine's table-based inverse square root, so a zero vector has
// length 0 and unit vector 0.

#include "Common/OrvoAssert.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoVector.h"
#include "Physics/OrvoPhyFault.h"

namespace OrvoPhyKernel {

inline OrvoVec3 V(float x, float y, float z) {
    return OrvoVec3(x, y, z);
}
inline float Dot(const OrvoVec3& a, const OrvoVec3& b) {
    return a * b;
}
inline OrvoVec3 Add(const OrvoVec3& a, const OrvoVec3& b) {
    return OrvoVec3(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline OrvoVec3 Sub(const OrvoVec3& a, const OrvoVec3& b) {
    return OrvoVec3(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline OrvoVec3 Scale(const OrvoVec3& a, float s) {
    return OrvoVec3(a.x * s, a.y * s, a.z * s);
}
// a + b * s
inline OrvoVec3 Madd(const OrvoVec3& a, const OrvoVec3& b, float s) {
    return OrvoVec3(a.x + b.x * s, a.y + b.y * s, a.z + b.z * s);
}
inline OrvoVec3 Neg(const OrvoVec3& a) {
    return OrvoVec3(-a.x, -a.y, -a.z);
}
inline OrvoVec3 Cross(const OrvoVec3& a, const OrvoVec3& b) {
    return OrvoVec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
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
inline float Abs(float f) {
    return f < 0.0f ? -f : f;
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
