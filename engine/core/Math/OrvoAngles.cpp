/*
 * Normalizes Euler angles and converts them to direction vectors, quaternions, axis-angle
 * rotations and matrices. The trigonometric conversions start from one helper that takes the sine
 * and cosine of all three angles, with a scale that selects full or half angles. Matrices are
 * built from the vectors of ToVectors, and angular velocity goes through ToRotation, so a sign
 * changed in one of those carries into the results built on it.
 */
#include "Math/OrvoAngles.h"

#include <cmath>

#include "Math/OrvoMat4.h"
#include "Math/OrvoQuat.h"
#include "Math/OrvoRotation.h"

namespace {

struct SinesAndCosines {
    float sp, cp, sy, cy, sr, cr;

    // The scale turns degrees into radians: ToVectors passes the plain factor, ToQuat half of it,
    // since a quaternion is built from half angles.
    SinesAndCosines(const OrvoAngles& a, float scale) {
        OrvoMath::SinCos(a.pitch * scale, sp, cp);
        OrvoMath::SinCos(a.yaw * scale, sy, cy);
        OrvoMath::SinCos(a.roll * scale, sr, cr);
    }
};

// Wraps degrees into 0 up to but not including 360 by removing whole turns: -90 gives floor(-0.25)
// = -1 and so 270, 725 gives floor(2.01) = 2 and so 5. Values already in range come back bit for
// bit.
float Normalized360(float value) {
    if (value >= 360.0f || value < 0.0f) {
        value -= std::floor(value * 0.0027777778f) * 360.0f;
        // Rounding can land on the bound: -0.000001 plus 360 is 360 in float, and this brings it
        // to 0.
        if (value >= 360.0f) {
            value -= 360.0f;
        }
        // Covers a quotient that was rounded up to a whole number, which takes off one turn too
        // many.
        if (value < 0.0f) {
            value += 360.0f;
        }
    }
    return value;
}

}  // namespace

OrvoAngles OrvoAngles::operator/(float s) const {
    // One division serves three multiplications. A zero divisor is not caught and yields
    // infinities or NaN.
    const float r = 1.0f / s;
    return OrvoAngles(pitch * r, yaw * r, roll * r);
}

OrvoAngles& OrvoAngles::operator+=(const OrvoAngles& b) {
    pitch += b.pitch;
    yaw += b.yaw;
    roll += b.roll;
    return *this;
}

OrvoAngles& OrvoAngles::operator-=(const OrvoAngles& b) {
    pitch -= b.pitch;
    yaw -= b.yaw;
    roll -= b.roll;
    return *this;
}

OrvoAngles& OrvoAngles::operator*=(float s) {
    pitch *= s;
    yaw *= s;
    roll *= s;
    return *this;
}

OrvoAngles& OrvoAngles::operator/=(float s) {
    const float r = 1.0f / s;
    return *this *= r;
}

bool OrvoAngles::Compare(const OrvoAngles& b, float epsilon) const {
    return OrvoVec3(pitch, yaw, roll).Compare(OrvoVec3(b.pitch, b.yaw, b.roll), epsilon);
}

void OrvoAngles::Clamp(const OrvoAngles& min, const OrvoAngles& max) {
    OrvoVec3 v(pitch, yaw, roll);
    v.Clamp(OrvoVec3(min.pitch, min.yaw, min.roll), OrvoVec3(max.pitch, max.yaw, max.roll));
    Set(v.x, v.y, v.z);
}

OrvoAngles& OrvoAngles::Normalize360() {
    pitch = Normalized360(pitch);
    yaw = Normalized360(yaw);
    roll = Normalized360(roll);
    return *this;
}

OrvoAngles& OrvoAngles::Normalize180() {
    // With the angles first brought into 0 to 360, one subtraction per component is enough. The
    // result lies above -180 and up to 180: 270 becomes -90, and 180 stays.
    Normalize360();
    for (int i = 0; i < 3; ++i) {
        if ((*this)[i] > 180.0f) {
            (*this)[i] -= 360.0f;
        }
    }
    return *this;
}

void OrvoAngles::ToVectors(OrvoVec3* forward, OrvoVec3* right, OrvoVec3* up) const {
    const SinesAndCosines t(*this, OrvoMath::M_DEG2RAD);
    if (forward != nullptr) {
        // Positive pitch tips forward downwards: at pitch 90 it is (0, -1, 0). Positive yaw turns
        // it towards +x: at yaw 90 it is (1, 0, 0).
        forward->Set(t.cp * t.sy, -t.sp, t.cp * t.cy);
    }
    if (right != nullptr) {
        right->Set(t.sr * t.sp * t.sy + t.cr * t.cy, t.sr * t.cp, t.sr * t.sp * t.cy - t.cr * t.sy);
    }
    if (up != nullptr) {
        up->Set(t.cr * t.sp * t.sy - t.sr * t.cy, t.cr * t.cp, t.cr * t.sp * t.cy + t.sr * t.sy);
    }
}

OrvoVec3 OrvoAngles::ToForward() const {
    OrvoVec3 forward;
    ToVectors(&forward);
    return forward;
}

OrvoQuat OrvoAngles::ToQuat() const {
    const SinesAndCosines t(*this, OrvoMath::M_DEG2RAD * 0.5f);
    return OrvoQuat(t.cr * t.sp * t.sy - t.sr * t.cp * t.cy, -t.cr * t.sp * t.cy - t.sr * t.cp * t.sy,
                    t.sr * t.sp * t.cy - t.cr * t.cp * t.sy, t.sr * t.sp * t.sy + t.cr * t.cp * t.cy);
}

OrvoRotation OrvoAngles::ToRotation() const {
    if (pitch == 0.0f) {
        if (yaw == 0.0f) {
            return OrvoRotation(OrvoVec3(0.0f, 0.0f, 1.0f), roll);
        }
        if (roll == 0.0f) {
            return OrvoRotation(OrvoVec3(0.0f, 1.0f, 0.0f), yaw);
        }
    } else if (yaw == 0.0f && roll == 0.0f) {
        return OrvoRotation(OrvoVec3(1.0f, 0.0f, 0.0f), pitch);
    }
    const OrvoQuat q = ToQuat();
    // The w component is the cosine of half the rotation angle, so t is that half angle in
    // radians; the return below doubles it and converts to degrees.
    const float t = OrvoMath::ACos(q.w);
    // Without rotation the vector part has no direction to normalize, so a fixed axis with angle 0
    // is returned.
    if (t == 0.0f) {
        return OrvoRotation(OrvoVec3(0.0f, 1.0f, 0.0f), 0.0f);
    }
    OrvoVec3 axis(q.x, q.y, q.z);
    axis.Normalize();
    axis.FixDegenerateNormal();
    return OrvoRotation(axis, t * OrvoMath::M_RAD2DEG * 2.0f);
}

OrvoMat3 OrvoAngles::ToMat3() const {
    OrvoVec3 forward, right, up;
    ToVectors(&forward, &right, &up);
    return OrvoMat3(right, up, forward);
}

OrvoMat4A16 OrvoAngles::ToMat4() const {
    return ToMat3().ToMat4();
}

OrvoVec3 OrvoAngles::ToAngularVelocity() const {
    return ToRotation().ToAngularVelocity();
}

OrvoAngles OrvoVec3::ToAngles() const {
    // A direction says nothing about turning around itself, so roll is set to 0.
    return OrvoAngles(ToPitch(), ToYaw(), 0.0f);
}
