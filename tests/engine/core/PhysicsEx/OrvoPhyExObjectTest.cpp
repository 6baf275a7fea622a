// Mobile and fixity objects: bodies, masses, integration and the fixity object's tree.

#include <sstream>

#include "engine/core/PhysicsEx/PhyExFixture.h"

namespace phyex {
namespace {

using PhyExObject = PhyExTest;

// Each call makes a new body, since a body can't be given to a second object. It has a geometry
// and no mass, which is enough for scenery.
OrvoSharedPtr<OrvoPhyBaseBody> UnitBox() {
    return OrvoSharedPtr<OrvoPhyBaseBody>(new OrvoPhyBaseBody(OrvoPhyBoxSetting::CreateGeom(1, 1, 1)));
}

// A node that holds a body counts as one leaf and its children are not visited. A null node counts
// as 0, so a missing tree gives 0 too.
int Leaves(const _stAABBTreeNode* n) {
    if (n == nullptr) return 0;
    if (!n->body.IsNull()) return 1;
    return Leaves(n->left) + Leaves(n->right);
}

TEST_F(PhyExObject, FixityTreeSplitsOnTheWidestAxis) {
    OrvoPhyFixityObj f("scenery");
    f.BeginAddBody(true);
    OrvoSharedPtr<OrvoPhyBaseBody> bodies[4];
    for (int i = 0; i < 3; ++i) {
        bodies[i] = UnitBox();
        // The boxes stand in a row at x = 0, 2 and 4, which makes x the widest axis.
        f.AddBody(bodies[i], Translation(2.0f * float(i), 0, 0));
    }
    f.EndAddBody();
    EXPECT_EQ(f.GetAABBTreeRoot(), nullptr);  // three bodies keep no tree
    // Passing false keeps the three bodies added before; the fourth brings the list to the size
    // that gets a tree.
    f.BeginAddBody(false);
    bodies[3] = UnitBox();
    f.AddBody(bodies[3], Translation(6, 0, 0));
    f.UpdateMatrix(Translation(0, 0, 0));
    const _stAABBTreeNode* root = f.GetAABBTreeRoot();
    ASSERT_NE(root, nullptr);
    // Four leaves need three inner nodes, 7 in all. The root spans the row from 0 - 0.5 to 6 +
    // 0.5.
    EXPECT_EQ(f.GetAABBTreeNodeNum(), 7);
    EXPECT_EQ(root->aabb.GetMin().x, -0.5f);
    EXPECT_EQ(root->aabb.GetMax().x, 6.5f);
    EXPECT_EQ(root->left->aabb.GetMax().x, 2.5f);   // boxes at 0 and 2
    EXPECT_EQ(root->right->aabb.GetMin().x, 3.5f);  // boxes at 4 and 6
    EXPECT_EQ(Leaves(root), 4);

    // Moving the object must refresh both its own box and the tree's boxes: a unit box at y = 5
    // spans 4.5 to 5.5.
    f.UpdateMatrix(Translation(0, 5, 0));
    EXPECT_EQ(f.GetAABB()->GetMin().y, 4.5f);
    EXPECT_EQ(f.GetAABBTreeRoot()->aabb.GetMax().y, 5.5f);

    // Passing true empties the list, so ending at once leaves a cleared box and no tree.
    f.BeginAddBody(true);
    f.EndAddBody();
    EXPECT_TRUE(f.GetAABB()->IsCleared());
    EXPECT_EQ(f.GetAABBTreeRoot(), nullptr);
}

// Bodies that all sit in one point would split into an empty side for ever: every split
// still halves the list, and the pool is never exhausted.
TEST_F(PhyExObject, FixityTreeOverBodiesInOnePointSplitsSafely) {
    // Even and odd counts, so that halves of unequal size occur too; 17 bodies need 2 * 17 - 1 =
    // 33 nodes.
    for (int n : {4, 5, 17}) {
        OrvoPhyFixityObj f("pile");
        std::vector<OrvoSharedPtr<OrvoPhyBaseBody>> bodies;
        for (int i = 0; i < n; ++i) {
            bodies.push_back(OrvoSharedPtr<OrvoPhyBaseBody>(
                new OrvoPhyBaseBody(OrvoPhySphereSetting::CreateGeom(0.1f + 0.01f * float(i)))));
            // The radii differ but the centres coincide, so no axis can separate the bodies by
            // position.
            f.AddBody(bodies.back(), Translation(0.3f, 0.7f, 0.1f));
        }
        f.EndAddBody();
        ASSERT_NE(f.GetAABBTreeRoot(), nullptr);
        EXPECT_EQ(Leaves(f.GetAABBTreeRoot()), n);
        EXPECT_EQ(f.GetAABBTreeNodeNum(), 2 * n - 1);
    }
}

TEST_F(PhyExObject, ABodyBelongsToOneObject) {
    OrvoSharedPtr<OrvoPhyBaseBody> body = UnitBox();
    OrvoPhyFixityObj a("a"), b("b");
    EXPECT_TRUE(a.AddBody(body, Translation(0, 0, 0)));
    // The refusals are printed to stdout, so the output is captured around both calls and searched
    // afterwards for one message per kind of object.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(b.AddBody(body, Translation(0, 0, 0)));
    OrvoPhyMobileObj m("m");
    EXPECT_FALSE(m.AddBody(body, Translation(0, 0, 0)));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("OrvoPhyFixityObj::AddBody Error: Add body has already a parent!"), std::string::npos);
    EXPECT_NE(out.find("OrvoPhyMobileObj::AddBody Error: Add body has already a parent!"), std::string::npos);
}

TEST_F(PhyExObject, MobileMassFromItsBodies) {
    OrvoPhyMobileObj m("dumbbell");
    m.BeginAddBody(true);
    OrvoSharedPtr<OrvoPhyBaseBody> left = OrvoPhySphereSetting::CreateBody(0.5f, 1.0f);
    OrvoSharedPtr<OrvoPhyBaseBody> right = OrvoPhySphereSetting::CreateBody(0.5f, 1.0f);
    // A body with a segment and no mass: it must widen the bounds without changing the mass or its
    // centre.
    OrvoSharedPtr<OrvoPhyBaseBody> ghost(
        new OrvoPhyBaseBody(OrvoPhySegSetting::CreateGeom(V(0, 0, 0), V(0, 3, 0))));
    EXPECT_TRUE(m.AddBody(left, Translation(-1, 0, 0)));
    EXPECT_TRUE(m.AddBody(right, Translation(1, 0, 0)));
    EXPECT_TRUE(m.AddBody(ghost, Translation(0, 0, 0)));
    // The position is set before EndAddBody, so the bounds come out in world space: the segment's
    // top at y = 3 ends up at 13.
    m.SetPosition(V(0, 10, 0));
    m.EndAddBody();
    const float ms = OrvoPhyMassSphere(0.5f, 1.0f).GetMass();
    EXPECT_FLOAT_EQ(m.GetMass().GetMass(), 2 * ms);
    EXPECT_EQ(m.GetMass().GetCenter(), V(0, 0, 0));
    EXPECT_FLOAT_EQ(m.GetInvMass(), 1.0f / (2 * ms));
    // The spheres sit one unit away along x, which adds ms * 1^2 each about y and nothing about x.
    EXPECT_GT(m.GetMass().GetInertia()[1][1], m.GetMass().GetInertia()[0][0]);  // the offsets
    EXPECT_EQ(m.GetAABB()->GetMax().y, 13.0f);  // the massless segment still counts
    EXPECT_EQ(m.GetMatrix()[3][1], 10.0f);

    // Starting again: the old bodies still name their owner and are refused.
    m.BeginAddBody(true);
    EXPECT_TRUE(m.GetAABB()->IsCleared());
    // The capture just keeps the expected message out of the test log.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m.AddBody(left, Translation(0, 0, 0)));
    testing::internal::GetCapturedStdout();
}

TEST_F(PhyExObject, IntegrationOfPositionAndOrientation) {
    OrvoSharedPtr<OrvoPhyMobileObj> m = Mobile(OrvoPhyBoxSetting::CreateBody(1, 1, 1, 1), V(0, 0, 0));
    m->StepRun(0.5f);  // zero velocities: only renormalised
    EXPECT_EQ(m->GetPosition(), V(0, 0, 0));
    EXPECT_EQ(m->GetQuaternion().w, 1.0f);
    m->SetLinVel(V(2, 0, 0));
    m->SetRotVel(V(0, 1, 0));
    // One second in 100 steps: 2 units per second give x = 2. The orientation is built up step by
    // step, so it gets a wider tolerance than the position.
    for (int i = 0; i < 100; ++i) m->StepRun(0.01f);
    EXPECT_NEAR(m->GetPosition().x, 2.0f, 1e-5f);
    // One radian about y: the body's x axis turns towards -z.
    EXPECT_NEAR(m->GetRotation()[0].x, std::cos(1.0f), 1e-3f);
    EXPECT_NEAR(m->GetRotation()[0].z, -std::sin(1.0f), 1e-3f);
    // The matrix must follow the integrated position exactly; row 3 holds the translation.
    EXPECT_EQ(m->GetMatrix()[3][0], m->GetPosition().x);
}

}  // namespace
}  // namespace phyex
