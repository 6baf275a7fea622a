/*
 * Implements planes of the form ax + by + cz + d = 0: building them from points or directions,
 * moving and turning them, classifying points and intersecting lines or other planes. The builders
 * set the normal, normalise it and then derive d from a point on the plane. Several methods read
 * the coefficients as an array starting at a, so a, b, c and d must stay adjacent and in that
 * order.
 */
#include "Math/OrvoPlane.h"

#include <cmath>

#include "Common/OrvoString.h"
#include "Math/OrvoGeomInline.h"

using namespace OrvoGeom;

const OrvoPlane OrvoPlane::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

OrvoPlane& OrvoPlane::operator*=(const OrvoMat3& m) {
    // d can stay, because a rotation about the origin keeps the plane's distance from it.
    SetNormal(VecMat(Normal(), m));
    return *this;
}

OrvoPlane& OrvoPlane::operator*=(const OrvoMat4& m) {
    // The plane is a column vector multiplied from the left by the matrix.
    const float v[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) (&a)[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] + m[i][3] * v[3];
    return *this;
}

// epsilon must not be negative: unlike in OrvoOBB::Compare, a negative value does not select exact
// comparison but makes even equal planes differ.
bool OrvoPlane::Compare(const OrvoPlane& p, float epsilon) const {
    for (int i = 0; i < 4; ++i)
        if (std::fabs((&a)[i] - (&p.a)[i]) > epsilon) return false;
    return true;
}

bool OrvoPlane::Compare(const OrvoPlane& p, float normalEps, float distEps) const {
    if (std::fabs(d - p.d) > distEps) return false;
    for (int i = 0; i < 3; ++i)
        if (std::fabs((&a)[i] - (&p.a)[i]) > normalEps) return false;
    return true;
}

// 0 to 2 mean a normal along positive x, y or z and 3 to 5 along the negative axes. 6 to 8 mean
// that just the x, y or z part is zero, and 9 that none is. The tests are exact, so (0.001, 0, 1)
// is type 7, not 2.
int OrvoPlane::Type() const {
    if (a == 0.0f) {
        if (b == 0.0f) return c > 0.0f ? 2 : 5;
        if (c == 0.0f) return b > 0.0f ? 1 : 4;
        return 6;
    }
    if (b == 0.0f) {
        if (c == 0.0f) return a > 0.0f ? 0 : 3;
        return 7;
    }
    if (c == 0.0f) return 8;
    return 9;
}

float OrvoPlane::Normalize(bool fixDegenerate) {
    float s = a * a + b * b + c * c;
    float r = OrvoMath::InvSqrt(s);
    a *= r;
    b *= r;
    c *= r;
    if (fixDegenerate) FixDegenerateNormal();
    // Squared length times inverse length is the old length: 25 * 0.2 = 5. d is not scaled, so the
    // builders compute it after this call.
    return s * r;
}

bool OrvoPlane::FixDegenerateNormal() {
    return Normal().FixDegenerateNormal();
}

bool OrvoPlane::FixDegeneracies(float distEpsilon) {
    bool changed = FixDegenerateNormal();
    // The distance is rounded just when the normal was corrected. With distEpsilon 0.001, a d of
    // 2.9999 becomes 3.
    if (changed) {
        float rounded = std::floor(d + 0.5f);
        if (std::fabs(d - rounded) < distEpsilon) d = rounded;
    }
    return changed;
}

bool OrvoPlane::FromPoints(const OrvoVec3& p1, const OrvoVec3& p2, const OrvoVec3& p3, bool fixDegenerate) {
    // Points (1, 0, 0), (0, 0, 0), (0, 1, 0) give the normal (0, 0, 1), so the order is clockwise
    // seen from the front. On failure the normal has already been overwritten.
    SetNormal(Cross(Sub(p1, p2), Sub(p3, p2)));
    if (Normalize(fixDegenerate) == 0.0f) return false;
    d = -Dot(Normal(), p2);
    return true;
}

