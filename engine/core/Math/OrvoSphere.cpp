/*
 * Builds, grows and tests bounding spheres. Containment and overlap tests compare squared lengths,
 * and a root is taken through TableSqrt only where a real distance is needed. To bound a set of
 * points, call Clear and then AddPoint for each one. The plane tests take their distance from
 * OrvoPlane, so they expect a plane with a unit normal. The From methods discard whatever the
 * sphere held before.
 */
#include "Math/OrvoSphere.h"

#include <cmath>

#include "Math/OrvoGeomInline.h"
#include "Math/OrvoPlane.h"
#include "Math/OrvoRotation.h"

using namespace OrvoGeom;

const OrvoSphere OrvoSphere::ZERO(OrvoVec3(0.0f, 0.0f, 0.0f), 0.0f);

namespace {
// Square root through the table-seeded reciprocal (exactly 0 for 0).
inline float TableSqrt(float s) {
    return s * OrvoMath::InvSqrt(s);
}
}  // namespace

bool OrvoSphere::Compare(const OrvoSphere& s) const {
    return m_vOrigin.x == s.m_vOrigin.x && m_vOrigin.y == s.m_vOrigin.y && m_vOrigin.z == s.m_vOrigin.z &&
           m_fRadius == s.m_fRadius;
}

bool OrvoSphere::Compare(const OrvoSphere& s, float epsilon) const {
    return std::fabs(m_vOrigin.x - s.m_vOrigin.x) <= epsilon &&
           std::fabs(m_vOrigin.y - s.m_vOrigin.y) <= epsilon &&
           std::fabs(m_vOrigin.z - s.m_vOrigin.z) <= epsilon && std::fabs(m_fRadius - s.m_fRadius) <= epsilon;
}

// The origin is irrelevant while the radius is negative: the first AddPoint or AddSphere replaces
// both.
void OrvoSphere::Clear() {
    m_vOrigin = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_fRadius = -1.0f;
}

// Unlike Clear, this leaves a real sphere, a single point at the origin, which later additions
// keep inside.
void OrvoSphere::Zero() {
    m_vOrigin = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_fRadius = 0.0f;
}

OrvoSphere OrvoSphere::Translate(const OrvoVec3& t) const {
    return OrvoSphere(Add(m_vOrigin, t), m_fRadius);
}

OrvoSphere& OrvoSphere::TranslateSelf(const OrvoVec3& t) {
    m_vOrigin = Add(m_vOrigin, t);
    return *this;
}

// Returns true when the sphere changed. A point on the surface counts as inside.
bool OrvoSphere::AddPoint(const OrvoVec3& p) {
    if (IsCleared()) {
        m_vOrigin = p;
        m_fRadius = 0.0f;
        return true;
    }
    OrvoVec3 delta = Sub(p, m_vOrigin);
    float s = LengthSqr(delta);
    if (s <= m_fRadius * m_fRadius) return false;
    float dist = TableSqrt(s);
    // The far side stays fixed while the near side moves out to p. With radius 1 at x = 0 and p at
    // x = 3, the origin moves by 3 * 0.5 * (1 - 1/3) = 1 and the radius becomes 2, spanning -1 to
    // 3. The origin must be moved first because it uses the old radius.
    m_vOrigin = Madd(m_vOrigin, delta, 0.5f * (1.0f - m_fRadius / dist));
    m_fRadius += 0.5f * (dist - m_fRadius);
    return true;
}

bool OrvoSphere::AddSphere(const OrvoSphere& b) {
    if (IsCleared()) {
        *this = b;
        return true;
    }
    OrvoVec3 delta = Sub(b.m_vOrigin, m_vOrigin);
    float s = LengthSqr(delta);
    float sum = m_fRadius + b.m_fRadius;
    if (s <= sum * sum) return false;
    float dist = TableSqrt(s);
    // The new sphere runs from the far side of this one to the far side of b.
    m_vOrigin = Madd(m_vOrigin, delta, 0.5f * (1.0f + (b.m_fRadius - m_fRadius) / dist));
    // For radius 1 at x = 0 and b of radius 1 at x = 5, this gives 1 + 0.5 * (6 - 1) = 3.5 about x
    // = 2.5, spanning -1 to 6.
    m_fRadius += 0.5f * ((dist + b.m_fRadius) - m_fRadius);
    return true;
}

bool OrvoSphere::ContainsPoint(const OrvoVec3& p) const {
    return LengthSqr(Sub(p, m_vOrigin)) <= m_fRadius * m_fRadius;
}

bool OrvoSphere::IntersectsSphere(const OrvoSphere& s) const {
    float r = m_fRadius + s.m_fRadius;
    return LengthSqr(Sub(s.m_vOrigin, m_vOrigin)) <= r * r;
}

