/*
 * Pins the answers of the collision routines to hand-worked cases, from the point, segment and box
 * distances up to the pairs of shapes. A pair usually has three functions: Test... says whether
 * the shapes overlap, Collide... fills contact records up to a capacity and returns their number,
 * and ...Collide writes one depth, one position and the normals its flags ask for. The normal
 * generally points from the second shape to the first, and for round shapes the position is mostly
 * halfway through the overlap. Exact touching is treated differently from one function to another,
 * so those cases are spelled out. Where no direction is defined, only finite results are required.
 */
#include <cmath>
#include <cstdint>

#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyKernelInline.h"
#include "PhysicsFixture.h"

using namespace phytest;

namespace {

// The suites add nothing to PhysicsTest; they only group the tests under separate names.
class DistanceKernels : public PhysicsTest {};
class PrimitivePairs : public PhysicsTest {};
class BoxPrimitivePairs : public PhysicsTest {};

// False for NaN as well as infinity, which is what dividing by a zero length would leave behind.
bool Finite(const OrvoVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The kernels share the geometry's element-wise helpers but keep the vector's own dot product,
// summed in double: the float sum of the geometry loses the 1 here, and the match's contacts
// rest on the kernels' roundings.
TEST(PhyKernelHelpers, TheDotProductSumsInDoubleWhereTheGeometrySumsInFloat) {
    // Floats near 1e8 are 8 apart, so 1e8 + 1 rounds back to 1e8 and the last term brings the
    // float sum to 0. A double holds the sum exactly.
    const OrvoVec3 a(1e8f, 1.0f, -1e8f), b(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(OrvoPhyKernel::Dot(a, b), 1.0f);
    EXPECT_EQ(OrvoGeom::Dot(a, b), 0.0f);
    // First vector plus the second times the factor: 1 + 0.5, 2 - 0.5, 3 + 1. These values are
    // exact in binary, so plain equality will do.
    const OrvoVec3 m = OrvoPhyKernel::Madd(V(1, 2, 3), V(1, -1, 2), 0.5f);
    EXPECT_EQ(m, V(1.5f, 1.5f, 4.0f));
}

TEST_F(DistanceKernels, PointSegmentTable) {
    struct Case {
        OrvoVec3 p, a, b;
        // t is the place along the segment, held to 0..1, and q the point there. For p = (4, 0, 0)
        // the projection gives 8 / 4 = 2, which is cut to 1; q is then B and the squared distance
        // 2 * 2 = 4. A zero-length segment must give t = 0 and not a division by zero.
        float distSq, t;
        OrvoVec3 q;
    } cases[] = {
        {V(-1, 1, 0), V(0, 0, 0), V(2, 0, 0), 2.0f, 0.0f, V(0, 0, 0)},  // before A
        {V(0, 3, 0), V(0, 0, 0), V(2, 0, 0), 9.0f, 0.0f, V(0, 0, 0)},   // projects exactly on A
        {V(1, 1, 0), V(0, 0, 0), V(2, 0, 0), 1.0f, 0.5f, V(1, 0, 0)},   // middle
        {V(2, 1, 0), V(0, 0, 0), V(2, 0, 0), 1.0f, 1.0f, V(2, 0, 0)},   // projects exactly on B
        {V(4, 0, 0), V(0, 0, 0), V(2, 0, 0), 4.0f, 1.0f, V(2, 0, 0)},   // past B
        {V(1, 1, 1), V(3, 3, 3), V(3, 3, 3), 12.0f, 0.0f, V(3, 3, 3)},  // zero-length segment
    };
    for (const Case& c : cases) {
        OrvoVec3 q;
        // Starts outside the valid range, so a t that is never written fails the check.
        float t = -1.0f;
        EXPECT_FLOAT_EQ(CalcPntSegDistSq(c.p, c.a, c.b), c.distSq);
        EXPECT_FLOAT_EQ(CalcPntSegClosestParamDistSq(c.p, c.a, c.b, q, t), c.distSq);
        EXPECT_FLOAT_EQ(t, c.t);
        EXPECT_VEC_NEAR(q, c.q.x, c.q.y, c.q.z, 1e-6f);
    }
}

TEST_F(DistanceKernels, SegmentSegmentTable) {
    struct Case {
        OrvoVec3 p0, p1, q0, q1;
        // Squared, so the collinear pair with a gap from 2 to 4 expects 4. The zero-length rows
        // matter because a segment without a direction cannot be divided by its length.
        float distSq;
    } cases[] = {
        {V(-1, 0, 0), V(1, 0, 0), V(0, -1, 0), V(0, 1, 0), 0.0f},  // crossing
        {V(-1, 0, 0), V(1, 0, 0), V(0, 1, -1), V(0, 1, 1), 1.0f},  // skew, one apart
        {V(0, 0, 0), V(2, 0, 0), V(1, 1, 0), V(3, 1, 0), 1.0f},    // parallel side by side
        {V(0, 0, 0), V(2, 0, 0), V(4, 0, 0), V(6, 0, 0), 4.0f},    // collinear, apart
        {V(0, 2, 0), V(0, 2, 0), V(-1, 0, 0), V(1, 0, 0), 4.0f},   // zero-length first
        {V(0, 0, 0), V(1, 0, 0), V(3, 0, 0), V(3, 0, 0), 4.0f},    // zero-length second
        {V(0, 0, 0), V(0, 0, 0), V(0, 0, 0), V(0, 0, 0), 0.0f},    // two points
    };
    for (const Case& c : cases) EXPECT_NEAR(CalcSegSegDistSq(c.p0, c.p1, c.q0, c.q1), c.distSq, 1e-5f);
}

TEST_F(DistanceKernels, ParallelSegmentsTakeTheMiddleOfTheirOverlap) {
    float s, t;
    // The second and fourth arguments are directions, not end points. The segments cover x from 0
    // to 2 and from 1 to 3, so they share 1 to 2 with the middle at 1.5: s = 1.5 / 2 and t = 0.5 /
    // 2.
    CalcSegSegClosestParams(V(0, 0, 0), V(2, 0, 0), V(1, 1, 0), V(2, 0, 0), s, t);
    EXPECT_FLOAT_EQ(s, 0.75f);
    EXPECT_FLOAT_EQ(t, 0.25f);
    // The first end solution already lies at s = 1: it is returned alone.
    CalcSegSegClosestParams(V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(1, 0, 0), s, t);
    EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_FLOAT_EQ(t, 0.0f);
    // Running opposite ways: still the middle of the overlap.
    CalcSegSegClosestParams(V(1, 0, -0.3f), V(2, 0, 0), V(4, 0, 0), V(-4, 0, 0), s, t);
    // Here x runs from 1 to 3 and from 4 down to 0. The shared part is 1 to 3 with its middle at
    // 2, which is halfway along both.
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);
    // Degenerate directions give finite parameters.
    CalcSegSegClosestParams(V(0, 0, 0), V(0, 0, 0), V(1, 1, 0), V(0, 0, 0), s, t);
    EXPECT_TRUE(std::isfinite(s) && std::isfinite(t));

    OrvoVec3 a, b, d;
    // This one takes end points and returns the plain distance, not its square. The difference d
    // is a minus b, hence (0, -2, 0).
    EXPECT_NEAR(CalcSegSegClosestPnts(V(-1, 0, 0), V(1, 0, 0), V(0, 2, -1), V(0, 2, 1), a, b, d), 2.0f,
                1e-5f);
    EXPECT_VEC_NEAR(a, 0, 0, 0, 1e-6f);
    EXPECT_VEC_NEAR(b, 0, 2, 0, 1e-6f);
    EXPECT_VEC_NEAR(d, 0, -2, 0, 1e-6f);
}

// Squared distance of a point to a solid box.
float PointBoxDistSq(const OrvoVec3& p, const OrvoBoxColData& box) {
    // Projects the point on the box's axes and adds up the squares of what sticks out beyond the
    // extents. For a unit box at the origin, (3, 0, 0) sticks out by 2 on one axis and gives 4; a
    // point inside gives 0. It serves as a plain yardstick for the faster functions tested below.
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        OrvoVec3 r(p.x - box.center.x, p.y - box.center.y, p.z - box.center.z);
        const float c = std::fabs(r * box.axis[i]) - box.extent[i];
        if (c > 0.0f) sum += c * c;
    }
    return sum;
}

// Compares two separate segment-to-box functions with the smallest of 2001 sampled distances, so
// that a mistake in either of them shows up against a simple calculation.
TEST_F(DistanceKernels, SegmentBoxAgreesWithSampling) {
    const OrvoBoxColData box = Box(V(0.5f, -0.25f, 1.0f), V(1.0f, 0.5f, 2.0f), 0.6f);
    // A fixed seed makes a failure repeatable.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        // Unsigned arithmetic wraps around by definition, which the generator relies on. Bits 16
        // to 30 give 0 to 32767, scaled to the range -4 to 4.
        seed = seed * 214013u + 2531011u;
        return static_cast<float>((seed >> 16) & 0x7FFF) / 32767.0f * 8.0f - 4.0f;
    };
    for (int n = 0; n < 200; ++n) {
        // C++ leaves the order of these calls open, so which coordinate gets which number may vary
        // with the compiler. The checks hold for any segment and do not depend on it.
        OrvoVec3 p0(next(), next(), next()), p1(next(), next(), next());
        // Every tenth segment runs along z only, where the x and y parts of the direction are 0
        // and cannot be divided by.
        if (n % 10 == 0) p1 = OrvoVec3(p0.x, p0.y, p1.z);  // directions with zero components
        float best = 1e30f;
        for (int k = 0; k <= 2000; ++k) {
            const float t = k / 2000.0f;
            const OrvoVec3 p(p0.x + (p1.x - p0.x) * t, p0.y + (p1.y - p0.y) * t, p0.z + (p1.z - p0.z) * t);
            // Rounding aside, sampling can only overestimate the true minimum. Both ends are among
            // the samples, so an approach at an end is met exactly.
            best = std::fmin(best, PointBoxDistSq(p, box));
        }
        const float walked = CalcSegBoxDistSq(p0, p1, box);
        // The tolerance has a fixed part for small distances and a relative part because squared
        // distances grow large; the index n names the failing segment.
        EXPECT_NEAR(walked, best, 2e-3f + best * 1e-3f) << n;
        OrvoVec3 sp, bp;
        // Also returns the nearest points on the segment and on the box; the distance must agree
        // with the first function, not just with the samples.
        const float pair = DistSqrSegment2Box(p0, p1, box.center, box.axis, box.extent, sp, bp);
        EXPECT_NEAR(pair, walked, 1e-3f + walked * 1e-3f) << n;
        EXPECT_NEAR(PointBoxDistSq(bp, box), 0.0f, 1e-5f) << n;  // the box point lies in the box
    }
}

