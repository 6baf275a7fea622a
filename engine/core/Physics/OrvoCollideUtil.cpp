/*
 * Computes closest points and contacts between spheres, capsules, boxes, planes, segments and
 * horizontal rounds. Point-segment, segment-segment and segment-box distance routines do the
 * geometry, and the pair functions reduce their shapes to them by comparing the distance with the
 * radii. Test functions answer yes or no, Collide functions fill an array of contacts and return
 * how many, and functions ending in Collide write a single contact through optional pointers.
 * Where a normal is given for a pair of solids it points from the second shape to the first.
 * Planes are the points whose dot product with the normal equals d, and solids are tested against
 * the half space below. No state is kept between calls.
 */
#include "Physics/OrvoCollideUtil.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Physics/OrvoPhyKernelInline.h"

using namespace OrvoPhyKernel;

namespace {

// An absolute threshold, applied to squared lengths, to products of them and to numerators, so its
// effect depends on the scale of the segments.
const float kParallelEpsilon = 1e-8f;
const int kOtherAxes[3][2] = {{1, 2}, {2, 0}, {0, 1}};
const float kCornerSigns[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};

// numerator / denominator, taken as 0 when the numerator is below the threshold or the
// denominator is zero (which only degenerate segments reach).
float GuardedRatio(float numerator, float denominator) {
    // A tiny numerator yields exactly 0 whatever the denominator, which snaps rounding noise to
    // the segment's start.
    if (Abs(numerator) < kParallelEpsilon || denominator == 0.0f) return 0.0f;
    return numerator / denominator;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Point and segment distances

void CalcPntSegClosestParam(const OrvoVec3& p, const OrvoVec3& a, const OrvoVec3& b, OrvoVec3& closest,
                            float& t) {
    const OrvoVec3 e = Sub(b, a);
    // k is the projection of p on the segment, scaled by its squared length. Comparing it with 0
    // and ee settles both ends without dividing, and a zero-length segment leaves through the
    // first branch with k = 0.
    const float k = Dot(Sub(p, a), e);
    if (k <= 0.0f) {
        closest = a;
        t = 0.0f;
        return;
    }
    const float ee = LenSq(e);
    if (k >= ee) {
        closest = b;
        t = 1.0f;
        return;
    }
    // For a segment from 0 to (4, 0, 0) and p = (1, 2, 0), k = 4 and ee = 16, so t = 0.25 and the
    // closest point is (1, 0, 0).
    t = k / ee;
    closest = Madd(a, e, t);
}

// Follows the branches of CalcPntSegClosestParam but works relative to a, so the closest point
// itself is not formed.
float CalcPntSegDistSq(const OrvoVec3& p, const OrvoVec3& a, const OrvoVec3& b) {
    const OrvoVec3 e = Sub(b, a);
    const OrvoVec3 pa = Sub(p, a);
    const float k = Dot(pa, e);
    if (k <= 0.0f) return LenSq(pa);
    const float ee = LenSq(e);
    if (k >= ee) return LenSq(Sub(p, b));
    return LenSq(Madd(pa, e, -(k / ee)));
}

float CalcPntSegClosestPntDistSq(const OrvoVec3& p, const OrvoVec3& a, const OrvoVec3& b, OrvoVec3& closest) {
    float t;
    CalcPntSegClosestParam(p, a, b, closest, t);
    return LenSq(Sub(p, closest));
}

float CalcPntSegClosestParamDistSq(const OrvoVec3& p, const OrvoVec3& a, const OrvoVec3& b, OrvoVec3& closest,
                                   float& t) {
    CalcPntSegClosestParam(p, a, b, closest, t);
    return LenSq(Sub(p, closest));
}

void CalcPntSegClosestPnt(const OrvoVec3& p, const OrvoVec3& a, const OrvoVec3& b, OrvoVec3& closest) {
    float t;
    CalcPntSegClosestParam(p, a, b, closest, t);
}

namespace {

// Steps 2 to 5 of the segment pair: the clamped parameters from the dot products.
void SegSegParams(float a, float b, float c, float d, float e, float& s, float& t) {
    // With u and v the segment vectors and w the first start less the second, a = u.u, b = u.v, c
    // = v.v, d = u.w and e = v.w. The results s and t are fractions along u and v.
    if (c < kParallelEpsilon) {
        // The second segment is a point: its projection onto the first (the parallel rule
        // below would measure from the first segment's start instead).
        t = 0.0f;
        s = -d >= a ? 1.0f : (-d <= 0.0f ? 0.0f : GuardedRatio(-d, a));
        return;
    }
    // D is the product of the squared lengths and the squared sine between the segments. It
    // vanishes for parallel segments and also when the first segment is a point.
    const float D = a * c - b * b;
    float sN, sD, tN, tD;
    if (D < kParallelEpsilon) {
        // No unique pair exists here, so the start of the first segment is taken and t follows
        // from it; the clamping of t below may still move s.
        sN = 0.0f;
        sD = 1.0f;
        tN = e;
        tD = c;
    } else {
        // Numerators are clamped against their denominators and divided only at the end.
        sD = tD = D;
        sN = b * e - c * d;
        tN = a * e - b * d;
        // When s is clamped to an end, the old t no longer fits. It is solved again for that end:
        // e / c at s = 0 and (e + b) / c at s = 1.
        if (sN < 0.0f) {
            sN = 0.0f;
            tN = e;
            tD = c;
        } else if (sN > sD) {
            sN = sD;
            tN = e + b;
            tD = c;
        }
    }
    // The same happens the other way round: with t held at 0 the best s is -d / a, and with t held
    // at 1 it is (b - d) / a, each clamped to the segment. This must follow the clamping of s,
    // which sets the t tested here.
    if (tN < 0.0f) {
        tN = 0.0f;
        if (-d < 0.0f) {
            sN = 0.0f;
        } else if (-d > a) {
            sN = sD;
        } else {
            sN = -d;
            sD = a;
        }
    } else if (tN > tD) {
        tN = tD;
        if (b - d < 0.0f) {
            sN = 0.0f;
        } else if (b - d > a) {
            sN = sD;
        } else {
            sN = b - d;
            sD = a;
        }
    }
    // sD can be a = 0 when the first segment is a point; GuardedRatio then gives 0.
    s = GuardedRatio(sN, sD);
    t = GuardedRatio(tN, tD);
}

}  // namespace

// For parallel segments many pairs are equally close, and any of them serves because only the
// distance is returned. CalcSegSegClosestParams picks a central pair instead.
float CalcSegSegDistSq(const OrvoVec3& p0, const OrvoVec3& p1, const OrvoVec3& q0, const OrvoVec3& q1) {
    const OrvoVec3 u = Sub(p1, p0), v = Sub(q1, q0), w = Sub(p0, q0);
    float s, t;
    SegSegParams(Dot(u, u), Dot(u, v), Dot(v, v), Dot(u, w), Dot(v, w), s, t);
    return LenSq(Sub(Madd(w, u, s), Scale(v, t)));
}

// Takes each segment as start and direction vector, not as two end points; the directions need not
// be unit length.
void CalcSegSegClosestParams(const OrvoVec3& o1, const OrvoVec3& d1, const OrvoVec3& o2, const OrvoVec3& d2,
                             float& s, float& t) {
    const OrvoVec3 w = Sub(o1, o2);
    const float a = Dot(d1, d1), b = Dot(d1, d2), c = Dot(d2, d2), d = Dot(d1, w), e = Dot(d2, w);
    if (a * c - b * b >= kParallelEpsilon) {
        SegSegParams(a, b, c, d, e, s, t);
        return;
    }
    // Parallel: the middle of the stretch where the two overlap, or the nearest ends. The
    // second segment's ends are projected onto the first, which serves segments running the
    // same way and opposite ways alike.
    if (a < kParallelEpsilon) {
        s = 0.0f;
        t = c > 0.0f ? Clamp01(Dot(Sub(o1, o2), d2) / c) : 0.0f;
        return;
    }
    // Parameters on the first segment of the second one's start and end. Sorting them below makes
    // the direction of the second segment irrelevant.
    const float q0 = -d / a, q1 = (b - d) / a;
    const float lo = Min(q0, q1), hi = Max(q0, q1);
    if (hi < 0.0f) {
        s = 0.0f;
    } else if (lo > 1.0f) {
        s = 1.0f;
    } else {
        // The middle keeps a contact centred on the shared stretch. For (0, 0, 0) to (4, 0, 0) and
        // (2, 1, 0) to (6, 1, 0), q0 = 0.5 and q1 = 1.5, so s = 0.75 and t = 0.25: x = 3 on both.
        s = (Max(lo, 0.0f) + Min(hi, 1.0f)) * 0.5f;
    }
    if (Abs(s) < kParallelEpsilon) s = 0.0f;
    t = c > 0.0f ? Clamp01((e + s * b) / c) : 0.0f;
    if (Abs(t) < kParallelEpsilon) t = 0.0f;
}

// Returns the distance, not its square. The vector diff runs from the second segment to the first,
// which callers scale into a normal; it is zero when the segments meet.
float CalcSegSegClosestPnts(const OrvoVec3& p0, const OrvoVec3& p1, const OrvoVec3& q0, const OrvoVec3& q1,
                            OrvoVec3& onFirst, OrvoVec3& onSecond, OrvoVec3& diff) {
    const OrvoVec3 u = Sub(p1, p0), v = Sub(q1, q0);
    float s, t;
    CalcSegSegClosestParams(p0, u, q0, v, s, t);
    s = Clamp01(s);
    t = Clamp01(t);
    onFirst = Madd(p0, u, s);
    onSecond = Madd(q0, v, t);
    diff = Sub(onFirst, onSecond);
    return OrvoMath::Sqrt(LenSq(diff));
}

// ---------------------------------------------------------------------------------------
// Segment against box: the segment in the box frame, walked through the regions the faces
// cut it into, to the parameter where the squared distance stops falling.

namespace {

// The segment's start s and direction v in the box frame, with axes mirrored so that v is not
// negative; sign records the mirroring. Region is -1 before the slab of an axis, 0 within it and 1
// beyond, as it stood where the walk stopped.
struct SegBoxWalk {
    float s[3], v[3], sign[3];
    int region[3];
    float t;       // parameter of the closest point
    float distSq;  // squared distance there
};

// The parameter at which a coordinate reaches its next face, capped at the segment's end. An axis
// without movement reaches none and gets 1.
float Anchor(float numerator, float v) {
    if (v == 0.0f) return 1.0f;
    const float a = numerator / v;
    return a > 1.0f ? 1.0f : a;
}

void WalkSegBox(const OrvoVec3& p0, const OrvoVec3& p1, const OrvoVec3& center, const OrvoVec3 axes[3],
                const float h[3], SegBoxWalk& w) {
    // The squared distance to the box is convex along the segment and quadratic between face
    // crossings. The walk goes from crossing to crossing until its slope is no longer negative.
    // The box axes must be orthonormal.
    const OrvoVec3 rel = Sub(p0, center), dir = Sub(p1, p0);
    float d[3], anchor[3];
    for (int i = 0; i < 3; ++i) {
        w.s[i] = Dot(rel, axes[i]);
        w.v[i] = Dot(dir, axes[i]);
        w.sign[i] = 1.0f;
        // After mirroring, every coordinate can only grow, so an axis passes its regions in the
        // order -1, 0, 1 and does not turn back.
        if (w.v[i] < 0.0f) {
            w.v[i] = -w.v[i];
            w.s[i] = -w.s[i];
            w.sign[i] = -1.0f;
        }
        if (w.s[i] < -h[i]) {
            w.region[i] = -1;
            // d is the signed offset from the face plane the coordinate is outside of: negative
            // before the slab, zero within it, positive beyond.
            d[i] = w.s[i] + h[i];
            anchor[i] = Anchor(-d[i], w.v[i]);
        } else if (w.s[i] <= h[i]) {
            w.region[i] = 0;
            d[i] = 0.0f;
            anchor[i] = Anchor(h[i] - w.s[i], w.v[i]);
        } else {
            w.region[i] = 1;
            d[i] = w.s[i] - h[i];
            anchor[i] = 1.0f;
        }
    }
    // Half the derivative of the squared distance. Axes within their slab contribute nothing to
    // it.
    auto slope = [&](float t) {
        float g = 0.0f;
        for (int i = 0; i < 3; ++i)
            if (w.region[i] != 0) g += (d[i] + w.v[i] * t) * w.v[i];
        return g;
    };
    auto distAt = [&](float t) {
        float sum = 0.0f;
        for (int i = 0; i < 3; ++i) {
            if (w.region[i] == 0) continue;
            const float e = d[i] + w.v[i] * t;
            sum += e * e;
        }
        return sum;
    };
    float t = 0.0f;
    float g0 = slope(0.0f);
    // The distance does not fall from the start, so the start is closest. This also covers a start
    // inside the box and a segment of zero length.
    if (g0 >= 0.0f) {
        w.t = 0.0f;
        w.distSq = distAt(0.0f);
        return;
    }
    // Each axis changes region at most twice; the bound only guards against bad input.
    for (int step = 0; step < 8; ++step) {
        float tNext = 1.0f;
        // The next crossing strictly after t, or the segment's end if none remains.
        for (int i = 0; i < 3; ++i)
            if (anchor[i] > t && anchor[i] < 1.0f && anchor[i] < tNext) tNext = anchor[i];
        const float gNext = slope(tNext);
        if (gNext >= 0.0f) {
            // The slope is linear within a stretch, so its zero is exact. With half extent 1 and a
            // segment along x from -3 to 5: v = 8, g0 = -16, the crossing is at 0.25 and the slope
            // there is 0, giving t = 0.25, the entry at x = -1.
            const float tStar = t - (tNext - t) * g0 / (gNext - g0);
            w.t = tStar;
            w.distSq = distAt(tStar);
            return;
        }
        if (tNext >= 1.0f) break;
        for (int i = 0; i < 3; ++i) {
            // Exact comparison is right because tNext was copied from one of these anchors;
            // several axes may cross together at an edge or corner.
            if (anchor[i] != tNext) continue;
            if (w.region[i] == -1) {
                w.region[i] = 0;
                d[i] = 0.0f;
                anchor[i] = Anchor(h[i] - w.s[i], w.v[i]);
            }
            // A face pair of zero width is left in the same step.
            if (w.region[i] == 0 && anchor[i] <= tNext) {
                w.region[i] = 1;
                d[i] = w.s[i] - h[i];
                anchor[i] = 1.0f;
            }
        }
        // The slope carries over without recomputing: an axis changing region is on the face
        // plane, where its term is zero on both sides.
        t = tNext;
        g0 = gNext;
    }
    // The distance was still falling at the end of the segment, so the end point is closest.
    w.t = 1.0f;
    w.distSq = distAt(1.0f);
}

// The point of the box closest to the segment point at the walk's parameter.
OrvoVec3 WalkBoxPoint(const SegBoxWalk& w, const OrvoVec3& center, const OrvoVec3 axes[3], const float h[3]) {
    OrvoVec3 q = center;
    for (int i = 0; i < 3; ++i) {
        // Multiplying by sign undoes the mirroring before the coordinate is clamped to the box.
        float c = w.sign[i] * (w.s[i] + w.t * w.v[i]);
        if (c < -h[i]) c = -h[i];
        if (c > h[i]) c = h[i];
        q = Madd(q, axes[i], c);
    }
    return q;
}

}  // namespace

float CalcSegBoxDistSq(const OrvoVec3& p0, const OrvoVec3& p1, const OrvoBoxColData& box) {
    const float h[3] = {box.extent.x, box.extent.y, box.extent.z};
    SegBoxWalk w;
    WalkSegBox(p0, p1, box.center, box.axis, h, w);
    return w.distSq;
}

// Unlike CalcSegBoxDistSq, this measures between the two points it returns, so the distance agrees
// with them.
float DistSqrSegment2Box(const OrvoVec3& p0, const OrvoVec3& p1, const OrvoVec3& center,
                         const OrvoVec3 axes[3], const OrvoVec3& extent, OrvoVec3& segPoint,
                         OrvoVec3& boxPoint) {
    const float h[3] = {extent.x, extent.y, extent.z};
    SegBoxWalk w;
    WalkSegBox(p0, p1, center, axes, h, w);
    // Mirroring leaves no negative v, so this report is raised only for a component that is not a
    // number.
    for (int i = 0; i < 3; ++i) {
        if (!(w.v[i] >= 0.0f))
            ORVO_PHY_REPORT("v[i] >= 0.0f", "v[i] should be positive!\n", "DistSqrSegment2Box");
    }
    segPoint = Madd(p0, Sub(p1, p0), w.t);
    boxPoint = WalkBoxPoint(w, center, axes, h);
    return LenSq(Sub(boxPoint, segPoint));
}

// ---------------------------------------------------------------------------------------
// Primitive pairs

namespace {

void WriteContact(OrvoContactGeom& c, float depth, const OrvoVec3& pos, const OrvoVec3& normal) {
    c.depth = depth;
    c.pos = pos;
    c.normal = normal;
}

// Any output pointer may be null. Bit 1 of flags asks for the normal on A and bit 2 for its
// opposite on B; depth and position do not depend on flags.
void WriteSingle(int flags, float depthValue, const OrvoVec3& posValue, const OrvoVec3& normal, float* depth,
                 OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB) {
    if (depth) *depth = depthValue;
    if (pos) *pos = posValue;
    if ((flags & 1) && normalA) *normalA = normal;
    if ((flags & 2) && normalB) *normalB = Neg(normal);
}

// Direction between two capsule axes whose closest points coincide: across both axes.
OrvoVec3 CrossingAxesNormal(const OrvoVec3& u, const OrvoVec3& v) {
    // Parallel or zero-length axes have no cross product to normalise, so any direction across the
    // first axis is taken.
    const OrvoVec3 c = Cross(u, v);
    if (LenSq(c) != 0.0f) return Unit(c);
    return AnyPerpendicular(u);
}

}  // namespace

// Compares squares to avoid the root. Spheres that just touch are not a hit.
bool OrvoCollideUtil::TestSphereSphereCol(const OrvoSphereColData& a, const OrvoSphereColData& b) {
    const float r = a.radius + b.radius;
    return r * r > LenSq(Sub(a.center, b.center));
}

bool OrvoCollideUtil::TestSphereCapCol(const OrvoSphereColData& a, const OrvoCapsuleColData& b) {
    const float r = a.radius + b.radius;
    return CalcPntSegDistSq(a.center, b.p0, b.p1) < r * r;
}

// The plane bounds a half space: a sphere entirely below it is still a hit, however deep.
bool OrvoCollideUtil::TestSpherePlaneCol(const OrvoSphereColData& a, const OrvoPlaneColData& b) {
    return Dot(b.normal, a.center) - a.radius < b.d;
}

bool OrvoCollideUtil::TestSphereSegCol(const OrvoSphereColData& a, const OrvoSegColData& b) {
    return CalcPntSegDistSq(a.center, b.p0, b.p1) < a.radius * a.radius;
}

bool OrvoCollideUtil::TestCapCapCol(const OrvoCapsuleColData& a, const OrvoCapsuleColData& b) {
    const float r = a.radius + b.radius;
    return CalcSegSegDistSq(a.p0, a.p1, b.p0, b.p1) < r * r;
}

bool OrvoCollideUtil::TestCapPlaneCol(const OrvoCapsuleColData& a, const OrvoPlaneColData& b) {
    // The lowest point of a capsule lies under one of its ends, so testing both end spheres is
    // enough.
    return Dot(b.normal, a.p0) - a.radius < b.d || Dot(b.normal, a.p1) - a.radius < b.d;
}

bool OrvoCollideUtil::TestCapSegCol(const OrvoCapsuleColData& a, const OrvoSegColData& b) {
    return CalcSegSegDistSq(a.p0, a.p1, b.p0, b.p1) < a.radius * a.radius;
}

// Here the plane is a surface, not a half space: a segment wholly on either side misses, while an
// end exactly on the plane counts as a hit.
bool OrvoCollideUtil::TestPlaneSegCol(const OrvoPlaneColData& a, const OrvoSegColData& b) {
    const float sa = Dot(a.normal, b.p0), sb = Dot(a.normal, b.p1);
    if (sa < a.d && sb < a.d) return false;
    if (sa > a.d && sb > a.d) return false;
    return true;
}

// Only x and z are compared, so height plays no part. Rounds that just touch are a hit, unlike
// spheres.
bool OrvoCollideUtil::TestHorizRoundHorizRoundCol(const OrvoHorizRoundColData& a,
                                                  const OrvoHorizRoundColData& b) {
    const float dx = a.center.x - b.center.x, dz = a.center.z - b.center.z;
    const float r = a.radius + b.radius;
    return r * r >= dx * dx + dz * dz;
}

int OrvoCollideUtil::CollideSphereSphere(const OrvoSphereColData& a, const OrvoSphereColData& b, int,
                                         OrvoContactGeom* contacts) {
    const OrvoVec3 delta = Sub(a.center, b.center);
    const float dist = OrvoMath::Sqrt(LenSq(delta));
    if (!(dist > 0.0f))
        ORVO_PHY_REPORT("dist > 0.0f", "Two Sphere Center are superposition",
                        "OrvoCollideUtil::CollideSphereSphere");
    if (dist >= a.radius + b.radius) return 0;
    // Coincident centres have no direction of their own: A is pushed up.
    const OrvoVec3 n = dist > 0.0f ? Scale(delta, 1.0f / dist) : V(0.0f, 1.0f, 0.0f);
    // The position is the middle of the overlap: with both radii 1 and the centres 1.5 apart,
    // depth is 0.5 and the point lies 0.75 from B's centre.
    const float depth = a.radius + b.radius - dist;
    WriteContact(contacts[0], depth, Madd(b.center, n, b.radius - depth * 0.5f), n);
    return 1;
}

int OrvoCollideUtil::CollideSphereCap(const OrvoSphereColData& a, const OrvoCapsuleColData& b, int,
                                      OrvoContactGeom* contacts) {
    OrvoVec3 q;
    // The capsule is treated as a sphere at the axis point nearest to the centre of A.
    CalcPntSegClosestPnt(a.center, b.p0, b.p1, q);
    const OrvoVec3 delta = Sub(a.center, q);
    const float dd = LenSq(delta);
    const float r = b.radius + a.radius;
    if (dd >= r * r) return 0;
    if (!(dd > 0.0f))
        ORVO_PHY_REPORT("dxd>0.0f", "Sphere Center And Cap Axis are Superposition!\n",
                        "OrvoCollideUtil::CollideSphereCap");
    const float dist = OrvoMath::Sqrt(dd);
    // A centre on the axis is pushed out across the axis.
    const OrvoVec3 n = dd > 0.0f ? Scale(delta, 1.0f / dist) : AnyPerpendicular(Sub(b.p1, b.p0));
    const float depth = a.radius + b.radius - dist;
    WriteContact(contacts[0], depth, Madd(a.center, n, -(a.radius - depth * 0.5f)), n);
    return 1;
}

int OrvoCollideUtil::CollideSpherePlane(const OrvoSphereColData& a, const OrvoPlaneColData& b, int,
                                        OrvoContactGeom* contacts) {
    const float s = Dot(b.normal, a.center);
    if (s - a.radius >= b.d) return 0;
    // With radius 1, d = 0 and the centre at height 0.6, depth is 0.4. The position lies 0.8 below
    // the centre, at -0.2, halfway between the plane and the sphere's lowest point.
    const float depth = a.radius + b.d - s;
    WriteContact(contacts[0], depth, Madd(a.center, b.normal, -(a.radius - depth * 0.5f)), b.normal);
    return 1;
}

int OrvoCollideUtil::CollideSphereSeg(const OrvoSphereColData& a, const OrvoSegColData& b, int,
                                      OrvoContactGeom* contacts) {
    OrvoVec3 q;
    CalcPntSegClosestPnt(a.center, b.p0, b.p1, q);
    if (LenSq(Sub(a.center, q)) >= a.radius * a.radius) return 0;
    // Only the position is written: depth and normal of the entry keep whatever they held.
    // CollideCapSeg and CollidePlaneSeg do the same.
    contacts[0].pos = q;
    return 1;
}

namespace {

// The closest points of two capsule axes and the contact between them; false when apart.
bool CapCapContact(const OrvoCapsuleColData& a, const OrvoCapsuleColData& b, float& depth, OrvoVec3& pos,
                   OrvoVec3& normal) {
    OrvoVec3 pa, pb, delta;
    const float dist = CalcSegSegClosestPnts(a.p0, a.p1, b.p0, b.p1, pa, pb, delta);
    if (dist >= a.radius + b.radius) return false;
    // Axes that meet have a zero difference vector, which cannot be normalised, so a direction
    // across both is used.
    normal = dist > 0.0f ? Scale(delta, 1.0f / dist) : CrossingAxesNormal(Sub(a.p1, a.p0), Sub(b.p1, b.p0));
    depth = a.radius + b.radius - dist;
    // Midway between the two surfaces along the normal. With radii 1 and 0.5 and a distance of
    // 1.2, the surfaces lie at -1 and -0.7 from pa and the position at -0.85.
    pos = Madd(pa, normal, (b.radius - a.radius - dist) * 0.5f);
    return true;
}

bool CapPlaneContact(const OrvoCapsuleColData& a, const OrvoPlaneColData& b, float& depth, OrvoVec3& pos) {
    const float sa = Dot(b.normal, a.p0), sb = Dot(b.normal, a.p1);
    OrvoVec3 p;
    float s;
    // The end deeper along the plane normal carries the contact. A capsule exactly level with the
    // plane takes the middle of its axis, so the contact does not favour one end.
    if (sa > sb) {
        p = a.p1;
        s = sb;
    } else if (sa < sb) {
        p = a.p0;
        s = sa;
    } else {
        p = Scale(Add(a.p0, a.p1), 0.5f);
        s = sa;
    }
    if (s - a.radius >= b.d) return false;
    depth = a.radius + b.d - s;
    pos = Madd(p, b.normal, -(a.radius - depth * 0.5f));
    return true;
}

}  // namespace

int OrvoCollideUtil::CollideCapCap(const OrvoCapsuleColData& a, const OrvoCapsuleColData& b, int,
                                   OrvoContactGeom* contacts) {
    float depth;
    OrvoVec3 pos, n;
    if (!CapCapContact(a, b, depth, pos, n)) return 0;
    WriteContact(contacts[0], depth, pos, n);
    return 1;
}

int OrvoCollideUtil::CollideCapPlane(const OrvoCapsuleColData& a, const OrvoPlaneColData& b, int,
                                     OrvoContactGeom* contacts) {
    float depth;
    OrvoVec3 pos;
    if (!CapPlaneContact(a, b, depth, pos)) return 0;
    WriteContact(contacts[0], depth, pos, b.normal);
    return 1;
}

int OrvoCollideUtil::CollideCapSeg(const OrvoCapsuleColData& a, const OrvoSegColData& b, int,
                                   OrvoContactGeom* contacts) {
    OrvoVec3 pa, pb, delta;
    if (CalcSegSegClosestPnts(a.p0, a.p1, b.p0, b.p1, pa, pb, delta) >= a.radius) return 0;
    // The point on the segment, not the one on the capsule axis.
    contacts[0].pos = pb;
    return 1;
}

int OrvoCollideUtil::CollidePlaneSeg(const OrvoPlaneColData& a, const OrvoSegColData& b, int,
                                     OrvoContactGeom* contacts) {
    const float sa = Dot(a.normal, b.p0), sb = Dot(a.normal, b.p1);
    // Ends on the same side rule out a crossing, so t below stays between 0 and 1: distances of -1
    // and 3 around d = 0 give 0.25.
    if ((sa < a.d && sb < a.d) || (sa > a.d && sb > a.d)) return 0;
    // A segment lying in the plane has no single crossing: its middle is taken.
    const float t = sb != sa ? (a.d - sa) / (sb - sa) : 0.5f;
    contacts[0].pos = Madd(b.p0, Sub(b.p1, b.p0), t);
    return 1;
}

int OrvoCollideUtil::CollideHorizRoundHorizRound(const OrvoHorizRoundColData& a,
                                                 const OrvoHorizRoundColData& b, int,
                                                 OrvoContactGeom* contacts) {
    // Dropping y keeps the normal horizontal; the contact takes its height from B's centre.
    const OrvoVec3 delta = V(a.center.x - b.center.x, 0.0f, a.center.z - b.center.z);
    const float dd = LenSq(delta);
    const float r = a.radius + b.radius;
    if (r * r < dd) return 0;
    if (!(dd > 0.0f))
        ORVO_PHY_REPORT("dxd>0.0f", "Two Round Center are superposition!\n",
                        "OrvoCollideUtil::CollideHorizRoundHorizRound");
    // Computed even when dd is 0, but then not used: both uses below test dd first. The product dd
    // * k is the distance itself.
    const float k = OrvoMath::InvSqrt(dd);
    // Rounds on one vertical line are pushed apart along x.
    const OrvoVec3 n = dd > 0.0f ? Scale(delta, k) : V(1.0f, 0.0f, 0.0f);
    const float dist = dd > 0.0f ? dd * k : 0.0f;
    const float depth = r - dist;
    WriteContact(contacts[0], depth, Madd(b.center, n, b.radius - depth * 0.5f), n);
    return 1;
}

bool OrvoCollideUtil::SphereSphereCollide(const OrvoSphereColData& a, const OrvoSphereColData& b, int flags,
                                          float* depth, OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB) {
    const OrvoVec3 delta = Sub(a.center, b.center);
    const float dist = OrvoMath::Sqrt(LenSq(delta));
    if (dist >= a.radius + b.radius) return false;
    const OrvoVec3 n = dist > 0.0f ? Scale(delta, 1.0f / dist) : V(0.0f, 1.0f, 0.0f);
    const float d = a.radius + b.radius - dist;
    // The same middle of the overlap as in CollideSphereSphere, reached from A's centre instead of
    // B's.
    WriteSingle(flags, d, Madd(a.center, n, (b.radius - a.radius - dist) * 0.5f), n, depth, pos, normalA,
                normalB);
    return true;
}

bool OrvoCollideUtil::SphereCapCollide(const OrvoSphereColData& a, const OrvoCapsuleColData& b, int flags,
                                       float* depth, OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB) {
    OrvoVec3 q;
    const float d2 = CalcPntSegClosestPntDistSq(a.center, b.p0, b.p1, q);
    const float r = b.radius + a.radius;
    if (d2 >= r * r) return false;
    const OrvoVec3 toAxis = Sub(q, a.center);
    // v points from the sphere towards the axis.
    const OrvoVec3 v =
        d2 > 0.0f ? Scale(toAxis, OrvoMath::InvSqrt(LenSq(toAxis))) : Neg(AnyPerpendicular(Sub(b.p1, b.p0)));
    const float dist = OrvoMath::Sqrt(d2);
    const float dep = a.radius + b.radius - dist;
    // v leads to the capsule, so its surface is at dist - b.radius from the sphere's centre, and
    // half the depth further is the middle of the overlap. The normal is turned round to point to
    // the sphere.
    WriteSingle(flags, dep, Madd(a.center, v, dist - b.radius + dep * 0.5f), Neg(v), depth, pos, normalA,
                normalB);
    return true;
}

bool OrvoCollideUtil::SpherePlaneCollide(const OrvoSphereColData& a, const OrvoPlaneColData& b, int flags,
                                         float* depth, OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB) {
    OrvoContactGeom c;
    if (CollideSpherePlane(a, b, 1, &c) == 0) return false;
    WriteSingle(flags, c.depth, c.pos, b.normal, depth, pos, normalA, normalB);
    return true;
}

bool OrvoCollideUtil::CapCapCollide(const OrvoCapsuleColData& a, const OrvoCapsuleColData& b, int flags,
                                    float* depth, OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB) {
    float d;
    OrvoVec3 p, n;
    if (!CapCapContact(a, b, d, p, n)) return false;
    WriteSingle(flags, d, p, n, depth, pos, normalA, normalB);
    return true;
}

bool OrvoCollideUtil::CapPlaneCollide(const OrvoCapsuleColData& a, const OrvoPlaneColData& b, int flags,
                                      float* depth, OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB) {
    float d;
    OrvoVec3 p;
    if (!CapPlaneContact(a, b, d, p)) return false;
    WriteSingle(flags, d, p, b.normal, depth, pos, normalA, normalB);
    return true;
}

// ---------------------------------------------------------------------------------------
// Box against sphere, capsule, plane and segment

namespace {

// Coordinates of x in the box frame: inside the box each one lies within plus or minus the extent.
// This relies on orthonormal axes.
void BoxLocal(const OrvoBoxColData& box, const OrvoVec3& x, float p[3]) {
    const OrvoVec3 r = Sub(x, box.center);
    for (int i = 0; i < 3; ++i) p[i] = Dot(r, box.axis[i]);
}

const float* Extents(const OrvoBoxColData& box) {
    return box.extent.ToFloatPtr();
}

// Normal and depth for a point inside a box: out through the nearest face.
void NearestFaceExit(const OrvoBoxColData& box, const OrvoVec3& point, OrvoVec3& normal, float& penetration) {
    float p[3];
    BoxLocal(box, point, p);
    const float* h = Extents(box);
    int best = 0;
    // The gap to the nearer face on each axis; the smallest is the shortest way out. With extents
    // (1, 2, 3) and local point (0.5, -1.8, 0), the gaps are 0.5, 0.2 and 3, so the exit is
    // against axis 1 with penetration 0.2.
    float bestGap = h[0] - Abs(p[0]);
    for (int i = 1; i < 3; ++i) {
        const float gap = h[i] - Abs(p[i]);
        if (gap < bestGap) {
            bestGap = gap;
            best = i;
        }
    }
    normal = p[best] < 0.0f ? Neg(box.axis[best]) : box.axis[best];
    penetration = bestGap;
}

// The stretch of the segment's line inside the box. tIn is negative when the segment starts
// inside, and entryAxis is the axis whose face is crossed last on the way in, or -1 when no axis
// was crossed. Only hit tells whether the segment itself takes part.
struct SlabClip {
    bool hit;
    float tIn, tOut;
    int entryAxis;
    float sign[3];
};

SlabClip ClipSegmentToBox(const OrvoBoxColData& box, const OrvoSegColData& seg) {
    SlabClip c;
    c.hit = false;
    c.tIn = -OrvoMath::ORVO_INFINITY;
    c.tOut = OrvoMath::ORVO_INFINITY;
    c.entryAxis = -1;
    const float* h = Extents(box);
    float s[3], v[3];
    const OrvoVec3 rel = Sub(seg.p0, box.center), dir = Sub(seg.p1, seg.p0);
    for (int i = 0; i < 3; ++i) {
        s[i] = Dot(rel, box.axis[i]);
        v[i] = Dot(dir, box.axis[i]);
        c.sign[i] = 1.0f;
        // Mirrored so that each moving axis enters at minus the extent and leaves at plus the
        // extent.
        if (v[i] < 0.0f) {
            s[i] = -s[i];
            v[i] = -v[i];
            c.sign[i] = -1.0f;
        }
    }
    // Rejects a start past the far face or an end before the near face. It must precede the
    // division loop, which skips axes without movement: for those, this is the only check that
    // they lie within the slab.
    for (int i = 0; i < 3; ++i)
        if (s[i] > h[i] || s[i] + v[i] < -h[i]) return c;
    for (int i = 0; i < 3; ++i) {
        if (v[i] == 0.0f) continue;
        // The box is entered when the last slab is entered and left when the first one is left.
        // With extent 1, s = -3 and v = 4, the values are 0.5 and 1.
        const float enter = (-s[i] - h[i]) / v[i];
        const float leave = (h[i] - s[i]) / v[i];
        if (enter > c.tIn) {
            c.tIn = enter;
            c.entryAxis = i;
        }
        if (leave < c.tOut) c.tOut = leave;
    }
    // The inside stretch must exist and must share some part with the segment's own range, 0 to 1.
    c.hit = c.tIn <= c.tOut && c.tOut >= 0.0f && c.tIn <= 1.0f;
    return c;
}

}  // namespace

bool OrvoCollideUtil::TestSphereBoxCol(const OrvoSphereColData& a, const OrvoBoxColData& b) {
    float p[3];
    BoxLocal(b, a.center, p);
    const float* h = Extents(b);
    float e[3];
    for (int i = 0; i < 3; ++i) {
        // Distance outside the slab of each axis, negative within it. One axis as far away as the
        // radius already rules out a hit.
        e[i] = Abs(p[i]) - h[i];
        if (e[i] >= a.radius) return false;
    }
    const float r2 = a.radius * a.radius;
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (e[i] <= 0.0f) continue;
        sum += e[i] * e[i];
        if (sum >= r2) return false;
    }
    return true;
}

bool OrvoCollideUtil::TestCapBoxCol(const OrvoCapsuleColData& a, const OrvoBoxColData& b) {
    return CalcSegBoxDistSq(a.p0, a.p1, b) < a.radius * a.radius;
}

bool OrvoCollideUtil::TestBoxPlaneCol(const OrvoBoxColData& a, const OrvoPlaneColData& b) {
    const float* h = Extents(a);
    float r = 0.0f;
    // Half the box's size measured along the plane normal. Touching counts as a hit here, whereas
    // CollideBoxPlane gives no contact for it.
    for (int i = 0; i < 3; ++i) r += h[i] * Abs(Dot(b.normal, a.axis[i]));
    return Dot(b.normal, a.center) - r <= b.d;
}

bool OrvoCollideUtil::TestBoxSegCol(const OrvoBoxColData& a, const OrvoSegColData& b) {
    return ClipSegmentToBox(a, b).hit;
}

int OrvoCollideUtil::CollideSphereBox(const OrvoSphereColData& a, const OrvoBoxColData& b, int,
                                      OrvoContactGeom* contacts) {
    float p[3];
    BoxLocal(b, a.center, p);
    const float* h = Extents(b);
    const float r = a.radius;
    float e[3], q[3];
    for (int i = 0; i < 3; ++i) {
        e[i] = Abs(p[i]) - h[i];
        if (r <= e[i]) return 0;
    }
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (e[i] > 0.0f) {
            sum += e[i] * e[i];
            if (r * r <= sum) return 0;
            // Clamping each outside coordinate to its face builds the box point closest to the
            // centre.
            q[i] = p[i] > 0.0f ? h[i] : -h[i];
        } else {
            q[i] = p[i];
        }
    }
    // The sum stays zero when the centre is inside the box or on its surface, and then no contact
    // is returned.
    if (!(sum > 0.0f)) return 0;
    OrvoVec3 closest = b.center;
    for (int i = 0; i < 3; ++i) closest = Madd(closest, b.axis[i], q[i]);
    const float depth = r - OrvoMath::Sqrt(sum);
    const OrvoVec3 out = Sub(a.center, closest);
    const float len = LenSq(out);
    if (len == 0.0f)
        ORVO_PHY_REPORT("len!=0.0f", "Sphere Center & Collide Position are superposition!\n",
                        "OrvoCollideUtil::CollideSphereBox");
    OrvoVec3 n;
    float unused;
    if (len != 0.0f) {
        n = Scale(out, OrvoMath::InvSqrt(len));
    } else {
        NearestFaceExit(b, a.center, n, unused);
    }
    // Half the depth inside the box from its surface, which is the middle of the overlap.
    WriteContact(contacts[0], depth, Madd(closest, n, -depth * 0.5f), n);
    return 1;
}

