#include <cmath>
#include <cstring>

#include "OrvoPhyTestScene.h"

namespace {

using OrvoPhyBody = PhyScene;

TEST_F(OrvoPhyBody, RegistersWithTheWorldAndTakesItsMass) {
    EXPECT_EQ(world->GetBodyCount(), 0);
    OrvoPhyMobileBody* b = Ball(OrvoVec3(0, 0, 0), 2.0f);
    {
        OrvoPhyFixityBody ground;
        EXPECT_EQ(world->GetBodyCount(), 2);
        EXPECT_TRUE(ground.IsConstant());
        EXPECT_EQ(ground.GetType(), 2u);
        OrvoVec3 v(1, 1, 1);
        ground.GetWPntWorldVel(OrvoVec3(3, 4, 5), v);
        EXPECT_EQ(v, OrvoVec3(0, 0, 0));
    }
    EXPECT_EQ(world->GetBodyCount(), 1);
    EXPECT_EQ(b->GetType(), 1u);
    EXPECT_FLOAT_EQ(b->GetInvMass(), 0.5f);

    // A massless part leaves the inverse mass and the inverse inertia as they were.
    OrvoPhyMobileBody empty;
    empty.SetMass(OrvoPhyMass());
    EXPECT_EQ(empty.GetInvMass(), 1.0f);
    EXPECT_EQ(empty.GetInvInertia(), mat3_identity);
}

TEST_F(OrvoPhyBody, ForcesPointsAndFrames) {
    OrvoPhyMobileBody* b = Ball(OrvoVec3(1, 0, 0));
    b->SetRotation(OrvoMat3(0, 1, 0, -1, 0, 0, 0, 0, 1));  // body x along world y
    b->AddWForceAtWPos(OrvoVec3(0, 0, 2), OrvoVec3(1, 1, 0));
    EXPECT_EQ(b->GetForce(), OrvoVec3(0, 0, 2));
    EXPECT_EQ(b->GetTorque(), OrvoVec3(2, 0, 0));              // (0,1,0) x (0,0,2)
    b->AddWForceAtLPos(OrvoVec3(0, 0, 1), OrvoVec3(1, 0, 0));  // body x = world y
    EXPECT_EQ(b->GetTorque(), OrvoVec3(3, 0, 0));

    OrvoVec3 w, l;
    b->GetWorldPos(OrvoVec3(1, 0, 0), w);
    EXPECT_EQ(w, OrvoVec3(1, 1, 0));
    b->GetLocalPos(w, l);
    EXPECT_EQ(l, OrvoVec3(1, 0, 0));

    b->SetLineVel(OrvoVec3(0, 0, 1));
    b->SetRotVel(OrvoVec3(0, 0, 2));
    OrvoVec3 v;
    b->GetWPntWorldVel(OrvoVec3(2, 0, 0), v);  // offset (1,0,0): w x r = (0,2,0)
    EXPECT_NEAR(v.x, 0, 1e-6f);
    EXPECT_NEAR(v.y, 2, 1e-6f);
    EXPECT_NEAR(v.z, 1, 1e-6f);
    b->GetLPntWorldVel(OrvoVec3(1, 0, 0), v);  // body x = world y: w x (0,1,0) = (-2,0,0)
    EXPECT_NEAR(v.x, -2, 1e-6f);
    EXPECT_NEAR(v.y, 0, 1e-6f);
}

TEST_F(OrvoPhyBody, IntegrationStep) {
    OrvoPhyMobileBody* b = Ball(OrvoVec3(0, 0, 0));
    b->SetLineVel(OrvoVec3(1, 0, 0));
    b->StepRunEx(0.1f);
    EXPECT_FLOAT_EQ(b->GetPosition().x, 0.1f);

    // Half angles (0, 0, 0.5): the body turns about z by 2 atan(0.5), x towards +y.
    b->SetLineVel(OrvoVec3(0, 0, 0));
    b->SetRotVel(OrvoVec3(0, 0, 10));
    b->StepRunEx(0.1f);
    const float angle = 2.0f * std::atan(0.5f);
    const OrvoMat3& r = b->GetRotation();
    EXPECT_NEAR(r[0].x, std::cos(angle), 1e-5f);
    EXPECT_NEAR(r[0].y, std::sin(angle), 1e-5f);
    EXPECT_NEAR(r[2].z, 1.0f, 1e-6f);

    // A body already turned spins about the world axis of its angular velocity: the axis
    // stays fixed and a perpendicular body axis sweeps the angle.
    OrvoPhyMobileBody* c = Ball(OrvoVec3(0, 0, 0));
    c->SetRotation(OrvoMat3(0, 1, 0, -1, 0, 0, 0, 0, 1));  // body x = world y, body y = world -x
    c->SetRotVel(OrvoVec3(0.1f, 0, 0));                    // about world x = body -y
    for (int i = 0; i < 100; ++i) c->StepRunEx(0.1f);      // one radian in small steps
    const OrvoVec3 by = WorldAxis(c, OrvoVec3(0, 1, 0));
    EXPECT_NEAR(by.x, -1, 1e-4f);
    const OrvoVec3 bx = WorldAxis(c, OrvoVec3(1, 0, 0));
    EXPECT_NEAR(bx.y, std::cos(1.0f), 1e-3f);
    EXPECT_NEAR(bx.z, std::sin(1.0f), 1e-3f);
}

TEST_F(OrvoPhyBody, FallsUnderGravityAsTheDampedClosedForm) {
    OrvoPhyMobileBody* b = Ball(OrvoVec3(0, 10, 0), 3.0f);
    const float dt = 0.01f;
    const int n = 200;
    Step(n, dt);
    // v(k+1) = 0.99 v(k) - g dt, y(k+1) = y(k) + dt v(k+1).
    double v = 0, y = 10;
    for (int k = 0; k < n; ++k) {
        v = 0.99 * v - 9.8 * dt;
        y += dt * v;
    }
    const double q = 0.99;
    const double vClosed = -9.8 * dt * (1 - std::pow(q, n)) / (1 - q);
    EXPECT_NEAR(v, vClosed, 1e-9);
    EXPECT_NEAR(b->GetLineVel().y, vClosed, 1e-3);
    EXPECT_NEAR(b->GetPosition().y, y, 1e-3);
    EXPECT_EQ(b->GetPosition().x, 0.0f);
    // Accumulators are cleared after every step.
    EXPECT_EQ(b->GetForce(), OrvoVec3(0, 0, 0));

    // A step that is not positive leaves everything as it was.
    const OrvoVec3 at = b->GetPosition();
    world->StepRun(0.0f);
    world->StepRun(-1.0f);
    EXPECT_EQ(b->GetPosition(), at);

    // A different gravity acts on the next steps.
    world->SetGravity(0);
    const float before = b->GetLineVel().y;
    Step(1, dt);
    EXPECT_FLOAT_EQ(b->GetLineVel().y, before * 0.99f);
}

// Two chains of bodies hanging from the world, started from the same state.
struct ChainState {
    std::vector<float> data;
};

ChainState Snapshot(const std::vector<std::unique_ptr<OrvoPhyMobileBody>>& bodies) {
    ChainState s;
    for (const auto& b : bodies) {
        const float* p = b->GetPosition().ToFloatPtr();
        const float* r = b->GetRotation().ToFloatPtr();
        s.data.insert(s.data.end(), p, p + 3);
        s.data.insert(s.data.end(), r, r + 9);
        s.data.push_back(b->GetLineVel().x);
        s.data.push_back(b->GetRotVel().z);
    }
    return s;
}

class OrvoPhyIsland : public PhyScene {
protected:
    // A pendulum chain of n links hanging along +x from a world anchor, given a kick.
    void Chain(float z, int n) {
        OrvoPhyMobileBody* prev = nullptr;
        for (int i = 0; i < n; ++i) {
            OrvoPhyMobileBody* b = Ball(OrvoVec3(float(i + 1), 5, z));
            Keep(OrvoPhyJointCreator::CreateSphere(0, prev, b, OrvoVec3(float(i) + 0.5f, 5, z)));
            prev = b;
        }
        prev->SetLineVel(OrvoVec3(0, 0, 1));
    }
};

TEST_F(OrvoPhyIsland, SeparateStacksStepIndependently) {
    Chain(0, 4);
    Step(1);
    // Only chain A in this world: its state after 150 steps.
    Step(149);
    const ChainState alone = Snapshot(bodies);
    TearDown();
    SetUp();
    Chain(0, 4);
    Chain(3, 5);  // a second island in the same world
    Step(150);
    ChainState both = Snapshot(bodies);
    both.data.resize(alone.data.size());
    EXPECT_EQ(std::memcmp(alone.data.data(), both.data.data(), alone.data.size() * sizeof(float)), 0);
}

TEST_F(OrvoPhyIsland, WorldStepRepeatsBitForBit) {
    auto run = [this]() {
        Chain(0, 6);
        OrvoPhyMobileBody* a = Box(OrvoVec3(0, 0, 5), 1, 2, 0.5f);
        OrvoPhyMobileBody* b = Box(OrvoVec3(1, 0, 5), 1, 1, 1);
        a->SetRotVel(OrvoVec3(0.3f, 1.0f, -0.2f));
        Keep(OrvoPhyJointCreator::CreateHinge(0, a, b, OrvoVec3(0.5f, 0, 5), OrvoVec3(0, 1, 0)));
        Step(300);
        ChainState s = Snapshot(bodies);
        TearDown();
        SetUp();
        return s;
    };
    const ChainState first = run();
    const ChainState second = run();
    ASSERT_EQ(first.data.size(), second.data.size());
    EXPECT_EQ(std::memcmp(first.data.data(), second.data.data(), first.data.size() * sizeof(float)), 0);
}

TEST_F(OrvoPhyIsland, FixedBodiesNeverMoveAndJointsToThemHoldTheMobileOne) {
    OrvoPhyFixityBody ground;
    OrvoPhyMobileBody* b = Ball(OrvoVec3(1, 0, 0));
    // The ground counts as absent: the joint has one body and anchors it to the world.
    OrvoPhyJoint* j = Keep(OrvoPhyJointCreator::CreateSphere(0, &ground, b, OrvoVec3(0, 0, 0)));
    EXPECT_EQ(j->GetLinkBody(0), b);
    EXPECT_EQ(j->GetLinkBody(1), nullptr);
    EXPECT_TRUE(j->GetFlag() & OrvoPhyJoint::JOINT_REVERSE);
    Step(200);
    EXPECT_EQ(ground.GetPosition(), OrvoVec3(0, 0, 0));
    EXPECT_NEAR(Len(WorldPoint(b, OrvoVec3(-1, 0, 0))), 0.0f, 2e-3f);
    EXPECT_LT(b->GetPosition().y, -0.1f);  // it swung down
}

TEST_F(OrvoPhyIsland, JointGroupsAndRemovedBodies) {
    OrvoPhyMobileBody* a = Ball(OrvoVec3(0, 0, 0));
    OrvoPhyMobileBody* b = Ball(OrvoVec3(1, 0, 0));
    OrvoPhyJointCreator::CreateSphere(1, a, b, OrvoVec3(0.5f, 0, 0));
    OrvoPhyJointCreator::CreateSphere(7, a, b, OrvoVec3(0.5f, 0, 0));
    OrvoPhyJointCreator::CreateSphere(7, a, nullptr, OrvoVec3(0, 0, 0));
    OrvoPhyJoint* kept = Keep(OrvoPhyJointCreator::CreateSphere(3, a, b, OrvoVec3(0.5f, 0, 0)));
    EXPECT_EQ(world->GetJointCount(), 4);
    Step(1);
    EXPECT_EQ(world->GetJointCount(), 3);  // group 1 lives one step
    world->RemoveGroupJoint(7);
    EXPECT_EQ(world->GetJointCount(), 1);
    EXPECT_EQ(a->GetFirstJoint()->joint, kept);

    // A body destroyed while joined leaves the joint holding nothing, and stepping goes on.
    bodies.erase(bodies.begin() + 1);
    EXPECT_EQ(kept->GetLinkBody(0), nullptr);
    EXPECT_EQ(a->GetFirstJoint(), nullptr);
    Step(5);
    EXPECT_LT(a->GetPosition().y, 0.0f);

    // No bodies at all: the step still removes one-step joints.
    bodies.clear();
    joints.clear();
    OrvoPhyJointCreator::CreateSphere(1, nullptr, nullptr, OrvoVec3(0, 0, 0));
    EXPECT_EQ(world->GetJointCount(), 1);
    Step(1);
    EXPECT_EQ(world->GetJointCount(), 0);
}

}  // namespace

