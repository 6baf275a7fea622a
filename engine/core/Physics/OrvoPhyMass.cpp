/*
 * Computes mass, centre and inertia of basic solids and lets them be placed and summed into one
 * body. The shape constructors set just the mass and the inertia diagonal, relying on the base
 * constructor for a zero centre and zero off-diagonal elements. Rotate and Translate then place a
 * part while keeping its inertia about the reference point, which is what lets operator+ add
 * tensors element by element.
 */
#include "Physics/OrvoPhyMass.h"

#include "Math/OrvoMath.h"

namespace {

const float kFourThirds = 1.3333334f;
const float kTwoFifths = 0.4f;
const float kTwelfth = 0.083333336f;

// [v]: the matrix whose product with u is v x u.
OrvoMat3 crossMatrix(const OrvoVec3& v) {
    return OrvoMat3(0.0f, -v.z, v.y, v.z, 0.0f, -v.x, -v.y, v.x, 0.0f);
}

// Plain float product, element by element.
OrvoMat3 mul(const OrvoMat3& a, const OrvoMat3& b) {
    OrvoMat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

}  // namespace

OrvoPhyMass::OrvoPhyMass() {
    SetZero();
}

OrvoPhyMass::OrvoPhyMass(const OrvoPhyMass& other)
    : mMass(other.mMass), mCentre(other.mCentre), mInertia(other.mInertia) {}

OrvoPhyMass::~OrvoPhyMass() {}

OrvoPhyMass& OrvoPhyMass::operator=(const OrvoPhyMass& other) {
    mMass = other.mMass;
    mCentre = other.mCentre;
    mInertia = other.mInertia;
    return *this;
}

void OrvoPhyMass::SetZero() {
    mMass = 0.0f;
    mCentre.Zero();
    mInertia.Zero();
}

void OrvoPhyMass::AdjustMass(float newMass) {
    // Masses up to 1e-10, negative ones included, leave the object unchanged, which keeps the
    // division below finite.
    if (mMass <= 1e-10f) return;
    const float scale = newMass / mMass;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) mInertia[i][j] *= scale;
    mMass = newMass;
}

// The upper triangle wins: the products in Translate and Rotate may round mirrored elements
// differently, and this makes them equal again.
void OrvoPhyMass::copySymmetric() {
    mInertia[1][0] = mInertia[0][1];
    mInertia[2][0] = mInertia[0][2];
    mInertia[2][1] = mInertia[1][2];
}

// Parallel axis shift: an offset c of the centre contributes -m[c][c], so the old share is taken
// out and the new one put in. Mass 2 moved from the origin by (3, 0, 0) gives bb the diagonal (0,
// -9, -9), which adds 18 to elements [1][1] and [2][2].
void OrvoPhyMass::Translate(const OrvoVec3& t) {
    const OrvoVec3 c2(mCentre.x + t.x, mCentre.y + t.y, mCentre.z + t.z);
    const OrvoMat3 a = crossMatrix(mCentre);
    const OrvoMat3 b = crossMatrix(c2);
    const OrvoMat3 aa = mul(a, a);
    const OrvoMat3 bb = mul(b, b);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) mInertia[i][j] += mMass * (aa[i][j] - bb[i][j]);
    mCentre = c2;
    copySymmetric();
}

void OrvoPhyMass::Rotate(const OrvoMat3& r) {
    OrvoMat3 rt;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) rt[i][j] = r[j][i];
    // With row vectors the turned tensor is R^T I R; exchanging rt and r would turn it the
    // opposite way.
    mInertia = mul(mul(rt, mInertia), r);
    copySymmetric();
    // Copied first, because the loop overwrites mCentre while it still needs the old components.
    const OrvoVec3 c = mCentre;
    for (int j = 0; j < 3; ++j) mCentre[j] = c.x * r[0][j] + c.y * r[1][j] + c.z * r[2][j];
}

OrvoPhyMass OrvoPhyMass::operator+(const OrvoPhyMass& b) const {
    OrvoPhyMass sum;
    sum.mMass = mMass + b.mMass;
    // Two massless parts have no meaningful centre: it stays at the reference point.
    if (sum.mMass != 0.0f) {
        const float inv = 1.0f / sum.mMass;
        // Mass-weighted mean: mass 1 at x = 0 and mass 3 at x = 4 give a centre at x = 3.
        for (int i = 0; i < 3; ++i) sum.mCentre[i] = (mMass * mCentre[i] + b.mMass * b.mCentre[i]) * inv;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) sum.mInertia[i][j] = mInertia[i][j] + b.mInertia[i][j];
    return sum;
}

OrvoPhyMass& OrvoPhyMass::operator+=(const OrvoPhyMass& b) {
    *this = *this + b;
    return *this;
}

OrvoPhyMassSphere::OrvoPhyMassSphere(float rho, float r) {
    mMass = kFourThirds * OrvoMath::PI * rho * r * r * r;
    const float i = kTwoFifths * mMass * r * r;
    mInertia[0][0] = mInertia[1][1] = mInertia[2][2] = i;
}

OrvoPhyMassHollowSphere::OrvoPhyMassHollowSphere(float rho, float outer, float inner) {
    mMass = kFourThirds * OrvoMath::PI * rho * (outer * outer * outer - inner * inner * inner);
    const float i = kTwoFifths * mMass * (outer * outer - inner * inner);
    mInertia[0][0] = mInertia[1][1] = mInertia[2][2] = i;
}

OrvoPhyMassBox::OrvoPhyMassBox(float rho, float lx, float ly, float lz) {
    mMass = rho * lx * ly * lz;
    // Density 1 and sides 2, 4, 6 give mass 48 and 48 * (16 + 36) / 12 = 208 about x.
    mInertia[0][0] = mMass * (ly * ly + lz * lz) * kTwelfth;
    mInertia[1][1] = mMass * (lz * lz + lx * lx) * kTwelfth;
    mInertia[2][2] = mMass * (lx * lx + ly * ly) * kTwelfth;
}

OrvoPhyMassCapsule::OrvoPhyMassCapsule(float rho, int axis, float r, float l) {
    // m1 is the cylinder and m2 both caps taken together as one sphere. With l = 0 the cylinder
    // vanishes and both inertia formulas reduce to the solid sphere's 0.4 m r^2.
    const float m1 = rho * OrvoMath::PI * r * r * l;
    const float m2 = kFourThirds * OrvoMath::PI * rho * r * r * r;
    mMass = m1 + m2;
    const float across =
        m2 * (kTwoFifths * r * r + 0.375f * r * l + 0.25f * l * l) + m1 * (0.25f * r * r + l * l * kTwelfth);
    mInertia[0][0] = mInertia[1][1] = mInertia[2][2] = across;
    // Only axis codes 0-2 name an axis; any other code leaves every element "across".
    if (axis >= 0 && axis < 3) mInertia[axis][axis] = r * r * (kTwoFifths * m2 + 0.5f * m1);
}
