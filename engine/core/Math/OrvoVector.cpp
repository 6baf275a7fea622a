/*
 * Carries out the vector arithmetic that the header leaves out of line, and defines the constant
 * vectors. The plain types work component by component, with scalar division and interpolation
 * carried in double, while the aligned types load four lanes, compute with SSE and store the
 * result. Lengths and normalisation start from the squared length d and an inverse square root r:
 * scaling by r gives the unit vector, and d * r is the length before scaling, which the
 * normalising methods return. The Fast variants differ in where r comes from. The helpers in the
 * unnamed namespace hold the shared rounding, comparison, snapping and estimate steps.
 */
#include "Math/OrvoVector.h"

#include <cmath>

#include "Common/OrvoString.h"

// The constructors are constexpr and the arguments constants, so these vectors have their values
// before any dynamic initialiser runs, and other static objects may use them.
const OrvoVec2 OrvoVec2::ZERO(0.0f, 0.0f);
const OrvoVec2 OrvoVec2::UNIT_X(1.0f, 0.0f);
const OrvoVec2 OrvoVec2::UNIT_Y(0.0f, 1.0f);
const OrvoVec2 OrvoVec2::NEGATIVE_UNIT_X(-1.0f, 0.0f);
const OrvoVec2 OrvoVec2::NEGATIVE_UNIT_Y(0.0f, -1.0f);
const OrvoVec2 OrvoVec2::UNIT_SCALE(1.0f, 1.0f);

const OrvoVec3A16 OrvoVec3::ZERO(0.0f, 0.0f, 0.0f, 0.0f);
const OrvoVec3A16 OrvoVec3::UNIT_X(1.0f, 0.0f, 0.0f, 0.0f);
const OrvoVec3A16 OrvoVec3::UNIT_Y(0.0f, 1.0f, 0.0f, 0.0f);
const OrvoVec3A16 OrvoVec3::UNIT_Z(0.0f, 0.0f, 1.0f, 0.0f);
const OrvoVec3A16 OrvoVec3::NEGATIVE_UNIT_X(-1.0f, 0.0f, 0.0f, 0.0f);
const OrvoVec3A16 OrvoVec3::NEGATIVE_UNIT_Y(0.0f, -1.0f, 0.0f, 0.0f);
const OrvoVec3A16 OrvoVec3::NEGATIVE_UNIT_Z(0.0f, 0.0f, -1.0f, 0.0f);
const OrvoVec3A16 OrvoVec3::UNIT_SCALE(1.0f, 1.0f, 1.0f, 0.0f);

const OrvoVec4A16 OrvoVec4::ZERO(0.0f, 0.0f, 0.0f, 0.0f);
const OrvoVec4A16 OrvoVec4::UNIT_X(1.0f, 0.0f, 0.0f, 0.0f);
const OrvoVec4A16 OrvoVec4::UNIT_Y(0.0f, 1.0f, 0.0f, 0.0f);
const OrvoVec4A16 OrvoVec4::UNIT_Z(0.0f, 0.0f, 1.0f, 0.0f);
const OrvoVec4A16 OrvoVec4::UNIT_W(0.0f, 0.0f, 0.0f, 1.0f);
const OrvoVec4A16 OrvoVec4::NEGATIVE_UNIT_X(-1.0f, 0.0f, 0.0f, 0.0f);
const OrvoVec4A16 OrvoVec4::NEGATIVE_UNIT_Y(0.0f, -1.0f, 0.0f, 0.0f);
const OrvoVec4A16 OrvoVec4::NEGATIVE_UNIT_Z(0.0f, 0.0f, -1.0f, 0.0f);
const OrvoVec4A16 OrvoVec4::NEGATIVE_UNIT_W(0.0f, 0.0f, 0.0f, -1.0f);
const OrvoVec4A16 OrvoVec4::UNIT_SCALE(1.0f, 1.0f, 1.0f, 1.0f);

// ---- shared helpers

