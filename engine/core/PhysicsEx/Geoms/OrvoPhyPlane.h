#pragma once

// The plane geometry (type 5): the points x with normal . x = distance; the front side is
// normal . x > distance. Its box is unbounded.

#include "PhysicsEx/OrvoPhyGeomCreator.h"

namespace PhysicsEx {

struct ORVO_EXPORT _stPlaneColData {
    OrvoVec3 normal;
    float dist;
};

class ORVO_EXPORT OrvoPhyPlaneDataSet : public OrvoPhyCommonData {
public:
    explicit OrvoPhyPlaneDataSet(const OrvoVec3& dir) : OrvoPhyCommonData(PHY_TYPE_PLANE), m_vDir(dir) {}
    const OrvoVec3& GetDir() const { return m_vDir; }

private:
    OrvoVec3 m_vDir;
};

class ORVO_EXPORT OrvoPhyPlane : public OrvoPhyBaseGeom {
public:
    OrvoPhyPlane();
    explicit OrvoPhyPlane(const OrvoPhyCommonData* data);
    // The direction is stored as given: the colliders expect a unit vector.
    explicit OrvoPhyPlane(const OrvoVec3& dir);

    void UpdateMatrix(const OrvoMat4& m) override;
    bool DumpFileByHandle(FILE* file) const override;
    bool DumpXMLNode(void* xmlNode) override;
    bool ParseXMLNode(void* xmlNode) override;
    void ComputeAABB() override;

    const _stPlaneColData* GetColData() const { return &m_ColData; }

private:
    OrvoVec3 m_vLocalDir;
    _stPlaneColData m_ColData;
};

class ORVO_EXPORT OrvoPhyPlaneCreator : public OrvoPhyGeomCreator {
public:
    OrvoPhyPlaneCreator() { m_nType = PHY_TYPE_PLANE; }
    OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeom(const OrvoPhyCommonData* data) override;
    OrvoSharedPtr<OrvoPhyMass> CreateMass(const OrvoPhyCommonData*, float) override {
        return OrvoSharedPtr<OrvoPhyMass>(nullptr);
    }
    OrvoSharedPtr<OrvoPhyBaseBody> CreateBody(void*) override {
        return OrvoSharedPtr<OrvoPhyBaseBody>(nullptr);
    }
};

}  // namespace PhysicsEx