namespace {

TEST_F(OrvoPhyIsland, JointsWithoutRowsDoNotShiftTheOthers) {
    // The same pendulum pair with and without a motor joint that has no rows between them:
    // the joint is dropped from the island and the others keep their rows.
    auto run = [this](bool withEmpty) {
        OrvoPhyMobileBody* a = Ball(OrvoVec3(1, 0, 0));
        OrvoPhyMobileBody* b = Ball(OrvoVec3(2, 0, 0));
        if (withEmpty) {
            strOrvoRotMotorData md = {};
            Keep(OrvoPhyJointCreator::CreateUserRotMotor(0, a, b, md));
        }
        Keep(OrvoPhyJointCreator::CreateSphere(0, nullptr, a, OrvoVec3(0, 0, 0)));
        OrvoPhyJointHinge* h =
            Keep(OrvoPhyJointCreator::CreateHinge(0, a, b, OrvoVec3(1.5f, 0, 0), OrvoVec3(0, 0, 1)));
        h->SetParam(2, 0.3f);
        h->SetParam(3, -0.3f);
        if (withEmpty) {
            strOrvoRotMotorData md = {};
            Keep(OrvoPhyJointCreator::CreateUserRotMotor(0, b, nullptr, md));
        }
        b->SetLineVel(OrvoVec3(0, 0, 2));
        Step(200);
        ChainState s = Snapshot(bodies);
        TearDown();
        SetUp();
        return s;
    };
    const ChainState plain = run(false);
    const ChainState padded = run(true);
    ASSERT_EQ(plain.data.size(), padded.data.size());
    EXPECT_EQ(std::memcmp(plain.data.data(), padded.data.data(), plain.data.size() * sizeof(float)), 0);
}

}  // namespace

