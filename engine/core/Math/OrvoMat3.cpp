/*
 * Implements the 3x3 matrix arithmetic, inversion, clean-up, inertia and rotation conversions.
 * Products, determinants and inverses are worked out in double and narrowed through Rounded at the
 * end. Most value-returning operators copy the matrix and call the in-place form, while the matrix
 * product and the inertia rotation go the other way and build a temporary first, so an operand may
 * be the destination. The conversions form a chain: ToAngularVelocity uses ToRotation, which uses
 * ToQuat, so a change in ToQuat reaches them all.
 */
#include "Math/OrvoMat3.h"

#include <cmath>
#include <cstring>

#include "Math/OrvoAngles.h"
#include "Math/OrvoQuat.h"
#include "Math/OrvoRotation.h"

const OrvoMat3 mat3_zero(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
const OrvoMat3 mat3_identity(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);

namespace {

inline float Rounded(double v) {
    return static_cast<float>(v);
}

// A difference of exactly epsilon still counts as equal. Rewriting the test as <= would change the
// result for NaN.
inline bool Within(float a, float b, float epsilon) {
    return !(std::fabs(a - b) > epsilon);
}

}  // namespace

// Copies nine floats row by row, which relies on OrvoVec3 being three packed floats, as the flat
// indexing through ToFloatPtr does.
OrvoMat3::OrvoMat3(float const (*const src)[3]) {
    std::memcpy(mat, src, sizeof mat);
}

void OrvoMat3::Zero() {
    *this = mat3_zero;
}

void OrvoMat3::Identity() {
    *this = mat3_identity;
}

OrvoMat3 OrvoMat3::operator-() const {
    OrvoMat3 r;
    for (int i = 0; i < 3; ++i) {
        r.mat[i].Set(-mat[i].x, -mat[i].y, -mat[i].z);
    }
    return r;
}

OrvoMat3 OrvoMat3::operator*(float s) const {
    OrvoMat3 r(*this);
    return r *= s;
}

OrvoMat3& OrvoMat3::operator*=(float s) {
    for (OrvoVec3& row : mat) {
        row *= s;
    }
    return *this;
}

OrvoMat3 OrvoMat3::operator+(const OrvoMat3& b) const {
    OrvoMat3 r(*this);
    return r += b;
}

OrvoMat3 OrvoMat3::operator-(const OrvoMat3& b) const {
    OrvoMat3 r(*this);
    return r -= b;
}

OrvoMat3& OrvoMat3::operator+=(const OrvoMat3& b) {
    for (int i = 0; i < 3; ++i) {
        mat[i] += b.mat[i];
    }
    return *this;
}

OrvoMat3& OrvoMat3::operator-=(const OrvoMat3& b) {
    for (int i = 0; i < 3; ++i) {
        mat[i] -= b.mat[i];
    }
    return *this;
}

OrvoMat3 OrvoMat3::operator*(const OrvoMat3& b) const {
    OrvoMat3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.mat[i][j] = Rounded(static_cast<double>(mat[i][0]) * b.mat[0][j] +
                                  static_cast<double>(mat[i][1]) * b.mat[1][j] +
                                  static_cast<double>(mat[i][2]) * b.mat[2][j]);
        }
    }
    return r;
}

// The product is finished before the assignment, so m *= m reads only old values.
OrvoMat3& OrvoMat3::operator*=(const OrvoMat3& b) {
    const OrvoMat3 r = *this * b;
    *this = r;
    return *this;
}

OrvoVec3 OrvoMat3::operator*(const OrvoVec3& v) const {
    OrvoVec3 r;
    for (int c = 0; c < 3; ++c) {
        r[c] = Rounded(static_cast<double>(v.x) * mat[0][c] + static_cast<double>(v.y) * mat[1][c] +
                       static_cast<double>(v.z) * mat[2][c]);
    }
    return r;
}

// Only the 3x3 part applies and w is copied, so no translation can enter here.
OrvoVec4 OrvoMat3::operator*(const OrvoVec4& v) const {
    const OrvoVec3 r = *this * OrvoVec3(v.x, v.y, v.z);
    return OrvoVec4(r.x, r.y, r.z, v.w);
}

OrvoVec3 OrvoMat3::TransposeMultVec(const OrvoVec3& v) const {
    return OrvoVec3(mat[0] * v, mat[1] * v, mat[2] * v);
}

float OrvoMat3::Trace() const {
    return mat[0].x + mat[1].y + mat[2].z;
}

