#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "Math/OrvoAABB.h"
#include "Math/OrvoFrustum.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoOBB.h"
#include "Math/OrvoPlane.h"
#include "Math/OrvoSphere.h"

namespace {

const OrvoMat3 kIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);

OrvoMat3 RotY(float degrees) {
    float a = degrees * OrvoMath::M_DEG2RAD, c = std::cos(a), s = std::sin(a);
    return OrvoMat3(c, 0, -s, 0, 1, 0, s, 0, c);
}
OrvoMat3 RotZ(float degrees) {
    float a = degrees * OrvoMath::M_DEG2RAD, c = std::cos(a), s = std::sin(a);
    return OrvoMat3(c, s, 0, -s, c, 0, 0, 0, 1);
}

// Deterministic numbers in [lo, hi).
struct Lcg {
    uint32_t s = 12345;
    float Next(float lo, float hi) {
        s = s * 214013u + 2531011u;
        return lo + (hi - lo) * float((s >> 8) & 0xFFFF) / 65536.0f;
    }
};

class Frustum : public ::testing::Test {
protected:
    void SetUp() override {
        // Looking along +z from the origin, near 1, far 100, 90 degrees wide and 60 high.
        f.SetOrigin(OrvoVec3(0, 0, 0));
        f.SetAxis(kIdentity);
        f.SetSize(1.0f, 100.0f, 100.0f, 57.735f);
    }
    OrvoFrustum f;
};

void ExpectVec(const OrvoVec3& v, float x, float y, float z, float eps = 1e-4f) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

TEST_F(Frustum, SetUpCornersAndDistances) {
    OrvoFrustum p;
    p.SetOrigin(OrvoVec3(0, 0, 0));
    p.SetAxis(kIdentity);
    p.SetPyramid(1, 100);
    EXPECT_EQ(p.GetLeft(), 100.0f);
    EXPECT_EQ(p.GetUp(), 100.0f);
    EXPECT_FLOAT_EQ(p.GetInvFarDistance(), 0.01f);
    OrvoVec3 pts[8];
    p.ToPoints(pts);
    ExpectVec(pts[0], 1, 1, 1);
    ExpectVec(pts[1], -1, 1, 1);
    ExpectVec(pts[2], -1, -1, 1);
    ExpectVec(pts[3], 1, -1, 1);
    ExpectVec(pts[6], -100, -100, 100);

    p.MoveFarDistance(200);
    EXPECT_FLOAT_EQ(p.GetLeft(), 200.0f);
    EXPECT_FLOAT_EQ(p.GetInvFarDistance(), 0.005f);
    p.MoveNearDistance(5);
    EXPECT_EQ(p.GetNearDistance(), 5.0f);
    EXPECT_FLOAT_EQ(p.GetLeft(), 200.0f);
    EXPECT_TRUE(p.IsValid());

    OrvoFrustum e = p.Expand(1);
    ExpectVec(e.GetOrigin(), 0, 0, -1);
    EXPECT_FLOAT_EQ(e.GetFarDistance(), 202.0f);
    EXPECT_FLOAT_EQ(e.GetLeft(), 202.0f);

    OrvoFrustum zero;
    EXPECT_FALSE(zero.IsValid());
}

TEST_F(Frustum, ConstrainAndProjectionOnAxis) {
    OrvoFrustum a = f;
    EXPECT_TRUE(a.ConstrainToSphere(OrvoSphere(OrvoVec3(0, 0, 50), 10)));
    EXPECT_FLOAT_EQ(a.GetFarDistance(), 60.0f);
    OrvoFrustum b = f;
    EXPECT_FALSE(b.ConstrainToSphere(OrvoSphere(OrvoVec3(0, 0, 0.25f), 0.25f)));
    EXPECT_FLOAT_EQ(b.GetFarDistance(), 2.0f);
    OrvoFrustum c = f;
    EXPECT_TRUE(c.ConstrainToAABB(OrvoAABB(OrvoVec3(-1, -1, 10), OrvoVec3(1, 1, 20))));
    EXPECT_FLOAT_EQ(c.GetFarDistance(), 20.0f);

    float mn, mx;
    f.AxisProjection(OrvoVec3(0, 0, 1), mn, mx);
    EXPECT_FLOAT_EQ(mn, 1.0f);
    EXPECT_FLOAT_EQ(mx, 100.0f);
    f.AxisProjection(OrvoVec3(1, 0, 0), mn, mx);
    EXPECT_FLOAT_EQ(mn, -100.0f);
    EXPECT_FLOAT_EQ(mx, 100.0f);

    // Wholly behind a plane, by less than epsilon: crossing.
    OrvoPlane plane(OrvoVec3(0, 0, 1), 100.5f);
    EXPECT_EQ(f.PlaneSide(plane, 0.0f), ORVO_PLANESIDE_BACK);
    EXPECT_EQ(f.PlaneSide(plane, 1.0f), ORVO_PLANESIDE_CROSS);
    EXPECT_FLOAT_EQ(f.PlaneDistance(plane), -0.5f);

    OrvoPlane planes[6];
    f.ToPlanes(planes);
    EXPECT_FLOAT_EQ(planes[0].Distance(OrvoVec3(0, 0, 1)), 0.0f);
    EXPECT_FLOAT_EQ(planes[1].Distance(OrvoVec3(0, 0, 100)), 0.0f);
    // Inside points are behind every plane.
    for (const OrvoPlane& p : planes) EXPECT_LT(p.Distance(OrvoVec3(1, 2, 50)), 0.0f);
}

