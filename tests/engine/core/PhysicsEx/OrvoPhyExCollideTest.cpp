// Pair colliders of both families, the dispatchers, the result container and the walkers.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PhysicsEx/Geoms/OrvoPhyTriMap.h"
#include "PhysicsEx/OrvoPhyCollideDetect.h"
#include "PhysicsEx/OrvoPhyDiagnosticLog.h"
#include "PhysicsEx/OrvoPhyGeomKernel.h"
#include "PhysicsEx/SimpleCollide/OrvoPhySimCol.h"
#include "PhysicsEx/StandardCollide/OrvoPhyStdCol.h"
#include "engine/core/MapFile/OvcWriter.h"
#include "engine/core/PhysicsEx/PhyExFixture.h"

namespace phyex {
namespace {

using ovcfile::OvcMesh;
using ovcfile::OvcNode;
using ovcfile::OvcWriter;

using PhyExCollide = PhyExTest;

OrvoSharedPtr<OrvoPhyBaseGeom> SphereAt(float r, OrvoVec3 c) {
    OrvoSharedPtr<OrvoPhyBaseGeom> g(new OrvoPhySphere(r));
    g->UpdateMatrix(Translation(c.x, c.y, c.z));
    return g;
}
// A box of half sizes h at c, turned by angle about y.
OrvoSharedPtr<OrvoPhyBaseGeom> BoxAt(OrvoVec3 h, OrvoVec3 c, float angle = 0.0f) {
    // The box constructor takes full sizes in the order z, x, y, hence the doubling and the
    // changed order: h = (1.2, 1, 1.2) becomes 2.4, 2.4, 2.
    OrvoSharedPtr<OrvoPhyBaseGeom> g(new OrvoPhyBox(2 * h.z, 2 * h.x, 2 * h.y));
    g->UpdateMatrix(RotY(angle, c));
    return g;
}
// Axis 0 lays the capsule along x, axis 1 stands it along y. The length is that of the inner
// segment without the round ends: length 2 and radius 1 standing at height 1.5 has its segment
// from 0.5 to 2.5 and its lowest point at -0.5.
OrvoSharedPtr<OrvoPhyBaseGeom> CapAt(float length, float r, int axis, OrvoVec3 c) {
    OrvoSharedPtr<OrvoPhyBaseGeom> g(new OrvoPhyCap(length, r, axis));
    g->UpdateMatrix(Translation(c.x, c.y, c.z));
    return g;
}
OrvoSharedPtr<OrvoPhyBaseGeom> SegOf(OrvoVec3 a, OrvoVec3 b) {
    OrvoSharedPtr<OrvoPhyBaseGeom> g(new OrvoPhySeg(a, b));
    // A zero translation leaves the end points where the caller put them, in world coordinates.
    g->UpdateMatrix(Translation(0, 0, 0));
    return g;
}
OrvoSharedPtr<OrvoPhyBaseGeom> Ground() {
    OrvoSharedPtr<OrvoPhyBaseGeom> g(new OrvoPhyPlane(V(0, 1, 0)));
    g->UpdateMatrix(Translation(0, 0, 0));
    return g;
}
// A large triangle in y = 0 facing up.
OrvoSharedPtr<OrvoPhyBaseGeom> Floor(float y = 0.0f) {
    // The corners run so that (v1 - v0) x (v2 - v0) points to +y. The slanted edge is x + z = 50,
    // which leaves the origin, where most shapes stand, far from every edge.
    const OrvoVec3 v[3] = {V(-50, y, -50), V(-50, y, 100), V(100, y, -50)};
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyTri(v));
}

void ExpectVec(const OrvoVec3& a, const OrvoVec3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The simple colliders answer only touching or not, so they are called without a result container.
// The cases sit on or near the limits, and exact contact is not treated alike by all pairs: two
// unit spheres 2 apart count, while a sphere and a capsule at the sum of their radii, or two boxes
// face to face, do not.
TEST_F(PhyExCollide, SimpleFamilyBoundaries) {
    OrvoPhySphereSphereSimCol ss;
    OrvoPhySphereSegSimCol sseg;
    OrvoPhySphereCapSimCol scap;
    OrvoPhySpherePlaneSimCol splane;
    OrvoPhySphereTriSimCol stri;
    OrvoPhySegPlaneSimCol segPlane;
    OrvoPhyCapTriSimCol capTri;
    OrvoPhyBoxBoxSimCol bb;
    OrvoPhyBoxSegSimCol bseg;
    OrvoPhyBoxTriSimCol btri;
    // To a sphere the plane is a half space: a unit sphere 10 below it still counts. A segment has
    // to reach the plane itself: one from y = -2 to -1 does not count, one starting at y = 0 does.
    // The capsule beside the triangle stands 0.1 from the edge at x = -50, within its radius of
    // 0.2.
    const struct {
        OrvoPhyBaseColFunc* f;
        OrvoSharedPtr<OrvoPhyBaseGeom> a, b;
        int expected;
    } cases[] = {
        {&ss, SphereAt(1, V(0, 0, 0)), SphereAt(1, V(2, 0, 0)), 1},
        {&sseg, SphereAt(1, V(0, 1, 0)), SegOf(V(-1, 0, 0), V(1, 0, 0)), 1},
        {&scap, SphereAt(1, V(0, 2, 0)), CapAt(2, 1, 0, V(0, 0, 0)), 0},
        {&stri, SphereAt(1, V(0, -0.5f, 0)), Floor(), 1},
        {&splane, SphereAt(1, V(0, -0.5f, 0)), Ground(), 1},
        {&splane, SphereAt(1, V(0, -10, 0)), Ground(), 1},
        {&segPlane, SegOf(V(0, -2, 0), V(0, -1, 0)), Ground(), 0},
        {&segPlane, SegOf(V(0, 0, 0), V(0, 1, 0)), Ground(), 1},
        // A capsule through the face does not count; one crossing the plane beside the
        // triangle within its radius of an edge does.
        {&capTri, CapAt(2, 0.2f, 1, V(0, 0, 0)), Floor(), 0},
        {&capTri, CapAt(2, 0.2f, 1, V(-50.1f, 0, 0)), Floor(), 1},
        {&bb, BoxAt(V(1, 1, 1), V(0, 0, 0)), BoxAt(V(1, 1, 1), V(2, 0, 0)), 0},
        {&bb, BoxAt(V(1, 1, 1), V(0, 0, 0)), BoxAt(V(1, 1, 1), V(1.999f, 0, 0)), 1},
        {&bseg, BoxAt(V(1, 1, 1), V(0, 0, 0)), SegOf(V(0, 0, 0), V(5, 0, 0)), 1},
        {&bseg, BoxAt(V(1, 1, 1), V(0, 0, 0)), SegOf(V(1.01f, 0, 0), V(5, 0, 0)), 0},
        {&btri, BoxAt(V(1, 1, 1), V(0, 0.9f, 0)), Floor(), 1},
        {&btri, BoxAt(V(1, 1, 1), V(0, 1.0f, 0)), Floor(), 0},
    };
    int i = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(c.f->Collide(c.a.Get(), c.b.Get(), nullptr), c.expected) << "case " << i;
        ++i;
    }
    // This has to come before the deliberate mistake below, which raises a box of its own.
    EXPECT_TRUE(reports.Boxes().empty());
    // The prologue reports a pair in the wrong order.
    EXPECT_EQ(ss.Collide(Ground().Get(), SphereAt(1, V(0, 0, 0)).Get(), nullptr), 0);
    EXPECT_EQ(CountReports("Collide Error: Geometry Types are not matching!"), 1u);
}

// Runs a standard collider and keeps its contact records for the checks that follow. One container
// serves a whole test, so the records describe the latest pair only.
struct Contacts {
    OrvoPhyStdColResData data;
    int Run(OrvoPhyBaseColFunc& f, const OrvoSharedPtr<OrvoPhyBaseGeom>& a,
            const OrvoSharedPtr<OrvoPhyBaseGeom>& b) {
        // AddCGeomData appends, so without the reset the records of the previous pair would still
        // be counted and c[0] would be an old one.
        data.Reset();
        return f.Collide(a.Get(), b.Get(), &data);
    }
    // GetCGeomData gives null for an index outside the stored records and nothing is checked here,
    // so i must be from 0 to Num() - 1.
    const strOrvoContactGeom& operator[](int i) const { return *data.GetCGeomData(i); }
    int Num() const { return data.GetCGeomNum(); }
};

// Normals point towards the first shape of the pair. Where round shapes are involved the contact
// point is in the middle of the overlap, while a box on a plane reports its corners.
TEST_F(PhyExCollide, StandardPrimitiveContacts) {
    Contacts c;
    OrvoPhySphereSphereStdCol ss;
    ASSERT_EQ(c.Run(ss, SphereAt(1, V(0, 0, 0)), SphereAt(1, V(1.5f, 0, 0))), 1);
    ASSERT_EQ(c.Num(), 1);
    // The radii add up to 2 and the centres are 1.5 apart, which leaves 0.5. The overlap reaches
    // from x = 0.5 to x = 1, and its middle is 0.75.
    EXPECT_NEAR(c[0].depth, 0.5f, 1e-6f);
    ExpectVec(c[0].normal, V(-1, 0, 0));
    ExpectVec(c[0].pos, V(0.75f, 0, 0));

    OrvoPhySpherePlaneStdCol sp;
    ASSERT_EQ(c.Run(sp, SphereAt(1, V(0, 0.5f, 0)), Ground()), 1);
    EXPECT_NEAR(c[0].depth, 0.5f, 1e-6f);
    ExpectVec(c[0].normal, V(0, 1, 0));
    // The sphere's lowest point is at y = -0.5 and the plane at 0, so the point is halfway
    // between.
    ExpectVec(c[0].pos, V(0, -0.25f, 0));

    OrvoPhyBoxPlaneStdCol bp;
    ASSERT_EQ(c.Run(bp, BoxAt(V(1, 1, 1), V(0, 0.9f, 0)), Ground()), 1);
    // One record for each bottom corner, placed on the corner itself at 0.9 - 1 = -0.1 rather than
    // halfway to the plane.
    ASSERT_EQ(c.Num(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i].depth, 0.1f, 1e-6f);
        EXPECT_NEAR(c[i].pos.y, -0.1f, 1e-6f);
    }

