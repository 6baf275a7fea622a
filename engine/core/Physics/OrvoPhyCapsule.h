#pragma once

#include "Physics/OrvoPhyBaseGeom.h"

// A capsule whose core segment of the length lies along axis 0 (x), 1 (y) or 2 (z).
class ORVO_EXPORT OrvoPhyCapsule : public OrvoPhyBaseGeom {
public:
    OrvoPhyCapsule(int axis, float length, float radius);

    void UpdateMatrix(const OrvoMat4& frame) override;
    void UpdateAABB() override;
    bool TestCollide(const OrvoPhyBaseGeom* other) override;
    bool CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) override;
    int CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) override;

    // World data, as the kernels read it.
    const OrvoCapsuleColData& GetColData() const { return m_Data; }
    int GetAxis() const { return m_iAxis; }
    float GetHalfLength() const { return m_fHalfLength; }

private:
    int32_t m_iAxis;
    float m_fHalfLength;
    OrvoCapsuleColData m_Data;
};