// Expands along row 0. The minus sign of the middle cofactor is folded into c01 by swapping its
// two products, which is why all three terms are added.
float OrvoMat3::Determinant() const {
    const double c00 =
        static_cast<double>(mat[1][1]) * mat[2][2] - static_cast<double>(mat[2][1]) * mat[1][2];
    const double c01 =
        static_cast<double>(mat[1][2]) * mat[2][0] - static_cast<double>(mat[1][0]) * mat[2][2];
    const double c02 =
        static_cast<double>(mat[1][0]) * mat[2][1] - static_cast<double>(mat[1][1]) * mat[2][0];
    return Rounded(mat[0][0] * c00 + mat[0][1] * c01 + mat[0][2] * c02);
}

OrvoMat3 OrvoMat3::Transpose() const {
    return OrvoMat3(mat[0].x, mat[1].x, mat[2].x, mat[0].y, mat[1].y, mat[2].y, mat[0].z, mat[1].z, mat[2].z);
}

OrvoMat3& OrvoMat3::TransposeSelf() {
    *this = Transpose();
    return *this;
}

OrvoMat3 OrvoMat3::TransposeMultiply(const OrvoMat3& b) const {
    OrvoMat3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.mat[i][j] = mat[i] * b.mat[j];
        }
    }
    return r;
}

bool OrvoMat3::Compare(const OrvoMat3& b) const {
    return mat[0].Compare(b.mat[0]) && mat[1].Compare(b.mat[1]) && mat[2].Compare(b.mat[2]);
}

bool OrvoMat3::Compare(const OrvoMat3& b, float epsilon) const {
    for (int i = 0; i < 9; ++i) {
        if (!Within(ToFloatPtr()[i], b.ToFloatPtr()[i], epsilon)) {
            return false;
        }
    }
    return true;
}

bool OrvoMat3::IsIdentity(float epsilon) const {
    return Compare(mat3_identity, epsilon);
}

bool OrvoMat3::IsSymmetric(float epsilon) const {
    return Within(mat[0][1], mat[1][0], epsilon) && Within(mat[0][2], mat[2][0], epsilon) &&
           Within(mat[1][2], mat[2][1], epsilon);
}

bool OrvoMat3::IsDiagonal(float epsilon) const {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i != j && std::fabs(mat[i][j]) > epsilon) {
                return false;
            }
        }
    }
    return true;
}

// Tests for any departure from the identity, so a pure scale such as diag(2, 2, 2) also returns
// true.
bool OrvoMat3::IsRotated() const {
    return !Compare(mat3_identity);
}

// Divides the transposed cofactors by the determinant. For diag(2, 4, 5) the determinant is 40 and
// c00 is 20, so element [0][0] becomes 0.5. All nine elements are copied to double first, because
// the rows are overwritten while the formulas still need the old values.
bool OrvoMat3::InverseSelf() {
    const double m00 = mat[0][0], m01 = mat[0][1], m02 = mat[0][2];
    const double m10 = mat[1][0], m11 = mat[1][1], m12 = mat[1][2];
    const double m20 = mat[2][0], m21 = mat[2][1], m22 = mat[2][2];
    const double c00 = m11 * m22 - m21 * m12;
    const double c01 = m12 * m20 - m10 * m22;
    const double c02 = m10 * m21 - m11 * m20;
    const double det = m00 * c00 + m01 * c01 + m02 * c02;
    // The limit is absolute and not relative to the matrix's size: a uniform scale of 1e-5 has
    // determinant 1e-15 and is treated as singular.
    if (std::fabs(Rounded(det)) < 1e-14f) {
        return false;
    }
    const double inv = 1.0 / det;
    mat[0].Set(Rounded(c00 * inv), Rounded((m02 * m21 - m01 * m22) * inv),
               Rounded((m01 * m12 - m02 * m11) * inv));
    mat[1].Set(Rounded(c01 * inv), Rounded((m00 * m22 - m02 * m20) * inv),
               Rounded((m02 * m10 - m00 * m12) * inv));
    mat[2].Set(Rounded(c02 * inv), Rounded((m01 * m20 - m00 * m21) * inv),
               Rounded((m00 * m11 - m01 * m10) * inv));
    return true;
}

// The result flag is dropped, so a singular matrix comes back as an unchanged copy. Use
// InverseSelf where the caller has to know.
OrvoMat3 OrvoMat3::Inverse() const {
    OrvoMat3 r(*this);
    r.InverseSelf();
    return r;
}