// Cases where the walk along the segment could go astray. In the corner case the nearest point is
// the middle (1.5, 1.5, 2), which sticks out by 0.5, 0.5 and 1: 0.25 + 0.25 + 1 = 1.5.
TEST_F(DistanceKernels, SegmentBoxSpecialCases) {
    const OrvoBoxColData box = Box(V(0, 0, 0), V(1, 1, 1));
    EXPECT_FLOAT_EQ(CalcSegBoxDistSq(V(-0.5f, 0, 0), V(0.5f, 0.2f, 0), box), 0.0f);  // inside
    EXPECT_NEAR(CalcSegBoxDistSq(V(-5, 2, 0), V(5, 2, 0), box), 1.0f, 1e-6f);        // passes above
    // Parallel to the top face, so a whole stretch is equally near: 3 - 1 = 2, squared 4.
    EXPECT_NEAR(CalcSegBoxDistSq(V(-3, 3, 0), V(3, 3, 0), box), 4.0f, 1e-6f);
    // Passing by a corner: the closest approach lies between the ends.
    EXPECT_NEAR(CalcSegBoxDistSq(V(0, 3, 2), V(3, 0, 2), box), 0.5f + 1.0f, 1e-5f);
    // Both ends coincide, so there is no direction to walk along.
    EXPECT_NEAR(CalcSegBoxDistSq(V(3, 0, 0), V(3, 0, 0), box), 4.0f, 1e-6f);  // a point
    // A box of zero width still ends its walk.
    const OrvoBoxColData flat = Box(V(0, 0, 0), V(1, 0, 1));
    // The segment passes through the box's plane at z = 3, which is 2 beyond the extent: 4 again.
    // With zero extent in y, both faces of that axis are met at the same place.
    EXPECT_NEAR(CalcSegBoxDistSq(V(0, -2, 3), V(0, 2, 3), flat), 4.0f, 1e-5f);
}