namespace {

// A mass whose inertia has no inverse: nothing resists turning about z.
class FlatMass : public OrvoPhyMass {
public:
    FlatMass() {
        mMass = 1.0f;
        mInertia = OrvoMat3(1, 0, 0, 0, 1, 0, 0, 0, 0);
    }
};

TEST_F(OrvoPhyBody, SmallBodiesTurnWithTheirOwnInertia) {
    // A 2 cm ball of water: its inertia's determinant is about 1.5e-16.
    const OrvoPhyMassSphere mass(1000.0f, 0.02f);
    const float inertia = mass.GetInertia()[0][0];
    OrvoPhyMobileBody* b = Ball(OrvoVec3(0, 0, 0));
    b->SetMass(mass);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b->GetInvInertia()[i][i] * inertia, 1.0f, 1e-6f) << i;
    EXPECT_EQ(b->GetInvInertia()[0][1], 0.0f);
    // A torque pulse turns it as its inertia says.
    world->SetGravity(0);
    b->AddWForceAtWPos(OrvoVec3(0, 1e-4f, 0), OrvoVec3(0.02f, 0, 0));
    b->AddWForceAtWPos(OrvoVec3(0, -1e-4f, 0), OrvoVec3(-0.02f, 0, 0));
    world->StepRun(0.01f);
    EXPECT_NEAR(b->GetRotVel().z, 0.01f * 4e-6f / inertia, 1e-3f * 0.01f * 4e-6f / inertia);
    EXPECT_EQ(CountReports("Inertia"), 0u);

