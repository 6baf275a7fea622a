/*
 * Steps whole scenes and checks their outcome down to the bit. One test builds a scene of many
 * joint kinds, runs collision and stepping in turn, and compares a hash of the final body state
 * with a stored value; the other passes step sizes that are not finite and expects nothing to
 * move. Since the hash covers exact bits in creation order, the numbers and the order of calls in
 * the scene are part of the expected result.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "OrvoPhyTestScene.h"
#include "Physics/OrvoPhySpace.h"
#include "support/TempFolder.h"

namespace {

// Mixes in one byte at a time, xor first and multiply second, with unsigned wraparound. Passing
// the previous result as h chains several blocks, so the order of the blocks matters.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

class OrvoPhyWorldStep : public PhyScene {
protected:
    void SetUp() override {
        PhyScene::SetUp();
        OrvoPhy_SetDiagnosticFolder(m_folder.Path().c_str());
    }
    void TearDown() override {
        PhyScene::TearDown();
        OrvoPhy_SetDiagnosticFolder(nullptr);
    }

    // The final transforms and velocities of every body, bit for bit.
    uint64_t TransformHash() const {
        uint64_t h = 1469598103934665603ull;
        for (const auto& b : bodies) {
            const OrvoQuat& q = b->GetQuaternion();
            // Thirteen floats leave no padding in the array, so the hash reads only defined bytes.
            // Comparing bits is stricter than comparing values: 0.0 and -0.0 hash differently.
            const float values[13] = {b->GetPosition().x,
                                      b->GetPosition().y,
                                      b->GetPosition().z,
                                      q.x,
                                      q.y,
                                      q.z,
                                      q.w,
                                      b->GetLineVel().x,
                                      b->GetLineVel().y,
                                      b->GetLineVel().z,
                                      b->GetRotVel().x,
                                      b->GetRotVel().y,
                                      b->GetRotVel().z};
            h = Fnv(h, values, sizeof values);
        }
        return h;
    }

    // A small scene of every joint kind, a free spinning body and shapes paired by a space
    // each step: hinge chain with stops, a ball chain, slider, universal, hinge-2 with motor,
    // fixed pair and a rotational motor.
    void BuildScene(OrvoPhySimpleSpace& space) {
        OrvoPhyMobileBody* prev = nullptr;
        for (int i = 0; i < 4; ++i) {
            // Each hinge sits at x = i, the left face of a box of length 1 centred at i + 0.5. On
            // the first pass prev is null, so that hinge has a single body. The masses rise from 1
            // to 1.75.
            OrvoPhyMobileBody* b =
                Box(OrvoVec3(float(i) + 0.5f, 4, 0), 1, 0.3f, 0.3f, 1.0f + 0.25f * float(i));
            OrvoPhyJointHinge* h = Keep(
                OrvoPhyJointCreator::CreateHinge(0, prev, b, OrvoVec3(float(i), 4, 0), OrvoVec3(0, 0, 1)));
            h->SetParam(2, 0.25f);
            h->SetParam(3, -0.25f);
            prev = b;
        }
        // The z part of this velocity lies along the hinge axes, so the joints have to resist it.
        prev->SetLineVel(OrvoVec3(0, 0.5f, 1));
        // Without the reset the ball chain would hang from the last hinged box.
        prev = nullptr;
        for (int i = 0; i < 3; ++i) {
            OrvoPhyMobileBody* b = Ball(OrvoVec3(float(i + 1), 4, 3), 1.0f, 0.3f);
            Keep(OrvoPhyJointCreator::CreateSphere(0, prev, b, OrvoVec3(float(i) + 0.5f, 4, 3)));
            prev = b;
        }
        prev->SetLineVel(OrvoVec3(0, 0, 1.5f));

        OrvoPhyMobileBody* a = Box(OrvoVec3(-4, 2, 0), 1, 1, 1, 2);
        OrvoPhyMobileBody* s = Box(OrvoVec3(-3, 3, 0), 1, 1, 1);
        // The axis is the unit vector along the offset (1,1,0) from a to s.
        OrvoPhyJointSlide* slide =
            Keep(OrvoPhyJointCreator::CreateSlide(0, a, s, OrvoVec3(0.70710677f, 0.70710677f, 0)));
        slide->SetParam(3, -1.5f);
        s->SetRotVel(OrvoVec3(0, 0, 1));
        Keep(OrvoPhyJointCreator::CreateSphere(0, nullptr, a, OrvoVec3(-4, 2.5f, 0)));

        OrvoPhyMobileBody* arm = Box(OrvoVec3(-8, -1, 0), 0.2f, 2, 0.2f);
        // The anchor is the top end of the arm, whose centre is at y = -1 and whose length is 2.
        // The two axes are perpendicular.
        strOrvoPntAxis2Data u = {OrvoVec3(-8, 0, 0), OrvoVec3(1, 0, 0), OrvoVec3(0, 0, 1)};
        Keep(OrvoPhyJointCreator::CreateUniversal(0, nullptr, arm, u));
        arm->SetLineVel(OrvoVec3(1, 0, 0.5f));

        OrvoPhyMobileBody* carrier = Box(OrvoVec3(10, 0, 0), 1, 1, 1, 5);
        OrvoPhyMobileBody* wheel = Ball(OrvoVec3(11, 0, 0), 1, 0.5f);
        strOrvoPntAxis2Data w = {OrvoVec3(11, 0, 0), OrvoVec3(0, 1, 0), OrvoVec3(1, 0, 0)};
        OrvoPhyJointHinge2* h2 = Keep(OrvoPhyJointCreator::CreateHinge2(0, carrier, wheel, w));
        h2->SetParam(0x1000, 3.0f);
        h2->SetParam(0x1001, 20.0f);
        // Pinned at its own centre, the carrier can turn but not travel.
        Keep(OrvoPhyJointCreator::CreateSphere(0, carrier, nullptr, OrvoVec3(10, 0, 0)));

        OrvoPhyMobileBody* f1 = Box(OrvoVec3(0, -3, 6), 1, 1, 1);
        OrvoPhyMobileBody* f2 = Box(OrvoVec3(1, -3, 6), 1, 1, 1);
        Keep(OrvoPhyJointCreator::CreateFixed(0, f1, f2));
        f1->SetRotVel(OrvoVec3(0.2f, 0.4f, 0));

        OrvoPhyMobileBody* top = Box(OrvoVec3(20, 0, 0), 1, 1, 1);
        strOrvoRotMotorData md = {};
        md.num = 1;
        md.count = 1;
        md.axis[0] = OrvoVec3(0, 1, 0);
        OrvoPhyJointRotMotor* rm = Keep(OrvoPhyJointCreator::CreateUserRotMotor(0, top, nullptr, md));
        rm->SetParam(0, 1.5f);
        rm->SetParam(1, 50.0f);

        // A free body tumbling about all three axes (the gyroscopic term), with shapes that
        // the space pairs against the ground and against the wheel's shape.
        OrvoPhyMobileBody* spinner = Box(OrvoVec3(6, 1, -5), 1, 2, 0.5f);
        spinner->SetRotVel(OrvoVec3(0.3f, 1.0f, -0.2f));
        OrvoSharedPtr<OrvoPhyBaseGeom> shape = OrvoPhyGeomCreator::CreateBox(1, 2, 0.5f, 0);
        // The qualified name calls the base class version directly, without virtual dispatch.
        spinner->OrvoPhyBaseBody::AddGeomObj(shape);
        OrvoSharedPtr<OrvoPhyBaseGeom> ball = OrvoPhyGeomCreator::CreateSphere(0.5f, 0);
        wheel->OrvoPhyBaseBody::AddGeomObj(ball);
        m_ground.reset(new OrvoPhyFixityBody());
        OrvoSharedPtr<OrvoPhyBaseGeom> floor =
            OrvoPhyGeomCreator::CreatePlane(OrvoVec3(0, 1, 0), OrvoVec3(0, 0, 0));
        m_ground->AddGeomObj(floor);
        m_ground->UpdatePos();
        space.add(m_ground.get());
        space.add(spinner);
        // The wheel's centre starts at y = 0, on the ground plane, so its shape overlaps the
        // ground from the first step.
        space.add(wheel);
    }

    std::unique_ptr<OrvoPhyFixityBody> m_ground;
    orvotest::TempFolder m_folder;
};

TEST_F(OrvoPhyWorldStep, FinalTransformsMatchTheGoldenHash) {
    OrvoPhySimpleSpace space(world.get());
    BuildScene(space);
    for (int i = 0; i < 240; ++i) {
        // Collision runs before every step so that the step works on pairs found at the current
        // positions. The 240 steps cover four seconds.
        world->CollideProc();
        world->StepRun(1.0f / 60.0f);
    }
    EXPECT_EQ(TransformHash(), 0x762fe9081ab985ebull);
    EXPECT_TRUE(reports.Boxes().empty());
    // The space was given raw pointers, so it is emptied before the ground body is destroyed.
    space.clean();
    m_ground.reset();
}

}  // namespace

namespace {

TEST_F(OrvoPhyWorldStep, StepSizesThatAreNotFiniteAreRefused) {
    OrvoPhyMobileBody* a = Ball(OrvoVec3(0, 0, 0));
    OrvoPhyMobileBody* b = Ball(OrvoVec3(1, 0, 0));
    a->SetLineVel(OrvoVec3(1, 0, 0));
    Keep(OrvoPhyJointCreator::CreateSphere(0, a, b, OrvoVec3(0.5f, 0, 0)));
    Step(3);
    // Taken after ordinary steps, so the body is already moving and an unwanted update would show
    // in either value.
    const OrvoVec3 at = a->GetPosition(), moving = a->GetLineVel();
    for (float dt : {HUGE_VALF, -HUGE_VALF, std::nanf("")}) {
        // Not passed to Keep, because the world removes this joint itself and the fixture would
        // delete it a second time. The joint made with 0 above stays, which is why one joint is
        // left after each refused step.
        OrvoPhyJointCreator::CreateSphere(1, a, b, OrvoVec3(0.5f, 0, 0));  // lives one step
        world->StepRun(dt);
        EXPECT_EQ(world->GetJointCount(), 1);  // the one-step joint still goes
    }
    EXPECT_EQ(a->GetPosition(), at);
    EXPECT_EQ(a->GetLineVel(), moving);
    // One report for each of the two infinities and the NaN.
    EXPECT_EQ(CountReports("Step Size Is Not Finite!"), 3u);
    // An ordinary step afterwards shows that the refused ones left the world usable.
    Step(1);
    EXPECT_TRUE(std::isfinite(a->GetPosition().x));
    EXPECT_NE(a->GetPosition(), at);
}

}  // namespace