TEST_F(PrimitivePairs, SphereSphere) {
    struct Case {
        OrvoVec3 ca;
        float ra;
        OrvoVec3 cb;
        float rb;
        // Strict: centres exactly as far apart as the radii's sum do not count as a hit.
        bool hit;
        // Depth is the sum of the radii less the distance of the centres, 1 + 1 - 1.5 = 0.5 in the
        // second row.
        float depth;
        // The position is midway between the two surfaces along the normal. In the deep row A's
        // surface is at 0.5 and B's at -2 on y, so the middle is -0.75, even though one centre is
        // inside the other sphere.
        OrvoVec3 normal, pos;
    } cases[] = {
        {V(2, 0, 0), 1, V(0, 0, 0), 1, false, 0, V(0, 0, 0), V(0, 0, 0)},              // touching
        {V(1.5f, 0, 0), 1, V(0, 0, 0), 1, true, 0.5f, V(1, 0, 0), V(0.75f, 0, 0)},     // overlap
        {V(0, -0.5f, 0), 1, V(0, 0, 0), 2, true, 2.5f, V(0, -1, 0), V(0, -0.75f, 0)},  // deep
        {V(5, 0, 0), 1, V(0, 0, 0), 1, false, 0, V(0, 0, 0), V(0, 0, 0)},              // apart
    };
    for (const Case& c : cases) {
        const OrvoSphereColData a = Sphere(c.ca, c.ra), b = Sphere(c.cb, c.rb);
        EXPECT_EQ(OrvoCollideUtil::TestSphereSphereCol(a, b), c.hit);
        OrvoContactGeom g;
        ASSERT_EQ(OrvoCollideUtil::CollideSphereSphere(a, b, 1, &g), c.hit ? 1 : 0);
        float depth = -1;
        OrvoVec3 pos, na, nb;
        ASSERT_EQ(OrvoCollideUtil::SphereSphereCollide(a, b, 3, &depth, &pos, &na, &nb), c.hit);
        // Depth, position and normals have no agreed value for a miss.
        if (!c.hit) continue;
        EXPECT_NEAR(g.depth, c.depth, 1e-5f);
        EXPECT_VEC_NEAR(g.normal, c.normal.x, c.normal.y, c.normal.z, 1e-5f);
        EXPECT_VEC_NEAR(g.pos, c.pos.x, c.pos.y, c.pos.z, 1e-5f);
        EXPECT_NEAR(depth, c.depth, 1e-5f);
        EXPECT_VEC_NEAR(pos, c.pos.x, c.pos.y, c.pos.z, 1e-5f);
        EXPECT_VEC_NEAR(na, c.normal.x, c.normal.y, c.normal.z, 1e-5f);
        EXPECT_VEC_NEAR(nb, -c.normal.x, -c.normal.y, -c.normal.z, 1e-5f);
    }
}

