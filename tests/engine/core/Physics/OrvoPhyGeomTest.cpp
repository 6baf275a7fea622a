/*
 * Checks collision shapes on their own, with no world or bodies: how they are set up, where a
 * frame puts them, and what the overlap, contact and separation queries answer. A test makes
 * shapes, moves them with UpdateMatrix, then reads the placed data, the bounds or the records a
 * query wrote, so the move has to come before the question it should affect. The shape a query is
 * called on is the owner, and normals and pushes are told from its side. Pairs with no support
 * answer false or zero and raise a report that the tests look up.
 */
#include <cmath>

#include "Physics/OrvoPhyBox.h"
#include "Physics/OrvoPhyCapsule.h"
#include "Physics/OrvoPhyHorizRound.h"
#include "Physics/OrvoPhyMass.h"
#include "Physics/OrvoPhyPlane.h"
#include "Physics/OrvoPhySeg.h"
#include "Physics/OrvoPhySphere.h"
#include "Physics/OrvoPhyTriListMesh.h"
#include "Physics/OrvoPhyWheel.h"
#include "PhysicsFixture.h"

using namespace phytest;

namespace {

class PhyGeom : public PhysicsTest {};

// Vectors are rows here, so the translation sits in row 3 of the matrix, not in the last column.
OrvoMat4 Translation(float x, float y, float z) {
    OrvoMat4 m;
    m.Identity();
    m[3] = OrvoVec4(x, y, z, 1.0f);
    return m;
}

// Rows 0 and 2 are where the local x and z axes end up. At a quarter turn x goes to (0, 0, -1) and
// z to (1, 0, 0), which the expected values below rely on.
OrvoMat4 YawThenMove(float angle, OrvoVec3 p) {
    OrvoMat4 m = Translation(p.x, p.y, p.z);
    const float c = std::cos(angle), s = std::sin(angle);
    m[0] = OrvoVec4(c, 0, -s, 0);
    m[2] = OrvoVec4(s, 0, c, 0);
    return m;
}

void ExpectBounds(const OrvoPhyBaseGeom& g, OrvoVec3 mn, OrvoVec3 mx) {
    EXPECT_VEC_NEAR(g.GetAABB().GetMin(), mn.x, mn.y, mn.z, 1e-5f);
    EXPECT_VEC_NEAR(g.GetAABB().GetMax(), mx.x, mx.y, mx.z, 1e-5f);
}

TEST_F(PhyGeom, CreatorsMassesAndFastening) {
    OrvoSharedPtr<OrvoPhyBaseGeom> plain = OrvoPhyGeomCreator::CreateSphere(1.0f, 0.0f);
    ASSERT_FALSE(plain.IsNull());
    EXPECT_EQ(plain.UseCount(), 1u);
    EXPECT_EQ(plain->GetType(), uint32_t(ORVO_PHYGEOM_SPHERE));
    EXPECT_EQ(plain->GetMass(), nullptr);
    // A negative or NaN density counts like zero: the shape is made, but without a mass.
    EXPECT_EQ(OrvoPhyGeomCreator::CreateBox(1, 1, 1, -2.0f)->GetMass(), nullptr);
    EXPECT_EQ(OrvoPhyGeomCreator::CreateBox(1, 1, 1, std::nanf(""))->GetMass(), nullptr);

    OrvoSharedPtr<OrvoPhyBaseGeom> heavy = OrvoPhyGeomCreator::CreateSphere(2.0f, 3.0f);
    ASSERT_NE(heavy->GetMass(), nullptr);
    // The last creator argument is a density: 3 times the volume 4/3 pi r^3 with r = 2, about
    // 100.5.
    EXPECT_NEAR(heavy->GetMass()->GetMass(), 3.0f * 4.0f / 3.0f * OrvoMath::PI * 8.0f, 1e-3f);
    heavy->SetMass(nullptr);  // keeps its mass
    ASSERT_NE(heavy->GetMass(), nullptr);
    const OrvoPhyMassBox boxMass(1.0f, 1, 2, 3);
    heavy->SetMass(&boxMass);
    // Density 1 times the volume 1 * 2 * 3 replaces the sphere's own mass, so a mass need not
    // match the shape that carries it.
    EXPECT_NEAR(heavy->GetMass()->GetMass(), 6.0f, 1e-5f);

    // A segment starts out fastened, a box does not.
    EXPECT_TRUE(OrvoPhyGeomCreator::CreateSegment(V(0, 0, 0), V(1, 0, 0))->IsFasten());
    EXPECT_FALSE(OrvoPhyGeomCreator::CreateBox(1, 1, 1, 0)->IsFasten());

    OrvoSharedPtr<OrvoPhyBaseGeom> cap = OrvoPhyGeomCreator::CreateCapsuleY(2, 0.5f, 1);
    const OrvoCapsuleColData& c = static_cast<OrvoPhyCapsule*>(cap.Get())->GetColData();
    // The length 2 runs between the centres of the end caps, so they lie at -1 and 1 and the
    // radius comes on top.
    EXPECT_VEC_NEAR(c.p0, 0, -1, 0, 0);
    EXPECT_VEC_NEAR(c.p1, 0, 1, 0, 0);
    EXPECT_FLOAT_EQ(c.radius, 0.5f);
    ASSERT_NE(cap->GetMass(), nullptr);

    // The plane's point takes no part.
    OrvoSharedPtr<OrvoPhyBaseGeom> p1 = OrvoPhyGeomCreator::CreatePlane(V(0, 2, 0), V(5, 5, 5));
    OrvoSharedPtr<OrvoPhyBaseGeom> p2 = OrvoPhyGeomCreator::CreatePlane(V(0, 2, 0), V(-1, 0, 3));
    EXPECT_FLOAT_EQ(static_cast<OrvoPhyPlane*>(p1.Get())->GetColData().d,
                    static_cast<OrvoPhyPlane*>(p2.Get())->GetColData().d);
}

TEST_F(PhyGeom, PlacementAndBoundsPerKind) {
    OrvoSharedPtr<OrvoPhyBaseGeom> sphere = OrvoPhyGeomCreator::CreateSphere(1, 0);
    sphere->UpdateMatrix(Translation(5, 0, 0));
    ExpectBounds(*sphere, V(4, -1, -1), V(6, 1, 1));
    // A placement offset t turned by the frame's rotation R and moved by p: t R + p.
    OrvoMat3 identity;
    identity.Identity();
    sphere->SetBodyPosRot(V(1, 0, 0), identity);
    sphere->UpdateMatrix(YawThenMove(OrvoMath::HALF_PI, V(0, 0, 10)));
    // The quarter turn takes the offset (1, 0, 0) to (0, 0, -1), and the move by 10 along z gives
    // 9.
    EXPECT_VEC_NEAR(static_cast<OrvoPhySphere*>(sphere.Get())->GetColData().center, 0, 0, 9, 1e-5f);

    OrvoSharedPtr<OrvoPhyBaseGeom> box = OrvoPhyGeomCreator::CreateBox(2, 4, 6, 0);
    // The bounds hold right after creation, before a first UpdateMatrix.
    ExpectBounds(*box, V(-1, -2, -3), V(1, 2, 3));
    box->UpdateMatrix(YawThenMove(OrvoMath::HALF_PI, V(0, 0, 0)));
    // The quarter turn swaps the half sizes 1 and 3 between x and z; y keeps its 2.
    ExpectBounds(*box, V(-3, -2, -1), V(3, 2, 1));

    OrvoSharedPtr<OrvoPhyBaseGeom> cap = OrvoPhyGeomCreator::CreateCapsuleZ(2, 0.5f, 1);
    cap->UpdateMatrix(Translation(0, 0, 0));
    // Along z the half length 1 and the cap radius 0.5 add up to 1.5.
    ExpectBounds(*cap, V(-0.5f, -0.5f, -1.5f), V(0.5f, 0.5f, 1.5f));

    OrvoSharedPtr<OrvoPhyBaseGeom> plane = OrvoPhyGeomCreator::CreatePlane(V(0, 2, 0), V(0, 0, 0));
    plane->UpdateMatrix(Translation(0, 3, 0));
    EXPECT_VEC_NEAR(static_cast<OrvoPhyPlane*>(plane.Get())->GetColData().normal, 0, 2, 0, 0);
    // The normal keeps its length of 2, so d is the dot product (0, 2, 0) . (0, 3, 0) = 6, twice
    // the plane's height.
    EXPECT_FLOAT_EQ(static_cast<OrvoPhyPlane*>(plane.Get())->GetColData().d, 6.0f);
    EXPECT_TRUE(std::isinf(plane->GetAABB().GetMax().x));

    OrvoSharedPtr<OrvoPhyBaseGeom> seg = OrvoPhyGeomCreator::CreateSegment(V(0, 1, 0), V(0, -1, 0));
    seg->UpdateMatrix(Translation(2, 0, 0));
    // The end points were given top first; the bounds still come out as ordered minimum and
    // maximum.
    ExpectBounds(*seg, V(2, -1, 0), V(2, 1, 0));

    OrvoSharedPtr<OrvoPhyBaseGeom> round = OrvoPhyGeomCreator::CreateHorizRound(2);
    round->UpdateMatrix(Translation(0, 1, 0));
    ExpectBounds(*round, V(-2, 1, -2), V(2, 1, 2));  // zero height

    OrvoSharedPtr<OrvoPhyBaseGeom> wheel = OrvoPhyGeomCreator::CreateWheel(0.5f);
    wheel->UpdateMatrix(YawThenMove(OrvoMath::HALF_PI, V(1, 1, 1)));
    // The axle is the local x axis turned by the frame; as a direction it ignores the move to (1,
    // 1, 1).
    EXPECT_VEC_NEAR(static_cast<OrvoPhyWheel*>(wheel.Get())->GetColData().axle, 0, 0, -1, 1e-6f);
}

TEST_F(PhyGeom, AABBTouchingCountsAsOverlap) {
    OrvoSharedPtr<OrvoPhyBaseGeom> a = OrvoPhyGeomCreator::CreateBox(2, 2, 2, 0);
    OrvoSharedPtr<OrvoPhyBaseGeom> b = OrvoPhyGeomCreator::CreateBox(2, 2, 2, 0);
    // Both half sizes are 1, so at distance 2 the faces meet exactly at x = 1, and 2.01 leaves a
    // gap.
    b->UpdateMatrix(Translation(2, 0, 0));
    EXPECT_TRUE(a->TestAABB(b.Get()));
    b->UpdateMatrix(Translation(2.01f, 0, 0));
    EXPECT_FALSE(a->TestAABB(b.Get()));
}

TEST_F(PhyGeom, ContactQueryOrientsNormalsTowardsTheOwner) {
    OrvoSharedPtr<OrvoPhyBaseGeom> sphere = OrvoPhyGeomCreator::CreateSphere(1, 0);
    OrvoSharedPtr<OrvoPhyBaseGeom> plane = OrvoPhyGeomCreator::CreatePlane(V(0, 1, 0), V(0, 0, 0));
    sphere->UpdateMatrix(Translation(0, 0.5f, 0));
    plane->UpdateMatrix(Translation(0, 0, 0));
    OrvoContactGeom g[4];
    ASSERT_EQ(sphere->CalcCollide(plane.Get(), 4, g), 1);
    EXPECT_VEC_NEAR(g[0].normal, 0, 1, 0, 0);
    EXPECT_EQ(g[0].g1, sphere.Get());
    EXPECT_EQ(g[0].g2, plane.Get());
    // Asking from the plane's side flips the normal and swaps g1 and g2, while the depth stays 1 -
    // 0.5 = 0.5.
    ASSERT_EQ(plane->CalcCollide(sphere.Get(), 4, g), 1);
    EXPECT_VEC_NEAR(g[0].normal, 0, -1, 0, 0);
    EXPECT_EQ(g[0].g1, plane.Get());
    EXPECT_FLOAT_EQ(g[0].depth, 0.5f);

    // Box over sphere and sphere under box: the same contact seen from both sides.
    OrvoSharedPtr<OrvoPhyBaseGeom> box = OrvoPhyGeomCreator::CreateBox(2, 2, 2, 0);
    // The box's underside is at 0.9 and the sphere's top at 1.5, so they overlap with the box
    // above.
    box->UpdateMatrix(Translation(0, 1.9f, 0));
    ASSERT_EQ(box->CalcCollide(sphere.Get(), 4, g), 1);
    EXPECT_VEC_NEAR(g[0].normal, 0, 1, 0, 1e-5f);
    ASSERT_EQ(sphere->CalcCollide(box.Get(), 4, g), 1);
    EXPECT_VEC_NEAR(g[0].normal, 0, -1, 0, 1e-5f);
    EXPECT_EQ(sphere->CalcCollide(box.Get(), 0, g), 0);  // no room
}

TEST_F(PhyGeom, SeparationQueryFlags) {
    OrvoSharedPtr<OrvoPhyBaseGeom> a = OrvoPhyGeomCreator::CreateBox(2, 2, 2, 0);
    OrvoSharedPtr<OrvoPhyBaseGeom> b = OrvoPhyGeomCreator::CreateBox(2, 2, 2, 0);
    a->UpdateMatrix(Translation(0, 1.9f, 0));
    b->UpdateMatrix(Translation(0, 0, 0));
    strOrvoSeparateData r = {};
    ASSERT_TRUE(a->CalcCollide(b.Get(), &r));
    // Bit 1 says push1 is filled for the owner, bit 2 that push2 is filled for the other shape;
    // both are free to move here. The depth is 1 + 1 - 1.9 = 0.1.
    EXPECT_EQ(r.flag, 3);
    EXPECT_NEAR(r.depth, 0.1f, 1e-5f);
    EXPECT_VEC_NEAR(r.push1, 0, 1, 0, 1e-6f);
    EXPECT_VEC_NEAR(r.push2, 0, -1, 0, 1e-6f);
    a->SetFasten(true);
    b->SetFasten(true);
    // With both sides fastened nothing can be pushed apart, so the answer is false although the
    // boxes still overlap.
    EXPECT_FALSE(a->CalcCollide(b.Get(), &r));
    EXPECT_EQ(r.flag, 0);

    // A sphere owner under the box: swapped kernel, pushes in the owner's terms.
    OrvoSharedPtr<OrvoPhyBaseGeom> s = OrvoPhyGeomCreator::CreateSphere(0.5f, 0);
    s->UpdateMatrix(Translation(0, 1.3f, 0));
    b->SetFasten(false);
    r = strOrvoSeparateData();
    // A value no push can have, to show that the query really writes this field.
    r.push2 = V(7, 7, 7);
    // The box is the owner and the sphere sits on it, reaching down to 0.8 below the box top at 1:
    // the owner is pushed down, the sphere up.
    ASSERT_TRUE(b->CalcCollide(s.Get(), &r));
    EXPECT_EQ(r.flag, 3);
    EXPECT_VEC_NEAR(r.push1, 0, -1, 0, 1e-6f);
    EXPECT_VEC_NEAR(r.push2, 0, 1, 0, 1e-6f);

    // The plane never moves; a fastened other gives false without a report.
    OrvoSharedPtr<OrvoPhyBaseGeom> plane = OrvoPhyGeomCreator::CreatePlane(V(0, 1, 0), V(0, 0, 0));
    plane->UpdateMatrix(Translation(0, 1.5f, 0));
    r = strOrvoSeparateData();
    r.push1 = V(7, 7, 7);
    ASSERT_TRUE(plane->CalcCollide(s.Get(), &r));
    EXPECT_EQ(r.flag, 2);
    // The owner's push is left as it was when its flag bit is not set, so callers must look at the
    // flag before reading it.
    EXPECT_VEC_NEAR(r.push1, 7, 7, 7, 0);
    EXPECT_VEC_NEAR(r.push2, 0, 1, 0, 0);
    s->SetFasten(true);
    EXPECT_FALSE(plane->CalcCollide(s.Get(), &r));
    EXPECT_EQ(Reports(), "");
}

TEST_F(PhyGeom, UnsupportedPairsAreReported) {
    OrvoSharedPtr<OrvoPhyBaseGeom> s1 = OrvoPhyGeomCreator::CreateSegment(V(0, 0, 0), V(1, 0, 0));
    OrvoSharedPtr<OrvoPhyBaseGeom> s2 = OrvoPhyGeomCreator::CreateSegment(V(0, 0, 0), V(0, 1, 0));
    OrvoContactGeom g;
    EXPECT_FALSE(s1->TestCollide(s2.Get()));
    EXPECT_TRUE(Reported("Not Support Now!"));
    EXPECT_TRUE(Reported("OrvoPhySegment::TestCollide"));
    // There is room for one contact, so the zero comes from the pair of kinds and not from the
    // capacity.
    EXPECT_EQ(s1->CalcCollide(s2.Get(), 1, &g), 0);
    EXPECT_TRUE(Reported("UnSupport Geom Type!"));

    OrvoSharedPtr<OrvoPhyBaseGeom> wheel = OrvoPhyGeomCreator::CreateWheel(1);
    OrvoSharedPtr<OrvoPhyBaseGeom> sphere = OrvoPhyGeomCreator::CreateSphere(1, 0);
    EXPECT_FALSE(wheel->TestCollide(sphere.Get()));
    EXPECT_TRUE(Reported("OrvoPhyWheel::TestCollide"));
    EXPECT_EQ(wheel->CalcCollide(sphere.Get(), 1, &g), 0);
    EXPECT_TRUE(Reported("OrvoPhyWheel::CalcCollide"));
}

TEST_F(PhyGeom, BufferHandlesConcatenate) {
    const OrvoTriColData tris[3] = {FloorTri(), FloorTri(), FloorTri()};
    OrvoTriColBufSharedPtr empty;
    // A default handle is not null: it holds an empty buffer that can be asked and added to.
    EXPECT_FALSE(empty.IsNull());
    EXPECT_EQ(empty->GetNum(), 0);
    EXPECT_EQ(empty->GetData(0), nullptr);

    // Result buffers of a mesh query, then summed.
    OrvoPhyTriListMesh mesh(tris, 3);
    OrvoSharedPtr<OrvoPhyBaseGeom> probe = OrvoPhyGeomCreator::CreateSegment(V(1, 1, 1), V(1, -1, 1));
    probe->UpdateMatrix(Translation(0, 0, 0));
    OrvoTriColResBufSharedPtr three = mesh.CalcCollideRes(probe.Get());
    // The probe runs from y = 1 down to y = -1, and each of the three equal triangles gives its
    // own entry.
    ASSERT_EQ(three->GetNum(), 3);
    EXPECT_EQ(three->GetData(-1), nullptr);
    EXPECT_EQ(three->GetData(3), nullptr);
    OrvoTriColResBufSharedPtr sum = OrvoTriColResBufSharedPtr() + three;
    ASSERT_EQ(sum->GetNum(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sum->GetData(i)->tri, three->GetData(i)->tri);
    OrvoTriColResBufSharedPtr acc;
    acc += three;
    acc += three;
    EXPECT_EQ(acc->GetNum(), 6);
    // Adding twice gives 3 + 3 entries in a buffer that no other handle shares, so three is not
    // changed through acc.
    EXPECT_EQ(acc.UseCount(), 1u);
    // Both operands are one and the same result buffer: the sum is still complete, but a report is
    // expected as well.
    EXPECT_EQ((three + three)->GetNum(), 6);
    EXPECT_TRUE(Reported("Two Rep Can't be Equal!"));

    OrvoTriColBufSharedPtr list = mesh.CalcCollideEx(probe.Get());
    ASSERT_EQ(list->GetNum(), 3);
    OrvoTriColBufSharedPtr both = list + list;  // the same buffer twice is accepted
    EXPECT_EQ(both->GetNum(), 6);
    // Entry 3 is the first of the second half. The addresses are compared, so both halves refer to
    // the same triangles rather than to copies.
    EXPECT_EQ(both->GetData(3), list->GetData(0));
}

}  // namespace
