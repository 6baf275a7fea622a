/*
 * Implements the 4x4 row-vector matrix for the plain and the 16-byte aligned class, plus the
 * widening of a 3x3 matrix. Products, sums and transforms of both classes pass through shared SSE
 * helpers in single precision, while determinants and inverses are computed in double and rounded
 * when stored. Translation lives in row 3. The transform methods come in pairs: the plain ones
 * multiply from the left and act in the matrix's own space, and those with a W prefix act after
 * the matrix, in the outer space. In-place products go through SetProduct, which tolerates the
 * destination being an operand.
 */
#include "Math/OrvoMat4.h"

#include <cmath>
#include <cstring>

#include "Math/OrvoAngles.h"
#include "Math/OrvoQuat.h"
#include "Math/OrvoRotation.h"

const OrvoMat4A16 mat4_zero(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, 0.0f);
const OrvoMat4A16 mat4_identity(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, 1.0f);

namespace {

inline float Rounded(double v) {
    return static_cast<float>(v);
}

inline bool Within(float a, float b, float epsilon) {
    return !(std::fabs(a - b) > epsilon);
}

// Rows are loaded without assuming alignment, so one kernel serves both classes and the result
// does not depend on where the operands lie.
inline __m128 Row(const OrvoMat4& m, int r) {
    return _mm_loadu_ps(m[r].ToFloatPtr());
}

// Sums strictly from x to w. Float addition is not associative, so regrouping the terms can change
// the last bits of every product.
inline __m128 Combine(__m128 x, __m128 y, __m128 z, __m128 w, const __m128 b[4]) {
    return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, b[0]), _mm_mul_ps(y, b[1])), _mm_mul_ps(z, b[2])),
                      _mm_mul_ps(w, b[3]));
}

// Gives v·M as a weighted sum of the rows of M, so no transpose or horizontal add is needed.
inline __m128 RowTimes(const float* v, const __m128 b[4]) {
    return Combine(_mm_set1_ps(v[0]), _mm_set1_ps(v[1]), _mm_set1_ps(v[2]), _mm_set1_ps(v[3]), b);
}

// out ← a·b, every input read before anything is written.
inline void Product(const OrvoMat4& a, const OrvoMat4& b, float* out) {
    const __m128 rows[4] = {Row(b, 0), Row(b, 1), Row(b, 2), Row(b, 3)};
    const __m128 r0 = RowTimes(a[0].ToFloatPtr(), rows);
    const __m128 r1 = RowTimes(a[1].ToFloatPtr(), rows);
    const __m128 r2 = RowTimes(a[2].ToFloatPtr(), rows);
    const __m128 r3 = RowTimes(a[3].ToFloatPtr(), rows);
    // Storing starts only after all four rows are computed. SetProduct passes its own storage as
    // out while it is also a or b, and an earlier store would corrupt the rows still to be read.
    _mm_storeu_ps(out, r0);
    _mm_storeu_ps(out + 4, r1);
    _mm_storeu_ps(out + 8, r2);
    _mm_storeu_ps(out + 12, r3);
}

inline OrvoVec4A16 VectorTimes(const OrvoVec4& v, const OrvoMat4& m) {
    const __m128 rows[4] = {Row(m, 0), Row(m, 1), Row(m, 2), Row(m, 3)};
    return OrvoVec4A16::From(RowTimes(v.ToFloatPtr(), rows));
}

// Treats the point as having w = 1, so row 3 is added unscaled. There is no division by the
// resulting w.
inline OrvoVec3A16 PointTimes(const OrvoVec3& p, const OrvoMat4& m) {
    const __m128 r = _mm_add_ps(_mm_add_ps(_mm_add_ps(Row(m, 3), _mm_mul_ps(_mm_set1_ps(p.x), Row(m, 0))),
                                           _mm_mul_ps(_mm_set1_ps(p.y), Row(m, 1))),
                                _mm_mul_ps(_mm_set1_ps(p.z), Row(m, 2)));
    OrvoVec3A16 out;
    // Writes four floats to an aligned address, so OrvoVec3A16 must provide 16 bytes of storage
    // although only three components are used as the point.
    _mm_store_ps(out.ToFloatPtr(), r);
    return out;
}