// With coinciding centres, or axes that meet, there is no line from one shape to the other to take
// a normal from. The functions must still hit, choose some unit normal and keep NaN out of the
// result.
TEST_F(PrimitivePairs, CoincidentCentresAreReportedAndStayFinite) {
    OrvoContactGeom g;
    ASSERT_EQ(OrvoCollideUtil::CollideSphereSphere(Sphere(V(1, 1, 1), 1), Sphere(V(1, 1, 1), 1), 1, &g), 1);
    EXPECT_TRUE(Reported("Two Sphere Center are superposition"));
    // The distance is 0, so the depth is the full sum of the radii, 1 + 1.
    EXPECT_FLOAT_EQ(g.depth, 2.0f);
    EXPECT_TRUE(Finite(g.normal) && Finite(g.pos));
    // Only the length is fixed; which direction is chosen stays open.
    EXPECT_NEAR(g.normal * g.normal, 1.0f, 1e-5f);

    ASSERT_EQ(
        OrvoCollideUtil::CollideSphereCap(Sphere(V(0, 0, 0), 1), Capsule(V(-1, 0, 0), V(1, 0, 0), 1), 1, &g),
        1);
    EXPECT_TRUE(Reported("Sphere Center And Cap Axis are Superposition!"));
    EXPECT_TRUE(Finite(g.normal) && Finite(g.pos));
    EXPECT_NEAR(g.normal.x, 0.0f, 1e-6f);  // across the axis

    // The heights 0 and 3 differ on purpose: rounds are compared in x and z only, so these centres
    // coincide.
    ASSERT_EQ(OrvoCollideUtil::CollideHorizRoundHorizRound(Round(V(0, 0, 0), 1), Round(V(0, 3, 0), 1), 1, &g),
              1);
    EXPECT_TRUE(Reported("Two Round Center are superposition!"));
    EXPECT_TRUE(Finite(g.normal));
    EXPECT_NEAR(g.normal * g.normal, 1.0f, 1e-5f);

    // Capsule axes that cross: a normal across both of them.
    ASSERT_EQ(OrvoCollideUtil::CollideCapCap(Capsule(V(-1, 0, 0), V(1, 0, 0), 0.5f),
                                             Capsule(V(0, 0, -1), V(0, 0, 1), 0.5f), 1, &g),
              1);
    // The axes run along x and z, so the normal must be along y; its sign stays open.
    EXPECT_NEAR(std::fabs(g.normal.y), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(g.depth, 1.0f);

    float depth;
    OrvoVec3 pos, na, nb;
    // The single-result functions have to cope with the same positions; here nothing is asked
    // beyond a hit and finite values.
    EXPECT_TRUE(OrvoCollideUtil::SphereSphereCollide(Sphere(V(0, 0, 0), 1), Sphere(V(0, 0, 0), 1), 3, &depth,
                                                     &pos, &na, &nb));
    EXPECT_TRUE(Finite(na) && Finite(nb) && Finite(pos));
    EXPECT_TRUE(OrvoCollideUtil::SphereCapCollide(Sphere(V(0, 0, 0), 1), Capsule(V(0, -1, 0), V(0, 1, 0), 1),
                                                  3, &depth, &pos, &na, &nb));
    EXPECT_TRUE(Finite(na) && Finite(nb) && Finite(pos));
}

TEST_F(PrimitivePairs, SphereCapsulePlaneAndSegment) {
    OrvoContactGeom g;
    // Sphere over a capsule lying along x.
    const OrvoCapsuleColData cap = Capsule(V(-1, 0, 0), V(1, 0, 0), 0.5f);
    EXPECT_TRUE(OrvoCollideUtil::TestSphereCapCol(Sphere(V(0, 1, 0), 0.75f), cap));
    EXPECT_FALSE(OrvoCollideUtil::TestSphereCapCol(Sphere(V(0, 1.25f, 0), 0.75f), cap));  // touching
    ASSERT_EQ(OrvoCollideUtil::CollideSphereCap(Sphere(V(0, 1, 0), 0.75f), cap, 1, &g), 1);
    // The centre is 1 from the axis and the radii add up to 1.25, which leaves 0.25. The sphere's
    // lowest point is at 0.25 and the capsule's top at 0.5, so the contact lies at 0.375.
    EXPECT_NEAR(g.depth, 0.25f, 1e-5f);
    EXPECT_VEC_NEAR(g.normal, 0, 1, 0, 1e-5f);
    EXPECT_VEC_NEAR(g.pos, 0, 0.375f, 0, 1e-5f);
    float depth;
    // Filled with 9 to show whether a normal was written; flag 2 asks for nb alone.
    OrvoVec3 pos, na(9, 9, 9), nb(9, 9, 9);
    ASSERT_TRUE(OrvoCollideUtil::SphereCapCollide(Sphere(V(0, 1, 0), 0.75f), cap, 2, &depth, &pos, &na, &nb));
    EXPECT_NEAR(depth, 0.25f, 1e-5f);
    EXPECT_VEC_NEAR(pos, 0, 0.375f, 0, 1e-5f);
    EXPECT_VEC_NEAR(na, 9, 9, 9, 0);  // flag bit 1 not set
    EXPECT_VEC_NEAR(nb, 0, -1, 0, 1e-5f);

    // Sphere and plane y = 0: resting, touching and wholly behind.
    const OrvoPlaneColData floor = Plane(V(0, 1, 0), 0);
    ASSERT_EQ(OrvoCollideUtil::CollideSpherePlane(Sphere(V(0, 0.5f, 0), 1), floor, 1, &g), 1);
    EXPECT_FLOAT_EQ(g.depth, 0.5f);
    // Halfway between the sphere's lowest point at -0.5 and the plane at 0.
    EXPECT_VEC_NEAR(g.pos, 0, -0.25f, 0, 1e-6f);
    EXPECT_VEC_NEAR(g.normal, 0, 1, 0, 0);
    EXPECT_FALSE(OrvoCollideUtil::TestSpherePlaneCol(Sphere(V(0, 1, 0), 1), floor));
    EXPECT_EQ(OrvoCollideUtil::CollideSpherePlane(Sphere(V(0, 1, 0), 1), floor, 1, &g), 0);
    // The plane counts as solid on its back side, so a sphere wholly behind it still hits: radius
    // 1 plus 3 behind gives 4.
    ASSERT_EQ(OrvoCollideUtil::CollideSpherePlane(Sphere(V(0, -3, 0), 1), floor, 1, &g), 1);
    EXPECT_FLOAT_EQ(g.depth, 4.0f);

    // Sphere whose centre lies on a segment: the contact is the centre.
    const OrvoSegColData seg = Seg(V(-1, 0, 0), V(1, 0, 0));
    EXPECT_TRUE(OrvoCollideUtil::TestSphereSegCol(Sphere(V(0.25f, 0, 0), 0.5f), seg));
    ASSERT_EQ(OrvoCollideUtil::CollideSphereSeg(Sphere(V(0.25f, 0, 0), 0.5f), seg, 1, &g), 1);
    EXPECT_VEC_NEAR(g.pos, 0.25f, 0, 0, 0);
    // At exactly one radius from the segment there is no contact.
    EXPECT_EQ(OrvoCollideUtil::CollideSphereSeg(Sphere(V(0, 0.5f, 0), 0.5f), seg, 1, &g), 0);
}

TEST_F(PrimitivePairs, CapsulePairs) {
    OrvoContactGeom g;
    const OrvoCapsuleColData a = Capsule(V(-1, 0, 0), V(1, 0, 0), 0.5f);
    const OrvoCapsuleColData b = Capsule(V(0, 0.8f, -1), V(0, 0.8f, 1), 0.5f);
    EXPECT_TRUE(OrvoCollideUtil::TestCapCapCol(a, b));
    ASSERT_EQ(OrvoCollideUtil::CollideCapCap(a, b, 1, &g), 1);
    // The axes are 0.8 apart and the radii add up to 1. B lies above A, so the normal, which
    // points from B to A, goes down.
    EXPECT_NEAR(g.depth, 0.2f, 1e-5f);
    EXPECT_VEC_NEAR(g.normal, 0, -1, 0, 1e-5f);
    EXPECT_VEC_NEAR(g.pos, 0, 0.4f, 0, 1e-5f);
    EXPECT_FALSE(OrvoCollideUtil::TestCapCapCol(a, Capsule(V(0, 1, -1), V(0, 1, 1), 0.5f)));  // touching

    // Capsule against the plane y = 0: parallel (middle of the axis) and tilted (deeper end).
    const OrvoPlaneColData floor = Plane(V(0, 1, 0), 0);
    ASSERT_EQ(OrvoCollideUtil::CollideCapPlane(Capsule(V(-1, 0.25f, 0), V(3, 0.25f, 0), 0.5f), floor, 1, &g),
              1);
    EXPECT_FLOAT_EQ(g.depth, 0.25f);
    // The middle of the axis, x = 1, taken down by the radius and then back by half the depth:
    // 0.25 - 0.5 + 0.125.
    EXPECT_VEC_NEAR(g.pos, 1, 0.25f - 0.5f + 0.125f, 0, 1e-6f);
    ASSERT_EQ(OrvoCollideUtil::CollideCapPlane(Capsule(V(0, 2, 0), V(1, -1, 0), 0.5f), floor, 1, &g), 1);
    // The end at y = -1 is the deeper one: 1 below the plane plus the radius of 0.5. The contact
    // must therefore sit at that end's x, not in the middle.
    EXPECT_FLOAT_EQ(g.depth, 1.5f);
    EXPECT_NEAR(g.pos.x, 1.0f, 1e-6f);
    float depth;
    OrvoVec3 pos, na, nb;
    ASSERT_TRUE(OrvoCollideUtil::CapPlaneCollide(Capsule(V(0, 2, 0), V(1, -1, 0), 0.5f), floor, 3, &depth,
                                                 &pos, &na, &nb));
    EXPECT_VEC_NEAR(nb, 0, -1, 0, 0);
    EXPECT_FALSE(
        OrvoCollideUtil::TestCapPlaneCol(Capsule(V(0, 0.5f, 0), V(1, 2, 0), 0.5f), floor));  // touching

    // Capsule and segment: the contact is the closest point on the segment.
    ASSERT_EQ(OrvoCollideUtil::CollideCapSeg(a, Seg(V(0.5f, 0.3f, -1), V(0.5f, 0.3f, 1)), 1, &g), 1);
    // Only the segment's nearest point counts here; it is not moved halfway into the overlap as it
    // is between two capsules.
    EXPECT_VEC_NEAR(g.pos, 0.5f, 0.3f, 0, 1e-5f);
    EXPECT_EQ(OrvoCollideUtil::CollideCapSeg(a, Seg(V(0.5f, 0.6f, -1), V(0.5f, 0.6f, 1)), 1, &g), 0);
}

// The plane is y = 1, not the floor at 0 used elsewhere, so a lost plane offset shows. Unlike the
// spheres, a segment that only reaches the plane with one end is a hit.
TEST_F(PrimitivePairs, PlaneSegmentCrossing) {
    const OrvoPlaneColData floor = Plane(V(0, 1, 0), 1);
    struct Case {
        OrvoVec3 a, b;
        bool hit;
        // Found by the share of the way to the plane: from y = 3 to -1 it is (3 - 1) / 4 = 0.5,
        // which gives (1, 1, 0). A segment lying in the plane has no such share, so its middle is
        // expected.
        OrvoVec3 pos;
    } cases[] = {
        {V(0, 3, 0), V(2, -1, 0), true, V(1, 1, 0)},   // crossing
        {V(0, 1, 0), V(0, 5, 0), true, V(0, 1, 0)},    // an end on the plane (t = 0)
        {V(0, 5, 0), V(3, 1, 0), true, V(3, 1, 0)},    // t = 1
        {V(0, 0, 0), V(0, -5, 0), false, V(0, 0, 0)},  // wholly behind
        {V(0, 2, 0), V(0, 5, 0), false, V(0, 0, 0)},   // wholly in front
        {V(0, 1, 0), V(4, 1, 0), true, V(2, 1, 0)},    // lying in the plane: its middle
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrvoCollideUtil::TestPlaneSegCol(floor, Seg(c.a, c.b)), c.hit);
        OrvoContactGeom g;
        ASSERT_EQ(OrvoCollideUtil::CollidePlaneSeg(floor, Seg(c.a, c.b), 1, &g), c.hit ? 1 : 0);
        if (c.hit) EXPECT_VEC_NEAR(g.pos, c.pos.x, c.pos.y, c.pos.z, 1e-6f);
    }
}

