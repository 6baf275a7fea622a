/*
 * Weights and sums node keys so that a blend can start from Identity and add one weighted key
 * after another. The length of the quaternion carries the weight gathered so far: operator*=
 * shrinks it, and operator+= reads both lengths back as slerp shares.
 */
#include "Animation/OrvoNodeKey.h"

#include "Math/OrvoMath.h"

namespace {

float QuatLength(const OrvoQuat& q) {
    const float lengthSqr = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // The squared length times its inverse root is the length; the test keeps a zero quaternion
    // away from the inverse root.
    return lengthSqr > 0.0f ? lengthSqr * OrvoMath::InvSqrt(lengthSqr) : 0.0f;
}

}  // namespace

OrvoNodeKey OrvoNodeKey::Identity() {
    return OrvoNodeKey(OrvoVec3(1.0f, 1.0f, 1.0f), OrvoVec3(0.0f, 0.0f, 0.0f),
                       OrvoQuat(0.0f, 0.0f, 0.0f, 0.0f));
}

OrvoMat4 OrvoNodeKey::ToMat4() const {
    OrvoMat4 m = mat4_identity;
    m[3] = OrvoVec4(m_vTranslate.x, m_vTranslate.y, m_vTranslate.z, 1.0f);
    m.Rotate(m_qRotate);
    // Scaling the rows after the rotation is set applies scale first for row vectors, and row 3,
    // the translation, stays unscaled.
    m[0] *= m_vScale.x;
    m[1] *= m_vScale.y;
    m[2] *= m_vScale.z;
    return m;
}

OrvoNodeKey OrvoNodeKey::operator*(float weight) const {
    OrvoNodeKey key(*this);
    key *= weight;
    return key;
}

OrvoNodeKey& OrvoNodeKey::operator*=(float weight) {
    m_vTranslate = OrvoVec3(m_vTranslate.x * weight, m_vTranslate.y * weight, m_vTranslate.z * weight);
    m_qRotate =
        OrvoQuat(m_qRotate.x * weight, m_qRotate.y * weight, m_qRotate.z * weight, m_qRotate.w * weight);
    // Scale fades towards 1, not 0, because sums multiply it: scale 3 at weight 0.5 becomes 2.
    m_vScale = OrvoVec3(1.0f + weight * (m_vScale.x - 1.0f), 1.0f + weight * (m_vScale.y - 1.0f),
                        1.0f + weight * (m_vScale.z - 1.0f));
    return *this;
}

OrvoNodeKey OrvoNodeKey::operator+(const OrvoNodeKey& other) const {
    OrvoNodeKey key(*this);
    key += other;
    return key;
}

OrvoNodeKey& OrvoNodeKey::operator+=(const OrvoNodeKey& other) {
    m_vTranslate = OrvoVec3(m_vTranslate.x + other.m_vTranslate.x, m_vTranslate.y + other.m_vTranslate.y,
                            m_vTranslate.z + other.m_vTranslate.z);
    m_vScale =
        OrvoVec3(m_vScale.x * other.m_vScale.x, m_vScale.y * other.m_vScale.y, m_vScale.z * other.m_vScale.z);
    const float a = QuatLength(m_qRotate);
    const float b = QuatLength(other.m_qRotate);
    // A zero length means no rotation gathered yet, so other's is taken whole, its weight
    // included.
    if (a == 0.0f) {
        m_qRotate = other.m_qRotate;
    } else if (b != 0.0f) {
        const OrvoQuat from = m_qRotate * (1.0f / a);
        const OrvoQuat to = other.m_qRotate * (1.0f / b);
        OrvoQuat blended;
        // With lengths 0.25 and 0.75 the slerp goes 0.75 of the way to other, and the result gets
        // length 1.
        blended.SLerp(from, to, b / (a + b));
        m_qRotate = blended * (a + b);
    }
    return *this;
}