TEST_F(Frustum, FromProjection) {
    OrvoFrustum s;
    EXPECT_FALSE(s.FromProjection(OrvoSphere(OrvoVec3(0, 0, 10.5f), 10), OrvoVec3(0, 0, 0), 100));
    EXPECT_EQ(s.GetNearDistance(), 0.0f);
    EXPECT_EQ(s.GetFarDistance(), 0.0f);
    EXPECT_FALSE(s.FromProjection(OrvoSphere(OrvoVec3(0, 0, 2), 1), OrvoVec3(0, 0, 0), 100));
    ASSERT_TRUE(s.FromProjection(OrvoSphere(OrvoVec3(0, 0, 3), 1), OrvoVec3(0, 0, 0), 100));
    EXPECT_NEAR(s.GetNearDistance(), 2.0f, 1e-5f);
    EXPECT_TRUE(s.GetAxis().Compare(kIdentity, 1e-6f));
    EXPECT_NEAR(s.GetLeft(), 100.0f / std::sqrt(8.0f), 1e-3f);
    EXPECT_NEAR(s.GetUp(), 100.0f / std::sqrt(8.0f), 1e-3f);

    OrvoFrustum b;
    ASSERT_TRUE(b.FromProjection(OrvoAABB(OrvoVec3(-0.5f, -0.5f, 9.5f), OrvoVec3(0.5f, 0.5f, 10.5f)),
                                 OrvoVec3(0, 0, 0), 100));
    EXPECT_NEAR(b.GetNearDistance(), 9.5f, 1e-4f);
    ExpectVec(b.GetAxis()[2], 0, 0, 1);
    // The frustum holds the box.
    OrvoVec3 pts[8];
    OrvoAABB(OrvoVec3(-0.5f, -0.5f, 9.5f), OrvoVec3(0.5f, 0.5f, 10.5f)).ToPoints(pts);
    for (const OrvoVec3& p : pts) EXPECT_FALSE(b.Expand(1e-3f).CullPoint(p));
    EXPECT_FALSE(b.FromProjection(OrvoAABB(OrvoVec3(-1, -1, -1), OrvoVec3(1, 1, 1)), OrvoVec3(0, 0, 0), 100));
}

