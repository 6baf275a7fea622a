#pragma once

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoVector.h"

// Mass of a rigid body or of one of its shapes: total mass, centre of mass relative to the
// reference point and the inertia tensor about that point (kept symmetric). Row vectors: a
// vector v is turned by a matrix R as v x R.
class ORVO_EXPORT OrvoPhyMass {
public:
    ORVO_HEAP_OPERATORS

    OrvoPhyMass();
    OrvoPhyMass(const OrvoPhyMass& other);
    virtual ~OrvoPhyMass();
    OrvoPhyMass& operator=(const OrvoPhyMass& other);

    void SetZero();
    // Rescales to newMass, inertia in proportion; a mass of (nearly) zero cannot be rescaled.
    void AdjustMass(float newMass);
    void Translate(const OrvoVec3& t);
    void Rotate(const OrvoMat3& r);

    // Both masses must be about the same reference point.
    OrvoPhyMass operator+(const OrvoPhyMass& b) const;
    OrvoPhyMass& operator+=(const OrvoPhyMass& b);

    float GetMass() const { return mMass; }
    const OrvoVec3& GetCentre() const { return mCentre; }
    const OrvoMat3& GetInertia() const { return mInertia; }

protected:
    void copySymmetric();

    float mMass;
    OrvoVec3 mCentre;
    OrvoMat3 mInertia;
};

// Solid sphere of density rho and radius r.
class ORVO_EXPORT OrvoPhyMassSphere : public OrvoPhyMass {
public:
    OrvoPhyMassSphere(float rho, float r);
};

// Sphere shell between the outer radius and the inner radius.
class ORVO_EXPORT OrvoPhyMassHollowSphere : public OrvoPhyMass {
public:
    OrvoPhyMassHollowSphere(float rho, float outer, float inner);
};

// Solid box with side lengths lx, ly, lz.
class ORVO_EXPORT OrvoPhyMassBox : public OrvoPhyMass {
public:
    OrvoPhyMassBox(float rho, float lx, float ly, float lz);
};

// Cylinder of core length l with two half-sphere caps, along axis 0 (x), 1 (y) or 2 (z).
class ORVO_EXPORT OrvoPhyMassCapsule : public OrvoPhyMass {
public:
    OrvoPhyMassCapsule(float rho, int axis, float r, float l);
};
