#pragma once

#include "Physics/OrvoPhyBaseGeom.h"

// An oriented box with edge lengths lx, ly, lz: centre, half extents and axes.
class ORVO_EXPORT OrvoPhyBox : public OrvoPhyBaseGeom {
public:
    explicit OrvoPhyBox(float lx, float ly, float lz);

    void UpdateMatrix(const OrvoMat4& frame) override;
    void UpdateAABB() override;
    bool TestCollide(const OrvoPhyBaseGeom* other) override;
    bool CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) override;
    int CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) override;

    // World data, as the kernels read it.
    const OrvoBoxColData& GetColData() const { return m_Data; }

private:
    OrvoBoxColData m_Data;
};
