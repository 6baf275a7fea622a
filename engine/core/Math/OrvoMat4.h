#pragma once

// 4x4 float matrices, row-major, row vectors multiplied from the left (v·M). An affine transform
// keeps its rotation and scale in rows 0 to 2 and its translation in row 3. OrvoMat4 may lie at
// any float boundary; OrvoMat4A16 is the same matrix on a 16-byte boundary.
//
// Every product sums the row terms in one order, ((x·row0 + y·row1) + z·row2) + w·row3, four
// floats at a time, so that both classes give bit-identical results for the same operands.
//
// Local operations (Translate, Scale, RotateX, ...) put the new transform first (M ← T·M);
// world operations (prefix W) put it last (M ← M·T). Angles given as floats are radians.

#include <xmmintrin.h>

#include "Common/OrvoExport.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoVector.h"

class OrvoMat4A16;
class OrvoAngles;
class OrvoRotation;
class OrvoQuat;

class ORVO_EXPORT OrvoMat4 {
public:
    OrvoMat4() = default;
    constexpr OrvoMat4(float xx, float xy, float xz, float xw, float yx, float yy, float yz, float yw,
                       float zx, float zy, float zz, float zw, float wx, float wy, float wz, float ww)
        : mat{OrvoVec4(xx, xy, xz, xw), OrvoVec4(yx, yy, yz, yw), OrvoVec4(zx, zy, zz, zw),
              OrvoVec4(wx, wy, wz, ww)} {}
    constexpr OrvoMat4(const OrvoVec4& x, const OrvoVec4& y, const OrvoVec4& z, const OrvoVec4& w)
        : mat{x, y, z, w} {}
    OrvoMat4(const OrvoMat3& rotation, const OrvoVec3& translation);
    explicit OrvoMat4(float const (*const src)[4]);

    const OrvoVec4& operator[](int row) const { return mat[row]; }
    OrvoVec4& operator[](int row) { return mat[row]; }
    const float* ToFloatPtr() const { return &mat[0].x; }
    float* ToFloatPtr() { return &mat[0].x; }

    void Zero();
    void Identity();
    int GetDimension() const { return 16; }
    OrvoMat3 ToMat3() const;
    float Trace() const;

    OrvoMat4A16 operator*(float s) const;
    OrvoMat4A16 operator+(const OrvoMat4& b) const;
    OrvoMat4A16 operator-(const OrvoMat4& b) const;
    OrvoMat4A16 operator*(const OrvoMat4& b) const;
    OrvoMat4& operator*=(float s);
    OrvoMat4& operator+=(const OrvoMat4& b);
    OrvoMat4& operator-=(const OrvoMat4& b);
    OrvoMat4& operator*=(const OrvoMat4& b);

    // v·M, no division by w.
    OrvoVec4A16 operator*(const OrvoVec4& v) const;
    // The point p with w = 1: row3 + p.x·row0 + p.y·row1 + p.z·row2.
    OrvoVec3A16 operator*(const OrvoVec3& p) const;
    void ProjectVector(OrvoVec4& dst, const OrvoVec4& src) const;
    void ProjectVectorMat3(OrvoVec3& dst, const OrvoVec3& src) const;
    void UnprojectVector(OrvoVec4& dst, const OrvoVec4& src) const;
    void UnprojectVectorMat3(OrvoVec3& dst, const OrvoVec3& src) const;

    bool Compare(const OrvoMat4& b) const;
    bool Compare(const OrvoMat4& b, float epsilon) const;
    bool operator==(const OrvoMat4& b) const { return Compare(b); }
    bool operator!=(const OrvoMat4& b) const { return !Compare(b); }
    bool IsIdentity(float epsilon) const;
    bool IsSymmetric(float epsilon) const;
    bool IsDiagonal(float epsilon) const;
    bool IsRotated() const;

    OrvoMat4A16 Transpose() const;
    OrvoMat4& TransposeSelf();
    float Determinant() const;
    // False for a singular matrix, which is then left unchanged.
    bool InverseSelf();
    // Inverse by 2x2 blocks: fails also when the upper-left block or its Schur complement is singular.
    bool InverseFastSelf();
    OrvoMat4A16 Inverse() const;
    OrvoMat4A16 InverseFast() const;

