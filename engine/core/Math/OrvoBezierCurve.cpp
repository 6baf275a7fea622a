/*
 * Connects the virtual interface of the 1D, 2D and 3D splines to the shared curve template, and
 * adds tangents, the 1D to 2D graph conversion and ray picking. Evaluation and derivatives forward
 * to the template's methods, which read tables that Rebuild keeps current. Picking narrows each
 * section in turn: it cuts the cubic into chords, keeps the one nearest the ray and repeats on
 * that piece. Its result is a global parameter, with -1 for no hit.
 */
#include "Math/OrvoBezierCurve.h"

#include <cfloat>
#include <cmath>

using namespace OrvoCurveOps;

// ---- 1D ----

float OrvoBezierCurve1D::Evaluate(float t) const {
    return EvaluateT(t);
}

float OrvoBezierCurve1D::Derivative(DerivativeOrder order, float t) const {
    float out = 0.0f, localT = 0.0f;
    // For an order that DerivativeT does not know, the result is the local parameter: t 0.75 on
    // two sections gives 0.5.
    if (!DerivativeT(order, t, out, localT)) return localT;
    return out;
}

float OrvoBezierCurve1D::Parameter(float distance) const {
    return ParameterT(distance);
}

float OrvoBezierCurve1D::GetNearesetPoint(float) const {
    return -1.0f;
}

// ---- 2D ----

OrvoVec2& OrvoBezierCurve2D::Evaluate(float t, OrvoVec2& out) const {
    out = EvaluateT(t);
    return out;
}

OrvoVec2& OrvoBezierCurve2D::Derivative(DerivativeOrder order, float t, OrvoVec2& out) const {
    float localT;
    // An unknown order leaves out as the caller passed it.
    DerivativeT(order, t, out, localT);
    return out;
}

OrvoVec2& OrvoBezierCurve2D::Tangent(float t, OrvoVec2& out) const {
    float localT;
    OrvoVec2 d(0.0f, 0.0f);
    DerivativeT(FIRST_ORDER, t, d, localT);
    out = Mul(d, OrvoMath::InvSqrt(LenSqr(d)));
    return out;
}

float OrvoBezierCurve2D::Parameter(float distance) const {
    return ParameterT(distance);
}

float OrvoBezierCurve2D::GetNearesetPoint(const OrvoVec2&) const {
    return -1.0f;
}

void OrvoBezierCurve2D::FromBezierCurve1D(const OrvoBezierCurve1D& curve) {
    const int n = curve.GetControlPointCount();
    const int knots = n / 3;
    const int sections = curve.IsClosed() ? knots : knots - 1;
    // x runs evenly with the global parameter: knot k at k / sections, its handles a third of a
    // section to either side, so that every section's x grows linearly.
    const float step = sections > 0 ? 1.0f / float(sections) : 0.0f;
    m_vecControlPoints.resize(n);
    for (int i = 0; i < n; ++i) {
        int knot = i / 3;
        // i % 3 - 1 is -1 for the in-handle, 0 for the knot and 1 for the out-handle. With three
        // knots on an open curve the step is 0.5, so knot 1 gets x 0.333, 0.5 and 0.667.
        float x = knot * step + float(i % 3 - 1) * step / 3.0f;
        // Each instance of the curve template has its own enum type, so the value has to be cast
        // across.
        m_vecControlPoints[i].type = static_cast<ControlPointType>(curve.GetControlPointType(i));
        m_vecControlPoints[i].point = OrvoVec2(x, curve.GetControlPoint(i));
    }
    // The points were written directly, so the derivative and length tables are still those of the
    // former curve until this call.
    Rebuild();
}

// ---- 3D ----

OrvoVec3& OrvoBezierCurve3D::Evaluate(float t, OrvoVec3& out) const {
    out = EvaluateT(t);
    return out;
}

OrvoVec3& OrvoBezierCurve3D::Derivative(DerivativeOrder order, float t, OrvoVec3& out) const {
    float localT;
    DerivativeT(order, t, out, localT);
    return out;
}

OrvoVec3& OrvoBezierCurve3D::Tangent(float t, OrvoVec3& out) const {
    float localT;
    OrvoVec3 d(0.0f, 0.0f, 0.0f);
    DerivativeT(FIRST_ORDER, t, d, localT);
    float s = LenSqr(d);
    float r = OrvoMath::InvSqrt(s);
    // s * r is the length of the derivative. Where it all but vanishes there is no direction to
    // scale, and +z stands in.
    if (s * r < 1e-6f)
        out = OrvoVec3(0.0f, 0.0f, 1.0f);
    else
        out = Mul(d, r);
    return out;
}

float OrvoBezierCurve3D::Parameter(float distance) const {
    return ParameterT(distance);
}

