#pragma once

// Small element-wise helpers shared by the bounding volumes, the frustum and the curves (and,
// but for the float Dot and what is built on it, by the collision kernels).
// They spell out row-vector products (v x M) on the matrix elements so that the geometry
// code reads like its formulas and never depends on which overload returns which type.

#include <cstdint>
#include <cstring>

#include "Math/OrvoMat3.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoVector.h"

namespace OrvoGeom {

inline float Dot(const OrvoVec3& a, const OrvoVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline OrvoVec3 Cross(const OrvoVec3& a, const OrvoVec3& b) {
    return OrvoVec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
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
inline float LengthSqr(const OrvoVec3& a) {
    return Dot(a, a);
}

// Table-seeded length and normalisation (two refinement steps); a zero vector stays zero.
inline float Length(const OrvoVec3& a) {
    float s = LengthSqr(a);
    return s * OrvoMath::InvSqrt(s);
}
inline float NormalizeSelf(OrvoVec3& a) {
    float s = LengthSqr(a);
    float r = OrvoMath::InvSqrt(s);
    a.x *= r;
    a.y *= r;
    a.z *= r;
    return s * r;
}
inline OrvoVec3 Normalized(const OrvoVec3& a) {
    OrvoVec3 v = a;
    NormalizeSelf(v);
    return v;
}

inline OrvoVec3 Row(const OrvoMat3& m, int r) {
    return OrvoVec3(m[r][0], m[r][1], m[r][2]);
}
inline void SetRow(OrvoMat3& m, int r, const OrvoVec3& v) {
    m[r][0] = v.x;
    m[r][1] = v.y;
    m[r][2] = v.z;
}

// v x M: component j = sum_i v_i * M[i][j].
inline OrvoVec3 VecMat(const OrvoVec3& v, const OrvoMat3& m) {
    return OrvoVec3(v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
                    v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                    v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]);
}
// M x v: component i = row i . v (the inverse rotation for an orthonormal M).
inline OrvoVec3 MatVec(const OrvoMat3& m, const OrvoVec3& v) {
    return OrvoVec3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                    m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                    m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}
// Point times an affine 4x4 matrix (w = 1).
inline OrvoVec3 PointMat4(const OrvoVec3& v, const OrvoMat4& m) {
    return OrvoVec3(v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0],
                    v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1],
                    v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2]);
}
inline OrvoMat3 Upper3(const OrvoMat4& m) {
    return OrvoMat3(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
}
inline OrvoMat3 Identity3() {
    return OrvoMat3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}
inline bool IsIdentity3(const OrvoMat3& m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
    return true;
}
inline float Abs(float f) {
    return f < 0.0f ? -f : f;
}
// IEEE sign bit: 1 for negative values and for -0.
inline int SignBit(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof(u));
    return static_cast<int>(u >> 31);
}

}  // namespace OrvoGeom