namespace {

inline float Rounded(double v) {
    return static_cast<float>(v);
}

// Multiplies by the reciprocal, as the plain types divide by a scalar.
inline double Reciprocal(float s) {
    // A zero s gives an infinite factor: non-zero components then become infinite and zero ones
    // NaN.
    return 1.0 / static_cast<double>(s);
}

// A difference of exactly epsilon still passes. Because the test is negated, a NaN difference
// passes too.
inline bool WithinEpsilon(float a, float b, float epsilon) {
    return !(std::fabs(a - b) > epsilon);
}

// Takes the difference in double and rounds once at the end: from 2 to 6 at t = 0.25 it is 2 +
// 0.25 * 4 = 3.
inline float Lerp1(float a, float b, float t) {
    return Rounded(a + static_cast<double>(t) * (static_cast<double>(b) - a));
}

// Snaps a component onto +1 or -1 by its sign; reports a change.
inline bool SnapUnit(float& c) {
    // Zero is not greater than 0, so it snaps to -1.
    const float v = c > 0.0f ? 1.0f : -1.0f;
    const bool changed = c != v;
    c = v;
    return changed;
}

// A component of -0 compares equal to 0 and is not reported as a change, though it is still
// overwritten with +0.
inline bool ZeroComponent(float& c) {
    const bool changed = c != 0.0f;
    c = 0.0f;
    return changed;
}

// Lane-wise reciprocal of a scalar from the processor's estimate and one refinement step.
inline __m128 RefinedReciprocal(float s) {
    // One Newton step, 2r - s*r*r, roughly doubles the correct bits of the estimate: for s = 4 and
    // an estimate of 0.2499 it gives 0.4998 - 0.24980004 = 0.24999996. For s = 0 the estimate is
    // infinite and the step turns it into NaN, where the plain types' reciprocal stays infinite.
    const __m128 vs = _mm_set1_ps(s);
    const __m128 r0 = _mm_rcp_ps(vs);
    return _mm_sub_ps(_mm_add_ps(r0, r0), _mm_mul_ps(_mm_mul_ps(vs, r0), r0));
}

// Newton step for 1/sqrt(d): with d = 4 and an estimate of 0.4999 it gives about 0.49999997. It
// needs d above 0, since at 0 the product of 0 and an infinite estimate is NaN.
inline float RefinedRSqrt(float d) {
    const float r0 = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(d)));
    return 0.5f * r0 * (3.0f - d * r0 * r0);
}

// The bare processor estimate, good to about 12 bits.
inline float EstimatedRSqrt(float d) {
    return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(d)));
}

// Built from three separate floats because a plain OrvoVec3 is 12 bytes long, and a four-float
// load would read past its end. The zero in the fourth lane leaves w unchanged when added or
// subtracted.
inline __m128 LoadVec3(const OrvoVec3& v) {
    return _mm_setr_ps(v.x, v.y, v.z, 0.0f);
}

// An unaligned load, since a plain OrvoVec4 need only lie on a float boundary.
inline __m128 LoadVec4(const OrvoVec4& v) {
    return _mm_loadu_ps(&v.x);
}

}  // namespace

// ---- OrvoVec2

OrvoVec2 OrvoVec2::operator/(float s) const {
    const double r = Reciprocal(s);
    return OrvoVec2(Rounded(x * r), Rounded(y * r));
}

OrvoVec2& OrvoVec2::operator+=(const OrvoVec2& b) {
    x += b.x;
    y += b.y;
    return *this;
}

OrvoVec2& OrvoVec2::operator-=(const OrvoVec2& b) {
    x -= b.x;
    y -= b.y;
    return *this;
}

// Divides each component by its counterpart directly, without the reciprocal used for scalars.
OrvoVec2& OrvoVec2::operator/=(const OrvoVec2& b) {
    x /= b.x;
    y /= b.y;
    return *this;
}

OrvoVec2& OrvoVec2::operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
}

OrvoVec2& OrvoVec2::operator/=(float s) {
    const double r = Reciprocal(s);
    x = Rounded(x * r);
    y = Rounded(y * r);
    return *this;
}

// Tests each axis by itself, so the accepted region is a square around b and not a circle.
bool OrvoVec2::Compare(const OrvoVec2& b, float epsilon) const {
    return WithinEpsilon(x, b.x, epsilon) && WithinEpsilon(y, b.y, epsilon);
}

