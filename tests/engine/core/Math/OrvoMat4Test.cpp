/*
 * Checks the 4x4 float matrix in its plain form and its 16-byte aligned form, which must give the
 * same results. Products are held bit for bit against a scalar reference, with operands that are
 * aligned, plain or deliberately misaligned, so a change in summation order or an alignment
 * assumption shows up. Later tests cover inversion, including inputs it must refuse, and then
 * local and world transforms and look-at. Vectors are rows and the translation sits in row 3, so
 * local operations multiply from the left and world operations from the right. The helpers are
 * deterministic, and no test depends on another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "Math/OrvoMat4.h"

namespace {

class OrvoMat4Test : public ::testing::Test {};

// Aligned matrices are also compared as OrvoMat4, over its 64 bytes of floats. Rounding
// differences and the sign of zero count as mismatches.
bool BitIdentical(const OrvoMat4& a, const OrvoMat4& b) {
    return std::memcmp(&a, &b, sizeof(OrvoMat4)) == 0;
}

bool Aligned16(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
}

// A deterministic spread of awkward values (no exact binary fractions).
OrvoMat4A16 Irregular(unsigned seed) {
    OrvoMat4A16 m;
    // Unsigned arithmetic wraps modulo 2^32, so a given seed yields the same sequence on every
    // run.
    uint32_t s = seed * 2654435761u + 12345u;
    for (int i = 0; i < 16; ++i) {
        s = s * 1664525u + 1013904223u;
        // The shift drops the weak low bits of the generator and leaves a 24-bit value, so the
        // signed cast cannot go negative. Elements therefore run from 0 to 20000 / 3001.7, about
        // 6.66.
        m.ToFloatPtr()[i] = static_cast<float>(static_cast<int32_t>(s >> 8) % 20001) / 3001.7f;
    }
    return m;
}

// The product written out element by element in the same summation order.
OrvoMat4 ScalarProduct(const OrvoMat4& a, const OrvoMat4& b) {
    OrvoMat4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // One product is added at a time, from k = 0 to 3. Float addition is not associative,
            // so regrouping the terms could change the last bits and break the exact comparisons.
            float t = a[i][0] * b[0][j];
            t = t + a[i][1] * b[1][j];
            t = t + a[i][2] * b[2][j];
            t = t + a[i][3] * b[3][j];
            r[i][j] = t;
        }
    }
    return r;
}

// An OrvoMat4 placed at an address that is 4 mod 16.
struct Unaligned {
    // 80 bytes leave room for the 64-byte matrix at offset 4, which ends at byte 68. The alignas
    // matters: without it, offset 4 might happen to land on a multiple of 16.
    alignas(16) unsigned char bytes[16 * 5];
    OrvoMat4* m;
    // The matrix is built inside the object's own buffer, so m stays valid only as long as this
    // object lives, and a copy would still point at the original's bytes.
    explicit Unaligned(const OrvoMat4& src) : m(new (bytes + 4) OrvoMat4(src)) {}
};

TEST_F(OrvoMat4Test, ConstructionAndAccess) {
    const OrvoMat4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m[2], OrvoVec4(9, 10, 11, 12));
    EXPECT_EQ(m.ToFloatPtr()[13], 14.0f);
    EXPECT_EQ(m.Trace(), 34.0f);
    EXPECT_EQ(m.GetDimension(), 16);
    EXPECT_EQ(m.ToMat3(), OrvoMat3(1, 2, 3, 5, 6, 7, 9, 10, 11));
    const float rows[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    EXPECT_EQ(OrvoMat4(rows), m);
    EXPECT_EQ(OrvoMat4A16(rows), m);
    EXPECT_EQ(OrvoMat4(OrvoVec4(1, 2, 3, 4), OrvoVec4(5, 6, 7, 8), OrvoVec4(9, 10, 11, 12),
                       OrvoVec4(13, 14, 15, 16)),
              m);
    // The vector becomes row 3, and the last column is filled with 0, 0, 0, 1.
    EXPECT_EQ(OrvoMat4(OrvoMat3(1, 2, 3, 4, 5, 6, 7, 8, 9), OrvoVec3(-1, -2, -3)),
              OrvoMat4(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, -1, -2, -3, 1));

    OrvoMat4 z = m;
    z.Identity();
    EXPECT_TRUE(z.IsIdentity(0.0f));
    EXPECT_TRUE(BitIdentical(z, mat4_identity));
    z.Zero();
    EXPECT_TRUE(BitIdentical(z, mat4_zero));
    EXPECT_TRUE(Aligned16(&mat4_identity));

    OrvoMat4A16 a(m);
    a[1].w = 80.0f;
    // Rows are four floats, 16 bytes, so an aligned matrix has aligned rows as well.
    EXPECT_TRUE(Aligned16(&a[1]));
    EXPECT_EQ(a[1][3], 80.0f);
}

TEST_F(OrvoMat4Test, AlignedHeapInstances) {
    OrvoMat4A16* one = new OrvoMat4A16(mat4_identity);
    OrvoMat4A16* many = new OrvoMat4A16[5];
    ASSERT_NE(one, nullptr);
    ASSERT_NE(many, nullptr);
    EXPECT_TRUE(Aligned16(one));
    for (int i = 0; i < 5; ++i) {
        // Array elements stay aligned only if the size of the type is a multiple of 16, so every
        // element is checked and not just the first.
        EXPECT_TRUE(Aligned16(&many[i]));
        many[i] = *one * *one;
    }
    EXPECT_EQ(many[4], mat4_identity);
    delete one;
    delete[] many;
}

TEST_F(OrvoMat4Test, ProductsAgreeBitForBitWhateverTheOperandType) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        const OrvoMat4A16 a = Irregular(seed), b = Irregular(seed + 100);
        // Operators are picked by static type, so these plain copies reach the plain overloads
        // with the same values.
        const OrvoMat4 pa = a, pb = b;
        const OrvoMat4 reference = ScalarProduct(a, b);
        EXPECT_TRUE(BitIdentical(pa * pb, reference));
        EXPECT_TRUE(BitIdentical(a * b, reference));

        const Unaligned ub(b);
        // The right operand lies at 4 mod 16, so an aligned load on it would fault or read
        // wrongly. The left one is aligned.
        EXPECT_TRUE(BitIdentical(a * *ub.m, reference));
        OrvoMat4A16 c = a;
        c *= *ub.m;
        EXPECT_TRUE(BitIdentical(c, reference));
        OrvoMat4A16 d = a;
        d *= b;
        EXPECT_TRUE(BitIdentical(d, reference));
        OrvoMat4 e = pa;
        e *= pb;
        EXPECT_TRUE(BitIdentical(e, reference));

        // Squares in place read the operand before writing.
        OrvoMat4A16 s = a;
        s *= s;
        EXPECT_TRUE(BitIdentical(s, pa * pa));
        OrvoMat4 t = pa;
        t *= t;
        EXPECT_TRUE(BitIdentical(t, pa * pa));
    }
}

TEST_F(OrvoMat4Test, ElementwiseArithmetic) {
    const OrvoMat4A16 a = Irregular(3), b = Irregular(4);
    // The misaligned copy of b stands in as right operand for both += and the binary minus, and
    // must match the aligned results exactly.
    const Unaligned ub(b);
    OrvoMat4A16 sum = a;
    sum += *ub.m;
    EXPECT_TRUE(BitIdentical(sum, a + b));
    OrvoMat4 psum = a;
    psum += b;
    EXPECT_TRUE(BitIdentical(psum, sum));
    OrvoMat4A16 diff = a;
    diff -= b;
    EXPECT_TRUE(BitIdentical(diff, a - *ub.m));
    OrvoMat4A16 scaled = a;
    scaled *= 0.3f;
    OrvoMat4 pscaled = a;
    pscaled *= 0.3f;
    EXPECT_TRUE(BitIdentical(scaled, a * 0.3f));
    EXPECT_TRUE(BitIdentical(pscaled, scaled));
    EXPECT_EQ(a - a, mat4_zero);
}

TEST_F(OrvoMat4Test, VectorTransforms) {
    OrvoMat4A16 m = OrvoMat3(0, 1, 0, -1, 0, 0, 0, 0, 1).ToMat4();  // a quarter turn about Z
    m[3] = OrvoVec4(10, 20, 30, 1);
    const OrvoVec3 p(1, 2, 3);
    // x*row0 + y*row1 + z*row2 + row3 = (0,1,0) + (-2,0,0) + (0,0,3) + (10,20,30) = (8,21,33).
    EXPECT_EQ(m * p, OrvoVec3(8, 21, 33));
    EXPECT_EQ((m * p).w, 1.0f);
    // With w = 0 the vector is a direction, and row 3 contributes nothing.
    EXPECT_EQ(m * OrvoVec4(1, 2, 3, 0), OrvoVec4(-2, 1, 3, 0));
    EXPECT_EQ(m * OrvoVec4(1, 2, 3, 1), OrvoVec4(8, 21, 33, 1));
    // The fourth float of an aligned three-vector is padding. A transform that read it as w would
    // scale the translation by 12345.
    const OrvoVec3A16 lane(1, 2, 3, 12345.0f);
    EXPECT_EQ(m * lane, OrvoVec3(8, 21, 33));
    EXPECT_EQ((m * lane).w, 1.0f);
    const OrvoMat4 plain = m;
    EXPECT_EQ(plain * p, m * lane);

    OrvoVec3 d;
    m.ProjectVectorMat3(d, p);
    EXPECT_EQ(d, OrvoVec3(-2, 1, 3));
    OrvoVec3 back;
    m.UnprojectVectorMat3(back, d);
    EXPECT_EQ(back, p);
    OrvoVec4 v4;
    m.ProjectVector(v4, OrvoVec4(1, 2, 3, 1));
    EXPECT_EQ(v4, OrvoVec4(8, 21, 33, 1));
    m.UnprojectVector(v4, OrvoVec4(1, 0, 0, 0));
    // Unprojecting takes the dot product of the vector with each row, so (1,0,0,0) picks out
    // column 0: 0, -1, 0, 10.
    EXPECT_EQ(v4, OrvoVec4(0, -1, 0, 10));
    // The source may be the destination.
    v4 = OrvoVec4(1, 2, 3, 1);
    m.ProjectVector(v4, v4);
    EXPECT_EQ(v4, OrvoVec4(8, 21, 33, 1));
}

TEST_F(OrvoMat4Test, ComparisonsAndTests) {
    OrvoMat4A16 a = Irregular(9);
    a[2].z = 1.0f;
    OrvoMat4A16 b = a;
    const float eps = 0.125f;
    // 1, 1.125 and 0.125 are exact in binary, so the difference equals eps and must pass. The next
    // float above 1.125 must fail.
    b[2].z = 1.125f;
    EXPECT_TRUE(a.Compare(b, eps));
    b[2].z = std::nextafter(1.125f, 2.0f);
    EXPECT_FALSE(a.Compare(b, eps));
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == OrvoMat4(a));

    OrvoMat4 diag(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 7, 8, 9, 1);
    // Scale and translation do not count as rotation in the 4x4 form, but the translation in row 3
    // does stop the matrix from being diagonal.
    EXPECT_FALSE(diag.IsRotated());
    EXPECT_FALSE(diag.IsDiagonal(0.0f));
    diag[3] = OrvoVec4(0, 0, 0, 1);
    EXPECT_TRUE(diag.IsDiagonal(0.0f));
    diag[1].z = 0.5f;
    EXPECT_TRUE(diag.IsRotated());
    EXPECT_FALSE(diag.IsSymmetric(0.4f));
    EXPECT_TRUE(diag.IsSymmetric(0.5f));
    // Float addition is commutative, so mirrored elements are exactly equal and a zero tolerance
    // holds.
    const OrvoMat4 sym = a + a.Transpose();
    EXPECT_TRUE(sym.IsSymmetric(0.0f));
}

TEST_F(OrvoMat4Test, Transpose) {
    const OrvoMat4A16 a = Irregular(5);
    const OrvoMat4A16 t = a.Transpose();
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(t[i][j], a[j][i]);
        }
    }
    EXPECT_TRUE(BitIdentical(t.Transpose(), a));
    OrvoMat4 sym = a + t;
    const OrvoMat4 before = sym;
    sym.TransposeSelf();
    EXPECT_TRUE(BitIdentical(sym, before));
    const Unaligned u(a);
    EXPECT_TRUE(BitIdentical(u.m->Transpose(), t));
}

TEST_F(OrvoMat4Test, DeterminantAndInverses) {
    const OrvoMat4 m(2, 0, 1, 0, 1, 3, 0, 0, 0, 1, 4, 1, 3, 0, 0, 2);
    // Expanding along row 0 gives 2*24 + 1*11 = 59.
    EXPECT_FLOAT_EQ(m.Determinant(), 59.0f);
    EXPECT_FLOAT_EQ(mat4_identity.Determinant(), 1.0f);

    for (unsigned seed = 20; seed < 26; ++seed) {
        SCOPED_TRACE(seed);
        const OrvoMat4A16 a = Irregular(seed);
        OrvoMat4A16 general = a, fast = a;
        ASSERT_TRUE(general.InverseSelf());
        ASSERT_TRUE(fast.InverseFastSelf());
        EXPECT_TRUE((a * general).IsIdentity(1e-4f));
        EXPECT_TRUE((a * fast).IsIdentity(1e-4f));
        EXPECT_TRUE(general.Compare(fast, 1e-4f));
        // The copying forms must match the in-place ones to the bit, while the general and fast
        // methods need only agree within 1e-4 because they round differently.
        EXPECT_TRUE(BitIdentical(a.Inverse(), general));
        EXPECT_TRUE(BitIdentical(a.InverseFast(), fast));
        EXPECT_NEAR(a.Determinant() * general.Determinant(), 1.0f, 1e-4f);
    }

    OrvoMat4 translation = mat4_identity;
    translation[3] = OrvoVec4(4, -5, 6, 1);
    OrvoMat4 ti = translation;
    ASSERT_TRUE(ti.InverseSelf());
    EXPECT_EQ(ti[3], OrvoVec4(-4, 5, -6, 1));
    OrvoMat4 tf = translation;
    ASSERT_TRUE(tf.InverseFastSelf());
    EXPECT_EQ(tf, ti);
}

TEST_F(OrvoMat4Test, SingularInputsLeaveTheMatrixUnchanged) {
    // Swapping X and Z is regular, but its upper-left 2x2 block is singular.
    const OrvoMat4 swap(0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1);
    OrvoMat4 general = swap, fast = swap;
    EXPECT_TRUE(general.InverseSelf());
    EXPECT_EQ(general, swap);  // its own inverse
    // The top-left block is (0,0; 0,1) with determinant 0, so the fast method refuses a matrix
    // that the general one inverts. A false result here does not prove the matrix singular.
    EXPECT_FALSE(fast.InverseFastSelf());
    EXPECT_TRUE(BitIdentical(fast, swap));
    EXPECT_TRUE(BitIdentical(swap.InverseFast(), swap));

    // A determinant of 1e-15 counts as singular for the general inverse.
    const float s = std::pow(1e-15f, 0.25f);
    const OrvoMat4 tiny(s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, s);
    OrvoMat4 t = tiny;
    EXPECT_FALSE(t.InverseSelf());
    EXPECT_TRUE(BitIdentical(t, tiny));

    // A regular upper-left block with a singular Schur complement.
    const OrvoMat4 schur(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    // The explicit OrvoMat4 gives both list elements one type, which the braced list needs. In the
    // first matrix the lower-right block (0,0; 0,1) is itself the Schur complement, as the
    // off-diagonal blocks are zero.
    for (const OrvoMat4& m : {schur, OrvoMat4(mat4_zero)}) {
        OrvoMat4 g = m, f = m;
        EXPECT_FALSE(g.InverseSelf());
        EXPECT_FALSE(f.InverseFastSelf());
        EXPECT_TRUE(BitIdentical(g, m));
        EXPECT_TRUE(BitIdentical(f, m));
        EXPECT_TRUE(BitIdentical(m.Inverse(), m));
    }
}

// ---- translation, scaling, rotation and look-at

OrvoMat4A16 Affine() {
    // A rotation about Z with sine 0.6 and cosine 0.8, combined with a translation, so that local
    // and world operations give different results.
    OrvoMat4A16 m = OrvoMat3(0.8f, 0.6f, 0, -0.6f, 0.8f, 0, 0, 0, 1).ToMat4();
    m[3] = OrvoVec4(1, 2, 3, 1);
    return m;
}

TEST_F(OrvoMat4Test, LocalAndWorldTranslation) {
    OrvoMat4 local = mat4_identity, world = mat4_identity;
    local.Translate(1, 2, 3);
    world.WTranslate(1, 2, 3);
    EXPECT_EQ(local, world);
    EXPECT_EQ(local[3], OrvoVec4(1, 2, 3, 1));

    local = mat4_identity;
    world = mat4_identity;
    local.RotateY(OrvoMath::HALF_PI);
    world.RotateY(OrvoMath::HALF_PI);
    local.Translate(1, 2, 3);
    world.WTranslate(OrvoVec3(1, 2, 3));
    // After the quarter turn the rows are X = (0,0,-1), Y = (0,1,0) and Z = (1,0,0), so the local
    // step is 1*X + 2*Y + 3*Z = (3,2,-1).
    EXPECT_TRUE(local[3].Compare(OrvoVec4(3, 2, -1, 1), 1e-6f));
    EXPECT_EQ(world[3], OrvoVec4(1, 2, 3, 1));

    // Single-axis forms match the three-float forms.
    OrvoMat4A16 a = Affine(), b = Affine();
    a.TranslateX(2);
    a.TranslateY(-1);
    a.TranslateZ(0.5f);
    b.Translate(2, -1, 0.5f);
    EXPECT_TRUE(a.Compare(b, 1e-6f));
    a = Affine();
    a.WTranslateX(2);
    a.WTranslateY(-1);
    a.WTranslateZ(0.5f);
    EXPECT_EQ(a[3], OrvoVec4(3, 1, 3.5f, 1));

    // The vector form keeps the fourth float of row 3; the float form recomputes it.
    OrvoMat4 odd = mat4_identity;
    odd[0].w = 1.0f;
    OrvoMat4 byVector = odd, byFloats = odd;
    byVector.Translate(OrvoVec3(2, 0, 0));
    byFloats.Translate(2, 0, 0);
    EXPECT_EQ(byVector[3], OrvoVec4(2, 0, 0, 1));
    // The float form adds 2 * row 0 over all four columns, so w becomes 1 + 2*1 = 3.
    EXPECT_EQ(byFloats[3], OrvoVec4(2, 0, 0, 3));
}

TEST_F(OrvoMat4Test, LocalAndWorldScaling) {
    OrvoMat4A16 m = Affine();
    m.ScaleX(2);
    EXPECT_EQ(m[0], OrvoVec4(1.6f, 1.2f, 0, 0));
    EXPECT_EQ(m[3], OrvoVec4(1, 2, 3, 1));
    m = Affine();
    m.Scale(OrvoVec3(2, 3, 4));
    OrvoMat4 expected = Affine();
    expected.ScaleX(2);
    expected.ScaleY(3);
    expected.ScaleZ(4);
    EXPECT_EQ(m, expected);

    OrvoMat4 w = Affine();
    w.WScale(2, 2, 2);
    // World scaling multiplies columns, so the position is scaled too, whereas the local form
    // above leaves row 3 alone.
    EXPECT_EQ(w[3], OrvoVec4(2, 4, 6, 1));
    EXPECT_EQ(w[0], OrvoVec4(1.6f, 1.2f, 0, 0));
    OrvoMat4A16 wa = Affine();
    wa.WScale(OrvoVec3(2, 2, 2));
    EXPECT_EQ(wa, w);
    OrvoMat4 ws = Affine();
    ws.WScaleX(2);
    ws.WScaleY(2);
    ws.WScaleZ(2);
    EXPECT_EQ(ws, w);
    // World scaling is M·S, local scaling S·M.
    OrvoMat4A16 s = mat4_identity;
    s.Scale(2, 3, 4);
    EXPECT_EQ(w, OrvoMat4(Affine()) * OrvoMat4A16(OrvoMat3(2, 0, 0, 0, 2, 0, 0, 0, 2).ToMat4()));
    OrvoMat4 l = Affine();
    l.Scale(2, 3, 4);
    EXPECT_EQ(l, s * Affine());
}

TEST_F(OrvoMat4Test, AxisRotations) {
    const float a = 0.35f;
    float sn, cs;
    OrvoMath::SinCos(a, sn, cs);
    const OrvoMat4A16 rz(cs, sn, 0, 0, -sn, cs, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const OrvoMat4A16 m = Affine();

    OrvoMat4 local = m, world = m;
    local.RotateZ(a);
    world.WRotateZ(a);
    // Exact equality holds only if the rotation methods round just as the full matrix product
    // does, so a shortcut that skips the zero terms must still give the same bits.
    EXPECT_TRUE(BitIdentical(local, rz * m));
    EXPECT_TRUE(BitIdentical(world, m * rz));
    EXPECT_EQ(local[3], m[3]);  // the local form leaves the position
    EXPECT_TRUE(world[3].Compare(OrvoVec4(cs * 1 - sn * 2, sn * 1 + cs * 2, 3, 1), 1e-6f));

    local.RotateZ(-a);
    EXPECT_TRUE(local.Compare(m, 1e-6f));

    // Rows of the axis rotations, on the identity.
    OrvoMat4 x = mat4_identity, y = mat4_identity;
    x.RotateX(a);
    y.WRotateY(a);
    EXPECT_TRUE(x[1].Compare(OrvoVec4(0, cs, sn, 0), 1e-7f));
    EXPECT_TRUE(x[2].Compare(OrvoVec4(0, -sn, cs, 0), 1e-7f));
    EXPECT_TRUE(y[0].Compare(OrvoVec4(cs, 0, -sn, 0), 1e-7f));
    EXPECT_TRUE(y[2].Compare(OrvoVec4(sn, 0, cs, 0), 1e-7f));

    OrvoMat4A16 combined = m, stepwise = m;
    combined.RotateXYZ(OrvoVec3(0.1f, 0.2f, 0.3f));
    stepwise.RotateX(0.1f);
    stepwise.RotateY(0.2f);
    stepwise.RotateZ(0.3f);
    // Local steps multiply from the left, so this is Rz * Ry * Rx * m. The world variant below is
    // m * Rx * Ry * Rz.
    EXPECT_TRUE(BitIdentical(combined, stepwise));
    combined = m;
    stepwise = m;
    combined.WRotateXYZ(0.1f, 0.2f, 0.3f);
    stepwise.WRotateX(0.1f);
    stepwise.WRotateY(0.2f);
    stepwise.WRotateZ(0.3f);
    EXPECT_TRUE(BitIdentical(combined, stepwise));

    // Plain and aligned matrices, and an unaligned one, rotate alike.
    const Unaligned u(m);
    u.m->WRotateY(a);
    OrvoMat4A16 aligned = m;
    aligned.WRotateY(a);
    EXPECT_TRUE(BitIdentical(*u.m, aligned));
}

TEST_F(OrvoMat4Test, LookAt) {
    OrvoMat4 m = Affine();
    // Arguments are position, target and up. Starting from a matrix full of other values shows
    // that every element is overwritten.
    m.LookAt(OrvoVec3(0, 0, 0), OrvoVec3(0, 0, 1), OrvoVec3(0, 1, 0));
    EXPECT_TRUE(BitIdentical(m, mat4_identity));

    // The target is 10 units away and the up vector has length 5, yet the axes come out with unit
    // length.
    m.LookAt(OrvoVec3(1, 2, 3), OrvoVec3(1, 2, 13), OrvoVec3(0, 5, 0));
    EXPECT_TRUE(m.ToMat3().IsIdentity(0.0f));
    EXPECT_EQ(m[3], OrvoVec4(1, 2, 3, 1));

    m.LookAt(OrvoVec3(0, 0, 0), OrvoVec3(3, 0, 3), OrvoVec3(0, 1, 0));
    const OrvoVec3 r0 = m[0].ToVec3(), r1 = m[1].ToVec3(), r2 = m[2].ToVec3();
    EXPECT_TRUE(r2.Compare(OrvoVec3(OrvoMath::SQRT_1OVER2, 0, OrvoMath::SQRT_1OVER2), 1e-6f));
    EXPECT_TRUE(r0.Cross(r1).Compare(r2, 1e-6f));
    EXPECT_EQ(m[0].w, 0.0f);

    // With the target at the position there is no viewing direction, and the three axis rows
    // become zero instead of NaN.
    m.LookAt(OrvoVec3(1, 1, 1), OrvoVec3(1, 1, 1), OrvoVec3(0, 1, 0));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m[i], OrvoVec4(0, 0, 0, 0));
    }
    // Up is parallel to the view direction, so their cross product vanishes. Row 0 and the row 1
    // derived from it are zero, while row 2 still holds the direction.
    m.LookAt(OrvoVec3(0, 0, 0), OrvoVec3(0, 4, 0), OrvoVec3(0, 1, 0));
    EXPECT_EQ(m[0], OrvoVec4(0, 0, 0, 0));
    EXPECT_EQ(m[1], OrvoVec4(0, 0, 0, 0));
    EXPECT_TRUE(m[2].Compare(OrvoVec4(0, 1, 0, 0), 1e-6f));
}

}  // namespace
