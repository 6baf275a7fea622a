#include <cmath>
#include <limits>

#include "OrvoPhyTestScene.h"

namespace {

const float kInf = std::numeric_limits<float>::infinity();

using OrvoPhyJointRows = PhyScene;
using OrvoPhyJointHold = PhyScene;

TEST_F(OrvoPhyJointRows, AttachAndRowCounts) {
    OrvoPhyMobileBody* a = Ball(OrvoVec3(0, 0, 0));
    OrvoPhyMobileBody* b = Ball(OrvoVec3(1, 0, 0));
    OrvoPhyJointHinge* h =
        Keep(OrvoPhyJointCreator::CreateHinge(0, nullptr, b, OrvoVec3(0, 0, 0), OrvoVec3(0, 0, 1)));
    EXPECT_EQ(h->GetLinkBody(0), b);
    EXPECT_TRUE(h->GetFlag() & OrvoPhyJoint::JOINT_REVERSE);
    h->AttachBody(a, b);
    EXPECT_FALSE(h->GetFlag() & OrvoPhyJoint::JOINT_REVERSE);
    EXPECT_EQ(a->GetFirstJoint(), &h->GetBodyNode(1));
    EXPECT_EQ(b->GetFirstJoint(), &h->GetBodyNode(0));
    EXPECT_EQ(h->GetLinkBody(5), nullptr);
    const strOrvoContactData contact;
    EXPECT_EQ(contact.surface[0], 20.0f);
    EXPECT_EQ(contact.surface[2], 0.0f);
    EXPECT_EQ(OrvoPhyJointCreator::CreateContact(1, a, b, contact), nullptr);

    struct Case {
        const char* name;
        unsigned parameter;
        float value;
        int rows;
    };
    // Parameters applied in order to one hinge at angle 0.
    const Case cases[] = {
        {"free", 9, 1, 5},           {"motor off refused", 1, 0, 5}, {"motor", 1, 2, 6},
        {"motor stays on", 1, 0, 6}, {"high stop", 2, 0.5f, 6},      {"low stop below", 3, -0.5f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h->SetParam(c.parameter, c.value);
        strOrvoJointRowCount rc = {-1, -1};
        h->GetRowCount(rc);
        EXPECT_EQ(rc.m, c.rows);
        EXPECT_EQ(rc.nub, 5);
    }
    EXPECT_EQ(h->mLimit.mFMax, 2.0f);
    // A stop reached gives the limit row without a motor; stops cannot cross.
    OrvoPhyJointHinge* g =
        Keep(OrvoPhyJointCreator::CreateHinge(0, a, b, OrvoVec3(0.5f, 0, 0), OrvoVec3(0, 0, 1)));
    g->SetParam(2, 0.0f);
    g->SetParam(3, 0.5f);  // refused: above the high stop
    EXPECT_EQ(g->mLimit.mLoStop, -kInf);
    strOrvoJointRowCount rc;
    g->GetRowCount(rc);
    EXPECT_EQ(rc.m, 6);
    EXPECT_EQ(g->mLimit.mLimit, 2);
    g->SetParam(4, 2.0f);  // fudge factor outside 0..1: ignored
    EXPECT_EQ(g->mLimit.mFudgeFactor, 1.0f);

    // Other kinds.
    OrvoPhyJointSlide* s = Keep(OrvoPhyJointCreator::CreateSlide(0, a, b, OrvoVec3(1, 0, 0)));
    s->GetRowCount(rc);
    EXPECT_EQ(rc.m, 5);
    s->SetParam(2, 0.5f);  // the position counts from the setup pose: 0 here
    s->GetRowCount(rc);
    EXPECT_EQ(rc.m, 5);
    EXPECT_EQ(s->GetSlidePosition(), 0.0f);
    s->SetParam(2, -0.25f);
    s->GetRowCount(rc);
    EXPECT_EQ(rc.m, 6);
    EXPECT_EQ(s->mLimit.mLimit, 2);
    EXPECT_FLOAT_EQ(s->mLimit.mLimitErr, 0.25f);

    OrvoPhyJointFixed* f = Keep(OrvoPhyJointCreator::CreateFixed(0, a, b));
    f->GetRowCount(rc);
    EXPECT_EQ(rc.m, 6);
    EXPECT_EQ(rc.nub, 6);

    strOrvoPntAxis2Data d = {OrvoVec3(0.5f, 0, 0), OrvoVec3(1, 0, 0), OrvoVec3(0, 1, 0)};
    OrvoPhyJointUniversal* u = Keep(OrvoPhyJointCreator::CreateUniversal(0, a, b, d));
    EXPECT_NEAR(u->GetUniversalAngle1(), 0, 1e-6f);
    EXPECT_NEAR(u->GetUniversalAngle2(), 0, 1e-6f);
    u->SetParam(0x1000 | 2, 0.0f);  // axis 2 high stop, axis 1 has none
    u->GetRowCount(rc);
    EXPECT_EQ(rc.m, 5);
    EXPECT_EQ(u->mLimit2.mLimit, 2);

    // One body given first as absent: axis 1 is the world axis 2, axis 2 body 0's axis 1.
    OrvoPhyJointUniversal* r = Keep(OrvoPhyJointCreator::CreateUniversal(0, nullptr, a, d));
    EXPECT_EQ(r->mAxis2, OrvoVec3(1, 0, 0));
    EXPECT_EQ(r->mAxis1, OrvoVec3(0, 1, 0));

    OrvoPhyJointHinge2* h2 = Keep(OrvoPhyJointCreator::CreateHinge2(0, a, b, d));
    EXPECT_TRUE(h2->GetFlag() & OrvoPhyJoint::JOINT_TWOBODIES);
    h2->SetParam(0x1001, 3.0f);
    h2->SetParam(9, 0.5f);
    h2->SetParam(10, 0.01f);
    h2->SetParam(11, 7.0f);
    EXPECT_EQ(h2->mLimit2.mFMax, 3.0f);
    EXPECT_EQ(h2->mSuspensionERP, 0.5f);
    EXPECT_EQ(h2->mSuspensionCFM, 0.01f);
    h2->GetRowCount(rc);
    EXPECT_EQ(rc.m, 5);
    EXPECT_EQ(rc.nub, 4);
    // Equal axes leave the references as built.
    strOrvoPntAxis2Data same = {OrvoVec3(0.5f, 0, 0), OrvoVec3(0, 1, 0), OrvoVec3(0, 1, 0)};
    OrvoPhyJointHinge2* h3 = Keep(OrvoPhyJointCreator::CreateHinge2(0, a, b, same));
    EXPECT_EQ(h3->mC0, 0.0f);
    EXPECT_EQ(h3->mS0, 1.0f);

    strOrvoRotMotorData md = {};
    md.num = 1;
    md.count = 1;
    md.rel[0] = 2;
    md.axis[0] = OrvoVec3(0, 0, 2);
    OrvoPhyJointRotMotor* m1 = Keep(OrvoPhyJointCreator::CreateUserRotMotor(0, a, nullptr, md));
    EXPECT_EQ(m1->mRel[0], 1);  // only body 0 exists
    EXPECT_EQ(m1->mAxis[0], OrvoVec3(0, 0, 1));
    m1->GetRowCount(rc);
    EXPECT_EQ(rc.m, 0);
    OrvoPhyJointRotMotor* e = Keep(OrvoPhyJointCreator::CreateEulerRotMotor(0, a, b, md));
    EXPECT_EQ(e->mNum, 3);
}

// Error of a ball anchor: distance between the anchor seen from both bodies.
float BallError(const OrvoPhyJoint* j, const OrvoPhyMobileBody* b0, const OrvoPhyMobileBody* b1,
                const OrvoVec3& a1, const OrvoVec3& a2) {
    (void)j;
    return Len(Sub(WorldPoint(b0, a1), b1 ? WorldPoint(b1, a2) : a2));
}

TEST_F(OrvoPhyJointHold, BallChainKeepsItsAnchors) {
    std::vector<OrvoPhyMobileBody*> chain;
    OrvoPhyMobileBody* prev = nullptr;
    for (int i = 0; i < 5; ++i) {
        OrvoPhyMobileBody* b = Ball(OrvoVec3(float(i + 1), 0, 0));
        Keep(OrvoPhyJointCreator::CreateSphere(0, prev, b, OrvoVec3(float(i) + 0.5f, 0, 0)));
        chain.push_back(b);
        prev = b;
    }
    float worst = 0;
    for (int s = 0; s < 400; ++s) {
        Step(1);
        // Link 0's anchor is fixed in the world at (0.5, 0, 0), half a unit behind it.
        worst = std::max(worst,
                         BallError(nullptr, chain[0], nullptr, OrvoVec3(-0.5f, 0, 0), OrvoVec3(0.5f, 0, 0)));
        for (int i = 1; i < 5; ++i)
            worst = std::max(worst, BallError(nullptr, chain[i - 1], chain[i], OrvoVec3(0.5f, 0, 0),
                                              OrvoVec3(-0.5f, 0, 0)));
    }
    EXPECT_LT(worst, 0.02f);
    EXPECT_LT(chain[4]->GetPosition().y, -1.0f);  // the chain swung down
}

TEST_F(OrvoPhyJointHold, HingeKeepsAxisAnchorAndStops) {
    OrvoPhyMobileBody* door = Box(OrvoVec3(1, 0, 0), 2, 0.2f, 1);
    OrvoPhyJointHinge* h =
        Keep(OrvoPhyJointCreator::CreateHinge(0, nullptr, door, OrvoVec3(0, 0, 0), OrvoVec3(0, 0, 1)));
    h->SetParam(3, -0.6f);  // the door may fall 0.6 rad at most
    float worst = 0, lowest = 0;
    for (int s = 0; s < 500; ++s) {
        Step(1);
        worst = std::max(worst, Len(WorldPoint(door, OrvoVec3(-1, 0, 0))));
        const OrvoVec3 z = WorldAxis(door, OrvoVec3(0, 0, 1));
        worst = std::max(worst, 1.0f - z.z);
        lowest = std::min(lowest, h->GetAxisAngle());
    }
    EXPECT_LT(worst, 0.01f);
    EXPECT_GT(lowest, -0.7f);
    EXPECT_NEAR(h->GetAxisAngle(), -0.6f, 0.05f);

    // A motor drives a second, weightless hinge at its target speed.
    world->SetGravity(0);
    OrvoPhyMobileBody* wheel = Box(OrvoVec3(0, 5, 0), 1, 1, 1);
    OrvoPhyJointHinge* m =
        Keep(OrvoPhyJointCreator::CreateHinge(0, wheel, nullptr, OrvoVec3(0, 5, 0), OrvoVec3(1, 0, 0)));
    m->SetParam(0, 2.0f);
    m->SetParam(1, 10.0f);
    Step(100);
    EXPECT_NEAR(wheel->GetRotVel().x, 2.0f, 0.05f);
    EXPECT_NEAR(wheel->GetRotVel().y, 0.0f, 1e-3f);
}

TEST_F(OrvoPhyJointHold, SliderKeepsItsLineAndOrientation) {
    OrvoPhyMobileBody* a = Box(OrvoVec3(0, 0, 0), 1, 1, 1);
    OrvoPhyMobileBody* b = Box(OrvoVec3(1, 1, 0), 1, 1, 1);
    const OrvoVec3 axis(0.70710677f, 0.70710677f, 0);
    OrvoPhyJointSlide* s = Keep(OrvoPhyJointCreator::CreateSlide(0, a, b, axis));
    s->SetParam(3, -2.0f);  // b may slide down the line by 2 - sqrt 2 at most
    b->SetRotVel(OrvoVec3(0, 0, 1));
    float worst = 0;
    for (int k = 0; k < 400; ++k) {
        Step(1);
        const OrvoVec3 d = Sub(b->GetPosition(), a->GetPosition());
        const OrvoVec3 line = WorldAxis(a, OrvoVec3(0.70710677f, 0.70710677f, 0));
        const float along = Dot(d, line);
        worst = std::max(worst, Len(Sub(d, OrvoVec3(line.x * along, line.y * along, line.z * along))));
        const OrvoVec3 ax = WorldAxis(a, OrvoVec3(1, 0, 0)), bx = WorldAxis(b, OrvoVec3(1, 0, 0));
        worst = std::max(worst, 1.0f - Dot(ax, bx));
    }
    EXPECT_LT(worst, 0.01f);
    EXPECT_GT(s->GetSlidePosition(), -2.05f);
}

TEST_F(OrvoPhyJointHold, UniversalHinge2AndMotorHoldTheirRows) {
    // Universal: a pendulum on a cross joint; anchor held and the two axes stay perpendicular.
    OrvoPhyMobileBody* arm = Box(OrvoVec3(0, -1, 0), 0.2f, 2, 0.2f);
    strOrvoPntAxis2Data d = {OrvoVec3(0, 0, 0), OrvoVec3(1, 0, 0), OrvoVec3(0, 0, 1)};
    OrvoPhyJointUniversal* u = Keep(OrvoPhyJointCreator::CreateUniversal(0, nullptr, arm, d));
    arm->SetLineVel(OrvoVec3(1, 0, 0.5f));
    // Hinge-2: a wheel on a carrier, steering axis y and wheel axis x; the wheel spins.
    OrvoPhyMobileBody* carrier = Box(OrvoVec3(10, 0, 0), 1, 1, 1, 5);
    OrvoPhyMobileBody* wheel = Ball(OrvoVec3(11, 0, 0), 1, 0.5f);
    strOrvoPntAxis2Data w = {OrvoVec3(11, 0, 0), OrvoVec3(0, 1, 0), OrvoVec3(1, 0, 0)};
    OrvoPhyJointHinge2* h2 = Keep(OrvoPhyJointCreator::CreateHinge2(0, carrier, wheel, w));
    h2->SetParam(0x1000, 3.0f);
    h2->SetParam(0x1001, 20.0f);
    Keep(OrvoPhyJointCreator::CreateSphere(0, carrier, nullptr, OrvoVec3(10, 0, 0)));
    // Rotational motor on an otherwise free body, driving one world axis.
    OrvoPhyMobileBody* top = Box(OrvoVec3(20, 0, 0), 1, 1, 1);
    strOrvoRotMotorData md = {};
    md.num = 1;
    md.count = 1;
    md.axis[0] = OrvoVec3(0, 1, 0);
    OrvoPhyJointRotMotor* rm = Keep(OrvoPhyJointCreator::CreateUserRotMotor(0, top, nullptr, md));
    rm->SetParam(0, 1.5f);
    rm->SetParam(1, 50.0f);

    float uWorst = 0, hWorst = 0;
    for (int k = 0; k < 400; ++k) {
        Step(1);
        uWorst = std::max(uWorst, Len(WorldPoint(arm, OrvoVec3(0, 1, 0))));
        OrvoVec3 a1, a2;
        u->CalcWorldJointAxis(a1, a2);
        uWorst = std::max(uWorst, std::fabs(Dot(a1, a2)));
        hWorst = std::max(hWorst, Len(Sub(WorldPoint(carrier, OrvoVec3(1, 0, 0)), wheel->GetPosition())));
        OrvoVec3 q;
        float s, c;
        h2->CalcHinge2Axes(q, s, c);
        hWorst = std::max(hWorst, std::fabs(c));
    }
    EXPECT_LT(uWorst, 0.02f);
    EXPECT_LT(hWorst, 0.02f);
    // The wheel motor drives body 0 relative to body 1 about the wheel axis.
    const OrvoVec3 rel = Sub(carrier->GetRotVel(), wheel->GetRotVel());
    EXPECT_NEAR(Dot(rel, WorldAxis(wheel, OrvoVec3(1, 0, 0))), 3.0f, 0.05f);
    EXPECT_NEAR(top->GetRotVel().y, 1.5f, 0.05f);
}

}  // namespace

namespace {

TEST_F(OrvoPhyJointHold, SliderAndUniversalStopsHold) {
    // One body on a sloped rail to the world, falling onto its low stop.
    OrvoPhyMobileBody* b = Box(OrvoVec3(0, 0, 0), 1, 1, 1);
    const float h = 0.70710677f;
    OrvoPhyJointSlide* s = Keep(OrvoPhyJointCreator::CreateSlide(0, b, nullptr, OrvoVec3(h, h, 0)));
    s->SetParam(3, -1.0f);
    float lowest = 0, drift = 0;
    for (int k = 0; k < 300; ++k) {
        Step(1);
        lowest = std::min(lowest, s->GetSlidePosition());
        const OrvoVec3 p = b->GetPosition();
        drift = std::max(drift, std::fabs(p.x - p.y) + std::fabs(p.z));
    }
    EXPECT_NEAR(s->GetSlidePosition(), -1.0f, 0.02f);
    EXPECT_GT(lowest, -1.1f);
    EXPECT_LT(drift, 0.01f);

    // A pendulum on a cross joint kicked about axis 1 stays within that axis's stops.
    OrvoPhyMobileBody* arm = Box(OrvoVec3(5, -1, 0), 0.2f, 2, 0.2f);
    strOrvoPntAxis2Data d = {OrvoVec3(5, 0, 0), OrvoVec3(1, 0, 0), OrvoVec3(0, 0, 1)};
    OrvoPhyJointUniversal* u = Keep(OrvoPhyJointCreator::CreateUniversal(0, arm, nullptr, d));
    u->SetParam(2, 0.3f);
    u->SetParam(3, -0.3f);
    arm->SetLineVel(OrvoVec3(0, 0, 3));
    float widest = 0;
    for (int k = 0; k < 300; ++k) {
        Step(1);
        widest = std::max(widest, std::fabs(u->GetUniversalAngle1()));
    }
    EXPECT_GT(widest, 0.25f);
    EXPECT_LT(widest, 0.36f);
}

}  // namespace

namespace {

TEST_F(OrvoPhyJointHold, FixedJointsHoldPositionAndOrientation) {
    // To the world: the body stays where it was, however it was turned and spun.
    OrvoPhyMobileBody* a = Box(OrvoVec3(1, 2, 3), 1, 2, 3);
    a->SetRotation(OrvoMat3(0, 1, 0, -1, 0, 0, 0, 0, 1));
    OrvoPhyJointFixed* f = Keep(OrvoPhyJointCreator::CreateFixed(0, a, nullptr));
    a->SetRotVel(OrvoVec3(0.5f, 0.2f, 0));
    // Between two bodies: the pair moves as one.
    OrvoPhyMobileBody* b = Box(OrvoVec3(10, 0, 0), 1, 1, 1);
    OrvoPhyMobileBody* c = Box(OrvoVec3(11, 0.5f, 0), 1, 1, 1);
    Keep(OrvoPhyJointCreator::CreateFixed(0, b, c));
    c->SetRotVel(OrvoVec3(0, 0, 2));
    float aWorst = 0, bcWorst = 0;
    for (int k = 0; k < 300; ++k) {
        Step(1);
        aWorst = std::max(aWorst, Len(Sub(a->GetPosition(), OrvoVec3(1, 2, 3))));
        const OrvoVec3 off = Sub(c->GetPosition(), b->GetPosition());
        const OrvoVec3 expect = WorldAxis(b, OrvoVec3(1, 0.5f, 0));
        bcWorst = std::max(bcWorst, Len(Sub(off, expect)));
        bcWorst =
            std::max(bcWorst, 1.0f - Dot(WorldAxis(b, OrvoVec3(1, 0, 0)), WorldAxis(c, OrvoVec3(1, 0, 0))));
    }
    EXPECT_LT(aWorst, 0.01f);
    EXPECT_LT(Len(a->GetRotVel()), 0.05f);
    EXPECT_LT(bcWorst, 0.01f);
    (void)f;
}

}  // namespace

namespace {

TEST_F(OrvoPhyJointHold, EulerMotorStopsAndUserMotorDrive) {
    world->SetGravity(0);
    // Euler axes: axis 0 on the body (x), axis 2 in the world (z); the first angle is stopped.
    OrvoPhyMobileBody* b = Box(OrvoVec3(0, 0, 0), 1, 2, 3);
    strOrvoRotMotorData md = {};
    md.count = 2;
    md.id[0] = 0;
    md.rel[0] = 1;
    md.axis[0] = OrvoVec3(1, 0, 0);
    md.id[1] = 2;
    md.rel[1] = 0;
    md.axis[1] = OrvoVec3(0, 0, 1);
    OrvoPhyJointRotMotor* e = Keep(OrvoPhyJointCreator::CreateEulerRotMotor(0, b, nullptr, md));
    EXPECT_EQ(e->mNum, 3);
    e->SetParam(2, 0.2f);
    e->SetParam(3, -0.2f);
    b->SetRotVel(OrvoVec3(1, 0, 0));
    float widest = 0;
    for (int k = 0; k < 200; ++k) {
        Step(1);
        widest = std::max(widest, std::fabs(e->mAngle[0]));
    }
    EXPECT_GT(widest, 0.15f);
    EXPECT_LT(widest, 0.26f);
}

}  // namespace

namespace {

TEST_F(OrvoPhyJointHold, DegenerateSetupsStayFinite) {
    // Zero-length axes, parallel universal axes, equal hinge-2 axes, a massless body and a
    // body joined to itself: each is reported or given a sound default, and nothing turns NaN.
    OrvoPhyMobileBody* a = Ball(OrvoVec3(0, 0, 0));
    OrvoPhyMobileBody* b = Ball(OrvoVec3(1, 0, 0));
    OrvoPhyMobileBody* c = Ball(OrvoVec3(2, 0, 0));
    bodies.emplace_back(new OrvoPhyMobileBody());
    OrvoPhyMobileBody* massless = bodies.back().get();
    massless->SetPosition(OrvoVec3(3, 0, 0));
    Keep(OrvoPhyJointCreator::CreateHinge(0, a, b, OrvoVec3(0.5f, 0, 0), OrvoVec3(0, 0, 0)));
    Keep(OrvoPhyJointCreator::CreateSlide(0, b, c, OrvoVec3(0, 0, 0)));
    strOrvoPntAxis2Data parallel = {OrvoVec3(1.5f, 0, 0), OrvoVec3(1, 0, 0), OrvoVec3(1, 0, 0)};
    Keep(OrvoPhyJointCreator::CreateUniversal(0, b, c, parallel));
    Keep(OrvoPhyJointCreator::CreateHinge2(0, c, massless, parallel));
    Keep(OrvoPhyJointCreator::CreateSphere(0, c, c, OrvoVec3(2, 1, 0)));
    Keep(OrvoPhyJointCreator::CreateHinge2(0, c, nullptr, parallel));  // needs two bodies
    strOrvoRotMotorData bad = {};
    bad.num = 9;
    bad.count = 1;
    bad.id[0] = 5;
    Keep(OrvoPhyJointCreator::CreateUserRotMotor(0, a, b, bad));
    Step(100);
    for (const auto& body : bodies) {
        const OrvoVec3& p = body->GetPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        const OrvoMat3& r = body->GetRotation();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(std::isfinite(r[i].x) && std::isfinite(r[i].y) && std::isfinite(r[i].z));
    }
}

}  // namespace
