/*
 * Tests a triangle against a sphere, capsule, segment, wheel, horizontal round and box, and
 * computes a contact normal, position and depth for them. The TestTri functions answer yes or no,
 * while the CalcTri functions return a feature code: 1 for no contact, 2 for the face, 3 to 5 for
 * edges 0 to 2 and 6 to 8 for corners 0 to 2. For sphere and capsule, a point is classified
 * against the three edges, and the region code leads to the face result or to one edge or corner
 * step. Box contacts come from a separating-axis search whose winning axis picks one of three
 * contact routines, two of which clip polygons. No state is kept between calls, and the outputs
 * describe a contact only when the returned code is not 1.
 */
#include "Physics/OrvoTriangleColUtil.h"

#include <cstdio>

#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyKernelInline.h"

using namespace OrvoPhyKernel;

namespace {

// Edge e runs from corner kEdge[e][0] to kEdge[e][1] and lies opposite corner e.
const int kEdge[3][2] = {{1, 2}, {2, 0}, {0, 1}};
// kThird[a][b] is the corner that is neither a nor b, which is also the index of the edge joining
// them; the diagonal holds -1. Corners 0 and 2 give 1, and edge 1 runs from 2 to 0.
const int kThird[3][3] = {{-1, 2, 1}, {2, -1, 0}, {1, 0, -1}};
// The two box axes other than k, in cyclic order. Swapping a pair would reverse the winding of the
// corners from FaceCorners and turn the side planes in CalcTriVecBoxPlaneColData inward.
const int kOtherAxes[3][2] = {{1, 2}, {2, 0}, {0, 1}};
// Neighbouring entries differ in one sign, so the four corners walk round the rectangle and
// consecutive ones bound a side. In another order the clippers could treat a diagonal as a side.
const float kCornerSigns[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};

// A triangle whose normal is zero (three corners on a line) touches nothing.
bool Degenerate(const OrvoTriColData& tri) {
    return LenSq(tri.normal) == 0.0f;
}

// Feature code for parameter t along edge e. Only an exact 0 or 1 counts as a corner: for e = 1, t
// = 1 gives 6 + 0 = 6, corner 0, while t = 0.5 gives 4, the edge itself.
int EdgeCode(int e, float t) {
    if (t == 0.0f) return 6 + kEdge[e][0];
    if (t == 1.0f) return 6 + kEdge[e][1];
    return 3 + e;
}

// The part of the plane outside a triangle that a region code names: past edge 0, 1 or 2 (codes 1,
// 2 and 4) or beyond corner 2, 1 or 0 (codes 3, 5 and 6); false for any other code.
struct OutsideRegion {
    bool edge;
    int index;
};

// Leaves region unwritten when it returns false, so the result must be tested before region is
// read. Code 0 (inside) and code 7 are both refused.
bool RegionOfCode(int code, OutsideRegion* region) {
    static const OutsideRegion kRegions[7] = {{false, -1}, {true, 0},  {true, 1}, {false, 2},
                                              {true, 2},   {false, 1}, {false, 0}};
    if (code < 1 || code > 6) return false;
    *region = kRegions[code];
    return true;
}

// Unit direction of v, or fallback when v is zero.
OrvoVec3 UnitOr(const OrvoVec3& v, const OrvoVec3& fallback) {
    return LenSq(v) != 0.0f ? Unit(v) : fallback;
}

}  // namespace

// Expects p in the plane of the triangle. The three cross products then lie along the normal, and
// they share one direction only when p is on the inner side of each edge, so no product of two of
// them may be negative. Points on the boundary count as inside.
bool IsPntInTri(const OrvoTriColData& tri, const OrvoVec3& p) {
    const OrvoVec3 a = Sub(tri.vert[0], p), b = Sub(tri.vert[1], p), c = Sub(tri.vert[2], p);
    const OrvoVec3 u = Cross(a, b), v = Cross(b, c), w = Cross(c, a);
    // On the line of an edge the sign tests below see a zero product and pass; the point is
    // inside only when it lies between that edge's corners.
    if (LenSq(u) == 0.0f) return Dot(a, b) <= 0.0f;
    if (LenSq(v) == 0.0f) return Dot(b, c) <= 0.0f;
    if (LenSq(w) == 0.0f) return Dot(c, a) <= 0.0f;
    const float uw = Dot(u, w), uv = Dot(u, v), vw = Dot(v, w);
    if (uw * uv < 0.0f) return false;
    if (uv * vw < 0.0f) return false;
    if (uw * vw < 0.0f) return false;
    return true;
}

// Sets bit e when p is on or past edge e, but reports outside only when p is strictly past one. A
// point exactly on corner 2 lies on edges 0 and 1, so it is inside with code 3. The height of p
// above the plane has no effect, because out is perpendicular to n, so callers may pass
// unprojected points.
bool CheckPntTriEdges(const OrvoTriColData& tri, const OrvoVec3& p, int* regionCode) {
    const OrvoVec3 n = Cross(Sub(tri.vert[1], tri.vert[0]), Sub(tri.vert[2], tri.vert[0]));
    int code = 0;
    bool inside = true;
    for (int e = 0; e < 3; ++e) {
        const OrvoVec3& from = tri.vert[kEdge[e][0]];
        const OrvoVec3& to = tri.vert[kEdge[e][1]];
        // Points away from the triangle for either winding, since n is built from the same corners
        // and not taken from tri.normal.
        const OrvoVec3 out = Cross(Sub(to, from), n);
        const float side = Dot(Sub(p, from), out);
        if (side >= 0.0f) code |= 1 << e;
        if (side > 0.0f) inside = false;
    }
    if (regionCode) *regionCode = code;
    return inside;
}