bool OrvoPlane::FromVecs(const OrvoVec3& dir1, const OrvoVec3& dir2, const OrvoVec3& p, bool fixDegenerate) {
    SetNormal(Cross(dir1, dir2));
    if (Normalize(fixDegenerate) == 0.0f) return false;
    d = -Dot(Normal(), p);
    return true;
}

OrvoPlane OrvoPlane::Translate(const OrvoVec3& t) const {
    // Moving a plane with normal z and d = -2 by 3 along z gives d = -5, which is z = 5.
    return OrvoPlane(a, b, c, d - Dot(Normal(), t));
}

OrvoPlane& OrvoPlane::TranslateSelf(const OrvoVec3& t) {
    d -= Dot(Normal(), t);
    return *this;
}

OrvoPlane OrvoPlane::Rotate(const OrvoVec3& origin, const OrvoMat3& axis) const {
    OrvoPlane p = *this;
    return p.RotateSelf(origin, axis);
}

OrvoPlane& OrvoPlane::RotateSelf(const OrvoVec3& origin, const OrvoMat3& axis) {
    OrvoVec3 n = VecMat(Normal(), axis);
    // Keeps the distance of origin from the plane unchanged. It needs the old normal, so SetNormal
    // has to come last.
    d = d + Dot(origin, Normal()) - Dot(origin, n);
    SetNormal(n);
    return *this;
}

int OrvoPlane::Side(const OrvoVec3& p, float epsilon) const {
    float s = Distance(p);
    if (s > epsilon) return ORVO_PLANESIDE_FRONT;
    if (s < -epsilon) return ORVO_PLANESIDE_BACK;
    return ORVO_PLANESIDE_ON;
}

bool OrvoPlane::LineIntersection(const OrvoVec3& start, const OrvoVec3& end) const {
    float d1 = Distance(start);
    float d2 = Distance(end);
    // Catches segments parallel to the plane, including those lying in it, and avoids a zero
    // divisor below.
    if (d1 == d2) return false;
    if (d1 > 0.0f && d2 > 0.0f) return false;
    if (d1 < 0.0f && d2 < 0.0f) return false;
    float f = d1 / (d1 - d2);
    return f >= 0.0f && f <= 1.0f;
}

bool OrvoPlane::RayIntersection(const OrvoVec3& start, const OrvoVec3& dir, float& scale) const {
    float den = Dot(Normal(), dir);
    if (den == 0.0f) return false;
    // Negative when the plane lies behind start, and in units of dir's length. scale is untouched
    // when the method returns false.
    scale = -Distance(start) / den;
    return true;
}

bool OrvoPlane::PlaneIntersection(const OrvoPlane& plane, OrvoVec3& start, OrvoVec3& dir) const {
    double na = double(a) * a + double(b) * b + double(c) * c;
    double nab = double(a) * plane.a + double(b) * plane.b + double(c) * plane.c;
    double nb = double(plane.a) * plane.a + double(plane.b) * plane.b + double(plane.c) * plane.c;
    double det = na * nb - nab * nab;
    // For unit normals det is the squared sine of the angle between the planes, so nearly parallel
    // planes are rejected before the division. Doubles limit the loss in this subtraction.
    if (std::fabs(det) < 1e-6) return false;
    double inv = 1.0 / det;
    // Solves for the point on both planes that is a sum of the two normals. For x = 2 and y = 3
    // the factors are 2 and 3, so start is (2, 3, 0). dir is left unnormalised.
    double fa = (nab * plane.d - nb * d) * inv;
    double fb = (nab * d - na * plane.d) * inv;
    dir = Cross(Normal(), plane.Normal());
    start =
        OrvoVec3(float(fa * a + fb * plane.a), float(fa * b + fb * plane.b), float(fa * c + fb * plane.c));
    return true;
}

const char* OrvoPlane::ToString(int precision) const {
    return OrvoString::FloatArrayToString(&a, 4, precision);
}
