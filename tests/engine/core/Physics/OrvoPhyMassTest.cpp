/*
 * Checks mass, centre and inertia tensor for solid shapes, and how they change under rescaling,
 * translation, rotation and addition. The tensor is taken about the reference point and not the
 * centre of mass, which is why Translate changes it and why two tensors can simply be added.
 * ExpectDiagonal compares the results with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Physics/OrvoPhyMass.h"

namespace {

void ExpectDiagonal(const OrvoPhyMass& m, float xx, float yy, float zz) {
    const OrvoMat3& i = m.GetInertia();
    // The tolerance has a fixed part for moments near zero and a relative part for large ones: 13
    // is allowed to be off by 1.4e-5.
    EXPECT_NEAR(i[0][0], xx, 1e-6f * (1 + std::fabs(xx)));
    EXPECT_NEAR(i[1][1], yy, 1e-6f * (1 + std::fabs(yy)));
    EXPECT_NEAR(i[2][2], zz, 1e-6f * (1 + std::fabs(zz)));
    EXPECT_NEAR(i[0][1], 0.0f, 1e-6f);
    EXPECT_NEAR(i[0][2], 0.0f, 1e-6f);
    EXPECT_NEAR(i[1][2], 0.0f, 1e-6f);
}

struct KindCase {
    const char* name;
    // Held by value as the base type, so whatever a shape's constructor computes has to live in
    // the base to survive the copy.
    OrvoPhyMass mass;
    float m, xx, yy, zz;
};

TEST(OrvoPhyMass, KindsFromDensityAndShape) {
    // The box has density 2 and sides 1, 2, 3, so its mass is 12 and xx = 12 / 12 * (4 + 9) = 13.
    // The capsule's length of 2 leaves out the round caps: pi * 0.25 * 2 + pi / 6 = 2.094. Its
    // second argument picks the axis, 0 to 2 for x to z, and the smallest moment lies on that
    // axis.
    const KindCase cases[] = {
        {"sphere", OrvoPhyMassSphere(1, 1), 4.1887903f, 1.6755161f, 1.6755161f, 1.6755161f},
        {"hollow", OrvoPhyMassHollowSphere(1, 2, 1), 4.1887903f * 7, 0.4f * 4.1887903f * 7 * 3,
         0.4f * 4.1887903f * 7 * 3, 0.4f * 4.1887903f * 7 * 3},
        {"box", OrvoPhyMassBox(2, 1, 2, 3), 12, 13, 10, 5},
        {"capsule y", OrvoPhyMassCapsule(1, 1, 0.5f, 2), 2.0943952f, 1.3940818f, 0.24870943f, 1.3940818f},
        {"capsule x", OrvoPhyMassCapsule(1, 0, 0.5f, 2), 2.0943952f, 0.24870943f, 1.3940818f, 1.3940818f},
        {"capsule z", OrvoPhyMassCapsule(1, 2, 0.5f, 2), 2.0943952f, 1.3940818f, 1.3940818f, 0.24870943f},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.mass.GetMass(), c.m);
        EXPECT_EQ(c.mass.GetCentre(), OrvoVec3(0, 0, 0));
        ExpectDiagonal(c.mass, c.xx, c.yy, c.zz);
    }
}

TEST(OrvoPhyMass, ZeroAndAdjust) {
    OrvoPhyMass zero;
    EXPECT_EQ(zero.GetMass(), 0.0f);
    zero.AdjustMass(5);
    EXPECT_EQ(zero.GetMass(), 0.0f);
    ExpectDiagonal(zero, 0, 0, 0);

    OrvoPhyMassBox box(2, 1, 2, 3);
    box.AdjustMass(24);
    EXPECT_FLOAT_EQ(box.GetMass(), 24);
    // Going from mass 12 to 24 doubles the tensor with it, from 13, 10, 5 to 26, 20, 10.
    ExpectDiagonal(box, 26, 20, 10);
    box.SetZero();
    EXPECT_EQ(box.GetMass(), 0.0f);
    ExpectDiagonal(box, 0, 0, 0);
}

TEST(OrvoPhyMass, TranslateRotateAdd) {
    // A point mass moved off the origin gains the parallel-axis terms.
    OrvoPhyMass point = OrvoPhyMassSphere(1, 0);
    point.AdjustMass(1);  // a zero mass cannot be rescaled
    EXPECT_EQ(point.GetMass(), 0.0f);
    // The tiny radius stands in for a point, yet leaves a non-zero mass that AdjustMass can scale
    // up to 2.
    OrvoPhyMass sphere = OrvoPhyMassSphere(3.0f / (4.0f * 3.1415927f), 1e-3f);
    sphere.AdjustMass(2);
    const float base = sphere.GetInertia()[0][0];
    sphere.Translate(OrvoVec3(0, 0, 1));
    EXPECT_EQ(sphere.GetCentre(), OrvoVec3(0, 0, 1));
    // Moving by 1 along z adds m * d² = 2 to xx and yy; zz is unchanged because the shift runs
    // along its axis.
    ExpectDiagonal(sphere, base + 2, base + 2, base);

    // Off-centre both ways: the tensor stays symmetric with the product terms.
    OrvoPhyMassBox cube(1, 1, 1, 1);
    cube.Translate(OrvoVec3(1, 2, 0));
    const OrvoMat3& i = cube.GetInertia();
    EXPECT_FLOAT_EQ(i[0][1], -2);
    EXPECT_EQ(i[1][0], i[0][1]);
    EXPECT_FLOAT_EQ(i[2][2], 1.0f / 6 + 5);
    // Moving back restores the tensor about the centre.
    cube.Translate(OrvoVec3(-1, -2, 0));
    // Translate has to allow for the current centre. Adding m * d² on both moves would leave zz at
    // 1/6 + 10.
    ExpectDiagonal(cube, 1.0f / 6, 1.0f / 6, 1.0f / 6);

    // 90 degrees about z swaps the x and y diagonal and turns the centre.
    OrvoPhyMassBox rect(1, 2, 1, 1);  // m 2: diagonal 2/6, 5/6, 5/6
    OrvoPhyMass turned = rect;
    turned.Translate(OrvoVec3(1, 0, 0));
    const OrvoMat3 rz(0, 1, 0, -1, 0, 0, 0, 0, 1);  // x -> y, y -> -x
    turned.Rotate(rz);
    EXPECT_FLOAT_EQ(turned.GetCentre().x, 0);
    EXPECT_FLOAT_EQ(turned.GetCentre().y, 1);
    EXPECT_FLOAT_EQ(turned.GetInertia()[0][0], 5.0f / 6 + 2);
    EXPECT_FLOAT_EQ(turned.GetInertia()[1][1], 2.0f / 6);
    EXPECT_FLOAT_EQ(turned.GetInertia()[2][2], 5.0f / 6 + 2);

    OrvoPhyMass a = OrvoPhyMassBox(1, 1, 1, 1);
    OrvoPhyMass b = OrvoPhyMassBox(1, 1, 1, 1);
    b.Translate(OrvoVec3(2, 0, 0));
    OrvoPhyMass sum = a + b;
    EXPECT_FLOAT_EQ(sum.GetMass(), 2);
    EXPECT_FLOAT_EQ(sum.GetCentre().x, 1);
    // Both tensors share one reference point, so they add without a shift to the new centre: 1/6 +
    // (1/6 + 4).
    EXPECT_FLOAT_EQ(sum.GetInertia()[1][1], a.GetInertia()[1][1] + b.GetInertia()[1][1]);
    a += b;
    EXPECT_FLOAT_EQ(a.GetMass(), 2);

    // Two massless parts keep the centre at the reference point instead of 0/0.
    OrvoPhyMass none = OrvoPhyMass() + OrvoPhyMass();
    EXPECT_EQ(none.GetCentre(), OrvoVec3(0, 0, 0));
}

}  // namespace