// The code is a bit mask of edges: 0 is the face, a single bit is that edge, and two bits are the
// corner where both edges meet, so 3 (edges 0 and 1) gives 8, corner 2. No point is past all three
// edges of a triangle with area, so 7 means no usable face and maps to 1, as do codes out of
// range.
int OrvoTriRegionToFeature(int regionCode) {
    static const int kTable[8] = {2, 3, 4, 8, 5, 7, 6, 1};
    return regionCode >= 0 && regionCode < 8 ? kTable[regionCode] : 1;
}

// Cuts the triangle with the horizontal plane y = h and returns 0, 1 or 2 points. Corner heights
// 0, 2, 4 with h = 1 give two: t = 0.75 on the way from corner 2 to corner 0 (feature 4) and t =
// 0.5 from corner 0 to corner 1 (feature 5). features may be null.
int CalcPolyIntersectWithPlane(const OrvoTriColData& tri, float h, OrvoVec3 points[2], int features[2]) {
    int cls[3];
    for (int i = 0; i < 3; ++i) cls[i] = tri.vert[i].y > h ? 1 : (tri.vert[i].y < h ? -1 : 0);
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const int p = i == 0 ? 2 : i - 1;
        // A corner on the plane is emitted once, as itself. Its class of 0 makes the product below
        // 0 for both neighbouring edges, so they do not emit it again.
        if (cls[i] == 0) {
            points[n] = tri.vert[i];
            if (features) features[n] = 6 + i;
            ++n;
        } else if (cls[i] * cls[p] == -1) {
            const OrvoVec3& vp = tri.vert[p];
            // The two heights lie strictly on opposite sides of h, so the divisor cannot be zero.
            const float t = (h - vp.y) / (tri.vert[i].y - vp.y);
            points[n] = Madd(vp, Sub(tri.vert[i], vp), t);
            if (features) features[n] = 3 + kThird[p][i];
            ++n;
        }
        // A triangle lying in the plane has three corners at height h. Stopping at two keeps the
        // arrays in bounds and yields the first two corners.
        if (n == 2) return 2;
    }
    return n;
}

int CalcPolyIntersectWithPlane(const OrvoTriColData& tri, float h, OrvoVec3 points[2]) {
    return CalcPolyIntersectWithPlane(tri, h, points, nullptr);
}

// Keeps the part of a convex polygon, segment or point where Dot(m, p) <= d. out must be a
// different buffer from points: one step can emit two points, which would overwrite input not yet
// read. A count of 0 gives an outCount of 0.
void ClipPolyByPlane(const OrvoVec3* points, int count, OrvoVec3* out, int* outCount, const OrvoVec3& m,
                     float d) {
    // Each cut adds at most one corner to a convex polygon, so the callers here reach at most 8:
    // four corners cut by four planes, or three cut by five. Both pass buffers of 10; points
    // beyond that are dropped.
    const int kCapacity = 10;
    int n = 0;
    auto emit = [&](const OrvoVec3& p) {
        if (n < kCapacity) out[n++] = p;
    };
    if (count >= 3) {
        for (int i = 0; i < count; ++i) {
            const OrvoVec3& p = points[i];
            const OrvoVec3& q = points[(i + 1) % count];
            const float a = Dot(m, p), b = Dot(m, q);
            if (a == d) {
                emit(p);
            } else if (a > d) {
                // Strict comparisons matter here and below: a neighbour exactly on the plane is
                // emitted on its own turn, so treating it as a crossing as well would duplicate
                // it. With a = 3, b = -1 and d = 0 the crossing lies at 3/4 of the way from p to
                // q.
                if (b < d) emit(Madd(p, Sub(q, p), (a - d) / (a - b)));
            } else {
                emit(p);
                if (b > d) emit(Madd(p, Sub(q, p), (d - a) / (b - a)));
            }
        }
    } else if (count == 2) {
        // A segment cannot go through the loop above, which would walk it in both directions and
        // emit the crossing twice.
        const OrvoVec3& p = points[0];
        const OrvoVec3& q = points[1];
        const float a = Dot(m, p), b = Dot(m, q);
        if (a == d) {
            emit(p);
            if (b <= d) emit(q);
        } else if (a < d) {
            emit(p);
            if (b <= d)
                emit(q);
            else
                emit(Madd(p, Sub(q, p), (d - a) / (b - a)));
        } else {
            if (b == d) {
                emit(q);
            } else if (b < d) {
                emit(Madd(p, Sub(q, p), (a - d) / (a - b)));
                emit(q);
            }
        }
    } else if (count == 1) {
        if (Dot(m, points[0]) <= d) emit(points[0]);
    }
    *outCount = n;
}

// ---------------------------------------------------------------------------------------
// Sphere

bool OrvoTriangleColUtil::TestTriSphereCol(const OrvoTriColData& tri, const OrvoSphereColData& s) {
    if (Degenerate(tri)) return false;
    const float d = Dot(Sub(s.center, tri.vert[0]), tri.normal);
    if (Abs(d) > s.radius) return false;
    // The centre is dropped onto the plane along the normal, as IsPntInTri needs. If that point is
    // off the face, the sphere can still reach an edge, so the edges are tried next.
    if (IsPntInTri(tri, Madd(s.center, tri.normal, -d))) return true;
    const float r2 = s.radius * s.radius;
    for (int e = 0; e < 3; ++e)
        if (CalcPntSegDistSq(s.center, tri.vert[kEdge[e][0]], tri.vert[kEdge[e][1]]) < r2) return true;
    return false;
}

int OrvoTriangleColUtil::CalcTriSphereCol(const OrvoTriColData& tri, const OrvoSphereColData& s,
                                          OrvoVec3* normal, OrvoVec3* pos, float* depth) {
    if (Degenerate(tri)) return 1;
    const float d = Dot(Sub(s.center, tri.vert[0]), tri.normal);
    // A centre exactly one radius away counts as no contact. A NaN distance fails the comparisons
    // and also returns 1.
    if (!(-s.radius < d && d < s.radius)) return 1;
    const OrvoVec3 p = Madd(s.center, tri.normal, -d);
    int code;
    if (CheckPntTriEdges(tri, p, &code)) {
        const int feature = OrvoTriRegionToFeature(code);
        if (feature == 1) return 1;
        // d keeps its sign, so a centre behind the face is pushed all the way out to the front:
        // radius 1 gives depth 0.75 at d = 0.25 and 1.25 at d = -0.25.
        const float dep = s.radius - d;
        *depth = dep;
        *normal = Neg(tri.normal);
        *pos = Madd(p, tri.normal, dep * 0.5f);
        return feature;
    }
    // Being outside means at least one bit is set, so the code names an edge or corner region.
    return CalcColTriSeg2Sphere(code, tri, s, normal, pos, depth);
}