TEST_F(PrimitivePairs, HorizontalRoundsIgnoreHeight) {
    OrvoContactGeom g;
    // Touching rounds overlap with depth 0.
    EXPECT_TRUE(OrvoCollideUtil::TestHorizRoundHorizRoundCol(Round(V(2, 0, 0), 1), Round(V(0, 0, 0), 1)));
    ASSERT_EQ(OrvoCollideUtil::CollideHorizRoundHorizRound(Round(V(2, 0, 0), 1), Round(V(0, 0, 0), 1), 1, &g),
              1);
    EXPECT_NEAR(g.depth, 0.0f, 1e-6f);
    // Different heights: as if level; the normal is horizontal and the position at B's height.
    ASSERT_EQ(
        OrvoCollideUtil::CollideHorizRoundHorizRound(Round(V(0, 5, 1.5f), 1), Round(V(0, -2, 0), 1), 1, &g),
        1);
    EXPECT_NEAR(g.depth, 0.5f, 1e-5f);
    // The y difference of 7 plays no part: only 1.5 in z counts, so the depth is 2 - 1.5 and the
    // normal has no vertical part.
    EXPECT_VEC_NEAR(g.normal, 0, 0, 1, 1e-5f);
    EXPECT_VEC_NEAR(g.pos, 0, -2, 0.75f, 1e-5f);
    EXPECT_FALSE(OrvoCollideUtil::TestHorizRoundHorizRoundCol(Round(V(2.1f, 0, 0), 1), Round(V(0, 0, 0), 1)));
}