// Builds the result in a separate matrix, which lets the compound operators pass *this as a and
// assign the result back.
inline OrvoMat4A16 Lanewise(const OrvoMat4& a, const OrvoMat4& b, __m128 (*op)(__m128, __m128)) {
    OrvoMat4A16 r;
    for (int i = 0; i < 4; ++i) {
        _mm_store_ps(r[i].ToFloatPtr(), op(Row(a, i), Row(b, i)));
    }
    return r;
}

inline __m128 Add(__m128 a, __m128 b) {
    return _mm_add_ps(a, b);
}
inline __m128 Sub(__m128 a, __m128 b) {
    return _mm_sub_ps(a, b);
}

inline OrvoMat4A16 Scaled(const OrvoMat4& a, float s) {
    const __m128 vs = _mm_set1_ps(s);
    OrvoMat4A16 r;
    for (int i = 0; i < 4; ++i) {
        _mm_store_ps(r[i].ToFloatPtr(), _mm_mul_ps(Row(a, i), vs));
    }
    return r;
}

// 2x2 blocks of the partitioned inverse, in double.
struct Block {
    double a, b, c, d;  // [[a, b], [c, d]]
};

inline Block Mul(const Block& l, const Block& r) {
    return {l.a * r.a + l.b * r.c, l.a * r.b + l.b * r.d, l.c * r.a + l.d * r.c, l.c * r.b + l.d * r.d};
}

inline double Det(const Block& m) {
    return m.a * m.d - m.b * m.c;
}

// The caller passes the determinant it has already tested; a zero here would divide by zero.
inline Block InverseOf(const Block& m, double det) {
    const double inv = 1.0 / det;
    return {m.d * inv, -m.b * inv, -m.c * inv, m.a * inv};
}

}  // namespace

// Fills column 3 with (0, 0, 0, 1), the affine form that WTranslate relies on.
OrvoMat4::OrvoMat4(const OrvoMat3& rotation, const OrvoVec3& translation) {
    for (int i = 0; i < 3; ++i) {
        mat[i].Set(rotation[i].x, rotation[i].y, rotation[i].z, 0.0f);
    }
    mat[3].Set(translation.x, translation.y, translation.z, 1.0f);
}

OrvoMat4::OrvoMat4(float const (*const src)[4]) {
    std::memcpy(mat, src, sizeof mat);
}

void OrvoMat4::Zero() {
    *this = mat4_zero;
}

void OrvoMat4::Identity() {
    *this = mat4_identity;
}

// Keeps the upper-left 3x3 part; the translation and column 3 are dropped.
OrvoMat3 OrvoMat4::ToMat3() const {
    return OrvoMat3(mat[0].x, mat[0].y, mat[0].z, mat[1].x, mat[1].y, mat[1].z, mat[2].x, mat[2].y, mat[2].z);
}

float OrvoMat4::Trace() const {
    return mat[0].x + mat[1].y + mat[2].z + mat[3].w;
}

OrvoMat4A16 OrvoMat4::operator*(float s) const {
    return Scaled(*this, s);
}
OrvoMat4A16 OrvoMat4::operator+(const OrvoMat4& b) const {
    return Lanewise(*this, b, Add);
}
OrvoMat4A16 OrvoMat4::operator-(const OrvoMat4& b) const {
    return Lanewise(*this, b, Sub);
}

OrvoMat4A16 OrvoMat4::operator*(const OrvoMat4& b) const {
    OrvoMat4A16 r;
    Product(*this, b, r.ToFloatPtr());
    return r;
}

// Scales all sixteen elements, w column and translation included, unlike Scale, which leaves row 3
// alone.
OrvoMat4& OrvoMat4::operator*=(float s) {
    for (OrvoVec4& row : mat) {
        row *= s;
    }
    return *this;
}

OrvoMat4& OrvoMat4::operator+=(const OrvoMat4& b) {
    for (int i = 0; i < 4; ++i) {
        mat[i] += b.mat[i];
    }
    return *this;
}

OrvoMat4& OrvoMat4::operator-=(const OrvoMat4& b) {
    for (int i = 0; i < 4; ++i) {
        mat[i] -= b.mat[i];
    }
    return *this;
}

OrvoMat4& OrvoMat4::operator*=(const OrvoMat4& b) {
    SetProduct(*this, b);
    return *this;
}