namespace {

// Finds the point of edge e closest to the centre. The normal runs from the centre to that point,
// and the feature becomes a corner when the closest point is an end of the edge.
int SphereEdgeStep(int e, const OrvoTriColData& tri, const OrvoSphereColData& s, OrvoVec3* normal,
                   OrvoVec3* pos, float* depth) {
    OrvoVec3 q;
    float t;
    CalcPntSegClosestParam(s.center, tri.vert[kEdge[e][0]], tri.vert[kEdge[e][1]], q, t);
    const OrvoVec3 D = Sub(q, s.center);
    const float L = Len(D);
    if (s.radius <= L) return 1;
    const float dep = s.radius - L;
    // A centre on the edge itself is pushed off the face side.
    const OrvoVec3 n = UnitOr(D, Neg(tri.normal));
    *depth = dep;
    *normal = n;
    *pos = Madd(q, n, dep * 0.5f);
    return EdgeCode(e, t);
}

int SphereVertexStep(int k, const OrvoTriColData& tri, const OrvoSphereColData& s, OrvoVec3* normal,
                     OrvoVec3* pos, float* depth) {
    const OrvoVec3 D = Sub(tri.vert[k], s.center);
    const float L = Len(D);
    // Touching at exactly the radius is no contact, and the outputs stay unwritten.
    if (s.radius <= L) return 1;
    const float dep = s.radius - L;
    const OrvoVec3 n = UnitOr(D, Neg(tri.normal));
    *depth = dep;
    *normal = n;
    *pos = Madd(tri.vert[k], n, dep * 0.5f);
    return 6 + k;
}

}  // namespace

// Tries only the one edge or corner named by the region code. Code 0 belongs to the face and is
// reported as an error, so callers must handle the inside case first.
int CalcColTriSeg2Sphere(int regionCode, const OrvoTriColData& tri, const OrvoSphereColData& s,
                         OrvoVec3* normal, OrvoVec3* pos, float* depth) {
    OutsideRegion region;
    if (!RegionOfCode(regionCode, &region)) {
        ORVO_PHY_REPORT("0", "Unrecognized Flag!\n", "CalcColTriSeg2Sphere");
        return 1;
    }
    return region.edge ? SphereEdgeStep(region.index, tri, s, normal, pos, depth)
                       : SphereVertexStep(region.index, tri, s, normal, pos, depth);
}

// ---------------------------------------------------------------------------------------
// Capsule

bool OrvoTriangleColUtil::TestTriCapCol(const OrvoTriColData& tri, const OrvoCapsuleColData& s) {
    if (Degenerate(tri)) return false;
    const OrvoVec3 D = Sub(s.p1, s.p0);
    const float den = Dot(D, tri.normal);
    if (den == 0.0f)
        ORVO_PHY_REPORT("PA!=0.0f", "Segment Vector's Length Can't be Zero!\n",
                        "OrvoTriangleColUtil::TestTriCapCol");
    const float s0 = Dot(Sub(s.p0, tri.vert[0]), tri.normal);
    // An axis parallel to the plane is taken by its first end point.
    const float t = den != 0.0f ? -s0 / den : -1.0f;
    OrvoVec3 q;
    // When the axis does not cross the plane within its length, the end nearer the plane is used
    // instead, projected onto it. Otherwise q is the crossing point itself.
    if (t < 0.0f || t >= 1.0f) {
        const OrvoVec3& E = t >= 0.0f ? s.p1 : s.p0;
        const float sE = Dot(Sub(E, tri.vert[0]), tri.normal);
        if (Abs(sE) > s.radius) return false;
        q = Madd(E, tri.normal, -sE);
    } else {
        q = Madd(s.p0, D, t);
    }
    if (IsPntInTri(tri, q)) return true;
    const float r2 = s.radius * s.radius;
    for (int e = 0; e < 3; ++e)
        if (CalcSegSegDistSq(s.p0, s.p1, tri.vert[kEdge[e][0]], tri.vert[kEdge[e][1]]) < r2) return true;
    return false;
}

