/*
 * Moves, rescales and sums mass properties so that several bodies can act as one. Inertia is held
 * about the frame's origin, not the centre of mass, so Translate has to correct it through the
 * centre, while addition is a plain sum that holds only when both operands are expressed in the
 * same frame.
 */
#include "PhysicsEx/OrvoPhyMass.h"

namespace PhysicsEx {

namespace {

OrvoMat3 CrossMatrix(const OrvoVec3& v) {
    return OrvoMat3(OrvoVec3(0.0f, -v.z, v.y), OrvoVec3(v.z, 0.0f, -v.x), OrvoVec3(-v.y, v.x, 0.0f));
}

OrvoMat3 Mul(const OrvoMat3& a, const OrvoMat3& b) {
    OrvoMat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

OrvoMat3 Transposed(const OrvoMat3& a) {
    OrvoMat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[j][i];
    return r;
}

// Rounding can leave the two halves of a computed tensor slightly different; copying the upper one
// down keeps it exactly symmetric.
void MirrorUpper(OrvoMat3& m) {
    m[1][0] = m[0][1];
    m[2][0] = m[0][2];
    m[2][1] = m[1][2];
}

}  // namespace

OrvoPhyMass::OrvoPhyMass() : m_nType(0) {
    SetZero();
}

void OrvoPhyMass::Set(float mass, const OrvoVec3& center, const OrvoMat3& inertia) {
    m_fMass = mass;
    m_vCenter = center;
    m_mInertia = inertia;
}

void OrvoPhyMass::SetZero() {
    m_fMass = 0.0f;
    m_vCenter.Set(0.0f, 0.0f, 0.0f);
    m_mInertia.Zero();
}

void OrvoPhyMass::AdjustMass(float m2) {
    if (m_fMass <= 1e-10f) return;
    // Inertia is linear in mass, so going from 2 to 6 triples it; the centre does not move.
    const float k = m2 / m_fMass;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m_mInertia[i][j] *= k;
    m_fMass = m2;
}

void OrvoPhyMass::Translate(const OrvoVec3& t) {
    const OrvoVec3 a(m_vCenter.x + t.x, m_vCenter.y + t.y, m_vCenter.z + t.z);
    // Parallel-axis step: cc takes out the old offset and aa puts in the new one. A mass of 2
    // moved from the origin by (1, 0, 0) has aa = diag(0, -1, -1), so its inertia grows by diag(0,
    // 2, 2).
    const OrvoMat3 xc = CrossMatrix(m_vCenter), xa = CrossMatrix(a);
    const OrvoMat3 cc = Mul(xc, xc), aa = Mul(xa, xa);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m_mInertia[i][j] += m_fMass * (cc[i][j] - aa[i][j]);
    MirrorUpper(m_mInertia);
    m_vCenter = a;
}

void OrvoPhyMass::Rotate(const OrvoMat3& r) {
    m_mInertia = Mul(Mul(Transposed(r), m_mInertia), r);
    MirrorUpper(m_mInertia);
    // The copy is needed because the loop overwrites m_vCenter while later components still read
    // the old one.
    const OrvoVec3 c = m_vCenter;
    for (int j = 0; j < 3; ++j) m_vCenter[j] = c.x * r[0][j] + c.y * r[1][j] + c.z * r[2][j];
}

void OrvoPhyMass::UpdateMatrix(const OrvoMat4& m) {
    Translate(OrvoVec3(m[3][0], m[3][1], m[3][2]));
    OrvoMat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = m[i][j];
    Rotate(r);
}

OrvoPhyMass OrvoPhyMass::operator+(const OrvoPhyMass& b) const {
    OrvoPhyMass r;
    r.m_fMass = m_fMass + b.m_fMass;
    // Two massless parts have no centre to weigh: the origin stands in for it.
    if (r.m_fMass != 0.0f) {
        // Mass-weighted mean: 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3.
        for (int i = 0; i < 3; ++i)
            r.m_vCenter[i] = (m_fMass * m_vCenter[i] + b.m_fMass * b.m_vCenter[i]) / r.m_fMass;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m_mInertia[i][j] = m_mInertia[i][j] + b.m_mInertia[i][j];
    return r;
}

OrvoPhyMass& OrvoPhyMass::operator+=(const OrvoPhyMass& b) {
    // The sum is default-constructed with type 0, which the assignment would copy over this
    // object's type.
    const uint32_t type = m_nType;
    *this = *this + b;
    m_nType = type;
    return *this;
}

}  // namespace PhysicsEx