    // Translation, scaling and rotation in place.
    void TranslateX(float x);
    void TranslateY(float y);
    void TranslateZ(float z);
    void Translate(float x, float y, float z);
    void Translate(const OrvoVec3& v);
    void ScaleX(float x);
    void ScaleY(float y);
    void ScaleZ(float z);
    void Scale(float x, float y, float z);
    void Scale(const OrvoVec3& v) { Scale(v.x, v.y, v.z); }
    void WTranslateX(float x) { mat[3].x += x; }
    void WTranslateY(float y) { mat[3].y += y; }
    void WTranslateZ(float z) { mat[3].z += z; }
    void WTranslate(float x, float y, float z);
    void WTranslate(const OrvoVec3& v) { WTranslate(v.x, v.y, v.z); }
    void WScaleX(float x);
    void WScaleY(float y);
    void WScaleZ(float z);
    void WScale(float x, float y, float z);
    void WScale(const OrvoVec3& v) { WScale(v.x, v.y, v.z); }
    void RotateX(float a);
    void RotateY(float a);
    void RotateZ(float a);
    void RotateXYZ(float x, float y, float z);
    void RotateXYZ(const OrvoVec3& v) { RotateXYZ(v.x, v.y, v.z); }
    void WRotateX(float a);
    void WRotateY(float a);
    void WRotateZ(float a);
    void WRotateXYZ(float x, float y, float z);
    void WRotateXYZ(const OrvoVec3& v) { WRotateXYZ(v.x, v.y, v.z); }
    void Rotate(const OrvoAngles& angles);
    void Rotate(const OrvoRotation& rotation);
    void Rotate(const OrvoQuat& q);
    void WRotate(const OrvoAngles& angles);
    void WRotate(const OrvoRotation& rotation);
    void WRotate(const OrvoQuat& q);
    // An object frame at eye whose Z axis points at target; rows not normalisable become zero.
    void LookAt(const OrvoVec3& eye, const OrvoVec3& target, const OrvoVec3& up);

protected:
    // this ← a·b; a or b may be this.
    void SetProduct(const OrvoMat4& a, const OrvoMat4& b);

    OrvoVec4 mat[4];
};

class ORVO_EXPORT __attribute__((aligned(16))) OrvoMat4A16 : public OrvoMat4 {
public:
    OrvoMat4A16() = default;
    constexpr OrvoMat4A16(float xx, float xy, float xz, float xw, float yx, float yy, float yz, float yw,
                          float zx, float zy, float zz, float zw, float wx, float wy, float wz, float ww)
        : OrvoMat4(xx, xy, xz, xw, yx, yy, yz, yw, zx, zy, zz, zw, wx, wy, wz, ww) {}
    constexpr OrvoMat4A16(const OrvoVec4& x, const OrvoVec4& y, const OrvoVec4& z, const OrvoVec4& w)
        : OrvoMat4(x, y, z, w) {}
    OrvoMat4A16(const OrvoMat3& rotation, const OrvoVec3& translation) : OrvoMat4(rotation, translation) {}
    explicit OrvoMat4A16(float const (*const src)[4]) : OrvoMat4(src) {}
    OrvoMat4A16(const OrvoMat4A16& m) = default;
    OrvoMat4A16(const OrvoMat4& m) : OrvoMat4(m) {}
    OrvoMat4A16& operator=(const OrvoMat4A16& m) = default;
    OrvoMat4A16& operator=(const OrvoMat4& m) {
        OrvoMat4::operator=(m);
        return *this;
    }

    ORVO_HEAP16_OPERATORS

    const OrvoVec4A16& operator[](int row) const { return static_cast<const OrvoVec4A16&>(mat[row]); }
    OrvoVec4A16& operator[](int row) { return static_cast<OrvoVec4A16&>(mat[row]); }

    using OrvoMat4::operator*;
    using OrvoMat4::operator*=;
    using OrvoMat4::operator+=;
    using OrvoMat4::operator-=;

    OrvoMat4A16 operator*(float s) const;
    OrvoVec4A16 operator*(const OrvoVec4A16& v) const;
    // Ignores the vector's fourth lane.
    OrvoVec3A16 operator*(const OrvoVec3A16& p) const;
    OrvoMat4A16 operator*(const OrvoMat4A16& b) const;
    OrvoMat4A16& operator*=(float s);
    OrvoMat4A16& operator*=(const OrvoMat4A16& b);
    OrvoMat4A16& operator*=(const OrvoMat4& b);
    OrvoMat4A16& operator+=(const OrvoMat4A16& b);
    OrvoMat4A16& operator-=(const OrvoMat4A16& b);
    OrvoMat4A16& operator+=(const OrvoMat4& b);
    OrvoMat4A16& operator-=(const OrvoMat4& b);
};

static_assert(sizeof(OrvoMat4) == 64 && sizeof(OrvoMat4A16) == 64, "sixteen packed floats");
static_assert(alignof(OrvoMat4A16) == 16, "aligned matrix rows");

extern ORVO_EXPORT const OrvoMat4A16 mat4_zero;
extern ORVO_EXPORT const OrvoMat4A16 mat4_identity;