// Handles three cases: an axis parallel to the plane, an axis crossing it, and an axis wholly on
// one side. Each picks a point to classify against the edges, then reports the face or passes the
// region code to CalcColCap2TriSeg.
int OrvoTriangleColUtil::CalcTriCapCol(const OrvoTriColData& tri, const OrvoCapsuleColData& s,
                                       OrvoVec3* normal, OrvoVec3* pos, float* depth) {
    if (Degenerate(tri)) return 1;
    const OrvoVec3& n = tri.normal;
    const OrvoVec3 D = Sub(s.p1, s.p0);
    const float den = Dot(D, n);
    const float s0 = Dot(Sub(s.p0, tri.vert[0]), n);
    const float s1 = Dot(Sub(s.p1, tri.vert[0]), n);
    const float r = s.radius;
    int code;
    // Writes the outputs only for a usable feature, so a return of 1 leaves them untouched.
    auto face = [&](int regionCode, float dep, const OrvoVec3& p) {
        const int feature = OrvoTriRegionToFeature(regionCode);
        if (feature == 1) return 1;
        *depth = dep;
        *pos = p;
        *normal = Neg(n);
        return feature;
    };
    if (den == 0.0f) {
        if (Abs(s0) > r) return 1;
        // The end points need no projection, since CheckPntTriEdges ignores height. If both are
        // outside, the region code of p1 overwrites that of p0 and is the one handed on.
        if (CheckPntTriEdges(tri, s.p0, &code)) return face(code, r - Abs(s0), s.p0);
        if (CheckPntTriEdges(tri, s.p1, &code)) return face(code, r - Abs(s0), s.p1);
        return CalcColCap2TriSeg(code, tri, s, normal, pos, depth);
    }
    // den is not zero here. t is where the axis line meets the plane: s0 = 1 and s1 = -0.25 give
    // den = -1.25 and t = 0.8.
    const float t = -s0 / den;
    if (t >= 0.0f && t <= 1.0f) {
        const OrvoVec3 I = Madd(s.p0, D, t);
        if (Abs(Dot(Sub(I, tri.vert[0]), n)) > r) return 1;
        if (CheckPntTriEdges(tri, I, &code)) {
            *normal = Neg(n);
            // With p0 in front, p1 is the end behind the plane, and the depth must bring that end
            // out too: r = 0.5 and s1 = -0.25 give 0.75. The position is r further from p1 against
            // the normal.
            if (s0 > 0.0f) {
                *depth = r - s1;
                *pos = Madd(s.p1, n, -r);
            } else {
                *depth = r - s0;
                *pos = Madd(s.p0, n, -r);
            }
            return 2;
        }
        return CalcColCap2TriSeg(code, tri, s, normal, pos, depth);
    }
    // Neither end reaches across, so the end nearer the plane decides: p1 when the crossing lies
    // beyond it, p0 when it lies before the start.
    const OrvoVec3& E = t > 1.0f ? s.p1 : s.p0;
    const float sE = Dot(Sub(E, tri.vert[0]), n);
    if (Abs(sE) > r) return 1;
    const OrvoVec3 q = Madd(E, n, -sE);
    if (CheckPntTriEdges(tri, q, &code)) {
        const float dep = r - Abs(sE);
        return face(code, dep, Madd(q, n, -(dep * 0.5f + r)));
    }
    return CalcColCap2TriSeg(code, tri, s, normal, pos, depth);
}

namespace {

int CapEdgeStep(int e, const OrvoTriColData& tri, const OrvoCapsuleColData& s, OrvoVec3* normal,
                OrvoVec3* pos, float* depth) {
    const OrvoVec3& from = tri.vert[kEdge[e][0]];
    const OrvoVec3 edgeDir = Sub(tri.vert[kEdge[e][1]], from);
    const OrvoVec3 axis = Sub(s.p1, s.p0);
    float sp, t;
    // This helper takes a start and a direction for each segment, unlike CalcSegSegDistSq, which
    // is given end points. sp runs along the capsule axis and t along the edge.
    CalcSegSegClosestParams(s.p0, axis, from, edgeDir, sp, t);
    const OrvoVec3 qe = Madd(from, edgeDir, t);
    const OrvoVec3 qc = Madd(s.p0, axis, sp);
    const OrvoVec3 G = Sub(qe, qc);
    const float L = Len(G);
    if (s.radius <= L) return 1;
    const float dep = s.radius - L;
    // If the axis passes through the edge, G is zero and has no direction, so the reversed face
    // normal is used.
    const OrvoVec3 n = UnitOr(G, Neg(tri.normal));
    *depth = dep;
    *normal = n;
    *pos = Madd(qe, n, dep * 0.5f);
    return EdgeCode(e, t);
}

// Measures from corner k to the nearest point of the capsule axis, so it reports that corner even
// when a neighbouring edge is closer.
int CapVertexStep(int k, const OrvoTriColData& tri, const OrvoCapsuleColData& s, OrvoVec3* normal,
                  OrvoVec3* pos, float* depth) {
    OrvoVec3 qc;
    CalcPntSegClosestPnt(tri.vert[k], s.p0, s.p1, qc);
    const OrvoVec3 G = Sub(tri.vert[k], qc);
    const float L = Len(G);
    if (s.radius <= L) return 1;
    const float dep = s.radius - L;
    const OrvoVec3 n = UnitOr(G, Neg(tri.normal));
    *depth = dep;
    *normal = n;
    *pos = Madd(tri.vert[k], n, dep * 0.5f);
    return 6 + k;
}

}  // namespace

int CalcColCap2TriSeg(int regionCode, const OrvoTriColData& tri, const OrvoCapsuleColData& cap,
                      OrvoVec3* normal, OrvoVec3* pos, float* depth) {
    OutsideRegion region;
    if (!RegionOfCode(regionCode, &region)) {
        ORVO_PHY_REPORT("0", "Unrecognized Flag!\n", "CalcColCap2TriSeg");
        return 1;
    }
    return region.edge ? CapEdgeStep(region.index, tri, cap, normal, pos, depth)
                       : CapVertexStep(region.index, tri, cap, normal, pos, depth);
}

// ---------------------------------------------------------------------------------------
// Segment

bool OrvoTriangleColUtil::TestTriSegCol(const OrvoTriColData& tri, const OrvoSegColData& s) {
    if (Degenerate(tri)) return false;
    const float a = Dot(s.p0, tri.normal), b = Dot(s.p1, tri.normal), c = Dot(tri.vert[0], tri.normal);
    // Rejects only a segment with both ends strictly on the same side; an end on the plane goes on
    // to the next test.
    if ((a < c && b < c) || (a > c && b > c)) return false;
    return IsPntInTri(tri, Madd(s.p0, tri.normal, c - a));
}