void OrvoMat4::SetProduct(const OrvoMat4& a, const OrvoMat4& b) {
    Product(a, b, ToFloatPtr());
}

OrvoVec4A16 OrvoMat4::operator*(const OrvoVec4& v) const {
    return VectorTimes(v, *this);
}

OrvoVec3A16 OrvoMat4::operator*(const OrvoVec3& p) const {
    return PointTimes(p, *this);
}

void OrvoMat4::ProjectVector(OrvoVec4& dst, const OrvoVec4& src) const {
    dst = VectorTimes(src, *this);
}

// Leaves out row 3, so directions are turned and scaled but not moved. The result is gathered in r
// first, so dst may be the same object as src.
void OrvoMat4::ProjectVectorMat3(OrvoVec3& dst, const OrvoVec3& src) const {
    float r[3];
    for (int c = 0; c < 3; ++c) {
        r[c] = Rounded(static_cast<double>(src.x) * mat[0][c] + static_cast<double>(src.y) * mat[1][c] +
                       static_cast<double>(src.z) * mat[2][c]);
    }
    dst.Set(r[0], r[1], r[2]);
}

// Computes M·v, the dot product of each row with v. This undoes ProjectVector only when the whole
// 4x4 matrix is orthonormal, hence not when it holds a translation.
void OrvoMat4::UnprojectVector(OrvoVec4& dst, const OrvoVec4& src) const {
    const OrvoVec4 s = src;
    dst.Set(mat[0] * s, mat[1] * s, mat[2] * s, mat[3] * s);
}

// Dots the vector with the 3x3 part of each row, which reverses ProjectVectorMat3 when those rows
// are orthonormal. s and r keep the sum independent of dst.
void OrvoMat4::UnprojectVectorMat3(OrvoVec3& dst, const OrvoVec3& src) const {
    const OrvoVec3 s = src;
    float r[3];
    for (int i = 0; i < 3; ++i) {
        r[i] = OrvoVec3(mat[i].x, mat[i].y, mat[i].z) * s;
    }
    dst.Set(r[0], r[1], r[2]);
}

// Compares as floats and not as bytes: 0 and -0 are equal, and a matrix containing NaN is not
// equal even to itself.
bool OrvoMat4::Compare(const OrvoMat4& b) const {
    for (int i = 0; i < 16; ++i) {
        if (ToFloatPtr()[i] != b.ToFloatPtr()[i]) {
            return false;
        }
    }
    return true;
}

bool OrvoMat4::Compare(const OrvoMat4& b, float epsilon) const {
    for (int i = 0; i < 16; ++i) {
        if (!Within(ToFloatPtr()[i], b.ToFloatPtr()[i], epsilon)) {
            return false;
        }
    }
    return true;
}

bool OrvoMat4::IsIdentity(float epsilon) const {
    return Compare(mat4_identity, epsilon);
}

bool OrvoMat4::IsSymmetric(float epsilon) const {
    for (int i = 1; i < 4; ++i) {
        // Visits the six pairs below the diagonal, since each comparison already covers the
        // mirrored element.
        for (int j = 0; j < i; ++j) {
            if (!Within(mat[i][j], mat[j][i], epsilon)) {
                return false;
            }
        }
    }
    return true;
}

bool OrvoMat4::IsDiagonal(float epsilon) const {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (i != j && std::fabs(mat[i][j]) > epsilon) {
                return false;
            }
        }
    }
    return true;
}

// Looks only at the off-diagonal elements of the 3x3 part, without a tolerance, so a matrix
// holding just scale and translation returns false.
bool OrvoMat4::IsRotated() const {
    return mat[0].y != 0.0f || mat[0].z != 0.0f || mat[1].x != 0.0f || mat[1].z != 0.0f || mat[2].x != 0.0f ||
           mat[2].y != 0.0f;
}

OrvoMat4A16 OrvoMat4::Transpose() const {
    __m128 r0 = Row(*this, 0), r1 = Row(*this, 1), r2 = Row(*this, 2), r3 = Row(*this, 3);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    OrvoMat4A16 t;
    _mm_store_ps(t[0].ToFloatPtr(), r0);
    _mm_store_ps(t[1].ToFloatPtr(), r1);
    _mm_store_ps(t[2].ToFloatPtr(), r2);
    _mm_store_ps(t[3].ToFloatPtr(), r3);
    return t;
}

