// The geometric kernels of the second engine, and the kernels both engines share: the same
// functions, so the same bits.

#include <cstring>

#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyTangent.h"
#include "Physics/OrvoTriangleColUtil.h"
#include "PhysicsEx/Geoms/OrvoPhySeg.h"
#include "PhysicsEx/Geoms/OrvoPhyTri.h"
#include "PhysicsEx/Geoms/OrvoPhyTriABTree.h"
#include "PhysicsEx/OrvoPhyBaseColFunc.h"
#include "PhysicsEx/OrvoPhyGeomKernel.h"
#include "PhysicsEx/OrvoPhyJoint.h"
#include "PhysicsEx/SimpleCollide/OrvoPhySimCol.h"
#include "PhysicsEx/StandardCollide/OrvoPhyStdCol.h"
#include "engine/core/PhysicsEx/PhyExFixture.h"

namespace phyex {
namespace {

using PhyExKernel = PhyExTest;

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(const OrvoVec3& a, const OrvoVec3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

TEST_F(PhyExKernel, BoxesThatShareAFaceEdgeOrCornerOverlap) {
    const OrvoAABB a(V(0, 0, 0), V(1, 1, 1));
    const OrvoAABB cases[] = {OrvoAABB(V(1, 0, 0), V(2, 1, 1)), OrvoAABB(V(1, 1, 0), V(2, 2, 1)),
                              OrvoAABB(V(1, 1, 1), V(2, 2, 2)), OrvoAABB(V(-1, -1, -1), V(0.5f, 0.5f, 0.5f))};
    for (const OrvoAABB& b : cases) {
        EXPECT_TRUE(OrvoPhyBaseColFunc::TestAABBImm(&a, &b));
        EXPECT_TRUE(OrvoPhyBaseColFunc::TestAABBImm(&b, &a));
    }
    const OrvoAABB apart(V(1.001f, 0, 0), V(2, 1, 1));
    EXPECT_FALSE(OrvoPhyBaseColFunc::TestAABBImm(&a, &apart));
}

TEST_F(PhyExKernel, TriangleNormalAndDegenerateTriangles) {
    const OrvoVec3 tri[3] = {V(0, 0, 0), V(0, 0, 1), V(1, 0, 0)};
    OrvoVec3 n;
    CalcTriNormal(tri, n);
    EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    OrvoVec3 viaTree;
    OrvoPhyTriABTree::CalcTriNrm(tri, viaTree);
    EXPECT_TRUE(SameBits(n, viaTree));
    const OrvoVec3 line[3] = {V(0, 0, 0), V(1, 1, 1), V(2, 2, 2)};
    const OrvoVec3 point[3] = {V(3, 3, 3), V(3, 3, 3), V(3, 3, 3)};
    for (const OrvoVec3* t : {line, point}) {
        CalcTriNormal(t, n);
        EXPECT_EQ(n, V(0, 0, 0));
    }
}

TEST_F(PhyExKernel, PointAgainstTriangleEdgesNamesTheEdgesAndCorners) {
    // Counter-clockwise seen from +z.
    const OrvoVec3 tri[3] = {V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)};
    const struct {
        OrvoVec3 p;
        bool inside;
        uint32_t flag;
    } cases[] = {
        {V(0.2f, 0.2f, 0), true, 0},  {V(0.5f, 0, 0), true, 4}, {V(0, 0, 0), true, 6},
        {V(0.8f, 0.8f, 0), false, 1}, {V(-1, -1, 0), false, 6}, {V(0.2f, 0.2f, 5), true, 0},
        {V(2, -0.5f, 0), false, 5},
    };
    for (const auto& c : cases) {
        uint32_t flag = 99;
        EXPECT_EQ(CheckPntTriEdges(tri, c.p, flag), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(flag, c.flag) << c.p.x << "," << c.p.y;
    }
}

TEST_F(PhyExKernel, SegmentClosestParameters) {
    float s, t;
    // Crossing at the origin, given as start and extent.
    EXPECT_FALSE(PhysicsEx::CalcSegSegClosestParams(V(-1, 0, 0), V(2, 0, 0), V(0, -1, 0), V(0, 2, 0), s, t));
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);
    // Parallel, same direction: the mean of the two end solutions, the middle of the
    // overlap from x = 1 to x = 2.
    EXPECT_TRUE(PhysicsEx::CalcSegSegClosestParams(V(0, 0, 0), V(2, 0, 0), V(1, 1, 0), V(2, 0, 0), s, t));
    EXPECT_FLOAT_EQ(s, 0.75f);
    EXPECT_FLOAT_EQ(t, 0.25f);
    // The second segment lies beyond the first one's end: the first candidate sits at s = 1
    // and is returned unaveraged.
    EXPECT_TRUE(PhysicsEx::CalcSegSegClosestParams(V(0, 0, 0), V(1, 0, 0), V(3, 1, 0), V(1, 0, 0), s, t));
    EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_FLOAT_EQ(t, 0.0f);
    // Zero-length segments never divide by zero.
    EXPECT_TRUE(PhysicsEx::CalcSegSegClosestParams(V(0, 0, 0), V(0, 0, 0), V(1, 1, 1), V(0, 0, 0), s, t));
    EXPECT_EQ(s, 0.5f);
    EXPECT_EQ(t, 0.0f);

    OrvoVec3 p1, p2, d;
    EXPECT_EQ(PhysicsEx::CalcSegSegClosestPnts(V(-1, 0, 0), V(1, 0, 0), V(0, -1, 0), V(0, 1, 0), p1, p2, d),
              0.0f);
    EXPECT_EQ(d, V(0, 0, 0));
    EXPECT_NEAR(PhysicsEx::CalcSegSegClosestPnts(V(-1, 0, 0), V(1, 0, 0), V(0, 2, -1), V(0, 2, 1), p1, p2, d),
                2.0f, 1e-5f);
    EXPECT_NEAR(d.y, -2.0f, 1e-6f);
}

// The kernels both engines share give identical bits whichever engine calls them: the
// second engine's colliders and contact joint reach the first engine's functions.
TEST_F(PhyExKernel, SharedKernelsGiveTheFirstEnginesBits) {
    uint32_t s = 12345u;
    auto rnd = [&s]() {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / 8388608.0f - 1.0f;
    };
    for (int i = 0; i < 64; ++i) {
        const OrvoVec3 a(rnd(), rnd(), rnd()), b(rnd(), rnd(), rnd()), c(rnd(), rnd(), rnd()),
            d(rnd(), rnd(), rnd());
        // A segment-and-box pair and a sphere-and-triangle pair, through both engines.
        OrvoBoxColData box;
        box.center = V(rnd(), rnd(), rnd());
        box.extent = V(0.5f + 0.5f * rnd(), 0.5f + 0.5f * rnd(), 0.5f + 0.5f * rnd());
        box.axis[0] = V(1, 0, 0);
        box.axis[1] = V(0, 1, 0);
        box.axis[2] = V(0, 0, 1);
        OrvoPhyBox ex(2 * box.extent.z, 2 * box.extent.x, 2 * box.extent.y);
        OrvoMat4 m = Translation(box.center.x, box.center.y, box.center.z);
        ex.UpdateMatrix(m);
        EXPECT_TRUE(SameBits(CalcSegBoxDistSq(a, b, *ex.GetColData()), CalcSegBoxDistSq(a, b, box)));

        // The capsule-box simple collider's answer is the shared distance against r^2.
        OrvoPhyCap cap(1.0f, 0.3f, 1);
        cap.UpdateMatrix(Translation(a.x, a.y, a.z));
        const _stCapColData& cd = *cap.GetColData();
        OrvoPhyBoxCapSimCol boxCap;
        EXPECT_EQ(boxCap.Collide(&ex, &cap, nullptr) == 1, CalcSegBoxDistSq(cd.begin, cd.end, box) < 0.09f);

        // The sphere-capsule answer is the shared point-segment distance against (r1 + r2)^2.
        OrvoPhySphere sphere(0.4f);
        sphere.UpdateMatrix(Translation(c.x, c.y, c.z));
        OrvoPhySphereCapSimCol sphereCap;
        EXPECT_EQ(sphereCap.Collide(&sphere, &cap, nullptr) == 1,
                  ::CalcPntSegDistSq(c, cd.begin, cd.end) < 0.7f * 0.7f);
        // The segment-triangle answer is the shared prism test at the crossing point.
        const OrvoVec3 verts[3] = {b, c, d};
        OrvoPhyTri tri(verts);
        OrvoPhySeg seg(V(a.x, 2, a.z), V(a.x, -2, a.z));
        OrvoPhySegTriSimCol segTri;
        OrvoTriColData rec = {};
        for (int k = 0; k < 3; ++k) rec.vert[k] = verts[k];
        const OrvoVec3& tn = tri.GetColData()->normal;
        const float o = tn * b, m0 = tn * seg.GetColData()->begin, e0 = tn * seg.GetColData()->end;
        if ((m0 - o) * (e0 - o) < 0.0f) {
            const OrvoVec3 dir(0, -4, 0);
            const float k = (o - m0) / (e0 - m0);
            const OrvoVec3 P(seg.GetColData()->begin.x + dir.x * k, seg.GetColData()->begin.y + dir.y * k,
                             seg.GetColData()->begin.z + dir.z * k);
            EXPECT_EQ(segTri.Collide(&seg, &tri, nullptr) == 1, ::IsPntInTri(rec, P));
        }

        const float k = OrvoMath::InvSqrt(a * a);
        const OrvoVec3 n(a.x * k, a.y * k, a.z * k);
        OrvoVec3 p, q;
        BuildTangentPair(n, p, q);
        EXPECT_NEAR(p * n, 0.0f, 1e-5f);
        EXPECT_NEAR(q * n, 0.0f, 1e-5f);
        EXPECT_NEAR(p * q, 0.0f, 1e-5f);
    }
}

// The contact joint's friction directions are the first engine's tangent pair, bit for bit.
TEST_F(PhyExKernel, ContactFrictionRowsUseTheSharedTangentPair) {
    strOrvoPhyContact c = {};
    c.mode = 0;
    c.mu = 1.0f;
    c.geom.depth = 0.1f;
    c.geom.normal = V(0.6f, 0.8f, 0.0f);
    OrvoPhyJointContact joint(&c);
    OrvoSharedPtr<OrvoPhyMobileObj> o = PhyExTest::Mobile(OrvoPhySphereSetting::CreateBody(1, 1), V(0, 0, 0));
    joint.LinkObject(o.Get(), nullptr);
    JointInfo1 i1;
    joint.GetInfo1(&i1);
    ASSERT_EQ(i1.m, 3);
    OrvoVec3 J[12] = {};
    float rhs[3] = {}, cfm[3] = {}, lo[3] = {}, hi[3] = {};
    int findex[3] = {-1, -1, -1};
    JointInfo2 i2 = {20.0f, 0.2f, J, J + 1, J + 2, J + 3, 4, rhs, cfm, lo, hi, findex};
    joint.GetInfo2(&i2);
    OrvoVec3 p, q;
    BuildTangentPair(c.geom.normal, p, q);
    EXPECT_TRUE(SameBits(J[4], p));
    EXPECT_TRUE(SameBits(J[8], q));
    EXPECT_FLOAT_EQ(rhs[0], 0.2f * 20.0f * 0.1f);
    EXPECT_EQ(lo[1], -1.0f);
    EXPECT_EQ(hi[2], 1.0f);
}

}  // namespace
}  // namespace phyex
