// The world's step: analytic cases, islands, the solver's limits and repeatability.

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "PhysicsEx/StandardCollide/OrvoPhyStdCol.h"
#include "engine/core/PhysicsEx/PhyExFixture.h"

namespace phyex {
namespace {

// Folds n bytes into the running hash h and returns it, so calls can be chained over many buffers.
// The product wraps modulo 2^64, which is defined for unsigned types, and n of zero returns h
// unchanged.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// A ball joint holding a point of its object (given in the object's frame) at a world point.
class AnchorJoint : public OrvoPhyJoint {
public:
    AnchorJoint(const OrvoVec3& local, const OrvoVec3& world) : m_vLocal(local), m_vWorld(world) {}
    void GetInfo1(JointInfo1* info) override {
        // One row for each world axis. GetInfo2 has to fill exactly this many.
        info->m = 3;
        info->nub = 3;
    }
    void GetInfo2(JointInfo2* info) override {
        const OrvoPhyObject* o = GetLinkObject(0);
        const OrvoMat3& R = o->GetRotation();
        OrvoVec3 r;
        // Turns the local anchor into a world offset r from the object's position. The rows of R
        // are the object's axes in the world, so the sum runs over rows, not columns.
        for (int j = 0; j < 3; ++j) r[j] = m_vLocal.x * R[0][j] + m_vLocal.y * R[1][j] + m_vLocal.z * R[2][j];
        const OrvoVec3 p = o->GetPosition();
        for (int k = 0; k < 3; ++k) {
            OrvoVec3 e(0, 0, 0);
            e[k] = 1.0f;
            // Each row says that the anchor's velocity along e is given by the linear and the
            // angular velocity together. The angular part is r x e: with r = (0, 1, 0) and e along
            // x it is (0, 0, -1), since a positive spin about z carries the point above the centre
            // towards -x. Rows lie rowSkip entries apart, not next to each other.
            info->linear1[k * info->rowSkip] = e;
            info->angular1[k * info->rowSkip] =
                OrvoVec3(r.y * e.z - r.z * e.y, r.z * e.x - r.x * e.z, r.x * e.y - r.y * e.x);
            // Asks for the velocity that closes a share erp of the position error in one step.
            // With erp 0.2, invStep 100 and an anchor 0.001 short of its target, the row asks for
            // 0.02.
            info->rhs[k] = info->erp * info->invStep * (m_vWorld[k] - (p[k] + r[k]));
        }
    }

private:
    OrvoVec3 m_vLocal, m_vWorld;
};

// A joint reporting a fixed row count and no rows.
class CountJoint : public OrvoPhyJoint {
public:
    // With m = 0 the joint links two objects without constraining them, and with a count that is
    // too large it exercises the world's check of what GetInfo1 reports.
    explicit CountJoint(int m) : m_nRows(m) {}
    void GetInfo1(JointInfo1* info) override {
        info->m = m_nRows;
        info->nub = 0;
    }
    void GetInfo2(JointInfo2*) override {}

private:
    int m_nRows;
};

// Gives each test a world with a collider, gravity of 9.8 and a step of 0.01, and helpers that
// create objects and add them in one go. Tests that need a fresh world per run or per case build
// their own and borrow only m_collider.
class PhyExWorld : public PhyExTest {
protected:
    void SetUp() override {
        PhyExTest::SetUp();
        // The seed is static, so it outlives a world and carries over from one test to the next.
        // Without the reset a result would depend on which tests ran before.
        OrvoPhyWorld::SetSolverSeed(0);
        // Visits each unordered pair of the types 1 to 9 once, 45 pairs in all, and registers
        // those that have a collision function. Pairs without one yield a null handle and are left
        // out.
        for (uint32_t a = 1; a <= 9; ++a)
            for (uint32_t b = a; b <= 9; ++b) {
                OrvoSharedPtr<OrvoPhyBaseColFunc> f = OrvoPhyStdCDContainer::GetColFuncPtr(a, b);
                if (!f.IsNull()) m_collider.RegisterColFunc(f);
            }
        m_world.SetColliderPtr(&m_collider);
        m_world.SetGravity(9.8f);
        m_world.SetStepSize(0.01f);
    }

    OrvoSharedPtr<OrvoPhyMobileObj> Add(const OrvoSharedPtr<OrvoPhyBaseBody>& body, const OrvoVec3& pos) {
        OrvoSharedPtr<OrvoPhyMobileObj> o = Mobile(body, pos);
        m_world.AddObject(AsObject(o), true);
        return o;
    }
    void AddGround() {
        m_ground = Fixity(OrvoPhyPlaneSetting::CreateBody(V(0, 1, 0)), Translation(0, 0, 0), "ground");
        m_world.AddObject(AsObject(m_ground), true);
    }
    // Passes the same 0.01 that SetUp gave to SetStepSize, so n steps cover n hundredths of a
    // second.
    void Step(int n) {
        for (int i = 0; i < n; ++i) m_world.StepRun(0.01f);
    }

