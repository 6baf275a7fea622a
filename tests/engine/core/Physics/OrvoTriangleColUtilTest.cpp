#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Physics/OrvoTriangleColUtil.h"
#include "PhysicsFixture.h"
#include "support/TempFolder.h"

using namespace phytest;

namespace {

class TriangleKernels : public PhysicsTest {};

struct Contact {
    int code;
    OrvoVec3 normal, pos;
    float depth;
};

TEST_F(TriangleKernels, PointClassification) {
    const OrvoTriColData t = FloorTri();
    struct Case {
        OrvoVec3 p;
        bool inPrism, inEdges;
        int region;
    } cases[] = {
        {V(1, 0, 1), true, true, 0},      // inside
        {V(2, 0, 0), true, true, 2},      // on edge 1's line
        {V(0, 0, 0), true, true, 6},      // on corner 0
        {V(2, 0, -1), false, false, 2},   // beyond edge 1
        {V(0, 0, -1), false, false, 6},   // on edge 2's line, past corner 0
        {V(3, 0, 3), false, false, 1},    // beyond edge 0
        {V(-1, 0, -1), false, false, 6},  // beyond corner 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPntInTri(t, c.p), c.inPrism);
        int region = -1;
        EXPECT_EQ(CheckPntTriEdges(t, c.p, &region), c.inEdges);
        EXPECT_EQ(region, c.region);
    }
    const int features[7] = {2, 3, 4, 8, 5, 7, 6};
    for (int r = 0; r < 7; ++r) EXPECT_EQ(OrvoTriRegionToFeature(r), features[r]);
}

TEST_F(TriangleKernels, SphereTable) {
    const OrvoTriColData t = FloorTri();
    const float e = std::sqrt(0.09f + 0.25f);
    struct Case {
        OrvoVec3 c;
        float r;
        bool test;
        int code;
        OrvoVec3 normal;
        float depth;
    } cases[] = {
        {V(1, 0.5f, 1), 1, true, 2, V(0, -1, 0), 0.5f},                     // over the interior
        {V(1, 1, 1), 1, true, 1, V(0, 0, 0), 0},                            // touching the plane
        {V(2, 0.5f, 0), 1, true, 4, V(0, -1, 0), 0.5f},                     // over edge 1's line
        {V(0, 0.5f, 0), 1, true, 6, V(0, -1, 0), 0.5f},                     // over corner 0
        {V(1, -0.5f, 1), 1, true, 2, V(0, -1, 0), 1.5f},                    // centre behind
        {V(2, 0.3f, -0.5f), 1, true, 4, V(0, -0.3f / e, 0.5f / e), 1 - e},  // beyond edge 1
        {V(0, 0.75f, -1), 1.25f, false, 1, V(0, 0, 0), 0},                  // beyond corner 0, touching
        {V(1, 3, 1), 1, false, 1, V(0, 0, 0), 0},                           // far above
    };
    for (const Case& c : cases) {
        const OrvoSphereColData s = Sphere(c.c, c.r);
        EXPECT_EQ(OrvoTriangleColUtil::TestTriSphereCol(t, s), c.test)
            << c.c.x << "," << c.c.y << "," << c.c.z;
        Contact k = {0, V(9, 9, 9), V(9, 9, 9), 9};
        k.code = OrvoTriangleColUtil::CalcTriSphereCol(t, s, &k.normal, &k.pos, &k.depth);
        ASSERT_EQ(k.code, c.code) << c.c.x << "," << c.c.y << "," << c.c.z;
        if (c.code == 1) {
            EXPECT_VEC_NEAR(k.normal, 9, 9, 9, 0);  // nothing written
            continue;
        }
        EXPECT_VEC_NEAR(k.normal, c.normal.x, c.normal.y, c.normal.z, 1e-5f);
        EXPECT_NEAR(k.depth, c.depth, 1e-5f);
    }
    // A sphere beyond a corner gets the corner's code with the normal towards it.
    Contact k;
    k.code = OrvoTriangleColUtil::CalcTriSphereCol(t, Sphere(V(-0.3f, 0.3f, -0.3f), 1), &k.normal, &k.pos,
                                                   &k.depth);
    EXPECT_EQ(k.code, 6);
    const float n = 1.0f / std::sqrt(3.0f);
    EXPECT_VEC_NEAR(k.normal, n, -n, n, 1e-5f);
}

TEST_F(TriangleKernels, CapsuleTable) {
    const OrvoTriColData t = FloorTri();
    struct Case {
        OrvoVec3 a, b;
        float r;
        int code;
        OrvoVec3 normal, pos;
        float depth;
    } cases[] = {
        // Crossing the triangle: the deeper end's surface point.
        {V(1, -0.5f, 1), V(1, 1.5f, 1), 0.3f, 2, V(0, -1, 0), V(1, -0.8f, 1), 0.8f},
        // Parallel over the interior: classified by its first end.
        {V(1, 0.2f, 1), V(2, 0.2f, 1), 0.5f, 2, V(0, -1, 0), V(1, 0.2f, 1), 0.3f},
        // Its lower end above the interior.
        {V(1, 0.3f, 1), V(1, 2, 1), 0.5f, 2, V(0, -1, 0), V(1, -0.6f, 1), 0.2f},
        // Parallel to edge 1, beyond it.
        {V(1, 0, -0.3f), V(3, 0, -0.3f), 0.5f, 4, V(0, 0, 1), V(2, 0, 0.1f), 0.2f},
        // Far above.
        {V(1, 2, 1), V(1, 3, 1), 0.5f, 1, V(0, 0, 0), V(0, 0, 0), 0},
    };
    for (const Case& c : cases) {
        const OrvoCapsuleColData cap = Capsule(c.a, c.b, c.r);
        Contact k;
        k.code = OrvoTriangleColUtil::CalcTriCapCol(t, cap, &k.normal, &k.pos, &k.depth);
        ASSERT_EQ(k.code, c.code) << c.a.x << "," << c.a.y << "," << c.a.z;
        EXPECT_EQ(OrvoTriangleColUtil::TestTriCapCol(t, cap), c.code != 1);
        if (c.code == 1) continue;
        EXPECT_VEC_NEAR(k.normal, c.normal.x, c.normal.y, c.normal.z, 1e-5f);
        EXPECT_NEAR(k.pos.x, c.pos.x, 1e-5f);
        EXPECT_NEAR(k.pos.y, c.pos.y, 1e-5f);
        EXPECT_NEAR(k.depth, c.depth, 1e-5f);
    }
    EXPECT_TRUE(Reported("Segment Vector's Length Can't be Zero!"));  // the parallel test
}

TEST_F(TriangleKernels, Segment) {
    const OrvoTriColData t = FloorTri();
    Contact k;
    // Through the interior.
    k.code = OrvoTriangleColUtil::CalcTriSegCol(t, Seg(V(1, 1, 1), V(1, -1, 1)), &k.normal, &k.pos, &k.depth);
    ASSERT_EQ(k.code, 2);
    EXPECT_VEC_NEAR(k.pos, 1, 0, 1, 1e-6f);
    EXPECT_VEC_NEAR(k.normal, 0, -1, 0, 0);
    EXPECT_FLOAT_EQ(k.depth, 0.0f);
    // An end on the plane passes the test and gives no contact.
    EXPECT_TRUE(OrvoTriangleColUtil::TestTriSegCol(t, Seg(V(1, 0, 1), V(1, 1, 1))));
    EXPECT_EQ(OrvoTriangleColUtil::CalcTriSegCol(t, Seg(V(1, 0, 1), V(1, 1, 1)), &k.normal, &k.pos, &k.depth),
              1);
    // Oblique: the test looks at the first end's projection, the contact at the crossing.
    const OrvoSegColData oblique = Seg(V(-1, 1, 1), V(3, -1, 1));
    EXPECT_FALSE(OrvoTriangleColUtil::TestTriSegCol(t, oblique));
    ASSERT_EQ(OrvoTriangleColUtil::CalcTriSegCol(t, oblique, &k.normal, &k.pos, &k.depth), 2);
    EXPECT_VEC_NEAR(k.pos, 1, 0, 1, 1e-6f);
}

TEST_F(TriangleKernels, Wheel) {
    const OrvoTriColData t = FloorTri();
    Contact k;
    const OrvoWheelColData w = Wheel(V(1, 0.3f, 1), V(1, 0, 0), 0.5f);
    EXPECT_TRUE(OrvoTriangleColUtil::TestTriWheelCol(t, w));
    ASSERT_EQ(OrvoTriangleColUtil::CalcTriWheelCol(t, w, &k.normal, &k.pos, &k.depth), 2);
    EXPECT_VEC_NEAR(k.pos, 1, 0, 1, 1e-6f);
    EXPECT_NEAR(k.depth, 0.2f, 1e-6f);
    EXPECT_VEC_NEAR(k.normal, 0, -1, 0, 1e-6f);
    // A slope steeper than the floor limit carries no wheel.
    const OrvoTriColData slope = Tri(V(0, 0, 0), V(0, 0, 4), V(4, 4, 0));
    const OrvoWheelColData onSlope = Wheel(V(1, 1.5f, 1), V(0, 0, 1), 0.5f);
    EXPECT_TRUE(OrvoTriangleColUtil::TestTriWheelCol(slope, onSlope));
    EXPECT_EQ(OrvoTriangleColUtil::CalcTriWheelCol(slope, onSlope, &k.normal, &k.pos, &k.depth), 1);
    // An axle along the normal has no rim point towards the plane.
    const OrvoWheelColData flat = Wheel(V(1, 0.3f, 1), V(0, 1, 0), 0.5f);
    EXPECT_FALSE(OrvoTriangleColUtil::TestTriWheelCol(t, flat));
    EXPECT_EQ(OrvoTriangleColUtil::CalcTriWheelCol(t, flat, &k.normal, &k.pos, &k.depth), 1);
}

TEST_F(TriangleKernels, HorizontalRound) {
    // A wall in the plane z = 0 facing +z.
    const OrvoTriColData wall = Tri(V(0, 0, 0), V(4, 0, 0), V(0, 4, 0));
    OrvoVec3 x[2];
    int f[2];
    ASSERT_EQ(CalcPolyIntersectWithPlane(wall, 1, x, f), 2);
    EXPECT_VEC_NEAR(x[0], 0, 1, 0, 1e-6f);
    EXPECT_EQ(f[0], 4);
    EXPECT_VEC_NEAR(x[1], 3, 1, 0, 1e-6f);
    EXPECT_EQ(f[1], 3);

    Contact k;
    const OrvoHorizRoundColData r = Round(V(1, 1, 0.5f), 1);
    EXPECT_TRUE(OrvoTriangleColUtil::TestTriHorizRoundCol(wall, r));
    ASSERT_EQ(OrvoTriangleColUtil::CalcTriHorizRoundCol(wall, r, &k.normal, &k.pos, &k.depth), 2);
    EXPECT_VEC_NEAR(k.pos, 1, 1, 0, 1e-6f);
    EXPECT_VEC_NEAR(k.normal, 0, 0, -1, 1e-6f);
    EXPECT_NEAR(k.depth, 0.5f, 1e-6f);
    // Behind the wall: no contact.
    EXPECT_EQ(OrvoTriangleColUtil::CalcTriHorizRoundCol(wall, Round(V(1, 1, -0.5f), 1), &k.normal, &k.pos,
                                                        &k.depth),
              1);
    // The disc's plane through two corners: the code of the edge between them.
    ASSERT_EQ(
        OrvoTriangleColUtil::CalcTriHorizRoundCol(wall, Round(V(2, 0, 0.5f), 1), &k.normal, &k.pos, &k.depth),
        5);
    // A horizontal triangle never meets a horizontal round.
    EXPECT_FALSE(OrvoTriangleColUtil::TestTriHorizRoundCol(FloorTri(), Round(V(1, 0, 1), 1)));
    EXPECT_EQ(OrvoTriangleColUtil::CalcTriHorizRoundCol(FloorTri(), Round(V(1, 0, 1), 1), &k.normal, &k.pos,
                                                        &k.depth),
              1);
}

TEST_F(TriangleKernels, DegenerateTriangleTouchesNothing) {
    const OrvoTriColData line = Tri(V(0, 0, 0), V(1, 0, 0), V(2, 0, 0));
    ASSERT_FLOAT_EQ(line.normal * line.normal, 0.0f);
    Contact k;
    EXPECT_FALSE(OrvoTriangleColUtil::TestTriSphereCol(line, Sphere(V(1, 0, 0), 1)));
    EXPECT_EQ(OrvoTriangleColUtil::CalcTriSphereCol(line, Sphere(V(1, 0, 0), 1), &k.normal, &k.pos, &k.depth),
              1);
    EXPECT_EQ(OrvoTriangleColUtil::CalcTriCapCol(line, Capsule(V(1, -1, 0), V(1, 1, 0), 1), &k.normal, &k.pos,
                                                 &k.depth),
              1);
    EXPECT_EQ(
        OrvoTriangleColUtil::CalcTriBoxCol(line, Box(V(1, 0, 0), V(1, 1, 1)), &k.normal, &k.pos, &k.depth),
        1);
    EXPECT_EQ(
        OrvoTriangleColUtil::CalcTriHorizRoundCol(line, Round(V(1, 0, 0), 1), &k.normal, &k.pos, &k.depth),
        1);
}

TEST_F(TriangleKernels, ClipPolygonByPlane) {
    const OrvoVec3 square[4] = {V(-1, 0, -1), V(-1, 0, 1), V(1, 0, 1), V(1, 0, -1)};
    OrvoVec3 out[10];
    int n = -1;
    ClipPolyByPlane(square, 4, out, &n, V(1, 0, 0), 0);  // keep x <= 0
    ASSERT_EQ(n, 4);
    for (int i = 0; i < n; ++i) EXPECT_LE(out[i].x, 0.0f);
    ClipPolyByPlane(square, 4, out, &n, V(1, 0, 0), -2);
    EXPECT_EQ(n, 0);
    const OrvoVec3 seg[2] = {V(-1, 0, 0), V(1, 0, 0)};
    ClipPolyByPlane(seg, 2, out, &n, V(1, 0, 0), 0);
    ASSERT_EQ(n, 2);
    EXPECT_VEC_NEAR(out[1], 0, 0, 0, 1e-6f);
    ClipPolyByPlane(seg, 1, out, &n, V(1, 0, 0), 0);
    EXPECT_EQ(n, 1);
}

TEST_F(TriangleKernels, BoxTable) {
    const OrvoTriColData big = Tri(V(-10, 0, -10), V(-10, 0, 30), V(30, 0, -10));
    Contact k;
    // Resting on the face: the centroid of the clipped bottom face.
    const OrvoBoxColData resting = Box(V(0, 0.9f, 0), V(1, 1, 1));
    EXPECT_TRUE(OrvoTriangleColUtil::TestTriBoxCol(big, resting));
    ASSERT_EQ(OrvoTriangleColUtil::CalcTriBoxCol(big, resting, &k.normal, &k.pos, &k.depth), 2);
    EXPECT_VEC_NEAR(k.pos, 0, -0.1f, 0, 1e-5f);
    EXPECT_VEC_NEAR(k.normal, 0, -1, 0, 0);
    EXPECT_NEAR(k.depth, 0.1f, 1e-5f);
    // Exactly touching: separated by both kernels.
    const OrvoBoxColData touching = Box(V(0, 1, 0), V(1, 1, 1));
    EXPECT_FALSE(OrvoTriangleColUtil::TestTriBoxCol(big, touching));
    EXPECT_EQ(OrvoTriangleColUtil::CalcTriBoxCol(big, touching, &k.normal, &k.pos, &k.depth), 1);
    // Too shallow: no contact, but the depth is written.
    k.depth = -1;
    EXPECT_EQ(OrvoTriangleColUtil::CalcTriBoxCol(big, Box(V(0, 0.99995f, 0), V(1, 1, 1)), &k.normal, &k.pos,
                                                 &k.depth),
              1);
    EXPECT_NEAR(k.depth, 0.00005f, 1e-6f);

    // A small triangle dipped into the top face: the box face wins and clips the triangle.
    const OrvoTriColData small = Tri(V(-0.5f, 0.9f, -0.5f), V(-0.5f, 0.9f, 0.5f), V(0.5f, 0.9f, -0.5f));
    const OrvoBoxColData box = Box(V(0, 0, 0), V(1, 1, 1));
    ASSERT_EQ(OrvoTriangleColUtil::CalcTriBoxCol(small, box, &k.normal, &k.pos, &k.depth), 2);
    EXPECT_VEC_NEAR(k.normal, 0, 1, 0, 0);
    EXPECT_VEC_NEAR(k.pos, -1.0f / 6, 0.9f, -1.0f / 6, 1e-5f);
    EXPECT_NEAR(k.depth, 0.1f, 1e-5f);
}

TEST_F(TriangleKernels, BoxEdgeAgainstTriangleEdge) {
    // A box rolled 45 degrees about z (ridge along z at y = sqrt 2) under the bottom edge of a
    // standing triangle (edge 2, along x, 0.1 below the ridge).
    const float c = 0.70710677f;
    OrvoBoxColData box = Box(V(0, 0, 0), V(1, 1, 1));
    box.axis[0] = V(c, c, 0);
    box.axis[1] = V(-c, c, 0);
    const float y = std::sqrt(2.0f) - 0.1f;
    const OrvoTriColData t = Tri(V(-2, y, 0), V(2, y, 0), V(0, 4, 0));
    Contact k;
    ASSERT_EQ(OrvoTriangleColUtil::CalcTriBoxCol(t, box, &k.normal, &k.pos, &k.depth), 5);
    EXPECT_VEC_NEAR(k.normal, 0, 1, 0, 1e-5f);
    EXPECT_VEC_NEAR(k.pos, 0, std::sqrt(2.0f) - 0.05f, 0, 1e-5f);
    EXPECT_NEAR(k.depth, 0.1f, 1e-5f);
    // The closest point at a corner of the triangle gives the corner's code.
    EXPECT_EQ(OrvoTriangleColUtil::CalcTriBoxEdgeColData(t, box, 2, 2, V(1, 1, 0), &k.normal, &k.pos), 5);
    const OrvoTriColData shifted = Tri(V(0, y, 0), V(4, y, 0), V(2, 4, 0));
    EXPECT_EQ(OrvoTriangleColUtil::CalcTriBoxEdgeColData(shifted, box, 2, 2, V(1, 1, 0), &k.normal, &k.pos),
              6);
}

TEST_F(TriangleKernels, EmptyFaceClipWritesItsDump) {
    const orvotest::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const char* folder = temp.Path().c_str();
    OrvoPhy_SetDiagnosticFolder(folder);
    // The box's bottom face lies wholly outside the triangle's edges.
    const OrvoTriColData t = FloorTri();
    Contact k;
    EXPECT_EQ(CalcTriPlaneBoxPntColData(t, Box(V(20, 0.5f, 20), V(1, 1, 1)), &k.pos, &k.normal), 1);
    const std::string path = std::string(folder) + "/CalcTriPlaneBoxPntColData_DebugData.txt";
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof(line), f), nullptr);
    EXPECT_EQ(std::string(line).substr(0, 11), "Error Flag:");
    std::fclose(f);
    std::remove(path.c_str());
    rmdir(folder);
    OrvoPhy_SetDiagnosticFolder(nullptr);
}

}  // namespace