TEST_F(Frustum, PointSphereAndBoxCulling) {
    struct PointCase {
        OrvoVec3 p;
        bool culled;
    } points[] = {{{0, 0, 50}, false},  {{50, 0, 50}, false},  {{50.1f, 0, 50}, true}, {{0, 0, 1}, false},
                  {{0, 0, 100}, false}, {{0, 0, 0.99f}, true}, {{0, 0, 100.1f}, true}, {{0, 0, 0}, true}};
    for (const PointCase& c : points) EXPECT_EQ(f.CullPoint(c.p), c.culled) << c.p.x << " " << c.p.z;
    OrvoFrustum apex = f;
    apex.MoveNearDistance(0);
    EXPECT_FALSE(apex.CullPoint(OrvoVec3(0, 0, 0)));

    // Narrow frustum: a sphere on the axis is visible.
    OrvoFrustum narrow = f;
    narrow.SetSize(1, 100, 0.1f, 0.1f);
    EXPECT_FALSE(narrow.CullSphere(OrvoSphere(OrvoVec3(0, 0, 50), 1)));
    // Outside the +x side plane by less than / more than the radius (the plane's unit normal
    // is (1, 0, -1) / sqrt 2 for this 90-degree frustum).
    EXPECT_FALSE(f.CullSphere(OrvoSphere(OrvoVec3(51, 0, 50), 1)));
    EXPECT_TRUE(f.CullSphere(OrvoSphere(OrvoVec3(52, 0, 50), 1)));
    EXPECT_TRUE(f.CullSphere(OrvoSphere(OrvoVec3(0, 0, -5), 1)));

    EXPECT_FALSE(f.CullAABB(OrvoAABB(OrvoVec3(-1, -1, 0), OrvoVec3(1, 1, 2))));   // straddles the near plane
    EXPECT_TRUE(f.CullAABB(OrvoAABB(OrvoVec3(-1, -1, -5), OrvoVec3(1, 1, -2))));  // behind the origin
    EXPECT_TRUE(f.CullAABB(OrvoAABB(OrvoVec3(60, -1, 10), OrvoVec3(70, 1, 20))));
    EXPECT_TRUE(f.CullOBB(OrvoOBB(OrvoVec3(0, 0, 120), OrvoVec3(5, 5, 5), RotZ(30))));
    EXPECT_FALSE(f.CullOBB(OrvoOBB(OrvoVec3(0, 0, 100), OrvoVec3(5, 5, 5), RotZ(30))));
}

TEST_F(Frustum, SegmentsAndRays) {
    EXPECT_TRUE(f.LineIntersection(OrvoVec3(0, 0, 10), OrvoVec3(1, 1, 20)));        // wholly inside
    EXPECT_TRUE(f.LineIntersection(OrvoVec3(0, 0, 150), OrvoVec3(0, 0, 50)));       // through the far face
    EXPECT_FALSE(f.LineIntersection(OrvoVec3(120, 0, 150), OrvoVec3(120, 0, 90)));  // beside the far face
    EXPECT_TRUE(f.LineIntersection(OrvoVec3(-200, 0, 50), OrvoVec3(200, 0, 50)));   // across both sides

    float s1, s2;
    EXPECT_TRUE(f.RayIntersection(OrvoVec3(0, 0, 50), OrvoVec3(0, 0, 1), s1, s2));
    EXPECT_LE(s1, 0.0f);
    EXPECT_GE(s2, 0.0f);
    EXPECT_NEAR(s1, -49.0f, 1e-3f);
    EXPECT_NEAR(s2, 50.0f, 1e-3f);
    EXPECT_FALSE(f.RayIntersection(OrvoVec3(500, 0, 50), OrvoVec3(0, 1, 0), s1, s2));
    EXPECT_EQ(s1, OrvoMath::ORVO_INFINITY);
    EXPECT_EQ(s2, -OrvoMath::ORVO_INFINITY);
}

TEST_F(Frustum, FrustaAndSpheres) {
    EXPECT_TRUE(f.IntersectsFrustum(f));
    EXPECT_FALSE(f.CullFrustum(f));
    OrvoFrustum beyond = f.Translate(OrvoVec3(0, 0, 150));
    EXPECT_TRUE(f.CullFrustum(beyond));
    EXPECT_FALSE(f.IntersectsFrustum(beyond));
    OrvoFrustum turned = f.Rotate(RotY(90));  // looking along -x... or +x, sideways
    EXPECT_TRUE(f.IntersectsFrustum(turned.Translate(OrvoVec3(0, 0, 50))));

    // Near the +x, +y far corner (100, 57.735, 100), outside the frustum.
    OrvoVec3 corner(100, 57.735f, 100);
    OrvoVec3 out(corner.x + 1, corner.y + 1, corner.z + 1);
    EXPECT_TRUE(f.IntersectsSphere(OrvoSphere(out, 1.8f)));
    EXPECT_FALSE(f.IntersectsSphere(OrvoSphere(out, 1.6f)));
    // Beyond the far face, near its +x edge.
    EXPECT_TRUE(f.IntersectsSphere(OrvoSphere(OrvoVec3(101, 0, 101), 1.5f)));
    EXPECT_FALSE(f.IntersectsSphere(OrvoSphere(OrvoVec3(101, 0, 101), 1.3f)));
    EXPECT_TRUE(f.IntersectsSphere(OrvoSphere(OrvoVec3(0, 0, 50), 0.5f)));

    EXPECT_TRUE(f.IntersectsAABB(OrvoAABB(OrvoVec3(-500, -500, -500), OrvoVec3(500, 500, 500))));
    EXPECT_TRUE(f.IntersectsOBB(OrvoOBB(OrvoVec3(0, 0, 0), OrvoVec3(500, 500, 500), RotZ(10))));
}

