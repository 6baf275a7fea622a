#pragma once

#include "Physics/OrvoPhyBaseGeom.h"

// The points x with normal . x = d; the normal is kept as given (not normalised).
class ORVO_EXPORT OrvoPhyPlane : public OrvoPhyBaseGeom {
public:
    explicit OrvoPhyPlane(const OrvoVec3& normal);

    void UpdateMatrix(const OrvoMat4& frame) override;
    void UpdateAABB() override;
    bool TestCollide(const OrvoPhyBaseGeom* other) override;
    bool CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) override;
    int CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) override;

    // World data, as the kernels read it.
    const OrvoPlaneColData& GetColData() const { return m_Data; }
    const OrvoVec3& GetLocalNormal() const { return m_vLocalNormal; }

private:
    OrvoPlaneColData m_Data;
    OrvoVec3 m_vLocalNormal;
};