namespace {

// The capsule axis against the box: false when apart; otherwise depth, position and the
// normal from the box towards the capsule.
bool CapBoxContact(const OrvoCapsuleColData& a, const OrvoBoxColData& b, bool report, float& depth,
                   OrvoVec3& pos, OrvoVec3& normal, OrvoVec3& axisPoint, OrvoVec3& boxPoint) {
    const float* h = Extents(b);
    SegBoxWalk w;
    WalkSegBox(a.p0, a.p1, b.center, b.axis, h, w);
    if (w.distSq >= a.radius * a.radius) return false;
    axisPoint = Madd(a.p0, Sub(a.p1, a.p0), w.t);
    boxPoint = WalkBoxPoint(w, b.center, b.axis, h);
    // The distance gives no direction when the axis meets the box, so normal and depth need
    // another source.
    if (w.distSq == 0.0f) {
        if (report) {
            if (!(w.region[0] || w.region[1] || w.region[2]))
                ORVO_PHY_REPORT("curarea[0]||curarea[1]||curarea[2]", "Capsule is In the Box!\n",
                                "OrvoCollideUtil::CollideCapBox");
            ORVO_PHY_REPORT("d2!=0.0f", "Capsule is In the Box!\n", "OrvoCollideUtil::CollideCapBox");
        }
        // The axis runs through the box: out through the face nearest to the axis point
        // closest to the box centre.
        CalcPntSegClosestPnt(b.center, a.p0, a.p1, axisPoint);
        float penetration;
        NearestFaceExit(b, axisPoint, normal, penetration);
        // The axis has to travel out to the face and then a full radius further: radius 0.5 and
        // penetration 0.2 give 0.7.
        depth = a.radius + penetration;
        pos = axisPoint;
        return true;
    }
    const float dist = OrvoMath::Sqrt(w.distSq);
    depth = a.radius - dist;
    // The distance is above zero here, since zero returned earlier.
    normal = Scale(Sub(axisPoint, boxPoint), 1.0f / dist);
    pos = Madd(boxPoint, normal, -depth * 0.5f);
    return true;
}

}  // namespace

