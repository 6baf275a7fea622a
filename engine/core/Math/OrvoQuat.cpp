/*
 * Implements quaternion arithmetic, interpolation and conversion to the other rotation types.
 * Products and squared lengths are summed in double and narrowed to float once at the end. Euler
 * angles and 4x4 matrices are reached through ToMat3, which expects a unit quaternion. The
 * compressed form does no maths of its own beyond rebuilding w: its conversions call ToQuat and
 * continue from there.
 */
#include "Math/OrvoQuat.h"

#include <cmath>

#include "Math/OrvoAngles.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoRotation.h"

const OrvoQuat OrvoQuat::IDENTITY(0.0f, 0.0f, 0.0f, 1.0f);
const OrvoQuat OrvoQuat::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

namespace {

inline float Rounded(double v) {
    return static_cast<float>(v);
}

inline float SquaredVectorPart(float x, float y, float z) {
    return Rounded(static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z);
}

// The unit axis of a vector part, cleaned up to an exact axis where it nearly is one.
inline OrvoVec3 CleanAxis(float x, float y, float z) {
    const float r = OrvoMath::InvSqrt(SquaredVectorPart(x, y, z));
    OrvoVec3 axis(x * r, y * r, z * r);
    axis.FixDegenerateNormal();
    return axis;
}

}  // namespace

// The in-place operators work on the quaternion viewed as an OrvoVec4, which relies on x, y, z, w
// being four adjacent floats.
OrvoQuat& OrvoQuat::operator+=(const OrvoQuat& b) {
    ToVec4() += b.ToVec4();
    return *this;
}

OrvoQuat& OrvoQuat::operator-=(const OrvoQuat& b) {
    ToVec4() -= b.ToVec4();
    return *this;
}

OrvoQuat& OrvoQuat::operator*=(float s) {
    ToVec4() *= s;
    return *this;
}

float OrvoQuat::Length() const {
    return ToVec4().Length();
}

OrvoQuat& OrvoQuat::Normalize() {
    const float l = Length();
    if (l != 0.0f) {
        const double inv = 1.0 / static_cast<double>(l);
        Set(Rounded(x * inv), Rounded(y * inv), Rounded(z * inv), Rounded(w * inv));
    }
    return *this;
}

// Since a * (1 / sqrt(a)) is sqrt(a), this is the size of w for a unit quaternion; the sign cannot
// be recovered. The fabs keeps the root valid when rounding pushes the squared sum just above 1.
float OrvoQuat::CalcW() const {
    const float a = std::fabs(1.0f - SquaredVectorPart(x, y, z));
    return a * OrvoMath::InvSqrt(a);
}

// The cross-product terms have the opposite sign to the textbook Hamilton product a * b. Swapping
// them would reverse the order in which the two rotations apply.
OrvoQuat OrvoQuat::operator*(const OrvoQuat& b) const {
    const double ax = x, ay = y, az = z, aw = w;
    return OrvoQuat(Rounded(aw * b.x + ax * b.w + az * b.y - ay * b.z),
                    Rounded(aw * b.y + ay * b.w + ax * b.z - az * b.x),
                    Rounded(aw * b.z + az * b.w + ay * b.x - ax * b.y),
                    Rounded(aw * b.w - ax * b.x - ay * b.y - az * b.z));
}

// The product is complete before it is assigned, so b may be this same quaternion.
OrvoQuat& OrvoQuat::operator*=(const OrvoQuat& b) {
    *this = *this * b;
    return *this;
}

OrvoVec3 OrvoQuat::operator*(const OrvoVec3& v) const {
    const double qx = x, qy = y, qz = z, qw = w;
    const double xx = qx * qx, yy = qy * qy, zz = qz * qz, ww = qw * qw;
    // The same rows as ToMat3, but with the diagonal built from all four squares, so a quaternion
    // that is not unit scales the result by its squared length: (0, 0, 0, 2) returns 4 * v, while
    // its ToMat3 is the identity.
    const double m[3][3] = {
        {ww + xx - yy - zz, 2.0 * (qx * qy + qz * qw), 2.0 * (qx * qz - qy * qw)},
        {2.0 * (qx * qy - qz * qw), ww - xx + yy - zz, 2.0 * (qy * qz + qx * qw)},
        {2.0 * (qx * qz + qy * qw), 2.0 * (qy * qz - qx * qw), ww - xx - yy + zz},
    };
    OrvoVec3 r;
    for (int row = 0; row < 3; ++row) {
        r[row] = Rounded(m[row][0] * v.x + m[row][1] * v.y + m[row][2] * v.z);
    }
    return r;
}

