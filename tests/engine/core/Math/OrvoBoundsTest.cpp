/*
 * Checks planes, spheres, axis-aligned boxes and oriented boxes against small hand-worked cases,
 * many of them placed exactly on a boundary to fix whether touching counts. Tests share only the
 * constant identity matrix and two helpers, so they can run in any order. Growth methods such as
 * AddPoint are expected to return true when the shape changed and false when it already covered
 * the input. Where rounding could push a point just outside a computed box, the box is first
 * expanded by a small margin.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Math/OrvoAABB.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoOBB.h"
#include "Math/OrvoPlane.h"
#include "Math/OrvoRotation.h"
#include "Math/OrvoSphere.h"

namespace {

class Bounds : public ::testing::Test {};

const OrvoMat3 kIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);

// The first three values are the image of the x axis: at 90 degrees they are about (0, 1, 0). The
// plane and box rotation tests depend on this turning direction.
OrvoMat3 RotZ(float degrees) {
    float a = degrees * OrvoMath::M_DEG2RAD, c = std::cos(a), s = std::sin(a);
    return OrvoMat3(c, s, 0, -s, c, 0, 0, 0, 1);
}

// An eps of 0 demands exact equality. Callers pass it where the result should be copied or set
// outright rather than computed with rounding.
void ExpectVec(const OrvoVec3& v, float x, float y, float z, float eps = 1e-5f) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

// ---- planes ----

TEST_F(Bounds, PlaneDistanceSideAndConstruction) {
    OrvoPlane p(OrvoVec3(0, 0, 1), 5.0f);
    // The fourth element is the negated distance, so a point is on the plane when normal * point +
    // p[3] is 0.
    EXPECT_EQ(p[3], -5.0f);
    EXPECT_EQ(p.Dist(), 5.0f);
    EXPECT_EQ(p.Side(OrvoVec3(0, 0, 5), 0.0f), ORVO_PLANESIDE_ON);
    // The tolerance is inclusive: 5.5 lies exactly 0.5 in front and still counts as on the plane,
    // while 5.6 does not.
    EXPECT_EQ(p.Side(OrvoVec3(0, 0, 5.5f), 0.5f), ORVO_PLANESIDE_ON);
    EXPECT_EQ(p.Side(OrvoVec3(0, 0, 5.6f), 0.5f), ORVO_PLANESIDE_FRONT);
    EXPECT_EQ(p.Side(OrvoVec3(0, 0, 4.0f), 0.5f), ORVO_PLANESIDE_BACK);

    // The four-number constructor stores the last value as it is, whereas the normal-and-distance
    // one negates it.
    OrvoPlane q(0, 0, 1, 7.0f);
    EXPECT_FALSE(q.FromPoints(OrvoVec3(0, 0, 0), OrvoVec3(1, 1, 1), OrvoVec3(2, 2, 2), true));
    EXPECT_EQ(q[3], 7.0f);  // collinear points keep the old constant
    EXPECT_TRUE(q.FromPoints(OrvoVec3(0, 0, 2), OrvoVec3(1, 0, 2), OrvoVec3(0, 1, 2), true));
    // The absolute values leave open which way the normal points, so this does not fix the winding
    // rule.
    EXPECT_NEAR(std::fabs(q.Distance(OrvoVec3(5, 5, 2))), 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(q.Normal().z), 1.0f, 1e-5f);
}

// Types 0 to 2 are the positive axes and 3 to 5 the negative ones, with the zero normal sharing 5.
// Types 6 to 8 have exactly one zero component, x, y or z in turn, and 9 has none. The normals
// need not have unit length.
TEST_F(Bounds, PlaneTypeAndSnapping) {
    struct Case {
        float a, b, c;
        int type;
    } cases[] = {{1, 0, 0, 0}, {0, 2, 0, 1}, {0, 0, 3, 2}, {-1, 0, 0, 3}, {0, -1, 0, 4},
                 {0, 0, 0, 5}, {0, 3, 4, 6}, {1, 0, 1, 7}, {1, 1, 0, 8},  {1, 1, 1, 9}};
    for (const Case& c : cases) EXPECT_EQ(OrvoPlane(c.a, c.b, c.c, 0).Type(), c.type) << c.a << c.b << c.c;

    // A zero normal becomes (0, 0, -1), and a component of exactly 1 clears the others. The result
    // tells whether anything was altered, so an axis already clean and a slanted normal both give
    // false.
    struct Snap {
        OrvoVec3 in, out;
        bool changed;
    } snaps[] = {{{0, 0, 0}, {0, 0, -1}, true},
                 {{0, 0, -1}, {0, 0, -1}, false},
                 {{1, 0.5f, 0}, {1, 0, 0}, true},
                 {{0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}, false}};
    for (const Snap& s : snaps) {
        OrvoPlane p(s.in, 0.0f);
        EXPECT_EQ(p.FixDegenerateNormal(), s.changed);
        ExpectVec(p.Normal(), s.out.x, s.out.y, s.out.z, 0.0f);
    }
    // The normal snaps to the z axis, and the constant is rounded because 2.004 is within 0.01 of
    // 2. The slanted plane below has the same constant but keeps it, so rounding depends on the
    // normal being axial.
    OrvoPlane p(0, 0, 0.5f, 2.004f);
    EXPECT_TRUE(p.FixDegeneracies(0.01f));
    ExpectVec(p.Normal(), 0, 0, 1, 0.0f);
    EXPECT_EQ(p[3], 2.0f);
    OrvoPlane r(0.6f, 0.8f, 0, 2.004f);
    EXPECT_FALSE(r.FixDegeneracies(0.01f));
    EXPECT_EQ(r[3], 2.004f);
}

TEST_F(Bounds, PlaneLineRayAndPlaneIntersections) {
    OrvoPlane p(OrvoVec3(0, 0, 1), 0.0f);
    EXPECT_FALSE(p.LineIntersection(OrvoVec3(0, 0, 0), OrvoVec3(1, 0, 0)));  // lies in the plane
    EXPECT_TRUE(p.LineIntersection(OrvoVec3(0, 0, 0), OrvoVec3(0, 0, 1)));   // one end on it
    EXPECT_TRUE(p.LineIntersection(OrvoVec3(0, 0, -1), OrvoVec3(0, 0, 1)));
    EXPECT_FALSE(p.LineIntersection(OrvoVec3(0, 0, 1), OrvoVec3(0, 0, 2)));

    // The preset 42 shows that a parallel ray leaves the output untouched.
    float scale = 42.0f;
    EXPECT_FALSE(p.RayIntersection(OrvoVec3(0, 0, 1), OrvoVec3(1, 0, 0), scale));
    EXPECT_EQ(scale, 42.0f);
    // The ray counts as an endless line: from z = 1 going up, the plane z = 0 lies behind the
    // start, so the call succeeds with scale -1.
    EXPECT_TRUE(p.RayIntersection(OrvoVec3(0, 0, 1), OrvoVec3(0, 0, 1), scale));
    EXPECT_FLOAT_EQ(scale, -1.0f);

    // Parallel planes must leave the outputs alone, which the 9s reveal. The planes z = 0 and x =
    // 2 then meet in a line along y, and (0, 0, 1) x (1, 0, 0) = (0, 1, 0) gives its sign.
    OrvoVec3 start(9, 9, 9), dir(9, 9, 9);
    EXPECT_FALSE(p.PlaneIntersection(OrvoPlane(OrvoVec3(0, 0, 1), 3.0f), start, dir));
    EXPECT_EQ(start.x, 9.0f);
    OrvoPlane x(OrvoVec3(1, 0, 0), 2.0f);
    ASSERT_TRUE(p.PlaneIntersection(x, start, dir));
    EXPECT_NEAR(p.Distance(start), 0.0f, 1e-5f);
    EXPECT_NEAR(x.Distance(start), 0.0f, 1e-5f);
    ExpectVec(dir, 0, 1, 0);
}

TEST_F(Bounds, PlaneTransforms) {
    OrvoPlane p(OrvoVec3(1, 0, 0), 1.0f);
    EXPECT_STREQ(OrvoPlane(1.5f, 2, 0.25f, -1).ToString(3), "1.5 2 0.25 -1");
    OrvoPlane t = p.Translate(OrvoVec3(2, 5, 5));
    // Only the shift along the normal matters: 1 + 2 = 3, and the two 5s have no effect.
    EXPECT_NEAR(t.Dist(), 3.0f, 1e-6f);
    // Turning x = 1 by 90 degrees about z around the origin gives y = 1.
    OrvoPlane r = p.Rotate(OrvoVec3(0, 0, 0), RotZ(90));
    EXPECT_NEAR(r.Distance(OrvoVec3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(r.Normal().y, 1.0f, 1e-5f);
}

// ---- spheres ----

TEST_F(Bounds, SphereGrowth) {
    OrvoSphere s;
    s.Clear();
    EXPECT_TRUE(s.IsCleared());
    EXPECT_TRUE(s.AddPoint(OrvoVec3(1, 2, 3)));
    EXPECT_EQ(s.GetRadius(), 0.0f);
    EXPECT_FALSE(s.AddPoint(OrvoVec3(1, 2, 3)));

    // A zero-radius sphere is a real point, unlike a cleared one, so it grows to span both points:
    // centre halfway at 1, radius 1.
    OrvoSphere z(OrvoVec3(0, 0, 0), 0.0f);
    EXPECT_TRUE(z.AddPoint(OrvoVec3(2, 0, 0)));
    ExpectVec(z.GetOrigin(), 1, 0, 0);
    EXPECT_NEAR(z.GetRadius(), 1.0f, 1e-5f);

    // Overlapping but not contained: the test is on the sum of the radii, nothing changes.
    OrvoSphere a(OrvoVec3(0, 0, 0), 1.0f);
    EXPECT_FALSE(a.AddSphere(OrvoSphere(OrvoVec3(1.5f, 0, 0), 1.0f)));
    EXPECT_EQ(a.GetRadius(), 1.0f);
    // The gap forces growth: together the spheres reach from -1 to 5 on x, which gives centre 2
    // and radius 3.
    EXPECT_TRUE(a.AddSphere(OrvoSphere(OrvoVec3(4, 0, 0), 1.0f)));
    ExpectVec(a.GetOrigin(), 2, 0, 0);
    EXPECT_NEAR(a.GetRadius(), 3.0f, 1e-5f);
}

TEST_F(Bounds, SphereTests) {
    OrvoSphere s(OrvoVec3(0, 0, 0), 2.0f);
    // Containment includes the surface, but the line test on the next line does not: a line at
    // distance 2 from the centre misses a sphere of radius 2.
    EXPECT_TRUE(s.ContainsPoint(OrvoVec3(2, 0, 0)));
    EXPECT_FALSE(s.LineIntersection(OrvoVec3(-5, 2, 0), OrvoVec3(5, 2, 0)));  // only touches
    EXPECT_TRUE(s.LineIntersection(OrvoVec3(-5, 1, 0), OrvoVec3(5, 1, 0)));
    EXPECT_TRUE(s.IntersectsSphere(OrvoSphere(OrvoVec3(3, 0, 0), 1.0f)));
    float s1 = 0, s2 = 0;
    // The larger scale comes first here, whereas the oriented box returns the smaller one first.
    ASSERT_TRUE(s.RayIntersection(OrvoVec3(0, 0, 0), OrvoVec3(1, 0, 0), s1, s2));
    EXPECT_NEAR(s1, 2.0f, 1e-5f);
    EXPECT_NEAR(s2, -2.0f, 1e-5f);
    EXPECT_FALSE(s.RayIntersection(OrvoVec3(0, 5, 0), OrvoVec3(1, 0, 0), s1, s2));

    OrvoPlane touching(OrvoVec3(1, 0, 0), 2.0f);
    EXPECT_EQ(s.PlaneSide(touching, 0.0f), ORVO_PLANESIDE_CROSS);
    EXPECT_EQ(s.PlaneDistance(OrvoPlane(OrvoVec3(1, 0, 0), 1.0f)), 0.0f);
    // The centre is 5 behind the plane and the radius takes up 2, which leaves -3. When the sphere
    // reaches the plane the distance is 0.
    EXPECT_FLOAT_EQ(s.PlaneDistance(OrvoPlane(OrvoVec3(1, 0, 0), 5.0f)), -3.0f);
    EXPECT_EQ(s.PlaneSide(OrvoPlane(OrvoVec3(1, 0, 0), 5.0f), 0.0f), ORVO_PLANESIDE_BACK);

    OrvoSphere swept;
    swept.FromPointTranslation(OrvoVec3(0, 0, 0), OrvoVec3(2, 0, 0));
    ExpectVec(swept.GetOrigin(), 1, 0, 0);
    // The radius is sqrt(0.5 * 2 * 2), about 1.414, larger than the 1 needed to reach both ends.
    EXPECT_NEAR(swept.GetRadius(), 2.0f / std::sqrt(2.0f), 1e-5f);
}

// ---- axis-aligned boxes ----

TEST_F(Bounds, AABBGrowthAndSetOperations) {
    OrvoAABB b;
    b.Clear();
    EXPECT_TRUE(b.IsCleared());
    EXPECT_TRUE(b.AddPoint(OrvoVec3(1, 2, 3)));
    EXPECT_TRUE(b.GetMin() == OrvoVec3(1, 2, 3) && b.GetMax() == OrvoVec3(1, 2, 3));
    EXPECT_FALSE(b.AddPoint(OrvoVec3(1, 2, 3)));

    OrvoAABB cleared;
    cleared.Clear();
    OrvoAABB box(OrvoVec3(0, 0, 0), OrvoVec3(10, 10, 10));
    // A cleared box is the neutral element: adding it changes nothing, and adding to it yields the
    // other box.
    EXPECT_FALSE(box.AddAABB(cleared));
    EXPECT_TRUE(cleared + box == box);

    // Subtraction moves each face inwards by 1, from 0 to 1 and from 10 to 9.
    OrvoAABB shrink = box - OrvoAABB(OrvoVec3(-1, -1, -1), OrvoVec3(1, 1, 1));
    EXPECT_TRUE(shrink == OrvoAABB(OrvoVec3(1, 1, 1), OrvoVec3(9, 9, 9)));

    OrvoAABB other(OrvoVec3(0, 0, 0), OrvoVec3(10, 10, 10.5f));
    EXPECT_TRUE(box.Compare(other, 0.5f));
    EXPECT_FALSE(box.Compare(OrvoAABB(OrvoVec3(0, 0, 0), OrvoVec3(10, 10, 10.75f)), 0.5f));

    // Flat and inverted boxes both have volume 0. Multiplying the inverted box's sides would give
    // -1 instead.
    EXPECT_EQ(OrvoAABB(OrvoVec3(0, 0, 1), OrvoVec3(1, 1, 1)).GetVolume(), 0.0f);
    EXPECT_EQ(OrvoAABB(OrvoVec3(1, 1, 1), OrvoVec3(0, 0, 0)).GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(OrvoAABB(OrvoVec3(0, 0, 0), OrvoVec3(1, 2, 3)).GetVolume(), 6.0f);

    EXPECT_TRUE(box.ContainsPoint(OrvoVec3(10, 10, 10)));
    EXPECT_TRUE(box.IntersectsAABB(OrvoAABB(OrvoVec3(10, 0, 0), OrvoVec3(20, 10, 10))));
    EXPECT_FALSE(box.IntersectsAABB(OrvoAABB(OrvoVec3(10.1f, 0, 0), OrvoVec3(20, 10, 10))));

    // Corners run round each face rather than counting in binary: index 2 is (max, max) and index
    // 3 is (min, max). The first four have the lowest z and the last four the highest.
    OrvoVec3 pts[8];
    OrvoAABB(OrvoVec3(0, 0, 0), OrvoVec3(1, 2, 3)).ToPoints(pts);
    ExpectVec(pts[0], 0, 0, 0, 0);
    ExpectVec(pts[2], 1, 2, 0, 0);
    ExpectVec(pts[3], 0, 2, 0, 0);
    ExpectVec(pts[5], 1, 0, 3, 0);
    ExpectVec(pts[7], 0, 2, 3, 0);
}

TEST_F(Bounds, AABBRayAndSegment) {
    OrvoAABB box(OrvoVec3(-1, -1, -1), OrvoVec3(1, 1, 1));
    struct Case {
        OrvoVec3 start, dir;
        bool hit;
        float scale;  // checked unless NAN
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, true, 0.0f},     // from inside
        {{0, 5, 0}, {1, 0, 0}, false, 0.0f},    // above the top face, parallel to it
        {{-5, 0, 0}, {1, 0, 0}, true, 4.0f},    // towards the -x face
        {{-5, 0, 0}, {-1, 0, 0}, true, -4.0f},  // pointing away: the face behind, negative scale
        {{-5, 5, 0}, {1, 0, 0}, false, NAN},
    };
    for (const Case& c : cases) {
        // Starting from 99 shows whether the call wrote the scale. The second case expects 0
        // although it misses, so the scale has no meaning without a hit.
        float scale = 99.0f;
        EXPECT_EQ(box.RayIntersection(c.start, c.dir, scale), c.hit);
        if (!std::isnan(c.scale)) {
            EXPECT_FLOAT_EQ(scale, c.scale);
        }
    }
    EXPECT_TRUE(box.LineIntersection(OrvoVec3(-5, 0, 0), OrvoVec3(5, 0, 0)));
    EXPECT_TRUE(box.LineIntersection(OrvoVec3(-5, 1, 0), OrvoVec3(5, 1, 0)));  // touches
    EXPECT_FALSE(box.LineIntersection(OrvoVec3(-5, 1.1f, 0), OrvoVec3(5, 1.1f, 0)));
    EXPECT_FALSE(box.LineIntersection(OrvoVec3(2, 0, 0), OrvoVec3(5, 0, 0)));
    EXPECT_FALSE(box.LineIntersection(OrvoVec3(1.5f, 0, 3), OrvoVec3(3, 0, 1.5f)));  // passes the corner
}

TEST_F(Bounds, AABBPlanesAndTransforms) {
    OrvoAABB box(OrvoVec3(-1, -1, -1), OrvoVec3(1, 1, 1));
    OrvoPlane cut(OrvoVec3(1, 0, 0), 0.5f);
    EXPECT_EQ(box.PlaneSide(cut, 0.0f), ORVO_PLANESIDE_CROSS);
    EXPECT_EQ(box.PlaneDistance(cut), 0.0f);
    EXPECT_EQ(box.PlaneSide(OrvoPlane(OrvoVec3(1, 0, 0), 3.0f), 0.0f), ORVO_PLANESIDE_BACK);
    // The nearest face is x = -1 and the plane is x = -3, so the gap is 2 on the front side.
    EXPECT_FLOAT_EQ(box.PlaneDistance(OrvoPlane(OrvoVec3(1, 0, 0), -3.0f)), 2.0f);

    OrvoAABB b(OrvoVec3(0, 0, 0), OrvoVec3(4, 2, 1));
    OrvoAABB same;
    same.FromTransformedAABB(b, OrvoVec3(0, 0, 0), kIdentity);
    EXPECT_TRUE(same.Compare(b, 1e-6f));
    OrvoAABB turned = b.Rotate(RotZ(90));
    EXPECT_NEAR(turned.GetMax().x - turned.GetMin().x, 2.0f, 1e-5f);
    EXPECT_NEAR(turned.GetMax().y - turned.GetMin().y, 4.0f, 1e-5f);

    // The translation sits in the last row, so every corner moves by (10, 20, 30).
    OrvoMat4 m(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1);
    OrvoAABB moved = b.Transform(m);
    EXPECT_TRUE(moved.Compare(OrvoAABB(OrvoVec3(10, 20, 30), OrvoVec3(14, 22, 31)), 1e-5f));

    OrvoAABB swept;
    swept.FromPointTranslation(OrvoVec3(1, 1, 1), OrvoVec3(-2, 0, 3));
    EXPECT_TRUE(swept == OrvoAABB(OrvoVec3(-1, 1, 1), OrvoVec3(1, 1, 4)));
    // The box first moves by 1 on x and is then swept by -1 on y. Only the minimum y gives way, to
    // -1, while the maximum stays at 2.
    swept.FromAABBTranslation(b, OrvoVec3(1, 0, 0), kIdentity, OrvoVec3(0, -1, 0));
    EXPECT_TRUE(swept == OrvoAABB(OrvoVec3(1, -1, 0), OrvoVec3(5, 2, 1)));

    // GetRadius measures from the origin to the farthest corner, (4, 2, 1). ToSphere measures from
    // the box's own centre, so it uses the half sizes 2, 1 and 0.5.
    EXPECT_NEAR(b.GetRadius(), std::sqrt(16.0f + 4.0f + 1.0f), 1e-5f);
    OrvoSphere s = b.ToSphere();
    EXPECT_NEAR(s.GetRadius(), std::sqrt(4.0f + 1.0f + 0.25f), 1e-6f);
}

// ---- oriented boxes ----

TEST_F(Bounds, OBBGrowthByPoints) {
    OrvoOBB b;
    b.Clear();
    EXPECT_TRUE(b.AddPoint(OrvoVec3(1, 1, 1)));
    ExpectVec(b.GetExtents(), 0, 0, 0, 0);
    EXPECT_TRUE(b.GetAxis() == kIdentity);
    EXPECT_FALSE(b.AddPoint(OrvoVec3(1, 1, 1)));

    // A unit box at the origin grown along its -x axis keeps an orthonormal frame and holds
    // both the old corners and the new point.
    OrvoOBB c(OrvoVec3(0, 0, 0), OrvoVec3(1, 1, 1), kIdentity);
    OrvoVec3 before[8];
    c.ToPoints(before);
    EXPECT_TRUE(c.AddPoint(OrvoVec3(-3, 0, 0)));
    // Growing may turn the axes, so the test asks for unit length and right angles rather than for
    // the old identity frame.
    const OrvoMat3& ax = c.GetAxis();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(ax[i] * ax[i], 1.0f, 1e-4f);
        EXPECT_NEAR(ax[i] * ax[(i + 1) % 3], 0.0f, 1e-4f);
    }
    EXPECT_TRUE(c.Expand(1e-4f).ContainsPoint(OrvoVec3(-3, 0, 0)));
    for (const OrvoVec3& p : before) EXPECT_TRUE(c.Expand(1e-4f).ContainsPoint(p));
}

TEST_F(Bounds, OBBGrowthByBoxes) {
    OrvoOBB big(OrvoVec3(0, 0, 0), OrvoVec3(5, 5, 5), kIdentity);
    OrvoOBB small(OrvoVec3(1, 0, 0), OrvoVec3(1, 1, 1), RotZ(30));
    OrvoOBB cleared;
    cleared.Clear();

    OrvoOBB b = big;
    // A box already inside changes nothing. In the opposite order the smaller box takes over the
    // larger one exactly, frame included, which is why == works without a tolerance.
    EXPECT_FALSE(b.AddOBB(small));
    EXPECT_TRUE(b == big);
    EXPECT_FALSE(b.AddOBB(cleared));
    OrvoOBB s = small;
    EXPECT_TRUE(s.AddOBB(big));
    EXPECT_TRUE(s == big);

    // Two apart and two with the same centre: the result encloses both.
    struct Case {
        OrvoOBB a, b;
    } cases[] = {{OrvoOBB(OrvoVec3(0, 0, 0), OrvoVec3(1, 1, 1), kIdentity),
                  OrvoOBB(OrvoVec3(5, 1, 0), OrvoVec3(1, 2, 1), RotZ(45))},
                 {OrvoOBB(OrvoVec3(0, 0, 0), OrvoVec3(3, 1, 1), kIdentity),
                  OrvoOBB(OrvoVec3(0, 0, 0), OrvoVec3(3, 1, 1), RotZ(90))}};
    for (const Case& c : cases) {
        // Works on a copy because the case's own boxes are needed again below to list the corners
        // that must be enclosed.
        OrvoOBB m = c.a;
        EXPECT_TRUE(m.AddOBB(c.b));
        OrvoVec3 pts[8];
        OrvoOBB grown = m.Expand(1e-3f);
        c.a.ToPoints(pts);
        for (const OrvoVec3& p : pts) EXPECT_TRUE(grown.ContainsPoint(p));
        c.b.ToPoints(pts);
        for (const OrvoVec3& p : pts) EXPECT_TRUE(grown.ContainsPoint(p));
    }
}

TEST_F(Bounds, OBBTests) {
    OrvoOBB box(OrvoVec3(0, 0, 0), OrvoVec3(1, 2, 3), kIdentity);
    EXPECT_FLOAT_EQ(box.GetVolume(), 56.0f);
    OrvoVec3 pts[8];
    box.ToPoints(pts);
    EXPECT_TRUE(box.ContainsPoint(pts[6]));
    ExpectVec(pts[6], 1, 2, 3, 0);
    ExpectVec(pts[1], 1, -2, -3, 0);

    // Turned by 45 degrees, the unit box reaches sqrt(2), about 1.414, along x. The plane at 1.2
    // therefore cuts it and the one at 1.5 does not.
    OrvoOBB turned(OrvoVec3(0, 0, 0), OrvoVec3(1, 1, 1), RotZ(45));
    EXPECT_EQ(turned.PlaneSide(OrvoPlane(OrvoVec3(1, 0, 0), 1.2f), 0.0f), ORVO_PLANESIDE_CROSS);
    EXPECT_EQ(turned.PlaneSide(OrvoPlane(OrvoVec3(1, 0, 0), 1.5f), 0.0f), ORVO_PLANESIDE_BACK);

    float s1, s2;
    // A zero direction turns the ray into a point test: inside, the interval is unlimited;
    // outside, the call fails.
    EXPECT_TRUE(box.RayIntersection(OrvoVec3(0, 0, 0), OrvoVec3(0, 0, 0), s1, s2));
    EXPECT_EQ(s1, -OrvoMath::ORVO_INFINITY);
    EXPECT_EQ(s2, OrvoMath::ORVO_INFINITY);
    EXPECT_FALSE(box.RayIntersection(OrvoVec3(5, 0, 0), OrvoVec3(0, 0, 0), s1, s2));
    ASSERT_TRUE(box.RayIntersection(OrvoVec3(-5, 0, 0), OrvoVec3(1, 0, 0), s1, s2));
    // Entry comes before exit: from x = -5 the faces at -1 and 1 are 4 and 6 away.
    EXPECT_FLOAT_EQ(s1, 4.0f);
    EXPECT_FLOAT_EQ(s2, 6.0f);

    OrvoOBB neighbour(OrvoVec3(2, 0, 0), OrvoVec3(1, 2, 3), kIdentity);
    EXPECT_TRUE(box.IntersectsOBB(neighbour));  // shares a face
    EXPECT_FALSE(box.IntersectsOBB(neighbour.Translate(OrvoVec3(0.01f, 0, 0))));
    // Separated only along a cross-product axis.
    OrvoOBB a(OrvoVec3(0, 0, 0), OrvoVec3(1, 1, 1), RotZ(45));
    OrvoOBB b(OrvoVec3(1.6f, 1.6f, 0), OrvoVec3(1, 1, 1), RotZ(45));
    EXPECT_FALSE(a.IntersectsOBB(b));

    EXPECT_TRUE(box.LineIntersection(OrvoVec3(-5, 0, 0), OrvoVec3(5, 0, 0)));
    EXPECT_FALSE(box.LineIntersection(OrvoVec3(-5, 3, 0), OrvoVec3(5, 3, 0)));
}

TEST_F(Bounds, OBBSilhouettes) {
    OrvoOBB box(OrvoVec3(0, 0, 0), OrvoVec3(1, 1, 1), kIdentity);
    OrvoVec3 corners[8], sil[6];
    box.ToPoints(corners);
    // From -x only one face is visible, so the outline is its four corners. The order of the
    // indices is checked too, as it gives the winding.
    ASSERT_EQ(box.GetProjectionSilhouetteVerts(OrvoVec3(-5, 0, 0), sil), 4);
    const int expected[4] = {7, 4, 0, 3};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(sil[i] == corners[expected[i]]);
    // A viewpoint inside the box has no outline and yields 0. Seeing two faces at once gives six
    // corners, the full size of sil.
    EXPECT_EQ(box.GetProjectionSilhouetteVerts(OrvoVec3(0, 0, 0), sil), 0);
    EXPECT_EQ(box.GetProjectionSilhouetteVerts(OrvoVec3(-5, -5, 0), sil), 6);
    EXPECT_EQ(box.GetParallelProjectionSilhouetteVerts(OrvoVec3(0, 0, 1), sil), 4);
    EXPECT_EQ(box.GetParallelProjectionSilhouetteVerts(OrvoVec3(0, 0, 0), sil), 0);
}

}  // namespace

namespace {

// Can use the fixture and helpers above because both unnamed namespace blocks in one source file
// are the same namespace.
TEST_F(Bounds, SphereAroundARotation) {
    // A point at (2, 0, 0) turned a quarter about z ends at (0, +-2, 0): the sphere holds both ends.
    OrvoRotation quarter(OrvoVec3(0, 0, 1), 90.0f);
    OrvoVec3 end = quarter * OrvoVec3(2, 0, 0);
    OrvoSphere s;
    s.FromPointRotation(OrvoVec3(2, 0, 0), quarter);
    // The expected centre is built from the computed end point, so the check holds for either
    // turning direction.
    ExpectVec(s.GetOrigin(), (2 + end.x) / 2, end.y / 2, 0);
    EXPECT_NEAR(s.GetRadius(), 2.0f, 1e-4f);  // sqrt(0.5 * |end - start|^2) with |end - start| = 2 sqrt 2
    OrvoSphere b;
    b.FromSphereRotation(OrvoSphere(OrvoVec3(2, 0, 0), 1.0f), OrvoVec3(0, 0, 5), quarter);
    // The swept centre needs radius 2, as above, and the sphere's own radius of 1 is added. The
    // rotation centre at z = 5 lifts the result by 5.
    EXPECT_NEAR(b.GetRadius(), 3.0f, 1e-4f);
    EXPECT_NEAR(b.GetOrigin().z, 5.0f, 1e-5f);

    // Oriented boxes around the whole arc, half a turn.
    OrvoRotation half(OrvoVec3(0, 0, 1), 180.0f);
    OrvoOBB arc;
    arc.FromPointRotation(OrvoVec3(2, 0, 0), half);
    OrvoOBB swept;
    swept.FromBoxRotation(OrvoOBB(OrvoVec3(2, 0, 0), OrvoVec3(0.5f, 0.5f, 0.5f), kIdentity), half);
    // Samples the half turn every 2 degrees, both ends included. For the box it follows the corner
    // (2.5, 0.5, 0.5), one of those farthest from the axis.
    for (int i = 0; i <= 90; ++i) {
        OrvoRotation part(OrvoVec3(0, 0, 1), 2.0f * i);
        EXPECT_TRUE(arc.Expand(1e-4f).ContainsPoint(part * OrvoVec3(2, 0, 0))) << i;
        EXPECT_TRUE(swept.Expand(1e-4f).ContainsPoint(part * OrvoVec3(2.5f, 0.5f, 0.5f))) << i;
    }
    OrvoOBB moved;
    moved.FromPointTranslation(OrvoVec3(1, 1, 1), OrvoVec3(4, 0, 0));
    // The sweep runs from x = 1 to x = 5, so these are its midpoint and its end.
    EXPECT_TRUE(moved.Expand(1e-4f).ContainsPoint(OrvoVec3(3, 1, 1)));
    EXPECT_TRUE(moved.Expand(1e-4f).ContainsPoint(OrvoVec3(5, 1, 1)));
}

}  // namespace