int OrvoCollideUtil::CollideCapBox(const OrvoCapsuleColData& a, const OrvoBoxColData& b, int,
                                   OrvoContactGeom* contacts) {
    float depth;
    OrvoVec3 pos, n, p, q;
    // The axis and box points p and q are not needed for the contact.
    if (!CapBoxContact(a, b, true, depth, pos, n, p, q)) return 0;
    WriteContact(contacts[0], depth, pos, n);
    return 1;
}

int OrvoCollideUtil::CollideBoxPlane(const OrvoBoxColData& a, const OrvoPlaneColData& b, int cmax,
                                     OrvoContactGeom* contacts) {
    const float* h = Extents(a);
    float k[3];
    float r = 0.0f;
    for (int i = 0; i < 3; ++i) {
        k[i] = Dot(b.normal, a.axis[i]);
        r += Abs(k[i] * h[i]);
    }
    if (b.d <= Dot(b.normal, a.center) - r) return 0;
    // Selects the box axis most nearly along the plane normal. It stays -1 when no axis has a
    // component along the normal.
    int m = -1;
    float best = 0.0f;
    if (Abs(k[0]) > 0.0f) {
        m = 0;
        best = Abs(k[0]);
    }
    if (best < Abs(k[1])) {
        m = 1;
        best = Abs(k[1]);
    }
    if (Abs(k[2]) > best) {
        m = 2;
        best = Abs(k[2]);
    }
    if (m == -1) {
        ORVO_PHY_REPORT("maxdir != -1", "Fatal Error! maxdir should not be -1!\n",
                        "OrvoCollideUtil::CollideBoxPlane");
        return 0;
    }
    if (cmax < 1) return 0;
    // Takes the face turned towards the plane, against its normal. The deepest corner of the box
    // belongs to this face, so its four corners are enough for the contacts.
    const float sigma = k[m] >= 0.0f ? -1.0f : 1.0f;
    const OrvoVec3 face = Madd(a.center, a.axis[m], sigma * h[m]);
    const int j = kOtherAxes[m][0], l = kOtherAxes[m][1];
    OrvoVec3 corner[4];
    float depth[4];
    int kept = 0;
    for (int c = 0; c < 4; ++c) {
        const OrvoVec3 p =
            Madd(Madd(face, a.axis[j], kCornerSigns[c][0] * h[j]), a.axis[l], kCornerSigns[c][1] * h[l]);
        // Corners on or above the plane are left out, so a tilted box may give one, two or three
        // contacts.
        const float dep = b.d - Dot(b.normal, p);
        if (dep > 0.0f) {
            corner[kept] = p;
            depth[kept] = dep;
            ++kept;
        }
    }
    // Sorts by falling depth only when there are more corners than room, so that the deepest
    // remain: with cmax 2, depths 0.1, 0.4, 0.2 and 0.3 leave 0.4 and 0.3. Otherwise the contacts
    // keep the corner order.
    if (kept > cmax) {
        for (int i = 0; i < kept; ++i) {
            for (int n = i + 1; n < kept; ++n) {
                if (depth[n] > depth[i]) {
                    const float td = depth[i];
                    depth[i] = depth[n];
                    depth[n] = td;
                    const OrvoVec3 tp = corner[i];
                    corner[i] = corner[n];
                    corner[n] = tp;
                }
            }
        }
        kept = cmax;
    }
    for (int i = 0; i < kept; ++i) WriteContact(contacts[i], depth[i], corner[i], b.normal);
    return kept;
}

