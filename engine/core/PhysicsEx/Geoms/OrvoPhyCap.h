/*
 * Declares the capsule shape, the record of its placed form and the classes that create its
 * geometry and mass. Length means the distance between the two segment ends throughout, so a
 * capsule measures length + 2 * radius from tip to tip.
 */
#pragma once

// The capsule geometry (type 3) with its data set, mass and creator: a segment along one of
// the object's axes (axis type 0 x, 1 y, 2 z) swept by a radius.

#include "PhysicsEx/OrvoPhyGeomCreator.h"
#include "PhysicsEx/OrvoPhyMass.h"

namespace PhysicsEx {

// The placed form. After Init and UpdateMatrix, end - begin is axis * 2 * halfLength, up to
// rounding.
struct ORVO_EXPORT _stCapColData {
    OrvoVec3 begin;
    OrvoVec3 end;
    OrvoVec3 axis;
    float radius;
    float halfLength;
    // Also the index of the matrix row that UpdateMatrix reads as the axis; Init stores only 0 to
    // 2 here.
    int axisType;
};

class ORVO_EXPORT OrvoPhyCapDataSet : public OrvoPhyCommonData {
public:
    OrvoPhyCapDataSet(float length, float radius, int axisType)
        : OrvoPhyCommonData(PHY_TYPE_CAP), m_fLength(length), m_fRadius(radius), m_nAxisType(axisType) {}
    float GetLength() const { return m_fLength; }
    float GetRadius() const { return m_fRadius; }
    // Returns the type as it was given; OrvoPhyCap and OrvoPhyMassCap bring it into range
    // themselves.
    int GetAxisType() const { return m_nAxisType; }

private:
    float m_fLength, m_fRadius;
    int m_nAxisType;
};

class ORVO_EXPORT OrvoPhyCap : public OrvoPhyBaseGeom {
public:
    OrvoPhyCap();
    explicit OrvoPhyCap(const OrvoPhyCommonData* data);
    // An axis type outside 0 to 2 is taken as 2 (z).
    OrvoPhyCap(float length, float radius, int axisType);

    void UpdateMatrix(const OrvoMat4& m) override;
    bool DumpFileByHandle(FILE* file) const override;
    bool DumpXMLNode(void* xmlNode) override;
    bool ParseXMLNode(void* xmlNode) override;
    void ComputeAABB() override;

    // Points into this object, so it shows later UpdateMatrix calls and is valid only while the
    // geometry lives.
    const _stCapColData* GetColData() const { return &m_ColData; }

private:
    void Init(float length, float radius, int axisType);

    _stCapColData m_ColData;
};

class ORVO_EXPORT OrvoPhyMassCap : public OrvoPhyMass {
public:
    OrvoPhyMassCap(const OrvoPhyCommonData* data, float density);
    OrvoPhyMassCap(float length, float radius, int axisType, float density);

private:
    void Compute(float length, float radius, int axisType, float density);
};

class ORVO_EXPORT OrvoPhyCapCreator : public OrvoPhyGeomCreator {
public:
    OrvoPhyCapCreator() { m_nType = PHY_TYPE_CAP; }
    OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeom(const OrvoPhyCommonData* data) override;
    OrvoSharedPtr<OrvoPhyMass> CreateMass(const OrvoPhyCommonData* data, float density) override;
    OrvoSharedPtr<OrvoPhyBaseBody> CreateBody(void*) override {
        return OrvoSharedPtr<OrvoPhyBaseBody>(nullptr);
    }
};

}  // namespace PhysicsEx