// Culling never rejects a box that holds a point inside the frustum, and the exact test agrees
// with sampled points of the box.
TEST_F(Frustum, BoxTestsAgreeWithSampledPoints) {
    OrvoFrustum g = f;
    g.SetOrigin(OrvoVec3(3, -2, 1));
    g.SetAxis(RotY(20) * RotZ(15));
    Lcg rng;
    int inside = 0;
    for (int n = 0; n < 400; ++n) {
        OrvoVec3 c(rng.Next(-150, 150), rng.Next(-150, 150), rng.Next(-30, 150));
        OrvoVec3 e(rng.Next(0.5f, 20), rng.Next(0.5f, 20), rng.Next(0.5f, 20));
        OrvoMat3 axis = RotZ(rng.Next(0, 90)) * RotY(rng.Next(0, 90));
        OrvoAABB aabb(OrvoVec3(c.x - e.x, c.y - e.y, c.z - e.z), OrvoVec3(c.x + e.x, c.y + e.y, c.z + e.z));
        OrvoOBB obb(c, e, axis);
        bool aabbSeen = false, obbSeen = false;
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j)
                for (int k = 0; k <= 4; ++k) {
                    OrvoVec3 l(e.x * (i / 2.0f - 1), e.y * (j / 2.0f - 1), e.z * (k / 2.0f - 1));
                    aabbSeen |= g.ContainsPoint(OrvoVec3(c.x + l.x, c.y + l.y, c.z + l.z));
                    OrvoVec3 w = c;
                    for (int r = 0; r < 3; ++r)
                        w = OrvoVec3(w.x + l[r] * axis[r].x, w.y + l[r] * axis[r].y, w.z + l[r] * axis[r].z);
                    obbSeen |= g.ContainsPoint(w);
                }
        inside += aabbSeen;
        // The axis-aligned test is the oriented one with the world axes.
        EXPECT_EQ(g.CullAABB(aabb), g.CullOBB(OrvoOBB(aabb))) << n;
        if (aabbSeen) {
            EXPECT_FALSE(g.CullAABB(aabb)) << n;
            EXPECT_TRUE(g.IntersectsAABB(aabb)) << n;
        }
        if (g.CullAABB(aabb)) {
            EXPECT_FALSE(g.IntersectsAABB(aabb)) << n;
        }
        if (obbSeen) {
            EXPECT_FALSE(g.CullOBB(obb)) << n;
            EXPECT_TRUE(g.IntersectsOBB(obb)) << n;
        }
        if (g.CullOBB(obb)) {
            EXPECT_FALSE(g.IntersectsOBB(obb)) << n;
        }
    }
    EXPECT_GT(inside, 20);
}

// The exact sphere test finds every sphere that reaches into the frustum, near its edges and
// corners too, and never one that the conservative test culls.
// The one-step test of a carried box answers as carrying the box and culling it do, for boxes
// and matrices all around the frustum (scaled, turned, moved; the box may flip through the
// matrix).
TEST_F(Frustum, CullingACarriedBoxInOneStepAgreesWithCarryingItFirst) {
    Lcg random;
    int culled = 0;
    for (int i = 0; i < 20000; ++i) {
        const OrvoVec3 lo(random.Next(-150, 150), random.Next(-150, 150), random.Next(-150, 150));
        const OrvoAABB box(
            lo, OrvoVec3(lo.x + random.Next(0, 30), lo.y + random.Next(0, 30), lo.z + random.Next(0, 30)));
        OrvoMat4 m;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) m[r][c] = r == 3 ? random.Next(-60, 60) : random.Next(-2, 2);
        m[0][3] = m[1][3] = m[2][3] = 0.0f;
        m[3][3] = 1.0f;
        OrvoAABB carried;
        carried.FromTransformedAABB(box, m);
        const bool expected = f.CullAABB(carried);
        ASSERT_EQ(f.CullTransformedAABB(box, m), expected) << i;
        culled += expected;
    }
    EXPECT_GT(culled, 1000);
    EXPECT_LT(culled, 19000);
}