int OrvoCollideUtil::CollideBoxSeg(const OrvoBoxColData& a, const OrvoSegColData& b, int,
                                   OrvoContactGeom* contacts) {
    const SlabClip c = ClipSegmentToBox(a, b);
    if (!c.hit) return 0;
    float t;
    // The entry point is preferred. A segment that starts inside gives its exit point, and one
    // wholly inside gives its middle.
    if (c.tIn >= 0.0f) {
        t = c.tIn;
    } else {
        t = c.tOut <= 1.0f ? c.tOut : 0.5f;
    }
    const OrvoVec3 pos = Madd(b.p0, Sub(b.p1, b.p0), t);
    OrvoVec3 n;
    if (c.entryAxis >= 0) {
        // Runs with the segment's travel along the entry axis, so it points into the box.
        n = Scale(a.axis[c.entryAxis], c.sign[c.entryAxis]);
    } else {
        // A zero-length segment inside the box enters through no face: the nearest face's
        // inward normal is taken.
        float penetration;
        NearestFaceExit(a, pos, n, penetration);
        n = Neg(n);
    }
    contacts[0].pos = pos;
    contacts[0].normal = n;
    return 1;
}

bool OrvoCollideUtil::SphereBoxCollide(const OrvoSphereColData& a, const OrvoBoxColData& b, int flags,
                                       float* depth, OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB) {
    float p[3], e[3];
    BoxLocal(b, a.center, p);
    const float* h = Extents(b);
    const float r = a.radius;
    for (int i = 0; i < 3; ++i) {
        e[i] = Abs(p[i]) - h[i];
        // Strict, so a sphere that just touches a face is a hit with depth 0, unlike in
        // CollideSphereBox.
        if (e[i] > r) return false;
    }
    float dist = 0.0f;
    OrvoVec3 v = V(0.0f, 0.0f, 0.0f);
    int face = -1;
    // When the other two coordinates are within the box, the closest feature is a face and the
    // distance is a single coordinate.
    for (int i = 0; i < 3 && face < 0; ++i)
        if (e[kOtherAxes[i][0]] <= 0.0f && e[kOtherAxes[i][1]] <= 0.0f) face = i;
    if (face >= 0) {
        if (!(e[face] <= r))
            ORVO_PHY_REPORT("dist[i]<=s1.radius", "Sphere&Box Collide Error.\n",
                            "OrvoCollideUtil::SphereBoxCollide");
        dist = e[face];
        // v points from the sphere towards the box and is reversed when the normal is written.
        v = p[face] <= 0.0f ? b.axis[face] : Neg(b.axis[face]);
    } else {
        int edge = -1;
        // The one axis still within its slab, if there is one, marks an edge along it. With none
        // the closest feature is a corner and all three axes count.
        for (int i = 0; i < 3 && edge < 0; ++i)
            if (e[i] <= 0.0f) edge = i;
        float sumSq = 0.0f;
        for (int i = 0; i < 3; ++i) {
            if (i == edge) continue;
            if (edge >= 0 && !(e[i] > 0.0f))
                ORVO_PHY_REPORT("dist[g_except[i][0]]>0.0f && dist[g_except[i][1]]>0.0f",
                                "Sphere&Box Collide Error.\n", "OrvoCollideUtil::SphereBoxCollide");
            sumSq += e[i] * e[i];
            // Builds the vector from the centre to the closest box point. Outside distances of 0.6
            // and 0.8 give a distance of 1; with radius 1.2 the depth is 0.2 and the position lies
            // 1.1 from the centre.
            v = Madd(v, b.axis[i], p[i] > 0.0f ? -e[i] : e[i]);
        }
        if (r * r < sumSq) return false;
        dist = OrvoMath::Sqrt(sumSq);
        v = Unit(v);
    }
    const float dep = r - dist;
    WriteSingle(flags, dep, Madd(a.center, v, dist + dep * 0.5f), Neg(v), depth, pos, normalA, normalB);
    return true;
}

