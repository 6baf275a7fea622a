// Bodies, masses, geometries and their dumps.

#include <cmath>
#include <fstream>
#include <sstream>

#include "PhysicsEx/Geoms/OrvoPhyTriMap.h"
#include "engine/core/PhysicsEx/PhyExFixture.h"

namespace phyex {
namespace {

using PhyExGeom = PhyExTest;

// Binary mode keeps line ends as they were written, so a dump can be compared with a literal that
// uses plain \n. A file that can't be opened gives an empty string rather than an error, which is
// why a caller should assert that the dump succeeded before it reads.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The count belongs to the handle, not to the object it points at: a handle around nullptr starts
// at 1, and a copy of it raises the shared count to 2.
TEST_F(PhyExGeom, HandlesFromNullStillOwnACount) {
    OrvoSharedPtr<OrvoPhyBaseGeom> empty(nullptr);
    EXPECT_TRUE(empty.IsNull());
    EXPECT_EQ(empty.UseCount(), 1u);
    OrvoSharedPtr<OrvoPhyBaseGeom> copy = empty;
    EXPECT_EQ(empty.UseCount(), 2u);
}

TEST_F(PhyExGeom, LocalMatrixIsKeptOnlyWhenNotTheIdentity) {
    // The body and this handle refer to the same sphere, so the effect of body.UpdateMatrix can be
    // read back through geom.
    OrvoSharedPtr<OrvoPhyBaseGeom> geom(new OrvoPhySphere(1.0f));
    OrvoPhyBaseBody body(geom);
    OrvoMat4 id;
    id.Identity();
    // Setting the identity stores nothing, and GetLocalMatrixPtr stays null. The body's matrix
    // then reaches the sphere unchanged: (5, 0, 0) becomes the centre.
    body.SetLocalMatrix(id);
    EXPECT_EQ(body.GetLocalMatrixPtr(), nullptr);
    body.UpdateMatrix(Translation(5, 0, 0));
    EXPECT_EQ(static_cast<OrvoPhySphere*>(geom.Get())->GetCenter(), V(5, 0, 0));

    // A real offset is kept and combined with the object's matrix: (0, 1, 0) and (5, 0, 0) give a
    // centre of (5, 1, 0). Both are pure translations, so the order of the product doesn't show
    // here. Setting the identity again at the end drops the stored matrix.
    body.SetLocalMatrix(Translation(0, 1, 0));
    ASSERT_NE(body.GetLocalMatrixPtr(), nullptr);
    body.UpdateMatrix(Translation(5, 0, 0));
    EXPECT_EQ(static_cast<OrvoPhySphere*>(geom.Get())->GetCenter(), V(5, 1, 0));
    body.SetLocalMatrix(id);
    EXPECT_EQ(body.GetLocalMatrixPtr(), nullptr);
}

TEST_F(PhyExGeom, ShapeMasses) {
    // With radius 1 and density 1 the mass is 4/3 pi = 4.18879, and the inertia is 2/5 m r^2 =
    // 1.675516.
    OrvoPhyMassSphere sphere(1.0f, 1.0f);
    EXPECT_NEAR(sphere.GetMass(), 4.18879f, 1e-5f);
    EXPECT_NEAR(sphere.GetInertia()[1][1], 1.675516f, 1e-5f);
    // The first length lies along z, as the inertia shows: about x and y it is 2 * (2^2 + 1^2) /
    // 12 = 0.8333, about z it is 2 * (1^2 + 1^2) / 12 = 0.3333. A change in the order of the
    // lengths would break these three values.
    OrvoPhyBoxDataSet boxData(2, 1, 1);
    OrvoPhyMassBox box(&boxData, 1.0f);
    EXPECT_FLOAT_EQ(box.GetMass(), 2.0f);
    EXPECT_NEAR(box.GetInertia()[0][0], 0.833333f, 1e-5f);
    EXPECT_NEAR(box.GetInertia()[1][1], 0.833333f, 1e-5f);
    EXPECT_NEAR(box.GetInertia()[2][2], 0.333333f, 1e-5f);
    for (int axis = 0; axis < 3; ++axis) {
        OrvoPhyMassCap cap(2.0f, 0.5f, axis, 1.0f);
        const OrvoMat3& I = cap.GetInertia();
        // These are the two axes across the capsule; for axis 2 they are 0 and 1. Their moments
        // must be exactly equal, while the moment about the capsule's own axis differs.
        const int a = (axis + 1) % 3, b = (axis + 2) % 3;
        EXPECT_EQ(I[a][a], I[b][b]);
        EXPECT_NE(I[axis][axis], I[a][a]);
    }
    OrvoPhyMassHollowSphere hollow(1.0f, 1.0f, 3.0f);
    EXPECT_EQ(hollow.GetMass(), 0.0f);
    EXPECT_EQ(hollow.GetInertia()[0][0], 0.0f);
    EXPECT_EQ(sphere.GetType(), 1u);
}

TEST_F(PhyExGeom, MismatchedDataSetsAreReported) {
    OrvoPhyBoxDataSet boxData(1, 1, 1);
    // A box data set is handed to a sphere mass and a sphere geometry. Construction still
    // completes, the mismatch goes to the reports, and the sphere is left with radius 0.
    OrvoPhyMassSphere wrong(&boxData, 1.0f);
    OrvoPhySphere sphere(&boxData);
    EXPECT_EQ(CountReports("OrvoPhyMassSphere Create Error: Init Data Type doesn't matching!"), 1u);
    EXPECT_EQ(CountReports("OrvoPhySphere Create Error: Init Data Type doesn't matching!"), 1u);
    EXPECT_EQ(sphere.GetRadius(), 0.0f);
    OrvoPhyTriCreator creator;
    creator.CreateGeom(&boxData);
    EXPECT_EQ(CountReports("OrvoPhyTrangle Create Error"), 1u);
}

TEST_F(PhyExGeom, MassArithmetic) {
    OrvoPhyMass a = OrvoPhyMassSphere(0.5f, 1.0f);
    // Scales the sphere to a mass of 2, so the numbers below are simple: two copies add up to 4.
    a.AdjustMass(2.0f);
    const float i0 = a.GetInertia()[0][0];
    OrvoPhyMass left = a, right = a;
    // The copies move by equal and opposite steps, so the centre of the sum returns to the origin.
    // The shift runs along x, so it adds nothing to the moment about x, but 2 * 1^2 = 2 for each
    // copy about y and z.
    left.Translate(V(1, 0, 0));
    right.Translate(V(-1, 0, 0));
    OrvoPhyMass sum = left + right;
    EXPECT_FLOAT_EQ(sum.GetMass(), 4.0f);
    EXPECT_EQ(sum.GetCenter(), V(0, 0, 0));
    EXPECT_FLOAT_EQ(sum.GetInertia()[0][0], 2 * i0);
    EXPECT_FLOAT_EQ(sum.GetInertia()[1][1], 2 * (i0 + 2.0f));  // m d^2 about y and z
    EXPECT_FLOAT_EQ(sum.GetInertia()[2][2], 2 * (i0 + 2.0f));

    OrvoPhyMass box = OrvoPhyMassBox(4, 2, 1, 1);
    box.Translate(V(1, 0, 0));
    const OrvoMat3 before = box.GetInertia();
    OrvoMat3 R(V(0, 0, -1), V(0, 1, 0), V(1, 0, 0));  // 90 degrees about y
    // This box stays centred at the origin, so a quarter turn about y does nothing but exchange
    // the moments about x and z. The translated box further down checks the centre instead: (1, 0,
    // 0) times R is the first row of R, (0, 0, -1).
    OrvoPhyMass turned = OrvoPhyMassBox(4, 2, 1, 1);
    turned.Rotate(R);
    const OrvoPhyMass plain = OrvoPhyMassBox(4, 2, 1, 1);
    EXPECT_FLOAT_EQ(turned.GetInertia()[0][0], plain.GetInertia()[2][2]);
    EXPECT_FLOAT_EQ(turned.GetInertia()[2][2], plain.GetInertia()[0][0]);
    box.Rotate(R);
    EXPECT_NEAR(box.GetCenter().z, -1.0f, 1e-6f);  // c . R
    (void)before;

    OrvoPhyMass tiny;
    // A mass this close to zero is not rescaled: AdjustMass leaves 1e-11 in place instead of
    // multiplying by 5e11. R merely fills the matrix argument here, as nothing but the mass is
    // checked.
    tiny.Set(1e-11f, V(0, 0, 0), R);
    tiny.AdjustMass(5.0f);
    EXPECT_EQ(tiny.GetMass(), 1e-11f);
}

TEST_F(PhyExGeom, BoxesAndBounds) {
    // The lengths 4, 2, 1 run along z, x and y in that order, so the half sizes are 1, 0.5 and 2
    // in x, y, z.
    OrvoPhyBox box(4, 2, 1);
    box.UpdateMatrix(Translation(0, 0, 0));
    EXPECT_EQ(box.GetAABB()->GetMin(), V(-1, -0.5f, -2));
    EXPECT_EQ(box.GetAABB()->GetMax(), V(1, 0.5f, 2));
    // A quarter turn about y lays the length of 4 along x and the length of 2 along z, hence -2
    // and 1. The angle is a rounded pi / 2, so the checks need a tolerance.
    box.UpdateMatrix(RotY(1.5707964f));
    EXPECT_NEAR(box.GetAABB()->GetMin().x, -2.0f, 1e-5f);
    EXPECT_NEAR(box.GetAABB()->GetMax().z, 1.0f, 1e-5f);

    // The length of 2 is measured between the end points, at y = -1 and y = 1. The radius comes on
    // top of it, so the box reaches down to -1.5.
    OrvoPhyCap cap(2, 0.5f, 1);
    cap.UpdateMatrix(Translation(0, 0, 0));
    EXPECT_EQ(cap.GetColData()->begin, V(0, -1, 0));
    EXPECT_EQ(cap.GetColData()->end, V(0, 1, 0));
    EXPECT_EQ(cap.GetAABB()->GetMin(), V(-0.5f, -1.5f, -0.5f));
    OrvoMat4 stretched = Translation(0, 0, 0);
    // Row 1 is the image of the y axis. Doubling it moves the end point from y = 1 to y = 2, so
    // scale in the matrix is carried into the capsule.
    stretched[1] = OrvoVec4(0, 2, 0, 0);
    cap.UpdateMatrix(stretched);
    EXPECT_EQ(cap.GetColData()->end, V(0, 2, 0));

    // The distance is the normal times a point of the plane: (0, 1, 0) . (0, 3, 0) = 3. A plane
    // has no finite bounds, so its box holds infinities.
    OrvoPhyPlane plane(V(0, 1, 0));
    plane.UpdateMatrix(Translation(0, 3, 0));
    EXPECT_EQ(plane.GetColData()->dist, 3.0f);
    EXPECT_TRUE(std::isinf(plane.GetAABB()->GetMax().x));

    const OrvoVec3 v[3] = {V(0, 0, 0), V(0, 0, 1), V(1, 0, 0)};
    OrvoPhyTri tri(v);
    // A triangle keeps its vertices as given; the matrix doesn't move them, unlike the other
    // shapes in this test.
    tri.UpdateMatrix(Translation(9, 9, 9));
    EXPECT_EQ(tri.GetColData()->vertex[1], V(0, 0, 1));

    OrvoPhySeg seg(V(0, 0, 0), V(1, 0, 0));
    // The turn takes the end (1, 0, 0) to (0, 0, -1), and the offset then lifts it to y = 1.
    seg.UpdateMatrix(RotY(1.5707964f, V(0, 1, 0)));
    EXPECT_NEAR(seg.GetColData()->end.z, -1.0f, 1e-6f);
    EXPECT_EQ(seg.GetColData()->end.y, 1.0f);
}

TEST_F(PhyExGeom, TextDumps) {
    OrvoPhySphere sphere(2.0f);
    sphere.UpdateMatrix(Translation(1, 2, 3));
    ASSERT_TRUE(sphere.DumpFileByName(Path("sphere.txt").c_str()));
    EXPECT_EQ(ReadFile(Path("sphere.txt")),
              "Sphere\nCenter Position: 1.000000, 2.000000, 3.000000\nRadius: 2.000000\n");
    // The dump fails when the folder is missing, and it must not create any part of the path.
    EXPECT_FALSE(sphere.DumpFileByName(Path("no/such/folder/x.txt").c_str()));
    EXPECT_FALSE(std::filesystem::exists(Path("no")));
    OrvoPhyTriList list;
    EXPECT_FALSE(list.DumpFileByHandle(stdout));
}

TEST_F(PhyExGeom, XmlRoundTripsEveryShape) {
    const OrvoVec3 v[3] = {V(0, 0, 0), V(0, 0, 1), V(1, 0, 0)};
    OrvoPhySphere sphere(1.25f);
    OrvoPhyBox box(4, 2, 1);
    OrvoPhyCap cap(2, 0.5f, 0);
    OrvoPhySeg seg(V(1, 2, 3), V(4, 5, 6));
    OrvoPhyPlane plane(V(0, 1, 0));
    OrvoPhyTri tri(v);
    OrvoPhyBaseGeom* shapes[] = {&sphere, &box, &cap, &seg, &plane, &tri};
    // The turn and the offset make each parse restore a placed shape, not one that happens to
    // match the defaults of the empty targets below.
    for (OrvoPhyBaseGeom* g : shapes) g->UpdateMatrix(RotY(0.3f, V(1, 2, 3)));
    OrvoPhySphere sphere2(0.0f);
    OrvoPhyBox box2;
    OrvoPhyCap cap2;
    OrvoPhySeg seg2;
    OrvoPhyPlane plane2;
    OrvoPhyTri tri2;
    OrvoPhyBaseGeom* back[] = {&sphere2, &box2, &cap2, &seg2, &plane2, &tri2};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // One file name serves all the passes, so each dump replaces the one before it. The cross
        // check at the end of the pass relies on that.
        const std::string path = Path("geom.xml");
        ASSERT_TRUE(shapes[i]->DumpXml(path.c_str()));
        ASSERT_TRUE(back[i]->ParseXml(path.c_str()));
        // k picks the minimum or maximum corner and a the coordinate. Index 4 is the plane, whose
        // bounds are infinite; its distance is compared after the loop instead.
        for (int k = 0; k < 2; ++k)
            for (int a = 0; a < 3; ++a)
                if (i != 4) {
                    EXPECT_NEAR((*back[i]->GetAABB())[k][a], (*shapes[i]->GetAABB())[k][a], 2e-6f);
                }
        // The other shapes' elements are not there.
        EXPECT_FALSE(back[(i + 1) % 6]->ParseXml(path.c_str()));
    }
    EXPECT_NEAR(sphere2.GetRadius(), 1.25f, 1e-6f);
    EXPECT_NEAR(plane2.GetColData()->dist, plane.GetColData()->dist, 1e-6f);
    EXPECT_NEAR(cap2.GetColData()->radius, 0.5f, 1e-6f);
    EXPECT_NEAR(tri2.GetColData()->normal.y, tri.GetColData()->normal.y, 1e-6f);
    // Each pass also made one parse fail on an absent shape, so this shows that such a failure is
    // told by the return value alone.
    EXPECT_TRUE(reports.Boxes().empty());
}

TEST_F(PhyExGeom, ParsingANodeWithoutTheShapeLeavesItUnchanged) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // anything parses the file. The sphere in it has a centre but no radius.
    std::ofstream(Path("other.xml"))
        << "<GeomDbgData><Sphere><Center>1, 2, 3</Center></Sphere></GeomDbgData>";
    OrvoPhyBox box(4, 2, 1);
    const OrvoAABB before = *box.GetAABB();
    EXPECT_FALSE(box.ParseXml(Path("other.xml").c_str()));
    EXPECT_EQ(*box.GetAABB(), before);
    // A missing value element is reported by the reader.
    OrvoPhySphere sphere(1.0f);
    // The Sphere element is found, so the parse counts as a success; the absent radius shows up as
    // a single report.
    EXPECT_TRUE(sphere.ParseXml(Path("other.xml").c_str()));
    EXPECT_EQ(CountReports("node is null"), 1u);
}

TEST_F(PhyExGeom, TriangleMapLayerFlagSettings) {
    OrvoSharedPtr<OrvoPhyBaseGeom> sphere = OrvoPhySphereSetting::CreateGeom(1.0f);
    // The odd start value proves that a failed GetLayerFlag leaves the output alone.
    unsigned out = 77;
    EXPECT_EQ(OrvoPhyTriMapSetting::GetLayerFlag(sphere, out), -1);
    EXPECT_EQ(out, 77u);
    OrvoSharedPtr<OrvoPhyBaseGeom> empty;
    EXPECT_EQ(OrvoPhyTriMapSetting::SetLayerFlag(empty, 1), -1);
    // A map built without data has no layers, yet it can still store a flag and give it back.
    OrvoSharedPtr<OrvoPhyBaseGeom> map(new OrvoPhyTriMap());
    EXPECT_EQ(OrvoPhyTriMapSetting::SetLayerFlag(map, 5), 0);
    EXPECT_EQ(OrvoPhyTriMapSetting::GetLayerFlag(map, out), 0);
    EXPECT_EQ(out, 5u);
}

}  // namespace
}  // namespace phyex