TEST_F(Frustum, SphereTestAgreesWithSampledPoints) {
    OrvoFrustum g = f;
    g.SetSize(5.0f, 60.0f, 40.0f, 25.0f);
    Lcg rng;
    int hits = 0;
    for (int n = 0; n < 1500; ++n) {
        // Centres around the frustum's outline, near and far faces included.
        OrvoVec3 c(rng.Next(-60, 60), rng.Next(-40, 40), rng.Next(-5, 70));
        float r = rng.Next(0.5f, 20);
        OrvoSphere s(c, r);
        bool seen = false;
        for (int i = -4; i <= 4 && !seen; ++i)
            for (int j = -4; j <= 4 && !seen; ++j)
                for (int k = -4; k <= 4 && !seen; ++k) {
                    OrvoVec3 p(c.x + r * i / 4.0f, c.y + r * j / 4.0f, c.z + r * k / 4.0f);
                    OrvoVec3 d(p.x - c.x, p.y - c.y, p.z - c.z);
                    if (d * d < r * r * 0.999f && g.ContainsPoint(p)) seen = true;
                }
        bool intersects = g.IntersectsSphere(s);
        if (seen) {
            ++hits;
            EXPECT_TRUE(intersects) << n << ": " << c.x << " " << c.y << " " << c.z << " r " << r;
        }
        if (g.CullSphere(s)) {
            EXPECT_FALSE(intersects) << n;
        }
    }
    EXPECT_GT(hits, 100);
    // In front of the near plane and beside the -x side: the side face, not the near
    // rectangle's edge, is nearest (at (-8, 0, 12), 14.4 away).
    EXPECT_TRUE(g.IntersectsSphere(OrvoSphere(OrvoVec3(-20, 0, 4), 15)));
    EXPECT_FALSE(g.IntersectsSphere(OrvoSphere(OrvoVec3(-20, 0, 4), 14)));
}

// Projection bounds hold the projection of every visible point of the volume.
TEST_F(Frustum, ProjectionBoundsHoldVisiblePoints) {
    auto project = [this](const OrvoVec3& p, OrvoVec3& out) {
        OrvoVec3 l = f.ToLocalPoint(p);
        if (l.z <= 0.0f) return false;
        float x = l.x * f.GetFarDistance() / (l.z * f.GetLeft());
        float y = l.y * f.GetFarDistance() / (l.z * f.GetUp());
        if (std::fabs(x) > 1.0f || std::fabs(y) > 1.0f) return false;
        out = OrvoVec3(x, y, l.z);
        return true;
    };
    auto holds = [](const OrvoAABB& b, const OrvoVec3& p) {
        const float eps = 1e-3f;
        return p.x >= b.GetMin().x - eps && p.x <= b.GetMax().x + eps && p.y >= b.GetMin().y - eps &&
               p.y <= b.GetMax().y + eps && p.z >= b.GetMin().z - eps * 100 &&
               p.z <= b.GetMax().z + eps * 100;
    };
    Lcg rng;
    for (int n = 0; n < 200; ++n) {
        OrvoVec3 c(rng.Next(-150, 150), rng.Next(-100, 100), rng.Next(-20, 150));
        OrvoVec3 e(rng.Next(1, 40), rng.Next(1, 40), rng.Next(1, 40));
        OrvoOBB box(c, e, RotZ(rng.Next(0, 90)) * RotY(rng.Next(0, 90)));
        OrvoAABB bounds;
        bool visible = f.ProjectionAABB(box, bounds);
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j)
                for (int k = 0; k <= 6; ++k) {
                    OrvoVec3 l(e.x * (i / 3.0f - 1), e.y * (j / 3.0f - 1), e.z * (k / 3.0f - 1));
                    OrvoVec3 w = c;
                    const OrvoMat3& ax = box.GetAxis();
                    for (int r = 0; r < 3; ++r)
                        w = OrvoVec3(w.x + l[r] * ax[r].x, w.y + l[r] * ax[r].y, w.z + l[r] * ax[r].z);
                    OrvoVec3 q;
                    if (!project(w, q)) continue;
                    ASSERT_TRUE(visible) << n;
                    EXPECT_TRUE(holds(bounds, q)) << n << " " << q.x << " " << q.y << " " << q.z;
                }
    }
}