    // The world is given a plain pointer to the collider. The collider is declared first and is
    // therefore destroyed after the world.
    OrvoPhyStdCDProc m_collider;
    OrvoPhyWorld m_world;
    OrvoSharedPtr<OrvoPhyFixityObj> m_ground;
};

TEST_F(PhyExWorld, FreeFall) {
    OrvoSharedPtr<OrvoPhyMobileObj> ball = Add(OrvoPhySphereSetting::CreateBody(0.5f, 1), V(0, 100, 0));
    const int n = 100;
    Step(n);
    const float h = 0.01f, g = 9.8f;
    // Velocities first, then positions: y = y0 - g h^2 n (n + 1) / 2.
    EXPECT_NEAR(ball->GetLinVel().y, -g * h * n, 1e-4f);
    // The tolerance is tight enough to tell the integration order. The sum gives a drop of 9.8 *
    // 0.0001 * 5050 = 4.949, where moving before accelerating would give 4.851 and the continuous
    // formula 4.9.
    EXPECT_NEAR(ball->GetPosition().y, 100.0f - g * h * h * n * (n + 1) / 2.0f, 1e-3f);
    // Exact, because nothing acts along x and not even a rounding error may creep in.
    EXPECT_EQ(ball->GetPosition().x, 0.0f);
    EXPECT_TRUE(m_world.GetTempJointList().empty());
}

TEST_F(PhyExWorld, ABoxComesToRestOnTheGround) {
    AddGround();
    // The lower face starts 0.1 above the plane, so the box has to fall, strike and settle within
    // the 300 steps, which are three seconds.
    OrvoSharedPtr<OrvoPhyMobileObj> box = Add(OrvoPhyBoxSetting::CreateBody(1, 1, 1, 1), V(0, 0.6f, 0));
    Step(300);
    EXPECT_NEAR(box->GetPosition().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->GetLinVel().y, 0.0f, 0.05f);
    EXPECT_NEAR(box->GetPosition().x, 0.0f, 1e-3f);
    // The y component of the box's own up axis is the cosine of its tilt. A tolerance of 1e-3
    // allows about 2.6 degrees and leaves a turn about the vertical unchecked.
    EXPECT_NEAR(box->GetRotation()[1].y, 1.0f, 1e-3f);
    EXPECT_TRUE(m_world.GetTempJointList().empty());
    EXPECT_EQ(box->GetJointNodeHead(), nullptr);  // contact joints live one step
    // A box at rest should cause no report, so each one that did appear becomes a failure that
    // shows its text.
    for (const auto& b : reports.Boxes()) ADD_FAILURE() << b.text;
}

TEST_F(PhyExWorld, AStackOfBoxesStands) {
    AddGround();
    OrvoSharedPtr<OrvoPhyMobileObj> boxes[3];
    for (int i = 0; i < 3; ++i)
        boxes[i] = Add(OrvoPhyBoxSetting::CreateBody(1, 1, 1, 1), V(0, 0.5f + float(i) * 1.0f, 0));
    // The boxes start exactly touching, with centres at 0.5, 1.5 and 2.5. Four seconds give a slow
    // sideways creep or a sinking stack time to show. The height tolerance is wider than the
    // others because the upper boxes inherit the penetration of the contacts below them.
    Step(400);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(boxes[i]->GetPosition().y, 0.5f + float(i), 0.06f) << i;
        EXPECT_NEAR(boxes[i]->GetPosition().x, 0.0f, 0.01f) << i;
        EXPECT_NEAR(boxes[i]->GetPosition().z, 0.0f, 0.01f) << i;
    }
}

TEST_F(PhyExWorld, APendulumSwingsWithItsPeriod) {
    const float L = 1.0f, angle = 0.1f;
    OrvoSharedPtr<OrvoPhyMobileObj> bob =
        Add(OrvoPhySphereSetting::CreateBody(0.05f, 1000), V(L * std::sin(angle), -L * std::cos(angle), 0));
    // The local anchor is the bob's start position negated, so the anchor falls on the world
    // origin at the start and the first step has no position error to correct.
    OrvoSharedPtr<OrvoPhyJoint> rod(
        new AnchorJoint(V(-L * std::sin(angle), L * std::cos(angle), 0), V(0, 0, 0)));
    // The null second object ties the bob to the world itself.
    rod->LinkObject(bob.Get(), nullptr);
    m_world.AddConstJoint(rod, true);
    // The small-angle formula gives about 2.007 s, so half a period is 100 steps. The bob's radius
    // of 0.05 adds only about a thousandth of L * L to its inertia per mass, which the tolerance
    // swallows.
    const float period = 2.0f * 3.1415927f * std::sqrt(L / 9.8f);
    const int half = int(period / 2.0f / 0.01f + 0.5f);
    float minX = 1.0f;
    // Ten steps beyond the half period make sure that the turning point lies inside the loop, as
    // minX keeps only the extreme.
    for (int i = 0; i < half + 10; ++i) {
        Step(1);
        const OrvoVec3 p = bob->GetPosition();
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), L, 0.01f);
        minX = std::min(minX, p.x);
    }
    // Half a period later the bob is on the other side, as far out as it started.
    EXPECT_NEAR(minX, -L * std::sin(angle), 0.01f);
    // A constant joint keeps its link over all the steps, unlike the contact joints.
    EXPECT_EQ(rod->GetLinkObject(0), bob.Get());
}