    // A tensor that really has no inverse is reported; the inverse stays as it was.
    const OrvoMat3 before = b->GetInvInertia();
    b->SetMass(FlatMass());
    EXPECT_EQ(CountReports("Inertia Can't Be Inverted!"), 1u);
    EXPECT_EQ(b->GetInvInertia(), before);
    EXPECT_FLOAT_EQ(b->GetMass().GetMass(), 1.0f);
}

TEST_F(OrvoPhyBody, MassesThatAreNotPositiveAndFiniteAreRefused) {
    const float nan = std::nanf(""), inf = HUGE_VALF;
    OrvoPhyMobileBody* b = Ball(OrvoVec3(0, 0, 0), 2.0f);
    OrvoPhyMass bad[5];
    const float values[5] = {-2.0f, 0.0f, nan, inf, -inf};
    for (int i = 0; i < 5; ++i) {
        bad[i] = OrvoPhyMassSphere(1.0f, 0.25f);
        bad[i].AdjustMass(1.0f);
    }
    bad[0] = OrvoPhyMassSphere(-1.0f, 0.25f);  // negative density
    bad[1] = OrvoPhyMass();
    bad[2] = OrvoPhyMassSphere(nan, 0.25f);
    bad[3] = OrvoPhyMassSphere(inf, 0.25f);
    bad[4] = OrvoPhyMassSphere(1.0f, -inf);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(values[i]);
        b->SetMass(bad[i]);
        EXPECT_FLOAT_EQ(b->GetMass().GetMass(), 2.0f);
        EXPECT_FLOAT_EQ(b->GetInvMass(), 0.5f);
        b->AddMass(bad[i]);
        EXPECT_FLOAT_EQ(b->GetMass().GetMass(), 2.0f);
    }
    EXPECT_EQ(CountReports("Mass Must Be Positive!"), 10u);

    // A shape of negative size has a negative mass: it stays attached and adds nothing.
    OrvoSharedPtr<OrvoPhyBaseGeom> inverted = OrvoPhyGeomCreator::CreateSphere(-0.5f, 1.0f);
    EXPECT_TRUE(b->AddGeomObj(inverted));
    EXPECT_FLOAT_EQ(b->GetMass().GetMass(), 2.0f);
    EXPECT_EQ(CountReports("Mass Must Be Positive!"), 11u);

    // And it falls down, not up.
    Step(10);
    EXPECT_LT(b->GetPosition().y, 0.0f);
}