    OrvoPhyCapPlaneStdCol cp;
    ASSERT_EQ(c.Run(cp, CapAt(2, 0.5f, 0, V(3, 0.4f, 0)), Ground()), 1);
    ASSERT_EQ(c.Num(), 1);
    EXPECT_NEAR(c[0].depth, 0.1f, 1e-6f);
    EXPECT_NEAR(c[0].pos.x, 3.0f, 1e-6f);  // under the middle of the axis

    OrvoPhyBoxCapStdCol bc;
    OrvoSharedPtr<OrvoPhyBaseGeom> cap(new OrvoPhyCap(3.5f, 0.6f, 1));
    cap->UpdateMatrix(Translation(0, 3.25f, 0));
    // The capsule's inner segment ends at 3.25 - 1.75 = 1.5, which is 0.5 above the box's top.
    // Radius 0.6 minus 0.5 gives the depth 0.1, and the overlap from 0.9 to 1 has its middle at
    // 0.95.
    ASSERT_EQ(c.Run(bc, BoxAt(V(1, 1, 1), V(0, 0, 0)), cap), 1);
    EXPECT_NEAR(c[0].depth, 0.1f, 1e-5f);
    ExpectVec(c[0].normal, V(0, -1, 0));
    ExpectVec(c[0].pos, V(0, 0.95f, 0));
    // The capsule's axis passes through the box's centre, where there is no nearest outside point
    // to build a contact from. Only the report is checked, not the answer or the records.
    c.Run(bc, BoxAt(V(1, 1, 1), V(0, 0, 0)), CapAt(4, 0.2f, 0, V(0, 0, 0)));
    EXPECT_GE(CountReports("Capsule is In the Box!"), 1u);