TEST_F(PhyExWorld, RepeatsBitForBit) {
    // Builds the whole scene anew, runs it for two seconds and returns a hash of the final state.
    // Only the collider is shared between the runs, so a difference must come from state left in
    // it, from statics or from an order that is not fixed.
    auto run = [this]() {
        // The first run leaves the static seed advanced, so the second has to put it back before
        // it steps.
        OrvoPhyWorld::SetSolverSeed(0);
        OrvoPhyWorld world;
        world.SetColliderPtr(&m_collider);
        world.SetGravity(9.8f);
        world.SetStepSize(0.01f);
        OrvoSharedPtr<OrvoPhyFixityObj> ground =
            Fixity(OrvoPhyPlaneSetting::CreateBody(V(0, 1, 0)), Translation(0, 0, 0), "ground");
        world.AddObject(AsObject(ground), true);
        std::vector<OrvoSharedPtr<OrvoPhyMobileObj>> objs;
        for (int i = 0; i < 4; ++i) {
            objs.push_back(
                Mobile(OrvoPhyBoxSetting::CreateBody(1, 0.5f, 1, 1), V(0.1f * float(i), 0.3f + float(i), 0)));
            objs.back()->SetRotVel(V(0.2f, 0.1f * float(i), 0));
        }
        objs.push_back(Mobile(OrvoPhySphereSetting::CreateBody(0.3f, 1), V(2, 1, 0)));
        objs.back()->SetLinVel(V(-1, 0, 0.5f));
        objs.push_back(Mobile(OrvoPhyCapSetting::CreateBodyAxisX(0.2f, 1, 1), V(-2, 0.5f, 0)));
        for (auto& o : objs) world.AddObject(AsObject(o), true);
        for (int i = 0; i < 200; ++i) world.StepRun(0.01f);
        uint64_t h = 1469598103934665603ull;
        for (auto& o : objs) {
            const OrvoQuat& q = o->GetQuaternion();
            const OrvoVec3 p = o->GetPosition(), v = o->GetLinVel(), w = o->GetRotVel();
            EXPECT_TRUE(p.y > 0.0f && p.y < 5.0f) << p.y;  // settled on the ground, not thrown
            // Copying the components into one packed array keeps padding and unused fields out of
            // the hash. Bytes are compared, so even 0.0 and -0.0 count as different.
            const float values[13] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z};
            h = Fnv(h, values, sizeof values);
        }
        return h;
    };
    const uint64_t first = run();
    // Equality of the two runs shows repeatability within one process. The constant on the next
    // line also pins the result across builds, so a change to the arithmetic, the row order or the
    // seed handling shows up there even if both runs still agree.
    EXPECT_EQ(run(), first);
    EXPECT_EQ(first, 0x79d4d2827e19f1fcull) << std::hex << first;
}

// A pile of boxes on the ground, stepped at 60 Hz: the transforms of every frame fold into one
// hash, which must be the same in every build (and so on every peer of a match).
TEST_F(PhyExWorld, APileStepsToItsGoldenHash) {
    OrvoPhyWorld::SetSolverSeed(0);
    OrvoPhyWorld world;
    world.SetColliderPtr(&m_collider);
    world.SetGravity(9.8f);
    world.SetStepSize(1.0f / 60.0f);
    OrvoSharedPtr<OrvoPhyFixityObj> ground =
        Fixity(OrvoPhyPlaneSetting::CreateBody(V(0, 1, 0)), Translation(0, 0, 0), "ground");
    world.AddObject(AsObject(ground), true);
    std::vector<OrvoSharedPtr<OrvoPhyMobileObj>> boxes;
    for (int i = 0; i < 36; ++i) {
        // Four layers of three by three. Box 13 has layer 1 and cell 4, which puts it at (1.07,
        // 1.501, 1.04): a gap of 0.05 to its neighbours in the layer and of 0.001 to the layer
        // below.
        const int layer = i / 9, cell = i % 9;
        // Slightly off the grid, so that the boxes lean on each other and turn.
        const OrvoVec3 at(1.05f * float(cell % 3) + 0.02f * float(layer), 0.5f + 1.001f * float(layer),
                          1.05f * float(cell / 3) - 0.01f * float(layer));
        boxes.push_back(Mobile(OrvoPhyBoxSetting::CreateBody(1, 1, 1, 1), at));
        world.AddObject(AsObject(boxes.back()), true);
    }
    uint64_t h = 1469598103934665603ull;
    for (int frame = 0; frame < 120; ++frame) {
        world.StepRun(1.0f / 60.0f);
        // Hashes every frame and not just the last, so two runs that part and meet again still
        // differ. The boxes are visited in the order they were created, which is part of the
        // expected value.
        for (const auto& b : boxes) h = Fnv(h, b->GetMatrix().ToFloatPtr(), 16 * sizeof(float));
    }
    // The hash alone cannot tell a sound pile from one that sinks. A unit box lying on the ground
    // has its centre at 0.5, so 0.3 catches any that went through.
    for (const auto& b : boxes) EXPECT_GT(b->GetPosition().y, 0.3f);
    EXPECT_EQ(h, 0x3a40a0c62c869648ull) << std::hex << h;
}