bool OrvoCollideUtil::CapBoxCollide(const OrvoCapsuleColData& a, const OrvoBoxColData& b, int flags,
                                    float* depth, OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB) {
    OrvoVec3 p, q;
    // p is on the capsule axis and q on the box. A distance equal to the radius passes the next
    // check and gives depth 0.
    const float d2 = DistSqrSegment2Box(a.p0, a.p1, b.center, b.axis, b.extent, p, q);
    if (d2 > a.radius * a.radius) return false;
    float dep;
    OrvoVec3 n, position;
    if (d2 > 0.0f) {
        const float dist = OrvoMath::Sqrt(d2);
        dep = a.radius - dist;
        n = Scale(Sub(q, p), 1.0f / dist);
        // Midway between the box surface and the capsule surface: with radius 1 and distance 0.6,
        // depth is 0.4 and the point lies 0.8 from the axis.
        position = Madd(p, n, a.radius - dep * 0.5f);
    } else {
        // The axis touches or runs through the box: out through the face nearest to the axis
        // point closest to the box centre.
        CalcPntSegClosestPnt(b.center, a.p0, a.p1, p);
        OrvoVec3 out;
        float penetration;
        NearestFaceExit(b, p, out, penetration);
        // Reversed to match the other branch, where n leads from the capsule to the box; the final
        // call turns it back.
        n = Neg(out);
        dep = a.radius + penetration;
        position = p;
    }
    WriteSingle(flags, dep, position, Neg(n), depth, pos, normalA, normalB);
    return true;
}