TEST_F(Frustum, ProjectionBoundsCases) {
    OrvoAABB bounds;
    // Wholly inside: the projection of the corners.
    ASSERT_TRUE(f.ProjectionAABB(OrvoAABB(OrvoVec3(-10, -10, 40), OrvoVec3(10, 10, 60)), bounds));
    EXPECT_NEAR(bounds.GetMin().x, -10.0f * 100 / (40 * 100), 1e-5f);
    EXPECT_NEAR(bounds.GetMax().y, 10.0f * 100 / (40 * 57.735f), 1e-4f);
    EXPECT_NEAR(bounds.GetMin().z, 40.0f, 1e-4f);
    EXPECT_NEAR(bounds.GetMax().z, 60.0f, 1e-4f);
    // Wholly beyond the +x side plane.
    EXPECT_FALSE(f.ProjectionAABB(OrvoAABB(OrvoVec3(80, -1, 10), OrvoVec3(90, 1, 20)), bounds));
    EXPECT_TRUE(bounds.IsCleared());
    // Holding the origin.
    ASSERT_TRUE(f.ProjectionAABB(OrvoAABB(OrvoVec3(-1, -1, -2), OrvoVec3(1, 1, 3)), bounds));
    EXPECT_TRUE(bounds == OrvoAABB(OrvoVec3(-1, -1, -2), OrvoVec3(1, 1, 3)));
    // Straddling the +x side plane only: x reaches exactly +1.
    ASSERT_TRUE(f.ProjectionAABB(OrvoAABB(OrvoVec3(40, -5, 45), OrvoVec3(60, 5, 55)), bounds));
    EXPECT_FLOAT_EQ(bounds.GetMax().x, 1.0f);
    // A large box across the +x and +y sides gets the corner edge's points.
    ASSERT_TRUE(f.ProjectionAABB(OrvoAABB(OrvoVec3(40, 20, 40), OrvoVec3(200, 200, 80)), bounds));
    EXPECT_FLOAT_EQ(bounds.GetMax().x, 1.0f);
    EXPECT_FLOAT_EQ(bounds.GetMax().y, 1.0f);
    // A box reaching from behind the origin clamps the depth at 0.
    ASSERT_TRUE(f.ProjectionAABB(OrvoAABB(OrvoVec3(5, -5, -5), OrvoVec3(10, 5, 5)), bounds));
    EXPECT_EQ(bounds.GetMin().z, 0.0f);

    ASSERT_TRUE(f.ProjectionAABB(OrvoSphere(OrvoVec3(0, 0, 500), 1), bounds));
    EXPECT_TRUE(bounds == OrvoAABB(OrvoVec3(-1, -1, 0), OrvoVec3(1, 1, 100)));
    EXPECT_FALSE(f.ProjectionAABB(OrvoSphere(OrvoVec3(200, 0, 50), 1), bounds));

    // Another frustum in front: its far rectangle projects inside.
    OrvoFrustum g;
    g.SetOrigin(OrvoVec3(0, 0, 10));
    g.SetAxis(kIdentity);
    g.SetSize(1, 20, 2, 2);
    ASSERT_TRUE(f.ProjectionAABB(g, bounds));
    EXPECT_NEAR(bounds.GetMax().x, 2.0f * 100 / (30 * 100), 1e-4f);
    EXPECT_NEAR(bounds.GetMax().z, 30.0f, 1e-3f);
}

