/*
 * Checks box against box with answers worked out by hand: face contacts, ties between faces,
 * crossed edges, and the clipping and line helpers. TestBoxBoxCol only says whether the boxes
 * overlap, BoxBoxCollide gives one depth, position and pair of normals, and BoxBoxColEx fills
 * contact records; the cases run the same boxes through them because their answers differ in
 * places. Normals point from the second box to the first, and box sizes are half extents. The last
 * test also changes a global folder setting and has to put it back.
 */
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Physics/OrvoCollideUtil.h"
#include "PhysicsFixture.h"
#include "support/TempFolder.h"

using namespace phytest;

namespace {

class BoxBox : public PhysicsTest {};

// A box of half extent 1 with the given axes. They are stored as they are, so pass unit vectors at
// right angles to one another.
OrvoBoxColData Turned(OrvoVec3 c, OrvoVec3 a0, OrvoVec3 a1, OrvoVec3 a2) {
    OrvoBoxColData b = Box(c, V(1, 1, 1));
    b.axis[0] = a0;
    b.axis[1] = a1;
    b.axis[2] = a2;
    return b;
}

TEST_F(BoxBox, FaceContactsTable) {
    const OrvoBoxColData b = Box(V(0, 0, 0), V(1, 1, 1));
    struct Case {
        OrvoVec3 centerA;
        // Overlap and contact count are listed apart because they can disagree: at a height of
        // 1.99995 the boxes overlap by 0.00005, which both overlap functions accept while
        // BoxBoxColEx returns no contact.
        bool test, collide;
        int contacts;
        float depth;
        // The position lies on A's face, centred on the shared patch. With A at (0.5, -1.9, 0) the
        // boxes share x from -0.5 to 1, middle 0.25, and A's top face is at -1.9 + 1 = -0.9.
        OrvoVec3 normal, pos;
    } cases[] = {
        {V(0, 2, 0), false, false, 0, 0, V(0, 0, 0), V(0, 0, 0)},                   // touching
        {V(0, 1.9f, 0), true, true, 1, 0.1f, V(0, 1, 0), V(0, 0.9f, 0)},            // resting
        {V(0.5f, -1.9f, 0), true, true, 1, 0.1f, V(0, -1, 0), V(0.25f, -0.9f, 0)},  // below, offset
        {V(0, 1.99995f, 0), true, true, 0, 0.00005f, V(0, 1, 0), V(0, 0, 0)},       // too shallow
        {V(3, 0, 0), false, false, 0, 0, V(0, 0, 0), V(0, 0, 0)},                   // apart
    };
    for (const Case& c : cases) {
        const OrvoBoxColData a = Box(c.centerA, V(1, 1, 1));
        EXPECT_EQ(OrvoCollideUtil::TestBoxBoxCol(a, b), c.test);
        float depth = -1;
        OrvoVec3 pos, na, nb;
        // The flags choose the normals to write: 1 for na, 2 for nb, 3 for both.
        ASSERT_EQ(OrvoCollideUtil::BoxBoxCollide(a, b, 3, &depth, &pos, &na, &nb), c.collide);
        if (c.collide) {
            EXPECT_NEAR(depth, c.depth, 1e-5f);
            EXPECT_VEC_NEAR(na, c.normal.x, c.normal.y, c.normal.z, 1e-6f);
            EXPECT_VEC_NEAR(nb, -c.normal.x, -c.normal.y, -c.normal.z, 1e-6f);
        }
        OrvoContactGeom g;
        ASSERT_EQ(OrvoCollideUtil::BoxBoxColEx(a, b, 1, &g), c.contacts);
        // Without a contact there is nothing in g to compare.
        if (c.contacts == 0) continue;
        EXPECT_NEAR(g.depth, c.depth, 1e-5f);
        EXPECT_VEC_NEAR(g.normal, c.normal.x, c.normal.y, c.normal.z, 1e-6f);
        // The middle of the overlapping patch on the reference face.
        EXPECT_VEC_NEAR(g.pos, c.pos.x, c.pos.y, c.pos.z, 1e-5f);
    }
}

TEST_F(BoxBox, EqualFaceOverlapsKeepTheFirstBoxAsReference) {
    // A small box A sits on a large box B: both y faces overlap by 0.1 and A's comes first.
    const OrvoBoxColData a = Box(V(0, 1.4f, 0), V(0.5f, 0.5f, 0.5f));
    const OrvoBoxColData b = Box(V(0, 0, 0), V(3, 1, 3));
    float depth;
    OrvoVec3 pos, na, nb;
    ASSERT_TRUE(OrvoCollideUtil::BoxBoxCollide(a, b, 3, &depth, &pos, &na, &nb));
    EXPECT_NEAR(depth, 0.1f, 1e-5f);
    EXPECT_VEC_NEAR(na, 0, 1, 0, 1e-6f);
    // The two functions place the point differently: here it is on B's top face at y = 1, below it
    // is on A's bottom face at 1.4 - 0.5 = 0.9, one depth apart.
    EXPECT_VEC_NEAR(pos, 0, 1, 0, 1e-5f);  // the point of B deepest towards A
    OrvoContactGeom g;
    ASSERT_EQ(OrvoCollideUtil::BoxBoxColEx(a, b, 1, &g), 1);
    EXPECT_VEC_NEAR(g.normal, 0, 1, 0, 1e-6f);
    EXPECT_VEC_NEAR(g.pos, 0, 0.9f, 0, 1e-5f);  // on A's bottom face
    EXPECT_NEAR(g.depth, 0.1f, 1e-5f);
}

TEST_F(BoxBox, CrossedEdges) {
    // B rolled 45 degrees about z (a ridge along z on top); A pitched 45 degrees about x (a
    // ridge along x underneath), 0.1 into B.
    const float c = 0.70710677f;
    const OrvoBoxColData b = Turned(V(0, 0, 0), V(c, c, 0), V(-c, c, 0), V(0, 0, 1));
    // Each ridge is sqrt(2) from its box's centre, so centres 2 * sqrt(2) apart would just touch;
    // taking off 0.1 gives the depth. B's ridge is then at 1.4142 and A's at 1.3142, and the
    // expected point is halfway, at 1.3642.
    const float y = 2.0f * std::sqrt(2.0f) - 0.1f;
    const OrvoBoxColData a = Turned(V(0, y, 0), V(1, 0, 0), V(0, c, c), V(0, -c, c));
    EXPECT_TRUE(OrvoCollideUtil::TestBoxBoxCol(a, b));
    float depth;
    OrvoVec3 pos, na, nb;
    // Flag 1 asks for na alone, so nb is not looked at.
    ASSERT_TRUE(OrvoCollideUtil::BoxBoxCollide(a, b, 1, &depth, &pos, &na, &nb));
    EXPECT_NEAR(depth, 0.1f, 1e-4f);
    EXPECT_VEC_NEAR(na, 0, 1, 0, 1e-5f);
    EXPECT_VEC_NEAR(pos, 0, std::sqrt(2.0f) - 0.05f, 0, 1e-4f);
    OrvoContactGeom g;
    ASSERT_EQ(OrvoCollideUtil::BoxBoxColEx(a, b, 1, &g), 1);
    EXPECT_NEAR(g.depth, 0.1f, 1e-4f);
    EXPECT_VEC_NEAR(g.normal, 0, 1, 0, 1e-5f);
    EXPECT_VEC_NEAR(g.pos, 0, std::sqrt(2.0f) - 0.05f, 0, 1e-4f);
}

TEST_F(BoxBox, RectangleQuadClipping) {
    // Four sides can each add at most one corner to the quad's four, hence room for eight points.
    float out[8][2];
    const float inside[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    ASSERT_EQ(IntersectRectQuad(1, 1, inside, out), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(out[i][0], inside[i][0]);
        EXPECT_FLOAT_EQ(out[i][1], inside[i][1]);
    }
    const float around[4][2] = {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}};
    ASSERT_EQ(IntersectRectQuad(1, 1, around, out), 4);
    for (int i = 0; i < 4; ++i) {
        // Only magnitudes are compared, so the order in which the rectangle's corners come out
        // stays open.
        EXPECT_FLOAT_EQ(std::fabs(out[i][0]), 1.0f);
        EXPECT_FLOAT_EQ(std::fabs(out[i][1]), 1.0f);
    }
    // A diamond over the rectangle's corners cuts it into an octagon.
    const float diamond[4][2] = {{0, -1.5f}, {-1.5f, 0}, {0, 1.5f}, {1.5f, 0}};
    // The diamond is |x| + |y| <= 1.5. The corner (1, 1) has the sum 2 and is cut off between (1,
    // 0.5) and (0.5, 1); four such cuts give eight points.
    EXPECT_EQ(IntersectRectQuad(1, 1, diamond, out), 8);
    const float away[4][2] = {{3, 3}, {3, 4}, {4, 4}, {4, 3}};
    EXPECT_EQ(IntersectRectQuad(1, 1, away, out), 0);
}

TEST_F(BoxBox, LineLineClosestPoints) {
    OrvoVec3 a, b;
    // These are endless lines given by a point and a direction: the nearest point on the second
    // lies 5 behind its starting point.
    CalcLineLineClosestPnts(V(0, 0, 0), V(1, 0, 0), V(3, 1, 5), V(0, 0, 1), a, b);
    EXPECT_VEC_NEAR(a, 3, 0, 0, 1e-6f);
    EXPECT_VEC_NEAR(b, 3, 1, 0, 1e-6f);
    // Parallel lines have no single closest pair, so the two given points must come back
    // unchanged, hence the tolerance of 0.
    CalcLineLineClosestPnts(V(1, 2, 3), V(1, 0, 0), V(4, 5, 6), V(1, 0, 0), a, b);  // parallel
    EXPECT_VEC_NEAR(a, 1, 2, 3, 0);
    EXPECT_VEC_NEAR(b, 4, 5, 6, 0);
}

TEST_F(BoxBox, DegenerateBoxWritesItsDumpIntoTheChosenFolder) {
    const orvotest::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const char* folder = temp.Path().c_str();
    OrvoPhy_SetDiagnosticFolder(folder);
    OrvoBoxColData a = Box(V(0, 1.5f, 0), V(1, 1, 1));
    OrvoBoxColData b = Box(V(0, 0, 0), V(1, 1, 1));
    // With zero axes no face of b can be matched to the normal. The call must then return no
    // contact, report the error and write its dump.
    b.axis[0] = b.axis[1] = b.axis[2] = V(0, 0, 0);  // no incident face
    OrvoContactGeom g;
    EXPECT_EQ(CalcVecPlaneColEx(a, b, V(0, 1, 0), false, 1, &g), 0);
    EXPECT_TRUE(Reported("Fatal Error! maxdir should not be -1"));
    const std::string path = std::string(folder) + "/CalcVecPlaneColEx_Debug1.txt";
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char line[128] = {};
    ASSERT_NE(std::fgets(line, sizeof(line), f), nullptr);
    // fgets keeps the line end, so the expected text has it too.
    EXPECT_STREQ(line, "Box0 Data\n");
    std::fclose(f);
    // The file goes first because rmdir removes only an empty folder.
    std::remove(path.c_str());
    rmdir(folder);
    // The folder is a global setting and must not stay on a path that is gone.
    OrvoPhy_SetDiagnosticFolder(nullptr);
}

}  // namespace