int OrvoTriangleColUtil::CalcTriSegCol(const OrvoTriColData& tri, const OrvoSegColData& s, OrvoVec3* normal,
                                       OrvoVec3* pos, float* depth) {
    if (Degenerate(tri)) return 1;
    const float a = Dot(s.p0, tri.normal), b = Dot(s.p1, tri.normal), c = Dot(tri.vert[0], tri.normal);
    // Stricter than TestTriSegCol: the ends must lie on opposite sides and neither on the plane.
    // This also makes b - a nonzero for the division below, where a = -1, b = 3 and c = 0 give
    // 0.25.
    if (!((a < c && c < b) || (b < c && c < a))) return 1;
    const OrvoVec3 x = Madd(s.p0, Sub(s.p1, s.p0), (c - a) / (b - a));
    if (!IsPntInTri(tri, x)) return 1;
    *depth = 0.0f;
    *pos = x;
    *normal = Neg(tri.normal);
    return 2;
}

// ---------------------------------------------------------------------------------------
// Wheel

namespace {

// The direction in the wheel's plane pointing most against the triangle normal; false when
// the axle is parallel to the normal.
bool WheelDown(const OrvoTriColData& tri, const OrvoWheelColData& s, OrvoVec3& down) {
    // The double cross product removes the axle component from the normal and reverses the rest,
    // so the result is perpendicular to the axle.
    const OrvoVec3 w = Cross(Cross(tri.normal, s.axle), s.axle);
    if (LenSq(w) == 0.0f) return false;
    down = Unit(w);
    // Callers divide by this dot product, so a zero must be turned away here.
    return Dot(down, tri.normal) != 0.0f;
}

}  // namespace

bool OrvoTriangleColUtil::TestTriWheelCol(const OrvoTriColData& tri, const OrvoWheelColData& s) {
    if (Degenerate(tri)) return false;
    OrvoVec3 d;
    if (!WheelDown(tri, s, d)) return false;
    const float dist = Dot(Sub(tri.vert[0], s.center), tri.normal) / Dot(d, tri.normal);
    if (dist < s.radius) return IsPntInTri(tri, Madd(s.center, d, dist));
    return false;
}

int OrvoTriangleColUtil::CalcTriWheelCol(const OrvoTriColData& tri, const OrvoWheelColData& s,
                                         OrvoVec3* normal, OrvoVec3* pos, float* depth) {
    if (Degenerate(tri)) return 1;
    // Ignores faces whose unit normal tilts more than about 37 degrees from the y axis, since the
    // cosine of that angle is 0.8. Downward faces fail as well.
    if (!(tri.normal.y >= 0.8f)) return 1;
    OrvoVec3 d;
    if (!WheelDown(tri, s, d)) return 1;
    // Distance from the centre to the plane measured along d, not along the normal, so p below is
    // the point where the spoke direction meets the plane. Radius 0.5 and dist 0.3 give a depth of
    // 0.2.
    const float dist = Dot(Sub(tri.vert[0], s.center), tri.normal) / Dot(d, tri.normal);
    if (!(-s.radius < dist && dist < s.radius)) return 1;
    const OrvoVec3 p = Madd(s.center, d, dist);
    int code;
    if (!CheckPntTriEdges(tri, p, &code)) return 1;
    const int feature = OrvoTriRegionToFeature(code);
    if (feature == 1) return 1;
    *pos = p;
    *depth = s.radius - dist;
    // On the face the wheel is pushed off the triangle; on an edge or corner along its rim.
    *normal = code == 0 ? Neg(tri.normal) : d;
    return feature;
}

// ---------------------------------------------------------------------------------------
// Horizontal round

bool OrvoTriangleColUtil::TestTriHorizRoundCol(const OrvoTriColData& tri, const OrvoHorizRoundColData& s) {
    // A triangle parallel to the slicing plane gives no useful cut, so it never touches.
    if (Degenerate(tri) || Abs(tri.normal.y) == 1.0f) return false;
    OrvoVec3 x[2];
    const int k = CalcPolyIntersectWithPlane(tri, s.center.y, x);
    const float r2 = s.radius * s.radius;
    if (k == 1) return LenSq(Sub(x[0], s.center)) <= r2;
    if (k == 2) return CalcPntSegDistSq(s.center, x[0], x[1]) <= r2;
    return false;
}

