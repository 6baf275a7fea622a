/*
 * Pins the conventions by which quaternions, Euler angles in degrees, axis-angle rotations and
 * matrices convert into one another. Rotations and matrices turn row vectors, so the left factor
 * of a product acts first, while a quaternion applied to a vector turns it the opposite way. The
 * tests build a turn in one form, take it through others and compare the outcome with worked
 * numbers or with a second route. A tolerance of 0.0f marks places where both sides must hold
 * equal numbers. Angles converted to a quaternion use other axes than angles converted to a
 * matrix, so those two routes are not interchangeable.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Math/OrvoAngles.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoQuat.h"
#include "Math/OrvoRotation.h"

namespace {

class OrvoQuatTest : public ::testing::Test {};

::testing::AssertionResult Near(const OrvoVec3& got, const OrvoVec3& want, float eps) {
    // Callers pass an eps of 0.0f to demand equal numbers, which relies on Compare accepting a
    // difference that equals eps.
    if (got.Compare(want, eps)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") vs ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

::testing::AssertionResult Near(const OrvoAngles& got, const OrvoAngles& want, float eps) {
    if (got.Compare(want, eps)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << got.pitch << ", " << got.yaw << ", " << got.roll << ") vs (" << want.pitch << ", "
           << want.yaw << ", " << want.roll << ")";
}

TEST_F(OrvoQuatTest, ComponentArithmeticAndProduct) {
    // These components and their sums and products are exact in binary floating point, so the
    // checks can use EXPECT_EQ without a tolerance.
    const OrvoQuat a(1, 2, 3, 4), b(0.5f, -1, 2, 1);
    EXPECT_EQ(a + b, OrvoQuat(1.5f, 1, 5, 5));
    EXPECT_EQ(a - b, OrvoQuat(0.5f, 3, 1, 3));
    EXPECT_EQ(-a, OrvoQuat(-1, -2, -3, -4));
    EXPECT_EQ(a * 2.0f, OrvoQuat(2, 4, 6, 8));
    // Inverse() just negates x, y and z. The squared length of a is 30 and the result is not
    // divided by it, so it undoes a turn only for unit quaternions.
    EXPECT_EQ(a.Inverse(), OrvoQuat(-1, -2, -3, 4));
    EXPECT_EQ(a[2], 3.0f);
    EXPECT_EQ(a.ToVec4(), OrvoVec4(1, 2, 3, 4));
    // 4.25 - 4 is exactly 0.25, which shows that the bound itself still counts as equal.
    EXPECT_TRUE(a.Compare(OrvoQuat(1, 2, 3, 4.25f), 0.25f));
    EXPECT_FALSE(a.Compare(OrvoQuat(1, 2, 3, 4.25f), 0.2f));

    // a·b by the written-out formula.
    EXPECT_EQ(a * b, OrvoQuat(4 * 0.5f + 1 * 1 + 3 * -1 - 2 * 2, 4 * -1 + 2 * 1 + 1 * 2 - 3 * 0.5f,
                              4 * 2 + 3 * 1 + 2 * 0.5f - 1 * -1, 4 * 1 - 1 * 0.5f - 2 * -1 - 3 * 2));
    // c *= b must mean c * b and not b * c. The product checked above is (-4, -1.5, 13, -0.5);
    // with the factors swapped the cross terms change sign and it would be (10, -2.5, 9, -0.5).
    OrvoQuat c = a;
    c *= b;
    EXPECT_EQ(c, a * b);

    // The matrix of a product is the product of the matrices: the left factor acts first.
    const OrvoQuat p = OrvoRotation(OrvoVec3(0, 1, 0), 90).ToQuat();
    // Turns about two different axes do not commute, so a swapped order on either side would fail
    // here.
    const OrvoQuat q = OrvoRotation(OrvoVec3(1, 0, 0), 90).ToQuat();
    EXPECT_TRUE((p * q).ToMat3().Compare(p.ToMat3() * q.ToMat3(), 1e-6f));
}

TEST_F(OrvoQuatTest, LengthNormalizeAndW) {
    OrvoQuat q(0, 3, 0, 4);
    EXPECT_FLOAT_EQ(q.Length(), 5.0f);
    q.Normalize();
    EXPECT_TRUE(q.Compare(OrvoQuat(0, 0.6f, 0, 0.8f), 1e-7f));
    // A zero quaternion has no direction to keep; Normalize() must leave it at zero instead of
    // dividing by its length.
    OrvoQuat z = OrvoQuat::ZERO;
    EXPECT_EQ(z.Normalize(), OrvoQuat::ZERO);
    // CalcW() ignores the stored w, here 123, and derives it from the rest: sqrt(|1 - 0.36|) =
    // 0.8. The absolute value on the next line keeps the root real when x, y, z are longer than 1.
    EXPECT_FLOAT_EQ(OrvoQuat(0.6f, 0, 0, 123).CalcW(), 0.8f);
    EXPECT_FLOAT_EQ(OrvoQuat(0, 0, 1.25f, 0).CalcW(), 0.75f);  // |1 - 1.5625|
}

TEST_F(OrvoQuatTest, IdentityAndVectorRotation) {
    const OrvoVec3 v(1, -2, 3);
    EXPECT_EQ(OrvoQuat::IDENTITY * v, v);
    EXPECT_EQ(OrvoQuat::IDENTITY.ToMat3(), mat3_identity);
    EXPECT_EQ(OrvoQuat::IDENTITY.ToMat4(), mat4_identity);

    // A quarter turn about Y: the rotation turns a row vector, the quaternion a column vector.
    const OrvoRotation r(OrvoVec3(0, 1, 0), 90);
    const OrvoQuat q = r.ToQuat();
    EXPECT_TRUE(
        q.Compare(OrvoQuat(0, std::sin(OrvoMath::ONEFOURTH_PI), 0, std::cos(OrvoMath::ONEFOURTH_PI)), 1e-7f));
    // The rotation takes +Z to +X, in place through RotatePoint as well as through r * v. The
    // quaternion made from that same rotation takes +Z to -X, the inverse turn, so the two are not
    // interchangeable on vectors.
    OrvoVec3 p(0, 0, 1);
    r.RotatePoint(p);
    EXPECT_TRUE(Near(p, OrvoVec3(1, 0, 0), 1e-6f));
    EXPECT_TRUE(Near(r * OrvoVec3(0, 0, 1), OrvoVec3(1, 0, 0), 1e-6f));
    EXPECT_TRUE(Near(q * OrvoVec3(0, 0, 1), OrvoVec3(-1, 0, 0), 1e-6f));
    // For a unit quaternion the column form equals the transposed matrix.
    EXPECT_TRUE(Near(q * v, q.ToMat3().TransposeMultVec(v), 1e-6f));
}

TEST_F(OrvoQuatTest, AxisAndAngleConversions) {
    struct Case {
        OrvoQuat q;
        OrvoVec3 axis;
        float angle;
    };
    // The expected angles follow 2 * acos(w): w = 0.5 gives 120 degrees, even for (0, 0, 0.5,
    // 0.5), which is not of unit length, and w = 0 gives 180. The identity has no axis of its own
    // and reports (0, 0, 1).
    const Case cases[] = {
        {OrvoQuat::IDENTITY, OrvoVec3(0, 0, 1), 0.0f},
        {OrvoQuat(0, 0, 0.5f, 0.5f), OrvoVec3(0, 0, 1), 120.0f},  // snapped exactly onto the axis
        {OrvoQuat(0, -1, 0, 0), OrvoVec3(0, -1, 0), 180.0f},
        {OrvoQuat(0.5f, 0.5f, 0.5f, 0.5f),
         OrvoVec3(OrvoMath::SQRT_1OVER3, OrvoMath::SQRT_1OVER3, OrvoMath::SQRT_1OVER3), 120.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.q.x << " " << c.q.y << " " << c.q.z << " " << c.q.w);
        const OrvoRotation r = c.q.ToRotation();
        EXPECT_TRUE(Near(r.GetAxis(), c.axis, 1e-6f));
        EXPECT_NEAR(r.GetAngle(), c.angle, 1e-4f);
        // The quaternion form scales the axis by half the angle in radians, about 1.047 for 120
        // degrees. The rotation's own ToAngularVelocity(), checked at the end of this test, uses
        // the whole angle, about 1.274 for 73 degrees.
        EXPECT_TRUE(Near(c.q.ToAngularVelocity(), c.axis * (c.angle * OrvoMath::M_DEG2RAD * 0.5f), 1e-6f));
    }
    EXPECT_EQ(OrvoQuat(0, 0, 0.5f, 0.5f).ToRotation().GetAxis(), OrvoVec3(0, 0, 1));

    // Back and forth through the rotation.
    const OrvoRotation r(OrvoVec3(0.48f, 0.6f, 0.64f), 73.0f);
    const OrvoRotation back = r.ToQuat().ToRotation();
    EXPECT_TRUE(Near(back.GetAxis(), r.GetAxis(), 1e-5f));
    EXPECT_NEAR(back.GetAngle(), 73.0f, 1e-3f);
    EXPECT_TRUE(r.ToMat3().Compare(r.ToQuat().ToMat3(), 0.0f));
    EXPECT_TRUE(Near(r.ToAngularVelocity(), r.GetAxis() * (73.0f * OrvoMath::M_DEG2RAD), 1e-7f));
}

TEST_F(OrvoQuatTest, SphericalInterpolation) {
    const OrvoQuat from = OrvoQuat::IDENTITY;
    const OrvoQuat to = OrvoRotation(OrvoVec3(0, 0, 1), 90).ToQuat();
    OrvoQuat q;
    // SLerp stores its result in the object it is called on and also returns it. A t below 0
    // yields the start, a t of 1 the target, and equal ends yield that same value, with no
    // rounding allowed for.
    EXPECT_EQ(q.SLerp(from, to, -0.5f), from);
    EXPECT_EQ(q.SLerp(from, to, 1.0f), to);
    EXPECT_EQ(q.SLerp(to, to, 0.3f), to);
    q.SLerp(from, to, 0.5f);
    const OrvoQuat half = OrvoRotation(OrvoVec3(0, 0, 1), 45).ToQuat();
    EXPECT_TRUE(q.Compare(half, 1e-5f));
    // Opposite signs describe the same turn: the negated target equals the start.
    const OrvoQuat start(0.0f, 0.6f, 0.0f, 0.8f);
    // The dot product of start and -start is -1. Unless one sign is flipped first, the two cancel
    // halfway, at t = 0.5, and no direction is left.
    for (float t : {0.1f, 0.5f, 0.9f}) {
        EXPECT_TRUE(q.SLerp(start, -start, t).Compare(start, 1e-6f)) << t;
    }
}

TEST_F(OrvoQuatTest, CompressedQuaternions) {
    // The compressed form drops w, and ToQuat() rebuilds it as a non-negative root. A quaternion
    // with negative w must therefore have x, y and z negated first. Here that turns 0 into -0,
    // which still equals 0, so signbit is what shows that the flip took place.
    const OrvoCQuat c = OrvoQuat(0, 0, 0, -1).ToCQuat();
    EXPECT_EQ(c, OrvoCQuat(0, 0, 0));
    EXPECT_TRUE(std::signbit(c.x));
    EXPECT_EQ(c.ToQuat(), OrvoQuat::IDENTITY);
    EXPECT_EQ(OrvoQuat(0.6f, 0, 0, -0.8f).ToCQuat(), OrvoCQuat(-0.6f, -0, -0));
    EXPECT_EQ(OrvoQuat(0.6f, 0, 0, 0.8f).ToCQuat(), OrvoCQuat(0.6f, 0, 0));
    const OrvoCQuat d(0, 0.6f, 0);
    EXPECT_FLOAT_EQ(d.ToQuat().w, 0.8f);
    EXPECT_EQ(d.GetDimension(), 3);
    EXPECT_EQ(d[1], 0.6f);
    EXPECT_TRUE(d.Compare(OrvoCQuat(0, 0.65f, 0), 0.05f));
    EXPECT_TRUE(d.ToMat3().Compare(d.ToQuat().ToMat3(), 0.0f));
    EXPECT_EQ(d.ToMat4(), d.ToQuat().ToMat4());
    EXPECT_TRUE(Near(d.ToRotation().GetAxis(), OrvoVec3(0, 1, 0), 0.0f));
}

TEST_F(OrvoQuatTest, AnglesToDirectionsAndMatrices) {
    // Yaw 90 swings forward from +Z to +X, and a positive pitch points it down, towards -Y.
    EXPECT_TRUE(Near(OrvoAngles(0, 90, 0).ToForward(), OrvoVec3(1, 0, 0), 1e-6f));
    EXPECT_TRUE(Near(OrvoAngles(90, 0, 0).ToForward(), OrvoVec3(0, -1, 0), 1e-6f));
    EXPECT_TRUE(Near(OrvoAngles(0, 0, 0).ToForward(), OrvoVec3(0, 0, 1), 0.0f));

    const OrvoAngles a(20, 35, -50);
    OrvoVec3 f, r, u;
    a.ToVectors(&f, &r, &u);
    // Null outputs must be accepted, so that a caller can ask for just some of the three vectors.
    a.ToVectors(nullptr, nullptr, nullptr);
    const OrvoMat3 m = a.ToMat3();
    // The rows are right, up, forward, whereas ToVectors takes its outputs as forward, right, up.
    EXPECT_EQ(m[0], r);
    EXPECT_EQ(m[1], u);
    EXPECT_EQ(m[2], f);
    EXPECT_TRUE((m * m.Transpose()).IsIdentity(1e-6f));
    // Orthonormal rows alone would also allow a mirrored matrix; right x up = forward rules that
    // out.
    EXPECT_TRUE(Near(r.Cross(u), f, 1e-6f));
    EXPECT_EQ(a.ToMat4(), m.ToMat4());

    // The matrix is Rz(roll)·Rx(pitch)·Ry(yaw).
    const auto rx = [](float d) { return OrvoAngles(d, 0, 0).ToMat3(); };
    const auto ry = [](float d) { return OrvoAngles(0, d, 0).ToMat3(); };
    const auto rz = [](float d) { return OrvoAngles(0, 0, d).ToMat3(); };
    // With row vectors the leftmost factor acts first, so roll is applied before pitch and pitch
    // before yaw.
    EXPECT_TRUE(m.Compare(rz(-50) * rx(20) * ry(35), 1e-6f));
}

TEST_F(OrvoQuatTest, AnglesToQuaternionAndRotation) {
    // The quaternion of angles has its own convention.
    const float s = std::sin(0.25f), c = std::cos(0.25f);
    EXPECT_TRUE(OrvoAngles(0, 0.5f * OrvoMath::M_RAD2DEG, 0).ToQuat().Compare(OrvoQuat(0, 0, -s, c), 1e-6f));
    EXPECT_TRUE(OrvoAngles(0.5f * OrvoMath::M_RAD2DEG, 0, 0).ToQuat().Compare(OrvoQuat(0, -s, 0, c), 1e-6f));
    EXPECT_TRUE(OrvoAngles(0, 0, 0.5f * OrvoMath::M_RAD2DEG).ToQuat().Compare(OrvoQuat(-s, 0, 0, c), 1e-6f));

    struct Case {
        OrvoAngles a;
        OrvoVec3 axis;
        float angle;
    };
    // When one angle alone is set, the result keeps that axis and the angle as given: 720 is not
    // wrapped, and -40 stays negative on a positive axis. In the last row both half-angle cosines
    // are -1, their product makes w = 1, and the fallback axis is Y with angle 0.
    const Case cases[] = {
        {OrvoAngles(0, 0, 0), OrvoVec3(0, 0, 1), 0.0f},
        {OrvoAngles(0, 0, 720), OrvoVec3(0, 0, 1), 720.0f},
        {OrvoAngles(0, 30, 0), OrvoVec3(0, 1, 0), 30.0f},
        {OrvoAngles(-40, 0, 0), OrvoVec3(1, 0, 0), -40.0f},
        {OrvoAngles(0, 360, 360), OrvoVec3(0, 1, 0), 0.0f},  // the general path with w = 1
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.a.pitch << " " << k.a.yaw << " " << k.a.roll);
        const OrvoRotation r = k.a.ToRotation();
        EXPECT_TRUE(Near(r.GetAxis(), k.axis, 1e-6f));
        EXPECT_NEAR(r.GetAngle(), k.angle, 1e-3f);
    }
    const OrvoRotation general = OrvoAngles(10, 20, 0).ToRotation();
    EXPECT_NEAR(general.GetAxis().Length(), 1.0f, 1e-6f);
    EXPECT_TRUE(
        Near(OrvoAngles(0, 30, 0).ToAngularVelocity(), OrvoVec3(0, 30 * OrvoMath::M_DEG2RAD, 0), 1e-7f));
}

TEST_F(OrvoQuatTest, AngleArithmeticAndNormalisation) {
    OrvoAngles a(10, 20, 30);
    EXPECT_EQ(a + OrvoAngles(1, 1, 1), OrvoAngles(11, 21, 31));
    EXPECT_EQ(a - OrvoAngles(10, 20, 30), OrvoAngles(0, 0, 0));
    EXPECT_EQ(-a, OrvoAngles(-10, -20, -30));
    EXPECT_EQ(a * 2.0f, OrvoAngles(20, 40, 60));
    EXPECT_TRUE((a / 4.0f).Compare(OrvoAngles(2.5f, 5, 7.5f), 0.0f));
    a *= 0.5f;
    a /= 0.5f;
    EXPECT_EQ(a, OrvoAngles(10, 20, 30));
    EXPECT_EQ(OrvoAngles(OrvoVec3(1, 2, 3)), OrvoAngles(1, 2, 3));
    EXPECT_EQ(a[1], 20.0f);
    // Each component has its own bounds: 10 lies inside and stays, 20 and 30 are cut to 15.
    a.Clamp(OrvoAngles(0, 0, 0), OrvoAngles(15, 15, 15));
    EXPECT_EQ(a, OrvoAngles(10, 15, 15));

    OrvoAngles n(720, -90, 359.5f);
    n.Normalize360();
    EXPECT_TRUE(n.Compare(OrvoAngles(0, 270, 359.5f), 1e-4f));
    // The range is open at -180 and closed at 180: 540 becomes 180, -190 becomes 170 and 181
    // becomes -179.
    OrvoAngles h(540, -190, 181);
    h.Normalize180();
    EXPECT_TRUE(h.Compare(OrvoAngles(180, 170, -179), 1e-4f));
    // A value just below 0 must not stay at 360 after the floor step.
    OrvoAngles tiny(-1e-6f, 0, 0);
    tiny.Normalize360();
    EXPECT_GE(tiny.pitch, 0.0f);
    EXPECT_LT(tiny.pitch, 360.0f);

    struct RotationCase {
        float in, n180, n360;
    };
    for (const RotationCase& c : {RotationCase{540, 180, 180}, RotationCase{-190, 170, 170},
                                  RotationCase{-30, -30, 330}, RotationCase{725, 5, 5}}) {
        SCOPED_TRACE(c.in);
        // The copy is taken before either call, so both normalisations start from the raw input
        // angle.
        OrvoRotation r(OrvoVec3(0, 1, 0), c.in), s = r;
        EXPECT_NEAR(r.Normalize180().GetAngle(), c.n180, 1e-4f);
        EXPECT_NEAR(s.Normalize360().GetAngle(), c.n360, 1e-4f);
    }
}

TEST_F(OrvoQuatTest, RotationScalarsAndProducts) {
    OrvoRotation r(OrvoVec3(0, 0, 2), 30);
    EXPECT_EQ((-r).GetAngle(), -30.0f);
    EXPECT_EQ((r * 2.0f).GetAngle(), 60.0f);
    EXPECT_EQ((r / 2.0f).GetAngle(), 15.0f);
    EXPECT_EQ((r / 2.0f).GetAxis(), OrvoVec3(0, 0, 2));  // the axis is not normalised
    r.Scale(3.0f);
    EXPECT_EQ(r.GetAngle(), 90.0f);
    r *= 2.0f;
    r /= 4.0f;
    EXPECT_EQ(r.GetAngle(), 45.0f);
    // Turns about one shared unit axis simply add up: 30 + 60 = 90.
    r.SetAxis(0, 0, 1);
    r.SetAngle(30);
    const OrvoRotation sum = r * OrvoRotation(OrvoVec3(0, 0, 1), 60);
    EXPECT_TRUE(Near(sum.GetAxis(), OrvoVec3(0, 0, 1), 0.0f));
    EXPECT_NEAR(sum.GetAngle(), 90.0f, 1e-4f);
}

TEST_F(OrvoQuatTest, MatrixConversions) {
    EXPECT_EQ(mat3_identity.ToQuat(), OrvoQuat::IDENTITY);
    EXPECT_EQ(mat3_identity.ToAngles(), OrvoAngles(0, 0, 0));
    const OrvoRotation none = mat3_identity.ToRotation();
    EXPECT_EQ(none.GetAxis(), OrvoVec3(0, 0, 1));
    EXPECT_EQ(none.GetAngle(), 0.0f);
    EXPECT_EQ(mat3_identity.ToAngularVelocity(), OrvoVec3(0, 0, 0));

    // Half a turn about X: trace -1, the branch on the largest diagonal element.
    const OrvoMat3 flip(1, 0, 0, 0, -1, 0, 0, 0, -1);
    EXPECT_TRUE(flip.ToQuat().Compare(OrvoQuat(1, 0, 0, 0), 1e-6f));
    EXPECT_TRUE(Near(flip.ToRotation().GetAxis(), OrvoVec3(1, 0, 0), 0.0f));
    EXPECT_NEAR(flip.ToRotation().GetAngle(), 180.0f, 1e-4f);

    // Quaternion to matrix and back for rotations taking each branch.
    const OrvoRotation rotations[] = {
        OrvoRotation(OrvoVec3(0, 0, 1), 30), OrvoRotation(OrvoVec3(0, 1, 0), 170),
        OrvoRotation(OrvoVec3(0, 0, 1), 175), OrvoRotation(OrvoVec3(0.6f, 0, 0.8f), 160),
        OrvoRotation(OrvoVec3(0.48f, 0.6f, 0.64f), -100)};
    for (const OrvoRotation& r : rotations) {
        SCOPED_TRACE(r.GetAngle());
        OrvoQuat q = r.ToQuat();
        if (q.w < 0.0f) {
            q = -q;
        }
        // q and -q give the same matrix, so either sign is a correct answer here. The compressed
        // form settles the sign through w and can be compared directly.
        EXPECT_TRUE(r.ToMat3().ToQuat().Compare(q, 1e-6f) || r.ToMat3().ToQuat().Compare(-q, 1e-6f));
        const OrvoCQuat c = r.ToMat3().ToCQuat();
        EXPECT_TRUE(c.Compare(q.ToCQuat(), 1e-6f));
        // These trips are compared as matrices, because different axis-angle pairs or angle
        // triples can describe the same turn.
        EXPECT_TRUE(r.ToMat3().ToRotation().ToMat3().Compare(r.ToMat3(), 1e-5f));
        EXPECT_TRUE(r.ToAngles().ToMat3().Compare(r.ToMat3(), 1e-5f));
        EXPECT_TRUE(q.ToAngles().ToMat3().Compare(q.ToMat3(), 1e-5f));
    }

    // Angles round trip through the matrix.
    const OrvoAngles angles(20, 35, -50);
    EXPECT_TRUE(Near(angles.ToMat3().ToAngles(), OrvoAngles(20, 35, -50), 1e-4f));
    // Yaw comes back between -180 and 180, so 200 returns as -160.
    EXPECT_TRUE(Near(OrvoAngles(-30, 200, 10).ToMat3().ToAngles(), OrvoAngles(-30, -160, 10), 1e-4f));

    // Rounding noise above 1 and a vertical forward axis.
    OrvoMat3 up = OrvoAngles(-90, 0, 0).ToMat3();
    // Pitch comes from an arcsine of this element, and an input just above 1 would give NaN unless
    // it is limited first.
    up[2][1] = std::nextafter(1.0f, 2.0f);
    const OrvoAngles steep = up.ToAngles();
    EXPECT_FLOAT_EQ(steep.pitch, -90.0f);
    EXPECT_EQ(steep.roll, 0.0f);
    const OrvoMat3 turned = OrvoAngles(90, 0, 0).ToMat3() * OrvoAngles(0, 0, 0).ToMat3();
    // With forward vertical, roll and yaw turn about the same line and cannot be told apart.
    // ToAngles() then reports roll as 0, even though this matrix was built with a roll of 30.
    const OrvoMat3 lookingDown = OrvoAngles(0, 0, 30).ToMat3() * OrvoAngles(90, 0, 0).ToMat3();
    EXPECT_EQ(lookingDown.ToAngles().roll, 0.0f);
    EXPECT_NEAR(turned.ToAngles().pitch, 90.0f, 1e-3f);
}

TEST_F(OrvoQuatTest, MatrixRotateByOrientations) {
    OrvoMat4A16 m = OrvoMat3(0.8f, 0.6f, 0, -0.6f, 0.8f, 0, 0, 0, 1).ToMat4();
    m[3] = OrvoVec4(1, 2, 3, 1);
    const OrvoAngles a(10, 20, 30);
    const OrvoRotation r(OrvoVec3(0, 1, 0), 40);
    const OrvoQuat q = OrvoRotation(OrvoVec3(1, 0, 0), 50).ToQuat();

    OrvoMat4 local = m, world = m;
    // Rotate puts the turn on the left, before m, and so keeps the translation row. WRotate puts
    // it on the right, after m, and so turns the translation as well. Both change the matrix in
    // place, hence the resets to m below.
    local.Rotate(a);
    world.WRotate(a);
    EXPECT_EQ(local, a.ToMat4() * m);
    EXPECT_EQ(world, m * a.ToMat4());
    local = m;
    world = m;
    local.Rotate(r);
    world.WRotate(r);
    EXPECT_EQ(local, r.ToMat4() * m);
    EXPECT_EQ(world, m * r.ToMat4());
    local = m;
    world = m;
    local.Rotate(q);
    world.WRotate(q);
    EXPECT_EQ(local, q.ToMat4() * m);
    EXPECT_EQ(world, m * q.ToMat4());

    // An axis rotation in radians equals the rotation of the same angle in degrees.
    OrvoMat4 byAxis = m, byRotation = m;
    // RotateY takes radians and OrvoRotation degrees; 0.7 radians are about 40.1 degrees.
    byAxis.RotateY(0.7f);
    byRotation.Rotate(OrvoRotation(OrvoVec3(0, 1, 0), 0.7f * OrvoMath::M_RAD2DEG));
    EXPECT_TRUE(byAxis.Compare(byRotation, 1e-6f));
}

TEST_F(OrvoQuatTest, VectorToAngles) {
    EXPECT_TRUE(Near(OrvoVec3(0, 0, 1).ToAngles(), OrvoAngles(0, 0, 0), 0.0f));
    EXPECT_TRUE(Near(OrvoVec3(1, 0, 0).ToAngles(), OrvoAngles(0, 90, 0), 1e-4f));
    // The input need not be of unit length. Straight up is reported as pitch 270, not -90, and yaw
    // is 0 because x and z give no heading.
    EXPECT_TRUE(Near(OrvoVec3(0, 5, 0).ToAngles(), OrvoAngles(270, 0, 0), 0.0f));
    EXPECT_TRUE(Near(OrvoVec3(0, -5, 0).ToAngles(), OrvoAngles(90, 0, 0), 0.0f));
    // The angles of a direction point their forward vector back along it.
    const OrvoVec3 d(0.48f, -0.6f, 0.64f);
    EXPECT_TRUE(Near(d.ToAngles().ToForward(), d, 1e-6f));
}

}  // namespace