// d / sqrt(d) equals sqrt(d), so the inverse root also serves for the length: (3, 4) gives 25 *
// 0.2 = 5.
float OrvoVec2::Length() const {
    const float d = LengthSqr();
    return d * OrvoMath::InvSqrt(d);
}

float OrvoVec2::LengthFast() const {
    const float d = LengthSqr();
    return d * OrvoMath::RSqrt(d);
}

float OrvoVec2::Normalize() {
    const float d = LengthSqr();
    const float r = OrvoMath::InvSqrt(d);
    x *= r;
    y *= r;
    return d * r;
}

float OrvoVec2::NormalizeFast() {
    const float d = LengthSqr();
    const float r = OrvoMath::RSqrt(d);
    x *= r;
    y *= r;
    return d * r;
}

// Shortens the vector to length and leaves shorter ones alone. Comparing squares spares the root
// when nothing has to change: (6, 8) cut to 5 has 100 > 25, so it is scaled by 5 * 0.1 = 0.5 to
// (3, 4). Length is expected not to be negative, as the squared test drops its sign but the scale
// keeps it.
OrvoVec2& OrvoVec2::Truncate(float length) {
    if (length == 0.0f) {
        Zero();
        return *this;
    }
    const float d = LengthSqr();
    if (d > length * length) {
        const float s = length * OrvoMath::InvSqrt(d);
        x *= s;
        y *= s;
    }
    return *this;
}

void OrvoVec2::Clamp(const OrvoVec2& min, const OrvoVec2& max) {
    for (int i = 0; i < 2; ++i) {
        float& c = (*this)[i];
        // The lower bound is tested first and wins for a value below it, even if min exceeds max.
        // A NaN component fails both tests and stays.
        if (c < min[i]) {
            c = min[i];
        } else if (c > max[i]) {
            c = max[i];
        }
    }
}

// Drops the fraction towards zero: 1.7 becomes 1 and -1.7 becomes -1.
void OrvoVec2::SnapInt() {
    x = std::trunc(x);
    y = std::trunc(y);
}

// Rounds to the nearest integer with halves going up: 2.5 becomes 3 and -2.5 becomes -2.
void OrvoVec2::Snap() {
    x = std::floor(x + 0.5f);
    y = std::floor(y + 0.5f);
}

// Outside 0 to 1 the nearer end is copied exactly, so there is no extrapolation. In between, both
// results are computed before Set stores them, so a or b may be this vector.
void OrvoVec2::Lerp(const OrvoVec2& a, const OrvoVec2& b, float t) {
    if (t <= 0.0f) {
        *this = a;
    } else if (t >= 1.0f) {
        *this = b;
    } else {
        Set(Lerp1(a.x, b.x, t), Lerp1(a.y, b.y, t));
    }
}

// ---- OrvoVec3

OrvoVec3& OrvoVec3::operator/=(const OrvoVec3& b) {
    x /= b.x;
    y /= b.y;
    z /= b.z;
    return *this;
}

OrvoVec3& OrvoVec3::operator/=(float s) {
    const double r = Reciprocal(s);
    x = Rounded(x * r);
    y = Rounded(y * r);
    z = Rounded(z * r);
    return *this;
}

bool OrvoVec3::Compare(const OrvoVec3& b, float epsilon) const {
    return WithinEpsilon(x, b.x, epsilon) && WithinEpsilon(y, b.y, epsilon) && WithinEpsilon(z, b.z, epsilon);
}

// Same formula as Length, with OrvoMath::RSqrt in place of InvSqrt.
float OrvoVec3::LengthFast() const {
    const float d = LengthSqr();
    return d * OrvoMath::RSqrt(d);
}

float OrvoVec3::NormalizeFast() {
    const float d = LengthSqr();
    const float r = OrvoMath::RSqrt(d);
    x *= r;
    y *= r;
    z *= r;
    return d * r;
}

OrvoVec3& OrvoVec3::Truncate(float length) {
    if (length == 0.0f) {
        Zero();
        return *this;
    }
    const float d = LengthSqr();
    if (d > length * length) {
        const float s = length * OrvoMath::InvSqrt(d);
        x *= s;
        y *= s;
        z *= s;
    }
    return *this;
}

