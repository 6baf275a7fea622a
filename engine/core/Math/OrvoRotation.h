#pragma once

// A rotation by an angle in degrees about an axis, which the setters do not normalise.

#include "Common/OrvoExport.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoVector.h"

class OrvoQuat;
class OrvoAngles;
class OrvoMat4A16;

class ORVO_EXPORT OrvoRotation {
public:
    OrvoRotation() = default;
    constexpr OrvoRotation(const OrvoVec3& rotationAxis, float degrees)
        : axis(rotationAxis), angle(degrees) {}

    void Set(const OrvoVec3& rotationAxis, float degrees) {
        axis = rotationAxis;
        angle = degrees;
    }
    void SetAxis(const OrvoVec3& rotationAxis) { axis = rotationAxis; }
    void SetAxis(float x, float y, float z) { axis.Set(x, y, z); }
    void SetAngle(float degrees) { angle = degrees; }
    const OrvoVec3& GetAxis() const { return axis; }
    float GetAngle() const { return angle; }

    // The scalar operations act on the angle only.
    void Scale(float s) { angle *= s; }
    OrvoRotation operator-() const { return OrvoRotation(axis, -angle); }
    OrvoRotation operator*(float s) const { return OrvoRotation(axis, angle * s); }
    OrvoRotation operator/(float s) const { return OrvoRotation(axis, angle / s); }
    OrvoRotation& operator*=(float s);
    OrvoRotation& operator/=(float s);

    // This rotation's quaternion times b's, converted back.
    OrvoRotation operator*(const OrvoRotation& b) const;
    // v·ToMat3(): the vector as a row on the left.
    OrvoVec3 operator*(const OrvoVec3& v) const;
    void RotatePoint(OrvoVec3& point) const { point = *this * point; }

    OrvoQuat ToQuat() const;
    OrvoMat3 ToMat3() const;
    OrvoMat4A16 ToMat4() const;
    OrvoAngles ToAngles() const;
    OrvoVec3 ToAngularVelocity() const;
    OrvoRotation& Normalize180();
    OrvoRotation& Normalize360();

private:
    OrvoVec3 axis;
    float angle;
};
