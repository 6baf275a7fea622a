/*
 * Checks the 2-, 3- and 4-component vectors and their 16-byte aligned variants against hand-worked
 * values, from arithmetic and lengths through interpolation and angles to perpendicular frames and
 * projections. Results that binary floats hold exactly are mostly compared with ==, while those
 * that pass through square roots, trigonometry or reciprocal estimates get a tolerance. The plain
 * and the aligned types are put through similar operations because they differ at the edges: in
 * the use of the fourth lane, in precision and on zero vectors. The tests share no data, but the
 * heap test starts and shuts down the engine memory itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoVector.h"

namespace {

class OrvoVectorTest : public ::testing::Test {};

// A null pointer also passes this test, so the heap test asserts that its pointers are not null
// before it asks about alignment.
bool Aligned16(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
}

// Both vectors are printed on failure, since a bare EXPECT_TRUE would report only that Compare
// returned false.
void ExpectVec3Near(const OrvoVec3& got, const OrvoVec3& want, float eps = 1e-6f) {
    EXPECT_TRUE(got.Compare(want, eps)) << "(" << got.x << ", " << got.y << ", " << got.z << ") vs ("
                                        << want.x << ", " << want.y << ", " << want.z << ")";
}

TEST_F(OrvoVectorTest, ConstantsAndLayout) {
    EXPECT_EQ(OrvoVec2::NEGATIVE_UNIT_Y, OrvoVec2(0.0f, -1.0f));
    EXPECT_EQ(OrvoVec2::UNIT_SCALE, OrvoVec2(1.0f, 1.0f));
    EXPECT_EQ(OrvoVec3::UNIT_Z, OrvoVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(OrvoVec3::NEGATIVE_UNIT_X, OrvoVec3(-1.0f, 0.0f, 0.0f));
    // A three-component vector carries a fourth float, and the scale constant leaves it at 0, not
    // 1.
    EXPECT_EQ(OrvoVec3::UNIT_SCALE.w, 0.0f);
    EXPECT_EQ(OrvoVec4::UNIT_W, OrvoVec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(OrvoVec4::NEGATIVE_UNIT_W, OrvoVec4(0.0f, 0.0f, 0.0f, -1.0f));
    // The constants must lie on 16-byte boundaries even though a plain vector may sit at any float
    // address, as the unaligned operands further down do.
    EXPECT_TRUE(Aligned16(&OrvoVec3::ZERO));
    EXPECT_TRUE(Aligned16(&OrvoVec4::UNIT_SCALE));

    OrvoVec4 v(1.0f, 2.0f, 3.0f, 4.0f);
    // ToVec3 gives access to the same storage, not a copy: writing z through it changes v[2] to 7,
    // while y and w keep 2 and 4.
    v.ToVec3().z = 7.0f;
    EXPECT_EQ(v[2], 7.0f);
    EXPECT_EQ(v.ToVec2().y, 2.0f);
    EXPECT_EQ(v.ToFloatPtr()[3], 4.0f);
    EXPECT_EQ(OrvoVec3(1, 2, 3).GetDimension(), 3);
    EXPECT_STREQ(OrvoVec2(1, 2).ToString(3).c_str(), "Not Implement");
    EXPECT_STREQ(OrvoVec3(1, 2, 3).ToString(0).c_str(), "Not Implement");
    EXPECT_STREQ(OrvoVec4::UNIT_W.ToString(5).c_str(), "Not Implement");
}

TEST_F(OrvoVectorTest, AlignedTypesOnTheHeapLieOn16ByteBoundaries) {
    // Before the engine heap exists and while it serves requests.
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass allocates before OrvoMem_Init and the second after it. Each pass frees
        // its own blocks, so nothing allocated in one heap state is released in the other and
        // nothing is left at shutdown.
        if (pass == 1) {
            OrvoMem_Init();
        }
        OrvoVec3A16* one = new OrvoVec3A16(1.0f, 2.0f, 3.0f);
        // The array form goes through operator new[], which needs its own alignment guarantee.
        // Writing element 6 afterwards touches the last of the seven.
        OrvoVec4A16* many = new OrvoVec4A16[7];
        ASSERT_NE(one, nullptr);
        ASSERT_NE(many, nullptr);
        EXPECT_TRUE(Aligned16(one));
        EXPECT_TRUE(Aligned16(many));
        many[6] = OrvoVec4A16(1, 2, 3, 4);
        EXPECT_EQ(many[6].w, 4.0f);
        EXPECT_EQ(one->z, 3.0f);
        delete one;
        delete[] many;
    }
    OrvoMem_Shutdown();
}

TEST_F(OrvoVectorTest, PlainArithmeticReturnsAlignedResults) {
    const OrvoVec3 a(1.0f, 2.0f, 3.0f), b(4.0f, -5.0f, 6.0f);
    const OrvoVec3A16 sum = a + b;
    EXPECT_EQ(sum, OrvoVec3(5.0f, -3.0f, 9.0f));
    EXPECT_EQ(a - b, OrvoVec3(-3.0f, 7.0f, -3.0f));
    EXPECT_EQ(-a, OrvoVec3(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(a * 2.0f, OrvoVec3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(a / 4.0f, OrvoVec3(0.25f, 0.5f, 0.75f));
    // Between two vectors * is the dot product: 1*4 + 2*(-5) + 3*6 = 12.
    EXPECT_EQ(a * b, 12.0f);
    // The cross product is (2*6 - 3*(-5), 3*4 - 1*6, 1*(-5) - 2*4) = (27, 6, -13).
    EXPECT_EQ(a.Cross(b), OrvoVec3(27.0f, 6.0f, -13.0f));
    OrvoVec3 c = a;
    // Division by a vector goes component by component: 1/2, 2/4 and 3/8.
    c /= OrvoVec3(2.0f, 4.0f, 8.0f);
    EXPECT_EQ(c, OrvoVec3(0.5f, 0.5f, 0.375f));

    const OrvoVec4 p(1.0f, 2.0f, 3.0f, 4.0f), q(0.5f, 0.5f, 0.5f, 0.5f);
    const OrvoVec4A16 s4 = p + q;
    EXPECT_EQ(s4, OrvoVec4(1.5f, 2.5f, 3.5f, 4.5f));
    // With four components w does count: 0.5 * (1 + 2 + 3 + 4) = 5.
    EXPECT_EQ(p * q, 5.0f);
    EXPECT_EQ(p / 2.0f, OrvoVec4(0.5f, 1.0f, 1.5f, 2.0f));

    const OrvoVec2 u(3.0f, 4.0f);
    EXPECT_EQ(u * OrvoVec2(1.0f, 1.0f), 7.0f);
    EXPECT_EQ(u / 2.0f, OrvoVec2(1.5f, 2.0f));
}

TEST_F(OrvoVectorTest, AlignedArithmeticComputesAllLanes) {
    // The large w values make a leak visible: the dot product is 4 + 10 + 18 = 32, but would be
    // -9968 if the fourth lane were added in.
    OrvoVec3A16 a(1.0f, 2.0f, 3.0f, 100.0f), b(4.0f, 5.0f, 6.0f, -100.0f);
    EXPECT_EQ(a * b, 32.0f);  // the fourth lane is not part of the dot product
    const OrvoVec3A16 sum = a + b;
    EXPECT_EQ(sum, OrvoVec3(5.0f, 7.0f, 9.0f));
    EXPECT_EQ(sum.w, 0.0f);
    EXPECT_EQ(-a, OrvoVec3(-1.0f, -2.0f, -3.0f));
    // Negating 0 must give -0, which subtracting from 0 would not. The sign bit is read directly
    // because == treats 0 and -0 as equal.
    EXPECT_TRUE(std::signbit((-OrvoVec3A16(0.0f, 1.0f, 1.0f)).x));

    // Division by a scalar uses a refined reciprocal estimate: close, not necessarily exact.
    const OrvoVec3A16 q = OrvoVec3A16(3.0f, 6.0f, 9.0f) / 3.0f;
    ExpectVec3Near(q, OrvoVec3(1.0f, 2.0f, 3.0f), 1e-5f);
    OrvoVec3A16 d(1.0f, 2.0f, 3.0f);
    d /= OrvoVec3(2.0f, 4.0f, 8.0f);  // a plain, possibly unaligned operand
    EXPECT_EQ(d, OrvoVec3(0.5f, 0.5f, 0.375f));
    d *= OrvoVec3(2.0f, 2.0f, 2.0f);
    EXPECT_EQ(d, OrvoVec3(1.0f, 1.0f, 0.75f));

    // Mixed operands at an address that is 4 mod 16.
    alignas(16) float raw[8] = {0, 1, 2, 3, 4, 0, 0, 0};
    // raw itself is aligned, so raw + 1 lies 4 bytes past a boundary and reads as (1, 2, 3). A
    // load that requires alignment could fault here, so the mixed operators must accept any float
    // address.
    const OrvoVec3& unaligned = *reinterpret_cast<const OrvoVec3*>(raw + 1);
    OrvoVec3A16 e(1.0f, 1.0f, 1.0f);
    e += unaligned;
    EXPECT_EQ(e, OrvoVec3(2.0f, 3.0f, 4.0f));
    e -= unaligned;
    EXPECT_EQ(e, OrvoVec3(1.0f, 1.0f, 1.0f));

    OrvoVec4A16 f(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(f * f, 30.0f);
    // The four floats from raw + 1 are 1, 2, 3 and 4, so f is doubled.
    f += *reinterpret_cast<const OrvoVec4*>(raw + 1);
    EXPECT_EQ(f, OrvoVec4(2.0f, 4.0f, 6.0f, 8.0f));

    OrvoVec3A16 c;
    // The w inputs 2 and 3 are there to show that they do not reach the result, whose w must be 0.
    c.Cross(OrvoVec3A16(1.0f, 0.0f, 0.0f, 2.0f), OrvoVec3A16(0.0f, 1.0f, 0.0f, 3.0f));
    EXPECT_EQ(c, OrvoVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(c.w, 0.0f);
    EXPECT_EQ(OrvoVec3A16(1.0f, 2.0f, 3.0f).Cross(OrvoVec3A16(4.0f, -5.0f, 6.0f)),
              OrvoVec3(27.0f, 6.0f, -13.0f));
}

TEST_F(OrvoVectorTest, LengthsAndNormalisation) {
    OrvoVec3 v(3.0f, 4.0f, 12.0f);
    EXPECT_FLOAT_EQ(v.Length(), 13.0f);
    EXPECT_EQ(v.LengthSqr(), 169.0f);
    EXPECT_NEAR(v.LengthFast(), 13.0f, 0.03f);
    // Normalize returns the length from before the scaling, here sqrt(9 + 16 + 144) = 13, and
    // leaves the vector at length 1.
    EXPECT_FLOAT_EQ(v.Normalize(), 13.0f);
    EXPECT_NEAR(v.Length(), 1.0f, 1e-6f);

    OrvoVec2 u(3.0f, 4.0f);
    EXPECT_FLOAT_EQ(u.Length(), 5.0f);
    EXPECT_NEAR(u.NormalizeFast(), 5.0f, 0.01f);
    EXPECT_NEAR(u.Length(), 1.0f, 2e-3f);

    OrvoVec4 w(1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(w.Normalize(), 2.0f);
    EXPECT_FLOAT_EQ(w.x, 0.5f);

    // w = 1000 would dominate the length if it were counted; 13 shows that only x, y and z are.
    OrvoVec3A16 a(3.0f, 4.0f, 12.0f, 1000.0f);
    EXPECT_EQ(a.Length(), 13.0f);
    EXPECT_EQ(a.LengthFast(), 13.0f);
    EXPECT_NEAR(a.Normalize(), 13.0f, 1e-4f);
    EXPECT_NEAR(a.Length(), 1.0f, 1e-5f);
    OrvoVec4A16 b(2.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(b.NormalizeFast(), 2.0f, 2e-3f);
    EXPECT_NEAR(b.x, 1.0f, 1e-3f);
}

TEST_F(OrvoVectorTest, ZeroVectorsUnderNormalisation) {
    OrvoVec2 v2(0.0f, 0.0f);
    OrvoVec3 v3(0.0f, 0.0f, 0.0f);
    OrvoVec4 v4(0.0f, 0.0f, 0.0f, 0.0f);
    // The plain forms report length 0 and leave a zero vector as it is, so no division by zero
    // reaches the components.
    EXPECT_EQ(v2.Normalize(), 0.0f);
    EXPECT_EQ(v3.Normalize(), 0.0f);
    EXPECT_EQ(v3.NormalizeFast(), 0.0f);
    EXPECT_EQ(v4.Normalize(), 0.0f);
    EXPECT_EQ(v4.NormalizeFast(), 0.0f);
    EXPECT_EQ(v2, OrvoVec2::ZERO);
    EXPECT_EQ(v3, OrvoVec3::ZERO);
    EXPECT_EQ(v4, OrvoVec4::ZERO);

    // The aligned forms use the processor's estimate, infinite for 0.
    OrvoVec3A16 a(0.0f, 0.0f, 0.0f);
    OrvoVec4A16 b(0.0f, 0.0f, 0.0f, 0.0f);
    // Infinity times 0 is NaN, so a zero vector does not survive the aligned forms. Code that
    // moves from the plain to the aligned types has to rule out zero length first.
    a.Normalize();
    b.NormalizeFast();
    EXPECT_TRUE(std::isnan(a.x));
    EXPECT_TRUE(std::isnan(b.w));
}

TEST_F(OrvoVectorTest, ComparisonTruncationClampAndSnap) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN is unequal to itself, so two vectors with identical bits still compare as different; a
    // bytewise comparison would break this.
    EXPECT_FALSE(OrvoVec3(nan, 0, 0) == OrvoVec3(nan, 0, 0));
    EXPECT_TRUE(OrvoVec3(nan, 0, 0) != OrvoVec3(nan, 0, 0));
    EXPECT_TRUE(OrvoVec3(1, 2, 3).Compare(OrvoVec3(1, 2, 3), 0.0f));
    // nextafter gives the closest float above 3, the smallest difference there is, and a tolerance
    // of 0 must still reject it. A difference equal to the tolerance passes, as 0.5 against 0.5
    // shows next.
    EXPECT_FALSE(OrvoVec3(1, 2, 3).Compare(OrvoVec3(1, 2, std::nextafter(3.0f, 4.0f)), 0.0f));
    EXPECT_TRUE(OrvoVec2(1.0f, 1.5f).Compare(OrvoVec2(1.0f, 1.0f), 0.5f));
    EXPECT_FALSE(OrvoVec4(0, 0, 0, 1.5f).Compare(OrvoVec4(0, 0, 0, 1.0f), 0.49f));

    OrvoVec3 v(3.0f, 4.0f, 0.0f);
    // Truncate limits the length and never stretches: the vector has length 5, so limits of 10 and
    // 5 leave it exactly alone and 2.5 halves it.
    v.Truncate(10.0f);
    EXPECT_EQ(v, OrvoVec3(3.0f, 4.0f, 0.0f));
    v.Truncate(5.0f);
    EXPECT_EQ(v, OrvoVec3(3.0f, 4.0f, 0.0f));
    v.Truncate(2.5f);
    ExpectVec3Near(v, OrvoVec3(1.5f, 2.0f, 0.0f));
    // A limit of 0 must give the exact zero vector.
    v.Truncate(0.0f);
    EXPECT_EQ(v, OrvoVec3::ZERO);
    OrvoVec2 u(6.0f, 8.0f);
    EXPECT_TRUE(u.Truncate(5.0f).Compare(OrvoVec2(3.0f, 4.0f), 1e-6f));

    OrvoVec3 c(-5.0f, 0.5f, 5.0f);
    c.Clamp(OrvoVec3(-1, -1, -1), OrvoVec3(1, 1, 1));
    EXPECT_EQ(c, OrvoVec3(-1.0f, 0.5f, 1.0f));

    // SnapInt drops the fraction towards zero, so -1.5 becomes -1 and 1.5 becomes 1. Snap rounds
    // to the nearest integer with halves going up, so -1.5 becomes -1 but 1.5 becomes 2.
    OrvoVec3 s(-1.5f, 1.5f, 2.49f);
    OrvoVec3 t = s;
    s.SnapInt();
    t.Snap();
    EXPECT_EQ(s, OrvoVec3(-1.0f, 1.0f, 2.0f));
    EXPECT_EQ(t, OrvoVec3(-1.0f, 2.0f, 2.0f));
}

TEST_F(OrvoVectorTest, InterpolationClampsTheFraction) {
    const OrvoVec3 a(0.0f, 0.0f, 0.0f), b(10.0f, 20.0f, -30.0f);
    OrvoVec3 v;
    // Fractions outside 0 to 1 give the nearer end point exactly, so the results can be compared
    // with ==.
    v.Lerp(a, b, -1.0f);
    EXPECT_EQ(v, a);
    v.Lerp(a, b, 2.0f);
    EXPECT_EQ(v, b);
    v.Lerp(a, b, 0.25f);
    EXPECT_EQ(v, OrvoVec3(2.5f, 5.0f, -7.5f));
    OrvoVec4 w;
    w.Lerp(OrvoVec4::ZERO, OrvoVec4::UNIT_SCALE, 0.5f);
    EXPECT_EQ(w, OrvoVec4(0.5f, 0.5f, 0.5f, 0.5f));
    OrvoVec2 u;
    u.Lerp(OrvoVec2::ZERO, OrvoVec2::UNIT_X, 5.0f);
    EXPECT_EQ(u, OrvoVec2::UNIT_X);

    // Halfway along the 90 degree arc both components are cos 45. A linear blend would give (0.5,
    // 0.5, 0), which is shorter than 1.
    v.SLerp(OrvoVec3::UNIT_X, OrvoVec3::UNIT_Y, 0.5f);
    ExpectVec3Near(v, OrvoVec3(OrvoMath::SQRT_1OVER2, OrvoMath::SQRT_1OVER2, 0.0f));
    v.SLerp(OrvoVec3::UNIT_X, OrvoVec3::UNIT_X, 0.5f);  // parallel: linear weights
    EXPECT_EQ(v, OrvoVec3::UNIT_X);
    v.SLerp(OrvoVec3::UNIT_X, OrvoVec3::UNIT_Y, 0.0f);
    EXPECT_EQ(v, OrvoVec3::UNIT_X);
}

TEST_F(OrvoVectorTest, YawAndPitchInDegrees) {
    struct Case {
        OrvoVec3 v;
        float yaw, pitch;
    };
    // Yaw turns from +z towards +x and pitch grows downwards, both kept in 0 to 360: -x gives 270,
    // not -90, and straight up gives pitch 270. A vertical vector has no heading and reports yaw
    // 0.
    const Case cases[] = {
        {OrvoVec3(0, 0, 1), 0.0f, 0.0f},    {OrvoVec3(1, 0, 0), 90.0f, 0.0f},
        {OrvoVec3(0, 0, -1), 180.0f, 0.0f}, {OrvoVec3(-1, 0, 0), 270.0f, 0.0f},
        {OrvoVec3(0, 1, 0), 0.0f, 270.0f},  {OrvoVec3(0, -1, 0), 0.0f, 90.0f},
        {OrvoVec3(0, -1, 1), 0.0f, 45.0f},  {OrvoVec3(0, 1, 1), 0.0f, 315.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.v.x << " " << c.v.y << " " << c.v.z);
        EXPECT_NEAR(c.v.ToYaw(), c.yaw, 1e-4f);
        EXPECT_NEAR(c.v.ToPitch(), c.pitch, 1e-4f);
    }
}

TEST_F(OrvoVectorTest, PerpendicularVectors) {
    OrvoVec3 first, second;
    // The z axis has no x or y part to build a perpendicular from, so its answer is fixed. Here
    // first cross second is -z, the opposite handedness to OrthogonalBasis below.
    OrvoVec3(0.0f, 0.0f, 1.0f).NormalVectors(first, second);
    EXPECT_EQ(first, OrvoVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(second, OrvoVec3(0.0f, -1.0f, 0.0f));

    // All five have length 1, for example 0.48² + 0.6² + 0.64² = 1, which the unit-length checks
    // on the results rely on.
    const OrvoVec3 dirs[] = {OrvoVec3(0.6f, 0.0f, 0.8f), OrvoVec3(0.0f, 0.6f, -0.8f),
                             OrvoVec3(0.48f, 0.6f, 0.64f), OrvoVec3(1.0f, 0.0f, 0.0f),
                             OrvoVec3(-0.36f, 0.48f, -0.8f)};
    for (const OrvoVec3& d : dirs) {
        SCOPED_TRACE(::testing::Message() << d.x << " " << d.y << " " << d.z);
        for (int form = 0; form < 2; ++form) {
            if (form == 0) {
                d.OrthogonalBasis(first, second);
            } else {
                d.NormalVectors(first, second);
            }
            EXPECT_NEAR(first * d, 0.0f, 1e-6f);
            EXPECT_NEAR(second * d, 0.0f, 1e-6f);
            EXPECT_NEAR(first * second, 0.0f, 1e-6f);
            EXPECT_NEAR(first.Length(), 1.0f, 1e-6f);
            EXPECT_NEAR(second.Length(), 1.0f, 1e-6f);
        }
        // The basis is right-handed: first cross second is the vector itself.
        d.OrthogonalBasis(first, second);
        ExpectVec3Near(first.Cross(second), d, 1e-6f);
    }
}

TEST_F(OrvoVectorTest, PlaneProjections) {
    OrvoVec3 v(1.0f, -2.0f, 3.0f);
    // The part along the normal is removed: v * n = -2, and subtracting -2 * n brings y from -2 to
    // 0.
    v.ProjectOntoPlane(OrvoVec3::UNIT_Y);
    EXPECT_EQ(v, OrvoVec3(1.0f, 0.0f, 3.0f));
    OrvoVec3 w(0.0f, -2.0f, 0.0f);
    // The dot product -2 becomes -4 with the scale of 2, and subtracting it takes y from -2 to 2,
    // a full bounce off the plane.
    w.ProjectOntoPlane(OrvoVec3::UNIT_Y, 2.0f);  // b < 0: multiplied by the scale
    EXPECT_EQ(w, OrvoVec3(0.0f, 2.0f, 0.0f));

    OrvoVec3 a(1.0f, -1.0f, 0.0f);
    EXPECT_TRUE(a.ProjectAlongPlane(OrvoVec3::UNIT_Y, 0.01f));
    EXPECT_NEAR(a * OrvoVec3::UNIT_Y, 0.0f, 1e-6f);
    // Nothing remains once the normal part is gone, so the call returns false and must leave the
    // vector untouched.
    OrvoVec3 b(0.0f, 1.0f, 0.0f);  // along the normal: no plane direction
    EXPECT_FALSE(b.ProjectAlongPlane(OrvoVec3::UNIT_Y, 0.01f));
    EXPECT_EQ(b, OrvoVec3(0.0f, 1.0f, 0.0f));

    OrvoVec3 s(0.0f, 0.0f, 5.0f);
    s.ProjectSelfOntoSphere(0.0f);
    EXPECT_EQ(s.z, 0.0f);  // falls to r²/(2·sqrt(d)) = 0
    // Radius and distance are both 0, where the falling-off formula would be 0/0; the result must
    // be 0, not NaN.
    OrvoVec3 z(0.0f, 0.0f, 0.0f);
    z.ProjectSelfOntoSphere(0.0f);
    EXPECT_EQ(z.z, 0.0f);
    OrvoVec3 t(0.0f, 0.0f, 0.0f);
    t.ProjectSelfOntoSphere(2.0f);
    EXPECT_FLOAT_EQ(t.z, 2.0f);
}

TEST_F(OrvoVectorTest, DenormalsAndDegenerateNormals) {
    struct Denormal {
        OrvoVec3 in, out;
        bool found;
    };
    // The cut-off lies well above the true denormals, since 1e-31 is still a normal float and is
    // cleared. An exact 0 also counts as found, which is why (1, 1, 0) returns true without
    // changing.
    const Denormal denormals[] = {{OrvoVec3(1e-31f, 1, -1e-31f), OrvoVec3(0, 1, 0), true},
                                  {OrvoVec3(1, 1, 0), OrvoVec3(1, 1, 0), true},
                                  {OrvoVec3(1, 1, 1), OrvoVec3(1, 1, 1), false}};
    for (const Denormal& c : denormals) {
        OrvoVec3 v = c.in;
        EXPECT_EQ(v.FixDenormals(), c.found);
        EXPECT_EQ(v, c.out);
    }

    struct Degenerate {
        OrvoVec3 in, out;
        bool changed;
    };
    // Two zero components snap the third to 1 or -1, a component of 1 or -1 clears the other two,
    // and the zero vector becomes (0, 0, -1). One zero component alone, as in (0.6, 0.8, 0),
    // changes nothing, and the return value tells whether anything was written.
    const Degenerate degenerates[] = {
        {OrvoVec3(0, 0, 0), OrvoVec3(0, 0, -1), true},
        {OrvoVec3(0, 0.5f, 0), OrvoVec3(0, 1, 0), true},
        {OrvoVec3(1, 0.1f, 0.2f), OrvoVec3(1, 0, 0), true},
        {OrvoVec3(0.6f, 0.8f, 0), OrvoVec3(0.6f, 0.8f, 0), false},
        {OrvoVec3(0, 0, 1), OrvoVec3(0, 0, 1), false},
        {OrvoVec3(-3, 0, 0), OrvoVec3(-1, 0, 0), true},
        {OrvoVec3(0, 0, -0.2f), OrvoVec3(0, 0, -1), true},
        {OrvoVec3(0.3f, -1, 0), OrvoVec3(0, -1, 0), true},
        {OrvoVec3(0.1f, 0.2f, -1), OrvoVec3(0, 0, -1), true},
    };
    for (const Degenerate& c : degenerates) {
        SCOPED_TRACE(::testing::Message() << c.in.x << " " << c.in.y << " " << c.in.z);
        OrvoVec3 v = c.in;
        EXPECT_EQ(v.FixDegenerateNormal(), c.changed);
        EXPECT_EQ(v, c.out);
    }
}

TEST_F(OrvoVectorTest, VectorToMatrixFrame) {
    // The vector becomes row 0 without being normalised, row 1 is a horizontal unit vector, and
    // row 2 is row 0 cross row 1, so it takes on the length of the input: 2 here and 5 for (3, 4,
    // 0).
    const OrvoMat3 m = OrvoVec3(0.0f, 0.0f, 2.0f).ToMat3();
    EXPECT_EQ(m[0], OrvoVec3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(m[1], OrvoVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m[2], OrvoVec3(0.0f, 2.0f, 0.0f));
    const OrvoMat3 n = OrvoVec3(3.0f, 4.0f, 0.0f).ToMat3();
    ExpectVec3Near(n[1], OrvoVec3(-0.8f, 0.6f, 0.0f));
    ExpectVec3Near(n[2], OrvoVec3(0.0f, 0.0f, 5.0f), 1e-5f);
}

}  // namespace