namespace {
inline OrvoVec3 Cross3(const OrvoVec3& a, const OrvoVec3& b) {
    return OrvoVec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float Dot3(const OrvoVec3& a, const OrvoVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
}  // namespace

// Finds the closest points of two infinite lines through their common normal n. The parameters
// count in lengths of dir1 and dir2 and may be negative. Lines from (0,0,0) along (1,0,0) and from
// (2,-1,3) along (0,1,0) have n (0,0,1), distance 3, t1 2 and t2 1. Parallel or zero directions
// give n = 0 and return false.
bool OrvoBezierCurve3D::RayIntersectRay(const OrvoVec3& start1, const OrvoVec3& dir1, const OrvoVec3& start2,
                                        const OrvoVec3& dir2, float maxDistance, float* t1, float* t2) {
    OrvoVec3 n = Cross3(dir1, dir2);
    float nn = LenSqr(n);
    if (nn == 0.0f) return false;
    OrvoVec3 delta = Sub(start2, start1);
    float d = Dot3(delta, n) / std::sqrt(nn);
    if (std::fabs(d) > maxDistance) return false;
    if (t1) *t1 = Dot3(Cross3(delta, dir2), n) / nn;
    if (t2) *t2 = Dot3(Cross3(delta, dir1), n) / nn;
    return true;
}

// Measures to the infinite line, using |a x b| = |a||b|sin. dir need not have unit length but must
// not be zero, as its squared length is the divisor.
float OrvoBezierCurve3D::GetRayPointDistanceSqr(const OrvoVec3& start, const OrvoVec3& dir,
                                                const OrvoVec3& point) {
    return LenSqr(Cross3(Sub(start, point), dir)) / LenSqr(dir);
}

float OrvoBezierCurve3D::GetRayPointDistance(const OrvoVec3& start, const OrvoVec3& dir,
                                             const OrvoVec3& point) {
    float d = GetRayPointDistanceSqr(start, dir, point);
    if (d < OrvoMath::E) return 0.0f;
    return std::sqrt(d);
}

float OrvoBezierCurve3D::GetNearesetPoint(const OrvoVec3& rayStart, const OrvoVec3& rayDir) const {
    int sections = GetSectionCount();
    if (sections < 1) return -1.0f;
    float best = FLT_MAX, bestLocal = -1.0f;
    int bestSection = -1;
    OrvoVec3 buffer[PICK_BUFFER_SIZE];
    for (int i = 0; i < sections; ++i) {
        FillPickBuffer(buffer, i);
        float local = GetNearesetPoint(buffer, rayStart, rayDir, 0);
        if (local == -1.0f) continue;
        // The search leaves the curve point it found in buffer[0], so sections are compared by
        // that point's distance to the ray's line.
        float d = GetRayPointDistanceSqr(rayStart, rayDir, buffer[0]);
        if (d < best) {
            best = d;
            bestSection = i;
            bestLocal = local;
        }
    }
    if (bestSection < 0) return -1.0f;
    // Local parameter 0.5 in section 1 of 2 gives (0.5 + 1) / 2 = 0.75.
    return (bestLocal + bestSection) / float(sections);
}

float OrvoBezierCurve3D::GetNearesetPoint(OrvoVec3 points[PICK_BUFFER_SIZE], const OrvoVec3& rayStart,
                                          const OrvoVec3& rayDir, int depth) const {
    // Afterwards points[3k] to points[3k + 3] are the control points of piece k, and its chord
    // joins the two outer ones.
    Subdivide(points, PICK_BUFFER_SIZE - 1);
    int kept = -1;
    float keptDist = 0.0f, keptM = 0.0f;
    for (int k = 0; k < SEGMENTS_PER_SECTION; ++k) {
        const OrvoVec3& s = points[3 * k];
        OrvoVec3 d = Sub(points[3 * k + 3], s);
        float m, dist;
        // A chord this short has no usable direction, so it is treated as a point at its start.
        if (LenSqr(d) < 1e-6f) {
            m = 0.0f;
            dist = GetRayPointDistanceSqr(rayStart, rayDir, s);
        } else {
            float r;
            if (!RayIntersectRay(rayStart, rayDir, s, d, FLT_MAX, &r, &m)) continue;
            // Both closest points must lie within their segments; r up to 1 makes the length of
            // rayDir the reach of the pick.
            if (!(m >= 0.0f && m <= 1.0f && r >= 0.0f && r <= 1.0f)) continue;
            dist = LenSqr(Sub(Add(rayStart, Mul(rayDir, r)), Add(s, Mul(d, m))));
        }
        if (kept < 0 || dist < keptDist) {
            kept = k;
            keptDist = dist;
            keptM = m;
        }
    }
    if (kept < 0) return -1.0f;
    // Goes deeper into the kept piece unless the hit is at the chord's start, where the position
    // is already known. The depth limit ends the recursion when that does not happen.
    if (keptM >= 1e-6f && depth != 16) {
        OrvoVec3 q0 = points[3 * kept], q1 = points[3 * kept + 1], q2 = points[3 * kept + 2],
                 q3 = points[3 * kept + 3];
        points[0] = q0;
        points[1] = q1;
        points[PICK_BUFFER_SIZE - 2] = q2;
        points[PICK_BUFFER_SIZE - 1] = q3;
        float r = GetNearesetPoint(points, rayStart, rayDir, depth + 1);
        if (r == -1.0f) return -1.0f;
        // The inner result is a fraction of piece kept: piece 8 with 0.5 gives 8.5 / 16 = 0.53125.
        // points[0] already holds the position written by the innermost call.
        return (kept + r) / float(SEGMENTS_PER_SECTION);
    }
    points[0] = points[3 * kept];
    return kept / float(SEGMENTS_PER_SECTION);
}
