#pragma once

#include "Physics/OrvoPhyBaseGeom.h"

// A flat disc in the horizontal plane through its centre; it never turns.
class ORVO_EXPORT OrvoPhyHorizRound : public OrvoPhyBaseGeom {
public:
    explicit OrvoPhyHorizRound(float radius);

    void UpdateMatrix(const OrvoMat4& frame) override;
    void UpdateAABB() override;
    bool TestCollide(const OrvoPhyBaseGeom* other) override;
    bool CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) override;
    int CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) override;

    // World data, as the kernels read it.
    const OrvoHorizRoundColData& GetColData() const { return m_Data; }

private:
    OrvoHorizRoundColData m_Data;
};
