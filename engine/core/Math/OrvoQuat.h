#pragma once

// Quaternions (x, y, z, w with the scalar part last) and their compressed form, the vector part
// of a unit quaternion whose w is taken as non-negative. With the matrices of ToMat3 and row
// vectors, the matrix of a * b is the matrix of a times the matrix of b: a acts first.

#include "Common/OrvoExport.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoVector.h"

class OrvoCQuat;
class OrvoAngles;
class OrvoRotation;
class OrvoMat4;
class OrvoMat4A16;

class ORVO_EXPORT OrvoQuat {
public:
    float x, y, z, w;

    OrvoQuat() = default;
    constexpr OrvoQuat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    void Set(float x_, float y_, float z_, float w_) {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
    }

    float operator[](int index) const { return (&x)[index]; }
    float& operator[](int index) { return (&x)[index]; }
    const OrvoVec4& ToVec4() const { return *reinterpret_cast<const OrvoVec4*>(this); }
    OrvoVec4& ToVec4() { return *reinterpret_cast<OrvoVec4*>(this); }

    OrvoQuat operator-() const { return OrvoQuat(-x, -y, -z, -w); }
    OrvoQuat operator+(const OrvoQuat& b) const { return OrvoQuat(x + b.x, y + b.y, z + b.z, w + b.w); }
    OrvoQuat operator-(const OrvoQuat& b) const { return OrvoQuat(x - b.x, y - b.y, z - b.z, w - b.w); }
    OrvoQuat operator*(float s) const { return OrvoQuat(x * s, y * s, z * s, w * s); }
    OrvoQuat& operator+=(const OrvoQuat& b);
    OrvoQuat& operator-=(const OrvoQuat& b);
    OrvoQuat& operator*=(float s);

    bool Compare(const OrvoQuat& b) const { return x == b.x && y == b.y && z == b.z && w == b.w; }
    bool Compare(const OrvoQuat& b, float epsilon) const {
        return OrvoVec4(x, y, z, w).Compare(OrvoVec4(b.x, b.y, b.z, b.w), epsilon);
    }
    bool operator==(const OrvoQuat& b) const { return Compare(b); }
    bool operator!=(const OrvoQuat& b) const { return !Compare(b); }

    float Length() const;
    // Leaves a zero quaternion as it is.
    OrvoQuat& Normalize();
    // The conjugate; not normalised.
    OrvoQuat Inverse() const { return OrvoQuat(-x, -y, -z, w); }
    float CalcW() const;

    OrvoQuat operator*(const OrvoQuat& b) const;
    OrvoQuat& operator*=(const OrvoQuat& b);
    // The vector as a column on the right.
    OrvoVec3 operator*(const OrvoVec3& v) const;

    OrvoCQuat ToCQuat() const;
    OrvoRotation ToRotation() const;
    OrvoMat3 ToMat3() const;
    OrvoMat4A16 ToMat4() const;
    OrvoAngles ToAngles() const;
    OrvoVec3 ToAngularVelocity() const;
    // Sets this to the interpolation from `from` to `to` (not normalised) and returns it.
    OrvoQuat& SLerp(const OrvoQuat& from, const OrvoQuat& to, float t);

    static const OrvoQuat IDENTITY;
    static const OrvoQuat ZERO;
};

class ORVO_EXPORT OrvoCQuat {
public:
    float x, y, z;

    OrvoCQuat() = default;
    constexpr OrvoCQuat(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void Set(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }
    int GetDimension() const { return 3; }
    float operator[](int index) const { return (&x)[index]; }
    float& operator[](int index) { return (&x)[index]; }

    bool Compare(const OrvoCQuat& b) const { return x == b.x && y == b.y && z == b.z; }
    bool Compare(const OrvoCQuat& b, float epsilon) const;
    bool operator==(const OrvoCQuat& b) const { return Compare(b); }
    bool operator!=(const OrvoCQuat& b) const { return !Compare(b); }

    OrvoQuat ToQuat() const;
    OrvoRotation ToRotation() const;
    OrvoMat3 ToMat3() const;
    OrvoMat4 ToMat4() const;
    OrvoAngles ToAngles() const;
};
