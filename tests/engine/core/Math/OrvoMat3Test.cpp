/*
 * Exercises the engine's 3x3 float matrix through exact small-integer cases and tolerance-based
 * rotation cases. The convention throughout is row vectors: rows are the images of the axes, a
 * product applies its left factor first, and the transpose of a rotation undoes it. Results are
 * usually computed twice, once by the in-place method and once by the copying one or by hand, and
 * then compared. Tests share no state; each builds its own matrices from the constants and the two
 * rotation helpers.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Math/OrvoMat3.h"
#include "Math/OrvoMat4.h"

namespace {

class OrvoMat3Test : public ::testing::Test {};

// A positive angle turns X towards Y: row 0, the image of X, is (c, s, 0). Swapping the sign of s
// would give the transpose, which is the opposite turn.
OrvoMat3 RotationZ(float a) {
    const float s = std::sin(a), c = std::cos(a);
    return OrvoMat3(c, s, 0, -s, c, 0, 0, 0, 1);
}

OrvoMat3 RotationX(float a) {
    const float s = std::sin(a), c = std::cos(a);
    return OrvoMat3(1, 0, 0, 0, c, s, 0, -s, c);
}

// Stricter than ==, since memcmp tells -0 from +0. It shows that a failed inversion wrote nothing
// back.
bool BitIdentical(const OrvoMat3& a, const OrvoMat3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(OrvoMat3Test, ConstructionAccessAndConstants) {
    const float rows[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}};
    const OrvoMat3 m(rows);
    EXPECT_EQ(m, OrvoMat3(OrvoVec3(1, 2, 3), OrvoVec3(4, 5, 6), OrvoVec3(7, 8, 10)));
    EXPECT_EQ(m[2][1], 8.0f);
    EXPECT_EQ(m.ToFloatPtr()[5], 6.0f);
    EXPECT_EQ(m.GetDimension(), 9);
    EXPECT_EQ(m.Trace(), 16.0f);
    // The last element is 10 because 9 would make the rows dependent. Here 1*(50-48) - 2*(40-42) +
    // 3*(32-35) = -3.
    EXPECT_EQ(m.Determinant(), -3.0f);
    OrvoMat3 z = m;
    z.Zero();
    EXPECT_EQ(z, mat3_zero);
    z.Identity();
    EXPECT_EQ(z, mat3_identity);
    EXPECT_FALSE(mat3_identity.IsRotated());
    OrvoMat3 changed = mat3_identity;
    // A pure scale along Z already counts as rotated here, so IsRotated does not look at
    // off-diagonal elements alone.
    changed[2][2] = 2.0f;
    EXPECT_TRUE(changed.IsRotated());
}

TEST_F(OrvoMat3Test, ArithmeticAndProducts) {
    const OrvoMat3 a(1, 2, 3, 4, 5, 6, 7, 8, 10);
    const OrvoMat3 b(2, 0, 0, 0, 3, 0, 1, 0, 1);
    // Row 0 of the product is 1*(2,0,0) + 2*(0,3,0) + 3*(1,0,1) = (5,6,3).
    EXPECT_EQ(a * b, OrvoMat3(5, 6, 3, 14, 15, 6, 24, 24, 10));
    EXPECT_EQ(a + b, OrvoMat3(3, 2, 3, 4, 8, 6, 8, 8, 11));
    EXPECT_EQ(a - a, mat3_zero);
    EXPECT_EQ(-a + a, mat3_zero);
    EXPECT_EQ(a * 2.0f, a + a);

    // v·M: the rows of M are the images of the axes, and A acts first in A·B.
    const OrvoVec3 v(1, 1, 1);
    EXPECT_EQ(a * v, OrvoVec3(12, 15, 19));
    EXPECT_EQ((a * b) * v, b * (a * v));
    const OrvoVec4 w = a * OrvoVec4(1, 0, 0, 9);
    // The fourth component is carried through untouched, so 9 comes back while x = 1 selects row
    // 0.
    EXPECT_EQ(w, OrvoVec4(1, 2, 3, 9));
    EXPECT_EQ(a.TransposeMultVec(v), OrvoVec3(6, 15, 25));
    OrvoVec3 dst;
    a.ProjectVector(v, dst);
    EXPECT_EQ(dst, a * v);
    a.UnprojectVector(v, dst);
    EXPECT_EQ(dst, OrvoVec3(6, 15, 25));

    // Squaring in place reads the operand before writing.
    OrvoMat3 sq = a;
    sq *= sq;
    EXPECT_EQ(sq, a * a);
}

TEST_F(OrvoMat3Test, RotationsAreUndoneByTheirTranspose) {
    const OrvoMat3 r = RotationZ(0.7f) * RotationX(-1.3f);
    EXPECT_TRUE(r.TransposeMultiply(r).IsIdentity(1e-6f));
    EXPECT_TRUE((r * r.Transpose()).IsIdentity(1e-6f));
    const OrvoVec3 v(0.3f, -2.0f, 5.0f);
    OrvoVec3 back;
    r.UnprojectVector(r * v, back);
    EXPECT_TRUE(back.Compare(v, 1e-5f));
    EXPECT_TRUE(r.TransposeMultVec(r * v).Compare(v, 1e-5f));

    OrvoMat3 t = r;
    t.TransposeSelf();
    EXPECT_EQ(t, r.Transpose());
    EXPECT_EQ(t.TransposeSelf(), r);
    // Getting r back, not its transpose, shows that the argument is the operand that gets
    // transposed.
    EXPECT_EQ(r.TransposeMultiply(mat3_identity), r);
}

TEST_F(OrvoMat3Test, Tests) {
    const OrvoMat3 sym(1, 2, 3, 2, 5, 6, 3, 6, 9);
    EXPECT_TRUE(sym.IsSymmetric(0.0f));
    // The mirrored elements 2 and 2.5 differ by exactly 0.5, so 0.4 rejects them and 0.5 accepts
    // them: the tolerance is inclusive.
    EXPECT_FALSE(OrvoMat3(1, 2, 3, 2.5f, 5, 6, 3, 6, 9).IsSymmetric(0.4f));
    EXPECT_TRUE(OrvoMat3(1, 2, 3, 2.5f, 5, 6, 3, 6, 9).IsSymmetric(0.5f));
    EXPECT_TRUE(OrvoMat3(4, 0, 0, 0, -2, 0, 0, 0, 7).IsDiagonal(0.0f));
    EXPECT_FALSE(OrvoMat3(4, 0, 0, 0, -2, 0, 0, -0.1f, 7).IsDiagonal(0.05f));
    OrvoMat3 m = mat3_identity;
    m[1][0] = 0.25f;
    EXPECT_TRUE(m.IsIdentity(0.25f));
    EXPECT_FALSE(m.IsIdentity(0.2f));
    EXPECT_TRUE(m != mat3_identity);
}

TEST_F(OrvoMat3Test, Inverse) {
    const OrvoMat3 a(1, 2, 3, 0, 1, 4, 5, 6, 0);
    OrvoMat3 inv = a;
    ASSERT_TRUE(inv.InverseSelf());
    // The determinant is -24 + 40 - 15 = 1, so the inverse has whole-number elements and can be
    // compared exactly.
    EXPECT_EQ(inv, OrvoMat3(-24, 18, 5, 20, -15, -4, -5, 4, 1));
    EXPECT_TRUE((a * inv).IsIdentity(1e-6f));
    EXPECT_EQ(a.InverseFast(), inv);

    // Singular: unchanged bit for bit, including a determinant just under the threshold.
    const OrvoMat3 singular[] = {OrvoMat3(1, 2, 3, 2, 4, 6, 0, 0, 1),
                                 OrvoMat3(1e-5f, 0, 0, 0, 1e-5f, 0, 0, 0, 1e-5f), mat3_zero};
    // The first matrix has row 1 equal to twice row 0. The second is regular in exact arithmetic,
    // but its determinant is only 1e-15.
    for (const OrvoMat3& s : singular) {
        OrvoMat3 c = s;
        EXPECT_FALSE(c.InverseSelf());
        EXPECT_TRUE(BitIdentical(c, s));
        EXPECT_FALSE(c.InverseFastSelf());
        EXPECT_TRUE(BitIdentical(s.Inverse(), s));
    }
}

TEST_F(OrvoMat3Test, OrthoNormalisation) {
    const OrvoMat3 skew(1, 0, 0, 1, 1, 0, 0, 0, 1);
    OrvoMat3 self = skew;
    self.OrthoNormalizeSelf();
    EXPECT_TRUE(self.Compare(mat3_identity, 1e-7f));
    const OrvoMat3 copy = skew.OrthoNormalize();
    // For this skewed input the copying form differs from the in-place one. Its row 0 matches the
    // normalised cross product of source rows 1 and 2: (1,1,0) x (0,0,1) = (1,-1,0).
    EXPECT_TRUE(copy[0].Compare(OrvoVec3(0.70710677f, -0.70710677f, 0.0f), 1e-6f));
    EXPECT_TRUE(copy[1].Compare(OrvoVec3(0.0f, 1.0f, 0.0f), 1e-7f));
    EXPECT_TRUE(copy[2].Compare(OrvoVec3(0.0f, 0.0f, 1.0f), 1e-7f));

    const OrvoMat3 r = RotationZ(0.4f) * RotationX(1.1f);
    OrvoMat3 rs = r;
    rs.OrthoNormalizeSelf();
    EXPECT_TRUE(rs.Compare(r.OrthoNormalize(), 1e-6f));
    EXPECT_TRUE(rs.Compare(r, 1e-6f));
}

TEST_F(OrvoMat3Test, DegeneraciesAndDenormals) {
    OrvoMat3 z = mat3_zero;
    EXPECT_TRUE(z.FixDegeneracies());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(z[i], OrvoVec3(0, 0, -1));
    }
    OrvoMat3 id = mat3_identity;
    EXPECT_FALSE(id.FixDegeneracies());
    OrvoMat3 nearly(1, 1e-3f, 0, 0, 2, 0, 0.6f, 0.8f, 0);
    EXPECT_TRUE(nearly.FixDegeneracies());
    // Row 0 loses its 1e-3 and row 1 shrinks from length 2 to 1, while row 2 has two large
    // components and stays as it is.
    EXPECT_EQ(nearly, OrvoMat3(1, 0, 0, 0, 1, 0, 0.6f, 0.8f, 0));

    OrvoMat3 i2 = mat3_identity;
    EXPECT_TRUE(i2.FixDenormals());
    EXPECT_EQ(i2, mat3_identity);
    OrvoMat3 tiny(1, 1e-31f, 1, 1, 1, 1, 1, 1, -1e-35f);
    EXPECT_TRUE(tiny.FixDenormals());
    // 1e-31 is still a normal float, so the cut-off for flushing to zero lies well above the true
    // denormal range.
    EXPECT_EQ(tiny, OrvoMat3(1, 0, 1, 1, 1, 1, 1, 1, 0));
    OrvoMat3 full(1, 1, 1, 1, 1, 1, 1, 1, 1);
    EXPECT_FALSE(full.FixDenormals());
}

TEST_F(OrvoMat3Test, InertiaTensors) {
    const OrvoMat3 inertia(2, 0, 0, 0, 3, 0, 0, 0, 4);
    // Moving the centre of mass from the origin by (1, 2, 0).
    const OrvoMat3 moved = inertia.InertiaTranslate(2.0f, OrvoVec3(0, 0, 0), OrvoVec3(1, 2, 0));
    // With mass 2 and offset (1,2,0), the diagonal loses 2*(4+0) = 8, 2*(1+0) = 2 and 2*(1+4) =
    // 10, and the xy elements gain 2*1*2 = 4.
    EXPECT_EQ(moved, OrvoMat3(2 - 8, 4, 0, 4, 3 - 2, 0, 0, 0, 4 - 10));
    OrvoMat3 self = inertia;
    EXPECT_EQ(self.InertiaTranslateSelf(2.0f, OrvoVec3(0, 0, 0), OrvoVec3(1, 2, 0)), moved);
    // Moving back restores the tensor.
    EXPECT_TRUE(moved.InertiaTranslate(2.0f, OrvoVec3(1, 2, 0), OrvoVec3(-1, -2, 0)).Compare(inertia, 1e-6f));

    const OrvoMat3 quarter = RotationZ(OrvoMath::HALF_PI);
    const OrvoMat3 rotated = inertia.InertiaRotate(quarter);
    EXPECT_TRUE(rotated.Compare(OrvoMat3(3, 0, 0, 0, 2, 0, 0, 0, 4), 1e-6f));
    OrvoMat3 r = quarter;
    r.InertiaRotateSelf(r);  // the argument may be the matrix itself
    EXPECT_TRUE(r.Compare(quarter * quarter * quarter.Transpose(), 1e-6f));
}

TEST_F(OrvoMat3Test, WideningToFourByFour) {
    EXPECT_EQ(mat3_identity.ToMat4(), mat4_identity);
    const OrvoMat4A16 m = OrvoMat3(1, 2, 3, 4, 5, 6, 7, 8, 9).ToMat4();
    EXPECT_EQ(m, OrvoMat4(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1));
    EXPECT_EQ(m.ToMat3(), OrvoMat3(1, 2, 3, 4, 5, 6, 7, 8, 9));
}

}  // namespace