// q and -q are the same rotation, so flipping the signs when w is negative lets ToQuat restore w
// as a non-negative root.
OrvoCQuat OrvoQuat::ToCQuat() const {
    return w < 0.0f ? OrvoCQuat(-x, -y, -z) : OrvoCQuat(x, y, z);
}

OrvoRotation OrvoQuat::ToRotation() const {
    // t is half the rotation angle in radians: w = 0.7071 gives 45 degrees, doubled below to 90.
    const float t = OrvoMath::ACos(w);
    // With no rotation the vector part has no direction to normalise, so a fixed z axis is
    // returned.
    if (t == 0.0f) {
        return OrvoRotation(OrvoVec3(0.0f, 0.0f, 1.0f), 0.0f);
    }
    return OrvoRotation(CleanAxis(x, y, z), t * OrvoMath::M_RAD2DEG * 2.0f);
}

OrvoMat3 OrvoQuat::ToMat3() const {
    // Doubling here puts the factor 2 of the matrix formula into each product below, so xx is 2 *
    // x * x.
    const float x2 = x + x, y2 = y + y, z2 = z + z;
    const float xx = x * x2, xy = x * y2, xz = x * z2;
    const float yy = y * y2, yz = y * z2, zz = z * z2;
    const float wx = w * x2, wy = w * y2, wz = w * z2;
    return OrvoMat3(1.0f - (yy + zz), xy + wz, xz - wy, xy - wz, 1.0f - (xx + zz), yz + wx, xz + wy, yz - wx,
                    1.0f - (xx + yy));
}

OrvoMat4A16 OrvoQuat::ToMat4() const {
    return ToMat3().ToMat4();
}

OrvoAngles OrvoQuat::ToAngles() const {
    return ToMat3().ToAngles();
}

OrvoVec3 OrvoQuat::ToAngularVelocity() const {
    const float r = OrvoMath::InvSqrt(SquaredVectorPart(x, y, z));
    const float half = OrvoMath::ACos(w);
    return OrvoVec3(x * r * half, y * r * half, z * r * half);
}

OrvoQuat& OrvoQuat::SLerp(const OrvoQuat& from, const OrvoQuat& to, float t) {
    if (t <= 0.0f) {
        return *this = from;
    }
    // Equal inputs need no blending and skip the trigonometry.
    if (t >= 1.0f || from == to) {
        return *this = to;
    }
    OrvoQuat target = to;
    float c = OrvoVec4(from.x, from.y, from.z, from.w) * OrvoVec4(to.x, to.y, to.z, to.w);
    // A negative dot product means the two lie more than a quarter turn apart as 4D vectors.
    // Negating one end keeps its rotation and takes the shorter arc.
    if (c < 0.0f) {
        target = -to;
        c = -c;
    }
    float k0, k1;
    // The weights divide by sin(omega), which approaches 0 as the ends meet, so nearly equal ends
    // are blended linearly.
    if (1.0f - c > 1e-6f) {
        const float d = 1.0f - c * c;
        const float r = OrvoMath::InvSqrt(d);
        // d * r is sin(omega) and c is cos(omega). For c = 0 and t = 0.5, omega is 90 degrees and
        // both weights are sin(45) = 0.7071.
        const float omega = OrvoMath::ATan16(d * r, c);
        k0 = r * OrvoMath::Sin16((1.0f - t) * omega);
        k1 = r * OrvoMath::Sin16(t * omega);
    } else {
        k0 = 1.0f - t;
        k1 = t;
    }
    // The sum is formed before the assignment, so from or to may be this object.
    return *this = from * k0 + target * k1;
}

// ---- OrvoCQuat

bool OrvoCQuat::Compare(const OrvoCQuat& b, float epsilon) const {
    return OrvoVec3(x, y, z).Compare(OrvoVec3(b.x, b.y, b.z), epsilon);
}

OrvoQuat OrvoCQuat::ToQuat() const {
    return OrvoQuat(x, y, z, std::sqrt(std::fabs(1.0f - SquaredVectorPart(x, y, z))));
}

OrvoRotation OrvoCQuat::ToRotation() const {
    return ToQuat().ToRotation();
}

OrvoMat3 OrvoCQuat::ToMat3() const {
    return ToQuat().ToMat3();
}

OrvoMat4 OrvoCQuat::ToMat4() const {
    return ToQuat().ToMat4();
}

OrvoAngles OrvoCQuat::ToAngles() const {
    return ToQuat().ToAngles();
}
