/*
 * Converts axis-angle rotations and keeps their angles in range. ToQuat is the base step:
 * matrices, Euler angles and combined rotations all pass through it. The angle is stored in
 * degrees and turned into radians only where it is used.
 */
#include "Math/OrvoRotation.h"

#include <cmath>

#include "Math/OrvoAngles.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoQuat.h"

OrvoRotation& OrvoRotation::operator*=(float s) {
    angle *= s;
    return *this;
}

OrvoRotation& OrvoRotation::operator/=(float s) {
    angle /= s;
    return *this;
}

OrvoRotation OrvoRotation::operator*(const OrvoRotation& b) const {
    return (ToQuat() * b.ToQuat()).ToRotation();
}

OrvoVec3 OrvoRotation::operator*(const OrvoVec3& v) const {
    return ToMat3() * v;
}

// A quaternion holds half the angle: 90 degrees about z gives (0, 0, 0.7071, 0.7071). The result
// is unit only if the axis is.
OrvoQuat OrvoRotation::ToQuat() const {
    float s, c;
    OrvoMath::SinCos(angle * OrvoMath::M_DEG2RAD * 0.5f, s, c);
    return OrvoQuat(axis.x * s, axis.y * s, axis.z * s, c);
}

OrvoMat3 OrvoRotation::ToMat3() const {
    return ToQuat().ToMat3();
}

OrvoMat4A16 OrvoRotation::ToMat4() const {
    return ToMat3().ToMat4();
}

OrvoAngles OrvoRotation::ToAngles() const {
    return ToMat3().ToAngles();
}

OrvoVec3 OrvoRotation::ToAngularVelocity() const {
    return axis * (angle * OrvoMath::M_DEG2RAD);
}

// The floor step brings the angle into 0 to 360, then the upper half moves down a turn: 270
// becomes -90, and -190 becomes 170.
OrvoRotation& OrvoRotation::Normalize180() {
    angle -= std::floor(angle * 0.0027777778f) * 360.0f;
    if (angle > 180.0f) {
        angle -= 360.0f;
    } else if (angle < -180.0f) {
        angle += 360.0f;
    }
    return *this;
}

OrvoRotation& OrvoRotation::Normalize360() {
    angle -= std::floor(angle * 0.0027777778f) * 360.0f;
    // The floor step already maps -90 to 270; these branches catch a result that rounding leaves
    // just outside the range.
    if (angle > 360.0f) {
        angle -= 360.0f;
    } else if (angle < 0.0f) {
        angle += 360.0f;
    }
    return *this;
}