// Finds the point of the segment nearest the centre and tests it against the radius. Merely
// touching the surface does not count, unlike in ContainsPoint.
bool OrvoSphere::LineIntersection(const OrvoVec3& start, const OrvoVec3& end) const {
    OrvoVec3 s = Sub(start, m_vOrigin);
    OrvoVec3 e = Sub(end, m_vOrigin);
    OrvoVec3 r = Sub(e, s);
    float a = -Dot(s, r);
    float r2 = m_fRadius * m_fRadius;
    // The nearest point is the start. A segment of zero length also ends here, which keeps the
    // division by rr below valid.
    if (a <= 0.0f) return LengthSqr(s) < r2;
    float rr = Dot(r, r);
    if (a >= rr) return LengthSqr(e) < r2;
    OrvoVec3 q = Madd(s, r, a / rr);
    return LengthSqr(q) < r2;
}

// Solves a*t*t + 2*b*t + c = 0 for the line through start. scale1 is the larger root and scale2
// the smaller, in multiples of dir; either is negative when it lies behind start. From (-3, 0, 0)
// along (1, 0, 0) with radius 1 at the origin, they are 4 and 2. dir must not be zero, because a
// divides.
bool OrvoSphere::RayIntersection(const OrvoVec3& start, const OrvoVec3& dir, float& scale1,
                                 float& scale2) const {
    OrvoVec3 p = Sub(start, m_vOrigin);
    double a = double(dir.x) * dir.x + double(dir.y) * dir.y + double(dir.z) * dir.z;
    float b = Dot(dir, p);
    float c = Dot(p, p) - m_fRadius * m_fRadius;
    // Computed in double because the two products can be nearly equal close to a grazing hit.
    double disc = double(b) * b - double(c) * a;
    if (disc < 0.0) return false;
    float root = TableSqrt(float(disc));
    scale1 = float((root - b) / a);
    scale2 = float((-b - root) / a);
    return true;
}

// Signed gap between surface and plane, 0 when they touch or cross. With radius 1, a centre at -3
// gives -2.
float OrvoSphere::PlaneDistance(const OrvoPlane& plane) const {
    float d = plane.Distance(m_vOrigin);
    if (d > m_fRadius) return d - m_fRadius;
    if (d < -m_fRadius) return d + m_fRadius;
    return 0.0f;
}

// Does not answer ORVO_PLANESIDE_ON: whatever is not clear of the plane by more than epsilon
// counts as crossing.
int OrvoSphere::PlaneSide(const OrvoPlane& plane, float epsilon) const {
    float d = plane.Distance(m_vOrigin);
    if (d > epsilon + m_fRadius) return ORVO_PLANESIDE_FRONT;
    if (d < -epsilon - m_fRadius) return ORVO_PLANESIDE_BACK;
    return ORVO_PLANESIDE_CROSS;
}

// The radius is added unscaled, so dir should have unit length.
void OrvoSphere::AxisProjection(const OrvoVec3& dir, float& min, float& max) const {
    float d = Dot(dir, m_vOrigin);
    min = d - m_fRadius;
    max = d + m_fRadius;
}

void OrvoSphere::FromPointTranslation(const OrvoVec3& point, const OrvoVec3& translation) {
    m_vOrigin = Madd(point, translation, 0.5f);
    m_fRadius = TableSqrt(0.5f * LengthSqr(translation));
}

void OrvoSphere::FromSphereTranslation(const OrvoSphere& s, const OrvoVec3& start,
                                       const OrvoVec3& translation) {
    // Both results are held in locals until s has been read, so s may be this sphere.
    OrvoVec3 origin = Madd(Add(s.m_vOrigin, start), translation, 0.5f);
    float radius = TableSqrt(0.5f * LengthSqr(translation)) + s.m_fRadius;
    m_vOrigin = origin;
    m_fRadius = radius;
}
void OrvoSphere::FromPointRotation(const OrvoVec3& point, const OrvoRotation& rotation) {
    OrvoVec3 end = rotation * point;
    m_vOrigin = Scale(Add(point, end), 0.5f);
    m_fRadius = TableSqrt(0.5f * LengthSqr(Sub(end, point)));
}

void OrvoSphere::FromSphereRotation(const OrvoSphere& s, const OrvoVec3& start,
                                    const OrvoRotation& rotation) {
    // The centre of s is relative to start: it is rotated about the local origin first and only
    // then moved by start.
    OrvoVec3 end = rotation * s.m_vOrigin;
    OrvoVec3 origin = Add(start, Scale(Add(s.m_vOrigin, end), 0.5f));
    float radius = TableSqrt(0.5f * LengthSqr(Sub(end, s.m_vOrigin))) + s.m_fRadius;
    m_vOrigin = origin;
    m_fRadius = radius;
}