// Row 2 keeps its direction, row 1 is replaced by row 2 x row 0, and row 0 is rebuilt from the
// two. The order matters: row 1 needs the old row 0, and row 0 needs the new row 1. The old row 1
// has no influence on the result.
OrvoMat3& OrvoMat3::OrthoNormalizeSelf() {
    mat[2].Normalize();
    mat[1].Cross(mat[2], mat[0]);
    mat[1].Normalize();
    mat[0].Cross(mat[1], mat[2]);
    mat[0].Normalize();
    return *this;
}

// Both cross products read the source rows, whereas OrthoNormalizeSelf builds row 0 from its new
// row 1, so the two can differ when the rows are skewed.
OrvoMat3 OrvoMat3::OrthoNormalize() const {
    OrvoMat3 r;
    r.mat[0].Cross(mat[1], mat[2]);
    r.mat[1].Cross(mat[2], mat[0]);
    r.mat[2] = mat[2];
    for (OrvoVec3& row : r.mat) {
        row.Normalize();
    }
    return r;
}

bool OrvoMat3::FixDegeneracies() {
    // Each call gets its own variable so that every row is repaired; chaining the calls with ||
    // would stop at the first one that returns true.
    const bool r0 = mat[0].FixDegenerateNormal();
    const bool r1 = mat[1].FixDegenerateNormal();
    const bool r2 = mat[2].FixDegenerateNormal();
    return r0 || r1 || r2;
}

bool OrvoMat3::FixDenormals() {
    bool found = false;
    float* f = ToFloatPtr();
    for (int i = 0; i < 9; ++i) {
        // The cut-off lies far above the smallest normal float, about 1.2e-38, so very small
        // normal values are cleared as well.
        if (std::fabs(f[i]) < 1e-30f) {
            f[i] = 0.0f;
            found = true;
        }
    }
    return found;
}

OrvoMat3 OrvoMat3::InertiaTranslate(float mass, const OrvoVec3& centreOfMass,
                                    const OrvoVec3& translation) const {
    OrvoMat3 r(*this);
    return r.InertiaTranslateSelf(mass, centreOfMass, translation);
}

// Adds to each element the change caused by moving the mass point from c to n = c + translation.
// The off-diagonal change is the same for [i][j] and [j][i], so a symmetric tensor stays
// symmetric.
OrvoMat3& OrvoMat3::InertiaTranslateSelf(float mass, const OrvoVec3& centreOfMass,
                                         const OrvoVec3& translation) {
    const double c[3] = {centreOfMass.x, centreOfMass.y, centreOfMass.z};
    const double n[3] = {c[0] + translation.x, c[1] + translation.y, c[2] + translation.z};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double delta;
            if (i == j) {
                // Picks the two axes other than i: for i = 1, a is 2 and b is 0.
                const int a = (i + 1) % 3;
                const int b = (i + 2) % 3;
                delta = mass * ((c[a] * c[a] + c[b] * c[b]) - (n[a] * n[a] + n[b] * n[b]));
            } else {
                delta = mass * (n[i] * n[j] - c[i] * c[j]);
            }
            mat[i][j] = Rounded(mat[i][j] + delta);
        }
    }
    return *this;
}

// Computes R·I·Rᵀ; TransposeMultiply supplies the transposed factor without building it.
OrvoMat3 OrvoMat3::InertiaRotate(const OrvoMat3& rotation) const {
    return (rotation * *this).TransposeMultiply(rotation);
}

OrvoMat3& OrvoMat3::InertiaRotateSelf(const OrvoMat3& rotation) {
    const OrvoMat3 r = InertiaRotate(rotation);
    *this = r;
    return *this;
}

// Row 0 is the vector as it stands, so it must have unit length for the result to be a rotation.
// Row 1 is perpendicular to it in the XY plane: (0, 1, 0) gives row 1 (-1, 0, 0) and row 2 (0, 0,
// 1).
OrvoMat3 OrvoVec3::ToMat3() const {
    OrvoMat3 m;
    m[0] = *this;
    const float d = static_cast<float>(static_cast<double>(x) * x + static_cast<double>(y) * y);
    // A vector along Z has no direction in the XY plane and would divide by zero, so the X axis is
    // taken as row 1.
    if (d == 0.0f) {
        m[1].Set(1.0f, 0.0f, 0.0f);
    } else {
        const float r = OrvoMath::InvSqrt(d);
        m[1].Set(-y * r, x * r, 0.0f);
    }
    m[2].Cross(m[0], m[1]);
    return m;
}

