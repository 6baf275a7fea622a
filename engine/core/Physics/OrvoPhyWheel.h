#pragma once

#include "Physics/OrvoPhyBaseGeom.h"

// A disc of the radius perpendicular to its axle (the placement's row 0).
class ORVO_EXPORT OrvoPhyWheel : public OrvoPhyBaseGeom {
public:
    explicit OrvoPhyWheel(float radius);

    void UpdateMatrix(const OrvoMat4& frame) override;
    void UpdateAABB() override;
    bool TestCollide(const OrvoPhyBaseGeom* other) override;
    bool CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) override;
    int CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) override;

    // World data, as the kernels read it.
    const OrvoWheelColData& GetColData() const { return m_Data; }

private:
    OrvoWheelColData m_Data;
};