TEST_F(PrimitivePairs, SingleContactWritesOnlyTheAskedNormals) {
    float depth = -1;
    // The value 7 marks a normal that was not written. Flags 0 must leave both alone while the
    // depth is still filled in, and flag 1 must change na only.
    OrvoVec3 pos, na(7, 7, 7), nb(7, 7, 7);
    ASSERT_TRUE(OrvoCollideUtil::SpherePlaneCollide(Sphere(V(0, 0.5f, 0), 1), Plane(V(0, 1, 0), 0), 0, &depth,
                                                    &pos, &na, &nb));
    EXPECT_FLOAT_EQ(depth, 0.5f);
    EXPECT_VEC_NEAR(na, 7, 7, 7, 0);
    EXPECT_VEC_NEAR(nb, 7, 7, 7, 0);
    ASSERT_TRUE(OrvoCollideUtil::CapCapCollide(Capsule(V(-1, 0, 0), V(1, 0, 0), 0.5f),
                                               Capsule(V(0, 0.8f, -1), V(0, 0.8f, 1), 0.5f), 1, &depth, &pos,
                                               &na, &nb));
    EXPECT_VEC_NEAR(na, 0, -1, 0, 1e-5f);
    EXPECT_VEC_NEAR(nb, 7, 7, 7, 0);
}

// Box turned about z by the angle.
OrvoBoxColData RollBox(OrvoVec3 c, OrvoVec3 h, float roll) {
    // A positive angle turns the x axis towards y. The third axis stays as Box sets it, along z
    // for a box that is not turned.
    OrvoBoxColData b = Box(c, h);
    const float cs = std::cos(roll), sn = std::sin(roll);
    b.axis[0] = V(cs, sn, 0);
    b.axis[1] = V(-sn, cs, 0);
    return b;
}