TEST_F(PhyExWorld, ContactsThatAreNotFiniteAreDropped) {
    // A ground whose normal is not a number gives contacts that are not either.
    m_ground =
        Fixity(OrvoPhyPlaneSetting::CreateBody(V(std::nanf(""), 1, 0)), Translation(0, 0, 0), "ground");
    m_world.AddObject(AsObject(m_ground), true);
    // The ball overlaps the plane by 0.1 from the start, so each of the three steps yields one
    // contact to drop.
    OrvoSharedPtr<OrvoPhyMobileObj> ball = Add(OrvoPhySphereSetting::CreateBody(0.5f, 1), V(0, 0.4f, 0));
    Step(3);
    EXPECT_EQ(m_world.GetDroppedContactNum(), 3);
    // Reported once while it recurs step after step.
    EXPECT_EQ(CountReports("is dropped"), 1u);
    EXPECT_TRUE(m_world.GetTempJointList().empty());
    // The ball must not take over the bad normal. It goes on as if there were no ground.
    EXPECT_TRUE(std::isfinite(ball->GetPosition().y));
}

// An object that cannot be simulated (a mass that is zero, negative or not a number, a state that
// is not finite) is frozen with one report, and what rests on it or falls onto it keeps stepping.
TEST_F(PhyExWorld, UnsoundObjectsAreFrozenAndSpareTheirNeighbours) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float density;
        OrvoVec3 velocity, spin, force, position;
        size_t reports;  // all reports of the case
    };
    // A sphere of radius 0.5 at height 1.5 just touches the top of the unit box centred at 0.5, so
    // the unsound object is a neighbour from the first step.
    const OrvoVec3 zero(0, 0, 0), above(0, 1.5f, 0);
    const Case cases[] = {
        {"mass zero", 0.0f, zero, zero, zero, above, 1},
        {"mass negative", -1.0f, zero, zero, zero, above, 2},  // the body is refused, the empty object frozen
        {"mass not a number", nan, zero, zero, zero, above, 2},
        {"velocity not a number", 1.0f, V(nan, 0, 0), zero, zero, above, 1},
        {"spin infinite", 1.0f, zero, V(0, inf, 0), zero, above, 1},
        {"force infinite", 1.0f, zero, zero, V(0, -inf, 0), above, 1},
        {"position not a number", 1.0f, zero, zero, zero, V(nan, 1.5f, 0), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected counts are per case, so earlier reports must go. The new world below
        // likewise starts with no frozen object and no dropped contact.
        reports.Clear();
        OrvoPhyWorld world;
        world.SetColliderPtr(&m_collider);
        world.SetGravity(9.8f);
        world.SetStepSize(0.01f);
        OrvoSharedPtr<OrvoPhyFixityObj> ground =
            Fixity(OrvoPhyPlaneSetting::CreateBody(V(0, 1, 0)), Translation(0, 0, 0), "ground");
        world.AddObject(AsObject(ground), true);
        OrvoSharedPtr<OrvoPhyMobileObj> box =
            Mobile(OrvoPhyBoxSetting::CreateBody(1, 1, 1, 1), V(0, 0.5f, 0));
        world.AddObject(AsObject(box), true);
        OrvoSharedPtr<OrvoPhyMobileObj> bad =
            Mobile(OrvoPhySphereSetting::CreateBody(0.5f, c.density), c.position, "bad");
        bad->SetLinVel(c.velocity);
        bad->SetRotVel(c.spin);
        bad->SetForce(c.force);
        world.AddObject(AsObject(bad), true);
        // A ball falling onto the frozen one from beside it.
        OrvoSharedPtr<OrvoPhyMobileObj> ball =
            Mobile(OrvoPhySphereSetting::CreateBody(0.3f, 1), V(0.5f, 2.5f, 0));
        world.AddObject(AsObject(ball), true);
        for (int i = 0; i < 150; ++i) world.StepRun(0.01f);

        EXPECT_TRUE(bad->IsFrozen());
        EXPECT_EQ(CountReports("is frozen"), 1u);
        EXPECT_EQ(reports.Boxes().size(), c.reports);
        // Freezing also clears the velocity, so a value that is not finite cannot linger in the
        // object.
        EXPECT_EQ(bad->GetLinVel(), zero);
        // A position that is not a number compares unequal even to itself, so the check that the
        // object stayed put makes sense only for the other cases.
        if (std::isfinite(c.position.x)) {
            EXPECT_EQ(bad->GetPosition(), c.position);
        }
        EXPECT_NEAR(box->GetPosition().y, 0.5f, 0.02f);
        const OrvoVec3 p = ball->GetPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, 2.5f);
        // Nothing had to be dropped, which shows that the frozen object produced no bad contacts
        // in the first place, instead of their being filtered out later.
        EXPECT_EQ(world.GetDroppedContactNum(), 0);
    }
}