OrvoMat4& OrvoMat4::TransposeSelf() {
    const OrvoMat4A16 t = Transpose();
    *this = t;
    return *this;
}

namespace {

// The minors shared by the determinant and the general inverse, in double.
struct Minors {
    // A double copy of the source; InverseSelf goes on reading it while it overwrites the matrix.
    double m[4][4];
    // 2x2 minors of rows 0 and 1 on the column pairs 01, 02, 03, 12, 13, 23.
    double s01, s02, s03, s12, s13, s23;
    // 3x3 minors of rows 0 to 2 on the column triples 012, 013, 023, 123.
    double d012, d013, d023, d123;
    double det;

    // Works in three stages, each built on the one before: 2x2 minors of rows 0 and 1, then 3x3
    // minors expanded along row 2, then the determinant expanded along row 3.
    explicit Minors(const OrvoMat4& a) {
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                m[i][j] = a[i][j];
            }
        }
        s01 = m[0][0] * m[1][1] - m[0][1] * m[1][0];
        s02 = m[0][0] * m[1][2] - m[0][2] * m[1][0];
        s03 = m[0][0] * m[1][3] - m[0][3] * m[1][0];
        s12 = m[0][1] * m[1][2] - m[0][2] * m[1][1];
        s13 = m[0][1] * m[1][3] - m[0][3] * m[1][1];
        s23 = m[0][2] * m[1][3] - m[0][3] * m[1][2];
        d012 = m[2][0] * s12 - m[2][1] * s02 + m[2][2] * s01;
        d013 = m[2][0] * s13 - m[2][1] * s03 + m[2][3] * s01;
        d023 = m[2][0] * s23 - m[2][2] * s03 + m[2][3] * s02;
        d123 = m[2][1] * s23 - m[2][2] * s13 + m[2][3] * s12;
        det = m[3][1] * d023 - m[3][0] * d123 - m[3][2] * d013 + m[3][3] * d012;
    }
};

}  // namespace

float OrvoMat4::Determinant() const {
    return Rounded(Minors(*this).det);
}

// Divides the adjugate by the determinant and works for any invertible matrix, including
// projective ones. For diag(2, 4, 5, 1) the determinant is 40 and the first adjugate entry is
// 4·5·1 = 20, giving 0.5. If the determinant is too small it returns false before anything is
// written.
bool OrvoMat4::InverseSelf() {
    const Minors k(*this);
    if (std::fabs(Rounded(k.det)) < 1e-14f) {
        return false;
    }
    const double(&m)[4][4] = k.m;
    // 2x2 minors of rows 2 and 3.
    const double c01 = m[2][0] * m[3][1] - m[2][1] * m[3][0];
    const double c02 = m[2][0] * m[3][2] - m[2][2] * m[3][0];
    const double c03 = m[2][0] * m[3][3] - m[2][3] * m[3][0];
    const double c12 = m[2][1] * m[3][2] - m[2][2] * m[3][1];
    const double c13 = m[2][1] * m[3][3] - m[2][3] * m[3][1];
    const double c23 = m[2][2] * m[3][3] - m[2][3] * m[3][2];
    const double inv = 1.0 / k.det;
    // Listed in the order of the result, so the cofactors are already transposed. The first two
    // columns use the minors of rows 2 and 3, the third uses those of rows 0 and 1, and the last
    // is the 3x3 minors with alternating signs.
    const double adj[16] = {
        m[1][1] * c23 - m[1][2] * c13 + m[1][3] * c12,        // [0][0]
        -m[0][1] * c23 + m[0][2] * c13 - m[0][3] * c12,       // [0][1]
        m[3][1] * k.s23 - m[3][2] * k.s13 + m[3][3] * k.s12,  // [0][2]
        -k.d123,                                              // [0][3]
        -m[1][0] * c23 + m[1][2] * c03 - m[1][3] * c02,       // [1][0]
        m[0][0] * c23 - m[0][2] * c03 + m[0][3] * c02,        // [1][1]
        -m[3][0] * k.s23 + m[3][2] * k.s03 - m[3][3] * k.s02,
        k.d023,
        m[1][0] * c13 - m[1][1] * c03 + m[1][3] * c01,
        -m[0][0] * c13 + m[0][1] * c03 - m[0][3] * c01,
        m[3][0] * k.s13 - m[3][1] * k.s03 + m[3][3] * k.s01,
        -k.d013,
        -m[1][0] * c12 + m[1][1] * c02 - m[1][2] * c01,
        m[0][0] * c12 - m[0][1] * c02 + m[0][2] * c01,
        -m[3][0] * k.s12 + m[3][1] * k.s02 - m[3][2] * k.s01,
        k.d012,
    };
    float* f = ToFloatPtr();
    for (int i = 0; i < 16; ++i) {
        f[i] = Rounded(adj[i] * inv);
    }
    return true;
}