bool OrvoCollideUtil::BoxPlaneCollide(const OrvoBoxColData& a, const OrvoPlaneColData& b, int flags,
                                      float* depth, OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB) {
    const float* h = Extents(a);
    const float u = Dot(b.normal, a.center);
    float big = 0.0f, comp[3];
    for (int i = 0; i < 3; ++i) {
        // The signed reach of each half axis along the plane normal. The absolute values add up to
        // the box's half size in that direction.
        comp[i] = Dot(b.normal, a.axis[i]) * h[i];
        big += Abs(comp[i]);
    }
    if (u - big >= b.d) return false;
    OrvoVec3 p = a.center;
    for (int i = 0; i < 3; ++i) {
        // Moves to the deepest corner, against the normal on each axis. An axis almost level with
        // the plane is skipped, so a box lying flat gives the centre of its face and one resting
        // on an edge gives the middle of that edge.
        if (comp[i] < -1e-4f)
            p = Madd(p, a.axis[i], h[i]);
        else if (comp[i] > 1e-4f)
            p = Madd(p, a.axis[i], -h[i]);
    }
    // How far the lowest point of the box, at u - big, lies below the plane.
    WriteSingle(flags, big + b.d - u, p, b.normal, depth, pos, normalA, normalB);
    return true;
}