// Hundreds of spheres in one point touch pairwise: the step takes its most contact points and
// no more, and what recurs in every pair and every step is reported once.
TEST_F(PhyExWorld, APileInOnePointCostsABoundedStep) {
    std::vector<OrvoSharedPtr<OrvoPhyMobileObj>> balls;
    // 300 balls make 300 * 299 / 2 = 44850 touching pairs, far more than the step may take.
    for (int i = 0; i < 300; ++i) balls.push_back(Add(OrvoPhySphereSetting::CreateBody(0.5f, 1), V(0, 5, 0)));
    EXPECT_EQ(m_world.GetMaxContactNum(), OrvoPhyWorld::kDefaultMaxContacts);
    Step(2);
    EXPECT_EQ(m_world.GetStepContactNum(), OrvoPhyWorld::kDefaultMaxContacts);
    EXPECT_EQ(CountReports("most contact points"), 1u);
    EXPECT_EQ(CountReports("superposition"), 1u);
    EXPECT_TRUE(m_world.GetTempJointList().empty());
    for (const auto& b : balls) EXPECT_TRUE(std::isfinite(b->GetPosition().y));

    // A smaller bound holds as well; a bound that is not positive is refused.
    m_world.SetMaxContactNum(100);
    // The refused zero must leave the bound of 100 in force, which the count after the next step
    // proves.
    m_world.SetMaxContactNum(0);
    EXPECT_EQ(CountReports("must be positive"), 1u);
    Step(1);
    EXPECT_EQ(m_world.GetStepContactNum(), 100);
    // Apart again, the pile takes no contacts, and the next time it meets reports again.
    for (size_t i = 0; i < balls.size(); ++i) balls[i]->SetPosition(V(2.0f * float(i), 5, 0));
    for (auto& b : balls) b->EndAddBody();
    Step(1);
    EXPECT_EQ(m_world.GetStepContactNum(), 0);
    for (auto& b : balls) {
        b->SetPosition(V(0, 5, 0));
        b->EndAddBody();
    }
    Step(1);
    // One report from the first pile and one from this one. The step at the bound of 100 added
    // none, because the overflow was still recurring. Only the step without contacts in between
    // makes it new again.
    EXPECT_EQ(CountReports("most contact points"), 2u);
}

TEST_F(PhyExWorld, IslandsReachObjectsThroughJoints) {
    // Two objects joined by a constant joint; only the first is listed. The second is
    // stepped with the first one's island while its tag is fresh.
    OrvoSharedPtr<OrvoPhyMobileObj> a = Add(OrvoPhySphereSetting::CreateBody(0.5f, 1), V(0, 10, 0));
    OrvoSharedPtr<OrvoPhyMobileObj> b = Mobile(OrvoPhySphereSetting::CreateBody(0.5f, 1), V(5, 10, 0));
    std::vector<OrvoSharedPtr<OrvoPhyJoint>> joints;
    for (int i = 0; i < 5; ++i) {
        // Joints of zero rows constrain nothing, so both objects fall freely and the links serve
        // only to carry the island from the first object to the second. Five of them lead to the
        // same object.
        joints.push_back(OrvoSharedPtr<OrvoPhyJoint>(new CountJoint(0)));
        joints.back()->LinkObject(a.Get(), b.Get());
        m_world.AddConstJoint(joints.back(), true);
    }
    Step(1);
    // The second object was never added to the world, so it can only have moved by being reached
    // through a joint.
    EXPECT_LT(b->GetPosition().y, 10.0f);
    EXPECT_LT(a->GetPosition().y, 10.0f);
    EXPECT_TRUE(reports.Boxes().empty());

    // A joint asking for seven rows is reported and sits the step out.
    OrvoSharedPtr<OrvoPhyJoint> bad(new CountJoint(7));
    bad->LinkObject(a.Get(), nullptr);
    m_world.AddConstJoint(bad, true);
    Step(1);
    EXPECT_EQ(CountReports("Invalid JointInfo1 Data!"), 1u);
}

TEST_F(PhyExWorld, PairsThatAreNeverTested) {
    // A world with no object, no collider and no gravity set must still step.
    OrvoPhyWorld empty;
    empty.StepRun(0.01f);
    // Two fixity objects overlap without contacts; without a collider nothing collides.
    AddGround();
    OrvoSharedPtr<OrvoPhyFixityObj> other =
        Fixity(OrvoPhySphereSetting::CreateBody(1, 1), Translation(0, 0, 0));
    m_world.AddObject(AsObject(other), true);
    // Adding the same object again must not list it twice. The two entries are the ground and this
    // sphere.
    m_world.AddObject(AsObject(other), true);
    EXPECT_EQ(m_world.GetObjectList().size(), 2u);
    // The ball overlaps the ground by 0.1, so a collider would find a contact here.
    OrvoSharedPtr<OrvoPhyMobileObj> ball = Add(OrvoPhySphereSetting::CreateBody(0.5f, 1), V(10, 0.4f, 0));
    m_world.SetColliderPtr(nullptr);
    Step(1);
    EXPECT_LT(ball->GetLinVel().y, 0.0f);  // gravity only
    m_world.DelObject(AsObject(other));
    EXPECT_EQ(m_world.GetObjectList().size(), 2u);
}