    OrvoPhySegPlaneStdCol segp;
    ASSERT_EQ(c.Run(segp, SegOf(V(0, 1, 0), V(0, -3, 0)), Ground()), 1);
    // A segment has no thickness: the plane collider gives the crossing point alone and leaves
    // depth and normal at zero, so the normal cannot be used as a direction.
    EXPECT_EQ(c[0].depth, 0.0f);
    EXPECT_EQ(c[0].normal, V(0, 0, 0));
    ExpectVec(c[0].pos, V(0, 0, 0));

    OrvoPhyCapSegStdCol cs;
    // This pair answers 1 yet stores no record. A caller must look at the number of contacts
    // before reading one, not just at the answer.
    EXPECT_EQ(c.Run(cs, CapAt(4, 1, 0, V(0, 0, 0)), SegOf(V(0, 0.5f, -1), V(0, 0.5f, 1))), 1);
    EXPECT_EQ(c.Num(), 0);
}

TEST_F(PhyExCollide, BoxBoxFacesAndEdges) {
    Contacts c;
    OrvoPhyBoxBoxStdCol bb;
    ASSERT_EQ(c.Run(bb, BoxAt(V(1, 1, 1), V(0, 0, 0)), BoxAt(V(1, 1, 1), V(0, 1.9f, 0))), 1);
    // The upper box's bottom is at 0.9 and the lower box's top at 1, so the depth is 0.1. The four
    // points are the corners of the shared square, laid on the top face of the first box.
    ASSERT_EQ(c.Num(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i].depth, 0.1f, 1e-5f);
        EXPECT_NEAR(c[i].pos.y, 1.0f, 1e-6f);
        EXPECT_NEAR(std::fabs(c[i].pos.x), 1.0f, 1e-6f);
        ExpectVec(c[i].normal, V(0, -1, 0));
    }
    ASSERT_EQ(c.Run(bb, BoxAt(V(1, 1, 1), V(0, 0, 0)), BoxAt(V(1, 1, 1), V(0, -1.9f, 0))), 1);
    // With the second box below, the normal turns round, as it still points towards the first.
    ExpectVec(c[0].normal, V(0, 1, 0));
    EXPECT_EQ(c.Run(bb, BoxAt(V(1, 1, 1), V(0, 0, 0)), BoxAt(V(1, 1, 1), V(0, 2, 0))), 0);

    // A small box turned 45 degrees on a big one: the octagon of the two squares.
    ASSERT_EQ(c.Run(bb, BoxAt(V(1, 1, 1), V(0, 1.95f, 0), 0.7853982f), BoxAt(V(1.2f, 1, 1.2f), V(0, 0, 0))),
              1);
    // The turned square's corners reach 1.414 from the centre, past the big square's sides at 1.2,
    // so each side cuts off one corner and makes two points of it: 4 x 2 = 8.
    EXPECT_EQ(c.Num(), 8);
    for (int i = 0; i < c.Num(); ++i) ExpectVec(c[i].normal, V(0, 1, 0));

    // Crossed edges: two boxes turned 45 degrees about different axes, edge on edge.
    OrvoSharedPtr<OrvoPhyBaseGeom> a(new OrvoPhyBox(2, 2, 2)), b(new OrvoPhyBox(2, 2, 2));
    const float s = 0.70710677f;
    // Tilted by 45 degrees, a box of half size 1 has an edge at 1.4142 from its centre. Putting
    // the centres at twice that less 0.05 makes the two edges overlap by 0.05.
    OrvoMat4 ma = Translation(0, 0, 0), mb = Translation(0, 2 * 1.4142135f - 0.05f, 0);
    // The matrix rows are the box's axes, with the position in row 3. The row of the axis turned
    // about stays as it was, so two rows are enough for each box. A's top edge then runs along z
    // and B's bottom edge along x, and they cross in one point.
    ma[0] = OrvoVec4(s, s, 0, 0);  // about z
    ma[1] = OrvoVec4(-s, s, 0, 0);
    mb[1] = OrvoVec4(0, s, s, 0);  // about x
    mb[2] = OrvoVec4(0, -s, s, 0);
    a->UpdateMatrix(ma);
    b->UpdateMatrix(mb);
    ASSERT_EQ(c.Run(bb, a, b), 1);
    ASSERT_EQ(c.Num(), 1);
    EXPECT_NEAR(c[0].depth, 0.05f, 1e-4f);
    EXPECT_NEAR(c[0].normal.y, -1.0f, 1e-4f);  // into A, below
    // A's top edge less half the depth: the point lies midway between the two edges.
    EXPECT_NEAR(c[0].pos.y, 1.4142135f - 0.025f, 1e-3f);
}

