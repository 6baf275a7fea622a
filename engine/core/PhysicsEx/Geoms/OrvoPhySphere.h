/*
 * Describes a sphere to the rest of the engine through three cooperating pieces. A data set
 * carries the radius and a type tag behind the common base pointer, and the creator takes that
 * base pointer to make a geometry or a mass. The centre is not part of the data set; it lives in
 * the geometry.
 */
#pragma once

// The sphere geometry (type 1) with its data set, masses and creator.

#include "PhysicsEx/OrvoPhyGeomCreator.h"
#include "PhysicsEx/OrvoPhyMass.h"

namespace PhysicsEx {

class ORVO_EXPORT OrvoPhySphereDataSet : public OrvoPhyCommonData {
public:
    // Stores the radius as given; no range check happens here.
    explicit OrvoPhySphereDataSet(float radius) : OrvoPhyCommonData(PHY_TYPE_SPHERE), m_fRadius(radius) {}
    float GetRadius() const { return m_fRadius; }

private:
    float m_fRadius;
};

class ORVO_EXPORT OrvoPhySphere : public OrvoPhyBaseGeom {
public:
    OrvoPhySphere();
    explicit OrvoPhySphere(const OrvoPhyCommonData* data);
    explicit OrvoPhySphere(float radius);

    void UpdateMatrix(const OrvoMat4& m) override;
    bool DumpFileByHandle(FILE* file) const override;
    bool DumpXMLNode(void* xmlNode) override;
    bool ParseXMLNode(void* xmlNode) override;
    void ComputeAABB() override;

    float GetRadius() const { return m_fRadius; }
    // Returns a reference into the geometry, so copy the value if it must outlive the object.
    const OrvoVec3& GetCenter() const { return m_vCenter; }

private:
    float m_fRadius;
    OrvoVec3 m_vCenter;
};

class ORVO_EXPORT OrvoPhyMassSphere : public OrvoPhyMass {
public:
    OrvoPhyMassSphere(const OrvoPhyCommonData* data, float density);
    OrvoPhyMassSphere(float radius, float density);

private:
    void Compute(float radius, float density);
};

class ORVO_EXPORT OrvoPhyMassHollowSphere : public OrvoPhyMass {
public:
    OrvoPhyMassHollowSphere(float outerRadius, float innerRadius, float density);
};

class ORVO_EXPORT OrvoPhySphereCreator : public OrvoPhyGeomCreator {
public:
    // The tag must equal the one OrvoPhySphereDataSet passes to its base, since both name the same
    // kind.
    OrvoPhySphereCreator() { m_nType = PHY_TYPE_SPHERE; }
    OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeom(const OrvoPhyCommonData* data) override;
    OrvoSharedPtr<OrvoPhyMass> CreateMass(const OrvoPhyCommonData* data, float density) override;
    // Checks the "Radius" and "Density" elements; makes no body.
    OrvoSharedPtr<OrvoPhyBaseBody> CreateBody(void* xmlNode) override;
};

}  // namespace PhysicsEx