// The row solver as plainly written: the reference the packed solver must match bit for bit.
void PlainSorLcp(int m, int nb, float* J, const int* jb, OrvoPhyMobileObj** objects, const OrvoMat3* invI,
                 float* lambda, float* fc, float* rhs, float* lo, float* hi, const float* cfm,
                 const int* findex, int iterations, float w, uint32_t& seed) {
    // Written out as one sum from left to right, because the order of the additions decides the
    // rounding and the comparison is by bits.
    auto dot6 = [](const float* a, const float* b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] + a[4] * b[4] + a[5] * b[5];
    };
    // Starts from nine tenths of the multipliers passed in.
    for (int r = 0; r < m; ++r) lambda[r] *= 0.9f;
    const size_t rows = size_t(m);
    // hi is overwritten for friction rows during the sweeps, so the friction coefficients it holds
    // at the start are kept in hicopy.
    std::vector<float> hicopy(hi, hi + m), iMJ(rows * 12), Ad(rows);
    std::vector<int> order(rows);
    for (int r = 0; r < m; ++r)
        for (int half = 0; half < 2; ++half) {
            const int b = jb[2 * r + half];
            float* o = &iMJ[size_t(r) * 12 + 6 * half];
            const float* j = J + r * 12 + 6 * half;
            // A missing object gets zeros, which lets later sums include its half without changing
            // the result.
            if (b < 0) {
                for (int k = 0; k < 6; ++k) o[k] = 0.0f;
                continue;
            }
            for (int i = 0; i < 3; ++i) o[i] = objects[b]->GetInvMass() * j[i];
            for (int i = 0; i < 3; ++i)
                o[3 + i] = invI[b][i][0] * j[3] + invI[b][i][1] * j[4] + invI[b][i][2] * j[5];
        }
    for (int i = 0; i < nb * 6; ++i) fc[i] = 0.0f;
    // Brings fc in line with the starting multipliers. The sweeps only add differences to it, so
    // an error here would stay to the end.
    for (int r = 0; r < m; ++r)
        for (int half = 0; half < 2; ++half)
            if (jb[2 * r + half] >= 0)
                for (int k = 0; k < 6; ++k)
                    fc[jb[2 * r + half] * 6 + k] += lambda[r] * iMJ[size_t(r) * 12 + 6 * half + k];
    for (int r = 0; r < m; ++r) {
        float d = dot6(J + r * 12, &iMJ[size_t(r) * 12]);
        if (jb[2 * r + 1] >= 0) d += dot6(J + r * 12 + 6, &iMJ[size_t(r) * 12 + 6]);
        // The inverse of the row's diagonal, times the relaxation factor. With d = 1, cfm = 0.3
        // and w = 1.3 it is 1. A row without objects has d = 0, and there only cfm keeps the
        // divisor from being zero.
        Ad[size_t(r)] = w / (d + cfm[r]);
    }
    for (int r = 0; r < m; ++r) {
        // Scaling J and rhs beforehand saves a multiplication per row in each sweep. Ad must come
        // last, as it is still needed for the other two before it turns into the factor on lambda.
        // iMJ was built from the unscaled J and stays so.
        for (int k = 0; k < 12; ++k) J[r * 12 + k] *= Ad[size_t(r)];
        rhs[r] *= Ad[size_t(r)];
        Ad[size_t(r)] *= cfm[r];
    }
    // Rows without a friction index come first, then the others. The shuffle below mixes both
    // groups even before the first sweep, so this order matters only as its starting permutation,
    // but it must be the same in both solvers.
    int n = 0;
    for (int r = 0; r < m; ++r)
        if (findex[r] < 0) order[size_t(n++)] = r;
    for (int r = 0; r < m; ++r)
        if (findex[r] >= 0) order[size_t(n++)] = r;
    for (int it = 0; it < iterations; ++it) {
        // Reshuffles before sweeps 0, 8, 16 and so on, with m - 1 draws each time. Twenty sweeps
        // draw 3 * (m - 1) numbers, which is what the final seed reflects.
        if ((it & 7) == 0)
            for (int i = 1; i < m; ++i) {
                seed = seed * 1664525u + 1013904223u;
                // The upper half of the 64-bit product maps the seed to 0..i without a division.
                // For i = 3 and a seed of 2^31 it is 4 * 2^31 / 2^32 = 2.
                std::swap(order[size_t(i)], order[size_t((uint64_t(uint32_t(i + 1)) * seed) >> 32)]);
            }
        for (int e = 0; e < m; ++e) {
            const int r = order[size_t(e)], b1 = jb[2 * r], b2 = jb[2 * r + 1];
            // An index of m or more names no row, so the row keeps its own bounds although it was
            // ordered among the friction rows.
            if (findex[r] >= 0 && findex[r] < m) {
                // The bound follows the other row's present multiplier: a coefficient of 0.5 and a
                // multiplier of -4 give -2 to 2. An infinite coefficient times zero is not a
                // number; then both comparisons below fail and the value is stored without a
                // clamp.
                hi[r] = std::fabs(hicopy[size_t(r)] * lambda[findex[r]]);
                lo[r] = -hi[r];
            }
            // Both halves are read from fc before either is written below, which matters when the
            // two are the same object.
            float delta = rhs[r] - lambda[r] * Ad[size_t(r)];
            if (b1 >= 0) delta -= dot6(fc + b1 * 6, J + r * 12);
            if (b2 >= 0) delta -= dot6(fc + b2 * 6, J + r * 12 + 6);
            const float next = lambda[r] + delta;
            // When a bound is hit, delta shrinks to the change really made, so fc stays in step
            // with lambda. The lower bound is tested first and therefore wins if the bounds are
            // inverted.
            if (next < lo[r]) {
                delta = lo[r] - lambda[r];
                lambda[r] = lo[r];
            } else if (next > hi[r]) {
                delta = hi[r] - lambda[r];
                lambda[r] = hi[r];
            } else {
                lambda[r] = next;
            }
            if (b1 >= 0)
                for (int k = 0; k < 6; ++k) fc[b1 * 6 + k] += delta * iMJ[size_t(r) * 12 + k];
            if (b2 >= 0)
                for (int k = 0; k < 6; ++k) fc[b2 * 6 + k] += delta * iMJ[size_t(r) * 12 + 6 + k];
        }
    }
}