void OrvoVec3::Clamp(const OrvoVec3& min, const OrvoVec3& max) {
    for (int i = 0; i < 3; ++i) {
        float& c = (*this)[i];
        if (c < min[i]) {
            c = min[i];
        } else if (c > max[i]) {
            c = max[i];
        }
    }
}

void OrvoVec3::SnapInt() {
    x = std::trunc(x);
    y = std::trunc(y);
    z = std::trunc(z);
}

void OrvoVec3::Snap() {
    x = std::floor(x + 0.5f);
    y = std::floor(y + 0.5f);
    z = std::floor(z + 0.5f);
}

void OrvoVec3::Lerp(const OrvoVec3& a, const OrvoVec3& b, float t) {
    if (t <= 0.0f) {
        *this = a;
    } else if (t >= 1.0f) {
        *this = b;
    } else {
        Set(Lerp1(a.x, b.x, t), Lerp1(a.y, b.y, t), Lerp1(a.z, b.z, t));
    }
}

// Turns from a to b at constant angular speed. Both should have unit length, since their dot
// product is taken as the cosine of the angle, and they should not point in opposite directions,
// where the sine in the divisor nears 0.
void OrvoVec3::SLerp(const OrvoVec3& a, const OrvoVec3& b, float t) {
    if (t <= 0.0f) {
        *this = a;
        return;
    }
    if (t >= 1.0f) {
        *this = b;
        return;
    }
    const double c = a * b;
    double sa, sb;
    // For almost parallel vectors the sine of the angle nears 0 and the division would lose its
    // precision, so linear weights take over. Halfway between (1, 0, 0) and (0, 1, 0) the angle is
    // 90 degrees, both weights are 0.7071, and the result is (0.7071, 0.7071, 0).
    if (1.0 - c > 1e-6) {
        const double omega = std::acos(c);
        const double s = std::sin(omega);
        sa = std::sin((1.0 - t) * omega) / s;
        sb = std::sin(t * omega) / s;
    } else {
        sa = 1.0 - t;
        sb = t;
    }
    Set(Rounded(sa * a.x + sb * b.x), Rounded(sa * a.y + sb * b.y), Rounded(sa * a.z + sb * b.z));
}

// first is the vector's xy part turned by 90 degrees and scaled to unit length; second is
// perpendicular to both. first must not be this vector, because it is written before the cross
// product reads *this.
void OrvoVec3::NormalVectors(OrvoVec3& first, OrvoVec3& second) const {
    const float d = Rounded(static_cast<double>(x) * x + static_cast<double>(y) * y);
    // A vector along z has no xy part to turn, so the x axis stands in: for (0, 0, 1) first is (1,
    // 0, 0) and second (0, -1, 0).
    if (d == 0.0f) {
        first.Set(1.0f, 0.0f, 0.0f);
    } else {
        const float r = OrvoMath::InvSqrt(d);
        first.Set(-y * r, x * r, 0.0f);
    }
    second.Cross(first, *this);
}

// Builds two unit vectors perpendicular to this one, which should itself have unit length. The
// outputs must be objects other than this vector, since x, y and z are read again after the first
// of them is written.
void OrvoVec3::OrthogonalBasis(OrvoVec3& first, OrvoVec3& second) const {
    // Chooses the plane in which the vector has enough extent to divide by: above 0.7 the sum y*y
    // + z*z exceeds 0.49, otherwise x*x + y*y is at least 0.51 for a unit vector.
    if (std::fabs(z) > 0.7f) {
        const float d = Rounded(static_cast<double>(y) * y + static_cast<double>(z) * z);
        const float r = OrvoMath::InvSqrt(d);
        second.Set(0.0f, z * r, -y * r);
        // second cross this: perpendicular to both, and (first, second, this) right-handed.
        first.Set(d * r, Rounded(-static_cast<double>(x) * y * r), Rounded(-static_cast<double>(x) * z * r));
    } else {
        const float d = Rounded(static_cast<double>(x) * x + static_cast<double>(y) * y);
        const float r = OrvoMath::InvSqrt(d);
        first.Set(-y * r, x * r, 0.0f);
        // This vector crossed with first, so the triple has the same handedness as in the other
        // branch: (1, 0, 0) gives (0, 1, 0) and (0, 0, 1).
        second.Set(Rounded(-static_cast<double>(x) * z * r), Rounded(-static_cast<double>(y) * z * r), d * r);
    }
}