// Inverts by 2x2 blocks [[A, B], [C, D]], which takes fewer multiplications than the general form
// but needs A itself to be invertible. A matrix that swaps x and z has A = [[0, 0], [0, 1]] with
// determinant 0, so this returns false although InverseSelf can invert it. Nothing is written
// until both determinants have passed, so a failure leaves the matrix unchanged.
bool OrvoMat4::InverseFastSelf() {
    const Block a = {mat[0][0], mat[0][1], mat[1][0], mat[1][1]};
    const Block b = {mat[0][2], mat[0][3], mat[1][2], mat[1][3]};
    const Block c = {mat[2][0], mat[2][1], mat[3][0], mat[3][1]};
    const Block d = {mat[2][2], mat[2][3], mat[3][2], mat[3][3]};

    const double detA = Det(a);
    if (std::fabs(Rounded(detA)) < 1e-14f) {
        return false;
    }
    const Block r0 = InverseOf(a, detA);
    const Block r1 = Mul(r0, b);
    const Block cr1 = Mul(c, r1);
    // This is C·A⁻¹·B - D, the negative of the usual Schur complement. The flipped sign lets cn
    // and bn be plain products and is undone by the negated r3i in rows 2 and 3.
    const Block r3 = {cr1.a - d.a, cr1.b - d.b, cr1.c - d.c, cr1.d - d.d};
    const double det3 = Det(r3);
    if (std::fabs(Rounded(det3)) < 1e-14f) {
        return false;
    }
    const Block r3i = InverseOf(r3, det3);
    const Block cn = Mul(r3i, Mul(c, r0));
    const Block r1cn = Mul(r1, cn);
    const Block an = {r0.a - r1cn.a, r0.b - r1cn.b, r0.c - r1cn.c, r0.d - r1cn.d};
    const Block bn = Mul(r1, r3i);

    mat[0].Set(Rounded(an.a), Rounded(an.b), Rounded(bn.a), Rounded(bn.b));
    mat[1].Set(Rounded(an.c), Rounded(an.d), Rounded(bn.c), Rounded(bn.d));
    mat[2].Set(Rounded(cn.a), Rounded(cn.b), Rounded(-r3i.a), Rounded(-r3i.b));
    mat[3].Set(Rounded(cn.c), Rounded(cn.d), Rounded(-r3i.c), Rounded(-r3i.d));
    return true;
}

// Gives back an unchanged copy when the inversion fails, with no sign to the caller; InverseFast
// does the same for its own, stricter condition.
OrvoMat4A16 OrvoMat4::Inverse() const {
    OrvoMat4A16 r(*this);
    r.InverseSelf();
    return r;
}

OrvoMat4A16 OrvoMat4::InverseFast() const {
    OrvoMat4A16 r(*this);
    r.InverseFastSelf();
    return r;
}

// ---- translation, scaling and rotation