// The row solver, packed and branch-free, against the plain loop: the same multipliers, velocity
// changes, scaled rows, bounds and seed, bit for bit, over random islands with friction indices
// (valid and out of range), rows with one or no object, the same object in both halves, inverted
// bounds, warm starts and sweep counts that end inside a block of eight.
TEST_F(PhyExWorld, TheRowSolverMatchesThePlainLoopBitForBit) {
    uint32_t random = 12345;
    // A small generator of its own gives the same islands on every platform. It yields 15 bits, 0
    // to 32767, so uniform below can reach both of its ends.
    auto next = [&random]() {
        random = random * 214013u + 2531011u;
        return (random >> 16) & 0x7FFF;
    };
    auto uniform = [&next](float a, float b) { return a + (b - a) * float(next()) / 32767.0f; };
    // The solver takes plain pointers. The handles kept here keep the objects alive through all
    // the trials.
    std::vector<OrvoSharedPtr<OrvoPhyMobileObj>> keep;
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        const int nb = 1 + int(next() % 6), m = 1 + int(next() % 40);
        // Every fifth trial takes 0 to 29 sweeps, so no sweep at all is covered too. The fixed 20
        // is two blocks of eight and a half one.
        const int iterations = trial % 5 == 0 ? int(next() % 30) : 20;
        std::vector<OrvoPhyMobileObj*> objects;
        std::vector<OrvoMat3> invI(static_cast<size_t>(nb));
        for (int b = 0; b < nb; ++b) {
            keep.push_back(
                Mobile(OrvoPhyBoxSetting::CreateBody(uniform(0.5f, 2), 1, 1, uniform(0.2f, 3)), V(0, 0, 0)));
            objects.push_back(keep.back().Get());
            invI[size_t(b)] = keep.back()->GetInvInertia();
            // The box's inertia alone might leave these entries zero. A symmetric pair off the
            // diagonal makes the solver's full matrix product count.
            invI[size_t(b)][0][1] = invI[size_t(b)][1][0] = uniform(-0.1f, 0.1f);
        }
        const size_t rows = size_t(m);
        std::vector<float> J(rows * 12), lambda(rows), rhs(rows), lo(rows), hi(rows), cfm(rows);
        std::vector<int> jb(rows * 2), findex(rows);
        for (int r = 0; r < m; ++r) {
            for (int k = 0; k < 12; ++k) J[size_t(r) * 12 + k] = uniform(-2, 2);
            // Every third island has only the rows of contacts: one object or two, bounds in order.
            const bool plain = trial % 3 == 0;
            // Kind 0 has no object at all, 1 and 2 have only the first, 3 has the same object
            // twice, and the rest have two drawn at random, which may also coincide. In plain
            // islands kind 0 keeps its first object and a repeated second one is removed.
            const int kind = int(next() % 10);
            const int first = kind == 0 && !plain ? -1 : int(next() % unsigned(nb));
            int second = kind < 3 ? -1 : kind == 3 && !plain ? first : int(next() % unsigned(nb));
            if (plain && second == first) second = -1;
            jb[size_t(2 * r)] = first;
            jb[size_t(2 * r + 1)] = second;
            lambda[size_t(r)] = next() % 3 == 0 ? 0.0f : uniform(-1, 1);
            rhs[size_t(r)] = uniform(-3, 3);
            cfm[size_t(r)] = uniform(0.001f, 0.1f);
            const float inf = std::numeric_limits<float>::infinity();
            const int bounds = int(next() % 4);
            lo[size_t(r)] = bounds == 0 ? 0.0f : bounds == 1 ? -inf : -0.5f;
            // An upper bound of -1 goes with a lower one of -0.5, which is how inverted bounds
            // arise.
            hi[size_t(r)] = bounds == 3 && !plain && next() % 4 == 0 ? -1.0f : inf;
            // Drawing from m + 2 values makes m and m + 1 possible, the two that lie just out of
            // range.
            findex[size_t(r)] = !plain && next() % 4 == 0 ? int(next() % unsigned(m + 2)) : -1;
        }
        // Both solvers write into their arrays, so the reference needs copies taken before the
        // first call. jb, cfm and findex are only read and can be shared.
        std::vector<float> J2 = J, lambda2 = lambda, rhs2 = rhs, lo2 = lo, hi2 = hi, fc(size_t(nb) * 6),
                           fc2 = fc;
        uint32_t seed = uint32_t(next()) * 7919u;
        OrvoPhyWorld::SetSolverSeed(seed);
        OrvoPhyWorld::SOR_LCP(m, nb, J.data(), jb.data(), objects.data(), invI.data(), lambda.data(),
                              fc.data(), rhs.data(), lo.data(), hi.data(), cfm.data(), findex.data(),
                              iterations, 1.3f);
        PlainSorLcp(m, nb, J2.data(), jb.data(), objects.data(), invI.data(), lambda2.data(), fc2.data(),
                    rhs2.data(), lo2.data(), hi2.data(), cfm.data(), findex.data(), iterations, 1.3f, seed);
        EXPECT_EQ(OrvoPhyWorld::GetSolverSeed(), seed);
        // Comparing bytes tells 0.0 from -0.0 and lets equal patterns that are not a number match,
        // neither of which a comparison of floats does.
        EXPECT_EQ(std::memcmp(lambda.data(), lambda2.data(), sizeof(float) * size_t(m)), 0);
        EXPECT_EQ(std::memcmp(fc.data(), fc2.data(), sizeof(float) * fc.size()), 0);
        EXPECT_EQ(std::memcmp(J.data(), J2.data(), sizeof(float) * J.size()), 0);
        EXPECT_EQ(std::memcmp(rhs.data(), rhs2.data(), sizeof(float) * size_t(m)), 0);
        EXPECT_EQ(std::memcmp(lo.data(), lo2.data(), sizeof(float) * size_t(m)), 0);
        EXPECT_EQ(std::memcmp(hi.data(), hi2.data(), sizeof(float) * size_t(m)), 0);
    }
}

