#pragma once

// One sampled pose of a node: scale, translation and rotation (a quaternion). Nodes blend the
// keys of several playing animations with the weights of their controllers: a key times a
// weight pulls its scale towards 1 and shrinks its translation and rotation; adding keys
// multiplies scales, adds translations and slerps rotations by their share of the weights.

#include "Common/OrvoExport.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoQuat.h"
#include "Math/OrvoVector.h"

class ORVO_EXPORT OrvoNodeKey {
public:
    // The fields are left unset.
    OrvoNodeKey() {}
    OrvoNodeKey(const OrvoVec3& scale, const OrvoVec3& translate, const OrvoQuat& rotate)
        : m_vScale(scale), m_vTranslate(translate), m_qRotate(rotate) {}

    // The neutral start of a blend: scale 1, translation 0 and the zero rotation (not a unit
    // quaternion).
    static OrvoNodeKey Identity();

    const OrvoVec3& GetScale() const { return m_vScale; }
    void SetScale(const OrvoVec3& scale) { m_vScale = scale; }
    const OrvoVec3& GetTranslate() const { return m_vTranslate; }
    void SetTranslate(const OrvoVec3& translate) { m_vTranslate = translate; }
    const OrvoQuat& GetRotate() const { return m_qRotate; }
    void SetRotate(const OrvoQuat& rotate) { m_qRotate = rotate; }

    // Scale, then rotation, then translation (row vectors).
    OrvoMat4 ToMat4() const;

    OrvoNodeKey operator*(float weight) const;
    OrvoNodeKey& operator*=(float weight);
    OrvoNodeKey operator+(const OrvoNodeKey& other) const;
    OrvoNodeKey& operator+=(const OrvoNodeKey& other);

private:
    OrvoVec3 m_vScale;
    OrvoVec3 m_vTranslate;
    OrvoQuat m_qRotate;
};