namespace {

inline void StoreRow(OrvoMat4& m, int r, __m128 v) {
    _mm_storeu_ps(m[r].ToFloatPtr(), v);
}

inline __m128 Times(float s, __m128 v) {
    return _mm_mul_ps(_mm_set1_ps(s), v);
}

// With row vectors, row 1 is where the Y axis lands: (0, c, s), so a positive angle turns Y
// towards Z. RotationY likewise turns Z towards X, and RotationZ turns X towards Y.
OrvoMat4A16 RotationX(float a) {
    float s, c;
    OrvoMath::SinCos(a, s, c);
    return OrvoMat4A16(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
}

OrvoMat4A16 RotationY(float a) {
    float s, c;
    OrvoMath::SinCos(a, s, c);
    return OrvoMat4A16(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
}

OrvoMat4A16 RotationZ(float a) {
    float s, c;
    OrvoMath::SinCos(a, s, c);
    return OrvoMat4A16(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

}  // namespace

// Moves along the matrix's own X axis by adding x times row 0 to row 3. If row 0 is (2, 0, 0, 0),
// TranslateX(3) shifts the position by 6, where WTranslate would shift it by 3.
void OrvoMat4::TranslateX(float x) {
    StoreRow(*this, 3, _mm_add_ps(Row(*this, 3), Times(x, Row(*this, 0))));
}
void OrvoMat4::TranslateY(float y) {
    StoreRow(*this, 3, _mm_add_ps(Row(*this, 3), Times(y, Row(*this, 1))));
}
void OrvoMat4::TranslateZ(float z) {
    StoreRow(*this, 3, _mm_add_ps(Row(*this, 3), Times(z, Row(*this, 2))));
}

// Also updates the w of row 3 from the w column, which matters only when that column is not (0, 0,
// 0, 1).
void OrvoMat4::Translate(float x, float y, float z) {
    const __m128 t =
        _mm_add_ps(_mm_add_ps(Times(x, Row(*this, 0)), Times(y, Row(*this, 1))), Times(z, Row(*this, 2)));
    StoreRow(*this, 3, _mm_add_ps(t, Row(*this, 3)));
}

void OrvoMat4::Translate(const OrvoVec3& v) {
    // The copy allows v to refer to part of this matrix. Unlike the three-float overload, this one
    // puts back the old w of row 3.
    const OrvoVec3 p = v;
    const float w = mat[3].w;
    const __m128 t = _mm_add_ps(
        _mm_add_ps(_mm_add_ps(Row(*this, 3), Times(p.x, Row(*this, 0))), Times(p.y, Row(*this, 1))),
        Times(p.z, Row(*this, 2)));
    StoreRow(*this, 3, t);
    mat[3].w = w;
}

void OrvoMat4::ScaleX(float x) {
    mat[0] *= x;
}
void OrvoMat4::ScaleY(float y) {
    mat[1] *= y;
}
void OrvoMat4::ScaleZ(float z) {
    mat[2] *= z;
}

// Scales the axis rows and leaves row 3 alone, so the position does not change.
void OrvoMat4::Scale(float x, float y, float z) {
    mat[0] *= x;
    mat[1] *= y;
    mat[2] *= z;
}

// Adds straight to row 3, which equals a multiplication by a translation only while column 3 is
// (0, 0, 0, 1).
void OrvoMat4::WTranslate(float x, float y, float z) {
    mat[3].x += x;
    mat[3].y += y;
    mat[3].z += z;
}

// Scales a column, and so the position too: with translation x = 5, WScaleX(2) gives 10, while
// ScaleX(2) leaves it at 5.
void OrvoMat4::WScaleX(float x) {
    for (OrvoVec4& row : mat) {
        row.x *= x;
    }
}

void OrvoMat4::WScaleY(float y) {
    for (OrvoVec4& row : mat) {
        row.y *= y;
    }
}

void OrvoMat4::WScaleZ(float z) {
    for (OrvoVec4& row : mat) {
        row.z *= z;
    }
}

void OrvoMat4::WScale(float x, float y, float z) {
    for (OrvoVec4& row : mat) {
        row.x *= x;
        row.y *= y;
        row.z *= z;
    }
}

// The rotation is the left factor, so it acts before the existing matrix and row 3 keeps its
// value.
void OrvoMat4::RotateX(float a) {
    SetProduct(RotationX(a), *this);
}
void OrvoMat4::RotateY(float a) {
    SetProduct(RotationY(a), *this);
}
void OrvoMat4::RotateZ(float a) {
    SetProduct(RotationZ(a), *this);
}

// Each call puts its rotation in front, giving Rz·Ry·Rx·M: a vector is turned about Z first and X
// last.
void OrvoMat4::RotateXYZ(float x, float y, float z) {
    RotateX(x);
    RotateY(y);
    RotateZ(z);
}

// As the right factor the rotation also turns row 3, so the position swings around the outer
// origin.
void OrvoMat4::WRotateX(float a) {
    SetProduct(*this, RotationX(a));
}
void OrvoMat4::WRotateY(float a) {
    SetProduct(*this, RotationY(a));
}
void OrvoMat4::WRotateZ(float a) {
    SetProduct(*this, RotationZ(a));
}

// Appends the factors, giving M·Rx·Ry·Rz, so X acts first, the reverse of RotateXYZ.
void OrvoMat4::WRotateXYZ(float x, float y, float z) {
    WRotateX(x);
    WRotateY(y);
    WRotateZ(z);
}

void OrvoMat4::Rotate(const OrvoAngles& angles) {
    SetProduct(angles.ToMat4(), *this);
}
void OrvoMat4::Rotate(const OrvoRotation& rotation) {
    SetProduct(rotation.ToMat4(), *this);
}
void OrvoMat4::Rotate(const OrvoQuat& q) {
    SetProduct(q.ToMat4(), *this);
}
void OrvoMat4::WRotate(const OrvoAngles& angles) {
    SetProduct(*this, angles.ToMat4());
}
void OrvoMat4::WRotate(const OrvoRotation& rotation) {
    SetProduct(*this, rotation.ToMat4());
}
void OrvoMat4::WRotate(const OrvoQuat& q) {
    SetProduct(*this, q.ToMat4());
}

// Builds a placement with its Z axis aimed at target and its origin at eye, not the inverse used
// as a view matrix. eye and target must differ and up must not be parallel to the line between
// them, or a zero vector is left to normalise. Looking from the origin to (0, 0, 5) with up (0, 1,
// 0) gives x = (5, 0, 0) and y = (0, 25, 0) before normalising, hence the identity.
void OrvoMat4::LookAt(const OrvoVec3& eye, const OrvoVec3& target, const OrvoVec3& up) {
    OrvoVec3 f = target - eye;
    OrvoVec3 x = up.Cross(f);
    OrvoVec3 y = f.Cross(x);
    // Normalising after both cross products is enough, because the length of f changes only the
    // lengths of x and y and not their directions.
    x.Normalize();
    y.Normalize();
    f.Normalize();
    mat[0].Set(x.x, x.y, x.z, 0.0f);
    mat[1].Set(y.x, y.y, y.z, 0.0f);
    mat[2].Set(f.x, f.y, f.z, 0.0f);
    mat[3].Set(eye.x, eye.y, eye.z, 1.0f);
}

// ---- OrvoMat4A16

OrvoMat4A16 OrvoMat4A16::operator*(float s) const {
    return Scaled(*this, s);
}

OrvoVec4A16 OrvoMat4A16::operator*(const OrvoVec4A16& v) const {
    return VectorTimes(v, *this);
}

OrvoVec3A16 OrvoMat4A16::operator*(const OrvoVec3A16& p) const {
    return PointTimes(p, *this);
}

OrvoMat4A16 OrvoMat4A16::operator*(const OrvoMat4A16& b) const {
    OrvoMat4A16 r;
    Product(*this, b, r.ToFloatPtr());
    return r;
}

OrvoMat4A16& OrvoMat4A16::operator*=(float s) {
    *this = Scaled(*this, s);
    return *this;
}

// b may be this same matrix, since SetProduct reads both operands before it stores.
OrvoMat4A16& OrvoMat4A16::operator*=(const OrvoMat4A16& b) {
    SetProduct(*this, b);
    return *this;
}

OrvoMat4A16& OrvoMat4A16::operator*=(const OrvoMat4& b) {
    SetProduct(*this, b);
    return *this;
}

OrvoMat4A16& OrvoMat4A16::operator+=(const OrvoMat4A16& b) {
    return *this = Lanewise(*this, b, Add);
}
OrvoMat4A16& OrvoMat4A16::operator-=(const OrvoMat4A16& b) {
    return *this = Lanewise(*this, b, Sub);
}
OrvoMat4A16& OrvoMat4A16::operator+=(const OrvoMat4& b) {
    return *this = Lanewise(*this, b, Add);
}
OrvoMat4A16& OrvoMat4A16::operator-=(const OrvoMat4& b) {
    return *this = Lanewise(*this, b, Sub);
}

// ---- widening of the 3x3 matrix

OrvoMat4A16 OrvoMat3::ToMat4() const {
    // Needs the complete OrvoMat4A16, which OrvoMat3.h only forward-declares. The zero translation
    // makes row 3 (0, 0, 0, 1).
    return OrvoMat4A16(*this, OrvoVec3(0.0f, 0.0f, 0.0f));
}
