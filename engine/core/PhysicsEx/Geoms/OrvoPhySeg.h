/*
 * Declares a segment shape that keeps its end points in object space beside their placed copies;
 * the data set carries the ends in, and the creator builds the geometry from it.
 */
#pragma once

// The segment geometry (type 4): two end points placed as points by the world matrix.

#include "PhysicsEx/OrvoPhyGeomCreator.h"

namespace PhysicsEx {

// The placed ends. Nothing here orders them or keeps them apart, so the segment may have zero
// length.
struct ORVO_EXPORT _stSegColData {
    OrvoVec3 begin;
    OrvoVec3 end;
};

class ORVO_EXPORT OrvoPhySegDataSet : public OrvoPhyCommonData {
public:
    OrvoPhySegDataSet(const OrvoVec3& begin, const OrvoVec3& end)
        : OrvoPhyCommonData(PHY_TYPE_SEG), m_vBegin(begin), m_vEnd(end) {}
    const OrvoVec3& GetBeginVec() const { return m_vBegin; }
    const OrvoVec3& GetEndVec() const { return m_vEnd; }

private:
    OrvoVec3 m_vBegin, m_vEnd;
};

class ORVO_EXPORT OrvoPhySeg : public OrvoPhyBaseGeom {
public:
    OrvoPhySeg();
    explicit OrvoPhySeg(const OrvoPhyCommonData* data);
    OrvoPhySeg(const OrvoVec3& begin, const OrvoVec3& end);

    void UpdateMatrix(const OrvoMat4& m) override;
    bool DumpFileByHandle(FILE* file) const override;
    bool DumpXMLNode(void* xmlNode) override;
    bool ParseXMLNode(void* xmlNode) override;
    void ComputeAABB() override;

    // Points into this object, so it is valid only while the geometry lives, and its content
    // changes with UpdateMatrix.
    const _stSegColData* GetColData() const { return &m_ColData; }

private:
    OrvoVec3 m_vLocalBegin, m_vLocalEnd;
    _stSegColData m_ColData;
};

class ORVO_EXPORT OrvoPhySegCreator : public OrvoPhyGeomCreator {
public:
    OrvoPhySegCreator() { m_nType = PHY_TYPE_SEG; }
    OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeom(const OrvoPhyCommonData* data) override;
    // A segment has no volume, so data and density are ignored and the pointer is null.
    OrvoSharedPtr<OrvoPhyMass> CreateMass(const OrvoPhyCommonData*, float) override {
        return OrvoSharedPtr<OrvoPhyMass>(nullptr);
    }
    OrvoSharedPtr<OrvoPhyBaseBody> CreateBody(void*) override {
        return OrvoSharedPtr<OrvoPhyBaseBody>(nullptr);
    }
};

}  // namespace PhysicsEx