TEST_F(PhyExWorld, SolverSweepsAreCapped) {
    // With a matrix that is not a number the iteration cannot converge, so the call can only
    // return soon if INT_MAX sweeps are cut down.
    const float A[1] = {std::nanf("")};
    float x[1] = {0.0f};
    const float b[1] = {1.0f}, lo[1] = {-1.0f}, hi[1] = {1.0f};
    OrvoPhyWorld::SOR_LCP_Ex(1, A, x, b, lo, hi, INT_MAX, 1.3f, 1);
    // The solver works in x, so whatever the first call left there has to go.
    x[0] = 0.0f;
    const float A2[1] = {2.0f};
    OrvoPhyWorld::SOR_LCP_Ex(1, A2, x, b, lo, hi, 20, 1.0f, 1);
    // For one row the solution is b / A = 1 / 2, inside the bounds of -1 and 1.
    EXPECT_FLOAT_EQ(x[0], 0.5f);
}

TEST_F(PhyExWorld, QuickStepperHoldsAContactLikeTheRowSolver) {
    // Two equal spheres, one for each way of stepping, so that the first call cannot influence the
    // second. Both functions are called directly with one object and one joint, so the world's
    // object list plays no part.
    OrvoSharedPtr<OrvoPhyMobileObj> objs[2] = {
        Mobile(OrvoPhySphereSetting::CreateBody(0.5f, 1), V(0, 0.5f, 0)),
        Mobile(OrvoPhySphereSetting::CreateBody(0.5f, 1), V(0, 0.5f, 0))};
    float vy[2];
    for (int k = 0; k < 2; ++k) {
        strOrvoPhyContact c = {};
        c.mode = ModeSoftCfm;
        c.mu = 0.0f;
        c.softCfm = 0.0001f;
        // Depth zero leaves no penetration to correct: the contact only has to stop the fall.
        c.geom.depth = 0.0f;
        c.geom.pos = V(0, 0, 0);
        c.geom.normal = V(0, 1, 0);
        // The joint is given the address of c, which is declared before it and so outlives it in
        // each pass.
        OrvoPhyJointContact joint(&c);
        joint.LinkObject(objs[k].Get(), nullptr);
        OrvoPhyMobileObj* o = objs[k].Get();
        OrvoPhyJoint* j = &joint;
        if (k == 0)
            m_world.InternalStepIsland(&o, 1, &j, 1, 0.01f);
        else
            m_world.QuickStepper(&o, 1, &j, 1, 0.01f);
        vy[k] = o->GetLinVel().y;
    }
    // One step of gravity alone would leave -9.8 * 0.01 = -0.098, well outside the tolerance.
    EXPECT_NEAR(vy[0], 0.0f, 0.01f);
    EXPECT_NEAR(vy[1], 0.0f, 0.01f);
}

}  // namespace
}  // namespace phyex