// Slices the triangle at the height of the centre and solves the rest as a circle against a point
// or a segment. Unlike the sphere, a distance equal to the radius is a contact, with depth 0.
int OrvoTriangleColUtil::CalcTriHorizRoundCol(const OrvoTriColData& tri, const OrvoHorizRoundColData& s,
                                              OrvoVec3* normal, OrvoVec3* pos, float* depth) {
    if (Degenerate(tri) || Abs(tri.normal.y) == 1.0f) return 1;
    OrvoVec3 x[2];
    int f[2];
    const int k = CalcPolyIntersectWithPlane(tri, s.center.y, x, f);
    const float r2 = s.radius * s.radius;
    if (k == 1) {
        const OrvoVec3 D = Sub(x[0], s.center);
        // The dot product keeps only contacts where the centre is on the front side of the face or
        // on its plane.
        if (!(Dot(D, tri.normal) <= 0.0f && LenSq(D) <= r2)) return 1;
        const float L = Len(D);
        const float dep = s.radius - L;
        *pos = x[0];
        *depth = dep;
        *normal =
            dep == s.radius ? UnitOr(V(-tri.normal.x, 0.0f, -tri.normal.z), V(1.0f, 0.0f, 0.0f)) : Unit(D);
        return f[0];
    }
    if (k == 2) {
        OrvoVec3 q;
        float t;
        const float d2 = CalcPntSegClosestParamDistSq(s.center, x[0], x[1], q, t);
        if (!(d2 <= r2)) return 1;
        const float dep = s.radius - OrvoMath::Sqrt(d2);
        // The centre lies on the cut, so G would have no direction to normalise.
        if (dep == s.radius) return 1;
        const OrvoVec3 G = Sub(q, s.center);
        if (Dot(G, tri.normal) > 0.0f) return 1;
        *pos = q;
        *depth = dep;
        *normal = Unit(G);
        if (t == 0.0f) return f[0];
        if (t == 1.0f) return f[1];
        // Two corner features mean the cut runs along a whole edge: corners 0 and 2 give 3 + 1 =
        // 4, edge 1. Any other cut crosses the face, so the code is 2.
        if (f[0] >= 6 && f[1] >= 6) return 3 + kThird[f[0] - 6][f[1] - 6];
        return 2;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------
// Box

namespace {

// Projects onto the box axes, which must be perpendicular unit vectors for distances to be kept.
void ToBoxLocal(const OrvoBoxColData& box, const OrvoVec3& p, OrvoVec3& local) {
    const OrvoVec3 r = Sub(p, box.center);
    local = V(Dot(r, box.axis[0]), Dot(r, box.axis[1]), Dot(r, box.axis[2]));
}

// u_k x v for the k-th unit vector of the local frame.
OrvoVec3 UnitCross(int k, const OrvoVec3& v) {
    if (k == 0) return V(0.0f, -v.z, v.y);
    if (k == 1) return V(v.z, 0.0f, -v.x);
    return V(-v.y, v.x, 0.0f);
}

// Cross axes closer to zero than this are taken as an edge parallel to the box axis.
const float kZeroAxis = 1e-30f;

// Corners of the box face centred at face and perpendicular to axis k. extent holds half sizes,
// measured from the centre.
void FaceCorners(const OrvoBoxColData& box, int k, const OrvoVec3& face, OrvoVec3 corners[4]) {
    const int b = kOtherAxes[k][0], c = kOtherAxes[k][1];
    for (int j = 0; j < 4; ++j)
        corners[j] = Madd(Madd(face, box.axis[b], kCornerSigns[j][0] * box.extent[b]), box.axis[c],
                          kCornerSigns[j][1] * box.extent[c]);
}

OrvoVec3 Average(const OrvoVec3* p, int n) {
    OrvoVec3 sum = V(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < n; ++i) sum = Add(sum, p[i]);
    return Scale(sum, 1.0f / static_cast<float>(n));
}

}  // namespace

// Separating-axis test over 13 directions: the triangle normal, the three box axes and the nine
// cross products of box axes with triangle edges. One axis without overlap proves a miss, and mere
// touching counts as a miss.
bool OrvoTriangleColUtil::TestTriBoxCol(const OrvoTriColData& tri, const OrvoBoxColData& s) {
    if (Degenerate(tri)) return false;
    const OrvoVec3& n = tri.normal;
    const float e[3] = {s.extent.x, s.extent.y, s.extent.z};
    const float sn = Dot(Sub(tri.vert[0], s.center), n);
    const float R =
        e[0] * Abs(Dot(n, s.axis[0])) + e[1] * Abs(Dot(n, s.axis[1])) + e[2] * Abs(Dot(n, s.axis[2]));
    if (!(Abs(sn) < R)) return false;
    OrvoVec3 v[3];
    for (int i = 0; i < 3; ++i) ToBoxLocal(s, tri.vert[i], v[i]);
    for (int k = 0; k < 3; ++k) {
        const float lo = Min(v[0][k], Min(v[1][k], v[2][k]));
        const float hi = Max(v[0][k], Max(v[1][k], v[2][k]));
        if (!(lo < e[k] && hi > -e[k])) return false;
    }
    for (int k = 0; k < 3; ++k) {
        const int b = kOtherAxes[k][0], c = kOtherAxes[k][1];
        for (int ed = 0; ed < 3; ++ed) {
            const OrvoVec3& P = v[kEdge[ed][0]];
            OrvoVec3 A = UnitCross(k, Sub(v[kEdge[ed][1]], P));
            if (LenSq(A) < kZeroAxis) continue;
            A = Unit(A);
            // A is perpendicular to the edge, so both its ends project to p and only the opposite
            // corner v[ed] adds a second value. A[k] is zero, which is why r needs just two
            // extents.
            const float p = Dot(A, P), q = Dot(A, v[ed]);
            const float r = e[b] * Abs(A[b]) + e[c] * Abs(A[c]);
            if (!(Min(p, q) < r && Max(p, q) > -r)) return false;
        }
    }
    return true;
}

// Runs the same axes as TestTriBoxCol but keeps the one with the least overlap. winner is 0 for
// the triangle normal, 1 to 3 for the box axes and 4 to 12 for the edge pairs.
int OrvoTriangleColUtil::CalcTriBoxCol(const OrvoTriColData& tri, const OrvoBoxColData& s, OrvoVec3* normal,
                                       OrvoVec3* pos, float* depth) {
    if (Degenerate(tri)) return 1;
    const OrvoVec3& n = tri.normal;
    const float e[3] = {s.extent.x, s.extent.y, s.extent.z};
    float best = 10000.0f;
    int winner = -1;
    float sigma[3] = {0.0f, 0.0f, 0.0f};
    OrvoVec3 corner = V(0.0f, 0.0f, 0.0f);

    const float sn = Dot(Sub(tri.vert[0], s.center), n);
    // The face is a candidate only when the box centre is in front of it or on its plane. R = 1
    // and sn = -0.75 give an overlap of 0.25.
    if (!(sn > 0.0f)) {
        const float R =
            e[0] * Abs(Dot(n, s.axis[0])) + e[1] * Abs(Dot(n, s.axis[1])) + e[2] * Abs(Dot(n, s.axis[2]));
        if (R <= Abs(sn)) return 1;
        if (R - Abs(sn) < best) {
            best = R - Abs(sn);
            winner = 0;
        }
    }
    OrvoVec3 v[3];
    for (int i = 0; i < 3; ++i) ToBoxLocal(s, tri.vert[i], v[i]);
    for (int k = 0; k < 3; ++k) {
        const float lo = Min(v[0][k], Min(v[1][k], v[2][k]));
        const float hi = Max(v[0][k], Max(v[1][k], v[2][k]));
        // d1 is the overlap at the positive box face and d2 at the negative one; the smaller
        // decides which face is pushed against. Extent 1 with lo = 0.8 and hi = 3 gives 0.2 and 4,
        // so the positive face wins and sigma is +1.
        const float d1 = e[k] - lo, d2 = hi + e[k];
        if (d1 <= 0.0f || d2 <= 0.0f) return 1;
        float dep;
        if (d1 <= d2) {
            dep = d1;
            sigma[k] = e[k];
        } else {
            dep = d2;
            sigma[k] = -e[k];
        }
        if (dep < best) {
            best = dep;
            winner = 1 + k;
        }
    }
    for (int k = 0; k < 3; ++k) {
        const int b = kOtherAxes[k][0], c = kOtherAxes[k][1];
        for (int ed = 0; ed < 3; ++ed) {
            const OrvoVec3& P = v[kEdge[ed][0]];
            OrvoVec3 A = UnitCross(k, Sub(v[kEdge[ed][1]], P));
            if (LenSq(A) < kZeroAxis) continue;
            A = Unit(A);
            const float sp = Dot(A, P), t = Dot(A, v[ed]);
            const float R = e[b] * Abs(A[b]) + e[c] * Abs(A[c]);
            if (sp > 0.0f) {
                // The edge itself is beyond the box on this axis. If the opposite corner is beyond
                // it too, the axis separates the shapes; otherwise this edge is not the one in
                // contact.
                if (sp >= R) {
                    if (t >= R) return 1;
                    continue;
                }
                // The opposite corner is closer to the box centre than the edge, so this edge is
                // not the leading part of the triangle.
                if (t < sp) continue;
            } else if (sp < 0.0f) {
                if (sp <= -R) {
                    if (t <= -R) return 1;
                    continue;
                }
                if (t > sp) continue;
            }
            const float dep = R - Abs(sp);
            // An edge pair must win by a clear margin, which favours the face contacts tested
            // first. Against a best of 0.12, an overlap of 0.11 loses (0.132) and 0.09 wins
            // (0.108).
            if (1.2f * dep < best) {
                best = dep;
                winner = 4 + 3 * k + ed;
                // Records which of the four box edges along axis k faces the triangle edge. Its k
                // entry stays 0 because the edge spans the whole axis.
                corner[k] = 0.0f;
                const int others[2] = {b, c};
                for (int o = 0; o < 2; ++o) {
                    const int ax = others[o];
                    const bool positive = A[ax] > 0.0f;
                    corner[ax] = (sp > 0.0f) == positive ? e[ax] : -e[ax];
                }
            }
        }
    }
    if (winner < 0) {
        ORVO_PHY_REPORT("intersection_index != -1", "intersection_index Can't Be -1!\n",
                        "OrvoTriangleColUtil::CalcTriBoxCol");
        return 1;
    }
    *depth = best;
    // The depth is already stored at this point, so it can change even when the result is 1.
    if (best < 0.0001f) return 1;
    // The two face routines take pos before normal, while CalcTriBoxEdgeColData takes normal
    // first. The pointers share one type, so a swap would compile.
    if (winner == 0) return CalcTriPlaneBoxPntColData(tri, s, pos, normal);
    if (winner <= 3) return CalcTriVecBoxPlaneColData(tri, s, winner - 1, sigma[winner - 1], pos, normal);
    // Reverses the numbering above: winner 11 gives 7 / 3 = 2 and 7 % 3 = 1, box axis 2 with edge
    // 1.
    const int k = (winner - 4) / 3, ed = (winner - 4) % 3;
    return CalcTriBoxEdgeColData(tri, s, ed, k, corner, normal, pos);
}

// Contact of a box face with the triangle's plane. The box face turned most against the normal is
// clipped to the part behind the plane and within the triangle's sides, and the contact position
// is the average of what remains.
int CalcTriPlaneBoxPntColData(const OrvoTriColData& tri, const OrvoBoxColData& box, OrvoVec3* pos,
                              OrvoVec3* normal) {
    const OrvoVec3& n = tri.normal;
    int k = -1;
    float best = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float c = Abs(Dot(n, box.axis[i]));
        if (c > best) {
            best = c;
            k = i;
        }
    }
    if (k < 0) {
        ORVO_PHY_REPORT("maxdir != -1", "Fatal Error! maxdir should not be -1!\n",
                        "CalcTriPlaneBoxPntColData");
        return 1;
    }
    // Picks the side of the box that looks against the normal.
    const float g = Dot(n, box.axis[k]) >= 0.0f ? -1.0f : 1.0f;
    const OrvoVec3 F = Madd(box.center, box.axis[k], g * box.extent[k]);
    OrvoVec3 quad[4];
    FaceCorners(box, k, F, quad);

    OrvoVec3 bufA[10], bufB[10];
    int count = 4;
    for (int i = 0; i < 4; ++i) bufA[i] = quad[i];
    OrvoVec3* cur = bufA;
    OrvoVec3* next = bufB;
    int errorFlag = 0;
    for (int step = 0; step < 4 && errorFlag == 0; ++step) {
        OrvoVec3 m;
        float d;
        if (step == 0) {
            m = n;
            d = Dot(n, tri.vert[0]);
        } else {
            const OrvoVec3& from = tri.vert[step - 1];
            const OrvoVec3& to = tri.vert[step % 3];
            // Points out of the triangle only if tri.normal agrees with the order of the corners.
            // With the opposite normal, the clip would keep the outside.
            m = Unit(Cross(Sub(to, from), n));
            d = Dot(m, from);
        }
        int outCount;
        ClipPolyByPlane(cur, count, next, &outCount, m, d);
        count = outCount;
        // The buffers trade places after each cut, so cur holds the latest polygon and the older
        // one is reused as output.
        OrvoVec3* tmp = cur;
        cur = next;
        next = tmp;
        // 1 means nothing was behind the plane, and 2 to 4 name the triangle side that removed the
        // last point.
        if (count == 0) errorFlag = step + 1;
    }
    if (errorFlag != 0) {
        if (FILE* f = static_cast<FILE*>(
                OrvoPhy_OpenDiagnosticFile("CalcTriPlaneBoxPntColData_DebugData.txt", "wb"))) {
            std::fprintf(f, "Error Flag: %d\n", errorFlag);
            std::fprintf(f, "BoxData: \n");
            for (int i = 0; i < 3; ++i)
                std::fprintf(f, "Axis%d: %f, %f, %f\n", i, box.axis[i].x, box.axis[i].y, box.axis[i].z);
            std::fprintf(f, "CenterPoint: %f, %f, %f\n", box.center.x, box.center.y, box.center.z);
            std::fprintf(f, "ExtentLength: %f, %f, %f\n", box.extent.x, box.extent.y, box.extent.z);
            std::fprintf(f, "TriangeData\n");
            for (int i = 0; i < 3; ++i)
                std::fprintf(f, "tripnt%d: %f, %f, %f\n", i, tri.vert[i].x, tri.vert[i].y, tri.vert[i].z);
            std::fprintf(f, "trinormal: %f, %f, %f\n", n.x, n.y, n.z);
            std::fprintf(f, "QuadPointData\n");
            for (int i = 0; i < 4; ++i)
                std::fprintf(f, "quadpnt%d: %f, %f, %f\n", i, quad[i].x, quad[i].y, quad[i].z);
            std::fclose(f);
        }
        return 1;
    }
    *pos = Average(cur, count);
    *normal = Neg(n);
    return 2;
}

// Contact of the triangle with one box face, the counterpart of CalcTriPlaneBoxPntColData. sigma
// is the signed extent along axis k, so its sign selects the face. The triangle is clipped to the
// part behind that face and within the four sides around it.
int CalcTriVecBoxPlaneColData(const OrvoTriColData& tri, const OrvoBoxColData& box, int k, float sigma,
                              OrvoVec3* pos, OrvoVec3* normal) {
    const OrvoVec3 F = Madd(box.center, box.axis[k], sigma);
    OrvoVec3 q[4];
    FaceCorners(box, k, F, q);
    const OrvoVec3 m0 = sigma > 0.0f ? box.axis[k] : Neg(box.axis[k]);

    OrvoVec3 bufA[10], bufB[10];
    for (int i = 0; i < 3; ++i) bufA[i] = tri.vert[i];
    int count = 3;
    OrvoVec3* cur = bufA;
    OrvoVec3* next = bufB;
    for (int step = 0; step < 5 && count > 0; ++step) {
        OrvoVec3 m;
        float d;
        if (step == 0) {
            m = m0;
            d = Dot(m0, q[0]);
        } else {
            const OrvoVec3& from = q[step - 1];
            const OrvoVec3& to = q[step % 4];
            // Points out of the box for a right-handed set of axes, and for either sign of sigma,
            // because FaceCorners uses the same corner order on both faces.
            m = Unit(Cross(box.axis[k], Sub(to, from)));
            d = Dot(m, from);
        }
        int outCount;
        ClipPolyByPlane(cur, count, next, &outCount, m, d);
        count = outCount;
        OrvoVec3* tmp = cur;
        cur = next;
        next = tmp;
    }
    if (count == 0) {
        if (FILE* f =
                static_cast<FILE*>(OrvoPhy_OpenDiagnosticFile("CalcTriVecBoxPlaneColData_Debug.txt", "wb"))) {
            std::fprintf(f, "Triangle Data: \n");
            for (int i = 0; i < 3; ++i)
                std::fprintf(f, "TriVec%d: %f, %f, %f\n", i, tri.vert[i].x, tri.vert[i].y, tri.vert[i].z);
            std::fprintf(f, "TriNrm: %f, %f, %f\n", tri.normal.x, tri.normal.y, tri.normal.z);
            std::fprintf(f, "Box Data:\n");
            for (int i = 0; i < 3; ++i)
                std::fprintf(f, "BoxAxis%d: %f, %f, %f\n", i, box.axis[i].x, box.axis[i].y, box.axis[i].z);
            std::fprintf(f, "BoxExtent: %f, %f, %f\n", box.extent.x, box.extent.y, box.extent.z);
            std::fprintf(f, "BoxCenter: %f, %f, %f\n", box.center.x, box.center.y, box.center.z);
            std::fclose(f);
        }
        return 1;
    }
    *pos = Average(cur, count);
    *normal = m0;
    return 2;
}

// Contact between triangle edge e and the box edge parallel to axis k that corner selects. The
// position is halfway between the closest points of the two. The depth is not set here, as
// CalcTriBoxCol has already stored it.
int OrvoTriangleColUtil::CalcTriBoxEdgeColData(const OrvoTriColData& tri, const OrvoBoxColData& box, int e,
                                               int k, const OrvoVec3& corner, OrvoVec3* normal,
                                               OrvoVec3* pos) {
    const OrvoVec3& P = tri.vert[kEdge[e][0]];
    const OrvoVec3 D1 = Sub(tri.vert[kEdge[e][1]], P);
    const int b = kOtherAxes[k][0], c = kOtherAxes[k][1];
    // corner[k] is not used; the start is moved to the negative end of axis k, and D2 then covers
    // the full length of the edge.
    const OrvoVec3 B0 = Madd(Madd(Madd(box.center, box.axis[b], corner[b]), box.axis[c], corner[c]),
                             box.axis[k], -box.extent[k]);
    const OrvoVec3 D2 = Scale(box.axis[k], 2.0f * box.extent[k]);
    float s, t;
    CalcSegSegClosestParams(P, D1, B0, D2, s, t);
    *pos = Scale(Add(Madd(P, D1, s), Madd(B0, D2, t)), 0.5f);
    // The search skips nearly parallel edge pairs, so this cross product has a direction. Its sign
    // depends on the edge order, so it is turned to point away from the box centre.
    OrvoVec3 n = Unit(Cross(D1, D2));
    if (Dot(Sub(B0, box.center), n) < 0.0f) n = Neg(n);
    *normal = n;
    return EdgeCode(e, s);
}
