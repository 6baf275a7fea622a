#include <cmath>
#include <limits>

#include "OrvoPhyTestScene.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "Physics/OrvoPhySpace.h"

namespace {

using OrvoPhyBodyShapes = PhyScene;

TEST_F(OrvoPhyBodyShapes, MobileBodiesSumTheirShapesMasses) {
    const float m = OrvoPhyMassSphere(2.0f, 0.5f).GetMass();
    OrvoPhyMobileBody a, b;
    OrvoSharedPtr<OrvoPhyBaseGeom> s1 = OrvoPhyGeomCreator::CreateSphere(0.5f, 2.0f);
    EXPECT_TRUE(a.AddGeomObj(s1));
    EXPECT_FLOAT_EQ(a.GetMass().GetMass(), m);
    EXPECT_FLOAT_EQ(a.GetInvMass(), 1.0f / m);
    EXPECT_FALSE(a.AddGeomObj(s1));  // already here
    EXPECT_FLOAT_EQ(a.GetMass().GetMass(), m);
    EXPECT_FALSE(b.DelGeomObj(s1));  // another body's shape
    EXPECT_TRUE(b.AddGeomObj(s1));   // moves; the first body's mass only grows
    EXPECT_EQ(s1->GetParentBody(), &b);
    EXPECT_TRUE(a.GetGeomList().empty());
    EXPECT_EQ(b.GetGeomList().size(), 1u);

    OrvoPhyMobileBody c;
    OrvoSharedPtr<OrvoPhyBaseGeom> s2 = OrvoPhyGeomCreator::CreateSphere(0.5f, 2.0f);
    EXPECT_TRUE(c.AddGeomObj(s2, OrvoVec3(1, 0, 0), mat3_identity));
    EXPECT_FLOAT_EQ(c.GetMass().GetMass(), m);
    EXPECT_FLOAT_EQ(c.GetMass().GetCentre().x, 1.0f);
    EXPECT_FLOAT_EQ(c.GetMass().GetInertia()[1][1], OrvoPhyMassSphere(2.0f, 0.5f).GetInertia()[1][1] + m);

    // A fastened shape is refused; a shape without mass stays attached and adds nothing.
    OrvoSharedPtr<OrvoPhyBaseGeom> seg =
        OrvoPhyGeomCreator::CreateSegment(OrvoVec3(0, 0, 0), OrvoVec3(1, 0, 0));
    EXPECT_FALSE(c.AddGeomObj(seg));
    OrvoSharedPtr<OrvoPhyBaseGeom> light = OrvoPhyGeomCreator::CreateSphere(1.0f, 0.0f);
    EXPECT_TRUE(c.AddGeomObj(light));
    EXPECT_FLOAT_EQ(c.GetMass().GetMass(), m);
    EXPECT_TRUE(c.DelGeomObj(light));
    EXPECT_EQ(light->GetParentBody(), nullptr);
}

TEST_F(OrvoPhyBodyShapes, PlacingShapesWithTheBody) {
    OrvoPhyMobileBody empty;
    empty.SetPosition(OrvoVec3(5, 0, 0));
    empty.UpdatePos();
    EXPECT_EQ(empty.GetMatrix()[3].x, 0.0f);  // no shapes: nothing placed

    OrvoPhyMobileBody b;
    OrvoSharedPtr<OrvoPhyBaseGeom> s = OrvoPhyGeomCreator::CreateSphere(0.5f, 1.0f);
    b.AddGeomObj(s, OrvoVec3(1, 0, 0), mat3_identity);
    b.SetPosition(OrvoVec3(0, 2, 0));
    b.UpdatePos();
    EXPECT_EQ(b.GetMatrix()[3].y, 2.0f);
    EXPECT_NEAR(b.GetAABB().GetMin().x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.GetAABB().GetMax().x, 1.5f, 1e-5f);
    EXPECT_NEAR(b.GetAABB().GetMin().y, 1.5f, 1e-5f);
    b.SetLineVel(OrvoVec3(0, 0, 1));
    b.StepRunEx(1.0f);
    EXPECT_NEAR(b.GetAABB().GetMax().z, 1.5f, 1e-5f);  // the step places the shapes

    // Overlapping bodies collide without changing: this engine makes no contact joints.
    OrvoPhyFixityBody ground;
    OrvoSharedPtr<OrvoPhyBaseGeom> floor = OrvoPhyGeomCreator::CreateBox(10, 1, 10, 0);
    ground.AddGeomObj(floor);
    EXPECT_TRUE(floor->IsFasten());
    ground.SetPosition(OrvoVec3(0, 1.5f, 0));
    ground.UpdatePos();
    const OrvoVec3 before = b.GetPosition();
    b.CollideProc(&ground);
    ground.CollideProc(&b);
    EXPECT_EQ(b.GetPosition(), before);
    EXPECT_EQ(world->GetJointCount(), 0);
}

TEST_F(OrvoPhyBodyShapes, BoxContainerWalls) {
    OrvoPhyBoxContainer box(-1, 1, 2, -2, -3, 3);
    ASSERT_EQ(box.GetGeomList().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const OrvoSharedPtr<OrvoPhyBaseGeom>& wall = box.GetWall(i);
        EXPECT_TRUE(wall->IsFasten());
        EXPECT_EQ(wall->GetType(), 4u);
        EXPECT_EQ(wall->GetParentBody(), &box);
    }
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(box.GetAABB().GetMax().x, inf);
    EXPECT_EQ(box.GetAABB().GetMin().y, -inf);
}

// A body whose state went NaN fails the same kernel check at every step: the fault is shown
// once per body and then only counted.
TEST_F(OrvoPhyBodyShapes, ARepeatingFaultIsShownOncePerBody) {
    OrvoPhySimpleSpace space(world.get());
    OrvoPhyFixityBody ground;
    OrvoSharedPtr<OrvoPhyBaseGeom> floor =
        OrvoPhyGeomCreator::CreatePlane(OrvoVec3(0, 1, 0), OrvoVec3(0, 0, 0));
    ground.AddGeomObj(floor);
    ground.UpdatePos();
    space.add(&ground);
    OrvoPhyMobileBody* bad[2];
    OrvoSharedPtr<OrvoPhyBaseGeom> shapes[2];
    for (int i = 0; i < 2; ++i) {
        bad[i] = Box(OrvoVec3(3.0f * float(i), 0.4f, 0), 1, 1, 1);
        shapes[i] = OrvoPhyGeomCreator::CreateBox(1, 1, 1, 0);
        bad[i]->OrvoPhyBaseBody::AddGeomObj(shapes[i]);
        space.add(bad[i]);
        // A force that is not a number makes the whole state NaN in one step.
        bad[i]->AddWForceAtWPos(OrvoVec3(std::nanf(""), 0, 0), OrvoVec3(0, 0, 0));
    }
    for (int step = 0; step < 20; ++step) {
        world->CollideProc();
        world->StepRun(0.01f);
    }
    ASSERT_TRUE(std::isnan(bad[0]->GetPosition().x));
    EXPECT_EQ(CountReports("maxdir should not be -1!"), 2u);  // one for each bad body
    EXPECT_EQ(bad[0]->GetRepeatedFaultCount(), 18);
    EXPECT_EQ(bad[1]->GetRepeatedFaultCount(), 18);
    EXPECT_EQ(ground.GetRepeatedFaultCount(), 37);

    // Shapes asked directly, outside a pairing of bodies, show every fault.
    OrvoContactGeom contacts[4];
    bad[0]->GetGeomList()[0]->CalcCollide(floor.Get(), 4, contacts);
    EXPECT_EQ(CountReports("maxdir should not be -1!"), 3u);
    space.clean();
}

}  // namespace