TEST_F(BoxPrimitivePairs, BoxOnPlane) {
    const OrvoPlaneColData floor = Plane(V(0, 1, 0), 0);
    OrvoContactGeom g[4];
    // Resting flat, a little below: the four corners of the bottom face in corner order.
    const OrvoBoxColData flat = Box(V(0, 0.9f, 0), V(1, 1, 1));
    // The centre is at 0.9 with a half height of 1, so the bottom corners are 0.1 below the plane.
    // The order of the corners is part of the expectation.
    ASSERT_EQ(OrvoCollideUtil::CollideBoxPlane(flat, floor, 4, g), 4);
    const OrvoVec3 corners[4] = {V(-1, -0.1f, -1), V(1, -0.1f, -1), V(1, -0.1f, 1), V(-1, -0.1f, 1)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_VEC_NEAR(g[i].pos, corners[i].x, corners[i].y, corners[i].z, 1e-6f);
        EXPECT_NEAR(g[i].depth, 0.1f, 1e-6f);
        EXPECT_VEC_NEAR(g[i].normal, 0, 1, 0, 0);
    }
    ASSERT_EQ(OrvoCollideUtil::CollideBoxPlane(flat, floor, 1, g), 1);
    // All four corners are equally deep, so a capacity of one keeps the first of them.
    EXPECT_VEC_NEAR(g[0].pos, -1, -0.1f, -1, 1e-6f);
    // Tilted a little: the deepest corner comes first when the capacity is short.
    const OrvoBoxColData tilted = RollBox(V(0, 0.9f, 0), V(1, 1, 1), 0.05f);
    ASSERT_EQ(OrvoCollideUtil::CollideBoxPlane(tilted, floor, 1, g), 1);
    // The positive roll lowers the side with negative x, so the one contact that is kept must come
    // from there.
    EXPECT_LT(g[0].pos.x, 0.0f);

    // On an edge: two contacts; on a corner: one.
    const OrvoBoxColData edge = RollBox(V(0, std::sqrt(2.0f) - 0.1f, 0), V(1, 1, 1), 0.7853982f);
    // Turned by 45 degrees the lowest edge is sqrt(2) below the centre, which puts its two corners
    // 0.1 under the plane; the others stay above it.
    EXPECT_EQ(OrvoCollideUtil::CollideBoxPlane(edge, floor, 4, g), 2);
    OrvoBoxColData corner = edge;
    // Giving each axis the same y part, 1 / sqrt(3), stands the box on a corner with its diagonal
    // upright. That corner is sqrt(3) below the centre, so it alone is 0.1 under the plane.
    const float k = 1.0f / std::sqrt(3.0f);
    corner.axis[0] = V(0.7071068f, k, -0.4082483f);
    corner.axis[1] = V(0, k, 0.8164966f);
    corner.axis[2] = V(-0.7071068f, k, -0.4082483f);
    corner.center = V(0, std::sqrt(3.0f) - 0.1f, 0);
    EXPECT_EQ(OrvoCollideUtil::CollideBoxPlane(corner, floor, 4, g), 1);

    // Exactly touching.
    const OrvoBoxColData touching = Box(V(0, 1, 0), V(1, 1, 1));
    // Resting exactly on the plane counts as a hit for the test alone; the other two find nothing.
    EXPECT_TRUE(OrvoCollideUtil::TestBoxPlaneCol(touching, floor));
    EXPECT_EQ(OrvoCollideUtil::CollideBoxPlane(touching, floor, 4, g), 0);
    float depth;
    OrvoVec3 pos, na, nb;
    EXPECT_FALSE(OrvoCollideUtil::BoxPlaneCollide(touching, floor, 3, &depth, &pos, &na, &nb));
    // A face parallel to the plane gives the centre of that face.
    ASSERT_TRUE(OrvoCollideUtil::BoxPlaneCollide(flat, floor, 3, &depth, &pos, &na, &nb));
    EXPECT_NEAR(depth, 0.1f, 1e-6f);
    // The point stays on the box's face at -0.1; it is not moved halfway back to the plane.
    EXPECT_VEC_NEAR(pos, 0, -0.1f, 0, 1e-6f);
    EXPECT_VEC_NEAR(na, 0, 1, 0, 0);
    EXPECT_VEC_NEAR(nb, 0, -1, 0, 0);
}

TEST_F(BoxPrimitivePairs, SphereAndBox) {
    const OrvoBoxColData box = Box(V(0, 0, 0), V(1, 1, 1));
    OrvoContactGeom g;
    float depth;
    OrvoVec3 pos, na, nb;
    // Near a face.
    ASSERT_EQ(OrvoCollideUtil::CollideSphereBox(Sphere(V(1.4f, 0, 0), 0.5f), box, 1, &g), 1);
    // The sphere reaches in to x = 0.9 and the face is at 1: depth 0.1, with the contact halfway
    // at 0.95.
    EXPECT_NEAR(g.depth, 0.1f, 1e-5f);
    EXPECT_VEC_NEAR(g.normal, 1, 0, 0, 1e-5f);
    EXPECT_VEC_NEAR(g.pos, 0.95f, 0, 0, 1e-5f);
    // Near a corner.
    ASSERT_EQ(OrvoCollideUtil::CollideSphereBox(Sphere(V(1.3f, 1.3f, 1.3f), 0.6f), box, 1, &g), 1);
    const float k = 1.0f / std::sqrt(3.0f);
    EXPECT_VEC_NEAR(g.normal, k, k, k, 1e-5f);
    // The centre is 0.3 from the corner on each axis, a distance of sqrt(3 * 0.09) = sqrt(0.27),
    // about 0.52.
    EXPECT_NEAR(g.depth, 0.6f - std::sqrt(0.27f), 1e-5f);
    ASSERT_TRUE(
        OrvoCollideUtil::SphereBoxCollide(Sphere(V(1.3f, 1.3f, 1.3f), 0.6f), box, 3, &depth, &pos, &na, &nb));
    EXPECT_VEC_NEAR(na, k, k, k, 1e-5f);
    EXPECT_NEAR(depth, 0.6f - std::sqrt(0.27f), 1e-5f);
    // Over an edge.
    ASSERT_TRUE(
        OrvoCollideUtil::SphereBoxCollide(Sphere(V(1.3f, 1.4f, 0), 0.6f), box, 3, &depth, &pos, &na, &nb));
    EXPECT_NEAR(depth, 0.1f, 1e-5f);
    // The offset from the edge is (0.3, 0.4) with length 0.5, so the normal is (0.6, 0.8) and the
    // depth 0.6 - 0.5.
    EXPECT_VEC_NEAR(na, 0.6f, 0.8f, 0, 1e-5f);
    // Exactly touching a face: no overlap for the test and contacts, depth 0 for the result.
    EXPECT_FALSE(OrvoCollideUtil::TestSphereBoxCol(Sphere(V(1.5f, 0, 0), 0.5f), box));
    // The functions differ at the limit: test and contact list say no, while the single result
    // below says yes with depth 0. A caller cannot swap one for the other here.
    EXPECT_EQ(OrvoCollideUtil::CollideSphereBox(Sphere(V(1.5f, 0, 0), 0.5f), box, 1, &g), 0);
    ASSERT_TRUE(
        OrvoCollideUtil::SphereBoxCollide(Sphere(V(1.5f, 0, 0), 0.5f), box, 3, &depth, &pos, &na, &nb));
    EXPECT_FLOAT_EQ(depth, 0.0f);
    // Centre inside: no contact, but a result through the face of axis 0.
    EXPECT_TRUE(OrvoCollideUtil::TestSphereBoxCol(Sphere(V(0.5f, 0, 0), 0.3f), box));
    EXPECT_EQ(OrvoCollideUtil::CollideSphereBox(Sphere(V(0.5f, 0, 0), 0.3f), box, 1, &g), 0);
    ASSERT_TRUE(
        OrvoCollideUtil::SphereBoxCollide(Sphere(V(0.5f, 0, 0), 0.3f), box, 3, &depth, &pos, &na, &nb));
    // The way out of the nearest face is 1 - 0.5, plus the radius of 0.3. The position is halfway
    // between the sphere's far side at 0.2 and the face at 1, which is 0.6.
    EXPECT_NEAR(depth, 0.8f, 1e-6f);
    EXPECT_VEC_NEAR(na, 1, 0, 0, 0);
    EXPECT_VEC_NEAR(pos, 0.6f, 0, 0, 1e-6f);
}

