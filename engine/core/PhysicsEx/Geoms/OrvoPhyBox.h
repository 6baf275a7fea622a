#pragma once

// The box geometry (type 2) with its data set, mass and creator. The box's own x axis
// carries its width, y its height and z its length.

#include "Physics/OrvoPhyColData.h"
#include "PhysicsEx/OrvoPhyGeomCreator.h"
#include "PhysicsEx/OrvoPhyMass.h"

namespace PhysicsEx {

// Centre, half sizes and the three unit axes, in the layout both engines' kernels read.
typedef OrvoBoxColData _stBoxColData;

class ORVO_EXPORT OrvoPhyBoxDataSet : public OrvoPhyCommonData {
public:
    OrvoPhyBoxDataSet(float length, float width, float height)
        : OrvoPhyCommonData(PHY_TYPE_BOX), m_fLength(length), m_fWidth(width), m_fHeight(height) {}
    float GetLength() const { return m_fLength; }
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }

private:
    float m_fLength, m_fWidth, m_fHeight;
};

class ORVO_EXPORT OrvoPhyBox : public OrvoPhyBaseGeom {
public:
    OrvoPhyBox();
    explicit OrvoPhyBox(const OrvoPhyCommonData* data);
    OrvoPhyBox(float length, float width, float height);

    void UpdateMatrix(const OrvoMat4& m) override;
    bool DumpFileByHandle(FILE* file) const override;
    bool DumpXMLNode(void* xmlNode) override;
    bool ParseXMLNode(void* xmlNode) override;
    void ComputeAABB() override;

    const _stBoxColData* GetColData() const { return &m_ColData; }

private:
    void InitExtent(float length, float width, float height);

    _stBoxColData m_ColData;
    float m_fLength, m_fWidth, m_fHeight;
};

class ORVO_EXPORT OrvoPhyMassBox : public OrvoPhyMass {
public:
    OrvoPhyMassBox(const OrvoPhyCommonData* data, float density);
    OrvoPhyMassBox(float length, float width, float height, float density);

private:
    void Compute(float l, float w, float h, float density);
};

class ORVO_EXPORT OrvoPhyBoxCreator : public OrvoPhyGeomCreator {
public:
    OrvoPhyBoxCreator() { m_nType = PHY_TYPE_BOX; }
    OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeom(const OrvoPhyCommonData* data) override;
    OrvoSharedPtr<OrvoPhyMass> CreateMass(const OrvoPhyCommonData* data, float density) override;
    OrvoSharedPtr<OrvoPhyBaseBody> CreateBody(void* xmlNode) override;
};

}  // namespace PhysicsEx