void OrvoVec3::ProjectOntoPlane(const OrvoVec3& normal, float scale) {
    float b = *this * normal;
    // With a scale above 1 a vector heading into the plane is pushed out beyond it, and one
    // heading away keeps part of its normal component. For (0, 0, -10), normal (0, 0, 1) and scale
    // 1.5, b becomes -15 and the result is (0, 0, 5). A scale of 1 removes the normal component.
    if (scale != 1.0f) {
        if (b < 0.0f) {
            b *= scale;
        } else {
            b /= scale;
        }
    }
    *this -= normal * b;
}

// Reaches the plane by moving at right angles to the vector itself, not along the normal. With
// normal (0, 0, 1), (1, 0, -1) moves along (1, 0, 1) and becomes (2, 0, 0), where ProjectOntoPlane
// would give (1, 0, 0).
bool OrvoVec3::ProjectAlongPlane(const OrvoVec3& normal, float tolerance, float scale) {
    const OrvoVec3 t = Cross(normal);
    OrvoVec3 c = t.Cross(*this);
    c.Normalize();
    const float k = normal * c;
    // k is the cosine between the normal and the direction of movement. It nears 0 when the vector
    // is almost parallel to the normal; the division would blow up, so the vector is left
    // unchanged.
    if (std::fabs(k) < tolerance) {
        return false;
    }
    *this -= c * ((*this * normal) / k * scale);
    return true;
}

void OrvoVec3::ProjectSelfOntoSphere(float radius) {
    const float d = Length();
    const float r2 = radius * radius;
    if (d < r2 * 0.5f) {
        z = std::sqrt(r2 - d);
    } else if (d > 0.0f) {
        z = r2 / (2.0f * std::sqrt(d));
    } else {
        // Zero radius and a zero vector: the formula would divide 0 by 0.
        z = 0.0f;
    }
}

// The limit lies well above the denormal range, so tiny normal floats are cleared too. A component
// that is already 0 also counts as found.
bool OrvoVec3::FixDenormals() {
    bool found = false;
    for (int i = 0; i < 3; ++i) {
        float& c = (*this)[i];
        if (std::fabs(c) < 1e-30f) {
            c = 0.0f;
            found = true;
        }
    }
    return found;
}

// Cleans up normals that lie on an axis, and returns whether a value changed. With two zero
// components the third snaps to +1 or -1, so (0, 0, 0.9999) becomes (0, 0, 1) and a zero vector
// becomes (0, 0, -1).
bool OrvoVec3::FixDegenerateNormal() {
    if (x == 0.0f) {
        if (y == 0.0f) {
            return SnapUnit(z);
        }
        if (z == 0.0f) {
            return SnapUnit(y);
        }
    } else if (y == 0.0f && z == 0.0f) {
        return SnapUnit(x);
    }
    // A component of exactly 1 or -1 leaves no length for the others, so they are cleared: (0.001,
    // 1, 0) becomes (0, 1, 0).
    if (std::fabs(x) == 1.0f) {
        const bool cy = ZeroComponent(y);
        const bool cz = ZeroComponent(z);
        return cy || cz;
    }
    if (std::fabs(y) == 1.0f) {
        const bool cx = ZeroComponent(x);
        const bool cz = ZeroComponent(z);
        return cx || cz;
    }
    if (std::fabs(z) == 1.0f) {
        const bool cx = ZeroComponent(x);
        const bool cy = ZeroComponent(y);
        return cx || cy;
    }
    return false;
}

float OrvoVec3::ToYaw() const {
    if (x == 0.0f && z == 0.0f) {
        return 0.0f;
    }
    // Measured from +z towards +x: (1, 0, 0) gives 90, while (-1, 0, 0) gives -90, which the next
    // step wraps to 270.
    float yaw = OrvoMath::ATan(x, z) * OrvoMath::M_RAD2DEG;
    if (yaw < 0.0f) {
        yaw += 360.0f;
    }
    return yaw;
}