TEST_F(BoxPrimitivePairs, SegmentThroughBox) {
    const OrvoBoxColData box = Box(V(0, 0, 0), V(1, 1, 1));
    // The box is the first shape, so where the segment enters from outside the normal follows the
    // segment and pushes the box ahead of it, not out towards the segment's start. The rows
    // starting inside fix which point and normal stand in when there is no entry point.
    struct Case {
        OrvoVec3 a, b;
        bool hit;
        OrvoVec3 pos, normal;
    } cases[] = {
        {V(-3, 0, 0), V(3, 0, 0), true, V(-1, 0, 0), V(1, 0, 0)},          // entry point
        {V(0, 3, 0), V(0, -3, 0), true, V(0, 1, 0), V(0, -1, 0)},          // entry from above
        {V(0, 0, 0), V(3, 0, 0), true, V(1, 0, 0), V(1, 0, 0)},            // starts inside: exit point
        {V(-0.5f, 0, 0), V(0.5f, 0, 0), true, V(0, 0, 0), V(1, 0, 0)},     // wholly inside: middle
        {V(-3, 2, 0), V(3, 2, 0), false, V(0, 0, 0), V(0, 0, 0)},          // passes above
        {V(0.9f, 0, 0), V(0.9f, 0, 0), true, V(0.9f, 0, 0), V(-1, 0, 0)},  // a point inside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrvoCollideUtil::TestBoxSegCol(box, Seg(c.a, c.b)), c.hit);
        OrvoContactGeom g;
        ASSERT_EQ(OrvoCollideUtil::CollideBoxSeg(box, Seg(c.a, c.b), 1, &g), c.hit ? 1 : 0);
        // Misses stop here; for hits only position and normal are fixed, and the depth is not
        // compared.
        if (!c.hit) continue;
        EXPECT_VEC_NEAR(g.pos, c.pos.x, c.pos.y, c.pos.z, 1e-6f);
        EXPECT_VEC_NEAR(g.normal, c.normal.x, c.normal.y, c.normal.z, 1e-6f);
    }
}

TEST_F(BoxPrimitivePairs, CapsuleAndBox) {
    const OrvoBoxColData box = Box(V(0, 0, 0), V(1, 1, 1));
    OrvoContactGeom g;
    // Pointing at the top face and stopping short: the far end is the closest point.
    const OrvoCapsuleColData cap = Capsule(V(0, 3, 0), V(0, 1.2f, 0), 0.5f);
    EXPECT_TRUE(OrvoCollideUtil::TestCapBoxCol(cap, box));
    ASSERT_EQ(OrvoCollideUtil::CollideCapBox(cap, box, 1, &g), 1);
    // The capsule's tip is at 1.2 - 0.5 = 0.7, which is 0.3 below the top face at 1, and the
    // contact is halfway at 0.85.
    EXPECT_NEAR(g.depth, 0.3f, 1e-5f);
    EXPECT_VEC_NEAR(g.normal, 0, 1, 0, 1e-5f);
    EXPECT_VEC_NEAR(g.pos, 0, 0.85f, 0, 1e-5f);
    float depth;
    OrvoVec3 pos, na, nb;
    ASSERT_TRUE(OrvoCollideUtil::CapBoxCollide(cap, box, 3, &depth, &pos, &na, &nb));
    EXPECT_NEAR(depth, 0.3f, 1e-5f);
    EXPECT_VEC_NEAR(na, 0, 1, 0, 1e-5f);
    EXPECT_VEC_NEAR(nb, 0, -1, 0, 1e-5f);
    EXPECT_FALSE(OrvoCollideUtil::TestCapBoxCol(Capsule(V(0, 3, 0), V(0, 1.5f, 0), 0.5f), box));  // touching

    // An axis through the box is reported and still pushed out through a face.
    const OrvoCapsuleColData through = Capsule(V(0.8f, -3, 0), V(0.8f, 3, 0), 0.5f);
    // With the axis inside the box the distance is 0 and gives no normal, so a face has to be
    // chosen.
    ASSERT_EQ(OrvoCollideUtil::CollideCapBox(through, box, 1, &g), 1);
    EXPECT_TRUE(Reported("Capsule is In the Box!"));
    EXPECT_VEC_NEAR(g.normal, 1, 0, 0, 1e-6f);
    // The +x face is the nearest way out: 1 - 0.8 to bring the axis to the face plus the radius of
    // 0.5. Leaving along z would take 1.5.
    EXPECT_NEAR(g.depth, 0.7f, 1e-5f);
    ASSERT_TRUE(OrvoCollideUtil::CapBoxCollide(through, box, 3, &depth, &pos, &na, &nb));
    EXPECT_VEC_NEAR(na, 1, 0, 0, 1e-6f);
    EXPECT_TRUE(Finite(pos));
}

}  // namespace
