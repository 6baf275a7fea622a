/*
 * Declares a collision sphere whose world centre and bounds follow UpdateMatrix while its radius
 * keeps the constructor's value.
 */
#pragma once

#include "Physics/OrvoPhyBaseGeom.h"

// A sphere: centre and radius.
class ORVO_EXPORT OrvoPhySphere : public OrvoPhyBaseGeom {
public:
    explicit OrvoPhySphere(float radius);

    void UpdateMatrix(const OrvoMat4& frame) override;
    void UpdateAABB() override;
    bool TestCollide(const OrvoPhyBaseGeom* other) override;
    bool CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) override;
    int CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) override;

    // World data, as the kernels read it.
    const OrvoSphereColData& GetColData() const { return m_Data; }

private:
    // The centre is rewritten by UpdateMatrix, and UpdateAABB derives the bounds from both
    // members.
    OrvoSphereColData m_Data;
};