// The clipped projection holds every point of the other frustum that lies in the clip box and
// is visible here; the frustum form holds every visible point of the other frustum.
TEST_F(Frustum, ClippedProjectionHoldsVisiblePoints) {
    auto project = [this](const OrvoVec3& p, OrvoVec3& out) {
        OrvoVec3 l = f.ToLocalPoint(p);
        if (l.z <= 0.0f) return false;
        float x = l.x * f.GetFarDistance() / (l.z * f.GetLeft());
        float y = l.y * f.GetFarDistance() / (l.z * f.GetUp());
        if (std::fabs(x) > 1.0f || std::fabs(y) > 1.0f) return false;
        out = OrvoVec3(x, y, l.z);
        return true;
    };
    auto holds = [](const OrvoAABB& b, const OrvoVec3& p) {
        return p.x >= b.GetMin().x - 1e-3f && p.x <= b.GetMax().x + 1e-3f && p.y >= b.GetMin().y - 1e-3f &&
               p.y <= b.GetMax().y + 1e-3f && p.z >= b.GetMin().z - 0.05f && p.z <= b.GetMax().z + 0.05f;
    };
    Lcg rng;
    int wholeChecks = 0, clippedChecks = 0;
    for (int n = 0; n < 120; ++n) {
        OrvoFrustum g;
        g.SetOrigin(OrvoVec3(rng.Next(-60, 60), rng.Next(-30, 30), rng.Next(-20, 60)));
        g.SetAxis(RotY(rng.Next(-90, 90)) * RotZ(rng.Next(0, 90)));
        g.SetSize(rng.Next(0.5f, 3), rng.Next(10, 60), rng.Next(3, 30), rng.Next(3, 30));
        OrvoVec3 gc = g.GetCenter();
        OrvoOBB clip(OrvoVec3(gc.x + rng.Next(-10, 10), gc.y + rng.Next(-10, 10), gc.z + rng.Next(-10, 10)),
                     OrvoVec3(rng.Next(2, 25), rng.Next(2, 25), rng.Next(2, 25)), RotZ(rng.Next(0, 90)));
        OrvoAABB clipped, whole;
        EXPECT_TRUE(f.ClippedProjectionAABB(g, clip, clipped));
        bool wholeVisible = f.ProjectionAABB(g, whole);
        OrvoVec3 pts[8];
        g.ToPoints(pts);
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j)
                for (int k = 0; k <= 6; ++k) {
                    // A point of g: across the cross section at a depth between near and far.
                    float z = g.GetNearDistance() + (g.GetFarDistance() - g.GetNearDistance()) * k / 6.0f;
                    float s = z * g.GetInvFarDistance();
                    OrvoVec3 l(g.GetLeft() * s * (i / 3.0f - 1), g.GetUp() * s * (j / 3.0f - 1), z);
                    const OrvoMat3& ax = g.GetAxis();
                    OrvoVec3 w = g.GetOrigin();
                    for (int r = 0; r < 3; ++r)
                        w = OrvoVec3(w.x + l[r] * ax[r].x, w.y + l[r] * ax[r].y, w.z + l[r] * ax[r].z);
                    OrvoVec3 q;
                    if (!project(w, q)) continue;
                    EXPECT_TRUE(wholeVisible) << n;
                    EXPECT_TRUE(holds(whole, q)) << n << " whole " << q.x << " " << q.y << " " << q.z;
                    ++wholeChecks;
                    if (!clip.Expand(-1e-3f).ContainsPoint(w)) continue;
                    EXPECT_TRUE(holds(clipped, q)) << n << " clipped " << q.x << " " << q.y << " " << q.z;
                    ++clippedChecks;
                }
    }
    EXPECT_GT(wholeChecks, 2000);
    EXPECT_GT(clippedChecks, 1000);
}

TEST_F(Frustum, ClippedProjection) {
    OrvoFrustum g;
    g.SetOrigin(OrvoVec3(0, 0, 10));
    g.SetAxis(kIdentity);
    g.SetSize(1, 40, 10, 10);
    OrvoAABB bounds;
    // A clip box larger than g: the clipped far corners lie on the box, beyond g's far face.
    OrvoOBB big(OrvoVec3(0, 0, 30), OrvoVec3(100, 100, 50), kIdentity);
    EXPECT_TRUE(f.ClippedProjectionAABB(g, big, bounds));
    EXPECT_FALSE(bounds.IsCleared());
    EXPECT_GE(bounds.GetMax().z, 50.0f - 1e-3f);
    // A clip box that g does not reach: nothing of the clipped frustum is visible.
    OrvoOBB aside(OrvoVec3(500, 0, 30), OrvoVec3(5, 5, 5), kIdentity);
    EXPECT_TRUE(f.ClippedProjectionAABB(g, aside, bounds));
    // A small box inside g and f: the bounds hold the box's visible points.
    OrvoOBB small(OrvoVec3(0, 0, 30), OrvoVec3(2, 2, 2), kIdentity);
    EXPECT_TRUE(f.ClippedProjectionAABB(g, small, bounds));
    ASSERT_FALSE(bounds.IsCleared());
    EXPECT_LE(bounds.GetMin().z, 28.0f + 1e-3f);
    EXPECT_GE(bounds.GetMax().z, 32.0f - 1e-3f);
    EXPECT_LE(bounds.GetMin().x, -2.0f / 28.0f + 1e-4f);
}

}  // namespace