// ---- conversions of a rotation matrix

OrvoQuat OrvoMat3::ToQuat() const {
    // For a rotation, t equals 4w². The identity has trace 3, so t is 4, s is 0.25 and w is 1.
    const float trace = mat[0][0] + mat[1][1] + mat[2][2];
    if (trace > 0.0f) {
        const float t = trace + 1.0f;
        const float s = OrvoMath::InvSqrt(t) * 0.5f;
        return OrvoQuat((mat[1][2] - mat[2][1]) * s, (mat[2][0] - mat[0][2]) * s, (mat[0][1] - mat[1][0]) * s,
                        t * s);
    }
    // Cyclic successors keep i, j, k in right-handed order, which fixes the sign of w below.
    static const int next[3] = {1, 2, 0};
    // With a small or zero w, dividing by it would lose precision, so the largest diagonal element
    // picks the component to solve first. A half turn about X, diag(1, -1, -1), gives i = 0, t =
    // 4, x = 1 and w = 0.
    int i = mat[1][1] > mat[0][0] ? 1 : 0;
    if (mat[2][2] > mat[i][i]) {
        i = 2;
    }
    const int j = next[i];
    const int k = next[j];
    const float t = mat[i][i] - (mat[k][k] + mat[j][j]) + 1.0f;
    const float s = OrvoMath::InvSqrt(t) * 0.5f;
    OrvoQuat q;
    q[i] = t * s;
    q[j] = (mat[i][j] + mat[j][i]) * s;
    q[k] = (mat[i][k] + mat[k][i]) * s;
    q.w = (mat[j][k] - mat[k][j]) * s;
    return q;
}

OrvoCQuat OrvoMat3::ToCQuat() const {
    return ToQuat().ToCQuat();
}

OrvoAngles OrvoMat3::ToAngles() const {
    // Rounding can push this element slightly past 1 in size, where asin returns NaN, hence the
    // two clamped cases. A value of 0.5 gives a = 30 degrees and a first angle of -30.
    const float m21 = mat[2][1];
    double a;
    if (m21 >= 1.0f) {
        a = OrvoMath::HALF_PI;
    } else if (m21 <= -1.0f) {
        a = -OrvoMath::HALF_PI;
    } else {
        a = std::asin(static_cast<double>(m21));
    }
    double yaw, roll;
    // Both arguments of each atan2 below carry the factor cos(a), so near zero they would be
    // mostly rounding noise.
    if (std::cos(-a) > OrvoMath::ORVO_FLT_EPSILON * 8192.0f) {
        yaw = std::atan2(static_cast<double>(mat[2][0]), static_cast<double>(mat[2][2]));
        roll = std::atan2(static_cast<double>(mat[0][1]), static_cast<double>(mat[1][1]));
    } else {
        // Looking straight up or down: the whole turn about Y goes to yaw.
        yaw = -std::atan2(static_cast<double>(mat[0][2]), static_cast<double>(mat[0][0]));
        roll = 0.0;
    }
    return OrvoAngles(Rounded(-a) * OrvoMath::M_RAD2DEG, Rounded(yaw) * OrvoMath::M_RAD2DEG,
                      Rounded(roll) * OrvoMath::M_RAD2DEG);
}

OrvoRotation OrvoMat3::ToRotation() const {
    const OrvoQuat q = ToQuat();
    double h;
    // acos(w) is half the turn. The clamps cover a w that rounding has pushed beyond 1 in size.
    if (q.w <= -1.0f) {
        h = OrvoMath::PI;
    } else if (q.w >= 1.0f) {
        h = 0.0;
    } else {
        h = std::acos(static_cast<double>(q.w));
    }
    // Without a turn the quaternion's vector part is zero and gives no axis, so Z is returned with
    // angle 0.
    if (std::fabs(h) < 1e-10) {
        return OrvoRotation(OrvoVec3(0.0f, 0.0f, 1.0f), 0.0f);
    }
    OrvoVec3 axis(q.x, q.y, q.z);
    axis.Normalize();
    axis.FixDegenerateNormal();
    return OrvoRotation(axis, Rounded(2.0 * h) * OrvoMath::M_RAD2DEG);
}

// The vector points along the axis and its length is the angle in radians, about 1.5708 for a
// quarter turn.
OrvoVec3 OrvoMat3::ToAngularVelocity() const {
    const OrvoRotation r = ToRotation();
    return r.GetAxis() * (r.GetAngle() * OrvoMath::M_DEG2RAD);
}
