/*
 * Declares a plain triple of angles with inline arithmetic and exact comparison, plus the
 * conversions to the other rotation types. The arithmetic works on each component alone and does
 * not wrap, so 350 + 20 stays 370 until one of the Normalize methods is called. Those two change
 * the object itself and return it for chaining, while the To methods leave it as it is.
 */
#pragma once

// Euler angles in degrees: pitch about x, yaw about y, roll about z; y is up and +z forward at
// zero angles. The matrix is Rz(roll)·Rx(pitch)·Ry(yaw) with rows right, up, forward.

#include "Common/OrvoExport.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoVector.h"

// These types appear here just as declared return types; a caller of the conversions includes
// their headers.
class OrvoQuat;
class OrvoRotation;
class OrvoMat4A16;

class ORVO_EXPORT OrvoAngles {
public:
    // The order matters: operator[] counts onwards from pitch, so index 0 is pitch, 1 yaw and 2
    // roll. The index is not checked.
    float pitch, yaw, roll;

    // Leaves the three floats unset in a plain local variable; call Set or Zero before reading
    // them.
    OrvoAngles() = default;
    constexpr OrvoAngles(float pitch_, float yaw_, float roll_) : pitch(pitch_), yaw(yaw_), roll(roll_) {}
    explicit constexpr OrvoAngles(const OrvoVec3& v) : pitch(v.x), yaw(v.y), roll(v.z) {}

    void Set(float pitch_, float yaw_, float roll_) {
        pitch = pitch_;
        yaw = yaw_;
        roll = roll_;
    }
    void Zero() { pitch = yaw = roll = 0.0f; }
    int GetDimension() const { return 3; }
    float operator[](int index) const { return (&pitch)[index]; }
    float& operator[](int index) { return (&pitch)[index]; }

    OrvoAngles operator-() const { return OrvoAngles(-pitch, -yaw, -roll); }
    OrvoAngles operator+(const OrvoAngles& b) const {
        return OrvoAngles(pitch + b.pitch, yaw + b.yaw, roll + b.roll);
    }
    OrvoAngles operator-(const OrvoAngles& b) const {
        return OrvoAngles(pitch - b.pitch, yaw - b.yaw, roll - b.roll);
    }
    OrvoAngles operator*(float s) const { return OrvoAngles(pitch * s, yaw * s, roll * s); }
    OrvoAngles operator/(float s) const;
    OrvoAngles& operator+=(const OrvoAngles& b);
    OrvoAngles& operator-=(const OrvoAngles& b);
    OrvoAngles& operator*=(float s);
    OrvoAngles& operator/=(float s);

    // Compares the stored numbers, not the orientation: yaw 0 and yaw 360 are unequal here.
    bool Compare(const OrvoAngles& b) const { return pitch == b.pitch && yaw == b.yaw && roll == b.roll; }
    bool Compare(const OrvoAngles& b, float epsilon) const;
    bool operator==(const OrvoAngles& b) const { return Compare(b); }
    bool operator!=(const OrvoAngles& b) const { return !Compare(b); }

    void Clamp(const OrvoAngles& min, const OrvoAngles& max);
    OrvoAngles& Normalize360();
    OrvoAngles& Normalize180();

    // Writes each direction whose pointer is not null.
    void ToVectors(OrvoVec3* forward, OrvoVec3* right = nullptr, OrvoVec3* up = nullptr) const;
    OrvoVec3 ToForward() const;
    OrvoQuat ToQuat() const;
    OrvoRotation ToRotation() const;
    OrvoMat3 ToMat3() const;
    OrvoMat4A16 ToMat4() const;
    OrvoVec3 ToAngularVelocity() const;
};