// The first two arguments are half sizes, so the rectangle covers -2 to 2 both ways. Four sides
// cutting a quad of four corners leave at most eight points, which is the room the output has.
TEST_F(PhyExCollide, RectangleClipNeverWritesPastEight) {
    const float quad[4][2] = {{-3, 0}, {0, 3}, {3, 0}, {0, -3}};
    float out[8][2];
    // The diamond |x| + |y| = 3 crosses the side x = 2 at y = 1 and y = -1, and the other sides
    // likewise: two points on each of four sides.
    EXPECT_EQ(OrvoPhyBoxBoxStdCol::IntersectRectQuad(2, 2, quad, out), 8);
    const float inside[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    EXPECT_EQ(OrvoPhyBoxBoxStdCol::IntersectRectQuad(2, 2, inside, out), 4);
    const float away[4][2] = {{5, 5}, {5, 6}, {6, 6}, {6, 5}};
    EXPECT_EQ(OrvoPhyBoxBoxStdCol::IntersectRectQuad(2, 2, away, out), 0);
    EXPECT_TRUE(reports.Boxes().empty());
}

TEST_F(PhyExCollide, StandardTriangleContacts) {
    Contacts c;
    OrvoPhyBoxTriStdCol bt;
    ASSERT_EQ(c.Run(bt, BoxAt(V(1, 1, 1), V(0, 0.9f, 0)), Floor()), 1);
    // Against a triangle the box gives a single record for the whole clipped face, where the plane
    // collider gives one for each corner.
    ASSERT_EQ(c.Num(), 1);
    EXPECT_NEAR(c[0].depth, 0.1f, 1e-5f);
    ExpectVec(c[0].normal, V(0, 1, 0));
    ExpectVec(c[0].pos, V(0, -0.1f, 0), 1e-4f);  // the centre of the clipped bottom face
    // The box overlaps the floor by 0.00005, which is too little for this collider to count as a
    // contact.
    EXPECT_EQ(c.Run(bt, BoxAt(V(1, 1, 1), V(0, 0.99995f, 0)), Floor()), 0);

    OrvoPhyCapTriStdCol ct;
    // Lying at height 0.8 with radius 1; standing with its lower end 0.5 up.
    ASSERT_EQ(c.Run(ct, CapAt(2, 1, 0, V(0, 0.8f, 0)), Floor()), 1);
    // Radius 1 less the axis height 0.8. In the standing case below, the nearest point of the axis
    // is its lower end at 0.5, which leaves 0.5.
    EXPECT_NEAR(c[0].depth, 0.2f, 1e-5f);
    ExpectVec(c[0].normal, V(0, 1, 0));
    ASSERT_EQ(c.Run(ct, CapAt(2, 1, 1, V(0, 1.5f, 0)), Floor()), 1);
    EXPECT_NEAR(c[0].depth, 0.5f, 1e-5f);
    ExpectVec(c[0].normal, V(0, 1, 0));
    // A capsule stuck through the face does not count here either, in agreement with the simple
    // family.
    EXPECT_EQ(c.Run(ct, CapAt(2, 0.2f, 1, V(0, 0, 0)), Floor()), 0);

    OrvoPhySphereTriStdCol st;
    ASSERT_EQ(c.Run(st, SphereAt(1, V(0, -0.3f, 0)), Floor()), 1);
    // The sphere's centre is 0.3 behind the triangle, and that distance is added to the radius.
    // The normal stays that of the triangle, so the sphere is pushed back to the front and not out
    // through the far side.
    EXPECT_NEAR(c[0].depth, 1.3f, 1e-5f);
    ExpectVec(c[0].normal, V(0, 1, 0));

    OrvoPhySegTriStdCol segt;
    ASSERT_EQ(c.Run(segt, SegOf(V(1, 1, 1), V(1, -1, 1)), Floor()), 1);
    EXPECT_EQ(c[0].depth, 0.0f);
    // Unlike the segment and plane pair, this one reports the triangle's normal, though the depth
    // is zero here too.
    ExpectVec(c[0].normal, V(0, 1, 0));
    // Starting on the triangle and leading away from it is no crossing.
    EXPECT_EQ(c.Run(segt, SegOf(V(1, 0, 1), V(1, 1, 1)), Floor()), 0);
}

// A dispatcher knows only the colliders registered with it. It answers -1 for a pair it has none
// for, which is different from 0, the answer for shapes that do not touch.
TEST_F(PhyExCollide, DispatchersSwapPairsAndReverseNormals) {
    OrvoPhyStdCDProc std;
    // Code 1 is the sphere and 2 the box, so this collider wants the sphere first.
    OrvoSharedPtr<OrvoPhyBaseColFunc> sb = OrvoPhyStdCDContainer::GetColFuncPtr(1, 2);
    ASSERT_FALSE(sb.IsNull());
    EXPECT_EQ(std.RegisterColFunc(sb), 0);
    OrvoPhyStdColResData data;
    // The box is passed first, so the dispatcher has to swap the two for the collider and then
    // reverse the normals. The sphere is above the box: the collider's own normal points up into
    // the sphere, and the reversed one points down into the box, again towards the caller's first
    // shape.
    EXPECT_EQ(std.CollideDetect(BoxAt(V(1, 1, 1), V(0, 0, 0)).Get(), SphereAt(1, V(0, 1.5f, 0)).Get(), &data),
              1);
    ASSERT_EQ(data.GetCGeomNum(), 1);
    ExpectVec(data.GetCGeomData(0)->normal, V(0, -1, 0));  // into the box
    // The spheres coincide, so -1 can only come from the missing collider.
    EXPECT_EQ(std.CollideDetect(SphereAt(1, V(0, 0, 0)).Get(), SphereAt(1, V(0, 0, 0)).Get(), &data), -1);

    OrvoPhySimCDProc sim;
    // The swapped cell still holds a collider with the sphere first; its type codes do not follow
    // the order asked for.
    OrvoSharedPtr<OrvoPhyBaseColFunc> simSb = OrvoPhySimCDContainer::GetColFuncPtr(2, 1);
    EXPECT_EQ(sim.RegisterColFunc(simSb), 0);
    // Registering the same collider again is accepted and does no harm to the two lookups below.
    EXPECT_EQ(sim.RegisterColFunc(simSb), 0);
    const auto box = BoxAt(V(1, 1, 1), V(0, 0, 0));
    const auto ball = SphereAt(1, V(0, 1.5f, 0));
    EXPECT_EQ(sim.CollideDetect(box.Get(), ball.Get(), nullptr), 1);
    EXPECT_EQ(sim.CollideDetect(ball.Get(), box.Get(), nullptr), 1);

    // Built with 2, this dispatcher takes the first two colliders and refuses the third with -1.
    // The refused pair stays unserved: two capsules lying on each other give -1, not 1.
    OrvoPhySimCDProc small(2);
    OrvoSharedPtr<OrvoPhyBaseColFunc> ssf = OrvoPhySimCDContainer::GetColFuncPtr(1, 1);
    OrvoSharedPtr<OrvoPhyBaseColFunc> sbf = OrvoPhySimCDContainer::GetColFuncPtr(1, 2);
    OrvoSharedPtr<OrvoPhyBaseColFunc> ccf = OrvoPhySimCDContainer::GetColFuncPtr(3, 3);
    EXPECT_EQ(small.RegisterColFunc(ssf), 0);
    EXPECT_EQ(small.RegisterColFunc(sbf), 0);
    EXPECT_EQ(small.RegisterColFunc(ccf), -1);
    EXPECT_EQ(
        small.CollideDetect(CapAt(1, 1, 0, V(0, 0, 0)).Get(), CapAt(1, 1, 0, V(0, 0, 0)).Get(), nullptr), -1);
    OrvoSharedPtr<OrvoPhyBaseColFunc> none;
    EXPECT_EQ(small.RegisterColFunc(none), -1);

    EXPECT_TRUE(OrvoPhyStdCDContainer::GetColFuncPtr(4, 4).IsNull());
    OrvoSharedPtr<OrvoPhyBaseColFunc> btm = OrvoPhyStdCDContainer::GetColFuncPtr(9, 2);
    ASSERT_FALSE(btm.IsNull());
    // Asked for as 9 and 2, the collider still names the lower code first.
    EXPECT_EQ(btm->GetGeomType1(), 2u);
    EXPECT_EQ(btm->GetGeomType2(), 9u);
    EXPECT_EQ(btm->GetColResType(), 1u);
}

// Both families serve the same pairs: a sphere, box, capsule or segment against that shape or
// any later one, segment against segment aside, in either order. The swapped cell holds a
// collider of its own for the same pair; codes outside 1-9 have none.
TEST_F(PhyExCollide, BothFamiliesServeEveryPairOfAPrimitiveInEitherOrder) {
    const struct {
        const char* family;
        OrvoSharedPtr<OrvoPhyBaseColFunc> (*get)(uint32_t, uint32_t);
        uint32_t result;
    } families[] = {{"simple", &OrvoPhySimCDContainer::GetColFuncPtr, PHY_COLRES_SIMPLE},
                    {"standard", &OrvoPhyStdCDContainer::GetColFuncPtr, PHY_COLRES_STANDARD}};
    for (const auto& f : families) {
        int served = 0;
        // Running from 0 to 11 takes in codes on both sides of the valid range 1 to 9.
        for (uint32_t a = 0; a <= 11; ++a)
            for (uint32_t b = 0; b <= 11; ++b) {
                const uint32_t low = std::min(a, b), high = std::max(a, b);
                // The lower code decides: 4/7 is served because a segment is a primitive, 5/7 is
                // not, and 4/4 is the one exception.
                const bool expected = low >= 1 && low <= 4 && high <= 9 && !(low == 4 && high == 4);
                const OrvoSharedPtr<OrvoPhyBaseColFunc> cell = f.get(a, b);
                ASSERT_EQ(!cell.IsNull(), expected) << f.family << " " << a << "/" << b;
                if (!expected) continue;
                ++served;
                EXPECT_EQ(cell->GetGeomType1(), low) << f.family << " " << a << "/" << b;
                EXPECT_EQ(cell->GetGeomType2(), high) << f.family << " " << a << "/" << b;
                EXPECT_EQ(cell->GetColResType(), f.result) << f.family << " " << a << "/" << b;
                // Asking again must give the same object, since the containers hand out shared
                // colliders and do not make new ones.
                EXPECT_EQ(f.get(a, b).Get(), cell.Get()) << "one collider a cell";
                if (a != b) {
                    EXPECT_NE(f.get(b, a).Get(), cell.Get()) << f.family << " " << a << "/" << b;
                }
            }
        // Lower codes 1, 2, 3 and 4 have 9, 8, 7 and 5 partners, 29 in all. Both orders make 58,
        // and 1/1, 2/2 and 3/3 were counted twice: 55.
        EXPECT_EQ(served, 2 * 29 - 3) << f.family;  // 29 pairs both ways, but three of one shape
    }
}

TEST_F(PhyExCollide, ResultContainerGrowsAndReverses) {
    // Each case stores one record more than the capacity and so makes the container grow once, by
    // 4, 5 and 16. The three steps fit an eighth of the capacity, held between 4 and 16.
    const struct { int capacity, records, grown; } cases[] = {{4, 5, 8}, {40, 41, 45}, {200, 201, 216}};
    for (const auto& k : cases) {
        OrvoPhyStdColResData data(k.capacity, 0);
        strOrvoContactGeom g = {1.0f, V(0, 0, 0), V(0, 1, 0)};
        for (int i = 0; i < k.records; ++i) data.AddCGeomData(&g);
        EXPECT_EQ(data.GetCapacity(), k.grown);
        EXPECT_EQ(data.GetCGeomNum(), k.records);
        EXPECT_EQ(data.GetCGeomData(-1), nullptr);
        EXPECT_EQ(data.GetCGeomData(k.records), nullptr);
        data.ReverseNormal();
        // The last record is the one stored after the growth, so it shows that reversing reaches
        // the new part as well.
        EXPECT_EQ(data.GetCGeomData(k.records - 1)->normal, V(0, -1, 0));
        data.Reset();
        EXPECT_EQ(data.GetCGeomNum(), 0);
        // Reset drops the records but keeps the room, so a reused container need not grow again.
        EXPECT_EQ(data.GetCapacity(), k.grown);
    }
}

TEST_F(PhyExCollide, WalkersVisitListsTreesAndSelectedLayers) {
    OvcWriter w;
    // Six corners for two triangles of the same shape, the second moved 100 along x, so that a
    // sphere near one cannot touch the other.
    w.AddPositions({-5, 0, -5, -5, 0, 5, 5, 0, -5, 95, 0, -5, 95, 0, 5, 105, 0, -5});
    w.AddIndices16({0, 1, 2});
    w.AddIndices16({3, 4, 5});
    w.shaders = {"s"};
    OvcMesh near, far;
    // Both meshes use the one vertex buffer and differ only in their index buffer. Each goes into
    // a leaf tree of its own, which becomes a layer of the map.
    near.vertexBuffers = far.vertexBuffers = {0};
    near.indexBuffers = {{0, 0}};
    far.indexBuffers = {{0, 1}};
    w.AddLeafTree(near);
    w.AddLeafTree(far);
    const std::vector<uint8_t> bytes = w.Build();
    OrvoSharedPtr<OrvoPhyFileBuf> file(new OrvoPhyFileBuf(bytes.data(), int(bytes.size())));
    // The last argument is a set of bits, one for each layer: 1 selects layer 0, the triangle near
    // the origin.
    OrvoSharedPtr<OrvoPhyBaseGeom> map = OrvoPhyTriMapSetting::CreateGeom(file, 1);

    OrvoPhySphereTriMapStdCol smap;
    OrvoPhySphereTriMapSimCol ssim;
    Contacts c;
    // The spheres stand 0.5 above their triangles with radius 1, and well inside the slanted edges
    // x + z = 0 and x + z = 100.
    const auto here = SphereAt(1, V(-1, 0.5f, -1));
    const auto there = SphereAt(1, V(96, 0.5f, -1));
    EXPECT_EQ(c.Run(smap, here, map), 1);
    EXPECT_EQ(c.Num(), 1);
    EXPECT_EQ(ssim.Collide(here.Get(), map.Get(), nullptr), 1);
    // Layer 1 is not selected: the sphere there touches nothing.
    EXPECT_EQ(c.Run(smap, there, map), 0);
    EXPECT_EQ(ssim.Collide(there.Get(), map.Get(), nullptr), 0);
    // The flag can be changed on a finished map, and the walkers follow it at the next call. 2
    // selects layer 1, and 0 selects no layer, so even the sphere over the first triangle finds
    // nothing.
    OrvoPhyTriMapSetting::SetLayerFlag(map, 2);
    EXPECT_EQ(c.Run(smap, there, map), 1);
    OrvoPhyTriMapSetting::SetLayerFlag(map, 0);
    EXPECT_EQ(c.Run(smap, here, map), 0);

    // A list of two triangles: the standard walker reports both, the simple one stops.
    const OrvoVec3 t0[3] = {V(-5, 0, -5), V(-5, 0, 5), V(5, 0, -5)};
    // Together with the first triangle this makes a square from -5 to 5, also facing up. The
    // shared diagonal passes under the box at the origin, so the box meets both triangles.
    const OrvoVec3 t1[3] = {V(5, 0, -5), V(-5, 0, 5), V(5, 0, 5)};
    OrvoTriColData recs[2] = {};
    for (int k = 0; k < 3; ++k) {
        recs[0].vert[k] = t0[k];
        recs[1].vert[k] = t1[k];
    }
    // The records carry their own normals and start out zeroed, so these are filled in before the
    // list is built from them.
    CalcTriNormal(t0, recs[0].normal);
    CalcTriNormal(t1, recs[1].normal);
    OrvoSharedPtr<OrvoPhyBaseGeom> list(new OrvoPhyTriList(recs, 2));
    OrvoPhyBoxTriListStdCol blist;
    EXPECT_EQ(c.Run(blist, BoxAt(V(1, 1, 1), V(0, 0.9f, 0)), list), 1);
    EXPECT_EQ(c.Num(), 2);
    OrvoPhyBoxTriListSimCol bsim;
    EXPECT_EQ(bsim.Collide(BoxAt(V(1, 1, 1), V(0, 0.9f, 0)).Get(), list.Get(), nullptr), 1);
}

TEST_F(PhyExCollide, BoxBoxDebugLevels) {
    // Boxes whose data is not a number choose no axis: what is written depends on the level.
    OrvoSharedPtr<OrvoPhyBaseGeom> a = BoxAt(V(1, 1, 1), V(0, 0, 0));
    OrvoSharedPtr<OrvoPhyBaseGeom> b(new OrvoPhyBox(2, 2, 2));
    OrvoMat4 nan = Translation(0, 0, 0);
    nan[3] = OrvoVec4(std::nanf(""), 0, 0, 1);
    b->UpdateMatrix(nan);
    OrvoPhyBoxBoxStdCol bb;
    OrvoPhyStdColResData data;
    // The debug level is shared by all colliders. It is kept here and put back at the end, so that
    // later tests do not run with the level this one leaves.
    const int level = OrvoPhyCollideDetect::GetDebugLevel();
    OrvoPhyCollideDetect::SetDebugLevel(0);
    // The AABB of a NaN box overlaps nothing, so the shape test is asked directly.
    bb.EnableAABBTest(false);
    EXPECT_EQ(bb.Collide(a.Get(), b.Get(), &data), 0);
    // Level 0 must stay silent, and this has to be checked before level 1 raises its box.
    EXPECT_TRUE(reports.Boxes().empty());
    OrvoPhyCollideDetect::SetDebugLevel(2);
    bb.Collide(a.Get(), b.Get(), &data);
    // Level 2 writes to the log file.
    EXPECT_TRUE(std::filesystem::exists(Path(bb.GetLogoFileName())));
    OrvoPhyCollideDetect::SetDebugLevel(1);
    bb.Collide(a.Get(), b.Get(), &data);
    // Level 1 shows a report box and also writes a dump file, read below. The count covers the
    // whole test, so one box in total is allowed for all three levels.
    EXPECT_EQ(CountReports("intersection_index can't be -1!"), 1u);
    std::ifstream dump(Path(bb.GetAssertFileName()));
    std::string first;
    std::getline(dump, first);
    EXPECT_EQ(first, "In Function: BoxBoxCollide");
    OrvoPhyCollideDetect::SetDebugLevel(level);
}

// The box-triangle log, appended on every warning, stays bounded and goes to the log folder: the
// diagnostic folder when one is set, else the user's state folder, never the working folder.
TEST_F(PhyExCollide, BoxTriangleLogIsBoundedInTheLogFolder) {
    const int level = OrvoPhyCollideDetect::GetDebugLevel();
    OrvoPhyCollideDetect::SetDebugLevel(2);
    OrvoPhyBoxTriStdCol bt;
    OrvoPhyStdColResData data;
    // The box's centre is behind the floor's plane: every test appends a warning.
    OrvoSharedPtr<OrvoPhyBaseGeom> box = BoxAt(V(1, 1, 1), V(0, -0.5f, 0));
    OrvoSharedPtr<OrvoPhyBaseGeom> floor = Floor();
    const std::string log = Path(bt.GetLogoFileName());
    // A log may already lie in the working folder from elsewhere. Its presence and size are noted
    // now and compared at the end, so that only a change made by this test counts.
    const std::filesystem::path inWorkingFolder = std::filesystem::current_path() / bt.GetLogoFileName();
    const bool wasThere = std::filesystem::exists(inWorkingFolder);
    const auto sizeThere = wasThere ? std::filesystem::file_size(inWorkingFolder) : 0;
    int calls = 0;
    // When the log is full it is moved to a file ending in .old, and that file's appearance ends
    // the loop. The limit on calls makes the test fail instead of running forever if the move
    // never comes.
    while (!std::filesystem::exists(log + ".old") && calls < 100000) {
        bt.Collide(box.Get(), floor.Get(), &data);
        data.Reset();
        ++calls;
    }
    ASSERT_LT(calls, 100000);
    const auto bound = std::uintmax_t(kMaxDiagnosticLogSize);
    // The old file must have reached the limit before it was moved. It may pass it only by what
    // one write adds, taken here as less than 4096 bytes.
    EXPECT_GE(std::filesystem::file_size(log + ".old"), bound);
    EXPECT_LT(std::filesystem::file_size(log + ".old"), bound + 4096);
    // As many calls again write about another full file. The log and the old file must both stay
    // within the bound, so the space used is at most about twice the limit.
    for (int i = 0; i < calls; ++i) {
        bt.Collide(box.Get(), floor.Get(), &data);
        data.Reset();
    }
    EXPECT_LT(std::filesystem::file_size(log), bound + 4096);
    EXPECT_LT(std::filesystem::file_size(log + ".old"), bound + 4096);

    // Without a diagnostic folder: the user's state folder.
    const char* state = std::getenv("XDG_STATE_HOME");
    // setenv may make the pointer from getenv invalid, so the text is copied first. The pointer
    // itself serves later only to tell whether the variable was set.
    const std::string saved = state ? state : "";
    OrvoPhy_SetDiagnosticFolder(nullptr);
    // Set before anything is logged, so that the fallback goes to a folder of the test and not to
    // the real state folder of whoever runs it.
    ASSERT_EQ(setenv("XDG_STATE_HOME", Path("state").c_str(), 1), 0);
    EXPECT_EQ(OrvoPhyDiagnosticLogFolder(), Path("state") + "/orvo/log");
    bt.Collide(box.Get(), floor.Get(), &data);
    // A single collision is enough for the log to appear there.
    EXPECT_TRUE(std::filesystem::exists(Path("state") + "/orvo/log/" + bt.GetLogoFileName()));
    if (state)
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
    // The working folder must be as it was found: no new log, and an existing one no longer than
    // before.
    EXPECT_EQ(std::filesystem::exists(inWorkingFolder), wasThere);
    if (wasThere) {
        EXPECT_EQ(std::filesystem::file_size(inWorkingFolder), sizeThere);
    }
    EXPECT_TRUE(reports.Boxes().empty());
    OrvoPhyCollideDetect::SetDebugLevel(level);
}

}  // namespace
}  // namespace phyex