float OrvoVec3::ToPitch() const {
    if (x == 0.0f && z == 0.0f) {
        // Without a horizontal part the angle is fixed: straight up is 270 and straight down 90.
        // The zero vector answers 90 as well.
        return y > 0.0f ? 270.0f : 90.0f;
    }
    const float d = Rounded(static_cast<double>(x) * x + static_cast<double>(z) * z);
    // d times its inverse root is the horizontal length. Negating y makes downward pitch positive,
    // so (0, 1, 1) comes to -45 and is wrapped to 315.
    float pitch = OrvoMath::ATan(-y, d * OrvoMath::InvSqrt(d)) * OrvoMath::M_RAD2DEG;
    if (pitch < 0.0f) {
        pitch += 360.0f;
    }
    return pitch;
}

// ---- OrvoVec4

OrvoVec4& OrvoVec4::operator+=(const OrvoVec4& b) {
    x += b.x;
    y += b.y;
    z += b.z;
    w += b.w;
    return *this;
}

OrvoVec4& OrvoVec4::operator-=(const OrvoVec4& b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    w -= b.w;
    return *this;
}

OrvoVec4& OrvoVec4::operator/=(const OrvoVec4& b) {
    x /= b.x;
    y /= b.y;
    z /= b.z;
    w /= b.w;
    return *this;
}

OrvoVec4& OrvoVec4::operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
}

OrvoVec4& OrvoVec4::operator/=(float s) {
    const double r = Reciprocal(s);
    x = Rounded(x * r);
    y = Rounded(y * r);
    z = Rounded(z * r);
    w = Rounded(w * r);
    return *this;
}

bool OrvoVec4::Compare(const OrvoVec4& b, float epsilon) const {
    return WithinEpsilon(x, b.x, epsilon) && WithinEpsilon(y, b.y, epsilon) &&
           WithinEpsilon(z, b.z, epsilon) && WithinEpsilon(w, b.w, epsilon);
}

float OrvoVec4::Length() const {
    const float d = LengthSqr();
    return d * OrvoMath::InvSqrt(d);
}

// w counts in the length and is scaled with the rest.
float OrvoVec4::Normalize() {
    const float d = LengthSqr();
    const float r = OrvoMath::InvSqrt(d);
    *this *= r;
    return d * r;
}

float OrvoVec4::NormalizeFast() {
    const float d = LengthSqr();
    const float r = OrvoMath::RSqrt(d);
    *this *= r;
    return d * r;
}

void OrvoVec4::Lerp(const OrvoVec4& a, const OrvoVec4& b, float t) {
    if (t <= 0.0f) {
        *this = a;
    } else if (t >= 1.0f) {
        *this = b;
    } else {
        Set(Lerp1(a.x, b.x, t), Lerp1(a.y, b.y, t), Lerp1(a.z, b.z, t), Lerp1(a.w, b.w, t));
    }
}

// ---- OrvoVec3A16

OrvoVec3A16 OrvoVec3A16::operator/(float s) const {
    return From(_mm_mul_ps(Load(), RefinedReciprocal(s)));
}

OrvoVec3A16& OrvoVec3A16::operator+=(const OrvoVec3& b) {
    Store(_mm_add_ps(Load(), LoadVec3(b)));
    return *this;
}

OrvoVec3A16& OrvoVec3A16::operator-=(const OrvoVec3& b) {
    Store(_mm_sub_ps(Load(), LoadVec3(b)));
    return *this;
}

// The zero lane of the plain operand turns a finite w into 0.
OrvoVec3A16& OrvoVec3A16::operator*=(const OrvoVec3& b) {
    Store(_mm_mul_ps(Load(), LoadVec3(b)));
    return *this;
}

// The fourth lanes are divided along, so a b with w = 0 leaves infinity or NaN in w; x, y and z
// are unaffected.
OrvoVec3A16& OrvoVec3A16::operator/=(const OrvoVec3A16& b) {
    Store(_mm_div_ps(Load(), b.Load()));
    return *this;
}

OrvoVec3A16& OrvoVec3A16::operator/=(const OrvoVec3& b) {
    // The plain operand has no fourth lane; divide by 1 there rather than by 0.
    Store(_mm_div_ps(Load(), _mm_setr_ps(b.x, b.y, b.z, 1.0f)));
    return *this;
}

