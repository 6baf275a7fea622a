#pragma once

// 3x3 float matrix, row-major. Vectors are rows multiplied from the left (v·M), so row r of a
// rotation is the image of the r-th axis and in a product A·B, A acts first. Compound sums are
// carried in double and rounded once per stored element.

#include "Common/OrvoExport.h"
#include "Math/OrvoVector.h"

class OrvoMat4A16;
class OrvoQuat;
class OrvoCQuat;
class OrvoAngles;
class OrvoRotation;

class ORVO_EXPORT OrvoMat3 {
public:
    OrvoMat3() = default;
    constexpr OrvoMat3(const OrvoVec3& x, const OrvoVec3& y, const OrvoVec3& z) : mat{x, y, z} {}
    constexpr OrvoMat3(float xx, float xy, float xz, float yx, float yy, float yz, float zx, float zy,
                       float zz)
        : mat{OrvoVec3(xx, xy, xz), OrvoVec3(yx, yy, yz), OrvoVec3(zx, zy, zz)} {}
    explicit OrvoMat3(float const (*const src)[3]);

    const OrvoVec3& operator[](int row) const { return mat[row]; }
    OrvoVec3& operator[](int row) { return mat[row]; }
    const float* ToFloatPtr() const { return &mat[0].x; }
    float* ToFloatPtr() { return &mat[0].x; }

    void Zero();
    void Identity();
    int GetDimension() const { return 9; }

    OrvoMat3 operator-() const;
    OrvoMat3 operator*(float s) const;
    OrvoMat3& operator*=(float s);
    OrvoMat3 operator+(const OrvoMat3& b) const;
    OrvoMat3 operator-(const OrvoMat3& b) const;
    OrvoMat3& operator+=(const OrvoMat3& b);
    OrvoMat3& operator-=(const OrvoMat3& b);
    OrvoMat3 operator*(const OrvoMat3& b) const;
    OrvoMat3& operator*=(const OrvoMat3& b);

    // v·M; the four-component form passes w through.
    OrvoVec3 operator*(const OrvoVec3& v) const;
    OrvoVec4 operator*(const OrvoVec4& v) const;
    void ProjectVector(const OrvoVec3& src, OrvoVec3& dst) const { dst = *this * src; }
    // M·v: row r dotted with v; the inverse rotation when M is orthonormal.
    void UnprojectVector(const OrvoVec3& src, OrvoVec3& dst) const { dst = TransposeMultVec(src); }
    OrvoVec3 TransposeMultVec(const OrvoVec3& v) const;

    float Trace() const;
    float Determinant() const;

    OrvoMat3 Transpose() const;
    OrvoMat3& TransposeSelf();
    // this·bᵀ: element [i][j] is row i of this dotted with row j of b.
    OrvoMat3 TransposeMultiply(const OrvoMat3& b) const;

    bool Compare(const OrvoMat3& b) const;
    bool Compare(const OrvoMat3& b, float epsilon) const;
    bool operator==(const OrvoMat3& b) const { return Compare(b); }
    bool operator!=(const OrvoMat3& b) const { return !Compare(b); }
    bool IsIdentity(float epsilon) const;
    bool IsSymmetric(float epsilon) const;
    bool IsDiagonal(float epsilon) const;
    bool IsRotated() const;

    // False for a singular matrix, which is left unchanged.
    bool InverseSelf();
    bool InverseFastSelf() { return InverseSelf(); }
    OrvoMat3 Inverse() const;
    OrvoMat3 InverseFast() const { return Inverse(); }

    OrvoMat3& OrthoNormalizeSelf();
    OrvoMat3 OrthoNormalize() const;
    bool FixDegeneracies();
    bool FixDenormals();

    OrvoMat3 InertiaTranslate(float mass, const OrvoVec3& centreOfMass, const OrvoVec3& translation) const;
    OrvoMat3& InertiaTranslateSelf(float mass, const OrvoVec3& centreOfMass, const OrvoVec3& translation);
    OrvoMat3 InertiaRotate(const OrvoMat3& rotation) const;
    OrvoMat3& InertiaRotateSelf(const OrvoMat3& rotation);

    OrvoMat4A16 ToMat4() const;
    // Conversions of a rotation matrix.
    OrvoQuat ToQuat() const;
    OrvoCQuat ToCQuat() const;
    OrvoAngles ToAngles() const;
    OrvoRotation ToRotation() const;
    OrvoVec3 ToAngularVelocity() const;

private:
    OrvoVec3 mat[3];
};

extern ORVO_EXPORT const OrvoMat3 mat3_zero;
extern ORVO_EXPORT const OrvoMat3 mat3_identity;