TEST_F(OrvoPhyBody, PositionsOrientationsAndVelocitiesMustBeFinite) {
    const float nan = std::nanf(""), inf = HUGE_VALF;
    OrvoPhyMobileBody* b = Ball(OrvoVec3(1, 2, 3));
    b->SetLineVel(OrvoVec3(0, 1, 0));
    b->SetRotVel(OrvoVec3(0, 0, 1));
    const OrvoMat3 turn(0, 1, 0, -1, 0, 0, 0, 0, 1);
    b->SetRotation(turn);
    const OrvoVec3 bad[3] = {OrvoVec3(nan, 0, 0), OrvoVec3(0, inf, 0), OrvoVec3(0, 0, -inf)};
    for (const OrvoVec3& v : bad) {
        b->SetPosition(v);
        b->SetLineVel(v);
        b->SetRotVel(v);
        b->SetRotation(OrvoMat3(v.x, v.y, v.z, 0, 1, 0, 0, 0, 1));
        b->SetQuaternion(OrvoQuat(v.x, v.y, v.z, 1));
    }
    EXPECT_EQ(b->GetPosition(), OrvoVec3(1, 2, 3));
    EXPECT_EQ(b->GetLineVel(), OrvoVec3(0, 1, 0));
    EXPECT_EQ(b->GetRotVel(), OrvoVec3(0, 0, 1));
    EXPECT_EQ(b->GetRotation(), turn);
    EXPECT_EQ(CountReports("Position Is Not Finite!"), 3u);
    EXPECT_EQ(CountReports("Velocity Is Not Finite!"), 6u);
    EXPECT_EQ(CountReports("Rotation Is Not Finite!"), 6u);
}

}  // namespace
