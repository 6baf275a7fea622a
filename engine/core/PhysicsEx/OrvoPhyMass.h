#pragma once

// Mass properties of one body (mass, centre of mass in the body's frame, inertia tensor
// about the frame's origin) and the arithmetic that sums bodies into an object's mass.
// Vectors are row vectors: a matrix R acts as v.R.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoVector.h"

namespace PhysicsEx {

class ORVO_EXPORT OrvoPhyMass {
public:
    ORVO_HEAP_OPERATORS
    OrvoPhyMass();
    virtual ~OrvoPhyMass() {}

    uint32_t GetType() const { return m_nType; }
    float GetMass() const { return m_fMass; }
    const OrvoVec3& GetCenter() const { return m_vCenter; }
    OrvoMat3& GetInertia() { return m_mInertia; }
    const OrvoMat3& GetInertia() const { return m_mInertia; }
    // For hosts that fill a mass by hand.
    void Set(float mass, const OrvoVec3& center, const OrvoMat3& inertia);

    // Keeps the type.
    void SetZero();
    // Rescales to the total mass m2 (nothing for a mass of 1e-10 or less).
    void AdjustMass(float m2);
    void Translate(const OrvoVec3& t);
    void Rotate(const OrvoMat3& r);
    // Translate by row 3, then Rotate by the upper-left block.
    void UpdateMatrix(const OrvoMat4& m);

    OrvoPhyMass operator+(const OrvoPhyMass& b) const;
    OrvoPhyMass& operator+=(const OrvoPhyMass& b);

protected:
    uint32_t m_nType;
    float m_fMass;
    OrvoVec3 m_vCenter;
    OrvoMat3 m_mInertia;
};

}  // namespace PhysicsEx