OrvoVec3A16& OrvoVec3A16::operator/=(float s) {
    Store(_mm_mul_ps(Load(), RefinedReciprocal(s)));
    return *this;
}

// Takes a true square root, so a zero vector gives exactly 0.
float OrvoVec3A16::Length() const {
    return std::sqrt(LengthSqr());
}

// Needs a non-zero vector: at d = 0 the refined root is NaN and spreads to each lane.
float OrvoVec3A16::Normalize() {
    const float d = LengthSqr();
    const float r = RefinedRSqrt(d);
    *this *= r;
    return d * r;
}

float OrvoVec3A16::NormalizeFast() {
    const float d = LengthSqr();
    const float r = EstimatedRSqrt(d);
    *this *= r;
    return d * r;
}

// Lane by lane this is (y z x) * (z x y) minus (z x y) * (y z x), the usual cross product. Both
// operands are loaded before the store, so either may be this vector. In the fourth lane equal
// products cancel to 0 for finite values.
OrvoVec3A16& OrvoVec3A16::Cross(const OrvoVec3A16& a, const OrvoVec3A16& b) {
    const __m128 va = a.Load();
    const __m128 vb = b.Load();
    const __m128 a1 = _mm_shuffle_ps(va, va, _MM_SHUFFLE(3, 0, 2, 1));  // y z x w
    const __m128 b1 = _mm_shuffle_ps(vb, vb, _MM_SHUFFLE(3, 1, 0, 2));  // z x y w
    const __m128 a2 = _mm_shuffle_ps(va, va, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 b2 = _mm_shuffle_ps(vb, vb, _MM_SHUFFLE(3, 0, 2, 1));
    Store(_mm_sub_ps(_mm_mul_ps(a1, b1), _mm_mul_ps(a2, b2)));
    return *this;
}

OrvoVec3A16 OrvoVec3A16::Cross(const OrvoVec3A16& b) const {
    OrvoVec3A16 r;
    r.Cross(*this, b);
    return r;
}

// ---- OrvoVec4A16

OrvoVec4A16 OrvoVec4A16::operator/(float s) const {
    return From(_mm_mul_ps(Load(), RefinedReciprocal(s)));
}

OrvoVec4A16& OrvoVec4A16::operator+=(const OrvoVec4& b) {
    Store(_mm_add_ps(Load(), LoadVec4(b)));
    return *this;
}

OrvoVec4A16& OrvoVec4A16::operator-=(const OrvoVec4& b) {
    Store(_mm_sub_ps(Load(), LoadVec4(b)));
    return *this;
}

OrvoVec4A16& OrvoVec4A16::operator/=(const OrvoVec4A16& b) {
    Store(_mm_div_ps(Load(), b.Load()));
    return *this;
}

// Here w is a real component and is divided by b.w, unlike the three-component version, which puts
// a 1 there.
OrvoVec4A16& OrvoVec4A16::operator/=(const OrvoVec4& b) {
    Store(_mm_div_ps(Load(), LoadVec4(b)));
    return *this;
}

// The refined estimate is single precision, so the last bits can differ from OrvoVec4's division
// by the same scalar.
OrvoVec4A16& OrvoVec4A16::operator/=(float s) {
    Store(_mm_mul_ps(Load(), RefinedReciprocal(s)));
    return *this;
}

float OrvoVec4A16::Length() const {
    return std::sqrt(LengthSqr());
}

float OrvoVec4A16::Normalize() {
    const float d = LengthSqr();
    const float r = RefinedRSqrt(d);
    *this *= r;
    return d * r;
}

float OrvoVec4A16::NormalizeFast() {
    const float d = LengthSqr();
    const float r = EstimatedRSqrt(d);
    *this *= r;
    return d * r;
}

// ---- text

// Vectors answer a fixed text; their readable forms come from the string converters.
OrvoString OrvoVec2::ToString(int) const {
    return OrvoString("Not Implement");
}
OrvoString OrvoVec3::ToString(int) const {
    return OrvoString("Not Implement");
}
OrvoString OrvoVec4::ToString(int) const {
    return OrvoString("Not Implement");
}
