#pragma once

#include "Physics/OrvoPhyBaseGeom.h"

// A segment between two points of the shape's own frame; segments start fastened.
class ORVO_EXPORT OrvoPhySegment : public OrvoPhyBaseGeom {
public:
    OrvoPhySegment(const OrvoVec3& a, const OrvoVec3& b);

    void UpdateMatrix(const OrvoMat4& frame) override;
    void UpdateAABB() override;
    bool TestCollide(const OrvoPhyBaseGeom* other) override;
    bool CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) override;
    int CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) override;

    // World data, as the kernels read it.
    const OrvoSegColData& GetColData() const { return m_Data; }
    const OrvoVec3& GetLocalA() const { return m_vLocalA; }
    const OrvoVec3& GetLocalB() const { return m_vLocalB; }

private:
    OrvoVec3 m_vLocalA;
    OrvoVec3 m_vLocalB;
    OrvoSegColData m_Data;
};
